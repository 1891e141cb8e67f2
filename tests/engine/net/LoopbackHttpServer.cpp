/*
 * Accepts connections on one thread and answers each on a thread of its own, which reads a single
 * request, picks a reply by path and closes the socket. The hit counts, the files and the list of
 * connection threads are shared under one mutex, while the stop flag is atomic so that loops can
 * poll it without locking. Replies are sent outside the lock, so a slow one does not hold up other
 * connections or the test itself.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>

namespace eng::test {

namespace {

// send may take just part of the data, so it repeats from where the last call stopped.
// MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE could
// end the whole test process.
bool sendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Each line in extra must bring its own line break, since the one added here is the blank line
// that ends the headers.
std::string head(int code, const std::string& extra) {
    return "HTTP/1.1 " + std::to_string(code) + " X\r\nConnection: close\r\n" + extra + "\r\n";
}

std::string response(int code, const std::string& body, const std::string& extra = "") {
    return head(code, extra + "Content-Length: " + std::to_string(body.size()) + "\r\n") + body;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;  // an ephemeral port
    // Port 0 lets the system choose a free port, so the real number has to be read back with
    // getsockname. If bind or listen fails, port_ stays 0.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(listenFd_, 16) == 0) {
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    // Started last, because the thread uses listenFd_ at once.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

// The accept thread is joined first, so no connection can be added afterwards. The connection
// threads are then moved out under the lock but joined without it: serve takes the same mutex, and
// joining while holding it could deadlock.
LoopbackHttpServer::~LoopbackHttpServer() {
    stop_ = true;
    acceptThread_.join();
    std::vector<std::thread> conns;
    {
        std::lock_guard lock(mutex_);
        conns.swap(connections_);
    }
    for (auto& t : conns) t.join();
    ::close(listenFd_);
}

int LoopbackHttpServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

void LoopbackHttpServer::setFile(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(body);
}

void LoopbackHttpServer::removeFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    files_.erase(path);
}

void LoopbackHttpServer::acceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // Waits 20 ms at most, so a stop request is noticed soon even when nobody connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        // The descriptor is captured by value and belongs to this thread, which closes it however
        // serve returns. A finished thread stays in the list until the destructor joins it.
        connections_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

void LoopbackHttpServer::serve(int fd) {
    std::string request;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Reads up to the blank line that ends the headers, giving up after 5 seconds, on a stop
    // request or when the peer closes. Reading also ends once 8192 bytes have arrived.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192) {
        if (stop_ || std::chrono::steady_clock::now() > deadline) return;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        char buf[1024];
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        request.append(buf, static_cast<std::size_t>(n));
    }
    // The target sits between the first two spaces: "GET /a?b=1 HTTP/1.1" gives target "/a?b=1",
    // path "/a" and query "b=1".
    std::size_t sp1 = request.find(' ');
    std::size_t sp2 = request.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos) return;
    std::string target = request.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string path = target.substr(0, target.find('?'));
    std::string query = target.find('?') == std::string::npos ? "" : target.substr(target.find('?') + 1);
    std::optional<std::string> file;
    {
        // Counted before any reply goes out, so a client that has its answer finds the hit
        // recorded, 404s included. The body is copied so that setFile or removeFile can change the
        // map while it is being sent.
        std::lock_guard lock(mutex_);
        ++hits_[path];
        if (auto it = files_.find(path); it != files_.end()) file = it->second;
    }

    if (file) {
        sendAll(fd, response(200, *file));
    } else if (path.rfind("/status/", 0) == 0) {
        std::string code = path.substr(8);
        sendAll(fd, response(std::stoi(code), "status " + code));
    } else if (path == "/bytes") {
        std::string body;
        for (int i = 0; i < 256; ++i) body += static_cast<char>(i);
        sendAll(fd, response(200, body));
    } else if (path.rfind("/size/", 0) == 0) {
        sendAll(fd, response(200, std::string(std::stoul(path.substr(6)), 'x')));
    } else if (path.rfind("/chunked/", 0) == 0) {
        std::size_t left = std::stoul(path.substr(9));
        if (!sendAll(fd, head(200, "Transfer-Encoding: chunked\r\n"))) return;
        while (left > 0 && !stop_) {
            // Each chunk is its size in hex, the data and a line break. 5000 bytes go out as
            // "1000" with 4096 bytes, then "388" with 904, and a zero-size chunk ends the body.
            std::size_t n = std::min<std::size_t>(left, 4096);
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", n);
            if (!sendAll(fd, size + std::string(n, 'x') + "\r\n")) return;
            left -= n;
        }
        sendAll(fd, "0\r\n\r\n");
    } else if (path == "/truncated") {
        // Returning after 10 of the 100 promised bytes closes the socket, which the client sees as
        // a body cut short.
        sendAll(fd, head(200, "Content-Length: 100\r\n") + std::string(10, 't'));
    } else if (path == "/slow") {
        if (!sendAll(fd, head(200, "Content-Length: 1000\r\n"))) return;
        // The full body would take 100 seconds; checking the flag before each byte lets the
        // destructor finish after about one pause.
        for (int i = 0; i < 1000 && !stop_; ++i) {
            if (!sendAll(fd, "s")) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    } else if (path == "/loop") {
        sendAll(fd, response(302, "", "Location: /loop\r\n"));
    } else if (path == "/redirect" && query.rfind("to=", 0) == 0) {
        sendAll(fd, response(302, "", "Location: " + query.substr(3) + "\r\n"));
    } else {
        sendAll(fd, response(404, "not found"));
    }
}

}  // namespace eng::test
