/*
 * Connects a view in the window system's view tree to the layers of a view master. Native events
 * arrive at the KOT_mouse_* and KOT_key_* methods, are wrapped in event records, have their
 * location converted from window to view coordinates, and go to the control layer or the page
 * layer, whichever the event modes choose. A second set of methods takes ready-made records along
 * the same path. A drag near the edge of a scrolled page also keeps a copy of its record and a
 * repeating timer, which mouse up and the destructor end. The same class starts drag sessions,
 * prints its bounds to a file, and passes moves, resizes and window changes on to the layers.
 */
#include "toolkit/model/view/kot_widget_host_view.h"

#include <cstring>
#include <string>

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/files/kof_resource_directory.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/log/zqp_system_log.h"
#include "platform/ui/drag/zqp_drag_session.h"
#include "platform/ui/print/zqp_print_runner.h"
#include "platform/ui/window/zqp_window.h"
#include "platform/ui/zqp_native_event.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/kit/kot_surface_drawing_device.h"
#include "toolkit/model/view/internal/kot_view_support.h"
#include "toolkit/model/view/kot_view_layers.h"
#include "toolkit/model/view/kot_view_master.h"

namespace {
// By hand: the window system's print action keeps its platform name, which
// menus send to the first responder.
const ZQ_Method_Entry k_host_view_methods[] = {
    ZQ_METHOD("print:", &KOT_Widget_Host_View::print),
};
}  // namespace

ZQ_DEFINE_CLASS(KOT_Widget_Host_View, KOI_View, k_host_view_methods, {})

namespace {

// Compares extents only, exactly and without a tolerance, so a pure move counts as the same size:
// x from 0 to 10 and x from 5 to 15 are both 10 wide.
bool host_view_same_size(KOT_Rectangle a, KOT_Rectangle b) {
  return a.maximum.x - a.minimum.x == b.maximum.x - b.minimum.x &&
         a.maximum.y - a.minimum.y == b.maximum.y - b.minimum.y;
}

// Uses just the two diagonal factors of the transform. Both edges are multiplied, so a rectangle
// that does not start at zero moves as well as grows: with a11 = 2, x from 10 to 20 becomes 20 to
// 40. A negative factor would leave minimum above maximum.
void host_view_scale(KOT_Rectangle *r, const KOT_View_Transform &t) {
  if (!r) return;
  r->minimum.x *= t.a11, r->maximum.x *= t.a11;
  r->minimum.y *= t.a22, r->maximum.y *= t.a22;
}

// The window-layer window of a view's window, nil for a model window.
KOT_Platform_Window *host_view_platform_window(ZQ_Root *window) {
  return dynamic_cast<KOT_Platform_Window *>(window);
}

// A new record of a window-system event delivered to the view.
KOT_Event_Record *host_view_record(KOT_Native_Event *event, KOI_View *view) {
  // The new record belongs to the caller; the event methods below put it straight into a ZQ_Ref,
  // which releases it on every return path. Its location is still in window coordinates.
  return (new KOT_Event_Record)->KOT_init_with_native_event_view(event, view);
}

// A driver of the calling thread's run loop, for views without a document
// (its timers keep a pointer to it, so it lives as long as the thread).
KOT_Run_Loop_Driver *host_view_stand_in_driver() {
  // Made on the first call in each thread and shared by the views of that thread that need it. The
  // pointer returned is borrowed, so callers must not release it.
  thread_local ZQ_Ref<KOT_Run_Loop_Driver> driver((new KOT_Run_Loop_Driver)->KOF_init());
  return driver.get();
}

// A null layer, or an object of another class, fails both casts and counts as taking no events.
uint32_t host_view_layer_mode(ZQ_Root *layer) {
  if (auto *control = dynamic_cast<KOT_Control_Layer *>(layer)) return control->get_KOT_event_mode();
  if (auto *page = dynamic_cast<KOT_Page_Layer *>(layer)) return page->get_KOT_event_mode();
  return KOT_EVENT_MODE_NONE;
}

}  // namespace

KOT_Widget_Host_View *KOT_Widget_Host_View::KOF_init() {
  KOI_View::KOF_init();
  host_flag = 0;
  saved_window_style = KOT_SAVED_STYLE_NONE;
  to_view_transform = KOT_View_Transform{};
  from_view_transform = KOT_View_Transform{};
  return this;
}

// The qualified call sets this class's defaults without running a subclass's KOF_init; the base
// class then takes the frame.
KOT_Widget_Host_View *KOT_Widget_Host_View::KOI_init_with_frame(KOT_Rectangle frame) {
  KOT_Widget_Host_View::KOF_init();
  KOI_View::KOI_init_with_frame(frame);
  return this;
}

// Autoscrolling ends first because its repeating timer has this view as its target and must not
// fire once the view is gone.
KOT_Widget_Host_View::~KOT_Widget_Host_View() {
  end_autoscroll();
  ZQ_RELEASE(drag_record);
  ZQ_RELEASE(dragged_types);
  ZQ_RELEASE(view_master);
}

// Null without a view master as well as without a control layer, so callers make one test for both
// cases.
KOT_Control_Layer *KOT_Widget_Host_View::control_layer() const {
  return view_master ? view_master->get_KOT_control_layer() : nullptr;
}

KOT_Page_Layer *KOT_Widget_Host_View::page_layer() const {
  return view_master ? view_master->get_KOT_page_layer() : nullptr;
}

// ---- Binding ----

void KOT_Widget_Host_View::set_KOT_hosted_layer(KOT_View_Master *master) {
  // A null master just clears the pointer. Otherwise each layer that is present gets this view as
  // its host, and layers that are missing are passed over, so the master's layers have to be in
  // place before this call; ones set later are not bound here.
  view_master = master;
  if (!master) return;
  if (KOT_Display_Layer *display = master->get_KOT_display_layer()) display->set_KOT_host_view(this);
  KOT_Page_Swapping_Layer *swapping = master->get_KOT_page_swapping_layer();
  if (swapping) swapping->set_KOT_host_view(this);
  if (KOT_Page_Layer *page = master->get_KOT_page_layer()) page->set_KOT_host_view(this);
  if (KOT_Coordinate_Layer *coordinates = master->get_KOT_coordinate_layer()) {
    // The coordinate layer gets the same bounds in two forms: multiplied by the from-view factors
    // as the view rectangle, and converted to window coordinates (the null view) as the page
    // rectangle. Both are taken once, at binding time.
    KOT_Rectangle view_rectangle = KOI_bounds;
    KOT_scale_view_rectangle(&view_rectangle);
    coordinates->set_KOT_view_rectangle(view_rectangle);
    KOT_Rectangle page_rectangle = KOI_bounds;
    KOI_convert_rectangle_to_view(&page_rectangle, nullptr);
    coordinates->set_KOT_page_rectangle(page_rectangle);
  }
  if (swapping) {
    // Bit k of the mask in byte k, as the bit's own value.
    uint64_t flags = 0;
    // With bits 1 and 4 set (mask 18), byte 1 becomes 2 and byte 4 becomes 16, giving
    // 0x1000000200. The cast to 64 bits comes before the shift because k = 4 and 5 shift by 32 and
    // 40. The top two bytes stay zero.
    for (uint32_t k = 0; k < 6; ++k) flags |= static_cast<uint64_t>(KOI_auto_resizing_mask & (1u << k)) << (8 * k);
    swapping->set_KOT_auto_resize_flags(flags);
  }
}

