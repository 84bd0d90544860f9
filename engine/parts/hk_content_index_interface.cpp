/*
 * Gives every content index operation a base body that does no indexing and only sends the
 * need-to-overload report with the operation's own selector, so the report names the override that
 * an index lacks.
 */
#include "engine/parts/hk_content_index_interface.h"

#include "engine/parts/hk_part_helpers.h"

// The selector text must follow the method: a trailing colon where there is one argument, as here,
// and none for methods without arguments, such as HK_rebuild_part_lists. A new operation needs the
// same pairing.
void HK_Content_Index_Interface::set_HK_indexed_graphic(KOT_Graphic_Master *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("set_HK_indexed_graphic:"), nullptr);
}
void HK_Content_Index_Interface::HK_rebuild_part_lists() { hk_parts::interface_need_to_overload(ZQ_SEL("HK_rebuild_part_lists"), nullptr); }
void HK_Content_Index_Interface::HK_recompute_all_bounds() { hk_parts::interface_need_to_overload(ZQ_SEL("HK_recompute_all_bounds"), nullptr); }
void HK_Content_Index_Interface::HK_recompute_master_bounds() {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_recompute_master_bounds"), nullptr);
}
void HK_Content_Index_Interface::HK_register_graphic(KOT_Graphic_Master *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_register_graphic:"), nullptr);
}
void HK_Content_Index_Interface::HK_unregister_graphic(KOT_Graphic_Master *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_unregister_graphic:"), nullptr);
}
void HK_Content_Index_Interface::HK_transfer_graphics_to(KOF_Object_Array *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_transfer_graphics_to:"), nullptr);
}
void HK_Content_Index_Interface::HK_empty_part_lists() { hk_parts::interface_need_to_overload(ZQ_SEL("HK_empty_part_lists"), nullptr); }
