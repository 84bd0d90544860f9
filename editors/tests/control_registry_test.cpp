// The control registry: registry names of inspectors and sub-inspectors,
// connections by name, the key-view order and loop, the inspector's look-up
// by registration name and setting a field's text from another thread.
#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/documents/hk_sample_book.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/ui/window/zqp_main_thread.h"
#include "platform/ui/zqp_clock.h"
#include "platform/ui/zqp_run_loop.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

// A sub-inspector class of the tests ("S" of the names below).
class HKET_S : public HKE_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKET_S)
};
ZQ_DEFINE_CLASS(HKET_S, HKE_Editor_Surrogate, {}, {})

// A host inspector class ("H") whose key views are the views a test gives.
class HKET_H : public HKE_Editor {
  ZQ_DECLARE_CLASS(HKET_H)
 public:
  // Borrowed pointers: the host keeps no reference, so a test has to hold the views in its own
  // ZQ_Refs for as long as the host may collect them.
  std::vector<ZQ_Root *> key_views;
  // The views go through HKE_append_key_view instead of straight into the list, so its filter on
  // null, hidden and window-less views applies here as well. They are handed over in the test's
  // order, and the loop does the sorting afterwards.
  void HKE_collect_key_views(KOF_Object_Array *list) override {
    for (ZQ_Root *view : key_views) HKE_append_key_view(list, view);
  }
};
ZQ_DEFINE_CLASS(HKET_H, HKE_Editor, {}, {})

namespace control_registry_test {

ZQ_Ref<HKET_H> new_host(uint32_t index = 0) {
  return ZQ_Ref<HKET_H>(static_cast<HKET_H *>((new HKET_H)->KOT_init_with_user_facility_index(nullptr, index)));
}

// A null string becomes the text "<nil>", so a missing name shows up as a readable mismatch in the
// failed comparison.
std::string text_of(KOF_String *s) { return s ? KOF_text(s) : std::string("<nil>"); }

// The frame is built from two corners, so a view at (10, 100) reaches to (30, 110). Only the
// window pointer is set here and the view is not put into a view tree; a null window gives a view
// outside any window.
ZQ_Ref<KOI_View> view_at(double x, double y, ZQ_Root *window) {
  ZQ_Ref<KOI_View> view((new KOI_View)->KOI_init_with_frame({{x, y}, {x + 20, y + 10}}));
  view->set_KOI_window(window);
  return view;
}

}  // namespace control_registry_test

using namespace control_registry_test;

TEST(ControlRegistry, SubInspectorNamesJoinClassIndexAndHostName) {
  ZQ_Ref<HKET_H> host = new_host();
  EXPECT_EQ(text_of(host->get_HKE_control_registry()->get_KOT_registry_name()), "HKET_H");
  // The expected name is the sub-inspector's class, then the index in decimal, then the host's
  // registry name: index 2 gives HKET_S + 2 + HKET_H. Index 0 is left out altogether, so the first
  // case has no digit in it.
  const struct {
    uint32_t index;
    const char *name;
  } cases[] = {{0, "HKET_SHKET_H"}, {2, "HKET_S2HKET_H"}, {12, "HKET_S12HKET_H"}};
  for (const auto &c : cases) {
    ZQ_Ref<HKE_Editor_Surrogate> sub(
        HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(HKET_S::KOF_class_record(), host.get(), c.index));
    ASSERT_TRUE(sub);
    EXPECT_EQ(text_of(sub->get_HKE_control_registry()->get_KOT_registry_name()), c.name);
    ZQ_Ref<KOF_String> own(KOF_new_string(c.name));
    // The sub-inspector is asked for its own full name and has to answer itself, which ties the
    // look-up to the same string that the registry built.
    EXPECT_EQ(sub->KOT_editor_for_registration_name(own.get()), sub.get());
  }
  // The index of an inspector is written in decimal too.
  ZQ_Ref<HKET_H> eleventh = new_host(11);
  EXPECT_EQ(text_of(eleventh->get_HKE_control_registry()->get_KOT_registry_name()), "HKET_H11");
}

