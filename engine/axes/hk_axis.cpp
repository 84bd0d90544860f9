/*
 * Builds, lays out, paints and archives the parts of an axis graphic. The source part starts with
 * a value range and tick values, and the draw part owns the styles, point arrays, label list and
 * title that layout fills and painting reads. HK_pull_source_data runs the layout hooks and then
 * recomputes the frame, which HK_draw_in_context uses to decide whether the axis is visible, so
 * layout has to come before painting. Encoding and decoding share one key table indexed by
 * Axis_Draw_Key. Decoding works on a part that is already initialised, replaces values that cannot
 * be laid out and empties the label list, so a layout has to follow it.
 */
#include "engine/axes/hk_axis.h"

#include "arrays/families/kog_float_point_array.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_axis_edit.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_image_bounds_attributes.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// The draw part's keys, in their archive order.
enum Axis_Draw_Key : uint32_t {
  // The enumerators are indexes into the names array in axis_draw_keys, so a key that is added,
  // removed or moved here needs the same change at the same position there.
  k_axis_title_graphic,
  k_axis_major_tick_length,
  k_axis_tick_label_gap,
  k_axis_title_gap,
  k_axis_minor_tick_length,
  k_axis_minor_tick_count,
  k_axis_major_tick_style,
  k_axis_minor_tick_style,
  k_axis_reserved_factor,
  k_axis_reserved_offset_one,
  k_axis_reserved_offset_two,
  k_axis_tick_direction,
  k_axis_placement,
  k_axis_offset,
  k_axis_start_point,
  k_axis_end_point,
  k_axis_draws_line,
  k_axis_draws_major_ticks,
  k_axis_draws_minor_ticks,
  k_axis_draws_tick_labels,
  k_axis_draws_title,
  k_axis_shows_first_label,
  k_axis_shows_middle_labels,
  k_axis_shows_last_label,
  k_axis_spare_flag_one,
  k_axis_spare_flag_two,
  k_axis_title_alignment,
  k_axis_label_anchor,
  k_axis_label_shift,
  k_axis_label_angle,
  k_axis_tick_label_formatter,
  k_axis_autoscaler,
  k_axis_title_angle,
  // Stays last: counting from 0, it equals the number of keys before it and gives the names array
  // its size.
  k_axis_key_count,
};

// Builds the table on the first call, under call_once so that threads arriving together share one
// table. It is kept for the life of the process, and callers borrow it without releasing it.
KOF_String_List *axis_draw_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    // Matched to the enumerators by position alone. The compiler rejects too many names, but with
    // too few the last entries would be null pointers.
    static const char *const names[k_axis_key_count] = {
        "axis_title_graphic",       "axis_major_tick_length",   "axis_tick_label_gap",
        "axis_title_gap",           "axis_minor_tick_length",   "axis_minor_tick_count",
        "axis_major_tick_style",    "axis_minor_tick_style",    "axis_reserved_factor",
        "axis_reserved_offset_one", "axis_reserved_offset_two", "axis_tick_direction",
        "axis_placement",           "axis_offset",              "axis_start_point",
        "axis_end_point",           "axis_draws_line",          "axis_draws_major_ticks",
        "axis_draws_minor_ticks",   "axis_draws_tick_labels",   "axis_draws_title",
        "axis_shows_first_label",   "axis_shows_middle_labels", "axis_shows_last_label",
        "axis_spare_flag_one",      "axis_spare_flag_two",      "axis_title_alignment",
        "axis_label_anchor",        "axis_label_shift",         "axis_label_angle",
        "axis_tick_label_formatter", "axis_autoscaler",         "axis_title_angle"};
    table = hk_parts::make_key_table(names, k_axis_key_count);
  });
  return table;
}

// The first call builds both tables, whichever index it asks for. `which` must be 0 or 1, as it
// indexes the array without a check.
KOF_String_List *axis_placeholder_keys(int which) {
  static std::once_flag once;
  static KOF_String_List *tables[2] = {};
  std::call_once(once, [] {
    for (KOF_String_List *&t : tables) t = hk_parts::make_placeholder_table();
  });
  return tables[which];
}

// Each entry pairs a class name with its length in characters, such as 7 for HK_Axis, so renaming
// a class means changing both. The position in the table tells the entries apart, which is why
// unused places are filled with null and 0 and not left out.
HK_Class_Information *axis_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Axis", 7},      {"HK_Axis_Source", 14},  {"HK_Axis_Draw", 12}, {nullptr, 0},
      {nullptr, 0},        {nullptr, 0},            {nullptr, 0},         {"HK_Axis_Edit", 12},
      HK_UNDEFINED_CLASS(HK_Axis_Control), {nullptr, 0},        {nullptr, 0}};
  return HK_engine_class_information_for_run_mode(table);
}

