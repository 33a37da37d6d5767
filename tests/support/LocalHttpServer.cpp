/*
 * Answers HTTP requests on a loopback port with prepared responses and keeps the requests for a
 * test to inspect. The constructor binds the socket and starts a thread in Serve, which accepts
 * connections and passes them to Handle one at a time; Handle reads the request, looks up its path
 * and replies. mutex_ guards routes_ and requests_, which callers and the server thread share,
 * while hanging_ is touched on the server thread alone. The destructor stops and joins the thread
 * before it closes the listening socket.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace testing_support {
namespace {

std::string Lower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 can have.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// Reads until the request's headers and its announced body have arrived,
// the peer closes, or two seconds pass.
bool ReadRequest(int fd, LocalHttpServer::Request& out) {
  std::string data;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  size_t headerEnd = std::string::npos, need = 0;
  char buf[4096];
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    // The short wait lets the loop look at the time limit again when no data comes.
    if (poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    data.append(buf, static_cast<size_t>(n));
    if (headerEnd == std::string::npos) {
      headerEnd = data.find("\r\n\r\n");
      if (headerEnd == std::string::npos) continue;
      const std::string head = data.substr(0, headerEnd);
      size_t lineEnd = head.find("\r\n");
      const std::string first = head.substr(0, lineEnd);
      // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the path is the 6 characters
      // "/a?b=1", query included.
      const size_t sp1 = first.find(' '), sp2 = first.find(' ', sp1 + 1);
      out.method = first.substr(0, sp1);
      out.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
      while (lineEnd != std::string::npos) {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        size_t v = colon + 1;
        while (v < line.size() && line[v] == ' ') ++v;
        // Lower-case names make the content-length lookup work however the client spells it; a
        // repeated header keeps its last value.
        out.headers[Lower(line.substr(0, colon))] = line.substr(v);
      }
      if (auto it = out.headers.find("content-length"); it != out.headers.end()) need = std::stoul(it->second);
    }
    // Reached only once the blank line is found; the 4 is the length of "\r\n\r\n", and need stays
    // 0 without a Content-Length.
    if (data.size() >= headerEnd + 4 + need) {
      out.body = data.substr(headerEnd + 4, need);
      return true;
    }
  }
  return false;
}

void WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed connection
    // into an error return instead of a SIGPIPE that would end the process.
    const ssize_t n = send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

LocalHttpServer::LocalHttpServer(std::chrono::seconds lifetime)
    : deadline_(std::chrono::steady_clock::now() + lifetime) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname then reports.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    return;
  }
  listenFd_ = fd;
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  // Serve sees the flag after its current poll of at most 20 ms, or after the request in hand.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) close(listenFd_);
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::Route(const std::string& path, Response response) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(response);
}

std::vector<LocalHttpServer::Request> LocalHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LocalHttpServer::Serve() {
  while (!stop_ && std::chrono::steady_clock::now() < deadline_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const int fd = accept(listenFd_, nullptr, nullptr);
    if (fd >= 0) Handle(fd);
  }
  // Hanging connections stay open without a reply until the server stops or its lifetime ends.
  for (int fd : hanging_) close(fd);
  hanging_.clear();
}

void LocalHttpServer::Handle(int fd) {
  Request req;
  if (!ReadRequest(fd, req)) {
    close(fd);
    return;
  }
  Response res;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the reply is sent, so a client that has its answer will find its request in
    // Requests().
    requests_.push_back(req);
    // Routes match without the query; with no '?' find gives npos and substr keeps the whole path.
    const std::string path = req.path.substr(0, req.path.find('?'));
    auto it = routes_.find(path);
    if (it == routes_.end()) {
      res.status = 404;
      res.body = "not found";
    } else {
      res = it->second;
    }
  }
  if (res.hang) {
    hanging_.push_back(fd);
    return;
  }
  std::string out = "HTTP/1.1 " + std::to_string(res.status) + " " + Reason(res.status) + "\r\n";
  for (const auto& [k, v] : res.headers) out += k + ": " + v + "\r\n";
  out += "Content-Length: " + std::to_string(res.body.size()) + "\r\nConnection: close\r\n\r\n";
  out += res.body;
  WriteAll(fd, out);
  close(fd);
}

std::string LocalHttpServer::Gzip(const std::string& text) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives room for the worst case, so one deflate call with Z_FINISH can complete;
  // the string is then cut to total_out.
  std::string out(deflateBound(&z, text.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace testing_support
