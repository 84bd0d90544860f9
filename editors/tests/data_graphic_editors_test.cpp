// The data-graphic inspectors driven through their controls: the data
// operations on a function of a real page (one undoable entry that undoes
// to a pixel-equal page), the point types with their alert answers and
// data titles, the attach checks, and the statistics and derived-data
// pages' results and refusals.
#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point_array.h"
#include "editors/data/hke_data_points_table.h"
#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "editors/datagraphics/hke_data_kind_editors.h"
#include "editors/datagraphics/hke_data_templates.h"
#include "editors/datagraphics/hke_derived_surrogates.h"
#include "editors/datagraphics/hke_point_map_editors.h"
#include "editors/datagraphics/hke_point_tags_editor.h"
#include "editors/datagraphics/hke_statistics_surrogates.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/tests/hke_editor_test_support.h"
#include "engine/acquisition/hk_acquired_data_kinds.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_graph_book.h"
#include "engine/documents/hk_stacking_data_operation.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_circle.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/kinds/hk_scatter.h"
#include "engine/kinds/hk_trajectory.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/images/zqp_images.h"
#include "script/core/kom_script_protection.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A function inspector whose point-type questions go to an alert of its own.
class HKET_Asking_Function_Editor : public HKE_Function_Editor {
  ZQ_DECLARE_CLASS(HKET_Asking_Function_Editor)
 public:
  ZQ_Ref<KOT_Alert_Selector> alert{static_cast<KOT_Alert_Selector *>((new KOT_Alert_Selector)->KOF_init())};
  // Set to 0, the editor answers null for its alert, as it would with no panel at hand; the cancel
  // test uses this to check that a choice is then dropped.
  uint8_t has_alert = 1;
  ZQ_Root *HKE_alert_selector_for_control(ZQ_Root *) override { return has_alert ? alert.get() : nullptr; }
};
ZQ_DEFINE_CLASS(HKET_Asking_Function_Editor, HKE_Function_Editor, {}, {})

// A statistics page whose alerts are panels of its own.
class HKET_Asking_Statistics : public HKE_Point_Statistics_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKET_Asking_Statistics)
 public:
  ZQ_Ref<KOT_Alert_Selector> alert{static_cast<KOT_Alert_Selector *>((new KOT_Alert_Selector)->KOF_init())};
  // The control that asks is ignored, so each question lands in this one panel. A later question
  // overwrites the title and message of an earlier one, and the tests read whichever came last.
  ZQ_Root *HKE_alert_selector_for_control(ZQ_Root *) override { return alert.get(); }
};
ZQ_DEFINE_CLASS(HKET_Asking_Statistics, HKE_Point_Statistics_Editor_Surrogate, {}, {})

// A data table that notes the rows it is asked to select.
class HKET_Selecting_Data_Table : public ZQPUBLIC_DataTable {
  ZQ_DECLARE_CLASS(HKET_Selecting_Data_Table)
 public:
  // Rows are kept in the order asked for, repeats included, so a test sees both a wrong row and an
  // extra selection.
  std::vector<uint32_t> selected;
  void HK_select_index(uint32_t index) override { selected.push_back(index); }
  // The drawing methods are emptied because this table stands alone without a view; only the
  // selection calls matter here.
  void HK_update_table() override {}
  void HK_display_table() override {}
};
ZQ_DEFINE_CLASS(HKET_Selecting_Data_Table, ZQPUBLIC_DataTable, {}, {})

