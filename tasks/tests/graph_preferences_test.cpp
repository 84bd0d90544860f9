// The graph preferences: defaults, archive fallbacks, fetch updates that
// skip values of another kind, and the two text functions.
#include "tasks/data/ex_graph_preferences.h"

#include "ex_test_support.h"
#include "platform/plist/zqp_plist.h"
#include "tasks/data/ex_fetch_dictionary.h"
#include "toolkit/kit/koi_color.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace {

// For a missing colour it returns -1 in each place, a value no expected colour here uses, so the
// comparison fails with a message and the test doesn't crash.
std::array<double, 4> graph_test_rgba(KOI_Color *color) {
  if (!color) return {-1, -1, -1, -1};
  const KOT_Color_Record r = color->get_KOI_color_value();
  return {r.component_1, r.component_2, r.component_3, r.component_4};
}

// Checks all four components even after one fails, and names the colour and the component. The
// small tolerance allows for rounding in fractions such as 128 / 255.
void graph_test_expect_rgba(KOI_Color *color, std::array<double, 4> expected, const std::string &what) {
  const std::array<double, 4> got = graph_test_rgba(color);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(expected[i], got[i], 1e-6) << what << " component " << i;
}

// A fetch dictionary from the entries of a property-list dictionary.
ZQ_Ref<EX_Fetch_Dictionary> graph_test_fetch(const std::string &entries) {
  // The entries are pasted in as they are, so callers must write well-formed XML with each key
  // followed by its value.
  const std::string text = "<plist version=\"1.0\"><dict>" + entries + "</dict></plist>";
  auto root = ZQP_parse_plist(text.data(), text.size());
  EXPECT_NE(nullptr, root.get()) << entries;
  // The move hands the parsed tree over to the fetch dictionary; root is empty afterwards.
  return ZQ_Ref<EX_Fetch_Dictionary>((new EX_Fetch_Dictionary)->EX_init_with_plist(std::move(root)));
}

// Writes the object to an archive string and reads a new one back. The archive decides the class
// of the result, hence the kind check before the cast. If reading fails the returned reference is
// null, so callers assert on it before use.
template <class Preferences>
ZQ_Ref<Preferences> graph_test_round_trip(EX_Preferences *preferences) {
  ZQ_Ref<KOF_String> archive(EX_Preferences::EX_new_archive_of(preferences));
  EX_Preferences *back = EX_Preferences::EX_new_preferences_from_archive(archive.get());
  EXPECT_NE(nullptr, back);
  EXPECT_TRUE(back && back->KOF_is_kind_of_class(Preferences::KOF_class_record()));
  return ZQ_Ref<Preferences>(static_cast<Preferences *>(back));
}

// Archived with the base preferences' keys only: every graph key is absent.
class Graph_Test_Keyless_Preferences : public EX_Graph_Preferences {
 public:
  // Reports the real class, so the archive names EX_Graph_Preferences and reading it back makes an
  // ordinary object. Only the writing side is special.
  ZQ_Class *get_KOF_class() const override { return EX_Graph_Preferences::KOF_class_record(); }
  // Calls the encoder of the base preferences directly and so leaves out the graph level.
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override { EX_Preferences::KOF_encode_with_coder(coder); }
};
// A bar archive without the bar's own keys.
class Graph_Test_Plain_Bar : public EX_Bar_Graph_Preferences {
 public:
  ZQ_Class *get_KOF_class() const override { return EX_Bar_Graph_Preferences::KOF_class_record(); }
  // Goes one level up, to the 2D encoder: the 2D keys are written and only the bar's own are
  // missing.
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override { EX_2D_Graph_Preferences::KOF_encode_with_coder(coder); }
};

TEST(Graph_Preferences, TextFunctions) {
  // Text is read as pairs of hex digits for red, green, blue and alpha. A pair that is absent or
  // unreadable counts as 0, but a missing alpha counts as 1. So "12zz" gives 0x12 = 18 for red and
  // 0 for the rest, "F" gives 15, " 1" reads as 1, and a leading # spoils the colour and leaves
  // black.
  struct Color_Case {
    const char *text;
    std::array<double, 4> rgba;
  } colors[] = {
      {"#FF8000", {0, 0, 0, 1}},
      {"ff8000", {1, 128 / 255.0, 0, 1}},
      {"FF000080", {1, 0, 0, 128 / 255.0}},
      {"00FF00", {0, 1, 0, 1}},
      {"", {0, 0, 0, 1}},
      {" 1 2 3 4", {1 / 255.0, 2 / 255.0, 3 / 255.0, 4 / 255.0}},
      {"F", {15 / 255.0, 0, 0, 1}},
      {"12zz", {18 / 255.0, 0, 0, 1}},
  };
  for (const Color_Case &c : colors) {
    ZQ_Ref<KOI_Color> color(EX_color_from_string(str(c.text)));
    graph_test_expect_rgba(color.get(), c.rgba, c.text);
  }
  // Numbers keep ten significant digits, drop trailing zeros and turn to an exponent when very
  // large or small. 12345678901 has eleven digits, so it becomes 1.234567890e+10 and, without the
  // last zero, 1.23456789e+10.
  struct Number_Case {
    double value;
    const char *text;
  } numbers[] = {{1.0 / 3, "0.3333333333"}, {1e20, "1e+20"}, {0.00001, "1e-05"}, {10, "10"},
                 {0.1, "0.1"},            {-0.5, "-0.5"},  {12345678901.0, "1.23456789e+10"}};
  for (const Number_Case &n : numbers) EXPECT_EQ(n.text, KOF_text(EX_string_from_double(n.value))) << n.value;
}

