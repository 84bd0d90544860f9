/*
 * Gives the font operations fallback bodies that report to the shared console that a font class
 * has to supply them, then return zero or an empty box, or leave the passed string untouched. A
 * caller therefore gets a defined result even where nothing is overridden.
 */
#include "engine/render/hk_font_interface.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"

namespace {
// The selector names the operation in the report, so it must match the calling method.
void font_need_to_overload(ZQ_Selector selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      selector, object, KOF_note("Provided by the font class."));
}
}  // namespace

float HK_Font_Interface::get_KOT_point_size() {
  font_need_to_overload(ZQ_SEL("get_KOT_point_size"), this);
  return 0;
}
KOT_Float_Box HK_Font_Interface::KOT_text_bounds(KOF_Widestring *) {
  font_need_to_overload(ZQ_SEL("KOT_text_bounds:"), this);
  return KOT_Float_Box{{0, 0}, {0, 0}};
}
void HK_Font_Interface::KOT_append_family_name(KOF_String *) {
  font_need_to_overload(ZQ_SEL("KOT_append_family_name:"), this);
}
uint32_t HK_Font_Interface::get_KOT_weight_code() {
  font_need_to_overload(ZQ_SEL("get_KOT_weight_code"), this);
  return 0;
}
uint32_t HK_Font_Interface::get_KOT_style_code() {
  font_need_to_overload(ZQ_SEL("get_KOT_style_code"), this);
  return 0;
}

ZQ_DEFINE_CLASS(HK_Font_Interface, ZQ_Root, {}, {})
