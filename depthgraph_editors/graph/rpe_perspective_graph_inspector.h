// The inspector of the perspective graph: perspective strength, yaw, pitch
// and roll (dials and steppers kept in step), the limits and increments of
// the three axes checked together with one collected report, the six plane
// buttons and plane tabs through three plane makers, the projection-graph
// and text-normalize switches, the focus pop-up and "Auto Scale". Titles,
// label map, graphics and the general tabs come from the XY graph
// inspector it specialises.
#pragma once

#include "editors/graphs/hke_single_coordinate_graph_editor.h"

#include <cstdint>

class KOT_Graphic_Master;
class RPE_Plane_Maker;
class RP_Perspective_Graph;

class RPE_Perspective_Graph_Inspector : public HKE_Single_Coordinate_Graph_Editor {
  ZQ_DECLARE_CLASS(RPE_Perspective_Graph_Inspector)

  ZQ_Root *perspective_slider = nullptr;
  ZQ_Root *perspective_text_field = nullptr;
  ZQ_Root *x_minimum_text_field = nullptr, *y_minimum_text_field = nullptr, *z_minimum_text_field = nullptr;
  ZQ_Root *x_maximum_text_field = nullptr, *y_maximum_text_field = nullptr, *z_maximum_text_field = nullptr;
  ZQ_Root *x_increment_text_field = nullptr, *y_increment_text_field = nullptr, *z_increment_text_field = nullptr;
  ZQ_Root *apply_all_metrics_button = nullptr;
  ZQ_Root *synch_quantity_type_button = nullptr;
  ZQ_Root *yaw_dial = nullptr, *pitch_dial = nullptr, *roll_dial = nullptr;
  ZQ_Root *yaw_stepper = nullptr, *pitch_stepper = nullptr, *roll_stepper = nullptr;
  // The angles in degrees beside their dials, where one is typed as well.
  ZQ_Root *yaw_text_field = nullptr, *pitch_text_field = nullptr, *roll_text_field = nullptr;
  ZQ_Root *xy_minimum_button = nullptr, *xz_minimum_button = nullptr, *yz_minimum_button = nullptr;
  ZQ_Root *xy_maximum_button = nullptr, *xz_maximum_button = nullptr, *yz_maximum_button = nullptr;
  ZQ_Root *projection_graph_button = nullptr;
  ZQ_Root *text_normalize_button = nullptr;
  ZQ_Root *focus_component_popup = nullptr;
  uint8_t synch_flag = 1;
  uint8_t is_dragging = 0;
  RPE_Plane_Maker *xy_plane_maker = nullptr;  // owned
  RPE_Plane_Maker *xz_plane_maker = nullptr;  // owned
  RPE_Plane_Maker *yz_plane_maker = nullptr;  // owned

  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  // The base's release, then the linear graph inspectors of the graph's
  // plane graphs (X-Y, X-Z, Y-Z minimum, then maximum) forget their planes.
  static void KOT_release_editors_of_facility(ZQ_Root *graphic, ZQ_Root *facility);
  KOT_Editor_Information *HKE_kind_editor_information() override { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;

  RPE_Perspective_Graph_Inspector *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_clear_host_view() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  ZQ_Root *KOT_editor_for_registration_name(KOF_String *name) override;
  void HKE_autoscale_graph(ZQ_Root *sender) override;
  void HKE_autoscale_action(ZQ_Root *sender) { HKE_autoscale_graph(sender); }

  // ---- Display ----
  virtual void HKE_update_main_page();
  virtual void RPE_update_perspective_controls();
  virtual void RPE_update_angle_controls();
  virtual void RPE_update_metrics_fields();
  virtual void RPE_update_synch_button();
  virtual void RPE_update_plane_buttons();
  virtual void RPE_update_projection_button();
  virtual void RPE_update_text_normalize_button();
  virtual void RPE_update_focus_popup();
  virtual void RPE_update_focus_popup_items();
  virtual void RPE_update_planes_page();

  // The focus pop-up's delegate: its items are refreshed before its menu
  // opens.
  void HK_control_did_begin_panel(ZQ_Root *behaviour) override;
  void HK_control_did_end_panel(ZQ_Root *behaviour) override { (void)behaviour; }
  virtual uint8_t HK_control_prepare_menu_item_index_option(ZQ_Root *behaviour, ZQ_Root *item, uint32_t index,
                                                            uint32_t option) {
    (void)behaviour, (void)item, (void)index, (void)option;
    return 1;
  }
  virtual void HK_control_did_close_menu(ZQ_Root *behaviour, ZQ_Root *menu) { (void)behaviour, (void)menu; }
  // The names the tab list and the registry use for operations of the base.
  void HKE_show_titles_tab(ZQ_Root *sender) { HKE_show_titles_and_labels_tab(sender); }
  ZQ_Root *KOT_object_with_registry_name(KOF_String *name) { return KOT_editor_for_registration_name(name); }

  // ---- Actions ----
  virtual void RPE_perspective_action(ZQ_Root *sender);
  virtual void RPE_metrics_action(ZQ_Root *sender);
  virtual void RPE_synch_quantity_type_action(ZQ_Root *sender);
  virtual void RPE_yaw_action(ZQ_Root *sender);
  virtual void RPE_pitch_action(ZQ_Root *sender);
  virtual void RPE_roll_action(ZQ_Root *sender);
  virtual void RPE_plane_state_action(ZQ_Root *sender);
  virtual void RPE_projection_state_action(ZQ_Root *sender);
  virtual void RPE_text_normalize_action(ZQ_Root *sender);
  virtual void RPE_focus_component_action(ZQ_Root *sender);

  // ---- Plane tabs ----
  virtual void RPE_show_xy_minimum_plane_tab(ZQ_Root *sender);
  virtual void RPE_show_xz_minimum_plane_tab(ZQ_Root *sender);
  virtual void RPE_show_yz_minimum_plane_tab(ZQ_Root *sender);
  virtual void RPE_show_xy_maximum_plane_tab(ZQ_Root *sender);
  virtual void RPE_show_xz_maximum_plane_tab(ZQ_Root *sender);
  virtual void RPE_show_yz_maximum_plane_tab(ZQ_Root *sender);
  virtual void RPE_show_plane_graph(KOT_Graphic_Master *plane);
  // The plane of the kind, made under "Make … Plane" when missing.
  KOT_Graphic_Master *RPE_plane_for_tab(uint32_t kind);

  RPE_Plane_Maker *xyPlane() { return xy_plane_maker; }
  RPE_Plane_Maker *xzPlane() { return xz_plane_maker; }
  RPE_Plane_Maker *yzPlane() { return yz_plane_maker; }
  uint8_t get_RPE_synch_flag() { return synch_flag; }

 protected:
  ~RPE_Perspective_Graph_Inspector() override;

 private:
  RP_Perspective_Graph *perspective_graph();
  RPE_Plane_Maker *maker_of_kind(uint32_t kind);
  void angle_action(ZQ_Root *sender, int component);
  void begin_titled_change(const char *title);
  void drag_step(uint32_t event_kind);
};

extern "C" void RPE_perspective_graph_inspector_class_setup(int32_t mode);
