// The graph engine's view master: makes the page's root layer graphic and
// the engine's view layers, wires the display mapping into the root layer,
// names the three standard widgets of graphs, and archives its root layer
// when it is archived on its own. Its edit part is the graphic view widget;
// the points scale turns page points into axis units for the page grid.
#pragma once

#include "engine/axes/hk_axis_scalers.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include "toolkit/model/view/kot_view_master.h"

class HK_Display_Layer;
class KOF_String;
class KOF_Widestring;
class KOT_Color_Value;

class HK_Graphic_View_Master : public KOT_View_Master {
  ZQ_DECLARE_CLASS(HK_Graphic_View_Master)

  // Interned in the graphic name table; not owned.
  KOF_Widestring *title_name = nullptr;
  KOF_Widestring *background_name = nullptr;
  KOF_Widestring *frame_name = nullptr;

  // The base's initialisation, then the three names interned.
  HK_Graphic_View_Master *KOF_init() override;
  // A new root layer (this view master its widget), the view layers, the
  // display mapping wired into the root layer's draw part.
  void KOT_make_layers() override;
  // A new root layer whose bounds are stale, then the archive.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;

  // root_layer after the base's keys; written only by a coder without a
  // document (the view master archived alone or as a flat template).
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOF_Widestring *get_HK_title_name() const { return title_name; }
  KOF_Widestring *get_HK_background_name() const { return background_name; }
  KOF_Widestring *get_HK_frame_name() const { return frame_name; }
  // The display layer's root coordinate mapping (nil without one).
  ZQ_Root *get_HK_root_mapping() const;

  // The page is the controller of the text fields its adapter graphics
  // show: it answers itself for the controller name a served page gives
  // them (HK_served_page_controller_name: its page layer's registration
  // name, else its host view's), else nil.
  ZQ_Root *KOT_object_with_registration_name(KOF_String *name);
  // Text typed into the field of the page's adapter graphic registered or
  // served under the name (HK_served_page_adapter_named): the field takes
  // it by the enter type as a browser's entry
  // (KOI_update_to_widestring_value_enter_type, on the session's thread,
  // which delivers the browser's events to the window's views) and is
  // answered; nil when the page shows no such field.
  ZQ_Root *KOT_take_text_registration_name_enter_type(KOF_Widestring *text, KOF_String *name, uint32_t enter_type);

 private:
  // The root layer's draw part takes the display mapping; bounds cache 0.
  void wire_root_layer();
};

class HK_Graphic_View_Widget : public KOT_View_Edit_Part {
  ZQ_DECLARE_CLASS(HK_Graphic_View_Widget)

  uint8_t option_flag = 0;
  uint32_t crosshair_type = 0;
  KOT_Color_Value *option_color = nullptr;  // owned
  uint32_t page_size_mode = 0;
  uint32_t editor_state = 0;
  // The page's orientation (1 portrait, 2 landscape) and whether its
  // margins are drawn (0 off, 3 on); kept while the view is open.
  uint32_t page_orientation = 1;
  uint32_t margin_drawing_mode = 0;

  HK_Graphic_View_Widget *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String *HK_help_page();
  // With editors (run mode 2) the graphic view inspector's class, found by
  // name, refreshes its editor of the view master in the facility of the
  // page's document (KOT_update_editor_for:facility:, sent to the class);
  // without that class nothing happens.
  void KOT_update_editor() override;
  // With editors (run mode 2) the inspector's user facility's editor of the
  // graphic view inspector's class (found by name) for the inspector;
  // otherwise, or without that class or a facility, nil.
  ZQ_Root *KOT_editor_for_inspector(ZQ_Root *inspector) override;

  uint8_t get_HK_option_flag() const { return option_flag; }
  void set_HK_option_flag(uint8_t value) { option_flag = value; }
  uint32_t get_HK_crosshair_type() const { return crosshair_type; }
  void set_HK_crosshair_type(uint32_t value) { crosshair_type = value; }
  KOT_Color_Value *get_HK_option_color() const { return option_color; }
  // A plain store: the colour is not retained.
  void set_HK_option_color(KOT_Color_Value *value) { option_color = value; }
  uint32_t get_HK_page_size_mode() const { return page_size_mode; }
  void set_HK_page_size_mode(uint32_t value) { page_size_mode = value; }
  uint32_t get_HK_editor_state() const { return editor_state; }
  void set_HK_editor_state(uint32_t value) { editor_state = value; }
  uint32_t get_HK_page_orientation() const { return page_orientation; }
  void set_HK_page_orientation(uint32_t value) { page_orientation = value; }
  uint32_t get_HK_margin_drawing_mode() const { return margin_drawing_mode; }
  void set_HK_margin_drawing_mode(uint32_t value) { margin_drawing_mode = value; }

  // The page as the layer history keeps it: "x0 y0 x1 y1 orientation
  // left bottom right top", the view rectangle, the orientation and the
  // margins, in points (autoreleased; nil without a coordinate layer).
  KOF_String *HK_page_state_text();
  // The page set to a text of that form: its size (as the inspector sets
  // it), orientation and margins, then drawn anew. A text that does not
  // parse, or a size below 1 point, changes nothing.
  void HK_restore_page_state_text(KOF_String *text);
  // The view rectangle, the scrolled document (or the host view's frame
  // when nothing scrolls), the page background and the magnification made
  // for a page of that size (points), from the rectangle's corner.
  void HK_resize_page_to_size(KOT_Point size);

 protected:
  ~HK_Graphic_View_Widget() override;
};

// The autoscaler of the page grid: a range in page points becomes axis
// limits in page units.
class HK_Points_Scale : public HK_Axis_Autoscaler {
  ZQ_DECLARE_CLASS(HK_Points_Scale)

  double points_per_unit = 72;

  // Mode 1, data range 0..1, 72 points per unit.
  HK_Points_Scale *init_HK_with_axis(KOT_Graphic_Master *axis) override;
  // HK_autoscale_points unless the mode is 0 (then NO).
  uint8_t HK_perform_autoscale() override;
  // Sets the axis (and grid) range to the data range in units; YES when
  // the axis changed.
  uint8_t HK_autoscale_points();

  // points_per_unit after the base's keys.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  double get_HK_points_per_unit() const { return points_per_unit; }
  void set_HK_points_per_unit(double value) { points_per_unit = value; }
};

extern "C" void HK_graphic_view_master_class_setup(int32_t mode);
