// The page layer's interaction aids. The long press: a press held 0.8 s
// opens the root layer's context menu at the press point, driven by a
// repeating 0.2 s timer on the document's run loop; motion or scrolling
// cancels it. Times are read from the window layer's clock, which tests
// can drive. The scroll indicators: two thin bars showing the visible part
// of a scrolled page.
#include "engine/documents/hk_page_layer.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/parts/hk_popup_behaviour_interface.h"

#include "engine/documents/hk_display_layer.h"
#include "engine/kinds/hk_line.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_context_menu.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_class_information.h"
#include "engine/render/hk_page_point_mapping.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_qualifier_codes.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cmath>

namespace {

// Tested only in the pressing state. With ticks 0.2 s apart, the fourth tick after the press is
// the first that can open the menu.
constexpr double k_press_menu_seconds = 0.8;
// Applies once the press is idle: an indicator still showing is hidden at the first tick later
// than this.
constexpr double k_press_indicator_seconds = 2.0;
// Longest life of the timer after a press that opened no menu. With ticks on whole periods, the
// tick at 3.6 s is the first to pass it.
constexpr double k_press_timer_seconds = 3.5;
constexpr uint64_t k_press_period_nanoseconds = 200000000;
// The touch radius of a pointer press, in device pixels.
constexpr double k_press_touch_radius = 3.0;
// Timer ticks are due at whole periods; a tick a hair early counts.
constexpr double k_press_clock_slack = 1e-6;

// The page-view server's kind of user facility: it shows no indicator.
constexpr uint32_t k_press_server_facility = 2;

// Answers nil when the view master, its display layer or the mapping is absent. Callers then skip
// the scaling and use their sizes unconverted.
HK_Page_Point_Mapping *page_press_mapping(ZQ_Root *view_master) {
  auto *master = dynamic_cast<KOT_View_Master *>(view_master);
  auto *display = master ? dynamic_cast<HK_Display_Layer *>(master->get_KOT_display_layer()) : nullptr;
  return display ? display->get_HK_display_mapping() : nullptr;
}

// A graphic of the page's own aids: not printed, not selectable, locked.
void page_press_mark_aid(KOT_Graphic_Master *graphic) {
  // With the resize flags cleared, the aid does not follow changes of the page size; its frame is
  // set from the press point instead.
  if (graphic->container_part) graphic->container_part->set_KOT_auto_resize_flags(0);
  if (graphic->draw_part) graphic->draw_part->set_KOT_does_print(0);
  if (KOT_Graphic_Edit *edit = graphic->get_KOT_edit_part()) {
    edit->set_KOT_size_state(2);
    edit->set_KOT_is_inspectable(0);
    edit->set_KOT_is_being_edited(0);
    edit->set_KOT_is_selected(0);
    edit->set_KOT_is_locked(1);
    edit->set_KOT_is_geometry_editable(0);
  }
}

// Asks the document by name for its run loop driver. When the send leaves nothing usable, a driver
// made once per thread stands in, so the caller gets a driver without having to test for nil.
KOT_Run_Loop_Driver *page_press_driver(ZQ_Root *document) {
  ZQ_Root *driver = nullptr;
  KOT_send_for(document, "get_KOT_event_loop", '@', &driver);
  if (auto *found = dynamic_cast<KOT_Run_Loop_Driver *>(driver)) return found;
  thread_local ZQ_Ref<KOT_Run_Loop_Driver> stand_in((new KOT_Run_Loop_Driver)->KOF_init());
  return stand_in.get();
}

// Whether the event qualifier of the edit part that got the press keeps the
// page from tracking the click: any answer but YES does.
bool page_press_refused_by_qualifier(ZQ_Root *edit) {
  // A missing edit part, a failed send or a qualifier without the protocol counts as no objection.
  // Only a qualifier that is really asked can refuse the press.
  ZQ_Root *qualifier = nullptr;
  if (!edit || !KOT_send_for(edit, "get_HK_event_qualifier", '@', &qualifier)) return false;
  auto *protocol = dynamic_cast<HK_Event_Qualifier_Protocol *>(qualifier);
  return protocol && protocol->HK_validate_command_edit_number(HK_COMMAND_GROUP_PAGE, edit,
                                                               HK_PAGE_COMMAND_MAY_TRACK_CLICK) != 1;
}

}  // namespace

