// In-process browser sessions for the web maker's tests: one request of
// form fields served through the page-view delegate, its body inflated.
#pragma once

#include "dru_test_support.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "net/server/nev_server_client_record.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Web_Session_Fields = std::vector<std::pair<std::string, std::string>>;

// Serves one web-maker request made of `fields` through `delegate` on
// `record`; the reply's body, inflated when it came deflated. What the
// program printed meanwhile goes to `console`.
template <typename Delegate>
std::string test_serve_web_fields(Delegate *delegate, NEV_Server_Client_Record *record, const Web_Session_Fields &fields,
                                  std::string *console) {
  std::string text = "dru_version=1&image_maker=web";
  for (const auto &field : fields) text += "&" + field.first + "=" + test_form_escape(field.second);
  ZQ_Ref<KOF_Bytes> payload(test_payload(text));
  record->set_NEV_input_bytes(payload.get());
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  delegate->NEV_process_client(record);
  *console = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  std::string raw;
  if (KOF_Bytes *out = record->output_bytes) raw.assign(reinterpret_cast<const char *>(out->elements), out->length);
  record->NEV_drop_output();
  const size_t end = raw.find("\r\n\r\n");
  if (end == std::string::npos) return raw;
  const std::string head = raw.substr(0, end), body = raw.substr(end + 4);
  if (head.find("deflate") == std::string::npos) return body;
  ZQ_Ref<KOF_Bytes> packed((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>(body.data()), uint32_t(body.size())));
  ZQ_Ref<KOF_Bytes> inflated((new KOF_Bytes)->KOF_init());
  EXPECT_GE(KOF_decompress_bytes_to_bytes(packed.get(), inflated.get()), 0);
  return std::string(reinterpret_cast<const char *>(inflated->elements), inflated->length);
}
