/*
 * Implements the view tree, the responder defaults beneath it and the drawing device interface it
 * draws through. A view holds its subviews in an array and points back to its superview.
 * KOI_reset_to_superview_window carries superview, window and coordinate mappings down the tree,
 * and the insert, replace and remove operations go through it. Each view caches one mapping from
 * its superview and one from the base of the tree; hit testing and conversion rely on these, so
 * geometry changes have to refresh them from the top down. Drawing and change collection walk the
 * same tree and skip hidden or empty views.
 */
#include "toolkit/kit/koi_view.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/kit/kot_event_record.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"

#include <algorithm>

namespace {

double width_of(const KOT_Rectangle &r) { return r.maximum.x - r.minimum.x; }
double height_of(const KOT_Rectangle &r) { return r.maximum.y - r.minimum.y; }
// Written with negated comparisons so that a NaN edge also counts as empty, as does a reversed
// rectangle.
bool is_empty(const KOT_Rectangle &r) { return !(r.minimum.x < r.maximum.x) || !(r.minimum.y < r.maximum.y); }
// Exact comparison with no tolerance; a rectangle with a NaN edge differs even from itself.
bool same(const KOT_Rectangle &a, const KOT_Rectangle &b) {
  return a.minimum.x == b.minimum.x && a.minimum.y == b.minimum.y && a.maximum.x == b.maximum.x &&
         a.maximum.y == b.maximum.y;
}
// All four edges are inclusive, so a point on the border between two neighbours lies inside both,
// and the search order decides which one gets it.
bool inside(const KOT_Rectangle &r, KOT_Point p) {
  return p.x >= r.minimum.x && p.x <= r.maximum.x && p.y >= r.minimum.y && p.y <= r.maximum.y;
}
KOT_Rectangle sized(double width, double height) { return KOT_Rectangle{{0, 0}, {width, height}}; }

// A zero frame extent leaves the scale at 1 rather than dividing by zero.
double ratio(double a, double b) { return b != 0 ? a / b : 1.0; }

// Scales first, then shifts; unapply undoes the two in reverse order.
KOT_Point apply(const KOT_Mapping &m, KOT_Point p) { return KOT_Point{p.x * m.sx + m.tx, p.y * m.sy + m.ty}; }
// On an axis with zero scale only the shift is undone, which avoids a division by zero.
KOT_Point unapply(const KOT_Mapping &m, KOT_Point p) {
  return KOT_Point{m.sx != 0 ? (p.x - m.tx) / m.sx : p.x - m.tx, m.sy != 0 ? (p.y - m.ty) / m.sy : p.y - m.ty};
}

// Does not check the index, so callers stay below length. They also test the result for null
// before using it.
KOI_View *view_at(KOF_Object_Array *subviews, uint32_t i) { return static_cast<KOI_View *>(subviews->elements[i]); }

// One axis of the auto-resizing layout: bits (low, size, high) of the mask,
// the subview's edges, the old frame's edges, the old and new bounds extents
// and the new frame's minimum. Answers 0 unchanged, 1 moved, 2 resized.
int lay_out_axis(uint32_t mask, uint32_t low, uint32_t size, uint32_t high, double &e0, double &e1, double o0,
                 double o1, double w, double W, double new_minimum) {
  (void)o1;
  // The growth of the bounds on this axis, negative when they shrink. The flags l, s and h say
  // which of the low margin, the size and the high margin may change.
  const double dW = W - w;
  const bool l = mask & low, s = mask & size, h = mask & high;
  // The old edges are copied because e0 and e1 are overwritten while the formulas still need them.
  const double a0 = e0, a1 = e1;
  // Everything flexible: position and size scale with the bounds. From 100 to 150 wide, with both
  // frame minimums at 0, edges 20 and 40 become 30 and 60.
  if (l && s && h) {
    e0 = (a0 - o0) * ratio(W, w) + new_minimum;
    e1 = std::max(e0, e0 + (a1 - a0) * ratio(W, w));
    return 2;
  }
  // Low margin and size share the growth in proportion, and the high margin stays fixed. With o0 =
  // 0 and 100 growing to 150, edges 10 and 50 give f = 50 / 50 + 1 = 2 and become 20 and 100,
  // still 50 short of the high edge.
  if (l && s) {
    const double f = (a1 - o0) != 0 ? dW / (a1 - o0) + 1 : 1;
    e0 = (a0 - o0) * f + o0;
    e1 = std::max(e0, e0 + (a1 - a0) * f);
    return 2;
  }
  // Both margins are flexible and the size is fixed, so each margin takes half of the growth.
  if (l && h) {
    e0 = a0 + dW / 2;
    e1 = a1 + dW / 2;
    return 1;
  }
  // Only the low margin gives, so the view keeps its distance from the high edge by moving the
  // full amount.
  if (l) {
    e0 = a0 + dW;
    e1 = a1 + dW;
    return 1;
  }
  // The low edge stays; size and high margin share the growth. With o1 = 100 and growth 40, edges
  // 20 and 60 give f = 40 / 80 + 1 = 1.5, and the high edge moves to 80.
  if (s && h) {
    const double f = (o1 - a0) != 0 ? dW / (o1 - a0) + 1 : 1;
    e1 = std::max(a0, a0 + (a1 - a0) * f);
    return 2;
  }
  // Both margins are fixed, so the size takes all of the growth: a high edge at 80 of 100 moves to
  // 130 of 150. The std::max keeps a strong shrink from turning the view inside out.
  if (s) {
    if (dW == 0) return 0;
    e1 = std::max(a0, W - (w - a1));
    return 2;
  }
  // A flexible high margin alone ends here too: the view stays at its low edge and the margin
  // absorbs the change.
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Drawing device interface.

namespace {
// Shared by the operations a concrete device has to supply: calling one that was not overloaded
// reports its selector and the object to the console, then returns.
void need_to_overload(ZQ_Selector selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      selector, object, KOF_note("This method always needs to be overloaded."));
}
}  // namespace

// By hand: the spellings these operations are sent by put one colon
// for arguments the generator counts apart (a size, a point, a text and
// its length), so the generator cannot enter them.
static const ZQ_Method_Entry k_kot_drawing_device_interface_spelled_methods[] = {
    ZQ_METHOD("KOT_end_embedded_view::", &KOT_Drawing_Device_Interface::KOT_end_embedded_view_kind),
    ZQ_METHOD("KOT_begin_embedded_view:::::", &KOT_Drawing_Device_Interface::KOT_begin_embedded_view_kind_color_frame_bounds),
};

ZQ_DEFINE_CLASS(KOT_Drawing_Device_Interface, ZQ_Root, k_kot_drawing_device_interface_spelled_methods, {})

void KOT_Drawing_Device_Interface::KOT_begin_embedded_view_name_flags_frame_bounds(ZQ_Root *, KOF_String *,
                                                                                   uint32_t, KOT_Rectangle,
                                                                                   KOT_Rectangle) {
  need_to_overload(ZQ_SEL("KOT_begin_embedded_view:name:flags:frame:bounds:"), this);
}

void KOT_Drawing_Device_Interface::KOT_end_embedded_view(ZQ_Root *) {
  need_to_overload(ZQ_SEL("KOT_end_embedded_view:"), this);
}

void KOT_Drawing_Device_Interface::KOT_begin_embedded_view_kind_color_frame_bounds(ZQ_Root *view, uint32_t kind,
                                                                                   ZQ_Root *, KOT_Rectangle frame,
                                                                                   KOT_Rectangle bounds) {
  // The kind form falls back on the named form, passing the kind as flags, no name, and dropping
  // the colour. A device that overloads only the named form therefore serves both.
  KOT_begin_embedded_view_name_flags_frame_bounds(view, nullptr, kind, frame, bounds);
}

void KOT_Drawing_Device_Interface::KOT_end_embedded_view_kind(ZQ_Root *view, uint32_t) {
  // Matches the fallback above, so a begin and end pair sent in the kind form reaches the named
  // pair.
  KOT_end_embedded_view(view);
}

void KOT_Drawing_Device_Interface::KOT_draw_view_content(ZQ_Root *) {
  need_to_overload(ZQ_SEL("KOT_draw_view_content:"), this);
}

void KOT_Drawing_Device_Interface::KOT_begin_scrolling_view_color_frame_bounds(ZQ_Root *, ZQ_Root *, KOT_Rectangle,
                                                                               KOT_Rectangle) {
  need_to_overload(ZQ_SEL("KOT_begin_scrolling_view:color:frame:bounds:"), this);
}

void KOT_Drawing_Device_Interface::KOT_end_scrolling_view(ZQ_Root *) {
  need_to_overload(ZQ_SEL("KOT_end_scrolling_view:"), this);
}

void KOT_Drawing_Device_Interface::KOT_begin_overflow_block_color_frame_bounds_document_frame(
    ZQ_Root *, ZQ_Root *, KOT_Rectangle, KOT_Rectangle, KOT_Rectangle) {
  need_to_overload(ZQ_SEL("KOT_begin_overflow_block:color:frame:bounds:document_frame:"), this);
}

void KOT_Drawing_Device_Interface::KOT_end_overflow_block() {
  need_to_overload(ZQ_SEL("KOT_end_overflow_block"), this);
}

void KOT_Drawing_Device_Interface::KOT_draw_image_composite_type_in_rectangle(KOI_Image *, int32_t,
                                                                              KOT_Rectangle) {
  need_to_overload(ZQ_SEL("KOT_draw_image:composite_type:in_rectangle:"), this);
}

// ---------------------------------------------------------------------------
// Responder.

ZQ_DEFINE_CLASS(KOI_Responder, KOI_Object, {}, {})

KOI_Responder *KOI_Responder::KOF_init() {
  KOI_Object::KOF_init();
  // Set during init, so a subclass that refuses to be first responder has to clear it after
  // calling this.
  KOI_can_become_first_responder = 1;
  KOI_next_responder = nullptr;
  return this;
}

ZQ_Class *KOI_Responder::KOI_exposed_class() { return KOF_class_record(); }

// The event handlers answer 0 by default, the same answer KOI_View::climb gives when there is no
// superview left to ask.
uint8_t KOI_Responder::KOI_mouse_down_using_record(KOT_Event_Record *) { return 0; }
uint8_t KOI_Responder::KOI_mouse_dragged_using_record(KOT_Event_Record *) { return 0; }
uint8_t KOI_Responder::KOI_mouse_up_using_record(KOT_Event_Record *) { return 0; }
uint8_t KOI_Responder::KOI_mouse_moved_using_record(KOT_Event_Record *) { return 0; }
uint8_t KOI_Responder::KOI_mouse_entered_using_record(KOT_Event_Record *) { return 0; }
uint8_t KOI_Responder::KOI_mouse_exited_using_record(KOT_Event_Record *) { return 0; }
uint8_t KOI_Responder::KOI_right_mouse_down_using_record(KOT_Event_Record *) { return 0; }
uint8_t KOI_Responder::KOI_right_mouse_dragged_using_record(KOT_Event_Record *) { return 0; }
uint8_t KOI_Responder::KOI_right_mouse_up_using_record(KOT_Event_Record *) { return 0; }
uint8_t KOI_Responder::KOI_other_mouse_up_using_record(KOT_Event_Record *) { return 0; }
uint8_t KOI_Responder::KOI_other_mouse_dragged_using_record(KOT_Event_Record *) { return 0; }
uint8_t KOI_Responder::KOI_key_down_using_record(KOT_Event_Record *) { return 0; }
uint8_t KOI_Responder::KOI_key_up_using_record(KOT_Event_Record *) { return 0; }
uint8_t KOI_Responder::KOI_perform_key_equivalent_using_record(KOT_Event_Record *) { return 0; }

// ---------------------------------------------------------------------------
// View.

// By hand: the spellings these operations are sent by put one colon
// for arguments the generator counts apart (a size, a point, a text and
// its length), so the generator cannot enter them.
static const ZQ_Method_Entry k_koi_view_spelled_methods[] = {
    ZQ_METHOD("KOI_update_to_frame_size:", &KOI_View::sent_update_to_frame_size),
};

ZQ_DEFINE_CLASS(KOI_View, KOI_Responder, k_koi_view_spelled_methods, {})

ZQ_Class *KOI_View::KOI_exposed_class() { return KOF_class_record(); }

KOI_View *KOI_View::KOF_init() {
  KOI_Responder::KOF_init();
  // Created only when absent, so a repeated init keeps the existing subviews.
  if (!KOI_subviews) KOI_subviews = (new KOF_Object_Array)->KOF_init_with_capacity(32);
  KOI_does_autoresizes_subviews = 1;
  compute_mappings(KOI_frame, KOI_bounds);
  return this;
}

KOI_View *KOI_View::KOI_init_with_frame(KOT_Rectangle frame) {
  // The qualified call runs this class's init even when a subclass overrides KOF_init; such an
  // override does not run from here.
  KOI_View::KOF_init();
  KOI_frame = frame;
  // The bounds start at 0,0 with the frame's size, so the scale is 1 until one of the two is
  // changed separately.
  KOI_bounds = sized(width_of(frame), height_of(frame));
  // KOF_init computed the mappings from the earlier frame, so they have to be computed again.
  compute_mappings(KOI_frame, KOI_bounds);
  return this;
}

KOI_View::~KOI_View() {
  if (KOI_subviews) {
    // Subviews can outlive this view through other references, so their back pointers are cleared
    // before the array is released.
    for (uint32_t i = 0; i < KOI_subviews->length; ++i)
      if (KOI_View *v = view_at(KOI_subviews, i)) v->KOI_superview = nullptr;
  }
  ZQ_RELEASE(KOI_subviews);
}

// Builds the mapping from superview to own coordinates, then combines it with the superview's base
// mapping. A frame from x = 10 to 110 with bounds 0 to 200 gives sx = 2 and tx = -20, so 10 maps
// to 0 and 110 to 200. The superview's base mapping has to be current before this runs.
void KOI_View::compute_mappings(KOT_Rectangle frame, KOT_Rectangle bounds) {
  KOT_Mapping m;
  m.sx = ratio(width_of(bounds), width_of(frame));
  m.sy = ratio(height_of(bounds), height_of(frame));
  m.tx = -frame.minimum.x * m.sx - bounds.minimum.x;
  m.ty = -frame.minimum.y * m.sy - bounds.minimum.y;
  KOI_super_to_self_mapping = m;
  // At the top of a tree, the base coordinates are those the view's own frame is given in.
  if (!KOI_superview) {
    KOI_base_to_self_mapping = m;
    return;
  }
  const KOT_Mapping &S = KOI_superview->KOI_base_to_self_mapping;
  // Applies S first and then m. If S only shifts by -5 and m is 2 and -20, the combined shift is 2
  // * -5 - 20 = -30, and base x = 15 maps to 0.
  KOI_base_to_self_mapping = KOT_Mapping{S.sx * m.sx, S.sy * m.sy, m.sx * S.tx + m.tx, m.sy * S.ty + m.ty};
}

// Passes superview, window and mappings down the whole subtree. The recursion also runs when the
// window is unchanged, since callers use it to refresh mappings after a geometry change.
void KOI_View::KOI_reset_to_superview_window(KOI_View *superview, ZQ_Root *window) {
  const bool window_changed = window != KOI_window;
  if (window_changed) {
    // Called before the assignment, so the handler can still see the old window in KOI_window.
    KOI_view_will_move_to_window(window);
    KOI_window = window;
  }
  KOI_superview = superview;
  // Has to follow the superview assignment and precede the recursion, because each subview's base
  // mapping is built on this one.
  compute_mappings(KOI_frame, KOI_bounds);
  for (uint32_t i = 0; KOI_subviews && i < KOI_subviews->length; ++i)
    if (KOI_View *v = view_at(KOI_subviews, i)) v->KOI_reset_to_superview_window(this, KOI_window);
  // Comes last: by now the whole subtree has the new window and mappings, and the subviews have
  // had their own notice.
  if (window_changed) KOI_view_did_move_to_window();
}

// Sets frame and bounds together and lays out the subviews by their resizing masks, comparing the
// old bounds extents with the new ones.
void KOI_View::KOI_update_to_frame_bounds(KOT_Rectangle F, KOT_Rectangle B) {
  KOI_does_need_displayed = 1;
  // With autoresizing off the subviews keep their frames, and the reset merely refreshes the
  // mappings below.
  if (!KOI_does_autoresizes_subviews) {
    KOI_frame = F;
    KOI_bounds = B;
    if (KOI_window) KOI_reset_to_superview_window(KOI_superview, KOI_window);
    return;
  }
  // Done before the loop because the subviews build their base mappings on this view's while they
  // are laid out.
  compute_mappings(F, B);
  const KOT_Rectangle old_frame = KOI_frame;
  const double w = width_of(KOI_bounds), h = height_of(KOI_bounds);
  const double W = width_of(B), H = height_of(B);
  for (uint32_t i = 0; KOI_subviews && i < KOI_subviews->length; ++i) {
    KOI_View *v = view_at(KOI_subviews, i);
    if (!v) continue;
    const uint32_t mask = v->KOI_auto_resizing_mask;
    // No flexible part: the frame stays, but the mappings still depend on this view and need a
    // refresh.
    if (mask == 0) {
      if (KOI_window) v->KOI_reset_to_superview_window(this, KOI_window);
      continue;
    }
    KOT_Rectangle r = v->KOI_frame;
    int horizontal = 0, vertical = 0;
    // An axis whose new extent is zero or less is left alone, so collapsing a view does not
    // squeeze its subviews along that axis.
    if (W > 0)
      horizontal = lay_out_axis(mask, KOI_MIN_X_MARGIN, KOI_WIDTH_SIZABLE, KOI_MAX_X_MARGIN, r.minimum.x, r.maximum.x,
                                old_frame.minimum.x, old_frame.maximum.x, w, W, F.minimum.x);
    if (H > 0)
      vertical = lay_out_axis(mask, KOI_MIN_Y_MARGIN, KOI_HEIGHT_SIZABLE, KOI_MAX_Y_MARGIN, r.minimum.y, r.maximum.y,
                              old_frame.minimum.y, old_frame.maximum.y, h, H, F.minimum.y);
    // A resize on either axis wins over a move. r already carries the results of both axes, so a
    // view that moves in x and grows in y gets both in one call. KOI_update_to_frame also lays out
    // the subview's own subviews.
    if (horizontal == 2 || vertical == 2) v->KOI_update_to_frame(r);
    else if (horizontal == 1 || vertical == 1) v->KOI_move_to_frame_origin(r.minimum);
    else if (KOI_window) v->KOI_reset_to_superview_window(this, KOI_window);
  }
  // During the loop these still held the old values while the mappings were already new; subview
  // code that reads this view's frame from there sees the old one.
  KOI_frame = F;
  KOI_bounds = B;
}

void KOI_View::KOI_update_to_frame(KOT_Rectangle frame) {
  KOI_does_need_displayed = 1;
  // Replaces the bounds with a rectangle at 0,0 of the frame's size, so an earlier bounds origin
  // or scale is dropped.
  KOI_update_to_frame_bounds(frame, sized(width_of(frame), height_of(frame)));
}

void KOI_View::KOI_update_to_frame_size(double width, double height) {
  // Keeps the minimum corner: a frame starting at 10,20 and set to 100 by 30 ends at 110,50.
  KOI_update_to_frame(KOT_Rectangle{KOI_frame.minimum, {KOI_frame.minimum.x + width, KOI_frame.minimum.y + height}});
}

void KOI_View::KOI_update_to_bounds(KOT_Rectangle bounds) {
  // Unchanged bounds cause no redraw and no walk through the subtree.
  if (same(bounds, KOI_bounds)) return;
  KOI_bounds = bounds;
  KOI_does_need_displayed = 1;
  // Subviews are not resized here; the reset just brings the mappings in line with the new bounds.
  if (KOI_window) KOI_reset_to_superview_window(KOI_superview, KOI_window);
}

void KOI_View::KOI_move_to_frame_origin(KOT_Point origin) {
  KOI_does_need_displayed = 1;
  const double width = width_of(KOI_frame), height = height_of(KOI_frame);
  // Moves the frame with its size kept and leaves the bounds alone, unlike KOI_update_to_frame.
  KOI_frame = KOT_Rectangle{origin, {origin.x + width, origin.y + height}};
  // Outside a window this refresh is skipped; joining a superview recomputes the mappings through
  // the same reset.
  if (KOI_window) KOI_reset_to_superview_window(KOI_superview, KOI_window);
}

namespace {
void roughed_in(ZQ_Selector selector, const ZQ_Root *view) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(selector, view,
                                                                                  KOF_note("roughed in"));
}
}  // namespace

