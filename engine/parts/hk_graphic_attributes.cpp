/*
 * Keeps the paint settings of a graphic, hands them to a drawing context, widens the graphic's
 * bounds for what gets painted and archives the settings by key. The base class covers fill,
 * stroke and clip; the style class adds gradients, extrusion and shadow on top of the base steps.
 * Both share one pair of key tables, built once and indexed by the enums below. The apply methods
 * set context state for drawing that the caller does afterwards, and the gradient fill is a begin
 * and end pair around the caller's path.
 */
#include "engine/parts/hk_graphic_attributes.h"

#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/internal/hk_parts_support.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/core/zq_method.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"

#include <cmath>
#include <mutex>

namespace {

// The plain record's key table; miter_limit is listed and never used.
enum {
  // Each value is the position of its name in k_plain_names, so the two lists must change
  // together. The count comes out as 16.
  k_fill_mode, k_clip_mode, k_stroke_mode, k_line_join, k_line_cap, k_line_width, k_miter_limit,
  k_stroke_color, k_fill_color, k_line_dash, k_dash_phase, k_is_stroke_antialiased,
  k_does_segmentation_stroke, k_is_closed, k_is_fill_antialiased, k_is_clip_antialiased,
  k_plain_count,
};
const char *const k_plain_names[] = {
    "fill_mode",  "clip_mode",   "stroke_mode", "line_join", "line_cap", "line_width",
    "miter_limit", "stroke_color", "fill_color", "line_dash", "dash_phase", "is_stroke_antialiased",
    "does_segmentation_stroke", "is_closed", "is_fill_antialiased", "is_clip_antialiased"};

// The style record's own keys follow the plain ones, in written order.
enum {
  // Numbering goes on at 16, so a style key's name sits at its value minus 16: k_shadow_type is 36
  // and its name is k_style_names[20]. The total comes out as 45.
  k_gradient_type = k_plain_count, k_gradient_angle, k_gradient_period, k_value_array, k_gradient_angle_flag,
  k_gradient_end_color, k_does_draw_extrusion, k_does_draw_extrusion_background, k_does_draw_extrusion_outside,
  k_does_draw_extrusion_inside, k_does_draw_extrusion_edge, k_does_draw_front_with_extrusion,
  k_extrusion_angle, k_extrusion_length, k_extrusion_intensity, k_extrusion_stroke_color,
  k_extrusion_fill_color, k_smoothness, k_does_use_effects, k_alternate_gradient, k_shadow_type,
  k_shadow_angle, k_shadow_offset, k_shadow_diffusion, k_shadow_color, k_reserved_flag_1,
  k_reserved_flag_2, k_reserved_color_1, k_reserved_color_2, k_style_count,
};
const char *const k_style_names[] = {
    "gradient_type", "gradient_angle", "gradient_period", "value_array", "gradient_angle_flag",
    "gradient_end_color", "does_draw_extrusion", "does_draw_extrusion_background",
    "does_draw_extrusion_outside", "does_draw_extrusion_inside", "does_draw_extrusion_edge",
    "does_draw_front_with_extrusion", "extrusion_angle", "extrusion_length", "extrusion_intensity",
    "extrusion_stroke_color", "extrusion_fill_color", "smoothness", "does_use_effects",
    "alternate_gradient", "shadow_type", "shadow_angle", "shadow_offset", "shadow_diffusion",
    "shadow_color", "reserved_flag_1", "reserved_flag_2", "reserved_color_1", "reserved_color_2"};

// Pi / 6 in radians. Initialisation, encoding and decoding all take it as the default angle for
// extrusion and shadow, so they stay in step.
constexpr double k_thirty_degrees = 0.5235987755982989;

// Both lists are made once and never released in this code, so the strings that key() returns can
// be used without owning them.
struct Tables {
  KOF_String_List *plain = nullptr;
  KOF_String_List *style = nullptr;
};

const Tables &tables() {
  static std::once_flag once;
  static Tables t;
  // call_once lets several threads ask for the tables at the same time; the later ones wait until
  // both lists are complete.
  std::call_once(once, [] {
    t.plain = hk_parts::make_key_table(k_plain_names, k_plain_count);
    const char *all[k_style_count];
    // The plain names come first in the style table too, so a plain index picks the same name in
    // either table.
    for (int i = 0; i < k_plain_count; ++i) all[i] = k_plain_names[i];
    for (int i = k_plain_count; i < k_style_count; ++i) all[i] = k_style_names[i - k_plain_count];
    t.style = hk_parts::make_key_table(all, k_style_count);
  });
  return t;
}

// Reads the style table for both classes, which works because its first 16 entries are the plain
// names. The index must be below k_style_count.
KOF_String *key(int i) { return tables().style->elements[i]; }

// Returns a new object that the caller owns.
KOT_Color_Value *white() { return (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(1, 1, 1, 1); }

// Reads a colour field: an archived object of another class keeps a
// fresh default colour, so the field is never nil.
void decode_color(KOT_Dictionary_Coder *coder, KOT_Color_Value *&field, int index) {
  uint32_t status = 0;
  ZQ_Root *read = coder->KOT_decode_object_of_class_for_key_status(field, KOT_Color_Value::KOF_class_record(),
                                                                  key(index), &status);
  // The cast relies on the class record asked for in the decode call above.
  field = read ? static_cast<KOT_Color_Value *>(read) : HK_new_color();
}

// Unlike decode_color, this can leave the field null; a caller that needs an array must make one
// afterwards.
void decode_floats(KOT_Dictionary_Coder *coder, KOF_Float_Array *&field, int index) {
  uint32_t status = 0;
  field = static_cast<KOF_Float_Array *>(coder->KOT_decode_object_of_class_for_key_status(
      field, KOF_Float_Array::KOF_class_record(), key(index), &status));
}

// The colour `from` dimmed by `factor` into `into`: components 1, 2, 3 and
// 5 multiplied, no palette entry.
void dim_into(KOT_Color_Value *into, KOT_Color_Value *from, float factor, bool dim) {
  // Starts from the source colour on each call, so the dimming does not pile up: with factor 0.62,
  // drawing twice still gives 0.62 of the components and not 0.3844. Without `dim` the result is a
  // plain copy.
  into->color = from->color;
  if (!dim) return;
  into->HK_dim_by(factor);
}

// Offsets are signed, and an edge only ever moves outward. With x from 0 to 100 and an offset of
// 8.66 on both sides, the minimum stays 0 and the maximum becomes 108.66. A NaN offset leaves its
// edge alone, since fmin and fmax then return the other argument.
void widen(KOT_Rectangle &r, double dx_low, double dy_low, double dx_high, double dy_high) {
  r.minimum.x = std::fmin(r.minimum.x, r.minimum.x + dx_low);
  r.minimum.y = std::fmin(r.minimum.y, r.minimum.y + dy_low);
  r.maximum.x = std::fmax(r.maximum.x, r.maximum.x + dx_high);
  r.maximum.y = std::fmax(r.maximum.y, r.maximum.y + dy_high);
}

}  // namespace

// ---- HK_Graphic_Attributes --------------------------------------------------

HK_Graphic_Attributes *HK_Graphic_Attributes::KOF_init() {
  // Builds the key tables before the first attributes object is ready for use.
  tables();
  if (!ZQ_Root::KOF_init()) return nullptr;
  draw_part = nullptr;
  attributes_type = 1;
  fill_mode = HK_FILL_NONE;
  clip_mode = 0;
  stroke_mode = HK_STROKE_VIEW_POINTS;
  line_join = line_cap = 0;
  line_width = 1.0f;
  miter_limit = 2.0f;
  // The colours and the dash array are made only when missing, so initialising again keeps the
  // existing objects and their contents instead of dropping them unreleased.
  if (!stroke_color) stroke_color = HK_new_color();
  if (!fill_color) fill_color = white();
  if (!line_dash) line_dash = (new KOF_Float_Array)->KOF_init_with_capacity(4);
  dash_phase = 0;
  is_stroke_antialiased = 1;
  does_segmentation_stroke = 0;
  is_closed = 0;
  is_fill_antialiased = 1;
  is_clip_antialiased = 1;
  return this;
}

HK_Graphic_Attributes *HK_Graphic_Attributes::HK_init_with_owner(KOT_Graphic_Draw *draw) {
  if (!KOF_init()) return nullptr;
  // Set after KOF_init, which clears draw_part.
  draw_part = draw;
  return this;
}

// draw_part is left out because the object does not own its draw part.
HK_Graphic_Attributes::~HK_Graphic_Attributes() {
  ZQ_RELEASE(stroke_color);
  ZQ_RELEASE(fill_color);
  ZQ_RELEASE(line_dash);
}

// The colour is a parameter so that the extrusion can stroke with its dimmed colour and the same
// line settings. The dash is not set here; callers that want it set it themselves.
void HK_Graphic_Attributes::set_stroke_state(HK_Drawing_Context *context, KOT_Color_Value *color) {
  context->HK_set_stroke_color(color);
  context->HK_set_line_cap(line_cap);
  context->HK_set_line_join(line_join);
  context->HK_set_line_width(line_width);
  context->HK_set_miter_limit(miter_limit);
}

void HK_Graphic_Attributes::HK_apply_line_attributes_to(HK_Drawing_Context *context) {
  if (!context) return;
  // Saves the state and does not restore it, so the caller must restore the context when the lines
  // are drawn. HK_apply_stroke_attributes_to, by contrast, changes the current state without
  // saving.
  context->HK_save_graphics_state();
  set_stroke_state(context, stroke_color);
  context->HK_set_line_dash_phase(line_dash, dash_phase);
}

void HK_Graphic_Attributes::HK_apply_stroke_attributes_to(HK_Drawing_Context *context) {
  if (!context) return;
  // Set on each stroke because the fill, clip and extrusion methods write the same context flag.
  context->segmentwise_stroking = does_segmentation_stroke;
  context->HK_set_antialiasing(is_stroke_antialiased);
  set_stroke_state(context, stroke_color);
  context->HK_set_line_dash_phase(line_dash, dash_phase);
}

void HK_Graphic_Attributes::HK_close_path_if_closed(HK_Drawing_Context *context) {
  // With segment-wise stroking the path is left open even when is_closed is 1.
  if (context && is_closed == 1 && does_segmentation_stroke == 0) context->HK_close_path();
}

void HK_Graphic_Attributes::HK_apply_fill_attributes_to(HK_Drawing_Context *context) {
  if (!context) return;
  // Clears what an earlier stroke may have left in the context, as segment-wise stroking applies
  // to strokes only.
  context->segmentwise_stroking = 0;
  context->HK_set_antialiasing(is_fill_antialiased);
  context->HK_set_fill_color(fill_color);
}

// Passes on only the antialiasing choice; clip_mode is not handed to the context here.
void HK_Graphic_Attributes::HK_apply_clip_attributes_to(HK_Drawing_Context *context) {
  if (!context) return;
  context->segmentwise_stroking = 0;
  context->HK_set_antialiasing(is_clip_antialiased);
}

uint8_t HK_Graphic_Attributes::HK_fill_visible() {
  // Any alpha above 0 counts, so a fill at 0.01 is still visible.
  return fill_mode != HK_FILL_NONE && HK_color_record_alpha(&fill_color->color) > 0 ? 1 : 0;
}

// Tests for full opacity, not mere visibility: a fill or stroke in use with alpha 0.5 gives 0. A
// paint whose mode is NONE is not tested, so with both turned off the answer is 1.
uint8_t HK_Graphic_Attributes::HK_paint_visible() {
  if (fill_mode != HK_FILL_NONE && HK_color_record_alpha(&fill_color->color) < 1.0f) return 0;
  if (stroke_mode != HK_STROKE_NONE && HK_color_record_alpha(&stroke_color->color) < 1.0f) return 0;
  return 1;
}

// Expects non-null bounds; both callers check first. Without a device mapping each side moves by
// the whole line width, not half of it: at width 3, an extent of 0 to 100 becomes -3 to 103.
void HK_Graphic_Attributes::outset_for_stroke(KOT_Bounds_Record *bounds) {
  if (stroke_mode == HK_STROKE_NONE) return;
  double ox = line_width, oy = line_width;
  // Only an HK_Graphic_Draw carries a coordinate mapping; with another draw part, or none, the
  // plain line width stands.
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  HK_Coordinate_Mapping *mapping = draw ? draw->coordinate_mapping : nullptr;
  if (mapping && mapping->device_mapping) {
    // The mapping works out the outset from the stroke mode, and x and y may differ.
    const KOG_Float_Point o =
        mapping->device_mapping->HK_stroke_outset_for_unit_width(static_cast<int32_t>(stroke_mode), line_width);
    ox = o.x;
    oy = o.y;
  }
  for (KOT_Rectangle *r : {&bounds->graphic, &bounds->hit, &bounds->indicator}) widen(*r, -ox, -oy, ox, oy);
}

void HK_Graphic_Attributes::HK_outset_bounds(KOT_Bounds_Record *bounds) {
  if (bounds) outset_for_stroke(bounds);
}

// The base class keeps no original bounds, so the rectangle is ignored and the natural ratio below
// is 0.0.
void HK_Graphic_Attributes::HK_set_original_bounds(KOT_Rectangle) {}
double HK_Graphic_Attributes::HK_natural_aspect_ratio() { return 0.0; }

// The style class overrides this with the longer table.
KOF_String_List *HK_Graphic_Attributes::get_KOF_key_table() { return tables().plain; }

// The default given with each key must equal the one KOF_decode_values_from_coder gives for it,
// for example 2 for the stroke mode and 1.0 for the line width. miter_limit and attributes_type
// are not written, so after decoding they still hold what the object had before, which is 2.0 for
// the limit after KOF_init.
void HK_Graphic_Attributes::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  ZQ_Root::KOF_encode_with_coder(coder);
  coder->KOF_prepare_nested_coder_for(this);
  coder->KOF_encode_unsigned_for_key_default(fill_mode, key(k_fill_mode), 0);
  coder->KOF_encode_unsigned_for_key_default(clip_mode, key(k_clip_mode), 0);
  coder->KOF_encode_object_for_key(fill_color, key(k_fill_color));
  coder->KOF_encode_unsigned_for_key_default(stroke_mode, key(k_stroke_mode), 2);
  coder->KOF_encode_unsigned_for_key_default(line_join, key(k_line_join), 0);
  coder->KOF_encode_unsigned_for_key_default(line_cap, key(k_line_cap), 0);
  coder->KOF_encode_float_for_key_default(line_width, key(k_line_width), 1.0f);
  coder->KOF_encode_object_for_key(stroke_color, key(k_stroke_color));
  coder->KOF_encode_object_for_key(line_dash, key(k_line_dash));
  coder->KOF_encode_float_for_key_default(dash_phase, key(k_dash_phase), 0);
  coder->KOF_encode_bool_for_key_default(is_stroke_antialiased, key(k_is_stroke_antialiased), 1);
  coder->KOF_encode_bool_for_key_default(does_segmentation_stroke, key(k_does_segmentation_stroke), 0);
  coder->KOF_encode_bool_for_key_default(is_closed, key(k_is_closed), 0);
  coder->KOF_encode_bool_for_key_default(is_fill_antialiased, key(k_is_fill_antialiased), 1);
  coder->KOF_encode_bool_for_key_default(is_clip_antialiased, key(k_is_clip_antialiased), 1);
}