// May be called when no timer runs. Both the tick handler and the paths that end a press rely on
// this.
void HK_Page_Layer::stop_press_timer() {
  if (!press_timer) return;
  // The timer repeats, so it must be invalidated before it is let go; dropping the pointer alone
  // would not end the ticks.
  press_timer->KOF_invalidate();
  // The timer may be firing this very tick: it goes at the end of the pass.
  press_timer->KOF_autorelease();
  // HK_track_press_edit starts a new timer only while this pointer is nil, so it has to be cleared
  // here for the next press to get one.
  press_timer = nullptr;
}

void HK_Page_Layer::drop_context_menu() {
  if (!context_menu) return;
  // The menu is dismissed while it is still held, because the pop-up behaviour is reached through
  // it.
  if (HK_Popup_Behaviour_Interface *popup = context_menu->get_HK_popup()) popup->HK_dismiss_context_menu();
  ZQ_RELEASE(context_menu);
}

// A menu can be held and yet be closed, for instance after its pop-up has gone. Callers use this
// to tell a menu to keep from a leftover to drop.
bool HK_Page_Layer::context_menu_is_open() const {
  HK_Popup_Behaviour_Interface *popup = context_menu ? context_menu->get_HK_popup() : nullptr;
  return popup && popup->get_HK_menu_is_open();
}

void HK_Page_Layer::open_context_menu() {
  // Any earlier menu goes first, even if no new one can be built below, so at most one menu is
  // held.
  drop_context_menu();
  auto *edit = root_layer ? dynamic_cast<HK_Graphic_Edit *>(root_layer->get_KOT_edit_part()) : nullptr;
  if (!edit) return;
  // The edit part is handed a made-up right mouse down at the press point, so a held left press
  // gets its menu through the same request as a right click.
  ZQ_Ref<KOT_Event_Record> at((new KOT_Event_Record)->KOF_init());
  at->type = KOT_EVENT_RIGHT_MOUSE_DOWN;
  at->location = press_point;
  at->click_count = 1;
  context_menu = edit->HK_build_context_menu(at.get());
  if (!context_menu) return;
  // Counts menus that were built; a root layer without an edit part, or one that builds no menu,
  // leaves the count as it was.
  ++context_menu_opens;
  // The pop-up behaviour the edit part made for the menu shows it.
  if (HK_Popup_Behaviour_Interface *popup = context_menu->get_HK_popup())
    popup->HK_open_context_menu_view_at(nullptr, host_view, press_point);
}

