// The editor base: the attach test and its console line, binding to an
// object's edit part, tab switching through the owner, actionable tab
// items and the kind-change guard.
#include "foundation/collections/kof_object_array.h"
#include "foundation/core/zq_method.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/editors/kot_editor.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

namespace editor_test {

// An editor of graphic masters.
class ZQT_Master_Editor : public KOT_Editor {
  // Stands in for a real editor that accepts one kind of object; the two counters let a test see
  // which callbacks ran and how often.
  ZQ_DECLARE_CLASS(ZQT_Master_Editor)
 public:
  int deactivations = 0;
  // An object must derive from this class to be accepted, and the refusal line printed by
  // KOT_can_attach_to ends with its name.
  ZQ_Class *get_KOT_edited_class() override { return KOT_Graphic_Master::KOF_class_record(); }
  void KOT_will_deactivate() override { ++deactivations; }
  void KOT_tab_action(ZQ_Root *) { ++tab_actions; }
  int tab_actions = 0;
};
// Lookup by selector goes through this table, so a tab item whose action is KOT_tab_action:
// depends on this entry to reach the method.
const ZQ_Method_Entry k_master_editor_methods[] = {
    ZQ_METHOD("KOT_tab_action:", &ZQT_Master_Editor::KOT_tab_action),
};
ZQ_DEFINE_CLASS(ZQT_Master_Editor, KOT_Editor, k_master_editor_methods, {})

// An inspector controller that counts the attach requests.
class ZQT_Inspector_Owner : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Inspector_Owner)
 public:
  int attaches = 0;
  // Held without a reference and compared by address, so the test has to keep the object alive
  // until the comparison.
  ZQ_Root *last_object = nullptr;
  void KOT_attach_editor_to_object_sender(ZQ_Root *, ZQ_Root *object, ZQ_Root *) {
    ++attaches;
    last_object = object;
  }
};
// The selector has three parts, one for each parameter and in the same order. The class derives
// from plain ZQ_Root, with no inspector interface, so this entry is how an editor can find the
// method.
const ZQ_Method_Entry k_owner_methods[] = {
    ZQ_METHOD("KOT_attach_editor:to_object:sender:", &ZQT_Inspector_Owner::KOT_attach_editor_to_object_sender),
};
ZQ_DEFINE_CLASS(ZQT_Inspector_Owner, ZQ_Root, k_owner_methods, {})

// An object whose target title names an item of the expert selector.
class ZQT_Titled_Object : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Titled_Object)
 public:
  // Borrowed from the test that sets it. Null makes an object that answers the title selector but
  // has no title to give.
  KOF_String *title = nullptr;
  ZQ_Root *target_title() { return title; }
};
// The registered selector differs from the C++ name: a sender has to ask for get_KOT_target_title,
// not target_title.
const ZQ_Method_Entry k_titled_methods[] = {
    ZQ_METHOD("get_KOT_target_title", &ZQT_Titled_Object::target_title),
};
ZQ_DEFINE_CLASS(ZQT_Titled_Object, ZQ_Root, k_titled_methods, {})

template <class T>
T *made() {
  // The result of KOF_init is cast back to T. The caller owns the new object, which is why the
  // tests hand it straight to a ZQ_Ref.
  return static_cast<T *>((new T)->KOF_init());
}

TEST(Editor, TheRootClassAcceptsEverythingAndAWrongObjectIsRefusedWithItsLine) {
  ZQ_Ref<KOT_Editor> any(made<KOT_Editor>());
  ZQ_Ref<ZQT_Master_Editor> masters(made<ZQT_Master_Editor>());
  ZQ_Ref<ZQ_Root> plain((new ZQ_Root)->KOF_init());
  ZQ_Ref<KOT_Graphic_Master> master((new KOT_Graphic_Master)->KOF_init());
  EXPECT_EQ(any->KOT_can_attach_to(plain.get()), 1);
  EXPECT_EQ(any->KOT_can_attach_to(master.get()), 1);
  EXPECT_EQ(masters->KOT_can_attach_to(master.get()), 1);
  // Starts at 1 so that the 0 expected below must have come from the call.
  uint8_t answer = 1;
  const std::string err = stderr_of([&] { answer = masters->KOT_can_attach_to(plain.get()); });
  EXPECT_EQ(answer, 0);
  // The whole line is compared. It names the editor's class, the class of the refused object and
  // the class from get_KOT_edited_class, in that order.
  EXPECT_EQ(err,
            "ZQT_Master_Editor cannot attach to the instance of ZQ_Root class. The instance must be derived from "
            "the KOT_Graphic_Master class.\n");
}

