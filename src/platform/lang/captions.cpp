/*
 * Maps sound clips to short texts and shows each text for a while after its clip plays. Loading
 * checks everything into locals first, so a failed load keeps the former captions. After that,
 * update turns new plays into live entries holding a text and a start time, and shown filters
 * those entries by the time it is given without changing them.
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
    // Parsing throws nothing: broken text comes back discarded and fails the check below. Comments
    // in the JSON are allowed.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object() || !j.contains("captions") ||
        !j["captions"].is_array()) {
        error = where +
                ": expected {\"seconds\": N, \"captions\": [{\"clips\": [...], \"text\": ...}]}";
        return false;
    }
    std::unordered_map<std::string, std::string> by_clip;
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
        for (const nlohmann::json& clip : c["clips"]) {
            if (!clip.is_string()) {
                error = where + ": a clip name must be a text, got " + clip.dump();
                return false;
            }
            // Clips of one entry share its text; a clip named again later takes the later text.
            by_clip[clip.get<std::string>()] = c["text"].get<std::string>();
        }
    }
    by_clip_ = std::move(by_clip);
    seconds_ = seconds;
    // Live texts of the old map go, and last_time_ returns to -1 so that plays from time 0 count.
    clear();
    return true;
}

void SoundCaptions::update(const std::vector<PlayRecord>& plays) {
    float newest = last_time_;
    for (const PlayRecord& p : plays) {
        // last_time_ stays fixed during the loop, so plays of equal time in one batch all count:
        // after 4, plays at 4, 5 and 5 skip only the first.
        if (p.time <= last_time_) continue;
        newest = std::max(newest, p.time);
        auto it = by_clip_.find(p.clip);
        if (it == by_clip_.end()) continue;
        // The same caption again restarts its time rather than showing twice.
        live_.erase(std::remove_if(live_.begin(), live_.end(),
                                   [&](const Live& l) { return l.text == it->second; }),
                    live_.end());
        live_.push_back({it->second, p.time});
    }
    last_time_ = newest;
}

std::vector<std::string> SoundCaptions::shown(float now) const {
    std::vector<std::string> out;
    // With 3 seconds, a caption started at 10 shows from 10 up to, but not at, 13. A start later
    // than `now` stays hidden.
    for (const Live& l : live_)
        if (now >= l.since && now - l.since < seconds_) out.push_back(l.text);
    return out;
}

std::vector<std::string> SoundCaptions::texts() const {
    std::vector<std::string> out;
    // Clips that share a text give it once; the order follows the hash map and is not fixed.
    for (const auto& [clip, text] : by_clip_)
        if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(text);
    return out;
}

}  // namespace zd
