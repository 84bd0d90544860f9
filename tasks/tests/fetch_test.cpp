// Fetching against a local HTTP server: property list or text, the end of
// every fetch (404, a malformed URL, a silent server in virtual time), the
// array's element fetches, a picked file, and the animation timer.
#include "platform/plist/zqp_plist.h"
#include "platform/tests/support/zqp_test_http_server.h"
#include "platform/ui/zqp_clock.h"
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_fetch_dictionary.h"
#include "tasks/data/ex_main_queue.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/tests/ex_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

// Drains the main queue until the data set's fetch has ended (real time limit).
bool drain_until_idle(EX_Data *d, double seconds = 10) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    EX_drain_main_queue();
    if (!d->EX_is_fetching()) {
      EX_drain_main_queue();
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

struct Fetch_Fixture {
  ZQ_Ref<EX_Scalars_Data> data{(new EX_Scalars_Data)->KOF_init()};
  ZQ_Ref<Test_Manager> manager{new Test_Manager};
  ZQ_Ref<Test_Fetch_Controller> tool{new Test_Fetch_Controller};
  Fetch_Fixture() {
    use_test_configuration_folder();
    data->EX_make_example_points();
    data->set_EX_manager(manager.get());
    manager->data = data.get();
  }
  void fetch(const std::string &url) {
    data->set_EX_fetch_controller(tool.get());
    data->set_EX_fetch_url_string(str(url));
    data->EX_perform_fetch();
  }
};

const char *kPlist =
    " \n\t\n<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
    "<key>data_values</key><string>7 8 9</string></dict></plist>";

}  // namespace

TEST(Fetch, PropertyListAfterBlanksGoesThroughTheManager) {
  ZQP_Test_Http_Server server;
  server.reply_with(kPlist);
  Fetch_Fixture f;
  f.fetch(server.url("/values.plist"));
  ASSERT_TRUE(drain_until_idle(f.data.get()));
  ASSERT_EQ(f.manager->dictionaries.size(), 1u);
  EXPECT_EQ(f.data->EX_points_count, 3u);
  EXPECT_EQ(f.data->get_EX_scalars()[2], 9);
  EXPECT_EQ(f.tool->log, (std::vector<std::string>{"Got 3 data points."}));
  EXPECT_EQ(f.tool->ended, 1);
  EXPECT_EQ(f.data->EX_fetch_status_code, 0);
  EXPECT_EQ(f.manager->updates, 1);
  EXPECT_EQ(f.data->get_EX_fetch_controller(), nullptr);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_NE(server.requests()[0].find("no-cache"), std::string::npos);
}

TEST(Fetch, CarriageReturnOrShortRepliesAreText) {
  ZQP_Test_Http_Server server;
  struct Case {
    std::string body;
    uint32_t count;
  } cases[] = {{"\r<?xml 1 2", 0}, {"4 5", 2}, {"1 2 3 4 5 6", 6}};
  for (const Case &c : cases) {
    server.reply_with(c.body);
    Fetch_Fixture f;
    f.fetch(server.url("/t"));
    ASSERT_TRUE(drain_until_idle(f.data.get()));
    EXPECT_TRUE(f.manager->dictionaries.empty());
    EXPECT_EQ(f.data->EX_points_count, c.count) << c.body;
  }
}