// One shared string serves as the starting text of every title that make_title creates.
KOF_Widestring *axis_title_text() {
  static std::once_flag once;
  static KOF_Widestring *text = nullptr;
  std::call_once(once, [] { text = (new KOF_Widestring)->KOF_init_from_utf8("Title"); });
  return text;
}

// Answers null for a null part as well as for a master that is not a graphic master, so callers
// need only one test.
KOT_Graphic_Master *axis_master_of(const KOT_Edit_Object *part) {
  return part ? dynamic_cast<KOT_Graphic_Master *>(part->master) : nullptr;
}

// The drawing context's view of a box, for its clip test.
KOT_Float_Box axis_float_box(const KOT_Rectangle &r) {
  return KOT_Float_Box{{static_cast<float>(r.minimum.x), static_cast<float>(r.minimum.y)},
                       {static_cast<float>(r.maximum.x), static_cast<float>(r.maximum.y)}};
}

// A stroke style read from an archive: decoded into the one the part holds;
// the decoder releases the one it replaces, and a foreign or failed one
// leaves a fresh style.
HK_Image_Bounds_Attributes *axis_decode_style(HK_Axis_Draw *part, KOT_Dictionary_Coder *c,
                                              HK_Image_Bounds_Attributes *style, KOF_String *key, uint32_t *status) {
  // The caller must store the answer over its own pointer, because the style passed in may have
  // been released by this call.
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(
      style, HK_Image_Bounds_Attributes::KOF_class_record(), key, status);
  if (read == style) return style;
  if (read) return static_cast<HK_Image_Bounds_Attributes *>(read);
  // Reached when nothing usable was read. The new style keeps the part from holding a null or
  // released pointer.
  return HK_new_stroke_style(part);
}

}  // namespace

// ---- Source ----

HK_Axis_Source *HK_Axis_Source::KOT_init_with_master(ZQ_Root *master_object) {
  // Sets a range of 0 to 10 with a tick at each whole step. With these values the tick at index 3
  // stands at 0 + 3 × 1 = 3.
  if (!HK_Graphic_Source::KOT_init_with_master(master_object)) return nullptr;
  axis_minimum = 0;
  axis_maximum = 10;
  first_tick = 0;
  last_tick = 10;
  tick_increment = 1;
  return this;
}

// The tick count, the value at an index and the archive are in
// hk_axis_sources.cpp.

// ---- Draw ----

HK_Axis_Draw *HK_Axis_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  // Plain values are reset on every call, while the owned objects further down are made only where
  // the pointer is still null, so initialising again neither leaks nor replaces them. Several of
  // these numbers return as the encoder's defaults and as the fallbacks in
  // refuse_unplaceable_geometry, so a changed default has to be changed there too.
  if (!HK_Graphic_Draw::KOT_init_with_master(master_object)) return nullptr;
  title_angle = 0;
  major_tick_length = 5.0f;
  tick_label_gap = title_gap = minor_tick_length = 2.0f;
  minor_tick_count = 0;
  reserved_factor = 1.0f;
  reserved_offset_one = reserved_offset_two = 0;
  tick_direction = HK_TICKS_OUTWARD;
  axis_placement = HK_AXIS_AT_MINIMUM_EDGE;
  axis_offset = 0;
  axis_start_point = {10, 10};
  axis_end_point = {100, 10};
  draws_axis_line = draws_major_ticks = draws_tick_labels = draws_title = 1;
  draws_minor_ticks = 0;
  shows_first_label = shows_middle_labels = shows_last_label = 1;
  spare_flag_one = spare_flag_two = 1;
  title_alignment = HK_TITLE_CENTERED;
  label_anchor = HK_LABEL_ANCHOR_MIDDLE;
  label_shift = label_angle = 0;
  if (!major_tick_style) major_tick_style = HK_new_stroke_style(this);
  if (!minor_tick_style) minor_tick_style = HK_new_stroke_style(this);
  if (!major_tick_points)
    major_tick_points = static_cast<KOG_Float_Point_Array *>((new KOG_Float_Point_Array)->KOF_init_with_capacity(128));
  if (!line_points)
    line_points = static_cast<KOG_Float_Point_Array *>((new KOG_Float_Point_Array)->KOF_init_with_capacity(128));
  if (!tick_label_graphics) tick_label_graphics = (new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(32, 1);
  if (!title_graphic) make_title();
  // These attributes belong to the stroke of the axis line. They may be absent, in which case
  // HK_draw_in_context leaves the line out.
  if (attributes) {
    attributes->is_stroke_antialiased = 1;
    attributes->does_segmentation_stroke = 1;
  }
  return this;
}