// These are the values of new objects. Several of them differ from what a missing archive key
// gives, which the next test covers, so the two sets must be kept apart.
TEST(Graph_Preferences, NewObjectsTakeTheirClassDefaults) {
  ZQ_Ref<EX_Graph_Preferences> base((new EX_Graph_Preferences)->KOF_init());
  EXPECT_EQ(1u, base->EX_representation_type());
  EXPECT_EQ("undefined", KOF_text(base->EX_chart_type()));
  EXPECT_EQ("default", KOF_text(base->EX_chart_subtype()));
  EXPECT_EQ(128u, base->EX_color_map_1_length());
  EXPECT_EQ(1u, base->EX_color_map_2_type());
  graph_test_expect_rgba(base->EX_color_map_11_color(), {1, 0, 0, 1}, "11");
  graph_test_expect_rgba(base->EX_color_map_22_color(), {0, 0, 1, 1}, "22");
  graph_test_expect_rgba(base->EX_primary_color(), {0, 0, 0, 1}, "primary");

  ZQ_Ref<EX_2D_Graph_Preferences> two((new EX_2D_Graph_Preferences)->KOF_init());
  EXPECT_EQ("line", KOF_text(two->EX_chart_type()));
  EXPECT_EQ("X Direction", KOF_text(two->EX_x_title()));
  EXPECT_EQ(10, two->EX_y_maximum());
  EXPECT_EQ(5.0, two->EX_bubble_scale_factor());
  // Walks through types 0 to 22: the x values are to be sorted for all but types 15 to 20.
  for (uint32_t type = 0; type <= 22; ++type) {
    two->setEX_representation_type(type);
    EXPECT_EQ(type >= 15 && type <= 20 ? 0 : 1, two->EX_should_sort_x_values()) << type;
  }

  ZQ_Ref<EX_3D_Graph_Preferences> three((new EX_3D_Graph_Preferences)->KOF_init());
  EXPECT_EQ("perspective scatter", KOF_text(three->EX_chart_type()));
  // Angles are kept in radians: 30 degrees of yaw and 17 of pitch.
  EXPECT_DOUBLE_EQ(M_PI / 6, three->EX_yaw_angle());
  EXPECT_DOUBLE_EQ(17 * M_PI / 180, three->EX_pitch_angle());
  EXPECT_EQ("Z Direction", KOF_text(three->EX_z_title()));

  // Made with a file name, and the title and the limits of -1 and 1 are expected for that name.
  ZQ_Ref<EX_Error_Bars_Graph_Preferences> bars(static_cast<EX_Error_Bars_Graph_Preferences *>(
      (new EX_Error_Bars_Graph_Preferences)->EX_init_with_file_name(str("EX_Error"))));
  EXPECT_EQ("Error Bars", KOF_text(bars->EX_main_title()));
  EXPECT_EQ(-1, bars->EX_x_minimum());
  EXPECT_EQ(1, bars->EX_y_maximum());
  ZQ_Ref<EX_Histograms_Graph_Preferences> histograms((new EX_Histograms_Graph_Preferences)->KOF_init());
  EXPECT_EQ("Quantity", KOF_text(histograms->EX_x_title()));
  EXPECT_EQ(1, histograms->EX_update_bin_parameters_from_data());
  EXPECT_EQ(1.0, histograms->EX_bin_width());
  // The same class gives two titles: the general one from KOF_init and "Your Task" when it is
  // started with its file name.
  ZQ_Ref<EX_Placeholder_Graph_Preferences> plain(
      static_cast<EX_Placeholder_Graph_Preferences *>((new EX_Placeholder_Graph_Preferences)->KOF_init()));
  EXPECT_EQ("Graph made with Quorvel", KOF_text(plain->EX_main_title()));
  ZQ_Ref<EX_Placeholder_Graph_Preferences> named(static_cast<EX_Placeholder_Graph_Preferences *>(
      (new EX_Placeholder_Graph_Preferences)->EX_init_with_file_name(str("EX_Placeholder"))));
  EXPECT_EQ("Your Task", KOF_text(named->EX_main_title()));
  EXPECT_EQ("EX_Placeholder", KOF_text(named->EX_file_name()));
  ZQ_Ref<EX_Density_Graph_Preferences> density((new EX_Density_Graph_Preferences)->KOF_init());
  EXPECT_EQ("perspective volume", KOF_text(density->EX_chart_type()));
  ZQ_Ref<EX_Z_Values_Graph_Preferences> surface((new EX_Z_Values_Graph_Preferences)->KOF_init());
  EXPECT_EQ("perspective surface", KOF_text(surface->EX_chart_type()));
  ZQ_Ref<EX_Bar_Graph_Preferences> bar((new EX_Bar_Graph_Preferences)->KOF_init());
  EXPECT_EQ("bar", KOF_text(bar->EX_chart_type()));
  EXPECT_EQ(0.25, bar->EX_bar_half_width());
}

