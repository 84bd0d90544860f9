/*
 * Turns pointer, key and wheel events into a dial angle and draws that angle as an arc on the
 * second child circle. HK_handle_event_edit_event sends each event to its handler; pointer
 * handlers get a snapped candidate from HK_value_for_event, while keys and the wheel step from the
 * current angle. A press or drag parks the candidate in last_angle, and HK_update_angle turns it
 * into the shown angle before the target action is sent. The arc's half-width is shared state that
 * the modifier keys change, so a new width shows only once HK_update_angle runs again.
 */
#include "engine/controls/hk_dial_behavior.h"
#include "engine/parts/hk_page_display_interface.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <algorithm>
#include <cmath>

ZQ_DEFINE_CLASS(HK_Dial_Behavior, HK_Control_Qualifier, {}, {})

namespace {

constexpr double k_dial_two_pi = 6.283185307179586;
constexpr double k_dial_degree = 0.0174532925199433;
constexpr double k_dial_two_degrees = 0.0349065850398866;
// An eighth of a turn, 45°, serves both as the Option key's step and half-width and as the sector
// size in octant_cursor.
constexpr double k_dial_eighth = 0.7853981633974483;
// Container flags: flexible width and flexible height.
constexpr uint64_t k_dial_flexible_size = 0x100000100ull;

bool dial_redisplays(uint32_t mode) { return mode == HK_REDISPLAY_RECTANGLE || mode == HK_REDISPLAY_GRAPHIC; }

// Gives null when the graphic, its draw part or matching attributes are missing, so callers test
// the result once instead of checking each link.
HK_Graphic_Style_Attributes *dial_style(KOT_Graphic_Master *graphic) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
  return draw ? dynamic_cast<HK_Graphic_Style_Attributes *>(draw->attributes) : nullptr;
}

// Geometry is updated before the draw part pulls, so that the pull comes after the source has
// brought itself up to date.
void dial_refresh(KOT_Graphic_Master *graphic) {
  if (!graphic) return;
  if (graphic->source_part) graphic->source_part->HK_update_geometry();
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
}

}  // namespace

// Only the circles kept for a list that does not own its graphics are released here; face,
// indicator and cap are plain pointers into the child list and are not released through those
// fields.
HK_Dial_Behavior::~HK_Dial_Behavior() {
  for (KOT_Graphic_Master *&part : built_parts) ZQ_RELEASE(part);
}

HK_Dial_Behavior *HK_Dial_Behavior::HK_init_with_public_graphic(ZQ_Root *public_object) {
  if (!HK_Control_Qualifier::HK_init_with_public_graphic(public_object)) return nullptr;
  // The angle and half-width must be set before HK_build_dial_parts runs, because it computes the
  // indicator's first arc from them.
  angle = last_angle = 0;
  arc_half_width = k_dial_two_degrees;
  angle_step = k_dial_degree;
  is_highlighted = colors_exchanged = 0;
  HK_Graphic_List *children = HK_children_of(control_graphic);
  // Exactly two children triggers a rebuild into the three-circle layout. Other counts are taken
  // as they are, and the roles that have no child stay null.
  if (children && children->get_HK_graphic_count() == 2) HK_build_dial_parts();
  // The list is fetched and counted again because the rebuild may have replaced its contents.
  // Position decides the role: 0 is the face, 1 the indicator, 2 the cap.
  children = HK_children_of(control_graphic);
  const uint32_t count = children ? children->get_HK_graphic_count() : 0;
  face = count > 0 ? children->HK_graphic_at_index(0) : nullptr;
  indicator = count > 1 ? children->HK_graphic_at_index(1) : nullptr;
  cap = count > 2 ? children->HK_graphic_at_index(2) : nullptr;
  return this;
}

