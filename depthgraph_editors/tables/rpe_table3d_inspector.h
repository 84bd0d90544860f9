// The data table inspector of the perspective library: the spreadsheet
// table inspector with a z column pop-up and two more representations
// that turn the table into a 3-D scatter or a 3-D surface inside the
// nearest empty perspective graph, each bound to the table's columns by a
// 3-D table listing; a second graphic of the same kind may take its x and
// y values relative to the previous one.
#pragma once

#include "editors/datagraphics/hke_table_editor.h"

#include <cstdint>

class KOT_Editor_Information;

// The 3-D items of the representations pop-up, after the base's six.
inline constexpr uint32_t RPE_TABLE_SCATTER3D = 6;
inline constexpr uint32_t RPE_TABLE_SURFACE3D = 7;

class RPE_Table3D_Inspector : public HKE_Table_Editor {
  ZQ_DECLARE_CLASS(RPE_Table3D_Inspector)

  int32_t z_column = -1;
  ZQ_Root *z_column_index_popup = nullptr;  // "z_column_index_pub"

  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  RPE_Table3D_Inspector *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_build_tabs() override;
  void HKE_show_spreadsheet_tab() override;
  void HK_control_did_begin_panel(ZQ_Root *sender) override;
  uint8_t HK_control_prepare_menu_item_index_option(ZQ_Root *, ZQ_Root *, uint32_t, uint32_t) { return 1; }
  void HK_control_did_close_menu(ZQ_Root *) {}

  // ---- The nearest graphs and the representations ----
  void HKE_find_nearest_graphs() override;
  void HKE_fill_representations_popup() override;
  void HKE_enable_representations() override;
  void HKE_choose_representation(ZQ_Root *sender) override;
  void HKE_apply_column_type_change(ZQ_Root *answer) override;
  void HKE_make_chosen_representation() override;
  void HKE_update_representations_popup() { HKE_fill_representations_popup(); }
  void HKE_update_representations_enabled() { HKE_enable_representations(); }
  void HKE_representation_action(ZQ_Root *sender) { HKE_choose_representation(sender); }
  void HKE_column_type_alert_ended(ZQ_Root *answer) { HKE_apply_column_type_change(answer); }
  void HKE_make_representation() { HKE_make_chosen_representation(); }
  void HKE_update_spreadsheet_page() { HKE_show_spreadsheet_tab(); }
  // Emptying the store forgets the z column as well.
  void HKE_make_empty_spreadsheet() override;
  void HKE_clear_spreadsheet() { HKE_make_empty_spreadsheet(); }
  // A new formula may fill or empty the z column.
  void HKE_assign_column_formula(ZQ_Root *sender) override;
  void HKE_formula_action(ZQ_Root *sender) { HKE_assign_column_formula(sender); }
  // The unit check of a column against an axis unit (kind in the low
  // half, unit code in the high half); 0 after the "Incompatible Unit"
  // alert.
  uint8_t HKE_check_axis_unit_column(uint64_t axis_unit, int32_t column) {
    return HKE_check_column_unit_column(axis_unit, column);
  }

  // ---- The z column ----
  virtual void RPE_update_z_column_popup();
  virtual void RPE_update_z_column_titles();
  virtual void RPE_z_column_action(ZQ_Root *sender);

  // ---- The 3-D representations ----
  virtual void RPE_make_3d_scatter();
  virtual void RPE_make_3d_surface();
  virtual void RPE_scatter_question_ended(ZQ_Root *answer);
  virtual void RPE_surface_question_ended(ZQ_Root *answer);

  int32_t get_RPE_z_column() const { return z_column; }
  void set_RPE_z_column(int32_t value) { z_column = value; }

 private:
  // The shared end of both questions: the relative operation when asked
  // for, then the table's change around the new arranger.
  void finish_3d_representation(ZQ_Root *answer);
  // The unit checks of the three columns against the perspective axes;
  // false when one refused.
  bool check_3d_units(KOT_Graphic_Master *layer);
  // Binds the arranger to the graphic and the three columns, registers
  // the graphic and asks about a previous one.
  void bind_3d_arranger(KOT_Graphic_Master *layer, KOT_Graphic_Master *graphic, KOT_Arranger *arranger,
                        const char *action);
};

extern "C" void RPE_table3d_inspector_class_setup(int32_t mode);
