// Drives the 3-D point table source with arbitrary bytes: typed cell text
// in either layout at arbitrary rows (near the end, far past it and past
// the row cap), nil and empty cells, doubles, whole points, inserts, swaps
// and every clear kind inside edit brackets; then the 3-D statistics over
// what the points became, and the volume grid check with arbitrary lengths
// and value counts. The points never grow past the row cap, no cell is
// read past the points, and the grid check never overflows.
#include "arrays/families/kog_point3d_array.h"
#include "depthgraph_editors/datagraphics/rpe_volume_inspectors.h"
#include "depthgraph_editors/statistics/rpe_data_grid_inspector.h"
#include "depthgraph_editors/tables/rpe_data3d_column_editor.h"
#include "editors/data/hke_data_table_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"

#include <cstdlib>
#include <cstring>

namespace {

uint32_t fuzz_depth_take(const uint8_t *&data, size_t &size, size_t bytes) {
  uint32_t value = 0;
  const size_t n = size < bytes ? size : bytes;
  if (n) std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

// A row near the points' end most of the time, else anywhere.
uint32_t fuzz_depth_row(const uint8_t *&data, size_t &size, uint32_t count) {
  const uint32_t pick = fuzz_depth_take(data, size, 1);
  if (pick & 0x80u) return fuzz_depth_take(data, size, 4);
  return count + (pick & 0x0Fu) - 4u;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  auto *points = (new KOG_Point3D_Array)->KOF_init();
  auto *cells = (new RPE_Data3D_Column_Editor)->KOF_init();
  cells->set_RPE_points(points);
  auto *text = (new KOF_String)->KOF_init();
  auto *wide = (new KOF_Widestring)->KOF_init_from_utf8("");
  uint32_t steps = 0;
  while (size > 0 && steps++ < 200) {
    const uint32_t op = fuzz_depth_take(data, size, 1);
    cells->set_HK_column_layout((op & 0x80u) ? 2 : 1);
    const uint32_t column = fuzz_depth_take(data, size, 1) % 5u;
    const uint32_t row = fuzz_depth_row(data, size, points->count);
    const uint64_t index = HK_table_index(column == 4 ? HK_TABLE_NO_INDEX : column, row);
    switch (op % 12u) {
      case 0:
      case 1: {
        const uint32_t length = fuzz_depth_take(data, size, 1) % 48u;
        const uint32_t n = length < size ? length : uint32_t(size);
        text->KOF_copy_characters_length(reinterpret_cast<const char *>(data), n);
        data += n;
        size -= n;
        const uint32_t used = cells->HK_decode_string_into_element_at(text, index);
        if (used > n) std::abort();
        break;
      }
      case 2: cells->HK_decode_string_into_element_at(nullptr, index); break;
      case 3: {
        double value = 0;
        const uint32_t bits = fuzz_depth_take(data, size, 4);
        std::memcpy(&value, &bits, sizeof bits < sizeof value ? sizeof bits : sizeof value);
        cells->HK_replace_element_at_with_double(index, value);
        break;
      }
      case 4: cells->HK_replace_element_at_with_3d_point(index, KOT_Point_3D{1, 2, 3}); break;
      case 5: cells->HK_insert_element_at(fuzz_depth_take(data, size, 2), index); break;
      case 6: cells->HK_swap_elements_with(index, HK_table_index(HK_TABLE_NO_INDEX, fuzz_depth_row(data, size, points->count))); break;
      case 7: cells->HK_clear_element_at(fuzz_depth_take(data, size, 1) % 4u, index); break;
      case 8: cells->HK_clear_row_at_index(fuzz_depth_take(data, size, 1) % 4u, row); break;
      case 9: cells->HK_clear_column_at_index(fuzz_depth_take(data, size, 1) % 4u, column); break;
      case 10: cells->HK_start_operation(3); break;
      default: cells->HK_end_operation(3); break;
    }
    if (points->count > HKE_DATA_MAXIMUM_ROWS + 0xFFFFu) std::abort();
    cells->HK_copy_element_string(text, index);
    cells->HK_copy_element_widestring(wide, index);
  }
  cells->HK_end_operation(3);
  auto *statistics = new RPE_Data_Grid_Inspector_Detail;
  statistics->RPE_compute_statistics_of_points(points);
  if (statistics->get_RPE_x_count() > points->count) std::abort();
  statistics->KOF_release();
  int32_t lengths[3] = {int32_t(fuzz_depth_take(data, size, 4)), int32_t(fuzz_depth_take(data, size, 4)),
                        int32_t(fuzz_depth_take(data, size, 4))};
  uint32_t axis = 9;
  const uint32_t values = fuzz_depth_take(data, size, 4);
  if (!RPE_volume_grid_refusal(lengths, values, &axis, false)) {
    const unsigned __int128 cells_needed = (unsigned __int128)lengths[0] * lengths[1] * lengths[2];
    if (cells_needed > values) std::abort();
  } else if (axis > 2) {
    std::abort();
  }
  wide->KOF_release();
  text->KOF_release();
  cells->KOF_release();
  points->KOF_release();
  return 0;
}
