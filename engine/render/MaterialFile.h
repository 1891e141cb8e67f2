#pragma once
// Material files (".mat"): JSON naming a shader and the property values.
//
//   {
//     "shader": "Standard",
//     "queue": 2000,                                    optional; else the shader's
//     "floats":   { "_Glossiness": 0.6 },
//     "colours":  { "_Color": [1, 0.5, 0.2, 1] },       3 or 4 numbers
//     "vectors":  { "_Wind": [1, 0, 0, 0] },            1 to 4 numbers
//     "textures": { "_MainTex": "textures/sand.png",
//                   "_DetailTex": { "path": "textures/ripples.png", "scale": [4, 4], "offset": [0, 0.5] } }
//   }
//
// A file that is not such JSON is refused with a message; a texture that cannot be loaded is left
// unset with one log line, so the material still draws.

#include <functional>
#include <memory>
#include <string>

namespace eng {

class Material;
class ShaderLibrary;
class Texture;

class MaterialFile {
public:
    using TextureLoader = std::function<std::shared_ptr<Texture>(const std::string& path, std::string& error)>;
    static std::shared_ptr<Material> parse(const std::string& text, const std::string& name, ShaderLibrary& shaders,
                                           const TextureLoader& textures, std::string& error);
    static std::shared_ptr<Material> load(const std::string& path, ShaderLibrary& shaders,
                                          const TextureLoader& textures, std::string& error);
};

}  // namespace eng
