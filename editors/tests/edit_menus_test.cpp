// The History and Edit menus of a graphic inspector: the title that counts
// the history, the items the History menu lists, trimming and clearing,
// and the Edit menu's enabling on a locked graphic.
#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_graphic_editor.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <gtest/gtest.h>

#include "toolkit/model/view/kot_page_layer.h"

#include <string>
#include <vector>

// An edit part whose history the test writes directly and whose applied
// steps it notes.
class HKET_History_Edit : public KOT_Graphic_Edit {
  ZQ_DECLARE_CLASS(HKET_History_Edit)
 public:
  // Step numbers in the order they were applied. Tests compare the whole list, so an extra or
  // repeated call fails too.
  std::vector<uint32_t> applied;
  // What applying a step answers; 0 plays an edit part that refuses the step.
  uint8_t apply_answer = 1;
  // `count` entries one minute apart (or all at one time), type 1.
  void fill(uint32_t count, bool same_time = false) {
    // Existing entries are kept, so a second call appends: fill(4) and then fill(1) leaves five
    // entries, the last titled "Step 0" again.
    make_history();
    for (uint32_t i = 0; i < count; ++i) {
      // The types, titles, times and archives are parallel lists. Each pass adds one element to
      // all four, because an entry is found by the same index in each.
      history_types->KOF_unsigned_array_append_element(1);
      ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Step " + std::to_string(i)));
      history_titles->KOF_widestring_list_append_element(title.get());
      // Times are in seconds, so entries lie 60 apart. With same_time they are all equal, which
      // the menu treats as a reason to leave earlier ones out.
      history_times->KOF_double_array_append_element(same_time ? 1.0e9 : 1.0e9 + 60.0 * i);
      ZQ_Ref<KOF_Bytes> archive((new KOF_Bytes)->KOF_init());
      history_archives->KOF_bytes_list_append_element(archive.get());
    }
    // This value marks the latest state rather than a step, so a test that needs another position
    // must set it after filling.
    history_index = 0xFFFFFFFFu;
  }
  // Needs at least one entry; the element is read without a check.
  std::string first_title() { return history_titles->KOF_widestring_list_element_at_index(0)->KOF_utf8_value(); }
  // Notes the step and changes nothing else. The entries and indexes a real preview would alter
  // have to be set by the test.
  uint8_t HK_apply_history_step_mode(uint32_t step, uint32_t) override {
    applied.push_back(step);
    return apply_answer;
  }
  // The page's history limit at each recording.
  KOT_Page_Layer *page = nullptr;
  std::vector<uint32_t> limits_seen;
  // Adds no entry. It reads the page's limit at the moment of recording, which is the only way to
  // see a limit raised just for the call.
  uint8_t HK_record_history_type(KOF_Widestring *, uint32_t) override {
    limits_seen.push_back(page ? page->get_KOT_does_use_history() : 0);
    return 1;
  }
};
ZQ_DEFINE_CLASS(HKET_History_Edit, KOT_Graphic_Edit, {}, {})

namespace edit_menus_test {

struct Menu_Scene {
  ZQ_Ref<KOT_Graphic_Master> graphic{(new KOT_Graphic_Master)->KOF_init()};
  // A plain pointer for reaching the test's members; the graphic owns the object.
  HKET_History_Edit *edit = nullptr;
  ZQ_Ref<HKE_Graphic_Editor> host{static_cast<HKE_Graphic_Editor *>(
      (new HKE_Graphic_Editor)->KOT_init_with_user_facility_index(nullptr, 0))};
  ZQ_Ref<HKE_Graphic_Edit_Menu> menu;
  ZQ_Ref<HK_Popup_Button_Qualifier> history{(new HK_Popup_Button_Qualifier)->KOF_init()};
  ZQ_Ref<HK_Popup_Button_Qualifier> edit_menu{(new HK_Popup_Button_Qualifier)->KOF_init()};

