#include "platform/audio/audio.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/services.h"

namespace zd {

namespace {
// The plays kept: enough for the captions and any test's look back, small enough that the
// records and their names stay a fraction of the heap.
constexpr size_t kMaxRecords = 4096;
// Room made in each record's names when the log is first used: most clip names and paths fit.
constexpr size_t kNameRoom = 48;
}  // namespace

// An unset name reads as 0 dB, full volume, and the lookup adds no entry, so has_mixer() stays
// false for it.
float AudioSystem::mixer(const std::string& name) const {
    auto it = mixer_.find(name);
    return it == mixer_.end() ? 0.0f : it->second;
}

int AudioSystem::count_plays(const std::string& clip) const {
    return static_cast<int>(std::count_if(plays_.begin(), plays_.end(),
                                          [&](const PlayRecord& r) { return r.clip == clip; }));
}

// The oldest `n` records go to the spare ones: the rest move to the front by swaps, and the
// dropped ones leave by moves, so no string gives back its room.
void AudioSystem::drop_oldest(size_t n) {
    n = std::min(n, plays_.size());
    std::rotate(plays_.begin(), plays_.begin() + static_cast<std::ptrdiff_t>(n), plays_.end());
    for (size_t i = 0; i < n; ++i) {
        spare_.push_back(std::move(plays_.back()));
        plays_.pop_back();
    }
}

void AudioSystem::clear_plays() {
    drop_oldest(plays_.size());
}

PlayRecord& AudioSystem::next_record() {
    if (plays_.capacity() < kMaxRecords) {
        // The first play: the whole log's records are made now, with room in their names, so
        // that later plays only write into them.
        plays_.reserve(kMaxRecords);
        spare_.reserve(kMaxRecords);
        while (plays_.size() + spare_.size() < kMaxRecords) {
            PlayRecord& r = spare_.emplace_back();
            r.clip.reserve(kNameRoom);
            r.source.reserve(kNameRoom);
        }
    }
    if (plays_.size() >= kMaxRecords) drop_oldest(kMaxRecords / 2);
    if (spare_.empty()) return plays_.emplace_back();
    plays_.push_back(std::move(spare_.back()));
    spare_.pop_back();
    return plays_.back();
}

void AudioSystem::record(PlayRecord r) {
    next_record() = std::move(r);
}

void AudioSystem::record(const AudioClip& clip, const AudioSource& source, float time,
                         bool one_shot, float volume) {
    PlayRecord& r = next_record();
    r.clip.assign(clip.name);
    source.object().path_into(r.source);
    r.time = time;
    r.one_shot = one_shot;
    r.volume = volume;
    r.position = source.object().position();
    r.spatial = source.spatial;
}

void AudioSystem::forget(AudioSource* s) {
    awaiting_.erase(std::remove(awaiting_.begin(), awaiting_.end(), s), awaiting_.end());
}

void AudioSystem::start_awaiting_sources() {
    if (awaiting_.empty()) return;
    std::vector<AudioSource*>& due = due_;
    due.clear();
    for (auto it = awaiting_.begin(); it != awaiting_.end();) {
        if ((*it)->object().active_in_hierarchy()) {
            due.push_back(*it);
            it = awaiting_.erase(it);
        } else {
            ++it;
        }
    }
    for (AudioSource* s : due)
        if (s->play_on_awake) s->play();
}

void AudioSource::play() {
    if (!clip) return;
    AudioSystem& audio = engine_audio();
    playing_ = true;
    started_ = time_since_start();
    audio.record(clip, *this, started_, false, volume);
    if (audio.backend()) hand_to_backend(audio, clip, volume, false);
}

void AudioSource::play_one_shot(const AudioClip& c, float volume_scale) {
    if (!c) return;
    AudioSystem& audio = engine_audio();
    audio.record(c, *this, time_since_start(), true, volume * volume_scale);
    if (audio.backend()) hand_to_backend(audio, c, volume * volume_scale, true);
}

// A source on a destroyed object (still there until the scene frees it) plays as one whose object
// has just gone: the backend keeps no reference to it.
void AudioSource::hand_to_backend(AudioSystem& audio, const AudioClip& c, float v, bool one_shot) {
    audio.backend()->play(*this, c, v, one_shot);
    if (object().destroyed()) audio.backend()->source_gone(*this);
}

void AudioSource::stop() {
    playing_ = false;
    if (engine_audio().backend()) engine_audio().backend()->stop(*this);
}

bool AudioSource::is_playing() const {
    if (!playing_) return false;
    if (loop) return true;
    // A clip of 2.5 s started at 10 s counts as playing until 12.5 s; without clip_seconds it
    // lasts 1 s.
    const auto& len = engine_audio().clip_seconds;
    float seconds = len ? len(clip.name) : 1.0f;
    return time_since_start() - started_ < seconds;
}

void AudioSource::on_attach() {
    if (has_engine()) engine_audio().await(this);
}

void AudioSource::on_detach() {
    playing_ = false;
    if (has_engine()) engine_audio().forget(this);
    if (engine_audio().backend()) engine_audio().backend()->source_gone(*this);
}

}  // namespace zd
