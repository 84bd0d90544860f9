// The table listings of the 3-D scatter and surface: the information and
// row texts, typed points through the row validator and without one, the
// surface's grid shaping and one-column entries, following table changes,
// binding and archiving.
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "depthgraphs/graph/rp_depth_point_map.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/graph/rp_depth_stacking.h"
#include "depthgraphs/graph/rp_depth_table_listing.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/charts/hk_chart_listing_support.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/validators/kot_number_list_validator.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include "depthgraphs/tests/depth_test_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace depth_table_listing_test {

// The reporter installed in SetUp is a plain function pointer and can capture nothing, so the
// messages collect in this variable at namespace scope. It outlives a single test and is therefore
// emptied in SetUp.
std::vector<std::string> listing3d_messages;
// Copies the text into the list, so a check can read it after the reporting call has returned. The
// second argument is ignored.
void listing3d_record(const char *message, ZQ_Root *) { listing3d_messages.push_back(message); }

// A perspective graph on a page, in the run mode with edit parts; 3-D
// graphics are made in its data layer, and a table T beside it.
struct Listing3D_Scene : testing::Test, depth_test::Scene {
  // Made in SetUp and released in TearDown after the graph, so the table is still there while the
  // graph is taken down.
  ZQ_Ref<HK_Table_Edit> table;

  // Scene is a base class, so the graph, its layer and the run mode are ready before SetUp runs.
  Listing3D_Scene() : Scene(depth_test::SCENE_FONTS | depth_test::SCENE_FRAMED) {}
  void SetUp() override {
    // A fatal failure here leaves SetUp before the table exists and the test body is skipped, but
    // TearDown still runs. It therefore has to cope with an empty table reference.
    ASSERT_NE(graph, nullptr);
    table.reset((new HK_Table_Edit)->KOF_init());
    listing3d_messages.clear();
    HK_set_listing_message_reporter(&listing3d_record);
  }
  // The reporter goes first, so nothing reported during the release is recorded. Then the graph is
  // closed, then the table released. The Scene destructor calls close() again, which finds empty
  // references and sets the same run mode once more.
  void TearDown() override {
    HK_set_listing_message_reporter(nullptr);
    close();
    table.reset(nullptr);
  }
  KOT_Graphic_Master *add(KOT_Graphic_Master *g) const {
    // A null graphic is passed through instead of being added, so a failed creation shows up in
    // the test's own ASSERT_NE.
    if (!g) return nullptr;
    HK_graphic_list_of(layer())->HK_add_graphic(g);
    return g;
  }
  KOT_Graphic_Master *new_scatter() const {
    auto *g = static_cast<KOT_Graphic_Master *>(RP_Scatter3D_Edit::HK_new_graphic_of_kind_variant_parent(
        RP_Scatter3D::KOF_class_record(), 0, layer()));
    return add(g);
  }
  KOT_Graphic_Master *new_map() const {
    return add(RP_Point_Map3D::HK_class_information()->HK_new_graphic_with_parent(layer()));
  }
  // The table's cells, column by column.
  void fill(const char *name, std::vector<std::vector<const char *>> columns) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
    // The outer list is columns and the inner one rows, so {{"1", "4"}, {"2", "5"}} puts 1 and 2
    // in row 0. Columns may differ in length, and an empty inner list writes no cell. One text
    // object is rewritten for every cell and then for the name.
    for (uint32_t c = 0; c < columns.size(); ++c)
      for (uint32_t r = 0; r < columns[c].size(); ++r) {
        text->KOF_set_from_utf8(columns[c][r]);
        table->HK_replace_element_at_with_edit_string(HK_table_index(c, r), text.get());
      }
    text->KOF_set_from_utf8(name);
    table->set_HK_table_name(text.get());
  }
  // Takes the column first and the row second, both counted from zero, in the same order as
  // HK_table_index.
  std::string cell(uint32_t column, uint32_t row) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
    table->HK_copy_element_widestring(text.get(), HK_table_index(column, row));
    return text->KOF_utf8_value();
  }
  uint32_t rows(uint32_t column) { return table->HK_number_of_elements_in_column(column); }
  // The listing, bound to the graphic as its source part's arranger and to
  // the table with the columns, then reloaded.
  template <class Listing>
  ZQ_Ref<Listing> bind(KOT_Graphic_Master *g, uint32_t x, uint32_t y, uint32_t z) {
    ZQ_Ref<Listing> listing(static_cast<Listing *>((new Listing)->KOF_init()));
    listing->set_KOT_master(g);
    listing->KOF_retain();  // the source part holds its arranger
    g->source_part->set_KOT_arranger(listing.get());
    // The columns are set before attaching, because attaching checks them against the table: a
    // column the table does not have becomes RP_TABLE3D_NONE. Passing RP_TABLE3D_NONE for x and y
    // makes a surface listing a one-column one.
    listing->set_RP_x_column(x);
    listing->set_RP_y_column(y);
    listing->set_RP_z_column(z);
    listing->HK_attach_to_table(table.get());
    // Reloading comes last, since it needs both the graphic to write into and the table to read
    // from. After it the source part holds the table's values.
    listing->HK_reload_from_table();
    return listing;
  }
};

