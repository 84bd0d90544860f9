// The canvas of a document window: the Edit and Arrange menus validated
// from the action table against a layer-commands double, the commands
// and history steps it forwards, the undo manager made once the page
// layer exists, font changes, the context menu's synthetic key events and
// the control view's own view master.
#include "engine/canvas/hk_undo_manager.h"
#include "engine/parts/hk_context_menu.h"
#include "engine/documents/hk_canvas_view.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace canvas_view_test {

// The layer commands as the canvas sends them by name: each validating
// operation answers its entry of `answers`; each command is noted.
class Commands_Double : public ZQ_Root {
  ZQ_DECLARE_CLASS(Commands_Double)
 public:
  // A name that was never set reads as 0 because operator[] inserts a zero entry, so a fresh
  // double answers NO to each validating question.
  std::map<std::string, uint8_t> answers;
  // Holds the command names in the order they arrived, along with "back" and "forward" from the
  // history queries, so a test can compare the whole sequence at once.
  std::vector<std::string> sent;
  // All bits set stands for "no such step". The canvas must then send no go-to command; any other
  // value, such as 4, is the position it should go to.
  uint32_t history_answer = ~0u;
  // Flat list in which one step adds two elements, position then mode: going to position 4 with
  // mode 1 leaves {4, 1}.
  std::vector<uint32_t> history_steps;
  KOT_Font *font = nullptr;  // not owned
  // Raw pointers kept for identity comparison only, so a font must stay alive until the test has
  // compared it.
  std::vector<ZQ_Root *> fonts_set;

