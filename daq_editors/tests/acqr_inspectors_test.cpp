// The acquisition inspectors on the sample strip-chart book's graph: the
// controller an attach finds or makes, the change bracket's history, the
// sample interval and latest-value read-outs, the confirmation alerts, the
// graph attribute pages' shared validation, the date tick counts and the
// spectrum strip chart's subtype and link.
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_device_configurations.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "daq/records/zdaq_axis_preferences.h"
#include "daq/strip/zdaq_acquisition_alerts.h"
#include "daq/strip/zdaq_data_controller.h"
#include "daq/strip/zdaq_document_controllers.h"
#include "daq/tests/zdaq_document_test_support.h"
#include "daq_editors/acqr_start.h"
#include "daq_editors/inspectors/acqr_acquisition_control_editor.h"
#include "daq_editors/inspectors/acqr_attribute_editors.h"
#include "daq_editors/inspectors/acqr_channel_derivation_editor.h"
#include "daq_editors/inspectors/acqr_device_preferences_editors.h"
#include "daq_editors/checks/acqr_channel_checks.h"
#include "arrays/families/kog_point_array.h"
#include "daq/devices/zdaq_service.h"
#include "daq/devices/zdaq_unit.h"
#include "daq/devices/zdaq_virtual_units.h"
#include "daq/devices/zdaqsp_serial_unit.h"
#include "daq/devices/zdaq_usb_layer.h"
#include "daq/devices/zdaqlj_u12_unit.h"
#include "platform/usb/zqp_usb.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq_editors/inspectors/acqr_axis_editors.h"
#include "daq_editors/inspectors/acqr_controls.h"
#include "daq_editors/inspectors/acqr_output_preferences_editor.h"
#include "daq_editors/inspectors/acqr_unit_editors.h"
#include "daq_editors/inspectors/acqr_unit_kind_editors.h"
#include "daq/records/zdaq_serial_configurations.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_object_array.h"
#include "toolkit/kit/kot_color_value.h"
#include "daq_editors/inspectors/acqr_preferences_editors.h"
#include "daq_editors/inspectors/acqr_spectrum_inspectors.h"
#include "daq_editors/inspectors/acqr_strip_chart_inspector.h"
#include "daq_editors/inspectors/acqr_templates.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_data_source.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring_list.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_script.h"

#include <cmath>
#include <fcntl.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <termios.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace zdaq_document_test;

// The fixture's alert() asks the selector manager for a panel by this class record, so the record
// has to be defined in the test program.
ZQ_DEFINE_CLASS(ZDAQT_Alert_Panel, KOT_Alert_Selector, {}, {})
ZQ_DEFINE_CLASS(ZDAQT_Note_Panel, KOT_Information_Selector, {}, {})

// Notes every message shown beside a control.
class ACQRT_Message_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(ACQRT_Message_Companion)
 public:
  // Each message is kept with the view it was reported at, in order of arrival. The view is not
  // retained and serves only for comparing identity.
  std::vector<std::pair<std::string, ZQ_Root *>> messages;
  void KOT_report_message_at_view(KOF_String *message, ZQ_Root *view) override {
    messages.emplace_back(KOF_text(message), view);
  }
  ZQ_Root *get_KOT_application_edit_object() override { return nullptr; }
};
ZQ_DEFINE_CLASS(ACQRT_Message_Companion, KOT_Application_Companion_Interface, {}, {})

namespace {

// Gives an empty string both for a field without a value and for one holding empty text. The cast
// is unchecked, so the argument must be a text field.
std::string acqrt_text(ZQ_Root *field) {
  KOF_Widestring *value = static_cast<KOI_Text_Field *>(field)->KOI_widestring_value();
  return value ? value->KOF_utf8_value() : std::string();
}

// Only places the text in the field; no action is sent. A test has to call the matching changed or
// validate method afterwards, as the toolkit would after real typing.
void acqrt_type(ZQ_Root *field, const char *text) {
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
  static_cast<KOI_Text_Field *>(field)->KOI_update_to_widestring_value(value.get());
}

// The inspectors' fixture: the book's graph without a controller of its
// own, a companion that notes messages, test-made controls, and the
// archive file in the test folder.
struct Acqrt_Fixture : Zdaqt_Book_Fixture {
  ACQRT_Message_Companion *companion = nullptr;  // the facility owns it
  // Owns the controls that keep() is given, so that the plain pointers stored in the inspectors
  // stay valid for the whole test.
  std::vector<ZQ_Ref<ZQ_Root>> controls;

  void SetUp() override {
    // Must run first: the folder, graph, document and manager used below come from the base
    // fixture.
    Zdaqt_Book_Fixture::SetUp();
    ZQ_Ref<KOF_String> archive_path(KOF_new_string(folder.file("default.sampliq")));
    ZDAQ_DAQ_Preferences_Archive::set_ZDAQ_default_file_path(archive_path.get());
    // The cached archive has to go together with the path. Otherwise a test could be given the
    // archive an earlier test loaded and start from its changed settings.
    ZDAQ_DAQ_Preferences_Archive::ZDAQ_clear_archive_cache();
    companion = static_cast<ACQRT_Message_Companion *>((new ACQRT_Message_Companion)->KOF_init());
    KOT_User_Facility::get_KOT_shared_user_facility()->set_KOT_application_companion(companion);
    // The tests count history steps and read their titles, which needs a page that keeps a
    // history.
    page()->set_KOT_does_use_history(100);
    // The graph starts without an acquisition controller.
    KOT_Graphic_Source *source = graph->get_KOT_source_part();
    if (KOT_Arranger *old = source->get_KOT_arranger()) {
      // The source is emptied before the reference is dropped, so it does not point to a
      // controller that may be gone already. The attach in a test then has to make a new one.
      source->set_KOT_arranger(nullptr);
      old->KOF_release();
    }
    graph->get_KOT_edit_part()->set_KOT_editor_variant(ACQR_VARIANT_STRIP_CHART);
  }
  void TearDown() override {
    // The controls are dropped while the book still exists; the base TearDown, which takes the
    // book apart, comes last.
    controls.clear();
    ZDAQ_DAQ_Preferences_Archive::set_ZDAQ_default_file_path(nullptr);
    ZDAQ_DAQ_Preferences_Archive::ZDAQ_clear_archive_cache();
    Zdaqt_Book_Fixture::TearDown();
  }

  KOT_Page_Layer *page() {
    return dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget())->get_KOT_page_layer();
  }
  // Takes over the creation reference and hands back a plain pointer, so a control can be made and
  // assigned in one expression.
  ZQ_Root *keep(ZQ_Root *made) {
    controls.emplace_back(made);
    return made;
  }
  ZQ_Root *field() { return keep((new KOI_Text_Field)->KOF_init()); }
  ZQ_Root *button() { return keep((new HK_Button_Behavior)->KOF_init()); }
  // Items are numbered from 0, so popup(4) has items 0 to 3. A test has to ask for enough items to
  // hold the highest one it expects.
  ZQ_Root *popup(uint32_t items) {
    auto *made = static_cast<HK_Popup_Button_Qualifier *>(keep((new HK_Popup_Button_Qualifier)->KOF_init()));
    for (uint32_t i = 0; i < items; ++i) made->HK_add_item();
    return made;
  }
  // Builds an inspector in two steps. The second makes its sub editors, which have to exist before
  // a test can put controls into them. Attaching is left to the caller, so that controls can be
  // bound first.
  template <class T>
  ZQ_Ref<T> inspector() {
    ZQ_Ref<T> made(static_cast<T *>((new T)->KOT_init_with_user_facility_index(
        KOT_User_Facility::get_KOT_shared_user_facility(), 0)));
    made->HKE_create_surrogates();
    return made;
  }
  // The controls are assigned before the attach, so updates made while attaching already find
  // them. The attach also finds or makes the acquisition controller that the tests reach through
  // the inspector.
  ZQ_Ref<ACQR_Strip_Chart_Inspector> strip_chart() {
    ZQ_Ref<ACQR_Strip_Chart_Inspector> s = inspector<ACQR_Strip_Chart_Inspector>();
    for (uint32_t i = 0; i < ACQR_VALUE_SLOTS; ++i) s->amplitude_value_fields->elements[i] = field();
    s->last_date_field = field();
    s->last_sample_index_field = field();
    s->sample_interval_field = field();
    s->time_base_popup = popup(2);
    s->record_button = button();
    s->delete_button = button();
    s->acquire_button = button();
    s->is_active_button = button();
    s->subtype_popup = popup(4);
    s->KOT_attach_to_graphic(graph);
    return s;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto &entry : companion->messages) out.push_back(entry.first);
    return out;
  }
  // Counts the steps kept by the graph's edit part. Tests note the count before an action and
  // compare afterwards, since attaching or earlier actions may have added steps.
  uint32_t history_count() { return graph->get_KOT_edit_part()->KOT_history_step_count(); }
  std::string last_history_title() {
    KOF_Widestring_List *titles = graph->get_KOT_edit_part()->get_KOT_history_titles();
    if (!titles || titles->length == 0) return "";
    return titles->KOF_widestring_list_element_at_index(titles->length - 1)->KOF_utf8_value();
  }
  // Fetches the panel that takes the answer to a question. The clicked method returns while the
  // question is open, and choosing a button here runs the rest of the action.
  KOT_Alert_Selector *alert() {
    return static_cast<KOT_Alert_Selector *>(
        manager->KOT_selector_of_class_variant(ZDAQT_Alert_Panel::KOF_class_record(), 1));
  }
};

}  // namespace

// Follows the attach from a graph without an arranger to a controller that is stored in the
// graph's source part, names the graph as its master and brings a row store, an archive and a data
// controller.
TEST_F(Acqrt_Fixture, AttachingMakesTheControllerOnceAndTheChangeBracketRecordsOnlyLabelledChanges) {
  ASSERT_EQ(graph->get_KOT_source_part()->get_KOT_arranger(), nullptr);
  ZQ_Ref<ACQR_Strip_Chart_Inspector> s = strip_chart();
  auto *controller = dynamic_cast<ZDAQ_DAQ_Acquisition_Document_Controller *>(graph->get_KOT_source_part()->get_KOT_arranger());
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(s->get_ACQR_acquisition_controller(), controller);
  EXPECT_EQ(controller->get_KOT_master(), graph);
  ASSERT_NE(s->get_ACQR_row_store(), nullptr);
  EXPECT_EQ(s->get_ACQR_row_store()->maximum_channel_count, ACQR_NEW_ROW_STORE_CAPACITY);
  ASSERT_NE(s->get_ACQR_preferences_archive(), nullptr);
  EXPECT_EQ(s->get_ACQR_preferences_archive()->get_ZDAQ_main_preferences()->get_ZDAQ_does_use_caution_warnings(), 1);
  EXPECT_NE(s->get_ACQR_data_controller(), nullptr);
  // A second attach finds the same controller.
  s->KOT_attach_to_graphic(graph);
  EXPECT_EQ(s->get_ACQR_acquisition_controller(), controller);
  EXPECT_EQ(graph->get_KOT_source_part()->get_KOT_arranger(), controller);
  // An empty label records nothing; a labelled change one entry, and the
  // label is emptied.
  const uint32_t before = history_count();
  s->ACQR_begin_change();
  s->ACQR_end_change();
  EXPECT_EQ(history_count(), before);
  // The label has to be set before the bracket opens. It becomes the title of the history entry
  // made when the bracket closes.
  s->ACQR_set_change_label("Time Base");
  s->ACQR_begin_change();
  s->ACQR_end_change();
  EXPECT_EQ(history_count(), before + 1);
  EXPECT_EQ(last_history_title(), "Time Base");
  // Without the emptying, the next unlabelled bracket would record a second step under the old
  // title.
  EXPECT_EQ(s->get_ACQR_change_label()->length, 0u);
}

TEST_F(Acqrt_Fixture, TheSubtypePopupFollowsTheEditorVariant) {
  ZQ_Ref<ACQR_Strip_Chart_Inspector> s = strip_chart();
  const uint32_t cases[][2] = {{3, 2}, {2, 1}, {1, 0}, {0, 0}};
  for (const auto &c : cases) {
    graph->get_KOT_edit_part()->set_KOT_editor_variant(c[0]);
    // The pop-up starts on item 3, which no case expects, so a passing case proves that the update
    // moved it.
    ACQR_select_popup_item(s->subtype_popup, 3);
    s->ACQR_update_subtype_popup();
    EXPECT_EQ(ACQR_popup_item(s->subtype_popup), c[1]) << "variant " << c[0];
  }
  // A strip chart's menu offers only the universal graph and deleting.
  s->HK_control_did_begin_panel(s->subtype_popup);
  const bool enabled[] = {true, false, false, true};
  for (uint32_t item = 0; item < 4; ++item)
    EXPECT_EQ(ACQR_popup_item_enabled(s->subtype_popup, item), enabled[item]) << item;
}

TEST_F(Acqrt_Fixture, TheSampleIntervalIsClampedStoredAndSetsTheRefreshInterval) {
  // The typed text passes through the inspector into the archive's mapping record, and from there
  // the refresh interval of the data controller is set. The cases read both ends.
  ZQ_Ref<ACQR_Strip_Chart_Inspector> s = strip_chart();
  struct Case {
    const char *typed;
    KOF_Time_Value stored;
    KOF_Time_Value refresh;
  };
  const Case cases[] = {
      {"0", {0, 1000000}, {0, 50000000}},      {"0.0005", {0, 1000000}, {0, 50000000}},
      {"500", {120, 0}, {1, 0}},               {"0.25", {0, 250000000}, {0, 250000000}},
      {"0.01", {0, 10000000}, {0, 50000000}},  {"5", {5, 0}, {1, 0}},
      {"-3", {0, 1000000}, {0, 50000000}},     {"1e300", {120, 0}, {1, 0}},
      {"0.25", {0, 250000000}, {0, 250000000}},
  };
  // Fetched once and read after every case, so the inspector has to change the record in place.
  ZDAQ_DAQ_Channel_Mapping_Preferences *mapping = s->get_ACQR_preferences_archive()->get_ZDAQ_mapping_preferences();
  for (const Case &c : cases) {
    acqrt_type(s->sample_interval_field, c.typed);
    s->ACQR_sample_interval_changed(s->sample_interval_field);
    EXPECT_EQ(mapping->get_ZDAQ_sample_interval().second, c.stored.second) << c.typed;
    EXPECT_EQ(mapping->get_ZDAQ_sample_interval().nanosecond, c.stored.nanosecond) << c.typed;
    // Derived from the clamped value, not the typed one: 500 is stored as 120 seconds and
    // refreshes once a second, 0.01 is stored unchanged but refreshes every 50 milliseconds.
    const KOF_Time_Value refresh = s->get_ACQR_data_controller()->get_HK_update_interval();
    EXPECT_EQ(refresh.second, c.refresh.second) << c.typed;
    EXPECT_EQ(refresh.nanosecond, c.refresh.nanosecond) << c.typed;
    EXPECT_EQ(last_history_title(), "Sample Interval") << c.typed;
  }
  EXPECT_TRUE(messages().empty());
  // Text that is not a finite number is refused and the stored interval
  // shown again.
  const uint32_t entries = history_count();
  // The table above ends with 0.25, which is the value each refused text has to leave in place.
  // "12x" shows that a leading number is not enough, and the empty text is refused as well.
  for (const char *typed : {"NaN", "inf", "-inf", "abc", "12x", ""}) {
    companion->messages.clear();
    acqrt_type(s->sample_interval_field, typed);
    s->ACQR_sample_interval_changed(s->sample_interval_field);
    EXPECT_EQ(messages(), std::vector<std::string>{"Sample interval must be a valid decimal number.\n"}) << typed;
    // The message is reported at the field that was edited, so it appears beside it.
    EXPECT_EQ(companion->messages.back().second, s->sample_interval_field);
    EXPECT_DOUBLE_EQ(static_cast<KOI_Text_Field *>(s->sample_interval_field)->KOI_double_value(), 0.25) << typed;
  }
  // A refused entry opens no labelled change, so six refusals add no history step.
  EXPECT_EQ(history_count(), entries);
  EXPECT_EQ(mapping->get_ZDAQ_sample_interval().nanosecond, 250000000u);
}

