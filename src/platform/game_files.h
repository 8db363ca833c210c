// Where the game's own files are: the content folder (scenes, bindings, sounds) and the UI font.
//
// The content folder is, in this order:
//   1. $ZDAYS_CONTENT_DIR when it is set (then only that folder: the player asked for it);
//   2. `content/` next to the program (a build tree, or an unpacked folder carried around);
//   3. the data folder of the prefix the program is installed in, `<prefix>/share/zdays/content`
//      for `<prefix>/bin/zdays` (the program finds it from its own location, so an installed
//      tree can be moved as a whole).
// A folder holds the content when it has a `scenes/` folder.
#pragma once

#include <string>
#include <vector>

namespace zd {

struct ContentSearch {
    std::string dir;                 // the content folder; empty when none was found
    std::vector<std::string> tried;  // every folder looked at, in order
    bool from_environment = false;   // $ZDAYS_CONTENT_DIR named it
};

// Looks for the content folder now (the environment may have changed since the last call).
ContentSearch find_content_dir();
// The folder of the running program (empty when the system does not say).
std::string program_dir();
// The UI font: `fonts/DejaVuSans.ttf` in the content folder (an installed game carries its
// own), else the system's DejaVu Sans. Empty when neither exists.
std::string ui_font_path();
// One sentence naming the folders tried, for the error when no content was found.
std::string describe_content_search(const ContentSearch& search);

}  // namespace zd
