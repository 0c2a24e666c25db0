/*
 * Serves fixed HTTP answers from a background thread on a loopback port the kernel picks. The
 * constructor binds and listens, then starts loop, which polls the listener every 50 ms so that
 * the destructor's stopping_ flag is seen, and hands each accepted client to serve_one, one at a
 * time. answer and redirect run on the test's thread and edit maps under mutex_ that serve_one
 * reads. Each of the two erases the path from the other map, so a path holds an answer or a
 * redirect, not both. serve_one records every requested path, sends 404 for unknown paths and
 * closes after each reply.
 */
#include "testing/test_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace morv::updater::testing {

namespace {

// Binding to port 0 lets the kernel choose a free port; getsockname then reads the chosen one back
// into `port`.
int bind_loopback(int& port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("bind failed");
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// MSG_NOSIGNAL makes a send to a client that hung up fail instead of raising SIGPIPE, which would
// end the test program; the rest of the data is then dropped.
void send_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
}

}  // namespace

TestServer::TestServer() {
  listener_ = bind_loopback(port_);
  listen(listener_, 8);
  thread_ = std::thread([this] { loop(); });
}

TestServer::~TestServer() {
  // Set before join: loop sees the flag within one 50 ms poll and returns, so join does not wait
  // forever.
  stopping_ = true;
  thread_.join();
  close(listener_);
}

void TestServer::answer(const std::string& path, Answer answer) {
  std::lock_guard lock(mutex_);
  redirects_.erase(path);
  answers_[path] = std::move(answer);
}

void TestServer::redirect(const std::string& path, const std::string& location) {
  std::lock_guard lock(mutex_);
  answers_.erase(path);
  redirects_[path] = location;
}

std::string TestServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> TestServer::requested_paths() const {
  std::lock_guard lock(mutex_);
  return requested_;
}

void TestServer::loop() {
  while (!stopping_) {
    pollfd wait{listener_, POLLIN, 0};
    if (poll(&wait, 1, 50) <= 0) continue;
    int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    serve_one(client);
    close(client);
  }
}

void TestServer::serve_one(int client) {
  std::string request;
  char buffer[4096];
  // Reads only up to the blank line that ends the headers; any body is ignored, and a client that
  // closes first gets no reply.
  while (request.find("\r\n\r\n") == std::string::npos) {
    ssize_t got = recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    request.append(buffer, static_cast<std::size_t>(got));
  }
  auto first_space = request.find(' ');
  // The target between the first two spaces: "GET /a.json HTTP/1.1" gives "/a.json".
  auto path = request.substr(first_space + 1, request.find(' ', first_space + 1) - first_space - 1);

  Answer answer{404, "not here", true};
  std::string location;
  {
    std::lock_guard lock(mutex_);
    requested_.push_back(path);
    if (auto it = answers_.find(path); it != answers_.end()) answer = it->second;
    if (auto it = redirects_.find(path); it != redirects_.end()) {
      answer = Answer{302, "moved", true};
      location = it->second;
    }
  }
  std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " Test\r\nConnection: close\r\n";
  if (!location.empty()) head += "Location: " + location + "\r\n";
  // A 204 sends neither body nor length; without announce_length the body ends only when loop
  // closes the connection.
  if (answer.status == 204) {
    answer.body.clear();
  } else if (answer.announce_length) {
    head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
  }
  head += "\r\n";
  send_all(client, head.data(), head.size());
  // Sent in 16384-byte pieces so that a client can report progress between them.
  for (std::size_t at = 0; at < answer.body.size(); at += 16384) {
    send_all(client, answer.body.data() + at, std::min<std::size_t>(16384, answer.body.size() - at));
  }
}

// The port was bound once and released, so a connection to it is refused unless another process
// takes it in between.
int closed_port() {
  int port = 0;
  int fd = bind_loopback(port);
  close(fd);
  return port;
}

}  // namespace morv::updater::testing
