// The tool palette's cells: the look each operation gives (frame emphasis,
// the disabled image's opacity), the tool each cell number shows, and the
// palette's presentations without their template books.
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_magnifier_tool.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_dynamic.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_image.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/panels/hk_graphic_selector.h"
#include "engine/panels/hkfn_graphic_selector_cell.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <string>

namespace graphic_selector_cell_test {

// A page holding one cell group (a frame and an image) whose public
// object is a cell state not yet placed.
struct Cell_Scene {
  // Members are destroyed in reverse order, so this scope outlives the document, index and state
  // declared after it.
  Shared_Facility_Scope shared;
  // Read before the constructor body switches the mode, so the destructor can put the earlier
  // value back.
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<HK_Graphic_Document> document;
  // These three are plain pointers that the scene does not release. They stay null when the
  // constructor gives up early, and the state is then empty too, so a test must assert the cell
  // before it uses anything else.
  KOT_Graphic_Master *cell = nullptr;
  KOT_Graphic_Master *frame = nullptr;
  KOT_Graphic_Master *image = nullptr;
  ZQ_Ref<HK_Simple_Content_Index> index;
  ZQ_Ref<HKFN_Graphic_Selector_Cell_State> state;

  // Works from the outside in: the page's active layer, a content index over it, the cell
  // registered there, then the cell's two graphics and its state. A failed lookup ends the
  // construction quietly.
  Cell_Scene() {
    // Comes before any graphic is made, because frame_emphasis() reads the frame's edit part and
    // dereferences it without a null check.
    KOT_set_run_mode(1);
    document = ZQ_Ref<HK_Graphic_Document>(HK_new_white_page_document(640, 80));
    auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
    KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
    auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
    if (!layer) return;
    index = ZQ_Ref<HK_Simple_Content_Index>((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    cell = HKFN_Graphic_Selector_Cell_State::HK_make_master_with_parent(layer);
    if (!cell) return;
    index->HK_register_graphic(cell);
    HK_Graphic_List *list = static_cast<HK_Group_Source *>(cell->source_part)->get_HK_graphic_list();
    frame = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(cell);
    // The corners give a 38 by 38 square centred on (20, 60), the centre of cell 1 on a 640 by 80
    // panel. The image below is 32 by 32 about the same centre, leaving a margin of 3 on each
    // side.
    frame->source_part->HK_set_frame({{1, 41}, {39, 79}});
    list->HK_add_graphic(frame);  // the group keeps the making reference
    image = HK_Image::HK_class_information()->HK_new_graphic_with_parent(cell);
    image->source_part->HK_set_frame({{4, 44}, {36, 76}});
    list->HK_add_graphic(image);
    state = ZQ_Ref<HKFN_Graphic_Selector_Cell_State>(
        static_cast<HKFN_Graphic_Selector_Cell_State *>((new HKFN_Graphic_Selector_Cell_State)->KOF_init()));
    // The state is given nothing but this master, so it has to find the frame and the image
    // through the cell.
    state->set_KOT_graphic_master(cell);
  }
  // The body runs before the members are destroyed, so the document and its graphics are released
  // in the restored mode.
  ~Cell_Scene() { KOT_set_run_mode(saved_mode); }

  uint32_t frame_emphasis() const { return static_cast<HK_Graphic_Edit *>(frame->edit_part)->get_HK_emphasis_mode(); }
  float image_alpha() const { return static_cast<HK_Image_Draw *>(image->draw_part)->get_HK_image_alpha(); }
};

// The descriptor a class answers by name.
HK_Kind_Descriptor *descriptor_of(const char *class_name) {
  // Looking the class up by name needs no header for it. The result is null when the class is not
  // loaded, does not answer the message, or answers with some other type.
  ZQ_Class *cls = KOF_class_from_name(class_name);
  ZQ_Root *answer = nullptr;
  // The "@" says that the answer is an object, which is why it is received in a ZQ_Root pointer.
  if (!cls || !cls->KOF_perform_selector_with_arguments(ZQ_SEL("HK_kind_descriptor"), "@", nullptr, &answer))
    return nullptr;
  return dynamic_cast<HK_Kind_Descriptor *>(answer);
}

}  // namespace graphic_selector_cell_test

using namespace graphic_selector_cell_test;

TEST(GraphicSelectorCell, EachLookSetsItsFrameEmphasisOnce) {
  Cell_Scene scene;
  ASSERT_NE(scene.cell, nullptr);
  struct Row {
    void (HKFN_Graphic_Selector_Cell_State::*show)();
    uint32_t look;
    uint32_t emphasis;
  };
  // The disabled row must stay last: the checks after the loop expect the scene to be left in that
  // look.
  const Row rows[] = {
      {&HKFN_Graphic_Selector_Cell_State::HKFN_show_normal, HKFN_CELL_LOOK_NORMAL, 2},
      {&HKFN_Graphic_Selector_Cell_State::HKFN_show_selected_locked, HKFN_CELL_LOOK_SELECTED_LOCKED, 6},
      {&HKFN_Graphic_Selector_Cell_State::HKFN_show_selected, HKFN_CELL_LOOK_SELECTED, 5},
      {&HKFN_Graphic_Selector_Cell_State::HKFN_show_hover, HKFN_CELL_LOOK_HOVER, 4},
      {&HKFN_Graphic_Selector_Cell_State::HKFN_show_disabled, HKFN_CELL_LOOK_DISABLED, 8},
  };
  // What each emphasis code leaves in an edit part of its own.
  KOT_Graphic_Master *reference = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(scene.cell);
  // The reference rectangle is never added to the group's list, so this holder has to release it.
  ZQ_Ref<KOT_Graphic_Master> held(reference);
  auto *reference_edit = static_cast<HK_Graphic_Edit *>(reference->edit_part);
  for (const Row &row : rows) {
    (scene.state.get()->*row.show)();
    // The expected value is read back from a second edit part given the same code, so the
    // comparison holds even if a part reports a code in another form.
    reference_edit->HK_set_emphasis(row.emphasis);
    EXPECT_EQ(scene.state->get_HKFN_look(), row.look);
    EXPECT_EQ(scene.frame_emphasis(), reference_edit->get_HK_emphasis_mode()) << row.look;
  }
  // The disabled image is dimmed; asking for the look it has changes nothing.
  EXPECT_FLOAT_EQ(scene.image_alpha(), 0.4f);
  // Changes the frame without telling the state, whose look is still disabled. If the repeated
  // call below applied its look again, the emphasis would go back to that of code 8 and no longer
  // equal the value saved here.
  static_cast<HK_Graphic_Edit *>(scene.frame->edit_part)->HK_set_emphasis(5);
  const uint32_t other = scene.frame_emphasis();
  scene.state->HKFN_show_disabled();
  EXPECT_EQ(scene.frame_emphasis(), other);
}

TEST(GraphicSelectorCell, ADisabledCellIgnoresHitsAndHovers) {
  Cell_Scene scene;
  ASSERT_NE(scene.cell, nullptr);
  scene.state->HKFN_show_disabled();
  // The unhover comes last, so a cell that wrongly left its disabled look at any of the three
  // steps would be likely to end in another one.
  scene.state->performHover();
  scene.state->performHit();
  scene.state->performUnhover();
  EXPECT_EQ(scene.state->get_HKFN_look(), uint32_t(HKFN_CELL_LOOK_DISABLED));
  EXPECT_EQ(scene.frame_emphasis(), 8u);
}

TEST(GraphicSelectorCell, CellNumbersShowTheBuiltInToolsThenTheSlots) {
  Shared_Facility_Scope shared;
  ZQ_Ref<HKFN_Graphic_Selector> selector(static_cast<HKFN_Graphic_Selector *>(
      (new HKFN_Graphic_Selector)->KOT_init_with_host_attachment_list_variant(nullptr, 0)));
  ASSERT_NE(selector.get(), nullptr);
  // Starts at a value no check expects, so the first comparison with 0 proves that the call wrote
  // the variant.
  uint32_t variant = 99;
  EXPECT_EQ(HKFN_Graphic_Selector_Cell_State::HKFN_descriptor_for_selector_cell_variant(selector.get(), 1, &variant),
            descriptor_of("HK_Layer_Edit"));
  EXPECT_EQ(variant, 0u);
  EXPECT_EQ(HKFN_Graphic_Selector_Cell_State::HKFN_descriptor_for_selector_cell_variant(selector.get(), 2, &variant),
            HK_Magnifier_Tool::HK_kind_descriptor());
  EXPECT_EQ(variant, 0u);
  // A dynamic slot shows the dynamic kind's tool.
  EXPECT_EQ(HKFN_Graphic_Selector_Cell_State::HKFN_descriptor_for_selector_cell_variant(selector.get(), 40, &variant),
            HK_Dynamic_Edit::HK_kind_descriptor());
  EXPECT_EQ(variant, 0u);
}

TEST(GraphicSelectorCell, PresentationsWithoutTheirBooksReportAndBuildNothing) {
  Shared_Facility_Scope shared;
  ZQ_Temporary_Folder empty{"selector_without_books"};
  // Keeps its own copy of the directory's text, so it can be restored whatever the setter does
  // with the old string.
  ZQ_Ref<KOF_String> saved_root(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  ZQ_Ref<KOF_String> root(KOF_new_string(empty.path()));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  ZQ_Ref<HKFN_Graphic_Selector> selector(static_cast<HKFN_Graphic_Selector *>(
      (new HKFN_Graphic_Selector)->KOT_init_with_host_attachment_list_variant(nullptr, 0)));
  // Counting begins after the selector is made, so only reports from the presentation calls are
  // included.
  Console_Reports reports;
  // Asking for no presentation is not an error and adds no report; the popover and the panel
  // window then add one each, giving 2.
  selector->HKFN_setup_presentation(HKFN_REQUEST_NONE);
  EXPECT_EQ(reports.count(), 0u);
  selector->HKFN_setup_presentation(HKFN_REQUEST_POPOVER);
  selector->HKFN_show_panel_window();
  EXPECT_EQ(reports.count(), 2u);
  // A failed presentation must leave no partial result: no content view, no owning window and no
  // shown flag.
  EXPECT_EQ(selector->get_KOT_content_view(), nullptr);
  EXPECT_EQ(selector->get_KOT_owner(), nullptr);
  EXPECT_EQ(selector->get_HKFN_is_shown(), 0u);
  // The directory belongs to the loader class, not to this test, so later tests would look in the
  // empty folder without this. The checks above are EXPECTs, which let a failing run still get
  // here; a failing ASSERT would return first.
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
}