// Makes the label with the axis's owner as its parent, which puts it beside the axis and not
// beneath it. It overwrites title_graphic without releasing it, so it may be called only while
// that pointer is null, as both callers ensure.
void HK_Axis_Draw::make_title() {
  KOT_Graphic_Master *axis = axis_master_of(this);
  title_graphic = HK_Label::HK_class_information()->HK_new_graphic_with_parent(axis ? axis->owner_graphic : nullptr);
  if (!title_graphic) return;
  // The title's place comes from the layout step, so it is locked and its geometry is closed to
  // editing.
  if (KOT_Graphic_Edit *edit = title_graphic->edit_part) {
    edit->is_locked = 1;
    edit->is_geometry_editable = 0;
  }
  if (auto *source = dynamic_cast<HK_Label_Source *>(title_graphic->source_part)) {
    if (KOT_Font_Cover *cover = HK_font_cover_of(title_graphic)) source->font = cover->get_KOT_large_font();
    source->HK_set_text(axis_title_text());
  }
  // Comes after the font and the text are set, so that the label's draw part is brought up to date
  // with both.
  if (title_graphic->draw_part) title_graphic->draw_part->HK_pull_source_data();
}

// The labels are released through the list first, while the list pointer is still valid, and the
// list itself afterwards.
HK_Axis_Draw::~HK_Axis_Draw() {
  ZQ_RELEASE(major_tick_points);
  ZQ_RELEASE(line_points);
  ZQ_RELEASE(major_tick_style);
  ZQ_RELEASE(minor_tick_style);
  if (tick_label_graphics) tick_label_graphics->HK_release_all_graphics();
  ZQ_RELEASE(tick_label_graphics);
  ZQ_RELEASE(tick_label_formatter);
  ZQ_RELEASE(title_graphic);
  ZQ_RELEASE(axis_autoscaler);
}

// The order matters: labels are anchored at the major tick points, the title is put beyond the
// labels, and the frame encloses labels and title. Running a step early would make it work from
// the previous layout.
void HK_Axis_Draw::HK_pull_source_data() {
  HK_layout_major_ticks();
  HK_layout_tick_labels();
  HK_layout_title();
  HK_update_view_frame();
}

// Because HK_compute_ticks is virtual, a kind that overrides only that name is still reached from
// HK_pull_source_data.
void HK_Axis_Draw::HK_layout_major_ticks() { HK_compute_ticks(); }
// With the empty hooks of this base no tick points or labels are produced, so an axis that
// overrides none of them paints just its line and its title.
void HK_Axis_Draw::HK_layout_tick_labels() {}
void HK_Axis_Draw::HK_layout_title() { HK_place_axis_title(); }
void HK_Axis_Draw::HK_compute_ticks() {}
void HK_Axis_Draw::HK_place_axis_title() {}
void HK_Axis_Draw::HK_draw_minor_ticks(ZQ_Root *) {}

// The list object itself stays, so that match_tick_labels can fill it again.
void HK_Axis_Draw::drop_tick_labels() {
  if (tick_label_graphics) tick_label_graphics->HK_release_all_graphics();
}

