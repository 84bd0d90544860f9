/*
 * Stacks the 3D points of one graphic on those of its neighbours in the same graphic list,
 * separately for each axis. unstacked_points hold the values before stacking: RP_apply_operation
 * adds the neighbour's coordinates to them, and the axis setters subtract those coordinates to
 * recover them from the shown points. The setters use the neighbour pointers already stored, so
 * RP_find_neighbours has to run first. A change is passed on to neighbours that have an operation
 * object, under a guard against endless recursion. A small script part with a reserved key table
 * completes the code.
 */
#include "depthgraphs/graph/rp_depth_stacking.h"

#include "arrays/families/kog_point3d_array.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr uint32_t k_stack_unstacked_capacity = 128;
constexpr uint32_t k_stack_not_listed = 0xFFFFFFFFu;
// The bounds state a neighbour's recomputation starts from.
constexpr uint8_t k_stack_bounds_recompute = 3;

// Encoding and decoding use these names by position, k[0] to k[3], so the order must match both
// methods.
KOF_String_List *stacking_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] {
    keys = hk_parts::make_key_table({"unstacked_points", "x_operation", "y_operation", "z_operation"});
  });
  return keys;
}

KOF_String_List *script_part_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_key_table({"reserved"}); });
  return keys;
}

KOG_Point3D_Array *new_unstacked() {
  return static_cast<KOG_Point3D_Array *>((new KOG_Point3D_Array)->KOF_init_with_capacity(k_stack_unstacked_capacity));
}

// Asks by name, so a source part that does not answer simply yields null, as does a null graphic.
ZQ_Root *data_operation_of(KOT_Graphic_Master *graphic) {
  ZQ_Root *operation = nullptr;
  if (graphic) KOT_send_for(graphic->source_part, "get_HK_data_operation", '@', &operation);
  return operation;
}

// Sends a one-argument operation by name when the receiver answers it with
// that argument type ('@' object, 'C' byte).
template <class A>
bool send_one(ZQ_Root *receiver, const char *name, char type, A argument) {
  if (!receiver) return false;
  const ZQ_Method_Entry *entry = receiver->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(name));
  // The argument travels as an untyped pointer, so count and type are checked first; a mismatch
  // would make the receiver read it wrongly. False tells the caller that nothing was sent.
  if (!entry || entry->argument_count() != 1 || entry->argument_type(0) != type) return false;
  void *args[1] = {&argument};
  entry->invoke(receiver, args, nullptr);
  return true;
}

// Axis 0 is x, 1 is y and any other number is z, the same numbering as in code_of and the loops
// over three axes.
double &stack_axis(KOG_Point3D &p, int a) { return a == 0 ? p.x : (a == 1 ? p.y : p.z); }
double stack_axis_value(const KOG_Point3D &p, int a) { return a == 0 ? p.x : (a == 1 ? p.y : p.z); }

}  // namespace

// Null covers a missing graphic, a source part that does not answer and an array of another class.
// Callers therefore also use it to test whether a graphic can take part in stacking.
KOG_Point3D_Array *RP_points_of_graphic(KOT_Graphic_Master *graphic) {
  ZQ_Root *points = nullptr;
  if (!graphic || !KOT_send_for(graphic->source_part, "get_RP_points", '@', &points)) return nullptr;
  return dynamic_cast<KOG_Point3D_Array *>(points);
}

RP_Data_Operation3D *RP_Data_Operation3D::KOF_init() {
  stacking_keys();
  if (!HK_Graphic_Reference::KOF_init()) return nullptr;
  x_operation = y_operation = z_operation = RP_STACK_NONE;
  if (!unstacked_points) unstacked_points = new_unstacked();
  previous_graphic = next_graphic = nullptr;
  neighbour_guard = 0;
  return this;
}

RP_Data_Operation3D *RP_Data_Operation3D::HK_init_with_graphic(KOT_Graphic_Master *g) {
  if (!HK_Graphic_Reference::HK_init_with_graphic(g)) return nullptr;
  if (!KOF_init()) return nullptr;
  // Assigned after KOF_init, so that the base initialiser called there cannot undo them.
  graphic = g;
  holder_part = g ? g->source_part : nullptr;
  // No axis is stacked yet, so the unstacked values begin as a copy of the shown points.
  if (KOG_Point3D_Array *points = RP_points_of_graphic(g)) unstacked_points->KOG_point3d_array_copy_from(points);
  return this;
}

RP_Data_Operation3D::~RP_Data_Operation3D() { ZQ_RELEASE(unstacked_points); }