  uint8_t answer(const char *name) { return answers[name]; }
// The one name becomes both the member function and, through #name, the key looked up in
// `answers`, so the two spellings cannot drift apart.
#define CANVAS_DOUBLE_FLAG(name) \
  uint8_t name() { return answer(#name); }
  CANVAS_DOUBLE_FLAG(HK_can_cut)
  CANVAS_DOUBLE_FLAG(HK_can_copy_selection)
  CANVAS_DOUBLE_FLAG(HK_can_paste)
  CANVAS_DOUBLE_FLAG(HK_can_delete)
  CANVAS_DOUBLE_FLAG(HK_can_select_all)
  CANVAS_DOUBLE_FLAG(HK_can_order_front)
  CANVAS_DOUBLE_FLAG(HK_can_order_back)
  CANVAS_DOUBLE_FLAG(HK_can_order_forward)
  CANVAS_DOUBLE_FLAG(HK_can_order_backward)
  CANVAS_DOUBLE_FLAG(HK_can_group)
  CANVAS_DOUBLE_FLAG(HK_can_ungroup)
  CANVAS_DOUBLE_FLAG(HK_can_align_left_edges)
  CANVAS_DOUBLE_FLAG(HK_can_align_right_edges)
  CANVAS_DOUBLE_FLAG(HK_can_align_top_edges)
  CANVAS_DOUBLE_FLAG(HK_can_align_bottom_edges)
  CANVAS_DOUBLE_FLAG(HK_can_align_vertical_centers)
  CANVAS_DOUBLE_FLAG(HK_can_align_horizontal_centers)
  CANVAS_DOUBLE_FLAG(HK_can_size_to_fit)
  CANVAS_DOUBLE_FLAG(HK_can_print)
#undef CANVAS_DOUBLE_FLAG
  uint8_t note(const char *name) {
    // Callers pass the registered command name rather than the C++ member name, so `sent` can be
    // compared with the names the canvas uses.
    sent.push_back(name);
    return 1;
  }
  // From here on the C++ names are short forms. The string passed to note() has to equal the name
  // registered for the method in the table below, or the expected sequences no longer match.
  uint8_t order_front() { return note("HK_order_front"); }
  uint8_t align_top() { return note("HK_align_top_edges"); }
  uint8_t copy_selection() { return note("HK_copy_selection"); }
  uint8_t paste() { return note("HK_paste"); }
  uint8_t cut_selection() { return note("HK_cut_selection"); }
  uint8_t delete_selection() { return note("HK_delete_selection"); }
  // Unlike its neighbours this command returns nothing, so the 1 from note() is dropped here.
  void select_all() { note("HK_select_all"); }
  uint8_t group() { return note("HK_group_selection"); }
  uint8_t ungroup() { return note("HK_ungroup_selection"); }
  uint8_t legend() { return note("HK_make_legend"); }
  uint8_t trends() { return note("HK_make_trends"); }
  uint8_t size_to_fit() { return note("HK_size_to_fit"); }
  // The sign alone picks the word: -1 notes "back", while 0 and positive offsets note "forward".
  // The answer is the same in both directions, so a test sets `history_answer` before each step
  // whose outcome matters.
  uint32_t offset_by(int32_t offset) {
    sent.push_back(offset < 0 ? "back" : "forward");
    return history_answer;
  }
  // Position and mode are pushed together, which keeps the list in pairs.
  uint8_t go_to(uint32_t position, uint32_t mode) {
    history_steps.push_back(position);
    history_steps.push_back(mode);
    return 1;
  }
  ZQ_Root *current_font() { return font; }
  // Notes the font without making it current: `font` keeps its value, so a later current_font()
  // still returns what the test put there.
  uint8_t set_font(ZQ_Root *value) {
    fonts_set.push_back(value);
    return 1;
  }
};

// Registers a validating method under its own C++ name, which is also its key in `answers`; a new
// validator needs a line in both macro lists.
#define CANVAS_FLAG_ENTRY(name) ZQ_METHOD(#name, &Commands_Double::name)
// The canvas reaches the double by these strings, so each must match the sent name exactly,
// including one colon per argument: "HK_go_to_history_step:mode:" takes two, "HK_paste" none. The
// member behind a string may be named differently, as align_top is for "HK_align_top_edges".
static const ZQ_Method_Entry commands_double_methods[] = {
    CANVAS_FLAG_ENTRY(HK_can_cut), CANVAS_FLAG_ENTRY(HK_can_copy_selection), CANVAS_FLAG_ENTRY(HK_can_paste),
    CANVAS_FLAG_ENTRY(HK_can_delete), CANVAS_FLAG_ENTRY(HK_can_select_all), CANVAS_FLAG_ENTRY(HK_can_order_front),
    CANVAS_FLAG_ENTRY(HK_can_order_back), CANVAS_FLAG_ENTRY(HK_can_order_forward),
    CANVAS_FLAG_ENTRY(HK_can_order_backward), CANVAS_FLAG_ENTRY(HK_can_group), CANVAS_FLAG_ENTRY(HK_can_ungroup),
    CANVAS_FLAG_ENTRY(HK_can_align_left_edges), CANVAS_FLAG_ENTRY(HK_can_align_right_edges),
    CANVAS_FLAG_ENTRY(HK_can_align_top_edges), CANVAS_FLAG_ENTRY(HK_can_align_bottom_edges),
    CANVAS_FLAG_ENTRY(HK_can_align_vertical_centers), CANVAS_FLAG_ENTRY(HK_can_align_horizontal_centers),
    CANVAS_FLAG_ENTRY(HK_can_size_to_fit), CANVAS_FLAG_ENTRY(HK_can_print),
    ZQ_METHOD("HK_order_front", &Commands_Double::order_front),
    ZQ_METHOD("HK_align_top_edges", &Commands_Double::align_top),
    ZQ_METHOD("HK_copy_selection", &Commands_Double::copy_selection),
    ZQ_METHOD("HK_paste", &Commands_Double::paste),
    ZQ_METHOD("HK_cut_selection", &Commands_Double::cut_selection),
    ZQ_METHOD("HK_delete_selection", &Commands_Double::delete_selection),
    ZQ_METHOD("HK_select_all", &Commands_Double::select_all),
    ZQ_METHOD("HK_group_selection", &Commands_Double::group),
    ZQ_METHOD("HK_ungroup_selection", &Commands_Double::ungroup),
    ZQ_METHOD("HK_make_legend", &Commands_Double::legend),
    ZQ_METHOD("HK_make_trends", &Commands_Double::trends),
    ZQ_METHOD("HK_size_to_fit", &Commands_Double::size_to_fit),
    ZQ_METHOD("HK_history_index_offset_by:", &Commands_Double::offset_by),
    ZQ_METHOD("HK_go_to_history_step:mode:", &Commands_Double::go_to),
    ZQ_METHOD("HK_vertex_index_helper_font", &Commands_Double::current_font),
    ZQ_METHOD("HK_set_selection_font:", &Commands_Double::set_font),
};
#undef CANVAS_FLAG_ENTRY
ZQ_DEFINE_CLASS(Commands_Double, ZQ_Root, commands_double_methods, {})

// A font manager that cannot convert any font.
class Refusing_Font_Manager : public ZQ_Root {
  ZQ_DECLARE_CLASS(Refusing_Font_Manager)
 public:
  // Counts the conversion requests, which tells "never asked" apart from "asked and refused"; both
  // leave the selection font unchanged.
  int asked = 0;
  ZQ_Root *convert(ZQ_Root *) {
    ++asked;
    return nullptr;
  }
};
static const ZQ_Method_Entry refusing_font_manager_methods[] = {
    ZQ_METHOD("convertFont:", &Refusing_Font_Manager::convert),
};
ZQ_DEFINE_CLASS(Refusing_Font_Manager, ZQ_Root, refusing_font_manager_methods, {})

// The canvas with the double as its layer commands; it notes the key
// events it is handed.
struct Posted_Key {
  // Plain values copied out of the event record, so they can be checked after the record is gone.
  // `character` and `plain` hold the first character of their strings, or 0 where the string is
  // null or empty.
  uint32_t type, flags, character, plain;
  // Tells which of the two entry points received the event: true for key down, false for key
  // equivalent.
  bool as_key_down;
  ZQ_Root *view;
};

class Test_Canvas : public HKFN_NSView {
  ZQ_DECLARE_CLASS(Test_Canvas)
 public:
  // Null plays the canvas without layer commands; tests clear it midway to check that case.
  ZQ_Root *commands = nullptr;  // not owned
  ZQ_Root *document = nullptr;  // not owned
  std::vector<Posted_Key> keys;
  ZQ_Root *get_HKFN_layer_commands() override { return commands; }
  ZQ_Root *get_HKFN_document() override { return document; }
  // Both event overrides end here and differ only in the flag. Every value is read during the
  // call, and neither override calls the base class, so a posted key is recorded and has no
  // further effect.
  void note(KOT_Event_Record *record, bool key_down) {
    KOF_Widestring *chars = record->get_KOT_characters();
    KOF_Widestring *plain = record->get_KOT_characters_ignoring_modifiers();
    // The braces fill Posted_Key by position, so this order has to follow the declaration: type,
    // flags, character, plain, as_key_down, view.
    keys.push_back({record->get_KOT_type(), record->get_KOT_modifier_flags(),
                    chars && chars->length ? uint32_t(chars->characters[0]) : 0u,
                    plain && plain->length ? uint32_t(plain->characters[0]) : 0u, key_down, record->get_KOT_view()});
  }
  uint8_t KOT_perform_key_equivalent_with_record(KOT_Event_Record *record) override {
    note(record, false);
    return 1;
  }
  uint8_t KOT_key_down_with_record(KOT_Event_Record *record) override {
    note(record, true);
    return 1;
  }
};
// No methods are registered here: the actions the tests perform by selector are found through the
// HKFN_NSView superclass.
ZQ_DEFINE_CLASS(Test_Canvas, HKFN_NSView, {}, {})

struct Canvas_Fixture {
  // Declared before the canvas, so it is destroyed after it: the canvas keeps only a raw pointer
  // to this object.
  ZQ_Ref<Commands_Double> commands{static_cast<Commands_Double *>((new Commands_Double)->KOF_init())};
  ZQ_Ref<Test_Canvas> canvas{static_cast<Test_Canvas *>((new Test_Canvas)->KOI_init_with_frame({{0, 0}, {200, 100}}))};
  Canvas_Fixture() { canvas->commands = commands.get(); }
  // Returns an owning reference. When it is used as a temporary in a call, the item lives until
  // the end of that full expression, which is long enough for validateMenuItem.
  ZQ_Ref<KOI_Menu_Item> item(const char *action) {
    ZQ_Ref<KOI_Menu_Item> made(static_cast<KOI_Menu_Item *>((new KOI_Menu_Item)->KOF_init()));
    made->set_KOI_action(KOF_selector_from_name(action));
    return made;
  }
};


// Each action is tried against three settings: all validators NO, all but its own YES, and its own
// alone YES. Together they show that an item follows its own validator and no other.
TEST(CanvasView, EachTableActionAnswersWhatItsCommandAnswers) {
  struct Row { const char *action, *validator; };
  // The order matters: a row's index is the position the canvas must report for its action, from 0
  // for "cut:" to 19 for "print:". A null validator marks an action that must stay disabled
  // whatever the commands answer.
  const Row rows[] = {
      {"cut:", "HK_can_cut"}, {"copy:", "HK_can_copy_selection"}, {"paste:", "HK_can_paste"},
      {"delete:", "HK_can_delete"}, {"HKBN_clear:", nullptr}, {"selectAll:", "HK_can_select_all"},
      {"HKBN_order_front:", "HK_can_order_front"}, {"HKBN_order_back:", "HK_can_order_back"},
      {"HKBN_order_forward:", "HK_can_order_forward"}, {"HKBN_order_backward:", "HK_can_order_backward"},
      {"group:", "HK_can_group"}, {"ungroup:", "HK_can_ungroup"},
      {"HKBN_align_left_edges:", "HK_can_align_left_edges"}, {"HKBN_align_right_edges:", "HK_can_align_right_edges"},
      {"HKBN_align_top_edges:", "HK_can_align_top_edges"}, {"HKBN_align_bottom_edges:", "HK_can_align_bottom_edges"},
      {"HKBN_align_vertical_centers:", "HK_can_align_vertical_centers"},
      {"HKBN_align_horizontal_centers:", "HK_can_align_horizontal_centers"},
      {"HKBN_size_to_fit:", "HK_can_size_to_fit"}, {"print:", "HK_can_print"},
  };
  Canvas_Fixture f;
  uint32_t position = 0;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.action);
    // The selector must map to the running index, so an action inserted into or moved within the
    // canvas table has to be inserted or moved here as well.
    EXPECT_EQ(HKFN_NSView::HKFN_canvas_action_position(KOF_selector_from_name(row.action)), position++);
    ZQ_Ref<KOI_Menu_Item> item = f.item(row.action);
    // Only this row's command answers YES: the row must follow it alone.
    for (const Row &other : rows)
      if (other.validator) f.commands->answers[other.validator] = 0;
    // With every validator at 0 the item has to be disabled, whichever row this is.
    EXPECT_EQ(f.canvas->validateMenuItem(item.get()), 0);
    for (const Row &other : rows)
      if (other.validator) f.commands->answers[other.validator] = 1;
    // For "HKBN_clear:" there is nothing to switch off, so the next check has it disabled even
    // with every validator in the rows at 1.
    if (row.validator) f.commands->answers[row.validator] = 0;
    EXPECT_EQ(f.canvas->validateMenuItem(item.get()), 0);  // everything else YES, this one NO
    // The last setting needs a validator to turn on, so the row without one skips it.
    if (row.validator) {
      for (const Row &other : rows)
        if (other.validator) f.commands->answers[other.validator] = 0;
      f.commands->answers[row.validator] = 1;
      EXPECT_EQ(f.canvas->validateMenuItem(item.get()), 1);
    }
  }
}

