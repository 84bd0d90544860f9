// The colour panel: component rows (clamping, refusals, the model's rows),
// the custom palette's refills and sorts, the names pop-up under a search,
// the panel a palette well opens, and palette files (round trip, roots and
// classes that are not a palette, bytes that do not decode).
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_graphic_control_qualifiers.h"
#include "engine/panels/hk_color_selector.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/model/view/kot_selector_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string color_panel_utf8(const KOF_Widestring *s) { return HK_widestring_utf8(s); }

// A panel with a row of palette wells of its own (the focused template's
// group stands in for them).
class ZQC_Well_Panel : public HK_Color_Selector {
  ZQ_DECLARE_CLASS(ZQC_Well_Panel)
 public:
  // The vector owns the wells. Its size is what the panel sees as its well count, which sets how
  // far a reset pads the custom palette and how many names a search looks at.
  std::vector<ZQ_Ref<HK_Color_Well_Behavior>> wells;
  uint32_t HK_palette_well_count() override { return uint32_t(wells.size()); }
  // An index past the end answers null, so a caller may ask for more wells than exist.
  HK_Color_Well_Behavior *HK_palette_well_at(uint32_t index) override {
    return index < wells.size() ? wells[index].get() : nullptr;
  }
  void add_wells(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
      wells.emplace_back((new HK_Color_Well_Behavior)->HK_init_with_public_graphic(nullptr));
  }
};
ZQ_DEFINE_CLASS(ZQC_Well_Panel, HK_Color_Selector, {}, {})

struct Color_Panel_Fixture : ::testing::Test {
  // Refusals go to the facility's companion, which reports them on the
  // console here.
  Console_Reports quiet;
  ZQ_Ref<KOT_User_Facility> facility{(new KOT_User_Facility)->KOT_init_with_kind(1)};
  ZQ_Ref<KOT_Selector_Manager> manager;
  std::filesystem::path folder;
  void SetUp() override {
    // The resets, lists and names in these tests read the facility's colour table, so one is made
    // if the facility came without it.
    if (!facility->color_table) facility->color_table = (new KOT_Color_Table)->KOF_init();
    manager.reset((new KOT_Selector_Manager)->KOT_init_with_user_facility(facility.get()));
    // The process id and the test name keep the folder apart from those of other tests and of test
    // programs running at the same time.
    folder = std::filesystem::temp_directory_path() /
             ("zq_color_panel_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    std::error_code error;
    // The overload with an error code reports a failed removal through that argument, so clean-up
    // does not throw out of TearDown.
    std::filesystem::remove_all(folder, error);
  }
  // The panel depends on the manager from SetUp, so call this only inside a test body. Variant 1
  // is an ordinary panel; the palette variant is passed explicitly where needed.
  template <class Panel = ZQC_Well_Panel>
  ZQ_Ref<Panel> panel(uint32_t variant = 1) {
    return ZQ_Ref<Panel>(static_cast<Panel *>((new Panel)->KOT_init_with_selector_manager_variant(manager.get(), variant)));
  }
  // Returns a new string that the caller owns, so callers wrap it in a ZQ_Ref.
  KOF_String *path(const char *name) { return KOF_new_string((folder / name).string()); }
  // Builds the callback an alert would deliver, so a test can answer the reset question without
  // showing an alert. Only the result code is filled in.
  static ZQ_Ref<KOT_Answer_Callback> answer(uint32_t code) {
    ZQ_Ref<KOT_Answer_Callback> callback((new KOT_Answer_Callback)->KOF_init());
    callback->set_KOT_result_code(code);
    return callback;
  }
  // Writes an object as a binary palette file.
  void write_root(ZQ_Root *root, KOF_String *file) {
    KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DOCUMENT);
    options.encoding_type = KOT_ENCODING_TYPE_BINARY;
    // A failed ASSERT returns from this helper only. The calling test carries on and then fails on
    // the file it tries to read.
    ASSERT_TRUE(KOT_Binary_Dictionary_Coder::KOT_encode_root_object_to_file_document_options(root, file, nullptr, options));
  }
};

