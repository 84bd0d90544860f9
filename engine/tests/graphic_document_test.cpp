// The graphic document: books decoded by the toolkit's real decode become
// graphic documents with a page view; the 36-byte marker in the book, page
// and first overlay folders and the whole-marker book check; export by
// case-sensitive extension through the real converters (the selection, or
// the whole active layer); a book path writes nothing; the compressed
// archive of the document's page view; window types without a window
// layout; and the window layout reached through its declared interface.
#include "engine/canvas/hk_layer_edit.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/documents/hk_document_interfaces.h"
#include "engine/documents/hk_document_window_layout.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_layer_manager.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/export/hk_representations.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "foundation/files/kof_file.h"
#include "platform/images/zqp_images.h"
#include "platform/pdf/zqp_pdf.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/documents/kot_document_folder.h"
#include "foundation/core/zq_method.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace graphic_document_test {

namespace fs = std::filesystem;

// Reads in binary mode, so line endings and image bytes arrive unchanged. A file that cannot be
// opened gives an empty string, not an error, so a caller that must tell the two apart checks for
// existence first.
std::string read_all(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One sample book per fixture, opened through the real decode.
class Graphic_Documents : public ::testing::Test {
 protected:
  // Declared first and therefore destroyed last, after the members below it. Documents held in a
  // test's local references are gone even earlier.
  Shared_Facility_Scope shared;  // writing the book makes one
  ZQ_Temporary_Folder folder{"graphic_document"};
  fs::path book;
  Quiet_Log quiet;
  // Read while the fixture is constructed, which is before SetUp switches the mode, so it holds
  // the value that TearDown has to restore.
  int32_t saved_mode = KOT_run_mode();

  void TearDown() override {
    Backstore_Folder::set("");
    KOT_set_run_mode(saved_mode);
  }
  void SetUp() override {
    // Kinds' records are built once per process in the run mode of the
    // moment: the layer's (as every test builds it) without an edit part.
    KOT_set_run_mode(0);
    // Asking for the information is what builds the layer's record, so this call has to stand
    // between the two mode changes. One consequence is that a layer may have no edit part, which
    // the selection scene below allows for.
    HK_Layer::HK_class_information();
    KOT_set_run_mode(1);
    fs::create_directories(fs::path(folder.path()) / "backstore");
    Backstore_Folder::set(folder.file("backstore"));
    book = fs::path(folder.path()) / "Sample.zqibook";
    ZQ_Ref<KOF_String> path(KOF_new_string(book.string()));
    // Inside a lambda a failed assertion leaves just the lambda. The failure is still recorded as
    // fatal, and the framework then does not run the test body, so no test works on a missing
    // book.
    stderr_of([&] { ASSERT_EQ(HK_write_sample_book(path.get()), 1); });
  }
  // Decodes the book with the given window type and gives the document to the caller, who keeps it
  // in a reference. The printed text is handed over even when decoding fails.
  HK_Graphic_Document *open(uint32_t type = 5, std::string *printed = nullptr) {
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(book.c_str());
    KOT_Document *document = nullptr;
    std::string text = stderr_of([&] { document = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, type); });
    if (printed) *printed = text;
    auto *graphic = dynamic_cast<HK_Graphic_Document *>(document);
    // A document of another class is released here, because the caller receives null and would
    // have nothing left to release.
    if (!graphic && document) document->KOF_release();
    return graphic;
  }
  // Goes from the page widget to its page layer and on to the active layer. The first cast is
  // unchecked and relies on the page widget being a view master; the last is checked and can give
  // null.
  static KOT_Graphic_Master *active_layer(HK_Graphic_Document *document) {
    auto *master = static_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    return dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_page_layer()->get_KOT_active_layer());
  }
  // Works in two steps, as a caller of the document would: the kind is found from the path, then
  // the export runs with it. An unknown kind skips the export, so the result is empty and the
  // printed text holds just the lookup's message.
  std::string export_as(HK_Graphic_Document *document, const std::string &name, std::string *printed = nullptr) {
    const std::string path = folder.file(name);
    ZQ_Ref<KOF_String> text(KOF_new_string(path));
    std::string said = stderr_of([&] {
      const int32_t kind = HK_Graphic_Document::HK_export_kind_for_path(text.get());
      if (kind != HK_EXPORT_UNKNOWN) document->HK_export_to_path_kind(text.get(), kind);
    });
    if (printed) *printed = said;
    return fs::exists(path) ? read_all(path) : std::string();
  }
};

