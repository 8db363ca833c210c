/*
 * Turns played sounds into captions on the screen. Loading builds a map from clip name to caption,
 * update looks up the plays it has not yet read and notes when each caption began, and shown picks
 * those still within their time. Update remembers how far it has read by the last play time and
 * the number of plays at that time, so the same record can be passed in again and again.
 */
#include "platform/lang/captions.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace zd {

bool SoundCaptions::load_file(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the captions file '" + path + "'";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return load_text(ss.str(), path, error);
}

bool SoundCaptions::load_text(const std::string& text, const std::string& where,
                              std::string& error) {
    // With exceptions off, malformed text gives a discarded value, which the next check catches;
    // the last argument lets the file contain comments.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object() || !j.contains("captions") ||
        !j["captions"].is_array()) {
        error = where +
                ": expected {\"seconds\": N, \"captions\": [{\"clips\": [...], \"text\": ...}]}";
        return false;
    }
    // Everything is read into locals and stored only at the end, so a file that fails halfway
    // leaves the captions already loaded as they were.
    std::unordered_map<std::string, Caption> by_clip;
    float seconds = 3;
    if (j.contains("seconds")) {
        if (!j["seconds"].is_number() || !std::isfinite(j["seconds"].get<double>()) ||
            j["seconds"].get<double>() <= 0 || j["seconds"].get<double>() > 60) {
            error = where + ": 'seconds' must be a number above 0 and at most 60";
            return false;
        }
        seconds = j["seconds"].get<float>();
    }
    for (const nlohmann::json& c : j["captions"]) {
        if (!c.is_object() || !c.contains("clips") || !c["clips"].is_array() ||
            !c.contains("text") || !c["text"].is_string()) {
            error =
                where + ": a caption must be {\"clips\": [names], \"text\": text}, got " + c.dump();
            return false;
        }
        // A distance of 0 means the caption shows wherever the sound is, which is why the file may
        // not give 0 itself.
        Caption caption{c["text"].get<std::string>(), 0};
        if (c.contains("behind")) {
            const nlohmann::json& b = c["behind"];
            if (!b.is_number() || !std::isfinite(b.get<double>()) || b.get<double>() <= 0 ||
                b.get<double>() > 100) {
                error = where + ": caption '" + caption.text +
                        "': 'behind' must be metres above 0 and at most 100, got " + b.dump();
                return false;
            }
            caption.behind = b.get<float>();
        }
        for (const nlohmann::json& clip : c["clips"]) {
            if (!clip.is_string()) {
                error = where + ": a clip name must be a text, got " + clip.dump();
                return false;
            }
            // A clip named in several captions keeps the last one.
            by_clip[clip.get<std::string>()] = caption;
        }
    }
    by_clip_ = std::move(by_clip);
    seconds_ = seconds;
    clear();
    return true;
}

namespace {

// Whether a play was heard close to the listener and out of the view: on the ground's plane,
// within `metres` and further round from the view's forward than half the view's width.
bool behind(const PlayRecord& p, const CaptionListener& l, float metres) {
    if (!p.spatial) return false;
    const Vec3 to{p.position.x - l.eye.x, 0, p.position.z - l.eye.z};
    const float d = length(to);
    if (d > metres) return false;
    const Vec3 ahead = normalized(Vec3{l.forward.x, 0, l.forward.z});
    if (d < 1e-3f || length(ahead) < 0.5f) return false;  // at the eye, or looking straight down
    // The cosine falls as the angle grows, so a smaller value lies further round. With a half view
    // of 45 degrees the limit is about 0.71: a sound straight to the side gives 0 and counts as
    // behind, one 30 degrees off gives 0.87 and does not.
    const float cos_half = std::cos(l.half_view_degrees * 3.14159265f / 180);
    return dot(to, ahead) / d < cos_half;
}

}  // namespace

void SoundCaptions::update(const std::vector<PlayRecord>& plays, const CaptionListener* listener) {
    // The record is in time order; plays at the time last read that were read then are skipped
    // (while the game is paused its time stands still, and sounds still start).
    int at_last = 0;
    for (const PlayRecord& p : plays) {
        if (p.time < last_time_) continue;
        // Say plays at 1, 2 and 2 were read, leaving a last time of 2 and a count of 2. If a third
        // play at 2 follows, the one at 1 is skipped as older, the first two at 2 by the count,
        // and the third is handled.
        if (p.time == last_time_ && at_last++ < seen_at_last_) continue;
        auto it = by_clip_.find(p.clip);
        if (it == by_clip_.end()) continue;
        const Caption& c = it->second;
        // Without a listener, a caption limited to sounds behind is not shown.
        if (c.behind > 0 && (!listener || !behind(p, *listener, c.behind))) continue;
        // The same caption again restarts its time rather than showing twice.
        live_.erase(std::remove_if(live_.begin(), live_.end(),
                                   [&](const Live& l) { return l.text == c.text; }),
                    live_.end());
        live_.push_back({c.text, p.time});
    }
    if (!plays.empty() && plays.back().time >= last_time_) {
        last_time_ = plays.back().time;
        // Counts every play at that time, with or without a caption, because the skip above counts
        // them the same way.
        seen_at_last_ = static_cast<int>(std::count_if(
            plays.begin(), plays.end(), [&](const PlayRecord& p) { return p.time == last_time_; }));
    }
}

std::vector<std::string> SoundCaptions::shown(float now) const {
    std::vector<std::string> out;
    // The end is exclusive: with 3 seconds, a caption begun at 10 shows at 12.9 but not at 13.
    // Expired entries stay in the list unseen until the same text plays again.
    for (const Live& l : live_)
        if (now >= l.since && now - l.since < seconds_) out.push_back(l.text);
    return out;
}

// Several clips can share a caption, so each text is listed once; the order is that of the hash
// map and not the file's.
std::vector<std::string> SoundCaptions::texts() const {
    std::vector<std::string> out;
    for (const auto& [clip, c] : by_clip_)
        if (std::find(out.begin(), out.end(), c.text) == out.end()) out.push_back(c.text);
    return out;
}

}  // namespace zd