// Keeps the labels it already has and changes only the difference: going from 9 to 12 makes three
// new ones, going from 9 to 5 releases the last four. Flags and texts are then set again on all
// that remain, since a label that was last may now be in the middle.
uint32_t HK_Axis_Draw::match_tick_labels(uint32_t count) {
  if (!tick_label_graphics) return 0;
  // A wanted count of 25000, for example, is reported and goes on as 10000.
  if (count > HK_AXIS_TICK_LIMIT) {
    hk_parts::fix_algorithm(ZQ_SEL("HK_layout_tick_labels"), this, "Too many tick labels, cut to the tick limit.");
    count = HK_AXIS_TICK_LIMIT;
  }
  KOT_Graphic_Master *axis = axis_master_of(this);
  KOT_Graphic_Master *parent = axis ? axis->owner_graphic : nullptr;
  while (tick_label_graphics->get_HK_graphic_count() > count) {
    // The pointer is fetched before the removal, since afterwards the list no longer leads to this
    // label and it could not be released.
    KOT_Graphic_Master *last = tick_label_graphics->get_HK_last_graphic();
    tick_label_graphics->HK_remove_last_graphic();
    if (last) last->KOF_release();
  }
  while (tick_label_graphics->get_HK_graphic_count() < count) {
    KOT_Graphic_Master *label =
        tick_label_formatter ? tick_label_formatter->HK_new_tick_label_graphic(parent) : nullptr;
    // Without a formatter, or when it makes no label, the list stops growing, and the loop would
    // never end without this break.
    if (!label) break;
    tick_label_graphics->HK_add_graphic(label);
  }
  // Read again because the loop above may have stopped short of `count`. The flags, the texts and
  // the answer all go by the labels that really exist.
  const uint32_t kept = tick_label_graphics->get_HK_graphic_count();
  for (uint32_t i = 0; i < kept; ++i) {
    KOT_Graphic_Master *label = tick_label_graphics->HK_graphic_at_index(i);
    if (!label || !label->draw_part) continue;
    // Of five labels, index 0 follows the first flag, index 4 the last flag and indexes 1 to 3 the
    // middle flag. A single label counts as the first, so the last flag has no say over it, and
    // with two labels there is no middle.
    const uint8_t shown = i == 0 ? shows_first_label : (i + 1 == kept ? shows_last_label : shows_middle_labels);
    label->draw_part->does_draw = shown;
  }
  // Labels that are switched off get their text as well, so the formatter meets every index in
  // rising order. With no labels the pass is not opened at all.
  if (tick_label_formatter && kept) {
    tick_label_formatter->HK_begin_label_pass();
    for (uint32_t i = 0; i < kept; ++i)
      tick_label_formatter->HK_set_label_text_for_tick(tick_label_graphics->HK_graphic_at_index(i), i);
    tick_label_formatter->HK_end_label_pass();
  }
  return kept;
}

void HK_Axis_Draw::refuse_unplaceable_geometry() {
  bool refused = false;
  // Changes the value in place and notes that it did so. Exactly 1e7 in either direction is kept,
  // while 2e7, an infinity or a NaN takes the fallback. It is generic because the lengths and
  // points are floats and the shift and angles are doubles.
  auto keep = [&refused](auto &value, auto fallback) {
    if (std::isfinite(value) && std::fabs(value) <= HK_AXIS_GEOMETRY_LIMIT) return;
    value = fallback;
    refused = true;
  };
  keep(major_tick_length, 5.0f);
  keep(tick_label_gap, 2.0f);
  keep(title_gap, 2.0f);
  keep(minor_tick_length, 2.0f);
  keep(axis_offset, 0.0f);
  // Each coordinate is judged by itself: a start point with a NaN x and a y of 50 becomes (10,
  // 50).
  keep(axis_start_point.x, 10.0f);
  keep(axis_start_point.y, 10.0f);
  keep(axis_end_point.x, 100.0f);
  keep(axis_end_point.y, 10.0f);
  keep(label_shift, 0.0);
  keep(label_angle, 0.0);
  keep(title_angle, 0.0);
  if (refused)
    hk_parts::fix_algorithm(ZQ_SEL("KOF_decode_values_from_coder:"), this,
                            "Archived axis length, offset, point or angle not finite or too large, default taken.");
}

// Only the answer is adjusted. A stored value such as 7 stays in the field and is archived as it
// is.
uint32_t HK_Axis_Draw::HK_effective_title_alignment() const {
  return title_alignment == HK_TITLE_AT_START || title_alignment == HK_TITLE_AT_END ? title_alignment
                                                                                    : HK_TITLE_CENTERED;
}

// A NaN fails the comparison too and therefore gives 0.
double HK_Axis_Draw::HK_effective_title_angle() const {
  return std::fabs(title_angle) > 1e-12 ? title_angle : 0;
}

// The end points may come in either order, so the corners are sorted first: a line from (100, 10)
// to (10, 10) gives the box (10, 10) to (100, 10). For a straight horizontal or vertical line the
// box has no thickness until the stroke outset is added.
void HK_Axis_Draw::HK_update_view_frame() {
  KOT_Graphic_Master *axis = axis_master_of(this);
  if (!axis || !axis->bounds_part) return;
  update_view_frame_around(
      KOG_Rect{{std::min(axis_start_point.x, axis_end_point.x), std::min(axis_start_point.y, axis_end_point.y)},
               {std::max(axis_start_point.x, axis_end_point.x), std::max(axis_start_point.y, axis_end_point.y)}});
}

