// The selector presenter: puts a selector panel's content view on screen
// next to its target (beside a graphic's frame, at a graphic's centre, at
// a page point of a view, beside a view) inside a container (a view in the
// target window, or a window of its own) with a background view that draws
// the panel's shape and its arrow. It picks the side by the room there is,
// keeps the container inside the visible area (moving the arrow by as
// much), shows and orders it, re-presents it when the target moves, and
// closes or hides it. The popover controller shows a view in a popover of
// the window layer instead.
#pragma once

#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/view/kot_selector_inspector_subview.h"
#include "toolkit/model/view/kot_selector_manager.h"

class KOF_String;
class KOT_Event_Record;
class KOT_Selector_Panel;
class ZQP_Popover;

// The side of the target the container is placed on (window coordinates,
// y growing upwards); KOT_EDGE_CENTERED: no side, centred on a rectangle
// (inside a window: centred across the window's content near its top, as
// a window's alert sits).
enum KOT_Presenter_Edge : uint32_t {
  KOT_EDGE_NONE = 0,
  KOT_EDGE_LEFT = 1,
  KOT_EDGE_BELOW = 2,
  KOT_EDGE_RIGHT = 3,
  KOT_EDGE_ABOVE = 4,
  KOT_EDGE_CENTERED = 101,
};

// What the presenter was last presented at.
enum KOT_Presenter_Target_Kind : uint32_t {
  KOT_TARGET_POINT = 0,             // directly at a point
  KOT_TARGET_GRAPHIC_FRAME = 1,     // beside a graphic's frame rectangle
  KOT_TARGET_GRAPHIC_CENTER = 2,    // at the centre of a graphic's frame
  KOT_TARGET_PAGE_POINT = 3,        // at a page point of a view
  KOT_TARGET_NATIVE_VIEW = 4,       // beside a view
};

// A shrink that comes sooner than this after the last resize is not applied.
constexpr double KOT_PRESENTER_RESIZE_INTERVAL = 1.0;
// The gap between a centred panel in a window and the window's top edge.
constexpr double KOT_PRESENTER_ALERT_TOP_GAP = 24.0;

// The in-view container of a local facility's panels: like the server
// facility's subview, but a click on its own empty area becomes a
// mouse-down record in window coordinates that the owner answers with the
// view that takes it.
class KOT_Selector_Inspector_View : public KOT_Selector_Inspector_Subview {
  ZQ_DECLARE_CLASS(KOT_Selector_Inspector_View)
  KOT_Selector_Inspector_View *KOT_init_with_owner_size(ZQ_Root *presenter, double width, double height) override;
  // 1 and 3 make the view active, 2 inactive; other modes change nothing.
  virtual void KOT_set_presentation_mode(uint32_t mode) { KOT_set_presentation_kind(mode); }
  KOI_View *KOI_hit_test(KOT_Point point) override;
  uint8_t get_KOT_accepts_events() { return get_KOT_accepts_hits(); }
  void set_KOT_accepts_events(uint8_t value) { set_KOT_accepts_hits(value); }
};

class KOT_Selector_Presenter : public KOT_Selector_Presenter_Interface {
  ZQ_DECLARE_CLASS(KOT_Selector_Presenter)