TEST_F(Acqrt_Fixture, LatestValuesFillTheChannelsPresentAndNoSampleShowsNone) {
  ZQ_Ref<ACQR_Strip_Chart_Inspector> s = strip_chart();
  ZDAQ_DAQ_Acquisition_Alerts *monitor = s->get_ACQR_acquisition_controller()->get_ZDAQ_monitor();
  ASSERT_NE(monitor, nullptr);
  // Three values for the value slots: the first three fields have to fill and the rest stay empty
  // and disabled.
  ZQ_Ref<KOF_Double_Array> values((new KOF_Double_Array)->KOF_init_with_capacity(3));
  for (double v : {1.5, -2.0, 3.25}) values->KOF_double_array_append_element(v);
  // The sample index counts from 0, so index 41 is shown as 42 samples.
  monitor->ZDAQ_set_latest_values_count_time(values.get(), 41, 1.0e9);
  s->ACQR_show_latest_values();
  for (uint32_t i = 0; i < ACQR_VALUE_SLOTS; ++i) {
    ZQ_Root *f = s->amplitude_value_fields->elements[i];
    if (i < 3) {
      EXPECT_DOUBLE_EQ(static_cast<KOI_Text_Field *>(f)->KOI_double_value(), values->elements[i]) << i;
      EXPECT_TRUE(ACQR_control_enabled(f)) << i;
    } else {
      EXPECT_EQ(acqrt_text(f), "") << i;
      EXPECT_FALSE(ACQR_control_enabled(f)) << i;
    }
  }
  EXPECT_EQ(acqrt_text(s->last_sample_index_field), "42");
  EXPECT_TRUE(ACQR_control_enabled(s->last_date_field));
  // The values are still handed over, but the marker for no sample wins: every slot shows "None",
  // even the three that have a value, and the count reads 0.
  monitor->ZDAQ_set_latest_values_count_time(values.get(), ACQR_NO_SAMPLE_INDEX, 1.0e9);
  s->ACQR_show_latest_values();
  for (uint32_t i = 0; i < ACQR_VALUE_SLOTS; ++i) {
    EXPECT_EQ(acqrt_text(s->amplitude_value_fields->elements[i]), "None") << i;
    EXPECT_FALSE(ACQR_control_enabled(s->amplitude_value_fields->elements[i])) << i;
  }
  EXPECT_EQ(acqrt_text(s->last_date_field), "None");
  EXPECT_EQ(acqrt_text(s->last_sample_index_field), "0");
}

TEST_F(Acqrt_Fixture, StartingWithoutADeviceUnitReportsAndStartsNothing) {
  ZQ_Ref<ACQR_Strip_Chart_Inspector> s = strip_chart();
  // States the starting condition: the archive of a new test has no unit chosen. With a unit the
  // click would start an acquisition.
  ASSERT_EQ(s->get_ACQR_preferences_archive()->get_ZDAQ_unit_device_attributes()->get_ZDAQ_selected_configuration(),
            nullptr);
  // A click has switched the button before its action runs, so the test sets the state first. The
  // refusal has to switch it back to 0.
  ACQR_set_button_state(s->acquire_button, 1);
  s->ACQR_acquire_clicked(s->acquire_button);
  EXPECT_EQ(messages(), std::vector<std::string>{ACQR_MISSING_UNIT_MESSAGE});
  EXPECT_EQ(std::string(ACQR_MISSING_UNIT_MESSAGE),
            "Before starting acquisition you must assign a Device Unit. Select the Device sub editor to assign a "
            "device.\n");
  EXPECT_EQ(ACQR_button_state(s->acquire_button), 0);
  // The refusal is a message at the control, not an alert, so nothing waits for an answer.
  EXPECT_EQ(zdaqt_panels().alerts_shown, 0);
  EXPECT_NE(s->get_ACQR_data_controller()->get_HK_run_state(), ACQR_ACQUIRING_STATE);
}

TEST_F(Acqrt_Fixture, RecordingAndDeletingAskFirstWithCautionWarningsAndAtOnceWithout) {
  ZQ_Ref<ACQR_Strip_Chart_Inspector> s = strip_chart();
  HK_Backstore_Row_Store *store = s->get_ACQR_row_store();
  // The recording state is set in the store directly, so the first click is one that stops a
  // recording.
  store->set_HK_is_recording(ACQR_RECORDING);
  // Caution warnings on: stopping the recording asks; Cancel keeps it.
  ACQR_set_button_state(s->record_button, 0);
  s->ACQR_record_clicked(s->record_button);
  EXPECT_EQ(zdaqt_panels().title, "Stop Recording Data");
  EXPECT_EQ(zdaqt_panels().buttons, (std::vector<std::string>{"Stop Recording", "Cancel"}));
  // Until this answer nothing has changed. Cancel keeps the store recording and puts the button,
  // which the click had set to 0, back to 1.
  alert()->KOT_choose_second_button(nullptr);
  EXPECT_EQ(store->get_HK_is_recording(), ACQR_RECORDING);
  EXPECT_EQ(ACQR_button_state(s->record_button), 1);
  // Confirmed: paused, one history entry.
  const uint32_t entries = history_count();
  ACQR_set_button_state(s->record_button, 0);
  s->ACQR_record_clicked(s->record_button);
  // The confirmed answer does the work: the store goes to paused and one titled step is added to
  // the history.
  alert()->KOT_choose_first_button(nullptr);
  EXPECT_EQ(store->get_HK_is_recording(), ACQR_RECORDING_PAUSED);
  EXPECT_EQ(history_count(), entries + 1);
  EXPECT_EQ(last_history_title(), "Stop Recording");
  // Deleting with the alert cancelled keeps everything.
  s->ACQR_delete_clicked(s->delete_button);
  EXPECT_EQ(zdaqt_panels().title, "Delete All Data");
  alert()->KOT_choose_second_button(nullptr);
  // The count still includes only the confirmed stop, so the cancelled deletion has left no step.
  EXPECT_EQ(history_count(), entries + 1);
  // Caution warnings off: no alert, the change at once.
  s->get_ACQR_preferences_archive()->get_ZDAQ_main_preferences()->set_ZDAQ_does_use_caution_warnings(0);
  // Taken after the setting is switched off. The final check compares against it, so an alert from
  // either of the two clicks would be noticed.
  const int shown = zdaqt_panels().alerts_shown;
  ACQR_set_button_state(s->record_button, 1);
  s->ACQR_record_clicked(s->record_button);
  EXPECT_EQ(store->get_HK_is_recording(), ACQR_RECORDING);
  s->ACQR_delete_clicked(s->delete_button);
  EXPECT_EQ(last_history_title(), "Delete Data Repository");
  // After the deletion the read-out is refreshed as well and counts no samples.
  EXPECT_EQ(acqrt_text(s->last_sample_index_field), "0");
  EXPECT_EQ(zdaqt_panels().alerts_shown, shown);
}

TEST_F(Acqrt_Fixture, TheActiveButtonShowsWhetherTheGraphsLayerQualifiesItsEvents) {
  ZQ_Ref<ACQR_Strip_Chart_Inspector> s = strip_chart();
  // The button concerns the layer that owns the graph, not the graph itself. Its event qualifier
  // decides what is shown.
  KOT_Graphic_Master *layer = graph->get_KOT_owner_graphic();
  ASSERT_NE(layer, nullptr);
  auto *edit = dynamic_cast<HK_Layer_Edit *>(layer->get_KOT_edit_part());
  ASSERT_NE(edit, nullptr);
  edit->set_HK_event_qualifier(nullptr);
  // The page's own flag does not decide what the button shows.
  page()->set_KOT_does_use_event_qualifiers(1);
  // Set to the opposite of the expected state, so the check passes only if the update really
  // writes the button. The later blocks do the same.
  ACQR_set_button_state(s->is_active_button, 1);
  s->ACQR_show_active_button();
  EXPECT_EQ(ACQR_button_state(s->is_active_button), 0);
  // On: the layer gets a public object, which takes the layer's events.
  ACQR_set_button_state(s->is_active_button, 1);
  s->ACQR_active_clicked(s->is_active_button);
  // Switching on works in two steps, a public object on the layer's script part and that object as
  // event qualifier. Both are needed for the button to read 1 afterwards.
  ASSERT_NE(layer->get_KOT_script_part()->get_KOT_public_object(), nullptr);
  EXPECT_NE(edit->get_HK_event_qualifier(), nullptr);
  // Page flag and layer now disagree in the other direction, and the button has to follow the
  // layer again.
  page()->set_KOT_does_use_event_qualifiers(0);
  ACQR_set_button_state(s->is_active_button, 0);
  s->ACQR_show_active_button();
  EXPECT_EQ(ACQR_button_state(s->is_active_button), 1);
  // Off: the layer lets its events go again.
  ACQR_set_button_state(s->is_active_button, 0);
  s->ACQR_active_clicked(s->is_active_button);
  EXPECT_EQ(edit->get_HK_event_qualifier(), nullptr);
  page()->set_KOT_does_use_event_qualifiers(1);
  ACQR_set_button_state(s->is_active_button, 1);
  s->ACQR_show_active_button();
  EXPECT_EQ(ACQR_button_state(s->is_active_button), 0);
}

namespace {

// The graph preferences page with test-made controls on both pages.
struct Acqrt_Graph_Page {
  // Holds the preferences editor whose signal and spectrum pages share one class. Apply checks
  // both pages, so both need a full set of controls before a test can use it.
  ZQ_Ref<ACQR_Graph_Preferences_Editor> editor;
  Acqrt_Graph_Page(Acqrt_Fixture &f) : editor(f.inspector<ACQR_Graph_Preferences_Editor>()) {
    for (ACQR_Graph_Attributes_Editor *page : {editor->signalgraph(), editor->spectrumgraph()}) {
      ACQR_Graph_Attributes_Editor &p = *page;
      // Walks over the addresses of the field pointers, so each of them gets a text field of its
      // own. A field added to the page has to be added here if Apply reads it.
      for (ZQ_Root **slot : {&p.x_origin_field, &p.x_scale_field, &p.x_minimum_field, &p.x_maximum_field,
                             &p.x_tick_increment_field, &p.y_origin_field, &p.y_scale_field, &p.y_minimum_field,
                             &p.y_maximum_field, &p.y_tick_increment_field, &p.curve_base_resolution_field,
                             &p.curve_width_field, &p.main_title_field})
        *slot = f.field();
      p.plot_type_popup = f.popup(6);
      p.fft_length_popup = f.popup(8);
      p.spectrum_transform_type_popup = f.popup(3);
    }
    editor->apply_button = f.button();
    editor->revert_button = f.button();
    editor->KOT_attach_to_graphic(f.graph);
    editor->ACQR_show_signal_page();
    // Fills the fields of the page that is not shown from its record. Left empty, they would not
    // pass as numbers and Apply would refuse every case.
    editor->spectrumgraph()->KOT_update_controls();
  }
};

}  // namespace

TEST_F(Acqrt_Fixture, AxisChecksRefuseAsWrittenAndAnInvalidSpectrumPageAppliesNeither) {
  Acqrt_Graph_Page g(*this);
  ACQR_Graph_Attributes_Editor *signal = g.editor->signalgraph();
  struct Case {
    const char *minimum, *maximum, *increment, *resolution, *width;
    const char *message;  // nil: passes
  };
  // The axis cases allow exactly 100 intervals: 100 / 1 passes and 100 / 0.99, about 101, does
  // not. A curve resolution of 0 is accepted and only a negative one refused, while a width of 0
  // is refused.
  const Case cases[] = {
      {"5", "5", "1", "1", "1", "Y-minimum must be strictly less than y-maximum.\n"},
      {"0", "100", "1", "1", "1", nullptr},
      {"0", "100", "0.99", "1", "1", "The number of y-ticks must be less than 100.\n"},
      {"0", "100", "0", "1", "1", "Y-tick increment must be greater than zero.\n"},
      {"0", "10", "1", "0", "1", nullptr},
      {"0", "10", "1", "-1", "1", "Curve base resolution must be positive.\n"},
      {"0", "10", "1", "1", "0", "Curve width must be greater than 0.\n"},
  };
  for (const Case &c : cases) {
    companion->messages.clear();
    // Reloads every field from the record, so text from the case before does not stay in fields
    // that this case leaves alone.
    signal->KOT_update_controls();
    acqrt_type(signal->y_minimum_field, c.minimum);
    acqrt_type(signal->y_maximum_field, c.maximum);
    acqrt_type(signal->y_tick_increment_field, c.increment);
    acqrt_type(signal->curve_base_resolution_field, c.resolution);
    acqrt_type(signal->curve_width_field, c.width);
    const uint8_t valid = signal->ACQR_validate_fields(nullptr);
    EXPECT_EQ(valid, c.message ? 0 : 1) << c.minimum << " " << c.maximum << " " << c.increment;
    // The whole list is compared, so a single fault has to give exactly one message.
    if (c.message) EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    else EXPECT_TRUE(messages().empty());
  }
  // An invalid entry on the spectrum page: nothing of either page is
  // applied and the archive is not marked changed.
  ZDAQ_DAQ_Preferences_Archive *archive = g.editor->get_ACQR_preferences_archive();
  ZDAQ_DAQ_Axis_Preferences *signal_y = signal->ACQR_y_axis_entry();
  ASSERT_NE(signal_y, nullptr);
  const double old_maximum = signal_y->get_ZDAQ_axis_maximum();
  signal->KOT_update_controls();
  acqrt_type(signal->y_minimum_field, "0");
  acqrt_type(signal->y_maximum_field, "50");
  acqrt_type(signal->y_tick_increment_field, "5");
  // Only the spectrum page is made invalid; the signal page holds good new values. This shows that
  // both pages are checked before either is stored.
  acqrt_type(g.editor->spectrumgraph()->curve_width_field, "0");
  const uint32_t changes = archive->get_ZDAQ_change_count();
  g.editor->ACQR_apply(g.editor->apply_button);
  EXPECT_EQ(g.editor->ACQR_message(), "Invalid input prevents the attributes from being applied");
  // Compared with the value read before, so the typed 50 must not have reached the record.
  EXPECT_EQ(signal_y->get_ZDAQ_axis_maximum(), old_maximum);
  EXPECT_EQ(archive->get_ZDAQ_change_count(), changes);
  // Apply stays enabled after the refusal, since the entries are still waiting to be corrected and
  // applied.
  EXPECT_TRUE(ACQR_control_enabled(g.editor->apply_button));
  // Corrected, both pages apply and the spectrum colours follow the signal's.
  acqrt_type(g.editor->spectrumgraph()->curve_width_field, "2");
  KOF_Object_Array *signal_colors = archive->get_ZDAQ_signal_output_preferences()->get_ZDAQ_curve_colors();
  // Gives one signal colour a component of its own. Without it the two colour lists might agree
  // from the start and the copying would prove nothing.
  static_cast<KOT_Color_Value *>(signal_colors->elements[3])->color.component_1 = 0.25f;
  const uint32_t entries = history_count();
  g.editor->ACQR_apply(g.editor->apply_button);
  EXPECT_EQ(signal_y->get_ZDAQ_axis_maximum(), 50);
  EXPECT_EQ(archive->get_ZDAQ_spectrum_output_preferences()->get_ZDAQ_curve_width(), 2.0f);
  EXPECT_GT(archive->get_ZDAQ_change_count(), changes);
  // Both pages are stored inside one change, so a single undo step covers them.
  EXPECT_EQ(history_count(), entries + 1);
  EXPECT_EQ(last_history_title(), "Graph Settings");
  KOF_Object_Array *spectrum_colors = archive->get_ZDAQ_spectrum_output_preferences()->get_ZDAQ_curve_colors();
  for (uint32_t i = 0; i < spectrum_colors->length; ++i)
    EXPECT_EQ(static_cast<KOT_Color_Value *>(spectrum_colors->elements[i])->color.component_1,
              static_cast<KOT_Color_Value *>(signal_colors->elements[i])->color.component_1) << i;
  // The message line is cleared: Apply and Revert are disabled.
  EXPECT_EQ(g.editor->ACQR_message(), "");
  EXPECT_FALSE(ACQR_control_enabled(g.editor->apply_button));
  EXPECT_FALSE(ACQR_control_enabled(g.editor->revert_button));
}