TEST(ControlRegistry, UnregisteredNamesConnectNothingAndPrefixesDoNotMatch) {
  ZQ_Ref<HKET_H> host = new_host();
  HKE_Editor_Control_Registry *registry = host->get_HKE_control_registry();
  ZQ_Root *outlet = nullptr;
  // The name's length travels beside it: "name_text_field" has 15 characters. A changed name needs
  // its number changed too.
  registry->KOI_register_component_length_outlet_action("name_text_field", 15, &outlet, nullptr);
  // This comes after the registrations and before the first connection or hand-written component,
  // the same order in each registry set-up of these tests.
  registry->KOI_remove_all_components();
  ZQ_Ref<KOF_String> other(KOF_new_string("other_text_field"));
  ZQ_Ref<KOF_String> prefix(KOF_new_string("name_text"));
  host->KOI_connect_view_named_context(nullptr, other.get(), 0);
  host->KOI_connect_view_named_context(nullptr, prefix.get(), 0);
  EXPECT_EQ(registry->KOT_state_of_component_at(0), static_cast<uint32_t>(KOT_COMPONENT_REGISTERED));
  EXPECT_EQ(outlet, nullptr);
  ZQ_Ref<KOF_String> name(KOF_new_string("name_text_field"));
  // The view passed is null, yet the matching name moves the state from registered to connected.
  // The state therefore tells that the name was reached, not that a view is present.
  host->KOI_connect_view_named_context(nullptr, name.get(), 0);
  EXPECT_EQ(registry->KOT_state_of_component_at(0), static_cast<uint32_t>(KOT_COMPONENT_CONNECTED));
  // The inspector answers its own registry name, never a prefix of it.
  ZQ_Ref<KOF_String> own(KOF_new_string("HKET_H"));
  ZQ_Ref<KOF_String> shorter(KOF_new_string("HKET_"));
  // Index 0 is not written into a registry name, so "HKET_H0" is no second spelling of "HKET_H"
  // and has to miss.
  ZQ_Ref<KOF_String> longer(KOF_new_string("HKET_H0"));
  EXPECT_EQ(host->KOT_editor_for_registration_name(own.get()), host.get());
  EXPECT_EQ(host->KOT_editor_for_registration_name(shorter.get()), nullptr);
  EXPECT_EQ(host->KOT_editor_for_registration_name(longer.get()), nullptr);
  // Once released, nothing is found.
  host->HKE_clear_host_view();
  EXPECT_EQ(registry->KOI_final_component_named(name.get()), nullptr);  // its component is nil
  registry->KOI_release_registrations();
  // All ones is the answer for an index that has no component, so after the release index 0 reads
  // as absent instead of as registered.
  EXPECT_EQ(registry->KOT_state_of_component_at(0), 0xFFFFFFFFu);
}

TEST(KeyViews, OrderAndTrim) {
  ZQ_Ref<KOI_Window> window((new KOI_Window)->KOF_init());
  ZQ_Ref<KOI_View> upper = view_at(10, 100, window.get());
  // Vertical positions grow upwards: the view at y 100 comes before the one at y 20, and at equal
  // y the smaller x comes first.
  ZQ_Ref<KOI_View> lower = view_at(10, 20, window.get());
  ZQ_Ref<KOI_View> left = view_at(0, 20, window.get());
  ZQ_Root *u = upper.get(), *l = lower.get(), *le = left.get();
  // The comparators take the addresses of the pointers, the form in which a C sort hands over its
  // elements, hence the plain variables u, l and le.
  EXPECT_EQ(HKE_compare_key_views(&u, &l), HKE_KEY_VIEW_FIRST);
  EXPECT_EQ(HKE_compare_key_views(&l, &u), HKE_KEY_VIEW_SECOND);
  // The flipped comparator turns the vertical order round: the same pair that gave "first" now
  // gives "second".
  EXPECT_EQ(HKE_compare_key_views_flipped(&u, &l), HKE_KEY_VIEW_SECOND);
  EXPECT_EQ(HKE_compare_key_views(&le, &l), HKE_KEY_VIEW_FIRST);
  EXPECT_EQ(HKE_compare_key_views(&l, &l), HKE_KEY_VIEWS_SAME);
  ZQ_Root *objects[] = {u, l};
  EXPECT_EQ(HKE_index_of_object(l, objects, 2), 1u);
  // A missing object is answered with the count itself, here 2, so callers compare the result with
  // the count before they use it. With a count of 0 the answer is 0, even though u stands in the
  // first slot.
  EXPECT_EQ(HKE_index_of_object(le, objects, 2), 2u);
  EXPECT_EQ(HKE_index_of_object(u, objects, 0), 0u);
  ZQ_Ref<KOF_Object_Array> list((new KOF_Object_Array)->KOF_init_with_capacity(4));
  list->set_KOF_ownership_mode(0);
  list->KOF_object_array_append_element(nullptr);
  list->KOF_object_array_append_element(u);
  // The list holds a null and one view and ends at length 0, not 1: the null goes, and a view left
  // alone goes with it.
  HKE_trim_key_view_list(list.get());
  EXPECT_EQ(list->length, 0u);
  // Hidden, window-less and unfocusable views are not appended.
  ZQ_Ref<KOI_View> hidden = view_at(0, 0, window.get());
  hidden->set_KOI_is_hidden(1);
  ZQ_Ref<KOI_View> loose = view_at(0, 0, nullptr);
  HKE_append_key_view(list.get(), hidden.get());
  HKE_append_key_view(list.get(), loose.get());
  HKE_append_key_view(list.get(), nullptr);
  HKE_append_key_view(list.get(), u);
  ASSERT_EQ(list->length, 1u);
  EXPECT_EQ(list->elements[0], u);
}

