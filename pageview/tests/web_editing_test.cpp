// Editing a book in a browser session: the book is the session's document,
// the browser's pointer and key events come in the text form the page's
// script sends, and the replies are the body updates it draws.
#include "dru_test_support.h"
#include "web_book_support.h"
#include "web_session_support.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_tool_source.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_adapter.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/parts/hk_class_information.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/panels/hk_graphic_selector.h"
#include "engine/panels/hk_panel_template_books.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "foundation/files/kof_file.h"
#include "foundation/tests/support/zq_test_support.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/accounts/dru_file_image_maker.h"
#include "pageview/accounts/dru_login_throttle.h"
#include "pageview/server/dru_page_view_server.h"
#include "pageview/web/dru_web_image_maker.h"
#include "pageview/web/dru_web_user_facility.h"
#include "platform/random/zqp_password_hash.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/model/editors/kot_editor.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/view/kot_selector_panel.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_account_records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace web_editing_test {

namespace fs = std::filesystem;

using Fields = std::vector<std::pair<std::string, std::string>>;

// A logged-in session of a temporary users folder, with the server's
// delegate answering its requests as the browser sends them.
struct Web_Editing : ::testing::Test {
  ZQ_Temporary_Folder root{"dru_web_editing"};
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<DRU_Page_View_Server> server{(new DRU_Page_View_Server)->KOF_init()};
  ZQ_Ref<DRU_Page_View_Delegate> delegate{(new DRU_Page_View_Delegate)->NEV_init_with_server(server.get())};
  ZQ_Ref<NEV_Server_Client_Record> record{(new NEV_Server_Client_Record)->KOF_init()};
  std::string console, token;
  DRU_Web_User_Facility *session = nullptr;

  void SetUp() override {
    // The program edits its books (run mode 2).
    KOT_set_run_mode(2);
    // The engine's panels (alerts with their templates), as the program's
    // library start chooses them.
    HK_engine_selector_panels_class_setup(1);
    ZQP_clock_use_virtual_time(1.0e9);
    ZQP_set_password_hash_cost(1, 8192);
    const fs::path users = fs::path(root.path()) / "Users";
    fs::create_directories(users / "editor");
    test_ready_web_server(server.get(), record.get(), users);
    test_write_account(users / "editor", "editor", "Edit-pass-1");
    session = test_web_login(delegate.get(), record.get(), users / "editor", "editor", "Edit-pass-1", &token, &console);
  }
  // The panels' template books in a bundle folder of the test's own, where
  // the panels look for them.
  std::unique_ptr<Test_Bundles_Folder> bundles;
  void use_panel_templates() {
    const std::string folder = root.path() + "/bundles";
    ZQ_Ref<KOF_String> books(KOF_new_string(folder + "/Quorvel_HK/Resources"));
    ::testing::internal::CaptureStderr();
    const uint8_t written = HK_write_panel_template_books(books.get());
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(written, 1);
    bundles = std::make_unique<Test_Bundles_Folder>(folder);
  }
  // The panels' templates in use and the sample book written and opened in
  // the session.
  void open_sample_book(KOT_Document **document) {
    ASSERT_NO_FATAL_FAILURE(use_panel_templates());
    auto *manager = dynamic_cast<KOT_Document_Manager *>(session->get_KOT_document_manager());
    ASSERT_NE(manager, nullptr);
    const std::string path = root.path() + "/sample.zqibook";
    ASSERT_TRUE(test_write_sample_book(path));
    *document = open_document(manager, path);
    ASSERT_NE(*document, nullptr);
  }
  void TearDown() override {
    bundles.reset();
    DRU_Web_Image_Maker::DRU_remove_all_sessions();
    ZQP_clock_use_real_time();
    KOT_set_run_mode(saved_mode);
  }

