// The values behind the group inspector's alignment tool and the layer
// inspector's bounds table, apart from their controls: reading and
// checking the six grid fields (rows, columns, inner cell padding and
// inter-cell gap) into one collected report, writing them into a group's
// cell grid, and reading and writing the bounds-table cells (the
// four-column form holds one bound per cell, the one-column form all four).
#pragma once

#include "toolkit/coding/kot_coded_values.h"

#include <cstddef>
#include <cstdint>
#include <string>

class HK_Cell_Grid;

// The alignment fields as read from the controls. Rows and columns are -1
// for text that is not a whole decimal number.
struct HKE_Alignment_Fields {
  int64_t rows = 1;
  int64_t columns = 1;
  double padding_x = 0;
  double padding_y = 0;
  double gap_x = 0;
  double gap_y = 0;
};

// One bit per field, in the order of the checks.
enum HKE_Alignment_Field_Bit : uint32_t {
  HKE_ALIGNMENT_ROWS = 1u << 0,
  HKE_ALIGNMENT_COLUMNS = 1u << 1,
  HKE_ALIGNMENT_PADDING_X = 1u << 2,
  HKE_ALIGNMENT_PADDING_Y = 1u << 3,
  HKE_ALIGNMENT_GAP_X = 1u << 4,
  HKE_ALIGNMENT_GAP_Y = 1u << 5,
};

// A whole decimal number (optional blanks and sign, digits, optional
// blanks), else -1; values past the 32-bit range are -1 as well.
int64_t HKE_read_whole_number(const char *text);
// Checks every field and appends the message of each refused one to
// `report` (may be nil) in field order; answers the refused fields' bits.
uint32_t HKE_check_alignment_fields(const HKE_Alignment_Fields &fields, std::string *report);
// The alignment type for the alignment pop-up's item (1 and 2 as they are,
// else 0) and the fill-in type for the fill-in pop-up's item (1 to 3, else 0).
uint32_t HKE_alignment_type_for_item(int64_t item);
uint32_t HKE_fillin_type_for_item(int64_t item);
// The grid's current fields, alignment type and fill-in type.
HKE_Alignment_Fields HKE_alignment_fields_of(HK_Cell_Grid *grid);
uint32_t HKE_alignment_type_of(HK_Cell_Grid *grid);
uint32_t HKE_fillin_type_of(HK_Cell_Grid *grid);
// Writes checked fields and the two types into the grid (nothing for
// fields that do not pass the check); answers whether it wrote. The
// layout itself is the group source's geometry update.
bool HKE_write_alignment_fields(HK_Cell_Grid *grid, const HKE_Alignment_Fields &fields,
                                uint32_t alignment_type, uint32_t fillin_type);

// The layer inspector's count label for an edit scope (2 selected, 3
// drawn, 4 sourceable: `listed` out of `active`; any other scope: `active`
// out of `all` "active"), and the group inspector's member count label.
std::string HKE_layer_count_text(uint32_t scope, uint32_t listed, uint32_t active, uint32_t all);
std::string HKE_group_count_text(uint32_t count);

// The bounds table's layouts: one text column with all four bounds, or
// four columns X-Min, X-Max, Y-Min, Y-Max.
inline constexpr uint32_t HKE_BOUNDS_LAYOUT_ONE_COLUMN = 1;
inline constexpr uint32_t HKE_BOUNDS_LAYOUT_FOUR_COLUMNS = 2;

// The patterns the bounds cells are read with.
inline constexpr const char *HKE_BOUNDS_ONE_NUMBER_PATTERN = "%lf%n";
inline constexpr const char *HKE_BOUNDS_FOUR_NUMBERS_PATTERN =
    "%lf%*[^fge0123456789.+-]%lf%*[^fge0123456789.+-]%lf%*[^fge0123456789.+-]%lf%n";

inline constexpr char HKE_X_BOUNDS_MESSAGE[] = "X-minimum must be strictly less than X-maximum.\n";
inline constexpr char HKE_Y_BOUNDS_MESSAGE[] = "Y-minimum must be strictly less than Y-maximum.\n";

// What reading a cell gave: the new rectangle when `applied`, the
// characters the pattern consumed, and the console message of a refused
// edit (nil when the text did not read or when applied).
struct HKE_Bounds_Cell_Edit {
  bool applied = false;
  KOT_Rectangle frame{};
  size_t consumed = 0;
  const char *message = nullptr;
};

// The cell's text: empty for a column outside the layout.
std::string HKE_bounds_cell_text(uint32_t layout, uint32_t column, const KOT_Rectangle &bounds);
// Reads 8-bit cell text against the graphic's current bounds. Text that
// does not read, a column outside the layout and values that are not
// finite change nothing; a minimum above its maximum gives its message.
HKE_Bounds_Cell_Edit HKE_read_bounds_cell(uint32_t layout, uint32_t column, const KOT_Rectangle &bounds,
                                          const char *text);
