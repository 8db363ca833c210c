// The player's options: the language, the look, the accessibility switches, the on-screen
// controls' layout and whether they stay shown.
//
// They live in their own file in the user's configuration folder, apart from the saved progress,
// so deleting all progress keeps them:
//   $XDG_CONFIG_HOME/zdays/options.json when XDG_CONFIG_HOME is an absolute path,
//   else $HOME/.config/zdays/options.json, else ./zdays-options.json.
// The file is rewritten whole on every change, atomically (a temporary file beside it, flushed
// to the disk, then renamed over it), so a crash leaves either the old file or the new one. A
// damaged file is put aside as options.json.damaged, with a message, and the defaults are used.
// Headless runs and tests keep their options in memory unless they name a file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/options/control_layout.h"

namespace zd {

struct PlayerOptions {
    std::string language = "vi";  // "vi" (the game's own texts) or "en"
    bool invert_look = false;     // looking up tilts the view down
    float aim_look = 1;           // factor on the look speed while aiming, 0.2 to 2
    float stick_look = 1;         // factor on the gamepad's right stick, 0.2 to 3
    bool reduce_shake = false;    // the camera's shake and recoil kick, much smaller
    bool reduce_flashes = false;  // the screen's flashes (hits, blasts), much fainter
    // What is left of the camera shake and of the screen flashes with the two options above.
    static constexpr float kReducedShake = 0.15f, kReducedFlash = 0.2f;
    bool captions = false;         // short texts for the sounds that must not be missed
    bool safe_colours = false;     // HUD bars, marks and radar dots told apart without red-green
    ControlLayout control_layout;  // where the on-screen controls are, their opacity, mirrored
    // Whether the on-screen controls stay shown instead of fading while untouched; unset until
    // the player chooses (the desktop then takes a choice kept by older versions, if any).
    std::optional<bool> touch_controls_always;

    static constexpr float kMinAimLook = 0.2f, kMaxAimLook = 2;
    static constexpr float kMinStickLook = 0.2f, kMaxStickLook = 3;
    bool operator==(const PlayerOptions&) const = default;
};

std::string default_options_path();

class OptionsFile {
  public:
    // Reads the options from `path` (empty: in memory, the defaults). A missing file gives the
    // defaults quietly; a damaged one gives the defaults, is renamed to `path`.damaged and
    // `message` says so. Returns false only for the damaged case. A damaged entry of the
    // controls' layout only puts that control back in its default place: the file is kept and
    // `message` names the entry (true is returned).
    bool open(const std::string& path, std::string& message);
    const std::string& path() const { return path_; }

    const PlayerOptions& values() const { return values_; }
    // Changes the options and writes the file (when there is one); false with `error` when the
    // file cannot be written (the options still change for this run).
    bool set(const PlayerOptions& v, std::string& error);

    // Called with the file's new text after each change is written to it: the browser build,
    // whose files live in the page's memory, keeps the text in the page's storage.
    std::function<void(const std::string& text)> written;

    // The options as the file holds them, and back (false with `error` on a damaged text; the
    // layout's damaged entries are left out, each a line of `notes` when given).
    static std::string to_json(const PlayerOptions& v);
    static bool from_json(const std::string& text, PlayerOptions& out, std::string& error,
                          std::vector<std::string>* notes = nullptr);

  private:
    std::string path_;
    PlayerOptions values_;
};

}  // namespace zd