void KOI_View::KOI_move_to_center() { roughed_in(ZQ_SEL("KOI_move_to_center"), this); }
void KOI_View::KOI_move_to_left_center() { roughed_in(ZQ_SEL("KOI_move_to_left_center"), this); }
void KOI_View::KOI_move_to_right_center() { roughed_in(ZQ_SEL("KOI_move_to_right_center"), this); }

void KOI_View::KOI_add_subview(KOI_View *view) {
  // The length is read before the view leaves any former place, so re-adding a view to its own
  // superview can pass an index one too high; the insert clamps it.
  KOI_insert_subview_at_index(view, KOI_subviews ? KOI_subviews->length : 0);
}

void KOI_View::KOI_insert_subview_at_index(KOI_View *view, uint32_t index) {
  if (!view || view == this || KOI_is_descendant_of_view(view)) return;  // no cycles
  // Keeps the view alive while it leaves its old superview, whose array may hold the last
  // reference. The release at the end balances this.
  view->KOF_retain();
  if (view->KOI_superview) view->KOI_remove_from_superview();
  view->KOI_view_will_move_to_superview(this);
  // Clamped after the removal because that may have shortened this very array: moving one of three
  // subviews to index 3 finds two left and inserts at 2.
  if (index > KOI_subviews->length) index = KOI_subviews->length;
  KOI_subviews->KOF_object_array_insert_element_at_index(view, index);
  // Runs once the view is in the array, so the did-move notice that follows finds it fully
  // attached.
  view->KOI_reset_to_superview_window(this, KOI_window);
  view->KOI_view_did_move_to_superview();
  view->KOI_does_need_displayed = 1;
  view->KOF_release();
}

