/*
 * Turns tick values into label text for a numeric axis and keeps the settings that decide how. A
 * label pass starts with HK_begin_label_pass, which loads the number formatter with the current
 * increment and digit count; HK_set_label_text_for_tick then picks the text by label_map_type and
 * hands numbers on to HK_set_label_text_value. Both text methods build in the one working_text
 * buffer, so its content lasts only until the next label is written. Settings are saved and
 * restored through a keyed coder, with keys taken by position from a shared table that is built
 * once.
 */
#include "engine/axes/hk_number_formatter.h"

#include "engine/axes/hk_axis.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/text/kof_date.h"
#include "foundation/text/kof_number_formatter.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cmath>
#include <cstdio>
#include <mutex>

namespace {

// Positions in the key table, not stored values: entry i here goes with string i in
// number_formatter_keys, so a new key has to be put into both lists at the same place. The two
// spare entries hold slots 11 and 12 and keep label_date at 13; encoding and decoding use neither.
enum Number_Formatter_Key : uint32_t {
  k_number_label_style,
  k_number_label_map_type,
  k_number_numeric_accuracy,
  k_number_label_base,
  k_number_date_increment_unit,
  k_number_label_scale,
  k_number_label_addend,
  k_number_label_format,
  k_number_date_formats,
  k_number_label_prefix,
  k_number_label_suffix,
  k_number_spare_12,
  k_number_spare_13,
  k_number_label_date,
  k_number_tick_label_texts,
  k_number_key_count,
};

// The table is made on first use, even when several threads ask at once, and later calls return
// the same pointer. Callers borrow it and must not release it.
KOF_String_List *number_formatter_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    // Sized by the enum's count: one string too many fails to compile, but one too few leaves a
    // null entry at the end.
    static const char *const names[k_number_key_count] = {
        "label_style",  "label_map_type", "numeric_accuracy", "label_base",   "date_increment_unit",
        "label_scale",  "label_addend",   "label_format",     "date_formats", "label_prefix",
        "label_suffix", "spare_key_12",   "spare_key_13",     "label_date",   "tick_label_texts"};
    table = hk_parts::make_key_table(names, k_number_key_count);
  });
  return table;
}

// The date formats by date unit, shared by every formatter until it
// decodes its own.
KOF_String_List *number_formatter_date_formats() {
  static std::once_flag once;
  static KOF_String_List *list = nullptr;
  std::call_once(once, [] {
    // The date unit is the index, so the initial date_increment_unit of 13 stands for "%m/%d/%Y".
    static const char *const texts[16] = {"INVALID", "",      "",      "",         "%S",       "%M:%S",
                                          "%H:%M:%S", "BLANK", "BLANK", "BLANK",    "BLANK",    "%d %H:%M",
                                          "%m/%d/%Y", "%m/%d/%Y", "%m/%d/%Y", "%m/%d/%Y"};
    list = hk_parts::make_key_table(texts, 16);
  });
  return list;
}

// One blank text serves every label that has none of its own, so it must not be changed in place.
KOF_Widestring *number_formatter_blank() {
  static std::once_flag once;
  static KOF_Widestring *blank = nullptr;
  std::call_once(once, [] { blank = (new KOF_Widestring)->KOF_init_from_utf8(" "); });
  return blank;
}

KOF_Widestring *number_formatter_new_wide() { return (new KOF_Widestring)->KOF_init_with_capacity(16); }

// A copy of the list's strings.
KOF_String_List *number_formatter_copy_list(KOF_String_List *from) {
  // A copy of its own lets a formatter replace or release its list without touching the shared
  // one; a null source gives an empty list.
  auto *list = static_cast<KOF_String_List *>((new KOF_String_List)->KOF_init_with_capacity(16));
  if (from) list->KOF_string_list_copy_from(from);
  return list;
}

// Reads an object of class T for the key, handing the coder the field's current object, and
// returns null when the coder gives none. Callers assign the result straight back to the field, so
// the field can be null until a default is put in.
template <typename T>
T *number_formatter_decode(KOT_Dictionary_Coder *c, T *current, KOF_String *key, uint32_t *status) {
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(current, T::KOF_class_record(), key, status);
  return read ? static_cast<T *>(read) : nullptr;
}

}  // namespace

