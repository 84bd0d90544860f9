// Windows, the screen, sheets, borderless and overlay windows, alerts and
// their answers.
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "platform/ui/window/zqp_alert.h"
#include "platform/ui/window/zqp_window.h"
#include "platform/ui/zqp_native_event.h"
#include "platform/ui/zqp_run_loop.h"
#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_notification_center.h"
#include "foundation/files/kof_preferences.h"
#include "toolkit/documents/kot_application_delegate.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <vector>

// Records every answer it is sent, with the result code at that moment.
class ZQT_Answer_Target : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Answer_Target)
 public:
  // Both lists grow by one entry per call, so the same index in each belongs to the same answer.
  std::vector<uint32_t> codes;
  std::vector<ZQ_Root *> contexts;
  void answer(ZQ_Root *object) {
    auto *callback = dynamic_cast<KOT_Answer_Callback *>(object);
    // 999 marks an object that is not an answer callback and cannot be mistaken for the codes 0 to
    // 3 that the tests expect. The code is copied at once because a callback can be used again for
    // another sheet.
    codes.push_back(callback ? callback->get_KOT_result_code() : 999);
    contexts.push_back(callback ? callback->get_KOT_context() : nullptr);
  }
};
namespace {
// The tests pass the action as a selector, so the method has to be entered here under the name
// that ZQ_SEL uses.
const ZQ_Method_Entry k_target_methods[] = {ZQ_METHOD("ZQT_answer:", &ZQT_Answer_Target::answer)};
}  // namespace
ZQ_DEFINE_CLASS(ZQT_Answer_Target, ZQ_Root, k_target_methods, {})

// A presenter whose panel occupies the left half of the overlay, and a
// panel whose selector manager counts dismissals.
class ZQT_Panel : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Panel)
 public:
  int dismissed = 0;
  // The panel is its own selector manager, so asking for the manager and dismissing through it end
  // at the same counter.
  ZQ_Root *manager() { return this; }
  void dismiss(ZQ_Root *) { ++dismissed; }
};
namespace {
// The presenter gives the panel out as a plain ZQ_Root, so these names are how its manager and the
// dismissal are reached.
const ZQ_Method_Entry k_panel_methods[] = {ZQ_METHOD("get_KOT_selector_manager", &ZQT_Panel::manager),
                                           ZQ_METHOD("KOT_dismiss_selector:", &ZQT_Panel::dismiss)};
}  // namespace
ZQ_DEFINE_CLASS(ZQT_Panel, ZQ_Root, k_panel_methods, {})

class ZQT_Presenter : public KOT_Selector_Presenter_Interface {
  ZQ_DECLARE_CLASS(ZQT_Presenter)
 public:
  // Not owned: the test holds the panel in a reference declared before the presenter, so the panel
  // outlives it.
  ZQT_Panel *panel = nullptr;
  ZQ_Root *get_KOT_presented_panel() override { return panel; }
  ZQ_Root *KOT_hit_view_for_event(KOT_Event_Record *record) override {
    // The overlay in the test is 100 wide, so x = 10 hits the panel and x = 80 hits nothing. A
    // missing record or native event also counts as a miss.
    return record && record->native_event && record->native_event->event->x < 50 ? panel : nullptr;
  }
};
ZQ_DEFINE_CLASS(ZQT_Presenter, KOT_Selector_Presenter_Interface, {}, {})

namespace {

// Rectangles are given by their minimum and maximum corners, so this window is 400 by 300 with its
// origin at 10, 20. The caller owns the new reference and must hold it in a ZQ_Ref or release it.
KOT_Platform_Window *platform_window(uint32_t mask = 15) {
  return static_cast<KOT_Platform_Window *>(
      (new KOT_Platform_Window)
          ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{10, 20}, {410, 320}}, mask, 2, 0));
}

