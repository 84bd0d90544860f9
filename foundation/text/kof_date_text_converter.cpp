#include "foundation/text/kof_date_text_converter.h"

#include "foundation/base/kof_text_cursor.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/text/kof_date.h"
#include "foundation/streams/kof_widestring_coders.h"

#include <locale.h>
#include <stdlib.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// The converter's reads over the shared C-locale cursor: integers kept
// within 32 bits, reals finite (infinities and NaN count as unreadable).
struct Text_Reader : KOF_Text_Cursor {
  using KOF_Text_Cursor::KOF_Text_Cursor;

  void skip_blanks() { skip_spaces(); }
  bool read_int(int32_t *value) {
    int64_t v = 0;
    if (at_end() || !KOF_Text_Cursor::read_int(&v)) return false;
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    *value = static_cast<int32_t>(v);
    return true;
  }
  bool read_real(double *value) {
    size_t at = position();
    double v = 0;
    if (at_end() || !read_double(&v)) return false;
    if (!std::isfinite(v)) {
      set_position(at);
      return false;
    }
    *value = v;
    return true;
  }
};

std::once_flag g_converter_once;
std::atomic<KOF_String_List *> g_converter_keys{nullptr};

void converter_set_up() {
  std::call_once(g_converter_once, [] {
    static const KOF_C_String records[] = {{"shows_fraction", 14}, {"format", 6}};
    g_converter_keys.store(KOF_string_list_from_records(records, 2), std::memory_order_release);
  });
}

KOF_String *converter_key(uint32_t index) {
  converter_set_up();
  return g_converter_keys.load(std::memory_order_acquire)->KOF_string_list_element_at_index(index);
}

}  // namespace

extern "C" void KOF_date_text_converter_class_setup(int32_t mode) {
  if (mode == 1) converter_set_up();
}

ZQ_DEFINE_CLASS(KOF_Date_Text_Converter, ZQ_Root, {}, {})

KOF_Date_Text_Converter *KOF_Date_Text_Converter::KOF_init() {
  ZQ_Root::KOF_init();
  converter_set_up();
  shows_fraction = 1;
  conversion_form = 0;
  result_status = KOF_RESULT_SUCCESS;
  if (!format) format = (new KOF_String)->KOF_init_with_capacity(64);
  if (!work_buffer) work_buffer = (new KOF_String)->KOF_init_with_capacity(64);
  if (!result_text) result_text = (new KOF_Widestring)->KOF_init_with_capacity(256);
  if (!encoder) encoder = (new KOF_Widestring_Encoder)->KOF_init();
  return this;
}

KOF_Date_Text_Converter::~KOF_Date_Text_Converter() {
  ZQ_RELEASE(format);
  ZQ_RELEASE(work_buffer);
  ZQ_RELEASE(result_text);
  ZQ_RELEASE(encoder);
}

void KOF_Date_Text_Converter::KOF_update_date_from_text() {
  if (!text || text->length == 0 || !work_buffer || !encoder) {
    KOF_update_date_from_characters_length("", 0);
    return;
  }
  encoder->set_KOF_target_string(work_buffer);
  encoder->KOF_encode_widestring(text);
  work_buffer->KOF_null_terminate();
  // Text the encoder could not convert reads as nothing at all.
  if (work_buffer->length == 0 || !work_buffer->characters) {
    conversion_form = KOF_DATE_TEXT_NOTHING_READ;
    result_status = KOF_RESULT_UNREADABLE;
    set_unset_date();
    return;
  }
  KOF_update_date_from_characters_length(work_buffer->characters, work_buffer->length);
}

KOF_String_List *KOF_Date_Text_Converter::get_KOF_key_table() {
  return g_converter_keys.load(std::memory_order_acquire);
}

void KOF_Date_Text_Converter::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_bool_for_key_default(shows_fraction, converter_key(0), 1);
  coder->KOF_encode_string_for_key(format, converter_key(1));
}

void KOF_Date_Text_Converter::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  uint32_t status = 0;
  shows_fraction = coder->KOF_decode_bool_for_key_status(shows_fraction, converter_key(0), &status);
  coder->KOF_decode_string_for_key_status(format, converter_key(1), &status);
}

KOF_Date_Text_Converter *KOF_Date_Text_Converter::KOF_decode_with_coder(KOF_Keyed_Coder *coder) {
  KOF_decode_values_from_coder(coder);
  return this;
}

void KOF_Date_Text_Converter::deliver_text(const char *characters, uint32_t length) {
  if (work_buffer) work_buffer->KOF_copy_characters_length(characters, length);
  if (character_text) character_text->KOF_copy_characters_length(characters, length);
  if (text) text->KOF_copy_characters_length(characters, length);
}

void KOF_Date_Text_Converter::KOF_update_text_from_date() {
  const uint32_t format_length = format ? format->length : 0;
  if (!date) {
    // Nothing to format: the texts are emptied and the failure reported.
    deliver_text("", 0);
    result_status = KOF_RESULT_UNREADABLE;
    return;
  }
  if (format_length == 0) {
    char buffer[1024];
    char *end = date->KOF_write_text(buffer, shows_fraction == 1);
    deliver_text(buffer, static_cast<uint32_t>(end - buffer));
    result_status = KOF_RESULT_SUCCESS;
    return;
  }
  // The strftime result has room for the format's length + 255
  // characters; the fraction of up to 13 characters goes beyond it.
  std::string pattern(format->characters, format_length);
  std::string buffer(static_cast<size_t>(format_length) + 256 + 16, '\0');
  uint32_t length = date->KOF_write_with_format(buffer.data(), format_length + 255, pattern.c_str());
  if (length > 0 && shows_fraction == 1 && date->get_KOF_time_of_day().nanosecond != 0) {
    char *end = KOF_Date::KOF_write_second_fraction(buffer.data() + length, date->get_KOF_time_of_day().nanosecond);
    length = static_cast<uint32_t>(end - buffer.data());
  }
  deliver_text(buffer.data(), length);
  result_status = length > 0 ? KOF_RESULT_SUCCESS : KOF_RESULT_UNREADABLE;
}

