// The Expert tab of every graphic inspector: the settings a graphic has as
// a widget of its page. How it follows a resize of its container (six
// auto-resize flags, four margin insets, the maintain-aspect type), how it
// can be dragged out of its layer and how it highlights as an interface
// element (on the edit part), its widget name and description, and the
// standard (shown only) and preferred class names kept in the name part's
// name table.
//
// The widget name of a graph's title label is reserved: the graph finds
// its title by it, so it shows in red and can not be typed over, and no
// other graphic may take it. A preferred class is stored only when the
// class registry says it descends from the graphic's own class (no object
// of a class a user typed is ever made), or, for a class not in the run
// time, when the user confirms it.
#pragma once

#include "editors/framework/hke_graphic_editor.h"

#include <cstdint>

class KOF_Widestring;
class KOF_Widestring_List;
class KOT_Alert_Selector;

inline constexpr const char *HKE_EXPERT_TEMPLATE_NAME = "HKBE_Expert_Editor";
inline constexpr const char *HKE_RESERVED_GRAPH_TITLE_NAME = "HKA_graph_title";
// History types of the tab's changes.
inline constexpr int32_t HKE_EXPERT_HISTORY_NAME_PART = 12;
inline constexpr int32_t HKE_EXPERT_HISTORY_CONTAINER_PART = 15;
inline constexpr int32_t HKE_EXPERT_HISTORY_EDIT_PART = 18;
// The refusal status the widget name field's adapter gets.
inline constexpr uint32_t HKE_EXPERT_RESERVED_STATUS = 201;

// The drag pop-up: the drag type an item stores and the item a stored
// type shows; 3 items for a plain graphic or a graph, 9 for the others.
uint32_t HKE_expert_drag_type_of_item(uint32_t item);
uint32_t HKE_expert_drag_item_of_type(uint32_t type);
uint32_t HKE_expert_drag_item_count(uint32_t container_kind);

class HKE_Expert_Editor : public HKE_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Expert_Editor)

  // Outlets (nil when the template lacks the control; never released).
  ZQ_Root *does_auto_resize_left_margin_button = nullptr;
  ZQ_Root *does_auto_resize_horizontally_button = nullptr;
  ZQ_Root *does_auto_resize_right_margin_button = nullptr;
  ZQ_Root *does_auto_resize_bottom_margin_button = nullptr;
  ZQ_Root *does_auto_resize_vertically_button = nullptr;
  ZQ_Root *does_auto_resize_top_margin_button = nullptr;
  ZQ_Root *left_margin_inset_text_field = nullptr;
  ZQ_Root *right_margin_inset_text_field = nullptr;
  ZQ_Root *bottom_margin_inset_text_field = nullptr;
  ZQ_Root *top_margin_inset_text_field = nullptr;
  ZQ_Root *maintain_aspect_type_pub = nullptr;
  ZQ_Root *drag_type_pub = nullptr;
  ZQ_Root *interface_theme_type_pub = nullptr;
  ZQ_Root *interface_theme_behavior_type_pub = nullptr;
  ZQ_Root *widget_description_text_field = nullptr;
  ZQ_Root *widget_name_text_field = nullptr;
  ZQ_Root *standard_class_name_text_field = nullptr;
  ZQ_Root *preferred_class_name_text_field = nullptr;

  ZQ_Class *edited_class = nullptr;
  KOF_Widestring *placeholder_text = nullptr;      // owned: the edited class's name
  KOF_Widestring *shown_text = nullptr;            // owned
  KOF_Widestring_List *reserved_names = nullptr;   // owned
  uint32_t reserved_index = 0xFFFFFFFFu;           // of the shown name; all ones: not reserved

  // ---- Class answers ----
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;

  // ---- Set-up and lifecycle ----
  HKE_Expert_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  virtual void HKE_show_main_template_tab();

  // ---- Refreshers ----
  virtual void HKE_refresh_auto_resize_flags();
  virtual void HKE_refresh_margin_insets();
  virtual void HKE_refresh_drag_type();
  virtual void HKE_refresh_widget_name();
  virtual void HKE_refresh_preferred_class_name();
  virtual void HKE_refresh_standard_class_name();

  // ---- Actions ----
  virtual void HKE_auto_resize_flags_changed(ZQ_Root *sender);
  virtual void HKE_margin_insets_changed(ZQ_Root *sender);
  virtual void HKE_maintain_aspect_type_chosen(ZQ_Root *sender);
  virtual void HKE_drag_type_chosen(ZQ_Root *sender);
  virtual void HKE_interface_theme_chosen(ZQ_Root *sender);
  virtual void HKE_interface_theme_behavior_chosen(ZQ_Root *sender);
  virtual void HKE_widget_description_changed(ZQ_Root *sender);
  virtual void HKE_widget_name_changed(ZQ_Root *sender);
  virtual void HKE_standard_class_name_changed(ZQ_Root *sender) { (void)sender; }
  virtual void HKE_preferred_class_name_changed(ZQ_Root *sender);
  // Alert answers (the answer record; "Revert" is 1, "Enter" 2).
  virtual void HKE_widget_name_answered(ZQ_Root *answer);
  virtual void HKE_preferred_class_answered(ZQ_Root *answer);

  // ---- Delegates: the drag pop-up and the widget name field ----
  virtual uint8_t HK_control_will_show_item_index_flag(ZQ_Root *control, ZQ_Root *item, uint32_t index, uint8_t flag);
  virtual void HK_control_did_highlight_item(ZQ_Root *control, ZQ_Root *item) { (void)control, (void)item; }
  virtual void HK_control_did_begin_panel(ZQ_Root *control) { (void)control; }
  virtual uint32_t KOT_validate_input_for_control(KOF_Widestring *input, ZQ_Root *control);
  virtual void KOT_copy_message_for_invalid_input_for_control(KOF_Widestring *message, ZQ_Root *control);

  // ---- Accessors ----
  uint32_t get_HKE_reserved_index() { return reserved_index; }
  KOF_Widestring *get_HKE_placeholder_text() { return placeholder_text; }
  KOF_Widestring_List *get_HKE_reserved_names() { return reserved_names; }

 protected:
  ~HKE_Expert_Editor() override;
  // A prepared alert of variant 1 for the control (nil without one).
  KOT_Alert_Selector *alert_for(ZQ_Root *control, const char *answer, const char *title, const char *message,
                                const char *first, const char *second);
  void present(KOT_Alert_Selector *alert, ZQ_Root *control);
  void store_preferred_class_name(KOF_String *name);
  void names_changed();
};

extern "C" void HKE_expert_editor_class_setup(int32_t mode);
