#include "engine/controls/hk_slider_behavior.h"
#include "engine/parts/hk_page_display_interface.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <cmath>
#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(HK_Slider_Behavior, HK_Control_Qualifier, {}, {})

namespace {

constexpr double k_slider_degrees_per_radian = 57.29577951308231;
constexpr double k_slider_radians_per_degree = 0.0174532925199433;

bool slider_redisplays(uint32_t mode) { return mode == HK_REDISPLAY_RECTANGLE || mode == HK_REDISPLAY_GRAPHIC; }

KOT_Rectangle slider_reference(KOT_Graphic_Master *graphic) {
  return graphic && graphic->bounds_part ? graphic->bounds_part->bounds.reference : KOT_Rectangle{};
}

}  // namespace

double HK_snap_control_value(double v, uint32_t kind, double increment) {
  switch (kind) {
    case HK_NUMBER_KIND_PERCENT:
    case HK_NUMBER_KIND_PERCENT_SHORT: return std::floor(v * 100 + 0.5) / 100;
    case HK_NUMBER_KIND_INTEGER: return std::floor(v + 0.5);
    case HK_NUMBER_KIND_BYTE_HEX:
    case HK_NUMBER_KIND_BYTE: return std::floor(v * 255 + 0.5) / 255;
    case HK_NUMBER_KIND_DEGREES: return std::floor(v * k_slider_degrees_per_radian + 0.5) * k_slider_radians_per_degree;
    default: return increment > 0 ? std::floor(v / increment + 0.5) * increment : v;
  }
}

double HK_key_step_of_kind(uint32_t kind) {
  switch (kind) {
    case HK_NUMBER_KIND_PERCENT:
    case HK_NUMBER_KIND_PERCENT_SHORT: return 0.01;
    case HK_NUMBER_KIND_INTEGER:
    case HK_NUMBER_KIND_BYTE_HEX:
    case HK_NUMBER_KIND_BYTE: return 0.00390625;
    case HK_NUMBER_KIND_DEGREES: return 0.017453292519943295;
    default: return 0;
  }
}

extern "C" void HK_describe_value(KOF_String *text, uint32_t kind, KOF_Unit value_type, KOF_Units *units,
                                  double value) {
  if (!text) return;
  char buffer[64] = {};
  char *end = KOF_value_to_text_by_kind(buffer, kind, value);
  std::string written(buffer, end && end >= buffer && end < buffer + sizeof buffer ? size_t(end - buffer) : std::strlen(buffer));
  if (kind == HK_NUMBER_KIND_PERCENT || kind == HK_NUMBER_KIND_PERCENT_SHORT) {
    written += "%";
  } else if (kind == HK_NUMBER_KIND_DEGREES) {
    written += "\u00B0";
  } else if (units) {
    ZQ_Ref<KOF_Widestring> number((new KOF_Widestring)->KOF_init_from_utf8(written));
    ZQ_Ref<KOF_Widestring> with_unit((new KOF_Widestring)->KOF_init());
    units->KOF_append_value_with_unit_unit_text(with_unit.get(), value_type, number.get());
    written = with_unit->KOF_utf8_value();
  }
  text->KOF_set_from_text_encoding_type(written, 4);
}

extern "C" void HK_describe_angle(KOF_String *text, double radians) {
  if (!text) return;
  char buffer[32] = {};
  QC_pretty_format_double(buffer, std::floor(radians * k_slider_degrees_per_radian + 0.5));
  text->KOF_set_from_text_encoding_type(std::string(buffer) + "\u00B0", 4);
}

// ---- Set-up ----

HK_Slider_Behavior *HK_Slider_Behavior::HK_init_with_public_graphic(ZQ_Root *public_object) {
  if (!HK_Control_Qualifier::HK_init_with_public_graphic(public_object)) return nullptr;
  minimum = 0;
  maximum = 1;
  increment = 1;
  insets_knob = 1;
  is_reversed = rounds_values = is_highlighted = colors_exchanged = 0;
  value = last_value = 0;
  const KOT_Rectangle r = slider_reference(control_graphic);
  is_vertical = (r.maximum.y - r.minimum.y) > (r.maximum.x - r.minimum.x);
  HK_Graphic_List *children = HK_children_of(control_graphic);
  const uint32_t count = children ? children->get_HK_graphic_count() : 0;
  track = count > 0 ? children->HK_graphic_at_index(0) : nullptr;
  knob = count > 1 ? children->HK_graphic_at_index(1) : nullptr;
  set_HK_control_value(value);
  return this;
}

