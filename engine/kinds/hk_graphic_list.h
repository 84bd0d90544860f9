// The graphic list: the ordered container of graphics of layers, groups,
// selections and leaf walks. Index 0 is drawn first (furthest back). The
// array never retains: a list that owns its graphics (a layer's master
// list, a group's) releases them with HK_release_all_graphics; derived
// lists only refer to graphics owned elsewhere. Besides storage and order
// the list caches the union of its drawn graphics' bounds records,
// forwards operations to every graphic or one part of each, moves them
// through one shared frame adapter, copies a prototype through the copy
// coder and archives itself as a sequence of element entries.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"

class HK_Drawing_Context;
class HK_Frame_Geometry_Adapter;
class KOF_Object_Array;
class KOF_Widestring;
class KOG_Float_Point_Array;
class KOT_Graphic_Master;

class HK_Graphic_List : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Graphic_List)

  // Ownership mode 0: storing retains nothing, removing releases nothing.
  KOF_Object_Array *graphics = nullptr;  // owned
  KOT_Bounds_Record union_bounds{};
  uint8_t union_bounds_valid = 0;
  HK_Frame_Geometry_Adapter *frame_adapter = nullptr;  // owned; pull flag 1

  // ---- Construction and access ----
  // The array with exactly that capacity; an adapter when the flag is 1.
  HK_Graphic_List *init_HK_with_capacity_frame_adapter(uint32_t capacity, uint8_t adapter);
  HK_Graphic_List *KOF_init() override;
  // Capacity 64, no adapter, then the archive.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;

  KOF_Object_Array *get_HK_graphic_array() const { return graphics; }
  uint32_t get_HK_graphic_count() const;
  KOT_Graphic_Master *HK_graphic_at_index(uint32_t index) const;
  KOT_Graphic_Master *get_HK_last_graphic() const;
  // 0xFFFFFFFF when absent.
  uint32_t HK_index_of_graphic(ZQ_Root *graphic) const;
  uint8_t HK_contains_graphic(ZQ_Root *graphic) const;
  uint8_t HK_shares_graphic_with(HK_Graphic_List *other) const;
  HK_Frame_Geometry_Adapter *get_HK_frame_adapter() const { return frame_adapter; }
  KOT_Bounds_Record *get_HK_union_bounds_record() { return &union_bounds; }
  KOT_Bounds_Record get_HK_union_bounds() const { return union_bounds; }
  KOT_Rectangle get_HK_union_reference_rect() const { return union_bounds.reference; }
  KOT_Rectangle get_HK_union_frame_rect() const { return union_bounds.frame; }
  KOT_Rectangle get_HK_union_graphic_rect() const { return union_bounds.graphic; }
  KOT_Rectangle get_HK_union_hit_rect() const { return union_bounds.hit; }
  KOT_Rectangle get_HK_union_indicator_rect() const { return union_bounds.indicator; }
  uint8_t get_HK_union_bounds_valid() const { return union_bounds_valid; }

  // ---- Membership and order (nothing retained or released) ----
  void HK_add_graphic(ZQ_Root *graphic);
  uint8_t HK_add_graphic_once(ZQ_Root *graphic);
  void HK_insert_graphic_at_start(ZQ_Root *graphic);
  // An index equal to the count appends; beyond it nothing happens.
  void HK_insert_graphic_at_index(ZQ_Root *graphic, uint32_t index);
  void HK_set_graphic_at_index_to(uint32_t index, ZQ_Root *graphic);
  void HK_replace_graphic_with(ZQ_Root *old_graphic, ZQ_Root *new_graphic);
  void HK_remove_graphic_at_index(uint32_t index);
  uint8_t HK_remove_graphic(ZQ_Root *graphic);
  void HK_remove_last_graphic();
  void HK_remove_all_graphics();
  // Releases every graphic once; the count becomes 0.
  void HK_release_all_graphics();
  void HK_prepend_graphics_of_list(HK_Graphic_List *other);
  void HK_append_graphics_of_list(HK_Graphic_List *other);
  // Each answers the graphic's old index, 0xFFFFFFFF when absent.
  uint32_t HK_move_graphic_forward(ZQ_Root *graphic);
  uint32_t HK_move_graphic_backward(ZQ_Root *graphic);
  uint32_t HK_move_graphic_to_back(ZQ_Root *graphic);
  uint32_t HK_move_graphic_to_front(ZQ_Root *graphic);

  // ---- Union bounds of the drawn graphics ----
  void HK_recompute_bounds();
  void HK_recompute_reference_bounds();
  void HK_recompute_outer_bounds();
  // The group's names of the two: the reference rectangle of the drawn
  // graphics, and their frame, graphic, hit and indicator rectangles.
  void HK_update_reference_bounds() { HK_recompute_reference_bounds(); }
  void HK_update_view_bounds() { HK_recompute_outer_bounds(); }
  // Frame, graphic, hit and indicator boxes only, and only while valid.
  void HK_copy_union_bounds_to(KOT_Bounds_Record *bounds);
  void HK_widen_bounds(KOT_Bounds_Record *bounds);

  // ---- Forwarding, in list order ----
  uint8_t HK_make_graphics_perform(ZQ_Selector selector);
  uint8_t HK_make_graphics_perform_with_object(ZQ_Selector selector, ZQ_Root *object);
  void HK_make_edit_parts_perform(ZQ_Selector selector);
  void HK_make_edit_parts_perform_with_object(ZQ_Selector selector, ZQ_Root *object);
  // Each edit part is sent the selector through its own class's method.
  void HK_make_edit_parts_perform_with_flag(ZQ_Selector selector, uint8_t flag);
  void HK_set_all_selected(uint8_t flag);
  void HK_set_all_does_draw(uint8_t flag);
  void HK_move_all_to_owner(KOT_Graphic_Master *owner);
  void HK_update_all_geometry();
  void HK_pull_all_source_data();
  void HK_apply_transform_to_all(KOT_Transform transform);
  void HK_reverse_all_path_directions();
  KOT_Graphic_Master *HK_find_graphic_named(KOF_Widestring *name);
  uint8_t HK_has_flagged_edit_class();
  void HK_draw_graphics(HK_Drawing_Context *context);
  void HK_draw_graphics_with_vertex_passes(HK_Drawing_Context *context);
  void HK_draw_graphics_with_network_passes(HK_Drawing_Context *context) { HK_draw_graphics_with_vertex_passes(context); }
  void HK_reset_all_draw_states();
  void HK_index_all_vertices();

  // ---- Geometry through the frame adapter (made on first need) ----
  void HK_rotate_all_about_by(KOT_Point point, float angle);
  void HK_rotate_all_about_centers(float angle);
  void HK_flip_all(uint32_t kind);
  // Two points per graphic (P, Q); (u, v) is placed at (u·a + tx, v·d + ty).
  void HK_place_top_centers_at_transform(KOG_Float_Point_Array *pairs, KOT_Transform transform);
  void HK_place_right_centers_at_transform(KOG_Float_Point_Array *pairs, KOT_Transform transform);
  void HK_place_bottom_centers_at_transform(KOG_Float_Point_Array *pairs, KOT_Transform transform);
  void HK_place_left_centers_at_transform(KOG_Float_Point_Array *pairs, KOT_Transform transform);
  // Radial segments around (0.5, 0.5), counter-clockwise from angle 0;
  // each graphic lies outward of its outer point Q.
  void HK_place_around_center_transform(KOG_Float_Point_Array *pairs, KOT_Transform transform);

  // ---- Prototype copies ----
  // Exactly `count` graphics; empty and new slots get copies of the
  // prototype. An owning list (owns_graphics) releases what it drops.
  uint8_t HK_resize_to_with_prototype(uint32_t count, KOT_Graphic_Master *prototype);
  // The count set with copies of the template in the empty places (the
  // cell grid's name of the resize): whether a copy was made.
  uint8_t HK_set_count_copying(uint32_t count, KOT_Graphic_Master *template_graphic) {
    return HK_resize_to_with_prototype(count, template_graphic);
  }
  uint8_t HK_resize_to_with_prototype_mirrored_in(uint32_t count, KOT_Graphic_Master *prototype,
                                                  HK_Graphic_List *mirror);

  // ---- Archive: list_note (text only), graphic, append_elements ----
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // Whether the list owns its graphics (a master list): a resize then
  // releases the graphics it drops.
  uint8_t get_HK_owns_graphics() const { return owns_graphics; }
  void set_HK_owns_graphics(uint8_t value) { owns_graphics = value; }

 protected:
  ~HK_Graphic_List() override;

 private:
  uint8_t owns_graphics = 0;
  HK_Frame_Geometry_Adapter *adapter();
  uint8_t resize(uint32_t count, KOT_Graphic_Master *prototype, HK_Graphic_List *mirror);
  void recompute(bool reference, bool outer);
};

// A new copy of a graphic made through the copy coder of its document's
// encoding options (owner graphic or widget, page layer, document, user
// facility), or of plain options when the graphic has no document; the
// copy is decoded for `owner`. Nil when it cannot be made.
KOT_Graphic_Master *HK_copy_graphic_for_owner(KOT_Graphic_Master *graphic, KOT_Graphic_Master *owner);
// The same through the options' control copy coder (engine-drawn controls).
KOT_Graphic_Master *HK_copy_control_for_owner(KOT_Graphic_Master *graphic, KOT_Graphic_Master *owner);

// The graphic of a list slot as a master (nil for anything else).
KOT_Graphic_Master *HK_graphic_master_of(ZQ_Root *object);

extern "C" void HK_graphic_list_class_setup(int32_t mode);