void HK_Dial_Behavior::HK_update_angle(double x) {
  // Adding a full turn before subtracting the half-width keeps the start from going negative near
  // zero. At x = 0 with a 2° half-width the arc runs from 358° to 2°, across the zero direction.
  const double start = std::fmod(k_dial_two_pi - arc_half_width + x, k_dial_two_pi);
  const double end = std::fmod(arc_half_width + x, k_dial_two_pi);
  auto *source = indicator ? dynamic_cast<HK_Circle_Source *>(indicator->source_part) : nullptr;
  // The start depends on the half-width as well as the angle, so a changed width at the same angle
  // still passes this test and redraws. When the starts match, the method leaves before storing x.
  if (!std::isnan(x) && source && start == source->get_HK_start_angle()) return;
  angle = x;
  // Without a circle source to draw on, the angle has still been stored, so the dial keeps its
  // value.
  if (!source) return;
  source->set_HK_start_angle(start);
  source->set_HK_end_angle(end);
  if (indicator->draw_part) indicator->draw_part->HK_pull_source_data();
  HK_page_display_graphic_frame(owner_page(), control_graphic);
}

double HK_Dial_Behavior::HK_angle_at_point(KOT_Point point) {
  const KOT_Rectangle r = control_graphic && control_graphic->bounds_part ? control_graphic->bounds_part->bounds.reference
                                                                         : KOT_Rectangle{};
  const double dx = point.x - (r.minimum.x + r.maximum.x) / 2, dy = point.y - (r.minimum.y + r.maximum.y) / 2;
  // A point on either axis through the centre, or one with a NaN offset, gives no new direction
  // and keeps the current angle.
  if (dx == 0 || dy == 0 || std::isnan(dx) || std::isnan(dy)) return angle;
  const double a = std::atan2(dy, dx);
  // Adding half a step before the floor rounds to the nearest multiple. With a 45° step, 50°
  // becomes floor(72.5 / 45) = 1 step, or 45°; -100° becomes floor(-77.5 / 45) = -2 steps, or
  // -90°, which the next line turns into 270°. A step of zero or less turns snapping off.
  double snapped = angle_step > 0 ? std::floor((a + angle_step / 2) / angle_step) * angle_step : a;
  if (snapped < 0) snapped += k_dial_two_pi;
  return snapped;
}

// Has a lasting side effect: the half-width and step it picks stay in the fields after it returns,
// and HK_angle_at_point reads the step. It does not change the angle itself.
double HK_Dial_Behavior::HK_value_for_event(KOT_Event_Record *event) {
  const KOT_Point point = data_point_for(event);
  const uint32_t flags = event ? event->modifier_flags : 0;
  // Option wins over Control, and Shift counts only together with Control: 45° for Option, 5° for
  // Control, 10° for Control with Shift, and otherwise a 1° step with a 2° half-width.
  if (flags & HK_MODIFIER_OPTION) {
    arc_half_width = angle_step = k_dial_eighth;
  } else if (flags & HK_MODIFIER_CONTROL) {
    arc_half_width = angle_step = (flags & HK_MODIFIER_SHIFT) ? 0.17453292519943298 : 0.08726646259971649;
  } else {
    arc_half_width = k_dial_two_degrees;
    angle_step = k_dial_degree;
  }
  return HK_angle_at_point(point);
}

