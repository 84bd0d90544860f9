/*
 * Shows a panel's content view, with a background and an arrow around it, beside a point,
 * rectangle, view or graphic, in an overlay window or in a view inside the host window. Presenting
 * calls record the target where it should be followed, choose an edge by the free room, lay the
 * content out for that edge and place the container. KOT_update_presentation repeats this from the
 * recorded target, and KOT_close_panel forgets the target but keeps the container for the next
 * showing. Rectangles for choosing the edge are in page units, and placing works in window content
 * or screen units. The last classes wrap a platform popover and pass its closing on to a delegate.
 */
#include "toolkit/model/view/kot_selector_presenter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/window/zqp_popover.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/internal/kot_view_support.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_inspector_subview.h"
#include "toolkit/model/view/kot_selector_panel.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"

ZQ_DEFINE_CLASS(KOT_Selector_Inspector_View, KOT_Selector_Inspector_Subview, {}, {})
ZQ_DEFINE_CLASS(KOT_Selector_Presenter, KOT_Selector_Presenter_Interface, {}, {})
ZQ_DEFINE_CLASS(KOT_Layer_View_Controller, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Popover_Client, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Popover_Controller, ZQ_Root, {}, {})

namespace {

double presenter_width(KOT_Rectangle r) { return r.maximum.x - r.minimum.x; }
double presenter_height(KOT_Rectangle r) { return r.maximum.y - r.minimum.y; }

KOT_Widget_Host_View *presenter_host_of(ZQ_Root *view) { return dynamic_cast<KOT_Widget_Host_View *>(view); }

// Page units of a host view to its own units and back (other views: as is).
void presenter_page_to_view(ZQ_Root *view, KOT_Rectangle *r) {
  if (KOT_Widget_Host_View *host = presenter_host_of(view)) host->KOT_scale_rectangle_to_view(r);
}
void presenter_view_to_page(ZQ_Root *view, KOT_Rectangle *r) {
  if (KOT_Widget_Host_View *host = presenter_host_of(view)) host->KOT_scale_rectangle_from_view(r);
}

// An empty rectangle stands for a point, so that points can go through the rectangle conversions.
// The point is read back from its minimum corner.
KOT_Rectangle presenter_at(KOT_Point p) { return KOT_Rectangle{p, p}; }

}  // namespace

// ---------------------------------------------------------------------------
// The in-view container.

KOT_Selector_Inspector_View *KOT_Selector_Inspector_View::KOT_init_with_owner_size(ZQ_Root *presenter, double width,
                                                                                   double height) {
  KOT_Selector_Inspector_Subview::KOT_init_with_owner_size(presenter, width, height);
  return this;
}

// Lets a press through when the container accepts no hits, and hands back a hit on a subview as it
// is. A hit on the container itself is put to the presenter, which answers its content view or the
// background's choice. Nil from there means the border around the content takes no press.
KOI_View *KOT_Selector_Inspector_View::KOI_hit_test(KOT_Point point) {
  if (get_KOT_accepts_hits() != 1) return nullptr;
  KOI_View *hit = KOI_View::KOI_hit_test(point);
  if (hit != this) return hit;
  auto *presenter = dynamic_cast<KOT_Selector_Presenter_Interface *>(get_KOT_owner());
  if (!presenter) return nullptr;
  // The point is in this view's coordinates; the owner wants the window's.
  KOT_Point location = point;
  // A nil target view stands for window coordinates. KOT_hit_view_for_event converts from the
  // window again, so passing the local point would shift the test by the container's origin.
  KOI_convert_point_to_view(&location, nullptr);
  ZQ_Ref<KOT_Event_Record> record((new KOT_Event_Record)->KOF_init());
  record->type = 1;
  record->location = location;
  record->click_count = 1;
  record->window = get_KOI_window();
  return dynamic_cast<KOI_View *>(presenter->KOT_hit_view_for_event(record.get()));
}

// ---------------------------------------------------------------------------
// The presenter.

KOT_Selector_Presenter *KOT_Selector_Presenter::KOT_init_with_panel_user_facility(KOT_Selector_Panel *panel,
                                                                                  ZQ_Root *facility) {
  // The panel and the facility are stored without a retain here, and the destructor releases
  // neither. The nested manager is created here and released there.
  ZQ_Root::KOF_init();
  selector_panel = panel;
  user_facility = facility;
  ZQ_RELEASE(nested_manager);
  nested_manager = (new KOT_Selector_Manager)->KOT_init_with_user_facility(facility);
  // The starting kind follows the panel's own manager. KOT_make_container_for_kind later replaces
  // it with the kind of the container in use.
  if (KOT_Selector_Manager *manager = panel ? panel->get_KOT_selector_manager() : nullptr)
    nested_manager->set_KOT_presentation_kind(manager->get_KOT_presentation_kind());
  return this;
}

KOT_Selector_Presenter::~KOT_Selector_Presenter() {
  // The window's link back to this presenter is cut before the window is ordered out, so it does
  // not hold a pointer to a presenter being destroyed.
  if (auto *window = dynamic_cast<KOT_Overlay_Window *>(container)) {
    window->set_KOT_owner(nullptr);
    window->KOI_order_out();
  } else if (auto *view = dynamic_cast<KOI_View *>(container)) {
    view->KOI_remove_from_superview();
  }
  ZQ_RELEASE(container);
  ZQ_RELEASE(background_document);
  ZQ_RELEASE(nested_manager);
  ZQ_RELEASE(background_registry);
}

// Read from the panel's manager on each call rather than stored, so a changed kind takes effect at
// the next presentation. Without a panel or manager the answer is KOT_PRESENTATION_NONE, which
// makes the presenting methods return 0.
uint32_t KOT_Selector_Presenter::panel_kind() const {
  KOT_Selector_Manager *manager = selector_panel ? selector_panel->get_KOT_selector_manager() : nullptr;
  return manager ? manager->get_KOT_presentation_kind() : KOT_PRESENTATION_NONE;
}

// Asked of the facility by name, with 0 as the fallback. Kind 1 allows an existing container to be
// swapped for another kind. Kind 2 forces a container inside the window and turns on the browser's
// scroll correction.
uint32_t KOT_Selector_Presenter::facility_kind() const { return kot_view_get_unsigned(user_facility, "get_KOF_kind", 0); }

void KOT_Selector_Presenter::KOT_register_outlets() {
  // The 18 is the length of the name background_graphic (10 + 1 + 7) and has to change with it.
  if (auto *registry = dynamic_cast<KOT_Component_Registry *>(background_registry))
    registry->KOI_register_component_length_outlet_action("background_graphic", 18, &background_graphic, nullptr);
}

void KOT_Selector_Presenter::KOT_configure_controls() {
  if (auto *registry = dynamic_cast<KOT_Component_Registry *>(background_registry)) {
    registry->KOT_configure_controls();
    registry->KOT_finish_configuration();
  }
}

// Marks the outline as current. Placing calls this when the arrow has moved or the size has
// changed, just before it asks for a redraw.
void KOT_Selector_Presenter::KOT_background_did_update() { background_is_stale = 0; }

