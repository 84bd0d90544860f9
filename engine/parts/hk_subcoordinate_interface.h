// What a draw part that holds children offers them: the subcoordinate
// (coordinate mapping) new children draw through, by index. The draw base
// asks its container's draw part through this; the layer's draw part
// (HK_Layer_Draw, canvas) and the graph draw parts take it on beside their
// draw base and provide both operations (the base sends the
// need-to-overload report and answers 0/nil).
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

#include <cstdint>

class HK_Coordinate_Mapping;

class HK_Subcoordinate_Interface {
 public:
  virtual int32_t get_HK_current_subcoordinate_index();
  virtual HK_Coordinate_Mapping *HK_subcoordinate_at_index(int32_t index);

 protected:
  virtual ~HK_Subcoordinate_Interface() = default;
};
