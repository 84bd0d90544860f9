// The point-map kind's source as the colour-map picker (controls) fills
// it: a grid of cells, each with a colour and a value. A point-map source
// that takes it on provides every operation; the base sends the
// need-to-overload report and answers 0.
#pragma once

#include "foundation/core/zq_root.h"

#include "toolkit/coding/kot_coded_values.h"

#include <cstdint>

struct KOT_Color_Record;

class HK_Point_Map_Interface {
 public:
  // Empties the value and angle lists and the draw part's colour list,
  // keeping room for the count.
  virtual void HK_reset_map_with_capacity(uint32_t count);
  // Columns along x and rows along y over the rectangle.
  virtual void HK_set_map_columns_rows_frame(uint32_t columns, uint32_t rows, KOT_Rectangle frame);
  virtual void HK_append_map_color_value(KOT_Color_Record color, double value);
  // The number of colour entries.
  virtual uint32_t get_HK_map_color_count();

 protected:
  virtual ~HK_Point_Map_Interface() = default;
};
