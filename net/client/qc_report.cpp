/*
 * Formats printf-style messages and writes each as one line to QC_report_stream, or to stderr
 * while that is null. Errors and notices are dropped when QC_report_level is below their
 * threshold, while warnings print at any level. The three functions share print_line, which
 * formats in the C locale, then gives the calling thread its own locale back and flushes.
 */
#include "net/client/internal/qc_report.h"

#include "net/client/qc_connection.h"

#include <locale.h>
#include <stdarg.h>
#include <stdio.h>

int32_t QC_report_level = QC_REPORT_ERRORS;
FILE *QC_report_stream = nullptr;

namespace {

void print_line(const char *opening, const char *format, va_list arguments) {
  // vsnprintf cuts longer messages to 1023 characters plus the closing zero.
  char line[1024];
  // Numbers in reports are written the same whatever the process locale.
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  locale_t previous = c_locale ? uselocale(c_locale) : static_cast<locale_t>(0);
  vsnprintf(line, sizeof line, format, arguments);
  if (c_locale) uselocale(previous);
  FILE *stream = QC_report_stream ? QC_report_stream : stderr;
  fprintf(stream, "%s%s\n", opening, line);
  fflush(stream);
}

}  // namespace

namespace qc_report {

void error(const char *format, ...) {
  if (QC_report_level < QC_REPORT_ERRORS) return;
  va_list arguments;
  va_start(arguments, format);
  print_line("NEV Client Error: ", format, arguments);
  va_end(arguments);
}

void notice(const char *format, ...) {
  if (QC_report_level < QC_REPORT_NOTICES) return;
  va_list arguments;
  va_start(arguments, format);
  print_line("NEV Client Notice: ", format, arguments);
  va_end(arguments);
}

void warning(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  print_line("NEV Client Warning: ", format, arguments);
  va_end(arguments);
}

}  // namespace qc_report
