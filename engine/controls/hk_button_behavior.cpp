#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "engine/controls/hk_group_control_qualifier.h"

#include "arrays/families/kog_point_array.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

ZQ_DEFINE_CLASS(HK_Button_Behavior, HK_Control_Qualifier, {}, {})

namespace {

void button_emphasis(KOT_Graphic_Master *graphic, uint32_t code) {
  if (graphic && graphic->edit_part) graphic->edit_part->HK_set_emphasis(code);
}

void button_show(KOT_Graphic_Master *graphic, uint8_t drawn) {
  if (graphic && graphic->draw_part) graphic->draw_part->set_KOT_does_draw(drawn);
}

// A face of the group kind (or of a kind built on it: table groups, data
// tables, arranged groups), as grouping makes them.
bool button_is_group(KOT_Graphic_Master *graphic) {
  auto *master = dynamic_cast<HK_Graphic_Master *>(graphic);
  if (!master) return false;
  const uint32_t kind = master->get_HK_container_kind();
  return kind == HK_CONTAINER_GROUP || (kind >= HK_CONTAINER_TABLE_GROUP && kind <= HK_CONTAINER_ARRANGED_GROUP);
}

// The highlight a type gives the frame when the state turns on; 0 none.
uint32_t button_on_highlight(uint32_t type) {
  switch (type) {
    case HK_BUTTON_RADIO:
    case HK_BUTTON_ON_ONLY: return HK_EMPHASIS_ON;
    case HK_BUTTON_RADIO_ALTERNATE:
    case HK_BUTTON_ON_ONLY_ALTERNATE: return HK_EMPHASIS_ON_ALTERNATE;
    case HK_BUTTON_TOGGLE_HIGHLIGHTED: return HK_EMPHASIS_ON_HIGHLIGHTED;
    default: return 0;
  }
}

}  // namespace

HK_Graphic_List *HK_children_of(KOT_Graphic_Master *graphic) {
  if (!graphic) return nullptr;
  if (HK_Graphic_List *list = HK_graphic_list_of(graphic->source_part)) return list;
  return HK_graphic_list_of(graphic->draw_part);
}

KOT_Graphic_Master *HK_label_of_face(KOT_Graphic_Master *graphic) {
  HK_Graphic_List *children = HK_children_of(graphic);
  if (!children || children->get_HK_graphic_count() < 2) return nullptr;
  KOT_Graphic_Master *second = children->HK_graphic_at_index(1);
  return dynamic_cast<HK_Label *>(second) ? second : nullptr;
}

void HK_build_bezel_outline(KOG_Point_Array *points, uint32_t shape, KOT_Rectangle r) {
  if (!points || shape > 3) return;
  const double x1 = r.minimum.x, y1 = r.minimum.y, x2 = r.maximum.x, y2 = r.maximum.y;
  std::vector<KOG_Point> outline;
  switch (shape) {
    case 0:
      outline = {{x1, y2 - 3}, {x1 + 3, y2}, {x2 - 3, y2}, {x2, y2 - 3}, {x2, y1 + 3},
                 {x2 - 3, y1}, {x1 + 3, y1}, {x1, y1 + 3}, {x1, y2 - 3}};
      break;
    case 1: outline = {{x1, y2 - 3}, {x1 + 3, y2}, {x2, y2}, {x2, y1}, {x1 + 3, y1}, {x1, y1 + 3}, {x1, y2 - 3}}; break;
    case 2: outline = {{x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}, {x1, y2}}; break;
    default: outline = {{x1, y2}, {x2 - 3, y2}, {x2, y2 - 3}, {x2, y1 + 3}, {x2 - 3, y1}, {x1, y1}, {x1, y2}}; break;
  }
  points->count = 0;
  for (const KOG_Point &p : outline) KOG_point_array_append(points, p);
}

