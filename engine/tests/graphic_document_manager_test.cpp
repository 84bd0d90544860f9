/*
 * Drives a document manager through its public calls and through messages sent by name, and checks
 * what it opens, lists, shows and exports. The fixture builds the manager on a user facility of
 * its own, with the home variables pointing into a temporary folder, so each scene starts with an
 * empty document list. Files are written there first and then opened, and the resulting document
 * is reached through the manager's list. Scenes about shared panels register counting doubles as
 * the implementation classes and later clear the registration, which belongs to the process and
 * not to one manager. Console text is captured, because several outcomes show up partly as a
 * message.
 */
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_graphic_document_manager.h"
#include "engine/documents/hk_graphic_selector_base.h"
#include "engine/documents/hk_navigator_base.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/panels/hk_table_converter_selector.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_resource_directory.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/ui/panels/zqp_file_panel.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/documents/kot_application_delegate.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Doubles of the shared panels, counting what the manager asks of them.
class ZQT_Shared_Selector : public HK_Graphic_Selector_Base {
  ZQ_DECLARE_CLASS(ZQT_Shared_Selector)
 public:
  // Static, because the manager makes the instance itself from the registered class and the test
  // has no object to ask beforehand. It counts over the whole process, so a scene sets it to 0
  // before counting.
  static inline int made = 0;
  ZQ_Root *host = nullptr;
  // Starts at 99, a value no scene asks for, so reading 0 later proves that the initializer below
  // really ran with variant 0.
  uint32_t made_variant = 99;
  int shown = 0;
  // The base initializer runs first, then the arguments are recorded. Returning this keeps the
  // usual chain of new and init working for whoever makes the panel.
  ZQT_Shared_Selector *KOT_init_with_host_attachment_list_variant(KOT_Selector_Manager *list, uint32_t v) override {
    HK_Graphic_Selector_Base::KOT_init_with_host_attachment_list_variant(list, v);
    ++made;
    host = list;
    made_variant = v;
    return this;
  }
  // Not an override: the entry in the method table below is what makes it answer to its name.
  // Without that entry the show request could not be counted here.
  void HKFN_show_panel_window() { ++shown; }
};
const ZQ_Method_Entry k_shared_selector_methods[] = {
    ZQ_METHOD("HKFN_show_panel_window", &ZQT_Shared_Selector::HKFN_show_panel_window),
};
ZQ_DEFINE_CLASS(ZQT_Shared_Selector, HK_Graphic_Selector_Base, k_shared_selector_methods, {})

class ZQT_Shared_Navigator : public HK_Navigator_Base {
  ZQ_DECLARE_CLASS(ZQT_Shared_Navigator)
 public:
  // Kept per instance and apart from each other, so a scene can tell one set-up followed by two
  // showings from two full set-ups.
  int set_up = 0, shown = 0;
  void HKFN_setup_panel_window() { ++set_up; }
  void HKFN_show_shared_panel() { ++shown; }
};
const ZQ_Method_Entry k_shared_navigator_methods[] = {
    ZQ_METHOD("HKFN_setup_panel_window", &ZQT_Shared_Navigator::HKFN_setup_panel_window),
    ZQ_METHOD("HKFN_show_shared_panel", &ZQT_Shared_Navigator::HKFN_show_shared_panel),
};
ZQ_DEFINE_CLASS(ZQT_Shared_Navigator, HK_Navigator_Base, k_shared_navigator_methods, {})

// An application whose main menu is the one given.
class ZQT_Menu_Application : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Menu_Application)
 public:
  // A plain pointer that this class never releases. The test holds the menu in a reference of its
  // own and must keep it alive while this application is installed.
  ZQ_Root *menu = nullptr;
  ZQ_Root *get_KOT_main_menu() { return menu; }
};
namespace {
const ZQ_Method_Entry k_menu_application_methods[] = {
    ZQ_METHOD("get_KOT_main_menu", &ZQT_Menu_Application::get_KOT_main_menu),
};
}  // namespace
ZQ_DEFINE_CLASS(ZQT_Menu_Application, ZQ_Root, k_menu_application_methods, {})

