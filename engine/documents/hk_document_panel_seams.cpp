/*
 * Finds the classes from which the document manager makes its shared selector, navigator and
 * spreadsheet maker, and gives their operations reporting defaults. Each interface has its own
 * registration slot and hands that slot, a default class name and its own class record to one
 * common resolver. The getters answer a class and make no object, and nil tells the manager that
 * none is available. The default operations report and answer nil where they have a result, except
 * the selector's initialiser, which answers the object itself.
 */
#include "engine/documents/hk_document_panel_seams.h"

#include "engine/parts/hk_part_helpers.h"

#include <atomic>

namespace {

// An empty slot selects the class by its default name, so storing nil undoes a registration. The
// slots are independent of each other.
std::atomic<ZQ_Class *> panel_seams_selector_class{nullptr};
std::atomic<ZQ_Class *> panel_seams_navigator_class{nullptr};
std::atomic<ZQ_Class *> panel_seams_spreadsheet_class{nullptr};

void panel_seams_overload(const char *selector, const ZQ_Root *object) {
  hk_parts::need_to_overload(KOF_selector_from_name(selector), object, "Provided by a later class.");
}

// The registered class, else the loaded class of the name when it derives
// from the interface.
ZQ_Class *panel_seams_class(ZQ_Class *registered, const char *name, ZQ_Class *interface) {
  // A registered class is answered without the derivation test that a named class gets, so whoever
  // registers one must pass a class that takes the interface on.
  if (registered) return registered;
  // A class of the right name but the wrong ancestry is answered as nil, just like a missing one.
  // The lookup is repeated on each call, so classes loaded later are found.
  ZQ_Class *named = KOF_class_from_name(name);
  return named && named->KOF_is_subclass_of_class(interface) ? named : nullptr;
}

}  // namespace

extern "C" void HK_document_panel_seams_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HK_Shared_Selector_Interface, HK_Graphic_Selector_Interface, {}, {})
ZQ_DEFINE_CLASS(HK_Graphic_Navigator_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Spreadsheet_Maker_Interface, ZQ_Root, {}, {})

ZQ_Root *HK_Spreadsheet_Maker_Interface::HK_new_spreadsheet_for_manager_file(ZQ_Root *, KOF_File *) {
  panel_seams_overload("HK_new_spreadsheet_for_manager:file:", this);
  return nullptr;
}
// Inside this static operation the class record is that of the spreadsheet interface, so a class
// found by name has to derive from this very interface and not from one of its neighbours.
ZQ_Class *HK_Spreadsheet_Maker_Interface::get_HK_implementation_class() {
  return panel_seams_class(panel_seams_spreadsheet_class.load(), "HKDN_Table_Spreadsheet_Maker", KOF_class_record());
}
void HK_Spreadsheet_Maker_Interface::set_HK_implementation_class(ZQ_Class *cls) { panel_seams_spreadsheet_class.store(cls); }

HK_Shared_Selector_Interface *HK_Shared_Selector_Interface::KOT_init_with_host_attachment_list_variant(ZQ_Root *,
                                                                                                     uint32_t) {
  // Root initialisation is called directly, so the object is set up as a plain root object before
  // the report names it. The object is answered in spite of the report, which leaves the caller's
  // reference valid.
  ZQ_Root::KOF_init();
  panel_seams_overload("KOT_init_with_host_attachment_list:variant:", this);
  return this;
}
void HK_Shared_Selector_Interface::HKFN_show_panel_window() { panel_seams_overload("HKFN_show_panel_window", this); }
ZQ_Root *HK_Shared_Selector_Interface::get_HK_tool_cursor() {
  panel_seams_overload("get_HK_tool_cursor", this);
  return nullptr;
}
void HK_Shared_Selector_Interface::HK_set_creation_class_for_class(ZQ_Root *, ZQ_Class *) {
  panel_seams_overload("HK_set_creation_class_for:class:", this);
}
ZQ_Class *HK_Shared_Selector_Interface::get_HK_creation_class() {
  panel_seams_overload("get_HK_creation_class", this);
  return nullptr;
}
ZQ_Class *HK_Shared_Selector_Interface::get_HK_implementation_class() {
  return panel_seams_class(panel_seams_selector_class.load(), "HKFN_Graphic_Selector", KOF_class_record());
}
void HK_Shared_Selector_Interface::set_HK_implementation_class(ZQ_Class *cls) { panel_seams_selector_class.store(cls); }

void HK_Graphic_Navigator_Interface::HKFN_setup_panel_window() { panel_seams_overload("HKFN_setup_panel_window", this); }
void HK_Graphic_Navigator_Interface::set_HK_view_master(ZQ_Root *) { panel_seams_overload("set_HK_view_master:", this); }
void HK_Graphic_Navigator_Interface::HKFN_show_shared_panel() { panel_seams_overload("HKFN_show_shared_panel", this); }
ZQ_Class *HK_Graphic_Navigator_Interface::get_HK_implementation_class() {
  return panel_seams_class(panel_seams_navigator_class.load(), "HKFN_Graphic_Navigator", KOF_class_record());
}
void HK_Graphic_Navigator_Interface::set_HK_implementation_class(ZQ_Class *cls) { panel_seams_navigator_class.store(cls); }
