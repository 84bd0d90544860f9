/*
 * Drives two inspectors for an acquisition's spectrum: one edits a spectrum graph linked to a
 * strip chart, the other is a page that carries its own live spectrum graph. Both extend the base
 * inspector and forward framework calls to an owned axis editor, which attaching binds to the data
 * controller's spectrum presenter. Colour edits and graph rebuilds in both run through the shared
 * helpers near the top. The page links its graph to the acquisition controller on attach, and
 * takes that link off again on detach or when its edit part is released.
 */
#include "daq_editors/inspectors/acqr_spectrum_inspectors.h"

#include "engine/canvas/hk_layer_edit.h"

#include "daq/records/zdaq_preferences_archive.h"
#include "daq/strip/zdaq_acquisition_alerts.h"
#include "daq/strip/zdaq_data_controller.h"
#include "daq/strip/zdaq_document_controllers.h"
#include "daq_editors/inspectors/acqr_axis_editors.h"
#include "daq_editors/inspectors/acqr_controls.h"
#include "daq_editors/inspectors/acqr_preferences_editors.h"
#include "daq_editors/inspectors/acqr_strip_chart_inspector.h"
#include "editors/framework/hke_editor_information.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/acquisition/hk_data_graph_presenter.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <atomic>
#include <cstring>

ZQ_DEFINE_CLASS(ACQR_Strip_Chart_Spectrum_Inspector, ACQR_Graphic_Inspector, {}, {})
ZQ_DEFINE_CLASS(ACQR_Spectrum_Inspector, ACQR_Graphic_Inspector, {}, {})

namespace {

std::atomic<bool> acqr_scs_ready{false};
std::atomic<bool> acqr_spectrum_inspector_ready{false};

// Index into k_acqr_scs_editor_names, where slot 2 holds the graph preferences editor that
// ACQR_show_graph_editor opens. Reordering the names without changing this would open another
// editor.
constexpr uint32_t k_acqr_spectrum_slot_graph = 2;
// The length, 3, is passed by hand where the editor information is built, so a further name needs
// that count raised too.
const char *const k_acqr_scs_editor_names[] = {"ACQR_Strip_Chart_Spectrum_Inspector", "HKE_Overview_Editor",
                                                "ACQR_Graph_Preferences_Editor"};
// Interaction mode of the spectrum page while its graph is live.
constexpr uint32_t k_acqr_spectrum_interaction = 2;


// True for the first button (answer 1) and also for a null answer, so a direct call with nullptr
// counts as consent.
bool acqr_spi_confirmed(ZQ_Root *answer) { return !answer || ZDAQ_alert_answer(answer) == 1; }

// Both spectrum inspectors rebuild the spectrum graph, the signal graph too
// for flag 1.
void acqr_spi_rebuild(ACQR_Graphic_Inspector *inspector, uint32_t flag) {
  // Without a data controller ACQR_present_again receives null, so this relies on it accepting
  // that. Attach on the spectrum page passes flag 0 and leaves the signal graph alone; a colour
  // edit passes 1.
  ZDAQ_DAQ_Data_Controller *data = inspector->get_ACQR_data_controller();
  ACQR_present_again(data ? data->get_HK_spectrum_presenter() : nullptr);
  if (flag == 1) ACQR_present_again(data ? data->get_HK_signal_presenter() : nullptr);
  // The first-use flag is cleared whichever flag was passed, even when there was no presenter to
  // rebuild.
  if (ZDAQ_DAQ_Acquisition_Document_Controller *controller = inspector->get_ACQR_acquisition_controller())
    controller->KOT_clear_first_use_flag();
}

// The rebuild comes after the copy, so the graphs are presented with the new colour.
// ACQR_rebuild_graphs is virtual and comes back through acqr_spi_rebuild; it gets flag 1 because
// ACQR_copy_curve_color writes into both the signal and the spectrum preferences.
void acqr_spi_color(ACQR_Graphic_Inspector *inspector, uint32_t index, ZQ_Root *color) {
  inspector->ACQR_set_change_label("Curve Color");
  inspector->ACQR_begin_change();
  ACQR_copy_curve_color(inspector->get_ACQR_preferences_archive(), index, color);
  inspector->ACQR_rebuild_graphs(1);
  inspector->ACQR_end_change();
  // The archive is told after the change is closed. Without an archive the copy above did nothing,
  // so there is nothing to note.
  if (ZDAQ_DAQ_Preferences_Archive *archive = inspector->get_ACQR_preferences_archive()) archive->ZDAQ_note_change();
}

// The page's edit part takes the interaction mode (2 lets the live graph
// be dragged out of the page as a copy, 0 leaves its events to the page's
// qualifier).
void acqr_spi_set_interaction(ZQ_Root *edit, uint32_t mode) {
  // The cast drops a null edit part as well as one that is not an HK_Layer_Edit, so callers can
  // pass on what the page returns without testing it.
  if (auto *layer = dynamic_cast<HK_Layer_Edit *>(edit)) layer->set_HK_interaction_mode(mode);
}

}  // namespace

