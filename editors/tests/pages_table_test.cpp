// The pages table of the page inspector on a book of three titled pages:
// row titles and cell texts by mode, cells read without making pages, and
// the direct page operations on a saved book, whose page folders follow
// their pages when the book is saved (a book reopened before that is the
// one saved; after, it has the pages in their new order) and are put back
// when a rename fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editors/view/hke_pages_table.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/model/parts/kot_run_mode.h"

// The controls of a document window: they count their status refreshes.
class HKET_Status_Controls : public ZQ_Root {
  ZQ_DECLARE_CLASS(HKET_Status_Controls)
 public:
  int updates = 0;
  void update() { ++updates; }
};
const ZQ_Method_Entry k_hket_status_controls_methods[] = {
    ZQ_METHOD("KOTN_update_status", &HKET_Status_Controls::update),
};
ZQ_DEFINE_CLASS(HKET_Status_Controls, ZQ_Root, k_hket_status_controls_methods, {})

namespace pages_table_test {

struct Editing_Mode {
  int32_t saved = KOT_run_mode();
  Editing_Mode() { KOT_set_run_mode(1); }
  ~Editing_Mode() { KOT_set_run_mode(saved); }
  Editing_Mode(const Editing_Mode &) = delete;
  Editing_Mode &operator=(const Editing_Mode &) = delete;
};

uint64_t cell(uint32_t row) { return row; }

struct Book_Scene {
  Editing_Mode mode;
  Shared_Facility_Scope shared;
  ZQ_Ref<HK_Graphic_Document> document{HK_new_white_page_document(200, 200)};
  ZQ_Ref<HKE_Pages_Table> table{(new HKE_Pages_Table)->KOF_init()};
  std::string folder;

  explicit Book_Scene(const std::vector<std::string> &titles = {"one", "two", "three"}) {
    // Every page holds a circle (a page without graphics is not written).
    for (uint32_t page = 1; page <= titles.size(); ++page) {
      document->KOTN_show_page(page);
      add_circle();
      title(page, titles[page - 1]);
    }
    document->KOTN_show_page(1);
    table->set_HKE_document(document.get());
  }
  void add_circle() {
    auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    auto *layer = dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_page_layer()->get_KOT_active_layer());
    KOT_Graphic_Master *g = HK_Circle::HK_class_information()->HK_new_graphic_with_parent(layer);
    g->source_part->HK_set_frame({{10, 10}, {60, 40}});
    g->draw_part->HK_pull_source_data();
    ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    content->HK_register_graphic(g);
  }
  ~Book_Scene() {
    table->set_HKE_document(nullptr);
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  void title(uint32_t page, const std::string &text) {
    KOT_Layer_Manager *record = document->KOTN_page_at(page);
    if (!record->title) record->title = (new KOF_Widestring)->KOF_init();
    HK_widestring_set(record->title, text);
  }
  std::string text(uint32_t row, bool wide = false) {
    if (wide) {
      ZQ_Ref<KOF_Widestring> out((new KOF_Widestring)->KOF_init());
      table->HK_copy_element_widestring(out.get(), cell(row));
      return HK_widestring_utf8(out.get());
    }
    ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
    table->HK_copy_element_string(out.get(), cell(row));
    return KOF_text(out.get());
  }
  std::string save() {
    if (folder.empty()) {
      char pattern[] = "/tmp/hket_pages_XXXXXX";
      folder = mkdtemp(pattern);
    }
    const std::string book = folder + "/pages.zqibook";
    ZQ_Ref<KOF_String> path(KOF_new_string(book));
    document->KOTN_mark_all_pages_changed(0);
    document->KOTN_mark_changed();
    EXPECT_EQ(document->KOTN_write_document_to(path.get()), 1);
    return book;
  }
  static std::vector<std::string> titles_of(KOT_Document *book) {
    std::vector<std::string> titles;
    for (uint32_t page = 1; page <= book->get_KOTN_highest_page_number(); ++page) {
      KOT_Layer_Manager *record = book->KOTN_page_at(page);
      titles.push_back(record ? HK_widestring_utf8(record->get_KOT_title_string()) : "?");
    }
    return titles;
  }
  static ZQ_Ref<KOT_Document> reopen(const std::string &book) {
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(book.c_str());
    KOT_Document *opened = nullptr;
    stderr_of([&] { opened = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5); });
    return ZQ_Ref<KOT_Document>(opened);
  }
  bool has_file(const std::string &name) const { return std::filesystem::exists(folder + "/pages.zqibook/" + name); }
};

