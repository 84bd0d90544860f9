// The layer's history and commands: kind transitions and the history
// limit, undo and redo of moves, compressed last states, alignment,
// ordering, deleting and ungrouping with their questions and the qualifier
// that may refuse them, the edit commands by index, and the canvas
// history's walk of the layer whatever graphic is picked.

#include "engine/tests/layer_edit_test_internal.h"
#include "arrays/families/kog_bezier_segment_array.h"
#include "engine/kinds/hk_cubic_bezier.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

using namespace layer_edit_test;

TEST(LayerHistory, AChangeOfKindWritesATransitionAndTheLimitAdmitsOnlyThePresent) {
  Snapshot_Class snapshots;
  Layer_Scene s;
  KOT_Graphic_Master *g = s.add(0, 0, 20, 20);
  ZQ_Ref<KOF_Widestring> paste(title("Paste")), move(title("Selection Move")), now(title("Last Sort State"));
  EXPECT_EQ(s.edit()->HK_record_history_type(paste.get(), HK_LAYER_HISTORY_SORT), 1);
  // An element step needs a snapshot with something in it.
  EXPECT_EQ(s.edit()->HK_record_history_type(move.get(), HK_LAYER_HISTORY_ELEMENT), 0);
  s.edit()->get_HK_last_state()->HK_register_graphic(g);
  EXPECT_EQ(s.edit()->HK_record_history_type(move.get(), HK_LAYER_HISTORY_ELEMENT), 1);
  EXPECT_EQ(history_types(s.edit()), (std::vector<uint32_t>{11, 11, 1}));
  EXPECT_EQ(history_titles(s.edit()), (std::vector<std::string>{"Paste", "Transition", "Selection Move"}));
  EXPECT_EQ(s.edit()->get_KOT_history_index(), 3u);
  // Limit 0: no element or sort step, but the present still.
  s.page->set_KOT_does_use_history(0);
  EXPECT_EQ(s.edit()->HK_record_history_type(move.get(), HK_LAYER_HISTORY_ELEMENT), 0);
  EXPECT_EQ(s.edit()->HK_record_history_type(paste.get(), HK_LAYER_HISTORY_SORT), 0);
  EXPECT_EQ(s.edit()->HK_record_history_type(now.get(), HK_LAYER_HISTORY_SORT_NOW), 1);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), 5u);  // with its transition
  // A type no layer step has is refused with a report.
  uint8_t recorded = 1;
  const std::string printed = stderr_of([&] { recorded = s.edit()->HK_record_history_type(paste.get(), 7); });
  EXPECT_EQ(recorded, 0);
  EXPECT_NE(printed.find("Attempting to archive unaccounted for history type"), std::string::npos) << printed;
  EXPECT_EQ(printed.substr(printed.size() - 3), "7.\n") << printed;
  // Trimming to nothing answers what was removed: the layer's five steps
  // and the step the graphic recorded of its own when the transition from
  // its move took the present.
  EXPECT_EQ(s.edit()->KOT_history_command_count(2, 0), 6u);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), 0u);
  EXPECT_EQ(s.edit()->get_KOT_last_history_index(), 0xFFFFFFFFu);
}

TEST(LayerHistory, OneStepBackUndoesOnlyTheLastMoveAndOneStepForwardRedoesIt) {
  Snapshot_Class snapshots;
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 20, 20);
  s.edit()->HK_select_all();
  auto drag = [&](double from, double to) {
    s.press(from, 10);
    s.press(to, 10, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
    s.press(to, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
  };
  drag(10, 40);  // a to x = 30
  drag(40, 60);  // a to x = 50
  ASSERT_DOUBLE_EQ(s.frame(a).minimum.x, 50);
  ASSERT_EQ(history_titles(s.edit()), (std::vector<std::string>{"Selection Move", "Selection Move"}));
  const uint32_t present = s.edit()->get_KOT_history_index();
  s.edit()->HK_apply_history_step_mode(present - 1, 1);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 30);
  EXPECT_EQ(history_titles(s.edit()).back(), "Last Element State");
  s.edit()->HK_apply_history_step_mode(s.edit()->get_KOT_history_index() + 1, 1);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 50);
  // Applying the current step again changes nothing.
  EXPECT_EQ(s.edit()->HK_apply_history_step_mode(s.edit()->get_KOT_last_history_index(), 1), 0);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 50);
}

