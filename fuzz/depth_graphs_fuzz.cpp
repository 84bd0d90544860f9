// Fuzzes perspective graphs decoded from arbitrary dictionary bytes: the
// master with its plane graphs, source (axis limits, frame box), draw part
// (eye and screen distances) and template. The first byte chooses the coder
// (text or binary by its low bit) and a few switches. What was read is laid
// out, drawn into cairo and into an SVG page (the planes through the
// projecting contexts), hit-tested, given limits and titles by its template
// and archived again. Nothing may fault.
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/graph/rp_depth_graph_edit.h"
#include "depthgraphs/graph/rp_depth_graph_template.h"
#include "depthgraphs/rp_start.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "fuzz/depth_fuzz_support.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>

namespace {

void depth_graphs_fuzz_exercise(RP_Perspective_Graph *graph, uint8_t seed) {
  if (graph->source_part) graph->source_part->HK_set_frame(KOT_Rectangle{{10, 10}, {54, 54}});
  auto *draw = dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part);
  if (draw) {
    if (seed & 2) draw->set_RP_eye_distance(0);
    draw->set_RP_projection_graph_state(seed & 4 ? 1 : 0);
    draw->HK_pull_source_data();
  }
  if (graph->edit_part) graph->edit_part->set_KOT_does_draw_through_edit_part(0);
  cairo_surface_t *surface = ZQP_pixel_surface_create(64, 64);
  auto *cg = (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, 64, 64);
  if (graph->draw_part) graph->draw_part->HK_draw_in_context(cg);
  cg->KOF_release();
  ZQP_surface_destroy(surface);
  auto *web = (new HK_Web_Representation_Device)->KOF_init();
  web->bounds = {{0, 0}, {64, 64}};
  web->HK_reset_graphics_state();
  web->HK_begin_page();
  if (graph->draw_part) graph->draw_part->HK_draw_in_context(web);
  web->HK_end_page();
  web->KOF_release();
  if (auto *edit = dynamic_cast<RP_Perspective_Graph_Edit *>(graph->edit_part)) {
    depth_fuzz_hit_test(edit);
    edit->set_RP_focus_component_index(seed % 9);
    edit->HK_set_focus_mode(3);
    while (edit->KOT_next_child_edit_part()) {
    }
  }
  if (auto *t = dynamic_cast<RP_Perspective_Graph_Template *>(graph->graph_template)) {
    t->RP_apply_limits_increments(KOG_Box3D{{-1, 0, 5}, {1, 10, 50}}, KOG_Point3D{0.5, 2, 5});
    auto *text = (new KOF_Widestring)->KOF_init_from_utf8("z");
    t->RP_set_axis_title_text(4, text);
    text->KOF_release();
    t->RP_auto_scale();
  }
  depth_fuzz_archive_again(graph, seed);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  depth_fuzz_start();
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  KOF_String *bytes = depth_fuzz_bytes(data, size);
  KOT_Dictionary_Coder *c = fuzz_new_dictionary_coder(data[0] % 2, nullptr, true);
  ZQ_Root *made = c->KOT_decode_root_object_from_string(nullptr, bytes);
  c->KOF_release();
  if (auto *graph = dynamic_cast<RP_Perspective_Graph *>(made)) depth_graphs_fuzz_exercise(graph, data[0]);
  if (made) made->KOF_release();
  bytes->KOF_release();
  return 0;
}
