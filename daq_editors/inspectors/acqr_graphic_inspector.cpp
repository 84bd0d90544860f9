/*
 * Caches the parts of an attached multiple-coordinate graph, the page objects around it and its
 * acquisition controller for inspectors built on this class. Attaching fills the cache and ends
 * with the controller lookup, which reads the source part cached just before; forgetting empties
 * it again. An edit runs between ACQR_begin_change and ACQR_end_change, which use the cached edit,
 * bounds, draw and page objects. Redraws go through the data controller's presenter, and alerts
 * come from the page layer's selector manager.
 */
#include "daq_editors/inspectors/acqr_graphic_inspector.h"

#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/strip/zdaq_data_controller.h"
#include "daq/strip/zdaq_document_controllers.h"
#include "daq_editors/inspectors/acqr_controls.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_data_graph_presenter.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <atomic>
#include <cstring>

ZQ_DEFINE_CLASS(ACQR_Graphic_Inspector, HKE_Editor, {}, {})

namespace {

std::atomic<bool> acqr_graphic_inspector_ready{false};

constexpr uint32_t k_acqr_alert_variant = 1;

// Makes the string on first use and rewrites it in place afterwards, so an alert that is prepared
// again keeps its string objects. Null text becomes empty text, which wipes what an earlier alert
// left in the slot.
void acqr_gi_set_text(KOF_Widestring **slot, const char *text) {
  if (!*slot) *slot = static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init());
  (*slot)->KOF_set_from_utf8(text ? text : "");
}

}  // namespace

ACQR_Graphic_Inspector *ACQR_Graphic_Inspector::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_Editor::KOT_init_with_user_facility_index(facility, index);
  coordinate_mapping = owner_graphic = widget = page_layer = document = nullptr;
  // A label left from an earlier init is released before the next line overwrites the pointer.
  ZQ_RELEASE(change_label);
  change_label = static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init_with_capacity(0));
  return this;
}

// The label is the one field released here. The cached parts, page objects and controllers are
// plain pointers that this class drops without releasing.
ACQR_Graphic_Inspector::~ACQR_Graphic_Inspector() { ZQ_RELEASE(change_label); }

ZQ_Class *ACQR_Graphic_Inspector::get_KOT_edited_class() { return HK_Multiple_Coordinate_Graph::KOF_class_record(); }

KOF_String *ACQR_Graphic_Inspector::HKE_overview_template_name() {
  // Made on the first call and then shared by every inspector that uses this template name.
  static KOF_String *name = KOF_new_string("DAQ_Graphic_Overview");
  return name;
}

void ACQR_Graphic_Inspector::HKE_bind_controls() {
  HKE_Editor::HKE_bind_controls();
  // The length 11 counts the characters of "subtype_pub" and has to change together with the name.
  // The action names ACQR_subtype_changed, which is an empty virtual in this class.
  if (HKE_Editor_Control_Registry *registry = get_HKE_control_registry())
    registry->KOI_register_component_length_outlet_action("subtype_pub", 11, &subtype_popup,
                                                          KOF_selector_from_name("ACQR_subtype_changed:"));
}

void ACQR_Graphic_Inspector::HKE_update_controls() {
  HKE_Editor::HKE_update_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  ZQ_Ref<KOF_String> name(KOF_new_string("subtype_pub"));
  // The outlet alone is not enough: the pop-up is configured only if the registry also reports the
  // component as loaded.
  if (!registry || !subtype_popup || !registry->KOI_loaded_component_named(name.get())) return;
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(subtype_popup)) {
    popup->set_HK_popup_option(0);
    // As the pop-up's delegate this inspector gets HK_control_did_begin_panel, which sets the
    // enabled items when the menu opens.
    popup->set_HK_delegate(this);
  }
}

