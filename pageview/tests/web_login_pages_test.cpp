// The login page, the redirect page and the raw channel reply of the web
// maker, written for requests parsed as a server would hand them over.
#include "dru_test_support.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_user_defaults.h"
#include "foundation/tests/support/zq_test_support.h"
#include "net/server/nev_request_input_string.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/server/dru_page_view_server.h"
#include "pageview/web/dru_web_image_maker.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_online_addresses.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace web_login_pages_test {

// Builds a web image maker from a parsed request and checks the HTML or raw bytes it writes
// against expected text. A fixture sets the server's channel, parses a fixed payload and takes the
// maker from the request; its login_page then stores a reason code, has the page written and keeps
// what went to stderr. The reason picks the notice, while the form's target follows the server and
// input form. Support, contact and sign-up addresses come from process-wide settings, so the tests
// that set them clear them again once their pages are written.
struct Page_Maker {
  // Declared ahead of request on purpose: members are destroyed in reverse order, so the request,
  // which was built with this server's plain pointer, goes first.
  ZQ_Ref<DRU_Page_View_Server> server{(new DRU_Page_View_Server)->KOF_init()};
  ZQ_Ref<DRU_Page_View_Request> request;
  // A plain pointer obtained from request, with no reference of its own, so use it only while the
  // fixture lives.
  DRU_Web_Image_Maker *maker = nullptr;
  explicit Page_Maker(int32_t channel, bool direct = false) {
    server->set_NEV_channel(uint32_t(channel));
    // A negative channel means a request with no server at all. For -1 the server object still
    // exists and holds the wrapped value 4294967295, but the request is given null instead of it.
    request = ZQ_Ref<DRU_Page_View_Request>(
        (new DRU_Page_View_Request)->NEV_init_with_server(channel < 0 ? nullptr : server.get()));
    ZQ_Ref<KOF_Bytes> payload(test_payload("dru_version=1&image_maker=web&image_output_type=1007"));
    request->DRU_parse_request(payload.get());
    // Applied after parsing, so it replaces whatever input form the parse left in the request.
    if (direct) request->set_NEV_input_form(NEV_INPUT_DIRECT);
    // The cast gives null if the request made some other type of maker. login_page needs it to be
    // non-null.
    maker = dynamic_cast<DRU_Web_Image_Maker *>(request->get_DRU_image_maker());
  }
  // Can be called repeatedly on one fixture: the output string is new for each call and console is
  // overwritten, so neither carries text over from an earlier page. Googletest allows one stderr
  // capture at a time, so the capture is closed here before the text is returned.
  std::string login_page(uint32_t reason) {
    maker->set_DRU_login_reason(reason);
    ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
    ::testing::internal::CaptureStderr();
    maker->DRU_write_login_page(out.get());
    console = ::testing::internal::GetCapturedStderr();
    return KOF_text(out.get());
  }
  std::string console;
};