TEST(Window, LevelStyleAndAnimationTables) {
  ZQ_Ref<KOT_Platform_Window> w(platform_window(0xFFFF));
  // Of the sixteen bits asked for, only the lowest four and bit 14 are kept.
  EXPECT_EQ(w->get_KOT_style_mask(), 0x400Fu);
  // Three tables read side by side: the type that is set, the level the layer window gets, and the
  // type read back. Types 1, 2 and 3 share level 3, so setting 2 gives level 3 and reads back as
  // 1. Type 10 is unknown and falls back to level 0 and type 0.
  const uint32_t set[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const int32_t level[] = {0, 3, 3, 3, 24, 25, 20, 8, 101, 1000, 0};
  const uint32_t back[] = {0, 1, 1, 1, 4, 5, 6, 7, 8, 9, 0};
  for (size_t i = 0; i < std::size(set); ++i) {
    w->set_KOI_window_level_type(set[i]);
    EXPECT_EQ(w->get_KOT_platform_window()->level, level[i]) << set[i];
    EXPECT_EQ(w->get_KOI_window_level_type(), back[i]) << set[i];
  }
  // A value out of range reads back as 0, while 5 is kept.
  w->set_KOI_animation_behavior(7);
  EXPECT_EQ(w->get_KOI_animation_behavior(), 0u);
  w->set_KOI_animation_behavior(5);
  EXPECT_EQ(w->get_KOI_animation_behavior(), 5u);
  // The model window keeps the code it is given.
  ZQ_Ref<KOI_Window> model((new KOI_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      {{0, 0}, {10, 10}}, 0xFFFF, 2, 0));
  // The platform window above turns type 2 into 1, but the model has no level to go through and
  // returns 2.
  model->set_KOI_window_level_type(2);
  EXPECT_EQ(model->get_KOI_window_level_type(), 2u);
}

TEST(Window, ModelContentSizeFirstResponderAndScreen) {
  ZQ_Ref<KOI_Window> w((new KOI_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      {{5, 7}, {105, 57}}, 1, 2, 0));
  EXPECT_EQ(w->get_KOI_content_view()->get_KOI_auto_resizing_mask(), 18u);
  EXPECT_EQ(w->get_KOI_content_view()->get_KOI_window(), w.get());
  // The origin stays and the maximum corner moves: 5 + 300 = 305 for the window. The content
  // view's frame is counted from the window's own corner, so it ends at 300, 200.
  w->KOI_update_to_content_size(300, 200);
  const KOT_Rectangle f = w->get_KOI_content_view()->get_KOI_frame();
  EXPECT_EQ(f.maximum.x, 300);
  EXPECT_EQ(f.maximum.y, 200);
  EXPECT_EQ(w->get_KOI_frame().minimum.x, 5);
  EXPECT_EQ(w->get_KOI_frame().maximum.x, 305);
  ZQ_Ref<KOI_View> willing((new KOI_View)->KOI_init_with_frame({{0, 0}, {1, 1}}));
  EXPECT_EQ(w->KOI_update_to_first_responder(willing.get()), 1);
  EXPECT_EQ(w->get_KOI_first_responder(), willing.get());
  // A view that declines to become first responder. The window must answer 0 and still have the
  // earlier responder in place, not end up with none.
  struct Refuser : KOI_View {
    uint8_t KOI_become_first_responder() override { return 0; }
  };
  ZQ_Ref<KOI_View> refuser((new Refuser)->KOI_init_with_frame({{0, 0}, {1, 1}}));
  EXPECT_EQ(w->KOI_update_to_first_responder(refuser.get()), 0);
  EXPECT_EQ(w->get_KOI_first_responder(), willing.get());
  // Null does not leave the window without a first responder: the window takes the part itself.
  EXPECT_EQ(w->KOI_update_to_first_responder(nullptr), 1);
  EXPECT_EQ(w->get_KOI_first_responder(), w.get());
  const KOT_Rectangle screen = KOI_Screen::KOI_main_screen()->get_KOI_frame();
  EXPECT_EQ(screen.maximum.x, 1440);
  EXPECT_EQ(screen.maximum.y, 900);
}

TEST(Window, TheFirstResponderResignsBeforeAnotherTakesItsPlace) {
  ZQ_Ref<KOI_Window> w((new KOI_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      {{0, 0}, {100, 50}}, 1, 2, 0));
  // A field being edited: it commits when asked to resign, or refuses while
  // its text is not a value.
  struct Editing_Field : KOI_View {
    bool valid = true;
    int committed = 0;
    // The count goes up only when the field agrees, so it tells how many times the field has
    // really given up its place.
    uint8_t KOI_resign_first_responder() override {
      if (!valid) return 0;
      ++committed;
      return 1;
    }
  };
  // The reference below owns the object. This second pointer is kept because "valid" and
  // "committed" cannot be reached through KOI_View.
  auto *field = new Editing_Field;
  ZQ_Ref<KOI_View> held(field->KOI_init_with_frame({{0, 0}, {1, 1}}));
  ASSERT_EQ(w->KOI_update_to_first_responder(field), 1);
  field->valid = false;
  // The refusal of the old responder stops the change: the answer is 0, the field stays in place
  // and nothing has been committed.
  EXPECT_EQ(w->KOI_update_to_first_responder(nullptr), 0);
  EXPECT_EQ(w->get_KOI_first_responder(), field);
  EXPECT_EQ(field->committed, 0);
  field->valid = true;
  EXPECT_EQ(w->KOI_update_to_first_responder(nullptr), 1);
  EXPECT_EQ(field->committed, 1);
  EXPECT_EQ(w->get_KOI_first_responder(), w.get());
  // The window itself, and a responder asked again, are not asked to resign.
  EXPECT_EQ(w->KOI_update_to_first_responder(nullptr), 1);
  ASSERT_EQ(w->KOI_update_to_first_responder(field), 1);
  EXPECT_EQ(w->KOI_update_to_first_responder(field), 1);
  // Still 1 from the earlier change. Had the field been asked to resign when it was named a second
  // time, this would be 2.
  EXPECT_EQ(field->committed, 1);
}

TEST(Window, KeyMainAndReleaseOnClose) {
  ZQ_Ref<KOT_Platform_Window> a(platform_window());
  a->KOI_make_key_and_order_front();
  a->KOI_make_main_window();
  EXPECT_TRUE(a->get_KOI_is_visible() && a->get_KOI_is_key() && a->get_KOI_is_main());
  // Taking a window off the screen also takes the key state from it.
  a->KOI_order_out();
  EXPECT_FALSE(a->get_KOI_is_visible() || a->get_KOI_is_key());
  KOT_Platform_Window *b = platform_window();  // releases itself when closed
  // This reference keeps the object alive past the close, so that its count can be read. The count
  // goes from 1 to 2 here, back to 1 when the close drops the window's own reference, and the last
  // release frees it.
  b->KOF_retain();
  b->KOI_close();
  EXPECT_EQ(b->get_KOF_retain_count(), 1u);
  b->KOF_release();
}

// Hears window notifications by name.
class ZQT_Window_Listener : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Window_Listener)
 public:
  std::vector<std::string> heard;
  std::vector<ZQ_Root *> objects;
  void hear(ZQ_Root *object) {
    auto *note = dynamic_cast<KOT_Notification *>(object);
    // Something that is not a notification, or has no name, is recorded as "?" and not skipped, so
    // that an unexpected call spoils the comparison and both lists keep the same length.
    heard.push_back(note && note->get_KOT_name() ? KOF_text(note->get_KOT_name()) : "?");
    objects.push_back(note ? note->get_KOT_object() : nullptr);
  }
};
namespace {
const ZQ_Method_Entry k_listener_methods[] = {ZQ_METHOD("ZQT_hear:", &ZQT_Window_Listener::hear)};
}  // namespace
ZQ_DEFINE_CLASS(ZQT_Window_Listener, ZQ_Root, k_listener_methods, {})

