/*
 * Builds autoreleased colour objects around a colour record, and keeps the colour value that a
 * well or a swatch shows. Colours start in the small helpers at the top, which fix where each
 * model puts its alpha, and leave again through a method that rewrites the stored record in one
 * plain form per model. A swatch turns its value into paint settings, redraws when the value is
 * replaced through its setters, and reaches the shared colour selector by class name at run time.
 * Model tests go through the same three predicates, so a new model number has to be added there
 * first.
 */
#include "toolkit/kit/koi_color.h"

#include "foundation/core/zq_method.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/kit/kot_event_record.h"

namespace {


// The new object's one reference is handed to the autorelease pool, so a caller that keeps the
// colour has to retain it.
KOI_Color *color_made(KOT_Color_Record record) {
  KOI_Color *color = (new KOI_Color)->KOI_init_with_color_value(record);
  color->KOF_autorelease();
  return color;
}

KOI_Color *color_rgb(float red, float green, float blue, float alpha) {
  // Zeroed first, so no field is indeterminate whatever the helper fills in.
  KOT_Color_Record record{};
  KOT_set_rgb_color_record(&record, red, green, blue, alpha);
  return color_made(record);
}

// Gray records hold alpha in the second component: color_gray(0.5, 1) stores 0.5, 1, 0, 0, 0.
KOI_Color *color_gray(float gray, float alpha) {
  return color_made({KOT_COLOR_MODEL_GRAY, gray, alpha, 0, 0, 0, KOT_COLOR_PALETTE_NONE, -1});
}

// Two model numbers count as one family here; callers that build a new record write only the first
// of the pair.
bool color_is_rgb(int32_t type) { return type == KOT_COLOR_MODEL_RGB || type == KOT_COLOR_MODEL_CALIBRATED_RGB; }
bool color_is_cmyk(int32_t type) { return type == KOT_COLOR_MODEL_CMYK || type == KOT_COLOR_MODEL_CMYK_2; }
bool color_is_gray(int32_t type) { return type == KOT_COLOR_MODEL_GRAY || type == KOT_COLOR_MODEL_GRAY_2; }

}  // namespace

// ---------------------------------------------------------------------------
// KOI_Color

ZQ_DEFINE_CLASS(KOI_Color, KOI_Object, {}, {})

KOI_Color *KOI_Color::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Color::KOI_exposed_class() { return KOF_class_record(); }

// The record is stored as given, palette included; it is reduced to a plain form only when
// KOI_update_color_value reads it out.
KOI_Color *KOI_Color::KOI_init_with_color_value(KOT_Color_Record record) {
  KOF_init();
  KOI_color_value = record;
  return this;
}

KOI_Color *KOI_Color::KOI_color_with_red_green_blue_alpha(float red, float green, float blue, float alpha) {
  return color_rgb(red, green, blue, alpha);
}

KOI_Color *KOI_Color::KOI_color_with_color_value(KOT_Color_Value *value) {
  if (!value) return nullptr;
  const KOT_Color_Record &c = value->color;
  if (color_is_rgb(c.type)) return color_rgb(c.component_1, c.component_2, c.component_3, c.component_4);
  // Alpha sits in the fifth component for CMYK but in the fourth for RGB, so the two families
  // cannot share one copy.
  if (color_is_cmyk(c.type)) {
    return color_made({KOT_COLOR_MODEL_CMYK, c.component_1, c.component_2, c.component_3, c.component_4,
                       c.component_5, KOT_COLOR_PALETTE_NONE, -1});
  }
  return nullptr;
}

KOI_Color *KOI_Color::KOI_red_color() { return color_rgb(1, 0, 0, 1); }
KOI_Color *KOI_Color::KOI_green_color() { return color_rgb(0, 1, 0, 1); }
KOI_Color *KOI_Color::KOI_blue_color() { return color_rgb(0, 0, 1, 1); }
KOI_Color *KOI_Color::KOI_cyan_color() { return color_rgb(0, 1, 1, 1); }
KOI_Color *KOI_Color::KOI_magenta_color() { return color_rgb(1, 0, 1, 1); }
KOI_Color *KOI_Color::KOI_yellow_color() { return color_rgb(1, 1, 0, 1); }
KOI_Color *KOI_Color::KOI_white_color() { return color_gray(1, 1); }
// The float literals matter: 2 / 3 in integers would give 0, which is black.
KOI_Color *KOI_Color::KOI_light_gray_color() { return color_gray(2.0f / 3.0f, 1); }
KOI_Color *KOI_Color::KOI_gray_color() { return color_gray(0.5f, 1); }
KOI_Color *KOI_Color::KOI_dark_gray_color() { return color_gray(1.0f / 3.0f, 1); }
KOI_Color *KOI_Color::KOI_black_color() { return color_gray(0, 1); }
// Black with alpha 0; it differs from KOI_black_color only in the second component.
KOI_Color *KOI_Color::KOI_clear_color() { return color_gray(0, 0); }
KOI_Color *KOI_Color::KOI_control_color() { return color_gray(0.9f, 1); }

