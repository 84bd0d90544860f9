/*
 * Creates manual locators through one process-wide class slot. Code that can open pages stores its
 * class with set_EX_locator_class, and new_locator allocates from whatever the slot holds at that
 * moment, then runs the initializer. The show methods here only report, so a stored class has to
 * override them before a page can open.
 */
#include "tasks/windows/ex_manual_locator.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"

#include <atomic>

namespace {
std::atomic<ZQ_Class *> g_ex_manual_locator_class{nullptr};

void ex_manual_locator_overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("The online manuals are not available."));
}
}  // namespace

ZQ_DEFINE_CLASS(EX_Manual_Locator_Interface, ZQ_Root, {}, {})

EX_Manual_Locator_Interface *EX_Manual_Locator_Interface::KOT_init_with_user_facility_name_start_page(
    ZQ_Root *facility, KOF_String *name, KOF_String *start_page) {
  ZQ_Root::KOF_init();
  // The facility is kept without a retain, so it has to outlive each use the locator makes of it.
  facility_object = facility;
  ZQ_RELEASE(manual_name);
  manual_name = KOF_new_string(name ? KOF_view(name) : std::string_view());
  ZQ_RELEASE(start_page_name);
  // Only a null start page gets the default; an empty string is kept as an empty name.
  start_page_name = KOF_new_string(start_page ? KOF_view(start_page) : std::string_view("Introduction/index.html"));
  return this;
}

void EX_Manual_Locator_Interface::KOT_show_manual_for_window(KOI_Window *) {
  ex_manual_locator_overload("KOT_show_manual_for_window:", this);
}

void EX_Manual_Locator_Interface::KOT_show_chapter_for_window(KOF_String *, KOI_Window *) {
  ex_manual_locator_overload("KOT_show_chapter:for_window:", this);
}

void EX_Manual_Locator_Interface::KOT_show_help_for_controller_for_window(ZQ_Root *, KOI_Window *) {
  ex_manual_locator_overload("KOT_show_help_for_controller:for_window:", this);
}

EX_Manual_Locator_Interface *EX_Manual_Locator_Interface::new_locator(ZQ_Root *facility, const char *name,
                                                                         const char *start_page) {
  ZQ_Class *cls = g_ex_manual_locator_class.load();
  if (!cls) cls = KOF_class_record();
  auto *made = dynamic_cast<EX_Manual_Locator_Interface *>(cls->KOF_alloc());
  if (!made) return nullptr;
  // These references last only for this call; the initializer makes strings of its own from them.
  ZQ_Ref<KOF_String> manual(KOF_new_string(name ? name : ""));
  ZQ_Ref<KOF_String> start(KOF_new_string(start_page ? start_page : "Introduction/index.html"));
  return made->KOT_init_with_user_facility_name_start_page(facility, manual.get(), start.get());
}

ZQ_Class *EX_Manual_Locator_Interface::get_EX_locator_class() { return g_ex_manual_locator_class.load(); }

void EX_Manual_Locator_Interface::set_EX_locator_class(ZQ_Class *cls) {
  // Null passes this check and clears the slot, so new_locator goes back to the base class. An
  // unrelated class is ignored and the earlier registration stays.
  if (cls && !cls->KOF_is_subclass_of_class(KOF_class_record())) return;
  g_ex_manual_locator_class.store(cls);
}

EX_Manual_Locator_Interface::~EX_Manual_Locator_Interface() {
  ZQ_RELEASE(manual_name);
  ZQ_RELEASE(start_page_name);
}
