// Two tab inspectors of the XY graph inspector, each a separate inspector
// bound to the same graph. "Graphics": the frame's geometry, stroke and
// fill, the frame and clip buttons, the crosshair buttons and the axis and
// grid sub-inspectors re-bound before every refresh. "Titles & Labels":
// the graph's main title (made on demand), its font, colours, visibility
// and position, and one axis-title sub-inspector per axis.
#pragma once

#include "editors/framework/hke_basic_graphic_editor.h"

#include <array>
#include <cstdint>
#include <string>

class HKE_Editor_Surrogate;
class KOF_Object_Array;
class KOF_String;
class KOF_Widestring;
class KOT_Font;
class KOT_Graphic_Master;

// The crosshair type of the three crosshair buttons' states, and the
// states that show a type (type 2 shows the first two buttons on).
uint32_t HKE_crosshair_type_of_buttons(uint8_t first, uint8_t second, uint8_t third);
void HKE_crosshair_buttons_of_type(uint32_t type, uint8_t states[3]);
// The text of a main-title font label: "<name> ; <whole points> pt".
std::string HKE_main_title_font_text(KOT_Font *font);

class HKE_Single_Coordinate_Graph_Graphic_Editor : public HKE_Basic_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Single_Coordinate_Graph_Graphic_Editor)

  HKE_Editor_Surrogate *x_axis_surrogate = nullptr;  // owned
  HKE_Editor_Surrogate *y_axis_surrogate = nullptr;
  HKE_Editor_Surrogate *x_grid_surrogate = nullptr;
  HKE_Editor_Surrogate *y_grid_surrogate = nullptr;
  ZQ_Root *does_draw_frame_button = nullptr;
  ZQ_Root *does_clip_data_to_frame_button = nullptr;
  ZQ_Root *crosshair_type_1_button = nullptr;
  ZQ_Root *crosshair_type_2_button = nullptr;
  ZQ_Root *crosshair_type_3_button = nullptr;

  HKE_Single_Coordinate_Graph_Graphic_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                               uint32_t index) override;
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  // The single untitled template tab's layout.
  virtual const char *HKE_tab_layout_name();
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void HKE_clear_host_view() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_will_update_controls() override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  ZQ_Root *KOT_editor_for_registration_name(KOF_String *name) override;
  virtual ZQ_Root *KOT_responder_for_registry_name(KOF_String *name) { return KOT_editor_for_registration_name(name); }
  // The axes, grids and data mapping the sub-inspectors edit.
  virtual void HKE_attach_surrogates();
  virtual void HKE_show_main_template_tab();
  virtual void HKE_update_axis_segment_titles();
  virtual void HKE_update_frame_button();
  virtual void HKE_update_clip_button();
  virtual void HKE_update_crosshair_buttons();
  virtual void HKE_draw_frame_changed(ZQ_Root *sender);
  virtual void HKE_clip_data_changed(ZQ_Root *sender);
  virtual void HKE_crosshair_changed(ZQ_Root *sender);

  HKE_Editor_Surrogate *xAxis() { return x_axis_surrogate; }
  HKE_Editor_Surrogate *yAxis() { return y_axis_surrogate; }
  HKE_Editor_Surrogate *xGrid() { return x_grid_surrogate; }
  HKE_Editor_Surrogate *yGrid() { return y_grid_surrogate; }
  HKE_Editor_Surrogate *get_HKE_x_axis_surrogate() { return x_axis_surrogate; }
  HKE_Editor_Surrogate *get_HKE_y_axis_surrogate() { return y_axis_surrogate; }
  HKE_Editor_Surrogate *get_HKE_x_grid_surrogate() { return x_grid_surrogate; }
  HKE_Editor_Surrogate *get_HKE_y_grid_surrogate() { return y_grid_surrogate; }

 protected:
  ~HKE_Single_Coordinate_Graph_Graphic_Editor() override;
  // The surrogates (nil where there is none), in the order they are told
  // of each step.
  std::array<HKE_Editor_Surrogate *, 4> graph_surrogates() const { return {x_axis_surrogate, y_axis_surrogate, x_grid_surrogate, y_grid_surrogate}; }
};

class HKE_Single_Coordinate_Graph_Label_Editor : public HKE_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Single_Coordinate_Graph_Label_Editor)

  HKE_Editor_Surrogate *x_title_surrogate = nullptr;  // owned
  HKE_Editor_Surrogate *y_title_surrogate = nullptr;
  ZQ_Root *main_title_text_field = nullptr;
  ZQ_Root *main_title_font_name_label = nullptr;
  ZQ_Root *does_draw_main_title_button = nullptr;
  ZQ_Root *main_title_text_color_well = nullptr;
  ZQ_Root *main_title_background_color_well = nullptr;
  ZQ_Root *does_draw_main_title_background_button = nullptr;
  ZQ_Root *main_title_position_buttons[3] = {};

  HKE_Single_Coordinate_Graph_Label_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                             uint32_t index) override;
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  virtual const char *HKE_tab_layout_name();
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void HKE_clear_host_view() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  ZQ_Root *KOT_editor_for_registration_name(KOF_String *name) override;
  virtual ZQ_Root *KOT_responder_for_registry_name(KOF_String *name) { return KOT_editor_for_registration_name(name); }
  virtual void HKE_attach_title_surrogates();
  virtual void HKE_show_main_template_tab();
  virtual void HKE_update_axis_segment_titles();
  // The graph's title label (nil when it has no active one), and the one
  // made on demand.
  virtual KOT_Graphic_Master *HKE_main_title();
  virtual KOT_Graphic_Master *HKE_make_main_title();
  // The graph draw part's title position (1 centred, 2 left, 3 right).
  virtual uint32_t HKE_title_position();
  virtual void HKE_set_title_position(uint32_t position);
  virtual void HKE_place_title();

  virtual void HKE_update_main_title_text_field();
  virtual void HKE_update_main_title_font_label();
  virtual void HKE_update_draw_main_title_button();
  virtual void HKE_update_main_title_position_buttons();
  virtual void HKE_update_main_title_text_color_well();
  virtual void HKE_update_main_title_background_controls();

  virtual void HKE_main_title_text_changed(ZQ_Root *sender);
  virtual void HKE_main_title_font_clicked(ZQ_Root *sender);
  // The font panel's answer: the title takes the font (refitted).
  virtual void HKE_main_title_font_chosen(KOT_Font *font);
  virtual void HKE_draw_main_title_changed(ZQ_Root *sender);
  virtual void HKE_main_title_color_changed(ZQ_Root *sender);
  virtual void HKE_draw_main_title_background_changed(ZQ_Root *sender);
  virtual void HKE_main_title_position_changed(ZQ_Root *sender);

  HKE_Editor_Surrogate *xAxis() { return x_title_surrogate; }
  HKE_Editor_Surrogate *yAxis() { return y_title_surrogate; }

 protected:
  ~HKE_Single_Coordinate_Graph_Label_Editor() override;
  void set_history_text(const char *text);
  void refuse_empty_title();
  void close_color_panels();
};

// The registration names of the two tabs' own controls, nil-terminated.
const char *const *HKE_graph_graphic_tab_registration_names();
const char *const *HKE_graph_label_tab_registration_names();

extern "C" {
void HKE_single_coordinate_graph_graphic_editor_class_setup(int32_t mode);
void HKE_single_coordinate_graph_label_editor_class_setup(int32_t mode);
}
