/*
 * Implements the X and Y axis and grid kinds and four grid edit kinds. A master gets its class
 * record from a row of class names, and its axis draw part keeps the value transform, which
 * travels to and from archives through one shared three-key table. Two free functions read or
 * replace that transform by testing a draw part against the four axis draw types that hold one.
 * Key tables and edit descriptors live in function-local statics filled on first use, so phase 1
 * of the class setup builds them early but the accessors do not depend on it having run.
 */
#include "engine/axes/hk_linear_axes.h"

#include "engine/axes/hk_polar_axis_kinds.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/parts/hk_part_helpers.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstring>
#include <mutex>

namespace {

// The linear kinds, in the order of their records and placeholder tables.
enum Linear_Axes_Kind : int { k_linear_x_axis, k_linear_y_axis, k_linear_x_grid, k_linear_y_grid, k_linear_kinds };

// Slot 0, 1, 2, 7 and 8 of each kind's record.
const HK_Axis_Kind_Names k_linear_axes_names[k_linear_kinds] = {
    {"HK_X_Axis", "HK_X_Axis_Source", "HK_X_Axis_Draw", "HK_Linear_Axis_Edit",
     HK_UNDEFINED_CLASS_TEXT(HK_Linear_Axis_Control)},
    {"HK_Y_Axis", "HK_Y_Axis_Source", "HK_Y_Axis_Draw", "HK_Linear_Axis_Edit",
     HK_UNDEFINED_CLASS_TEXT(HK_Linear_Axis_Control)},
    {"HK_X_Grid", "HK_X_Grid_Source", "HK_X_Grid_Draw", "HK_Linear_Grid_Edit",
     HK_UNDEFINED_CLASS_TEXT(HK_Linear_Grid_Control)},
    {"HK_Y_Grid", "HK_Y_Grid_Source", "HK_Y_Grid_Draw", "HK_Linear_Grid_Edit",
     HK_UNDEFINED_CLASS_TEXT(HK_Linear_Grid_Control)},
};

// The address of the kind's name row is the identity passed to the lookup, and the callback casts
// that same pointer back to build a record. The rows must therefore stay in static storage and
// keep their type. The kind is used as an index unchecked, so it has to be below k_linear_kinds.
HK_Class_Information *linear_axes_record(int kind) {
  return HK_class_information_for_run_mode(&k_linear_axes_names[kind], [](const void *identity) {
    return HK_new_axis_kind_information(*static_cast<const HK_Axis_Kind_Names *>(identity));
  });
}

// Placeholder tables of the classes that archive nothing of their own.
KOF_String_List *linear_axes_placeholder(int which) {
  // One slot per class: sources 0 to 3, grid draws 4 and 5, masters 6 to 9, grid edits 10 to 13. A
  // further class needs its own index and a larger count, because an index of 14 or more yields
  // null. Negative values are not tested for.
  constexpr int count = 14;
  static std::once_flag once;
  static KOF_String_List *tables[count] = {};
  // The first call fills the whole array whichever index it asks for, so later calls only read it
  // and need no lock.
  std::call_once(once, [] {
    for (KOF_String_List *&t : tables) t = hk_parts::make_placeholder_table();
  });
  return which < count ? tables[which] : nullptr;
}

// Positions in the key table below; the enumerators and the name array must keep the same order,
// or slope and intercept would be archived under each other's key.
enum Linear_Axes_Transform_Key : uint32_t { k_transform_slope, k_transform_intercept, k_transform_threshold };

KOF_String_List *linear_axes_transform_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    // These strings are what archives store. Renaming one means that values saved under the former
    // name are no longer looked up.
    static const char *const names[3] = {"transform_slope", "transform_intercept",
                                         "transform_threshold_minimum_type"};
    table = hk_parts::make_key_table(names, 3);
  });
  return table;
}

}  // namespace

// Writes nothing if the coder yields no dictionary coder. The defaults 1, 0 and 0 equal the
// identity transform that the axis draws start with, so the two must be changed together.
void HK_encode_value_transform(KOF_Keyed_Coder *coder, const HK_Value_Transform &t) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = linear_axes_transform_keys()->elements;
  c->KOF_encode_double_for_key_default(t.m, k[k_transform_slope], 1);
  c->KOF_encode_double_for_key_default(t.b, k[k_transform_intercept], 0);
  c->KOF_encode_unsigned_for_key_default(t.threshold_minimum_type, k[k_transform_threshold], 0);
}