// Empty here. It is called at the start of a mouse down, after frame, bounds and scroll changes,
// and when the view has entered a window, so work placed here runs often.
void KOT_Widget_Host_View::KOT_view_geometry_did_change() {}

// The name is the page layer's, so it is null until a master with a page layer is bound. Lookup by
// name and the file name used for printing both rest on it.
KOF_String *KOT_Widget_Host_View::KOI_registration_name() {
  KOT_Page_Layer *page = page_layer();
  return page ? page->get_KOT_registration_name() : nullptr;
}

// The base class's search comes first, so a match found there wins over this view's own name.
// Lengths are compared before the bytes, which keeps memcmp inside both strings and stops a mere
// prefix from matching.
KOI_View *KOT_Widget_Host_View::KOI_view_with_registration_name(KOF_String *name) {
  if (KOI_View *found = KOI_View::KOI_view_with_registration_name(name)) return found;
  KOF_String *own = KOI_registration_name();
  if (!own || !name || own->length != name->length) return nullptr;
  return std::memcmp(own->characters, name->characters, name->length) == 0 ? this : nullptr;
}

// A hidden view, or one with an empty frame, cuts off its whole subtree. Otherwise the view goes
// in ahead of its subviews, and only if its page has display requests; the subviews are asked even
// when this view itself has none.
void KOT_Widget_Host_View::KOI_append_changed_views_to_array(KOF_Object_Array *array) {
  if (!array || KOI_is_hidden) return;
  // Written as negated comparisons so that a NaN edge is rejected along with zero and negative
  // extents.
  if (!(KOI_frame.minimum.x < KOI_frame.maximum.x) || !(KOI_frame.minimum.y < KOI_frame.maximum.y)) return;
  KOT_Page_Layer *page = page_layer();
  if (page && page->get_KOT_display_request_count() != 0) KOF_object_array_append(array, this);
  for (uint32_t i = 0; i < KOI_subviews_count(); ++i)
    if (KOI_View *view = KOI_view_at_index(i)) view->KOI_append_changed_views_to_array(array);
}

// The qualified call goes round this class's own KOI_update_to_frame_bounds. This method therefore
// runs the geometry hook directly, without going through geometry_changed.
void KOT_Widget_Host_View::KOI_update_to_super_bounds_self_bounds(KOT_Rectangle frame, KOT_Rectangle bounds) {
  KOI_View::KOI_update_to_frame_bounds(frame, bounds);
  KOT_view_geometry_did_change();
}

ZQ_Root *KOT_Widget_Host_View::KOT_export_definition_data() { return nullptr; }

// Without a display layer the view counts as not opaque.
uint8_t KOT_Widget_Host_View::KOT_is_opaque() {
  KOT_Display_Layer *display = view_master ? view_master->get_KOT_display_layer() : nullptr;
  return display ? display->get_KOT_is_opaque() : 0;
}

// ---- Conversions ----

void KOT_Widget_Host_View::KOT_scale_rectangle_to_view(KOT_Rectangle *r) { host_view_scale(r, to_view_transform); }
void KOT_Widget_Host_View::KOT_scale_page_rectangle(KOT_Rectangle *r) { host_view_scale(r, to_view_transform); }
void KOT_Widget_Host_View::KOT_scale_rectangle_from_view(KOT_Rectangle *r) { host_view_scale(r, from_view_transform); }
void KOT_Widget_Host_View::KOT_scale_view_rectangle(KOT_Rectangle *r) { host_view_scale(r, from_view_transform); }

// The flip comes before the scaling because the height is in unscaled bounds units. With a height
// of 100, both factors 0.5 and the point (10, 30), the result is (5, 35).
void KOT_Widget_Host_View::KOI_flip_point(KOT_Point *point) {
  if (!point) return;
  const double height = KOI_bounds.maximum.y - KOI_bounds.minimum.y;
  point->x = from_view_transform.a11 * point->x;
  point->y = from_view_transform.a22 * (height - point->y);
}

// Changes the record in place, so it must run once per record: a second call would convert a
// location that is already in view coordinates. Code that needs the window location later has to
// save it, or a copy of the record, beforehand.
void KOT_Widget_Host_View::KOT_convert_event_location(KOT_Event_Record *record) {
  if (record) KOI_convert_point_from_view(&record->location, nullptr);
}

// ---- Layer choice ----

ZQ_Root *KOT_Widget_Host_View::KOT_mouse_layer() {
  // The control layer wins whenever it takes events of any kind; the page layer gets the mouse
  // only when the control layer is missing or its mode is none. The result is null or one of those
  // two classes, which host_view_forward depends on.
  KOT_Control_Layer *control = control_layer();
  if (control && control->get_KOT_event_mode() != KOT_EVENT_MODE_NONE) return control;
  KOT_Page_Layer *page = page_layer();
  if (page && page->get_KOT_event_mode() != KOT_EVENT_MODE_NONE) return page;
  return nullptr;
}

// Keys need the mode that takes all events, so mouse and keys can go to different layers: with the
// control layer mouse-only and the page layer taking all, clicks reach the control layer and keys
// the page layer.
ZQ_Root *KOT_Widget_Host_View::KOT_key_layer() {
  KOT_Control_Layer *control = control_layer();
  if (control && control->get_KOT_event_mode() == KOT_EVENT_MODE_ALL) return control;
  KOT_Page_Layer *page = page_layer();
  if (page && page->get_KOT_event_mode() == KOT_EVENT_MODE_ALL) return page;
  return nullptr;
}

// The record operations a control or page layer takes.
enum Host_View_Call : uint32_t {
  HOST_VIEW_DOWN, HOST_VIEW_DRAGGED, HOST_VIEW_UP, HOST_VIEW_MOVED, HOST_VIEW_ENTERED, HOST_VIEW_EXITED,
  HOST_VIEW_WHEEL, HOST_VIEW_EQUIVALENT, HOST_VIEW_KEY_DOWN, HOST_VIEW_KEY_UP, HOST_VIEW_FLAGS, HOST_VIEW_STATUS,
};

// Sends a record operation to a control or page layer (both have the same
// event operations); the answer of the mouse down, dragged and up ones.
template <class Layer>
static uint8_t host_view_send_to(Layer *layer, Host_View_Call call, KOT_Event_Record *record) {
  switch (call) {
    case HOST_VIEW_DOWN: return layer->KOT_window_mouse_down_using_record(record);
    case HOST_VIEW_DRAGGED: return layer->KOT_window_mouse_dragged_using_record(record);
    case HOST_VIEW_UP: return layer->KOT_window_mouse_up_using_record(record);
    case HOST_VIEW_MOVED: layer->KOT_window_mouse_moved_using_record(record); break;
    case HOST_VIEW_ENTERED: layer->KOT_window_mouse_entered_using_record(record); break;
    case HOST_VIEW_EXITED: layer->KOT_window_mouse_exited_using_record(record); break;
    case HOST_VIEW_WHEEL: layer->KOT_window_scroll_wheel_using_record(record); break;
    case HOST_VIEW_EQUIVALENT: layer->KOT_window_perform_key_equivalent_using_record(record); break;
    case HOST_VIEW_KEY_DOWN: layer->KOT_window_key_down_using_record(record); break;
    case HOST_VIEW_KEY_UP: layer->KOT_window_key_up_using_record(record); break;
    case HOST_VIEW_FLAGS: layer->KOT_window_flags_changed_using_record(record); break;
    case HOST_VIEW_STATUS: layer->HK_show_status_text(record); break;
  }
  // The operations that break out of the switch have no answer, so 0 here does not mean the record
  // was refused. For those, callers look at the record's is_handled.
  return 0;
}