TEST(PagesTable, RowsAreTheBackgroundAndEveryPage) {
  Book_Scene scene;
  EXPECT_EQ(scene.table->HK_number_of_elements_in_column(0), 4u);
  const char *const rows[] = {"BG", "1", "2", "3"};
  for (uint32_t row = 0; row < 4; ++row) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
    scene.table->HK_copy_row_title_into_at_index(title.get(), row);
    EXPECT_EQ(HK_widestring_utf8(title.get()), rows[row]);
  }
  scene.table->set_HKE_document(nullptr);
  EXPECT_EQ(scene.table->HK_number_of_elements_in_column(0), 0u);
}

// Pages are no numbers, points or typed columns: such edits are refused,
// each with its report, and the pages stay as they are.
TEST(PagesTable, NumberPointAndColumnEditsAreRefusedWithAReport) {
  Book_Scene scene;
  const struct {
    const char *selector;
    std::function<void()> edit;
  } cases[] = {
      {"HK_replace_element_at:with_unsigned:", [&] { scene.table->HK_replace_element_at_with_unsigned(cell(1), 7); }},
      {"HK_replace_element_at:with_double:", [&] { scene.table->HK_replace_element_at_with_double(cell(1), 7); }},
      {"HK_replace_element_at:with_point:", [&] { scene.table->HK_replace_element_at_with_point(cell(1), {1, 2}); }},
      {"HK_replace_element_at:with_point3d:",
       [&] { scene.table->HK_replace_element_at_with_point3d(cell(1), {1, 2, 3}); }},
      {"HK_new_column_for_type:", [&] { EXPECT_EQ(scene.table->HK_new_column_for_type(2), nullptr); }},
      {"HK_modify_column:to_type:with:", [&] { EXPECT_EQ(scene.table->HK_modify_column_to_type_with(0, 2, 1), 0u); }},
  };
  for (const auto &c : cases) {
    testing::internal::CaptureStdout();
    const std::string said = stderr_of(c.edit) + testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find(c.selector), std::string::npos) << said;
    EXPECT_NE(said.find("Nonconforming method."), std::string::npos) << c.selector << ": " << said;
  }
  EXPECT_EQ(scene.table->HK_number_of_elements_in_column(0), 4u);
}

// Emptying the titles shows the pages again (their animation starts over),
// only when a title was emptied.
TEST(PagesTable, ClearingTheTitlesShowsThePagesAgain) {
  Book_Scene scene;
  scene.table->set_HKE_page_mode(HKE_PAGE_MODE_TITLES);
  auto *view = dynamic_cast<KOT_View_Master *>(scene.document->get_KOT_page_widget());
  KOT_Animation_Layer *animation = view ? view->get_KOT_animation_layer() : nullptr;
  ASSERT_NE(animation, nullptr);
  for (const char *expected : {"Page #2", "Page #2"}) {
    animation->set_KOT_execution_count(5);
    const bool had_titles = scene.text(2) != expected;
    scene.table->HK_clear_data(1);
    EXPECT_EQ(scene.text(2), expected);
    EXPECT_EQ(animation->get_KOT_execution_count(), had_titles ? 0u : 5u);
  }
}