namespace graphic_document_manager_test {

// Member order matters: C++ destroys members in reverse, so the manager goes before the facility
// it was initialized with, then the temporary folder, and the shared scope goes last. The saved
// mode is read during construction, before SetUp changes it.
struct Manager : ::testing::Test {
  // Books opened here make the process's shared facility: it goes with the test.
  Shared_Facility_Scope shared_scope;
  ZQ_Temporary_Folder folder{"zqt-graphic-manager"};
  ZQ_Ref<KOT_User_Facility> facility;
  ZQ_Ref<HK_Graphic_Document_Manager> manager;
  // Graphic classes first met here keep the parts of the run mode they
  // were met in: they are met in editing mode, as the other scenes meet
  // them, and the mode comes back at the end.
  int32_t saved_mode = KOT_run_mode();
  void SetUp() override {
    KOT_set_run_mode(1);
    // These are set before the facility and the manager exist, so paths they derive from the
    // environment lead into the temporary folder. The last argument, 1, replaces a value that is
    // already set.
    setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
    setenv("HOME", folder.path().c_str(), 1);
    facility.reset((new KOT_User_Facility)->KOT_init_with_kind(1));
    manager.reset((new HK_Graphic_Document_Manager)->KOT_init_with_user_facility(facility.get()));
  }
  void TearDown() override {
    // The documents go while the manager, its facility and editing mode are all still in place;
    // the run mode is put back only afterwards.
    manager->KOTN_release_all_documents();
    KOT_set_run_mode(saved_mode);
  }
  // Gives null when the controls are of another class, which is why scenes assert on it before
  // calling through it.
  HKFN_Graphic_Document_Manager_UI *ui() {
    return dynamic_cast<HKFN_Graphic_Document_Manager_UI *>(manager->get_KOTN_controls());
  }
  // A document of the list, made current.
  KOT_Document *current_document() {
    KOT_Document *made = nullptr;
    // Creation only yields the document. It becomes visible to the manager by the two calls below:
    // first it joins the list, then it is made current. Messages printed on the way are swallowed,
    // and a null result goes back to the caller's assertion.
    stderr_of([&] { made = KOT_Document::KOTN_create_document_for_placement_window_type(manager.get(), 0, 5); });
    if (!made) return nullptr;
    manager->KOTN_append_document(made);
    manager->set_KOTN_current_document(made);
    return made;
  }
};

// Names in mixed case prove the lower-casing: "A.CSV" must get preset 2 and "c.TsV" preset 1. The
// refusals cover a trailing dot, no extension, an extension not taken as text, and an empty path.
TEST_F(Manager, PathsOpenByTheirLowerCasedExtension) {
  std::ofstream(folder.file("A.CSV")) << "1,2\n3,4\n";
  std::ofstream(folder.file("b.txt")) << "1 2\n";
  std::ofstream(folder.file("c.TsV")) << "1\t2\n";
  std::ofstream(folder.file("d.tab")) << "5\t6\n";
  // Delimited text opens as a spreadsheet: a document whose table's
  // importer holds the file with the preset of the extension (none for
  // "txt"); anything else opens nothing here.
  struct Case {
    std::string path;
    bool opens;
    uint32_t preset;
  } cases[] = {
      {folder.file("A.CSV"), true, 2}, {folder.file("b.txt"), true, 0}, {folder.file("c.TsV"), true, 1},
      {folder.file("d.tab"), true, 1}, {folder.file("a."), false, 0},   {folder.file("a"), false, 0},
      {folder.file("d.png"), false, 0}, {"", false, 0},
  };
  // Counts just the cases that should open. Documents stay open from case to case, so the count
  // climbs to 4 and the newest one sits at index documents - 1.
  uint32_t documents = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    ZQ_Ref<KOF_String> path(KOF_new_string(c.path));
    // Starts at 1, so a refused path passes only if the call really returned 0.
    uint8_t opened = 1;
    std::string said;
    // Both streams end up in one string. The inner capture appends the standard output while the
    // outer one is still running; the right side of += is evaluated first, so the error text lands
    // after it.
    said += stderr_of([&] { said += stdout_of([&] { opened = manager->KOTN_open_path(path.get()); }); });
    EXPECT_EQ(opened, c.opens ? 1 : 0);
    EXPECT_EQ(said.find("Tables are not available"), std::string::npos) << said;
    if (!c.opens) continue;
    ASSERT_EQ(manager->get_KOTN_document_count(), ++documents);
    auto *document = dynamic_cast<KOT_Document *>(manager->documents->KOF_object_array_element_at_index(documents - 1));
    ASSERT_NE(document, nullptr);
    auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    // The importer is reached from the document by way of the page widget, its page layer and that
    // layer's selector manager. A page widget of the wrong class gives a null here, which the
    // assertion below reports instead of crashing.
    KOT_Selector_Manager *panels = view ? view->get_KOT_page_layer()->get_KOT_selector_manager_if_any() : nullptr;
    ASSERT_NE(panels, nullptr);
    auto *importer = dynamic_cast<HK_Table_Importer *>(
        panels->KOT_selector_of_class_variant(HK_Table_Importer::KOF_class_record(), 1));
    ASSERT_NE(importer, nullptr);
    EXPECT_EQ(importer->get_HK_preset_type(), c.preset);
    ASSERT_NE(importer->get_HK_convert_string(), nullptr) << "the file waits for Convert";
    if (c.preset == 2) {
      EXPECT_EQ(importer->get_HK_contiguous_delimiter(), 3u);
      EXPECT_EQ(importer->get_HK_noncontiguous_delimiter(), 1001u);
      // Convert fills the spreadsheet.
      HK_Table_Controller_Interface *table = importer->get_HK_table_interface();
      ASSERT_NE(table, nullptr);
      HK_Table_Data_Source *data = table->get_HK_table_data();
      importer->HK_convert(nullptr);
      ZQ_Ref<KOF_Widestring> cell((new KOF_Widestring)->KOF_init());
      // Indices count from zero: in "1,2\n3,4\n" the cell (1, 1) is the second row and second
      // column, which holds "4". Reading it after the conversion shows that both the row break and
      // the comma were applied.
      data->HK_copy_element_widestring(cell.get(), HK_table_index(1, 1));
      EXPECT_EQ(cell->KOF_utf8_value(), "4");
    } else {
      // The remaining presets take the other way out of a waiting import, so both buttons are
      // exercised in the one loop.
      importer->HK_cancel(nullptr);
    }
  }
}

