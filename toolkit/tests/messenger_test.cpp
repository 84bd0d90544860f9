// Notifications, the facility timer task and the thread and sheet
// messengers (with doubles of the classes they reach).
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/threads/kof_thread.h"
#include "platform/ui/zqp_clock.h"
#include "platform/ui/zqp_native_event.h"
#include "platform/ui/zqp_run_loop.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_facility_timer_task.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_notification_center.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_transfer.h"
#include "toolkit/online/kot_thread_messenger.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ZQT_Notice_Listener : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Notice_Listener)
 public:
  std::vector<std::string> heard;
  std::vector<uint32_t> fire_counts;
  void hear(ZQ_Root *note) {
    auto *n = dynamic_cast<KOT_Notification *>(note);
    heard.push_back(n ? KOF_text(n->get_KOT_name()) : "?");
  }
  void tick(ZQ_Root *task) {
    fire_counts.push_back(static_cast<KOT_Facility_Timer_Task *>(task)->get_KOT_fire_count());
  }
};
namespace {
const ZQ_Method_Entry k_listener_methods[] = {ZQ_METHOD("ZQT_hear:", &ZQT_Notice_Listener::hear),
                                              ZQ_METHOD("ZQT_tick:", &ZQT_Notice_Listener::tick)};
}  // namespace
ZQ_DEFINE_CLASS(ZQT_Notice_Listener, ZQ_Root, k_listener_methods, {})

// A document with a window and controls, and the manager that has it.
class ZQT_Sheet_Document : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Sheet_Document)
 public:
  ZQ_Root *window = nullptr, *controls = nullptr;
  ZQ_Root *get_window() { return window; }
  ZQ_Root *get_controls() { return controls; }
};
namespace {
const ZQ_Method_Entry k_document_methods[] = {ZQ_METHOD("get_KOTN_window", &ZQT_Sheet_Document::get_window),
                                              ZQ_METHOD("get_KOTN_controls", &ZQT_Sheet_Document::get_controls)};
}  // namespace
ZQ_DEFINE_CLASS(ZQT_Sheet_Document, ZQ_Root, k_document_methods, {})

class ZQT_Sheet_Controls : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Sheet_Controls)
 public:
  std::vector<ZQ_Root *> reports;
  void report(ZQ_Root *request) { reports.push_back(request); }
};
namespace {
const ZQ_Method_Entry k_controls_methods[] = {ZQ_METHOD("KOT_report_update_request:", &ZQT_Sheet_Controls::report)};
}  // namespace
ZQ_DEFINE_CLASS(ZQT_Sheet_Controls, ZQ_Root, k_controls_methods, {})

class ZQT_Sheet_Manager : public KOT_Document_Manager_Interface {
  ZQ_DECLARE_CLASS(ZQT_Sheet_Manager)
 public:
  ZQ_Root *current = nullptr, *made = nullptr;
  int new_documents = 0;
  ZQ_Root *get_KOTN_current_document() override { return current; }
  ZQ_Root *KOTN_new_default_document() override {
    ++new_documents;
    current = made;
    return made;
  }
};
ZQ_DEFINE_CLASS(ZQT_Sheet_Manager, KOT_Document_Manager_Interface, {}, {})

class ZQT_Sheet_Login : public KOT_Login_State {
  ZQ_DECLARE_CLASS(ZQT_Sheet_Login)
 public:
  uint8_t logged_in = 0;
  KOF_String *name = owned("enc-name"), *password = owned("enc-pass"), *token = owned("tok"),
             *host = owned("example.org"), *address = owned("192.0.2.1");
  ~ZQT_Sheet_Login() override {
    for (KOF_String *s : {name, password, token, host, address}) s->KOF_release();
  }
  uint8_t get_KOT_is_logged_in() override { return logged_in; }
  KOF_String *get_KOT_request_user_name() override { return name; }
  KOF_String *get_KOT_request_password() override { return password; }
  KOF_String *get_KOT_request_token() override { return token; }
  KOF_String *get_KOT_host() override { return host; }
  KOF_String *get_KOT_socket_address() override { return address; }
  uint32_t get_KOT_connection_type() override { return 2; }
};
ZQ_DEFINE_CLASS(ZQT_Sheet_Login, KOT_Login_State, {}, {})