// Rebuilds the whole cache for the new object. An object that is not a graphic master sets every
// part to null, so nothing of the previously attached graphic stays behind.
void ACQR_Graphic_Inspector::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Editor::KOT_attach_to_graphic(object);
  update_state = 0;
  is_updating = 0;
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(object);
  bounds_part = graphic ? graphic->get_KOT_bounds_part() : nullptr;
  name_part = graphic ? graphic->get_KOT_name_part() : nullptr;
  source_part = graphic ? graphic->get_KOT_source_part() : nullptr;
  draw_part = graphic ? graphic->get_HK_draw_part() : nullptr;
  container_part = graphic ? graphic->get_KOT_container_part() : nullptr;
  script_part = graphic ? graphic->get_KOT_script_part() : nullptr;
  edit_part = graphic ? graphic->get_KOT_edit_part() : nullptr;
  // Only the engine's draw part offers a coordinate mapping; with any other draw part the field
  // becomes null.
  auto *engine_draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  coordinate_mapping = engine_draw ? reinterpret_cast<ZQ_Root *>(engine_draw->get_HK_coordinate_mapping()) : nullptr;
  KOT_Graphic_Master *owner_master = graphic ? graphic->get_KOT_owner_graphic() : nullptr;
  owner_graphic = owner_master;
  // A graphic inside an owner takes the owner's widget, even if that is null; its own widget
  // counts only when it has no owner.
  widget = owner_master ? owner_master->get_KOT_widget() : (graphic ? graphic->get_KOT_widget() : nullptr);
  // Widget, view, page layer and document form a chain: where one link is null or of another type,
  // all later ones become null too.
  auto *view = dynamic_cast<KOT_View_Master *>(widget);
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  page_layer = page;
  document = page ? page->get_KOT_document() : nullptr;
  set_HKE_edited_document(document);
  // Comes last because the lookup starts from the source_part set above.
  ACQR_find_acquisition_controller();
}

// Drops the cache whatever object is passed; the argument is not compared with the attached
// graphic. The change label stays, since it belongs to the inspector and not to the graph.
void ACQR_Graphic_Inspector::KOT_forget_object(ZQ_Root *object) {
  bounds_part = name_part = draw_part = source_part = container_part = script_part = edit_part = nullptr;
  coordinate_mapping = owner_graphic = widget = page_layer = document = nullptr;
  acquisition_controller = nullptr;
  data_controller = nullptr;
  row_store = nullptr;
  preferences_archive = nullptr;
  HKE_Editor::KOT_forget_object(object);
}

// Clears the four results first, so an early return cannot leave the controller of the previous
// graph in place. A source without an arranger gets a new acquisition controller, which means that
// merely attaching the inspector can change the graph.
void ACQR_Graphic_Inspector::ACQR_find_acquisition_controller() {
  acquisition_controller = nullptr;
  data_controller = nullptr;
  row_store = nullptr;
  preferences_archive = nullptr;
  auto *source = dynamic_cast<KOT_Graphic_Source *>(source_part);
  auto *graph = dynamic_cast<KOT_Graphic_Master *>(get_KOT_edited_object());
  if (!source || !graph) return;
  KOT_Arranger *arranger = source->get_KOT_arranger();
  if (!arranger) {
    auto *made = static_cast<ZDAQ_DAQ_Acquisition_Document_Controller *>(
        (new ZDAQ_DAQ_Acquisition_Document_Controller)->KOF_init());
    ZDAQ_DAQ_Preferences_Archive *archive = ZDAQ_DAQ_Preferences_Archive::ZDAQ_default_archive();
    auto *store = static_cast<HK_Backstore_Row_Store *>(
        (new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(ACQR_NEW_ROW_STORE_CAPACITY));
    // This is the setting that ACQR_uses_caution_warnings reads; a newly made controller starts
    // with the warnings on in its archive.
    if (archive && archive->get_ZDAQ_main_preferences())
      archive->get_ZDAQ_main_preferences()->set_ZDAQ_does_use_caution_warnings(1);
    // The controller gets its graph, archive and store before the update pair runs, and
    // acquisition is set up only after the source has its arranger. Keep this order when adding
    // steps.
    made->set_KOT_master(graph);
    // The controller takes the archive and the store over.
    made->preferences_archive = archive;
    made->row_store = store;
    made->HK_will_update_data();
    made->HK_did_update_data(2);
    source->set_KOT_arranger(made);
    made->ZDAQ_set_up_acquisition();
    arranger = made;
  }
  auto *controller = dynamic_cast<ZDAQ_DAQ_Acquisition_Document_Controller *>(arranger);
  // A spectrum graph is inspected through the controller it is linked to, so the data controller,
  // store and archive below are those of the linked one. The class is compared exactly; a subclass
  // keeps the result of the cast above.
  if (arranger->get_KOF_class() == ZDAQ_DAQ_Spectrum_Document_Controller::KOF_class_record())
    controller = static_cast<ZDAQ_DAQ_Spectrum_Document_Controller *>(arranger)->get_ZDAQ_linked_controller();
  acquisition_controller = controller;
  // An arranger of another kind, or a spectrum without a linked controller, ends here with the
  // other three fields still null from the start.
  if (!controller) return;
  data_controller = controller->get_ZDAQ_data_controller();
  row_store = controller->get_ZDAQ_row_store();
  preferences_archive = controller->get_ZDAQ_owner();
}

void ACQR_Graphic_Inspector::ACQR_set_change_label(const char *text) {
  if (!change_label) change_label = static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init_with_capacity(0));
  change_label->KOF_set_from_utf8(text ? text : "");
}

