/*
 * Picks the class that makes spreadsheet documents: the registered one first, else a loaded class
 * found by name. The instance operation here is only the base, which reports the need to overload
 * and answers nil.
 */
#include "engine/documents/hk_spreadsheet_maker_interface.h"

#include "engine/parts/hk_part_helpers.h"

#include <atomic>

namespace {

// Atomic, so registering and looking up on different threads need no lock. Storing nil brings the
// lookup by name back.
std::atomic<ZQ_Class *> spreadsheet_maker_spreadsheet_class{nullptr};

void spreadsheet_maker_overload(const char *selector, const ZQ_Root *object) {
  hk_parts::need_to_overload(KOF_selector_from_name(selector), object, "Provided by the class that takes the interface on.");
}

// The registered class, else the loaded class of the name when it derives
// from the interface.
ZQ_Class *spreadsheet_maker_class(ZQ_Class *registered, const char *name, ZQ_Class *interface) {
  if (registered) return registered;
  ZQ_Class *named = KOF_class_from_name(name);
  // The name may be unknown or belong to an unrelated class; both give nil, so callers must handle
  // having no implementation.
  return named && named->KOF_is_subclass_of_class(interface) ? named : nullptr;
}

}  // namespace

extern "C" void HK_document_spreadsheet_maker_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HK_Spreadsheet_Maker_Interface, ZQ_Root, {}, {})

ZQ_Root *HK_Spreadsheet_Maker_Interface::HK_new_spreadsheet_for_manager_file(ZQ_Root *, KOF_File *) {
  spreadsheet_maker_overload("HK_new_spreadsheet_for_manager:file:", this);
  return nullptr;
}
ZQ_Class *HK_Spreadsheet_Maker_Interface::get_HK_implementation_class() {
  return spreadsheet_maker_class(spreadsheet_maker_spreadsheet_class.load(), "HKDN_Table_Spreadsheet_Maker", KOF_class_record());
}
void HK_Spreadsheet_Maker_Interface::set_HK_implementation_class(ZQ_Class *cls) { spreadsheet_maker_spreadsheet_class.store(cls); }
