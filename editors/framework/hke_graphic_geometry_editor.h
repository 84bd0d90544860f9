// The inspector base of every shape, graph and data-graphic inspector whose
// "Graphic" tab shows the geometry of one graphic: the metric page with
// the coordinate-index pop-up, the six bounds fields with steppers and
// tile labels, rotation (field, stepper and dial), flips, path direction,
// the draw-order, lock and draw-link controls, the three editing flags,
// the subtype pop-up and the help web view. It registers the standard tab
// set of a graphic inspector ("Graphic", "Program", "Effects", "Network",
// "Expert", "Parser", "History", "Dictionary"), hosts the graphic's Edit
// menu sub-inspector, and is the delegate of its pop-ups and steppers and
// the input validator of its numeric fields.
#pragma once

#include "editors/framework/hke_graphic_editor.h"
#include "foundation/text/kof_units.h"
#include "toolkit/coding/kot_coded_values.h"

#include <cstdint>
#include <string>

class HK_Frame_Geometry_Adapter;
class HKE_Graphic_Edit_Menu;
class KOI_Text_Field;
class KOF_Object_Array;
class KOF_String;
class KOF_Widestring;
class KOT_Editor_Information;

// The record's bundle and editor type.
inline constexpr uint32_t HKE_GEOMETRY_EDITOR_TYPE = 1;
// The metric page's template and the help page's template.
inline constexpr const char *HKE_METRIC_TEMPLATE_NAME = "HKBE_Metric_Graphic_Editor";
inline constexpr const char *HKE_HELP_TEMPLATE_NAME = "HKBE_Graphic_Editor_Help";

// The help page (head, body, tail) for an interface theme; the body is the
// help file's contents, or the fixed sentence when there was no file.
std::string HKE_help_page_text(const std::string &body, uint32_t theme);

// Shows or hides a template control (a public graphic driven by a control
// behaviour) together with the title the layout placed beside it.
void HKE_show_template_control(ZQ_Root *control, uint8_t shown);
// Gives an empty subtype pop-up one item per editor variant it offers,
// titled as the edit part's kind names the variant.
void HKE_fill_subtype_items(ZQ_Root *control, ZQ_Root *edit_part, const uint32_t *variants, uint32_t count);