// Three graphics moved one after another, each its own step: undone one
// step at a time through the layer commands' history arithmetic, every
// state comes back in turn, and redone one step at a time each move comes
// back by itself (an element step names only its own graphic, so the step
// after the target does not hold the move being redone).
TEST(LayerHistory, EachRedoAfterSeveralUndosRestoresExactlyTheNextState) {
  Snapshot_Class snapshots;
  Layer_Scene s;
  std::vector<KOT_Graphic_Master *> graphics{s.add(0, 0, 20, 20), s.add(100, 0, 120, 20), s.add(200, 0, 220, 20)};
  auto lefts = [&] {
    std::vector<double> out;
    for (KOT_Graphic_Master *g : graphics) out.push_back(s.frame(g).minimum.x);
    return out;
  };
  std::vector<std::vector<double>> states{lefts()};
  for (KOT_Graphic_Master *g : graphics) {
    const double x = s.frame(g).minimum.x + 10;
    s.press(x, 10);
    s.press(x + 30, 10, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
    s.press(x + 30, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
    states.push_back(lefts());
  }
  ASSERT_EQ(states.back(), (std::vector<double>{30, 130, 230}));
  // A click on an empty place: no graphic keeps the keys, the layer's
  // history is the one stepped.
  s.press(280, 280);
  s.press(280, 280, 0, KOT_EVENT_LEFT_MOUSE_UP);
  HK_Layer_Commands *commands = commands_of(s);
  ASSERT_NE(commands, nullptr);
  auto step = [&](int32_t offset) {
    const uint32_t position = commands->HK_history_index_offset_by(offset);
    return position != HK_NO_HISTORY_POSITION && commands->HK_go_to_history_step_mode(position, 1) == 1;
  };
  for (size_t back = 1; back < states.size(); ++back) {
    EXPECT_TRUE(step(-1)) << back;
    EXPECT_EQ(lefts(), states[states.size() - 1 - back]) << "undo " << back;
  }
  EXPECT_EQ(commands->HK_history_index_offset_by(-1), HK_NO_HISTORY_POSITION);
  for (size_t forward = 1; forward < states.size(); ++forward) {
    EXPECT_TRUE(step(1)) << forward;
    EXPECT_EQ(lefts(), states[forward]) << "redo " << forward;
  }
  EXPECT_EQ(commands->HK_history_index_offset_by(1), HK_NO_HISTORY_POSITION);
  // And back two at once from the history's own walk: both moves undone.
  s.edit()->HK_apply_history_step_mode(1, 1);
  EXPECT_EQ(lefts(), states[1]);
}

// A change a graphic's own store records a step for (a table's cells) is
// named by a layer step: the layer's Undo takes it back and its Redo
// brings it again; a graphic without a step of its own is not named.
TEST(LayerHistory, AStepNamingAGraphicsOwnStepIsUndoneAndRedoneByTheLayer) {
  Snapshot_Class snapshots;
  Layer_Scene s;
  KOT_Graphic_Master *g = s.add(0, 0, 20, 20);
  ZQ_Ref<KOF_Widestring> edit(title("Table Edit"));
  EXPECT_EQ(s.edit()->HK_record_step_naming_graphic_titled(g, edit.get()), 0);
  EXPECT_EQ(s.edit()->HK_record_step_naming_graphic_titled(nullptr, edit.get()), 0);
  ASSERT_EQ(g->edit_part->HK_record_history_type(edit.get(), HK_HISTORY_SOURCE_PART), 1);
  ASSERT_EQ(s.edit()->HK_record_step_naming_graphic_titled(g, edit.get()), 1);
  g->source_part->HK_set_frame(KOT_Rectangle{{40, 0}, {60, 20}});
  if (g->draw_part) g->draw_part->HK_pull_source_data();
  EXPECT_EQ(history_titles(s.edit()), (std::vector<std::string>{"Table Edit"}));
  s.edit()->HK_apply_history_step_mode(s.edit()->get_KOT_history_index() - 1, 1);
  EXPECT_DOUBLE_EQ(s.frame(g).minimum.x, 0);
  s.edit()->HK_apply_history_step_mode(s.edit()->get_KOT_history_index() + 1, 1);
  EXPECT_DOUBLE_EQ(s.frame(g).minimum.x, 40);
}

TEST(LayerHistory, AStateCompressingAThousandToOneReadsBackWhole) {
  Snapshot_Class snapshots;
  Layer_Scene s;
  KOT_Graphic_Master *g = s.add(0, 0, 20, 20);
  auto *snapshot = static_cast<ZQT_Snapshot *>(s.edit()->get_HK_last_state());
  snapshot->HK_register_graphic(g);
  const uint32_t size = 4000000;
  std::string big(size, 'a');
  snapshot->padding->KOF_append_characters_length(big.data(), size);
  ZQ_Ref<KOF_Widestring> move(title("Selection Move"));
  ASSERT_EQ(s.edit()->HK_record_history_type(move.get(), HK_LAYER_HISTORY_ELEMENT), 1);
  EXPECT_LT(s.edit()->get_KOT_history_archives()->elements[0]->length, size / 500);
  snapshot->padding->set_KOF_length(0);
  ASSERT_EQ(s.edit()->HK_record_history_type(move.get(), HK_LAYER_HISTORY_ELEMENT), 1);
  s.edit()->HK_apply_history_step_mode(0, 1);
  EXPECT_EQ(snapshot->padding->length, size);
}

TEST(LayerCommands, AligningLeftEdgesIsOneUndoStepAndRedoMovesBothAgain) {
  Snapshot_Class snapshots;
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(10, 0, 20, 10);
  KOT_Graphic_Master *b = s.add(30, 20, 50, 30);
  ZQ_Ref<ZQT_Root_Page> page(static_cast<ZQT_Root_Page *>((new ZQT_Root_Page)->KOF_init()));
  page->root = s.layer.get();
  ZQ_Ref<HK_Undo_Manager> undo((new HK_Undo_Manager)->init_HK_with_page_layer(page.get()));
  HK_Layer_Commands *commands = commands_of(s);
  ASSERT_NE(commands, nullptr);
  // An empty history: nothing to undo or redo, bare titles.
  EXPECT_EQ(undo->KOT_can_undo(), 0);
  EXPECT_EQ(undo->KOT_can_redo(), 0);
  EXPECT_EQ(text_of(undo->KOT_undo_menu_item_title()), "Undo");
  EXPECT_EQ(text_of(undo->KOT_redo_menu_item_title()), "Redo");
  EXPECT_EQ(undo->get_HK_undo_action_name(), HK_Undo_Manager::get_HK_empty_action_name());
  EXPECT_EQ(undo->KOT_undo(), 0);

  s.edit()->HK_select_all();
  ASSERT_EQ(commands->HK_align_left_edges(), 1);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 10);
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.x, 10);
  EXPECT_EQ(history_titles(a->edit_part), (std::vector<std::string>{"Align Left Edges"}));
  EXPECT_EQ(history_titles(b->edit_part), (std::vector<std::string>{"Align Left Edges"}));
  EXPECT_EQ(history_titles(s.edit()), (std::vector<std::string>{"Selection Align Left Edges"}));
  EXPECT_EQ(undo->KOT_can_undo(), 1);
  EXPECT_EQ(undo->KOT_can_redo(), 0);
  EXPECT_EQ(text_of(undo->KOT_undo_menu_item_title()), "Undo Selection Align Left Edges");

  // The first undo reverts exactly the alignment; redo brings it back.
  EXPECT_EQ(undo->KOT_undo(), 1);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 10);
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.x, 30);
  EXPECT_EQ(undo->KOT_can_undo(), 0);
  EXPECT_EQ(commands->HK_history_index_offset_by(-1), HK_NO_HISTORY_POSITION);
  EXPECT_EQ(undo->KOT_can_redo(), 1);
  EXPECT_EQ(undo->KOT_redo(), 1);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 10);
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.x, 10);
  EXPECT_EQ(undo->KOT_can_redo(), 0);

  // With recording off the command still moves the graphics.
  s.page->set_KOT_does_use_history(0);
  const uint32_t steps = s.edit()->KOT_history_step_count();
  EXPECT_EQ(commands->HK_align_right_edges(), 1);
  EXPECT_DOUBLE_EQ(s.frame(a).maximum.x, 30);  // from 20
  EXPECT_DOUBLE_EQ(s.frame(b).maximum.x, 30);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), steps);

  // Without a root layer the manager answers nothing.
  page->root = nullptr;
  EXPECT_EQ(undo->KOT_can_undo(), 0);
  EXPECT_EQ(text_of(undo->KOT_undo_menu_item_title()), "Undo");
}

