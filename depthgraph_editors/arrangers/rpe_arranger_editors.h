// The arranger editors of the 3-D data graphics: they edit which table
// columns a 3-D scatter's or a 3-D point map's table listing reads (x, y
// and z), offering only columns whose unit matches the perspective axis,
// move the listing between the columns' arranger lists, and set its
// palette colour type. RPE_Arranger_Editor is the common base; it carries
// the table-column state the arranger inspectors share.
#pragma once

#include "editors/framework/hke_graphic_geometry_editor.h"
#include "foundation/text/kof_units.h"

#include <cstdint>

class HKE_Arranger_Legend_Editor_Surrogate;
class HK_Table_Edit;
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

class RPE_Arranger_Editor : public HKE_Graphic_Geometry_Editor {
  ZQ_DECLARE_CLASS(RPE_Arranger_Editor)

  // ---- Controls ----
  ZQ_Root *x_column_index_popup = nullptr;  // "x_column_index_pub"
  ZQ_Root *y_column_index_popup = nullptr;  // "y_column_index_pub"
  ZQ_Root *z_column_index_popup = nullptr;  // "z_column_index_pub"
  ZQ_Root *palette_colors_popup = nullptr;  // "palette_colors_pub"

  // ---- State ----
  HK_Table_Edit *table_data = nullptr;  // the listing's; not retained
  int32_t x_column = -1, y_column = -1, label_column = -1, reverse_key_column = -1, z_column = -1;
  KOF_Unit x_axis_unit{0, 0}, y_axis_unit{0, 0}, z_axis_unit{0, 0};
  uint32_t none_refused = 1;
  // The arranger inspectors' legend surrogate (the 3-D kinds make it).
  HKE_Arranger_Legend_Editor_Surrogate *legend_surrogate = nullptr;  // owned

  RPE_Arranger_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void HKE_clear_host_view() override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  HKE_Arranger_Legend_Editor_Surrogate *get_HKE_legend_surrogate() { return legend_surrogate; }
  ZQ_Class *get_KOT_edited_class() override;
  uint8_t KOT_can_attach_to(ZQ_Root *object) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void HK_control_did_begin_panel(ZQ_Root *sender) override;
  uint8_t HK_control_prepare_menu_item_index_option(ZQ_Root *, ZQ_Root *, uint32_t, uint32_t) { return 1; }
  void HK_control_did_close_menu(ZQ_Root *) {}
  virtual void HKE_update_main_page();

  virtual void HKE_read_arranger();
  virtual void HKE_make_arranger() {}
  virtual void HKE_apply_arranger_columns() {}
  virtual void HKE_update_x_column_popup();
  virtual void HKE_update_y_column_popup();
  virtual void RPE_update_z_column_titles();
  virtual void HKE_x_column_action(ZQ_Root *sender);
  virtual void HKE_y_column_action(ZQ_Root *sender);
  virtual void RPE_z_column_action(ZQ_Root *sender);
  virtual void HKE_palette_colors_action(ZQ_Root *) {}
  virtual void RPE_end_change_action() { HKE_end_change(); }

  HK_Table_Edit *get_HKE_table_data() { return table_data; }
  int32_t get_HKE_x_column() { return x_column; }
  int32_t get_HKE_y_column() { return y_column; }
  int32_t get_RPE_z_column() { return z_column; }
  uint32_t get_RPE_none_refused() { return none_refused; }

 protected:
  // The listing of the edited graphic's source part, nil without one.
  RP_Table3D_Listing *edited_listing() const;
  // Rebuilds a column pop-up; `none_enabled` for its "None" item.
  void fill_column_popup(ZQ_Root *popup, int32_t *column, KOF_Unit axis_unit, bool none_enabled);
  // Reads the columns of the listing; no listing clears them.
  void read_listing_columns();
  // Moves the listing between the old and the new columns' lists.
  void apply_listing_columns();
  void make_listing(ZQ_Class *kind);
  void set_palette_from_item(uint32_t item);
  ~RPE_Arranger_Editor() override;
  // The legend surrogate, for the two 3-D kinds.
  void make_legend_surrogate();
  // The 3-D kinds' attach: the base's, then the shown inspector's data
  // companion follows the graphic and the surrogate follows this editor.
  void attach_kind(ZQ_Root *object);
};

class RPE_Scatter3D_Arranger_Editor : public RPE_Arranger_Editor {
  ZQ_DECLARE_CLASS(RPE_Scatter3D_Arranger_Editor)

  void HKE_create_surrogates() override { make_legend_surrogate(); }
  void KOT_attach_to_graphic(ZQ_Root *object) override { attach_kind(object); }

  ZQ_Class *get_KOT_edited_class() override;
  uint8_t KOT_can_attach_to(ZQ_Root *object) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_read_arranger() override { read_listing_columns(); }
  void HKE_make_arranger() override;
  void HKE_apply_arranger_columns() override { apply_listing_columns(); }
  void HKE_palette_colors_action(ZQ_Root *sender) override;
};

class RPE_Point_Map3D_Arranger_Editor : public RPE_Arranger_Editor {
  ZQ_DECLARE_CLASS(RPE_Point_Map3D_Arranger_Editor)

  void HKE_create_surrogates() override { make_legend_surrogate(); }
  void KOT_attach_to_graphic(ZQ_Root *object) override { attach_kind(object); }

  RPE_Point_Map3D_Arranger_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  ZQ_Class *get_KOT_edited_class() override;
  uint8_t KOT_can_attach_to(ZQ_Root *object) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_read_arranger() override { read_listing_columns(); }
  void HKE_make_arranger() override;
  void HKE_apply_arranger_columns() override { apply_listing_columns(); }
  void HKE_palette_colors_action(ZQ_Root *sender) override;
  void HKE_x_column_action(ZQ_Root *sender) override;
  void HKE_y_column_action(ZQ_Root *sender) override;
  virtual void RPE_custom_feature_alert_ended(ZQ_Root *answer);

 private:
  void tell_custom_feature(ZQ_Root *control);
};

extern "C" {
void RPE_arranger_editor_class_setup(int32_t mode);
void RPE_scatter3d_arranger_editor_class_setup(int32_t mode);
void RPE_point_map3d_arranger_editor_class_setup(int32_t mode);
}