HK_Number_Tick_Label_Formatter *HK_Number_Tick_Label_Formatter::init_HK_with_axis(KOT_Graphic_Master *axis) {
  // Nothing of this class has been made yet when the base initializer fails, so there is nothing
  // to undo.
  if (!HK_Tick_Label_Formatter::init_HK_with_axis(axis)) return nullptr;
  number_formatter_keys();
  label_style = HK_LABEL_STYLE_GENERAL;
  label_map_type = HK_LABEL_MAP_VALUE;
  numeric_accuracy = 0;
  label_base = 10.0;
  date_increment_unit = 13;
  label_scale = 1.0;
  label_addend = 0;
  grouping_separator = ',';
  group_size = 3;
  // From here on objects are made only where the field is still null. A second run of the
  // initializer therefore resets the plain settings above but keeps the objects, and none is
  // leaked.
  if (!label_format) label_format = hk_parts::new_string("%g");
  if (!label_date) label_date = (new KOF_Date)->KOF_init_with_current_time();
  // The destructor releases date_formats, so the field takes a copy and not the shared list.
  if (!date_formats) date_formats = number_formatter_copy_list(number_formatter_date_formats());
  if (!label_prefix) label_prefix = number_formatter_new_wide();
  if (!label_suffix) label_suffix = number_formatter_new_wide();
  if (!tick_label_texts)
    tick_label_texts = static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init_with_capacity(4));
  if (!number_formatter) number_formatter = (new KOF_Number_Formatter)->KOF_init_with_value_kind(2);
  if (!working_text) working_text = (new KOF_Widestring)->KOF_init_with_capacity(64);
  return this;
}

HK_Number_Tick_Label_Formatter::~HK_Number_Tick_Label_Formatter() {
  ZQ_RELEASE(label_format);
  ZQ_RELEASE(label_date);
  ZQ_RELEASE(date_formats);
  ZQ_RELEASE(label_prefix);
  ZQ_RELEASE(label_suffix);
  ZQ_RELEASE(tick_label_texts);
  ZQ_RELEASE(number_formatter);
  ZQ_RELEASE(working_text);
}

void HK_Number_Tick_Label_Formatter::HK_begin_label_pass() {
  HK_Axis_Source *source = HK_axis_source_of(served_axis);
  if (!number_formatter) return;
  // The threshold is the size of the increment without its sign, for axes that count down: an
  // increment of -0.5 gives 0.5. With no axis source the threshold of the last pass stays, while
  // the digit count below is still refreshed.
  if (source) number_formatter->zero_threshold = std::fabs(source->tick_increment);
  number_formatter->decimals = numeric_accuracy;
}

// The number comes from the axis source and the label only receives the text. A label without a
// text source is left as it is, and so is one under a map type outside the listed cases.
void HK_Number_Tick_Label_Formatter::HK_set_label_text_for_tick(KOT_Graphic_Master *label, uint32_t index) {
  HK_Axis_Source *source = HK_axis_source_of(served_axis);
  switch (label_map_type) {
    case HK_LABEL_MAP_VALUE:
    case HK_LABEL_MAP_SCALED_VALUE: {
      if (!source) return;
      const double v = source->HK_tick_value_at(index);
      // Scaling happens before formatting: with scale 1.8 and addend 32, a tick at 20 is written
      // as 68. The plain value map ignores scale and addend even when they are set.
      HK_set_label_text_value(label, label_map_type == HK_LABEL_MAP_VALUE ? v : v * label_scale + label_addend);
      return;
    }
    case HK_LABEL_MAP_AFFIXES_ONLY: {
      auto *text = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
      if (!text || !working_text) return;
      // The copy replaces the previous label's text, so the prefix has to go in first and the
      // suffix after it.
      working_text->KOF_widestring_copy_from(label_prefix);
      working_text->KOF_widestring_append_array(label_suffix);
      text->HK_set_text(working_text);
      return;
    }
    case HK_LABEL_MAP_DATE:
      std::fputs("date formatting taken out for now\n", stdout);
      return;
    case HK_LABEL_MAP_TEXT_LIST: {
      auto *text = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
      if (!text) return;
      // Texts are matched to ticks by position. With three texts and five ticks, ticks 0 to 2 show
      // texts 0 to 2, and ticks 3 and 4 take the branch below, as does a null entry.
      if (tick_label_texts && index < tick_label_texts->length && tick_label_texts->elements[index]) {
        text->HK_set_text(tick_label_texts->elements[index]);
      } else {
        // The label is hidden and also given a blank, so that an old text does not stay in it.
        if (label->draw_part) label->draw_part->does_draw = 0;
        text->HK_set_text(number_formatter_blank());
      }
      return;
    }
    default:
      return;
  }
}

