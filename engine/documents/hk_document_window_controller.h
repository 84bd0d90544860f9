// The controller of a graphic document's window (HKFN_Graphic_Document_UI):
// it wires the window's toolbar controls (magnification, grid, crosshair,
// palette mode, copy-service export type, editor buttons and the deep-layer
// browser) to its actions, places the document's inspector in place of the
// placeholder, hands the window's selector, navigator, status bar and
// split-view delegate to the document, keeps the controls in step with the
// page's edit state and paints the window for the interface theme. The
// window layout or the window's interface file fills its outlets; any
// subset works.
#pragma once

#include "engine/documents/hk_document_interfaces.h"
#include "toolkit/documents/kot_document_windows.h"

class HK_Graphic_List;
class HK_Image_Representation;
class KOT_Document;
class KOT_User_Facility;

// The deep-layer index that selects no deep layer.
constexpr uint32_t HKFN_NO_DEEP_LAYER = 0xFFFFFFFFu;
// Root layers with this many children give the deep-layer slider no tick
// marks.
constexpr uint32_t HKFN_DEEP_LAYER_TICK_LIMIT = 100;

class KOT_Inspector_Controller;

class HKFN_Graphic_Document_UI : public KOTN_Document_UI, public HK_Window_Controller_Interface {
  ZQ_DECLARE_CLASS(HKFN_Graphic_Document_UI)

  // A new inspector for the window: of the class a test names, else of the
  // loaded "HK_Graphic_Inspector_Window"; nil when neither is an inspector
  // controller. One reference for the caller.
  static KOT_Inspector_Controller *HK_new_inspector_window();
  static void HK_set_inspector_window_class(ZQ_Class *cls);

  // Retained: the window's panels (the controller releases them).
  ZQ_Root *HKFN_graphic_selector = nullptr;
  ZQ_Root *HKFN_graphic_navigator = nullptr;
  ZQ_Root *HKFN_status_bar = nullptr;
  ZQ_Root *HKFN_splitview_delegate = nullptr;
  // Outlets, not retained.
  ZQ_Root *HKFN_center_view = nullptr;
  ZQ_Root *HKFN_magnify_PUB = nullptr;
  ZQ_Root *HKFN_does_draw_grid_button = nullptr;
  ZQ_Root *HKFN_grid_enabled_button = nullptr;
  ZQ_Root *HKFN_crosshair_type_1_button = nullptr;
  ZQ_Root *HKFN_crosshair_type_2_button = nullptr;
  ZQ_Root *HKFN_crosshair_type_3_button = nullptr;
  ZQ_Root *HKFN_is_palette_button = nullptr;
  ZQ_Root *HKFN_copy_service_export_type_PUB = nullptr;
  ZQ_Root *HKFN_tools_PUB = nullptr;
  ZQ_Root *HKFN_page_view_focused_editor_button = nullptr;
  ZQ_Root *HKFN_page_view_layout_editor_button = nullptr;
  ZQ_Root *HKFN_coordinate_magnifier_editor_button = nullptr;
  ZQ_Root *HKFN_coordinate_editor_button = nullptr;
  ZQ_Root *HKFN_deep_layer_view = nullptr;
  ZQ_Root *HKFN_deep_layer_show_button = nullptr;
  ZQ_Root *HKFN_deep_layer_slider = nullptr;
  ZQ_Root *HKFN_deep_layer_stepper = nullptr;
  ZQ_Root *HKFN_deep_layer_index_field = nullptr;
  ZQ_Root *HKFN_deep_layer_maximum_field = nullptr;
  ZQ_Root *HKFN_deep_layer_title_field = nullptr;
  ZQ_Root *HKFN_deep_layer_matrix = nullptr;
  HK_Image_Representation *HKFN_deep_layer_image = nullptr;  // owned
  uint32_t HKFN_deep_layer_index = HKFN_NO_DEEP_LAYER;
  ZQ_Root *HKFN_deep_layer_graphic = nullptr;  // not retained

  HKFN_Graphic_Document_UI *KOF_init() override;
  HKFN_Graphic_Document_UI *KOT_init_with_document(KOT_Document *owner) override;
  // The text shown in the deep-layer index field when none is selected.
  static KOF_String *get_HKFN_none_string();

  // ---- The controller as the document uses it ----
  ZQ_Root *get_KOTN_window() override { return KOTN_window; }
  ZQ_Root *get_KOTN_page_view() override { return KOTN_page_view; }
  void set_KOTN_document(ZQ_Root *value) override;
  void KOTN_connect_controls() override;
  void KOT_refresh_for_selection() override;
  ZQ_Root *KOT_selector_with_registry_name(KOF_String *name);
  // The inspector the window shows beside its page answers for the
  // inspectors it hosts (a browser's text entry names the inspector whose
  // field it is).
  ZQ_Root *KOT_object_with_registration_name(KOF_String *name) override;
  void KOT_broadcast_interface_theme();
  void KOTN_update_status() override;
  // After a change of the document: the page view is drawn again, a
  // showing navigator lays its rows out again, the selector sets its tools'
  // availability and the status bar shows the current state.
  void KOTN_refresh_controls() override;
  // The deep-layer preview's drawing source.
  void HK_draw_pdf_data(ZQ_Root *view);

