// The group inspector and the alignment tool. The group inspector edits a
// group's title label, the order of its members, whether the members are
// resized with the group, ungroups it, and embeds the selection-attributes
// sub-inspector over the members. Its "Arranger" tab opens the inspector of
// the group's arranger, or the alignment tool, which lays the members out
// in a grid of rows and columns through the group's layout cells.
#pragma once

#include "editors/framework/hke_graphic_geometry_editor.h"

#include <cstdint>

class HK_Cell_Grid;
class HKE_Selection_Attributes_Editor_Surrogate;
class KOT_Editor_Information;

// Sort kinds of the sort pop-up (its item index).
inline constexpr uint32_t HKE_GROUP_SORT_NATURAL = 0;
inline constexpr uint32_t HKE_GROUP_SORT_Y_DESCENDING = 1;
// The edit scope of the group's member list and the group itself.
inline constexpr uint32_t HKE_GROUP_EDIT_SCOPE = 5;
// Slots of the group's editor information that the "Arranger" tab opens.
inline constexpr uint32_t HKE_GROUP_SLOT_ALIGNMENT = 9;
inline constexpr uint32_t HKE_GROUP_SLOT_BAR_CHART = 10;
inline constexpr uint32_t HKE_GROUP_SLOT_PIE_CHART = 11;
inline constexpr uint32_t HKE_GROUP_SLOT_LEGEND = 12;

class HKE_Group_Editor : public HKE_Graphic_Geometry_Editor {
  ZQ_DECLARE_CLASS(HKE_Group_Editor)

  HKE_Selection_Attributes_Editor_Surrogate *array = nullptr;  // owned
  ZQ_Root *main_title_text_field = nullptr;  // outlets
  ZQ_Root *sort_popup = nullptr;
  ZQ_Root *number_of_graphics_label = nullptr;
  ZQ_Root *auto_resize_button = nullptr;
  ZQ_Root *ungroup_button = nullptr;

  HKE_Group_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  uint8_t KOT_can_attach_to(ZQ_Root *object) override;
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_clear_host_view() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void HKE_build_tabs() override;
  ZQ_Root *KOT_editor_for_registration_name(KOF_String *name) override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  void HKE_show_effects_tab(ZQ_Root *sender) override;
  virtual void HKE_show_main_template_tab();
  virtual void HKE_show_arranger_tab(ZQ_Root *sender);
  // The slot of the editor information the "Arranger" tab opens.
  virtual uint32_t HKE_arranger_slot();
  virtual void HKE_update_title_field();
  virtual void HKE_update_sort_control();
  virtual void HKE_update_graphics_count_label();
  virtual void HKE_update_auto_resize_button();
  virtual void HKE_main_title_changed(ZQ_Root *sender);
  virtual void HKE_sort_changed(ZQ_Root *sender);
  virtual void HKE_auto_resize_changed(ZQ_Root *sender);
  virtual void HKE_ungroup(ZQ_Root *sender);
  virtual void HKE_ungroup_answered(ZQ_Root *answer);

  HKE_Selection_Attributes_Editor_Surrogate *get_HKE_attributes_surrogate() const { return array; }

 protected:
  ~HKE_Group_Editor() override;
  void refresh_navigator(bool detail);
  // Shows the inspector of the slot's class for the group; a scope of 0 or
  // more is given to it first.
  uint8_t show_slot(uint32_t slot, int32_t scope);
};

class HKE_Alignment_Editor : public HKE_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Alignment_Editor)

  ZQ_Root *alignment_type_popup = nullptr;  // outlets
  ZQ_Root *rows_field = nullptr;
  ZQ_Root *columns_field = nullptr;
  ZQ_Root *padding_x_field = nullptr;
  ZQ_Root *padding_y_field = nullptr;
  ZQ_Root *gap_x_field = nullptr;
  ZQ_Root *gap_y_field = nullptr;
  ZQ_Root *fillin_type_popup = nullptr;
  ZQ_Root *align_button = nullptr;

  // Every graphic: the tool reads the layout cells of whatever group it
  // is shown for.
  uint8_t KOT_can_attach_to(ZQ_Root *object) override;
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  virtual void HKE_show_main_template_tab();
  // Checks the six fields; refused ones show the grid's value again and
  // one report collects their messages. Nothing is applied.
  virtual uint8_t HKE_validate_alignment_fields(ZQ_Root *sender);
  virtual void HKE_align(ZQ_Root *sender);
  virtual void HKE_update_alignment_controls();
  // The layout cells of the edited group (nil for another graphic).
  HK_Cell_Grid *get_HKE_layout_cells();
};

extern "C" {
void HKE_group_editor_class_setup(int32_t mode);
void HKE_alignment_editor_class_setup(int32_t mode);
}