  // Serves one request of the session; the inflated HTML body.
  std::string serve(const Fields &fields) { return test_serve_web_fields(delegate.get(), record.get(), fields, &console); }
  // The browser's time stamps, milliseconds, a second apart.
  double clock_ms = 1.0e12;
  std::string stamp() { return std::to_string(uint64_t(clock_ms += 1000)); }
  // The book at `path` opened as the session's current document.
  KOT_Document *open_document(KOT_Document_Manager *manager, const std::string &path) {
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(path.c_str());
    ::testing::internal::CaptureStdout();
    KOT_Document *document = manager->KOTN_make_standard_document_placement(file.get(), 2);
    ::testing::internal::GetCapturedStdout();
    return document;
  }
  // The main page gives the document its window, which a browser window
  // of 1100 by 1000 shows whole.
  void show_whole_page() { test_show_web_page(delegate.get(), record.get(), token, 1100, 1000, stamp(), &console); }
  std::string event(const std::string &operation, const std::string &view, const std::string &x = "",
                    const std::string &y = "") {
    Fields fields{{"operation", operation}, {"token", token}, {"document_name", "0"}, {"view_name", view},
                  {"ts", stamp()}};
    if (!x.empty()) fields.insert(fields.end(), {{"x", x}, {"y", y}, {"button", "0"}});
    return serve(fields);
  }
  std::string key(const std::string &operation, const std::string &view, const std::string &code) {
    return serve({{"operation", operation}, {"token", token}, {"document_name", "0"}, {"view_name", view},
                  {"key", "000000" + code}, {"ts", stamp()}});
  }
};

// The number of drawing elements of a body update.
size_t drawn_elements(const std::string &body) {
  size_t count = 0;
  for (const char *tag : {"<rect", "<path", "<polygon", "<polyline", "<circle", "<ellipse", "<line"})
    for (size_t at = body.find(tag); at != std::string::npos; at = body.find(tag, at + 1)) ++count;
  return count;
}

// The selection markers of a body update: the half-transparent squares
// the layer draws on the selected shapes' handles (blue, or red for the
// shape being edited).
size_t selection_markers(const std::string &body) {
  size_t count = 0;
  for (const char *fill : {"fill=\"rgba(0,0,255,", "fill=\"rgba(255,0,0,"})
    for (size_t at = body.find(fill); at != std::string::npos; at = body.find(fill, at + 1)) ++count;
  return count;
}

// The session's document: its page's host view and active layer.
struct Session_Page {
  KOI_View *host = nullptr, *content = nullptr;
  HK_Layer *layer = nullptr;
  HK_Layer_Edit *edit = nullptr;
  explicit Session_Page(KOT_Document *document) {
    auto *master = dynamic_cast<KOT_View_Master *>(document ? document->get_KOT_page_widget() : nullptr);
    KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
    host = dynamic_cast<KOI_View *>(page ? page->get_KOT_host_view() : nullptr);
    auto *window = dynamic_cast<KOI_Window *>(document ? document->get_KOTN_window() : nullptr);
    content = window ? window->get_KOI_content_view() : nullptr;
    layer = dynamic_cast<HK_Layer *>(page ? page->get_KOT_active_layer() : nullptr);
    edit = layer ? dynamic_cast<HK_Layer_Edit *>(layer->edit_part) : nullptr;
  }
  // Where the browser sees the centre of the graphic: top-left origin in
  // the window's content.
  std::pair<std::string, std::string> centre_of(KOT_Graphic_Master *graphic) const {
    return centre_of(graphic->bounds_part->bounds.graphic);
  }
  std::pair<std::string, std::string> centre_of(KOT_Rectangle r) const { return browser_point(layer, host, content, r); }
  // The same for a rectangle of a layer shown by another view of the
  // window (a panel's).
  static std::pair<std::string, std::string> browser_point(KOT_Graphic_Master *layer, KOI_View *host, KOI_View *content,
                                                           KOT_Rectangle r) {
    KOG_Point at{(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2};
    if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(layer ? layer->draw_part : nullptr); draw && draw->coordinate_mapping)
      draw->coordinate_mapping->HK_point_to_view(&at);
    // The view's own conversion places the page as the browser shows it.
    KOT_Point p{at.x, at.y};
    host->KOI_convert_point_to_view(&p, content);
    content->KOI_flip_point(&p);
    return {std::to_string(int(p.x + 0.5)), std::to_string(int(p.y + 0.5))};
  }
};

