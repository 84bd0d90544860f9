// The session of one browser user: the user-agent classification, the
// fields of a new session, the stored replies, the pending URL, its own
// services, and the device enumerator bound by class name (doubles stand
// for the acquisition classes this build lacks).
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "pageview/web/dru_web_user_facility.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_scrolling_image_helper.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "toolkit/online/kot_account_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Doubles of the acquisition library: an enumerator that records what is
// added, and two of the service classes (the others are absent).
class ZDAQ_DAQ_Service_Enumerator : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Service_Enumerator)
 public:
  // Class names in the order they were added. DevicesFollowTheAccountsServiceBits compares the
  // whole vector, so a changed order or a service added twice fails it as surely as a missing one.
  std::vector<std::string> added;
  // The name comes from the object's runtime class, so the list shows which class the session
  // really found and not merely that some object arrived.
  void ZDAQ_add_service(ZQ_Root *service) { added.push_back(service->get_KOF_class()->name); }
};
namespace {
// The colon in the selector belongs to the name and marks the one argument. A session that sends
// ZDAQ_add_service: by name reaches the C++ method through this entry.
const ZQ_Method_Entry k_enumerator_methods[] = {
    ZQ_METHOD("ZDAQ_add_service:", &ZDAQ_DAQ_Service_Enumerator::ZDAQ_add_service)};
}
ZQ_DEFINE_CLASS(ZDAQ_DAQ_Service_Enumerator, ZQ_Root, k_enumerator_methods, {})

#define WEB_TEST_SERVICE(Name)                                                         \
  class Name : public ZQ_Root {                                                        \
    ZQ_DECLARE_CLASS(Name)                                                             \
   public:                                                                             \
    static ZQ_Root *get_ZDAQ_shared_service() {                                        \
      static ZQ_Root *shared = (new Name)->KOF_init();                                 \
      return shared;                                                                   \
    }                                                                                  \
  };
WEB_TEST_SERVICE(ZDAQSP_Service)
WEB_TEST_SERVICE(ZDAQ_DAQ_Simulation_Service)
namespace {
// The getter is static, so it goes into a class-method table: it is sent to the class itself,
// before the caller has any instance.
const ZQ_Method_Entry k_serial_class_methods[] = {
    ZQ_METHOD("get_ZDAQ_shared_service", &ZDAQSP_Service::get_ZDAQ_shared_service)};
const ZQ_Method_Entry k_simulation_class_methods[] = {
    ZQ_METHOD("get_ZDAQ_shared_service", &ZDAQ_DAQ_Simulation_Service::get_ZDAQ_shared_service)};
}  // namespace
// Instance methods are the third argument and class methods the fourth. These doubles fill only
// the fourth, the other way round from the enumerator above.
ZQ_DEFINE_CLASS(ZDAQSP_Service, ZQ_Root, {}, k_serial_class_methods)
ZQ_DEFINE_CLASS(ZDAQ_DAQ_Simulation_Service, ZQ_Root, {}, k_simulation_class_methods)

