// The window and screen facades. KOI_Window is the model window: it keeps
// its frame, flags and a model content view and draws itself through a
// drawing device. KOT_Platform_Window gives a window of the window layer
// (platform/ui/window) the same operations, with the fixed tables between
// the kit's codes and the layer's levels, style bits and animation codes;
// the borderless and overlay windows are platform windows of their own.
#pragma once

#include "toolkit/kit/koi_view.h"

#include <string>

class KOF_String;
class KOT_Color_Value;
class KOT_Event_Record;
class ZQP_Window;
struct ZQP_Native_Event;

// Window level codes of the kit.
enum KOI_Window_Level_Type : uint32_t {
  KOI_LEVEL_NORMAL = 0,
  KOI_LEVEL_FLOATING = 1,
  KOI_LEVEL_SUBMENU = 2,
  KOI_LEVEL_TORN_OFF_MENU = 3,
  KOI_LEVEL_MAIN_MENU = 4,
  KOI_LEVEL_STATUS = 5,
  KOI_LEVEL_DOCK = 6,
  KOI_LEVEL_MODAL_PANEL = 7,
  KOI_LEVEL_POP_UP_MENU = 8,
  KOI_LEVEL_SCREEN_SAVER = 9,
};

// Animation behaviour codes (others become 0, the default).
enum KOI_Animation_Behavior : uint32_t {
  KOI_ANIMATION_DEFAULT = 0,
  KOI_ANIMATION_NONE = 2,
  KOI_ANIMATION_DOCUMENT_WINDOW = 3,
  KOI_ANIMATION_UTILITY_WINDOW = 4,
  KOI_ANIMATION_ALERT_PANEL = 5,
};

// The notifications a platform window posts on the default notification
// centre, the kit window being the notification's object.
enum KOI_Window_Notification : uint32_t {
  KOI_WINDOW_DID_BECOME_KEY = 0,
  KOI_WINDOW_DID_BECOME_MAIN = 1,
  KOI_WINDOW_WILL_CLOSE = 2,
  KOI_WINDOW_DID_MINIATURIZE = 3,
  KOI_WINDOW_DID_DEMINIATURIZE = 4,
  KOI_WINDOW_DID_RESIZE = 5,
  KOI_WINDOW_DID_MOVE = 6,
  KOI_WINDOW_NOTIFICATION_COUNT = 7,
};

// The name of a window notification (shared; nil past the last).
extern "C" KOF_String *KOI_window_notification_name(uint32_t which);

class KOI_Window : public KOI_Responder {
  ZQ_DECLARE_CLASS(KOI_Window)

  KOT_Rectangle KOI_frame = {};
  ZQ_Root *KOI_first_responder = nullptr;          // not owned
  ZQ_Root *KOI_initial_first_responder = nullptr;  // not owned
  ZQ_Root *KOI_attached_sheet = nullptr;           // not owned
  uint8_t KOI_is_on_windows_menu = 0;
  uint8_t KOI_will_release_when_closed = 1;
  uint8_t KOI_is_visible = 0, KOI_is_key = 0, KOI_is_main = 0, KOI_is_sheet = 0, KOI_needs_saving = 0,
          KOI_accepts_mouse_moved_records = 0, KOI_ignores_mouse_events = 0, KOI_hides_on_deactivate = 0;
  uint32_t KOI_window_level_type = 0;
  KOT_Point KOI_minimum_size = {0, 0};
  KOT_Point KOI_maximum_size = {16000, 16000};
  float KOI_alpha_value = 1.0f;
  uint8_t KOI_is_opaque = 1, KOI_does_autodisplay = 1, KOI_does_autorecalculate_key_view_loop = 1,
          KOI_has_shadow = 1;
  uint32_t KOI_animation_behavior = 0;
  float KOI_backing_scale_factor = 1.0f;
  ZQ_Root *KOI_delegate = nullptr;  // not owned
  uint8_t KOI_can_become_main_window = 1, KOI_can_become_key_window = 1;
  KOF_String *KOI_window_title = nullptr;         // owned
  KOF_String *KOI_frame_autosave_name = nullptr;  // owned
  KOT_Color_Value *KOI_background_color = nullptr;  // owned
  KOI_View *KOI_content_view = nullptr;            // owned
  ZQ_Root *KOI_screen = nullptr;                   // not owned
  // The style bits the window was made with; the full-screen bit lets it
  // toggle full screen.
  uint32_t KOI_style_mask = 0;
  uint8_t KOI_is_full_screen = 0;

