// The two layers that take the host view's events: the control layer
// passes them to the control part of its active layer graphic (run-time
// behaviour of controls), the page layer to the edit part (editing). The
// page layer is also the view's hub for selector panels, the page-image
// cache, drag registration, redisplay counting and centring, and the
// view's metadata, registration name and controller name.
#pragma once

#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/view/kot_view_layer.h"

class KOF_Object_Array;
class KOF_Widestring;
class KOT_Event_Record;
class KOT_Selector_Manager;
class KOT_Selector_Panel;

// Event modes of the control and page layers. Key events, key equivalents,
// first-responder questions and drag destinations go to a layer only in
// mode 0; mouse events to the first layer whose mode is not 1.
enum KOT_Event_Mode : uint32_t {
  KOT_EVENT_MODE_ALL = 0,
  KOT_EVENT_MODE_NONE = 1,
  KOT_EVENT_MODE_MOUSE_ONLY = 3,  // views of table-cell editors
};

// Page-image caching modes of a page layer.
enum KOT_Page_Cache_Mode : uint32_t {
  KOT_PAGE_CACHE_NONE = 0,
  KOT_PAGE_CACHE_EDITED_CHAINS = 1,
  KOT_PAGE_CACHE_ALL = 2,
  KOT_PAGE_CACHE_REFRESHED = 3,  // as 1, refreshed after every animation step
};

// Kinds of KOT_page_will_detach:.
enum KOT_Shut_Down_Kind : uint32_t {
  KOT_SHUT_DOWN_CLOSE = 1,
  KOT_SHUT_DOWN_CLOSE_AND_UNREGISTER = 2,
  KOT_SHUT_DOWN_LEFT_WINDOW = 3,
};

// Template types of a page.
enum KOT_Template_Type : uint32_t {
  KOT_TEMPLATE_NORMAL_PAGE = 0,
  KOT_TEMPLATE_PAGE = 1,
  KOT_TEMPLATE_FLAT = 2,
};

class KOT_Control_Layer : public KOT_View_Layer {
  ZQ_DECLARE_CLASS(KOT_Control_Layer)

  uint32_t event_mode = KOT_EVENT_MODE_NONE;
  uint32_t copy_export_type = 0;
  // The graphic whose control part gets the events (the root layer at first).
  ZQ_Root *active_layer = nullptr;
  ZQ_Root *document = nullptr;   // the controls holder; not retained
  ZQ_Root *host_view = nullptr;  // not retained

  KOT_Control_Layer *KOT_init_with_view_master(ZQ_Root *view_master) override;
  virtual void KOT_change_event_mode(uint32_t mode);
  virtual uint8_t KOT_does_permit_scrolling();
  // The active layer's control part, nil without an active layer.
  virtual ZQ_Root *KOT_control_event_target_for(KOT_Event_Record *record);
  virtual uint8_t KOT_window_mouse_down_using_record(KOT_Event_Record *record);
  virtual uint8_t KOT_window_mouse_up_using_record(KOT_Event_Record *record);
  virtual uint8_t KOT_window_mouse_dragged_using_record(KOT_Event_Record *record);
  virtual void KOT_window_mouse_moved_using_record(KOT_Event_Record *record);
  virtual void KOT_window_mouse_entered_using_record(KOT_Event_Record *record);
  virtual void KOT_window_mouse_exited_using_record(KOT_Event_Record *record);
  virtual void KOT_window_scroll_wheel_using_record(KOT_Event_Record *record);
  virtual void KOT_window_perform_key_equivalent_using_record(KOT_Event_Record *record);
  virtual void KOT_window_key_down_using_record(KOT_Event_Record *record);
  virtual void KOT_window_key_up_using_record(KOT_Event_Record *record);
  virtual void KOT_window_flags_changed_using_record(KOT_Event_Record *record);
  virtual void HK_show_status_text(KOT_Event_Record *record);
  // 0: the control layer has no selectors.
  virtual uint8_t KOT_end_input_editing();

