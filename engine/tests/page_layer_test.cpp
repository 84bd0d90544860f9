// The page layer of a graphic document's view: the standard background in
// overlay 1 of the background page, no grid (and no report) while the grid
// assembler is absent, grid titles and frames per tile through a grid
// double, tiled underlay drawing, page-graphics re-marking once per
// document, print read-out labels and merged display requests.
#include "engine/axes/hk_axis.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/documents/hk_document_interfaces.h"
#include "engine/documents/hk_document_window_controller.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/panels/hkfn_document_status_bar.h"
#include "toolkit/kit/koi_control.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/render/hk_position_readout.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_image_cache.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace page_layer_test {

// Exercises a graphic document's page layer through real documents, with small doubles standing in
// where a test has to observe a call. Each test builds its own Page_Document, which switches the
// run mode, creates the document and undoes both at the end; page() then leads from the document's
// page widget to the layer under test. The doubles record titles and frames, or count displays and
// stale passes, instead of doing the work. Tests that replace the layer's host view or the
// document's user facility keep the old pointer and put it back before their locals go.
std::string page_layer_text_of(const KOF_Widestring *text) {
  std::string out;
  // Each unit becomes exactly one char, so a unit too large for a byte is cut down, not encoded.
  // Positions therefore stay the same, which lets the solid-border check skip the leading mark
  // with substr(1). A null text gives an empty string.
  for (uint32_t i = 0; text && i < text->length; ++i) out += char(text->characters[i]);
  return out;
}

// A grid graph that records what the page layer sets.
class ZQT_Grid_Double : public HK_Single_Coordinate_Graph {
 public:
  std::string title;
  KOT_Rectangle frame{};
  int autoscales = 0;
  // Reported to the page layer as the grid's drawing state; no test changes it, so this grid
  // counts as on.
  uint8_t draws = 1;
  uint8_t get_HK_grid_draws() override { return draws; }
  void HK_set_grid_title(KOF_Widestring *text) override { title = page_layer_text_of(text); }
  void HK_set_grid_frame(KOT_Rectangle value) override { frame = value; }
  // The rectangle is dropped: tests check only whether the page layer asked for autoscaling, while
  // the frame itself is seen through HK_set_grid_frame.
  void HK_autoscale_grid_to_frame(KOT_Rectangle) override { ++autoscales; }
  KOT_Point get_HK_grid_tick_increments() override { return {1, 1}; }
  void HK_apply_grid_color(KOT_Color_Value *) override {}
};

// A host view that counts the displays asked of it.
class ZQT_Counting_View : public HK_Graphic_View {
 public:
  int displays = 0;
  // The base class is not called, so the counter holds the requests that got through the page
  // layer to its host view, not the number made to the layer.
  void KOI_display_in_rect(KOT_Rectangle) override { ++displays; }
};

// A new view-only graphic document (pages 0 and 1 shown, the background made).
struct Page_Document {
  // Initialized before the constructor body changes the run mode, so it holds the mode the test
  // was entered with.
  int32_t saved_mode = KOT_run_mode();
  Quiet_Log quiet;
  ZQ_Temporary_Folder folder{"page_layer"};
  // Takes its path from folder and so must stay declared after it; members are destroyed in
  // reverse, so the backstore goes before the folder it points at.
  Backstore_Folder backstore{folder.path()};
  ZQ_Ref<HK_Graphic_Document> document;

