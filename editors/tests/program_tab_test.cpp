// The Program tab on a white page with a circle: the fetch period's
// checks, the example script shown for an empty program and installed by
// apply, a run through the fetch button (count label, flags restored, one
// step of the page), the fault alerts with their Output rows, and a
// program that never ends stopping at its budget; and a period undone and
// redone through the layer's history.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_fetch_editors.h"
#include "editors/shapes/hke_history_editors.h"
#include "editors/shapes/hke_label_editor.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/base/zq_scope_guard.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kom_script_protection.h"
#include "script/session/kom_global.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"

// Sets up a page with a circle and a label, attaches a fetch editor to the circle and calls the
// editor's actions directly. The tests type into a period field or the source lines table, trigger
// the action, then read what it left behind: values of the circle's script part, entries of its
// edit history, the label text, rows of the output tables. User messages arrive in the companion
// and alerts in a panel owned by the editor subclass, so both can be read once the action has
// returned.
class HKET_Program_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(HKET_Program_Companion)
 public:
  // Grows with every reported message; a test that checks one action clears it first, so that a
  // size of 1 means this action reported once.
  std::vector<std::string> messages;
  // Held by reference here because the getter below hands out a bare pointer, which stays valid as
  // long as the companion keeps this object.
  ZQ_Ref<KOT_Application_Edit_Object> edit_object{
      static_cast<KOT_Application_Edit_Object *>((new KOT_Application_Edit_Object)->KOT_init_with_master(nullptr))};
  ZQ_Root *get_KOT_application_edit_object() override { return edit_object.get(); }
  void KOT_report_message_at_view(KOF_String *message, ZQ_Root *) override { messages.push_back(KOF_text(message)); }
};
ZQ_DEFINE_CLASS(HKET_Program_Companion, KOT_Application_Companion_Interface, {}, {})

// The tab with an alert panel of its own.
class HKET_Alerting_Program_Editor : public HKE_Graphic_Fetch_Editor {
  ZQ_DECLARE_CLASS(HKET_Alerting_Program_Editor)
 public:
  // One panel for the whole life of the editor, so a test can still read its title, button titles
  // and callback after the action that filled it.
  ZQ_Ref<KOT_Alert_Selector> panel{static_cast<KOT_Alert_Selector *>((new KOT_Alert_Selector)->KOF_init())};
  // Answers the same panel whatever the alert index or view, so every alert asked for through this
  // method ends up where the tests look.
  ZQ_Root *HKE_alert_selector_variant_for_view(uint32_t, ZQ_Root *) override { return panel.get(); }
  // Null text reads as an empty string, so a panel without a title and one with an empty title
  // compare alike.
  std::string shown(KOF_Widestring *text) { return text ? text->KOF_utf8_value() : std::string(); }
};
ZQ_DEFINE_CLASS(HKET_Alerting_Program_Editor, HKE_Graphic_Fetch_Editor, {}, {})

