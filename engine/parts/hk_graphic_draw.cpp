/*
 * Keeps a graphic's place in the view in step with its reference rectangle, and holds the
 * attributes and vertex helper that go with it. Init binds the part to a coordinate mapping, taken
 * from the owner graphic's subcoordinates or else from the widget's layer, and decoding binds it
 * again when there is an owner. HK_update_view_frame carries the rectangle through that mapping
 * and lets attributes and helper widen the result, while HK_union_data_bounds_started takes the
 * corners back to data. Pulling data and drawing are left to derived classes, and the network
 * calls pass to the helper if there is one.
 */
#include "engine/parts/hk_graphic_draw.h"

#include "arrays/families/kog_point_array.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_subcoordinate_interface.h"
#include "engine/parts/hk_vertex_index_helper_interface.h"
#include "engine/parts/internal/hk_parts_support.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cmath>
#include <mutex>

namespace {

// These are positions in the names array of keys(): k_attributes is 1 and names[1] is
// "attributes". A new key needs its entry at the same place in both, and a higher count.
enum { k_subcoordinate_index, k_attributes, k_vertex_index_helper };

KOF_String_List *keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  // call_once lets several threads ask for the table at the same time while only one builds it;
  // the others wait until it is ready.
  std::call_once(once, [] {
    static const char *const names[] = {"subcoordinate_index", "attributes", "vertex_index_helper"};
    table = hk_parts::make_key_table(names, 3);
  });
  return table;
}

KOF_String *key(int i) { return keys()->elements[i]; }

// Gives null both for a missing master and for one of another class, so callers test the result
// once.
KOT_Graphic_Master *master_of(const KOT_Edit_Object *part) {
  return dynamic_cast<KOT_Graphic_Master *>(part->master);
}

// The helper is held as a plain ZQ_Root. An absent helper and one without this interface both give
// null, and the callers then skip the step silently.
HK_Vertex_Index_Helper_Interface *helper_of(ZQ_Root *helper) {
  return dynamic_cast<HK_Vertex_Index_Helper_Interface *>(helper);
}

// The subcoordinates a container's draw part offers; reported when the
// owner's draw part offers none.
HK_Subcoordinate_Interface *subcoordinates_of(KOT_Graphic_Master *owner) {
  // A dynamic_cast of null is null, so a missing owner, a missing draw part and one without the
  // interface all end in the same report and a null result.
  auto *offer = dynamic_cast<HK_Subcoordinate_Interface *>(owner ? owner->draw_part : nullptr);
  if (!offer) {
    hk_parts::need_to_overload(ZQ_SEL("HK_subcoordinate_at_index:"), owner ? owner->draw_part : nullptr,
                               "The owner graphic's draw part holds no subcoordinates.");
  }
  return offer;
}

KOG_Rect to_kog(const KOT_Rectangle &r) { return KOG_Rect{{r.minimum.x, r.minimum.y}, {r.maximum.x, r.maximum.y}}; }
KOT_Rectangle to_kot(const KOG_Rect &r) { return KOT_Rectangle{{r.first.x, r.first.y}, {r.second.x, r.second.y}}; }

// Rounds to the nearest whole number, then adds a half: 10.2 gives 10.5 and 10.7 gives 11.5.
double pixel_center(double c) { return std::floor(c + 0.5) + 0.5; }

}  // namespace

HK_Coordinate_Mapping *HK_page_point_mapping_of_widget(ZQ_Root *widget) {
  ZQ_Root *layer = nullptr;
  if (!KOT_send_for(widget, "get_KOT_display_layer", '@', &layer) || !layer) return nullptr;
  ZQ_Root *mapping = nullptr;
  // A null mapping needs no test of its own, since the cast below turns it into a null result.
  if (!KOT_send_for(layer, "get_HK_page_point_mapping", '@', &mapping)) return nullptr;
  return dynamic_cast<HK_Coordinate_Mapping *>(mapping);
}

HK_Graphic_Draw *HK_Graphic_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  keys();
  if (!KOT_Graphic_Draw::KOT_init_with_master(master_object)) return nullptr;
  pixel_alignment = HK_PIXEL_ALIGNMENT_NONE;
  KOT_Graphic_Master *m = master_of(this);
  bind_to_owner(m ? m->owner_graphic : nullptr);
  if (m) {
    // A class without information gets no attributes here, which is why later code tests the
    // pointer before using it.
    if (HK_Class_Information *information = HK_class_information_of(m->get_KOF_class()))
      information->HK_attach_attributes_to(this);
  }
  return this;
}

// coordinate_mapping is not released: it was stored without a retain and belongs to whoever
// supplied it.
HK_Graphic_Draw::~HK_Graphic_Draw() {
  ZQ_RELEASE(attributes);
  ZQ_RELEASE(vertex_index_helper);
}

