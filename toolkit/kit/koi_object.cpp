#include "toolkit/kit/koi_object.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_once.h"

namespace {
KOT_Once object_once("KOI_Object");
KOT_Once archive_defaults_once("KOT_Archive_Defaults");

}  // namespace

ZQ_DEFINE_CLASS(KOI_Object, ZQ_Root, {}, {})

KOI_Object *KOI_Object::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

ZQ_Class *KOI_Object::KOI_exposed_class() {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("KOI_exposed_class"), nullptr, KOF_note("This method always needs to be overloaded."));
  return nullptr;
}

ZQ_Root *KOI_Object::KOI_exposed_alloc() { return KOI_exposed_alloc_of(KOI_Object::KOF_class_record()); }

extern "C" {
ZQ_Class *KOI_exposed_class_of(ZQ_Class *facade) {
  if (!facade || !facade->KOF_is_subclass_of_class(KOI_Object::KOF_class_record())) return nullptr;
  const ZQ_Method_Entry *entry = facade->KOF_class_method_for_selector(ZQ_SEL("KOI_exposed_class"));
  ZQ_Class *exposed = nullptr;
  if (entry) entry->invoke(nullptr, nullptr, &exposed);
  return exposed;
}

ZQ_Root *KOI_exposed_alloc_of(ZQ_Class *facade) {
  ZQ_Class *exposed = KOI_exposed_class_of(facade);
  return exposed ? exposed->KOF_alloc() : nullptr;
}

void KOI_object_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(object_once, [] {});
}

void KOT_archive_defaults_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(archive_defaults_once, [] {});
}
}