TEST(Fetch, KeepsTheResponsesTypeEncodingAndAddress) {
  ZQP_Test_Http_Server server;
  struct Case {
    std::string header, mime, encoding;
  } cases[] = {{"text/csv; charset=utf-8", "text/csv", "utf-8"},
               {"text/plain;Charset=\"ISO-8859-1\" ; format=flowed", "text/plain", "ISO-8859-1"},
               {"application/xml; format=x", "application/xml", ""},
               {"", "", ""}};
  for (const Case &c : cases) {
    server.reply_with("1 2 3", 200, c.header);
    Fetch_Fixture f;
    f.fetch(server.url("/values"));
    ASSERT_TRUE(drain_until_idle(f.data.get()));
    auto text = [](KOF_String *s) { return s ? std::string(KOF_view(s)) : std::string(); };
    EXPECT_EQ(text(f.data->get_EX_fetch_mime_type()), c.mime) << c.header;
    EXPECT_EQ(text(f.data->get_EX_fetch_text_encoding_name()), c.encoding) << c.header;
    EXPECT_EQ(text(f.data->get_EX_fetch_base_url()), server.url("/values"));
    EXPECT_EQ(f.data->EX_points_count, 3u);
  }
  // A later response without a type leaves none of the earlier one.
  Fetch_Fixture f;
  server.reply_with("1 2", 200, "text/csv; charset=utf-8");
  f.fetch(server.url("/a"));
  ASSERT_TRUE(drain_until_idle(f.data.get()));
  server.reply_with("1 2", 200);
  f.fetch(server.url("/b"));
  ASSERT_TRUE(drain_until_idle(f.data.get()));
  EXPECT_EQ(f.data->get_EX_fetch_mime_type(), nullptr);
  EXPECT_EQ(f.data->get_EX_fetch_text_encoding_name(), nullptr);
  EXPECT_EQ(std::string(KOF_view(f.data->get_EX_fetch_base_url())), server.url("/b"));
}

TEST(Fetch, NotFoundAndOtherFailuresLeaveTheValues) {
  ZQP_Test_Http_Server server;
  server.reply_with("1 2", 404);
  Fetch_Fixture f;
  f.fetch(server.url("/missing"));
  ASSERT_TRUE(drain_until_idle(f.data.get()));
  EXPECT_EQ(f.data->EX_points_count, 10u);
  EXPECT_EQ(f.tool->log, (std::vector<std::string>{"The URL was not found on the server."}));
  EXPECT_EQ(f.tool->ended, 1);
  EXPECT_EQ(f.data->EX_fetch_status_code, 1);

  server.reply_with("1 2", 500);
  f.fetch(server.url("/broken"));
  ASSERT_TRUE(drain_until_idle(f.data.get()));
  EXPECT_EQ(f.data->EX_points_count, 10u);
  EXPECT_EQ(f.tool->log.back(), "Got 10 data points. (internal server error).");
  EXPECT_EQ(f.data->EX_fetch_status_code, 1);
}

TEST(Fetch, MalformedUrlEndsTheFetch) {
  for (const char *url : {"", "not a url", "ftp://127.0.0.1/x", "file:///etc/passwd"}) {
    Fetch_Fixture f;
    f.fetch(url);
    EXPECT_FALSE(f.data->EX_is_fetching()) << url;
    EXPECT_EQ(f.tool->ended, 1) << url;
    EXPECT_EQ(f.data->EX_fetch_status_code, 1) << url;
    EXPECT_EQ(f.data->EX_points_count, 10u) << url;
  }
}

