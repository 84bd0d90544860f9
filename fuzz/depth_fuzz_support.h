// What the depth graph fuzz targets share: the quiet start-up of the
// perspective library, the perspective graph (on a 64 by 64 page, framed
// at (8, 8)-(56, 56)) that decoded graphics live under, kept for the
// process, the decoding of an input under it and the archiving again, and
// the painting and hit test of one graphic.
#pragma once

#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "depthgraphs/rp_start.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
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
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_master.h"

// Console, decodable-class log and system log silent, inflation capped,
// the run mode with edit parts, the library started.
inline void depth_fuzz_start() {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  ZQP_set_system_log_sink([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  KOT_set_run_mode(1);
  RP_start_library(1, 1);
}

// The perspective graph, made on the first call (nil when it could not be
// made). Its page, view and root layer live as long as the process.
inline RP_Perspective_Graph *depth_fuzz_graph() {
  static RP_Perspective_Graph *const graph = [] {
    auto *page = (new HK_Page_Point_Mapping)->KOF_init();
    page->HK_set_data_rect({{0, 0}, {64, 64}});
    page->HK_set_view_rect({{0, 0}, {64, 64}});
    page->HK_update_maps();
    auto *view = (new KOT_View_Master)->KOF_init();
    KOT_Graphic_Master *root = HK_Layer::HK_class_information()->HK_new_graphic_with_widget(view);
    static_cast<HK_Graphic_Draw *>(root->draw_part)->set_HK_coordinate_mapping(page);
    if (auto *d = dynamic_cast<HK_Layer_Draw_Interface *>(root->draw_part)) d->HK_add_subcoordinate(page);
    auto *planes = (new RP_Perspective_Planes)->KOF_init();
    auto *made = dynamic_cast<RP_Perspective_Graph *>(planes->RP_make_perspective_graph(root));
    planes->KOF_release();
    if (made) {
      made->source_part->HK_set_frame(KOT_Rectangle{{8, 8}, {56, 56}});
      made->draw_part->HK_pull_source_data();
    }
    return made;
  }();
  return graph;
}

// The graph's data foreground layer (nil without a graph).
inline KOT_Graphic_Master *depth_fuzz_layer() {
  RP_Perspective_Graph *graph = depth_fuzz_graph();
  return graph ? graph->data_foreground_layer : nullptr;
}

// The graphic pulled and drawn, by its draw part and then its edit part,
// into a 64 by 64 cairo surface.
inline void depth_fuzz_paint(KOT_Graphic_Master *g) {
  if (g->draw_part) g->draw_part->HK_pull_source_data();
  if (g->edit_part) g->edit_part->set_KOT_does_draw_through_edit_part(0);
  cairo_surface_t *surface = ZQP_pixel_surface_create(64, 64);
  auto *cg = (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, 64, 64);
  if (g->draw_part) g->draw_part->HK_draw_in_context(cg);
  if (g->edit_part) g->edit_part->HK_draw_in_context(cg);
  cg->KOF_release();
  ZQP_surface_destroy(surface);
}

// The edit part's hit test at (30, 30).
inline void depth_fuzz_hit_test(HK_Graphic_Edit *edit) {
  auto *h = (new HK_Hit_Test_Context)->KOF_init();
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{30, 30});
  edit->KOT_hit_test(h);
  h->KOF_release();
}

// The input after its first byte, as a string (the caller's reference).
inline KOF_String *depth_fuzz_bytes(const uint8_t *data, size_t size) {
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
  if (size > 1) bytes->KOF_append_characters_length(reinterpret_cast<const char *>(data + 1), uint32_t(size - 1));
  return bytes;
}

// The bytes decoded under the graph's data layer by the coder the seed's
// low bit chooses (text or binary); the caller's reference, nil when
// nothing decodes.
inline ZQ_Root *depth_fuzz_decode(KOF_String *bytes, uint8_t seed) {
  KOT_Dictionary_Coder *c = fuzz_new_dictionary_coder(seed % 2, depth_fuzz_layer(), true);
  ZQ_Root *made = c->KOT_decode_root_object_from_string(nullptr, bytes);
  c->KOF_release();
  return made;
}

// The object archived again by the coder the seed's low bit chooses.
inline void depth_fuzz_archive_again(ZQ_Root *made, uint8_t seed) {
  KOT_Dictionary_Coder *again = fuzz_new_dictionary_coder(seed & 1, nullptr, true);
  again->KOT_encode_root_object(made);
  again->KOF_release();
}
