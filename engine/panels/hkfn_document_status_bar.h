// The document status bar: the strip of engine-drawn controls along the
// bottom of a graphic document window (page stepper, tabs, magnification,
// grid and snap buttons, crosshair buttons, palette button, tools, export
// and shortcuts pop-ups, manual button, pane steppers). Its content is a
// page of a template book ("HKF_Document_Status_Bar_desktop", "_tablet" or
// "_web") loaded into a public graphic document; every control is found by
// its registration name through a template outlet binder. The bar shows
// the document's state, performs its controls' actions and sets the
// widths of the window's navigator and inspector panes.
//
// The rules the bar applies are also static operations of the class
// (sendable by name) so that they can be read and tested on their own.
#pragma once

#include "engine/documents/hk_document_interfaces.h"
#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/kit/kot_color_value.h"

#include <string>

class HK_Template_Outlet_Binder;
class KOT_Manual_Page_Locator;
class KOF_String;
class KOF_Widestring;

// The background states of the bar.
enum HK_Status_Background_State : uint32_t {
  HK_STATUS_CLEAN = 0,           // no unsaved changes
  HK_STATUS_CHANGED = 1,         // changed, not a template
  HK_STATUS_CHANGED_LINKED = 2,  // changed template keeping its file links
  HK_STATUS_CHANGED_FLAT = 3,    // changed flat template
};

// The layouts of the bar (one template page each).
enum HK_Status_Layout : uint32_t {
  HK_STATUS_LAYOUT_DESKTOP = 0,
  HK_STATUS_LAYOUT_TABLET = 1,
  HK_STATUS_LAYOUT_WEB = 2,
};

// The highest page index the page stepper accepts.
inline constexpr uint32_t HK_STATUS_PAGE_LIMIT = 25000;
// A pane narrower than this (stepper value) is hidden.
inline constexpr double HK_STATUS_PANE_HIDE_BELOW = 25;
inline constexpr double HK_STATUS_NAVIGATOR_MIN_WIDTH = 100;
inline constexpr double HK_STATUS_INSPECTOR_MIN_WIDTH = 320;
// The narrowest the centre view is left by a pane.
inline constexpr double HK_STATUS_CENTER_MIN_WIDTH = 100;
// The reply code that asks the page-view server to send the page again.
inline constexpr uint32_t HK_STATUS_REPLY_RELOAD = 8;

// What a pane width setter does: the width answered, the new frames of the
// pane and the centre view (x ranges; y is left alone) and the collapse
// flag; changed 0 when nothing is to be done.
struct HK_Status_Pane_Change {
  uint8_t changed = 0;
  double width = 0;
  double pane_x0 = 0, pane_x1 = 0;
  double center_x0 = 0, center_x1 = 0;
  uint8_t collapsed = 0;
};

// The page stepper's verdict: the page to show, or the message to report
// (the stepper then goes back to the current page).
struct HK_Status_Page_Choice {
  uint8_t accepted = 0;
  uint32_t page = 0;
  const char *message = nullptr;
};

class HK_Status_Bar_Base : public ZQ_Root, public HK_Document_Panel_Interface {
  ZQ_DECLARE_CLASS(HK_Status_Bar_Base)

  ZQ_Root *document = nullptr;  // not owned
  uint32_t layout_variant = 0;
  uint32_t background_state = HK_STATUS_CLEAN;

  ZQ_Root *get_HK_document() { return document; }
  void set_HK_document(ZQ_Root *value) override { document = value; }
  uint32_t get_HK_layout_variant() { return layout_variant; }
  uint32_t get_HK_background_state() { return background_state; }
  void set_HK_background_state(uint32_t value) { background_state = value; }
  // The base has no theme of its own.
  void KOT_broadcast_interface_theme() override;
};

class HKFN_Document_Status_Bar : public HK_Status_Bar_Base {
  ZQ_DECLARE_CLASS(HKFN_Document_Status_Bar)