  Page_Document() {
    // Kinds' records are built once per process in the run mode of the
    // moment: the layer's (as every test builds it) without an edit part.
    KOT_set_run_mode(0);
    HK_Layer::HK_class_information();
    KOT_set_run_mode(1);
    KOT_Document *made = nullptr;
    stderr_of([&] {
      made = KOT_Document::KOTN_create_document_of_class_for_placement_window_type(
          HK_Graphic_Document::KOF_class_record(), nullptr, 0, 5);
    });
    document.reset(static_cast<HK_Graphic_Document *>(made));
  }
  ~Page_Document() {
    // Released by hand so that the document is torn down while the run mode is still 1. Left to
    // the member's own destructor, it would go only after this body had already restored the saved
    // mode.
    document.reset(nullptr);
    KOT_set_run_mode(saved_mode);
  }
  HK_Page_Layer *page() const {
    // The last cast is checked: a page layer of another class gives null, which is why tests
    // assert page() before using it.
    return dynamic_cast<HK_Page_Layer *>(static_cast<KOT_View_Master *>(document->get_KOT_page_widget())->get_KOT_page_layer());
  }
  // Tiled printing in 3 columns and 2 rows of 612 x 792 tiles.
  void tile() {
    auto *info = (new KOT_Print_Info)->KOF_init();
    info->set_KOT_variant(KOT_PRINT_VARIANT_TILES);
    // Three columns by two rows make the six tiles of the "Tile n/6" captions. With tiles 612 wide
    // and 792 high, column 2 starts at x = 1224 and the upper row at y = 792.
    info->tile_columns = 3;
    info->tile_rows = 2;
    info->tile_size = {612, 792};
    document->set_KOTN_print_info(info);
  }
};

// A window controller on a real page layer, with no enclosing graph.
class ZQT_Page_Controller : public HKFN_Graphic_Document_UI {
 public:
  // Must be set before a grid button's handler is called, as it is the only page layer this
  // controller can give.
  ZQ_Root *page = nullptr;
  ZQ_Root *get_HKFN_page_layer() override { return page; }
  ZQ_Root *get_HKFN_enclosing_graph() override { return nullptr; }
};

// Looks for the graphic by identity in the list the layer's draw part keeps. A draw part of
// another class, or one without a list, also answers false, so a false answer means something only
// beside a later true one for the same layer.
bool draw_list_holds(KOT_Graphic_Master *layer, KOT_Graphic_Master *graphic) {
  auto *draw = dynamic_cast<HK_Layer_Draw *>(layer->draw_part);
  HK_Graphic_List *list = draw ? draw->get_HK_graphic_list() : nullptr;
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
    if (list->HK_graphic_at_index(i) == graphic) return true;
  return false;
}

}  // namespace page_layer_test

using namespace page_layer_test;

// A grid that was off when its overlay's lists were last built (as after
// reading a book saved without it) is drawn again once a show-grid button
// (the window's or the status bar's) turns it on.
TEST(PageLayer, ShowingTheGridPutsItBackInItsOverlaysDrawList) {
  // Each pass makes a new document, so the grid turned on in the first pass cannot make the second
  // succeed.
  for (const bool from_status_bar : {false, true}) {
    SCOPED_TRACE(from_status_bar ? "status bar" : "window");
    Page_Document p;
    ASSERT_NE(p.page(), nullptr);
    p.page()->HK_make_grid();
    KOT_Graphic_Master *grid = p.page()->get_HK_grid_graph();
    ASSERT_NE(grid, nullptr);
    auto *overlay = dynamic_cast<HK_Layer *>(p.page()->HK_background_overlay());
    ASSERT_NE(overlay, nullptr);
    // The flag goes off before the rebuild so that the new list leaves the grid out. In the other
    // order the grid would still be listed and there would be nothing for the button to put back.
    grid->draw_part->set_KOT_does_draw(0);
    overlay->HK_rebuild_part_lists_recompute(0);
    ASSERT_FALSE(draw_list_holds(overlay, grid));
    if (from_status_bar) {
      ZQ_Ref<HKFN_Document_Status_Bar> bar(
          static_cast<HKFN_Document_Status_Bar *>((new HKFN_Document_Status_Bar)->KOF_init()));
      bar->document = p.document.get();
      ZQ_Ref<HK_Button_Behavior> button(static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->KOF_init()));
      button->set_HK_stored_state(1);
      bar->HKFN_does_draw_grid_changed(button.get());
    } else {
      ZQ_Ref<ZQT_Page_Controller> ui(static_cast<ZQT_Page_Controller *>((new ZQT_Page_Controller)->KOF_init()));
      ui->page = p.page();
      ZQ_Ref<KOI_Button> button(static_cast<KOI_Button *>((new KOI_Button)->KOF_init()));
      button->set_KOI_state(1);
      ui->HKFN_does_draw_grid_changed(button.get());
    }
    EXPECT_EQ(grid->draw_part->get_KOT_does_draw(), 1);
    // The flag alone would not show that the grid is drawn again; the overlay's list must have
    // been rebuilt too.
    EXPECT_TRUE(draw_list_holds(overlay, grid));
  }
}

