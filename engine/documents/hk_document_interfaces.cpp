/*
 * Gives the interfaces between the graphic document and its window classes their default bodies,
 * and chooses the class that lays out a document window. Most defaults go through one reporting
 * helper and then answer 0 or nil, so a caller carries on when a class has not taken an operation
 * over. The layout factory tries a process-wide override, then a class found by name, then the
 * interface itself. Its caller therefore gets some layout object unless initialisation fails, and
 * learns from a nil window controller that nothing was built.
 */
#include "engine/documents/hk_document_interfaces.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"

#include <atomic>

namespace {

// The object may be nil. The layout passes itself, but the controller and panel interfaces do not
// derive from ZQ_Root, so their this pointer cannot be given here and the selector name alone
// identifies their reports.
void document_interfaces_need_to_overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Provided by the class that takes the interface on."));
}

// Null means that the factory looks the class up by name. The value is shared by the whole
// process, so an override set for one document holds for the next ones too.
std::atomic<ZQ_Class *> document_interfaces_layout_class{nullptr};

}  // namespace

extern "C" void HK_document_interfaces_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HK_Window_Layout_Interface, ZQ_Root, {}, {})

HK_Window_Layout_Interface *HK_Window_Layout_Interface::KOT_init_with_document(ZQ_Root *) {
  // A failed initialisation answers nil, and the factory passes that on unchanged, so its caller
  // has to check the result.
  if (!KOF_init()) return nullptr;
  return this;
}
// Both frame setters drop their value without a report, so frames can be handed to the fallback
// layout before the build operation does its reporting.
void HK_Window_Layout_Interface::set_KOTN_window_frame(KOT_Rectangle) {}
void HK_Window_Layout_Interface::set_KOTN_page_frame(KOT_Rectangle) {}
void HK_Window_Layout_Interface::KOTN_build_window_for_type(uint32_t) {
  document_interfaces_need_to_overload("KOTN_build_window_for_type:", this);
}
// With the fallback layout this stays nil after the build call as well, as that call only reports.
ZQ_Root *HK_Window_Layout_Interface::get_KOTN_window_controller() { return nullptr; }

HK_Window_Layout_Interface *HK_Window_Layout_Interface::HK_new_window_layout_for(ZQ_Root *document) {
  // The name lookup is made on each call without an override, so a layout class loaded later is
  // picked up by the next document window.
  ZQ_Class *cls = document_interfaces_layout_class.load();
  if (!cls) cls = KOF_class_from_name("HK_Document_Window_Layout");
  // The class is tested before anything is allocated. An override that does not derive from this
  // interface leads to the interface's own layout, not to the class found by name.
  ZQ_Root *made = cls && cls->KOF_is_subclass_of_class(KOF_class_record()) ? cls->KOF_alloc() : nullptr;
  auto *layout = made ? dynamic_cast<HK_Window_Layout_Interface *>(made) : nullptr;
  if (!layout) {
    // The object passed the runtime class test but is no C++ layout. Its one reference is given
    // back here, or it would leak when the fallback takes its place.
    if (made) made->KOF_release();
    layout = new HK_Window_Layout_Interface;
  }
  return layout->KOT_init_with_document(document);
}

// Passing nil brings the lookup by name back.
void HK_Window_Layout_Interface::HK_set_window_layout_class(ZQ_Class *cls) { document_interfaces_layout_class = cls; }

ZQ_Root *HK_Window_Controller_Interface::get_KOTN_window() {
  document_interfaces_need_to_overload("get_KOTN_window", nullptr);
  return nullptr;
}
ZQ_Root *HK_Window_Controller_Interface::get_KOTN_page_view() {
  document_interfaces_need_to_overload("get_KOTN_page_view", nullptr);
  return nullptr;
}
void HK_Window_Controller_Interface::set_KOTN_document(ZQ_Root *) {
  document_interfaces_need_to_overload("set_KOTN_document:", nullptr);
}
void HK_Window_Controller_Interface::KOTN_connect_controls() {
  document_interfaces_need_to_overload("KOTN_connect_controls", nullptr);
}
void HK_Window_Controller_Interface::KOT_refresh_for_selection() {
  document_interfaces_need_to_overload("KOT_refresh_for_selection", nullptr);
}

