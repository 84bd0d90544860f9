/*
 * Gives ordinary graphics two control roles: a point map painted as a spectrum that picks a
 * colour, and a graphic that is pressed like a button. In both, HK_handle_event_edit_event sorts
 * events by kind, passes them to the mouse and cursor methods and leaves other kinds to the base
 * class. The colour map keeps two records: picked_color follows the pointer, while map_color
 * changes when a press, drag or arrow key commits a colour. The graphic action keeps a state byte
 * that selects its look. They share the base's hover_state, which guides the cursor, and
 * tracking_state, set by a press and cleared by the release.
 */
#include "engine/controls/hk_graphic_control_qualifiers.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/parts/hk_page_display_interface.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <algorithm>
#include <cmath>

ZQ_DEFINE_CLASS(HK_Color_Map_Behavior, HK_Control_Qualifier, {}, {})
ZQ_DEFINE_CLASS(HK_Graphic_Action_Behavior, HK_Control_Qualifier, {}, {})
ZQ_DEFINE_CLASS(HK_Control_Qualifier_A, HK_Color_Map_Behavior, {}, {})

namespace {

// Container flags: flexible width and flexible height.
constexpr uint64_t k_color_map_flexible_size = 0x100000100ull;
// The extent of a map without a frame of its own, in data coordinates.
constexpr double k_color_map_extent = 10;

// NaN fails both comparisons and comes back unchanged, so a caller that may hold one has to test
// for it first. Infinities end at 0 or 1.
double color_map_clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Where a coordinate lies along [low, high], from 0 to 1; NaN counts as
// the low edge.
double color_map_fraction(double v, double low, double high) {
  if (std::isnan(v)) return 0;
  // Needs high above low, which the frames from color_map_frame meet. In a frame from 0 to 10, a
  // coordinate of 12 gives 1.2 and is held at 1.
  return color_map_clamp01((v - low) / (high - low));
}

// Turns down zero-size, inverted, infinite and NaN rectangles alike, because the sides serve as
// divisors when a pointer position becomes a fraction.
bool color_map_has_extent(const KOT_Rectangle &r) {
  const double width = r.maximum.x - r.minimum.x, height = r.maximum.y - r.minimum.y;
  return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0;
}

// The rectangle the spectrum spans in the owner's data coordinates: the
// map's reference rectangle; before its geometry has been brought up to
// date (a map just read from a book) the extent its source keeps; else 0
// to 10 on both axes.
KOT_Rectangle color_map_frame(const KOT_Graphic_Master *graphic) {
  // Whichever source answers, the result has finite sides above zero: the first two are tested and
  // the last is constant. Building the map and picking from it both ask here.
  if (graphic && graphic->bounds_part && color_map_has_extent(graphic->bounds_part->bounds.reference))
    return graphic->bounds_part->bounds.reference;
  if (auto *map = graphic ? dynamic_cast<HK_Point_Map_Source *>(graphic->source_part) : nullptr) {
    const KOT_Rectangle kept{{map->get_HK_map_x_minimum(), map->get_HK_map_y_minimum()},
                             {map->get_HK_map_x_maximum(), map->get_HK_map_y_maximum()}};
    if (color_map_has_extent(kept)) return kept;
  }
  return KOT_Rectangle{{0, 0}, {k_color_map_extent, k_color_map_extent}};
}

}  // namespace