  // The edit part is installed before the host attaches to the graphic, and both popups are set
  // before the menu attaches to the host, so each finds its parts in place.
  Menu_Scene() {
    edit = static_cast<HKET_History_Edit *>((new HKET_History_Edit)->KOT_init_with_master(graphic.get()));
    graphic->edit_part = edit;  // the master releases it
    host->KOT_attach_to_graphic(graphic.get());
    menu = ZQ_Ref<HKE_Graphic_Edit_Menu>(static_cast<HKE_Graphic_Edit_Menu *>(
        (new HKE_Graphic_Edit_Menu)->HKE_init_with_editor_index(host.get(), 0)));
    menu->set_HKE_history_popup(history.get());
    edit_menu->popup_mode = HK_POPUP_PULL_DOWN;
    menu->set_HKE_edit_popup(edit_menu.get());
    menu->HKE_attach_to_host_editor(host.get());
  }
  std::string title() {
    ZQ_Ref<KOF_Widestring> text(menu->HKE_new_history_title());
    return text->KOF_utf8_value();
  }
  // Rebuilds the menu on every call, then returns plain pointers to the popup's items. Take them
  // again after another call instead of keeping the old ones.
  std::vector<HK_Control_Item *> items() {
    menu->HKE_prepare_history_menu();
    std::vector<HK_Control_Item *> out;
    KOF_Object_Array *list = history->get_HK_items();
    for (uint32_t i = 0; list && i < list->length; ++i) out.push_back(static_cast<HK_Control_Item *>(list->elements[i]));
    return out;
  }
  static std::string text(HK_Control_Item *item) { return item->get_HK_title()->KOF_utf8_value(); }
  // Calls the confirmation handler directly with a button's code, as if an alert had been
  // answered, so no alert has to be shown.
  void answer(uint32_t code) {
    ZQ_Ref<KOT_Answer_Callback> record(static_cast<KOT_Answer_Callback *>((new KOT_Answer_Callback)->KOF_init()));
    record->set_KOT_result_code(code);
    menu->HKE_clear_history_confirmed(record.get());
  }
};

}  // namespace edit_menus_test

using namespace edit_menus_test;

TEST(HistoryMenu, TitleCountsEntriesAndShowsThePosition) {
  struct Case {
    uint32_t entries;
    uint32_t index;
    const char *title;
  };
  // An index equal to the count, or 0xFFFFFFFF, is the latest state and shows only the count.
  // Index 2 of 5 shows "2/5", and index 0 is the state before the first entry. With no entries the
  // index does not matter.
  const Case cases[] = {{0, 0, "No History"},       {150, 0xFFFFFFFFu, "History (150)"}, {5, 5, "History (5)"},
                        {5, 2, "History (2/5)"},    {5, 0, "Initial (5)"}};
  for (const Case &c : cases) {
    Menu_Scene scene;
    // Without entries the history is never made at all, so this row also covers an edit part that
    // has no history lists.
    if (c.entries) scene.edit->fill(c.entries);
    scene.edit->set_KOT_history_index(c.index);
    EXPECT_EQ(scene.title(), c.title) << c.entries << " entries at " << c.index;
  }
}

TEST(HistoryMenu, ATemporaryNewestEntryIsNotCounted) {
  Menu_Scene scene;
  scene.edit->fill(6);
  // Retypes the sixth entry, at index 5, as the temporary one that a preview leaves behind.
  scene.edit->get_KOT_history_types()->KOF_unsigned_array_set_element_at_index_to(5, HKE_ENTRY_LAST_STATE);
  // The refresh alone must recognise the temporary entry, since no step was previewed through this
  // menu.
  scene.menu->KOT_update_controls();
  EXPECT_EQ(scene.menu->get_HKE_preview_pending(), 1);
  EXPECT_EQ(scene.menu->get_HKE_controls_shown(), 1);
  EXPECT_EQ(scene.title(), "History (5)");
  std::vector<HK_Control_Item *> items = scene.items();
  ASSERT_GE(items.size(), 2u);
  // The entry is left out of the title's count but still listed under its own number. Here and
  // below, rfind with position 0 tests whether the text starts with the given part.
  EXPECT_EQ(Menu_Scene::text(items[1]).rfind("6. ", 0), 0u);
}

TEST(HistoryMenu, LongHistoryListsAHundredNumberedItemsAndOffersTrim) {
  Menu_Scene scene;
  scene.edit->fill(150);
  std::vector<HK_Control_Item *> items = scene.items();
  // Title, 100 numbered items, Archive and Trim.
  ASSERT_EQ(items.size(), 103u);
  EXPECT_EQ(Menu_Scene::text(items[0]), "History (150)");
  // The number counts from one while the test's titles count from zero, so entry 150 is "Step
  // 149". The recorded time follows the dash and is not compared.
  EXPECT_EQ(Menu_Scene::text(items[1]).rfind("150. Step 149 - ", 0), 0u);
  EXPECT_EQ(items[1]->get_HK_tag(), 150u);
  EXPECT_EQ(items[1]->get_HK_state(), 1);
  for (size_t i = 2; i < 101; ++i) EXPECT_EQ(items[i]->get_HK_state(), 0) << i;
  // The walk runs from the newest down: a hundred items starting at 150 end at 150 - 99 = 51.
  EXPECT_EQ(items[100]->get_HK_tag(), 51u);
  for (HK_Control_Item *item : items) EXPECT_NE(Menu_Scene::text(item), "Initial");
  EXPECT_EQ(Menu_Scene::text(items[101]), "Archive");
  EXPECT_EQ(Menu_Scene::text(items[102]), "Trim To Latest 100 Entries\u2026");
}

