/*
 * Carries a text from the source part, which owns and measures it, to the draw part, which keeps a
 * copy cut to the width of the shape box and places it there by alignment and margin. After a
 * change to the source, HK_pull_source_data has to run on the draw part, or it goes on showing the
 * old copy and font. The edit part shows highlights and emphasis by overwriting the live colours,
 * and keeps the user's text colour in saved_text_color meanwhile. Fonts are borrowed by the source
 * and retained by the wrapper the draw part gives to contexts.
 */
#include "engine/kinds/hk_label.h"

#include "arrays/families/kog_float_point_array.h"
#include "engine/kinds/hk_kit_font.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/kinds/internal/hk_part_steps.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_text_escaper_interface.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "foundation/core/kof_console.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_palette_resolver.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// The values are positions in the table of label_source_keys, so both lists have to keep the same
// order.
enum Label_Source_Key : uint32_t {
  k_label_text,
  k_label_character_kind,
  k_label_font,
  k_label_text_bounds,
  k_label_superscript_start,
  k_label_superscript_end,
  k_label_margin,
};

// One switch for all labels of the process, off at first. While it is on, encoding works out the
// character kind from the text again.
std::atomic<uint8_t> label_detects_kind_on_encode{0};

KOF_String_List *label_source_keys() {
  return hk_kinds::kept([] {
    return hk_kinds::make_key_table({"label_text", "label_character_kind", "label_font", "label_text_bounds",
                                     "label_superscript_start", "label_superscript_end", "label_margin"});
  });
}

KOF_String_List *label_draw_keys() {
  return hk_kinds::kept([] {
    return hk_kinds::make_key_table({"label_text_color", "label_alignment", "label_line_break_type"});
  });
}

// The same name as the draw part's colour key, but the entry of the edit part holds the saved
// colour and is written just while a highlight is on.
KOF_String_List *label_edit_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_key_table({"label_text_color"}); });
}

KOF_String_List *label_master_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] { table = hk_kinds::make_placeholder_table(); });
  return table;
}

// The fill colour of a label drawn into a hit-test context.
KOT_Color_Value *label_hit_fill_color() {
  static std::once_flag once;
  static KOT_Color_Value *color = nullptr;
  std::call_once(once, [] { color = HK_new_color(); });
  return color;
}

// The text a new label reads.
KOF_Widestring *label_new_text() {
  static std::once_flag once;
  static KOF_Widestring *text = nullptr;
  std::call_once(once, [] { text = (new KOF_Widestring)->KOF_init_from_utf8("label"); });
  return text;
}

HK_Kind_Descriptor *label_descriptor(uint8_t finish) {
  return hk_kinds::kept([&] { return hk_kinds::describe_edit("HK_Label_Edit", finish); });
}

// Each name stands with its length without the terminator, as "HK_Label" with 8, and the two have
// to change together. Null entries hold the places this kind does not fill.
HK_Class_Information *label_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Label", 8},         {"HK_Label_Source", 15}, {"HK_Label_Draw", 13},
      {nullptr, 0},            {nullptr, 0},            {nullptr, 0},
      {"HK_Label_Script", 15}, {"HK_Label_Edit", 13},   HK_UNDEFINED_CLASS(HK_Label_Control),
      {nullptr, 0},            {"ZQPUBLIC_Label", 14}};
  return HK_engine_class_information_for_run_mode(table);
}

// The fourth component is the alpha for RGB; the fifth is unused and 0, and the colour belongs to
// no palette.
KOT_Color_Record label_rgb(float r, float g, float b, float a) {
  return KOT_Color_Record{KOT_COLOR_MODEL_RGB, r, g, b, a, 0, KOT_COLOR_PALETTE_NONE, -1};
}

// The record with its alpha (by colour model) halved.
KOT_Color_Record label_alpha_halved(KOT_Color_Record c) {
  // Alpha sits in a different component for each colour model: for type 2 it is component_2, so
  // 0.8 there becomes 0.4. An unknown type comes back unchanged. The record is passed by value, so
  // the caller's own is not touched.
  switch (c.type) {
    case 0: case 3: case 10: case 13: c.component_4 *= 0.5f; break;
    case 1: case 11: c.component_5 *= 0.5f; break;
    case 2: case 12: c.component_2 *= 0.5f; break;
    default: break;
  }
  return c;
}

// Null when the master has no draw part of the right class, so callers test the result before use.
HK_Graphic_Attributes *label_attributes_of(ZQ_Root *master) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *draw = m ? dynamic_cast<HK_Graphic_Draw *>(m->draw_part) : nullptr;
  return draw ? draw->attributes : nullptr;
}

}  // namespace

// One character from 256 up makes the whole text wide. An e with an acute accent (233) keeps it
// Latin-1, while the euro sign (8364) makes it wide. A null or empty text is Latin-1.
uint32_t HK_detect_character_kind(KOF_Widestring *text) {
  if (!text) return HK_CHARACTERS_LATIN1;
  for (uint32_t i = 0; i < text->length; ++i)
    if (text->characters[i] >= 256) return HK_CHARACTERS_WIDE;
  return HK_CHARACTERS_LATIN1;
}

