/*
 * Holds the shared base of an axis's two helpers: the archived autoscale mode with a stub for the
 * range calculation, and the making, styling and text of tick labels. Both start in
 * init_HK_with_axis, which borrows the served axis; the archive path first finds that axis through
 * the coder's owner and then decodes over the fresh defaults. A label is made under a parent
 * graphic, styled from the formatter's colours and font, and later given a text from the axis
 * source's tick value. Changed colours reach existing labels through HK_restyle_tick_labels.
 */
#include "engine/axes/hk_axis_scalers.h"

#include "engine/axes/hk_axis.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_color.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <mutex>

namespace {

// Positions in the table of formatter_keys; the names there must stay in this order.
enum Formatter_Key : uint32_t {
  k_formatter_text_color,
  k_formatter_font,
  k_formatter_background_color,
  k_formatter_draws_background,
  k_formatter_key_count,
};

// Built once under call_once, so concurrent first callers get one finished table. Callers borrow
// the pointer and must not release it.
KOF_String_List *autoscaler_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {"autoscale_mode"};
    table = hk_parts::make_key_table(names, 1);
  });
  return table;
}

// The names are the keys stored in archives: after a change of spelling, values written under the
// old name are no longer found.
KOF_String_List *formatter_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[k_formatter_key_count] = {
        "tick_label_text_color", "tick_label_font", "tick_label_background_color", "tick_label_draws_background"};
    table = hk_parts::make_key_table(names, k_formatter_key_count);
  });
  return table;
}

// The axis whose draw part is the coder's owner (the part being decoded).
KOT_Graphic_Master *scalers_axis_of_coder(KOF_Keyed_Coder *coder) {
  // Each cast may fail, and the null axis is then passed on; the init methods accept and store it.
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  auto *part = c ? dynamic_cast<KOT_Edit_Object *>(c->get_KOT_owner()) : nullptr;
  return part ? dynamic_cast<KOT_Graphic_Master *>(part->master) : nullptr;
}

// A colour read from an archive into the one held; a replaced one is
// released by the decoder, and anything but a colour leaves a new colour.
KOT_Color_Value *scalers_decode_color(KOT_Dictionary_Coder *c, KOT_Color_Value *color, KOF_String *key,
                                      uint32_t *status, KOT_Color_Record fallback) {
  // The decoder may hand back the same object, a replacement or null, so the caller must store the
  // answer in place of its old pointer. Null takes the fallback path, which keeps the formatter's
  // colour non-null.
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(color, KOT_Color_Value::KOF_class_record(), key,
                                                               status);
  if (read == color) return color;
  if (read) return static_cast<KOT_Color_Value *>(read);
  KOT_Color_Value *fresh = HK_new_color();
  HK_set_color_record(fresh, fallback);
  return fresh;
}

// Goes from widget to page layer, document, user facility and font cover by method name. A graphic
// with an owner uses the owner's widget, otherwise its own; a failed step answers null, and
// HK_font_cover_of then turns to the default cover.
KOT_Font_Cover *scalers_facility_cover(KOT_Graphic_Master *graphic) {
  KOT_Graphic_Master *owner = graphic ? graphic->owner_graphic : nullptr;
  ZQ_Root *widget = owner ? owner->widget : (graphic ? graphic->widget : nullptr);
  ZQ_Root *page_layer = nullptr, *document = nullptr, *facility = nullptr, *cover = nullptr;
  if (!KOT_send_for(widget, "get_KOT_page_layer", '@', &page_layer)) return nullptr;
  if (!KOT_send_for(page_layer, "get_KOT_document", '@', &document)) return nullptr;
  if (!KOT_send_for(document, "get_KOT_user_facility", '@', &facility)) return nullptr;
  if (!KOT_send_for(facility, "get_KOT_font_cover", '@', &cover)) return nullptr;
  return dynamic_cast<KOT_Font_Cover *>(cover);
}

constexpr KOT_Color_Record k_scalers_white = {KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 0, KOT_COLOR_PALETTE_NONE, -1};

}  // namespace

// ---- Autoscaler ----

