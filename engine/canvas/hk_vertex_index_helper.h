// Networks of graphics on a layer. A graphic's draw part may hold a vertex
// index helper: it links the graphic's centre to every other graphic of
// the layer (connection types 1 and 2) with a link graphic (a line whose
// direction follows each link), draws a label centred on the graphic and
// switches the others into their networked appearance. The reverse vertex
// index links the points of a point graphic vertex by vertex to those of
// its neighbours in the list (modes 1001 to 1004), over the shorter length.
#pragma once

#include "engine/parts/hk_vertex_index_helper_interface.h"

class HK_Coordinate_Mapping;
class KOF_String_List;
class KOG_Float_Point_Array;
class KOT_Graphic_Master;

// Connection types: 1 and 2 from the owner's centre; from 1001 on the
// reverse vertex index's point-by-point modes.
enum HK_Network_Connection : uint32_t {
  HK_NETWORK_NONE = 0,
  HK_NETWORK_FROM_CENTRE = 1,
  HK_NETWORK_FROM_CENTRE_TOO = 2,
  HK_NETWORK_BOTH_NEIGHBOURS = 1001,  // previous -> own -> next
  HK_NETWORK_ACROSS = 1002,           // previous -> next
  HK_NETWORK_VERTICAL_BAND = 1003,
  HK_NETWORK_HORIZONTAL_BAND = 1004,
};
inline constexpr uint32_t HK_NETWORK_FIRST_POINT_MODE = 1000;

class HK_Vertex_Index_Helper : public ZQ_Root, public HK_Vertex_Index_Helper_Interface {
  ZQ_DECLARE_CLASS(HK_Vertex_Index_Helper)

  KOT_Graphic_Master *network_owner = nullptr;  // not retained
  KOT_Graphic_Master *link_graphic = nullptr;   // owned
  KOT_Graphic_Master *label_graphic = nullptr;  // owned
  uint32_t connection_type = HK_NETWORK_NONE;
  uint8_t draws_link = 1;
  uint8_t draws_label = 1;

  virtual HK_Vertex_Index_Helper *HK_init_with_network_owner(KOT_Graphic_Master *owner);
  // The name the edit parts make helpers with.
  HK_Vertex_Index_Helper *HK_init_with_master(ZQ_Root *master);
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;

  virtual void HK_reset_network() {}
  virtual void HK_prepare_network_layout() {}
  // Every other graphic of the list not excluded from networks becomes
  // networked; the owner's layer gets its vertex-index passes.
  virtual void HK_mark_networked_graphics(KOF_Object_Array *graphics);
  virtual void HK_draw_network_links_in_context(KOF_Object_Array *graphics, HK_Drawing_Context *context);
  virtual void HK_draw_network_label_in_context(KOF_Object_Array *graphics, HK_Drawing_Context *context);

  // The draw part's network passes.
  void HK_draw_network_under_in_context(KOF_Object_Array *graphics, HK_Drawing_Context *context) override {
    HK_draw_network_links_in_context(graphics, context);
  }
  void HK_draw_network_over_in_context(KOF_Object_Array *graphics, HK_Drawing_Context *context) override {
    HK_draw_network_label_in_context(graphics, context);
  }
  void HK_reset_network_state() override { HK_reset_network(); }
  void HK_mark_networked_in(KOF_Object_Array *graphics) override { HK_mark_networked_graphics(graphics); }
  void HK_outset_bounds(KOT_Bounds_Record *) override {}

  // Draws the link graphic once over the box from p to q, its line running
  // from p to q; the link's frame and direction are the caller's to keep.
  void HK_draw_link_from_to_in_context(KOT_Point p, KOT_Point q, HK_Drawing_Context *context);