// Two thirds of the font size, rounded to a whole number: 12 gives 8 and 10 gives 7.
float HK_superscript_rise(float size) {
  return static_cast<float>(std::floor(static_cast<double>(size) * 0.666666666666 + 0.5));
}

// The end is inclusive, and {0, 0} stands for no superscript. For a length of 6, {3, 9} is clipped
// to {3, 5} and {6, 8} is refused. An empty text is refused by the start test, so length - 1
// cannot wrap around. On refusal the output stays untouched, and it may be null when just the
// answer matters.
bool HK_clip_superscript_range(HK_Superscript_Range range, uint32_t length, HK_Superscript_Range *clipped) {
  if ((range.start == 0 && range.end == 0) || range.start >= length || range.start > range.end) return false;
  if (range.end >= length) range.end = length - 1;
  if (clipped) *clipped = range;
  return true;
}

// ---- Source ----

HK_Label_Source *HK_Label_Source::KOT_init_with_master(ZQ_Root *master_object) {
  label_source_keys();
  if (!HK_Shape_Source::KOT_init_with_master(master_object)) return nullptr;
  character_kind = HK_CHARACTERS_WIDE;
  // The font is borrowed, so it is cleared here without a release.
  font = nullptr;
  superscript_range = {0, 0};
  text_bounds = KOT_Rectangle{{0, 0}, {0, 0}};
  text_margin = KOT_Point{0, 0};
  // From here on the text object exists; the setters write into it without testing for null.
  if (!text) text = (new KOF_Widestring)->KOF_init();
  return this;
}

// The font is not released, as the source holds no reference to it.
HK_Label_Source::~HK_Label_Source() { ZQ_RELEASE(text); }

uint8_t HK_Label_Source::get_HK_detects_kind_on_encode() { return label_detects_kind_on_encode.load(); }
void HK_Label_Source::set_HK_detects_kind_on_encode(uint8_t flag) { label_detects_kind_on_encode.store(flag); }

// Needs the font, so set that before measuring: without one the result is an empty rectangle. The
// shape box is not changed here.
KOT_Rectangle HK_Label_Source::HK_measure_text() {
  KOT_Rectangle r{{0, 0}, {0, 0}};
  if (!font) return r;
  if (text && text->length > 0) {
    double b[4] = {0, 0, 0, 0};
    font->KOT_text_bounds(text, b);
    r = KOT_Rectangle{{b[0], b[1]}, {b[2], b[3]}};
  }
  if (HK_clip_superscript_range(superscript_range, text ? text->length : 0, nullptr)) {
    const float s = font->font_size;
    // Makes room at the top for the raised part: at font size 12 the rise is 8, so 4 is added.
    r.maximum.y += static_cast<double>(s - HK_superscript_rise(s));
  }
  return r;
}

// Bounds from (0, -3) to (40, 9) with a margin of (2, 1) give a box from (-2, -4) to (42, 10).
// Uses text_bounds as stored, so measure first.
void HK_Label_Source::HK_fit_shape_to_text() {
  HK_reset_to_shape_rect(KOT_Rectangle{{text_bounds.minimum.x - text_margin.x, text_bounds.minimum.y - text_margin.y},
                                       {text_bounds.maximum.x + text_margin.x, text_bounds.maximum.y + text_margin.y}});
}

void HK_Label_Source::HK_set_text(KOF_Widestring *new_text) {
  // Passing the label's own text skips the copy onto itself and still measures and fits again.
  if (new_text && new_text != text) text->KOF_widestring_copy_from(new_text);
  if (!new_text) text->KOF_remove_all_elements();
  // The old range counted characters of the old text. It is cleared before measuring, so no
  // superscript height is added.
  superscript_range = {0, 0};
  text_bounds = HK_measure_text();
  HK_fit_shape_to_text();
}

void HK_Label_Source::HK_set_text_superscript_range(KOF_Widestring *new_text, HK_Superscript_Range range) {
  if (new_text && new_text != text) text->KOF_widestring_copy_from(new_text);
  if (!new_text) text->KOF_remove_all_elements();
  // Stored before measuring, because HK_measure_text adds height for a superscript. The range is
  // kept as given and clipped at each use.
  superscript_range = range;
  text_bounds = HK_measure_text();
  HK_fit_shape_to_text();
}

void HK_Label_Source::HK_set_value_text_prefix_suffix(double value, KOF_Widestring *prefix, KOF_Widestring *suffix) {
  char buffer[64] = {};
  QC_pretty_format_double(buffer, value);
  ZQ_Ref<KOF_Widestring> number((new KOF_Widestring)->KOF_init_from_utf8(buffer));
  // The prefix or suffix may be the label's own text: copied first.
  ZQ_Ref<KOF_Widestring> before((new KOF_Widestring)->KOF_init());
  ZQ_Ref<KOF_Widestring> after((new KOF_Widestring)->KOF_init());
  if (prefix) before->KOF_widestring_copy_from(prefix);
  if (suffix) after->KOF_widestring_copy_from(suffix);
  text->KOF_remove_all_elements();
  text->KOF_widestring_append_array(before.get());
  text->KOF_widestring_append_array(number.get());
  text->KOF_widestring_append_array(after.get());
  // The range is set aside while measuring, so the box gets no extra superscript height, and is
  // then put back for drawing. It stays in place over the new text, where HK_set_text would clear
  // it.
  const HK_Superscript_Range kept = superscript_range;
  superscript_range = {0, 0};
  text_bounds = HK_measure_text();
  superscript_range = kept;
  HK_fit_shape_to_text();
}

