// Opens the sound device and runs the mixer on it. With no device the game goes on silent.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/audio/mixer.h"

namespace zd {

class AudioDevice {
  public:
    ~AudioDevice() { close(); }
    // Returns false (with the reason) when no device can be opened.
    bool open(std::string& why);
    void close();
    bool is_open() const { return device_ != 0; }
    // The mixer playing on the device (exists once open succeeded).
    Mixer* mixer() { return mixer_.get(); }

  private:
    static void callback(void* user, Uint8* stream, int len);
    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<Mixer> mixer_;
};

}  // namespace zd
