// The widget host view: the view a page view lives in on screen. It draws
// nothing itself; it holds the view master and hands what the window
// system delivers (mouse, key, scroll-wheel and cursor events as event
// records, drags, geometry changes, window moves) to the view's layers. It
// picks the layer that takes an event, keeps the tracking area, scrolls
// while a drag rests near an edge and converts between view and page
// units. The graph engine's graphic view subclasses it and draws.
//
// Window-system events arrive through the KOT_mouse_down: ... entries
// (a headless window or a test hands them in); "the platform's handling"
// is the model view's own: the record climbs to the superview.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/kit/koi_view.h"

class KOF_Object_Array;
class KOF_String_List;
class KOT_Event_Record;
class KOT_Native_Event;
class KOT_Timer_Source;
class KOT_View_Master;
class KOT_Control_Layer;
class KOT_Page_Layer;

// A scaling record {a11, a12, a21, a22, tx, ty}; only a11 and a22 are used.
struct KOT_View_Transform {
  double a11 = 1, a12 = 0, a21 = 0, a22 = 1, tx = 0, ty = 0;
};

// What the window style held for the current drag.
enum KOT_Saved_Window_Style : uint32_t {
  KOT_SAVED_STYLE_NONE = 0,       // no drag under way
  KOT_SAVED_STYLE_UNCHANGED = 1,  // the style was left as it was
  KOT_SAVED_STYLE_RESIZABLE = 2,  // the resizable bit was removed
};

// Window style bits the drag looks at.
enum KOT_Host_Window_Style : uint32_t {
  KOT_WINDOW_STYLE_RESIZABLE = 8,
  KOT_WINDOW_STYLE_FULL_SCREEN = 16384,
};

// The tracking area's options: entered and exited, moved, cursor update,
// always active, in the visible rectangle.
enum : uint32_t { KOT_TRACKING_AREA_OPTIONS = 647 };

// Autoscrolling: the margin near an edge, the timer's period.
constexpr double KOT_AUTOSCROLL_MARGIN = 25.0;
constexpr uint64_t KOT_AUTOSCROLL_PERIOD_NANOSECONDS = 250000000;

// A dragging session the host view starts, as handed to the window
// system's drag machinery: one item (a copy service's representation types
// and data, or a file path) over a frame, with the image as its contents.
struct KOT_Drag_Session_Request {
  enum Kind : uint32_t { ITEMS = 1, FILE = 2 } kind = ITEMS;
  ZQ_Root *view = nullptr;          // the host view that starts it
  ZQ_Root *image = nullptr;         // the item's contents (nil for a file)
  KOT_Rectangle frame = {};         // the item's frame in the view
  KOF_String_List *types = nullptr; // the copy service's representation types
  ZQ_Root *copy_service = nullptr;  // supplies the data of those types
  ZQ_Root *source = nullptr;        // the dragging source
  KOT_Native_Event *event = nullptr;  // the event that began the drag
  std::string path;                 // the file of a file drag
  uint32_t formation = 1;           // dragging formation: 1 none
  uint8_t slides_back = 1;          // animates back on cancel or failure
};

// What starts dragging sessions; answers the window system's result (0:
// no session). Without one installed no session starts; the window layer
// (or a test) installs its own, and an empty function removes it.
using KOT_Drag_Session_Starter = std::function<uint8_t(const KOT_Drag_Session_Request &)>;
void KOT_set_drag_session_starter(KOT_Drag_Session_Starter starter);
// The window layer's own starter: each request begins the platform's drag
// session with the item's image centred on its frame (a file drag, which
// has no image, too) and answers 1; the session stays the current one
// until the next request.
KOT_Drag_Session_Starter KOT_platform_drag_session_starter();
// The platform drag session the last request began (never nil; not
// dragging before the first).
struct ZQP_Drag_Session;
ZQP_Drag_Session *KOT_current_platform_drag_session();

class KOT_Widget_Host_View : public KOI_View {
  ZQ_DECLARE_CLASS(KOT_Widget_Host_View)

  // Released when the host view goes; setters store without retaining.
  KOT_View_Master *view_master = nullptr;
  uint8_t host_flag = 0;
  // The tracking area: present, its rectangle and options.
  uint8_t has_tracking_area = 0;
  KOT_Rectangle tracking_rectangle = {};
  uint32_t tracking_options = 0;
  uint32_t saved_window_style = KOT_SAVED_STYLE_NONE;
  KOT_Event_Record *drag_record = nullptr;       // owned
  KOT_Timer_Source *autoscroll_timer = nullptr;  // owned
  KOT_View_Transform to_view_transform;
  KOT_View_Transform from_view_transform;

  KOT_Widget_Host_View *KOF_init() override;
  KOT_Widget_Host_View *KOI_init_with_frame(KOT_Rectangle frame) override;