  KOI_Window *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  virtual KOI_Window *KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      KOT_Rectangle rectangle, uint32_t style_mask, uint32_t backing_type, uint8_t is_defer);
  virtual KOI_Window *KOI_init_with_content_rectangle_style_mask_backing_type_is_defer_screen(
      KOT_Rectangle rectangle, uint32_t style_mask, uint32_t backing_type, uint8_t is_defer, ZQ_Root *screen);

  // Content and frame.
  virtual KOI_View *get_KOI_content_view() { return KOI_content_view; }
  virtual void KOI_update_to_content_view(KOI_View *view);
  virtual void KOI_update_to_frame_do_display(KOT_Rectangle frame, uint8_t display);
  virtual void KOI_update_to_content_size(double width, double height);
  // The form the system sends it in: the size as one record.
  void sent_update_to_content_size(KOT_Point size) { KOI_update_to_content_size(size.x, size.y); }
  virtual KOT_Rectangle get_KOI_frame() { return KOI_frame; }
  virtual void set_KOI_frame(KOT_Rectangle frame) { KOI_frame = frame; }
  // Copies the colour's record into the window's own colour object.
  virtual void KOI_update_background_color(KOT_Color_Value *color);
  KOT_Color_Value *get_KOI_background_color() { return KOI_background_color; }
  virtual void KOI_update_title(KOF_String *title);
  KOF_String *get_KOI_window_title() { return KOI_window_title; }
  virtual void KOI_update_needs_saving(uint8_t flag);
  virtual void KOI_update_mini_window_title(KOF_String *) {}
  virtual void KOI_update_mini_window_image(ZQ_Root *) {}
  virtual void KOI_update_window_menu(ZQ_Root *) {}
  virtual void KOI_remove_from_application_windows_menu() {}
  virtual void KOI_move_to_center_of_screen() {}
  virtual void KOI_move_to_frame_origin(KOT_Point) {}
  virtual void KOI_move_to_frame_top_left_point(KOT_Point) {}

  // Ordering, key and main state, closing.
  virtual void KOI_miniaturize();
  virtual void KOI_make_key_and_order_front();
  virtual void KOI_make_main_window();
  virtual void KOI_order_front();
  // Not visible; a window that releases itself on close is released.
  virtual void KOI_close();
  virtual void KOI_perform_close();
  virtual void KOI_order_out();
  virtual void KOI_resign_main_window() {}
  virtual void KOI_resign_key_window() {}

  // Sheets: the model window shows none; platform windows do.
  virtual void KOI_begin_sheet_target_action_context(KOI_Window *sheet, ZQ_Root *target, ZQ_Selector action,
                                                     ZQ_Root *context);
  virtual void KOI_end_sheet(KOI_Window *sheet);
  virtual void KOI_end_sheet_return_code(KOI_Window *sheet, int64_t response);

  virtual void KOI_send_user_record(KOT_Event_Record *record);
  virtual void KOI_disable_flush_window() {}
  virtual void KOI_enable_flush_window() {}
  virtual void KOI_flush_window() {}
  virtual void KOI_display() {}
  virtual KOF_String *KOI_registration_name() { return nullptr; }
  // The first view of the content view's subviews that answers the name;
  // a window that has a registration name of its own may answer itself.
  virtual ZQ_Root *KOI_view_with_registration_name(KOF_String *name);
  virtual void KOI_draw_using_context(KOT_Drawing_Device_Interface *context);
  // Makes the responder (nil: the window itself) the first responder: the
  // one before is asked to resign first, and when it refuses, or the new
  // one refuses to become it, nothing changes and the answer is not 1.
  virtual uint8_t KOI_update_to_first_responder(ZQ_Root *responder);
  // When the responder is the first responder and agrees to resign, the
  // window has no first responder.
  virtual void KOI_resign_first_responder_for(ZQ_Root *responder);
  virtual void KOI_end_editing_for(ZQ_Root *) {}
  virtual void KOI_reset_cursor_rectangles() {}
  // Window coordinates to the screen's and back: offset by the frame's
  // origin (the headless windows' content fills their frame).
  virtual void KOI_convert_to_screen_rectangle(KOT_Rectangle *rectangle);
  virtual void KOI_convert_from_screen_rectangle(KOT_Rectangle *rectangle);
  virtual void KOI_update_to_delegate(ZQ_Root *delegate) { KOI_delegate = delegate; }
  // Frame autosave: with a name, every new frame is kept in the standard
  // preferences under "KOI_window_frame " and the name ("x y width
  // height"); using a name restores the kept frame (nothing when none).
  virtual void KOI_update_to_frame_autosave_name(KOF_String *name);
  virtual void KOI_update_to_frame_using_name(KOF_String *name);
  KOF_String *get_KOI_frame_autosave_name() { return KOI_frame_autosave_name; }
  // The preferences key of a frame name.
  static std::string KOI_frame_key_for_name(KOF_String *name);

  // Codes through the tables (plain fields in the model).
  virtual uint32_t get_KOI_window_level_type() { return KOI_window_level_type; }
  virtual void set_KOI_window_level_type(uint32_t code) { KOI_window_level_type = code; }
  virtual uint32_t get_KOI_animation_behavior() { return KOI_animation_behavior; }
  virtual void set_KOI_animation_behavior(uint32_t code) { KOI_animation_behavior = code; }

  // State the window layer keeps for platform windows.
  virtual uint8_t get_KOI_is_visible() { return KOI_is_visible; }
  virtual uint8_t get_KOI_is_key() { return KOI_is_key; }
  virtual uint8_t get_KOI_is_main() { return KOI_is_main; }
  virtual uint8_t get_KOI_is_sheet() { return KOI_is_sheet; }
  virtual ZQ_Root *get_KOI_attached_sheet() { return KOI_attached_sheet; }
  virtual uint8_t get_KOI_can_become_main_window() { return KOI_can_become_main_window; }
  virtual uint8_t get_KOI_can_become_key_window() { return KOI_can_become_key_window; }
  void set_KOI_is_visible(uint8_t v) { KOI_is_visible = v; }
  void set_KOI_is_key(uint8_t v) { KOI_is_key = v; }
  void set_KOI_is_main(uint8_t v) { KOI_is_main = v; }
  void set_KOI_is_sheet(uint8_t v) { KOI_is_sheet = v; }

  // Plain fields.
  uint8_t get_KOI_is_on_windows_menu() { return KOI_is_on_windows_menu; }
  virtual void set_KOI_is_on_windows_menu(uint8_t v) { KOI_is_on_windows_menu = v; }
  KOT_Point get_KOI_minimum_size() { return KOI_minimum_size; }
  void set_KOI_minimum_size(KOT_Point v) { KOI_minimum_size = v; }
  KOT_Point get_KOI_maximum_size() { return KOI_maximum_size; }
  void set_KOI_maximum_size(KOT_Point v) { KOI_maximum_size = v; }
  float get_KOI_alpha_value() { return KOI_alpha_value; }
  virtual void set_KOI_alpha_value(float v) { KOI_alpha_value = v; }
  uint8_t get_KOI_is_opaque() { return KOI_is_opaque; }
  virtual void set_KOI_is_opaque(uint8_t v) { KOI_is_opaque = v; }
  uint8_t get_KOI_does_autodisplay() { return KOI_does_autodisplay; }
  void set_KOI_does_autodisplay(uint8_t v) { KOI_does_autodisplay = v; }
  uint8_t get_KOI_does_autorecalculate_key_view_loop() { return KOI_does_autorecalculate_key_view_loop; }
  void set_KOI_does_autorecalculate_key_view_loop(uint8_t v) { KOI_does_autorecalculate_key_view_loop = v; }
  uint8_t get_KOI_has_shadow() { return KOI_has_shadow; }
  virtual void set_KOI_has_shadow(uint8_t v) { KOI_has_shadow = v; }
  uint8_t get_KOI_will_release_when_closed() { return KOI_will_release_when_closed; }
  void set_KOI_will_release_when_closed(uint8_t v) { KOI_will_release_when_closed = v; }
  uint8_t get_KOI_accepts_mouse_moved_records() { return KOI_accepts_mouse_moved_records; }
  virtual void set_KOI_accepts_mouse_moved_records(uint8_t v) { KOI_accepts_mouse_moved_records = v; }
  uint32_t get_KOI_style_mask() const { return KOI_style_mask; }
  uint8_t get_KOI_is_full_screen() const { return KOI_is_full_screen; }
  void set_KOI_is_full_screen(uint8_t v) { KOI_is_full_screen = v; }
  // Enters or leaves full screen when the style has the full-screen bit
  // (nothing otherwise): the state turns and the delegate hears of it
  // ("KOTN_window_will_enter_full_screen:" or
  // "KOTN_window_will_exit_full_screen:", when it answers).
  virtual void KOI_toggle_full_screen(ZQ_Root *sender);
  ZQ_Root *get_KOI_delegate() { return KOI_delegate; }
  void set_KOI_delegate(ZQ_Root *v) { KOI_delegate = v; }
  uint8_t get_KOI_needs_saving() { return KOI_needs_saving; }
  void set_KOI_needs_saving(uint8_t v) { KOI_needs_saving = v; }
  uint8_t get_KOI_ignores_mouse_events() { return KOI_ignores_mouse_events; }
  virtual void set_KOI_ignores_mouse_events(uint8_t v) { KOI_ignores_mouse_events = v; }
  uint8_t get_KOI_hides_on_deactivate() { return KOI_hides_on_deactivate; }
  void set_KOI_hides_on_deactivate(uint8_t v) { KOI_hides_on_deactivate = v; }
  float get_KOI_backing_scale_factor() { return KOI_backing_scale_factor; }
  void set_KOI_backing_scale_factor(float v) { KOI_backing_scale_factor = v; }
  ZQ_Root *get_KOI_first_responder() { return KOI_first_responder; }
  void set_KOI_first_responder(ZQ_Root *v) { KOI_first_responder = v; }
  ZQ_Root *get_KOI_initial_first_responder() { return KOI_initial_first_responder; }
  void set_KOI_initial_first_responder(ZQ_Root *v) { KOI_initial_first_responder = v; }
  ZQ_Root *get_KOI_screen() { return KOI_screen; }

 protected:
  ~KOI_Window() override;
  // Made fresh for each window: the content view and the colour.
  void make_parts(KOT_Rectangle rectangle);
};

