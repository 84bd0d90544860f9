// The strip-chart document controllers on the sample strip-chart book: set
// up, backup and restore through a saved and reopened book with the
// "Backup Was Found" alert, start at opening, the display interval, and
// the spectrum controller's link; and the acquisition monitor's alerts.
#include "daq/devices/zdaq_acquisition_source.h"
#include "daq/devices/zdaq_device.h"
#include "daq/devices/zdaq_service.h"
#include "daq/strip/zdaq_acquisition_alerts.h"
#include "daq/strip/zdaq_data_controller.h"
#include "daq/strip/zdaq_document_controllers.h"
#include "daq/tests/zdaq_document_test_support.h"
#include "engine/acquisition/hk_backstore_file_set.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/threads/kof_thread.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/model/view/kot_selector_manager.h"

#include <filesystem>

namespace zdaq_document_test {
ZQ_DEFINE_CLASS(ZDAQT_Alert_Panel, KOT_Alert_Selector, {}, {})
ZQ_DEFINE_CLASS(ZDAQT_Note_Panel, KOT_Information_Selector, {}, {})
}  // namespace zdaq_document_test

using namespace zdaq_document_test;

namespace {

// A controller arranging the fixture's graph, with an archive of defaults
// changed by `configure`.
template <typename Configure>
ZDAQ_DAQ_Acquisition_Document_Controller *zdaqt_arrange(KOT_Graphic_Master *graph, Configure configure) {
  // The controller begins with the reference from its creation, and set_KOT_arranger below hands
  // that reference to the source part. The returned pointer is therefore borrowed: a test releases
  // it only after taking it back out of the graph, as the spectrum test does.
  auto *controller = static_cast<ZDAQ_DAQ_Acquisition_Document_Controller *>(
      (new ZDAQ_DAQ_Acquisition_Document_Controller)->KOF_init());
  // This local reference ends on return, while the tests go on reading and changing the same
  // preferences through the controller's preferences_archive.
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> archive(ZDAQ_DAQ_Preferences_Archive::ZDAQ_new_default_archive());
  // The signal generator is chosen before configure runs so that a test can still override it, as
  // the error alert test does with the unit device type.
  archive->get_ZDAQ_main_preferences()->set_ZDAQ_device_type(ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR);
  configure(archive.get());
  controller->set_ZDAQ_owner(archive.get());
  controller->set_KOT_master(graph);
  // The source part takes the reference over (and does not release the
  // arranger it had: a decoded one goes here).
  KOT_Graphic_Source *source = graph->get_KOT_source_part();
  // The old arranger is detached before it is released, so the source part is never left pointing
  // at an object whose last reference may just have gone.
  if (KOT_Arranger *old = source->get_KOT_arranger()) {
    source->set_KOT_arranger(nullptr);
    old->KOF_release();
  }
  source->set_KOT_arranger(controller);
  return controller;
}

// The cast gives null when the graph's arranger is absent or of another class, so a non-null
// result after reopening also shows that the book decoded a controller of the expected class.
ZDAQ_DAQ_Acquisition_Document_Controller *zdaqt_arranger_of(KOT_Graphic_Master *graph) {
  return dynamic_cast<ZDAQ_DAQ_Acquisition_Document_Controller *>(graph->get_KOT_source_part()->get_KOT_arranger());
}

// Rows handed to the store as the source hands them, then flushed.
void zdaqt_add_rows(HK_Backstore_Row_Store *store, uint32_t rows) {
  // The channel count is taken from the store so that the width of sample_values and the store's
  // row width agree in the loops below.
  ZQ_Ref<HK_Data_Source> source((new HK_Data_Source)->HK_init_with_data_repository_threaded(store, 0));
  source->set_HK_channel_count(store->get_HK_channel_count());
  for (uint32_t row = 0; row < rows; ++row) {
    source->sample_time = 1000 + row;
    source->sample_number = row;
    // Each value encodes its place: row 2 of a three-channel store holds 20, 21 and 22, with time
    // 1002 and sample number 2.
    for (uint32_t c = 0; c < store->get_HK_channel_count(); ++c) source->sample_values[c] = 10 * row + c;
    store->HK_add_row_from_source(source.get());
  }
  // The leftover-backup test closes the document straight after this and then counts the rows
  // found in the files, so no row may still be waiting in the store.
  store->HK_flush_rows();
}

// A controller that has not been set up has no data controller. It counts as not running, which
// lets the tests ask before or after setup without a null check.
bool zdaqt_running(ZDAQ_DAQ_Acquisition_Document_Controller *controller) {
  return controller->get_ZDAQ_data_controller() &&
         controller->get_ZDAQ_data_controller()->get_HK_run_state() == HK_RUN_RUNNING;
}

}  // namespace

