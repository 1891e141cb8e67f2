#pragma once
// Shaders found by name, loaded from the shaders folder of the data folder. A name may contain
// '/', which maps to sub-folders: "Unlit/Colour" is shaders/Unlit/Colour.glsl, or the pair
// shaders/Unlit/Colour.vert and shaders/Unlit/Colour.frag.
//
// A .glsl file holds both stages: lines before the first "#pragma stage vertex" or
// "#pragma stage fragment" are shared by both. The library puts "#version 300 es", default
// precisions and SEA_VERTEX or SEA_FRAGMENT in front. Other directives:
//
//   #include "engine/Lighting.glsl"   relative to the including file, then to the shaders folder
//   #pragma queue 3000                draw order (or background, opaque, transparent, overlay)
//   #pragma blend alpha               off, alpha, add, premultiplied, multiply
//   #pragma cull back                 back, front, off
//   #pragma zwrite off                on, off
//   #pragma ztest lequal              lequal, less, equal, gequal, greater, notequal, always
//   #pragma default _Color 1 1 1 1    a property's value while nothing sets it (1 to 4 numbers,
//                                     or white, black, grey, normal for a texture)
//
// Vertex inputs are a_position (vec3), a_normal (vec3), a_uv (vec2) and a_colour (vec4). The
// engine's own uniforms start with "eng_" (see engine/Common.glsl); every other uniform is a
// material property, or a global value when the material does not set it.
//
// A missing shader logs one line and the magenta error shader stands in for it.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/render/Shader.h"

namespace eng {

class ShaderLibrary {
public:
    // Turns a path relative to the data folder ("shaders/Standard.glsl") into a file on disk; a
    // library without one has no folder and knows only what add() and fromSource() give it.
    using Resolver = std::function<std::string(const std::string& relative)>;
    explicit ShaderLibrary(Resolver resolve);

    std::shared_ptr<Shader> find(std::string_view name);
    const std::shared_ptr<Shader>& errorShader() const { return error_; }
    // Makes a shader from the text of a .glsl file (tests, tools); includes resolve from the
    // shaders folder. Null with error set when the text is malformed.
    std::shared_ptr<Shader> fromSource(const std::string& name, const std::string& text, std::string* error = nullptr);
    // Makes it known under its name, replacing any earlier one.
    void add(std::shared_ptr<Shader> shader);
    // Loads the shader whose file this is (.glsl, .vert or .frag); the asset loader's way in.
    std::shared_ptr<Shader> loadFile(const std::string& fullPath, std::string& error);

    // Called for every shader made, so a GPU backend can compile at once and log errors early.
    std::function<void(const Shader&)> onMade;

private:
    struct Parsed;
    std::shared_ptr<Shader> make(const std::string& name, const std::string& vertexText, const std::string& fragmentText,
                                 bool singleFile, const std::string& fileDir, std::string& error);
    bool expand(const std::string& text, const std::string& dir, std::string& out, std::set<std::string>& seen,
                int depth, std::string& error);
    std::string readRelative(const std::string& relative, std::string& fullPath) const;

    Resolver resolve_;
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> byName_;
    std::shared_ptr<Shader> error_;
};

}  // namespace eng