  // ---- Binding ----
  // Stores the view master and binds its layers to this view.
  virtual void set_KOT_hosted_layer(KOT_View_Master *master);
  KOT_View_Master *get_KOT_view_master() { return view_master; }
  void set_KOT_view_master(KOT_View_Master *master) { view_master = master; }
  uint8_t get_KOT_host_flag() { return host_flag; }
  void set_KOT_host_flag(uint8_t value) { host_flag = value; }
  // Told after every change of frame, bounds or scroll position (empty).
  virtual void KOT_view_geometry_did_change();
  KOF_String *KOI_registration_name() override;
  KOI_View *KOI_view_with_registration_name(KOF_String *name) override;
  void KOI_append_changed_views_to_array(KOF_Object_Array *array) override;
  // Sets frame and bounds through the model view's own setters.
  virtual void KOI_update_to_super_bounds_self_bounds(KOT_Rectangle frame, KOT_Rectangle bounds);
  // The page as dictionary data (nil here).
  virtual ZQ_Root *KOT_export_definition_data();
  virtual uint8_t KOT_is_opaque();

  // ---- Conversions (in place) ----
  virtual void KOT_scale_rectangle_to_view(KOT_Rectangle *rectangle);
  // The cell edit panels' name of the page-to-view scaling.
  void KOT_scale_page_rect_to_view(KOT_Rectangle *rectangle) { KOT_scale_rectangle_to_view(rectangle); }
  virtual void KOT_scale_page_rectangle(KOT_Rectangle *rectangle);
  virtual void KOT_scale_rectangle_from_view(KOT_Rectangle *rectangle);
  // The view's bounds into page units: the same from-view scaling.
  void KOT_scale_bounds_from_view(KOT_Rectangle *rectangle) { KOT_scale_rectangle_from_view(rectangle); }
  virtual void KOT_scale_view_rectangle(KOT_Rectangle *rectangle);
  void KOI_flip_point(KOT_Point *point) override;
  // Window coordinates to this view's.
  virtual void KOT_convert_event_location(KOT_Event_Record *record);

  // ---- Which layer takes an event ----
  // Control layer unless in mode 1, else page layer unless in mode 1.
  virtual ZQ_Root *KOT_mouse_layer();
  // Control layer in mode 0, else page layer in mode 0.
  virtual ZQ_Root *KOT_key_layer();

  // ---- Responder ----
  virtual uint8_t KOT_accepts_first_responder();
  uint8_t KOI_become_first_responder() override;
  uint8_t KOI_resign_first_responder() override { return 1; }
  virtual uint8_t KOT_accepts_first_mouse();
  virtual uint8_t KOT_mouse_down_can_move_window();
  KOI_View *KOI_hit_test(KOT_Point point) override;
  KOI_View *KOI_quorvel_view_at_point(KOT_Point point) override;
  // Whether the event falls on what the view shows: YES in the base.
  virtual uint8_t KOT_does_hit_event(KOT_Event_Record *record) {
    (void)record;
    return 1;
  }
  virtual uint8_t KOT_view_accepts_event(KOT_Event_Record *record);

  // ---- Window-system events ----
  virtual void KOT_mouse_down(KOT_Native_Event *event);
  virtual void KOT_mouse_dragged(KOT_Native_Event *event);
  virtual void KOT_mouse_up(KOT_Native_Event *event);
  virtual void KOT_mouse_moved(KOT_Native_Event *event);
  virtual void KOT_mouse_entered(KOT_Native_Event *event);
  virtual void KOT_mouse_exited(KOT_Native_Event *event);
  virtual void KOT_scroll_wheel(KOT_Native_Event *event);
  virtual uint8_t KOT_perform_key_equivalent(KOT_Native_Event *event);
  virtual void KOT_key_down(KOT_Native_Event *event);
  virtual void KOT_key_up(KOT_Native_Event *event);
  virtual void KOT_flags_changed(KOT_Native_Event *event);
  virtual void KOT_cursor_update(KOT_Native_Event *event);
  virtual uint8_t KOT_handle_mouse_down_event(KOT_Native_Event *event);
  virtual uint8_t KOT_handle_mouse_dragged_event(KOT_Native_Event *event);
  virtual uint8_t KOT_handle_mouse_up_event(KOT_Native_Event *event);

