/*
 * Chooses the class that a table menu object is made from and gives the base class its default
 * operations. HK_new_for_qualifier asks get_HK_implementation_class at each call, so a newly
 * registered class counts from the next menu on. The choice sits in one atomic pointer shared by
 * the whole process. Operations that run in the base class change nothing: they report the
 * selector and, where they have a result, answer as if no panel were there.
 */
#include "engine/tables/hk_table_menu_interface.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"

#include <atomic>

namespace {

std::atomic<ZQ_Class *> table_menu_class{nullptr};

void table_menu_need_to_overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Provided by the class that takes the interface on."));
}

}  // namespace

HK_Table_Menu_Interface *HK_Table_Menu_Interface::HK_new_for_qualifier(HK_Table_Event_Qualifier *qualifier) {
  ZQ_Class *cls = get_HK_implementation_class();
  auto *menu = static_cast<HK_Table_Menu_Interface *>((cls ? cls : KOF_class_record())->KOF_alloc()->KOF_init());
  // Bound only after KOF_init, so an implementation cannot use the qualifier while it initialises.
  if (menu) menu->qualifier = qualifier;
  return menu;
}

// A registered class is returned without the subclass test, so it must derive from this interface:
// the creator casts its objects statically. The lookup by name is repeated until a class is
// registered.
ZQ_Class *HK_Table_Menu_Interface::get_HK_implementation_class() {
  if (ZQ_Class *registered = table_menu_class.load()) return registered;
  ZQ_Class *named = KOF_class_from_name(HK_TABLE_MENU_CLASS);
  return named && named->KOF_is_subclass_of_class(KOF_class_record()) ? named : nullptr;
}

// Storing nil returns the choice to the lookup by name.
void HK_Table_Menu_Interface::set_HK_implementation_class(ZQ_Class *cls) { table_menu_class.store(cls); }

void HK_Table_Menu_Interface::HK_pop_up_context_menu() { table_menu_need_to_overload("HK_pop_up_context_menu", this); }
void HK_Table_Menu_Interface::HK_close_context_menu() { table_menu_need_to_overload("HK_close_context_menu", this); }
uint8_t HK_Table_Menu_Interface::HK_context_menu_is_open() {
  table_menu_need_to_overload("HK_context_menu_is_open", this);
  return 0;
}
void HK_Table_Menu_Interface::HK_build_table_context_menu(ZQ_Root *) {
  table_menu_need_to_overload("HK_build_table_context_menu:", this);
}
uint8_t HK_Table_Menu_Interface::HK_export_table_deleting(uint8_t) {
  table_menu_need_to_overload("HK_export_table_deleting:", this);
  return 0;
}
// The base answers -1, the value that stands for a missing importer panel.
int32_t HK_Table_Menu_Interface::HK_import_table() {
  table_menu_need_to_overload("HK_import_table", this);
  return -1;
}
void HK_Table_Menu_Interface::HK_transfer_delimited_text_importing(uint8_t) {
  table_menu_need_to_overload("HK_transfer_delimited_text_importing:", this);
}
void HK_Table_Menu_Interface::HK_open_formula_panel() { table_menu_need_to_overload("HK_open_formula_panel", this); }
void HK_Table_Menu_Interface::HK_evaluate_formula() { table_menu_need_to_overload("HK_evaluate_formula", this); }

ZQ_DEFINE_CLASS(HK_Table_Menu_Interface, ZQ_Root, {}, {})