namespace program_tab_test {

// The run mode is shared by the whole process, so it is set to 1 for one scene only. The
// initializer of saved runs before the constructor body and so catches the old mode. Copying is
// barred because each copy's destructor would set the mode back once more.
struct Editing_Mode {
  int32_t saved = KOT_run_mode();
  Editing_Mode() { KOT_set_run_mode(1); }
  ~Editing_Mode() { KOT_set_run_mode(saved); }
  Editing_Mode(const Editing_Mode &) = delete;
  Editing_Mode &operator=(const Editing_Mode &) = delete;
};

// Members are built in the order written and destroyed in reverse: the run mode and the shared
// facilities are in place before the facility, the document and the editor are made, and the old
// run mode returns after those are gone. Keep mode and shared at the top.
struct Program_Scene {
  Editing_Mode mode;
  Shared_Facility_Scope shared;
  ZQ_Ref<HK_Screen_User_Facility> facility{(new HK_Screen_User_Facility)->KOT_init_with_kind(1)};
  HKET_Program_Companion *companion = static_cast<HKET_Program_Companion *>((new HKET_Program_Companion)->KOF_init());
  ZQ_Ref<HK_Graphic_Document> document{HK_new_white_page_document(200, 200)};
  // These four bare pointers stay null until the constructor body takes them from the document or
  // makes them with add.
  KOT_Page_Layer *page = nullptr;
  KOT_Graphic_Master *layer = nullptr;
  KOT_Graphic_Master *circle = nullptr;
  KOT_Graphic_Master *count_label = nullptr;
  ZQ_Ref<HKET_Alerting_Program_Editor> editor;
  // The period field and the button are made by hand and assigned to the editor's outlets in the
  // constructor.
  ZQ_Ref<KOI_Text_Field> period{static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init())};
  ZQ_Ref<HK_Button_Behavior> executes{
      static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->HK_init_with_public_graphic(nullptr))};

  // The order matters: the facility gets its companion before the editor is made with that
  // facility, the graphics exist before the editor is attached to the circle, and the controls are
  // refreshed last, when all three outlets are set.
  Program_Scene() {
    facility->set_KOT_application_companion(companion);
    auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    page = view->get_KOT_page_layer();
    // History is switched on before any graphic is added or edited, since the tests count history
    // entries and read their titles.
    page->set_KOT_does_use_history(HKE_HISTORY_RECORDING_ON);
    layer = dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer());
    circle = add(HK_Circle::HK_class_information(), {{10, 10}, {60, 40}});
    count_label = add(HK_Label::HK_class_information(), {{10, 100}, {90, 120}});
    editor = ZQ_Ref<HKET_Alerting_Program_Editor>(static_cast<HKET_Alerting_Program_Editor *>(
        (new HKET_Alerting_Program_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    if (editor->get_HKE_tab_host()) editor->get_HKE_tab_host()->is_hosted = 0;
    editor->HKE_build_tabs();
    editor->KOT_attach_to_graphic(circle);
    editor->fetch_seconds_text_field = period.get();
    editor->does_fetch_button = executes.get();
    editor->fetch_count_label = count_label;
    editor->HKE_update_controls();
  }
  // The frame goes to the source part first and the draw part then pulls it from there; in the
  // other order the draw part would miss the new frame. Registering in the layer's content index
  // comes last, with the graphic complete.
  KOT_Graphic_Master *add(HK_Class_Information *kind, KOT_Rectangle frame) {
    KOT_Graphic_Master *g = kind->HK_new_graphic_with_parent(layer);
    g->source_part->HK_set_frame(frame);
    g->draw_part->HK_pull_source_data();
    ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    content->HK_register_graphic(g);
    return g;
  }
  KOT_Graphic_Script *script() { return circle->get_KOT_script_part(); }
  KOT_Graphic_Edit *edit() { return circle->get_KOT_edit_part(); }
  // A missing type list counts as no entries. The newest entry therefore has index entries() - 1,
  // which is valid only when the count is above 0.
  uint32_t entries() { return edit()->get_KOT_history_types() ? edit()->get_KOT_history_types()->length : 0; }
  // Needs i below entries(): neither the title list nor the element is checked for null.
  std::string title(uint32_t i) {
    return edit()->get_KOT_history_titles()->KOF_widestring_list_element_at_index(i)->KOF_utf8_value();
  }
  // Gives an empty string both when the label has no text and when its source part is not a label
  // source.
  std::string label_text() {
    auto *source = dynamic_cast<HK_Label_Source *>(count_label->source_part);
    return source && source->get_HK_text() ? source->get_HK_text()->KOF_utf8_value() : std::string();
  }
  // Types the program into the source table, one line per line feed.
  void type_program(const char *text) {
    // The text goes into the editor's table and not into the script part, so a test that types a
    // program also covers the way from the table to the run.
    ZQ_Ref<KOF_String> program(KOF_new_string(text));
    editor->get_HKE_source_lines()->HKE_set_lines_from_text(program.get());
  }
  void press_fetch() {
    // The same panel serves every press, so it is prepared anew before each run, with no target or
    // action.
    editor->panel->KOT_prepare_alert_with_target_action(nullptr, nullptr);
    // The captured console text is dropped, which keeps the fault reports of deliberately broken
    // programs out of the test log.
    stderr_of([&] { editor->HKE_execute_program(nullptr); });
  }
  std::string alert_title() { return editor->shown(editor->panel->get_KOT_title_string()); }
  // A table without a line list counts as 0 rows.
  uint32_t rows(HKE_Text_Lines_Table *lines) { return lines->get_HKE_lines() ? lines->get_HKE_lines()->length : 0; }
};

// A bundle root with the editor bundle's scripts folder holding the
// fallback "Comment.txt" and the circle's own script, each when given.
struct Example_Bundle {
  ZQ_Temporary_Folder folder{"hke_program_tab"};
  // The old directory is copied as text before the constructor body replaces it, so the destructor
  // has a string of its own to put back.
  ZQ_Ref<KOF_String> saved{KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory()))};
  // A null argument leaves that file out, while the scripts folder itself is made in any case.
  Example_Bundle(const char *comment, const char *circle) {
    const std::string scripts = folder.file("bundles/Quorvel_HKE/Resources/scripts");
    std::filesystem::create_directories(scripts);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before any editor reads it.
    if (comment) std::ofstream(scripts + "/Comment.txt") << comment;
    if (circle) std::ofstream(scripts + "/HKB_Circle.txt") << circle;
    ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles").c_str()));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  }
  // The destructor body runs before the members are destroyed, so the loader is back on its old
  // directory before the temporary folder object goes.
  ~Example_Bundle() { KOT_Bundle_Loader::KOT_set_frameworks_directory(saved.get()); }
};