  ZQ_Root *status_view = nullptr;  // not owned
  uint8_t navigator_collapsed = 0;
  uint8_t inspector_collapsed = 0;
  // Outlets (public graphics of the template page; not owned).
  ZQ_Root *navigator_stepper = nullptr;
  ZQ_Root *inspector_stepper = nullptr;
  ZQ_Root *page_index_stepper = nullptr;
  ZQ_Root *tabs_pub = nullptr;
  ZQ_Root *magnification_pub = nullptr;
  ZQ_Root *display_grid_button = nullptr;
  ZQ_Root *snap_to_grid_button = nullptr;
  ZQ_Root *crosshair_type_1_button = nullptr;
  ZQ_Root *crosshair_type_2_button = nullptr;
  ZQ_Root *crosshair_type_3_button = nullptr;
  ZQ_Root *show_manual_button = nullptr;
  ZQ_Root *export_pub = nullptr;
  ZQ_Root *is_palette_button = nullptr;
  ZQ_Root *tools_pub = nullptr;
  ZQ_Root *inspector_shortcuts_pub = nullptr;
  ZQ_Root *template_document = nullptr;     // owned
  KOT_Manual_Page_Locator *manual_page_locator = nullptr;  // owned, made on first use
  ZQ_Root *tools_menu = nullptr;            // owned, made on first use
  ZQ_Root *shortcuts_menu = nullptr;        // owned, made on first use
  ZQ_Root *print_export_panel = nullptr;    // owned
  HK_Template_Outlet_Binder *outlet_binder = nullptr;  // owned
  double navigator_width = HK_STATUS_NAVIGATOR_MIN_WIDTH;
  double inspector_width = HK_STATUS_INSPECTOR_MIN_WIDTH;

  HKFN_Document_Status_Bar *KOF_init() override;

  // ---- Loading and showing ----
  virtual void HKFN_setup_on_board_for(ZQ_Root *document);
  virtual void HK_register_template_outlets();
  // The strip's controls get the behaviour of their kind (stepper, button
  // or pop-up) when the page's graphic came without it, keeping the
  // target, action and tag it was bound with.
  virtual void HK_give_controls_their_behaviours();
  void KOTN_connect_controls() override;
  void KOTN_update_status() override;
  void KOT_broadcast_interface_theme() override;
  virtual void HKFN_reload_with_variant(uint32_t variant);
  virtual void HKFN_rebuild_tabs_menu();
  virtual void HK_rebuild_export_menu();
  void HKFN_show_magnification(double factor) override;
  virtual void HK_control_did_begin_panel(ZQ_Root *behaviour);
  virtual void HK_control_did_end_panel(ZQ_Root *behaviour);
  virtual void KOT_remember_visibility(uint8_t visible);
  void KOT_refresh_for_selection() override;
  ZQ_Root *KOT_selector_with_registry_name(KOF_String *name) override;
  // Text into the loaded text field of the name (action 1 sets it, 2 makes
  // it first responder, 0 and 3 perform its default action with the text)
  // on the main thread, waiting; the field, or nil when the name is no
  // text field.
  virtual ZQ_Root *KOT_apply_text_to_field_named_action(KOF_Widestring *text, KOF_String *name, uint32_t action);
  // The template page's connections while it loads, passed on to the
  // outlet binder.
  virtual void KOI_connect_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_widget_named_tag(ZQ_Root *graphic, KOF_String *name, uint32_t tag);
  virtual void KOI_connect_control_widget_named_tag(ZQ_Root *graphic, KOF_String *name, uint32_t tag);
  virtual void KOI_connect_view_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);

  // ---- Control actions ----
  virtual void HKFN_page_index_changed(ZQ_Root *sender);
  virtual void HKFN_magnify_selected(ZQ_Root *sender);
  virtual void HKFN_does_draw_grid_changed(ZQ_Root *sender);
  virtual void HKFN_grid_enabled_changed(ZQ_Root *sender);
  virtual void HKFN_crosshair_changed(ZQ_Root *sender);
  virtual void HKFN_is_palette_changed(ZQ_Root *sender);
  virtual void HKFN_tool_selected(ZQ_Root *sender);
  virtual void HK_shortcut_selected(ZQ_Root *sender);
  virtual void HKFN_show_manual(ZQ_Root *sender);
  virtual void HKFN_tab_selected(ZQ_Root *sender);
  virtual void HKFN_close_current_document(ZQ_Root *answer);

  // ---- Panes ----
  virtual void HKFN_navigator_width_changed(ZQ_Root *sender);
  virtual void HKFN_inspector_width_changed(ZQ_Root *sender);
  virtual double HKFN_set_navigator_width(double value);
  virtual double HKFN_set_inspector_width(double value);
  virtual void HKFN_update_navigator_stepper();
  virtual void HKFN_update_inspector_stepper();
  void KOTN_window_did_resize() override;

  // ---- Accessors ----
  ZQ_Root *get_HKFN_status_view() { return status_view; }
  void set_HKFN_status_view(ZQ_Root *value) { status_view = value; }
  uint8_t get_HKFN_is_navigator_collapsed() override { return navigator_collapsed; }
  void set_HKFN_navigator_is_collapsed(uint8_t value) { navigator_collapsed = value; }
  uint8_t get_HKFN_is_inspector_collapsed() override { return inspector_collapsed; }
  void set_HKFN_inspector_is_collapsed(uint8_t value) { inspector_collapsed = value; }
  double get_HKFN_navigator_width() { return navigator_width; }
  double get_HKFN_inspector_width() { return inspector_width; }
  HK_Template_Outlet_Binder *get_HK_outlet_binder() { return outlet_binder; }
  ZQ_Root *get_HK_print_export_panel() { return print_export_panel; }

  // ---- The bar's rules ----
  // The layout for a facility kind, device kind and split-view delegate.
  static uint32_t HKFN_layout_for_kind_device_split(uint32_t kind, uint32_t device, uint8_t has_split_delegate);
  // The background state of a document's change flag, its page layer's
  // template kind and whether it keeps its file links.
  static uint32_t HKFN_background_state_for_changed_kind_links(uint8_t changed, uint32_t kind, uint8_t links);
  // The factor of a magnification item (0 the current factor; no
  // selection or an unknown item 1.0).
  static double HKFN_factor_for_item_current(uint32_t item, double current);
  // The crosshair type of the three buttons' states, and whether button
  // 1, 2 or 3 is on for a type.
  static uint32_t HKFN_crosshair_type_for_first_second_third(uint8_t b1, uint8_t b2, uint8_t b3);
  static uint8_t HKFN_crosshair_button_type(uint32_t button, uint32_t type);

 protected:
  ~HKFN_Document_Status_Bar() override;

 private:
  void mark_changed_and_inspect();
  ZQ_Root *user_facility();
  ZQ_Root *window_controller();
  ZQ_Root *page_layer();
  ZQ_Root *root_edit_part();
  void recolour_background(uint32_t state);
  void disable_control(ZQ_Root *outlet);
  // The toggle buttons take their states from the document (palette
  // mode, grid, snapping, crosshair type), then their looks.
  void show_button_states();
  // The toggle buttons' looks follow their states (lit when on).
  void show_button_looks();
};

