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
#include "editors/shapes/hke_network_editor.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_cubic_bezier_edit.h"
#include "engine/kinds/hk_curve.h"
#include "engine/kinds/hk_label.h"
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
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

TEST(EditorRunMode, AGraphicWithoutAnInspectorShowsNoEditor) {
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(2);
  KOT_build_editor_registry(2);
  Shared_Facility_Scope shared;
  EXPECT_EQ(KOT_editor_class_named("HKE_Error_Editor", 16), HKE_Error_Editor::KOF_class_record());
  EXPECT_EQ(KOT_editor_class_named("HKE_Overview_Editor", 19), HKE_Overview_Editor::KOF_class_record());
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  ZQ_Ref<KOT_Inspector_Controller> controller(static_cast<KOT_Inspector_Controller *>(
      (new KOT_Inspector_Controller)->KOT_init_with_user_facility_index(facility.get(), 0)));
  ZQ_Ref<KOT_Editable_Master> master(
      static_cast<KOT_Editable_Master *>((new KOT_Editable_Master)->KOT_init_with_user_facility(facility.get())));
  auto *light = dynamic_cast<KOT_Graphic_With_Editor *>(master->get_KOT_edit_part());
  ASSERT_NE(light, nullptr);
  // An object without an editor of its own is selected.
  light->set_KOT_selection_state(KOT_LIGHT_ERROR_NO_EDITOR);
  EXPECT_EQ(KOT_Graphic_With_Editor::get_KOT_error_editor_class(), HKE_Error_Editor::KOF_class_record());
  auto *editor = dynamic_cast<HKE_Error_Editor *>(light->KOT_editor_for_inspector(controller.get()));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->get_KOT_owner(), controller.get());
  editor->KOT_attach_to_graphic(master.get());
  editor->HKE_show_error_tab();
  EXPECT_EQ(editor->get_HKE_error_text()->KOF_utf8_value(), "No Editor");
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
    EXPECT_EQ(kind.descriptor->HK_editor_class_at(0), kind.inspector) << kind.inspector->name;
  }
  KOT_Editor_Information *curve = HKE_Curve_Editor::get_KOT_class_editor_information();
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->get_KOT_main_editor_class(), HKE_Curve_Editor::KOF_class_record());
  EXPECT_EQ(curve->get_KOT_caps_editor_class(), HKE_Caps_Editor::KOF_class_record());
  EXPECT_EQ(curve->get_KOT_overview_editor_class(), HKE_Overview_Editor::KOF_class_record());
  KOT_set_run_mode(saved_mode);
}

// An inspector panel that notes which inspector it is asked to show.
class HKET_Noting_Inspector : public KOT_Inspector_Interface {
  ZQ_DECLARE_CLASS(HKET_Noting_Inspector)
 public:
  ZQ_Root *shown_editor = nullptr;
  ZQ_Root *shown_object = nullptr;
  void KOT_attach_editor_to_object_sender(ZQ_Root *editor, ZQ_Root *object, ZQ_Root *) override {
    shown_editor = editor;
    shown_object = object;
  }
};
ZQ_DEFINE_CLASS(HKET_Noting_Inspector, KOT_Inspector_Interface, {}, {})

// The curve's "Caps" entry shows the caps inspector for the same curve and
// owner, even while the kind-change-handled flag is set.
TEST(EditorRunMode, TheCurvesCapsEntryOpensTheCapsInspector) {
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(2);
  KOT_build_editor_registry(2);
  Shared_Facility_Scope shared;
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  ZQ_Ref<HKET_Noting_Inspector> owner(static_cast<HKET_Noting_Inspector *>((new HKET_Noting_Inspector)->KOF_init()));
  ZQ_Ref<KOT_Graphic_Master> curve(HK_Curve::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  auto *editor = dynamic_cast<HKE_Curve_Editor *>(
      facility->KOT_editor_of_class_for_object(HKE_Curve_Editor::KOF_class_record(), owner.get()));
  ASSERT_NE(editor, nullptr);
  editor->KOT_attach_to_graphic(curve.get());
  editor->HKE_show_caps_tab(nullptr);
  ASSERT_NE(owner->shown_editor, nullptr);
  EXPECT_NE(dynamic_cast<HKE_Caps_Editor *>(owner->shown_editor), nullptr);
  EXPECT_EQ(owner->shown_object, curve.get());
  KOT_set_run_mode(saved_mode);
}

// The general entries of a shape inspector open their tabs by class name
// for the same circle and owner; the Effects tab for the graphic alone.
TEST(EditorRunMode, TheCirclesGeneralEntriesOpenTheirTabs) {
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(2);
  KOT_build_editor_registry(2);
  Shared_Facility_Scope shared;
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  ZQ_Ref<HKET_Noting_Inspector> owner(static_cast<HKET_Noting_Inspector *>((new HKET_Noting_Inspector)->KOF_init()));
  ZQ_Ref<KOT_Graphic_Master> circle(HK_Circle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  auto *editor = dynamic_cast<HKE_Circle_Editor *>(
      facility->KOT_editor_of_class_for_object(HKE_Circle_Editor::KOF_class_record(), owner.get()));
  ASSERT_NE(editor, nullptr);
  editor->KOT_attach_to_graphic(circle.get());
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
    owner->shown_editor = nullptr;
    ASSERT_TRUE(editor->KOF_responds_to_selector(KOF_selector_from_name(e.entry))) << e.entry;
    editor->KOF_perform_selector_with_object(KOF_selector_from_name(e.entry), nullptr);
    ASSERT_NE(owner->shown_editor, nullptr) << e.entry;
    EXPECT_EQ(owner->shown_editor->get_KOF_class(), e.tab) << e.entry;
    EXPECT_EQ(owner->shown_object, circle.get()) << e.entry;
    if (auto *effects = dynamic_cast<HKE_Effects_Editor *>(owner->shown_editor))
      EXPECT_EQ(effects->get_HKE_edit_scope(), 0u);
  }
  KOT_set_run_mode(saved_mode);
}

TEST(EditorRunMode, TheXYGraphInspectorsRecordsResolveTheirTabInspectors) {
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(2);
  KOT_build_editor_registry(2);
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
    EXPECT_EQ(kind.descriptor->HK_editor_class_at(kind.variant), kind.inspector) << kind.inspector->name;
  }
  KOT_set_run_mode(saved_mode);
}
