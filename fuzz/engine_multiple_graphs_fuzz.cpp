// Fuzzes multiple-coordinate graphs decoded from arbitrary dictionary bytes:
// the graph with its axis lists, grids, draw part (coordinates and the two
// index arrays, which may name axes or coordinates that are not there),
// edit part, magnifier, template and data layers read through the graph
// attachment. The first byte chooses the coder (text or binary by its low
// bit) and what the template is asked to change. What was read is laid
// out, drawn into a recording context, hit-tested, focused, highlighted,
// zoomed (every request only reports), given new axes, autoscaled and
// archived again.
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_draw.h"
#include "engine/graphs/hk_multiple_coordinate_graph_edit.h"
#include "engine/graphs/hk_multiple_coordinate_graph_magnifier.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"
#include "fuzz/coder_fuzz_support.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>

namespace {

// Decodes one graph per input and puts it through a fixed sequence of calls, steered by the same
// first byte that picked the coder. The graph is drawn once as read and once after the edit and
// template steps, so the second draw and the final encoding work on changed axes. Parts may be
// absent or of another class after decoding, so each block tests its part first and is skipped if
// the test fails. The entry point owns the decoded object; the helpers only borrow it.
KOT_Dictionary_Coder *multiple_graphs_fuzz_coder(uint32_t type) { return fuzz_new_dictionary_coder(type, nullptr, true); }

void multiple_graphs_fuzz_draw(HK_Graph *graph) {
  // The pull comes before the draw so that drawing works on the source's present values. Each call
  // makes its own context, so the second draw does not add to the first one's recording.
  if (graph->draw_part) graph->draw_part->HK_pull_source_data();
  HK_Recording_Context *rc = (new HK_Recording_Context)->KOF_init();
  rc->culling = 0;
  if (graph->draw_part) graph->draw_part->HK_draw_in_context(rc);
  rc->KOF_release();
}

void multiple_graphs_fuzz_exercise(HK_Graph *graph, uint8_t seed) {
  // The frame is set before the first draw, so whatever frame the bytes held is replaced. The hit
  // point (30, 25) used below lies just inside its (20, 20) corner.
  if (graph->source_part) graph->source_part->HK_set_frame(KOT_Rectangle{{20, 20}, {320, 220}});
  multiple_graphs_fuzz_draw(graph);
  if (auto *draw = dynamic_cast<HK_Multiple_Coordinate_Graph_Draw *>(graph->draw_part)) draw->HK_share_x_mappings();
  if (auto *edit = dynamic_cast<HK_Multiple_Coordinate_Graph_Edit *>(graph->edit_part)) {
    HK_Hit_Test_Context *h = (new HK_Hit_Test_Context)->KOF_init();
    h->HK_begin_hit_test_in_at(nullptr, KOG_Point{30, 25});
    edit->KOT_hit_test(h);
    h->KOF_release();
    // Separate bits of the seed steer separate choices, and the remainders add indices. Seed 41
    // (32 + 8 + 1) gives highlight 0, the foreground layer, focus kind 41 % 6 = 5, magnification
    // -1, and a date x axis further down.
    edit->HK_set_highlight(seed & 4 ? 1 : 0);
    edit->set_KOT_active_layer(seed & 16 ? graph->data_background_layer : graph->data_foreground_layer);
    edit->HK_note_focus_layer_kind(seed % 6);
    edit->HK_set_label_font(nullptr);
    edit->HK_vertex_index_helper_font();
    if (auto *magnifier = dynamic_cast<HK_Multiple_Coordinate_Graph_Magnifier *>(edit->get_HK_graph_magnifier())) {
      magnifier->HK_set_magnification_add_to_history(seed & 8 ? -1 : 2.5, 1);
      magnifier->HK_zoom_back();
      magnifier->HK_zoom_to_drawn_contents();
    }
  }
  if (auto *t = dynamic_cast<HK_Multiple_Coordinate_Graph_Template *>(graph->graph_template)) {
    t->HK_set_autoscaler_data_ranges();
    t->HK_autoscale();
    t->HK_set_y_axis_title_at(nullptr, seed % 3);
    // The index runs from 0 to 19, so it can pass the end of a short axis list; seed 41 gives 1.
    // The last argument is 1 or 2, from bit 6 alone.
    t->HK_set_y_axis_class_at_axis_class_grid_class_formatter_class_autoscaler_class_kind(
        seed % 20, KOF_class_from_name("HK_Y_Axis"), nullptr, KOF_class_from_name("HK_Number_Tick_Label_Formatter"),
        KOF_class_from_name("HK_Linear_Axis_Autoscaler"), 1 + (seed >> 6) % 2);
    if (seed & 32)
      t->HK_set_x_axis_class_grid_class_formatter_class_autoscaler_class_kind(
          KOF_class_from_name("HK_Date_Axis"), KOF_class_from_name("HK_Date_Grid"),
          KOF_class_from_name("HK_Date_Tick_Label_Formatter"), KOF_class_from_name("HK_Date_Axis_Autoscaler"), 3);
    // Removal follows the class change, so the axis just replaced may be the one removed: seed 41
    // gives 41 % 5 = 1, the same index as above. The focus mapping is synced after it, when the
    // list has its final length.
    t->HK_remove_y_axis_at(seed % 5);
    t->HK_sync_focus_mapping();
    t->HK_fit_plot_area_to_rect(KOT_Rectangle{{40, 40}, {300, 200}});
  }
  multiple_graphs_fuzz_draw(graph);
  KOT_Dictionary_Coder *again = multiple_graphs_fuzz_coder(seed & 1);
  again->KOT_encode_root_object(graph);
  again->KOF_release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  ZQP_set_system_log_sink([](const char *) {});
  // Caps inflated data at 1048576 bytes, so a small compressed input cannot expand without limit.
  KOT_set_maximum_inflated_size(1 << 20);
  KOT_set_run_mode(1);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  if (!std::freopen("/dev/null", "w", stderr)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The first byte is read unconditionally below, so an empty input must stop here. An input of
  // one byte goes on and decodes an empty string.
  if (size == 0) return 0;
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
  if (size > 1) bytes->KOF_append_characters_length(reinterpret_cast<const char *>(data + 1), uint32_t(size - 1));
  KOT_Dictionary_Coder *c = multiple_graphs_fuzz_coder(data[0] % 2);
  ZQ_Root *made = c->KOT_decode_root_object_from_string(nullptr, bytes);
  c->KOF_release();
  // The archive may yield an object of another class, or null; the cast then gives null and the
  // exercise is skipped. The release below tests the object itself, so one of another class is
  // still freed.
  if (auto *graph = dynamic_cast<HK_Graph *>(made)) multiple_graphs_fuzz_exercise(graph, data[0]);
  if (made) made->KOF_release();
  bytes->KOF_release();
  return 0;
}