TEST_F(Graphic_Documents, DecodedBooksAreGraphicDocumentsWithAViewAndNoWindow) {
  // Type 5 is the view-only case: the document has a page view, but neither a window nor a list of
  // panels.
  ZQ_Ref<HK_Graphic_Document> document(open(5));
  ASSERT_NE(document.get(), nullptr);
  EXPECT_EQ(document->get_KOTN_document_type(), 5u);
  EXPECT_EQ(document->get_KOTN_window(), nullptr);
  EXPECT_EQ(document->get_KOT_attachment_list(), nullptr);  // view-only: no panels
  HK_Graphic_View *view = document->get_HK_page_view();
  ASSERT_NE(view, nullptr);
  EXPECT_DOUBLE_EQ(view->KOI_bounds.maximum.x, HK_SAMPLE_PAGE_WIDTH);
  EXPECT_DOUBLE_EQ(view->KOI_bounds.maximum.y, HK_SAMPLE_PAGE_HEIGHT);
  ASSERT_NE(active_layer(document.get()), nullptr);
  EXPECT_GT(HK_graphic_list_of(active_layer(document.get()))->get_HK_graphic_count(), 8u);
  // The current type again: the same view, nothing rebuilt.
  document->KOTN_set_window_type_display(5, 0);
  // Comparing the pointers is the point: a rebuilt view could look the same but would leave other
  // holders with the old one.
  EXPECT_EQ(document->get_HK_page_view(), view);
  // The flat widget loader reads the same book into a page widget.
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  ZQ_Root *widget = nullptr;
  // This path makes no document. The widget it returns belongs to the caller and is held just
  // below so that it is released.
  stderr_of([&] { widget = HK_Graphic_Document::KOTN_load_widget_from_file_holder_mode(file.get(), nullptr, 1); });
  ZQ_Ref<ZQ_Root> held(widget);
  EXPECT_NE(dynamic_cast<HK_Graphic_View_Master *>(widget), nullptr);
}

TEST_F(Graphic_Documents, BorderlessTypesShowTheViewInAWindowOfTheirOwn) {
  ZQ_Ref<HK_Graphic_Document> document(open(5));
  ASSERT_NE(document.get(), nullptr);
  // The second pass goes straight from type 3 to type 4, so changing between two borderless types
  // is covered too, without a return to the view in between.
  for (uint32_t type : {3u, 4u}) {
    document->KOTN_set_window_type_display(type, 0);
    auto *window = dynamic_cast<KOI_Window *>(document->get_KOTN_window());
    ASSERT_NE(window, nullptr) << type;
    // The window shows the document's page view itself and not a copy, so there is still a single
    // view to keep up to date.
    EXPECT_EQ(window->get_KOI_content_view(), document->get_HK_page_view());
    EXPECT_EQ(document->get_KOTN_is_auxiliary(), 1);
  }
  // Going back to type 5 takes the window away again, so the change works in both directions.
  document->KOTN_set_window_type_display(5, 0);
  EXPECT_EQ(document->get_KOTN_window(), nullptr);
}

TEST_F(Graphic_Documents, TypeTwoKeepsTheTypeTheBookWasSavedWith) {
  std::string printed;
  // A request for type 2 means that the saved type decides. The document therefore reports 5 and
  // never 2, and the absence of the message shows that no window was looked for.
  ZQ_Ref<HK_Graphic_Document> document(open(2, &printed));
  ASSERT_NE(document.get(), nullptr);
  EXPECT_EQ(document->get_KOTN_document_type(), 5u);
  EXPECT_EQ(printed.find("Need to set"), std::string::npos) << printed;
  EXPECT_NE(document->get_HK_page_view(), nullptr);
}