// Opens a change; ACQR_end_change must follow. The label is used up here: it is recorded once and
// then emptied, so a later change without its own label adds no history entry.
void ACQR_Graphic_Inspector::ACQR_begin_change() {
  auto *edit = dynamic_cast<KOT_Graphic_Edit *>(edit_part);
  if (change_label && change_label->length > 0) {
    if (edit) edit->HK_record_history_type(change_label, ACQR_HISTORY_TYPE);
    change_label->KOF_truncate_to_length(0);
  }
  auto *bounds = dynamic_cast<KOT_Graphic_Bounds_Part *>(bounds_part);
  // Taken before the edit, so the pending area is the one the graph covers now, not the one it may
  // have afterwards.
  if (bounds) HK_page_set_pending_display_rect(dynamic_cast<KOT_Page_Layer *>(page_layer), bounds->bounds.indicator);
  if (edit) edit->HK_begin_change();
}

// Closes what ACQR_begin_change opened. The draw part pulls the source data before the edit part
// ends the change, and the frame is displayed after both.
void ACQR_Graphic_Inspector::ACQR_end_change() {
  KOT_clear_deferred_change();
  if (auto *draw = dynamic_cast<KOT_Graphic_Draw *>(draw_part)) draw->HK_pull_source_data();
  if (auto *edit = dynamic_cast<KOT_Graphic_Edit *>(edit_part)) edit->HK_end_change(1);
  HK_page_display_graphic_frame(dynamic_cast<KOT_Page_Layer *>(page_layer),
                                dynamic_cast<KOT_Graphic_Master *>(get_KOT_edited_object()));
  // The document is held as a plain root object, so it is asked whether it knows the message
  // before it is sent.
  if (document && document->KOF_responds_to_selector(ZQ_SEL("KOTN_mark_changed")))
    document->KOF_perform_selector(ZQ_SEL("KOTN_mark_changed"));
}

// A flag of 1 also clears the controller's first-use flag, even when there is no presenter to
// redraw.
void ACQR_Graphic_Inspector::ACQR_rebuild_graphs(uint32_t flag) {
  HK_Data_Graph_Presenter *presenter = data_controller ? data_controller->get_HK_signal_presenter() : nullptr;
  ACQR_present_again(presenter);
  if (flag == 1 && acquisition_controller) acquisition_controller->KOT_clear_first_use_flag();
}

void ACQR_Graphic_Inspector::KOT_editor_variant_did_change() {
  // Only variant 2, the strip chart, is presented again; the spectrum variant 3 and the universal
  // variants 0 and 1 return here.
  if (ACQR_editor_variant() != ACQR_VARIANT_STRIP_CHART) return;
  HK_Data_Graph_Presenter *presenter = data_controller ? data_controller->get_HK_signal_presenter() : nullptr;
  ACQR_present_again(presenter);
}

void ACQR_present_again(HK_Data_Graph_Presenter *presenter) {
  if (!presenter) return;
  // Both flags are set before HK_redraw, so that a single redraw takes in changed axes and changed
  // channels.
  presenter->set_HK_axes_changed(1);
  presenter->set_HK_channels_changed(1);
  presenter->HK_redraw();
}

uint32_t ACQR_Graphic_Inspector::ACQR_editor_variant() {
  auto *edit = dynamic_cast<KOT_Graphic_Edit *>(edit_part);
  // The fallback 0 equals ACQR_VARIANT_UNIVERSAL, so a graph without an edit part is treated as
  // universal.
  return edit ? edit->get_KOT_editor_variant() : 0;
}

// Variants and pop-up items are numbered differently: variant 3 selects item 2, variant 2 selects
// item 1, and both universal variants, 0 and 1, select item 0.
void ACQR_Graphic_Inspector::ACQR_update_subtype_popup() {
  const uint32_t variant = ACQR_editor_variant();
  uint32_t item = ACQR_SUBTYPE_UNIVERSAL;
  if (variant == ACQR_VARIANT_SPECTRUM_STRIP_CHART) item = ACQR_SUBTYPE_SPECTRUM;
  else if (variant == ACQR_VARIANT_STRIP_CHART) item = ACQR_SUBTYPE_STRIP_CHART;
  ACQR_select_popup_item(subtype_popup, item);
}

