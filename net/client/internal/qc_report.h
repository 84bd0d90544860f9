// Report lines of the packet layer ("NEV Client Error: ", "NEV Client
// Warning: ", "NEV Client Notice: "), each one line ending in a line feed.
#pragma once

#include <stdint.h>

namespace qc_report {

// Errors print from level 1, notices from level 2, warnings always.
void error(const char *format, ...) __attribute__((format(printf, 1, 2)));
void notice(const char *format, ...) __attribute__((format(printf, 1, 2)));
void warning(const char *format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace qc_report