// In RGB the fourth component is alpha and the fifth is unused. The index of -1 means the colour
// points at no palette entry; tests that need an affiliation set index_type and index afterwards.
KOT_Color_Record rgb(float r, float g, float b, float a) { return {KOT_COLOR_MODEL_RGB, r, g, b, a, 0, 0, -1}; }

}  // namespace

TEST_F(Color_Panel_Fixture, ComponentFieldsClampAndRefuseWithTheRowsMessage) {
  auto p = panel();
  // Holds the references to the five fields while the panel's rows point at them.
  std::vector<ZQ_Ref<KOI_Text_Field>> fields;
  for (uint32_t row = 0; row < 5; ++row) {
    fields.emplace_back((new KOI_Text_Field)->KOF_init());
    p->component_fields[row] = fields.back().get();
  }
  struct Case {
    const char *typed;
    float stored;
  } typed[] = {{"1.7", 1.0f}, {"-0.2", 0.0f}, {"0.25", 0.25f}};
  for (const Case &c : typed) {
    KOT_Color_Record start = rgb(0.5f, 0.5f, 0.5f, 1);
    // The colour starts with a palette reference, entry 7, so that the edit can be seen to drop
    // it.
    start.index_type = KOT_COLOR_PALETTE_OFFICIAL;
    start.index = 7;
    p->set_HK_current_color(start);
    ZQ_Ref<KOF_Widestring> text(HK_new_widestring(c.typed));
    fields[0]->KOI_update_to_widestring_value(text.get());
    p->HK_component_1_changed(fields[0].get());
    const KOT_Color_Record now = p->get_HK_current_color();
    // The typed number is clamped to 0 through 1 before it is stored: 1.7 becomes 1, -0.2 becomes
    // 0, and 0.25 passes as it is. Only the edited component changes.
    EXPECT_EQ(now.component_1, c.stored) << c.typed;
    EXPECT_EQ(now.component_2, 0.5f) << c.typed;
    // An ordinary well does not keep the palette reference.
    EXPECT_EQ(now.index_type, KOT_COLOR_PALETTE_NONE) << c.typed;
    EXPECT_EQ(now.index, -1) << c.typed;
  }
  // Values that are not numbers: the row's message, the colour unchanged
  // and the old component shown again.
  for (double bad : {double(NAN), double(INFINITY), -double(INFINITY)}) {
    p->set_HK_current_color(rgb(0.5f, 0.25f, 0.75f, 1));
    // Cleared so that the red message must come from the call below. The blue one needs no
    // clearing, since its text differs from the red one before it.
    p->last_message = nullptr;
    p->HK_take_component_value_event_kind(1, bad, HK_COLOR_FIELD_EVENT_KIND);
    EXPECT_STREQ(p->get_HK_last_message(), "The red component must be a valid number.\n");
    EXPECT_EQ(p->get_HK_current_color().component_1, 0.5f);
    // The field held 0.25 from the last typed case, so reading 0.5 shows that the panel wrote the
    // stored component back into it.
    EXPECT_DOUBLE_EQ(fields[0]->KOI_double_value(), 0.5);
    p->HK_take_component_value_event_kind(3, bad, HK_COLOR_FIELD_EVENT_KIND);
    EXPECT_STREQ(p->get_HK_last_message(), "The blue component must be a valid number.\n");
    EXPECT_DOUBLE_EQ(fields[2]->KOI_double_value(), 0.75);
  }
  // CMYK: the fourth row is black, yet refuses in the alpha's words.
  p->set_HK_current_color({KOT_COLOR_MODEL_CMYK, 0.1f, 0.2f, 0.3f, 0.4f, 1, 0, -1});
  // Titles and row visibility follow the colour model only once the controls are updated. CMYK
  // uses all five rows: four inks, then alpha in the fifth component.
  p->HK_update_component_controls();
  EXPECT_STREQ(p->get_HK_component_title(4), "Black");
  EXPECT_STREQ(p->get_HK_component_title(5), "Alpha");
  EXPECT_EQ(p->get_HK_row_visible(5), 1);
  p->HK_take_component_value_event_kind(4, NAN, HK_COLOR_FIELD_EVENT_KIND);
  EXPECT_STREQ(p->get_HK_last_message(), "The alpha component must be a valid number.\n");
  // The refusal leaves the black component as it was, even though the message speaks of alpha.
  EXPECT_EQ(p->get_HK_current_color().component_4, 0.4f);
  // Grey shows two rows; RGB four.
  p->set_HK_current_color({KOT_COLOR_MODEL_GRAY, 0.5f, 1, 0, 0, 0, 0, -1});
  p->HK_update_component_controls();
  // Grey has a value and an alpha, so row 2 is shown and row 3 is hidden. Its item in the model
  // pop-up is 0, the same item the affiliation test picks to turn a colour grey.
  EXPECT_EQ(p->get_HK_row_visible(2), 1);
  EXPECT_EQ(p->get_HK_row_visible(3), 0);
  EXPECT_EQ(p->get_HK_model_item(), 0u);
}

