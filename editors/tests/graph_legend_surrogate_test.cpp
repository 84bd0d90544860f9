// The legend sub-inspector on the sample page's linear graph: the preview
// legend in a group of the page, the layer pop-up for graphs with and
// without plotted graphics, legend type and order changing only the
// preview, and a description edit through the table as one transaction
// that reaches the preview.
#include "editors/data/hke_text_tables.h"
#include "editors/graphs/hke_graph_legend_editor_surrogate.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "editors/tests/hket_graph_surrogate_scene.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/listings/hk_legend.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "toolkit/coding/validators/kot_string_validator.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using hket_graph_scene::Scene;

namespace graph_legend_surrogate_test {

// Puts the legend inspector on the sample graph, with a preview group placed in the same layer as
// the graph. The inspector's controls are wired before it is shown, so its first refresh finds
// them.
struct Legend_Scene {
  Scene scene;
  ZQ_Ref<KOT_Graphic_Master> group;
  ZQ_Ref<HKE_Graph_Legend_Editor_Surrogate> legend;
  Legend_Scene() {
    // The sample graph may be missing. A constructor cannot use the fatal ASSERT macros, so it
    // skips the group and the attachment instead, and each test asserts the graph before going on.
    KOT_Graphic_Master *layer = scene.graph ? scene.graph->get_KOT_owner_graphic() : nullptr;
    if (layer) group = ZQ_Ref<KOT_Graphic_Master>(HK_Group::HK_class_information()->HK_new_graphic_with_parent(layer));
    // The surrogate is created through its class record, which yields the base type, hence the
    // cast.
    legend = ZQ_Ref<HKE_Graph_Legend_Editor_Surrogate>(static_cast<HKE_Graph_Legend_Editor_Surrogate *>(
        HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
            HKE_Graph_Legend_Editor_Surrogate::KOF_class_record(), scene.host.get(), 0)));
    legend->legend_group = group.get();
    legend->legend_type_popup = popup(3);
    legend->reverse_entries_button = scene.button();
    legend->layer_popup = popup(2);
    if (scene.graph) show(scene.graph);
  }
  // Items are added up front because the tests address them by index: index 1 of the three legend
  // types, and indexes 0 and 1 of the two layers.
  ZQ_Root *popup(uint32_t items) {
    ZQ_Root *made = scene.popup();
    for (uint32_t i = 0; i < items; ++i) static_cast<HK_Popup_Button_Qualifier *>(made)->HK_add_item();
    return made;
  }
  // The host is attached to the graph before the legend surrogate is, and the controls are
  // refreshed last, once both know the graph. It can be called again to move the inspector to
  // another graph.
  void show(KOT_Graphic_Master *graph) {
    scene.host->KOT_attach_to_graphic(graph);
    legend->HKE_attach_graph_editor(graph, scene.host.get());
    legend->HKE_update_controls();
    legend->KOT_update_controls();
  }
  // Counts the graphics in the preview, not the curves: one curve gives 2, its symbol and its
  // label. A missing preview or list counts as 0.
  uint32_t entry_count() const {
    HK_Legend *preview = legend->get_HKE_preview_legend();
    HK_Graphic_List *entries = preview ? preview->get_HK_entry_list() : nullptr;
    return entries ? entries->get_HK_graphic_count() : 0;
  }
  HK_Popup_Button_Qualifier *layers() const { return static_cast<HK_Popup_Button_Qualifier *>(legend->layer_popup); }
};

}  // namespace graph_legend_surrogate_test

using graph_legend_surrogate_test::Legend_Scene;