  KOT_Point requested_content_size = {100, 100};
  uint32_t placement = KOT_EDGE_BELOW;
  uint32_t ordering_mode = 1;
  ZQ_Root *container = nullptr;  // owned
  ZQ_Root *user_facility = nullptr;
  KOT_Selector_Panel *selector_panel = nullptr;      // the owner; not retained
  KOT_Selector_Manager *nested_manager = nullptr;    // owned
  uint32_t container_kind = KOT_PRESENTATION_NONE;
  uint8_t is_shown = 0;
  KOI_View *content_view = nullptr;      // not retained
  ZQ_Root *target_graphic = nullptr;     // not retained
  ZQ_Root *target_view_master = nullptr; // not retained
  KOI_View *target_native_view = nullptr;  // not retained
  KOT_Point target_point = {0, 0};
  uint32_t target_kind = KOT_TARGET_POINT;
  uint8_t background_is_stale = 1;
  double corner_radius = 5.0;
  uint32_t background_shape = 1;
  double arrow_length = 20.0;
  double arrow_offset = 0.0;
  double margin = 5.0;
  double inset = 5.0;
  uint32_t current_edge = KOT_EDGE_NONE;
  ZQ_Root *background_document = nullptr;  // owned (subclasses make it)
  KOI_View *background_view = nullptr;     // not retained (the document's)
  uint32_t style_index = 0;
  uint8_t style_flag = 0;
  double last_resize_time = 0;
  KOT_Point current_content_size = {0, 0};
  ZQ_Root *background_registry = nullptr;  // owned (subclasses make it)
  ZQ_Root *background_graphic = nullptr;   // outlet of the registry

  // ---- In slot order ----
  virtual void KOT_register_outlets();
  virtual void KOT_configure_controls();
  virtual KOT_Selector_Presenter *KOT_init_with_panel_user_facility(KOT_Selector_Panel *panel, ZQ_Root *facility);
  virtual void KOT_background_did_update();
  virtual void KOT_layout_for_edge();
  void KOT_adopt_controls_context_for(ZQ_Root *document, ZQ_Root *context) override;
  virtual void set_KOT_content_view(KOI_View *view);
  void KOT_load_background_for_kind_name(ZQ_Root *panel, uint32_t kind, KOF_String *name) override;
  virtual void KOI_connect_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_view_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_widget_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_behavior_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual ZQ_Root *KOT_background_view_hit_by(KOT_Event_Record *record);
  virtual uint8_t KOT_make_container_for_kind(uint32_t kind);
  virtual uint8_t KOT_place_container_in_at_within(ZQ_Root *window, KOT_Point point, KOT_Rectangle bounds);
  uint8_t KOT_present_in_view_at_point(ZQ_Root *host_view, KOT_Point point) override;
  uint8_t KOT_present_for_event_record(KOT_Event_Record *record) override;
  virtual uint8_t KOT_present_in_view_next_to_rectangle(ZQ_Root *host_view, KOT_Rectangle rectangle);
  uint8_t KOT_present_at_event_record(KOT_Event_Record *record) override;
  virtual uint8_t KOT_present_next_to_native_view(ZQ_Root *view);
  virtual uint8_t KOT_present_in_view_at_view_point(ZQ_Root *view, KOT_Point point);
  uint8_t KOT_present_next_to_view_in_view(ZQ_Root *view, ZQ_Root *host_view) override;
  uint8_t KOT_present_at_in_view_mode(ZQ_Root *graphic, ZQ_Root *host_view, uint32_t mode) override;
  uint8_t KOT_update_presentation() override;
  void KOT_close_panel() override;
  void KOT_hide_panel() override;
  void KOT_window_did_become_key(ZQ_Root *notification) override;

  // ---- What the overlay window and the panels ask ----
  ZQ_Root *get_KOT_presented_panel() override;
  ZQ_Root *KOT_hit_view_for_event(KOT_Event_Record *record) override;
  // The panel's presentation style is the presenter's ordering mode.
  void set_KOT_presentation_style(uint32_t style) override { ordering_mode = style; }
  void set_KOT_panel_size(KOT_Point size) override { set_KOT_anchor_point(size); }