  KOT_Graphic_Master *get_HK_network_owner() const { return network_owner; }
  void set_HK_network_owner(KOT_Graphic_Master *owner) { network_owner = owner; }
  KOT_Graphic_Master *get_HK_link_graphic() const { return link_graphic; }
  void set_HK_link_graphic(KOT_Graphic_Master *graphic) { link_graphic = graphic; }
  KOT_Graphic_Master *get_HK_edited_graphic() const { return label_graphic; }
  void set_HK_edited_graphic(KOT_Graphic_Master *graphic) { label_graphic = graphic; }
  uint32_t get_HK_connection_type() const { return connection_type; }
  void set_HK_connection_type(uint32_t type) { connection_type = type; }
  uint8_t get_HK_draws_link() const { return draws_link; }
  void set_HK_draws_link(uint8_t flag) { draws_link = flag; }
  uint8_t get_HK_draws_label() const { return draws_label; }
  void set_HK_draws_label(uint8_t flag) { draws_label = flag; }
  // The inspectors' names of the link graphic and the two flags.
  KOT_Graphic_Master *get_HK_connection_graphic() const { return link_graphic; }
  void set_HK_connection_graphic(KOT_Graphic_Master *graphic) { link_graphic = graphic; }
  uint8_t get_HK_does_draw_link() const { return draws_link; }
  void set_HK_does_draw_link(uint8_t flag) { draws_link = flag; }
  uint8_t get_HK_does_draw_label() const { return draws_label; }
  void set_HK_does_draw_label(uint8_t flag) { draws_label = flag; }

  // network_connection_type, network_draws_link, network_draws_label,
  // network_link_graphic, network_label_graphic.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Vertex_Index_Helper() override;
  // Draws the link graphic once over the box with the line's direction.
  void draw_link_box(KOT_Rectangle box, uint8_t rising, HK_Drawing_Context *context);
  // The centre of a graphic's reference rectangle in view coordinates.
  KOT_Point view_centre_of(KOT_Graphic_Master *graphic) const;
};

// Point-by-point links to the previous and next graphic of the owner's list.
class HK_Reverse_Vertex_Index : public HK_Vertex_Index_Helper {
  ZQ_DECLARE_CLASS(HK_Reverse_Vertex_Index)

  KOT_Graphic_Master *previous_graphic = nullptr;  // not retained
  KOT_Graphic_Master *next_graphic = nullptr;      // not retained
  KOG_Float_Point_Array *own_points = nullptr;       // not retained
  KOG_Float_Point_Array *previous_points = nullptr;  // not retained
  KOG_Float_Point_Array *next_points = nullptr;      // not retained
  uint32_t own_first_index = 0;
  uint32_t previous_first_index = 0;
  uint32_t next_first_index = 0;

  HK_Reverse_Vertex_Index *HK_init_with_network_owner(KOT_Graphic_Master *owner) override;
  HK_Reverse_Vertex_Index *HK_init_link_with_owner(KOT_Graphic_Master *owner) { return HK_init_with_network_owner(owner); }
  void HK_clear_links();
  // The layout pass: the helper's own for the graph modes; the point modes
  // keep the neighbours found when the list was marked.
  void HK_refresh_links();
  void HK_prepare_network_layout() override { HK_refresh_links(); }
  void HK_draw_links_in_graphic_list_context(KOF_Object_Array *graphics, HK_Drawing_Context *context) {
    HK_draw_network_links_in_context(graphics, context);
  }
  void HK_reset_network() override;
  // Finds the neighbours (repairing a stale list index) and keeps their
  // points; nothing for a graphic at either end of the list.
  void HK_link_in_graphic_list(KOF_Object_Array *graphics);
  void HK_mark_networked_graphics(KOF_Object_Array *graphics) override;
  void HK_draw_network_links_in_context(KOF_Object_Array *graphics, HK_Drawing_Context *context) override;
  // Draws the links of the point modes with the three point runs given.
  void HK_draw_links_of_previous_next_in_context(KOG_Float_Point_Array *own, KOG_Float_Point_Array *previous,
                           KOG_Float_Point_Array *next, HK_Drawing_Context *context);
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

extern "C" void HK_vertex_index_helper_class_setup(int32_t mode);