TEST(Window, PlatformWindowsPostKeyMainCloseDockAndFrameNotifications) {
  ZQ_Ref<KOT_Platform_Window> window(platform_window());
  ZQ_Ref<KOT_Platform_Window> other(platform_window());
  ZQ_Ref<ZQT_Window_Listener> listener(static_cast<ZQT_Window_Listener *>((new ZQT_Window_Listener)->KOF_init()));
  KOT_Notification_Center *center = KOT_Notification_Center::get_KOT_default_center();
  // The listener is added once for each notification name, and with this window as the object, so
  // that the same messages from the other window are filtered out.
  for (uint32_t which = 0; which < KOI_WINDOW_NOTIFICATION_COUNT; ++which)
    center->KOT_add_observer_selector_name_object(listener.get(), ZQ_SEL("ZQT_hear:"),
                                                  KOI_window_notification_name(which), window.get());
  // By default a close releases the window. The ZQ_Ref releases it as well, so without this line
  // it would be released once too often.
  window->set_KOI_will_release_when_closed(0);
  window->KOI_make_key_and_order_front();
  window->KOI_make_main_window();
  other->KOI_make_key_and_order_front();  // another window's: not heard
  KOT_Rectangle frame = window->get_KOI_frame();
  // Both edges move by the same 10, so the size is unchanged and only a move is announced.
  frame.minimum.x += 10, frame.maximum.x += 10;
  window->KOI_update_to_frame_do_display(frame, 0);
  // Only the far edge moves, so the origin is unchanged and only a resize is announced.
  frame.maximum.y += 40;
  window->KOI_update_to_frame_do_display(frame, 0);
  window->KOI_miniaturize();
  window->KOI_miniaturize();  // already in the dock
  // Ordering a window front while it is in the dock brings it out again, which is where the
  // deminiaturize notification comes from.
  window->KOI_order_front();
  window->KOI_close();
  // The center is shared with other tests, so the listener is taken off before it is destroyed.
  center->KOT_remove_observer(listener.get());
  EXPECT_EQ(listener->heard,
            (std::vector<std::string>{"KOI_window_did_become_key", "KOI_window_did_become_main",
                                      "KOI_window_did_move", "KOI_window_did_resize", "KOI_window_did_miniaturize",
                                      "KOI_window_did_deminiaturize", "KOI_window_will_close"}));
  for (ZQ_Root *object : listener->objects) EXPECT_EQ(object, window.get());
  // Valid indexes run from 0 to the count less one. The count itself is the first index without a
  // name.
  EXPECT_EQ(KOI_window_notification_name(KOI_WINDOW_NOTIFICATION_COUNT), nullptr);
}