// ---- Spectrum strip chart ----

KOT_Editor_Information *ACQR_Strip_Chart_Spectrum_Inspector::get_KOT_class_editor_information() {
  // Built on the first call and shared by later ones; the static initialiser runs once even when
  // threads race to it.
  static KOT_Editor_Information *record = [] {
    return HKE_new_editor_information(k_acqr_scs_editor_names, 3, ACQR_BUNDLE_NAME, KOT_EDITOR_LAYOUT_LISTS_ONLY);
  }();
  return record;
}

// shown_page is 0 while no page has been filled, so the first ACQR_update_main_page does its work.
ACQR_Strip_Chart_Spectrum_Inspector *ACQR_Strip_Chart_Spectrum_Inspector::KOT_init_with_user_facility_index(
    ZQ_Root *facility, uint32_t index) {
  ACQR_Graphic_Inspector::KOT_init_with_user_facility_index(facility, index);
  shown_page = 0;
  return this;
}

ACQR_Strip_Chart_Spectrum_Inspector::~ACQR_Strip_Chart_Spectrum_Inspector() { ZQ_RELEASE(spectrum_plot); }

KOF_String *ACQR_Strip_Chart_Spectrum_Inspector::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("ACQR_Strip_Chart_Spectrum_Overview");
  return name;
}

// The count 17 is the length of "break_link_button" without its terminator and has to follow the
// name if that changes.
void ACQR_Strip_Chart_Spectrum_Inspector::HKE_bind_controls() {
  ACQR_Graphic_Inspector::HKE_bind_controls();
  if (HKE_Editor_Control_Registry *registry = get_HKE_control_registry())
    registry->KOI_register_component_length_outlet_action("break_link_button", 17, &break_link_button,
                                                          KOF_selector_from_name("ACQR_break_link_clicked:"));
}

// Releases the previous axis editor first, so a repeated call does not leak it. The new reference
// belongs to this inspector and is given up in the destructor.
void ACQR_Strip_Chart_Spectrum_Inspector::HKE_create_surrogates() {
  ZQ_RELEASE(spectrum_plot);
  spectrum_plot = static_cast<ACQR_Spectrum_Axis_Editor *>(HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
      ACQR_Spectrum_Axis_Editor::KOF_class_record(), this, 0));
}

