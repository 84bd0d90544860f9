/*
 * Keeps a straight segment as a rectangle plus one flag that says which diagonal it follows, and
 * strokes, maps, archives and hit-tests it from those two values. The rectangle is not held by the
 * source: it is the reference rectangle in the master's bounds part, reached through one helper,
 * so source and draw part see the same numbers. Mapping rewrites rectangle and flag together, and
 * a flip on one axis changes the flag alone. Hit testing runs the ordinary drawing method against
 * a hit-test context, so a change to the drawing also changes what can be hit.
 */
#include "engine/kinds/hk_line.h"
#include "engine/kinds/hk_depth_effect.h"

#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/kinds/internal/hk_part_steps.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <utility>

namespace {

// The order is fixed by use: the encoder and decoder take element 0 for the flag and element 1 for
// the rectangle.
KOF_String_List *line_source_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_key_table({"rising", "frame"}); });
}

// One call builds all three tables; `which` picks 0 for the draw part, 1 for the edit part and 2
// for the master.
KOF_String_List *line_placeholder_keys(int which) {
  return hk_kinds::kept([] { return hk_kinds::Placeholder_Tables<3>(); })[which];
}

HK_Kind_Descriptor *line_descriptor(uint8_t finish) {
  return hk_kinds::kept([&] { return hk_kinds::describe_edit("HK_Line_Edit", finish); });
}

HK_Class_Information *line_record() {
  // Entries are found by position, so the null ones must stay to hold their places. Each number is
  // the length of its name without the terminator, as in "HK_Line" and 7, and has to change with
  // the name.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Line", 7},         {"HK_Line_Source", 14}, {"HK_Line_Draw", 12}, {nullptr, 0},
      {nullptr, 0},           {nullptr, 0},           {"HK_Line_Script", 14}, {"HK_Line_Edit", 12},
      HK_UNDEFINED_CLASS(HK_Line_Control), {nullptr, 0},          {"ZQPUBLIC_Line", 13}};
  return HK_engine_class_information_for_run_mode(table);
}

// Gives a reference so that callers can assign through it as well as read. Without a master or
// bounds part they get a per-thread scratch rectangle, zeroed on every such call: reads see zeros
// and writes are lost without a report.
KOT_Rectangle &line_reference(ZQ_Root *master) {
  static thread_local KOT_Rectangle none;
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!m || !m->bounds_part) {
    none = KOT_Rectangle{};
    return none;
  }
  return m->bounds_part->bounds.reference;
}

}  // namespace

// ---- Source ----

HK_Line_Source *HK_Line_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graphic_Source::KOT_init_with_master(master_object)) return nullptr;
  rising = 1;
  return this;
}

void HK_Line_Source::HK_set_frame(KOT_Rectangle frame) { line_reference(master) = frame; }

void HK_Line_Source::HK_line_start_end(KOT_Point *start, KOT_Point *end) const {
  // A copy, so the caller may overwrite the stored rectangle while still using the two points.
  const KOT_Rectangle r = line_reference(master);
  *start = rising ? r.minimum : KOT_Point{r.minimum.x, r.maximum.y};
  *end = rising ? r.maximum : KOT_Point{r.maximum.x, r.minimum.y};
}

void HK_Line_Source::KOT_compute_linear_mapping(KOT_Transform map) {
  KOT_Point s, e;
  HK_line_start_end(&s, &e);
  KOT_Point ms{map.a11 * s.x + map.a12 * s.y + map.tx, map.a21 * s.x + map.a22 * s.y + map.ty};
  KOT_Point me{map.a11 * e.x + map.a12 * e.y + map.tx, map.a21 * e.x + map.a22 * e.y + map.ty};
  // v starts as the sign of the present slope and turns over with each swap, so it ends at -1 when
  // the sorted rectangle needs the other diagonal. Take a rising line in (0,0)-(10,4) with a11 =
  // -1: the ends become (0,0) and (-10,4), x is swapped, v is -1, and the line is now falling in
  // (-10,0)-(0,4). A falling line under the identity swaps y only, v becomes 1 and the flag stays.
  int v = rising ? 1 : -1;
  if (ms.x > me.x) {
    std::swap(ms.x, me.x);
    v = -v;
  }
  if (ms.y > me.y) {
    std::swap(ms.y, me.y);
    v = -v;
  }
  if (v == -1) rising = rising ? 0 : 1;
  // Stored last, since the ends were computed from the old rectangle and the old flag.
  line_reference(master) = KOT_Rectangle{ms, me};
}

void HK_Line_Source::KOT_reverse_path_direction() {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(
      ZQ_SEL("KOT_reverse_path_direction"), this, KOF_note("KOW_reverse_path_direction not implemented yet.\n"));
}

KOF_String_List *HK_Line_Source::get_KOF_key_table() { return line_source_keys(); }

void HK_Line_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_encode_with_coder(coder);
  coder->KOF_encode_bool_for_key_default(rising, line_source_keys()->elements[0], 1);
  // The rectangle is written only by a dictionary coder; with another coder just the base entries
  // and the flag go out.
  if (auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder)) {
    const KOT_Rectangle frame = line_reference(master);
    c->KOT_encode_box_for_key(&frame, line_source_keys()->elements[1]);
  }
}

