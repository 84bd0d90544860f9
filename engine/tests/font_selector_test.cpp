// The font panel: point sizes typed, stepped and slid (codes, messages,
// refusals that keep the stored size), a search that matches no family,
// and what choosing a family or a typeface does to the client's font.
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/panels/hkfn_font_selector.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/view/kot_selector_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string font_panel_utf8(const KOF_Widestring *s) { return HK_widestring_utf8(s); }

// The inspector a font button serves: it notes the fonts it is given.
class ZQF_Font_Target : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQF_Font_Target)
 public:
  // One entry per action received, so the size counts the sends. A "?" entry means that the sender
  // was not a family set or had no selected font.
  std::vector<std::string> fonts;
  void font_changed(ZQ_Root *sender) {
    // The target and action are set on the button, yet the sender expected here is the family set,
    // which is where the chosen font is read from. The checked cast turns another kind of sender
    // into "?" instead of a bad read.
    auto *set = dynamic_cast<KOT_Font_Family_Set *>(sender);
    KOT_Font *font = set ? set->KOT_selected_font_or(nullptr) : nullptr;
    fonts.push_back(font ? font_panel_utf8(font->get_KOT_font_name()) : std::string("?"));
  }
};
// The registered name carries a prefix that the C++ method lacks. The string given to the button
// has to match this one, not the method's name.
const ZQ_Method_Entry k_font_target_methods[] = {
    ZQ_METHOD("ZQF_font_changed:", &ZQF_Font_Target::font_changed),
};
ZQ_DEFINE_CLASS(ZQF_Font_Target, ZQ_Root, k_font_target_methods, {})

struct Font_Panel_Fixture : ::testing::Test {
  Console_Reports quiet;
  ZQ_Ref<KOT_User_Facility> facility{(new KOT_User_Facility)->KOT_init_with_kind(1)};
  ZQ_Ref<KOT_Selector_Manager> manager;
  ZQ_Ref<HKFN_Font_Selector> panel;
  ZQ_Ref<KOI_Text_Field> field{(new KOI_Text_Field)->KOF_init()};
  // The order matters: the facility's resources are prepared first, the manager is built on the
  // facility, and the panel on the manager. The members are declared in that same order, so their
  // references are released in reverse, the panel's before the manager's.
  void SetUp() override {
    facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
    manager.reset((new KOT_Selector_Manager)->KOT_init_with_user_facility(facility.get()));
    panel.reset(static_cast<HKFN_Font_Selector *>(
        (new HKFN_Font_Selector)->KOT_init_with_selector_manager_variant(manager.get(), 1)));
    // Typed sizes are checked for this control only, so the helpers below have to pass the same
    // field that is bound here.
    panel->point_size_field = field.get();
  }
  // Puts the text in the field as well as passing it on, so the control and the argument agree
  // whichever of them the panel reads.
  uint32_t validate(const char *typed) {
    ZQ_Ref<KOF_Widestring> text(HK_new_widestring(typed));
    field->KOI_update_to_widestring_value(text.get());
    return panel->KOT_validate_text_for_control(text.get(), field.get());
  }
  // The panel writes into a string supplied by the caller. It starts empty, so an empty result
  // means the panel had nothing to say, as for "12".
  std::string message_for(const char *typed) {
    ZQ_Ref<KOF_Widestring> text(HK_new_widestring(typed));
    field->KOI_update_to_widestring_value(text.get());
    ZQ_Ref<KOF_Widestring> message(HK_new_widestring(""));
    panel->KOT_write_validation_message_for_control(message.get(), field.get());
    return font_panel_utf8(message.get());
  }
};

}  // namespace

