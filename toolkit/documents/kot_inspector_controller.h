// The inspector window controller: hosts the editor of the object the user
// selected. It asks the object's edit part for the editor of this
// inspector, binds the editor to the object and places the editor's views
// into the regions of its window (title field, main strip, selector strip,
// tab area), swaps them when another object is inspected or the editor
// changes tab or page, mirrors the main selector into the application's
// inspector menu and remembers whether the shared inspector is visible.
//
// Presentation kinds: 1 embedded in a document window, 2 in a popover next
// to a view, 3 the application's shared inspector window; 0 not loaded.
// The window comes from the "KOT_Inspector" interface file of the
// toolkit's bundle. Editors are reached through the editor base where it
// answers, and by name for what only the editor library's classes answer.
#pragma once

#include "toolkit/documents/kot_facility_interfaces.h"

class KOF_Widestring;
class KOI_View;
class KOT_Controls_Holder;
class KOT_Popover_Controller;

enum KOT_Inspector_Kind : uint32_t {
  KOT_INSPECTOR_NOT_LOADED = 0,
  KOT_INSPECTOR_EMBEDDED = 1,
  KOT_INSPECTOR_POPOVER = 2,
  KOT_INSPECTOR_SHARED_WINDOW = 3,
};

// Autoresizing masks of the window layer: width sizable (2), height
// sizable (16), bottom margin flexible (8).
enum KOT_Inspector_Resizing : uint32_t {
  KOT_INSPECTOR_RESIZE_WIDTH = 2,
  KOT_INSPECTOR_RESIZE_HEIGHT = 16,
  // The margin below a view flexible (in coordinates growing upwards it
  // keeps to the top of its superview), and the margin above it.
  KOT_INSPECTOR_FLEXIBLE_BELOW = 8,
  KOT_INSPECTOR_FLEXIBLE_ABOVE = 32,
  KOT_INSPECTOR_STRIP_MASK = 10,
  KOT_INSPECTOR_TAB_AREA_MASK = 18,
};

class KOT_Inspector_Controller : public KOT_Inspector_Controller_Interface {
  ZQ_DECLARE_CLASS(KOT_Inspector_Controller)

  ZQ_Root *main_editor = nullptr;     // not retained
  ZQ_Root *strip_editor = nullptr;    // not retained
  ZQ_Root *current_editor = nullptr;  // not retained
  uint8_t is_shown = 0;
  uint8_t is_pinned = 0;
  uint8_t follows_selection = 1;
  uint8_t refreshes_on_show = 1;
  KOT_Controls_Holder *controls_holder = nullptr;  // not retained
  uint32_t inspector_kind = KOT_INSPECTOR_NOT_LOADED;
  KOT_Popover_Controller *editor_view_placement = nullptr;  // owned
  KOI_View *content_view = nullptr;          // not retained
  KOI_View *main_selector_view = nullptr;    // not retained
  KOI_View *expert_selector_view = nullptr;  // not retained
  KOI_View *tab_selector_view = nullptr;     // not retained
  KOI_View *page_selector_view = nullptr;    // not retained
  KOI_View *tab_view = nullptr;              // not retained
  ZQ_Root *user_facility = nullptr;          // not retained
  ZQ_Root *attachment_list = nullptr;        // not retained (owned for kind 3)
  KOI_View *KOTN_tabloid_clip_view = nullptr;
  ZQ_Root *KOTN_window = nullptr;  // owned once loaded
  KOI_View *KOTN_main_pub_clip_view = nullptr;
  KOI_View *KOTN_tabloid_selector_clip_view = nullptr;
  ZQ_Root *KOTN_widget_name_text_field = nullptr;
  ZQ_Root *KOTN_manual_chapter_button = nullptr;
  KOI_View *KOTN_inspector_content_view = nullptr;  // the layout's root view
  uint32_t strip_placement_mode = 1;
  uint8_t displayed_once = 0;
  uint8_t strip_visible = 1;
  uint32_t index = 0;
  ZQ_Root *refresh_timer = nullptr;          // owned
  ZQ_Root *fallback_edit_object = nullptr;   // owned
  ZQ_Root *manual_page_locator = nullptr;    // owned
  // What the editors shown are bound to, held while they are shown: an
  // object its document lets go (a graphic deleted or a creation taken
  // back) lives until the editors have been detached from it.
  ZQ_Root *held_object = nullptr;  // retained; the main editor's object
  ZQ_Root *held_part = nullptr;    // retained; the object an editor switched to