TEST_F(Graphic_Documents, TypesThatBuildNoWindowStayWindowless) {
  std::string printed;
  ZQ_Ref<HK_Graphic_Document> document(open(9, &printed));
  ASSERT_NE(document.get(), nullptr);
  // A type without a window still gives a document. The failure shows as this message, a null
  // window and a type that is not 9, so callers cannot rely on a null document to notice it.
  EXPECT_NE(printed.find("Need to set KOT_window in document template.\n"), std::string::npos) << printed;
  EXPECT_EQ(document->get_KOTN_window(), nullptr);
  EXPECT_NE(document->get_KOTN_document_type(), 9u);
  // The pages stay readable without a window.
  ZQ_Ref<KOF_String> png((new KOF_String)->KOF_init());
  // Rendering needs the page alone. The output goes into the string, and the result 1 shows that
  // the missing window did not stop it.
  EXPECT_EQ(HK_render_document_page(document.get(), 1, HK_PAGE_OUTPUT_PNG, 61, 79, png.get()), 1);
  // A type 5 request then gives the view; asking for it again changes nothing.
  document->KOTN_set_document_type_display(5, 0);
  EXPECT_EQ(document->get_KOTN_document_type(), 5u);
  HK_Graphic_View *view = document->get_HK_page_view();
  // Here type 2 keeps what the document has already become: the type stays 5 and the view stays
  // the same object.
  document->KOTN_set_window_type_display(2, 0);
  EXPECT_EQ(document->get_HK_page_view(), view);
  EXPECT_EQ(document->get_KOTN_document_type(), 5u);
  // Whether it is a palette is answered by name from the type.
  for (uint32_t type : {5u, uint32_t(HK_DOCUMENT_TYPE_PALETTE)}) {
    // The field is written directly because setting the type through its method would also rebuild
    // the view or window. The loop needs just the stored number, and it is set back to 5
    // afterwards.
    document->document_type = type;
    // Starts at 7, which is neither answer, so a call that is accepted but writes no result fails
    // the comparison.
    uint8_t palette = 7;
    ASSERT_TRUE(document->KOF_perform_selector_with_arguments(ZQ_SEL("get_KOT_is_palette"), "C", nullptr, &palette));
    EXPECT_EQ(palette, type == HK_DOCUMENT_TYPE_PALETTE ? 1 : 0) << type;
  }
  document->document_type = 5;
}

TEST_F(Graphic_Documents, TheOrdinaryWindowTypeGetsTheFullDocumentWindow) {
  std::string printed;
  ZQ_Ref<HK_Graphic_Document> document(open(1008, &printed));
  ASSERT_NE(document.get(), nullptr);
  EXPECT_EQ(printed.find("Need to set"), std::string::npos) << printed;
  EXPECT_EQ(document->get_KOTN_document_type(), 1008u);
  // Type 1008 gives the complete set, each of its own class: a document window, a page view and a
  // controls object.
  EXPECT_NE(dynamic_cast<HKFN_Graphic_Document_Window *>(document->get_KOTN_window()), nullptr);
  auto *view = dynamic_cast<HKFN_NSView *>(document->get_HK_page_view());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->KOI_frame.maximum.x, 612);
  EXPECT_NE(dynamic_cast<HKFN_Graphic_Document_UI *>(document->get_KOTN_controls()), nullptr);
}

// A window layout whose controller hands out a window and a page view.
class ZQT_Layout_Controller : public ZQ_Root, public HK_Window_Controller_Interface {
 public:
  // Window and view are made together with the controller and held by it, so they live at least as
  // long as the controller does.
  ZQ_Ref<KOI_Window> window{(new KOI_Window)->KOF_init()};
  ZQ_Ref<HK_Graphic_View> view{
      static_cast<HK_Graphic_View *>((new HK_Graphic_View)->KOI_init_with_frame({{0, 0}, {200, 100}}))};
  // Recorded without taking a reference. The document holds the controller as its controls, and
  // the test only compares this pointer.
  ZQ_Root *document = nullptr;
  // Counted and not just flagged, so that connecting the controls twice would be noticed.
  int connected = 0;
  ZQ_Root *get_KOTN_window() override { return window.get(); }
  ZQ_Root *get_KOTN_page_view() override { return view.get(); }
  void set_KOTN_document(ZQ_Root *value) override { document = value; }
  void KOTN_connect_controls() override { ++connected; }
};
class ZQT_Window_Layout : public HK_Window_Layout_Interface {
  ZQ_DECLARE_CLASS(ZQT_Window_Layout)
 public:
  // Null until the window is built, so asking for the controller too early gives null. The layout
  // owns the object and releases it in its destructor.
  ZQT_Layout_Controller *controller = nullptr;
  uint32_t built = 0;
  // Notes the type it is given and makes the controller, which in turn makes the window and the
  // view. The order of calls is build first, then ask for the controller.
  void KOTN_build_window_for_type(uint32_t type) override {
    built = type;
    controller = new ZQT_Layout_Controller;
    controller->KOF_init();
  }
  ZQ_Root *get_KOTN_window_controller() override { return controller; }
  ~ZQT_Window_Layout() override {
    if (controller) controller->KOF_release();
  }
};
ZQ_DEFINE_CLASS(ZQT_Window_Layout, HK_Window_Layout_Interface, {}, {})

