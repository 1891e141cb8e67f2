// Offscreen renders checked pixel by pixel.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/ClipSpace.h"
#include "engine/render/CubeMap.h"
#include "engine/render/Skybox.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderFixture.h"

namespace eng::test {
namespace {

// Renders small scenes offscreen and compares single pixels with colours worked out by hand. Most
// tests follow one path: build a RenderWorld, skip if it has no renderer, place a camera and
// simple meshes, draw a frame, then read the image back and sample it. Sample points come either
// from the camera's own projection or from an orthographic view whose units map evenly to pixels.
// Table tests build a new world for each row where settings, globals or shaders could otherwise
// carry over. The size gives an aspect of 4 to 3, which several of the positions rely on.
constexpr int kW = 128, kH = 96;
// Blue is also the default background of RenderWorld::camera, so in many tests it means that
// nothing was drawn at that pixel.
const Rgb kBlue{0, 0, 255};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};

TEST(RenderPixels, LitBoxSitsWhereTheCameraProjectsIt) {
    struct Row {
        Vec3 boxPos;
        float lightYaw;  // degrees; the box's front faces the camera, so the light falls at this angle
        int expectRed;
    };
    // The fixture sets ambient light and the material's specular colour to black, so the red seen
    // is diffuse light alone. At 60 degrees that is 0.5 * 255 = 127.5, shown as 128.
    const Row rows[] = {
        {{0, 0, 0}, 0, 255},
        {{1.5f, 0, 0}, 0, 255},
        {{-1.2f, -0.8f, 1}, 0, 255},
        {{0, 1, 0}, 60, 128},  // cos 60 = 0.5
    };
    for (const Row& row : rows) {
        RenderWorld w(true, kW, kH);
        SKIP_WITHOUT_GL(w);
        Camera* cam = w.camera({0, 0, -5}, {0, 0, 0});
        w.light(LightType::Directional, {0, 0, 0}, {0, row.lightYaw, 0});
        w.object("Box", MeshPrimitives::box(), w.material("Standard", {1, 0, 0, 1}), row.boxPos);
        const Image img = w.frame();
        ASSERT_EQ(img.width(), kW);
        // The box is one unit wide, so its front face lies 0.5 nearer to the camera than its
        // centre. Projecting the face's middle gives the pixel where that face must appear.
        const Vec3 face = cam->worldToScreenPoint(row.boxPos - Vec3(0, 0, 0.5f));
        const Rgb c = rgbAt(img, face);
        EXPECT_TRUE(near(c, {row.expectRed, 0, 0}, 2)) << "box at " << row.boxPos.x << "," << row.boxPos.y << " shows " << c;
        // The box ends 0.5 from its centre, so a point at 0.9 in the plane of the front face lies
        // 0.4 clear of its right edge.
        const Vec3 beside = cam->worldToScreenPoint(row.boxPos + Vec3(0.9f, 0, -0.5f));
        EXPECT_EQ(rgbAt(img, beside), kBlue) << "right of the box";
        EXPECT_EQ(rgbAt(img, 1, 1), kBlue);
    }
}

// An orthographic camera looking along +z that sees x in -w..w and y in -h..h.
Camera* flatCamera(RenderWorld& w, float halfHeight, Colour bg = {0, 0, 1, 1}) {
    Camera* cam = w.camera({0, 0, -10}, {0, 0, 0}, bg);
    cam->orthographic = true;
    // This is half the height of the view; the width follows from the aspect of whatever the
    // camera draws into. With 1 on the screen, x runs from -1.33 to 1.33.
    cam->orthographicSize = halfHeight;
    return cam;
}

TEST(RenderPixels, CameraDrawsIntoItsTargetOnDemand) {
    RenderWorld w(true, kW, kH);
    SKIP_WITHOUT_GL(w);
    auto target = std::make_shared<RenderTarget>(32, 16);
    Camera* cam = flatCamera(w, 8, {0, 1, 0, 1});  // 32 x 16 pixels see x -16..16, y -8..8
    cam->targetTexture = target;
    cam->setEnabled(false);
    // Sixteen units wide around x = -8, the box covers -16 to 0. At one pixel per unit that is
    // columns 0 to 15.
    w.object("Left", MeshPrimitives::box({16, 16, 1}), w.material("Unlit/Colour", {1, 0, 0, 1}), {-8, 0, 0});
    // Draws although the camera is disabled: being disabled only takes it out of the regular
    // frame, as the last check shows.
    cam->renderNow();
    const Image img = w.rs->readPixels(target.get());
    ASSERT_EQ(img.width(), 32);
    ASSERT_EQ(img.height(), 16);
    // Columns 15 and 16 have their centres at x = -0.5 and 0.5, on either side of the box's edge,
    // so a shift of one pixel would fail. Rows 0 and 15 are the target's outermost.
    for (int y : {0, 8, 15}) {
        EXPECT_EQ(rgbAt(img, 0, y), kRed);
        EXPECT_EQ(rgbAt(img, 15, y), kRed);
        EXPECT_EQ(rgbAt(img, 16, y), kGreen);
        EXPECT_EQ(rgbAt(img, 31, y), kGreen);
    }
    // A disabled camera draws nothing by itself: the screen only gets the frame's clear.
    EXPECT_EQ(rgbAt(w.frame(), kW / 2, kH / 2), (Rgb{0, 0, 0}));
}

TEST(RenderPixels, ObliqueProjectionDrawsNothingBelowItsPlane) {
    RenderWorld w(true, kW, kH);
    SKIP_WITHOUT_GL(w);
    Camera* cam = w.camera({0, 1, -8}, {0, 0, 0});
    w.object("Above", MeshPrimitives::box(), w.material("Unlit/Colour", {1, 0, 0, 1}), {-1.5f, 1.5f, 0});
    w.object("Below", MeshPrimitives::box(), w.material("Unlit/Colour", {0, 1, 0, 1}), {1.5f, -1.0f, 0});
    // Both points are taken with the plain projection and used again after it is replaced. That
    // works because the oblique form changes depth and clipping, not where a point lands on the
    // screen.
    const Vec3 above = cam->worldToScreenPoint({-1.5f, 1.5f, -0.5f});
    const Vec3 below = cam->worldToScreenPoint({1.5f, -1.0f, -0.5f});
    Image img = w.frame();
    // Both boxes have to show first; otherwise the missing one below would prove nothing about the
    // plane.
    ASSERT_EQ(rgbAt(img, above), kRed);
    ASSERT_EQ(rgbAt(img, below), kGreen);

    // The plane y = 0 facing up, carried into camera space as a mirror does it.
    const Mat4 view = cam->worldToCameraMatrix();
    // A point takes w = 1 and so moves with the camera, while the normal below takes w = 0 and is
    // only turned.
    const Vec3 q(view * Vec4(0, 0, 0, 1));
    const Vec3 n = glm::normalize(Vec3(view * Vec4(0, 1, 0, 0)));
    // The last component makes the plane equation zero at q and positive on the side that is kept.
    // With the camera at height 1 and unturned, q has y = -1 and the plane is (0, 1, 0, 1), which
    // yields a point's height above the ground.
    cam->setProjectionMatrix(ClipSpace::obliqueNearPlane(cam->projectionMatrix(), Vec4(n, -glm::dot(n, q))));
    img = w.frame();
    EXPECT_EQ(rgbAt(img, above), kRed);
    EXPECT_EQ(rgbAt(img, below), kBlue);

    // Without this the camera would keep the projection it was given; the green box coming back
    // proves that the override is gone.
    cam->resetProjectionMatrix();
    EXPECT_EQ(rgbAt(w.frame(), below), kGreen);
}

TEST(RenderPixels, TextureOffsetAndScaleMoveThePattern) {
    struct Row {
        Vec2 scale, offset;
        const char* expect;  // colour at 1/8, 3/8, 5/8, 7/8 of the width: R red, G green
    };
    // The texture coordinate is u * scale + offset, wrapped to 0..1, with red below 0.5. Scale 2
    // turns 1/8, 3/8, 5/8 and 7/8 into 0.25, 0.75, 1.25 and 1.75, hence RGRG. The last row gives
    // 0.56 to 0.94, all green; adding the offset before scaling would start at 0.31, in the red.
    const Row rows[] = {
        {{1, 1}, {0, 0}, "RRGG"},
        {{1, 1}, {0.5f, 0}, "GGRR"},
        {{2, 1}, {0, 0}, "RGRG"},
        {{1, 1}, {0, 0.5f}, "RRGG"},  // v moves along the texture's single row: no change
        {{0.5f, 1}, {0.5f, 0}, "GGGG"},
    };
    for (const Row& row : rows) {
        RenderWorld w(true, kW, kH);
        SKIP_WITHOUT_GL(w);
        flatCamera(w, 1);
        // Two texels, red then green, sampled sharp and repeating.
        auto tex = std::make_shared<Texture2D>(2, 1, false);
        tex->setPixel(0, 0, {1, 0, 0, 1});
        tex->setPixel(1, 0, {0, 1, 0, 1});
        tex->setFilterMode(FilterMode::Point);
        auto mat = w.material("Unlit/Texture", {1, 1, 1, 1});
        mat->setTexture("_MainTex", tex);
        mat->setTextureScale("_MainTex", row.scale);
        mat->setTextureOffset("_MainTex", row.offset);
        // The box's near face spans the view exactly, u along +x.
        const float aspect = static_cast<float>(kW) / kH;
        w.object("Quad", MeshPrimitives::box({2 * aspect, 2, 1}), mat, {0, 0, 0});
        const Image img = w.frame();
        std::string got;
        for (int i = 0; i < 4; ++i) {
            // Samples columns 16, 48, 80 and 112, the middles of four equal strips, which keeps
            // them away from the texel borders in these rows.
            const Rgb c = rgbAt(img, kW * (2 * i + 1) / 8, kH / 2);
            // A colour that is neither becomes a question mark, so a blended or missing texture
            // shows up in the failure text.
            got += c == kRed ? 'R' : c == kGreen ? 'G' : '?';
        }
        EXPECT_EQ(got, row.expect) << "scale " << row.scale.x << " offset " << row.offset.x << "," << row.offset.y;
    }
}

// A probe shader: red from a global, green from the material's tint times an amount.
const char* kProbeShader = R"(
#pragma default _Amount 1
#include "engine/Common.glsl"
uniform vec4 _Tint;
uniform float _Amount;
uniform float _Boost;
#pragma stage vertex
in vec3 a_position;
void main() { gl_Position = eng_MVP * vec4(a_position, 1.0); }
#pragma stage fragment
out vec4 o_colour;
void main() { o_colour = vec4(_Boost, _Tint.g * _Amount, 0.0, 1.0); }
)";