namespace web_user_facility_test {

// Hands the caller a new object to own; the tests put it straight into a ZQ_Ref, which releases it
// at the end of the scope. Sessions are not shared between tests, so no state carries over.
DRU_Web_User_Facility *new_session() {
  return (new DRU_Web_User_Facility)->KOT_init_with_kind(KOT_FACILITY_LOCAL);
}

// Several agents carry the words of more than one browser or system, so the rows also fix which
// word wins. The Macintosh row names both Chrome and Safari and must give browser 1, while the
// iPhone row, with Safari alone, gives 4. "like Mac OS X" must not turn the iPhone's platform 2
// into the Macintosh's 1, and "Linux; Android" must give 5.
TEST(Web_User_Facility, UserAgentsGiveBrowserDeviceAndPlatform) {
  struct Case {
    const char *agent;
    uint32_t browser, device, platform;
    uint8_t suppresses_focus;
  } cases[] = {
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 "
       "Safari/537.36",
       1, 4, 1, 1},
      {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
       "Version/17.0 Mobile/15E148 Safari/604.1",
       4, 1, 2, 0},
      {"Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile "
       "Safari/537.36",
       1, 4, 5, 1},
      {"Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) Firefox/120.0", 3, 2, 3, 1},
      {"Mozilla/5.0 (Windows NT 10.0) Edge/18.0", 2, 4, 4, 1},
  };
  // Each agent gets a fresh session, so a value left by the row before cannot make a later row
  // pass.
  for (const Case &c : cases) {
    ZQ_Ref<DRU_Web_User_Facility> session(new_session());
    ZQ_Ref<KOF_String> agent(KOF_new_string(c.agent));
    session->DRU_classify_user_agent(agent.get());
    EXPECT_EQ(session->get_KOT_browser_kind(), c.browser) << c.agent;
    EXPECT_EQ(session->get_KOT_device_kind(), c.device) << c.agent;
    EXPECT_EQ(session->get_DRU_platform_kind(), c.platform) << c.agent;
    auto *traits = dynamic_cast<KOT_Flag_Holder_Variant *>(session->get_KOT_client_traits());
    // The assertion ends the whole test, not just this row, because the next line dereferences the
    // pointer.
    ASSERT_NE(traits, nullptr);
    EXPECT_EQ(traits->get_KOT_stored_suppress_auto_focus(), c.suppresses_focus) << c.agent;
  }
  // Without a text only the platform (0) is set.
  ZQ_Ref<DRU_Web_User_Facility> session(new_session());
  // A null agent is valid input: the call returns normally and the browser kind stays 0.
  session->DRU_classify_user_agent(nullptr);
  EXPECT_EQ(session->get_DRU_platform_kind(), 0u);
  EXPECT_EQ(session->get_KOT_browser_kind(), 0u);
}

TEST(Web_User_Facility, ANewSessionIsServerSideWithItsDefaults) {
  ZQ_Ref<DRU_Web_User_Facility> session(new_session());
  // new_session asks for KOT_FACILITY_LOCAL, yet the session reports KOT_FACILITY_REMOTE, so the
  // kind does not simply follow the argument.
  EXPECT_EQ(session->get_KOF_kind(), uint32_t(KOT_FACILITY_REMOTE));
  EXPECT_EQ(session->get_KOT_interaction_mode(), 1u);
  EXPECT_EQ(session->get_DRU_last_reply_length(), 32768u);
  EXPECT_EQ(session->get_DRU_scroll_mode(), 1);
  const uint32_t numbers[] = {session->held_button, session->button_mask, session->modifier_flags,
                              session->touch_mode, session->click_count, session->outside,
                              session->commit_pending, session->last_key_code, session->repeat_count,
                              session->animate_flag, session->edit_ended_by_scroll, session->guest_flag,
                              session->superseded_flag, session->key_pending, session->last_sent_poll_state,
                              session->get_KOT_pending_action()};
  for (uint32_t n : numbers) EXPECT_EQ(n, 0u);
  EXPECT_EQ(session->last_window_point[0] + session->last_window_point[1] + session->last_view_point[0] +
                session->last_view_point[1] + session->last_pointer_time + session->last_click_time,
            0.0);
  // These strings must exist from the start, empty and not null: the loop reads their length
  // without a check.
  for (KOF_String *text : {session->hit_name, session->capture_name, session->tracked_view_name, session->token,
                           session->user_name, session->password, session->pending_url, session->get_KOT_export_text()})
    EXPECT_EQ(text->length, 0u);
  // No slots are made until a reply is stored; StoredRepliesGrowPastTheirSixteenSlots follows the
  // count from there.
  EXPECT_EQ(session->DRU_stored_reply_slot_count(), 0u);
  // Services of its own: an internal copy service, a scrolling-image
  // helper bound to it, and the edit companion.
  auto *copy = dynamic_cast<KOT_Copy_Service *>(session->get_KOT_copy_service());
  ASSERT_NE(copy, nullptr);
  // The session must not fall back on the general copy service, which is shared beyond this one
  // session.
  EXPECT_NE(copy, KOT_Copy_Service::get_KOT_general_copy_service());
  auto *helper = dynamic_cast<KOT_Scrolling_Image_Helper *>(session->get_KOT_image_helper());
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->get_KOT_user_facility(), session.get());
  EXPECT_NE(session->get_KOT_application_companion(), nullptr);
  // Guest tokens: 128 random bits in hex, different each time.
  const std::string first = KOF_text(session->DRU_make_guest_token());
  // One hex digit carries 4 bits, so 128 / 4 = 32 characters. The next check admits lower-case
  // digits only.
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(KOF_text(session->DRU_make_guest_token()), first);
  // The same flag was 0 among the numbers above: making a guest token also marks the session as a
  // guest's.
  EXPECT_EQ(session->get_DRU_guest_flag(), 1);
}

