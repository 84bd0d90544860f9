// In the run mode with editors (2) the editor registry finds the error
// inspector by name once the editor library is loaded, and a graphic
// without an inspector of its own shows it with "No Editor". A program of
// its own: the registry is resolved once per process, in the first mode
// asked for.
#include "editors/framework/hke_overview_editor.h"
#include "editors/graphs/hke_graph_auto_scaler_editors.h"
#include "editors/graphs/hke_graph_tab_editors.h"
#include "editors/graphs/hke_single_coordinate_graph_editor.h"
#include "editors/graphs/hke_mixed_multiple_coordinate_graph_editor.h"
#include "editors/graphs/hke_multiple_coordinate_graph_editor.h"
#include "engine/graphs/hk_multiple_coordinate_graph_edit.h"
#include "engine/graphs/hk_single_coordinate_graph_edit.h"
#include "editors/shapes/hke_circle_editor.h"
#include "editors/shapes/hke_corner_editors.h"
#include "editors/shapes/hke_label_editor.h"
#include "editors/shapes/hke_point_editors.h"
#include "editors/shapes/hke_subgraphic_editors.h"
#include "editors/shapes/hke_dictionary_editor.h"
#include "editors/shapes/hke_effects_editor.h"
#include "editors/shapes/hke_expert_editor.h"
#include "editors/shapes/hke_history_editors.h"
#include "editors/shapes/hke_layer_editor.h"
#include "editors/shapes/hke_network_editor.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_cubic_bezier_edit.h"
#include "engine/kinds/hk_curve.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/model/editors/kot_editor.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

// Builds the toolkit objects by hand, with no scene helper, and follows the path from a selection
// state to an editor class, then to an editor instance, and at last to the text that instance
// shows.
TEST(EditorRunMode, AGraphicWithoutAnInspectorShowsNoEditor) {
  // The run mode is shared by the tests of this program, so it is read before it is changed and
  // put back at the end.
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(2);
  // The registry is resolved once per process, so each test that builds it asks for the same mode
  // 2. Whichever test runs first, the others then find the registry they need.
  KOT_build_editor_registry(2);
  Shared_Facility_Scope shared;
  // The second argument is the length of the name and has to match it: "HKE_Error_Editor" has 16
  // characters and "HKE_Overview_Editor" below has 19. A changed name needs its number changed
  // too.
  EXPECT_EQ(KOT_editor_class_named("HKE_Error_Editor", 16), HKE_Error_Editor::KOF_class_record());
  EXPECT_EQ(KOT_editor_class_named("HKE_Overview_Editor", 19), HKE_Overview_Editor::KOF_class_record());
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  ZQ_Ref<KOT_Inspector_Controller> controller(static_cast<KOT_Inspector_Controller *>(
      (new KOT_Inspector_Controller)->KOT_init_with_user_facility_index(facility.get(), 0)));
  ZQ_Ref<KOT_Editable_Master> master(
      static_cast<KOT_Editable_Master *>((new KOT_Editable_Master)->KOT_init_with_user_facility(facility.get())));
  // The cast gives null when the edit part is of another type, so the assertion after it ends the
  // test before the pointer is used.
  auto *light = dynamic_cast<KOT_Graphic_With_Editor *>(master->get_KOT_edit_part());
  ASSERT_NE(light, nullptr);
  // An object without an editor of its own is selected.
  light->set_KOT_selection_state(KOT_LIGHT_ERROR_NO_EDITOR);
  // This is asked of the class and not of the object, and it has to give the same record the
  // registry lookup above gave. The toolkit part thus reaches a class of the editor library.
  EXPECT_EQ(KOT_Graphic_With_Editor::get_KOT_error_editor_class(), HKE_Error_Editor::KOF_class_record());
  // The controller is passed in because it becomes the editor's owner, which the owner check below
  // confirms. The cast also proves that an error editor came back, not merely some editor.
  auto *editor = dynamic_cast<HKE_Error_Editor *>(light->KOT_editor_for_inspector(controller.get()));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->get_KOT_owner(), controller.get());
  // The editor is attached to the master, not to the edit part that supplied it. Attaching comes
  // before showing the tab, so the text is read from an editor that has its graphic.
  editor->KOT_attach_to_graphic(master.get());
  editor->HKE_show_error_tab();
  EXPECT_EQ(editor->get_HKE_error_text()->KOF_utf8_value(), "No Editor");
  // Detaching happens while the master and the controller are still held. Their references are
  // released only when the test's locals go out of scope.
  editor->KOT_detach_from_graphic();
  KOT_set_run_mode(saved_mode);
}

