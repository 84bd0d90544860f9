/*
 * Turns values into label text by editing the bound label source's own string in place, so no
 * second copy has to be kept in step. Binding comes first: it fetches that string from the source
 * part and makes it the decoder's target, and until then the text setters return without doing
 * anything. Most setters change the string and then go through finish_with_kind, which stores the
 * character kind, measures, and lets the draw part pull. The prefix and suffix setter does those
 * steps itself because it may keep a raised range. The refitting paths hand the box to the source.
 */
#include "engine/kinds/hk_label_text_coder.h"

#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/streams/kof_widestring_coders.h"
#include "foundation/text/kof_number_formatter.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t k_label_coder_utf8 = 2;  // the foundation's encoding index of UTF-8
constexpr uint32_t k_label_coder_value_kind = 2;

// Creates just the helpers that are missing, so both initialisers can call it, in either order,
// without replacing or leaking a helper that already exists.
void label_coder_make_helpers(KOF_Number_Formatter *&formatter, KOF_Widestring_Decoder *&decoder) {
  if (!formatter) formatter = (new KOF_Number_Formatter)->KOF_init_with_value_kind(k_label_coder_value_kind);
  if (!decoder) decoder = (new KOF_Widestring_Decoder)->KOF_init();
}

}  // namespace

HK_Label_Text_Coder *HK_Label_Text_Coder::KOF_init() {
  if (!HK_Data_Text::KOF_init()) return nullptr;
  text = nullptr;
  label_coder_make_helpers(number_formatter, decoder);
  return this;
}

HK_Label_Text_Coder *HK_Label_Text_Coder::HK_init_with_graphic(KOT_Graphic_Master *label) {
  // The helpers are made before the base initialiser runs, so that a bind made during it finds a
  // decoder to aim at the label's text.
  label_coder_make_helpers(number_formatter, decoder);
  if (!HK_Data_Text::HK_init_with_graphic(label)) return nullptr;
  return this;
}

HK_Label_Text_Coder::~HK_Label_Text_Coder() {
  ZQ_RELEASE(number_formatter);
  ZQ_RELEASE(decoder);
}

void HK_Label_Text_Coder::HK_bind_to_graphic(KOT_Graphic_Master *label) {
  HK_Data_Text::HK_bind_to_graphic(label);
  HK_Label_Source *source = label_source();
  // A graphic whose source part is not a label source leaves the text nil, and the decoder's
  // target is cleared with it, so no earlier label stays reachable through this coder.
  text = source ? source->text : nullptr;
  if (decoder) decoder->set_KOF_target_widestring(text);
}

// The cast gives nil both for a missing source part and for one of another kind, which is why
// callers test the result before using it.
HK_Label_Source *HK_Label_Text_Coder::label_source() const { return dynamic_cast<HK_Label_Source *>(source_part); }

// Call this after the string has its final content, since the bounds are measured from it. The
// kind and the cleared raised range are stored before measuring, and the draw part pulls last so
// that it sees the new bounds.
void HK_Label_Text_Coder::finish_with_kind(uint32_t kind) {
  HK_Label_Source *source = label_source();
  if (!source) return;
  source->character_kind = kind;
  source->superscript_range = {0, 0};
  source->text_bounds = source->HK_measure_text();
  if (draw_part) draw_part->HK_pull_source_data();
}

void HK_Label_Text_Coder::HK_set_text_bytes(KOF_C_String bytes) {
  if (!text) return;
  // The decoder writes into its target, which binding set to the label's string; no result has to
  // be copied back.
  decoder->KOF_decode_characters_encoding_index(bytes.char_c_array, bytes.length, k_label_coder_utf8);
  finish_with_kind(HK_CHARACTERS_LATIN1);
}

void HK_Label_Text_Coder::HK_set_text_string(KOF_String *bytes) {
  if (!text) return;
  if (!bytes) {
    text->KOF_remove_all_elements();
  } else {
    decoder->KOF_decode_characters_encoding_index(bytes->characters, bytes->length, k_label_coder_utf8);
  }
  finish_with_kind(HK_CHARACTERS_LATIN1);
}

void HK_Label_Text_Coder::HK_exchange_states_with(HK_Label_Text_Coder *other) {
  if (!other || other == this || !text || !other->text) return;
  // The first setter overwrites this label's string, so its content is saved in a temporary copy
  // for the second one. Exchanging a coder with itself was already turned away above.
  ZQ_Ref<KOF_Widestring> mine((new KOF_Widestring)->KOF_init());
  mine->KOF_widestring_copy_from(text);
  HK_set_text_and_refit(other->text);
  other->HK_set_text_and_refit(mine.get());
}

void HK_Label_Text_Coder::HK_set_text_wide(KOF_Widestring *new_text) {
  if (!text) return;
  if (!new_text || new_text->length == 0) {
    text->KOF_remove_all_elements();
    finish_with_kind(HK_CHARACTERS_LATIN1);
    return;
  }
  // The kind is read from the incoming string before the copy. When the caller passes the label's
  // own string, the copy is skipped and the label is just measured and drawn again.
  const uint32_t kind = HK_detect_character_kind(new_text);
  if (new_text != text) text->KOF_widestring_copy_from(new_text);
  finish_with_kind(kind);
}

void HK_Label_Text_Coder::HK_set_text_and_refit(KOF_Widestring *new_text) {
  HK_Label_Source *source = label_source();
  if (!source) return;
  source->character_kind = HK_detect_character_kind(new_text);
  source->HK_set_text(new_text);
  if (draw_part) draw_part->HK_pull_source_data();
}