void KOI_Color::KOI_copy_from_color(KOI_Color *other) {
  // After a nil copy the type is 0, an RGB model, so KOI_update_color_value then writes RGB 0, 0,
  // 0 with alpha 0 instead of leaving its target alone.
  KOI_color_value = other ? other->KOI_color_value : KOT_Color_Record{0, 0, 0, 0, 0, 0, 0, 0};
}

// Fills the caller's record from this colour, not the other way round. A caller that may meet
// another model should preset the record, as it then comes back unchanged.
void KOI_Color::KOI_update_color_value(KOT_Color_Record *record) {
  if (!record) return;
  const KOT_Color_Record &c = KOI_color_value;
  if (color_is_gray(c.type)) {
    *record = {KOT_COLOR_MODEL_GRAY, c.component_1, c.component_2, 0, 0, 0, KOT_COLOR_PALETTE_NONE, -1};
  } else if (color_is_rgb(c.type)) {
    *record = {KOT_COLOR_MODEL_RGB, c.component_1, c.component_2, c.component_3, c.component_4, 0,
               KOT_COLOR_PALETTE_NONE, -1};
  } else if (color_is_cmyk(c.type)) {
    *record = {KOT_COLOR_MODEL_CMYK, c.component_1, c.component_2, c.component_3, c.component_4, c.component_5,
               KOT_COLOR_PALETTE_NONE, -1};
  }
}

void KOI_Color::KOI_retrieve_to_color(KOT_Color_Value *value) {
  if (value) KOI_update_color_value(&value->color);
}

// ---------------------------------------------------------------------------
// KOI_Color_Well

ZQ_DEFINE_CLASS(KOI_Color_Well, KOI_Control, {}, {})

KOI_Color_Well *KOI_Color_Well::KOF_init() {
  KOI_Control::KOF_init();
  KOI_is_active = 1;
  KOI_is_bordered = 1;
  KOI_is_continuous = 1;
  // Made only when absent, so running both initialisers on one well does not replace, and leak,
  // the first value.
  if (!KOI_color) KOI_color = (new KOT_Color_Value)->KOF_init();
  return this;
}

KOI_View *KOI_Color_Well::KOI_init_with_frame(KOT_Rectangle frame) {
  KOI_Control::KOI_init_with_frame(frame);
  KOI_is_active = 1;
  KOI_is_bordered = 1;
  KOI_is_continuous = 1;
  if (!KOI_color) KOI_color = (new KOT_Color_Value)->KOF_init();
  return this;
}

KOI_Color_Well::~KOI_Color_Well() { ZQ_RELEASE(KOI_color); }

ZQ_Class *KOI_Color_Well::KOI_exposed_class() { return KOT_Color_Swatch_View::KOF_class_record(); }

// Copies the record into the caller's value; the well's own object is never handed out here.
void KOI_Color_Well::KOI_retrieve_to_color(KOT_Color_Value *value) {
  if (value && KOI_color) value->color = KOI_color->color;
}

// Copies into the well's existing value, so the caller keeps its own object and later changes to
// it do not show in the well.
void KOI_Color_Well::KOI_update_to_color(KOT_Color_Value *value) {
  if (value && KOI_color) KOI_color->KOT_copy_from_color(value);
}

// ---------------------------------------------------------------------------
// KOT_Color_Swatch_View

ZQ_DEFINE_CLASS(KOT_Color_Swatch_View, KOI_View, {}, {})

KOT_Color_Swatch_View *KOT_Color_Swatch_View::KOF_init() {
  KOI_View::KOF_init();
  KOI_target = nullptr;
  KOI_is_active = 1;
  KOI_is_bordered = 1;
  KOI_is_continuous = 1;
  KOI_is_enabled = 1;
  control_record_type = 0;
  if (!color_object) color_object = (new KOT_Color_Value)->KOF_init();
  return this;
}

KOT_Color_Swatch_View *KOT_Color_Swatch_View::KOI_init_with_frame(KOT_Rectangle frame) {
  KOI_View::KOI_init_with_frame(frame);
  KOI_is_active = 1;
  KOI_is_bordered = 1;
  KOI_is_continuous = 1;
  KOI_is_enabled = 1;
  if (!color_object) color_object = (new KOT_Color_Value)->KOF_init();
  return this;
}

KOT_Color_Swatch_View::~KOT_Color_Swatch_View() { ZQ_RELEASE(color_object); }

void KOT_Color_Swatch_View::KOI_retrieve_to_color(KOT_Color_Value *value) {
  if (value && color_object) value->color = color_object->color;
}

