// The layer's draw part: draws the layer's visible children in display
// order, keeps the layer's coordinate mappings (its subcoordinates) from
// which children take the mapping they draw through, sets the layer's
// bounds to the union of its visible children, and runs the optional
// vertex-index passes before and after the children.
#pragma once

#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/parts/hk_subcoordinate_interface.h"
#include "engine/parts/hk_graphic_draw.h"

class HK_Graphic_List;
class KOF_Object_Array;

class HK_Layer_Draw : public HK_Graphic_Draw,
                      public HK_Subcoordinate_Interface,
                      public HK_Layer_Draw_Interface {
  ZQ_DECLARE_CLASS(HK_Layer_Draw)

  uint32_t current_subcoordinate_index = 0;
  // The draw list (capacity 1024, with a frame adapter); owned.
  HK_Graphic_List *graphic_list = nullptr;
  uint8_t has_vertex_index_passes = 0;
  uint8_t vertex_index_passes_stale = 1;
  // The mappings, not retained (they belong to whoever made them).
  KOF_Object_Array *subcoordinates = nullptr;  // owned array

  // Copies the owner's draw part's subcoordinates when the layer has an
  // owner graphic.
  HK_Layer_Draw *KOT_init_with_master(ZQ_Root *master) override;

  void HK_add_subcoordinate(HK_Coordinate_Mapping *mapping) override;
  // Out of range: the need-to-fix report, the index line on standard error
  // and the first subcoordinate; nil (after the report) when there is none.
  HK_Coordinate_Mapping *HK_subcoordinate_at_index(int32_t index) override;
  int32_t get_HK_current_subcoordinate_index() override { return static_cast<int32_t>(current_subcoordinate_index); }
  void set_HK_current_subcoordinate_index(uint32_t index) { current_subcoordinate_index = index; }
  KOF_Object_Array *get_HK_subcoordinates() const { return subcoordinates; }

  HK_Graphic_List *get_HK_graphic_list() override { return graphic_list; }
  // A plain store.
  void set_HK_graphic_list(HK_Graphic_List *list) override { graphic_list = list; }
  uint8_t get_HK_has_vertex_index_passes() const { return has_vertex_index_passes; }
  void set_HK_has_vertex_index_passes(uint8_t flag) override { has_vertex_index_passes = flag; }
  uint8_t get_HK_vertex_index_passes_stale() const { return vertex_index_passes_stale; }
  void set_HK_vertex_index_passes_stale(uint8_t flag) override { vertex_index_passes_stale = flag; }
  // The names the group draw parts use for the same two flags.
  uint8_t get_HK_vertex_index_enabled() const { return has_vertex_index_passes; }
  void set_HK_vertex_index_enabled(uint8_t flag) { set_HK_has_vertex_index_passes(flag); }
  void set_HK_vertex_index_needs_update(uint8_t flag) { set_HK_vertex_index_passes_stale(flag); }
  // And the names the network tab marks a layer's network by: the layer
  // holds a network; relink it before the next drawing.
  uint8_t get_HK_has_network() const { return has_vertex_index_passes; }
  void set_HK_has_network(uint8_t flag) { set_HK_has_vertex_index_passes(flag); }
  uint8_t get_HK_network_needs_rebuild() const { return vertex_index_passes_stale; }
  void set_HK_network_needs_rebuild(uint8_t flag) { set_HK_vertex_index_passes_stale(flag); }
  // The same: the layer re-examines its networked children before it next
  // draws (the chart makers ask it after a fill).
  void set_HK_children_need_review(uint8_t flag) { set_HK_vertex_index_passes_stale(flag); }

  // The union of the visible children becomes the layer's bounds.
  void HK_update_view_frame() override;
  void HK_pull_source_data() override;
  void KOT_refresh_drawing();
  void HK_union_data_bounds_started(KOT_Rectangle *rect, uint8_t *started) override;
  // A layer has no vertex index of its own: these do nothing.
  void HK_reset_network_state() override;
  void HK_mark_networked_in(KOF_Object_Array *graphics) override;
  void HK_draw_network_under_in_context(KOF_Object_Array *graphics, HK_Drawing_Context *context) override;
  void HK_draw_network_over_in_context(KOF_Object_Array *graphics, HK_Drawing_Context *context) override;
  // The names the layer's passes are also sent under; nothing for a layer.
  void HK_prepare_vertex_indexes() { HK_reset_network_state(); }
  void HK_collect_vertex_indexes(KOF_Object_Array *graphics) { HK_mark_networked_in(graphics); }
  void HK_draw_vertex_indexes_before_in_context(KOF_Object_Array *graphics, HK_Drawing_Context *context) {
    HK_draw_network_under_in_context(graphics, context);
  }
  void HK_draw_vertex_indexes_after_in_context(KOF_Object_Array *graphics, HK_Drawing_Context *context) {
    HK_draw_network_over_in_context(graphics, context);
  }

  // The steps of drawing.
  void HK_prepare_vertex_index_passes();
  void HK_draw_children_before(HK_Drawing_Context *context);
  void HK_draw_children(HK_Drawing_Context *context);
  void HK_draw_children_after(HK_Drawing_Context *context);
  void HK_draw_in_context(ZQ_Root *context) override;

  // layer_draw_index_passes after the base's keys.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // The base's keys, the flag, then the subcoordinates of the coder's
  // attachment reference for a layer without owner.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Layer_Draw() override;
};

extern "C" void HK_layer_draw_class_setup(int32_t mode);
