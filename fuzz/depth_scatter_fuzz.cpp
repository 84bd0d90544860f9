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
#include "platform/graphics/zqp_graphics.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstdio>

namespace {

// The perspective graph the decoded graphics live under, and one scatter
// of its own that draws the points of the text.
struct Scatter_Fuzz_Scene {
  HK_Page_Point_Mapping *page = nullptr;
  KOT_View_Master *view = nullptr;
  KOT_Graphic_Master *root = nullptr;
  RP_Perspective_Graph *graph = nullptr;
  KOT_Graphic_Master *scatter = nullptr;
};

Scatter_Fuzz_Scene &scatter_fuzz_scene() {
  static Scatter_Fuzz_Scene s = [] {
    Scatter_Fuzz_Scene made;
    made.page = (new HK_Page_Point_Mapping)->KOF_init();
    made.page->HK_set_data_rect({{0, 0}, {64, 64}});
    made.page->HK_set_view_rect({{0, 0}, {64, 64}});
    made.page->HK_update_maps();
    made.view = (new KOT_View_Master)->KOF_init();
    made.root = HK_Layer::HK_class_information()->HK_new_graphic_with_widget(made.view);
    static_cast<HK_Graphic_Draw *>(made.root->draw_part)->set_HK_coordinate_mapping(made.page);
    if (auto *d = dynamic_cast<HK_Layer_Draw_Interface *>(made.root->draw_part)) d->HK_add_subcoordinate(made.page);
    auto *planes = (new RP_Perspective_Planes)->KOF_init();
    made.graph = dynamic_cast<RP_Perspective_Graph *>(planes->RP_make_perspective_graph(made.root));
    planes->KOF_release();
    if (made.graph) {
      made.graph->source_part->HK_set_frame(KOT_Rectangle{{8, 8}, {56, 56}});
      made.graph->draw_part->HK_pull_source_data();
      made.scatter = static_cast<KOT_Graphic_Master *>(RP_Scatter3D_Edit::RP_new_graphic_of_kind_variant_in_graph(
          RP_Scatter3D::KOF_class_record(), 0, made.graph->data_foreground_layer));
    }
    return made;
  }();
  return s;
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
  if (g->draw_part) g->draw_part->HK_pull_source_data();
  if (g->edit_part) g->edit_part->set_KOT_does_draw_through_edit_part(0);
  cairo_surface_t *surface = ZQP_pixel_surface_create(64, 64);
  auto *cg = (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, 64, 64);
  if (g->draw_part) g->draw_part->HK_draw_in_context(cg);
  if (g->edit_part) g->edit_part->HK_draw_in_context(cg);
  cg->KOF_release();
  ZQP_surface_destroy(surface);
  if (auto *edit = dynamic_cast<RP_Scatter3D_Edit *>(g->edit_part)) {
    auto *h = (new HK_Hit_Test_Context)->KOF_init();
    h->HK_begin_hit_test_in_at(nullptr, KOG_Point{30, 30});
    edit->KOT_hit_test(h);
    h->KOF_release();
  }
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
  KOT_Dictionary_Coder *again = fuzz_new_dictionary_coder(seed & 1, nullptr, true);
  again->KOT_encode_root_object(made);
  again->KOF_release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  ZQP_set_system_log_sink([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  KOT_set_run_mode(1);
  RP_start_library(1, 1);
  scatter_fuzz_scene();
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  Scatter_Fuzz_Scene &scene = scatter_fuzz_scene();
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
  if (size > 1) bytes->KOF_append_characters_length(reinterpret_cast<const char *>(data + 1), uint32_t(size - 1));
  KOT_Graphic_Master *layer = scene.graph ? scene.graph->data_foreground_layer : nullptr;
  KOT_Dictionary_Coder *c = fuzz_new_dictionary_coder(data[0] % 2, layer, true);
  ZQ_Root *made = c->KOT_decode_root_object_from_string(nullptr, bytes);
  c->KOF_release();
  if (made) {
    scatter_fuzz_exercise(made, data[0]);
    made->KOF_release();
  }
  // The same bytes as point text, drawn by the scene's scatter.
  auto *source = scene.scatter ? dynamic_cast<RP_Scatter3D_Source *>(scene.scatter->source_part) : nullptr;
  if (source && source->points) {
    RP_Scatter3D_Data::RP_read_points_from_text_into_mode(bytes, source->points, data[0] & 4 ? 3 : 1);
    scatter_fuzz_draw(scene.scatter, data[0]);
    KOF_String *written = (new KOF_String)->KOF_init();
    RP_Scatter3D_Data::RP_write_points_to_text_mode(source->points, written, 1);
    written->KOF_release();
  }
  bytes->KOF_release();
  return 0;
}
