// The public data table over a real data-table graphic: it makes the table
// event qualifier, hit and hover install it in the layer, a key in the
// table moves the scrolling controls, and a cell editor it hands out opens
// on a click and commits into the table data through it.
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/panels/hk_table_cell_edit_panels.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/public/zqpublic_controls.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_string_column_table_data.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/tables/hk_table_group_cells.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <string>

namespace public_data_table_graphic_test {

// Hands out the one data cell editor the test made, told of this table as
// the selector manager's panel would be.
class ZQT_Panel_Data_Table : public ZQPUBLIC_DataTable {
  ZQ_DECLARE_CLASS(ZQT_Panel_Data_Table)
 public:
  // Borrowed: the test that sets it keeps the panel alive. While it is null the method below
  // stores and returns null, as casting a null pointer gives null.
  ZQ_Root *panel = nullptr;
  // Shows that a press and its release together ask for one editor, not one each.
  int made = 0;
  // Stands in for making a panel: it stores the test's panel as the current editor, then tells it
  // which table it serves. A panel without the cell editor interface is stored but told nothing.
  ZQ_Root *HK_make_data_cell_editor() override {
    ++made;
    set_HK_data_cell_editor(panel);
    if (auto *editor = dynamic_cast<HK_Cell_Editor_Interface *>(panel)) editor->set_HK_table_view(this);
    return panel;
  }
};
ZQ_DEFINE_CLASS(ZQT_Panel_Data_Table, ZQPUBLIC_DataTable, {}, {})

// String columns whose minimum length is their longest column (the plain
// string-column data answers 0, which pages nowhere).
class ZQT_Measured_String_Data : public HK_String_Column_Table_Data {
 public:
  // Measures column 0, the one the scene fills. With rows 0 to 24 there, the answer is
  // HK_table_index(3, 25), and that row count is what gives the End key somewhere to go.
  uint64_t get_HK_minimum_table_length() override { return HK_table_index(3, HK_number_of_elements_in_column(0)); }
};

// A field that keeps the number it is told to show.
class ZQT_Shown_Number_Field : public KOI_Control {
  ZQ_DECLARE_CLASS(ZQT_Shown_Number_Field)
 public:
  uint32_t shown = 0;
  // Keeps the number and does not call the base class, so the test needs no real field on screen.
  void KOI_update_to_unsigned_value(uint32_t value) override { shown = value; }
};
ZQ_DEFINE_CLASS(ZQT_Shown_Number_Field, KOI_Control, {}, {})

KOT_Graphic_Master *zqt_public_table_cell() {
  // Both the group and its two children are made without a parent. The rectangle goes in before
  // the label, and the group's geometry is updated last so that it takes in both.
  KOT_Graphic_Master *cell = HK_Group::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  KOT_Graphic_Master *back = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  back->source_part->HK_set_frame({{0, 0}, {40, 12}});
  KOT_Graphic_Master *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  HK_Graphic_List *children = static_cast<HK_Group_Source *>(cell->source_part)->get_HK_graphic_list();
  children->HK_add_graphic(back);
  children->HK_add_graphic(label);
  cell->source_part->HK_update_geometry();
  return cell;
}

// Walks the graphic and everything below it. A graphic without an HK_Graphic_Draw gets no mapping,
// but its children are still visited. It reaches just the cells that exist when it runs, so it has
// to follow the making of the cells.
void zqt_public_map_all(KOT_Graphic_Master *g, HK_Coordinate_Mapping *mapping) {
  if (!g) return;
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(g->draw_part)) draw->coordinate_mapping = mapping;
  if (HK_Graphic_List *children = HK_graphic_list_of(g->source_part))
    for (uint32_t i = 0; i < children->get_HK_graphic_count(); ++i)
      zqt_public_map_all(children->HK_graphic_at_index(i), mapping);
}

// A table of 10 rows and 2 columns over 25 rows of data, placed in a layer by hand. Members are
// destroyed in reverse order, so the public object goes first, then the data, the table, the layer
// and the mapping.
struct Public_Table_Scene {
  Quiet_Log quiet;
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<HK_Layer> layer;
  ZQ_Ref<HK_Data_Table> table;
  ZQ_Ref<ZQT_Measured_String_Data> data{
      static_cast<ZQT_Measured_String_Data *>((new ZQT_Measured_String_Data)->KOF_init())};
  ZQ_Ref<ZQT_Panel_Data_Table> pub;
  // Borrowed from the table and valid as long as the table is.
  HK_Data_Table_Source *source = nullptr;
  // Scratch text shared by put, get and the tests; each use overwrites what the one before left in
  // it.
  ZQ_Ref<KOF_Widestring> text{(new KOF_Widestring)->KOF_init()};

