// The graph template loader over the table parts book written into a
// bundle root of the test's own: look-ups by name, taking a graphic into a
// new owner (once), the missing and unreadable texts, and a second load
// letting the first book go.
#include "engine/documents/hk_graph_template_loader.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_string_column_table_data.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_group_cells.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace graph_template_loader_test {

// Checks how the loader finds, opens and lets go of template books, using real books written into
// a temporary folder. The scene points the process-wide frameworks directory at that folder, so a
// name given to load is resolved there, and the tests then look up or take graphics by name. The
// console text that load answers is what tells a quiet success from a missing or unreadable book.
// The directory and the run mode belong to the whole process, so the scene puts both back when it
// ends.
struct Loader_Scene {
  Shared_Facility_Scope shared;
  // Member initialisers run before the constructor body, so this holds the mode from before
  // KOT_set_run_mode(1).
  int32_t saved_mode = KOT_run_mode();
  Quiet_Log quiet;
  ZQ_Temporary_Folder folder{"template_loader"};
  Backstore_Folder backstore{folder.path()};
  ZQ_Ref<KOF_String> saved_root{KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory()))};
  std::string books;
  ZQ_Ref<KOT_Controls_Holder> holder;
  ZQ_Ref<HK_Graph_Template_Loader> loader;

  Loader_Scene() {
    KOT_set_run_mode(1);
    // Below the root set further down, this is the folder the loader searches: the unreadable-book
    // text quotes exactly this path.
    books = folder.file("bundles/Quorvel_HK/Resources/initialization");
    ZQ_Ref<KOF_String> path(KOF_new_string(books));
    stderr_of([&] { EXPECT_EQ(HK_write_table_parts_book(path.get()), 1); });
    ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles")));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
    holder.reset((new KOT_Standalone_Controls_Holder)
                     ->KOT_init_with_user_facility(KOT_User_Facility::get_KOT_shared_user_facility()));
    loader.reset((new HK_Graph_Template_Loader)->init_HK_with_holder(holder.get()));
  }
  // The loader goes first, while the directory and run mode it worked under are still set. A test
  // may already have reset it; a second reset does nothing.
  ~Loader_Scene() {
    loader.reset();
    KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
    KOT_set_run_mode(saved_mode);
  }
  // An empty answer means the load said nothing. The loader takes characters with a length, hence
  // the strlen.
  std::string load(const char *name) {
    return stderr_of([&] { loader->HK_load_template_named_length(name, static_cast<uint32_t>(std::strlen(name))); });
  }
  ZQ_Root *named(const char *name) const {
    return loader->HK_graphic_named_length(name, static_cast<uint32_t>(std::strlen(name)));
  }
  // On success the caller gets a reference to release, so a test puts the result into a ZQ_Ref;
  // what named answers is only borrowed.
  ZQ_Root *take(ZQ_Root *owner, const char *name) const {
    return loader->HK_take_graphic_into_named_length(owner, name, static_cast<uint32_t>(std::strlen(name)));
  }
};

TEST(GraphTemplateLoader, LooksUpAndTakesTheHeaderCellsOnce) {
  Loader_Scene s;
  EXPECT_EQ(s.load(HK_TABLE_PARTS_TEMPLATE), "");
  ASSERT_NE(s.loader->get_HK_template_widget(), nullptr);
  ZQ_Root *column = s.named(HK_TABLE_COLUMN_HEADER_NAME);
  ASSERT_NE(column, nullptr);
  EXPECT_TRUE(dynamic_cast<HK_Rectangle *>(column));
  EXPECT_NE(s.named(HK_TABLE_ROW_HEADER_NAME), nullptr);
  EXPECT_EQ(s.named("table_corner"), nullptr);
  // The interned name is the table's own string, the same every time.
  KOF_Widestring *first = s.loader->HK_name_for_characters_length("table_row_header", 16);
  EXPECT_EQ(s.loader->HK_name_for_characters_length("table_row_header", 16), first);

  ZQ_Ref<HK_Layer> owner(zqt_new_layer());
  ZQ_Ref<ZQ_Root> taken(s.take(owner.get(), HK_TABLE_COLUMN_HEADER_NAME));
  // The same object comes back, not a copy: taking moves the graphic out of the book.
  ASSERT_EQ(taken.get(), column);
  auto *graphic = static_cast<KOT_Graphic_Master *>(taken.get());
  EXPECT_EQ(graphic->get_KOT_owner_graphic(), owner.get());
  // Once taken, the name is gone from the book, so both a second take and a plain look-up answer
  // null.
  EXPECT_EQ(s.take(owner.get(), HK_TABLE_COLUMN_HEADER_NAME), nullptr);
  EXPECT_EQ(s.named(HK_TABLE_COLUMN_HEADER_NAME), nullptr);
  // The book keeps the other cell.
  EXPECT_NE(s.named(HK_TABLE_ROW_HEADER_NAME), nullptr);
  // The taken cell outlives the book.
  s.loader.reset();
  EXPECT_EQ(graphic->get_KOT_owner_graphic(), owner.get());
}