namespace data_graphic_editors_test {

// An item count of 0 is valid and gives an empty pop-up, which the amplitude test hands to the
// editor to fill.
ZQ_Ref<HK_Popup_Button_Qualifier> make_popup(uint32_t items) {
  ZQ_Ref<HK_Popup_Button_Qualifier> popup = make_behaviour<HK_Popup_Button_Qualifier>();
  for (uint32_t i = 0; i < items; ++i) popup->HK_add_item();
  return popup;
}

ZQ_Ref<KOI_Text_Field> make_field() {
  return ZQ_Ref<KOI_Text_Field>(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
}

// This sets the field's value but sends no action. A test must call the editor's action method
// afterwards, as the control would after real typing.
void type_into(KOI_Text_Field *field, const std::string &text) {
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
  field->KOI_update_to_widestring_value(value.get());
}

// A field without a value reads as an empty string, so the comparisons need no null check of their
// own.
std::string text_of(KOI_Text_Field *field) {
  KOF_Widestring *text = field->KOI_widestring_value();
  return text ? text->KOF_utf8_value() : std::string();
}

// The cast is unchecked, so this may be used only on a graphic whose source part is an
// HK_Function_Source. The array is the live one, not a copy.
KOG_Point_Array *points_of(KOT_Graphic_Master *graphic) {
  return static_cast<HK_Function_Source *>(graphic->source_part)->get_HK_points();
}

// The order matters: the points change first, the source then updates its geometry from them, and
// the draw part pulls the result last. Pulling earlier would hand it the old geometry. A graphic
// without a draw part skips that step.
void set_points(KOT_Graphic_Master *graphic, const std::vector<KOG_Point> &points) {
  KOG_Point_Array *array = points_of(graphic);
  array->KOG_set_points_count(points.data(), uint32_t(points.size()));
  graphic->source_part->HK_update_geometry();
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
}

uint32_t children_count(HK_Layer *layer) { return layer->get_HK_graphic_list()->get_HK_graphic_count(); }

// Operations rewrite the live array in place, so a state to compare with later has to be copied
// out before the operation runs.
std::vector<KOG_Point> copy_points(KOG_Point_Array *array) {
  return std::vector<KOG_Point>(array->elements, array->elements + array->count);
}

// The comparison is exact, with no tolerance, because an undo has to bring back the very same
// numbers. A NaN would make a list differ even from itself.
bool same_points(const std::vector<KOG_Point> &a, const std::vector<KOG_Point> &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

// ---- Data operations ----

TEST(DataOperations, EachItemReordersOrRewritesThePointsAsNamed) {
  // Two points share x 1 and two share y 5, so the sorts meet ties on both axes.
  const std::vector<KOG_Point> start = {{3, 1}, {1, 5}, {2, 5}, {1, 2}};
  const struct {
    uint32_t item;
    // An empty list means that axis is not checked. For the sorts the order among equal keys is
    // left open: ascending x must give 1, 1, 2, 3, but which of the y values 5 and 2 comes first
    // is not fixed.
    std::vector<double> xs, ys;
  } cases[] = {
      {HKE_DATA_NUMBER_X, {1, 2, 3, 4}, {1, 5, 5, 2}},
      {HKE_DATA_SORT_X_ASCENDING, {1, 1, 2, 3}, {}},
      {HKE_DATA_SORT_X_DESCENDING, {3, 2, 1, 1}, {}},
      {HKE_DATA_SORT_Y_ASCENDING, {}, {1, 2, 5, 5}},
      {HKE_DATA_SORT_Y_DESCENDING, {}, {5, 5, 2, 1}},
      {HKE_DATA_REVERSE, {1, 2, 1, 3}, {2, 5, 5, 1}},
      {HKE_DATA_EXCHANGE_X_Y, {1, 5, 5, 2}, {3, 1, 2, 1}},
      {HKE_DATA_OPERATION_COUNT, {3, 1, 2, 1}, {1, 5, 5, 2}},
  };
  for (const auto &c : cases) {
    ZQ_Ref<KOG_Point_Array> points(static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init()));
    points->KOG_set_points_count(start.data(), uint32_t(start.size()));
    // The last case passes the operation count itself, one past the last item, and expects the
    // points to come back untouched.
    HKE_apply_point_operation(points.get(), c.item);
    ASSERT_EQ(points->count, start.size()) << c.item;
    std::vector<double> xs, ys;
    for (uint32_t i = 0; i < points->count; ++i) xs.push_back(points->elements[i].x), ys.push_back(points->elements[i].y);
    if (!c.xs.empty()) {
      EXPECT_EQ(xs, c.xs) << "item " << c.item;
    }
    if (!c.ys.empty()) {
      EXPECT_EQ(ys, c.ys) << "item " << c.item;
    }
    // A sort keeps the points themselves: the multiset is unchanged.
    if (c.item >= HKE_DATA_SORT_X_ASCENDING && c.item <= HKE_DATA_REVERSE) {
      // The condition above relies on the item numbers running without a gap from the first sort
      // to the reversal, with the two rewriting operations outside that range. Both lists are
      // sorted as pairs, so their original order plays no part.
      std::vector<std::pair<double, double>> got, want;
      for (const KOG_Point &p : start) want.emplace_back(p.x, p.y);
      for (uint32_t i = 0; i < points->count; ++i) got.emplace_back(points->elements[i].x, points->elements[i].y);
      std::sort(got.begin(), got.end());
      std::sort(want.begin(), want.end());
      EXPECT_EQ(got, want) << "item " << c.item;
    }
  }
}

TEST(DataOperations, TrajectorySortsMoveWholeSegmentsByTheirVertex) {
  // The second point of a segment is its vertex. The vertex x values are 5, 1 and 3, so ascending
  // order is the second, third and first segment, whose first points have x 2, 4 and 0.
  const std::vector<KOG_Bezier_Segment> start = {
      {{0, 0}, {5, 9}, {1, 1}}, {{2, 2}, {1, 3}, {3, 3}}, {{4, 4}, {3, 6}, {5, 5}}};
  ZQ_Ref<KOG_Bezier_Segment_Array> segments(
      static_cast<KOG_Bezier_Segment_Array *>((new KOG_Bezier_Segment_Array)->KOF_init()));
  for (const KOG_Bezier_Segment &s : start) {
    segments->KOF_resize_to_length(segments->count + 1);
    segments->elements[segments->count - 1] = s;
  }
  HKE_apply_segment_operation(segments.get(), HKE_DATA_SORT_X_ASCENDING);
  const double knots[3] = {2, 4, 0};  // knot 1 travels with its vertex
  for (uint32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(segments->elements[k].first.x, knots[k]) << k;
    // In the starting data the third point lies 1 to the right of the first, so this shows that
    // both ends moved together with the vertex.
    EXPECT_EQ(segments->elements[k].first.x + 1, segments->elements[k].third.x) << k;
  }
  HKE_apply_segment_operation(segments.get(), HKE_DATA_SORT_Y_DESCENDING);
  // The vertex heights are 9, 3 and 6, so descending order puts the segment with height 9 in
  // front, the one whose first point has x 0.
  EXPECT_EQ(segments->elements[0].second.y, 9);
  EXPECT_EQ(segments->elements[0].first.x, 0);
  // Numbering gives all three points of a segment the same x, its place counted from 1, so the
  // segment's width in x is lost.
  HKE_apply_segment_operation(segments.get(), HKE_DATA_NUMBER_X);
  for (uint32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(segments->elements[k].first.x, k + 1.0);
    EXPECT_EQ(segments->elements[k].second.x, k + 1.0);
    EXPECT_EQ(segments->elements[k].third.x, k + 1.0);
  }
}

// ---- A function on a real page ----

ZQP_Bitmap draw_page(HK_Graphic_Document *document) {
  ZQP_Bitmap bitmap;
  // Output to stderr and stdout during drawing is caught and dropped to keep the test log
  // readable. A capture of stdout has to be closed by its matching get call, so nothing may return
  // between the two. If drawing fails, the bitmap stays empty.
  stderr_of([&] {
    testing::internal::CaptureStdout();
    EXPECT_EQ(HK_draw_document_page_pixels(document, 1, HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT, &bitmap), 1);
    testing::internal::GetCapturedStdout();
  });
  return bitmap;
}

TEST(FunctionEditor, ADataOperationOnAPageIsOneEntryThatUndoesToTheSamePage) {
  Shared_Facility_Scope shared;
  // The mode is global, so it is kept here and put back at the very end, for the tests that run
  // after this one.
  const int32_t saved_mode = KOT_run_mode();
  Quiet_Log quiet;
  ZQ_Temporary_Folder folder{"hke_data_operation"};
  // Set before the book is opened and the function is made, so that the graphics get the edit
  // parts which this test works through.
  KOT_set_run_mode(1);
  Backstore_Folder backstore{folder.path()};
  const std::string book = folder.file("sample_graph.zqibook");
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  // An ASSERT inside a lambda leaves only the lambda, so a failed write is caught for good by the
  // null check on the opened document.
  stderr_of([&] { ASSERT_EQ(HK_write_sample_graph_book(path.get()), 1); });
  ZQ_Ref<HK_Graphic_Document> document = open_book(book);
  ASSERT_NE(document.get(), nullptr);
  auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  ASSERT_NE(view, nullptr);
  view->get_KOT_page_layer()->set_KOT_does_use_history(100);
  auto *overlay = dynamic_cast<HK_Layer *>(view->get_KOT_page_layer()->get_KOT_active_layer());
  ASSERT_NE(overlay, nullptr);
  // The graph is found by position: the sample book has to keep it as the first graphic of the
  // active layer.
  auto *linear = dynamic_cast<HK_Single_Coordinate_Graph *>(overlay->get_HK_graphic_list()->HK_graphic_at_index(0));
  ASSERT_NE(linear, nullptr);
  KOT_Graphic_Master *data = linear->data_foreground_layer;
  ASSERT_NE(data, nullptr);
  // A thick function of three points across the graph.
  KOT_Graphic_Master *function = HK_Function::HK_class_information()->HK_new_graphic_with_parent(data);
  ASSERT_NE(function, nullptr);
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(function->draw_part);
  ASSERT_NE(draw, nullptr);
  // The function borrows the mapping of the graph's data layer, so points given in data units land
  // inside the graph's axes.
  draw->coordinate_mapping = dynamic_cast<HK_Graphic_Draw *>(data->draw_part)->coordinate_mapping;
  function->edit_part->does_draw_through_edit_part = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Both ends are taken ten points in from the ends of the sample curve, which keeps the new
  // function within the range that the graph shows.
  HK_sample_graph_curve_point(10, HK_SAMPLE_GRAPH_CURVE_POINTS, &x0, &y0);
  HK_sample_graph_curve_point(HK_SAMPLE_GRAPH_CURVE_POINTS - 10, HK_SAMPLE_GRAPH_CURVE_POINTS, &x1, &y1);
  // A wide line in a colour of its own makes the change visible in the page's pixels, which are
  // what the test compares.
  draw->attributes->line_width = 6;
  draw->attributes->stroke_color->color = KOT_Color_Record{0, 0.9f, 0.05f, 0.05f, 1, 0, 0, -1};
  set_points(function, {{x0, y0}, {(x0 + x1) / 2, y1}, {x1, y0}});
  ZQ_Ref<HK_Simple_Content_Index> data_index((new HK_Simple_Content_Index)->init_HK_with_graphic(data));
  data_index->HK_register_graphic(function);
  // Pixels and points are both recorded before the editor is attached, so the undo is measured
  // against an untouched page.
  const ZQP_Bitmap before = draw_page(document.get());
  const std::vector<KOG_Point> stored = copy_points(points_of(function));

  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  // The companion comes before the editor is made, as the editor reaches it through this facility.
  facility->set_KOT_application_companion((new HKET_Editing_Companion)->KOF_init());
  ZQ_Ref<HKE_Function_Editor> editor(static_cast<HKE_Function_Editor *>(
      (new HKE_Function_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
  ASSERT_EQ(editor->KOT_can_attach_to(function), 1);
  editor->KOT_attach_to_graphic(function);
  ZQ_Ref<HK_Popup_Button_Qualifier> operations = make_popup(HKE_DATA_OPERATION_COUNT);
  editor->data_operations_popup = operations.get();
  // Building the function may already have left entries, so the test counts from here instead of
  // from zero.
  const uint32_t steps_before = function->edit_part->KOT_history_step_count();
  // Selecting an item does not run the operation; the action call on the next line does, and it
  // reads the item from the pop-up it is sent.
  operations->HK_select_item_at_index(HKE_DATA_NUMBER_X);
  editor->HKE_apply_data_operation(operations.get());
  KOG_Point_Array *points = points_of(function);
  ASSERT_EQ(points->count, 3u);
  for (uint32_t k = 0; k < 3; ++k) {
    // Numbering replaces x by 1, 2, 3 and leaves each y with its own point, so the y values are
    // compared with the stored copy.
    EXPECT_EQ(points->elements[k].x, k + 1.0);
    EXPECT_EQ(points->elements[k].y, stored[k].y);
  }
  ASSERT_EQ(function->edit_part->KOT_history_step_count(), steps_before + 1);
  // Entries count from 0, so the old number of steps is the index of the one just added.
  const uint32_t entry = steps_before;
  EXPECT_EQ(function->edit_part->get_KOT_history_titles()->elements[entry]->KOF_utf8_value(), "Apply Data Operation");
  const ZQP_Bitmap changed = draw_page(document.get());
  EXPECT_NE(changed.pixels, before.pixels);

  // Saved now, the book draws the changed page (the served book of the
  // end-to-end check is this one).
  const std::string saved_book = folder.file("data_operation.zqibook");
  ZQ_Ref<KOF_String> saved_path(KOF_new_string(saved_book));
  // The write happens while the operation is in effect, before the undo, so the reopened book has
  // to show the changed pixels.
  ASSERT_EQ(document->KOTN_write_document_to(saved_path.get()), 1);
  {
    // The second document lives in its own scope and is released before the work on the first one
    // goes on.
    ZQ_Ref<HK_Graphic_Document> reopened = open_book(saved_book);
    ASSERT_NE(reopened.get(), nullptr);
    EXPECT_EQ(draw_page(reopened.get()).pixels, changed.pixels);
  }

  // One undo: the page as it was.
  ASSERT_EQ(function->edit_part->HK_apply_history_step_mode(entry, 1), 1);
  function->draw_part->HK_pull_source_data();
  EXPECT_TRUE(same_points(copy_points(points_of(function)), stored));
  EXPECT_EQ(draw_page(document.get()).pixels, before.pixels);

  // Operation 6 twice restores the data.
  operations->HK_select_item_at_index(HKE_DATA_EXCHANGE_X_Y);
  editor->HKE_apply_data_operation(operations.get());
  EXPECT_FALSE(same_points(copy_points(points_of(function)), stored));
  // The pop-up still stands on the exchange item, so the same call swaps x and y again. A swap is
  // its own inverse: (2, 7) becomes (7, 2) and then (2, 7).
  editor->HKE_apply_data_operation(operations.get());
  EXPECT_TRUE(same_points(copy_points(points_of(function)), stored));
  // The editor lets go of the function before the document that owns it is released on the next
  // line.
  editor->KOT_detach_from_graphic();
  // Assigning an empty reference closes the document while the run mode is still 1 and its folder
  // still exists. Both would have changed if it waited for the end of the scope.
  document = ZQ_Ref<HK_Graphic_Document>();
  KOT_set_run_mode(saved_mode);
}

// ---- Attach checks ----

TEST(FunctionEditor, AttachTakesAcquiredCurvesAndRefusesOtherKindsWithItsLine) {
  Run_Mode_Scope run_mode{1};
  ZQ_Ref<HKE_Function_Editor> functions(
      static_cast<HKE_Function_Editor *>((new HKE_Function_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
  ZQ_Ref<HKE_Scatter_Editor> scatters(
      static_cast<HKE_Scatter_Editor *>((new HKE_Scatter_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
  // These graphics have no parent, so the test's references are what keeps them alive.
  ZQ_Ref<KOT_Graphic_Master> curve(HK_Acquired_Data_Curve::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  ZQ_Ref<KOT_Graphic_Master> spectrum(
      HK_Acquired_Data_Spectrum::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  ZQ_Ref<KOT_Graphic_Master> scatter(
      HK_Acquired_Data_Scatter::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  ZQ_Ref<KOT_Graphic_Master> circle(HK_Circle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  ASSERT_TRUE(curve.get() && spectrum.get() && scatter.get() && circle.get());
  // A curve and a spectrum are classes of their own; they are accepted because they derive from
  // HK_Function, the condition that the refusal line names.
  EXPECT_EQ(functions->KOT_can_attach_to(curve.get()), 1);
  EXPECT_EQ(functions->KOT_can_attach_to(spectrum.get()), 1);
  EXPECT_EQ(scatters->KOT_can_attach_to(scatter.get()), 1);
  // It starts at 1 so that a 0 afterwards can come only from the refusal.
  uint8_t answer = 1;
  std::string line = stderr_of([&] { answer = functions->KOT_can_attach_to(circle.get()); });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(line,
            "HKE_Function_Editor cannot attach to the instance of HK_Circle class. The instance must be derived from "
            "the HK_Function class.\n");
  // The refusal works the other way too: a curve derives from the function class and not from the
  // scatter class. The line names the editor, the class it was given and the class it wants.
  line = stderr_of([&] { answer = scatters->KOT_can_attach_to(curve.get()); });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(line,
            "HKE_Scatter_Editor cannot attach to the instance of HK_Acquired_Data_Curve class. The instance must be "
            "derived from the HK_Scatter class.\n");
}

TEST(ScatterEditor, CentrePointTypesMapToTheirItems) {
  Run_Mode_Scope run_mode{1};
  ZQ_Ref<KOT_Graphic_Master> scatter(HK_Scatter::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  ZQ_Ref<HKE_Scatter_Editor> editor(
      static_cast<HKE_Scatter_Editor *>((new HKE_Scatter_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
  editor->KOT_attach_to_graphic(scatter.get());
  ZQ_Ref<HK_Popup_Button_Qualifier> popup = make_popup(4);
  editor->center_point_type_popup = popup.get();
  auto *source = static_cast<HK_Scatter_Source *>(scatter->source_part);
  // Codes 101 to 103 show as items 1 to 3, and 0 as item 0. Codes without an item of their own,
  // here 100 and 7, fall back to item 1.
  const struct {
    uint32_t stored, item;
  } shown[] = {{0, 0}, {101, 1}, {102, 2}, {103, 3}, {100, 1}, {7, 1}};
  for (const auto &c : shown) {
    // Written straight to the source, these values leave no history entry, which is why the count
    // further down covers only the choices made through the pop-up.
    source->set_HK_center_point_type(c.stored);
    editor->HKE_update_center_point_type();
    EXPECT_EQ(popup->get_HK_selected_index(), c.item) << c.stored;
  }
  const struct {
    uint32_t item, stored;
  } chosen[] = {{0, 0}, {1, 101}, {2, 102}, {3, 103}};
  // Going back, each item stores one definite code. Item 1 stores 101, so a graphic that held 100
  // or 7 does not get its old code back from being chosen again.
  for (const auto &c : chosen) {
    popup->HK_select_item_at_index(c.item);
    editor->HKE_set_center_point_type(popup.get());
    EXPECT_EQ(source->get_HK_center_point_type(), c.stored) << c.item;
  }
  HK_Graphic_Edit *edit = dynamic_cast<HK_Graphic_Edit *>(scatter->get_KOT_edit_part());
  ASSERT_NE(edit, nullptr);
  // Four choices give four entries. The first choice counts too, because the loop above left code
  // 7 in the source and item 0 changes it to 0.
  ASSERT_EQ(edit->KOT_history_step_count(), 4u);
  EXPECT_EQ(edit->get_KOT_history_titles()->elements[0]->KOF_utf8_value(), "Center Point Type");
}

// ---- Point types ----

// Two functions side by side in one layer; the inspector on the second.
struct Point_Type_Scene {
  Run_Mode_Scope run_mode{1};
  Shared_Facility_Scope shared;
  ZQ_Ref<HK_Screen_User_Facility> facility{(new HK_Screen_User_Facility)->KOT_init_with_kind(1)};
  ZQ_Ref<HK_Layer> layer{zqt_new_layer()};
  ZQ_Ref<HK_Simple_Content_Index> index{(new HK_Simple_Content_Index)->init_HK_with_graphic(layer.get())};
  KOT_Graphic_Master *first = nullptr, *second = nullptr;
  ZQ_Ref<KOT_Graphic_Master> label{HK_Label::HK_class_information()->HK_new_graphic_with_parent(nullptr)};
  ZQ_Ref<HK_Popup_Button_Qualifier> x_popup = make_popup(3), y_popup = make_popup(3);
  ZQ_Ref<HKET_Asking_Function_Editor> editor;

  explicit Point_Type_Scene(bool with_neighbour) {
    KOT_set_run_mode(1);  // the layer was made without edit parts; the graphics get them
    facility->set_KOT_application_companion((new HKET_Editing_Companion)->KOF_init());
    if (with_neighbour) {
      // The neighbour is made and registered first, which makes it the previous graphic of the
      // second function; the second has no next one.
      first = HK_Function::HK_class_information()->HK_new_graphic_with_parent(layer.get());
      // Four points against the three of the second function, so the tests can see that a relative
      // record covers the shorter list.
      set_points(first, {{10, 100}, {20, 200}, {30, 300}, {40, 400}});
      index->HK_register_graphic(first);
    }
    second = HK_Function::HK_class_information()->HK_new_graphic_with_parent(layer.get());
    // Small values beside the neighbour's multiples of 10 and 100 make sums and differences easy
    // to tell apart: 1 + 10 is 11 and 1 - 10 is -9.
    set_points(second, {{1, 1}, {2, 2}, {3, 3}});
    index->HK_register_graphic(second);
    editor = ZQ_Ref<HKET_Asking_Function_Editor>(static_cast<HKET_Asking_Function_Editor *>(
        (new HKET_Asking_Function_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    editor->KOT_attach_to_graphic(second);
    // The pop-ups and the title label are set after the attach, so they hold nothing until a test
    // calls a method that fills or reads them.
    editor->x_point_type_popup = x_popup.get();
    editor->y_point_type_popup = y_popup.get();
    editor->data_title_label = label.get();
  }
  std::string title() {
    KOF_Widestring *text = static_cast<HK_Label_Source *>(label->source_part)->get_HK_text();
    return text ? text->KOF_utf8_value() : std::string();
  }
  // Null means that the second function has no stacking record and its data is plain; the tests
  // use this to tell absolute data without a record from absolute data with one.
  HK_Stacking_Data_Operation *record() {
    return dynamic_cast<HK_Stacking_Data_Operation *>(
        static_cast<HK_Function_Source *>(second->source_part)->get_HK_data_operation());
  }
  // The x pop-up set to the item and the alert answered with the button.
  void choose_x(uint32_t item, uint32_t button) {
    // The choice only puts the question. The change waits for the answer, which a real panel would
    // send later; here a callback with the button's code stands in for it, so no panel has to run.
    x_popup->HK_select_item_at_index(item);
    stderr_of([&] { editor->HKE_choose_x_point_type(x_popup.get()); });
    ZQ_Ref<KOT_Answer_Callback> answer(static_cast<KOT_Answer_Callback *>((new KOT_Answer_Callback)->KOF_init()));
    answer->set_KOT_result_code(button);
    editor->HKE_x_point_type_answer(answer.get());
  }
};

TEST(DataGraphicEditor, AGraphicAloneOffersOnlyAbsoluteData) {
  Point_Type_Scene scene(false);
  // Which items can be chosen is worked out when the pop-up is about to open, so this call has to
  // come before the enabled flags are read.
  scene.editor->HK_control_did_begin_panel(scene.x_popup.get());
  EXPECT_EQ(scene.x_popup->HK_item_at_index(0)->enabled, 1);
  EXPECT_EQ(scene.x_popup->HK_item_at_index(1)->enabled, 0);
  EXPECT_EQ(scene.x_popup->HK_item_at_index(2)->enabled, 0);
  scene.editor->HKE_show_data_tab();
  scene.editor->HKE_update_data_title();
  EXPECT_EQ(scene.title(), "Absolute Data");
  EXPECT_EQ(scene.record(), nullptr);
}

TEST(DataGraphicEditor, ConvertKeepsTheDrawingAndDontConvertMovesIt) {
  {
    Point_Type_Scene scene(true);
    scene.editor->HK_control_did_begin_panel(scene.x_popup.get());
    EXPECT_EQ(scene.x_popup->HK_item_at_index(1)->enabled, 1);  // a previous graphic
    EXPECT_EQ(scene.x_popup->HK_item_at_index(2)->enabled, 0);
    // Taken before the choice, to show that a converted graphic is drawn exactly where it was.
    const std::vector<KOG_Point> drawn = copy_points(points_of(scene.second));
    // The third button converts the stored values, the second keeps the numbers and lets the
    // drawing move, and the first cancels.
    scene.choose_x(1, KOT_ANSWER_THIRD);
    EXPECT_EQ(scene.editor->alert->get_KOT_title_string()->KOF_utf8_value(), "Convert X-Values?");
    EXPECT_EQ(scene.editor->alert->get_KOT_third_button_title()->KOF_utf8_value(), "Convert");
    ASSERT_NE(scene.record(), nullptr);
    EXPECT_EQ(scene.record()->get_HK_x_point_type(), 1u);
    // The points are computed anew from the record and the neighbour: -9 + 10 gives 1 again, so
    // nothing moves.
    scene.second->source_part->HK_update_geometry();
    EXPECT_TRUE(same_points(copy_points(points_of(scene.second)), drawn));
    // Stored relative to the neighbour, over the shorter list.
    KOG_Point_Array *stored = scene.record()->get_HK_stored_points();
    // Three values are stored although the neighbour has four points, because the record stops at
    // the shorter list.
    ASSERT_EQ(stored->count, 3u);
    EXPECT_EQ(stored->elements[0].x, 1 - 10);
    // Only x was made relative, so the title shows a difference for x and plain data for y.
    EXPECT_EQ(scene.title(), "X[i] - X[i-1] ; Y[i]");
    EXPECT_EQ(scene.editor->get_KOT_edited_object(), scene.second);
  }
  {
    Point_Type_Scene scene(true);
    // Here the numbers 1, 2, 3 are kept but read as distances from the neighbour, so the x values
    // become 11, 22 and 33 while y stays.
    scene.choose_x(1, KOT_ANSWER_SECOND);
    ASSERT_NE(scene.record(), nullptr);
    scene.second->source_part->HK_update_geometry();
    KOG_Point_Array *points = points_of(scene.second);
    ASSERT_EQ(points->count, 3u);
    const double moved[3] = {1 + 10, 2 + 20, 3 + 30};
    for (uint32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(points->elements[i].x, moved[i]) << i;
      EXPECT_EQ(points->elements[i].y, i + 1.0) << i;
    }
  }
}

TEST(DataGraphicEditor, CancelAndAMissingPanelLeaveTheTypeAlone) {
  Point_Type_Scene scene(true);
  // The pop-up already shows item 1 when the answer comes, so cancelling has to set it back as
  // well as leave the data alone.
  scene.choose_x(1, KOT_ANSWER_FIRST);
  EXPECT_EQ(scene.x_popup->get_HK_selected_index(), 0u);  // back to the stored type
  EXPECT_EQ(scene.record(), nullptr);
  // Without an alert the choice is dropped: nothing asked, nothing changed.
  scene.editor->has_alert = 0;
  scene.x_popup->HK_select_item_at_index(1);
  // The action is called directly instead of through choose_x, since without a panel there is no
  // answer to send. The pop-up is not set back in this case and stays on item 1.
  scene.editor->HKE_choose_x_point_type(scene.x_popup.get());
  EXPECT_EQ(scene.record(), nullptr);
  EXPECT_EQ(scene.x_popup->get_HK_selected_index(), 1u);
}

TEST(DataGraphicEditor, ANeighbourStackedOnTheGraphicGivesItAConnectedRecord) {
  Point_Type_Scene scene(true);
  // The first graphic stores its x relative to its next graphic.
  auto *before = static_cast<HK_Function_Source *>(scene.first->source_part);
  // The record is set up by hand in three steps: it is given to the source, it looks up its
  // neighbours, and only then is it told to stack on the next one, which has to be known by that
  // time.
  auto *record = (new HK_Point_Type_Record)->HK_init_with_graphic(scene.first);
  before->set_HK_data_operation(record);
  record->HK_find_neighbours();
  record->set_HK_x_point_type(HK_STACK_ON_NEXT);
  // Showing the tab settles the point types. The second function gets a record although its own
  // types stay 0, because the first one now depends on it.
  scene.editor->HKE_show_data_tab();
  ASSERT_NE(scene.record(), nullptr);
  EXPECT_EQ(scene.record()->get_HK_x_point_type(), 0u);
  scene.editor->HKE_update_data_title();
  EXPECT_EQ(scene.title(), "Absolute Data (Connected To Neighbor)");
  // Unstacked again, the next settle removes the absolute record.
  record->set_HK_x_point_type(0);
  // Settling is called directly this time. With no neighbour leaning on it and its own types at 0,
  // the second function needs no record and loses it.
  scene.editor->HKE_settle_point_types();
  EXPECT_EQ(scene.record(), nullptr);
}

// ---- Statistics ----

struct Statistics_Scene {
  Run_Mode_Scope run_mode{1};
  // The function needs a real layer as its parent, because a trend is added as a further graphic
  // of that same layer and the tests count its children.
  ZQ_Ref<HK_Layer> layer{zqt_new_layer()};
  ZQ_Ref<HK_Simple_Content_Index> index{(new HK_Simple_Content_Index)->init_HK_with_graphic(layer.get())};
  KOT_Graphic_Master *function = nullptr;
  ZQ_Ref<HKET_Asking_Statistics> page{static_cast<HKET_Asking_Statistics *>((new HKET_Asking_Statistics)->KOF_init())};
  std::vector<ZQ_Ref<KOI_Text_Field>> fields;
  ZQ_Ref<HK_Button_Behavior> button = make_behaviour<HK_Button_Behavior>();

  explicit Statistics_Scene(const std::vector<KOG_Point> &points) {
    KOT_set_run_mode(1);
    function = HK_Function::HK_class_information()->HK_new_graphic_with_parent(layer.get());
    index->HK_register_graphic(function);
    set_points(function, points);
    page->HKE_configure_controls();
    // The order of this list fixes the numbers used with shown: 0 to 2 are the counts, 3 to 14 the
    // minimum, maximum, mean, median, deviation and range with x before y, and 15 to 17 are m, b
    // and r. An outlet put in the middle shifts all later numbers.
    ZQ_Root **outlets[] = {&page->number_of_data_values_text_field, &page->x_count_text_field,
                           &page->y_count_text_field, &page->x_minimum_text_field, &page->y_minimum_text_field,
                           &page->x_maximum_text_field, &page->y_maximum_text_field, &page->x_mean_text_field,
                           &page->y_mean_text_field, &page->x_median_text_field, &page->y_median_text_field,
                           &page->x_standard_deviation_text_field, &page->y_standard_deviation_text_field,
                           &page->x_range_text_field, &page->y_range_text_field, &page->m_coef_text_field,
                           &page->b_coef_text_field, &page->r_coef_text_field};
    for (ZQ_Root **outlet : outlets) {
      fields.push_back(make_field());
      *outlet = fields.back().get();
    }
    page->append_trend_button = button.get();
    // The fields are connected before the attach and the update that follows it, so they are in
    // place when the results are written.
    page->HKE_attach_to_graphic_inspector(function, nullptr);
    page->KOT_update_controls();
  }
  std::string shown(uint32_t i) { return text_of(fields[i].get()); }
};

TEST(StatisticsPage, ResultsOfTheNamedDataSets) {
  const double nan = std::nan("");
  const struct {
    std::vector<KOG_Point> points;
    // For the first set the means are 2.5 and 2.5, the squared x distances add up to 5 and the
    // products to 4. So m is 4/5 = 0.8, b is 2.5 - 0.8 x 2.5 = 0.5, and r is 0.8.
    double m, b, r;  // NaN: "Not Valid"
    // Each axis drops its own invalid values. In the last set x keeps 1 and 3 with median 2, while
    // y keeps all of 1, 2, 3, 4 with median 2.5. The fit uses the pairs (1, 2) and (3, 4), which
    // give slope 1 and intercept 1.
    double x_mean, x_median, y_median;
    // The trend button is on only where r is below 1. Data that already lies on a line leaves it
    // off, and so does a single point.
    uint8_t button;
  } cases[] = {
      {{{1, 1}, {2, 3}, {3, 2}, {4, 4}}, 0.8, 0.5, 0.8, 2.5, 2.5, 2.5, 1},
      {{{1, 2}, {2, 4}, {3, 6}}, 2, 0, 1, 2, 2, 4, 0},
      {{{3, 5}}, 0, 5, 1, 3, 3, 5, 0},
      {{{2, 1}, {2, 5}, {2, 3}}, nan, nan, 1, 2, 2, 3, 0},      // all x equal
      {{{1, 7}, {2, 7}, {3, 7}}, 0, 7, 1, 2, 2, 7, 0},         // all y equal
      {{{1, 4}, {2, 3}, {3, 1}, {4, 2}}, -0.8, 4.5, 0.8, 2.5, 2.5, 2.5, 1},  // falling: r stays positive
      {{{nan, 1}, {1, 2}, {HUGE_VAL, 3}, {3, 4}}, 1, 1, 1, 2, 2, 2.5, 0},  // fitted on the finite pairs
  };
  for (const auto &c : cases) {
    Statistics_Scene scene(c.points);
    HKE_Data_Statistics_Editor_Surrogate *page = scene.page.get();
    const std::string label = std::to_string(c.points.size()) + " points, first y " + std::to_string(c.points[0].y);
    EXPECT_EQ(page->get_HKE_number_of_data_values(), c.points.size()) << label;
    if (std::isnan(c.m)) {
      // With equal x values no slope exists, so the two fields are read instead of the numbers.
      // The condition holds for the one such set, whose x values are all finite.
      if (page->get_HKE_x_count() == page->get_HKE_number_of_data_values()) {
        EXPECT_EQ(scene.shown(15), "Not Valid") << label;
        EXPECT_EQ(scene.shown(16), "Not Valid") << label;
      }
    } else {
      EXPECT_NEAR(page->get_HKE_trend_slope(), c.m, 1e-12) << label;
      EXPECT_NEAR(page->get_HKE_trend_intercept(), c.b, 1e-12) << label;
    }
    // The correlation is checked apart from the slope, because the set with equal x values has no
    // slope but still answers r as 1.
    if (!std::isnan(c.r)) {
      EXPECT_NEAR(page->get_HKE_trend_r(), c.r, 1e-12) << label;
    }
    EXPECT_NEAR(page->get_HKE_x_mean(), c.x_mean, 1e-12) << label;
    EXPECT_NEAR(page->get_HKE_x_median(), c.x_median, 1e-12) << label;
    EXPECT_NEAR(page->get_HKE_y_median(), c.y_median, 1e-12) << label;
    EXPECT_EQ(scene.button->get_HK_is_enabled(), c.button) << label;
    // A NaN or an infinity among the data must not reach the shown results, so these stay finite
    // even for the last set.
    for (double v : {page->get_HKE_x_minimum(), page->get_HKE_x_maximum(), page->get_HKE_x_mean()})
      EXPECT_TRUE(std::isfinite(v)) << label;
  }
  // The x deviation of the first set, √(5/3), and its x count with a NaN.
  Statistics_Scene first({{1, 1}, {2, 3}, {3, 2}, {4, 4}});
  // The deviation divides by n - 1: the squared distances 2.25, 0.25, 0.25 and 2.25 add up to 5,
  // over 3 for four values.
  EXPECT_NEAR(first.page->get_HKE_x_standard_deviation(), std::sqrt(5.0 / 3.0), 1e-12);
  Statistics_Scene holes({{nan, 1}, {1, 2}, {HUGE_VAL, 3}, {3, 4}});
  // NaN and infinity are both left out of the x count, while the y values beside them still count.
  // The maximum is therefore 3 and not infinity.
  EXPECT_EQ(holes.page->get_HKE_x_count(), 2u);
  EXPECT_EQ(holes.page->get_HKE_y_count(), 4u);
  EXPECT_EQ(holes.page->get_HKE_x_maximum(), 3);
}

TEST(StatisticsPage, AnEmptyGraphicShowsNotValidInEveryField) {
  Statistics_Scene scene({});
  // The check starts at 3 because the first three fields are counts, which are meaningful even
  // with no data.
  for (uint32_t i = 3; i < 18; ++i) EXPECT_EQ(scene.shown(i), "Not Valid") << i;
  EXPECT_EQ(scene.page->get_HKE_number_of_data_values(), 0u);
  EXPECT_EQ(scene.button->get_HK_is_enabled(), 0);
  EXPECT_EQ(scene.page->get_HKE_x_bins()->length, 0u);
}

TEST(StatisticsPage, BinsCoverOneDeviationEachAndStopAtTheLimit) {
  // Four values: one bin per standard deviation around the mean.
  Statistics_Scene scene({{1, 1}, {2, 3}, {3, 2}, {4, 4}});
  KOF_Unsigned_Array *bins = scene.page->get_HKE_x_bins();
  uint32_t total = 0;
  for (uint32_t i = 0; i < bins->length; ++i) total += bins->elements[i];
  // The sum shows that each of the four values fell into exactly one bin, without fixing which bin
  // it was.
  EXPECT_EQ(total, 4u);
  EXPECT_NEAR(scene.page->get_HKE_x_bin_width(), std::sqrt(5.0 / 3.0), 1e-12);
  // One far value among very many equal ones lies more than 1000
  // deviations out: exactly 1000 bins, the far value not counted.
  ZQ_Ref<KOG_Point_Array> spread(static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init()));
  // The number of equal values is what pushes the far one out: a single outlier among n values
  // lies about √n deviations from the mean, whatever its size. For 1,100,001 values that is about
  // 1049, just past the limit of 1000.
  std::vector<KOG_Point> values(1100000, KOG_Point{0, 0});
  values.push_back({1e9, 1});
  spread->KOG_set_points_count(values.data(), uint32_t(values.size()));
  HKE_Data_Statistics_Editor_Surrogate *page = scene.page.get();
  // The basic statistics have to come first, because the bins are laid out from the mean and
  // deviation they leave in the page. The array is given directly, so the attached function plays
  // no part.
  page->HKE_compute_basic_statistics_of_points(spread.get());
  page->HKE_compute_bins_of_points(spread.get());
  KOF_Unsigned_Array *far = page->get_HKE_x_bins();
  ASSERT_EQ(far->length, HKE_STATISTICS_BIN_LIMIT);
  total = 0;
  for (uint32_t i = 0; i < far->length; ++i) total += far->elements[i];
  // The total is one short of the 1,100,001 values: the far one lies outside the last bin and is
  // dropped instead of being pushed into it.
  EXPECT_EQ(total, 1100000u);
}

TEST(StatisticsPage, ARefusedTrendAsksNothingMoreAndSaysNoTrend) {
  // These points lie exactly on a line of slope 2, a set for which the page makes no trend.
  Statistics_Scene scene({{1, 2}, {2, 4}, {3, 6}});
  const uint32_t before = children_count(scene.layer.get());
  stderr_of([&] { scene.page->HKE_append_trend(nullptr); });
  EXPECT_EQ(scene.page->alert->get_KOT_title_string()->KOF_utf8_value(), "Append Trend");
  ZQ_Ref<KOT_Answer_Callback> make(static_cast<KOT_Answer_Callback *>((new KOT_Answer_Callback)->KOF_init()));
  // The first button is "Make Trend", so this is a yes, and the refusal comes from the page. It
  // shows in the same panel, whose title changes from "Append Trend" to "No Trend".
  make->set_KOT_result_code(KOT_ANSWER_FIRST);
  stderr_of([&] { scene.page->HKE_append_trend_answered(make.get()); });
  EXPECT_EQ(scene.page->alert->get_KOT_title_string()->KOF_utf8_value(), "No Trend");
  EXPECT_EQ(scene.page->alert->get_KOT_message_string()->KOF_utf8_value(),
            "The trend was not made because there are no valid data points.");
  // The layer's count shows that the refusal happens before any graphic is made, not after one was
  // made and removed.
  EXPECT_EQ(children_count(scene.layer.get()), before);
  // Data off a line: "Make Trend" adds one function to the layer, "Cancel" none.
  Statistics_Scene spread({{1, 1}, {2, 3}, {3, 2}, {4, 4}});
  ZQ_Ref<KOT_Answer_Callback> cancel(static_cast<KOT_Answer_Callback *>((new KOT_Answer_Callback)->KOF_init()));
  cancel->set_KOT_result_code(KOT_ANSWER_SECOND);
  const uint32_t count = children_count(spread.layer.get());
  // The answer is sent without the question being asked first, as the answering method needs only
  // the button's code and the page's own results.
  spread.page->HKE_append_trend_answered(cancel.get());
  EXPECT_EQ(children_count(spread.layer.get()), count);
  ZQ_Ref<KOT_Answer_Callback> yes(static_cast<KOT_Answer_Callback *>((new KOT_Answer_Callback)->KOF_init()));
  yes->set_KOT_result_code(KOT_ANSWER_FIRST);
  stderr_of([&] { spread.page->HKE_append_trend_answered(yes.get()); });
  EXPECT_EQ(children_count(spread.layer.get()), count + 1);
}

TEST(StatisticsPage, TheDistributionCurveIsTheHistogramOutline) {
  Statistics_Scene scene({{1, 1}, {2, 3}, {3, 2}, {4, 4}});
  ZQ_Ref<KOT_Graphic_Master> curve(HK_Function::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  // The page writes the points straight into the function it is given, the way a preview graph
  // asks for its curve.
  scene.page->calculateXEDFCurve(curve.get());
  KOG_Point_Array *points = points_of(curve.get());
  KOF_Unsigned_Array *bins = scene.page->get_HKE_x_bins();
  // Each bin gives two points at the same height, its left and its right edge, which draws the
  // flat top of a histogram bar. Bin k therefore owns the points 2k and 2k + 1.
  ASSERT_EQ(points->count, 2 * bins->length);
  for (uint32_t k = 0; k < bins->length; ++k) {
    EXPECT_EQ(points->elements[2 * k].y, bins->elements[k]);
    EXPECT_EQ(points->elements[2 * k + 1].y, bins->elements[k]);
  }
  EXPECT_NEAR(points->elements[0].x, scene.page->get_HKE_x_bin_start(), 1e-12);
  // The graphs reach the page by name, and protected scripts may send it.
  EXPECT_EQ(scene.page->KOF_responds_to_selector(ZQ_SEL("calculateXEDFCurve:")), 1);
  // The number is the length of the method name with its closing colon: 19 characters here and 20
  // for the lower curve in the next line.
  EXPECT_EQ(KOM_script_may_send(HKE_Point_Statistics_Editor_Surrogate::KOF_class_record(), "calculateYEDFCurve:", 19, 0), 1);
  EXPECT_EQ(KOM_script_may_send(HKE_Derived_Data_Editor_Surrogate_Variant::KOF_class_record(), "calculateLowerCurve:", 20, 0), 1);
}

// ---- Derived data ----

TEST(DerivedPage, TitlesAndAverageCurvesOfTheNamedDerivations) {
  const struct {
    uint32_t n, length, increment;
    const char *title;
    // The count is (n - length) / increment in whole numbers, plus 1. For 10 points, length 3 and
    // increment 3 that is 7 / 3 = 2, plus 1, so 3; the last point is in no segment.
    uint32_t averages;
    // Starts lie one increment apart. The identity case leaves the list empty, so only its title
    // and count are checked.
    std::vector<uint32_t> starts;  // first point of each segment
  } cases[] = {
      {10, 1, 1, "Identity", 10, {}},
      {10, 3, 1, "Running Mean", 8, {0, 1, 2, 3, 4, 5, 6, 7}},
      {10, 3, 3, "Moving Mean", 3, {0, 3, 6}},
      {10, 4, 2, "Partially Running Mean", 4, {0, 2, 4, 6}},
      {12, 2, 5, "Skipping Running Mean", 3, {0, 5, 10}},
      {10, 10, 1, "Running Mean", 1, {0}},
  };
  for (const auto &c : cases) {
    std::vector<KOG_Point> points;
    // The squares modulo 7 rise and fall unevenly (0, 1, 4, 2, 2, 4, 1), so a segment that is off
    // by one would give another mean.
    for (uint32_t i = 0; i < c.n; ++i) points.push_back({double(i), double(i * i % 7)});
    ZQ_Ref<KOG_Point_Array> average(static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init()));
    HKE_compute_average_points(points.data(), c.n, c.length, c.increment, average.get());
    // The title follows from the two numbers alone: both 1 is the identity, increment 1 is
    // running, an increment equal to the length is moving, one in between is partially running and
    // a larger one skips points.
    EXPECT_STREQ(HKE_derivation_title(c.length, c.increment), c.title);
    ASSERT_EQ(average->count, c.averages) << c.title;
    for (uint32_t k = 0; k < c.starts.size(); ++k) {
      double x = 0, y = 0;
      for (uint32_t i = c.starts[k]; i < c.starts[k] + c.length; ++i) x += points[i].x, y += points[i].y;
      EXPECT_NEAR(average->elements[k].x, x / c.length, 1e-12) << c.title << " " << k;
      EXPECT_NEAR(average->elements[k].y, y / c.length, 1e-12) << c.title << " " << k;
    }
  }
  // A NaN y lowers its segment's mean: it counts in L, not in the sum.
  const std::vector<KOG_Point> holed = {{0, 3}, {1, std::nan("")}, {2, 3}};
  ZQ_Ref<KOG_Point_Array> average(static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init()));
  // The whole point with the NaN is left out of both sums while the divisor stays 3: y is (3 + 3)
  // / 3 = 2 and x is (0 + 2) / 3, without the 1 of the skipped point.
  HKE_compute_average_points(holed.data(), 3, 3, 3, average.get());
  ASSERT_EQ(average->count, 1u);
  EXPECT_EQ(average->elements[0].y, 2);
  EXPECT_EQ(average->elements[0].x, 2.0 / 3);
}

TEST(DerivedPage, RangeLimitsHoldTheLocalExtremesOrTheEnds) {
  ZQ_Ref<KOG_Point_Array> upper(static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init()));
  ZQ_Ref<KOG_Point_Array> lower(static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init()));
  // The heights are 0, 5, 1, 4, 2, 2: the tops lie at x 1 and 3, the bottoms at x 2 and 4.
  const std::vector<KOG_Point> wave = {{0, 0}, {1, 5}, {2, 1}, {3, 4}, {4, 2}, {5, 2}};
  HKE_compute_range_limit_points(wave.data(), 6, 1, 1, upper.get(), lower.get());
  ASSERT_EQ(upper->count, 2u);
  EXPECT_EQ(upper->elements[0].x, 1);
  EXPECT_EQ(upper->elements[1].x, 3);
  ASSERT_EQ(lower->count, 2u);  // a flat right neighbour still closes a minimum
  EXPECT_EQ(lower->elements[0].x, 2);
  EXPECT_EQ(lower->elements[1].x, 4);
  // Steadily rising data has no inner top or bottom, so both curves fall back to the first and the
  // last point.
  const std::vector<KOG_Point> rising = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
  // The same two arrays are used again, so the counts also show that a call replaces what an
  // earlier one left behind.
  HKE_compute_range_limit_points(rising.data(), 5, 1, 1, upper.get(), lower.get());
  for (KOG_Point_Array *curve : {upper.get(), lower.get()}) {
    ASSERT_EQ(curve->count, 2u);
    EXPECT_EQ(curve->elements[0].x, 0);
    EXPECT_EQ(curve->elements[1].x, 4);
  }
  // L = N: no room for three lengths, both curves empty.
  HKE_compute_range_limit_points(rising.data(), 5, 5, 1, upper.get(), lower.get());
  EXPECT_EQ(upper->count, 0u);
  EXPECT_EQ(lower->count, 0u);
}

struct Derived_Scene {
  Run_Mode_Scope run_mode{1};
  Shared_Facility_Scope shared;
  ZQ_Ref<HK_Screen_User_Facility> facility{(new HK_Screen_User_Facility)->KOT_init_with_kind(1)};
  // A plain pointer beside the facility's, kept so that the tests can read the messages the
  // editors report through it.
  HKET_Editing_Companion *companion = static_cast<HKET_Editing_Companion *>((new HKET_Editing_Companion)->KOF_init());
  ZQ_Ref<KOT_Graphic_Master> function{HK_Function::HK_class_information()->HK_new_graphic_with_parent(nullptr)};
  ZQ_Ref<HKE_Function_Editor> host;
  ZQ_Ref<KOI_Text_Field> length_field = make_field(), increment_field = make_field();
  ZQ_Ref<HK_Stepper_Behavior> length_stepper = make_behaviour<HK_Stepper_Behavior>();
  HKE_Derived_Data_Editor_Surrogate *page = nullptr;

  explicit Derived_Scene(uint32_t n) {
    facility->set_KOT_application_companion(companion);
    std::vector<KOG_Point> points;
    for (uint32_t i = 0; i < n; ++i) points.push_back({double(i), double(i % 5)});
    set_points(function.get(), points);
    host = ZQ_Ref<HKE_Function_Editor>(static_cast<HKE_Function_Editor *>(
        (new HKE_Function_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    stderr_of([&] { host->KOTN_load_preferences(); });  // as the facility does when it shows the inspector
    // The page belongs to the host and is valid while the host lives, so it is a plain pointer
    // here. It is asked for after the preferences are loaded.
    page = dynamic_cast<HKE_Derived_Data_Editor_Surrogate *>(host->derived());
    EXPECT_NE(page, nullptr);
    EXPECT_NE(dynamic_cast<HKE_Point_Statistics_Editor_Surrogate *>(host->statistics()), nullptr);
    // Fatal assertions cannot be used in a constructor, so it returns early, and each test checks
    // the page for null before going on.
    if (!page) return;
    host->KOT_attach_to_graphic(function.get());
    page->segment_length_text_field = length_field.get();
    page->segment_increment_text_field = increment_field.get();
    page->segment_length_stepper = length_stepper.get();
    // The fields are connected after the attach, so this update is what first fills them.
    page->KOT_update_controls();
  }
  // Both fields are filled but a single action is sent. Each action reads both of them, so a
  // length sent together with a bad increment is refused for the increment.
  void type(const char *length, const char *increment, bool at_length) {
    type_into(length_field.get(), length);
    type_into(increment_field.get(), increment);
    if (at_length) page->HKE_take_segment_length(length_field.get());
    else page->HKE_take_segment_increment(increment_field.get());
  }
};

TEST(DerivedPage, TypedLengthsAndIncrementsAreCheckedInOrder) {
  Derived_Scene scene(10);
  ASSERT_NE(scene.page, nullptr);
  // The data table sources of the kind: points and segment colours.
  EXPECT_NE(dynamic_cast<HKE_Data_Points_Table *>(scene.host->get_HKE_data_points_table()), nullptr);
  EXPECT_EQ(scene.page->get_HKE_number_of_data_values(), 10u);
  scene.type("3", "1", true);
  EXPECT_STREQ(scene.page->get_HKE_derivation_title(), "Running Mean");
  // Ten points with length 3 and increment 1 give (10 - 3) / 1 + 1 = 8 averages; with increment 3
  // below, 7 / 3 + 1 gives 3.
  EXPECT_EQ(scene.page->get_HKE_average_curve()->count, 8u);
  EXPECT_EQ(scene.length_stepper->get_HK_control_value(), 3);
  scene.type("3", "3", false);
  EXPECT_STREQ(scene.page->get_HKE_derivation_title(), "Moving Mean");
  EXPECT_EQ(scene.page->get_HKE_average_curve()->count, 3u);
  const struct {
    const char *length, *increment;
    bool at_length;
    const char *message;
    // Tells which field the message points at, which need not be the one that sent the action: in
    // the fourth case the length field sends and the increment field is named.
    bool at_length_field;
  } refusals[] = {
      {"0", "3", true, "The segment length must be greater than 0.\n", true},
      {"11", "3", true, "The segment length must be less than the number of data values.\n", true},
      {"3", "0", false, "The segment increment must be greater than 0.\n", false},
      {"3", "0", true, "The segment increment must be greater than 0.\n", false},
      {"3", "12", false, "The segment increment must be less than the number of data values.\n", false},
  };
  for (const auto &r : refusals) {
    // Cleared for each case, so the count of 1 below also proves that a refusal stops at the first
    // rule broken.
    scene.companion->messages.clear();
    scene.type(r.length, r.increment, r.at_length);
    ASSERT_EQ(scene.companion->messages.size(), 1u) << r.length << " " << r.increment;
    EXPECT_EQ(scene.companion->messages[0].first, r.message);
    EXPECT_EQ(scene.companion->messages[0].second,
              r.at_length_field ? static_cast<ZQ_Root *>(scene.length_field.get()) : scene.increment_field.get());
    // The stored values stay and the named field shows them again.
    EXPECT_EQ(scene.page->get_HKE_segment_length(), 3u);
    EXPECT_EQ(scene.page->get_HKE_segment_increment(), 3u);
    if (r.at_length_field) EXPECT_EQ(scene.length_field->KOI_unsigned_value(), 3u);
    else EXPECT_EQ(scene.increment_field->KOI_unsigned_value(), 3u);
  }
  // Only the typed changes were recorded, one entry each.
  auto *edit = scene.function->get_KOT_edit_part();
  // Two accepted changes, two entries: none of the refused inputs reached the history.
  ASSERT_EQ(edit->KOT_history_step_count(), 2u);
  EXPECT_EQ(edit->get_KOT_history_titles()->elements[0]->KOF_utf8_value(), "Segment Length");
  EXPECT_EQ(edit->get_KOT_history_titles()->elements[1]->KOF_utf8_value(), "Segment Increment");
}

TEST(DerivedPage, TheWorkLimitIsExactAtOneHundredMillion) {
  // For an increment the work is measured as length x values / increment: 20000 x 20000 / 4 is
  // exactly 100,000,000 and passes, while / 3 gives about 133 million and does not.
  EXPECT_EQ(HKE_derived_check_increment(20000, 4, 20000), uint32_t(HKE_DERIVED_ACCEPTED));
  EXPECT_EQ(HKE_derived_check_increment(20000, 3, 20000), uint32_t(HKE_DERIVED_TOO_MUCH_WORK));
  // The length check measures differently: increment 1 passes here although 20000 x 20000 is 400
  // million. A length equal to the number of values is accepted.
  EXPECT_EQ(HKE_derived_check_length(20000, 1, 20000), uint32_t(HKE_DERIVED_ACCEPTED));
  // These numbers are near the top of uint32_t, where even twice the length no longer fits into 32
  // bits, and the answer still has to be a refusal.
  EXPECT_EQ(HKE_derived_check_length(4000000000u, 2, 4000000000u), uint32_t(HKE_DERIVED_TOO_MUCH_WORK));
  Derived_Scene scene(20000);
  ASSERT_NE(scene.page, nullptr);
  scene.type("20000", "4", false);
  EXPECT_EQ(scene.page->get_HKE_segment_increment(), 4u);
  // The action came from the increment field, yet the typed length was taken along with it.
  EXPECT_EQ(scene.page->get_HKE_segment_length(), 20000u);
  EXPECT_TRUE(scene.companion->messages.empty());
  scene.type("20000", "3", false);
  ASSERT_EQ(scene.companion->messages.size(), 1u);
  EXPECT_EQ(scene.companion->messages[0].first,
            "The segment length * number of data points is too great. Either decrease segment length or increase "
            "segment increment (for example make them equal).\n");
  // The message points at the length field although the increment was the last thing typed. The
  // stored increment stays 4 and its field shows 4 again.
  EXPECT_EQ(scene.companion->messages[0].second, scene.length_field.get());
  EXPECT_EQ(scene.page->get_HKE_segment_increment(), 4u);
  EXPECT_EQ(scene.increment_field->KOI_unsigned_value(), 4u);
}

// ---- Point tags ----

struct Point_Tags_Scene {
  Run_Mode_Scope run_mode{1};
  Shared_Facility_Scope shared;
  ZQ_Ref<HK_Screen_User_Facility> facility{(new HK_Screen_User_Facility)->KOT_init_with_kind(1)};
  HKET_Editing_Companion *companion = static_cast<HKET_Editing_Companion *>((new HKET_Editing_Companion)->KOF_init());
  ZQ_Ref<KOT_Graphic_Master> function{HK_Function::HK_class_information()->HK_new_graphic_with_parent(nullptr)};
  ZQ_Ref<HKE_Point_Tags_Editor> editor;
  ZQ_Ref<KOI_Text_Field> offset_field = make_field(), scale_field = make_field();
  ZQ_Ref<KOI_Text_Field> minimum_field = make_field(), maximum_field = make_field();
  ZQ_Ref<HK_Slider_Behavior> offset_slider = make_behaviour<HK_Slider_Behavior>();
  ZQ_Ref<HK_Stepper_Behavior> offset_stepper = make_behaviour<HK_Stepper_Behavior>();
  ZQ_Ref<HK_Dial_Behavior> angle_dial = make_behaviour<HK_Dial_Behavior>();
  ZQ_Ref<HK_Stepper_Behavior> angle_stepper = make_behaviour<HK_Stepper_Behavior>();
  ZQ_Ref<HK_Button_Behavior> auto_button = make_behaviour<HK_Button_Behavior>();
  HK_Point_Tag *tag_before = nullptr;

  Point_Tags_Scene() {
    facility->set_KOT_application_companion(companion);
    set_points(function.get(), {{1, 1}, {2, 2}, {3, 3}});
    auto *draw = static_cast<HK_Function_Draw *>(function->draw_part);
    // Any tag the function was made with is removed, so the tests start from a graphic without one
    // and can see that the attach supplies it.
    if (draw->get_HK_point_tag()) draw->set_HK_point_tag(nullptr);  // a graphic without point tag
    // Read back before the editor exists; after the attach this state can no longer be seen.
    tag_before = draw->get_HK_point_tag();
    editor = ZQ_Ref<HKE_Point_Tags_Editor>(static_cast<HKE_Point_Tags_Editor *>(
        (new HKE_Point_Tags_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    editor->KOT_attach_to_graphic(function.get());
    if (editor->get_HKE_tab_host()) editor->get_HKE_tab_host()->is_hosted = 0;
    editor->label_offset_text_field = offset_field.get();
    editor->label_offset_slider = offset_slider.get();
    editor->label_offset_stepper = offset_stepper.get();
    editor->label_angle_dial = angle_dial.get();
    editor->label_angle_stepper = angle_stepper.get();
    editor->marker_scale_factor_text_field = scale_field.get();
    editor->marker_values_minimum_text_field = minimum_field.get();
    editor->marker_values_maximum_text_field = maximum_field.get();
    editor->auto_compute_button = auto_button.get();
    // The controls were connected by hand after the attach, so this refresh brings the tag's
    // values into them.
    editor->HKE_update_controls();
  }
  HK_Graphic_Edit *edit() { return dynamic_cast<HK_Graphic_Edit *>(function->get_KOT_edit_part()); }
  uint32_t history_count() { return edit()->KOT_history_step_count(); }
  std::string history_title(uint32_t i) { return edit()->get_KOT_history_titles()->elements[i]->KOF_utf8_value(); }
};

TEST(PointTagsEditor, AttachGivesTheGraphicATagAndOffsetsFollowTheRules) {
  Point_Tags_Scene scene;
  EXPECT_EQ(scene.tag_before, nullptr);
  HK_Point_Tag *tag = scene.editor->get_HKE_point_tag();
  ASSERT_NE(tag, nullptr);
  // The tag the editor works on is the one in the draw part, not a private copy, so an edit
  // changes the graphic directly.
  EXPECT_EQ(static_cast<HK_Function_Draw *>(scene.function->draw_part)->get_HK_point_tag(), tag);
  EXPECT_EQ(scene.offset_slider->get_HK_control_maximum(), 10);
  // 12 lies past the slider's maximum of 10. The offset is accepted and the slider's range grows
  // to 12 instead of the value being cut to 10.
  type_into(scene.offset_field.get(), "12");
  scene.editor->HKE_set_label_offset(scene.offset_field.get());
  EXPECT_EQ(tag->get_HK_label_distance(), 12.0f);
  EXPECT_EQ(scene.offset_slider->get_HK_control_maximum(), 12);
  EXPECT_EQ(scene.offset_slider->get_HK_control_value(), 12);
  EXPECT_EQ(scene.offset_stepper->get_HK_control_value(), 12);
  ASSERT_EQ(scene.history_count(), 1u);
  EXPECT_EQ(scene.history_title(0), "Label Offset");
  const struct {
    const char *typed, *message;
  } refusals[] = {{"-1", "The label offset must be positive.\n"},
                  {"abc", "The label offset must be a valid decimal number.\n"}};
  for (const auto &r : refusals) {
    scene.companion->messages.clear();
    type_into(scene.offset_field.get(), r.typed);
    scene.editor->HKE_set_label_offset(scene.offset_field.get());
    ASSERT_EQ(scene.companion->messages.size(), 1u) << r.typed;
    EXPECT_EQ(scene.companion->messages[0].first, r.message);
    EXPECT_EQ(scene.companion->messages[0].second, scene.offset_field.get());
    // After a refusal the tag keeps 12, and the field is set back to 12, replacing the rejected
    // text.
    EXPECT_EQ(tag->get_HK_label_distance(), 12.0f) << r.typed;
    EXPECT_EQ(scene.offset_field->KOI_double_value(), 12) << r.typed;
  }
  // Still the one entry from the accepted offset: the two refusals added nothing.
  EXPECT_EQ(scene.history_count(), 1u);
}

TEST(PointTagsEditor, AFullDialDragIsOneLabelAngleEntry) {
  Point_Tags_Scene scene;
  const struct {
    uint32_t kind;
    double angle;
  } drag[] = {{1, 0.2}, {3, 0.4}, {3, 0.6}, {6, 0.8}};
  for (const auto &step : drag) {
    // Event kind and angle are both set before the action is sent, because the editor reads them
    // from the dial. The angle follows each of the four events, but the history gets a single
    // entry for the whole drag.
    scene.angle_dial->set_HK_event_kind(step.kind);
    scene.angle_dial->set_HK_stored_angle(step.angle);
    scene.editor->HKE_set_label_angle(scene.angle_dial.get());
  }
  EXPECT_NEAR(scene.editor->get_HKE_point_tag()->get_HK_tag_label_angle(), 0.8, 1e-12);
  // The stepper follows the dial, so the next click on it starts from the dragged angle and not
  // from an old one.
  EXPECT_NEAR(scene.angle_stepper->get_HK_control_value(), 0.8, 1e-12);
  ASSERT_EQ(scene.history_count(), 1u);
  EXPECT_EQ(scene.history_title(0), "Label Angle");
  EXPECT_EQ(scene.edit()->get_KOT_does_show_selection(), 1);
  // The stepper steps one degree and wraps at a full turn.
  EXPECT_NEAR(scene.angle_stepper->get_HK_increment(), M_PI / 180, 1e-15);
  EXPECT_NEAR(scene.angle_stepper->get_HK_control_maximum(), 2 * M_PI, 1e-15);
  EXPECT_EQ(scene.angle_stepper->get_HK_value_wraps(), 1);
}

TEST(PointTagsEditor, MarkerFieldsClampTheScaleAndLimitsFollowTheValues) {
  Point_Tags_Scene scene;
  HK_Point_Tag *tag = scene.editor->get_HKE_point_tag();
  ASSERT_NE(tag, nullptr);
  // A negative scale is not refused like a negative offset: it is raised to 0, and the field is
  // rewritten to show it.
  type_into(scene.scale_field.get(), "-3");
  scene.editor->HKE_set_marker_scale_factor(scene.scale_field.get());
  EXPECT_EQ(tag->get_HK_marker_size_factor(), 0);
  EXPECT_EQ(scene.scale_field->KOI_double_value(), 0);
  EXPECT_EQ(scene.history_title(0), "Marker Scale Factor");
  KOF_Double_Array *values = (new KOF_Double_Array)->KOF_init();
  // The smallest value stands first and the largest in the middle, so limits taken from the first
  // and last value would give 2 and 5 instead of 2 and 7.
  for (double v : {2.0, 7.0, 5.0}) KOF_double_array_append(values, v);
  tag->set_HK_tag_values(values);  // the tag takes it
  // The button's state has to be set before the action is sent, as the editor reads on or off from
  // the button.
  scene.auto_button->set_HK_stored_state(1);
  scene.editor->HKE_set_auto_compute_limits(scene.auto_button.get());
  EXPECT_EQ(tag->get_HK_marker_value_minimum(), 2);
  EXPECT_EQ(tag->get_HK_marker_value_maximum(), 7);
  EXPECT_EQ(scene.minimum_field->KOI_double_value(), 2);
  EXPECT_EQ(scene.maximum_field->KOI_double_value(), 7);
  ASSERT_EQ(scene.history_count(), 2u);
  EXPECT_EQ(scene.history_title(1), "Auto Compute Marker Values Limits");
  // Switched off, an edit of the values leaves the limits alone.
  scene.auto_button->set_HK_stored_state(0);
  scene.editor->HKE_set_auto_compute_limits(scene.auto_button.get());
  // The value is added to the tag's own array. With the button on, the call below would raise the
  // maximum to 11; with it off, the maximum stays 7.
  KOF_double_array_append(tag->get_HK_tag_values(), 11);
  scene.editor->HKE_auto_compute_marker_limits();
  EXPECT_EQ(tag->get_HK_marker_value_maximum(), 7);
}

// ---- Point maps ----


struct Point_Map_Scene {
  Run_Mode_Scope run_mode{1};
  Shared_Facility_Scope shared;
  ZQ_Ref<HK_Screen_User_Facility> facility{(new HK_Screen_User_Facility)->KOT_init_with_kind(1)};
  HKET_Editing_Companion *companion = static_cast<HKET_Editing_Companion *>((new HKET_Editing_Companion)->KOF_init());
  ZQ_Ref<KOT_Graphic_Master> map{HK_Point_Map::HK_class_information()->HK_new_graphic_with_parent(nullptr)};
  ZQ_Ref<HKE_Point_Map_Editor> editor;
  // Fields 0 to 2 are the x length, minimum and maximum, and 3 to 5 the same for y; the tests
  // address them by these numbers.
  std::vector<ZQ_Ref<KOI_Text_Field>> grid = {make_field(), make_field(), make_field(),
                                              make_field(), make_field(), make_field()};
  HKE_Color_Map_Editor_Surrogate *colors = nullptr;

  explicit Point_Map_Scene(uint32_t values, uint32_t x_length = 4, uint32_t y_length = 2) {
    facility->set_KOT_application_companion(companion);
    HK_Point_Map_Source *s = source();
    // Each value equals its own index. Only the number of values is a parameter, so a test can ask
    // for one that does not fit the grid.
    for (uint32_t i = 0; i < values; ++i) KOF_double_array_append(s->get_HK_values(), double(i));
    s->set_HK_map_x_length(x_length);
    s->set_HK_map_y_length(y_length);
    s->set_HK_map_x_maximum(4);
    s->set_HK_map_y_maximum(2);
    s->HK_update_geometry();
    auto *edit = dynamic_cast<HK_Polygon_Edit *>(map->edit_part);
    // The colour page works on the edit part's gradient, so one is supplied if the map came
    // without it, before the editor attaches.
    if (edit && !edit->fill_gradient) edit->fill_gradient = static_cast<HK_Fill_Gradient *>((new HK_Fill_Gradient)->KOF_init());
    editor = ZQ_Ref<HKE_Point_Map_Editor>(static_cast<HKE_Point_Map_Editor *>(
        (new HKE_Point_Map_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    stderr_of([&] { editor->KOTN_load_preferences(); });
    editor->KOT_attach_to_graphic(map.get());
    ZQ_Root **outlets[6] = {&editor->grid_x_length_text_field, &editor->grid_x_minimum_text_field,
                            &editor->grid_x_maximum_text_field, &editor->grid_y_length_text_field,
                            &editor->grid_y_minimum_text_field, &editor->grid_y_maximum_text_field};
    // The order of the outlets has to match that of the grid fields, since they are paired by
    // index.
    for (uint32_t i = 0; i < 6; ++i) *outlets[i] = grid[i].get();
    editor->HKE_update_grid_fields();
    colors = editor->colormap();
  }
  HK_Point_Map_Source *source() { return static_cast<HK_Point_Map_Source *>(map->source_part); }
  void type_grid(const char *x_length, const char *y_length) {
    // Only the two lengths are typed; the minimum and maximum fields keep what the last update put
    // there.
    type_into(grid[0].get(), x_length);
    type_into(grid[3].get(), y_length);
  }
};

TEST(PointMapEditor, TheDataPageSelectsTheRowOfTheCellHitOnTheMap) {
  Point_Map_Scene scene(8);
  auto *table = static_cast<HKET_Selecting_Data_Table *>((new HKET_Selecting_Data_Table)->KOF_init());
  // The editor's outlet is a plain pointer, so this reference is what keeps the table alive.
  ZQ_Ref<ZQ_Root> held(table);
  scene.editor->data_table = table;
  auto *edit = dynamic_cast<HK_Point_Map_Edit *>(scene.map->get_KOT_edit_part());
  ASSERT_NE(edit, nullptr);
  // Cell (column, row) is row column + row x 4 of the table; no cell selects nothing.
  const struct {
    // The list is what has been selected so far, over all the cases: (2, 1) adds 2 + 1 x 4 = 6, no
    // cell adds nothing, and (3, 0) adds 3.
    uint32_t column, row;
    std::vector<uint32_t> selected;
  } cases[] = {{2, 1, {6}}, {HK_POINT_MAP_NO_CELL, 0, {6}}, {3, 0, {6, 3}}};
  for (const auto &c : cases) {
    edit->set_HK_hit_column(c.column);
    edit->set_HK_hit_row(c.row);
    scene.editor->HKE_show_data_tab();
    EXPECT_EQ(table->selected, c.selected) << c.column << " " << c.row;
  }
  // The table's reference ends before the scene's editor does, so the outlet is cleared to keep
  // the editor from holding a dead pointer.
  scene.editor->data_table = nullptr;
}

TEST(PointMapEditor, GridLengthsAreCorrectedToFitTheValues) {
  const struct {
    uint32_t values;
    const char *x_length, *y_length;
    // A length of 0 gives the largest square that the values fill: 10 values make 3 by 3, with one
    // left over. A grid of 4 by 4 needs 16, so x stays 4 and y becomes 10 / 4 = 2. With no values
    // both lengths become 0.
    uint32_t x, y;
    const char *note;
  } cases[] = {
      {10, "0", "5", 3, 3, "Grid dimensions is non-positive. Adjusting grid to square dimensions.\n"},
      {10, "4", "4", 4, 2, "Grid dimensions do not match the data length. Will accommodate.\n"},
      {10, "5", "2", 5, 2, ""},
      {0, "0", "0", 0, 0, "Grid dimensions is non-positive. Adjusting grid to square dimensions.\n"},
  };
  for (const auto &c : cases) {
    Point_Map_Scene scene(c.values);
    scene.type_grid(c.x_length, c.y_length);
    const std::string note = stderr_of([&] { scene.editor->HKE_apply_grid(nullptr); });
    EXPECT_EQ(scene.source()->get_HK_map_x_length(), c.x) << c.values << " " << c.x_length;
    EXPECT_EQ(scene.source()->get_HK_map_y_length(), c.y) << c.values << " " << c.x_length;
    // The note is compared as a whole, so the fitting 5 by 2 grid has to write nothing at all.
    EXPECT_EQ(note, c.note);
    EXPECT_EQ(scene.grid[0]->KOI_unsigned_value(), c.x);  // the fields show the grid afterwards
    const auto *edit = scene.map->get_KOT_edit_part();
    // One entry is recorded in each case, even in the second, where the corrected grid of 4 by 2
    // is the one the scene started with.
    ASSERT_EQ(edit->KOT_history_step_count(), 1u);
    EXPECT_EQ(edit->get_KOT_history_titles()->elements[0]->KOF_utf8_value(), "Grid Metrics");
  }
}

TEST(PointMapEditor, BadGridFieldsAreReportedTogetherAndLeaveTheGrid) {
  Point_Map_Scene scene(10);
  // The field takes whole numbers only, so 2.5 is refused like text instead of being rounded.
  type_into(scene.grid[0].get(), "2.5");
  type_into(scene.grid[1].get(), "left");
  scene.editor->HKE_apply_grid(nullptr);
  ASSERT_EQ(scene.companion->messages.size(), 1u);
  EXPECT_EQ(scene.companion->messages[0].first,
            "X Grid length must be a valid decimal whole number greater than 0.\n"
            "X grid minimum must be a valid decimal number.\n");
  // Both faults arrive in one message, but only one field can be named with it, and with no sender
  // the last one is taken.
  EXPECT_EQ(scene.companion->messages[0].second, scene.grid[1].get());  // the last field that failed
  // All the fields go back to the grid in force, and neither the map nor its history is touched:
  // one bad field stops the whole change.
  EXPECT_EQ(scene.grid[0]->KOI_unsigned_value(), 4u);
  EXPECT_EQ(scene.grid[1]->KOI_double_value(), 0);
  EXPECT_EQ(scene.source()->get_HK_map_x_length(), 4u);
  EXPECT_EQ(scene.map->get_KOT_edit_part()->KOT_history_step_count(), 0u);
  // Sent by the x length field itself, the report goes there.
  scene.companion->messages.clear();
  type_into(scene.grid[0].get(), "x");
  scene.editor->HKE_grid_field_changed(scene.grid[0].get());
  ASSERT_EQ(scene.companion->messages.size(), 1u);
  EXPECT_EQ(scene.companion->messages[0].second, scene.grid[0].get());
}

TEST(PointMapEditor, NoDimensionLeavesTheUnitOnNoUnitAndTheTitlePlain) {
  Point_Map_Scene scene(10);
  // The pop-ups start empty because the editor fills them itself in the two update calls.
  ZQ_Ref<HK_Popup_Button_Qualifier> dimension = make_popup(0), unit = make_popup(0);
  scene.editor->amplitude_dimension_popup = dimension.get();
  scene.editor->amplitude_unit_popup = unit.get();
  // Dimension 1 with its first unit gives the unit list something to lose when the dimension is
  // taken away.
  scene.source()->set_HK_amplitude_units(HK_Dimension_Unit{1, 0});
  scene.editor->HKE_update_amplitude_dimension();
  scene.editor->HKE_update_amplitude_unit();
  EXPECT_GT(unit->get_HK_item_count(), 1u);  // the units of the length kind after "No Unit"
  dimension->HK_select_item_at_index(0);
  scene.editor->HKE_set_amplitude_dimension(dimension.get());
  EXPECT_EQ(scene.source()->get_HK_amplitude_units().dimension, 0u);
  // The list shrinks to "No Unit" alone. With nothing left to choose the pop-up is switched off as
  // well.
  EXPECT_EQ(unit->get_HK_item_count(), 1u);
  EXPECT_EQ(unit->get_HK_selected_index(), 0u);
  EXPECT_EQ(unit->get_HK_is_enabled(), 0);
  ASSERT_NE(scene.colors, nullptr);
  // The title belongs to the colour page, so the change made through the map editor's pop-up has
  // to reach it there.
  EXPECT_EQ(scene.colors->get_HKE_map_title()->KOF_utf8_value(), "Amplitude");
}

TEST(ColorMapPage, LengthsAreCheckedAndLimited) {
  Point_Map_Scene scene(100, 10, 10);
  HKE_Color_Map_Editor_Surrogate *page = scene.colors;
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->get_HKE_fill_gradient(), nullptr);
  ZQ_Ref<KOI_Text_Field> length = make_field();
  ZQ_Ref<HK_Stepper_Behavior> stepper = make_behaviour<HK_Stepper_Behavior>();
  page->color_map_1_length_text_field = length.get();
  page->color_map_1_length_stepper = stepper.get();
  // The field and stepper were connected only now, so this update gives them the map's default
  // length of 128.
  page->KOT_update_controls();
  EXPECT_EQ(length->KOI_unsigned_value(), 128u);
  type_into(length.get(), "30000");
  page->HKE_set_color_maps(length.get());
  // The gradient takes the limit, not the typed 30000. The stepper's maximum first grows to the
  // typed value and comes down to the limit with the next update.
  EXPECT_EQ(page->get_HKE_fill_gradient()->get_HK_first_count(), HKE_COLOR_MAP_LENGTH_LIMIT);
  EXPECT_EQ(stepper->get_HK_control_maximum(), 30000);
  page->KOT_update_controls();
  EXPECT_EQ(length->KOI_unsigned_value(), HKE_COLOR_MAP_LENGTH_LIMIT);
  EXPECT_EQ(stepper->get_HK_control_maximum(), HKE_COLOR_MAP_LENGTH_LIMIT);
  type_into(length.get(), "many");
  page->HKE_set_color_maps(length.get());
  ASSERT_EQ(scene.companion->messages.size(), 1u);
  EXPECT_EQ(scene.companion->messages[0].first, "Color map length must be a valid decimal positive whole number.\n");
  // The rejected word is replaced by the length in force, which is the limited one.
  EXPECT_EQ(length->KOI_unsigned_value(), HKE_COLOR_MAP_LENGTH_LIMIT);
  const auto *edit = scene.map->get_KOT_edit_part();
  // The limited length made one entry; the refused word made none.
  ASSERT_EQ(edit->KOT_history_step_count(), 1u);
  EXPECT_EQ(edit->get_KOT_history_titles()->elements[0]->KOF_utf8_value(), "Color Map");
}

TEST(ColorMapPage, ThePreviewsLayerIsAPaletteOnceThePageIsShown) {
  Point_Map_Scene scene(10);
  HKE_Color_Map_Editor_Surrogate *page = scene.colors;
  ASSERT_NE(page, nullptr);
  // A page whose layer holds the vertical preview graph.
  ZQ_Ref<HK_Graphic_Document> sheet(HK_new_white_page_document(100, 100));
  auto *view = dynamic_cast<KOT_View_Master *>(sheet->get_KOT_page_widget());
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_page_layer()->get_KOT_active_layer());
  ASSERT_NE(layer, nullptr);
  // A circle is enough here, because the page cares about the layer that the preview lies in and
  // not about the preview's kind.
  ZQ_Ref<KOT_Graphic_Master> preview(HK_Circle::HK_class_information()->HK_new_graphic_with_parent(layer));
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(layer->get_KOT_edit_part());
  ASSERT_NE(layer_edit, nullptr);
  // Checked beforehand, so the mode 2 found later must have been set by the page.
  ASSERT_NE(layer_edit->get_HK_interaction_mode(), 2u);
  ZQ_Ref<KOI_Text_Field> length = make_field();
  page->color_map_1_length_text_field = length.get();
  page->vertical_color_map_graph = preview.get();
  // The host is kept and given back at the end. The outlets are cleared there too, because the
  // field and the preview are released before the scene and its page.
  HKE_Inspector_Tab_Host *host = page->get_HKE_tab_host();
  page->set_HKE_tab_host(nullptr);  // no host: every view counts as shown
  page->HKE_update_controls();
  EXPECT_EQ(layer_edit->get_HK_interaction_mode(), 2u);
  page->set_HKE_tab_host(host);
  page->vertical_color_map_graph = nullptr;
  page->color_map_1_length_text_field = nullptr;
}

TEST(ColorMapPage, GradientsGiveTheNamedColours) {
  Point_Map_Scene scene(100, 10, 10);
  HK_Fill_Gradient *gradient = scene.colors->get_HKE_fill_gradient();
  ASSERT_NE(gradient, nullptr);
  ZQ_Ref<KOG_Hepta_Array> colors(static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init()));
  ZQ_Ref<HK_Fill_Gradient> fresh(static_cast<HK_Fill_Gradient *>((new HK_Fill_Gradient)->KOF_init()));
  ASSERT_EQ(fresh->HK_fill_color_records(colors.get()), 1);
  // Two maps of 128 entries each: the first 128 have full red, and by the last entry red has
  // fallen to 0 and blue has reached 1.
  ASSERT_EQ(colors->count, 256u);
  for (uint32_t i = 0; i < 128; ++i) EXPECT_EQ(colors->elements[i].c0, 1) << i;
  EXPECT_EQ(colors->elements[255].c0, 0);
  EXPECT_EQ(colors->elements[255].c2, 1);
  // Type 0 through the pop-up: map 1 is a run of its first end colour.
  ZQ_Ref<HK_Popup_Button_Qualifier> type = make_popup(4);
  scene.colors->color_map_1_type_popup = type.get();
  type->HK_select_item_at_index(0);
  scene.colors->HKE_set_color_maps(type.get());
  // The list is read from the map's draw part, which shows that the choice reached the drawing and
  // not just the gradient.
  KOG_Hepta_Array *shown = static_cast<HK_Point_Map_Draw *>(scene.map->draw_part)->get_HK_color_list();
  ASSERT_EQ(shown->count, 256u);
  for (uint32_t i = 0; i < 128; ++i) {
    EXPECT_EQ(shown->elements[i].c0, 1) << i;
    EXPECT_EQ(shown->elements[i].c1, 0) << i;
  }
  // The component graph's red curve: 1 over map 1, falling to 0 over map 2.
  ZQ_Ref<KOT_Graphic_Master> red(HK_Function::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  scene.colors->calculateRedCurve(red.get());
  KOG_Point_Array *curve = points_of(red.get());
  // One point for each colour, with x counting from 1 and y holding the component, so entry 0 of
  // the list is drawn at x 1.
  ASSERT_EQ(curve->count, 256u);
  for (uint32_t i = 0; i < 128; ++i) EXPECT_EQ(curve->elements[i].y, 1) << i;
  EXPECT_EQ(curve->elements[0].x, 1);
  EXPECT_EQ(curve->elements[255].y, 0);
  EXPECT_EQ(scene.colors->KOF_responds_to_selector(ZQ_SEL("calculateAlphaCurve:")), 1);
  // A map of one entry of type 1 takes its first end colour, no NaN.
  gradient->set_HK_first_kind(1);
  // Spread over a single entry, a run from one end colour to the other has no second end to reach:
  // a position of i / (count - 1) would be 0 / 0. The first end colour is what has to come out.
  gradient->set_HK_first_count(1);
  ASSERT_EQ(gradient->HK_fill_color_records(colors.get()), 1);
  EXPECT_EQ(colors->elements[0].c0, 1);
  EXPECT_EQ(colors->elements[0].c1, 0);
  for (double c : {colors->elements[0].c0, colors->elements[0].c1, colors->elements[0].c2, colors->elements[0].c3})
    EXPECT_TRUE(std::isfinite(c));
}

TEST(ColorMapPage, ClipLimitsMustStayOrdered) {
  Point_Map_Scene scene(100, 10, 10);
  HKE_Color_Map_Editor_Surrogate *page = scene.colors;
  ZQ_Ref<KOI_Text_Field> minimum = make_field();
  ZQ_Ref<HK_Stepper_Behavior> minimum_stepper = make_behaviour<HK_Stepper_Behavior>();
  page->clip_data_minimum_text_field = minimum.get();
  page->clip_data_minimum_stepper = minimum_stepper.get();
  scene.source()->set_HK_clip_minimum(2);
  scene.source()->set_HK_clip_maximum(8);
  // The data range is set by hand to 0 to 10, so the stepper's limits do not depend on the scene's
  // own values.
  page->set_HKE_data_minimum(0);
  page->set_HKE_data_maximum(10);
  page->KOT_update_controls();
  EXPECT_EQ(minimum_stepper->get_HK_control_minimum(), -5);
  // The stepper for the minimum ends at the current clip maximum of 8. Its lower end of -5 lies
  // half the data range below the data minimum.
  EXPECT_EQ(minimum_stepper->get_HK_control_maximum(), 8);
  // Typing the maximum itself tests the border: equal limits are refused, 7 is the next value
  // tried and it passes.
  type_into(minimum.get(), "8");
  page->HKE_set_clip_minimum(minimum.get());
  ASSERT_EQ(scene.companion->messages.size(), 1u);
  EXPECT_EQ(scene.companion->messages[0].first, "The clip minimum must be strictly less than the clip maximum.\n");
  EXPECT_EQ(scene.source()->get_HK_clip_minimum(), 2);
  type_into(minimum.get(), "7");
  page->HKE_set_clip_minimum(minimum.get());
  EXPECT_EQ(scene.source()->get_HK_clip_minimum(), 7);
  EXPECT_EQ(minimum_stepper->get_HK_control_value(), 7);
  // The accepted 7 is the first entry in the history, so the refused 8 left none.
  EXPECT_EQ(scene.map->get_KOT_edit_part()->get_KOT_history_titles()->elements[0]->KOF_utf8_value(), "Clip Data Minimum");
}

TEST(ColorMapPage, TypeZeroOnAPageChangesTheDrawingAndOneUndoRestoresIt) {
  Run_Mode_Scope run_mode{1};
  Shared_Facility_Scope shared;
  ASSERT_EQ(HK_ensure_font_pool(), 1);
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(200, 200));
  ASSERT_NE(document.get(), nullptr);
  auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  ASSERT_NE(layer, nullptr);
  page->set_KOT_does_use_history(100);
  ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  auto *map = static_cast<KOT_Graphic_Master *>(
      HK_Point_Map_Edit::HK_new_graphic_of_kind_variant_parent(HK_Point_Map::KOF_class_record(), 0, layer));
  ASSERT_NE(map, nullptr);
  auto *source = static_cast<HK_Point_Map_Source *>(map->source_part);
  // The map is emptied first, so exactly 100 values match the 10 by 10 grid set below, whatever a
  // new map holds.
  source->get_HK_values()->KOF_resize_to_length(0);
  // Value i is its column plus its row, from 0 up to 18, a slanted ramp that uses colours from
  // both maps.
  for (uint32_t i = 0; i < 100; ++i) KOF_double_array_append(source->get_HK_values(), double(i % 10 + i / 10));
  source->set_HK_map_x_length(10);
  source->set_HK_map_y_length(10);
  // From 20 to 180 on a page of 200 by 200 leaves a margin around the map on all sides.
  source->set_HK_map_x_minimum(20), source->set_HK_map_x_maximum(180);
  source->set_HK_map_y_minimum(20), source->set_HK_map_y_maximum(180);
  auto *edit = dynamic_cast<HK_Point_Map_Edit *>(map->edit_part);
  ASSERT_NE(edit, nullptr);
  if (!edit->fill_gradient) edit->fill_gradient = static_cast<HK_Fill_Gradient *>((new HK_Fill_Gradient)->KOF_init());
  auto *draw = static_cast<HK_Point_Map_Draw *>(map->draw_part);
  // The colours go straight into the draw part's own list before the source updates its geometry
  // and the draw part pulls it, so the first drawing already has them.
  edit->fill_gradient->HK_fill_color_records(draw->get_HK_color_list());
  source->HK_update_geometry();
  draw->HK_pull_source_data();
  content->HK_register_graphic(map);
  auto draw_page = [&] {
    ZQP_Bitmap bitmap;
    EXPECT_EQ(HK_draw_document_page_pixels(document.get(), 1, 200, 200, &bitmap), 1);
    return bitmap.pixels;
  };
  // Drawn before the editor exists, so the undo is compared with a page that no editor has
  // touched.
  const std::vector<uint8_t> before = draw_page();

  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  facility->set_KOT_application_companion((new HKET_Editing_Companion)->KOF_init());
  ZQ_Ref<HKE_Point_Map_Editor> editor(static_cast<HKE_Point_Map_Editor *>(
      (new HKE_Point_Map_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
  stderr_of([&] { editor->KOTN_load_preferences(); });
  editor->KOT_attach_to_graphic(map);
  ASSERT_NE(editor->colormap(), nullptr);
  ZQ_Ref<HK_Popup_Button_Qualifier> type = make_popup(4);
  editor->colormap()->color_map_1_type_popup = type.get();
  type->HK_select_item_at_index(0);
  editor->colormap()->HKE_set_color_maps(type.get());
  KOG_Hepta_Array *colors = draw->get_HK_color_list();
  ASSERT_EQ(colors->count, 256u);
  // With type 0 the first map no longer runs to its second colour, so its second component stays 0
  // throughout.
  for (uint32_t i = 0; i < 128; ++i) EXPECT_EQ(colors->elements[i].c1, 0) << i;  // all red
  const std::vector<uint8_t> changed = draw_page();
  EXPECT_NE(changed, before);
  ASSERT_EQ(edit->KOT_history_step_count(), 1u);
  EXPECT_EQ(edit->get_KOT_history_titles()->elements[0]->KOF_utf8_value(), "Color Map");
  ZQ_Ref<KOF_Widestring> latest((new KOF_Widestring)->KOF_init_from_utf8("Last State"));
  // The state as it is now is recorded as the last state before entry 0 is applied with mode 1.
  // The draw part then pulls the restored data, without which the page would not be redrawn from
  // it.
  edit->HK_record_history_type(latest.get(), HK_HISTORY_LAST_STATE);
  ASSERT_EQ(edit->HK_apply_history_step_mode(0, 1), 1);
  map->draw_part->HK_pull_source_data();
  EXPECT_EQ(draw_page(), before);
  // The editor gives up the map while the document that holds it is still open.
  editor->KOT_detach_from_graphic();
}

// ---- Templates ----

TEST(DataGraphicEditors, EveryPageTemplateIsWrittenWithItsControls) {
  ZQ_Temporary_Folder folder{"hke_data_templates"};
  // The test does not create the Resources folder itself, so the writer has to do so before it can
  // place the books there.
  ZQ_Ref<KOF_String> resources(KOF_new_string(folder.file("Resources").c_str()));
  stderr_of([&] { ASSERT_EQ(HKE_write_data_templates(resources.get()), 1); });
  const char *const needed[] = {"HKD_Data_Graphic_Overview",   "HKDE_Function_Editor_Data", "HKDE_Data_Editor_Statistics",
                                "HKDE_Data_Editor_Derived",    "HKBE_Path_Editor_Data",     "HKDE_Scatter_Editor_Prototypes"};
  for (const char *name : needed)
    EXPECT_TRUE(std::filesystem::exists(folder.file("Resources/") + name + ".zqibook")) << name;
  // The search walks through the templates by index and through the control names of the matching
  // one up to the closing null pointer. The flag is gathered with |= so that later names cannot
  // clear it again.
  bool statistics_has_graph = false;
  for (uint32_t i = 0; i < HKE_data_template_count(); ++i)
    if (std::string(HKE_data_template_name_at(i)) == "HKDE_Data_Editor_Statistics")
      for (const char *const *n = HKE_data_template_names_of(i); *n; ++n)
        statistics_has_graph |= std::string(*n) == "x_edf_graph";
  EXPECT_TRUE(statistics_has_graph);
}

}  // namespace data_graphic_editors_test