TEST_F(Acqrt_Fixture, PlotTypeAndFftLengthItemsMapToTheirCodes) {
  Acqrt_Graph_Page g(*this);
  ACQR_Graph_Attributes_Editor *spectrum = g.editor->spectrumgraph();
  auto *record = static_cast<ZDAQ_DAQ_Spectrum_Output_Preferences *>(spectrum->ACQR_graph_record());
  // Type 2 with subtype 3 is shown as item 5 (2 + 3), and transform code 4 as item 0, since the
  // codes start at 4.
  record->set_ZDAQ_plot_type(2);
  record->set_ZDAQ_plot_subtype(3);
  record->set_ZDAQ_fft_length(4);
  spectrum->KOT_update_controls();
  EXPECT_EQ(ACQR_popup_item(spectrum->plot_type_popup), 5u);
  EXPECT_EQ(ACQR_popup_item(spectrum->fft_length_popup), 0u);
  ACQR_select_popup_item(spectrum->plot_type_popup, 1);
  ACQR_select_popup_item(spectrum->fft_length_popup, 3);
  // Validating also stores: item 1 sets the type to 1 and leaves the subtype at 3, and transform
  // item 3 is written as code 3 + 4 = 7.
  ASSERT_EQ(spectrum->ACQR_validate_controls(), 1);
  EXPECT_EQ(record->get_ZDAQ_plot_type(), 1u);
  EXPECT_EQ(record->get_ZDAQ_plot_subtype(), 3u);
  EXPECT_EQ(record->get_ZDAQ_fft_length(), 7u);
}

TEST_F(Acqrt_Fixture, DateTickCountsAreCheckedAsWrittenWithoutDividingByZero) {
  ZQ_Ref<ACQR_Strip_Chart_Inspector> s = strip_chart();
  ACQR_Date_Tick_Editor *ticks = s->signalplot();
  ASSERT_NE(ticks, nullptr);
  ticks->tick_count_field = field();
  ticks->tick_length_field = field();
  ZDAQ_DAQ_Graph_Output_Preferences *record = ticks->ACQR_graph_record();
  ASSERT_NE(record, nullptr);
  struct Case {
    const char *count;
    uint32_t length;
    const char *message;
  };
  // The number of labels follows from count and length: 30 / 1 is still allowed and 31 / 1 is not,
  // 4 / 4 gives one label and 3 / 4 none, which is refused.
  const Case counts[] = {
      {"30", 1, nullptr},
      {"31", 1, "Maximum number of labels must be less than 30.\n"},
      {"4", 4, nullptr},
      {"3", 4, "Minimum number of labels must be greater than 1.\n"},
      {"x", 1, "Maximum number of labels must be a valid whole number.\n"},
  };
  for (const Case &c : counts) {
    companion->messages.clear();
    // The count lives in the record and in the editor's own member, so both are set back to 10
    // before each case. The length is set only in the editor, which is where the check takes it
    // from.
    record->set_ZDAQ_number_of_tick_intervals(10);
    ticks->tick_interval_count = 10;
    ticks->tick_interval_length = c.length;
    acqrt_type(ticks->tick_count_field, c.count);
    ticks->ACQR_tick_interval_count_changed(ticks->tick_count_field);
    if (c.message) {
      EXPECT_EQ(messages(), std::vector<std::string>{c.message}) << c.count;
      // A refused count leaves the record at 10; an accepted one is stored exactly as typed.
      EXPECT_EQ(record->get_ZDAQ_number_of_tick_intervals(), 10u) << c.count;
    } else {
      EXPECT_TRUE(messages().empty()) << c.count;
      EXPECT_EQ(record->get_ZDAQ_number_of_tick_intervals(), uint32_t(std::stoul(c.count))) << c.count;
    }
  }
  // A length of 0 is refused before anything divides by it.
  companion->messages.clear();
  // The record starts from a valid length, so the last check can show that the refused 0 was not
  // stored.
  record->set_ZDAQ_tick_interval_length(1);
  ticks->tick_interval_count = 10;
  acqrt_type(ticks->tick_length_field, "0");
  ticks->ACQR_tick_interval_length_changed(ticks->tick_length_field);
  EXPECT_EQ(messages(), std::vector<std::string>{"Tick interval length must be 1 or greater.\n"});
  EXPECT_EQ(record->get_ZDAQ_tick_interval_length(), 1u);
  // Pop-up items and date unit indices are numbered differently: item 4 stands for unit 11, while
  // item 0 is unit 0.
  EXPECT_EQ(ACQR_date_unit_index_for_item(4), 11u);
  EXPECT_EQ(ACQR_date_unit_index_for_item(0), 0u);
}

TEST_F(Acqrt_Fixture, TheSpectrumPageMakesItsGraphLiveAndGivesThePageBackOnDetach) {
  ZQ_Ref<ACQR_Spectrum_Inspector> e = inspector<ACQR_Spectrum_Inspector>();
  // The graph is assigned directly, so the update works on it without an attach having looked it
  // up.
  e->spectrum_graph = graph;
  auto *layer = dynamic_cast<HK_Layer_Edit *>(graph->get_KOT_owner_graphic()->get_KOT_edit_part());
  ASSERT_NE(layer, nullptr);
  // Starts from another mode, so the check proves that the update changed it. The mode is set back
  // again before the main page's update, which has to do the same on its own.
  layer->set_HK_interaction_mode(HK_INTERACTION_EDITING);
  e->HKE_update_controls();
  EXPECT_EQ(layer->get_HK_interaction_mode(), uint32_t(HK_INTERACTION_PALETTE));
  EXPECT_EQ(graph->get_KOT_edit_part()->get_KOT_drag_type(), 2u);
  EXPECT_EQ(graph->get_KOT_edit_part()->get_KOT_editor_variant(), ACQR_VARIANT_SPECTRUM_STRIP_CHART);
  layer->set_HK_interaction_mode(HK_INTERACTION_EDITING);
  e->ACQR_update_main_page();
  EXPECT_EQ(layer->get_HK_interaction_mode(), uint32_t(HK_INTERACTION_PALETTE));
  e->KOT_detach_from_graphic();
  // Detaching does not restore the mode found at the start; it leaves the layer in the mode where
  // only the qualifier takes events.
  EXPECT_EQ(layer->get_HK_interaction_mode(), uint32_t(HK_INTERACTION_QUALIFIER_ONLY));
}

TEST_F(Acqrt_Fixture, TheSpectrumStripChartReturnsOnlyToTheUniversalGraphAndBreaksItsLinkWhenConfirmed) {
  ZQ_Ref<ACQR_Strip_Chart_Inspector> s = strip_chart();
  ZDAQ_DAQ_Acquisition_Document_Controller *controller = s->get_ACQR_acquisition_controller();
  // A second graph on the page linked as the spectrum: the page's graph
  // doubles as one here, with a spectrum controller for arranger.
  KOT_Graphic_Source *source = graph->get_KOT_source_part();
  // The source drops its pointer here, while the controller itself lives on for the link made
  // below. It is put back at the end, because the tear-down expects to find it on the graph.
  source->set_KOT_arranger(nullptr);  // the strip chart inspector keeps its controller below
  auto *spectrum = static_cast<ZDAQ_DAQ_Spectrum_Document_Controller *>((new ZDAQ_DAQ_Spectrum_Document_Controller)->KOF_init());
  spectrum->set_KOT_master(graph);
  // The link is set before the controller becomes the arranger, so whatever looks at the graph's
  // arranger from then on finds it complete.
  spectrum->set_ZDAQ_linked_controller(controller);
  source->set_KOT_arranger(spectrum);
  graph->get_KOT_edit_part()->set_KOT_editor_variant(ACQR_VARIANT_SPECTRUM_STRIP_CHART);
  ZQ_Ref<ACQR_Strip_Chart_Spectrum_Inspector> i = inspector<ACQR_Strip_Chart_Spectrum_Inspector>();
  i->subtype_popup = popup(4);
  i->break_link_button = button();
  i->KOT_attach_to_graphic(graph);
  // The inspector is attached to the spectrum's graph and still reaches the strip chart's
  // controller, by following the link of the graph's arranger.
  EXPECT_EQ(i->get_ACQR_acquisition_controller(), controller);
  // Items 1 to 3 do nothing.
  for (uint32_t item : {1u, 2u, 3u}) {
    ACQR_select_popup_item(i->subtype_popup, item);
    i->ACQR_subtype_changed(i->subtype_popup);
    EXPECT_EQ(graph->get_KOT_edit_part()->get_KOT_editor_variant(), ACQR_VARIANT_SPECTRUM_STRIP_CHART) << item;
  }
  // Cancelling the break keeps the link; confirming drops the arranger
  // and the public object and makes the graph universal.
  ZQ_Ref<ZQ_Root> public_object((new ZQ_Root)->KOF_init());
  // Setting the public object hands over a reference, and breaking the link releases it. The local
  // reference keeps the object alive, so the comparison after Cancel has a valid pointer.
  public_object->KOF_retain();  // the script part's own reference
  graph->get_KOT_script_part()->set_KOT_public_object(public_object.get());
  i->ACQR_break_link_clicked(i->break_link_button);
  EXPECT_EQ(zdaqt_panels().title, "Break Link");
  EXPECT_EQ(zdaqt_panels().buttons, (std::vector<std::string>{"Break", "Cancel"}));
  // Cancel has to leave all three parts alone: arranger, public object and variant belong
  // together.
  alert()->KOT_choose_second_button(nullptr);
  EXPECT_EQ(source->get_KOT_arranger(), spectrum);
  EXPECT_EQ(graph->get_KOT_script_part()->get_KOT_public_object(), public_object.get());
  i->ACQR_break_link_clicked(i->break_link_button);
  // Confirming takes the arranger and the public object away and then the graph has the universal
  // variant, so no part of the spectrum is left on it.
  alert()->KOT_choose_first_button(nullptr);
  EXPECT_EQ(source->get_KOT_arranger(), nullptr);
  EXPECT_EQ(graph->get_KOT_script_part()->get_KOT_public_object(), nullptr);
  EXPECT_EQ(graph->get_KOT_edit_part()->get_KOT_editor_variant(), ACQR_VARIANT_UNIVERSAL);
  // The strip chart's controller goes back to the graph for the tear-down.
  s->KOT_forget_object(graph);
  // Gives the controller back after the inspector has forgotten the graph, so the inspector does
  // not act on it while the book is taken apart.
  source->set_KOT_arranger(controller);
}

// The rate load is (flushes per second - 10) / 990: an interval of 1250 microseconds is 800 per
// second and gives 790 / 990, about 0.8. The length load uses the same scale, so 0 rows give -10 /
// 990. Overload needs both loads above the level.
TEST_F(Acqrt_Fixture, TheMainPageShowsOverloadOnlyWhenBothLoadsPassTheLevelAndWritesTheLabelOnFlips) {
  ZQ_Ref<ACQR_Acquisition_Control_Editor> e = inspector<ACQR_Acquisition_Control_Editor>();
  e->KOT_attach_to_graphic(graph);
  // Before the first pass: rate 0, length -10/990, the label written once.
  e->ACQR_update_load_indicators();
  EXPECT_DOUBLE_EQ(e->shown_rate, 0.0);
  EXPECT_DOUBLE_EQ(e->shown_length, -10.0 / 990.0);
  EXPECT_EQ(e->overload_shown, 0u);
  EXPECT_EQ(e->overload_label_writes, 1u);
  ZDAQ_DAQ_Acquisition_Alerts *monitor = e->get_ACQR_acquisition_controller()->get_ZDAQ_monitor();
  ASSERT_NE(monitor, nullptr);
  struct Case {
    uint32_t interval_us, rows, overloaded, writes;
  };
  // Row 1 has a rate load of 0.8 and stays below the level. Row 2 reaches 1.0 with 900 rows (about
  // 0.9) and flips the label. Row 3 is still overloaded and writes nothing. Row 4 falls to 800
  // rows and flips back. Row 5 has an infinite rate, but no rows.
  const Case cases[] = {{1250, 900, 0, 1}, {1000, 900, 1, 2}, {1000, 950, 1, 2}, {1000, 800, 0, 3}, {0, 0, 0, 3}};
  for (const Case &c : cases) {
    monitor->set_ZDAQ_peak_rows_per_flush(c.rows);
    monitor->set_ZDAQ_shortest_flush_interval(c.interval_us);
    // Plays the notice that follows an acquisition pass. The indicators read the monitor at that
    // moment, so both monitor values have to be set before it.
    e->ACQR_acquisition_did_update();
    EXPECT_EQ(e->overload_shown, c.overloaded) << c.interval_us << " " << c.rows;
    // The label is written only when the state flips, which saves redrawing on each pass; the
    // counter shows this for rows 3 and 5.
    EXPECT_EQ(e->overload_label_writes, c.writes) << c.interval_us << " " << c.rows;
  }
  // An interval of 0 gives an infinite rate and no division error. The display before the first
  // pass nevertheless shows 0.
  EXPECT_TRUE(std::isinf(ACQR_buffer_rate_for(0)));
  EXPECT_NEAR(ACQR_buffer_rate_for(1250), 790.0 / 990.0, 1e-12);
}

