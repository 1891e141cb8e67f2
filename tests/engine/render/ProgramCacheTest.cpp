// Linked programs kept between runs: hits, misses, damaged entries and the folder's bounds, on the
// offscreen GL context. Skipped where the driver offers no program binaries.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/backend/ProgramCache.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/engine/render/RenderFixture.h"

namespace eng::test {
namespace {

// Checks the on-disk program cache against a real GL driver by playing several starts of a program
// within one process. Each start is a new ProgramCache on the same folder, so what a later one
// finds has come through the files. The tests compile and store with link, load through another
// cache, and watch the log through CacheLog to see which refusals are reported. The fixture's
// context must be current first, because the driver query and the programs depend on it.
const std::string kVertex =
    "#version 300 es\nin vec3 a_position;\nuniform mat4 u_mvp;\n"
    "void main() { gl_Position = u_mvp * vec4(a_position, 1.0); }\n";
// The colour is pasted in as GLSL text, so different arguments give different sources and
// therefore different cache entries, while the uniforms stay the same.
std::string fragment(const std::string& colour) {
    return "#version 300 es\nprecision mediump float;\nuniform vec4 u_tint;\nout vec4 o;\n"
           "void main() { o = u_tint * " + colour + "; }\n";
}

// Collects the program cache's log lines while it lives.
class CacheLog {
public:
    CacheLog() {
        // The sink holds this object's address, so the object must stay in place until its
        // destructor removes the sink. rfind with position 0 can match only at the start, which
        // makes it a prefix test.
        id_ = Log::get().addSink([this](const LogEntry& e) {
            if (e.text.rfind("shader cache:", 0) == 0) lines.push_back(e.text);
        });
    }
    ~CacheLog() { Log::get().removeSink(id_); }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

class ProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        context_ = EglOffscreenContext::create(16, 16, false, &err);
        if (!context_ || !context_->makeCurrent()) GTEST_SKIP() << "no offscreen GL here: " << err;
        // Needs the context made current just above. A skip inside SetUp also keeps the test's
        // body from running.
        driver = ProgramCache::queryDriver();
        if (driver.binaryFormats == 0) GTEST_SKIP() << "this driver offers no program binaries";
    }

    // What the backend does on a miss: compile, link with the binary kept, store.
    static GLuint link(ProgramCache& cache, const std::string& vs, const std::string& fs) {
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
        // The hint and the attribute location take effect at the next link, so both are set before
        // glLinkProgram. expectUsable later looks for a_position at 0.
        glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
        glLinkProgram(p);
        // An attached shader is only marked for deletion here; GL frees it once the program is
        // gone.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        EXPECT_TRUE(ok);
        cache.store(vs, fs, p);
        // Callers look for the file or open a second cache right after this call, so the entry has
        // to be written out before returning. The returned program belongs to the caller.
        cache.flush();
        return p;
    }

    // A program that came back whole: linked, its uniforms and attribute where they were.
    static void expectUsable(GLuint p) {
        // A failed ASSERT leaves this helper only, not the calling test, but it keeps the queries
        // below from running on program 0.
        ASSERT_NE(p, 0u);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        EXPECT_TRUE(ok);
        EXPECT_GE(glGetUniformLocation(p, "u_tint"), 0);
        EXPECT_GE(glGetUniformLocation(p, "u_mvp"), 0);
        EXPECT_EQ(glGetAttribLocation(p, "a_position"), 0);
        // Takes over the program: callers pass the result of load straight in and keep no handle.
        glDeleteProgram(p);
    }

