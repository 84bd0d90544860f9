// The chart tasks' attribute qualifiers: graphic descriptions, legend
// texts and the 2-D curves' point labels.
#include "tasks/tests/ex_test_support.h"

#include "foundation/collections/kof_widestring.h"
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_fit_data.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/tables/ex_attribute_qualifier.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include <map>

namespace {

// The chart task a qualifier gets its data set from. A test can swap or clear primary at any
// moment, and the pointer does not own the data, so the test's own ref must keep it alive. The
// label and preference getters answer null.
class Qualified_Task : public Test_Manager {
 public:
  EX_Data *primary = nullptr;
  EX_Data *get_EX_primary_data() override { return primary; }
  EX_Data *get_EX_label_values_data() override { return nullptr; }
  EX_Data *get_EX_label_strings_data() override { return nullptr; }
  EX_Graph_Preferences *get_EX_graph_preferences() override { return nullptr; }
};

// Joins a qualifier to its task: the qualifier holds this graph, EX_manager() answers the task,
// and the task answers the data set. Updating is empty, so changing the data draws nothing.
class Task_Graph : public EX_Graph_View_Controller {
 public:
  // Answers the base class's record, so the class system sees this test type as the ordinary graph
  // controller.
  ZQ_Class *get_KOF_class() const override { return EX_Graph_View_Controller::KOF_class_record(); }
  EX_Chart_Task_View_Controller *task = nullptr;
  EX_Chart_Task_View_Controller *EX_manager() override { return task; }
  void EX_update_graph() override {}
};

// The descriptions the qualifier gives the graphics, by graphic (the
// name part itself needs the graphic shown in a view).
template <class Qualifier>
class Recording : public Qualifier {
 public:
  ZQ_Class *get_KOF_class() const override { return Qualifier::KOF_class_record(); }
  std::map<KOT_Graphic_Master *, std::string> given;
  // A second description for the same graphic replaces the first, so the map holds the last text
  // given.
  void describe(KOT_Graphic_Master *graphic, const std::string &text) override { given[graphic] = text; }
};

struct Named_Graphic {
  ZQ_Ref<KOT_Graphic_Master> graphic{(new KOT_Graphic_Master)->KOF_init()};
};

template <class Q>
std::string description(Recording<Q> *q, const Named_Graphic &g) {
  auto found = q->given.find(g.graphic.get());
  return found == q->given.end() ? std::string("<none>") : found->second;
}

// The text starts as "<maker>", so a qualifier that leaves it alone can be told from one that
// writes a name.
std::string legend(EX_Attribute_Qualifier *q, uint32_t index) {
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  text->KOF_set_from_utf8("<maker>");
  q->HK_copy_description_at_index(text.get(), index);
  return text->KOF_utf8_value();
}

}  // namespace

TEST(AttributeQualifier, LeastSquaresNamesTheDataTheFitAndFurtherSeries) {
  ZQ_Ref<EX_LeastSquares_Data> data((new EX_LeastSquares_Data)->KOF_init());
  data->set_EX_description_string(str(""));  // undescribed
  ZQ_Ref<Qualified_Task> task(new Qualified_Task);
  task->primary = data.get();
  ZQ_Ref<Task_Graph> graph(new Task_Graph);
  graph->task = task.get();
  ZQ_Ref<Recording<EX_LeastSquares_Attribute_Qualifier>> q(new Recording<EX_LeastSquares_Attribute_Qualifier>);
  q->KOF_init();
  q->set_EX_graph_view_controller(graph.get());

  Named_Graphic series[3];
  q->HK_begin_qualifying();
  for (uint32_t i = 0; i < 3; ++i) q->HK_qualify_graphic_at_index(series[i].graphic.get(), i);
  q->HK_end_qualifying();
  EXPECT_EQ(description(q.get(), series[0]), "Data Points");
  EXPECT_EQ(description(q.get(), series[1]), "Line Fit");
  // From the third series on, the number is the index plus one: index 2 reads "Data 3".
  EXPECT_EQ(description(q.get(), series[2]), "Data 3");
  // The legend and the graphic use separate texts for the fit: "Fit Line" here, "Line Fit" above.
  EXPECT_EQ(legend(q.get(), 1), "Fit Line");
  EXPECT_EQ(legend(q.get(), 2), "Data 3");

  data->set_EX_description_string(str("Heights"));
  // The description was changed after the earlier legends were made, so this shows that it is read
  // anew on each request.
  EXPECT_EQ(legend(q.get(), 0), "Heights");
  // Without a data set the legend keeps the maker's text.
  task->primary = nullptr;
  EXPECT_EQ(legend(q.get(), 0), "<maker>");
  // The engine's spelling of the protocol reaches the same operation.
  EXPECT_TRUE(q->KOF_responds_to_selector(KOF_selector_from_name("HK_copy_description_into:at_data_index:")));
}

