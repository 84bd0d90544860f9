/*
 * Turns mouse events on a chart's layer into hit, unhit, hover and unhover messages to a target. A
 * handler first records the event's place in the graphic's coordinates, then finds what was hit,
 * stores it with an index counted from one, and only then tells the target, which can read the
 * stored state back. The bar, pie, line, group and perspective kinds differ in what they count as
 * a hit: a child of a group, a segment or vertex, or a surface cell. The handlers answer 0 for
 * each event; some mark it as handled instead.
 */
#include "pageview/charts/quorvel_code_event_qualifier.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "arrays/core/kog_types.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "pageview/core/dru_image_maker.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

// NaN stands for no recorded value. It is unequal to itself, so it has to be tested with isnan and
// not with ==.
constexpr double qc_no_value = std::numeric_limits<double>::quiet_NaN();

// Turns an index counted from zero, negative for none, into the form targets read: 0 becomes 1, 4
// becomes 5, and -1 becomes QC_NO_HIT_INDEX.
uint32_t qc_plus_one(int32_t index) { return index < 0 ? QC_NO_HIT_INDEX : uint32_t(index) + 1; }

// The active child of a hit group and its position (-1: none).
KOT_Graphic_Master *qc_active_child(KOT_Graphic_Master *hit, int32_t *position) {
  *position = -1;
  auto *edit = hit && dynamic_cast<HK_Group *>(hit) ? dynamic_cast<HK_Group_Edit *>(hit->edit_part) : nullptr;
  if (!edit || edit->get_HK_active_child_index() < 0) return nullptr;
  HK_Graphic_List *children = HK_graphic_list_of(hit->source_part);
  const int32_t index = edit->get_HK_active_child_index();
  // The edit part's index is checked against the list's present count: index 3 in a list of 3
  // gives nil, and the position stays -1.
  if (!children || uint32_t(index) >= children->get_HK_graphic_count()) return nullptr;
  *position = index;
  return children->HK_graphic_at_index(uint32_t(index));
}

}  // namespace

// ---- QuorvelCodeEventQualifier_Protocol --------------------------------------

ZQ_DEFINE_CLASS(QuorvelCodeEventQualifier_Protocol, ZQ_Root, {}, {})

// A target of the four messages starts with nothing to do for each.
void QuorvelCodeEventQualifier_Protocol::QC_perform_data_graphic_hit() {}
void QuorvelCodeEventQualifier_Protocol::QC_perform_data_graphic_unhit() {}
void QuorvelCodeEventQualifier_Protocol::QC_perform_data_graphic_hover() {}
void QuorvelCodeEventQualifier_Protocol::QC_perform_data_graphic_unhover() {}
void QuorvelCodeEventQualifier_Protocol::QC_enter_data_selector_string(KOF_String *) {}
void QuorvelCodeEventQualifier_Protocol::QC_insert_data_selector_string(KOF_String *) {}
void QuorvelCodeEventQualifier_Protocol::QC_cancel_data_selector() {}

// ---- QuorvelCodeEventQualifier ----------------------------------------------

ZQ_DEFINE_CLASS(QuorvelCodeEventQualifier, ZQ_Root, {}, {})

QuorvelCodeEventQualifier *QuorvelCodeEventQualifier::KOF_init() {
  ZQ_Root::KOF_init();
  target = selector_manager = nullptr;
  image_maker = nullptr;
  forget_hit();
  hit_x_value = hit_y_value = qc_no_value;
  return this;
}

uint8_t QuorvelCodeEventQualifier::QC_is_valid_index(uint32_t index) { return index != QC_NO_HIT_INDEX; }

void QuorvelCodeEventQualifier::QC_associate_with_image_maker(ZQ_Root *maker) {
  // An object that is not an image maker is stored as nil. The hit belongs to the former maker's
  // graphics, so it is dropped together with the recorded values.
  image_maker = dynamic_cast<DRU_Image_Maker *>(maker);
  forget_hit();
  hit_x_value = hit_y_value = qc_no_value;
}

// The recorded x and y values are not touched here; they outlast the hit until the next one is
// recorded.
void QuorvelCodeEventQualifier::forget_hit() {
  graphic = nullptr;
  data_graphic_hit_index = QC_NO_HIT_INDEX;
}