    TempFolder dir;
    ProgramCache::Driver driver;

private:
    std::unique_ptr<EglOffscreenContext> context_;
};

TEST_F(ProgramCacheTest, StoredProgramLoadsOnTheNextStartAndOnlyForTheSameSourcesAndDriver) {
    const std::string fs = fragment("vec4(1.0)");
    {
        ProgramCache first(dir.path(), driver);
        EXPECT_EQ(first.load(kVertex, fs), 0u);
        glDeleteProgram(link(first, kVertex, fs));
        EXPECT_TRUE(Files::exists(first.pathFor(kVertex, fs)));
    }
    CacheLog log;
    ProgramCache next(dir.path(), driver);
    expectUsable(next.load(kVertex, fs));

    ProgramCache::Driver updated = driver;
    updated.version += " (updated)";
    // Same folder, same sources, entry still in place: only the version text differs, so a miss
    // here shows that the driver takes part in matching an entry.
    ProgramCache afterUpdate(dir.path(), updated);
    EXPECT_EQ(next.load(kVertex, fragment("vec4(0.5)")), 0u) << "a changed shader misses";
    EXPECT_EQ(next.load(kVertex + " ", fs), 0u) << "any change of the text misses";
    EXPECT_EQ(afterUpdate.load(kVertex, fs), 0u) << "another driver version misses";
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines.empty()) << "a plain miss is not worth a line: " << log.lines.front();
}

TEST_F(ProgramCacheTest, DamagedOrForeignEntryLogsOnceThenIsCompiledAndWrittenAgain) {
    using Bytes = std::vector<std::uint8_t>;
    struct Row {
        const char* what;
        std::function<void(Bytes&)> spoil;
    };
    // Each row spoils the bytes of a valid entry in its own way. In an entry of 1000 bytes the
    // flipped byte is number 516, far beyond the format word at 16.
    const Row rows[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"header cut short", [](Bytes& b) { b.resize(20); }},
        {"binary cut short", [](Bytes& b) { b.resize(b.size() - 1); }},
        {"longer than its header says", [](Bytes& b) { b.push_back(0); }},
        {"a byte of the binary flipped", [](Bytes& b) { b[b.size() / 2 + 16] ^= 0x40; }},
        {"a foreign file", [](Bytes& b) { b.assign({'G', 'I', 'F', '8', '9', 'a', 0, 0}); b.resize(4096, 7); }},
        {"an older layout", [](Bytes& b) { b[4] = static_cast<std::uint8_t>(ProgramCache::kLayoutVersion + 1); }},
        // The format word sits outside the checksum: a format this driver no longer knows.
        {"refused by the driver", [](Bytes& b) { b[16] ^= 0x5a; b[17] ^= 0x5a; }},
    };
    const std::string fs = fragment("vec4(0.25)");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A folder for each row, so that an entry repaired for one cannot serve the next.
        TempFolder folder;
        ProgramCache first(folder.path(), driver);
        glDeleteProgram(link(first, kVertex, fs));
        const std::string path = first.pathFor(kVertex, fs);
        Bytes bytes = *Files::readBytes(path);
        row.spoil(bytes);
        ASSERT_TRUE(Files::writeAtomic(path, std::span<const std::uint8_t>(bytes)));

        // Listening starts after the good entry was stored, so the count covers the refused load
        // and what follows it.
        CacheLog log;
        ProgramCache next(folder.path(), driver);
        EXPECT_EQ(next.load(kVertex, fs), 0u);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "a refused binary leaves no GL error behind";
        glDeleteProgram(link(next, kVertex, fs));

        // A third cache proves that the repaired entry reached the disk. The count below stays at
        // 1, so neither the rewrite nor the good load logs.
        ProgramCache third(folder.path(), driver);
        expectUsable(third.load(kVertex, fs));
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST_F(ProgramCacheTest, OffWithoutBinaryFormatsOrFolder) {
    const std::string fs = fragment("vec4(0.75)");
    {
        ProgramCache on(dir.path(), driver);
        glDeleteProgram(link(on, kVertex, fs));
    }
    // Only the format count is changed, so the entry stored above would still match if the cache
    // looked for it.
    ProgramCache::Driver none = driver;
    none.binaryFormats = 0;
    ProgramCache off(dir.path(), none);
    EXPECT_FALSE(off.enabled());
    EXPECT_EQ(off.load(kVertex, fs), 0u) << "an entry on disk is not read";
    // Uses another source on purpose: a write would show up as a second file instead of replacing
    // the first.
    glDeleteProgram(link(off, kVertex, fragment("vec4(0.1)")));
    EXPECT_EQ(Files::listFolder(dir.path()).size(), 1u) << "nothing is written";

    ProgramCache noFolder("", driver);
    EXPECT_FALSE(noFolder.enabled());
}