void HK_Slider_Behavior::knob_travel(double *start, double *length) const {
  const KOT_Rectangle r = slider_reference(control_graphic);
  const KOT_Rectangle k = slider_reference(knob);
  const double low = is_vertical ? r.minimum.y : r.minimum.x;
  const double high = is_vertical ? r.maximum.y : r.maximum.x;
  const double half = insets_knob ? (is_vertical ? k.maximum.y - k.minimum.y : k.maximum.x - k.minimum.x) / 2 : 0;
  *start = low + half;
  *length = (high - half) - (low + half);
}

void HK_Slider_Behavior::set_HK_control_value(double v) {
  if (rounds_values) v = HK_snap_control_value(v, formatter_number_kind(), increment);
  value = v;
  double f = 0;
  if (maximum > minimum) f = is_reversed ? (maximum - v) / (maximum - minimum) : (v - minimum) / (maximum - minimum);
  else f = is_reversed ? 1 : 0;
  if (!control_graphic || !knob) return;
  double start = 0, length = 0;
  knob_travel(&start, &length);
  const KOT_Rectangle r = slider_reference(control_graphic);
  const double along = start + f * length;
  const KOT_Point centre = is_vertical ? KOT_Point{(r.minimum.x + r.maximum.x) / 2, along}
                                       : KOT_Point{along, (r.minimum.y + r.maximum.y) / 2};
  ZQ_Ref<HK_Frame_Geometry_Adapter> adapter((new HK_Frame_Geometry_Adapter)->KOF_init());
  adapter->HK_bind_to_graphic(knob);
  adapter->HK_adapter_center_frame_on(centre);
  if (knob->draw_part) knob->draw_part->HK_pull_source_data();
  HK_page_display_graphic_frame(owner_page(), control_graphic);
}

double HK_Slider_Behavior::HK_value_at_point(KOT_Point point) {
  double start = 0, length = 0;
  knob_travel(&start, &length);
  const double along = is_vertical ? point.y : point.x;
  // A track no longer than the knob has no travel: its only value is the minimum.
  if (!(length > 0) || !std::isfinite(length)) return minimum;
  double f = (along - start) / length;
  if (!std::isfinite(f)) return minimum;
  if (!rounds_values) f = std::floor(f * 10000 + 0.5) / 10000;
  double v = is_reversed ? maximum - f * (maximum - minimum) : minimum + f * (maximum - minimum);
  if (rounds_values) v = HK_snap_control_value(v, formatter_number_kind(), increment);
  if (v < minimum) v = minimum;
  else if (v > maximum) v = maximum;
  return v;
}

double HK_Slider_Behavior::HK_value_for_event(KOT_Event_Record *event) { return HK_value_at_point(data_point_for(event)); }

void HK_Slider_Behavior::set_HK_control_enabled(uint8_t flag) {
  if (flag == enabled) return;
  enabled = flag;
  if (control_graphic && control_graphic->draw_part) control_graphic->draw_part->set_KOT_does_draw(disabled_look == 1 ? flag : 1);
  if ((disabled_look != 1 || flag) && knob && knob->draw_part) knob->draw_part->set_KOT_does_draw(flag);
  if (slider_redisplays(redisplay_mode) && knob) HK_page_display_graphic_frame(owner_page(), knob);
}

void HK_Slider_Behavior::set_HK_modifier_mode(uint32_t type) {
  if (type != HK_CONTROL_TYPE_PLAIN || !track) return;
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(track->draw_part);
  if (auto *style = draw ? dynamic_cast<HK_Graphic_Style_Attributes *>(draw->attributes) : nullptr)
    style->gradient_type = HK_CONTROL_TRACK_GRADIENT;
}