class HKE_Graphic_Geometry_Editor : public HKE_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Graphic_Geometry_Editor)

  // Outlets filled by the control registry (public objects of the template
  // graphics; nil when the template lacks the control; never released).
  ZQ_Root *coordinate_index_popup = nullptr;   // "coordinate_index_pub"
  ZQ_Root *minimum_x_label = nullptr;
  ZQ_Root *minimum_y_label = nullptr;
  ZQ_Root *maximum_x_label = nullptr;
  ZQ_Root *maximum_y_label = nullptr;
  ZQ_Root *width_label = nullptr;
  ZQ_Root *height_label = nullptr;
  ZQ_Root *minimum_x_text_field = nullptr;
  ZQ_Root *minimum_y_text_field = nullptr;
  ZQ_Root *maximum_x_text_field = nullptr;
  ZQ_Root *maximum_y_text_field = nullptr;
  ZQ_Root *width_text_field = nullptr;
  ZQ_Root *height_text_field = nullptr;
  ZQ_Root *minimum_x_stepper = nullptr;
  ZQ_Root *minimum_y_stepper = nullptr;
  ZQ_Root *maximum_x_stepper = nullptr;
  ZQ_Root *maximum_y_stepper = nullptr;
  ZQ_Root *width_stepper = nullptr;
  ZQ_Root *height_stepper = nullptr;
  ZQ_Root *rotation_angle_text_field = nullptr;
  ZQ_Root *rotation_angle_stepper = nullptr;
  ZQ_Root *path_direction_button = nullptr;
  ZQ_Root *is_editing_button = nullptr;
  ZQ_Root *does_force_alternate_edit_button = nullptr;
  ZQ_Root *does_force_shift_edit_button = nullptr;
  ZQ_Root *help_webview = nullptr;
  HKE_Graphic_Edit_Menu *edit_menu = nullptr;  // owned
  ZQ_Root *subtype_popup = nullptr;            // "subtype_pub"
  ZQ_Root *layer_ordering_label = nullptr;
  ZQ_Root *order_forward_button = nullptr;
  ZQ_Root *order_front_button = nullptr;
  ZQ_Root *order_backward_button = nullptr;
  ZQ_Root *order_back_button = nullptr;
  ZQ_Root *lock_button = nullptr;
  ZQ_Root *draw_link_button = nullptr;
  ZQ_Root *flip_horizontally_button = nullptr;
  ZQ_Root *flip_vertically_button = nullptr;
  ZQ_Root *rotation_angle_dial = nullptr;
  KOT_Point rotation_center = {};      // view coordinates of the rotation in progress
  double applied_rotation_angle = 0;   // radians already applied
  uint32_t help_theme = 0;             // theme the help page was built for; 0 none
  KOF_Unit x_unit = {};
  KOF_Unit y_unit = {};
  int32_t lower_left_tile = -1;
  int32_t upper_left_tile = -1;
  int32_t upper_right_tile = -1;
  int32_t lower_right_tile = -1;
  uint8_t is_tiled = 0;
  uint32_t tile_coordinate_mode = 0;   // 101: unknown, forces a relabel
  HK_Frame_Geometry_Adapter *frame_adapter = nullptr;  // owned

  // ---- Class answers ----
  // The nine-name record (main, overview, program, network, expert,
  // parser, history, dictionary, effects), bundle "Quorvel_HKE", type 1.
  static KOT_Editor_Information *get_HKE_editor_information();
  static KOT_Editor_Information *get_KOT_class_editor_information();
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;

  // ---- Set-up and lifecycle ----
  HKE_Graphic_Geometry_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void HKE_clear_host_view() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void HKE_build_tabs() override;
  ZQ_Root *KOT_editor_for_registration_name(KOF_String *name) override;
  void KOT_broadcast_interface_theme() override;
  void HKE_begin_change() override;
  void HKE_end_change() override;
  void HKE_show_graphic_tab() override;
  void KOT_update_controls() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  void KOT_reattach_to_graphic() override;
  void HKE_show_prototypes_tab() override {}
  virtual void HKE_show_help_tab();

  // ---- The other tabs (bound to their inspectors by class name) ----
  virtual void HKE_show_program_tab(ZQ_Root *sender);
  virtual void HKE_show_effects_tab(ZQ_Root *sender);
  virtual void HKE_show_network_tab(ZQ_Root *sender);
  virtual void HKE_show_expert_tab(ZQ_Root *sender);
  virtual void HKE_show_parser_tab(ZQ_Root *sender);
  virtual void HKE_show_history_tab(ZQ_Root *sender);
  virtual void HKE_show_dictionary_tab(ZQ_Root *sender);
  // Shows the sub-inspector whose class name stands at `slot` of the
  // editor information for the edited graphic in the current tab; answers
  // 1 when one was shown.
  virtual uint8_t HKE_show_sub_inspector_tab_sender(uint32_t slot, ZQ_Root *sender);

  // ---- Pop-up and stepper delegate ----
  virtual void HK_control_did_begin_panel(ZQ_Root *sender);
  virtual void HK_control_did_end_panel(ZQ_Root *sender) { (void)sender; }
  virtual uint8_t HKE_popup_should_select_item(ZQ_Root *sender, ZQ_Root *item);
  virtual void HKE_popup_did_select_item(ZQ_Root *sender, ZQ_Root *item) { (void)sender, (void)item; }

  // ---- Coordinate index ----
  virtual void HKE_fill_coordinate_menu();
  virtual void HKE_title_coordinate_menu();
  virtual void HKE_coordinate_chosen(ZQ_Root *sender);
  // The coordinate index pop-up shows no index (-1).
  void HKE_clear_coordinate_index();

  // ---- Rotation and flips ----
  virtual void HKE_refresh_rotation();
  // The edit part's rotation angle shown in the dial, stepper and field.
  void HKE_update_rotation_controls() { HKE_refresh_rotation(); }
  virtual void HKE_rotation_changed(ZQ_Root *sender);
  // The rotation field as the metric page shows it: a number in degrees
  // through the angle formatter, under the entry rule (the degree
  // formatter reads no hexadecimal and nothing past KOT_ENTRY_ANGLE_DEGREES).
  static void HKE_configure_rotation_field_formatter(KOI_Text_Field *field, ZQ_Root *angle_formatter);
  virtual void HKE_refresh_flip_buttons();
  virtual void HKE_flip_pressed(ZQ_Root *sender);
  virtual void HKE_reverse_path_pressed(ZQ_Root *sender);

  // ---- Editing flags and subtype ----
  virtual void HKE_refresh_is_editing_button();
  virtual void HKE_is_editing_pressed(ZQ_Root *sender);
  virtual void HKE_alert_dismissed(ZQ_Root *answer);
  virtual void HKE_refresh_alternate_edit_button();
  virtual void HKE_alternate_edit_pressed(ZQ_Root *sender);
  virtual void HKE_refresh_shift_edit_button();
  virtual void HKE_shift_edit_pressed(ZQ_Root *sender);
  virtual void HKE_refresh_subtype_menu();
  // Empty here: subclasses fill the items when the pop-up opens.
  virtual void HKE_fill_subtype_menu() {}
  virtual void HKE_subtype_chosen(ZQ_Root *sender);

  // ---- Help ----
  virtual void HKE_load_help_page();

  // ---- Bounds fields and tiles ----
  virtual void HKE_refresh_bounds_fields(uint32_t mask);
  virtual void HKE_refresh_all_bounds_fields();
  virtual void HKE_configure_bounds_stepper(uint32_t kind);
  virtual uint8_t HKE_update_tile_state();
  virtual void HKE_update_bounds_labels();
  virtual void HKE_minimum_changed(ZQ_Root *sender);
  virtual void HKE_maximum_changed(ZQ_Root *sender);
  virtual void HKE_size_changed(ZQ_Root *sender);
  virtual uint8_t HKE_validate_bounds_fields(ZQ_Root *sender);
  // Validator delegate of the bounds fields and steppers.
  virtual uint32_t KOT_check_input_control(KOF_Widestring *input, ZQ_Root *control);
  virtual void KOT_describe_input_problem_control(KOF_Widestring *message, ZQ_Root *control);
  // The tile decision of an attach: is_tiled and the mode to compare.
  virtual void HKE_decide_tiling();

  // ---- Draw order, lock and draw link ----
  virtual void HKE_refresh_layer_ordering();
  virtual void HKE_order_button_pressed(ZQ_Root *sender);
  virtual uint8_t HKE_apply_layer_order_state(uint32_t index, uint8_t state);
  virtual uint8_t HKE_apply_group_order_state(uint32_t index, uint8_t state);
  virtual void HKE_unlock_answered(ZQ_Root *answer);
  virtual void HKE_order_did_change() {}

  // ---- Accessors ----
  HKE_Graphic_Edit_Menu *get_HKE_edit_menu() { return edit_menu; }
  HK_Frame_Geometry_Adapter *get_HKE_frame_adapter() { return frame_adapter; }
  double get_HKE_applied_rotation_angle() { return applied_rotation_angle; }
  KOT_Point get_HKE_rotation_center() { return rotation_center; }
  uint32_t get_HKE_help_theme() { return help_theme; }
  uint8_t get_HKE_is_tiled() { return is_tiled; }
  uint32_t get_HKE_tile_coordinate_mode() { return tile_coordinate_mode; }
  uint8_t get_HKE_continuous_stroke_change() { return continuous_stroke_change; }

 protected:
  ~HKE_Graphic_Geometry_Editor() override;
};

extern "C" void HKE_graphic_geometry_editor_class_setup(int32_t mode);
