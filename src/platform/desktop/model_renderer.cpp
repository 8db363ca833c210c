/*
 * Turns a frame's list of model instances into one instanced draw call per distinct model. init()
 * must succeed first, as it makes the shader program and the joint texture's handle. draw() sets
 * the frame's uniforms, has upload_joints() fill the texture with pose matrices, groups the
 * instances by model and streams each group's instance data, while upload() makes a model's
 * buffers when the model first comes up. A figure finds its pose through a matrix index in its
 * instance data, so the texture's layout and the indices written in draw() must agree.
 */
#include "platform/desktop/model_renderer.h"

#include <algorithm>

#include "platform/desktop/gl_util.h"
#include "platform/desktop/light_grid.h"
#include "platform/desktop/moon_shadow.h"
#include "platform/desktop/shaders.h"

namespace zd::gfx {

namespace {

// Matrices to a texture row, at four RGBA texels each, so a row is 256 texels wide. Matrix 130
// lies in row 130 / 64 = 2 and starts at texel (130 % 64) * 4 = 8.
constexpr int kJointsPerRow = 64;

struct GpuVertex {
    float position[3];
    float normal[3];
    float color[4];
    uint8_t joints[4];
    float weights[4];
    float glow;
};

// Six vec4 attributes without padding, 24 floats in all. draw() copies it as a flat run of floats
// and upload() describes it as six equal steps, so a new field must come in fours and needs the
// attribute loop there extended.
struct GpuInstance {
    float model[16];
    float color[4];
    // emissive, rim, first joint (-1: not skinned), how far toward the pose stored next (0: none)
    float extra[4];
};

static_assert(sizeof(Mat4) == 16 * sizeof(float), "a joint matrix is sent as 16 floats");

GLint loc(GLuint p, const char* name) {
    return glGetUniformLocation(p, name);
}

}  // namespace

ModelRenderer::~ModelRenderer() {
    // init() makes the program before anything else, so without one there is no joint texture to
    // delete either.
    if (!program_) return;
    for (auto& [name, g] : gpu_) {
        glDeleteVertexArrays(1, &g.vao);
        GLuint b[3] = {g.vertices, g.indices, g.instances};
        glDeleteBuffers(3, b);
    }
    glDeleteTextures(1, &joint_texture_);
    glDeleteProgram(program_);
}

bool ModelRenderer::init(std::string& error) {
    program_ = build_program(shaders::kModelVertex, shaders::lit(shaders::kMeshFragment).c_str(),
                             "model", error);
    if (!program_) return false;
    glGenTextures(1, &joint_texture_);
    glBindTexture(GL_TEXTURE_2D, joint_texture_);
    // Nearest, because 32-bit float textures need not be filterable in GLES 3.0, and because the
    // default minifying filter wants mipmaps that this texture doesn't have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

ModelRenderer::GpuModel& ModelRenderer::upload(const Model& m) {
    // The file name is the whole key: a model with the same name and other contents gets the
    // buffers of the first. The reference returned stays good as more models come in, since a
    // std::map never moves its entries.
    auto it = gpu_.find(m.file);
    if (it != gpu_.end()) return it->second;
    GpuModel& g = gpu_[m.file];
    std::vector<GpuVertex> v(m.vertices.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const ModelVertex& s = m.vertices[i];
        v[i] = {{s.position.x, s.position.y, s.position.z},
                {s.normal.x, s.normal.y, s.normal.z},
                {s.color.r, s.color.g, s.color.b, s.color.a},
                {s.joints[0], s.joints[1], s.joints[2], s.joints[3]},
                {s.weights[0], s.weights[1], s.weights[2], s.weights[3]},
                s.emissive};
    }
    g.index_count = static_cast<GLsizei>(m.indices.size());
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vertices);
    glGenBuffers(1, &g.indices);
    glGenBuffers(1, &g.instances);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(GpuVertex)), v.data(),
                 GL_STATIC_DRAW);
    // The pointer call records the array buffer bound at that moment, so the vertex buffer must
    // still be bound here. GL_FALSE leaves the joint bytes unscaled: joint 3 reaches the shader as
    // 3.0, not 3/255.
    auto attr = [](GLuint index, GLint size, GLenum type, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<void*>(offset));
    };
    attr(0, 3, GL_FLOAT, offsetof(GpuVertex, position));
    attr(1, 3, GL_FLOAT, offsetof(GpuVertex, normal));
    attr(8, 4, GL_FLOAT, offsetof(GpuVertex, color));
    attr(9, 4, GL_UNSIGNED_BYTE, offsetof(GpuVertex, joints));
    attr(10, 4, GL_FLOAT, offsetof(GpuVertex, weights));
    attr(11, 1, GL_FLOAT, offsetof(GpuVertex, glow));
    // The element buffer's binding belongs to the vertex array, so it has to be made while g.vao
    // is bound; draw() then needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, g.instances);
    // Locations 2 to 7, the gap left between the vertex attributes 1 and 8: four for the matrix,
    // one for the colour, one for the extras. The divisor of 1 moves them on once per figure
    // instead of once per vertex.
    for (GLuint a = 0; a < 6; ++a) {
        glEnableVertexAttribArray(2 + a);
        glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                              reinterpret_cast<void*>(a * 4 * sizeof(float)));
        glVertexAttribDivisor(2 + a, 1);
    }
    glBindVertexArray(0);
    return g;
}