TEST_F(Color_Panel_Fixture, AWellThatKeepsAffiliationKeepsItThroughEditsAndModelChanges) {
  auto p = panel();
  ZQ_Ref<HK_Color_Well_Behavior> well((new HK_Color_Well_Behavior)->HK_init_with_public_graphic(nullptr));
  // From here the panel consults this well about affiliation and also passes its colour on to it.
  p->set_HK_client_well(well.get());
  for (uint8_t keeps : {uint8_t{0}, uint8_t{1}}) {
    well->set_HK_keeps_affiliation(keeps);
    // Set again on each pass, since the previous pass left the panel's colour grey.
    KOT_Color_Record start = rgb(1, 0, 0, 1);
    start.index_type = KOT_COLOR_PALETTE_SIMPLE;
    start.index = 11;
    p->set_HK_current_color(start);
    p->HK_take_color_model_item_event_kind(0, 0);  // grey
    const KOT_Color_Record now = p->get_HK_current_color();
    EXPECT_EQ(now.type, KOT_COLOR_MODEL_GRAY);
    // The well's flag decides alone. With 0 the change of model cuts the link to the palette,
    // giving none and -1; with 1 the grey colour still refers to entry 11 of the simple palette.
    EXPECT_EQ(now.index_type, keeps ? KOT_COLOR_PALETTE_SIMPLE : KOT_COLOR_PALETTE_NONE);
    EXPECT_EQ(now.index, keeps ? 11 : -1);
    // The well follows the panel.
    EXPECT_EQ(well->get_HK_color().type, KOT_COLOR_MODEL_GRAY);
  }
  // The well was created after the panel and so is destroyed first. Detaching it keeps the panel
  // from holding on to a well that is gone.
  p->set_HK_client_well(nullptr);
}