// The view that holds the background and content: a window's content view, or the container itself
// when it is a view. Nil while there is no container.
KOI_View *KOT_Selector_Presenter::container_content() const {
  if (auto *window = dynamic_cast<KOI_Window *>(container)) return window->get_KOI_content_view();
  return dynamic_cast<KOI_View *>(container);
}

// The outer size, with border and arrow included, as opposed to current_content_size. It is {0, 0}
// while there is no container.
KOT_Point KOT_Selector_Presenter::KOT_container_size() {
  if (auto *window = dynamic_cast<KOI_Window *>(container)) {
    const KOT_Rectangle f = window->get_KOI_frame();
    return {presenter_width(f), presenter_height(f)};
  }
  if (auto *view = dynamic_cast<KOI_View *>(container)) {
    const KOT_Rectangle f = view->get_KOI_frame();
    return {presenter_width(f), presenter_height(f)};
  }
  return {0, 0};
}

void KOT_Selector_Presenter::set_container_size(double width, double height) {
  // The old size is taken before resizing, so the outline goes stale just when the size really
  // differs. The flag is not cleared here, so an earlier reason to redraw survives a call that
  // changes nothing.
  const KOT_Point before = KOT_container_size();
  if (auto *window = dynamic_cast<KOI_Window *>(container)) {
    window->KOI_update_to_content_size(width, height);
  } else if (auto *view = dynamic_cast<KOI_View *>(container)) {
    view->KOI_update_to_frame_size(width, height);
  }
  fit_background_to_container();
  if (before.x != width || before.y != height) background_is_stale = 1;
}

void KOT_Selector_Presenter::fit_background_to_container() {
  // The background fills the container whatever size it had before
  // (growing with the container from another size would leave its outline,
  // and the arrow on it, beside the content).
  if (!background_view || !container || background_view->get_KOI_superview() != container_content()) return;
  const KOT_Point size = KOT_container_size();
  background_view->KOI_update_to_frame(KOT_Rectangle{{0, 0}, {size.x, size.y}});
}

// Sizes the container around the content and leaves space for the arrow on the side facing the
// target. The edge names the side of the target on which the panel stands. With content 200 by
// 100, inset 5, margin 5 and arrow 10, the border is 10 and the bare container 220 by 120. On the
// right edge it becomes 230 by 120 with the content at (20, 10); on the left edge the size is the
// same but the content stays at (10, 10).
void KOT_Selector_Presenter::KOT_layout_for_edge() {
  if (!content_view) return;
  const KOT_Rectangle frame = content_view->get_KOI_frame();
  const double w = presenter_width(frame), h = presenter_height(frame);
  current_content_size = {w, h};
  const double m = inset + margin, a = arrow_length;
  KOT_Point size{w + 2 * m, h + 2 * m};
  KOT_Point origin{m, m};
  // The origin moves for the right and above edges alone, because there the arrow lies at the low
  // end of the axis. For left and below it lies past the content's far side, so growing the size
  // is enough.
  switch (current_edge) {
    case KOT_EDGE_LEFT: size.x += a; break;
    case KOT_EDGE_BELOW: size.y += a; break;
    case KOT_EDGE_RIGHT: size.x += a, origin.x += a; break;
    case KOT_EDGE_ABOVE: size.y += a, origin.y += a; break;
    case KOT_EDGE_CENTERED: break;  // on no side: no arrow
    default:
      // An edge outside the known ones is reported, and the content keeps its present origin in a
      // container sized without an arrow.
      origin = frame.minimum;
      KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
          ZQ_SEL("KOT_layout_for_edge"), this, KOF_note("Can not reposition editor view to an undefined edge.\n"));
      break;
  }
  // The content keeps its size while the container is resized.
  const uint32_t mask = content_view->get_KOI_auto_resizing_mask();
  // With the mask at 0, set_container_size cannot stretch the content along with its holder. The
  // saved mask goes back once the final frame is set.
  content_view->set_KOI_auto_resizing_mask(0);
  set_container_size(size.x, size.y);
  content_view->KOI_update_to_frame(KOT_Rectangle{origin, {origin.x + w, origin.y + h}});
  content_view->set_KOI_auto_resizing_mask(mask);
}

void KOT_Selector_Presenter::KOT_adopt_controls_context_for(ZQ_Root *, ZQ_Root *) {}

// Replaces the content, or for the same view just forgets the edge, so that the next presentation
// lays the panel out afresh. The view is stored without a retain here.
void KOT_Selector_Presenter::set_KOT_content_view(KOI_View *view) {
  if (view == content_view) {
    current_edge = KOT_EDGE_NONE;
    return;
  }
  KOI_View *old = content_view;
  content_view = view;
  // content_view has to be set before this call: a result of 1 means the container was filled from
  // that field already. On 0 the existing container stays, and the old and new views are exchanged
  // by hand below.
  if (!KOT_make_container_for_kind(panel_kind())) {
    if (old) old->KOI_remove_from_superview();
    KOI_View *holder = nullptr;
    if (container_kind == KOT_PRESENTATION_IN_WINDOW) holder = dynamic_cast<KOI_View *>(container);
    if (container_kind == KOT_PRESENTATION_OWN_WINDOW) holder = container_content();
    if (!holder || !view) return;
    holder->KOI_add_subview(view);
  }
  if (!view) return;
  const KOT_Rectangle frame = view->get_KOI_frame();
  const KOT_Point size{presenter_width(frame), presenter_height(frame)};
  // Both sizes are set together, so a new content view does not count as a pending resize in
  // KOT_present_in_view_at_point.
  if (size.x != current_content_size.x || size.y != current_content_size.y) {
    current_content_size = requested_content_size = size;
    background_is_stale = 1;
  }
}

// Turns a style of 0 to 3 into the four style fields through the tables. Style 2, for example,
// gives ordering mode 3, shape 0 and flag 0. A larger number leaves the fields as they were but is
// still passed to the container. Ordering mode 0 keeps placing from putting the container on
// screen, and mode 1 also takes the keyboard focus.
void KOT_Selector_Presenter::KOT_load_background_for_kind_name(ZQ_Root *, uint32_t kind, KOF_String *) {
  static const uint32_t k_ordering[] = {0, 1, 3, 1};
  static const uint32_t k_shape[] = {1, 1, 0, 1};
  static const uint8_t k_flag[] = {0, 1, 0, 1};
  if (kind <= 3) {
    ordering_mode = k_ordering[kind];
    background_shape = k_shape[kind];
    style_flag = k_flag[kind];
    style_index = kind;
  }
  if (auto *window = dynamic_cast<KOT_Overlay_Window *>(container)) window->KOT_set_presentation_mode(kind);
  // The cast also matches KOT_Selector_Inspector_View, which derives from this class. A view made
  // later takes its style from style_index instead.
  if (auto *view = dynamic_cast<KOT_Selector_Inspector_Subview *>(container)) view->KOT_set_presentation_kind(kind);
}