void HK_Graphic_Draw::bind_to_owner(KOT_Graphic_Master *owner) {
  if (owner) {
    // If the owner offers no subcoordinates, the index and mapping keep their earlier values.
    if (HK_Subcoordinate_Interface *offer = subcoordinates_of(owner)) {
      subcoordinate_index = offer->get_HK_current_subcoordinate_index();
      coordinate_mapping = offer->HK_subcoordinate_at_index(subcoordinate_index);
    }
    return;
  }
  // -1 marks a part bound to the page instead of a subcoordinate; decoding looks for the same
  // value.
  subcoordinate_index = -1;
  KOT_Graphic_Master *m = master_of(this);
  coordinate_mapping = HK_page_point_mapping_of_widget(m ? m->widget : nullptr);
}

void HK_Graphic_Draw::KOT_move_to_owner_graphic(KOT_Graphic_Master *owner) { bind_to_owner(owner); }

void HK_Graphic_Draw::HK_pull_source_data() {
  hk_parts::need_to_overload(ZQ_SEL("HK_pull_source_data"), this, "Need to pull data from the graphic source.");
}

void HK_Graphic_Draw::HK_draw_in_context(ZQ_Root *) {
  hk_parts::need_to_overload(ZQ_SEL("HK_draw_in_context:"), this, "Need to draw a graphic.");
}

void HK_Graphic_Draw::HK_update_view_frame() {
  KOT_Graphic_Master *m = master_of(this);
  KOT_Graphic_Bounds_Part *bounds_part = m ? m->bounds_part : nullptr;
  if (!bounds_part) return;
  KOT_Bounds_Record &bounds = bounds_part->bounds;
  KOG_Rect view = to_kog(bounds.reference);
  HK_Coordinate_Mapping *mapping = coordinate_mapping;
  // Without a mapping the reference rectangle is used as view coordinates unchanged.
  if (mapping) mapping->HK_rect_to_view(&view);
  if (pixel_alignment == HK_PIXEL_ALIGNMENT_CENTERS) {
    view.first.x = pixel_center(view.first.x);
    view.first.y = pixel_center(view.first.y);
    view.second.x = pixel_center(view.second.x);
    view.second.y = pixel_center(view.second.y);
  }
  const KOT_Rectangle r = to_kot(view);
  // All four rectangles must be set before the widening below, which grows what it finds; running
  // it on old values would add the margins again at every update.
  bounds.frame = bounds.graphic = bounds.indicator = bounds.hit = r;
  if (attributes) attributes->HK_outset_bounds(&bounds);
  if (HK_Vertex_Index_Helper_Interface *helper = helper_of(vertex_index_helper)) helper->HK_outset_bounds(&bounds);
  if (!mapping) return;
  KOG_Rect indicator = to_kog(bounds.indicator);
  mapping->HK_outset_rect_by_pixels(&indicator, 4.0);
  bounds.indicator = to_kot(indicator);
  KOG_Rect hit = to_kog(bounds.hit);
  // The pixel margins come on top of the widening for line and effects. Where both rectangles were
  // equal before, the hit area reaches 1.5 pixels beyond the indicator (5.5 against 4).
  mapping->HK_outset_rect_by_pixels(&hit, 5.5);
  bounds.hit = to_kot(hit);
}

void HK_Graphic_Draw::HK_draw_network_under_in_context(KOF_Object_Array *graphics, HK_Drawing_Context *context) {
  if (HK_Vertex_Index_Helper_Interface *helper = helper_of(vertex_index_helper))
    helper->HK_draw_network_under_in_context(graphics, context);
}

void HK_Graphic_Draw::HK_draw_network_over_in_context(KOF_Object_Array *graphics, HK_Drawing_Context *context) {
  if (HK_Vertex_Index_Helper_Interface *helper = helper_of(vertex_index_helper))
    helper->HK_draw_network_over_in_context(graphics, context);
}

void HK_Graphic_Draw::HK_apply_default_frame() {}