TEST_F(Manager, StartsWithItsExtensionsExportKindAndFolders) {
  KOF_String_List *extensions = manager->get_HK_accepted_extensions();
  ASSERT_EQ(extensions->length, uint32_t(HK_EXTENSION_COUNT));
  // Comparing each entry strictly with the one before it proves two things at once: the list is
  // sorted and holds no duplicates. The length check above rules out an empty list passing
  // unnoticed.
  for (uint32_t i = 1; i < extensions->length; ++i)
    EXPECT_LT(KOF_text(extensions->elements[i - 1]), KOF_text(extensions->elements[i]));
  EXPECT_EQ(manager->get_HK_export_kind(), uint32_t(HK_SAVE_TO_PDF));
  EXPECT_EQ(KOF_text(manager->get_HK_palettes_folder_path()),
            KOF_text(KOF_Resource_Directory::get_KOF_home_directory_path()) + "/Documents/Quorvel/Palettes");
  ZQ_Root *pdf = manager->get_HK_pdf_representation();
  EXPECT_NE(pdf, nullptr);
  // The second request must give the same object, so the representation is made once and kept, and
  // settings made on it persist between calls.
  EXPECT_EQ(manager->get_HK_pdf_representation(), pdf);
  EXPECT_EQ(manager->HK_new_document_from_definition(nullptr), nullptr);
  ZQ_Ref<KOF_String> empty(KOF_new_string(""));
  EXPECT_EQ(manager->HK_new_document_from_definition(empty.get()), nullptr);
  // Opening the stream is enough to create the file with zero bytes. The temporary is closed at
  // the end of the statement, before the path is opened below.
  std::ofstream(folder.file("empty.zqidefinition")).flush();
  ZQ_Ref<KOF_String> path(KOF_new_string(folder.file("empty.zqidefinition")));
  uint8_t opened = 1;
  stderr_of([&] { stdout_of([&] { opened = manager->KOTN_open_path(path.get()); }); });
  EXPECT_EQ(opened, 0) << "an empty definition file makes no document";
}

