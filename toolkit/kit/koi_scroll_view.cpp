/*
 * Shows a large document view through a smaller window, using three nested views: the scroll view,
 * its subview 0 as the content view, and that view's subview 0 as the document. Scrolling leaves
 * the document's frame alone and moves the origin of the content view's bounds, which runs from 0
 * down to minus the hidden length. Drawing hands the device an overflow block with the document
 * drawn inside it. A notifying subclass observes the live-scroll notification and passes it on to
 * its document; a plain scroller control closes the code.
 */
#include "toolkit/kit/koi_scroll_view.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_notification_center.h"

#include <algorithm>

namespace {
KOT_Once scroll_view_once("KOI_Scroll_View");

// Reports and comes back, so a caller that cannot go on must return by itself.
void report(const char *operation, const ZQ_Root *view, const char *text) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      KOF_selector_from_name(operation), view, KOF_note(text));
}

double width_of(KOT_Rectangle r) { return r.maximum.x - r.minimum.x; }
double height_of(KOT_Rectangle r) { return r.maximum.y - r.minimum.y; }
// Inverted rectangles count as empty, and so do those with a NaN edge, because the test is a
// negated comparison.
bool is_empty(KOT_Rectangle r) { return !(r.minimum.x < r.maximum.x && r.minimum.y < r.maximum.y); }

// One axis of a scroll: the new origin of the content bounds, given the
// overshoot d, the visible size and the document size.
double scrolled_origin(double origin, double d, double visible, double document) {
  // With 100 visible of 300, lowest is -200: from origin 0 an overshoot of 50 gives -50, and one
  // of 250 stops at -200. The min with 0 keeps the range valid for clamp when the document is
  // smaller than the visible part.
  const double lowest = std::min(visible - document, 0.0);
  return std::clamp(origin - d, lowest, 0.0);
}
}  // namespace

extern "C" KOF_String *KOT_scroll_view_did_live_scroll_name(void) {
  static KOF_String *name = [] {
    auto *s = (new KOF_String)->KOF_init();
    // 31 is the length of the text without its terminator and must change with it. The string is
    // made once and the same object is answered to observers and posters.
    s->KOF_append_c_string(KOF_C_String{"KOT_scroll_view_did_live_scroll", 31});
    return s;
  }();
  return name;
}

extern "C" void KOI_scroll_view_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(scroll_view_once, [] { KOT_scroll_view_did_live_scroll_name(); });
}

// By hand: the spellings these operations are sent by put one colon
// for arguments the generator counts apart (a size, a point, a text and
// its length), so the generator cannot enter them.
static const ZQ_Method_Entry k_koi_scroll_view_spelled_methods[] = {
    ZQ_METHOD("KOI_scroll_so_view:shows_the_point:", &KOI_Scroll_View::sent_scroll_so_view_shows_the_point),
    ZQ_METHOD("KOI_update_document_size:", &KOI_Scroll_View::sent_update_document_size),
};

ZQ_DEFINE_CLASS(KOI_Scroll_View, KOI_View, k_koi_scroll_view_spelled_methods, {})

KOI_Scroll_View *KOI_Scroll_View::KOF_init() {
  KOI_View::KOF_init();
  // KOI_init_with_frame calls this method, so it can run more than once on an object; the test
  // keeps a second run from leaking the first colour.
  if (!KOI_background_color)
    KOI_background_color = (new KOT_Color_Value)->KOT_init_with_color_record({KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 0, 0, -1});
  return this;
}

