#include "engine/panels/hk_online_help_seams.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"

#include <atomic>
#include <mutex>
#include <string>

namespace {

void online_help_need_to_overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Provided by the online services."));
}

std::atomic<ZQ_Class *> locator_class{nullptr};
std::atomic<HK_Update_Record_Provider> record_provider{nullptr};

std::mutex manual_address_lock;
// Built on first use, so it does not depend on the order of static initialisation. Callers hold
// manual_address_lock while they use the reference.
std::string &manual_address() {
  static std::string address = "https://manual.example.invalid/zentrac/";
  return address;
}

}  // namespace

ZQ_DEFINE_CLASS(HK_Manual_Page_Locator_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Update_Record_Interface, ZQ_Root, {}, {})

extern "C" void HK_online_help_seams_class_setup(int32_t phase) {
  if (phase != 1) return;
  (void)HK_Manual_Page_Locator_Interface::KOF_class_record();
  (void)HK_Update_Record_Interface::KOF_class_record();
}

HK_Manual_Page_Locator_Interface *HK_Manual_Page_Locator_Interface::KOT_init_with_user_facility_manual_name(
    ZQ_Root *, KOF_String *) {
  // Reports but still initialises and returns the object, so with no class registered the caller
  // gets a non-null locator and a report at once.
  online_help_need_to_overload("KOT_init_with_user_facility:manual_name:", this);
  KOF_init();
  return this;
}

void HK_Manual_Page_Locator_Interface::KOT_show_help_page_for_window(ZQ_Class *, ZQ_Root *) {
  online_help_need_to_overload("KOT_show_help_page_for:window:", this);
}

void HK_Manual_Page_Locator_Interface::KOT_show_manual_home(ZQ_Root *) {
  online_help_need_to_overload("KOT_show_manual_home:", this);
}

HK_Manual_Page_Locator_Interface *HK_Manual_Page_Locator_Interface::HK_new_locator_for_manual(ZQ_Root *facility,
                                                                                  const char *manual_name) {
  // Loaded once, so the null test and the allocation see the same class even if another thread
  // registers one in between.
  ZQ_Class *cls = locator_class.load();
  ZQ_Root *made = cls ? cls->KOF_alloc() : new HK_Manual_Page_Locator_Interface;
  auto *locator = dynamic_cast<HK_Manual_Page_Locator_Interface *>(made);
  // A registered class that does not derive from this interface fails the cast; its fresh instance
  // is released here and the caller gets null.
  if (!locator) {
    if (made) made->KOF_release();
    return nullptr;
  }
  ZQ_Ref<KOF_String> name(KOF_new_string(manual_name ? manual_name : ""));
  return locator->KOT_init_with_user_facility_manual_name(facility, name.get());
}

ZQ_Class *HK_Manual_Page_Locator_Interface::get_HK_implementation_class() { return locator_class.load(); }
void HK_Manual_Page_Locator_Interface::set_HK_implementation_class(ZQ_Class *cls) { locator_class.store(cls); }

uint32_t HK_Update_Record_Interface::get_KOT_update_state() {
  online_help_need_to_overload("get_KOT_update_state", this);
  return 0;
}

HK_Update_Record_Interface *HK_Update_Record_Interface::HK_update_record_for(ZQ_Root *facility) {
  // One load serves both the test and the call, so clearing the provider meanwhile cannot lead to
  // a call through null.
  HK_Update_Record_Provider provider = record_provider.load();
  return provider ? provider(facility) : nullptr;
}

void HK_set_update_record_provider(HK_Update_Record_Provider provider) { record_provider.store(provider); }

const char *HK_online_manual_address() {
  std::lock_guard<std::mutex> guard(manual_address_lock);
  return manual_address().c_str();
}

void HK_set_online_manual_address(const char *address) {
  std::lock_guard<std::mutex> guard(manual_address_lock);
  // Null is stored as an empty string, so the getter's result is never null.
  manual_address() = address ? address : "";
}