// Leaves face, indicator and cap untouched, so a caller has to read them from the list again
// afterwards, as the initializer does.
void HK_Dial_Behavior::HK_build_dial_parts() {
  HK_Graphic_List *children = HK_children_of(control_graphic);
  if (!children || !control_graphic->bounds_part) return;
  const KOT_Rectangle r = control_graphic->bounds_part->bounds.reference;
  const double m = std::min(r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y);
  const KOT_Point o = r.minimum;
  // Inset of the cap from the square's edges. With a shorter side of 100 it is 38, so the cap
  // spans 38 to 62 while the face and indicator span 3 to 97, measured from the minimum corner.
  const double w = m * 0.5 * 0.7 + 3;
  if (control_graphic->container_part) control_graphic->container_part->set_KOT_auto_resize_flags(k_dial_flexible_size);
  // A list that owns its graphics releases them; one that does not merely drops them, and the
  // circles built earlier for it are then released through built_parts. The list is emptied first
  // so that it no longer refers to circles being released.
  const bool owning = children->get_HK_owns_graphics();
  if (owning) children->HK_release_all_graphics();
  else children->HK_remove_all_graphics();
  for (KOT_Graphic_Master *&part : built_parts) ZQ_RELEASE(part);
  struct Dial_Part {
    KOT_Rectangle frame;
    uint32_t draw_closure;
    KOT_Color_Record fill;
  };
  const KOT_Color_Record white = {KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
  const KOT_Color_Record blue = {KOT_COLOR_MODEL_RGB, 0.2745f, 0.5098f, 0.7059f, 1.0f, 0, KOT_COLOR_PALETTE_NONE, -1};
  const KOT_Rectangle outer = {{o.x + 3, o.y + 3}, {o.x + m - 3, o.y + m - 3}};
  const Dial_Part parts[3] = {{outer, HK_ARC_FULL, white},
                              {outer, HK_ARC_WEDGE, blue},
                              {{{o.x + w, o.y + w}, {o.x + m - w, o.y + m - w}}, HK_ARC_FULL, white}};
  ZQ_Ref<HK_Frame_Geometry_Adapter> adapter((new HK_Frame_Geometry_Adapter)->KOF_init());
  adapter->pulls_draw_data = 1;
  for (int i = 0; i < 3; ++i) {
    KOT_Graphic_Master *circle = HK_Circle::HK_class_information()->HK_new_graphic_with_parent(control_graphic->owner_graphic);
    if (!circle) continue;
    if (circle->container_part) circle->container_part->set_KOT_auto_resize_flags(0);
    if (auto *source = dynamic_cast<HK_Circle_Source *>(circle->source_part)) {
      source->set_HK_arc_closure(HK_ARC_WEDGE);
      source->set_HK_geometry_kind(HK_GEOMETRY_UNTRANSFORMED);
      source->set_HK_shape_rect(parts[i].frame);
      // Only the indicator gets explicit angles, worked out as in HK_update_angle so that the
      // first drawing already agrees with the stored angle.
      if (i == 1) {
        source->set_HK_start_angle(std::fmod(k_dial_two_pi - arc_half_width + angle, k_dial_two_pi));
        source->set_HK_end_angle(std::fmod(arc_half_width + angle, k_dial_two_pi));
      }
    }
    if (auto *draw = dynamic_cast<HK_Circle_Draw *>(circle->draw_part)) {
      draw->set_HK_circle_geometry_mode(HK_CIRCLE_DATA);
      draw->set_HK_arc_closure(parts[i].draw_closure);
    }
    if (HK_Graphic_Style_Attributes *style = dial_style(circle)) {
      style->fill_mode = 1;
      style->stroke_mode = 0;
      if (style->fill_color) style->fill_color->color = parts[i].fill;
      // The shadow goes on the face alone, the first and therefore the bottom entry in the list.
      if (i == 0) {
        style->shadow_type = 2;
        style->shadow_offset = 0;
        style->shadow_diffusion = 3.0f;
      }
    }
    adapter->HK_bind_to_graphic(circle);
    adapter->HK_adapter_set_frame(parts[i].frame);
    children->HK_add_graphic(circle);
    // With a list that does not own its graphics, the dial keeps the pointer to the new circle
    // itself so that it can release it later.
    if (!owning) built_parts[i] = circle;
  }
  if (control_graphic->source_part) control_graphic->source_part->HK_update_geometry();
}

void HK_Dial_Behavior::set_HK_modifier_mode(uint32_t type) {
  HK_Control_Qualifier::set_HK_modifier_mode(type);
  // The dial restyles its parts for the plain type only; for other types the inherited handling is
  // all that happens.
  if (type != HK_CONTROL_TYPE_PLAIN) return;
  if (HK_Graphic_Style_Attributes *style = dial_style(face)) style->gradient_type = HK_CONTROL_TRACK_GRADIENT;
  if (cap) {
    if (auto *source = dynamic_cast<HK_Circle_Source *>(cap->source_part)) {
      source->set_HK_arc_closure(HK_ARC_FULL);
      source->set_HK_geometry_kind(HK_GEOMETRY_UNTRANSFORMED);
    }
    if (auto *draw = dynamic_cast<HK_Circle_Draw *>(cap->draw_part)) {
      draw->set_HK_arc_closure(HK_ARC_FULL);
      draw->set_HK_circle_geometry_mode(HK_CIRCLE_DATA);
    }
  }
  // The angles are written straight to the source, bypassing HK_update_angle and its early return;
  // the refresh at the end then updates the whole control.
  if (auto *source = indicator ? dynamic_cast<HK_Circle_Source *>(indicator->source_part) : nullptr) {
    source->set_HK_start_angle(std::fmod(k_dial_two_pi - arc_half_width + angle, k_dial_two_pi));
    source->set_HK_end_angle(std::fmod(arc_half_width + angle, k_dial_two_pi));
  }
  dial_refresh(control_graphic);
}

void HK_Dial_Behavior::set_HK_control_enabled(uint8_t flag) {
  if (flag == enabled) return;
  enabled = flag;
  // A disabled_look of 1 hides the control while it is disabled. With other values it goes on
  // drawing and takes the disabled emphasis instead, which is why the next line skips the emphasis
  // when hiding. Enabling restores both drawing and the normal emphasis.
  if (control_graphic && control_graphic->draw_part) control_graphic->draw_part->set_KOT_does_draw(disabled_look == 1 ? flag : 1);
  if (disabled_look != 1 || flag) set_graphic_emphasis(control_graphic, flag ? HK_EMPHASIS_NORMAL : HK_EMPHASIS_DISABLED);
  if (dial_redisplays(redisplay_mode)) {
    dial_refresh(control_graphic);
    HK_redisplay_control();
  }
}

// Flips the look rather than setting it, so callers compare is_highlighted with the state they
// want first. Without a face only the flag changes.
void HK_Dial_Behavior::HK_toggle_pressed_look() {
  is_highlighted = !is_highlighted;
  if (!face) return;
  // Clearing the hover state makes a later pointer move over the dial count as a fresh entry,
  // which brings the hover emphasis back.
  if (hover_state == HK_HOVER_OVER) hover_state = 0;
  set_graphic_emphasis(control_graphic, HK_EMPHASIS_NORMAL);
  KOT_Page_Layer *page = owner_page();
  const uint32_t theme = page ? page->get_KOT_interface_theme_type() : 0;
  if (theme != HK_CONTROL_FLAT_THEME) {
    if (face->edit_part) face->edit_part->HK_set_highlight(theme);
    // The colours the press exchanged are given back when the look ends.
    HK_Graphic_Style_Attributes *style = dial_style(face);
    // Swaps only when the look and the colours disagree. A press goes from 1 against 0 to swapped,
    // and the release from 0 against 1 swaps back. If the press could not swap, both are 0 at the
    // release and the colours stay put.
    if (style && style->fill_color && style->gradient_end_color && is_highlighted != colors_exchanged) {
      std::swap(style->fill_color->color, style->gradient_end_color->color);
      colors_exchanged = !colors_exchanged;
    }
  }
  if (dial_redisplays(redisplay_mode)) {
    if (control_graphic && control_graphic->draw_part) control_graphic->draw_part->HK_pull_source_data();
    HK_redisplay_control();
  }
}

// The cursor follows the direction of travel along the rim: near the left and right sides, octants
// 0, 3, 4 and 7, the motion is mostly vertical. For example, 350° falls in octant 7 and gets the
// vertical cursor, while 100° falls in octant 2 and gets the horizontal one.
ZQ_Root *HK_Dial_Behavior::octant_cursor(double radians) const {
  auto *cursors = dynamic_cast<KOT_Cursor_Set *>(cursor_set);
  if (!cursors) return nullptr;
  const double o = std::floor(std::fmod(radians, k_dial_two_pi) / k_dial_eighth);
  const bool vertical = o == 0 || o == 3 || o == 4 || o == 7;
  return vertical ? cursors->get_KOT_vertical_resize_cursor() : cursors->get_KOT_horizontal_resize_cursor();
}

void HK_Dial_Behavior::show_angle_readout(KOT_Cursor_Selector *panel, KOT_Event_Record *event, double radians, int how) {
  if (!panel) return;
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  HK_describe_angle(text.get(), radians);
  show_readout_text(panel, event, text.get(), how);
}

// ---- Events ----

uint8_t HK_Dial_Behavior::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event_object) {
  // A disabled dial answers 1 and leaves the event untouched, whereas the kinds handled below
  // answer 0.
  if (!enabled) return 1;
  auto *event = dynamic_cast<KOT_Event_Record *>(event_object);
  auto flag = [event](uint32_t value) {
    if (event) event->is_handled = value;
  };
  // Hover and cursor kinds are dealt with first and return, so they do not overwrite event_kind
  // and command_number, which are set only for the kinds that go on to the second switch.
  switch (kind) {
    case HK_QUALIFIER_MOUSE_MOVED:
      if (event) {
        HK_mouse_moved(event);
        // Read after HK_mouse_moved because that call brings the hover state up to date.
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
    case HK_QUALIFIER_CURSOR_UPDATE: HK_cursor_update(event); flag(1); return 0;
    case HK_QUALIFIER_POINTER_READOUT: return 1;
    default: break;
  }
  event_kind = kind;
  command_number = 0;
  switch (kind) {
    case HK_QUALIFIER_MOUSE_DOWN: HK_mouse_down(event); flag(HK_EVENT_HANDLED_BY_CONTROL); break;
    case HK_QUALIFIER_MOUSE_DRAGGED: HK_mouse_dragged(event); flag(1); break;
    case HK_QUALIFIER_MOUSE_UP: HK_mouse_up(event); flag(1); break;
    case HK_QUALIFIER_SCROLL_WHEEL: HK_scroll_wheel(event); break;
    case HK_QUALIFIER_KEY_DOWN: HK_key_down(event); break;
    case HK_QUALIFIER_KEY_UP: HK_key_up(event); break;
    case HK_QUALIFIER_FLAGS_CHANGED: HK_flags_changed(event); break;
    default: return HK_Control_Qualifier::HK_handle_event_edit_event(kind, edit, event_object);
  }
  return 0;
}

void HK_Dial_Behavior::HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}

