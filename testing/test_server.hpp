#pragma once
// A small HTTP server on 127.0.0.1 for the updater's tests: fixed answers by
// path, one connection at a time, bodies sent in pieces so progress shows.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace morv::updater::testing {

struct Answer {
  int status = 200;
  std::string body;
  bool announce_length = true;  // else the end of the body is the closed connection
};

class TestServer {
 public:
  TestServer();
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  void answer(const std::string& path, Answer answer);
  // Answers `path` with 302 and `location`.
  void redirect(const std::string& path, const std::string& location);
  std::string url(const std::string& path) const;
  std::vector<std::string> requested_paths() const;

 private:
  void loop();
  void serve_one(int client);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::map<std::string, std::string> redirects_;
  std::vector<std::string> requested_;
  std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on (bound once, then released).
int closed_port();

}  // namespace morv::updater::testing
