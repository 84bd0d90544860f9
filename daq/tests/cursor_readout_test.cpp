// The cursor readouts on the sample strip-chart book arranged by a real
// document controller: the panel's title and three lines for a curve, the
// date form on a time axis, the spectrum form, and the quiet endings (a
// double click, a curve beyond the presenter's curves, the pointer off
// every curve, leaving the graph); commands refused while installed.
#include "daq/records/zdaq_axis_preferences.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "daq/strip/zdaq_acquisition_alerts.h"
#include "daq/strip/zdaq_cursor_readouts.h"
#include "daq/strip/zdaq_data_controller.h"
#include "daq/strip/zdaq_document_controllers.h"
#include "daq/strip/zqpublic_strip_charts.h"
#include "daq/tests/zdaq_document_test_support.h"
#include "engine/acquisition/hk_data_graph_presenter.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_qualifier_codes.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/text/kof_date.h"
#include "toolkit/kit/kot_event_record.h"

using namespace zdaq_document_test;

namespace {

// Builds the sample book with a working document controller and chart, then calls the cursor
// readouts directly and checks what the recorded panel shows. The fixture hands the graph to the
// controller, takes the curves from its presenter and lets the chart create the readout. Tests
// choose the curve by setting the foreground layer's hit graphic, while the event's location
// supplies the point that is converted to data coordinates. Expected numbers go through the number
// formatter called here, so the comparisons concern the layout of the lines and the choice of
// values.
std::string zdaqt_number(double value) {
  char buffer[64];
  return std::string(buffer, QC_pretty_format_double(buffer, value));
}

// Two edit parts matter here. The readout is installed in the one belonging to the graph's owner
// graphic, whereas the curve under the pointer is read from the one of the data foreground layer.
struct Zdaqt_Readout_Fixture : Zdaqt_Book_Fixture {
  ZDAQ_DAQ_Acquisition_Document_Controller *controller = nullptr;
  ZQ_Ref<ZQPUBLIC_StripChart> chart;
  ZDAQ_DAQ_Signal_Cursor_Readout *readout = nullptr;
  HK_Layer_Edit *owner_edit = nullptr;
  HK_Layer_Edit *foreground_edit = nullptr;
  HK_Data_Graph_Presenter *presenter = nullptr;
  ZQ_Ref<KOT_Event_Record> event;

  void SetUp() override {
    Zdaqt_Book_Fixture::SetUp();
    controller = static_cast<ZDAQ_DAQ_Acquisition_Document_Controller *>(
        (new ZDAQ_DAQ_Acquisition_Document_Controller)->KOF_init());
    // The controller needs its graph and its place as arranger before it prepares for the
    // document; the presenter and its curves are asked for after that.
    controller->set_KOT_master(graph);
    graph->get_KOT_source_part()->set_KOT_arranger(controller);  // the source part takes it over
    controller->KOT_prepare_for_document(nullptr);
    presenter = controller->get_ZDAQ_data_controller()->HK_get_graph_presenter();
    ASSERT_NE(presenter, nullptr);
    ASSERT_NE(presenter->get_HK_curves(), nullptr);
    // Tests use channel 2, so at least three curves are required.
    ASSERT_GE(presenter->get_HK_curves()->length, 3u);
    chart = ZQ_Ref<ZQPUBLIC_StripChart>((new ZQPUBLIC_StripChart)->init_HK_with_master(graph));
    // Must run before the control behaviour is read, since this call makes sure that the readout
    // exists.
    chart->HK_ensure_event_qualifier();
    readout = dynamic_cast<ZDAQ_DAQ_Signal_Cursor_Readout *>(chart->get_HK_control_behavior());
    ASSERT_NE(readout, nullptr);
    owner_edit = dynamic_cast<HK_Layer_Edit *>(graph->owner_graphic->edit_part);
    ASSERT_NE(owner_edit, nullptr);
    foreground_edit = dynamic_cast<HK_Layer_Edit *>(graph->get_HK_data_foreground_layer()->edit_part);
    ASSERT_NE(foreground_edit, nullptr);
    event = ZQ_Ref<KOT_Event_Record>(static_cast<KOT_Event_Record *>((new KOT_Event_Record)->KOF_init()));
    // A single click at a fixed view position. Tests that need another place or a double click
    // change the event themselves.
    event->location = {200, 300};
    event->click_count = 1;
  }
  void TearDown() override {
    // The chart refers to the graph: it goes before the book does.
    chart = ZQ_Ref<ZQPUBLIC_StripChart>();
    Zdaqt_Book_Fixture::TearDown();
  }