void HK_Axis_Draw::update_view_frame_around(KOG_Rect box) {
  KOT_Graphic_Master *axis = axis_master_of(this);
  if (!axis || !axis->bounds_part) return;
  if (coordinate_mapping) {
    // Mapping comes before the outset, because the outset is added to view coordinates. Without a
    // mapping the box is used as given and gets no outset.
    coordinate_mapping->HK_rect_to_view(&box);
    if (attributes) {
      const KOG_Float_Point outset =
          coordinate_mapping->HK_stroke_outset_for_unit_width(static_cast<int32_t>(attributes->stroke_mode),
                                                              attributes->line_width);
      // With an outset of 0.5 each way, a view box from (10, 10) to (100, 10) becomes (9.5, 9.5)
      // to (100.5, 10.5), which gives a flat line a box with some height.
      box.first.x -= outset.x;
      box.first.y -= outset.y;
      box.second.x += outset.x;
      box.second.y += outset.y;
    }
  }
  // The bounds are gathered in a local record, so the axis keeps its former rectangles until the
  // new ones are complete.
  KOT_Bounds_Record working{};
  working.reference = axis->bounds_part->bounds.reference;
  // All four rectangles start from the line's box. The labels and the title are then merged into
  // the whole record.
  working.frame = working.graphic = working.hit = working.indicator =
      KOT_Rectangle{{box.first.x, box.first.y}, {box.second.x, box.second.y}};
  if (tick_label_graphics) {
    // The list's own bounds are brought up to date before they are merged, because the layout may
    // have moved or replaced labels since they were last computed.
    tick_label_graphics->HK_recompute_bounds();
    tick_label_graphics->HK_widen_bounds(&working);
    // Labels switched off by the shows-label flags count too.
    for (uint32_t i = 0, n = tick_label_graphics->get_HK_graphic_count(); i < n; ++i) {
      KOT_Graphic_Master *label = tick_label_graphics->HK_graphic_at_index(i);
      if (label && label->bounds_part) KOT_union_bounds(label->bounds_part, &working);
    }
  }
  if (title_graphic && title_graphic->bounds_part) KOT_union_bounds(title_graphic->bounds_part, &working);
  // Only these four rectangles are written back. The reference rectangle says where the axis is
  // placed, so it must not grow with the labels.
  KOT_Bounds_Record &b = axis->bounds_part->bounds;
  b.frame = working.frame;
  b.graphic = working.graphic;
  b.hit = working.hit;
  b.indicator = working.indicator;
}

// Paints from back to front: line, minor ticks, major ticks, labels, title and, on screen, the
// edit overlay. Later steps cover earlier ones where they overlap.
void HK_Axis_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  KOT_Graphic_Master *axis = axis_master_of(this);
  if (!c || !axis || !does_draw) return;
  if (c->is_printing && !does_print) return;
  // The test relies on the rectangle left by the last frame update. The setters only store their
  // values, so after a change HK_pull_source_data has to run, or an axis that has moved into view
  // could still be skipped. Without a bounds part the axis is painted untested.
  if (axis->bounds_part && !c->KOT_rect_is_visible(axis_float_box(axis->bounds_part->bounds.graphic))) return;
  if (draws_axis_line && attributes && line_points) {
    attributes->HK_apply_stroke_attributes_to(c);
    // Setting the count to 0 lets the array be used again for each painting. The two points are
    // filled in anew, so the line follows the present end points even if no layout has run since
    // they changed.
    line_points->count = 0;
    KOG_float_point_array_append(line_points, KOG_Float_Point{axis_start_point.x, axis_start_point.y});
    KOG_float_point_array_append(line_points, KOG_Float_Point{axis_end_point.x, axis_end_point.y});
    c->HK_begin_path();
    c->HK_add_aligned_segments(line_points);
    c->HK_stroke_path();
  }
  if (draws_minor_ticks && minor_tick_count != 0) HK_draw_minor_ticks(c);
  if (draws_major_ticks) HK_draw_major_ticks(c);
  if (draws_tick_labels && tick_label_graphics) tick_label_graphics->HK_draw_graphics(c);
  if (draws_title && title_graphic && title_graphic->draw_part) title_graphic->draw_part->HK_draw_in_context(c);
  // The overlay comes last so that it lies over the finished axis, and it is left out of print. An
  // edit part of another class is passed over by the cast.
  if (!c->is_printing)
    if (auto *edit = dynamic_cast<HK_Axis_Edit *>(axis->edit_part)) edit->HK_draw_edit_overlay(c);
}