TEST_F(Color_Panel_Fixture, ResettingTheCustomPaletteRefillsItByTheChoice) {
  KOT_Color_Table *table = facility->color_table;
  {
    // Black: as many black entries named "Black" as there are wells.
    auto p = panel();
    p->add_wells(6);
    // The choice has to be in place before the answer arrives, because HK_reset_answered reads it
    // to decide which palette to build. The second alert button confirms and the first cancels.
    p->set_HK_reset_choice(HK_PALETTE_RESET_BLACK);
    p->HK_reset_answered(answer(HK_COLOR_ALERT_SECOND).get());
    ASSERT_EQ(p->get_HK_custom_colors()->length, 6u);
    ASSERT_EQ(p->get_HK_custom_names()->length, 6u);
    for (uint32_t i = 0; i < 6; ++i) {
      auto *c = static_cast<KOT_Color_Value *>(p->get_HK_custom_colors()->elements[i]);
      // No component is negative here, so a sum of zero means that all three are zero.
      EXPECT_EQ(c->color.component_1 + c->color.component_2 + c->color.component_3, 0.0f);
      EXPECT_EQ(c->color.component_4, 1.0f);
      EXPECT_EQ(c->color.index_type, KOT_COLOR_PALETTE_CUSTOM);
      // Each entry's index is its own position in the custom palette, and the well at that
      // position shows a colour with the same index. A refill that kept the source indexes would
      // break this link.
      EXPECT_EQ(c->color.index, int32_t(i));
      EXPECT_EQ(color_panel_utf8(p->get_HK_custom_names()->elements[i]), "Black");
      EXPECT_EQ(p->wells[i]->get_HK_color().index, int32_t(i));
    }
    // Cancel changes nothing.
    p->HK_reset_answered(answer(HK_COLOR_ALERT_FIRST).get());
    EXPECT_EQ(p->get_HK_custom_colors()->length, 6u);
  }
  {
    // Official by weight: ascending alpha x (r + g + b), positions renumbered.
    auto p = panel();
    // Four wells are fewer than the official colours, yet the whole palette is taken over. The
    // well count sets a minimum for the custom palette and does not cut it.
    p->add_wells(4);
    p->set_HK_reset_choice(HK_PALETTE_RESET_OFFICIAL_BY_WEIGHT);
    p->HK_reset_answered(answer(HK_COLOR_ALERT_SECOND).get());
    KOF_Object_Array *colors = p->get_HK_custom_colors();
    ASSERT_EQ(colors->length, table->official.count);
    ASSERT_EQ(p->get_HK_custom_names()->length, table->official.count);
    // Below the smallest possible weight of 0, so the first colour always passes.
    double last = -1;
    for (uint32_t i = 0; i < colors->length; ++i) {
      const KOT_Color_Record &c = static_cast<KOT_Color_Value *>(colors->elements[i])->color;
      // Opaque white weighs 1 x (1 + 1 + 1) = 3, opaque black 0, and a fully transparent colour 0
      // whatever its hue. Equal weights may come in either order, which is why the check is
      // greater or equal.
      const double weight = double(c.component_4) * (double(c.component_1) + double(c.component_2) + double(c.component_3));
      EXPECT_GE(weight, last) << i;
      last = weight;
      // Indexes are given out after the sort. Carrying over the official ones would make each
      // colour point at the wrong custom entry.
      EXPECT_EQ(c.index, int32_t(i));
      EXPECT_EQ(c.index_type, KOT_COLOR_PALETTE_CUSTOM);
    }
    // Each name still goes with its own colour.
    const uint32_t white = table->official.names->KOF_widestring_list_index_of_element(
        ZQ_Ref<KOF_Widestring>(HK_new_widestring("White")).get());
    // UINT32_MAX means not found, so the check is left out if the official palette has no entry of
    // that name.
    if (white != UINT32_MAX) {
      ZQ_Ref<KOF_Widestring> name(HK_new_widestring("White"));
      const uint32_t at = p->get_HK_custom_names()->KOF_widestring_list_index_of_element(name.get());
      ASSERT_LT(at, colors->length);
      const KOT_Color_Record &c = static_cast<KOT_Color_Value *>(colors->elements[at])->color;
      // Three full components add up to exactly 3, which only white reaches. If the colours were
      // sorted without their names, "White" would lead to some other colour.
      EXPECT_EQ(c.component_1 + c.component_2 + c.component_3, 3.0f);
    }
  }
  {
    // Simple: its own order, padded with black up to the wells.
    auto p = panel();
    // More wells than the simple palette has colours, so the tail must be filled. The entries
    // before simple.count keep their names and order, and the last one, 19, is padding.
    p->add_wells(20);
    p->set_HK_reset_choice(HK_PALETTE_RESET_SIMPLE);
    p->HK_reset_answered(answer(HK_COLOR_ALERT_SECOND).get());
    ASSERT_EQ(p->get_HK_custom_colors()->length, 20u);
    for (uint32_t i = 0; i < table->simple.count; ++i)
      EXPECT_EQ(color_panel_utf8(p->get_HK_custom_names()->elements[i]), color_panel_utf8(table->simple.names->elements[i])) << i;
    EXPECT_EQ(color_panel_utf8(p->get_HK_custom_names()->elements[19]), "Black");
    EXPECT_EQ(p->get_HK_palette_modified(), 0);  // stored after the reset
  }
}

