// Records what a mixer plays into a WAV file (--record-audio): with a sound device, the blocks it
// plays; without one, the same mixer run at the game's pace (Mixer::render after each frame).
#pragma once

#include <mutex>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/audio/wav_writer.h"
#include "platform/scene/scene.h"

namespace zd {

class AudioRecorder {
  public:
    ~AudioRecorder() { close(); }
    // Takes the mixer's tap and play listener. False with the reason when the file cannot be made.
    bool open(const std::string& path, Mixer& mixer, std::string& error);
    // Completes the file and gives the mixer back its tap.
    void close();
    bool is_open() const { return mixer_ != nullptr; }

  private:
    std::mutex mutex_;
    WavWriter wav_;
    Mixer* mixer_ = nullptr;
};

// Where the scene listens from: its enabled camera of the highest depth. False when it has none.
bool listener_pose(Scene& scene, Vec3& position, Quat& rotation);

}  // namespace zd