// Leftover backup files of three rows beside a book saved with backup type
// 2: the book reopens with the alert, and each answer does what it says.
TEST_F(Zdaqt_Book_Fixture, AReopenedBookWithLeftoverBackupFilesAsksAndEachAnswerActs) {
  // Answers are numbered from 1 in button order, so answer 2 means "Restore And Stop" in this list
  // but "Remove Backup" in the shorter one. Answer 0 stands for a dismissed alert.
  const std::vector<std::string> three = {"Restore And Continue", "Restore And Stop", "Remove Backup And Continue"};
  const std::vector<std::string> two = {"Restore", "Remove Backup"};
  // The saved acquiring flag decides which button list is expected: three choices when the book
  // was acquiring, two when it was not. Restoring and stopping is the one case that also changes
  // the device type to none; the others keep the signal generator.
  struct Case {
    const char *what;
    uint8_t acquiring;
    uint32_t answer;
    std::vector<std::string> buttons;
    uint32_t rows;
    uint32_t device_type;
    uint8_t acquiring_after;
  } cases[] = {
      {"restore and stop", 1, 2, three, 3, ZDAQ_DEVICE_TYPE_NONE, 0},
      {"restore", 0, 1, two, 3, ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR, 0},
      {"remove backup", 0, 2, two, 0, ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR, 0},
      {"dismissed without an answer keeps the data", 0, 0, two, 3, ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A first run keeps a backup of three rows.
    open();
    // The first run uses the type that always backs up, because the asking type attaches no files
    // when there are none to find.
    auto *first = zdaqt_arrange(graph, [](ZDAQ_DAQ_Preferences_Archive *a) {
      a->get_ZDAQ_main_preferences()->set_ZDAQ_backup_type(ZDAQ_BACKUP_ALWAYS);
    });
    first->KOT_prepare_for_document(nullptr);
    // Both checks are assertions because the rest of the case has no meaning without a file set
    // and a name to find it by after reopening.
    ASSERT_NE(first->get_ZDAQ_existing_backup_file_set(), nullptr);
    ASSERT_GT(first->get_ZDAQ_backup_name()->length, 0u);
    zdaqt_add_rows(first->get_ZDAQ_row_store(), 3);
    ZDAQ_DAQ_Main_Preferences *main = first->preferences_archive->get_ZDAQ_main_preferences();
    // The type changes to asking only once the files exist and hold rows. The saved book then
    // reopens with a leftover backup and a question to put, instead of simply backing up again.
    main->set_ZDAQ_backup_type(ZDAQ_BACKUP_ASK);
    main->set_ZDAQ_is_acquiring(c.acquiring);
    save();
    open();  // the first run ends with its document

    // The log is cleared after the reopening and before the preparation, so the count of one alert
    // below belongs to this preparation alone.
    zdaqt_panels() = Zdaqt_Panel_Log{};
    ZDAQ_DAQ_Acquisition_Document_Controller *controller = zdaqt_arranger_of(graph);
    ASSERT_NE(controller, nullptr);
    controller->KOT_prepare_for_document(nullptr);
    EXPECT_EQ(zdaqt_panels().alerts_shown, 1);
    EXPECT_EQ(zdaqt_panels().title, "Backup Was Found");
    EXPECT_EQ(zdaqt_panels().buttons, c.buttons);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and leaves the rest of the message free.
    EXPECT_EQ(zdaqt_panels().message.rfind("A backup file of a previous acquisition has been found.", 0), 0u);
    // No panel really closes here. The test clears the showing flag itself and then delivers the
    // answer straight to the controller's handler, as an ending alert would.
    zdaqt_panels().alert_showing = false;
    controller->ZDAQ_backup_alert_did_end(zdaqt_answer(c.answer).get());
    ZDAQ_DAQ_Main_Preferences *reopened = controller->preferences_archive->get_ZDAQ_main_preferences();
    // Dismissing the alert keeps the three rows just as restoring does; only the explicit removal
    // leaves the store empty.
    EXPECT_EQ(controller->get_ZDAQ_row_store()->stored_count(), c.rows);
    EXPECT_EQ(reopened->get_ZDAQ_device_type(), c.device_type);
    EXPECT_EQ(reopened->get_ZDAQ_is_acquiring(), c.acquiring_after);
    // The store records again after each of these answers, although no acquisition is running.
    // Recording and running are separate states.
    EXPECT_EQ(controller->get_ZDAQ_row_store()->get_HK_is_recording(), 1);
    EXPECT_FALSE(zdaqt_running(controller));
  }
}

// The acquiring flag is set here on purpose: under the asking backup type it does not start a run
// at opening, even when no leftover files exist and so no alert is shown.
TEST_F(Zdaqt_Book_Fixture, BackupTypeTwoWithoutLeftoverFilesAttachesNothingAndStartsNothing) {
  auto *controller = zdaqt_arrange(graph, [](ZDAQ_DAQ_Preferences_Archive *a) {
    a->get_ZDAQ_main_preferences()->set_ZDAQ_backup_type(ZDAQ_BACKUP_ASK);
    a->get_ZDAQ_main_preferences()->set_ZDAQ_is_acquiring(1);
  });
  controller->KOT_prepare_for_document(nullptr);
  EXPECT_EQ(zdaqt_panels().alerts_shown, 0);
  // An empty first path shows that the row store was given no backup file.
  EXPECT_TRUE(controller->get_ZDAQ_row_store()->backup_path_1.empty());
  EXPECT_FALSE(zdaqt_running(controller));
  EXPECT_EQ(controller->get_ZDAQ_activity(), nullptr);
}

// The backup type is left at the archive's default, so the acquiring flag is the single preference
// this test changes to make the controller start while it prepares.
TEST_F(Zdaqt_Book_Fixture, AcquiringWithBackupTypeZeroStartsAtOpeningAndReleaseStopsIt) {
  auto *controller = zdaqt_arrange(graph, [](ZDAQ_DAQ_Preferences_Archive *a) {
    a->get_ZDAQ_main_preferences()->set_ZDAQ_is_acquiring(1);
  });
  controller->KOT_prepare_for_document(nullptr);
  ASSERT_TRUE(zdaqt_running(controller));
  EXPECT_EQ(controller->get_ZDAQ_data_controller()->get_HK_signal_presenter_active(), 1);
  // The extra reference keeps the source alive after the stop, so its run state and thread count
  // can still be read whatever the controller does with its own reference.
  ZQ_Ref<ZDAQ_DAQ_Acquisition_Source> source = ZQ_Ref<ZDAQ_DAQ_Acquisition_Source>::retaining(controller->get_ZDAQ_source());
  // Stopping ends the thread; the controller's release would do the same.
  controller->ZDAQ_stop_acquisition();
  EXPECT_EQ(source->get_HK_run_state(), HK_RUN_STOPPED);
  // The stopped state is already visible while the thread may still be winding down, so the thread
  // count is polled. The loop is bounded at 20000 short sleeps; a thread that never ends fails the
  // next check instead of hanging the test.
  for (int wait = 0; wait < 20000 && source->get_HK_running_threads() != 0; ++wait) KOF_sleep_for_time(0, 1000000);
  EXPECT_EQ(source->get_HK_running_threads(), 0u);
  EXPECT_EQ(controller->get_ZDAQ_activity(), nullptr);
}

TEST_F(Zdaqt_Book_Fixture, TheDisplayIntervalFollowsTheSampleIntervalWithinBounds) {
  // Each case pairs a sample interval with the display interval it must produce, as seconds and
  // nanoseconds. A 10 ms sample is raised to 50 ms, 2 s is lowered to 1 s, and 200 ms lies between
  // the bounds and is used as it is.
  struct Case {
    KOF_Time_Value sample;
    KOF_Time_Value display;
  } cases[] = {{{0, 10000000}, {0, 50000000}}, {{2, 0}, {1, 0}}, {{0, 200000000}, {0, 200000000}}};
  for (const Case &c : cases) {
    open();
    auto *controller = zdaqt_arrange(graph, [&](ZDAQ_DAQ_Preferences_Archive *a) {
      a->get_ZDAQ_mapping_preferences()->set_ZDAQ_sample_interval(c.sample);
    });
    // Setup alone fixes the display interval; no acquisition has to start for it to be read.
    controller->ZDAQ_set_up_acquisition();
    const KOF_Time_Value shown = controller->get_ZDAQ_data_controller()->get_HK_update_interval();
    EXPECT_EQ(shown.second, c.display.second);
    EXPECT_EQ(shown.nanosecond, c.display.nanosecond);
  }
}

TEST_F(Zdaqt_Book_Fixture, WithoutAMonitorNothingStartsWhateverTheFlags) {
  // The mode is set before the controller is made and prepared, since preparation is where a
  // monitor would otherwise appear.
  KOT_set_run_mode(0);  // as in a preview
  auto *controller = zdaqt_arrange(graph, [](ZDAQ_DAQ_Preferences_Archive *a) {
    a->get_ZDAQ_main_preferences()->set_ZDAQ_is_acquiring(1);
  });
  controller->KOT_prepare_for_document(nullptr);
  EXPECT_EQ(controller->get_ZDAQ_monitor(), nullptr);
  EXPECT_FALSE(zdaqt_running(controller));
  // The automatic start and an explicit start are both tried, because both have to refuse when
  // there is no monitor.
  controller->ZDAQ_start_acquisition();
  EXPECT_FALSE(zdaqt_running(controller));
}

TEST_F(Zdaqt_Book_Fixture, ASpectrumControllerLinksByIdentifierAndForgetsWhenTheControllerGoes) {
  auto *controller = zdaqt_arrange(graph, [](ZDAQ_DAQ_Preferences_Archive *) {});
  controller->ZDAQ_set_up_acquisition();
  const uint64_t identifier = controller->get_KOT_arranger_identifier();
  // Zero is what a spectrum holds when it is linked to nothing, so a controller that can be linked
  // to needs a nonzero identifier.
  ASSERT_NE(identifier, 0u);
  // The spectrum is held by the test and is not installed in any graph, so it outlives the signal
  // controller and can be examined after that controller has gone.
  ZQ_Ref<ZDAQ_DAQ_Spectrum_Document_Controller> spectrum(static_cast<ZDAQ_DAQ_Spectrum_Document_Controller *>(
      (new ZDAQ_DAQ_Spectrum_Document_Controller)->KOF_init()));
  EXPECT_EQ(spectrum->KOT_accepts_kind(3), 1);
  EXPECT_EQ(controller->KOT_accepts_kind(3), 0);
  // Unknown identifiers find nothing; the spectrum is never a target.
  ZQ_Ref<KOF_Object_Array> graphics(static_cast<KOF_Object_Array *>((new KOF_Object_Array)->KOF_init_with_capacity(2)));
  // The link is looked up among the arrangers of these graphics, so the one graph here makes the
  // signal controller the only candidate.
  graphics->KOF_object_array_append_element(graph);
  // With a single candidate, its identifier plus one is certain to match nothing.
  spectrum->set_ZDAQ_linked_identifier(identifier + 1);
  spectrum->KOT_prepare_for_document(graphics.get());
  EXPECT_EQ(spectrum->get_ZDAQ_linked_controller(), nullptr);
  // The spectrum does not answer even for an identifier that is in use.
  EXPECT_EQ(spectrum->KOT_arranger_with_identifier(identifier), nullptr);

  spectrum->set_ZDAQ_linked_identifier(identifier);
  spectrum->KOT_prepare_for_document(graphics.get());
  EXPECT_EQ(spectrum->get_ZDAQ_linked_controller(), controller);
  // The link is kept at both ends: the spectrum points to the controller, and the controller lists
  // the spectrum. The list is what the controller can go through to clear its partners when it
  // goes.
  ASSERT_EQ(controller->get_ZDAQ_linked_controllers()->length, 1u);
  EXPECT_EQ(controller->get_ZDAQ_linked_controllers()->elements[0], spectrum.get());

  // The signal controller goes with its graph: the spectrum forgets it.
  graph->get_KOT_source_part()->set_KOT_arranger(nullptr);
  // Detaching does not release the arranger, so the reference once handed to the source part is
  // given up here. Both the pointer and the identifier in the spectrum must be cleared, or a later
  // preparation would search for a controller that no longer exists.
  controller->KOF_release();
  EXPECT_EQ(spectrum->get_ZDAQ_linked_controller(), nullptr);
  EXPECT_EQ(spectrum->get_ZDAQ_linked_identifier(), 0u);
}

TEST_F(Zdaqt_Book_Fixture, TheControllerRoundTripsItsArchiveAndBackupNameButNeverAPathOutOfThePage) {
  auto *controller = zdaqt_arrange(graph, [](ZDAQ_DAQ_Preferences_Archive *a) {
    a->get_ZDAQ_main_preferences()->set_ZDAQ_backup_type(ZDAQ_BACKUP_ALWAYS);
  });
  controller->ZDAQ_set_up_acquisition();
  // The text is copied into a std::string because the controller that owns the name goes away when
  // the book is reopened.
  const std::string name = controller->get_ZDAQ_backup_name()->KOF_utf8_value();
  ASSERT_EQ(name.rfind("backup_", 0), 0u) << name;
  save();
  open();
  ZDAQ_DAQ_Acquisition_Document_Controller *reopened = zdaqt_arranger_of(graph);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->get_ZDAQ_backup_name()->KOF_utf8_value(), name);
  EXPECT_EQ(reopened->preferences_archive->get_ZDAQ_main_preferences()->get_ZDAQ_backup_type(), ZDAQ_BACKUP_ALWAYS);

  // A name that would leave the page folder is not taken from a book.
  reopened->backup_name->set_KOF_length(0);
  // The name is written directly into the field, and 12 is the length of the text. After the next
  // save and open the controller must come back with an empty name, not with this path.
  reopened->backup_name->KOF_append_c_string(KOF_C_String{"../../escape", 12});
  save();
  open();
  EXPECT_EQ(zdaqt_arranger_of(graph)->get_ZDAQ_backup_name()->length, 0u);
}

