// The OpenGL ES 3.0 backend.
//
// Section index
//   1. GPU resources: programs, meshes, textures, render targets
//   2. Construction
//   3. Uploads
//   4. State cache
//   5. Passes and draws
//   6. Read-back

#include "engine/render/backend/GlBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/CubeMap.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/PropertyName.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture2D.h"

namespace eng {

// ---- 1. GPU resources ---------------------------------------------------------------------------

namespace {

// The order carries meaning. Each value is the index of its name in kBuiltinNames; draw() takes
// DepthTexture and everything after it for samplers; LightPosition to LightRight index the rows of
// lightData_, and LightCookie0 to LightCookie3 index the cookie slots. A new uniform that is not a
// sampler therefore belongs before DepthTexture, outside the light run.
enum class Builtin {
    ObjectToWorld, WorldToObject, NormalMatrix, View, Projection, ViewProjection, MVP, CameraPosition,
    Time, ScreenSize, ClipPlanes, Ambient, FogColour, FogParams, LightCount, LightPosition,
    LightDirection, LightColour, LightSpot, LightRight, DepthTexture, LightCookie0, LightCookie1,
    LightCookie2, LightCookie3, SceneColour, Count
};
// Listed in the order of Builtin. The assert below catches a missing name but not two that are
// swapped.
constexpr const char* kBuiltinNames[] = {
    "eng_ObjectToWorld", "eng_WorldToObject", "eng_NormalMatrix", "eng_View", "eng_Projection",
    "eng_ViewProjection", "eng_MVP", "eng_CameraPosition", "eng_Time", "eng_ScreenSize", "eng_ClipPlanes",
    "eng_Ambient", "eng_FogColour", "eng_FogParams", "eng_LightCount", "eng_LightPosition",
    "eng_LightDirection", "eng_LightColour", "eng_LightSpot", "eng_LightRight", "eng_DepthTexture",
    "eng_LightCookie0", "eng_LightCookie1", "eng_LightCookie2", "eng_LightCookie3", "eng_SceneColour"};
static_assert(sizeof(kBuiltinNames) / sizeof(kBuiltinNames[0]) == static_cast<size_t>(Builtin::Count));
// Must match the number of LightCookie entries in Builtin, since draw() subtracts LightCookie0
// from the id to index its slots.
constexpr int kCookieSlots = 4;

// Tells draw() where a uniform's value comes from: the pass and item, a property, the scale and
// offset of a texture property, or a texture to bind.
enum class Source : std::uint8_t { Builtin, Property, TextureST, Sampler };

// Uniforms of these types get a texture unit in program(); the others get room in the shadow
// values.
bool isSamplerType(GLenum t) {
    return t == GL_SAMPLER_2D || t == GL_SAMPLER_CUBE || t == GL_SAMPLER_2D_SHADOW || t == GL_SAMPLER_3D ||
           t == GL_SAMPLER_2D_ARRAY || t == GL_INT_SAMPLER_2D || t == GL_UNSIGNED_INT_SAMPLER_2D;
}

// Integers and booleans count too, because draw() carries them as floats until it sends them. 0
// marks a type it does not send.
int floatsOf(GLenum t) {
    switch (t) {
        case GL_FLOAT: case GL_INT: case GL_BOOL: case GL_UNSIGNED_INT: return 1;
        case GL_FLOAT_VEC2: case GL_INT_VEC2: case GL_BOOL_VEC2: return 2;
        case GL_FLOAT_VEC3: case GL_INT_VEC3: case GL_BOOL_VEC3: return 3;
        case GL_FLOAT_VEC4: case GL_INT_VEC4: case GL_BOOL_VEC4: return 4;
        case GL_FLOAT_MAT3: return 9;
        case GL_FLOAT_MAT4: return 16;
        default: return 0;
    }
}

}  // namespace

// A linked program with what draw() needs to feed it. It lives in the shader's GpuSlot, and its
// uniform list is fixed once program() has filled it.
struct GlProgram final : GpuResource {
    struct Uniform {
        GLint location = -1;
        GLenum type = 0;
        GLint size = 1;
        Source source = Source::Property;
        int id = -1;  // property id, or the Builtin
        int altId = -1;  // "<name>_ST" as a plain property, for TextureST
        int unit = -1;  // samplers
        // An offset, not a pointer, because the vector may move while program() is still adding
        // uniforms.
        size_t shadow = 0;  // offset into the shadow values
        int floats = 0;  // per element
    };
    GLuint program = 0;
    std::vector<Uniform> uniforms;
    std::vector<float> shadow;  // last values sent, so unchanged uniforms are skipped
    // One flag per uniform. Until the first send the zeros in shadow say nothing about what GL
    // holds, so a value of zero must still go out once.
    std::vector<bool> shadowValid;
    bool readsDepth = false;  // samples eng_DepthTexture (the linker keeps only what is read)
    bool readsSceneColour = false;  // samples eng_SceneColour
    void release() override {
        if (program) glDeleteProgram(program);
        program = 0;
    }
};

// A mesh's buffers with the mesh version they were made from. valid is kept beside the version, so
// a mesh that cannot be drawn is checked and logged once per version, not once per draw.
struct GlMesh final : GpuResource {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::uint64_t version = 0;
    bool valid = false;
    void release() override {
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
        vao = vbo = ibo = 0;
    }
};

// width, height and srgb describe the storage GL has, which decides between new storage and a
// plain pixel update. content is the texture's content version at the last upload. The depth
// texture of a render target uses this type as well, but framebufferOf() makes it and content
// plays no part there.
struct GlTexture final : GpuResource {
    GLuint name = 0;
    std::uint64_t content = 0;
    int width = 0, height = 0;
    bool mips = false;
    bool srgb = false;
    void release() override {
        if (name) glDeleteTextures(1, &name);
        name = 0;
    }
};

// depth is a renderbuffer and stays 0 when the target has a depth texture. That texture sits in
// its own GpuSlot, so release() leaves it alone.
struct GlTarget final : GpuResource {
    GLuint fbo = 0, colour = 0, depth = 0;
    std::uint64_t content = 0;
    bool complete = false;
    void release() override {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colour) glDeleteTextures(1, &colour);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = colour = depth = 0;
    }
};

// ---- 2. Construction ------------------------------------------------------------------------------

GlBackend::GlBackend(std::unique_ptr<GlContext> context, bool linear) : context_(std::move(context)), linear_(linear) {}

std::unique_ptr<GlBackend> GlBackend::create(std::unique_ptr<GlContext> context, bool linear, std::string* error,
                                             const std::string& programCacheFolder) {
    // init() makes GL calls, so the context has to be current before it runs.
    if (!context || !context->makeCurrent()) {
        if (error) *error = "the GL context cannot be made current";
        return nullptr;
    }
    std::unique_ptr<GlBackend> b(new GlBackend(std::move(context), linear));
    // On failure b is destroyed here, and with it the context it now owns.
    if (!b->init(error, programCacheFolder)) return nullptr;
    return b;
}

