// The inspectors of the 3-D point map and the volume, on the point map
// inspector: the colour-mode pop-up ("intensity_type_pub", five items:
// modes 0 to 4, any other mode shown and written as item 2), and, for the
// volume, the z grid fields with the grid tested and applied as nine
// values together (lengths of 0 and grids larger than the values refused).
#pragma once

#include "editors/datagraphics/hke_point_map_editors.h"

#include <cstdint>

class HKE_Colors_Table;
class KOG_Hepta_Array;
class KOT_Component_Registry;
class KOT_Editor_Information;
class RP_Volume3D_Data;

// The pop-up item of a colour mode and the mode of an item (point map and
// volume): modes 0 to 4 are their own items; anything else is item 2.
uint32_t RPE_point_map_intensity_item(uint32_t mode);
uint32_t RPE_point_map_intensity_mode(uint32_t item);
// The same for the 3-D scatter's four items.
uint32_t RPE_scatter_intensity_item(uint32_t mode);
uint32_t RPE_scatter_intensity_mode(uint32_t item);
// Redraws a table control's rows from its table data (nothing for a control
// that is not a table).
void RPE_refresh_table_control(ZQ_Root *control);
// Registers by name only the seven controls that go with a colour table
// (vertical and horizontal slider, text field and stepper, edit menu),
// each named by the prefix and its role.
void RPE_register_table_companions(KOT_Component_Registry *registry, const char *prefix);

// Why a grid of these typed lengths cannot be applied to a volume holding
// `value_count` values: a length of 0 or less (the first such axis, 0 to
// 2, into *axis) or more cells than values (axis 2); nil when it can. The
// cell count is taken without 32-bit overflow. `one_line_for_lengths`
// gives the single line the data path writes for any zero length.
const char *RPE_volume_grid_refusal(const int32_t lengths[3], uint32_t value_count, uint32_t *axis,
                                    bool one_line_for_lengths);

class RPE_Point_Map3D_Inspector : public HKE_Point_Map_Editor {
  ZQ_DECLARE_CLASS(RPE_Point_Map3D_Inspector)

  ZQ_Root *intensity_popup = nullptr;  // "intensity_type_pub"
  ZQ_Root *color_map_table = nullptr;  // "color_map_table"
  // The colour table control's data: the graphic's palette colours.
  HKE_Colors_Table *palette_colors_table = nullptr;  // owned

  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  RPE_Point_Map3D_Inspector *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_bind_controls() override;
  // The base's tables, then the colour table control over the palette
  // colours (rows selected whole).
  void HKE_bind_table_controls() override;
  // Tabs and pages of the perspective bundle's layouts, the data companion
  // and the palette colours table source.
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  // A cell being edited in the colour table is committed while the old
  // graphic is still attached.
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  // The "Graphics" page: the base's, the intensity pop-up, the map labels.
  virtual void HKE_update_main_page();
  HKE_Colors_Table *get_RPE_palette_colors_table() { return palette_colors_table; }
  virtual void RPE_update_intensity_popup();
  virtual void RPE_intensity_action(ZQ_Root *sender);
  // The colour map's label and data range for the colour mode.
  virtual void HKE_update_color_map_labels();
  void HKE_update_color_map() override { HKE_update_color_map_labels(); }
  // The page selectors under the names the pages use.
  void HKE_update_data_page() { HKE_show_data_tab(); }
  void HKE_update_segments_page() { HKE_show_segments_tab(); }
  // Refreshes the colour table control ("color_map_table") when bound.
  virtual void RPE_update_fill_page();
  // The value the edit part last hit (-1 none).
  virtual int32_t HKE_hit_value_index();

 protected:
  ~RPE_Point_Map3D_Inspector() override;
  // Registers the plan's tabs and pages with the perspective bundle and
  // makes the palette colours table source.
  void build_depth_tabs(const Tab_Plan &plan);
  // The palette colours the colour table shows (nil without a graphic).
  virtual KOG_Hepta_Array *palette_colors();
  // The draw part's colour mode (0 without one) and its setter.
  virtual uint32_t color_mode();
  virtual void set_color_mode(uint32_t mode);
  virtual void color_map_label(uint32_t mode, const char **label, double *minimum, double *maximum);
  // Gives the colour map sub-inspector the colours it maps to, where the
  // graphic keeps them apart from its own draw part (nothing here).
  virtual void give_color_map() {}
};

class RPE_Volume3D_Inspector : public RPE_Point_Map3D_Inspector {
  ZQ_DECLARE_CLASS(RPE_Volume3D_Inspector)

  ZQ_Root *grid_z_length_text_field = nullptr;
  ZQ_Root *grid_z_minimum_text_field = nullptr;
  ZQ_Root *grid_z_maximum_text_field = nullptr;
  RP_Volume3D_Data *volume_data = nullptr;  // owned data companion

  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  RPE_Volume3D_Inspector *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  // The base's; then the z fields read like the base's grid fields and
  // the data table selects three-coordinate cells.
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void HKE_end_change() override;

  void HKE_update_grid_fields() override;
  uint8_t HKE_validate_grid_fields(ZQ_Root *sender) override;
  void HKE_apply_grid(ZQ_Root *sender) override;
  void HKE_apply_data(ZQ_Root *sender) override;
  // The button's and the console path's names for the same.
  void HKE_update_grid_action(ZQ_Root *sender) { HKE_apply_grid(sender); }
  void HKE_update_data_action(ZQ_Root *sender) { HKE_apply_data(sender); }
  RP_Volume3D_Data *get_RPE_volume_data() { return volume_data; }
  int32_t HKE_hit_value_index() override { return -1; }

 protected:
  ~RPE_Volume3D_Inspector() override;
  KOG_Hepta_Array *palette_colors() override;
  uint32_t color_mode() override;
  void set_color_mode(uint32_t mode) override;
  void color_map_label(uint32_t mode, const char **label, double *minimum, double *maximum) override;
  void give_color_map() override;

 private:
  // The grid change: lengths, limits, geometry, the companion's sync flag.
  void apply_grid_values(const uint32_t lengths[3], const double limits[6]);
};

extern "C" {
void RPE_point_map3d_inspector_class_setup(int32_t mode);
void RPE_volume3d_inspector_class_setup(int32_t mode);
}
