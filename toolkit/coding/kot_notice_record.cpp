#include "toolkit/coding/kot_notice_record.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_dictionary_coder.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace {

const KOF_C_String k_key_records[3] = {
    {"notice_text", 11}, {"notice_date", 11}, {"notice_version", 14}};
KOF_String_List *key_table;
KOF_String *notice_text;
std::once_flag class_once;

void class_setup() {
  std::call_once(class_once, [] {
    key_table = KOF_string_list_from_records(k_key_records, 3);
    const char *text = "Quorvel archive. Written by the Quorvel toolkit.";
    notice_text = (new KOF_String)->KOF_init_link_to_c_string(
        KOF_C_String{text, static_cast<uint32_t>(std::strlen(text))});
  });
}

}  // namespace

extern "C" KOF_String *KOT_notice_record_key(uint32_t index) {
  class_setup();
  return key_table && index < key_table->length ? key_table->elements[index] : nullptr;
}

KOF_String_List *KOT_Notice_Record::get_KOF_key_table() {
  class_setup();
  return key_table;
}

extern "C" KOF_String *KOT_notice_text() {
  class_setup();
  return notice_text;
}

extern "C" void KOT_init_notice_record_class(int32_t mode) {
  if (mode == 1) class_setup();
}

ZQ_DEFINE_CLASS(KOT_Notice_Record, ZQ_Root, {}, {})

KOT_Notice_Record *KOT_Notice_Record::KOF_init() {
  ZQ_Root::KOF_init();
  class_setup();
  return this;
}

void KOT_format_notice_date(KOF_Time_Value date, char *out, size_t capacity) {
  time_t seconds = static_cast<time_t>(date.second);
  struct tm parts;
  localtime_r(&seconds, &parts);
  std::string text = std::to_string(parts.tm_mon + 1) + "/" + std::to_string(parts.tm_mday) + "/" +
                     std::to_string(parts.tm_year + 1900);
  bool midnight = !parts.tm_hour && !parts.tm_min && !parts.tm_sec;
  if (!midnight) {
    char clock[16];
    std::snprintf(clock, sizeof clock, " %02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
    text += clock;
  }
  if (date.nanosecond) {
    // The fraction of a second, up to 12 decimals, trailing zeros removed.
    char fraction[32];
    std::snprintf(fraction, sizeof fraction, "%.12f", double(date.nanosecond % 1000000000u) * 1e-9);
    std::string f = fraction;  // "0.xxxxxxxxxxxx"
    while (!f.empty() && f.back() == '0') f.pop_back();
    if (!f.empty() && f.back() == '.') f.pop_back();
    if (f.size() > 1) text += midnight ? " " + f : f.substr(1);
  }
  std::snprintf(out, capacity, "%s", text.c_str());
}

KOF_Time_Value KOT_parse_notice_date(const char *text, size_t length) {
  char buffer[64];
  size_t n = length < sizeof buffer - 1 ? length : sizeof buffer - 1;
  if (n) std::memcpy(buffer, text, n);
  buffer[n] = 0;
  int month = 0, day = 0, year = 0, hours = 0, minutes = 0, seconds = 0, used = 0;
  std::sscanf(buffer, " %d / %d / %d %d : %d : %d%n", &month, &day, &year, &hours, &minutes,
              &seconds, &used);
  if (month <= 0 || day <= 0 || year <= 0) return KOF_Time_Value{0, 0};
  uint64_t nanosecond = 0;
  if (used > 0 && buffer[used] == '.') {
    uint64_t scale = 100000000;
    for (const char *p = buffer + used + 1; *p >= '0' && *p <= '9' && scale; ++p, scale /= 10)
      nanosecond += uint64_t(*p - '0') * scale;
  }
  struct tm parts = {};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hours;
  parts.tm_min = minutes;
  parts.tm_sec = seconds;
  parts.tm_isdst = -1;
  time_t t = mktime(&parts);
  return KOF_Time_Value{t < 0 ? 0u : static_cast<uint64_t>(t), nanosecond};
}

void KOT_Notice_Record::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_for_key_default(version, KOT_notice_record_key(2), 1);
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  date = KOF_Time_Value{static_cast<uint64_t>(now.tv_sec), static_cast<uint64_t>(now.tv_nsec)};
  char text[128];
  KOT_format_notice_date(date, text, sizeof text);
  KOF_String *string = (new KOF_String)->KOF_init_with_capacity(2048);
  string->KOF_copy_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
  coder->KOF_encode_string_for_key(string, KOT_notice_record_key(1));
  string->KOF_release();
  coder->KOF_encode_string_for_key(KOT_notice_text(), KOT_notice_record_key(0));
}

void KOT_Notice_Record::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  uint32_t status = 0;
  version = coder->KOF_decode_unsigned_for_key_status(version, KOT_notice_record_key(2), &status);
  KOF_String *string = (new KOF_String)->KOF_init_with_capacity(2048);
  KOF_String *read = coder->KOF_decode_string_for_key_status(string, KOT_notice_record_key(1), &status);
  if (read) date = KOT_parse_notice_date(read->characters, read->length);
  // The stored notice text is read and dropped.
  coder->KOF_decode_string_for_key_status(string, KOT_notice_record_key(0), &status);
  string->KOF_release();
}