// Prepares what later calls take for granted. The program cache comes before the first program()
// call, which uses it, and the error shader must compile because program() falls back on it for
// broken shaders.
bool GlBackend::init(std::string* error, const std::string& programCacheFolder) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Compares the first 11 characters, the whole of "OpenGL ES 3", so any 3.x version passes.
    if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
        if (error) *error = std::string("OpenGL ES 3 is needed; the context offers ") + (version ? version : "nothing");
        return false;
    }
    programs_ = std::make_unique<ProgramCache>(programCacheFolder, ProgramCache::queryDriver());
    // Marked as not sRGB so that the renderer reads the stored numbers as they are, in linear
    // colour space too: grey stays near 0.5.
    auto solid = [](Colour c) {
        auto t = std::make_shared<Texture2D>(1, 1, false);
        t->setPixel(0, 0, c);
        t->setSrgb(false);
        return t;
    };
    white_ = solid({1, 1, 1, 1});
    black_ = solid({0, 0, 0, 1});
    grey_ = solid({0.5f, 0.5f, 0.5f, 1});
    // Stored as the bytes 128, 128, 255, which the usual v * 2 - 1 turns into about (0, 0, 1), a
    // normal that does not tilt the surface.
    normal_ = solid({0.5f, 0.5f, 1, 1});
    cubeGrey_ = std::make_shared<CubeMap>(1);
    for (int f = 0; f < 6; ++f) cubeGrey_->setFace(static_cast<CubeFace>(f), Image(1, 1, {0.5f, 0.5f, 0.5f, 1}));
    skyCube_ = MeshPrimitives::box({2, 2, 2});
    // Needs no folder, since only the error shader is taken from it. The shared pointer keeps that
    // shader alive after lib is gone.
    ShaderLibrary lib(nullptr);
    errorShader_ = lib.errorShader();
    // errorShader_ is already set, so program() recognises the error shader and returns null if it
    // fails, where another shader would fall back on it.
    GlProgram* p = program(*errorShader_);
    if (!p || !p->program) {
        if (error) *error = "the error shader does not compile on this GL";
        return false;
    }
    // Sampler objects for every wrap × filter × mip combination.
    glGenSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
    for (int wrap = 0; wrap < 3; ++wrap)
        for (int filter = 0; filter < 3; ++filter)
            for (int mips = 0; mips < 2; ++mips) {
                // sampler() must use the same index. Clamp (1) with Trilinear (2) and mips gives
                // (1 * 3 + 2) * 2 + 1 = 11; the combinations fill 0 to 17.
                const GLuint s = samplers_[static_cast<size_t>((wrap * 3 + filter) * 2 + mips)];
                // The numbers follow the order of WrapMode and, below, of FilterMode.
                const GLint w = wrap == 0 ? GL_REPEAT : wrap == 1 ? GL_CLAMP_TO_EDGE : GL_MIRRORED_REPEAT;
                GLint minF = GL_NEAREST, magF = GL_NEAREST;
                // A texture without mip levels is incomplete under a mipmap filter and would not
                // sample its pixels, hence a separate sampler for each case.
                if (filter == 0) minF = mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
                if (filter == 1) { magF = GL_LINEAR; minF = mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR; }
                if (filter == 2) { magF = GL_LINEAR; minF = mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR; }
                glSamplerParameteri(s, GL_TEXTURE_WRAP_S, w);
                glSamplerParameteri(s, GL_TEXTURE_WRAP_T, w);
                glSamplerParameteri(s, GL_TEXTURE_WRAP_R, w);
                glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minF);
                glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, magF);
            }
    invalidateState();
    return true;
}

GlBackend::~GlBackend() {
    // GL deletes act on the current context, so without it the GL names held here are left alone.
    if (context_ && context_->makeCurrent()) {
        glDeleteSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
        if (sceneColour_) glDeleteTextures(1, &sceneColour_);
        // The backend's own resources go while the context is still there.
        white_.reset();
        black_.reset();
        grey_.reset();
        normal_.reset();
        cubeGrey_.reset();
        skyCube_.reset();
        errorShader_.reset();
    }
    // This is the token handed to each GpuSlot with its resource, so it goes after the backend's
    // own resources have been dropped.
    alive_.reset();
}

// ---- 3. Uploads -----------------------------------------------------------------------------------