// The casts recover the concrete class that the template needs. A null layer fails both and gives
// 0, which is why many callers pass the result of KOT_mouse_layer or KOT_key_layer without testing
// it.
static uint8_t host_view_forward(ZQ_Root *layer, Host_View_Call call, KOT_Event_Record *record) {
  if (auto *control = dynamic_cast<KOT_Control_Layer *>(layer)) return host_view_send_to(control, call, record);
  if (auto *page = dynamic_cast<KOT_Page_Layer *>(layer)) return host_view_send_to(page, call, record);
  return 0;
}

// ---- Responder ----

uint8_t KOT_Widget_Host_View::KOT_accepts_first_responder() { return KOT_key_layer() ? 1 : 0; }
uint8_t KOT_Widget_Host_View::KOI_become_first_responder() { return KOT_key_layer() ? 1 : 0; }
// Depends on the mouse layer, not the key layer, so a view whose layers are mouse-only can take a
// first click while it refuses to become first responder.
uint8_t KOT_Widget_Host_View::KOT_accepts_first_mouse() { return KOT_mouse_layer() ? 1 : 0; }
uint8_t KOT_Widget_Host_View::KOT_mouse_down_can_move_window() { return KOT_mouse_layer() ? 1 : 0; }
// Hit tests and the answers of mouse down and mouse up all go through this test. A version that
// answered 0 for some record would make the view itself invisible to hits at that point.
uint8_t KOT_Widget_Host_View::KOT_view_accepts_event(KOT_Event_Record *) { return 1; }

// A mouse-down record at a point of this view, for hit tests.
static uint8_t host_view_accepts_point(KOT_Widget_Host_View *view, KOT_Point point) {
  // The point comes in this view's coordinates. It is converted to the window and then back by
  // KOT_convert_event_location, so the acceptance test sees a record prepared in the same way as
  // one from a real mouse down.
  ZQ_Ref<KOT_Event_Record> record((new KOT_Event_Record)->KOF_init());
  record->type = KOT_EVENT_LEFT_MOUSE_DOWN;
  record->category = KOT_EVENT_CATEGORY_MOUSE;
  record->click_count = 1;
  record->view = view;
  record->window = view->get_KOI_window();
  KOT_Point in_window = point;
  view->KOI_convert_point_to_view(&in_window, nullptr);
  record->location = in_window;
  view->KOT_convert_event_location(record.get());
  return view->KOT_view_accepts_event(record.get());
}

// Without a mouse layer the subviews are not asked either, so the whole subtree drops out of hit
// testing. A hit on a subview passes through unchanged; only a hit on this view itself is put to
// the acceptance test.
KOI_View *KOT_Widget_Host_View::KOI_hit_test(KOT_Point point) {
  if (!KOT_mouse_layer()) return nullptr;
  KOI_View *hit = KOI_View::KOI_hit_test(point);
  if (hit != this) return hit;
  return host_view_accepts_point(this, point) ? this : nullptr;
}

// The point is compared with the frame, so it is in the superview's coordinates, and points
// exactly on an edge count as inside.
KOI_View *KOT_Widget_Host_View::KOI_quorvel_view_at_point(KOT_Point point) {
  if (!KOT_mouse_layer()) return nullptr;
  if (point.x < KOI_frame.minimum.x || point.x > KOI_frame.maximum.x || point.y < KOI_frame.minimum.y ||
      point.y > KOI_frame.maximum.y)
    return nullptr;
  // With no superview the conversion is done by offset: for a frame starting at (10, 20), bounds
  // starting at (0, 5) and the point (15, 30), the own point is (5, 15).
  KOT_Point own = point;
  if (KOI_superview) KOI_superview->KOI_convert_point_to_view(&own, this);
  else own = {point.x - KOI_frame.minimum.x + KOI_bounds.minimum.x, point.y - KOI_frame.minimum.y + KOI_bounds.minimum.y};
  // Runs from the last subview to the first, so where siblings overlap the later one is found.
  // Testing before decrementing lets the unsigned index stop at zero without wrapping, even with
  // no subviews.
  for (uint32_t i = KOI_subviews_count(); i-- > 0;) {
    KOI_View *sub = KOI_view_at_index(i);
    if (KOI_View *found = sub ? sub->KOI_quorvel_view_at_point(own) : nullptr) return found;
  }
  return host_view_accepts_point(this, own) ? this : nullptr;
}

// ---- Window-system events ----

void KOT_Widget_Host_View::KOT_mouse_down(KOT_Native_Event *event) {
  // The base class gets the event when there is no mouse layer or the view does not accept it. It
  // gets a new record, whose location is still in window coordinates; the one made inside the
  // handler has been converted.
  if (KOT_handle_mouse_down_event(event)) return;
  ZQ_Ref<KOT_Event_Record> record(host_view_record(event, this));
  KOI_View::KOI_mouse_down_using_record(record.get());
}

void KOT_Widget_Host_View::KOT_mouse_dragged(KOT_Native_Event *event) { KOT_handle_mouse_dragged_event(event); }
void KOT_Widget_Host_View::KOT_mouse_up(KOT_Native_Event *event) { KOT_handle_mouse_up_event(event); }

// Whether the window's content view hit-tests to this view at the event.
static bool host_view_is_under(KOT_Widget_Host_View *view, KOT_Native_Event *event) {
  // Needs a KOI_Window with a content view and an event that carries platform data; otherwise the
  // answer is false. Since the test starts at the content view, another view lying over this one
  // also makes it false.
  auto *window = dynamic_cast<KOI_Window *>(view->get_KOI_window());
  KOI_View *content = window ? window->get_KOI_content_view() : nullptr;
  if (!content || !event || !event->event) return false;
  KOT_Point p{event->event->x, event->event->y};
  content->KOI_convert_point_from_view(&p, nullptr);
  return content->KOI_hit_test(p) == view;
}

// A move that does not hit this view, for instance because a subview covers the point, is reported
// to the layer as an exit. The layer can therefore get several exits in a row and must tolerate
// them.
void KOT_Widget_Host_View::KOT_mouse_moved(KOT_Native_Event *event) {
  if (!host_view_is_under(this, event)) {
    KOT_mouse_exited(event);
    return;
  }
  ZQ_Ref<KOT_Event_Record> record(host_view_record(event, this));
  KOT_convert_event_location(record.get());
  host_view_forward(KOT_mouse_layer(), HOST_VIEW_MOVED, record.get());
}

void KOT_Widget_Host_View::KOT_mouse_entered(KOT_Native_Event *event) {
  if (!host_view_is_under(this, event)) return;
  ZQ_Ref<KOT_Event_Record> record(host_view_record(event, this));
  KOT_convert_event_location(record.get());
  host_view_forward(KOT_mouse_layer(), HOST_VIEW_ENTERED, record.get());
}