// Looks up the graphics directly before and after this one in the parent's list. Both pointers are
// cleared first, so an early return leaves no outdated neighbour. For index 2 in a list of 3, the
// previous one is entry 1 and there is no next.
void RP_Data_Operation3D::RP_find_neighbours() {
  previous_graphic = next_graphic = nullptr;
  KOT_Graphic_Source *source = graphic ? graphic->source_part : holder_part;
  if (!graphic || !source || source->get_KOT_list_index() == k_stack_not_listed) return;
  KOT_Graphic_Master *parent = graphic->owning_graph ? graphic->owning_graph : graphic->owner_graphic;
  HK_Graphic_List *list = parent ? HK_graphic_list_of(parent->source_part) : nullptr;
  KOF_Object_Array *graphics = list ? list->get_HK_graphic_array() : nullptr;
  if (!graphics) return;
  const uint32_t index = source->get_KOT_list_index(), count = graphics->length;
  auto at = [&](uint32_t i) { return dynamic_cast<KOT_Graphic_Master *>(static_cast<ZQ_Root *>(graphics->elements[i])); };
  if (index > 0 && index - 1 < count) previous_graphic = at(index - 1);
  // Testing count first keeps count - 1 from wrapping round on an empty list.
  if (count > 0 && index < count - 1) next_graphic = at(index + 1);
  // A neighbour without 3D points counts as no neighbour; the search does not go on past it.
  if (!RP_points_of_graphic(previous_graphic)) previous_graphic = nullptr;
  if (!RP_points_of_graphic(next_graphic)) next_graphic = nullptr;
}

uint32_t RP_Data_Operation3D::code_of(int a) const { return a == 0 ? x_operation : (a == 1 ? y_operation : z_operation); }

// Recomputes the shown points from the unstacked ones and the current neighbours, then refreshes
// those neighbours. When no axis has a usable operation the points are left as they are, but the
// refresh still runs.
void RP_Data_Operation3D::RP_apply_operation() {
  RP_find_neighbours();
  KOG_Point3D_Array *previous = RP_points_of_graphic(previous_graphic);
  KOG_Point3D_Array *next = RP_points_of_graphic(next_graphic);
  uint32_t effective[3];
  bool any = false;
  for (int a = 0; a < 3; ++a) {
    uint32_t c = code_of(a);
    // Only the local code falls back to none. The stored one stays, so stacking resumes once a
    // neighbour is found again.
    if (c == RP_STACK_ON_PREVIOUS && !previous) c = RP_STACK_NONE;
    if (c == RP_STACK_ON_NEXT && !next) c = RP_STACK_NONE;
    effective[a] = c;
    any = any || c != RP_STACK_NONE;
  }
  KOG_Point3D_Array *points = RP_points_of_graphic(graphic);
  if (any && points && unstacked_points) {
    // Each neighbour present limits the count, even one that no axis uses: 10 unstacked points
    // between neighbours of 8 and 12 leave 8 shown.
    uint32_t n = unstacked_points->count;
    if (previous) n = std::min(n, previous->count);
    if (next) n = std::min(n, next->count);
    points->KOF_resize_to_length(n);
    for (int a = 0; a < 3; ++a)
      for (uint32_t i = 0; i < n; ++i) {
        // An unstacked 2 on a neighbour's 3 shows as 5; an axis without an operation shows the
        // unstacked value itself.
        double v = stack_axis_value(unstacked_points->elements[i], a);
        if (effective[a] == RP_STACK_ON_PREVIOUS) v += stack_axis_value(previous->elements[i], a);
        else if (effective[a] == RP_STACK_ON_NEXT) v += stack_axis_value(next->elements[i], a);
        stack_axis(points->elements[i], a) = v;
      }
  }
  RP_update_neighbours();
}