namespace {

// Makes a driver's log fit one log line: line breaks become spaces, trailing spaces go, and text
// beyond 400 characters is cut and marked with "...".
std::string oneLine(std::string log) {
    for (char& c : log)
        if (c == '\n' || c == '\r') c = ' ';
    while (!log.empty() && log.back() == ' ') log.pop_back();
    if (log.size() > 400) log = log.substr(0, 400) + "...";
    return log;
}

// Returns the compiled stage, or 0 with log set to the stage and the driver's message. The caller
// owns the stage and deletes it after linking.
GLuint compileStage(GLenum kind, const std::string& src, std::string& log) {
    GLuint s = glCreateShader(kind);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one character, so data() is a usable buffer even when the driver reports no
        // log. The length GL gives includes the closing zero, which c_str() below drops again.
        std::string l(static_cast<size_t>(std::max(len, 1)), '\0');
        glGetShaderInfoLog(s, len, nullptr, l.data());
        log = (kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + oneLine(l.c_str());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Compiles at once and leaves the program in the shader's slot, where the first draw finds it. A
// failure is logged here rather than in the middle of a frame.
void GlBackend::shaderMade(const Shader& shader) { program(shader); }

// May compile the shader to find out. For a broken shader the answer is that of the error shader,
// which draws in its place.
bool GlBackend::readsDepthTexture(const Shader& shader) {
    const GlProgram* p = program(shader);
    return p && p->readsDepth;
}

// Returns a linked program, or 0 with log holding the first failure. The fragment stage is not
// tried when the vertex stage fails, so its message cannot replace the first one.
unsigned GlBackend::compileProgram(const Shader& shader, std::string& log) {
    GLuint vs = compileStage(GL_VERTEX_SHADER, shader.vertexSource(), log);
    GLuint fs = vs ? compileStage(GL_FRAGMENT_SHADER, shader.fragmentSource(), log) : 0;
    GLuint prog = 0;
    if (vs && fs) {
        prog = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        // Attribute locations take effect at link time, so they are bound before it. The numbers
        // are those mesh() uses for its vertex layout, which lets one vertex array serve every
        // program.
        glBindAttribLocation(prog, 0, "a_position");
        glBindAttribLocation(prog, 1, "a_normal");
        glBindAttribLocation(prog, 2, "a_uv");
        glBindAttribLocation(prog, 3, "a_colour");
        // Also read at link time: it tells the driver that the binary will be asked for
        // afterwards.
        if (programs_->enabled()) glProgramParameteri(prog, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
        glLinkProgram(prog);
        GLint ok = 0;
        glGetProgramiv(prog, GL_LINK_STATUS, &ok);
        if (!ok) {
            GLint len = 0;
            glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
            std::string l(static_cast<size_t>(std::max(len, 1)), '\0');
            glGetProgramInfoLog(prog, len, nullptr, l.data());
            log = "link: " + oneLine(l.c_str());
            glDeleteProgram(prog);
            prog = 0;
        }
    }
    // A stage still attached to the program is only marked here, and goes when the program does.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    // Only a program that linked is stored, so a failed one cannot come back from the cache.
    if (prog) programs_->store(shader.vertexSource(), shader.fragmentSource(), prog);
    return prog;
}

// Finds or makes the program for a shader. The order is the shader's slot, the program cache, then
// compiling; failing that, the shader is marked broken and the error shader's program is returned
// from then on. The result is null only when the error shader itself is unusable. The slot owns
// the program, so callers must not delete it.
GlProgram* GlBackend::program(const Shader& shader) {
    // Comparing with errorShader_ stops the recursion when the error shader is the broken one.
    // errorShader_ may also still be null.
    if (shader.broken()) return errorShader_ && &shader != errorShader_.get() ? program(*errorShader_) : nullptr;
    if (auto* p = shader.gpu().get<GlProgram>(alive_)) return p;
    std::string log;
    GLuint prog = programs_->load(shader.vertexSource(), shader.fragmentSource());
    if (!prog) prog = compileProgram(shader, log);
    if (!prog) {
        logError("shader '" + shader.name() + "' does not compile (" + log + "); the error shader draws in its place");
        // Later calls leave at the top of the function, so the failure is neither compiled nor
        // logged again.
        shader.markBroken();
        return errorShader_ && &shader != errorShader_.get() ? program(*errorShader_) : nullptr;
    }

    auto gp = std::make_unique<GlProgram>();
    gp->program = prog;
    GLint count = 0;
    glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = 0;
    // glUniform1i below writes to the program in use, so this one must be current before its
    // samplers get their units.
    useProgram(prog);
    for (GLint i = 0; i < count; ++i) {
        char nameBuf[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof(nameBuf), &len, &size, &type, nameBuf);
        std::string name(nameBuf, static_cast<size_t>(len));
        const GLint loc = glGetUniformLocation(prog, name.c_str());
        if (loc < 0) continue;  // in a uniform block
        // GL reports an array as "eng_LightPosition[0]". Without the suffix the name matches the
        // table and the property names.
        if (name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0) name.resize(name.size() - 3);
        GlProgram::Uniform u;
        u.location = loc;
        u.type = type;
        u.size = size;
        if (name.rfind("eng_", 0) == 0) {
            for (int b = 0; b < static_cast<int>(Builtin::Count); ++b)
                if (name == kBuiltinNames[b]) {
                    u.source = Source::Builtin;
                    u.id = b;
                }
            // An unknown engine name is still looked up as an ordinary property, so a material or
            // global value of that name can supply it.
            if (u.id < 0) {
                logWarning("shader '" + shader.name() + "' declares unknown engine uniform '" + name + "'");
                u.source = Source::Property;
                u.id = PropertyName::id(name);
            }
        } else if (isSamplerType(type)) {
            u.source = Source::Sampler;
            u.id = PropertyName::id(name);
        } else if (name.size() > 3 && name.compare(name.size() - 3, 3, "_ST") == 0 && type == GL_FLOAT_VEC4) {
            // "_Main_ST" looks for the property "_Main" and takes its scale and offset; altId
            // keeps "_Main_ST" itself for draw() to try next.
            u.source = Source::TextureST;
            u.id = PropertyName::id(name.substr(0, name.size() - 3));
            u.altId = PropertyName::id(name);
        } else {
            u.source = Source::Property;
            u.id = PropertyName::id(name);
        }
        if (isSamplerType(type)) {
            // Units are handed out from 0 and stop below kUploadUnit, which uploadUnit() keeps for
            // itself. A sampler beyond that is left out of the list, so draw() does not bind it.
            if (nextUnit >= kUploadUnit) {
                logWarning("shader '" + shader.name() + "' uses more samplers than the renderer binds; '" + name + "' reads nothing");
                continue;
            }
            u.unit = nextUnit++;
            // The unit of a sampler does not change after this, so draw() has only to bind a
            // texture to it.
            glUniform1i(loc, u.unit);
        } else {
            u.floats = floatsOf(type);
            // Each uniform gets its own stretch of shadow, as long as all its elements: a vec4
            // array of 8 takes 32 floats.
            u.shadow = gp->shadow.size();
            gp->shadow.resize(gp->shadow.size() + static_cast<size_t>(u.floats * std::max(1, size)), 0.0f);
        }
        // pass() and readsDepthTexture() use these flags to tell whether a shader needs the depth
        // texture or a copy of the picture.
        if (u.source == Source::Builtin && u.id == static_cast<int>(Builtin::DepthTexture)) gp->readsDepth = true;
        if (u.source == Source::Builtin && u.id == static_cast<int>(Builtin::SceneColour)) gp->readsSceneColour = true;
        gp->uniforms.push_back(u);
    }
    // Sized after the loop because skipped uniforms are not in the list.
    gp->shadowValid.assign(gp->uniforms.size(), false);
    GlProgram* raw = gp.get();
    shader.gpu().set(alive_, std::move(gp));
    return raw;
}

// Brings the mesh's buffers up to date and returns them, or null when there is nothing to draw.
// The GL names are made once and refilled whenever the mesh's version changes. This may bind
// another vertex array, so draw() binds its own afterwards.
GlMesh* GlBackend::mesh(const Mesh& m) {
    GlMesh* gm = m.gpu().get<GlMesh>(alive_);
    if (gm && gm->version == m.version()) return gm->valid ? gm : nullptr;
    if (!gm) {
        auto fresh = std::make_unique<GlMesh>();
        gm = fresh.get();
        glGenVertexArrays(1, &gm->vao);
        glGenBuffers(1, &gm->vbo);
        glGenBuffers(1, &gm->ibo);
        m.gpu().set(alive_, std::move(fresh));
    }
    // Stored before the check, so a mesh that fails is not looked at again until it changes.
    gm->version = m.version();
    std::string why;
    // A mesh without indices is skipped too, and silently when valid() gave no reason.
    gm->valid = m.valid(&why) && !m.indices().empty();
    if (!gm->valid) {
        if (!why.empty()) logWarning("mesh '" + m.name + "' is not drawn: " + why);
        return nullptr;
    }
    // One interleaved vertex: 12 bytes of position, 12 of normal, 8 of uv and 4 of colour make 36.
    // The assert guards against padding, and the attribute pointers below take their stride and
    // offsets from this struct.
    struct Vertex {
        float p[3], n[3], uv[2];
        std::uint8_t c[4];
    };
    static_assert(sizeof(Vertex) == 36);
    const size_t n = m.vertexCount();
    std::vector<Vertex> verts(n);
    // Streams the mesh lacks are filled in, so shaders can read all four attributes: the normal
    // points up, the uv is 0 and the colour is white.
    const bool hasN = !m.normals().empty(), hasUv = !m.uvs().empty(), hasC = !m.colours().empty();
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (size_t i = 0; i < n; ++i) {
        Vertex& v = verts[i];
        const Vec3& p = m.positions()[i];
        const Vec3 nn = hasN ? m.normals()[i] : axis::up;
        const Vec2 uv = hasUv ? m.uvs()[i] : Vec2(0);
        const Colour c = hasC ? m.colours()[i] : Colour(1, 1, 1, 1);
        v = {{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {uv.x, uv.y}, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}};
    }
    // The vertex array records the index buffer and the attribute pointers set below. It must be
    // bound first, and draw() then needs only the vertex array.
    bindVertexArray(gm->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gm->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices().size() * sizeof(std::uint32_t)),
                 m.indices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, n)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, c)));
    gm->count = static_cast<GLsizei>(m.indices().size());
    return gm;
}

