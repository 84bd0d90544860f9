/*
 * Base operations of the layer's draw part: each drops its argument and sends a report that names
 * the selector, with nil as the object, so no state changes.
 */
#include "engine/parts/hk_layer_draw_interface.h"

#include "engine/parts/hk_part_helpers.h"

void HK_Layer_Draw_Interface::HK_add_subcoordinate(HK_Coordinate_Mapping *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_add_subcoordinate:"), nullptr);
}
void HK_Layer_Draw_Interface::set_HK_has_vertex_index_passes(uint8_t) {
  hk_parts::interface_need_to_overload(ZQ_SEL("set_HK_has_vertex_index_passes:"), nullptr);
}
void HK_Layer_Draw_Interface::set_HK_vertex_index_passes_stale(uint8_t) {
  hk_parts::interface_need_to_overload(ZQ_SEL("set_HK_vertex_index_passes_stale:"), nullptr);
}
