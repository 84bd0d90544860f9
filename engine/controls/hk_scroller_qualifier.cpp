/*
 * Turns pointer and arrow-key events into a number and shows it as the length of a bar over a
 * track. HK_handle_event_edit_event passes an event to its handler, which works out a value, gives
 * it to set_HK_control_value to move the bar, and then sends the action. The handlers share value
 * (what is stored), pending_value (what was last read), the hover state and the pressed look,
 * which a press turns on and the release must turn off. The track and bar are looked up once, at
 * initialisation, and the control starts disabled, so it ignores events until it is enabled.
 */
#include "engine/controls/hk_scroller_qualifier.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_qualifier_codes.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <cmath>
#include <utility>

ZQ_DEFINE_CLASS(HK_Scroller_Qualifier, HK_Control_Qualifier, {}, {})

namespace {

// The interface theme whose tracks keep their colours when pressed.
constexpr uint32_t k_scroller_flat_theme = 4;
// Emphasis of the track while the pointer is over the control, and after.
constexpr uint32_t k_scroller_emphasis_over = 4;
constexpr uint32_t k_scroller_emphasis_left = 2;
// The arrow keys move one step sideways and this many up and down.
constexpr double k_scroller_large_steps = 5;
// The range is cut into this many key steps.
constexpr double k_scroller_steps_per_range = 100;

KOT_Rectangle scroller_reference(KOT_Graphic_Master *graphic) {
  return graphic && graphic->bounds_part ? graphic->bounds_part->bounds.reference : KOT_Rectangle{};
}

// Nil when the graphic has no draw part, or has a draw part or attributes of another class;
// callers test the result before they touch colours or gradients.
HK_Graphic_Style_Attributes *scroller_style_of(KOT_Graphic_Master *graphic) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
  return draw ? dynamic_cast<HK_Graphic_Style_Attributes *>(draw->attributes) : nullptr;
}

bool scroller_redisplays(uint32_t mode) { return mode == HK_REDISPLAY_RECTANGLE || mode == HK_REDISPLAY_GRAPHIC; }

}  // namespace

extern "C" void HK_scroller_qualifier_class_setup(int32_t phase) {
  if (phase == 1) HK_Scroller_Qualifier::KOF_class_record();
}

// ---- Set-up ----

HK_Scroller_Qualifier *HK_Scroller_Qualifier::HK_init_with_public_graphic(ZQ_Root *public_object) {
  if (!HK_Control_Qualifier::HK_init_with_public_graphic(public_object)) return nullptr;
  enabled = 0;
  minimum = 0;
  maximum = 1.0;
  is_reversed = rounds_to_integer = pressed_look = colors_exchanged = 0;
  value = pending_value = 0;
  HK_Graphic_List *children = HK_children_of(control_graphic);
  const uint32_t count = children ? children->get_HK_graphic_count() : 0;
  // A group with one child has a track but no bar: the value is then still stored, and no frame is
  // moved.
  track = count > 0 ? children->HK_graphic_at_index(0) : nullptr;
  bar = count > 1 ? children->HK_graphic_at_index(1) : nullptr;
  if (auto *edit = bar ? dynamic_cast<HK_Graphic_Edit *>(bar->edit_part) : nullptr)
    edit->set_HK_highlight_style(HK_HIGHLIGHT_OFF);
  // Runs after the bar is known, because it places the bar: value 0 in the range 0 to 1 gives it
  // no length.
  set_HK_control_value(pending_value);
  return this;
}

// Halves go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2.
double HK_Scroller_Qualifier::rounded(double v) const { return rounds_to_integer ? std::floor(v + 0.5) : v; }

// ---- Value ----

