/*
 * Default bodies for the drawing interfaces: each one reports through a shared helper that the
 * operation needs overloading, then gives back zero, an empty box or point, or null where a result
 * is due. Arguments are never read, so output strings stay as they were. The class definitions at
 * the end tie each interface to its parent class.
 */
#include "engine/render/hk_seams.h"

#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"

namespace {
// Sends the selector and the receiving object to the shared console; if the report returns, the
// caller goes on to its neutral result.
void need_to_overload(ZQ_Selector selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      selector, object, KOF_note("Provided by a later class."));
}
}  // namespace

float HK_Font_Interface::get_KOT_point_size() {
  need_to_overload(ZQ_SEL("get_KOT_point_size"), this);
  return 0;
}
KOT_Float_Box HK_Font_Interface::KOT_text_bounds(KOF_Widestring *) {
  need_to_overload(ZQ_SEL("KOT_text_bounds:"), this);
  return KOT_Float_Box{{0, 0}, {0, 0}};
}
void HK_Font_Interface::KOT_append_family_name(KOF_String *) {
  need_to_overload(ZQ_SEL("KOT_append_family_name:"), this);
}
// The fallback 0 is also the code for normal weight, so the result alone does not tell a caller
// that the override is absent.
uint32_t HK_Font_Interface::get_KOT_weight_code() {
  need_to_overload(ZQ_SEL("get_KOT_weight_code"), this);
  return 0;
}
uint32_t HK_Font_Interface::get_KOT_style_code() {
  need_to_overload(ZQ_SEL("get_KOT_style_code"), this);
  return 0;
}
// Callers must be ready for null until a subclass supplies a font.
HK_Font_Interface *HK_Text_Attributes_Interface::get_HK_attributes_font() {
  need_to_overload(ZQ_SEL("get_HK_attributes_font"), this);
  return nullptr;
}
KOT_Float_Point HK_Image_Interface::get_KOI_length() {
  need_to_overload(ZQ_SEL("get_KOI_length"), this);
  return KOT_Float_Point{0, 0};
}
uint32_t HK_Image_Interface::get_KOI_data_type() {
  need_to_overload(ZQ_SEL("get_KOI_data_type"), this);
  return 0;
}
void HK_Text_Escaper_Interface::HK_append_escaped_text_to(KOF_String *, KOF_String *) {
  need_to_overload(ZQ_SEL("HK_append_escaped_text:to:"), this);
}
void HK_Output_Device_Interface::HK_bind_current_context() {
  need_to_overload(ZQ_SEL("HK_bind_current_context"), this);
}
void HK_Output_Device_Interface::HK_draw_pdf_bytes_in_rect(KOF_String *, KOT_Float_Box) {
  need_to_overload(ZQ_SEL("HK_draw_pdf_bytes:in_rect:"), this);
}
void HK_Output_Device_Interface::HK_finish_document() {
  need_to_overload(ZQ_SEL("HK_finish_document"), this);
}

ZQ_DEFINE_CLASS(HK_Font_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Text_Attributes_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Image_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Text_Escaper_Interface, KOF_Widestring_Encoder, {}, {})
ZQ_DEFINE_CLASS(HK_Output_Device_Interface, ZQ_Root, {}, {})