  // The presenter's curve of the channel.
  KOT_Graphic_Master *curve_of(uint32_t channel) {
    KOF_Object_Array *curves = presenter->get_HK_curves();
    // Searches by channel because a curve's position in the array need not equal its channel
    // index. Gives null when no curve has the channel.
    for (uint32_t i = 0; i < curves->length; ++i)
      if (ZDAQ_curve_channel_index(curves->elements[i]) == channel) return static_cast<KOT_Graphic_Master *>(curves->elements[i]);
    return nullptr;
  }
  KOG_Point data_point(KOT_Graphic_Master *curve) {
    KOG_Point point{event->location.x, event->location.y};
    // Converts the point in place from view to data coordinates with the curve's own mapping. The
    // cast requires the curve's draw part to be an HK_Graphic_Draw.
    static_cast<HK_Graphic_Draw *>(curve->draw_part)->get_HK_coordinate_mapping()->HK_point_from_view_mode(&point, 1);
    return point;
  }
  std::string axis_title(ZDAQ_DAQ_Graph_Output_Preferences *record, uint32_t channel) {
    // Goes from the channel to its y axis and from there to the title, as channels can share an
    // axis. The channel index is not checked against the array.
    const uint32_t axis = record->get_ZDAQ_curve_y_axis_indices()->elements[channel];
    return zdaqt_text(static_cast<ZDAQ_DAQ_Axis_Preferences *>(record->get_ZDAQ_y_axes()->elements[axis])->get_ZDAQ_axis_title());
  }
};

}  // namespace

// Channel 2 is announced as "Amplitude 3", because titles count from one. The y line and the axis
// title are the same on both kinds of axis; the middle line is what differs.
TEST_F(Zdaqt_Readout_Fixture, ACurveShowsItsChannelValueAndAxisTitleOnLinearAndTimeAxes) {
  KOT_Graphic_Master *curve = curve_of(2);
  ASSERT_NE(curve, nullptr);
  foreground_edit->hit_graphic = curve;
  const KOG_Point at = data_point(curve);
  const std::string title = axis_title(controller->preferences_archive->get_ZDAQ_signal_output_preferences(), 2);
  // With an empty title the check of the third line would prove little.
  ASSERT_FALSE(title.empty());

  presenter->set_HK_x_kind(HK_X_KIND_LINEAR);
  readout->ZDAQ_show_readout_for_edit_event(owner_edit, event.get());
  EXPECT_EQ(zdaqt_panels().notes_shown, 1);
  EXPECT_EQ(zdaqt_panels().title, "Amplitude 3");
  EXPECT_EQ(zdaqt_panels().message, "y = " + zdaqt_number(at.y) + "\nx = " + zdaqt_number(at.x) + "\n" + title);
  // While the panel is shown the page layer has a hit selector. Closing the panel removes it
  // again, as a later test checks.
  EXPECT_NE(ZDAQ_page_layer_of_graphic(graph)->get_KOT_hit_selector(), nullptr);

  presenter->set_HK_x_kind(HK_X_KIND_TIME);
  readout->ZDAQ_show_readout_for_edit_event(owner_edit, event.get());
  ZQ_Ref<KOF_Date> date(static_cast<KOF_Date *>((new KOF_Date)->KOF_init()));
  // The x value on a time axis counts seconds since 1970, so the expected line is formatted from
  // the same data point. It replaces the "x = " line as a whole.
  date->set_KOF_seconds_since_1970(at.x);
  ZQ_Ref<KOF_Widestring> when(static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init_with_capacity(128)));
  date->KOF_format_with_time_into_string(when.get());
  ASSERT_GT(when->length, 0u);
  EXPECT_EQ(zdaqt_panels().message, "y = " + zdaqt_number(at.y) + "\n" + zdaqt_text(when.get()) + "\n" + title);
}