// This and the three methods after it pass connections from the background's template to the
// background's registry. Without a registry the connection is dropped.
void KOT_Selector_Presenter::KOI_connect_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  if (auto *registry = dynamic_cast<KOT_Component_Registry *>(background_registry))
    registry->KOI_connect_control_named_context(graphic, name, context);
}
void KOT_Selector_Presenter::KOI_connect_view_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  if (auto *registry = dynamic_cast<KOT_Component_Registry *>(background_registry))
    registry->KOI_connect_view_named_context(graphic, name, context);
}
void KOT_Selector_Presenter::KOI_connect_widget_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  if (auto *registry = dynamic_cast<KOT_Component_Registry *>(background_registry))
    registry->KOI_connect_widget_named_context(graphic, name, context);
}
void KOT_Selector_Presenter::KOI_connect_behavior_named_context(ZQ_Root *graphic, KOF_String *name,
                                                               uint32_t context) {
  if (auto *registry = dynamic_cast<KOT_Component_Registry *>(background_registry))
    registry->KOI_connect_behavior_named_context(graphic, name, context);
}

// Answers nil here, which leaves KOT_hit_view_for_event with just the content view to offer.
ZQ_Root *KOT_Selector_Presenter::KOT_background_view_hit_by(KOT_Event_Record *) { return nullptr; }

// Puts the background view and the content view into a holder.
static void presenter_fill(KOI_View *holder, KOI_View *background, KOI_View *content) {
  if (!holder) return;
  // The background goes in first because later subviews lie above earlier ones; the other order
  // would cover the content.
  if (background) holder->KOI_add_subview(background);
  if (content) holder->KOI_add_subview(content);
}

// Makes the first container, or swaps it for another kind when the facility is of kind 1, and
// moves the background and content into it. The result is 1 after a swap and also whenever there
// was no container on entry, even if the kind named none and the container is still nil. Calling
// it again with the same kind changes nothing but the nested manager's kind.
uint8_t KOT_Selector_Presenter::KOT_make_container_for_kind(uint32_t kind) {
  const KOT_Point size = current_content_size;
  uint8_t made = 0;
  if (!container) {
    if (background_view && content_view) background_view->KOI_update_to_frame(content_view->get_KOI_frame());
    // Tested before the requested kind, so facility kind 2 gets a view inside the window even when
    // an own window was asked for. It also keeps that view, since the swap below requires facility
    // kind 1.
    if (facility_kind() == 2) {
      auto *view = (new KOT_Selector_Inspector_Subview)->KOT_init_with_owner_size(this, size.x, size.y);
      // Takes presses by the current style, as the in-window view does: a
      // browser's press on the panel's views reaches them.
      view->KOT_set_presentation_kind(style_index);
      container = view;
      container_kind = KOT_PRESENTATION_IN_WINDOW;
    } else if (kind == KOT_PRESENTATION_IN_WINDOW) {
      auto *view = (new KOT_Selector_Inspector_View)->KOT_init_with_owner_size(this, size.x, size.y);
      view->KOT_set_presentation_mode(style_index);  // active or not by the current style
      container = view;
      container_kind = KOT_PRESENTATION_IN_WINDOW;
    } else if (kind == KOT_PRESENTATION_OWN_WINDOW) {
      container = (new KOT_Overlay_Window)->KOT_init_with_owner_size(this, size.x, size.y);
      container_kind = KOT_PRESENTATION_OWN_WINDOW;
    }
    presenter_fill(container_content(), background_view, content_view);
    // Has to follow the filling: the fit does nothing until the background's superview is the
    // container's content.
    fit_background_to_container();
    made = 1;
  } else if (facility_kind() == 1 && kind != container_kind &&
             (kind == KOT_PRESENTATION_IN_WINDOW || kind == KOT_PRESENTATION_OWN_WINDOW)) {
    // Both views leave the old container before it is released, and presenter_fill then puts them
    // into the new one.
    if (background_view) background_view->KOI_remove_from_superview();
    if (content_view) content_view->KOI_remove_from_superview();
    if (auto *window = dynamic_cast<KOT_Overlay_Window *>(container)) {
      if (is_shown) window->KOI_order_out();
      window->set_KOT_owner(nullptr);
    } else if (auto *view = dynamic_cast<KOI_View *>(container)) {
      if (is_shown) view->KOI_remove_from_superview();
    }
    // Cleared so that the next placement runs the steps that add or order the new container. Left
    // at 1, placing would move the container and return before showing it.
    is_shown = 0;
    ZQ_RELEASE(container);
    if (kind == KOT_PRESENTATION_IN_WINDOW) {
      auto *view = (new KOT_Selector_Inspector_View)->KOT_init_with_owner_size(this, size.x, size.y);
      view->KOT_set_presentation_mode(style_index);
      container = view;
    } else {
      container = (new KOT_Overlay_Window)->KOT_init_with_owner_size(this, size.x, size.y);
    }
    container_kind = kind;
    presenter_fill(container_content(), background_view, content_view);
    fit_background_to_container();
    made = 1;
  }
  // Takes the kind of the container in use, not the requested one, so panels opened from this
  // panel match it. This line needs the nested manager, so the initializer must have run.
  nested_manager->set_KOT_presentation_kind(container_kind);
  return made;
}