std::string listing3d_text(const std::function<void(KOF_Widestring *)> &write) {
  // The writer is given a new, empty text, so the result holds just what that one call wrote.
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  write(text.get());
  return text->KOF_utf8_value();
}

// An Enter Data panel with a text field, as the row editor leaves it.
struct Listing3D_Panel {
  // The panel is declared before the field, so the field is destroyed first. The destructor must
  // therefore cut the link between them by hand.
  ZQ_Ref<KOT_Enter_Data_Selector> panel{static_cast<KOT_Enter_Data_Selector *>((new KOT_Enter_Data_Selector)->KOF_init())};
  ZQ_Ref<KOI_Text_Field> field{static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init())};
  // The formatter decides how a commit reads the entry. With the row validator or a number
  // validator set, bad text is refused with a message; with null, the text is split at blanks and
  // no message appears.
  explicit Listing3D_Panel(ZQ_Root *formatter) {
    panel->data_field = field.get();
    field->set_KOI_formatter(formatter);
  }
  ~Listing3D_Panel() {
    // Both pointers are cleared while the two objects still exist. Otherwise the panel would be
    // left pointing at a field that has already been released.
    field->set_KOI_formatter(nullptr);
    panel->data_field = nullptr;
  }
  KOT_Enter_Data_Selector *typed(const char *text) {
    // The text goes straight into the panel's data string and not through the field. The returned
    // pointer is borrowed and is valid as long as this object lives.
    panel->get_KOT_data_string()->KOF_set_from_utf8(text);
    return panel.get();
  }
};

}  // namespace depth_table_listing_test

using namespace depth_table_listing_test;

TEST_F(Listing3D_Scene, ScatterTakesItsPointsAndWritesTheInformationText) {
  // The columns read across as two points, (1, 2, 3) and (4, 5, 6).
  fill("T", {{"1", "4"}, {"2", "5"}, {"3", "6"}});
  KOT_Graphic_Master *scatter = new_scatter();
  ASSERT_NE(scatter, nullptr);
  ZQ_Ref<RP_Scatter3D_Table> listing = bind<RP_Scatter3D_Table>(scatter, 0, 1, 2);
  KOG_Point3D_Array *points = static_cast<RP_Scatter3D_Source *>(scatter->source_part)->get_RP_points();
  ASSERT_EQ(points->count, 2u);
  EXPECT_EQ(points->elements[1].y, 5);
  auto *edit = static_cast<HK_Polygon_Edit *>(scatter->edit_part);
  // The hit fields are set directly in place of a mouse click. They count from zero while the text
  // counts from one, so hit 0 is written as Point[1] and columns 0, 1, 2 as 1, 2, 3.
  edit->hit_point = 0;
  edit->hit_segment = -1;
  EXPECT_EQ(listing3d_text([&](KOF_Widestring *t) { listing->HK_write_info_text(t); }),
            "Table: T\nColumns #1; 2; 3\nPoint[1]: X= 1 ; Y= 2 ; Z= 3");
  // A segment hit names the segment; the row editor takes its first point.
  edit->hit_point = -1;
  edit->hit_segment = 1;
  // With no name the "Table:" line is left out altogether, and the text begins with the columns.
  table->set_HK_table_name(nullptr);
  EXPECT_EQ(listing3d_text([&](KOF_Widestring *t) { listing->HK_write_info_text(t); }), "Columns #1; 2; 3\nSegment[2]");
  ZQ_Ref<KOT_Event_Record> event((new KOT_Event_Record)->KOF_init());
  listing->HK_open_row_editor(event.get());
  // Segment 1 starts at point 1, so row 1 becomes current and its text is "4 5 6".
  EXPECT_EQ(listing->get_HK_current_row(), 1u);
  EXPECT_EQ(listing3d_text([&](KOF_Widestring *t) { listing->HK_write_row_text(t); }), "4 5 6");
  // The row value is the one in the z column: row 1 holds 6. Row 2 lies past the end and gives 0
  // instead of reading outside the column.
  EXPECT_EQ(listing->HK_row_value(1), 6);
  EXPECT_EQ(listing->HK_row_value(2), 0);
  // Nothing hit: no current row.
  edit->hit_segment = -1;
  listing->HK_open_row_editor(event.get());
  EXPECT_EQ(listing->get_HK_current_row(), RP_TABLE3D_NONE);
  // The tests that use bind end by detaching, while the graphic, the table and the listing all
  // still exist.
  listing->HK_detach_arranger();
}