// Returns the GL name to bind for a texture and sets target to its binding point, uploading first
// when the content version has moved on. 0 means there is nothing to sample yet, and draw() then
// binds a default. Uploads go through uploadUnit(), so the textures already bound for the current
// draw stay in place.
unsigned GlBackend::textureName(const Texture& t, unsigned& target) {
    target = t.isCube() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    if (t.kind() == TextureKind::RenderTarget) {
        // Makes or remakes the target if needed; its colour attachment is the texture to sample.
        framebufferOf(static_cast<const RenderTarget*>(&t));
        auto* gt = t.gpu().get<GlTarget>(alive_);
        return gt ? gt->colour : 0;
    }
    GlTexture* gt = t.gpu().get<GlTexture>(alive_);
    if (t.kind() == TextureKind::Depth) return gt ? gt->name : 0;  // made with its render target
    if (gt && gt->content == t.contentVersion()) return gt->name;
    if (!gt) {
        auto fresh = std::make_unique<GlTexture>();
        gt = fresh.get();
        glGenTextures(1, &gt->name);
        t.gpu().set(alive_, std::move(fresh));
    }
    // Recorded even if there turn out to be no pixels to send, so the upload is not tried again
    // before the next change.
    gt->content = t.contentVersion();
    // With sRGB storage the GPU turns samples into linear values. Without linear colour space the
    // bytes are used as they are.
    const bool srgb = linear_ && t.srgb();
    const GLint internal = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    uploadUnit(target, gt->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.kind() == TextureKind::Texture2D) {
        // The texture arrives const, yet uploaded() below may free its CPU copy.
        auto& t2 = const_cast<Texture2D&>(static_cast<const Texture2D&>(t));
        // When the CPU copy is gone, the storage GL already has stays as it is.
        if (!t2.pixels().empty()) {
            // A new size or format needs new storage; otherwise the pixels replace the old ones.
            if (gt->width != t.width() || gt->height != t.height() || gt->srgb != srgb)
                glTexImage2D(GL_TEXTURE_2D, 0, internal, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t2.pixels().data());
            else
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE, t2.pixels().data());
            gt->width = t.width();
            gt->height = t.height();
            gt->srgb = srgb;
            gt->mips = t2.mipmaps();
            // The upload replaces level 0 alone, so the smaller levels have to be made again each
            // time.
            if (gt->mips) glGenerateMipmap(GL_TEXTURE_2D);
            // Comes last because it may free the pixels the calls above read.
            t2.uploaded();
        }
    } else if (t.kind() == TextureKind::CubeMap) {
        const auto& cube = static_cast<const CubeMap&>(t);
        // GL numbers the six faces in a row from POSITIVE_X, so the value of CubeFace is added to
        // it directly.
        for (int f = 0; f < 6; ++f) {
            // GL reads cube faces top row first.
            const auto rows = cube.face(static_cast<CubeFace>(f)).flippedRows();
            glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), 0, internal, cube.size(), cube.size(), 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        }
        glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
        gt->mips = true;
        gt->width = gt->height = cube.size();
    }
    return gt->name;
}

// Returns the framebuffer to draw into: the screen for null, otherwise the target's own, made on
// first use and again when its content version changes. 0 for a non-null target means it cannot be
// drawn into. When it makes one, that framebuffer is left bound.
unsigned GlBackend::framebufferOf(const RenderTarget* target) {
    if (!target) return context_->screenFramebuffer();
    GlTarget* gt = target->gpu().get<GlTarget>(alive_);
    // The outcome is remembered as well, so an incomplete target is not rebuilt and logged each
    // time.
    if (gt && gt->content == target->contentVersion()) return gt->complete ? gt->fbo : 0;
    // glTexStorage2D gives storage that cannot be resized, so a changed target is dropped and
    // built from nothing.
    if (gt) target->gpu().reset();
    auto fresh = std::make_unique<GlTarget>();
    gt = fresh.get();
    // The slot owns the new object from here; gt remains a plain pointer to it.
    target->gpu().set(alive_, std::move(fresh));
    gt->content = target->contentVersion();
    const int w = target->width(), h = target->height();
    glGenTextures(1, &gt->colour);
    uploadUnit(GL_TEXTURE_2D, gt->colour);
    glTexStorage2D(GL_TEXTURE_2D, 1, linear_ ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h);
    glGenFramebuffers(1, &gt->fbo);
    bindFramebuffer(gt->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gt->colour, 0);
    // A depth texture can be sampled by later passes, a renderbuffer cannot. The texture's name
    // goes into its own slot, where textureName() finds it.
    if (const auto& dt = target->depthTexture()) {
        auto tex = std::make_unique<GlTexture>();
        glGenTextures(1, &tex->name);
        uploadUnit(GL_TEXTURE_2D, tex->name);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex->name, 0);
        tex->width = w;
        tex->height = h;
        dt->gpu().set(alive_, std::move(tex));
    } else if (target->depthBits() > 0) {
        glGenRenderbuffers(1, &gt->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, gt->depth);
        // 16 bits are used when asked for; any other positive number gets 24. With 0 the target
        // has no depth buffer.
        glRenderbufferStorage(GL_RENDERBUFFER, target->depthBits() == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gt->depth);
    }
    // Asks about the framebuffer bound above, after the last attachment is in place.
    gt->complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!gt->complete) logError("render target '" + target->name + "' cannot be drawn into on this GL");
    return gt->complete ? gt->fbo : 0;
}

// ---- 4. State cache -------------------------------------------------------------------------------

void GlBackend::uploadUnit(unsigned target, unsigned name) {
    // Uploads happen while a draw binds its samplers; a unit no sampler uses keeps them apart.
    constexpr int unit = kUploadUnit;
    if (cache_.activeUnit != unit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        cache_.activeUnit = unit;
    }
    // Bound without comparing against the cache, then recorded there so that the cache still tells
    // the truth about this unit.
    glBindTexture(target, name);
    cache_.textures[unit] = name;
    cache_.targets[unit] = target;
}