TEST_F(Graphic_Documents, WindowLayoutBuildsTheWindowThroughItsInterface) {
  ZQ_Ref<HK_Graphic_Document> document(open(5));
  ASSERT_NE(document.get(), nullptr);
  // The interface itself reports and builds nothing.
  {
    // The registered class decides what a new layout is. Registering the interface itself shows
    // its default behaviour: one report for the build and no controller.
    HK_Window_Layout_Interface::HK_set_window_layout_class(HK_Window_Layout_Interface::KOF_class_record());
    Console_Reports reports;
    ZQ_Ref<HK_Window_Layout_Interface> plain(HK_Window_Layout_Interface::HK_new_window_layout_for(document.get()));
    plain->KOTN_build_window_for_type(1008);
    EXPECT_EQ(reports.count(), 1u);
    EXPECT_EQ(plain->get_KOTN_window_controller(), nullptr);
    HK_Window_Layout_Interface::HK_set_window_layout_class(nullptr);
  }
  // The registration serves the whole process, so it is set just around the one call that needs it
  // and cleared before anything is checked.
  HK_Window_Layout_Interface::HK_set_window_layout_class(ZQT_Window_Layout::KOF_class_record());
  document->KOTN_set_window_type_display(1, 0);
  HK_Window_Layout_Interface::HK_set_window_layout_class(nullptr);
  // Type 1 was asked for and 1008 is stored: the ordinary window has one number in the document,
  // however it was requested.
  EXPECT_EQ(document->get_KOTN_document_type(), 1008u);
  auto *controller = dynamic_cast<ZQT_Layout_Controller *>(document->get_KOTN_controls());
  ASSERT_NE(controller, nullptr);
  // Window and view are the controller's own objects, taken over as they are. The document has
  // also introduced itself to the controller and connected the controls once.
  EXPECT_EQ(document->get_KOTN_window(), controller->window.get());
  EXPECT_EQ(document->get_HK_page_view(), controller->view.get());
  EXPECT_EQ(controller->document, document.get());
  EXPECT_EQ(controller->connected, 1);
  EXPECT_EQ(document->get_KOTN_is_auxiliary(), 0);
  // A window type has a selector manager of its own, given to the page.
  ASSERT_NE(document->get_KOT_attachment_list(), nullptr);
  auto *master = static_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  // Both sides are compared as pointers to the same base class. Page and document must share one
  // selector manager, or panels opened from one would be unknown to the other.
  EXPECT_EQ(dynamic_cast<ZQ_Root *>(master->get_KOT_page_layer()->get_KOT_selector_manager_if_any()),
            document->get_KOT_attachment_list());
  EXPECT_EQ(KOF_text(master->get_KOT_page_layer()->get_KOT_registration_name()), "main");
  // The window is let go explicitly, before the document itself is released at the end of the
  // scene.
  document->set_KOTN_window(nullptr);
}

TEST_F(Graphic_Documents, MarkerIsExactlyThirtySixBytesAndTheCheckReadsAllOfThem) {
  // The three lines take 13, 14 and 9 bytes with their line ends, which makes 36. The size is
  // asserted because the cases below cut and extend the text at exactly that length.
  const std::string marker = "Quorvel Book\nversion = 1.0\ntype = 2\n";
  ASSERT_EQ(marker.size(), 36u);
  for (const fs::path &where : {book, book / "page1.page", book / "page1.page" / "overlay1.layer"})
    EXPECT_EQ(read_all(where / "format"), marker) << where;
  // An answer of 0 accepts the book and 2 refuses it. The first 36 bytes must match and later ones
  // are ignored: 35 bytes are refused, carriage returns are refused, and so is a marker of the
  // right length with one digit changed.
  struct Case {
    std::string format;
    uint32_t answer;
  } cases[] = {{marker, 0},
               {marker + "further bytes", 0},
               {"Quorvel Book\r\nversion = 1.0\r\ntype = 2\r\n", 2},
               {marker.substr(0, 35), 2},
               {"Quorvel Book", 2},
               {"Quorvel Book\nversion = 2.0\ntype = 2\n", 2}};
  // The probe folder holds nothing but a format file, so the answer depends on these bytes and not
  // on pages or layers.
  const fs::path probe = fs::path(folder.path()) / "probe.zqibook";
  fs::create_directories(probe);
  for (const Case &c : cases) {
    // Opened in binary mode so the carriage returns reach the disk as given. Each pass truncates
    // the previous text, and the stream closes before the check reads the file.
    std::ofstream(probe / "format", std::ios::binary) << c.format;
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(probe.c_str());
    // Starts at 9, which is no expected answer, so a value left untouched cannot pass for a
    // result.
    uint32_t answer = 9;
    stdout_of([&] { stderr_of([&] { answer = HK_Graphic_Document::HK_check_book_quiet_level(file.get(), 0); }); });
    EXPECT_EQ(answer, c.answer) << c.format;
  }
}