void HK_fit_label_frame(HK_Graphic_List *children) {
  if (!children || children->get_HK_graphic_count() < 2) return;
  KOT_Graphic_Master *first = children->HK_graphic_at_index(0);
  KOT_Graphic_Master *label = children->HK_graphic_at_index(1);
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  if (!source || !first || !first->bounds_part) return;
  KOT_Rectangle frame = first->bounds_part->bounds.reference;
  // The face's other parts (a check box's mark, a pop-up's arrow) keep
  // their room: one left of the label's text starts the label after it,
  // one right of it ends the label before it.
  const double text_left = label->bounds_part ? label->bounds_part->bounds.reference.minimum.x : frame.minimum.x;
  for (uint32_t i = 2; i < children->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *other = children->HK_graphic_at_index(i);
    if (!other || !other->bounds_part) continue;
    const KOT_Rectangle part = other->bounds_part->bounds.reference;
    if (part.maximum.x <= text_left)
      frame.minimum.x = std::max(frame.minimum.x, text_left);
    else
      frame.maximum.x = std::min(frame.maximum.x, part.minimum.x);
  }
  source->HK_set_frame(frame);
  KOT_Point margin = source->get_HK_text_margin();
  margin.x = std::min(margin.x, 5.0);
  source->set_HK_text_margin(margin);
  source->HK_update_geometry();
  if (label->draw_part) label->draw_part->HK_pull_source_data();
}

void HK_apply_highlight_style(KOT_Graphic_Master *graphic, uint8_t skip_first, uint32_t style) {
  HK_Graphic_List *children = HK_children_of(graphic);
  for (uint32_t i = skip_first ? 1 : 0; children && i < children->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *child = children->HK_graphic_at_index(i);
    if (auto *edit = child ? dynamic_cast<HK_Graphic_Edit *>(child->edit_part) : nullptr) edit->set_HK_highlight_style(style);
  }
}

KOT_Rectangle HK_pixel_aligned(KOT_Rectangle r) {
  auto align = [](double v) { return std::floor(v + 0.1) + 0.5; };
  return KOT_Rectangle{{align(r.minimum.x), align(r.minimum.y)}, {align(r.maximum.x), align(r.maximum.y)}};
}

// ---- Structure ----

HK_Button_Behavior *HK_Button_Behavior::HK_init_with_public_graphic(ZQ_Root *public_object) {
  if (!HK_Control_Qualifier::HK_init_with_public_graphic(public_object)) return nullptr;
  state = pressed = colors_exchanged = 0;
  first_face = second_face = label = frame_graphic = shown_face = nullptr;
  appearance_kind = HK_BUTTON_PLAIN;
  frame_kind = HK_FRAME_NONE;
  HK_Graphic_List *children = HK_children_of(control_graphic);
  const uint32_t count = children ? children->get_HK_graphic_count() : 0;
  if (!count) return this;
  KOT_Graphic_Master *first = children->HK_graphic_at_index(0);
  if (button_is_group(first)) {
    button_show(first, 1);
    first_face = shown_face = first;
    label = HK_label_of_face(first);
    HK_take_frame_from_group(first);
  }
  if (count >= 2 && button_is_group(children->HK_graphic_at_index(1))) {
    second_face = children->HK_graphic_at_index(1);
    button_show(second_face, 0);
  }
  if (first_face && second_face) {
    appearance_kind = HK_BUTTON_GROUP_FACES;
    return this;
  }
  HK_take_frame_from_list(children->get_HK_graphic_array());
  if (frame_kind == HK_FRAME_POLYGON) {
    appearance_kind = HK_BUTTON_BEZEL;
    label = HK_label_of_face(control_graphic);
    return this;
  }
  frame_graphic = nullptr;
  frame_kind = HK_FRAME_NONE;
  label = nullptr;
  if (count == 2) {
    appearance_kind = HK_BUTTON_TWO_FACES;
    first_face = children->HK_graphic_at_index(0);
    second_face = children->HK_graphic_at_index(1);
    frame_graphic = shown_face = first_face;
    frame_kind = HK_FRAME_GRAPHIC;
    label = HK_label_of_face(control_graphic);
    button_show(first_face, 1);
    button_show(second_face, 0);
  }
  return this;
}

void HK_Button_Behavior::HK_take_frame_from_list(KOF_Object_Array *list) {
  auto *first = list && list->length ? dynamic_cast<KOT_Graphic_Master *>(list->elements[0]) : nullptr;
  frame_graphic = first;
  frame_kind = !first ? HK_FRAME_NONE : dynamic_cast<HK_Polygon *>(first) ? HK_FRAME_POLYGON : HK_FRAME_GRAPHIC;
}

