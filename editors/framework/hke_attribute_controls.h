// What the basic graphic inspector and the selection-attributes panel
// share about the stroke, fill and gradient controls: the dash pattern
// text and its clean-up, the stroke width checks and messages, the item
// tables of the gradient-type and gradient-angle pop-ups, and the message
// line of the application companion.
#pragma once

#include <cstdint>
#include <string>

class KOF_Float_Array;
class KOF_Widestring;
class ZQ_Root;

// The text shown for a pattern without lengths.
inline constexpr const char *HKE_CONTINUOUS_LINE_TEXT = "Continuous Line";
// A dash token is read from at most this many characters; a longer run
// continues as the next token.
inline constexpr uint32_t HKE_DASH_TOKEN_LIMIT = 127;

// Stroke width statuses of the validator delegate (the validators' codes).
inline constexpr uint32_t HKE_STROKE_WIDTH_VALID = 0;
inline constexpr uint32_t HKE_STROKE_WIDTH_WARNING = 101;
inline constexpr uint32_t HKE_STROKE_WIDTH_INVALID = 201;
// Widths above this are valid but discouraged.
inline constexpr double HKE_STROKE_WIDTH_ADVISED_MAXIMUM = 50.0;

// Messages of refused entries (each ends in a line feed).
inline constexpr const char *HKE_STROKE_WIDTH_NOT_A_NUMBER =
    "The stroke width must be a valid positive decimal number.\n";
inline constexpr const char *HKE_STROKE_WIDTH_NEGATIVE = "The stroke width must be greater than or equal to 0.\n";
inline constexpr const char *HKE_SMOOTHNESS_NOT_A_NUMBER =
    "The smoothness must be a valid decimal number between 0 and 1 inclusive.\n";
inline constexpr const char *HKE_GRADIENT_END_CONVERTED =
    "The gradient end color space has been converted to the same as the fill color.\n";
inline constexpr const char *HKE_FILL_CONVERTED =
    "The fill color space has been converted to the same as the gradient end color.\n";

// Number of items of the two gradient pop-ups.
inline constexpr uint32_t HKE_GRADIENT_TYPE_ITEM_COUNT = 10;
inline constexpr uint32_t HKE_GRADIENT_ANGLE_ITEM_COUNT = 9;
// The "Custom" items.
inline constexpr uint32_t HKE_GRADIENT_TYPE_CUSTOM_ITEM = 9;
inline constexpr uint32_t HKE_GRADIENT_ANGLE_CUSTOM_ITEM = 8;
// The gradient code of the "Custom" type item (and of any other item).
inline constexpr uint32_t HKE_GRADIENT_CUSTOM_CODE = 10000;
// The facility kind whose users get only the three plain gradient types.
inline constexpr uint32_t HKE_FACILITY_KIND_PLAIN_GRADIENTS = 2;

// ---- Dash pattern text ----
// "Continuous Line" for an empty pattern, else every length as float text
// followed by one blank.
void HKE_write_dash_text(KOF_Float_Array *pattern, KOF_Widestring *text);
// Empties the pattern; an empty text or one that begins with "C" leaves it
// empty; otherwise every white-space separated token is read as a decimal
// number (0 when it is none) and appended.
void HKE_read_dash_text(KOF_Widestring *text, KOF_Float_Array *pattern);
// The stepper's change c (already scaled): a positive c is added to every
// length, or gives the two lengths c, c to an empty pattern; a negative c is
// added to every length of a non-empty pattern. Then every length below
// scale / 2 becomes 0 and a pattern without a non-zero length is emptied.
void HKE_adjust_dash_pattern(KOF_Float_Array *pattern, double stepper_change, double scale);
// The scale of one dash length for a stroke mode: for modes 0 and 1 the
// length of the stroke outset of width 1 of the coordinate mapping (0
// without one), 1 for mode 2, 0 for any other.
double HKE_dash_scale_for_mode(ZQ_Root *coordinate_mapping, uint32_t stroke_mode);

// ---- Stroke width ----
// 201 for a negative width or not a number, 101 for 0 and above 50, else 0.
uint32_t HKE_stroke_width_status(double width);
// The validator delegate's description of a width; "" when there is none.
const char *HKE_stroke_width_problem(double width);

// ---- Gradient pop-ups ----
// The type item of a gradient code (0-11 by table, "Custom" above).
uint32_t HKE_gradient_type_item_of_code(uint32_t code);
// The code and history label of a type item.
uint32_t HKE_gradient_code_of_type_item(uint32_t item);
const char *HKE_gradient_label_of_type_item(uint32_t item);
// Rebuilds the type items; facility kind 2 enables only the constant and
// the two linear types, other kinds every type but "Custom".
void HKE_fill_gradient_type_popup(ZQ_Root *popup, uint32_t facility_kind);
// Rebuilds the angle items (four angles, the four skewed, "Custom"
// disabled).
void HKE_fill_gradient_angle_popup(ZQ_Root *popup);
// The angle in degrees rounded to three decimals.
double HKE_gradient_angle_degrees(double radians);
// The angle item of an angle in degrees and its skew flag.
uint32_t HKE_gradient_angle_item(double degrees, uint8_t skewed);
// The angle (radians) of an angle item; its skew flag is item > 3.
double HKE_gradient_angle_of_item(uint32_t item);
// "Custom (", the degrees as real text, the degree sign and ")" (UTF-8).
std::string HKE_custom_angle_title(double degrees);
// The "Custom" item of the angle pop-up takes that title.
void HKE_title_custom_angle_item(ZQ_Root *popup, double degrees);

// ---- Labels ----
// A label outlet shows the text: a template label (a public graphic over a
// label) takes it into its source, remeasures with the width kind, pulls
// and redisplays; a toolkit control takes it as its value.
void HKE_show_label_text(ZQ_Root *outlet, const std::string &utf8, uint32_t width_kind);

// ---- Messages ----
// The application companion of the facility shows the message at the view
// (nil: no place); nothing without a companion.
void HKE_report_message(ZQ_Root *facility, const char *message, ZQ_Root *view);