TEST(LayerCommands, HistoryOffsetsStayInsideTheRecordedSteps) {
  Snapshot_Class snapshots;
  Layer_Scene s;
  s.add(0, 0, 10, 10);
  HK_Layer_Commands *commands = commands_of(s);
  ASSERT_NE(commands, nullptr);
  for (const char *title : {"Paste", "Paste", "Paste"}) {
    ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8(title));
    s.edit()->HK_record_history_type(name.get(), HK_LAYER_HISTORY_SORT);
  }
  struct Case {
    uint32_t position;
    int32_t offset;
    uint32_t expected;
  };
  const Case cases[] = {
      {0, -1, HK_NO_HISTORY_POSITION}, {0, 1, 1}, {2, 1, HK_NO_HISTORY_POSITION}, {3, -3, 0},
      {3, -4, HK_NO_HISTORY_POSITION}, {1, 0, 1}, {1, INT32_MIN, HK_NO_HISTORY_POSITION},
  };
  for (const Case &c : cases) {
    s.edit()->set_KOT_history_index(c.position);
    EXPECT_EQ(commands->HK_history_index_offset_by(c.offset), c.expected) << c.position << " " << c.offset;
  }
  EXPECT_EQ(text_of(commands->HK_history_title_at_index(2)), "Paste");
  EXPECT_EQ(commands->HK_history_title_at_index(3), nullptr);
}

TEST(LayerCommands, AvailabilityFollowsTheSelectionAndTheQualifier) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *b = s.add(20, 0, 30, 10);
  s.add(40, 0, 50, 10);
  HK_Layer_Commands *commands = commands_of(s);
  ASSERT_NE(commands, nullptr);
  struct Case {
    std::vector<KOT_Graphic_Master *> selected;
    uint8_t order, align, group, remove;
  };
  const Case cases[] = {
      {{}, 0, 0, 0, 0},
      {{a}, 1, 0, 1, 1},
      {{a, b}, 1, 1, 1, 1},
      {s.children, 0, 1, 1, 1},
  };
  for (const Case &c : cases) {
    s.edit()->HK_deselect_all();
    for (KOT_Graphic_Master *g : c.selected) s.edit()->get_HK_graphic_list()->HK_add_graphic(g);
    const size_t n = c.selected.size();
    EXPECT_EQ(commands->HK_can_order_front(), c.order) << n;
    EXPECT_EQ(commands->HK_can_order_backward(), c.order) << n;
    EXPECT_EQ(commands->HK_can_align_horizontal_centers(), c.align) << n;
    EXPECT_EQ(commands->HK_can_group(), c.group) << n;
    EXPECT_EQ(commands->HK_can_delete(), c.remove) << n;
  }
  // Only locked graphics selected: nothing to delete.
  s.edit()->HK_deselect_all();
  s.edit()->get_HK_graphic_list()->HK_add_graphic(a);
  a->edit_part->set_KOT_is_locked(1);
  EXPECT_EQ(commands->HK_can_delete(), 0);
  EXPECT_EQ(commands->HK_can_print(), 1);
  // With qualifiers in use the qualifier's validation decides.
  ZQ_Ref<ZQT_Command_Qualifier> q(static_cast<ZQT_Command_Qualifier *>((new ZQT_Command_Qualifier)->KOF_init()));
  s.edit()->set_HK_event_qualifier(q.get());
  s.page->set_KOT_does_use_event_qualifiers(1);
  EXPECT_EQ(commands->HK_can_delete(), 1);
  q->answer = 0;
  EXPECT_EQ(commands->HK_can_order_front(), 0);
  EXPECT_EQ(q->calls, "v3;v10;");
  s.edit()->set_HK_event_qualifier(nullptr);
}

TEST(LayerCommands, OrderMovesOnlyTheFocusedGraphicAndDeleteLeavesTheLocked) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *b = s.add(20, 0, 30, 10);
  KOT_Graphic_Master *c = s.add(40, 0, 50, 10);
  HK_Layer_Commands *commands = commands_of(s);
  ASSERT_NE(commands, nullptr);
  ZQ_Ref<ZQT_Command_Qualifier> q(static_cast<ZQT_Command_Qualifier *>((new ZQT_Command_Qualifier)->KOF_init()));
  s.edit()->set_HK_event_qualifier(q.get());
  HK_Graphic_List *drawn = HK_graphic_list_of(s.layer->draw_part);
  // Without a focused graphic nothing is recorded or moved; the qualifier
  // is still told.
  EXPECT_EQ(commands->HK_order_front(), 1);
  EXPECT_EQ(drawn->HK_graphic_at_index(2), c);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), 0u);
  EXPECT_EQ(q->calls, "s10;d10;");
  s.edit()->set_HK_focused_graphic(a);
  EXPECT_EQ(commands->HK_order_front(), 1);
  EXPECT_EQ(drawn->HK_graphic_at_index(2), a);
  EXPECT_EQ(history_titles(s.edit()), (std::vector<std::string>{"Order Front"}));
  s.edit()->set_HK_focused_graphic(nullptr);

  // Delete: locked only is refused before the qualifier is asked; else the
  // unlocked go and the locked stay selected.
  q->calls.clear();
  s.edit()->HK_deselect_all();
  for (KOT_Graphic_Master *g : {b, c}) g->edit_part->set_KOT_is_selected(1);
  s.edit()->get_HK_graphic_list()->HK_add_graphic(b);
  b->edit_part->set_KOT_is_locked(1);
  EXPECT_EQ(commands->HK_delete_selection(), 0);
  EXPECT_EQ(q->calls, "");
  s.edit()->get_HK_graphic_list()->HK_add_graphic(c);
  q->answer = 0;
  EXPECT_EQ(commands->HK_delete_selection(), 0);
  EXPECT_EQ(drawn->get_HK_graphic_count(), 3u);
  q->answer = 1;
  EXPECT_EQ(commands->HK_delete_selection(), 1);
  EXPECT_EQ(q->calls, "s3;s3;d3;");
  EXPECT_EQ(drawn->HK_index_of_graphic(c), 0xFFFFFFFFu);
  EXPECT_NE(drawn->HK_index_of_graphic(b), 0xFFFFFFFFu);
  EXPECT_EQ(s.selection(), (std::vector<KOT_Graphic_Master *>{b}));
  EXPECT_EQ(history_titles(s.edit()).back(), "Delete Selection");
  s.edit()->set_HK_event_qualifier(nullptr);
}