void HK_Scroller_Qualifier::set_HK_control_value(double v) {
  if (!std::isfinite(v)) return;
  v = rounded(v);
  // Stored before the checks on the bar, so a control that cannot show the value still keeps it.
  // The range is not applied here; HK_value_at_x_y and HK_key_down limit their values beforehand.
  value = v;
  double f = 0;
  // The filled share of the control: 50 in a range of 0 to 200 gives 0.25, or 0.75 when reversed.
  // An empty range would divide by zero, so it gives an empty bar, or a full one when reversed.
  if (maximum > minimum)
    f = is_reversed ? (maximum - v) / (maximum - minimum) : (v - minimum) / (maximum - minimum);
  else
    f = is_reversed ? 1 : 0;
  if (!std::isfinite(f) || !control_graphic || !bar || !bar->source_part) return;
  const KOT_Rectangle r = scroller_reference(control_graphic);
  const double width = r.maximum.x - r.minimum.x, height = r.maximum.y - r.minimum.y;
  KOT_Rectangle frame = scroller_reference(bar);
  // Just the far edge moves; the bar keeps its own start. With a control from x 10 to 210 and a
  // share of 0.25, the bar ends at 60. Equal sides count as horizontal, as in HK_value_at_x_y, so
  // the bar and the pointer agree on the direction.
  if (height > width)
    frame.maximum.y = r.minimum.y + height * f;
  else
    frame.maximum.x = r.minimum.x + width * f;
  bar->source_part->HK_set_frame(frame);
  if (bar->draw_part) bar->draw_part->HK_pull_source_data();
  // The whole control is redisplayed, not the bar alone, since a shorter bar uncovers part of the
  // track.
  HK_page_display_graphic_frame(owner_page(), control_graphic);
}

double HK_Scroller_Qualifier::HK_value_at_x_y(double x, double y) {
  const KOT_Rectangle r = scroller_reference(control_graphic);
  const double width = r.maximum.x - r.minimum.x, height = r.maximum.y - r.minimum.y;
  const double range = maximum - minimum;
  // No track to measure along, or no range: the minimum, never a division by zero.
  if (!(width > 0) || !(height > 0) || !(range > 0)) return minimum;
  // For a control 200 wide and 20 high that starts at x 10, with a range of 0 to 50, x 60 gives 50
  // / 200 * 50 = 12.5. Reversed, that is 37.5.
  const double t = width < height ? (y - r.minimum.y) / height * range : (x - r.minimum.x) / width * range;
  if (!std::isfinite(t)) return minimum;
  double v = rounded(is_reversed ? maximum - t : minimum + t);
  // Limited after rounding, so rounding cannot carry the result past an end. A pointer dragged
  // beyond the control gives the nearest end of the range.
  if (v < minimum) v = minimum;
  else if (v > maximum) v = maximum;
  return v;
}

double HK_Scroller_Qualifier::HK_value_for_event(KOT_Event_Record *event) {
  // Also refreshes pointer_point, which HK_pointer_dragged copies to last_point afterwards.
  const KOT_Point p = data_point_for(event);
  return HK_value_at_x_y(p.x, p.y);
}

// ---- Looks ----

void HK_Scroller_Qualifier::set_HK_control_enabled(uint8_t flag) {
  // An equal flag changes nothing, so a new disabled_look shows its effect at the next real change
  // of the flag.
  if (flag == enabled) return;
  enabled = flag;
  if (control_graphic && control_graphic->draw_part) control_graphic->draw_part->set_KOT_does_draw(disabled_look == 1 ? flag : 1);
}

void HK_Scroller_Qualifier::set_HK_modifier_mode(uint32_t type) {
  control_type = type;
  if (type != HK_CONTROL_TYPE_PLAIN) return;
  HK_Graphic_Style_Attributes *style = scroller_style_of(track);
  if (!style) return;
  // Several kinds fall together into one, so going back to another mode later cannot restore the
  // earlier gradient.
  if (style->gradient_type >= 3 && style->gradient_type <= 5) style->gradient_type = 2;
  else if (style->gradient_type >= 9 && style->gradient_type <= 11) style->gradient_type = 8;
}

void HK_Scroller_Qualifier::HK_redisplay_track() {
  if (track) HK_page_display_graphic_frame(owner_page(), track);
}

void HK_Scroller_Qualifier::HK_toggle_pressed_look() {
  // Flipped even without a track, because HK_pointer_dragged and HK_pointer_up decide by this flag
  // whether to toggle again.
  pressed_look = !pressed_look;
  if (!track) return;
  // Forgetting the hover lets a later HK_pointer_moved that finds the pointer over the control see
  // a change and set the emphasis again.
  if (hover_state == HK_HOVER_OVER) hover_state = 0;
  KOT_Page_Layer *page = owner_page();
  const uint32_t theme = page ? page->get_KOT_interface_theme_type() : 0;
  if (theme == k_scroller_flat_theme) {
    if (track->edit_part) track->edit_part->HK_set_highlight(k_scroller_flat_theme);
  } else {
    if (track->edit_part) track->edit_part->HK_set_highlight(theme);
    // The press exchanges the fill and gradient colours; the release gives
    // them back, so a track never keeps the pressed colours.
    HK_Graphic_Style_Attributes *style = scroller_style_of(track);
    // Press: 1 against 0, so the colours swap and the flag becomes 1. Release: 0 against 1, so
    // they swap back. If the press made no swap, for example under the flat theme, the release
    // compares 0 with 0 and leaves the colours alone.
    if (style && style->fill_color && style->gradient_end_color && pressed_look != colors_exchanged) {
      std::swap(style->fill_color->color, style->gradient_end_color->color);
      colors_exchanged = !colors_exchanged;
    }
  }
  if (scroller_redisplays(redisplay_mode)) HK_redisplay_track();
}