// ---- Looks ----

void HK_Slider_Behavior::HK_redisplay_track() {
  if (track) HK_page_display_graphic_frame(owner_page(), track);
}

void HK_Slider_Behavior::HK_toggle_pressed_look() {
  is_highlighted = !is_highlighted;
  if (!track) return;
  if (hover_state == HK_HOVER_OVER) hover_state = 0;
  set_graphic_emphasis(control_graphic, HK_EMPHASIS_NORMAL);
  KOT_Page_Layer *page = owner_page();
  const uint32_t theme = page ? page->get_KOT_interface_theme_type() : 0;
  if (theme != HK_CONTROL_FLAT_THEME) {
    if (track->edit_part) track->edit_part->HK_set_highlight(theme);
    // The colours the press exchanged are given back when the look ends.
    auto *draw = dynamic_cast<HK_Graphic_Draw *>(track->draw_part);
    auto *style = draw ? dynamic_cast<HK_Graphic_Style_Attributes *>(draw->attributes) : nullptr;
    if (style && style->fill_color && style->gradient_end_color && (is_highlighted != colors_exchanged)) {
      std::swap(style->fill_color->color, style->gradient_end_color->color);
      colors_exchanged = !colors_exchanged;
    }
  }
  if (slider_redisplays(redisplay_mode)) HK_redisplay_track();
}

ZQ_Root *HK_Slider_Behavior::resize_cursor() const {
  auto *cursors = dynamic_cast<KOT_Cursor_Set *>(cursor_set);
  if (!cursors) return nullptr;
  return is_vertical ? cursors->get_KOT_vertical_resize_cursor() : cursors->get_KOT_horizontal_resize_cursor();
}

void HK_Slider_Behavior::show_readout(KOT_Cursor_Selector *panel, KOT_Event_Record *event, double v, int how) {
  if (!panel) return;
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  HK_describe_value(text.get(), formatter_number_kind(), value_type, units, v);
  show_readout_text(panel, event, text.get(), how);
}

// ---- Events ----

uint8_t HK_Slider_Behavior::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event_object) {
  if (!enabled) return 1;
  auto *event = dynamic_cast<KOT_Event_Record *>(event_object);
  auto flag = [event](uint32_t value) {
    if (event) event->is_handled = value;
  };
  switch (kind) {
    case HK_QUALIFIER_MOUSE_MOVED:
      if (event) {
        HK_mouse_moved(event);
        flag(hover_state == HK_HOVER_OVER ? HK_EVENT_HANDLED_BY_CONTROL : 1);
      } else {
        HK_hide_readout();
        HK_release_to_owner(nullptr);
      }
      return 0;
    case HK_QUALIFIER_MOUSE_ENTERED: HK_mouse_entered(event); return 0;
    case HK_QUALIFIER_MOUSE_EXITED:
      HK_Control_Qualifier::HK_mouse_exited(event);
      flag(1);
      return 0;
    case HK_QUALIFIER_POINTER_READOUT: flag(1); return 1;
    default: break;
  }
  event_kind = kind;
  command_number = 0;
  switch (kind) {
    case HK_QUALIFIER_MOUSE_DOWN: HK_mouse_down(event); flag(HK_EVENT_HANDLED_BY_CONTROL); break;
    case HK_QUALIFIER_MOUSE_DRAGGED: HK_mouse_dragged(event); flag(1); break;
    case HK_QUALIFIER_MOUSE_UP: HK_mouse_up(event); flag(1); break;
    case HK_QUALIFIER_SCROLL_WHEEL: HK_scroll_wheel(event); break;
    case HK_QUALIFIER_CURSOR_UPDATE: HK_cursor_update(event); flag(1); break;
    case HK_QUALIFIER_KEY_DOWN: HK_key_down(event); break;
    case HK_QUALIFIER_KEY_UP: HK_key_up(event); break;
    default: return HK_Control_Qualifier::HK_handle_event_edit_event(kind, edit, event_object);
  }
  return 0;
}