// Runs in three steps: settle the press state, answer 1 if a menu is open, then for a mouse down
// set up the indicator and timer. Mouse ups leave after the second step.
uint8_t HK_Page_Layer::HK_track_press_edit(KOT_Event_Record *record, ZQ_Root *edit) {
  if (!record) return 0;
  const uint32_t kind = record->type;
  const bool starts = kind == KOT_EVENT_LEFT_MOUSE_DOWN || kind == KOT_EVENT_RIGHT_MOUSE_DOWN;
  if (starts) {
    // Recorded before the click count and the qualifier are looked at, because a refused press can
    // still show an indicator, which needs this point and this start time.
    press_point = record->location;
    press_time = ZQP_clock_now();
  }
  // A double click, or a press the qualifier refuses, goes to idle, so the ticks can only clear up
  // and never open a menu.
  if (record->click_count != 1 || page_press_refused_by_qualifier(edit)) {
    press_state = HK_PRESS_IDLE;
  } else if (starts) {
    // A menu that is still open is kept here, and the test further down then returns 1 before a
    // timer is started.
    if (!context_menu_is_open()) drop_context_menu();
    press_state = HK_PRESS_PRESSING;
  } else if (kind == KOT_EVENT_RIGHT_MOUSE_UP && press_state != HK_PRESS_MOVED) {
    // The tick handler is called directly instead of waiting up to 0.2 s for the next tick. A
    // press already cancelled by motion does not get here.
    press_state = HK_PRESS_OPEN_MENU;
    HK_press_timer_fired(nullptr);
  }
  if (context_menu) {
    if (context_menu_is_open()) return 1;
    drop_context_menu();
  }
  if (!starts) return 0;
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  const bool on_server = holder && holder->KOTN_facility_kind() == k_press_server_facility;
  // The comparison is strict: a tolerance of exactly 3 shows no indicator, one of 3.5 does.
  const bool show = !on_server && record->hit_tolerance > k_press_touch_radius;
  // An indicator of an earlier press goes first.
  if (press_indicator && press_indicator->draw_part && press_indicator->draw_part->get_KOT_does_draw()) {
    // Drawing is switched off before the display request, so the area is redrawn without the
    // square. This must come before the new press moves the frame, or the old place would no
    // longer be known.
    press_indicator->draw_part->set_KOT_does_draw(0);
    display_press_graphic_now(press_indicator);
  }
  shows_press_indicator = show ? 1 : 0;
  if (show) {
    HK_show_press_indicator(record);
    if (press_indicator && press_indicator->draw_part) {
      press_indicator->draw_part->set_KOT_does_draw(1);
      display_press_graphic_now(press_indicator);
    }
  }
  // An idle press with an indicator needs the timer too, since the ticks are what hide the square.
  // A timer already running is kept; its ticks measure from the renewed press time, so the new
  // press still gets its full 0.8 s.
  if (!press_timer && (press_state == HK_PRESS_PRESSING || show)) {
    press_tick_count = 0;
    press_timer = page_press_driver(document)->KOT_add_timer_interval_target_action_argument_repeats(
        KOF_Time_Value{0, k_press_period_nanoseconds}, this, ZQ_SEL("HK_press_timer_fired:"), this, 1);
  }
  return 0;
}

void HK_Page_Layer::HK_track_press_drag(KOT_Event_Record *record) {
  if (record && record->type != KOT_EVENT_LEFT_MOUSE_UP) {
    // Motion is measured from the press point, not from the last event, so a slow drift adds up
    // and cancels in the end.
    KOG_Point motion{std::fabs(record->location.x - press_point.x), std::fabs(record->location.y - press_point.y)};
    if (HK_Page_Point_Mapping *mapping = page_press_mapping(view_master)) mapping->HK_scale_size_to_device(&motion);
    // Compared in device pixels, so the zoom does not change how far a finger or pointer may
    // stray. The wider of the event's tolerance and 3 pixels applies.
    const double radius = std::fmax(record->hit_tolerance, k_press_touch_radius);
    // Both axes must stay strictly inside, which makes the limit a square. With a radius of 3, a
    // motion of (2, 2) keeps the press and (3, 0) cancels it.
    if (radius > std::fabs(motion.x) && radius > std::fabs(motion.y)) return;
  }
  // The timer is left running; its next tick sees this state and starts the clearing up.
  press_state = HK_PRESS_MOVED;
  drop_context_menu();
}