void HK_Label_Source::HK_update_text_bounds(uint32_t kind) {
  // A kind of 0 asks for detection from the text; any other value is taken as it is.
  character_kind = kind != 0 ? kind : HK_detect_character_kind(text);
  // Updates the bounds alone and leaves the shape box as it was. An empty text gives an empty
  // rectangle even when a superscript range is set.
  text_bounds = text && text->length > 0 ? HK_measure_text() : KOT_Rectangle{{0, 0}, {0, 0}};
}

KOF_String_List *HK_Label_Source::get_KOF_key_table() { return label_source_keys(); }

void HK_Label_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Source::KOF_encode_with_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String_List *keys = label_source_keys();
  // Encoding then changes the label itself as well as the archive.
  if (label_detects_kind_on_encode.load()) character_kind = HK_detect_character_kind(text);
  c->KOF_encode_object_for_key(text, keys->elements[k_label_text]);
  c->KOF_encode_unsigned_int_for_key_default(character_kind, keys->elements[k_label_character_kind], 1);
  // A label without a font writes no entry, and the source keeps the font it has when such an
  // archive is read.
  if (font) c->KOF_encode_object_for_key(font, keys->elements[k_label_font]);
  c->KOT_encode_box_for_key(&text_bounds, keys->elements[k_label_text_bounds]);
  c->KOF_encode_unsigned_for_key_default(superscript_range.start, keys->elements[k_label_superscript_start], 0);
  c->KOF_encode_unsigned_for_key_default(superscript_range.end, keys->elements[k_label_superscript_end], 0);
  c->KOT_encode_point_for_key(&text_margin, keys->elements[k_label_margin]);
}

void HK_Label_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Source::KOF_decode_values_from_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String_List *keys = label_source_keys();
  uint32_t s = 0;
  hk_parts::decode_in_place(c, text, keys->elements[k_label_text], &s);
  character_kind = c->KOF_decode_unsigned_int_for_key_status(character_kind, keys->elements[k_label_character_kind], &s);
  // Fonts decode to the cover's shared font, never one of our own.
  if (ZQ_Root *decoded = c->KOF_decode_object_for_key_status(nullptr, keys->elements[k_label_font], &s)) {
    if (auto *f = dynamic_cast<KOT_Font *>(decoded)) font = f;
    decoded->KOF_release();
  }
  c->KOT_decode_box_for_key_status(&text_bounds, keys->elements[k_label_text_bounds], &s);
  superscript_range.start =
      c->KOF_decode_unsigned_for_key_status(superscript_range.start, keys->elements[k_label_superscript_start], &s);
  superscript_range.end =
      c->KOF_decode_unsigned_for_key_status(superscript_range.end, keys->elements[k_label_superscript_end], &s);
  c->KOT_decode_point_for_key_status(&text_margin, keys->elements[k_label_margin], &s);
  // Runs last because it needs the text, font and range. The bounds it measures take the place of
  // the archived ones, while the archived kind is kept unless it is 0.
  HK_update_text_bounds(character_kind);
}

// ---- Draw ----

HK_Label_Draw *HK_Label_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  label_draw_keys();
  label_hit_fill_color();
  if (!HK_Shape_Draw::KOT_init_with_master(master_object)) return nullptr;
  // In HK_label_text_corner this is row 2, column 0: the text sits at the margin from the minimum
  // corner of the box.
  text_alignment = 7;
  line_break_type = 0;
  character_kind = HK_CHARACTERS_WIDE;
  // Made once and kept if initialisation runs again, so the earlier object is not lost.
  if (!text_color) text_color = HK_new_color();
  if (!display_text) display_text = (new KOF_Widestring)->KOF_init();
  ZQ_RELEASE(byte_text);
  if (attributes) attributes->stroke_mode = 0;
  return this;
}

HK_Label_Draw::~HK_Label_Draw() {
  ZQ_RELEASE(text_color);
  ZQ_RELEASE(display_text);
  ZQ_RELEASE(byte_text);
  ZQ_RELEASE(context_font);
}

// Looked up through the master at each call, so a replaced source part is noticed. Null when the
// master or a label source is missing.
HK_Label_Source *HK_Label_Draw::label_source() const {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  return m ? dynamic_cast<HK_Label_Source *>(m->source_part) : nullptr;
}

// The row is the line break type and the column follows the alignment, with 1, 4 and 7 in the
// first. Type 1 with alignment 8 gives mode 1, and type 3 with alignment 7 gives mode 10. Types 2
// and 4 give the same mode in each column, and a type from 5 up is returned as the mode itself.
uint32_t HK_label_cutting_mode(uint32_t type, uint32_t alignment) {
  const int column = (alignment == 2 || alignment == 5 || alignment == 8)   ? 1
                     : (alignment == 3 || alignment == 6 || alignment == 9) ? 2
                                                                            : 0;
  static const uint32_t modes[5][3] = {{0, 0, 0}, {8, 1, 7}, {2, 2, 2}, {10, 3, 9}, {4, 4, 4}};
  return type < 5 ? modes[type][column] : type;
}