// Puts the container on the chosen side of P and inside B, both in the container's space, and
// shows it if it is not yet shown. For the left edge with P at (300, 200), a container of 220 by
// 120 and margin 10, the origin is (90, 140). Its right side is then at 310, the margin past P,
// and its middle is level with P. Returns 0 without moving anything when the kind is unknown or an
// in-window panel has no window content.
uint8_t KOT_Selector_Presenter::KOT_place_container_in_at_within(ZQ_Root *window_object, KOT_Point P,
                                                                 KOT_Rectangle B) {
  const uint32_t k = panel_kind();
  auto *window = dynamic_cast<KOI_Window *>(window_object);
  if (k == KOT_PRESENTATION_IN_WINDOW && (!window || !window->get_KOI_content_view())) return 0;
  if (k != KOT_PRESENTATION_IN_WINDOW && k != KOT_PRESENTATION_OWN_WINDOW) return 0;
  KOT_make_container_for_kind(k);
  const KOT_Point c = KOT_container_size();
  double x = 0, y = 0;
  bool vertical = false, keep_inside = true;
  switch (current_edge) {
    case KOT_EDGE_LEFT: x = P.x - c.x + margin, y = P.y - c.y / 2, vertical = true; break;
    case KOT_EDGE_RIGHT: x = P.x - margin, y = P.y - c.y / 2, vertical = true; break;
    case KOT_EDGE_ABOVE: x = P.x - c.x / 2, y = P.y - margin; break;
    case KOT_EDGE_BELOW: x = P.x - c.x / 2, y = P.y - c.y + margin; break;
    // A centred panel hangs below P, centred across it like the below edge, but is not pushed back
    // inside the bounds.
    default: x = P.x - c.x / 2, y = P.y - c.y + margin, keep_inside = false; break;
  }
  const double previous_offset = arrow_offset;
  if (keep_inside) {
    // Along the cross axis of the edge: move back inside, the arrow the other way.
    double &low = vertical ? y : x;
    const double extent = vertical ? c.y : c.x;
    const double bound_low = vertical ? B.minimum.y : B.minimum.x;
    const double bound_high = vertical ? B.maximum.y : B.maximum.x;
    // Shows how far the panel sticks out at each end. With bounds 0 to 800 and a width of 220, an
    // x of 650 ends at 870, so the panel moves back 70 to 580 and the arrow offset becomes 70,
    // still pointing at the target's 760. An x of -30 moves to 0 with offset -30.
    const double below = bound_low - low, above = (low + extent) - bound_high;
    // The panel is longer than the bounds and sticks out at both ends. Moving it would gain
    // nothing, so it stays centred on the target with the arrow in the middle.
    if (below > 0 && above > 0) {
      arrow_offset = 0;
    } else if (below > 0) {
      low += below;
      arrow_offset = -below;
    } else if (above > 0) {
      low -= above;
      arrow_offset = above;
    } else {
      arrow_offset = 0;
    }
  }
  if (keep_inside) {
    // Along the edge's own axis: a panel with no room on any side of its
    // target still opens inside the bounds (its top and left edges kept
    // inside where it is larger than they are).
    double &along = vertical ? x : y;
    const double extent = vertical ? c.x : c.y;
    const double bound_low = vertical ? B.minimum.x : B.minimum.y;
    const double bound_high = vertical ? B.maximum.x : B.maximum.y;
    // The later test wins when the panel is larger than the bounds, hence the different order by
    // axis. Across, the low side comes last and keeps the left edge. Upwards, the high side comes
    // last: a height of 700 in bounds 0 to 600 ends at origin -100, with the top at 600.
    if (vertical) {
      if (along + extent > bound_high) along = bound_high - extent;
      if (along < bound_low) along = bound_low;
    } else {
      if (along < bound_low) along = bound_low;
      if (along + extent > bound_high) along = bound_high - extent;
    }
  }
  // Rounds to whole units, halves upwards, also for the negative coordinates a screen can have:
  // 90.5 gives 91 and -10.5 gives -10.
  const KOT_Point origin{std::floor(x + 0.5), std::floor(y + 0.5)};
  if (arrow_offset != previous_offset || background_is_stale) {
    // The outline is drawn again for the new offset (the background lays
    // it out and clears the stale flag), so the arrow points at the target
    // of a panel kept inside its bounds.
    KOT_background_did_update();
    background_is_stale = 0;
    if (background_view) background_view->set_KOI_does_need_displayed(1);
  }
  if (auto *own = dynamic_cast<KOI_Window *>(container)) {
    const KOT_Rectangle f = own->get_KOI_frame();
    own->KOI_update_to_frame_do_display(
        KOT_Rectangle{origin, {origin.x + presenter_width(f), origin.y + presenter_height(f)}}, 0);
  } else if (auto *view = dynamic_cast<KOI_View *>(container)) {
    view->KOI_move_to_frame_origin(origin);
  }
  // A panel already on screen has been moved, and that is enough. Ordering it again on each move
  // would take the key state anew every time in mode 1.
  if (is_shown) return 1;
  is_shown = 1;
  auto *own = dynamic_cast<KOI_Window *>(container);
  auto *in_view = own ? nullptr : dynamic_cast<KOI_View *>(container);
  // Mode 1 makes an own window key, while 2 and 3 just bring it to the front. In mode 0 nothing is
  // added or ordered, though is_shown is set and the result is 1.
  if (ordering_mode >= 1 && ordering_mode <= 3) {
    if (in_view && window) window->get_KOI_content_view()->KOI_add_subview(in_view);
    if (own && ordering_mode == 1) own->KOI_make_key_and_order_front();
    if (own && ordering_mode != 1) own->KOI_order_front();
  }
  if (in_view) {
    // Undoes the hidden state KOT_hide_panel may have left on a container that is reused after
    // closing.
    in_view->set_KOI_is_hidden(0);
    if (background_view) background_view->set_KOI_does_need_displayed(1);
    if (content_view) content_view->set_KOI_does_need_displayed(1);
    in_view->set_KOI_does_need_displayed(1);
  }
  return 1;
}

// Applies a content size asked for since the last layout. The border and arrow are computed as in
// KOT_layout_for_edge, but the content keeps its origin, which that method already set for the
// current edge.
void KOT_Selector_Presenter::resize_container_to_requested() {
  const double m = inset + margin;
  KOT_Point size{requested_content_size.x + 2 * m, requested_content_size.y + 2 * m};
  if (current_edge == KOT_EDGE_LEFT || current_edge == KOT_EDGE_RIGHT) size.x += arrow_length;
  if (current_edge == KOT_EDGE_BELOW || current_edge == KOT_EDGE_ABOVE) size.y += arrow_length;
  current_content_size = requested_content_size;
  if (content_view) {
    const KOT_Point o = content_view->get_KOI_frame().minimum;
    content_view->KOI_update_to_frame(
        KOT_Rectangle{o, {o.x + requested_content_size.x, o.y + requested_content_size.y}});
  }
  set_container_size(size.x, size.y);
  background_is_stale = 1;
  // KOT_present_in_view_at_point compares with this time to hold back shrinking.
  last_resize_time = ZQP_clock_now();
}

// The room beside R by edge (A: the area, S: the needed size).
static double presenter_room(uint32_t edge, KOT_Rectangle R, KOT_Rectangle A, KOT_Point S) {
  // A negative result is how much the panel falls short. With R starting at x 300, the area at 0
  // and a needed width of 250, the left side has 50 to spare; at a width of 320 it lacks 20. Edge
  // 0 and the centred edge give -1, which callers read as no room.
  switch (edge) {
    case KOT_EDGE_LEFT: return R.minimum.x - A.minimum.x - S.x;
    case KOT_EDGE_BELOW: return R.minimum.y - A.minimum.y - S.y;
    case KOT_EDGE_RIGHT: return A.maximum.x - R.maximum.x - S.x;
    case KOT_EDGE_ABOVE: return A.maximum.y - R.maximum.y - S.y;
    default: return -1;
  }
}

// The first of the four edges with the greatest room above -1, or 0.
static uint32_t presenter_roomiest_edge(KOT_Rectangle R, KOT_Rectangle A, KOT_Point S, double *best) {
  uint32_t edge = 0;
  // Relies on the four edge codes being consecutive from left to above.
  for (uint32_t e = KOT_EDGE_LEFT; e <= KOT_EDGE_ABOVE; ++e) {
    const double room = presenter_room(e, R, A, S);
    // The strict comparison keeps the earlier edge when two have equal room. *best is read after
    // an edge has been found, so the caller's starting value does not influence the choice.
    if (room > -1 && (edge == 0 || room > *best)) edge = e, *best = room;
  }
  return edge;
}

// The area a panel may use, in page units of the view: the window's content
// view (kind 1) or the screen's visible frame (kind 2).
static bool presenter_area(uint32_t k, KOI_View *view, KOI_Window *window, KOT_Rectangle *area) {
  if (k == KOT_PRESENTATION_IN_WINDOW) {
    KOI_View *content = window ? window->get_KOI_content_view() : nullptr;
    if (!content) return false;
    *area = content->get_KOI_frame();
  } else {
    *area = KOI_Screen::KOI_main_screen()->get_KOI_visible_frame();
    // The screen rectangle goes to window units here, then to view units and to page units below,
    // so it can be compared with the target. Without a window this first step is left out.
    if (window) window->KOI_convert_from_screen_rectangle(area);
  }
  view->KOI_convert_rectangle_from_view(area, nullptr);
  presenter_view_to_page(view, area);
  return true;
}