void HK_Dial_Behavior::HK_flags_changed(KOT_Event_Record *event) {
  if (!event || event->is_repeat || !HK_is_modifier_key_code(event->key_code)) return;
  // Called for its effect on the half-width and step; the angle it returns is dropped. Pressing
  // Option at 90° therefore widens the arc to run from 45° to 135° without changing the value.
  HK_value_for_event(event);
  HK_update_angle(angle);
  mark_handled(event);
}

void HK_Dial_Behavior::HK_mouse_down(KOT_Event_Record *event) {
  tracking_state = 1;
  last_angle = HK_value_for_event(event);
  press_point = last_point = pointer_point;
  HK_toggle_pressed_look();
  if (KOT_Cursor_Selector *panel = active_readout_panel()) {
    if (HK_Layer_Edit *edit = owner_edit()) edit->set_HK_message_selector(panel);
    show_angle_readout(panel, event, last_angle, 0);
  }
  // When not continuous, the press only records last_angle; the shown angle and the target wait
  // for a drag or the release.
  if (continuous == 1) {
    HK_update_angle(last_angle);
    perform_target_action();
  }
  show_control_cursor(octant_cursor(angle), false);
}

void HK_Dial_Behavior::HK_mouse_dragged(KOT_Event_Record *event) {
  last_angle = HK_value_for_event(event);
  const bool over = hit_graphic_for(event) == control_graphic;
  // The pressed look follows whether the pointer is over the control, but the angle goes on
  // tracking outside it.
  if (over != (is_highlighted != 0)) HK_toggle_pressed_look();
  HK_Layer_Edit *edit = owner_edit();
  KOT_Cursor_Selector *panel = edit ? edit->get_HK_message_selector() : nullptr;
  if (panel && panel->get_KOT_dismiss_kind() != 0) show_angle_readout(panel, event, last_angle, 0);
  // The target hears only of real changes here, so moves that snap to the same step send nothing.
  if (angle != last_angle) {
    HK_update_angle(last_angle);
    perform_target_action();
  }
  show_control_cursor(octant_cursor(angle), false);
  last_point = pointer_point;
}