// The table tool's slot in the palette's list.
constexpr uint32_t k_table_tool_slot = 27;

struct Book_Case {
  const char *book;
  uint8_t (*write)(KOF_String *);
  // The shapes clicked in turn and the key code each is then deleted with
  // (46 Delete, 8 Backspace).
  std::vector<std::pair<uint32_t, const char *>> deletions;
};

TEST_F(Web_Editing, AClickSelectsAShapeAndDeleteAndBackspaceRemoveIt) {
  const Book_Case cases[] = {
      {"sample", HK_write_sample_book, {{3, "46"}, {2, "8"}}},
  };
  ASSERT_NE(session, nullptr) << console;
  auto *manager = dynamic_cast<KOT_Document_Manager *>(session->get_KOT_document_manager());
  ASSERT_NE(manager, nullptr);
  for (const Book_Case &c : cases) {
    SCOPED_TRACE(c.book);
    // The book opened as the session's current document.
    const std::string path = root.path() + "/" + c.book + ".zqibook";
    ZQ_Ref<KOF_String> book(KOF_new_string(path));
    ::testing::internal::CaptureStderr();
    const uint8_t written = c.write(book.get());
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(written, 1);
    KOT_Document *document = open_document(manager, path);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(manager->get_KOTN_current_document(), document);
    // Removals go without the confirming caution notice (its panel is
    // not answered here).
    document->set_KOTN_caution_notice(0);
    show_whole_page();
    Session_Page page(document);
    ASSERT_NE(page.host, nullptr) << console;
    ASSERT_NE(page.content, nullptr);
    ASSERT_NE(page.edit, nullptr);
    ASSERT_NE(page.host->KOI_registration_name(), nullptr);
    const std::string view = KOF_text(page.host->KOI_registration_name());
    HK_Graphic_List *graphics = page.layer->get_HK_graphic_list();
    for (const auto &[index, code] : c.deletions) {
      SCOPED_TRACE(code);
      const uint32_t count = graphics->get_HK_graphic_count();
      ASSERT_LT(index, count);
      KOT_Graphic_Master *shape = graphics->HK_graphic_at_index(index);
      const auto [x, y] = page.centre_of(shape);
      // A click on an empty part of the page: nothing selected, the page
      // drawn plain.
      const auto [empty_x, empty_y] = page.centre_of(KOT_Rectangle{{550, 50}, {570, 70}});
      const std::string before = event("mousedown", view, empty_x, empty_y);
      event("mouseup", view, empty_x, empty_y);
      ASSERT_EQ(page.edit->get_HK_graphic_list()->get_HK_graphic_count(), 0u);
      ASSERT_GT(drawn_elements(before), 0u) << before.substr(0, 400);
      // An idle move, then the click on the shape as the browser sends it.
      event("mousemove", view, x, y);
      const std::string pressed = event("mousedown", view, x, y);
      event("mouseup", view, x, y);
      event("click", view, x, y);
      ASSERT_EQ(page.edit->get_HK_graphic_list()->get_HK_graphic_count(), 1u) << console;
      EXPECT_EQ(page.edit->get_HK_graphic_list()->HK_graphic_at_index(0), shape);
      // Drawn as a representation of its own (the page as SVG) the page
      // shows no markers; drawn as a served page it does.
      auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
      KOT_Display_Layer *display = master ? master->get_KOT_display_layer() : nullptr;
      ASSERT_NE(display, nullptr);
      for (const bool served : {false, true}) {
        ZQ_Ref<KOF_String> text(KOF_new_string(""));
        ZQ_Ref<HK_Web_Representation_Device> device(
            served ? (new HK_Web_Representation_Device)->HK_init_with_output_string(text.get())
                   : (new HK_Web_Representation_Device)->KOF_init());
        device->bounds = KOT_Float_Box{{0, 0}, {612, 792}};
        device->culling = 0;
        device->HK_bind_current_context();
        device->HK_reset_graphics_state();
        device->HK_begin_page();
        display->HK_draw_in_context(device.get());
        device->HK_end_page();
        EXPECT_EQ(selection_markers(KOF_text(device->get_HK_representation())) > 0, served) << served;
      }
      // The press is answered with a body update of the page, the shape's
      // selection markers drawn over it; the page before had none.
      EXPECT_GT(drawn_elements(pressed), drawn_elements(before)) << pressed.size() << " " << before.size();
      EXPECT_EQ(selection_markers(before), 0u);
      EXPECT_GE(selection_markers(pressed), 4u) << pressed.substr(0, 400);
      // The key deletes the selected shape: the layer no longer draws it,
      // and the page drawn after it has neither the shape nor markers.
      const std::string deleted = key("keydown", view, code);
      key("keyup", view, code);
      EXPECT_EQ(page.edit->get_HK_graphic_list()->get_HK_graphic_count(), 0u) << console;
      EXPECT_TRUE(graphics->HK_index_of_graphic(shape) == uint32_t(-1) || !shape->get_KOT_is_active());
      EXPECT_EQ(drawn_elements(deleted) + 1, drawn_elements(before)) << deleted.size();
      EXPECT_EQ(selection_markers(deleted), 0u);
    }
  }
}