// A session keeps the page times of the documents it holds (and of the
// one stamped last), not of every document it ever showed.
TEST(Web_User_Facility, PageTimesAreKeptOnlyForTheDocumentsItHolds) {
  ZQ_Ref<DRU_Web_User_Facility> session(new_session());
  auto *manager = dynamic_cast<KOT_Document_Manager *>(session->get_KOT_document_manager());
  ASSERT_NE(manager, nullptr);
  // The manager takes the new document's reference and lets it go.
  KOT_Document *held = (new KOT_Document)->KOF_init();
  // After this call the manager holds the document, so the raw pointer stays usable only until
  // KOTN_release_document at the end of the test.
  manager->KOTN_append_document(held);
  const int32_t kept = held->get_KOTN_serial_number();
  session->DRU_stamp_document_page_update(kept, 1, 1);
  // None of these fifty serial numbers belongs to a document the manager holds. Each stamp keeps
  // its own entry for the moment and lets the previous unheld one go, so the table does not grow
  // with the loop.
  for (int32_t gone = kept + 1; gone <= kept + 50; ++gone) session->DRU_stamp_document_page_update(gone, 1, 1);
  // The two entries are kept, whose document is held, and kept + 50, stamped last. kept + 49 was
  // dropped by the stamp after it and reads as 0.0, the answer for a document without a time.
  EXPECT_EQ(session->DRU_document_time_count(), 2u);
  EXPECT_GT(session->DRU_page_time_for(kept), 0.0);
  EXPECT_GT(session->DRU_update_time_for(kept + 50), 0.0);
  EXPECT_EQ(session->DRU_page_time_for(kept + 49), 0.0);
  manager->KOTN_release_document(held);
}

