// A logged-in browser session of a temporary users folder, with the
// program's resources, whose document shows in the ordinary window beside
// its inspector: the fixture of the inspector tests, and where the browser
// sees a point of a graphic of an engine-drawn page.
#pragma once

#include "pageview/tests/web_book_support.h"
#include "pageview/tests/web_session_support.h"

#include "editors/online/hke_document_account.h"
#include "editors/view/hke_graphic_view_editor.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/documents/hk_document_window_controller.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/panels/hk_graphic_inspector_window.h"
#include "engine/panels/hk_shortcuts_menu.h"
#include "engine/panels/hkf_menu_selector_items.h"
#include "engine/panels/hkfn_document_status_bar.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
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
#include "platform/ui/layout/zqp_bundle.h"
#include "platform/ui/window/zqp_alert.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/online/kot_server_transfer.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "engine/kinds/hk_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_document_account_seam.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace web_inspector_test {

namespace fs = std::filesystem;

// Where the browser sees a point of a graphic of an engine-drawn page:
// the registration name of the page's view and the point ("x", "y") as
// the script sends them; fx, fy place it inside the graphic's bounds
// (0, 0 its bottom left).
struct Page_Point {
  std::string view, x, y;
};
inline Page_Point page_point_of(KOT_Graphic_Master *master, double fx, double fy) {
  auto *widget = master ? dynamic_cast<KOT_View_Master *>(master->get_KOT_widget()) : nullptr;
  KOT_Page_Layer *page = widget ? widget->get_KOT_page_layer() : nullptr;
  auto *view = page ? dynamic_cast<KOI_View *>(page->get_KOT_host_view()) : nullptr;
  if (!master || !master->bounds_part || !view || !page->get_KOT_registration_name()) return {};
  const KOT_Rectangle r = master->bounds_part->bounds.graphic;
  KOT_Point p{r.minimum.x + fx * (r.maximum.x - r.minimum.x), r.minimum.y + fy * (r.maximum.y - r.minimum.y)};
  auto *window = dynamic_cast<KOI_Window *>(view->get_KOI_window());
  KOI_View *content = window ? window->get_KOI_content_view() : nullptr;
  if (!content) return {};
  // The browser draws the view at its frame (a page in a scroll view at
  // the top of the block the browser scrolls, unscrolled here), its page
  // from the top of its bounds down.
  auto *block = dynamic_cast<KOI_View *>(view->KOI_enclosing_scroll_view());
  if (!block) block = view;
  const KOT_Rectangle frame = block->get_KOI_frame();
  KOT_Point top_left{frame.minimum.x, frame.maximum.y};
  if (KOI_View *super = block->get_KOI_superview()) super->KOI_convert_point_to_view(&top_left, content);
  content->KOI_flip_point(&top_left);
  const KOT_Rectangle bounds = view->get_KOI_bounds();
  p = KOT_Point{top_left.x + p.x - bounds.minimum.x, top_left.y + (bounds.maximum.y - p.y)};
  return {KOF_text(page->get_KOT_registration_name()), std::to_string(int(p.x + 0.5)), std::to_string(int(p.y + 0.5))};
}
inline Page_Point page_point(ZQ_Root *outlet, double fx, double fy) {
  auto *graphic = dynamic_cast<HK_Public_Graphic_Interface *>(outlet);
  return page_point_of(graphic ? graphic->get_KOT_graphic_master() : nullptr, fx, fy);
}

// A logged-in browser session of a temporary users folder whose account
// folder holds the sample book; its document shows in the ordinary window
// with its status bar and inspector, with the program's resources (the
// template books of the panels and inspectors).
struct Web_Inspector : ::testing::Test {
  ZQ_Temporary_Folder root{"web_inspector"};
  int32_t saved_mode = KOT_run_mode();
  std::string saved_resources;
  ZQ_Ref<DRU_Page_View_Server> server{(new DRU_Page_View_Server)->KOF_init()};
  ZQ_Ref<DRU_Page_View_Delegate> delegate{(new DRU_Page_View_Delegate)->NEV_init_with_server(server.get())};
  ZQ_Ref<NEV_Server_Client_Record> record{(new NEV_Server_Client_Record)->KOF_init()};
  fs::path account;
  std::string console, token;
  DRU_Web_User_Facility *session = nullptr;
  HKFN_Document_Status_Bar *bar = nullptr;
  uint64_t ts = 1000000001000;

