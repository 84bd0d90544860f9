// Fuzzes the axis and grid kinds decoded from arbitrary dictionary bytes:
// the title, the tick styles, the formatter and the autoscaler of an axis,
// and a grid's line styles and counts. The first byte chooses the kind
// (axis when even, grid when odd) and the coder (text or binary by the
// next bit). What was read is then used: laid out (labels made by the
// decoded formatter), drawn into a recording context, hit-tested,
// highlighted, restyled and autoscaled.
#include "arrays/families/kog_float_point_array.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_edit.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_grid.h"
#include "engine/kinds/hk_graphic_list.h"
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

// An axis kind that lays its labels out as the real kinds do: one per tick,
// made by the formatter.
class ZQT_Fuzz_Axis_Draw : public HK_Axis_Draw {
  ZQ_DECLARE_CLASS(ZQT_Fuzz_Axis_Draw)
  void HK_layout_tick_labels() override {
    HK_Axis_Source *source = HK_axis_source_of(master);
    match_tick_labels(source ? source->HK_tick_count() : 0);
  }
};
ZQ_DEFINE_CLASS(ZQT_Fuzz_Axis_Draw, HK_Axis_Draw, {}, {})


KOT_Dictionary_Coder *axes_fuzz_coder(uint32_t type) {
  return fuzz_new_dictionary_coder(type, nullptr, true);
}

HK_Class_Information *axes_fuzz_axis_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Axis", 7}, {"HK_Axis_Source", 14}, {"ZQT_Fuzz_Axis_Draw", 18}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0},
      {nullptr, 0},   {"HK_Axis_Edit", 12},   {nullptr, 0},             {nullptr, 0}, {nullptr, 0}};
  static HK_Class_Information *information = HK_new_engine_class_information(table);
  return information;
}

void axes_fuzz_use(KOT_Graphic_Master *g) {
  g->draw_part->HK_pull_source_data();
  HK_Recording_Context *c = (new HK_Recording_Context)->KOF_init();
  c->culling = 0;
  g->draw_part->HK_draw_in_context(c);
  c->is_printing = 1;
  g->draw_part->HK_draw_in_context(c);
  c->KOF_release();
  HK_Hit_Test_Context *h = (new HK_Hit_Test_Context)->KOF_init();
  h->bounds_precheck = 0;
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{50, 10});
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(g->edit_part)) {
    edit->KOT_hit_test(h);
    edit->KOT_save_hit_results();
    edit->HK_set_highlight(4);
    edit->HK_set_highlight(2);
    edit->HK_set_highlight(0);
  }
  h->KOF_release();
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
  const bool grid = data[0] % 2 == 1;
  const uint32_t type = (data[0] / 2) % 2;
  KOT_Graphic_Master *g = grid ? HK_Grid::HK_class_information()->HK_new_graphic_with_widget(nullptr)
                               : axes_fuzz_axis_record()->HK_new_graphic_with_widget(nullptr);
  if (HK_Axis_Draw *draw = HK_axis_draw_of(g)) {
    draw->tick_label_formatter = (new HK_Tick_Label_Formatter)->init_HK_with_axis(g);
    draw->axis_autoscaler = (new HK_Axis_Autoscaler)->init_HK_with_axis(g);
    draw->HK_pull_source_data();
  }
  g->KOF_retain();
  KOT_Dictionary_Coder *c = axes_fuzz_coder(type);
  ZQ_Root *made = c->KOT_decode_root_object_from_string(g, bytes);
  c->KOF_release();
  if (made) made->KOF_release();
  if (HK_Axis_Draw *draw = HK_axis_draw_of(g)) {
    if (auto *edit = dynamic_cast<HK_Axis_Edit *>(g->edit_part)) edit->focus_kind = data[0] & 4 ? 4 : 3;
    axes_fuzz_use(g);
    if (draw->tick_label_formatter) draw->tick_label_formatter->HK_restyle_tick_labels();
    if (draw->axis_autoscaler) draw->axis_autoscaler->HK_perform_autoscale();
  } else if (auto *grid_draw = dynamic_cast<HK_Grid_Draw *>(g->draw_part)) {
    KOG_float_point_array_append(grid_draw->major_line_points, KOG_Float_Point{0, 0});
    KOG_float_point_array_append(grid_draw->major_line_points, KOG_Float_Point{100, 0});
    axes_fuzz_use(g);
  }
  g->KOF_release();
  bytes->KOF_release();
  return 0;
}