KOI_Scroll_View *KOI_Scroll_View::KOI_init_with_frame(KOT_Rectangle frame) {
  // The frame goes in first because the content view below is sized from KOI_bounds.
  KOI_View::KOI_init_with_frame(frame);
  KOF_init();
  KOI_does_clip_to_bounds = 1;
  // Initialising again must not add a second content view, since only subview 0 is treated as the
  // content.
  if (KOI_subviews_count() == 0) {
    ZQ_Ref<KOI_View> content((new KOI_View)->KOI_init_with_frame(KOI_bounds));
    content->set_KOI_auto_resizing_mask(KOI_WIDTH_SIZABLE | KOI_HEIGHT_SIZABLE);
    content->set_KOI_does_autoresizes_subviews(1);
    KOI_add_subview(content.get());
  }
  return this;
}

KOI_Scroll_View::~KOI_Scroll_View() {
  if (KOI_background_color) KOI_background_color->KOF_release();
}

ZQ_Class *KOI_Scroll_View::KOI_exposed_class() { return KOF_class_record(); }
// Controls get the subclass that registers for live-scroll notifications; KOI_exposed_class gives
// the plain view, which does not.
ZQ_Class *KOI_Scroll_View::KOI_control_exposed_class() { return KOT_Notifying_Scroll_View::KOF_class_record(); }

KOI_View *KOI_Scroll_View::KOI_content_view() { return KOI_subviews_count() ? KOI_view_at_index(0) : nullptr; }

void KOI_Scroll_View::KOI_update_to_content_view(KOI_View *view) {
  if (!view) {
    report("KOI_update_to_content_view:", this, "Content view can not be nil.");
    return;
  }
  // The document is looked up inside the content view, so replacing the content also replaces the
  // document with whatever the new view has as subview 0. Passing the present content view changes
  // nothing.
  if (KOI_subviews_count() == 0)
    KOI_add_subview(view);
  else if (KOI_view_at_index(0) != view)
    KOI_replace_subview_with(KOI_view_at_index(0), view);
}

KOI_View *KOI_Scroll_View::KOI_document_view() {
  KOI_View *content = KOI_content_view();
  return content && content->KOI_subviews_count() ? content->KOI_view_at_index(0) : nullptr;
}

void KOI_Scroll_View::KOI_update_to_document_view(KOI_View *view) {
  if (!view) {
    report("KOI_update_to_document_view:", this, "Document view can not be nil.");
    return;
  }
  KOI_View *content = KOI_content_view();
  if (!content) {
    ZQ_Ref<KOI_View> made((new KOI_View)->KOI_init_with_frame(KOI_bounds));
    made->set_KOI_auto_resizing_mask(KOI_WIDTH_SIZABLE | KOI_HEIGHT_SIZABLE);
    made->set_KOI_does_autoresizes_subviews(1);
    KOI_add_subview(made.get());
    // content is used after made has gone out of scope, so from here on it depends on the subview
    // list keeping the view alive.
    content = made.get();
  }
  if (content->KOI_subviews_count()) {
    KOI_View *old = content->KOI_view_at_index(0);
    if (old != view) content->KOI_replace_subview_with(old, view);
  } else {
    content->KOI_add_subview(view);
  }
  const KOT_Rectangle f = view->get_KOI_frame();
  // Moves the document to the origin and keeps its size: a frame from (10, 20) to (110, 70)
  // becomes (0, 0) to (100, 50). This also happens when the view already was the document.
  view->KOI_update_to_frame({{0, 0}, {width_of(f), height_of(f)}});
}

void KOI_Scroll_View::KOI_update_document_size(double width, double height) {
  KOI_View *document = KOI_document_view();
  if (!document) return;
  document->KOI_update_to_frame({{0, 0}, {width, height}});
  KOI_does_need_displayed = 1;
}