void HK_Slider_Behavior::HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}

void HK_Slider_Behavior::HK_mouse_down(KOT_Event_Record *event) {
  KOT_Cursor_Selector *panel = active_readout_panel();
  HK_Layer_Edit *edit = owner_edit();
  if (panel && edit) edit->set_HK_message_selector(panel);
  show_control_cursor(resize_cursor(), false);
  tracking_state = 1;
  data_point_for(event);
  press_point = last_point = pointer_point;
  HK_toggle_pressed_look();
  if (continuous == 1) {
    last_value = HK_value_for_event(event);
    set_HK_control_value(last_value);
    perform_target_action();
  }
  show_readout(panel, event, last_value, 0);
}

void HK_Slider_Behavior::HK_mouse_dragged(KOT_Event_Record *event) {
  last_value = HK_value_for_event(event);
  const bool over = hit_graphic_for(event) == control_graphic;
  if (over != (is_highlighted != 0)) HK_toggle_pressed_look();
  HK_Layer_Edit *edit = owner_edit();
  KOT_Cursor_Selector *panel = edit ? edit->get_HK_message_selector() : nullptr;
  if (panel && panel->get_KOT_dismiss_kind() != 0) show_readout(panel, event, last_value, 0);
  if (value != last_value) {
    set_HK_control_value(last_value);
    perform_target_action();
  }
  last_point = pointer_point;
}

void HK_Slider_Behavior::HK_mouse_up(KOT_Event_Record *event) {
  const bool over = hit_graphic_for(event) == control_graphic;
  if (is_highlighted) HK_toggle_pressed_look();
  perform_target_action();
  tracking_state = 0;
  if (enabled && over) {
    show_control_cursor(resize_cursor(), true);
    return;
  }
  release_and_pass_up(event);
}

void HK_Slider_Behavior::HK_mouse_moved(KOT_Event_Record *event) {
  const uint32_t before = hover_state;
  HK_Control_Qualifier::HK_mouse_moved(event);
  const double v = HK_value_for_event(event);
  if (hover_state != before) {
    if (hover_state == HK_HOVER_OVER) {
      set_graphic_emphasis(control_graphic, HK_EMPHASIS_HOVER);
      set_graphic_emphasis(track, HK_EMPHASIS_HOVER_FRAME);
      show_control_cursor(resize_cursor(), true);
    } else {
      set_graphic_emphasis(control_graphic, HK_EMPHASIS_NORMAL);
      show_control_cursor(owner_current_cursor(), false);
    }
    HK_redisplay_track();
  }
  if (hover_state != HK_HOVER_OVER) return;
  if (KOT_Cursor_Selector *panel = active_readout_panel()) {
    if (HK_Layer_Edit *edit = owner_edit()) edit->set_HK_message_selector(panel);
    show_readout(panel, event, v, 1);
  }
}

void HK_Slider_Behavior::HK_mouse_entered(KOT_Event_Record *event) {
  if (tracking_state != 1) return;
  show_control_cursor(resize_cursor(), true);
  mark_handled(event);
}

void HK_Slider_Behavior::HK_cursor_update(KOT_Event_Record *) {
  auto *cursors = dynamic_cast<KOT_Cursor_Set *>(cursor_set);
  ZQ_Root *cursor = tracking_state == 1              ? resize_cursor()
                    : hover_state == HK_HOVER_OVER   ? (cursors ? cursors->get_KOT_selection_cursor() : nullptr)
                                                     : owner_current_cursor();
  show_control_cursor(cursor, false);
}

