/*
 * Each fallback reports the missing override, then answers index 0 or a nil mapping, so callers
 * must be ready for nil.
 */
#include "engine/parts/hk_subcoordinate_interface.h"

#include "engine/parts/hk_part_helpers.h"

int32_t HK_Subcoordinate_Interface::get_HK_current_subcoordinate_index() {
  hk_parts::interface_need_to_overload(ZQ_SEL("get_HK_current_subcoordinate_index"), nullptr);
  return 0;
}
HK_Coordinate_Mapping *HK_Subcoordinate_Interface::HK_subcoordinate_at_index(int32_t) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_subcoordinate_at_index:"), nullptr);
  return nullptr;
}