void HK_Button_Behavior::HK_take_frame_from_group(KOT_Graphic_Master *group) {
  HK_Graphic_List *children = HK_children_of(group);
  HK_take_frame_from_list(children ? children->get_HK_graphic_array() : nullptr);
}

void HK_Button_Behavior::HK_take_appearance_from(HK_Control_Qualifier *other_base) {
  auto *other = dynamic_cast<HK_Button_Behavior *>(other_base);
  if (!other) {
    first_face = second_face = label = frame_graphic = shown_face = nullptr;
    appearance_kind = HK_BUTTON_PLAIN;
    frame_kind = HK_FRAME_NONE;
    pressed = 0;
    hover_state = 0;
    return;
  }
  first_face = other->first_face;
  second_face = other->second_face;
  appearance_kind = other->appearance_kind;
  label = other->label;
  frame_graphic = other->frame_graphic;
  frame_kind = other->frame_kind;
  pressed = other->pressed;
  auto drawn = [](KOT_Graphic_Master *g) { return g && g->draw_part && g->draw_part->get_KOT_does_draw(); };
  shown_face = drawn(first_face) ? first_face : drawn(second_face) ? second_face : nullptr;
}

void HK_Button_Behavior::HK_take_enabled_from(HK_Control_Qualifier *other_base) {
  HK_Control_Qualifier::HK_take_enabled_from(other_base);
  auto *other = dynamic_cast<HK_Button_Behavior *>(other_base);
  const uint32_t saved = redisplay_mode;
  redisplay_mode = HK_REDISPLAY_NONE;
  if (other) {
    const uint8_t own = state;
    state = other->state;
    HK_update_state(own);
  } else {
    state = 1;
    HK_update_state(0);
  }
  redisplay_mode = saved;
}

// ---- State and looks ----

void HK_Button_Behavior::HK_update_state(uint8_t value) {
  if (value == state) return;
  state = value;
  if (appearance_kind == HK_BUTTON_GROUP_FACES || appearance_kind == HK_BUTTON_TWO_FACES) {
    button_show(first_face, state ? 0 : 1);
    button_show(second_face, state ? 1 : 0);
    shown_face = state ? second_face : first_face;
    if (appearance_kind == HK_BUTTON_GROUP_FACES) {
      HK_take_frame_from_group(shown_face);
      label = HK_label_of_face(shown_face);
    } else {
      frame_graphic = shown_face;
      frame_kind = HK_FRAME_GRAPHIC;
    }
  }
  if (button_type != HK_BUTTON_TOGGLE) {
    if (state) {
      if (uint32_t code = button_on_highlight(button_type)) button_emphasis(frame_graphic, code);
      button_emphasis(label, HK_EMPHASIS_HOVER);
    } else {
      button_emphasis(frame_graphic, HK_EMPHASIS_NORMAL);
      button_emphasis(label, HK_EMPHASIS_NORMAL);
    }
    if (!enabled) button_emphasis(control_graphic, HK_EMPHASIS_DISABLED);
  }
  if (redisplay_mode == HK_REDISPLAY_RECTANGLE || redisplay_mode == HK_REDISPLAY_GRAPHIC) {
    if (control_graphic && control_graphic->draw_part) control_graphic->draw_part->HK_pull_source_data();
    HK_redisplay_control();
  }
}

namespace {

// The label takes a copy of the text when it differs, in the box it had
// (a label fits itself to a new text at its origin); YES when it did.
bool button_retitle(KOT_Graphic_Master *label, KOF_Widestring *text) {
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  if (!source || (source->text && source->text->KOF_widestring_equals(text))) return false;
  const KOT_Rectangle box = label->bounds_part ? label->bounds_part->bounds.reference : KOT_Rectangle{};
  source->HK_set_text(text);
  if (box.maximum.x > box.minimum.x && box.maximum.y > box.minimum.y) source->HK_set_frame(box);
  source->HK_update_geometry();
  if (label->draw_part) label->draw_part->HK_pull_source_data();
  return true;
}

}  // namespace