// A target of the protocol class is called directly; another object gets the message by its name,
// and the outcome of that send is dropped. In the direct branch a name other than the first three
// ends as unhover, so a new message needs its own test there.
void QuorvelCodeEventQualifier::tell_target(const char *message) {
  if (!target) return;
  if (auto *protocol = dynamic_cast<QuorvelCodeEventQualifier_Protocol *>(target)) {
    const std::string_view name(message);
    if (name == "QC_perform_data_graphic_hit") protocol->QC_perform_data_graphic_hit();
    else if (name == "QC_perform_data_graphic_unhit") protocol->QC_perform_data_graphic_unhit();
    else if (name == "QC_perform_data_graphic_hover") protocol->QC_perform_data_graphic_hover();
    else protocol->QC_perform_data_graphic_unhover();
    return;
  }
  char none = 0;
  (void)KOT_send_for(target, message, 'v', &none);
}

KOT_Graphic_Master *QuorvelCodeEventQualifier::hit_of(ZQ_Root *edit, ZQ_Root *event) {
  auto *layer = dynamic_cast<HK_Layer_Edit *>(edit);
  auto *record = dynamic_cast<KOT_Event_Record *>(event);
  if (!layer || !record || !layer->HK_hit_test_event(record)) return nullptr;
  return layer->get_HK_hit_graphic();
}

void QuorvelCodeEventQualifier::mark_handled(ZQ_Root *event) {
  if (auto *record = dynamic_cast<KOT_Event_Record *>(event)) record->set_KOT_is_handled(1);
}

uint32_t QuorvelCodeEventQualifier::clicks_of(ZQ_Root *event) {
  auto *record = dynamic_cast<KOT_Event_Record *>(event);
  return record ? record->get_KOT_click_count() : 0;
}

uint32_t QuorvelCodeEventQualifier::position_in(ZQ_Root *edit, KOT_Graphic_Master *hit) {
  auto *layer = dynamic_cast<HK_Layer_Edit *>(edit);
  KOT_Graphic_Master *owner = layer ? dynamic_cast<KOT_Graphic_Master *>(layer->master) : nullptr;
  HK_Graphic_List *list = owner ? HK_graphic_list_of(owner) : nullptr;
  const uint32_t index = list ? list->HK_index_of_graphic(hit) : QC_NO_HIT_INDEX;
  // Counted from one: the third graphic in the list, index 2, gives 3. An index at or past the
  // count means the graphic is not in the list and gives QC_NO_HIT_INDEX.
  return list && index < list->get_HK_graphic_count() ? index + 1 : QC_NO_HIT_INDEX;
}

void QuorvelCodeEventQualifier::show_cursor(ZQ_Root *edit, bool selection) {
  auto *layer = dynamic_cast<HK_Layer_Edit *>(edit);
  auto *cursors = layer ? dynamic_cast<KOT_Cursor_Set *>(layer->HK_cursor_set_of_layer()) : nullptr;
  if (!cursors) return;
  cursors->KOT_set_cursor_or_arrow(selection ? cursors->get_KOT_selection_cursor() : layer->get_HK_current_cursor());
}

void QuorvelCodeEventQualifier::QC_record_hit_values_event(ZQ_Root *edit, ZQ_Root *event) {
  KOT_Graphic_Master *hit = hit_of(edit, event);
  auto *record = dynamic_cast<KOT_Event_Record *>(event);
  auto *draw = hit ? dynamic_cast<HK_Graphic_Draw *>(hit->draw_part) : nullptr;
  HK_Coordinate_Mapping *mapping = draw ? draw->get_HK_coordinate_mapping() : nullptr;
  // Without an event record or a hit the earlier values stay, so a target told of an unhover still
  // reads those of the last hit.
  if (!record || !hit) return;
  KOG_Point point = {record->get_KOT_location().x, record->get_KOT_location().y};
  // The location is converted in place; without a mapping the event's own coordinates are
  // recorded.
  if (mapping) mapping->HK_point_from_view_mode(&point, 1);
  hit_x_value = point.x;
  hit_y_value = point.y;
}