// Puts new_view in old_view's slot, or removes the slot when new_view is null, which is how
// KOI_remove_from_superview uses it. If old_view is not a subview here, nothing happens.
void KOI_View::KOI_replace_subview_with(KOI_View *old_view, KOI_View *new_view) {
  if (!old_view || old_view == new_view || !KOI_subviews) return;
  uint32_t index = KOF_NOT_FOUND;
  for (uint32_t i = 0; i < KOI_subviews->length; ++i)
    if (KOI_subviews->elements[i] == old_view) index = i;
  if (index == KOF_NOT_FOUND) return;
  // The array may hold the last reference to old_view, and its notices still have to run.
  old_view->KOF_retain();
  old_view->KOI_view_will_move_to_superview(nullptr);
  // Detaches the whole subtree of old_view: its views lose the window and have their mappings
  // recomputed with old_view as the top.
  old_view->KOI_reset_to_superview_window(nullptr, nullptr);
  old_view->KOI_view_did_move_to_superview();
  if (new_view) {
    new_view->KOF_retain();
    if (new_view->KOI_superview) new_view->KOI_remove_from_superview();
    new_view->KOI_view_will_move_to_superview(this);
    KOF_object_array_set(KOI_subviews, index, new_view);
    new_view->KOI_reset_to_superview_window(this, KOI_window);
    new_view->KOI_view_did_move_to_superview();
    new_view->KOI_does_need_displayed = 1;
    new_view->KOF_release();
  } else {
    KOI_subviews->KOF_remove_element_at_index(index);
    // With no replacement to mark as changed, this view itself has to be drawn again to cover the
    // gap.
    KOI_does_need_displayed = 1;
  }
  old_view->KOF_release();
}

