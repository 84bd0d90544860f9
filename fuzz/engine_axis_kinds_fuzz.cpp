// Fuzzes the date, logarithmic and polar axes and grids decoded from
// arbitrary dictionary bytes. The first byte chooses the kind (its value
// modulo 12) and the coder (text or binary by its bit 4). What was read is
// laid out on a fixed frame and drawn, minor marks on, into a recording
// context that stops the process at the first coordinate that is not
// finite; then hit-tested and highlighted, and an axis's focus overlay is
// drawn.
#include "arrays/families/kog_float_point_array.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/axes/hk_date_axis_kinds.h"
#include "engine/axes/hk_log_axes.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/axes/hk_polar_axis_kinds.h"
#include "engine/parts/hk_class_information.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Stops at the first coordinate that is not finite.
struct Axis_Kinds_Fuzz_Context : HK_Recording_Context {
  static void check(float v) {
    if (!std::isfinite(v)) std::abort();
  }
  static void check_points(KOG_Float_Point_Array *points) {
    for (uint32_t i = 0; points && i < points->count; ++i) {
      check(points->elements[i].x);
      check(points->elements[i].y);
    }
  }
  void HK_move_to(KOG_Float_Point p) override {
    check(p.x);
    check(p.y);
    HK_Recording_Context::HK_move_to(p);
  }
  void HK_line_to(KOG_Float_Point p) override {
    check(p.x);
    check(p.y);
    HK_Recording_Context::HK_line_to(p);
  }
  void HK_add_aligned_segments(KOG_Float_Point_Array *points) override {
    check_points(points);
    HK_Recording_Context::HK_add_aligned_segments(points);
  }
  void HK_add_polyline_culled(KOG_Float_Point_Array *points) override {
    check_points(points);
    HK_Recording_Context::HK_add_polyline_culled(points);
  }
  void HK_add_path_elements_points(KOF_Unsigned_Array *codes, KOF_Float_Array *values) override {
    for (uint32_t i = 0; values && i < values->length; ++i) check(values->elements[i]);
    HK_Recording_Context::HK_add_path_elements_points(codes, values);
  }
};

HK_Class_Information *axis_kinds_fuzz_record(uint32_t kind) {
  switch (kind) {
    case 0: return HK_Date_Axis::HK_class_information();
    case 1: return HK_Date_Grid::HK_class_information();
    case 2: return HK_X_Log_Axis::HK_class_information();
    case 3: return HK_Y_Log_Axis::HK_class_information();
    case 4: return HK_X_Log_Grid::HK_class_information();
    case 5: return HK_Y_Log_Grid::HK_class_information();
    case 6: return HK_Radius_Axis::HK_class_information();
    case 7: return HK_Radius_Grid::HK_class_information();
    case 8: return HK_Log_Radius_Axis::HK_class_information();
    case 9: return HK_Log_Radius_Grid::HK_class_information();
    case 10: return HK_Angle_Axis::HK_class_information();
    default: return HK_Angle_Grid::HK_class_information();
  }
}

KOT_Dictionary_Coder *axis_kinds_fuzz_coder(uint32_t type) {
  return fuzz_new_dictionary_coder(type, nullptr, true);
}

// A formatter of the axis's family, when the archive brought none.
void axis_kinds_fuzz_formatter(KOT_Graphic_Master *g, uint32_t kind) {
  HK_Axis_Draw *draw = HK_axis_draw_of(g);
  if (!draw || draw->tick_label_formatter) return;
  if (kind == 0)
    draw->tick_label_formatter = (new HK_Date_Tick_Label_Formatter)->init_HK_with_axis(g);
  else if (kind == 2 || kind == 3 || kind == 8)
    draw->tick_label_formatter = (new HK_Log_Tick_Label_Formatter)->init_HK_with_axis(g);
  else
    draw->tick_label_formatter = (new HK_Number_Tick_Label_Formatter)->init_HK_with_axis(g);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  ZQP_set_system_log_sink([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  KOT_set_run_mode(1);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
  if (size > 1) bytes->KOF_append_characters_length(reinterpret_cast<const char *>(data + 1), uint32_t(size - 1));
  const uint32_t kind = data[0] % 12;
  const uint32_t type = (data[0] / 16) % 2;
  KOT_Graphic_Master *g = axis_kinds_fuzz_record(kind)->HK_new_graphic_with_widget(nullptr);
  g->KOF_retain();
  KOT_Dictionary_Coder *c = axis_kinds_fuzz_coder(type);
  ZQ_Root *made = c->KOT_decode_root_object_from_string(g, bytes);
  c->KOF_release();
  if (made) made->KOF_release();
  axis_kinds_fuzz_formatter(g, kind);
  if (HK_Axis_Draw *draw = HK_axis_draw_of(g)) {
    draw->draws_minor_ticks = 1;
    if (draw->minor_tick_count == 0) draw->minor_tick_count = 3;
  } else if (auto *grid = dynamic_cast<HK_Grid_Draw *>(g->draw_part)) {
    grid->draws_minor_lines = 1;
    if (grid->minor_line_count == 0) grid->minor_line_count = 3;
  }
  // A hostile archive may leave the graphic without a source or draw part:
  // the engine's callers skip such graphics, and so does this.
  if (!g->source_part || !g->draw_part) {
    g->KOF_release();
    bytes->KOF_release();
    return 0;
  }
  g->source_part->HK_set_frame(KOT_Rectangle{{10, 10}, {300, 200}});
  g->draw_part->HK_pull_source_data();
  Axis_Kinds_Fuzz_Context *rc = static_cast<Axis_Kinds_Fuzz_Context *>((new Axis_Kinds_Fuzz_Context)->KOF_init());
  rc->culling = 0;
  if (auto *edit = dynamic_cast<HK_Axis_Edit *>(g->edit_part)) edit->focus_kind = 3 + data[0] % 2;
  g->draw_part->HK_draw_in_context(rc);
  rc->KOF_release();
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(g->edit_part)) {
    HK_Hit_Test_Context *h = (new HK_Hit_Test_Context)->KOF_init();
    h->HK_begin_hit_test_in_at(nullptr, KOG_Point{155, 105});
    edit->KOT_hit_test(h);
    h->KOF_release();
    edit->HK_set_highlight(4);
    edit->HK_set_highlight(0);
  }
  g->KOF_release();
  bytes->KOF_release();
  return 0;
}
