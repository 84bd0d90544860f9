// The Label Map tab on the sample page's graphs: the sub-inspector follows
// the kind of the axis's tick-label formatter (log before linear), one per
// kind is made and reused, the format field follows the map type, and a
// scale that is not finite is refused beside its field.
#include "editors/graphs/hke_label_map_editors.h"
#include "editors/tests/hket_graph_surrogate_scene.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_number_formatter.h"
#include "editors/framework/hke_table_sources.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/kinds/hk_label.h"
#include "engine/tables/hk_table_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using hket_graph_scene::Scene;
using hket_graph_scene::text_of;
using hket_graph_scene::type_text;

namespace label_map_editors_test {

struct Label_Map_Scene {
  Scene scene;
  ZQ_Ref<HKE_Single_Coordinate_Graph_Label_Map_Editor> tab;
  Label_Map_Scene() {
    tab = ZQ_Ref<HKE_Single_Coordinate_Graph_Label_Map_Editor>(static_cast<HKE_Single_Coordinate_Graph_Label_Map_Editor *>(
        (new HKE_Single_Coordinate_Graph_Label_Map_Editor)->KOT_init_with_user_facility_index(scene.facility.get(), 0)));
  }
  HK_Single_Coordinate_Graph *graph_at(uint32_t index) const {
    auto *layer = dynamic_cast<HK_Layer *>(scene.graph->get_KOT_owner_graphic());
    return dynamic_cast<HK_Single_Coordinate_Graph *>(layer->get_HK_graphic_list()->HK_graphic_at_index(index));
  }
  HK_Single_Coordinate_Graph *new_graph(uint32_t kind) {
    ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
    auto *made = dynamic_cast<HK_Single_Coordinate_Graph *>(
        assembler->HK_assemble_graph_of_kind_parent(kind, scene.graph->get_KOT_owner_graphic()));
    if (made) scene.controls.emplace_back(made);
    return made;
  }
  const char *current_class() const {
    HKE_Axis_Label_Map_Editor_Surrogate *current = tab->get_HKE_current_surrogate();
    return current ? current->get_KOF_class()->name : "";
  }
};

}  // namespace label_map_editors_test

using label_map_editors_test::Label_Map_Scene;

TEST(LabelMapEditor, TheSubInspectorFollowsTheFormatterKindLogBeforeLinear) {
  Label_Map_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  HK_Single_Coordinate_Graph *date_graph = s.new_graph(HK_GRAPH_KIND_DATE);
  HK_Single_Coordinate_Graph *other_graph = s.new_graph(HK_GRAPH_KIND_LINEAR);
  ASSERT_NE(date_graph, nullptr);
  ASSERT_NE(other_graph, nullptr);
  // A plain formatter of the base kind on the other graph's x axis.
  HK_Axis_Draw *other_draw = HK_axis_draw_of(other_graph->get_HK_x_axis());
  HK_Tick_Label_Formatter *plain = (new HK_Tick_Label_Formatter)->init_HK_with_axis(other_graph->get_HK_x_axis());
  if (other_draw->get_HK_tick_label_formatter()) other_draw->get_HK_tick_label_formatter()->KOF_release();
  other_draw->set_HK_tick_label_formatter(plain);
  struct Case {
    KOT_Graphic_Master *graph;
    const char *surrogate;
  };
  const Case cases[] = {
      {s.graph_at(1), "HKE_Log_Axis_Label_Map_Editor_Surrogate"},
      {date_graph, "HKE_Date_Axis_Label_Map_Editor_Surrogate"},
      {s.scene.graph, "HKE_Linear_Axis_Label_Map_Editor_Surrogate"},
      {other_graph, "HKE_Unknown_Axis_Label_Map_Editor_Surrogate"},
  };
  for (const Case &c : cases) {
    s.tab->KOT_attach_to_graphic(c.graph);
    EXPECT_STREQ(s.current_class(), c.surrogate);
    EXPECT_EQ(s.tab->get_HKE_current_surrogate()->get_HKE_axis(),
              static_cast<HK_Single_Coordinate_Graph *>(c.graph)->get_HK_x_axis());
  }
}

TEST(LabelMapEditor, TwoAxesOfOneKindShareOneSubInspector) {
  Label_Map_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  ZQ_Ref<HK_Popup_Button_Qualifier> axes(static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init()));
  axes->HK_add_item();
  axes->HK_add_item();
  s.tab->axis_popup = axes.get();
  s.tab->KOT_attach_to_graphic(s.scene.graph);
  HKE_Axis_Label_Map_Editor_Surrogate *first = s.tab->get_HKE_current_surrogate();
  ASSERT_NE(first, nullptr);
  axes->HK_select_item_at_index(1);
  s.tab->HKE_axis_choice_changed(axes.get());
  EXPECT_EQ(s.tab->get_HKE_axis_choice(), 2);
  EXPECT_EQ(s.tab->get_HKE_current_surrogate(), first);
  EXPECT_EQ(first->get_HKE_axis(), s.scene.graph->get_HK_y_axis());
  axes->HK_select_item_at_index(0);
  s.tab->HKE_axis_choice_changed(axes.get());
  EXPECT_EQ(s.tab->get_HKE_current_surrogate(), first);
  EXPECT_EQ(first->get_HKE_axis(), s.scene.graph->get_HK_x_axis());
}