TEST(KeyViews, TheLoopRunsFromTheUpperControlAndALoneControlIsFirstResponder) {
  ZQ_Ref<KOI_Window> window((new KOI_Window)->KOF_init());
  ZQ_Ref<KOI_View> tab = view_at(0, 0, window.get());
  ZQ_Ref<KOI_View> upper = view_at(10, 100, window.get());
  ZQ_Ref<KOI_View> lower = view_at(10, 20, window.get());
  ZQ_Ref<HKET_H> host = new_host();
  // The loop is built in the window of the current tab view. That view itself is not among the key
  // views and so takes no place in the loop.
  host->set_KOT_current_tab_view(tab.get());
  // Given in the wrong order on purpose, so the upper view can become first responder only if the
  // building step sorts the list.
  host->key_views = {lower.get(), upper.get()};
  host->KOT_did_show_editor();
  EXPECT_TRUE(host->get_HKE_key_view_loop_built());
  EXPECT_EQ(window->get_KOI_initial_first_responder(), upper.get());
  EXPECT_EQ(upper->get_KOI_next_key_view(), lower.get());
  EXPECT_EQ(lower->get_KOI_next_key_view(), upper.get());

  ZQ_Ref<KOI_Window> other((new KOI_Window)->KOF_init());
  ZQ_Ref<KOI_View> lone = view_at(5, 5, other.get());
  ZQ_Ref<KOI_View> other_tab = view_at(0, 0, other.get());
  ZQ_Ref<HKET_H> single = new_host();
  single->set_KOT_current_tab_view(other_tab.get());
  single->key_views = {lone.get()};
  single->HKE_build_key_view_loop();
  EXPECT_EQ(other->get_KOI_initial_first_responder(), lone.get());
  // A lone control becomes the first responder but is not linked to itself; its next key view
  // stays null.
  EXPECT_EQ(lone->get_KOI_next_key_view(), nullptr);

  // A shown view outside any window builds nothing yet.
  ZQ_Ref<KOI_View> loose = view_at(0, 0, nullptr);
  ZQ_Ref<HKET_H> later = new_host();
  later->set_KOT_current_tab_view(loose.get());
  later->KOT_did_show_editor();
  EXPECT_FALSE(later->get_HKE_key_view_loop_built());
}

namespace control_registry_test {

// An inspector whose registry holds one final text field.
struct Field_Scene {
  ZQ_Ref<HKET_H> host = new_host();
  // The field is made through the exposed class instead of with new, then initialised as a view
  // and cast back to a text field.
  ZQ_Ref<KOI_Text_Field> field{static_cast<KOI_Text_Field *>(
      static_cast<KOI_View *>(KOI_Text_Field::KOI_exposed_class()->KOF_alloc())->KOI_init_with_frame({{0, 0}, {80, 20}}))};
  ZQ_Ref<KOF_String> name{KOF_new_string("name_text_field")};
  ZQ_Root *outlet = nullptr;
  Field_Scene() {
    HKE_Editor_Control_Registry *registry = host->get_HKE_control_registry();
    ZQ_Ref<KOF_Object_Array> holder((new KOF_Object_Array)->KOF_init_with_capacity(1));
    // Registered with a collector array where the other tests give an outlet. As the single
    // registration it takes slot 0, the slot written by hand below.
    registry->KOI_register_component_length_collector_action("name_text_field", 15, holder.get(), nullptr);
    registry->KOI_remove_all_components();
    // The element itself is the component (as a native control is).
    registry->components->elements[0] = field.get();
    // Component and state are set together because no connect call runs here. A field in the slot
    // whose state still said registered would not match what a real connection leaves.
    registry->states->elements[0] = KOT_COMPONENT_CONNECTED;
    host->HKE_clear_host_view();
  }
};

}  // namespace control_registry_test

