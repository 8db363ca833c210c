#pragma once

#include <string>

namespace zd {

// Where the preference store lives on this machine:
//   $XDG_DATA_HOME/zdays/prefs.sqlite3 when XDG_DATA_HOME is an absolute path,
//   else $HOME/.local/share/zdays/prefs.sqlite3 when HOME is set and not empty,
//   else ./zdays-prefs.sqlite3 in the working directory.
// A relative or empty XDG_DATA_HOME is ignored, as the XDG base-directory rules ask.
std::string default_prefs_path();

}  // namespace zd
