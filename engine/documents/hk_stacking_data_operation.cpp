/*
 * Keeps a graphic's points as offsets, each axis either absolute or relative to the same row of
 * the previous or next graphic in the owner's list. Recapturing derives the offsets from the
 * points, applying rebuilds the points from the offsets, and both then refresh the neighbours that
 * carry an operation. Both look the neighbours up first, because a stacking code is resolved
 * through the two cached neighbour pointers. Points and operations are asked of a graphic's source
 * part by name, and a source that doesn't answer counts as having none.
 */
#include "engine/documents/hk_stacking_data_operation.h"

#include "arrays/families/kog_point_array.h"
#include "engine/documents/hk_display_layer.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_part_helpers.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <mutex>

namespace {

// Built once, even with several threads asking, and then shared. Encoding and decoding pick keys
// by position, so the order of the names must match the indices used there.
KOF_String_List *stacking_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {"stack_offsets", "stack_x_operation", "stack_y_operation"};
    table = hk_parts::make_key_table(names, 3);
  });
  return table;
}

// The points of a graphic whose source part holds them; nil otherwise.
KOG_Point_Array *stacking_points_of(KOT_Graphic_Master *graphic) {
  KOG_Point_Array *points = nullptr;
  if (!graphic || !KOT_send_for(graphic->source_part, "get_HK_points", '@', &points)) return nullptr;
  return points;
}

// Nil also when the source holds an operation of another class, whereas stacking_has_operation
// accepts an operation of whatever class.
HK_Stacking_Data_Operation *stacking_operation_of(KOT_Graphic_Master *graphic) {
  ZQ_Root *operation = nullptr;
  if (!graphic || !KOT_send_for(graphic->source_part, "get_HK_data_operation", '@', &operation)) return nullptr;
  return dynamic_cast<HK_Stacking_Data_Operation *>(operation);
}

bool stacking_has_operation(KOT_Graphic_Master *graphic) {
  ZQ_Root *operation = nullptr;
  return graphic && KOT_send_for(graphic->source_part, "get_HK_data_operation", '@', &operation) && operation;
}

double stacking_coordinate(const KOG_Point &point, bool on_x) { return on_x ? point.x : point.y; }
void stacking_set_coordinate(KOG_Point *point, bool on_x, double value) { (on_x ? point->x : point->y) = value; }

}  // namespace

extern "C" void HK_stacking_data_operation_class_setup(int32_t mode) {
  if (mode == 1) stacking_keys();
}

ZQ_DEFINE_CLASS(HK_Stacking_Data_Operation, HK_Graphic_Reference, {}, {})

HK_Stacking_Data_Operation *HK_Stacking_Data_Operation::KOF_init() {
  if (!HK_Graphic_Reference::KOF_init()) return nullptr;
  stacking_keys();
  x_operation = y_operation = HK_STACK_NONE;
  // An array that is already there is kept, so initialising again doesn't leak it.
  if (!offsets) offsets = (new KOG_Point_Array)->KOF_init();
  previous_graphic = next_graphic = nullptr;
  busy = 0;
  return this;
}

HK_Stacking_Data_Operation *HK_Stacking_Data_Operation::HK_init_with_graphic(KOT_Graphic_Master *bound) {
  if (!HK_Graphic_Reference::HK_init_with_graphic(bound)) return nullptr;
  // Drops the array an earlier initialiser made before the pointer is overwritten. With both codes
  // at none, the copied points serve as absolute values.
  ZQ_RELEASE(offsets);
  offsets = (new KOG_Point_Array)->KOF_init_with_capacity(128);
  if (KOG_Point_Array *points = stacking_points_of(bound)) offsets->KOG_assign_point_array(points);
  return this;
}

HK_Stacking_Data_Operation::~HK_Stacking_Data_Operation() { ZQ_RELEASE(offsets); }