// The engine's kind descriptors name the shape inspectors: with the editor
// library loaded, selecting such a graphic finds its inspector class, and
// the curve's record finds the caps inspector.
TEST(EditorRunMode, TheShapeKindsFindTheirInspectors) {
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(2);
  KOT_build_editor_registry(2);
  // Each row pairs an engine descriptor with the inspector class expected for it. Both sides are
  // looked up independently, so a wrong class name in a descriptor shows up as a mismatch of
  // records.
  const struct {
    HK_Kind_Descriptor *descriptor;
    ZQ_Class *inspector;
  } kinds[] = {
      {HK_Circle_Edit::HK_kind_descriptor(), HKE_Circle_Editor::KOF_class_record()},
      {HK_Rectangle_Edit::HK_kind_descriptor(), HKE_Rectangle_Editor::KOF_class_record()},
      {HK_Curve_Edit::HK_kind_descriptor(), HKE_Curve_Editor::KOF_class_record()},
      {HK_Line_Edit::HK_kind_descriptor(), HKE_Line_Editor::KOF_class_record()},
      {HK_Cubic_Bezier_Edit::HK_kind_descriptor(), HKE_Cubic_Bezier_Editor::KOF_class_record()},
      {HK_Polygon_Edit::HK_kind_descriptor(), HKE_Polygon_Editor::KOF_class_record()},
      {HK_Label_Edit::HK_kind_descriptor(), HKE_Label_Editor::KOF_class_record()},
  };
  for (const auto &kind : kinds) {
    ASSERT_NE(kind.descriptor, nullptr);
    // Index 0 is the sole variant checked for these shapes. The graph kinds further down use the
    // same call with other indexes to reach their variants.
    EXPECT_EQ(kind.descriptor->HK_editor_class_at(0), kind.inspector) << kind.inspector->name;
  }
  // One record names several inspector classes for the same graphic. The main entry leads back to
  // the class the record was asked from, while the caps and overview entries lead to separate
  // classes.
  KOT_Editor_Information *curve = HKE_Curve_Editor::get_KOT_class_editor_information();
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->get_KOT_main_editor_class(), HKE_Curve_Editor::KOF_class_record());
  EXPECT_EQ(curve->get_KOT_caps_editor_class(), HKE_Caps_Editor::KOF_class_record());
  EXPECT_EQ(curve->get_KOT_overview_editor_class(), HKE_Overview_Editor::KOF_class_record());
  KOT_set_run_mode(saved_mode);
}

// An inspector panel that notes which inspector it is asked to show.
class HKET_Noting_Inspector : public KOT_Inspector_Interface {
  // This macro goes with ZQ_DEFINE_CLASS after the class body, and the two have to name the same
  // class.
  ZQ_DECLARE_CLASS(HKET_Noting_Inspector)
 public:
  // Both pointers are plain notes without ownership. They stay null until an editor is shown, so a
  // test can tell "nothing was shown" from "the wrong thing was shown".
  ZQ_Root *shown_editor = nullptr;
  ZQ_Root *shown_object = nullptr;
  // Nothing is attached or displayed here, and the sender is ignored. A second call overwrites the
  // first, so a test that opens several panels has to check after each one.
  void KOT_attach_editor_to_object_sender(ZQ_Root *editor, ZQ_Root *object, ZQ_Root *) override {
    shown_editor = editor;
    shown_object = object;
  }
};
// The second argument repeats the C++ base class, so the two must be changed together.
ZQ_DEFINE_CLASS(HKET_Noting_Inspector, KOT_Inspector_Interface, {}, {})

// Run mode 2 with its editor registry, a shared screen facility and an
// inspector that notes what it is asked to show; the run mode is put back
// however the test ends.
struct Inspected_Graphic_Scene {
  // Members are initialised in the order they are declared, so this one must stay first. Placed
  // after the next member it would save mode 2, and the destructor would then put back the wrong
  // mode.
  const int32_t saved_mode = KOT_run_mode();
  // The comma expression runs both calls and then yields true. The value itself carries nothing:
  // the member exists so that the mode and the registry are set before the facility and the owner
  // below are constructed.
  const bool switched = (KOT_set_run_mode(2), KOT_build_editor_registry(2), true);
  Shared_Facility_Scope shared;
  ZQ_Ref<HK_Screen_User_Facility> facility{(new HK_Screen_User_Facility)->KOT_init_with_kind(1)};
  ZQ_Ref<HKET_Noting_Inspector> owner{static_cast<HKET_Noting_Inspector *>((new HKET_Noting_Inspector)->KOF_init())};
  // The body runs before the members are destroyed, so the mode is put back while the owner, the
  // facility and the shared scope still exist. They then go in that order, the reverse of their
  // declaration.
  ~Inspected_Graphic_Scene() { KOT_set_run_mode(saved_mode); }