TEST(CanvasView, ActionsOutsideTheTableStayEnabledAndClearNeverIs) {
  Canvas_Fixture f;
  for (auto &[name, answer] : f.commands->answers) answer = 0;
  // An align action of another view, and an item without an action.
  EXPECT_EQ(f.canvas->validateMenuItem(f.item("KOT_align_left:").get()), 1);
  // The canvas does perform this action, as the next test shows, but it has no place in the table,
  // so validation leaves it enabled although no command answers YES.
  EXPECT_EQ(f.canvas->validateMenuItem(f.item("HKFN_make_legend:").get()), 1);
  ZQ_Ref<KOI_Menu_Item> bare(static_cast<KOI_Menu_Item *>((new KOI_Menu_Item)->KOF_init()));
  // An item whose action was never set counts as outside the table too.
  EXPECT_EQ(f.canvas->validateMenuItem(bare.get()), 1);
  // Turned on for two checks: "HKBN_clear:" must ignore it, and the final "cut:" check can then
  // get 0 only from the absent commands, not from a NO.
  f.commands->answers["HK_can_cut"] = 1;
  EXPECT_EQ(f.canvas->validateMenuItem(f.item("HKBN_clear:").get()), 0);
  // The action has a row in the table, yet the canvas has no method for it.
  EXPECT_FALSE(f.canvas->KOF_responds_to_selector(KOF_selector_from_name("HKBN_clear:")));
  // Without layer commands every table action is disabled.
  f.canvas->commands = nullptr;
  // The validator for cut is still at 1 in the double, but the canvas no longer has a way to ask
  // it.
  EXPECT_EQ(f.canvas->validateMenuItem(f.item("cut:").get()), 0);
}

