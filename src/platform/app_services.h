// Application services the behaviours call: quitting, opening an external link, the pointer.
// Scene loading lives on the Engine (it takes effect after the current frame).
#pragma once

#include <string>
#include <vector>

namespace zd {

class AppServices {
  public:
    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    // Opens a link in the user's browser: runs `xdg-open URL` as an argument vector, never through
    // a shell. Only http(s) links are opened; anything else is refused with an engine error.
    // The headless runtime records links without opening them unless `open_links` is set.
    void open_url(const std::string& url);
    const std::vector<std::string>& opened_urls() const { return opened_; }
    bool open_links = false;

    void set_pointer_visible(bool v) { pointer_visible_ = v; }
    void set_pointer_locked(bool l) { pointer_locked_ = l; }
    bool pointer_visible() const { return pointer_visible_; }
    bool pointer_locked() const { return pointer_locked_; }

  private:
    bool quit_requested_ = false;
    bool pointer_visible_ = true;
    bool pointer_locked_ = false;
    std::vector<std::string> opened_;
};

}  // namespace zd