// The export kind is the cell's position in a matrix four cells wide: first index times 4 plus
// second index. So {1, 2} gives 1 * 4 + 2 = 6 and {2, 0} gives 8.
TEST_F(Manager, SaveToMatrixChoosesTheExportKindAndTheOnlyAllowedType) {
  ASSERT_NE(ui(), nullptr);
  ZQ_Ref<KOI_Matrix> matrix((new KOI_Matrix)->KOF_init());
  // The second length, 4, is the multiplier in that sum. With another width the same cells would
  // stand for other kinds.
  matrix->set_KOI_2D_length({3, 4});
  struct Case {
    KOI_2D_Index cell;
    uint32_t kind;
    const char *type;
  } cases[] = {
      {{0, 0}, 0, "zqibook"}, {{1, 1}, 5, "png"}, {{1, 2}, 6, "svg"}, {{1, 3}, 7, "skin"}, {{2, 0}, 8, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    matrix->set_KOI_selected_2D_index(c.cell);
    ui()->KOTN_export_type_selected(matrix.get());
    EXPECT_EQ(manager->get_HK_export_kind(), c.kind);
    auto *panel = dynamic_cast<KOT_Save_Panel *>(manager->get_KOTN_save_to_panel());
    ASSERT_NE(panel, nullptr);
    KOF_String_List *types = panel->get_KOT_allowed_file_types();
    // Exactly one type after each choice shows that the panel's list is replaced and not added to
    // as the loop goes on. Kind 8 still leaves one entry, an empty string.
    ASSERT_EQ(types->length, 1u);
    EXPECT_EQ(KOF_text(types->elements[0]), c.type);
  }
}

TEST_F(Manager, MarginsPopoverMakesPrintInformationAndStoresTheFields) {
  ASSERT_NE(ui(), nullptr);
  // With no current document, loading the margins must report that and return, and the fields need
  // not be connected yet.
  std::string said = stderr_of([&] { ui()->KOTN_load_margins(); });
  EXPECT_NE(said.find("No current document."), std::string::npos) << said;
  KOT_Document *document = current_document();
  ASSERT_NE(document, nullptr);
  // A new document has no print information. Loading the margins below is what makes it, and the
  // null check here is what gives the later check its meaning.
  ASSERT_EQ(document->get_KOTN_print_info(), nullptr);
  ZQ_Ref<KOI_Text_Field> fields[4];
  for (auto &field : fields) field.reset(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOI_init_with_frame({{0, 0}, {9, 9}})));
  ui()->set_HKFN_left_margin_text_field(fields[0].get());
  ui()->set_HKFN_right_margin_text_field(fields[1].get());
  ui()->set_HKFN_top_margin_text_field(fields[2].get());
  ui()->set_HKFN_bottom_margin_text_field(fields[3].get());
  ui()->KOTN_load_margins();
  auto *info = dynamic_cast<KOT_Print_Info *>(document->get_KOTN_print_info());
  ASSERT_NE(info, nullptr);
  // Four different values, 10 to 13, so that two margins swapped on the way from field to print
  // information would be noticed.
  for (uint32_t i = 0; i < 4; ++i) fields[i]->KOI_update_to_float_value(float(10 + i));
  said = stderr_of([&] { ui()->KOTN_store_margins(nullptr); });
  EXPECT_EQ(said, "");
  // Read through the pointer taken before storing, so the values must have been written into the
  // existing object and not into a replacement.
  EXPECT_FLOAT_EQ(info->left_margin, 10);
  EXPECT_FLOAT_EQ(info->right_margin, 11);
  EXPECT_FLOAT_EQ(info->top_margin, 12);
  EXPECT_FLOAT_EQ(info->bottom_margin, 13);
}