TEST(RenderPixels, MaterialAndGlobalValuesReachTheUniforms) {
    struct Row {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // material and the globals of its own row's world.
        void (*setUp)(Material&, ShaderGlobals&);
        Rgb expect;
    };
    // Red shows _Boost and green shows _Tint.g * _Amount. In the first row _Amount is 1 by its
    // declaration, but the unset tint is zero, so the product is black. An amount of 0.5 gives
    // 128, and a material boost of 0.25 gives 64 where the global alone would give 255.
    const Row rows[] = {
        {"nothing set: defaults and zeros", [](Material&, ShaderGlobals&) {}, {0, 0, 0}},
        {"tint with the declared default amount", [](Material& m, ShaderGlobals&) { m.setColour("_Tint", {0, 1, 0, 1}); }, {0, 255, 0}},
        {"tint and amount", [](Material& m, ShaderGlobals&) {
             m.setColour("_Tint", {0, 1, 0, 1});
             m.setFloat("_Amount", 0.5f);
         }, {0, 128, 0}},
        {"a global fills what the material lacks", [](Material&, ShaderGlobals& g) { g.setFloat("_Boost", 1); }, {255, 0, 0}},
        {"the material wins over a global", [](Material& m, ShaderGlobals& g) {
             g.setFloat("_Boost", 1);
             m.setFloat("_Boost", 0.25f);
         }, {64, 0, 0}},
        {"a property the shader lacks is harmless", [](Material& m, ShaderGlobals&) {
             m.setFloat("_NotInTheShader", 3);
             m.setVector("_Tint", {0, 1, 0, 0});
         }, {0, 255, 0}},
    };
    for (const Row& row : rows) {
        RenderWorld w(true, kW, kH);
        SKIP_WITHOUT_GL(w);
        // Starts after the world is built, so messages from starting the engine do not count
        // against the row.
        LogCapture log;
        std::string err;
        auto shader = w.rs->shaders().fromSource("Test/Probe", kProbeShader, &err);
        ASSERT_TRUE(shader) << err;
        flatCamera(w, 1);
        auto mat = std::make_shared<Material>(shader);
        // Globals belong to this world's render system, so a _Boost set by one row is gone in the
        // next.
        row.setUp(*mat, w.rs->globals());
        w.object("Quad", MeshPrimitives::box({4, 4, 1}), mat, {0, 0, 0});
        EXPECT_TRUE(near(rgbAt(w.frame(), kW / 2, kH / 2), row.expect, 1)) << row.what;
        EXPECT_TRUE(log.entries().empty()) << row.what << ": " << log.entries()[0].text;
    }
}

