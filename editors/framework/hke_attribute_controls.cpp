/*
 * Translates between stored stroke, dash and gradient values and what an inspector's controls
 * show. Dash lengths go out as text through HKE_write_dash_text, come back through
 * HKE_read_dash_text and are then tidied by HKE_adjust_dash_pattern, which may empty the pattern
 * again. The gradient pop-ups work by item index: fixed tables and small functions map an index to
 * a stored code or angle and back, so table order and index arithmetic have to agree. Nothing is
 * kept between calls; the functions work on the objects passed in and mostly do nothing when one
 * is null or of another class.
 */
#include "editors/framework/hke_attribute_controls.h"

#include "arrays/core/kog_types.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/kinds/hk_label.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/validators/kot_entry_rule.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr double k_hke_attr_degrees_per_radian = 57.29577951308231;
constexpr double k_hke_attr_quarter_turn = 1.5707963267948966;

// One row per pop-up item: the title shown in the menu, the code stored in the attributes and the
// label given to the history. The row's position is the item index.
struct HKE_Attr_Gradient_Type_Row {
  const char *title;
  uint32_t code;
  const char *label;
};

// k_hke_attr_gradient_item_of_code is the reverse of this table, so a moved or added row needs a
// matching change there. Code 8 sits in row 5, for example, and entry 8 of the reverse table is 5.
const HKE_Attr_Gradient_Type_Row k_hke_attr_gradient_types[HKE_GRADIENT_TYPE_ITEM_COUNT] = {
    {"Constant", 1, "Constant Gradient"},
    {"Axial Linear", 2, "Linear Axial Gradient"},
    {"Axial Quadratic", 3, "Quadradic Axial Gradient"},
    {"Axial Triangular", 4, "Triangular Axial Gradient"},
    {"Axial Cosine", 5, "Cosine Axial Gradient"},
    {"Radial Linear", 8, "Linear Radial Gradient"},
    {"Radial Quadratic", 9, "Quadradic Radial Gradient"},
    {"Radial Triangular", 10, "Triangular Radial Gradient"},
    {"Radial Cosine", 11, "Cosine Radial Gradient"},
    {"Custom", HKE_GRADIENT_CUSTOM_CODE, "Custom Gradient"},
};

// The item shown for the codes 0 to 11.
const uint32_t k_hke_attr_gradient_item_of_code[12] = {0, 0, 1, 2, 3, 4, 0, 0, 5, 6, 7, 8};

// Each skewed title stands four places after its plain one. HKE_gradient_angle_item and
// HKE_gradient_angle_of_item add and subtract that 4, so the order can't change alone.
const char *const k_hke_attr_gradient_angle_titles[HKE_GRADIENT_ANGLE_ITEM_COUNT] = {
    "0\u00B0",         "90\u00B0",         "180\u00B0",         "270\u00B0", "0\u00B0 Skewed",
    "90\u00B0 Skewed", "180\u00B0 Skewed", "270\u00B0 Skewed", "Custom"};

}  // namespace

// The text for an empty pattern is recognised by its leading "C" when HKE_read_dash_text reads it
// back. The blank after the last length does no harm there, because an empty token is dropped.
void HKE_write_dash_text(KOF_Float_Array *pattern, KOF_Widestring *text) {
  if (!text) return;
  if (!pattern || pattern->length == 0) {
    text->KOF_set_from_utf8(HKE_CONTINUOUS_LINE_TEXT);
    return;
  }
  std::string out;
  char buffer[32];
  for (uint32_t i = 0; i < pattern->length; ++i) {
    KOF_float_to_text(buffer, pattern->KOF_float_array_element_at_index(i));  // answers the end
    out += buffer;
    out += ' ';
  }
  text->KOF_set_from_utf8(out);
}

// The pattern is emptied before the text is looked at, so a null text also clears it. "4 2" gives
// the lengths 4 and 2; in "4 x 2" the x has no number and is skipped, which gives the same two
// lengths.
void HKE_read_dash_text(KOF_Widestring *text, KOF_Float_Array *pattern) {
  if (!pattern) return;
  pattern->KOF_remove_all_elements();
  const std::string utf8 = text ? text->KOF_utf8_value() : std::string();
  if (utf8.empty() || utf8[0] == 'C') return;
  std::string token;
  auto flush = [&]() {
    if (token.empty()) return;
    // Each length is an extent by the entry rule: one that is not a finite
    // number from 0 to the geometry limit is left out.
    char *end = nullptr;
    // strtod stops at the first character that doesn't fit, so "3pt" counts as 3. Only a token
    // with no number at its start leaves end at the beginning.
    const double length = std::strtod(token.c_str(), &end);
    double taken = 0;
    if (end != token.c_str() && KOT_check_entered_number(length, true, KOT_ENTRY_EXTENT, &taken) == KOT_ENTRY_TAKEN)
      pattern->KOF_float_array_append_element(static_cast<float>(taken));
    token.clear();
  };
  for (char c : utf8) {
    // The cast matters for text beyond ASCII: its UTF-8 bytes can be negative as char, and isspace
    // is undefined for such values.
    if (std::isspace(static_cast<unsigned char>(c))) {
      flush();
      continue;
    }
    token += c;
    // A run of 130 characters is read as one token of 127 and another of 3.
    if (token.size() == HKE_DASH_TOKEN_LIMIT) flush();
  }
  // The last token usually has no white space after it, so the loop hasn't read it yet.
  flush();
}

