// The layer's pointer and keys: the title that tells what a press would
// do, the keys that move and step the active graphic and run the layer's
// commands, the context menu under the pointer and the status refresh.

#include "engine/tests/layer_edit_test_internal.h"

using namespace layer_edit_test;

namespace layer_edit_test {

// The commands the keys and the menu run, noting each call.
class ZQT_Commands : public HK_Layer_Commands {
  // ZQ_DEFINE_CLASS below completes this declaration and names HK_Layer_Commands as the
  // superclass, so both macros must keep the same class name.
  ZQ_DECLARE_CLASS(ZQT_Commands)
 public:
  // Each override except the move appends its name and a semicolon, so one string shows which
  // commands ran and in what order. Nothing empties it but the tests themselves.
  std::string calls;
  // Holds the last offset only: it is overwritten, not summed, so each arrow press can be checked
  // by itself.
  KOT_Point moved_by = {0, 0};
  void HK_select_all() override { calls += "select all;"; }
  void HK_focus_or_defocus() override { calls += "focus;"; }
  void HK_paste_from_pasteboard(ZQ_Root *) override { calls += "paste;"; }
  void HK_copy_selection_with(ZQ_Root *) override { calls += "copy;"; }
  // The comma operator notes the call first and then answers 1, so a test can tell that the
  // command ran apart from what it answered.
  uint8_t HK_delete_selection() override { return calls += "delete;", 1; }
  void HK_edit_selection(ZQ_Root *) override { calls += "edit;"; }
  uint8_t HK_group_selection() override { return calls += "group;", 1; }
  uint8_t HK_ungroup_selection() override { return calls += "ungroup;", 1; }
  // Cut is the one command here that answers 0, which gives the key test a command that runs and
  // still leaves its key unhandled.
  uint8_t HK_cut_selection() override { return calls += "cut;", 0; }
  void HK_move_selection_by(KOT_Point offset) override { moved_by = offset; }
};
ZQ_DEFINE_CLASS(ZQT_Commands, HK_Layer_Commands, {}, {})

ZQ_Ref<KOT_Event_Record> key_event(uint32_t type, uint32_t character, uint32_t flags = 0) {
  // The same character is passed with and without modifiers, so a shifted g arrives as a
  // lower-case 'g' and only the flags tell Shift. The repeat flag starts at 0; a test that needs a
  // repeated key sets it on the record afterwards.
  return ZQ_Ref<KOT_Event_Record>(
      (new KOT_Event_Record)
          ->KOT_init_with_type_modifier_flags_character_character_ignoring_modifiers_is_repeat_key_code(
              type, flags, character, character, 0, 0));
}

std::vector<std::string> menu_titles(HK_Context_Menu *menu) {
  std::vector<std::string> out;
  // The menu is tested before its count is asked for, so a null menu gives an empty list.
  for (uint32_t i = 0; menu && i < menu->get_HK_item_count(); ++i)
    out.push_back(menu->HK_item_at(i)->get_HK_title()->KOF_utf8_value());
  return out;
}

}  // namespace layer_edit_test