// Leaves the transform untouched if the coder yields no dictionary coder. Otherwise each field's
// current value is handed in with its key and replaced by the result, so the target must be
// initialized before this call.
void HK_decode_value_transform(KOF_Keyed_Coder *coder, HK_Value_Transform *t) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = linear_axes_transform_keys()->elements;
  uint32_t s = 0;
  t->m = c->KOF_decode_double_for_key_status(t->m, k[k_transform_slope], &s);
  t->b = c->KOF_decode_double_for_key_status(t->b, k[k_transform_intercept], &s);
  // The coder works with a wider unsigned value, so the result is narrowed to the field's 8 bits.
  // What the encoder wrote came from the same 8-bit field and fits.
  t->threshold_minimum_type =
      static_cast<uint8_t>(c->KOF_decode_unsigned_for_key_status(t->threshold_minimum_type, k[k_transform_threshold], &s));
}

KOF_String_List *HK_value_transform_keys() { return linear_axes_transform_keys(); }

// All five names must be non-null because strlen runs on each; "HK_X_Axis", for example, becomes
// an entry of length 9.
HK_Class_Information *HK_new_axis_kind_information(const HK_Axis_Kind_Names &n) {
  auto entry = [](const char *name) { return HK_Class_Name_Entry{name, static_cast<int32_t>(std::strlen(name))}; };
  // Slots are assigned purely by position: master, source and draw at 0 to 2, edit at 7, control
  // at 8. Adding or dropping an empty entry in between would shift the later names into the wrong
  // slots.
  const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      entry(n.master), entry(n.source), entry(n.draw), {nullptr, 0}, {nullptr, 0}, {nullptr, 0},
      {nullptr, 0},    entry(n.edit),   entry(n.control), {nullptr, 0}, {nullptr, 0}};
  return HK_new_engine_class_information(table);
}

namespace {

// The grid edit kinds' descriptors, by edit class name; mode 1 finishes
// (and replaces an earlier one).
enum Linear_Axes_Grid_Edit : int { k_grid_edit_linear, k_grid_edit_log, k_grid_edit_date, k_grid_edit_angle, k_grid_edits };
// Indexed by Linear_Axes_Grid_Edit, so both lists must keep the same order.
const char *const k_linear_axes_grid_edit_names[k_grid_edits] = {"HK_Linear_Grid_Edit", "HK_Log_Grid_Edit",
                                                                  "HK_Date_Grid_Edit", "HK_Angle_Grid_Edit"};

// Mode 0 returns the cached descriptor and builds it only if there is none; mode 1 builds a new
// one each time. The cache holds the reference and callers get a plain pointer, which the cache
// stops keeping alive once a later mode 1 call replaces it.
HK_Kind_Descriptor *linear_axes_grid_descriptor(int which, uint8_t mode) {
  static std::mutex lock;
  static HK_Kind_Descriptor *descriptors[k_grid_edits] = {};
  std::lock_guard<std::mutex> guard(lock);
  if (mode == 1 || !descriptors[which]) {
    // Runs with the lock held. The mutex is not recursive, so nothing called from here may ask for
    // a grid edit descriptor again on the same thread, or it would deadlock.
    HK_Kind_Descriptor *made =
        HK_describe_kind(k_linear_axes_grid_edit_names[which], mode, static_cast<uint32_t>(KOT_run_mode()));
    // A failed build keeps the earlier descriptor. If there was none, null is returned and the
    // next call tries again.
    if (made) {
      if (descriptors[which]) descriptors[which]->KOF_release();
      descriptors[which] = made;
    }
  }
  return descriptors[which];
}

}  // namespace

// The found flag, which may be null, tells whether a draw part exists, not whether it keeps a
// transform. A grid's draw part gives the identity {1, 0, 0} with found true; a null axis, an
// object that is no graphic master or a master without a draw part gives the same identity with
// found false.
HK_Value_Transform HK_value_transform_of(ZQ_Root *axis, bool *found) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(axis);
  ZQ_Root *draw = m ? m->draw_part : nullptr;
  if (found) *found = true;
  if (auto *x = dynamic_cast<HK_X_Axis_Draw *>(draw)) return x->value_transform;
  if (auto *y = dynamic_cast<HK_Y_Axis_Draw *>(draw)) return y->value_transform;
  if (auto *r = dynamic_cast<HK_Radius_Axis_Draw *>(draw)) return r->value_transform;
  if (auto *a = dynamic_cast<HK_Angle_Axis_Draw *>(draw)) return a->value_transform;
  if (found) *found = draw != nullptr;
  return HK_Value_Transform{1, 0, 0};
}

