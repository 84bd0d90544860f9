/*
 * Supplies the common behaviour of grids: default range, line styles, point arrays, drawing order
 * and archiving. Pulling source data runs the compute hook, which a subclass overrides to fill the
 * major line points; drawing later strokes what is stored there, so a pull has to come before a
 * draw for the lines to be current. Styles and arrays belong to the draw part for its whole life.
 * After decoding, the master may also exchange a generic edit part for the one its class record
 * names.
 */
#include "engine/axes/hk_grid.h"

#include "arrays/families/kog_float_point_array.h"
#include "engine/parts/hk_image_bounds_attributes.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <mutex>

namespace {

// These values index the key table in both encoding and decoding, so their order must match the
// names in grid_draw_keys. A new key needs an entry in both places, ahead of k_grid_key_count.
enum Grid_Draw_Key : uint32_t {
  k_grid_minor_line_count,
  k_grid_major_line_style,
  k_grid_minor_line_style,
  k_grid_draws_grids,
  k_grid_draws_minor_lines,
  k_grid_key_count,
};

KOF_String_List *grid_draw_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[k_grid_key_count] = {"grid_minor_line_count", "grid_major_line_style",
                                                        "grid_minor_line_style", "draws_grids",
                                                        "grid_draws_minor_lines"};
    table = hk_parts::make_key_table(names, k_grid_key_count);
  });
  return table;
}

// All three tables are built on the first call, and which must be 0 to 2.
KOF_String_List *grid_placeholder_keys(int which) {
  static std::once_flag once;
  static KOF_String_List *tables[3] = {};
  std::call_once(once, [] {
    for (KOF_String_List *&t : tables) t = hk_parts::make_placeholder_table();
  });
  return tables[which];
}

// The number beside each name is its length in characters, 7 for HK_Grid and 14 for
// HK_Grid_Source, so renaming a class means changing its number too.
HK_Class_Information *grid_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Grid", 7},          {"HK_Grid_Source", 14}, {"HK_Grid_Draw", 12}, {nullptr, 0},
      {nullptr, 0},            {nullptr, 0},           {nullptr, 0},         {"HK_Grid_Edit", 12},
      HK_UNDEFINED_CLASS(HK_Grid_Control), {nullptr, 0},           {nullptr, 0}};
  return HK_engine_class_information_for_run_mode(table);
}

// Only the first call's finish, and the run mode at that moment, shape the descriptor; later
// callers get the same one whatever they pass. HK_grid_class_setup passes 1 and HK_kind_descriptor
// passes 0.
HK_Kind_Descriptor *grid_descriptor(uint8_t finish) {
  static std::once_flag once;
  static HK_Kind_Descriptor *descriptor = nullptr;
  std::call_once(once, [&] {
    descriptor = HK_describe_kind("HK_Grid_Edit", finish, static_cast<uint32_t>(KOT_run_mode()));
  });
  return descriptor;
}

// Grey 0.9, opaque.
constexpr KOT_Color_Record k_grid_grey = {KOT_COLOR_MODEL_GRAY, 0.9f, 1, 0, 0, 0, 0, -1};

// The result can be null if no stroke style could be made, and a style without a stroke colour is
// returned as it is, so users of the styles test for null.
HK_Image_Bounds_Attributes *grid_new_style(KOT_Graphic_Draw *owner) {
  HK_Image_Bounds_Attributes *style = HK_new_stroke_style(owner);
  if (style && style->stroke_color) HK_set_color_record(style->stroke_color, k_grid_grey);
  return style;
}

// Returns the style the field should hold from now on: the same object if the coder gave it back,
// another one if it read a different object, or a new grey one if it returned null. The caller
// must store the result, since it may differ from the pointer passed in.
HK_Image_Bounds_Attributes *grid_decode_style(HK_Grid_Draw *part, KOT_Dictionary_Coder *c,
                                              HK_Image_Bounds_Attributes *style, KOF_String *key, uint32_t *status) {
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(
      style, HK_Image_Bounds_Attributes::KOF_class_record(), key, status);
  if (read == style) return style;
  if (read) return static_cast<HK_Image_Bounds_Attributes *>(read);
  return grid_new_style(part);
}

KOT_Float_Box grid_float_box(const KOT_Rectangle &r) {
  return KOT_Float_Box{{static_cast<float>(r.minimum.x), static_cast<float>(r.minimum.y)},
                       {static_cast<float>(r.maximum.x), static_cast<float>(r.maximum.y)}};
}

}  // namespace

