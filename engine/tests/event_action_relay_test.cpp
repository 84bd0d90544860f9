// The event action relay: what it records for each kind of call, what it
// answers, and that it stays silent without a target or an action.
#include "engine/documents/hk_event_action_relay.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"

#include <gtest/gtest.h>

#include <vector>

namespace event_action_relay_test {

// The target: notes what the relay holds at each action.
struct Seen {
  // Both pointers are plain copies that hold no reference. The tests compare them by identity, so
  // the objects passed in have to outlive the list. The rows of expected values are positional, so
  // the field order here matters.
  uint32_t kind, number, phase;
  ZQ_Root *edit, *event;
};

class Relay_Watcher : public ZQ_Root {
  ZQ_DECLARE_CLASS(Relay_Watcher)
 public:
  std::vector<Seen> seen;
  // Reads the relay while the action is still being sent, because the next call overwrites what it
  // holds. The cast is unchecked, so this action may only be wired to a relay.
  void relay_fired(ZQ_Root *sender) {
    auto *relay = static_cast<HK_Event_Action_Relay *>(sender);
    seen.push_back({relay->get_HK_event_kind(), relay->get_HK_command_number(), relay->get_HK_event_phase(),
                    relay->get_HK_edit_part(), relay->get_HK_event_record()});
  }
};

// The fixture looks the action up by this exact string, colon included, so the two spellings have
// to change together.
static const ZQ_Method_Entry relay_watcher_methods[] = {
    ZQ_METHOD("relay_fired:", &Relay_Watcher::relay_fired),
};
ZQ_DEFINE_CLASS(Relay_Watcher, ZQ_Root, relay_watcher_methods, {})

struct Relay_Fixture {
  ZQ_Ref<HK_Event_Action_Relay> relay{(new HK_Event_Action_Relay)->KOF_init()};
  ZQ_Ref<Relay_Watcher> watcher{static_cast<Relay_Watcher *>((new Relay_Watcher)->KOF_init())};
  ZQ_Ref<ZQ_Root> edit{(new ZQ_Root)->KOF_init()};
  ZQ_Ref<ZQ_Root> event{(new ZQ_Root)->KOF_init()};
  Relay_Fixture() {
    relay->set_HK_target(watcher.get());
    relay->set_HK_action(KOF_selector_from_name("relay_fired:"));
  }
};

// The fixture's relay already has a target and an action, so the defaults are read from a second
// relay that no setter has touched.
TEST(EventActionRelay, StartsAnsweringYesWithNothingRecorded) {
  Relay_Fixture f;
  ZQ_Ref<HK_Event_Action_Relay> fresh((new HK_Event_Action_Relay)->KOF_init());
  EXPECT_EQ(fresh->get_HK_answer(), 1);
  EXPECT_EQ(fresh->get_HK_target(), nullptr);
  EXPECT_EQ(fresh->get_HK_action(), nullptr);
  EXPECT_EQ(fresh->get_HK_event_phase(), 0u);
  EXPECT_EQ(fresh->KOT_auto_resize_from_container_bounds_to_container_bounds({}, {{0, 0}, {10, 10}}), 0);
}

TEST(EventActionRelay, EachCallRecordsItsKindEventNumberAndPhase) {
  Relay_Fixture f;
  HK_Event_Action_Relay *r = f.relay.get();
  ZQ_Root *e = f.edit.get(), *ev = f.event.get();
  // A fresh relay answers 1, so setting 0 first proves that the zeros returned below come from the
  // stored answer and not from the default.
  r->set_HK_answer(0);
  // Each event call passes its own number, 11 to 16, so a swapped or lost record shows up in its
  // row. The phase depends on the method called: 1 for view events, 2 for plain events and
  // commands, 3 for graph events.
  EXPECT_EQ(r->HK_handle_view_event_edit_event(11, e, ev), 0);
  r->HK_did_handle_view_event_edit_event(12, e, ev);
  EXPECT_EQ(r->HK_handle_event_edit_event(13, e, ev), 0);
  r->HK_did_handle_event_edit_event(14, e, ev);
  // For a command the group lands in the kind and the last argument in the number, and the event
  // is null: group 122 with number 5 gives the row {122, 5, 2, e, nullptr}.
  EXPECT_EQ(r->HK_should_perform_command_edit_number(122, e, 5), 0);
  r->HK_did_perform_command_edit_number(6, e, 4);
  EXPECT_EQ(r->HK_handle_graph_event_edit_event(15, e, ev), 0);
  r->HK_did_handle_graph_event_edit_event(16, e, ev);
  const std::vector<Seen> expected = {
      {11, 0, 1, e, ev}, {12, 0, 1, e, ev}, {13, 0, 2, e, ev},      {14, 0, 2, e, ev},
      {122, 5, 2, e, nullptr}, {6, 4, 2, e, nullptr}, {15, 0, 3, e, ev}, {16, 0, 3, e, ev},
  };
  // This has to stop the test on a mismatch, since the loop below indexes both lists by the
  // expected size.
  ASSERT_EQ(f.watcher->seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.watcher->seen[i].kind, expected[i].kind);
    EXPECT_EQ(f.watcher->seen[i].number, expected[i].number);
    EXPECT_EQ(f.watcher->seen[i].phase, expected[i].phase);
    EXPECT_EQ(f.watcher->seen[i].edit, expected[i].edit);
    EXPECT_EQ(f.watcher->seen[i].event, expected[i].event);
  }
  // An event after a command clears the command number again.
  r->HK_handle_event_edit_event(1, e, ev);
  EXPECT_EQ(r->get_HK_command_number(), 0u);
}

