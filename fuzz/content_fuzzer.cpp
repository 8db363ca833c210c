// Fuzzes the content loader with the game's own behaviours: any bytes as a scene file must load
// or be refused with a message; never crash, hang or exhaust the stack.
#include <cstddef>
#include <cstdint>

#include "content/loader.h"
#include "fuzz_files.h"
#include "game/game_behaviours.h"
#include "platform/engine.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<std::string> errors;
    static const bool quiet = (zd::capture_errors(&errors), true);
    (void)quiet;
    errors.clear();
    const std::string path = zd::fuzz::write_input("scene.json", data, size);
    zd::Engine engine;
    zd::Scene& scene = engine.start_empty_scene("fuzz");
    zd::load_scene_file(scene, path, zd::game_behaviours());
    return 0;
}