TEST(GraphLegendSurrogate, ThePreviewListsThePlottedGraphicsAndTypeAndOrderRecordNothing) {
  Legend_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  HK_Legend *preview = s.legend->get_HKE_preview_legend();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->get_HK_includes_undescribed(), 1);
  // One curve: a symbol and a label, in two columns (symbols right and
  // labels left aligned, both vertically centred) two points apart.
  EXPECT_EQ(s.entry_count(), 2u);
  HK_Cell_Grid *grid = HK_layout_cells_of(s.group->source_part);
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(grid->get_HK_column_alignments(), nullptr);
  // The length is asserted as fatal because the next checks read elements 0 and 1.
  ASSERT_EQ(grid->get_HK_column_alignments()->length, 2u);
  EXPECT_EQ(grid->get_HK_column_alignments()->elements[0], 6u);
  EXPECT_EQ(grid->get_HK_column_alignments()->elements[1], 4u);
  EXPECT_EQ(grid->get_HK_layout_kind(), 2u);
  EXPECT_EQ(grid->get_HK_cell_inset().x, 2.0);
  EXPECT_EQ(grid->get_HK_cell_inset().y, 2.0);
  EXPECT_EQ(s.layers()->get_HK_selected_index(), 0u);
  EXPECT_EQ(s.layers()->get_HK_is_enabled(), 1);
  // The group's owner is the layer it was created in, so this is the edit part of the graph's
  // layer.
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(s.group->get_KOT_owner_graphic()->get_KOT_edit_part());
  ASSERT_NE(layer_edit, nullptr);
  EXPECT_EQ(layer_edit->get_HK_interaction_mode(), 2u);
  // The baseline is read after the fixture has set everything up, so steps recorded during
  // construction do not matter.
  const uint32_t entries = s.scene.history_count();
  auto *types = static_cast<HK_Popup_Button_Qualifier *>(s.legend->legend_type_popup);
  types->HK_select_item_at_index(1);
  // The handler is called by hand with the pop-up as sender, after the item has been selected.
  s.legend->HKE_legend_type_changed(types);
  EXPECT_EQ(preview->get_HK_legend_type(), 1u);
  EXPECT_EQ(s.entry_count(), 2u);
  static_cast<HK_Button_Behavior *>(s.legend->reverse_entries_button)->HK_update_state(1);
  s.legend->HKE_reverse_entries_changed(s.legend->reverse_entries_button);
  EXPECT_EQ(preview->get_HK_reverses_entries(), 1);
  // Type and order have both changed by now, and the graph's history is as long as before: these
  // settings touch the preview alone.
  EXPECT_EQ(s.scene.history_count(), entries);
  // The pop-up opening enables only the layer that holds graphics.
  s.legend->HK_control_did_begin_panel(s.layers());
  EXPECT_EQ(s.layers()->HK_item_at_index(0)->get_HK_is_enabled(), 1);
  EXPECT_EQ(s.layers()->HK_item_at_index(1)->get_HK_is_enabled(), 0);
}

TEST(GraphLegendSurrogate, ADescriptionEditIsOneTransactionAndReachesThePreview) {
  Legend_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  HKE_Descriptions_Table *table = s.legend->get_HKE_descriptions_table();
  ASSERT_NE(table, nullptr);
  // A buffer that the table copies text into; it is used again after the edit.
  ZQ_Ref<KOF_Widestring> cell((new KOF_Widestring)->KOF_init());
  table->HK_copy_element_widestring(cell.get(), HK_table_index(0, 0));
  EXPECT_EQ(cell->KOF_utf8_value(), "Data 1");
  const uint32_t entries = s.scene.history_count();
  ZQ_Ref<KOF_Widestring> typed((new KOF_Widestring)->KOF_init_from_utf8("Damped sine"));
  // The write sits between the start and end of an edit access. The history check below expects
  // the whole bracket to give one step, so the pair has to stay matched around the replacement.
  table->HK_start_access(HK_TABLE_ACCESS_EDIT);
  table->HK_replace_element_at_with_string(HK_table_index(0, 0), typed.get());
  table->HK_end_access(HK_TABLE_ACCESS_EDIT);
  // Row 0 of the table describes graphic 0 of the edited list, so the typed text has to turn up in
  // that graphic's name part.
  KOT_Graphic_Master *curve = s.legend->get_HKE_edited_list()->HK_graphic_at_index(0);
  ASSERT_NE(curve->get_KOT_name_part(), nullptr);
  EXPECT_EQ(curve->get_KOT_name_part()->get_HK_name()->KOF_utf8_value(), "Damped sine");
  table->HK_copy_element_widestring(cell.get(), HK_table_index(0, 0));
  EXPECT_EQ(cell->KOF_utf8_value(), "Damped sine");
  // The host's change bracket records one step of the whole graph (the
  // description belongs to a graphic of its data layer).
  EXPECT_EQ(s.scene.history_count(), entries + 1);
  EXPECT_EQ(s.scene.last_history_title(), "Legend Description");
  // The preview's label (after the symbol) reads the new description.
  HK_Graphic_List *shown = s.legend->get_HKE_preview_legend()->get_HK_entry_list();
  ASSERT_EQ(shown->get_HK_graphic_count(), 2u);
  // The cast doubles as a check that the second entry really is a label and not another symbol.
  auto *label = dynamic_cast<HK_Label_Source *>(shown->HK_graphic_at_index(1)->source_part);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->get_HK_text()->KOF_utf8_value(), "Damped sine");
  // Undone, the curve has its description of before.
  ASSERT_TRUE(s.scene.undo_last());
  // The curve is fetched from the list again instead of through the earlier pointer, because the
  // undone step covers the whole graph and may bring back other objects.
  KOT_Graphic_Master *restored = s.legend->get_HKE_edited_list()->HK_graphic_at_index(0);
  // After the undo the curve may have no name part or no name. Both are read as an empty string,
  // which also differs from the typed text.
  KOF_Widestring *name = restored && restored->get_KOT_name_part() ? restored->get_KOT_name_part()->get_HK_name() : nullptr;
  EXPECT_NE(name ? name->KOF_utf8_value() : std::string(), "Damped sine");
}