TEST(EventActionRelay, WithoutTargetOrActionAnswersButRecordsAndSendsNothing) {
  // Pass 0 removes only the action and pass 1 only the target, which shows that either one missing
  // is enough to silence the relay.
  for (int missing = 0; missing < 2; ++missing) {
    SCOPED_TRACE(missing);
    Relay_Fixture f;
    if (missing == 0) f.relay->set_HK_action(nullptr);
    else f.relay->set_HK_target(nullptr);
    // The answer is tried as 1 and then as 0, so a fixed return value could not pass.
    f.relay->set_HK_answer(1);
    EXPECT_EQ(f.relay->HK_handle_event_edit_event(3, f.edit.get(), f.event.get()), 1);
    EXPECT_EQ(f.relay->HK_should_perform_command_edit_number(122, f.edit.get(), 4), 1);
    f.relay->set_HK_answer(0);
    EXPECT_EQ(f.relay->HK_handle_graph_event_edit_event(3, f.edit.get(), f.event.get()), 0);
    EXPECT_TRUE(f.watcher->seen.empty());
    // The calls above passed 3 and 122, so a kind still at 0 shows that the record was skipped
    // along with the sending.
    EXPECT_EQ(f.relay->get_HK_event_kind(), 0u);
    EXPECT_EQ(f.relay->get_HK_edit_part(), nullptr);
    EXPECT_EQ(f.relay->get_HK_event_phase(), 0u);
  }
}

TEST(EventActionRelay, ValidatesOnlySelectionAndPasteboardCommandsOfTheTwoGroups) {
  Relay_Fixture f;
  struct Case { uint32_t group, number; bool follows_answer; };
  // The rows probe the edges: 0 and 7 lie just outside the numbers, 3 is the gap inside them, and
  // groups 5, 121 and 123 are neighbours of 6 and 122 paired with numbers that pass elsewhere.
  const Case cases[] = {
      {122, 1, true}, {122, 2, true}, {122, 4, true}, {122, 5, true}, {122, 6, true},
      {6, 1, true},   {6, 6, true},   {122, 3, false}, {122, 0, false}, {122, 7, false},
      {6, 3, false},  {5, 1, false},  {121, 4, false}, {123, 5, false},
  };
  // With answer 0 each row expects 0, so only the pass with answer 1 separates accepted commands
  // from refused ones.
  for (uint8_t answer : {uint8_t(1), uint8_t(0)}) {
    f.relay->set_HK_answer(answer);
    for (const Case &c : cases) {
      // The answer is converted to int because a uint8_t would be streamed as a character.
      SCOPED_TRACE(testing::Message() << "group " << c.group << " number " << c.number << " answer " << int(answer));
      EXPECT_EQ(f.relay->HK_validate_command_edit_number(c.group, f.edit.get(), c.number),
                c.follows_answer ? answer : 0);
    }
  }
  EXPECT_TRUE(f.watcher->seen.empty());  // validation records and sends nothing
}

TEST(EventActionRelay, QualifierCallsAreSendableByName) {
  Relay_Fixture f;
  for (const char *name : {"HK_handle_view_event:edit:event:", "HK_did_handle_view_event:edit:event:",
                           "HK_validate_command:edit:number:", "get_HK_answer", "set_HK_action:"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(f.relay->KOF_responds_to_selector(KOF_selector_from_name(name)));
  }
}

}  // namespace event_action_relay_test