TEST_F(Graphic_Documents, ExportKindsFollowTheExtensionExactly) {
  // The rules behind the table: case counts, so "JPG" is unknown; near names such as "tif" are not
  // accepted for "tiff"; and a dot in a folder name is no extension, so "/b.c/x" gives the other
  // message.
  struct Case {
    const char *path;
    int32_t kind;
    const char *message;
  } cases[] = {{"a.zqibook", HK_EXPORT_BOOK, ""},
               {"a.zqidefinition", HK_EXPORT_DEFINITION, ""},
               {"a.pdf", HK_EXPORT_PDF, ""},
               {"a.tiff", HK_EXPORT_TIFF, ""},
               {"a.jpg", HK_EXPORT_JPEG, ""},
               {"a.jpeg", HK_EXPORT_JPEG, ""},
               {"a.png", HK_EXPORT_PNG, ""},
               {"/b.c/a.svg", HK_EXPORT_SVG, ""},
               {"a.skin", HK_EXPORT_SKIN, ""},
               {"x.JPG", HK_EXPORT_UNKNOWN, "Extension does not match a known file type.\n"},
               {"a.tif", HK_EXPORT_UNKNOWN, "Extension does not match a known file type.\n"},
               {"x", HK_EXPORT_UNKNOWN, "No extension present to identify file type.\n"},
               {"/b.c/x", HK_EXPORT_UNKNOWN, "No extension present to identify file type.\n"}};
  for (const Case &c : cases) {
    ZQ_Ref<KOF_String> path(KOF_new_string(c.path));
    int32_t kind = 0;
    const std::string printed = stderr_of([&] { kind = HK_Graphic_Document::HK_export_kind_for_path(path.get()); });
    EXPECT_EQ(kind, c.kind) << c.path;
    // The whole output is compared, so a known extension must print nothing at all.
    EXPECT_EQ(printed, c.message) << c.path;
  }
}

