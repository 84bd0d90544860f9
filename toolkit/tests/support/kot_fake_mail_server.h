// A fake mail server for tests of the mail client and of what sends mail
// through it (the page-view server's account mail).
#pragma once

#include "platform/net/zqp_tls.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

// A mail server on 127.0.0.1 with scripted replies: it greets, then
// answers each command line with what the script gives (by command word
// and how often that word came), reads the data up to "." and answers it
// under the word "." too. Every read waits at most a few seconds, so a
// client that goes quiet ends the session instead of holding the test.
class Fake_Mail_Server {
 public:
  using Script = std::function<std::string(const std::string &word, int repeat)>;

  // With certificate and key files the server answers STARTTLS and goes
  // on over TLS.
  explicit Fake_Mail_Server(Script script, std::string certificate = "", std::string key = "")
      : script_(std::move(script)), certificate_(std::move(certificate)), key_(std::move(key)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address);
    listen(listener_, 4);
    socklen_t size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }

  ~Fake_Mail_Server() { finish(); }

  // Waits for the session to end (or for the accept to give up).
  void finish() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
  }

  uint16_t port() const { return port_; }
  int connections() const { return connections_; }
  bool closed_by_client() const { return closed_by_client_; }
  // Every command line (without CR LF) in order; the data as one entry
  // "DATA-TEXT" followed by the text.
  std::vector<std::string> lines() const { return lines_; }
  std::string data() const { return data_; }
  // The index of the first line that came over TLS (-1: none did).
  int first_tls_line() const { return first_tls_line_; }
  int count_of(const std::string &prefix) const {
    int n = 0;
    for (const std::string &line : lines_) n += line.rfind(prefix, 0) == 0;
    return n;
  }

 private:
  void serve() {
    int client = -1;
    for (int waited = 0; waited < 100 && client < 0; ++waited) {
      pollfd ready{listener_, POLLIN, 0};
      if (poll(&ready, 1, 50) == 1) client = accept(listener_, nullptr, nullptr);
      else if (stop_) break;
    }
    if (client < 0) return;
    ++connections_;
    send_text(client, greeting_);
    std::map<std::string, int> repeats;
    std::string pending;
    bool in_data = false;
    for (;;) {
      size_t end = pending.find("\r\n");
      if (end == std::string::npos) {
        pollfd ready{client, POLLIN, 0};
        if (!tls_ && poll(&ready, 1, 5000) != 1) break;
        char buffer[4096];
        ssize_t got = tls_ ? ZQP_tls_read(tls_, buffer, sizeof buffer) : recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
          closed_by_client_ = got == 0;
          break;
        }
        pending.append(buffer, size_t(got));
        continue;
      }
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 2);
      if (in_data) {
        if (line != ".") {
          // A leading "." the sender doubled is taken off again.
          data_ += (line.rfind("..", 0) == 0 ? line.substr(1) : line) + "\r\n";
          continue;
        }
        in_data = false;
        lines_.push_back(".");
      } else {
        lines_.push_back(line);
      }
      if (tls_ && first_tls_line_ < 0) first_tls_line_ = int(lines_.size()) - 1;
      std::string word = line.substr(0, line.find_first_of(" :"));
      if (lines_.back() != line) word = ".";
      if (word == "STARTTLS" && !certificate_.empty() && !tls_) {
        send_text(client, "220 go ahead\r\n");
        tls_ = ZQP_tls_start_server(client, certificate_.c_str(), key_.c_str());
        if (!tls_) break;
        continue;
      }
      int repeat = repeats[word]++;
      std::string reply = script_(word, repeat);
      if (word == "DATA" && reply.find("354 ") != std::string::npos) in_data = true;
      send_text(client, reply);
    }
    if (tls_) ZQP_tls_end(tls_);
    tls_ = nullptr;
    close(client);
  }

  void send_text(int socket, const std::string &text) {
    if (text.empty()) return;
    if (tls_) ZQP_tls_write(tls_, text.data(), uint32_t(text.size()));
    else send(socket, text.data(), text.size(), MSG_NOSIGNAL);
  }

  Script script_;
  std::string greeting_ = "220 fake.test ready\r\n";
  std::string certificate_, key_;
  ZQP_TLS_Session *tls_ = nullptr;
  int first_tls_line_ = -1;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<bool> closed_by_client_{false};
  std::vector<std::string> lines_;
  std::string data_;
};
