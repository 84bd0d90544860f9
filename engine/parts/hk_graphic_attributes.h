// The attributes records a draw part holds: how a graphic strokes, fills
// and clips its path (HK_Graphic_Attributes), and in the style variant its
// gradient, extrusion and shadow (HK_Graphic_Style_Attributes, the default
// of every kind). They apply themselves to a drawing context and widen the
// bounds for the room their line and effects take.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/image/kot_geometry_records.h"

// Forward declarations are enough, because only pointers to these types appear below; a source
// file that looks inside one must include its header.
class HK_Drawing_Context;
class KOF_Float_Array;
class KOT_Color_Value;
class KOT_Graphic_Draw;
struct KOT_Bounds_Record;

// The two filling rules differ where a path overlaps itself. With two nested rectangles drawn in
// the same direction, the inner area has winding count 2: winding fills it because 2 is not zero,
// even-odd leaves it empty because 2 is even. The attributes keep the mode as a plain uint32_t, so
// the setter accepts any number, not just these three.
enum HK_Fill_Mode : uint32_t { HK_FILL_NONE = 0, HK_FILL_WINDING = 1, HK_FILL_EVEN_ODD = 2 };

// A draw part holds one such record and releases it in its destructor, while the record's
// draw_part pointer is a plain back reference; if both sides owned each other, neither would ever
// be freed. Draw parts hold the record by this base type, so behaviour that has to differ in the
// style variant must go through a virtual method. The line, stroke, fill and clip calls are not
// virtual.
class HK_Graphic_Attributes : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Graphic_Attributes)

  KOT_Graphic_Draw *draw_part = nullptr;  // not owned
  uint32_t attributes_type = 1;
  // A freshly constructed record has a stroke mode but no fill, so setting a fill colour still
  // leaves this mode at HK_FILL_NONE; the two are set separately.
  uint32_t fill_mode = HK_FILL_NONE;
  uint32_t clip_mode = 0;
  // 0 no stroke, else the unit of the line width (HK_Stroke_Unit).
  uint32_t stroke_mode = 2;
  uint32_t line_join = 0;
  uint32_t line_cap = 0;
  // The number has no length of its own: stroke_mode says in which unit it counts. Changing one
  // without the other changes how thick the line comes out.
  float line_width = 1.0f;
  // Since archives do not carry this value, a decoded record keeps the limit it had before
  // decoding, which is 2.0 if nothing has changed it.
  float miter_limit = 2.0f;
  KOT_Color_Value *stroke_color = nullptr;  // owned
  KOT_Color_Value *fill_color = nullptr;    // owned
  KOF_Float_Array *line_dash = nullptr;     // owned
  // In the usual dash model this is the distance into line_dash at which the pattern starts. With
  // a pattern of 4 on, 2 off and a phase of 5, the line begins inside the gap, one unit before the
  // next dash.
  float dash_phase = 0;
  // The flags here are bytes, not bools, and their setters store what they are given: set 2 and
  // the getter returns 2. Test them for zero or nonzero instead of comparing with 1.
  uint8_t is_stroke_antialiased = 1;
  uint8_t does_segmentation_stroke = 0;
  uint8_t is_closed = 0;
  uint8_t is_fill_antialiased = 1;
  uint8_t is_clip_antialiased = 1;

  // The return type is narrowed to this class, so allocation and init can be chained without a
  // cast. Keep the returned pointer, not the one the call was made on.
  HK_Graphic_Attributes *KOF_init() override;
  // The draw part is not retained, so whoever keeps the record longer than the draw part must not
  // follow draw_part afterwards.
  HK_Graphic_Attributes *HK_init_with_owner(KOT_Graphic_Draw *draw);

  void HK_apply_line_attributes_to(HK_Drawing_Context *context);
  void HK_apply_stroke_attributes_to(HK_Drawing_Context *context);
  void HK_close_path_if_closed(HK_Drawing_Context *context);
  void HK_apply_fill_attributes_to(HK_Drawing_Context *context);
  void HK_apply_clip_attributes_to(HK_Drawing_Context *context);
  uint8_t HK_fill_visible();
  uint8_t HK_paint_visible();
  // Widens the graphic, hit and indicator rectangles (never the frame).
  virtual void HK_outset_bounds(KOT_Bounds_Record *bounds);
  // The image record's operations, trivial here.
  virtual void HK_set_original_bounds(KOT_Rectangle bounds);
  virtual double HK_natural_aspect_ratio();

  // Sixteen keys (miter_limit is listed, never written or read).
  static KOF_String_List *get_KOF_key_table();
  // HK_Graphic_Draw prepares the nested coder with itself just before it encodes or decodes its
  // attributes; that is how the coder's owner comes to be the draw part.
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // The draw part is the coder's owner.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOT_Graphic_Draw *get_HK_draw_part() const { return draw_part; }
  // HK_Graphic_Draw calls this after decoding its attributes, since the decoded object may be
  // another one than before and must point back to its holder.
  void set_KOT_draw_part(KOT_Graphic_Draw *value) { draw_part = value; }
  uint32_t get_HK_attributes_type() const { return attributes_type; }
  uint32_t get_HK_fill_mode() const { return fill_mode; }
  void set_HK_fill_mode(uint32_t value) { fill_mode = value; }
  uint32_t get_HK_clip_mode() const { return clip_mode; }
  void set_HK_clip_mode(uint32_t value) { clip_mode = value; }
  // A second name for clip_mode, with no storage of its own: a type set to 2 reads back as mode 2,
  // and the later of two writes wins whichever name was used.
  uint32_t get_HK_clip_type() const { return clip_mode; }
  void set_HK_clip_type(uint32_t value) { clip_mode = value; }
  uint32_t get_HK_stroke_mode() const { return stroke_mode; }
  void set_HK_stroke_mode(uint32_t value) { stroke_mode = value; }
  uint32_t get_HK_line_join() const { return line_join; }
  void set_HK_line_join(uint32_t value) { line_join = value; }
  uint32_t get_HK_line_cap() const { return line_cap; }
  void set_HK_line_cap(uint32_t value) { line_cap = value; }
  float get_HK_line_width() const { return line_width; }
  // Stored without a range check, so zero and negative widths arrive in the field unchanged.
  void set_HK_line_width(float value) { line_width = value; }
  float get_HK_miter_limit() const { return miter_limit; }
  void set_HK_miter_limit(float value) { miter_limit = value; }
  KOT_Color_Value *get_HK_stroke_color() const { return stroke_color; }
  void set_HK_stroke_color(KOT_Color_Value *value) { stroke_color = value; }
  KOT_Color_Value *get_HK_fill_color() const { return fill_color; }
  void set_HK_fill_color(KOT_Color_Value *value) { fill_color = value; }
  KOF_Float_Array *get_HK_line_dash() const { return line_dash; }
  void set_HK_line_dash(KOF_Float_Array *value) { line_dash = value; }
  float get_HK_dash_phase() const { return dash_phase; }
  void set_HK_dash_phase(float value) { dash_phase = value; }
  uint8_t get_HK_is_stroke_antialiased() const { return is_stroke_antialiased; }
  void set_HK_is_stroke_antialiased(uint8_t value) { is_stroke_antialiased = value; }
  uint8_t get_HK_does_segmentation_stroke() const { return does_segmentation_stroke; }
  void set_HK_does_segmentation_stroke(uint8_t value) { does_segmentation_stroke = value; }
  uint8_t get_HK_is_closed() const { return is_closed; }
  void set_HK_is_closed(uint8_t value) { is_closed = value; }
  // Goes through set_HK_is_closed instead of writing the field, so both names keep the same effect
  // if that setter ever does more.
  void set_HK_attributes_is_closed(uint8_t value) { set_HK_is_closed(value); }
  uint8_t get_HK_is_fill_antialiased() const { return is_fill_antialiased; }
  void set_HK_is_fill_antialiased(uint8_t value) { is_fill_antialiased = value; }
  uint8_t get_HK_is_clip_antialiased() const { return is_clip_antialiased; }
  void set_HK_is_clip_antialiased(uint8_t value) { is_clip_antialiased = value; }

 protected:
  // Protected, so outside code can neither delete a record nor place one on the stack; its life
  // ends through the reference count.
  ~HK_Graphic_Attributes() override;
  // The stroke outset of the line (nothing without a stroke).
  void outset_for_stroke(KOT_Bounds_Record *bounds);
  // The colour is passed in, not taken from stroke_color, so a derived class can set up a stroke
  // in another colour, such as extrusion_stroke_color.
  void set_stroke_state(HK_Drawing_Context *context, KOT_Color_Value *color);
};