  Public_Table_Scene() {
    // The caller's mode is kept and put back once the table and the layer are made; the steps
    // after that run in the caller's mode.
    const int32_t mode = KOT_run_mode();
    KOT_set_run_mode(1);
    table.reset(static_cast<HK_Data_Table *>(HK_Data_Table::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
    source = static_cast<HK_Data_Table_Source *>(table->source_part);
    auto *grid = static_cast<HK_Cell_Grid *>(source->get_HK_layout_cells());
    grid->set_HK_cell_prototype(zqt_public_table_cell());
    grid->set_HK_cell_adjust_count(1);
    grid->HK_set_rows_columns(10, 2);
    // Comes after the prototype and the 10 by 2 size are set, since the cells are made from both.
    grid->HK_adjust_cell_count();
    // Names each row after its number, "r0" to "r24", so a test can tell from a cell's text which
    // row it shows. Column 1 stays empty.
    for (uint32_t r = 0; r < 25; ++r) put(0, r, ("r" + std::to_string(r)).c_str());
    // Both rectangles are 400 by 500, so nothing is scaled, but their origins differ. A point
    // therefore has to be converted before it is used in an event.
    mapping->HK_set_data_rect({{-100, -200}, {300, 300}});
    mapping->HK_set_view_rect({{0, 0}, {400, 500}});
    mapping->HK_update_maps();
    layer.reset(zqt_new_layer());
    KOT_set_run_mode(1);
    auto *made = (new HK_Layer_Edit)->KOT_init_with_master(layer.get());
    made->is_owned = 1;
    // The edit part the layer came with is released if it is marked as owned, because the new one
    // is about to take its place.
    if (layer->edit_part && layer->edit_part->is_owned) layer->edit_part->KOF_release();
    layer->set_KOT_edit_part(made);
    KOT_set_run_mode(mode);
    auto *layer_draw = static_cast<HK_Layer_Draw *>(layer->draw_part);
    layer_draw->HK_add_subcoordinate(mapping.get());
    layer_draw->set_HK_current_subcoordinate_index(layer_draw->get_HK_subcoordinates()->length - 1);
    layer_edit()->HK_ensure_edit_helpers();
    // The table was made without a parent, so the link to the layer is set by hand; hover and hit
    // need it to reach the layer's edit part.
    table->owner_graphic = layer.get();
    table->KOF_retain();  // the content index releases what it holds
    pub.reset(static_cast<ZQT_Panel_Data_Table *>((new ZQT_Panel_Data_Table)->init_HK_with_master(table.get())));
    // The data is set before the geometry is updated and the draw part pulls from the source, so
    // that both work from a table that has its rows.
    pub->set_HK_table_data(data.get());
    source->HK_update_geometry();
    table->draw_part->HK_pull_source_data();
    zqt_public_map_all(table.get(), mapping.get());
    auto *index = static_cast<HK_Layer_Content_Index *>(layer_edit()->get_HK_content_index());
    index->HK_register_graphic(table.get());
    index->HK_rebuild_part_lists();
    // Makes the table's event qualifier. Until this has run, qualifier() gives null, and mouse()
    // and key() would dereference it.
    pub->HK_ensure_event_qualifier();
  }
  // The data is declared after the table and so is released before it. Clearing the reference here
  // keeps the table from pointing at data that is gone.
  ~Public_Table_Scene() { source->set_HK_table_data_reference(nullptr); }
  HK_Layer_Edit *layer_edit() const { return static_cast<HK_Layer_Edit *>(layer->edit_part); }
  HK_Table_Event_Qualifier *qualifier() const {
    return dynamic_cast<HK_Table_Event_Qualifier *>(pub->get_HK_control_behavior());
  }
  void put(uint32_t column, uint32_t row, const char *value) {
    text->KOF_set_from_utf8(value);
    data->HK_replace_element_at_with_string(HK_table_index(column, row), text.get());
  }
  std::string get(uint32_t column, uint32_t row) {
    data->HK_copy_element_widestring(text.get(), HK_table_index(column, row));
    return text->KOF_utf8_value();
  }
  // A mouse event of the kind at the middle of a body cell.
  void mouse(uint32_t kind, uint32_t cell) {
    // The bounds are in the table's own coordinates. Cells count down the first column before the
    // second, so cell 3 is row 3 of column 0.
    const KOT_Rectangle r =
        source->get_HK_graphic_list()->HK_graphic_at_index(cell)->bounds_part->bounds.reference;
    // The middle keeps clear of the edges: a cell from (0, 0) to (40, 12) gives (20, 6). The next
    // line turns the point into view coordinates in place.
    KOG_Point p{(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2};
    mapping->HK_point_to_view(&p);
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    // Every kind other than a press is sent as a release.
    e->type = kind == HK_QUALIFIER_MOUSE_DOWN ? KOT_EVENT_LEFT_MOUSE_DOWN : KOT_EVENT_LEFT_MOUSE_UP;
    e->location = KOT_Point{p.x, p.y};
    e->click_count = 1;
    // Goes straight to the qualifier, so it works even when the layer has not installed it.
    qualifier()->HK_handle_event_edit_event(kind, layer_edit(), e.get());
  }
  void key(uint32_t kind, uint32_t character) {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    // A new record may come without a string for its characters; one is made then, and the record
    // keeps it.
    if (!e->characters) e->characters = (new KOF_Widestring)->KOF_init();
    e->characters->KOF_widestring_append_element(character);
    qualifier()->HK_handle_event_edit_event(kind, layer_edit(), e.get());
  }
};

}  // namespace public_data_table_graphic_test

using namespace public_data_table_graphic_test;

TEST(PublicDataTableGraphic, TheTableMakesItsQualifierAndHitsInstallIt) {
  Public_Table_Scene s;
  HK_Table_Event_Qualifier *q = s.qualifier();
  ASSERT_NE(q, nullptr);
  // The engine side answers the table view's names.
  EXPECT_EQ(s.pub->HK_table_source(), static_cast<HK_Data_Table_Source_Interface *>(s.source));
  EXPECT_EQ(s.pub->HK_table_qualifier(), static_cast<HK_Table_Event_Qualifier *>(q));
  EXPECT_EQ(s.pub->get_HK_table_graphic(), s.table.get());
  EXPECT_EQ(s.pub->get_HK_table_data(), s.data.get());
  // Making the qualifier does not install it: the slot stays empty until a hover or a hit.
  EXPECT_EQ(s.layer_edit()->get_HK_event_qualifier(), nullptr);
  s.pub->performHover();
  EXPECT_EQ(s.layer_edit()->get_HK_event_qualifier(), static_cast<ZQ_Root *>(q));
  // The table view's selection names reach the qualifier's operations.
  s.pub->HK_table_qualifier()->HK_select_table();
  // Asked for through the public table and read from the qualifier, which shows that both names
  // lead to the same object.
  EXPECT_EQ(q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_WHOLE_TABLE));
  s.pub->HK_table_qualifier()->HK_select_none();
  EXPECT_EQ(q->get_HK_selection_state(), uint32_t(HK_TABLE_SELECTION_NONE));
  // Giving the layer its own slot back, as the qualifier asks when the
  // pointer leaves.
  s.pub->HK_attach_layer_event_qualifier();
  // Takes the qualifier out again, so that the hit below has to install it itself and does not
  // pass on what the hover left behind.
  EXPECT_NE(s.layer_edit()->get_HK_event_qualifier(), static_cast<ZQ_Root *>(q));
  s.pub->performHit();
  EXPECT_EQ(s.layer_edit()->get_HK_event_qualifier(), static_cast<ZQ_Root *>(q));
}

TEST(PublicDataTableGraphic, EndMovesTheScrollingControls) {
  Public_Table_Scene s;
  ZQ_Ref<ZQPUBLIC_Control> slider{(new ZQPUBLIC_Control)->init_HK_with_master(nullptr)};
  // A plain public control makes no behaviour of its own, so the slider's is made and set by hand.
  // The stepper below makes its own when asked.
  ZQ_Ref<HK_Slider_Behavior> b(
      static_cast<HK_Slider_Behavior *>((new HK_Slider_Behavior)->HK_init_with_public_graphic(slider.get())));
  slider->set_HK_control_behavior(b.get());
  ZQ_Ref<ZQPUBLIC_Stepper> stepper{
      static_cast<ZQPUBLIC_Stepper *>((new ZQPUBLIC_Stepper)->init_HK_with_master(nullptr))};
  stepper->HK_ensure_event_qualifier();
  ZQ_Ref<ZQT_Shown_Number_Field> field{
      static_cast<ZQT_Shown_Number_Field *>((new ZQT_Shown_Number_Field)->KOF_init())};
  s.pub->setRowOffsetSlider(slider.get());
  s.pub->set_HK_row_offset_stepper(stepper.get());
  s.pub->setRowOffsetTextField(field.get());
  // The same data as the scene set, given again now that the three controls are attached.
  s.pub->set_HK_table_data(s.data.get());
  s.key(HK_QUALIFIER_KEY_DOWN, HK_TABLE_KEY_END);
  s.key(HK_QUALIFIER_KEY_UP, HK_TABLE_KEY_END);
  // The last full window: 25 rows less the 10 shown puts row 15 at the top.
  EXPECT_EQ(s.source->get_HK_first_shown_row(), 15u);
  auto *step = static_cast<HK_Stepper_Behavior *>(stepper->get_HK_control_behavior());
  // The controls count rows from 1 while the source counts from 0, so first row 15 appears as 16
  // in all three.
  EXPECT_EQ(b->get_HK_control_value(), 16.0);
  EXPECT_EQ(step->get_HK_control_value(), 16.0);
  EXPECT_EQ(field->shown, 16u);
  // The cells show the window.
  HK_Graphic_List *cells = s.source->get_HK_graphic_list();
  EXPECT_EQ(HK_table_cell_text(cells->HK_graphic_at_index(0))->KOF_utf8_value(), "r15");
  // The controls are declared after the scene and are destroyed before it, so the table has to let
  // them go while they still exist.
  s.pub->HK_disconnect_controls();
}

TEST(PublicDataTableGraphic, ACellEditorFromTheTableOpensOnAClickAndCommits) {
  Public_Table_Scene s;
  ZQ_Ref<HKDN_Table_Data_Cell_Edit_UI> panel(static_cast<HKDN_Table_Data_Cell_Edit_UI *>(
      (new HKDN_Table_Data_Cell_Edit_UI)->KOT_init_with_selector_manager_variant(nullptr, 1)));
  ZQ_Ref<KOI_Text_Field> field{(new KOI_Text_Field)->KOF_init()};
  panel->HKDN_edit_text_field = field.get();
  // Has to be set before the click, which is when the table asks for its editor.
  s.pub->panel = panel.get();
  // A press and a release on the same cell make up the click that opens the editor.
  s.mouse(HK_QUALIFIER_MOUSE_DOWN, 3);
  s.mouse(HK_QUALIFIER_MOUSE_UP, 3);
  EXPECT_EQ(s.pub->made, 1);
  EXPECT_EQ(panel->get_HK_table_interface(), static_cast<HK_Table_Controller_Interface *>(s.pub.get()));
  EXPECT_EQ(panel->get_HK_is_editing(), 1);
  // The editor starts with the text the data holds for that cell.
  EXPECT_EQ(field->KOI_widestring_value()->KOF_utf8_value(), "r3");
  s.text->KOF_set_from_utf8("edited");
  field->KOI_update_to_widestring_value(s.text.get());
  // Plays the part of the user finishing the entry: the field already holds the new text, and the
  // call passes it as the sender.
  panel->HKDN_change_cell_text(field.get());
  EXPECT_EQ(s.get(0, 3), "edited");
  EXPECT_EQ(panel->get_HK_is_editing(), 0);
  // The cell on the page shows the new text too, though the test never asks for a refresh.
  EXPECT_EQ(HK_table_cell_text(s.source->get_HK_graphic_list()->HK_graphic_at_index(3))->KOF_utf8_value(), "edited");
  // Ending the table's editing lets both editors go.
  s.pub->HK_end_cell_editing();
  EXPECT_EQ(s.pub->get_HK_data_cell_editor(), nullptr);
}

#include "engine/controls/hk_popup_button_qualifier.h"

TEST(PublicDataTableGraphic, TheEditMenuAsksTheQualifierForItsItems) {
  Public_Table_Scene s;
  ZQ_Ref<ZQPUBLIC_Control> menu{(new ZQPUBLIC_Control)->init_HK_with_master(nullptr)};
  ZQ_Ref<HK_Popup_Button_Qualifier> popup(
      static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->HK_init_with_public_graphic(menu.get())));
  menu->set_HK_control_behavior(popup.get());
  // A marker that the rebuilt menu must not contain. Both pop-ups get it, so what differs
  // afterwards comes from which one the table was given.
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("stale"));
  popup->HK_add_item_with_title(title.get());
  s.pub->set_HK_edit_menu(menu.get());
  s.pub->set_HK_table_data(s.data.get());
  HK_Table_Event_Qualifier *q = s.qualifier();
  EXPECT_EQ(q->get_HK_selection_control(), static_cast<ZQ_Root *>(menu.get()));
  // Another pop-up is left alone; the selection control's is emptied (and
  // its items built by the table commands).
  ZQ_Ref<ZQPUBLIC_Control> other_menu{(new ZQPUBLIC_Control)->init_HK_with_master(nullptr)};
  ZQ_Ref<HK_Popup_Button_Qualifier> other(static_cast<HK_Popup_Button_Qualifier *>(
      (new HK_Popup_Button_Qualifier)->HK_init_with_public_graphic(other_menu.get())));
  other->HK_add_item_with_title(title.get());
  // This pop-up does not belong to the selection control, so its one item has to survive.
  q->HK_control_did_begin_panel(other.get());
  EXPECT_EQ(other->get_HK_item_count(), 1u);
  q->HK_control_did_begin_panel(popup.get());
  // Without at least one item the loop below would check nothing and pass.
  ASSERT_GE(popup->get_HK_item_count(), 1u);
  for (uint32_t i = 0; i < popup->get_HK_item_count(); ++i) {
    KOF_Widestring *item_title = popup->HK_item_at_index(i)->title;
    // An item may have no title at all, so the pointer is tested before its text is read.
    EXPECT_FALSE(item_title && item_title->KOF_utf8_value() == "stale") << i;
  }
  EXPECT_EQ(q->HK_popup_should_offer_item_at_index_flags(popup.get(), nullptr, 0, 0), 1);
  // Drops the menu while it is still alive, since it is declared after the scene and destroyed
  // before it.
  s.pub->HK_disconnect_controls();
  EXPECT_EQ(q->get_HK_selection_control(), nullptr);
}