// Stores the code and works backwards from the shown points, which do not move: only the unstacked
// values of this axis change. The code is stored even when there are no points to work on.
void RP_Data_Operation3D::set_axis_operation(int a, uint32_t code) {
  KOT_Graphic_Master *neighbour =
      code == RP_STACK_ON_PREVIOUS ? previous_graphic : (code == RP_STACK_ON_NEXT ? next_graphic : nullptr);
  (a == 0 ? x_operation : (a == 1 ? y_operation : z_operation)) = code;
  KOG_Point3D_Array *points = RP_points_of_graphic(graphic);
  if (!points || !unstacked_points) return;
  KOG_Point3D_Array *other = RP_points_of_graphic(neighbour);
  if (code != RP_STACK_NONE && other) {
    // RP_update_neighbours passes over graphics without an operation object, so the neighbour is
    // given one. If its source part does not accept the object, it is released here.
    if (!data_operation_of(neighbour)) {
      ZQ_Root *made = (new RP_Data_Operation3D)->HK_init_with_graphic(neighbour);
      if (!send_one(neighbour->source_part, "set_HK_data_operation:", '@', made) && made) made->KOF_release();
    }
    const uint32_t n = std::min(points->count, other->count);
    // The array is shared by all three axes, so this length applies to the other two as well.
    unstacked_points->KOF_resize_to_length(n);
    // The inverse of the sum in RP_apply_operation: a shown 5 over a neighbour's 3 gives an
    // unstacked 2.
    for (uint32_t i = 0; i < n; ++i)
      stack_axis(unstacked_points->elements[i], a) = stack_axis_value(points->elements[i], a) - stack_axis_value(other->elements[i], a);
    return;
  }
  // Without an operation or a neighbour with points, shown and unstacked values are the same.
  const uint32_t n = points->count;
  unstacked_points->KOF_resize_to_length(n);
  for (uint32_t i = 0; i < n; ++i) stack_axis(unstacked_points->elements[i], a) = stack_axis_value(points->elements[i], a);
}

void RP_Data_Operation3D::set_RP_x_operation(uint32_t code) { set_axis_operation(0, code); }
void RP_Data_Operation3D::set_RP_y_operation(uint32_t code) { set_axis_operation(1, code); }
void RP_Data_Operation3D::set_RP_z_operation(uint32_t code) { set_axis_operation(2, code); }

// Sets each axis to the code it already has, which recomputes the unstacked values from the
// present points. The neighbours are looked up first because the setters rely on the stored
// pointers.
void RP_Data_Operation3D::RP_reapply_operations() {
  RP_find_neighbours();
  set_RP_x_operation(x_operation);
  set_RP_y_operation(y_operation);
  set_RP_z_operation(z_operation);
  RP_update_neighbours();
}

void RP_Data_Operation3D::RP_update_neighbours() {
  // Set ahead of the guard, so even a nested call marks this reference as refreshed.
  reference_state = HK_REFERENCE_REFRESHED;
  // Refreshing a neighbour can lead back to this object; the guard ends that second visit at once.
  if (neighbour_guard) return;
  neighbour_guard = 1;
  for (KOT_Graphic_Master *neighbour : {previous_graphic, next_graphic}) {
    if (!neighbour || !data_operation_of(neighbour)) continue;
    // The bounds are marked first, then the geometry is updated, and the draw part pulls last so
    // that it works from the updated source.
    if (neighbour->bounds_part) neighbour->bounds_part->bounds_state = k_stack_bounds_recompute;
    if (neighbour->source_part) neighbour->source_part->HK_update_geometry();
    if (neighbour->draw_part) neighbour->draw_part->HK_pull_source_data();
  }
  neighbour_guard = 0;
}

// Inactive means that no axis here is stacked and that neither neighbour stacks on this graphic.
// Seen from the previous graphic this one is its next, and the other way round, hence the crossed
// codes.
bool RP_Data_Operation3D::RP_is_inactive() {
  if (x_operation || y_operation || z_operation) return false;
  auto uses = [](KOT_Graphic_Master *g, uint32_t code) {
    auto *op = dynamic_cast<RP_Data_Operation3D *>(data_operation_of(g));
    return op && (op->x_operation == code || op->y_operation == code || op->z_operation == code);
  };
  return !uses(previous_graphic, RP_STACK_ON_NEXT) && !uses(next_graphic, RP_STACK_ON_PREVIOUS);
}

// Opens a change that RP_end_change closes. False means that no stacking is involved and no
// refresh is pending.
bool RP_Data_Operation3D::RP_begin_change() {
  if (RP_is_inactive()) return false;
  reference_state = HK_REFERENCE_REFRESH_PENDING;
  return true;
}

void RP_Data_Operation3D::RP_end_change() {
  // A refresh during the change has already replaced the pending state, so the neighbours are not
  // refreshed a second time.
  if (reference_state == HK_REFERENCE_REFRESH_PENDING) RP_update_neighbours();
}

void RP_Data_Operation3D::RP_remove_unstacked_at(uint32_t index) {
  if (unstacked_points && index < unstacked_points->count) unstacked_points->KOF_remove_element_at_index(index);
}