  // ---- Accessors ----
  KOT_Point get_KOT_anchor_point() { return requested_content_size; }
  void set_KOT_anchor_point(KOT_Point size) { requested_content_size = size; }
  uint32_t get_KOT_placement() { return placement; }
  void set_KOT_placement(uint32_t value) override { placement = value; }
  uint32_t get_KOT_ordering_mode() { return ordering_mode; }
  void set_KOT_ordering_mode(uint32_t value) { ordering_mode = value; }
  ZQ_Root *get_KOTN_window();
  ZQ_Root *get_KOT_user_facility() { return user_facility; }
  KOT_Selector_Panel *get_KOT_selector_panel() { return selector_panel; }
  ZQ_Root *get_KOT_attachment_list() override;
  uint32_t get_KOT_presentation_kind() { return container_kind; }
  uint8_t get_KOT_is_shown() override { return is_shown; }
  ZQ_Root *get_KOT_container() { return container; }
  KOI_View *get_KOT_content_view() { return content_view; }
  KOI_View *get_KOT_background_view() { return background_view; }
  void set_KOT_background_view(KOI_View *view) { background_view = view; }
  uint32_t get_KOT_current_edge() { return current_edge; }
  double get_KOT_arrow_offset() { return arrow_offset; }
  double get_KOT_arrow_length() { return arrow_length; }
  double get_KOT_margin() { return margin; }
  double get_KOT_inset() { return inset; }
  uint32_t get_KOT_target_kind() { return target_kind; }
  KOT_Point get_KOT_target_point() { return target_point; }
  KOT_Point get_KOT_current_content_size() { return current_content_size; }
  uint32_t get_KOT_background_shape() { return background_shape; }
  uint8_t get_KOT_style_flag() { return style_flag; }
  uint8_t get_KOT_background_is_stale() { return background_is_stale; }
  // The container's size (window content size for a window).
  KOT_Point KOT_container_size();

 protected:
  ~KOT_Selector_Presenter() override;
  uint32_t panel_kind() const;
  uint32_t facility_kind() const;
  KOI_View *container_content() const;
  void set_container_size(double width, double height);
  // The background view takes the container's whole bounds.
  void fit_background_to_container();
  void resize_container_to_requested();
  void prepare_own_page_layer();
  uint8_t present_beside(KOI_View *view, KOT_Rectangle rectangle, KOT_Rectangle visible_page);
};

// A view controller of the window layer's kind, for popovers.
class KOT_Layer_View_Controller : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Layer_View_Controller)
  ZQ_Root *delegate = nullptr;  // not retained
  KOI_View *view = nullptr;     // retained
  ZQ_Root *get_KOT_delegate() { return delegate; }
  void set_KOT_delegate(ZQ_Root *value) { delegate = value; }
  KOI_View *get_KOT_view() { return view; }
  void set_KOT_view(KOI_View *value);

 protected:
  ~KOT_Layer_View_Controller() override;
};

// The two popover callbacks, empty.
class KOT_Popover_Client : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Popover_Client)
  virtual void KOT_popover_will_close(ZQ_Root *controller) { (void)controller; }
  virtual void KOT_popover_did_close(ZQ_Root *controller) { (void)controller; }
};

class KOT_Popover_Controller : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Popover_Controller)
  ZQ_Root *popover_delegate = nullptr;  // not retained
  ZQP_Popover *popover = nullptr;       // owned
  KOT_Layer_View_Controller *view_controller = nullptr;  // owned

  static uint8_t KOT_can_use_popovers() { return 1; }
  virtual KOT_Popover_Controller *KOT_init_with_content_view(KOI_View *view);
  KOT_Popover_Controller *KOT_init_with_content(KOI_View *view) { return KOT_init_with_content_view(view); }
  virtual void set_KOT_popover_content_size(KOT_Point size);
  virtual uint8_t KOT_show_in_view_at_point(ZQ_Root *view, KOT_Point point);
  virtual uint8_t KOT_show_relative_to_view(ZQ_Root *view);
  virtual uint8_t KOT_present_at_in_view_mode(ZQ_Root *graphic, ZQ_Root *view, uint32_t mode);
  virtual void KOT_close_panel();
  // The popover's callbacks: passed to the delegate when it answers them.
  virtual void KOT_popover_will_close();
  virtual void KOT_popover_did_close();
  ZQ_Root *get_KOT_popover_delegate() { return popover_delegate; }
  void set_KOT_popover_delegate(ZQ_Root *value) { popover_delegate = value; }
  ZQP_Popover *get_KOT_popover() { return popover; }
  KOT_Layer_View_Controller *get_KOT_view_controller() { return view_controller; }

 protected:
  ~KOT_Popover_Controller() override;
};