// Strokes the points that the kind's layout left in major_tick_points and computes none itself.
// Without a style, the ticks are stroked with whatever attributes the context already has.
void HK_Axis_Draw::HK_draw_major_ticks(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  if (!c || !major_tick_points) return;
  if (major_tick_style) major_tick_style->HK_apply_stroke_attributes_to(c);
  c->HK_begin_path();
  c->HK_add_polyline_culled(major_tick_points);
  c->HK_stroke_path();
}

KOF_String_List *HK_Axis_Draw::get_KOF_key_table() { return axis_draw_keys(); }

// Writes the base part's values first and then its own in the order of Axis_Draw_Key. With a coder
// that is not a dictionary coder, only the base part's values are written.
void HK_Axis_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_encode_with_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = axis_draw_keys()->elements;
  c->KOF_prepare_nested_coder_for(nullptr);
  // Owned objects are written only when present, as are the styles, the formatter and the
  // autoscaler below.
  if (title_graphic) c->KOF_encode_object_for_key(title_graphic, k[k_axis_title_graphic]);
  c->KOF_encode_float_for_key_default(major_tick_length, k[k_axis_major_tick_length], 5.0f);
  c->KOF_encode_float_for_key_default(tick_label_gap, k[k_axis_tick_label_gap], 2.0f);
  c->KOF_encode_float_for_key_default(title_gap, k[k_axis_title_gap], 2.0f);
  c->KOF_encode_float_for_key_default(minor_tick_length, k[k_axis_minor_tick_length], 2.0f);
  c->KOF_encode_unsigned_for_key_default(minor_tick_count, k[k_axis_minor_tick_count], 0);
  if (major_tick_style) c->KOF_encode_object_for_key(major_tick_style, k[k_axis_major_tick_style]);
  if (minor_tick_style) c->KOF_encode_object_for_key(minor_tick_style, k[k_axis_minor_tick_style]);
  c->KOF_encode_float_for_key_default(reserved_factor, k[k_axis_reserved_factor], 1.0f);
  c->KOF_encode_float_for_key_default(reserved_offset_one, k[k_axis_reserved_offset_one], 0);
  c->KOF_encode_float_for_key_default(reserved_offset_two, k[k_axis_reserved_offset_two], 0);
  c->KOF_encode_unsigned_int_for_key_default(tick_direction, k[k_axis_tick_direction], HK_TICKS_OUTWARD);
  c->KOF_encode_unsigned_int_for_key_default(axis_placement, k[k_axis_placement], HK_AXIS_AT_MINIMUM_EDGE);
  c->KOF_encode_float_for_key_default(axis_offset, k[k_axis_offset], 0);
  c->KOT_encode_float_point_for_key(&axis_start_point, k[k_axis_start_point]);
  c->KOT_encode_float_point_for_key(&axis_end_point, k[k_axis_end_point]);
  c->KOF_encode_bool_for_key_default(draws_axis_line, k[k_axis_draws_line], 1);
  c->KOF_encode_bool_for_key_default(draws_major_ticks, k[k_axis_draws_major_ticks], 1);
  c->KOF_encode_bool_for_key_default(draws_minor_ticks, k[k_axis_draws_minor_ticks], 0);
  c->KOF_encode_bool_for_key_default(draws_tick_labels, k[k_axis_draws_tick_labels], 1);
  c->KOF_encode_bool_for_key_default(draws_title, k[k_axis_draws_title], 1);
  c->KOF_encode_bool_for_key_default(shows_first_label, k[k_axis_shows_first_label], 1);
  c->KOF_encode_bool_for_key_default(shows_middle_labels, k[k_axis_shows_middle_labels], 1);
  c->KOF_encode_bool_for_key_default(shows_last_label, k[k_axis_shows_last_label], 1);
  c->KOF_encode_bool_for_key_default(spare_flag_one, k[k_axis_spare_flag_one], 1);
  c->KOF_encode_bool_for_key_default(spare_flag_two, k[k_axis_spare_flag_two], 1);
  // Written with the default 0 while a new part starts with 1: a stored 0
  // reads back as 1, and both centre the title.
  c->KOF_encode_unsigned_int_for_key_default(title_alignment, k[k_axis_title_alignment], 0);
  c->KOF_encode_unsigned_int_for_key_default(label_anchor, k[k_axis_label_anchor], HK_LABEL_ANCHOR_MIDDLE);
  c->KOF_encode_double_for_key_default(label_shift, k[k_axis_label_shift], 0);
  c->KOF_encode_double_for_key_default(label_angle, k[k_axis_label_angle], 0);
  if (tick_label_formatter) c->KOF_encode_object_for_key(tick_label_formatter, k[k_axis_tick_label_formatter]);
  if (axis_autoscaler) c->KOF_encode_object_for_key(axis_autoscaler, k[k_axis_autoscaler]);
  c->KOF_encode_double_for_key_default(title_angle, k[k_axis_title_angle], 0);
}

