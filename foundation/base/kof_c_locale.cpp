/*
 * Keeps one C locale object for the whole process and installs it on the calling thread around
 * vsnprintf, restoring the earlier locale on return.
 */
#include "foundation/base/kof_c_locale.h"

#include <cstdarg>
#include <cstdio>

locale_t KOF_c_locale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return locale;
}

KOF_C_Locale_Scope::KOF_C_Locale_Scope()
    : previous_(KOF_c_locale() ? uselocale(KOF_c_locale()) : locale_t(0)) {}

KOF_C_Locale_Scope::~KOF_C_Locale_Scope() {
  // Zero when the C locale could not be made: no switch happened, so nothing needs restoring.
  if (previous_) uselocale(previous_);
}

int ZQ_format_c_locale(char *buffer, size_t size, const char *format, ...) {
  if (!format) return 0;
  KOF_C_Locale_Scope scope;
  va_list arguments;
  va_start(arguments, format);
  int written = std::vsnprintf(buffer, size, format, arguments);
  va_end(arguments);
  return written;
}