void KOI_View::KOI_remove_from_superview() {
  // The superview may hold the last reference: keep this view alive until
  // its own fields are cleared.
  if (KOI_superview) {
    ZQ_Ref<KOI_View> keep = ZQ_Ref<KOI_View>::retaining(this);
    KOI_superview->KOI_replace_subview_with(this, nullptr);
    // Cleared here as well, because the replace call returns early when the superview's array does
    // not contain this view.
    KOI_superview = nullptr;
    KOI_window = nullptr;
    return;
  }
  KOI_superview = nullptr;
  KOI_window = nullptr;
}

uint32_t KOI_View::KOI_subviews_count() { return KOI_subviews ? KOI_subviews->length : 0; }

KOI_View *KOI_View::KOI_view_at_index(uint32_t index) {
  return KOI_subviews && index < KOI_subviews->length ? view_at(KOI_subviews, index) : nullptr;
}

void KOI_View::KOI_draw_using_context(KOT_Drawing_Device_Interface *context) {
  KOI_does_need_displayed = 0;
  // Returning before the begin call keeps begin and end paired. A view without subviews draws
  // nothing here, so a leaf with content of its own needs an override.
  if (KOI_is_hidden || is_empty(KOI_frame) || !KOI_subviews_count() || !context) return;
  context->KOT_begin_embedded_view_name_flags_frame_bounds(this, nullptr, 0, KOI_frame, KOI_bounds);
  // Draws from first to last, so later subviews lie on top; hit testing walks the other way to
  // match.
  for (uint32_t i = 0; i < KOI_subviews->length; ++i)
    if (KOI_View *v = view_at(KOI_subviews, i)) v->KOI_draw_using_context(context);
  context->KOT_end_embedded_view(this);
}

