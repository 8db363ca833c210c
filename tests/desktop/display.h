// Tests that open a window need an X display: the one in DISPLAY, or an Xvfb started here.
#pragma once

#include <string>

namespace zd::test {

// Empty when a display is ready; otherwise why not.
std::string ensure_display();
// True when there is no display and nothing to start one with: the only reason to skip.
bool display_impossible();

}  // namespace zd::test

// Skips the test when no display can exist here; fails it when one should but did not start.
#define ZD_REQUIRE_DISPLAY()                                                     \
    do {                                                                         \
        std::string zd_display_error = ::zd::test::ensure_display();             \
        if (!zd_display_error.empty()) {                                         \
            if (::zd::test::display_impossible())                                \
                GTEST_SKIP() << "needs a display: " << zd_display_error;         \
            else                                                                 \
                FAIL() << "a display should be available: " << zd_display_error; \
        }                                                                        \
    } while (0)
