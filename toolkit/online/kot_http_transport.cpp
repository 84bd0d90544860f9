/*
 * Turns a server request into an HTTP POST or GET, runs it as a task and polls that task from a
 * blocking loop until it finishes, fails, times out or is stopped. The state field carries the
 * outcome from the send to the two copy methods, which hand out the body only after a finished
 * send and then return the object to idle. A caller sets the request and begins the session before
 * it sends; without a session no task is started.
 */
#include "toolkit/online/kot_http_transport.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "net/client/qc_connection.h"
#include "platform/ui/zqp_clock.h"
#include "platform/web/zqp_http_client.h"
#include "toolkit/online/kot_server_request.h"

#include <chrono>
#include <string>
#include <thread>

extern "C" {
const double KOT_transport_request_timeout = 30.0;
const uint32_t KOT_transport_tick_limit = 300;
}

namespace {

constexpr double k_tick_seconds = 0.1;

// One tick: 100 ms of the clock. In virtual time the clock is advanced and
// the transfer thread gets a moment of real time to move on.
void tick() {
  if (ZQP_clock_is_virtual()) {
    ZQP_clock_advance(k_tick_seconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

bool ascii_only(const KOF_String *text) {
  for (uint32_t i = 0; i < text->length; ++i)
    if (static_cast<unsigned char>(text->characters[i]) >= 128) return false;
  return true;
}

using HT = KOT_HTTP_Transport;

}  // namespace

ZQ_DEFINE_CLASS(KOT_HTTP_Transport, ZQ_Root, {}, {})

KOT_HTTP_Transport *KOT_HTTP_Transport::KOF_init() { return KOT_init_with_transfer_record(nullptr); }

KOT_HTTP_Transport *KOT_HTTP_Transport::KOT_init_with_transfer_record(QC_Connection *record) {
  ZQ_Root::KOF_init();
  transfer_record = record;
  request = nullptr;
  state = KOT_TRANSPORT_IDLE;
  return this;
}

KOT_HTTP_Transport::~KOT_HTTP_Transport() {
  state = KOT_TRANSPORT_FAILED;
  if (task_) task_->cancel();
  task_.reset();
}

uint8_t KOT_HTTP_Transport::KOT_send_request() {
  // Without a request nothing changes: the state and an earlier reply stay as they were.
  if (!request) return 0;
  ZQP_Http_Request http;
  const uint32_t kind = request->get_KOT_request_kind();
  if (kind == KOT_REQUEST_MULTIPART) {
    KOF_String *address = request->get_KOT_address();
    KOF_String *body = request->get_KOT_body();
    http.method = "POST";
    http.url.assign(address->characters, address->length);
    http.body.assign(body->characters, body->length);
    http.headers = {std::string("Content-Type: multipart/form-data; boundary=") + KOT_multipart_boundary};
  } else if (kind == KOT_REQUEST_QUERY) {
    KOF_String *body = request->get_KOT_body();
    // A query request carries its complete URL in the body string, so the address field is not
    // read here.
    http.method = "GET";
    http.url.assign(body->characters, body->length);
    http.headers = {"Content-Type: application/x-www-form-urlencoded"};
  } else {
    return 0;
  }
  state = KOT_TRANSPORT_SENDING;
  // An address with bytes from 128 on, or of another scheme, makes no URL.
  const KOF_String *url_text = kind == KOT_REQUEST_MULTIPART ? request->get_KOT_address() : request->get_KOT_body();
  // http.url is a copy of the same text, so both checks judge the address that would be sent. A
  // refusal drops an earlier reply too.
  if (!ascii_only(url_text) || !ZQP_http_address_is_allowed(http.url.c_str())) {
    state = KOT_TRANSPORT_FAILED;
    std::string().swap(reply_body_);
    return 0;
  }
  http.timeout_seconds = 0;  // the wait below keeps the time-out on the clock
  if (has_session) task_ = ZQP_Http_Task::start(http);

  // A null record, or one of another kind, makes the transfer unmonitored: no byte counter is kept
  // and the tick limit applies.
  const bool monitored = transfer_record && transfer_record->kind == QC_KIND_TIMED_WITH_PROGRESS;
  const double started = ZQP_clock_now();
  for (uint32_t counter = 1;; ++counter) {
    tick();
    if (task_) {
      ZQP_Http_State task_state = task_->state();
      if (monitored) {
        std::lock_guard<std::mutex> lock(lock_);
        // The counter is written under the lock that is also held while the callback runs.
        transfer_record->bytes_read = uint32_t(task_->received_bytes());
      }
      if (task_state == ZQP_HTTP_FINISHED) {
        state = KOT_TRANSPORT_FINISHED;
        break;
      }
      if (task_state == ZQP_HTTP_FAILED || task_state == ZQP_HTTP_CANCELLED) {
        state = KOT_TRANSPORT_FAILED;
        break;
      }
      // The small tolerance lets 300 virtual ticks of 0.1 s count as 30 s even if their
      // floating-point sum falls just short.
      if (ZQP_clock_now() - started >= KOT_transport_request_timeout - 1e-9) {
        state = KOT_TRANSPORT_FAILED;  // the request's own time-out
        break;
      }
    }
    if (monitored) {
      // Ticks 10, 20, 30 and so on ask the callback, which makes one call a second.
      if (counter % 10 == 0 && transfer_record->progress_callback) {
        std::lock_guard<std::mutex> lock(lock_);
        if (transfer_record->progress_callback(transfer_record) == QC_PROGRESS_STOP) {
          state = KOT_TRANSPORT_STOPPED;
          break;
        }
      }
    } else if (counter > KOT_transport_tick_limit) {
      // With a running task the 30 s time-out is met at about tick 300, so this mainly ends a wait
      // that has no task.
      state = KOT_TRANSPORT_STOPPED;
      break;
    }
  }
  // Moving the pointer out leaves task_ null, so a later cancel or the destructor does not touch
  // this task. One still running after a time-out or stop is cancelled here.
  std::shared_ptr<ZQP_Http_Task> finished = std::move(task_);
  if (finished && finished->state() == ZQP_HTTP_RUNNING) finished->cancel();
  if (state == KOT_TRANSPORT_FINISHED && finished) {
    reply_body_ = finished->take_body();
    return 1;
  }
  std::string().swap(reply_body_);
  return 0;
}

void KOT_HTTP_Transport::KOT_copy_reply_to_bytes(KOF_Bytes *bytes) {
  if (bytes && state == KOT_TRANSPORT_FINISHED && !reply_body_.empty())
    bytes->KOF_bytes_copy_elements_count(reinterpret_cast<const uint8_t *>(reply_body_.data()),
                                         uint32_t(reply_body_.size()));
  // Swapping with an empty string also gives back the memory, which clear() need not do.
  std::string().swap(reply_body_);
  state = KOT_TRANSPORT_IDLE;
}

void KOT_HTTP_Transport::KOT_copy_reply_to_string(KOF_String *string) {
  if (string && state == KOT_TRANSPORT_FINISHED && !reply_body_.empty())
    string->KOF_copy_characters_length(reply_body_.data(), uint32_t(reply_body_.size()));
  std::string().swap(reply_body_);
  state = KOT_TRANSPORT_IDLE;
}

void KOT_HTTP_Transport::KOT_cancel_session() {
  if (task_) task_->cancel();
  task_.reset();
  // A later send starts no task until KOT_begin_session sets this again.
  has_session = 0;
}
