// The Effects tab of every graphic inspector: the fill, gradient, clip,
// antialiasing and printing settings and the drawing effects (the drop
// shadow and the extrusion) of the graphic's style attributes. The calling
// inspector sets an edit scope before showing it, so that one change
// reaches the graphic alone, a group's members and the group, or the
// graphics of a layer or an arranged graph:
//
//   scope 0 (and above 5)  the graphic alone               mode 1
//   scope 1                the graphic's own graphic list  mode 4
//   scope 2                the edit part's graphic list    mode 4
//   scope 3                the draw part's graphic list    mode 4
//   scope 4                the source part's graphic list  mode 4
//   scope 5                the source part's list and the  mode 2
//                          graphic itself
//
// A value is read from the single record (modes 1 to 3) or from the first
// participating graphic of the list whose record has it (mode 4); it is
// written to every participating graphic of the list whose record has it
// (modes 2 to 4) and to the single record (modes 1 to 3). A control is
// enabled only when a value was found and some graphic takes part.
#pragma once

#include "editors/framework/hke_basic_graphic_editor.h"

#include <cstdint>

class HK_Graphic_Attributes;
class HK_Graphic_List;
class HK_Graphic_Style_Attributes;
class KOT_Color_Value;
class KOF_Unsigned_Array;

// The tab's template.
inline constexpr const char *HKE_EFFECTS_TEMPLATE_NAME = "HKBE_Effects_Editor";
// The participating count before it is known.
inline constexpr uint32_t HKE_EFFECTS_COUNT_UNKNOWN = 0xFFFFFFFFu;

// What a written graphic's draw part does after the write.
enum HKE_Effects_Refresh : uint32_t {
  HKE_EFFECTS_REFRESH_NONE = 0,
  HKE_EFFECTS_REFRESH_VIEW_FRAME = 1,
  HKE_EFFECTS_REFRESH_PULL_SOURCE = 2,
};

// The failure messages of the tab.
inline constexpr const char *HKE_EFFECTS_PERIOD_NOT_A_NUMBER = "The gradient period must be a valid decimal number.\n";
inline constexpr const char *HKE_EFFECTS_GRADIENT_ANGLE_NOT_A_NUMBER =
    "The gradient angle must be a valid decimal number in units of degrees.\n";
inline constexpr const char *HKE_EFFECTS_OFFSET_NOT_A_NUMBER = "The shadow offset must be a valid decimal number.\n";
inline constexpr const char *HKE_EFFECTS_DIFFUSION_NOT_A_NUMBER =
    "The shadow diffusion must be a valid decimal number.\n";
inline constexpr const char *HKE_EFFECTS_SHADOW_ANGLE_NOT_A_NUMBER =
    "The shadow angle must be a valid decimal number in units of degrees.\n";
inline constexpr const char *HKE_EFFECTS_LENGTH_NOT_A_NUMBER = "The extrusion length must be a valid decimal number.\n";
inline constexpr const char *HKE_EFFECTS_LENGTH_NEGATIVE = "The extrusion length must be positive.\n";
inline constexpr const char *HKE_EFFECTS_INTENSITY_NOT_A_NUMBER =
    "The extrusion intensity must be a valid decimal number.\n";
inline constexpr const char *HKE_EFFECTS_INTENSITY_OUT_OF_RANGE =
    "The extrusion intensity must be between 0 and 1 inclusive.\n";
inline constexpr const char *HKE_EFFECTS_EXTRUSION_ANGLE_NOT_A_NUMBER =
    "The extrusion angle must be a valid decimal number in units of degrees.\n";

// The gradient pop-up: the type an item writes (items 0 to 8; any other
// item is "Custom", which sets only the custom flag), the item a stored
// type shows, and whether a type has a period.
inline constexpr uint32_t HKE_EFFECTS_CUSTOM_GRADIENT_ITEM = 9;
uint32_t HKE_effects_gradient_type_of_item(uint32_t item);  // 0 for "Custom"
uint32_t HKE_effects_gradient_item_of_type(uint32_t type);
uint8_t HKE_effects_gradient_has_period(uint32_t type);