// The steps build on each other: an empty layer, two graphics with nothing selected, the first one
// selected, then the same one locked. Moving a step changes the titles expected after it.
TEST(LayerPointer, TheTitleTellsWhatAPressWouldDo) {
  Layer_Scene s;
  ZQ_Ref<KOT_Cursor_Selector> panel(
      (new KOT_Cursor_Selector)->KOT_init_with_selector_manager_variant(nullptr, HK_POINTER_PANEL_EDITING));
  ZQ_Ref<ZQT_Layer_Qualifier> q(static_cast<ZQT_Layer_Qualifier *>((new ZQT_Layer_Qualifier)->KOF_init()));
  s.edit()->set_HK_event_qualifier(q.get());
  // Each call describes a fresh event into the same panel and then reads the panel's title, so
  // panel checks after a call speak of that latest description.
  auto title = [&](double x, double y, uint32_t type = KOT_EVENT_MOUSE_MOVED, uint32_t flags = 0) {
    s.edit()->HK_describe_pointer_for_event(panel.get(), pointer_event(type, x, y, flags).get());
    return panel->get_KOT_title_line()->KOF_utf8_value();
  };
  // The page's root layer without children.
  EXPECT_EQ(title(10, 10), "No Drawable Graphics");
  // Only one description has run so far, so the list holds just this pair, in this order.
  EXPECT_EQ(q->kinds, (std::vector<uint32_t>{101, 10101}));
  s.edit()->set_HK_event_qualifier(nullptr);
  KOT_Graphic_Master *a = s.add(0, 0, 40, 40);
  s.add(100, 100, 140, 140);
  struct Case {
    double x, y;
    uint32_t type, flags;
    const char *title;
  } before_selecting[] = {{120, 120, KOT_EVENT_MOUSE_MOVED, 0, "Select #2: "},
                          {250, 250, KOT_EVENT_MOUSE_MOVED, 0, "Drag To Select"},
                          {250, 250, KOT_EVENT_LEFT_MOUSE_DOWN, 0, "Selecting"},
                          {250, 250, KOT_EVENT_SCROLL_WHEEL, 0, "Use Left Mouse To Select"}};
  // The point (120, 120) lies in the second graphic's square from 100 to 140, hence "#2". The
  // other three cases share a point outside both squares, so their titles differ by event type
  // alone.
  for (const Case &k : before_selecting) EXPECT_EQ(title(k.x, k.y, k.type, k.flags), k.title) << k.title;
  // Press and release at (10, 10) fall inside the first graphic's square from 0 to 40 and leave it
  // selected and focused, which the later titles rely on.
  s.press(10, 10);
  s.press(10, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
  // The press's "Move Selection" message is shown once, then described anew.
  EXPECT_EQ(title(20, 20), "Move Selection");
  EXPECT_EQ(panel->get_KOT_shows_message(), 1);
  // Emptying the buffer lets the pointer be described again. The same point reads "Move Selection"
  // before this and "Move #1: " after it, so a waiting message goes before the description.
  s.edit()->get_HK_message_text_buffer()->set_KOF_length(0);
  EXPECT_EQ(title(20, 20), "Move #1: ");
  EXPECT_EQ(panel->get_KOT_shows_message(), 0);
  EXPECT_EQ(s.edit()->get_HK_focused_graphic(), a);
  EXPECT_EQ(title(20, 20, KOT_EVENT_MOUSE_MOVED, KOT_SHIFT_KEY_MASK), "Deselect ");
  // Point and selection stay as they were, so the new title comes from the lock alone.
  a->edit_part->set_KOT_is_locked(1);
  EXPECT_EQ(title(20, 20), "Unlock To Move #1: ");
}

TEST(LayerPointer, KeysMoveStepTheActiveGraphicAndRunTheCommands) {
  Layer_Scene s;
  ZQ_Ref<layer_edit_test::ZQT_Commands> commands(
      static_cast<layer_edit_test::ZQT_Commands *>((new layer_edit_test::ZQT_Commands)->KOF_init()));
  s.edit()->set_HK_layer_commands(commands.get());
  ZQ_Ref<ZQT_Layer_Qualifier> q(static_cast<ZQT_Layer_Qualifier *>((new ZQT_Layer_Qualifier)->KOF_init()));
  s.edit()->set_HK_event_qualifier(q.get());
  // The graphics are added from left to right; the Tab checks below expect stepping to follow this
  // order.
  KOT_Graphic_Master *a = s.add(0, 0, 20, 20);
  KOT_Graphic_Master *b = s.add(30, 0, 50, 20);
  KOT_Graphic_Master *c = s.add(60, 0, 80, 20);
  // With nothing selected a key changes nothing and the qualifier hears no
  // notice of it.
  auto right = layer_edit_test::key_event(KOT_EVENT_KEY_DOWN, HK_LAYER_KEY_RIGHT_ARROW);
  s.edit()->KOT_window_key_down_using_record(right.get());
  EXPECT_EQ(q->kinds, (std::vector<uint32_t>{111}));
  EXPECT_EQ(right->is_handled, 0u);
  s.edit()->set_HK_event_qualifier(nullptr);
  // This is called on the layer's edit part, not on the recording commands, whose override would
  // only note the call. The arrow keys below need a real selection to act on.
  s.edit()->HK_select_all();
  // Arrows: 1 unit, doubled with Option, five times with Shift.
  struct Case {
    uint32_t key, flags;
    // Both modifiers multiply: Right with Shift and Option gives 1 * 2 * 5 = 10. Up is positive y,
    // so Down with Option gives -2.
    KOT_Point offset;
  } arrows[] = {{HK_LAYER_KEY_RIGHT_ARROW, KOT_SHIFT_KEY_MASK | KOT_ALTERNATE_KEY_MASK, {10, 0}},
                {HK_LAYER_KEY_UP_ARROW, 0, {0, 1}},
                {HK_LAYER_KEY_DOWN_ARROW, KOT_ALTERNATE_KEY_MASK, {0, -2}},
                {HK_LAYER_KEY_LEFT_ARROW, KOT_SHIFT_KEY_MASK, {-5, 0}}};
  for (const Case &k : arrows) {
    // A new record is made for each case because is_handled stays on the record; a reused one
    // would still carry the mark of the case before.
    auto e = layer_edit_test::key_event(KOT_EVENT_KEY_DOWN, k.key, k.flags);
    s.edit()->KOT_window_key_down_using_record(e.get());
    EXPECT_DOUBLE_EQ(commands->moved_by.x, k.offset.x) << k.key;
    EXPECT_DOUBLE_EQ(commands->moved_by.y, k.offset.y) << k.key;
    EXPECT_EQ(e->is_handled, uint32_t(HK_EVENT_HANDLED));
  }
  // Tab after the last selected graphic comes back to the first.
  s.edit()->set_HK_focused_graphic(c);
  // Marks the graphic that Tab is about to leave as being edited, so that the check below can show
  // that stepping away ends its editing.
  c->edit_part->set_KOT_is_being_edited(1);
  auto tab = layer_edit_test::key_event(KOT_EVENT_KEY_DOWN, HK_LAYER_KEY_TAB);
  s.edit()->KOT_window_key_down_using_record(tab.get());
  EXPECT_EQ(s.edit()->get_HK_focused_graphic(), a);
  EXPECT_EQ(c->edit_part->get_KOT_is_being_edited(), 0);
  // The second Tab is the plain step from the first graphic to the second, where the one before it
  // wrapped round from the last.
  s.edit()->KOT_window_key_down_using_record(tab.get());
  EXPECT_EQ(s.edit()->get_HK_focused_graphic(), b);
  // Command keys: Delete and group are taken when they answer YES; cut
  // answering NO and a paste that pasted nothing pass the key on.
  struct Equivalent {
    uint32_t key, flags;
    const char *call;
    uint8_t handled;
  } equivalents[] = {{'d', 0, "delete;", 1},
                     {'g', 0, "group;", 1},
                     {'g', KOT_SHIFT_KEY_MASK, "ungroup;", 1},
                     {'x', 0, "cut;", 0},
                     {'v', 0, "paste;", 0}};
  for (const Equivalent &k : equivalents) {
    // The notes pile up otherwise: the second case would read "delete;group;" instead of "group;".
    commands->calls.clear();
    auto e = layer_edit_test::key_event(KOT_EVENT_KEY_DOWN, k.key, KOT_COMMAND_KEY_MASK | k.flags);
    EXPECT_EQ(s.edit()->KOT_window_perform_key_equivalent_using_record(e.get()), k.handled) << k.call;
    EXPECT_EQ(commands->calls, k.call);
  }
  // A repeated key does nothing.
  commands->calls.clear();
  auto repeat = layer_edit_test::key_event(KOT_EVENT_KEY_DOWN, 'd', KOT_COMMAND_KEY_MASK);
  // The same key ran Delete in the loop above, so the repeat flag is the only thing that can hold
  // it back here.
  repeat->is_repeat = 1;
  EXPECT_EQ(s.edit()->KOT_window_perform_key_equivalent_using_record(repeat.get()), 0);
  EXPECT_EQ(commands->calls, "");
}

TEST(LayerPointer, TheContextMenuFollowsWhatIsUnderThePointer) {
  Layer_Scene s;
  // An empty layer offers its title and Paste.
  auto at = [](double x, double y) { return layer_edit_test::pointer_event(KOT_EVENT_RIGHT_MOUSE_DOWN, x, y); };
  ZQ_Ref<HK_Context_Menu> empty(s.edit()->HK_build_context_menu(at(10, 10).get()));
  ASSERT_NE(empty.get(), nullptr);
  EXPECT_EQ(layer_edit_test::menu_titles(empty.get()).size(), 2u);
  EXPECT_EQ(layer_edit_test::menu_titles(empty.get())[1], "Paste");
  // Item 0 is the title line, shown as a disabled item; commands start at index 1.
  EXPECT_EQ(empty->HK_item_at(0)->get_HK_is_enabled(), 0);
  KOT_Graphic_Master *a = s.add(0, 0, 40, 40);
  s.add(100, 100, 140, 140);
  // The press selects the first graphic, and the selection has to last for both menus below.
  s.press(10, 10);
  s.press(10, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
  // Over empty space while a graphic is selected: no menu.
  EXPECT_EQ(s.edit()->HK_build_context_menu(at(250, 250).get()), nullptr);
  // The lock is set before the menu is built and does not keep the menu from appearing; it shows
  // in the state of single items.
  a->edit_part->set_KOT_is_locked(1);
  ZQ_Ref<HK_Context_Menu> over(s.edit()->HK_build_context_menu(at(20, 20).get()));
  const std::vector<std::string> titles = layer_edit_test::menu_titles(over.get());
  // This has to stop the test, since the next check reads up to begin() + 5. Six is the title, the
  // four editing commands and "Select All".
  ASSERT_GE(titles.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(titles.begin() + 1, titles.begin() + 5),
            (std::vector<std::string>{"Cut", "Copy", "Paste", "Delete"}));
  EXPECT_EQ(titles.back(), "Select All");
  // With the title at index 0, index 1 is Cut and index 2 is Copy, which a lock leaves enabled.
  EXPECT_EQ(over->HK_item_at(1)->get_HK_is_enabled(), 0);  // a locked graphic is not cut
  EXPECT_EQ(over->HK_item_at(2)->get_HK_is_enabled(), 1);
}

TEST(LayerPointer, AStatusRefreshDescribesThePointerUnlessAGestureRuns) {
  Layer_Scene s;
  s.add(0, 0, 40, 40);
  ZQ_Ref<ZQT_Layer_Qualifier> q(static_cast<ZQT_Layer_Qualifier *>((new ZQT_Layer_Qualifier)->KOF_init()));
  s.edit()->set_HK_event_qualifier(q.get());
  auto e = layer_edit_test::pointer_event(KOT_EVENT_FLAGS_CHANGED, 20, 20);
  s.edit()->HK_show_status_text(e.get());
  // The middle pair, 101 and 10101, is what one pointer description gives in the title test. It is
  // missing from the list expected during the band drag, while the outer two entries stay.
  EXPECT_EQ(q->kinds, (std::vector<uint32_t>{8, 101, 10101, 10008}));
  EXPECT_EQ(e->is_handled, uint32_t(HK_EVENT_HANDLED));
  // While the band is dragged the cursor is only set again.
  q->kinds.clear();
  s.edit()->set_HK_tracking_state(HK_TRACKING_RUBBER_BAND);
  s.edit()->HK_show_status_text(e.get());
  EXPECT_EQ(q->kinds, (std::vector<uint32_t>{8, 10008}));
  s.edit()->set_HK_tracking_state(HK_TRACKING_IDLE);
  // The qualifier was declared after the scene and so is released before it; it is taken off the
  // layer first.
  s.edit()->set_HK_event_qualifier(nullptr);
}