void HK_Line_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  rising = coder->KOF_decode_bool_for_key_status(rising, line_source_keys()->elements[0], &status);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (c && m && m->bounds_part) {
    // Decoding starts from the present rectangle and the result is stored whatever status says.
    // This needs a bounds part, so the master must have one before its source is decoded.
    KOT_Rectangle frame = m->bounds_part->bounds.reference;
    c->KOT_decode_box_for_key_status(&frame, line_source_keys()->elements[1], &status);
    m->bounds_part->bounds.reference = frame;
  }
}

// ---- Draw ----

void HK_Line_Draw::HK_pull_source_data() { HK_update_view_frame(); }

void HK_Line_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!c || !m || !does_draw) return;
  if (!hk_kinds::draws_itself(this, m, c, hk_kinds::Edit_Stand_In::cache_or_draw)) return;
  if (!attributes || !coordinate_mapping) return;
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes);
  // The shadow copies go first so that the line's own stroke lands on top of them. The effect is
  // handed the selector of this very method to draw them with.
  if (style && style->shadow_type != 0) {
    ZQ_Ref<HK_Depth_Effect> effect((new HK_Depth_Effect)->HK_init_with_graphic_master(m));
    effect->HK_draw_depth_copies_in_context_selector(c, ZQ_SEL("HK_draw_in_context:"));
  }
  attributes->HK_apply_stroke_attributes_to(c);
  const KOT_Rectangle r = line_reference(m);
  KOG_Rect view{{r.minimum.x, r.minimum.y}, {r.maximum.x, r.maximum.y}};
  // Converts the corners in place, so the ends must be picked after it. With a view rectangle of
  // (10,20)-(110,70) a rising line runs from (10,20) to (110,70), a falling one from (10,70) to
  // (110,20). A missing source counts as rising.
  coordinate_mapping->HK_rect_to_view(&view);
  auto *source = dynamic_cast<HK_Line_Source *>(m->source_part);
  const bool rising = !source || source->rising;
  const KOG_Float_Point start{static_cast<float>(view.first.x),
                              static_cast<float>(rising ? view.first.y : view.second.y)};
  const KOG_Float_Point end{static_cast<float>(view.second.x),
                            static_cast<float>(rising ? view.second.y : view.first.y)};
  c->HK_begin_path();
  c->HK_move_to(start);
  c->HK_line_to(end);
  c->HK_stroke_path();
}

KOF_String_List *HK_Line_Draw::get_KOF_key_table() { return line_placeholder_keys(0); }

// ---- Edit ----

uint8_t HK_hit_test_by_painting(KOT_Graphic_Edit *edit, HK_Hit_Test_Context *context) {
  auto *m = edit ? dynamic_cast<KOT_Graphic_Master *>(edit->master) : nullptr;
  KOT_Graphic_Draw *draw = m ? m->draw_part : nullptr;
  // On this path the edit part's hit results keep their earlier values; only the returned 0 tells
  // of the miss.
  if (!draw || !context) return 0;
  // Tracking is switched off just for the painting and put back afterwards, so the caller's state
  // survives the test. The bounds are cleared before drawing so that the answer concerns this
  // graphic.
  const uint8_t tracking = edit->is_tracking;
  edit->is_tracking = 0;
  context->HK_clear_bounds();
  draw->HK_draw_in_context(context);
  const uint8_t hit = context->HK_was_hit() ? 1 : 0;
  edit->is_tracking = tracking;
  edit->was_hit = edit->hit_flag_one = edit->hit_flag_two = hit;
  return hit;
}

HK_Kind_Descriptor *HK_Line_Edit::HK_kind_descriptor() { return line_descriptor(0); }

uint8_t HK_Line_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  if (!HK_Graphic_Edit::KOT_hit_test(context)) return 0;  // the pre-check
  return HK_hit_test_by_painting(this, context);
}

void HK_Line_Edit::HK_did_flip_vertically(uint8_t x_flipped, uint8_t y_flipped) {
  // Flipping both axes turns the segment half round and leaves it on the same diagonal, so only a
  // single flip matters. Comparing with 0 first lets any non-zero value count as flipped.
  if ((x_flipped != 0) == (y_flipped != 0)) return;
  KOT_Graphic_Master *m = hk_master();
  auto *source = dynamic_cast<HK_Line_Source *>(m ? m->source_part : nullptr);
  if (source) source->set_HK_slope_positive(source->get_HK_slope_positive() ? 0 : 1);
}

KOF_String_List *HK_Line_Edit::get_KOF_key_table() { return line_placeholder_keys(1); }

// ---- Master ----

HK_Class_Information *HK_Line::HK_class_information() { return line_record(); }

HK_Line *HK_Line::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  // The result is dropped; the call is made so that the class record is requested before the base
  // initialiser runs.
  line_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Line::get_KOF_key_table() { return line_placeholder_keys(2); }

extern "C" void HK_line_class_setup(int32_t phase) {
  // Only phase 1 does anything. Asking for placeholder table 0 is enough to build the other two,
  // and the descriptor is requested with finish 1 here, against 0 in HK_kind_descriptor.
  if (phase != 1) return;
  line_source_keys();
  line_placeholder_keys(0);
  line_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Line_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Line_Draw, HK_Graphic_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Line_Edit, HK_Graphic_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Line, HK_Graphic_Master, {}, {})