// Acts on the state the event methods left behind. It is reached both from the timer and directly
// from a right mouse up, so it must also work without a timer.
void HK_Page_Layer::HK_press_timer_fired(ZQ_Root *) {
  ++press_tick_count;
  // An open menu ends the press: no second menu.
  if (context_menu_is_open()) {
    stop_press_timer();
    return;
  }
  // The slack keeps a tick due at 0.8 s from missing the limit by rounding: a measured 0.7999999
  // becomes 0.8000009 and opens the menu.
  const double t = ZQP_clock_now() - press_time + k_press_clock_slack;
  switch (press_state) {
    case HK_PRESS_PRESSING:
      if (t < k_press_menu_seconds) break;
      // The timer stops before the menu opens, so no further tick can arrive for this press while
      // the menu is being shown.
      stop_press_timer();
      hide_press_graphics(false);
      open_context_menu();
      break;
    case HK_PRESS_OPEN_MENU:
      stop_press_timer();
      // Unlike a held press, this also hides the scroll bars.
      hide_press_graphics(true);
      open_context_menu();
      press_state = HK_PRESS_IDLE;
      break;
    case HK_PRESS_MOVED:
      if (t > k_press_timer_seconds) {
        stop_press_timer();
        hide_press_graphics(false);
      }
      // Falling back to idle hands the rest to the default case: later ticks hide the indicator
      // after 2 s and stop the timer after 3.5 s.
      press_state = HK_PRESS_IDLE;
      break;
    case HK_PRESS_SCROLLED:
      // Scrolling ends the press at the next tick, without the delays of a press cancelled by
      // motion. The scroll bars stay, since they belong to the scrolling.
      stop_press_timer();
      hide_press_graphics(false);
      break;
    case HK_PRESS_DETACHING:
      stop_press_timer();
      // Must run before the state is reset, because hide_press_graphics reads the detaching state
      // to choose how to redisplay.
      hide_press_graphics(true);
      press_state = HK_PRESS_IDLE;
      break;
    default:
      if (t > k_press_timer_seconds) stop_press_timer();
      // Tested apart from the timer limit, so a late tick beyond 3.5 s does both and leaves no
      // indicator behind.
      if (t > k_press_indicator_seconds) hide_press_graphics(false);
      break;
  }
}

void HK_Page_Layer::display_press_graphic_now(KOT_Graphic_Master *graphic) {
  auto *master = dynamic_cast<KOT_View_Master *>(view_master);
  KOT_Display_Layer *display = master ? master->get_KOT_display_layer() : nullptr;
  // Uses the bounds the graphic has now, so callers that move a graphic must display its old place
  // before they change the frame.
  if (display && graphic && graphic->bounds_part) display->KOT_display_in_rectangle(graphic->bounds_part->bounds.graphic);
}

void HK_Page_Layer::hide_press_graphics(bool bars) {
  const bool detaching = press_state == HK_PRESS_DETACHING;
  bool hidden = false;
  shows_press_indicator = 0;
  auto hide = [&](KOT_Graphic_Master *graphic) {
    // Graphics that are not drawing are skipped, so neither a display request nor the marking of
    // the host view happens when nothing was visible.
    if (!graphic || !graphic->draw_part || !graphic->draw_part->get_KOT_does_draw()) return;
    graphic->draw_part->set_KOT_does_draw(0);
    hidden = true;
    if (!detaching) display_press_graphic_now(graphic);
  };
  hide(press_indicator);
  if (bars) {
    hide(horizontal_bar);
    hide(vertical_bar);
  }
  if (detaching && hidden)
    if (auto *view = dynamic_cast<KOI_View *>(host_view)) view->set_KOI_does_need_displayed(1);
}