// The base counts a hit graphic by its place in the layer's list. Down and move replace the stored
// hit, up ends it. An event with a click count of 2 or more is passed over whole, so it records no
// values either.
uint8_t QuorvelCodeEventQualifier::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
  if (!event || clicks_of(event) >= 2) return 0;
  QC_record_hit_values_event(edit, event);
  if (kind == QC_EVENT_MOUSE_DOWN || kind == QC_EVENT_MOUSE_MOVED) {
    if (KOT_Graphic_Master *hit = hit_of(edit, event)) {
      graphic = hit;
      data_graphic_hit_index = position_in(edit, hit);
      tell_target(kind == QC_EVENT_MOUSE_DOWN ? "QC_perform_data_graphic_hit" : "QC_perform_data_graphic_hover");
    } else {
      forget_hit();
      // Sent for every move off the graphics, even if none was hovered before; a press there
      // forgets the hit without a message.
      if (kind == QC_EVENT_MOUSE_MOVED) tell_target("QC_perform_data_graphic_unhover");
    }
  } else if (kind == QC_EVENT_MOUSE_UP && data_graphic_hit_index != QC_NO_HIT_INDEX) {
    // Told before the hit is forgotten, so the target can still read which graphic it was.
    tell_target("QC_perform_data_graphic_unhit");
    forget_hit();
  }
  return 0;
}

void QuorvelCodeEventQualifier::HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}
uint8_t QuorvelCodeEventQualifier::HK_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) { return 0; }
void QuorvelCodeEventQualifier::HK_did_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}
uint8_t QuorvelCodeEventQualifier::HK_validate_command_edit_number(uint32_t, ZQ_Root *, uint32_t) { return 0; }
uint8_t QuorvelCodeEventQualifier::HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) { return 0; }
void QuorvelCodeEventQualifier::HK_did_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {}
uint8_t QuorvelCodeEventQualifier::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle,
                                                                                            KOT_Rectangle) {
  return 0;
}

// ---- Bar and pie chart qualifiers --------------------------------------------

ZQ_DEFINE_CLASS(QuorvelCodeBarChartEventQualifier, QuorvelCodeEventQualifier, {}, {})

KOT_Graphic_Master *QuorvelCodeBarChartEventQualifier::counted_child(KOT_Graphic_Master *hit, int32_t *index) {
  KOT_Graphic_Master *child = qc_active_child(hit, index);
  // A cast of nil is nil, so this covers both no active child and a child of another kind. The
  // index goes back to -1 with it, because the caller tests both.
  if (!dynamic_cast<HK_Rectangle *>(child)) {
    *index = -1;
    return nullptr;
  }
  return child;
}

// Shared by bar and pie charts, which differ in `counted_child` and in whether a click count of 2
// or more ends the handling. The stored graphic is the child and not its group, with the child's
// index plus one.
uint8_t QuorvelCodeBarChartEventQualifier::handle_child_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event,
                                                              bool tests_clicks) {
  if (!event || (tests_clicks && clicks_of(event) >= 2)) return 0;
  if (kind == QC_EVENT_CURSOR_UPDATE) {
    show_cursor(edit, graphic != nullptr);
    mark_handled(event);
    return 0;
  }
  if (kind != QC_EVENT_MOUSE_DOWN && kind != QC_EVENT_MOUSE_MOVED && kind != QC_EVENT_MOUSE_UP) return 0;
  QC_record_hit_values_event(edit, event);
  int32_t index = -1;
  KOT_Graphic_Master *child = counted_child(hit_of(edit, event), &index);
  if (child && index >= 0) {
    graphic = child;
    data_graphic_hit_index = uint32_t(index) + 1;
    // The selection cursor is shown while moving; a press puts the layer's own cursor back, and a
    // release leaves the cursor alone.
    if (kind != QC_EVENT_MOUSE_UP) show_cursor(edit, kind == QC_EVENT_MOUSE_MOVED);
    tell_target(kind == QC_EVENT_MOUSE_MOVED  ? "QC_perform_data_graphic_hover"
                : kind == QC_EVENT_MOUSE_DOWN ? "QC_perform_data_graphic_hit"
                                              : "QC_perform_data_graphic_unhit");
    mark_handled(event);
    return 0;
  }
  // With no hit standing there is nothing to end, and the event is not marked as handled. This
  // also limits the unhover to one: the first move off a child sends it and forgets the hit, and
  // the next moves return here.
  if (data_graphic_hit_index == QC_NO_HIT_INDEX) return 0;
  if (kind == QC_EVENT_MOUSE_MOVED) {
    show_cursor(edit, false);
    tell_target("QC_perform_data_graphic_unhover");
  } else if (kind == QC_EVENT_MOUSE_UP) {
    tell_target("QC_perform_data_graphic_unhit");
  }
  forget_hit();
  mark_handled(event);
  return 0;
}