class KOI_Document_Window : public KOI_Window {
  ZQ_DECLARE_CLASS(KOI_Document_Window)
  KOI_Document_Window *KOF_init() override;
  // The document window class the documents register; the facade itself
  // without one.
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Screen : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Screen)
  KOT_Rectangle KOI_frame = {};
  KOT_Rectangle KOI_visible_frame = {};

  KOI_Screen *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  // The window layer's screen (1440 x 900), shared.
  static KOI_Screen *KOI_main_screen();
  virtual KOT_Rectangle get_KOI_frame() { return KOI_frame; }
  virtual KOT_Rectangle get_KOI_visible_frame() { return KOI_visible_frame; }
};

// A window of the window layer with the kit's operations.
class KOT_Platform_Window : public KOI_Window {
  ZQ_DECLARE_CLASS(KOT_Platform_Window)

  ZQP_Window *platform_window = nullptr;  // owned
  uint8_t is_miniaturized = 0;

  KOI_Window *KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      KOT_Rectangle rectangle, uint32_t style_mask, uint32_t backing_type, uint8_t is_defer) override;
  ZQP_Window *get_KOT_platform_window() { return platform_window; }
  // The kit window a layer window belongs to, or nil.
  static KOT_Platform_Window *KOT_window_of_platform_window(ZQP_Window *window);
  // The layer's style mask of the window.
  uint32_t get_KOT_style_mask();
  // Event delivery: the window's normal handling (the layer's handler).
  virtual void KOT_send_event(const ZQP_Native_Event *event);
  // Posts the window notification with this window as its object.
  virtual void KOT_post_window_notification(uint32_t which);

  void KOI_update_to_frame_do_display(KOT_Rectangle frame, uint8_t display) override;
  void KOI_update_to_content_size(double width, double height) override;
  void KOI_update_title(KOF_String *title) override;
  void KOI_update_needs_saving(uint8_t flag) override;
  void KOI_miniaturize() override;
  void KOI_make_key_and_order_front() override;
  void KOI_make_main_window() override;
  void KOI_order_front() override;
  void KOI_close() override;
  void KOI_perform_close() override;
  void KOI_order_out() override;
  void KOI_resign_main_window() override;
  void KOI_resign_key_window() override;
  // Answers through an answer callback when the sheet ends (the sheet
  // must be a platform window too).
  void KOI_begin_sheet_target_action_context(KOI_Window *sheet, ZQ_Root *target, ZQ_Selector action,
                                             ZQ_Root *context) override;
  void KOI_end_sheet(KOI_Window *sheet) override;
  void KOI_end_sheet_return_code(KOI_Window *sheet, int64_t response) override;
  uint32_t get_KOI_window_level_type() override;
  void set_KOI_window_level_type(uint32_t code) override;
  uint32_t get_KOI_animation_behavior() override;
  void set_KOI_animation_behavior(uint32_t code) override;
  uint8_t get_KOI_is_visible() override;
  uint8_t get_KOI_is_key() override;
  uint8_t get_KOI_is_main() override;
  uint8_t get_KOI_is_sheet() override;
  ZQ_Root *get_KOI_attached_sheet() override;
  uint8_t get_KOI_can_become_main_window() override;
  uint8_t get_KOI_can_become_key_window() override;
  void set_KOI_is_on_windows_menu(uint8_t v) override;
  void set_KOI_alpha_value(float v) override;
  void set_KOI_is_opaque(uint8_t v) override;
  void set_KOI_has_shadow(uint8_t v) override;
  void set_KOI_accepts_mouse_moved_records(uint8_t v) override;
  void set_KOI_ignores_mouse_events(uint8_t v) override;

 protected:
  ~KOT_Platform_Window() override;
  // Makes the layer window (subclasses make their own kind).
  virtual ZQP_Window *make_platform_window(KOT_Rectangle rectangle, uint32_t style_mask);
};

