// The support mail panel: its state from the login, the server's mail flag
// and the account's address; the alerts of each state and where their
// first button leads; the empty checks; the delivery result table and the
// mail client fall-back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/online/hke_application_mail_editor.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "platform/ui/window/zqp_alert.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/online/kot_server_preferences.h"

// The panel with the application's side played by the test.
class HKET_Mail_Editor : public HKE_Application_Mail_Editor {
  ZQ_DECLARE_CLASS(HKET_Mail_Editor)
 public:
  uint8_t logged_in = 0;
  // Null plays the case of no server record, which the panel treats like a mail flag of 0.
  KOT_Server_Preferences *preferences = nullptr;  // not owned
  std::string email;
  // The result code handed back for each send. Left at 0 it leads to the "Succeeded" alert.
  uint32_t reply = 0;
  // Counts calls that reach the server side, so a test can prove that an empty check or "Cancel"
  // stopped the message earlier.
  uint32_t sent = 0;
  std::vector<uint32_t> pages;
  std::vector<std::string> links;
  bool link_opens = true;
  uint8_t HKE_is_logged_in() override { return logged_in; }
  KOT_Server_Preferences *HKE_server_preferences() override { return preferences; }
  void HKE_copy_account_email(KOF_String *address) override {
    // The string belongs to the caller and may hold an earlier address. It is emptied before the
    // append, and an empty email therefore leaves length 0, which leads to state 3.
    address->set_KOF_length(0);
    address->KOF_append_characters_length(email.data(), uint32_t(email.size()));
  }
  uint32_t HKE_send_to_server(KOT_Mail_Message *) override {
    ++sent;
    return reply;
  }
  void HKE_show_application_page(uint32_t page) override { pages.push_back(page); }
  uint8_t HKE_open_mail_link(KOF_String *link) override {
    // Copies the characters by length, so the recorded link stays valid after the caller's string
    // is gone.
    links.emplace_back(link->characters, link->length);
    return link_opens;
  }
};
ZQ_DEFINE_CLASS(HKET_Mail_Editor, HKE_Application_Mail_Editor, {}, {})

namespace {

// Gives an empty string for null and reads by length, without relying on a terminator.
std::string mail_test_text(const KOF_String *s) { return s ? std::string(s->characters, s->length) : std::string(); }

struct Mail_Panel : ::testing::Test {
  // Declared before the panel and so destroyed after it, because the panel keeps a plain pointer
  // to it.
  ZQ_Ref<KOT_Server_Preferences> preferences{(new KOT_Server_Preferences)->KOF_init()};
  ZQ_Ref<HKET_Mail_Editor> panel{static_cast<HKET_Mail_Editor *>(
      (new HKET_Mail_Editor)->KOT_init_with_user_facility_index(nullptr, 0))};
  ZQ_Ref<KOI_Text_Field> subject{static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init())};
  ZQ_Ref<KOI_Text_Field> body{static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init())};
  void SetUp() override {
    // The queue of alert answers is not tied to a panel. Clearing it before and after each test
    // keeps an unused answer from pressing a button in the next one.
    ZQP_alert_clear_answers();
    panel->set_HKE_title_text_field(subject.get());
    panel->set_HKE_message_text_view(body.get());
  }
  void TearDown() override { ZQP_alert_clear_answers(); }
  void type(KOI_Text_Field *field, const char *text) {
    ZQ_Ref<KOF_String> s(KOF_new_string(text));
    field->KOI_update_to_string_value(s.get());
  }
};

// Each failing row breaks one condition and leaves the others satisfied, so the state can be
// traced to that condition: no login gives 1, a mail flag of 0 or no record gives 2, an empty
// address gives 3.
TEST_F(Mail_Panel, EachStateHasItsAlertAndItsFirstButtonsPage) {
  struct Case {
    uint8_t logged_in, mail_flag, with_preferences;
    const char *email;
    uint32_t state;
    const char *title;
    std::vector<uint32_t> pages;
  } cases[] = {
      {0, 1, 1, "a@b.c", 1, "Login To Send", {21}},
      {1, 0, 1, "a@b.c", 2, "Mail Is Disabled", {}},
      {1, 1, 0, "a@b.c", 2, "Mail Is Disabled", {}},  // no server record: the mail client only
      {1, 1, 1, "", 3, "Update Your Email Address", {7}},
      {1, 1, 1, "a@b.c", 0, "Email Support", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.title);
    panel->pages.clear();
    panel->logged_in = c.logged_in;
    preferences->mail_requests = c.mail_flag;
    panel->preferences = c.with_preferences ? preferences.get() : nullptr;
    panel->email = c.email;
    // Queued before the fill because the alert is raised and answered inside HKE_fill_mail_tab.
    // Answer 1 is the first button, 2 the second.
    ZQP_alert_queue_answer(1);
    panel->HKE_fill_mail_tab();
    EXPECT_EQ(panel->get_HKE_mail_state(), c.state);
    EXPECT_EQ(mail_test_text(panel->get_HKE_last_alert_title()), c.title);
    EXPECT_EQ(panel->pages, c.pages);
    // The subject can be typed in state 0 alone; the three other states lock it.
    EXPECT_EQ(subject->get_KOI_is_enabled(), c.state == 0 ? 1 : 0);
  }
  // "Cancel" on "Login To Send" opens nothing.
  panel->pages.clear();
  // The last row left the panel in state 0 with valid preferences and address, so dropping the
  // login is enough to bring back "Login To Send".
  panel->logged_in = 0;
  ZQP_alert_queue_answer(2);
  panel->HKE_fill_mail_tab();
  EXPECT_TRUE(panel->pages.empty());
}