TEST_F(Listing3D_Scene, TheRowValidatorDecidesWhatATypedPointChanges) {
  fill("T", {{"7"}, {"8"}, {"9"}});
  KOT_Graphic_Master *scatter = new_scatter();
  ZQ_Ref<RP_Scatter3D_Table> listing = bind<RP_Scatter3D_Table>(scatter, 0, 1, 2);
  static_cast<HK_Polygon_Edit *>(scatter->edit_part)->hit_point = 0;
  ZQ_Ref<KOT_Event_Record> event((new KOT_Event_Record)->KOF_init());
  listing->HK_open_row_editor(event.get());
  // One element validator stands for each of x, y and z.
  ASSERT_EQ(listing->get_RP_row_validator()->get_KOT_element_validators()->get_KOF_length(), 3u);
  Listing3D_Panel entry(listing->get_RP_row_validator());
  // In order: too few numbers, a word after three good numbers, no text at all, and tabs where
  // blanks are expected.
  const char *refused[] = {"1 2", "1 2 3 x", "", "1\t2\t3"};
  for (const char *text : refused) {
    // Emptied on every pass, so the check for exactly one message applies to this entry alone.
    listing3d_messages.clear();
    listing->HK_commit_row_replace(entry.typed(text));
    ASSERT_EQ(listing3d_messages.size(), 1u) << text;
    EXPECT_EQ(listing3d_messages[0], RP_SCATTER_POINT_MESSAGE);
    EXPECT_EQ(cell(0, 0) + cell(1, 0) + cell(2, 0), "789") << text;
    // A refusal puts the old row back into both the panel's string and the visible field, and row
    // 0 stays current. That is why the next pass can commit again without reopening the editor.
    EXPECT_EQ(entry.panel->get_KOT_data_string()->KOF_utf8_value(), "7 8 9") << text;
    EXPECT_EQ(entry.field->KOI_widestring_value()->KOF_utf8_value(), "7 8 9") << text;
    EXPECT_EQ(listing->get_HK_current_row(), 0u);
  }
  listing3d_messages.clear();
  listing->HK_commit_row_replace(entry.typed("1 2 3"));
  EXPECT_TRUE(listing3d_messages.empty());
  EXPECT_EQ(cell(0, 0), "1");
  EXPECT_EQ(cell(1, 0), "2");
  EXPECT_EQ(cell(2, 0), "3");
  // An accepted entry clears the current row, so a further commit has no row to write to.
  EXPECT_EQ(listing->get_HK_current_row(), RP_TABLE3D_NONE);
  // The table re-read the listing: the scatter holds the new point.
  KOG_Point3D_Array *points = static_cast<RP_Scatter3D_Source *>(scatter->source_part)->get_RP_points();
  ASSERT_EQ(points->count, 1u);
  EXPECT_EQ(points->elements[0].z, 3);
  // Without a current row nothing happens.
  listing->HK_commit_row_replace(entry.typed("4 5 6"));
  EXPECT_EQ(cell(0, 0), "1");
  listing->HK_detach_arranger();
}

