/*
 * Supplies fallback bodies for interface classes whose real behaviour comes from subclasses, and
 * finds the preferences owner behind a graph. A fallback reports to the shared console that the
 * method needs overloading and then gives back 0 or null where a result is due.
 * ZDAQ_archive_of_graph depends on those interfaces, because it asks the graph's arranger for its
 * role by dynamic cast rather than by concrete class.
 */
#include "daq/strip/zdaq_acquisition_interfaces.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

namespace {

// The selector is passed as text and looked up by name, so the string in a fallback has to be kept
// in step with the method by hand.
void zdaq_interfaces_need_to_overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Provided by the class that takes the interface on."));
}

}  // namespace

ZQ_DEFINE_CLASS(ZDAQ_Acquisition_Monitor_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(ZDAQ_Acquisition_Document_Controller_Interface, KOT_Arranger, {}, {})
ZQ_DEFINE_CLASS(ZDAQ_Spectrum_Document_Controller_Interface, KOT_Arranger, {}, {})
ZQ_DEFINE_CLASS(ZDAQ_Cursor_Readout_Interface, HK_Owned_Qualifier, {}, {})

void ZDAQ_Acquisition_Monitor_Interface::set_ZDAQ_peak_rows_per_flush(uint32_t) {
  zdaq_interfaces_need_to_overload("set_ZDAQ_peak_rows_per_flush:", this);
}
void ZDAQ_Acquisition_Monitor_Interface::set_ZDAQ_shortest_flush_interval(uint32_t) {
  zdaq_interfaces_need_to_overload("set_ZDAQ_shortest_flush_interval:", this);
}
void ZDAQ_Acquisition_Monitor_Interface::ZDAQ_show_message(KOF_Widestring *) {
  zdaq_interfaces_need_to_overload("ZDAQ_show_message:", this);
}
void ZDAQ_Acquisition_Monitor_Interface::ZDAQ_show_device_change_alert() {
  zdaq_interfaces_need_to_overload("ZDAQ_show_device_change_alert", this);
}
uint8_t ZDAQ_Acquisition_Monitor_Interface::ZDAQ_show_error_alert() {
  zdaq_interfaces_need_to_overload("ZDAQ_show_error_alert", this);
  // To a caller, 0 means the alert was not dealt with, so a monitor lacking this method never
  // claims to have shown one.
  return 0;
}
void ZDAQ_Acquisition_Monitor_Interface::set_ZDAQ_needs_display_update(uint8_t) {
  zdaq_interfaces_need_to_overload("set_ZDAQ_needs_display_update:", this);
}
void ZDAQ_Acquisition_Monitor_Interface::ZDAQ_set_latest_values_count_time(KOF_Double_Array *, uint32_t, double) {
  zdaq_interfaces_need_to_overload("ZDAQ_set_latest_values:count:time:", this);
}
void ZDAQ_Acquisition_Monitor_Interface::ACQR_acquisition_did_update() {
  zdaq_interfaces_need_to_overload("ACQR_acquisition_did_update", this);
}

ZQ_Root *ZDAQ_Acquisition_Document_Controller_Interface::get_ZDAQ_owner() {
  zdaq_interfaces_need_to_overload("get_ZDAQ_owner", this);
  return nullptr;
}

ZDAQ_Acquisition_Document_Controller_Interface *ZDAQ_Spectrum_Document_Controller_Interface::get_ZDAQ_linked_controller() {
  zdaq_interfaces_need_to_overload("get_ZDAQ_linked_controller", this);
  return nullptr;
}

ZDAQ_Cursor_Readout_Interface *ZDAQ_Cursor_Readout_Interface::HK_init_with_public_graphic(ZQ_Root *) {
  zdaq_interfaces_need_to_overload("HK_init_with_public_graphic:", this);
  // Null comes back in place of this, so callers must go on with the returned pointer and not with
  // the object they called.
  return nullptr;
}

// Walks from graph to source part to arranger to owner. A spectrum chart takes one more step,
// through its linked acquisition controller, so both kinds of chart lead to an acquisition
// controller's owner. Null comes back if the argument is not a graph, a link is missing or the
// arranger has neither role.
ZQ_Root *ZDAQ_archive_of_graph(ZQ_Root *graph) {
  auto *master = dynamic_cast<KOT_Graphic_Master *>(graph);
  KOT_Graphic_Source *source = master ? master->get_KOT_source_part() : nullptr;
  KOT_Arranger *arranger = source ? source->get_KOT_arranger() : nullptr;
  if (auto *spectrum = dynamic_cast<ZDAQ_Spectrum_Document_Controller_Interface *>(arranger))
    arranger = spectrum->get_ZDAQ_linked_controller();
  // The cast accepts null, which covers a spectrum chart with no linked controller as well as a
  // graph without an arranger.
  auto *controller = dynamic_cast<ZDAQ_Acquisition_Document_Controller_Interface *>(arranger);
  return controller ? controller->get_ZDAQ_owner() : nullptr;
}

void ZDAQ_acquisition_interfaces_class_setup(int32_t mode) {
  if (mode != 1) return;
  ZDAQ_Acquisition_Monitor_Interface::KOF_class_record();
  ZDAQ_Acquisition_Document_Controller_Interface::KOF_class_record();
  ZDAQ_Spectrum_Document_Controller_Interface::KOF_class_record();
  ZDAQ_Cursor_Readout_Interface::KOF_class_record();
}
