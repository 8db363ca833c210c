#include "platform/desktop/clip_warmup.h"

#include "platform/desktop/audio_mixer.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"

namespace zd {

namespace {

// Reads only the clip fields; everything else is left alone.
class ClipNames : public FieldVisitor {
  public:
    std::vector<std::string>& out;
    explicit ClipNames(std::vector<std::string>& o) : out(o) {}
    void field(const char*, AudioClip& v) override {
        if (v) out.push_back(v.name);
    }
    void field(const char*, std::vector<AudioClip>& v) override {
        for (auto& c : v)
            if (c) out.push_back(c.name);
    }
    void field(const char*, int&) override {}
    void field(const char*, float&) override {}
    void field(const char*, bool&) override {}
    void field(const char*, std::string&) override {}
    void field(const char*, Vec3&) override {}
    void field(const char*, Color&) override {}
    void field(const char*, SceneObject*&) override {}
    void field(const char*, std::vector<SceneObject*>&) override {}
    void field(const char*, ObjectTemplate&) override {}
    void field(const char*, std::vector<ObjectTemplate>&) override {}
    void field(const char*, Material&) override {}
    void field(const char*, std::vector<Material>&) override {}
    void field(const char*, UiText*&) override {}
    void field(const char*, UiImage*&) override {}
    void field(const char*, UiButton*&) override {}
    void field(const char*, UiSlider*&) override {}
    void field(const char*, UiInputField*&) override {}
    void field(const char*, AudioSource*&) override {}
    void field(const char*, Light*&) override {}
    void field(const char*, std::vector<UiImage*>&) override {}
    void field(const char*, std::vector<UiText*>&) override {}
};

}  // namespace

std::vector<std::string> clip_names_in(Scene& scene) {
    std::vector<std::string> names;
    ClipNames visitor(names);
    for (SceneObject* o : scene.live_objects())
        for (auto& c : o->components()) {
            if (auto* s = dynamic_cast<AudioSource*>(c.get()); s && s->clip)
                names.push_back(s->clip.name);
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->fields(visitor);
        }
    return names;
}

ClipWarmup::ClipWarmup(Mixer& mixer) : mixer_(mixer), thread_([this] { run(); }) {}

ClipWarmup::~ClipWarmup() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ClipWarmup::add(const std::vector<std::string>& names) {
    {
        std::lock_guard lock(mutex_);
        for (const std::string& n : names)
            if (seen_.insert(n).second) queue_.push_back(n);
    }
    wake_.notify_all();
}

void ClipWarmup::wait_idle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void ClipWarmup::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        std::string name = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        mixer_.clip_seconds(name);  // synthesises and caches
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace zd
