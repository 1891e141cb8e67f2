#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the web request tests. Each connection gets its own
// thread; every wait is bounded, and the destructor stops and joins everything.
//
// Routes:
//   /status/<code>      that status, body "status <code>"
//   /bytes              200, 256 bytes 0..255
//   /size/<n>           200, n bytes of 'x' with Content-Length
//   /chunked/<n>        200, n bytes of 'x' in chunks, no Content-Length
//   /truncated          Content-Length 100, 10 bytes, then the connection closes
//   /slow               Content-Length 1000, one byte every 100 ms
//   /loop               302 to /loop
//   /redirect?to=<url>  302 to <url> (taken verbatim)
// and any path given a body with setFile (checked first).

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng::test {

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Requests seen for a path (without query).
    int hits(const std::string& path) const;
    // Serves this body with status 200 at the path from now on; removeFile stops it.
    void setFile(const std::string& path, std::string body);
    void removeFile(const std::string& path);

private:
    void acceptLoop();
    void serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::string> files_;
};

}  // namespace eng::test
