/*
 * Records a run's input as lines of text and plays it back. The recorder watches buttons through
 * an observer and polls sticks, touch areas and keys in an input hook; the player feeds the parsed
 * events back from the same kind of hook. Both count frames by the runs of their hook, so the same
 * number means the same point in the run. Controls are named by control_path when writing and
 * looked up by find_control when playing, so these two must agree on the form of a path. Recorder
 * and player state sits in shared objects that the installed hooks refer to.
 */
#include "platform/input/replay.h"

#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

constexpr const char* kMagic = "zdays-replay 1";

std::string number(float v) {
    char buf[32];
    // Without a format, to_chars writes the shortest text that reads back to the same value,
    // whatever the locale: 0.1f becomes "0.1" and returns as exactly that float.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

std::string number(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

// Splits off the next space-separated word of `rest`.
std::string_view next_word(std::string_view& rest) {
    // "0.5 1 0 UI/Stick" yields "0.5" and leaves "1 0 UI/Stick". The last word leaves rest empty,
    // and two spaces in a row yield an empty word, which the number and flag readers refuse.
    size_t at = rest.find(' ');
    std::string_view w = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view{} : rest.substr(at + 1);
    return w;
}

template <typename T>
bool read_number(std::string_view w, T& v) {
    // The whole word must be used up: "12x" fails, though v may already hold 12 by then, so
    // callers must not use v after false.
    auto [stop, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    return ec == std::errc() && stop == w.data() + w.size() && !w.empty();
}

bool read_flag(std::string_view w, bool& v) {
    if (w != "0" && w != "1") return false;
    v = w == "1";
    return true;
}

const char* action_word(UiButton::Action a) {
    switch (a) {
        case UiButton::Action::press:
            return "press";
        case UiButton::Action::release:
            return "release";
        case UiButton::Action::click:
            return "click";
    }
    // Reached only by a value outside the enum.
    return "press";
}

}  // namespace

// ---- paths ----------------------------------------------------------------------------------

std::string control_path(const SceneObject& o) {
    std::string path = o.path();
    const SceneObject* p = o.parent();
    // Siblings that share a name share a path, so they are told apart by their position among the
    // namesakes. Of three children called Slot under UI, the second has index 1 and same ends at
    // 3, giving "UI/Slot#1".
    int index = 0, same = 0;
    if (p) {
        for (const SceneObject* c : p->children()) {
            if (c->name != o.name) continue;
            if (c == &o) index = same;
            ++same;
        }
    } else {
        // Roots have no parent to list them, so they are picked from the live objects.
        // find_control goes through the same list, which keeps the numbering equal.
        for (const SceneObject* c : o.scene().live_objects()) {
            if (c->parent() || c->name != o.name) continue;
            if (c == &o) index = same;
            ++same;
        }
    }
    // A name that is unique gets no suffix, so adding a namesake later changes the path of the
    // first one as well.
    if (same > 1) path += "#" + std::to_string(index);
    return path;
}

SceneObject* find_control(Scene& s, const std::string& path) {
    size_t hash = path.rfind('#');
    // control_path adds no suffix to a unique name, so the scene's own lookup is enough.
    if (hash == std::string::npos) return s.find(path);
    int index = 0;
    // A '#' with no whole number after it is part of the name itself, so the path is looked up as
    // it stands.
    if (!read_number(std::string_view(path).substr(hash + 1), index)) return s.find(path);
    // "UI/Slot#1" splits into the plain path "UI/Slot", the name "Slot" and index 1; the parent is
    // then found by "UI".
    const std::string plain = path.substr(0, hash);
    size_t slash = plain.rfind('/');
    const std::string name = slash == std::string::npos ? plain : plain.substr(slash + 1);
    std::vector<SceneObject*> candidates;
    if (slash == std::string::npos) {
        for (SceneObject* c : s.live_objects())
            if (!c->parent() && c->name == name) candidates.push_back(c);
    } else {
        SceneObject* parent = s.find(plain.substr(0, slash));
        if (!parent) return nullptr;
        for (SceneObject* c : parent->children())
            if (c->name == name) candidates.push_back(c);
    }
    // An index past the namesakes now present gives null, which the player counts as a miss.
    return index >= 0 && index < static_cast<int>(candidates.size()) ? candidates[index] : nullptr;
}

// ---- reading ----------------------------------------------------------------------------------

bool parse_replay(const std::string& text, const std::string& name, Replay& out,
                  std::string& error) {
    // Starts clean, but is filled while reading, so after a failure it holds the part read so far.
    out = {};
    std::istringstream in(text);
    std::string line_text;
    int line = 0;
    bool have_seed = false, have_scene = false, ended = false;
    // Sees line by reference, so the message names the line reached. It returns false to let
    // callers fail in one statement.
    auto fail = [&](const std::string& why) {
        error = "replay file '" + name + "' line " + std::to_string(line) + ": " + why;
        return false;
    };
    while (std::getline(in, line_text)) {
        ++line;
        // Files with Windows line ends arrive here with the '\r' still on.
        if (!line_text.empty() && line_text.back() == '\r') line_text.pop_back();
        std::string_view rest = line_text;
        // Comes before the check for empty lines, so a blank first line is refused rather than
        // skipped.
        if (line == 1) {
            if (rest != kMagic)
                return fail("not a replay: the first line must be '" + std::string(kMagic) + "'");
            continue;
        }
        if (rest.empty()) continue;
        if (ended) return fail("nothing may follow the end line");
        std::string_view first = next_word(rest);
        if (first == "seed") {
            if (!read_number(rest, out.header.seed))
                return fail("the seed must be a whole number from 0 to 18446744073709551615");
            have_seed = true;
            continue;
        }
        if (first == "scene") {
            if (rest.empty()) return fail("the scene line names no scene");
            // The rest of the line is taken whole, so a scene name may contain spaces.
            out.header.scene = std::string(rest);
            have_scene = true;
            continue;
        }
        if (first == "dt") {
            // Written as negated comparisons so that "nan", which from_chars accepts, is refused
            // too.
            if (!read_number(rest, out.header.dt) || !(out.header.dt >= 0.001) ||
                !(out.header.dt <= 1.0))
                return fail("dt must be a number from 0.001 to 1");
            continue;
        }
        if (first == "end") {
            if (!read_number(rest, out.frames) || out.frames < 0)
                return fail("the end line must give the frames played, a whole number");
            // Frames count from 0, so a run of 100 frames can have its last event at 99 at the
            // latest; "end 99" would then be refused.
            if (!out.events.empty() && out.events.back().frame >= out.frames)
                return fail("the end comes before the last event's frame");
            ended = true;
            continue;
        }
        ReplayEvent e;
        e.line = line;
        if (!read_number(first, e.frame) || e.frame < 0)
            return fail("expected a frame number, 'seed', 'scene', 'dt' or 'end'; got '" +
                        std::string(first) + "'");
        // Equal frames are fine and keep their order in the file. The player relies on this order,
        // as it moves through the events with a single index.
        if (!out.events.empty() && e.frame < out.events.back().frame)
            return fail("frame " + std::to_string(e.frame) + " comes after frame " +
                        std::to_string(out.events.back().frame) + "; events must be in order");
        std::string_view kind = next_word(rest);
        if (kind == "button") {
            std::string_view act = next_word(rest);
            if (act == "press")
                e.kind = ReplayEvent::Kind::press;
            else if (act == "release")
                e.kind = ReplayEvent::Kind::release;
            else if (act == "click")
                e.kind = ReplayEvent::Kind::click;
            else
                return fail("a button does 'press', 'release' or 'click'; got '" +
                            std::string(act) + "'");
        } else if (kind == "stick" || kind == "touch") {
            e.kind = kind == "stick" ? ReplayEvent::Kind::stick : ReplayEvent::Kind::touch;
            // The || operators run from left to right, so the words are taken as x, y and then the
            // flag.
            if (!read_number(next_word(rest), e.x) || !read_number(next_word(rest), e.y) ||
                !read_flag(next_word(rest), e.on))
                return fail("a " + std::string(kind) + " line gives two numbers and 0 or 1");
        } else if (kind == "key") {
            std::string_view act = next_word(rest);
            if (act == "press")
                e.kind = ReplayEvent::Kind::key_press;
            else if (act == "release")
                e.kind = ReplayEvent::Kind::key_release;
            else
                return fail("a key does 'press' or 'release'; got '" + std::string(act) + "'");
        } else {
            return fail("unknown event '" + std::string(kind) + "' (button, stick, touch or key)");
        }
        // What is left is the name, spaces included: in "12 key press left shift" the key is "left
        // shift".
        if (rest.empty()) return fail("the event names no control");
        e.name = std::string(rest);
        out.events.push_back(std::move(e));
    }
    // These checks run only after the last line, as the header lines may come in any order after
    // the first. A missing dt is no error.
    if (line == 0) return fail("the file is empty");
    if (!have_seed) return fail("no seed line in the file");
    if (!have_scene) return fail("no scene line in the file");
    if (!ended) return fail("the file ends before its 'end' line (a run cut short?)");
    return true;
}

bool load_replay(const std::string& path, Replay& out, std::string& error) {
    // Binary mode passes the bytes on unchanged; parse_replay deals with the line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the replay file '" + path + "'";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse_replay(text.str(), path, out, error);
}

// ---- recording ------------------------------------------------------------------------------

struct InputRecorder::Shared {
    // Null after close, which turns write into a no-op for hooks that still run.
    std::FILE* file = nullptr;
    std::string path;
    // The number put on lines written now. It goes up at the end of the hook, so a button used
    // between two frames gets the number of the frame about to run.
    long frame = 0;
    // Once set it stays set; a failed write does not stop the run and is reported by close.
    bool failed = false;
    // The last value written for each path, used to tell whether a control has changed.
    std::map<std::string, std::tuple<float, float, bool>> sticks, touches;
    // The keys held when the hook last ran.
    std::set<std::string> held;

    void write(const std::string& line) {
        if (!file) return;
        if (std::fputs(line.c_str(), file) < 0 || std::fputc('\n', file) < 0) failed = true;
    }
    std::string at() const { return std::to_string(frame) + " "; }

    void record_controls(Engine& e) {
        if (Scene* s = e.scene()) {
            for (SceneObject* o : s->live_objects()) {
                if (auto* j = o->get<VirtualJoystick>()) {
                    auto now = std::make_tuple(j->horizontal, j->vertical, j->pressed);
                    const std::string p = control_path(*o);
                    auto it = sticks.find(p);
                    // A control met for the first time is written even at rest, so the player has
                    // a value for it from then on.
                    if (it == sticks.end() || it->second != now) {
                        sticks[p] = now;
                        write(at() + "stick " + number(j->horizontal) + " " + number(j->vertical) +
                              (j->pressed ? " 1 " : " 0 ") + p);
                    }
                }
                if (auto* t = o->get<TouchArea>()) {
                    auto now = std::make_tuple(t->drag.x, t->drag.y, t->touched);
                    const std::string p = control_path(*o);
                    auto it = touches.find(p);
                    if (it == touches.end() || it->second != now) {
                        touches[p] = now;
                        write(at() + "touch " + number(t->drag.x) + " " + number(t->drag.y) +
                              (t->touched ? " 1 " : " 0 ") + p);
                    }
                }
            }
        }
        for (const std::string& k : e.input.pressed_keys()) write(at() + "key press " + k);
        // Releases leave no trace in the input state, so they are found by comparing the last
        // hook's keys with those held now.
        for (const std::string& k : held)
            if (!e.input.key_held(k)) write(at() + "key release " + k);
        held = e.input.held_keys();
        // Must come last, as all the lines above belong to the frame just polled.
        ++frame;
    }
};

InputRecorder::~InputRecorder() {
    std::string ignored;
    // Finishes the file if the owner did not, but the error is lost; call close to learn of a
    // failed write.
    if (shared_ && shared_->file) close(ignored);
}

bool InputRecorder::open(const std::string& path, const ReplayHeader& header, std::string& error) {
    // A fresh object for each recording, so counts and remembered values start from nothing.
    shared_ = std::make_shared<Shared>();
    shared_->path = path;
    shared_->file = std::fopen(path.c_str(), "w");
    if (!shared_->file) {
        error = "cannot write the replay file '" + path + "'";
        return false;
    }
    // Failures of these writes do not show in the result here; they come out of close.
    shared_->write(kMagic);
    shared_->write("seed " + std::to_string(header.seed));
    shared_->write("scene " + header.scene);
    shared_->write("dt " + number(header.dt));
    return true;
}

void InputRecorder::install(Engine& engine) {
    // Open must come first, since the hooks get whatever shared_ points to now. They hold it
    // weakly, so once the recorder is gone they do nothing.
    std::weak_ptr<Shared> weak = shared_;
    // There is one observer for all buttons, so installing replaces any that was set before.
    UiButton::observer = [weak](UiButton& b, UiButton::Action a) {
        if (auto s = weak.lock())
            s->write(s->at() + "button " + action_word(a) + " " + control_path(b.object()));
    };
    // The hook is stored in the engine it refers to, so the reference lasts as long as the hook.
    engine.input_hooks.push_back([weak, &engine] {
        if (auto s = weak.lock()) s->record_controls(engine);
    });
}

bool InputRecorder::close(std::string& error) {
    // Closing twice, or without a file, succeeds and does nothing.
    if (!shared_ || !shared_->file) return true;
    UiButton::observer = nullptr;
    // The counter has already moved past the last polled frame, so it equals the number of frames:
    // polled frames 0 to 99 give "end 100".
    shared_->write("end " + std::to_string(shared_->frame));
    // Buffered text may reach the disk only now, so a full disk can first show in this result.
    const bool closed = std::fclose(shared_->file) == 0;
    shared_->file = nullptr;
    if (shared_->failed || !closed) {
        error = "could not write all of the replay file '" + shared_->path + "'";
        return false;
    }
    return true;
}

// ---- playing --------------------------------------------------------------------------------

struct InputPlayer::Shared {
    Replay replay;
    // The first event not yet played; it only moves forward.
    size_t next = 0;
    long frame = 0;
    int missed = 0;
    // The last value given to each stick and touch area: held there every frame, as it was
    // when recorded (the recorder writes a control only when it changes).
    std::map<std::string, std::tuple<float, float, bool>> sticks, touches;

    void miss(Engine& e, const ReplayEvent& ev) {
        // One wrong turn can make all later events miss, so only the first five are reported while
        // the count goes on.
        if (missed++ < 5)
            report_error("replay line " + std::to_string(ev.line) + ": frame " +
                         std::to_string(ev.frame) + " acts on '" + ev.name + "', which scene '" +
                         (e.scene() ? e.scene()->name() : std::string("(none)")) +
                         "' does not have; the run has gone another way than the recording");
    }

    void play(Engine& e) {
        Scene* s = e.scene();
        // With events at frames 3, 3 and 5, frame 3 plays two and stops; the third waits for frame
        // 5.
        for (; next < replay.events.size() && replay.events[next].frame <= frame; ++next) {
            const ReplayEvent& ev = replay.events[next];
            using K = ReplayEvent::Kind;
            if (ev.kind == K::key_press) {
                e.input.press(ev.name);
                continue;
            }
            if (ev.kind == K::key_release) {
                e.input.release(ev.name);
                continue;
            }
            // Remembered even when the control is not there: the miss is counted, and the value
            // takes hold if the control turns up later.
            if (ev.kind == K::stick) sticks[ev.name] = {ev.x, ev.y, ev.on};
            if (ev.kind == K::touch) touches[ev.name] = {ev.x, ev.y, ev.on};
            SceneObject* o = s ? find_control(*s, ev.name) : nullptr;
            if (ev.kind == K::stick || ev.kind == K::touch) {
                if (!o || (ev.kind == K::stick ? !o->get<VirtualJoystick>() : !o->get<TouchArea>()))
                    miss(e, ev);
                continue;
            }
            // What remains are button events. Calling the button's own methods lets the game react
            // as it did to the recorded action.
            UiButton* b = o ? o->get<UiButton>() : nullptr;
            if (!b) {
                miss(e, ev);
                continue;
            }
            if (ev.kind == K::press) b->press();
            if (ev.kind == K::release) b->release();
            if (ev.kind == K::click) b->click();
        }
        // Runs after the events, so a value that changed this frame is already in use. Paths are
        // looked up again each time because objects come and go, and an absent control is passed
        // over quietly, its miss having been counted with its event.
        if (s) {
            for (auto& [path, v] : sticks)
                if (SceneObject* o = find_control(*s, path))
                    if (auto* j = o->get<VirtualJoystick>())
                        std::tie(j->horizontal, j->vertical, j->pressed) = v;
            for (auto& [path, v] : touches)
                if (SceneObject* o = find_control(*s, path))
                    if (auto* t = o->get<TouchArea>())
                        std::tie(t->drag.x, t->drag.y, t->touched) = v;
        }
        // Counts up even when there is no scene, just as the recorder does, which keeps the two in
        // step.
        ++frame;
    }
};

InputPlayer::InputPlayer(Replay replay) : shared_(std::make_shared<Shared>()) {
    shared_->replay = std::move(replay);
}

void InputPlayer::install(Engine& engine) {
    // Holds the state strongly, unlike the recorder's hooks, so the replay goes on even if the
    // InputPlayer is destroyed.
    engine.input_hooks.push_back([s = shared_, &engine] { s->play(engine); });
}

int InputPlayer::missed() const {
    return shared_->missed;
}

}  // namespace zd
