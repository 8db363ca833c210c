// The browser's sound: the desktop's mixer (same groups, same spatial rules) pulled by a Web Audio
// ScriptProcessor on the page's thread. Suspended while the page is hidden.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/mixer.h"

namespace zd {

class WebAudio {
  public:
    ~WebAudio();
    // False (with the reason) when the browser has no Web Audio; the game then runs silent.
    bool open(std::string& why);
    Mixer* mixer() { return mixer_.get(); }
    // Runs or suspends the sound (the page hidden or shown).
    void set_running(bool running);
    // "running", "suspended" (until the first touch or key), "closed", or "none".
    std::string state() const;

  private:
    std::unique_ptr<Mixer> mixer_;
};

}  // namespace zd
