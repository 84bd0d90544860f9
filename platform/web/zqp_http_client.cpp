// The HTTP client on libcurl, loaded on first use.
#include "platform/web/zqp_http_client.h"

#include <algorithm>

// Plain declarations: the calls go through the table below, which the
// type-checking macros would not let through.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>

#include <cstring>
#include <strings.h>

#include "platform/loader/zqp_optional_library.h"

namespace {
// Atomic because tasks may start on one thread while another sets the cap. A task copies the value
// when it starts, so a later change reaches only later tasks. 256 << 20 is 268435456 bytes.
std::atomic<uint64_t> reply_cap{256ull << 20};

// The libcurl functions this file calls, looked up once.
#define ZQP_HTTP_CURL_FUNCTIONS(F) \
  F(curl_global_init)              \
  F(curl_easy_init)                \
  F(curl_easy_setopt)              \
  F(curl_easy_perform)             \
  F(curl_easy_getinfo)             \
  F(curl_easy_cleanup)             \
  F(curl_easy_strerror)            \
  F(curl_slist_append)             \
  F(curl_slist_free_all)

// The one function list expands twice, into a slot per function and into the lookup that fills it,
// so a libcurl function added to the list gets both.
struct ZQP_Http_Curl {
  ZQP_HTTP_CURL_FUNCTIONS(ZQP_OPTIONAL_SLOT)
  void bind(ZQP_Optional_Library &found) { ZQP_HTTP_CURL_FUNCTIONS(ZQP_OPTIONAL_BIND) }
};

// The table, with libcurl's global state set up, or nil with the report in
// `error`.
const ZQP_Http_Curl *http_curl(std::string *error) {
  const ZQP_Http_Curl *table = ZQP_optional_table<ZQP_Http_Curl>("The HTTP client", ZQP_CURL_SONAME, error);
  if (!table) return nullptr;
  static std::once_flag global_state;
  // Each task calls this from its own thread, so several may arrive together; call_once lets one
  // do the global set-up while the others wait for it to end.
  std::call_once(global_state, [table] { table->curl_global_init(CURL_GLOBAL_DEFAULT); });
  return table;
}
#undef ZQP_HTTP_CURL_FUNCTIONS
}  // namespace

extern "C" {
// Zero brings back the default and does not mean "no limit".
void ZQP_set_http_reply_cap(uint64_t bytes) { reply_cap.store(bytes ? bytes : (256ull << 20)); }
uint64_t ZQP_http_reply_cap(void) { return reply_cap.load(); }

int ZQP_http_address_is_allowed(const char *url) {
  return url && (strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0);
}
}

// libcurl calls this on the task's thread for each piece of the body. The lock lets body() and
// take_body() run in the meantime. Returning fewer bytes than were offered makes libcurl stop the
// transfer.
size_t zqp_http_write(char *data, size_t size, size_t count, void *context) {
  auto *task = static_cast<ZQP_Http_Task *>(context);
  size_t bytes = size * count;
  std::lock_guard<std::mutex> lock(task->mutex_);
  // Checked before anything is appended, so the body never passes the cap: with a cap of 1000 and
  // 900 bytes held, a piece of 100 fits and one of 101 is refused whole.
  const uint64_t needed = uint64_t(task->body_.size()) + bytes;
  if (needed > task->cap_) {
    task->over_cap_ = true;
    return 0;  // ends the transfer with a write error
  }
  if (needed > task->body_.capacity()) {
    // Room for the announced length at once; otherwise growth by half that
    // stops at the cap, so a reply at the cap never holds twice its bytes.
    curl_off_t announced = -1;
    std::string unused;
    // The announced length is looked up only while the body is empty, so later growth goes by the
    // capacity alone.
    const ZQP_Http_Curl *api = task->body_.empty() && task->curl_ ? http_curl(&unused) : nullptr;
    if (api) api->curl_easy_getinfo(static_cast<CURL *>(task->curl_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // With no usable length, a capacity of 1000 and 1001 bytes needed give room for 1500; a cap of
    // 1200 then cuts that to 1200.
    uint64_t room = announced > 0 && uint64_t(announced) >= needed
                        ? uint64_t(announced)
                        : std::max<uint64_t>(needed, uint64_t(task->body_.capacity()) * 3 / 2);
    task->body_.reserve(size_t(std::min<uint64_t>(room, task->cap_)));
  }
  task->body_.append(data, bytes);
  task->received_.store(task->body_.size());
  return bytes;
}

// A non-zero answer makes libcurl abort the transfer, which is how a cancel request reaches a
// running one.
int zqp_http_progress(void *context, int64_t, int64_t, int64_t, int64_t) {
  return static_cast<ZQP_Http_Task *>(context)->cancel_requested_.load() ? 1 : 0;
}

std::shared_ptr<ZQP_Http_Task> ZQP_Http_Task::start(const ZQP_Http_Request &request) {
  std::shared_ptr<ZQP_Http_Task> task(new ZQP_Http_Task);
  // Settled before the thread exists and not changed afterwards.
  task->cap_ = request.maximum_reply_bytes ? request.maximum_reply_bytes : ZQP_http_reply_cap();
  // A refused task has no thread, so join() and the destructor have nothing to wait for.
  if (!ZQP_http_address_is_allowed(request.url.c_str())) {
    task->error_ = "Only http and https addresses are fetched.";
    task->state_.store(ZQP_HTTP_FAILED);
    return task;
  }
  // The thread gets a plain pointer and its own copy of the request. It does not keep the task
  // alive; the destructor's join keeps the object valid until run() has ended.
  task->thread_ = std::thread(&ZQP_Http_Task::run, task.get(), request);
  return task;
}

// Dropping the last reference cancels the transfer and blocks until the thread ends. Destroying a
// std::thread that is still joinable would end the program.
ZQP_Http_Task::~ZQP_Http_Task() {
  cancel_requested_.store(true);
  if (thread_.joinable()) thread_.join();
}

// The state turns to cancelled at once, though the thread may still be winding down; join() waits
// for that. The exchange succeeds only from running, so a finished or failed task keeps its state.
void ZQP_Http_Task::cancel() {
  cancel_requested_.store(true);
  ZQP_Http_State running = ZQP_HTTP_RUNNING;
  state_.compare_exchange_strong(running, ZQP_HTTP_CANCELLED);
}

void ZQP_Http_Task::join() {
  // A thread cannot join itself, so a call from the task's own thread returns at once.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

long ZQP_Http_Task::status_code() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}

std::string ZQP_Http_Task::content_type() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return content_type_;
}

std::string ZQP_Http_Task::effective_url() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return effective_url_;
}