  // event_mode (after the base's keys).
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_KOT_event_mode() const { return event_mode; }
  void set_KOT_event_mode(uint32_t value) { event_mode = value; }
  uint32_t get_KOT_copy_export_type() const { return copy_export_type; }
  void set_KOT_copy_export_type(uint32_t value) { copy_export_type = value; }
  ZQ_Root *get_KOT_active_layer() const { return active_layer; }
  void set_KOT_active_layer_graphic(ZQ_Root *value) { active_layer = value; }
  ZQ_Root *get_KOT_document() const { return document; }
  void set_KOT_document(ZQ_Root *value) { document = value; }
  ZQ_Root *get_KOT_host_view() const { return host_view; }
  void set_KOT_host_view(ZQ_Root *value) { host_view = value; }
};

// The last page change the document told the page layer of.
enum KOT_Page_Switch_Mode : uint32_t {
  KOT_PAGE_SWITCH_NONE = 0,
  KOT_PAGE_SWITCH_SHOWN = 1,     // a page was shown
  KOT_PAGE_SWITCH_DETACHED = 2,  // the page view was detached
};

class KOT_Page_Layer : public KOT_View_Layer {
  ZQ_DECLARE_CLASS(KOT_Page_Layer)

  uint32_t template_type = KOT_TEMPLATE_NORMAL_PAGE;
  uint32_t event_mode = KOT_EVENT_MODE_ALL;
  // 1 for views inside selector panels, popovers and public container views.
  uint32_t is_embedded = 0;
  uint8_t uses_event_qualifiers = 0;
  uint8_t reserved_flag = 1;
  uint32_t page_cache_mode = KOT_PAGE_CACHE_NONE;
  KOF_Widestring *view_title = nullptr;        // owned
  KOF_Widestring *view_description = nullptr;  // owned
  uint32_t uses_history = 0;
  // 1-based index of the copy-export representation; 0 disables the menu.
  uint32_t copy_export_type = 1;
  // Graphics whose draw parts hold native views in the host view; owned
  // list, elements not retained.
  KOF_Object_Array *embedded_view_graphics = nullptr;
  ZQ_Root *active_layer = nullptr;      // the graphic whose edit part gets the events
  ZQ_Root *document = nullptr;          // the controls holder; not retained
  KOT_Selector_Manager *selector_manager = nullptr;  // not retained
  ZQ_Root *controller = nullptr;
  KOT_Selector_Panel *hit_selector = nullptr;
  KOT_Selector_Panel *input_selector = nullptr;
  ZQ_Root *page_image_cache = nullptr;  // owned
  ZQ_Root *host_view = nullptr;         // not retained
  uint32_t interface_theme_type = 0;
  KOF_String *registration_name = nullptr;  // owned
  // 1 while the host view scrolls the page under a drag resting near an
  // edge (told by KOT_autoscroll_did_change:).
  uint8_t is_autoscrolling = 0;
  KOF_String *controller_name = nullptr;    // owned
  // Redisplay requests since the last draw.
  uint32_t display_request_count = 0;
  uint32_t page_switch_mode = 0;  // KOT_Page_Switch_Mode
  // Panels presented at events in this view.
  uint32_t presentation_count = 0;
  // 1 while a press in this view closes the transient panels: a panel
  // closed then was closed by the pointer's click.
  uint8_t press_under_way = 0;