TEST_F(ProgramCacheTest, FullFolderDropsTheEntriesUsedLeastRecentlyButNoneOfThisRun) {
    const std::string a = fragment("vec4(0.1)"), b = fragment("vec4(0.2)"), c = fragment("vec4(0.3)");
    std::string pathA, pathB;
    {
        ProgramCache earlier(dir.path(), driver);
        glDeleteProgram(link(earlier, kVertex, a));
        glDeleteProgram(link(earlier, kVertex, b));
        pathA = earlier.pathFor(kVertex, a);
        pathB = earlier.pathFor(kVertex, b);
    }
    const auto now = std::filesystem::file_time_type::clock::now();
    // Set after the earlier cache has finished writing, since a later write would renew the times.
    // By these dates a, at 30 days, would go before b, at 20.
    std::filesystem::last_write_time(pathA, now - std::chrono::hours(24 * 30));
    std::filesystem::last_write_time(pathB, now - std::chrono::hours(24 * 20));

    ProgramCache run(dir.path(), driver);
    run.maxEntries = 2;
    expectUsable(run.load(kVertex, a));  // a is old but used now, and so made young again
    // Storing c makes three entries against a limit of two. Loading a has renewed its time, so b
    // is now the oldest and goes.
    glDeleteProgram(link(run, kVertex, c));
    EXPECT_TRUE(Files::exists(pathA));
    EXPECT_FALSE(Files::exists(pathB));
    EXPECT_TRUE(Files::exists(run.pathFor(kVertex, c)));

    // Bytes bound the folder too; this run's entries stay even when they alone exceed it.
    run.maxBytes = 1;
    glDeleteProgram(link(run, kVertex, b));
    // a, b and c were each loaded or stored by this run, so all three stay, over both the limit of
    // 2 entries and that of 1 byte.
    EXPECT_EQ(Files::listFolder(dir.path()).size(), 3u);
}

// The renderer's own path: a second start draws from the cache, and spoiled entries cost a line
// each and a compile, not the picture; they are whole again on the start after.
TEST(ProgramCacheRender, LaterStartsDrawTheSameFromTheCache) {
    TempFolder device;
    const std::string folder = device / "shader-cache";
    // Each call builds a whole engine and tears it down on return, so one call stands for one
    // start. The folder outlives them and carries the programs over.
    auto draw = [&] {
        RenderWorld w(true, 32, 32, testConfig(), ColourSpace::Gamma, device.path());
        // No real colour is negative, so the caller can tell a missing GL from a wrong picture.
        if (!w.rs) return Rgb{-1, -1, -1};
        w.camera({0, 0, -5}, {0, 0, 0});
        w.object("Box", MeshPrimitives::box({4, 4, 4}), w.material("Unlit/Colour", {1, 0, 0, 1}), {0, 0, 0});
        return rgbAt(w.frame(), 16, 16);
    };
    const Rgb cold = draw();
    if (cold.r < 0) GTEST_SKIP() << "no offscreen GL here";
    const auto entries = Files::listFolder(folder);
    if (entries.empty()) GTEST_SKIP() << "this driver offers no program binaries";
    EXPECT_EQ(cold, (Rgb{255, 0, 0}));

    CacheLog log;
    EXPECT_EQ(draw(), cold);
    EXPECT_TRUE(log.lines.empty());
    for (const FolderEntry& e : entries) ASSERT_TRUE(Files::writeAtomic(folder + "/" + e.name, std::string("junk")));
    EXPECT_EQ(draw(), cold);
    // One line for each spoiled file also shows that this start tried to load every entry the
    // first one wrote.
    EXPECT_EQ(log.lines.size(), entries.size());
    EXPECT_EQ(draw(), cold);
    EXPECT_EQ(log.lines.size(), entries.size()) << "written again whole";
}

}  // namespace
}  // namespace eng::test