// Alignments 1 to 9 run through a three by three grid row by row, the first row at the largest y;
// others count as 7. In a 100 by 40 box with a 60 by 10 text and margin (5, 4), alignment 3 gives
// (35, 26) and alignment 5 gives (20, 15). Centring takes no account of the margin.
KOT_Point HK_label_text_corner(uint32_t alignment, double W, double H, double w, double h, KOT_Point margin) {
  if (alignment < 1 || alignment > 9) alignment = 7;
  const uint32_t row = (alignment - 1) / 3, column = (alignment - 1) % 3;
  const double xs[3] = {margin.x, (W - w) / 2, W - w - margin.x};
  const double ys[3] = {H - h - margin.y, (H - h) / 2, margin.y};
  return KOT_Point{xs[column], ys[row]};
}

void HK_Label_Draw::HK_apply_default_frame() {
  HK_Label_Source *source = label_source();
  // Works on untransformed geometry and leaves it affine, so a second call returns here. A box
  // already at the origin is also left alone.
  if (!source || source->geometry_kind != HK_GEOMETRY_UNTRANSFORMED) return;
  const KOT_Rectangle box = source->shape_rect;
  if (box.minimum.x == 0 && box.minimum.y == 0) return;
  if (coordinate_mapping) {
    // Keeps the scale of the view-to-data map in the source; draw_label_text later multiplies it
    // into the text's transform.
    const KOT_Affine v = coordinate_mapping->get_HK_view_to_data_map();
    source->shape_scale = KOT_Point{v.a11, v.a22};
  }
  // The order matters: the box is first moved to the origin while the geometry is still
  // untransformed, then the kind changes, then the old place is set as the frame. A box from (30,
  // 40) to (130, 60) becomes (0, 0) to (100, 20) and is then framed at its old place.
  source->HK_set_frame(KOT_Rectangle{{0, 0}, {box.maximum.x - box.minimum.x, box.maximum.y - box.minimum.y}});
  source->geometry_kind = HK_GEOMETRY_AFFINE;
  source->HK_set_frame(box);
}

void HK_Label_Draw::HK_pull_source_data() {
  HK_Label_Source *source = label_source();
  // Reset at each pull, so the wide kind that a cut may set further down does not outlast it.
  character_kind = source ? source->character_kind : HK_CHARACTERS_WIDE;
  HK_Shape_Draw::HK_pull_source_data();
  HK_update_view_frame();
  if (!source) {
    display_text->KOF_remove_all_elements();
  } else {
    const KOT_Rectangle &b = source->shape_rect;
    // The margin counts on both sides: a box 100 wide with a margin of 5 leaves 90.
    const double available = (b.maximum.x - b.minimum.x) - 2 * source->text_margin.x;
    const double width = source->text_bounds.maximum.x - source->text_bounds.minimum.x;
    // A text as wide as its box fits: the font would cut it to nothing.
    if (line_break_type == 0 || !source->font || static_cast<float>(width) <= static_cast<float>(available)) {
      display_text->KOF_widestring_copy_from(source->text);
      return finish_pull();
    }
    // The cut goes into display_text and the source keeps its whole text, so a wider box can show
    // more of it at the next pull.
    const uint32_t mode = HK_label_cutting_mode(line_break_type, text_alignment);
    const uint8_t cut = source->font->KOT_fit_text_into_mode_kind_width_max_width(
        source->text, display_text, mode, character_kind, static_cast<float>(width), static_cast<float>(available));
    // These three modes are the ones of line break type 3. A text cut in one of them is drawn as
    // wide characters, whatever kind the source has.
    if (cut && (mode == 3 || mode == 9 || mode == 10)) character_kind = HK_CHARACTERS_WIDE;
  }
  finish_pull();
}

// Both ways through HK_pull_source_data end here, after display_text has changed.
void HK_Label_Draw::finish_pull() {
  HK_Label_Source *source = label_source();
  // The byte form was made from the former display_text; dropping it lets the next draw make it
  // again.
  ZQ_RELEASE(byte_text);
  if (!source || !source->font) {
    ZQ_RELEASE(context_font);
  } else if (!context_font || context_font->kit_font != source->font) {
    ZQ_RELEASE(context_font);
    context_font = (new HK_Kit_Font)->HK_init_with_font(source->font);
  }
}

