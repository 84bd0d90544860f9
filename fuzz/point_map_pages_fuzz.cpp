// Feeds the point-map inspector's grid fitting and the colour-map page's
// gradients with arbitrary bytes: value counts (zero included), typed grid
// lengths (zero included), colour-map types, lengths past the page's limit
// and end colours with NaN components. A fitted grid never holds more
// cells than values and never divides by zero; a gradient of at most
// twice the page's limit always fills, one entry per step.
#include "arrays/families/kog_hepta_array.h"
#include "editors/datagraphics/hke_point_map_editors.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "foundation/core/kof_console.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

uint32_t fuzz_pmap_take(const uint8_t *&data, size_t &size) {
  uint32_t value = 0;
  const size_t n = size < 4 ? size : 4;
  if (n) std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

double fuzz_pmap_component(const uint8_t *&data, size_t &size) {
  const uint32_t raw = fuzz_pmap_take(data, size);
  switch (raw % 5) {
    case 0: return std::nan("");
    case 1: return HUGE_VAL;
    default: return double(raw % 1000) / 999.0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  while (size >= 12) {
    const uint32_t count = fuzz_pmap_take(data, size) % 100000;
    uint32_t x_length = fuzz_pmap_take(data, size), y_length = fuzz_pmap_take(data, size);
    if (x_length & 0x80000000u) x_length = 0;
    const char *note = HKE_point_map_fit_grid(count, &x_length, &y_length);
    if (uint64_t(x_length) * y_length > count && x_length && y_length) std::abort();
    if (count == 0 && note && y_length != 0) std::abort();  // no values: no rows
  }
  auto *gradient = static_cast<HK_Fill_Gradient *>((new HK_Fill_Gradient)->KOF_init());
  auto *colors = static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init());
  gradient->set_HK_first_kind(fuzz_pmap_take(data, size) % 6);
  gradient->set_HK_second_kind(fuzz_pmap_take(data, size) % 6);
  gradient->set_HK_first_count(fuzz_pmap_take(data, size) % (2 * HKE_COLOR_MAP_LENGTH_LIMIT));
  gradient->set_HK_second_count(fuzz_pmap_take(data, size) % (2 * HKE_COLOR_MAP_LENGTH_LIMIT));
  KOT_Component_Record ends[4];
  for (KOT_Component_Record &end : ends) {
    end = KOT_Component_Record{0, 0, 0, 0, 1, 0, 0xFFFFFFFFu};
    end.component_1 = fuzz_pmap_component(data, size);
    end.component_2 = fuzz_pmap_component(data, size);
    end.component_3 = fuzz_pmap_component(data, size);
    end.component_4 = fuzz_pmap_component(data, size);
  }
  gradient->set_HK_first_start_color(ends[0]);
  gradient->set_HK_first_end_color(ends[1]);
  gradient->set_HK_second_start_color(ends[2]);
  gradient->set_HK_second_end_color(ends[3]);
  if (!gradient->HK_fill_color_records(colors)) std::abort();
  if (colors->count != gradient->get_HK_first_count() + gradient->get_HK_second_count()) std::abort();
  colors->KOF_release();
  gradient->KOF_release();
  return 0;
}