TEST_F(Listing3D_Scene, WithoutAFormatterBlanksSeparateAndEmptyTextRemovesTheRow) {
  fill("", {{"1", "4"}, {"2", "5"}, {"3", "6"}});
  KOT_Graphic_Master *scatter = new_scatter();
  ZQ_Ref<RP_Scatter3D_Table> listing = bind<RP_Scatter3D_Table>(scatter, 0, 1, 2);
  Listing3D_Panel entry(nullptr);
  listing->set_HK_current_row(1);
  // Runs of blanks count as one separator, and what follows the third number is ignored. With the
  // row validator the trailing word would have been refused.
  listing->HK_commit_row_replace(entry.typed("  7   8  9 word"));
  EXPECT_EQ(cell(0, 1) + cell(1, 1) + cell(2, 1), "789");
  // The current row is set again before each commit, since an accepted one clears it.
  listing->set_HK_current_row(1);
  // Two numbers are too few for a point. The row stays 7 8 9, and with no formatter nothing is
  // reported.
  listing->HK_commit_row_replace(entry.typed("7 8"));
  EXPECT_EQ(cell(0, 1) + cell(1, 1) + cell(2, 1), "789");
  // An insert puts the point before the current row.
  listing->set_HK_current_row(1);
  // The rows are now (1, 2, 3), (10, 11, 12), (7, 8, 9): the new point took row 1 and the old one
  // moved to row 2.
  listing->HK_commit_row_insert(entry.typed("10 11 12"));
  ASSERT_EQ(rows(2), 3u);
  EXPECT_EQ(cell(2, 1), "12");
  EXPECT_EQ(cell(2, 2), "9");
  // Inserting an empty text leaves the columns as they were; replacing
  // with one removes the row from all three.
  listing->set_HK_current_row(0);
  listing->HK_commit_row_insert(entry.typed(""));
  EXPECT_EQ(rows(0), 3u);
  EXPECT_EQ(cell(0, 0), "1");
  listing->set_HK_current_row(0);
  listing->HK_commit_row_replace(entry.typed(""));
  EXPECT_EQ(rows(0), 2u);
  EXPECT_EQ(rows(2), 2u);
  // With (1, 2, 3) gone, the inserted point has moved up to row 0, so its y value 11 is found
  // there.
  EXPECT_EQ(cell(1, 0), "11");
  EXPECT_TRUE(listing3d_messages.empty());
  listing->HK_detach_arranger();
}

TEST_F(Listing3D_Scene, DescribesItsDataAndKeepsItsColumnsInStep) {
  fill("", {{"1"}, {"2"}, {"3"}, {"4"}});
  ZQ_Ref<RP_Scatter3D_Table> listing(static_cast<RP_Scatter3D_Table *>((new RP_Scatter3D_Table)->KOF_init()));
  // A null text merely asks whether there is anything to describe. With no column set the answer
  // is 0; once z is set it is 1, and column 2 is written as "Column 3".
  EXPECT_EQ(listing->KOT_describe_data(nullptr), 0);
  listing->set_RP_z_column(2);
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  EXPECT_EQ(listing->KOT_describe_data(text.get()), 1);
  EXPECT_EQ(text->KOF_utf8_value(), "Column 3");
  EXPECT_EQ(listing->KOT_describe_data(nullptr), 1);

  // Columns beyond the table become none when attached.
  listing->set_RP_x_column(0);
  // The table has four columns, so 9 is out of range and serves to show the correction made on
  // attaching.
  listing->set_RP_y_column(9);
  listing->HK_attach_to_table(table.get());
  EXPECT_EQ(listing->get_RP_y_column(), RP_TABLE3D_NONE);
  EXPECT_EQ(table->HK_arranger_count_of_column(2), 1u);
  // The swap exchanges the numbers wherever the listing holds them: x goes from 0 to 2 and z from
  // 2 to 0. The replacement of 2 by 3 then moves x alone.
  listing->HK_swap_columns_with(0, 2);
  EXPECT_EQ(listing->get_RP_x_column(), 2u);
  EXPECT_EQ(listing->get_RP_z_column(), 0u);
  listing->HK_replace_column_with(2, 3);
  EXPECT_EQ(listing->get_RP_x_column(), 3u);
  // A scatter listing with a column unset stays with the table when
  // detached; the table's identifier going away unbinds it.
  listing->RP_detach_from_table();
  EXPECT_EQ(table->HK_arranger_count_of_column(2), 1u);
  table->set_HK_table_identifier(0x51);
  listing->HK_attach_to_table(table.get());
  // Identifier 0x50 is not that of the listed table, so the call changes nothing. With 0x51 the
  // listing loses its table and its columns as well.
  listing->KOT_drop_table(0x50);
  EXPECT_EQ(listing->get_HK_listed_table(), table.get());
  listing->KOT_drop_table(0x51);
  EXPECT_EQ(listing->get_HK_listed_table(), nullptr);
  EXPECT_EQ(listing->get_RP_x_column(), RP_TABLE3D_NONE);
  EXPECT_EQ(listing->get_RP_z_column(), RP_TABLE3D_NONE);
  // The listing no longer knows its table at this point, so the removal is asked of the table
  // itself.
  table->HK_remove_column_arranger(listing.get());
}