TEST(PageLayer, NewDocumentsHaveAStandardBackgroundAndTheGridGraphOnDemand) {
  Console_Reports reports;
  Page_Document p;
  ASSERT_NE(p.page(), nullptr);
  KOT_Graphic_Master *background = p.page()->get_HK_standard_background();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->get_KOT_owner_graphic(), p.page()->HK_background_overlay());
  // A background without an edit part passes as locked, since there is nothing to edit it through.
  EXPECT_EQ(background->edit_part ? background->edit_part->is_locked : 1, 1);
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(static_cast<HK_Graphic_Draw *>(background->draw_part)->attributes);
  ASSERT_NE(style, nullptr);
  EXPECT_NE(style->fill_mode, uint32_t(HK_FILL_NONE));
  EXPECT_EQ(style->stroke_mode, 0u);
  // The grid is made on demand: a single-coordinate graph in the
  // background overlay, not printed, in the grid colour.
  EXPECT_EQ(p.page()->get_HK_grid_graph(), nullptr);
  p.page()->HK_make_grid();
  auto *grid = dynamic_cast<HK_Single_Coordinate_Graph *>(p.page()->get_HK_grid_graph());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->get_KOT_owner_graphic(), p.page()->HK_background_overlay());
  EXPECT_EQ(grid->draw_part->get_KOT_does_print(), 0);
  ASSERT_NE(p.page()->get_HK_grid_color(), nullptr);
  auto *axis_style = static_cast<HK_Graphic_Draw *>(grid->get_HK_y_axis()->draw_part)->attributes;
  EXPECT_EQ(axis_style->stroke_color->color.component_1, p.page()->get_HK_grid_color()->color.component_1);
  const KOT_Point increments = grid->get_HK_grid_tick_increments();
  EXPECT_GT(increments.x, 0);
  EXPECT_GT(increments.y, 0);
  // Counted just before the call, so that reports from making the document and the grid do not
  // enter the comparison.
  const uint32_t before = reports.count();
  // Must never be sent to a page layer.
  p.page()->KOT_child_did_become_active(nullptr);
  EXPECT_EQ(reports.count(), before + 1);
}

// The grid's axes run in page units (72 points each), one tick a unit,
// kept so by points scales.
TEST(PageLayer, TheGridsAxesCountPageUnits) {
  Page_Document p;
  // Set before the grid is made, because its axes take their range from the view less these
  // margins. With a view from 0 to 612 the x axis would run from 9 / 72 = 0.125 to 603 / 72 =
  // 8.375.
  p.page()->set_HK_page_margins({{9, 9}, {9, 9}});
  p.page()->HK_make_grid();
  auto *grid = dynamic_cast<HK_Single_Coordinate_Graph *>(p.page()->get_HK_grid_graph());
  ASSERT_NE(grid, nullptr);
  auto *master = static_cast<KOT_View_Master *>(p.document->get_KOT_page_widget());
  const KOT_Rectangle view = master->get_KOT_coordinate_layer()->get_KOT_view_rectangle();
  // The two margins of 9 take 18 points; a narrower view would leave the axis no range.
  ASSERT_GT(view.maximum.x - view.minimum.x, 18);
  struct Row {
    KOT_Graphic_Master *axis;
    double low, high;
  } const rows[] = {{grid->get_HK_x_axis(), view.minimum.x + 9, view.maximum.x - 9},
                    {grid->get_HK_y_axis(), view.minimum.y + 9, view.maximum.y - 9}};
  for (const Row &row : rows) {
    HK_Axis_Source *source = HK_axis_source_of(row.axis);
    ASSERT_NE(source, nullptr);
    EXPECT_DOUBLE_EQ(source->get_HK_axis_minimum(), row.low / 72);
    EXPECT_DOUBLE_EQ(source->get_HK_axis_maximum(), row.high / 72);
    EXPECT_DOUBLE_EQ(source->get_HK_tick_increment(), 1);
    EXPECT_NE(dynamic_cast<HK_Points_Scale *>(HK_axis_draw_of(row.axis)->get_HK_axis_autoscaler()), nullptr);
  }
}

