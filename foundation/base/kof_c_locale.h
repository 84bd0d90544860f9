// The C locale, so that numbers and dates are read and written the same
// whatever locale the process runs in.
#pragma once

#include <locale.h>
#include <stddef.h>

// The C locale for the *_l functions (strtod_l, strftime_l, ...); made once.
locale_t KOF_c_locale();

// Switches the calling thread to the C locale while it lives, for the C
// functions that have no *_l form (printf and scanf families).
class KOF_C_Locale_Scope {
 public:
  KOF_C_Locale_Scope();
  ~KOF_C_Locale_Scope();
  KOF_C_Locale_Scope(const KOF_C_Locale_Scope &) = delete;
  KOF_C_Locale_Scope &operator=(const KOF_C_Locale_Scope &) = delete;

 private:
  locale_t previous_;
};

// snprintf in the C locale: at most size - 1 characters and a NUL; answers
// the length the whole text would have (as snprintf).
int ZQ_format_c_locale(char *buffer, size_t size, const char *format, ...);
