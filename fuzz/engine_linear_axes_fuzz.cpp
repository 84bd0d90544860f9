// Fuzzes the linear axes and grids decoded from arbitrary dictionary bytes:
// the sources' ranges and ticks, the axis draws' value transform, the
// number formatter and the linear autoscaler of an axis, the grid edit
// part's saved colours. The first byte chooses the kind (X axis, Y axis,
// X grid, Y grid by its two low bits) and the coder (text or binary by the
// next bit). What was read is then laid out, painted into a recording
// context, autoscaled with a grid in step, highlighted and hit-tested.
#include "engine/axes/hk_linear_autoscaler.h"
#include "engine/axes/hk_linear_axes.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/parts/hk_class_information.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>

namespace {

KOT_Dictionary_Coder *linear_axes_fuzz_coder(uint32_t type) {
  return fuzz_new_dictionary_coder(type, nullptr, true);
}

HK_Class_Information *linear_axes_fuzz_record(uint32_t kind) {
  switch (kind) {
    case 0: return HK_X_Axis::HK_class_information();
    case 1: return HK_Y_Axis::HK_class_information();
    case 2: return HK_X_Grid::HK_class_information();
    default: return HK_Y_Grid::HK_class_information();
  }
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
  const uint32_t kind = data[0] % 4;
  const uint32_t type = (data[0] / 4) % 2;
  KOT_Graphic_Master *g = linear_axes_fuzz_record(kind)->HK_new_graphic_with_widget(nullptr);
  KOT_Graphic_Master *grid = HK_X_Grid::HK_class_information()->HK_new_graphic_with_widget(nullptr);
  if (HK_Axis_Draw *draw = HK_axis_draw_of(g)) {
    draw->tick_label_formatter = (new HK_Number_Tick_Label_Formatter)->init_HK_with_axis(g);
    draw->axis_autoscaler = (new HK_Linear_Axis_Autoscaler)->init_HK_with_axis(g);
  }
  g->source_part->HK_set_frame(KOT_Rectangle{{10, 10}, {300, 200}});
  grid->source_part->HK_set_frame(KOT_Rectangle{{10, 10}, {300, 200}});
  g->KOF_retain();
  KOT_Dictionary_Coder *c = linear_axes_fuzz_coder(type);
  ZQ_Root *made = c->KOT_decode_root_object_from_string(g, bytes);
  c->KOF_release();
  if (made) made->KOF_release();
  if (HK_Axis_Draw *draw = HK_axis_draw_of(g)) {
    if (draw->axis_autoscaler) {
      draw->axis_autoscaler->autoscaled_grid = grid;
      draw->axis_autoscaler->data_minimum = data[0] % 3 ? -2.5 : 0;
      draw->axis_autoscaler->data_maximum = size;
      draw->axis_autoscaler->HK_perform_autoscale();
    }
  }
  for (KOT_Graphic_Master *each : {g, grid}) {
    // A decoded archive may leave a graphic without a draw part: the
    // engine's callers skip such graphics, and so does this.
    if (!each->draw_part) continue;
    each->draw_part->HK_pull_source_data();
    HK_Recording_Context *rc = (new HK_Recording_Context)->KOF_init();
    rc->culling = 0;
    each->draw_part->HK_draw_in_context(rc);
    rc->KOF_release();
    if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(each->edit_part)) {
      HK_Hit_Test_Context *h = (new HK_Hit_Test_Context)->KOF_init();
      h->HK_begin_hit_test_in_at(nullptr, KOG_Point{50, 10});
      edit->KOT_hit_test(h);
      h->KOF_release();
      edit->HK_set_highlight(4);
      edit->HK_set_highlight(2);
      edit->HK_set_highlight(0);
    }
  }
  grid->KOF_release();
  g->KOF_release();
  bytes->KOF_release();
  return 0;
}
