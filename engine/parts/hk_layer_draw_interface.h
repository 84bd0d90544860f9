// The layer's draw part as the layer kind and the content indexes use it
// (kinds). HK_Layer_Draw (canvas) provides every operation; the base sends
// the need-to-overload report.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

#include "engine/parts/hk_graphic_list_holder_interface.h"

#include <cstdint>

class HK_Coordinate_Mapping;

// The layer's draw part as the layer kind and the content indexes use it.
class HK_Layer_Draw_Interface : public HK_Graphic_List_Holder_Interface {
 public:
  virtual void HK_add_subcoordinate(HK_Coordinate_Mapping *mapping);
  virtual void set_HK_has_vertex_index_passes(uint8_t flag);
  virtual void set_HK_vertex_index_passes_stale(uint8_t flag);

 protected:
  ~HK_Layer_Draw_Interface() override = default;
};
