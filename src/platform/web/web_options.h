// The player's options in the browser. The page's files live in memory, so the options file is
// kept twice: the game reads and rewrites it as on the desktop (in memory), and after each write
// its whole text goes into one localStorage item, "zdays-options" (one synchronous write: a
// reload finds the old options or the new ones). At the start the item becomes the file again. A
// damaged item is moved to "zdays-options.damaged", the defaults are used and the page says so;
// a write the browser refuses is said on the page once, and the options still change for the
// visit.
#pragma once

#include <string>

#include "platform/engine.h"

namespace zd {

inline constexpr const char* kWebOptionsItem = "zdays-options";

// Opens `engine.options` on the options kept by the page and chooses the shown language: `lang`
// (the page address's ?lang=, for this visit only) when not empty, else the kept choice. A
// `lang` that is no language is said on the page and the kept choice is used.
void open_web_options(Engine& engine, const std::string& lang);

}  // namespace zd