// No hit test here: the pointer is normally outside the view by now, and KOT_mouse_moved calls
// this precisely when that test has failed.
void KOT_Widget_Host_View::KOT_mouse_exited(KOT_Native_Event *event) {
  ZQ_Ref<KOT_Event_Record> record(host_view_record(event, this));
  KOT_convert_event_location(record.get());
  host_view_forward(KOT_mouse_layer(), HOST_VIEW_EXITED, record.get());
}

void KOT_Widget_Host_View::KOT_scroll_wheel(KOT_Native_Event *event) {
  ZQ_Ref<KOT_Event_Record> record(host_view_record(event, this));
  ZQ_Root *layer = KOT_mouse_layer();
  if (layer) {
    KOT_Point window_location = record->location;
    KOT_convert_event_location(record.get());
    host_view_forward(layer, HOST_VIEW_WHEEL, record.get());
    if (record->is_handled) return;
    record->location = window_location;
  }
  // The platform's handling: the record climbs, so an enclosing scroll
  // view scrolls.
  if (ZQ_Root *scroll = KOI_enclosing_scroll_view()) {
    auto *scroll_view = static_cast<KOI_Scroll_View *>(scroll);
    KOT_Rectangle visible = KOI_visible_rectangle();
    // An event without platform data scrolls by zero. The deltas are subtracted from the visible
    // rectangle: with y from 100 to 300 and delta_y = 10, the scroll view is asked to show 90 to
    // 290.
    const double dx = event && event->event ? event->event->delta_x : 0;
    const double dy = event && event->event ? event->event->delta_y : 0;
    visible.minimum.x -= dx, visible.maximum.x -= dx;
    visible.minimum.y -= dy, visible.maximum.y -= dy;
    scroll_view->KOI_scroll_so_view_shows_the_rectangle(this, visible);
  }
}

uint8_t KOT_Widget_Host_View::KOT_perform_key_equivalent(KOT_Native_Event *event) {
  ZQ_Ref<KOT_Event_Record> record(host_view_record(event, this));
  // Only the window's first responder offers the key to its layer; otherwise the base class
  // handles it and its answer is returned. As first responder, this view answers 1 only if the
  // layer marked the record handled, and the base class still gets a record that was not.
  auto *window = dynamic_cast<KOI_Window *>(KOI_window);
  if (!window || window->get_KOI_first_responder() != this) return KOI_View::KOI_perform_key_equivalent_using_record(record.get());
  ZQ_Root *layer = KOT_key_layer();
  if (!layer) {
    KOI_View::KOI_perform_key_equivalent_using_record(record.get());
    return 0;
  }
  KOT_convert_event_location(record.get());
  host_view_forward(layer, HOST_VIEW_EQUIVALENT, record.get());
  if (record->is_handled) return 1;
  KOI_View::KOI_perform_key_equivalent_using_record(record.get());
  return 0;
}

// Key-down, key-up and flags-changed: to the key layer, else (or when not
// handled) the platform's handling.
static void host_view_key(KOT_Widget_Host_View *view, KOT_Native_Event *event, Host_View_Call call,
                          KOI_Event_Operation operation) {
  ZQ_Ref<KOT_Event_Record> record(host_view_record(event, view));
  if (ZQ_Root *layer = view->KOT_key_layer()) {
    view->KOT_convert_event_location(record.get());
    host_view_forward(layer, call, record.get());
    if (record->is_handled) return;
  }
  // The qualified calls go to the base class's handling directly, so an unhandled key cannot come
  // back into this class's overrides.
  if (operation == KOI_KEY_DOWN) view->KOI_View::KOI_key_down_using_record(record.get());
  if (operation == KOI_KEY_UP) view->KOI_View::KOI_key_up_using_record(record.get());
}

void KOT_Widget_Host_View::KOT_key_down(KOT_Native_Event *event) { host_view_key(this, event, HOST_VIEW_KEY_DOWN, KOI_KEY_DOWN); }
void KOT_Widget_Host_View::KOT_key_up(KOT_Native_Event *event) { host_view_key(this, event, HOST_VIEW_KEY_UP, KOI_KEY_UP); }
void KOT_Widget_Host_View::KOT_flags_changed(KOT_Native_Event *event) {
  // The operation passed here matches neither test at the end of host_view_key, so a flags change
  // that the layer leaves unhandled simply ends there.
  host_view_key(this, event, HOST_VIEW_FLAGS, KOI_PERFORM_KEY_EQUIVALENT);
}

void KOT_Widget_Host_View::KOT_cursor_update(KOT_Native_Event *event) {
  ZQ_Ref<KOT_Event_Record> record(host_view_record(event, this));
  KOT_convert_event_location(record.get());
  host_view_forward(KOT_mouse_layer(), HOST_VIEW_STATUS, record.get());
}

// Only the page layer scrolls by dragging. When the control layer takes the mouse, the layer
// differs from the page and the answer is 0. A page layer implies a view master, so view_master
// needs no test of its own here.
uint8_t KOT_Widget_Host_View::page_can_autoscroll(ZQ_Root *layer) const {
  KOT_Page_Layer *page = page_layer();
  if (!page || layer != page) return 0;
  KOT_Page_Swapping_Layer *swapping = view_master->get_KOT_page_swapping_layer();
  return swapping && swapping->get_KOT_does_scroll() ? 1 : 0;
}

// Must be called before the record's location is converted: KOT_autoscroll and KOT_autoscroll_tick
// convert the kept location themselves, each time against the current scroll position. Keeping a
// copy also protects it from the conversion that the caller does next on its own record.
void KOT_Widget_Host_View::keep_drag_record(KOT_Event_Record *record) {
  if (drag_record) {
    drag_record->KOT_copy_from(record);
  } else {
    drag_record = (new KOT_Event_Record)->KOT_init_with_record(record);
  }
}

// May be called at any time; without a timer it does nothing. The timer is invalidated before the
// release because dropping this reference alone need not stop a repeating timer that its driver
// still holds.
void KOT_Widget_Host_View::end_autoscroll() {
  if (!autoscroll_timer) return;
  autoscroll_timer->KOF_invalidate();
  ZQ_RELEASE(autoscroll_timer);
}

uint8_t KOT_Widget_Host_View::KOT_handle_mouse_down_event(KOT_Native_Event *event) {
  KOT_view_geometry_did_change();
  ZQ_Root *layer = KOT_mouse_layer();
  if (!layer) return 0;
  const bool can_autoscroll = page_can_autoscroll(layer);
  const uint32_t mode = host_view_layer_mode(layer);
  ZQ_Ref<KOT_Event_Record> record(host_view_record(event, this));
  // The record is kept while its location is still in window coordinates. Passing 0 to
  // KOT_autoscroll only tests for a nearby edge and tells the page; nothing scrolls on the press
  // itself.
  if (can_autoscroll) {
    keep_drag_record(record.get());
    KOT_autoscroll(0);
  }
  KOT_convert_event_location(record.get());
  const uint8_t accepted = KOT_view_accepts_event(record.get());
  // A layer in mouse-only mode takes the click without taking the keyboard focus from the current
  // first responder.
  if (accepted && mode != KOT_EVENT_MODE_MOUSE_ONLY)
    if (auto *window = dynamic_cast<KOI_Window *>(KOI_window)) window->KOI_update_to_first_responder(this);
  // The layer gets the press even when the view did not accept it; the return value reports the
  // acceptance, not the layer's answer.
  host_view_forward(layer, HOST_VIEW_DOWN, record.get());
  return accepted;
}