// ---- Source ----

HK_Grid_Source *HK_Grid_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graphic_Source::KOT_init_with_master(master_object)) return nullptr;
  // The defaults cover 0 to 10 in steps of 1, with the first and last lines on the ends of the
  // range.
  axis_minimum = 0;
  axis_maximum = 10;
  first_grid_line = 0;
  last_grid_line = 10;
  grid_line_increment = 1;
  return this;
}

// The archive is in hk_axis_sources.cpp.

// ---- Draw ----

HK_Grid_Draw *HK_Grid_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graphic_Draw::KOT_init_with_master(master_object)) return nullptr;
  // Zero minor lines means none are drawn even though draws_minor_lines starts at 1, because
  // drawing requires both.
  minor_line_count = 0;
  draws_grids = draws_minor_lines = 1;
  // Styles and arrays that already exist are kept, so running the initialisation again does not
  // replace them.
  if (!major_line_style) major_line_style = grid_new_style(this);
  if (!minor_line_style) minor_line_style = grid_new_style(this);
  if (!minor_line_points)
    minor_line_points = static_cast<KOG_Float_Point_Array *>((new KOG_Float_Point_Array)->KOF_init_with_capacity(128));
  // Room for 128 points is 64 lines when each line takes two, as in the date grid.
  if (!major_line_points)
    major_line_points = static_cast<KOG_Float_Point_Array *>((new KOG_Float_Point_Array)->KOF_init_with_capacity(128));
  if (attributes) {
    if (attributes->stroke_color) HK_set_color_record(attributes->stroke_color, k_grid_grey);
    attributes->is_stroke_antialiased = 1;
    attributes->does_segmentation_stroke = 1;
  }
  return this;
}

// The part holds a reference to each of these four objects and gives it up here, so a subclass
// must not release them as well.
HK_Grid_Draw::~HK_Grid_Draw() {
  ZQ_RELEASE(major_line_style);
  ZQ_RELEASE(minor_line_style);
  ZQ_RELEASE(minor_line_points);
  ZQ_RELEASE(major_line_points);
}

void HK_Grid_Draw::HK_pull_source_data() {
  // The lines come first so that the frame update runs with the new points already in place.
  HK_layout_grid_lines();
  HK_update_view_frame();
}

// Pulling and drawing call these three forwarders, which pass on to the compute and grid line
// hooks that a subclass such as HK_Date_Grid_Draw overrides.
void HK_Grid_Draw::HK_layout_grid_lines() { HK_compute_grid_lines(); }
void HK_Grid_Draw::HK_draw_minor_lines(ZQ_Root *context) { HK_draw_minor_grid_lines(context); }
void HK_Grid_Draw::HK_draw_major_lines(ZQ_Root *context) { HK_draw_major_grid_lines(context); }
// Empty here, so the base leaves the point arrays as they are and yields no lines of its own.
void HK_Grid_Draw::HK_compute_grid_lines() {}
void HK_Grid_Draw::HK_draw_minor_grid_lines(ZQ_Root *) {}

void HK_Grid_Draw::HK_draw_major_grid_lines(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  if (!c || !major_line_points) return;
  // Without a style the stroke uses whatever attributes the context already has. All points go
  // into one path with a single stroke, so one style covers every major line.
  if (major_line_style) major_line_style->HK_apply_stroke_attributes_to(c);
  c->HK_begin_path();
  c->HK_add_polyline_culled(major_line_points);
  c->HK_stroke_path();
}

void HK_Grid_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *grid = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!c || !grid || !does_draw) return;
  if (c->is_printing && !does_print) return;
  // Skips the work when the grid's bounds are out of view. A grid without a bounds part cannot be
  // tested and is drawn.
  if (grid->bounds_part && !c->KOT_rect_is_visible(grid_float_box(grid->bounds_part->bounds.graphic))) return;
  // Minor lines go first so that major lines paint over them where they overlap. draws_grids
  // governs only the major lines: with it off, minor lines can still appear.
  if (draws_minor_lines && minor_line_count != 0) HK_draw_minor_lines(c);
  if (draws_grids) HK_draw_major_lines(c);
}

KOF_String_List *HK_Grid_Draw::get_KOF_key_table() { return grid_draw_keys(); }