TEST(RenderPixels, MissingAndBrokenShadersDrawMagentaWithOneLogLine) {
    RenderWorld w(true, kW, kH);
    SKIP_WITHOUT_GL(w);
    LogCapture log;
    flatCamera(w, 2);
    // An unknown name still yields a shader object, one that reports isError, so the material can
    // be built and drawn without a null check.
    auto missing = std::make_shared<Material>(w.rs->findShader("No/Such/Shader"));
    EXPECT_TRUE(missing->shader()->isError());
    // Looked up a second time only to show that the same missing name is not logged again.
    w.rs->findShader("No/Such/Shader");
    EXPECT_EQ(log.count("No/Such/Shader", true), 1);
    std::string err;
    const char* brokenText = "#pragma stage vertex\nvoid main() { oops }\n#pragma stage fragment\nvoid main() {}\n";
    auto broken = w.rs->shaders().fromSource("Test/Broken", brokenText, &err);
    // Source that does not compile also returns a shader rather than null, and the scene below
    // draws with it.
    ASSERT_TRUE(broken);
    EXPECT_EQ(log.count("Test/Broken", true), 1);
    w.object("A", MeshPrimitives::box(), missing, {-1, 0, 0});
    w.object("B", MeshPrimitives::box(), std::make_shared<Material>(broken), {1, 0, 0});
    const Image img = w.frame();
    const Rgb magenta{255, 0, 255};
    // The view is 4 units high over 96 pixels, so a unit is 24 pixels, which is kH / 4. The two
    // samples hit the middles of the boxes at x = -1 and x = 1.
    EXPECT_EQ(rgbAt(img, kW / 2 - kH / 4, kH / 2), magenta);
    EXPECT_EQ(rgbAt(img, kW / 2 + kH / 4, kH / 2), magenta);
    EXPECT_EQ(log.count("Test/Broken", true), 1) << "drawing does not log again";
}