// Takes the target in this view's own coordinates and shifts the content bounds by the least
// amount that brings it inside KOI_bounds. With own x from 0 to 100, a document 300 wide and a
// target from 120 to 150, the overshoot is 50 and the content origin goes from 0 to -50.
void KOI_Scroll_View::scroll_by_overshoot(KOT_Rectangle target, bool is_point) {
  KOI_View *content = KOI_content_view();
  KOI_View *document = KOI_document_view();
  if (!content || !document) return;
  const KOT_Rectangle doc = document->get_KOI_frame();
  const KOT_Rectangle visible = content->get_KOI_bounds();
  const double Wd = width_of(doc), Hd = height_of(doc), Wc = width_of(visible), Hc = height_of(visible);
  // An axis on which the document fits, exact fit included, is never scrolled.
  const bool across = Wc < Wd, down = Hc < Hd;
  if (!across && !down) return;
  const KOT_Rectangle own = KOI_bounds;
  KOT_Rectangle next = visible;
  bool changed = false;
  // The overshoot past the bounds on one axis; false when inside.
  auto overshoot = [&](double low, double high, double bound_low, double bound_high, double *d) {
    // A point has one coordinate per axis, so high is not looked at; the caller passes the point
    // as both corners.
    if (is_point) {
      if (low < bound_low) *d = low - bound_low;
      else if (low > bound_high) *d = low - bound_high;
      else return false;
    } else {
      // The low edge is tested first, so a rectangle sticking out on both sides is aligned by its
      // low edge: -10 to 120 in 0 to 100 gives -10, not 20.
      if (low < bound_low) *d = low - bound_low;
      else if (high > bound_high) *d = high - bound_high;
      else return false;
    }
    return true;
  };
  double d = 0;
  if (across && overshoot(target.minimum.x, target.maximum.x, own.minimum.x, own.maximum.x, &d)) {
    const double origin = scrolled_origin(visible.minimum.x, d, Wc, Wd);
    // The clamp can cancel the move: at origin 0 an overshoot of -10 asks for 10 and gets 0, so no
    // redraw is needed.
    if (origin != visible.minimum.x) {
      next.minimum.x = origin;
      next.maximum.x = origin + Wc;
      changed = true;
    }
  }
  // d may still hold the x overshoot, but it is read only after overshoot has set it for this
  // axis.
  if (down && overshoot(target.minimum.y, target.maximum.y, own.minimum.y, own.maximum.y, &d)) {
    const double origin = scrolled_origin(visible.minimum.y, d, Hc, Hd);
    if (origin != visible.minimum.y) {
      next.minimum.y = origin;
      next.maximum.y = origin + Hc;
      changed = true;
    }
  }
  if (!changed) return;
  content->KOI_update_to_bounds(next);
  KOI_does_need_displayed = 1;
}

void KOI_Scroll_View::KOI_scroll_so_view_shows_the_point(KOI_View *view, double x, double y) {
  if (!KOI_content_view() || !KOI_document_view()) return;
  KOT_Point p = {x, y};
  // Rewrites p in place, from the given view's coordinates to the ones KOI_bounds is measured in.
  KOI_convert_point_from_view(&p, view);
  scroll_by_overshoot({p, p}, true);
}

void KOI_Scroll_View::KOI_scroll_so_view_shows_the_rectangle(KOI_View *view, KOT_Rectangle rectangle) {
  if (!KOI_content_view() || !KOI_document_view()) return;
  KOI_convert_rectangle_from_view(&rectangle, view);
  scroll_by_overshoot(rectangle, false);
}

void KOI_Scroll_View::KOI_update_to_frame_bounds(KOT_Rectangle frame, KOT_Rectangle bounds) {
  // Only a report: the resize below goes ahead either way.
  if (!KOI_does_autoresizes_subviews) report("KOI_update_to_frame:bounds:", this, "Must resize content view anyways");
  KOI_View::KOI_update_to_frame_bounds(frame, bounds);
}

void KOI_Scroll_View::KOI_update_background_color(ZQ_Root *color) {
  // The value is copied into the view's own colour object, so the caller's object is not kept and
  // anyone holding get_KOI_background_color's answer sees the change. Nil or another kind of
  // object is ignored.
  auto *value = dynamic_cast<KOT_Color_Value *>(color);
  if (value && KOI_background_color) KOI_background_color->KOT_copy_from_color(value);
}