// With the document's caution notices on, Delete asks first. The browser
// shows nothing but the session's window, so the document presents its
// panels (the caution alert among them) inside that window: the alert's
// title, message and button titles are in the page, the shape stays until
// the alert is answered, and a click on a button answers it (the first
// deletes, the second keeps the shape).
TEST_F(Web_Editing, DeleteWithCautionNoticesOnAsksInsideTheSessionWindowAndFollowsTheAnswer) {
  // Answered in turn in one session: the second alert is a new question.
  struct Answer_Case {
    const char *button;
    uint32_t shape;
    bool deletes;
  };
  const Answer_Case answers[] = {{"Don't Delete", 3, false}, {"Delete", 3, true}, {"Delete", 2, true}};
  ASSERT_NE(session, nullptr) << console;
  KOT_Document *document = nullptr;
  ASSERT_NO_FATAL_FAILURE(open_sample_book(&document));
  ASSERT_NE(document->get_KOTN_caution_notice(), 0u);
  show_whole_page();
  Session_Page page(document);
  ASSERT_NE(page.host, nullptr) << console;
  ASSERT_NE(page.edit, nullptr);
  const std::string view = KOF_text(page.host->KOI_registration_name());
  HK_Graphic_List *graphics = page.layer->get_HK_graphic_list();
  auto *selectors = dynamic_cast<KOT_Selector_Manager *>(document->get_KOT_attachment_list());
  ASSERT_NE(selectors, nullptr);
  for (const Answer_Case &answer : answers) {
    SCOPED_TRACE(std::string(answer.button) + " " + std::to_string(answer.shape));
    KOT_Graphic_Master *shape = graphics->HK_graphic_at_index(answer.shape);
    ASSERT_NE(shape, nullptr);
    const auto [x, y] = page.centre_of(shape);
    event("mousedown", view, x, y);
    event("mouseup", view, x, y);
    ASSERT_EQ(page.edit->get_HK_graphic_list()->get_HK_graphic_count(), 1u) << console;
    const std::string asked = key("keydown", view, "46");
    key("keyup", view, "46");
    EXPECT_EQ(selectors->get_KOT_presentation_kind(), uint32_t(KOT_PRESENTATION_IN_WINDOW));
    EXPECT_NE(graphics->HK_index_of_graphic(shape), uint32_t(-1));
    EXPECT_TRUE(shape->get_KOT_is_active());
    // The alert, in the page with its texts.
    auto *alert = dynamic_cast<KOT_Alert_Selector *>(
        selectors->KOT_selector_of_class_variant(KOT_Alert_Selector::get_KOT_implementation_class(), 1));
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(alert->get_KOT_is_presented());
    // (the message is a label of the kit, its text written in a block.)
    for (const char *text : {">Really Delete?<", ">\nDelete selected graphic? (Use the Graphic View &gt; Tools", ">Delete<"})
      EXPECT_NE(asked.find(text), std::string::npos) << text << "\n" << asked.substr(0, 600);
    // Where a window's alert sits: centred across the window's content,
    // near its top edge (y grows upwards).
    if (auto *shown = dynamic_cast<KOI_View *>(alert->get_KOT_panel_view())) {
      KOT_Rectangle at = shown->get_KOI_bounds();
      shown->KOI_convert_rectangle_to_view(&at, page.content);
      const KOT_Rectangle content = page.content->get_KOI_bounds();
      EXPECT_NEAR((at.minimum.x + at.maximum.x) / 2, (content.minimum.x + content.maximum.x) / 2, 20);
      EXPECT_GT(at.maximum.y, content.maximum.y - 80);
      EXPECT_LE(at.maximum.y, content.maximum.y);
    }
    // A click on the button answers it.
    ZQ_Root *button = std::string(answer.button) == "Delete" ? alert->first_button : alert->second_button;
    auto *control = dynamic_cast<HK_Public_Graphic_Interface *>(button);
    KOT_Graphic_Master *graphic = control ? control->get_KOT_graphic_master() : nullptr;
    auto *panel = dynamic_cast<KOI_View *>(alert->get_KOT_panel_view());
    ASSERT_NE(graphic, nullptr);
    ASSERT_NE(panel, nullptr);
    const auto [bx, by] = Session_Page::browser_point(graphic->get_KOT_owner_graphic(), panel, page.content,
                                                      graphic->bounds_part->bounds.graphic);
    const std::string panel_view = KOF_text(panel->KOI_registration_name());
    event("mousedown", panel_view, bx, by);
    const std::string answered = event("mouseup", panel_view, bx, by);
    EXPECT_FALSE(alert->get_KOT_is_presented()) << console;
    EXPECT_EQ(answered.find("Really Delete?"), std::string::npos);
    EXPECT_EQ(graphics->HK_index_of_graphic(shape) == uint32_t(-1) || !shape->get_KOT_is_active(), answer.deletes)
        << console;
  }
}