// Forgets what is bound, for use after other code may have changed GL state. Texture and sampler
// entries become ~0u and not 0, because 0 means "nothing bound", a real state that a later
// comparison could match by mistake.
void GlBackend::invalidateState() {
    cache_ = Cache{};
    for (auto& t : cache_.textures) t = ~0u;
    for (auto& s : cache_.samplers) s = ~0u;
}

// This and the setters below skip a GL call when the cache says it is already done. That holds
// only while state changes go through them; code that calls GL directly must correct the cache
// afterwards, as showOnScreen() does.
void GlBackend::bindFramebuffer(unsigned fbo) {
    if (cache_.fbo == fbo) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    cache_.fbo = fbo;
}

void GlBackend::useProgram(unsigned p) {
    if (cache_.program == p) return;
    glUseProgram(p);
    cache_.program = p;
}

void GlBackend::bindVertexArray(unsigned vao) {
    if (cache_.vao == vao) return;
    glBindVertexArray(vao);
    cache_.vao = vao;
}

// Uses the index init() filled the table with: Mirror (2) with Point (0) and no mips gives (2 * 3
// + 0) * 2 = 12.
unsigned GlBackend::sampler(const Texture& t, bool hasMips) {
    const int wrap = static_cast<int>(t.wrapMode()), filter = static_cast<int>(t.filterMode());
    return samplers_[static_cast<size_t>((wrap * 3 + filter) * 2 + (hasMips ? 1 : 0))];
}

// Binds a texture and its sampler object to a unit, touching GL only for what differs. With t null
// the sampler is 0, so the filtering and wrapping stored in the texture itself apply.
void GlBackend::bindTexture(int unit, unsigned target, unsigned name, const Texture* t) {
    // Turns away -1 as well, the value of a uniform that got no unit.
    if (unit < 0 || unit >= 32) return;
    const size_t u = static_cast<size_t>(unit);
    bool mips = false;
    // A render target's slot holds a GlTarget, not a GlTexture, and its colour storage has a
    // single level, so it counts as having no mips.
    if (t && t->kind() != TextureKind::RenderTarget)
        if (auto* gt = t->gpu().get<GlTexture>(alive_)) mips = gt->mips;
    const unsigned s = t ? sampler(*t, mips) : 0;
    if (cache_.textures[u] == name && cache_.targets[u] == target && cache_.samplers[u] == s) return;
    if (cache_.activeUnit != unit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        cache_.activeUnit = unit;
    }
    if (cache_.textures[u] != name || cache_.targets[u] != target) {
        glBindTexture(target, name);
        cache_.textures[u] = name;
        cache_.targets[u] = target;
    }
    // glBindSampler takes the unit's number directly and does not depend on the active unit.
    if (cache_.samplers[u] != s) {
        glBindSampler(static_cast<GLuint>(unit), s);
        cache_.samplers[u] = s;
    }
}

void GlBackend::setColourMask(bool on) {
    if (cache_.colourMask == static_cast<int>(on)) return;
    glColorMask(on, on, on, on);
    cache_.colourMask = on;
}

void GlBackend::setDepthWrite(bool on) {
    if (cache_.depthWrite == static_cast<int>(on)) return;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    cache_.depthWrite = on;
}

// Sets blending, culling, depth and colour writes for one draw. A depth-only pass turns off
// blending and colour writes but keeps the shader's culling, depth test and depth write.
void GlBackend::applyState(const ShaderState& s, bool invertCulling, bool depthOnly) {
    // 0 is BlendMode::Off. The value in effect is what gets cached, so a normal draw after a
    // depth-only one turns its blending on again.
    const int blend = depthOnly ? 0 : static_cast<int>(s.blend);
    if (cache_.blend != blend) {
        if (blend == 0) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            switch (s.blend) {
                // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0 leaves 0.5,
                // where the colour factors would leave 0.5 * 0.5 = 0.25.
                case BlendMode::Alpha: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
                case BlendMode::Additive: glBlendFunc(GL_ONE, GL_ONE); break;
                case BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
                // The result is source times destination, so white leaves the picture unchanged
                // and black darkens it fully.
                case BlendMode::Multiply: glBlendFunc(GL_DST_COLOR, GL_ZERO); break;
                case BlendMode::Off: break;
            }
        }
        cache_.blend = blend;
    }
    const int cull = static_cast<int>(s.cull);
    if (cache_.cull != cull) {
        if (s.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        cache_.cull = cull;
    }
    // Front faces wind clockwise on screen (ClipSpace.h); a mirrored view turns them round.
    const int cw = invertCulling ? 0 : 1;
    if (cache_.frontCw != cw) {
        glFrontFace(cw ? GL_CW : GL_CCW);
        cache_.frontCw = cw;
    }
    setDepthWrite(s.depthWrite);
    setColourMask(!depthOnly);
    const int test = static_cast<int>(s.depthTest);
    if (cache_.depthTest != test) {
        if (s.depthTest == DepthTest::Always) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            // Indexed by the value of DepthTest, so the table has to follow the order of that
            // enum.
            static const GLenum funcs[] = {GL_LEQUAL, GL_LESS, GL_EQUAL, GL_GEQUAL, GL_GREATER, GL_NOTEQUAL, GL_ALWAYS};
            glDepthFunc(funcs[test]);
        }
        cache_.depthTest = test;
    }
}

// ---- 5. Passes and draws --------------------------------------------------------------------------

namespace {
float toLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
}  // namespace

// Converts colours for linear colour space and passes them through otherwise. Alpha is a coverage,
// not a colour, and stays as it is.
Vec4 GlBackend::colourValue(const Vec4& c) const {
    if (!linear_) return c;
    return {toLinear(c.x), toLinear(c.y), toLinear(c.z), c.w};
}

// Comes before the frame's passes, which trust the state cache that is emptied here.
void GlBackend::beginFrame() {
    context_->makeCurrent();
    // Other GL code (the GUI pass) ran since the last frame.
    invalidateState();
}

