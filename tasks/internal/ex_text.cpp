/*
 * Converts between text and numbers, dates and owned strings for the data sets. The two scan
 * functions move the caller's offset only on success, so another reading can be tried at the same
 * place. Number scanning and chart numbers use a C locale of their own, so a decimal comma in the
 * user's locale affects neither.
 */
#include "tasks/internal/ex_text.h"

#include "foundation/collections/kof_string.h"
#include "foundation/text/kof_date.h"
#include "foundation/base/kof_number_text.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

KOF_String *EX_data_key(const char *text) {
  // Interned once per text for the life of the process.
  static std::mutex mutex;
  // Allocated and never deleted, so the keys outlive static destruction at exit.
  static std::map<std::string, KOF_String *> *keys = new std::map<std::string, KOF_String *>;
  std::lock_guard<std::mutex> lock(mutex);
  // A text seen for the first time gets a null slot here, which the next line fills.
  auto &slot = (*keys)[text];
  if (!slot) slot = KOF_new_string(text);
  return slot;
}

void ex_set_string(KOF_String *string, std::string_view text) {
  if (!string) return;
  std::string copy(text);  // the text may be the string's own characters
  string->set_KOF_length(0);
  if (!copy.empty()) string->KOF_append_characters_length(copy.data(), uint32_t(copy.size()));
}


KOF_String *ex_autoreleased_string(std::string_view text) {
  KOF_String *s = KOF_new_string(text);
  s->KOF_autorelease();
  return s;
}

static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

void ex_skip_space(const char *text, size_t length, size_t *at) {
  while (*at < length && is_space(text[*at])) ++*at;
}

bool ex_scan_double(const char *text, size_t length, size_t *at, double *value) {
  size_t p = *at;
  ex_skip_space(text, length, &p);
  if (p >= length) return false;
  // A number is at most a few hundred characters; copy a bounded window so
  // the parse never reads past the given length.
  char window[400];
  // One byte stays free for the terminator, so at most 399 characters are parsed.
  size_t n = length - p < sizeof window - 1 ? length - p : sizeof window - 1;
  std::memcpy(window, text + p, n);
  window[n] = 0;
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  char *end = nullptr;
  double v = strtod_l(window, &end, c_locale);
  // With no number read, strtod_l leaves end at the start; value and offset stay untouched.
  if (end == window) return false;
  *value = v;
  *at = p + size_t(end - window);
  return true;
}

void ex_skip_separators(const char *text, size_t length, size_t *at) {
  while (*at < length) {
    char c = text[*at];
    // Given "; x = -3", the offset comes to rest on the minus sign.
    if (c == 'f' || c == 'g' || c == 'e' || (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-') return;
    ++*at;
  }
}

bool ex_scan_date(const char *text, size_t length, size_t *at, double *seconds) {
  if (*at >= length) return false;
  size_t rest = length - *at;
  if (rest > 1023) rest = 1023;
  uint32_t used = QC_assign_seconds_from_gregorian_date_char_c_array(text + *at, uint32_t(rest), seconds);
  if (used == 0) return false;
  *at += used;
  return true;
}

std::string ex_number_text(double value) {
  char buffer[64];
  char *end = QC_pretty_format_double(buffer, value);
  return std::string(buffer, size_t(end - buffer));
}

std::string ex_date_text(double seconds) {
  char buffer[128];
  char *end = QC_pretty_format_gregorian_date_from_seconds(buffer, seconds);
  return std::string(buffer, size_t(end - buffer));
}

void ex_append_chart_number(std::string &text, double value) {
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  // snprintf takes its decimal point from the locale. uselocale switches the calling thread alone,
  // and the previous locale is put back right after the call.
  locale_t previous = uselocale(c_locale);
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, "%-20.10g ", value);
  uselocale(previous);
  if (n <= 0) return;
  // The number is padded on the right to 20 columns; cutting at the first blank turns 1.5 into
  // "1.5", and one blank is added back as separator.
  size_t used = 0;
  while (used < size_t(n) && used < sizeof buffer - 1 && buffer[used] != ' ') ++used;
  text.append(buffer, used);
  text += ' ';
}

bool ex_is_ascii(std::string_view text) {
  // Read as unsigned, since with a signed char a byte such as 0xC3 would be negative and pass the
  // test.
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// The standard reason phrase of an HTTP status, lower case.
const char *ex_http_status_text(int64_t code) {
  switch (code) {
    case 201: return "created";
    case 204: return "no content";
    case 301: return "moved permanently";
    case 302: return "found";
    case 400: return "bad request";
    case 401: return "unauthorized";
    case 403: return "forbidden";
    case 404: return "not found";
    case 408: return "request timed out";
    case 500: return "internal server error";
    case 502: return "bad gateway";
    case 503: return "service unavailable";
    // Codes not listed answer by their class: 206 gives "success", 418 "client error" and 504
    // "server error".
    default:
      if (code >= 200 && code < 300) return "success";
      if (code >= 300 && code < 400) return "redirected";
      if (code >= 400 && code < 500) return "client error";
      return "server error";
  }
}
