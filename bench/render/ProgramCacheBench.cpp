// Making a shader program at start: compiled and linked from its source, against loaded from the
// binary the program cache kept, in the same run and on the same context.
//
//   BM_ProgramCompiled/<i>    both stages compiled and the program linked; a number appended as a
//                             comment makes every source new, so that the driver's own cache of
//                             compiled shaders (Mesa keeps one) cannot answer instead
//   BM_ProgramFromCache/<i>   the stored entry read, checked and handed to glProgramBinary
//
// <i> picks the shader: 0 Standard, 1 water/water_pro (the largest of the sea's).

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/Files.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/backend/EglOffscreenContext.h"
#include "engine/render/backend/ProgramCache.h"

namespace {

using namespace eng;

const char* const kShaders[] = {"Standard", "water/water_pro"};

struct Context {
    std::unique_ptr<EglOffscreenContext> gl;
    std::unique_ptr<ShaderLibrary> library;
    std::string folder;
};

Context& context() {
    static Context c;
    if (c.gl) return c;
    std::string err;
    c.gl = EglOffscreenContext::create(16, 16, false, &err);
    if (!c.gl || !c.gl->makeCurrent()) {
        c.gl.reset();
        return c;
    }
    c.library = std::make_unique<ShaderLibrary>([](const std::string& rel) {
        const std::string path = std::string(SEA_SOURCE_DIR "/assets/") + rel;
        return Files::exists(path) ? path : std::string();
    });
    c.folder = (std::filesystem::temp_directory_path() / "sea-bench-program-cache").string();
    std::error_code ec;
    std::filesystem::remove_all(c.folder, ec);
    return c;
}

GLuint link(const std::string& vs, const std::string& fs, bool keepBinary) {
    auto stage = [](GLenum kind, const std::string& src) {
        GLuint s = glCreateShader(kind);
        const char* text = src.c_str();
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint v = stage(GL_VERTEX_SHADER, vs), f = stage(GL_FRAGMENT_SHADER, fs);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glBindAttribLocation(p, 0, "a_position");
    glBindAttribLocation(p, 1, "a_normal");
    glBindAttribLocation(p, 2, "a_uv");
    glBindAttribLocation(p, 3, "a_colour");
    if (keepBinary) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

std::shared_ptr<Shader> shaderFor(benchmark::State& state, Context& c) {
    if (!c.gl) {
        state.SkipWithError("no offscreen GLES 3 context");
        return nullptr;
    }
    auto s = c.library->find(kShaders[state.range(0)]);
    if (!s || s->isError()) state.SkipWithError("the shader is not there");
    else state.SetLabel(kShaders[state.range(0)]);
    return s && !s->isError() ? s : nullptr;
}

void BM_ProgramCompiled(benchmark::State& state) {
    Context& c = context();
    auto shader = shaderFor(state, c);
    if (!shader) return;
    long n = 0;
    for (auto _ : state) {
        const std::string tag = "\n// " + std::to_string(++n) + "\n";
        GLuint p = link(shader->vertexSource() + tag, shader->fragmentSource() + tag, false);
        if (!p) {
            state.SkipWithError("the shader does not link");
            return;
        }
        glDeleteProgram(p);
    }
}
BENCHMARK(BM_ProgramCompiled)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_ProgramFromCache(benchmark::State& state) {
    Context& c = context();
    auto shader = shaderFor(state, c);
    if (!shader) return;
    ProgramCache cache(c.folder, ProgramCache::queryDriver());
    if (!cache.enabled()) {
        // Nothing to measure: such a driver compiles every start.
        state.SetLabel(std::string(kShaders[state.range(0)]) + ", skipped: the driver offers no program binaries");
        for (auto _ : state) {
        }
        return;
    }
    if (GLuint p = link(shader->vertexSource(), shader->fragmentSource(), true)) {
        cache.store(shader->vertexSource(), shader->fragmentSource(), p);
        cache.flush();
        glDeleteProgram(p);
    }
    for (auto _ : state) {
        GLuint p = cache.load(shader->vertexSource(), shader->fragmentSource());
        if (!p) {
            state.SkipWithError("the stored program did not load");
            return;
        }
        glDeleteProgram(p);
    }
}
BENCHMARK(BM_ProgramFromCache)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