TEST_F(Color_Panel_Fixture, ASearchMatchingNothingLeavesTheClosingItemAloneAndDisabled) {
  auto p = panel();
  // Forty wells limit both the names on offer and the names searched, as the length of the filter
  // flags shows below.
  p->add_wells(40);
  p->HK_show_palette_lists(HK_COLOR_PANEL_TYPE_OFFICIAL);
  ASSERT_EQ(p->get_HK_shown_palette(), uint32_t(KOT_COLOR_PALETTE_OFFICIAL));
  // The closing item of the pop-up is "Custom" while no search is active. Its title changes with
  // the state of the search, so tests find it by position, at the end.
  EXPECT_EQ(color_panel_utf8(p->get_HK_name_menu_titles()->elements[p->get_HK_name_menu_titles()->length - 1]), "Custom");

  ZQ_Ref<KOF_Widestring> nothing(HK_new_widestring("zzqq"));
  p->HK_apply_search_text(nothing.get());
  // With no match every colour name is gone and only the closing item is left. The menu is
  // disabled because that item is not a colour to choose.
  ASSERT_EQ(p->get_HK_name_menu_titles()->length, 1u);
  EXPECT_EQ(color_panel_utf8(p->get_HK_name_menu_titles()->elements[0]), "No Filtered Colors");
  EXPECT_EQ(p->get_HK_name_menu_enabled(), 0);

  // Case and marks do not matter; the closing item then says the rest is
  // filtered out.
  ZQ_Ref<KOF_Widestring> blue(HK_new_widestring("BLÜE"));
  // "BLÜE" must find names containing "blue", so both the capitals and the umlaut are folded away
  // before matching.
  p->HK_apply_search_text(blue.get());
  KOF_Widestring_List *titles = p->get_HK_name_menu_titles();
  ASSERT_GE(titles->length, 2u);
  // Stops before the closing item, which is not a colour name. Writing i + 1 < length also avoids
  // the unsigned wrap that length - 1 would give on an empty list.
  for (uint32_t i = 0; i + 1 < titles->length; ++i) {
    std::string name = color_panel_utf8(titles->elements[i]);
    // Passing a negative char to tolower is undefined, so bytes above 127 go through unsigned char
    // first.
    for (char &ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_NE(name.find("blue"), std::string::npos) << name;
  }
  EXPECT_EQ(color_panel_utf8(titles->elements[titles->length - 1]), "Non-Filtered Color");
  EXPECT_EQ(p->get_HK_name_menu_enabled(), 1);
  // Only the first 40 names (as many as wells) are searched.
  EXPECT_EQ(p->get_HK_filter_flags()->length, 40u);

  p->HK_apply_search_text(nullptr);
  // A null search text removes the filter altogether: the flags are dropped, not merely all set,
  // and the closing item returns to its unfiltered title.
  EXPECT_EQ(p->get_HK_filter_flags(), nullptr);
  EXPECT_EQ(color_panel_utf8(p->get_HK_name_menu_titles()->elements[p->get_HK_name_menu_titles()->length - 1]), "Custom");
}

TEST_F(Color_Panel_Fixture, APaletteWellsPanelOffersOnlyTheSpectrumAndNeverSaysUnaffiliated) {
  auto plain = panel(1);
  auto palette = panel(HK_COLOR_SELECTOR_PALETTE_VARIANT);
  EXPECT_EQ(plain->HK_spectrum_type_title_count(), 5u);
  EXPECT_EQ(palette->HK_spectrum_type_title_count(), 1u);
  for (auto *p : {plain.get(), palette.get()}) {
    // A known name is put in first, so a panel that leaves the name alone can be told from one
    // that writes it.
    HK_widestring_set(p->get_HK_color_name(), "Kept");
    p->set_HK_current_color(rgb(0.1f, 0.2f, 0.3f, 1));
    // The colour has no palette reference. The ordinary panel then names it "Unaffiliated Color",
    // while the palette variant leaves the old name standing.
    p->HK_update_color_name();
  }
  EXPECT_EQ(color_panel_utf8(plain->get_HK_color_name()), "Unaffiliated Color");
  EXPECT_EQ(color_panel_utf8(palette->get_HK_color_name()), "Kept");
  // An affiliated colour is named from its palette.
  KOT_Color_Record red = facility->color_table->simple.records[11];
  plain->set_HK_current_color(red);
  plain->HK_update_color_name();
  EXPECT_EQ(color_panel_utf8(plain->get_HK_color_name()), color_panel_utf8(facility->color_table->simple.names->elements[11]));
}

TEST_F(Color_Panel_Fixture, APaletteFileRoundTripsATransparentColour) {
  auto p = panel();
  // The panel's own lists are filled directly. Colours and names are matched by position, so both
  // must get the same number of entries in the same order.
  KOF_Object_Array *colors = p->get_HK_custom_colors();
  KOF_Widestring_List *names = p->get_HK_custom_names();
  // Alpha is the fourth component in RGB but the fifth in CMYK. One colour of each model checks
  // that neither place is lost, and that an alpha of 0 is not taken for a missing value.
  const KOT_Color_Record clear = {KOT_COLOR_MODEL_RGB, 0.2f, 0.4f, 0.6f, 0.0f, 0, KOT_COLOR_PALETTE_CUSTOM, 0};
  const KOT_Color_Record cmyk = {KOT_COLOR_MODEL_CMYK, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, KOT_COLOR_PALETTE_CUSTOM, 1};
  for (const KOT_Color_Record &r : {clear, cmyk}) {
    ZQ_Ref<KOT_Color_Value> v((new KOT_Color_Value)->KOT_init_with_color_record(r));
    KOF_object_array_append(colors, v.get());
  }
  for (const char *n : {"Glass", "Ink"}) {
    ZQ_Ref<KOF_Widestring> w(HK_new_widestring(n));
    names->KOF_widestring_list_append_element(w.get());
  }
  ZQ_Ref<KOF_String> file(path("mine.zqicolors"));
  ASSERT_EQ(p->HK_write_palette_file(file.get()), 1);
  // The working name with ".partial" must be gone after a successful write, leaving just the
  // finished palette file.
  EXPECT_FALSE(std::filesystem::exists(folder / "mine.zqicolors.partial"));

  // Reads into a second panel with empty lists, so the entries found below can come only from the
  // file.
  auto q = panel();
  std::string said = stdout_of([&] { EXPECT_EQ(q->HK_read_palette_file(file.get()), 1); });
  EXPECT_EQ(said, "");
  ASSERT_EQ(q->get_HK_custom_colors()->length, 2u);
  ASSERT_EQ(q->get_HK_custom_names()->length, 2u);
  const KOT_Color_Record back = static_cast<KOT_Color_Value *>(q->get_HK_custom_colors()->elements[0])->color;
  EXPECT_EQ(back.component_4, 0.0f);
  // Compared exactly, because the file must keep the float as it was, with no rounding through
  // text or bytes.
  EXPECT_EQ(back.component_3, 0.6f);
  EXPECT_EQ(back.index_type, KOT_COLOR_PALETTE_CUSTOM);
  const KOT_Color_Record ink = static_cast<KOT_Color_Value *>(q->get_HK_custom_colors()->elements[1])->color;
  EXPECT_EQ(ink.type, KOT_COLOR_MODEL_CMYK);
  EXPECT_EQ(ink.component_5, 0.5f);
  EXPECT_EQ(ink.index, 1);
  EXPECT_EQ(color_panel_utf8(q->get_HK_custom_names()->elements[1]), "Ink");
}

TEST_F(Color_Panel_Fixture, FilesThatAreNotAPaletteChangeNothing) {
  auto p = panel();
  {
    ZQ_Ref<KOT_Color_Value> v((new KOT_Color_Value)->KOT_init_with_color_record(rgb(1, 0, 0, 1)));
    KOF_object_array_append(p->get_HK_custom_colors(), v.get());
    ZQ_Ref<KOF_Widestring> w(HK_new_widestring("Kept"));
    p->get_HK_custom_names()->KOF_widestring_list_append_element(w.get());
  }
  // The lambda checks the one entry put in above. Its ASSERT leaves only the lambda, so the later
  // cases still run after a failure.
  auto unchanged = [&] {
    ASSERT_EQ(p->get_HK_custom_colors()->length, 1u);
    EXPECT_EQ(color_panel_utf8(p->get_HK_custom_names()->elements[0]), "Kept");
  };
  ZQ_Ref<KOF_Widestring_List> names(static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init()));
  ZQ_Ref<KOF_Widestring> one(HK_new_widestring("One"));
  names->KOF_widestring_list_append_element(one.get());
  // Together with the names list this would make a valid palette pair. Each case below therefore
  // fails for its own reason and not because of bad parts.
  ZQ_Ref<KOF_Object_Array> colors((new KOF_Object_Array)->KOF_init_with_capacity(2));
  ZQ_Ref<KOT_Color_Value> green((new KOT_Color_Value)->KOT_init_with_color_record(rgb(0, 1, 0, 1)));
  KOF_object_array_append(colors.get(), green.get());

  // Three elements: ignored, silently.
  {
    ZQ_Ref<KOF_Object_Array> root((new KOF_Object_Array)->KOF_init_with_capacity(3));
    KOF_object_array_append(root.get(), names.get());
    KOF_object_array_append(root.get(), colors.get());
    // The third element is a valid colour array again, so only the number of elements is wrong.
    KOF_object_array_append(root.get(), colors.get());
    ZQ_Ref<KOF_String> file(path("three.zqicolors"));
    write_root(root.get(), file.get());
    EXPECT_EQ(stdout_of([&] { EXPECT_EQ(p->HK_read_palette_file(file.get()), 0); }), "");
    unchanged();
  }
  // Two elements of other classes (string lists, strings): not made, ignored.
  {
    ZQ_Ref<KOF_String_List> strings(static_cast<KOF_String_List *>((new KOF_String_List)->KOF_init()));
    ZQ_Ref<KOF_String> text(KOF_new_string("x"));
    strings->KOF_string_list_append_element(text.get());
    ZQ_Ref<KOF_Object_Array> other((new KOF_Object_Array)->KOF_init_with_capacity(1));
    KOF_object_array_append(other.get(), text.get());
    // The first pair has 8-bit strings in place of the names, the second has strings in place of
    // the colours, and the third has the right classes in the wrong order. The reader must check
    // the class of each place and of the colour entries too.
    for (std::pair<ZQ_Root *, ZQ_Root *> pair : {std::pair<ZQ_Root *, ZQ_Root *>{strings.get(), colors.get()},
                                                 std::pair<ZQ_Root *, ZQ_Root *>{names.get(), other.get()},
                                                 std::pair<ZQ_Root *, ZQ_Root *>{colors.get(), names.get()}}) {
      ZQ_Ref<KOF_Object_Array> root((new KOF_Object_Array)->KOF_init_with_capacity(2));
      KOF_object_array_append(root.get(), pair.first);
      KOF_object_array_append(root.get(), pair.second);
      ZQ_Ref<KOF_String> file(path("other.zqicolors"));
      write_root(root.get(), file.get());
      EXPECT_EQ(stdout_of([&] { EXPECT_EQ(p->HK_read_palette_file(file.get()), 0); }), "");
      unchanged();
    }
  }
  // A root that is a colour list itself.
  {
    ZQ_Ref<KOF_String> file(path("list.zqicolors"));
    // The root is the names list itself and not an array of two, so the reader must check the
    // root's class before it takes elements from it.
    write_root(names.get(), file.get());
    EXPECT_EQ(p->HK_read_palette_file(file.get()), 0);
    unchanged();
  }
  // Bytes that do not decode: the coder's line names the file.
  {
    ZQ_Ref<KOF_String> file(path("junk.zqicolors"));
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the read below.
    std::ofstream(folder / "junk.zqicolors") << "not a palette at all";
    const std::string said = stdout_of([&] { EXPECT_EQ(p->HK_read_palette_file(file.get()), 0); });
    // Unlike the files that decode but hold no palette, this one is reported. The line must carry
    // the full path, and the rest of the output is left open.
    EXPECT_NE(said.find("Error decoding contents of file named: " + (folder / "junk.zqicolors").string()),
              std::string::npos)
        << said;
    unchanged();
  }
}