// Base first, then the axis editor: the forwarding methods below repeat this pattern. The null
// test covers calls that arrive while no axis editor exists.
void ACQR_Strip_Chart_Spectrum_Inspector::HKE_configure_controls() {
  ACQR_Graphic_Inspector::HKE_configure_controls();
  if (spectrum_plot) spectrum_plot->HKE_configure_controls();
}
void ACQR_Strip_Chart_Spectrum_Inspector::HKE_update_controls() {
  ACQR_Graphic_Inspector::HKE_update_controls();
  if (spectrum_plot) spectrum_plot->HKE_update_controls();
}
void ACQR_Strip_Chart_Spectrum_Inspector::HKE_clear_host_view() {
  ACQR_Graphic_Inspector::HKE_clear_host_view();
  if (spectrum_plot) spectrum_plot->HKE_clear_host_view();
}
void ACQR_Strip_Chart_Spectrum_Inspector::HKE_collect_key_views(KOF_Object_Array *list) {
  ACQR_Graphic_Inspector::HKE_collect_key_views(list);
  if (spectrum_plot) spectrum_plot->HKE_collect_key_views(list);
}
// The axis editor is detached but kept, so the same object can serve the next graphic.
void ACQR_Strip_Chart_Spectrum_Inspector::KOT_detach_from_graphic() {
  ACQR_Graphic_Inspector::KOT_detach_from_graphic();
  if (spectrum_plot) spectrum_plot->KOT_detach_from_graphic();
}
void ACQR_Strip_Chart_Spectrum_Inspector::KOT_release_edit_part() {
  ACQR_Graphic_Inspector::KOT_release_edit_part();
  if (spectrum_plot) spectrum_plot->KOT_release_edit_part();
}
// A match from the base wins; the axis editor is asked only when the base finds nothing.
ZQ_Root *ACQR_Strip_Chart_Spectrum_Inspector::KOT_editor_for_registration_name(KOF_String *name) {
  if (ZQ_Root *found = ACQR_Graphic_Inspector::KOT_editor_for_registration_name(name)) return found;
  return spectrum_plot ? spectrum_plot->KOT_editor_for_registration_name(name) : nullptr;
}

// Entries pair a title with an action selector, while templates pair a layout with the method that
// updates its page. Both prototype layouts share one update method, which is empty in this class,
// as is the one for help.
void ACQR_Strip_Chart_Spectrum_Inspector::HKE_build_tabs() {
  keeps_layout = 0;
  editor_information = get_KOT_class_editor_information();
  ACQR_use_bundle_layouts(this);
  ACQR_add_tab_entry(this, "Strip Chart Spectrum", "KOT_show_main_tab:");
  ACQR_add_tab_entry(this, "Graph", "ACQR_show_graph_editor:");
  ACQR_add_tab_template(this, "ACQR_Strip_Chart_Spectrum_Editor_Main", HKE_TAB_GROUP_MAIN, "Main",
                        "ACQR_update_main_page");
  ACQR_add_page_template(this, "ACQR_Strip_Chart_Spectrum_Editor_Prototypes", HKE_TAB_GROUP_TYPICAL, "Typical",
                         "ACQR_update_prototypes_page");
  ACQR_add_page_template(this, "ACQR_Strip_Chart_Spectrum_Editor_Prototypes_Animated", HKE_TAB_GROUP_ANIMATED,
                         "Animated", "ACQR_update_prototypes_page");
  ACQR_add_page_template(this, "ACQR_Graphic_Editor_Help", HKE_TAB_GROUP_SELF_SIZED, "Help", "ACQR_update_help_page");
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (host) host->HKE_install_tabs();
  // The axis editor goes in after the host has installed its tabs. The name is a local reference,
  // dropped at the end of the block once the call has returned.
  if (spectrum_plot) {
    ZQ_Ref<KOF_String> name(KOF_new_string("ACQR_Spectrum_Axis_Editor"));
    spectrum_plot->HKE_install_in_editor_view(host, name.get());
  }
}

// Each lookup may come up empty: no class for the name, no user facility, or no editor for the
// owner. Then nothing is shown and nothing is reported.
void ACQR_Strip_Chart_Spectrum_Inspector::ACQR_show_graph_editor(ZQ_Root *sender) {
  ZQ_Ref<KOF_String> name(KOF_new_string(k_acqr_scs_editor_names[k_acqr_spectrum_slot_graph]));
  ZQ_Class *cls = KOT_editor_class_for_name(name.get());
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *editor = cls && facility ? dynamic_cast<KOT_Editor *>(facility->KOT_editor_of_class_for_object(cls, get_KOT_owner()))
                                 : nullptr;
  if (editor) editor->KOT_show_for_object_sender(get_KOT_edited_object(), sender);
}