std::string ZQP_Http_Task::error() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

std::string ZQP_Http_Task::body() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return body_;
}

std::string ZQP_Http_Task::take_body() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string taken;
  taken.swap(body_);
  return taken;
}

size_t ZQP_Http_Task::held_bytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // A capacity no larger than the string object counts as 0, so the buffer a short string carries
  // inside itself is not reported as storage.
  return body_.capacity() > sizeof(std::string) ? body_.capacity() : 0;
}

void ZQP_Http_Task::run(ZQP_Http_Request request) {
  std::string missing;
  const ZQP_Http_Curl *api = http_curl(&missing);
  if (!api) {
    std::lock_guard<std::mutex> lock(mutex_);
    error_ = missing;
    state_.store(ZQP_HTTP_FAILED);
    return;
  }
  CURL *curl = api->curl_easy_init();
  if (!curl) {
    std::lock_guard<std::mutex> lock(mutex_);
    error_ = "The HTTP client could not start.";
    state_.store(ZQP_HTTP_FAILED);
    return;
  }
  curl_slist *headers = nullptr;
  for (const std::string &h : request.headers) headers = api->curl_slist_append(headers, h.c_str());
  api->curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // start() checks only the first address; these two options hold libcurl to the same schemes,
  // redirects included.
  api->curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  api->curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api->curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  api->curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  api->curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  api->curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for its time-outs, which do not suit a program with several
  // threads.
  api->curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  api->curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  api->curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, zqp_http_write);
  api->curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
  // The progress callback is off by default; without this line a cancel request would not stop the
  // transfer.
  api->curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  api->curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, zqp_http_progress);
  api->curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  if (request.timeout_seconds > 0)
    api->curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.timeout_seconds * 1000));
  // A reply announced larger than the cap is refused before it comes.
  api->curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(std::min<uint64_t>(cap_, uint64_t(INT64_MAX))));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Lets the write callback ask for the announced length; cleared again before the handle is
    // cleaned up.
    curl_ = curl;
  }
  if (request.method == "POST") {
    api->curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer, so the body must stay unchanged until the transfer ends. The
    // explicit size lets it contain zero bytes.
    api->curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    api->curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
  } else {
    api->curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
  CURLcode result = api->curl_easy_perform(curl);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    curl_ = nullptr;
    // In this case libcurl stops by itself, without the write callback having set the flag.
    if (result == CURLE_FILESIZE_EXCEEDED) over_cap_ = true;
  }
  long status = 0;
  api->curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  char *content_type = nullptr;
  char *effective_url = nullptr;
  api->curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &content_type);
  api->curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective_url);
  // Both belong to the handle: copied before it is cleaned up.
  std::string content_type_text = content_type ? content_type : "";
  std::string effective_url_text = effective_url ? effective_url : "";
  // Freed only now because libcurl uses the list during the transfer without copying it.
  api->curl_slist_free_all(headers);
  api->curl_easy_cleanup(curl);
  std::lock_guard<std::mutex> lock(mutex_);
  status_ = status;
  content_type_ = std::move(content_type_text);
  effective_url_ = std::move(effective_url_text);
  // A status such as 404 also ends here, since libcurl counts any complete reply as success. The
  // results are stored before the state changes, so a caller that sees finished can read them. If
  // cancel() came first, the state stays cancelled.
  if (result == CURLE_OK) {
    ZQP_Http_State running = ZQP_HTTP_RUNNING;
    state_.compare_exchange_strong(running, ZQP_HTTP_FINISHED);
    return;
  }
  error_ = over_cap_ ? "The reply is larger than the reply-size cap." : api->curl_easy_strerror(result);
  // The swap gives the storage back; clear() could keep the capacity, which held_bytes() would
  // still count.
  std::string().swap(body_);
  ZQP_Http_State running = ZQP_HTTP_RUNNING;
  state_.compare_exchange_strong(running, cancel_requested_.load() ? ZQP_HTTP_CANCELLED : ZQP_HTTP_FAILED);
}