// A graph attached to a widget of the page asks these three by name.
TEST(PageLayer, AttachedGraphsFindTheUnitScaleTheGridGraphAndTheMagnifierByName) {
  Page_Document p;
  ASSERT_NE(p.page(), nullptr);
  auto ask = [&](const char *name) {
    // Starts as an address no object has, so a null answer proves that the call wrote its result
    // and did not just leave the variable alone.
    ZQ_Root *answer = reinterpret_cast<ZQ_Root *>(1);
    EXPECT_TRUE(p.page()->KOF_perform_selector_with_arguments(KOF_selector_from_name(name), "@", nullptr, &answer))
        << name;
    return answer;
  };
  // Asked before the grid exists: the selector is still answered, with null.
  EXPECT_EQ(ask("get_HK_page_enclosing_graph"), nullptr);
  p.page()->HK_make_grid();
  ASSERT_NE(p.page()->get_HK_grid_graph(), nullptr);
  EXPECT_EQ(ask("get_HK_page_enclosing_graph"), p.page()->get_HK_grid_graph());
  EXPECT_EQ(ask("get_HK_page_unit_scale"), p.page()->get_HK_position_readout());
  EXPECT_EQ(ask("get_HK_page_magnifier"), p.page()->get_HK_magnification());
}

TEST(PageLayer, GridTitlesNameTheTileAndThePage) {
  Page_Document p;
  p.tile();
  ZQ_Ref<ZQT_Grid_Double> grid(new ZQT_Grid_Double);
  grid->KOF_init();
  ZQ_Ref<HK_Recording_Context> context((new HK_Recording_Context)->KOF_init());
  // Rows count up from the bottom, captions down from the top. Column 0, row 1 is tile (2 - 1 - 1)
  // * 3 + 0 + 1 = 1, shown as (1, 1); column 2, row 0 is (2 - 1 - 0) * 3 + 2 + 1 = 6, shown as (3,
  // 2). The expected corner is the tile's own corner plus a margin of 72.
  struct Case {
    uint32_t column, row;
    const char *caption;
    KOT_Point minimum;
  } cases[] = {{0, 1, "Tile 1/6 (1, 1); ", {72, 792 + 72}}, {2, 0, "Tile 6/6 (3, 2); ", {2 * 612 + 72, 72}}};
  for (const Case &c : cases) {
    context->tile_column = c.column;
    context->tile_row = c.row;
    p.page()->HK_update_grid_graph_for_context(grid.get(), context.get());
    EXPECT_EQ(grid->title, std::string(c.caption) + "Page 1/1");
    EXPECT_DOUBLE_EQ(grid->frame.minimum.x, c.minimum.x) << c.caption;
    EXPECT_DOUBLE_EQ(grid->frame.minimum.y, c.minimum.y) << c.caption;
    // The tile's width less a margin of 72 on both sides: 612 - 144 = 468.
    EXPECT_DOUBLE_EQ(grid->frame.maximum.x - grid->frame.minimum.x, 612 - 144) << c.caption;
  }
  EXPECT_EQ(grid->autoscales, 2);
  // Not tiled (no context): the page's frame inset by the margins.
  p.document->KOTN_show_page(0);
  p.page()->HK_update_grid_graph_for_context(grid.get(), nullptr);
  EXPECT_EQ(grid->title, "Background Page");
  // The solid border style marks the caption and autoscales only the first tile.
  p.page()->set_HK_tile_border_style(HK_TILE_BORDER_SOLID);
  context->tile_column = 1;
  context->tile_row = 0;
  p.page()->HK_update_grid_graph_for_context(grid.get(), context.get());
  // The two tiles above and the call without a context make 3; tile 5 under the solid border adds
  // none.
  EXPECT_EQ(grid->autoscales, 3);
  // The first character is the border style's mark. Column 1, row 0 gives tile (2 - 1 - 0) * 3 + 1
  // + 1 = 5, shown as (2, 2).
  EXPECT_EQ(grid->title.substr(1), "Tile 5/6 (2, 2); Background Page");
}

