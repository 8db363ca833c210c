// The language the game's texts are shown in.
//
// The scenes and the behaviours write their texts in Vietnamese, the game's own language, and
// keep doing so whatever the player chose: the rules and the tests read those texts. The
// frontends pass every text through `shown()` just before drawing it, and the catalogue of the
// chosen language (content/lang/<code>.json) gives the words to draw:
//   {"texts":    {"Chơi": "Play", ...},                  exact texts
//    "patterns": [{"from": "Ngày {n}", "to": "Day {n}"}],  composed texts; {name} holds any text
//    "same":     ["ZDays", "ak47", ...]}                  texts that read the same
// A text with several lines that has no entry of its own is shown line by line. A text the
// catalogue does not know is shown as it stands.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace zd {

class TextCatalogue {
  public:
    struct Pattern {
        std::string from, to;
    };

    // Reads a catalogue file; false with `error` naming the file and the fault, the catalogue
    // unchanged.
    bool load_file(const std::string& path, std::string& error);
    // Reads a catalogue from its JSON text; `where` names it in the error.
    bool load_text(const std::string& text, const std::string& where, std::string& error);

    // The text in this catalogue's language; nullptr when the catalogue has no twin for it.
    // Texts in `same` are their own twins.
    const std::string* find(const std::string& text) const;
    // The twin, or the text itself when there is none.
    std::string translate(const std::string& text) const;

    bool empty() const { return texts_.empty() && patterns_.empty() && same_.empty(); }
    const std::unordered_map<std::string, std::string>& texts() const { return texts_; }
    const std::vector<Pattern>& patterns() const { return patterns_; }

  private:
    bool match(const Pattern& p, const std::string& text, std::string& out) const;
    std::unordered_map<std::string, std::string> texts_;
    std::vector<Pattern> patterns_;
    std::unordered_map<std::string, std::string> same_;
    mutable std::unordered_map<std::string, std::string> found_;  // composed texts seen lately
};

// The languages a player can choose, by code ("vi" first: the game's own).
const std::vector<std::string>& language_codes();
bool is_language_code(const std::string& code);

// The chosen language and its catalogue. "vi" shows the texts as the game writes them.
class Language {
  public:
    // Chooses a language, reading its catalogue from `content_dir`/lang/<code>.json. On a fault
    // (an unknown code, a missing or broken file) the texts stay as they were and `error` says
    // why.
    bool choose(const std::string& code, const std::string& content_dir, std::string& error);
    // The content folder the catalogues are read from by `choose(code, error)`.
    void set_folder(const std::string& content_dir) { folder_ = content_dir; }
    bool choose(const std::string& code, std::string& error) {
        return choose(code, folder_, error);
    }
    // Chooses a language whose catalogue is already read (tests, the web build).
    void choose(const std::string& code, TextCatalogue catalogue);
    const std::string& code() const { return code_; }
    const std::string& folder() const { return folder_; }
    // What to draw for a text the game wrote.
    std::string shown(const std::string& text) const {
        return code_ == "vi" ? text : catalogue_.translate(text);
    }
    const TextCatalogue& catalogue() const { return catalogue_; }

  private:
    std::string code_ = "vi";
    std::string folder_ = "content";
    TextCatalogue catalogue_;
};

}  // namespace zd