TEST(Window, AFrameKeptUnderANameComesBackInTheNextWindow) {
  ZQ_Ref<KOF_String> name(KOF_new_string("ZQT_window_test_frame"));
  // The windows are given the plain name, but the preferences use a key made from it. It is needed
  // below to remove the entry.
  ZQ_Ref<KOF_String> key(KOF_new_string(KOI_Window::KOI_frame_key_for_name(name.get())));
  KOF_Preferences *preferences = KOF_Preferences::get_KOF_standard_preferences();
  ASSERT_NE(preferences, nullptr);
  {
    // The inner block destroys the first window before the second is made, so the frame can only
    // come back through the preferences. The name is set before the frame changes, so that the
    // change is made under that name.
    ZQ_Ref<KOT_Platform_Window> first(platform_window());
    first->KOI_update_to_frame_autosave_name(name.get());
    first->KOI_update_to_frame_do_display({{40, 60}, {440, 360}}, 0);
  }
  ZQ_Ref<KOT_Platform_Window> second(platform_window());
  // The frame of a new window, kept to show that an unknown name changes nothing.
  const KOT_Rectangle before = second->get_KOI_frame();
  ZQ_Ref<KOF_String> unknown(KOF_new_string("ZQT_window_test_never_kept"));
  second->KOI_update_to_frame_using_name(unknown.get());  // nothing kept: unchanged
  EXPECT_EQ(second->get_KOI_frame().maximum.x, before.maximum.x);
  second->KOI_update_to_frame_using_name(name.get());
  // The second window already has the frame, so the entry can go before the checks. If it stayed,
  // the shared preferences would carry it into later tests.
  preferences->KOF_remove_object_for_key(key.get());
  EXPECT_EQ(second->get_KOI_frame().minimum.x, 40);
  EXPECT_EQ(second->get_KOI_frame().minimum.y, 60);
  EXPECT_EQ(second->get_KOI_frame().maximum.x, 440);
  EXPECT_EQ(second->get_KOI_frame().maximum.y, 360);
  // The layer keeps a width where the toolkit keeps two corners: 440 - 40 = 400.
  EXPECT_EQ(second->get_KOT_platform_window()->frame.width, 400);
}

TEST(Window, SheetResponsesBecomeAnswers) {
  ZQ_Ref<KOT_Platform_Window> parent(platform_window());
  ZQ_Ref<ZQT_Answer_Target> target(new ZQT_Answer_Target);
  target->KOF_init();
  // In this order the responses become the answers 0, 2, 1, 3 and 0: 1000 and 0 both count as no
  // button, and -1000, -1001 and -1002 are 1, 2 and 3.
  const int64_t responses[] = {1000, -1001, -1000, -1002, 0};
  for (int64_t response : responses) {
    ZQ_Ref<KOT_Platform_Window> sheet(platform_window());
    // The context is handed back with the answer untouched. The parent serves as one here only
    // because it is easy to recognise.
    parent->KOI_begin_sheet_target_action_context(sheet.get(), target.get(), ZQ_SEL("ZQT_answer:"), parent.get());
    EXPECT_EQ(parent->get_KOI_attached_sheet(), sheet.get());
    EXPECT_TRUE(sheet->get_KOI_is_sheet());
    parent->KOI_end_sheet_return_code(sheet.get(), response);
    // The second end must not answer again: five sheets leave five codes, not ten.
    parent->KOI_end_sheet_return_code(sheet.get(), response);  // already ended
    EXPECT_EQ(parent->get_KOI_attached_sheet(), nullptr);
  }
  EXPECT_EQ(target->codes, (std::vector<uint32_t>{0, 2, 1, 3, 0}));
  EXPECT_EQ(target->contexts[0], parent.get());
  // A window that goes away ends its sheet without a button, once.
  ZQ_Ref<KOT_Platform_Window> sheet(platform_window());
  // A plain pointer and not a ZQ_Ref, because the test itself has to drop the last reference while
  // the sheet is still shown.
  KOT_Platform_Window *short_lived = platform_window();
  short_lived->KOI_begin_sheet_target_action_context(sheet.get(), target.get(), ZQ_SEL("ZQT_answer:"), nullptr);
  EXPECT_EQ(sheet->get_KOF_retain_count(), 2u);  // kept while shown
  // Destroying the parent ends the sheet with answer 0, the sixth code after the five from the
  // loop, and lets go of the reference to the sheet that the parent had held.
  short_lived->KOF_release();
  EXPECT_EQ(target->codes.back(), 0u);
  EXPECT_EQ(target->codes.size(), 6u);
  EXPECT_EQ(sheet->get_KOF_retain_count(), 1u);
  EXPECT_FALSE(sheet->get_KOI_is_sheet());
}

ZQP_Native_Event event_of(uint32_t type, double x, char32_t c = 0, uint64_t modifiers = 0) {
  ZQP_Native_Event e;
  e.type = type;
  e.x = x;
  e.modifier_flags = modifiers;
  // The characters are filled in only when one is given, so mouse events carry none.
  if (c) e.characters = e.characters_ignoring_modifiers = std::u32string(1, c);
  return e;
}

