// Fuzzes the readers of typed date text: the exported date-text functions,
// the converter's reader and the built-in text form's reader. Each reads at
// most the characters given and never reports more than it was given.
#include "foundation/text/kof_date.h"
#include "foundation/text/kof_date_text_converter.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0xFFFF) return 0;
  // An exact-size copy, so that AddressSanitizer sees any read past the end.
  std::vector<char> exact(data, data + size);
  const char *text = exact.empty() ? "" : exact.data();
  const uint32_t length = static_cast<uint32_t>(size);

  if (QC_skip_valid_gregorian_date_char_c_array(text, length) > length) std::abort();
  double seconds = 0;
  if (QC_assign_seconds_from_gregorian_date_char_c_array(text, length, &seconds) > length) std::abort();
  char pretty[33];
  QC_pretty_format_gregorian_date_from_seconds(pretty, seconds);

  // The converter reads only within the length (the exact-size copy); the
  // date's own reader takes zero-terminated text.
  std::vector<char> terminated(data, data + size);
  terminated.push_back(0);
  KOF_Date *date = (new KOF_Date)->KOF_init();
  KOF_Date_Text_Converter *converter = (new KOF_Date_Text_Converter)->KOF_init();
  converter->set_KOF_date(date);
  converter->KOF_update_date_from_characters_length(text, length);
  if (converter->get_KOF_result_status() != 0 && converter->get_KOF_result_status() != 1 &&
      converter->get_KOF_result_status() != 201 && converter->get_KOF_result_status() != 202)
    std::abort();
  if (converter->get_KOF_conversion_form() > 3) std::abort();
  converter->KOF_update_text_from_date();
  date->KOF_read_text(terminated.data());
  char built_in[1024];
  date->KOF_write_text(built_in, true);
  date->KOF_add_units(KOF_TIME_UNIT_MONTH, length);
  date->KOF_round_up_to_unit(KOF_TIME_UNIT_QUARTER);
  converter->KOF_release();
  date->KOF_release();
  return 0;
}