TEST(Editor, BindingMovesTheEditorFromOneEditPartToTheNextAndDetachingClearsTheLinks) {
  ZQ_Ref<KOT_Editor> editor(made<KOT_Editor>());
  ZQ_Ref<KOT_View_Master> first((new KOT_View_Master)->KOF_init()), second((new KOT_View_Master)->KOF_init());
  first->KOT_make_layers();
  second->KOT_make_layers();
  editor->KOT_bind_to_object(first.get());
  EXPECT_EQ(first->get_KOT_edit_part()->get_KOT_attached_editor(), editor.get());
  // There is no detach between the two binds. Binding to the second view must itself clear the
  // first part's link, or two edit parts would name the same editor.
  editor->KOT_bind_to_object(second.get());
  EXPECT_EQ(first->get_KOT_edit_part()->get_KOT_attached_editor(), nullptr);
  EXPECT_EQ(second->get_KOT_edit_part()->get_KOT_attached_editor(), editor.get());
  editor->KOT_detach_from_graphic();
  EXPECT_EQ(second->get_KOT_edit_part()->get_KOT_attached_editor(), nullptr);
  // Without an object: only the owner and link fields are cleared.
  ZQ_Ref<ZQT_Inspector_Owner> owner(made<ZQT_Inspector_Owner>());
  editor->set_KOT_owner(owner.get());
  editor->set_KOT_is_linked(1);
  // The editor was detached from its last object above, so these fields are filled by hand. The
  // owner also serves as the linked editor, since the test looks at nothing but the pointer being
  // cleared.
  editor->set_KOT_linked_editor(owner.get());
  editor->KOT_detach_from_graphic();
  EXPECT_EQ(editor->get_KOT_owner(), nullptr);
  EXPECT_EQ(editor->get_KOT_is_linked(), 0);
  EXPECT_EQ(editor->get_KOT_linked_editor(), nullptr);
}

TEST(Editor, SwitchingTabsGoesThroughTheOwnerAndAnIndexAtTheCountChangesNothing) {
  ZQ_Ref<ZQT_Master_Editor> editor(made<ZQT_Master_Editor>());
  ZQ_Ref<ZQT_Inspector_Owner> owner(made<ZQT_Inspector_Owner>());
  ZQ_Ref<KOT_Graphic_Master> master((new KOT_Graphic_Master)->KOF_init());
  editor->set_KOT_owner(owner.get());
  // This master is the object the editor must pass on to its owner when it switches tabs;
  // last_object is compared with it below.
  editor->KOT_attach_to_graphic(master.get());
  // The array keeps plain pointers after the releases in the loop. Comparing with tabs[1] later
  // relies on the editor's tab list holding the objects.
  ZQ_Root *tabs[2] = {(new ZQ_Root)->KOF_init(), (new ZQ_Root)->KOF_init()};
  for (ZQ_Root *tab : tabs) {
    editor->KOT_add_tab(tab);
    tab->KOF_release();  // the list holds them now
  }
  // Two tabs have the indices 0 and 1, so 2 is the first one out of range. It has to be turned
  // away before any effect: no current tab, no attach request and no deactivation.
  editor->KOT_switch_to_tab_at_index_sender(2, nullptr);
  EXPECT_EQ(editor->get_KOT_current_tab(), nullptr);
  EXPECT_EQ(owner->attaches, 0);
  EXPECT_EQ(editor->deactivations, 0);
  // A valid index has three effects: the tab becomes current, KOT_will_deactivate runs once, and
  // the owner gets one attach request for the same master.
  editor->KOT_switch_to_tab_at_index_sender(1, nullptr);
  EXPECT_EQ(editor->get_KOT_current_tab(), tabs[1]);
  EXPECT_EQ(owner->attaches, 1);
  EXPECT_EQ(owner->last_object, master.get());
  EXPECT_EQ(editor->deactivations, 1);
}

TEST(Editor, ATabItemNeedsBothActionAndTargetAndSelectingOnePerformsIt) {
  ZQ_Ref<ZQT_Master_Editor> editor(made<ZQT_Master_Editor>());
  auto *popup = static_cast<KOI_Pop_Up_Button *>((new KOI_Pop_Up_Button)->KOF_init());
  // The test drops its own reference right after this call but keeps using popup, so the editor's
  // reference is what keeps the pointer valid.
  editor->set_KOT_tab_popup(popup);
  popup->KOF_release();
  ZQ_Ref<KOF_String> first(owned("Main")), second(owned("Overview"));
  KOI_Menu_Item *both = popup->KOI_append_item_with_title_string(first.get());
  KOI_Menu_Item *action_only = popup->KOI_append_item_with_title_string(second.get());
  both->set_KOI_action(ZQ_SEL("KOT_tab_action:"));
  both->set_KOI_target(editor.get());
  // This item gets an action but no target, so there is no receiver to perform it and index 1 is
  // not actionable.
  action_only->set_KOI_action(ZQ_SEL("KOT_tab_action:"));
  EXPECT_EQ(editor->KOT_tab_item_is_actionable(0), 1);
  EXPECT_EQ(editor->KOT_tab_item_is_actionable(1), 0);
  // The popup holds two items, so index 2 names none; the answer is a plain 0.
  EXPECT_EQ(editor->KOT_tab_item_is_actionable(2), 0);
  // Selecting the item must also send its action. Item 0 targets the editor, which raises
  // tab_actions from 0 to 1.
  editor->KOT_select_tab_at_index(0);
  EXPECT_EQ(editor->tab_actions, 1);
}

