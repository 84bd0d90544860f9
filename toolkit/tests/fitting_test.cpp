// Controls sized to their text, and the font panel.
#include <gtest/gtest.h>

#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/fonts/zqp_font_panel.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/kit/kot_native_controls.h"

namespace {

// Ten points per character, twenty a line.
class ZQT_Fitting_Font : public KOT_Font {
  ZQ_DECLARE_CLASS(ZQT_Fitting_Font)
 public:
  // Null text measures 0 wide but still 20 high, so a result depends on the character count alone;
  // "abcd" gives 40 by 20.
  KOT_Point KOT_size_of_text(KOF_Widestring *text) override { return {10.0 * (text ? text->length : 0), 20.0}; }
};
ZQ_DEFINE_CLASS(ZQT_Fitting_Font, KOT_Font, {}, {})

ZQ_Ref<KOF_Widestring> fitting_text(const char *utf8) {
  ZQ_Ref<KOF_Widestring> w((new KOF_Widestring)->KOF_init());
  w->KOF_set_from_utf8(utf8);
  return w;
}

TEST(Fitting, TextFieldsAndNativeControlsTakeTheSizeOfTheirText) {
  ZQ_Ref<KOT_Font> font(static_cast<KOT_Font *>((new ZQT_Fitting_Font)->KOF_init()));
  ZQ_Ref<KOI_Text_Field> field((new KOI_Text_Field)->KOI_init_with_frame({{5, 5}, {6, 6}}));
  field->KOI_update_to_widestring_value(fitting_text("abcd").get());
  // With no font there is nothing to measure with, so the 6.0 below must be the maximum from the
  // initial frame.
  field->KOI_size_to_fit();  // no font: unchanged
  EXPECT_EQ(field->KOI_frame.maximum.x, 6.0);
  field->KOI_content_text_font = font.get();
  // Fitting replaces the whole horizontal extent: the minimum moves from 5 to 0 and the maximum
  // becomes 4 * 10 = 40.
  field->KOI_size_to_fit();
  EXPECT_EQ(field->KOI_frame.minimum.x, 0.0);
  EXPECT_EQ(field->KOI_frame.maximum.x, 40.0);
  EXPECT_EQ(field->KOI_frame.maximum.y, 20.0);

  ZQ_Ref<KOT_Native_Button> button((new KOT_Native_Button)->KOF_init());
  button->KOI_update_to_frame({{3, 4}, {4, 5}});
  button->native.title = u"OK";
  // Unlike the field, the button keeps its origin at (3, 4). Its size comes from the native
  // control, so the checks compare widths loosely: 22 characters must take more than three times
  // the width of two.
  button->KOI_size_to_fit();
  const double short_width = button->KOI_frame.maximum.x - button->KOI_frame.minimum.x;
  EXPECT_EQ(button->KOI_frame.minimum.x, 3.0);
  EXPECT_EQ(button->KOI_frame.minimum.y, 4.0);
  EXPECT_GT(short_width, 5.0);
  EXPECT_GT(button->KOI_frame.maximum.y - button->KOI_frame.minimum.y, 5.0);
  button->native.title = u"Cancel the whole thing";
  button->KOI_size_to_fit();
  EXPECT_GT(button->KOI_frame.maximum.x - button->KOI_frame.minimum.x, 3 * short_width);
}

TEST(Fitting, TheFontPanelIsMadeOnRequestAndShowsTheSelection) {
  ZQ_Ref<KOT_Font_Family_Set> set((new KOT_Font_Family_Set)->KOT_init_with_user_facility(nullptr));
  set->KOT_order_front_font_panel();
  // Argument 0 still yields a panel because ordering it to the front has already made one;
  // argument 1 must then return that same panel, not a second.
  KOT_Font_Panel *panel = set->KOT_font_panel_creating(0);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel, set->KOT_font_panel_creating(1));
  EXPECT_EQ(panel->get_KOT_is_visible(), 1);
  ZQ_Ref<KOT_Font> font(static_cast<KOT_Font *>((new ZQT_Fitting_Font)->KOF_init()));
  font->font_size = 14;
  set->KOI_set_selected_font_is_multiple(font.get(), 1);
  EXPECT_EQ(panel->get_KOT_platform_panel()->selected_size, 14.0);
  EXPECT_TRUE(panel->get_KOT_platform_panel()->is_multiple);
  // The fallback is null, so getting the font back shows that the set itself holds the selection.
  EXPECT_EQ(set->KOT_selected_font_or(nullptr), font.get());
}

}  // namespace
