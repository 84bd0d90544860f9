// Axis records and the graph output records: default titles, what the
// archives hold, and copies that share no objects.
#include "zdaq_records_test_support.h"

#include "daq/records/zdaq_axis_preferences.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/kit/kot_color_value.h"

#include <gtest/gtest.h>

namespace {

// Each character is narrowed to one byte, which is enough for the ASCII titles and paths compared
// in these tests.
std::string zdaq_graph_test_text(KOF_Widestring *w) {
  std::string out;
  for (uint32_t i = 0; i < w->length; ++i) out.push_back(static_cast<char>(w->characters[i]));
  return out;
}

// Builds a record without an owner in the order the tests rely on: the defaults are filled in
// first, and the derived values are then updated from them.
template <class T>
ZQ_Ref<T> zdaq_graph_test_record() {
  ZQ_Ref<T> record(static_cast<T *>((new T)->ZDAQ_init_with_owner(nullptr)));
  record->ZDAQ_set_defaults();
  record->ZDAQ_update_derived_values();
  return record;
}

}  // namespace

TEST(Axis_Preferences, TitlesFollowTheIndexAndCopiesShareNothing) {
  // The index counts from zero and the title from one, so index 4 gives "Axis Five".
  ZQ_Ref<ZDAQ_DAQ_Axis_Preferences> axis((new ZDAQ_DAQ_Axis_Preferences)->ZDAQ_init_with_axis_index(4));
  EXPECT_EQ(zdaq_graph_test_text(axis->get_ZDAQ_axis_title()), "Axis Five");
  axis->set_ZDAQ_axis_index(0);
  // The defaults are applied again after the index changes, because they supply the title for the
  // current index.
  axis->ZDAQ_set_defaults();
  EXPECT_EQ(zdaq_graph_test_text(axis->get_ZDAQ_axis_title()), "Axis One");

  ZQ_Ref<ZDAQ_DAQ_Axis_Preferences> plain((new ZDAQ_DAQ_Axis_Preferences)->ZDAQ_init_with_axis_index(3));
  std::string text = zdaq_test_encode(plain.get());
  // These fields still hold their defaults, and the archive leaves such keys out. The index, title
  // and colour are expected in it below.
  for (const char *absent : {"ZDAQ_axis_kind", "ZDAQ_axis_minimum", "ZDAQ_axis_maximum", "ZDAQ_axis_does_autoscale",
                             "ZDAQ_axis_mapping_type", "ZDAQ_axis_time_label_option"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
  for (const char *present : {"ZDAQ_axis_index", "ZDAQ_axis_title", "ZDAQ_axis_color"})
    EXPECT_NE(text.find(present), std::string::npos) << present << "\n" << text;
  plain->set_ZDAQ_axis_maximum(250.0);
  // Both changes move away from the defaults, so the values read back must have come from the
  // archive and not from a fresh record.
  plain->set_ZDAQ_axis_does_autoscale(0);
  auto read = zdaq_test_decode<ZDAQ_DAQ_Axis_Preferences>(zdaq_test_encode(plain.get()));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->get_ZDAQ_axis_index(), 3u);
  EXPECT_EQ(read->get_ZDAQ_axis_maximum(), 250.0);
  EXPECT_FALSE(read->get_ZDAQ_axis_does_autoscale());
  EXPECT_EQ(zdaq_graph_test_text(read->get_ZDAQ_axis_title()), "Axis Four");

  // The receiver starts with another index, and so another title, which means that a title equal
  // to the source's has to come from the copy.
  ZQ_Ref<ZDAQ_DAQ_Axis_Preferences> copy((new ZDAQ_DAQ_Axis_Preferences)->ZDAQ_init_with_axis_index(9));
  copy->ZDAQ_copy_from(plain.get());
  // This compares pointers, not text: the copy must own its own title object.
  EXPECT_NE(copy->get_ZDAQ_axis_title(), plain->get_ZDAQ_axis_title());
  ZDAQ_set_widestring_text(copy->get_ZDAQ_axis_title(), "Volts");
  // The copy's title and colour are edited in place. If either object were shared, the edit would
  // show up in the source record checked below.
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
  // This is an assertion because element 15 is read by index further down.
  ASSERT_EQ(spectrum->get_ZDAQ_y_axes()->length, 16u);
  const std::string text = zdaq_test_encode(spectrum.get());
  // The length is missing from the text, yet the decoded record still reports 9, so reading has to
  // supply the default for an absent key.
  EXPECT_EQ(text.find("ZDAQ_fft_length"), std::string::npos) << text;
  auto read = zdaq_test_decode<ZDAQ_DAQ_Spectrum_Output_Preferences>(text);
  ASSERT_TRUE(read) << text;
  EXPECT_EQ(read->get_ZDAQ_fft_length(), 9u);
  EXPECT_EQ(read->get_ZDAQ_spectrum_transform_type(), 1u);
  EXPECT_EQ(zdaq_graph_test_text(read->get_ZDAQ_main_title()), "Spectra");
  EXPECT_EQ(read->get_ZDAQ_y_axes()->length, 16u);
  // The last axis is checked as well as the count, since it shows that the titles survive in
  // order: element 15 is "Axis Sixteen".
  EXPECT_EQ(zdaq_graph_test_text(
                static_cast<ZDAQ_DAQ_Axis_Preferences *>(read->get_ZDAQ_y_axes()->elements[15])->get_ZDAQ_axis_title()),
            "Axis Sixteen");

  auto signal = zdaq_graph_test_record<ZDAQ_DAQ_Signal_Output_Preferences>();
  EXPECT_EQ(zdaq_graph_test_text(signal->get_ZDAQ_main_title()), "Signals");
  const std::string signal_text = zdaq_test_encode(signal.get());
  EXPECT_EQ(signal_text.find("ZDAQ_record_placeholder"), std::string::npos) << signal_text;
  // The signal record does not write the spectrum's key either.
  EXPECT_EQ(signal_text.find("ZDAQ_fft_length"), std::string::npos) << signal_text;

  // A shorter colour list copies only the colours present in both.
  auto receiver = zdaq_graph_test_record<ZDAQ_DAQ_Signal_Output_Preferences>();
  // The sender is cut to two colours while the receiver keeps its sixteen. Copying goes element by
  // element, so colours 0 and 1 are taken over and the receiver's list is neither shortened nor
  // replaced.
  signal->get_ZDAQ_curve_colors()->KOF_truncate_to_length(2);
  // The change is made to the last colour both lists have, which catches a copy that stops one
  // element early.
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
  // With default values none of these scalar fields reach the archive, the output period among
  // them. The channel states and the path are objects and are written regardless.
  for (const char *absent : {"ZDAQ_does_log_to_system_console", "ZDAQ_second_export_format_type",
                             "ZDAQ_index_export_state", "ZDAQ_second_export_state", "ZDAQ_command_type",
                             "ZDAQ_periodic_output_type", "ZDAQ_periodic_output_seconds"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
  EXPECT_NE(text.find("ZDAQ_channel_export_states"), std::string::npos) << text;
  EXPECT_NE(text.find("ZDAQ_periodic_output_path"), std::string::npos) << text;
  // A period other than the default makes its key appear, while the same record left it out a
  // moment ago.
  image->set_ZDAQ_periodic_output_seconds(30.0);
  text = zdaq_test_encode(image.get());
  EXPECT_NE(text.find("ZDAQ_periodic_output_seconds"), std::string::npos) << text;
  auto read = zdaq_test_decode<ZDAQ_DAQ_Graph_Image_Output_Preferences>(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->get_ZDAQ_periodic_output_seconds(), 30.0);
  EXPECT_EQ(zdaq_graph_test_text(read->get_ZDAQ_periodic_output_path()),
            "/Library/WebServer/Documents/sampliqgraph.png");
}

// An axis record of a signal graph's output record answers each of its
// archive keys sent by name with the field the key archives, also after the
// output record is read back from its archive.
TEST(Axis_Preferences, EachArchiveKeySentByNameAnswersItsField) {
  auto signal = zdaq_graph_test_record<ZDAQ_DAQ_Signal_Output_Preferences>();
  // The axis with index 2 is used below, so at least three must exist.
  ASSERT_GE(signal->get_ZDAQ_y_axes()->length, 3u);
  auto *axis = static_cast<ZDAQ_DAQ_Axis_Preferences *>(signal->get_ZDAQ_y_axes()->elements[2]);
  axis->set_ZDAQ_axis_kind(7);
  axis->set_ZDAQ_axis_minimum(-2.5);
  axis->set_ZDAQ_axis_maximum(42.0);
  axis->set_ZDAQ_axis_tick_increment(0.5);
  axis->set_ZDAQ_axis_does_autoscale(0);
  axis->set_ZDAQ_axis_origin(3.0);
  axis->set_ZDAQ_axis_scale(1000.0);
  ZDAQ_set_widestring_text(axis->get_ZDAQ_axis_title(), "Pressure");
  axis->get_ZDAQ_axis_color()->set_KOT_blue(0.5f);
  axis->set_ZDAQ_axis_mapping_type(3);
  axis->set_ZDAQ_axis_time_label_option(2);

  // One double can hold each of the expected numbers exactly, whether the field is a flag, a
  // 32-bit word or a double, so plain equality is enough.
  struct Field {
    const char *key;
    double value;  // numbers; the title and colour are checked apart
  };
  const Field fields[] = {
      {"ZDAQ_axis_kind", 7},           {"ZDAQ_axis_index", 2},           {"ZDAQ_axis_minimum", -2.5},
      {"ZDAQ_axis_maximum", 42},       {"ZDAQ_axis_tick_increment", 0.5}, {"ZDAQ_axis_does_autoscale", 0},
      {"ZDAQ_axis_origin", 3},         {"ZDAQ_axis_scale", 1000},        {"ZDAQ_axis_mapping_type", 3},
      {"ZDAQ_axis_time_label_option", 2},
  };
  // The same checks run on the original and on the decoded record; the second argument tells the
  // two apart in a failure message.
  auto check = [&](ZDAQ_DAQ_Axis_Preferences *record, const char *when) {
    // The keys come from the record's own table and not from the list above, so a key added to the
    // archive without a matching operation fails here.
    KOF_String_List *keys = ZDAQ_DAQ_Axis_Preferences::get_KOF_key_table();
    // Every key of the archive is an operation of the record.
    for (uint32_t i = 0; i < keys->length; ++i) {
      const std::string key(keys->elements[i]->characters, keys->elements[i]->length);
      EXPECT_TRUE(record->KOF_responds_to_selector(KOF_selector_from_name(key.c_str()))) << key << " " << when;
    }
    for (const Field &f : fields) {
      const ZQ_Selector selector = KOF_selector_from_name(f.key);
      // None of the expected values is -1, and the 9 and 99 used below are not expected either. A
      // call that writes no result therefore cannot pass by chance.
      double answer = -1;
      const std::string key = f.key;
      // The flag has to be tested first because its key also contains "scale". It would otherwise
      // take the branch for doubles, and its one-byte result would be requested as eight bytes.
      if (key == "ZDAQ_axis_does_autoscale") {
        uint8_t flag = 9;
        // The encoding must match the variable that receives the result: "C" goes with a byte, "d"
        // with a double and "I" with a 32-bit word.
        EXPECT_TRUE(record->KOF_perform_selector_with_arguments(selector, "C", nullptr, &flag)) << key;
        answer = flag;
      } else if (key.find("minimum") != std::string::npos || key.find("maximum") != std::string::npos ||
                 key.find("increment") != std::string::npos || key.find("origin") != std::string::npos ||
                 key.find("scale") != std::string::npos) {
        EXPECT_TRUE(record->KOF_perform_selector_with_arguments(selector, "d", nullptr, &answer)) << key;
      } else {
        uint32_t word = 99;
        EXPECT_TRUE(record->KOF_perform_selector_with_arguments(selector, "I", nullptr, &word)) << key;
        answer = word;
      }
      EXPECT_EQ(answer, f.value) << key << " " << when;
    }
    ZQ_Root *title = nullptr;
    ASSERT_TRUE(record->KOF_perform_selector_with_arguments(KOF_selector_from_name("ZDAQ_axis_title"), "@", nullptr,
                                                            &title));
    // The call by name must return the record's own title object, not a copy of it. This is an
    // assertion because a wrong pointer makes the remaining checks meaningless.
    ASSERT_EQ(title, record->get_ZDAQ_axis_title());
    EXPECT_EQ(zdaq_graph_test_text(record->ZDAQ_axis_title()), "Pressure") << when;
    EXPECT_EQ(record->ZDAQ_axis_color(), record->get_ZDAQ_axis_color());
    EXPECT_EQ(record->ZDAQ_axis_color()->get_KOT_blue(), 0.5f) << when;
  };
  check(axis, "as set");
  // The whole output record is archived, so the axis is tested as a nested object inside its list
  // and not as a record on its own.
  auto read = zdaq_test_decode<ZDAQ_DAQ_Signal_Output_Preferences>(zdaq_test_encode(signal.get()));
  ASSERT_TRUE(read);
  ASSERT_GE(read->get_ZDAQ_y_axes()->length, 3u);
  check(static_cast<ZDAQ_DAQ_Axis_Preferences *>(read->get_ZDAQ_y_axes()->elements[2]), "read back");
}