// The row sets the hue alone. The column runs through two ramps that meet at full colour: column 0
// has s = 0 (white), column 63 has s = 126/127, column 64 has v = 126/127 and column 127 has v = 0
// (black).
KOT_Color_Record HK_color_map_entry(uint32_t i, uint32_t j) {
  const double last = HK_COLOR_MAP_SIDE - 1;
  // Dividing by 127 rather than 128 makes the last row reach a full 360 degrees, so row 127
  // repeats the red of row 0.
  const double hue = i * 360.0 / last;
  double s = 1, v = 1;
  if (j <= 63) s = std::min(1.0, 2.0 * j / last);
  else v = color_map_clamp01(2 * (1 - j / last));
  // The six-sector rule.
  const double h = hue / 60;
  const double sector = std::floor(h);
  // How far the hue lies into its sector. A hue of 90 gives h = 1.5, sector 1 and f = 0.5; with s
  // and v at 1, q is 0.5 and the colour is (0.5, 1, 0).
  const double f = h - sector;
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r = v, g = t, b = p;
  // The remainder folds sector 6, reached by the last row, back to 0. Sector 0 has no case of its
  // own because r, g and b already start with its values.
  switch (int(std::fmod(sector, 6))) {
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    case 5: r = v, g = p, b = q; break;
    default: break;
  }
  return KOT_Color_Record{KOT_COLOR_MODEL_RGB, float(r), float(g), float(b), 1, 0, KOT_COLOR_PALETTE_NONE, -1};
}

// ---- Colour map ----

HK_Color_Map_Behavior *HK_Color_Map_Behavior::HK_init_with_public_graphic(ZQ_Root *public_object) {
  // A failed base initialisation ends here with null, before a colour is set or the map is
  // touched.
  if (!HK_Control_Qualifier::HK_init_with_public_graphic(public_object)) return nullptr;
  map_color = picked_color = KOT_Color_Record{KOT_COLOR_MODEL_RGB, 0, 0, 0, 0, 0, KOT_COLOR_PALETTE_NONE, -1};
  HK_use_image_cache();
  HK_build_color_map();
  return this;
}

void HK_Color_Map_Behavior::HK_use_image_cache() {
  if (control_graphic && control_graphic->bounds_part) control_graphic->bounds_part->image_cache_state = KOT_IMAGE_CACHE_STALE;
}

void HK_Color_Map_Behavior::HK_build_color_map() {
  // A graphic whose source is not a point map keeps its contents, and initialisation still
  // succeeds for it.
  auto *map = control_graphic ? dynamic_cast<HK_Point_Map_Source *>(control_graphic->source_part) : nullptr;
  if (!map) return;
  map->HK_reset_map_with_capacity(HK_COLOR_MAP_ENTRIES);
  if (control_graphic->container_part) control_graphic->container_part->set_KOT_auto_resize_flags(k_color_map_flexible_size);
  map->HK_set_map_columns_rows_frame(HK_COLOR_MAP_SIDE, HK_COLOR_MAP_SIDE, color_map_frame(control_graphic));
  // Hue is the outer loop and the column the inner one, so entries are appended a whole row at a
  // time. The count, 128 * 128 = 16384, matches the capacity asked for above.
  for (uint32_t i = 0; i < HK_COLOR_MAP_SIDE; ++i)
    for (uint32_t j = 0; j < HK_COLOR_MAP_SIDE; ++j) map->HK_append_map_color_value(HK_color_map_entry(i, j), 1.0);
  // The draw part pulls from the source, so the geometry is updated first, once all the entries
  // are in. The source part needs no null test here, as the cast above succeeded on it.
  control_graphic->source_part->HK_update_geometry();
  if (control_graphic->draw_part) control_graphic->draw_part->HK_pull_source_data();
}