void HK_Graphic_Attributes::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  ZQ_Root::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // With a coder that yields no dictionary coder, only the superclass part is read and the fields
  // here keep their values.
  if (!c) return;
  // Links the record to the draw part being decoded around it. When the coder's owner is something
  // else, the present draw_part stays.
  if (auto *owner = dynamic_cast<KOT_Graphic_Draw *>(c->owner)) draw_part = owner;
  // The status is required by the calls but not examined here; the default passed as first
  // argument is the fallback.
  uint32_t s = 0;
  fill_mode = coder->KOF_decode_unsigned_for_key_status(0, key(k_fill_mode), &s);
  clip_mode = coder->KOF_decode_unsigned_for_key_status(0, key(k_clip_mode), &s);
  // Must come before the first object is read, which is the fill colour.
  coder->KOF_prepare_nested_coder_for(this);
  decode_color(c, fill_color, k_fill_color);
  stroke_mode = coder->KOF_decode_unsigned_for_key_status(2, key(k_stroke_mode), &s);
  line_join = coder->KOF_decode_unsigned_for_key_status(0, key(k_line_join), &s);
  line_cap = coder->KOF_decode_unsigned_for_key_status(0, key(k_line_cap), &s);
  line_width = coder->KOF_decode_float_for_key_status(1.0f, key(k_line_width), &s);
  decode_color(c, stroke_color, k_stroke_color);
  decode_floats(c, line_dash, k_line_dash);
  // Keeps line_dash non-null after decoding, as KOF_init does; an empty array stands for the
  // missing one.
  if (!line_dash) line_dash = (new KOF_Float_Array)->KOF_init_with_capacity(4);
  dash_phase = coder->KOF_decode_float_for_key_status(0, key(k_dash_phase), &s);
  is_stroke_antialiased = coder->KOF_decode_bool_for_key_status(1, key(k_is_stroke_antialiased), &s);
  does_segmentation_stroke =
      coder->KOF_decode_bool_for_key_status(0, key(k_does_segmentation_stroke), &s);
  is_closed = coder->KOF_decode_bool_for_key_status(0, key(k_is_closed), &s);
  is_fill_antialiased = coder->KOF_decode_bool_for_key_status(1, key(k_is_fill_antialiased), &s);
  is_clip_antialiased = coder->KOF_decode_bool_for_key_status(1, key(k_is_clip_antialiased), &s);
}