  void SetUp() override {
    KOT_set_run_mode(2);
    KOT_install_document_account_seam(1);
    ZQP_clock_use_virtual_time(1.0e9);
    ZQP_set_password_hash_cost(1, 8192);
    ZQP_alert_clear_answers();
    saved_resources = ZQP_bundle_resources_root();
    ZQP_bundle_set_resources_root(ZENTRAC_RESOURCES_ROOT);
    HKF_menu_selector_items_class_setup(1);
    // The inspectors the program's start-up registers, before the
    // session's facility lists them.
    HKE_graphic_view_editor_class_setup(1);
    const fs::path users = fs::path(root.path()) / "Users";
    account = users / "editor";
    fs::create_directories(account);
    ASSERT_TRUE(test_write_sample_book(account / "sample.zqibook"));
    test_ready_web_server(server.get(), record.get(), users);
    test_write_account(account, "editor", "Edit-pass-1");
    session = test_web_login(delegate.get(), record.get(), account, "editor", "Edit-pass-1", &token, &console);
    ASSERT_NE(session, nullptr) << console;
    // The session's document: a book beside the users folder.
    auto *manager = dynamic_cast<KOT_Document_Manager *>(session->get_KOT_document_manager());
    ASSERT_NE(manager, nullptr);
    // New documents of the session are graphic documents, as in the program.
    if (!manager->get_KOTN_document_class()) manager->set_KOTN_document_class(HK_Graphic_Document::KOF_class_record());
    const fs::path own = fs::path(root.path()) / "desk.zqibook";
    ASSERT_TRUE(test_write_sample_book(own));
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(own.c_str());
    ::testing::internal::CaptureStdout();
    KOT_Document *document = manager->KOTN_make_standard_document_placement(file.get(), 2);
    ::testing::internal::GetCapturedStdout();
    ASSERT_NE(document, nullptr);
    // The session gives it its window on the next request.
    test_show_web_page(delegate.get(), record.get(), token, 1280, 900, "1000000000000", &console);
    auto *ui = dynamic_cast<HKFN_Graphic_Document_UI *>(document->get_KOTN_controls());
    bar = ui ? dynamic_cast<HKFN_Document_Status_Bar *>(ui->get_HKFN_status_bar()) : nullptr;
  }
  void TearDown() override {
    DRU_Web_Image_Maker::DRU_remove_all_sessions();
    ZQP_clock_use_real_time();
    KOT_set_run_mode(saved_mode);
    ZQP_bundle_set_resources_root(saved_resources);
    ZQP_alert_clear_answers();
  }

  // The session's book saved through its account: the account's book of
  // that name (the account page's Save names the book so), whose folder
  // the answer gives.
  fs::path name_account_book(KOT_Document *shown, const char *name) {
    auto *transfer = dynamic_cast<KOT_Server_Transfer *>(shown->get_KOTN_server_transfer());
    if (!transfer) return {};
    if (!transfer->document_name) transfer->document_name = (new KOF_String)->KOF_init();
    transfer->document_name->KOF_set_from_text_encoding_type(name, 4);
    return account / (std::string(name) + ".zqibook");
  }