// In this class the menu offers the universal form and deletion, with both chart items disabled.
void ACQR_Graphic_Inspector::ACQR_enable_subtype_items() {
  ACQR_enable_popup_item(subtype_popup, ACQR_SUBTYPE_UNIVERSAL, true);
  ACQR_enable_popup_item(subtype_popup, ACQR_SUBTYPE_STRIP_CHART, false);
  ACQR_enable_popup_item(subtype_popup, ACQR_SUBTYPE_SPECTRUM, false);
  ACQR_enable_popup_item(subtype_popup, ACQR_SUBTYPE_DELETE, true);
}

void ACQR_Graphic_Inspector::ACQR_update_main_page() { ACQR_update_subtype_popup(); }

void ACQR_Graphic_Inspector::HK_control_did_begin_panel(ZQ_Root *control) {
  // The null test comes first because subtype_popup may be null as well, and two nulls would
  // compare equal.
  if (control && (control == subtype_popup || ACQR_is_sender(control, subtype_popup))) ACQR_enable_subtype_items();
}

void ACQR_Graphic_Inspector::ACQR_show_in_inspector() {
  auto *edit = dynamic_cast<KOT_Graphic_Edit *>(edit_part);
  if (!edit) return;
  edit->KOT_show_in_inspector(get_KOT_owner());
  // Read after the call above, since showing the editor may have attached another one in place of
  // this inspector.
  ZQ_Root *attached = edit->get_KOT_attached_editor();
  if (attached && attached != this && attached->KOF_responds_to_selector(ZQ_SEL("KOT_editor_variant_did_change")))
    attached->KOF_perform_selector(ZQ_SEL("KOT_editor_variant_did_change"));
}

// Without an archive or a main record the answer is 0, so missing preferences mean no warnings.
uint8_t ACQR_Graphic_Inspector::ACQR_uses_caution_warnings() {
  ZDAQ_DAQ_Main_Preferences *main = preferences_archive ? preferences_archive->get_ZDAQ_main_preferences() : nullptr;
  return main ? main->get_ZDAQ_does_use_caution_warnings() : 0;
}

ZQ_Root *ACQR_Graphic_Inspector::ACQR_alert_action_title_message_first_second(const char *action, const char *title,
                                                                           const char *message, const char *first,
                                                                           const char *second) {
  auto *page = dynamic_cast<KOT_Page_Layer *>(page_layer);
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  ZQ_Class *panel_class = KOT_Alert_Selector::get_KOT_implementation_class();
  KOT_Selector_Panel *panel =
      manager && panel_class ? manager->KOT_selector_of_class_variant(panel_class, k_acqr_alert_variant) : nullptr;
  // The kind is checked before the static cast, so a panel of another kind gives null instead of a
  // wrong pointer.
  auto *alert = panel && panel->KOF_is_kind_of_class(KOT_Alert_Selector::KOF_class_record())
                    ? static_cast<KOT_Alert_Selector *>(panel)
                    : nullptr;
  if (!alert) return nullptr;
  alert->KOT_prepare_alert_with_target_action(this, KOF_selector_from_name(action));
  acqr_gi_set_text(&alert->title_string, title);
  acqr_gi_set_text(&alert->message_string, message);
  acqr_gi_set_text(&alert->first_button_title, first);
  acqr_gi_set_text(&alert->second_button_title, second);
  // The panel may have served an alert with three buttons before, so the third title is emptied
  // explicitly.
  acqr_gi_set_text(&alert->third_button_title, nullptr);
  alert->KOT_update_labels();
  return alert;
}

void ACQR_Graphic_Inspector::ACQR_run_alert_for(ZQ_Root *alert, ZQ_Root *sender) {
  auto *panel = dynamic_cast<KOT_Alert_Selector *>(alert);
  if (!panel) return;
  auto *page = dynamic_cast<KOT_Page_Layer *>(page_layer);
  // The engine's alert opens beside the control; any other presents at
  // the graph.
  if (sender && dynamic_cast<HK_Alert_Selector *>(panel) && panel->HK_run_for_control(sender)) return;
  // Also reached without a sender, or when the engine's alert reports that it did not run for the
  // control.
  panel->KOT_present_at_graphic_in_view(get_KOT_edited_object(), page ? page->get_KOT_host_view() : nullptr);
}

extern "C" void ACQR_graphic_inspector_class_setup(int32_t mode) {
  if (mode == 1) acqr_graphic_inspector_ready = true;
}
