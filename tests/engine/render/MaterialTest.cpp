// Materials, shaders by name and the material file: values kept by name across shaders, copies,
// pragmas and includes, and what bad files give.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/PropertyName.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture2D.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A data folder of its own with shader files written by the test.
class ShaderFolder : public ::testing::Test {
protected:
    // Named after the running test, so tests of this fixture do not share files even when run side
    // by side. Whatever an aborted run left behind is removed first, as an old shader file could
    // otherwise be found by name.
    void SetUp() override {
        root_ = fs::path(SEA_BINARY_DIR) / ("shader_folder_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "shaders");
    }
    void TearDown() override { fs::remove_all(root_); }
    // Paths start at root_, not at its shaders folder, so a test can also put a file outside the
    // place shaders may come from. Parent folders are made first because ofstream does not create
    // them. The stream is a temporary, closed at the end of the statement, so the text is on disk
    // before a library reads it.
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }
    // The library gets its paths through this function, which maps them into root_. It captures
    // the fixture, so the library must not outlive the test.
    ShaderLibrary library() {
        return ShaderLibrary([this](const std::string& rel) { return (root_ / rel).string(); });
    }
    fs::path root_;
};

TEST_F(ShaderFolder, FindsByNameInFoldersWithIncludesAndPragmas) {
    // Includes itself, by a path counted from the shaders folder; it loads only if a file already
    // taken in is skipped.
    write("shaders/lib/Shared.glsl", "#include \"lib/Shared.glsl\"\nfloat shared() { return 1.0; }\n");
    // The two includes name the same file in two ways, one relative to Water/ and one from the
    // shaders folder. They must be recognised as one file, or shared() would be defined twice.
    write("shaders/Water/Sea.glsl",
          "#version 300 es\n"
          "#pragma queue transparent\n#pragma blend alpha\n#pragma zwrite off\n#pragma cull off\n#pragma ztest always\n"
          "#pragma default _Tint 0.5 0.25\n#pragma default _Foam black\n"
          "#include \"../lib/Shared.glsl\"\n#include \"lib/Shared.glsl\"\n"
          "#pragma stage vertex\nvoid main() { gl_Position = vec4(shared()); }\n"
          "#pragma stage fragment\nout vec4 o;\nvoid main() { o = vec4(shared()); }\n");
    write("shaders/Pair.vert", "void main() {}\n");
    write("shaders/Pair.frag", "void main() {}\n");
    ShaderLibrary lib = library();
    auto sea = lib.find("Water/Sea");
    ASSERT_FALSE(sea->isError());
    EXPECT_EQ(sea->name(), "Water/Sea");
    const ShaderState& st = sea->state();
    EXPECT_EQ(st.queue, kQueueTransparent);
    EXPECT_EQ(st.blend, BlendMode::Alpha);
    EXPECT_FALSE(st.depthWrite);
    EXPECT_EQ(st.cull, CullMode::Off);
    EXPECT_EQ(st.depthTest, DepthTest::Always);
    // Two numbers were given; the components left out are zero.
    EXPECT_EQ(sea->defaultFor(PropertyName::id("_Tint"))->value, Vec4(0.5f, 0.25f, 0, 0));
    // A word in place of numbers makes the default a texture.
    EXPECT_TRUE(sea->defaultFor(PropertyName::id("_Foam"))->isTexture);
    // Both stages: one version line first, the shared part once, the other stage's code absent.
    for (const std::string* src : {&sea->vertexSource(), &sea->fragmentSource()}) {
        // rfind with position 0 can match only at the very start, so this asks whether the source
        // begins with the version line. GLSL ES requires it there, before anything else.
        EXPECT_EQ(src->rfind("#version 300 es\n", 0), 0u);
        EXPECT_EQ(src->find("#version", 1), std::string::npos);
        const size_t first = src->find("float shared()");
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(src->find("float shared()", first + 1), std::string::npos) << "included once";
        EXPECT_EQ(src->find("#pragma queue"), std::string::npos);
    }
    EXPECT_NE(sea->vertexSource().find("gl_Position"), std::string::npos);
    EXPECT_EQ(sea->fragmentSource().find("gl_Position"), std::string::npos);
    // The file does not contain this word, so the library itself must have added it to the
    // fragment stage.
    EXPECT_NE(sea->fragmentSource().find("SEA_FRAGMENT"), std::string::npos);
    EXPECT_FALSE(lib.find("Pair")->isError());
    // Compares pointers: the second call returns the same object and does not load the file again.
    EXPECT_EQ(lib.find("Water/Sea"), sea) << "found once, then kept";
}