void HK_Button_Behavior::set_HK_title(KOF_Widestring *text) {
  if (!text) return;
  bool changed = false;
  if (appearance_kind == HK_BUTTON_BEZEL) {
    changed = button_retitle(label, text);
  } else if (appearance_kind == HK_BUTTON_GROUP_FACES) {
    changed = button_retitle(HK_label_of_face(second_face), text);
    changed = button_retitle(HK_label_of_face(first_face), text) || changed;
  }
  if (changed && (redisplay_mode == HK_REDISPLAY_RECTANGLE || redisplay_mode == HK_REDISPLAY_GRAPHIC))
    HK_redisplay_control();
}

KOF_Widestring *HK_Button_Behavior::HK_primary_title(KOF_Widestring *text) {
  KOT_Graphic_Master *target_label = appearance_kind == HK_BUTTON_BEZEL         ? label
                                     : appearance_kind == HK_BUTTON_GROUP_FACES ? HK_label_of_face(first_face)
                                                                                : nullptr;
  if (text && button_retitle(target_label, text) && (redisplay_mode == 1 || redisplay_mode == 2)) HK_redisplay_control();
  auto *source = target_label ? dynamic_cast<HK_Label_Source *>(target_label->source_part) : nullptr;
  return source ? source->text : nullptr;
}

KOF_Widestring *HK_Button_Behavior::HK_alternate_title(KOF_Widestring *text) {
  KOT_Graphic_Master *target_label = appearance_kind == HK_BUTTON_BEZEL         ? label
                                     : appearance_kind == HK_BUTTON_GROUP_FACES ? HK_label_of_face(second_face)
                                                                                : nullptr;
  if (text && button_retitle(target_label, text) && (redisplay_mode == 1 || redisplay_mode == 2)) HK_redisplay_control();
  auto *source = target_label ? dynamic_cast<HK_Label_Source *>(target_label->source_part) : nullptr;
  return source ? source->text : nullptr;
}

uint8_t HK_Button_Behavior::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from,
                                                                                      KOT_Rectangle to) {
  HK_hide_readout();
  KOT_Graphic_Container *container = control_graphic ? control_graphic->container_part : nullptr;
  if (appearance_kind != HK_BUTTON_BEZEL || !container) return 0;
  uint8_t flags[6] = {};
  container->get_KOT_auto_resize_flags(flags);
  if (!flags[1] && !flags[4]) return 0;
  KOT_Rectangle bounds = {};
  if (container->KOT_auto_resize_bounds_from_container_bounds_to_container_bounds(&bounds, from, to)) {
    HK_set_frame(bounds);
    if (control_graphic->source_part) control_graphic->source_part->HK_update_geometry();
    if (control_graphic->draw_part) control_graphic->draw_part->HK_pull_source_data();
  }
  return 2;
}

void HK_Button_Behavior::set_HK_control_enabled(uint8_t value) {
  if (value == enabled) return;
  enabled = value;
  const uint8_t control_drawn = disabled_look == 1 ? value : 1;
  button_show(control_graphic, control_drawn);
  button_show(frame_graphic, disabled_look == 2 ? 0 : 1);
  if (control_drawn) button_emphasis(control_graphic, value ? HK_EMPHASIS_NORMAL : HK_EMPHASIS_DISABLED);
  if (redisplay_mode == HK_REDISPLAY_RECTANGLE || redisplay_mode == HK_REDISPLAY_GRAPHIC) {
    if (control_graphic && control_graphic->source_part) control_graphic->source_part->HK_update_geometry();
    if (frame_graphic && frame_graphic->draw_part) frame_graphic->draw_part->HK_pull_source_data();
    HK_redisplay_control();
  }
}

namespace {

// Gradient fill kinds 3 to 5 are laid out as 2, 9 to 11 as 8.
void button_normalise_fill_kind(KOT_Graphic_Master *graphic) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
  auto *style = draw ? dynamic_cast<HK_Graphic_Style_Attributes *>(draw->attributes) : nullptr;
  if (!style) return;
  if (style->gradient_type >= 3 && style->gradient_type <= 5) style->gradient_type = 2;
  else if (style->gradient_type >= 9 && style->gradient_type <= 11) style->gradient_type = 8;
}