TEST_F(Acqrt_Fixture, TheMainPageMapsItsPopupsAndRefusesAProtectedBufferLength) {
  ZQ_Ref<ACQR_Acquisition_Control_Editor> e = inspector<ACQR_Acquisition_Control_Editor>();
  e->backup_type_popup = popup(3);
  e->device_type_popup = popup(6);
  e->circular_buffer_field = field();
  e->KOT_attach_to_graphic(graph);
  ZDAQ_DAQ_Main_Preferences *main = e->ACQR_main_record();
  ASSERT_NE(main, nullptr);
  // Pairs of stored code and shown item: 0 is item 2, 2 is item 1 and 1 is item 0. An unknown code
  // such as 7 falls back to item 0.
  const uint32_t backups[][2] = {{0, 2}, {2, 1}, {1, 0}, {7, 0}};
  for (const auto &b : backups) {
    main->set_ZDAQ_backup_type(b[0]);
    e->ACQR_update_backup_type_popup();
    EXPECT_EQ(ACQR_popup_item(e->backup_type_popup), b[1]) << b[0];
  }
  // Choosing item 1 asks; Cancel restores the pop-up, confirming stores 2.
  main->set_ZDAQ_backup_type(0);
  ACQR_select_popup_item(e->backup_type_popup, 1);
  e->ACQR_backup_type_changed(e->backup_type_popup);
  EXPECT_EQ(zdaqt_panels().title, "Loss Of Data Warning");
  alert()->KOT_choose_second_button(nullptr);
  // Cancel selects the item that belongs to the stored code again, which is item 2 for code 0, and
  // stores nothing.
  EXPECT_EQ(ACQR_popup_item(e->backup_type_popup), 2u);
  EXPECT_EQ(main->get_ZDAQ_backup_type(), 0u);
  ACQR_select_popup_item(e->backup_type_popup, 1);
  e->ACQR_backup_type_changed(e->backup_type_popup);
  alert()->KOT_choose_first_button(nullptr);
  EXPECT_EQ(main->get_ZDAQ_backup_type(), 2u);
  // Device type items past 4 store 0.
  for (uint32_t item : {5u, 2u, 0u}) {
    // The record starts each round at 1, which no item of this list stores, so a 0 afterwards was
    // really written.
    main->set_ZDAQ_device_type(1);
    ACQR_select_popup_item(e->device_type_popup, item);
    e->ACQR_device_type_changed(e->device_type_popup);
    EXPECT_EQ(main->get_ZDAQ_device_type(), item == 2 ? 2u : 0u) << item;
  }
  // Minus one, an item number below the first, is treated like an item past the end and gives type
  // 0.
  EXPECT_EQ(ACQR_device_type_for_item(-1), 0u);
  // Circular buffer: the largest allowed length is stored; at the limit or
  // not a whole number the protection line and no change.
  acqrt_type(e->circular_buffer_field, "99999999");
  e->ACQR_circular_buffer_maximum_changed(e->circular_buffer_field);
  EXPECT_EQ(main->get_ZDAQ_circular_buffer_maximum_length(), 99999999u);
  // The limit itself, text with a trailing letter and the largest 32-bit number are all refused
  // the same way, and the last accepted length stays stored.
  for (const char *typed : {"100000000", "12x", "4294967295"}) {
    // The refusal goes to standard output and not to the companion, so each case has to capture it
    // anew.
    testing::internal::CaptureStdout();
    acqrt_type(e->circular_buffer_field, typed);
    e->ACQR_circular_buffer_maximum_changed(e->circular_buffer_field);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "PROTECTION: circular buffer maximum length protected, must be less than 100,000,000\n")
        << typed;
    EXPECT_EQ(main->get_ZDAQ_circular_buffer_maximum_length(), 99999999u) << typed;
  }
}

TEST_F(Acqrt_Fixture, StartRunsTheAcquisitionOnlyWhileItsFlagIsSetAndDeviceTypeZeroOnlyStops) {
  ZQ_Ref<ACQR_Acquisition_Control_Editor> e = inspector<ACQR_Acquisition_Control_Editor>();
  e->KOT_attach_to_graphic(graph);
  ZDAQ_DAQ_Main_Preferences *main = e->ACQR_main_record();
  ZDAQ_DAQ_Data_Controller *data = e->get_ACQR_data_controller();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(data, nullptr);
  ASSERT_NE(e->get_ACQR_acquisition_controller()->get_ZDAQ_monitor(), nullptr);
  struct Case {
    uint32_t device_type;
    uint8_t acquiring;
    bool running;
  };
  // The order counts, as each row starts from the state the one before left. Row 2 starts the run,
  // and row 3 stops it although the flag is still set, because there is no device. Row 4 starts it
  // again and row 5 stops it by the flag.
  const Case cases[] = {{ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR, 0, false},
                        {ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR, 1, true},
                        {ZDAQ_DEVICE_TYPE_NONE, 1, false},
                        {ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR, 1, true},
                        {ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR, 0, false}};
  for (const Case &c : cases) {
    main->set_ZDAQ_device_type(c.device_type);
    main->set_ZDAQ_is_acquiring(c.acquiring);
    e->ACQR_start_data_acquisition(nullptr);
    EXPECT_EQ(data->get_HK_run_state() == HK_RUN_RUNNING, c.running) << c.device_type << " " << int(c.acquiring);
    // Starting reads the flag but does not change it, even when nothing could be started.
    EXPECT_EQ(main->get_ZDAQ_is_acquiring(), c.acquiring);
  }
}

TEST(AcqrTemplates, EveryLayoutCarriesTheNamesItsInspectorBindsAndIsWritten) {
  ZQ_Temporary_Folder folder("acqr_templates");
  ZQ_Ref<KOF_String> path(KOF_new_string(folder.path()));
  // Writes one book file for each template into the folder, which goes with the test.
  ASSERT_EQ(ACQR_write_templates(path.get()), 1);
  for (uint32_t i = 0; i < ACQR_template_count(); ++i)
    EXPECT_TRUE(std::filesystem::exists(folder.file(std::string(ACQR_template_name_at(i)) + ".zqibook")))
        << ACQR_template_name_at(i);
  // True when the named layout registers the name. False covers an unknown layout as well, so a
  // misspelt layout would also satisfy the checks that expect a name to be absent.
  auto carries = [](const char *layout, const char *name) {
    for (uint32_t i = 0; i < ACQR_template_count(); ++i)
      if (std::string(ACQR_template_name_at(i)) == layout)
        for (uint32_t k = 0; k < ACQR_template_registration_count(i); ++k)
          if (std::string(ACQR_template_registration_name_at(i, k)) == name) return true;
    return false;
  };
  EXPECT_TRUE(carries("ACQR_Strip_Chart_Editor_Main", "amplitude_value_16_text_field"));
  // Slot names run from 1 to 16, so 17 is the first that must not exist.
  EXPECT_FALSE(carries("ACQR_Strip_Chart_Editor_Main", "amplitude_value_17_text_field"));
  EXPECT_TRUE(carries("ACQR_Graph_Preferences_Editor_Spectrum", "fft_length_pub"));
  EXPECT_FALSE(carries("ACQR_Graph_Preferences_Editor_Signal", "fft_length_pub"));
  EXPECT_TRUE(carries("DAQ_Graphic_Overview", "subtype_pub"));
  EXPECT_TRUE(carries("ACQR_Export_Preferences_Editor", "channel_stdout_state_16_button"));
  EXPECT_TRUE(carries("ACQR_Export_Preferences_Editor", "periodic_output_seconds_text_field"));
  EXPECT_TRUE(carries("ACQR_Channel_Preferences_Editor_Derived", "average_length_16_text_field"));
  EXPECT_TRUE(carries("ACQR_Channel_Preferences_Editor_Mapping", "data_map_table_edit_menu_pub"));
  EXPECT_TRUE(carries("ACQR_Unit_Device_Preferences_Editor", "enumerate_button"));
}

TEST_F(Acqrt_Fixture, TheExportPageRefusesAShortIntervalWithoutTouchingTheRecordAndAppliesTheWorkingCopy) {
  ZQ_Ref<ACQR_Output_Preferences_Editor> e = inspector<ACQR_Output_Preferences_Editor>();
  e->periodic_seconds_field = field();
  // Item 0 for none and one item for each of 16 channels.
  e->recording_channel_popup = popup(17);
  e->index_export_button = button();
  e->KOT_attach_to_graphic(graph);
  ZDAQ_DAQ_Graph_Image_Output_Preferences *image = e->ACQR_image_record();
  ZDAQ_DAQ_Output_Preferences *output = e->output_record;
  ASSERT_NE(image, nullptr);
  ASSERT_NE(output, nullptr);
  e->ACQR_update_main_page();
  // The record of a new archive starts at 60 seconds, the value the refused entries below have to
  // leave in place.
  EXPECT_EQ(acqrt_text(e->periodic_seconds_field), "60");
  struct {
    const char *typed;
    bool applied;
    double stored;
  } intervals[] = {{"0.5", false, 60}, {"inf", false, 60}, {"abc", false, 60}, {"1", true, 1}, {"0", false, 1}};
  for (const auto &c : intervals) {
    companion->messages.clear();
    // The button is on while the record is set to 0 at the end of each round. The state found
    // after Apply therefore tells whether the other controls were read.
    ACQR_set_button_state(e->index_export_button, 1);
    acqrt_type(e->periodic_seconds_field, c.typed);
    e->ACQR_apply(nullptr);
    EXPECT_EQ(image->get_ZDAQ_periodic_output_seconds(), c.stored) << c.typed;
    // A refused interval reads no other export control either.
    EXPECT_EQ(image->get_ZDAQ_index_export_state(), c.applied ? 1 : 0) << c.typed;
    EXPECT_EQ(messages(), c.applied ? std::vector<std::string>{} : std::vector<std::string>{"Export field must be corrected.\n"})
        << c.typed;
    EXPECT_EQ(e->ACQR_message(), c.applied ? "" : ACQR_INVALID_INPUT_NOTICE) << c.typed;
    image->set_ZDAQ_index_export_state(0);
  }
  // The export text is sent by name; with no column marked it is empty.
  image->set_ZDAQ_index_export_state(0);
  image->set_ZDAQ_second_export_state(0);
  KOF_Unsigned_Array *states = image->get_ZDAQ_channel_export_states();
  for (uint32_t i = 0; states && i < states->length; ++i) states->elements[i] = 0;
  ZQ_Ref<KOF_String> text(KOF_new_string("stale"));
  // Called by selector, the way other objects ask for the text. The string starts with "stale", so
  // an empty result shows that old text is replaced and not appended to.
  e->KOF_perform_selector_with_object(ZQ_SEL("ACQR_make_channel_value_text:"), text.get());
  EXPECT_EQ(KOF_text(text.get()), "");
  // The recording state channel goes through the working copy: item 0 is
  // none, item 3 channel 2; the archive's record changes only on Apply.
  acqrt_type(e->periodic_seconds_field, "5");
  const uint32_t channels[][2] = {{3, 2}, {0, 0xFFFFFFFFu}, {1, 0}};
  uint32_t previous = output->get_ZDAQ_recording_state_channel_index();
  for (const auto &c : channels) {
    ACQR_select_popup_item(e->recording_channel_popup, c[0]);
    // Reads the controls into the working copy alone. The archive's record keeps the previous
    // channel until Apply copies it over, and the next checks look at both sides in turn.
    e->ACQR_read_output_controls();
    EXPECT_EQ(e->get_ACQR_output_working_copy()->get_ZDAQ_recording_state_channel_index(), c[1]) << c[0];
    EXPECT_EQ(output->get_ZDAQ_recording_state_channel_index(), previous) << c[0];
    e->ACQR_apply(nullptr);
    EXPECT_EQ(output->get_ZDAQ_recording_state_channel_index(), c[1]) << c[0];
    EXPECT_EQ(ACQR_popup_item(e->recording_channel_popup), c[0]);
    // The record now holds this channel, which is what the next round must find unchanged before
    // its Apply.
    previous = c[1];
  }
}

TEST_F(Acqrt_Fixture, TheExportPageWarnsOfConsoleOutputOnceAndCancellingRecordingRestoresTheButton) {
  ZQ_Ref<ACQR_Output_Preferences_Editor> e = inspector<ACQR_Output_Preferences_Editor>();
  e->standard_output_button = button();
  e->data_repository_button = button();
  e->KOT_attach_to_graphic(graph);
  e->ACQR_update_main_page();
  EXPECT_EQ(ACQR_button_state(e->data_repository_button), 1);
  const int before = zdaqt_panels().alerts_shown;
  // Switches console output on twice. The second time must not ask again, so the alert count grows
  // by one in total.
  for (int i = 0; i < 2; ++i) {
    ACQR_set_button_state(e->standard_output_button, 1);
    e->ACQR_standard_output_changed(e->standard_output_button);
  }
  EXPECT_EQ(zdaqt_panels().alerts_shown, before + 1);
  EXPECT_EQ(zdaqt_panels().title, ACQR_STDOUT_WARNING_TITLE);
  // Turning recording off asks; "Keep Recording" puts the button back.
  ACQR_set_button_state(e->data_repository_button, 0);
  e->ACQR_data_repository_changed(e->data_repository_button);
  EXPECT_EQ(zdaqt_panels().title, "Loss Of Data Warning");
  EXPECT_EQ(zdaqt_panels().buttons, (std::vector<std::string>{"Stop Recording", "Keep Recording"}));
  alert()->KOT_choose_second_button(nullptr);
  // The click had set the button to 0 and this answer sets it back to 1. The record was not
  // touched at any point.
  EXPECT_EQ(ACQR_button_state(e->data_repository_button), 1);
  EXPECT_EQ(e->output_record->get_ZDAQ_does_output_to_data_repository(), 1);
  ACQR_set_button_state(e->data_repository_button, 0);
  e->ACQR_data_repository_changed(e->data_repository_button);
  alert()->KOT_choose_first_button(nullptr);
  EXPECT_EQ(ACQR_button_state(e->data_repository_button), 0);
  // The confirmed answer changes the button and asks for Apply. The record follows only when Apply
  // runs, which the last two lines show.
  EXPECT_EQ(e->ACQR_message(), ACQR_APPLY_NOTICE);
  e->ACQR_apply(nullptr);
  EXPECT_EQ(e->output_record->get_ZDAQ_does_output_to_data_repository(), 0);
}