void HK_Label_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  HK_Label_Source *source = label_source();
  if (!c || !m || !source || !attributes || !does_draw) return;
  // On screen a cached image stands in first; only without one does an
  // edit part that draws through itself take the drawing.
  if (!hk_kinds::draws_itself(this, m, c, hk_kinds::Edit_Stand_In::cache_or_draw)) return;
  HK_Graphic_Attributes *p = attributes;
  // Tells whether the context was already inside a gradient fill on entry. The text is then left
  // out, and the graphics state is neither saved nor restored here.
  const bool gradient_active = c->gradient_fill_active != 0;
  const uint32_t n = source->text ? source->text->length : 0;
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(p);
  // A gradient needs style attributes of type 2, a fill, and a gradient type other than 0, 1 and
  // 7. Everything else with a fill takes the plain fill.
  const bool gradient = style && style->attributes_type == 2 && p->fill_mode != 0 && style->gradient_type != 0 &&
                        style->gradient_type != 1 && style->gradient_type != 7;
  // Clipping is set up for the text's sake, so an empty label skips it.
  const bool clipping = p->clip_mode != 0 && n > 0;
  const KOT_Rectangle graphic_rect = m->bounds_part ? m->bounds_part->bounds.graphic : KOT_Rectangle{};
  if (clipping) {
    // Paired with the restore at the end, which has the same conditions. A return added between
    // the two would leave the clip in the context.
    if (!gradient_active) c->HK_save_graphics_state();
    p->HK_apply_clip_attributes_to(c);
    add_outline(c);
    c->HK_clip_to_path();
  }
  if (p->fill_mode != 0 && !gradient) {
    p->HK_apply_fill_attributes_to(c);
    add_outline(c);
    c->HK_fill_path();
  } else if (gradient) {
    // The outline has to be added between the begin and end calls, and the end call gets the
    // graphic bounds to fill in.
    style->HK_begin_gradient_fill(c);
    add_outline(c);
    style->HK_end_gradient_fill_in_rect(c, graphic_rect);
  }
  if (p->stroke_mode != 0) {
    p->HK_apply_stroke_attributes_to(c);
    add_outline(c);
    c->HK_stroke_path();
  }
  // Drawn after fill and stroke so that it lies over them, and before the restore so that the clip
  // still holds.
  if (n > 0 && !gradient_active) draw_label_text(c, source);
  if (clipping && !gradient_active) c->HK_restore_graphics_state();
}

void HK_Label_Draw::draw_label_text(HK_Drawing_Context *c, HK_Label_Source *source) {
  KOT_Rectangle tb = source->text_bounds;
  const KOT_Rectangle &box = source->shape_rect;
  const KOT_Point margin = source->text_margin;
  const double W = box.maximum.x - box.minimum.x, H = box.maximum.y - box.minimum.y;
  if (line_break_type != 0) {
    const float limit = static_cast<float>(W - 2 * margin.x);
    // Treats a text that is too wide as being as wide as its room, since display_text was cut to
    // that. With a limit of 90, a text 140 wide is aligned as 90 wide.
    if (tb.maximum.x - tb.minimum.x > limit) tb.maximum.x = tb.minimum.x + limit;
  }
  const double w = tb.maximum.x - tb.minimum.x, h = tb.maximum.y - tb.minimum.y;
  const KOT_Point corner = HK_label_text_corner(text_alignment, W, H, w, h, margin);
  double x = corner.x;
  // Turns the lower edge of the text into its base line: with a lowest point of -3 and a corner at
  // y 4, the text starts at y 7.
  const double y = corner.y - tb.minimum.y;
  KOT_Affine t = draw_transform;
  if (geometry_kind == HK_GEOMETRY_UNTRANSFORMED) {
    // Untransformed geometry has its points in place already, so the text is just moved to the
    // first outline point, or to the origin without points.
    const KOG_Float_Point first = outline_points && outline_points->get_KOF_length() > 0
                                      ? outline_points->get_KOG_float_point_storage()[0]
                                      : KOG_Float_Point{0, 0};
    t = KOT_Affine{1, 0, 0, 1, first.x, first.y};
  } else if (source->shape_scale.x != 1 || source->shape_scale.y != 1) {
    // Scales the columns and leaves the move alone, so the text grows in its own space and the
    // label stays where it is.
    t.a11 *= source->shape_scale.x;
    t.a21 *= source->shape_scale.x;
    t.a12 *= source->shape_scale.y;
    t.a22 *= source->shape_scale.y;
  }
  // For hit testing the outline is filled in place of the letters, so the gaps between them count
  // as part of the label. No font or text colour is needed for it.
  if (c->render_purpose == 2) {
    c->HK_set_fill_color(label_hit_fill_color());
    add_outline(c);
    c->HK_fill_path();
    return;
  }
  attributes->HK_apply_fill_attributes_to(c);
  c->HK_set_text_color(text_color);
  c->HK_set_font(context_font);
  auto *m = static_cast<KOT_Graphic_Master *>(master);
  const KOT_Rectangle f = m->bounds_part ? m->bounds_part->bounds.frame : KOT_Rectangle{};
  const KOG_Rect frame{{f.minimum.x, f.minimum.y}, {f.maximum.x, f.maximum.y}};
  const KOG_Rect bounds{{tb.minimum.x, tb.minimum.y}, {tb.maximum.x, tb.maximum.y}};
  const KOG_Point mg{margin.x, margin.y};
  KOF_Widestring *source_text = source->text;
  HK_Superscript_Range range{0, 0};
  const bool raised = HK_clip_superscript_range(source->superscript_range, source_text->length, &range);
  // The plain case draws display_text, the cut copy. With a superscript the pieces come from the
  // whole source text, because the range counts its characters.
  if (!raised || !source->font) {
    if (c->output_kind == 4) {
      HK_Text_Escaper_Interface *escaper = c->get_HK_text_escaper();
      if (!escaper || display_text->length == 0) return;
      // Made at the first such draw and reused until finish_pull drops it.
      if (!byte_text) {
        // The context's escaper makes the UTF-8 once; the page writer
        // escapes every text it writes, so escaping here as well would
        // show the entities themselves on the page.
        byte_text = (new KOF_String)->KOF_init_with_capacity(2 * display_text->length + 1);
        // The escaper belongs to the context, so its own target is put back once the text is
        // written.
        KOF_String *kept_target = escaper->get_KOF_target_string();
        escaper->set_KOF_target_string(byte_text);
        escaper->KOF_encode_widestring(display_text);
        escaper->set_KOF_target_string(kept_target);
      }
      if (byte_text->length == 0) return;
      c->HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(
          byte_text, outline_points, HK_CHARACTERS_BYTES, KOG_Point{x, y}, mg, bounds, frame, t);
      return;
    }
    c->HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(display_text, outline_points, character_kind,
                                                                      KOG_Point{x, y}, mg, bounds, frame, t);
    return;
  }
  // The source text in up to three pieces, the middle one raised; each
  // piece refers to the text's characters without copying them.
  const double rise = HK_superscript_rise(source->font->font_size);
  // Answers the width of what it drew, which is how far the next piece has to move on.
  auto piece = [&](uint32_t from, uint32_t count, double px, double py) -> double {
    // Linked to the source's characters, so the source text must not change until the draw call is
    // done.
    ZQ_Ref<KOF_Widestring> part((new KOF_Widestring)->KOF_widestring_init_link_to_count(source_text->characters + from, count));
    c->HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(part.get(), outline_points, character_kind,
                                                                      KOG_Point{px, py}, mg, bounds, frame, t);
    return source->font->KOT_width_of_text(part.get());
  };
  // In a text of 5 characters with the range {1, 2}, the pieces are character 0, then 1 to 2
  // raised, then 3 to 4. An empty first or last piece is skipped.
  if (range.start > 0) x += piece(0, range.start, x, y);
  // One more than the difference, because the end is inclusive.
  const double raised_width = piece(range.start, range.end - range.start + 1, x, y + rise);
  if (range.end + 1 < source_text->length)
    piece(range.end + 1, source_text->length - range.end - 1, x + raised_width, y);
}

