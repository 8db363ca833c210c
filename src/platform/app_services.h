// Application services the behaviours call: quitting, opening an external link, the pointer,
// the player's files.
// Scene loading lives on the Engine (it takes effect after the current frame).
#pragma once

#include <functional>
#include <string>
#include <utility>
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

    // The player's own files, where the program's files are not the player's (the browser: its
    // files live in the page's memory). When set, a file the game writes for the player is handed
    // over (`hand_over_file`: a download; false when it could not be), and a file the game reads
    // is one the player picks
    // (`pick_file` asks; the file arrives in a later frame, put in the program's files by the
    // frontend, through `file_picked`). Left unset where the files are the player's (the desktop).
    std::function<bool(const std::string& path)> hand_over_file;
    std::function<void()> pick_file;
    void file_picked(const std::string& path) { picked_ = path; }
    // The file the player picked since the last call, once; empty when none.
    std::string take_picked_file() { return std::exchange(picked_, std::string()); }

  private:
    bool quit_requested_ = false;
    bool pointer_visible_ = true;
    bool pointer_locked_ = false;
    std::vector<std::string> opened_;
    std::string picked_;
};

}  // namespace zd