TEST(AcqrUnitEditors, ClockResolutionAndRateTablesKeepTheirRanges) {
  // Pairs of interval and item: one second is item 0, 1000000 nanoseconds item 9 and 20000 item
  // 13. An interval that is not in the list, like 0 or 12345, falls back to item 0.
  const uint32_t clocks[][2] = {{0, 0}, {1000000000, 0}, {1000000, 9}, {20000, 13}, {12345, 0}};
  for (const auto &c : clocks) EXPECT_EQ(ACQR_clock_item_for_nanoseconds(c[0]), c[1]) << c[0];
  EXPECT_EQ(ACQR_clock_nanoseconds_for_item(0), 1000000000u);
  // The items end at 13; an item past the end gives one second, like item 0.
  EXPECT_EQ(ACQR_clock_nanoseconds_for_item(14), 1000000000u);
  // There is no item for 14, so it shows as the one for 16 and comes back as 16, while 12 survives
  // the round trip.
  EXPECT_EQ(ACQR_resolution_for_item(ACQR_resolution_item(14)), 16u);
  EXPECT_EQ(ACQR_resolution_for_item(ACQR_resolution_item(12)), 12u);
  // An interval of 1000000 nanoseconds is 1000 samples per second for each channel. Two channels
  // make 2000, above the limit of 1200, and one stays below it.
  EXPECT_TRUE(ACQR_total_rate_exceeds(ACQR_U12_RATE_LIMIT, 1000000, 2));
  EXPECT_FALSE(ACQR_total_rate_exceeds(ACQR_U12_RATE_LIMIT, 1000000, 1));
  // 20000 nanoseconds over 16 channels are 800000 samples per second, but without a limit no rate
  // is too high.
  EXPECT_FALSE(ACQR_total_rate_exceeds(ACQR_NO_RATE_LIMIT, 20000, 16));
}

TEST_F(Acqrt_Fixture, AUnitEditorShowsOnlyTheConfigurationsChannelsAndWarnsPastTheTotalRate) {
  ZQ_Ref<ACQR_Acquisition_Control_Editor> owner = inspector<ACQR_Acquisition_Control_Editor>();
  owner->KOT_attach_to_graphic(graph);
  ZQ_Ref<ZDAQ_DAQ_Device_Configuration> eight((new ZDAQ_DAQ_Device_Configuration)->KOF_init());
  // The input count comes before the defaults, which size the channel states by it. The checks
  // below rely on 8 states that are all on.
  eight->set_ZDAQ_number_of_analog_inputs(8);
  eight->ZDAQ_set_defaults();
  eight->set_ZDAQ_clock_interval(KOF_Time_Value{1, 0});
  eight->set_ZDAQ_analog_input_voltage_resolution(14);
  ZQ_Ref<ACQR_Unit_Attributes_Editor> e(static_cast<ACQR_Unit_Attributes_Editor *>(
      HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(ACQR_U12_Unit_Editor::KOF_class_record(), owner.get(), 0)));
  // The editor has a button for each slot, more than the eight inputs of this configuration, so
  // the surplus ones have to be disabled and shown as off.
  for (uint32_t i = 0; i < ACQR_UNIT_CHANNEL_SLOTS; ++i) {
    e->channel_state_buttons->elements[i] = button();
  }
  e->clock_rate_popup = popup(14);
  e->resolution_popup = popup(2);
  // Binding tells the sub editor which configuration to show and which editor to notify; the
  // update then fills the controls from it.
  e->ACQR_bind_unit_editor_configuration(owner.get(), eight.get());
  e->KOT_update_controls();
  for (uint32_t i = 0; i < ACQR_UNIT_CHANNEL_SLOTS; ++i) {
    ZQ_Root *b = e->channel_state_buttons->elements[i];
    EXPECT_EQ(ACQR_control_enabled(b), i < 8) << i;
    EXPECT_EQ(ACQR_button_state(b), i < 8 ? 1 : 0) << i;
  }
  EXPECT_EQ(ACQR_popup_item(e->clock_rate_popup), 0u);
  EXPECT_EQ(ACQR_popup_item(e->resolution_popup), 0u);
  // Reading writes entries 0-7 only, a whole second back as nanoseconds,
  // resolution 14 as 16.
  ACQR_set_button_state(e->channel_state_buttons->elements[2], 0);
  // Turns on a button that has no input behind it. Reading the controls must neither store it nor
  // make the array longer.
  ACQR_set_button_state(e->channel_state_buttons->elements[12], 1);
  EXPECT_EQ(e->ACQR_validate_controls(), 1);
  EXPECT_EQ(eight->get_ZDAQ_analog_input_channel_states()->length, 8u);
  EXPECT_EQ(eight->get_ZDAQ_analog_input_channel_states()->elements[2], 0u);
  EXPECT_EQ(eight->get_ZDAQ_clock_interval().second, 0u);
  // One second comes back as 0 seconds and 1000000000 nanoseconds, because the clock table is in
  // nanoseconds. Code that reads the interval must use both parts.
  EXPECT_EQ(eight->get_ZDAQ_clock_interval().nanosecond, 1000000000u);
  EXPECT_EQ(eight->get_ZDAQ_analog_input_voltage_resolution(), 16u);
  // At 1000 samples per second per channel the unit's 1200 allows one
  // channel, not two.
  ACQR_select_popup_item(e->clock_rate_popup, 9);
  const struct {
    uint32_t on;
    int warnings;
  } rates[] = {{1, 0}, {2, 1}};
  for (const auto &r : rates) {
    for (uint32_t i = 0; i < 8; ++i) ACQR_set_button_state(e->channel_state_buttons->elements[i], i < r.on ? 1 : 0);
    const int before = zdaqt_panels().alerts_shown;
    e->ACQR_channel_rate_changed(e->clock_rate_popup);
    // The number of channels counted for the total rate. It is refreshed with each change, whether
    // a warning follows or not.
    EXPECT_EQ(e->channels_on, r.on);
    EXPECT_EQ(zdaqt_panels().alerts_shown, before + r.warnings) << r.on;
    if (r.warnings) {
      EXPECT_EQ(zdaqt_panels().title, ACQR_RATE_LIMIT_TITLE);
      alert()->KOT_choose_first_button(nullptr);
    }
  }
  // The warning only informs: the chosen rate stays selected after the alert is answered.
  EXPECT_EQ(ACQR_popup_item(e->clock_rate_popup), 9u);
  // The owner page learns of changes in the unit editor through this flag, so it can offer to
  // apply them.
  EXPECT_EQ(owner->get_ACQR_pending_change(), 1);
}

TEST_F(Acqrt_Fixture, TheSerialEditorMapsSpeedsAndTypesAndRefusesWhatThePortCannotDo) {
  ZQ_Ref<ACQR_Acquisition_Control_Editor> owner = inspector<ACQR_Acquisition_Control_Editor>();
  owner->KOT_attach_to_graphic(graph);
  ZQ_Ref<ZDAQ_DAQ_Serial_Configuration> serial(static_cast<ZDAQ_DAQ_Serial_Configuration *>(
      ZDAQ_new_configuration_of_class(ZDAQ_DAQ_Serial_Configuration::KOF_class_record())));
  ZQ_Ref<ACQR_Serial_Unit_Editor> e(static_cast<ACQR_Serial_Unit_Editor *>(
      HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(ACQR_Serial_Unit_Editor::KOF_class_record(), owner.get(), 0)));
  // Items 0 to 22, as the highest speed tested sits on item 22.
  e->input_speed_popup = popup(23);
  e->service_device_type_popup = popup(3);
  e->read_format_fields->elements[0] = field();
  e->ACQR_bind_unit_editor_configuration(owner.get(), serial.get());
  // Each row gives the stored speed, the item shown for it and the speed written back. 12345 is
  // not in the list, so it shows as 9600 and is replaced by it when the controls are read. 0 has
  // an item of its own and stays 0.
  const struct {
    uint64_t stored;
    uint32_t item;
    uint64_t written;
  } speeds[] = {{12345, 14, 9600}, {230400, 22, 230400}, {9600, 14, 9600}, {0, 0, 0}};
  for (const auto &c : speeds) {
    serial->set_ZDAQSP_input_speed(c.stored);
    e->KOT_update_controls();
    EXPECT_EQ(ACQR_popup_item(e->input_speed_popup), c.item) << c.stored;
    EXPECT_EQ(e->ACQR_validate_controls(), 1) << c.stored;
    EXPECT_EQ(serial->get_ZDAQSP_input_speed(), c.written) << c.stored;
  }
  // Stored type, item and type written back: the item is the type less 1, and an unknown type such
  // as 7 shows as the last item and comes back as 3.
  const uint32_t types[][3] = {{3, 2, 3}, {7, 2, 3}, {1, 0, 1}, {2, 1, 2}};
  for (const auto &t : types) {
    serial->set_ZDAQSP_service_device_type(t[0]);
    e->KOT_update_controls();
    EXPECT_EQ(ACQR_popup_item(e->service_device_type_popup), t[1]) << t[0];
    e->ACQR_validate_controls();
    EXPECT_EQ(serial->get_ZDAQSP_service_device_type(), t[2]) << t[0];
  }
  // A speed the port lacks (7200, item 13) and a format without exactly
  // one number are refused and the stored values kept.
  serial->set_ZDAQSP_input_speed(9600);
  e->KOT_update_controls();
  ACQR_select_popup_item(e->input_speed_popup, 13);
  companion->messages.clear();
  // The refusal happens before storing, so the configuration keeps 9600 although the pop-up now
  // shows another speed.
  EXPECT_EQ(e->ACQR_validate_controls(), 0);
  EXPECT_EQ(serial->get_ZDAQSP_input_speed(), 9600u);
  EXPECT_EQ(messages(), std::vector<std::string>{"Serial speed 7200 is not available on this system.\n"});
  // The pop-up goes back to a speed the port has, so in what follows only the read format can be
  // the reason for a refusal.
  ACQR_select_popup_item(e->input_speed_popup, 14);
  acqrt_type(e->read_format_fields->elements[0], "V=%lf");
  EXPECT_EQ(e->ACQR_validate_controls(), 1);
  acqrt_type(e->read_format_fields->elements[0], "%lf %lf");
  // The refused format writes to standard error; the capture keeps that out of the test output,
  // and its text is not checked.
  testing::internal::CaptureStderr();
  EXPECT_EQ(e->ACQR_validate_controls(), 0);
  testing::internal::GetCapturedStderr();
  KOF_String *kept = serial->get_ZDAQ_read_formats()->KOF_string_list_element_at_index(0);
  EXPECT_EQ(std::string(kept->get_KOF_characters(), kept->get_KOF_length()), "V=%lf");
}

TEST_F(Acqrt_Fixture, TheSerialEditorsChannelButtonsShowAndSetTheIndexStatesTheUnitReads) {
  ZQ_Ref<ACQR_Acquisition_Control_Editor> owner = inspector<ACQR_Acquisition_Control_Editor>();
  owner->KOT_attach_to_graphic(graph);
  ZQ_Ref<ZDAQ_DAQ_Serial_Configuration> serial(static_cast<ZDAQ_DAQ_Serial_Configuration *>(
      ZDAQ_new_configuration_of_class(ZDAQ_DAQ_Serial_Configuration::KOF_class_record())));
  ZQ_Ref<ACQR_Serial_Unit_Editor> e(static_cast<ACQR_Serial_Unit_Editor *>(
      HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(ACQR_Serial_Unit_Editor::KOF_class_record(), owner.get(), 0)));
  for (uint32_t i = 0; i < ACQR_UNIT_CHANNEL_SLOTS; ++i) e->channel_state_buttons->elements[i] = button();
  e->ACQR_bind_unit_editor_configuration(owner.get(), serial.get());
  // The configuration has two state lists of its channels. The serial unit reads the index states,
  // so the buttons have to show and write these and leave the analog input states alone.
  KOF_Unsigned_Array *indices = serial->get_ZDAQ_index_states();
  KOF_Unsigned_Array *inputs = serial->get_ZDAQ_analog_input_channel_states();
  ASSERT_EQ(indices->length, 8u);
  // Makes one entry differ before the update, so the buttons cannot pass by all being switched on.
  indices->elements[2] = 0;
  e->KOT_update_controls();
  for (uint32_t i = 0; i < ACQR_UNIT_CHANNEL_SLOTS; ++i)
    EXPECT_EQ(ACQR_button_state(e->channel_state_buttons->elements[i]), i < 8 && i != 2 ? 1 : 0) << i;
  ACQR_set_button_state(e->channel_state_buttons->elements[4], 0);
  ACQR_set_button_state(e->channel_state_buttons->elements[2], 1);
  EXPECT_EQ(e->ACQR_validate_controls(), 1);
  EXPECT_EQ(indices->elements[4], 0u);
  EXPECT_EQ(indices->elements[2], 1u);
  // All inputs are still on, although button 4 was switched off: the write did not reach the other
  // list.
  for (uint32_t i = 0; i < inputs->length; ++i) EXPECT_EQ(inputs->elements[i], 1u) << i;
}

TEST_F(Acqrt_Fixture, TheUrlEditorShowsAndStoresOnlyTheConfiguredEntriesAndOnlyWebAddresses) {
  ZQ_Ref<ACQR_Acquisition_Control_Editor> owner = inspector<ACQR_Acquisition_Control_Editor>();
  owner->KOT_attach_to_graphic(graph);
  ZQ_Ref<ZDAQ_DAQ_URL_Configuration> web(static_cast<ZDAQ_DAQ_URL_Configuration *>(
      ZDAQ_new_configuration_of_class(ZDAQ_DAQ_URL_Configuration::KOF_class_record())));
  ZQ_Ref<KOF_String_List> urls((new KOF_String_List)->KOF_init());
  // Three addresses for more slots than that, so the editor has to treat the rest as not
  // configured.
  for (const char *u : {"http://a.example/1", "https://b.example/2", "http://c.example/3"}) {
    ZQ_Ref<KOF_String> text(KOF_new_string(u));
    urls->KOF_string_list_append_element(text.get());
  }
  web->set_ZDAQ_channel_value_urls(urls.get());
  ZQ_Ref<ACQR_URL_Unit_Editor> e(static_cast<ACQR_URL_Unit_Editor *>(
      HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(ACQR_URL_Unit_Editor::KOF_class_record(), owner.get(), 0)));
  for (uint32_t i = 0; i < ACQR_URL_SLOTS; ++i) {
    e->url_fields->elements[i] = field();
    // Old text in every field shows that the update clears the unused ones and does not simply
    // skip them.
    acqrt_type(e->url_fields->elements[i], "stale");
  }
  e->ACQR_bind_unit_editor_configuration(owner.get(), web.get());
  e->KOT_update_controls();
  EXPECT_EQ(acqrt_text(e->url_fields->elements[2]), "http://c.example/3");
  for (uint32_t i = 3; i < ACQR_URL_SLOTS; ++i) EXPECT_EQ(acqrt_text(e->url_fields->elements[i]), "") << i;
  KOF_String_List *stored = web->get_ZDAQ_channel_value_urls();
  auto entry = [&](uint32_t i) {
    KOF_String *s = stored->KOF_string_list_element_at_index(i);
    return std::string(s->get_KOF_characters(), s->get_KOF_length());
  };
  // Slot 4 is beyond the three configured entries. Its text is no error, but it is not stored and
  // the list keeps its length of 3.
  acqrt_type(e->url_fields->elements[4], "http://d.example/5");
  // The scheme is matched without regard to case, and the address is stored as typed.
  acqrt_type(e->url_fields->elements[1], "HTTPS://e.example/x");
  EXPECT_EQ(e->ACQR_validate_controls(), 1);
  EXPECT_EQ(stored->get_KOF_length(), 3u);
  EXPECT_EQ(entry(1), "HTTPS://e.example/x");
  // Another scheme or a blank inside the address is refused. After each refusal entry 0 still has
  // its first value and a single message was reported.
  const char *refused[] = {"file:///etc/passwd", "ftp://f.example/", "http://g.example/a b"};
  for (const char *text : refused) {
    companion->messages.clear();
    acqrt_type(e->url_fields->elements[0], text);
    EXPECT_EQ(e->ACQR_validate_controls(), 0) << text;
    EXPECT_EQ(entry(0), "http://a.example/1") << text;
    EXPECT_EQ(messages(), std::vector<std::string>{ACQR_URL_REFUSED_MESSAGE}) << text;
  }
}