// A press with a creation tool whose release lies far outside the page,
// with no drag between, makes nothing: the release still reaches the page
// the press went to, and the inspector, which showed the graphic being
// made, lets it go with it. The next presses and drags (a rubber band that
// shows the layer in the inspector, a click) go on as usual. One press is
// released where it was made, its graphic left to the program alone, as
// the browser sends a click; one is followed by the pointer leaving the
// page (the button counts as let go there), one by a click before its
// release (the click's press ends the creation); a press dragged out and
// released far away makes its table as the drag drew it. The table tool's cell is chosen as
// a click on the palette chooses it; the presses lie on an empty part of
// the page.
TEST_F(Web_Editing, ACreationToolPressReleasedAnywhereEndsItsGestureAndTheNextEventsGoOn) {
  struct Release_Case {
    const char *name;
    const char *x, *y;  // empty: where the press was
    bool drags;
    bool holds;   // the test holds the graphic being made to look at it
    bool leaves;  // the pointer leaves the page before the release
    bool clicks;  // a click comes before the release
  };
  const Release_Case releases[] = {
      {"far left and above", "-40000", "-40000", false, true, false, false},
      {"far right and below", "90000", "90000", false, true, false, false},
      {"where it was pressed", "", "", false, false, false, false},
      {"after leaving the page", "", "", false, true, true, false},
      {"after a click", "", "", false, true, false, true},
      {"dragged, then far out", "-40000", "90000", true, false, false, false},
  };
  ASSERT_NE(session, nullptr) << console;
  KOT_Document *document = nullptr;
  ASSERT_NO_FATAL_FAILURE(open_sample_book(&document));
  show_whole_page();
  Session_Page page(document);
  ASSERT_NE(page.host, nullptr) << console;
  ASSERT_NE(page.edit, nullptr);
  const std::string view = KOF_text(page.host->KOI_registration_name());
  auto *graphic_document = dynamic_cast<HK_Graphic_Document *>(document);
  ASSERT_NE(graphic_document, nullptr);
  auto *palette = dynamic_cast<HKFN_Graphic_Selector *>(graphic_document->get_HK_graphic_selector());
  ASSERT_NE(palette, nullptr);
  auto *inspector = dynamic_cast<KOT_Inspector_Controller *>(document->KOTN_inspector_controller(nullptr));
  ASSERT_NE(inspector, nullptr);
  HK_Graphic_List *graphics = page.layer->get_HK_graphic_list();
  const uint32_t count = graphics->get_HK_graphic_count();
  const auto [x0, y0] = page.centre_of(KOT_Rectangle{{540, 40}, {550, 50}});
  const auto [x1, y1] = page.centre_of(KOT_Rectangle{{570, 70}, {580, 80}});
  for (const Release_Case &release : releases) {
    SCOPED_TRACE(release.name);
    palette->HK_select_tool_index(HK_TOOL_FIRST_SLOT + k_table_tool_slot);
    ASSERT_NE(HK_tool_creation_kind(palette), nullptr);
    event("mousedown", view, x0, y0);
    ASSERT_EQ(graphics->get_HK_graphic_count(), count + 1) << console;
    // Held, what still points at the graphic afterwards can be seen
    // without touching freed memory.
    ZQ_Ref<KOT_Graphic_Master> made;
    if (release.holds) {
      made.reset(graphics->get_HK_last_graphic());
      made->KOF_retain();
    }
    if (release.drags) event("mousemove", view, x1, y1);
    // Once the pointer has left the page the button counts as let go (the
    // press that comes back is ignored as the held button's). A click's
    // press ends the creation first.
    if (release.leaves) {
      event("mouseleave", view);
      event("mousedown", view, x0, y0);
    }
    if (release.clicks) event("click", view, x0, y0);
    event("mouseup", view, *release.x ? release.x : x0, *release.y ? release.y : y0);
    EXPECT_EQ(page.edit->get_HK_tracking_state(), uint32_t(HK_TRACKING_IDLE));
    EXPECT_EQ(graphics->get_HK_graphic_count(), count + (release.drags ? 1 : 0)) << console;
    if (made) {
      auto *editor = dynamic_cast<KOT_Editor *>(inspector->get_KOT_current_editor());
      EXPECT_TRUE(!editor || editor->get_KOT_edited_object() != made.get());
      EXPECT_EQ(made->edit_part ? made->edit_part->get_KOT_attached_editor() : nullptr, nullptr);
    }
    // A rubber band over the empty part of the page, then a click there
    // (on the table, when one was made).
    event("mousedown", view, x0, y0);
    event("mousemove", view, x1, y1);
    event("mouseup", view, x1, y1);
    event("mousedown", view, x1, y1);
    event("mouseup", view, x1, y1);
    EXPECT_EQ(graphics->get_HK_graphic_count(), count + (release.drags ? 1 : 0)) << console;
    EXPECT_EQ(page.edit->get_HK_graphic_list()->get_HK_graphic_count(), release.drags ? 1u : 0u);
  }
}

