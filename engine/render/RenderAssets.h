#pragma once
// Asset loaders of the renderer, installed in the engine's asset library when a RenderSystem
// joins it:
//
//   Mesh          .mesh (MeshFile.h); "primitives/plane.mesh", "primitives/box.mesh",
//                 "primitives/sphere.mesh", "primitives/cylinder.mesh", "primitives/capsule.mesh"
//                 are built in and need no file
//   Texture2D     .png, .jpg, .tga, .bmp, with optional settings beside it in "<file>.json":
//                 {"wrap": "repeat|clamp|mirror", "filter": "point|bilinear|trilinear",
//                  "mipmaps": true, "srgb": true, "readable": true}
//   CubeMap       .cubemap: {"faces": ["px.png", "nx.png", "py.png", "ny.png", "pz.png", "nz.png"]}
//                 or {"strip": "sky.png"} (six faces side by side), paths beside the file;
//                 or an image that is such a strip
//   Texture       any of the above, or a render target
//   RenderTarget  .target: {"width": 256, "height": 256, "depth": 24, "depthTexture": false}
//   Material      .mat (MaterialFile.h)
//   Shader        .glsl, .vert or .frag (ShaderLibrary.h)

namespace eng {

class Engine;
class RenderSystem;

class RenderAssets {
public:
    static void install(Engine& engine, RenderSystem& renderer);
    // The loaders that need the renderer refuse from now on.
    static void uninstall(Engine& engine);
};

}  // namespace eng