// Works on the caller's record, not a copy: when it returns, the record's location is in this
// view's coordinates, so the caller must not have it converted again.
uint8_t KOT_Widget_Host_View::KOT_window_mouse_down_using_record(KOT_Event_Record *record) {
  KOT_view_geometry_did_change();
  ZQ_Root *layer = KOT_mouse_layer();
  if (!layer || !record) return 0;
  if (page_can_autoscroll(layer)) {
    keep_drag_record(record);
    KOT_autoscroll(0);
  }
  KOT_convert_event_location(record);
  const uint8_t accepted = KOT_view_accepts_event(record);
  if (accepted)
    if (auto *window = dynamic_cast<KOI_Window *>(KOI_window)) window->KOI_update_to_first_responder(this);
  host_view_forward(layer, HOST_VIEW_DOWN, record);
  return accepted;
}

uint8_t KOT_Widget_Host_View::KOT_handle_mouse_dragged_event(KOT_Native_Event *event) {
  ZQ_Root *layer = KOT_mouse_layer();
  if (!layer) return 0;
  const bool can_autoscroll = page_can_autoscroll(layer);
  ZQ_Ref<KOT_Event_Record> record(host_view_record(event, this));
  // Runs on the first drag after a press. The resizable bit is taken off the window so that the
  // drag cannot resize it, and the state records that it must be put back. The unchanged state
  // means there is nothing to restore, and it keeps later drags from looking again.
  if (saved_window_style == KOT_SAVED_STYLE_NONE) {
    KOT_Platform_Window *window = host_view_platform_window(KOI_window);
    ZQP_Window *platform = window ? window->get_KOT_platform_window() : nullptr;
    if (platform && (platform->style_mask & KOT_WINDOW_STYLE_RESIZABLE) &&
        !(platform->style_mask & KOT_WINDOW_STYLE_FULL_SCREEN)) {
      platform->style_mask &= ~static_cast<uint32_t>(KOT_WINDOW_STYLE_RESIZABLE);
      saved_window_style = KOT_SAVED_STYLE_RESIZABLE;
    } else {
      saved_window_style = KOT_SAVED_STYLE_UNCHANGED;
    }
  }
  if (can_autoscroll) {
    keep_drag_record(record.get());
    // The timer starts only once the pointer is near an edge that can scroll. It then runs until
    // the drag ends, even if the pointer leaves the edge, where its ticks do nothing; without it,
    // scrolling would stop whenever the mouse is held still.
    if (!autoscroll_timer && KOT_autoscroll(1)) {
      // The page layer needs no null test here because can_autoscroll is true only when it exists.
      KOT_Run_Loop_Driver *driver = kot_view_document_driver(page_layer()->get_KOT_document());
      if (!driver) driver = host_view_stand_in_driver();
      autoscroll_timer = driver->KOT_add_timer_interval_target_action_argument_repeats(
          KOF_Time_Value{0, KOT_AUTOSCROLL_PERIOD_NANOSECONDS}, this, ZQ_SEL("KOT_autoscroll_tick:"), this, 1);
    }
  }
  KOT_convert_event_location(record.get());
  // Unlike mouse down and mouse up, a drag returns the layer's own answer.
  return host_view_forward(layer, HOST_VIEW_DRAGGED, record.get());
}

uint8_t KOT_Widget_Host_View::KOT_window_mouse_dragged_using_record(KOT_Event_Record *record) {
  KOT_Control_Layer *control = control_layer();
  if (control && control->get_KOT_event_mode() != KOT_EVENT_MODE_NONE) {
    KOT_convert_event_location(record);
    return control->KOT_window_mouse_dragged_using_record(record);
  }
  KOT_Page_Layer *page = page_layer();
  if (!page || page->get_KOT_event_mode() == KOT_EVENT_MODE_NONE || !record) return 0;
  // Starts no timer and leaves the window style alone. If a timer is already running, its next
  // tick uses the location kept here.
  if (page_can_autoscroll(page)) keep_drag_record(record);
  KOT_convert_event_location(record);
  return page->KOT_window_mouse_dragged_using_record(record);
}

uint8_t KOT_Widget_Host_View::KOT_handle_mouse_up_event(KOT_Native_Event *event) {
  // While another button is still down the drag is not over, so the timer, the kept record and the
  // window style are left as they are and the layer hears nothing.
  if (ZQP_Event_Queue::shared().pressed_mouse_buttons() != 0) {
    ZQP_system_log("mouse up while a button is depressed");
    return 0;
  }
  ZQ_Root *layer = KOT_mouse_layer();
  if (!layer) return 0;
  ZQ_Ref<KOT_Event_Record> record(host_view_record(event, this));
  end_autoscroll();
  if (drag_record) {
    // The order matters: with the kept record gone, KOT_autoscroll(0) takes its no-record branch,
    // which tells the page that autoscrolling has ended and asks for a redraw. This relies on
    // ZQ_RELEASE leaving the field null.
    ZQ_RELEASE(drag_record);
    KOT_autoscroll(0);
  }
  // Puts the bit back only if a drag of this view took it away, so a window that was never
  // resizable does not become so. Resetting the state below lets the next drag look at the window
  // afresh.
  if (saved_window_style == KOT_SAVED_STYLE_RESIZABLE) {
    KOT_Platform_Window *window = host_view_platform_window(KOI_window);
    if (ZQP_Window *platform = window ? window->get_KOT_platform_window() : nullptr)
      platform->style_mask |= KOT_WINDOW_STYLE_RESIZABLE;
  }
  saved_window_style = KOT_SAVED_STYLE_NONE;
  KOT_convert_event_location(record.get());
  const uint8_t accepted = KOT_view_accepts_event(record.get());
  host_view_forward(layer, HOST_VIEW_UP, record.get());
  return accepted;
}

// Ends autoscrolling as the native path does, but has no window style to restore, since drags that
// arrive as records do not change it.
uint8_t KOT_Widget_Host_View::KOT_window_mouse_up_using_record(KOT_Event_Record *record) {
  ZQ_Root *layer = KOT_mouse_layer();
  if (!layer || !record) return 0;
  end_autoscroll();
  if (drag_record) {
    ZQ_RELEASE(drag_record);
    KOT_autoscroll(0);
  }
  KOT_convert_event_location(record);
  const uint8_t accepted = KOT_view_accepts_event(record);
  host_view_forward(layer, HOST_VIEW_UP, record);
  return accepted;
}

// ---- Records ----

void KOT_Widget_Host_View::KOT_window_perform_key_equivalent_using_record(KOT_Event_Record *record) {
  host_view_forward(KOT_key_layer(), HOST_VIEW_EQUIVALENT, record);
}

void KOT_Widget_Host_View::KOT_window_key_down_using_record(KOT_Event_Record *record) {
  KOT_convert_event_location(record);
  host_view_forward(KOT_key_layer(), HOST_VIEW_KEY_DOWN, record);
}

void KOT_Widget_Host_View::KOT_window_key_up_using_record(KOT_Event_Record *record) {
  KOT_convert_event_location(record);
  host_view_forward(KOT_key_layer(), HOST_VIEW_KEY_UP, record);
}