  KOT_Page_Layer *KOT_init_with_view_master(ZQ_Root *view_master) override;
  // The edit notification goes to the root layer's edit part; a change
  // marks the host view for display.
  virtual void HK_did_edit(ZQ_Root *notification);
  // NO in the base; the engine stores and applies the theme.
  virtual uint8_t HK_set_highlight(uint32_t theme);
  virtual void KOT_update_interface_theme();
  virtual void KOT_cache_graphic_with_data(ZQ_Root *graphic, ZQ_Root *focus);
  virtual void KOT_apply_page_cache_mode();
  virtual void KOT_clear_selection_flags();
  // "This method should never get called."
  virtual void KOT_child_did_become_active(ZQ_Root *child);
  virtual void set_KOT_active_layer(ZQ_Root *layer);
  // The document, also given to the page-swapping and control layers and
  // the root layer's edit part.
  virtual void HK_set_user_facility(ZQ_Root *document);
  virtual void KOT_set_registration_name_controller_name(KOF_String *name, KOF_String *controller);
  // Only when owned: the root layer's edit part detaches, the view master
  // forgets the page layer and the layer is released.
  virtual void KOT_detach_edit_part();
  virtual void KOT_change_event_mode(uint32_t mode);
  virtual uint8_t KOT_does_permit_scrolling();
  // The active layer's edit part, nil without an active layer.
  virtual ZQ_Root *KOT_page_event_target_for(KOT_Event_Record *record);
  virtual ZQ_Root *KOT_handle_dragging_info(ZQ_Root *info);
  virtual uint8_t KOT_window_mouse_down_using_record(KOT_Event_Record *record);
  virtual uint8_t KOT_window_mouse_up_using_record(KOT_Event_Record *record);
  virtual uint8_t KOT_window_mouse_dragged_using_record(KOT_Event_Record *record);
  virtual void KOT_window_mouse_moved_using_record(KOT_Event_Record *record);
  virtual void KOT_window_mouse_entered_using_record(KOT_Event_Record *record);
  virtual void KOT_window_mouse_exited_using_record(KOT_Event_Record *record);
  virtual void KOT_window_scroll_wheel_using_record(KOT_Event_Record *record);
  virtual void KOT_window_perform_key_equivalent_using_record(KOT_Event_Record *record);
  virtual void KOT_window_key_down_using_record(KOT_Event_Record *record);
  virtual void KOT_window_key_up_using_record(KOT_Event_Record *record);
  virtual void KOT_window_flags_changed_using_record(KOT_Event_Record *record);
  virtual void HK_show_status_text(KOT_Event_Record *record);
  virtual void KOT_register_for_drag_using_copy_service(ZQ_Root *service);
  virtual void KOT_unregister_dragged_types();
  virtual uint8_t KOT_end_input_editing();
  virtual uint8_t KOT_dismiss_selectors();
  virtual uint8_t KOT_hide_selectors();
  virtual void HK_forget_selector(ZQ_Root *panel);
  // A presented input selector re-places itself (nested panels follow
  // their view while it scrolls or moves).
  virtual void KOT_update_input_selector_placement();
  // Counts a panel presented at an event in this layer's view.
  virtual void KOT_count_presentation();
  uint32_t get_KOT_presentation_count() const { return presentation_count; }
  uint8_t get_KOT_press_under_way() const { return press_under_way; }
  // The selector manager; reported when none is assigned.
  virtual KOT_Selector_Manager *get_KOT_selector_manager();
  virtual void KOT_update_tracking_areas();
  // Counted: only the first request since the last draw reaches the host view.
  virtual void KOT_display_page_rectangle(KOT_Rectangle rectangle);
  virtual void KOT_display_all();
  virtual void KOT_count_display_request();
  virtual void KOT_reset_display_requests();
  void KOT_clear_display_requests() { KOT_reset_display_requests(); }
  virtual void KOT_center_on_point(KOT_Point point);
  // Scrolls the host view so that the page rectangle becomes visible (the
  // least scroll); nothing on a page that does not scroll.
  virtual void KOT_scroll_page_rect_to_visible(KOT_Rectangle rectangle);
  virtual void KOT_center_on_rectangle(KOT_Rectangle rectangle);
  virtual void KOT_page_will_detach(uint32_t kind);
  void KOT_shut_down_view(uint32_t kind) { KOT_page_will_detach(kind); }
  // A page whose document is being dropped while its view stays (an
  // inspector's gallery): 1 stops the pending work and removes the views
  // hosted for adapter graphics, 2 also unregisters the dragged types;
  // other kinds do nothing.
  void KOT_retire_page_layer(uint32_t kind) {
    if (kind == KOT_SHUT_DOWN_CLOSE || kind == KOT_SHUT_DOWN_CLOSE_AND_UNREGISTER) KOT_page_will_detach(kind);
  }
  // The same, as a page maker closes the page layer before it releases the
  // view master (mode 2).
  void KOT_close_page_layer(uint32_t mode) { KOT_retire_page_layer(mode); }
  virtual void KOT_release_page_layers();
  void KOT_clear_active_layer() { KOT_release_page_layers(); }
  virtual void KOT_host_view_did_move_to_window();
  // What the document asks when its pages change: the page's own objects
  // (the active layer and the panels bound to it) are forgotten, and the
  // page-switch mode records the last change (a detached page view gives
  // up its drag types).
  virtual void KOT_drop_page_objects();
  virtual void KOT_set_page_switch_mode(uint32_t mode);
  uint32_t get_KOT_page_switch_mode() const { return page_switch_mode; }