TEST_F(Acqrt_Fixture, TheNetworkEditorChecksEveryEntryInOrderAndFlashesNothingWithoutAUnit) {
  ZQ_Ref<ACQR_Acquisition_Control_Editor> owner = inspector<ACQR_Acquisition_Control_Editor>();
  owner->KOT_attach_to_graphic(graph);
  ZQ_Ref<ACQR_Network_Unit_Editor> e(static_cast<ACQR_Network_Unit_Editor *>(
      HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(ACQR_Network_Unit_Editor::KOF_class_record(), owner.get(), 0)));
  e->ip_address_field = field();
  e->gateway_field = field();
  e->subnet_mask_field = field();
  e->port_a_field = field();
  e->port_b_field = field();
  // The total rate limit this editor class sets for itself, in samples per second over all
  // channels.
  EXPECT_EQ(e->total_rate_limit, 50000u);
  const struct {
    const char *address, *gateway, *mask, *port_a, *port_b;
    const char *message;
  } cases[] = {
      {"192.168.1.209", "192.168.1.1", "255.255.255.0", "65535", "52361", nullptr},
      {"192.168.1.256", "192.168.1.1", "255.255.255.0", "52360", "52361", "IP Address did not validate.\n"},
      {"0.0.0.0", "192.168.1.1", "255.255.255.0", "52360", "52361", "IP Address did not validate.\n"},
      {"10.0.0.2", "10.0.0", "255.255.255.0", "52360", "52361", "IP Gateway Address did not validate.\n"},
      {"10.0.0.2", "10.0.0.1", "", "52360", "52361", "IP Subnet Mask did not validate.\n"},
      {"10.0.0.2", "10.0.0.1", "255.0.0.0", "0", "52361", "IP Port A did not validate.\n"},
      {"10.0.0.2", "10.0.0.1", "255.0.0.0", "65536", "52361", "IP Port A did not validate.\n"},
      {"10.0.0.2", "10.0.0.1", "255.0.0.0", "80a", "52361", "IP Port A did not validate.\n"},
      {"10.0.0.2", "10.0.0.1", "255.0.0.0", "80", "-1", "IP Port B did not validate.\n"},
  };
  for (const auto &c : cases) {
    acqrt_type(e->ip_address_field, c.address);
    acqrt_type(e->gateway_field, c.gateway);
    acqrt_type(e->subnet_mask_field, c.mask);
    acqrt_type(e->port_a_field, c.port_a);
    acqrt_type(e->port_b_field, c.port_b);
    const char *message = nullptr;
    // Returns the first field that fails and its message, or null when all five pass. The message
    // pointer starts at null, so a passing row is seen to leave it alone.
    ZQ_Root *failing = e->ACQR_invalid_network_entry(&message);
    EXPECT_EQ(failing != nullptr, c.message != nullptr) << c.address << " " << c.port_a;
    EXPECT_EQ(std::string(message ? message : ""), std::string(c.message ? c.message : "")) << c.address;
  }
  // No unit is enumerated under the configuration's name: the flash stops
  // with its console line, before any question.
  ZQ_Ref<ZDAQ_DAQ_Device_Configuration> ue9(static_cast<ZDAQ_DAQ_Device_Configuration *>(
      ZDAQ_new_configuration_of_class(ZDAQ_DAQ_UE9_Configuration::KOF_class_record())));
  e->ACQR_bind_unit_editor_configuration(owner.get(), ue9.get());
  const int before = zdaqt_panels().alerts_shown;
  testing::internal::CaptureStdout();
  e->ACQR_flash_unit(nullptr);
  e->ACQR_update_network_settings();
  // One line from each of the two calls, in order. Both stop before they ask anything or send
  // settings.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "No unit available\nNo unit available with proper id.\n");
  EXPECT_EQ(zdaqt_panels().alerts_shown, before);
  // The field still has the text of the last row, so the stopped update did not refill or clear
  // it.
  EXPECT_EQ(acqrt_text(e->ip_address_field), "10.0.0.2");
}

TEST_F(Acqrt_Fixture, SimulationSlidersAndSteppersTrackEachOtherAndTheInputCountTurnsInputsOn) {
  ZQ_Ref<ACQR_Acquisition_Control_Editor> owner = inspector<ACQR_Acquisition_Control_Editor>();
  owner->KOT_attach_to_graphic(graph);
  ZQ_Ref<ZDAQ_DAQ_Simulation_Configuration> sim(static_cast<ZDAQ_DAQ_Simulation_Configuration *>(
      ZDAQ_new_configuration_of_class(ZDAQ_DAQ_Simulation_Configuration::KOF_class_record())));
  // The count is set before the defaults, so that the defaults make a state for each of the 16
  // inputs.
  sim->set_ZDAQ_number_of_analog_inputs(16);
  sim->ZDAQ_set_defaults();
  ZQ_Ref<ACQR_Simulation_Unit_Editor> e(static_cast<ACQR_Simulation_Unit_Editor *>(
      HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(ACQR_Simulation_Unit_Editor::KOF_class_record(), owner.get(), 0)));
  for (uint32_t i = 0; i < ACQR_SIMULATION_PARAMETERS; ++i) {
    e->parameter_sliders[i] = keep((new HK_Slider_Behavior)->KOF_init());
    e->parameter_steppers[i] = keep((new HK_Stepper_Behavior)->KOF_init());
  }
  e->input_count_popup = popup(16);
  e->ACQR_bind_unit_editor_configuration(owner.get(), sim.get());
  // This call prepares the controls, among them the tags, and the next one fills in the values of
  // the configuration.
  e->HKE_update_controls();
  e->KOT_update_controls();
  // A control's tag is the index of its parameter, and a slider and its stepper are a pair at the
  // same index.
  EXPECT_EQ(ACQR_control_tag(e->parameter_steppers[2]), 2);
  // The noise slider at 5.0 sets its stepper and applies at once.
  ACQR_set_control_value(e->parameter_sliders[0], 5.0);
  e->ACQR_parameter_changed(e->parameter_sliders[0]);
  EXPECT_EQ(ACQR_control_value(e->parameter_steppers[0]), 5.0);
  // No notice asks for Apply, since a simulation parameter takes effect while it is being moved.
  EXPECT_EQ(owner->ACQR_message(), "");
  EXPECT_EQ(e->ACQR_validate_controls(), 1);
  EXPECT_EQ(sim->get_ZDAQ_noise_amplitude(), 5.0);
  // A stepper moves its slider the same way.
  ACQR_set_control_value(e->parameter_steppers[2], 0.25);
  e->ACQR_parameter_changed(e->parameter_steppers[2]);
  EXPECT_EQ(ACQR_control_value(e->parameter_sliders[2]), 0.25);
  // Input count items: item 3 turns inputs 1-4 on, a larger item all 16.
  const uint32_t counts[][2] = {{3, 4}, {15, 16}, {0, 1}};
  for (const auto &c : counts) {
    ACQR_select_popup_item(e->input_count_popup, c[0]);
    e->ACQR_validate_controls();
    KOF_Unsigned_Array *states = sim->get_ZDAQ_analog_input_channel_states();
    uint32_t on = 0;
    for (uint32_t i = 0; i < states->length; ++i) on += states->elements[i];
    EXPECT_EQ(on, c[1]) << c[0];
    // Together with the sum, this shows that the on states reach up to the chosen count and not
    // beyond it.
    EXPECT_EQ(states->elements[c[1] - 1], 1u) << c[0];
  }
}

TEST_F(Acqrt_Fixture, TheDerivedTabMapsCodesHoldsAveragingLengthsAndRefusesValuesThatAreNotFinite) {
  ZQ_Ref<ACQR_Channel_Derivation_Editor> e = inspector<ACQR_Channel_Derivation_Editor>();
  // Only slot 0 gets controls. The other slots stay without any, which the page has to accept when
  // it fills and reads its rows.
  e->derived_type_popups->elements[0] = popup(ACQR_DERIVED_TYPE_ITEMS);
  e->average_type_popups->elements[0] = popup(ACQR_AVERAGE_TYPE_ITEMS);
  e->average_length_fields->elements[0] = field();
  e->low_trigger_fields->elements[0] = field();
  e->data_scale_fields->elements[0] = field();
  e->KOT_attach_to_graphic(graph);
  ZDAQ_DAQ_Channel_Derivation_Preferences *record = e->get_ACQR_preferences_archive()->get_ZDAQ_derivation_preferences();
  ZDAQ_DAQ_Channel_Derivation_Preferences *copy = e->get_ACQR_derivation_working_copy();
  ASSERT_NE(record, nullptr);
  // Codes shown by item and stored back: code 0 is item 17, 1102 item 12.
  copy->get_ZDAQ_derived_types()->elements[0] = 0;
  copy->get_ZDAQ_average_types()->elements[0] = 1102;
  // Both tabs are filled, because either Apply checks the fields of both.
  e->ACQR_update_mapping_page();
  e->ACQR_update_derived_page();
  EXPECT_EQ(ACQR_popup_item(ACQR_slot(e->derived_type_popups, 0)), 17u);
  EXPECT_EQ(ACQR_popup_item(ACQR_slot(e->average_type_popups, 0)), 12u);
  EXPECT_EQ(acqrt_text(ACQR_slot(e->low_trigger_fields, 0)), "2");
  // Averaging lengths: held to 3 .. 1000 (200 above) with averaging, as
  // typed without; what is kept is shown and applied.
  const struct {
    uint32_t average_item;
    const char *typed;
    uint32_t stored;
  } lengths[] = {{1, "2", 3}, {1, "5000", 200}, {1, "1000", 1000}, {0, "2", 2}, {0, "5000", 5000}};
  for (const auto &c : lengths) {
    ACQR_select_popup_item(ACQR_slot(e->average_type_popups, 0), c.average_item);
    acqrt_type(ACQR_slot(e->average_length_fields, 0), c.typed);
    e->ACQR_apply(nullptr);
    EXPECT_EQ(record->get_ZDAQ_average_lengths()->elements[0], c.stored) << c.typed;
    EXPECT_EQ(acqrt_text(ACQR_slot(e->average_length_fields, 0)), std::to_string(c.stored)) << c.typed;
  }
  EXPECT_EQ(record->get_ZDAQ_derived_types()->elements[0], 0u);
  EXPECT_EQ(last_history_title(), "Channel Derived Settings");
  // A typed infinite trigger is put back with its message; a number asks
  // for Apply.
  acqrt_type(ACQR_slot(e->low_trigger_fields, 0), "inf");
  // Compares what was typed with what can be kept: the infinite value is reported and the field
  // shows 2 again, taken from the working copy.
  e->ACQR_low_trigger_changed(ACQR_slot(e->low_trigger_fields, 0));
  EXPECT_EQ(messages(), std::vector<std::string>{"Low trigger must be a valid decimal number.\n"});
  EXPECT_EQ(acqrt_text(ACQR_slot(e->low_trigger_fields, 0)), "2");
  acqrt_type(ACQR_slot(e->low_trigger_fields, 0), "3.5");
  e->ACQR_low_trigger_changed(ACQR_slot(e->low_trigger_fields, 0));
  EXPECT_EQ(e->ACQR_message(), ACQR_APPLY_NOTICE);
  // Either Apply refuses an invalid field of either tab and stores nothing.
  const struct {
    const char *scale;
    const char *length;
    bool derived_apply;
    const char *message;
  } refusals[] = {{"abc", "5", true, ACQR_DERIVED_FIELD_MESSAGE},
                  {"nan", "5", false, ACQR_MAPPING_FIELD_MESSAGE},
                  {"1", "12x", true, ACQR_DERIVED_FIELD_MESSAGE}};
  for (const auto &c : refusals) {
    companion->messages.clear();
    acqrt_type(ACQR_slot(e->data_scale_fields, 0), c.scale);
    acqrt_type(ACQR_slot(e->average_length_fields, 0), c.length);
    if (c.derived_apply)
      e->ACQR_apply(nullptr);
    else
      e->ACQR_apply_data_map(nullptr);
    EXPECT_EQ(messages(), std::vector<std::string>{c.message}) << c.scale << " " << c.length;
    // The field has read 3.5 since the change above, but the record still has 2, so none of the
    // three refusals stored the valid fields along the way.
    EXPECT_DOUBLE_EQ(record->get_ZDAQ_low_trigger_values()->elements[0], 2.0) << c.scale;
  }
}