// Hands the decoder the values and objects the part already holds, so KOT_init_with_master must
// have run before. Owned pointers are overwritten with what the decoder answers, since the object
// passed in may have been replaced.
void HK_Axis_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = axis_draw_keys()->elements;
  uint32_t s = 0;
  KOT_Graphic_Master *axis = axis_master_of(this);
  // The title decodes under the graph; every later object finds this part.
  c->KOF_prepare_nested_coder_for(axis ? axis->owner_graphic : nullptr);
  if (title_graphic) {
    // The decoder releases a title it replaces; anything but a label is
    // dropped and a new title made.
    ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(title_graphic, HK_Label::KOF_class_record(),
                                                                 k[k_axis_title_graphic], &s);
    // The same pointer means the title was decoded in place and nothing has to change. In the
    // other case the old pointer must not be used again, so it is overwritten at once, even with
    // null.
    if (read != title_graphic) {
      title_graphic = static_cast<KOT_Graphic_Master *>(read);
      if (!title_graphic) make_title();
    }
  }
  c->KOF_prepare_nested_coder_for(this);
  major_tick_length = c->KOF_decode_float_for_key_status(major_tick_length, k[k_axis_major_tick_length], &s);
  tick_label_gap = c->KOF_decode_float_for_key_status(tick_label_gap, k[k_axis_tick_label_gap], &s);
  title_gap = c->KOF_decode_float_for_key_status(title_gap, k[k_axis_title_gap], &s);
  minor_tick_length = c->KOF_decode_float_for_key_status(minor_tick_length, k[k_axis_minor_tick_length], &s);
  minor_tick_count = c->KOF_decode_unsigned_for_key_status(minor_tick_count, k[k_axis_minor_tick_count], &s);
  // A count of 10000 is accepted, but 10001 becomes 0 and not the limit, so the axis then has no
  // minor ticks at all.
  if (minor_tick_count > HK_AXIS_TICK_LIMIT) {
    hk_parts::fix_algorithm(ZQ_SEL("KOF_decode_values_from_coder:"), this,
                            "Archived minor tick count out of range, no minor ticks.");
    minor_tick_count = 0;
  }
  major_tick_style = axis_decode_style(this, c, major_tick_style, k[k_axis_major_tick_style], &s);
  minor_tick_style = axis_decode_style(this, c, minor_tick_style, k[k_axis_minor_tick_style], &s);
  reserved_factor = c->KOF_decode_float_for_key_status(reserved_factor, k[k_axis_reserved_factor], &s);
  reserved_offset_one = c->KOF_decode_float_for_key_status(reserved_offset_one, k[k_axis_reserved_offset_one], &s);
  reserved_offset_two = c->KOF_decode_float_for_key_status(reserved_offset_two, k[k_axis_reserved_offset_two], &s);
  tick_direction = c->KOF_decode_unsigned_int_for_key_status(tick_direction, k[k_axis_tick_direction], &s);
  axis_placement = c->KOF_decode_unsigned_int_for_key_status(axis_placement, k[k_axis_placement], &s);
  axis_offset = c->KOF_decode_float_for_key_status(axis_offset, k[k_axis_offset], &s);
  c->KOT_decode_float_point_for_key_status(&axis_start_point, k[k_axis_start_point], &s);
  c->KOT_decode_float_point_for_key_status(&axis_end_point, k[k_axis_end_point], &s);
  draws_axis_line = c->KOF_decode_bool_for_key_status(draws_axis_line, k[k_axis_draws_line], &s);
  draws_major_ticks = c->KOF_decode_bool_for_key_status(draws_major_ticks, k[k_axis_draws_major_ticks], &s);
  draws_minor_ticks = c->KOF_decode_bool_for_key_status(draws_minor_ticks, k[k_axis_draws_minor_ticks], &s);
  draws_tick_labels = c->KOF_decode_bool_for_key_status(draws_tick_labels, k[k_axis_draws_tick_labels], &s);
  draws_title = c->KOF_decode_bool_for_key_status(draws_title, k[k_axis_draws_title], &s);
  shows_first_label = c->KOF_decode_bool_for_key_status(shows_first_label, k[k_axis_shows_first_label], &s);
  shows_middle_labels = c->KOF_decode_bool_for_key_status(shows_middle_labels, k[k_axis_shows_middle_labels], &s);
  shows_last_label = c->KOF_decode_bool_for_key_status(shows_last_label, k[k_axis_shows_last_label], &s);
  spare_flag_one = c->KOF_decode_bool_for_key_status(spare_flag_one, k[k_axis_spare_flag_one], &s);
  spare_flag_two = c->KOF_decode_bool_for_key_status(spare_flag_two, k[k_axis_spare_flag_two], &s);
  title_alignment = c->KOF_decode_unsigned_int_for_key_status(title_alignment, k[k_axis_title_alignment], &s);
  // Held in a local variable until it has been checked, so the field never takes a value outside
  // the known anchors.
  const uint32_t anchor = c->KOF_decode_unsigned_int_for_key_status(label_anchor, k[k_axis_label_anchor], &s);
  // Accepts 1 to 3 and 101 to 103. For 102 the remainder is 2 and the value is within 103, so it
  // passes. 100 fails with a remainder of 0, and 203 has the remainder 3 but fails the upper
  // bound.
  if (anchor % HK_LABEL_ANCHOR_BETWEEN_TICKS >= 1 && anchor % HK_LABEL_ANCHOR_BETWEEN_TICKS <= 3 &&
      anchor <= HK_LABEL_ANCHOR_BETWEEN_TICKS + 3) {
    label_anchor = anchor;
  } else {
    hk_parts::fix_algorithm(ZQ_SEL("KOF_decode_values_from_coder:"), this,
                            "Archived label anchor out of range, labels anchored by their middle.");
    label_anchor = HK_LABEL_ANCHOR_MIDDLE;
  }
  label_shift = c->KOF_decode_double_for_key_status(label_shift, k[k_axis_label_shift], &s);
  label_angle = c->KOF_decode_double_for_key_status(label_angle, k[k_axis_label_angle], &s);
  tick_label_formatter = static_cast<HK_Tick_Label_Formatter *>(HK_decode_axis_companion(
      c, tick_label_formatter, HK_Tick_Label_Formatter::KOF_class_record(), k[k_axis_tick_label_formatter], &s));
  axis_autoscaler = static_cast<HK_Axis_Autoscaler *>(
      HK_decode_axis_companion(c, axis_autoscaler, HK_Axis_Autoscaler::KOF_class_record(), k[k_axis_autoscaler], &s));
  title_angle = c->KOF_decode_double_for_key_status(title_angle, k[k_axis_title_angle], &s);
  // Has to follow the reading of title_angle, the last of the values it checks, so that one call
  // and one report cover them all.
  refuse_unplaceable_geometry();
  // Fresh labels at the next layout.
  drop_tick_labels();
}