TEST_F(Font_Panel_Fixture, TypedPointSizesValidateWithTheirCodesAndMessages) {
  // Both ends, 1 and 256, pass with code 0. Below 1 the code is the same for each row, but 0.5, 0
  // and -3 each have their own message, so the code alone does not tell them apart.
  struct Case {
    const char *typed;
    uint32_t code;
    const char *message;
  } cases[] = {
      {"300", HKFN_POINT_SIZE_WARNING, "Recommending that the point size be less than 256 points."},
      {"0.5", HKFN_POINT_SIZE_ERROR, "The point size must be at least one."},
      {"0", HKFN_POINT_SIZE_ERROR, "The point size must not be zero."},
      {"-3", HKFN_POINT_SIZE_ERROR, "The point size must be positive."},
      {"12", 0, ""},
      {"256", 0, ""},
      {"1", 0, ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(validate(c.typed), c.code) << c.typed;
    EXPECT_EQ(message_for(c.typed), c.message) << c.typed;
  }
  // Other controls are not the panel's to check.
  ZQ_Ref<KOF_Widestring> text(HK_new_widestring("0.5"));
  // The same "0.5" is an error in the point size field, so the 0 here comes from the control and
  // not from the text.
  EXPECT_EQ(panel->KOT_validate_text_for_control(text.get(), nullptr), 0u);
  // A warning is committed as typed.
  panel->HKFN_take_point_size_status(300, HKFN_POINT_SIZE_WARNING);
  // The warning code does not block the commit: 300 is stored and no message is left behind.
  EXPECT_EQ(panel->get_HKFN_point_size(), 300.0f);
  EXPECT_EQ(panel->get_HKFN_last_message(), nullptr);
  // An error status is refused whatever the value.
  panel->HKFN_take_point_size_status(12, HKFN_POINT_SIZE_ERROR);
  // 12 would be a valid size, so the refusal rests on the status alone. The 300 committed above
  // has to survive it.
  EXPECT_STREQ(panel->get_HKFN_last_message(), "The point size must be a valid positive decimal number.\n");
  EXPECT_EQ(panel->get_HKFN_point_size(), 300.0f);
}

TEST_F(Font_Panel_Fixture, ASliderAtZeroIsRefusedAndTheFieldShowsTheStoredSize) {
  ZQ_Ref<HK_Slider_Behavior> slider(
      static_cast<HK_Slider_Behavior *>((new HK_Slider_Behavior)->HK_init_with_public_graphic(nullptr)));
  panel->point_size_slider = slider.get();
  // The minimum is set to 0 first so that a value of zero lies within the slider's range and
  // reaches the panel as zero.
  slider->set_HK_control_minimum(0);
  slider->set_HK_control_value(0);
  panel->HKFN_point_size_changed(slider.get());
  EXPECT_STREQ(panel->get_HKFN_last_message(), "The point size must be greater than zero.\n");
  // 16 is the size the panel holds before anything has changed it. The refusal keeps it and also
  // writes it back to the text field.
  EXPECT_EQ(panel->get_HKFN_point_size(), 16.0f);
  EXPECT_DOUBLE_EQ(field->KOI_double_value(), 16.0);
  // Cleared by hand so that the null check below shows that the next change left no message,
  // rather than finding the old one.
  panel->last_message = nullptr;
  // The slider is held only to being greater than zero, so 0.5 is stored here although the same
  // value typed gets the error code. It is exact in binary, which allows the plain float
  // comparison.
  slider->set_HK_control_value(0.5);
  panel->HKFN_point_size_changed(slider.get());
  EXPECT_EQ(panel->get_HKFN_last_message(), nullptr);
  EXPECT_EQ(panel->get_HKFN_point_size(), 0.5f);
  // Senders that are not the panel's controls are ignored.
  panel->HKFN_point_size_changed(nullptr);
  EXPECT_EQ(panel->get_HKFN_point_size(), 0.5f);
}

TEST_F(Font_Panel_Fixture, ASearchMatchingNoFamilyShowsTheWarningAndAnEmptyList) {
  KOT_Font_Family_Set *set = panel->HKFN_family_set();
  ASSERT_NE(set, nullptr);
  ZQ_Ref<KOF_Widestring> nothing(HK_new_widestring("zzq-no-such-family"));
  panel->HKFN_apply_search_text(nothing.get());
  KOF_Widestring_List *shown = panel->HKFN_shown_family_names();
  ASSERT_NE(shown, nullptr);
  // No match gives an empty list, not a null one; the assertion above keeps the two apart.
  EXPECT_EQ(shown->length, 0u);
  // The escapes are the Unicode warning sign and the variation selector that asks for its emoji
  // form.
  EXPECT_EQ(font_panel_utf8(panel->get_HKFN_families_text()), "\u26A0\uFE0F No Matching Family");
  // Clearing the search shows every family again.
  ZQ_Ref<KOF_Widestring> empty(HK_new_widestring(""));
  panel->HKFN_apply_search_text(empty.get());
  // A missing list counts as 0 here and in the comparison below, so the check also holds where no
  // font families are installed.
  const uint32_t all = set->get_KOT_family_names() ? set->get_KOT_family_names()->length : 0;
  EXPECT_EQ(panel->HKFN_shown_family_names() ? panel->HKFN_shown_family_names()->length : 0, all);
  // The plural wording is checked only from two families up; with none or one the label's text is
  // left unchecked.
  if (all > 1) {
    EXPECT_EQ(font_panel_utf8(panel->get_HKFN_families_text()), std::to_string(all) + " Total Families");
  }
}

TEST_F(Font_Panel_Fixture, ChoosingAFamilyLeavesTheClientsFontAndATypefaceChangesIt) {
  KOT_Font_Family_Set *set = panel->HKFN_family_set();
  ASSERT_NE(set, nullptr);
  KOF_Widestring_List *families = set->get_KOT_family_names();
  // A family with at least two typefaces.
  uint32_t family = UINT32_MAX;
  for (uint32_t i = 0; families && i < families->length && family == UINT32_MAX; ++i) {
    set->KOT_load_members_of_family(families->elements[i]);
    // Two typefaces are needed because the test later picks index 1, the second one.
    if (set->get_KOT_member_names() && set->get_KOT_member_names()->length >= 2) family = i;
  }
  // The outcome depends on the fonts installed on the machine, so a lack of a suitable family
  // skips the test instead of failing it.
  if (family == UINT32_MAX) GTEST_SKIP() << "no installed family with two typefaces";
  ZQ_Ref<ZQF_Font_Target> inspector(static_cast<ZQF_Font_Target *>((new ZQF_Font_Target)->KOF_init()));
  ZQ_Ref<HK_Button_Behavior> button(
      static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->HK_init_with_public_graphic(nullptr)));
  button->set_HK_target(inspector.get());
  button->set_HK_action(KOF_selector_from_name("ZQF_font_changed:"));
  // The panel reaches the inspector through this button, whose target and action decide where a
  // chosen font is sent.
  panel->set_HKFN_client_control(button.get());

  // The index counts within the full family list. That fits here because no search has narrowed
  // what the panel shows.
  panel->HKFN_pick_family_at_label(family, nullptr);
  EXPECT_EQ(font_panel_utf8(panel->get_HKFN_family_name()), font_panel_utf8(families->elements[family]));
  // Picking a family updates the panel's own name and count but sends no action; the client hears
  // only of a typeface.
  EXPECT_TRUE(inspector->fonts.empty());
  EXPECT_EQ(font_panel_utf8(panel->get_HKFN_typefaces_text()),
            "Number Of Typefaces: " + std::to_string(set->get_KOT_member_names()->length));

  panel->HKFN_pick_typeface_at_label(1, nullptr);
  // Exactly one action for one pick. Stopping here on a mismatch also protects the read of the
  // first entry below.
  ASSERT_EQ(inspector->fonts.size(), 1u);
  EXPECT_EQ(inspector->fonts[0], font_panel_utf8(set->get_KOT_member_names()->elements[1]));
  EXPECT_EQ(font_panel_utf8(panel->get_HKFN_font_name()), inspector->fonts[0]);

  // A typeface past the list is reported and applies nothing.
  const std::string said = stderr_of([&] { panel->HKFN_pick_typeface_at_label(100000, nullptr); });
  // The report goes to standard error, which the helper returns as a string, and the rejected
  // index is quoted in it.
  EXPECT_EQ(said, "Typeface selection: 100000 out of range.\n");
  EXPECT_EQ(inspector->fonts.size(), 1u);
  // A client without a target: nothing applied.
  button->set_HK_target(nullptr);
  // Index 0 is valid, so only the missing target can explain why the count stays at 1.
  panel->HKFN_pick_typeface_at_label(0, nullptr);
  EXPECT_EQ(inspector->fonts.size(), 1u);
  // The panel belongs to the fixture and outlives this test body, so its link to the button is
  // dropped before the local references go.
  panel->set_HKFN_client_control(nullptr);
}

