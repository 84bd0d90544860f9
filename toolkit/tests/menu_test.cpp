// Menus, pop-up buttons, their cells and the context-menu builder.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "platform/ui/menu/zqp_menu_tracking.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/kot_surface_drawing_device.h"
#include "toolkit/tests/support/kot_test_support.h"

namespace {

std::string menu_text(const KOF_Widestring *w) { return w ? w->KOF_utf8_value() : ""; }

ZQ_Ref<KOF_Widestring> menu_wide(const std::string &text) {
  ZQ_Ref<KOF_Widestring> w((new KOF_Widestring)->KOF_init());
  w->KOF_set_from_utf8(text);
  return w;
}

ZQ_Ref<KOI_Menu> menu_of(const std::vector<std::string> &titles) {
  ZQ_Ref<KOI_Menu> menu((new KOI_Menu)->KOF_init());
  for (const std::string &title : titles)
    menu->KOI_append_item_with_title_widestring_action(menu_wide(title).get(), ZQ_SEL("zqt_pick:"));
  return menu;
}

uint32_t menu_console_reports() { return KOF_Console::get_KOF_shared_console()->get_KOF_message_count(); }

// A kit delegate that records the calls it hears.
class ZQT_Pop_Up_Delegate : public KOT_Pop_Up_Button_Delegate {
  ZQ_DECLARE_CLASS(ZQT_Pop_Up_Delegate)
 public:
  std::vector<std::string> calls;
  uint8_t KOI_pop_up_button_update_item_at_index_should_cancel(ZQ_Root *, KOI_Menu_Item *item, uint32_t index,
                                                              uint8_t) override {
    calls.push_back("item " + std::to_string(index) + " " + menu_text(item->get_KOI_title()));
    return index < 1;  // stop after the second item
  }
  void KOI_update_pop_up_button(ZQ_Root *) override { calls.push_back("update"); }
};
ZQ_DEFINE_CLASS(ZQT_Pop_Up_Delegate, KOT_Pop_Up_Button_Delegate, {}, {})

TEST(Menus, KeyEquivalentsTitlesAndStates) {
  ZQ_Ref<KOI_Menu> menu((new KOI_Menu)->KOF_init());
  ZQ_Ref<KOF_String> title(owned("Größe"));
  KOI_Menu_Item *bytes = menu->KOI_append_item_with_title_string_action_command_key_index(title.get(), nullptr, 12);
  KOI_Menu_Item *cells =
      menu->KOI_append_item_with_title_widestring_action_command_key_index(menu_wide("Wide").get(), nullptr, 12);
  EXPECT_EQ(menu_text(bytes->get_KOI_key_equivalent()), "12");
  EXPECT_EQ(menu_text(cells->get_KOI_key_equivalent()), "1");
  EXPECT_EQ(menu_text(bytes->get_KOI_title()), "Größe");
  EXPECT_EQ(menu->KOI_item_with_title_string(title.get()), bytes);
  EXPECT_EQ(menu->KOI_item_with_title_widestring(menu_wide("none").get()), nullptr);

  KOI_Menu *submenu = menu->KOI_append_menu_with_title_widestring(menu_wide("More").get());
  KOI_Menu_Item *holder = menu->KOI_item_at_index(2);
  EXPECT_EQ(holder->get_KOI_submenu(), submenu);
  EXPECT_EQ(holder->get_KOI_action(), ZQ_SEL("submenuAction:"));
  EXPECT_EQ(menu_text(submenu->get_KOI_title()), "More");

  bytes->set_KOI_state(2);
  EXPECT_EQ(bytes->get_KOI_state(), 0);
  bytes->set_KOI_state(1);
  EXPECT_EQ(bytes->get_KOI_state(), 1);
  bytes->KOI_update_to_state(2);
  EXPECT_EQ(bytes->get_KOI_platform_state(), 2);
  bytes->KOI_update_to_state(static_cast<uint32_t>(-1));
  EXPECT_EQ(bytes->get_KOI_state(), 1);  // mixed reads as on
}

TEST(Menus, DuplicatingItemsRedirectsThemWithDigitKeysAndTags) {
  std::vector<std::string> titles;
  for (int i = 0; i < 11; ++i) titles.push_back("item " + std::to_string(i));
  ZQ_Ref<KOI_Menu> source = menu_of(titles);
  source->KOI_item_at_index(3)->set_KOI_is_enabled(0);
  ZQ_Ref<KOI_Menu> copy = menu_of({"old"});
  ZQ_Ref<KOI_Menu_Item> target((new KOI_Menu_Item)->KOF_init());

  copy->KOI_duplicate_items_from_menu_using_redirect_selector_redirect_target(source.get(), ZQ_SEL("zqt_redirect:"),
                                                                              target.get());
  ASSERT_EQ(copy->KOI_number_of_items(), 11u);
  const char *keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "", ""};
  for (uint32_t i = 0; i < 11; ++i) {
    KOI_Menu_Item *item = copy->KOI_item_at_index(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(menu_text(item->get_KOI_key_equivalent()), keys[i]);
    EXPECT_EQ(item->get_KOI_tag(), i);
    EXPECT_EQ(item->get_KOI_target(), target.get());
    EXPECT_EQ(item->get_KOI_action(), ZQ_SEL("zqt_redirect:"));
    EXPECT_EQ(item->get_KOI_is_enabled(), i == 3 ? 0 : 1);
    EXPECT_EQ(menu_text(item->get_KOI_title()), titles[i]);
  }
  copy->KOI_duplicate_items_from_menu_using_redirect_selector_redirect_target(nullptr, nullptr, nullptr);
  EXPECT_EQ(copy->KOI_number_of_items(), 0u);
}

TEST(Menus, PopUpButtonAndCellSelectionAndTags) {
  ZQ_Ref<KOI_Pop_Up_Button> button((new KOI_Pop_Up_Button)->KOF_init());
  ZQ_Ref<KOI_Pop_Up_Button_Cell> cell((new KOI_Pop_Up_Button_Cell)->KOF_init());
  for (const char *title : {"a", "b", "c"}) {
    button->KOI_append_item_with_title_widestring(menu_wide(title).get());
    cell->KOI_append_item_with_title_widestring(menu_wide(title).get());
  }
  button->KOI_item_at_index(0)->set_KOI_tag(7);

  button->KOI_select_item_at_index(1);
  cell->KOI_select_item_at_index(2);
  EXPECT_EQ(button->KOI_index_of_selected_item(), 1u);
  EXPECT_EQ(menu_text(button->get_KOI_title()), "b");
  button->KOI_select_item_at_index(4294967295u);
  cell->KOI_select_item_at_index(4294967295u);
  EXPECT_EQ(button->KOI_index_of_selected_item(), 4294967295u);
  EXPECT_EQ(cell->KOI_index_of_selected_item(), 4294967295u);
  EXPECT_EQ(button->KOI_selected_item(), nullptr);

  EXPECT_EQ(button->KOI_index_of_item_with_title_widestring(menu_wide("c").get()), 2u);
  EXPECT_EQ(button->KOI_index_of_item_with_title_widestring(menu_wide("z").get()), 4294967295u);
  EXPECT_EQ(button->KOI_index_of_item_with_target_action(nullptr, ZQ_SEL("nothing:")), 4294967295u);

  button->KOI_update_to_tag_index(7);  // the tag wins
  EXPECT_EQ(menu_text(button->get_KOI_title()), "a");
  button->KOI_update_to_tag_index(2);  // no tag 2: item 2
  EXPECT_EQ(menu_text(button->get_KOI_title()), "c");
  const uint32_t before = menu_console_reports();
  button->KOI_update_to_tag_index(9);
  EXPECT_EQ(menu_console_reports(), before + 1);
  EXPECT_EQ(menu_text(button->get_KOI_title()), "c");
  ZQ_Ref<KOI_Pop_Up_Button_Cell> empty((new KOI_Pop_Up_Button_Cell)->KOF_init());
  empty->KOI_update_to_tag_index(0);
  EXPECT_EQ(menu_console_reports(), before + 2);

  ZQ_Ref<KOF_String> b(owned("b"));
  button->KOI_update_item_having_title_string_to_choice(b.get(), 0);
  EXPECT_EQ(button->KOI_item_at_index(1)->get_KOI_is_enabled(), 0);
  button->set_KOI_pop_up_type(1);
  EXPECT_EQ(button->get_KOI_pop_up_type(), 1u);
  button->set_KOI_pop_up_type(5);
  EXPECT_EQ(button->get_KOI_pop_up_type(), 0u);
}

TEST(Menus, PopUpMenusAskTheKitDelegateBeforeShowing) {
  ZQP_menu_reset_tracking();
  ZQ_Ref<KOI_Pop_Up_Button> button((new KOI_Pop_Up_Button)->KOF_init());
  ZQ_Ref<ZQT_Pop_Up_Delegate> delegate(static_cast<ZQT_Pop_Up_Delegate *>((new ZQT_Pop_Up_Delegate)->KOF_init()));
  for (const char *title : {"a", "b", "c"}) button->KOI_append_item_with_title_widestring(menu_wide(title).get());
  button->set_KOI_menu_delegate(delegate.get());
  KOI_Menu *menu = button->get_KOI_menu();
  menu->KOI_popup_menu_positioning_item_at_location_in_view(menu->KOI_item_at_index(2), {3, 4}, nullptr);
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"update", "item 0 a", "item 1 b"}));
  const ZQP_Menu_Tracking_Record record = ZQP_menu_tracking_record();
  EXPECT_EQ(record.menu, menu);
  EXPECT_EQ(record.item_index, 2);
  EXPECT_EQ(record.x, 3.0);
  EXPECT_TRUE(record.is_tracking);
  menu->KOI_dismiss_with_animation(0);
  EXPECT_FALSE(ZQP_menu_tracking_record().is_tracking);
  EXPECT_EQ(ZQP_menu_tracking_record().animated_cancel_count, 0u);
}