TEST_F(Listing3D_Scene, ArchivesItsColumnsAndPaletteType) {
  ZQ_Ref<RP_Surface3D_Table> listing(static_cast<RP_Surface3D_Table *>((new RP_Surface3D_Table)->KOF_init()));
  listing->set_RP_palette_color_type(3);
  // The y column is left unset on purpose, to show that RP_TABLE3D_NONE survives the archive as
  // well as real column numbers do.
  listing->set_RP_x_column(1);
  listing->set_RP_z_column(4);
  ZQ_Ref<KOF_String> bytes = depth_test::encode(listing.get());
  // decode hands over a reference that belongs to the caller, and ZQ_Ref takes charge of it. The
  // dynamic_cast then shows that the archive brought back the surface class itself.
  ZQ_Ref<ZQ_Root> back(depth_test::decode(bytes.get()));
  auto *copy = dynamic_cast<RP_Surface3D_Table *>(back.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->get_RP_palette_color_type(), 3u);
  EXPECT_EQ(copy->get_RP_x_column(), 1u);
  EXPECT_EQ(copy->get_RP_y_column(), RP_TABLE3D_NONE);
  EXPECT_EQ(copy->get_RP_z_column(), 4u);
  // The validator has to be there after decoding too, since committing a three-number entry
  // depends on it.
  ASSERT_NE(copy->get_RP_row_validator(), nullptr);
  EXPECT_EQ(RP_Scatter3D_Table::get_KOF_key_table()->get_KOF_length(), 4u);
  EXPECT_EQ(RP_Surface3D_Table::get_KOF_key_table()->get_KOF_length(), 4u);
}

TEST_F(Listing3D_Scene, TableChangesReachTheGraphTitleAndAxes) {
  // The fourth column belongs to the table but not to the listing, which gives the null case for
  // RP_axis_of_column below.
  fill("Sales", {{"1"}, {"2"}, {"3"}, {"4"}});
  KOT_Graphic_Master *scatter = new_scatter();
  ZQ_Ref<RP_Scatter3D_Table> listing = bind<RP_Scatter3D_Table>(scatter, 0, 1, 2);
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Height"));
  table->HK_replace_column_title_at_index_with(2, title.get());
  // The z values run along the y axis of the yz plane, the x values along the y axis of the xy
  // plane, and the y values along the x axis of that same plane.
  EXPECT_EQ(listing->RP_axis_of_column(2), static_cast<HK_Single_Coordinate_Graph *>(graph->get_RP_yz_minimum_plane())->get_HK_y_axis());
  EXPECT_EQ(listing->RP_axis_of_column(0), static_cast<HK_Single_Coordinate_Graph *>(graph->get_RP_xy_minimum_plane())->get_HK_y_axis());
  EXPECT_EQ(listing->RP_axis_of_column(1), static_cast<HK_Single_Coordinate_Graph *>(graph->get_RP_xy_minimum_plane())->get_HK_x_axis());
  EXPECT_EQ(listing->RP_axis_of_column(3), nullptr);
  // The operation tells the listing what kind of change to apply. It is set around a direct call
  // and put back to 0, so later table calls do not run under it.
  table->set_HK_table_operation(RP_TABLE3D_CHANGE_RENAME);
  listing->HK_apply_table_change();
  table->set_HK_table_operation(0);
  EXPECT_EQ(HK_chart_label_utf8(graph->get_HK_graph_template()->get_HK_title_graphic()), "Sales");
  // The information text names the titled column.
  static_cast<HK_Polygon_Edit *>(scatter->edit_part)->hit_point = -1;
  EXPECT_EQ(listing3d_text([&](KOF_Widestring *t) { listing->HK_write_info_text(t); }),
            "Table: Sales\nColumns #1; 2 ; #3: Height\n");
  // Outside a graph the listing reports and touches nothing.
  ZQ_Ref<RP_Scatter3D_Table> loose(static_cast<RP_Scatter3D_Table *>((new RP_Scatter3D_Table)->KOF_init()));
  loose->HK_attach_to_table(table.get());
  table->set_HK_table_operation(RP_TABLE3D_CHANGE_RETITLE);
  // Both output streams are captured, so the check does not depend on which one carries the note.
  // Reading them also ends the capture, and this happens before the assertion so that a failure
  // can be printed.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  loose->HK_apply_table_change();
  const std::string reports = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  table->set_HK_table_operation(0);
  EXPECT_NE(reports.find(RP_TABLE3D_NO_GRAPH_NOTE), std::string::npos) << reports;
  listing->HK_detach_arranger();
}