void HK_Label_Text_Coder::HK_set_unsigned_text(uint32_t value) {
  if (!text) return;
  // The largest value, 4294967295, has ten digits, so sixteen zeroed bytes leave room for the
  // terminator and five more characters.
  char buffer[16] = {};
  QC_pretty_format_unsigned(buffer, value);
  text->KOF_remove_all_elements();
  // The cast to unsigned char keeps a byte above 127 from widening as a negative number.
  for (const char *p = buffer; *p; ++p) KOF_widestring_append(text, static_cast<unsigned char>(*p));
  finish_with_kind(HK_CHARACTERS_LATIN1);
}

void HK_Label_Text_Coder::HK_set_value_text_prefix_suffix(double value, KOF_Widestring *prefix,
                                                          KOF_Widestring *suffix) {
  HK_Label_Source *source = label_source();
  if (!source || !text) return;
  // Formatting comes first because the result text, conversion form and exponent span read below
  // all belong to this value.
  number_formatter->KOF_format_value(value);
  source->character_kind = HK_CHARACTERS_WIDE;
  // The prefix and suffix may be the label's own text: copy them first.
  ZQ_Ref<KOF_Widestring> before((new KOF_Widestring)->KOF_init());
  ZQ_Ref<KOF_Widestring> after((new KOF_Widestring)->KOF_init());
  if (prefix) before->KOF_widestring_copy_from(prefix);
  if (suffix) after->KOF_widestring_copy_from(suffix);
  text->KOF_remove_all_elements();
  text->KOF_widestring_append_array(before.get());
  if (KOF_Widestring *number = number_formatter->get_KOF_result_text()) text->KOF_widestring_append_array(number);
  text->KOF_widestring_append_array(after.get());
  if (number_formatter->get_KOF_conversion_form() == 3) {
    // The formatter counts the span from the start of the number alone. With a prefix of 2
    // characters, a span of 4 to 6 becomes 6 to 8 in the whole text. The range is set before
    // measuring, and finish_with_kind is not used because it would clear it.
    const KOF_Span span = number_formatter->get_KOF_exponent_span();
    source->superscript_range = {span.start + before->length, span.end + before->length};
  } else {
    source->superscript_range = {0, 0};
  }
  source->text_bounds = source->HK_measure_text();
  if (draw_part) draw_part->HK_pull_source_data();
}

void HK_Label_Text_Coder::HK_set_value_text_of_kind_unit_units_value(uint32_t kind, KOF_Unit unit, KOF_Units *units,
                                                                     double value) {
  if (!text) return;
  char buffer[128] = {};
  KOF_value_to_text_by_kind(buffer, kind, value);
  uint32_t character_kind = HK_CHARACTERS_LATIN1;
  ZQ_Ref<KOF_Widestring> number((new KOF_Widestring)->KOF_init_with_capacity(128));
  for (const char *p = buffer; *p; ++p) KOF_widestring_append(number.get(), static_cast<unsigned char>(*p));
  if (units) {
    const double shown = KOF_value_for_kind(kind, value);
    // Plurality follows the value as converted for its kind, not the raw argument: 0 gives 0, 1
    // and -0.5 give 1, and 1.5 gives 2.
    const uint32_t plurality = shown == 0 ? 0 : std::fabs(shown) <= 1 ? 1 : 2;
    units->KOF_append_quantity_unit_number_plurality(text, unit, number.get(), plurality);
    character_kind = HK_detect_character_kind(text);
  } else if (text->length > 0) {
    // Text already in the label stays in front, so "Speed " and "12" become "Speed 12". Detecting
    // the kind before appending is enough, as the number adds no character above 255.
    character_kind = HK_detect_character_kind(text);
    text->KOF_widestring_append_array(number.get());
  } else {
    text->KOF_widestring_copy_from(number.get());
  }
  finish_with_kind(character_kind);
}

void HK_Label_Text_Coder::HK_set_label_font_refit(KOT_Font *font, uint8_t refit) {
  HK_Label_Source *source = label_source();
  if (!source) return;
  source->font = font;
  source->text_bounds = source->HK_measure_text();
  // Exactly 1 asks for a refit; any other value redraws in the old box. HK_size_to_fit pulls the
  // source data itself, so neither path does it twice.
  if (refit == 1) {
    HK_size_to_fit();
  } else if (draw_part) {
    draw_part->HK_pull_source_data();
  }
}

void HK_Label_Text_Coder::HK_size_to_fit() {
  HK_Label_Source *source = label_source();
  if (!source) return;
  // The corner is taken before the shape is refitted, so the label stays put while its size
  // changes. Without a bounds part it starts at the origin.
  const KOT_Point corner = bounds_part ? bounds_part->bounds.frame.minimum : KOT_Point{0, 0};
  source->HK_fit_shape_to_text();
  const KOT_Rectangle box = source->shape_rect;
  // Only the size of the fitted shape is used. A corner at (10, 20) and a shape from (-2, -1) to
  // (48, 15) give a frame from (10, 20) to (60, 36), which the mapping, if there is one, then
  // converts in place.
  KOG_Rect frame{{corner.x, corner.y},
                 {corner.x + box.maximum.x - box.minimum.x, corner.y + box.maximum.y - box.minimum.y}};
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  if (draw && draw->coordinate_mapping) draw->coordinate_mapping->HK_rect_from_view(&frame);
  source->HK_set_frame(KOT_Rectangle{{frame.first.x, frame.first.y}, {frame.second.x, frame.second.y}});
  if (draw_part) draw_part->HK_pull_source_data();
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part)) edit->rotation_angle = 0;
}

ZQ_DEFINE_CLASS(HK_Label_Text_Coder, HK_Data_Text, {}, {})