std::string field_text(KOI_Text_Field *field) {
  KOF_Widestring *value = field->KOI_widestring_value();
  return value ? value->KOF_utf8_value() : "";
}

// A panel's text field is named for the browser's text entries: its
// registration and its panel as controller. The typed text, posted as a
// served form with those names, reaches the field (focus out: it becomes
// the field's text; Return: the field's action); a controller name that
// leads nowhere is refused.
TEST_F(Web_Editing, TextTypedIntoAServedPanelFieldReachesTheField) {
  ASSERT_NE(session, nullptr) << console;
  KOT_Document *document = nullptr;
  ASSERT_NO_FATAL_FAILURE(open_sample_book(&document));
  show_whole_page();
  Session_Page page(document);
  ASSERT_NE(page.host, nullptr) << console;
  auto *selectors = dynamic_cast<KOT_Selector_Manager *>(document->get_KOT_attachment_list());
  ASSERT_NE(selectors, nullptr);
  auto *panel = dynamic_cast<KOT_Enter_Data_Selector *>(selectors->KOT_selector_of_class_variant(
      KOT_Enter_Data_Selector::get_KOT_implementation_class(), KOT_PANEL_VARIANT_ENTER));
  ASSERT_NE(panel, nullptr);
  auto *field = dynamic_cast<KOI_Text_Field *>(panel->get_KOT_data_field());
  ASSERT_NE(field, nullptr) << "the panel's data field is not a text field";
  ASSERT_EQ(panel->KOT_present_at_graphic_in_view(page.layer->get_HK_graphic_list()->HK_graphic_at_index(3), page.host), 1);
  // The field's adapter is named after its registration, with the
  // panel's registry as its controller: the names a served form of it
  // carries.
  auto *adapter = dynamic_cast<KOT_Graphic_Master *>(field->get_KOI_adapter());
  KOT_Graphic_Edit *adapter_edit = adapter ? adapter->get_KOT_edit_part() : nullptr;
  ASSERT_NE(adapter_edit, nullptr);
  KOT_Component_Registry *registry = KOT_panel_registry(panel);
  ASSERT_NE(registry, nullptr);
  const std::string controller = KOF_text(adapter_edit->get_KOT_controller_name()),
                    registration = KOF_text(adapter_edit->get_KOT_registration_name());
  EXPECT_EQ(controller, KOF_text(registry->get_KOT_registry_name()));
  ASSERT_FALSE(controller.empty());
  EXPECT_EQ(registration, "data_text_field");
  struct Entry_Case {
    const char *controller, *text, *enter_type;
    bool arrives;
  };
  const Entry_Case entries[] = {
      {"", "Typed in a browser", "1", true},
      {"", "Sent with Return", "3", true},
      {"No_Such_Controller", "Lost", "1", false},
  };
  for (const Entry_Case &entry : entries) {
    SCOPED_TRACE(entry.text);
    const std::string name = *entry.controller ? entry.controller : controller;
    serve({{"operation", "form"}, {"token", token}, {"document_name", "0"}, {"controller_name", name},
           {"registration_name", registration}, {"text_value", entry.text}, {"enter_type", entry.enter_type},
           {"key", ""}, {"ts", stamp()}});
    const bool refused = console.find("controller can not be found") != std::string::npos;
    EXPECT_EQ(refused, !entry.arrives) << console;
    if (!entry.arrives) {
      EXPECT_NE(field_text(field), entry.text);
      continue;
    }
    EXPECT_EQ(field_text(field), entry.text);
    if (!panel->get_KOT_is_presented()) break;  // Return entered the data and closed the panel
  }
}