  // ---- The page's edit state (overridable where a window has another) ----
  virtual ZQ_Root *get_HKFN_page_layer();
  virtual ZQ_Root *get_HKFN_root_layer();
  virtual ZQ_Root *get_HKFN_root_edit_part();
  // The root layer's children (its draw part's list); nil without.
  virtual HK_Graphic_List *get_HKFN_root_graphic_list();
  // The enclosing graph of the root layer's edit part, its edit and draw
  // parts (nil without).
  virtual ZQ_Root *get_HKFN_enclosing_graph();
  virtual ZQ_Root *get_HKFN_enclosing_graph_edit();
  virtual ZQ_Root *get_HKFN_enclosing_graph_draw();
  virtual ZQ_Root *get_HKFN_graph_magnifier();
  // The application edit object's theme type (0 without one).
  virtual uint32_t get_HKFN_interface_theme_type();

  // ---- Refreshing ----
  virtual void HKFN_select_deep_layer(uint32_t index);
  virtual void HKFN_refresh_deep_layer_controls();
  virtual void HKFN_show_magnification(double factor);
  virtual void HKFN_refresh_view_controls();
  // The crosshair type of the three buttons' states.
  static uint32_t HKFN_crosshair_type_for_first_second_third(uint8_t b1, uint8_t b2, uint8_t b3);
  // The factor of a magnification pop-up item; `current` for item 0.
  static double HKFN_magnification_for_item_current(uint32_t item, double current);
  // The deep-layer index a text gives among `count` children.
  static uint32_t HKFN_deep_layer_index_for_text_count(KOF_Widestring *text, uint32_t count);
  // The deep-layer index a slider or stepper value gives.
  static uint32_t HKFN_deep_layer_index_for_value_count(double value, uint32_t count);

  // ---- Actions ----
  virtual void HKFN_is_palette_changed(ZQ_Root *sender);
  virtual void HKFN_copy_service_export_type_selected(ZQ_Root *sender);
  virtual void HKFN_magnify_selected(ZQ_Root *sender);
  virtual void HKFN_does_draw_grid_changed(ZQ_Root *sender);
  virtual void HKFN_grid_enabled_changed(ZQ_Root *sender);
  virtual void HKFN_crosshair_changed(ZQ_Root *sender);
  virtual void HKFN_forward_coordinate_magnifier_editor(ZQ_Root *sender);
  virtual void HKFN_forward_page_view_focused_editor(ZQ_Root *sender);
  virtual void HKFN_forward_page_view_layout_editor(ZQ_Root *sender);
  virtual void HKFN_forward_coordinate_editor(ZQ_Root *sender);
  virtual void HKFN_deep_layer_matrix_changed(ZQ_Root *sender);
  virtual void HKFN_deep_layer_show_changed(ZQ_Root *sender);
  virtual void HKFN_deep_layer_index_changed(ZQ_Root *sender);