TEST(Color_Panel, TheStartUpMakesItTheColourSelectorsImplementation) {
  // The implementation class is shared by the whole process, so it is saved here and put back
  // below. The check between them is an EXPECT, so the restore runs even when it fails.
  ZQ_Class *saved = KOT_Color_Selector::get_KOT_implementation_class();
  // The setup is called for both of its phases, 0 and then 1, before the registration is checked.
  HK_color_selector_class_setup(0);
  HK_color_selector_class_setup(1);
  EXPECT_EQ(KOT_Color_Selector::get_KOT_implementation_class(), HK_Color_Selector::KOF_class_record());
  KOT_Color_Selector::set_KOT_implementation_class(saved);
  // These actions are looked up by name, so the compiler does not notice a method left out of the
  // table. Each name needs its colons, one per argument.
  for (const char *name : {"HK_component_1_changed:", "HK_reset_palette:", "HK_import_panel_ended:",
                           "HK_take_component:value:event_kind:", "KOT_begin_for_color_well:"})
    EXPECT_TRUE(HK_Color_Selector::KOF_class_record()->KOF_instance_method_for_selector(KOF_selector_from_name(name)))
        << name;
}

TEST_F(Color_Panel_Fixture, TheEngineBundlesSamplePaletteImports) {
  auto p = panel();
  ZQ_Ref<KOF_String> file(KOF_new_string(std::string(ZQ_TEST_DATA_DIR) +
                                         "/../../resources/Bundles/Quorvel_HK/Resources/Palettes/Sample.zqicolors"));
  // The path climbs out of the test data folder to the engine's resources, so moving either folder
  // breaks this test. ASSERT stops here because the lines below index into the lists.
  ASSERT_EQ(p->HK_read_palette_file(file.get()), 1);
  ASSERT_EQ(p->get_HK_custom_names()->length, 3u);
  EXPECT_EQ(color_panel_utf8(p->get_HK_custom_names()->elements[0]), "Glass");
  EXPECT_EQ(color_panel_utf8(p->get_HK_custom_names()->elements[2]), "Brick");
  ASSERT_EQ(p->get_HK_custom_colors()->length, 3u);
  // The sample covers the same special cases as the round trip: a fully transparent first colour
  // and a CMYK second one.
  EXPECT_EQ(static_cast<KOT_Color_Value *>(p->get_HK_custom_colors()->elements[0])->color.component_4, 0.0f);
  EXPECT_EQ(static_cast<KOT_Color_Value *>(p->get_HK_custom_colors()->elements[1])->color.type, KOT_COLOR_MODEL_CMYK);
}