void KOI_View::KOI_append_changed_views_to_array(KOF_Object_Array *array) {
  // A hidden or empty view cuts off its whole subtree, changed subviews included.
  if (!array || KOI_is_hidden || is_empty(KOI_frame)) return;
  // A changed view is added before its subviews, and these are visited even if it is itself
  // unchanged.
  if (KOI_does_need_displayed) KOF_object_array_append(array, this);
  for (uint32_t i = 0; KOI_subviews && i < KOI_subviews->length; ++i)
    if (KOI_View *v = view_at(KOI_subviews, i)) v->KOI_append_changed_views_to_array(array);
}

// A view counts as its own descendant. KOI_insert_subview_at_index relies on the upward walk to
// refuse a view that already contains the receiver.
uint8_t KOI_View::KOI_is_descendant_of_view(KOI_View *view) {
  if (!view) return 0;
  // Walking up the superviews answers the same as the downward search.
  for (KOI_View *v = this; v; v = v->KOI_superview)
    if (v == view) return 1;
  return 0;
}

// Takes a point in this view's own coordinates and answers the deepest view there, or this view
// when no subview claims the point.
KOI_View *KOI_View::KOI_hit_test(KOT_Point point) {
  if (!inside(KOI_bounds, point)) return nullptr;
  // The loop tests i and then lowers it, so it runs from the last index to 0 without the unsigned
  // counter wrapping inside the body.
  for (uint32_t i = KOI_subviews_count(); i-- > 0;) {
    KOI_View *v = view_at(KOI_subviews, i);
    if (!v) continue;
    // Converted as a copy, because the original is needed again for the next subview.
    KOT_Point p = point;
    KOI_convert_point_to_view(&p, v);
    if (KOI_View *hit = v->KOI_hit_test(p)) return hit;
  }
  return this;
}