// A point of the view (view units) in the container's space: the window's
// content view (kind 1, bounds its bounds) or the screen (kind 2).
static KOT_Point presenter_container_point(uint32_t k, KOI_View *view, KOI_Window *window, KOT_Point p,
                                           KOT_Rectangle *bounds) {
  if (k == KOT_PRESENTATION_IN_WINDOW) {
    // The window is used without a test: both callers have passed presenter_area, which fails for
    // this kind when the window or its content view is nil.
    KOI_View *content = window->get_KOI_content_view();
    content->KOI_convert_point_from_view(&p, view);
    *bounds = content->get_KOI_bounds();
    return p;
  }
  view->KOI_convert_point_to_view(&p, nullptr);
  // The screen conversion takes a rectangle, so the point travels as an empty one and its minimum
  // is returned.
  KOT_Rectangle r = presenter_at(p);
  if (window) window->KOI_convert_to_screen_rectangle(&r);
  *bounds = KOI_Screen::KOI_main_screen()->get_KOI_visible_frame();
  return r.minimum;
}

// A browser shows a scroll view's document from its top, scrolled down by
// the offset the model keeps as the clip's bounds origin, while the model
// (y growing upwards) reads that origin from the document's bottom: the
// page units by which a point of the view must move down so that the
// model's conversions place it where the browser shows it. 0 outside a
// browser's session or a scroll view.
static double presenter_browser_shift(KOI_View *view, uint32_t facility_kind) {
  if (facility_kind != 2 || !view) return 0;
  auto *scroll = dynamic_cast<KOI_Scroll_View *>(view->KOI_enclosing_scroll_view());
  KOI_View *clip = scroll ? scroll->KOI_content_view() : nullptr;
  if (!clip) return 0;
  // Climbs from the view to the direct child of the clip, whose height is the scrolled length. The
  // climb ends in nil if the clip is not above the view, and the shift is then 0.
  KOI_View *document = view;
  while (document && document->get_KOI_superview() != clip) document = document->get_KOI_superview();
  if (!document) return 0;
  const KOT_Rectangle b = clip->get_KOI_bounds(), f = document->get_KOI_frame();
  // With a document 1000 high, a clip 400 high and an offset of 100, the browser shows heights 500
  // to 900 while the model takes 100 to 500 as visible, so the shift is 1000 - 400 - 200 = 400. It
  // is stored as a rectangle's height so that the scaling to page units applies to it.
  KOT_Rectangle shift{{0, 0}, {0, presenter_height(f) - presenter_height(b) - 2 * b.minimum.y}};
  presenter_view_to_page(view, &shift);
  return presenter_height(shift);
}

// Readies the page layer inside the panel's own view, if it has one: the theme is brought up to
// date, and selectors opened from within the panel go to this presenter's nested manager.
void KOT_Selector_Presenter::prepare_own_page_layer() {
  KOT_Page_Layer *own = selector_panel ? KOT_panel_page_layer_of_view(selector_panel->get_KOT_panel_view()) : nullptr;
  if (!own) return;
  own->KOT_update_interface_theme();
  own->set_KOT_selector_manager(nested_manager);
}

// Presents beside R, given in page units of the host view. It checks the kind, window and area and
// makes the container, then leaves the choice of side to present_beside. It records no target
// itself, so callers that want the panel to follow set the target fields first.
uint8_t KOT_Selector_Presenter::KOT_present_in_view_next_to_rectangle(ZQ_Root *host_view, KOT_Rectangle R) {
  auto *view = dynamic_cast<KOI_View *>(host_view);
  if (!view) return 0;
  const uint32_t k = panel_kind();
  auto *window = dynamic_cast<KOI_Window *>(view->get_KOI_window());
  if (k == KOT_PRESENTATION_IN_WINDOW && (!window || !window->get_KOI_content_view())) return 0;
  if (k != KOT_PRESENTATION_IN_WINDOW && k != KOT_PRESENTATION_OWN_WINDOW) return 0;
  KOT_make_container_for_kind(k);
  KOT_Rectangle visible = view->KOI_visible_rectangle();
  presenter_view_to_page(view, &visible);
  KOT_Rectangle A;
  // Just a test that an area exists; present_beside works the area out again for its own use.
  if (!presenter_area(k, view, window, &A)) return 0;
  return present_beside(view, R, visible) ? 1 : 0;
}