// ---- Read-out ----

KOT_Cursor_Selector *HK_Scroller_Qualifier::message_panel_in_use() const {
  HK_Layer_Edit *edit = owner_edit();
  KOT_Cursor_Selector *panel = edit ? edit->get_HK_message_selector() : nullptr;
  return panel && panel->get_KOT_dismiss_kind() != 0 ? panel : nullptr;
}

// A nil panel makes this do nothing, so the handlers pass on their panel lookup without testing
// it.
void HK_Scroller_Qualifier::show_value(KOT_Cursor_Selector *panel, KOT_Event_Record *event, double v, int how) {
  if (!panel) return;
  char digits[64] = {};
  QC_pretty_format_double(digits, v);
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  text->KOF_copy_c_string(KOF_C_String{digits, uint32_t(std::char_traits<char>::length(digits))});
  show_readout_text(panel, event, text.get(), how);
}

// ---- Events ----

uint8_t HK_Scroller_Qualifier::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event_object) {
  if (!enabled) return 1;
  auto *event = dynamic_cast<KOT_Event_Record *>(event_object);
  // The kinds settled in this first switch return before event_kind and command_number are
  // touched; the ones that go on to the second switch record themselves there first.
  switch (kind) {
    case HK_QUALIFIER_MOUSE_MOVED:
      if (event) {
        mark_handled(event);
        HK_pointer_moved(event);
      } else {
        // A move without an event means the pointer has left, so the read-out and the hover look
        // end.
        HK_hide_readout();
        HK_pointer_exited(nullptr);
      }
      return 0;
    case HK_QUALIFIER_MOUSE_ENTERED: return 0;
    case HK_QUALIFIER_MOUSE_EXITED:
      mark_handled(event);
      HK_Control_Qualifier::HK_handle_event_edit_event(kind, edit, event_object);
      return 0;
    case HK_QUALIFIER_POINTER_READOUT: mark_handled(event); return 1;
    default: break;
  }
  event_kind = kind;
  command_number = 0;
  switch (kind) {
    case HK_QUALIFIER_MOUSE_DOWN:
      mark_handled(event);
      HK_pointer_down(event);
      break;
    case HK_QUALIFIER_MOUSE_DRAGGED:
      mark_handled(event);
      HK_pointer_dragged(event);
      break;
    case HK_QUALIFIER_MOUSE_UP:
      mark_handled(event);
      HK_pointer_up(event);
      break;
    // Not marked as handled here: HK_key_down does that for arrow keys and leaves other keys
    // unmarked.
    case HK_QUALIFIER_KEY_DOWN: HK_key_down(event); break;
    default: return HK_Control_Qualifier::HK_handle_event_edit_event(kind, edit, event_object);
  }
  return 0;
}

void HK_Scroller_Qualifier::HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}

void HK_Scroller_Qualifier::HK_pointer_moved(KOT_Event_Record *event) {
  // Kept from before the base's call, which may change hover_state; the comparison below limits
  // the emphasis and redisplay to real changes instead of every move.
  const uint32_t before = hover_state;
  HK_Control_Qualifier::HK_mouse_moved(event);
  const double v = HK_value_for_event(event);
  if (hover_state != before) {
    set_graphic_emphasis(track, hover_state == HK_HOVER_OVER ? k_scroller_emphasis_over : k_scroller_emphasis_left);
    HK_redisplay_track();
  }
  if (hover_state != HK_HOVER_OVER) return;
  if (KOT_Cursor_Selector *panel = active_readout_panel()) {
    // Makes the panel the owner's message selector, where message_panel_in_use looks for it. The
    // number shown is the one under the pointer; the control's value stays as it is.
    if (HK_Layer_Edit *edit = owner_edit()) edit->set_HK_message_selector(panel);
    show_value(panel, event, v, 1);
  }
}