TEST_F(Zdaqt_Readout_Fixture, MissedLookupsShowNothing) {
  KOT_Graphic_Master *curve = curve_of(2);
  ASSERT_NE(curve, nullptr);
  foreground_edit->hit_graphic = curve;
  KOF_Object_Array *curves = presenter->get_HK_curves();
  // The length is kept because it is lowered to the curve's own position for one call. With the
  // curve at position 2 the length becomes 2, positions 0 and 1 remain valid, and the curve lies
  // just outside. It is put back before the next step.
  const uint32_t count = curves->length;
  // The curve's position at or beyond the presenter's curves.
  curves->length = curves->KOF_object_array_index_of_element(curve);
  readout->ZDAQ_show_readout_for_edit_event(owner_edit, event.get());
  curves->length = count;
  // No hit graphic.
  foreground_edit->hit_graphic = nullptr;
  readout->ZDAQ_show_readout_for_edit_event(owner_edit, event.get());
  // A double click, whatever the kind.
  foreground_edit->hit_graphic = curve;
  // The event stays unhandled, which leaves the double click to others.
  event->click_count = 2;
  EXPECT_EQ(readout->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_MOVED, owner_edit, event.get()), 0);
  EXPECT_EQ(event->get_KOT_is_handled(), 0u);
  // One check covers all three attempts, since none of them may show a panel.
  EXPECT_EQ(zdaqt_panels().notes_shown, 0);
}

TEST_F(Zdaqt_Readout_Fixture, LeavingTheCurvesClosesThePanelAndLeavingTheGraphKeepsIt) {
  // What the edit part must refer to after the readout lets go: the script part's public object,
  // or null when there is no script part.
  ZQ_Root *owner_qualifier = graph->owner_graphic->script_part ? graph->owner_graphic->script_part->get_KOT_public_object()
                                                               : nullptr;
  // The pointer far from every graphic: the panel closes and the readout
  // hands the edit part back.
  readout->HK_install_in_edit_part();
  EXPECT_EQ(owner_edit->get_HK_event_qualifier(), readout);
  event->location = {-5000, -5000};
  EXPECT_EQ(readout->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_MOVED, owner_edit, event.get()), 0);
  // The return value and the handled mark are separate: the call gives 0 and still marks the
  // event.
  EXPECT_EQ(event->get_KOT_is_handled(), 1u);
  EXPECT_EQ(zdaqt_panels().notes_closed, 1);
  EXPECT_EQ(ZDAQ_page_layer_of_graphic(graph)->get_KOT_hit_selector(), nullptr);
  EXPECT_EQ(owner_edit->get_HK_event_qualifier(), owner_qualifier);
  // Leaving the graph: uninstalled, the panel left as it was.
  readout->HK_install_in_edit_part();
  // The mark from the step before has to be cleared, or the next check would pass without the
  // readout doing anything.
  event->set_KOT_is_handled(0);
  EXPECT_EQ(readout->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_EXITED, owner_edit, event.get()), 0);
  EXPECT_EQ(event->get_KOT_is_handled(), 1u);
  // Still 1 from the first half, so leaving the graph closed nothing further.
  EXPECT_EQ(zdaqt_panels().notes_closed, 1);
  EXPECT_EQ(owner_edit->get_HK_event_qualifier(), owner_qualifier);
}