  // ---- Creation and loading ----
  KOT_Inspector_Controller *KOT_init_with_user_facility_index(KOF_Index_Record *facility, uint32_t number) override;
  virtual KOT_Inspector_Controller *KOT_init_for_controls_holder(ZQ_Root *ignored, KOT_Controls_Holder *holder);
  // For a document window: the document's facility, index 0; the switch
  // view is where the window places the inspector's view.
  virtual KOT_Inspector_Controller *KOT_init_with_switch_view_document(ZQ_Root *switch_view, ZQ_Root *document);
  // The view a document window places (the content view).
  virtual ZQ_Root *get_KOT_inspector_view();
  // Loads the "KOT_Inspector" interface file once per kind; NO when the
  // kind is loaded already or the file cannot be loaded.
  uint8_t KOT_load_inspector_kind_holder(uint32_t kind, ZQ_Root *holder) override;

  // ---- Showing objects ----
  // 1 while pinned (nothing changes), else KOT_show_object_editor.
  uint32_t KOT_inspect(ZQ_Root *object) override;
  // 1 when an editor was installed, 0 when the inspector shows "No Editor".
  virtual uint32_t KOT_show_object_editor(ZQ_Root *object, ZQ_Root *editor);
  // An editor changed its tab or page.
  virtual void KOT_show_editor_object_sender(ZQ_Root *editor, ZQ_Root *object, ZQ_Root *sender);
  // The editors' name for the same request.
  void KOT_attach_editor_to_object_sender(ZQ_Root *editor, ZQ_Root *object, ZQ_Root *sender) override;
  virtual void KOT_refresh_for_selection();
  // The current editor's four refresh hooks.
  virtual void KOT_update_controls();
  // The hooks once, a second from now on the holder's run loop.
  virtual void KOT_schedule_refresh();
  virtual void KOT_refresh_timer_fired(ZQ_Root *timer);

  // ---- Window and presentation ----
  void KOT_show_inspector() override;
  virtual void KOT_show_inspector_key();
  void KOT_close_inspector() override;
  virtual void KOT_miniaturize_inspector();
  virtual uint8_t KOT_is_inspector_visible();
  virtual void KOT_remember_visibility(uint8_t shown);
  virtual uint8_t KOT_show_attached_to_view(ZQ_Root *view);
  virtual uint8_t KOT_show_attached_to_widget_of_location(ZQ_Root *ignored, ZQ_Root *record);
  virtual uint8_t KOT_show_for_graphic_in_view(ZQ_Root *ignored, ZQ_Root *graphic, ZQ_Root *view);
  // The widget and control locations are the engine's (reports, NO).
  virtual uint8_t KOT_show_attached_to_widget(ZQ_Root *widget);
  virtual uint8_t KOT_show_attached_to_control(ZQ_Root *control);
  uint8_t KOT_update_presentation() override;
  virtual void KOT_update_panel_placements();
  uint8_t KOT_is_presented() override;
  void KOT_close_panel() override;
  void KOT_prepare_panel() override {}
  virtual void KOT_resize_qualifier_kind_frame(ZQ_Root *, uint32_t, ZQ_Root *) {}
  virtual void KOTN_update_status() {}

  // ---- Actions ----
  virtual void KOT_pin_inspector(ZQ_Root *sender);
  virtual void KOT_show_manual_chapter(ZQ_Root *sender);
  virtual void KOT_choose_inspector_menu_item(ZQ_Root *item);

  // ---- Forwarding ----
  void KOT_broadcast_color_state(ZQ_Root *state) override;
  virtual void KOT_broadcast_interface_theme();
  ZQ_Root *KOT_object_with_registration_name(KOF_String *name) override;
  uint32_t KOT_take_dismissal_count() override;

  // ---- Regions ----
  virtual void KOT_place_tab_view(KOI_View *view);
  virtual void KOT_place_main_selector(KOI_View *view);
  virtual void KOT_place_expert_selector(KOI_View *view);
  virtual void KOT_place_tab_selector(KOI_View *view);
  virtual void KOT_place_page_selector(KOI_View *view);
  virtual void KOT_adjust_selector_strip();
  virtual void KOT_clear_editor_views(ZQ_Root *sender);
  virtual void KOT_disable_main_selector();
  virtual uint8_t KOT_select_main_selector_item(ZQ_Root *item);
  virtual void KOT_update_title_field();
  virtual void KOT_update_inspector_menu();

  // ---- Window notifications ----
  virtual void KOTN_window_did_become_active(ZQ_Root *notification);
  virtual void KOTN_window_did_miniaturize(ZQ_Root *notification);
  virtual void KOTN_window_did_move(ZQ_Root *notification);
  virtual void KOTN_window_will_close(ZQ_Root *notification);