TEST_F(Mail_Panel, EmptySubjectOrBodySendsNothing) {
  panel->logged_in = 1;
  preferences->mail_requests = 1;
  panel->preferences = preferences.get();
  panel->email = "a@b.c";
  ZQP_alert_queue_answer(1);
  panel->HKE_fill_mail_tab();
  // The body is filled and the subject left untouched, then the reverse, so each alert is caused
  // by one empty field.
  type(body.get(), "Details");
  panel->HKE_send_mail(nullptr);
  EXPECT_EQ(mail_test_text(panel->get_HKE_last_alert_title()), "Empty Subject");
  type(subject.get(), "Question");
  type(body.get(), "");
  panel->HKE_send_mail(nullptr);
  EXPECT_EQ(mail_test_text(panel->get_HKE_last_alert_title()), "Empty Message");
  EXPECT_EQ(panel->sent, 0u);
  type(body.get(), "Details");
  ZQP_alert_queue_answer(2);  // "Cancel"
  panel->HKE_send_mail(nullptr);
  EXPECT_EQ(panel->sent, 0u);
  // Two answers are needed: one confirms the sending, the other dismisses the alert that reports
  // the result.
  ZQP_alert_queue_answer(1);  // "Send"
  ZQP_alert_queue_answer(1);
  panel->HKE_send_mail(nullptr);
  // Exactly one call counts here, which also shows that the earlier refused and cancelled attempts
  // left nothing waiting to be sent.
  EXPECT_EQ(panel->sent, 1u);
  EXPECT_EQ(mail_test_text(panel->get_HKE_mail_message()->get_KOT_mail_subject()), "Question");
  EXPECT_EQ(mail_test_text(panel->get_HKE_last_alert_title()), "Succeeded");
}

// The function is static and needs no panel. 101 and 102 share one text, and 7 stands for the
// codes outside the table, which get the "unknown code" message.
TEST(MailResults, EachResultHasItsTitleAndMessage) {
  const struct {
    uint32_t result;
    const char *title, *message;
  } cases[] = {{1, "Email Failed", "The email failed to send."},
               {2, "Email Failed", "The email server replied with a failed response."},
               {3, "Email Failed", "The email server replied with a invalid email mailbox response."},
               {101, "Nonsequitur", "The email server replied with a nonsequitur response."},
               {102, "Nonsequitur", "The email server replied with a nonsequitur response."},
               {7, "Email Failed", "The email failed with an unknown code."}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.result);
    // New strings for each row, so text left from the previous code cannot make a row pass.
    ZQ_Ref<KOF_String> title(KOF_new_string("")), message(KOF_new_string(""));
    HKE_Application_Mail_Editor::HKE_result_title_message(c.result, title.get(), message.get());
    EXPECT_EQ(mail_test_text(title.get()), c.title);
    EXPECT_EQ(mail_test_text(message.get()), c.message);
  }
}

TEST_F(Mail_Panel, TheMailClientFallBackReportsWhenNothingOpensIt) {
  panel->HKE_launch_mail_client(nullptr);
  ASSERT_EQ(panel->links.size(), 1u);
  // Spaces must arrive as %20 and the two line feeds after the greeting as %0A%0A. The search may
  // match anywhere, which leaves the address in front of the query open.
  EXPECT_NE(panel->links[0].find("?subject=Zentrac%20Question&body=Dear%20ZQI,%0A%0A"), std::string::npos);
  // Position 0 means the link begins with the scheme, not merely contains it.
  EXPECT_EQ(panel->links[0].find("mailto:"), 0u);
  // The link is still handed over, but the opener now reports failure, and that result is what
  // raises the alert.
  panel->link_opens = false;
  ZQP_alert_queue_answer(1);
  panel->HKE_launch_mail_client(nullptr);
  EXPECT_EQ(mail_test_text(panel->get_HKE_last_alert_title()), "Mail Failed");
}

}  // namespace