// The base attach comes first because data_controller is read right after it. Resetting shown_page
// makes the next main page update refresh for the new graphic instead of returning early. The
// presenter is made before the axis editor is bound to it; without a data controller the bind
// still happens, with null.
void ACQR_Strip_Chart_Spectrum_Inspector::KOT_attach_to_graphic(ZQ_Root *object) {
  ACQR_Graphic_Inspector::KOT_attach_to_graphic(object);
  shown_page = 0;
  if (data_controller) data_controller->HK_make_spectrum_presenter_for(object);
  if (spectrum_plot)
    spectrum_plot->ACQR_bind_presenter_host(data_controller ? data_controller->get_HK_spectrum_presenter() : nullptr,
                                            this);
}

// 1 marks the main page as filled, so repeated calls return at once until an attach clears the
// mark.
void ACQR_Strip_Chart_Spectrum_Inspector::ACQR_update_main_page() {
  if (shown_page == 1) return;
  shown_page = 1;
  ACQR_Graphic_Inspector::ACQR_update_main_page();
  if (spectrum_plot) spectrum_plot->KOT_update_controls();
}

void ACQR_Strip_Chart_Spectrum_Inspector::ACQR_rebuild_graphs(uint32_t flag) { acqr_spi_rebuild(this, flag); }

// Universal is the one way out offered by the popup. ACQR_subtype_changed keeps the same rule and
// ignores other items.
void ACQR_Strip_Chart_Spectrum_Inspector::ACQR_enable_subtype_items() {
  ACQR_enable_popup_item(subtype_popup, ACQR_SUBTYPE_UNIVERSAL, true);
  for (uint32_t item : {ACQR_SUBTYPE_STRIP_CHART, ACQR_SUBTYPE_SPECTRUM, ACQR_SUBTYPE_DELETE})
    ACQR_enable_popup_item(subtype_popup, item, false);
}

void ACQR_Strip_Chart_Spectrum_Inspector::ACQR_subtype_changed(ZQ_Root *sender) {
  if (ACQR_popup_item(sender ? sender : subtype_popup) != ACQR_SUBTYPE_UNIVERSAL) return;
  ACQR_set_change_label("Subtype");
  ACQR_begin_change();
  // Only the editor variant changes here. The link to the strip chart and the controllers stay in
  // place, unlike in ACQR_break_link_confirmed, which takes them apart as well.
  if (auto *edit = dynamic_cast<KOT_Graphic_Edit *>(edit_part)) edit->set_KOT_editor_variant(ACQR_VARIANT_UNIVERSAL);
  ACQR_end_change();
  ACQR_show_in_inspector();
}

void ACQR_Strip_Chart_Spectrum_Inspector::ACQR_curve_color_changed_color(uint32_t index, ZQ_Root *color) {
  acqr_spi_color(this, index, color);
}

// Changes nothing itself: the alert carries the selector of ACQR_break_link_confirmed, which does
// the work. "Break" is the first button and so gives the answer 1 that acqr_spi_confirmed looks
// for.
void ACQR_Strip_Chart_Spectrum_Inspector::ACQR_break_link_clicked(ZQ_Root *sender) {
  ZQ_Root *alert = ACQR_alert_action_title_message_first_second(
      "ACQR_break_link_confirmed:", "Break Link",
      "You are about to break the link between the spectrum and strip chart. If the link is broken then the "
      "spectrum will not update during data acquisition and will loose its strip chart related attributes (will "
      "become a Universal graph); however the strip chart and its data and attributes will remain intact. Do you "
      "really want to break?",
      "Break", "Cancel");
  // Without an alert nobody can answer, and the link stays.
  if (alert) ACQR_run_alert_for(alert, sender);
}

