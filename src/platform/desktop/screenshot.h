// Reading the frame back and writing it as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zd {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
    // The pixel at (x, y) from the top-left, as 0xRRGGBB.
    uint32_t rgb(int x, int y) const;
};

// Reads the current framebuffer (the back buffer before it is shown).
Image read_framebuffer(int width, int height);
// Writes a PNG; false with a message naming the file when it cannot.
bool write_png(const std::string& path, const Image& image, std::string& error);

}  // namespace zd