uint8_t QuorvelCodeBarChartEventQualifier::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
  return handle_child_event(kind, edit, event, true);
}

// Pie slices share the bar handler but count circles, and report the index of the value behind a
// slice where the listing gives one.
ZQ_DEFINE_CLASS(QuorvelCodePieChartEventQualifier, QuorvelCodeBarChartEventQualifier, {}, {})

KOT_Graphic_Master *QuorvelCodePieChartEventQualifier::counted_child(KOT_Graphic_Master *hit, int32_t *index) {
  KOT_Graphic_Master *child = qc_active_child(hit, index);
  if (!dynamic_cast<HK_Circle *>(child)) {
    *index = -1;
    return nullptr;
  }
  // The slice's position maps to its value's index through the listing.
  ZQ_Root *listing = nullptr;
  ZQ_Root *indices = nullptr;
  // The second send goes to the listing the first one answered; if either fails, the slice's
  // position itself remains the index.
  if (KOT_send_for(image_maker, "get_DRU_pie_listing", '@', &listing) &&
      KOT_send_for(listing, "get_HK_slice_data_indices", '@', &indices))
    if (auto *map = dynamic_cast<KOF_Unsigned_Array *>(indices)) {
      // With data indices {4, 0, 2} the slice at position 0 maps to 4, and the handler stores 5.
      // Position 3 is past the end, maps to -1 and counts as no hit.
      const int32_t mapped =
          uint32_t(*index) < map->length ? int32_t(map->elements[*index]) : -1;
      *index = mapped;
      if (mapped < 0) return nullptr;
    }
  return child;
}

uint8_t QuorvelCodePieChartEventQualifier::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
  return handle_child_event(kind, edit, event, false);
}

// On a resize the maker is told, by name, to fill its data again and then to apply the legend, in
// that order.
uint8_t QuorvelCodePieChartEventQualifier::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle,
                                                                                                    KOT_Rectangle) {
  char none = 0;
  (void)KOT_send_for(image_maker, "DRU_fill_data", 'v', &none);
  (void)KOT_send_for(image_maker, "DRU_apply_legend", 'v', &none);
  return 0;
}

// ---- Line graph qualifier ----------------------------------------------------

ZQ_DEFINE_CLASS(QuorvelCodeLineGraphEventQualifier, QuorvelCodeEventQualifier, {}, {})

void QuorvelCodeLineGraphEventQualifier::QC_associate_with_image_maker(ZQ_Root *maker) {
  QuorvelCodeEventQualifier::QC_associate_with_image_maker(maker);
  clear_hit_parts();
}

void QuorvelCodeLineGraphEventQualifier::note_hit_parts(KOT_Graphic_Master *hit) {
  auto *edit = hit ? dynamic_cast<HK_Polygon_Edit *>(hit->edit_part) : nullptr;
  // A hit whose edit part is not a polygon's has neither segment nor vertex; the graphic itself
  // still counts as hit.
  segment_hit_index = edit ? qc_plus_one(edit->get_HK_segment_index()) : QC_NO_HIT_INDEX;
  vertex_hit_index = edit ? qc_plus_one(edit->get_HK_vertex_index()) : QC_NO_HIT_INDEX;
}

void QuorvelCodeLineGraphEventQualifier::clear_hit_parts() {
  segment_hit_index = QC_NO_HIT_INDEX;
  vertex_hit_index = QC_NO_HIT_INDEX;
}

uint8_t QuorvelCodeLineGraphEventQualifier::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
  if (!event || clicks_of(event) >= 2) return 0;
  QC_record_hit_values_event(edit, event);
  if (kind == QC_EVENT_MOUSE_DOWN || kind == QC_EVENT_MOUSE_MOVED) {
    if (KOT_Graphic_Master *hit = hit_of(edit, event)) {
      graphic = hit;
      data_graphic_hit_index = position_in(edit, hit);
      // The parts are noted before the cursor is chosen and the target told: the cursor depends on
      // the vertex index, and the target may read both indices.
      note_hit_parts(hit);
      show_cursor(edit, kind == QC_EVENT_MOUSE_MOVED && shows_selection_cursor());
      tell_target(kind == QC_EVENT_MOUSE_DOWN ? "QC_perform_data_graphic_hit" : "QC_perform_data_graphic_hover");
      mark_handled(event);
    } else {
      forget_hit();
      clear_hit_parts();
      if (kind == QC_EVENT_MOUSE_MOVED) {
        show_cursor(edit, false);
        tell_target("QC_perform_data_graphic_unhover");
      }
    }
  } else if (kind == QC_EVENT_MOUSE_UP && data_graphic_hit_index != QC_NO_HIT_INDEX) {
    tell_target("QC_perform_data_graphic_unhit");
    forget_hit();
  } else if (kind == QC_EVENT_CURSOR_UPDATE) {
    show_cursor(edit, shows_selection_cursor());
    mark_handled(event);
  }
  return 0;
}