// ---- HK_Graphic_Style_Attributes ---------------------------------------------

HK_Graphic_Style_Attributes *HK_Graphic_Style_Attributes::KOF_init() {
  if (!HK_Graphic_Attributes::KOF_init()) return nullptr;
  // Follows the base initialiser, which sets the type to 1.
  attributes_type = 2;
  gradient_type = 0;
  gradient_angle = 0;
  gradient_period = 1.0f;
  gradient_angle_flag = 0;
  if (!gradient_end_color) gradient_end_color = HK_new_color();
  does_draw_extrusion = does_draw_extrusion_background = does_draw_extrusion_outside = 0;
  does_draw_extrusion_inside = does_draw_extrusion_edge = 0;
  does_draw_front_with_extrusion = 1;
  extrusion_angle = k_thirty_degrees;
  extrusion_length = 10.0;
  // The factor used to dim the stroke and fill colours for the extrusion: a component of 0.5
  // becomes 0.31.
  extrusion_intensity = 0.62f;
  // These two colours are working storage: the extrusion methods overwrite them from the stroke
  // and fill colours before each use.
  if (!extrusion_stroke_color) extrusion_stroke_color = HK_new_color();
  if (!extrusion_fill_color) extrusion_fill_color = HK_new_color();
  smoothness = 0;
  does_use_effects = 1;
  alternate_gradient = 0;
  shadow_type = 0;
  shadow_angle = k_thirty_degrees;
  shadow_offset = 10.0f;
  shadow_diffusion = 5.0f;
  if (!shadow_color) shadow_color = HK_new_color();
  reserved_flag_1 = reserved_flag_2 = 1;
  if (!reserved_color_1) reserved_color_1 = HK_new_color();
  if (!reserved_color_2) reserved_color_2 = HK_new_color();
  return this;
}