// Chooses the side of R on which the panel stands. The preferred placement wins if the panel fits
// there, then the roomiest side, then a side on which the panel has to cover the target.
uint8_t KOT_Selector_Presenter::present_beside(KOI_View *view, KOT_Rectangle R, KOT_Rectangle visible) {
  const uint32_t k = panel_kind();
  const double shift = presenter_browser_shift(view, facility_kind());
  // Shifted before the clamping, since the visible part and the area are both in the model's
  // coordinates.
  R.minimum.y -= shift;
  R.maximum.y -= shift;
  auto *window = dynamic_cast<KOI_Window *>(view->get_KOI_window());
  KOT_Rectangle A;
  if (!presenter_area(k, view, window, &A)) return 0;
  // A centred panel inside the window (a confirmation alert) sits where a
  // window's alert belongs: across the middle of the window's content, near
  // its top edge, on no side of its target and so without an arrow.
  if (placement == KOT_EDGE_CENTERED && k == KOT_PRESENTATION_IN_WINDOW) {
    // The layout is done again just when the edge changes, here and below, because it resizes the
    // container.
    if (current_edge != KOT_EDGE_CENTERED) {
      current_edge = KOT_EDGE_CENTERED;
      KOT_layout_for_edge();
      background_is_stale = 1;
    }
    const KOT_Rectangle content = window->get_KOI_content_view()->get_KOI_bounds();
    // Placing a centred panel sets its top at this y plus the margin, so the margin cancels out
    // and the container's top lies exactly the gap below the content's top. The bounds handed on
    // have no effect for this edge.
    const KOT_Point top{(content.minimum.x + content.maximum.x) / 2,
                        content.maximum.y - KOT_PRESENTER_ALERT_TOP_GAP - margin};
    return KOT_place_container_in_at_within(window, top, content);
  }
  // Limits the target to its visible part, so the arrow points at something on view. A target
  // scrolled out of sight shrinks onto the nearest border: x 900 to 1000 in a visible 0 to 800
  // becomes 800 to 800. std::clamp requires the visible minimum not to exceed the maximum.
  R.minimum.x = std::clamp(R.minimum.x, visible.minimum.x, visible.maximum.x);
  R.maximum.x = std::clamp(R.maximum.x, visible.minimum.x, visible.maximum.x);
  R.minimum.y = std::clamp(R.minimum.y, visible.minimum.y, visible.maximum.y);
  R.maximum.y = std::clamp(R.maximum.y, visible.minimum.y, visible.maximum.y);
  // The arrow is counted on both axes because the side is not chosen yet. Content of 200 by 100
  // with inset 5, margin 5 and arrow 10 needs 230 by 130. The size is then turned into page units
  // to match R and A.
  const double m = 2 * (inset + margin) + arrow_length;
  KOT_Rectangle needed{{0, 0}, {current_content_size.x + m, current_content_size.y + m}};
  presenter_view_to_page(view, &needed);
  const KOT_Point S{presenter_width(needed), presenter_height(needed)};
  // Centred counts as no preference. This is reached for a panel in its own window, the in-window
  // case having returned above.
  uint32_t e = placement == KOT_EDGE_CENTERED ? 0 : placement;
  double best = e ? presenter_room(e, R, A, S) : -1;
  if (best < 0) {
    const uint32_t roomiest = presenter_roomiest_edge(R, A, S, &best);
    if (roomiest) e = roomiest;
    else best = -1;
  }
  if (best < 0) {
    // No side has room. A wide target takes the panel from the left or right and a tall one from
    // above or below; the preferred placement decides between the two where it fits that axis.
    const bool wide = presenter_width(R) > presenter_height(R);
    if (wide) e = placement == KOT_EDGE_RIGHT ? KOT_EDGE_RIGHT : KOT_EDGE_LEFT;
    else e = placement == KOT_EDGE_BELOW ? KOT_EDGE_BELOW : KOT_EDGE_ABOVE;
  }
  if (e != current_edge) {
    current_edge = e;
    KOT_layout_for_edge();
    background_is_stale = 1;
  }
  const double mid_x = (R.minimum.x + R.maximum.x) / 2, mid_y = (R.minimum.y + R.maximum.y) / 2;
  KOT_Point p;
  // Without room the panel starts from the far side of the target and lies over it. For a target
  // from x 100 to 700 and the left edge, the point is at 700 instead of 100.
  const bool room = best >= 0;
  switch (e) {
    case KOT_EDGE_LEFT: p = {room ? R.minimum.x : R.maximum.x, mid_y}; break;
    case KOT_EDGE_BELOW: p = {mid_x, room ? R.minimum.y : R.maximum.y}; break;
    case KOT_EDGE_RIGHT: p = {room ? R.maximum.x : R.minimum.x, mid_y}; break;
    default: p = {mid_x, room ? R.maximum.y : R.minimum.y}; break;
  }
  // The edge, and so the arrow's side, stays as chosen above; just the point moves to the middle
  // of the target.
  if (placement == KOT_EDGE_CENTERED) p = {mid_x, mid_y};
  // KOT_present_next_to_view_in_view sets no target_point when the view is its own host, so this
  // line supplies the one KOT_update_presentation reads.
  if (target_kind == KOT_TARGET_PAGE_POINT) target_point = p;
  KOT_Rectangle in_view = presenter_at(p);
  presenter_page_to_view(view, &in_view);
  KOT_Rectangle bounds;
  const KOT_Point q = presenter_container_point(k, view, window, in_view.minimum, &bounds);
  return KOT_place_container_in_at_within(window, q, bounds);
}

// The counterpart of present_beside for a single point in page units. The target is an empty
// rectangle, so there is no far side to fall back on: when nothing fits, the preferred edge stays
// and placing pushes the panel into the bounds.
uint8_t KOT_Selector_Presenter::KOT_present_in_view_at_point(ZQ_Root *host_view, KOT_Point point) {
  auto *view = dynamic_cast<KOI_View *>(host_view);
  if (!view) return 0;
  const uint32_t k = panel_kind();
  auto *window = dynamic_cast<KOI_Window *>(view->get_KOI_window());
  if (k == KOT_PRESENTATION_IN_WINDOW && (!window || !window->get_KOI_content_view())) return 0;
  if (k != KOT_PRESENTATION_IN_WINDOW && k != KOT_PRESENTATION_OWN_WINDOW) return 0;
  KOT_make_container_for_kind(k);
  KOT_Rectangle visible = view->KOI_visible_rectangle();
  presenter_view_to_page(view, &visible);
  KOT_Rectangle A;
  if (!presenter_area(k, view, window, &A)) return 0;
  point.y -= presenter_browser_shift(view, facility_kind());
  point.x = std::clamp(point.x, visible.minimum.x, visible.maximum.x);
  point.y = std::clamp(point.y, visible.minimum.y, visible.maximum.y);
  const double m = 2 * (inset + margin) + arrow_length;
  KOT_Rectangle needed{{0, 0}, {current_content_size.x + m, current_content_size.y + m}};
  presenter_view_to_page(view, &needed);
  const KOT_Point S{presenter_width(needed), presenter_height(needed)};
  const KOT_Rectangle R = presenter_at(point);
  uint32_t e = placement == KOT_EDGE_CENTERED ? 0 : placement;
  // Edge 0 yields -1, so a centred placement goes straight to the search for the roomiest side.
  if (presenter_room(e, R, A, S) < 0) {
    double best = -1;
    if (const uint32_t roomiest = presenter_roomiest_edge(R, A, S, &best)) e = roomiest;
  }
  // Reached when there was no preference and no side has room. A centred placement is then laid
  // out as such, without an arrow.
  if (e == 0) e = placement;
  if (e != current_edge) {
    current_edge = e;
    KOT_layout_for_edge();
  }
  // Applies to presentations without a recorded target, which can be repeated for each event.
  // Growing from 200 to 220 happens at once, so nothing is cut off. Shrinking back to 200 waits
  // until the interval since the last resize has passed, which keeps the panel from flickering in
  // size. A skipped resize stays pending and is tested again on the next call.
  if (target_kind == KOT_TARGET_POINT && (requested_content_size.x != current_content_size.x ||
                                          requested_content_size.y != current_content_size.y)) {
    const bool grows = requested_content_size.x > current_content_size.x ||
                       requested_content_size.y > current_content_size.y;
    if (grows || !is_shown || ZQP_clock_now() - last_resize_time > KOT_PRESENTER_RESIZE_INTERVAL)
      resize_container_to_requested();
  }
  KOT_Rectangle in_view = presenter_at(point);
  presenter_page_to_view(view, &in_view);
  KOT_Rectangle bounds;
  const KOT_Point q = presenter_container_point(k, view, window, in_view.minimum, &bounds);
  return KOT_place_container_in_at_within(window, q, bounds);
}

// Records no target, unlike KOT_present_at_event_record. With target_kind at KOT_TARGET_POINT,
// pending resizes are applied here, and KOT_update_presentation has nothing to repeat and returns
// 0.
uint8_t KOT_Selector_Presenter::KOT_present_for_event_record(KOT_Event_Record *record) {
  if (!record) return 0;
  prepare_own_page_layer();
  return KOT_present_in_view_at_point(record->view, record->location);
}

uint8_t KOT_Selector_Presenter::KOT_present_at_event_record(KOT_Event_Record *record) {
  if (!record) return 0;
  // The target is set before presenting, because KOT_present_in_view_at_point tests target_kind
  // when deciding on a resize.
  target_kind = KOT_TARGET_PAGE_POINT;
  target_view_master = kot_view_get_object(record->view, "get_KOT_view_master");
  target_point = record->location;
  prepare_own_page_layer();
  return KOT_present_in_view_at_point(record->view, record->location);
}