TEST(CanvasView, MenuCommandsReachTheLayerCommandsByTheirNames) {
  Canvas_Fixture f;
  // Pairs of menu action and expected layer command. The names often differ by more than the
  // prefix: "cut:" sends HK_cut_selection and "group:" sends HK_group_selection.
  const std::vector<std::pair<const char *, const char *>> sends = {
      {"HKBN_order_front:", "HK_order_front"}, {"HKBN_align_top_edges:", "HK_align_top_edges"},
      {"copy:", "HK_copy_selection"},         {"paste:", "HK_paste"},
      {"cut:", "HK_cut_selection"},           {"delete:", "HK_delete_selection"},
      {"selectAll:", "HK_select_all"},        {"group:", "HK_group_selection"},
      {"ungroup:", "HK_ungroup_selection"},   {"HKFN_make_legend:", "HK_make_legend"},
      {"HKFN_make_trends:", "HK_make_trends"}, {"HKBN_size_to_fit:", "HK_size_to_fit"},
  };
  std::vector<std::string> expected;
  for (auto &[action, command] : sends) {
    // Performed by selector with a null sender, so this covers the registration of each action as
    // well as the command it sends.
    f.canvas->KOF_perform_selector_with_object(KOF_selector_from_name(action), nullptr);
    expected.push_back(command);
  }
  // Comparing whole lists checks that each action sent exactly one command, in order, with nothing
  // extra in between.
  EXPECT_EQ(f.commands->sent, expected);
  // Nothing is sent without layer commands.
  f.canvas->commands = nullptr;
  // Called directly this time. The double is still alive and would note a command, so the
  // unchanged size shows that the canvas sent none.
  f.canvas->copy(nullptr);
  EXPECT_EQ(f.commands->sent.size(), expected.size());
}