// Releases only what this class adds; the base destructor runs afterwards and releases the stroke
// colour, fill colour and dash.
HK_Graphic_Style_Attributes::~HK_Graphic_Style_Attributes() {
  ZQ_RELEASE(value_array);
  ZQ_RELEASE(gradient_end_color);
  ZQ_RELEASE(extrusion_stroke_color);
  ZQ_RELEASE(extrusion_fill_color);
  ZQ_RELEASE(shadow_color);
  ZQ_RELEASE(reserved_color_1);
  ZQ_RELEASE(reserved_color_2);
}

// Opens the gradient fill. The state saved here is restored by HK_end_gradient_fill_in_rect, so
// each begin needs one end on the same context.
void HK_Graphic_Style_Attributes::HK_begin_gradient_fill(HK_Drawing_Context *context) {
  if (!context) return;
  context->HK_save_graphics_state();
  context->gradient_fill_active = 1;
  context->segmentwise_stroking = 0;
  context->HK_set_antialiasing(is_fill_antialiased);
}

void HK_Graphic_Style_Attributes::HK_begin_gradient_fill_transform(HK_Drawing_Context *context,
                                                                   KOT_Affine transform) {
  if (!context) return;
  HK_begin_gradient_fill(context);
  // Applied after the save in HK_begin_gradient_fill, so the restore at the end removes the
  // transform as well.
  context->HK_concat_transform(transform);
}