void HK_Stacking_Data_Operation::HK_find_neighbours() {
  previous_graphic = next_graphic = nullptr;
  if (!graphic) return;
  // The index in the owner's source list is the source part's; a master
  // kept in a content index carries it too.
  uint32_t index = graphic->source_part ? graphic->source_part->get_KOT_list_index() : UINT32_MAX;
  // UINT32_MAX stands for no index; when the graphic has none either, both neighbours stay nil.
  if (index == UINT32_MAX) index = graphic->get_KOT_list_index();
  if (index == UINT32_MAX) return;
  KOT_Graphic_Master *owner = graphic->get_KOT_owning_graph();
  if (!owner) owner = graphic->owner_graphic;
  HK_Graphic_List *list = owner ? HK_graphic_list_of(owner->source_part) : nullptr;
  uint32_t count = list ? list->get_HK_graphic_count() : 0;
  if (index > 0 && index - 1 < count) previous_graphic = list->HK_graphic_at_index(index - 1);
  // Testing the count first keeps count - 1 from wrapping round to a huge number on an empty or
  // missing list.
  if (count > 0 && index < count - 1) next_graphic = list->HK_graphic_at_index(index + 1);
  // A neighbour without points is dropped, not stepped over: the search doesn't go on to the
  // graphic beyond it.
  if (!stacking_points_of(previous_graphic)) previous_graphic = nullptr;
  if (!stacking_points_of(next_graphic)) next_graphic = nullptr;
}

KOT_Graphic_Master *HK_Stacking_Data_Operation::neighbour_for(uint32_t code) const {
  if (code == HK_STACK_ON_PREVIOUS) return previous_graphic;
  if (code == HK_STACK_ON_NEXT) return next_graphic;
  return nullptr;
}

// Uses the cached neighbours without looking them up, so HK_find_neighbours must have run for a
// stacked code to give relative offsets. When the named neighbour is nil the code is still stored,
// but the values are written as absolute ones.
void HK_Stacking_Data_Operation::set_operation(uint32_t code, bool on_x) {
  (on_x ? x_operation : y_operation) = code;
  KOG_Point_Array *own = stacking_points_of(graphic);
  uint32_t own_count = own ? own->count : 0;
  KOT_Graphic_Master *neighbour = neighbour_for(code);
  KOG_Point_Array *theirs = stacking_points_of(neighbour);
  if (code != HK_STACK_NONE && theirs) {
    // The neighbour gets a data operation of its own, so that its changes
    // reach the graphics stacked on it.
    if (!stacking_has_operation(neighbour))
      if (auto *source = dynamic_cast<HK_Polygon_Source *>(neighbour->source_part))
        source->set_HK_data_operation((new HK_Stacking_Data_Operation)->HK_init_with_graphic(neighbour));
    // Only rows present in both arrays can be paired: 10 own points against 8 of the neighbour
    // leave 8 offsets. An own y of 7 over a neighbour's 5 is stored as 2.
    uint32_t n = std::min(own_count, theirs->count);
    offsets->KOF_resize_to_length(n);
    for (uint32_t i = 0; i < n; ++i)
      stacking_set_coordinate(&offsets->elements[i], on_x,
                              stacking_coordinate(own->elements[i], on_x) - stacking_coordinate(theirs->elements[i], on_x));
  } else {
    offsets->KOF_resize_to_length(own_count);
    for (uint32_t i = 0; i < own_count; ++i)
      stacking_set_coordinate(&offsets->elements[i], on_x, stacking_coordinate(own->elements[i], on_x));
  }
}

void HK_Stacking_Data_Operation::set_HK_x_operation(uint32_t code) { set_operation(code, true); }
void HK_Stacking_Data_Operation::set_HK_y_operation(uint32_t code) { set_operation(code, false); }