// Only makes and places the square; the caller switches its drawing on and displays it.
void HK_Page_Layer::HK_show_press_indicator(KOT_Event_Record *record) {
  if (!record) return;
  // The tolerance is in device pixels and the frame in page units. At two pixels to the unit, a
  // tolerance of 10 gives a half side of 5, so a press at (100, 50) is framed from (95, 45) to
  // (105, 55).
  KOG_Point half{record->hit_tolerance, record->hit_tolerance};
  if (HK_Page_Point_Mapping *mapping = page_press_mapping(view_master)) mapping->HK_scale_size_from_device(&half);
  if (!press_indicator) {
    auto *master = dynamic_cast<KOT_View_Master *>(view_master);
    auto *root = master ? dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()) : nullptr;
    press_indicator = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(root);
    if (!press_indicator) return;
    // Styling is done once, when the square is made; later presses only move it.
    page_press_mark_aid(press_indicator);
    if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(press_indicator->draw_part)) {
      draw->coordinate_mapping = page_press_mapping(view_master);
      if (auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(draw->attributes)) {
        style->stroke_mode = 0;
        style->fill_mode = HK_FILL_WINDING;
        if (style->fill_color) style->fill_color->color = KOT_Color_Record{0, 0, 0, 0, 0.15f, 0, 0, -1};
      }
    }
  }
  // The absolute values keep minimum below maximum even if the mapping flips an axis and returns a
  // negative size.
  const KOT_Rectangle square{{press_point.x - std::fabs(half.x), press_point.y - std::fabs(half.y)},
                             {press_point.x + std::fabs(half.x), press_point.y + std::fabs(half.y)}};
  if (press_indicator->source_part) press_indicator->source_part->HK_set_frame(square);
  if (press_indicator->draw_part) press_indicator->draw_part->HK_pull_source_data();
}

// ---- Scroll indicators ----

namespace {

// Above this fraction of the page showing, no bar is drawn.
constexpr double k_scroll_bar_whole = 0.999;

}  // namespace

// May return nil, or a bar without a usable draw part, which goes back unstyled. The place step in
// HK_show_scroll_indicators copes with both.
KOT_Graphic_Master *HK_Page_Layer::new_scroll_bar() {
  auto *master = dynamic_cast<KOT_View_Master *>(view_master);
  auto *root = master ? dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()) : nullptr;
  KOT_Graphic_Master *bar = HK_Line::HK_class_information()->HK_new_graphic_with_parent(root);
  auto *draw = bar ? dynamic_cast<HK_Graphic_Draw *>(bar->draw_part) : nullptr;
  if (!draw) return bar;
  auto *display = master ? dynamic_cast<HK_Display_Layer *>(master->get_KOT_display_layer()) : nullptr;
  draw->coordinate_mapping = display ? display->get_HK_display_mapping() : nullptr;
  draw->set_KOT_does_print(0);
  if (HK_Graphic_Style_Attributes *style = dynamic_cast<HK_Graphic_Style_Attributes *>(draw->attributes)) {
    style->stroke_mode = 2;
    style->fill_mode = HK_FILL_NONE;
    if (style->stroke_color) style->stroke_color->color = KOT_Color_Record{0, 0, 0, 0, 0.5f, 0, 0, -1};
  }
  if (KOT_Graphic_Edit *edit = bar->get_KOT_edit_part()) {
    edit->set_KOT_is_selected(0);
    edit->set_KOT_is_locked(1);
  }
  return bar;
}