// Paints the gradient across the rectangle and closes the pair. Types 1 to 5 are linear and 7 to
// 11 radial; any other type, such as 0 or 6, paints nothing but still restores the state.
void HK_Graphic_Style_Attributes::HK_end_gradient_fill_in_rect(HK_Drawing_Context *context, KOT_Rectangle rect) {
  if (!context) return;
  context->gradient_fill_active = 0;
  const float x1 = static_cast<float>(rect.minimum.x), y1 = static_cast<float>(rect.minimum.y);
  const float x2 = static_cast<float>(rect.maximum.x), y2 = static_cast<float>(rect.maximum.y);
  const float w = x2 - x1, h = y2 - y1;
  const KOG_Float_Point c{(x1 + x2) / 2, (y1 + y2) / 2};
  const uint32_t t = gradient_type;
  if (t >= 7 && t <= 11) {
    // Type minus 6 maps 7 to 11 onto kinds 1 to 5. Both circles share the rectangle's centre, and
    // the radius is half the diagonal so that the corners are reached: 30 by 40 gives 25.
    context->HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(
        fill_color, gradient_end_color, fill_mode, t - 6, c, c, std::sqrt(w * w + h * h) / 2, gradient_period);
  } else if (t >= 1 && t <= 5) {
    const float m = static_cast<float>(gradient_angle);
    // The quadrant of the angle in radians, 0 to 3 for angles from 0 up to a full turn. It picks
    // the corner, relative to the centre, that lies furthest along the gradient's direction.
    const float q = std::floor(m / static_cast<float>(M_PI / 2));
    KOG_Float_Point d{w / 2, h / 2};
    if (q == 1) d = {-w / 2, h / 2};
    else if (q == 2) d = {-w / 2, -h / 2};
    else if (q == 3) d = {w / 2, -h / 2};
    // Projects that corner onto the direction, which gives the half-length of the gradient line.
    // For 100 by 50 at angle 0 the corner is (50, 25) and u is 50, so the line runs from the
    // middle of the left edge to the middle of the right. For 100 by 100 at 45 degrees u is about
    // 70.7 and the line runs from corner to corner.
    const float u = std::hypot(d.x, d.y) * std::cos(std::atan2(d.y, d.x) - m);
    const KOG_Float_Point e{u * std::cos(m), u * std::sin(m)};
    context->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(
        fill_color, gradient_end_color, fill_mode, t, KOG_Float_Point{c.x - e.x, c.y - e.y},
        KOG_Float_Point{c.x + e.x, c.y + e.y}, gradient_period);
  }
  // Outside the type test so that the state saved at the beginning is given back for every
  // gradient type.
  context->HK_restore_graphics_state();
}