  // ---- Accessors ----
  ZQ_Root *get_KOT_main_editor() override { return main_editor; }
  void set_KOT_main_editor(ZQ_Root *value) { main_editor = value; }
  ZQ_Root *get_KOT_strip_editor() { return strip_editor; }
  void set_KOT_strip_editor(ZQ_Root *value) { strip_editor = value; }
  ZQ_Root *get_KOT_current_editor() { return current_editor; }
  // The inspector the controller shows (the current editor by its other name).
  ZQ_Root *get_KOT_current_inspector() { return current_editor; }
  // The inspector the controller currently shows.
  ZQ_Root *get_KOT_inspected_object() { return current_editor; }
  void set_KOT_current_editor(ZQ_Root *value) { current_editor = value; }
  uint8_t get_KOT_is_shown() { return is_shown; }
  // The visible flag under the name the document panels ask (the flag
  // KOT_remember_visibility: stores).
  uint8_t get_KOT_is_visible() { return is_shown; }
  void set_KOT_is_shown(uint8_t value) { is_shown = value; }
  uint8_t get_KOT_is_pinned() { return is_pinned; }
  void set_KOT_is_pinned(uint8_t value) { is_pinned = value; }
  // Whether a change of selection shows the new selection's editor (the
  // status bar and the shortcuts ask it before moving the inspector).
  uint8_t get_KOT_does_follow_selection() const { return follows_selection; }
  void set_KOT_does_follow_selection(uint8_t value) { follows_selection = value; }
  uint8_t get_KOT_refreshes_on_show() { return refreshes_on_show; }
  void set_KOT_refreshes_on_show(uint8_t value) { refreshes_on_show = value; }
  KOT_Controls_Holder *get_KOTN_document() { return controls_holder; }
  void set_KOTN_document(KOT_Controls_Holder *value) { controls_holder = value; }
  uint32_t get_KOT_inspector_kind() { return inspector_kind; }
  KOT_Popover_Controller *get_KOT_editor_view_placement() { return editor_view_placement; }
  KOI_View *get_KOT_content_view() { return content_view; }
  KOI_View *get_KOT_main_selector_view() { return main_selector_view; }
  KOI_View *get_KOT_expert_selector_view() { return expert_selector_view; }
  KOI_View *get_KOT_tab_selector_view() { return tab_selector_view; }
  KOI_View *get_KOT_page_selector_view() { return page_selector_view; }
  KOI_View *get_KOT_tab_view() { return tab_view; }
  ZQ_Root *get_KOT_user_facility() override { return user_facility; }
  ZQ_Root *get_KOT_attachment_list() { return attachment_list; }
  uint32_t get_KOT_strip_placement_mode() { return strip_placement_mode; }
  void set_KOT_strip_placement_mode(uint32_t value) { strip_placement_mode = value; }
  uint32_t get_KOT_index() { return index; }
  ZQ_Root *get_KOT_fallback_edit_object() { return fallback_edit_object; }
  ZQ_Root *get_KOT_refresh_timer() { return refresh_timer; }
  // Outlets of the interface file.
  KOI_View *get_KOTN_tabloid_clip_view() { return KOTN_tabloid_clip_view; }
  void set_KOTN_tabloid_clip_view(KOI_View *value) { KOTN_tabloid_clip_view = value; }
  ZQ_Root *get_KOTN_window() { return KOTN_window; }
  void set_KOTN_window(ZQ_Root *value);
  KOI_View *get_KOTN_main_pub_clip_view() { return KOTN_main_pub_clip_view; }
  void set_KOTN_main_pub_clip_view(KOI_View *value) { KOTN_main_pub_clip_view = value; }
  KOI_View *get_KOTN_tabloid_selector_clip_view() { return KOTN_tabloid_selector_clip_view; }
  void set_KOTN_tabloid_selector_clip_view(KOI_View *value) { KOTN_tabloid_selector_clip_view = value; }
  ZQ_Root *get_KOTN_widget_name_text_field() { return KOTN_widget_name_text_field; }
  void set_KOTN_widget_name_text_field(ZQ_Root *value) { KOTN_widget_name_text_field = value; }
  ZQ_Root *get_KOTN_manual_chapter_button() { return KOTN_manual_chapter_button; }
  void set_KOTN_manual_chapter_button(ZQ_Root *value) { KOTN_manual_chapter_button = value; }
  KOI_View *get_KOTN_inspector_content_view() { return KOTN_inspector_content_view; }
  void set_KOTN_inspector_content_view(KOI_View *value) { KOTN_inspector_content_view = value; }

 protected:
  ~KOT_Inspector_Controller() override;

 private:
  ZQ_Root *application_delegate_if_local();
  ZQ_Root *edit_part_of(ZQ_Root *object);
  void detach_current_editor(ZQ_Root *edited_object);
  void refresh_sequence();
  void redisplay(KOI_View *changed);
  void place_in_strip(KOI_View *strip, KOI_View *view, int where);
  void show_no_editor();
  void drop_refresh_timer();
  void set_title(KOF_Widestring *title);
  void hold_shown(ZQ_Root *object, ZQ_Root *part);
};

extern "C" void KOT_inspector_controller_class_setup(int32_t mode);