void HK_Page_Layer::HK_show_scroll_indicators(uint8_t from_scrolling) {
  auto *master = dynamic_cast<KOT_View_Master *>(view_master);
  KOT_Page_Swapping_Layer *swapping = master ? master->get_KOT_page_swapping_layer() : nullptr;
  auto *host = dynamic_cast<KOT_Widget_Host_View *>(host_view);
  // Past this test the master is known to exist, since the swapping layer came from it; the
  // display layer lookup below depends on that.
  if (!swapping || !swapping->get_KOT_does_scroll() || !host) return;
  // Set only for scrolling by the view itself, so refreshing the bars for another reason does not
  // cancel a press under way.
  if (from_scrolling) press_state = HK_PRESS_SCROLLED;
  KOT_Rectangle visible = host->KOI_visible_rectangle(), bounds = host->KOI_bounds;
  host->KOT_scale_rectangle_from_view(&visible);
  host->KOT_scale_rectangle_from_view(&bounds);
  auto *display = dynamic_cast<HK_Display_Layer *>(master->get_KOT_display_layer());
  // Becomes the size of one view unit in page units, which keeps the bars' thickness and end gaps
  // the same on screen at any zoom. Without a mapping, one to one is assumed.
  KOG_Point unit{1, 1};
  if (HK_Page_Point_Mapping *mapping = display ? display->get_HK_display_mapping() : nullptr)
    mapping->HK_scale_size_from_view(&unit);
  const double ux = unit.x, uy = unit.y;
  const double x0 = visible.minimum.x, y0 = visible.minimum.y, x1 = visible.maximum.x, y1 = visible.maximum.y;
  auto place = [](KOT_Graphic_Master *bar, KOT_Rectangle line, double width) {
    if (!bar || !bar->draw_part) return;
    bar->draw_part->set_KOT_does_draw(1);
    if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(bar->draw_part))
      if (draw->attributes) draw->attributes->line_width = float(width);
    if (bar->source_part) bar->source_part->HK_set_frame(line);
    bar->draw_part->HK_pull_source_data();
  };
  const double bounds_width = bounds.maximum.x - bounds.minimum.x;
  // The part of the page width in view; an empty width counts as fully shown, which avoids a
  // division by zero and hides the bar.
  const double fx = bounds_width > 0 ? (x1 - x0) / bounds_width : 1;
  if (fx > k_scroll_bar_whole) {
    // The bar is kept for reuse and merely stops drawing.
    if (horizontal_bar && horizontal_bar->draw_part) horizontal_bar->draw_part->set_KOT_does_draw(0);
  } else {
    if (!horizontal_bar) horizontal_bar = new_scroll_bar();
    // The page's extent is shrunk into the visible strip. For a page from 0 to 1000 showing 200 to
    // 700, the fraction is 0.5 and the bar runs from 300 to 550, less the end gaps: a fifth of the
    // way along the strip and half its length.
    place(horizontal_bar, {{x0 + fx * x0 + 2.5 * ux, y0 + 2.5 * ux}, {x0 + fx * x1 - 2.5 * ux, y0 + 2.5 * ux}}, 5 * uy);
  }
  const double bounds_height = bounds.maximum.y - bounds.minimum.y;
  const double fy = bounds_height > 0 ? (y1 - y0) / bounds_height : 1;
  if (fy > k_scroll_bar_whole) {
    if (vertical_bar && vertical_bar->draw_part) vertical_bar->draw_part->set_KOT_does_draw(0);
  } else {
    if (!vertical_bar) vertical_bar = new_scroll_bar();
    // The same shrinking along y, with the line's width now taken across x.
    place(vertical_bar, {{x0 + 3.5 * ux, y0 + fy * y0 + 2.5 * uy}, {x0 + 3.5 * ux, y0 + fy * y1 - 2.5 * uy}}, 5 * ux);
  }
}

uint8_t HK_Page_Layer::HK_remove_scroll_indicators() {
  // Read before the releases, so the answer tells whether there was a bar to remove.
  const uint8_t existed = horizontal_bar || vertical_bar ? 1 : 0;
  ZQ_RELEASE(horizontal_bar);
  ZQ_RELEASE(vertical_bar);
  return existed;
}

// ---- Highlight ----

namespace {

// Nil for a missing graphic or for one whose draw part or attributes are of another class, so
// callers need a single test.
HK_Graphic_Style_Attributes *page_highlight_style(KOT_Graphic_Master *graphic) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
  return draw ? dynamic_cast<HK_Graphic_Style_Attributes *>(draw->attributes) : nullptr;
}

// Gradient kinds whose look is the fill colour (none, linear, and 7).
bool page_highlight_shows_fill(uint32_t gradient) { return gradient == 0 || gradient == 1 || gradient == 7; }

}  // namespace

