#include "script/core/kos_translator_interfaces.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"

KOS_Import_Interface *KOS_Import_Interface::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Node_Protocol::KOS_init_with_context(context);
  return this;
}

uint8_t KOS_Import_Interface::KOS_import_package() {
  KOS_report_need_to_overload(ZQ_SEL("KOS_import_package"));
  return 0;
}

uint8_t KOS_Import_Interface::KOS_import_content_string(KOF_String *) {
  KOS_report_need_to_overload(ZQ_SEL("KOS_import_content_string:"));
  return 0;
}

ZQ_DEFINE_CLASS(KOS_Import_Interface, KOS_Node_Protocol, {}, {})