TEST(PublicDataTableGraphic, ATableOwningItsDataKeepsItWhenItsPublicObjectIsMade) {
  Quiet_Log quiet;
  const int32_t mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Data_Table> table(
      static_cast<HK_Data_Table *>(HK_Data_Table::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
  KOT_set_run_mode(mode);
  auto *source = static_cast<HK_Data_Table_Source *>(table->source_part);
  // Held by a plain pointer because the table is to own it: the flag set below hands it over, and
  // the test does not release it.
  auto *owned = static_cast<HK_String_Column_Table_Data *>((new HK_String_Column_Table_Data)->KOF_init());
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("kept"));
  owned->HK_replace_element_at_with_string(HK_table_index(0, 0), text.get());
  source->set_HK_table_data_reference(owned);
  source->set_HK_owns_table_data(1);
  ZQ_Ref<ZQPUBLIC_DataTable> pub(static_cast<ZQPUBLIC_DataTable *>((new ZQPUBLIC_DataTable)->init_HK_with_master(table.get())));
  // Making the public object must take up the data already there, neither replacing it nor
  // clearing the owner flag.
  EXPECT_EQ(source->get_HK_table_data(), static_cast<HK_Table_Data_Source *>(owned));
  EXPECT_EQ(source->get_HK_owns_table_data(), 1);
  EXPECT_EQ(pub->get_HK_table_data(), static_cast<HK_Table_Data_Source *>(owned));
  // Data set on purpose replaces it; the owned table goes with its flag.
  ZQ_Ref<HK_String_Column_Table_Data> other(
      static_cast<HK_String_Column_Table_Data *>((new HK_String_Column_Table_Data)->KOF_init()));
  pub->set_HK_table_data(other.get());
  EXPECT_EQ(source->get_HK_table_data(), static_cast<HK_Table_Data_Source *>(other.get()));
  // The new data belongs to the test's own reference, so the flag has to drop to 0; left at 1, it
  // would mark the table as owner of data it was only lent.
  EXPECT_EQ(source->get_HK_owns_table_data(), 0);
  // The replacement data is destroyed before the table, so the table's reference to it is cleared
  // first.
  source->set_HK_table_data_reference(nullptr);
}