TEST_F(Listing3D_Scene, UnitChangesCarryTheColumnsAffixesOntoItsAxis) {
  fill("T", {{"1"}, {"2"}, {"3"}});
  KOT_Graphic_Master *scatter = new_scatter();
  ZQ_Ref<RP_Scatter3D_Table> listing = bind<RP_Scatter3D_Table>(scatter, 0, 1, 2);
  ZQ_Ref<KOT_Number_Validator> format(static_cast<KOT_Number_Validator *>((new KOT_Number_Validator)->KOF_init()));
  // The validator is filed under the column's edit type, so the column is made a number column and
  // the format is set for that same type.
  table->HK_set_edit_type_of_column(2, HK_TABLE_EDIT_COLUMN_NUMBER);
  table->HK_set_validator_for_column_type(format.get(), 2, HK_TABLE_EDIT_COLUMN_NUMBER);
  HK_Axis_Draw *z_axis = HK_axis_draw_of(listing->RP_axis_of_column(2));
  ASSERT_NE(z_axis, nullptr);
  auto *formatter = dynamic_cast<HK_Number_Tick_Label_Formatter *>(z_axis->get_HK_tick_label_formatter());
  ASSERT_NE(formatter, nullptr);
  // In order: the unit change of the z column with a suffix turns the
  // affixes on; a change of another column leaves them; the title-only
  // change leaves them; without prefix and suffix they go off.
  const struct {
    const char *suffix;
    uint32_t kind, column, affixes;
  } steps[] = {{" m", RP_TABLE3D_CHANGE_UNITS, 2, 1},
               {"", RP_TABLE3D_CHANGE_UNITS, 3, 1},
               {"", RP_TABLE3D_CHANGE_TITLE, 2, 1},
               {"", RP_TABLE3D_CHANGE_UNITS, 2, 0},
               {" s", RP_TABLE3D_CHANGE_UNITS_AND_TITLE, 2, 1}};
  for (const auto &step : steps) {
    format->get_KOT_suffix_text()->KOF_set_from_utf8(step.suffix);
    // Starting an edit marks the column that the following change is about; the operation itself
    // carries no column.
    table->HK_start_column_edit_at_index(step.column);
    table->set_HK_table_operation(step.kind);
    listing->HK_apply_table_change();
    table->set_HK_table_operation(0);
    EXPECT_EQ(formatter->get_HK_uses_affixes(), step.affixes) << step.kind << " " << step.column;
  }
  ASSERT_NE(formatter->get_HK_label_suffix(), nullptr);
  EXPECT_EQ(formatter->get_HK_label_suffix()->KOF_utf8_value(), " s");
  listing->HK_detach_arranger();
}

TEST(Surface3DGrid, ValuesAreShapedIntoTheWidestGrid) {
  const struct {
    // The counts 12, 16 and 10 fill their grids exactly, as 3 by 4, 4 by 4 and 2 by 5. The counts
    // 7 and 11 give 2 by 3 and 3 by 3, leaving one and two values over, and not a single row of 7
    // or 11.
    uint32_t count, x, y;
  } cases[] = {{12, 3, 4}, {16, 4, 4}, {10, 2, 5}, {7, 2, 3}, {11, 3, 3}, {2, 1, 2}, {1, 1, 1}, {0, 0, 0}};
  for (const auto &c : cases) {
    // Starting from 99 shows that both results are written in every case, including a count of 0.
    uint32_t x = 99, y = 99;
    RP_surface_grid_shape(c.count, &x, &y);
    EXPECT_EQ(x, c.x) << c.count;
    EXPECT_EQ(y, c.y) << c.count;
  }
}