TEST(ProgramTab, ThePeriodRefusesNegativesAndNonNumbersAndAcceptsZero) {
  Program_Scene scene;
  // All cases share this scene, so their order counts: the refused inputs come first and must
  // leave this 4 in place, while after "0" the stored value is 0.
  scene.script()->set_KOT_step_interval(4);
  const struct {
    const char *typed;
    const char *message;  // nil: accepted
    double stored;
  } cases[] = {{"-1", HKE_FETCH_PERIOD_NEGATIVE, 4},
               {"x", HKE_FETCH_PERIOD_NOT_A_NUMBER, 4},
               {"0", nullptr, 0},
               {"2.5", nullptr, 2.5}};
  for (const auto &c : cases) {
    scene.companion->messages.clear();
    const uint32_t before = scene.entries();
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(c.typed));
    scene.period->KOI_update_to_widestring_value(text.get());
    scene.editor->HKE_fetch_period_changed(scene.period.get());
    // Exact comparison works here because 4, 0 and 2.5 have exact binary values.
    EXPECT_EQ(scene.script()->get_KOT_step_interval(), c.stored) << c.typed;
    if (c.message) {
      ASSERT_EQ(scene.companion->messages.size(), 1u) << c.typed;
      EXPECT_EQ(scene.companion->messages[0], c.message);
      // A refused period must not leave a history step either.
      EXPECT_EQ(scene.entries(), before) << c.typed;
    } else {
      EXPECT_TRUE(scene.companion->messages.empty()) << c.typed;
      // Exactly one step is added, so its index equals the old count: with 3 entries before, the
      // new one is at index 3.
      ASSERT_EQ(scene.entries(), before + 1) << c.typed;
      EXPECT_EQ(scene.title(before), "Execution Seconds");
    }
  }
}