void KOT_Widget_Host_View::KOT_window_flags_changed_using_record(KOT_Event_Record *record) {
  KOT_convert_event_location(record);
  host_view_forward(KOT_key_layer(), HOST_VIEW_FLAGS, record);
}

void KOT_Widget_Host_View::KOT_window_scroll_wheel_using_record(KOT_Event_Record *record) {
  KOT_convert_event_location(record);
  host_view_forward(KOT_mouse_layer(), HOST_VIEW_WHEEL, record);
}

void KOT_Widget_Host_View::KOT_window_mouse_entered_using_record(KOT_Event_Record *record) {
  KOT_convert_event_location(record);
  host_view_forward(KOT_mouse_layer(), HOST_VIEW_ENTERED, record);
}

void KOT_Widget_Host_View::HK_show_status_text(KOT_Event_Record *record) {
  KOT_convert_event_location(record);
  host_view_forward(KOT_mouse_layer(), HOST_VIEW_STATUS, record);
}

// The record may be null: KOT_dismiss_selectors and a view leaving its window both send a move
// without one, so the layers' moved operation has to cope with null.
void KOT_Widget_Host_View::KOT_window_mouse_moved_using_record(KOT_Event_Record *record) {
  if (record) KOT_convert_event_location(record);
  host_view_forward(KOT_mouse_layer(), HOST_VIEW_MOVED, record);
}

void KOT_Widget_Host_View::KOT_window_mouse_exited_using_record(KOT_Event_Record *record) {
  if (record) KOT_convert_event_location(record);
  host_view_forward(KOT_mouse_layer(), HOST_VIEW_EXITED, record);
}

uint8_t KOT_Widget_Host_View::KOT_perform_key_equivalent_with_record(KOT_Event_Record *record) {
  ZQ_Root *layer = KOT_key_layer();
  if (!layer || !record) return 0;
  host_view_forward(layer, HOST_VIEW_EQUIVALENT, record);
  // Key operations have no answer of their own in host_view_send_to, so the result is read from
  // the record.
  return record->is_handled ? 1 : 0;
}

// Answers 0 even when the layer has handled the key; the record's is_handled tells which it was.
uint8_t KOT_Widget_Host_View::KOT_key_down_with_record(KOT_Event_Record *record) {
  KOT_convert_event_location(record);
  host_view_forward(KOT_key_layer(), HOST_VIEW_KEY_DOWN, record);
  return 0;
}

uint8_t KOT_Widget_Host_View::KOT_end_input_editing() {
  KOT_Page_Layer *page = page_layer();
  return page ? page->KOT_end_input_editing() : 0;
}

// A move without a record stands in for a dedicated call on the layers. The answer is 1 whether or
// not there is a layer to receive it.
uint8_t KOT_Widget_Host_View::KOT_dismiss_selectors() {
  KOT_window_mouse_moved_using_record(nullptr);
  return 1;
}

// A view without a page layer permits scrolling.
uint8_t KOT_Widget_Host_View::KOI_does_permit_scrolling() {
  KOT_Page_Layer *page = page_layer();
  return page ? page->KOT_does_permit_scrolling() : 1;
}

// ---- Drag and drop ----

void KOT_Widget_Host_View::KOI_register_for_drag_using_copy_service(ZQ_Root *service) {
  auto *types = dynamic_cast<KOF_String_List *>(kot_view_get_object(service, "KOI_representation_types_cover"));
  ZQ_RELEASE(dragged_types);
  if (types) {
    types->KOF_retain();
    dragged_types = types;
  }
}

void KOT_Widget_Host_View::KOI_unregister_dragged_types() { ZQ_RELEASE(dragged_types); }

namespace {
// Made on first use, so a starter can be set during static initialization whatever the order. It
// begins empty, and both drag methods below do nothing until one is set.
KOT_Drag_Session_Starter &host_view_drag_starter() {
  static KOT_Drag_Session_Starter starter;
  return starter;
}
}  // namespace

void KOT_set_drag_session_starter(KOT_Drag_Session_Starter starter) { host_view_drag_starter() = std::move(starter); }

// One session shared by the whole process; each drag begun by the platform starter reuses it.
ZQP_Drag_Session *KOT_current_platform_drag_session() {
  static ZQP_Drag_Session session;
  return &session;
}

// Takes effect only when handed to KOT_set_drag_session_starter. The session begins at the centre
// of the frame: x from 10 to 50 and y from 20 to 40 give (30, 30).
KOT_Drag_Session_Starter KOT_platform_drag_session_starter() {
  return [](const KOT_Drag_Session_Request &request) -> uint8_t {
    const KOT_Rectangle &f = request.frame;
    ZQP_drag_session_begin(KOT_current_platform_drag_session(), (f.minimum.x + f.maximum.x) / 2,
                           (f.minimum.y + f.maximum.y) / 2);
    return 1;
  };
}

void KOT_Widget_Host_View::KOI_drag_image_at_point_initial_offset_user_record_copy_service_source_slide_back(
    ZQ_Root *image, KOT_Point point, KOT_Point, KOT_Event_Record *record, ZQ_Root *copy_service, ZQ_Root *source,
    uint8_t) {
  const KOT_Drag_Session_Starter &starter = host_view_drag_starter();
  if (!starter || !image) return;
  KOT_Drag_Session_Request request;
  request.kind = KOT_Drag_Session_Request::ITEMS;
  request.view = this;
  request.image = image;
  // Stays zero for an image that is not a KOI_Image, which makes the frame a single point. For a
  // 32 by 16 image at (10, 10) the frame runs to (42, 26).
  KOT_Point size = {0, 0};
  if (auto *facade = dynamic_cast<KOI_Image *>(image)) size = facade->KOI_length;
  request.frame = {point, {point.x + size.x, point.y + size.y}};
  // The copy service answers a new list of its representation types (wide
  // strings); the request names them as a string list of its own.
  ZQ_Ref<ZQ_Root> covered(kot_view_get_object(copy_service, "KOI_representation_types_cover"));
  // Elements that are not wide strings are left out, and a service without a list gives an empty
  // one. This reference keeps the list alive until the starter has returned.
  ZQ_Ref<KOF_String_List> types((new KOF_String_List)->KOF_init());
  if (auto *names = dynamic_cast<KOF_Object_Array *>(covered.get()))
    for (uint32_t i = 0; i < names->length; ++i)
      if (auto *name = dynamic_cast<KOF_Widestring *>(names->elements[i])) {
        ZQ_Ref<KOF_String> text(KOF_new_string(name->KOF_utf8_value()));
        types->KOF_string_list_append_element(text.get());
      }
  request.types = types.get();
  request.copy_service = copy_service;
  request.source = source;
  request.event = record ? record->get_KOT_native_event() : nullptr;
  request.formation = 1;
  request.slides_back = 1;
  starter(request);
}