void HK_Dial_Behavior::HK_mouse_up(KOT_Event_Record *event) {
  const bool over = hit_graphic_for(event) == control_graphic;
  if (is_highlighted) HK_toggle_pressed_look();
  // Commits the angle from the last press or drag, not one taken from the release event. The
  // action is sent even when the angle has not changed.
  HK_update_angle(last_angle);
  perform_target_action();
  tracking_state = 0;
  // The enabled flag is tested after the action, which may have changed it. Only an enabled dial
  // still under the pointer keeps the cursor; otherwise control passes back to the owner.
  if (enabled && over) {
    show_control_cursor(octant_cursor(angle), true);
    return;
  }
  release_and_pass_up(event);
}

void HK_Dial_Behavior::HK_mouse_moved(KOT_Event_Record *event) {
  const uint32_t before = hover_state;
  HK_Control_Qualifier::HK_mouse_moved(event);
  double b = angle;
  // An unchanged hover state needs only a new candidate for the readout and cursor. Hovering never
  // commits that candidate: the updates below pass the stored angle.
  if (hover_state == before) {
    b = HK_value_for_event(event);
  } else {
    if (hover_state == HK_HOVER_OVER) {
      b = HK_value_for_event(event);
      set_graphic_emphasis(control_graphic, HK_EMPHASIS_HOVER);
      set_graphic_emphasis(face, HK_EMPHASIS_HOVER_FRAME);
    } else {
      set_graphic_emphasis(control_graphic, HK_EMPHASIS_NORMAL);
      show_control_cursor(owner_current_cursor(), false);
      HK_hide_readout();
      b = angle;
      // Drops any width a modifier key gave while hovering, so that the update below draws the
      // normal arc again.
      arc_half_width = k_dial_two_degrees;
    }
    HK_update_angle(angle);
    HK_redisplay_control();
  }
  if (hover_state != HK_HOVER_OVER) return;
  if (KOT_Cursor_Selector *panel = active_readout_panel()) {
    if (HK_Layer_Edit *edit = owner_edit()) edit->set_HK_message_selector(panel);
    show_angle_readout(panel, event, b, 1);
  }
  show_control_cursor(octant_cursor(b), true);
}