TEST_F(Acqrt_Fixture, TheMappingTabRoundsTheSampleIntervalAtOnceAndKeepsAValidDataMapShown) {
  ZQ_Ref<ACQR_Channel_Derivation_Editor> e = inspector<ACQR_Channel_Derivation_Editor>();
  e->sample_interval_field = field();
  // One item more than there are maps, so that item 16 can be chosen although no map belongs to
  // it.
  e->data_map_index_popup = popup(ACQR_DERIVATION_SLOTS + 1);
  e->KOT_attach_to_graphic(graph);
  ZDAQ_DAQ_Channel_Mapping_Preferences *record = e->get_ACQR_mapping_record();
  ASSERT_NE(record, nullptr);
  // The interval is held between 1 millisecond and 120 seconds and kept in whole milliseconds:
  // 1.2345 is stored and shown as 1.234, and 0.0004 is raised to 0.001. Infinity is refused and
  // leaves the 120 of the row before.
  const struct {
    const char *typed;
    uint64_t second, nanosecond;
    const char *shown;
  } intervals[] = {{"1.2345", 1, 234000000, "1.234"}, {"0.0004", 0, 1000000, "0.001"},
                   {"500", 120, 0, "120"},             {"10000000", 120, 0, "120"},
                   {"inf", 120, 0, "120"},             {"-3", 0, 1000000, "0.001"}};
  for (const auto &c : intervals) {
    companion->messages.clear();
    const uint32_t entries = history_count();
    acqrt_type(e->sample_interval_field, c.typed);
    e->ACQR_sample_interval_changed(e->sample_interval_field);
    EXPECT_EQ(record->get_ZDAQ_sample_interval().second, c.second) << c.typed;
    EXPECT_EQ(record->get_ZDAQ_sample_interval().nanosecond, c.nanosecond) << c.typed;
    EXPECT_EQ(acqrt_text(e->sample_interval_field), c.shown) << c.typed;
    const bool refused = std::string(c.typed) == "inf";
    // Each accepted entry makes its own history step, even when it stores the 120 seconds already
    // there. A refused one makes none.
    EXPECT_EQ(history_count(), refused ? entries : entries + 1) << c.typed;
    EXPECT_EQ(messages().size(), refused ? 1u : 0u) << c.typed;
  }
  // The chosen channel's map is the one the table shows; an item past the
  // sixteen maps keeps the map shown.
  KOF_Object_Array *maps = e->get_ACQR_mapping_working_copy()->get_ZDAQ_data_maps();
  // Item 3 comes first and is valid; item 16 then has to leave everything at 3, the index, the
  // pop-up and the map given to the table.
  for (const uint32_t item : {3u, 16u}) {
    ACQR_select_popup_item(e->data_map_index_popup, item);
    e->ACQR_data_map_index_changed(e->data_map_index_popup);
    EXPECT_EQ(e->get_ACQR_data_map_index(), 3u) << item;
    EXPECT_EQ(ACQR_popup_item(e->data_map_index_popup), 3u) << item;
    // The page hands out the map of the working copy itself, so rows typed into the table change
    // that copy directly.
    EXPECT_EQ(static_cast<ZQ_Root *>(e->ACQR_current_data_map()), maps->elements[3]) << item;
  }
  // Stands for the notice the mapping table sends after an edit. It raises the Apply notice on
  // this tab, and reverting takes it away.
  e->ACQR_note_data_map_change(nullptr);
  EXPECT_EQ(e->ACQR_data_map_message(), ACQR_APPLY_NOTICE);
  e->ACQR_revert_data_map(nullptr);
  EXPECT_EQ(e->ACQR_data_map_message(), "");
  // A field's text check: a finite number passes and asks for Apply on
  // the tab filled last (Mapping), anything else fails quietly.
  e->ACQR_update_mapping_page();
  // The valid number comes last, because its notice stays and would spoil the empty message
  // expected for the others. "1e400" is too large for a double, and a decimal comma is not
  // accepted.
  for (const char *typed : {"inf", "1e400", "2,5", "2.5"}) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(typed));
    const bool number = std::string(typed) == "2.5";
    // A return of 0 means the text is accepted and 1 that it is refused.
    EXPECT_EQ(e->KOT_validate_text_value_context(text.get(), nullptr), number ? 0u : 1u) << typed;
    EXPECT_EQ(e->ACQR_data_map_message(), number ? ACQR_APPLY_NOTICE : "") << typed;
  }
  // The other tab's message line is still empty, so the notice went only to the tab filled last.
  EXPECT_EQ(e->ACQR_message(), "");
}

namespace {

// The unit page with test-made name controls over an enumerator of the
// URL and simulation services.
struct Acqrt_Unit_Page {
  // Sets up the unit page over an enumerator of its own, so the list of units does not depend on
  // the machine. Without units the enumerator is empty and the page has only "None" to offer.
  ZQ_Ref<ACQR_Unit_Device_Preferences_Editor> editor;
  ZQ_Ref<ZDAQ_DAQ_Service_Enumerator> enumerator;
  Acqrt_Unit_Page(Acqrt_Fixture &f, bool with_units)
      : editor(f.inspector<ACQR_Unit_Device_Preferences_Editor>()),
        enumerator(static_cast<ZDAQ_DAQ_Service_Enumerator *>((new ZDAQ_DAQ_Service_Enumerator)->KOF_init())) {
    if (with_units) enumerator->ZDAQ_register_services_hardware_url_simulation(0, 1);
    // Must follow the registration, because the units are listed from the services known at this
    // moment.
    enumerator->ZDAQ_enumerate();
    editor->device_enumerator = enumerator.get();
    // Starts without items, as the page itself builds the list from the enumerator.
    editor->device_name_popup = f.popup(0);
    editor->device_name_field = f.field();
    // The tabs are built before the attach, so that the attach finds them when it updates the
    // page.
    editor->HKE_build_tabs();
    editor->KOT_attach_to_graphic(f.graph);
  }
  // Lists the titles with " -" after those that are disabled, so one comparison covers text, order
  // and state.
  std::vector<std::string> items() {
    std::vector<std::string> out;
    HK_Popup_Button_Qualifier *p = static_cast<HK_Popup_Button_Qualifier *>(editor->device_name_popup);
    for (uint32_t i = 0; i < p->get_HK_item_count(); ++i)
      out.push_back(p->HK_item_at_index(i)->get_HK_title()->KOF_utf8_value() +
                    (ACQR_popup_item_enabled(p, i) ? "" : " -"));
    return out;
  }
  const char *unit_editor_class() {
    ACQR_Unit_Attributes_Editor *shown = editor->get_ACQR_current_unit_editor();
    return shown ? shown->get_KOF_class()->name : "";
  }
  // Gives the position in the enumerator's list. The pop-up has "None" in front, so a unit's item
  // is this index plus 1.
  int32_t index_of(const char *name) {
    ZQ_Ref<KOF_String> text(KOF_new_string(name));
    return enumerator->ZDAQ_index_of_device_name(text.get());
  }
};

}  // namespace

TEST_F(Acqrt_Fixture, TheDevicePopupListsNoneTheMissingUnitAndUnitsWithTheirStatus) {
  {
    // The first page lives in its own block, so it is gone before the second one with units is
    // attached to the same graph.
    Acqrt_Unit_Page page(*this, false);
    page.editor->ACQR_update_main_page();
    EXPECT_EQ(page.items(), std::vector<std::string>{"None"});
    EXPECT_STREQ(page.unit_editor_class(), "ACQR_No_Unit_Editor");
    // A recorded unit that is not found stays as a disabled item and gets
    // the editor of units not enumerated; choosing it selects no unit.
    ZDAQ_DAQ_Unit_Device_Attributes *edited = page.editor->ACQR_unit_edited_record();
    ZQ_Ref<KOF_String> gone(KOF_new_string("Gone Unit"));
    ZQ_Ref<ZDAQ_DAQ_Device_Configuration_Base> made(ZDAQ_new_configuration_of_class(
        ZDAQ_DAQ_Simulation_Configuration::KOF_class_record()));
    auto *configuration = static_cast<ZDAQ_DAQ_Device_Configuration *>(made.get());
    configuration->set_ZDAQ_unit_name(gone.get());
    // The configuration has to be in the record's list and also be the selected one; then the page
    // shows its name although no unit answers to it.
    edited->get_ZDAQ_unit_configurations()->KOF_object_array_append_element(configuration);
    edited->set_ZDAQ_selected_configuration(configuration);
    page.editor->ACQR_update_main_page();
    EXPECT_EQ(page.items(), (std::vector<std::string>{"None", "Gone Unit -"}));
    EXPECT_EQ(ACQR_popup_item(page.editor->device_name_popup), 1u);
    EXPECT_STREQ(page.unit_editor_class(), "ACQR_Nonenumerated_Unit_Editor");
    page.editor->ACQR_device_name_changed(page.editor->device_name_popup);
    // The missing unit has an item but no place among the units, so choosing it gives -1 and
    // leaves the page with its notice.
    EXPECT_EQ(page.editor->get_ACQR_selected_unit_index(), -1);
    EXPECT_EQ(page.editor->ACQR_message(), ACQR_DEVICE_NOTICE);
    // Clears the selection in the shared archive, so that the second page does not list the
    // missing unit as an additional item.
    edited->set_ZDAQ_selected_configuration(nullptr);
  }
  Acqrt_Unit_Page page(*this, true);
  KOF_Object_Array *units = page.enumerator->get_ZDAQ_units();
  ASSERT_GE(units->length, 2u);
  // A unit with an error stays in the list, with the code in brackets after its name, and cannot
  // be chosen.
  static_cast<ZDAQ_DAQ_Unit *>(units->elements[0])->set_ZDAQ_error_code(5);
  page.editor->ACQR_update_main_page();
  const std::vector<std::string> items = page.items();
  // One item for "None" and one for each unit.
  ASSERT_EQ(items.size(), units->length + 1);
  const std::string first = KOF_text(page.enumerator->get_ZDAQ_device_names()->elements[0]);
  EXPECT_EQ(items[1], first + " (5) -");
  const int32_t simulation = page.index_of("Simulation Unit 1");
  ASSERT_GE(simulation, 0);
  EXPECT_EQ(items[simulation + 1], "Simulation Unit 1");
  static_cast<ZDAQ_DAQ_Unit *>(units->elements[0])->set_ZDAQ_error_code(0);
}

TEST_F(Acqrt_Fixture, SwitchingUnitsDuringAnAcquisitionAsksAndCancelKeepsTheUnitAndDeviceType) {
  Acqrt_Unit_Page page(*this, true);
  ACQR_Unit_Device_Preferences_Editor *e = page.editor.get();
  ZDAQ_DAQ_Unit_Device_Attributes *edited = e->ACQR_unit_edited_record();
  ZDAQ_DAQ_Main_Preferences *main = e->get_ACQR_preferences_archive()->get_ZDAQ_main_preferences();
  e->ACQR_update_main_page();
  // Without an acquisition the chosen unit is applied at once.
  const int32_t simulation = page.index_of("Simulation Unit 1");
  ASSERT_GE(simulation, 0);
  ACQR_select_popup_item(e->device_name_popup, uint32_t(simulation) + 1);
  e->ACQR_device_name_changed(e->device_name_popup);
  EXPECT_STREQ(page.unit_editor_class(), "ACQR_Simulation_Unit_Editor");
  // Choosing an item only sets the page's own selection. The archive's record gets its
  // configuration with Apply, which is checked next.
  ASSERT_NE(e->get_ACQR_selected_configuration(), nullptr);
  e->ACQR_apply(e->apply_button);
  ASSERT_NE(edited->get_ZDAQ_selected_configuration(), nullptr);
  EXPECT_EQ(KOF_text(edited->get_ZDAQ_selected_configuration()->get_ZDAQ_unit_name()), "Simulation Unit 1");
  EXPECT_EQ(last_history_title(), "Device Unit ID");
  // Acquiring with a unit device: another unit asks, Cancel keeps both.
  e->ACQR_update_main_page();
  main->set_ZDAQ_device_type(ZDAQ_DEVICE_TYPE_UNIT);
  // The page asks only while a unit device is acquiring, so device type and run state are both
  // set. No device runs here; the state is written by hand.
  e->get_ACQR_data_controller()->set_HK_run_state(ACQR_ACQUIRING_STATE);
  ACQR_select_popup_item(e->device_name_popup, 0);
  e->ACQR_device_name_changed(e->device_name_popup);
  // The page already shows the editor for no unit before the question is asked. Only the record
  // and the device type wait for the answer.
  EXPECT_STREQ(page.unit_editor_class(), "ACQR_No_Unit_Editor");
  e->ACQR_apply(e->apply_button);
  EXPECT_EQ(zdaqt_panels().title, ACQR_SWITCH_DEVICE_TITLE);
  EXPECT_EQ(zdaqt_panels().buttons, (std::vector<std::string>{"Switch Device", "Cancel"}));
  alert()->KOT_choose_second_button(nullptr);
  EXPECT_EQ(main->get_ZDAQ_device_type(), ZDAQ_DEVICE_TYPE_UNIT);
  // Checked before the name is read through it, since a wrong switch to no unit would leave null
  // here.
  ASSERT_NE(edited->get_ZDAQ_selected_configuration(), nullptr);
  EXPECT_EQ(KOF_text(edited->get_ZDAQ_selected_configuration()->get_ZDAQ_unit_name()), "Simulation Unit 1");
  // Puts back the state set by hand above, so that the tear-down does not meet a controller that
  // seems to be acquiring.
  e->get_ACQR_data_controller()->set_HK_run_state(HK_RUN_STOPPED);
}

TEST_F(Acqrt_Fixture, TheSimulationSliderOnTheDevicePageReachesTheRunningSourceAtOnce) {
  Acqrt_Unit_Page page(*this, true);
  ACQR_Unit_Device_Preferences_Editor *e = page.editor.get();
  ZDAQ_DAQ_Unit_Device_Attributes *edited = e->ACQR_unit_edited_record();
  e->ACQR_update_main_page();
  const int32_t simulation = page.index_of("Simulation Unit 1");
  ASSERT_GE(simulation, 0);
  ACQR_select_popup_item(e->device_name_popup, uint32_t(simulation) + 1);
  e->ACQR_device_name_changed(e->device_name_popup);
  e->ACQR_apply(e->apply_button);
  // The page makes the editor that suits the chosen unit. The cast checks the kind before its
  // sliders are set.
  auto *editor = dynamic_cast<ACQR_Simulation_Unit_Editor *>(e->get_ACQR_current_unit_editor());
  ASSERT_NE(editor, nullptr);
  // The unit editor exists only after the unit was chosen, so its controls are added late and the
  // two updates below have to be called by hand.
  for (uint32_t i = 0; i < ACQR_SIMULATION_PARAMETERS; ++i) {
    editor->parameter_sliders[i] = keep((new HK_Slider_Behavior)->KOF_init());
    editor->parameter_steppers[i] = keep((new HK_Stepper_Behavior)->KOF_init());
  }
  editor->HKE_update_controls();
  editor->KOT_update_controls();
  HK_Data_Source *source = e->get_ACQR_data_controller()->get_HK_data_source();
  ASSERT_NE(source, nullptr);
  // Cleared first, because applying the unit may have set it already; after the slider moves it
  // has to be 1 again.
  source->set_HK_settings_changed(0);
  // The slider applies through the page: the archive's configuration of
  // the unit holds 5.0 and the source restages its settings.
  ACQR_set_control_value(editor->parameter_sliders[0], 5.0);
  editor->ACQR_parameter_changed(editor->parameter_sliders[0]);
  EXPECT_EQ(ACQR_control_value(editor->parameter_steppers[0]), 5.0);
  // Read from the archive's record, not from the editor, and without pressing Apply, so the
  // slider's change has gone all the way through the page.
  auto *stored = dynamic_cast<ZDAQ_DAQ_Simulation_Configuration *>(edited->get_ZDAQ_selected_configuration());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->get_ZDAQ_noise_amplitude(), 5.0);
  EXPECT_EQ(source->get_HK_settings_changed(), 1);
}