// Unlike KOI_hit_test, takes the point in the superview's coordinates and tests it against the
// frame. This version does not answer the view itself, so a result has to come from an override
// further down.
KOI_View *KOI_View::KOI_quorvel_view_at_point(KOT_Point point) {
  if (KOI_is_hidden || !inside(KOI_frame, point) || !KOI_subviews_count()) return nullptr;
  // The subviews expect the point in this view's coordinates, which are their superview
  // coordinates.
  KOT_Point own = apply(KOI_super_to_self_mapping, point);
  for (uint32_t i = KOI_subviews_count(); i-- > 0;)
    if (KOI_View *v = view_at(KOI_subviews, i))
      if (KOI_View *found = v->KOI_quorvel_view_at_point(own)) return found;
  return nullptr;
}

ZQ_Root *KOI_View::KOI_enclosing_scroll_view() {
  // A function-local static: the class is looked up by name on the first call and reused
  // afterwards.
  static ZQ_Class *scroll_view = KOF_class_from_name("KOI_Scroll_View");
  for (KOI_View *v = KOI_superview; v; v = v->KOI_superview)
    if (scroll_view && v->KOF_is_kind_of_class(scroll_view)) return v;
  return nullptr;
}

// Finds the part of this view shown by its nearest clipping superview, in this view's own
// coordinates. The rectangle is first brought into superview coordinates, the space the frame is
// given in, and mapped inward at the end.
KOT_Rectangle KOI_View::KOI_visible_rectangle() {
  KOI_View *clip = KOI_superview;
  while (clip && !clip->KOI_does_clip_to_bounds) clip = clip->KOI_superview;
  KOT_Rectangle r;
  if (clip) {
    // A clipping view with a superview is measured by its frame, in that superview's coordinates;
    // at the top of the tree its bounds are used, in its own coordinates. The variable from names
    // the matching space.
    r = clip->KOI_superview ? clip->KOI_frame : clip->KOI_bounds;
    KOI_View *from = clip->KOI_superview ? clip->KOI_superview : clip;
    if (KOI_superview) KOI_superview->KOI_convert_rectangle_from_view(&r, from);
    else from->KOI_convert_rectangle_to_view(&r, nullptr);
    // Cut to the own frame only when this view clips; otherwise the result may reach beyond the
    // view.
    if (KOI_does_clip_to_bounds) {
      r.minimum.x = std::max(r.minimum.x, KOI_frame.minimum.x);
      r.minimum.y = std::max(r.minimum.y, KOI_frame.minimum.y);
      r.maximum.x = std::min(r.maximum.x, KOI_frame.maximum.x);
      r.maximum.y = std::min(r.maximum.y, KOI_frame.maximum.y);
    }
  } else {
    // With no clipping superview, the whole frame counts as visible.
    r = KOI_frame;
  }
  r.minimum = apply(KOI_super_to_self_mapping, r.minimum);
  r.maximum = apply(KOI_super_to_self_mapping, r.maximum);
  return r;
}