void HK_Graphic_Style_Attributes::HK_end_gradient_fill_in_rect_transform(HK_Drawing_Context *context,
                                                                         KOT_Rectangle rect, KOT_Affine transform) {
  if (!context) return;
  // Concatenated before the fill, so `rect` is read in the transformed coordinates; the restore in
  // the called method undoes it.
  context->HK_concat_transform(transform);
  HK_end_gradient_fill_in_rect(context, rect);
}

// Sets no dash, so the dash already in the context stays in force. Segment-wise stroking is
// switched on here whatever does_segmentation_stroke says.
void HK_Graphic_Style_Attributes::HK_apply_extrusion_stroke_attributes_to(HK_Drawing_Context *context) {
  if (!context) return;
  dim_into(extrusion_stroke_color, stroke_color, extrusion_intensity, true);
  context->segmentwise_stroking = 1;
  context->HK_set_antialiasing(is_stroke_antialiased);
  set_stroke_state(context, extrusion_stroke_color);
}

void HK_Graphic_Style_Attributes::HK_apply_extrusion_front_fill_attributes_to(HK_Drawing_Context *context) {
  if (!context) return;
  // The front is dimmed only when does_draw_front_with_extrusion is 1; otherwise it gets the
  // unchanged fill colour. The next method writes the same extrusion_fill_color, so that field
  // holds the colour of whichever ran last.
  dim_into(extrusion_fill_color, fill_color, extrusion_intensity, does_draw_front_with_extrusion == 1);
  context->segmentwise_stroking = 0;
  // Extrusion faces follow the stroke's antialiasing setting, not the fill's.
  context->HK_set_antialiasing(is_stroke_antialiased);
  context->HK_set_fill_color(extrusion_fill_color);
}

void HK_Graphic_Style_Attributes::HK_apply_extrusion_fill_attributes_to(HK_Drawing_Context *context) {
  if (!context) return;
  dim_into(extrusion_fill_color, fill_color, extrusion_intensity, true);
  context->segmentwise_stroking = 0;
  context->HK_set_antialiasing(is_stroke_antialiased);
  context->HK_set_fill_color(extrusion_fill_color);
}