// ---- The acquisition monitor's alerts ----

namespace {

// A device whose read status the test sets.
class ZDAQT_Status_Device : public ZDAQ_DAQ_Device {
  ZQ_DECLARE_CLASS(ZDAQT_Status_Device)
};
ZQ_DEFINE_CLASS(ZDAQT_Status_Device, ZDAQ_DAQ_Device, {}, {})

}  // namespace

TEST_F(Zdaqt_Book_Fixture, ErrorAlertsFollowTheDeviceTypeAndTheDevice) {
  // The device status selects the setup: -1 removes the device from the source, and any other
  // value becomes the error code of a substitute device. An empty title and button list stand for
  // no alert.
  struct Case {
    const char *what;
    uint32_t device_type;
    int device_status;  // -1: no device
    uint8_t raised;
    const char *title;
    std::vector<std::string> buttons;
  } cases[] = {
      {"unit device without a device", ZDAQ_DEVICE_TYPE_UNIT, -1, 1, "Hardware Not Found", {"OK"}},
      {"unit device whose reads fail", ZDAQ_DEVICE_TYPE_UNIT, 5, 1, "Hardware Incorrectly Configured", {"OK"}},
      {"unit device that works", ZDAQ_DEVICE_TYPE_UNIT, 0, 0, "", {}},
      {"signal generator", ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR, -1, 1, "Critical Message",
       {"Continue", "Stop Acquisition", "Reset Acquisition"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    open();
    // Clearing the log also forgets the alert left showing by the previous case, so each case
    // begins with no panel up.
    zdaqt_panels() = Zdaqt_Panel_Log{};
    auto *controller = zdaqt_arrange(graph, [&](ZDAQ_DAQ_Preferences_Archive *a) {
      a->get_ZDAQ_main_preferences()->set_ZDAQ_device_type(c.device_type);
    });
    controller->ZDAQ_set_up_acquisition();
    ZDAQ_DAQ_Acquisition_Alerts *monitor = controller->get_ZDAQ_monitor();
    ASSERT_NE(monitor, nullptr);
    if (c.device_status < 0) {
      // Setup may already have given the source a device, so the case without one removes it
      // explicitly.
      controller->get_ZDAQ_source()->set_ZDAQ_device(nullptr);
    } else {
      auto *device = static_cast<ZDAQT_Status_Device *>((new ZDAQT_Status_Device)->KOF_init());
      device->error_code = c.device_status;
      controller->get_ZDAQ_source()->set_ZDAQ_device(device);
      // The source has the device by now, so the test gives up the reference from its creation.
      device->KOF_release();
    }
    // The flag is cleared after setup, so a 1 found later can only have been set while the alert
    // was raised.
    controller->get_ZDAQ_data_controller()->set_HK_settings_changed(0);
    EXPECT_EQ(monitor->ZDAQ_show_error_alert(), c.raised);
    EXPECT_EQ(zdaqt_panels().alerts_shown, c.raised ? 1 : 0);
    EXPECT_EQ(zdaqt_panels().title, c.title);
    EXPECT_EQ(zdaqt_panels().buttons, c.buttons);
    // The hardware cases stop (settings marked pending by the restart).
    const bool stopped = c.device_type == ZDAQ_DEVICE_TYPE_UNIT && c.raised;
    // The hardware alerts offer just "OK" and stop at once, which leaves the flag at 1. The
    // critical message leaves it at 0, because there the choice waits for the user's answer.
    EXPECT_EQ(controller->get_ZDAQ_data_controller()->get_HK_settings_changed(), stopped ? 1 : 0);
    // One alert at a time.
    if (c.raised) {
      // The first alert has not been answered, so the same condition asked again reports that
      // nothing was raised.
      EXPECT_EQ(monitor->ZDAQ_show_error_alert(), 0);
    }
  }
}

// The answers are fed to the handler directly, and their order matters: each step starts from the
// run state the previous one left.
TEST_F(Zdaqt_Book_Fixture, ResetAcquisitionRestartsASignalGeneratorAndStopAcquisitionStopsIt) {
  auto *controller = zdaqt_arrange(graph, [](ZDAQ_DAQ_Preferences_Archive *) {});
  controller->ZDAQ_set_up_acquisition();
  ZDAQ_DAQ_Acquisition_Alerts *monitor = controller->get_ZDAQ_monitor();
  ASSERT_NE(monitor, nullptr);
  // Nothing has been started yet, so this shows that continuing leaves the run state alone and
  // does not start an idle controller.
  monitor->ZDAQ_error_alert_did_end(zdaqt_answer(1).get());  // Continue
  EXPECT_FALSE(zdaqt_running(controller));
  // A reset starts the signal generator even though nothing was running before it.
  monitor->ZDAQ_error_alert_did_end(zdaqt_answer(3).get());  // Reset Acquisition
  EXPECT_TRUE(zdaqt_running(controller));
  monitor->ZDAQ_error_alert_did_end(zdaqt_answer(2).get());  // Stop Acquisition
  EXPECT_FALSE(zdaqt_running(controller));
  EXPECT_EQ(controller->get_ZDAQ_source()->get_HK_run_state(), HK_RUN_STOPPED);
  // With device type 0 a reset only stops.
  controller->preferences_archive->get_ZDAQ_main_preferences()->set_ZDAQ_device_type(ZDAQ_DEVICE_TYPE_NONE);
  // The answer is the same one that started the generator above; the device type alone makes the
  // difference.
  monitor->ZDAQ_error_alert_did_end(zdaqt_answer(3).get());
  EXPECT_FALSE(zdaqt_running(controller));
}

// The data controller is made with a null user facility, so the monitor has nowhere to show a
// panel.
TEST(ZdaqAcquisitionAlerts, WithoutAPanelTheHardwareCaseStopsSilentlyAndTheCriticalCaseDoesNothing) {
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> archive(ZDAQ_DAQ_Preferences_Archive::ZDAQ_new_default_archive());
  ZQ_Ref<HK_Data_Controller> controller((new HK_Data_Controller)->HK_init_with_user_facility(nullptr));
  ZQ_Ref<ZDAQ_DAQ_Acquisition_Alerts> monitor(
      static_cast<ZDAQ_DAQ_Acquisition_Alerts *>((new ZDAQ_DAQ_Acquisition_Alerts)->KOF_init()));
  monitor->set_ZDAQ_owner(archive.get());
  monitor->set_ZDAQ_data_controller(controller.get());
  // Both types report 1 although no panel appears. Only the unit device marks the settings as
  // changed, and the flag is cleared in each pass so that the first type's result cannot carry
  // over to the second.
  for (uint32_t type : {ZDAQ_DEVICE_TYPE_UNIT, ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR}) {
    archive->get_ZDAQ_main_preferences()->set_ZDAQ_device_type(type);
    controller->set_HK_settings_changed(0);
    EXPECT_EQ(monitor->ZDAQ_show_error_alert(), 1);
    EXPECT_EQ(controller->get_HK_settings_changed(), type == ZDAQ_DEVICE_TYPE_UNIT ? 1 : 0);
  }
  // The device-change alert without a panel enumerates.
  monitor->ZDAQ_show_device_change_alert();
  // There is no one to answer the alert, so the enumeration goes ahead within the call itself.
  EXPECT_EQ(monitor->get_ZDAQ_enumeration_done(), 1);
  // Latest values are copied, an absent set is ignored.
  ZQ_Ref<KOF_Double_Array> values(static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init_with_capacity(2)));
  values->KOF_double_array_append_element(1.5);
  values->KOF_double_array_append_element(2.5);
  monitor->ZDAQ_set_latest_values_count_time(values.get(), 7, 99.0);
  // The null set discards the whole update: the count stays 7 and the time 99.0, not 8 and 100.0.
  monitor->ZDAQ_set_latest_values_count_time(nullptr, 8, 100.0);
  // Changing the caller's array after the call exposes a shared array: the monitor must still hold
  // 1.5.
  values->elements[0] = 0;
  ASSERT_EQ(monitor->get_ZDAQ_latest_values()->length, 2u);
  EXPECT_EQ(monitor->get_ZDAQ_latest_values()->elements[0], 1.5);
  EXPECT_EQ(monitor->get_ZDAQ_latest_count(), 7u);
  EXPECT_EQ(monitor->get_ZDAQ_latest_time(), 99.0);
}

namespace {
// The sink is a plain function pointer and cannot carry state, so the captured text lives at file
// level. Lines are appended, which makes a repeated message visible.
std::string zdaqt_logged;
void zdaqt_log_sink(const char *line) { zdaqt_logged += line; }
}  // namespace

TEST(ZdaqAcquisitionAlerts, MessagesReachTheSystemLogOnlyWhenTheImageRecordAsks) {
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> archive(ZDAQ_DAQ_Preferences_Archive::ZDAQ_new_default_archive());
  ZQ_Ref<ZDAQ_DAQ_Acquisition_Alerts> monitor(
      static_cast<ZDAQ_DAQ_Acquisition_Alerts *>((new ZDAQ_DAQ_Acquisition_Alerts)->KOF_init()));
  monitor->set_ZDAQ_owner(archive.get());
  ZQP_set_system_log_sink(&zdaqt_log_sink);
  zdaqt_logged.clear();
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("Device 1 Error: read failed.\n"));
  monitor->ZDAQ_show_message(text.get());
  EXPECT_EQ(zdaqt_logged, "");
  // The monitor is not set up again after this change, so the flag has to be read for each
  // message.
  archive->get_ZDAQ_image_output_preferences()->set_ZDAQ_does_log_to_system_console(1);
  monitor->ZDAQ_show_message(text.get());
  EXPECT_EQ(zdaqt_logged, "Device 1 Error: read failed.\n");
  // The sink is shared by the whole process and is removed here, so later tests do not write into
  // this test's text.
  ZQP_set_system_log_sink(nullptr);
}