class HKE_Effects_Editor : public HKE_Basic_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Effects_Editor)

  // Outlets (nil when the template lacks the control; never released).
  ZQ_Root *does_use_effects_button = nullptr;
  ZQ_Root *shadow_type_button = nullptr;
  ZQ_Root *shadow_color_well = nullptr;
  ZQ_Root *shadow_offset_text_field = nullptr;
  ZQ_Root *shadow_offset_slider = nullptr;
  ZQ_Root *shadow_diffusion_text_field = nullptr;
  ZQ_Root *shadow_diffusion_slider = nullptr;
  ZQ_Root *shadow_angle_dial = nullptr;
  ZQ_Root *shadow_angle_stepper = nullptr;
  ZQ_Root *does_draw_extrusion_button = nullptr;
  ZQ_Root *does_draw_extrusion_background_button = nullptr;
  ZQ_Root *does_draw_extrusion_outside_button = nullptr;
  ZQ_Root *does_draw_extrusion_inside_button = nullptr;
  ZQ_Root *does_draw_extrusion_edge_button = nullptr;
  ZQ_Root *does_draw_front_with_extrusion_button = nullptr;
  ZQ_Root *extrusion_length_text_field = nullptr;
  ZQ_Root *extrusion_intensity_text_field = nullptr;
  ZQ_Root *extrusion_stroke_color_well = nullptr;
  ZQ_Root *extrusion_fill_color_well = nullptr;
  ZQ_Root *extrusion_angle_text_field = nullptr;
  ZQ_Root *extrusion_angle_dial = nullptr;
  ZQ_Root *extrusion_angle_stepper = nullptr;
  ZQ_Root *is_stroke_antialiased_button = nullptr;
  ZQ_Root *is_fill_antialiased_button = nullptr;
  ZQ_Root *is_clip_antialiased_button = nullptr;
  ZQ_Root *does_segmentation_stroke_button = nullptr;
  ZQ_Root *does_print_button = nullptr;
  ZQ_Root *gradient_period_slider = nullptr;
  ZQ_Root *gradient_period_text_field = nullptr;
  ZQ_Root *gradient_angle_dial = nullptr;
  ZQ_Root *gradient_angle_stepper = nullptr;

  // One flag per graphic of the edited list: the graphic takes part.
  KOF_Unsigned_Array *participation_flags = nullptr;  // owned
  uint32_t participating_count = HKE_EFFECTS_COUNT_UNKNOWN;
  // 1 the graphic, 2 a group's members and the group, 4 a list.
  uint32_t selection_mode = 1;
  HK_Graphic_List *edited_list = nullptr;  // not retained
  // A colour change converted the other colour of the fill.
  uint8_t colour_space_converted = 0;

  // ---- Class answers ----
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;

  // ---- Set-up and lifecycle ----
  HKE_Effects_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_create_surrogates() override {}
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  // The fill selector of the tab's template.
  virtual void HKE_show_main_template_tab();

  // ---- Refreshers ----
  void HKE_refresh_fill_color() override;
  void HKE_refresh_fill_type() override;
  void HKE_refresh_clip_type() override;
  void HKE_refresh_gradient_color() override;
  void HKE_refresh_gradient_type() override;
  void HKE_refresh_gradient_angle() override;
  virtual void HKE_refresh_gradient_period();
  virtual void HKE_refresh_does_use_effects();
  virtual void HKE_refresh_shadow_type();
  virtual void HKE_refresh_shadow_angle();
  virtual void HKE_refresh_shadow_color();
  virtual void HKE_refresh_shadow_offset();
  virtual void HKE_refresh_shadow_diffusion();
  virtual void HKE_refresh_extrusion_flags();
  virtual void HKE_refresh_extrusion_angle();
  virtual void HKE_refresh_extrusion_length();
  virtual void HKE_refresh_extrusion_intensity();
  virtual void HKE_refresh_advanced_flags();

  // ---- Actions ----
  void HKE_fill_type_changed(ZQ_Root *sender) override;
  void HKE_clip_type_changed(ZQ_Root *sender) override;
  void HKE_fill_color_changed(ZQ_Root *sender) override;
  void HKE_gradient_color_changed(ZQ_Root *sender) override;
  void HKE_gradient_type_chosen(ZQ_Root *sender) override;
  // The dial and the stepper of the gradient angle (the basic tab's
  // gradient-angle pop-up does nothing here).
  void HKE_gradient_angle_chosen(ZQ_Root *sender) override;
  virtual void HKE_gradient_period_changed(ZQ_Root *sender);
  virtual void HKE_advanced_flags_changed(ZQ_Root *sender);
  virtual void HKE_does_use_effects_changed(ZQ_Root *sender);
  virtual void HKE_shadow_type_changed(ZQ_Root *sender);
  virtual void HKE_shadow_color_changed(ZQ_Root *sender);
  virtual void HKE_shadow_offset_changed(ZQ_Root *sender);
  virtual void HKE_shadow_diffusion_changed(ZQ_Root *sender);
  virtual void HKE_shadow_angle_changed(ZQ_Root *sender);
  virtual void HKE_extrusion_flags_changed(ZQ_Root *sender);
  virtual void HKE_extrusion_length_changed(ZQ_Root *sender);
  virtual void HKE_extrusion_intensity_changed(ZQ_Root *sender);
  virtual void HKE_extrusion_angle_changed(ZQ_Root *sender);
  // The extrusion colour wells are registered and do nothing.
  virtual void HKE_extrusion_color_changed(ZQ_Root *sender) { (void)sender; }

  // ---- Accessors ----
  KOF_Unsigned_Array *get_HKE_participation_flags() { return participation_flags; }
  uint32_t get_HKE_participating_count() { return participating_count; }
  uint32_t get_HKE_selection_mode() { return selection_mode; }
  HK_Graphic_List *get_HKE_edited_list() { return edited_list; }

 protected:
  ~HKE_Effects_Editor() override;

  // A record test and a record writer (the record, its graphic, the value).
  using Record_Test = bool (*)(HK_Graphic_Attributes *);
  using Record_Writer = void (*)(HK_Graphic_Attributes *, ZQ_Root *, void *);
  using Refresher = void (HKE_Effects_Editor::*)();

  // The record a value is read from (nil: no value): the single record in
  // modes 1 to 3, else the first participating graphic's record that
  // passes the test. `graphic` gets the graphic it belongs to.
  HK_Graphic_Attributes *reading_record(Record_Test has, ZQ_Root **graphic);
  // The style record a value is read from (nil: no value).
  HK_Graphic_Style_Attributes *reading_style();
  // Writes to every record of the writing rule that passes the test, then
  // refreshes its graphic (show-selection first when `show` is 0 or 1).
  void write_records(Record_Test has, Record_Writer write, void *context, uint32_t refresh, int32_t show);
  // One undo step that writes the records and leaves the selection shown
  // as it is.
  void change_records(const char *title, Record_Test has, Record_Writer write, void *context, uint32_t refresh);
  // A refused entry: the message beside the view, then the refreshed value.
  void refuse(const char *message, ZQ_Root *view, Refresher refresh);
  // A number from a slider or its field (read by `read_field`), clamped to
  // 0..maximum, shown on the other control and written as a float to the
  // style records within the slider's gesture.
  void slider_field_action(ZQ_Root *sender, ZQ_Root *slider, ZQ_Root *field, double (*read_field)(ZQ_Root *),
                           double maximum, const char *not_a_number, Refresher refresh, Record_Writer write,
                           const char *title);
  // An angle from a dial or its stepper written (a double) to the style
  // records within the dial's gesture, then shown on the other control.
  void dial_angle_action(ZQ_Root *sender, ZQ_Root *dial, ZQ_Root *stepper, const char *not_a_number,
                         Refresher refresh, Record_Writer write, const char *title);
  // A type pop-up or its on/off button: the item or the state written to
  // every record.
  void type_choice_action(ZQ_Root *sender, ZQ_Root *button, const char *title, Record_Writer write);
  void show_type_choice(ZQ_Root *popup, ZQ_Root *button, uint32_t (HK_Graphic_Attributes::*get)() const);
  // A colour shown in its well, which is enabled when there is a colour
  // and some graphic takes part.
  void show_colour(ZQ_Root *well, KOT_Color_Value *colour);
  // The count is known and not 0.
  bool takes_part() const { return participating_count != 0; }
  void set_title(const char *title);
  // The continuous-change rule of a dial: the show-selection value to pass.
  int32_t dial_gesture(ZQ_Root *sender, ZQ_Root *dial, bool set_title_now, const char *title);
  // The continuous-change rule of a slider.
  int32_t slider_gesture(ZQ_Root *sender, ZQ_Root *slider, const char *title);
  void colour_action(ZQ_Root *sender, bool gradient_end);
  void show_angle(ZQ_Root *dial, ZQ_Root *stepper, ZQ_Root *field, double angle, bool enabled);
};

extern "C" void HKE_effects_editor_class_setup(int32_t mode);