// Writes `count` matrices from the start of `row` on, into the bound joint texture, which must
// already be tall enough. An upload is a rectangle, so the whole rows go in one and the remainder
// in another: 150 matrices at row 3 fill rows 3 and 4, then the first 22 * 4 = 88 texels of row 5.
void ModelRenderer::upload_rows(int row, const Mat4* matrices, size_t count) {
    const size_t full = count / kJointsPerRow, rest = count % kJointsPerRow;
    if (full > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, kJointsPerRow * 4, static_cast<GLsizei>(full),
                        GL_RGBA, GL_FLOAT, matrices);
    if (rest > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row + static_cast<int>(full),
                        static_cast<GLsizei>(rest * 4), 1, GL_RGBA, GL_FLOAT,
                        matrices + full * kJointsPerRow);
}

int ModelRenderer::upload_joints(const SkinPalettes& skins) {
    // Rounds up: 0 matrices take no row, 64 take one, 65 take two.
    auto rows_of = [](size_t n) {
        return static_cast<int>((n + kJointsPerRow - 1) / kJointsPerRow);
    };
    // Without the store (a preview) the stored poses stay as they are and the frame's follow them.
    if (skins.baked && (skins.baked_store != baked_store_ || skins.baked->size() < baked_sent_))
        baked_store_ = skins.baked_store, baked_sent_ = 0;
    const size_t baked = skins.baked ? skins.baked->size() : baked_sent_;
    const size_t live = skins.live ? skins.live->size() : 0;
    // This frame's poses start on a row of their own: with 130 stored matrices they begin at row
    // 3, leaving the end of row 2 free for poses stored later.
    const int live_row = rows_of(baked);
    // At least one row, so the texture gets storage even when no figure is skinned.
    const int rows = std::max(1, live_row + rows_of(live));
    glBindTexture(GL_TEXTURE_2D, joint_texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (rows > joint_rows_) {
        // Room to grow, so a new clip's poses seldom make the texture again.
        joint_rows_ = std::max(rows, joint_rows_ + joint_rows_ / 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kJointsPerRow * 4, joint_rows_, 0, GL_RGBA,
                     GL_FLOAT, nullptr);
        // The new storage is empty, so the stored poses have to go again from the first one.
        baked_sent_ = 0;
    }
    if (skins.baked && baked > baked_sent_) {
        // From the start of the row the last sending ended in.
        const size_t from = baked_sent_ / kJointsPerRow * kJointsPerRow;
        upload_rows(static_cast<int>(from / kJointsPerRow), skins.baked->data() + from,
                    baked - from);
        baked_sent_ = baked;
    }
    if (live > 0) upload_rows(live_row, skins.live->data(), live);
    // A matrix index, not a row: live row 3 gives 192, to which draw() adds each figure's
    // joint_base.
    return live_row * kJointsPerRow;
}

int ModelRenderer::draw(const std::vector<ModelInstance>& instances, const SkinPalettes& skins,
                        const SceneLighting& l) {
    if (instances.empty()) return 0;
    GLuint p = program_;
    glUseProgram(p);
    glUniformMatrix4fv(loc(p, "u_view_proj"), 1, GL_FALSE, l.view_proj.m);
    glUniform3f(loc(p, "u_eye"), l.eye.x, l.eye.y, l.eye.z);
    glUniform3f(loc(p, "u_moon_dir"), l.moon_dir.x, l.moon_dir.y, l.moon_dir.z);
    glUniform3f(loc(p, "u_moon_color"), l.moon_color.r, l.moon_color.g, l.moon_color.b);
    glUniform3f(loc(p, "u_ambient"), l.ambient.x, l.ambient.y, l.ambient.z);
    set_light_uniforms(p, l.lights);
    glUniform3f(loc(p, "u_fog_color"), l.fog_color.r, l.fog_color.g, l.fog_color.b);
    glUniform1f(loc(p, "u_fog_density"), l.fog_density);
    glUniform1f(loc(p, "u_night_vision"), l.night_vision);
    set_shadow_uniforms(p, l.shadow_matrix);
    const int live_base = upload_joints(skins);
    // upload_joints() binds the texture on whichever unit is active, so unit 0 is chosen and the
    // texture bound again for u_joints.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, joint_texture_);
    glUniform1i(loc(p, "u_joints"), 0);
    const GLint pose_joints = loc(p, "u_pose_joints");

    // Group by model: one call each, however many figures share it; the models in the order of
    // their addresses, each one's figures in the order given. A frame has a handful of models, so
    // the group is found by looking along them, the last one found first.
    size_t groups = 0, last = 0;
    for (const ModelInstance& i : instances) {
        if (groups == 0 || groups_[last].model != i.model) {
            last = 0;
            while (last < groups && groups_[last].model != i.model) ++last;
            // Not found, so `last` already equals the new group's place. Entries past `groups` are
            // left over from earlier draws; one is taken over, and clearing its list keeps the
            // memory.
            if (last == groups) {
                if (groups_.size() == groups) groups_.emplace_back();
                groups_[groups].model = i.model, groups_[groups].figures.clear();
                ++groups;
            }
        }
        groups_[last].figures.push_back(&i);
    }
    // Only the first `groups` entries belong to this draw; those behind them may hold model
    // pointers of earlier frames and must stay out of the sort.
    std::sort(groups_.begin(), groups_.begin() + static_cast<std::ptrdiff_t>(groups),
              [](const Group& a, const Group& b) { return a.model < b.model; });
    int calls = 0;
    constexpr size_t kFloats = sizeof(GpuInstance) / sizeof(float);
    for (size_t k = 0; k < groups; ++k) {
        const Model& m = *groups_[k].model;
        instance_data_.clear();
        for (const ModelInstance* figure : groups_[k].figures) {
            const ModelInstance& in = *figure;
            GpuInstance g;
            std::copy_n(in.world.m, 16, g.model);
            g.color[0] = in.tint.r, g.color[1] = in.tint.g, g.color[2] = in.tint.b,
            g.color[3] = in.tint.a;
            g.extra[0] = in.emissive, g.extra[1] = in.rim;
            int first = -1;
            float toward = 0;
            // A stored pose wins over one made for this frame. Its index is used as it is, since
            // stored poses sit at the texture's start, while a frame pose is counted from
            // live_base: base 192 and joint_base 22 give 214. Only stored poses blend toward a
            // next one.
            if (in.baked_base >= 0)
                first = in.baked_base, toward = in.baked_mix;
            else if (in.joint_base >= 0)
                first = live_base + in.joint_base;
            g.extra[2] = static_cast<float>(first), g.extra[3] = toward;
            const float* f = reinterpret_cast<const float*>(&g);
            instance_data_.insert(instance_data_.end(), f, f + kFloats);
        }
        const size_t count = groups_[k].figures.size();
        // Must come before the instance buffer is bound, as a first upload binds buffers of its
        // own.
        GpuModel& g = upload(m);
        glUniform1i(pose_joints, static_cast<GLint>(m.skin_joints.size()));
        glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        auto bytes = static_cast<GLsizeiptr>(instance_data_.size() * sizeof(float));
        // Capacity counts figures and never shrinks: after a draw of 8, a draw of 5 overwrites the
        // front of the buffer, and one of 9 allocates it anew.
        if (count > g.capacity) {
            glBufferData(GL_ARRAY_BUFFER, bytes, instance_data_.data(), GL_STREAM_DRAW);
            g.capacity = count;
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instance_data_.data());
        }
        glBindVertexArray(g.vao);
        glDrawElementsInstanced(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        ++calls;
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return calls;
}

}  // namespace zd::gfx
