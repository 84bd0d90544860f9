/*
 * Turns typed text into grid counts, checks and stores the grid settings, and converts a
 * rectangle's bounds to and from table cells. Nothing is remembered between calls: a reader
 * returns -1 or an unapplied edit for bad text, and the caller decides what to show. Writing to a
 * grid repeats the check first, so a grid receives either the whole set of settings or none of it.
 * The pop-up mappings serve both directions, which makes a stored number outside the known items
 * read back as 0.
 */
#include "editors/shapes/hke_group_layout_fields.h"

#include "engine/kinds/hk_cell_grid.h"
#include "foundation/base/kof_number_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Ties a field's bit to its message, so the loop over the lengths can report and flag with one
// index.
struct HKE_Alignment_Check_Row {
  uint32_t bit;
  const char *message;
};

// Whole numbers: -1 for unreadable text, else the value.
bool hke_group_fields_count_ok(int64_t value, uint32_t bit, std::string *report) {
  // Two kinds of refusal need different wording: -1 means the text did not read as a count, while
  // 0 read well but is too small. A rows value of -1 reports "must be a valid decimal whole
  // number", a rows value of 0 only "must be greater than 0".
  if (value > 0) return true;
  const bool rows = bit == HKE_ALIGNMENT_ROWS;
  const char *text = value < 0
                         ? (rows ? "Number of rows must be a valid decimal whole number greater than 0.\n"
                                 : "Number of columns must be a valid decimal whole number greater than 0.\n")
                         : (rows ? "Number of rows must be greater than 0.\n"
                                 : "Number of columns must be greater than 0.\n");
  if (report) report->append(text);
  return false;
}

}  // namespace

// The whole text has to be one number: " +12 " gives 12, while "12a", "1.5" and an empty text give
// -1.
int64_t HKE_read_whole_number(const char *text) {
  if (!text) return -1;
  const char *p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  // Takes one sign at most, so "--3" and "+ 3" fail the digit test that follows.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // isdigit is undefined for negative char values, hence the cast for bytes above 127.
  if (!std::isdigit(static_cast<unsigned char>(*p))) return -1;
  int64_t value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    value = value * 10 + (*p - '0');
    // Testing inside the loop stops a long run of digits before it can overflow the 64-bit value.
    // 4294967295 passes and 4294967296 gives -1.
    if (value > int64_t(std::numeric_limits<uint32_t>::max())) return -1;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p != 0) return -1;
  // "-0" is 0; other negative numbers are not whole numbers of a count.
  if (negative && value != 0) return -1;
  return value;
}

// Goes on after a refusal, so one report covers all six fields. Rows of 0 together with a gap_y
// that is not a number answer 1 | 32 = 33 and append two messages.
uint32_t HKE_check_alignment_fields(const HKE_Alignment_Fields &fields, std::string *report) {
  uint32_t refused = 0;
  if (!hke_group_fields_count_ok(fields.rows, HKE_ALIGNMENT_ROWS, report)) refused |= HKE_ALIGNMENT_ROWS;
  if (!hke_group_fields_count_ok(fields.columns, HKE_ALIGNMENT_COLUMNS, report)) refused |= HKE_ALIGNMENT_COLUMNS;
  // The order here must match the table below, since both are read with the same index.
  const double lengths[] = {fields.padding_x, fields.padding_y, fields.gap_x, fields.gap_y};
  static const HKE_Alignment_Check_Row rows[] = {
      {HKE_ALIGNMENT_PADDING_X, "Inner cell x-spacing must be a valid decimal number.\n"},
      {HKE_ALIGNMENT_PADDING_Y, "Inner cell y-spacing must be a valid decimal number.\n"},
      {HKE_ALIGNMENT_GAP_X, "Inter cell x-gap must be a valid decimal number.\n"},
      {HKE_ALIGNMENT_GAP_Y, "Inter cell y-gap must be a valid decimal number.\n"},
  };
  for (size_t i = 0; i < 4; ++i) {
    // Only NaN and infinities are refused; a negative spacing passes.
    if (std::isfinite(lengths[i])) continue;
    refused |= rows[i].bit;
    if (report) report->append(rows[i].message);
  }
  return refused;
}

uint32_t HKE_alignment_type_for_item(int64_t item) { return item == 1 || item == 2 ? uint32_t(item) : 0; }

uint32_t HKE_fillin_type_for_item(int64_t item) { return item >= 1 && item <= 3 ? uint32_t(item) : 0; }

// Without a grid the defaults come back: one row, one column and no spacing.
HKE_Alignment_Fields HKE_alignment_fields_of(HK_Cell_Grid *grid) {
  HKE_Alignment_Fields fields;
  if (!grid) return fields;
  const KOT_Index_Pair d = grid->get_HK_cell_dimensions();
  const KOT_Point inset = grid->get_HK_cell_inset(), margin = grid->get_HK_cell_margin();
  // The first index of the pair is rows and the second columns, the same order as in
  // HKE_write_alignment_fields.
  fields.rows = d.index_1;
  fields.columns = d.index_2;
  fields.padding_x = inset.x;
  fields.padding_y = inset.y;
  fields.gap_x = margin.x;
  fields.gap_y = margin.y;
  return fields;
}

// The grid keeps the alignment type as its text alignment.
uint32_t HKE_alignment_type_of(HK_Cell_Grid *grid) {
  return grid ? HKE_alignment_type_for_item(grid->get_HK_text_alignment()) : 0;
}

uint32_t HKE_fillin_type_of(HK_Cell_Grid *grid) {
  return grid ? HKE_fillin_type_for_item(grid->get_HK_cell_adjust_count()) : 0;
}