void GlBackend::bindScreen(bool clear) {
    bindFramebuffer(context_->screenFramebuffer());
    glViewport(0, 0, context_->drawableWidth(), context_->drawableHeight());
    // A scissor rectangle left on by other code would limit both the clear and the drawing.
    glDisable(GL_SCISSOR_TEST);
    if (clear) {
        // glClear obeys the write masks, and a depth-only pass leaves colour writes off.
        setColourMask(true);
        setDepthWrite(true);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

void GlBackend::showOnScreen(const RenderTarget& target) {
    const unsigned fbo = framebufferOf(&target);
    // A target that cannot be drawn into leaves the screen as it was.
    if (fbo == 0) return;
    // A blit reads and draws through two separate bindings, which the cache's single fbo entry
    // cannot express, so these calls go round it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, context_->screenFramebuffer());
    // The scissor test clips blits as well.
    glDisable(GL_SCISSOR_TEST);
    setColourMask(true);
    glBlitFramebuffer(0, 0, target.width(), target.height(), 0, 0, context_->drawableWidth(), context_->drawableHeight(),
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Both bindings point elsewhere now: the next bind must not be skipped as already done.
    glBindFramebuffer(GL_FRAMEBUFFER, context_->screenFramebuffer());
    cache_.fbo = context_->screenFramebuffer();
    checkErrors("stretching the 3D view over the screen");
}

const Texture* GlBackend::defaultTexture(unsigned samplerType, const ShaderDefault* d) const {
    // A cube sampler cannot read a 2D texture, so it gets the grey cube whatever default the
    // shader names.
    if (samplerType == GL_SAMPLER_CUBE) return cubeGrey_.get();
    if (!d || !d->isTexture) return white_.get();
    switch (d->texture) {
        case DefaultTexture::Black: return black_.get();
        case DefaultTexture::Grey: return grey_.get();
        case DefaultTexture::Normal: return normal_.get();
        case DefaultTexture::White: break;
    }
    return white_.get();
}

// Draws one camera or depth pass: bind and clear the target, then go through the items in the
// order given, slipping in the sky and the copy of the picture where they are due. Nothing is
// sorted here, so the caller's order is the drawing order.
void GlBackend::pass(const PassInfo& pass, std::span<const DrawItem> items) {
    const unsigned fbo = framebufferOf(pass.target);
    // 0 is an error only for a render target; for the screen it can be the window's own
    // framebuffer.
    if (pass.target && fbo == 0) return;
    bindFramebuffer(fbo);
    glViewport(pass.viewportX, pass.viewportY, pass.viewportW, pass.viewportH);
    GLbitfield clearBits = 0;
    // A depth-only pass clears depth whatever its clear flags say.
    if (pass.depthOnly || pass.clear == ClearFlags::DepthOnly) clearBits = GL_DEPTH_BUFFER_BIT;
    else if (pass.clear != ClearFlags::Nothing) clearBits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    if (clearBits) {
        // A camera with a partial rect clears only its own rectangle.
        glEnable(GL_SCISSOR_TEST);
        glScissor(pass.viewportX, pass.viewportY, pass.viewportW, pass.viewportH);
        // The last draw may have left either mask off, and glClear would then skip that buffer.
        setColourMask(true);
        setDepthWrite(true);
        // Brought into linear space like the other colours, so the background matches a material
        // of the same colour.
        const Vec4 bg = colourValue(pass.background.vec());
        glClearColor(bg.x, bg.y, bg.z, bg.w);
        glClear(clearBits);
        glDisable(GL_SCISSOR_TEST);
    }
    // The sky goes in after the opaque objects that write depth (its shader pins it to the far
    // plane): drawn first, every pixel of it under an opaque object was shaded for nothing. It
    // still goes before the first draw that writes no depth (a haze meant to lie over it) and
    // before queue kQueueSky.
    const bool drawSky = !pass.depthOnly && pass.clear == ClearFlags::Skybox && pass.skybox && pass.skybox->shader();
    const auto drawSkyNow = [&] {
        DrawItem sky;
        sky.mesh = skyCube_.get();
        sky.material = pass.skybox;
        sky.shader = pass.skybox->shader().get();
        // Centred on the camera, so moving the camera does not shift the sky.
        sky.objectToWorld = glm::translate(Mat4(1.0f), pass.cameraPosition);
        draw(pass, sky, *sky.shader);
    };
    // Starts as true when the pass has no sky, which turns off both places that would draw it.
    bool skyDrawn = !drawSky;
    // The first draw that reads the picture so far gets a copy of it, taken just before it.
    sceneColourReady_ = false;
    for (const DrawItem& item : items) {
        const Shader& shader = item.shader ? *item.shader : *errorShader_;
        // Tested before the copy below, so a sky due ahead of this item is already in the copied
        // picture.
        if (!skyDrawn && (item.queue >= kQueueSky || !shader.state().depthWrite)) {
            drawSkyNow();
            skyDrawn = true;
        }
        // One copy serves the whole pass. Later items that read it see the picture as it was
        // before the first reader, without what was drawn since.
        if (!pass.depthOnly && !sceneColourReady_) {
            const GlProgram* p = program(shader);
            if (p && p->readsSceneColour) copySceneColour(pass);
        }
        draw(pass, item, shader);
    }
    // Reached when no item called for the sky earlier, for example with opaque objects alone or an
    // empty list.
    if (!skyDrawn) drawSkyNow();
    checkErrors(pass.depthOnly ? "depth pass" : "camera pass");
}

// Copies the viewport of the framebuffer bound at the moment into a texture for eng_SceneColour.
// pass() must have bound its target first.
void GlBackend::copySceneColour(const PassInfo& pass) {
    sceneColourReady_ = true;
    const int w = std::max(pass.viewportW, 1), h = std::max(pass.viewportH, 1);
    // The copy keeps the target's colour encoding: an sRGB target copies only into sRGB.
    GLint encoding = GL_LINEAR;
    // The window's framebuffer names its colour buffer GL_BACK, others use an attachment point;
    // asking with the wrong one is a GL error.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, cache_.fbo == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
    const GLenum format = encoding == GL_SRGB ? GL_SRGB8 : GL_RGB8;
    if (!sceneColour_) glGenTextures(1, &sceneColour_);
    uploadUnit(GL_TEXTURE_2D, sceneColour_);
    // The storage is kept between passes and made again only when the size or format differs.
    if (sceneColourW_ != w || sceneColourH_ != h || sceneColourFormat_ != format) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        // Set on the texture because draw() binds it without a sampler object. The default filter
        // expects mip levels, which this texture does not have.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        sceneColourW_ = w;
        sceneColourH_ = h;
        sceneColourFormat_ = format;
    }
    // Reads from the viewport's corner but writes at (0, 0), so the texture covers exactly the
    // viewport, even for a camera that fills part of the target.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pass.viewportX, pass.viewportY, w, h);
}

// Draws one item: get the program and mesh, set the state, then walk the program's uniforms.
// Samplers bind a texture; other uniforms point data at their value, which is sent only if it
// differs from the last one sent. An item without a usable program or mesh is skipped.
void GlBackend::draw(const PassInfo& pass, const DrawItem& item, const Shader& shader) {
    GlProgram* prog = program(shader);
    if (!prog || !prog->program || !item.mesh) return;
    GlMesh* gm = mesh(*item.mesh);
    if (!gm) return;
    // program() above may just have marked the shader broken. The error program then needs the
    // error shader's own blend and depth state.
    const Shader& state = shader.broken() ? *errorShader_ : shader;
    useProgram(prog->program);
    applyState(state.state(), pass.invertCulling, pass.depthOnly);
    bindVertexArray(gm->vao);

    const Material* mat = item.material;
    bool lightsBuilt = false;
    std::array<const Texture*, kCookieSlots> cookies{};
    // Fills the light arrays and the cookie slots on first demand, so a shader without lights pays
    // nothing. Light and cookie uniforms both call it, in whichever order they come, because the
    // slot numbers in the directions must agree with the textures bound.
    auto buildLights = [&] {
        if (lightsBuilt) return;
        lightsBuilt = true;
        // Entries past the item's last light are zero and do not carry over a light from the
        // previous draw.
        for (auto& arr : lightData_) arr.fill(Vec4(0));
        int slots = 0;
        for (int i = 0; i < item.lightCount; ++i) {
            const PassLight& l = pass.lights[item.lights[static_cast<size_t>(i)]];
            Vec4 dir = l.direction;
            // w carries the cookie slot to the shader; -1 means no slot.
            dir.w = -1;
            if (l.cookie) {
                int slot = -1;
                // Lights with the same cookie share a slot: cookies A, B, A give slots 0, 1, 0 and
                // use two of the four.
                for (int s = 0; s < slots; ++s)
                    if (cookies[static_cast<size_t>(s)] == l.cookie) slot = s;
                if (slot < 0 && slots < kCookieSlots) {
                    slot = slots++;
                    cookies[static_cast<size_t>(slot)] = l.cookie;
                }
                dir.w = static_cast<float>(slot);
            }
            const size_t k = static_cast<size_t>(i);
            // The rows follow the Builtin order from LightPosition to LightRight, which is how the
            // uniform loop below finds them.
            lightData_[0][k] = l.position;
            lightData_[1][k] = dir;
            // A cookie that found no slot would leave its light uncut, a full cone: it stays out of
            // this draw instead.
            lightData_[2][k] = l.cookie && dir.w < 0 ? Vec4(0, 0, 0, l.colour.w) : l.colour;
            lightData_[3][k] = l.spot;
            lightData_[4][k] = l.right;
        }
    };
    Mat4 worldToObject{1.0f};
    bool haveInverse = false;
    // Inverts the object's matrix at most once per draw, and only if eng_WorldToObject or
    // eng_NormalMatrix is in use.
    auto inverseModel = [&]() -> const Mat4& {
        if (!haveInverse) {
            worldToObject = glm::inverse(item.objectToWorld);
            haveInverse = true;
        }
        return worldToObject;
    };

    // Room for the largest type, a 4 x 4 matrix. Values that already lie in memory in the right
    // form are pointed at instead of copied here.
    float buf[16];
    for (size_t ui = 0; ui < prog->uniforms.size(); ++ui) {
        const GlProgram::Uniform& u = prog->uniforms[ui];
        const float* data = buf;
        int elements = 1;
        if (u.source == Source::Sampler || (u.source == Source::Builtin && u.id >= static_cast<int>(Builtin::DepthTexture))) {
            const Texture* tex = nullptr;
            if (u.source == Source::Sampler) {
                // The material comes first, then the globals, then the shader's default. A value
                // without a texture counts as unset, so the next source is asked.
                const ShaderValue* v = mat ? mat->find(u.id) : nullptr;
                if (v && v->texture) tex = v->texture.get();
                else if (const ShaderValue* g = pass.globals ? pass.globals->find(u.id) : nullptr; g && g->texture) tex = g->texture.get();
            } else if (u.id == static_cast<int>(Builtin::DepthTexture)) {
                tex = pass.depthTexture;
            } else if (u.id == static_cast<int>(Builtin::SceneColour)) {
                // In a depth-only pass no copy is made, so tex stays null and the default texture
                // is bound.
                if (sceneColourReady_ && sceneColour_) {
                    // Its own filtering and clamping, set when it was made.
                    bindTexture(u.unit, GL_TEXTURE_2D, sceneColour_, nullptr);
                    continue;
                }
            } else {
                buildLights();
                // A slot no light uses is null and falls through to the default texture.
                tex = cookies[static_cast<size_t>(u.id - static_cast<int>(Builtin::LightCookie0))];
            }
            const bool wantCube = u.type == GL_SAMPLER_CUBE;
            // A cube sampler needs a cube map and a 2D sampler must not get one; a mismatch is
            // treated as unset.
            if (tex && tex->isCube() != wantCube) tex = nullptr;
            if (!tex) tex = defaultTexture(u.type, u.source == Source::Sampler ? shader.defaultFor(u.id) : nullptr);
            unsigned target = 0;
            unsigned name = textureName(*tex, target);
            // Happens when a render target is incomplete or a depth texture's target has not been
            // made yet.
            if (!name) {
                tex = defaultTexture(u.type, nullptr);
                name = textureName(*tex, target);
            }
            bindTexture(u.unit, target, name, tex);
            continue;
        }
        if (u.floats == 0) continue;
        if (u.source == Source::Builtin) {
            switch (static_cast<Builtin>(u.id)) {
                case Builtin::ObjectToWorld: data = &item.objectToWorld[0][0]; break;
                case Builtin::WorldToObject: data = &inverseModel()[0][0]; break;
                case Builtin::NormalMatrix: {
                    // The inverse transpose keeps normals at right angles to a surface under
                    // uneven scale: scaling x by 2 scales the normal's x by 0.5. Shaders still
                    // have to normalise the result.
                    const glm::mat3 nm = glm::transpose(glm::mat3(inverseModel()));
                    std::memcpy(buf, &nm[0][0], sizeof(float) * 9);
                    break;
                }
                case Builtin::View: data = &pass.view[0][0]; break;
                case Builtin::Projection: data = &pass.projection[0][0]; break;
                case Builtin::ViewProjection: data = &pass.viewProjection[0][0]; break;
                case Builtin::MVP: {
                    const Mat4 mvp = pass.viewProjection * item.objectToWorld;
                    std::memcpy(buf, &mvp[0][0], sizeof(float) * 16);
                    break;
                }
                case Builtin::CameraPosition: buf[0] = pass.cameraPosition.x; buf[1] = pass.cameraPosition.y; buf[2] = pass.cameraPosition.z; buf[3] = 1; break;
                case Builtin::Time: buf[0] = pass.time; buf[1] = std::sin(pass.time); buf[2] = std::cos(pass.time); buf[3] = pass.deltaTime; break;
                case Builtin::ScreenSize:
                    buf[0] = static_cast<float>(pass.viewportW);
                    buf[1] = static_cast<float>(pass.viewportH);
                    buf[2] = 1.0f / static_cast<float>(pass.viewportW);
                    buf[3] = 1.0f / static_cast<float>(pass.viewportH);
                    break;
                case Builtin::ClipPlanes: std::memcpy(buf, &pass.clipPlanes[0], sizeof(float) * 4); break;
                case Builtin::Ambient: {
                    const Vec4 a = colourValue(pass.settings ? pass.settings->ambient.vec() : Vec4(0));
                    std::memcpy(buf, &a[0], sizeof(float) * 4);
                    break;
                }
                case Builtin::FogColour: {
                    const Vec4 f = colourValue(pass.settings ? pass.settings->fogColour.vec() : Vec4(0));
                    std::memcpy(buf, &f[0], sizeof(float) * 4);
                    break;
                }
                case Builtin::FogParams: {
                    // Without settings the fog mode is 0, off.
                    const RenderSettings* s = pass.settings;
                    // x: mode (0 off, 1 linear, 2 exponential, 3 exponential squared).
                    buf[0] = s && s->fog ? static_cast<float>(static_cast<int>(s->fogMode) + 1) : 0.0f;
                    buf[1] = s ? s->fogDensity : 0.0f;
                    buf[2] = s ? s->fogStart : 0.0f;
                    buf[3] = s ? s->fogEnd : 1.0f;
                    break;
                }
                case Builtin::LightCount: buf[0] = static_cast<float>(item.lightCount); break;
                case Builtin::LightPosition: case Builtin::LightDirection: case Builtin::LightColour:
                case Builtin::LightSpot: case Builtin::LightRight:
                    buildLights();
                    // The distance from LightPosition is the row: LightColour is two further on,
                    // so it reads lightData_[2].
                    data = &lightData_[static_cast<size_t>(u.id - static_cast<int>(Builtin::LightPosition))][0][0];
                    // Bounded on both sides, by the array the shader declares and by the lights
                    // held here, so neither is overrun.
                    elements = std::min<int>(u.size, kMaxObjectLights);
                    break;
                default: continue;
            }
        } else if (u.source == Source::TextureST) {
            // The texture property's scale and offset; failing that, a vector property that carries
            // the whole "<name>_ST" value.
            const ShaderValue* v = mat ? mat->find(u.id) : nullptr;
            // The id names the texture property itself. If the material has it as a texture, its
            // st is used even when no texture is set there.
            if (!v || v->type != PropertyType::Texture) {
                v = mat ? mat->find(u.altId) : nullptr;
                if (!v && pass.globals) v = pass.globals->find(u.altId);
                // With nothing set, scale 1 and offset 0 leave the uv unchanged.
                const Vec4 val = v ? v->value : Vec4(1, 1, 0, 0);
                std::memcpy(buf, &val[0], sizeof(float) * 4);
            } else {
                std::memcpy(buf, &v->st[0], sizeof(float) * 4);
            }
        } else {
            const ShaderValue* v = mat ? mat->find(u.id) : nullptr;
            if (!v && pass.globals) v = pass.globals->find(u.id);
            // A property holds four floats, too few to fill a matrix.
            if (v && u.floats > 4) continue;  // no matrix properties
            if (v) {
                // Only values typed as colours are converted; a vector holds plain numbers and
                // goes through unchanged.
                const Vec4 val = v->type == PropertyType::Colour ? colourValue(v->value) : v->value;
                std::memcpy(buf, &val[0], sizeof(float) * 4);
            } else if (const ShaderDefault* d = shader.defaultFor(u.id); d && !d->isTexture) {
                std::memcpy(buf, &d->value[0], sizeof(float) * 4);
            } else {
                // Clears the whole buffer, because a matrix uniform that nothing sets reads more
                // than four floats of it.
                std::memset(buf, 0, sizeof(buf));
            }
        }
        const size_t n = static_cast<size_t>(u.floats * elements);
        float* shadow = prog->shadow.data() + u.shadow;
        // A program keeps its uniform values while others are in use, so an equal value need not
        // be sent again. That holds because this loop is the only sender of these uniforms; a send
        // elsewhere would have to update shadow too.
        if (prog->shadowValid[ui] && std::memcmp(shadow, data, n * sizeof(float)) == 0) continue;
        std::memcpy(shadow, data, n * sizeof(float));
        prog->shadowValid[ui] = true;
        switch (u.type) {
            case GL_FLOAT: glUniform1fv(u.location, elements, data); break;
            case GL_FLOAT_VEC2: glUniform2fv(u.location, elements, data); break;
            case GL_FLOAT_VEC3:
                if (elements == 1) glUniform3fv(u.location, 1, data);
                else {
                    // Arrays of vec3 are packed; the light arrays are vec4 so this stays rare.
                    std::vector<float> packed(static_cast<size_t>(elements) * 3);
                    for (int e = 0; e < elements; ++e) std::memcpy(&packed[static_cast<size_t>(e) * 3], data + e * 4, sizeof(float) * 3);
                    glUniform3fv(u.location, elements, packed.data());
                }
                break;
            case GL_FLOAT_VEC4: glUniform4fv(u.location, elements, data); break;
            // glm stores matrices by column, as GL expects, so nothing is transposed.
            case GL_FLOAT_MAT3: glUniformMatrix3fv(u.location, 1, GL_FALSE, data); break;
            case GL_FLOAT_MAT4: glUniformMatrix4fv(u.location, 1, GL_FALSE, data); break;
            // Integer and boolean uniforms come from float properties, and the cast drops the
            // fraction: 2.9 is sent as 2.
            case GL_INT: case GL_BOOL: glUniform1i(u.location, static_cast<GLint>(data[0])); break;
            case GL_INT_VEC2: case GL_BOOL_VEC2: glUniform2i(u.location, static_cast<GLint>(data[0]), static_cast<GLint>(data[1])); break;
            case GL_INT_VEC3: case GL_BOOL_VEC3: glUniform3i(u.location, static_cast<GLint>(data[0]), static_cast<GLint>(data[1]), static_cast<GLint>(data[2])); break;
            case GL_INT_VEC4: case GL_BOOL_VEC4: glUniform4i(u.location, static_cast<GLint>(data[0]), static_cast<GLint>(data[1]), static_cast<GLint>(data[2]), static_cast<GLint>(data[3])); break;
            // Negative values become 0 first, since casting a negative float to an unsigned type
            // is undefined.
            case GL_UNSIGNED_INT: glUniform1ui(u.location, static_cast<GLuint>(std::max(0.0f, data[0]))); break;
            default: break;
        }
    }
    // The null pointer is an offset of 0 into the index buffer that the vertex array remembers.
    glDrawElements(GL_TRIANGLES, gm->count, GL_UNSIGNED_INT, nullptr);
}

// Checks in debug builds alone, since asking GL for errors can make the driver wait. where
// completes the log line.
void GlBackend::checkErrors(const char* where) {
#ifndef NDEBUG
    const GLenum e = glGetError();
    // Logs the first error and then stays quiet, so a fault that repeats each frame does not flood
    // the log.
    if (e != GL_NO_ERROR && !warnedErrors_) {
        logWarning(std::string("GL error ") + std::to_string(e) + " after the " + where);
        warnedErrors_ = true;
    }
#else
    (void)where;
#endif
}

// ---- 6. Read-back ---------------------------------------------------------------------------------

Image GlBackend::readPixels(const RenderTarget* target) {
    // A target that has not been used on the GPU has no picture, so the result is an empty image;
    // going on would build a blank target just to read it.
    if (target && !target->gpu().get<GlTarget>(alive_)) return {};
    const unsigned fbo = framebufferOf(target);
    if (target && fbo == 0) return {};
    const int w = target ? target->width() : context_->drawableWidth();
    const int h = target ? target->height() : context_->drawableHeight();
    Image img(w, h);
    bindFramebuffer(fbo);
    // Rows are written without padding, the layout the image's byte array has.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL delivers the bottom row first, the same order in which Texture2D takes its pixels.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.bytes().data());
    checkErrors("read-back");
    return img;
}

}  // namespace eng
