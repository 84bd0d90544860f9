// The HTTP client: one request over http or https on a thread of its own,
// with certificate and host checks always on, a cap on the reply size, a
// time-out, and cancellation. Callers poll the task (the system's waits
// tick on the window layer's clock, so tests can run them in virtual time).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ZQP_Http_Request {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;                  // POST only
  // Real-time limit of the whole transfer (0: none); callers that wait on a
  // virtual clock apply their own limit as well.
  double timeout_seconds = 30;
  // A larger reply fails the transfer with a report; 0 takes the setting.
  uint64_t maximum_reply_bytes = 0;
};

enum ZQP_Http_State : uint32_t {
  ZQP_HTTP_RUNNING = 1,
  ZQP_HTTP_FINISHED = 2,  // the whole reply arrived (any HTTP status)
  ZQP_HTTP_FAILED = 3,    // a transport error, refused address or oversized reply
  ZQP_HTTP_CANCELLED = 4,
};

class ZQP_Http_Task {
 public:
  // Starts the transfer. An address that is not http or https fails at once
  // (no connection is made).
  static std::shared_ptr<ZQP_Http_Task> start(const ZQP_Http_Request &request);
  ~ZQP_Http_Task();

  ZQP_Http_State state() const { return state_.load(); }
  // Stops the transfer; a finished one keeps its state.
  void cancel();
  // Waits (real time) until the transfer is no longer running.
  void join();
  uint64_t received_bytes() const { return received_.load(); }
  long status_code() const;
  // The reply's Content-Type header as sent ("" when none) and the address
  // the reply came from after redirects ("" before the reply).
  std::string content_type() const;
  std::string effective_url() const;
  std::string error() const;
  // The reply body collected so far (all of it once finished).
  std::string body() const;
  // The body handed over without a copy; the task keeps nothing of it.
  std::string take_body();
  // The storage the body takes: never more than the cap, and exactly the
  // announced length when the server gives one.
  size_t held_bytes() const;

 private:
  ZQP_Http_Task() = default;
  void run(ZQP_Http_Request request);
  friend size_t zqp_http_write(char *, size_t, size_t, void *);
  friend int zqp_http_progress(void *, int64_t, int64_t, int64_t, int64_t);

  std::atomic<ZQP_Http_State> state_{ZQP_HTTP_RUNNING};
  std::atomic<bool> cancel_requested_{false};
  std::atomic<uint64_t> received_{0};
  uint64_t cap_ = 0;
  bool over_cap_ = false;
  void *curl_ = nullptr;  // the transfer's handle while it runs
  mutable std::mutex mutex_;
  std::string body_;
  std::string error_;
  long status_ = 0;
  std::string content_type_;
  std::string effective_url_;
  std::thread thread_;
};

extern "C" {
// The reply-size cap used when a request gives none (default 256 MiB).
void ZQP_set_http_reply_cap(uint64_t bytes);
uint64_t ZQP_http_reply_cap(void);
// Whether the address is one the client fetches (http:// or https://).
int ZQP_http_address_is_allowed(const char *url);
}
