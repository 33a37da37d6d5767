#pragma once
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A tiny HTTP/1.1 server on 127.0.0.1 for tests: it listens on a free port,
// answers each connection once from a table of routes and closes it. It runs
// on a thread of its own and stops when destroyed, or by itself after
// `lifetime` so a stuck test never leaves it running. Routes may change
// while it runs.
class LocalHttpServer {
 public:
  struct Response {
    int status = 200;
    std::string body;
    std::map<std::string, std::string> headers;  // e.g. "Content-Type"
    bool hang = false;  // read the request, then never answer
  };
  struct Request {
    std::string method, path, body;
    std::map<std::string, std::string> headers;  // names in lower case
  };

  explicit LocalHttpServer(std::chrono::seconds lifetime = std::chrono::seconds(60));
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  bool Running() const { return listenFd_ >= 0; }
  int Port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string Url(const std::string& path) const;
  void Route(const std::string& path, Response response);
  // The requests served so far, oldest first.
  std::vector<Request> Requests() const;

  // gzip-compressed bytes of `text`.
  static std::string Gzip(const std::string& text);

 private:
  void Serve();
  void Handle(int fd);

  int listenFd_ = -1;
  int port_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Response> routes_;
  std::vector<Request> requests_;
  std::vector<int> hanging_;
  std::thread thread_;
};

}  // namespace testing_support