void ACQR_Strip_Chart_Spectrum_Inspector::ACQR_break_link_confirmed(ZQ_Root *answer) {
  if (!acqr_spi_confirmed(answer)) return;
  if (auto *script = dynamic_cast<KOT_Graphic_Script *>(script_part)) script->set_KOT_public_object(nullptr);
  auto *source = dynamic_cast<KOT_Graphic_Source *>(source_part);
  if (KOT_Arranger *arranger = source ? source->get_KOT_arranger() : nullptr) {
    // Unlinking needs the arranger alive and acquisition_controller still set, so it precedes both
    // the release and the clearing below.
    if (auto *spectrum = dynamic_cast<ZDAQ_DAQ_Spectrum_Document_Controller *>(arranger))
      if (acquisition_controller) acquisition_controller->ZDAQ_unlink_controller(spectrum);
    // The source part lets go of the arranger before the release, so it is not left pointing at a
    // freed object. The release gives up the reference that the source part held.
    source->set_KOT_arranger(nullptr);
    arranger->KOF_release();
  }
  // Cleared, not released. Later calls on this inspector then find no acquisition and take their
  // null paths instead of reaching objects that may be gone.
  acquisition_controller = nullptr;
  data_controller = nullptr;
  row_store = nullptr;
  preferences_archive = nullptr;
  if (auto *edit = dynamic_cast<KOT_Graphic_Edit *>(edit_part)) edit->set_KOT_editor_variant(ACQR_VARIANT_UNIVERSAL);
  ACQR_show_in_inspector();
}

// ---- The strip chart's spectrum page ----

ACQR_Spectrum_Inspector::~ACQR_Spectrum_Inspector() { ZQ_RELEASE(spectrum_plot); }

// 14 is the length of "spectrum_graph". The null at the end leaves this outlet without an action.
void ACQR_Spectrum_Inspector::HKE_bind_controls() {
  ACQR_Graphic_Inspector::HKE_bind_controls();
  if (HKE_Editor_Control_Registry *registry = get_HKE_control_registry())
    registry->KOI_register_component_length_outlet_action("spectrum_graph", 14, &spectrum_graph, nullptr);
}

void ACQR_Spectrum_Inspector::HKE_create_surrogates() {
  ZQ_RELEASE(spectrum_plot);
  spectrum_plot = static_cast<ACQR_Spectrum_Axis_Editor *>(HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
      ACQR_Spectrum_Axis_Editor::KOF_class_record(), this, 0));
}

void ACQR_Spectrum_Inspector::HKE_configure_controls() {
  ACQR_Graphic_Inspector::HKE_configure_controls();
  if (spectrum_plot) spectrum_plot->HKE_configure_controls();
}

// The control may be a graph master itself or only lead to one. In the second case it is asked
// through the getters it responds to, in the order listed, and an answer of another type is passed
// over so that the next getter gets its turn.
KOT_Graphic_Master *ACQR_Spectrum_Inspector::ACQR_spectrum_graph_master() {
  if (!spectrum_graph) return nullptr;
  if (auto *master = dynamic_cast<KOT_Graphic_Master *>(spectrum_graph)) return master;
  ZQ_Root *answer = nullptr;
  for (const char *getter : {"get_HK_master", "get_KOT_master"})
    if (spectrum_graph->KOF_responds_to_selector(KOF_selector_from_name(getter))) {
      spectrum_graph->KOF_perform_selector_with_arguments(KOF_selector_from_name(getter), "@", nullptr, &answer);
      if (auto *master = dynamic_cast<KOT_Graphic_Master *>(answer)) return master;
    }
  return nullptr;
}

void ACQR_Spectrum_Inspector::HKE_update_controls() {
  ACQR_Graphic_Inspector::HKE_update_controls();
  if (spectrum_plot) spectrum_plot->HKE_update_controls();
  KOT_Graphic_Master *graph = ACQR_spectrum_graph_master();
  if (!graph) return;
  // If the owner is not a layer, the list stays null and the loop is skipped, but the graph's own
  // edit part is still set up below.
  auto *page = dynamic_cast<HK_Layer *>(graph->get_KOT_owner_graphic());
  HK_Graphic_List *list = page ? page->get_HK_graphic_list() : nullptr;
  // Every graph in the page's list gets drag type 0 first, the live graph included if it is
  // listed. Setting 2 on that one afterwards makes it the exception; the reverse order would undo
  // it.
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *other = list->HK_graphic_at_index(i))
      if (KOT_Graphic_Edit *edit = other->get_KOT_edit_part()) edit->set_KOT_drag_type(0);
  if (page) acqr_spi_set_interaction(page->get_KOT_edit_part(), k_acqr_spectrum_interaction);
  if (KOT_Graphic_Edit *edit = graph->get_KOT_edit_part()) {
    edit->set_KOT_drag_type(2);
    edit->set_KOT_editor_variant(ACQR_VARIANT_SPECTRUM_STRIP_CHART);
  }
}