TEST(EditCommands, SelectionByIndexMoveAndFocus) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *b = s.add(20, 0, 30, 10);
  HK_Edit_Commands *commands = s.edit()->get_HK_edit_commands();
  ASSERT_NE(commands, nullptr);
  using Selection = std::vector<KOT_Graphic_Master *>;
  struct Step {
    void (HK_Edit_Commands::*operation)(uint32_t);
    uint32_t index;
    Selection expected;
  };
  const Step steps[] = {
      {&HK_Edit_Commands::HK_select_child_at_index, 1, {b}},
      {&HK_Edit_Commands::HK_select_child_at_index, 0, {b, a}},
      {&HK_Edit_Commands::HK_select_child_at_index, 0, {b, a}},  // already selected
      {&HK_Edit_Commands::HK_deselect_child_at_index, 1, {a}},
      {&HK_Edit_Commands::HK_select_only_child_at_index, 1, {b}},
      {&HK_Edit_Commands::HK_select_child_at_index, 2, {b}},  // past the children
      {&HK_Edit_Commands::HK_select_only_child_at_index, 0xFFFFFFFFu, {b}},
  };
  for (const Step &step : steps) {
    (commands->*step.operation)(step.index);
    EXPECT_EQ(s.selection(), step.expected) << step.index;
  }
  // Moving takes locked members along and records no step.
  s.edit()->HK_select_all();
  a->edit_part->set_KOT_is_locked(1);
  commands->HK_move_selection_by(KOT_Point{1, 0});
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 1);
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.x, 21);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), 0u);
  // Forgetting the focus with nothing selected selects all; focusing the
  // focused graphic again keeps it focused and being edited.
  s.edit()->HK_deselect_all();
  commands->HK_make_focused_graphic(nullptr);
  EXPECT_EQ(s.selection().size(), 2u);
  commands->HK_focus_child_at_index(1);
  commands->HK_make_focused_graphic(b);
  EXPECT_EQ(s.edit()->get_HK_focused_graphic(), b);
  EXPECT_EQ(b->edit_part->get_KOT_is_being_edited(), 1);
  EXPECT_EQ(commands->get_HK_command_mode(), uint32_t(HK_COMMAND_MODE_PLAIN));
  s.edit()->set_HK_interaction_mode(HK_INTERACTION_PALETTE);
  EXPECT_EQ(commands->get_HK_command_mode(), uint32_t(HK_COMMAND_MODE_GRAPHIC_EDIT));
  s.edit()->set_HK_interaction_mode(HK_INTERACTION_EDITING);
}

namespace layer_edit_test {

// An alert panel that loads nothing and notes where it was shown.
class ZQT_Confirm_Alert : public KOT_Alert_Selector {
  ZQ_DECLARE_CLASS(ZQT_Confirm_Alert)
 public:
  int shown = 0;
  ZQT_Confirm_Alert *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager, uint32_t code) override {
    KOT_Selector_Panel::KOT_init_with_selector_manager_variant(manager, code);
    return this;
  }
  uint8_t KOT_present_at_graphic_in_view(ZQ_Root *, ZQ_Root *) override { return ++shown, 1; }
};
ZQ_DEFINE_CLASS(ZQT_Confirm_Alert, KOT_Alert_Selector, {}, {})

}  // namespace layer_edit_test

TEST(LayerCommands, DeletingAnArrangedGraphicAlwaysAsksAndOnlyTheFirstButtonDeletes) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *b = s.add(20, 0, 30, 10);
  a->source_part->arranger = static_cast<KOT_Arranger *>((new KOT_Arranger)->KOF_init());
  KOT_Alert_Selector::set_KOT_implementation_class(ZQT_Confirm_Alert::KOF_class_record());
  ZQ_Ref<KOT_Selector_Manager> manager((new KOT_Selector_Manager)->KOF_init());
  s.page->set_KOT_selector_manager(manager.get());
  s.document->set_KOTN_caution_notice(0);
  HK_Layer_Commands *commands = commands_of(s);
  auto *alert = static_cast<ZQT_Confirm_Alert *>(
      manager->KOT_selector_of_class_variant(ZQT_Confirm_Alert::KOF_class_record(), 1));
  struct Case {
    KOT_Graphic_Master *selected;
    const char *message;  // nil: deleted at once
  };
  const Case cases[] = {
      {a, "This graphic is controlled by an Arranger. If you delete it then that relationship will be destroyed."},
      {b, nullptr},
  };
  for (const Case &c : cases) {
    s.edit()->HK_deselect_all();
    c.selected->edit_part->set_KOT_is_selected(1);
    s.edit()->get_HK_graphic_list()->HK_add_graphic(c.selected);
    const int shown = alert->shown;
    EXPECT_EQ(commands->HK_delete_selection(), 1);
    EXPECT_EQ(alert->shown - shown, c.message ? 1 : 0);
    if (!c.message) {
      EXPECT_EQ(c.selected->edit_part->get_KOT_is_selected(), 0);
      continue;
    }
    EXPECT_EQ(text_of(alert->get_KOT_title_string()), "Really Delete?");
    EXPECT_EQ(text_of(alert->get_KOT_message_string()), c.message);
    EXPECT_EQ(text_of(alert->get_KOT_second_button_title()), "Don't Delete");
    ZQ_Ref<KOT_Answer_Callback> answer((new KOT_Answer_Callback)->KOF_init());
    answer->set_KOT_result_code(2);
    commands->HK_delete_selection_after_alert(answer.get());
    EXPECT_EQ(s.selection(), (std::vector<KOT_Graphic_Master *>{c.selected}));
    answer->set_KOT_result_code(1);
    commands->HK_delete_selection_after_alert(answer.get());
    EXPECT_TRUE(s.selection().empty());
  }
  EXPECT_EQ(history_titles(s.edit()), (std::vector<std::string>{"Delete Selection", "Delete Selection"}));
  s.page->set_KOT_selector_manager(nullptr);
  KOT_Alert_Selector::set_KOT_implementation_class(nullptr);
}