// Asks the enclosing scroll view, through its method table, to bring the rectangle into view. Does
// nothing when there is no scroll view or it lacks the operation.
void KOI_View::KOI_scroll_to_visible_rect(KOT_Rectangle rectangle) {
  ZQ_Root *scroll = KOI_enclosing_scroll_view();
  if (!scroll) return;
  const ZQ_Method_Entry *entry =
      scroll->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("KOI_scroll_so_view:shows_the_rectangle:"));
  if (!entry) return;
  KOI_View *self = this;
  // The arguments are passed as pointers to their values, in selector order: first the view, then
  // the rectangle. Both live in this frame, so they stay valid during the call.
  void *args[2] = {&self, &rectangle};
  entry->invoke(scroll, args, nullptr);
}

void KOI_View::KOI_flip_point(KOT_Point *point) {
  // Turns a y measured from one edge into one measured from the opposite edge: in bounds 50 high,
  // 10 becomes 40. Flipping twice restores the point.
  if (point) point->y = height_of(KOI_bounds) - point->y;
}

void KOI_View::KOI_convert_to_base_point(KOT_Point *point) {
  if (point) *point = unapply(KOI_base_to_self_mapping, *point);
}

// Converts by way of the base coordinates shared by the tree, so both views should belong to the
// same tree and have current mappings. A null view leaves the point in base coordinates.
void KOI_View::KOI_convert_point_to_view(KOT_Point *point, KOI_View *view) {
  if (!point) return;
  *point = unapply(KOI_base_to_self_mapping, *point);
  if (view) *point = apply(view->KOI_base_to_self_mapping, *point);
}