TEST_F(Manager, SharedPanelsAreMadeOnceOfTheirRegisteredClasses) {
  // Both registrations are process-wide, and they must be in place before a manager first asks for
  // its panels, since a panel once made is kept.
  KOT_selector_panel_set_implementation_of(HK_Graphic_Selector_Base::KOF_class_record(),
                                           ZQT_Shared_Selector::KOF_class_record());
  HK_Navigator_Base::set_HK_implementation_class(ZQT_Shared_Navigator::KOF_class_record());
  ZQT_Shared_Selector::made = 0;
  {
    // Without a selector manager (a renderer's manager) nothing is made.
    ZQ_Ref<KOT_User_Facility> renderer((new KOT_User_Facility)->KOT_init_with_kind(3));
    ZQ_Ref<HK_Graphic_Document_Manager> plain((new HK_Graphic_Document_Manager)->KOT_init_with_user_facility(renderer.get()));
    EXPECT_EQ(plain->get_HK_graphic_selector(), nullptr);
    plain->HKFN_forward_graphic_selector(nullptr);
    EXPECT_EQ(ZQT_Shared_Selector::made, 0);
  }
  if (!manager->get_KOT_selector_manager()) GTEST_SKIP() << "no selector manager class is loaded";
  auto *selector = dynamic_cast<ZQT_Shared_Selector *>(manager->get_HK_graphic_selector());
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(selector->host, manager->get_KOT_selector_manager());
  EXPECT_EQ(selector->made_variant, 0u);
  // One request, one showing. Setting the creation class below uses the same panel without showing
  // it, so the totals stay at one made and one shown.
  manager->HKFN_forward_graphic_selector(nullptr);
  manager->HK_set_creation_class_for_class(nullptr, ZQ_Root::KOF_class_record());
  EXPECT_EQ(manager->get_HK_creation_class(), ZQ_Root::KOF_class_record());
  EXPECT_EQ(manager->get_HK_graphic_selector(), selector);
  EXPECT_EQ(ZQT_Shared_Selector::made, 1);
  EXPECT_EQ(selector->shown, 1);
  // Forwarded twice on purpose: the window is set up on the first request only, while the showing
  // is repeated, giving 1 and 2 below.
  manager->HKFN_forward_graphic_navigator(nullptr);
  manager->HKFN_forward_graphic_navigator(nullptr);
  auto *navigator = dynamic_cast<ZQT_Shared_Navigator *>(manager->get_HK_shared_navigator());
  ASSERT_NE(navigator, nullptr);
  EXPECT_EQ(navigator->set_up, 1);
  EXPECT_EQ(navigator->shown, 2);
  // Passing null takes the doubles out again, so that managers made later in this process do not
  // receive them.
  KOT_selector_panel_set_implementation_of(HK_Graphic_Selector_Base::KOF_class_record(), nullptr);
  HK_Navigator_Base::set_HK_implementation_class(nullptr);
  // Without a registered class the manager's panels are the library's own.
  EXPECT_EQ(HK_Navigator_Base::get_HK_implementation_class(), KOF_class_from_name("HKFN_Graphic_Navigator"));
}

TEST_F(Manager, PalettesMenuListsTheUsersPalettesWithRunningTags) {
  ZQ_Ref<ZQT_Menu_Application> application(static_cast<ZQT_Menu_Application *>((new ZQT_Menu_Application)->KOF_init()));
  KOT_Application_Helper *helper = KOT_Application_Helper::get_KOT_shared_application_helper();
  // The helper is shared by the process, so its application is remembered here and put back at the
  // end, before the local application and menu are destroyed.
  ZQ_Root *before = helper->get_KOT_application();
  helper->set_KOT_application(application.get());
  ZQ_Ref<KOI_Menu> main_menu((new KOI_Menu)->KOI_init_with_title_string(nullptr));
  application->menu = main_menu.get();
  std::string said;
  said += stderr_of([&] { said += stdout_of([&] { manager->HK_build_palettes_menu(); }); });
  // The main menu has no entry for the palettes yet. The build reports this instead of creating
  // one, and works once the entry is appended below.
  EXPECT_NE(said.find("menu title could not be found"), std::string::npos) << said;
  ZQ_Ref<KOF_String> title(KOF_new_string("Palettes"));
  KOI_Menu *palettes = main_menu->KOI_append_menu_with_title_string(title.get());
  const std::string folder_path = folder.file("Palettes");
  ZQ_Ref<KOF_String> palettes_path(KOF_new_string(folder_path));
  manager->set_HK_palettes_folder_path(palettes_path.get());
  // A book is a folder, recognized here by its format file alone. Creating the first one also
  // creates the Palettes folder above it.
  for (const char *name : {"Arrows", "Shapes"}) {
    const std::filesystem::path book = std::filesystem::path(folder_path) / (std::string(name) + ".zqibook");
    std::filesystem::create_directories(book);
    std::ofstream(book / "format") << KOT_book_format_text;
  }
  manager->HK_build_palettes_menu();
  ASSERT_EQ(palettes->KOI_number_of_items(), 2u);
  ASSERT_EQ(manager->get_HK_palette_paths()->length, 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    KOI_Menu_Item *item = palettes->KOI_item_at_index(i);
    // An item's tag is its index in the list of palette paths, which is how a chosen item finds
    // its book. Title and path are compared at the same index, so the order in which the folder is
    // listed does not matter.
    EXPECT_EQ(item->get_KOI_tag(), i);
    EXPECT_NE(KOF_text(manager->get_HK_palette_paths()->elements[i]).find(item->get_KOI_title()->KOF_utf8_value()),
              std::string::npos);
  }
  manager->HK_build_palettes_menu();  // built again, not appended
  EXPECT_EQ(palettes->KOI_number_of_items(), 2u);
  helper->set_KOT_application(before);
}