// Formats the value, then joins prefix, number and suffix in working_text. Styles other than
// exponent and fixed use the general conversion. The affixes depend on the map type and not on the
// caller, so a direct call under map type 2, 3 or 4 writes them too, but without scaling the
// value.
void HK_Number_Tick_Label_Formatter::HK_set_label_text_value(KOT_Graphic_Master *label, double value) {
  auto *text = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  if (!text || !number_formatter || !working_text) return;
  if (label_style == HK_LABEL_STYLE_EXPONENT)
    number_formatter->KOF_format_in_power_notation(value);
  else if (label_style == HK_LABEL_STYLE_FIXED)
    number_formatter->KOF_format_fixed(value);
  else
    number_formatter->KOF_format_value(value);
  uint32_t shift = 0;
  // The buffer still holds the last label, and without a prefix the next step only appends, so it
  // has to be emptied here.
  working_text->length = 0;
  if (label_map_type != HK_LABEL_MAP_VALUE && label_prefix && label_prefix->length) {
    working_text->KOF_widestring_copy_from(label_prefix);
    shift = label_prefix->length;
  }
  // With no result text the label ends up with its affixes alone.
  if (KOF_Widestring *converted = number_formatter->get_KOF_result_text())
    working_text->KOF_widestring_append_array(converted);
  if (label_map_type != HK_LABEL_MAP_VALUE && label_suffix) working_text->KOF_widestring_append_array(label_suffix);
  HK_Superscript_Range range{0, 0};
  // The exponent span counts from the start of the number, while the label may begin with a
  // prefix. A prefix of two characters moves a span of 4 to 6 on to 6 to 8. For other conversion
  // forms the range stays empty.
  if (number_formatter->conversion_form == 3) {
    const KOF_Span span = number_formatter->exponent_span;
    range = HK_Superscript_Range{span.start + shift, span.end + shift};
  }
  text->HK_set_text_superscript_range(working_text, range);
}

// Copies the date and time of day into the formatter's own object, so the caller keeps its date
// and may change it freely. Null means the current time.
void HK_Number_Tick_Label_Formatter::HK_set_label_date(KOF_Date *date) {
  if (!label_date) label_date = (new KOF_Date)->KOF_init();
  if (date)
    label_date->KOF_set_date_time(date->get_KOF_gregorian_date(), date->get_KOF_time_of_day());
  else
    label_date->KOF_set_to_current_time();
}

// Null empties the text by its length and does not drop the object. That keeps label_prefix
// non-null for the affixes-only case, which copies from it without a check.
void HK_Number_Tick_Label_Formatter::HK_set_label_prefix(KOF_Widestring *text) {
  if (!label_prefix) label_prefix = number_formatter_new_wide();
  if (text)
    label_prefix->KOF_widestring_copy_from(text);
  else
    label_prefix->length = 0;
}

void HK_Number_Tick_Label_Formatter::HK_set_label_suffix(KOF_Widestring *text) {
  if (!label_suffix) label_suffix = number_formatter_new_wide();
  if (text)
    label_suffix->KOF_widestring_copy_from(text);
  else
    label_suffix->length = 0;
}

// The formatter fills a list of its own. Null empties it, after which map type 4 hides the labels
// it is asked to write.
void HK_Number_Tick_Label_Formatter::HK_set_tick_label_texts(KOF_Widestring_List *texts) {
  if (!tick_label_texts)
    tick_label_texts = static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init_with_capacity(4));
  if (texts)
    tick_label_texts->KOF_copy_contents_of(texts);
  else
    tick_label_texts->KOF_remove_all_elements();
}

KOF_String_List *HK_Number_Tick_Label_Formatter::get_KOF_key_table() { return number_formatter_keys(); }

