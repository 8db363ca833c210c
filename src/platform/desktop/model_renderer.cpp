#include "platform/desktop/model_renderer.h"

#include <algorithm>

#include "platform/desktop/gl_util.h"
#include "platform/desktop/light_grid.h"
#include "platform/desktop/moon_shadow.h"
#include "platform/desktop/shaders.h"

namespace zd::gfx {

namespace {

constexpr int kJointsPerRow = 64;

struct GpuVertex {
    float position[3];
    float normal[3];
    float color[4];
    uint8_t joints[4];
    float weights[4];
    float glow;
};

struct GpuInstance {
    float model[16];
    float color[4];
    float extra[4];  // emissive, rim, first joint (-1: not skinned), unused
};

GLint loc(GLuint p, const char* name) {
    return glGetUniformLocation(p, name);
}

}  // namespace

ModelRenderer::~ModelRenderer() {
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

ModelRenderer::GpuModel& ModelRenderer::upload(const Model& m) {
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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, g.instances);
    for (GLuint a = 0; a < 6; ++a) {
        glEnableVertexAttribArray(2 + a);
        glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                              reinterpret_cast<void*>(a * 4 * sizeof(float)));
        glVertexAttribDivisor(2 + a, 1);
    }
    glBindVertexArray(0);
    return g;
}

void ModelRenderer::upload_joints(const std::vector<Mat4>& joints) {
    const int rows =
        std::max(1, static_cast<int>((joints.size() + kJointsPerRow - 1) / kJointsPerRow));
    std::vector<float> texels(static_cast<size_t>(rows) * kJointsPerRow * 16, 0.0f);
    for (size_t i = 0; i < joints.size(); ++i) std::copy_n(joints[i].m, 16, &texels[i * 16]);
    glBindTexture(GL_TEXTURE_2D, joint_texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (rows > joint_rows_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kJointsPerRow * 4, rows, 0, GL_RGBA, GL_FLOAT,
                     texels.data());
        joint_rows_ = rows;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kJointsPerRow * 4, rows, GL_RGBA, GL_FLOAT,
                        texels.data());
    }
}

int ModelRenderer::draw(const std::vector<ModelInstance>& instances,
                        const std::vector<Mat4>& joints, const SceneLighting& l) {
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
    upload_joints(joints);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, joint_texture_);
    glUniform1i(loc(p, "u_joints"), 0);

    // Group by model: one call each, however many figures share it.
    std::vector<const ModelInstance*> order;
    order.reserve(instances.size());
    for (const ModelInstance& i : instances) order.push_back(&i);
    std::stable_sort(
        order.begin(), order.end(),
        [](const ModelInstance* a, const ModelInstance* b) { return a->model < b->model; });
    int calls = 0;
    std::vector<GpuInstance> data;
    for (size_t start = 0; start < order.size();) {
        const Model& m = *order[start]->model;
        size_t end = start;
        data.clear();
        while (end < order.size() && order[end]->model == &m) {
            const ModelInstance& in = *order[end];
            GpuInstance g;
            std::copy_n(in.world.m, 16, g.model);
            g.color[0] = in.tint.r, g.color[1] = in.tint.g, g.color[2] = in.tint.b,
            g.color[3] = in.tint.a;
            g.extra[0] = in.emissive, g.extra[1] = in.rim;
            g.extra[2] = static_cast<float>(in.joint_base), g.extra[3] = 0;
            data.push_back(g);
            ++end;
        }
        GpuModel& g = upload(m);
        glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        auto bytes = static_cast<GLsizeiptr>(data.size() * sizeof(GpuInstance));
        if (data.size() > g.capacity) {
            glBufferData(GL_ARRAY_BUFFER, bytes, data.data(), GL_STREAM_DRAW);
            g.capacity = data.size();
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
        }
        glBindVertexArray(g.vao);
        glDrawElementsInstanced(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(data.size()));
        ++calls;
        start = end;
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return calls;
}

}  // namespace zd::gfx