// Works the colour out from the position with the same two ramps as HK_color_map_entry, but
// continuously rather than cell by cell. Only picked_color changes; committing it to map_color is
// left to the caller.
uint8_t HK_Color_Map_Behavior::HK_pick_color_at_event(KOT_Event_Record *event) {
  const KOT_Point p = data_point_for(event);
  // Across the map saturation then value, up the map the hue; a pointer
  // beyond the map picks at the nearest edge.
  const KOT_Rectangle frame = color_map_frame(control_graphic);
  // Both fractions run from 0 to 1, the hue included, unlike the degrees used for the entries. In
  // a frame from 0 to 10, x = 2.5 gives s = 0.5 with v = 1, and x = 7.5 gives s = 1 with v = 0.5.
  const double a = color_map_fraction(p.x, frame.minimum.x, frame.maximum.x);
  const double hue = color_map_fraction(p.y, frame.minimum.y, frame.maximum.y);
  double s = 1, v = 1;
  if (a < 0.5) s = std::min(1.0, 2 * a);
  else v = color_map_clamp01(2 * (1 - a));
  KOT_Color_Record hsv = picked_color;
  KOT_convert_color_record(&hsv, KOT_COLOR_MODEL_HSB);
  // The new values are narrowed to float before comparing because the record stores floats. An
  // exact match returns 0 and leaves picked_color as it was, which keeps HK_mouse_dragged from
  // performing the action again.
  if (hsv.component_1 == float(hue) && hsv.component_2 == float(s) && hsv.component_3 == float(v)) return 0;
  const float alpha = picked_color.component_4;
  hsv.component_1 = float(hue);
  hsv.component_2 = float(s);
  hsv.component_3 = float(v);
  // The result is stored in the colour model map_color uses, so the two records can be compared
  // directly. The alpha is written back after the conversion, since the map offers no choice of
  // alpha.
  KOT_convert_color_record(&hsv, uint32_t(map_color.type));
  hsv.component_4 = alpha;
  picked_color = hsv;
  return 1;
}

// Null when cursor_set is not a KOT_Cursor_Set; the callers hand the result on without a test.
ZQ_Root *HK_Color_Map_Behavior::cross_hair() const {
  auto *cursors = dynamic_cast<KOT_Cursor_Set *>(cursor_set);
  return cursors ? cursors->get_KOT_cross_hair_cursor() : nullptr;
}

void HK_Color_Map_Behavior::HK_show_message_phase(KOT_Event_Record *event, uint32_t phase) {
  HK_Layer_Edit *edit = owner_edit();
  KOF_String *buffer = edit ? edit->get_HK_message_text_buffer() : nullptr;
  if (!buffer) return;
  // Only the enter phase rewrites the text, and it describes picked_color. Callers that want the
  // new colour shown must therefore pick or commit it before calling.
  if (phase == HK_MESSAGE_ENTER) {
    ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
    HK_describe_color_record(text.get(), formatter_number_kind(), picked_color);
    write_message_buffer(text.get());
  }
  // From here on a readout panel is needed. Without one the text written above stays in the
  // buffer, and the hide phase changes nothing.
  KOT_Cursor_Selector *panel = active_readout_panel();
  if (!panel) return;
  if (phase == HK_MESSAGE_HIDE) {
    buffer->length = 0;
    edit->set_HK_message_selector(nullptr);
    // Hiding reaches the panel through the same call as showing, with a null event in place of the
    // pointer's.
    event = nullptr;
  } else {
    edit->set_HK_message_selector(panel);
  }
  panel->KOT_show_cursor_readout_graphic(event, owner_graphic);
}

uint8_t HK_Color_Map_Behavior::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event_object) {
  // A disabled map still follows the pointer and the keys.
  auto *event = dynamic_cast<KOT_Event_Record *>(event_object);
  // These kinds return before event_kind and command_number are set, so hovering leaves the last
  // recorded kind alone. A move without an event hides the readout and releases the control.
  switch (kind) {
    case HK_QUALIFIER_MOUSE_MOVED:
      if (event) {
        mark_handled(event);
        HK_mouse_moved(event);
      } else {
        HK_hide_readout();
        HK_release_to_owner(nullptr);
      }
      return 0;
    case HK_QUALIFIER_MOUSE_ENTERED: HK_mouse_entered(event); return 0;
    case HK_QUALIFIER_MOUSE_EXITED:
      mark_handled(event);
      HK_Control_Qualifier::HK_mouse_exited(event);
      return 0;
    case HK_QUALIFIER_POINTER_READOUT: mark_handled(event); return 1;
    default: break;
  }
  event_kind = kind;
  command_number = 0;
  switch (kind) {
    case HK_QUALIFIER_MOUSE_DOWN: mark_handled(event); HK_mouse_down(event); return 0;
    case HK_QUALIFIER_MOUSE_DRAGGED: mark_handled(event); HK_mouse_dragged(event); return 0;
    case HK_QUALIFIER_MOUSE_UP: mark_handled(event); HK_mouse_up(event); return 0;
    case HK_QUALIFIER_CURSOR_UPDATE: mark_handled(event); HK_cursor_update(event); return 0;
    // Not marked as handled here: HK_key_down marks the event itself, and only when the key
    // changed the colour.
    case HK_QUALIFIER_KEY_DOWN: HK_key_down(event); return 0;
    default: return HK_Control_Qualifier::HK_handle_event_edit_event(kind, edit, event_object);
  }
}