ZQ_Root *KOI_Scroll_View::get_KOI_background_color() { return KOI_background_color; }

void KOI_Scroll_View::KOI_draw_using_context(KOT_Drawing_Device_Interface *context) {
  // The flags are cleared before the early returns, so a hidden or empty view does not stay marked
  // for display.
  KOI_does_need_displayed = 0;
  KOI_View *content = KOI_content_view();
  if (content) content->set_KOI_does_need_displayed(0);
  if (!context || KOI_is_hidden || is_empty(KOI_frame)) return;
  ZQ_Ref<KOT_Color_Value> color;
  if (KOI_does_draw_background && KOI_background_color) {
    // The device is given a copy because KOI_update_background_color writes into the original in
    // place.
    color = ZQ_Ref<KOT_Color_Value>((new KOT_Color_Value)->KOF_init());
    color->KOT_copy_from_color(KOI_background_color);
  }
  KOI_View *document = KOI_document_view();
  if (!document && !color.get()) return;
  const KOT_Rectangle document_frame = document ? document->get_KOI_frame() : KOT_Rectangle{};
  // Begin and end must stay paired, so nothing may return between them. The document is drawn
  // directly, without a draw call to the content view; with no document, the block carries just
  // the background and an empty document frame.
  context->KOT_begin_overflow_block_color_frame_bounds_document_frame(this, color.get(), KOI_frame, KOI_bounds,
                                                                      document_frame);
  if (document) document->KOI_draw_using_context(context);
  context->KOT_end_overflow_block();
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(KOT_Notifying_Scroll_View, KOI_Scroll_View, {}, {})

KOT_Notifying_Scroll_View *KOT_Notifying_Scroll_View::KOI_init_with_frame(KOT_Rectangle frame) {
  KOI_Scroll_View::KOI_init_with_frame(frame);
  // Guards against registering twice when the view is initialised again, and tells the destructor
  // whether there is a registration to undo.
  if (!registered_) {
    KOT_Notification_Center::get_KOT_default_center()->KOT_add_observer_selector_name_object(
        this, ZQ_SEL("KOT_scroll_view_did_live_scroll:"), KOT_scroll_view_did_live_scroll_name(), nullptr);
    registered_ = true;
  }
  return this;
}

KOT_Notifying_Scroll_View::~KOT_Notifying_Scroll_View() {
  // Without this the centre would keep an observer that no longer exists.
  if (registered_) KOT_Notification_Center::get_KOT_default_center()->KOT_remove_observer(this);
}

void KOT_Notifying_Scroll_View::KOT_scroll_view_did_live_scroll(ZQ_Root *) {
  // The document can be any view, so it is asked whether it knows the selector before it is sent.
  // The notification argument is ignored, so the handler does not check which scroll view moved.
  if (KOI_View *document = KOI_document_view())
    if (document->get_KOF_class()->KOF_instances_respond_to_selector(ZQ_SEL("KOT_update_input_selector_placement")))
      document->KOF_perform_selector(ZQ_SEL("KOT_update_input_selector_placement"));
}

void KOT_Notifying_Scroll_View::KOT_post_live_scroll() {
  // Names this view as the object of the notification. KOI_scroll_so_view_shows_the_point and its
  // rectangle form do not call this method, so whoever scrolls live has to.
  KOT_Notification_Center::get_KOT_default_center()->KOT_post_notification_name_object_user_info(
      KOT_scroll_view_did_live_scroll_name(), this, nullptr);
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(KOI_Scroller, KOI_Control, {}, {})

KOI_Scroller *KOI_Scroller::KOF_init() {
  // Adds nothing to the control's set-up; the override answers the object as a KOI_Scroller, so
  // callers can chain without a cast.
  KOI_Control::KOF_init();
  return this;
}

ZQ_Class *KOI_Scroller::KOI_exposed_class() { return KOF_class_record(); }