TEST(Editor, TheKindChangeGuardAnswersYesThenNoUntilTheMainTabIsShown) {
  ZQ_Ref<KOT_Editor> editor(made<KOT_Editor>());
  ZQ_Ref<ZQT_Inspector_Owner> owner(made<ZQT_Inspector_Owner>());
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  view->KOT_make_layers();
  editor->set_KOT_owner(owner.get());
  editor->KOT_attach_to_graphic(view.get());
  EXPECT_EQ(editor->KOT_handle_kind_change(nullptr), 0) << "no page requested";
  // The requested page is kept on the view's edit part, not on the editor. With page 2 asked for,
  // the first guard call answers 1 and the repeated one 0, so one request is not taken up twice.
  view->get_KOT_edit_part()->set_KOT_inspector_page(2);
  EXPECT_EQ(editor->KOT_handle_kind_change(nullptr), 1);
  EXPECT_EQ(editor->KOT_handle_kind_change(nullptr), 0);
  // The request is withdrawn before the main tab is shown. Afterwards the in-progress flag must be
  // 0, and the single attach counted covers everything since the owner was set, the guard calls
  // included.
  view->get_KOT_edit_part()->set_KOT_inspector_page(0);
  editor->KOT_show_main_tab(nullptr);
  EXPECT_EQ(editor->get_KOT_kind_change_in_progress(), 0);
  EXPECT_EQ(owner->attaches, 1);
  // A null name finds no responder and is reported on standard error. The test looks for the
  // selector alone, so the wording around it is free to change.
  const std::string err = stderr_of([&] { EXPECT_EQ(editor->KOT_find_responder_named(nullptr), nullptr); });
  EXPECT_NE(err.find("KOT_find_responder_named:"), std::string::npos);
}

// A controller of the inspector interface that implements nothing.
class ZQT_Bare_Inspector : public KOT_Inspector_Interface {
  ZQ_DECLARE_CLASS(ZQT_Bare_Inspector)
};
ZQ_DEFINE_CLASS(ZQT_Bare_Inspector, KOT_Inspector_Interface, {}, {})

class ZQT_Interface_Inspector : public KOT_Inspector_Interface {
  ZQ_DECLARE_CLASS(ZQT_Interface_Inspector)
 public:
  int attaches = 0;
  void KOT_attach_editor_to_object_sender(ZQ_Root *, ZQ_Root *, ZQ_Root *) override { ++attaches; }
};
// The table is empty although the class has an attach method: the editor reaches it through the
// virtual function it overrides, unlike ZQT_Inspector_Owner, which is found by its table entry.
ZQ_DEFINE_CLASS(ZQT_Interface_Inspector, KOT_Inspector_Interface, {}, {})

TEST(Editor, TheInspectorInterfaceIsUsedAndReportsWhatItLacks) {
  ZQ_Ref<KOT_Editor> editor(made<KOT_Editor>());
  ZQ_Ref<KOT_Graphic_Master> master((new KOT_Graphic_Master)->KOF_init());
  ZQ_Ref<ZQT_Interface_Inspector> inspector(made<ZQT_Interface_Inspector>());
  editor->set_KOT_owner(inspector.get());
  editor->KOT_show_for_object_sender(master.get(), nullptr);
  EXPECT_EQ(inspector->attaches, 1);
  ZQ_Ref<ZQT_Bare_Inspector> bare(made<ZQT_Bare_Inspector>());
  editor->set_KOT_owner(bare.get());
  // The bare inspector overrides nothing, so the request cannot be carried out; the report must
  // name the selector that is lacking.
  const std::string err = stderr_of([&] { editor->KOT_show_for_object_sender(master.get(), nullptr); });
  EXPECT_NE(err.find("KOT_attach_editor:to_object:sender:"), std::string::npos) << err;
}

}  // namespace editor_test