TEST(Fetch, SilentServerEndsAtTheTimeOutInVirtualTime) {
  ZQP_Test_Http_Server server;
  server.stay_silent();
  ZQP_clock_use_virtual_time(1000);
  Fetch_Fixture f;
  f.fetch(server.url("/slow"));
  for (int i = 0; i < 20; ++i) {
    EX_drain_main_queue();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(f.data->EX_is_fetching());
  f.data->EX_perform_fetch();  // ignored while one runs
  ZQP_clock_advance(61);
  EX_drain_main_queue();
  EXPECT_FALSE(f.data->EX_is_fetching());
  EXPECT_EQ(f.tool->ended, 1);
  ASSERT_EQ(f.tool->log.size(), 1u);
  EXPECT_EQ(f.tool->log[0].rfind("Session failed with error: ", 0), 0u);
  EXPECT_EQ(f.data->EX_fetch_status_code, 1);
  EXPECT_EQ(f.manager->updates, 0);
  ZQP_clock_use_real_time();
}

TEST(Fetch, ArrayFetchesItsElementsAndEndsOnce) {
  ZQP_Test_Http_Server server;
  server.reply_with("1 2 3");
  ZQ_Ref<EX_Array_Data> a((new EX_Array_Data)->KOF_init());
  ZQ_Ref<Test_Manager> manager(new Test_Manager);
  ZQ_Ref<Test_Fetch_Controller> tool(new Test_Fetch_Controller);
  a->set_EX_manager(manager.get());
  a->set_EX_factory_class(EX_Scalars_Data::KOF_class_record());
  for (uint32_t i : {0u, 3u, 7u}) {
    a->EX_update_to_selected_array_index(i);
    a->EX_data_c_array[i]->set_EX_fetch_url_string(str(server.url("/e")));
  }
  a->set_EX_fetch_controller(tool.get());
  a->EX_perform_fetch();
  EXPECT_EQ(a->EX_subfetch_count, 3u);
  for (int i = 0; i < 2000 && a->EX_subfetch_count > 0; ++i) {
    EX_drain_main_queue();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(a->EX_subfetch_count, 0u);
  EXPECT_EQ(tool->log, (std::vector<std::string>{"Got 3 data points.", "Got 3 data points.", "Got 3 data points.",
                                                 "Fetch is done."}));
  EXPECT_EQ(tool->ended, 1);
  EXPECT_EQ(manager->updates, 1);
}

TEST(Fetch, PickedFileIsReadFromItsPathRecordOnly) {
  std::string path = ::testing::TempDir() + "ex_picked_values.txt";
  std::ofstream(path) << "4 5 6 7";
  Fetch_Fixture f;
  f.data->EX_update_to_new_fetch_file_url(str(path));
  EXPECT_EQ(f.data->EX_is_security_scoped_url(), 1);
  f.fetch("file://" + path);
  ASSERT_TRUE(drain_until_idle(f.data.get()));
  EXPECT_EQ(f.data->EX_points_count, 4u);
  f.data->EX_dereference_fetch_file_url();
  EXPECT_EQ(f.data->EX_is_security_scoped_url(), 0);
  f.fetch("file://" + path);  // no longer picked: refused
  EXPECT_EQ(f.data->EX_fetch_status_code, 1);
  std::remove(path.c_str());
}

TEST(Animation, OneTimerHoweverOftenStartedAndTicksInVirtualTime) {
  ZQP_clock_use_virtual_time(5000);
  Fetch_Fixture f;
  uint32_t before = EX_timer_count();
  f.data->EX_start_animation();  // does not animate: nothing
  EXPECT_EQ(EX_timer_count(), before);
  f.data->set_EX_does_animate(1);
  f.data->EX_start_animation();
  f.data->EX_start_animation();
  EXPECT_EQ(EX_timer_count(), before + 1);
  ZQP_clock_advance(0.15);
  EX_drain_main_queue();
  EXPECT_EQ(f.data->EX_animation_value, 1);
  EXPECT_EQ(f.manager->updates, 1);
  // Fetching during animation: a tick while a fetch runs does nothing.
  ZQP_Test_Http_Server server;
  server.stay_silent();
  f.data->set_EX_does_fetch_during_animation(1);
  f.data->set_EX_fetch_url_string(str(server.url("/live")));
  ZQP_clock_advance(0.15);
  EX_drain_main_queue();
  EXPECT_TRUE(f.data->EX_is_fetching());
  ZQP_clock_advance(0.15);
  EX_drain_main_queue();
  EXPECT_EQ(server.requests().size() <= 1, true);
  EXPECT_EQ(f.data->EX_animation_value, 1);
  f.data->EX_stop_animation();
  EXPECT_EQ(EX_timer_count(), before);
  ZQP_clock_advance(61);
  EX_drain_main_queue();
  EXPECT_FALSE(f.data->EX_is_fetching());
  ZQP_clock_use_real_time();
}

TEST(Fetch, PropertyListReplacesTheArraysElementsAndTheBarsLabels) {
  std::string plist =
      "<?xml version=\"1.0\"?><plist><dict><key>data_1</key><string>1 2</string>"
      "<key>data_4</key><string>3 4 5</string><key>label_2</key><string>Second</string>"
      "<key>grid_x_length</key><integer>4</integer></dict></plist>";
  ZQ_Ref<EX_Fetch_Dictionary> dictionary(
      (new EX_Fetch_Dictionary)->EX_init_with_plist(ZQP_parse_plist(plist.data(), plist.size())));
  ASSERT_TRUE(dictionary.get());
  ZQ_Ref<EX_Bar_Data> bar((new EX_Bar_Data)->KOF_init());
  bar->set_EX_factory_class(EX_Scalars_Data::KOF_class_record());
  bar->EX_update_to_selected_array_index(1);
  bar->EX_update_to_selected_array_index(3);
  bar->EX_update_from_fetch_dictionary(dictionary.get());
  EXPECT_EQ(bar->EX_data_c_array[1], nullptr);
  ASSERT_TRUE(bar->EX_data_c_array[0] && bar->EX_data_c_array[3]);
  EXPECT_EQ(bar->EX_data_c_array[0]->EX_points_count, 2u);
  EXPECT_EQ(bar->EX_data_c_array[3]->EX_points_count, 3u);
  ASSERT_TRUE(bar->EX_labels_data);
  EXPECT_EQ(bar->EX_labels_data->EX_points_count, 100u);
  EXPECT_EQ(KOF_text(bar->EX_labels_data->EX_data_string_for_index(1)), "Second");
  EXPECT_EQ(KOF_text(bar->EX_labels_data->EX_data_string_for_index(0)), "");
  ZQ_Ref<EX_Z_Values_Data> z((new EX_Z_Values_Data)->KOF_init());
  z->EX_update_from_fetch_dictionary(dictionary.get());
  EXPECT_EQ(z->EX_x_length, 4u);
}

// A data set received from elsewhere carries a picked-file record: it never
// chooses a local file, whatever it names; the user's own record does.
TEST(Fetch, ReceivedPickedFileRecordChoosesNoLocalFile) {
  std::string path = ::testing::TempDir() + "ex_secret_values.txt";
  std::ofstream(path) << "4 5 6 7";
  Fetch_Fixture mine;
  mine.data->EX_update_to_new_fetch_file_url(str(path));
  const std::string own = KOF_text(mine.data->EX_fetch_bookmark_data);
  const std::string forged_hash = "zqbm1:" + std::string(64, '0') + ":" + path;
  struct Case {
    std::string record;
    bool reads;
  } cases[] = {{path, false}, {"file://" + path, false}, {forged_hash, false}, {own, true}};
  for (const Case &k : cases) {
    ZQ_Ref<EX_Scalars_Data> sent((new EX_Scalars_Data)->KOF_init());
    sent->EX_fetch_bookmark_data = KOF_new_string(k.record);
    ZQ_Ref<KOF_String> archive(EX_Data::EX_new_archive_of(sent.get()));
    ZQ_Ref<EX_Data> received(EX_Data::EX_new_data_from_archive(archive.get()));
    ASSERT_TRUE(received.get());
    Fetch_Fixture f;
    f.data->EX_fetch_bookmark_data = KOF_new_string(KOF_text(received->EX_fetch_bookmark_data));
    const uint32_t before = f.data->EX_points_count;
    f.fetch("file://" + path);
    ASSERT_TRUE(drain_until_idle(f.data.get()));
    if (k.reads) {
      EXPECT_EQ(f.data->EX_points_count, 4u) << k.record;
    } else {
      EXPECT_EQ(f.data->EX_fetch_status_code, 1) << k.record;
      EXPECT_EQ(f.data->EX_points_count, before) << k.record;
    }
  }
  std::remove(path.c_str());
}
