/*
 * Drags an image across a window and either hands the dragged item to the view below the pointer
 * or lets the image slide back. Both begin methods lead to begin_drag, which keeps the item and
 * the event, stops scrolling and puts an image view into the window's content view. The mouse
 * methods then move that view by way of the grab offset set at the beginning, so a drag has to
 * begin before they are called. Releasing the mouse asks the target whether it accepts; if not,
 * KOT_step_slide_back runs until the session has no further position and then removes the image.
 */
#include "toolkit/documents/kot_image_drag_helper.h"

#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/documents/internal/kot_loose_send.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/view/kot_widget_host_view.h"

ZQ_DEFINE_CLASS(KOT_Image_Drag_Helper, ZQ_Root, {}, {})

namespace {
// The image is shown at its own size, not scaled.
constexpr int32_t k_drag_helper_no_scaling = 2;
const KOF_Time_Value k_drag_helper_slide_interval = {0, 100000000};
}  // namespace

// With a holder the helper creates its own copy service; without one it borrows the general
// service. The flag records which, so the destructor releases only a service created here. Owner
// and holder are stored without a retain.
KOT_Image_Drag_Helper *KOT_Image_Drag_Helper::KOT_init_with_owner_holder(ZQ_Root *owner_object, ZQ_Root *holder_object) {
  ZQ_Root::KOF_init();
  owner = owner_object;
  holder = holder_object;
  if (holder) {
    copy_service = (new KOT_Copy_Service)->KOF_init();
    owns_copy_service = 1;
  } else {
    copy_service = KOT_Copy_Service::get_KOT_general_copy_service();
    owns_copy_service = 0;
  }
  does_slide_back = 1;
  session = ZQP_Drag_Session{};
  return this;
}

KOT_Image_Drag_Helper::~KOT_Image_Drag_Helper() {
  // The timer has this helper as its target, so it is stopped before the rest is torn down.
  if (timer) timer->KOF_invalidate();
  ZQ_RELEASE(timer);
  remove_image_view();
  ZQ_RELEASE(dragged_item);
  ZQ_RELEASE(current_event_record);
  if (owns_copy_service) ZQ_RELEASE(copy_service);
}

// The new record is retained before the old one is released, so passing the record already held
// cannot free it in between. Null just clears the field.
void KOT_Image_Drag_Helper::remember_record(KOT_Event_Record *record) {
  if (record) record->KOF_retain();
  if (current_event_record) current_event_record->KOF_release();
  current_event_record = record;
}

// Found through the source view, so it is null before a drag begins or while that view is in no
// KOI_Window.
KOI_View *KOT_Image_Drag_Helper::content_view() const {
  auto *window = dynamic_cast<KOI_Window *>(source_view ? source_view->get_KOI_window() : nullptr);
  return window ? window->get_KOI_content_view() : nullptr;
}

KOI_View *KOT_Image_Drag_Helper::view_under(KOT_Point window_location) const {
  KOI_View *content = content_view();
  if (!content) return nullptr;
  // The search starts at the content view's superview if there is one, so views beside the content
  // view can be found too.
  KOI_View *top = content->get_KOI_superview() ? content->get_KOI_superview() : content;
  KOT_Point p = window_location;
  // A null view stands for window coordinates, the space of the location passed in.
  top->KOI_convert_point_from_view(&p, nullptr);
  return top->KOI_quorvel_view_at_point(p);
}

// The holder is asked first; the owner stands in when there is no holder.
ZQ_Root *KOT_Image_Drag_Helper::cursor_set() const { return kot_loose_object(holder ? holder : owner, "get_KOT_cursor_set"); }

void KOT_Image_Drag_Helper::center_image_at(KOT_Point point) {
  if (drag_image_view) drag_image_view->KOI_center_at_point(point.x, point.y);
}

void KOT_Image_Drag_Helper::remove_image_view() {
  if (!drag_image_view) return;
  drag_image_view->KOI_remove_from_superview();
  ZQ_RELEASE(drag_image_view);
}

void KOT_Image_Drag_Helper::KOT_begin_image_drag_from_view_event_rectangle_item(KOI_Image *image, KOI_View *view,
                                                                              KOT_Event_Record *record,
                                                                              KOT_Rectangle rectangle, ZQ_Root *item) {
  begin_drag(image, view, record, &rectangle, item);
}