TEST(LayerCommands, UngroupAsksByTheLargestKindAndANonGroupSelectionIsRefused) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *b = s.add(20, 0, 30, 10);
  KOT_Alert_Selector::set_KOT_implementation_class(ZQT_Confirm_Alert::KOF_class_record());
  ZQ_Ref<KOT_Selector_Manager> manager((new KOT_Selector_Manager)->KOF_init());
  s.page->set_KOT_selector_manager(manager.get());
  auto *alert = static_cast<ZQT_Confirm_Alert *>(
      manager->KOT_selector_of_class_variant(ZQT_Confirm_Alert::KOF_class_record(), 1));
  ZQ_Ref<ZQT_Command_Qualifier> q(static_cast<ZQT_Command_Qualifier *>((new ZQT_Command_Qualifier)->KOF_init()));
  s.edit()->set_HK_event_qualifier(q.get());
  HK_Layer_Commands *commands = commands_of(s);
  s.edit()->HK_select_all();
  struct Case {
    uint32_t kind_a, kind_b;
    bool arranged_a;
    uint32_t code;
    const char *message;
  };
  const Case cases[] = {
      {HK_CONTAINER_PLAIN, HK_CONTAINER_GRAPH, false, HK_UNGROUP_GRAPH, nullptr},
      {HK_CONTAINER_GROUP, HK_CONTAINER_TABLE_GROUP, false, HK_UNGROUP_TABLE_GROUP,
       "A table graphic was encountered. Do you really want to ungroup?"},
      {HK_CONTAINER_DATA_TABLE, HK_CONTAINER_PLAIN, false, HK_UNGROUP_DATA_TABLE,
       "A spreadsheet was encountered. Do you really want to ungroup?"},
      {HK_CONTAINER_GROUP, HK_CONTAINER_DATA_TABLE, true, HK_UNGROUP_ARRANGED_GROUP,
       "A group with an arranger was encountered. Do you really want to ungroup?"},
  };
  for (const Case &c : cases) {
    static_cast<HK_Graphic_Master *>(a)->container_kind = c.kind_a;
    static_cast<HK_Graphic_Master *>(b)->container_kind = c.kind_b;
    if (c.arranged_a) a->source_part->arranger = static_cast<KOT_Arranger *>((new KOT_Arranger)->KOF_init());
    const int shown = alert->shown;
    EXPECT_EQ(commands->HK_ungroup_after_alert(nullptr), c.code);
    EXPECT_EQ(commands->HK_ungroup_selection(), 1);
    EXPECT_EQ(alert->shown - shown, c.message ? 1 : 0) << c.code;
    // No question put: no answer kept for it.
    if (!c.message) { EXPECT_EQ(alert->get_KOT_alert_callback(), nullptr); }
    if (c.message) { EXPECT_EQ(text_of(alert->get_KOT_message_string()), c.message); }
  }
  // Declining the confirmation takes nothing apart; the qualifier hears it.
  q->calls.clear();
  ZQ_Ref<KOT_Answer_Callback> answer((new KOT_Answer_Callback)->KOF_init());
  answer->set_KOT_result_code(2);
  commands->HK_ungroup_after_confirmation(answer.get());
  EXPECT_EQ(q->calls, "d8;");
  EXPECT_EQ(s.edit()->KOT_history_step_count(), 0u);
  // Plain graphics only: NO, nothing recorded, the qualifier told.
  for (KOT_Graphic_Master *g : {a, b}) static_cast<HK_Graphic_Master *>(g)->container_kind = HK_CONTAINER_PLAIN;
  q->calls.clear();
  EXPECT_EQ(commands->HK_ungroup_selection(), 0);
  EXPECT_EQ(q->calls, "s8;d8;");
  EXPECT_EQ(alert->get_KOT_alert_callback(), nullptr);
  EXPECT_EQ(s.edit()->get_HK_edit_commands()->HK_ungroup_selection(), 0);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), 0u);
  // One graphic: plain graphics and graphs are left alone; a group is
  // taken apart with its own "Ungroup" step.
  HK_Edit_Commands *edit_commands = s.edit()->get_HK_edit_commands();
  EXPECT_EQ(edit_commands->HK_ungroup_graphic(a), 0);
  static_cast<HK_Graphic_Master *>(a)->container_kind = HK_CONTAINER_GRAPH;
  EXPECT_EQ(edit_commands->HK_ungroup_graphic(a), 0);
  EXPECT_EQ(edit_commands->HK_ungroup_graphic(nullptr), 0);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), 0u);
  static_cast<HK_Graphic_Master *>(a)->container_kind = HK_CONTAINER_GROUP;
  EXPECT_EQ(edit_commands->HK_ungroup_graphic(a), 1);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), 1u);
  static_cast<HK_Graphic_Master *>(a)->container_kind = HK_CONTAINER_PLAIN;
  s.edit()->set_HK_event_qualifier(nullptr);
  s.page->set_KOT_selector_manager(nullptr);
  KOT_Alert_Selector::set_KOT_implementation_class(nullptr);
}