// Reads in binary so that line endings reach the comparison unchanged. A file that can't be opened
// gives an empty string, not an error.
std::string golden() {
  std::ifstream in(ZQ_WEB_LOGIN_GOLDEN, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Web_Login_Pages, ReasonZeroIsTheGoldenPageByteForByte) {
  Page_Maker page(0);
  ASSERT_NE(page.maker, nullptr);
  const std::string want = golden();
  // Tells a missing or empty golden file apart from a page that differs from it.
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(page.login_page(0), want);
}

TEST(Web_Login_Pages, TheEndpointAndTheChannelFieldFollowTheForm) {
  {
    Page_Maker page(2, true);
    // Set after the request was parsed and still seen in the page, so the port is read when the
    // page is written. With channel 2 the form's port is 20000 + 2 = 20002.
    page.server->set_NEV_base_port(20000);
    const std::string text = page.login_page(0);
    EXPECT_NE(text.find("<form action= \"http://127.0.0.1:20002/direct\" method=\"POST\" onsubmit=\"return dru_login(this)\">"), std::string::npos)
        << text;
    // In the direct form the port already tells the channels apart, and the hidden field must be
    // absent.
    EXPECT_EQ(text.find("dru_channel"), std::string::npos);
  }
  {
    // Channel 0 is a real channel, so its field must be written and not dropped as if zero meant
    // unset.
    Page_Maker page(0);
    EXPECT_NE(page.login_page(0).find("<input type=\"hidden\" name=\"dru_channel\" value=\"0\">\n"),
              std::string::npos);
  }
  {
    // With no server there is no channel to name: the field is left out and the form falls back to
    // the relative address.
    Page_Maker page(-1);
    const std::string text = page.login_page(0);
    EXPECT_EQ(text.find("dru_channel"), std::string::npos);
    EXPECT_NE(text.find("<form action= \"/zentrac.dru\" method=\"POST\" onsubmit=\"return dru_login(this)\">"), std::string::npos);
  }
}

TEST(Web_Login_Pages, EachReasonHasItsNoticeAndNamesSupportOnlyWhereItIsSet) {
  // The suite's one support address, as the error pages name it; without
  // one set, the sentence that would name it is left out.
  const char *link = "<a href=\"mailto:help@zentrac-test.example\">help@zentrac-test.example</a>";
  // One reason code with its notice colour and the full notice text, first with no support address
  // set and then with one. Reasons 0 and 42 share a text because an unknown code falls back to the
  // plain prompt. Reason 9 is the redirect and has its own test below.
  struct Case {
    uint32_t reason;
    const char *colour;
    std::string without, with;
  } cases[] = {
      {1, "green", "You are now logged out.", "You are now logged out."},
      {2, "red", "A spurious request was encountered but you are now logged out.",
       "A spurious request was encountered but you are now logged out."},
      {3, "red", "Your account has expired.",
       std::string("Your account has expired. Please contact ") + link + " to update your account information."},
      {4, "red", "Your account does not have web access.",
       std::string("Your account does not have web access. Please contact ") + link +
           " to update your account information."},
      {5, "red", "Guest login is not permitted on this server. Please establish a cloud account to login.",
       "Guest login is not permitted on this server. Please establish a cloud account to login."},
      {6, "red", "Login Failed.", std::string("Login Failed. Please contact ") + link + " for assistance."},
      {7, "red", "Login Failed. Please use a valid account.", "Login Failed. Please use a valid account."},
      {8, "red",
       "Your session expired probably because the server prunned inactive sessions or because the server restarted.",
       std::string("Your session expired probably because the server prunned inactive sessions or because "
                   "the server restarted. If you encounter this too often or in error then please report "
                   "this condition to ") +
           link + "."},
      {0, "black", "Please login.", "Please login."},
      {42, "black", "Please login.", "Please login."},
  };
  ZQ_Ref<KOF_String> address(KOF_new_string("help@zentrac-test.example"));
  for (bool set : {false, true}) {
    KOT_set_online_address(KOT_ADDRESS_SUPPORT_MAIL, set ? address.get() : nullptr);
    for (const Case &c : cases) {
      Page_Maker page(0);
      // The closing tag is part of the match, so nothing may trail the sentence. Reason 3 with no
      // address must give the red paragraph holding just "Your account has expired." and then the
      // end of the paragraph.
      const std::string want = std::string("<p style=\"color:") + c.colour + "; text-align:center;\">\n" +
                               (set ? c.with : c.without) + "\n</p>\n";
      const std::string text = page.login_page(c.reason);
      EXPECT_NE(text.find(want), std::string::npos) << c.reason << " set " << set;
      // Holds for the reasons whose notice has no link too, such as 1, because the page names the
      // support address outside the notice as well.
      EXPECT_EQ(text.find("mailto:") != std::string::npos, set) << c.reason;
    }
  }
  // The address outlives the test, and the next test expects pages without one.
  KOT_set_online_address(KOT_ADDRESS_SUPPORT_MAIL, nullptr);
}

// No address, placeholder or sign-up link where none is set; each that is
// set appears, and the form is sent by its submit button (Enter in a field
// sends it too) and asks for a redirect after the login.
TEST(Web_Login_Pages, AddressesOnlyWhereSetAndTheFormSubmits) {
  ZQ_Temporary_Folder config{"dru_web_addresses"};
  ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  ASSERT_NE(defaults, nullptr);
  ZQ_Ref<KOF_String> contact_key(KOF_new_string(DRU_WEB_CONTACT_ADDRESS_KEY));
  ZQ_Ref<KOF_String> sign_up_key(KOF_new_string(DRU_WEB_SIGN_UP_ADDRESS_KEY));
  ZQ_Ref<KOF_String> support_key(KOF_new_string(KOT_online_address_key(KOT_ADDRESS_SUPPORT_MAIL)));
  // Starts from unset keys, so a value left in the defaults can't make the first page show an
  // address.
  for (KOF_String *key : {contact_key.get(), sign_up_key.get(), support_key.get()})
    defaults->KOF_remove_object_for_key(key);
  {
    Page_Maker page(0, true);
    const std::string text = page.login_page(0);
    // These are bare substrings searched for in the whole page, so even a longer word containing
    // "sign" would fail here.
    for (const char *absent : {".invalid", "mailto:", "image_contact", "sign", "next-generation", "Please email"})
      EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
    EXPECT_NE(text.find("<input type=\"submit\" value=\"Login\">"), std::string::npos) << text;
    EXPECT_NE(text.find("onsubmit=\"return dru_login(this)\""), std::string::npos);
    EXPECT_NE(text.find("<input type=\"hidden\" name=\"login_redirect\" value=\"1\">"), std::string::npos);
    // A plain button would not submit the form by itself, so the page must have none.
    EXPECT_EQ(text.find("type=\"button\""), std::string::npos);
  }
  ZQ_Ref<KOF_String> contact(KOF_new_string("desk@zentrac-test.example"));
  ZQ_Ref<KOF_String> sign_up(KOF_new_string("https://zentrac-test.example/join"));
  ZQ_Ref<KOF_String> support(KOF_new_string("help@zentrac-test.example"));
  // The value comes first and the key second. Here the support address goes through its defaults
  // key, not through KOT_set_online_address as in the notice test.
  defaults->KOF_set_string_for_key(contact.get(), contact_key.get());
  defaults->KOF_set_string_for_key(sign_up.get(), sign_up_key.get());
  defaults->KOF_set_string_for_key(support.get(), support_key.get());
  Page_Maker page(0, true);
  const std::string text = page.login_page(0);
  // The text is already a separate copy, so the keys can be cleared before the checks and are gone
  // even if one of these fails.
  for (KOF_String *key : {contact_key.get(), sign_up_key.get(), support_key.get()})
    defaults->KOF_remove_object_for_key(key);
  EXPECT_NE(text.find("<input type=\"hidden\" name=\"image_contact\" value=\"desk@zentrac-test.example\">"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("If you forgot them, email <a href=\"mailto:help@zentrac-test.example\">"), std::string::npos);
  EXPECT_NE(text.find("To sign up for an account see <a href=\"https://zentrac-test.example/join\">Sign up</a>."),
            std::string::npos);
}

TEST(Web_Login_Pages, InsertedAddressesAreEscaped) {
  // The settings go to a defaults folder of the test's own.
  ZQ_Temporary_Folder config{"dru_web_pages"};
  ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  ASSERT_NE(defaults, nullptr);
  ZQ_Ref<KOF_String> key(KOF_new_string(DRU_WEB_CONTACT_ADDRESS_KEY));
  ZQ_Ref<KOF_String> support_key(KOF_new_string(KOT_online_address_key(KOT_ADDRESS_SUPPORT_MAIL)));
  // Holds the four characters that could end an attribute or start markup or an entity. The
  // ampersand must be escaped once only: done after the quote, it would turn &quot; into
  // &amp;quot; and the checks below would fail.
  ZQ_Ref<KOF_String> hostile(KOF_new_string("a\"<&'b@example.invalid"));
  defaults->KOF_set_string_for_key(hostile.get(), key.get());
  defaults->KOF_set_string_for_key(hostile.get(), support_key.get());
  Page_Maker page(0);
  // Reason 6 has a notice that names support, so the address is tested both inside an attribute
  // and as visible link text.
  const std::string text = page.login_page(6);
  defaults->KOF_remove_object_for_key(key.get());
  defaults->KOF_remove_object_for_key(support_key.get());
  EXPECT_NE(text.find("name=\"image_contact\" value=\"a&quot;&lt;&amp;&#39;b@example.invalid\">"), std::string::npos)
      << text;
  EXPECT_NE(text.find("<a href=\"mailto:a&quot;&lt;&amp;&#39;b@example.invalid\">a&quot;&lt;&amp;&#39;b@example.invalid</a>"),
            std::string::npos);
  EXPECT_EQ(text.find("a\"<&'b"), std::string::npos);
}

TEST(Web_Login_Pages, TheRedirectPageAndTheChannelReplyNameTheStoredChannel) {
  Page_Maker page(1);
  // Without a login context: the report, then the login page (redirect
  // page) or nothing (channel reply).
  std::string text = page.login_page(9);
  EXPECT_NE(page.console.find("Login context is nil during redirection."), std::string::npos) << page.console;
  EXPECT_NE(text.find("<title>Zentrac Login</title>"), std::string::npos);
  ZQ_Ref<KOF_String> raw((new KOF_String)->KOF_init());
  ::testing::internal::CaptureStderr();
  // Called with no login context yet, so it must leave the string empty. Its stderr output is
  // captured only to be dropped.
  page.maker->DRU_write_raw_output(raw.get());
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(raw->length, 0u);

  // From here on the maker has a context, so the same reason 9 gives the redirect page. Its
  // channel, 3, differs from the server's, 1, so the checks can tell which of the two is used
  // where.
  page.maker->login_context = static_cast<KOT_Account_Login *>((new KOT_Account_Login)->KOF_init());
  page.maker->login_context->set_KOT_channel(3);
  text = page.login_page(9);
  EXPECT_NE(text.find("<title>Zentrac Redirect</title>"), std::string::npos) << text;
  EXPECT_NE(text.find("Please login again to redirect from server number 1 to 3 to recapture"), std::string::npos);
  EXPECT_NE(text.find("<form action= \"/zentrac.dru\" method=\"POST\" onsubmit=\"return dru_login(this)\">"), std::string::npos);
  // The form carries the channel of the login context, not that of the server which wrote the
  // page.
  EXPECT_NE(text.find("<input type=\"hidden\" name=\"dru_channel\" value=\"3\">\n"), std::string::npos);
  EXPECT_NE(text.find("size=15 autocomplete=\"username\""), std::string::npos);
  EXPECT_NE(text.find("<p style=\"color:green; text-align:center;\">\nPlease login again to redirect.\n</p>"),
            std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 7), "</html>");
  page.maker->DRU_write_raw_output(raw.get());
  // The reply ends in a zero byte: nine characters plus the terminator make 10. The length is
  // given because a string built from the literal alone would stop before that byte. The same
  // string object was left empty by the earlier call, so this is the whole reply.
  EXPECT_EQ(KOF_text(raw.get()), std::string("channel=3\0", 10));
  // Comes last, after the final use of the context.
  page.maker->DRU_end_request();
}

}  // namespace web_login_pages_test
