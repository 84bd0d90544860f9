// The value side of axes and grids: tick counting and tick values of the
// axis source, and the five archived values of both sources (written only
// when they differ from the defaults a new source has).
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_grid.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/core/zq_runtime.h"

#include <cmath>
#include <mutex>

namespace {

// Defaults of the five values, in key order; the same for both sources.
constexpr double k_axis_sources_defaults[5] = {0, 10, 0, 10, 1};

// Index 0 gives the axis names and 1 the grid names; the first call builds both tables. The order
// must match k_axis_sources_defaults and the pointer arrays of the encode and decode methods
// below.
KOF_String_List *axis_sources_keys(int grid) {
  static std::once_flag once;
  static KOF_String_List *tables[2] = {};
  std::call_once(once, [] {
    static const char *const axis_names[5] = {"axis_minimum", "axis_maximum", "first_tick", "last_tick",
                                              "tick_increment"};
    static const char *const grid_names[5] = {"axis_minimum", "axis_maximum", "first_grid_line", "last_grid_line",
                                              "grid_line_increment"};
    tables[0] = hk_parts::make_key_table(axis_names, 5);
    tables[1] = hk_parts::make_key_table(grid_names, 5);
  });
  return tables[grid];
}

// values points at the five members in key order, which lets axis and grid share one loop although
// their members have different names.
void axis_sources_encode(KOF_Keyed_Coder *coder, int grid, const double *const values[5]) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = axis_sources_keys(grid)->elements;
  for (int i = 0; i < 5; ++i) c->KOF_encode_double_for_key_default(*values[i], k[i], k_axis_sources_defaults[i]);
}

void axis_sources_decode(KOF_Keyed_Coder *coder, int grid, double *const values[5]) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = axis_sources_keys(grid)->elements;
  uint32_t status = 0;
  for (int i = 0; i < 5; ++i) *values[i] = c->KOF_decode_double_for_key_status(*values[i], k[i], &status);
}

}  // namespace

// ---- Axis source ----

uint32_t HK_Axis_Source::HK_tick_count() {
  // The added half rounds to the nearest whole step, so a quotient just under a whole number loses
  // no tick. From 0 to 10 by 1, steps is 10.5 and the count 11. A last tick of 10.6 gives 11.1 and
  // 12 ticks, the final one at 11, so a tick may lie up to half an increment past last_tick.
  const double steps = (last_tick - first_tick) / tick_increment + 0.5;
  // A zero increment gives infinity or NaN in the floating-point division above, so testing
  // afterwards is enough. A last tick on the wrong side of the first by more than half a step also
  // gives 0.
  if (tick_increment == 0 || !std::isfinite(steps) || steps < 0) return 0;
  // This bound also keeps the conversion to uint32_t below in range.
  if (steps >= HK_AXIS_TICK_LIMIT) {
    hk_parts::fix_algorithm(ZQ_SEL("get_HK_tick_count"), this, "Too many ticks, cut to the tick limit.");
    return HK_AXIS_TICK_LIMIT;
  }
  return static_cast<uint32_t>(std::floor(steps)) + 1;
}

// Multiplies from the first tick instead of adding step by step, so rounding errors do not build
// up along the axis. The index is not checked against the count.
double HK_Axis_Source::HK_tick_value_at(uint32_t index) { return first_tick + index * tick_increment; }

// Reports the request and leaves the range and ticks unchanged.
void HK_Axis_Source::KOT_compute_linear_mapping(KOT_Transform) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(
      ZQ_SEL("KOT_compute_linear_mapping:"), this,
      KOF_note("Axis can only translate and scale, general linear mappings are invalid."));
}

void HK_Axis_Source::KOT_reverse_path_direction() {}

KOF_String_List *HK_Axis_Source::get_KOF_key_table() { return axis_sources_keys(0); }

// The base writes its values first; decoding follows the same order.
void HK_Axis_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_encode_with_coder(coder);
  const double *const values[5] = {&axis_minimum, &axis_maximum, &first_tick, &last_tick, &tick_increment};
  axis_sources_encode(coder, 0, values);
}

void HK_Axis_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
  double *const values[5] = {&axis_minimum, &axis_maximum, &first_tick, &last_tick, &tick_increment};
  axis_sources_decode(coder, 0, values);
}

// ---- Grid source ----

void HK_Grid_Source::KOT_compute_linear_mapping(KOT_Transform) {}

void HK_Grid_Source::KOT_reverse_path_direction() {}

KOF_String_List *HK_Grid_Source::get_KOF_key_table() { return axis_sources_keys(1); }

void HK_Grid_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_encode_with_coder(coder);
  const double *const values[5] = {&axis_minimum, &axis_maximum, &first_grid_line, &last_grid_line,
                                   &grid_line_increment};
  axis_sources_encode(coder, 1, values);
}

void HK_Grid_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
  double *const values[5] = {&axis_minimum, &axis_maximum, &first_grid_line, &last_grid_line,
                             &grid_line_increment};
  axis_sources_decode(coder, 1, values);
}
