// Fuzzes graphs decoded from arbitrary dictionary bytes: the graph master
// with its four layers and template, the graph source's box, the
// container's flags, the draw part's title and clipping settings and the
// edit part's read-out, magnifier and crosshair keys. The first byte
// chooses the coder (text or binary by its low bit) and whether the bytes
// are read as a new graph or applied to an existing one as an outer-layer
// history entry (next bit). What was read is then painted into a recording
// context (with and without the focus frame), hit-tested, walked,
// double-clicked, cached, furnished by its template and archived again.
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_draw.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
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
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>

namespace {

KOT_Dictionary_Coder *graphs_fuzz_coder(uint32_t type, int32_t history_type) {
  KOT_Dictionary_Coder *c = fuzz_new_dictionary_coder(type, nullptr, true);
  c->set_KOT_coder_history_type(history_type);
  return c;
}

// A graph with four layers (a rectangle in each) and a template.
HK_Graph *graphs_fuzz_new_graph() {
  auto *graph = static_cast<HK_Graph *>(HK_Graph::HK_class_information()->HK_new_graphic_with_widget(nullptr));
  KOT_Graphic_Master **layers[] = {&graph->background_layer, &graph->foreground_layer, &graph->data_background_layer,
                                   &graph->data_foreground_layer};
  for (KOT_Graphic_Master **slot : layers) {
    auto *layer = static_cast<HK_Layer *>(HK_Layer::HK_class_information()->HK_new_graphic_with_widget(nullptr));
    KOT_Graphic_Master *r = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer);
    r->source_part->HK_set_frame(KOT_Rectangle{{10, 10}, {40, 30}});
    layer->get_HK_graphic_list()->HK_add_graphic(r);
    layer->HK_rebuild_part_lists_recompute(1);
    *slot = layer;
  }
  graph->graph_template = (new HK_Graph_Template)->KOF_init();
  graph->graph_template->HK_bind_template_to_graph(graph);
  graph->source_part->HK_set_frame(KOT_Rectangle{{0, 0}, {200, 150}});
  return graph;
}

void graphs_fuzz_exercise(HK_Graph *graph, uint8_t seed) {
  auto *draw = dynamic_cast<HK_Graph_Draw *>(graph->draw_part);
  auto *edit = dynamic_cast<HK_Graph_Edit *>(graph->edit_part);
  HK_Recording_Context *rc = (new HK_Recording_Context)->KOF_init();
  rc->culling = 0;
  if (draw) {
    draw->HK_update_view_frame();
    draw->HK_draw_in_context(rc);
  }
  if (edit) {
    edit->set_KOT_active_layer(seed & 4 ? graph->background_layer : graph->foreground_layer);
    if (draw) draw->HK_draw_in_context(rc);
    HK_Hit_Test_Context *h = (new HK_Hit_Test_Context)->KOF_init();
    h->HK_begin_hit_test_in_at(nullptr, KOG_Point{20, 20});
    edit->KOT_hit_test(h);
    h->KOF_release();
    edit->HK_hit_test_point(KOT_Rectangle{{0, 0}, {5, 5}}, nullptr);
    for (int i = 0; i < 5; ++i) edit->HK_next_child_edit_part();
    edit->KOT_history_command_count(11, 0);
    KOT_Event_Record *record = (new KOT_Event_Record)->KOF_init();
    record->click_count = 2;
    record->modifier_flags = seed & 8 ? uint32_t(HK_EDIT_EVENT_ALTERNATE_KEY) : 0u;
    edit->KOT_window_mouse_down_using_record(record);
    edit->KOT_window_mouse_down_using_record(record);
    record->KOF_release();
    edit->HK_cache_all_in(nullptr);
    edit->HK_cache_changed_in(nullptr);
    edit->KOT_clear_cached_image(nullptr);
    edit->HK_set_highlight(4);
    edit->HK_set_highlight(0);
    edit->KOT_reset_selection_state();
  }
  if (HK_Graph_Template *t = graph->graph_template) {
    t->HK_bind_template_to_graph(graph);
    t->HK_show_title();
    t->HK_show_background();
    t->HK_show_frame();
    t->set_HK_graph_title(nullptr);
    t->HK_fit_plot_area_to_rect(KOT_Rectangle{{0, 0}, {300, 50}});
    t->HK_apply_fitting_mode();
    if (draw) draw->HK_place_title();
  }
  rc->KOF_release();
  for (int32_t history_type : {-1, HK_GRAPH_HISTORY_OUTER_LAYERS}) {
    KOT_Dictionary_Coder *again = graphs_fuzz_coder(seed & 1, history_type);
    again->KOT_encode_root_object(graph);
    again->KOF_release();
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
  const uint32_t type = data[0] % 2;
  const bool as_entry = (data[0] / 2) % 2;
  HK_Graph *graph = nullptr;
  KOT_Dictionary_Coder *c = graphs_fuzz_coder(type, -1);
  if (as_entry) {
    graph = graphs_fuzz_new_graph();
    graph->KOF_retain();
    ZQ_Root *made = c->KOT_decode_root_object_from_string(graph, bytes);
    if (made) made->KOF_release();
  } else {
    ZQ_Root *made = c->KOT_decode_root_object_from_string(nullptr, bytes);
    graph = dynamic_cast<HK_Graph *>(made);
    if (!graph && made) made->KOF_release();
  }
  c->KOF_release();
  if (graph) {
    graphs_fuzz_exercise(graph, data[0]);
    graph->KOF_release();
  }
  bytes->KOF_release();
  return 0;
}
