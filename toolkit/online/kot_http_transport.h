// Carries one page-view server request at a time over HTTP or HTTPS and
// hands the reply body back. The send blocks its caller in ticks of 100 ms
// on the window layer's clock (tests run it in virtual time): a monitored
// transfer asks its progress callback once a second whether to go on; an
// unmonitored one gives up after 301 ticks; the request itself times out
// after 30 s.
#pragma once

#include "foundation/core/zq_root.h"

#include <memory>
#include <mutex>
#include <string>

class KOF_Bytes;
class KOT_Page_View_Server_Request;
class ZQP_Http_Task;
struct QC_Socket_Connection;
typedef QC_Socket_Connection QC_Connection;

// Transport states.
enum KOT_Transport_State : uint32_t {
  KOT_TRANSPORT_IDLE = 0,
  KOT_TRANSPORT_SENDING = 1,
  KOT_TRANSPORT_FINISHED = 2,  // the whole reply arrived (any HTTP status)
  KOT_TRANSPORT_FAILED = 3,
  KOT_TRANSPORT_STOPPED = 4,   // timed out by the tick limit or cancelled
};

class KOT_HTTP_Transport : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_HTTP_Transport)

  KOT_Page_View_Server_Request *request = nullptr;  // not owned
  uint32_t state = KOT_TRANSPORT_IDLE;
  QC_Connection *transfer_record = nullptr;  // not owned
  uint8_t has_session = 0;

  KOT_HTTP_Transport *KOF_init() override;
  KOT_HTTP_Transport *KOT_init_with_transfer_record(QC_Connection *record);

  void KOT_open_connection() {}
  void KOT_begin_session() { has_session = 1; }
  void KOT_end_session() {}
  // True when the whole reply arrived.
  uint8_t KOT_send_request();
  // Copies a finished reply out (targets are untouched without one), then
  // drops it and returns to idle. The body is taken over from the HTTP
  // task as it arrived: this copy into the caller's object is its only one.
  void KOT_copy_reply_to_bytes(KOF_Bytes *bytes);
  void KOT_copy_reply_to_string(KOF_String *string);
  void KOT_cancel_session();

  KOT_Page_View_Server_Request *get_KOT_request() const { return request; }
  void set_KOT_request(KOT_Page_View_Server_Request *builder) { request = builder; }
  uint32_t get_KOT_state() const { return state; }

 protected:
  ~KOT_HTTP_Transport() override;

 private:
  std::shared_ptr<ZQP_Http_Task> task_;
  std::string reply_body_;  // the finished reply, moved out of its task
  std::mutex lock_;  // the record's received counter and its callback
};

extern "C" {
// The request time-out and the unmonitored tick limit, in the transport's
// own units (30 s; 300 ticks of 100 ms).
extern const double KOT_transport_request_timeout;
extern const uint32_t KOT_transport_tick_limit;
}