namespace {

// Converts a shown point to its unstacked form, axis by axis. An axis keeps its value when it has
// no operation or when the neighbour has no point at that index.
KOG_Point3D unstacked_of(RP_Data_Operation3D *op, uint32_t index, KOG_Point3D p) {
  KOG_Point3D out = p;
  for (int a = 0; a < 3; ++a) {
    const uint32_t code = a == 0 ? op->x_operation : (a == 1 ? op->y_operation : op->z_operation);
    KOT_Graphic_Master *g =
        code == RP_STACK_ON_PREVIOUS ? op->previous_graphic : (code == RP_STACK_ON_NEXT ? op->next_graphic : nullptr);
    KOG_Point3D_Array *other = RP_points_of_graphic(g);
    if (other && other->count > index) stack_axis(out, a) = stack_axis_value(p, a) - stack_axis_value(other->elements[index], a);
  }
  return out;
}

}  // namespace

void RP_Data_Operation3D::RP_set_unstacked_at_point(uint32_t index, KOG_Point3D point) {
  // Writes stay within the array.
  if (!unstacked_points || index >= unstacked_points->count) return;
  unstacked_points->elements[index] = unstacked_of(this, index, point);
}

void RP_Data_Operation3D::RP_insert_unstacked_at_point(uint32_t index, KOG_Point3D point) {
  // An index equal to the count is allowed and appends at the end.
  if (!unstacked_points || index > unstacked_points->count) return;
  unstacked_points->KOG_point3d_array_insert_at(index, unstacked_of(this, index, point));
}

void RP_Data_Operation3D::RP_redisplay() {
  KOT_Graphic_Master *owner = graphic ? graphic->owner_graphic : nullptr;
  ZQ_Root *layer = nullptr;
  if (!owner || !KOT_send_for(owner->widget, "get_KOT_page_layer", '@', &layer)) return;
  auto *page = dynamic_cast<KOT_Page_Layer *>(layer);
  send_one(page, "set_HK_partial_redisplay:", 'C', static_cast<uint8_t>(0));
  // A null page gives a null view here, so nothing is marked for display in that case.
  if (auto *view = dynamic_cast<KOI_View *>(page ? page->get_KOT_host_view() : nullptr)) view->set_KOI_does_need_displayed(1);
}

KOF_String_List *RP_Data_Operation3D::get_KOF_key_table() { return stacking_keys(); }

// The neighbour pointers are not archived; they depend on the list position and are found again by
// RP_find_neighbours.
void RP_Data_Operation3D::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOF_String **k = stacking_keys()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  if (unstacked_points) coder->KOF_encode_object_for_key(unstacked_points, k[0]);
  coder->KOF_encode_unsigned_for_key_default(x_operation, k[1], 0);
  coder->KOF_encode_unsigned_for_key_default(y_operation, k[2], 0);
  coder->KOF_encode_unsigned_for_key_default(z_operation, k[3], 0);
}

void RP_Data_Operation3D::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  if (!unstacked_points) unstacked_points = new_unstacked();
  KOF_String **k = stacking_keys()->elements;
  c->KOF_prepare_nested_coder_for(nullptr);
  uint32_t s = 0;
  ZQ_Root *read =
      c->KOT_decode_object_of_class_for_key_status(unstacked_points, KOG_Point3D_Array::KOF_class_record(), k[0], &s);
  // A null result is replaced by a new empty array, so unstacked_points is not null after
  // decoding.
  if (read != unstacked_points) unstacked_points = read ? static_cast<KOG_Point3D_Array *>(read) : new_unstacked();
  x_operation = c->KOF_decode_unsigned_for_key_status(x_operation, k[1], &s);
  y_operation = c->KOF_decode_unsigned_for_key_status(y_operation, k[2], &s);
  z_operation = c->KOF_decode_unsigned_for_key_status(z_operation, k[3], &s);
}

// ---- Script part ----

RP_Data3D_Script_Part *RP_Data3D_Script_Part::KOT_init_with_master(ZQ_Root *master_object) {
  script_part_keys();
  if (!HK_Widget_Controller::KOT_init_with_master(master_object)) return nullptr;
  return this;
}

KOF_String_List *RP_Data3D_Script_Part::get_KOF_key_table() { return script_part_keys(); }

void RP_Data3D_Script_Part::KOF_encode_with_coder(KOF_Keyed_Coder *coder) { HK_Widget_Controller::KOF_encode_with_coder(coder); }

void RP_Data3D_Script_Part::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  // Checked before the base call because the coder is used again after it.
  if (!coder) return;
  HK_Widget_Controller::KOF_decode_values_from_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
}

extern "C" void RP_data_operation3d_class_setup(int32_t phase) {
  if (phase != 1) return;
  stacking_keys();
  script_part_keys();
}

ZQ_DEFINE_CLASS(RP_Data_Operation3D, HK_Graphic_Reference, {}, {})
ZQ_DEFINE_CLASS(RP_Data3D_Script_Part, HK_Widget_Controller, {}, {})