TEST(RenderPixels, InvertedCullingDrawsTheFacesAMirrorSees) {
    struct Row {
        bool fromBelow, invert, drawn;
    };
    // The plane faces up: seen from above it is drawn, from below it is culled, and the switch
    // swaps the two.
    const Row rows[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const Row& row : rows) {
        RenderWorld w(true, kW, kH);
        SKIP_WITHOUT_GL(w);
        // Five units above looking straight down, or five below looking straight up; a positive
        // turn about x looks down.
        w.camera({0, row.fromBelow ? -5.0f : 5.0f, 0}, {row.fromBelow ? -90.0f : 90.0f, 0, 0});
        w.object("Plane", MeshPrimitives::plane(4, 4), w.material("Unlit/Colour", {1, 0, 0, 1}), {0, 0, 0});
        // The switch stays on until it is set again. Each row has its own world, so nothing needs
        // to be put back.
        w.rs->setInvertCulling(row.invert);
        EXPECT_EQ(rgbAt(w.frame(), kW / 2, kH / 2), row.drawn ? kRed : kBlue)
            << (row.fromBelow ? "below" : "above") << (row.invert ? ", inverted" : "");
    }
}

TEST(RenderPixels, SkyboxShowsTheCubeFaceAlongTheView) {
    RenderWorld w(true, kW, kH);
    SKIP_WITHOUT_GL(w);
    // Six different colours, so a swapped or mirrored face cannot pass for the right one. Channels
    // are only 0 or 1, which makes the conversion to 0..255 further down exact.
    const Colour faces[6] = {{1, 0, 0, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    auto cube = std::make_shared<CubeMap>(4);
    for (int f = 0; f < 6; ++f) cube->setFace(static_cast<CubeFace>(f), Image(4, 4, faces[f]));
    auto sky = std::make_shared<Material>(w.rs->findShader("Skybox/Cubemap"));
    sky->setTexture("_Tex", cube);
    w.rs->settings().skybox = sky;
    // Placed away from the origin because a sky must depend on the direction of view and not on
    // the position. The black background matches no face, so a sky that was not drawn is noticed.
    Camera* cam = w.camera({3, 2, 1}, {0, 0, 0}, {0, 0, 0, 1});
    cam->clearFlags = ClearFlags::Skybox;
    struct Row {
        Vec3 euler;
        int face;
    };
    // +x, -x, +y, -y, +z, -z: a positive turn about y looks from +z towards +x; positive x looks down.
    const Row rows[] = {{{0, 90, 0}, 0}, {{0, -90, 0}, 1}, {{-90, 0, 0}, 2}, {{90, 0, 0}, 3}, {{0, 0, 0}, 4}, {{0, 180, 0}, 5}};
    for (const Row& row : rows) {
        cam->transform().setEulerAngles(row.euler);
        const Colour f = faces[row.face];
        EXPECT_EQ(rgbAt(w.frame(), kW / 2, kH / 2), (Rgb{int(f.r * 255), int(f.g * 255), int(f.b * 255)})) << "face " << row.face;
    }
    // The camera's own sky box replaces the scene's.
    auto own = std::make_shared<CubeMap>(1);
    // White is used by none of the six faces above, so the check can only pass with the camera's
    // own cube. With all its faces alike, the direction left by the last row does not matter.
    for (int f = 0; f < 6; ++f) own->setFace(static_cast<CubeFace>(f), Image(1, 1, {1, 1, 1, 1}));
    auto ownSky = std::make_shared<Material>(w.rs->findShader("Skybox/Cubemap"));
    ownSky->setTexture("_Tex", own);
    cam->object().add<Skybox>()->material = ownSky;
    EXPECT_EQ(rgbAt(w.frame(), kW / 2, kH / 2), (Rgb{255, 255, 255}));
}

TEST(RenderPixels, TheSkyDrawsAfterTheOpaqueObjectsAndUnderWhatWritesNoDepth) {
    // A half-transparent sheet that writes depth, in the opaque queue, blends over the clear colour:
    // the sky comes after it and stays behind it. A sheet that writes no depth (a haze) goes over
    // the sky in the opaque queue as after it. An opaque box keeps its pixels either way.
    struct Row { int queue; bool writesDepth; Rgb expect; };
    // Half-transparent red over the black clear gives 128, 0, 0; over the green sky it would give
    // 128, 128, 0. The haze is opaque blue, so green in its place would mean that the sky had
    // covered it.
    const Row rows[] = {{kQueueOpaque, true, {128, 0, 0}}, {kQueueOpaque - 2, false, kBlue}, {kQueueSky + 50, false, kBlue}};
    for (const Row& r : rows) {
        RenderWorld w(true, kW, kH);
        SKIP_WITHOUT_GL(w);
        auto cube = std::make_shared<CubeMap>(1);
        for (int f = 0; f < 6; ++f) cube->setFace(static_cast<CubeFace>(f), Image(1, 1, {0, 1, 0, 1}));
        auto sky = std::make_shared<Material>(w.rs->findShader("Skybox/Cubemap"));
        sky->setTexture("_Tex", cube);
        w.rs->settings().skybox = sky;
        Camera* cam = w.camera({0, 0, -10}, {0, 0, 0}, {0, 0, 0, 1});
        cam->clearFlags = ClearFlags::Skybox;
        std::string err;
        // Only the zwrite line differs between the rows, so a different result comes from depth
        // writing and the queue, not from the shading.
        const std::string source = std::string("#pragma blend alpha\n#pragma zwrite ") + (r.writesDepth ? "on" : "off") + R"(
#pragma default _Color 1 1 1 1
#include "engine/Common.glsl"
uniform vec4 _Color;
#pragma stage vertex
in vec3 a_position;
void main() { gl_Position = eng_MVP * vec4(a_position, 1.0); }
#pragma stage fragment
out vec4 o_colour;
void main() { o_colour = _Color; }
)";
        auto sheet = w.rs->shaders().fromSource(r.writesDepth ? "Test/Sheet" : "Test/Haze", source, &err);
        ASSERT_TRUE(sheet) << err;
        auto sheetMat = std::make_shared<Material>(sheet);
        sheetMat->setColour("_Color", r.writesDepth ? Colour(1, 0, 0, 0.5f) : Colour(0, 0, 1, 1));
        // Overrides the queue for this material, so one shader text can be tried at different
        // places in the drawing order.
        sheetMat->setRenderQueue(r.queue);
        w.object("Sheet", MeshPrimitives::box({2, 2, 0.1f}), sheetMat, {0, 0, 0});
        // Spans x from -3.5 to -2.5, clear of the sheet's -1 to 1, so its pixels test the box
        // against the sky alone.
        w.object("Box", MeshPrimitives::box(), w.material("Unlit/Colour", {1, 0, 0, 1}), {-3, 0, 0});
        const Image img = w.frame();
        EXPECT_TRUE(near(rgbAt(img, kW / 2, kH / 2), r.expect, 2)) << "queue " << r.queue << ": " << rgbAt(img, kW / 2, kH / 2);
        EXPECT_EQ(rgbAt(img, cam->worldToScreenPoint({-3, 0, -0.5f})), kRed) << "queue " << r.queue;
        EXPECT_EQ(rgbAt(img, 2, 2), kGreen);
    }
}

TEST(RenderPixels, AViewAtAReducedScaleStillFillsTheScreen) {
    // Screen cameras draw into a smaller picture that is stretched over the whole screen; a camera
    // with its own target keeps that target's size.
    for (const float scale : {1.0f, 0.5f, 0.2f}) {
        RenderWorld w(true, kW, kH);
        SKIP_WITHOUT_GL(w);
        // At 0.2 the 128 x 96 screen is drawn with only about 25 x 19 pixels, so the samples below
        // keep well away from the box's edges.
        w.rs->settings().renderScale = scale;
        Camera* cam = w.camera({0, 0, -5}, {0, 0, 0});
        w.object("Box", MeshPrimitives::box(), w.material("Unlit/Colour", {1, 0, 0, 1}), {1, 0, 0});
        auto target = std::make_shared<RenderTarget>(32, 32);
        Camera* side = w.camera({0, 0, -5}, {0, 0, 0}, {0, 1, 0, 1});
        // This camera stays enabled, so the same frame draws it into its own 32 x 32 target while
        // the other one fills the screen.
        side->targetTexture = target;
        const Image img = w.frame();
        ASSERT_EQ(img.width(), kW) << scale;
        ASSERT_EQ(img.height(), kH) << scale;
        // worldToScreenPoint answers in pixels of the full screen, whatever the scale, so the same
        // sample points hold for the three runs.
        EXPECT_EQ(rgbAt(img, cam->worldToScreenPoint({1, 0, -0.5f})), kRed) << scale;
        EXPECT_EQ(rgbAt(img, 2, 2), kBlue) << scale;
        EXPECT_EQ(rgbAt(img, kW - 3, kH - 3), kBlue) << scale << ": the stretched picture reaches the far corner";
        const Image side32 = w.rs->readPixels(target.get());
        EXPECT_EQ(side32.width(), 32) << scale;
        EXPECT_EQ(rgbAt(side32, 1, 1), kGreen) << scale;
    }
}

TEST(RenderPixels, DepthTextureHoldsTheOpaqueScene) {
    RenderWorld w(true, kW, kH);
    SKIP_WITHOUT_GL(w);
    Camera* cam = w.camera({0, 0, -5}, {0, 0, 0});
    cam->depthTextureMode = DepthTextureMode::Depth;
    w.object("Box", MeshPrimitives::box(), w.material("Unlit/Colour", {0, 1, 0, 1}), {0, 0, 0});
    // A transparent sheet in front shows the depth it reads under each pixel.
    std::string err;
    auto shader = w.rs->shaders().fromSource("Test/ShowDepth", R"(
#pragma queue transparent
#pragma zwrite off
#include "engine/Common.glsl"
#pragma stage vertex
in vec3 a_position;
void main() { gl_Position = eng_MVP * vec4(a_position, 1.0); }
#pragma stage fragment
out vec4 o_colour;
void main() {
    float d = texture(eng_DepthTexture, gl_FragCoord.xy * eng_ScreenSize.zw).r;
    o_colour = vec4(eng_LinearDepth(d) / 10.0, 0.0, 0.0, 1.0);
}
)", &err);
    ASSERT_TRUE(shader) << err;
    // Large enough to fill the view, and nearer than the box. It is transparent and writes no
    // depth, so the value it reads is that of the scene behind it.
    MeshRenderer* sheet = w.object("Sheet", MeshPrimitives::box({20, 20, 0.1f}), std::make_shared<Material>(shader), {0, 0, -3});
    const Image img = w.frame();
    // The box's face is 4.5 m away; elsewhere the depth is the far plane (clamped to 1).
    EXPECT_TRUE(near(rgbAt(img, kW / 2, kH / 2), {115, 0, 0}, 3)) << rgbAt(img, kW / 2, kH / 2);
    // No opaque object lies under this corner, so the shader's distance divided by 10 exceeds 1
    // and shows as full red.
    EXPECT_EQ(rgbAt(img, 2, 2), kRed);
    // One pass for the depth texture and one for the picture.
    EXPECT_EQ(w.rs->stats().passes, 2);

    // At half the viewport the depth reads the same where it does not change.
    cam->depthTextureScale = 0.5f;
    const Image half = w.frame();
    EXPECT_TRUE(near(rgbAt(half, kW / 2, kH / 2), {115, 0, 0}, 3)) << rgbAt(half, kW / 2, kH / 2);
    EXPECT_EQ(rgbAt(half, 2, 2), kRed);

    // With nothing drawn that reads it, the camera draws no depth pass.
    sheet->object().setActive(false);
    // The camera still asks for depth here, but the only material that reads it is inactive, so
    // the count falls to 1.
    w.frame();
    EXPECT_EQ(w.rs->stats().passes, 1);
}

TEST(RenderPixels, ScreenshotKeepsTheViewportCorner) {
    RenderWorld w(true, kW, kH);
    SKIP_WITHOUT_GL(w);
    Camera* cam = w.camera({0, 0, -5}, {0, 0, 0}, {1, 0, 0, 1});
    // The lower left quarter of the screen, 64 x 48 pixels. The checks further down sample just
    // right of it and at the top of the image, so a picture saved upside down would fail.
    cam->rect = {0, 0, 0.5f, 0.5f};
    w.frame();
    const std::string path = std::string(SEA_BINARY_DIR) + "/render_screenshot_test.png";
    ASSERT_TRUE(w.rs->saveScreenshot(path));
    auto img = Image::load(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), kW);
    EXPECT_EQ(rgbAt(*img, 2, 2), kRed) << "bottom-left quarter";
    EXPECT_EQ(rgbAt(*img, kW / 2 + 2, 2), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgbAt(*img, 2, kH - 3), (Rgb{0, 0, 0}));
    std::remove(path.c_str());
}