bool QuorvelCodeLineGraphEventQualifier::shows_selection_cursor() const {
  // The graphic is tested as well, since a release forgets it but leaves the vertex index
  // standing.
  return graphic && vertex_hit_index != QC_NO_HIT_INDEX;
}

// ---- Group qualifier ---------------------------------------------------------

ZQ_DEFINE_CLASS(QuorvelCodeGroupEventQualifier, QuorvelCodeEventQualifier, {}, {})

QuorvelCodeGroupEventQualifier *QuorvelCodeGroupEventQualifier::KOF_init() {
  QuorvelCodeEventQualifier::KOF_init();
  if (!hit_name) hit_name = (new KOF_String)->KOF_init_with_capacity(128);
  if (!hit_description) hit_description = (new KOF_String)->KOF_init_with_capacity(128);
  return this;
}

QuorvelCodeGroupEventQualifier::~QuorvelCodeGroupEventQualifier() {
  ZQ_RELEASE(hit_name);
  ZQ_RELEASE(hit_description);
}

// Follows the active child of a hit group. Unlike the base it tests no click count, so a double
// click is reported too.
uint8_t QuorvelCodeGroupEventQualifier::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
  if (!event) return 0;
  QC_record_hit_values_event(edit, event);
  KOT_Graphic_Master *hit = hit_of(edit, event);
  int32_t position = -1;
  if (KOT_Graphic_Master *child = qc_active_child(hit, &position)) {
    // The name is the child's widget name, the description the text its
    // name part shows for it.
    KOT_Graphic_Name_Part *names = child->get_KOT_name_part();
    KOF_Widestring *name = names ? names->get_KOT_widget_name() : nullptr;
    KOF_Widestring *description = names ? names->get_HK_name() : nullptr;
    for (auto [slot, from] : {std::pair{hit_name, name}, std::pair{hit_description, description}}) {
      // The strings are refilled in place, so a string given through a setter is overwritten here,
      // and a slot set to nil is skipped. A child without a name part, or without one of the
      // texts, gives an empty string.
      if (!slot) continue;
      const std::string text = from ? from->KOF_utf8_value() : std::string();
      slot->KOF_remove_all_elements();
      slot->KOF_append_characters_length(text.data(), uint32_t(text.size()));
    }
    // The graphic is the whole group, while the index is that of the child: position 2 gives 3.
    // Both are stored for any kind of event, before the target is told.
    graphic = hit;
    data_graphic_hit_index = uint32_t(position) + 1;
    if (kind == QC_EVENT_MOUSE_UP) tell_target("QC_perform_data_graphic_unhit");
    else if (kind == QC_EVENT_MOUSE_MOVED) tell_target("QC_perform_data_graphic_hover");
    else if (kind == QC_EVENT_MOUSE_DOWN) tell_target("QC_perform_data_graphic_hit");
    return 0;
  }
  if (data_graphic_hit_index == QC_NO_HIT_INDEX) return 0;
  if (kind == QC_EVENT_MOUSE_MOVED) tell_target("QC_perform_data_graphic_unhover");
  else if (kind == QC_EVENT_MOUSE_UP) tell_target("QC_perform_data_graphic_unhit");
  forget_hit();
  return 0;
}

void QuorvelCodeGroupEventQualifier::set_QC_hit_name(KOF_String *value) {
  // Retained before the old string is released, so that setting the same string again does not
  // free it in between.
  if (value) value->KOF_retain();
  ZQ_RELEASE(hit_name);
  hit_name = value;
}

void QuorvelCodeGroupEventQualifier::set_QC_hit_description(KOF_String *value) {
  if (value) value->KOF_retain();
  ZQ_RELEASE(hit_description);
  hit_description = value;
}