// Takes the draw part itself, not the axis as the lookup above does. On X and Y draws the whole
// transform is replaced, threshold type included, so a caller changing only the slope must fill in
// the other fields from the current map. A null draw fails each cast and returns false.
bool HK_set_linear_map_of_draw(ZQ_Root *draw, HK_Axis_Scale map) {
  if (auto *x = dynamic_cast<HK_X_Axis_Draw *>(draw)) x->set_HK_linear_map(map);
  else if (auto *y = dynamic_cast<HK_Y_Axis_Draw *>(draw)) y->set_HK_linear_map(map);
  else if (auto *r = dynamic_cast<HK_Radius_Axis_Draw *>(draw)) r->set_HK_linear_map(map);
  else if (auto *a = dynamic_cast<HK_Angle_Axis_Draw *>(draw)) a->set_HK_linear_map(map);
  else return false;
  return true;
}

// ---- Sources and grid draws ----

KOF_String_List *HK_X_Axis_Source::get_KOF_key_table() { return linear_axes_placeholder(0); }
KOF_String_List *HK_Y_Axis_Source::get_KOF_key_table() { return linear_axes_placeholder(1); }
KOF_String_List *HK_X_Grid_Source::get_KOF_key_table() { return linear_axes_placeholder(2); }
KOF_String_List *HK_Y_Grid_Source::get_KOF_key_table() { return linear_axes_placeholder(3); }
KOF_String_List *HK_X_Grid_Draw::get_KOF_key_table() { return linear_axes_placeholder(4); }
KOF_String_List *HK_Y_Grid_Draw::get_KOF_key_table() { return linear_axes_placeholder(5); }

// ---- Axis draws ----

HK_X_Axis_Draw *HK_X_Axis_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_X_Axis_Draw_Base::KOT_init_with_master(master_object)) return nullptr;
  // Starts from the identity, where a data value of 5 maps to 1 × 5 + 0 = 5. It is set only after
  // the base initializer has succeeded.
  value_transform = HK_Value_Transform{1, 0, 0};
  return this;
}

// Lists just the keys this class adds. The Y axis draw returns the very same table, so it must not
// be altered for one of them.
KOF_String_List *HK_X_Axis_Draw::get_KOF_key_table() { return linear_axes_transform_keys(); }

void HK_X_Axis_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_X_Axis_Draw_Base::KOF_encode_with_coder(coder);
  HK_encode_value_transform(coder, value_transform);
}

void HK_X_Axis_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_X_Axis_Draw_Base::KOF_decode_values_from_coder(coder);
  HK_decode_value_transform(coder, &value_transform);
}

HK_Y_Axis_Draw *HK_Y_Axis_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Y_Axis_Draw_Base::KOT_init_with_master(master_object)) return nullptr;
  value_transform = HK_Value_Transform{1, 0, 0};
  return this;
}

KOF_String_List *HK_Y_Axis_Draw::get_KOF_key_table() { return linear_axes_transform_keys(); }

void HK_Y_Axis_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Y_Axis_Draw_Base::KOF_encode_with_coder(coder);
  HK_encode_value_transform(coder, value_transform);
}

void HK_Y_Axis_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Y_Axis_Draw_Base::KOF_decode_values_from_coder(coder);
  HK_decode_value_transform(coder, &value_transform);
}

// ---- Masters ----

HK_Class_Information *HK_X_Axis::HK_class_information() { return linear_axes_record(k_linear_x_axis); }
HK_X_Axis *HK_X_Axis::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  // The result is dropped; the call is made so that the record has been requested before the base
  // initializer runs. The other three masters keep the same order.
  linear_axes_record(k_linear_x_axis);
  return HK_Axis::KOT_init_with_owner_graphic(owner) ? this : nullptr;
}
KOF_String_List *HK_X_Axis::get_KOF_key_table() { return linear_axes_placeholder(6); }

HK_Class_Information *HK_Y_Axis::HK_class_information() { return linear_axes_record(k_linear_y_axis); }
HK_Y_Axis *HK_Y_Axis::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  linear_axes_record(k_linear_y_axis);
  return HK_Axis::KOT_init_with_owner_graphic(owner) ? this : nullptr;
}
KOF_String_List *HK_Y_Axis::get_KOF_key_table() { return linear_axes_placeholder(7); }

