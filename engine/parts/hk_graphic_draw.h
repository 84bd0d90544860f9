// The engine's draw base: binds a graphic to the coordinate mapping it is
// drawn through (its owner's subcoordinate, or the view's page-point
// mapping for a root graphic), holds the graphic's attributes record,
// derives the view rectangles of the bounds part from the reference
// rectangle, and declares the passes a layer sends to every child.
#pragma once

#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/parts/kot_graphic_draw.h"

class HK_Coordinate_Mapping;
class HK_Drawing_Context;
class HK_Graphic_Attributes;
class KOF_Object_Array;
class KOG_Point_Array;
class KOT_Graphic_Master;

// Pixel-alignment modes of a draw part.
enum HK_Pixel_Alignment : uint32_t {
  HK_PIXEL_ALIGNMENT_NONE = 0,
  HK_PIXEL_ALIGNMENT_CENTERS = 1,
};

// The history entry that records the draw part alone (no attributes).
constexpr int32_t HK_HISTORY_TYPE_DRAW_PART = 14;

class HK_Graphic_Draw : public KOT_Graphic_Draw {
  ZQ_DECLARE_CLASS(HK_Graphic_Draw)

  uint32_t pixel_alignment = HK_PIXEL_ALIGNMENT_NONE;
  int32_t subcoordinate_index = -1;
  HK_Coordinate_Mapping *coordinate_mapping = nullptr;  // not owned
  HK_Graphic_Attributes *attributes = nullptr;          // owned
  ZQ_Root *vertex_index_helper = nullptr;               // owned

  // Drawing flags, the mapping from the owner (or the view), the
  // attributes record from the kind's record.
  HK_Graphic_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // Re-derives the subcoordinate index and mapping from the new owner.
  virtual void KOT_move_to_owner_graphic(KOT_Graphic_Master *owner);

  // The passes, in the order a drawing pass sends them.
  void HK_pull_source_data() override;
  virtual void HK_update_view_frame();
  virtual void HK_draw_network_under_in_context(KOF_Object_Array *graphics, HK_Drawing_Context *context);
  void HK_draw_in_context(ZQ_Root *context) override;
  virtual void HK_draw_network_over_in_context(KOF_Object_Array *graphics, HK_Drawing_Context *context);

  // Hook for a default geometry; nothing in the base.
  virtual void HK_apply_default_frame();
  // Widens `rect` (minimum x, y, maximum x, y) by the graphic's data box
  // (the reference rectangle unwarped), or copies the box when `started`
  // is 0, which then becomes 1.
  virtual void HK_union_data_bounds_started(KOT_Rectangle *rect, uint8_t *started);
  virtual void HK_reset_network_state();
  virtual void HK_mark_networked_in(KOF_Object_Array *graphics);
  // The list passes' names of the three: clear the draw state, and the
  // passes before and after the list draws (a subclass overrides the
  // network forms, which these call).
  void HK_reset_draw_state() { HK_reset_network_state(); }
  void HK_before_list_draw_context(KOF_Object_Array *graphics, HK_Drawing_Context *context) {
    HK_draw_network_under_in_context(graphics, context);
  }
  void HK_after_list_draw_context(KOF_Object_Array *graphics, HK_Drawing_Context *context) {
    HK_draw_network_over_in_context(graphics, context);
  }
  // Nil in the base; kinds with point geometry answer their view points.
  virtual KOG_Point_Array *get_HK_view_point_array();

  // subcoordinate_index, attributes, vertex_index_helper after the base's.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  int32_t get_HK_subcoordinate_index() const { return subcoordinate_index; }
  void set_HK_subcoordinate_index(int32_t value) { subcoordinate_index = value; }
  HK_Coordinate_Mapping *get_HK_coordinate_mapping() const { return coordinate_mapping; }
  void set_HK_coordinate_mapping(HK_Coordinate_Mapping *value) { coordinate_mapping = value; }
  HK_Graphic_Attributes *get_HK_attributes() const { return attributes; }
  // Stores the record as given: the draw part releases it at its end.
  void set_HK_attributes(HK_Graphic_Attributes *value) { attributes = value; }
  ZQ_Root *get_HK_vertex_index_helper() const { return vertex_index_helper; }
  void set_HK_vertex_index_helper(ZQ_Root *value) { vertex_index_helper = value; }
  uint32_t get_KOT_pixel_alignment() const { return pixel_alignment; }
  void set_KOT_pixel_alignment(uint32_t value) { pixel_alignment = value; }

 protected:
  ~HK_Graphic_Draw() override;

 private:
  void bind_to_owner(KOT_Graphic_Master *owner);
};

// The page-point mapping a view's display layer hands to root graphics:
// the widget's get_KOT_display_layer, then its get_HK_page_point_mapping,
// both sent by name; nil when either is missing.
HK_Coordinate_Mapping *HK_page_point_mapping_of_widget(ZQ_Root *widget);

extern "C" void HK_graphic_draw_class_setup(int32_t mode);