TEST_F(Graphic_Documents, ExportsWriteEachFormatAndABookPathWritesNothing) {
  ZQ_Ref<HK_Graphic_Document> document(open(5));
  ASSERT_NE(document.get(), nullptr);
  document->get_HK_bound_pdf_representation()->set_KOT_resolution(36);
  // Each format is recognized by its opening bytes. A PNG file has one byte before its letters,
  // hence the start at 1, and "II" marks a TIFF file in little-endian order.
  EXPECT_EQ(export_as(document.get(), "page.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(export_as(document.get(), "page.png").substr(1, 3), "PNG");
  const std::string jpg = export_as(document.get(), "page.jpg");
  EXPECT_EQ(jpg.substr(0, 2), "\xFF\xD8");
  // Both spellings must give the same bytes, which also requires that exporting twice from an
  // unchanged document gives the same result.
  EXPECT_EQ(export_as(document.get(), "page.jpeg"), jpg);
  EXPECT_EQ(export_as(document.get(), "page.tiff").substr(0, 2), "II");
  EXPECT_NE(export_as(document.get(), "page.svg").find("<svg"), std::string::npos);
  EXPECT_GT(export_as(document.get(), "page.zqidefinition").size(), 52u);
  std::string printed;
  EXPECT_EQ(export_as(document.get(), "x.JPG", &printed), "");
  EXPECT_EQ(printed, "Extension does not match a known file type.\n");
  // Unlike the unknown extension above, this one has a kind, so the export is called. It is the
  // export that declines, with a message and without leaving a file.
  EXPECT_EQ(export_as(document.get(), "copy.zqibook", &printed), "");
  EXPECT_FALSE(fs::exists(folder.file("copy.zqibook")));
  EXPECT_NE(printed.find("no file written"), std::string::npos) << printed;
  // The skin is the page view's compressed archive.
  const std::string skin = export_as(document.get(), "page.skin");
  ASSERT_GT(skin.size(), 8u);
  ZQ_Ref<KOF_String> packed(KOF_new_string(skin));
  // The room for the unpacked text is reserved from the packed size, ten times as much: 3,000
  // packed bytes would reserve 30,000.
  ZQ_Ref<KOF_String> plain((new KOF_String)->KOF_init_with_capacity(uint32_t(skin.size() * 10)));
  KOF_decompress_string_to_string(packed.get(), 0, plain.get());
  // The class name of the page view appears as readable text once unpacked, which shows that the
  // archive holds the view and not a picture of it.
  EXPECT_NE(KOF_text(plain.get()).find("HK_Graphic_View_Master"), std::string::npos);
}

TEST_F(Graphic_Documents, ExportTakesTheSelectionOrElseTheWholeActiveLayer) {
  ZQ_Ref<HK_Graphic_Document> document(open(5));
  ASSERT_NE(document.get(), nullptr);
  // Measures what an export covers by the page size of the resulting PDF. Each call exports again
  // under the same name, so the second measurement relies on the file being replaced.
  auto page_size = [&] {
    const std::string pdf = export_as(document.get(), "box.pdf");
    double width = 0, height = 0;
    EXPECT_TRUE(ZQP_pdf_page_size(reinterpret_cast<const uint8_t *>(pdf.data()), pdf.size(), &width, &height));
    return std::pair{width, height};
  };
  const auto whole = page_size();
  EXPECT_GT(whole.first, 500);  // the page frame and everything on it
  KOT_Graphic_Master *layer = active_layer(document.get());
  HK_Graphic_List *graphics = HK_graphic_list_of(layer);
  KOT_Graphic_Master *circle = nullptr;
  // The loop does not stop at the first match, so with several circles the last one in the list is
  // used.
  for (uint32_t i = 0; i < graphics->get_HK_graphic_count(); ++i)
    if (graphics->HK_graphic_at_index(i)->KOF_is_kind_of_class(HK_Circle::KOF_class_record()))
      circle = graphics->HK_graphic_at_index(i);
  ASSERT_NE(circle, nullptr);
  // The selection lives in the layer's edit part. The cast gives null both when there is no part
  // and when it is of another class, and either way a new one is installed.
  auto *edit = dynamic_cast<HK_Layer_Edit *>(layer->edit_part);
  if (!edit) {
    // The layer's record was built without edit parts: one is installed.
    edit = (new HK_Layer_Edit)->KOT_init_with_master(layer);
    // Marked as owned so that the layer takes over its release. An earlier part is released only
    // if the layer owned it; one owned elsewhere is just replaced.
    edit->is_owned = 1;
    if (layer->edit_part && layer->edit_part->is_owned) layer->edit_part->KOF_release();
    layer->set_KOT_edit_part(edit);
  }
  HK_Graphic_List *selection = edit->get_HK_graphic_list();
  ASSERT_NE(selection, nullptr);
  selection->HK_add_graphic(circle);
  const auto selected = page_size();
  // The selection is emptied before the checks, so the document is back in its former state
  // whatever they find.
  selection->HK_remove_all_graphics();
  // With one circle selected the page shrinks from more than 500 wide to between 150 and 200, so
  // the box follows the selection and not the page.
  EXPECT_LT(selected.first, 200);
  EXPECT_GT(selected.first, 150);
}



// A shared panel that records what it is told.
class ZQT_Shared_Panel : public ZQ_Root, public HK_Document_Panel_Interface {
 public:
  // Has three states: -1 while nobody has said anything, then 0 for hide or 1 for show. A check
  // for 0 therefore proves that the panel was told to hide.
  int shown = -1;
  // Answers that the user has the panel open unless a test changes it, which lets a later request
  // to bring the panel back take effect.
  uint8_t user_shown = 1;
  ZQ_Root *master = nullptr;
  void HKFN_show_panel(uint8_t show) override { shown = show; }
  uint8_t get_HKFN_is_shown() override { return user_shown; }
  void set_HK_view_master(ZQ_Root *value) override { master = value; }
};

// A document manager that hands out the shared panels by name.
class ZQT_Panel_Manager : public KOT_Document_Manager_Interface {
  ZQ_DECLARE_CLASS(ZQT_Panel_Manager)
 public:
  // The manager owns both panels, so they stay valid as long as the test holds the manager.
  ZQ_Ref<ZQT_Shared_Panel> selector{new ZQT_Shared_Panel}, navigator{new ZQT_Shared_Panel};
  ZQ_Root *get_HK_shared_selector() { return selector.get(); }
  ZQ_Root *get_HK_shared_navigator() { return navigator.get(); }
};
// The two getters are not declared by the base class here, so these entries are what lets the
// document find them by name.
const ZQ_Method_Entry k_panel_manager_methods[] = {
    ZQ_METHOD("get_HK_shared_selector", &ZQT_Panel_Manager::get_HK_shared_selector),
    ZQ_METHOD("get_HK_shared_navigator", &ZQT_Panel_Manager::get_HK_shared_navigator),
};

ZQ_DEFINE_CLASS(ZQT_Panel_Manager, KOT_Document_Manager_Interface, k_panel_manager_methods, {})

TEST_F(Graphic_Documents, SharedPanelsFollowTheKeyWindowAndItsOwnPanels) {
  ZQ_Ref<HK_Graphic_Document> document(open(5));
  ASSERT_NE(document.get(), nullptr);
  EXPECT_EQ(document->get_HK_graphic_navigator(), nullptr);  // no manager
  ZQ_Ref<ZQT_Panel_Manager> manager(new ZQT_Panel_Manager);
  manager->KOF_init();
  document->document_manager = manager.get();
  // Set directly, like the manager above, to put the opened view-only document into the state of
  // an ordinary one for this scene.
  document->is_auxiliary = 0;
  EXPECT_EQ(document->get_HK_graphic_selector(), manager->selector.get());
  EXPECT_EQ(document->get_HK_graphic_navigator(), manager->navigator.get());
  // Asking for the navigator is enough to give it this document's page; no window event has
  // happened yet.
  EXPECT_EQ(manager->navigator->master, document->get_KOT_page_widget());
  // Without panels of its own the shared ones come back on this page.
  manager->navigator->master = nullptr;
  // The master was cleared just before, so the page found below must have been set by this call
  // and cannot be left over from the getter.
  document->KOTN_window_did_become_key();
  EXPECT_EQ(manager->selector->shown, 1);
  EXPECT_EQ(manager->navigator->shown, 1);
  EXPECT_EQ(manager->navigator->master, document->get_KOT_page_widget());
  // With its own, the shared ones hide and the navigator lets the page go.
  ZQ_Ref<ZQT_Shared_Panel> own(new ZQT_Shared_Panel);
  document->set_HK_shared_selector(own.get());
  document->set_HK_shared_navigator(own.get());
  document->KOTN_window_did_become_main();
  EXPECT_EQ(manager->selector->shown, 0);
  EXPECT_EQ(manager->navigator->shown, 0);
  // Letting go of the page matters as well as hiding, because the shared navigator would otherwise
  // keep pointing at a page it no longer serves.
  EXPECT_EQ(manager->navigator->master, nullptr);
  EXPECT_EQ(document->get_HK_graphic_selector(), own.get());
  // The manager is declared after the document and so is released first. Without this line the
  // document would be left with a pointer to it during its own release.
  document->document_manager = nullptr;
}

TEST_F(Graphic_Documents, MenuItemsAreValidatedByTheDocumentsState) {
  ZQ_Ref<HK_Graphic_Document> document(open(5));
  ASSERT_NE(document.get(), nullptr);
  // Saving needs a change and a document that is not auxiliary, so one of its three rows is
  // enabled. Reverting and importing are refused for an auxiliary document, while exporting and
  // saving under a new name stay available.
  struct Case {
    const char *action;
    uint8_t changed, auxiliary;
    uint8_t enabled;
  } cases[] = {{"KOTN_save:", 1, 0, 1},          {"KOTN_save:", 0, 0, 0},         {"KOTN_save:", 1, 1, 0},
               {"KOTN_revert_to_saved:", 1, 0, 1}, {"KOTN_revert_to_saved:", 1, 1, 0}, {"KOTN_import_from:", 0, 1, 0}, {"KOTN_import_from:", 0, 0, 1},
               {"KOTN_export_to:", 0, 1, 1},     {"copy:", 0, 0, 1},              {"toggleFullScreen:", 0, 0, 0},
               {"KOTN_save_as:", 0, 1, 1}};
  // Held constant over the table, so that the differences between rows come from the changed and
  // auxiliary flags alone.
  document->set_KOTN_has_saved_path(1);
  for (const Case &c : cases) {
    ZQ_Ref<KOI_Menu_Item> item((new KOI_Menu_Item)->KOF_init());
    // The colon belongs to the selector's name. Without it another selector would be looked up and
    // the item would be judged by the wrong rule.
    item->set_KOI_action(KOF_selector_from_name(c.action));
    document->set_KOTN_is_changed(c.changed);
    document->is_auxiliary = c.auxiliary;
    EXPECT_EQ(document->KOTN_validate_menu_item(item.get()), c.enabled) << c.action << c.changed << c.auxiliary;
  }
}

}  // namespace graphic_document_test

namespace graphic_document_test {

// The folder follows the shown page and its active layer, by the names the
// document manager and the page swap send.
TEST_F(Graphic_Documents, TheFolderSyncsToTheShownPageAndItsActiveLayer) {
  ZQ_Ref<HK_Graphic_Document> document(open(5));
  ASSERT_NE(document.get(), nullptr);
  // These are called by name elsewhere, so a method that exists but is missing from the table
  // would fail here first.
  for (const char *name : {"KOTN_sync_folder_overlay", "KOTN_present_window:", "KOTN_init_with_document_manager:option:"})
    EXPECT_TRUE(document->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
  auto *layers = dynamic_cast<HK_Layer_Manager *>(document->get_KOTN_current_page());
  ASSERT_NE(layers, nullptr);
  // This local name hides the fixture's temporary folder for the rest of the scene.
  auto *folder = dynamic_cast<KOT_Document_Folder *>(document->get_KOTN_document_folder());
  ASSERT_NE(folder, nullptr);
  const uint32_t saved = layers->get_HK_active_layer_index();
  // Overlays are numbered from 1. An active layer of 2 gives overlay 2, while 0 and the largest
  // value, which stands for no usable layer, both fall back to 1.
  struct Case {
    uint32_t active, overlay;
  } cases[] = {{2, 2}, {1, 1}, {UINT32_MAX, 1}, {0, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.active);
    // Page 7 and overlay 9 are wrong on purpose, so a sync that changes nothing cannot pass on
    // values left from the case before.
    folder->KOTN_set_page_overlay(7, 9);
    layers->set_HK_active_layer_index(c.active);
    document->KOF_perform_selector(ZQ_SEL("KOTN_sync_folder_overlay"));
    EXPECT_EQ(folder->get_KOTN_page_number(), static_cast<int32_t>(document->KOTN_current_page_number()));
    EXPECT_EQ(folder->get_KOTN_overlay_number(), c.overlay);
  }
  // The active layer is put back so that the document is released in the state in which it was
  // opened.
  layers->set_HK_active_layer_index(saved);
}

}  // namespace graphic_document_test

namespace graphic_document_test {

// Notes the refreshes a document asks of its controls and selector.
class ZQT_Refresh_Recorder : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Refresh_Recorder)
 public:
  // One class plays both roles. The test makes two instances and reads a different counter on
  // each, so a message sent to the wrong object would show up as a missing count.
  int controls = 0, cleared = 0;
  void KOTN_refresh_controls() { ++controls; }
  void HK_clear_bounds() { ++cleared; }
};
const ZQ_Method_Entry k_refresh_recorder_methods[] = {
    ZQ_METHOD("KOTN_refresh_controls", &ZQT_Refresh_Recorder::KOTN_refresh_controls),
    ZQ_METHOD("HK_clear_bounds", &ZQT_Refresh_Recorder::HK_clear_bounds),
};
ZQ_DEFINE_CLASS(ZQT_Refresh_Recorder, ZQ_Root, k_refresh_recorder_methods, {})

}  // namespace graphic_document_test