void HK_Document_Panel_Interface::HKFN_show_panel(uint8_t) {
  document_interfaces_need_to_overload("HKFN_show_panel:", nullptr);
}
// The 0 answers of this interface read as "not shown" or "not collapsed", so a window controller
// that asks leaves its panels as they are.
uint8_t HK_Document_Panel_Interface::get_HKFN_is_shown() {
  document_interfaces_need_to_overload("get_HKFN_is_shown", nullptr);
  return 0;
}
void HK_Document_Panel_Interface::HK_clear_bounds() { document_interfaces_need_to_overload("HK_clear_bounds", nullptr); }
void HK_Document_Panel_Interface::set_HK_view_master(ZQ_Root *) {
  document_interfaces_need_to_overload("set_HK_view_master:", nullptr);
}
void HK_Document_Panel_Interface::KOTN_window_did_resize() {
  document_interfaces_need_to_overload("KOTN_window_did_resize", nullptr);
}
uint8_t HK_Document_Panel_Interface::get_HK_is_showing() {
  document_interfaces_need_to_overload("get_HK_is_showing", nullptr);
  return 0;
}
void HK_Document_Panel_Interface::set_HK_is_showing(uint8_t) {
  document_interfaces_need_to_overload("set_HK_is_showing:", nullptr);
}
void HK_Document_Panel_Interface::KOTN_connect_controls() {
  document_interfaces_need_to_overload("KOTN_connect_controls", nullptr);
}
void HK_Document_Panel_Interface::KOTN_update_status() {
  document_interfaces_need_to_overload("KOTN_update_status", nullptr);
}
void HK_Document_Panel_Interface::KOT_broadcast_interface_theme() {
  document_interfaces_need_to_overload("KOT_broadcast_interface_theme", nullptr);
}
void HK_Document_Panel_Interface::KOT_refresh_for_selection() {
  document_interfaces_need_to_overload("KOT_refresh_for_selection", nullptr);
}
void HK_Document_Panel_Interface::HKFN_detach_content_view() {
  document_interfaces_need_to_overload("HKFN_detach_content_view", nullptr);
}
// The default 0 lies outside the values 1, 3 and 4 that the interface describes, which tells a
// panel without this operation from one that answers.
uint32_t HK_Document_Panel_Interface::HKFN_tool_availability() {
  document_interfaces_need_to_overload("HKFN_tool_availability", nullptr);
  return 0;
}
void HK_Document_Panel_Interface::set_HK_document(ZQ_Root *) {
  document_interfaces_need_to_overload("set_HK_document:", nullptr);
}
uint8_t HK_Document_Panel_Interface::get_HKFN_is_inspector_collapsed() {
  document_interfaces_need_to_overload("get_HKFN_is_inspector_collapsed", nullptr);
  return 0;
}
uint8_t HK_Document_Panel_Interface::get_HKFN_is_navigator_collapsed() {
  document_interfaces_need_to_overload("get_HKFN_is_navigator_collapsed", nullptr);
  return 0;
}
void HK_Document_Panel_Interface::HKFN_show_magnification(double) {
  document_interfaces_need_to_overload("HKFN_show_magnification:", nullptr);
}
// Nil is also what a search without a match gives, so the window controller can hand it straight
// to its own caller.
ZQ_Root *HK_Document_Panel_Interface::KOT_selector_with_registry_name(KOF_String *) {
  document_interfaces_need_to_overload("KOT_selector_with_registry_name:", nullptr);
  return nullptr;
}
void HK_Document_Panel_Interface::set_HK_panel_state(uint32_t) {
  document_interfaces_need_to_overload("set_HK_panel_state:", nullptr);
}