void KOT_Image_Drag_Helper::KOT_begin_image_drag_from_view_event_item(KOI_Image *image, KOI_View *view,
                                                                    KOT_Event_Record *record, ZQ_Root *item) {
  begin_drag(image, view, record, nullptr, item);
}

void KOT_Image_Drag_Helper::begin_drag(KOI_Image *image, KOI_View *view, KOT_Event_Record *record,
                                       const KOT_Rectangle *source, ZQ_Root *item) {
  remember_record(record);
  // Retained before the previous item is released, which keeps an item alive when it is dragged
  // twice in a row.
  if (item) item->KOF_retain();
  if (dragged_item) dragged_item->KOF_release();
  dragged_item = item;
  source_view = view;
  scrolling_was_enabled = 0;
  if (auto *scroll = dynamic_cast<KOI_Scroll_View *>(view ? view->KOI_enclosing_scroll_view() : nullptr)) {
    // The setting is remembered before it is turned off, so the mouse-up does not enable scrolling
    // in a view that had it off. Otherwise the scroll view could move its content during the drag.
    scrolling_was_enabled = scroll->KOI_is_scroll_enabled;
    scroll->KOI_is_scroll_enabled = 0;
  }
  image_size = image ? image->get_KOI_length() : KOT_Point{0, 0};
  KOI_View *content = content_view();
  KOT_Point start{0, 0};
  if (source) {
    KOT_Rectangle rectangle = *source;
    // A widget host view's rectangle is scaled to the view before the conversion to the content
    // view; the other order would apply the scale to window positions.
    if (auto *host = dynamic_cast<KOT_Widget_Host_View *>(view)) host->KOT_scale_rectangle_to_view(&rectangle);
    KOT_Point origin = rectangle.minimum, corner = rectangle.maximum;
    if (view && content) {
      view->KOI_convert_point_to_view(&origin, content);
      view->KOI_convert_point_to_view(&corner, content);
    }
    // The start is the image's centre when its minimum corner lies on that of the rectangle, and
    // the offset runs from there to the maximum corner. For a rectangle from (100, 200) to (140,
    // 220) and a 40 by 20 image, the start is (120, 210) and the offset (20, 10).
    start = {origin.x + image_size.x / 2, origin.y + image_size.y / 2};
    grab_offset = {corner.x - start.x, corner.y - start.y};
  } else {
    // No source rectangle: the image is held by its centre, under the
    // event's location.
    if (record) start = record->location;
    grab_offset = {0, 0};
  }
  ZQP_drag_session_begin(&session, start.x, start.y);
  // An image view still present from an earlier drag is reused, so it is not added to the content
  // view a second time.
  if (drag_image_view) {
    drag_image_view->set_KOI_image_scaling_type(k_drag_helper_no_scaling);
    drag_image_view->KOI_update_using_image(image);
    drag_image_view->set_KOI_is_hidden(0);
  } else {
    drag_image_view = (new KOI_Image_View)->KOF_init();
    drag_image_view->KOI_update_to_frame(KOT_Rectangle{{start.x - image_size.x / 2, start.y - image_size.y / 2},
                                                       {start.x + image_size.x / 2, start.y + image_size.y / 2}});
    drag_image_view->set_KOI_image_scaling_type(k_drag_helper_no_scaling);
    drag_image_view->set_KOI_can_edit(0);
    drag_image_view->KOI_update_using_image(image);
    if (content) content->KOI_add_subview(drag_image_view);
  }
  center_image_at(start);
}

// Taking the grab offset from the pointer gives the image's centre: with an offset of (20, 10), a
// pointer at (150, 240) centres it at (130, 230). Without a record the image stays put and the
// result is 0.
uint8_t KOT_Image_Drag_Helper::KOT_window_mouse_down_using_record(KOT_Event_Record *record) {
  remember_record(record);
  if (!record) return 0;
  center_image_at({record->location.x - grab_offset.x, record->location.y - grab_offset.y});
  return 1;
}