// A polygon frame takes a new bezel outline for the rectangle.
void button_cut_bezel(KOT_Graphic_Master *frame, uint32_t shape, KOT_Rectangle rectangle) {
  auto *source = frame ? dynamic_cast<HK_Polygon_Source *>(frame->source_part) : nullptr;
  if (!source) return;
  HK_build_bezel_outline(source->points, shape, rectangle);
  source->HK_update_geometry();
  if (frame->draw_part) frame->draw_part->HK_pull_source_data();
}

}  // namespace

void HK_Button_Behavior::set_HK_modifier_mode(uint32_t type) {
  HK_Control_Qualifier::set_HK_modifier_mode(type);
  if (type != HK_CONTROL_TYPE_PLAIN || !control_graphic || !control_graphic->bounds_part) return;
  KOT_Rectangle &reference = control_graphic->bounds_part->bounds.reference;
  reference = HK_pixel_aligned(reference);
  if (appearance_kind == HK_BUTTON_BEZEL && frame_kind == HK_FRAME_POLYGON) {
    button_cut_bezel(frame_graphic, segment_shape, reference);
    button_normalise_fill_kind(frame_graphic);
    HK_fit_label_frame(HK_children_of(control_graphic));
  } else if (appearance_kind == HK_BUTTON_TWO_FACES) {
    button_normalise_fill_kind(first_face);
    button_normalise_fill_kind(second_face);
  } else if (appearance_kind == HK_BUTTON_GROUP_FACES) {
    // The second face, then the first: the frame ends as the drawn face's.
    for (KOT_Graphic_Master *face : {second_face, first_face}) {
      if (!face) continue;
      HK_take_frame_from_group(face);
      if (frame_kind == HK_FRAME_POLYGON) button_cut_bezel(frame_graphic, segment_shape, reference);
      button_normalise_fill_kind(frame_graphic);
      HK_fit_label_frame(HK_children_of(face));
      if (face->draw_part && !face->draw_part->get_KOT_does_draw()) {
        frame_graphic = nullptr;
        frame_kind = HK_FRAME_NONE;
      }
    }
    // Shown second face, hidden first: the frame is still the drawn face's.
    if (!frame_graphic && shown_face) HK_take_frame_from_group(shown_face);
  }
  if (control_graphic->source_part) control_graphic->source_part->HK_update_geometry();
  if (control_graphic->draw_part) control_graphic->draw_part->HK_pull_source_data();
}

void HK_Button_Behavior::HK_set_frame(KOT_Rectangle frame) {
  if (frame_kind == HK_FRAME_POLYGON)
    if (auto *source = dynamic_cast<HK_Polygon_Source *>(frame_graphic->source_part)) {
      HK_build_bezel_outline(source->points, segment_shape, HK_pixel_aligned(frame));
      source->HK_update_geometry();
    }
  if (label && label->source_part) label->source_part->HK_set_frame(frame);
}

namespace {

// The label sizes itself to its text; answers its reference rectangle.
bool button_fit_label(KOT_Graphic_Master *label, bool unrotate, KOT_Rectangle *out) {
  auto *edit = label ? dynamic_cast<HK_Graphic_Edit *>(label->edit_part) : nullptr;
  if (!edit || !label->bounds_part) return false;
  if (unrotate) edit->set_HK_rotation_angle(0);
  edit->HK_size_to_fit();
  *out = label->bounds_part->bounds.reference;
  return true;
}

}  // namespace

void HK_Button_Behavior::HK_fit_to_contents() {
  if (!control_graphic || !control_graphic->bounds_part) return;
  KOT_Rectangle &reference = control_graphic->bounds_part->bounds.reference;
  KOT_Rectangle first = {}, second = {};
  if (appearance_kind == HK_BUTTON_BEZEL) {
    if (button_fit_label(label, segment_shape != 0, &first)) reference = first;
  } else if (appearance_kind == HK_BUTTON_GROUP_FACES) {
    const bool has_second = button_fit_label(HK_label_of_face(second_face), segment_shape != 0, &second);
    const bool has_first = button_fit_label(HK_label_of_face(first_face), segment_shape != 0, &first);
    if (has_first && has_second)
      reference = KOT_Rectangle{{std::max(first.minimum.x, second.minimum.x), std::max(first.minimum.y, second.minimum.y)},
                                {std::min(first.maximum.x, second.maximum.x), std::min(first.maximum.y, second.maximum.y)}};
    else if (has_first || has_second)
      reference = has_first ? first : second;
  }
}