// The reverse direction: a null view means that the point is already in base coordinates.
void KOI_View::KOI_convert_point_from_view(KOT_Point *point, KOI_View *view) {
  if (!point) return;
  if (view) *point = unapply(view->KOI_base_to_self_mapping, *point);
  *point = apply(KOI_base_to_self_mapping, *point);
}

void KOI_View::KOI_convert_rectangle_to_view(KOT_Rectangle *r, KOI_View *view) {
  if (!r) return;
  // The two corners are converted separately, which is enough because the mappings scale and shift
  // without rotating.
  KOI_convert_point_to_view(&r->minimum, view);
  KOI_convert_point_to_view(&r->maximum, view);
}

void KOI_View::KOI_convert_rectangle_from_view(KOT_Rectangle *r, KOI_View *view) {
  if (!r) return;
  KOI_convert_point_from_view(&r->minimum, view);
  KOI_convert_point_from_view(&r->maximum, view);
}

// Searches the subviews from last to first. This version does not compare its own name, so a match
// has to come from an override in a subview.
KOI_View *KOI_View::KOI_view_with_registration_name(KOF_String *name) {
  for (uint32_t i = KOI_subviews_count(); i-- > 0;)
    if (KOI_View *v = view_at(KOI_subviews, i))
      if (KOI_View *found = v->KOI_view_with_registration_name(name)) return found;
  return nullptr;
}

// Hands an event to the superview's handler of the same kind and returns its answer. The calls are
// virtual, so an override at any level can take the event; at the top of the tree the answer is 0.
uint8_t KOI_View::climb(KOI_Event_Operation operation, KOT_Event_Record *record) {
  KOI_View *s = KOI_superview;
  if (!s) return 0;
  switch (operation) {
    case KOI_MOUSE_DOWN: return s->KOI_mouse_down_using_record(record);
    case KOI_MOUSE_DRAGGED: return s->KOI_mouse_dragged_using_record(record);
    case KOI_MOUSE_UP: return s->KOI_mouse_up_using_record(record);
    case KOI_MOUSE_MOVED: return s->KOI_mouse_moved_using_record(record);
    case KOI_MOUSE_ENTERED: return s->KOI_mouse_entered_using_record(record);
    case KOI_MOUSE_EXITED: return s->KOI_mouse_exited_using_record(record);
    case KOI_RIGHT_MOUSE_DOWN: return s->KOI_right_mouse_down_using_record(record);
    case KOI_RIGHT_MOUSE_DRAGGED: return s->KOI_right_mouse_dragged_using_record(record);
    case KOI_RIGHT_MOUSE_UP: return s->KOI_right_mouse_up_using_record(record);
    case KOI_OTHER_MOUSE_UP: return s->KOI_other_mouse_up_using_record(record);
    case KOI_OTHER_MOUSE_DRAGGED: return s->KOI_other_mouse_dragged_using_record(record);
    case KOI_KEY_DOWN: return s->KOI_key_down_using_record(record);
    case KOI_KEY_UP: return s->KOI_key_up_using_record(record);
    case KOI_PERFORM_KEY_EQUIVALENT: return s->KOI_perform_key_equivalent_using_record(record);
  }
  // Reached for an operation without a case above, which is treated like an event with no
  // superview to take it.
  return 0;
}