TEST(LayerCommands, TheLastStateSnapshotRecordsOneStepAcrossTheSelection) {
  Layer_Scene s;
  s.edit()->HK_ensure_edit_helpers();
  ASSERT_NE(dynamic_cast<HK_Last_State *>(s.edit()->get_HK_last_state()), nullptr);
  KOT_Graphic_Master *a = s.add(10, 0, 20, 10);
  KOT_Graphic_Master *b = s.add(30, 20, 50, 30);
  ZQ_Ref<ZQT_Root_Page> page(static_cast<ZQT_Root_Page *>((new ZQT_Root_Page)->KOF_init()));
  page->root = s.layer.get();
  ZQ_Ref<HK_Undo_Manager> undo((new HK_Undo_Manager)->init_HK_with_page_layer(page.get()));
  HK_Layer_Commands *commands = commands_of(s);
  ASSERT_NE(commands, nullptr);
  s.edit()->HK_select_all();
  // The seam is taken on: none of its operations reports.
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const uint8_t aligned = commands->HK_align_right_edges();
  const std::string printed = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(aligned, 1);
  for (const char *seam : {"HK_reset_snapshot", "HK_register_graphic", "get_HK_is_valid", "HK_capture_current_state"})
    EXPECT_EQ(printed.find(seam), std::string::npos) << printed;
  EXPECT_DOUBLE_EQ(s.frame(a).maximum.x, 50);
  EXPECT_DOUBLE_EQ(s.frame(b).maximum.x, 50);
  EXPECT_EQ(history_titles(s.edit()), (std::vector<std::string>{"Selection Align Right Edges"}));
  EXPECT_EQ(text_of(undo->KOT_undo_menu_item_title()), "Undo Selection Align Right Edges");
  EXPECT_EQ(undo->KOT_undo(), 1);
  EXPECT_DOUBLE_EQ(s.frame(a).maximum.x, 20);
  EXPECT_DOUBLE_EQ(s.frame(b).maximum.x, 50);
  EXPECT_EQ(undo->KOT_can_undo(), 0);
  EXPECT_EQ(undo->KOT_can_redo(), 1);
  EXPECT_EQ(undo->KOT_redo(), 1);
  EXPECT_DOUBLE_EQ(s.frame(a).maximum.x, 50);
  EXPECT_DOUBLE_EQ(s.frame(b).maximum.x, 50);
}

// Two commands, two steps back, one forward: the first command's state
// comes back, its graphics active.
TEST(LayerCommands, TheHistoryStepsForwardAfterSteppingBack) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(10, 0, 20, 10);
  KOT_Graphic_Master *b = s.add(30, 20, 50, 30);
  ZQ_Ref<ZQT_Root_Page> page(static_cast<ZQT_Root_Page *>((new ZQT_Root_Page)->KOF_init()));
  page->root = s.layer.get();
  ZQ_Ref<HK_Undo_Manager> undo((new HK_Undo_Manager)->init_HK_with_page_layer(page.get()));
  HK_Layer_Commands *commands = commands_of(s);
  ASSERT_NE(commands, nullptr);
  s.edit()->HK_select_all();
  ASSERT_EQ(commands->HK_align_right_edges(), 1);  // a: 40..50
  ASSERT_EQ(commands->HK_align_bottom_edges(), 1);  // a: y 0..10, b: y 0..10
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.y, 0);
  EXPECT_EQ(undo->KOT_undo(), 1);
  EXPECT_EQ(undo->KOT_undo(), 1);
  EXPECT_DOUBLE_EQ(s.frame(a).maximum.x, 20);
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.y, 20);
  EXPECT_EQ(undo->KOT_redo(), 1);
  EXPECT_DOUBLE_EQ(s.frame(a).maximum.x, 50);
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.y, 20);
  EXPECT_EQ(a->get_KOT_is_active(), 1);
  EXPECT_EQ(undo->KOT_redo(), 1);
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.y, 0);
  EXPECT_EQ(undo->KOT_can_redo(), 0);
}

// A move and then a delete, stepped as the Undo and Redo commands step
// them (one position back or forward each): two undos bring back the
// deleted graphic and then the moved one's place, and two redos repeat
// the move and then the delete, each press one change the user sees.
TEST(LayerHistory, UndoAndRedoStepAMoveAndADeleteOneChangeEachPress) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 20, 20);
  KOT_Graphic_Master *b = s.add(100, 100, 120, 120);
  HK_Layer_Commands *commands = s.edit()->get_HK_layer_commands();
  HK_Graphic_List *selection = s.edit()->get_HK_graphic_list();
  HK_Graphic_List *drawn = HK_graphic_list_of(s.layer->draw_part);
  // Move a by 30.
  s.press(10, 10);
  s.press(40, 10, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
  s.press(40, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
  ASSERT_DOUBLE_EQ(s.frame(a).minimum.x, 30);
  // Delete b.
  s.edit()->HK_deselect_all();
  b->edit_part->set_KOT_is_selected(1);
  selection->HK_add_graphic(b);
  ASSERT_EQ(commands->HK_delete_selection(), 1);
  auto b_shown = [&] { return drawn->HK_index_of_graphic(b) != 0xFFFFFFFFu; };
  ASSERT_FALSE(b_shown());
  auto step = [&](int32_t offset) {
    const uint32_t at = commands->HK_history_index_offset_by(offset);
    ASSERT_NE(at, HK_NO_HISTORY_POSITION) << offset;
    commands->HK_go_to_history_step_mode(at, 1);
  };
  step(-1);  // the delete undone
  EXPECT_TRUE(b_shown()) << ::testing::PrintToString(history_titles(s.edit()));
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 30);
  step(-1);  // the move undone
  EXPECT_TRUE(b_shown());
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 0) << ::testing::PrintToString(history_titles(s.edit()));
  step(1);  // the move again
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 30) << ::testing::PrintToString(history_titles(s.edit()));
  EXPECT_TRUE(b_shown());
  step(1);  // the delete again
  EXPECT_FALSE(b_shown()) << ::testing::PrintToString(history_titles(s.edit()));
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 30);
}