uint8_t KOT_Widget_Host_View::KOI_drag_path_from_rectangle_slide_back_user_record(KOF_String *path,
                                                                                  KOT_Rectangle rectangle,
                                                                                  uint8_t slide_back,
                                                                                  KOT_Event_Record *record) {
  const KOT_Drag_Session_Starter &starter = host_view_drag_starter();
  // A null or empty path starts nothing and answers 0; otherwise the answer is the starter's.
  if (!starter || !path || !path->length) return 0;
  KOT_Drag_Session_Request request;
  request.kind = KOT_Drag_Session_Request::FILE;
  request.view = this;
  request.frame = rectangle;
  request.path = KOF_text(path);
  request.event = record ? record->get_KOT_native_event() : nullptr;
  request.slides_back = slide_back ? 1 : 0;
  return starter(request);
}

// ---- Printing ----

void KOT_Widget_Host_View::print(ZQ_Root *) {
  // The registration name comes from interface files: only a plain name is used.
  KOF_String *name = KOI_registration_name();
  std::string file = name && name->length ? KOF_text(name) : std::string();
  // The name becomes part of a path, so one that fails the confinement check is replaced by a
  // fixed one. A folder of /tmp and the name Invoice give /tmp/Invoice.pdf, with the slash added
  // only where the folder lacks it.
  if (!KOF_is_confined_name(file)) file = "Page";
  std::string folder = KOF_text(KOF_Resource_Directory::get_KOF_temporary_directory_path());
  if (!folder.empty() && folder.back() != '/') folder += '/';
  ZQ_Ref<KOF_String> path(KOF_new_string((folder + file + ".pdf").c_str()));
  KOT_print_into_file(path.get());
}

int64_t KOT_Widget_Host_View::KOT_print_into_file(KOF_String *path) {
  if (!path || !path->length) return ZQP_PRINT_FAILED;
  const KOT_Rectangle b = get_KOI_bounds();
  ZQP_Print_Job job;
  // The sheet is as large as the bounds, in the view's own units. An empty or inverted extent
  // becomes 1, so the job never asks for a sheet without area.
  job.sheet_width = b.maximum.x - b.minimum.x > 0 ? b.maximum.x - b.minimum.x : 1;
  job.sheet_height = b.maximum.y - b.minimum.y > 0 ? b.maximum.y - b.minimum.y : 1;
  job.first_sheet = job.last_sheet = 0;
  job.path = KOF_text(path);
  KOF_String *name = KOI_registration_name();
  job.title = name ? KOF_text(name) : std::string();
  // Captures this view and the job by reference, so ZQP_print_run has to be done with the callback
  // before it returns. A false answer reports that the sheet could not be drawn.
  return ZQP_print_run(job, [this, &job](cairo_t *context, uint32_t) {
    ZQP_Graphics_Device *device = ZQP_graphics_device_create_for_context(context);
    if (!device) return false;
    ZQ_Ref<KOT_Surface_Drawing_Device> drawing(
        (new KOT_Surface_Drawing_Device)->KOT_init_with_device_height(device, job.sheet_height));
    // Gives up the reference from the creation call before drawing; the drawing device must hold
    // its own reference for the next call to work.
    ZQP_graphics_device_release(device);
    KOI_draw_using_context(drawing.get());
    return true;
  });
}

uint64_t KOT_Widget_Host_View::KOT_dragging_call_info(KOF_String *call, ZQ_Root *info) {
  if (!call) return 0;
  // Copied by length, so the name need not be null-terminated in the source string.
  std::string name(call->characters, call->length);
  return dragging_call_named(name.c_str(), info);
}

void KOT_Widget_Host_View::KOT_internal_drag_moved(ZQ_Root *info) { dragging_call_named("KOT_internal_drag_moved:", info); }

void KOT_Widget_Host_View::KOT_internal_drag_ended(ZQ_Root *info) { dragging_call_named("KOT_internal_drag_ended:", info); }

uint64_t KOT_Widget_Host_View::dragging_call_named(const char *name, ZQ_Root *info) {
  // Drags reach the page layer only when it is also the key layer. If the control layer takes all
  // events, the cast fails and the answer is 0.
  KOT_Page_Layer *page = dynamic_cast<KOT_Page_Layer *>(KOT_key_layer());
  ZQ_Root *handler = page ? page->KOT_handle_dragging_info(info) : nullptr;
  if (!handler) return 0;
  const ZQ_Method_Entry *entry = handler->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(name));
  // The method is found by name at run time, so its shape is checked before the call: exactly one
  // argument, the dragging info.
  if (!entry || entry->argument_count() != 1) return 0;
  void *args[1] = {&info};
  uint64_t answer = 0;
  // The method writes a result of its own width, so each type gets a variable of that size and is
  // widened afterwards; a byte written into the 64-bit answer would land in the right place only
  // on some byte orders. A method with another result type is not called at all. An answer of 0
  // can thus also mean no handler or no such method.
  switch (entry->result_type()) {
    case 'Q': entry->invoke(handler, args, &answer); return answer;
    case 'I': {
      uint32_t small = 0;
      entry->invoke(handler, args, &small);
      return small;
    }
    case 'C': {
      uint8_t byte = 0;
      entry->invoke(handler, args, &byte);
      return byte;
    }
    case 'v': entry->invoke(handler, args, nullptr); return 0;
    default: return 0;
  }
}

// ---- Scrolling and geometry ----

void KOT_Widget_Host_View::geometry_changed(bool size_changed, KOT_Rectangle old_bounds) {
  // Without a master even the geometry hook is skipped. Otherwise the page-swapping layer is
  // resized first, so the hook already sees its new state, and the display request counted last
  // makes KOI_append_changed_views_to_array report this view.
  if (!view_master) return;
  if (size_changed) {
    KOT_Page_Swapping_Layer *swapping = view_master->get_KOT_page_swapping_layer();
    if (swapping && swapping->get_KOT_does_track_view_size()) swapping->KOT_resize_view_from_to(old_bounds, KOI_bounds);
  }
  KOT_view_geometry_did_change();
  if (KOT_Page_Layer *page = page_layer()) page->KOT_count_display_request();
}

void KOT_Widget_Host_View::KOI_update_to_frame_bounds(KOT_Rectangle frame, KOT_Rectangle bounds) {
  // Copied before the base call, which overwrites both. From (0, 0)-(100, 50), a change to (0,
  // 0)-(120, 50) is a resize, while (10, 0)-(110, 50) is only a move. A change of the bounds
  // alone, with the frame unchanged, triggers neither.
  const KOT_Rectangle old_frame = KOI_frame, old_bounds = KOI_bounds;
  KOI_View::KOI_update_to_frame_bounds(frame, bounds);
  if (!host_view_same_size(old_frame, KOI_frame)) {
    geometry_changed(true, old_bounds);
  } else if (old_frame.minimum.x != KOI_frame.minimum.x || old_frame.minimum.y != KOI_frame.minimum.y) {
    geometry_changed(false, old_bounds);
  }
}

void KOT_Widget_Host_View::KOI_move_to_frame_origin(KOT_Point origin) {
  const KOT_Rectangle old_frame = KOI_frame;
  KOI_View::KOI_move_to_frame_origin(origin);
  // A move to the present origin does nothing. The bounds argument is only read for size changes,
  // so the current bounds serve here.
  if (old_frame.minimum.x != KOI_frame.minimum.x || old_frame.minimum.y != KOI_frame.minimum.y)
    geometry_changed(false, KOI_bounds);
}

void KOT_Widget_Host_View::KOI_scroll_to_visible_rect(KOT_Rectangle rectangle) {
  if (!KOI_enclosing_scroll_view()) return;
  KOI_View::KOI_scroll_to_visible_rect(rectangle);
  KOT_view_geometry_did_change();
}