TEST_F(Font_Panel_Fixture, BoundControlsAreConfiguredOnce) {
  ZQ_Ref<KOI_Text_Field> search((new KOI_Text_Field)->KOF_init());
  ZQ_Ref<KOI_Text_Field> families((new KOI_Text_Field)->KOF_init());
  ZQ_Ref<HK_Stepper_Behavior> stepper(
      static_cast<HK_Stepper_Behavior *>((new HK_Stepper_Behavior)->HK_init_with_public_graphic(nullptr)));
  panel->search_field = search.get();
  panel->point_size_stepper = stepper.get();
  // Before the controls are bound nothing is configured.
  panel->HKFN_update_font_labels();
  // The search field and the stepper are already bound at this point; the families label is the
  // one still missing, and configuration waits for it.
  EXPECT_EQ(stepper->get_HK_is_integer(), 0);
  panel->number_of_families_label = families.get();
  panel->HKFN_update_font_labels();
  EXPECT_EQ(stepper->get_HK_is_integer(), 1);
  // The stepper's range of 1 to 256 matches the typed sizes that pass without a warning or an
  // error.
  EXPECT_EQ(stepper->get_HK_control_minimum(), 1.0);
  EXPECT_EQ(stepper->get_HK_control_maximum(), 256.0);
  EXPECT_EQ(stepper->get_HK_value_type().code, 101u);
  // Stops on null because the next line converts the placeholder to text.
  ASSERT_NE(search->KOI_placeholder_widestring_value(), nullptr);
  EXPECT_EQ(font_panel_utf8(search->KOI_placeholder_widestring_value()), "Family Name To Search");
  // The counts' label shows the families.
  EXPECT_FALSE(font_panel_utf8(panel->get_HKFN_families_text()).empty());
}
