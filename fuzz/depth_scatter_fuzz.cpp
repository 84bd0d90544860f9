// Fuzzes the 3-D scatter: masters, sources, draw parts, point tags and
// stacking operations decoded from arbitrary dictionary bytes (the first
// byte chooses the coder by its low bit, the colour mode and a few
// switches) under the data layer of a perspective graph, so that masters
// pass the mapping check; and the point text reader over the same bytes,
// whose points a scatter then projects and draws. What was read is pulled,
// drawn into cairo with its tags, hit-tested and archived again. Nothing
// may fault.
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/graph/rp_depth_stacking.h"
#include "depthgraphs/rp_start.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "fuzz/depth_fuzz_support.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstdio>

namespace {

// The scene's own scatter, in the data layer of the shared graph, which
// draws the points of the text.
KOT_Graphic_Master *scatter_fuzz_scatter() {
  static KOT_Graphic_Master *const scatter = [] {
    KOT_Graphic_Master *layer = depth_fuzz_layer();
    return layer ? static_cast<KOT_Graphic_Master *>(RP_Scatter3D_Edit::RP_new_graphic_of_kind_variant_in_graph(
                       RP_Scatter3D::KOF_class_record(), 0, layer))
                 : nullptr;
  }();
  return scatter;
}

void scatter_fuzz_draw(KOT_Graphic_Master *g, uint8_t seed) {
  if (!g) return;
  if (g->source_part) g->source_part->HK_update_geometry();
  auto *draw = dynamic_cast<RP_Scatter3D_Draw *>(g->draw_part);
  if (draw) {
    draw->set_RP_color_mode((seed >> 1) % 5);
    if (HK_Graphic_Attributes *a = draw->attributes) a->stroke_mode = seed & 8 ? 2 : 0;
    if (draw->point_tags) {
      draw->point_tags->label_type = (seed >> 4) % 10;
      draw->point_tags->marker_size_factor = seed & 0x40 ? 3 : 1;
    }
  }
  depth_fuzz_paint(g);
  if (auto *edit = dynamic_cast<RP_Scatter3D_Edit *>(g->edit_part)) depth_fuzz_hit_test(edit);
}

void scatter_fuzz_exercise(ZQ_Root *made, uint8_t seed) {
  if (auto *g = dynamic_cast<KOT_Graphic_Master *>(made)) scatter_fuzz_draw(g, seed);
  if (auto *op = dynamic_cast<RP_Data_Operation3D *>(made)) {
    op->RP_apply_operation();
    op->RP_reapply_operations();
    op->RP_begin_change();
    op->RP_end_change();
    op->RP_set_unstacked_at_point(0, KOG_Point3D{1, 2, 3});
    op->RP_insert_unstacked_at_point(0, KOG_Point3D{1, 2, 3});
  }
  if (auto *draw = dynamic_cast<RP_Scatter3D_Draw *>(made)) draw->HK_pull_source_data();
  if (auto *tags = dynamic_cast<RP_Scatter3D_Point_Tags *>(made)) tags->HK_update_label_size();
  if (auto *source = dynamic_cast<RP_Scatter3D_Source *>(made)) {
    source->HK_update_geometry();
    source->KOT_reverse_path_direction();
  }
  depth_fuzz_archive_again(made, seed);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  depth_fuzz_start();
  scatter_fuzz_scatter();
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  KOT_Graphic_Master *scatter = scatter_fuzz_scatter();
  KOF_String *bytes = depth_fuzz_bytes(data, size);
  if (ZQ_Root *made = depth_fuzz_decode(bytes, data[0])) {
    scatter_fuzz_exercise(made, data[0]);
    made->KOF_release();
  }
  // The same bytes as point text, drawn by the scene's scatter.
  auto *source = scatter ? dynamic_cast<RP_Scatter3D_Source *>(scatter->source_part) : nullptr;
  if (source && source->points) {
    RP_Scatter3D_Data::RP_read_points_from_text_into_mode(bytes, source->points, data[0] & 4 ? 3 : 1);
    scatter_fuzz_draw(scatter, data[0]);
    KOF_String *written = (new KOF_String)->KOF_init();
    RP_Scatter3D_Data::RP_write_points_to_text_mode(source->points, written, 1);
    written->KOF_release();
  }
  bytes->KOF_release();
  return 0;
}