void HK_Button_Behavior::HK_set_theme_behavior_component(uint32_t style, uint32_t component) {
  if (component > 6) return;
  const uint8_t skip = frame_kind == HK_FRAME_POLYGON && component <= 3;
  if (component == 0) {
    HK_apply_highlight_style(control_graphic, skip, style);
    return;
  }
  if (appearance_kind == HK_BUTTON_BEZEL || appearance_kind == HK_BUTTON_PLAIN) return;
  const uint32_t faces = component > 3 ? component - 3 : component;
  for (KOT_Graphic_Master *face : {faces & 1 ? first_face : nullptr, faces & 2 ? second_face : nullptr}) {
    if (!face) continue;
    if (appearance_kind == HK_BUTTON_GROUP_FACES) HK_apply_highlight_style(face, skip, style);
    else if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(face->edit_part)) edit->set_HK_highlight_style(style);
  }
}

void HK_Button_Behavior::exchange_frame_colors() {
  auto *draw = frame_graphic ? dynamic_cast<HK_Graphic_Draw *>(frame_graphic->draw_part) : nullptr;
  auto *style = draw ? dynamic_cast<HK_Graphic_Style_Attributes *>(draw->attributes) : nullptr;
  if (!style) return;
  std::swap(style->fill_color, style->gradient_end_color);
  colors_exchanged = !colors_exchanged;
}

void HK_Button_Behavior::HK_toggle_pressed_look() {
  pressed = !pressed;
  if (appearance_kind == HK_BUTTON_PLAIN) {
    hover_state = 0;
    return;
  }
  if (!frame_graphic) return;
  if (hover_state == HK_HOVER_OVER) hover_state = 0;
  KOT_Graphic_Master *look = appearance_kind == HK_BUTTON_BEZEL ? control_graphic : shown_face ? shown_face : label;
  button_emphasis(look, HK_EMPHASIS_NORMAL);
  // The colours the press exchanged are given back when the look ends, so
  // that each press leaves the frame as it found it.
  KOT_Page_Layer *page = owner_page();
  const bool themed = page && page->get_KOT_interface_theme_type() == 4;
  if (pressed ? (!themed && !colors_exchanged) : colors_exchanged) exchange_frame_colors();
  if (redisplay_mode == HK_REDISPLAY_RECTANGLE || redisplay_mode == HK_REDISPLAY_GRAPHIC) {
    if (control_graphic->draw_part) control_graphic->draw_part->HK_pull_source_data();
    HK_redisplay_control();
  }
}

// ---- Events ----

bool HK_Button_Behavior::is_on_radio() const {
  return state && (button_type == HK_BUTTON_RADIO || button_type == HK_BUTTON_RADIO_ALTERNATE);
}

// A chosen member of a group that resends on a second click takes it.
bool HK_Button_Behavior::takes_reselect() const {
  auto *group = dynamic_cast<HK_Group_Control_Qualifier *>(target);
  return group && group->get_HK_resends_on_reselect() == 1;
}

bool HK_Button_Behavior::shows_pressed_look() const {
  return button_type == HK_BUTTON_TOGGLE || button_type == HK_BUTTON_TOGGLE_HIGHLIGHTED;
}

uint8_t HK_Button_Behavior::clicked_state() const { return shows_pressed_look() ? !state : 1; }

KOT_Graphic_Master *HK_Button_Behavior::hit_graphic(KOT_Event_Record *event, bool reset) {
  auto *object = dynamic_cast<HK_Public_Graphic_Interface *>(public_graphic);
  if (reset && object) object->resetHitParameters();
  HK_Layer_Edit *edit = owner_edit();
  if (edit && event && !(control_graphic && control_graphic->owning_graph)) edit->HK_hit_test_event(event);
  return edit ? edit->get_HK_hit_graphic() : nullptr;
}