void HK_Color_Map_Behavior::HK_mouse_moved(KOT_Event_Record *event) {
  const uint32_t before = hover_state;
  HK_Control_Qualifier::HK_mouse_moved(event);
  // The base method has just updated hover_state, so comparing it with the earlier value finds the
  // moment of entering or leaving. The cursor is switched only then, not on each move.
  if (hover_state != before) {
    if (hover_state == HK_HOVER_OVER) show_control_cursor(cross_hair(), true);
    else show_control_cursor(owner_current_cursor(), false);
  }
  if (hover_state == HK_HOVER_OVER) {
    // Hovering previews: picked_color and the readout follow the pointer, while map_color stays
    // and no action is performed.
    HK_pick_color_at_event(event);
    HK_show_message_phase(event, HK_MESSAGE_ENTER);
  } else {
    HK_show_message_phase(event, HK_MESSAGE_HIDE);
  }
}

void HK_Color_Map_Behavior::HK_mouse_down(KOT_Event_Record *event) {
  // Shows the readout with the colour picked so far; the same call after the pick replaces the
  // text with the new one.
  HK_show_message_phase(event, HK_MESSAGE_ENTER);
  tracking_state = 1;
  HK_pick_color_at_event(event);
  HK_show_message_phase(event, HK_MESSAGE_ENTER);
  press_point = last_point = pointer_point;
  // A press commits at once only when continuous is 1 and the colour differs from the stored one.
  // Otherwise map_color stays as it was.
  if (continuous == 1 && !KOT_color_records_are_equal(&picked_color, &map_color)) {
    set_HK_map_color(picked_color);
    perform_target_action();
  }
}

void HK_Color_Map_Behavior::HK_mouse_dragged(KOT_Event_Record *event) {
  // A drag commits and performs the action for each changed colour, whatever continuous says. The
  // readout is refreshed even when the colour stays the same.
  if (HK_pick_color_at_event(event)) {
    set_HK_map_color(picked_color);
    perform_target_action();
  }
  HK_show_message_phase(event, HK_MESSAGE_ENTER);
  last_point = pointer_point;
}

void HK_Color_Map_Behavior::HK_mouse_entered(KOT_Event_Record *event) {
  // Matters only when the pointer comes back during a drag; otherwise the event is left unmarked
  // and HK_mouse_moved looks after the cursor.
  if (tracking_state != 1) return;
  make_cursor_current(cross_hair());
  mark_handled(event);
}

void HK_Color_Map_Behavior::HK_mouse_up(KOT_Event_Record *event) {
  const bool over = hit_graphic_for(event) == control_graphic;
  // The action comes before tracking_state is cleared, so the target still finds the control
  // tracking. A release outside the map performs none.
  if (over) perform_target_action();
  tracking_state = 0;
  // An enabled map keeps its hold after a release over it; a disabled one, or a release elsewhere,
  // gives the control up.
  if (enabled && over) return;
  release_and_pass_up(event);
}

void HK_Color_Map_Behavior::HK_cursor_update(KOT_Event_Record *) {
  if (tracking_state == 1) make_cursor_current(cross_hair());
  else if (hover_state == HK_HOVER_OVER) show_control_cursor(cross_hair(), true);
  else show_control_cursor(owner_current_cursor(), false);
}