class ZQT_Sheet_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(ZQT_Sheet_Companion)
 public:
  ZQ_Root *edit_object = nullptr;
  ZQ_Root *get_KOT_application_edit_object() override { return edit_object; }
};
ZQ_DEFINE_CLASS(ZQT_Sheet_Companion, KOT_Application_Companion_Interface, {}, {})

class ZQT_Update_Request : public KOT_Update_Request_Interface {
  ZQ_DECLARE_CLASS(ZQT_Update_Request)
 public:
  KOF_Lock *lock = (new KOF_Lock)->KOF_init();
  KOT_Page_View_Server_Connection *connection = (new KOT_Page_View_Server_Connection)->KOF_init();
  uint8_t news = 0;
  std::vector<std::string> performed;
  ~ZQT_Update_Request() override {
    lock->KOF_release();
    connection->KOF_release();
  }
  KOF_Lock *get_KOT_request_lock() override { return lock; }
  KOT_Page_View_Server_Connection *get_KOTN_server_connection() override { return connection; }
  void set_KOT_has_account_news(uint8_t flag) override { news = flag; }
  void KOT_perform_on_request_thread_with_object(ZQ_Selector selector, ZQ_Root *) override {
    performed.push_back(selector->name);
  }
};
ZQ_DEFINE_CLASS(ZQT_Update_Request, KOT_Update_Request_Interface, {}, {})

namespace {

template <class T>
T *made() {
  auto *t = new T;
  t->KOF_init();
  return t;
}

TEST(Notifications, ObserversHearTheirNamesUntilRemoved) {
  ZQ_Ref<KOT_Notification_Center> center((new KOT_Notification_Center)->KOF_init());
  ZQ_Ref<KOT_Notification_Observer> observer((new KOT_Notification_Observer)->KOF_init_with_defaults(center.get()));
  ZQ_Ref<ZQT_Notice_Listener> listener(made<ZQT_Notice_Listener>());
  ZQ_Ref<KOF_String> scrolled(owned("scrolled")), closed(owned("closed"));
  ZQ_Ref<ZQ_Root> sender((new ZQ_Root)->KOF_init());
  observer->KOT_add_observer_selector_name_object(listener.get(), ZQ_SEL("ZQT_hear:"), scrolled.get(), nullptr);
  observer->KOT_add_observer_selector_name_object(listener.get(), ZQ_SEL("ZQT_hear:"), nullptr, sender.get());
  center->KOT_post_notification_name_object_user_info(scrolled.get(), nullptr, nullptr);
  center->KOT_post_notification_name_object_user_info(closed.get(), nullptr, nullptr);  // nobody listens
  center->KOT_post_notification_name_object_user_info(closed.get(), sender.get(), nullptr);   // any name from sender.get()
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"scrolled", "closed"}));
  observer->KOT_remove_observer_name_object(listener.get(), scrolled.get(), nullptr);
  EXPECT_EQ(center->KOT_registration_count_of(listener.get()), 1u);
  observer->KOT_remove_observer(listener.get());
  EXPECT_EQ(center->KOT_registration_count_of(listener.get()), 0u);
  EXPECT_EQ(KOT_Notification_Observer::get_KOT_shared_notification_observer()->get_KOT_notification_center(),
            KOT_Notification_Center::get_KOT_default_center());
}

// A shared facility with an event loop: the loop facility timer tasks run on.
struct Shared_Facility_With_Loop {
  ZQ_Ref<KOT_User_Facility> facility;
  Shared_Facility_With_Loop() {
    KOT_User_Facility *existing = KOT_User_Facility::get_KOT_shared_user_facility();
    if (existing) existing->KOF_retain();  // another test's: held here too
    facility.reset(KOT_User_Facility::KOT_shared_user_facility_of_kind(3));
    if (!facility->event_loop)
      facility->event_loop = static_cast<KOT_Application_Event_Loop *>(
          (new KOT_Application_Event_Loop)->KOT_init_with_user_facility_holder(facility.get(), nullptr));
  }
};