TEST_F(Zdaqt_Readout_Fixture, CommandsAreRefusedAndWindowEventsAreTraps) {
  for (uint32_t number : {1u, 7u, 30u}) {
    EXPECT_EQ(readout->HK_validate_command_edit_number(1, owner_edit, number), 0);
    EXPECT_EQ(readout->HK_should_perform_command_edit_number(1, owner_edit, number), 0);
  }
  // Window events are not expected here, and each of the two calls adds one report, hence the
  // difference of 2.
  const uint32_t before = reports.count();
  EXPECT_EQ(readout->HK_handle_window_event_edit_event(1, owner_edit, event.get()), 1);
  readout->HK_did_handle_window_event_edit_event(1, owner_edit, event.get());
  EXPECT_EQ(reports.count(), before + 2);
  EXPECT_EQ(readout->KOT_auto_resize_from_container_bounds_to_container_bounds({}, {}), 0);
}

TEST_F(Zdaqt_Readout_Fixture, TheSpectrumReadoutNamesTheFrequency) {
  // The same graph arranged as a spectrum chart linked to the controller.
  ZQ_Ref<ZDAQ_DAQ_Acquisition_Document_Controller> kept =
      ZQ_Ref<ZDAQ_DAQ_Acquisition_Document_Controller>::retaining(controller);
  ZQ_Ref<ZDAQ_DAQ_Spectrum_Document_Controller> spectrum(static_cast<ZDAQ_DAQ_Spectrum_Document_Controller *>(
      (new ZDAQ_DAQ_Spectrum_Document_Controller)->KOF_init()));
  // The spectrum controller has no acquisition of its own in this test. Its readout reaches the
  // curves and preferences through the linked controller.
  spectrum->set_ZDAQ_linked_controller(controller);
  spectrum->set_KOT_master(graph);
  spectrum->KOF_retain();  // the source part's
  graph->get_KOT_source_part()->set_KOT_arranger(spectrum.get());
  ZQ_Ref<ZQPUBLIC_StripChartSpectrum> spectrum_chart((new ZQPUBLIC_StripChartSpectrum)->init_HK_with_master(graph));
  // As in the fixture, the readout is available after this call. The cast confirms that a spectrum
  // chart gets the spectrum kind.
  spectrum_chart->HK_ensure_event_qualifier();
  auto *spectrum_readout = dynamic_cast<ZDAQ_DAQ_Spectrum_Cursor_Readout *>(spectrum_chart->get_HK_control_behavior());
  ASSERT_NE(spectrum_readout, nullptr);
  KOT_Graphic_Master *curve = curve_of(0);
  ASSERT_NE(curve, nullptr);
  foreground_edit->hit_graphic = curve;
  const KOG_Point at = data_point(curve);
  spectrum_readout->ZDAQ_show_readout_for_edit_event(owner_edit, event.get());
  EXPECT_EQ(zdaqt_panels().title, "Frequency 1");
  // The expected text has no space after "y =" but has one after "f = ". The axis title comes from
  // the spectrum preferences and not from those of the signal graph.
  EXPECT_EQ(zdaqt_panels().message,
            "y =" + zdaqt_number(at.y) + "\nf = " + zdaqt_number(at.x) + "\n" +
                axis_title(controller->preferences_archive->get_ZDAQ_spectrum_output_preferences(), 0));
  // Unlinked, it shows nothing.
  spectrum->set_ZDAQ_linked_controller(nullptr);
  // The linked call above has already counted one panel, so the count starts again from zero.
  zdaqt_panels().notes_shown = 0;
  spectrum_readout->ZDAQ_show_readout_for_edit_event(owner_edit, event.get());
  EXPECT_EQ(zdaqt_panels().notes_shown, 0);
  // The signal controller arranges the graph again, with the source part's
  // reference it had (replacing an arranger neither retains nor releases).
  graph->get_KOT_source_part()->set_KOT_arranger(controller);
  // Gives back the reference taken for the source part, which no longer points to this controller.
  spectrum->KOF_release();
}
