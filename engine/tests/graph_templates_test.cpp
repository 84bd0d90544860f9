// Graph templates: the template names of the kind codes, the look-up in the
// templates folder and then the engine bundle, the three console texts,
// and the books the build writes (one graph "MXT_graph" of the kinds the
// name states). The widget is taken over by the test, as the presenter
// takes it.
#include "engine/documents/hk_graph_templates.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_draw.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace graph_templates_test {

// The eight books written once into a bundle root of their own, which the
// bundle loader looks in while a test runs.
struct Template_Scene {
  Shared_Facility_Scope shared;
  int32_t saved_mode = KOT_run_mode();
  Quiet_Log quiet;
  ZQ_Temporary_Folder folder{"graph_templates"};
  Backstore_Folder backstore{folder.path()};
  ZQ_Ref<KOF_String> saved_root{KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory()))};
  std::string books;

  Template_Scene() {
    KOT_set_run_mode(1);
    books = folder.file("bundles/Quorvel_HK/Resources/MXT_templates");
    ZQ_Ref<KOF_String> path(KOF_new_string(books));
    stderr_of([&] { EXPECT_EQ(HK_write_graph_template_books(path.get()), 1); });
    ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles")));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  }
  ~Template_Scene() {
    KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
    KOT_set_run_mode(saved_mode);
  }
};

// Loads with the kinds and takes the widget over; answers what the
// console said.
std::string load_template(HK_Graph_Templates *templates, uint32_t graph, uint32_t x, uint32_t y, ZQ_Ref<ZQ_Root> &taken) {
  templates->set_HK_graph_kind(graph);
  templates->set_HK_x_axis_kind(x);
  templates->set_HK_y_axis_kind(y);
  const std::string said = stderr_of([&] { templates->HK_load_template(); });
  taken.reset(templates->get_HK_template_widget());
  return said;
}

std::string template_class_of(ZQ_Root *object) { return object ? object->get_KOF_class()->name : "(nil)"; }

}  // namespace graph_templates_test

using namespace graph_templates_test;

TEST(GraphTemplates, KindCodesChooseTheTemplateName) {
  const struct {
    uint32_t graph, x, y;
    const char *name;
  } cases[] = {{2, 1, 0, "multi_x_linear"}, {2, 2, 7, "multi_x_log"},   {2, 3, 1, "multi_x_date"},
               {1, 1, 1, "single_x_linear"}, {1, 1, 2, "single_y_log"}, {1, 2, 1, "single_x_log"},
               {1, 2, 2, "single_xy_log"},   {1, 3, 2, "single_x_date"}, {1, 1, 0, "single_x_linear"},
               {0, 0, 0, "single_x_linear"}, {2, 4, 0, "single_x_linear"}};
  for (const auto &c : cases)
    EXPECT_STREQ(HK_graph_template_name_for_kinds(c.graph, c.x, c.y), c.name)
        << c.graph << " " << c.x << " " << c.y;
}

TEST(GraphTemplates, EachBookHoldsTheGraphOfItsKinds) {
  Template_Scene s;
  ZQ_Ref<HK_Graph_Templates> templates((new HK_Graph_Templates)->KOF_init());
  const struct {
    uint32_t graph, x, y;
    const char *graph_class, *x_axis_class, *mapping_class;
  } cases[] = {
      {2, 1, 0, "HK_Multiple_Coordinate_Graph", "HK_X_Axis", "HK_Linear_Mapping"},
      {2, 2, 0, "HK_Multiple_Coordinate_Graph", "HK_X_Log_Axis", "HK_X_Log_Mapping"},
      {2, 3, 0, "HK_Multiple_Coordinate_Graph", "HK_Date_Axis", "HK_Coordinate_Mapping_Variant"},
      {1, 1, 1, "HK_Single_Coordinate_Graph", "HK_X_Axis", "HK_Linear_Mapping"},
      {1, 1, 2, "HK_Single_Coordinate_Graph", "HK_X_Axis", "HK_Y_Log_Mapping"},
      {1, 2, 1, "HK_Single_Coordinate_Graph", "HK_X_Log_Axis", "HK_X_Log_Mapping"},
      {1, 2, 2, "HK_Single_Coordinate_Graph", "HK_X_Log_Axis", "HK_Log_Log_Mapping"},
      {1, 3, 0, "HK_Single_Coordinate_Graph", "HK_Date_Axis", "HK_Coordinate_Mapping_Variant"},
  };
  for (const auto &c : cases) {
    ZQ_Ref<ZQ_Root> widget;
    EXPECT_EQ(load_template(templates.get(), c.graph, c.x, c.y, widget), "") << c.graph << c.x << c.y;
    ASSERT_NE(widget.get(), nullptr);
    KOT_Graphic_Master *graph = templates->get_HK_template_graph();
    EXPECT_EQ(template_class_of(graph), c.graph_class);
    EXPECT_EQ(template_class_of(templates->get_HK_template_x_axis()), c.x_axis_class);
    HK_Coordinate_Mapping *mapping = nullptr;
    if (auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph_Draw *>(graph ? graph->draw_part : nullptr))
      mapping = multiple->HK_coordinate_at(0);
    else if (auto *single = dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph ? graph->draw_part : nullptr))
      mapping = single->get_HK_data_coordinate();
    EXPECT_EQ(template_class_of(mapping), c.mapping_class);
  }
  // Never set: "single_x_linear", and no x axis for graph kind 0.
  ZQ_Ref<ZQ_Root> widget;
  EXPECT_EQ(load_template(templates.get(), 0, 0, 0, widget), "");
  EXPECT_EQ(template_class_of(templates->get_HK_template_graph()), "HK_Single_Coordinate_Graph");
  EXPECT_EQ(templates->get_HK_template_x_axis(), nullptr);
}