TEST(PageLayer, TiledUnderlayDrawsOnlyWhenTheUpdateSpansTiles) {
  Page_Document p;
  p.tile();
  KOT_Graphic_Master *background = p.page()->get_HK_standard_background();
  ASSERT_NE(background, nullptr);
  ZQ_Ref<HK_Recording_Context> context((new HK_Recording_Context)->KOF_init());
  ASSERT_EQ(background->draw_part->does_draw, 1);
  context->culling = 0;
  // 600 is below the tile's width of 612 and 700 below its height of 792, so the underlay records
  // nothing and leaves the background's flag on for the main pass.
  context->bounds = {{10, 10}, {600, 700}};  // inside the first tile
  p.page()->HK_draw_page_underlay(context.get());
  EXPECT_EQ(context->get_HK_recorded_calls()->length, 0u);
  EXPECT_EQ(background->draw_part->does_draw, 1);
  // 1000 lies past 612, so the update touches columns 0 and 1, and the underlay draws the
  // background itself.
  context->bounds = {{10, 10}, {1000, 700}};  // two columns
  p.page()->HK_draw_page_underlay(context.get());
  EXPECT_GT(context->get_HK_recorded_calls()->length, 0u);
  EXPECT_EQ(background->draw_part->does_draw, 0);  // drawn per tile, not again in the main pass
  // The walk over the tiles must not leave the context on the last column it drew.
  EXPECT_EQ(context->tile_column, 0u);
  // The overlay call turns the background's flag on again, so underlay and overlay have to come as
  // a pair; without it the background would stay off for later draws.
  p.page()->HK_draw_page_overlay(context.get());
  EXPECT_EQ(background->draw_part->does_draw, 1);
}

// A page image cache that counts the stale passes asked of it.
class ZQT_Stale_Counting_Cache : public KOT_Page_Image_Cache {
 public:
  int stale_passes = 0;
  void KOT_cache_stale() override { ++stale_passes; }
};

TEST(PageLayer, AScreenUnderlayOfAFullyCachedPageRendersTheStaleGraphicsFirst) {
  Page_Document p;
  HK_Page_Layer *page = p.page();
  ZQ_Ref<ZQT_Stale_Counting_Cache> cache(static_cast<ZQT_Stale_Counting_Cache *>((new ZQT_Stale_Counting_Cache)->KOF_init()));
  page->set_KOT_page_image_cache(cache.get());
  ZQ_Ref<HK_Recording_Context> context((new HK_Recording_Context)->KOF_init());
  struct Row { uint32_t mode; uint8_t printing; int passes; };
  // Only the fully cached mode on screen asks for a stale pass; printing in that same mode does
  // not, nor do the other two modes.
  for (const Row &row : {Row{KOT_PAGE_CACHE_ALL, 0, 1}, Row{KOT_PAGE_CACHE_ALL, 1, 0}, Row{KOT_PAGE_CACHE_NONE, 0, 0},
                         Row{KOT_PAGE_CACHE_REFRESHED, 0, 0}}) {
    cache->stale_passes = 0;
    page->set_KOT_page_cache_mode(row.mode);
    context->is_printing = row.printing;
    page->HK_draw_page_underlay(context.get());
    EXPECT_EQ(cache->stale_passes, row.passes) << "mode " << row.mode << " printing " << int(row.printing);
  }
  page->set_KOT_page_cache_mode(KOT_PAGE_CACHE_NONE);
}

TEST(PageLayer, PageGraphicsAreRemarkedOncePerDocumentUnlessForced) {
  Page_Document p;
  HK_Page_Layer *page = p.page();
  KOT_Graphic_Master *background = page->get_HK_standard_background();
  ASSERT_NE(background, nullptr);
  // Making the document may already have re-marked the graphics. If so, the first view-only call
  // below does nothing and the lock stays off; if the count is still 0, that call acts and locks
  // the background.
  const uint32_t start = page->get_HK_grid_warning_count();
  // Unlocking is the probe: a pass that really re-marks the graphics locks the background again.
  background->edit_part->is_locked = 0;
  page->HK_update_page_graphics(HK_PAGE_GRAPHICS_VIEW_ONLY);
  EXPECT_EQ(background->edit_part->is_locked, start == 0 ? 1 : 0);
  background->edit_part->is_locked = 0;
  page->HK_update_page_graphics(HK_PAGE_GRAPHICS_VIEW_ONLY);
  EXPECT_EQ(background->edit_part->is_locked, 0);  // acted once only
  page->HK_update_page_graphics(HK_PAGE_GRAPHICS_FORCED);
  EXPECT_EQ(background->edit_part->is_locked, 1);
  // Holds whichever call did the first pass: the forced one does not push the count past 1.
  EXPECT_EQ(page->get_HK_grid_warning_count(), 1u);
}