HK_Axis_Autoscaler *HK_Axis_Autoscaler::init_HK_with_axis(KOT_Graphic_Master *axis) {
  // Leaves the mode off, so a subclass that is to scale from the start must set its mode after
  // calling this.
  if (!KOF_init()) return nullptr;
  autoscaler_keys();
  autoscale_mode = HK_AUTOSCALE_OFF;
  data_minimum = data_maximum = 0;
  autoscaled_graph = nullptr;
  autoscaled_grid = nullptr;
  served_axis = axis;
  return this;
}

// The served axis is not archived, so it must be found and set before the values are read. Reading
// then starts from the init defaults.
ZQ_Root *HK_Axis_Autoscaler::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  if (!init_HK_with_axis(scalers_axis_of_coder(coder))) return nullptr;
  return KOF_decode_with_coder(coder);
}

uint8_t HK_Axis_Autoscaler::HK_perform_autoscale() {
  hk_parts::need_to_overload(ZQ_SEL("HK_perform_autoscale"), this, "Need to perform autoscale in a subclass.");
  return 0;
}

KOF_String_List *HK_Axis_Autoscaler::get_KOF_key_table() { return autoscaler_keys(); }

// Just the mode is archived; the data range and the graph and grid pointers must be set again
// after decoding.
void HK_Axis_Autoscaler::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder))
    c->KOF_encode_unsigned_int_for_key_default(autoscale_mode, autoscaler_keys()->elements[0], 0);
}

void HK_Axis_Autoscaler::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  uint32_t s = 0;
  autoscale_mode = c->KOF_decode_unsigned_int_for_key_status(autoscale_mode, autoscaler_keys()->elements[0], &s);
}

// ---- Formatter ----

HK_Tick_Label_Formatter *HK_Tick_Label_Formatter::init_HK_with_axis(KOT_Graphic_Master *axis) {
  // Objects already held are reused and reset, so a second init neither leaks them nor keeps old
  // colours. The font is cleared here and chosen when a label is made.
  if (!KOF_init()) return nullptr;
  formatter_keys();
  font = nullptr;
  draws_label_background = 0;
  if (!text_color) text_color = HK_new_color();
  HK_set_color_record(text_color, HK_opaque_black());
  if (!background_color) background_color = HK_new_color();
  HK_set_color_record(background_color, k_scalers_white);
  served_axis = axis;
  if (!text_buffer) text_buffer = (new KOF_Widestring)->KOF_init_with_capacity(256);
  return this;
}

ZQ_Root *HK_Tick_Label_Formatter::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  if (!init_HK_with_axis(scalers_axis_of_coder(coder))) return nullptr;
  return KOF_decode_with_coder(coder);
}

// font and served_axis are borrowed and must not be released here.
HK_Tick_Label_Formatter::~HK_Tick_Label_Formatter() {
  ZQ_RELEASE(text_color);
  ZQ_RELEASE(background_color);
  ZQ_RELEASE(text_buffer);
}

// Copies colour values into the label's own colour objects, so a later change in the formatter
// needs a restyle to show. The font, in contrast, is handed over as a shared pointer. A part that
// is missing or of another class is skipped.
void HK_Tick_Label_Formatter::style_label(KOT_Graphic_Master *label) {
  if (!label) return;
  if (auto *draw = dynamic_cast<HK_Label_Draw *>(label->draw_part)) {
    if (draw->text_color && text_color) HK_set_color_record(draw->text_color, HK_color_record(text_color));
    if (HK_Graphic_Attributes *a = draw->attributes) {
      if (a->fill_color && background_color) HK_set_color_record(a->fill_color, HK_color_record(background_color));
      a->fill_mode = draws_label_background ? HK_FILL_WINDING : HK_FILL_NONE;
    }
  }
  if (auto *source = dynamic_cast<HK_Label_Source *>(label->source_part)) source->font = font;
}

