// The URL fetcher of request includes ("input_string_url"): http and https
// only, through the platform's HTTP client, within the fetcher's time-out
// and size cap. Only in-process chart code turns includes on; requests that
// come through the server's sockets never fetch anything.
#pragma once

#include "net/server/nev_url_fetcher.h"

class DRU_URL_Fetcher : public NEV_URL_Fetcher {
  ZQ_DECLARE_CLASS(DRU_URL_Fetcher)

  DRU_URL_Fetcher *KOF_init() override;
  // Appends the body of a successful (2xx) reply; NO with a report for any
  // other address, status, a time-out or a reply over the cap.
  uint8_t NEV_fetch_url_into(KOF_String *url, KOF_String *contents) override;
};