TEST(CanvasView, HistoryStepsGoOnlyWhereThereIsAStep) {
  Canvas_Fixture f;
  // The double still answers ~0u, so the canvas asks for the offset but must not go anywhere.
  f.canvas->HK_history_back(nullptr);  // at the first step: no position
  EXPECT_TRUE(f.commands->history_steps.empty());
  f.commands->history_answer = 4;
  f.canvas->HK_history_forward(nullptr);
  // Both moves asked first, including the one that found no step.
  EXPECT_EQ(f.commands->sent, (std::vector<std::string>{"back", "forward"}));
  // One pair only, from the forward move: position 4 as answered by the double, with mode 1.
  EXPECT_EQ(f.commands->history_steps, (std::vector<uint32_t>{4, 1}));
}

TEST(CanvasView, UndoManagerWaitsForThePageLayerAndIsMadeOnce) {
  // The plain canvas class serves here, as nothing in this test needs layer commands or key
  // recording.
  ZQ_Ref<HKFN_NSView> canvas(static_cast<HKFN_NSView *>((new HKFN_NSView)->KOI_init_with_frame({{0, 0}, {10, 10}})));
  ZQ_Ref<KOT_View_Master> master((new KOT_View_Master)->KOF_init());
  canvas->set_KOT_view_master(master.get());
  EXPECT_EQ(canvas->undoManager(), nullptr);
  // The failed request must leave nothing stored, or the later one could not make a manager for
  // the real page layer.
  EXPECT_EQ(canvas->get_HKFN_undo_manager(), nullptr);
  ZQ_Ref<KOT_Page_Layer> page(static_cast<KOT_Page_Layer *>((new KOT_Page_Layer)->KOF_init()));
  master->set_KOT_page_layer(page.get());
  HK_Undo_Manager *made = canvas->undoManager();
  ASSERT_NE(made, nullptr);
  // The manager has to be tied to the page layer that the view master was given just before.
  EXPECT_EQ(made->get_HK_page_layer(), page.get());
  // Asking again returns the same object, so undo state kept in the manager is not lost between
  // calls.
  EXPECT_EQ(canvas->undoManager(), made);
  // Locals are destroyed in reverse order, page first and canvas last, so both links are cut here
  // while all three objects are still alive.
  canvas->set_KOT_view_master(nullptr);
  master->set_KOT_page_layer(nullptr);
}

