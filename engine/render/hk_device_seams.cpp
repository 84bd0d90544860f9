#include "engine/render/hk_device_seams.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_runtime.h"

namespace {

void need_to_overload(ZQ_Selector selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      selector, object, KOF_note("Provided by a later class."));
}

// A new initialised instance of the named class when it is loaded and of
// kind T; else a new T.
template <typename T>
T *new_by_name(const char *name) {
  if (ZQ_Class *cls = name ? KOF_class_from_name(name) : nullptr) {
    ZQ_Root *object = cls->KOF_alloc();
    if (auto *typed = dynamic_cast<T *>(object)) return static_cast<T *>(typed->KOF_init());
    if (object) object->KOF_release();
  }
  return static_cast<T *>((new T)->KOF_init());
}

}  // namespace

void HK_Print_Context_Interface::HK_set_print_info(ZQ_Root *) {
  need_to_overload(ZQ_SEL("HK_set_print_info:"), nullptr);
}
void HK_Print_Context_Interface::HK_bind_current_context() {
  need_to_overload(ZQ_SEL("HK_bind_current_context"), nullptr);
}
void HK_Print_Context_Interface::HK_apply_page_scaling() {
  need_to_overload(ZQ_SEL("HK_apply_page_scaling"), nullptr);
}

HK_Output_Device_Interface *HK_new_output_device(const char *class_name) {
  return new_by_name<HK_Output_Device_Interface>(class_name);
}
ZQ_Root *HK_new_print_context() {
  ZQ_Class *cls = KOF_class_from_name(HK_VIEW_DRAWING_CONTEXT_CLASS);
  ZQ_Root *made = cls ? cls->KOF_alloc() : nullptr;
  if (made && !dynamic_cast<HK_Print_Context_Interface *>(made)) {
    made->KOF_release();
    return nullptr;
  }
  return made ? made->KOF_init() : nullptr;
}

// Nothing to set up: the class records register themselves when the
// library loads.
extern "C" void HK_device_seams_class_setup(int32_t) {}
