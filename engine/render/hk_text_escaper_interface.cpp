/*
 * Gives the escaper its fallback: a call that reaches this base is reported to the shared console,
 * and neither string is read or written.
 */
#include "engine/render/hk_text_escaper_interface.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"

void HK_Text_Escaper_Interface::HK_append_escaped_text_to(KOF_String *, KOF_String *) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("HK_append_escaped_text:to:"), this, KOF_note("Provided by the page writers' escapers."));
}

ZQ_DEFINE_CLASS(HK_Text_Escaper_Interface, KOF_Widestring_Encoder, {}, {})
