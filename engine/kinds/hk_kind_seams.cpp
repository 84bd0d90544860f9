/*
 * Gives the two interfaces their default bodies: an operation that a concrete class does not
 * override prints the need-to-overload report with its own selector and does nothing else.
 * HK_graphic_list_of is the exception, a lookup that stays silent when there is no list.
 */
#include "engine/kinds/hk_kind_seams.h"

#include "foundation/core/kof_console.h"

namespace {

// The object argument is null, so the selector is what tells the reader which operation lacks an
// override.
void kind_seams_overload(ZQ_Selector selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      selector, nullptr, KOF_note("Provided by a later class."));
}

}  // namespace

HK_Graphic_List *HK_graphic_list_of(ZQ_Root *holder) {
  // A cross cast from the root class to an interface beside it, which works on the object's real
  // class. A null holder casts to null and gives null.
  auto *h = dynamic_cast<HK_Graphic_List_Holder_Interface *>(holder);
  return h ? h->get_HK_graphic_list() : nullptr;
}

// The selector text ends in a colon for operations with an argument and has none for the others.
void HK_Content_Index_Interface::set_HK_indexed_graphic(KOT_Graphic_Master *) {
  kind_seams_overload(ZQ_SEL("set_HK_indexed_graphic:"));
}
void HK_Content_Index_Interface::HK_rebuild_part_lists() { kind_seams_overload(ZQ_SEL("HK_rebuild_part_lists")); }
void HK_Content_Index_Interface::HK_recompute_all_bounds() { kind_seams_overload(ZQ_SEL("HK_recompute_all_bounds")); }
void HK_Content_Index_Interface::HK_recompute_master_bounds() {
  kind_seams_overload(ZQ_SEL("HK_recompute_master_bounds"));
}
void HK_Content_Index_Interface::HK_register_graphic(KOT_Graphic_Master *) {
  kind_seams_overload(ZQ_SEL("HK_register_graphic:"));
}
void HK_Content_Index_Interface::HK_unregister_graphic(KOT_Graphic_Master *) {
  kind_seams_overload(ZQ_SEL("HK_unregister_graphic:"));
}
void HK_Content_Index_Interface::HK_transfer_graphics_to(KOF_Object_Array *) {
  kind_seams_overload(ZQ_SEL("HK_transfer_graphics_to:"));
}
void HK_Content_Index_Interface::HK_empty_part_lists() { kind_seams_overload(ZQ_SEL("HK_empty_part_lists")); }

void HK_Layer_Draw_Interface::HK_add_subcoordinate(HK_Coordinate_Mapping *) {
  kind_seams_overload(ZQ_SEL("HK_add_subcoordinate:"));
}
void HK_Layer_Draw_Interface::set_HK_has_vertex_index_passes(uint8_t) {
  kind_seams_overload(ZQ_SEL("set_HK_has_vertex_index_passes:"));
}
void HK_Layer_Draw_Interface::set_HK_vertex_index_passes_stale(uint8_t) {
  kind_seams_overload(ZQ_SEL("set_HK_vertex_index_passes_stale:"));
}