KOT_Graphic_Master *HK_Tick_Label_Formatter::HK_new_tick_label_graphic(KOT_Graphic_Master *parent) {
  // The default font is looked up through the parent and then kept, so later labels use the same
  // font whatever their parent is.
  if (!font)
    if (KOT_Font_Cover *cover = HK_font_cover_of(parent)) font = cover->get_KOT_default_font();
  KOT_Graphic_Master *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(parent);
  if (!label) return nullptr;
  style_label(label);
  if (KOT_Graphic_Edit *edit = label->edit_part) {
    edit->is_locked = 1;
    edit->is_geometry_editable = 0;
  }
  return label;
}

void HK_Tick_Label_Formatter::HK_restyle_tick_labels() {
  HK_Axis_Draw *draw = HK_axis_draw_of(served_axis);
  HK_Graphic_List *labels = draw ? draw->tick_label_graphics : nullptr;
  const uint32_t n = labels ? labels->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < n; ++i) style_label(labels->HK_graphic_at_index(i));
}

void HK_Tick_Label_Formatter::HK_begin_label_pass() {}
void HK_Tick_Label_Formatter::HK_end_label_pass() {}

// Needs the numeric axis source; with any other source the label is left as it is, which is why
// the date formatter overrides this. With a first tick of 0 and an increment of 0.5, index 3 is
// written from the value 1.5.
void HK_Tick_Label_Formatter::HK_set_label_text_for_tick(KOT_Graphic_Master *label, uint32_t index) {
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  HK_Axis_Source *axis = HK_axis_source_of(served_axis);
  if (!source || !axis || !text_buffer) return;
  char buffer[32];
  QC_pretty_format_double(buffer, axis->HK_tick_value_at(index));
  text_buffer->KOF_set_from_utf8(buffer);
  source->HK_set_text(text_buffer);
}

KOF_String_List *HK_Tick_Label_Formatter::get_KOF_key_table() { return formatter_keys(); }

void HK_Tick_Label_Formatter::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = formatter_keys()->elements;
  c->KOF_prepare_nested_coder_for(nullptr);
  if (text_color) c->KOF_encode_object_for_key(text_color, k[k_formatter_text_color]);
  if (font) c->KOF_encode_object_for_key(font, k[k_formatter_font]);
  if (background_color) c->KOF_encode_object_for_key(background_color, k[k_formatter_background_color]);
  c->KOF_encode_bool_for_key_default(draws_label_background, k[k_formatter_draws_background], 0);
}

void HK_Tick_Label_Formatter::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = formatter_keys()->elements;
  uint32_t s = 0;
  text_color = scalers_decode_color(c, text_color, k[k_formatter_text_color], &s, HK_opaque_black());
  // Fonts decode to the cover's shared font, never one of our own.
  if (ZQ_Root *decoded = c->KOF_decode_object_for_key_status(nullptr, k[k_formatter_font], &s)) {
    // An object that is not a font leaves the current font in place. Either way the reference
    // gained by decoding is given back, as font holds none.
    if (auto *f = dynamic_cast<KOT_Font *>(decoded)) font = f;
    decoded->KOF_release();
  }
  background_color = scalers_decode_color(c, background_color, k[k_formatter_background_color], &s, k_scalers_white);
  draws_label_background = c->KOF_decode_bool_for_key_status(draws_label_background, k[k_formatter_draws_background], &s);
}

KOT_Font_Cover *HK_font_cover_of(KOT_Graphic_Master *graphic) {
  if (KOT_Font_Cover *cover = scalers_facility_cover(graphic)) return cover;
  return KOT_Font_Cover::get_KOT_default_cover();
}

ZQ_Root *HK_decode_axis_companion(KOT_Dictionary_Coder *coder, ZQ_Root *current, ZQ_Class *family, KOF_String *key,
                                  uint32_t *status) {
  // Decoding may release current, so the caller must replace its pointer with the answer, null
  // included.
  if (!coder) return current;
  return coder->KOT_decode_object_of_class_for_key_status(current, family, key, status);
}

// Builds both key tables in phase 1, so later calls find them ready; other phases do nothing.
extern "C" void HK_axis_scalers_class_setup(int32_t phase) {
  if (phase != 1) return;
  autoscaler_keys();
  formatter_keys();
}

ZQ_DEFINE_CLASS(HK_Axis_Autoscaler, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Tick_Label_Formatter, ZQ_Root, {}, {})
