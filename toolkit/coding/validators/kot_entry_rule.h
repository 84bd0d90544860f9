// The one rule for what a person types into a field of an inspector or a
// panel. A number is taken only when it is a finite number inside what
// the field's object can hold (its entry range); otherwise it is refused,
// the field shows the object's value again and the refusal says why. No
// field takes NaN or infinity. A number too small to tell from 0 (below
// the smallest normal double) is taken as 0. A text is taken with its
// control characters (other than tab) left out and at most
// KOT_ENTRY_TEXT_LIMIT characters.
#pragma once

#include <cstdint>
#include <string>

class KOF_Widestring;

// What a field's object can hold, by default: any number whose products
// and sums of a few stay finite, and that a float field keeps exactly as
// large. Geometry (coordinates, sizes and margins in points) is bounded
// by KOT_ENTRY_GEOMETRY_LIMIT, so that a drawing stays finite.
inline constexpr double KOT_ENTRY_VALUE_LIMIT = 1e30;
inline constexpr double KOT_ENTRY_GEOMETRY_LIMIT = 1e9;
// Angles typed in degrees are bounded by a hundred turns either way; the
// degree formatter reads nothing past it.
inline constexpr double KOT_ENTRY_ANGLE_DEGREES = 36000;
// The most characters a field takes.
inline constexpr uint32_t KOT_ENTRY_TEXT_LIMIT = 32768;

struct KOT_Entry_Range {
  double minimum = -KOT_ENTRY_VALUE_LIMIT;
  double maximum = KOT_ENTRY_VALUE_LIMIT;
};

// Ranges the inspectors give their fields.
inline constexpr KOT_Entry_Range KOT_ENTRY_ANY_VALUE = {-KOT_ENTRY_VALUE_LIMIT, KOT_ENTRY_VALUE_LIMIT};
inline constexpr KOT_Entry_Range KOT_ENTRY_COORDINATE = {-KOT_ENTRY_GEOMETRY_LIMIT, KOT_ENTRY_GEOMETRY_LIMIT};
inline constexpr KOT_Entry_Range KOT_ENTRY_EXTENT = {0, KOT_ENTRY_GEOMETRY_LIMIT};  // widths, sizes, margins
inline constexpr KOT_Entry_Range KOT_ENTRY_NOT_NEGATIVE = {0, KOT_ENTRY_VALUE_LIMIT};

enum KOT_Entry_Verdict : uint32_t {
  KOT_ENTRY_TAKEN = 0,
  KOT_ENTRY_NOT_A_NUMBER = 1,  // no number, or NaN, or an infinity
  KOT_ENTRY_BELOW_RANGE = 2,
  KOT_ENTRY_ABOVE_RANGE = 3,
};

// The verdict on a number read from a field's text; `taken` receives the
// value to store (a subnormal one becomes 0). `read` says whether the text
// held a number as a whole (the formatter's answer).
uint32_t KOT_check_entered_number(double value, bool read, KOT_Entry_Range range, double *taken);
// Whether the text names a NaN or an infinity in any spelling ("nan",
// "-Inf", "infinity", "∞"), which a field never takes whatever its
// formatter reads from it.
bool KOT_entry_names_non_finite(KOF_Widestring *text);
// The message that says why (ends in a line feed).
std::string KOT_entry_refusal_message(uint32_t verdict, KOT_Entry_Range range);
// The message of a refused angle typed in degrees (ends in a line feed).
std::string KOT_entry_angle_refusal_message();
// Leaves out control characters other than tab and cuts the text to
// `limit` characters; whether the text changed.
bool KOT_clean_entered_text(KOF_Widestring *text, uint32_t limit = KOT_ENTRY_TEXT_LIMIT);