void HK_Slider_Behavior::HK_key_down(KOT_Event_Record *event) {
  const uint32_t key = first_key_of(event);
  if (key == HK_KEY_PAGE_UP || key == HK_KEY_PAGE_DOWN) {
    pressed_key = key;
    mark_handled(event);
    return;
  }
  if (!HK_is_arrow_key(key) && key != HK_KEY_HOME && key != HK_KEY_END) return;
  double d = HK_key_step_of_kind(formatter_number_kind());
  if (d == 0) d = rounds_values ? increment : (maximum - minimum) / 100;
  const uint32_t flags = event ? event->modifier_flags : 0;
  if (flags & HK_MODIFIER_OPTION) d *= 2;
  if (flags & HK_MODIFIER_SHIFT) d *= 5;
  const double small = d, large = 5 * d;
  double n = value;
  switch (key) {
    case HK_KEY_UP_ARROW: n = value + (is_vertical ? small : large); break;
    case HK_KEY_DOWN_ARROW: n = value - (is_vertical ? small : large); break;
    case HK_KEY_LEFT_ARROW: n = value - (is_vertical ? large : small); break;
    case HK_KEY_RIGHT_ARROW: n = value + (is_vertical ? large : small); break;
    case HK_KEY_HOME: n = minimum; break;
    default: n = maximum; break;
  }
  if (n > maximum) n = maximum;
  if (n < minimum) n = minimum;
  if (n == value) return;
  mark_handled(event);
  set_HK_control_value(n);
  last_value = n;
  HK_Layer_Edit *edit = owner_edit();
  KOT_Cursor_Selector *panel = edit ? edit->get_HK_message_selector() : nullptr;
  if (panel && panel->get_KOT_dismiss_kind() != 0) show_readout(panel, event, n, 2);
  perform_target_action();
}

void HK_Slider_Behavior::HK_key_up(KOT_Event_Record *event) {
  if (!HK_is_arrow_key(first_key_of(event))) return;
  mark_handled(event);
  perform_target_action();
}

void HK_Slider_Behavior::HK_scroll_wheel(KOT_Event_Record *event) {
  if (!event || !(minimum <= value && value <= maximum)) return;
  double a = HK_key_step_of_kind(formatter_number_kind());
  if (a == 0) {
    a = (maximum - minimum) / 100;
    if (rounds_values) {
      if (a > 0) a = a < 1 ? 1 : std::floor(a + 0.5);
      else if (a < 0) a = a > -1 ? -1 : std::ceil(a - 0.5);
    }
  }
  // A NaN delta counts as none.
  const double vertical = std::isnan(event->delta_y) ? 0 : event->delta_y;
  const double horizontal = std::isnan(event->delta_x) ? 0 : event->delta_x;
  double delta = vertical;
  bool large = (event->modifier_flags & HK_MODIFIER_SHIFT) != 0;
  if (delta == 0) {
    delta = horizontal;
    large = true;
  }
  if (delta == 0 || a == 0 || std::isnan(a)) return;
  if (delta < 0) a = -a;
  if (event->modifier_flags & HK_MODIFIER_OPTION) a *= 2;
  double n = large ? value - 5 * a : value - a;
  if (n < minimum) n = minimum;
  else if (n > maximum) n = maximum;
  if (n == value) return;
  set_HK_control_value(n);
  last_value = n;
  perform_target_action();
  if (KOT_Cursor_Selector *panel = active_readout_panel()) show_readout(panel, event, last_value, 2);
  mark_handled(event);
}

void HK_Slider_Behavior::HK_release_to_owner(KOT_Event_Record *event) {
  if (hover_state == HK_HOVER_OVER) {
    hover_state = 0;
    set_graphic_emphasis(control_graphic, HK_EMPHASIS_NORMAL);
    HK_redisplay_track();
  }
  HK_Control_Qualifier::HK_release_to_owner(event);
}

uint8_t HK_Slider_Behavior::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from,
                                                                                      KOT_Rectangle to) {
  HK_hide_readout();
  KOT_Graphic_Container *container = track ? track->container_part : nullptr;
  if (!container || container->KOT_auto_resize_from_container_bounds_to_container_bounds(from, to) != 1) return 2;
  if (control_graphic && control_graphic->bounds_part && track->bounds_part)
    control_graphic->bounds_part->bounds.reference = track->bounds_part->bounds.reference;
  if (auto *draw = control_graphic ? dynamic_cast<HK_Graphic_Draw *>(control_graphic->draw_part) : nullptr)
    draw->HK_update_view_frame();
  set_HK_control_value(value);
  return 3;
}