KOF_String_List *HK_Label_Draw::get_KOF_key_table() { return label_draw_keys(); }

// The display text, byte text and context font are derived from the source and not written; a pull
// makes them again.
void HK_Label_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Draw::KOF_encode_with_coder(coder);
  KOF_String_List *keys = label_draw_keys();
  coder->KOF_encode_object_for_key(text_color, keys->elements[0]);
  coder->KOF_encode_unsigned_int_for_key_default(text_alignment, keys->elements[1], 7);
  coder->KOF_encode_unsigned_int_for_key_default(line_break_type, keys->elements[2], 0);
}

void HK_Label_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Draw::KOF_decode_values_from_coder(coder);
  KOF_String_List *keys = label_draw_keys();
  uint32_t s = 0;
  // Reads into the colour object already held, so others that point to it see the archived colour.
  hk_parts::decode_in_place(coder, text_color, keys->elements[0], &s);
  text_alignment = coder->KOF_decode_unsigned_int_for_key_status(text_alignment, keys->elements[1], &s);
  line_break_type = coder->KOF_decode_unsigned_int_for_key_status(line_break_type, keys->elements[2], &s);
}

// ---- Edit ----

HK_Kind_Descriptor *HK_Label_Edit::HK_kind_descriptor() { return label_descriptor(0); }

HK_Label_Draw *HK_Label_Edit::label_draw() const {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  return m ? dynamic_cast<HK_Label_Draw *>(m->draw_part) : nullptr;
}

ZQ_Root *HK_Label_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t, ZQ_Root *parent) {
  KOT_Graphic_Master *graphic = HK_new_edited_graphic_of_kind(kind, parent);
  if (!graphic) return nullptr;
  auto *source = dynamic_cast<HK_Label_Source *>(graphic->source_part);
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  // Comes before the text is set, as HK_set_text measures with this font and would get empty
  // bounds without one.
  if (source && cover) source->font = cover->get_KOT_default_font();
  // The words are copied into the label's own text, so editing one label does not change the
  // shared default.
  if (source) source->HK_set_text(label_new_text());
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
  return graphic;
}

void HK_Label_Edit::HK_did_edit(KOT_Palette_Resolver *resolver) {
  HK_Shape_Edit::HK_did_edit(resolver);
  HK_Label_Draw *draw = label_draw();
  if (resolver && draw && draw->text_color) resolver->KOT_resolve_palette_color(draw->text_color);
}

