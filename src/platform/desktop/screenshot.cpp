/*
 * Copies the rendered frame into an Image held top row first, and writes such an image as a PNG.
 * The read needs a current OpenGL context with the wanted framebuffer bound.
 */
#include "platform/desktop/screenshot.h"

#include <stb_image_write.h>

#include <cstring>

#include "platform/desktop/gl_api.h"

namespace zd {

// A point outside the image gives 0, the same as a black pixel.
uint32_t Image::rgb(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

Image read_framebuffer(int width, int height) {
    Image img;
    img.width = width, img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    // Rows are packed with no padding, matching the buffer sized above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // OpenGL's rows run bottom to top.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle; with an odd height the middle row stays where
    // it is.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &img.rgba[y * row];
        uint8_t* b = &img.rgba[(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Whatever alpha the blending left behind would make the PNG partly see-through, so each pixel
    // is made opaque.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool write_png(const std::string& path, const Image& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "nothing was rendered to write to '" + path + "'";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        error = "cannot write the screenshot '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace zd