void HK_Stacking_Data_Operation::HK_apply_offsets() {
  HK_find_neighbours();
  KOG_Point_Array *own = stacking_points_of(graphic);
  KOG_Point_Array *x_points = stacking_points_of(neighbour_for(x_operation));
  KOG_Point_Array *y_points = stacking_points_of(neighbour_for(y_operation));
  // With neither axis resolved to a neighbour the points are left alone, and the offsets are not
  // written into them.
  if (own && (x_points || y_points)) {
    uint32_t n = offsets->count;
    if (x_points) n = std::min(n, x_points->count);
    if (y_points) n = std::min(n, y_points->count);
    // The graphic's own array is cut or grown to the rows that the offsets and each neighbour in
    // use can supply.
    own->KOF_resize_to_length(n);
    for (uint32_t i = 0; i < n; ++i) {
      // An axis without a neighbour adds 0, so its offset is the absolute value. An offset of 2
      // over a neighbour that moved from 5 to 6 moves the point from 7 to 8.
      own->elements[i].x = offsets->elements[i].x + (x_points ? x_points->elements[i].x : 0);
      own->elements[i].y = offsets->elements[i].y + (y_points ? y_points->elements[i].y : 0);
    }
  }
  HK_update_dependents();
}

void HK_Stacking_Data_Operation::HK_recapture_offsets() {
  // Must come before the two setters, which read the cached neighbours. Setting each code to its
  // present value leaves the code alone and only recomputes the offsets.
  HK_find_neighbours();
  set_HK_x_operation(x_operation);
  set_HK_y_operation(y_operation);
  HK_update_dependents();
}

void HK_Stacking_Data_Operation::HK_update_dependents() {
  // Set ahead of the busy test, so a nested call also clears a pending refresh.
  reference_state = HK_REFERENCE_REFRESHED;
  if (busy) return;
  // Refreshing a neighbour can apply its own offsets and so call back here; the flag ends that
  // round trip between two graphics that update each other.
  busy = 1;
  for (KOT_Graphic_Master *neighbour : {previous_graphic, next_graphic}) {
    if (!stacking_has_operation(neighbour)) continue;
    if (neighbour->bounds_part) neighbour->bounds_part->set_KOT_bounds_state(3);
    // Geometry is recomputed before the draw part pulls, so that it takes the new data and not the
    // old.
    neighbour->source_part->HK_update_geometry();
    if (neighbour->draw_part) neighbour->draw_part->HK_pull_source_data();
  }
  busy = 0;
}

void HK_Stacking_Data_Operation::HK_set_offset_at_index_point(uint32_t index, KOG_Point point) {
  if (index >= offsets->count) return;
  KOG_Point_Array *x_points = stacking_points_of(neighbour_for(x_operation));
  KOG_Point_Array *y_points = stacking_points_of(neighbour_for(y_operation));
  KOG_Point offset = point;
  // When the neighbour has no such row, the edited value is kept unchanged.
  if (x_points && index < x_points->count) offset.x -= x_points->elements[index].x;
  if (y_points && index < y_points->count) offset.y -= y_points->elements[index].y;
  offsets->elements[index] = offset;
}

void HK_Stacking_Data_Operation::HK_insert_offset_at_index_point(uint32_t index, KOG_Point point) {
  // An index equal to the count is allowed and appends, unlike in HK_set_offset_at_index_point,
  // where the row must exist.
  if (index > offsets->count) return;
  KOG_Point_Array *x_points = stacking_points_of(neighbour_for(x_operation));
  KOG_Point_Array *y_points = stacking_points_of(neighbour_for(y_operation));
  KOG_Point offset = point;
  if (x_points && index < x_points->count) offset.x -= x_points->elements[index].x;
  if (y_points && index < y_points->count) offset.y -= y_points->elements[index].y;
  offsets->KOG_insert_point_at_index(offset, index);
}

void HK_Stacking_Data_Operation::HK_remove_offset_at_index(uint32_t index) {
  if (index < offsets->count) offsets->KOF_remove_element_at_index(index);
}

void HK_Stacking_Data_Operation::HK_set_own_value_at_to(uint32_t index, KOT_Point point) {
  HK_set_offset_at_index_point(index, KOG_Point{point.x, point.y});
}

void HK_Stacking_Data_Operation::HK_insert_own_value_at(KOT_Point point, uint32_t index) {
  HK_insert_offset_at_index_point(index, KOG_Point{point.x, point.y});
}