// With scale 1, a change of -2 turns 4, 2 into 2, 0. A change of -4 gives 0, -2, both become 0 and
// the pattern is emptied, which shows as a continuous line. A change of 0 skips the stepping and
// runs just the clean-up, which is how typed text gets tidied.
void HKE_adjust_dash_pattern(KOF_Float_Array *pattern, double stepper_change, double scale) {
  if (!pattern) return;
  const double c = stepper_change;
  // Only a positive change can start a dash from a continuous line. A negative one on an empty
  // pattern matches neither branch.
  if (c > 0 && pattern->length == 0) {
    pattern->KOF_float_array_append_element(static_cast<float>(c));
    pattern->KOF_float_array_append_element(static_cast<float>(c));
  } else if (c != 0 && std::isfinite(c) && pattern->length > 0) {
    for (uint32_t i = 0; i < pattern->length; ++i)
      pattern->KOF_float_array_set_element_at_index_to(
          i, static_cast<float>(pattern->KOF_float_array_element_at_index(i) + c));
  }
  // A zero length may stay beside a non-zero one, as in 0, 5. The pattern is dropped only when no
  // length is left to draw.
  bool any = false;
  for (uint32_t i = 0; i < pattern->length; ++i) {
    const float length = pattern->KOF_float_array_element_at_index(i);
    if (length < scale / 2) pattern->KOF_float_array_set_element_at_index_to(i, 0.0f);
    else if (length != 0) any = true;
  }
  if (!any) pattern->KOF_remove_all_elements();
}

// The caller multiplies the stepper's value by this, so a result of 0 makes the dash stepper
// change nothing. An outset of 3 by 4 would give a scale of 5.
double HKE_dash_scale_for_mode(ZQ_Root *coordinate_mapping, uint32_t stroke_mode) {
  if (stroke_mode == 2) return 1.0;
  if (stroke_mode > 2) return 0.0;
  auto *mapping = dynamic_cast<HK_Coordinate_Mapping *>(coordinate_mapping);
  if (!mapping) return 0.0;
  const KOG_Float_Point outset = mapping->HK_stroke_outset_for_unit_width(static_cast<int32_t>(stroke_mode), 1.0f);
  return std::hypot(static_cast<double>(outset.x), static_cast<double>(outset.y));
}

uint32_t HKE_stroke_width_status(double width) {
  // Comparisons with NaN are false, so without its own test NaN would pass all the checks and be
  // reported as valid.
  if (std::isnan(width) || width < 0) return HKE_STROKE_WIDTH_INVALID;
  if (width == 0 || width > HKE_STROKE_WIDTH_ADVISED_MAXIMUM) return HKE_STROKE_WIDTH_WARNING;
  return HKE_STROKE_WIDTH_VALID;
}

// The tests follow the same bounds as HKE_stroke_width_status, so the text is empty exactly when
// that status is valid. The result is never null, and a caller may look at its first character
// directly.
const char *HKE_stroke_width_problem(double width) {
  if (std::isnan(width)) return "The stroke width must be a valid positive number (typically between 0 and 50 points).";
  if (width < 0) return "The stroke width must be positive.";
  if (width == 0) return "Recommending that the stroke width be non-zero.";
  if (width > HKE_STROKE_WIDTH_ADVISED_MAXIMUM) return "Recommending that the stroke width be less than 50 points.";
  return "";
}

// The way back is not exact: codes 0, 6 and 7 show the constant item, whose own code is 1. Codes
// from 12 up, 10000 among them, show "Custom".
uint32_t HKE_gradient_type_item_of_code(uint32_t code) {
  return code < 12 ? k_hke_attr_gradient_item_of_code[code] : HKE_GRADIENT_TYPE_CUSTOM_ITEM;
}

uint32_t HKE_gradient_code_of_type_item(uint32_t item) {
  return item < HKE_GRADIENT_TYPE_ITEM_COUNT ? k_hke_attr_gradient_types[item].code : HKE_GRADIENT_CUSTOM_CODE;
}

const char *HKE_gradient_label_of_type_item(uint32_t item) {
  return item < HKE_GRADIENT_TYPE_ITEM_COUNT ? k_hke_attr_gradient_types[item].label : "Custom Gradient";
}