TEST(Web_User_Facility, StoredRepliesGrowPastTheirSixteenSlots) {
  ZQ_Ref<DRU_Web_User_Facility> session(new_session());
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>("reply"), 5));
  // The state tells three cases apart: -1 for an index without a slot, 0 for a slot that is empty,
  // and the stored state otherwise. Before the first store even index 0 has no slot.
  EXPECT_EQ(session->DRU_stored_reply_state_for(0), -1);
  session->DRU_store_reply_for_mode(bytes.get(), 1, 1);
  // The first store makes 16 slots at once although index 1 needs only two.
  EXPECT_EQ(session->DRU_stored_reply_slot_count(), 16u);
  session->DRU_store_reply_for_mode(bytes.get(), 20, 1);
  // Growth goes just far enough for the index: 20 needs 20 + 1 = 21 slots, not a doubling to 32.
  // The slots added on the way, such as 19, start empty, and 21 is the first index out of range.
  EXPECT_EQ(session->DRU_stored_reply_slot_count(), 21u);
  EXPECT_EQ(session->DRU_stored_reply_state_for(20), 1);
  EXPECT_EQ(session->DRU_stored_reply_state_for(19), 0);
  EXPECT_EQ(session->DRU_stored_reply_state_for(21), -1);
  EXPECT_EQ(session->DRU_stored_reply_state_for(-1), -1);
  // A copy, not the stored bytes.
  ZQ_Ref<KOF_Bytes> copy(session->DRU_copy_stored_reply_for(20));
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_NE(copy.get(), bytes.get());
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(copy->elements), copy->length), "reply");
  // Clearing beyond the arrays changes nothing; clearing inside empties.
  session->DRU_store_reply_for_mode(nullptr, 40, DRU_STORED_REPLY_CLEAR);
  // Index 40 would need 41 slots if a clear grew the arrays as a store does; the count stays at
  // 21.
  EXPECT_EQ(session->DRU_stored_reply_slot_count(), 21u);
  session->DRU_store_reply_for_mode(nullptr, 20, DRU_STORED_REPLY_CLEAR);
  EXPECT_EQ(session->DRU_stored_reply_state_for(20), 0);
  // An emptied slot gives null and not an empty KOF_Bytes, so a caller has to test the pointer
  // before reading its length.
  EXPECT_EQ(session->DRU_copy_stored_reply_for(20), nullptr);
  // Storing no bytes leaves the state 0.
  session->DRU_store_reply_for_mode(nullptr, 2, 1);
  // State 1 was asked for, but without bytes it would promise a reply that
  // DRU_copy_stored_reply_for could not deliver.
  EXPECT_EQ(session->DRU_stored_reply_state_for(2), 0);

  ZQ_Ref<DRU_Web_User_Facility> other(new_session());
  // Index 16 is the first that does not fit in sixteen slots. As the very first store it must go
  // straight to 16 + 1 = 17, without relying on an earlier allocation.
  other->DRU_store_reply_for_mode(bytes.get(), 16, 1);
  EXPECT_EQ(other->DRU_stored_reply_slot_count(), 17u);
}

TEST(Web_User_Facility, AnOpenedUrlWaitsForTheBrowserUntilEmptied) {
  ZQ_Ref<DRU_Web_User_Facility> session(new_session());
  ZQ_Ref<KOF_String> url(KOF_new_string("https://example.invalid/next")), empty(KOF_new_string(""));
  EXPECT_EQ(session->KOT_open_url(url.get()), 1);
  EXPECT_EQ(session->get_KOT_pending_action(), uint32_t(DRU_PENDING_URL));
  EXPECT_EQ(KOF_text(session->get_DRU_pending_url()), "https://example.invalid/next");
  // An empty URL withdraws the waiting one: the call returns 0, and both the pending action and
  // the stored text are cleared, so no action is left without its address.
  EXPECT_EQ(session->KOT_open_url(empty.get()), 0);
  EXPECT_EQ(session->get_KOT_pending_action(), 0u);
  EXPECT_EQ(session->get_DRU_pending_url()->length, 0u);
  // Another pending action is left alone.
  session->set_KOT_pending_action(DRU_PENDING_LOGOUT);
  // Clearing is tied to DRU_PENDING_URL. A null URL arriving while a logout waits must not cancel
  // that logout.
  EXPECT_EQ(session->KOT_open_url(nullptr), 0);
  EXPECT_EQ(session->get_KOT_pending_action(), uint32_t(DRU_PENDING_LOGOUT));
  // The pointer location of an event is the last window point.
  session->last_window_point[0] = 12;
  session->last_window_point[1] = 34;
  ZQ_Ref<KOT_Event_Record> event((new KOT_Event_Record)->KOF_init());
  // The event is new and has no location of its own from the test, so 12 and 34 can only have come
  // from the session's last_window_point.
  session->KOT_mouse_location_in_window_of(event.get());
  EXPECT_EQ(event->get_KOT_location().x, 12);
  EXPECT_EQ(event->get_KOT_location().y, 34);
}

