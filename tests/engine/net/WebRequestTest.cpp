/*
 * Runs real HTTP requests from NetSystem against a loopback server and checks the status, error
 * text and body that each one ends with. A test starts a request with get() and then calls pump()
 * until done() turns true, so the test's own thread drives the transfer. The fixture builds a new
 * server and a new NetSystem for each test, so no setting or count carries over. The last test
 * uses an Engine with its own NetSystem instead, where engine frames take the place of the pump
 * loop.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "LoopbackHttpServer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/net/NetSystem.h"

namespace eng::test {
namespace {

// Pumps until the request is done, for at most `limit`.
bool pumpUntilDone(NetSystem& net, const std::shared_ptr<WebRequest>& req,
                   std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    // The steady clock keeps a change of the system time from stretching or cutting the wait.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!req->done() && std::chrono::steady_clock::now() < deadline) {
        net.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asks again instead of reporting a timeout, so a request that finished in the last pump still
    // counts.
    return req->done();
}

struct WebRequestTest : ::testing::Test {
    // Declared before net, so it is destroyed after it: requests still open at the end of a test
    // are dropped while their server exists.
    LoopbackHttpServer server;
    NetSystem net;

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a
    // timeout the caller therefore gets an unfinished request, and its own checks run on that.
    std::shared_ptr<WebRequest> fetch(const std::string& url, WebRequestOptions options = {}) {
        auto req = net.get(url, options);
        EXPECT_TRUE(pumpUntilDone(net, req)) << url;
        return req;
    }
};

TEST_F(WebRequestTest, StatusCodesAndBodies) {
    struct Case {
        std::string path;
        long status;
        bool ok;
        std::string body;
    } cases[] = {
        {"/status/200", 200, true, "status 200"},
        {"/status/204", 204, true, ""},
        {"/status/404", 404, false, "status 404"},  // an error, its body kept
        {"/status/500", 500, false, "status 500"},
        {"/nowhere", 404, false, "not found"},
    };
    for (const auto& c : cases) {
        auto req = fetch(server.url(c.path));
        EXPECT_EQ(req->status(), c.status) << c.path;
        // An error status must set the error text even though the answer arrived whole, so callers
        // can test error() alone.
        EXPECT_EQ(req->error().empty(), c.ok) << c.path << ": " << req->error();
        EXPECT_EQ(req->text(), c.body) << c.path;
    }
    EXPECT_EQ(net.activeCount(), 0u);
}

TEST_F(WebRequestTest, BinaryBodyArrivesByteForByte) {
    auto req = fetch(server.url("/bytes"));
    ASSERT_TRUE(req->succeeded()) << req->error();
    // Has to stop the test on a mismatch, since the loop below indexes 256 bytes.
    ASSERT_EQ(req->bytes().size(), 256u);
    // Byte i holds the value i, so zero, line ends and values above 127 all occur; a body cut at a
    // zero or converted as text would show here.
    for (std::size_t i = 0; i < 256; ++i) EXPECT_EQ(req->bytes()[i], i);
}

TEST_F(WebRequestTest, BodyShorterThanDeclaredIsAnError) {
    auto req = fetch(server.url("/truncated"));
    EXPECT_FALSE(req->error().empty());
    EXPECT_NE(req->error().find("shorter"), std::string::npos) << req->error();
}

TEST_F(WebRequestTest, BodyCapHoldsWithAndWithoutDeclaredLength) {
    WebRequestOptions small;
    small.maxBodyBytes = 10000;
    struct Case {
        std::string path;
        bool ok;
    } cases[] = {
        {"/size/10000", true},       // exactly at the cap
        {"/size/10001", false},      // refused from its declared length
        {"/chunked/10000", true},
        {"/chunked/200000", false},  // no length declared: stopped while receiving
    };
    for (const auto& c : cases) {
        auto req = fetch(server.url(c.path), small);
        EXPECT_EQ(req->succeeded(), c.ok) << c.path << ": " << req->error();
        // Checked for refused bodies too: whatever part of the 200000 bytes was kept before the
        // stop may not exceed the cap.
        EXPECT_LE(req->text().size(), small.maxBodyBytes) << c.path;
        if (!c.ok) {
            EXPECT_NE(req->error().find("larger than 10000"), std::string::npos) << req->error();
        }
    }
}

TEST_F(WebRequestTest, RedirectsAreFollowedOnlyWithinLimitAndToWebSchemes) {
    auto fine = fetch(server.url("/redirect?to=/status/200"));
    EXPECT_TRUE(fine->succeeded()) << fine->error();
    EXPECT_EQ(fine->text(), "status 200");

    auto loop = fetch(server.url("/loop"));
    EXPECT_FALSE(loop->error().empty());
    EXPECT_EQ(server.hits("/loop"), 6);  // the first request and five redirects

    for (std::string target : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/x"}) {
        auto req = fetch(server.url("/redirect?to=" + target));
        EXPECT_FALSE(req->error().empty()) << target;
        // An error alone would not show that the local file stayed unread, so the body is searched
        // for text that file would contain.
        EXPECT_EQ(req->text().find("root:"), std::string::npos) << target;
    }
}

TEST_F(WebRequestTest, OnlyWebUrlsAreFetched) {
    struct Case {
        const char* url;
        bool web;
    } cases[] = {
        {"http://example.com/a", true},
        {"HTTPS://example.com", true},
        {"http://127.0.0.1:8080/x?y=1#z", true},
        {"http://[::1]:8080/", true},
        {"file:///etc/passwd", false},
        {"ftp://example.com/", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {"http:///path", false},
        {"http://exa mple.com/", false},
        {"http://example.com/\n", false},
        {"http://user:pw@example.com/", false},
        {"http://example.com:80x/", false},
        {"http://[::1/", false},
        {"//example.com/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isWebUrl(c.url), c.web) << c.url;
        // Only the refused addresses are passed to get(), so the test never contacts the outside
        // hosts in the table.
        if (!c.web) {
            auto req = net.get(c.url);
            EXPECT_TRUE(req->done()) << c.url;  // refused at once, nothing sent
            EXPECT_FALSE(req->error().empty()) << c.url;
        }
    }
    EXPECT_EQ(net.activeCount(), 0u);
}

TEST_F(WebRequestTest, PumpDoesNotWaitForASlowBodyAndLowSpeedEndsIt) {
    WebRequestOptions options;
    options.lowSpeedBytesPerSecond = 1000;  // the server sends 10 bytes a second
    options.lowSpeedSeconds = 1;
    auto req = net.get(server.url("/slow"), options);
    net.pump();
    // A pump that waited for the body would return with the request done.
    EXPECT_FALSE(req->done());
    ASSERT_TRUE(pumpUntilDone(net, req));
    EXPECT_FALSE(req->error().empty());
    // At 10 bytes a second, even the full 15 second wait brings only about 150 bytes.
    EXPECT_LT(req->text().size(), 1000u);
}

TEST_F(WebRequestTest, ConnectionRefusedIsAnErrorWithoutStatus) {
    int closedPort = 0;
    {
        // Lives just long enough to supply a port number; the inner scope ends it before the
        // fetch, so nothing listens there any more.
        LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    auto req = fetch("http://127.0.0.1:" + std::to_string(closedPort) + "/");
    EXPECT_FALSE(req->error().empty());
    // Zero means that no HTTP answer came, which sets this apart from an error status sent by a
    // server.
    EXPECT_EQ(req->status(), 0);
}

TEST_F(WebRequestTest, CancelEndsARunningRequest) {
    auto req = net.get(server.url("/slow"));
    net.pump();
    req->cancel();
    // One pump after cancel() must be enough to settle the request, so there is no wait loop here.
    net.pump();
    EXPECT_TRUE(req->done());
    EXPECT_EQ(req->error(), "cancelled");
    EXPECT_EQ(net.activeCount(), 0u);
}

TEST_F(WebRequestTest, NoNetworkOverrideFailsAtOnce) {
    net.reachability().setOverride(NetworkReach::NotReachable);
    auto req = net.get(server.url("/status/200"));
    EXPECT_TRUE(req->done());
    EXPECT_EQ(req->error(), "no network connection");
    // Shows that the request failed before anything reached the server.
    EXPECT_EQ(server.hits("/status/200"), 0);
    // A carrier network counts as connected, and the same NetSystem must work again once the
    // override changes.
    net.reachability().setOverride(NetworkReach::ViaCarrierDataNetwork);
    EXPECT_TRUE(fetch(server.url("/status/200"))->succeeded());
}

TEST_F(WebRequestTest, ServedFolderAnswersAtTheNextPump) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(SEA_BINARY_DIR) / "net_served";
    fs::create_directories(dir / "sub");
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // request reads it.
    std::ofstream(dir / "sub" / "a.json") << "{\"Version\":3}";
    net.serveFolder("https://promo.test/", dir.string());

    auto ok = net.get("https://promo.test/sub/a.json?cache=1");
    auto missing = net.get("https://promo.test/sub/b.json");
    // This path leaves the folder and comes back to a file that exists, so the 400 is for the ".."
    // and not for a missing file.
    auto escape = net.get("https://promo.test/../net_served/sub/a.json");
    EXPECT_FALSE(ok->done());
    net.pump();
    EXPECT_TRUE(ok->succeeded());
    EXPECT_EQ(ok->text(), "{\"Version\":3}");
    EXPECT_EQ(missing->status(), 404);
    EXPECT_FALSE(missing->error().empty());
    EXPECT_EQ(escape->status(), 400);
    EXPECT_TRUE(escape->text().empty());

    // Special files and names the file system cannot look up are missing, and never hang or throw.
    fs::remove(dir / "fifo");
    // Opening a fifo to read blocks until a writer appears. mkfifo fails on an existing name,
    // hence the removal of one left by an earlier run.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::remove(dir / "loop");
    // A link to itself can never be resolved, and the throwing std::filesystem calls raise an
    // exception on it.
    fs::create_symlink(dir / "loop", dir / "loop");
    // 300 characters exceed the usual 255 byte limit for a file name, and "sub" exists but is a
    // folder, so existing is not enough to be served.
    for (const std::string& rel : std::vector<std::string>{"fifo", "loop", std::string(300, 'n'), "sub"}) {
        std::shared_ptr<WebRequest> r;
        ASSERT_NO_THROW(r = net.get("https://promo.test/" + rel)) << rel.substr(0, 8);
        net.pump();
        EXPECT_EQ(r->status(), 404) << rel.substr(0, 8);
    }
}

// A staged routine waits for a request across engine frames.
class Fetcher : public Behaviour {
public:
    std::string url;
    std::string got;
    std::string error;
    bool finished = false;
    // The request is held in the coroutine's frame and so outlives each suspension. finished is
    // set last, so whoever sees it true can read got and error.
    Routine fetch() {
        auto req = engine().system<NetSystem>()->get(url);
        co_await req->untilDone();
        got = req->text();
        error = req->error();
        finished = true;
    }
};

TEST_F(WebRequestTest, StagedRoutineWaitsAcrossFrames) {
    Engine engine;
    // Must come before the routine starts, because fetch() uses the system it looks up without a
    // null check.
    NetSystem* sys = engine.addSystem(std::make_unique<NetSystem>());
    auto* f = engine.createObject("Fetcher")->add<Fetcher>();
    f->url = server.url("/status/200");
    f->startRoutine(f->fetch());
    EXPECT_FALSE(f->finished);
    // Each turn sleeps at least 1 ms, so the request gets 5 seconds or more of real time before
    // the test gives up.
    for (int i = 0; i < 5000 && !f->finished; ++i) {
        engine.frame(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(f->finished);
    EXPECT_EQ(f->got, "status 200");
    EXPECT_EQ(f->error, "");
    EXPECT_EQ(sys->activeCount(), 0u);
}

}  // namespace
}  // namespace eng::test
