// The title and label sub-inspector of one axis of a graph: the axis
// title (text, font, colours, angle, position, whether it is drawn) and
// the tick labels (which are drawn, colours, font, angle, format, numeric
// accuracy, offsets) and where the axis sits. It edits the axis draw part,
// the title graphic the draw part owns and the draw part's tick-label
// formatter; every change is one transaction of the host, titled with the
// axis name and a fixed text ("Y Axis Title Angle").
#pragma once

#include "editors/framework/hke_editor_surrogate.h"
#include "foundation/base/zq_types.h"

#include <cstdint>
#include <string>

class HKE_Editor;
class HKE_Graphic_Editor;
class HK_Axis_Draw;
class HK_Coordinate_Mapping;
class HK_Tick_Label_Formatter;
class KOF_Object_Array;
class KOF_Widestring;
class KOT_Font;
class KOT_Graphic_Master;
class KOT_String_Validator;

inline constexpr uint32_t HKE_TITLE_POSITION_COUNT = 3;
inline constexpr uint32_t HKE_AXIS_LOCATION_COUNT = 6;
inline constexpr uint32_t HKE_LABEL_OFFSET_TYPE_COUNT = 6;

// The tick-label offset type of an item of the offset pop-up (1 for an
// item outside the list) and the item that shows a type.
uint32_t HKE_label_offset_type_of_item(uint32_t item);
uint32_t HKE_label_offset_item_of_type(uint32_t type);
// The text of a font label: name, " ; ", the whole points, " pt".
std::string HKE_axis_font_label_text(KOT_Font *font);