// The base class writes its values first, and with a coder that is not a dictionary coder nothing
// more is written. The number formatter and the working buffer are left out, because the
// initializer makes them.
void HK_Number_Tick_Label_Formatter::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Tick_Label_Formatter::KOF_encode_with_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = number_formatter_keys()->elements;
  c->KOF_prepare_nested_coder_for(nullptr);
  c->KOF_encode_unsigned_int_for_key_default(label_style, k[k_number_label_style], 0);
  c->KOF_encode_unsigned_int_for_key_default(label_map_type, k[k_number_label_map_type], 0);
  c->KOF_encode_unsigned_for_key_default(numeric_accuracy, k[k_number_numeric_accuracy], 0);
  c->KOF_encode_double_for_key_default(label_base, k[k_number_label_base], 10.0);
  c->KOF_encode_unsigned_int_for_key_default(date_increment_unit, k[k_number_date_increment_unit], 0);
  c->KOF_encode_double_for_key_default(label_scale, k[k_number_label_scale], 1.0);
  c->KOF_encode_double_for_key_default(label_addend, k[k_number_label_addend], 0);
  if (label_format) c->KOF_encode_string_for_key(label_format, k[k_number_label_format]);
  if (date_formats) c->KOF_encode_object_for_key(date_formats, k[k_number_date_formats]);
  if (label_prefix) c->KOF_encode_object_for_key(label_prefix, k[k_number_label_prefix]);
  if (label_suffix) c->KOF_encode_object_for_key(label_suffix, k[k_number_label_suffix]);
  if (label_date) c->KOF_encode_object_for_key(label_date, k[k_number_label_date]);
  if (tick_label_texts) c->KOF_encode_object_for_key(tick_label_texts, k[k_number_tick_label_texts]);
}

// Reads the keys that encoding writes, after the base class has read its own. The current setting
// goes in with each read. The status in s is not looked at, so one failed read does not stop the
// ones after it.
void HK_Number_Tick_Label_Formatter::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Tick_Label_Formatter::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = number_formatter_keys()->elements;
  uint32_t s = 0;
  c->KOF_prepare_nested_coder_for(this);
  label_style = c->KOF_decode_unsigned_int_for_key_status(label_style, k[k_number_label_style], &s);
  label_map_type = c->KOF_decode_unsigned_int_for_key_status(label_map_type, k[k_number_label_map_type], &s);
  numeric_accuracy = c->KOF_decode_unsigned_for_key_status(numeric_accuracy, k[k_number_numeric_accuracy], &s);
  label_base = c->KOF_decode_double_for_key_status(label_base, k[k_number_label_base], &s);
  date_increment_unit =
      c->KOF_decode_unsigned_int_for_key_status(date_increment_unit, k[k_number_date_increment_unit], &s);
  label_scale = c->KOF_decode_double_for_key_status(label_scale, k[k_number_label_scale], &s);
  label_addend = c->KOF_decode_double_for_key_status(label_addend, k[k_number_label_addend], &s);
  label_format = c->KOF_decode_string_for_key_status(label_format, k[k_number_label_format], &s);
  date_formats = number_formatter_decode(c, date_formats, k[k_number_date_formats], &s);
  if (!date_formats) date_formats = number_formatter_copy_list(number_formatter_date_formats());
  label_prefix = number_formatter_decode(c, label_prefix, k[k_number_label_prefix], &s);
  label_suffix = number_formatter_decode(c, label_suffix, k[k_number_label_suffix], &s);
  label_date = number_formatter_decode(c, label_date, k[k_number_label_date], &s);
  tick_label_texts = number_formatter_decode(c, tick_label_texts, k[k_number_tick_label_texts], &s);
  // Objects the coder did not supply are made again as empty ones, or as the current time for the
  // date, so that the label methods and getters find them in place.
  if (!label_prefix) label_prefix = number_formatter_new_wide();
  if (!label_suffix) label_suffix = number_formatter_new_wide();
  if (!label_date) label_date = (new KOF_Date)->KOF_init_with_current_time();
  if (!tick_label_texts)
    tick_label_texts = static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init_with_capacity(4));
}

// Acts in phase 1 only and builds the shared tables ahead of the first formatter. They would also
// be built on demand, so a formatter made earlier still works.
extern "C" void HK_number_formatter_class_setup(int32_t phase) {
  if (phase != 1) return;
  number_formatter_keys();
  number_formatter_date_formats();
  number_formatter_blank();
  HK_Number_Tick_Label_Formatter::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Number_Tick_Label_Formatter, HK_Tick_Label_Formatter, {}, {})