bool HKE_write_alignment_fields(HK_Cell_Grid *grid, const HKE_Alignment_Fields &fields,
                                uint32_t alignment_type, uint32_t fillin_type) {
  // The check comes before the first setter so that a refused field leaves the grid untouched. The
  // two types are not checked but mapped, with unknown items becoming 0.
  if (!grid || HKE_check_alignment_fields(fields, nullptr) != 0) return false;
  grid->set_HK_text_alignment(HKE_alignment_type_for_item(alignment_type));
  // Counts read by HKE_read_whole_number fit these 32-bit casts because it refuses larger ones.
  grid->set_HK_cell_dimensions(KOT_Index_Pair{uint32_t(fields.rows), uint32_t(fields.columns)});
  grid->set_HK_cell_inset(KOT_Point{fields.padding_x, fields.padding_y});
  grid->set_HK_cell_margin(KOT_Point{fields.gap_x, fields.gap_y});
  const uint32_t fill = HKE_fillin_type_for_item(fillin_type);
  // Any fill-in type makes the grid hold rows × columns members; for a
  // table group it also says what a resize adds (1 columns, 2 rows, 3 both).
  grid->set_HK_cell_adjust_count(fill);
  grid->set_HK_resize_policy(fill);
  return true;
}

// Scope 3 with 2 listed and 5 active gives "2 out of 5 graphics drawn"; scope 0 with 5 active of 9
// gives "5 out of 9 graphics active".
std::string HKE_layer_count_text(uint32_t scope, uint32_t listed, uint32_t active, uint32_t all) {
  static const char *const words[] = {"selected", "drawn", "sourceable"};
  char first[16], second[16];
  const bool listed_scope = scope >= 2 && scope <= 4;
  QC_pretty_format_unsigned(first, listed_scope ? listed : active);
  QC_pretty_format_unsigned(second, listed_scope ? active : all);
  std::string text = first;
  text.append(" out of ");
  text.append(second);
  text.append(" graphics ");
  text.append(listed_scope ? words[scope - 2] : "active");
  return text;
}

std::string HKE_group_count_text(uint32_t count) {
  char buffer[16];
  QC_pretty_format_unsigned(buffer, count);
  return std::string(buffer) + " graphics in group";
}

std::string HKE_bounds_cell_text(uint32_t layout, uint32_t column, const KOT_Rectangle &bounds) {
  // The column number indexes this array, so its order has to stay that of the array in
  // HKE_read_bounds_cell.
  const double values[4] = {bounds.minimum.x, bounds.maximum.x, bounds.minimum.y, bounds.maximum.y};
  char buffer[32];
  if (layout == HKE_BOUNDS_LAYOUT_FOUR_COLUMNS) {
    if (column >= 4) return {};
    QC_pretty_format_double(buffer, values[column]);
    return buffer;
  }
  if (layout != HKE_BOUNDS_LAYOUT_ONE_COLUMN || column != 0) return {};
  std::string text;
  for (int i = 0; i < 4; ++i) {
    // The four-number pattern needs at least one character between values that cannot belong to a
    // number; this blank provides it when the text is read back.
    if (i) text.push_back(' ');
    QC_pretty_format_double(buffer, values[i]);
    text.append(buffer);
  }
  return text;
}

HKE_Bounds_Cell_Edit HKE_read_bounds_cell(uint32_t layout, uint32_t column, const KOT_Rectangle &bounds,
                                          const char *text) {
  HKE_Bounds_Cell_Edit edit;
  if (!text || !*text) return edit;
  // X-Min, X-Max, Y-Min, Y-Max.
  double v[4] = {bounds.minimum.x, bounds.maximum.x, bounds.minimum.y, bounds.maximum.y};
  int consumed = 0;
  if (layout == HKE_BOUNDS_LAYOUT_FOUR_COLUMNS) {
    if (column >= 4) return edit;
    double value = 0;
    // The %n position is not counted in sscanf's result, so success is 1. Text after the number is
    // ignored, and consumed tells the caller where reading stopped.
    if (std::sscanf(text, HKE_BOUNDS_ONE_NUMBER_PATTERN, &value, &consumed) != 1 || consumed < 1) return edit;
    // The other three bounds stay as they are, so the new value is checked against them: with X
    // from 0 to 10, typing 12 as X-Min gets the X message.
    v[column] = value;
  } else if (layout == HKE_BOUNDS_LAYOUT_ONE_COLUMN) {
    if (column >= 1) return edit;
    // A partial read may already have overwritten some of v, but the edit returns unapplied and
    // without a frame.
    if (std::sscanf(text, HKE_BOUNDS_FOUR_NUMBERS_PATTERN, &v[0], &v[1], &v[2], &v[3], &consumed) != 4) return edit;
  } else {
    return edit;
  }
  // "nan" and "inf" read as numbers but are no bounds.
  for (double value : v)
    if (!std::isfinite(value)) return edit;
  if (v[0] > v[1]) {
    edit.message = HKE_X_BOUNDS_MESSAGE;
    return edit;
  }
  if (v[2] > v[3]) {
    edit.message = HKE_Y_BOUNDS_MESSAGE;
    return edit;
  }
  edit.applied = true;
  edit.consumed = size_t(consumed);
  // Regroups the values from X pair and Y pair into minimum and maximum points: "0 10 0 5" becomes
  // (0, 0) to (10, 5).
  edit.frame = KOT_Rectangle{{v[0], v[2]}, {v[1], v[3]}};
  return edit;
}