TEST_F(ShaderFolder, BadOrMissingShadersLogOnceAndFallBack) {
    write("shaders/BadPragma.glsl", "#pragma blend sometimes\n#pragma stage vertex\n#pragma stage fragment\n");
    write("shaders/NoStages.glsl", "void main() {}\n");
    write("shaders/BadInclude.glsl", "#include \"nowhere.glsl\"\n#pragma stage vertex\n#pragma stage fragment\n");
    write("shaders/Loop.glsl", "#include \"Loop2.glsl\"\n#pragma stage vertex\n#pragma stage fragment\n");
    write("shaders/Loop2.glsl", "#include \"Loop.glsl\"\n");
    write("shaders/OnlyVert.vert", "void main() {}\n");
    // A real file beside the shaders folder, so the includes that climb to it are refused for
    // where it lies and not because it is missing.
    write("secret.glsl", "float secret() { return 1.0; }\n");
    write("shaders/Climb.glsl", "#include \"../secret.glsl\"\n#pragma stage vertex\n#pragma stage fragment\n");
    write("shaders/Water/Climb.glsl", "#include \"../../secret.glsl\"\n#pragma stage vertex\n#pragma stage fragment\n");
    // An absolute path is refused in the same way; the expected message speaks of the place, not
    // of a file that was not found.
    write("shaders/Rooted.glsl", "#include \"/etc/hostname\"\n#pragma stage vertex\n#pragma stage fragment\n");
    ShaderLibrary lib = library();
    struct Row {
        const char* name;
        const char* log;
    };
    const Row rows[] = {
        {"Missing", "shader 'Missing' not found"},
        {"BadPragma", "bad '#pragma blend sometimes'"},
        {"NoStages", "needs '#pragma stage vertex'"},
        {"BadInclude", "include \"nowhere.glsl\" not found"},
        {"Climb", "include \"../secret.glsl\" lies outside the shader folder"},
        {"Water/Climb", "include \"../../secret.glsl\" lies outside the shader folder"},
        {"Rooted", "include \"/etc/hostname\" lies outside the shader folder"},
        {"OnlyVert", "shader 'OnlyVert' not found"},
        {"../escape", "not a shader name"},
    };
    for (const Row& r : rows) {
        // Made anew for each row, so the count below covers this name alone.
        LogCapture log;
        EXPECT_TRUE(lib.find(r.name)->isError()) << r.name;
        // The second request must add no log entry: a failure is remembered like a success, so
        // asking again every frame would not flood the log.
        lib.find(r.name);
        ASSERT_EQ(log.entries().size(), 1u) << r.name;
        EXPECT_NE(log.entries()[0].text.find(r.log), std::string::npos) << log.entries()[0].text;
    }
    // A file that includes itself through another still loads (each file once).
    EXPECT_FALSE(lib.find("Loop")->isError());
}

TEST(Material, KeepsValuesByNameAcrossShadersAndCopies) {
    auto a = std::make_shared<Shader>("A", "", "");
    // Differs from the first shader in its state, above all in the queue of 3000, which the
    // material must take over while no queue of its own is set.
    auto b = std::make_shared<Shader>("B", "", "", ShaderState{BlendMode::Alpha, CullMode::Back, false, DepthTest::LessEqual, 3000});
    Material m(a);
    auto tex = std::make_shared<Texture2D>(1, 1);
    m.setFloat("_WaveHeight", 2.5f);
    m.setColour("_HighColor", {0.25f, 0.5f, 1, 0.75f});
    m.setTexture("_FoamTex", tex);
    m.setTextureOffset("_FoamTex", {0.1f, 0.2f});
    m.setTextureScale("_Surface1", {3, 4});  // scale before any texture is set
    m.setShader(b);
    EXPECT_EQ(m.renderQueue(), 3000) << "from the new shader";
    EXPECT_FLOAT_EQ(m.getFloat("_WaveHeight"), 2.5f);
    EXPECT_EQ(m.getColour("_HighColor"), Colour(0.25f, 0.5f, 1, 0.75f));
    EXPECT_EQ(m.getTexture("_FoamTex"), tex);
    EXPECT_EQ(m.textureOffset("_FoamTex"), Vec2(0.1f, 0.2f));
    // Setting only the offset leaves the scale at its neutral value of one.
    EXPECT_EQ(m.textureScale("_FoamTex"), Vec2(1, 1));
    EXPECT_EQ(m.textureScale("_Surface1"), Vec2(3, 4));
    // A scale alone creates the property but no texture, so the two questions have different
    // answers.
    EXPECT_FALSE(m.hasTexture("_Surface1"));
    EXPECT_TRUE(m.hasProperty("_Surface1"));
    EXPECT_FALSE(m.hasProperty("_NeverSet"));
    EXPECT_EQ(m.textureScale("_NeverSet"), Vec2(1, 1));
    // From here on the material's own queue wins over the shader's 3000.
    m.setRenderQueue(2450);
    EXPECT_EQ(m.renderQueue(), 2450);

    // The far mesh takes everything of the main material, then scales some textures its own way.
    Material far(a);
    far.setFloat("_OnlyFar", 7);
    // Also set in the source material, so the copy must replace this 1 by 2.5, while _OnlyFar,
    // which the source lacks, must survive.
    far.setFloat("_WaveHeight", 1);
    far.copyPropertiesFrom(m);
    EXPECT_FLOAT_EQ(far.getFloat("_WaveHeight"), 2.5f);
    EXPECT_FLOAT_EQ(far.getFloat("_OnlyFar"), 7) << "its own properties stay";
    EXPECT_EQ(far.shader(), a) << "its own shader stays";
    EXPECT_EQ(far.textureOffset("_FoamTex"), Vec2(0.1f, 0.2f));
    far.setTextureScale("_FoamTex", {9, 9});
    EXPECT_EQ(m.textureScale("_FoamTex"), Vec2(1, 1)) << "a copy, not a share";

    auto inst = m.clone();
    inst->setFloat("_WaveHeight", 0);
    EXPECT_FLOAT_EQ(m.getFloat("_WaveHeight"), 2.5f);
    // The clone takes the queue set on the material too; falling back to the shader would give
    // 3000.
    EXPECT_EQ(inst->renderQueue(), 2450);
}

