/*
 * Gives a new fetcher a time limit of ten seconds and a cap of 16777216, which is 16u << 20. A
 * fetch here only reports to the shared console and returns 0, using neither string.
 */
#include "net/server/nev_url_fetcher.h"

#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"

ZQ_DEFINE_CLASS(NEV_URL_Fetcher, ZQ_Root, {}, {})

NEV_URL_Fetcher *NEV_URL_Fetcher::KOF_init() {
  ZQ_Root::KOF_init();
  timeout_seconds = 10.0;
  maximum_length = 16u << 20;
  return this;
}

uint8_t NEV_URL_Fetcher::NEV_fetch_url_into(KOF_String *, KOF_String *) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("NEV_fetch_url:into:"), this, KOF_note("No URL fetcher is installed; nothing is fetched."));
  return 0;
}