TEST(LabelMapEditor, TheFormatFieldFollowsTheMapTypeAndAScaleThatIsNotFiniteIsRefused) {
  Label_Map_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  HK_Single_Coordinate_Graph *graph = s.new_graph(HK_GRAPH_KIND_LINEAR);
  ASSERT_NE(graph, nullptr);
  s.scene.host->KOT_attach_to_graphic(graph);
  s.tab->KOT_attach_to_graphic(graph);
  HKE_Axis_Label_Map_Editor_Surrogate *labels = s.tab->get_HKE_current_surrogate();
  ASSERT_NE(labels, nullptr);
  labels->format_field = s.scene.keep(hket_graph_scene::new_field(nullptr));
  labels->scale_field = s.scene.number_field();
  labels->map_type_popup = s.scene.popup();
  for (uint32_t i = 0; i < 5; ++i) static_cast<HK_Popup_Button_Qualifier *>(labels->map_type_popup)->HK_add_item();
  auto *numbers = dynamic_cast<HK_Number_Tick_Label_Formatter *>(labels->get_HKE_label_formatter());
  ASSERT_NE(numbers, nullptr);
  const std::pair<uint32_t, const char *> shown[] = {{2, "%g"}, {0, ""}, {1, ""}, {4, ""}};
  for (const auto &[type, text] : shown) {
    type_text(labels->format_field, "stale");
    auto *popup = static_cast<HK_Popup_Button_Qualifier *>(labels->map_type_popup);
    popup->HK_select_item_at_index(type);
    labels->HKE_label_map_type_changed(popup);
    EXPECT_EQ(numbers->get_HK_label_map_type(), type);
    EXPECT_EQ(text_of(labels->format_field), text) << type;
  }
  numbers->set_HK_label_scale(2);
  const uint32_t entries = graph->get_KOT_edit_part()->KOT_history_step_count();
  for (const char *typed : {"inf", "nan"}) {
    s.scene.companion->messages.clear();
    type_text(labels->scale_field, typed);
    labels->HKE_scale_or_offset_changed(labels->scale_field);
    EXPECT_EQ(s.scene.messages(), std::vector<std::string>{"Scale must be a valid decimal number.\n"}) << typed;
    EXPECT_EQ(s.scene.last_message_view(), labels->scale_field);
    EXPECT_EQ(numbers->get_HK_label_scale(), 2);
    EXPECT_EQ(text_of(labels->scale_field), "2");
  }
  EXPECT_EQ(graph->get_KOT_edit_part()->KOT_history_step_count(), entries);
  type_text(labels->scale_field, "0.5");
  labels->HKE_scale_or_offset_changed(labels->scale_field);
  EXPECT_EQ(numbers->get_HK_label_scale(), 0.5);
  s.scene.host->KOT_attach_to_graphic(s.scene.graph);
}

TEST(LabelMapEditor, CustomLabelsTypedIntoTheTableAppearAtTheTicksOfTheRenderedPage) {
  Label_Map_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  s.tab->KOT_attach_to_graphic(s.scene.graph);
  HKE_Axis_Label_Map_Editor_Surrogate *labels = s.tab->get_HKE_current_surrogate();
  ASSERT_NE(labels, nullptr);
  labels->map_type_popup = s.scene.popup();
  for (uint32_t i = 0; i < 5; ++i) static_cast<HK_Popup_Button_Qualifier *>(labels->map_type_popup)->HK_add_item();
  HK_Axis_Draw *draw = HK_axis_draw_of(s.scene.graph->get_HK_x_axis());
  const uint32_t ticks = draw->get_HK_tick_label_graphics()->get_HK_graphic_count();
  ASSERT_GT(ticks, 1u);
  const ZQP_Bitmap before = s.scene.page_pixels();
  // Map type 4 through the pop-up, then one text per tick through the table.
  auto *popup = static_cast<HK_Popup_Button_Qualifier *>(labels->map_type_popup);
  popup->HK_select_item_at_index(4);
  labels->HKE_label_map_type_changed(popup);
  HKE_Strings_Table_Source *table = labels->get_HKE_custom_labels();
  std::vector<std::string> texts;
  table->HK_start_access(HK_TABLE_ACCESS_EDIT);
  for (uint32_t row = 0; row < ticks; ++row) {
    texts.push_back("T" + std::to_string(row + 1));
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(texts.back()));
    table->HK_replace_element_at_with_string(HK_table_index(0, row), text.get());
  }
  table->HK_end_access(HK_TABLE_ACCESS_EDIT);
  draw = HK_axis_draw_of(s.scene.graph->get_HK_x_axis());
  HK_Graphic_List *shown = draw->get_HK_tick_label_graphics();
  ASSERT_EQ(shown->get_HK_graphic_count(), ticks);
  for (uint32_t row = 0; row < ticks; ++row) {
    auto *label = dynamic_cast<HK_Label_Source *>(shown->HK_graphic_at_index(row)->source_part);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->get_HK_text()->KOF_utf8_value(), texts[row]) << row;
  }
  EXPECT_FALSE(before.pixels == s.scene.page_pixels().pixels);
}
