#include "engine/controls/hk_point_map_interface.h"

#include "engine/parts/hk_part_helpers.h"
#include "toolkit/kit/kot_color_value.h"

void HK_Point_Map_Interface::HK_reset_map_with_capacity(uint32_t) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_reset_map_with_capacity:"), nullptr);
}
void HK_Point_Map_Interface::HK_set_map_columns_rows_frame(uint32_t, uint32_t, KOT_Rectangle) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_set_map_columns:rows:frame:"), nullptr);
}
void HK_Point_Map_Interface::HK_append_map_color_value(KOT_Color_Record, double) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_append_map_color:value:"), nullptr);
}
uint32_t HK_Point_Map_Interface::get_HK_map_color_count() {
  hk_parts::interface_need_to_overload(ZQ_SEL("get_HK_map_color_count"), nullptr);
  return 0;
}
