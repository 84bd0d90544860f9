// The web view over the layer's web-view model, its navigation delegate
// (links and forms go to the desktop, only web and mail addresses), URL
// bookmarks as tagged path records, and the recorded speech service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/workspace/zqp_workspace.h"
#include "platform/web/zqp_web_view.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/tests/support/kot_test_support.h"

namespace {

// Stands in for the desktop. It takes every address it is given and keeps them in order of
// arrival, so a test can compare the whole list and see which address never got there.
class Recording_Workspace : public ZQP_Workspace_Handler {
 public:
  std::vector<std::string> opened;
  bool open_url(const std::string &url) override {
    opened.push_back(url);
    return true;
  }
};

class WebViews : public ::testing::Test {
 protected:
  // The layer is handed a bare pointer to a fixture member, so TearDown must take it back before
  // that member is destroyed.
  void SetUp() override { ZQP_set_workspace_handler(&workspace); }
  void TearDown() override { ZQP_set_workspace_handler(nullptr); }
  Recording_Workspace workspace;
};

TEST_F(WebViews, HTMLIsLoadedAndLinksGoToTheDesktop) {
  ZQ_Ref<KOT_Web_View> view((new KOT_Web_View)->KOI_init_with_frame({{0, 0}, {300, 200}}));
  // Before the first load the value is null, not an empty string.
  EXPECT_EQ(view->KOI_string_value(), nullptr);
  ZQP_Web_View *platform = view->get_KOT_platform_view();
  ASSERT_NE(platform, nullptr);
  EXPECT_TRUE(ZQP_web_view_has_delegate(platform));
  ZQ_Ref<KOF_String> first(owned("<p>one</p>")), second(owned("<p>two</p>"));
  view->KOI_update_to_string(first.get());
  view->KOI_update_to_string(second.get());
  EXPECT_EQ(KOF_text(view->KOI_string_value()), "<p>two</p>");
  EXPECT_EQ(ZQP_web_view_html(platform), "<p>two</p>");
  // Each update is a load of its own, so two updates leave two history entries although only the
  // second text remains.
  EXPECT_EQ(ZQP_web_view_history(platform).size(), 2u);

  // False means the view itself must not follow the address. In a link the plus sign is kept as it
  // stands, while in a submitted form it means a space: "a+b+c" reaches the desktop as
  // "a%20b%20c".
  EXPECT_FALSE(ZQP_web_view_simulate_navigation(platform, "https://example.org/a?x=1+2", ZQP_NAVIGATION_LINK_ACTIVATED,
                                                true));
  EXPECT_FALSE(ZQP_web_view_simulate_navigation(platform, "https://example.org/form?q=a+b+c",
                                                ZQP_NAVIGATION_FORM_SUBMITTED, true));
  // Refused like the two before it, but not passed on either, which is why the list below has two
  // entries and not three.
  EXPECT_FALSE(ZQP_web_view_simulate_navigation(platform, "file:///usr/bin/env", ZQP_NAVIGATION_LINK_ACTIVATED, true));
  EXPECT_EQ(workspace.opened, (std::vector<std::string>{"https://example.org/a?x=1+2",
                                                        "https://example.org/form?q=a%20b%20c"}));
  EXPECT_EQ(ZQP_web_view_url(platform), "about:blank");  // nothing navigated inside the view

  // A reload is neither a link nor a form, so it is let through to the view.
  EXPECT_TRUE(ZQP_web_view_simulate_navigation(platform, "https://example.org/again", ZQP_NAVIGATION_RELOAD, true));
  // A request for a new window is loaded into this same view.
  ZQP_web_view_simulate_new_window(platform, "https://example.org/popup", false);
  EXPECT_EQ(ZQP_web_view_url(platform), "https://example.org/popup");

  // The facade keeps the text and loads nothing.
  ZQ_Ref<KOI_Web_View> facade((new KOI_Web_View)->KOF_init());
  facade->KOI_update_to_string(first.get());
  EXPECT_EQ(KOF_text(facade->KOI_string_value()), "<p>one</p>");
  EXPECT_EQ(KOI_Web_View::KOI_exposed_class(), KOT_Web_View::KOF_class_record());
}

TEST_F(WebViews, BookmarksAreTaggedPathRecords) {
  ZQ_Ref<KOF_String> path(owned("/home/user/Books"));
  ZQ_Ref<KOI_URL> folder(KOI_URL::KOI_file_url_with_path_is_directory(path.get(), 1));
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_init());
  folder->KOI_get_security_scoped_bookmark_data(bytes.get());
  // The path is 16 bytes long, with no terminating NUL counted. The check is fatal because the
  // damaged copies below write at fixed positions in the record.
  ASSERT_EQ(bytes->length, KOT_BOOKMARK_HEADER_LENGTH + 16);
  ZQ_Ref<KOI_URL> back(KOI_URL::KOI_url_by_resolving_bookmark_data(bytes.get()));
  ASSERT_NE(back.get(), nullptr);
  EXPECT_EQ(KOF_text(back->get_KOT_path()), "/home/user/Books");
  // Each start is balanced by a stop, which brings the count back to zero.
  EXPECT_EQ(back->KOI_start_accessing_security_scoped_resource(), 1);
  back->KOI_stop_accessing_security_scoped_resource();
  EXPECT_EQ(back->access_count, 0u);