// A grid read without a page grid colour keeps its own colours: the page
// takes the y axis's colour as grid colour.
TEST(PageLayer, RemarkingAGridWithoutAGridColourTakesTheYAxisColour) {
  Page_Document p;
  HK_Page_Layer *page = p.page();
  page->HK_make_grid();
  auto *grid = dynamic_cast<HK_Single_Coordinate_Graph *>(page->get_HK_grid_graph());
  ASSERT_NE(grid, nullptr);
  KOT_Color_Value *axis = static_cast<HK_Graphic_Draw *>(grid->get_HK_y_axis()->draw_part)->attributes->stroke_color;
  ASSERT_NE(axis, nullptr);
  // Three different components, so that a colour copied in the wrong order or from elsewhere would
  // show.
  axis->color = KOT_Color_Record{0, 0.2f, 0.4f, 0.6f, 1, 0, 0, -1};
  // Making the grid sets a page grid colour, so it is cleared afterwards to reach the state this
  // test is about.
  page->set_HK_grid_color(nullptr);
  page->HK_update_page_graphics(HK_PAGE_GRAPHICS_FORCED);
  ASSERT_NE(page->get_HK_grid_color(), nullptr);
  EXPECT_FLOAT_EQ(page->get_HK_grid_color()->color.component_2, 0.4f);
  EXPECT_FLOAT_EQ(axis->color.component_1, 0.2f) << "the axis keeps its colour";
}

TEST(PageLayer, TiledPrintingLabelsTheReadoutForTheFacility) {
  Page_Document p;
  p.tile();
  auto *master = static_cast<KOT_View_Master *>(p.document->get_KOT_page_widget());
  auto *display = static_cast<HK_Display_Layer *>(master->get_KOT_display_layer());
  HK_Coordinate_Value_Writer *writer = display->get_HK_display_mapping()->get_HK_coordinate_value_writer();
  ASSERT_NE(writer, nullptr);
  p.page()->HK_prepare_page_for_print_info(p.document->get_KOTN_print_info());
  const KOF_Widestring *x = writer->get_HK_x_axis_name();
  // Three units for two characters: a T, then an italic mathematical x (U+1D465), which UTF-16
  // stores as the pair D835 DC65. The y axis's name differs only in its last unit, DC66 for
  // U+1D466.
  ASSERT_EQ(x->length, 3u);
  EXPECT_EQ(x->characters[0], uint32_t('T'));
  EXPECT_EQ(x->characters[1], 0xD835u);
  EXPECT_EQ(x->characters[2], 0xDC65u);
  EXPECT_EQ(writer->get_HK_y_axis_name()->characters[2], 0xDC66u);
}

TEST(PageLayer, AdoptingAPrintInfoLaysThePageOutAndRedisplaysIt) {
  Page_Document p;
  p.tile();
  ZQ_Ref<ZQT_Counting_View> view(new ZQT_Counting_View);
  view->KOI_init_with_frame({{0, 0}, {100, 100}});
  HK_Page_Layer *page = p.page();
  ZQ_Root *saved = page->get_KOT_host_view();
  page->set_KOT_host_view(view.get());
  auto *master = static_cast<KOT_View_Master *>(p.document->get_KOT_page_widget());
  auto *display = static_cast<HK_Display_Layer *>(master->get_KOT_display_layer());
  HK_Coordinate_Value_Writer *writer = display->get_HK_display_mapping()->get_HK_coordinate_value_writer();
  ASSERT_NE(writer, nullptr);
  // Anything but a print info is ignored.
  page->KOT_reset_display_requests();
  page->HK_apply_print_info(view.get());
  EXPECT_EQ(view->displays, 0);
  page->HK_apply_print_info(p.document->get_KOTN_print_info());
  EXPECT_EQ(view->displays, 1);
  ASSERT_EQ(writer->get_HK_x_axis_name()->length, 3u);
  EXPECT_EQ(writer->get_HK_x_axis_name()->characters[0], uint32_t('T'));
  // The view is declared after the document and so released first; with the saved host back, the
  // document's teardown does not work on the double.
  page->set_KOT_host_view(saved);
}

