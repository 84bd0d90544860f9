// The graph engine's inspector controller. Over the toolkit's inspector
// controller (which picks the editor and places its views) it gives the
// inspector a body of its own: a 320 x 480 content view whose lower 400
// points hold the editor's tab area and whose top 80 points hold a strip
// of engine-drawn controls loaded from the template book
// "HKF_Inspector_Selectors": the label with the inspected graphic's name
// ("widget_name_label"), the editor's main pop-up ("main_pub"), an
// optional component pop-up beside it ("component_main_pub") and the tab
// selector ("tabloid_selector"). The editor's control behaviours take over
// those controls while it is shown; the behaviours the controls had after
// loading are kept as defaults and come back when the editor goes.
//
// Kinds: 1 on board in a document window, 2 attached beside a graphic or
// view (a popover), 3 a window of its own titled "Inspector".
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/coding/kot_coded_values.h"

class HK_Control_Qualifier;
class HK_Template_Outlet_Binder;
class KOF_String;
class KOF_Widestring;
class KOI_View;
class KOT_View_Master;

// The geometry of the content view (points, y upwards).
inline constexpr double HK_INSPECTOR_WIDTH = 320;
inline constexpr double HK_INSPECTOR_CONTENT_HEIGHT = 480;
inline constexpr double HK_INSPECTOR_TAB_AREA_HEIGHT = 400;
inline constexpr double HK_INSPECTOR_WINDOW_HEIGHT = 500;
// How much taller the strip is while the tab selector is enabled.
inline constexpr double HK_INSPECTOR_TAB_SELECTOR_HEIGHT = 30;
// The margin of the pop-ups inside the strip (twice this between two).
inline constexpr double HK_INSPECTOR_POPUP_MARGIN = 5;
// Menu items up to this count get the key equivalents "1" to "9".
inline constexpr uint32_t HK_INSPECTOR_MENU_KEYS = 9;

// How a control is placed in the strip.
enum HK_Inspector_Place_Mode : uint32_t {
  HK_INSPECTOR_PLACE_KEEP_FLAGS = 0,  // the auto-resize flags are left alone
  HK_INSPECTOR_PLACE_SPAN = 1,        // follows the strip's width and top
  HK_INSPECTOR_PLACE_LEFT = 2,        // follows the strip's top only
  HK_INSPECTOR_PLACE_RIGHT = 3,
};

class HK_Graphic_Inspector_Window : public KOT_Inspector_Controller {
  ZQ_DECLARE_CLASS(HK_Graphic_Inspector_Window)

  KOI_View *HKFN_selectors_view = nullptr;  // not owned (a subview of the content view)
  ZQ_Root *selectors_document = nullptr;    // owned
  KOI_View *selectors_page_view = nullptr;  // not owned (a subview of the strip)
  ZQ_Root *widget_name_label = nullptr;     // outlet
  HK_Control_Qualifier *main_popup_default = nullptr;       // retained
  HK_Control_Qualifier *expert_default = nullptr;           // retained; always nil here
  HK_Control_Qualifier *component_popup_default = nullptr;  // retained
  HK_Control_Qualifier *tabloid_selector_default = nullptr; // retained
  ZQ_Root *panel_session = nullptr;  // not owned
  // Outlets of the template: the strip's controls (public graphics).
  ZQ_Root *main_pub = nullptr;
  ZQ_Root *component_main_pub = nullptr;
  ZQ_Root *tabloid_selector = nullptr;
  HK_Template_Outlet_Binder *outlet_binder = nullptr;  // the panel's component registry (owned there)
  KOI_View *owned_content_view = nullptr;              // owned
  ZQ_Root *owned_attachment_list = nullptr;            // owned (kind 3)
  uint8_t tabloid_selector_laid_out = 0;  // the enabled state of the last layout
  uint8_t component_default_just_made = 0;
  uint8_t observes_window = 0;

  HK_Graphic_Inspector_Window *KOF_init() override;
  HK_Graphic_Inspector_Window *KOT_init_with_user_facility_index(KOF_Index_Record *facility, uint32_t number) override;
  // The document's facility, index 0; the switch view is where the
  // document window places the content view.
  HK_Graphic_Inspector_Window *KOT_init_with_switch_view_document(ZQ_Root *switch_view, ZQ_Root *document) override;

  // ---- Building ----
  // 1 on the first load; 0 when the kind is loaded already or the
  // inspector was only re-homed.
  uint8_t KOT_load_inspector_kind_holder(uint32_t kind, ZQ_Root *holder) override;
  virtual void HK_build_inspector_views();
  virtual void HK_build_inspector_window();
  virtual void HK_register_template_outlets();
  // The content view the document window places (nil before loading).
  ZQ_Root *get_KOT_inspector_view() override;