TEST_F(Listing3D_Scene, SurfaceShapesItsGridAtTheFirstReload) {
  fill("", {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}});
  KOT_Graphic_Master *map = new_map();
  ASSERT_NE(map, nullptr);
  auto *source = static_cast<RP_Point_Map3D_Source *>(map->source_part);
  // The undecided type lets the first reload, made inside bind, choose the value grid and its
  // shape.
  source->set_RP_data_type(RP_MAP_DATA_UNDECIDED);
  ZQ_Ref<RP_Surface3D_Table> listing = bind<RP_Surface3D_Table>(map, RP_TABLE3D_NONE, RP_TABLE3D_NONE, 0);
  EXPECT_EQ(source->get_RP_data_type(), uint32_t(RP_MAP_DATA_VALUE_GRID));
  EXPECT_EQ(source->get_HK_map_x_length(), 3u);
  EXPECT_EQ(source->get_HK_map_y_length(), 4u);
  // The ranges follow from the grid: with 3 by 4 nodes x runs from 0 to 3 and y ends at 4.
  EXPECT_EQ(source->get_HK_map_x_minimum(), 0.0);
  EXPECT_EQ(source->get_HK_map_x_maximum(), 3.0);
  EXPECT_EQ(source->get_HK_map_y_maximum(), 4.0);
  ASSERT_EQ(source->get_HK_values()->get_KOF_length(), 12u);
  // Later reloads keep the grid and refresh the values.
  table->HK_replace_element_at_with_edit_string(HK_table_index(0, 11), nullptr);
  listing->HK_reload_from_table();
  EXPECT_EQ(source->get_HK_values()->get_KOF_length(), 11u);
  EXPECT_EQ(source->get_HK_map_x_length(), 3u);
  EXPECT_EQ(listing->HK_row_value(10), 11);
  EXPECT_EQ(listing->HK_row_value(11), 0);
  listing->HK_detach_arranger();
}

TEST_F(Listing3D_Scene, AnEmptyColumnAndASingleValueLeaveASoundSurface) {
  KOT_Graphic_Master *map = new_map();
  auto *source = static_cast<RP_Point_Map3D_Source *>(map->source_part);
  source->set_RP_data_type(RP_MAP_DATA_UNDECIDED);
  source->set_RP_mesh_type(RP_MAP_MESH_CENTRED_TILES);
  // Column 0 is empty and column 1 holds one cell. The listing reads column 0, so it finds a table
  // with data elsewhere but no values of its own.
  fill("", {{}, {"1"}});
  ZQ_Ref<RP_Surface3D_Table> listing = bind<RP_Surface3D_Table>(map, RP_TABLE3D_NONE, RP_TABLE3D_NONE, 0);
  // No values: the surface stays undecided and empty.
  EXPECT_EQ(source->get_RP_data_type(), uint32_t(RP_MAP_DATA_UNDECIDED));
  EXPECT_EQ(source->get_HK_values()->get_KOF_length(), 0u);
  // One value: a one-node grid whose facets are finite.
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("2.5"));
  table->HK_replace_element_at_with_edit_string(HK_table_index(0, 0), text.get());
  listing->HK_reload_from_table();
  EXPECT_EQ(source->get_HK_map_x_length(), 1u);
  EXPECT_EQ(source->get_HK_map_y_length(), 1u);
  KOG_Point3D_Array *facets = source->points;
  ASSERT_NE(facets, nullptr);
  // A single node has no neighbour to take a spacing from, so x and y are checked for infinities
  // and NaN.
  for (uint32_t i = 0; i < facets->count; ++i) {
    EXPECT_TRUE(std::isfinite(facets->elements[i].x)) << i;
    EXPECT_TRUE(std::isfinite(facets->elements[i].y)) << i;
  }
  listing->HK_detach_arranger();
}

