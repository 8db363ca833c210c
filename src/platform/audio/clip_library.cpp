/*
 * Turns clip names into sounds, read from recordings or synthesised, and keeps the results.
 * Lower-cased names key the recordings and the kept sounds, so their lookups ignore case.
 */
#include "platform/audio/clip_library.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/log.h"

namespace zd {

float ClipSound::seconds() const {
    if (recording) return recording->seconds();
    return pcm ? pcm->seconds() : 0.0f;
}

std::string ClipLibrary::lower(std::string_view name) {
    std::string out(name);
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void ClipLibrary::add_recordings(const std::string& folder, bool music) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    std::lock_guard lock(mutex_);
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // The extension must be lower case: "Door.ogg" is added as "door", "Door.OGG" is skipped.
        if (!entry.is_regular_file() || entry.path().extension() != ".ogg") continue;
        const std::string name = lower(entry.path().stem().string());
        recordings_[name] = {entry.path().string(), music};
        // Drops the sound kept under this name, so the next get() reads the new file; copies
        // already handed out keep their data.
        made_.erase(name);
    }
}

bool ClipLibrary::is_recording(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return recordings_.count(lower(name)) > 0;
}

bool ClipLibrary::knows(std::string_view name) const {
    return !name.empty() && (is_recording(name) || synth_knows(name));
}

std::vector<std::string> ClipLibrary::recording_names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, r] : recordings_) names.push_back(name);
    return names;
}

// Locks once to look up and once to store, with the slow work between.
ClipSound ClipLibrary::get(const std::string& name) {
    const std::string key = lower(name);
    Recording rec;
    {
        std::lock_guard lock(mutex_);
        if (auto it = made_.find(key); it != made_.end()) return it->second;
        if (auto it = recordings_.find(key); it != recordings_.end()) rec = it->second;
    }
    ClipSound sound;
    std::string error;
    if (!rec.path.empty()) {
        sound.recording = read_vorbis_file(rec.path, error);
        sound.known = sound.recording != nullptr;
        sound.music = rec.music;
    } else if (synth_knows(key)) {
        sound.known = true;
    } else {
        error = "no sound clip named '" + name +
                "': no recording of that name and no synthesiser family '" +
                key.substr(0, key.find('_')) + "'; it plays as a click";
    }
    // Also reached when a recording can't be read: the name is synthesised instead and known stays
    // false.
    if (!sound.recording) {
        auto pcm = std::make_shared<PcmClip>(synthesize_clip(key));
        sound.ducks_music = pcm->ducks_music;
        sound.pcm = std::move(pcm);
    }
    std::lock_guard lock(mutex_);
    if (!error.empty() && reported_.insert(key).second) report_error(error);
    // Two threads may make the same clip at once; emplace keeps the first stored and both return
    // that one.
    return made_.emplace(key, std::move(sound)).first->second;
}

ClipLibrary& clip_library() {
    static ClipLibrary library;
    return library;
}

}  // namespace zd
