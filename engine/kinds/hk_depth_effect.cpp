/*
 * Paints a graphic's shadow by running the draw part's own drawing operation several times under a
 * shifted transform, with the attributes record altered for the duration. Settings come from the
 * defaults, from the style record of a graphic's draw part, or from a coder. The draw part is
 * borrowed, and shares_color decides whether the colour is borrowed too, so initialisation,
 * setter, decoding and destructor must agree on that flag. Painting works on the live record and
 * context, so whatever it changes has to be put back before it returns.
 */
#include "engine/kinds/hk_depth_effect.h"

#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_drawing_context.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cmath>
#include <mutex>

namespace {

// These index the names array in depth_keys, so both must keep the same order; depth_key_total is
// the number of names.
enum { depth_key_mode, depth_key_angle, depth_key_offset, depth_key_count, depth_key_opacity, depth_key_color, depth_key_total };

KOF_String_List *depth_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  // The table is built on the first call, whichever thread makes it, and later calls return the
  // same pointer.
  std::call_once(once, [] {
    static const char *const names[] = {"depth_effect_mode",  "depth_effect_angle",   "depth_effect_offset",
                                        "depth_effect_count", "depth_effect_opacity", "depth_effect_color"};
    table = hk_parts::make_key_table(names, depth_key_total);
  });
  return table;
}

KOF_String *depth_key(int i) { return depth_keys()->elements[i]; }

constexpr double depth_default_angle = 0.5235987755982989;

}  // namespace

HK_Depth_Effect *HK_Depth_Effect::KOF_init() {
  depth_keys();
  if (!ZQ_Root::KOF_init()) return nullptr;
  draw_part = nullptr;
  // The flag is tested before it is reset below, so initialising again releases an owned colour
  // but leaves a borrowed one alone.
  if (color && !shares_color) color->KOF_release();
  color = HK_new_color();
  shares_color = 0;
  mode = 0;
  angle = depth_default_angle;
  offset = 10.0f;
  count = 5.0f;
  opacity = 0.6f;
  return this;
}

HK_Depth_Effect *HK_Depth_Effect::HK_init_with_graphic_master(ZQ_Root *master) {
  if (!KOF_init()) return nullptr;
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  draw_part = m ? m->draw_part : nullptr;
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  // Without a style record the defaults from KOF_init stay, including the effect's own colour.
  if (auto *style = draw ? dynamic_cast<HK_Graphic_Style_Attributes *>(draw->attributes) : nullptr) {
    mode = style->shadow_type;
    angle = style->shadow_angle;
    offset = style->shadow_offset;
    count = style->shadow_diffusion;
    // The colour made by KOF_init is released here because the pointer is about to be replaced by
    // the record's, which is not retained.
    ZQ_RELEASE(color);
    color = style->shadow_color;
    shares_color = 1;
  }
  opacity = 0.6f;
  return this;
}

HK_Depth_Effect::~HK_Depth_Effect() {
  if (!shares_color) ZQ_RELEASE(color);
}

void HK_Depth_Effect::set_HK_depth_effect_color(KOT_Color_Value *value) {
  if (value == color) return;
  // Retaining comes before releasing the old colour. While the colour is shared neither happens,
  // and the pointer is simply swapped.
  if (value && !shares_color) value->KOF_retain();
  if (!shares_color) ZQ_RELEASE(color);
  color = value;
}

// Halves round up: 2.5 gives 3 and 0.4 gives 0. The limit is checked on the double, so a huge or
// infinite count is never cast to int32_t.
int32_t HK_Depth_Effect::HK_depth_copy_count(float value) {
  const double rounded = std::floor(static_cast<double>(value) + 0.5);
  if (!(rounded > 0)) return 0;  // negative, zero or NaN
  return rounded >= HK_DEPTH_EFFECT_MAX_COPIES ? HK_DEPTH_EFFECT_MAX_COPIES : static_cast<int32_t>(rounded);
}

