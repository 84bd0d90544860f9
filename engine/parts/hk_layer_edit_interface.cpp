/*
 * Base operations of the layer's edit part, which store nothing: getters report and answer nil,
 * setters report and drop their argument. A set followed by a get therefore still gives nil, and
 * callers need a nil check on each getter.
 */
#include "engine/parts/hk_layer_edit_interface.h"

#include "engine/parts/hk_part_helpers.h"

HK_Position_Readout *HK_Layer_Edit_Interface::get_HK_unit_scale() {
  hk_parts::interface_need_to_overload(ZQ_SEL("get_HK_unit_scale"), nullptr);
  return nullptr;
}
KOF_String *HK_Layer_Edit_Interface::get_HK_message_text_buffer() {
  hk_parts::interface_need_to_overload(ZQ_SEL("get_HK_message_text_buffer"), nullptr);
  return nullptr;
}
// Nil is also the regular answer of an edit part without a panel; only the report tells the two
// cases apart.
KOT_Cursor_Selector *HK_Layer_Edit_Interface::get_HK_message_selector() {
  hk_parts::interface_need_to_overload(ZQ_SEL("get_HK_message_selector"), nullptr);
  return nullptr;
}
void HK_Layer_Edit_Interface::HK_draw_edit_highlight_context(ZQ_Root *, HK_Drawing_Context *) {
  // The selector has a colon for each of the two arguments, while the C++ name joins its parts
  // with underscores.
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_draw_edit_highlight:context:"), nullptr);
}
// Nil here looks the same to a caller as an index that has not been made yet.
ZQ_Root *HK_Layer_Edit_Interface::get_HK_content_index() {
  hk_parts::interface_need_to_overload(ZQ_SEL("get_HK_content_index"), nullptr);
  return nullptr;
}
KOT_Graphic_Master *HK_Layer_Edit_Interface::get_HK_active_sublayer() {
  hk_parts::interface_need_to_overload(ZQ_SEL("get_HK_active_sublayer"), nullptr);
  return nullptr;
}
void HK_Layer_Edit_Interface::set_HK_unit_scale(HK_Position_Readout *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("set_HK_unit_scale:"), nullptr);
}
ZQ_Root *HK_Layer_Edit_Interface::get_HK_graph_magnifier() {
  hk_parts::interface_need_to_overload(ZQ_SEL("get_HK_graph_magnifier"), nullptr);
  return nullptr;
}
void HK_Layer_Edit_Interface::set_HK_graph_magnifier(ZQ_Root *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("set_HK_graph_magnifier:"), nullptr);
}
KOT_Graphic_Master *HK_Layer_Edit_Interface::get_HK_focused_graphic() {
  hk_parts::interface_need_to_overload(ZQ_SEL("get_HK_focused_graphic"), nullptr);
  return nullptr;
}
void HK_Layer_Edit_Interface::set_HK_focused_graphic(KOT_Graphic_Master *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("set_HK_focused_graphic:"), nullptr);
}