TEST(AttributeQualifier, CurvesAndHistogramsFallBackToNumberedNames) {
  ZQ_Ref<EX_Array_Data> curves((new EX_Array_Data)->KOF_init());
  curves->set_EX_factory_class(EX_2D_Points_Data::KOF_class_record());
  curves->set_EX_does_make_example_points(0);
  for (uint32_t i = 0; i <= 4; ++i) {
    // The index is selected before the array is read at that index, since the slot must hold a
    // data set by then. The loop ends at 4, which gives five curves and leaves index 7 without
    // one.
    curves->EX_update_to_selected_array_index(i);
    curves->get_EX_data_c_array()[i]->set_EX_description_string(str(""));  // untitled
  }
  curves->get_EX_data_c_array()[0]->set_EX_description_string(str("Temperature"));
  ZQ_Ref<Qualified_Task> task(new Qualified_Task);
  task->primary = curves.get();
  ZQ_Ref<Task_Graph> graph(new Task_Graph);
  graph->task = task.get();

  ZQ_Ref<Recording<EX_2D_Points_Array_Attribute_Qualifier>> q(new Recording<EX_2D_Points_Array_Attribute_Qualifier>);
  q->KOF_init();
  q->set_EX_graph_view_controller(graph.get());
  Named_Graphic first, fifth, missing;
  q->HK_begin_qualifying();
  q->HK_qualify_graphic_at_index(first.graphic.get(), 0);
  q->HK_qualify_graphic_at_index(fifth.graphic.get(), 4);
  EXPECT_EQ(q->get_EX_current_graphic(), fifth.graphic.get());
  // An index without a data set describes nothing and also clears the current graphic, so the
  // fifth graphic does not remain current by mistake.
  q->HK_qualify_graphic_at_index(missing.graphic.get(), 7);
  EXPECT_EQ(q->get_EX_current_graphic(), nullptr);
  EXPECT_EQ(description(q.get(), first), "Temperature");
  // Curve index 4 is untitled, so its name comes from its place: 4 + 1 gives "Curve 5".
  EXPECT_EQ(description(q.get(), fifth), "Curve 5");
  EXPECT_EQ(description(q.get(), missing), "<none>");
  EXPECT_EQ(legend(q.get(), 4), "Curve 5");
  EXPECT_EQ(legend(q.get(), 7), "<maker>");

  ZQ_Ref<Recording<EX_Histograms_Attribute_Qualifier>> h(new Recording<EX_Histograms_Attribute_Qualifier>);
  h->KOF_init();
  h->set_EX_graph_view_controller(graph.get());
  Named_Graphic bins;
  h->HK_qualify_graphic_at_index(bins.graphic.get(), 1);
  EXPECT_EQ(description(h.get(), bins), "");  // the empty description, given as it is
  // Only the legend falls back to a number here: index 1 gives "Curve 2", while the bins' graphic
  // received the empty text.
  EXPECT_EQ(legend(h.get(), 1), "Curve 2");
}