// The arrow keys' moves: a run with no other edit between them is one
// step (recorded before its first move), the drag before it another; a
// new selection starts a new run.
TEST(LayerHistory, ARunOfArrowKeyMovesIsOneStepAndTheDragBeforeItAnother) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 20, 20);
  KOT_Graphic_Master *b = s.add(100, 100, 120, 120);
  HK_Layer_Commands *commands = s.edit()->get_HK_layer_commands();
  HK_Graphic_List *selection = s.edit()->get_HK_graphic_list();
  auto step = [&](int32_t offset) {
    const uint32_t at = commands->HK_history_index_offset_by(offset);
    ASSERT_NE(at, HK_NO_HISTORY_POSITION) << offset;
    commands->HK_go_to_history_step_mode(at, 1);
  };
  s.press(10, 10);
  s.press(40, 10, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
  s.press(40, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
  ASSERT_DOUBLE_EQ(s.frame(a).minimum.x, 30);
  // The layer is the history's owner here (no focused graphic).
  s.edit()->set_HK_focused_graphic(nullptr);
  for (int i = 0; i < 3; ++i) commands->HK_move_selection_by(KOT_Point{1, 0});
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 33);
  EXPECT_EQ(history_titles(s.edit()), (std::vector<std::string>{"Selection Move", "Selection Move"}));
  step(-1);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 30);
  step(-1);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 0);
  step(1);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 30);
  step(1);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 33);
  // After the walk a move starts a run of its own; so does another
  // selection.
  commands->HK_move_selection_by(KOT_Point{0, 1});
  s.edit()->HK_deselect_all();
  b->edit_part->set_KOT_is_selected(1);
  selection->HK_add_graphic(b);
  commands->HK_move_selection_by(KOT_Point{0, 1});
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.y, 101);
  step(-1);
  EXPECT_DOUBLE_EQ(s.frame(b).minimum.y, 100);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.y, 1);
  step(-1);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.y, 0);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 33);
}

// A redone Delete whose walk ends on an element state that changes
// nothing still answers that it changed the layer (the page is drawn
// anew and the graphic goes from it).
TEST(LayerHistory, ARedoneDeleteAnswersThatTheLayerChanged) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(0, 0, 20, 20);
  KOT_Graphic_Master *b = s.add(100, 100, 120, 120);
  HK_Layer_Commands *commands = s.edit()->get_HK_layer_commands();
  HK_Graphic_List *selection = s.edit()->get_HK_graphic_list();
  HK_Graphic_List *drawn = HK_graphic_list_of(s.layer->draw_part);
  s.press(10, 10);
  s.press(40, 10, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
  s.press(40, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
  ASSERT_DOUBLE_EQ(s.frame(a).minimum.x, 30);
  s.edit()->HK_deselect_all();
  s.edit()->set_HK_focused_graphic(nullptr);
  b->edit_part->set_KOT_is_selected(1);
  selection->HK_add_graphic(b);
  ASSERT_EQ(commands->HK_delete_selection(), 1);
  const uint32_t back = commands->HK_history_index_offset_by(-1);
  ASSERT_NE(back, HK_NO_HISTORY_POSITION);
  EXPECT_EQ(commands->HK_go_to_history_step_mode(back, 1), 1);
  EXPECT_NE(drawn->HK_index_of_graphic(b), 0xFFFFFFFFu);
  const uint32_t forward = commands->HK_history_index_offset_by(1);
  ASSERT_NE(forward, HK_NO_HISTORY_POSITION);
  EXPECT_EQ(commands->HK_go_to_history_step_mode(forward, 1), 1) << ::testing::PrintToString(history_titles(s.edit()));
  EXPECT_EQ(drawn->HK_index_of_graphic(b), 0xFFFFFFFFu);
  EXPECT_EQ(selection->HK_index_of_graphic(b), 0xFFFFFFFFu);
}

// A history of sixty moves bounded to twenty steps: the oldest layer steps
// and the graphic's steps they alone returned to go, the kept ones are
// renumbered, and each of the newest moves still undoes to the position
// before it and redoes again; a byte bound leaves the layer and its
// graphic within the bytes.
TEST(LayerHistory, BoundingTheHistoryKeepsEveryKeptMoveUndoable) {
  Snapshot_Class snapshots;
  Layer_Scene s;
  s.page->set_KOT_does_use_history(100000);
  KOT_Graphic_Master *a = s.add(0, 0, 20, 20);
  s.edit()->HK_select_all();
  for (int i = 1; i <= 60; ++i) {
    s.press(10 + i - 1, 10);
    s.press(10 + i, 10, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
    s.press(10 + i, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
  }
  ASSERT_DOUBLE_EQ(s.frame(a).minimum.x, 60);
  ASSERT_GE(s.edit()->KOT_history_step_count(), 60u);
  const uint32_t own_before = a->edit_part->KOT_history_step_count();
  // Within the bound nothing goes.
  EXPECT_EQ(s.edit()->HK_bound_history_steps_bytes(1000, 0), 0u);
  EXPECT_GT(s.edit()->HK_bound_history_steps_bytes(20, 0), 0u);
  EXPECT_LE(s.edit()->KOT_history_step_count(), 20u);
  EXPECT_LT(a->edit_part->KOT_history_step_count(), own_before);
  // The newest moves undo one by one and redo again.
  for (int back = 1; back <= 10; ++back) {
    s.edit()->HK_apply_history_step_mode(s.edit()->get_KOT_history_index() - 1, 1);
    EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 60 - back) << back;
  }
  for (int forward = 1; forward <= 10; ++forward) {
    s.edit()->HK_apply_history_step_mode(s.edit()->get_KOT_history_index() + 1, 1);
    EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 50 + forward) << forward;
  }
  // A byte bound: the layer and its graphic then hold at most the bytes.
  const uint32_t held = s.edit()->KOT_history_command_count(KOT_HISTORY_BYTE_COUNT, 0);
  ASSERT_GT(held, 2000u);
  s.edit()->HK_bound_history_steps_bytes(1000, held / 2);
  EXPECT_LE(s.edit()->KOT_history_command_count(KOT_HISTORY_BYTE_COUNT, 0), held / 2);
  s.edit()->HK_apply_history_step_mode(s.edit()->get_KOT_history_index() - 1, 1);
  EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, 59);
}