// A text field that a page's adapter graphic shows, which no registry
// connected: the served page names it (its own registration, the page as
// controller) and the page takes what is typed into it. The committed
// text stays the field's and comes back in the page the answer draws.
TEST_F(Web_Editing, TextCommittedInAServedPageFieldIsKeptAndDrawnBack) {
  ASSERT_NE(session, nullptr) << console;
  auto *manager = dynamic_cast<KOT_Document_Manager *>(session->get_KOT_document_manager());
  ASSERT_NE(manager, nullptr);
  // The book: the sample book with a field under its curve, as a user
  // places it (an adapter of the text field class), saved with the book.
  const std::string path = root.path() + "/with_field.zqibook";
  ASSERT_TRUE(test_write_book_with_text_field(root.path() + "/sample.zqibook", path));
  KOT_Document *document = open_document(manager, path);
  ASSERT_NE(document, nullptr);
  show_whole_page();
  Session_Page page(document);
  ASSERT_NE(page.layer, nullptr) << console;
  ASSERT_NE(page.host, nullptr) << console;
  HK_Graphic_List *graphics = page.layer->get_HK_graphic_list();
  KOT_Graphic_Master *made = nullptr;
  for (uint32_t i = 0; i < graphics->get_HK_graphic_count() && !made; ++i)
    if (auto *graphic = dynamic_cast<HK_Adapter_Graphic *>(graphics->HK_graphic_at_index(i))) made = graphic;
  ASSERT_NE(made, nullptr) << "the book's field";
  // A click on an empty part of the page answers the page drawn anew.
  ASSERT_NE(page.host->KOI_registration_name(), nullptr);
  const std::string view = KOF_text(page.host->KOI_registration_name());
  const auto [empty_x, empty_y] = page.centre_of(KOT_Rectangle{{550, 50}, {570, 70}});
  const std::string body = event("mousedown", view, empty_x, empty_y);
  event("mouseup", view, empty_x, empty_y);
  auto *adapter = dynamic_cast<HK_Adapter_View_Protocol *>(made);
  auto *field = adapter ? dynamic_cast<KOI_Text_Field *>(adapter->get_HK_adapter_value()) : nullptr;
  ASSERT_NE(field, nullptr) << console;
  // The served form carries the names: the page ("main") as controller,
  // the field's place among the page's adapters as its registration.
  EXPECT_NE(body.find("name=\"controller_name\" value=\"main\""), std::string::npos) << console;
  const std::string key = "name=\"registration_name\" value=\"";
  const size_t at = body.find(key);
  ASSERT_NE(at, std::string::npos) << console;
  const std::string registration = body.substr(at + key.size(), body.find('"', at + key.size()) - at - key.size());
  EXPECT_EQ(registration.rfind("adapter_", 0), 0u) << registration;
  // Typed (a key up), then committed with Return: the field keeps the
  // text and the answer draws it as the field's value.
  serve({{"operation", "form"}, {"token", token}, {"document_name", "0"}, {"controller_name", "main"},
         {"registration_name", registration}, {"text_value", "Typed"}, {"enter_type", "4"}, {"key", ""},
         {"ts", stamp()}});
  EXPECT_EQ(field_text(field), "Typed");
  const std::string answer = serve({{"operation", "form"}, {"token", token}, {"document_name", "0"},
                                    {"controller_name", "main"}, {"registration_name", registration},
                                    {"text_value", "Typed & kept"}, {"enter_type", "3"}, {"key", ""}, {"ts", stamp()}});
  EXPECT_EQ(field_text(field), "Typed & kept");
  EXPECT_NE(answer.find("value=\"Typed &amp; kept\""), std::string::npos) << answer.substr(0, 400);
  EXPECT_EQ(console.find("controller can not be found"), std::string::npos) << console;
  // The page's name with another field's name reaches no field.
  serve({{"operation", "form"}, {"token", token}, {"document_name", "0"}, {"controller_name", "main"},
         {"registration_name", "no_such_field"}, {"text_value", "Lost"}, {"enter_type", "3"}, {"key", ""},
         {"ts", stamp()}});
  EXPECT_EQ(field_text(field), "Typed & kept");
  // Drawn again, the field keeps its names and its text.
  const std::string again = event("mousedown", view, empty_x, empty_y);
  event("mouseup", view, empty_x, empty_y);
  EXPECT_NE(again.find(key + registration + "\""), std::string::npos);
  EXPECT_NE(again.find("value=\"Typed &amp; kept\""), std::string::npos);
}

}  // namespace web_editing_test