TEST(FieldText, ModesOnTheMainThread) {
  // The thread is marked as the main one before the text is set, because the setter behaves
  // differently for a caller on another thread, as the next two tests show.
  ZQP_mark_main_thread();
  Field_Scene scene;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("42"));
  // The answer is the field that was found under the name; an unknown name answers null, as
  // checked below.
  EXPECT_EQ(scene.host->KOT_set_field_text_named_mode(text.get(), scene.name.get(), HKE_FIELD_TEXT_VALUE_ONLY),
            scene.field.get());
  ASSERT_TRUE(scene.field->KOI_widestring_value());
  EXPECT_EQ(scene.field->KOI_widestring_value()->KOF_utf8_value(), "42");
  ZQ_Ref<KOF_String> unknown(KOF_new_string("other_text_field"));
  EXPECT_EQ(scene.host->KOT_set_field_text_named_mode(text.get(), unknown.get(), 1), nullptr);
  ZQP_unmark_main_thread();
}

TEST(FieldText, FromAnotherThreadWhileTheMainLoopTurns) {
  ZQP_mark_main_thread();
  Field_Scene scene;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("served"));
  // The flag ends the loop below, whose turns last at most 0.01 s each, so it is looked at again
  // even when no event arrives. The plain answer pointer needs no atomic, since it is read only
  // after the join.
  std::atomic<bool> done{false};
  ZQ_Root *answer = nullptr;
  std::thread worker([&] {
    answer = scene.host->KOT_set_field_text_named_mode(text.get(), scene.name.get(), HKE_FIELD_TEXT_VALUE_ONLY);
    done = true;
  });
  while (!done) ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, ZQP_clock_now() + 0.01);
  worker.join();
  EXPECT_EQ(answer, scene.field.get());
  ASSERT_TRUE(scene.field->KOI_widestring_value());
  EXPECT_EQ(scene.field->KOI_widestring_value()->KOF_utf8_value(), "served");
  ZQP_unmark_main_thread();
}

TEST(FieldText, WithTheMainThreadBlockedItReturnsAfterItsWait) {
  ZQP_mark_main_thread();
  Field_Scene scene;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("late"));
  ZQ_Root *answer = nullptr;
  // The main thread joins the worker without turning its loop.
  std::thread worker([&] {
    answer = scene.host->KOT_set_field_text_named_mode(text.get(), scene.name.get(), HKE_FIELD_TEXT_VALUE_ONLY);
  });
  // The join returns only if the setter gives up waiting for the main thread by itself; an
  // unlimited wait would hang the test here.
  worker.join();
  // The field is answered although its text was not changed: the result says that the name was
  // found, not that the value arrived.
  EXPECT_EQ(answer, scene.field.get());
  KOF_Widestring *value = scene.field->KOI_widestring_value();
  EXPECT_TRUE(!value || value->KOF_utf8_value() != "late");
  // The withdrawn change never runs later.
  ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, 0);
  // The value is fetched again after the loop has turned once, since a change that had stayed
  // queued would show up only now.
  value = scene.field->KOI_widestring_value();
  EXPECT_TRUE(!value || value->KOF_utf8_value() != "late");
  ZQP_unmark_main_thread();
}

TEST(PublicRegistration, ReportsAndLeavesTheRecursionFormToSubclasses) {
  ZQ_Ref<HKET_H> host = new_host();
  const std::string plain = stderr_of([&] { host->register_with_name(nullptr, "x_button"); });
  // Searching for a part of the output leaves the rest of the logged line free to change.
  EXPECT_NE(plain.find("Method not being mapped."), std::string::npos);
  ZQ_Ref<KOF_String> name(KOF_new_string("x_button"));
  const std::string recursion = stderr_of([&] { host->register_with_name_recursion_index(nullptr, name.get(), 0); });
  EXPECT_NE(recursion.find("Public method needs to be overloaded by third party"), std::string::npos);
}

