// The arranger editors of the 3-D data graphics: they edit which table
// columns a 3-D scatter's or a 3-D point map's table listing reads (x, y
// and z), offering only columns whose unit matches the perspective axis,
// move the listing between the columns' arranger lists, and set its
// palette colour type. RPE_Arranger_Editor is the common base; it adds the
// z column to the arranger inspector base.
#pragma once

#include "editors/datagraphics/hke_arranger_editors.h"
#include "foundation/text/kof_units.h"

#include <cstdint>

class RP_Table3D_Listing;

// The console's closing texts of the two editors' refusals.
inline constexpr const char *RPE_SCATTER_ARRANGER_REFUSAL = " class. The instance must be of type 3D Scatter class.\n";
inline constexpr const char *RPE_POINT_MAP_ARRANGER_REFUSAL =
    " class. The instance must be of type 3D Point Map class.\n";
// The note written when a column's arranger list lacks the arranger.
inline constexpr const char *RPE_ARRANGER_NOT_REFERENCED = "Arranger not referenced when it should have been.\n";
// The change code the point map editor sets before a palette change.
inline constexpr int32_t RPE_POINT_MAP_PALETTE_CHANGE = 104;
// The palette colour type of a palette pop-up item.
uint32_t RPE_palette_color_type_of_item(uint32_t item);

// The arranger inspector base with a z column: the table, the x and y
// columns, their pop-ups, the axis units, the palette pop-up (the base's
// colour index pop-up) and the legend page are the base's.
class RPE_Arranger_Editor : public HKE_Arranger_Editor {
  ZQ_DECLARE_CLASS(RPE_Arranger_Editor)

  ZQ_Root *z_column_index_popup = nullptr;  // "z_column_index_pub"
  int32_t z_column_index = -1;
  KOF_Unit z_axis_unit{0, 0};
  // 1: "None" cannot be chosen for x and y.
  uint32_t none_refused = 1;

  RPE_Arranger_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  ZQ_Class *get_KOT_edited_class() override;
  // A kind of the edited class; nothing is written either way.
  uint8_t KOT_can_attach_to(ZQ_Root *object) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  // The base's, then the axis units of the perspective mapping.
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void HK_control_did_begin_panel(ZQ_Root *sender) override;
  uint8_t HK_control_prepare_menu_item_index_option(ZQ_Root *, ZQ_Root *, uint32_t, uint32_t) { return 1; }
  void HK_control_did_close_menu(ZQ_Root *) {}
  virtual void HKE_update_main_page();

  // Without an arranger the table and every column are cleared (z too).
  void HKE_read_arranger_settings() override;
  void HKE_fill_x_column_popup() override;
  void HKE_fill_y_column_popup() override;
  virtual void RPE_update_z_column_titles();
  virtual void RPE_z_column_action(ZQ_Root *sender);
  virtual void RPE_end_change_action() { HKE_end_change(); }

  int32_t get_RPE_z_column() { return z_column_index; }
  KOF_Unit get_RPE_z_axis_unit() { return z_axis_unit; }
  uint32_t get_RPE_none_refused() { return none_refused; }

 protected:
  // The listing of the edited graphic's source part, nil without one.
  RP_Table3D_Listing *edited_listing() const;
  // The listing's palette colour type, shown by the colour index pop-up.
  uint32_t arranger_color_index_type(KOT_Arranger *arranger) override;
  // Rebuilds a column pop-up; `none_enabled` for its "None" item.
  void fill_axis_popup(ZQ_Root *popup, int32_t *column, KOF_Unit axis_unit, bool none_enabled);
  // Reads the columns of the listing; no listing clears them.
  void read_listing_columns();
  // Moves the listing between the old and the new columns' lists.
  void apply_listing_columns();
  void make_listing(ZQ_Class *kind);
  void set_palette_from_item(uint32_t item);
  // The 3-D kinds' attach: the base's, then the shown inspector's data
  // companion follows the graphic.
  void attach_kind(ZQ_Root *object);
};

class RPE_Scatter3D_Arranger_Editor : public RPE_Arranger_Editor {
  ZQ_DECLARE_CLASS(RPE_Scatter3D_Arranger_Editor)

  void KOT_attach_to_graphic(ZQ_Root *object) override { attach_kind(object); }

  ZQ_Class *get_KOT_edited_class() override;
  uint8_t KOT_can_attach_to(ZQ_Root *object) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_read_arranger_settings() override { read_listing_columns(); }
  void HKE_create_arranger_if_needed() override;
  void HKE_apply_column_choice() override { apply_listing_columns(); }
  void HKE_choose_color_index_type(ZQ_Root *sender) override;
};

class RPE_Point_Map3D_Arranger_Editor : public RPE_Arranger_Editor {
  ZQ_DECLARE_CLASS(RPE_Point_Map3D_Arranger_Editor)

  void KOT_attach_to_graphic(ZQ_Root *object) override { attach_kind(object); }

  RPE_Point_Map3D_Arranger_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  ZQ_Class *get_KOT_edited_class() override;
  uint8_t KOT_can_attach_to(ZQ_Root *object) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_read_arranger_settings() override { read_listing_columns(); }
  void HKE_create_arranger_if_needed() override;
  void HKE_apply_column_choice() override { apply_listing_columns(); }
  void HKE_choose_color_index_type(ZQ_Root *sender) override;
  // The base's column choice, then the "Custom Feature" alert.
  void HKE_choose_x_column(ZQ_Root *sender) override;
  void HKE_choose_y_column(ZQ_Root *sender) override;
  virtual void RPE_custom_feature_alert_ended(ZQ_Root *answer);

 private:
  void tell_custom_feature(ZQ_Root *control);
};

extern "C" {
void RPE_arranger_editor_class_setup(int32_t mode);
void RPE_scatter3d_arranger_editor_class_setup(int32_t mode);
void RPE_point_map3d_arranger_editor_class_setup(int32_t mode);
}