  // ---- Records ----
  virtual void KOT_window_perform_key_equivalent_using_record(KOT_Event_Record *record);
  virtual void KOT_window_key_down_using_record(KOT_Event_Record *record);
  virtual void KOT_window_key_up_using_record(KOT_Event_Record *record);
  virtual void KOT_window_flags_changed_using_record(KOT_Event_Record *record);
  virtual void KOT_window_scroll_wheel_using_record(KOT_Event_Record *record);
  virtual void KOT_window_mouse_entered_using_record(KOT_Event_Record *record);
  virtual void HK_show_status_text(KOT_Event_Record *record);
  virtual void KOT_window_mouse_moved_using_record(KOT_Event_Record *record);
  virtual void KOT_window_mouse_exited_using_record(KOT_Event_Record *record);
  virtual uint8_t KOT_window_mouse_down_using_record(KOT_Event_Record *record);
  virtual uint8_t KOT_window_mouse_dragged_using_record(KOT_Event_Record *record);
  virtual uint8_t KOT_window_mouse_up_using_record(KOT_Event_Record *record);
  virtual uint8_t KOT_perform_key_equivalent_with_record(KOT_Event_Record *record);
  virtual uint8_t KOT_key_down_with_record(KOT_Event_Record *record);
  virtual uint8_t KOT_end_input_editing();
  virtual uint8_t KOT_dismiss_selectors();
  uint8_t KOI_does_permit_scrolling() override;

  // ---- Drag and drop ----
  virtual void KOI_register_for_drag_using_copy_service(ZQ_Root *service);
  void KOI_unregister_dragged_types() override;
  // The types the view takes in drags (empty when not registered).
  KOF_String_List *get_KOT_dragged_types() { return dragged_types; }
  // A destination call (entered, updated, exited, prepare, perform,
  // conclude, ended, internal moved or ended): the selected layer's drag
  // handler takes it by name; 0 without a layer or handler.
  virtual uint64_t KOT_dragging_call_info(KOF_String *call, ZQ_Root *info);
  // A drag inside the view moved or ended: passed to the key layer's drag
  // handler under the same names, as the window system's calls are.
  void KOT_internal_drag_moved(ZQ_Root *info);
  void KOT_internal_drag_ended(ZQ_Root *info);
  // Starts a dragging session of one item whose data the copy service
  // provides, framed at the point with the image's size; the record's
  // platform event begins it. The offset and the flag are not used.
  virtual void KOI_drag_image_at_point_initial_offset_user_record_copy_service_source_slide_back(
      ZQ_Root *image, KOT_Point point, KOT_Point offset, KOT_Event_Record *record, ZQ_Root *copy_service,
      ZQ_Root *source, uint8_t slide_back);
  // Starts a file drag of the path from the rectangle; the window
  // system's answer.
  virtual uint8_t KOI_drag_path_from_rectangle_slide_back_user_record(KOF_String *path, KOT_Rectangle rectangle,
                                                                      uint8_t slide_back, KOT_Event_Record *record);

  // ---- Printing ----
  // The print operation of the view: asks the print dialog, then writes
  // one sheet of the view's size, drawn as the view draws itself (the
  // graphic view adds pagination), into a PDF file named after the view in
  // the temporary folder.
  void print(ZQ_Root *sender);
  // The same into the given file; the print result (0 cancelled, 1 done,
  // 2 failed).
  virtual int64_t KOT_print_into_file(KOF_String *path);

  // ---- Scrolling and geometry ----
  void KOI_update_to_frame_bounds(KOT_Rectangle frame, KOT_Rectangle bounds) override;
  void KOI_move_to_frame_origin(KOT_Point origin) override;
  void KOI_scroll_to_visible_rect(KOT_Rectangle rectangle) override;
  // Scrolls now (flag YES) toward an edge the drag rests near; YES when
  // there is somewhere to scroll to.
  virtual uint8_t KOT_autoscroll(uint8_t scroll_now);
  virtual void KOT_autoscroll_tick(ZQ_Root *argument);

  // ---- Window moves, tracking ----
  void KOI_view_will_move_to_window(ZQ_Root *window) override;
  void KOI_view_did_move_to_window() override;
  virtual void KOT_view_will_move_to_window(ZQ_Root *window);
  virtual void KOT_view_did_move_to_window();
  virtual void KOT_window_did_change_screen(ZQ_Root *notification);
  virtual void KOT_update_tracking_areas();
  virtual void KOT_change_event_mode(uint32_t mode);
  uint8_t get_KOT_has_tracking_area() { return has_tracking_area; }
  uint32_t get_KOT_saved_window_style() { return saved_window_style; }
  KOT_Event_Record *get_KOT_drag_record() { return drag_record; }
  KOT_Timer_Source *get_KOT_autoscroll_timer() { return autoscroll_timer; }

 protected:
  ~KOT_Widget_Host_View() override;
  KOT_Control_Layer *control_layer() const;
  KOT_Page_Layer *page_layer() const;
  uint8_t page_can_autoscroll(ZQ_Root *layer) const;
  void keep_drag_record(KOT_Event_Record *record);
  void end_autoscroll();
  uint64_t dragging_call_named(const char *name, ZQ_Root *info);
  void geometry_changed(bool size_changed, KOT_Rectangle old_bounds);

 private:
  KOF_String_List *dragged_types = nullptr;  // owned
  uint8_t observes_screen = 0;
};