// The record is overwritten inside the current value object, so anyone else holding that object
// sees the new colour too. Use set_KOT_color_object to swap the object itself.
void KOT_Color_Swatch_View::KOI_update_to_color(KOT_Color_Value *value) {
  if (!value || !color_object) return;
  color_object->color = value->color;
  KOI_display();
}

void KOT_Color_Swatch_View::set_KOT_color_object(KOT_Color_Value *value) {
  // Passing the current object returns early, without a redraw, even if its record was changed
  // from outside.
  if (value == color_object) return;
  // Retained before the old value is released, in case the old one holds the last reference to the
  // new one. Nil is accepted and leaves the swatch without a value.
  if (value) value->KOF_retain();
  ZQ_RELEASE(color_object);
  color_object = value;
  KOI_display();
}

// Replaces the one stored pair instead of adding to a list; the type argument is ignored.
void KOT_Color_Swatch_View::KOI_append_target_action_type(ZQ_Root *target, ZQ_Selector action, uint32_t) {
  KOI_target = target;
  KOI_action = action;
}

void KOT_Color_Swatch_View::set_KOI_is_enabled(uint8_t value) {
  KOI_is_enabled = value;
  KOI_display();
}

// Each step may fail on its own: no such class, no such method, or a call that does not go
// through. All three give nil, so callers test the result before sending to it.
ZQ_Root *KOT_Color_Swatch_View::KOT_shared_color_selector() {
  ZQ_Class *selector_class = KOF_class_from_name("KOT_Color_Selector");
  ZQ_Selector shared = ZQ_SEL("get_KOT_shared_instance");
  if (!selector_class || !selector_class->KOF_responds_to_selector(shared)) return nullptr;
  ZQ_Root *instance = nullptr;
  if (!selector_class->KOF_perform_selector_with_arguments(shared, "@", nullptr, &instance)) return nullptr;
  return instance;
}

uint8_t KOT_Color_Swatch_View::KOI_mouse_up_using_record(KOT_Event_Record *record) {
  // Recorded before the enabled test, so a disabled swatch still reports the type of its last
  // mouse-up.
  if (record) control_record_type = static_cast<int32_t>(record->get_KOT_type());
  if (!KOI_is_enabled) return 1;
  if (ZQ_Root *selector = KOT_shared_color_selector())
    selector->KOF_perform_selector_with_object(ZQ_SEL("KOT_begin_color_selection_for:"), this);
  return 1;
}

void KOT_Color_Swatch_View::KOI_deactivate() {
  if (ZQ_Root *selector = KOT_shared_color_selector())
    selector->KOF_perform_selector_with_object(ZQ_SEL("KOT_end_color_selection_for:"), this);
}

KOT_Swatch_Paint KOT_Color_Swatch_View::KOT_swatch_paint() {
  KOT_Swatch_Paint paint;
  // A copy, because the CMYK conversion below works in place and would otherwise alter the stored
  // colour. Without a value the gray type leads to the last branch, alpha 0.
  KOT_Color_Record c = color_object ? color_object->color : KOT_Color_Record{KOT_COLOR_MODEL_GRAY, 0, 0, 0, 0, 0, 0, -1};
  if (color_is_rgb(c.type)) {
    paint.red = c.component_1;
    paint.green = c.component_2;
    paint.blue = c.component_3;
    paint.alpha = c.component_4;
  } else if (color_is_cmyk(c.type)) {
    // Alpha is taken out before the conversion rewrites the record.
    paint.alpha = c.component_5;
    c.type = KOT_COLOR_MODEL_CMYK;
    KOT_cmyk_to_rgb(&c);
    paint.red = c.component_1;
    paint.green = c.component_2;
    paint.blue = c.component_3;
  } else {
    paint.alpha = 0;  // black with alpha 0: only the triangles show
  }
  // Alpha 1 gives the fill alone, 0 the triangles alone, and 0.5 both, with the triangles showing
  // through the fill.
  paint.draws_triangles = paint.alpha < 1;
  paint.draws_fill = paint.alpha > 0;
  paint.border_gray = KOI_is_enabled ? 0.0 : 0.5;
  return paint;
}

void KOT_Color_Swatch_View::KOI_draw_using_context(KOT_Drawing_Device_Interface *context) {
  // Cleared before the hidden test, so a hidden swatch does not stay marked for display.
  KOI_does_need_displayed = 0;
  if (KOI_is_hidden || !context) return;
  // The begin and end calls must name the same view and kind, so nothing may return between them.
  context->KOT_begin_embedded_view_kind_color_frame_bounds(this, 2, nullptr, KOI_frame, KOI_bounds);
  context->KOT_draw_view_content(this);
  context->KOT_end_embedded_view_kind(this, 2);
}