TEST(Menus, EachContextMenuShowsOnlyTheItemsAddedSinceTheLast) {
  ZQP_menu_reset_tracking();
  ZQ_Ref<KOT_Context_Menu_Builder> builder(KOT_Context_Menu_Builder::KOT_new_context_menu_builder());
  builder->KOT_add_item_with_title_widestring_action(menu_wide("one").get(), ZQ_SEL("zqt_one:"));
  builder->KOT_add_separator_item();
  KOI_Menu_Item *two = builder->KOT_add_item_with_title_widestring_action(menu_wide("two").get(), ZQ_SEL("zqt_two:"));
  builder->KOT_pop_up_menu_positioning_item_at_location_in_view(two, {1, 1}, nullptr);
  EXPECT_EQ(builder->get_KOT_last_menu()->KOI_number_of_items(), 3u);
  EXPECT_EQ(ZQP_menu_tracking_record().item_index, 2);
  EXPECT_EQ(builder->get_KOT_pending_count(), 0u);

  builder->KOT_add_item_with_title_widestring_action(menu_wide("three").get(), ZQ_SEL("zqt_three:"));
  builder->KOT_pop_up_menu_positioning_item_at_location_in_view(nullptr, {2, 2}, nullptr);
  KOI_Menu *second = builder->get_KOT_last_menu();
  ASSERT_EQ(second->KOI_number_of_items(), 1u);
  EXPECT_EQ(menu_text(second->KOI_item_at_index(0)->get_KOI_title()), "three");
  EXPECT_EQ(ZQP_menu_tracking_record().pop_up_count, 2u);
  EXPECT_EQ(ZQP_menu_tracking_record().item_index, -1);
  builder->KOT_hide_panel();
  EXPECT_EQ(ZQP_menu_tracking_record().animated_cancel_count, 1u);
  // Items never shown are released with the builder (checked by the
  // sanitizer build).
  builder->KOT_add_item_with_title_widestring_action(menu_wide("left").get(), nullptr);
}

