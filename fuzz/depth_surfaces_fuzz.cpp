// Fuzzes the perspective graph's surface and solid kinds: point maps,
// polygons and volumes and their parts decoded from arbitrary dictionary
// bytes (the first byte chooses the coder by its low bit, colour modes,
// mesh types and switches) under the data layer of a perspective graph,
// so that masters pass the mapping check; and the point map's and the
// volume's value text readers over the same bytes, whose grids the
// scene's own graphics then build, draw and hit-test. Nothing may fault.
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "depthgraphs/graph/rp_depth_point_map.h"
#include "depthgraphs/graph/rp_depth_polygons.h"
#include "depthgraphs/graph/rp_depth_volume.h"
#include "depthgraphs/rp_start.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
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

// The scene's own point map and volume, in the data layer of the shared
// graph, which build the grids of the value text.
struct Surfaces_Fuzz_Scene {
  KOT_Graphic_Master *point_map = nullptr;
  KOT_Graphic_Master *volume = nullptr;
};

Surfaces_Fuzz_Scene &surfaces_fuzz_scene() {
  static Surfaces_Fuzz_Scene s = [] {
    Surfaces_Fuzz_Scene made;
    if (KOT_Graphic_Master *layer = depth_fuzz_layer()) {
      made.point_map = static_cast<KOT_Graphic_Master *>(
          RP_Point_Map3D_Edit::RP_new_graphic_of_kind_variant_in_graph(RP_Point_Map3D::KOF_class_record(), 0, layer));
      made.volume = static_cast<KOT_Graphic_Master *>(
          RP_Volume3D_Edit::RP_new_graphic_of_kind_variant_in_graph(RP_Volume3D::KOF_class_record(), 0, layer));
    }
    return made;
  }();
  return s;
}

void surfaces_fuzz_draw(KOT_Graphic_Master *g, uint8_t seed) {
  if (!g) return;
  if (auto *map = dynamic_cast<RP_Point_Map3D_Draw *>(g->draw_part)) map->color_mode = (seed >> 1) % 6;
  if (auto *poly = dynamic_cast<RP_Polygons3D_Draw *>(g->draw_part)) poly->color_mode = (seed >> 1) % 6;
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(g->draw_part); draw && draw->attributes) {
    draw->attributes->stroke_mode = seed & 8 ? 2 : 0;
    draw->attributes->fill_mode = seed & 16 ? 0 : 1;
  }
  if (g->source_part) g->source_part->HK_update_geometry();
  depth_fuzz_paint(g);
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(g->edit_part)) {
    depth_fuzz_hit_test(edit);
    edit->KOT_frame_center(g);
  }
}

void surfaces_fuzz_exercise(ZQ_Root *made, uint8_t seed) {
  if (auto *g = dynamic_cast<KOT_Graphic_Master *>(made)) surfaces_fuzz_draw(g, seed);
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(made)) draw->HK_pull_source_data();
  if (auto *source = dynamic_cast<KOT_Graphic_Source *>(made)) source->HK_update_geometry();
  depth_fuzz_archive_again(made, seed);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  depth_fuzz_start();
  surfaces_fuzz_scene();
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  Surfaces_Fuzz_Scene &scene = surfaces_fuzz_scene();
  KOF_String *bytes = depth_fuzz_bytes(data, size);
  if (ZQ_Root *made = depth_fuzz_decode(bytes, data[0])) {
    surfaces_fuzz_exercise(made, data[0]);
    made->KOF_release();
  }
  // The same bytes as value text: the point map's grid (mesh type from the
  // first byte, lengths that may not match the values) and the volume's.
  if (scene.point_map) {
    ZQ_Ref<RP_Point_Map3D_Data> text(static_cast<RP_Point_Map3D_Data *>((new RP_Point_Map3D_Data)->HK_init_with_graphic(scene.point_map)));
    text->text_mode = data[0] & 4 ? 3 : 1;
    text->HK_read_data_text(bytes);
    auto *s = static_cast<RP_Point_Map3D_Source *>(scene.point_map->source_part);
    s->mesh_type = 1 + (data[0] >> 5) % 3;
    s->x_length = 1 + data[0] % 7;
    s->y_length = 1 + (data[0] >> 3) % 5;
    surfaces_fuzz_draw(scene.point_map, data[0]);
  }
  if (scene.volume) {
    ZQ_Ref<RP_Volume3D_Data> text(static_cast<RP_Volume3D_Data *>((new RP_Volume3D_Data)->HK_init_with_graphic(scene.volume)));
    text->HK_read_data_text(bytes);
    auto *s = static_cast<RP_Volume3D_Source *>(scene.volume->source_part);
    s->x_length = 1 + data[0] % 3;
    s->y_length = 1 + (data[0] >> 2) % 3;
    s->z_length = 1 + (data[0] >> 4) % 3;
    text->RP_sync_polygons();
    surfaces_fuzz_draw(scene.volume, data[0]);
  }
  bytes->KOF_release();
  return 0;
}