TEST(GraphTemplateLoader, MissingAndUnreadableBooksLeaveItEmpty) {
  Loader_Scene s;
  EXPECT_EQ(s.load("HKB_Absent"), "Template named: HKB_Absent does not exist.\n");
  EXPECT_EQ(s.loader->get_HK_template_widget(), nullptr);
  EXPECT_EQ(s.named(HK_TABLE_ROW_HEADER_NAME), nullptr);
  // With no book held the answer is null, even for a null owner.
  EXPECT_EQ(s.take(nullptr, HK_TABLE_ROW_HEADER_NAME), nullptr);
  EXPECT_EQ(s.loader->HK_name_for_characters_length("x", 1), nullptr);
  // A name that would leave the folder is looked up nowhere.
  EXPECT_EQ(s.load("../initialization/HKB_Table_parts"),
            "Template named: ../initialization/HKB_Table_parts does not exist.\n");
  // The path climbs out and comes back into the very folder that holds the books, so simply
  // joining it to the folder would reach them. The message shows that the name itself is refused.
  EXPECT_EQ(s.loader->get_HK_template_widget(), nullptr);
  // A book folder with nothing readable in it.
  std::filesystem::create_directories(s.books + "/HKB_Broken.zqibook");
  const std::string said = s.load("HKB_Broken");
  // Searched for rather than compared whole, so further console lines beside this one do not
  // matter.
  EXPECT_NE(said.find("Template at path: " + s.books + "/HKB_Broken.zqibook cannot be read!\n"), std::string::npos)
      << said;
  EXPECT_EQ(s.loader->get_HK_template_widget(), nullptr);
}

TEST(GraphTemplateLoader, ASecondLoadLetsTheFirstBookGoAndATakerKeepsTheWidget) {
  Loader_Scene s;
  s.load(HK_TABLE_PARTS_TEMPLATE);
  ZQ_Root *first = s.loader->get_HK_template_widget();
  ASSERT_NE(first, nullptr);
  // Loading again releases the first widget (the sanitiser sees a leak or
  // a double release otherwise) and holds a new one.
  s.load(HK_TABLE_PARTS_TEMPLATE);
  // Not compared with first: that widget may be freed by now, and a new one could lawfully sit at
  // the same address.
  ASSERT_NE(s.loader->get_HK_template_widget(), nullptr);
  EXPECT_NE(s.named(HK_TABLE_ROW_HEADER_NAME), nullptr);
  // The data table's way: take the widget over and clear the loader's.
  ZQ_Ref<ZQ_Root> widget(s.loader->get_HK_template_widget());
  // The ZQ_Ref above took over the loader's reference without retaining. Clearing the field hands
  // that reference on, so that destroying the loader does not release it again.
  s.loader->set_HK_template_widget(nullptr);
  s.loader.reset();
  EXPECT_EQ(widget->get_KOF_retain_count(), 1u);
}

}  // namespace graph_template_loader_test

TEST(GraphTemplateLoader, TheDataTableTemplateHoldsAnEmptyTableNamedTable) {
  graph_template_loader_test::Loader_Scene s;
  ZQ_Ref<KOF_String> path(KOF_new_string(s.books));
  // Written into the same folder as the table parts book, so the scene's loader finds it by name.
  stderr_of([&] { EXPECT_EQ(HK_write_data_table_template_book(path.get()), 1); });
  EXPECT_EQ(s.load(HK_DATA_TABLE_TEMPLATE), "");
  auto *table = dynamic_cast<HK_Data_Table *>(s.named(HK_DATA_TABLE_TEMPLATE_GRAPHIC));
  ASSERT_NE(table, nullptr);
  auto *source = static_cast<HK_Data_Table_Source *>(table->source_part);
  EXPECT_EQ(source->get_HK_table_data(), nullptr);
  // Without data the table still shows its template size: 10 rows by 4 columns make the 40 cells
  // counted below, with one header for each column and row.
  EXPECT_EQ(source->HK_displayed_row_count(), 10u);
  EXPECT_EQ(source->HK_displayed_column_count(), 4u);
  EXPECT_EQ(source->get_HK_graphic_list()->get_HK_graphic_count(), 40u);
  auto *draw = static_cast<HK_Data_Table_Draw *>(table->draw_part);
  EXPECT_EQ(draw->get_HK_column_header_list()->get_HK_graphic_count(), 4u);
  EXPECT_EQ(draw->get_HK_row_header_list()->get_HK_graphic_count(), 10u);
  // Given data, the decoded table fills its window.
  ZQ_Ref<HK_String_Column_Table_Data> data(
      static_cast<HK_String_Column_Table_Data *>((new HK_String_Column_Table_Data)->KOF_init()));
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("first"));
  data->HK_replace_element_at_with_string(HK_table_index(1, 0), text.get());
  source->set_HK_table_data_object(data.get());
  source->HK_refresh_table_columns();
  // Cells are listed column by column: column 1, row 0 is at 1 * 10 + 0 = 10.
  EXPECT_EQ(HK_table_cell_text(source->get_HK_graphic_list()->HK_graphic_at_index(10))->KOF_utf8_value(), "first");
  // The data, declared after the scene, is released before the scene's table, so it is detached
  // while both still exist.
  source->set_HK_table_data_object(nullptr);
}