uint8_t HK_Button_Behavior::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event_object) {
  if (!enabled) return 1;
  auto *event = dynamic_cast<KOT_Event_Record *>(event_object);
  if (event) {
    const uint32_t type = (event->modifier_flags & HK_CONTROL_OPTION_KEY) ? HK_CONTROL_TYPE_OPTION : HK_CONTROL_TYPE_PLAIN;
    if (type != control_type) set_HK_modifier_mode(type);
  }
  event_kind = kind;
  command_number = 0;
  switch (kind) {
    case HK_QUALIFIER_MOUSE_DOWN:
      if (event && hit_graphic(event, true) != control_graphic) {
        // A press off the control: the pointer left it without a move
        // this behaviour saw (a browser's moves travel apart from its
        // presses, a touch has none). The slot goes back to the owner,
        // which takes the press for the graphic under the pointer.
        auto *owner_object = dynamic_cast<HK_Event_Qualifier_Protocol *>(owner_public_object());
        HK_Layer_Edit *owner = owner_edit();
        HK_release_to_owner(event);
        return owner_object ? owner_object->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_DOWN, owner, event) : 1;
      }
      mark_handled(event);
      HK_mouse_down(event);
      return 0;
    case HK_QUALIFIER_MOUSE_MOVED:
      if (event) {
        mark_handled(event);
        HK_mouse_moved(event);
      } else {
        HK_hide_readout();
        HK_release_to_owner(nullptr);
      }
      return 0;
    case HK_QUALIFIER_MOUSE_DRAGGED: mark_handled(event); HK_mouse_dragged(event); return 0;
    case HK_QUALIFIER_MOUSE_ENTERED: return 0;
    case HK_QUALIFIER_MOUSE_EXITED: mark_handled(event); HK_mouse_exited(event); return 0;
    case HK_QUALIFIER_MOUSE_UP: mark_handled(event); HK_mouse_up(event); return 0;
    case HK_QUALIFIER_CURSOR_UPDATE: HK_cursor_update(event); mark_handled(event); return 0;
    case HK_QUALIFIER_POINTER_READOUT: return message_text ? 1 : 0;
    case HK_QUALIFIER_KEY_DOWN: HK_key_down(event); return 0;
    case HK_QUALIFIER_KEY_UP: HK_key_up(event); return 0;
    default: return HK_Control_Qualifier::HK_handle_event_edit_event(kind, edit, event_object);
  }
}

void HK_Button_Behavior::HK_mouse_down(KOT_Event_Record *) {
  tracking_state = 1;
  press_point = last_point = pointer_point;
  if (auto *object = dynamic_cast<HK_Public_Graphic_Interface *>(public_graphic)) object->resetHitParameters();
  if (shows_pressed_look()) HK_toggle_pressed_look();
}

void HK_Button_Behavior::HK_mouse_dragged(KOT_Event_Record *event) {
  const bool over = hit_graphic(event, true) == control_graphic;
  if (shows_pressed_look() && over != (pressed != 0)) HK_toggle_pressed_look();
}

void HK_Button_Behavior::HK_mouse_up(KOT_Event_Record *event) {
  const bool over = hit_graphic(event, false) == control_graphic;
  if (shows_pressed_look() && pressed) HK_toggle_pressed_look();
  if (event && event->category == HK_TOUCH_INPUT) HK_hide_readout();
  if (over && (!is_on_radio() || takes_reselect())) {
    mark_handled(event);
    HK_update_state(clicked_state());
    HK_send_action();
  }
  tracking_state = 0;
  if (!enabled || !over) {
    auto *owner_object = dynamic_cast<HK_Event_Qualifier_Protocol *>(owner_public_object());
    HK_Layer_Edit *edit = owner_edit();
    HK_release_to_owner(event);
    if (owner_object) owner_object->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_UP, edit, event);
  }
}

void HK_Button_Behavior::show_cursor(bool hovering) {
  auto *cursors = dynamic_cast<KOT_Cursor_Set *>(cursor_set);
  if (!cursors) return;
  // Off the button the pointer takes back the layer's own cursor.
  ZQ_Root *cursor = !hovering       ? owner_current_cursor()
                    : is_on_radio() ? cursors->get_KOT_default_cursor()
                                    : cursors->get_KOT_selection_cursor();
  cursors->KOT_set_cursor_or_arrow(cursor);
}