  // A web address makes no bookmark: the bytes stay as they were.
  ZQ_Ref<KOF_String> web(owned("https://example.org"));
  ZQ_Ref<KOI_URL> site(KOI_URL::KOI_url_with_string(web.get()));
  testing::internal::CaptureStdout();
  site->KOI_get_security_scoped_bookmark_data(bytes.get());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Security scoped bookmark data is nil.\n");
  EXPECT_EQ(bytes->length, KOT_BOOKMARK_HEADER_LENGTH + 16);

  // One way to damage a good record: the byte at position "at" is replaced by "value", and "what"
  // names the case when it fails.
  struct Bad_Case {
    const char *what;
    size_t at;
    uint8_t value;
  };
  // The version is at byte 10, the length at bytes 11 to 14 and the path from byte 15. A length
  // byte of 200 claims more than the 16 bytes that follow, 'h' replaces the leading slash, and
  // byte 20 is the slash after "/home".
  for (const Bad_Case &c : {Bad_Case{"tag", 0, 'X'}, {"version", 10, 2}, {"length past the end", 11, 200},
                            {"empty length", 11, 0}, {"relative path", 15, 'h'}, {"NUL in path", 20, 0}}) {
    // Every case starts from a new copy, so that one damage cannot hide another.
    ZQ_Ref<KOF_Bytes> bad((new KOF_Bytes)->KOF_init());
    bad->KOF_bytes_copy_elements_count(bytes->elements, bytes->length);
    // The length is zero only when all four of its bytes are, so this case clears the whole field.
    // The value is tested too because another case also writes at byte 11.
    if (c.at == 11 && c.value == 0) {
      bad->elements[11] = bad->elements[12] = bad->elements[13] = bad->elements[14] = 0;
    } else {
      bad->elements[c.at] = c.value;
    }
    EXPECT_EQ(KOI_URL::KOI_url_by_resolving_bookmark_data(bad.get()), nullptr) << c.what;
  }
  ZQ_Ref<KOF_Bytes> short_bytes((new KOF_Bytes)->KOF_init());
  // Fourteen bytes end inside the length field, whose last byte is at position 14.
  short_bytes->KOF_bytes_copy_elements_count(bytes->elements, 14);
  EXPECT_EQ(KOI_URL::KOI_url_by_resolving_bookmark_data(short_bytes.get()), nullptr);
}

TEST_F(WebViews, SpeechAndBeepsAreRecorded) {
  KOT_Speech_Synthesizer *speech = KOT_Speech_Synthesizer::get_KOT_shared_instance();
  EXPECT_EQ(speech, KOT_Speech_Synthesizer::get_KOT_shared_instance());
  ZQ_Ref<KOF_Widestring> words((new KOF_Widestring)->KOF_init());
  words->KOF_set_from_utf8("Hallo Welt");
  // The instance is shared, so the counts are compared with their values at the start and not with
  // zero.
  const uint32_t spoken = speech->get_KOT_spoken_count();
  speech->set_KOT_does_speak(0);
  speech->KOT_speak_widestring_if_enabled(words.get());
  EXPECT_EQ(speech->get_KOT_has_synthesizer(), 0);
  EXPECT_EQ(speech->get_KOT_spoken_count(), spoken);
  speech->set_KOT_does_speak(1);
  speech->KOT_speak_widestring_if_enabled(words.get());
  EXPECT_EQ(speech->get_KOT_has_synthesizer(), 1);
  ASSERT_EQ(speech->get_KOT_spoken_count(), spoken + 1);
  ZQ_Autorelease_Scope scope;
  // Texts are numbered from zero, so the count taken before speaking is the index of the new text.
  EXPECT_EQ(KOF_text(speech->KOT_spoken_text_at(spoken)), "Hallo Welt");
  const uint32_t beeps = speech->get_KOT_beep_count();
  speech->KOT_beep();
  EXPECT_EQ(speech->get_KOT_beep_count(), beeps + 1);
}

}  // namespace