TEST(Window, BorderlessWindowIgnoresInputAndNeverLeads) {
  ZQ_Ref<KOT_Borderless_Window> w(static_cast<KOT_Borderless_Window *>(
      (new KOT_Borderless_Window)
          ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {50, 50}}, 15, 2, 0)));
  int delivered = 0;
  // Counts the events that get past the window, so a count of 0 shows that the click was held
  // back.
  w->get_KOT_platform_window()->event_handler = [&](const ZQP_Native_Event &) { ++delivered; };
  // The initializer was given mask 15, but a borderless window has no style bits whatever it is
  // asked for.
  EXPECT_EQ(w->get_KOT_style_mask(), 0u);
  EXPECT_EQ(w->get_KOI_window_level_type(), 1u);
  // Both requests are allowed and simply leave the window neither key nor main.
  w->KOI_make_key_and_order_front();
  w->KOI_make_main_window();
  EXPECT_FALSE(w->get_KOI_is_key() || w->get_KOI_is_main());
  EXPECT_FALSE(w->get_KOI_can_become_key_window());
  w->get_KOT_platform_window()->send_event(event_of(ZQP_EVENT_LEFT_MOUSE_DOWN, 1));
  EXPECT_EQ(delivered, 0);
}

TEST(Window, OverlayDismissesOnOutsideClickEscapeAndCommandW) {
  // The panel only counts its dismissals and stays presented, so one overlay can be dismissed
  // several times in this test.
  ZQ_Ref<ZQT_Panel> panel(new ZQT_Panel);
  panel->KOF_init();
  ZQ_Ref<ZQT_Presenter> presenter(new ZQT_Presenter);
  presenter->KOF_init();
  presenter->panel = panel.get();
  ZQ_Ref<KOT_Overlay_Window> w((new KOT_Overlay_Window)->KOT_init_with_owner_size(presenter.get(), 100, 100));
  std::vector<uint32_t> delivered;
  w->get_KOT_platform_window()->event_handler = [&](const ZQP_Native_Event &e) { delivered.push_back(e.type); };
  EXPECT_FALSE(w->get_KOI_can_become_key_window());
  // Until a presentation mode is set the overlay cannot become key. Here mode 1 allows it.
  w->KOT_set_presentation_mode(1);
  EXPECT_TRUE(w->get_KOI_can_become_key_window());
  ZQP_Window *layer = w->get_KOT_platform_window();
  layer->send_event(event_of(ZQP_EVENT_LEFT_MOUSE_DOWN, 10));   // on the panel
  layer->send_event(event_of(ZQP_EVENT_LEFT_MOUSE_DOWN, 80));   // outside: dismissed
  layer->send_event(event_of(ZQP_EVENT_MOUSE_MOVED, 80));       // dropped
  layer->send_event(event_of(ZQP_EVENT_KEY_DOWN, 0, U'w'));     // plain w: delivered
  // The same letter as before; the Command modifier alone turns it from text to deliver into a
  // dismissal.
  layer->send_event(event_of(ZQP_EVENT_KEY_DOWN, 0, U'w', ZQP_MODIFIER_COMMAND));
  // 27 is the character code of Escape.
  layer->send_event(event_of(ZQP_EVENT_KEY_DOWN, 0, 27));
  // One each for the outside click, Command-W and Escape. The moved mouse was dropped without
  // dismissing anything, and what dismisses is not delivered as well: only the click on the panel
  // and the plain w are in the list.
  EXPECT_EQ(panel->dismissed, 3);
  EXPECT_EQ(delivered, (std::vector<uint32_t>{ZQP_EVENT_LEFT_MOUSE_DOWN, ZQP_EVENT_KEY_DOWN}));
  // The view look-up by name answers the window itself for its own name,
  // directly and sent by name.
  ZQ_Ref<KOF_String> name(owned("overlay"));
  w->KOI_update_to_registration_name(name.get());
  // Differs from the registered name in its last letter only, so a match on part of the name would
  // be noticed.
  ZQ_Ref<KOF_String> other(owned("overlaz"));
  struct Case {
    KOF_String *name;
    ZQ_Root *expected;
  } cases[] = {{name.get(), w.get()}, {other.get(), nullptr}, {nullptr, nullptr}};
  for (const Case &c : cases) {
    EXPECT_EQ(w->KOI_view_with_registration_name(c.name), c.expected);
    // An address that no object has. If the call did not write its result, this value would remain
    // and fail the check, where a null start would pass for the null answers.
    ZQ_Root *sent = reinterpret_cast<ZQ_Root *>(1);
    KOF_String *argument = c.name;
    // The array holds the addresses of the arguments and not the arguments themselves, hence the
    // local variable for the name.
    void *args[1] = {&argument};
    ASSERT_TRUE(w->KOF_perform_selector_with_arguments(ZQ_SEL("KOI_view_with_registration_name:"), "@@", args, &sent));
    EXPECT_EQ(sent, c.expected);
  }
}