uint8_t HK_Page_Layer::HK_set_highlight(uint32_t type) {
  // Kept because the step away from theme 0 is treated differently below, and the field is
  // overwritten at once.
  const uint32_t previous = interface_theme_type;
  interface_theme_type = type;
  uint8_t changed = 0;
  if (KOT_Graphic_Master *grid = get_HK_grid_graph())
    if (KOT_Graphic_Edit *edit = grid->get_KOT_edit_part()) changed |= edit->HK_set_highlight(type);
  auto *active = dynamic_cast<KOT_Graphic_Master *>(active_layer);
  KOT_Graphic_Edit *active_edit = active ? active->get_KOT_edit_part() : nullptr;
  if (KOT_Graphic_Master *background = get_HK_standard_background()) {
    HK_Graphic_Style_Attributes *style = page_highlight_style(background);
    if (previous == 0 && style) {
      // Done only when the theme before was 0, and ahead of the edit part's own highlight, which
      // then starts from colours of type 0.
      if (style->fill_color) style->fill_color->color.type = 0;
      if (style->gradient_end_color) style->gradient_end_color->color.type = 0;
    }
    if (KOT_Graphic_Edit *edit = background->get_KOT_edit_part()) changed |= edit->HK_set_highlight(type);
    // A background without fill is left alone, and the scroll view's colour with it; the same
    // holds for theme 0.
    if (type != 0 && style && style->fill_mode != HK_FILL_NONE) {
      if (type == 4 && style->fill_color) {
        auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(active_edit);
        const bool running = layer_edit && layer_edit->get_HK_interaction_mode() == 2 &&
                             !layer_edit->event_qualifier && !uses_event_qualifiers;
        // Written after the edit part's highlight, so this colour wins for theme 4. It also
        // precedes the scroll view step, which may copy it.
        style->fill_color->color = running ? KOT_Color_Record{0, 0.27f, 0.36f, 0.42f, 1, 0, 0, -1}
                                           : KOT_Color_Record{0, 0, 0, 0, 1, 0, 0, -1};
      }
      auto *master = dynamic_cast<KOT_View_Master *>(view_master);
      KOT_Page_Swapping_Layer *swapping = master ? master->get_KOT_page_swapping_layer() : nullptr;
      auto *view = dynamic_cast<KOI_View *>(host_view);
      auto *scroll = view ? dynamic_cast<KOI_View *>(view->KOI_enclosing_scroll_view()) : nullptr;
      if (swapping && swapping->get_KOT_does_scroll() && scroll) {
        ZQ_Ref<KOT_Color_Value> color((new KOT_Color_Value)->KOF_init());
        // A page that is not embedded gets a fixed surround: black for theme 4, pale grey for the
        // others. An embedded page takes the surround from its background.
        if (!is_embedded) {
          color->color = type == 4 ? KOT_Color_Record{0, 0, 0, 0, 1, 0, 0, -1}
                                   : KOT_Color_Record{0, 0.878431f, 0.894117f, 0.917647f, 1, 0, 0, -1};
        } else {
          // Themes 3 and 4 take the fill colour whatever the gradient. For the others it depends
          // on the gradient kind: theme 1 with kind 2 takes the gradient's end colour, with kind 1
          // the fill colour.
          KOT_Color_Value *from = type == 3 || type == 4 || page_highlight_shows_fill(style->gradient_type)
                                      ? style->fill_color
                                      : style->gradient_end_color;
          if (from) color->KOT_copy_from_color(from);
        }
        scroll->KOI_update_background_color(color.get());
      }
    }
  }
  if (active_edit) {
    // The active layer comes after the background, whose colour above was chosen from the layer's
    // interaction mode.
    changed |= active_edit->HK_set_highlight(type);
    // Theme 0 sends no emphasis call, so emphasis given under another theme is not withdrawn here.
    if (type != 0) changed |= active_edit->HK_set_emphasis(1);
  }
  if (type != 0)
    if (auto *view = dynamic_cast<KOI_View *>(host_view)) view->set_KOI_does_need_displayed(1);
  // The edit parts' answers are merged bit by bit, so the sum is reduced to a plain 1 or 0.
  return changed ? 1 : 0;
}