TEST(PageLayer, DisplayAllTwiceBeforeADrawDisplaysOnce) {
  Page_Document p;
  ZQ_Ref<ZQT_Counting_View> view(new ZQT_Counting_View);
  view->KOI_init_with_frame({{0, 0}, {100, 100}});
  HK_Page_Layer *page = p.page();
  ZQ_Root *saved = page->get_KOT_host_view();
  page->set_KOT_host_view(view.get());
  page->KOT_reset_display_requests();
  page->KOT_display_all();
  // Merged with the request before it, which stays outstanding until the reset below; only then
  // does another display-all reach the view.
  page->KOT_display_all();
  EXPECT_EQ(view->displays, 1);
  page->KOT_reset_display_requests();
  page->KOT_display_all();
  EXPECT_EQ(view->displays, 2);
  // Incremental display off: a rectangle marks the host view at once.
  page->set_HK_does_display_incrementally(0);
  // Reaches the view although the display-all before it has not been reset, so merging does not
  // hold back this path.
  page->HK_display_rect({{0, 0}, {10, 10}});
  EXPECT_EQ(view->displays, 3);
  page->set_KOT_host_view(saved);
}

TEST(PageLayer, OnThePageViewServerAnEditPartsRedisplayIsOnlyCounted) {
  Page_Document p;
  ZQ_Ref<ZQT_Counting_View> view(new ZQT_Counting_View);
  view->KOI_init_with_frame({{0, 0}, {100, 100}});
  HK_Page_Layer *page = p.page();
  KOT_Graphic_Master *graphic = page->get_HK_standard_background();
  ASSERT_NE(graphic, nullptr);
  ZQ_Root *saved = page->get_KOT_host_view();
  page->set_KOT_host_view(view.get());
  ZQ_Ref<KOT_User_Facility> server((new KOT_User_Facility)->KOT_init_with_kind(KOT_FACILITY_REMOTE));
  KOT_User_Facility *kept = p.document->user_facility;
  p.document->user_facility = server.get();
  page->KOT_reset_display_requests();
  // With incremental display off a redisplay would normally mark the host view at once, so a count
  // of 0 below is owed to the remote facility.
  page->set_HK_does_display_incrementally(0);
  // A recognizable rectangle: its upper y must still be 4 afterwards, showing that the graphic's
  // frame was not merged into it.
  HK_page_set_pending_display_rect(page, {{1, 2}, {3, 4}});
  HK_page_display_graphic_frame(page, graphic);
  EXPECT_EQ(page->get_KOT_display_request_count(), 1u);
  EXPECT_EQ(view->displays, 0);
  EXPECT_EQ(page->get_HK_pending_display_rect().maximum.y, 4);
  // The document must get its own facility back before server, a local released ahead of the
  // document, is gone.
  p.document->user_facility = kept;
  page->set_KOT_host_view(saved);
}

TEST(PageLayer, FittingTheWindowToThePageFitsTheBackground) {
  Page_Document p;
  auto *master = static_cast<KOT_View_Master *>(p.document->get_KOT_page_widget());
  // Set before the fit, which takes the page's size from this rectangle; it starts at the origin,
  // so the maxima checked below are also the width and height.
  master->get_KOT_coordinate_layer()->set_KOT_view_rectangle({{0, 0}, {300, 200}});
  p.document->HK_fit_window_to_page();
  EXPECT_DOUBLE_EQ(p.document->get_HK_page_view()->KOI_bounds.maximum.x, 300);
  KOT_Graphic_Master *background = p.page()->get_HK_standard_background();
  ASSERT_NE(background, nullptr);
  EXPECT_DOUBLE_EQ(background->bounds_part->bounds.frame.maximum.x, 300);
  EXPECT_DOUBLE_EQ(background->bounds_part->bounds.frame.maximum.y, 200);
}