TEST(CanvasView, FontChangesNeedAConvertedFont) {
  Canvas_Fixture f;
  ZQ_Ref<Refusing_Font_Manager> manager(static_cast<Refusing_Font_Manager *>((new Refusing_Font_Manager)->KOF_init()));
  // There is nothing to convert without a current font, so the canvas has to stop before it calls
  // the manager.
  f.canvas->changeFont(manager.get());  // no current font: the manager is not asked
  EXPECT_EQ(manager->asked, 0);
  ZQ_Ref<KOT_Font> font(static_cast<KOT_Font *>((new KOT_Font)->KOF_init()));
  f.commands->font = font.get();
  f.canvas->changeFont(manager.get());
  EXPECT_EQ(manager->asked, 1);
  // The manager returned null, and that null must not be passed on as the new selection font.
  EXPECT_TRUE(f.commands->fonts_set.empty());
  // The font panel facade without a selection keeps the current font.
  ZQ_Ref<KOT_Font_Family_Set> facade(static_cast<KOT_Font_Family_Set *>((new KOT_Font_Family_Set)->KOF_init()));
  // This path takes the facade instead of a font manager. One call must set exactly one font, the
  // very object the double reported as current.
  f.canvas->HKFN_change_font(facade.get());
  EXPECT_EQ(f.commands->fonts_set, (std::vector<ZQ_Root *>{font.get()}));
}