// ---- Perspective qualifiers --------------------------------------------------

ZQ_DEFINE_CLASS(QuorvelCodePerspectiveScatterChartEventQualifier, QuorvelCodeLineGraphEventQualifier, {}, {})

QuorvelCodePerspectiveScatterChartEventQualifier *QuorvelCodePerspectiveScatterChartEventQualifier::KOF_init() {
  QuorvelCodeLineGraphEventQualifier::KOF_init();
  hit_3d_x_value = hit_3d_y_value = hit_3d_z_value = qc_no_value;
  return this;
}

void QuorvelCodePerspectiveScatterChartEventQualifier::QC_associate_with_image_maker(ZQ_Root *maker) {
  QuorvelCodeLineGraphEventQualifier::QC_associate_with_image_maker(maker);
  // Set after the base call, so that NaN, for nothing recorded, is what stands and not a zero from
  // clearing the parts.
  hit_3d_x_value = hit_3d_y_value = hit_3d_z_value = qc_no_value;
}

// Asks the edit part for its hit point by name. An edit part that does not respond, or a call that
// fails, leaves the three values as they were, which is why the callers zero them first.
void QuorvelCodePerspectiveScatterChartEventQualifier::note_point3d(KOT_Graphic_Master *hit) {
  ZQ_Root *edit = hit ? hit->edit_part : nullptr;
  KOG_Point3D point = {0, 0, 0};
  if (edit && edit->KOF_responds_to_selector(KOF_selector_from_name("get_RP_hit_point3d")) &&
      edit->KOF_perform_selector_with_arguments(KOF_selector_from_name("get_RP_hit_point3d"), "$", nullptr, &point)) {
    hit_3d_x_value = point.x;
    hit_3d_y_value = point.y;
    hit_3d_z_value = point.z;
  }
}

void QuorvelCodePerspectiveScatterChartEventQualifier::note_hit_parts(KOT_Graphic_Master *hit) {
  QuorvelCodeLineGraphEventQualifier::note_hit_parts(hit);
  hit_3d_x_value = hit_3d_y_value = hit_3d_z_value = 0.0;
  if (get_QC_segment_hit_index() != QC_NO_HIT_INDEX) note_point3d(hit);
  if (get_QC_vertex_hit_index() != QC_NO_HIT_INDEX) note_point3d(hit);
}

// Any hit graphic shows the selection cursor here, not just one hit at a vertex.
bool QuorvelCodePerspectiveScatterChartEventQualifier::shows_selection_cursor() const { return graphic != nullptr; }

void QuorvelCodePerspectiveScatterChartEventQualifier::clear_hit_parts() {
  QuorvelCodeLineGraphEventQualifier::clear_hit_parts();
  hit_3d_x_value = hit_3d_y_value = hit_3d_z_value = 0.0;
}

ZQ_DEFINE_CLASS(QuorvelCodePerspectiveSurfaceChartEventQualifier, QuorvelCodePerspectiveScatterChartEventQualifier, {},
                {})

void QuorvelCodePerspectiveSurfaceChartEventQualifier::QC_associate_with_image_maker(ZQ_Root *maker) {
  QuorvelCodePerspectiveScatterChartEventQualifier::QC_associate_with_image_maker(maker);
  cell_hit_index = QC_NO_HIT_INDEX;
}

// Works by cell alone and does not call the base, so a surface hit does not update the segment and
// vertex indices.
void QuorvelCodePerspectiveSurfaceChartEventQualifier::note_hit_parts(KOT_Graphic_Master *hit) {
  set_QC_hit_3d_x_value(0.0);
  set_QC_hit_3d_y_value(0.0);
  set_QC_hit_3d_z_value(0.0);
  int32_t cell = -1;
  // A failed send puts the cell back to -1, which the next step turns into QC_NO_HIT_INDEX; cell 0
  // comes out as 1.
  if (!hit || !KOT_send_for(hit->edit_part, "get_RP_cell_index", 'i', &cell)) cell = -1;
  cell_hit_index = qc_plus_one(cell);
  if (cell_hit_index != QC_NO_HIT_INDEX) note_point3d(hit);
}

void QuorvelCodePerspectiveSurfaceChartEventQualifier::clear_hit_parts() {
  QuorvelCodePerspectiveScatterChartEventQualifier::clear_hit_parts();
  cell_hit_index = QC_NO_HIT_INDEX;
}