// Adds its effects as plain data beside the inherited line and fill. The bounds and coding methods
// are overridden and reached through a base pointer, but the gradient and extrusion calls exist
// only here, so a caller holding an HK_Graphic_Attributes pointer must cast first.
class HK_Graphic_Style_Attributes : public HK_Graphic_Attributes {
  ZQ_DECLARE_CLASS(HK_Graphic_Style_Attributes)

  uint32_t gradient_type = 0;
  double gradient_angle = 0;
  float gradient_period = 1.0f;
  KOF_Float_Array *value_array = nullptr;  // owned; archived only
  uint8_t gradient_angle_flag = 0;
  KOT_Color_Value *gradient_end_color = nullptr;  // owned
  // Turning this on selects no part of the extrusion. With the other defaults get_HK_has_depth
  // then answers 1, while the face, band and stroke queries still answer 0 until their own flags
  // are set.
  uint8_t does_draw_extrusion = 0;
  uint8_t does_draw_extrusion_background = 0;
  uint8_t does_draw_extrusion_outside = 0;
  uint8_t does_draw_extrusion_inside = 0;
  uint8_t does_draw_extrusion_edge = 0;
  uint8_t does_draw_front_with_extrusion = 1;
  double extrusion_angle = 0.5235987755982989;
  double extrusion_length = 10.0;
  // A float, unlike the angle and length: 0.62f widened to double is not equal to 0.62, so do not
  // compare it with a double literal.
  float extrusion_intensity = 0.62f;
  KOT_Color_Value *extrusion_stroke_color = nullptr;  // owned
  KOT_Color_Value *extrusion_fill_color = nullptr;    // owned
  double smoothness = 0;
  uint8_t does_use_effects = 1;
  uint8_t alternate_gradient = 0;
  uint32_t shadow_type = 0;
  // Starts at the same value as extrusion_angle, but the two are separate fields, and changing one
  // leaves the other where it was.
  double shadow_angle = 0.5235987755982989;
  float shadow_offset = 10.0f;
  float shadow_diffusion = 5.0f;
  KOT_Color_Value *shadow_color = nullptr;  // owned
  uint8_t reserved_flag_1 = 1;
  uint8_t reserved_flag_2 = 1;
  // These two colours have no accessors, yet they are owned references like the others, so code
  // that copies, replaces or destroys a record has to count them in.
  KOT_Color_Value *reserved_color_1 = nullptr;  // owned
  KOT_Color_Value *reserved_color_2 = nullptr;  // owned

