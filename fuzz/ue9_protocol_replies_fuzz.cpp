// Fuzzes the second device family's protocol with replies from arbitrary
// bytes: the read-configuration reply, the three calibration blocks, the
// feedback reply converted into volts, and the rest as a dotted address
// text (written back, it must read as the same address). Nothing may fault.
#include "daq/devices/zdaqlj_ue9_protocol.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static ZDAQ_DAQ_UE9_Stream_Protocol *protocol = [] {
    auto *made = static_cast<ZDAQ_DAQ_UE9_Stream_Protocol *>(ZDAQ_DAQ_UE9_Stream_Protocol::KOF_class_record()->KOF_alloc());
    made->KOF_init();
    made->set_ZDAQ_voltages(static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init_with_length(16)));
    return made;  // kept for the whole run, with its voltages
  }();
  uint8_t configuration[ZDAQLJ_UE9_CONFIGURATION_LENGTH] = {};
  uint8_t blocks[3][ZDAQLJ_UE9_CALIBRATION_REPLY_LENGTH] = {};
  uint8_t feedback[ZDAQLJ_UE9_FEEDBACK_REPLY_LENGTH] = {};
  size_t at = 0;
  auto fill = [&](uint8_t *out, size_t count) {
    const size_t n = size - at < count ? size - at : count;
    if (n) memcpy(out, data + at, n);
    at += n;
  };
  fill(configuration, sizeof configuration);
  for (auto &block : blocks) fill(block, sizeof block);
  fill(feedback, sizeof feedback);
  protocol->ZDAQLJ_read_configuration_reply(configuration);
  const uint8_t *replies[3] = {blocks[0], blocks[1], blocks[2]};
  protocol->ZDAQLJ_read_calibration_replies(replies);
  for (uint32_t i = 0; i < ZDAQLJ_UE9_SLOTS; ++i) {
    protocol->channel_enables[i] = (feedback[i] & 1) ? 1 : 0;
    protocol->gain_indices[i] = feedback[16 + i];
  }
  protocol->ZDAQLJ_convert_feedback_reply(feedback);
  const std::string text(reinterpret_cast<const char *>(data) + at, size - at);
  KOF_String *dotted = KOF_new_string(text.c_str());
  const uint32_t address = ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_address_from_string(dotted);
  ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_write_address_string_address(dotted, address);
  if (ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_address_from_string(dotted) != address) abort();
  dotted->KOF_release();
  return 0;
}