uint8_t HK_Label_Edit::HK_set_highlight(uint32_t mode) {
  if (highlight_style == HK_HIGHLIGHT_OFF) return 0;
  HK_Label_Draw *draw = label_draw();
  KOT_Color_Value *text_color = draw ? draw->text_color : nullptr;
  // Saved while no highlight is on; later the live colour may be the highlight's and not the
  // user's.
  if (highlight_mode == 0 && text_color) saved_text_color = HK_color_record(text_color);
  // Mode 1 applies the present highlight again.
  if (mode == 1) mode = highlight_mode;
  const uint8_t result = HK_Shape_Edit::HK_set_highlight(mode);
  if (mode == 0) {
    if (text_color) saved_text_color = HK_color_record(text_color);
    return result;
  }
  if (mode == 4) {
    // Highlight 4 shows white text, and on a label with fill mode 1 also a dark fill. The
    // highlight modes other than 0 and 4 put the saved text colour back.
    if (text_color) HK_set_color_record(text_color, label_rgb(1, 1, 1, 1));
    HK_Graphic_Attributes *a = label_attributes_of(master);
    if (a && a->fill_mode == 1 && a->fill_color) HK_set_color_record(a->fill_color, label_rgb(0.21f, 0.27f, 0.31f, 1.0f));
  } else if (text_color) {
    HK_set_color_record(text_color, saved_text_color);
  }
  return 1;
}

uint8_t HK_Label_Edit::HK_set_emphasis(uint32_t mode) {
  if (highlight_style == HK_HIGHLIGHT_OFF) return 0;
  if (mode == 1) mode = emphasis_mode;
  if (mode == 3) {
    // Emphasis 3 shows a label in highlight 4 with the look of highlight 3. HK_set_highlight is
    // used for the look, then highlight_mode is set back to 4 so that the real highlight is not
    // forgotten.
    if (highlight_mode == 4) {
      const uint8_t result = HK_set_highlight(3);
      highlight_mode = 4;
      emphasis_mode = 3;
      return result;
    }
    emphasis_mode = 3;
    return 0;
  }
  HK_Graphic_Attributes *a = label_attributes_of(master);
  HK_Label_Draw *draw = label_draw();
  // A label without fill shows an emphasis in its text colour: the colour
  // it had before is kept, each emphasis starts from it and the normal
  // look brings it back (a disabled look is undone, never halved again).
  const bool text_shows = a && draw && a->fill_mode == 0 && draw->text_color;
  // Mode 2 returns to the normal look: the text colour comes back first, then the present
  // highlight is applied over it.
  if (mode == 2) {
    // Emphasis 0 and 3 did not colour the text through this method, so there is nothing to undo
    // after them.
    if (text_shows && emphasis_mode != 0 && emphasis_mode != 3) HK_set_color_record(draw->text_color, saved_text_color);
    const uint8_t result = HK_set_highlight(highlight_mode);
    emphasis_mode = 0;
    return result;
  }
  if (mode == 0) {
    emphasis_mode = 0;
    return 0;
  }
  // Moving from one colour emphasis to another does not save again, or the first one's colour
  // would be taken for the user's.
  if (text_shows && (emphasis_mode == 0 || emphasis_mode == 3) && highlight_mode == 0)
    saved_text_color = HK_color_record(draw->text_color);
  emphasis_mode = mode;
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  // A cache state of 0 is left alone and any other becomes 3, since the colours set below change
  // the label's look.
  if (m && m->bounds_part && m->bounds_part->image_cache_state != 0) m->bounds_part->image_cache_state = 3;
  if (!a || !draw) return 1;
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(a);
  KOT_Color_Value *target = draw->text_color;
  if (a->fill_mode != 0) {
    const uint32_t g = saved_gradient_type;
    // With a fill, the emphasis goes to the fill colour in the plain cases and to the gradient's
    // end colour otherwise. Without one it stays on the text.
    const bool plain = highlight_mode == 3 || highlight_mode == 4 || g == 0 || g == 1 || g == 7;
    target = plain || !style ? a->fill_color : style->gradient_end_color;
  }
  if (target) {
    KOT_Color_Record c;
    switch (mode) {
      case 5: c = label_rgb(0, 1, 0, 1); break;
      case 6: c = label_rgb(0, 0, 1, 1); break;
      case 7: c = label_rgb(1, 0, 0, 1); break;
      // Text shown without a fill is halved from the saved colour, so asking for mode 8 twice
      // turns an alpha of 1 into 0.5 and not 0.25.
      case 8: c = label_alpha_halved(text_shows && target == draw->text_color ? saved_text_color : HK_color_record(target)); break;
      default: c = label_rgb(1, 1, 0, 1); break;
    }
    HK_set_color_record(target, c);
  }
  if (a->fill_mode != 0 && draw->text_color)
    HK_set_color_record(draw->text_color, mode == 8 ? label_alpha_halved(saved_text_color) : saved_text_color);
  return 1;
}

void HK_Label_Edit::HK_size_to_fit() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *source = m ? dynamic_cast<HK_Label_Source *>(m->source_part) : nullptr;
  if (!source) return;
  // Read before the fit resets the shape. With the corner at (30, 40) and a fitted box from (-2,
  // -4) to (42, 10), the new frame runs from (30, 40) to (74, 54), so the label grows or shrinks
  // away from that corner.
  const KOT_Point corner = m->bounds_part ? m->bounds_part->bounds.reference.minimum : KOT_Point{0, 0};
  source->HK_fit_shape_to_text();
  const KOT_Rectangle box = source->shape_rect;
  source->HK_set_frame(KOT_Rectangle{corner, {corner.x + box.maximum.x - box.minimum.x,
                                              corner.y + box.maximum.y - box.minimum.y}});
  if (m->draw_part) m->draw_part->HK_pull_source_data();
}

