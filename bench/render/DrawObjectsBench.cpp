// The renderer's cost of submitting many objects, each with its own material values, against the
// same draws made with raw GL calls in the same run and on the same context.
//
//   BM_DrawObjects/1000        one camera pass through the render system: culling, render hooks,
//                              sorting, light choice, uniforms and draws
//   BM_DrawObjectsRawGL/1000   a hand-written loop: one program, per object a model matrix, a
//                              colour and a draw
//
// Both wait for the GL to finish each frame, so the rasterising (identical in both) is included
// and the difference is the layer's own work. "ns_per_object" is the wall time of a frame over
// the number of objects.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/backend/EglOffscreenContext.h"

namespace {

using namespace eng;

constexpr int kWidth = 800, kHeight = 480;

struct World {
    std::unique_ptr<Engine> engine;
    RenderSystem* rs = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> mesh;
    std::vector<Vec3> positions;
    std::vector<Colour> colours;
    int objects = 0;
};

// Objects on a grid that fills the view, each with its own colour.
World& world(int objects) {
    static World w;
    if (w.engine && w.objects == objects) return w;
    w = World{};
    EngineConfig cfg;
    cfg.dataFolder = SEA_SOURCE_DIR "/assets";
    w.engine = std::make_unique<Engine>(cfg);
    std::string err;
    auto ctx = EglOffscreenContext::create(kWidth, kHeight, false, &err);
    if (!ctx) return w;
    auto rs = RenderSystem::createGl(*w.engine, std::move(ctx), ColourSpace::Gamma, &err);
    if (!rs) return w;
    w.rs = w.engine->addSystem(std::move(rs));
    w.objects = objects;
    SceneObject* camObj = w.engine->createObject("Camera");
    camObj->transform().setPosition({0, 0, -60});
    w.camera = camObj->add<Camera>();
    w.camera->clearFlags = ClearFlags::SolidColour;
    w.camera->setEnabled(false);
    w.mesh = MeshPrimitives::box({0.8f, 0.8f, 0.8f});
    auto shader = w.rs->findShader("Unlit/Colour");
    const int side = 40;
    for (int i = 0; i < objects; ++i) {
        const Vec3 p{static_cast<float>(i % side) - side / 2.0f, static_cast<float>(i / side % 25) - 12.0f,
                     static_cast<float>(i / (side * 25))};
        const Colour c{static_cast<float>(i % 7) / 7.0f, static_cast<float>(i % 11) / 11.0f, static_cast<float>(i % 13) / 13.0f, 1};
        SceneObject* o = w.engine->createObject("Object");
        o->transform().setPosition(p);
        auto* r = o->add<MeshRenderer>();
        r->mesh = w.mesh;
        auto m = std::make_shared<Material>(shader);
        m->setColour("_Color", c);
        r->setSharedMaterial(m);
        w.positions.push_back(p);
        w.colours.push_back(c);
    }
    return w;
}

void reportPerObject(benchmark::State& state, std::chrono::steady_clock::time_point start, int objects) {
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    if (state.iterations() > 0 && objects > 0)
        state.counters["ns_per_object"] = ns / static_cast<double>(state.iterations()) / objects;
}

void BM_DrawObjects(benchmark::State& state) {
    World& w = world(static_cast<int>(state.range(0)));
    if (!w.rs) {
        state.SkipWithError("no offscreen GLES 3 context");
        return;
    }
    w.rs->invalidateGpuState();
    w.camera->renderNow();  // first uploads out of the timing
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        w.camera->renderNow();
        glFinish();
    }
    reportPerObject(state, start, w.objects);
    if (w.rs->stats().draws < w.objects) state.SkipWithError("not every object was drawn");
}

GLuint compile(GLenum kind, const std::string& src) {
    GLuint s = glCreateShader(kind);
    const char* t = src.c_str();
    glShaderSource(s, 1, &t, nullptr);
    glCompileShader(s);
    return s;
}

void BM_DrawObjectsRawGL(benchmark::State& state) {
    World& w = world(static_cast<int>(state.range(0)));
    if (!w.rs) {
        state.SkipWithError("no offscreen GLES 3 context");
        return;
    }
    // The very program the layer draws with, built by hand.
    auto shader = w.rs->findShader("Unlit/Colour");
    GLuint prog = glCreateProgram();
    GLuint vs = compile(GL_VERTEX_SHADER, shader->vertexSource()), fs = compile(GL_FRAGMENT_SHADER, shader->fragmentSource());
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glBindAttribLocation(prog, 0, "a_position");
    glLinkProgram(prog);
    const GLint locVp = glGetUniformLocation(prog, "eng_ViewProjection");
    const GLint locModel = glGetUniformLocation(prog, "eng_ObjectToWorld");
    const GLint locColour = glGetUniformLocation(prog, "_Color");
    // The same vertices in the same layout as the layer's.
    struct Vertex {
        float p[3], n[3], uv[2];
        std::uint8_t c[4];
    };
    std::vector<Vertex> verts;
    for (size_t i = 0; i < w.mesh->vertexCount(); ++i) {
        const Vec3 p = w.mesh->positions()[i], n = w.mesh->normals()[i];
        const Vec2 uv = w.mesh->uvs()[i];
        verts.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {255, 255, 255, 255}});
    }
    GLuint vao = 0, vbo = 0, ibo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(w.mesh->indices().size() * 4), w.mesh->indices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    const GLsizei count = static_cast<GLsizei>(w.mesh->indices().size());
    const Mat4 vp = w.camera->projectionMatrix() * w.camera->worldToCameraMatrix();
    GLint screen = 0;
    w.camera->renderNow();  // leaves the screen framebuffer bound
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
        glViewport(0, 0, kWidth, kHeight);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.19f, 0.3f, 0.47f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        glUseProgram(prog);
        glBindVertexArray(vao);
        glUniformMatrix4fv(locVp, 1, GL_FALSE, &vp[0][0]);
        for (size_t i = 0; i < w.positions.size(); ++i) {
            Mat4 model(1.0f);
            model[3] = Vec4(w.positions[i], 1);
            glUniformMatrix4fv(locModel, 1, GL_FALSE, &model[0][0]);
            glUniform4f(locColour, w.colours[i].r, w.colours[i].g, w.colours[i].b, w.colours[i].a);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        }
        glFinish();
    }
    reportPerObject(state, start, w.objects);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
    glDeleteShader(vs);
    glDeleteShader(fs);
    glDeleteProgram(prog);
    w.rs->invalidateGpuState();
}

}  // namespace

BENCHMARK(BM_DrawObjectsRawGL)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);