TEST(ProgramTab, AnEmptyProgramShowsTheExampleAndApplyInstallsIt) {
  // The kind's own script, else the fallback.
  const struct {
    const char *circle;
    // The program as stored after apply, without the line feed that ends the script file.
    const char *installed;
  } cases[] = {{"sqrt(4.0);\n", "sqrt(4.0);"}, {nullptr, "1;"}};
  for (const auto &c : cases) {
    // Declared before the scene, so the directory is switched before the editor is built and
    // switched back only after the scene is gone.
    Example_Bundle bundle("1;\n", c.circle);
    Program_Scene scene;
    ASSERT_EQ(KOF_text(scene.script()->get_KOT_program_text()), "");
    scene.editor->HKE_show_execute_tab();
    EXPECT_EQ(scene.editor->get_HKE_shows_example(), 1);
    EXPECT_EQ(scene.editor->get_HKE_source_lines()->get_HKE_title_string()->KOF_utf8_value(), HKE_FETCH_EXAMPLE_TITLE);
    // The line feed at the end of the file does not make a second, empty row.
    ASSERT_EQ(scene.rows(scene.editor->get_HKE_source_lines()), 1u);
    scene.editor->HKE_apply_source_code(nullptr);
    EXPECT_EQ(KOF_text(scene.script()->get_KOT_program_text()), c.installed);
    EXPECT_EQ(scene.editor->get_HKE_shows_example(), 0);
    EXPECT_EQ(scene.editor->get_HKE_source_lines()->get_HKE_title_string()->KOF_utf8_value(), HKE_FETCH_SOURCE_TITLE);
    // Stops the test at 0 entries, where the unsigned entries() - 1 below would wrap round to a
    // huge index.
    ASSERT_GE(scene.entries(), 1u);
    EXPECT_EQ(scene.title(scene.entries() - 1), "Apply Source Code");
  }
}

TEST(ProgramTab, AMissingExampleIsReportedAndLeavesTheTableEmpty) {
  // Neither the circle's script nor the fallback is there, so the lookup has nothing left to show.
  Example_Bundle bundle(nullptr, nullptr);
  Program_Scene scene;
  const std::string console = stderr_of([&] { scene.editor->HKE_show_source_code(); });
  // The message is checked in two pieces, leaving the script name between them open.
  EXPECT_NE(console.find("The example script named: "), std::string::npos) << console;
  EXPECT_NE(console.find(" does not exist.\n"), std::string::npos) << console;
  EXPECT_EQ(scene.rows(scene.editor->get_HKE_source_lines()), 0u);
  EXPECT_EQ(scene.editor->get_HKE_example_script(), nullptr);
}

TEST(ProgramTab, ARunCountsOneStepAndRestoresTheFlagAndPeriod) {
  Program_Scene scene;
  // A value set beforehand, so that the check after the run can tell whether the period was put
  // back.
  scene.script()->set_KOT_step_interval(3);
  scene.editor->HKE_show_execution_count();
  EXPECT_EQ(scene.label_text(), "No Execution");
  scene.type_program("double x = sqrt(16.0) + 1.0;");
  scene.press_fetch();
  EXPECT_EQ(scene.alert_title(), "");  // a clean run shows no alert
  EXPECT_EQ(scene.script()->get_KOT_execution_count(), 1u);
  EXPECT_EQ(scene.label_text(), "Execution Step 1");
  EXPECT_EQ(scene.script()->get_KOT_is_animating(), 0);
  EXPECT_EQ(scene.script()->get_KOT_step_interval(), 3);
  EXPECT_EQ(scene.executes->get_HK_state(), 0);
  // Pressing with an empty program runs nothing.
  scene.type_program("");
  // The count stays at 1 from the first press; a second run would make it 2.
  scene.press_fetch();
  EXPECT_EQ(scene.script()->get_KOT_execution_count(), 1u);
}