class Alerts : public ::testing::Test {
 protected:
  // Queued answers and history belong to the layer and outlast a test. An answer left over would
  // be taken by the first alert of the next test, so the queue is cleared on both sides.
  void SetUp() override {
    ZQP_alert_clear_answers();
    ZQP_alert_clear_history();
  }
  void TearDown() override { ZQP_alert_clear_answers(); }
  ZQ_Ref<KOF_String> title{owned("Revert?")}, message{owned("Changes are lost.")};
  ZQ_Ref<KOF_String> one{owned("Revert")}, two{owned("Cancel")}, three{owned("Other")};
};

TEST_F(Alerts, ModalAnswersByButtonAndClosedGivesZero) {
  // Answers count the buttons that are shown, from 1. The default title is null here, so Cancel is
  // the only button and its answer is 1, although it was passed as the alternate title.
  ZQP_alert_queue_answer(1);
  EXPECT_EQ(KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
                title.get(), message.get(), nullptr, two.get(), nullptr),
            1u);
  auto shown = ZQP_alert_history();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].alert.buttons, std::vector<std::string>{"Cancel"});
  EXPECT_EQ(shown[0].alert.message_text, "Revert?");
  EXPECT_EQ(shown[0].alert.informative_text, "Changes are lost.");
  ZQP_alert_queue_answer(3);
  EXPECT_EQ(KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
                title.get(), message.get(), one.get(), two.get(), three.get()),
            3u);
  // The two-button form answers the same way and shows only those two.
  ZQP_alert_queue_answer(2);
  EXPECT_EQ(KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title(
                title.get(), message.get(), one.get(), two.get()),
            2u);
  EXPECT_EQ(ZQP_alert_history().back().alert.buttons, (std::vector<std::string>{"Revert", "Cancel"}));
  // Closed without a button, or nothing queued: 0, never the first button.
  ZQP_alert_queue_answer(0);
  // The queued 0 stands for an alert closed without a button. The next call finds the queue empty
  // and must give the same result.
  EXPECT_EQ(KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
                title.get(), message.get(), one.get(), two.get(), three.get()),
            0u);
  EXPECT_EQ(KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
                title.get(), message.get(), one.get(), two.get(), three.get()),
            0u);
  // Titles may be wide strings as well as plain ones. Every other text is null here, which the
  // call has to accept.
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8("Wide"));
  KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
      wide.get(), nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(ZQP_alert_history().back().alert.message_text, "Wide");
}

TEST_F(Alerts, SheetCallbackGetsExactlyOneCallWithItsAnswer) {
  ZQ_Ref<KOT_Platform_Window> window(platform_window());
  ZQ_Ref<ZQT_Answer_Target> target(new ZQT_Answer_Target);
  target->KOF_init();
  // The callback is held by this reference alone until the sheet begins. The count of 1 checked
  // after the answer shows that the sheet has given its own reference back.
  ZQ_Ref<KOT_Answer_Callback> callback((new KOT_Answer_Callback)->KOT_init_with_target_action(target.get(), ZQ_SEL("ZQT_answer:")));
  ZQP_alert_queue_answer(3);
  KOI_Alert::
      KOI_begin_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window_result(
          title.get(), message.get(), one.get(), two.get(), three.get(), window.get(), callback.get());
  EXPECT_TRUE(target->codes.empty());  // answers later
  EXPECT_NE(window->get_KOT_platform_window()->attached_sheet(), nullptr);  // the alert panel
  // The completion arrives through the run loop, not from the call above. Several passes give it
  // time to arrive, and would also bring out a second call if there were one.
  for (int i = 0; i < 3; ++i) ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, 0);
  EXPECT_EQ(target->codes, std::vector<uint32_t>{3});
  EXPECT_EQ(callback->get_KOT_result_code(), 3u);
  EXPECT_EQ(callback->get_KOF_retain_count(), 1u);  // the completion let go
  // No answer queued: closed, answer 0, still exactly one call.
  KOI_Alert::
      KOI_begin_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window_result(
          title.get(), message.get(), one.get(), two.get(), nullptr, window.get(), callback.get());
  for (int i = 0; i < 3; ++i) ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, 0);
  // The same callback served both sheets: 3 from the first and 0 from the second, with no call in
  // between.
  EXPECT_EQ(target->codes, (std::vector<uint32_t>{3, 0}));
  EXPECT_TRUE(ZQP_alert_history().back().as_sheet);
}

TEST_F(Alerts, BlockingSheetReturnsAfterItsCompletionAndNeverHangs) {
  ZQ_Ref<KOT_Platform_Window> window(platform_window());
  ZQP_alert_queue_answer(2);
  EXPECT_EQ(KOI_Alert::
                KOI_run_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window(
                    title.get(), message.get(), one.get(), two.get(), nullptr, window.get()),
            2u);
  // The blocking form returns only after the sheet is gone, so the window can take another one at
  // once.
  EXPECT_EQ(window->get_KOI_attached_sheet(), nullptr);
  EXPECT_EQ(ZQP_alert_history().size(), 1u);  // recorded by the completion before returning
  // With no answer queued, waiting for a button would never end. The sheet is closed instead and
  // the answer is 0.
  EXPECT_EQ(KOI_Alert::
                KOI_run_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window(
                    title.get(), message.get(), one.get(), two.get(), nullptr, window.get()),
            0u);
  // A model window has no layer window: the sheet ends closed.
  ZQ_Ref<KOI_Window> model((new KOI_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      {{0, 0}, {10, 10}}, 1, 2, 0));
  ZQP_alert_queue_answer(1);
  // The queued 1 is not what comes back: without a layer window no button can be pressed, so the
  // answer is 0. TearDown clears the queue afterwards.
  EXPECT_EQ(KOI_Alert::
                KOI_run_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window(
                    title.get(), nullptr, one.get(), nullptr, nullptr, model.get()),
            0u);
}