void HK_Color_Map_Behavior::HK_key_down(KOT_Event_Record *event) {
  const uint32_t key = first_key_of(event);
  if (!HK_is_arrow_key(key)) return;
  const uint32_t flags = event ? event->modifier_flags : 0;
  // The step is 0.01, or 0.02 with Option, and Shift multiplies it by five to 0.05 or 0.10. Left
  // and down make it negative.
  double c = (flags & HK_MODIFIER_OPTION) ? 0.02 : 0.01;
  if (flags & HK_MODIFIER_SHIFT) c *= 5;
  if (key == HK_KEY_DOWN_ARROW || key == HK_KEY_LEFT_ARROW) c = -c;
  // Keys start from the stored colour, not the hovered one; set_HK_map_color then makes both
  // records equal again.
  KOT_Color_Record hsv = map_color;
  KOT_convert_color_record(&hsv, map_color.type >= 10 ? KOT_COLOR_MODEL_HSB_2 : KOT_COLOR_MODEL_HSB);
  // A reference into hsv, so the assignment below edits the record that is converted back. Left
  // and right change the saturation, up and down the brightness.
  float &component = (key == HK_KEY_LEFT_ARROW || key == HK_KEY_RIGHT_ARROW) ? hsv.component_2 : hsv.component_3;
  const float changed = float(color_map_clamp01(double(component) + c));
  // At the end of the range nothing changes, and the event stays unmarked with no action
  // performed. A saturation of 0.97 with Shift and the right arrow would be 1.02, is held at 1,
  // and a second press stops here.
  if (changed == component) return;
  component = changed;
  KOT_convert_color_record(&hsv, uint32_t(map_color.type));
  set_HK_map_color(hsv);
  HK_show_message_phase(event, HK_MESSAGE_ENTER);
  perform_target_action();
  mark_handled(event);
}

void HK_Color_Map_Behavior::HK_release_to_owner(KOT_Event_Record *event) {
  if (hover_state == HK_HOVER_OVER) hover_state = 0;
  HK_show_message_phase(event, HK_MESSAGE_HIDE);
  HK_Control_Qualifier::HK_release_to_owner(event);
}

// ---- Graphic action ----

HK_Graphic_Action_Behavior *HK_Graphic_Action_Behavior::HK_init_with_public_graphic(ZQ_Root *public_object) {
  if (!HK_Control_Qualifier::HK_init_with_public_graphic(public_object)) return nullptr;
  state = 0;
  return this;
}

void HK_Graphic_Action_Behavior::HK_update_state(uint8_t value) {
  // Compares the bytes themselves, so going from 1 to 2 counts as a change although both show the
  // on look. set_HK_stored_state skips this method and leaves the look alone.
  if (value == state) return;
  state = value;
  set_graphic_emphasis(control_graphic, state ? HK_EMPHASIS_ON : HK_EMPHASIS_NORMAL);
  if (control_graphic) HK_page_display_graphic_frame(owner_page(), control_graphic);
}

uint8_t HK_Graphic_Action_Behavior::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event_object) {
  // Unlike the colour map, a disabled graphic action takes no events and answers 1 before
  // recording the kind.
  if (!enabled) return 1;
  auto *event = dynamic_cast<KOT_Event_Record *>(event_object);
  event_kind = kind;
  command_number = 0;
  switch (kind) {
    case HK_QUALIFIER_MOUSE_DOWN: mark_handled(event); HK_mouse_down(event); return 0;
    case HK_QUALIFIER_MOUSE_MOVED:
      if (event) {
        mark_handled(event);
        HK_mouse_moved(event);
      } else {
        HK_hide_readout();
        HK_release_to_owner(nullptr);
      }
      return 0;
    case HK_QUALIFIER_MOUSE_EXITED:
      mark_handled(event);
      HK_Control_Qualifier::HK_mouse_exited(event);
      return 0;
    case HK_QUALIFIER_MOUSE_UP: mark_handled(event); HK_mouse_up(event); return 0;
    case HK_QUALIFIER_CURSOR_UPDATE: HK_cursor_update(event); mark_handled(event); return 0;
    case HK_QUALIFIER_KEY_DOWN: mark_handled(event); return 0;  // keys do nothing
    case HK_QUALIFIER_MOUSE_ENTERED:
    case HK_QUALIFIER_POINTER_READOUT: return 0;
    default: return HK_Control_Qualifier::HK_handle_event_edit_event(kind, edit, event_object);
  }
}

