// The layer inspector: edits one list of a layer's graphics at a time (the
// layer's own list, or the selected, drawn or sourceable graphics), shows
// how many it holds, sorts them within the layer's order, groups the
// selection, embeds the selection-attributes sub-inspector over the list
// and, on its "Bounds" template, a table of every listed graphic's bounds.
// It also edits the layer's identification text.
#pragma once

#include "editors/framework/hke_graphic_geometry_editor.h"

#include <cstdint>
#include <string>

class HK_Graphic_List;
class HKE_Bounds_Table;
class HKE_Layer_Edit_Menu;
class HKE_Selection_Attributes_Editor_Surrogate;
class KOT_Editor_Information;

// The lists the inspector edits (its edit scope).
enum HKE_Layer_Scope : uint32_t {
  HKE_LAYER_SCOPE_ACTIVE = 1,      // the layer's own list
  HKE_LAYER_SCOPE_SELECTED = 2,    // the layer edit part's list
  HKE_LAYER_SCOPE_DRAWN = 3,       // the layer draw part's list
  HKE_LAYER_SCOPE_SOURCEABLE = 4,  // the layer source part's list
};
// History type of a change of the layer's order.
inline constexpr int32_t HKE_HISTORY_LAYER_ORDER = 11;
// Update modes of the layer inspector's end of change.
inline constexpr uint32_t HKE_LAYER_UPDATE_VIEW_FRAME = 1;
inline constexpr uint32_t HKE_LAYER_UPDATE_PULL_SOURCE = 2;

class HKE_Layer_Editor : public HKE_Graphic_Geometry_Editor {
  ZQ_DECLARE_CLASS(HKE_Layer_Editor)

  HK_Graphic_List *current_list = nullptr;               // not retained
  HKE_Bounds_Table *bounds_table_source = nullptr;       // owned
  HKE_Layer_Edit_Menu *menu_shortcuts = nullptr;         // owned
  HKE_Selection_Attributes_Editor_Surrogate *array = nullptr;  // owned
  int32_t pending_history_type = HKE_HISTORY_DEFAULT;
  uint8_t recorded_history = 0;
  uint8_t suspended = 0;
  uint32_t update_mode = 0;
  ZQ_Root *bounds_table = nullptr;  // outlets
  ZQ_Root *number_of_graphics_label = nullptr;
  ZQ_Root *sort_popup = nullptr;
  ZQ_Root *array_type_popup = nullptr;
  ZQ_Root *group_selection_button = nullptr;
  ZQ_Root *identification_text_field = nullptr;
  ZQ_Root *unbound_table_controls[4] = {};  // registered only

  HKE_Layer_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  virtual void HKE_bind_table_controls();
  void HKE_configure_controls() override;
  void HKE_clear_host_view() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void HKE_build_tabs() override;
  ZQ_Root *KOT_editor_for_registration_name(KOF_String *name) override;
  ZQ_Root *KOT_responder_for_registry_name(KOF_String *name) { return KOT_editor_for_registration_name(name); }
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  void HKE_begin_change() override;
  void HKE_end_change() override;
  void HKE_show_effects_tab(ZQ_Root *sender) override;
  uint8_t HKE_show_sub_inspector_tab_sender(uint32_t slot, ZQ_Root *sender) override;
  virtual void HKE_show_main_template_tab();
  virtual void HKE_show_bounds_tab();
  virtual void HKE_update_sort_control();
  virtual void HKE_update_graphics_count_label();
  virtual void HKE_update_identification_field();
  virtual void HKE_array_type_changed(ZQ_Root *sender);
  virtual void HKE_sort_changed(ZQ_Root *sender);
  virtual void HKE_group_selection(ZQ_Root *sender);
  virtual void HKE_grouping_type_answered(ZQ_Root *answer);
  virtual void HKE_identification_changed(ZQ_Root *sender);
  // The list of a scope for the attached layer (nil without one).
  virtual HK_Graphic_List *HKE_list_for_scope(uint32_t scope);

  HK_Graphic_List *get_HKE_current_list() const { return current_list; }
  HKE_Bounds_Table *get_HKE_bounds_table_source() const { return bounds_table_source; }
  HKE_Layer_Edit_Menu *get_HKE_layer_edit_menu() const { return menu_shortcuts; }
  HKE_Layer_Edit_Menu *menuShortcuts() const { return menu_shortcuts; }
  HKE_Selection_Attributes_Editor_Surrogate *get_HKE_attributes_surrogate() const { return array; }
  KOF_Widestring *get_HKE_undo_title() { return get_HKE_history_label(); }
  int32_t get_HKE_pending_history_type() const { return pending_history_type; }
  void set_HKE_pending_history_type(int32_t value) { pending_history_type = value; }
  uint8_t get_HKE_recorded_history() const { return recorded_history; }
  uint8_t get_HKE_is_suspended() const { return suspended; }
  void set_HKE_is_suspended(uint8_t value) { suspended = value ? 1 : 0; }
  uint32_t get_HKE_update_mode() const { return update_mode; }
  void set_HKE_update_mode(uint32_t value) { update_mode = value; }
  ZQ_Root *get_HKE_data_text_coder() { return get_HKE_text_coder(); }

 protected:
  ~HKE_Layer_Editor() override;

 private:
  void take_list_for_scope();
  void refresh_navigator(uint32_t mode);
};

extern "C" void HKE_layer_editor_class_setup(int32_t mode);