uint8_t KOT_Selector_Presenter::KOT_present_in_view_at_view_point(ZQ_Root *view, KOT_Point point) {
  KOT_Rectangle page = presenter_at(point);
  presenter_view_to_page(view, &page);
  target_kind = KOT_TARGET_PAGE_POINT;
  target_point = page.minimum;
  target_view_master = kot_view_get_object(view, "get_KOT_view_master");
  prepare_own_page_layer();
  return KOT_present_in_view_at_point(view, point);
}

// The superview serves as host because a view's frame is in its superview's coordinates. A view
// outside a hierarchy gives 0 and leaves the recorded target untouched.
uint8_t KOT_Selector_Presenter::KOT_present_next_to_native_view(ZQ_Root *view_object) {
  auto *view = dynamic_cast<KOI_View *>(view_object);
  KOI_View *superview = view ? view->get_KOI_superview() : nullptr;
  if (!superview) return 0;
  target_kind = KOT_TARGET_NATIVE_VIEW;
  target_native_view = view;
  target_view_master = kot_view_get_object(superview, "get_KOT_view_master");
  prepare_own_page_layer();
  return KOT_present_in_view_next_to_rectangle(superview, view->get_KOI_frame());
}

// The content view becomes first responder after presenting at a target.
static void presenter_focus_content(KOT_Selector_Presenter *presenter) {
  KOI_View *content = presenter->get_KOT_content_view();
  if (!content) return;
  KOI_Window *window = nullptr;
  // An own window gets its content focused in any ordering mode. Inside the host window this is
  // limited to mode 1, so other panels leave the keyboard where it was.
  if (presenter->get_KOT_presentation_kind() == KOT_PRESENTATION_OWN_WINDOW)
    window = dynamic_cast<KOI_Window *>(presenter->get_KOT_container());
  else if (presenter->get_KOT_ordering_mode() == 1)
    window = dynamic_cast<KOI_Window *>(content->get_KOI_window());
  if (window) window->KOI_update_to_first_responder(content);
}

uint8_t KOT_Selector_Presenter::KOT_present_next_to_view_in_view(ZQ_Root *view_object, ZQ_Root *host_view) {
  auto *view = dynamic_cast<KOI_View *>(view_object);
  auto *host = dynamic_cast<KOI_View *>(host_view);
  if (!view || !host) return 0;
  prepare_own_page_layer();
  uint8_t placed = 0;
  // The view is its own host, so the panel stands beside its whole bounds and the target is kept
  // as a page point, not as a view to follow.
  if (view == host) {
    target_kind = KOT_TARGET_PAGE_POINT;
    target_view_master = kot_view_get_object(host, "get_KOT_view_master");
    placed = KOT_present_in_view_next_to_rectangle(host, host->get_KOI_bounds());
  } else {
    KOI_View *superview = view->get_KOI_superview();
    if (!superview) return 0;
    target_kind = KOT_TARGET_NATIVE_VIEW;
    target_native_view = view;
    target_view_master = kot_view_get_object(host, "get_KOT_view_master");
    placed = KOT_present_in_view_next_to_rectangle(superview, view->get_KOI_frame());
  }
  if (placed) presenter_focus_content(this);
  return placed;
}

uint8_t KOT_Selector_Presenter::KOT_present_at_in_view_mode(ZQ_Root *graphic, ZQ_Root *host_view, uint32_t mode) {
  // The mode is stored as the target kind, so any value other than these two is refused before a
  // field changes.
  if (mode != KOT_TARGET_GRAPHIC_FRAME && mode != KOT_TARGET_GRAPHIC_CENTER) return 0;
  target_kind = mode;
  target_graphic = graphic;
  target_view_master = kot_view_get_object(host_view, "get_KOT_view_master");
  prepare_own_page_layer();
  // The cast expects the graphic's edit part at 7. Without one, the target becomes a point or
  // empty rectangle at the page origin.
  auto *edit = dynamic_cast<KOT_Graphic_Edit *>(kot_view_part_of(graphic, 7));
  uint8_t placed = 0;
  if (mode == KOT_TARGET_GRAPHIC_CENTER) {
    const KOT_Point centre = edit ? edit->KOT_frame_center(graphic) : KOT_Point{0, 0};
    placed = KOT_present_in_view_at_point(host_view, centre);
  } else {
    const KOT_Rectangle frame = edit ? edit->KOT_frame_rectangle(graphic) : KOT_Rectangle{};
    placed = KOT_present_in_view_next_to_rectangle(host_view, frame);
  }
  if (placed) presenter_focus_content(this);
  return placed;
}

// Places a shown panel again after its target has moved or the page has changed. Graphic frames
// and view frames are read afresh, while a page point is used as stored. When the host, graphic or
// superview is gone, the result is 0 and the panel stays where it is.
uint8_t KOT_Selector_Presenter::KOT_update_presentation() {
  if (!is_shown) return 0;
  auto *master = dynamic_cast<KOT_View_Master *>(target_view_master);
  KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
  ZQ_Root *host = page ? page->get_KOT_host_view() : nullptr;
  uint8_t placed = 0;
  switch (target_kind) {
    case KOT_TARGET_GRAPHIC_FRAME:
    case KOT_TARGET_GRAPHIC_CENTER: {
      if (!host || !target_graphic) return 0;
      auto *edit = dynamic_cast<KOT_Graphic_Edit *>(kot_view_part_of(target_graphic, 7));
      if (target_kind == KOT_TARGET_GRAPHIC_CENTER)
        placed = KOT_present_in_view_at_point(host, edit ? edit->KOT_frame_center(target_graphic) : KOT_Point{0, 0});
      else
        placed = KOT_present_in_view_next_to_rectangle(host, edit ? edit->KOT_frame_rectangle(target_graphic) : KOT_Rectangle{});
      break;
    }
    case KOT_TARGET_PAGE_POINT:
      if (!host) return 0;
      placed = KOT_present_in_view_at_point(host, target_point);
      break;
    case KOT_TARGET_NATIVE_VIEW: {
      KOI_View *superview = target_native_view ? target_native_view->get_KOI_superview() : nullptr;
      if (!superview) return 0;
      placed = KOT_present_in_view_next_to_rectangle(superview, target_native_view->get_KOI_frame());
      break;
    }
    default:
      return 0;
  }
  // Placing returns early for a shown panel and does not order its window, so that is done here.
  // This also brings back an own window that KOT_hide_panel ordered out.
  if (placed && container_kind == KOT_PRESENTATION_OWN_WINDOW && ordering_mode >= 1 && ordering_mode <= 3)
    if (auto *window = dynamic_cast<KOI_Window *>(container)) window->KOI_order_front();
  return placed;
}

void KOT_Selector_Presenter::KOT_close_panel() {
  if (!is_shown) return;
  // Cleared before the container goes, so a further close call made meanwhile returns at once.
  is_shown = 0;
  auto *master = dynamic_cast<KOT_View_Master *>(target_view_master);
  KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
  if (page) page->set_KOT_input_selector(nullptr);
  if (auto *window = dynamic_cast<KOI_Window *>(container)) {
    window->KOI_order_out();
  } else if (auto *view = dynamic_cast<KOI_View *>(container)) {
    view->KOI_remove_from_superview();
    // Mode 1 took the keyboard focus, so it is handed back to the native target view, or else to
    // the page's host view. An own window needs no such step here.
    if (master && ordering_mode == 1) {
      KOI_View *focus = target_native_view ? target_native_view : dynamic_cast<KOI_View *>(page ? page->get_KOT_host_view() : nullptr);
      if (auto *focus_window = focus ? dynamic_cast<KOI_Window *>(focus->get_KOI_window()) : nullptr)
        focus_window->KOI_update_to_first_responder(focus);
    }
  }
  // The target is forgotten last, since the steps above still read it. The container stays for the
  // next presentation.
  target_graphic = nullptr;
  target_view_master = nullptr;
  target_native_view = nullptr;
  target_kind = KOT_TARGET_POINT;
}