void HK_Dial_Behavior::HK_mouse_entered(KOT_Event_Record *event) {
  // Matters only while a press is being tracked, when the pointer comes back in and needs the
  // dial's cursor again.
  if (tracking_state != 1) return;
  make_cursor_current(octant_cursor(angle));
  mark_handled(event);
}

void HK_Dial_Behavior::HK_cursor_update(KOT_Event_Record *) {
  if (tracking_state == 1) make_cursor_current(octant_cursor(angle));
  else show_control_cursor(hover_state == HK_HOVER_OVER ? octant_cursor(angle) : owner_current_cursor(), false);
}

void HK_Dial_Behavior::HK_key_down(KOT_Event_Record *event) {
  pressed_key = 0;
  const uint32_t key = first_key_of(event);
  // Page keys are claimed and remembered but do not move the dial; the action comes from
  // HK_key_up.
  if (key == HK_KEY_PAGE_UP || key == HK_KEY_PAGE_DOWN) {
    pressed_key = key;
    mark_handled(event);
    return;
  }
  if (!HK_is_arrow_key(key) && key != HK_KEY_HOME && key != HK_KEY_END) return;
  pressed_key = key;
  mark_handled(event);
  const uint32_t flags = event ? event->modifier_flags : 0;
  // Left and Right move by c, Up and Down by five times c. Plain c is 1°, Option makes it 2° and
  // Shift multiplies by five, so Up with both moves 50°.
  double c = (flags & HK_MODIFIER_OPTION) ? 2 * k_dial_degree : k_dial_degree;
  if (flags & HK_MODIFIER_SHIFT) c *= 5;
  const double a = angle;
  double e = a;
  switch (key) {
    case HK_KEY_HOME: e = 0; break;
    case HK_KEY_END: e = k_dial_two_pi; break;
    default:
      e = key == HK_KEY_UP_ARROW ? a + 5 * c : key == HK_KEY_DOWN_ARROW ? a - 5 * c : key == HK_KEY_LEFT_ARROW ? a - c : a + c;
      // One correction is enough because a step is at most 50°. From 350°, Shift with Up adds 25°
      // and 375° becomes 15°.
      if (e > k_dial_two_pi) e -= k_dial_two_pi;
      else if (e < 0) e += k_dial_two_pi;
      break;
  }
  // The key has already been marked as handled, so a press that changes nothing is still consumed,
  // but no action is sent.
  if (e == a) return;
  HK_update_angle(e);
  // Keeps the pointer's candidate in step, since HK_mouse_up commits last_angle.
  last_angle = e;
  HK_Layer_Edit *edit = owner_edit();
  KOT_Cursor_Selector *panel = edit ? edit->get_HK_message_selector() : nullptr;
  if (panel && panel->get_KOT_dismiss_kind() != 0) show_angle_readout(panel, event, e, 2);
  perform_target_action();
}