  // Serves one request of the session; the inflated body.
  std::string serve(const Web_Session_Fields &fields) {
    return test_serve_web_fields(delegate.get(), record.get(), fields, &console);
  }
  KOT_Document *document() {
    auto *manager = session ? dynamic_cast<KOT_Document_Manager *>(session->get_KOT_document_manager()) : nullptr;
    return manager ? dynamic_cast<KOT_Document *>(manager->get_KOTN_current_document()) : nullptr;
  }
  // The graphics of the shown page's active layer (nil without).
  HK_Graphic_List *graphics() {
    KOT_Document *shown = document();
    auto *master = shown ? dynamic_cast<KOT_View_Master *>(shown->get_KOT_page_widget()) : nullptr;
    KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
    auto *layer = page ? dynamic_cast<HK_Layer *>(page->get_KOT_active_layer()) : nullptr;
    return layer ? layer->get_HK_graphic_list() : nullptr;
  }
  HK_Graphic_Inspector_Window *inspector() {
    KOT_Document *shown = document();
    return shown ? dynamic_cast<HK_Graphic_Inspector_Window *>(shown->KOTN_inspector_controller(nullptr)) : nullptr;
  }
  // A press and release at the point, as the browser sends them; the
  // reply to the release.
  std::string click(const Page_Point &at, const std::string &document_name = "0") {
    // The pointer comes there first, as the browser's moves bring it.
    serve({{"operation", "mousemove"}, {"token", token}, {"document_name", document_name}, {"view_name", at.view},
           {"x", at.x}, {"y", at.y}, {"button", "0"}, {"ts", std::to_string(ts += 100)}});
    serve({{"operation", "mousedown"}, {"token", token}, {"document_name", document_name}, {"view_name", at.view},
           {"x", at.x}, {"y", at.y}, {"button", "0"}, {"ts", std::to_string(ts += 100)}});
    return serve({{"operation", "mouseup"}, {"token", token}, {"document_name", document_name}, {"view_name", at.view},
                  {"x", at.x}, {"y", at.y}, {"button", "0"}, {"ts", std::to_string(ts += 100)}});
  }
  // A key with Control (its code as the page sends it, e.g. "00100090" for
  // Control-Z) pressed and released on the main view.
  void control_key(const char *key) {
    for (const char *operation : {"keydown", "keyup"})
      serve({{"operation", operation}, {"token", token}, {"document_name", "0"}, {"view_name", "main"},
             {"key", key}, {"ts", std::to_string(ts += 100)}});
  }
  // The account page of the inspector as a browser user brings it up: a
  // click on the page's empty top left shows the page view's inspector,
  // and Control-5 (the inspector's fifth item, "Account") its account page.
  HKE_Graphic_View_Account_Editor *show_account_page() {
    click(Page_Point{"main", "300", "20"});
    control_key("00100053");
    HK_Graphic_Inspector_Window *shown = inspector();
    return shown ? dynamic_cast<HKE_Graphic_View_Account_Editor *>(shown->get_KOT_current_editor()) : nullptr;
  }
  // The account folder's book (the only one listed) opened from the account
  // page as a browser user opens it: a click on its row, one on Open; the
  // session's document then, nullptr when the page had no such controls.
  KOT_Document *open_account_book() {
    HKE_Graphic_View_Account_Editor *account = show_account_page();
    if (!account) return nullptr;
    const Page_Point row = page_point(account->remote_name_table, 0.5, 1.0 - 30.0 / 160.0);
    if (row.view.empty()) return nullptr;
    click(row);
    HKE_Document_Open_Operation *open = account->get_HKE_open_operation();
    const Page_Point open_at = page_point(open ? open->remote_open_button : nullptr, 0.5, 0.5);
    if (open_at.view.empty()) return nullptr;
    click(open_at);
    return document();
  }
  // The account logged in again, after a logout or from a new page of the
  // browser (the first session left as it is): the session of the new
  // token, its page shown; nullptr when the login failed.
  DRU_Web_User_Facility *log_in_again(bool logout_first) {
    if (logout_first) serve({{"operation", "logout"}, {"token", token}, {"document_name", "0"}});
    const std::string before = token;
    serve({{"operation", "login"}, {"username", "editor"}, {"password", "Edit-pass-1"}, {"image_width", "1024"},
           {"image_height", "768"}, {"user_agent", "Mozilla/5.0 (X11; Linux x86_64)"}});
    ZQ_Ref<KOT_Account_Login> read(test_read_login(account / KOT_account_login_file_name));
    token.clear();
    for (uint32_t i = 0; read.get() && i < read->session_tokens->length; ++i)
      if (KOF_text(read->session_tokens->elements[i]) != before) token = KOF_text(read->session_tokens->elements[i]);
    ZQ_Ref<KOF_String> text(KOF_new_string(token));
    session = token.empty() ? nullptr : DRU_Web_Image_Maker::DRU_session_with_token(text.get());
    auto *manager = session ? dynamic_cast<KOT_Document_Manager *>(session->get_KOT_document_manager()) : nullptr;
    if (!manager) return nullptr;
    // The session's own untitled book, as the program's sessions open one.
    if (!manager->get_KOTN_document_class()) manager->set_KOTN_document_class(HK_Graphic_Document::KOF_class_record());
    if (!manager->get_KOTN_current_document()) manager->KOTN_new_default_document();
    test_show_web_page(delegate.get(), record.get(), token, 1280, 900, std::to_string(ts += 100), &console);
    return session;
  }
};

}  // namespace web_inspector_test