// A walk whose last listed item is the first entry has reached the initial
// state: a hundred entries end with "Initial", a hundred and one do not.
TEST(HistoryMenu, AWalkThatListsTheFirstEntryLastStillOffersInitial) {
  struct Case {
    uint32_t entries;
    bool initial;
  };
  for (const Case &c : {Case{100, true}, Case{101, false}}) {
    Menu_Scene scene;
    scene.edit->fill(c.entries);
    std::vector<HK_Control_Item *> items = scene.items();
    // With 100 entries there are the title, 100 steps, Initial, Archive and a last item, 104 in
    // all. With 101 the walk stops at step 2, so Initial drops out and 103 remain.
    ASSERT_EQ(items.size(), c.initial ? 104u : 103u) << c.entries;
    EXPECT_EQ(items[100]->get_HK_tag(), c.entries - 99) << c.entries;
    EXPECT_EQ(Menu_Scene::text(items[101]), c.initial ? "Initial" : "Archive") << c.entries;
  }
}

// Archiving records whatever the page's history limit, and leaves the
// limit as it was.
TEST(HistoryMenu, ArchiveRecordsPastThePagesHistoryLimit) {
  Menu_Scene scene;
  ZQ_Ref<KOT_Page_Layer> page((new KOT_Page_Layer)->KOT_init_with_view_master(nullptr));
  page->set_KOT_does_use_history(3);
  // The host only points at the page, and the edit part gets the same page so that it can note the
  // limit.
  scene.host->page_layer = page.get();
  scene.edit->page = page.get();
  scene.menu->HKE_archive_history(nullptr);
  // The limit was at its highest when the entry was recorded, and the next check finds the page's
  // own 3 again.
  EXPECT_EQ(scene.edit->limits_seen, std::vector<uint32_t>{0xFFFFFFFFu});
  EXPECT_EQ(page->get_KOT_does_use_history(), 3u);
  // The page is declared after the scene and so is destroyed first; the host must not keep
  // pointing at it.
  scene.host->page_layer = nullptr;
}

TEST(HistoryMenu, ShortHistoriesEndWithInitialAndClear) {
  struct Case {
    uint32_t entries;
    bool same_time;
    uint32_t index;
    std::vector<std::string> starts;
    uint32_t marked_tag;
  };
  // The texts are compared by their beginnings, which leaves out times and endings. marked_tag is
  // the tag of the one ticked item: the newest step for the latest state, 0 for Initial, and
  // 0xFFFFFFFF when nothing is ticked.
  const Case cases[] = {
      {1, false, 0xFFFFFFFFu, {"History (1)", "1. Step 0 - ", "Initial", "Archive", "Clear History\u2026"}, 1},
      // Earlier entries recorded at the same time as their successor are left out.
      {3, true, 0xFFFFFFFFu, {"History (3)", "3. Step 2 - ", "Initial", "Archive", "Clear History\u2026"}, 3},
      {3, false, 0, {"Initial (3)", "3. Step 2", "2. Step 1", "1. Step 0", "Initial", "Archive", "Clear"}, 0},
      {0, false, 0, {"No History", "Archive"}, 0xFFFFFFFFu},
  };
  for (const Case &c : cases) {
    Menu_Scene scene;
    if (c.entries) scene.edit->fill(c.entries, c.same_time);
    // Set after filling, because fill puts the index back to the latest state.
    scene.edit->set_KOT_history_index(c.index);
    std::vector<HK_Control_Item *> items = scene.items();
    ASSERT_EQ(items.size(), c.starts.size()) << c.entries;
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(Menu_Scene::text(items[i]).rfind(c.starts[i], 0), 0u) << Menu_Scene::text(items[i]);
      const bool marked = items[i]->get_HK_state() == 1;
      // The title at index 0 is excluded explicitly, so that its tag cannot match when the marked
      // tag is 0.
      EXPECT_EQ(marked, c.marked_tag != 0xFFFFFFFFu && items[i]->get_HK_action() &&
                            items[i]->get_HK_tag() == c.marked_tag && i > 0)
          << Menu_Scene::text(items[i]);
    }
  }
}