void HK_Scroller_Qualifier::HK_pointer_down(KOT_Event_Record *event) {
  KOT_Cursor_Selector *panel = active_readout_panel();
  if (panel)
    if (HK_Layer_Edit *edit = owner_edit()) edit->set_HK_message_selector(panel);
  tracking_state = 1;
  // Called for its effect on pointer_point, which the next line copies; the returned point is not
  // needed.
  data_point_for(event);
  press_point = last_point = pointer_point;
  HK_toggle_pressed_look();
  // A continuous control jumps to the pressed point and sends its action at once. Otherwise the
  // press leaves the value alone, and the first drag to a different value sets it.
  if (continuous == 1) {
    pending_value = HK_value_for_event(event);
    set_HK_control_value(pending_value);
    perform_target_action();
  }
  show_value(panel, event, pending_value, 0);
}

void HK_Scroller_Qualifier::HK_pointer_dragged(KOT_Event_Record *event) {
  pending_value = HK_value_for_event(event);
  const bool over = hit_graphic_for(event) == control_graphic;
  // The pressed look follows the pointer off the control and back on, while the value keeps
  // following it even outside.
  if (over != (pressed_look != 0)) HK_toggle_pressed_look();
  show_value(message_panel_in_use(), event, pending_value, 0);
  // Drag events that give the same value send no action.
  if (pending_value != value) {
    set_HK_control_value(pending_value);
    perform_target_action();
  }
  last_point = pointer_point;
}

void HK_Scroller_Qualifier::HK_pointer_up(KOT_Event_Record *event) {
  HK_Layer_Edit *edit = owner_edit();
  // Tests again at the release point, so that the hit graphic read next belongs to this event and
  // not to an earlier one.
  if (edit && event) edit->HK_hit_test_event(event);
  const bool over = edit && edit->get_HK_hit_graphic() == control_graphic;
  if (pressed_look) HK_toggle_pressed_look();
  // Sent on every release, even when a drag has already sent it for the same value.
  perform_target_action();
  // Events reach this method through the dispatcher while the control is enabled, so a disabled
  // control here means the action switched it off; its hover look is then ended although the
  // pointer is still over it.
  if (over && !enabled) HK_pointer_exited(event);
  else if (!over) HK_pointer_exited(nullptr);
  tracking_state = 0;
  ZQ_Root *object = control_graphic && control_graphic->script_part
                        ? control_graphic->script_part->get_KOT_public_object()
                        : nullptr;
  // Passing the release to itself would lead straight back into this method, so a scroller that is
  // its own public object stops here.
  if (object == this) return;
  if (auto *receiver = dynamic_cast<HK_Event_Qualifier_Protocol *>(object))
    receiver->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_UP, edit, event);
}

void HK_Scroller_Qualifier::HK_pointer_exited(KOT_Event_Record *event) {
  // The highlight is reset just when the pointer was over the control, but the base's exit step
  // below runs either way.
  if (hover_state == HK_HOVER_OVER) {
    hover_state = 0;
    KOT_Page_Layer *page = owner_page();
    if (track && track->edit_part) track->edit_part->HK_set_highlight(page ? page->get_KOT_interface_theme_type() : 0);
    HK_redisplay_track();
  }
  HK_Control_Qualifier::HK_mouse_exited(event);
}

void HK_Scroller_Qualifier::HK_key_down(KOT_Event_Record *event) {
  const uint32_t key = first_key_of(event);
  if (!HK_is_arrow_key(key)) return;
  mark_handled(event);
  // For a range of 0 to 50 the step is 0.5, so Right adds 0.5 and Up adds 2.5. Option and Shift
  // combine to a factor of ten, which makes Up add 25.
  double step = (maximum - minimum) / k_scroller_steps_per_range;
  const uint32_t flags = event ? event->modifier_flags : 0;
  if (flags & HK_MODIFIER_OPTION) step *= 2;
  if (flags & HK_MODIFIER_SHIFT) step *= 5;
  double n = value;
  switch (key) {
    case HK_KEY_UP_ARROW: n = value + k_scroller_large_steps * step; break;
    case HK_KEY_DOWN_ARROW: n = value - k_scroller_large_steps * step; break;
    case HK_KEY_LEFT_ARROW: n = value - step; break;
    default: n = value + step; break;
  }
  // The minimum is applied last, so it wins if the range is upside down.
  if (n > maximum) n = maximum;
  if (n < minimum) n = minimum;
  // At an end of the range a further key press changes nothing and sends no action.
  if (!std::isfinite(n) || n == value) return;
  set_HK_control_value(n);
  // Taken from value after the setter, so pending_value and the read-out carry the rounded number.
  pending_value = value;
  show_value(message_panel_in_use(), event, value, 2);
  perform_target_action();
}