uint8_t KOT_Image_Drag_Helper::KOT_window_mouse_dragged_using_record(KOT_Event_Record *record) {
  remember_record(record);
  if (!record) return 0;
  center_image_at({record->location.x - grab_offset.x, record->location.y - grab_offset.y});
  KOI_View *target = view_under(record->location);
  if (auto *cursors = dynamic_cast<KOT_Cursor_Set *>(cursor_set())) {
    // The target decides by looking at this helper, and the same question is put again at the
    // mouse-up, so the cursor shows what a drop here would do. No view under the pointer counts as
    // a refusal.
    const bool accepts = target && kot_loose_number_with_object(target, "KOT_accepts_drag_from:", this, 0) != 0;
    cursors->KOT_set_cursor_or_arrow(accepts ? cursors->get_KOT_copy_cursor() : cursors->get_KOT_no_drop_cursor());
  }
  return 1;
}

uint8_t KOT_Image_Drag_Helper::KOT_window_mouse_up_using_record(KOT_Event_Record *record) {
  remember_record(record);
  if (auto *scroll = dynamic_cast<KOI_Scroll_View *>(source_view ? source_view->KOI_enclosing_scroll_view() : nullptr))
    if (scrolling_was_enabled) scroll->KOI_is_scroll_enabled = 1;
  // Without a record the drop is taken to be at the session's start point.
  const KOT_Point location = record ? record->location : KOT_Point{session.start_x, session.start_y};
  KOI_View *target = view_under(location);
  ZQP_drag_session_drop(&session, location.x - grab_offset.x, location.y - grab_offset.y);
  uint8_t taken = 0;
  if (target && kot_loose_number_with_object(target, "KOT_accepts_drag_from:", this, 0) != 0) {
    KOT_Point in_target = location;
    target->KOI_convert_point_from_view(&in_target, nullptr);
    in_target = {in_target.x - grab_offset.x, in_target.y - grab_offset.y};
    // The pointer less the grab offset is the image's centre, and half the size less again is its
    // minimum corner. With the pointer at (150, 240) in the target, an offset of (20, 10) and a 40
    // by 20 image, the origin is (110, 220).
    drop_origin = {in_target.x - image_size.x / 2, in_target.y - image_size.y / 2};
    remove_image_view();
    if (record) {
      // The record is pointed at the target before its location is converted, so that both
      // describe the view that takes the drop.
      record->view = target;
      if (auto *host = dynamic_cast<KOT_Widget_Host_View *>(target)) host->KOT_convert_event_location(record);
    }
    // The target receives the helper itself, so the drop origin has to be set before this call and
    // the item is released only after it.
    kot_loose_with_object(target, "KOT_take_drag_from:", this);
    taken = 1;
  } else {
    if (auto *cursors = dynamic_cast<KOT_Cursor_Set *>(cursor_set()))
      cursors->KOT_set_cursor_or_arrow(cursors->get_KOT_default_cursor());
    if (does_slide_back) {
      session.step = 0;
      auto *loop = dynamic_cast<KOT_Run_Loop_Driver *>(kot_loose_object(holder ? holder : owner, "get_KOT_event_loop"));
      // A timer that is still running is kept, so two timers never step the same slide.
      if (!timer && loop)
        timer = loop->KOT_add_timer_interval_target_action_argument_repeats(
            k_drag_helper_slide_interval, this, ZQ_SEL("KOT_step_slide_back:"), nullptr, 1);
      // Without an event loop nothing would move the image back: it goes at once.
      if (!timer) {
        session.step = ZQP_DRAG_SLIDE_STEPS - 1;
        KOT_step_slide_back(nullptr);
      }
    } else {
      // Without the slide, the session is put at its last step and stepped once by hand, through
      // the same method the timer calls.
      session.step = ZQP_DRAG_SLIDE_STEPS - 1;
      KOT_step_slide_back(nullptr);
    }
  }
  ZQ_RELEASE(dragged_item);
  return taken;
}

// Each call moves the image to the session's next position. Once there is none, the image view
// goes and the repeating timer is stopped, which would otherwise keep firing.
void KOT_Image_Drag_Helper::KOT_step_slide_back(ZQ_Root *) {
  double x = 0, y = 0;
  if (ZQP_drag_session_step(&session, &x, &y)) {
    center_image_at({x, y});
    return;
  }
  remove_image_view();
  if (timer) {
    timer->KOF_invalidate();
    ZQ_RELEASE(timer);
  }
}