TEST_F(Acqrt_Fixture, AFirstFamilyUsbUnitOnTheDevicePageGetsItsEditorAndItsTotalRateLimit) {
  // One U12 plugged into the fake USB transport, listed by its service.
  // The facility's services keep what they opened until the fixture ends,
  // so the transport outlives the test.
  static ZQP_Fake_USB_Transport *transport = new ZQP_Fake_USB_Transport;
  ZQP_USB_Transport *previous = ZQP_set_usb_transport(transport);
  // Takes the pause out of exclusive USB access for the test and keeps the old length for
  // restoring it.
  const uint32_t previous_pause = ZDAQ_usb_set_exclusive_pause(0);
  ZQP_Fake_USB_Transport::Device_Setup setup;
  setup.vendor_id = 0x0CD5;
  setup.product_id = 1;
  setup.release_number = 2;
  setup.report_descriptor.assign(0x45, 0);
  setup.report_descriptor[0x0F] = 0x34;
  setup.report_descriptor[0x10] = 0x12;
  setup.hid_descriptor = {9, 0x21, 0x10, 0x01, 0, 1, 0x22, 0x45, 0};
  // Plugged in before the page exists, so the service finds the unit when the page asks for its
  // list.
  transport->plug(setup);
  {
    // The page asks the facility's enumerator, whose USB service has the
    // plugged unit.
    Acqrt_Unit_Page page(*this, false);
    ACQR_Unit_Device_Preferences_Editor *e = page.editor.get();
    // With no enumerator of its own the page uses the facility's, and that one looks at the USB
    // transport installed above.
    e->device_enumerator = nullptr;
    e->ACQR_update_main_page();
    ZDAQ_DAQ_Service_Enumerator *found = e->ACQR_device_enumerator();
    ASSERT_NE(found, nullptr);
    KOF_Object_Array *units = found->get_ZDAQ_units();
    int32_t index = -1;
    // Takes the first unit of the wanted class, as the facility's list may contain others before
    // it. The index stays at -1 when there is none.
    for (uint32_t i = 0; units && i < units->length && index < 0; ++i)
      if (dynamic_cast<ZDAQ_DAQ_USB_U12_Unit *>(units->elements[i])) index = int32_t(i);
    ASSERT_GE(index, 0);
    e->ACQR_rebuild_device_popup();
    ACQR_select_popup_item(e->device_name_popup, uint32_t(index) + 1);
    e->ACQR_device_name_changed(e->device_name_popup);
    EXPECT_STREQ(page.unit_editor_class(), "ACQR_U12_Unit_Editor");
    ACQR_Unit_Attributes_Editor *u12 = e->get_ACQR_current_unit_editor();
    ASSERT_NE(u12->ACQR_device_configuration(), nullptr);
    // The unit editor works on the very configuration the page has selected, so its changes need
    // no copying before Apply.
    EXPECT_EQ(u12->ACQR_device_configuration(), static_cast<ZQ_Root *>(e->get_ACQR_selected_configuration()));
    for (uint32_t i = 0; i < ACQR_UNIT_CHANNEL_SLOTS; ++i) u12->channel_state_buttons->elements[i] = button();
    u12->clock_rate_popup = popup(ACQR_CLOCK_RATE_ITEMS);
    u12->KOT_update_controls();
    // 1000 samples per second: one channel passes, two make 2000 > 1200.
    ACQR_select_popup_item(u12->clock_rate_popup, 9);
    for (const uint32_t on : {1u, 2u}) {
      for (uint32_t i = 0; i < ACQR_UNIT_CHANNEL_SLOTS; ++i)
        ACQR_set_button_state(u12->channel_state_buttons->elements[i], i < on ? 1 : 0);
      // Counted anew for each round, so the warning is tied to the second channel and not to the
      // first.
      const int before = zdaqt_panels().alerts_shown;
      u12->ACQR_channel_rate_changed(u12->clock_rate_popup);
      EXPECT_EQ(zdaqt_panels().alerts_shown, before + (on == 2 ? 1 : 0)) << on;
    }
    EXPECT_EQ(zdaqt_panels().title, ACQR_RATE_LIMIT_TITLE);
    alert()->KOT_choose_first_button(nullptr);
  }
  // The previous transport comes back only after the page is gone, since the page may still use
  // the unit until then.
  ZQP_set_usb_transport(previous);
  ZDAQ_usb_set_exclusive_pause(previous_pause);
}

TEST_F(Acqrt_Fixture, ASerialUnitOnAPtyTakesTheSpeedTheSerialEditorApplies) {
  // Opens the master side of a terminal pair. It must not become the process's controlling
  // terminal, and reads on it must not block the test.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(master, 0);
  // The other side can be opened only after access is granted and the pair is unlocked.
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  {
    Acqrt_Unit_Page page(*this, false);
    // The serial service lists the machine's ports; the pty is added as
    // one more unit of it.
    ZDAQ_DAQ_Service *service = ZDAQSP_Service::ZDAQ_new_service();
    ASSERT_NE(service, nullptr);
    // Index 99 keeps the added unit away from the numbers of ports the machine really has.
    auto *unit = static_cast<ZDAQSP_Unit *>((new ZDAQSP_Unit)->ZDAQ_init_with_service_index(service, 99));
    ZQ_Ref<KOF_String> path(KOF_new_string(ptsname(master)));
    unit->set_ZDAQSP_tty_device_string(path.get());
    ZDAQ_set_unit_identity(unit, "Test Pty Port", "Serial Port");
    // The unit joins its service first and the service then joins the enumerator, so the
    // enumeration below lists it under its name.
    service->ZDAQ_append_unit(unit);
    page.enumerator->ZDAQ_add_service(service);
    page.enumerator->ZDAQ_enumerate();
    const int32_t index = page.index_of("Test Pty Port");
    ASSERT_GE(index, 0);
    ACQR_Unit_Device_Preferences_Editor *e = page.editor.get();
    e->ACQR_update_main_page();
    ACQR_select_popup_item(e->device_name_popup, uint32_t(index) + 1);
    e->ACQR_device_name_changed(e->device_name_popup);
    EXPECT_STREQ(page.unit_editor_class(), "ACQR_Serial_Unit_Editor");
    auto *serial = dynamic_cast<ACQR_Serial_Unit_Editor *>(e->get_ACQR_current_unit_editor());
    ASSERT_NE(serial, nullptr);
    // The speed and type controls are added once the page has made the serial editor, and then
    // filled from the configuration.
    serial->input_speed_popup = popup(23);
    serial->output_speed_popup = popup(23);
    serial->service_device_type_popup = popup(3);
    auto *chosen = dynamic_cast<ZDAQ_DAQ_Serial_Configuration *>(e->get_ACQR_selected_configuration());
    ASSERT_NE(chosen, nullptr);
    // A stored speed the list lacks shows 9600 and Apply writes 9600.
    chosen->set_ZDAQSP_input_speed(12345);
    chosen->set_ZDAQSP_output_speed(12345);
    serial->KOT_update_controls();
    EXPECT_EQ(ACQR_popup_item(serial->input_speed_popup), 14u);
    // The port is reached by its terminal path (item 0, type 1).
    ACQR_select_popup_item(serial->service_device_type_popup, 0);
    e->ACQR_apply(e->apply_button);
    auto *stored = dynamic_cast<ZDAQ_DAQ_Serial_Configuration *>(
        e->ACQR_unit_edited_record()->get_ZDAQ_selected_configuration());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->get_ZDAQSP_input_speed(), 9600u);
    EXPECT_EQ(stored->get_ZDAQSP_output_speed(), 9600u);
    // The unit opened with the stored configuration sets the line so.
    for (uint32_t i = 0; i < stored->get_ZDAQ_initialization_instructions()->length; ++i)
      stored->get_ZDAQ_initialization_instructions()->elements[i]->KOF_copy_characters_length("", 0);
    // The unit takes the stored configuration before it is initialized, because opening the port
    // uses the settings from it.
    unit->ZDAQ_configure_with_attributes_device(stored, nullptr);
    unit->ZDAQ_initialize();
    // Stops here when the port could not be opened, as the line settings read below would say
    // nothing.
    ASSERT_EQ(unit->get_ZDAQ_error_code(), 0u);
    testing::internal::CaptureStderr();
    unit->ZDAQSP_set_port_attributes();
    testing::internal::GetCapturedStderr();
    termios line{};
    // Both sides of a pseudo terminal share one set of line settings, so the master shows what the
    // unit set on its side.
    ASSERT_EQ(tcgetattr(master, &line), 0);
    EXPECT_EQ(cfgetispeed(&line), speed_t(B9600));
    EXPECT_EQ(cfgetospeed(&line), speed_t(B9600));
    // The unit closes its side while the master is still open; the master follows after the page
    // is gone.
    unit->ZDAQ_close();
  }
  close(master);
}

namespace {

// A loopback HTTP server that answers one request with the body; stopped
// and joined when it goes.
struct Acqrt_One_Reply_Server {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  // Stays 0 when any step of the setup fails, which is how the test learns of it. The constructor
  // then returns without starting the thread.
  uint16_t port = 0;
  std::thread thread;
  explicit Acqrt_One_Reply_Server(const std::string &body) {
    // The zeroed structure leaves the port at 0, so the system picks a free one; getsockname reads
    // back which. A fixed number could be in use already.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        listen(listener, 4) != 0 || getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
      return;
    port = ntohs(address.sin_port);
    // The body is copied into the thread, because the constructor's argument may be gone by the
    // time a request arrives.
    thread = std::thread([this, body] {
      const int fd = accept(listener, nullptr, nullptr);
      if (fd < 0) return;
      // One read is enough: the request is not looked at, and every request gets the same answer.
      char request[2048];
      (void)recv(fd, request, sizeof request, 0);
      // The length in the header tells the client where the body ends, and the connection is
      // closed right after sending.
      const std::string reply =
          "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
      (void)send(fd, reply.data(), reply.size(), 0);
      close(fd);
    });
  }
  ~Acqrt_One_Reply_Server() {
    // Wakes the thread if it still waits in accept because no request came; without it the join
    // could wait forever. The listener is closed after the join, so the thread never uses a closed
    // descriptor.
    if (listener >= 0) shutdown(listener, SHUT_RDWR);
    if (thread.joinable()) thread.join();
    if (listener >= 0) close(listener);
  }
};

}  // namespace

TEST_F(Acqrt_Fixture, AUrlUnitReadsTheLoopbackAddressTheUrlEditorApplies) {
  Acqrt_One_Reply_Server server("42.5");
  // Port 0 means the server could not be set up, and the address built next would lead nowhere.
  ASSERT_NE(server.port, 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/value";
  {
    Acqrt_Unit_Page page(*this, true);
    KOF_Object_Array *units = page.enumerator->get_ZDAQ_units();
    int32_t index = -1;
    for (uint32_t i = 0; i < units->length && index < 0; ++i)
      if (dynamic_cast<ZDAQ_DAQ_URL_Unit *>(units->elements[i])) index = int32_t(i);
    ASSERT_GE(index, 0);
    ACQR_Unit_Device_Preferences_Editor *e = page.editor.get();
    e->ACQR_update_main_page();
    ACQR_select_popup_item(e->device_name_popup, uint32_t(index) + 1);
    e->ACQR_device_name_changed(e->device_name_popup);
    auto *editor = dynamic_cast<ACQR_URL_Unit_Editor *>(e->get_ACQR_current_unit_editor());
    ASSERT_NE(editor, nullptr);
    // Only channel 0 gets an address field and a button; the other slots of the editor stay
    // without controls.
    editor->url_fields->elements[0] = field();
    editor->channel_state_buttons->elements[0] = button();
    // Fills the controls from the configuration, so it has to come before the typing, which it
    // would overwrite.
    editor->KOT_update_controls();
    acqrt_type(editor->url_fields->elements[0], url.c_str());
    ACQR_set_button_state(editor->channel_state_buttons->elements[0], 1);
    e->ACQR_apply(e->apply_button);
    auto *stored = dynamic_cast<ZDAQ_DAQ_URL_Configuration *>(
        e->ACQR_unit_edited_record()->get_ZDAQ_selected_configuration());
    ASSERT_NE(stored, nullptr);
    // The address has gone from the field through Apply into the archive's record, exactly as
    // typed.
    EXPECT_EQ(KOF_text(stored->get_ZDAQ_channel_value_urls()->KOF_string_list_element_at_index(0)), url);
    // The unit configured from the archive reads the served value.
    auto *unit = static_cast<ZDAQ_DAQ_URL_Unit *>(units->elements[index]);
    ZQ_Ref<KOF_Double_Array> voltages((new KOF_Double_Array)->KOF_init_with_length(4));
    // The unit writes its readings into this array, so the array has to be in place before the
    // time step.
    unit->set_ZDAQ_voltages(voltages.get());
    unit->ZDAQ_configure_with_attributes_device(stored, nullptr);
    // One step fetches the address and turns the text of the reply into the number for channel 0.
    // 42.5 has an exact binary form.
    unit->ZDAQ_perform_single_time_step_operations();
    EXPECT_DOUBLE_EQ(voltages->elements[0], 42.5);
    // Takes the array away from the unit before the local reference ends, so the unit does not go
    // on using it.
    unit->set_ZDAQ_voltages(nullptr);
  }
}

TEST(AcqrStart, TheStartListNamesLoadedClassesAndTheRegistryNamesResolve) {
  ASSERT_EQ(ACQR_start_class_count(), 19u);
  for (uint32_t i = 0; i < ACQR_start_class_count(); ++i)
    EXPECT_NE(KOF_class_from_name(ACQR_start_class_name_at(i)), nullptr) << ACQR_start_class_name_at(i);
  // Called twice because starting again must do no harm; the names have to resolve afterwards just
  // the same.
  ACQR_start_library(1);
  ACQR_start_library(1);
  EXPECT_EQ(std::string(ACQR_Strip_Chart_Inspector::ACQR_editor_class_name_at(7)), "ACQR_Spectrum_Inspector");
  // The list of editor classes ends at index 7, and an index past the end gives null, which a
  // caller can use to stop.
  EXPECT_EQ(ACQR_Strip_Chart_Inspector::ACQR_editor_class_name_at(8), nullptr);
  // The kind descriptor's inspectors of editor variants 2 and 3 resolve by
  // name now, as do the graph preferences the tabs open.
  for (const char *name : {"ACQR_Strip_Chart_Inspector", "ACQR_Strip_Chart_Spectrum_Inspector",
                           "ACQR_Graph_Preferences_Editor", "ACQR_Spectrum_Inspector", "ACQR_Graphic_Inspector",
                           "ACQR_Preferences_Editor", "ACQR_Acquisition_Control_Editor",
                           "ACQR_Output_Preferences_Editor", "ACQR_Channel_Derivation_Editor",
                           "ACQR_Unit_Device_Preferences_Editor", "ACQR_Device_Preferences_Editor"}) {
    ZQ_Ref<KOF_String> text(KOF_new_string(name));
    ZQ_Class *cls = KOT_editor_class_for_name(text.get());
    ASSERT_NE(cls, nullptr) << name;
    // Each name must lead to a class derived from the common graphic inspector, so a name that
    // resolves to some unrelated class fails as well.
    EXPECT_TRUE(cls->KOF_is_subclass_of_class(ACQR_Graphic_Inspector::KOF_class_record())) << name;
  }
}