void ACQR_Spectrum_Inspector::HKE_collect_key_views(KOF_Object_Array *list) {
  ACQR_Graphic_Inspector::HKE_collect_key_views(list);
  if (spectrum_plot) spectrum_plot->HKE_collect_key_views(list);
}

ZQ_Root *ACQR_Spectrum_Inspector::KOT_editor_for_registration_name(KOF_String *name) {
  if (ZQ_Root *found = ACQR_Graphic_Inspector::KOT_editor_for_registration_name(name)) return found;
  return spectrum_plot ? spectrum_plot->KOT_editor_for_registration_name(name) : nullptr;
}

// Adds a single main page and no tab entries, and leaves keeps_layout and editor_information as
// they are.
void ACQR_Spectrum_Inspector::HKE_build_tabs() {
  ACQR_use_bundle_layouts(this);
  ACQR_add_tab_template(this, "ACQR_Spectrum_Editor_Main", HKE_TAB_GROUP_MAIN, "Main", "ACQR_update_main_page");
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (host) host->HKE_install_tabs();
  if (spectrum_plot) {
    ZQ_Ref<KOF_String> name(KOF_new_string("ACQR_Spectrum_Axis_Editor"));
    spectrum_plot->HKE_install_in_editor_view(host, name.get());
  }
}

// Can be called again for a graph that is already linked: an existing spectrum controller is kept
// and is given its master, linked controller and data update anew. Nothing happens without a
// source part or an acquisition controller.
void ACQR_Spectrum_Inspector::ACQR_link_spectrum_graph() {
  KOT_Graphic_Master *graph = ACQR_spectrum_graph_master();
  auto *source = graph ? dynamic_cast<KOT_Graphic_Source *>(graph->get_KOT_source_part()) : nullptr;
  if (!source || !acquisition_controller) return;
  auto *arranger = dynamic_cast<ZDAQ_DAQ_Spectrum_Document_Controller *>(source->get_KOT_arranger());
  if (!arranger) {
    // An arranger of another type cannot be linked this way, so it is taken off the source part
    // and its reference released before the new one goes in.
    if (KOT_Arranger *other = source->get_KOT_arranger()) {
      source->set_KOT_arranger(nullptr);
      other->KOF_release();
    }
    // No release follows, because the reference from new passes to the source part.
    arranger = static_cast<ZDAQ_DAQ_Spectrum_Document_Controller *>((new ZDAQ_DAQ_Spectrum_Document_Controller)->KOF_init());
    source->set_KOT_arranger(arranger);
  }
  arranger->set_KOT_master(graph);
  arranger->set_ZDAQ_linked_controller(acquisition_controller);
  // The update pair comes after master and linked controller are set, so the refresh can reach
  // both.
  arranger->HK_will_update_data();
  arranger->HK_did_update_data(2);
  // The second half of a two-way link: the arranger already refers to the acquisition controller,
  // and now the controller learns of the arranger.
  acquisition_controller->ZDAQ_link_controller(arranger);
}

// Linking precedes the presenter, so the graph already has its spectrum controller when the
// presenter is made for it. A page without a graph skips both but still asks for a rebuild.
void ACQR_Spectrum_Inspector::KOT_attach_to_graphic(ZQ_Root *object) {
  ACQR_Graphic_Inspector::KOT_attach_to_graphic(object);
  if (KOT_Graphic_Master *graph = ACQR_spectrum_graph_master()) {
    ACQR_link_spectrum_graph();
    if (data_controller) data_controller->HK_make_spectrum_presenter_for(graph);
    if (spectrum_plot)
      spectrum_plot->ACQR_bind_presenter_host(data_controller ? data_controller->get_HK_spectrum_presenter() : nullptr,
                                              this);
  }
  ACQR_rebuild_graphs(0);
}