TEST(RenderPixels, LinearColourSpaceLightsInLinearAndShowsEncoded) {
    struct Row {
        ColourSpace space;
        bool lit;
        int expect;
    };
    // Unlit 0.5 comes back as 0.5 either way; half a light is 0.5 in gamma space but 0.5 linear,
    // shown as 188, in linear space.
    const Row rows[] = {{ColourSpace::Gamma, false, 128}, {ColourSpace::Linear, false, 128},
                        {ColourSpace::Gamma, true, 128}, {ColourSpace::Linear, true, 188}};
    for (const Row& row : rows) {
        RenderWorld w(true, kW, kH, testConfig(), row.space);
        SKIP_WITHOUT_GL(w);
        EXPECT_EQ(w.rs->colourSpace(), row.space);
        Camera* cam = w.camera({0, 0, -5}, {0, 0, 0});
        if (row.lit) {
            // The light shines straight at the face, so the angle takes nothing away and the
            // intensity of 0.5 alone sets the brightness.
            w.light(LightType::Directional, {0, 0, 0}, {0, 0, 0}, 0.5f);
            w.object("Box", MeshPrimitives::box(), w.material("Standard", {1, 1, 1, 1}), {0, 0, 0});
        } else {
            w.object("Box", MeshPrimitives::box(), w.material("Unlit/Colour", {0.5f, 0.5f, 0.5f, 1}), {0, 0, 0});
        }
        const Rgb c = rgbAt(w.frame(), cam->worldToScreenPoint({0, 0, -0.5f}));
        EXPECT_TRUE(near(c, {row.expect, row.expect, row.expect}, 2)) << (row.lit ? "lit" : "unlit") << " " << c;
    }
}