  HK_Graphic_Style_Attributes *KOF_init() override;

  void HK_begin_gradient_fill(HK_Drawing_Context *context);
  void HK_begin_gradient_fill_transform(HK_Drawing_Context *context, KOT_Affine transform);
  // The rectangle is asked for only here, not at the begin call, so a caller need not know the
  // area when it starts the fill.
  void HK_end_gradient_fill_in_rect(HK_Drawing_Context *context, KOT_Rectangle rect);
  void HK_end_gradient_fill_in_rect_transform(HK_Drawing_Context *context, KOT_Rectangle rect,
                                              KOT_Affine transform);
  void HK_apply_extrusion_stroke_attributes_to(HK_Drawing_Context *context);
  void HK_apply_extrusion_front_fill_attributes_to(HK_Drawing_Context *context);
  void HK_apply_extrusion_fill_attributes_to(HK_Drawing_Context *context);
  // Stroke, then extrusion, then shadow.
  void HK_outset_bounds(KOT_Bounds_Record *bounds) override;

  // The sixteen plain keys, then twenty-nine of its own.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_HK_gradient_type() const { return gradient_type; }
  void set_HK_gradient_type(uint32_t value) { gradient_type = value; }
  double get_HK_gradient_angle() const { return gradient_angle; }
  void set_HK_gradient_angle(double value) { gradient_angle = value; }
  float get_HK_gradient_period() const { return gradient_period; }
  void set_HK_gradient_period(float value) { gradient_period = value; }
  KOF_Float_Array *get_HK_value_array() const { return value_array; }
  void set_HK_value_array(KOF_Float_Array *value) { value_array = value; }
  uint8_t get_HK_gradient_angle_flag() const { return gradient_angle_flag; }
  void set_HK_gradient_angle_flag(uint8_t value) { gradient_angle_flag = value; }
  // Returns the end colour of the gradient, which the accessor's name does not say; the setter
  // below writes the same field.
  KOT_Color_Value *get_HK_gradient_color() const { return gradient_end_color; }
  void set_HK_gradient_color(KOT_Color_Value *value) { gradient_end_color = value; }
  uint8_t get_HK_does_draw_extrusion() const { return does_draw_extrusion; }
  void set_HK_does_draw_extrusion(uint8_t value) { does_draw_extrusion = value; }
  uint8_t get_HK_does_draw_extrusion_background() const { return does_draw_extrusion_background; }
  void set_HK_does_draw_extrusion_background(uint8_t value) { does_draw_extrusion_background = value; }
  uint8_t get_HK_does_draw_extrusion_outside() const { return does_draw_extrusion_outside; }
  void set_HK_does_draw_extrusion_outside(uint8_t value) { does_draw_extrusion_outside = value; }
  uint8_t get_HK_does_draw_extrusion_inside() const { return does_draw_extrusion_inside; }
  void set_HK_does_draw_extrusion_inside(uint8_t value) { does_draw_extrusion_inside = value; }
  uint8_t get_HK_does_draw_extrusion_edge() const { return does_draw_extrusion_edge; }
  void set_HK_does_draw_extrusion_edge(uint8_t value) { does_draw_extrusion_edge = value; }
  uint8_t get_HK_does_draw_front_with_extrusion() const { return does_draw_front_with_extrusion; }
  void set_HK_does_draw_front_with_extrusion(uint8_t value) { does_draw_front_with_extrusion = value; }
  // The chart makers' spellings: extruded, its edges, its filled front.
  void set_HK_extruded(uint8_t value) { does_draw_extrusion = value; }
  // Writes the flag that get_HK_draws_depth_stroke reads, so edges and depth stroke are one
  // setting under two names.
  void set_HK_extrusion_edges(uint8_t value) { does_draw_extrusion_edge = value; }
  void set_HK_front_fill(uint8_t value) { does_draw_front_with_extrusion = value; }
  // The extrusion as the kinds that draw it name it: on or off, whether
  // the body keeps its fill over it (translucent), and its face, band and
  // edge stroke with the fills and stroke that paint them.
  uint8_t get_HK_has_depth() const { return does_draw_extrusion; }
  // Reads the flag that set_HK_front_fill writes. It starts at 1, so an extrusion counts as
  // translucent until the front fill is switched off.
  uint8_t get_HK_depth_is_translucent() const { return does_draw_front_with_extrusion; }
  uint8_t get_HK_draws_depth_face() const { return does_draw_extrusion_background; }
  uint8_t get_HK_draws_depth_band() const { return does_draw_extrusion_outside; }
  uint8_t get_HK_draws_depth_stroke() const { return does_draw_extrusion_edge; }
  // The face goes with the front fill and the band with the plain extrusion fill; swapping the two
  // calls would paint each with the other's attributes.
  void HK_apply_depth_face_to(HK_Drawing_Context *context) { HK_apply_extrusion_front_fill_attributes_to(context); }
  void HK_apply_depth_band_to(HK_Drawing_Context *context) { HK_apply_extrusion_fill_attributes_to(context); }
  void HK_apply_depth_stroke_to(HK_Drawing_Context *context) { HK_apply_extrusion_stroke_attributes_to(context); }
  double get_HK_extrusion_angle() const { return extrusion_angle; }
  void set_HK_extrusion_angle(double value) { extrusion_angle = value; }
  double get_HK_extrusion_length() const { return extrusion_length; }
  void set_HK_extrusion_length(double value) { extrusion_length = value; }
  float get_HK_extrusion_intensity() const { return extrusion_intensity; }
  void set_HK_extrusion_intensity(float value) { extrusion_intensity = value; }
  // Unlike the shadow and gradient colours, the two extrusion colours have getters but no setters
  // here.
  KOT_Color_Value *get_HK_extrusion_stroke_color() const { return extrusion_stroke_color; }
  KOT_Color_Value *get_HK_extrusion_fill_color() const { return extrusion_fill_color; }
  double get_HK_smoothness() const { return smoothness; }
  void set_HK_smoothness(double value) { smoothness = value; }
  uint8_t get_HK_does_use_effects() const { return does_use_effects; }
  void set_HK_does_use_effects(uint8_t value) { does_use_effects = value; }
  uint8_t get_HK_alternate_gradient() const { return alternate_gradient; }
  void set_HK_alternate_gradient(uint8_t value) { alternate_gradient = value; }
  // The inspectors' name of the same byte: the gradient is a custom one
  // (shown as "Custom" whatever its type).
  uint8_t get_HK_is_custom_gradient() const { return alternate_gradient; }
  // Shares its byte with alternate_gradient, so marking a gradient as custom also switches that
  // flag on, and clearing either clears both.
  void set_HK_is_custom_gradient(uint8_t value) { alternate_gradient = value; }
  uint32_t get_HK_shadow_type() const { return shadow_type; }
  void set_HK_shadow_type(uint32_t value) { shadow_type = value; }
  double get_HK_shadow_angle() const { return shadow_angle; }
  void set_HK_shadow_angle(double value) { shadow_angle = value; }
  float get_HK_shadow_offset() const { return shadow_offset; }
  void set_HK_shadow_offset(float value) { shadow_offset = value; }
  float get_HK_shadow_diffusion() const { return shadow_diffusion; }
  void set_HK_shadow_diffusion(float value) { shadow_diffusion = value; }
  KOT_Color_Value *get_HK_shadow_color() const { return shadow_color; }
  void set_HK_shadow_color(KOT_Color_Value *value) { shadow_color = value; }

 protected:
  ~HK_Graphic_Style_Attributes() override;
};

// C linkage keeps the name unmangled, so it can be looked up by its plain name but not overloaded.
// It has the same shape as HK_graphic_draw_class_setup, which acts on mode 1.
extern "C" void HK_graphic_attributes_class_setup(int32_t mode);
