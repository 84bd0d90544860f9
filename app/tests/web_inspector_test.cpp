// The inspector of a browser session's window: shown in the window's
// inspector area beside the page as views of the page, its account page
// listing the account folder's books, and a book of the folder opened from
// the page's clicks as a document of its own, which the page then shows.
#include "app/tests/web_inspector_support.h"

#include <gtest/gtest.h>

#include <string>

namespace web_inspector_test {

// A wide window shows its inspector in the area at its right, as views of
// the page (the inspector's strip of selectors among them), beside the
// page, which keeps the rest.
TEST_F(Web_Inspector, AWideWindowShowsItsInspectorBesideThePage) {
  ASSERT_NE(bar, nullptr) << "the window has no status bar: " << console;
  HK_Graphic_Inspector_Window *shown = inspector();
  ASSERT_NE(shown, nullptr);
  auto *pane = dynamic_cast<KOI_View *>(shown->get_KOT_inspector_view());
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->get_KOI_is_hidden(), 0);
  EXPECT_EQ(bar->get_HKFN_is_inspector_collapsed(), 0);
  const KOT_Rectangle frame = pane->get_KOI_frame();
  EXPECT_EQ(frame.maximum.x, 1280);
  EXPECT_EQ(frame.maximum.x - frame.minimum.x, 320);
  // The page names the inspector's strip as a view of its own.
  const std::string update = serve({{"operation", "resize"}, {"token", token}, {"document_name", "0"},
                                    {"image_width", "1200"}, {"image_height", "900"}, {"ts", std::to_string(ts += 100)}});
  EXPECT_NE(update.find("id=\"onboard_inspector_selectors\""), std::string::npos) << update.substr(0, 2000);
  EXPECT_EQ(pane->get_KOI_frame().maximum.x, 1200);
  // Narrowed below the inspector's width the pane is parked again.
  serve({{"operation", "resize"}, {"token", token}, {"document_name", "0"}, {"image_width", "400"},
         {"image_height", "900"}, {"ts", std::to_string(ts += 100)}});
  EXPECT_EQ(bar->get_HKFN_is_inspector_collapsed(), 1);
  EXPECT_GE(pane->get_KOI_frame().minimum.x, 400);
}

// The account page lists the account folder's books in its table; a click
// on a name and one on Open, both as the browser sends them, open that
// book as a document of its own, which the page then shows.
TEST_F(Web_Inspector, TheAccountPageOpensABookOfTheFolderFromThePage) {
  ASSERT_NE(bar, nullptr) << "the window has no status bar: " << console;
  KOT_Document *first = document();
  ASSERT_NE(first, nullptr);
  HKE_Graphic_View_Account_Editor *account = show_account_page();
  ASSERT_NE(account, nullptr) << console;
  // The page shows the names.
  ASSERT_EQ(account->get_HKE_filtered_remote_count(), 1u) << console;
  ZQ_Ref<KOF_Widestring> listed(account->HKE_new_filtered_remote_name_at(0));
  EXPECT_EQ(listed->KOF_utf8_value(), "sample");
  ASSERT_NE(dynamic_cast<ZQPUBLIC_DataTable *>(account->remote_name_table), nullptr);
  const std::string page = serve({{"operation", "resize"}, {"token", token}, {"document_name", "0"},
                                  {"image_width", "1240"}, {"image_height", "900"}, {"ts", std::to_string(ts += 100)}});
  EXPECT_NE(page.find(">sample<"), std::string::npos) << page.substr(0, 3000);
  // The first row under the table's title row is chosen in the page.
  const Page_Point row = page_point(account->remote_name_table, 0.5, 1.0 - 30.0 / 160.0);
  ASSERT_FALSE(row.view.empty());
  click(row);
  EXPECT_EQ(KOF_text(account->get_HKE_remote_name()), "sample") << console;
  // Open.
  ZQ_Root *open_button = nullptr;
  if (HKE_Document_Open_Operation *open = account->get_HKE_open_operation()) open_button = open->remote_open_button;
  const Page_Point open_at = page_point(open_button, 0.5, 0.5);
  ASSERT_FALSE(open_at.view.empty());
  const uint32_t state_before = record->state;
  // (The session may hold an untitled book of its own beside the first,
  // as the program's sessions do when earlier runs set them up so.)
  auto *manager = dynamic_cast<KOT_Document_Manager *>(session->get_KOT_document_manager());
  const uint32_t documents_before = manager->get_KOTN_documents()->get_KOF_length();
  const std::string reply = click(open_at);
  // The press got its own reply: the long operation it started ended
  // within it, so the connection is not left waiting for one.
  EXPECT_EQ(record->state, state_before);
  ASSERT_EQ(manager->get_KOTN_documents()->get_KOF_length(), documents_before + 1) << console;
  KOT_Document *opened = document();
  ASSERT_NE(opened, first) << console;
  EXPECT_GT(opened->get_KOTN_page_count(), 1u);
  // The reply is the main page of the opened book, which the browser names
  // by its number from then on.
  const std::string number = std::to_string(opened->get_KOTN_serial_number());
  EXPECT_NE(reply.find("var dru_document_number = \"" + number + "\";"), std::string::npos) << reply.substr(0, 1500);
  // A poll of a browser that still holds the first book's page (written
  // before the opened book's) keeps the opened book and gets its page: a
  // reply the browser never got (a press answered early by a long
  // operation's progress) cannot leave it behind.
  const std::string polled = serve({{"operation", "refresh"}, {"token", token},
                                    {"document_name", std::to_string(first->get_KOTN_serial_number())},
                                    {"visibility", "visible"}, {"ts_full", "1000"}, {"ts_inner", "1000"}});
  EXPECT_EQ(manager->get_KOTN_current_document(), opened);
  EXPECT_NE(polled.find("var dru_document_number = \"" + number + "\";"), std::string::npos) << polled.substr(0, 500);
  // Save on the opened book's account page writes it back to the folder;
  // the press gets its reply (the save's progress ended within it, so the
  // connection is not left waiting), and later presses are answered too.
  HKE_Graphic_View_Account_Editor *opened_account = show_account_page();
  ASSERT_NE(opened_account, nullptr) << console;
  HKE_Document_Save_Operation *save = opened_account->get_HKE_save_operation();
  ASSERT_NE(save, nullptr);
  const Page_Point save_at = page_point(save->remote_save_button, 0.5, 0.5);
  ASSERT_FALSE(save_at.view.empty());
  // As the server serves it: the record is its delegate's.
  record->set_NEV_delegate(delegate.get());
  const std::string saved = click(save_at);
  EXPECT_EQ(record->state, state_before) << console;
  EXPECT_FALSE(saved.empty()) << console;
  EXPECT_FALSE(click(Page_Point{"main", "300", "20"}).empty()) << console;
  // The browser switches back to the first book by its number.
  serve({{"operation", "refresh"}, {"token", token},
         {"document_name", std::to_string(first->get_KOTN_serial_number())}});
  EXPECT_EQ(manager->get_KOTN_current_document(), first);
}

}  // namespace web_inspector_test