TEST(HistoryMenu, TrimAndClearAnswers) {
  struct Case {
    uint32_t entries;
    uint32_t answer;
    uint32_t left;
  };
  // The meaning of a code depends on the length. Above 100 entries, 1 trims to the latest 100, 2
  // clears and 3 leaves all. At 100 there is nothing to trim, so 1 clears and 2 leaves all.
  const Case cases[] = {{150, 1, 100}, {150, 2, 0}, {150, 3, 150}, {100, 1, 0}, {100, 2, 100}};
  for (const Case &c : cases) {
    Menu_Scene scene;
    scene.edit->fill(c.entries);
    scene.answer(c.answer);
    EXPECT_EQ(scene.edit->KOT_history_step_count(), c.left) << c.entries << " answered " << c.answer;
    // Only the trimmed case is checked: the 50 oldest entries go, so "Step 50" comes first. The
    // untouched history of 100 would still start at "Step 0".
    if (c.left == 100 && c.entries == 150) {
      EXPECT_EQ(scene.edit->first_title(), "Step 50");
    }
  }
}

TEST(HistoryMenu, ClearWithoutAnAlertLeavesTheHistoryWhole) {
  Menu_Scene scene;
  scene.edit->fill(7);
  // Asking to clear removes nothing by itself; entries go only once the confirmation is answered.
  scene.menu->HKE_clear_history(nullptr);
  EXPECT_EQ(scene.edit->KOT_history_step_count(), 7u);
}

TEST(HistoryMenu, ClosingAfterAPreviewReturnsToTheLatestAndDropsTheTemporaryEntry) {
  Menu_Scene scene;
  scene.edit->fill(4);
  ZQ_Ref<HK_Control_Item> item((new HK_Control_Item)->KOF_init());
  item->set_HK_tag(2);
  // Choosing an item applies the step named by its tag, here 2, and marks a preview as pending.
  scene.menu->HKE_popup_did_select_item(scene.history.get(), item.get());
  ASSERT_EQ(scene.edit->applied, std::vector<uint32_t>{2});
  EXPECT_EQ(scene.menu->get_HKE_preview_pending(), 1);
  // The preview left its temporary entry.
  scene.edit->fill(1);
  // The edit part in this test does not move its own indexes, so the previewed step is set by
  // hand.
  scene.edit->set_KOT_last_history_index(2);
  scene.menu->HK_control_did_end_panel(scene.history.get());
  // Five entries less the temporary one make 4 the latest step, so closing applies step 4 after
  // the previewed 2.
  EXPECT_EQ(scene.edit->applied, (std::vector<uint32_t>{2, 4}));
  EXPECT_EQ(scene.edit->KOT_history_step_count(), 4u);
  EXPECT_EQ(scene.menu->get_HKE_preview_pending(), 0);
  // A refused step changes nothing.
  scene.edit->apply_answer = 0;
  // The item still names step 2, but the edit part now refuses it, so no preview may be marked as
  // pending.
  scene.menu->HKE_popup_did_select_item(scene.history.get(), item.get());
  EXPECT_EQ(scene.menu->get_HKE_preview_pending(), 0);
}

TEST(EditMenu, ALockedGraphicDisablesCutAndDeleteAndKeepsCopy) {
  for (uint8_t locked : {uint8_t(0), uint8_t(1)}) {
    Menu_Scene scene;
    // The controls are refreshed while the graphic is still unlocked. The lock set next can only
    // show if the enabling is worked out again when the panel opens.
    scene.menu->HKE_update_controls();
    scene.edit->set_KOT_is_locked(locked);
    scene.menu->HK_control_did_begin_panel(scene.edit_menu.get());
    // Makes sure the items exist before they are read by position below.
    ASSERT_NE(scene.edit_menu->HK_item_at_index(HKE_EDIT_ITEM_ADAPT), nullptr);
    EXPECT_EQ(Menu_Scene::text(scene.edit_menu->HK_item_at_index(HKE_EDIT_ITEM_CUT)), "Cut");
    EXPECT_EQ(scene.edit_menu->HK_item_at_index(HKE_EDIT_ITEM_CUT)->get_HK_is_enabled(), !locked);
    EXPECT_EQ(scene.edit_menu->HK_item_at_index(HKE_EDIT_ITEM_DELETE)->get_HK_is_enabled(), !locked);
    // Copying leaves the graphic as it is, so the item stays enabled in both passes.
    EXPECT_EQ(scene.edit_menu->HK_item_at_index(HKE_EDIT_ITEM_COPY)->get_HK_is_enabled(), 1);
  }
}