  // template_type, event_mode, uses_event_qualifiers, reserved_flag,
  // view_title, view_description, uses_history, page_cache_mode.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_KOT_template_type() const { return template_type; }
  void set_KOT_template_type(uint32_t value) { template_type = value; }
  // The same field as the template kind: 0 ordinary page, 1 template.
  uint32_t get_KOT_template_kind() const { return template_type; }
  void set_KOT_template_kind(uint32_t value) { template_type = value; }
  // And as the document's template mode (1 a template document).
  uint32_t get_KOT_template_mode() const { return template_type; }
  uint32_t get_KOT_event_mode() const { return event_mode; }
  void set_KOT_event_mode(uint32_t value) { event_mode = value; }
  // The event lock: 1 holds the page's events back (event mode none), 0
  // lets them all through.
  void set_KOT_event_lock(uint8_t locked) { event_mode = locked ? KOT_EVENT_MODE_NONE : KOT_EVENT_MODE_ALL; }
  uint32_t get_KOT_is_embedded() const { return is_embedded; }
  void set_KOT_is_embedded(uint32_t value) { is_embedded = value; }
  // Panel pages (selector panels, the status bar) and popover pages are
  // embedded pages.
  void set_KOT_is_panel_page(uint8_t value) { is_embedded = value; }
  uint8_t get_KOT_is_panel_page() const { return is_embedded != 0; }
  void KOT_set_popover_mode(uint32_t mode) { is_embedded = mode; }
  // The host view's autoscroll began (YES) or ended (NO).
  void KOT_autoscroll_did_change(uint8_t scrolling) { is_autoscrolling = scrolling; }
  uint8_t get_KOT_is_autoscrolling() const { return is_autoscrolling; }
  uint8_t get_KOT_does_use_event_qualifiers() const { return uses_event_qualifiers; }
  void set_KOT_does_use_event_qualifiers(uint8_t value) { uses_event_qualifiers = value; }
  uint8_t get_KOT_reserved_flag() const { return reserved_flag; }
  void set_KOT_reserved_flag(uint8_t value) { reserved_flag = value; }
  uint32_t get_KOT_page_cache_mode() const { return page_cache_mode; }
  void set_KOT_page_cache_mode(uint32_t value) { page_cache_mode = value; }
  KOF_Widestring *get_KOT_view_title() const { return view_title; }
  // Stores and retains (the layer owns its metadata strings).
  void set_KOT_view_title(KOF_Widestring *value);
  KOF_Widestring *get_KOT_view_description() const { return view_description; }
  // The page's title and description under the metadata inspector's names.
  KOF_Widestring *get_KOT_page_title() const { return view_title; }
  KOF_Widestring *get_KOT_page_description() const { return view_description; }
  void set_KOT_view_description(KOF_Widestring *value);
  // The title and description under the names the search index reads them
  // by (the document's title and description).
  KOF_Widestring *get_KOT_document_title() const { return get_KOT_view_title(); }
  KOF_Widestring *get_KOT_document_description() const { return get_KOT_view_description(); }
  uint32_t get_KOT_does_use_history() const { return uses_history; }
  void set_KOT_does_use_history(uint32_t value) { uses_history = value; }
  uint32_t get_KOT_copy_export_type() const { return copy_export_type; }
  void set_KOT_copy_export_type(uint32_t value) { copy_export_type = value; }
  KOF_Object_Array *get_KOT_embedded_view_graphics() const { return embedded_view_graphics; }
  // The same list under the name the adapter graphics use.
  KOF_Object_Array *get_KOT_adapter_graphics() const { return embedded_view_graphics; }
  // Stores and retains (the layer releases the list).
  void set_KOT_embedded_view_graphics(KOF_Object_Array *value);
  ZQ_Root *get_KOT_active_layer() const { return active_layer; }
  void set_KOT_active_layer_graphic(ZQ_Root *value) { active_layer = value; }
  // Stores the active layer without telling anyone.
  void set_KOT_active_layer_only(ZQ_Root *value) { active_layer = value; }
  ZQ_Root *get_KOT_document() const { return document; }
  void set_KOT_document(ZQ_Root *value) { document = value; }
  KOT_Selector_Manager *get_KOT_selector_manager_if_any() const { return selector_manager; }
  KOT_Selector_Manager *KOT_selector_manager_if_any() const { return selector_manager; }
  void set_KOT_selector_manager(KOT_Selector_Manager *value) { selector_manager = value; }
  ZQ_Root *get_KOT_controller() const { return controller; }
  // The controller the page was loaded with (the same field).
  ZQ_Root *get_KOT_page_controller() const { return controller; }
  // The registry controls connect to by name: the view's controller.
  ZQ_Root *get_KOT_component_registry() const { return controller; }
  void set_KOT_controller(ZQ_Root *value) { controller = value; }
  // The controller of the view the page shows in (the same field).
  void set_KOT_view_controller(ZQ_Root *value) { controller = value; }
  KOT_Selector_Panel *get_KOT_hit_selector() const { return hit_selector; }
  void set_KOT_hit_selector(KOT_Selector_Panel *value) { hit_selector = value; }
  KOT_Selector_Panel *get_KOT_input_selector() const { return input_selector; }
  void set_KOT_input_selector(KOT_Selector_Panel *value) { input_selector = value; }
  ZQ_Root *get_KOT_page_image_cache() const { return page_image_cache; }
  // Stores and retains (the layer releases the cache).
  void set_KOT_page_image_cache(ZQ_Root *value);
  ZQ_Root *get_KOT_host_view() const { return host_view; }
  void set_KOT_host_view(ZQ_Root *value) { host_view = value; }
  uint32_t get_KOT_interface_theme_type() const { return interface_theme_type; }
  KOF_String *get_KOT_registration_name() const { return registration_name; }
  KOF_String *get_KOT_controller_name() const { return controller_name; }
  uint32_t get_KOT_display_request_count() const { return display_request_count; }
  // The copy export type under the name the window's copy-service pop-up
  // uses (0: none chosen; k: item k - 1).
  uint32_t get_KOT_copy_service_export_type() const { return get_KOT_copy_export_type(); }
  void set_KOT_copy_service_export_type(uint32_t value) { set_KOT_copy_export_type(value); }

 protected:
  ~KOT_Page_Layer() override;

 private:
  void center_on(KOT_Point center, bool mark_display);
};

extern "C" void KOT_page_layer_class_setup(int32_t mode);