// Widens in sequence, each step starting from the result of the one before: stroke, then
// extrusion, then shadow. The hit and indicator rectangles grow along with the graphic one.
void HK_Graphic_Style_Attributes::HK_outset_bounds(KOT_Bounds_Record *bounds) {
  if (!bounds) return;
  outset_for_stroke(bounds);
  KOT_Rectangle *rects[] = {&bounds->graphic, &bounds->hit, &bounds->indicator};
  if (does_draw_extrusion == 1) {
    // The extrusion is a shift, so the same offset goes to both sides and `widen` keeps only the
    // outward part. Length 10 at 30 degrees gives 8.66 and 5, which move just the maxima: 101
    // becomes 109.66 in x and 106 in y.
    const double rx = extrusion_length * std::cos(extrusion_angle), ry = extrusion_length * std::sin(extrusion_angle);
    for (KOT_Rectangle *r : rects) widen(*r, rx, ry, rx, ry);
  }
  if (shadow_type != 0) {
    const double vx = shadow_offset * std::cos(shadow_angle), vy = shadow_offset * std::sin(shadow_angle);
    // The diffusion blurs by half its value on each side of the shifted shadow. With offset 10 at
    // 30 degrees and diffusion 5, x gets 6.16 low and 11.16 high: the minimum stays and a maximum
    // of 109.66 becomes 120.82.
    const double h = shadow_diffusion / 2.0;
    for (KOT_Rectangle *r : rects) widen(*r, vx - h, vy - h, vx + h, vy + h);
  }
}

KOF_String_List *HK_Graphic_Style_Attributes::get_KOF_key_table() { return tables().style; }

// The base part is written first, and KOF_decode_values_from_coder reads in the same sequence. As
// in the base class, the defaults here must equal those used when decoding.
void HK_Graphic_Style_Attributes::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Attributes::KOF_encode_with_coder(coder);
  coder->KOF_prepare_nested_coder_for(this);
  coder->KOF_encode_unsigned_for_key_default(gradient_type, key(k_gradient_type), 0);
  coder->KOF_encode_double_for_key_default(gradient_angle, key(k_gradient_angle), 0);
  coder->KOF_encode_float_for_key_default(gradient_period, key(k_gradient_period), 1.0f);
  coder->KOF_encode_object_for_key(value_array, key(k_value_array));
  coder->KOF_encode_bool_for_key_default(gradient_angle_flag, key(k_gradient_angle_flag), 0);
  coder->KOF_encode_object_for_key(gradient_end_color, key(k_gradient_end_color));
  coder->KOF_encode_bool_for_key_default(does_draw_extrusion, key(k_does_draw_extrusion), 0);
  coder->KOF_encode_bool_for_key_default(does_draw_extrusion_background, key(k_does_draw_extrusion_background), 0);
  coder->KOF_encode_bool_for_key_default(does_draw_extrusion_outside, key(k_does_draw_extrusion_outside), 0);
  coder->KOF_encode_bool_for_key_default(does_draw_extrusion_inside, key(k_does_draw_extrusion_inside), 0);
  coder->KOF_encode_bool_for_key_default(does_draw_extrusion_edge, key(k_does_draw_extrusion_edge), 0);
  coder->KOF_encode_bool_for_key_default(does_draw_front_with_extrusion, key(k_does_draw_front_with_extrusion), 1);
  coder->KOF_encode_double_for_key_default(extrusion_angle, key(k_extrusion_angle), k_thirty_degrees);
  coder->KOF_encode_double_for_key_default(extrusion_length, key(k_extrusion_length), 10.0);
  coder->KOF_encode_float_for_key_default(extrusion_intensity, key(k_extrusion_intensity), 0.62f);
  coder->KOF_encode_object_for_key(extrusion_stroke_color, key(k_extrusion_stroke_color));
  coder->KOF_encode_object_for_key(extrusion_fill_color, key(k_extrusion_fill_color));
  coder->KOF_encode_double_for_key_default(smoothness, key(k_smoothness), 0);
  coder->KOF_encode_bool_for_key_default(does_use_effects, key(k_does_use_effects), 1);
  coder->KOF_encode_bool_for_key_default(alternate_gradient, key(k_alternate_gradient), 0);
  coder->KOF_encode_unsigned_for_key_default(shadow_type, key(k_shadow_type), 0);
  coder->KOF_encode_double_for_key_default(shadow_angle, key(k_shadow_angle), k_thirty_degrees);
  coder->KOF_encode_float_for_key_default(shadow_offset, key(k_shadow_offset), 10.0f);
  coder->KOF_encode_float_for_key_default(shadow_diffusion, key(k_shadow_diffusion), 5.0f);
  coder->KOF_encode_object_for_key(shadow_color, key(k_shadow_color));
  coder->KOF_encode_bool_for_key_default(reserved_flag_1, key(k_reserved_flag_1), 1);
  coder->KOF_encode_bool_for_key_default(reserved_flag_2, key(k_reserved_flag_2), 1);
  coder->KOF_encode_object_for_key(reserved_color_1, key(k_reserved_color_1));
  coder->KOF_encode_object_for_key(reserved_color_2, key(k_reserved_color_2));
}