TEST_F(Manager, BookPathOpensAGraphicDocumentAndRemembersIt) {
  ZQ_Ref<KOF_String> path(KOF_new_string(folder.file("sample.zqibook")));
  ASSERT_EQ(HK_write_sample_book(path.get()), 1);
  uint8_t opened = 0;
  stderr_of([&] { opened = manager->KOTN_open_path(path.get()); });
  ASSERT_EQ(opened, 1);
  ASSERT_EQ(manager->get_KOTN_document_count(), 1u);
  // The class is looked up by its registered name and compared by kind, so a subclass would pass
  // as well.
  EXPECT_TRUE(manager->get_KOTN_documents()->elements[0]->KOF_is_kind_of_class(KOF_class_from_name("HK_Graphic_Document")));
  // Opening a book also records its path. The search returns KOF_NOT_FOUND for a path that is
  // absent, so any other value means it was remembered.
  EXPECT_NE(manager->get_KOTN_bookmark_paths()->KOF_string_list_ordered_find(path.get()), KOF_NOT_FOUND);
}

TEST_F(Manager, CopyServiceContentsFilePastesIntoANewStandardDocument) {
  KOF_String *contents = KOT_Copy_Service_Contents_File::KOT_copy_service_contents_path();
  ASSERT_NE(contents, nullptr);
  // The text names a graphic list and no graphics. The temporary stream closes at the end of the
  // statement, so the contents are complete on disk when the manager reads them.
  std::ofstream(KOF_text(contents)) << "class_name = \"HK_Graphic_List\";\n";
  uint8_t opened = 0;
  stderr_of([&] { opened = manager->KOTN_open_path(contents); });
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(manager->get_KOTN_document_count(), 1u);
}

}  // namespace graphic_document_manager_test

namespace graphic_document_manager_test {

// Export To runs the manager's Save To panel for the document; the path
// chosen receives the export of the kind the Save To matrix chose, and a
// cancelled panel writes nothing.
TEST_F(Manager, ExportToRunsTheSaveToPanelAndWritesTheChosenPath) {
  ZQ_Ref<KOF_String> path(KOF_new_string(folder.file("sample.zqibook")));
  ASSERT_EQ(HK_write_sample_book(path.get()), 1);
  uint8_t opened = 0;
  stderr_of([&] { opened = manager->KOTN_open_path(path.get()); });
  ASSERT_EQ(opened, 1);
  auto *document = dynamic_cast<HK_Graphic_Document *>(manager->get_KOTN_documents()->elements[0]);
  ASSERT_NE(document, nullptr);
  // The current document is cleared so that the export has to make its own document current; the
  // check after the cancelled run relies on this.
  manager->set_KOTN_current_document(nullptr);
  manager->set_HK_export_kind(HK_SAVE_TO_PDF);
  // Panel answers wait in a queue used by the whole process. It is emptied before the first answer
  // is added and again at the end, so neither side sees another's answers.
  ZQP_file_panel_clear_answers();
  ZQP_file_panel_queue_cancel();
  stderr_of([&] { document->KOF_perform_selector(ZQ_SEL("KOTN_export_document")); });
  EXPECT_EQ(manager->get_KOTN_current_document(), document);
  const std::string out = folder.file("exported.pdf");
  EXPECT_FALSE(std::filesystem::exists(out));
  // The second run is asked of the manager itself and names no document. It works on the one left
  // current by the cancelled run.
  ZQP_file_panel_queue_paths({out});
  stderr_of([&] { manager->KOF_perform_selector(ZQ_SEL("KOTN_run_save_to_panel")); });
  ASSERT_TRUE(std::filesystem::exists(out));
  std::ifstream in(out, std::ios::binary);
  // The string is sized before reading, so a file shorter than five bytes would leave zero bytes
  // in it and fail the comparison.
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  ZQP_file_panel_clear_answers();
}

}  // namespace graphic_document_manager_test