  // The facility's editor of the class for the owner, attached to the graphic.
  template <class Editor>
  Editor *attached_editor(KOT_Graphic_Master *graphic) {
    // The owner is handed over as the object the editor is made for. When an entry later opens a
    // panel, the request therefore arrives at the noting inspector, where the test can read it.
    auto *editor =
        dynamic_cast<Editor *>(facility->KOT_editor_of_class_for_object(Editor::KOF_class_record(), owner.get()));
    // An editor of another type, or none, leaves a null pointer here. It is then not attached and
    // null is returned, which is why the callers assert on the result before using it.
    if (editor) editor->KOT_attach_to_graphic(graphic);
    return editor;
  }
};

// The curve's "Caps" entry shows the caps inspector for the same curve and
// owner, even while the kind-change-handled flag is set.
TEST(EditorRunMode, TheCurvesCapsEntryOpensTheCapsInspector) {
  Inspected_Graphic_Scene scene;
  // The class information creates the graphic with a null parent, so the curve stands alone
  // without a layer or a document.
  ZQ_Ref<KOT_Graphic_Master> curve(HK_Curve::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  auto *editor = scene.attached_editor<HKE_Curve_Editor>(curve.get());
  ASSERT_NE(editor, nullptr);
  // The entry returns nothing the test looks at. Its effect is seen through the two pointers the
  // owner notes.
  editor->HKE_show_caps_tab(nullptr);
  ASSERT_NE(scene.owner->shown_editor, nullptr);
  EXPECT_NE(dynamic_cast<HKE_Caps_Editor *>(scene.owner->shown_editor), nullptr);
  // Comparing addresses proves that the caps inspector was asked to show this very curve and not a
  // copy or its edit part.
  EXPECT_EQ(scene.owner->shown_object, curve.get());
}

// The general entries of a shape inspector open their tabs by class name
// for the same circle and owner; the Effects tab for the graphic alone.
TEST(EditorRunMode, TheCirclesGeneralEntriesOpenTheirTabs) {
  Inspected_Graphic_Scene scene;
  ZQ_Ref<KOT_Graphic_Master> circle(HK_Circle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  auto *editor = scene.attached_editor<HKE_Circle_Editor>(circle.get());
  ASSERT_NE(editor, nullptr);
  // The entries are selector names, where the trailing colon stands for the one argument passed.
  // They are reached by name and not by a C++ call, so a renamed method would be noticed here and
  // not by the compiler.
  const struct {
    const char *entry;
    ZQ_Class *tab;
  } entries[] = {
      {"HKE_show_effects_tab:", HKE_Effects_Editor::KOF_class_record()},
      {"HKE_show_expert_tab:", HKE_Expert_Editor::KOF_class_record()},
      {"HKE_show_dictionary_tab:", HKE_Dictionary_Editor::KOF_class_record()},
      {"HKE_show_history_tab:", HKE_Graphic_History_Editor::KOF_class_record()},
      {"HKE_show_network_tab:", HKE_Graphic_Network_Editor::KOF_class_record()},
  };
  for (const auto &e : entries) {
    // The note is cleared before each entry. Without this, an entry that opens nothing would pass
    // the null check with the panel left by the entry before it.
    scene.owner->shown_editor = nullptr;
    // The selector is checked before it is performed, so an unknown entry fails with its name and
    // ends the test without the call being made.
    ASSERT_TRUE(editor->KOF_responds_to_selector(KOF_selector_from_name(e.entry))) << e.entry;
    editor->KOF_perform_selector_with_object(KOF_selector_from_name(e.entry), nullptr);
    ASSERT_NE(scene.owner->shown_editor, nullptr) << e.entry;
    // Here the class records are compared for equality, which is stricter than the cast in the
    // curve test: a subclass of the expected panel would not be accepted.
    EXPECT_EQ(scene.owner->shown_editor->get_KOF_class(), e.tab) << e.entry;
    EXPECT_EQ(scene.owner->shown_object, circle.get()) << e.entry;
    // The cast succeeds for the effects row and gives null for the other four, so the scope is
    // checked once in the five rounds.
    if (auto *effects = dynamic_cast<HKE_Effects_Editor *>(scene.owner->shown_editor)) {
      EXPECT_EQ(effects->get_HKE_edit_scope(), 0u);
    }
  }
}

// The layer's general entries open their tab even while its edit part
// asks for another inspector page.
TEST(EditorRunMode, TheLayersGeneralEntriesOpenWithoutAKindChangeCheck) {
  Inspected_Graphic_Scene scene;
  ZQ_Ref<KOT_Graphic_Master> layer(HK_Layer::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  auto *editor = scene.attached_editor<HKE_Layer_Editor>(layer.get());
  ASSERT_NE(editor, nullptr);
  auto *edit = dynamic_cast<KOT_Graphic_Edit *>(layer->get_KOT_edit_part());
  ASSERT_NE(edit, nullptr);
  // The page is set once, before the loop, and the test does not reset it. A page other than 0
  // counts as a request, as the application inspector's test shows with its pages 0 and 23.
  edit->set_KOT_inspector_page(1);
  // The history selector is the same one the circle uses, but the expected panel differs: the
  // circle opens HKE_Graphic_History_Editor and the layer opens HKE_Layer_History_Editor.
  const struct {
    const char *entry;
    ZQ_Class *tab;
  } entries[] = {
      {"HKE_show_expert_tab:", HKE_Expert_Editor::KOF_class_record()},
      {"HKE_show_history_tab:", HKE_Layer_History_Editor::KOF_class_record()},
  };
  for (const auto &e : entries) {
    scene.owner->shown_editor = nullptr;
    editor->KOF_perform_selector_with_object(KOF_selector_from_name(e.entry), nullptr);
    ASSERT_NE(scene.owner->shown_editor, nullptr) << e.entry;
    EXPECT_EQ(scene.owner->shown_editor->get_KOF_class(), e.tab) << e.entry;
    EXPECT_EQ(scene.owner->shown_object, layer.get()) << e.entry;
  }
  // The editor lets go of the layer while the local reference still holds it. That reference is
  // released before the scene, because it was declared after it.
  editor->KOT_detach_from_graphic();
}

// Checks two lookups for graphs: from an inspector's record to the inspectors of its tabs, and
// from a graph kind and variant number to the inspector itself.
TEST(EditorRunMode, TheXYGraphInspectorsRecordsResolveTheirTabInspectors) {
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(2);
  KOT_build_editor_registry(2);
  // The rows differ in the auto scaler alone. The graphic and label inspectors are shared by these
  // three graph inspectors, so the loop compares them with fixed classes.
  const struct {
    KOT_Editor_Information *record;
    ZQ_Class *auto_scaler;
  } cases[] = {
      {HKE_Linear_Single_Coordinate_Graph_Editor::get_KOT_class_editor_information(),
       HKE_Linear_Single_Coordinate_Graph_Auto_Scaler_Editor::KOF_class_record()},
      {HKE_R_Log_Single_Coordinate_Graph_Editor::get_KOT_class_editor_information(),
       HKE_R_Log_Single_Coordinate_Graph_Auto_Scaler_Editor::KOF_class_record()},
      {HKE_Date_Single_Coordinate_Graph_Editor::get_KOT_class_editor_information(),
       HKE_Date_Single_Coordinate_Graph_Auto_Scaler_Editor::KOF_class_record()},
  };
  for (const auto &c : cases) {
    ASSERT_NE(c.record, nullptr);
    EXPECT_EQ(c.record->get_KOT_graph_graphic_editor_class(),
              HKE_Single_Coordinate_Graph_Graphic_Editor::KOF_class_record());
    EXPECT_EQ(c.record->get_KOT_graph_label_editor_class(), HKE_Single_Coordinate_Graph_Label_Editor::KOF_class_record());
    EXPECT_EQ(c.record->get_KOT_auto_scaler_editor_class(), c.auto_scaler);
  }
  // Selecting a graph finds the inspector of its kind's variant.
  const struct {
    HK_Kind_Descriptor *descriptor;
    uint32_t variant;
    ZQ_Class *inspector;
  } kinds[] = {
      {HK_Single_Coordinate_Graph_Edit::HK_kind_descriptor(), 0,
       HKE_Linear_Single_Coordinate_Graph_Editor::KOF_class_record()},
      {HK_Single_Coordinate_Graph_Edit::HK_kind_descriptor(), 2, HKE_Y_Log_Single_Coordinate_Graph_Editor::KOF_class_record()},
      {HK_Multiple_Coordinate_Graph_Edit::HK_kind_descriptor(), 0,
       HKE_Mixed_Multiple_Coordinate_Graph_Editor::KOF_class_record()},
      {HK_Multiple_Coordinate_Graph_Edit::HK_kind_descriptor(), 1,
       HKE_Date_Multiple_Coordinate_Graph_Editor::KOF_class_record()},
  };
  for (const auto &kind : kinds) {
    ASSERT_NE(kind.descriptor, nullptr);
    // The variant is the index into the kind's editor classes. For example, index 2 on the single
    // coordinate graph has to give the Y log inspector.
    EXPECT_EQ(kind.descriptor->HK_editor_class_at(kind.variant), kind.inspector) << kind.inspector->name;
  }
  KOT_set_run_mode(saved_mode);
}

// ---- The editor library's start-up ----

#include <algorithm>
#include <iterator>
#include <string>

#include "editors/datagraphics/hke_table_editor.h"
#include "editors/hke_start.h"
#include "editors/view/hke_application_console_editor.h"
#include "editors/online/hke_application_start_editor.h"
#include "editors/view/hke_application_editor.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_engine_preferences.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_pointer_array.h"

namespace {

// The application inspector on a local facility's engine companion.
struct Application_Scene {
  // The facility is declared first because the companion and the editor are both initialised with
  // it. Being first, it is also the last member to be destroyed.
  ZQ_Ref<HK_Screen_User_Facility> facility{(new HK_Screen_User_Facility)->KOT_init_with_kind(1)};
  ZQ_Ref<HK_Engine_Edit_Companion> companion;
  // A plain pointer to an object obtained from the companion. It holds no reference of its own and
  // is meant to be used while the scene lives.
  HK_Engine_Preferences *preferences = nullptr;
  ZQ_Ref<HKE_Application_Editor> editor;
  Application_Scene() {
    companion = ZQ_Ref<HK_Engine_Edit_Companion>(static_cast<HK_Engine_Edit_Companion *>(
        (new HK_Engine_Edit_Companion)->KOT_init_with_user_facility(facility.get())));
    companion->KOT_make_layers();
    preferences = dynamic_cast<HK_Engine_Preferences *>(companion->get_KOT_application_edit_object());
    preferences->stores_changes = 0;
    editor = ZQ_Ref<HKE_Application_Editor>(static_cast<HKE_Application_Editor *>(
        (new HKE_Application_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    // The tabs are built before the editor is attached, so the menu the page test reads already
    // has its items when the companion arrives.
    editor->HKE_build_tabs();
    editor->KOT_attach_to_graphic(companion.get());
  }
  ~Application_Scene() {
    // The panels the facility made keep the companion as their owner.
    facility->KOT_detach_editors_of_class_from_object(HKE_Application_Console_Editor::KOF_class_record(),
                                                     companion.get());
    // Console and start are the two panels the page test opens, so these two are detached. The
    // detaching goes by class, so a test that opens another panel needs a call for that class too.
    facility->KOT_detach_editors_of_class_from_object(HKE_Application_Start_Editor::KOF_class_record(),
                                                     companion.get());
  }
};

// Drives the inspector through the preferences: a page number is stored there,
// KOT_handle_kind_change is called, and the chosen tab and the shown panel are read back. The pure
// mapping from page to tab is then checked without a scene.
TEST(EditorRunMode, ARequestedApplicationPageOpensItsPanelAndTheStartPanelsPageButton) {
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(2);
  KOT_build_editor_registry(2);
  {
  // The enclosing block makes the scene and then the shared scope end before the run mode is put
  // back, so the panels are taken down while mode 2 still holds.
  Shared_Facility_Scope shared;
  Application_Scene scene;
  HK_Popup_Button_Qualifier *tabs = scene.editor->get_KOT_action_menu();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->get_HK_items()->length, uint32_t(HKE_APPLICATION_TAB_COUNT));
  // No request: nothing to follow.
  scene.preferences->set_KOT_inspector_page(0);
  // A result of 0 says there was no page to follow. The calls below return 1 once a page has been
  // opened.
  EXPECT_EQ(scene.editor->KOT_handle_kind_change(nullptr), 0);
  scene.preferences->set_KOT_inspector_page(HKE_APPLICATION_PAGE_LATEST_MESSAGE);
  EXPECT_EQ(scene.editor->KOT_handle_kind_change(nullptr), 1);
  EXPECT_EQ(tabs->get_HK_selected_index(), uint32_t(HKE_APPLICATION_TAB_CONSOLE));
  EXPECT_NE(dynamic_cast<HKE_Application_Console_Editor *>(scene.editor->get_HKE_shown_panel()), nullptr);
  // The in-progress flag has to be back at 0 after the call, so the next request starts from a
  // clear state.
  EXPECT_EQ(scene.editor->get_KOT_kind_change_in_progress(), 0);

  // Page 23 names a tab and a button within it. Buttons count from page 21, so 23 - 21 = 2, the
  // index expected from the start panel's menu below.
  scene.preferences->set_KOT_inspector_page(23);
  EXPECT_EQ(scene.editor->KOT_handle_kind_change(nullptr), 1);
  EXPECT_EQ(tabs->get_HK_selected_index(), uint32_t(HKE_APPLICATION_TAB_START));
  auto *start = dynamic_cast<HKE_Application_Start_Editor *>(scene.editor->get_HKE_shown_panel());
  ASSERT_NE(start, nullptr);
  ASSERT_NE(start->get_HKE_tab_menu(), nullptr);
  EXPECT_EQ(start->get_HKE_tab_menu()->get_HK_stored_selected_index(), 2u);

  // The button value 0xFFFFFFFF means that the page has no button of its own. Pages 2, 21 and 25
  // all lead to tab 1, but page 2 names no button while 21 gives button 0 and 25 gives button 4.
  // Page 26 lies past that range and goes to tab 6 without a button, like page 7.
  const struct {
    uint32_t page, tab, button;
  } pages[] = {{1, 0, 0xFFFFFFFFu}, {2, 1, 0xFFFFFFFFu}, {3, 2, 0xFFFFFFFFu}, {5, 3, 0xFFFFFFFFu},
                {6, 4, 0xFFFFFFFFu}, {21, 1, 0}, {25, 1, 4}, {26, 6, 0xFFFFFFFFu}, {7, 6, 0xFFFFFFFFu}};
  for (const auto &c : pages) {
    // Starting at 0 makes the check meaningful: for a page without a button the function has to
    // write 0xFFFFFFFF itself and may not leave the variable as it was.
    uint32_t button = 0;
    EXPECT_EQ(HKE_application_tab_of_page(c.page, &button), c.tab) << c.page;
    EXPECT_EQ(button, c.button) << c.page;
  }
  }
  KOT_set_run_mode(saved_mode);
}

// The editor library's start-up list, in its order, with each entry's kind
// (F flag only, E editor information, T shared texts).
const char *const k_hke_start_order[] = {
    "HKE_Editor_Control_Registry", "HKE_Inspector_Tab_Host", "HKE_Editor_Surrogate", "HKE_Editor",
    "HKE_Error_Editor", "HKE_Editor_Action_Proxy", "HKE_Graphic_Editor", "HKE_Edit_Menu_Editor",
    "HKE_Graphic_Edit_Menu", "HKE_Layer_Edit_Menu", "HKE_Relink_Operation", "HKE_Subgraphic_Editor",
    "HKE_Caps_Editor", "HKE_Editor_Table_Source", "HKE_Graphic_History_Table", "HKE_Layer_History_Table",
    "HKE_Strings_Table", "HKE_Strings_Table_Source", "HKE_Scalars_Table", "HKE_Data_Points_Table",
    "HKE_Coordinates_Table", "HKE_Colors_Table", "HKE_Colors_Table_Variant_C", "HKE_Colors_Table_Variant_B",
    "HKE_Colors_Table_Variant_A", "HKE_Marker_Diameters_Table", "HKE_Label_Strings_Table",
    "HKE_Amplitudes_Angles_Table", "HKE_Bounds_Table", "HKE_Descriptions_Table", "HKE_Text_Lines_Table",
    "HKE_Saved_Document_Files_Table", "HKE_Pages_Table", "HKE_Layer_Graphics_Table", "HKE_Graphic_Geometry_Editor",
    "HKE_Dynamic_Editor", "EX_Palette_Editor", "HKE_Basic_Graphic_Editor", "HKE_Line_Editor", "HKE_Curve_Editor",
    "HKE_Circle_Editor", "HKE_Rectangle_Editor", "HKE_Label_Editor", "HKE_Image_Editor", "HKE_Polygon_Editor",
    "HKE_Cubic_Bezier_Editor", "HKE_Graphic_Network_Editor", "HKE_Point_Tags_Editor",
    "HKE_Data_Statistics_Editor_Surrogate", "HKE_Point_Statistics_Editor_Surrogate",
    "HKE_Data_Statistics_Editor_Surrogate_Variant", "HKE_Derived_Data_Editor_Surrogate",
    "HKE_Derived_Data_Editor_Surrogate_Variant", "HKE_Data_Graphic_Editor", "HKE_Path_Editor",
    "HKE_Trajectory_Editor", "HKE_Scatter_Editor", "HKE_Function_Editor", "HKE_Axis_Main_Editor_Surrogate",
    "HKE_Axis_Grid_Editor_Surrogate", "HKE_Editor_Surrogate_Stub_B", "HKE_Linear_Axis_Main_Editor_Surrogate",
    "HKE_Linear_Axis_Grid_Editor_Surrogate", "HKE_Log_Axis_Main_Editor_Surrogate",
    "HKE_Log_Axis_Grid_Editor_Surrogate", "HKE_Date_Axis_Main_Editor_Surrogate",
    "HKE_Date_Axis_Grid_Editor_Surrogate", "HKE_Graph_Legend_Editor_Surrogate",
    "HKE_Single_Coordinate_Graph_Editor", "HKE_Linear_Single_Coordinate_Graph_Editor",
    "HKE_Axis_Title_Editor_Surrogate", "HKE_Single_Coordinate_Graph_Label_Editor",
    "HKE_Single_Coordinate_Graph_Graphic_Editor", "HKE_Axis_Auto_Scaler_Editor_Surrogate",
    "HKE_Editor_Surrogate_Stub", "HKE_Linear_Axis_Auto_Scaler_Editor_Surrogate",
    "HKE_Single_Coordinate_Graph_Auto_Scaler_Editor", "HKE_Linear_Single_Coordinate_Graph_Auto_Scaler_Editor",
    "HKE_Axis_Label_Map_Editor_Surrogate", "HKE_Unknown_Axis_Label_Map_Editor_Surrogate",
    "HKE_Linear_Axis_Label_Map_Editor_Surrogate", "HKE_Log_Axis_Label_Map_Editor_Surrogate",
    "HKE_Date_Axis_Label_Map_Editor_Surrogate", "HKE_Graph_Label_Map_Editor",
    "HKE_Single_Coordinate_Graph_Label_Map_Editor", "HKE_Log_Axis_Auto_Scaler_Editor_Surrogate",
    "HKE_X_Log_Single_Coordinate_Graph_Auto_Scaler_Editor", "HKE_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Editor",
    "HKE_XY_Log_Single_Coordinate_Graph_Auto_Scaler_Editor", "HKE_Polar_Single_Coordinate_Graph_Auto_Scaler_Editor",
    "HKE_R_Log_Single_Coordinate_Graph_Auto_Scaler_Editor", "HKE_Date_Axis_Auto_Scaler_Editor_Surrogate",
    "HKE_Date_Single_Coordinate_Graph_Auto_Scaler_Editor",
    "HKE_X_Date_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Editor", "HKE_X_Log_Single_Coordinate_Graph_Editor",
    "HKE_Y_Log_Single_Coordinate_Graph_Editor", "HKE_XY_Log_Single_Coordinate_Graph_Editor",
    "HKE_Multiple_Coordinate_Graph_Editor", "HKE_Linear_Multiple_Coordinate_Graph_Editor",
    "HKE_Mixed_Multiple_Coordinate_Graph_Editor", "HKE_Multiple_Coordinate_Graph_Label_Editor",
    "HKE_Multiple_Coordinate_Graph_Graphic_Editor", "HKE_Multiple_Coordinate_Graph_Auto_Scaler_Editor",
    "HKE_Linear_Multiple_Coordinate_Graph_Auto_Scaler_Editor",
    "HKE_Date_Multiple_Coordinate_Graph_Auto_Scaler_Editor",
    "HKE_Mixed_Multiple_Coordinate_Graph_Auto_Scaler_Editor", "HKE_Multiple_Coordinate_Graph_Label_Map_Editor",
    "HKE_Date_Single_Coordinate_Graph_Editor", "HKE_Date_Multiple_Coordinate_Graph_Editor",
    "HKE_X_Date_Y_Log_Single_Coordinate_Graph_Editor", "HKE_Polar_Single_Coordinate_Graph_Editor",
    "HKE_R_Log_Single_Coordinate_Graph_Editor", "HKE_Effects_Editor", "HKE_Expert_Editor", "HKE_Dictionary_Editor",
    "HKE_Parser_Editor", "HKE_Alignment_Editor", "HKE_Arranger_Legend_Editor_Surrogate", "HKE_Arranger_Editor",
    "HKE_Bar_Chart_Arranger_Editor", "HKE_Pie_Chart_Arranger_Editor", "HKE_Polygon_Arranger_Editor",
    "HKE_Point_Map_Arranger_Editor", "HKE_Primary_Legend_Arranger_Editor", "HKE_Graphic_Geometry_Editor_Surrogate",
    "HKE_Selection_Attributes_Editor_Surrogate", "HKE_Layer_Editor", "HKE_Group_Editor", "HKE_Table_Editor",
    "HKE_Graphic_View_Editor", "HKE_Document_Operation", "HKE_Document_Open_Operation",
    "HKE_Document_Save_Operation", "HKE_Document_Delete_Operation", "HKE_Document_Rename_Operation",
    "HKE_Graphic_View_Account_Editor", "HKE_Graphic_View_Metadata_Editor", "HKE_Graphic_View_Print_Editor",
    "HKE_Graphic_View_Fetch_Editor", "HKE_Color_Map_Editor_Surrogate", "HKE_Point_Map_Editor",
    "HKE_Magnifier_Editor", "HKE_History_Editor", "HKE_Graphic_History_Editor", "HKE_Layer_History_Editor",
    "HKE_Fetch_Editor", "HKE_Graphic_Fetch_Editor", "HKE_Graph_Fetch_Editor", "HKE_Adapter_Editor",
    "ZQPUBLIC_GraphicEditor", "HKE_Application_Copy_Service_Editor", "HKE_Application_Console_Editor",
    "HKE_Application_Start_Editor", "HKE_Application_Mail_Editor", "HKE_Application_Server_Editor",
    "HKE_Application_Editor",
};
// Letters and names are matched by position alone, so an entry added to the list needs its letter
// at the same index. For example, index 4 is the first E and belongs to HKE_Error_Editor.
const char k_hke_start_kinds[] = "FFFFEFFFFFFFFFTTTTTTTTFFFTTTTTTTTTEEEEEEEEEEEETFFFFFFEEEEEFFFFFFFFFFEEFFFFFFFFFFFFFFFFFFFFFFFFEEEEEEFFFFFFFEFEEEFFFFFFFFFFFFFFEEEEFFFFFFFFFFEFFFFFFFEFFFFFFE";
// First compares the library's start-up table with the expected list, entry by entry, then runs
// the start-up with different modes and watches the counter of initialisers that have run.
TEST(EditorStartUp, RunsEveryInitialiserOnceInItsOrderAndOnlyForModeOne) {
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(2);
  KOT_build_editor_registry(2);
  constexpr uint32_t count = sizeof k_hke_start_order / sizeof k_hke_start_order[0];
  // The literal guards the expected list itself, and the next line compares that list with the
  // library. Both stop the test on failure, because the loop uses the count as its limit for the
  // arrays and the library's table.
  ASSERT_EQ(count, 156u);
  ASSERT_EQ(HKE_start_up_initializer_count(), count);
  for (uint32_t i = 0; i < count; ++i) {
    const char *name = HKE_start_up_initializer_class_at(i);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, k_hke_start_order[i]) << i;
    const uint32_t kind = HKE_start_up_initializer_kind_at(i);
    // A letter other than F or E is taken as the shared texts kind, so T is not tested for by
    // itself.
    EXPECT_EQ(kind, k_hke_start_kinds[i] == 'F' ? HKE_START_FLAG_ONLY
                    : k_hke_start_kinds[i] == 'E' ? HKE_START_EDITOR_INFORMATION
                                                  : HKE_START_SHARED_TEXTS)
        << name;
    // Every entry is built and names a loaded class.
    EXPECT_NE(HKE_start_up_initializer_is_built(i), 0) << name;
    EXPECT_NE(KOF_class_from_name(name), nullptr) << name;
  }
  // The count is one past the last valid index, 155, and has to give null and not read beyond the
  // table.
  EXPECT_EQ(HKE_start_up_initializer_class_at(count), nullptr);

  // The counter is read here and not assumed to be 0. The check is that modes 0 and 2 leave it as
  // it was, whatever ran earlier in the process.
  const uint32_t before = HKE_start_up_initializers_run();
  HKE_start_up(0);
  HKE_start_up(2);
  EXPECT_EQ(HKE_start_up_initializers_run(), before);
  // The mode passed here is an argument of its own: the run mode set above stays 2 while the
  // start-up is asked for mode 1.
  HKE_start_up(1);
  EXPECT_EQ(HKE_start_up_initializers_run(), count);
  // The record is fetched between the two start-ups so that its address can be compared
  // afterwards.
  KOT_Editor_Information *table = HKE_Table_Editor::get_HKE_editor_information();
  HKE_start_up(1);
  // A repeated start-up adds nothing: the counter stays at 156 and does not reach 312. The same
  // record address below shows that the editor information was not built anew either.
  EXPECT_EQ(HKE_start_up_initializers_run(), count);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(HKE_Table_Editor::get_HKE_editor_information(), table);
  ASSERT_NE(table->get_KOT_component_classes(), nullptr);
  EXPECT_EQ(table->get_KOT_component_classes()->length, 13u);
  // The application inspector's record has to resolve its console entry to the class itself, the
  // same panel class the page test expects for the latest message page.
  EXPECT_EQ(HKE_Application_Editor::get_HKE_editor_information()->get_KOT_console_editor_class(),
            HKE_Application_Console_Editor::KOF_class_record());
  // The application's preferences name their inspector now that it exists.
  EXPECT_EQ(HK_Engine_Preferences::get_HK_application_editor_class(), HKE_Application_Editor::KOF_class_record());
  KOT_set_run_mode(saved_mode);
}

}  // namespace
