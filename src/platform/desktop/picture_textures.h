// Pictures of the UI (backgrounds, tutorial pages, icons) as GL textures: each PNG is read once,
// when an image first shows it, and kept for the session. A file that cannot be read is reported
// once and the image is drawn as a plain panel.
#pragma once

#include <string>
#include <unordered_map>

namespace zd {

struct PictureTexture {
    unsigned int id = 0;  // GL texture name; 0 when the picture could not be loaded
    int width = 0, height = 0;
};

class PictureTextures {
  public:
    PictureTextures() = default;
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;
    ~PictureTextures();

    // Pictures are the PNG files `folder`/NAME.png.
    void set_folder(const std::string& folder) { folder_ = folder; }
    // The texture of the picture called `name`, loading it on first use (a GL context must be
    // current). A name without a file gives a texture with id 0 (the image stays a plain panel;
    // the content loader refuses such names, so only pictures the frontend draws itself, like
    // the radar, have none).
    const PictureTexture& get(const std::string& name);
    // Frees every texture (before the GL context goes).
    void clear();

  private:
    std::string folder_;
    std::unordered_map<std::string, PictureTexture> textures_;
};

// The texture coordinates that make a picture of `pic_w` x `pic_h` cover a box of `box_w` x
// `box_h` without stretching: the picture is cropped evenly on the long side.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
UvRect cover_uv(float pic_w, float pic_h, float box_w, float box_h);

}  // namespace zd