TEST(PagesTable, CellTextsFollowThePageMode) {
  Book_Scene scene(std::vector<std::string>{"Intro", "", ""});
  scene.document->KOTN_page_at(1)->set_KOTN_is_changed(1);
  scene.document->set_KOTN_highest_page_number(4);
  // The inactive entries are the page's own answer to the history request.
  auto inactive = [&](uint32_t page) {
    const uint32_t n = scene.document->KOTN_page_at(page)->KOT_history_command_count(HKE_PAGE_HISTORY_INACTIVE, 0);
    return n ? " (" + std::to_string(n) + " Inactive)" : std::string();
  };
  EXPECT_EQ(scene.text(1), "1 Graphic" + inactive(1) + " (Dirty) (Current) \"Intro\"");
  EXPECT_EQ(scene.text(1, true), "1 Graphic" + inactive(1) + " (Dirty) (Current) \xE2\x80\x9CIntro\xE2\x80\x9D");
  scene.add_circle();
  EXPECT_EQ(scene.text(1), "2 Graphics" + inactive(1) + " (Dirty) (Current) \"Intro\"");
  scene.document->KOTN_page_at(2)->set_KOTN_is_changed(0);
  EXPECT_EQ(scene.text(2), "1 Graphic" + inactive(2));
  EXPECT_EQ(scene.text(4), "Not Created");
  EXPECT_EQ(scene.text(5), "");
  scene.table->set_HKE_page_mode(HKE_PAGE_MODE_TITLES);
  const struct {
    uint32_t row;
    const char *text;
  } titles[] = {{0, "Background"}, {1, "Intro"}, {4, "Page #4"}};
  for (const auto &c : titles) EXPECT_EQ(scene.text(c.row), c.text) << c.row;
  // A pasted title keeps its first line.
  ZQ_Ref<KOF_String> pasted(KOF_new_string("First\nSecond"));
  EXPECT_EQ(scene.table->HK_decode_string_into_element_at(pasted.get(), cell(2)), 5u);
  EXPECT_EQ(scene.text(2), "First");
}

TEST(PagesTable, AnEditOfTheTableRefreshesTheWindowStatus) {
  Book_Scene scene;
  auto *controls = static_cast<HKET_Status_Controls *>((new HKET_Status_Controls)->KOF_init());
  scene.document->set_KOTN_controls(controls);  // the document releases it
  // Only the end of an edit (kind 3) refreshes the status texts.
  const struct {
    uint32_t kind;
    int updates;
  } cases[] = {{1, 0}, {3, 1}, {2, 1}, {3, 2}};
  for (const auto &c : cases) {
    scene.table->HK_start_operation(c.kind);
    scene.table->HK_end_operation(c.kind);
    EXPECT_EQ(controls->updates, c.updates) << c.kind;
  }
}

TEST(PagesTable, ReadingEveryCellMakesNoPage) {
  Book_Scene scene(std::vector<std::string>{});
  scene.document->set_KOTN_highest_page_number(6);
  const uint32_t loaded_before = scene.document->get_KOTN_page_count();
  for (uint32_t mode : {HKE_PAGE_MODE_STATUS, HKE_PAGE_MODE_TITLES, HKE_PAGE_MODE_DIRECT}) {
    scene.table->set_HKE_page_mode(mode);
    for (uint32_t row = 0; row < scene.table->HK_number_of_elements_in_column(0); ++row) {
      scene.text(row);
      scene.text(row, true);
    }
  }
  EXPECT_EQ(scene.document->get_KOTN_highest_page_number(), 6u);
  EXPECT_EQ(scene.document->get_KOTN_page_count(), loaded_before);
  for (uint32_t page = 2; page <= 6; ++page) EXPECT_EQ(scene.document->get_KOTN_loaded_page(page), nullptr) << page;
}

TEST(PagesTable, DirectPageOperationsKeepTheSavedBookInStep) {
  const struct {
    const char *name;
    uint32_t kind;  // 3 insert, 1 remove; 0 exchange rows 1 and 2
    uint32_t row;
    std::vector<std::string> expected;
  } cases[] = {
      {"insert", 3, 2, {"one", "", "two", "three"}},
      {"remove", 1, 2, {"one", "three"}},
      {"exchange", 0, 1, {"two", "one", "three"}},
  };
  for (const auto &c : cases) {
    Book_Scene scene;
    const std::string book = scene.save();
    scene.table->set_HKE_page_mode(HKE_PAGE_MODE_DIRECT);
    if (c.kind == 0) scene.table->HK_exchange_element_at_with_element_at(cell(1), cell(2));
    else scene.table->HK_clear_element_at(c.kind, cell(c.row));
    EXPECT_EQ(Book_Scene::titles_of(scene.document.get()), c.expected) << c.name;
    // Until it is saved the book on disk is the one saved: reopened now
    // (the changes discarded) it has its three pages as they were.
    {
      ZQ_Ref<KOT_Document> unsaved = Book_Scene::reopen(book);
      ASSERT_NE(unsaved.get(), nullptr) << c.name;
      EXPECT_EQ(Book_Scene::titles_of(unsaved.get()), (std::vector<std::string>{"one", "two", "three"})) << c.name;
      EXPECT_EQ(scene.document->KOTN_page_folders_follow_book(), 0) << c.name;
    }
    ASSERT_EQ(scene.document->KOTN_save_document(), 1) << c.name;
    EXPECT_EQ(scene.document->KOTN_page_folders_follow_book(), 1) << c.name;
    EXPECT_FALSE(scene.has_file("page1.page~") || scene.has_file("page2.page~") || scene.has_file("page3.page~"))
        << c.name;
    // A removed page leaves no folder after the last page.
    EXPECT_EQ(scene.has_file("page" + std::to_string(c.expected.size() + 1) + ".page"), false) << c.name;
    ZQ_Ref<KOT_Document> reopened = Book_Scene::reopen(book);
    ASSERT_NE(reopened.get(), nullptr) << c.name;
    EXPECT_EQ(Book_Scene::titles_of(reopened.get()), c.expected) << c.name;
  }
}

