/*
 * Loads PNG files into GL textures on demand and caches them by name, failures included. get()
 * returns the cached entry or fills a new one, and cover_uv() separately works out which part of a
 * picture fills a box. References from get() stay valid until clear(), which the destructor also
 * calls, so the GL context must still be current then.
 */
#include "platform/desktop/picture_textures.h"

#include "platform/desktop/gl_api.h"
#include <stb_image.h>

#include <filesystem>

#include "platform/log.h"

namespace zd {

PictureTextures::~PictureTextures() {
    clear();
}

void PictureTextures::clear() {
    for (auto& [path, tex] : textures_)
        if (tex.id) glDeleteTextures(1, &tex.id);
    // Failed names are forgotten too, so the next get() tries their files again.
    textures_.clear();
}

const PictureTexture& PictureTextures::get(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    // Inserted before any check: each early return leaves an entry with id 0, which stops later
    // calls from touching the disk or reporting again.
    PictureTexture& tex = textures_[name];
    if (folder_.empty() || name.find('/') != std::string::npos) return tex;
    const std::string path = folder_ + "/" + name + ".png";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return tex;
    int w = 0, h = 0, n = 0;
    // The final 4 forces RGBA whatever the file holds, matching the upload format below.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) {
        report_error("picture " + path + " cannot be read (" +
                     (stbi_failure_reason() ? stbi_failure_reason() : "unknown reason") +
                     "); it is drawn as a plain panel");
        return tex;
    }
    glGenTextures(1, &tex.id);
    glBindTexture(GL_TEXTURE_2D, tex.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    stbi_image_free(pixels);
    tex.width = w, tex.height = h;
    return tex;
}

UvRect cover_uv(float pic_w, float pic_h, float box_w, float box_h) {
    UvRect uv;
    // Empty sizes keep the full picture and avoid dividing by zero.
    if (pic_w <= 0 || pic_h <= 0 || box_w <= 0 || box_h <= 0) return uv;
    const float pic_aspect = pic_w / pic_h, box_aspect = box_w / box_h;
    if (box_aspect > pic_aspect) {  // the box is wider: crop top and bottom
        float keep = pic_aspect / box_aspect;
        uv.v0 = (1 - keep) * 0.5f, uv.v1 = 1 - uv.v0;
    } else {  // the box is taller: crop the sides
        // A 1600x900 picture in a 400x300 box keeps 0.75 of its width, so u runs from 0.125 to
        // 0.875.
        float keep = box_aspect / pic_aspect;
        uv.u0 = (1 - keep) * 0.5f, uv.u1 = 1 - uv.u0;
    }
    return uv;
}

}  // namespace zd