void HK_Stacking_Data_Operation::HK_redisplay_page() {
  // The graphic's own view, else that of the graph holding it.
  ZQ_Root *widget = graphic ? graphic->widget : nullptr;
  if (!widget && graphic && graphic->owner_graphic) widget = graphic->owner_graphic->widget;
  auto *master = dynamic_cast<KOT_View_Master *>(widget);
  if (KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr) page->KOT_display_all();
}

// Independent takes three things: both own codes are none, the previous graphic isn't stacked on
// its next, and the next isn't stacked on its previous. It judges by the cached neighbours, so
// these must be current.
uint8_t HK_Stacking_Data_Operation::get_HK_is_independent() {
  if (x_operation || y_operation) return 0;
  if (HK_Stacking_Data_Operation *before = stacking_operation_of(previous_graphic))
    if (before->x_operation == HK_STACK_ON_NEXT || before->y_operation == HK_STACK_ON_NEXT) return 0;
  HK_Stacking_Data_Operation *after = stacking_operation_of(next_graphic);
  if (!after) return 1;
  return after->x_operation == HK_STACK_ON_PREVIOUS || after->y_operation == HK_STACK_ON_PREVIOUS ? 0 : 1;
}

// A 1 leaves a refresh pending for HK_end_data_change to carry out. On 0 the state isn't touched,
// so the end call does nothing unless a refresh was already pending.
uint8_t HK_Stacking_Data_Operation::HK_begin_data_change() {
  if (get_HK_is_independent()) return 0;
  reference_state = HK_REFERENCE_REFRESH_PENDING;
  return 1;
}

void HK_Stacking_Data_Operation::HK_end_data_change() {
  if (reference_state == HK_REFERENCE_REFRESH_PENDING) HK_update_dependents();
}

// Looks only at the owner graphic's widget, not at the graphic's own as HK_redisplay_page does,
// and does nothing if no HK_Page_Layer is found there.
void HK_Stacking_Data_Operation::HK_request_full_redisplay() {
  KOT_Graphic_Master *owner = graphic ? graphic->owner_graphic : nullptr;
  auto *master = owner ? dynamic_cast<KOT_View_Master *>(owner->widget) : nullptr;
  // The page stops displaying piece by piece until its next display pass
  // (the display layer's own archived flag stays as the page was saved),
  // and its host view is marked to be displayed whole.
  auto *page = master ? dynamic_cast<HK_Page_Layer *>(master->get_KOT_page_layer()) : nullptr;
  if (!page) return;
  page->set_HK_does_display_incrementally(0);
  if (auto *view = dynamic_cast<KOI_View *>(page->get_KOT_host_view())) view->KOI_does_need_displayed = 1;
}

KOF_String_List *HK_Stacking_Data_Operation::get_KOF_key_table() { return stacking_keys(); }

void HK_Stacking_Data_Operation::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  c->KOF_prepare_nested_coder_for(nullptr);
  c->KOF_encode_object_for_key(offsets, stacking_keys()->elements[0]);
  c->KOF_encode_unsigned_int_for_key_default(x_operation, stacking_keys()->elements[1], 0);
  c->KOF_encode_unsigned_int_for_key_default(y_operation, stacking_keys()->elements[2], 0);
}

// The neighbours are not archived and not looked up here, so HK_find_neighbours has to run before
// the decoded codes can be resolved.
void HK_Stacking_Data_Operation::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  c->KOF_prepare_nested_coder_for(nullptr);
  uint32_t status = 0;
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(offsets, KOG_Point_Array::KOF_class_record(),
                                                               stacking_keys()->elements[0], &status);
  // The decode takes the array's reference and answers the one to keep.
  offsets = read ? static_cast<KOG_Point_Array *>(read) : (new KOG_Point_Array)->KOF_init();
  x_operation = c->KOF_decode_unsigned_int_for_key_status(x_operation, stacking_keys()->elements[1], &status);
  y_operation = c->KOF_decode_unsigned_int_for_key_status(y_operation, stacking_keys()->elements[2], &status);
}