// Takes the panel off the screen without closing it: is_shown and the target stay, and
// KOT_close_panel still runs in full afterwards.
void KOT_Selector_Presenter::KOT_hide_panel() {
  if (!is_shown) return;
  if (auto *window = dynamic_cast<KOI_Window *>(container)) {
    window->KOI_order_out();
  } else if (auto *view = dynamic_cast<KOI_View *>(container)) {
    view->set_KOI_is_hidden(1);
  }
}

void KOT_Selector_Presenter::KOT_window_did_become_key(ZQ_Root *) {
  // Coming to the front can leave nested panels out of place, so they are told to lay out again; a
  // container inside the window has no key state of its own.
  if (container_kind == KOT_PRESENTATION_OWN_WINDOW) nested_manager->KOT_layout_changed();
}

ZQ_Root *KOT_Selector_Presenter::get_KOT_presented_panel() { return selector_panel; }

// Answers the content view for a press within its frame, borders included, and otherwise asks the
// background. The record's location must be in window coordinates.
ZQ_Root *KOT_Selector_Presenter::KOT_hit_view_for_event(KOT_Event_Record *record) {
  if (!record || !content_view) return nullptr;
  KOT_Point p = record->location;
  // The frame is in the superview's coordinates, so the point has to be converted to that view and
  // not to the content view itself.
  if (KOI_View *holder = content_view->get_KOI_superview()) holder->KOI_convert_point_from_view(&p, nullptr);
  const KOT_Rectangle f = content_view->get_KOI_frame();
  if (p.x >= f.minimum.x && p.x <= f.maximum.x && p.y >= f.minimum.y && p.y <= f.maximum.y) return content_view;
  return KOT_background_view_hit_by(record);
}

ZQ_Root *KOT_Selector_Presenter::get_KOTN_window() {
  if (auto *window = dynamic_cast<KOI_Window *>(container)) return window;
  auto *view = dynamic_cast<KOI_View *>(container);
  return view ? view->get_KOI_window() : nullptr;
}

ZQ_Root *KOT_Selector_Presenter::get_KOT_attachment_list() { return nested_manager; }

// ---------------------------------------------------------------------------
// Popovers.

void KOT_Layer_View_Controller::set_KOT_view(KOI_View *value) {
  if (value == view) return;
  // The new view is retained before the old one is released, in case the old one holds the last
  // other reference to it.
  if (value) value->KOF_retain();
  ZQ_RELEASE(view);
  view = value;
}

KOT_Layer_View_Controller::~KOT_Layer_View_Controller() { ZQ_RELEASE(view); }

// Wraps the view in a controller, which retains it, and builds a popover around that controller.
// Anything from an earlier initialization is released first.
KOT_Popover_Controller *KOT_Popover_Controller::KOT_init_with_content_view(KOI_View *view) {
  ZQ_Root::KOF_init();
  ZQ_RELEASE(view_controller);
  view_controller = static_cast<KOT_Layer_View_Controller *>((new KOT_Layer_View_Controller)->KOF_init());
  view_controller->set_KOT_view(view);
  delete popover;
  popover = new ZQP_Popover;
  popover->behavior = ZQP_POPOVER_TRANSIENT;
  popover->content = view_controller;
  // Both callbacks capture this object without retaining it, so the destructor has to clear them
  // before the popover goes.
  popover->will_close = [this] { KOT_popover_will_close(); };
  popover->did_close = [this] { KOT_popover_did_close(); };
  popover_delegate = nullptr;
  return this;
}

KOT_Popover_Controller::~KOT_Popover_Controller() {
  // The delegate and callbacks are cleared first, so nothing is reported while the popover is
  // being deleted. The view controller is released after the popover, whose content points at it.
  popover_delegate = nullptr;
  if (popover) {
    popover->will_close = nullptr;
    popover->did_close = nullptr;
  }
  delete popover;
  ZQ_RELEASE(view_controller);
}

void KOT_Popover_Controller::set_KOT_popover_content_size(KOT_Point size) {
  if (popover) popover->content_width = size.x, popover->content_height = size.y;
}

uint8_t KOT_Popover_Controller::KOT_show_in_view_at_point(ZQ_Root *view, KOT_Point point) {
  if (!popover) return 0;
  // A small 2 by 2 frame stands for the point, the same size presenter_popover_frame gives an
  // empty rectangle.
  popover->show(ZQP_Frame{point.x, point.y, 2, 2}, view, KOT_EDGE_LEFT);
  return 1;
}

// A rectangle as origin and size, empty sizes made 2.
static ZQP_Frame presenter_popover_frame(KOT_Rectangle r) {
  ZQP_Frame f{r.minimum.x, r.minimum.y, presenter_width(r), presenter_height(r)};
  // Just an exact 0 is replaced, by axis: 0 by 40 becomes 2 by 40, while a width of 0.5 is kept.
  if (f.width == 0) f.width = 2;
  if (f.height == 0) f.height = 2;
  return f;
}

uint8_t KOT_Popover_Controller::KOT_show_relative_to_view(ZQ_Root *view_object) {
  if (!popover) return 0;
  auto *view = dynamic_cast<KOI_View *>(view_object);
  // An object that is not a view still shows the popover, from a 2 by 2 frame at the origin.
  popover->show(presenter_popover_frame(view ? view->get_KOI_bounds() : KOT_Rectangle{}), view_object, KOT_EDGE_LEFT);
  return 1;
}

// Anchors the popover to the reference rectangle in the graphic's bounds part. The mode is
// ignored, so frame and centre requests give the same place, and a graphic without that part falls
// back to a 2 by 2 frame at the origin.
uint8_t KOT_Popover_Controller::KOT_present_at_in_view_mode(ZQ_Root *graphic, ZQ_Root *view, uint32_t) {
  if (!popover) return 0;
  auto *bounds = dynamic_cast<KOT_Graphic_Bounds_Part *>(kot_view_part_of(graphic, 3));
  const KOT_Rectangle reference = bounds ? bounds->get_KOT_bounds_record()->reference : KOT_Rectangle{};
  popover->show(presenter_popover_frame(reference), view, KOT_EDGE_LEFT);
  return 1;
}

void KOT_Popover_Controller::KOT_close_panel() {
  if (popover) popover->close();
}

void KOT_Popover_Controller::KOT_popover_will_close() {
  kot_view_send_object(popover_delegate, "KOT_popover_will_close:", this);
}

void KOT_Popover_Controller::KOT_popover_did_close() {
  kot_view_send_object(popover_delegate, "KOT_popover_did_close:", this);
}