TEST(GraphLegendSurrogate, AGraphWithoutPlottedGraphicsDisablesTheLayerPopupAndShowsNoEntries) {
  Legend_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
  // A freshly assembled linear graph in the same layer as the sample one, with nothing plotted in
  // it.
  ZQ_Ref<KOT_Graphic_Master> empty(assembler->HK_assemble_graph_of_kind_parent(
      HK_GRAPH_KIND_LINEAR, s.scene.graph->get_KOT_owner_graphic()));
  ASSERT_NE(empty.get(), nullptr);
  // The inspector has already shown the sample graph, so this also checks that the two old entries
  // and the enabled pop-up do not linger.
  s.show(empty.get());
  EXPECT_EQ(s.layers()->get_HK_is_enabled(), 0);
  EXPECT_EQ(s.entry_count(), 0u);
  // The empty graph is declared after the scene and is released before it, so the host is moved
  // back to the sample graph while both still exist.
  s.scene.host->KOT_attach_to_graphic(s.scene.graph);
}

TEST(GraphLegendSurrogate, TheLegendTableAndPanelsAnswerTheInspectorsNames) {
  Legend_Scene s;
  ASSERT_NE(s.scene.graph, nullptr);
  ZQ_Ref<KOT_String_Validator> strings(static_cast<KOT_String_Validator *>((new KOT_String_Validator)->KOF_init()));
  // Pairs an object with the selector names it must answer. The pointer is a plain one; the scene
  // and the local reference keep the receivers alive.
  struct Case {
    ZQ_Root *receiver;
    std::vector<const char *> names;
  };
  // The names are plain strings looked up at run time, so the compiler cannot notice one that is
  // misspelt or no longer registered. The colons are part of the name.
  const Case cases[] = {
      {s.legend->get_HKE_preview_legend(),
       {"HK_begin_legend_entries", "HK_end_legend_entries", "HK_layout_legend_entries", "HK_make_legend_entries_for:",
        "HK_place_legend_in_rect:", "set_HK_lists_every_graphic:"}},
      {s.legend->get_HKE_descriptions_table(), {"set_HKE_described_graphics:"}},
      {s.scene.host.get(), {"HKE_alert_selector_variant:for_control:"}},
      {strings.get(), {"get_KOT_trailing_text"}},
      {s.legend.get(), {"HKE_attach_graph:editor:", "HKE_refresh_legend_preview", "HKE_begin_table_source_change"}},
  };
  for (const Case &c : cases) {
    // A null receiver ends the test here, before the loop would call through it.
    ASSERT_NE(c.receiver, nullptr);
    // A missing name is reported with its class and the loop goes on, so one run lists every gap
    // for that receiver.
    for (const char *name : c.names)
      EXPECT_TRUE(c.receiver->KOF_responds_to_selector(KOF_selector_from_name(name)))
          << c.receiver->get_KOF_class()->name << " " << name;
  }
}