void HK_Graphic_Draw::HK_union_data_bounds_started(KOT_Rectangle *rect, uint8_t *started) {
  KOT_Graphic_Master *m = master_of(this);
  if (!rect || !started || !m || !m->bounds_part) return;
  const KOT_Rectangle &r = m->bounds_part->bounds.reference;
  KOG_Point_Array *points = (new KOG_Point_Array)->KOF_init_with_capacity(4);
  // All four corners are needed because a mapping may turn the rectangle. Turned by 45 degrees,
  // the opposite corners (0,0) and (1,1) of a unit square can land on one vertical line and give a
  // box of zero width.
  KOG_point_array_append(points, KOG_Point{r.minimum.x, r.minimum.y});
  KOG_point_array_append(points, KOG_Point{r.maximum.x, r.minimum.y});
  KOG_point_array_append(points, KOG_Point{r.maximum.x, r.maximum.y});
  KOG_point_array_append(points, KOG_Point{r.minimum.x, r.maximum.y});
  if (coordinate_mapping) coordinate_mapping->HK_unwarp_data_points_into(points, points);
  bool any = false;
  KOT_Rectangle box{};
  for (uint32_t i = 0; i < points->count; ++i) {
    const KOG_Point p = points->elements[i];
    // A corner the mapping cannot express as a finite number is skipped, so it cannot spoil the
    // box of the others.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (!any) {
      box = KOT_Rectangle{{p.x, p.y}, {p.x, p.y}};
      any = true;
      continue;
    }
    box.minimum.x = std::fmin(box.minimum.x, p.x);
    box.minimum.y = std::fmin(box.minimum.y, p.y);
    box.maximum.x = std::fmax(box.maximum.x, p.x);
    box.maximum.y = std::fmax(box.maximum.y, p.y);
  }
  points->KOF_release();
  // A graphic without one finite corner adds nothing.
  if (!any) return;
  // The caller sets started to 0 before the first graphic. The first box then replaces rect, whose
  // old contents do not matter, and later boxes extend it.
  if (*started == 1) {
    rect->minimum.x = std::fmin(rect->minimum.x, box.minimum.x);
    rect->minimum.y = std::fmin(rect->minimum.y, box.minimum.y);
    rect->maximum.x = std::fmax(rect->maximum.x, box.maximum.x);
    rect->maximum.y = std::fmax(rect->maximum.y, box.maximum.y);
  } else {
    *rect = box;
    *started = 1;
  }
}

void HK_Graphic_Draw::HK_reset_network_state() {
  is_networked = 0;
  // does_draw is restored from does_draw_locally, so a choice written to does_draw alone is lost
  // at this reset.
  does_draw = does_draw_locally;
  if (HK_Vertex_Index_Helper_Interface *helper = helper_of(vertex_index_helper)) helper->HK_reset_network_state();
}

void HK_Graphic_Draw::HK_mark_networked_in(KOF_Object_Array *graphics) {
  if (HK_Vertex_Index_Helper_Interface *helper = helper_of(vertex_index_helper)) helper->HK_mark_networked_in(graphics);
}

KOG_Point_Array *HK_Graphic_Draw::get_HK_view_point_array() { return nullptr; }

KOF_String_List *HK_Graphic_Draw::get_KOF_key_table() { return keys(); }

void HK_Graphic_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_Graphic_Draw::KOF_encode_with_coder(coder);
  // An index of -1 is written as 4294967295, and the cast back in decoding restores -1.
  coder->KOF_encode_unsigned_for_key_default(static_cast<uint32_t>(subcoordinate_index), key(k_subcoordinate_index), 0);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // A draw part history stops here and records neither the attributes nor the helper.
  if (c && c->get_KOT_coder_history_type() == HK_HISTORY_TYPE_DRAW_PART) return;
  coder->KOF_prepare_nested_coder_for(this);
  coder->KOF_encode_object_for_key(attributes, key(k_attributes));
  coder->KOF_encode_object_for_key(vertex_index_helper, key(k_vertex_index_helper));
}

void HK_Graphic_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Graphic_Draw::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  subcoordinate_index = static_cast<int32_t>(coder->KOF_decode_unsigned_for_key_status(
      static_cast<uint32_t>(subcoordinate_index), key(k_subcoordinate_index), &status));
  KOT_Graphic_Master *m = master_of(this);
  coder->KOF_prepare_nested_coder_for(this);
  if (KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder)) {
    attributes = static_cast<HK_Graphic_Attributes *>(c->KOT_decode_object_of_class_for_key_status(
        attributes, HK_Graphic_Attributes::KOF_class_record(), key(k_attributes), &status));
    if (attributes) attributes->set_KOT_draw_part(this);
    // The helper is decoded with the master as the coder's owner, so this must follow the
    // attributes, which need the draw part.
    coder->KOF_prepare_nested_coder_for(m);
    vertex_index_helper = coder->KOF_decode_object_for_key_status(vertex_index_helper, key(k_vertex_index_helper), &status);
  }
  KOT_Graphic_Master *owner = m ? m->owner_graphic : nullptr;
  if (!owner) return;
  if (HK_Subcoordinate_Interface *offer = subcoordinates_of(owner)) {
    // Only -1 is replaced by the owner's current index; a stored 2 stays and selects subcoordinate
    // 2.
    if (subcoordinate_index == -1) subcoordinate_index = offer->get_HK_current_subcoordinate_index();
    coordinate_mapping = offer->HK_subcoordinate_at_index(subcoordinate_index);
  }
}

extern "C" void HK_graphic_draw_class_setup(int32_t mode) {
  // Builds the key table at class setup; other modes do nothing, and the table is then built on
  // first use.
  if (mode == 1) keys();
}

ZQ_DEFINE_CLASS(HK_Graphic_Draw, KOT_Graphic_Draw, {}, {})