// ---- The status bar's arithmetic, on its own ----

// What a one-letter button of the bar does, shown over it as its tool tip
// (nil for any other outlet name).
const char *HK_status_button_tool_tip(const char *outlet_name);
// The marker a Books item carries after the name of a book with unsaved
// changes, by the bar's background state (1 a book, 2 a template that
// keeps its file links, 3 a flat template; "" for 0): plain text, which
// every font the pages are drawn with has.
const char *HK_status_unsaved_marker(uint32_t state);
// The fill of a toggle button's face for its state: a light blue that
// the button's letter shows through when on, a white so faint that only
// presses notice it when off.
KOT_Color_Record HK_status_button_fill(uint8_t state);

// The template resource name of a layout.
const char *HK_status_template_name(uint32_t layout);
// The background colour of a state under a theme type: 1 with the RGB
// components written, 0 for the highlight (state 0 outside theme 4).
uint8_t HK_status_background_color(uint32_t state, uint32_t theme, double *rgb);
// The magnification pop-up's text of a factor ("50%", "123.4%").
std::string HK_status_magnification_text(double factor);
// The page a stepper value goes to.
HK_Status_Page_Choice HK_status_page_for_value(double value);
// The pane width setters' arithmetic: the stepper value, the pane's and
// the centre's frames, whether the pane is collapsed, and (inspector) the
// status view's width.
HK_Status_Pane_Change HK_status_navigator_change(double value, KOT_Rectangle pane, KOT_Rectangle center,
                                                 uint8_t collapsed);
HK_Status_Pane_Change HK_status_inspector_change(double value, KOT_Rectangle pane, KOT_Rectangle center,
                                                 uint8_t collapsed, double bar_width);
// Whether the panes fit a bar W wide with the navigator N and the
// inspector I wide (bit 0 the navigator, bit 1 the inspector).
uint32_t HK_status_panes_fitting(double bar_width, double navigator, double inspector);

extern "C" void HKFN_document_status_bar_class_setup(int32_t phase);