TEST(RenderPixels, AShaderReadingTheSceneColourSeesWhatWasDrawnBeforeIt) {
    RenderWorld w(true, kW, kH);
    SKIP_WITHOUT_GL(w);
    // Over the whole screen, after the opaque scene: the picture so far with its channels turned.
    const char* kTurn = R"(#pragma queue transparent
#pragma ztest always
#pragma zwrite off
#include "engine/Common.glsl"
#pragma stage vertex
in vec3 a_position;
in vec2 a_uv;
out vec2 v_uv;
void main() { v_uv = a_uv; gl_Position = vec4(a_uv * 2.0 - 1.0, 0.0, 1.0); }
#pragma stage fragment
in vec2 v_uv;
out vec4 o_colour;
void main() { o_colour = vec4(texture(eng_SceneColour, gl_FragCoord.xy * eng_ScreenSize.zw).gbr, 1.0); }
)";
    std::string error;
    auto turn = w.rs->shaders().fromSource("Test/TurnChannels", kTurn, &error);
    ASSERT_TRUE(turn) << error;
    // The background is green rather than the usual blue, so blue on the left can only come from
    // the turned red.
    flatCamera(w, 8, {0, 1, 0, 1});
    w.object("Left", MeshPrimitives::box({16, 16, 1}), w.material("Unlit/Colour", {1, 0, 0, 1}), {-8, 0, 0});
    // The vertex shader builds positions from the uv, stretching 0..1 to the whole screen, so this
    // transform does not shape what is drawn. It does place the object inside the camera's view,
    // where it counts as visible.
    w.object("Veil", MeshPrimitives::plane(1, 1), std::make_shared<Material>(turn), {0, 0, -2}, {270, 0, 0});
    const Image img = w.frame();
    // Reading the channels as gbr turns red (1, 0, 0) into (0, 0, 1) and green (0, 1, 0) into (1,
    // 0, 0). An unturned picture would show red here and green on the right.
    EXPECT_EQ(rgbAt(img, kW / 4, kH / 2), (Rgb{0, 0, 255})) << "red drawn before it, turned";
    EXPECT_EQ(rgbAt(img, kW * 3 / 4, kH / 2), (Rgb{255, 0, 0})) << "the green background, turned";
}

}  // namespace
}  // namespace eng::test