// The two tables read the same numbers differently. A sheet response of 1000 means no button,
// while alert responses count buttons upwards from 1000: 1002 - 1000 + 1 = 3. Alert responses
// below 1000, such as 999 or -1000, give 0.
TEST(AnswerCodes, SheetAndAlertTables) {
  EXPECT_EQ(KOT_answer_of_sheet_response(1000), 0u);
  EXPECT_EQ(KOT_answer_of_sheet_response(-1001), 2u);
  EXPECT_EQ(KOT_answer_of_alert_response(1002), 3u);
  EXPECT_EQ(KOT_answer_of_alert_response(-1000), 0u);
  EXPECT_EQ(KOT_answer_of_alert_response(999), 0u);
}

}  // namespace

// The application object the helper's tests stand on: answers a key window
// and records activation.
class ZQT_Modal_Application : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Modal_Application)
 public:
  ZQ_Root *key = nullptr;
  int activations = 0;
  ZQ_Root *key_window() { return key; }
  // Empty because the tests only ask who answers this action and never send it.
  void print_page(ZQ_Root *) {}
};
// A responder that answers one action.
class ZQT_Responder : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Responder)
 public:
  // A plain pointer that owns nothing, so two responders can point at each other without keeping
  // each other alive.
  ZQ_Root *next = nullptr;
  ZQ_Root *next_responder() { return next; }
  void copy_text(ZQ_Root *) {}
};
namespace {
const ZQ_Method_Entry k_modal_application_methods[] = {
    ZQ_METHOD("get_KOT_key_window", &ZQT_Modal_Application::key_window),
    ZQ_METHOD("ZQT_print_page:", &ZQT_Modal_Application::print_page)};
const ZQ_Method_Entry k_responder_methods[] = {ZQ_METHOD("get_KOI_next_responder", &ZQT_Responder::next_responder)};
// Lists only what the derived class adds. The look-up of the next responder is in the table of
// ZQT_Responder, which is named as the parent below.
const ZQ_Method_Entry k_copying_responder_methods[] = {ZQ_METHOD("ZQT_copy_text:", &ZQT_Responder::copy_text)};
}  // namespace
ZQ_DEFINE_CLASS(ZQT_Modal_Application, ZQ_Root, k_modal_application_methods, {})
ZQ_DEFINE_CLASS(ZQT_Responder, ZQ_Root, k_responder_methods, {})
class ZQT_Copying_Responder : public ZQT_Responder {
  ZQ_DECLARE_CLASS(ZQT_Copying_Responder)
};
ZQ_DEFINE_CLASS(ZQT_Copying_Responder, ZQT_Responder, k_copying_responder_methods, {})

