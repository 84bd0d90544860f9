// Text helpers of the chart-task data sets: owned strings, number scanning
// over (characters, length) that never reads past the end, and the number
// and date texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class KOF_String;

// Replaces the string's characters with the text.
void ex_set_string(KOF_String *string, std::string_view text);
// A new autoreleased string (answers of the row-text operations).
KOF_String *ex_autoreleased_string(std::string_view text);
// The keys of the data sets' and the project's archives (interned key
// strings, kept for the life of the process).
KOF_String *EX_data_key(const char *text);

// Reads a number as "%lf" does (white space skipped first) from text[at..end);
// on success sets value and moves `at` past the number.
bool ex_scan_double(const char *text, size_t length, size_t *at, double *value);
// Skips white space.
void ex_skip_space(const char *text, size_t length, size_t *at);
// Skips characters that cannot be part of a number (any but f, g, e, the
// digits, ".", "+" and "-").
void ex_skip_separators(const char *text, size_t length, size_t *at);
// Reads a date at text[at..] (white space skipped); seconds since 1970.
bool ex_scan_date(const char *text, size_t length, size_t *at, double *seconds);

// The number text and the date text.
std::string ex_number_text(double value);
std::string ex_date_text(double seconds);
// "%-20.10g " cut right after the number, then one blank.
void ex_append_chart_number(std::string &text, double value);
bool ex_is_ascii(std::string_view text);

// The standard reason phrase of an HTTP status, lower case.
const char *ex_http_status_text(int64_t code);