// A floating window that ignores all input and never becomes key or main.
class KOT_Borderless_Window : public KOT_Platform_Window {
  ZQ_DECLARE_CLASS(KOT_Borderless_Window)
  KOI_Window *KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      KOT_Rectangle rectangle, uint32_t style_mask, uint32_t backing_type, uint8_t is_defer) override;
  void KOT_send_event(const ZQP_Native_Event *event) override;

 protected:
  ZQP_Window *make_platform_window(KOT_Rectangle rectangle, uint32_t style_mask) override;
};

// What an overlay window asks of the presenter whose panel it shows (the
// selector presenter of the part model overrides these).
class KOT_Selector_Presenter_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Selector_Presenter_Interface)
  // The panel presented; its selector manager dismisses it
  // ("get_KOT_selector_manager", then "KOT_dismiss_selector:").
  virtual ZQ_Root *get_KOT_presented_panel();
  virtual ZQ_Root *KOT_hit_view_for_event(KOT_Event_Record *record);

  // What a selector panel asks of its presenter; the part model's presenter
  // places the panel's container. Each presenting operation answers YES
  // when the panel was shown.
  virtual uint8_t get_KOT_is_shown();
  virtual void set_KOT_presentation_style(uint32_t style);
  // The preferred content size of the panel (width, height).
  virtual void set_KOT_panel_size(KOT_Point size);
  virtual void set_KOT_placement(uint32_t placement);
  // At a page point of a host view.
  virtual uint8_t KOT_present_in_view_at_point(ZQ_Root *host_view, KOT_Point point);
  // At the location of an event record, in the record's view.
  virtual uint8_t KOT_present_for_event_record(KOT_Event_Record *record);
  // Anchored at an event record (re-presented at its location).
  virtual uint8_t KOT_present_at_event_record(KOT_Event_Record *record);
  // Beside (mode 1) or at the centre of (mode 2) a graphic of a host view.
  virtual uint8_t KOT_present_at_in_view_mode(ZQ_Root *graphic, ZQ_Root *host_view, uint32_t mode);
  // Beside a view shown in (or being) the host view.
  virtual uint8_t KOT_present_next_to_view_in_view(ZQ_Root *view, ZQ_Root *host_view);
  // The panels' name of the same placement: over the view's bounds when
  // both views are one, else over its frame in its superview.
  uint8_t KOT_present_over_view_in_view(ZQ_Root *view, ZQ_Root *host_view) {
    return KOT_present_next_to_view_in_view(view, host_view);
  }
  virtual uint8_t KOT_update_presentation();
  virtual void KOT_close_panel();
  virtual void KOT_hide_panel();
  // Told when the presenter's own window becomes key or main.
  virtual void KOT_window_did_become_key(ZQ_Root *notification);
  // The target view's document while presented, nil when closed.
  virtual void KOT_adopt_controls_context_for(ZQ_Root *document, ZQ_Root *context);
  virtual void KOT_load_background_for_kind_name(ZQ_Root *panel, uint32_t kind, KOF_String *name);
  // The selector manager of the panels nested in the presented one.
  virtual ZQ_Root *get_KOT_attachment_list();
};

