// Axis records and the graph output records: default titles, what the
// archives hold, and copies that share no objects.
#include "zdaq_records_test_support.h"

#include "daq/records/zdaq_axis_preferences.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/kit/kot_color_value.h"

#include <gtest/gtest.h>

namespace {

std::string zdaq_graph_test_text(KOF_Widestring *w) {
  std::string out;
  for (uint32_t i = 0; i < w->length; ++i) out.push_back(static_cast<char>(w->characters[i]));
  return out;
}

template <class T>
ZQ_Ref<T> zdaq_graph_test_record() {
  ZQ_Ref<T> record(static_cast<T *>((new T)->ZDAQ_init_with_owner(nullptr)));
  record->ZDAQ_set_defaults();
  record->ZDAQ_update_derived_values();
  return record;
}

}  // namespace

TEST(Axis_Preferences, TitlesFollowTheIndexAndCopiesShareNothing) {
  ZQ_Ref<ZDAQ_DAQ_Axis_Preferences> axis((new ZDAQ_DAQ_Axis_Preferences)->ZDAQ_init_with_axis_index(4));
  EXPECT_EQ(zdaq_graph_test_text(axis->get_ZDAQ_axis_title()), "Axis Five");
  axis->set_ZDAQ_axis_index(0);
  axis->ZDAQ_set_defaults();
  EXPECT_EQ(zdaq_graph_test_text(axis->get_ZDAQ_axis_title()), "Axis One");

  ZQ_Ref<ZDAQ_DAQ_Axis_Preferences> plain((new ZDAQ_DAQ_Axis_Preferences)->ZDAQ_init_with_axis_index(3));
  std::string text = zdaq_test_encode(plain.get());
  for (const char *absent : {"ZDAQ_axis_kind", "ZDAQ_axis_minimum", "ZDAQ_axis_maximum", "ZDAQ_axis_does_autoscale",
                             "ZDAQ_axis_mapping_type", "ZDAQ_axis_time_label_option"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
  for (const char *present : {"ZDAQ_axis_index", "ZDAQ_axis_title", "ZDAQ_axis_color"})
    EXPECT_NE(text.find(present), std::string::npos) << present << "\n" << text;
  plain->set_ZDAQ_axis_maximum(250.0);
  plain->set_ZDAQ_axis_does_autoscale(0);
  auto read = zdaq_test_decode<ZDAQ_DAQ_Axis_Preferences>(zdaq_test_encode(plain.get()));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->get_ZDAQ_axis_index(), 3u);
  EXPECT_EQ(read->get_ZDAQ_axis_maximum(), 250.0);
  EXPECT_FALSE(read->get_ZDAQ_axis_does_autoscale());
  EXPECT_EQ(zdaq_graph_test_text(read->get_ZDAQ_axis_title()), "Axis Four");

  ZQ_Ref<ZDAQ_DAQ_Axis_Preferences> copy((new ZDAQ_DAQ_Axis_Preferences)->ZDAQ_init_with_axis_index(9));
  copy->ZDAQ_copy_from(plain.get());
  EXPECT_NE(copy->get_ZDAQ_axis_title(), plain->get_ZDAQ_axis_title());
  ZDAQ_set_widestring_text(copy->get_ZDAQ_axis_title(), "Volts");
  copy->get_ZDAQ_axis_color()->set_KOT_red(1.0f);
  EXPECT_EQ(zdaq_graph_test_text(plain->get_ZDAQ_axis_title()), "Axis Four");
  EXPECT_EQ(plain->get_ZDAQ_axis_color()->get_KOT_red(), 0.0f);
}

TEST(Graph_Output_Preferences, SpectrumDefaultsAndSignalKeys) {
  auto spectrum = zdaq_graph_test_record<ZDAQ_DAQ_Spectrum_Output_Preferences>();
  EXPECT_EQ(zdaq_graph_test_text(spectrum->get_ZDAQ_main_title()), "Spectra");
  auto *x = static_cast<ZDAQ_DAQ_Axis_Preferences *>(spectrum->get_ZDAQ_x_axes()->elements[0]);
  EXPECT_EQ(zdaq_graph_test_text(x->get_ZDAQ_axis_title()), "Frequency");
  EXPECT_EQ(spectrum->get_ZDAQ_fft_length(), 9u);
  EXPECT_EQ(spectrum->get_ZDAQ_spectrum_transform_type(), 1u);
  ASSERT_EQ(spectrum->get_ZDAQ_y_axes()->length, 16u);
  const std::string text = zdaq_test_encode(spectrum.get());
  EXPECT_EQ(text.find("ZDAQ_fft_length"), std::string::npos) << text;
  auto read = zdaq_test_decode<ZDAQ_DAQ_Spectrum_Output_Preferences>(text);
  ASSERT_TRUE(read) << text;
  EXPECT_EQ(read->get_ZDAQ_fft_length(), 9u);
  EXPECT_EQ(read->get_ZDAQ_spectrum_transform_type(), 1u);
  EXPECT_EQ(zdaq_graph_test_text(read->get_ZDAQ_main_title()), "Spectra");
  EXPECT_EQ(read->get_ZDAQ_y_axes()->length, 16u);
  EXPECT_EQ(zdaq_graph_test_text(
                static_cast<ZDAQ_DAQ_Axis_Preferences *>(read->get_ZDAQ_y_axes()->elements[15])->get_ZDAQ_axis_title()),
            "Axis Sixteen");

  auto signal = zdaq_graph_test_record<ZDAQ_DAQ_Signal_Output_Preferences>();
  EXPECT_EQ(zdaq_graph_test_text(signal->get_ZDAQ_main_title()), "Signals");
  const std::string signal_text = zdaq_test_encode(signal.get());
  EXPECT_EQ(signal_text.find("ZDAQ_record_placeholder"), std::string::npos) << signal_text;
  EXPECT_EQ(signal_text.find("ZDAQ_fft_length"), std::string::npos) << signal_text;

  // A shorter colour list copies only the colours present in both.
  auto receiver = zdaq_graph_test_record<ZDAQ_DAQ_Signal_Output_Preferences>();
  signal->get_ZDAQ_curve_colors()->KOF_truncate_to_length(2);
  static_cast<KOT_Color_Value *>(signal->get_ZDAQ_curve_colors()->elements[1])->set_KOT_green(1.0f);
  receiver->ZDAQ_copy_from(signal.get());
  EXPECT_EQ(receiver->get_ZDAQ_curve_colors()->length, 16u);
  EXPECT_EQ(static_cast<KOT_Color_Value *>(receiver->get_ZDAQ_curve_colors()->elements[1])->get_KOT_green(), 1.0f);
}

TEST(Graph_Image_Output_Preferences, DefaultsWriteOnlyObjectsAndThePeriodWhenSet) {
  auto image = zdaq_graph_test_record<ZDAQ_DAQ_Graph_Image_Output_Preferences>();
  EXPECT_EQ(zdaq_graph_test_text(image->get_ZDAQ_periodic_output_path()),
            "/Library/WebServer/Documents/sampliqgraph.png");
  std::string text = zdaq_test_encode(image.get());
  for (const char *absent : {"ZDAQ_does_log_to_system_console", "ZDAQ_second_export_format_type",
                             "ZDAQ_index_export_state", "ZDAQ_second_export_state", "ZDAQ_command_type",
                             "ZDAQ_periodic_output_type", "ZDAQ_periodic_output_seconds"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
  EXPECT_NE(text.find("ZDAQ_channel_export_states"), std::string::npos) << text;
  EXPECT_NE(text.find("ZDAQ_periodic_output_path"), std::string::npos) << text;
  image->set_ZDAQ_periodic_output_seconds(30.0);
  text = zdaq_test_encode(image.get());
  EXPECT_NE(text.find("ZDAQ_periodic_output_seconds"), std::string::npos) << text;
  auto read = zdaq_test_decode<ZDAQ_DAQ_Graph_Image_Output_Preferences>(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->get_ZDAQ_periodic_output_seconds(), 30.0);
  EXPECT_EQ(zdaq_graph_test_text(read->get_ZDAQ_periodic_output_path()),
            "/Library/WebServer/Documents/sampliqgraph.png");
}