ZQ_Root *HK_Label_Edit::HK_vertex_index_helper_font() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *source = m ? dynamic_cast<HK_Label_Source *>(m->source_part) : nullptr;
  return source ? source->font : nullptr;
}

void HK_Label_Edit::HK_set_label_font_refit(ZQ_Root *font, uint8_t refit) {
  auto *new_font = dynamic_cast<KOT_Font *>(font);
  // An object that is no font is refused, while null is accepted and takes the font away, which
  // makes the bounds empty.
  if (font && !new_font) return;
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *source = m ? dynamic_cast<HK_Label_Source *>(m->source_part) : nullptr;
  if (!source) return;
  source->font = new_font;
  source->text_bounds = source->HK_measure_text();
  // Without a refit the bounds are new but the shape box stays, and the draw part keeps its former
  // font until the next pull.
  if (refit != 1) return;
  source->HK_reset_to_shape_rect(source->text_bounds);
  if (m->draw_part) m->draw_part->HK_pull_source_data();
}

void HK_Label_Edit::HK_prototypes_menu_title(KOF_Widestring *title) {
  if (!title) return;
  HK_Kind_Descriptor *d = label_descriptor(0);
  if (KOF_Widestring *kind = d ? d->HK_title_at(editor_variant) : nullptr) title->KOF_widestring_append_array(kind);
  if (is_prototype == 1) title->KOF_append_c_string(KOF_note(" Prototypes"));
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  KOF_Widestring *name = m && m->name_part ? m->name_part->get_HK_name() : nullptr;
  auto *source = m ? dynamic_cast<HK_Label_Source *>(m->source_part) : nullptr;
  // A name wins over the text, and without either the brackets are left out. With a kind title of
  // "Label", a prototype, no name, the text "label" and a widget name "w1", the title gains "Label
  // Prototypes (label) ; w1".
  KOF_Widestring *shown = name && name->length > 0 ? name : source && source->text && source->text->length > 0 ? source->text : nullptr;
  if (shown) {
    title->KOF_append_c_string(KOF_note(" ("));
    title->KOF_widestring_append_array(shown);
    title->KOF_append_c_string(KOF_note(")"));
  }
  KOF_Widestring *widget_name = m && m->name_part ? m->name_part->get_KOT_widget_name() : nullptr;
  if (widget_name && widget_name->length > 0) {
    title->KOF_append_c_string(KOF_note(" ; "));
    title->KOF_widestring_append_array(widget_name);
  }
}

KOF_String_List *HK_Label_Edit::get_KOF_key_table() { return label_edit_keys(); }

void HK_Label_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Edit::KOF_encode_with_coder(coder);
  // While a highlight is on, the live text colour may be the highlight's, so the user's colour is
  // archived here. Without one the draw part's colour entry is enough.
  if (highlight_mode == 0) return;
  ZQ_Ref<KOT_Color_Value> saved(HK_new_color());
  HK_set_color_record(saved.get(), saved_text_color);
  coder->KOF_encode_object_for_key(saved.get(), label_edit_keys()->elements[0]);
}

void HK_Label_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Edit::KOF_decode_values_from_coder(coder);
  HK_Label_Draw *draw = label_draw();
  // Tested after the base class has decoded, as the entry matters just for a label archived with a
  // highlight.
  if (highlight_mode == 0) return;
  // The archive holds the user's colour while a highlight shows another:
  // it becomes the saved colour and the text's colour again, whatever
  // object the coder answers for it.
  uint32_t s = 0;
  // Read into a colour of its own (the decode takes that reference and
  // answers the object to keep), so coders that do not read class names
  // read it too.
  KOT_Color_Value *fresh = HK_new_color();
  // Without the entry, the text's colour stays and is the saved one.
  HK_set_color_record(fresh, draw && draw->text_color ? HK_color_record(draw->text_color) : saved_text_color);
  ZQ_Root *read = coder->KOF_decode_object_for_key_status(fresh, label_edit_keys()->elements[0], &s);
  if (auto *color = dynamic_cast<KOT_Color_Value *>(read)) {
    saved_text_color = HK_color_record(color);
    if (draw && draw->text_color) HK_set_color_record(draw->text_color, saved_text_color);
  }
  // Releases whichever object the coder answered; its colour has been copied out as a record by
  // then.
  if (read) read->KOF_release();
}

// ---- Master ----

HK_Class_Information *HK_Label::HK_class_information() { return label_record(); }

HK_Label *HK_Label::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  label_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Label::get_KOF_key_table() { return label_master_keys(); }

// Phase 1 builds the key tables, shared colour, default text and descriptor ahead of use; other
// phases do nothing. The master's key table and the class record are made when first asked for.
extern "C" void HK_label_class_setup(int32_t phase) {
  if (phase != 1) return;
  label_source_keys();
  label_draw_keys();
  label_edit_keys();
  label_hit_fill_color();
  label_new_text();
  label_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Label_Source, HK_Shape_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Label_Draw, HK_Shape_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Label_Edit, HK_Shape_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Label, HK_Graphic_Master, {}, {})
