#include "pageview/core/dru_url_fetcher.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "platform/web/zqp_http_client.h"

#include <string>

namespace {

void url_fetcher_report(const std::string &line) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
}

}  // namespace

ZQ_DEFINE_CLASS(DRU_URL_Fetcher, NEV_URL_Fetcher, {}, {})

DRU_URL_Fetcher *DRU_URL_Fetcher::KOF_init() {
  NEV_URL_Fetcher::KOF_init();
  return this;
}

uint8_t DRU_URL_Fetcher::NEV_fetch_url_into(KOF_String *url, KOF_String *contents) {
  if (!url || !contents) return 0;
  std::string address(url->characters, url->length);
  if (address.find('\0') != std::string::npos || !ZQP_http_address_is_allowed(address.c_str())) {
    url_fetcher_report("Input string URL is not an http or https address: " + address + "\n");
    return 0;
  }
  ZQP_Http_Request request;
  request.url = address;
  request.timeout_seconds = timeout_seconds > 0 ? timeout_seconds : 0;
  // One byte over the cap is enough to know that the reply is too long.
  request.maximum_reply_bytes = uint64_t(maximum_length) + 1;
  std::shared_ptr<ZQP_Http_Task> task = ZQP_Http_Task::start(request);
  task->join();
  long status = task->status_code();
  if (task->state() != ZQP_HTTP_FINISHED || status < 200 || status > 299) {
    std::string why = task->state() == ZQP_HTTP_FINISHED ? "status " + std::to_string(status) : task->error();
    url_fetcher_report("Input string URL could not be fetched: " + address + " (" + why + ")\n");
    return 0;
  }
  std::string body = task->take_body();
  if (body.size() > maximum_length) {
    url_fetcher_report("Input string URL reply is longer than the limit: " + address + "\n");
    return 0;
  }
  contents->KOF_append_characters_length(body.data(), uint32_t(body.size()));
  return 1;
}