class VirtualTime : public ::testing::Test {
 protected:
  void SetUp() override { ZQP_clock_use_virtual_time(5000.0); }
  void TearDown() override { ZQP_clock_use_real_time(); }
  Shared_Facility_With_Loop shared;
};

TEST(TimerTask, WithoutASharedEventLoopTheTimerRunsOnNoLoop) {
  if (KOT_User_Facility::get_KOT_shared_user_facility())
    GTEST_SKIP() << "another test of this process left a shared facility";
  ZQP_Run_Loop &loop = ZQP_Run_Loop::current();
  const size_t before = loop.timer_count();
  ZQ_Ref<KOT_Facility_Timer_Task> task((new KOT_Facility_Timer_Task)
                                         ->KOT_init_with_interval_target_action_event_mask_start(
                                             {1, 0}, nullptr, nullptr, 1u << ZQP_EVENT_KEY_DOWN, 1));
  EXPECT_EQ(task->get_KOT_is_started(), 1);
  EXPECT_EQ(loop.timer_count(), before);
  EXPECT_EQ(task->KOT_has_pending_events(), 0);
}

TEST_F(VirtualTime, TimerTaskStartedTwiceHasOneLiveTimer) {
  ZQP_Run_Loop &loop = ZQP_Run_Loop::current();
  ZQ_Ref<ZQT_Notice_Listener> listener(made<ZQT_Notice_Listener>());
  ZQ_Ref<KOT_Facility_Timer_Task> task((new KOT_Facility_Timer_Task)
                                         ->KOT_init_with_interval_target_action_event_mask_start(
                                             {1, 0}, listener.get(), ZQ_SEL("ZQT_tick:"), 0, 1));
  const size_t with_one = loop.timer_count();
  task->KOT_start();
  EXPECT_EQ(loop.timer_count(), with_one);
  EXPECT_EQ(task->get_KOT_fire_count(), 0u);
  for (int i = 0; i < 3; ++i) {
    ZQP_clock_advance(1.0);
    loop.run_mode_before(ZQP_MODE_DEFAULT, 0);
  }
  EXPECT_EQ(listener->fire_counts, (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_GT(task->get_KOT_last_fire_time().second, 0u);  // the foundation's time of day
  task->KOT_will_detach();
  EXPECT_EQ(loop.timer_count(), with_one - 1);
  EXPECT_FALSE(task->get_KOT_is_started());
  ZQP_clock_advance(5.0);
  loop.run_mode_before(ZQP_MODE_DEFAULT, 0);
  EXPECT_EQ(task->get_KOT_fire_count(), 3u);
}

TEST(TimerTask, PendingEventsStayQueued) {
  Shared_Facility_With_Loop shared;
  ZQP_Event_Queue::shared().clear();
  ZQ_Ref<KOT_Facility_Timer_Task> task((new KOT_Facility_Timer_Task)
                                         ->KOT_init_with_interval_target_action_event_mask_start(
                                             {1, 0}, nullptr, nullptr, 1u << ZQP_EVENT_KEY_DOWN, 0));
  EXPECT_EQ(task->KOT_has_pending_events(), 0);
  ZQP_Native_Event mouse;
  mouse.type = ZQP_EVENT_LEFT_MOUSE_DOWN;
  ZQP_Event_Queue::shared().post(mouse);
  EXPECT_EQ(task->KOT_has_pending_events(), 0);
  ZQP_Native_Event key;
  key.type = ZQP_EVENT_KEY_DOWN;
  ZQP_Event_Queue::shared().post(key);
  EXPECT_EQ(task->KOT_has_pending_events(), 1);
  EXPECT_EQ(task->KOT_has_pending_events(), 1);
  EXPECT_EQ(ZQP_Event_Queue::shared().size(), 2u);
  ZQP_Event_Queue::shared().clear();
}

struct Messenger_Fixture : ::testing::Test {
  KOT_User_Facility *facility = (new KOT_User_Facility)->KOT_init_with_kind(3);
  ZQT_Sheet_Manager *manager = made<ZQT_Sheet_Manager>();
  ZQT_Sheet_Document *document = made<ZQT_Sheet_Document>();
  ZQT_Sheet_Controls *controls = made<ZQT_Sheet_Controls>();
  KOI_Window *window = (new KOI_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      {{0, 0}, {100, 100}}, 1, 2, 0);
  ZQT_Update_Request *request = made<ZQT_Update_Request>();
  KOT_Sheet_Messenger *messenger = nullptr;
  void SetUp() override {
    if (facility->document_manager) facility->document_manager->KOF_release();
    facility->document_manager = manager;  // the facility owns it
    document->window = window;
    document->controls = controls;
    manager->made = document;
    messenger = static_cast<KOT_Sheet_Messenger *>((new KOT_Sheet_Messenger)->KOT_init_with_user_facility(facility));
    messenger->set_KOT_update_request(request);
  }
  void TearDown() override {
    messenger->KOF_release();
    for (ZQ_Root *o : std::initializer_list<ZQ_Root *>{facility, document, controls, window, request})
      o->KOF_release();
  }
};

TEST_F(Messenger_Fixture, SheetParentIsTheCurrentDocumentsWindowUnlessItShowsASheet) {
  EXPECT_EQ(messenger->KOT_sheet_parent_window(), window);  // made a default document
  EXPECT_EQ(manager->new_documents, 1);
  EXPECT_EQ(messenger->KOT_sheet_parent_window(), window);
  EXPECT_EQ(manager->new_documents, 1);
  window->KOI_attached_sheet = window;  // shows a sheet
  EXPECT_EQ(messenger->KOT_sheet_parent_window(), nullptr);
  window->KOI_attached_sheet = nullptr;
  messenger->KOT_report_update_request(request);
  EXPECT_EQ(controls->reports, std::vector<ZQ_Root *>{request});
}

TEST_F(Messenger_Fixture, LoginStateReachesTheRequestUnderItsLock) {
  ZQ_Ref<ZQT_Sheet_Login> login(made<ZQT_Sheet_Login>());
  ZQ_Ref<ZQT_Sheet_Companion> companion(made<ZQT_Sheet_Companion>());
  companion->edit_object = login.get();
  companion->KOF_retain();
  facility->application_companion = companion.get();
  login->logged_in = 1;
  messenger->KOT_login_did_change();
  KOT_Page_View_Server_Connection *c = request->connection;
  EXPECT_EQ(KOF_text(c->get_KOT_user_name()), "enc-name");
  EXPECT_EQ(KOF_text(c->get_KOT_host()), "example.org");
  EXPECT_EQ(c->get_KOT_connection_type(), 2u);
  EXPECT_EQ(request->news, 1);
  EXPECT_EQ(request->performed, std::vector<std::string>{"KOT_process_account_news:"});
  login->logged_in = 0;
  messenger->KOT_login_did_change();
  for (KOF_String *s : {c->get_KOT_user_name(), c->get_KOT_password(), c->get_KOT_token(), c->get_KOT_host(),
                        c->get_KOT_socket_address()})
    EXPECT_EQ(KOF_text(s), "");
  EXPECT_EQ(c->get_KOT_connection_type(), 5u);
}

TEST(ThreadMessenger, GoingAwayShutsTheRequestDownOnItsThread) {
  ZQ_Ref<ZQT_Update_Request> request(made<ZQT_Update_Request>());
  auto *messenger = (new KOT_Thread_Messenger)->KOT_init_with_user_facility(nullptr);
  EXPECT_EQ(messenger->KOT_sheet_parent_window(), nullptr);
  messenger->set_KOT_update_request(request.get());
  messenger->set_KOT_update_window((new ZQ_Root)->KOF_init());  // released with the messenger
  messenger->KOF_release();
  EXPECT_EQ(request->performed, std::vector<std::string>{"KOT_shut_down_request:"});
}

}  // namespace
