/*
 * Copies a mixer's output into a WAV file, marking where clips start, and finds the scene's
 * listening pose. The mixer's callbacks and close() share one mutex around the writer.
 */
#include "platform/audio/audio_recorder.h"

#include "platform/render/render.h"
#include "platform/scene/scene_object.h"

namespace zd {

bool AudioRecorder::open(const std::string& path, Mixer& mixer, std::string& error) {
    close();
    if (!wav_.open(path, mixer.output_rate(), error)) return false;
    mixer_ = &mixer;
    const long start = mixer.stats().frames;
    mixer.set_tap([this](const float* stereo, int frames) {
        std::lock_guard lock(mutex_);
        wav_.write(stereo, frames);
    });
    // Marks count from the start of the file: with start at 48000, a clip at frame 72000 is marked
    // at 24000.
    mixer.set_play_listener([this, start](long frame, const std::string& clip) {
        std::lock_guard lock(mutex_);
        wav_.mark(frame - start, clip);
    });
    return true;
}

void AudioRecorder::close() {
    if (!mixer_) return;
    mixer_->set_tap(nullptr);
    mixer_->set_play_listener(nullptr);
    mixer_ = nullptr;
    std::lock_guard lock(mutex_);
    wav_.close();
}

// On equal depth the first camera found wins; without one, the outputs stay unchanged.
bool listener_pose(Scene& scene, Vec3& position, Quat& rotation) {
    const Camera* best = nullptr;
    for (SceneObject* o : scene.live_objects())
        if (auto* c = o->get<Camera>(); c && c->enabled && (!best || c->depth > best->depth))
            best = c;
    if (!best) return false;
    position = best->object().position();
    rotation = best->object().rotation();
    return true;
}

}  // namespace zd