void HK_Dial_Behavior::HK_key_up(KOT_Event_Record *event) {
  const uint32_t key = first_key_of(event);
  // Only the release of the key recorded by HK_key_down counts, and clearing the record makes it
  // count once. The action is sent here again even if the press already sent it.
  if (!key || key != pressed_key) return;
  pressed_key = 0;
  mark_handled(event);
  perform_target_action();
}

void HK_Dial_Behavior::HK_scroll_wheel(KOT_Event_Record *event) {
  // Written as a negated range test so that a NaN angle is turned away too, along with stored
  // angles outside one turn.
  if (!event || !(0 <= angle && angle <= k_dial_two_pi)) return;
  // A NaN delta counts as none.
  double delta = std::isnan(event->delta_y) ? 0 : event->delta_y;
  bool large = (event->modifier_flags & HK_MODIFIER_SHIFT) != 0;
  // Sideways scrolling is used only when there is no vertical movement, and it takes the large
  // step.
  if (delta == 0) {
    delta = std::isnan(event->delta_x) ? 0 : event->delta_x;
    large = true;
  }
  if (delta == 0) return;
  double step = large ? 5 * k_dial_degree : k_dial_degree;
  if (delta < 0) step = -step;
  // Only the sign of the delta matters, not its size, and a positive delta lowers the angle. At 2°
  // with Shift, a delta of 3 gives -3°, which wraps to 357°.
  double a = angle - step;
  if (a > k_dial_two_pi) a -= k_dial_two_pi;
  else if (a < 0) a += k_dial_two_pi;
  HK_update_angle(a);
  last_angle = a;
  perform_target_action();
  if (KOT_Cursor_Selector *panel = active_readout_panel()) show_angle_readout(panel, event, last_angle, 2);
  mark_handled(event);
}

void HK_Dial_Behavior::HK_release_to_owner(KOT_Event_Record *event) {
  // The narrow arc is restored and redrawn before the inherited release runs, so a width set by a
  // modifier key does not outlast the interaction.
  if (arc_half_width != k_dial_two_degrees) {
    arc_half_width = k_dial_two_degrees;
    HK_update_angle(angle);
  }
  if (hover_state == HK_HOVER_OVER) {
    hover_state = 0;
    set_graphic_emphasis(control_graphic, HK_EMPHASIS_NORMAL);
    HK_redisplay_control();
  }
  HK_Control_Qualifier::HK_release_to_owner(event);
}
