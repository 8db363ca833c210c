// Tests that open a window need an X display: the one in DISPLAY, or an Xvfb started here.
#pragma once

#include <string>

namespace zd::test {

// Empty when a display is ready; otherwise why not (the test skips with it).
std::string ensure_display();

}  // namespace zd::test