// Types a facility may not use are disabled rather than left out, so an item index means the same
// type for each kind. Kind 2 enables items 0, 1 and 5.
void HKE_fill_gradient_type_popup(ZQ_Root *popup, uint32_t facility_kind) {
  HK_Popup_Entry entries[HKE_GRADIENT_TYPE_ITEM_COUNT];
  for (uint32_t i = 0; i < HKE_GRADIENT_TYPE_ITEM_COUNT; ++i) {
    const uint32_t code = k_hke_attr_gradient_types[i].code;
    const bool enabled = facility_kind == HKE_FACILITY_KIND_PLAIN_GRADIENTS ? (code == 1 || code == 2 || code == 8)
                                                                            : i != HKE_GRADIENT_TYPE_CUSTOM_ITEM;
    entries[i] = {k_hke_attr_gradient_types[i].title, static_cast<uint8_t>(enabled ? 1 : 0), 0};
  }
  HK_outlet_fill_popup(popup, entries, HKE_GRADIENT_TYPE_ITEM_COUNT);
}

// "Custom" can be shown for an angle outside the list but not chosen, because it carries no angle
// of its own.
void HKE_fill_gradient_angle_popup(ZQ_Root *popup) {
  HK_Popup_Entry entries[HKE_GRADIENT_ANGLE_ITEM_COUNT];
  for (uint32_t i = 0; i < HKE_GRADIENT_ANGLE_ITEM_COUNT; ++i)
    entries[i] = {k_hke_attr_gradient_angle_titles[i], static_cast<uint8_t>(i == HKE_GRADIENT_ANGLE_CUSTOM_ITEM ? 0 : 1), 0};
  HK_outlet_fill_popup(popup, entries, HKE_GRADIENT_ANGLE_ITEM_COUNT);
}

// The rounding lets HKE_gradient_angle_item compare with whole degrees. 1.5708 radians is about
// 90.0002 degrees and becomes exactly 90.
double HKE_gradient_angle_degrees(double radians) {
  return std::floor(radians * k_hke_attr_degrees_per_radian * 1000 + 0.5) / 1000;
}

// Expects degrees already rounded by HKE_gradient_angle_degrees. 90 with skew gives item 5 and 45
// gives item 8. The angle isn't brought into one turn first, so 360 and -90 also give "Custom",
// whatever the skew flag says.
uint32_t HKE_gradient_angle_item(double degrees, uint8_t skewed) {
  const uint32_t skew = skewed ? 4 : 0;
  if (degrees == 0) return 0 + skew;
  if (degrees == 90) return 1 + skew;
  if (degrees == 180) return 2 + skew;
  if (degrees == 270) return 3 + skew;
  return HKE_GRADIENT_ANGLE_CUSTOM_ITEM;
}

// Items 1 and 5 both give a quarter turn; the caller stores the skew apart. The "Custom" item
// would come out as a full turn, so it has to be refused before this is called.
double HKE_gradient_angle_of_item(uint32_t item) {
  return static_cast<double>(item < 4 ? item : item - 4) * k_hke_attr_quarter_turn;
}

std::string HKE_custom_angle_title(double degrees) {
  char buffer[32];
  std::string title = "Custom (";
  QC_pretty_format_double(buffer, degrees);  // answers the end
  title += buffer;
  title += "\u00B0)";
  return title;
}

// Changes the text of the title the item already has. The pop-up must have been filled first,
// since the item is looked up by its fixed index; without it nothing happens.
void HKE_title_custom_angle_item(ZQ_Root *popup, double degrees) {
  HK_Popup_Button_Qualifier *menu = HK_outlet_popup(popup);
  HK_Control_Item *item = menu ? menu->HK_item_at_index(HKE_GRADIENT_ANGLE_CUSTOM_ITEM) : nullptr;
  if (item && item->get_HK_title()) item->get_HK_title()->KOF_set_from_utf8(HKE_custom_angle_title(degrees));
}

void HKE_show_label_text(ZQ_Root *outlet, const std::string &utf8, uint32_t width_kind) {
  if (!outlet) return;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(utf8));
  // The plain title is the fallback for outlets that the label call doesn't take.
  if (!HK_outlet_show_label_text(outlet, text.get(), width_kind)) HK_outlet_set_title(outlet, text.get());
}

// A dynamic_cast of null gives null, so a null facility, or one of another class, falls through
// the chain to the early return and the message is dropped.
void HKE_report_message(ZQ_Root *facility, const char *message, ZQ_Root *view) {
  auto *user_facility = dynamic_cast<KOT_User_Facility *>(facility);
  auto *companion = user_facility ? dynamic_cast<KOT_Application_Companion_Interface *>(
                                        user_facility->KOT_application_companion())
                                  : nullptr;
  if (!companion) return;
  ZQ_Ref<KOF_String> text(KOF_new_string(message));
  companion->KOT_report_message_at_view(text.get(), view);
}