  // ---- Outlets ----
  ZQ_Root *get_HKFN_graphic_selector() const { return HKFN_graphic_selector; }
  void set_HKFN_graphic_selector(ZQ_Root *value);
  ZQ_Root *get_HKFN_graphic_navigator() const { return HKFN_graphic_navigator; }
  void set_HKFN_graphic_navigator(ZQ_Root *value);
  ZQ_Root *get_HKFN_status_bar() const { return HKFN_status_bar; }
  void set_HKFN_status_bar(ZQ_Root *value);
  ZQ_Root *get_HKFN_splitview_delegate() const { return HKFN_splitview_delegate; }
  void set_HKFN_splitview_delegate(ZQ_Root *value);
  ZQ_Root *get_HKFN_center_view() const { return HKFN_center_view; }
  void set_HKFN_center_view(ZQ_Root *value) { HKFN_center_view = value; }
  ZQ_Root *get_HKFN_magnify_PUB() const { return HKFN_magnify_PUB; }
  void set_HKFN_magnify_PUB(ZQ_Root *value) { HKFN_magnify_PUB = value; }
  ZQ_Root *get_HKFN_does_draw_grid_button() const { return HKFN_does_draw_grid_button; }
  void set_HKFN_does_draw_grid_button(ZQ_Root *value) { HKFN_does_draw_grid_button = value; }
  ZQ_Root *get_HKFN_grid_enabled_button() const { return HKFN_grid_enabled_button; }
  void set_HKFN_grid_enabled_button(ZQ_Root *value) { HKFN_grid_enabled_button = value; }
  ZQ_Root *get_HKFN_crosshair_type_1_button() const { return HKFN_crosshair_type_1_button; }
  void set_HKFN_crosshair_type_1_button(ZQ_Root *value) { HKFN_crosshair_type_1_button = value; }
  ZQ_Root *get_HKFN_crosshair_type_2_button() const { return HKFN_crosshair_type_2_button; }
  void set_HKFN_crosshair_type_2_button(ZQ_Root *value) { HKFN_crosshair_type_2_button = value; }
  ZQ_Root *get_HKFN_crosshair_type_3_button() const { return HKFN_crosshair_type_3_button; }
  void set_HKFN_crosshair_type_3_button(ZQ_Root *value) { HKFN_crosshair_type_3_button = value; }
  ZQ_Root *get_HKFN_is_palette_button() const { return HKFN_is_palette_button; }
  void set_HKFN_is_palette_button(ZQ_Root *value) { HKFN_is_palette_button = value; }
  ZQ_Root *get_HKFN_copy_service_export_type_PUB() const { return HKFN_copy_service_export_type_PUB; }
  void set_HKFN_copy_service_export_type_PUB(ZQ_Root *value) { HKFN_copy_service_export_type_PUB = value; }
  ZQ_Root *get_HKFN_tools_PUB() const { return HKFN_tools_PUB; }
  void set_HKFN_tools_PUB(ZQ_Root *value) { HKFN_tools_PUB = value; }
  ZQ_Root *get_HKFN_page_view_focused_editor_button() const { return HKFN_page_view_focused_editor_button; }
  void set_HKFN_page_view_focused_editor_button(ZQ_Root *value) { HKFN_page_view_focused_editor_button = value; }
  ZQ_Root *get_HKFN_page_view_layout_editor_button() const { return HKFN_page_view_layout_editor_button; }
  void set_HKFN_page_view_layout_editor_button(ZQ_Root *value) { HKFN_page_view_layout_editor_button = value; }
  ZQ_Root *get_HKFN_coordinate_magnifier_editor_button() const { return HKFN_coordinate_magnifier_editor_button; }
  void set_HKFN_coordinate_magnifier_editor_button(ZQ_Root *value) { HKFN_coordinate_magnifier_editor_button = value; }
  ZQ_Root *get_HKFN_coordinate_editor_button() const { return HKFN_coordinate_editor_button; }
  void set_HKFN_coordinate_editor_button(ZQ_Root *value) { HKFN_coordinate_editor_button = value; }
  ZQ_Root *get_HKFN_deep_layer_view() const { return HKFN_deep_layer_view; }
  void set_HKFN_deep_layer_view(ZQ_Root *value) { HKFN_deep_layer_view = value; }
  ZQ_Root *get_HKFN_deep_layer_show_button() const { return HKFN_deep_layer_show_button; }
  void set_HKFN_deep_layer_show_button(ZQ_Root *value) { HKFN_deep_layer_show_button = value; }
  ZQ_Root *get_HKFN_deep_layer_slider() const { return HKFN_deep_layer_slider; }
  void set_HKFN_deep_layer_slider(ZQ_Root *value) { HKFN_deep_layer_slider = value; }
  ZQ_Root *get_HKFN_deep_layer_stepper() const { return HKFN_deep_layer_stepper; }
  void set_HKFN_deep_layer_stepper(ZQ_Root *value) { HKFN_deep_layer_stepper = value; }
  ZQ_Root *get_HKFN_deep_layer_index_field() const { return HKFN_deep_layer_index_field; }
  void set_HKFN_deep_layer_index_field(ZQ_Root *value) { HKFN_deep_layer_index_field = value; }
  ZQ_Root *get_HKFN_deep_layer_maximum_field() const { return HKFN_deep_layer_maximum_field; }
  void set_HKFN_deep_layer_maximum_field(ZQ_Root *value) { HKFN_deep_layer_maximum_field = value; }
  ZQ_Root *get_HKFN_deep_layer_title_field() const { return HKFN_deep_layer_title_field; }
  void set_HKFN_deep_layer_title_field(ZQ_Root *value) { HKFN_deep_layer_title_field = value; }
  ZQ_Root *get_HKFN_deep_layer_matrix() const { return HKFN_deep_layer_matrix; }
  void set_HKFN_deep_layer_matrix(ZQ_Root *value) { HKFN_deep_layer_matrix = value; }
  HK_Image_Representation *get_HKFN_deep_layer_image() const { return HKFN_deep_layer_image; }
  void set_HKFN_deep_layer_image(HK_Image_Representation *value);
  uint32_t get_HKFN_deep_layer_index() const { return HKFN_deep_layer_index; }
  void set_HKFN_deep_layer_index(uint32_t value) { HKFN_deep_layer_index = value; }
  ZQ_Root *get_HKFN_deep_layer_graphic() const { return HKFN_deep_layer_graphic; }
  void set_HKFN_deep_layer_graphic(ZQ_Root *value) { HKFN_deep_layer_graphic = value; }

 protected:
  ~HKFN_Graphic_Document_UI() override;

 private:
  void clear_control_outlets();
  void make_deep_layer_image(KOT_User_Facility *facility);
  uint32_t deep_layer_child_count();
  ZQ_Root *deep_layer_child_at(uint32_t index);
  void show_deep_layer_none(uint32_t count);
  void refresh_matrix_for(ZQ_Root *child);
  void place_inspector();
  ZQ_Root *inspector_controller();
  void mark_changed_quietly();
};

extern "C" void HK_document_window_controller_class_setup(int32_t mode);