TEST(GraphTemplates, TheFolderComesFirstThenTheBundleAndAMissingBookIsSaidOnce) {
  Template_Scene s;
  ZQ_Ref<HK_Graph_Templates> templates((new HK_Graph_Templates)->KOF_init());
  ZQ_Temporary_Folder own{"graph_templates_own"};
  templates->get_HK_templates_folder()->KOF_string_copy_from(ZQ_Ref<KOF_String>(KOF_new_string(own.path())).get());
  // Not in the folder: the bundle's book.
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  ZQ_Ref<KOF_String> name(KOF_new_string("multi_x_date"));
  EXPECT_EQ(stderr_of([&] { templates->HK_find_template_named(file.get(), name.get()); }), "");
  EXPECT_EQ(KOF_text(file->get_KOF_path()), s.books + "/multi_x_date.zqibook");
  // A book of that name in the folder wins (here the linear one copied).
  std::filesystem::copy(s.books + "/multi_x_linear.zqibook", own.file("multi_x_date.zqibook"),
                        std::filesystem::copy_options::recursive);
  templates->HK_find_template_named(file.get(), name.get());
  EXPECT_EQ(KOF_text(file->get_KOF_path()), own.file("multi_x_date.zqibook"));
  // Missing everywhere: one line, and nothing kept.
  std::filesystem::remove_all(s.books + "/multi_x_log.zqibook");
  ZQ_Ref<ZQ_Root> widget;
  EXPECT_EQ(load_template(templates.get(), 2, 2, 0, widget), "Template named: multi_x_log does not exist.\n");
  EXPECT_EQ(widget.get(), nullptr);
  EXPECT_EQ(templates->get_HK_template_graph(), nullptr);
  EXPECT_EQ(templates->get_HK_template_x_axis(), nullptr);
  // A name that would leave the folder is looked up nowhere.
  ZQ_Ref<KOF_String> outside(KOF_new_string("../multi_x_date"));
  EXPECT_EQ(stderr_of([&] { templates->HK_load_template_named(outside.get()); }),
            "Template named: ../multi_x_date does not exist.\n");
  EXPECT_EQ(templates->get_HK_template_widget(), nullptr);
}

TEST(GraphTemplates, ABookWithoutTheGraphKeepsItsWidgetAndAnUnreadableOneNothing) {
  Template_Scene s;
  ZQ_Ref<HK_Graph_Templates> templates((new HK_Graph_Templates)->KOF_init());
  ZQ_Temporary_Folder own{"graph_templates_own"};
  templates->get_HK_templates_folder()->KOF_string_copy_from(ZQ_Ref<KOF_String>(KOF_new_string(own.path())).get());
  // The sample book holds no graph named "MXT_graph": its widget is kept,
  // the graph and its x axis are none.
  const std::string bare = own.file("single_x_linear.zqibook");
  {
    ZQ_Ref<KOF_String> path(KOF_new_string(bare));
    stderr_of([&] { ASSERT_EQ(HK_write_sample_book(path.get()), 1); });
  }
  ZQ_Ref<ZQ_Root> widget;
  const std::string said = load_template(templates.get(), 1, 1, 1, widget);
  EXPECT_NE(said.find("Template at path: " + bare + " does not have its graph named MXT_graph.\n"), std::string::npos)
      << said;
  ASSERT_NE(widget.get(), nullptr);
  EXPECT_EQ(templates->get_HK_template_widget(), widget.get());
  EXPECT_EQ(templates->get_HK_template_graph(), nullptr);
  EXPECT_EQ(templates->get_HK_template_x_axis(), nullptr);
  EXPECT_NE(templates->get_HK_controls_holder(), nullptr);
  // An unreadable book: the text, and nothing kept.
  std::filesystem::remove_all(bare);
  std::filesystem::create_directories(bare);
  std::ofstream(bare + "/format") << "not a book";
  ZQ_Ref<ZQ_Root> none;
  const std::string unreadable = load_template(templates.get(), 1, 1, 1, none);
  EXPECT_NE(unreadable.find("Template at path: " + bare + " cannot be read!\n"), std::string::npos) << unreadable;
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(templates->get_HK_controls_holder(), nullptr);
}
