// Replays: a run's seed and every input event with the frame it came in, written by --record and
// played back by --replay.
//
// The recorder sits last on the engine's input hooks, so it sees what the frontend and the bot
// did to the controls this frame: button presses, releases and clicks as they happen, then the
// joysticks, touch areas and keys that changed. The player plays the same events at the same
// frames through the same controls, so a run and its replay end in the same state.
//
// The file is text, one event a line:
//   zdays-replay 1
//   seed 42
//   scene yard
//   dt 0.02
//   7 button press Canvas/controls/fire
//   7 stick 0.5 -1 1 Canvas/controls/move      (horizontal, vertical, pressed)
//   7 touch 12.5 0 1 Canvas/controls/look      (drag x, drag y, touched)
//   9 key press left shift
//   end 500                                    (the frames the run played)
// Numbers are written so they read back to the same float; a control is named by its path in the
// scene, with "#N" for the Nth of same-named siblings.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace zd {

class Engine;
class Scene;
class SceneObject;

// What a replay file says about the run it came from.
struct ReplayHeader {
    uint64_t seed = 0;
    std::string scene;
    double dt = 0.02;
};

// One input event of a replay.
struct ReplayEvent {
    enum class Kind { press, release, click, stick, touch, key_press, key_release };
    long frame = 0;
    Kind kind = Kind::press;
    float x = 0, y = 0;  // stick: horizontal, vertical; touch: the drag
    bool on = false;     // stick: pressed; touch: touched
    std::string name;    // the control's path, or the key
    int line = 0;        // where it stands in its file
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayEvent> events;  // in frame order
    long frames = 0;                  // the frames the recorded run played
};

// Reads a replay file; on failure returns false with `error` naming the file and the line.
bool load_replay(const std::string& path, Replay& out, std::string& error);
// Reads replay text; `name` stands for the file in messages.
bool parse_replay(const std::string& text, const std::string& name, Replay& out,
                  std::string& error);

// The path that names a control's object in its scene ("Canvas/fire", "Canvas/slot#1").
std::string control_path(const SceneObject& o);
// The object a control path names, or null.
SceneObject* find_control(Scene& s, const std::string& path);

// Writes what is done to the controls while it lives. Install it after every other input hook.
class InputRecorder {
  public:
    ~InputRecorder();
    // Opens the file and writes the header; false with `error` when it cannot.
    bool open(const std::string& path, const ReplayHeader& header, std::string& error);
    // Puts the recorder on the engine's input hooks (last) and listens to the buttons.
    void install(Engine& engine);
    // Writes the end line with the frames seen, and closes the file; false if writing failed.
    bool close(std::string& error);

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// Plays a replay's events at their frames. Install it in place of the bot.
class InputPlayer {
  public:
    explicit InputPlayer(Replay replay);
    void install(Engine& engine);
    // Events whose control could not be found (the run went another way than the recording).
    int missed() const;

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace zd