void HK_Graphic_Action_Behavior::HK_mouse_down(KOT_Event_Record *) {
  tracking_state = 1;
  press_point = last_point = pointer_point;
  // Public objects of other classes are passed over; the press itself is already recorded.
  if (auto *object = dynamic_cast<HK_Public_Graphic_Interface *>(public_graphic)) object->resetHitParameters();
}

void HK_Graphic_Action_Behavior::HK_mouse_moved(KOT_Event_Record *event) {
  const uint32_t before = hover_state;
  HK_Control_Qualifier::HK_mouse_moved(event);
  if (hover_state == before) return;
  auto *cursors = dynamic_cast<KOT_Cursor_Set *>(cursor_set);
  // The hover frame replaces the on or normal look while the pointer is over the graphic, so
  // leaving has to restore the look from state.
  if (hover_state == HK_HOVER_OVER) {
    set_graphic_emphasis(control_graphic, HK_EMPHASIS_HOVER_FRAME);
    show_control_cursor(cursors ? cursors->get_KOT_selection_cursor() : nullptr, false);
  } else {
    set_graphic_emphasis(control_graphic, state ? HK_EMPHASIS_ON : HK_EMPHASIS_NORMAL);
    if (!state) show_control_cursor(owner_current_cursor(), false);
  }
  if (control_graphic) HK_page_display_graphic_frame(owner_page(), control_graphic);
}

void HK_Graphic_Action_Behavior::HK_mouse_up(KOT_Event_Record *event) {
  if (!enabled) return;
  if (hit_graphic_for(event) == control_graphic) {
    auto *draw = control_graphic ? dynamic_cast<HK_Graphic_Draw *>(control_graphic->draw_part) : nullptr;
    // Only a graphic with a fill toggles; one without a fill acts as a plain push button and still
    // sends its action. The toggle comes first, so the target reads the new state.
    if (draw && draw->attributes && draw->attributes->fill_mode != HK_FILL_NONE) HK_update_state(!state);
    HK_send_action();
  }
  tracking_state = 0;
  // The method began with the control enabled, so this holds only if a call above, such as the
  // action, turned it off.
  if (!enabled) release_and_pass_up(event);
}

void HK_Graphic_Action_Behavior::HK_cursor_update(KOT_Event_Record *) {
  auto *cursors = dynamic_cast<KOT_Cursor_Set *>(cursor_set);
  show_control_cursor(hover_state == HK_HOVER_OVER ? (cursors ? cursors->get_KOT_selection_cursor() : nullptr)
                                                   : owner_current_cursor(),
                      false);
}

void HK_Graphic_Action_Behavior::HK_release_to_owner(KOT_Event_Record *event) {
  // Clearing hover_state alone would leave the hover frame drawn, so the look for the current
  // state is put back before the base class releases.
  if (hover_state == HK_HOVER_OVER) {
    hover_state = 0;
    set_graphic_emphasis(control_graphic, state ? HK_EMPHASIS_ON : HK_EMPHASIS_NORMAL);
    if (control_graphic) HK_page_display_graphic_frame(owner_page(), control_graphic);
  }
  HK_Control_Qualifier::HK_release_to_owner(event);
}

extern "C" void HK_value_controls_class_setup(int32_t phase) {
  // Other phases do nothing. In phase 1 the list itself does the work, by calling
  // KOF_class_record() on each class; the loop has no use for the records.
  if (phase != 1) return;
  for (ZQ_Class *cls : {HK_Slider_Behavior::KOF_class_record(), HK_Dial_Behavior::KOF_class_record(),
                        HK_Color_Well_Behavior::KOF_class_record(), HK_Group_Control_Qualifier::KOF_class_record(),
                        HK_Color_Map_Behavior::KOF_class_record(), HK_Graphic_Action_Behavior::KOF_class_record(),
                        HK_Control_Qualifier_A::KOF_class_record()})
    (void)cls;
}
