// A small HTTP server on 127.0.0.1 for tests: it accepts connections on a
// thread, reads each request whole (headers and a Content-Length body),
// records it, and answers with the reply the test set: canned bytes, or
// silence (the connection stays open, unanswered, until the server stops).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ZQP_Test_Http_Server {
 public:
  ZQP_Test_Http_Server() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address);
    listen(listener_, 16);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~ZQP_Test_Http_Server() {
    stop_.store(true);
    thread_.join();
    close(listener_);
    for (int fd : held_) close(fd);
  }

  int port() const { return port_; }
  std::string url(const std::string &path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // A 200 reply with this body (status and body may be set separately);
  // `content_type`, when given, is sent as the Content-Type header.
  void reply_with(const std::string &body, int status = 200, const std::string &content_type = "") {
    std::lock_guard<std::mutex> lock(mutex_);
    reply_ = "HTTP/1.1 " + std::to_string(status) + " X\r\n" +
             (content_type.empty() ? std::string() : "Content-Type: " + content_type + "\r\n") + "Content-Length: " +
             std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    silent_ = false;
  }
  // Requests are accepted and never answered.
  void stay_silent() {
    std::lock_guard<std::mutex> lock(mutex_);
    silent_ = true;
  }
  std::vector<std::string> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void serve() {
    while (!stop_.load()) {
      pollfd p{listener_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      std::string request = read_request(fd);
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
      if (silent_) {
        held_.push_back(fd);
        continue;
      }
      size_t sent = 0;
      while (sent < reply_.size()) {
        ssize_t n = send(fd, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
      }
      close(fd);
    }
  }
  std::string read_request(int fd) {
    std::string data;
    char buffer[4096];
    size_t expected = std::string::npos;
    while (!stop_.load()) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      data.append(buffer, size_t(n));
      size_t end = data.find("\r\n\r\n");
      if (end != std::string::npos && expected == std::string::npos) {
        size_t at = data.find("Content-Length: ");
        size_t body = at != std::string::npos && at < end ? std::strtoul(data.c_str() + at + 16, nullptr, 10) : 0;
        expected = end + 4 + body;
      }
      if (expected != std::string::npos && data.size() >= expected) break;
    }
    return data;
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::string reply_;
  bool silent_ = false;
  std::vector<std::string> requests_;
  std::vector<int> held_;
  std::thread thread_;
};