TEST(ControlRegistry, PublicControlsReachAnInspectorByName) {
  ZQ_Ref<HKET_H> host = new_host();
  HKE_Editor_Control_Registry *registry = host->get_HKE_control_registry();
  ZQ_Root *field = nullptr;
  ZQ_Root *table = nullptr;
  // The table is registered first although it is connected second. The checks below find their
  // slots by name, so they do not lean on this order.
  registry->KOI_register_component_length_outlet_action("data_table", 10, &table, nullptr);
  registry->KOI_register_component_length_outlet_action("size_stepper", 12, &field, nullptr);
  registry->KOI_remove_all_components();
  ZQ_Ref<KOF_String> stepper(KOF_new_string("size_stepper"));
  ZQ_Ref<KOF_String> data(KOF_new_string("data_table"));
  // The connections public controls and data tables send to their page's
  // controller, which here is an inspector (not a name registry).
  HK_connect_to_name_registry(host.get(), "KOI_connect_public_control:named:context:", nullptr, stepper.get(), 0);
  HK_connect_to_name_registry(host.get(), "KOI_connect_view:named:context:", nullptr, data.get(), 0);
  EXPECT_EQ(registry->KOT_state_of_component_at(static_cast<uint32_t>(registry->HK_index_of_name(stepper.get()))),
            static_cast<uint32_t>(KOT_COMPONENT_CONNECTED));
  EXPECT_EQ(registry->KOT_state_of_component_at(static_cast<uint32_t>(registry->HK_index_of_name(data.get()))),
            static_cast<uint32_t>(KOT_COMPONENT_CONNECTED));
  // A receiver that answers neither is left alone.
  ZQ_Ref<KOF_String> plain(KOF_new_string("plain"));
  // There is no expectation to check: a plain string as receiver passes by the call returning
  // normally.
  HK_connect_to_name_registry(plain.get(), "KOI_connect_view:named:context:", nullptr, data.get(), 0);
}

TEST(ActionProxy, StandsInForADocument) {
  ZQ_Ref<HKE_Editor_Action_Proxy> proxy(static_cast<HKE_Editor_Action_Proxy *>(
      (new HKE_Editor_Action_Proxy)->KOT_init_with_user_facility_index(nullptr, 3)));
  EXPECT_EQ(proxy->KOTN_validate_menu_item(nullptr), 1);
  EXPECT_EQ(proxy->KOTN_inspect_selection(), 0);
  EXPECT_EQ(proxy->get_KOTN_selector_choice(), nullptr);
  // Without a facility, and with the no-inspector flag, no controller is made.
  EXPECT_EQ(proxy->KOTN_inspector_controller(nullptr), nullptr);
  proxy->set_KOT_no_inspector(1);
  EXPECT_EQ(proxy->KOTN_inspector_controller(nullptr), nullptr);
  ZQ_Ref<KOF_String> selector(KOF_new_string("selector"));
  proxy->set_HK_graphic_selector(selector.get());
  // Closing drops both the selector and the owner. The test's own reference keeps the selector
  // string alive past this call.
  proxy->KOT_close_holder();
  EXPECT_EQ(proxy->get_HK_graphic_selector(), nullptr);
  EXPECT_EQ(proxy->get_KOT_owner(), nullptr);
}

// The three plain-text set-ups: one face and size, editable but for logs.
TEST(TextViewSetUp, CodeLogAndProseViews) {
  struct Case {
    void (*set_up)(ZQ_Root *);
    uint8_t editable;
  } const cases[] = {{HKE_set_up_code_view, 1}, {HKE_set_up_log_view, 0}, {HKE_set_up_prose_view, 1}};
  // The font pool has to exist first, as each set-up gives the text view a font whose size is
  // checked below.
  ASSERT_TRUE(HK_ensure_font_pool());
  for (const Case &c : cases) {
    ZQ_Ref<KOI_Scroll_Text_View> scroll(
        static_cast<KOI_Scroll_Text_View *>((new KOI_Scroll_Text_View)->KOI_init_with_frame({{0, 0}, {200, 100}})));
    KOI_Text_View *text = scroll->KOI_text_document_view();
    ASSERT_NE(text, nullptr);
    // The alignment starts at a value other than the expected 0, so the check below proves that
    // the set-up writes it instead of finding it there.
    text->set_KOI_text_alignment_type(2);
    c.set_up(scroll.get());
    // The log view is the one that refuses edits, yet its text stays selectable like that of the
    // other two.
    EXPECT_EQ(text->get_KOI_is_editable(), c.editable);
    EXPECT_EQ(text->get_KOI_is_selectable(), 1);
    EXPECT_EQ(text->get_KOI_text_alignment_type(), 0u);
    KOT_Font *font = text->get_KOI_content_text_font();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->get_KOT_font_size(), 11.0f);
  }
}