TEST(Graph_Preferences, ArchivesKeepValuesAndMissingKeysReadTheirFallbacks) {
  ZQ_Ref<EX_3D_Graph_Preferences> three((new EX_3D_Graph_Preferences)->KOF_init());
  // Type 0 doesn't survive the archive: it comes back as 1, the value that a missing key also
  // gives.
  three->setEX_representation_type(0);
  three->setEX_yaw_angle(0.25);
  three->setEX_grid_z_length(12);
  three->setEX_color_map_21_color(ZQ_Ref<KOI_Color>(EX_color_from_string(str("00FF0080"))).get());
  // Changes the text of the title object the preferences already hold; no setter is called.
  ex_set_string(three->EX_main_title(), "Sales");
  ZQ_Ref<EX_3D_Graph_Preferences> back = graph_test_round_trip<EX_3D_Graph_Preferences>(three.get());
  ASSERT_NE(nullptr, back.get());
  EXPECT_EQ(1u, back->EX_representation_type());
  EXPECT_EQ(0.25, back->EX_yaw_angle());
  // Values left alone, such as this pitch, the second map's colour and the map length of 128, must
  // come back as the class defaults and not as the fallbacks for missing keys.
  EXPECT_DOUBLE_EQ(17 * M_PI / 180, back->EX_pitch_angle());
  EXPECT_EQ(12u, back->EX_grid_z_length());
  EXPECT_EQ("Sales", KOF_text(back->EX_main_title()));
  graph_test_expect_rgba(back->EX_color_map_21_color(), {0, 1, 0, 128 / 255.0}, "21");
  graph_test_expect_rgba(back->EX_color_map_22_color(), {0, 0, 1, 1}, "22");
  EXPECT_EQ(128u, back->EX_color_map_1_length());

  ZQ_Ref<Graph_Test_Keyless_Preferences> keyless(
      static_cast<Graph_Test_Keyless_Preferences *>((new Graph_Test_Keyless_Preferences)->KOF_init()));
  ZQ_Ref<EX_Graph_Preferences> fallbacks = graph_test_round_trip<EX_Graph_Preferences>(keyless.get());
  ASSERT_NE(nullptr, fallbacks.get());
  EXPECT_EQ(1u, fallbacks->EX_representation_type());
  // The length falls back to 0 although a new object has 128, and the map type likewise gives 0.
  // The titles and colours have fallbacks of their own.
  EXPECT_EQ(0u, fallbacks->EX_color_map_1_length());
  EXPECT_EQ(0u, fallbacks->EX_color_map_1_type());
  EXPECT_EQ("undefined", KOF_text(fallbacks->EX_chart_type()));
  EXPECT_EQ("Graph made with Quorvel", KOF_text(fallbacks->EX_main_title()));
  graph_test_expect_rgba(fallbacks->EX_color_map_22_color(), {0, 0, 1, 1}, "22");

  ZQ_Ref<Graph_Test_Plain_Bar> plain_bar(static_cast<Graph_Test_Plain_Bar *>((new Graph_Test_Plain_Bar)->KOF_init()));
  ZQ_Ref<EX_Bar_Graph_Preferences> bar = graph_test_round_trip<EX_Bar_Graph_Preferences>(plain_bar.get());
  ASSERT_NE(nullptr, bar.get());
  // Without its key the half width reads 0, not the 0.25 of a new bar. The x maximum is still 10
  // because the 2D keys were written.
  EXPECT_EQ(0, bar->EX_bar_half_width());
  EXPECT_EQ("bar", KOF_text(bar->EX_chart_type()));
  EXPECT_EQ(0, bar->EX_x_maximum() - 10);
}