HK_Class_Information *HK_X_Grid::HK_class_information() { return linear_axes_record(k_linear_x_grid); }
HK_X_Grid *HK_X_Grid::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  linear_axes_record(k_linear_x_grid);
  return HK_Grid::KOT_init_with_owner_graphic(owner) ? this : nullptr;
}
KOF_String_List *HK_X_Grid::get_KOF_key_table() { return linear_axes_placeholder(8); }

HK_Class_Information *HK_Y_Grid::HK_class_information() { return linear_axes_record(k_linear_y_grid); }
HK_Y_Grid *HK_Y_Grid::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  linear_axes_record(k_linear_y_grid);
  return HK_Grid::KOT_init_with_owner_graphic(owner) ? this : nullptr;
}
KOF_String_List *HK_Y_Grid::get_KOF_key_table() { return linear_axes_placeholder(9); }

// ---- Grid edit kinds ----

HK_Kind_Descriptor *HK_Linear_Grid_Edit::HK_kind_descriptor() {
  return linear_axes_grid_descriptor(k_grid_edit_linear, 0);
}
KOF_String_List *HK_Linear_Grid_Edit::get_KOF_key_table() { return linear_axes_placeholder(10); }
// The log, date and angle edit kinds appear in none of the four class records above, which name
// only the linear one; they share just the descriptor cache and the placeholder tables.
HK_Kind_Descriptor *HK_Log_Grid_Edit::HK_kind_descriptor() { return linear_axes_grid_descriptor(k_grid_edit_log, 0); }
KOF_String_List *HK_Log_Grid_Edit::get_KOF_key_table() { return linear_axes_placeholder(11); }
HK_Kind_Descriptor *HK_Date_Grid_Edit::HK_kind_descriptor() { return linear_axes_grid_descriptor(k_grid_edit_date, 0); }
KOF_String_List *HK_Date_Grid_Edit::get_KOF_key_table() { return linear_axes_placeholder(12); }
HK_Kind_Descriptor *HK_Angle_Grid_Edit::HK_kind_descriptor() {
  return linear_axes_grid_descriptor(k_grid_edit_angle, 0);
}
KOF_String_List *HK_Angle_Grid_Edit::get_KOF_key_table() { return linear_axes_placeholder(13); }

// Does nothing outside phase 1. Running phase 1 again repeats the record lookups harmlessly for
// the tables, which are built once, but replaces the edit descriptors.
extern "C" void HK_linear_axes_class_setup(int32_t phase) {
  if (phase != 1) return;
  for (int kind = 0; kind < k_linear_kinds; ++kind) linear_axes_record(kind);
  // Asking for index 0 is enough to build all fourteen placeholder tables.
  linear_axes_placeholder(0);
  linear_axes_transform_keys();
  // Mode 1 forces a fresh build even if an accessor has already cached a descriptor in mode 0.
  for (int which = 0; which < k_grid_edits; ++which) linear_axes_grid_descriptor(which, 1);
}

// The second argument names the direct base and has to agree with the class declaration in the
// header.
ZQ_DEFINE_CLASS(HK_X_Axis_Source, HK_Axis_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Y_Axis_Source, HK_Axis_Source, {}, {})
ZQ_DEFINE_CLASS(HK_X_Grid_Source, HK_Grid_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Y_Grid_Source, HK_Grid_Source, {}, {})
ZQ_DEFINE_CLASS(HK_X_Axis_Draw, HK_X_Axis_Draw_Base, {}, {})
ZQ_DEFINE_CLASS(HK_Y_Axis_Draw, HK_Y_Axis_Draw_Base, {}, {})
ZQ_DEFINE_CLASS(HK_X_Grid_Draw, HK_X_Grid_Draw_Base, {}, {})
ZQ_DEFINE_CLASS(HK_Y_Grid_Draw, HK_Y_Grid_Draw_Base, {}, {})
ZQ_DEFINE_CLASS(HK_X_Axis, HK_Axis, {}, {})
ZQ_DEFINE_CLASS(HK_Y_Axis, HK_Axis, {}, {})
ZQ_DEFINE_CLASS(HK_X_Grid, HK_Grid, {}, {})
ZQ_DEFINE_CLASS(HK_Y_Grid, HK_Grid, {}, {})
ZQ_DEFINE_CLASS(HK_Linear_Grid_Edit, HK_Grid_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Log_Grid_Edit, HK_Grid_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Date_Grid_Edit, HK_Grid_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Angle_Grid_Edit, HK_Grid_Edit, {}, {})