void HK_Graphic_Style_Attributes::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Attributes::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // The base method has already made the same check, so with such a coder neither level changes
  // its own fields.
  if (!c) return;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t s = 0;
  gradient_type = coder->KOF_decode_unsigned_for_key_status(0, key(k_gradient_type), &s);
  gradient_angle = coder->KOF_decode_double_for_key_status(0, key(k_gradient_angle), &s);
  gradient_period = coder->KOF_decode_float_for_key_status(1.0f, key(k_gradient_period), &s);
  // May end up null, and unlike line_dash it is not replaced by an empty array; code that uses
  // value_array must allow for that.
  decode_floats(c, value_array, k_value_array);
  gradient_angle_flag = coder->KOF_decode_bool_for_key_status(0, key(k_gradient_angle_flag), &s);
  decode_color(c, gradient_end_color, k_gradient_end_color);
  does_draw_extrusion = coder->KOF_decode_bool_for_key_status(0, key(k_does_draw_extrusion), &s);
  does_draw_extrusion_background = coder->KOF_decode_bool_for_key_status(
      0, key(k_does_draw_extrusion_background), &s);
  does_draw_extrusion_outside =
      coder->KOF_decode_bool_for_key_status(0, key(k_does_draw_extrusion_outside), &s);
  does_draw_extrusion_inside =
      coder->KOF_decode_bool_for_key_status(0, key(k_does_draw_extrusion_inside), &s);
  does_draw_extrusion_edge =
      coder->KOF_decode_bool_for_key_status(0, key(k_does_draw_extrusion_edge), &s);
  does_draw_front_with_extrusion = coder->KOF_decode_bool_for_key_status(
      1, key(k_does_draw_front_with_extrusion), &s);
  extrusion_angle = coder->KOF_decode_double_for_key_status(k_thirty_degrees, key(k_extrusion_angle), &s);
  extrusion_length = coder->KOF_decode_double_for_key_status(10.0, key(k_extrusion_length), &s);
  extrusion_intensity = coder->KOF_decode_float_for_key_status(0.62f, key(k_extrusion_intensity), &s);
  // Comes back non-null like the other colours, though the value read lasts only until the
  // extrusion methods next recompute it.
  decode_color(c, extrusion_stroke_color, k_extrusion_stroke_color);
  decode_color(c, extrusion_fill_color, k_extrusion_fill_color);
  smoothness = coder->KOF_decode_double_for_key_status(0, key(k_smoothness), &s);
  does_use_effects = coder->KOF_decode_bool_for_key_status(1, key(k_does_use_effects), &s);
  alternate_gradient = coder->KOF_decode_bool_for_key_status(0, key(k_alternate_gradient), &s);
  shadow_type = coder->KOF_decode_unsigned_for_key_status(0, key(k_shadow_type), &s);
  shadow_angle = coder->KOF_decode_double_for_key_status(k_thirty_degrees, key(k_shadow_angle), &s);
  shadow_offset = coder->KOF_decode_float_for_key_status(10.0f, key(k_shadow_offset), &s);
  shadow_diffusion = coder->KOF_decode_float_for_key_status(5.0f, key(k_shadow_diffusion), &s);
  decode_color(c, shadow_color, k_shadow_color);
  reserved_flag_1 = coder->KOF_decode_bool_for_key_status(1, key(k_reserved_flag_1), &s);
  reserved_flag_2 = coder->KOF_decode_bool_for_key_status(1, key(k_reserved_flag_2), &s);
  decode_color(c, reserved_color_1, k_reserved_color_1);
  decode_color(c, reserved_color_2, k_reserved_color_2);
}

// Mode 1 builds the key tables ahead of use; other modes do nothing. Calling it again, or not at
// all, makes no difference to the result, because tables() builds them on first need.
extern "C" void HK_graphic_attributes_class_setup(int32_t mode) {
  if (mode == 1) tables();
}

ZQ_DEFINE_CLASS(HK_Graphic_Attributes, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Graphic_Style_Attributes, HK_Graphic_Attributes, {}, {})