void HK_Grid_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_encode_with_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = grid_draw_keys()->elements;
  c->KOF_prepare_nested_coder_for(nullptr);
  // The defaults 0, 1 and 1 given for the count and the two flags equal the values set in
  // KOT_init_with_master; keep the two in step. A null style is simply not written.
  c->KOF_encode_unsigned_for_key_default(minor_line_count, k[k_grid_minor_line_count], 0);
  if (major_line_style) c->KOF_encode_object_for_key(major_line_style, k[k_grid_major_line_style]);
  if (minor_line_style) c->KOF_encode_object_for_key(minor_line_style, k[k_grid_minor_line_style]);
  c->KOF_encode_bool_for_key_default(draws_grids, k[k_grid_draws_grids], 1);
  c->KOF_encode_bool_for_key_default(draws_minor_lines, k[k_grid_draws_minor_lines], 1);
}

void HK_Grid_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = grid_draw_keys()->elements;
  uint32_t s = 0;
  c->KOF_prepare_nested_coder_for(this);
  minor_line_count = c->KOF_decode_unsigned_for_key_status(minor_line_count, k[k_grid_minor_line_count], &s);
  // The limit is inclusive: 10000 is kept, while 10001 is reported and becomes 0, which makes
  // HK_draw_in_context skip the minor lines. Decoding then carries on with the remaining keys.
  if (minor_line_count > 10000) {
    hk_parts::fix_algorithm(ZQ_SEL("KOF_decode_values_from_coder:"), this,
                            "Archived minor line count out of range, no minor lines.");
    minor_line_count = 0;
  }
  major_line_style = grid_decode_style(this, c, major_line_style, k[k_grid_major_line_style], &s);
  minor_line_style = grid_decode_style(this, c, minor_line_style, k[k_grid_minor_line_style], &s);
  draws_grids = c->KOF_decode_bool_for_key_status(draws_grids, k[k_grid_draws_grids], &s);
  draws_minor_lines = c->KOF_decode_bool_for_key_status(draws_minor_lines, k[k_grid_draws_minor_lines], &s);
}

// ---- Edit ----

HK_Kind_Descriptor *HK_Grid_Edit::HK_kind_descriptor() { return grid_descriptor(0); }
// The edit part's highlight, hit test and archive are in hk_grid_edit.cpp.

// ---- Master ----

HK_Class_Information *HK_Grid::HK_class_information() { return grid_record(); }

HK_Grid *HK_Grid::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  // Requested ahead of the base initialisation so that the record already exists when that runs.
  grid_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Grid::get_KOF_key_table() { return grid_placeholder_keys(2); }

void HK_Grid::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Master::KOF_decode_values_from_coder(coder);
  KOT_Graphic_Edit *old = edit_part;
  // The comparison is with the exact class, so a missing edit part or one of a more specific
  // class, such as HK_Grid_Edit, is left alone.
  if (!old || old->get_KOF_class() != HK_Graphic_Edit::KOF_class_record()) return;
  // Looked up from the object's own class, not from HK_Grid, so that a subclass with its own
  // record gets the edit part named there.
  HK_Class_Information *information = HK_class_information_of(get_KOF_class());
  ZQ_Class *edit_class = information ? information->get_HK_edit_class() : nullptr;
  if (!edit_class || edit_class == HK_Graphic_Edit::KOF_class_record()) return;
  // The reference holder keeps the new part until the slot has accepted it; on the early returns
  // below, the old part stays in place.
  ZQ_Ref<ZQ_Root> made(edit_class->KOF_alloc());
  auto *edit = dynamic_cast<KOT_Graphic_Edit *>(made.get());
  if (!edit || !edit->KOT_init_with_master(this)) return;
  // The master held one reference to the generic part; the kind's own
  // part takes its slot and that reference is given up here.
  if (!KOT_set_part_for_slot(KOT_SLOT_EDIT, edit)) return;
  (void)made.take();
  edit->is_owned = 1;
  // Released last, once the slot refers to the new part, so the master is never left pointing at a
  // part it has given up.
  old->KOF_release();
}

// Only phase 1 does anything. Asking for placeholder table 0 fills the other two as well, and the
// descriptor takes finish 1 if nothing requested it earlier.
extern "C" void HK_grid_class_setup(int32_t phase) {
  if (phase != 1) return;
  grid_draw_keys();
  grid_placeholder_keys(0);
  grid_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Grid_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Grid_Draw, HK_Graphic_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Grid_Edit, HK_Graphic_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Grid, HK_Graphic_Master, {}, {})
