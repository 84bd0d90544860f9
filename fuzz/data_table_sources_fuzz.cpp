// Drives every data table source of the inspectors with arbitrary bytes:
// typed and wide text into any cell, clear kinds 1 to 3 over any table
// index (whole rows and columns included), drags between cells, inserts,
// layout switches and edit brackets, over arrays that start empty. No list
// grows past the sources' cap and every read stays inside the arrays.
#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point_array.h"
#include "editors/data/hke_colors_table.h"
#include "editors/data/hke_coordinates_table.h"
#include "editors/data/hke_data_points_table.h"
#include "editors/data/hke_data_table_support.h"
#include "editors/data/hke_point_tag_tables.h"
#include "editors/data/hke_text_tables.h"
#include "editors/data/hke_value_tables.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"

#include <cstdlib>
#include <cstring>

namespace {

// Replays the input as a sequence of table operations on eight sources, with the row and column
// numbers read by the helper here. Each pass of the loop takes an operation byte and a source
// byte, then a row, perhaps a column, and a short run of text, and makes the calls chosen on that
// one source. The arrays and the reused text buffers carry over from pass to pass, so later
// operations meet whatever earlier ones left. After each pass the array sizes are checked, and a
// breach aborts the process.
uint32_t fuzz_data_take_half(const uint8_t *&data, size_t &size) {
  uint32_t half = 0;
  // With fewer than four bytes left, the missing ones stay zero, so an exhausted input yields 0.
  const size_t n = size < 4 ? size : 4;
  std::memcpy(&half, data, n);
  data += n;
  size -= n;
  // Mostly small halves, sometimes "every" or any value.
  if ((half & 0xC0000000u) == 0xC0000000u) return 0xFFFFFFFFu;
  // Top bits 10 keep the raw value, which is then at least 0x80000000; with the top bit clear the
  // result is 0 to 23, so 25 becomes 1.
  return (half & 0x80000000u) ? half : half % 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  auto *points = static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init());
  auto *segments = static_cast<KOG_Bezier_Segment_Array *>((new KOG_Bezier_Segment_Array)->KOF_init());
  auto *colors = static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init());
  auto *values = (new KOF_Double_Array)->KOF_init();
  auto *angles = (new KOF_Double_Array)->KOF_init();
  auto *strings = (new KOF_String_List)->KOF_init();

  auto *point_table = static_cast<HKE_Data_Points_Table *>((new HKE_Data_Points_Table)->KOF_init());
  point_table->set_HKE_points(points);
  auto *curve_table = static_cast<HKE_Coordinates_Table *>((new HKE_Coordinates_Table)->KOF_init());
  curve_table->set_HKE_segments(segments);
  auto *scalar_table = static_cast<HKE_Scalars_Table *>((new HKE_Scalars_Table)->KOF_init());
  scalar_table->set_HKE_values(values);
  auto *vector_table = static_cast<HKE_Amplitudes_Angles_Table *>((new HKE_Amplitudes_Angles_Table)->KOF_init());
  // The same array also backs the scalar table, so an operation on one table can change what the
  // other one reads.
  vector_table->set_HKE_amplitudes(values);
  vector_table->set_HKE_angles(angles);
  auto *color_table = static_cast<HKE_Colors_Table *>((new HKE_Colors_Table)->KOF_init());
  color_table->set_HKE_colors(colors);
  auto *string_table = static_cast<HKE_Strings_Table *>((new HKE_Strings_Table)->KOF_init());
  string_table->set_HKE_string_list(strings);
  // Without an inspector the point-tag tables have no list: nothing changes.
  auto *diameter_table = static_cast<HKE_Marker_Diameters_Table *>((new HKE_Marker_Diameters_Table)->KOF_init());
  auto *label_table = static_cast<HKE_Label_Strings_Table *>((new HKE_Label_Strings_Table)->KOF_init());
  HKE_Editor_Table_Source *sources[] = {point_table, curve_table, scalar_table, vector_table,
                                        color_table, string_table, diameter_table, label_table};

  auto *text = (new KOF_String)->KOF_init_with_capacity(16);
  auto *wide = (new KOF_Widestring)->KOF_init();
  auto *cell = (new KOF_String)->KOF_init();
  // A pass needs its two leading bytes, so a single byte left at the end is ignored.
  while (size > 1) {
    const uint8_t op = data[0];
    HKE_Editor_Table_Source *source = sources[data[1] % 8];
    data += 2;
    size -= 2;
    const uint32_t row = fuzz_data_take_half(data, size);
    // Bit 7 of the operation byte reads the column from the input; otherwise bit 6 gives column 0
    // or 1 and no bytes are used.
    const uint32_t column = (op & 0x80) ? fuzz_data_take_half(data, size) : (op >> 6) & 1u;
    const uint64_t index = HK_table_index(column, row);
    // The low three bits ask for 0 to 14 bytes of text, cut to what is left. These bytes are
    // consumed even by operations that ignore the text. For example, 0x4B takes up to 6 bytes,
    // picks column 1 and runs case 1.
    const size_t n = size < (op & 7u) * 2 ? size : (op & 7u) * 2;
    text->KOF_truncate_to_length(0);
    text->KOF_append_characters_length(reinterpret_cast<const char *>(data), static_cast<uint32_t>(n));
    data += n;
    size -= n;
    const uint32_t kind = (op & 3u) ? (op & 3u) : 1u;
    switch ((op >> 3) & 7u) {
      // Bit 2 alone asks for at least 8 bytes, so a null text is passed only once the input has
      // run out, in the last pass.
      case 0: source->HK_decode_string_into_element_at((op & 4) && n == 0 ? nullptr : text, index); break;
      case 1: source->HK_replace_element_at_with_cstring(index, (op & 4) && n == 0 ? nullptr : text); break;
      case 2:
        wide->KOF_copy_characters_length(text->characters, text->length);
        source->HK_replace_element_at_with_string(index, (op & 4) && n == 0 ? nullptr : wide);
        break;
      // The partner cell lies in row / 2. Row 7 pairs with row 3 of the same column, while row 9,
      // a multiple of 3, pairs with row 4 under the all-ones column.
      case 3: source->HK_exchange_element_at_with_element_at(index, HK_table_index(row % 3 ? column : 0xFFFFFFFFu, row / 2)); break;
      case 4:
        switch (op & 3u) {
          case 0: source->HK_clear_element_at(kind, index); break;
          case 1: source->HK_clear_row_at_index((op >> 2) & 3u, row); break;
          case 2: source->HK_clear_column_at_index((op >> 2) & 3u, column); break;
          default: source->HK_clear_data((op >> 2) & 3u); break;
        }
        break;
      case 5: source->HK_insert_elements_at(op & 7u, index); break;
      case 6:
        // Bit 0 toggles the layout, and any layout other than 2 becomes 2. Otherwise bit 1 decides
        // between start and end, so brackets can arrive nested, repeated or unmatched.
        if (op & 1) source->set_HK_column_layout(source->get_HK_column_layout() == 2 ? 1 : 2);
        else if (op & 2) source->HK_start_operation(3);
        else source->HK_end_operation(3);
        break;
      default: {
        source->HK_copy_element_widestring(wide, index);
        source->HK_copy_element_string(cell, index);
        auto *column_values = (new KOF_Double_Array)->KOF_init();
        source->HK_copy_column_double_values_into_at_index(column_values, column);
        column_values->KOF_release();
        break;
      }
    }
    // Checked after every pass, so an abort points at the operation that broke the bound. The
    // bound leaves 8 elements of slack above the cap, and one insert asks for at most 7.
    if (points->count > HKE_DATA_MAXIMUM_ROWS + 8 || segments->count > HKE_DATA_MAXIMUM_ROWS + 8 ||
        colors->count > HKE_DATA_MAXIMUM_ROWS + 8 || values->length > HKE_DATA_MAXIMUM_ROWS + 8 ||
        angles->length > HKE_DATA_MAXIMUM_ROWS + 8 || strings->length > HKE_DATA_MAXIMUM_ROWS + 8)
      std::abort();
    if (diameter_table->HK_number_of_elements_in_column(0) != 0 || label_table->HK_number_of_elements_in_column(0) != 0)
      std::abort();
  }
  for (HKE_Editor_Table_Source *source : sources) {
    // The input may stop inside an open bracket, so every source gets an end call, even one that
    // was never started. This runs while the arrays are still held, as they are released only
    // after the tables.
    source->HK_end_operation(3);
    source->KOF_release();
  }
  cell->KOF_release();
  wide->KOF_release();
  text->KOF_release();
  strings->KOF_release();
  angles->KOF_release();
  values->KOF_release();
  colors->KOF_release();
  segments->KOF_release();
  points->KOF_release();
  return 0;
}
