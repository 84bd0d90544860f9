// The inspector of a data graphic's point tag (the marker and value label
// drawn at every data point), shown on the "Point Tags" tab of the
// data-graphic inspectors. On the subgraphic inspector, whose gallery
// serves as the gallery of markers, it adds four pages: "Markers" (the
// gallery), "Labels" (offset, angle and rotation, colour, font, type,
// prefix and suffix, custom label strings), "Values" (marker scale and
// offset factors, value limits computed from the tag values or typed, the
// values table) and "Colors" (the marker colours table). A graphic without
// a point tag gets one when the inspector attaches.
#pragma once

#include "editors/shapes/hke_subgraphic_editors.h"

#include <cstdint>

class HK_Point_Tag;
class KOF_Object_Array;

// Change kind of the point tag's changes.
inline constexpr int32_t HKE_HISTORY_POINT_TAG = 103;

class HKE_Point_Tags_Editor : public HKE_Subgraphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Point_Tags_Editor)

  // Outlets, in binding order.
  ZQ_Root *label_offset_text_field = nullptr, *label_offset_slider = nullptr, *label_offset_stepper = nullptr;
  ZQ_Root *label_angle_dial = nullptr, *label_angle_stepper = nullptr;
  ZQ_Root *label_rotation_dial = nullptr, *label_rotation_stepper = nullptr;
  ZQ_Root *label_color_well = nullptr;
  ZQ_Root *label_font_name_label = nullptr;
  ZQ_Root *label_type_popup = nullptr;
  ZQ_Root *label_prefix_text_field = nullptr, *label_suffix_text_field = nullptr;
  ZQ_Root *marker_scale_factor_text_field = nullptr, *marker_offset_factor_text_field = nullptr;
  ZQ_Root *marker_values_minimum_text_field = nullptr, *marker_values_maximum_text_field = nullptr;
  ZQ_Root *auto_compute_button = nullptr;
  ZQ_Root *label_values_table = nullptr, *custom_label_strings_table = nullptr, *marker_colors_table = nullptr;
  HK_Point_Tag *point_tag = nullptr;            // the edited graphic's; not owned
  ZQ_Root *marker_values_source = nullptr;      // owned HKE_Marker_Diameters_Table
  ZQ_Root *label_strings_source = nullptr;      // owned HKE_Label_Strings_Table
  ZQ_Root *marker_colors_source = nullptr;      // owned HKE_Colors_Table_Variant_A
  uint8_t auto_computes_limits = 1;
  uint8_t dial_drag_in_progress = 0;

  HKE_Point_Tags_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  virtual void HKE_bind_table_controls();

  // ---- The marker (the subgraphic) ----
  KOT_Graphic_Master *get_HKE_current_subgraphic() override;
  void set_HKE_current_subgraphic(KOT_Graphic_Master *subgraphic) override;
  virtual KOT_Graphic_Master *get_HKE_subgraphic() { return get_HKE_current_subgraphic(); }
  virtual void set_HKE_subgraphic(KOT_Graphic_Master *subgraphic) { set_HKE_current_subgraphic(subgraphic); }

  // ---- Page refreshes ----
  virtual void HKE_refresh_tab() { HKE_show_single_template_tab(); }
  virtual void HKE_show_labels_tab();
  virtual void HKE_show_values_tab();
  virtual void HKE_show_colors_tab();
  virtual void HKE_update_label_font_name();

  // ---- Actions ----
  virtual void HKE_set_label_offset(ZQ_Root *sender);
  virtual void HKE_set_label_angle(ZQ_Root *sender);
  virtual void HKE_set_label_rotation(ZQ_Root *sender);
  virtual void HKE_set_label_color(ZQ_Root *sender);
  virtual void HKE_set_label_type(ZQ_Root *sender);
  virtual void HKE_set_label_prefix(ZQ_Root *sender);
  virtual void HKE_set_label_suffix(ZQ_Root *sender);
  virtual void HKE_set_marker_scale_factor(ZQ_Root *sender);
  virtual void HKE_set_marker_offset_factor(ZQ_Root *sender);
  virtual void HKE_set_marker_values_minimum(ZQ_Root *sender);
  virtual void HKE_set_marker_values_maximum(ZQ_Root *sender);
  virtual void HKE_set_auto_compute_limits(ZQ_Root *sender);
  // From the font name label: opens the page's font selector on the label
  // graphic's font; from the selector: takes the chosen font.
  virtual void HKE_set_label_font(ZQ_Root *sender);
  // The given marker, or with none and the flag the edit view's marker, as
  // one change "Marker".
  virtual void HKE_apply_subgraphic_use_default(KOT_Graphic_Master *marker, uint8_t use_default);
  // The limits from the tag values, without a history entry (only while
  // the flag is on); the values table calls it after an edit.
  virtual void HKE_auto_compute_marker_limits();

  HK_Point_Tag *get_HKE_point_tag() { return point_tag; }
  void set_HKE_point_tag(HK_Point_Tag *value) { point_tag = value; }
  uint8_t get_HKE_auto_computes_limits() { return auto_computes_limits; }

 protected:
  ~HKE_Point_Tags_Editor() override;
  // The four pages (markers, labels, values, colours) from the named
  // bundle's layouts, each with its refresh operation.
  struct Tags_Page {
    const char *layout, *title, *refresh;
  };
  void build_tags_tabs(const char *bundle_name, const Tags_Page (&pages)[4]);
  void angle_action(ZQ_Root *sender, bool rotation);
  void marker_field_action(ZQ_Root *field, uint32_t which);
  void show_marker_fields();
  void show_offset(double offset);
  void report(const char *message, ZQ_Root *view);
  void view_update();
};

extern "C" void HKE_point_tags_editor_class_setup(int32_t mode);