void HK_Button_Behavior::apply_hover_highlights(bool entering) {
  KOT_Graphic_Master *hover_target = appearance_kind == HK_BUTTON_TWO_FACES ? shown_face : frame_graphic;
  KOT_Graphic_Master *face = appearance_kind == HK_BUTTON_BEZEL ? control_graphic : shown_face;
  if (entering) {
    if (!hover_target || is_on_radio()) return;
    button_emphasis(face, HK_EMPHASIS_HOVER);
    button_emphasis(hover_target, HK_EMPHASIS_HOVER_FRAME);
    button_emphasis(label, HK_EMPHASIS_HOVER);
    return;
  }
  if (button_type == HK_BUTTON_TOGGLE) {
    button_emphasis(face ? face : label, HK_EMPHASIS_NORMAL);
    return;
  }
  switch (button_type) {
    case HK_BUTTON_RADIO:
    case HK_BUTTON_RADIO_ALTERNATE:
      if (!state) button_emphasis(frame_graphic, HK_EMPHASIS_NORMAL);
      break;
    case HK_BUTTON_TOGGLE_HIGHLIGHTED: button_emphasis(frame_graphic, HK_EMPHASIS_ON_HIGHLIGHTED); break;
    case HK_BUTTON_ON_ONLY: button_emphasis(frame_graphic, state ? HK_EMPHASIS_ON : HK_EMPHASIS_NORMAL); break;
    case HK_BUTTON_ON_ONLY_ALTERNATE:
      button_emphasis(frame_graphic, state ? HK_EMPHASIS_ON_ALTERNATE : HK_EMPHASIS_NORMAL);
      break;
    default: break;
  }
  button_emphasis(label, HK_EMPHASIS_NORMAL);
}

void HK_Button_Behavior::HK_mouse_moved(KOT_Event_Record *event) {
  const uint32_t before = hover_state;
  HK_Control_Qualifier::HK_mouse_moved(event);
  if (hover_state == before) return;
  const bool entering = hover_state == HK_HOVER_OVER;
  if (entering) tell_delegate("HK_control_did_hover:");
  apply_hover_highlights(entering);
  show_cursor(entering);
  if (entering) HK_hide_readout();
  HK_redisplay_control();
}

void HK_Button_Behavior::HK_cursor_update(KOT_Event_Record *) { show_cursor(hover_state == HK_HOVER_OVER); }

namespace {
uint32_t button_first_character(KOT_Event_Record *event) {
  KOF_Widestring *text = event ? event->characters : nullptr;
  return text && text->length ? text->characters[0] : 0;
}
}  // namespace

void HK_Button_Behavior::HK_key_down(KOT_Event_Record *event) {
  if (button_first_character(event) != HK_RETURN_KEY) return;
  pressed_key = HK_RETURN_KEY;
  if (!is_on_radio()) mark_handled(event);
}

void HK_Button_Behavior::HK_key_up(KOT_Event_Record *event) {
  if (button_first_character(event) != HK_RETURN_KEY || pressed_key != HK_RETURN_KEY) return;
  pressed_key = 0;
  if (is_on_radio() && !takes_reselect()) return;
  HK_update_state(clicked_state());
  HK_send_action();
  mark_handled(event);
}

void HK_Button_Behavior::HK_install_in_edit_part() {
  if (!enabled) return;
  HK_Control_Qualifier::HK_install_in_edit_part();
  KOT_Graphic_Master *hover_target = appearance_kind == HK_BUTTON_TWO_FACES ? shown_face : frame_graphic;
  if (hover_state != HK_HOVER_OVER && hover_target && !is_on_radio()) {
    apply_hover_highlights(true);
    HK_redisplay_control();
  }
}

void HK_Button_Behavior::HK_release_to_owner(KOT_Event_Record *event) {
  if (hover_state == HK_HOVER_OVER) {
    hover_state = 0;
    apply_hover_highlights(false);
    HK_redisplay_control();
  }
  HK_Control_Qualifier::HK_release_to_owner(event);
}
