// The seam through which a request's "input_string_url" include is fetched.
// The base fetches nothing: it reports that the operation must be
// overloaded and answers NO. The online services client gives the working
// subclass (http and https, with its time-out and size cap).
#pragma once

#include "foundation/core/zq_root.h"

class NEV_URL_Fetcher : public ZQ_Root {
  ZQ_DECLARE_CLASS(NEV_URL_Fetcher)

  // Seconds a fetch may take in all.
  double timeout_seconds = 10.0;
  // Contents longer than this are refused.
  uint32_t maximum_length = 16u << 20;

  NEV_URL_Fetcher *KOF_init() override;

  // Appends the contents of the address (an http or https URL, already
  // checked by the caller) to `contents`; YES on success. A subclass keeps
  // to timeout_seconds and maximum_length.
  virtual uint8_t NEV_fetch_url_into(KOF_String *url, KOF_String *contents);

  double get_NEV_timeout_seconds() const { return timeout_seconds; }
  void set_NEV_timeout_seconds(double seconds) { timeout_seconds = seconds; }
  uint32_t get_NEV_maximum_length() const { return maximum_length; }
  void set_NEV_maximum_length(uint32_t length) { maximum_length = length; }
};