  // ---- Editors' controls ----
  uint32_t KOT_show_object_editor(ZQ_Root *object, ZQ_Root *editor) override;
  // A tab or page of the menu shown: the strip's tab row follows the editor
  // now shown (its own tabs, or none).
  void KOT_show_editor_object_sender(ZQ_Root *editor, ZQ_Root *object, ZQ_Root *sender) override;
  virtual void KOT_set_main_popup(ZQ_Root *behaviour);
  virtual void KOT_set_expert_view(ZQ_Root *behaviour);
  virtual void KOT_set_component_popup(ZQ_Root *behaviour);
  virtual void KOT_set_tabloid_selector(ZQ_Root *behaviour);
  virtual void KOT_layout_tabloid_selector();
  virtual void KOT_view_master_resized_from_to(ZQ_Root *view_master, KOT_Rectangle from, KOT_Rectangle to);
  // The page-swapping layer's name for the same (this is its resize
  // delegate).
  virtual void KOT_resize_widgets_of_from_to(ZQ_Root *view_master, KOT_Rectangle from, KOT_Rectangle to);
  virtual void HK_place_control_mode_frame_reference(ZQ_Root *behaviour, uint32_t mode, KOT_Rectangle frame,
                                                     KOT_Rectangle reference);
  void KOT_update_title_field() override;
  virtual void KOT_reset_page_popup();
  virtual uint8_t KOT_select_popup_item(ZQ_Root *item);
  void KOT_update_inspector_menu() override;
  virtual void KOT_inspector_menu_action(ZQ_Root *item);
  // The inspected editor selects its tab at the index (the inspector
  // menu's items, and Command-1 to Command-9 on the page, come here).
  virtual void KOT_select_tab_at_index(uint32_t index);
  // The window has no views of the toolkit's regions but the tab area.
  void KOT_place_main_selector(KOI_View *view) override;
  void KOT_place_expert_selector(KOI_View *view) override;
  void KOT_place_tab_selector(KOI_View *view) override;
  void KOT_place_page_selector(KOI_View *view) override;
  void KOT_adjust_selector_strip() override;
  void KOT_refresh_for_selection() override;

  // ---- Showing ----
  // Stores the follows-selection flag; the content view hides unless it
  // is 1, and on 1 the current editor refreshes.
  virtual void set_HK_is_showing(uint8_t flag);
  void KOT_show_inspector() override;
  void KOT_show_inspector_key() override;
  void KOT_remember_visibility(uint8_t shown) override;
  void KOT_broadcast_interface_theme() override;
  uint8_t KOT_show_attached_to_widget(ZQ_Root *widget) override;
  uint8_t KOT_show_attached_to_control(ZQ_Root *control) override;
  virtual uint8_t KOT_present_for_session_at_in_view(ZQ_Root *behaviour, ZQ_Root *graphic, ZQ_Root *view);
  virtual void KOT_end_editing();
  virtual uint8_t KOT_finish_panel();
  virtual uint8_t KOT_is_panel_visible();
  void KOT_close_panel() override;
  void KOT_hide_panel() override;
  virtual void HK_panel_session_did_end(ZQ_Root *behaviour);
  virtual ZQ_Root *KOT_apply_text_to_field_named_action(KOF_Widestring *text, KOF_String *name, uint32_t action);

  // ---- The template page's connections while it loads ----
  void KOI_connect_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) override;
  virtual void KOI_connect_widget_named_tag(ZQ_Root *graphic, KOF_String *name, uint32_t tag);
  virtual void KOI_connect_control_widget_named_tag(ZQ_Root *graphic, KOF_String *name, uint32_t tag);
  void KOI_connect_view_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) override;

  // ---- Window notifications (kind 3 of a local facility) ----
  virtual void KOT_window_did_activate(ZQ_Root *notification);
  void KOTN_window_did_miniaturize(ZQ_Root *notification) override;
  void KOTN_window_did_move(ZQ_Root *notification) override;
  void KOTN_window_will_close(ZQ_Root *notification) override;

  // ---- Accessors ----
  KOI_View *get_HKFN_selectors_view() { return HKFN_selectors_view; }
  void set_HKFN_selectors_view(KOI_View *value) { HKFN_selectors_view = value; }
  ZQ_Root *get_HK_selectors_document() { return selectors_document; }
  KOI_View *get_HK_selectors_page_view() { return selectors_page_view; }
  ZQ_Root *get_HK_widget_name_label() { return widget_name_label; }
  ZQ_Root *get_HK_main_popup_control() { return main_pub; }
  ZQ_Root *get_HK_component_popup_control() { return component_main_pub; }
  ZQ_Root *get_HK_tabloid_selector_control() { return tabloid_selector; }
  HK_Control_Qualifier *get_HK_main_popup_default() { return main_popup_default; }
  HK_Control_Qualifier *get_HK_expert_default() { return expert_default; }
  HK_Control_Qualifier *get_HK_component_popup_default() { return component_popup_default; }
  HK_Control_Qualifier *get_HK_tabloid_selector_default() { return tabloid_selector_default; }
  ZQ_Root *get_HK_panel_session() { return panel_session; }
  HK_Template_Outlet_Binder *get_HK_outlet_binder() { return outlet_binder; }
  uint8_t get_HK_observes_window() { return observes_window; }
  // The selectors page's view master (nil before loading).
  KOT_View_Master *HK_selectors_view_master();
  // The selectors page's view rectangle (zero without a coordinate layer).
  KOT_Rectangle HK_selectors_view_rectangle();

 protected:
  ~HK_Graphic_Inspector_Window() override;

 private:
  void load_strip();
  void stop_observing_window();
  void give_up_window();
  void dismiss_strip_selectors();
  uint8_t present_attached(ZQ_Root *behaviour, ZQ_Root *graphic, ZQ_Root *view);
};

extern "C" void HK_graphic_inspector_window_class_setup(int32_t phase);