TEST_F(Listing3D_Scene, SurfaceOneColumnEntriesAndDetaching) {
  fill("T", {{"1", "2", "3", "4"}});
  KOT_Graphic_Master *map = new_map();
  auto *source = static_cast<RP_Point_Map3D_Source *>(map->source_part);
  source->set_RP_data_type(RP_MAP_DATA_UNDECIDED);
  ZQ_Ref<RP_Surface3D_Table> listing = bind<RP_Surface3D_Table>(map, RP_TABLE3D_NONE, RP_TABLE3D_NONE, 0);
  ASSERT_TRUE(listing->RP_is_one_column());
  // The z column's number format refuses a word.
  ZQ_Ref<KOT_Number_Validator> number(static_cast<KOT_Number_Validator *>((new KOT_Number_Validator)->KOF_init()));
  table->HK_set_edit_type_of_column(0, HK_TABLE_EDIT_COLUMN_NUMBER);
  table->HK_set_validator_for_column_type(number.get(), 0, HK_TABLE_EDIT_COLUMN_NUMBER);
  auto *edit = static_cast<RP_Point_Map3D_Edit *>(map->edit_part);
  edit->hit_value_index = 2;
  // The information text takes its coordinates from the hit point and not from the table: Z is 0.5
  // here, while the cell in row 2 holds 3. The row text further down does read the cell.
  edit->hit_point3d = {2, 3, 0.5};
  EXPECT_EQ(listing3d_text([&](KOF_Widestring *t) { listing->HK_write_info_text(t); }),
            "Table: T\nColumn #1\nPoint[3]: X= 2 ; Y= 3 ; Z= 0.5");
  ZQ_Ref<KOT_Event_Record> event((new KOT_Event_Record)->KOF_init());
  listing->HK_open_row_editor(event.get());
  ASSERT_EQ(listing->get_HK_current_row(), 2u);
  EXPECT_EQ(listing3d_text([&](KOF_Widestring *t) { listing->HK_write_row_text(t); }), "3");
  // A one-column entry is checked by the column's number format, not by the three-number row
  // validator. The entry is declared after the validator, so its destructor clears the field's
  // formatter while the validator is still held.
  Listing3D_Panel entry(number.get());
  listing->HK_commit_row_replace(entry.typed("abc"));
  ASSERT_EQ(listing3d_messages.size(), 1u);
  EXPECT_EQ(listing3d_messages[0], RP_SURFACE_VALUE_MESSAGE);
  EXPECT_EQ(cell(0, 2), "3");
  // The refused "abc" left row 2 current, so this commit goes to the same cell. The surface's
  // values follow without a reload being asked for.
  listing->HK_commit_row_replace(entry.typed("2.5"));
  EXPECT_EQ(cell(0, 2), "2.5");
  EXPECT_EQ(source->get_HK_values()->elements[2], 2.5);
  // An insert leaves no current row: a second confirmation changes nothing.
  listing->set_HK_current_row(0);
  listing->HK_commit_row_insert(entry.typed("9"));
  EXPECT_EQ(rows(0), 5u);
  // The first insert cleared the current row, so confirming the same text twice adds one value,
  // not two.
  listing->HK_commit_row_insert(entry.typed("9"));
  EXPECT_EQ(rows(0), 5u);
  // A miss clears the current row.
  edit->hit_value_index = RP_TABLE3D_NONE;
  listing->HK_open_row_editor(event.get());
  EXPECT_EQ(listing->get_HK_current_row(), RP_TABLE3D_NONE);
  // With only the z column set a surface listing leaves the table.
  EXPECT_EQ(table->HK_arranger_count_of_column(0), 1u);
  // This differs from the scatter listing above, which stayed with the table when one of its
  // columns was unset.
  listing->RP_detach_from_table();
  EXPECT_EQ(table->HK_arranger_count_of_column(0), 0u);
  table->HK_set_validator_for_column_type(nullptr, 0, HK_TABLE_EDIT_COLUMN_NUMBER);
  listing->HK_detach_arranger();
}

TEST_F(Listing3D_Scene, ScatteredSurfacePointsIgnoreStackingForRowValues) {
  fill("", {{"1", "2"}, {"3", "4"}, {"5", "6"}});
  KOT_Graphic_Master *map = new_map();
  auto *source = static_cast<RP_Point_Map3D_Source *>(map->source_part);
  // With scatter points as the data type, the surface reads three columns as the scatter does and
  // shapes no grid.
  source->set_RP_data_type(RP_MAP_DATA_SCATTER_POINTS);
  ZQ_Ref<RP_Surface3D_Table> listing = bind<RP_Surface3D_Table>(map, 0, 1, 2);
  EXPECT_FALSE(listing->RP_is_one_column());
  ASSERT_NE(source->get_RP_scatter_points(), nullptr);
  ASSERT_EQ(source->get_RP_scatter_points()->count, 2u);
  // Row 1 is the point (2, 4, 6), and its value is the z cell as it stands in the table.
  EXPECT_EQ(listing->HK_row_value(1), 6);
  listing->set_HK_current_row(1);
  EXPECT_EQ(listing3d_text([&](KOF_Widestring *t) { listing->HK_write_row_text(t); }), "2 4 6");
  // Three-column entries split at blanks.
  Listing3D_Panel entry(nullptr);
  listing->HK_commit_row_replace(entry.typed("7 8 9"));
  EXPECT_EQ(cell(0, 1) + cell(1, 1) + cell(2, 1), "789");
  listing->HK_detach_arranger();
}
