// The inspectors of the 3-D scatter, on the scatter and point tags
// inspectors: the scatter's colour-mode pop-up (four items), its points
// shown through the 3-D point table source and its "Stats" page through
// the 3-D statistics sub-inspector; the point tags inspector edits the
// scatter's tags. Both attach only to a 3-D scatter.
#pragma once

#include "editors/datagraphics/hke_data_kind_editors.h"
#include "editors/datagraphics/hke_point_tags_editor.h"

#include <cstdint>

class HKE_Color_Map_Editor_Surrogate;
class HKE_Colors_Table;
class KOT_Editor_Information;

class RPE_Scatter3D_Inspector : public HKE_Scatter_Editor {
  ZQ_DECLARE_CLASS(RPE_Scatter3D_Inspector)

  ZQ_Root *point_tags = nullptr;       // the scatter's; not retained
  ZQ_Root *intensity_popup = nullptr;  // "intensity_type_pub"
  ZQ_Root *marker_colors_table = nullptr;  // "marker_colors_table"
  // The colour map of the scatter's fill gradient (the point map's base
  // has its own slot; the scatter's base has none).
  HKE_Color_Map_Editor_Surrogate *color_map_surrogate = nullptr;  // owned
  HKE_Colors_Table *marker_colors_source = nullptr;              // owned

  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  uint8_t KOT_can_attach_to(ZQ_Root *object) override;
  RPE_Scatter3D_Inspector *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  void HKE_bind_table_controls() override;
  void HKE_build_tabs() override;
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  ZQ_Root *KOT_editor_for_registration_name(KOF_String *name) override;
  ZQ_Root *KOT_object_with_registry_name(KOF_String *name) { return KOT_editor_for_registration_name(name); }
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  virtual void RPE_update_intensity_popup();
  virtual void RPE_intensity_action(ZQ_Root *sender);
  // The colour map's label and range for the colour mode: "Z Value" spans
  // the z extent of the points, every other mode 0 to 1.
  virtual void HKE_update_color_map_labels();
  // The "Graphics" page: the base's, the intensity pop-up, the map labels.
  virtual void HKE_update_main_page();
  HKE_Color_Map_Editor_Surrogate *colormap() { return color_map_surrogate; }
  HKE_Colors_Table *get_RPE_marker_colors_source() { return marker_colors_source; }
  // The page selectors under the names the pages use.
  void HKE_update_data_page() { HKE_show_data_tab(); }
  void HKE_update_segments_page() { HKE_show_segments_tab(); }
  void HKE_update_statistics_page();
  // Refreshes the marker colours table control when bound.
  void HKE_update_fill_colors_page();
  ZQ_Root *get_HKE_point_tags() { return point_tags; }
  void set_HKE_point_tags(ZQ_Root *value) { point_tags = value; }

 protected:
  ~RPE_Scatter3D_Inspector() override;
};

class RPE_Point_Tags3D_Inspector : public HKE_Point_Tags_Editor {
  ZQ_DECLARE_CLASS(RPE_Point_Tags3D_Inspector)

  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  // The four pages of the perspective bundle's layouts.
  void HKE_build_tabs() override;
  // The page selectors under the names the pages use.
  void HKE_update_first_page() { HKE_refresh_tab(); }
  void HKE_update_labels_page() { HKE_show_labels_tab(); }
  void HKE_update_values_page() { HKE_show_values_tab(); }
  void HKE_update_colors_page() { HKE_show_colors_tab(); }
};

extern "C" {
void RPE_scatter3d_inspector_class_setup(int32_t mode);
void RPE_point_tags3d_inspector_class_setup(int32_t mode);
}