// Bit value 2 selects ZDAQSP_Service and bit value 1 the simulation service. With 3 both are
// added, ZDAQSP_Service first although its bit is the higher one.
TEST(Web_User_Facility, DevicesFollowTheAccountsServiceBits) {
  struct Case {
    uint32_t bits;
    std::vector<std::string> added;
  } cases[] = {{0, {}},
               {2, {"ZDAQSP_Service"}},
               {1, {"ZDAQ_DAQ_Simulation_Service"}},
               {3, {"ZDAQSP_Service", "ZDAQ_DAQ_Simulation_Service"}}};
  for (const Case &c : cases) {
    ZQ_Ref<DRU_Web_User_Facility> session(new_session());
    // This getter only looks: it returns null until get_ZDAQ_device_enumerator has built the
    // object, and asking does not build it.
    EXPECT_EQ(session->get_ZDAQ_device_enumerator_if_made(), nullptr);
    ZQ_Ref<KOT_Account_Features> features((new KOT_Account_Features)->KOF_init());
    features->set_KOT_service_access(c.bits);
    // The features have to be in place before the first get_ZDAQ_device_enumerator call, because
    // that call builds the enumerator and adds the services.
    session->set_KOT_account_features(features.get());
    auto *enumerator = dynamic_cast<ZDAQ_DAQ_Service_Enumerator *>(session->get_ZDAQ_device_enumerator());
    ASSERT_NE(enumerator, nullptr);
    EXPECT_EQ(enumerator->added, c.added) << c.bits;
    EXPECT_EQ(session->get_ZDAQ_device_enumerator(), enumerator);  // made once
  }
  // A guest (no features): an empty enumerator.
  ZQ_Ref<DRU_Web_User_Facility> guest(new_session());
  // Missing features are not an error: the caller still gets an enumerator object and need not
  // treat guests apart.
  auto *empty = dynamic_cast<ZDAQ_DAQ_Service_Enumerator *>(guest->get_ZDAQ_device_enumerator());
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->added.empty());
}

TEST(Scrolling_Image_Helper, TracksFromMouseDownToTheMouseUp) {
  // A helper may stand without a user facility; the whole track below has to work with null there.
  ZQ_Ref<KOT_Scrolling_Image_Helper> helper((new KOT_Scrolling_Image_Helper)->KOT_init_with_user_facility(nullptr));
  ZQ_Ref<KOT_Event_Record> down((new KOT_Event_Record)->KOF_init()), drag((new KOT_Event_Record)->KOF_init());
  down->set_KOT_location(KOT_Point{1, 2});
  drag->set_KOT_location(KOT_Point{5, 6});
  helper->KOT_track_image_event(drag.get());  // outside a track: nothing
  // A drag before the mouse down is dropped entirely, so it does not even become the last event.
  EXPECT_EQ(helper->get_KOT_last_event_record(), nullptr);
  helper->KOT_begin_image_tracking(down.get());
  EXPECT_EQ(helper->get_KOT_is_image_tracking(), 1);
  helper->KOT_track_image_event(drag.get());
  // The drop point follows the drag, from the down event's (1, 2) to (5, 6).
  EXPECT_EQ(helper->get_KOT_drop_point().x, 5);
  helper->KOT_end_image_tracking(drag.get());
  EXPECT_EQ(helper->get_KOT_is_image_tracking(), 0);
  // The comparison is by pointer: the helper keeps the very record it was given. The drag record
  // serves here as the mouse up too, and the last event outlives the end of the track.
  EXPECT_EQ(helper->get_KOT_last_event_record(), drag.get());
  EXPECT_NE(helper->get_KOT_copy_service(), nullptr);
  // Two calls must return the same object; a service made anew on each call would lose what had
  // been copied into the one before.
  EXPECT_EQ(helper->get_KOT_copy_service(), helper->get_KOT_copy_service());
}

}  // namespace web_user_facility_test
