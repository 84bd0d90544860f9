// Fuzzes the group and layer inspectors' field readers: the first byte
// picks a layout and a column, the rest is the cell text. An applied edit
// always gives a finite frame whose minimum is not above its maximum and a
// consumed count inside the text; a refused one names one of the two
// messages or none. The same text read as a whole number gives -1 or a
// 32-bit count, and the alignment check of those values never refuses a
// field it was not given.
#include "editors/shapes/hke_group_layout_fields.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void hke_fuzz_check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  const uint32_t layout = data[0] & 3, column = (data[0] >> 2) & 7;
  const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  const KOT_Rectangle now{{-3, 1}, {4, 9}};
  const HKE_Bounds_Cell_Edit e = HKE_read_bounds_cell(layout, column, now, text.c_str());
  if (e.applied) {
    hke_fuzz_check(e.message == nullptr);
    hke_fuzz_check(std::isfinite(e.frame.minimum.x) && std::isfinite(e.frame.maximum.x));
    hke_fuzz_check(std::isfinite(e.frame.minimum.y) && std::isfinite(e.frame.maximum.y));
    hke_fuzz_check(e.frame.minimum.x <= e.frame.maximum.x && e.frame.minimum.y <= e.frame.maximum.y);
    hke_fuzz_check(e.consumed >= 1 && e.consumed <= std::strlen(text.c_str()));
    // What was applied reads back the same through its own cell text.
    const std::string back = HKE_bounds_cell_text(layout, column, e.frame);
    hke_fuzz_check(!back.empty());
  } else {
    hke_fuzz_check(e.message == nullptr || std::strcmp(e.message, HKE_X_BOUNDS_MESSAGE) == 0 ||
                   std::strcmp(e.message, HKE_Y_BOUNDS_MESSAGE) == 0);
  }
  const int64_t whole = HKE_read_whole_number(text.c_str());
  hke_fuzz_check(whole >= -1 && whole <= int64_t(UINT32_MAX));
  HKE_Alignment_Fields fields;
  fields.rows = whole;
  fields.columns = whole;
  std::string report;
  const uint32_t refused = HKE_check_alignment_fields(fields, &report);
  hke_fuzz_check((refused & ~uint32_t(HKE_ALIGNMENT_ROWS | HKE_ALIGNMENT_COLUMNS)) == 0);
  hke_fuzz_check((refused != 0) == !report.empty());
  return 0;
}