namespace editor_test {

// The inspector controller reaches these by name only: each must be in the
// receiving class's table and do what the inspector expects of it.
TEST(Editor, TheInspectorsNamesReachTheEditorTheFallbackPartAndTheAttachmentList) {
  ZQ_Ref<ZQT_Master_Editor> editor(made<ZQT_Master_Editor>());
  // The name is added to the failure text because the loop alone would not tell which of the six
  // selectors is missing.
  for (const char *name : {"KOT_editor_did_appear", "KOT_editor_did_refresh", "get_KOT_is_strip_editor",
                           "get_KOT_main_selector", "get_KOT_expert_selector", "KOT_update_expert_choice_for:editor:"})
    EXPECT_TRUE(editor->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
  auto *tabs = static_cast<KOI_Pop_Up_Button *>((new KOI_Pop_Up_Button)->KOF_init());
  auto *targets = static_cast<KOI_Pop_Up_Button *>((new KOI_Pop_Up_Button)->KOF_init());
  editor->set_KOT_tab_popup(tabs);
  editor->set_KOT_target_popup(targets);
  tabs->KOF_release();
  targets->KOF_release();
  ZQ_Root *answer = nullptr;
  // The type code must fit the variable that takes the result: '@' goes with an object pointer,
  // and 'C' further down with an unsigned byte.
  ASSERT_TRUE(KOT_send_for(editor.get(), "get_KOT_main_selector", '@', &answer));
  EXPECT_EQ(answer, tabs);
  ASSERT_TRUE(KOT_send_for(editor.get(), "get_KOT_expert_selector", '@', &answer));
  EXPECT_EQ(answer, targets);
  // Nine is neither 0 nor 1, so reading 0 afterwards proves that the call stored its answer.
  uint8_t strip = 9;
  ASSERT_TRUE(KOT_send_for(editor.get(), "get_KOT_is_strip_editor", 'C', &strip));
  EXPECT_EQ(strip, 0);

  // The expert choice follows the object's title; an unknown title or an
  // object without one leaves the choice alone.
  ZQ_Ref<KOF_String> basic(owned("Basic")), expert(owned("Expert")), other(owned("Other"));
  targets->KOI_append_item_with_title_string(basic.get());
  targets->KOI_append_item_with_title_string(expert.get());
  targets->KOI_select_item_at_index(0);
  ZQ_Ref<ZQT_Titled_Object> object(made<ZQT_Titled_Object>());
  const ZQ_Method_Entry *update =
      editor->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("KOT_update_expert_choice_for:editor:"));
  ASSERT_NE(update, nullptr);
  auto send_update = [&](ZQ_Root *target) {
    ZQ_Root *self = editor.get();
    // Arguments are passed as addresses of the values, so each slot points at a pointer variable
    // and not at the object itself. Both variables stay alive until invoke returns.
    void *args[2] = {&target, &self};
    update->invoke(editor.get(), args, nullptr);
  };
  // This title matches neither item, so the selection must stay at index 0.
  object->title = other.get();
  send_update(object.get());
  EXPECT_EQ(targets->KOI_index_of_selected_item(), 0u);
  object->title = expert.get();
  send_update(object.get());
  EXPECT_EQ(targets->KOI_index_of_selected_item(), 1u);
  object->title = nullptr;
  // Both sends start from index 1, so code that fell back to the first item would be noticed.
  send_update(object.get());
  send_update(nullptr);
  EXPECT_EQ(targets->KOI_index_of_selected_item(), 1u);
  object->title = basic.get();
  send_update(object.get());
  EXPECT_EQ(targets->KOI_index_of_selected_item(), 0u);
  // An object that does not answer the title leaves the choice alone.
  targets->KOI_select_item_at_index(1);
  ZQ_Ref<ZQ_Root> untitled((new ZQ_Root)->KOF_init());
  send_update(untitled.get());
  EXPECT_EQ(targets->KOI_index_of_selected_item(), 1u);

  // The fallback object's edit part takes the selection state as its kind.
  ZQ_Ref<KOT_Graphic_With_Editor> part(made<KOT_Graphic_With_Editor>());
  const ZQ_Method_Entry *state =
      part->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("set_KOT_selection_state:"));
  ASSERT_NE(state, nullptr);
  // Two different values are sent in turn, so a setter that ignored its argument or worked just
  // once would fail.
  for (uint32_t value : {2u, 1u}) {
    void *args[1] = {&value};
    state->invoke(part.get(), args, nullptr);
    EXPECT_EQ(part->get_KOT_error_kind(), value);
  }

  // An attachment list with nothing presented has nothing to hide.
  ZQ_Ref<KOT_Selector_Manager> list(made<KOT_Selector_Manager>());
  uint8_t hidden = 9;
  ASSERT_TRUE(KOT_send_for(list.get(), "KOT_hide_presented_panels", 'C', &hidden));
  EXPECT_EQ(hidden, 0);
}

}  // namespace editor_test