// ---- Master ----

HK_Class_Information *HK_Axis::HK_class_information() { return axis_record(); }

// The record is set up before the base initialiser runs, and its result is not needed here. Null
// is passed on when the base refuses.
HK_Axis *HK_Axis::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  axis_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Axis::get_KOF_key_table() { return axis_placeholder_keys(1); }

// Takes any object, null included: the first cast asks whether it is a graphic, the second whether
// its source part is that of an axis. The answer is borrowed from the graphic.
HK_Axis_Source *HK_axis_source_of(ZQ_Root *axis) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(axis);
  return m ? dynamic_cast<HK_Axis_Source *>(m->source_part) : nullptr;
}

HK_Axis_Draw *HK_axis_draw_of(ZQ_Root *axis) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(axis);
  return m ? dynamic_cast<HK_Axis_Draw *>(m->draw_part) : nullptr;
}

// Builds the shared tables and the title text ahead of their first use and ignores every phase but
// 1. Repeated calls do no harm, since each table is built only once, and asking for placeholder
// table 0 also builds table 1, which HK_Axis uses.
extern "C" void HK_axis_class_setup(int32_t phase) {
  if (phase != 1) return;
  axis_draw_keys();
  axis_placeholder_keys(0);
  axis_title_text();
}

// The second argument names the base class and has to agree with the class declaration in the
// header.
ZQ_DEFINE_CLASS(HK_Axis_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Axis_Draw, HK_Graphic_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Axis, HK_Graphic_Master, {}, {})