// The canvas history (what the browser's Undo and Redo keys step) walks
// the layer's own history whatever graphic a click picked: a move of one
// rectangle and then a resize of another by its upper right handle (the
// frame made this session, or read from a book) are taken back newest
// first with the moved one picked, and redone in the order made; after
// each step the rectangle it changed is the one selected and active.
TEST(LayerHistory, TheCanvasHistoryWalksTheLayerWhateverGraphicAClickPicked) {
  for (const uint32_t size_state : {uint32_t(KOT_SIZE_STATE_SIZED), uint32_t(KOT_SIZE_STATE_FIXED)}) {
    SCOPED_TRACE(size_state);
    Layer_Scene s;
    KOT_Graphic_Master *a = s.add(0, 0, 20, 20);
    KOT_Graphic_Master *b = s.add(100, 100, 120, 120);
    b->edit_part->set_KOT_size_state(size_state);
    ZQ_Ref<ZQT_Root_Page> page(static_cast<ZQT_Root_Page *>((new ZQT_Root_Page)->KOF_init()));
    page->root = s.layer.get();
    auto click = [&](double x, double y) {
      s.press(x, y);
      s.press(x, y, 0, KOT_EVENT_LEFT_MOUSE_UP);
    };
    // a moved by 30, then b picked and its corner dragged out by 10.
    s.press(10, 10);
    s.press(40, 10, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
    s.press(40, 10, 0, KOT_EVENT_LEFT_MOUSE_UP);
    ASSERT_DOUBLE_EQ(s.frame(a).minimum.x, 30);
    click(110, 110);
    s.press(120, 120);
    s.press(130, 130, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
    s.press(130, 130, 0, KOT_EVENT_LEFT_MOUSE_UP);
    ASSERT_DOUBLE_EQ(s.frame(b).maximum.x, 130) << ::testing::PrintToString(history_titles(s.edit()));
    // a picked by a click: its own history holds its move.
    click(40, 10);
    ASSERT_EQ(s.edit()->get_HK_focused_graphic(), a);
    ASSERT_GT(a->edit_part->KOT_history_step_count(), 0u);
    struct Walk_Key {
      bool undo;
      double a_left, b_right;
      KOT_Graphic_Master *selected;
    };
    const Walk_Key walk[] = {{true, 30, 120, b}, {true, 0, 120, a}, {false, 30, 120, a}, {false, 30, 130, b}};
    int step = 0;
    for (const Walk_Key &k : walk) {
      SCOPED_TRACE(++step);
      const uint8_t done = k.undo ? HK_Canvas_History::HK_undo_through_history(page.get())
                                  : HK_Canvas_History::HK_redo_through_history(page.get());
      EXPECT_EQ(done, 1);
      EXPECT_DOUBLE_EQ(s.frame(a).minimum.x, k.a_left) << ::testing::PrintToString(history_titles(s.edit()));
      EXPECT_DOUBLE_EQ(s.frame(b).maximum.x, k.b_right) << ::testing::PrintToString(history_titles(s.edit()));
      EXPECT_EQ(s.selection(), std::vector<KOT_Graphic_Master *>{k.selected});
      EXPECT_EQ(s.edit()->get_HK_focused_graphic(), k.selected);
    }
    EXPECT_EQ(HK_Canvas_History::HK_redo_through_history(page.get()), 0);
  }
}

// A spline's node dragged while the layer hands presses to the graphic's
// own point editing: its "Edit Points" is a step of the layer too, so the
// canvas history takes it back and brings it again.
TEST(LayerHistory, ASplinesPointEditIsAStepOfTheLayersOwnHistory) {
  Layer_Scene s;
  KOT_Graphic_Master *spline = HK_Cubic_Bezier::HK_class_information()->HK_new_graphic_with_parent(s.layer.get());
  spline->widget = s.view.get();
  auto *draw = static_cast<HK_Graphic_Draw *>(spline->draw_part);
  draw->coordinate_mapping = s.mapping.get();
  draw->attributes->stroke_mode = 2;
  auto *source = static_cast<HK_Cubic_Bezier_Source *>(spline->source_part);
  const KOG_Bezier_Segment nodes[] = {{{10, 10}, {10, 10}, {10, 10}}, {{50, 50}, {50, 50}, {50, 50}},
                                      {{90, 10}, {90, 10}, {90, 10}}};
  source->get_HK_bezier_nodes()->KOG_set_bezier_segments_count(nodes, 3);
  source->HK_update_geometry();
  spline->draw_part->HK_pull_source_data();
  auto *index = static_cast<HK_Layer_Content_Index *>(s.edit()->get_HK_content_index());
  index->HK_register_graphic(spline);
  index->HK_rebuild_part_lists();
  ZQ_Ref<ZQT_Root_Page> page(static_cast<ZQT_Root_Page *>((new ZQT_Root_Page)->KOF_init()));
  page->root = s.layer.get();
  auto first_node = [&] { return source->get_HK_bezier_nodes()->elements[0].second; };
  static_cast<HK_Graphic_Edit *>(spline->edit_part)->set_KOT_edit_mode(HK_EDIT_MODE_POINTS);
  s.edit()->set_HK_interaction_mode(HK_INTERACTION_GRAPHIC_EDIT);
  s.press(30, 30);  // on the curve: starts the point editing
  s.press(10, 10);  // the first node
  s.press(4, 2, 0, KOT_EVENT_LEFT_MOUSE_DRAGGED);
  s.press(4, 2, 0, KOT_EVENT_LEFT_MOUSE_UP);
  ASSERT_DOUBLE_EQ(first_node().x, 4) << ::testing::PrintToString(history_titles(spline->edit_part));
  EXPECT_EQ(history_titles(s.edit()), (std::vector<std::string>{"Edit Points"}));
  EXPECT_EQ(HK_Canvas_History::HK_undo_through_history(page.get()), 1);
  EXPECT_DOUBLE_EQ(first_node().x, 10);
  EXPECT_EQ(HK_Canvas_History::HK_redo_through_history(page.get()), 1);
  EXPECT_DOUBLE_EQ(first_node().x, 4);
}