class HKE_Axis_Title_Editor_Surrogate : public HKE_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Axis_Title_Editor_Surrogate)

  uint32_t axis_orientation = 0;
  KOF_Unit display_unit = {0, 0};
  KOT_String_Validator *string_validator = nullptr;  // owned: the title formatter's client
  KOF_Widestring *undo_title = nullptr;              // the host's buffer
  KOF_Widestring *axis_name = nullptr;               // owned copy
  // Bound on attach, not retained.
  HKE_Graphic_Editor *graph_editor = nullptr;
  KOT_Graphic_Master *graph = nullptr;
  KOT_Graphic_Master *axis = nullptr;
  HK_Axis_Draw *axis_draw = nullptr;
  HK_Tick_Label_Formatter *label_formatter = nullptr;
  HK_Coordinate_Mapping *data_coordinate = nullptr;

  // Outlets (not retained), in registration order.
  ZQ_Root *title_text_field = nullptr;
  ZQ_Root *title_font_label = nullptr;
  ZQ_Root *draw_title_button = nullptr;
  ZQ_Root *title_formatter_button = nullptr;
  ZQ_Root *title_angle_dial = nullptr;
  ZQ_Root *title_angle_stepper = nullptr;
  ZQ_Root *title_text_color_well = nullptr;
  ZQ_Root *title_background_color_well = nullptr;
  ZQ_Root *draw_title_background_button = nullptr;
  ZQ_Root *label_angle_dial = nullptr;
  ZQ_Root *label_angle_stepper = nullptr;
  ZQ_Root *label_text_color_well = nullptr;
  ZQ_Root *label_background_color_well = nullptr;
  ZQ_Root *draw_label_background_button = nullptr;
  ZQ_Root *label_font_label = nullptr;
  ZQ_Root *label_format_popup = nullptr;
  ZQ_Root *first_label_button = nullptr;
  ZQ_Root *intervening_labels_button = nullptr;
  ZQ_Root *last_label_button = nullptr;
  ZQ_Root *update_labels_button = nullptr;
  ZQ_Root *update_label_transform_button = nullptr;
  ZQ_Root *numeric_accuracy_field = nullptr;
  ZQ_Root *offset_type_popup = nullptr;
  ZQ_Root *label_offset_field = nullptr;
  ZQ_Root *tick_label_gap_field = nullptr;
  ZQ_Root *position_buttons[HKE_TITLE_POSITION_COUNT] = {};
  ZQ_Root *location_buttons[HKE_AXIS_LOCATION_COUNT] = {};

  HKE_Axis_Title_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_update_controls() override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  virtual void HKE_attach_axis_coordinate_editor(ZQ_Root *axis_graphic, ZQ_Root *mapping, HKE_Editor *host);
  virtual void set_HKE_data_coordinate(ZQ_Root *mapping);
  virtual void HKE_begin_change();
  // The graph lays out again, then the host ends the change.
  virtual void HKE_end_change();

  // ---- Displays ----
  virtual void HKE_show_title_text();
  virtual void HKE_show_title_formatter();
  virtual void HKE_show_title_font();
  virtual void HKE_show_label_font();
  virtual void HKE_show_position_buttons();
  virtual void HKE_show_angles();
  virtual void HKE_show_colors();
  virtual void HKE_show_label_buttons();
  virtual void HKE_show_location_buttons();
  virtual void HKE_show_label_numbers();

  // ---- Actions ----
  virtual void HKE_title_text_changed(ZQ_Root *sender);
  // The empty-title alert's answer: the field shows the title again.
  virtual void HKE_revert_title_text(ZQ_Root *answer);
  virtual void HKE_draw_title_changed(ZQ_Root *sender);
  virtual void HKE_title_formatter_changed(ZQ_Root *sender);
  virtual void HKE_title_position_changed(ZQ_Root *sender);
  virtual void HKE_angle_changed(ZQ_Root *sender);
  virtual void HKE_color_changed(ZQ_Root *sender);
  virtual void HKE_background_flag_changed(ZQ_Root *sender);
  // A click on a font label opens the font chooser; any other sender (the
  // chooser reporting back, or a font) applies the chosen font.
  virtual void HKE_title_font_changed(ZQ_Root *sender);
  virtual void HKE_label_font_changed(ZQ_Root *sender);
  virtual void HKE_label_format_changed(ZQ_Root *sender);
  virtual void HKE_label_visibility_changed(ZQ_Root *sender);
  virtual void HKE_update_flag_changed(ZQ_Root *sender);
  virtual void HKE_numeric_accuracy_changed(ZQ_Root *sender);
  virtual void HKE_offset_type_changed(ZQ_Root *sender);
  virtual void HKE_label_offset_changed(ZQ_Root *sender);
  virtual void HKE_axis_location_changed(ZQ_Root *sender);

  // The title formatter button's delegate.
  virtual uint8_t HK_control_will_show_item_index_flag(ZQ_Root *control, ZQ_Root *item, uint32_t index, uint8_t flag);
  virtual void HK_control_did_highlight_item(ZQ_Root *control, ZQ_Root *item);
  virtual void HK_control_did_begin_panel(ZQ_Root *sender);
  virtual void HK_control_did_end_panel(ZQ_Root *sender);

  uint32_t get_HKE_axis_orientation() const { return axis_orientation; }
  void set_HKE_axis_orientation(uint32_t value) { axis_orientation = value; }
  KOF_Unit get_HKE_display_unit() const { return display_unit; }
  KOF_Widestring *get_HKE_axis_name() const { return axis_name; }
  KOF_Widestring *get_HKE_undo_title() const { return undo_title; }
  KOT_String_Validator *get_HKE_string_validator() const { return string_validator; }
  // The title graphic of the bound axis (nil before an attach).
  KOT_Graphic_Master *get_HKE_title_graphic() const;

 protected:
  ~HKE_Axis_Title_Editor_Surrogate() override;
  void read_axis_name_and_unit();
  void report(const char *message, ZQ_Root *view);
  // Title "<axis name><text>", begin, the step, end.
  template <class Step>
  void change(const char *text, Step step);
  // Sets the title graphic's text and lays the title out.
  void apply_title_text(KOF_Widestring *text);
  void apply_font(KOT_Font *font, bool title);
  // Shows the empty-title alert at the field (nothing without an alert
  // panel) and refills the field.
  void refuse_empty_title();
};

const char *const *HKE_axis_title_registration_names();

extern "C" void HKE_axis_title_editor_surrogate_class_setup(int32_t mode);