TEST(CanvasView, ContextMenuActionsPostKeyEventsToTheCanvas) {
  // Declared first, so it is destroyed last, after the facility, the document and the canvas.
  Shared_Facility_Scope scope;
  Canvas_Fixture f;
  ZQ_Ref<HK_Screen_User_Facility> facility(
      static_cast<HK_Screen_User_Facility *>((new HK_Screen_User_Facility)->KOT_init_with_kind(KOT_FACILITY_LOCAL)));
  ZQ_Ref<KOT_Document> document((new KOT_Document)->KOF_init());
  document->user_facility = facility.get();
  // Test_Canvas hands this out from its document getter, which is how the canvas gets from itself
  // to the document and the facility set on it.
  f.canvas->document = document.get();
  struct Row { const char *action; uint32_t character, flags; bool key_down; };
  // The delete row stands apart in three ways: a character code outside the ordinary letters, the
  // function flag instead of the command flag, and delivery as key down rather than as a key
  // equivalent.
  const Row rows[] = {
      {"HK_post_copy_key:", 'c', HKFN_KEY_COMMAND_FLAG, false},
      {"HK_post_paste_key:", 'v', HKFN_KEY_COMMAND_FLAG, false},
      {"HK_post_cut_key:", 'x', HKFN_KEY_COMMAND_FLAG, false},
      {"HK_post_select_all_key:", 'a', HKFN_KEY_COMMAND_FLAG, false},
      {"HK_stop_edit:", 'e', HKFN_KEY_COMMAND_FLAG, false},
      {"HK_post_focus_key:", 'f', HKFN_KEY_COMMAND_FLAG, false},
      {"HK_post_delete_key:", 0xF728, HKFN_KEY_FUNCTION_FLAG, true},
      {"HK_post_key_k:", 'k', HKFN_KEY_COMMAND_FLAG, false},
      {"HK_post_inspector_key:", '1', HKFN_KEY_COMMAND_FLAG, false},
  };
  for (const Row &row : rows) f.canvas->KOF_perform_selector_with_object(KOF_selector_from_name(row.action), nullptr);
  // Must stop the test on a mismatch, because the loop below indexes `keys` by row number.
  ASSERT_EQ(f.canvas->keys.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].action);
    const Posted_Key &key = f.canvas->keys[i];
    // The event type is the same for every row, also for those delivered as key equivalents.
    EXPECT_EQ(key.type, 10u);
    EXPECT_EQ(key.character, rows[i].character);
    // The modifier does not change the text: both strings must start with the same character, even
    // with the command flag set.
    EXPECT_EQ(key.plain, rows[i].character);
    EXPECT_EQ(key.flags, rows[i].flags);
    EXPECT_EQ(key.as_key_down, rows[i].key_down);
    EXPECT_EQ(key.view, f.canvas.get());
  }
  // The link is dropped by hand while the document and the facility both still exist.
  document->user_facility = nullptr;
}