TEST_F(Color_Panel_Fixture, TheSpectrumShowsTheColourAndItsPickReplacesIt) {
  auto p = panel();
  ZQ_Ref<HK_Color_Map_Behavior> map(
      static_cast<HK_Color_Map_Behavior *>((new HK_Color_Map_Behavior)->HK_init_with_public_graphic(nullptr)));
  p->spectrum = map.get();
  KOT_Color_Record start = rgb(0.1f, 0.2f, 0.3f, 0.5f);
  // Starts with a palette reference and half alpha, so the test can see both replaced by the pick
  // and brought back by the revert.
  start.index_type = KOT_COLOR_PALETTE_SVG;
  start.index = 4;
  p->set_HK_current_color(start);
  // Setting the colour is followed by this update, which passes it on to the spectrum; the next
  // line reads it back from there.
  p->HK_update_color_display();
  EXPECT_EQ(map->get_HK_map_color().component_3, 0.3f);
  map->set_HK_map_color({KOT_COLOR_MODEL_HSB, 0.6f, 0.7f, 0.8f, 1, 0, 0, -1});
  // The pick takes the spectrum's whole record, including its model. The panel turns from RGB to
  // HSB and does not convert the pick back, and the link to the palette is dropped.
  p->HK_spectrum_color_picked(map.get());
  const KOT_Color_Record now = p->get_HK_current_color();
  EXPECT_EQ(now.type, KOT_COLOR_MODEL_HSB);
  EXPECT_EQ(now.component_1, 0.6f);
  EXPECT_EQ(now.index_type, KOT_COLOR_PALETTE_NONE);
  // Revert brings back the colour the session began with.
  p->revert_color = start;
  p->HK_revert_color(nullptr);
  // The revert restores the full record: the palette index returns from -1 to 4 and alpha from the
  // picked 1 to 0.5.
  EXPECT_EQ(p->get_HK_current_color().index, 4);
  EXPECT_EQ(p->get_HK_current_color().component_4, 0.5f);
}