// Answers 1 when the kept drag location is near an edge towards which the view can still scroll.
// With scroll_now at 0 it tests and informs the page without scrolling.
uint8_t KOT_Widget_Host_View::KOT_autoscroll(uint8_t scroll_now) {
  KOT_Page_Swapping_Layer *swapping = view_master ? view_master->get_KOT_page_swapping_layer() : nullptr;
  auto *scroll_view = static_cast<KOI_Scroll_View *>(KOI_enclosing_scroll_view());
  if (!swapping || !swapping->get_KOT_does_scroll() || !scroll_view) return 0;
  KOT_Page_Layer *page = page_layer();
  // No kept record means that the drag is over: the page is told that autoscrolling has stopped.
  if (!drag_record) {
    if (page) page->KOT_autoscroll_did_change(0);
    set_KOI_does_need_displayed(1);
    return 0;
  }
  const KOT_Rectangle B = KOI_bounds;
  const KOT_Rectangle V = KOI_visible_rectangle();
  // The whole view is already visible, so there is nothing to scroll to.
  if (V.minimum.x <= B.minimum.x && V.minimum.y <= B.minimum.y && B.maximum.x <= V.maximum.x &&
      B.maximum.y <= V.maximum.y)
    return 0;
  KOT_Point L = drag_record->location;
  KOI_convert_point_from_view(&L, nullptr);
  // A small rectangle at the pointer. An axis that is not near an edge keeps this extent, so the
  // scroll request hardly moves along it.
  KOT_Rectangle R{L, {L.x + 2, L.y + 2}};
  const double m = KOT_AUTOSCROLL_MARGIN;
  // Near the low edge (scrollable when the visible part does not start at
  // 0) or the high edge (when the bounds reach past the visible part).
  auto near_edge = [m](double l, double v_min, double v_max, double b_max, double *low, double *high) {
    // For a margin of 20, a visible range of 100 to 300 and bounds up to 500: a pointer at 110
    // asks for 90 to 110, one at 290 asks for 290 to 310, and one at 200 asks for nothing. A
    // pointer beyond the edge gives a negative distance and still counts as near.
    if (l - v_min < m) {
      if (!(v_min > 0)) return false;
      *low = l - m, *high = l;
      return true;
    }
    if (v_max - l < m && b_max > v_max) {
      *low = l, *high = l + m;
      return true;
    }
    return false;
  };
  // Both axes are worked out before the test, not inside it, because each call also fills in its
  // side of R; a short-circuited test would lose the vertical part of a diagonal scroll.
  const bool near_x = near_edge(L.x, V.minimum.x, V.maximum.x, B.maximum.x, &R.minimum.x, &R.maximum.x);
  const bool near_y = near_edge(L.y, V.minimum.y, V.maximum.y, B.maximum.y, &R.minimum.y, &R.maximum.y);
  if (!near_x && !near_y) return 0;
  if (scroll_now) {
    scroll_view->KOI_scroll_so_view_shows_the_rectangle(this, R);
    KOT_view_geometry_did_change();
  }
  if (page) page->KOT_autoscroll_did_change(1);
  set_KOI_does_need_displayed(1);
  return 1;
}

void KOT_Widget_Host_View::KOT_autoscroll_tick(ZQ_Root *) {
  // The scroll comes first, since it moves the view under a pointer that may be standing still.
  if (!KOT_autoscroll(1) || !drag_record) return;
  KOT_Page_Layer *page = page_layer();
  if (!page) return;
  // The kept location is in window coordinates, so converting it after the scroll gives a new
  // point in the view, and the page gets a drag as if the mouse had moved. Converting a copy
  // leaves the kept record fit for the next tick.
  ZQ_Ref<KOT_Event_Record> copy((new KOT_Event_Record)->KOT_init_with_record(drag_record));
  KOT_convert_event_location(copy.get());
  page->KOT_window_mouse_dragged_using_record(copy.get());
}

// ---- Window moves, tracking ----

void KOT_Widget_Host_View::KOI_view_will_move_to_window(ZQ_Root *window) { KOT_view_will_move_to_window(window); }
void KOT_Widget_Host_View::KOI_view_did_move_to_window() { KOT_view_did_move_to_window(); }

void KOT_Widget_Host_View::KOT_view_will_move_to_window(ZQ_Root *window) {
  if (!view_master) return;
  if (KOT_Coordinate_Layer *coordinates = view_master->get_KOT_coordinate_layer())
    coordinates->KOT_host_view_will_move_to_window(window);
  KOT_Page_Layer *page = page_layer();
  // Only a move to no window detaches the page; going straight to another window does not. The
  // detach comes before the move without a record, and that move is sent only to a page that uses
  // event qualifiers.
  if (window || !page || page->get_KOT_event_mode() == KOT_EVENT_MODE_NONE) return;
  page->KOT_page_will_detach(KOT_SHUT_DOWN_LEFT_WINDOW);
  if (page->get_KOT_does_use_event_qualifiers()) page->KOT_window_mouse_moved_using_record(nullptr);
  observes_screen = 0;
}

void KOT_Widget_Host_View::KOT_view_did_move_to_window() {
  // Leaving a window is dealt with in KOT_view_will_move_to_window, so a null window needs nothing
  // here.
  if (!view_master || !KOI_window) return;
  KOT_view_geometry_did_change();
  if (KOT_Coordinate_Layer *coordinates = view_master->get_KOT_coordinate_layer())
    coordinates->KOT_host_view_did_move_to_window();
  KOT_Page_Layer *page = page_layer();
  if (!page) return;
  page->KOT_host_view_did_move_to_window();
  if (page->get_KOT_event_mode() == KOT_EVENT_MODE_NONE) return;
  ZQ_Root *facility = kot_view_document_facility(page->get_KOT_document());
  // Only ever sets the flag; it is cleared when the view leaves its window.
  if (facility && kot_view_get_unsigned(facility, "get_KOF_kind", 0) == 1) observes_screen = 1;
}

void KOT_Widget_Host_View::KOT_window_did_change_screen(ZQ_Root *) {
  // For the page, a change of screen is handled like an arrival in a window.
  if (KOT_Page_Layer *page = page_layer()) page->KOT_host_view_did_move_to_window();
}

void KOT_Widget_Host_View::KOT_update_tracking_areas() {
  // Cleared first, so that a view without a mouse layer ends up with no tracking area. The
  // rectangle is a copy of the present bounds and does not follow later changes until this runs
  // again.
  has_tracking_area = 0;
  tracking_options = 0;
  if (!KOT_mouse_layer()) return;
  has_tracking_area = 1;
  tracking_rectangle = KOI_bounds;
  tracking_options = KOT_TRACKING_AREA_OPTIONS;
}

void KOT_Widget_Host_View::KOT_change_event_mode(uint32_t mode) {
  if (mode != KOT_EVENT_MODE_NONE) {
    // The mode passed in only says that tracking is wanted; the area itself depends on the layers'
    // own modes through KOT_mouse_layer. A layer must therefore store its new mode before calling
    // this, or no area is set up.
    KOT_update_tracking_areas();
  } else {
    has_tracking_area = 0;
    tracking_options = 0;
  }
}