TEST(MaterialFile, ReadsShaderAndPropertiesAndRefusesBadFiles) {
    // Without a path function no shader can be found, so each name gives the error shader. The
    // file is still accepted, which lets the test check the properties without any shader files.
    ShaderLibrary lib(nullptr);
    auto tex = std::make_shared<Texture2D>(1, 1);
    // Stands in for the texture loader: it knows one path, and for others returns null with the
    // reason in err.
    auto textures = [&](const std::string& path, std::string& err) -> std::shared_ptr<Texture> {
        if (path == "textures/sand.png") return tex;
        err = "no " + path;
        return nullptr;
    };
    std::string err;
    LogCapture log;
    auto m = MaterialFile::parse(R"({"shader": "Standard", "queue": 2100, "floats": {"_Glossiness": 0.75},
        "colours": {"_Color": [1, 0.5, 0]}, "vectors": {"_Wind": [1, 2]},
        "textures": {"_MainTex": {"path": "textures/sand.png", "scale": [4, 2], "offset": [0.5, 0]},
                     "_Missing": "textures/none.png"}})",
                                 "materials/sand.mat", lib, textures, err);
    ASSERT_TRUE(m) << err;
    // The name is the file name without folder and extension.
    EXPECT_EQ(m->name, "sand");
    EXPECT_EQ(m->shader()->name(), "Hidden/Error") << "no shaders folder in this library";
    EXPECT_EQ(m->renderQueue(), 2100);
    EXPECT_FLOAT_EQ(m->getFloat("_Glossiness"), 0.75f);
    // Three numbers make a colour with alpha 1, whereas the vector below fills its missing
    // components with 0.
    EXPECT_EQ(m->getColour("_Color"), Colour(1, 0.5f, 0, 1));
    EXPECT_EQ(m->getVector("_Wind"), Vec4(1, 2, 0, 0));
    EXPECT_EQ(m->getTexture("_MainTex"), tex);
    EXPECT_EQ(m->textureScale("_MainTex"), Vec2(4, 2));
    EXPECT_EQ(m->textureOffset("_MainTex"), Vec2(0.5f, 0));
    EXPECT_FALSE(m->hasTexture("_Missing"));
    // A texture that fails to load costs a log entry and leaves the property without a texture,
    // but does not refuse the material.
    EXPECT_EQ(log.count("texture \"_Missing\" left unset", true), 1);

    // Broken JSON, a wrong top level, no shader, an unknown member, and then values of the wrong
    // type, length or range. A colour of two numbers is refused although a vector of two is read
    // above.
    const char* bad[] = {
        "not json", "[]", R"({"floats": {}})", R"({"shader": "S", "extra": 1})", R"({"shader": "S", "floats": {"_A": "x"}})",
        R"({"shader": "S", "colours": {"_C": [1, 2]}})", R"({"shader": "S", "queue": -5})",
        R"({"shader": "S", "textures": {"_T": 3}})", R"({"shader": "S", "textures": {"_T": {"scale": [1]}}})",
    };
    for (const char* text : bad) {
        // Cleared so that a message left by the previous row cannot pass for this one's.
        err.clear();
        EXPECT_FALSE(MaterialFile::parse(text, "bad.mat", lib, textures, err)) << text;
        EXPECT_EQ(err.rfind("material 'bad.mat': ", 0), 0u) << err;
    }
}

}  // namespace
}  // namespace eng
