// The scene the depth graph tests build their graphics in: a root layer on
// a page of 600 by 800 points, in the run mode with edit parts, holding a
// new perspective graph (framed at (150, 200)-(450, 500) and pulled, when
// asked), and the run mode put back at the end. With the interface fonts
// the labels are measured with a font pool of a user facility unless the
// shared one has fonts; the shared cover is put back as it was. Beside it,
// the binary dictionary coding the archive tests go through.
#pragma once

#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_master.h"

#include <optional>

namespace depth_test {

struct Font_Scope {
  KOT_Font_Cover *saved = KOT_Font_Cover::get_KOT_default_cover();
  ZQ_Ref<KOT_User_Facility> facility;
  Font_Scope() {
    if (saved && saved->get_KOT_default_font()) return;
    facility = ZQ_Ref<KOT_User_Facility>((new KOT_User_Facility)->KOT_init_with_kind(1));
    facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
    KOT_Font_Cover::set_KOT_default_cover(facility->font_cover);
  }
  ~Font_Scope() { KOT_Font_Cover::set_KOT_default_cover(saved); }
};

// What a scene is made with.
enum Scene_Options : uint32_t {
  SCENE_PLAIN = 0,
  SCENE_FONTS = 1,   // the interface fonts
  SCENE_FRAMED = 2,  // the graph framed and pulled
};

struct Scene {
  int32_t saved_mode = KOT_run_mode();
  std::optional<Font_Scope> fonts;
  ZQ_Ref<HK_Page_Point_Mapping> page{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<KOT_Graphic_Master> root;
  ZQ_Ref<KOT_Graphic_Master> made;
  RP_Perspective_Graph *graph = nullptr;

  explicit Scene(uint32_t options)
      : fonts(options & SCENE_FONTS ? std::optional<Font_Scope>(std::in_place) : std::optional<Font_Scope>()) {
    KOT_set_run_mode(1);
    page->HK_set_data_rect({{0, 0}, {600, 800}});
    page->HK_set_view_rect({{0, 0}, {600, 800}});
    page->HK_update_maps();
    root.reset(HK_Layer::HK_class_information()->HK_new_graphic_with_widget(view.get()));
    static_cast<HK_Graphic_Draw *>(root->draw_part)->set_HK_coordinate_mapping(page.get());
    if (auto *layer_draw = dynamic_cast<HK_Layer_Draw_Interface *>(root->draw_part))
      layer_draw->HK_add_subcoordinate(page.get());
    ZQ_Ref<RP_Perspective_Planes> planes((new RP_Perspective_Planes)->KOF_init());
    planes->set_HK_shows_title(0);
    made.reset(planes->RP_make_perspective_graph(root.get()));
    graph = static_cast<RP_Perspective_Graph *>(made.get());
    if (graph && (options & SCENE_FRAMED)) {
      graph->source_part->HK_set_frame({{150, 200}, {450, 500}});
      graph->draw_part->HK_pull_source_data();
    }
  }
  ~Scene() { close(); }
  Scene(const Scene &) = delete;
  Scene &operator=(const Scene &) = delete;

  // The graph and the root layer released, the run mode put back (again
  // at the end: nothing more happens).
  void close() {
    made.reset(nullptr);
    root.reset(nullptr);
    KOT_set_run_mode(saved_mode);
  }
  KOT_Graphic_Master *layer() const { return graph->data_foreground_layer; }
};

// The object encoded as a root object with its class names.
inline ZQ_Ref<KOF_String> encode(ZQ_Root *object) {
  KOT_Encoding_Options_Record o{};
  o.encoding_type = 1;
  o.does_decode_class = 1;
  ZQ_Ref<KOT_Dictionary_Coder> writer(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  writer->KOT_encode_root_object(object);
  return ZQ_Ref<KOF_String>::retaining(writer->get_KOT_encoding());
}

// The root object decoded under the owner (the caller's reference; nil
// when the bytes do not decode there).
inline ZQ_Root *decode(KOF_String *bytes, ZQ_Root *owner = nullptr) {
  KOT_Encoding_Options_Record o{};
  o.encoding_type = 1;
  o.does_decode_class = 1;
  ZQ_Ref<KOT_Dictionary_Coder> reader(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, owner, o));
  return reader->KOT_decode_root_object_from_string(nullptr, bytes);
}

}  // namespace depth_test