// After a change the controls refresh, and the selector clears its bounds
// unless the document is auxiliary; sent by name, it is answered.
TEST(Graphic_Document_Refresh, ControlsRefreshAndTheSelectorClearsUnlessAuxiliary) {
  using graphic_document_test::ZQT_Refresh_Recorder;
  // Declared before the document, so it outlives it: locals are destroyed in reverse order.
  Shared_Facility_Scope shared;
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(200, 100));
  ASSERT_NE(document.get(), nullptr);
  ZQ_Ref<ZQT_Refresh_Recorder> controls(static_cast<ZQT_Refresh_Recorder *>((new ZQT_Refresh_Recorder)->KOF_init()));
  ZQ_Ref<ZQT_Refresh_Recorder> selector(static_cast<ZQT_Refresh_Recorder *>((new ZQT_Refresh_Recorder)->KOF_init()));
  // The document's own controls, selector and flag are remembered, because the recorders are
  // declared after the document and are gone before it.
  ZQ_Root *saved_controls = document->get_KOTN_controls();
  ZQ_Root *saved_selector = document->get_HK_shared_selector();
  const uint8_t saved_auxiliary = document->get_KOTN_is_auxiliary();
  document->set_KOTN_controls(controls.get());
  document->set_HK_shared_selector(selector.get());
  document->set_KOTN_is_auxiliary(0);
  // Sent by name the first time and called directly the second, so both ways in are shown to reach
  // the same refresh.
  document->KOF_perform_selector(KOF_selector_from_name("KOTN_refresh_after_change"));
  EXPECT_EQ(controls->controls, 1);
  EXPECT_EQ(selector->cleared, 1);
  document->set_KOTN_is_auxiliary(1);
  document->KOTN_refresh_after_change();
  EXPECT_EQ(controls->controls, 2);
  // Still 1 while the controls have gone to 2: an auxiliary document refreshes its controls but
  // leaves the selector's bounds alone.
  EXPECT_EQ(selector->cleared, 1);
  // Restored before the recorders are released, so the document never ends up holding one that is
  // gone.
  document->set_KOTN_controls(saved_controls);
  document->set_HK_shared_selector(saved_selector);
  document->set_KOTN_is_auxiliary(saved_auxiliary);
  KOT_set_run_mode(saved_mode);
}