TEST(ZdaqUserFacilities, TheEnumeratorIsMadeOnceWithTheServicesTheFlagsAsk) {
  // Hardware services stay off in both cases, so the expected count depends on the network flag
  // alone: two services with it, none without it.
  struct Case {
    uint8_t hardware, network;
    uint32_t services;
  } cases[] = {{0, 1, 2}, {0, 0, 0}};
  for (const Case &c : cases) {
    ZQ_Ref<ZDAQ_DAQ_User_Facilities> facility(
        static_cast<ZDAQ_DAQ_User_Facilities *>((new ZDAQ_DAQ_User_Facilities)->KOT_init_with_kind(KOT_FACILITY_ACQUISITION)));
    EXPECT_EQ(facility->get_ZDAQ_registers_hardware_services(), 1);
    // The get_ form just reads the field and makes nothing. The call without the prefix, below,
    // creates the enumerator on first use, so the flags must be set before it.
    EXPECT_EQ(facility->get_KOT_acquisition_service_enumerator(), nullptr);
    facility->set_ZDAQ_registers_hardware_services(c.hardware);
    facility->set_ZDAQ_registers_network_services(c.network);
    ZDAQ_DAQ_Service_Enumerator *made = facility->KOT_acquisition_service_enumerator();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->get_ZDAQ_services()->length, c.services);
    EXPECT_EQ(facility->KOT_acquisition_service_enumerator(), made);
    ZQ_Root *by_name = nullptr;
    // The "@" encoding asks for an object result, which is written to by_name. The call by name
    // must reach the same enumerator and not make a second one.
    facility->KOF_perform_selector_with_arguments(KOF_selector_from_name("ZDAQ_service_enumerator"), "@", nullptr,
                                                  &by_name);
    EXPECT_EQ(by_name, static_cast<ZQ_Root *>(made));
  }
  // Only desktop and server-side facilities run acquisitions with panels.
  ZQ_Ref<ZDAQ_DAQ_User_Facilities> preview(
      static_cast<ZDAQ_DAQ_User_Facilities *>((new ZDAQ_DAQ_User_Facilities)->KOT_init_with_kind(KOT_FACILITY_RENDERER)));
  // The run mode is global, so it is saved here and put back once the check is done.
  const int32_t mode = KOT_run_mode();
  KOT_set_run_mode(1);
  // The global mode is 1 at this point, so the 0 comes from the facility being a renderer.
  EXPECT_EQ(ZDAQ_facility_run_mode(preview.get()), 0);
  KOT_set_run_mode(mode);
}