// A pop-up button drawn through the surface device shows the title of its
// selected item.
TEST(Menus, APopUpButtonDrawsItsSelectedTitle) {
  ZQ_Autorelease_Scope scope;
  ZQ_Ref<KOI_Pop_Up_Button> button((new KOI_Pop_Up_Button)->KOF_init());
  button->KOI_update_to_frame({{0, 0}, {120, 24}});
  for (const char *title : {"Linear", "Logarithmic"}) button->KOI_append_item_with_title_widestring(menu_wide(title).get());
  auto draw = [&] {
    cairo_surface_t *surface = ZQP_pixel_surface_create(120, 24);
    ZQP_Graphics_Device *target = ZQP_graphics_device_create(surface);
    ZQ_Ref<KOT_Surface_Drawing_Device> device((new KOT_Surface_Drawing_Device)->KOT_init_with_device_height(target, 24));
    ZQP_graphics_device_release(target);
    button->KOI_draw_using_context(device.get());
    ZQP_Bitmap drawn;
    ZQP_pixel_surface_read(surface, &drawn);
    ZQP_surface_destroy(surface);
    size_t inked = 0, right_half = 0;
    for (uint32_t y = 0; y < drawn.height; ++y)
      for (uint32_t x = 0; x < drawn.width; ++x)
        if (drawn.pixels[(size_t(y) * drawn.width + x) * 4 + 3] > 0) {
          ++inked;
          right_half += x >= 60;
        }
    return std::pair<size_t, size_t>(inked, right_half);
  };
  EXPECT_EQ(draw().first, 0u);  // nothing selected: no title
  button->KOI_select_item_at_index(0);
  const auto short_title = draw();
  button->KOI_select_item_at_index(1);
  const auto long_title = draw();
  EXPECT_GT(short_title.first, 20u);
  EXPECT_GT(long_title.first, short_title.first);
  EXPECT_GT(long_title.second, short_title.second);  // the longer title reaches further right
}

}  // namespace