TEST(ProgramTab, FaultsOfferTheOutputWhichListsOneRowPerFault) {
  // The budget is process-wide. A small one ends the endless loop below quickly, and the guard
  // sets it to 0 again even when an ASSERT leaves the test early.
  KOM_set_script_node_budget(20000);
  ZQ_Scope_Guard default_budget([] { KOM_set_script_node_budget(0); });
  const struct {
    const char *program;
    const char *title;
    const char *table;  // "node" or "execution"
  } cases[] = {{"1 +;", "Parsing Fault", "node"},
               {"int i; for (i = 0; i < 1; i = 0) { }", "Execution Fault", "execution"}};
  // The first program lacks the operand after the plus and fails in parsing. The second parses,
  // but its loop sets i back to 0 on each pass, so i < 1 stays true until the budget runs out.
  for (const auto &c : cases) {
    Program_Scene scene;
    scene.type_program(c.program);
    scene.press_fetch();
    ASSERT_EQ(scene.alert_title(), c.title) << c.program;
    EXPECT_EQ(scene.editor->shown(scene.editor->panel->get_KOT_second_button_title()), "Show Output") << c.program;
    scene.editor->HKE_show_output_tab();
    HKE_Text_Lines_Table *lines =
        std::string(c.table) == "node" ? scene.editor->get_HKE_node_lines() : scene.editor->get_HKE_execution_lines();
    KOM_Global *context = scene.script()->get_KOT_script_context();
    ASSERT_NE(context, nullptr);
    // Parsing faults are kept in the context's compiler list and execution faults in its runtime
    // list; each is compared with its own output table.
    const uint32_t faults = std::string(c.table) == "node" ? context->get_KOM_compiler_faults()->get_KOM_fault_count()
                                                           : context->get_KOM_runtime_faults()->get_XBI_fault_count();
    // Without this check, 0 rows against 0 faults would pass as equal.
    EXPECT_GE(faults, 1u) << c.program;
    EXPECT_EQ(scene.rows(lines), faults) << c.program;
    // "Show Output" selects the Output segment.
    ASSERT_NE(scene.editor->panel->get_KOT_alert_callback(), nullptr);
    scene.editor->panel->KOT_choose_second_button(nullptr);
    // The animating flag must be off after a failed run too, not just after a complete one.
    EXPECT_EQ(scene.script()->get_KOT_is_animating(), 0) << c.program;
  }
}

// An accepted period is a step of the circle's layer too, naming the
// circle: the layer's own history (what the browser's Undo walks) takes
// the period back and brings it again.
TEST(ProgramTab, AnAcceptedPeriodIsAStepOfTheLayersHistory) {
  Program_Scene scene;
  scene.script()->set_KOT_step_interval(4);
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("2.5"));
  scene.period->KOI_update_to_widestring_value(text.get());
  scene.editor->HKE_fetch_period_changed(scene.period.get());
  ASSERT_EQ(scene.script()->get_KOT_step_interval(), 2.5);
  auto *layer = dynamic_cast<HK_Layer_Edit *>(scene.layer->edit_part);
  ASSERT_NE(layer, nullptr);
  // Called before the history titles and the layer commands are asked for, as both are read from
  // this edit part.
  layer->HK_ensure_edit_helpers();
  KOF_Widestring_List *titles = layer->get_KOT_history_titles();
  ASSERT_TRUE(titles && titles->length > 0);
  EXPECT_EQ(titles->elements[titles->length - 1]->KOF_utf8_value(), "Execution Seconds");
  HK_Layer_Commands *commands = layer->get_HK_layer_commands();
  ASSERT_NE(commands, nullptr);
  // The pairs run in this order on one history: offset -1 undoes the change from 4 to 2.5 and
  // gives 4, then offset 1 redoes it and gives 2.5.
  for (const auto &[offset, interval] : {std::pair{-1, 4.0}, std::pair{1, 2.5}}) {
    const uint32_t at = commands->HK_layer_history_index_offset_by(offset);
    // The marker means there is no step in that direction; the test stops here so that it is never
    // passed on as a position.
    ASSERT_NE(at, HK_NO_HISTORY_POSITION) << offset;
    EXPECT_EQ(commands->HK_go_to_layer_history_step_mode(at, 1), 1) << offset;
    EXPECT_EQ(scene.script()->get_KOT_step_interval(), interval) << offset;
  }
}

}  // namespace program_tab_test
