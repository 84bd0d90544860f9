// Fuzzes single-coordinate graphs (and multiple-coordinate masters)
// decoded from arbitrary dictionary bytes: the graph with its axes, grids,
// data coordinate, template, magnifier and data layers read through the
// graph attachment. The first byte chooses the coder (text or binary by
// its low bit). What was read is laid out, drawn into a recording context,
// hit-tested, autoscaled and zoomed by its template and magnifier, and
// archived again.
#include "engine/graphs/hk_graph_edit.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_magnifier.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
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

// Reading and re-archiving both get their coder here, so they use the same settings.
KOT_Dictionary_Coder *single_graphs_fuzz_coder(uint32_t type) {
  return fuzz_new_dictionary_coder(type, nullptr, true);
}

// A decoded graph may lack parts, so each one is tested before use. The seed is the whole choice
// byte: bit 0 picks the coder, bit 2 the highlight and bit 3 the magnification. Seed 13 thus means
// binary, highlighted and 0.5.
void single_graphs_fuzz_exercise(HK_Graph *graph, uint8_t seed) {
  if (graph->source_part) graph->source_part->HK_set_frame(KOT_Rectangle{{20, 20}, {320, 220}});
  if (graph->draw_part) graph->draw_part->HK_pull_source_data();
  HK_Recording_Context *rc = (new HK_Recording_Context)->KOF_init();
  rc->culling = 0;
  if (graph->draw_part) graph->draw_part->HK_draw_in_context(rc);
  rc->KOF_release();
  if (auto *edit = dynamic_cast<HK_Graph_Edit *>(graph->edit_part)) {
    HK_Hit_Test_Context *h = (new HK_Hit_Test_Context)->KOF_init();
    h->HK_begin_hit_test_in_at(nullptr, KOG_Point{30, 25});
    edit->KOT_hit_test(h);
    h->KOF_release();
    edit->HK_set_highlight(seed & 4 ? 1 : 0);
    if (auto *magnifier = dynamic_cast<HK_Single_Coordinate_Graph_Magnifier *>(edit->get_HK_graph_magnifier())) {
      // Resetting first means the factor below does not build on whatever magnification the
      // archive held.
      magnifier->HK_reset_magnification();
      magnifier->HK_set_magnification_remember(seed & 8 ? 0.5 : 2, 1);
      magnifier->HK_magnify_to_content();
    }
  }
  if (auto *t = dynamic_cast<HK_Single_Coordinate_Graph_Template *>(graph->graph_template)) {
    t->HK_autoscale();
    // Fixed limits follow the free autoscale, so the template must replace limits it has just
    // worked out. The y range stays above zero and spans over three decades.
    t->HK_autoscale_x_minimum_x_maximum_y_minimum_y_maximum(-1, 1, 0.5, 1000);
    t->set_HK_x_axis_title(nullptr);
  }
  // Archiving comes last so that it covers the state left by the zooming and scaling, in the same
  // format the graph was read from. The output is not compared with the input.
  KOT_Dictionary_Coder *again = single_graphs_fuzz_coder(seed & 1);
  again->KOT_encode_root_object(graph);
  again->KOF_release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  ZQP_set_system_log_sink([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  KOT_set_run_mode(1);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  // Stderr is silenced here as well as stdout, so messages written to either stream are dropped.
  if (!std::freopen("/dev/null", "w", stderr)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
  // A single-byte input has a coder choice but no archive; the empty text is still decoded.
  if (size > 1) bytes->KOF_append_characters_length(reinterpret_cast<const char *>(data + 1), uint32_t(size - 1));
  KOT_Dictionary_Coder *c = single_graphs_fuzz_coder(data[0] % 2);
  // No object is passed in, so the archive itself decides what is made. Anything that is not a
  // graph skips the exercise and is only released.
  ZQ_Root *made = c->KOT_decode_root_object_from_string(nullptr, bytes);
  c->KOF_release();
  if (auto *graph = dynamic_cast<HK_Graph *>(made)) single_graphs_fuzz_exercise(graph, data[0]);
  if (made) made->KOF_release();
  bytes->KOF_release();
  return 0;
}