// Several rearrangements before one save: the saved book follows them all
// at once.
TEST(PagesTable, RearrangementsTakeEffectTogetherAtTheSave) {
  Book_Scene scene(std::vector<std::string>{"one", "two", "three", "four"});
  const std::string book = scene.save();
  KOT_Document *opened = scene.document.get();
  scene.table->set_HKE_page_mode(HKE_PAGE_MODE_DIRECT);
  scene.table->HK_exchange_element_at_with_element_at(cell(1), cell(4));  // four two three one
  scene.table->HK_clear_element_at(3, cell(2));                           // four "" two three one
  scene.table->HK_clear_element_at(1, cell(4));                           // four "" two one
  const std::vector<std::string> expected{"four", "", "two", "one"};
  EXPECT_EQ(Book_Scene::titles_of(opened), expected);
  EXPECT_EQ(Book_Scene::titles_of(Book_Scene::reopen(book).get()),
            (std::vector<std::string>{"one", "two", "three", "four"}));
  ASSERT_EQ(opened->KOTN_save_document(), 1);
  EXPECT_EQ(Book_Scene::titles_of(Book_Scene::reopen(book).get()), expected);
  EXPECT_FALSE(scene.has_file("page5.page"));
}

// A folder in the way of a renumbered page makes the save fail as a whole:
// every folder is back under its old number and the record unchanged.
TEST(PagesTable, AFailedRenameLeavesRecordsAndFoldersAsTheyWere) {
  Book_Scene scene;
  const std::string book = scene.save();
  // A stray folder where page 3's folder would move to.
  std::filesystem::create_directory(scene.folder + "/pages.zqibook/page4.page");
  const bool had_page3 = scene.has_file("page3.page");
  ASSERT_TRUE(had_page3);
  scene.table->set_HKE_page_mode(HKE_PAGE_MODE_DIRECT);
  scene.table->HK_clear_element_at(3, cell(2));
  EXPECT_EQ(Book_Scene::titles_of(scene.document.get()), (std::vector<std::string>{"one", "", "two", "three"}));
  std::string said;
  said = stderr_of([&] { EXPECT_EQ(scene.document->KOTN_save_document(), 0); });
  EXPECT_NE(said.find("Cannot renumber the page folders"), std::string::npos) << said;
  EXPECT_EQ(scene.has_file("page3.page"), had_page3);
  EXPECT_TRUE(scene.has_file("page2.page"));
  EXPECT_FALSE(scene.has_file("page2.page~") || scene.has_file("page3.page~"));
  EXPECT_EQ(Book_Scene::titles_of(Book_Scene::reopen(book).get()), (std::vector<std::string>{"one", "two", "three"}));
  // With the stray folder gone the same changes are saved.
  std::filesystem::remove(scene.folder + "/pages.zqibook/page4.page");
  ASSERT_EQ(scene.document->KOTN_save_document(), 1);
  EXPECT_EQ(Book_Scene::titles_of(Book_Scene::reopen(book).get()), (std::vector<std::string>{"one", "", "two", "three"}));
}

}  // namespace pages_table_test