TEST(Graph_Preferences, FetchUpdatesTakeTheirKindsAndSkipOthers) {
  ZQ_Ref<EX_Bar_Graph_Preferences> bar((new EX_Bar_Graph_Preferences)->KOF_init());
  // Keeps the title object's address, to show below that the update changes its text in place and
  // doesn't replace the object.
  KOF_String *title = bar->EX_main_title();
  // Mixes matching and foreign kinds. Numbers may come as strings, so "2" gives 2, and a real is
  // cut to a whole number, so 2.9 gives 2. An array for a number or an integer for a text is
  // skipped.
  auto fetch = graph_test_fetch(
      "<key>title</key><string>Sales</string><key>trend_type</key><string>2</string>"
      "<key>legend_position_type</key><array/><key>color_map_rgb_22</key><string>00FF00FF</string>"
      "<key>x_title</key><integer>7</integer><key>bubble_label_type</key><real>2.9</real>"
      "<key>does_use_x_minimum</key><string>1</string><key>bar_half_width</key><string>0.4</string>"
      "<key>does_stack_bars</key><true/><key>chart_type</key><string>pie</string>");
  // Set before the update to a value of its own, so that a skipped entry can be told from one read
  // as 0.
  bar->setEX_legend_position_type(3);
  bar->EX_update_from_fetch_dictionary(fetch.get());
  EXPECT_EQ(title, bar->EX_main_title());
  EXPECT_EQ("Sales", KOF_text(bar->EX_main_title()));
  EXPECT_EQ(2u, bar->EX_trend_type());
  EXPECT_EQ(3u, bar->EX_legend_position_type());
  graph_test_expect_rgba(bar->EX_color_map_22_color(), {0, 1, 0, 1}, "22");
  EXPECT_EQ("X Direction", KOF_text(bar->EX_x_title()));
  EXPECT_EQ(2u, bar->EX_bubble_label_type());
  EXPECT_EQ(1, bar->EX_does_use_x_minimum());
  EXPECT_EQ(0.4, bar->EX_bar_half_width());
  EXPECT_EQ(1, bar->EX_does_stack_bars());
  // The dictionary says "pie" and the kind is right, yet the type stays "bar": a fetch doesn't
  // change the chart type.
  EXPECT_EQ("bar", KOF_text(bar->EX_chart_type()));

  // Each case starts from yaw 0.5 and pitch 0.3. A string in observer_angles shuts out the two
  // single keys, even when it holds no number, as with "abc". One number sets the yaw alone. If
  // observer_angles isn't a string, the single keys are read, and a single key without a number,
  // like "x", gives 0.
  struct Angle_Case {
    const char *entries;
    double yaw, pitch;
  } angles[] = {
      {"<key>observer_angles</key><string>0.7 0.2</string><key>yaw_angle</key><real>1.0</real>", 0.7, 0.2},
      {"<key>observer_angles</key><string>abc</string><key>yaw_angle</key><real>1.0</real>"
       "<key>pitch_angle</key><real>0.1</real>",
       0.5, 0.3},
      {"<key>observer_angles</key><string>0.9</string>", 0.9, 0.3},
      {"<key>observer_angles</key><integer>5</integer><key>pitch_angle</key><string>0.1</string>", 0.5, 0.1},
      {"<key>yaw_angle</key><string>x</string>", 0, 0.3},
  };
  for (const Angle_Case &c : angles) {
    // A new object for each case, so no angle carries over from the case before.
    ZQ_Ref<EX_Density_Graph_Preferences> density((new EX_Density_Graph_Preferences)->KOF_init());
    density->setEX_yaw_angle(0.5);
    density->setEX_pitch_angle(0.3);
    density->EX_update_from_fetch_dictionary(graph_test_fetch(c.entries).get());
    EXPECT_DOUBLE_EQ(c.yaw, density->EX_yaw_angle()) << c.entries;
    EXPECT_DOUBLE_EQ(c.pitch, density->EX_pitch_angle()) << c.entries;
  }
  ZQ_Ref<EX_Density_Graph_Preferences> density((new EX_Density_Graph_Preferences)->KOF_init());
  density->EX_update_from_fetch_dictionary(
      graph_test_fetch("<key>grid_z_length</key><string>12</string><key>slice_ratio</key><real>0.5</real>").get());
  EXPECT_EQ(12u, density->EX_grid_z_length());
  // The dictionary carries a slice_ratio of 0.5, but the ratio must still read 0 after the update.
  EXPECT_EQ(0, density->EX_slice_ratio());
  // A null dictionary must be accepted; nothing is checked afterwards.
  density->EX_update_from_fetch_dictionary(nullptr);
}

}  // namespace