namespace {

// Puts a test application into the shared helper for one scope. The members are set up in this
// order: the helper first, because the old application is read through it, and that before the
// constructor body replaces it. The destructor puts the old one back while the test application
// still exists.
struct Helper_Application {
  KOT_Application_Helper *helper = KOT_Application_Helper::get_KOT_shared_application_helper();
  ZQ_Ref<ZQT_Modal_Application> application{static_cast<ZQT_Modal_Application *>((new ZQT_Modal_Application)->KOF_init())};
  ZQ_Root *saved = helper->get_KOT_application();
  Helper_Application() { helper->set_KOT_application(application.get()); }
  ~Helper_Application() { helper->set_KOT_application(saved); }
};

TEST(ApplicationHelper, TargetForActionWalksTheResponderChainThenWindowAndApplication) {
  Helper_Application app;
  ZQ_Ref<KOT_Platform_Window> window(platform_window());
  ZQ_Ref<ZQT_Responder> first(static_cast<ZQT_Responder *>((new ZQT_Responder)->KOF_init()));
  ZQ_Ref<ZQT_Copying_Responder> second(static_cast<ZQT_Copying_Responder *>((new ZQT_Copying_Responder)->KOF_init()));
  // The chain is first, then second. Only the second answers the copy action, so finding it takes
  // one step along the chain.
  first->next = second.get();
  window->set_KOI_first_responder(first.get());
  app.application->key = window.get();
  KOT_Application_Helper *helper = app.helper;
  // The four questions go one step further each time: a responder in the chain, the key window,
  // the application, and then nobody, which gives null.
  EXPECT_EQ(helper->KOT_target_for_action_from(ZQ_SEL("ZQT_copy_text:"), nullptr), second.get());
  EXPECT_EQ(helper->KOT_target_for_action_from(ZQ_SEL("KOI_order_out"), nullptr), window.get());
  EXPECT_EQ(helper->KOT_target_for_action_from(ZQ_SEL("ZQT_print_page:"), nullptr), app.application.get());
  EXPECT_EQ(helper->KOT_target_for_action_from(ZQ_SEL("ZQT_nobody_answers:"), nullptr), nullptr);
  second->next = first.get();  // a chain that loops back ends the walk, it does not hang
  EXPECT_EQ(helper->KOT_target_for_action_from(ZQ_SEL("ZQT_print_page:"), nullptr), app.application.get());
  // Without a key window only the application is asked.
  app.application->key = nullptr;
  // The second responder still answers this action, but it is reached through the key window, so
  // the result is null.
  EXPECT_EQ(helper->KOT_target_for_action_from(ZQ_SEL("ZQT_copy_text:"), nullptr), nullptr);
  // Activating without an activation of the application's own orders the key window front.
  app.application->key = window.get();
  // The window is taken off the screen first, so that its being visible and key below can only
  // come from the activation.
  window->KOI_order_out();
  helper->KOT_activate_ignoring_other_apps(1);
  EXPECT_TRUE(window->get_KOI_is_visible() && window->get_KOI_is_key());
  // The responders are declared after the window and so are released before it. The window lets go
  // of them here, while they still exist.
  window->set_KOI_first_responder(nullptr);
}

TEST(ApplicationHelper, ModalRunEndsByStopByCloseAndWhenNothingCanEndIt) {
  KOT_Application_Helper *helper = KOT_Application_Helper::get_KOT_shared_application_helper();
  ZQ_Ref<KOT_Platform_Window> window(platform_window());
  ZQP_Run_Loop &loop = ZQP_Run_Loop::current();
  // Stopped from a request that runs during the modal run.
  ZQ_Root *seen = nullptr;
  // Scheduled in the modal panel mode, so it waits until the modal run below is turning the loop.
  // The modal window is noted before the stop, because after the run it is null again.
  loop.perform([&] { seen = helper->get_KOT_modal_window(); helper->KOT_stop_modal(); }, nullptr, "stop", nullptr, 0,
               ZQP_MODE_MODAL_PANEL);
  EXPECT_EQ(helper->KOT_run_modal_for_window(window.get()), KOT_MODAL_RESPONSE_STOP);
  EXPECT_EQ(seen, window.get());
  // A stop ends the run but does not take the window off the screen.
  EXPECT_TRUE(window->get_KOI_is_visible() && window->get_KOI_is_key());
  EXPECT_EQ(helper->get_KOT_modal_window(), nullptr);
  // Closed by its user: the run ends without a stop.
  loop.perform([&] { window->KOI_order_out(); }, nullptr, "close", nullptr, 0, ZQP_MODE_MODAL_PANEL);
  // The run notices that its window is no longer shown and ends with the abort response.
  EXPECT_EQ(helper->KOT_run_modal_for_window(window.get()), KOT_MODAL_RESPONSE_ABORT);
  // Nothing scheduled that could end it: it returns rather than hangs.
  EXPECT_EQ(helper->KOT_run_modal_for_window(window.get()), KOT_MODAL_RESPONSE_ABORT);
  // Nested runs: a stop ends the inner run only; a stop outside any run is forgotten.
  helper->KOT_stop_modal();
  // The stop just before this came outside any run. Had it been remembered, the outer run would
  // end before its request had started the inner one.
  ZQ_Ref<KOT_Platform_Window> inner_window(platform_window());
  int32_t inner = 0;
  loop.perform(
      [&] {
        // Scheduled from inside the outer request, so that it runs while the inner run is turning
        // the loop and ends that one.
        loop.perform([&] { helper->KOT_stop_modal(); }, nullptr, "stop inner", nullptr, 0, ZQP_MODE_MODAL_PANEL);
        inner = helper->KOT_run_modal_for_window(inner_window.get());
        // When the inner run is over, the outer window is the modal one again. It needs a stop of
        // its own, which follows.
        EXPECT_EQ(helper->get_KOT_modal_window(), window.get());
        helper->KOT_stop_modal();
      },
      nullptr, "outer", nullptr, 0, ZQP_MODE_MODAL_PANEL);
  // This call sets everything above in motion: the outer request runs inside it, and the inner run
  // starts and ends before it returns.
  EXPECT_EQ(helper->KOT_run_modal_for_window(window.get()), KOT_MODAL_RESPONSE_STOP);
  EXPECT_EQ(inner, KOT_MODAL_RESPONSE_STOP);
  // Without a window there is nothing to run for, so the call returns the abort response.
  EXPECT_EQ(helper->KOT_run_modal_for_window(nullptr), KOT_MODAL_RESPONSE_ABORT);
}

}  // namespace