void HK_Depth_Effect::HK_draw_depth_copies_in_context_selector(HK_Drawing_Context *context, ZQ_Selector operation) {
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  HK_Graphic_Attributes *record = draw ? draw->attributes : nullptr;
  if (!context || !record || !operation) return;
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(record);
  const double step_x = static_cast<double>(offset) * std::cos(angle);
  const double step_y = static_cast<double>(offset) * std::sin(angle);
  const int32_t n = HK_depth_copy_count(count);
  const uint32_t saved_mode = style ? style->shadow_type : 0, saved_gradient = style ? style->gradient_type : 0;
  const uint32_t saved_stroke = record->stroke_mode, saved_fill = record->fill_mode;
  if (style) {
    style->shadow_type = 0;
    style->gradient_type = 0;
  }
  record->stroke_mode = 2;
  record->fill_mode = 0;
  // With offset 10 and the default angle the shift is about 8.66 by 5.
  context->HK_concat_transform(KOT_Affine{1, 0, 0, 1, step_x, step_y});
  // The context lightens each copy by its index over the effect's own count;
  // a count that is not a number falls back to the copies painted.
  context->set_HK_depth_pass_count(std::isfinite(count) ? count : static_cast<float>(n));
  context->set_HK_depth_opacity(opacity);
  ZQ_Root *target = context;
  void *args[] = {&target};
  // A count of 5 runs passes 4, 3, 2, 1 here with fill mode 0, then pass 0 below. For a count of 0
  // or 1 the loop is skipped, but pass 0 is still painted.
  for (int32_t i = n - 1; i >= 1; --i) {
    context->set_HK_depth_pass(i);
    draw_part->KOF_perform_selector_with_arguments(operation, "v@", args, nullptr);
  }
  context->set_HK_depth_pass(0);
  // Only the fill mode returns before the last pass, so that copy is filled as the graphic is; the
  // stroke mode stays at 2 until the end.
  record->fill_mode = saved_fill;
  draw_part->KOF_perform_selector_with_arguments(operation, "v@", args, nullptr);
  // The shift is undone by its opposite, not by a saved state, so the drawing operation must leave
  // the transform as it found it.
  context->HK_concat_transform(KOT_Affine{1, 0, 0, 1, -step_x, -step_y});
  // Zero is a real pass index, so -1 marks that no pass is running.
  context->set_HK_depth_pass(-1);
  if (style) {
    style->shadow_type = saved_mode;
    style->gradient_type = saved_gradient;
  }
  record->stroke_mode = saved_stroke;
}

void HK_Depth_Effect::HK_outset_bounds(KOT_Bounds_Record *) {}

KOF_String_List *HK_Depth_Effect::get_KOF_key_table() { return depth_keys(); }

void HK_Depth_Effect::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_for_key_default(mode, depth_key(depth_key_mode), 0);
  // The angle is a double archived as a float; its default is narrowed the same way, so an
  // untouched angle equals it exactly. The defaults here and in the decoder must stay the same.
  coder->KOF_encode_float_for_key_default(static_cast<float>(angle), depth_key(depth_key_angle),
                                          static_cast<float>(depth_default_angle));
  coder->KOF_encode_float_for_key_default(offset, depth_key(depth_key_offset), 10.0f);
  coder->KOF_encode_float_for_key_default(count, depth_key(depth_key_count), 5.0f);
  coder->KOF_encode_float_for_key_default(opacity, depth_key(depth_key_opacity), 0.6f);
  coder->KOF_encode_object_for_key(color, depth_key(depth_key_color));
}

void HK_Depth_Effect::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // With no dictionary coder the effect keeps its present values.
  if (!c) return;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t s = 0;
  mode = coder->KOF_decode_unsigned_for_key_status(0, depth_key(depth_key_mode), &s);
  angle = coder->KOF_decode_float_for_key_status(static_cast<float>(depth_default_angle), depth_key(depth_key_angle), &s);
  offset = coder->KOF_decode_float_for_key_status(10.0f, depth_key(depth_key_offset), &s);
  count = coder->KOF_decode_float_for_key_status(5.0f, depth_key(depth_key_count), &s);
  opacity = coder->KOF_decode_float_for_key_status(0.6f, depth_key(depth_key_opacity), &s);
  if (shares_color) {
    color = nullptr;  // the record's colour is not the effect's to decode into
    shares_color = 0;
  }
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(color, KOT_Color_Value::KOF_class_record(),
                                                               depth_key(depth_key_color), &s);
  color = read ? static_cast<KOT_Color_Value *>(read) : HK_new_color();
}

extern "C" void HK_depth_effect_class_setup(int32_t mode_code) {
  if (mode_code == 1) depth_keys();
}

ZQ_DEFINE_CLASS(HK_Depth_Effect, ZQ_Root, {}, {})

void HK_Depth_Effect::HK_draw_depth_in_context(HK_Drawing_Context *context) {
  HK_draw_depth_copies_in_context_selector(context, ZQ_SEL("HK_draw_in_context:"));
}