void KOF_Date_Text_Converter::set_unset_date() {
  if (date) date->KOF_set_date_time(KOF_Gregorian_Date{-1, -1, -1}, KOF_Time_Value{4294967295u, 4294967295u});
}

void KOF_Date_Text_Converter::KOF_update_date_from_characters_length(const char *characters, uint32_t length) {
  if (!characters || length == 0) {
    conversion_form = KOF_DATE_TEXT_NOTHING_READ;
    result_status = KOF_RESULT_INCOMPLETE;
    set_unset_date();
    return;
  }
  uint32_t slashes = 0, colons = 0;
  for (uint32_t i = 0; i < length; ++i) {
    if (characters[i] == '/') ++slashes;
    else if (characters[i] == ':') ++colons;
  }
  Text_Reader in{characters, length};

  if (slashes == 0 && colons == 0) {
    double seconds = 0;
    if (in.read_real(&seconds)) {
      conversion_form = KOF_DATE_TEXT_SECONDS;
      result_status = KOF_RESULT_SUCCESS;
      if (date) date->set_KOF_seconds_since_1970(seconds);
    } else {
      conversion_form = KOF_DATE_TEXT_NOTHING_READ;
      result_status = KOF_RESULT_UNREADABLE;
      set_unset_date();
    }
    return;
  }
  if (slashes > 2 || colons > 2) {
    conversion_form = KOF_DATE_TEXT_NOTHING_READ;
    result_status = KOF_RESULT_UNREADABLE;
    set_unset_date();
    return;
  }

  uint32_t status = 1;
  int32_t month = 0, day = 0, year = 0;
  int numbers = 0;
  uint32_t form = KOF_DATE_TEXT_DATE;
  double t = 0;

  bool date_failed = false;
  if (slashes > 0) {
    if (in.read_int(&month)) ++numbers;
    else status = KOF_RESULT_UNREADABLE;
    in.skip_blanks();
    if (in.take('/')) {
      in.skip_blanks();
      if (!in.at_end()) {
        if (in.read_int(&day)) ++numbers;
        else status = KOF_RESULT_UNREADABLE;
        in.skip_blanks();
        if (in.take('/')) {
          in.skip_blanks();
          if (!in.at_end()) {
            if (in.read_int(&year)) ++numbers;
            else status = KOF_RESULT_UNREADABLE;
            in.skip_blanks();
          }
        }
      }
    }
    date_failed = status != 1;
  }

  if (!date_failed) {
    if (colons > 0) {
      int32_t hours = 0, minutes = 0;
      double seconds = 0;
      int k = 0;
      if (in.read_int(&hours)) k = 1;
      else status = KOF_RESULT_UNREADABLE;
      in.skip_blanks();
      if (in.take(':')) {
        in.skip_blanks();
        if (!in.at_end()) {
          if (in.read_int(&minutes)) ++k;
          else status = KOF_RESULT_UNREADABLE;
          in.skip_blanks();
          if (in.take(':')) {
            in.skip_blanks();
            if (!in.at_end()) {
              if (in.read_real(&seconds)) ++k;
              else status = KOF_RESULT_UNREADABLE;
            }
          }
        }
      }
      if (k > 0) {
        form = KOF_DATE_TEXT_DATE_AND_TIME;
        t = static_cast<double>(hours) * 3600.0 + static_cast<double>(minutes) * 60.0 + seconds;
      }
    } else {
      in.skip_blanks();
      if (!in.at_end()) {
        if (in.read_real(&t)) {
          form = KOF_DATE_TEXT_DATE_AND_TIME;
        } else {
          status = KOF_RESULT_UNREADABLE;
          t = 0;
        }
      }
    }
  }

  if (numbers == 3 && status == 1) status = 0;
  in.skip_blanks();
  if (!in.at_end()) status = KOF_RESULT_TRAILING_CHARACTERS;
  conversion_form = form;
  result_status = status;
  if (!date) return;

  // Whole days of the time move the date, so that a negative or oversized
  // time of day never wraps the unsigned fields.
  // Beyond the reach of a 32-bit Julian day the time is held at the limit.
  const double limit = 4294967296.0 * 86400.0;
  if (t > limit) t = limit;
  if (t < -limit) t = -limit;
  double day_carry = std::floor(t / 86400.0);
  double rest = t - day_carry * 86400.0;
  if (rest < 0) rest = 0;
  double whole = std::floor(rest);
  if (whole >= 86400.0) {
    whole -= 86400.0;
    day_carry += 1;
  }
  double julian = static_cast<double>(QC_map_gregorian_date_to_julian_day(KOF_Gregorian_Date{year, month, day})) + day_carry;
  if (julian > INT32_MAX) julian = INT32_MAX;
  if (julian < INT32_MIN) julian = INT32_MIN;
  KOF_Gregorian_Date normalised = QC_map_julian_day_to_gregorian_date(static_cast<uint32_t>(static_cast<int32_t>(julian)));
  uint64_t nanosecond = static_cast<uint64_t>((rest - whole) * 1e9);
  if (nanosecond > 999999999u) nanosecond = 999999999u;
  date->KOF_set_date_time(normalised, KOF_Time_Value{static_cast<uint64_t>(whole), nanosecond});
}