// The transparent window a selector panel is presented in; a click
// outside the panel, Escape or command-W dismisses it.
class KOT_Overlay_Window : public KOT_Platform_Window {
  ZQ_DECLARE_CLASS(KOT_Overlay_Window)

  KOT_Selector_Presenter_Interface *owner = nullptr;  // not owned
  uint8_t is_active = 0;
  KOF_String *registration_name = nullptr;  // owned

  virtual KOT_Overlay_Window *KOT_init_with_owner_size(KOT_Selector_Presenter_Interface *presenter, double width,
                                                       double height);
  KOT_Overlay_Window *sent_init_with_owner_size(KOT_Selector_Presenter_Interface *presenter, KOT_Point size) {
    return KOT_init_with_owner_size(presenter, size.x, size.y);
  }
  // 1 or 3: active at the normal level; 2: inactive, ignoring the mouse.
  virtual void KOT_set_presentation_mode(uint32_t code);
  void KOT_send_event(const ZQP_Native_Event *event) override;
  // Dismisses the presented panel through its selector manager.
  virtual void KOT_dismiss_presented_panel();
  uint8_t KOI_become_first_responder() override { return 0; }
  KOF_String *KOI_registration_name() override { return registration_name; }
  void KOI_update_to_registration_name(KOF_String *name);
  // The view search first; when it finds nothing, the window itself when
  // the name is its registration name, else nil.
  ZQ_Root *KOI_view_with_registration_name(KOF_String *name) override;
  KOT_Selector_Presenter_Interface *get_KOT_owner() { return owner; }
  void set_KOT_owner(KOT_Selector_Presenter_Interface *value) { owner = value; }
  uint8_t get_KOT_is_active() { return is_active; }
  void set_KOT_is_active(uint8_t value) { is_active = value; }

 protected:
  ~KOT_Overlay_Window() override;
  ZQP_Window *make_platform_window(KOT_Rectangle rectangle, uint32_t style_mask) override;
};

extern "C" {
// The layer's level of a kit level code (unknown codes: normal).
int32_t KOI_platform_level_of_code(uint32_t code);
// The kit code read back from a layer level.
uint32_t KOI_code_of_platform_level(int32_t level);
// Kit style bits as the layer keeps them (titled, closable,
// miniaturizable, resizable and full-screen: mask 0x400F).
uint32_t KOI_platform_style_mask(uint32_t mask);
// Animation codes outside 2 to 5 become 0.
uint32_t KOI_checked_animation_behavior(uint32_t code);
void KOI_window_class_setup(int32_t command);
}