// Ends the live connection but leaves the spectrum controller as the graph's arranger, so a later
// ACQR_link_spectrum_graph finds and reuses it. Detach and edit part release both come here,
// possibly one after the other, so each step tests for what it needs.
void ACQR_Spectrum_Inspector::acqr_unlink_spectrum_graph() {
  KOT_Graphic_Master *graph = ACQR_spectrum_graph_master();
  auto *source = graph ? dynamic_cast<KOT_Graphic_Source *>(graph->get_KOT_source_part()) : nullptr;
  auto *arranger = source ? dynamic_cast<ZDAQ_DAQ_Spectrum_Document_Controller *>(source->get_KOT_arranger()) : nullptr;
  ZDAQ_DAQ_Acquisition_Document_Controller *controller = acquisition_controller;
  if (arranger && controller) controller->ZDAQ_unlink_controller(arranger);
  // Switches the spectrum presenter off until ACQR_update_main_page sets it to 1 again.
  if (data_controller) data_controller->set_HK_spectrum_presenter_active(0);
  if (graph)
    if (auto *page = graph->get_KOT_owner_graphic())
      acqr_spi_set_interaction(page->get_KOT_edit_part(), 0);
}

// Unlinking goes first because it reads acquisition_controller, data_controller and the page's
// graph, which the base detach may clear.
void ACQR_Spectrum_Inspector::KOT_detach_from_graphic() {
  acqr_unlink_spectrum_graph();
  ACQR_Graphic_Inspector::KOT_detach_from_graphic();
  if (spectrum_plot) spectrum_plot->KOT_detach_from_graphic();
}

void ACQR_Spectrum_Inspector::KOT_release_edit_part() {
  acqr_unlink_spectrum_graph();
  ACQR_Graphic_Inspector::KOT_release_edit_part();
  if (spectrum_plot) spectrum_plot->KOT_release_edit_part();
}

// Runs in full on each call, with no shown_page guard and without the base version. The graph is
// presented before autoscale is forced, and the presenter is made active after that.
void ACQR_Spectrum_Inspector::ACQR_update_main_page() {
  if (spectrum_plot) spectrum_plot->KOT_update_controls();
  HK_Data_Graph_Presenter *presenter = data_controller ? data_controller->get_HK_spectrum_presenter() : nullptr;
  ACQR_present_again(presenter);
  if (spectrum_plot) spectrum_plot->ACQR_force_autoscale();
  if (data_controller) data_controller->set_HK_spectrum_presenter_active(1);
  if (KOT_Graphic_Master *graph = ACQR_spectrum_graph_master())
    if (auto *page = graph->get_KOT_owner_graphic())
      acqr_spi_set_interaction(page->get_KOT_edit_part(), k_acqr_spectrum_interaction);
}

void ACQR_Spectrum_Inspector::ACQR_rebuild_graphs(uint32_t flag) { acqr_spi_rebuild(this, flag); }

void ACQR_Spectrum_Inspector::ACQR_curve_color_changed_color(uint32_t index, ZQ_Root *color) {
  acqr_spi_color(this, index, color);
}

extern "C" {
// The mode is tested first, so a call with another mode does not use up the flag. The exchange
// then lets a single mode 1 call through, even with several threads.
void ACQR_strip_chart_spectrum_inspector_class_setup(int32_t mode) {
  if (mode != 1 || acqr_scs_ready.exchange(true)) return;
  ACQR_Strip_Chart_Spectrum_Inspector::get_KOT_class_editor_information();
}
void ACQR_spectrum_inspector_class_setup(int32_t mode) {
  if (mode == 1) acqr_spectrum_inspector_ready = true;
}
}