TEST(CanvasView, ContextMenuItemsCarryTheCanvasActionOfTheirKey) {
  ZQ_Ref<HK_Context_Menu> menu((new HK_Context_Menu)->KOF_init());
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Item"));
  // Several keys share one action: "stop_edit_title" and "edit_title" both give HK_stop_edit:, and
  // the focus and scrolling pairs work the same way. An unrecognised key must give an item with no
  // action.
  const std::pair<const char *, const char *> rows[] = {
      {"cut_title", "HK_post_cut_key:"},          {"copy_title", "HK_post_copy_key:"},
      {"paste_title", "HK_post_paste_key:"},      {"delete_title", "HK_post_delete_key:"},
      {"stop_edit_title", "HK_stop_edit:"},       {"edit_title", "HK_stop_edit:"},
      {"focus_title", "HK_post_focus_key:"},      {"defocus_title", "HK_post_focus_key:"},
      {"select_all_title", "HK_post_select_all_key:"}, {"inspector_title", "HK_post_inspector_key:"},
      {"disable_scrolling_title", "HK_toggle_scrolling:"}, {"enable_scrolling_title", "HK_toggle_scrolling:"},
      {"unknown_title", nullptr},
  };
  // This item takes index 0 and has no key, so the item for row i is found at i + 1 below.
  menu->HK_add_item_key_enabled(title.get(), nullptr, 0);  // the title item
  for (auto &[key, action] : rows) {
    ZQ_Ref<KOF_String> text(KOF_new_string(key));
    menu->HK_add_item_key_enabled(title.get(), text.get(), 1);
  }
  EXPECT_EQ(menu->HK_item_at(0)->get_HK_action(), nullptr);
  ZQ_Ref<HKFN_NSView> canvas(static_cast<HKFN_NSView *>((new HKFN_NSView)->KOI_init_with_frame({{0, 0}, {10, 10}})));
  for (uint32_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].first);
    ZQ_Selector action = menu->HK_item_at(i + 1)->get_HK_action();
    // Selectors are compared as values, so looking up the same name twice has to give equal
    // selectors.
    EXPECT_EQ(action, rows[i].second ? KOF_selector_from_name(rows[i].second) : nullptr);
    if (action) {
      // An action that the canvas cannot perform would make a dead menu item, so each non-null one
      // is also checked against the canvas class.
      EXPECT_TRUE(canvas->KOF_responds_to_selector(action));
    }
  }
}

TEST(CanvasView, ToggleScrollingSwitchesTheEnclosingScrollView) {
  ZQ_Ref<KOI_Scroll_View> scroll(static_cast<KOI_Scroll_View *>((new KOI_Scroll_View)->KOI_init_with_frame({{0, 0}, {50, 50}})));
  ZQ_Ref<HKFN_NSView> canvas(static_cast<HKFN_NSView *>((new HKFN_NSView)->KOI_init_with_frame({{0, 0}, {100, 100}})));
  // The canvas has not been placed in a scroll view yet, so the action must return without effect.
  canvas->HK_toggle_scrolling(nullptr);  // no scroll view: nothing
  // Makes the canvas the document view, after which the toggle can find the scroll view that
  // encloses it.
  scroll->KOI_update_to_document_view(canvas.get());
  // The toggles below are read against this starting state, so the test stops if scrolling is not
  // enabled at first.
  ASSERT_EQ(scroll->get_KOI_is_scroll_enabled(), 1);
  canvas->HK_toggle_scrolling(nullptr);
  EXPECT_EQ(scroll->get_KOI_is_scroll_enabled(), 0);
  // Switching scrolling must also mark the scroll view for redrawing, not just change the flag.
  EXPECT_EQ(scroll->get_KOI_does_need_displayed(), 1);
  canvas->HK_toggle_scrolling(nullptr);
  EXPECT_EQ(scroll->get_KOI_is_scroll_enabled(), 1);
}

TEST(CanvasView, ControlViewHostsAViewMasterOfItsOwn) {
  ZQ_Ref<HKWN_Control_View> view(
      static_cast<HKWN_Control_View *>((new HKWN_Control_View)->KOI_init_with_frame({{0, 0}, {80, 40}})));
  // Stops the test on null, since the page layer check below dereferences this view master.
  ASSERT_NE(view->get_HKWN_view_master(), nullptr);
  // Both getters must give the same object: the view's own master is also the one installed as its
  // general view master.
  EXPECT_EQ(view->get_KOT_view_master(), view->get_HKWN_view_master());
  // The page layer exists right after initialisation, without anyone setting one as the undo
  // manager test has to.
  EXPECT_NE(view->get_HKWN_view_master()->get_KOT_page_layer(), nullptr);
  // The class must also be found by its name at run time, and the lookup has to give the same
  // record as the C++ type.
  ZQ_Class *found = KOF_class_from_name("HKWN_Control_View");
  EXPECT_EQ(found, HKWN_Control_View::KOF_class_record());
}

}  // namespace canvas_view_test
