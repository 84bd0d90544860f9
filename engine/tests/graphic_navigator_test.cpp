// The graphic navigator: the depth-first walk over a page's inspectable
// graphics with outline numbers, the rows' titles and hover messages, the
// rebuild sizing the content to its rows, and what the panel does without
// its template.
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_navigator_base.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/panels/hkfn_graphic_navigator.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace graphic_navigator_test {

// A white page whose active layer holds the graphics a test adds.
struct Page_Scene {
  // Declared first and so destroyed last: the document and the index are released while the shared
  // facilities still exist.
  Shared_Facility_Scope shared;
  // This initializer runs before the constructor's body changes the run mode, so it keeps the mode
  // that the destructor puts back.
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<HK_Graphic_Document> document;
  // The view and the layer are borrowed from the document and stay usable only as long as the
  // scene holds it.
  KOT_View_Master *view = nullptr;
  KOT_Graphic_Master *layer = nullptr;
  ZQ_Ref<HK_Simple_Content_Index> index;

  // Each step is taken only if the one before it gave something, so a failure leaves the layer
  // null instead of crashing here. Tests that check the layer first then stop with a clear
  // failure.
  Page_Scene() {
    KOT_set_run_mode(1);
    document = ZQ_Ref<HK_Graphic_Document>(HK_new_white_page_document(400, 300));
    view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
    KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
    layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
    if (layer) index = ZQ_Ref<HK_Simple_Content_Index>((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    // What the page holds already (its background) is left out of the
    // outline.
    ZQ_Ref<HK_Navigator_Base> walk(static_cast<HK_Navigator_Base *>((new HK_Navigator_Base)->KOF_init()));
    walk->set_HK_view_master(view);
    // The walk starts from the view master, so that is set first, and clearing the bounds puts the
    // walk at its beginning.
    walk->HK_clear_bounds();
    // The entries are gathered first and switched off afterwards, because the walk itself goes by
    // whether an edit is inspectable, and changing that midway could alter what it returns next.
    std::vector<KOT_Graphic_Edit *> present;
    while (ZQ_Root *entry = walk->HK_next_inspectable_edit()) present.push_back(dynamic_cast<KOT_Graphic_Edit *>(entry));
    for (KOT_Graphic_Edit *edit : present)
      if (edit) edit->set_KOT_is_inspectable(0);
  }
  ~Page_Scene() { KOT_set_run_mode(saved_mode); }

  // Without an argument the rectangle is registered in the layer's index and becomes a top-level
  // entry. With one it goes into that group's list instead, and not into the index.
  KOT_Graphic_Master *rectangle(KOT_Graphic_Master *parent_list_owner = nullptr) {
    KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer);
    g->source_part->HK_set_frame({{10, 10}, {60, 40}});
    if (parent_list_owner) add_to_group(parent_list_owner, g);
    else index->HK_register_graphic(g);
    return g;
  }
  KOT_Graphic_Master *group() {
    KOT_Graphic_Master *g = HK_Group::HK_class_information()->HK_new_graphic_with_parent(layer);
    index->HK_register_graphic(g);
    return g;
  }
  // The cast is unchecked, so the first argument has to be a graphic made by group(), whose source
  // part is a group source.
  static void add_to_group(KOT_Graphic_Master *group, KOT_Graphic_Master *child) {
    // The group keeps the making reference.
    static_cast<HK_Group_Source *>(group->source_part)->get_HK_graphic_list()->HK_add_graphic(child);
  }
};

// A missing text gives a marker of its own, so a null title cannot pass for an empty one in a
// comparison.
std::string utf8(KOF_Widestring *text) { return text ? text->KOF_utf8_value() : std::string("<nil>"); }

// The rows the walk gives, each as its row title.
std::vector<std::string> rows_of(HK_Navigator_Base *navigator) {
  std::vector<std::string> rows;
  // This starts the walk afresh, so the function can be called repeatedly on one navigator.
  navigator->HK_clear_bounds();
  ZQ_Ref<KOF_Unsigned_Array> page_path((new KOF_Unsigned_Array)->KOF_init_with_capacity(1));
  // The page's own row has no edit. It is asked for with a null entry and the path {0}, and its
  // title is kept as it is: the trimming below would cut "Graphic View" to "Graphic".
  KOF_unsigned_array_append(page_path.get(), 0);
  ZQ_Ref<KOF_Widestring> first(HKFN_Graphic_Navigator_Cell_State::HKFN_new_title_for_edit_path(nullptr, page_path.get()));
  rows.push_back(utf8(first.get()));
  // The title is made inside the loop because the index path is the navigator's own and belongs to
  // the entry just returned; a further step would move it on.
  while (ZQ_Root *entry = navigator->HK_next_inspectable_edit()) {
    ZQ_Ref<KOF_Widestring> title(
        HKFN_Graphic_Navigator_Cell_State::HKFN_new_title_for_edit_path(entry, navigator->get_HK_index_path()));
    std::string text = utf8(title.get());
    // The size-state mark (after the last blank, not a number) is not what
    // these tests look at.
    const size_t blank = text.rfind(' ');
    // What follows the last blank is cut only if it holds something other than digits and dots. A
    // row "1 x" becomes "1", while an arrow followed by "2" keeps its number.
    if (blank != std::string::npos && text.find_first_not_of("0123456789.", blank + 1) != std::string::npos)
      text.erase(blank);
    rows.push_back(text);
  }
  return rows;
}

}  // namespace graphic_navigator_test

using namespace graphic_navigator_test;

// A path holds one count per level. {2, 1, 4} reads "2.1.4", while {3, 0} reads "3", because a
// last level still at zero has counted no child yet. For the same reason {0} gives an empty
// number.
TEST(GraphicNavigator, OutlineNumbersCountEachLevelAndDropAnOpenGroupingsZero) {
  const struct {
    std::vector<uint32_t> path;
    const char *number;
  } cases[] = {{{3, 2}, "3.2"}, {{3, 0}, "3"}, {{1}, "1"}, {{2, 1, 4}, "2.1.4"}, {{0}, ""}};
  for (const auto &c : cases)
    EXPECT_EQ(HK_Navigator_Base::HK_outline_number(c.path.data(), uint32_t(c.path.size())), c.number);
  // A path of length 0 is a caller's error: it yields an empty number and a line on the error
  // stream, and the null pointer is not read.
  std::string said = stderr_of([] { EXPECT_EQ(HK_Navigator_Base::HK_outline_number(nullptr, 0), ""); });
  EXPECT_EQ(said, "Nesting should never be empty.\n");
}

TEST(GraphicNavigator, TwoEntriesAndAnOpenGroupingGiveFourRowsAndCollapsingItThree) {
  Page_Scene scene;
  ASSERT_NE(scene.layer, nullptr);
  scene.rectangle();
  // The grouping is the second entry, so its child is numbered 2.1 while it is open. The escapes
  // in the expected rows are the down and right triangles, each followed by the selector asking
  // for their text form.
  KOT_Graphic_Master *grouping = scene.group();
  scene.rectangle(grouping);
  // Not inspectable: no row, no number, and its children are not listed.
  KOT_Graphic_Master *hidden = scene.group();
  // The hidden group is added last with a child of its own, so if it were listed there would be a
  // row 3 or 3.1.
  hidden->get_KOT_edit_part()->set_KOT_is_inspectable(0);
  scene.rectangle(hidden);
  ZQ_Ref<HK_Navigator_Base> navigator(static_cast<HK_Navigator_Base *>((new HK_Navigator_Base)->KOF_init()));
  navigator->set_HK_view_master(scene.view);
  EXPECT_EQ(rows_of(navigator.get()),
            (std::vector<std::string>{"Graphic View", "1", "\u25BC\uFE0E 2", "2.1"}));
  // Hiding the children takes away only the rows below the grouping; the grouping keeps its number
  // and its arrow changes direction.
  grouping->get_KOT_edit_part()->set_KOT_hides_children(1);
  EXPECT_EQ(rows_of(navigator.get()), (std::vector<std::string>{"Graphic View", "1", "\u25B6\uFE0E 2"}));
  // Walked to its end the walk starts again alike.
  EXPECT_EQ(rows_of(navigator.get()), (std::vector<std::string>{"Graphic View", "1", "\u25B6\uFE0E 2"}));
  // After the last entry the navigator has no current edit, which is the state the next walk
  // starts from.
  EXPECT_EQ(navigator->get_HK_current_edit(), nullptr);
}

TEST(GraphicNavigator, APageWithoutInspectableGraphicsIsOneRow32PointsHigh) {
  Page_Scene scene;
  // The page does hold a graphic, so the single row shows that inspectable entries are counted and
  // not graphics.
  KOT_Graphic_Master *plain = scene.rectangle();
  plain->get_KOT_edit_part()->set_KOT_is_inspectable(0);
  ZQ_Ref<HKFN_Graphic_Navigator> navigator(static_cast<HKFN_Graphic_Navigator *>((new HKFN_Graphic_Navigator)->KOF_init()));
  // The content starts 600 high, so a height of 32 can only come from the rebuild.
  ZQ_Ref<KOI_View> content(static_cast<KOI_View *>((new KOI_View)->KOI_init_with_frame({{0, 0}, {200, 600}})));
  navigator->set_HKFN_navigator_view(content.get());
  navigator->set_HK_view_master(scene.view);
  EXPECT_EQ(navigator->HKFN_row_count(), 1u);
  navigator->HK_clear_bounds();
  EXPECT_EQ(content->get_KOI_frame().maximum.y - content->get_KOI_frame().minimum.y, 32);
  EXPECT_EQ(navigator->get_HKFN_display_state(), uint32_t(HKFN_NAVIGATOR_REBUILD));
  // Two inspectable graphics: three rows, 96 points.
  scene.rectangle();
  scene.rectangle();
  navigator->HK_clear_bounds();
  EXPECT_EQ(content->get_KOI_frame().maximum.y, 96);
  // Hidden, the navigator does nothing on a rebuild request; shown again
  // it rebuilds.
  navigator->set_HK_is_showing(0);
  EXPECT_EQ(navigator->get_HKFN_display_state(), uint32_t(HKFN_NAVIGATOR_IDLE));
  EXPECT_EQ(navigator->HK_navigator_needs_clear(), 0) << "hidden, a clear has nothing to do";
  // This graphic is added while the navigator is hidden, so the rebuild request leaves the height
  // at 96. Showing it again rebuilds without another request: one page row and three graphics give
  // 4 x 32 = 128.
  scene.rectangle();
  navigator->HK_clear_bounds();
  EXPECT_EQ(content->get_KOI_frame().maximum.y, 96);
  navigator->set_HK_is_showing(1);
  EXPECT_EQ(content->get_KOI_frame().maximum.y, 128);
  EXPECT_EQ(navigator->HK_navigator_needs_clear(), 1);
  // Cleared: one row, following no page.
  navigator->set_HKFN_display_state(HKFN_NAVIGATOR_CLEAR);
  navigator->HK_clear_bounds();
  EXPECT_EQ(content->get_KOI_frame().maximum.y, 32);
  EXPECT_EQ(navigator->get_HK_view_master(), nullptr);
  EXPECT_EQ(navigator->get_HK_is_showing(), 0);
}

// The message depends on the edit's state as well as on the two flags, so the same edit is asked
// before and after a change.
TEST(GraphicNavigator, HoverMessagesOfTheRows) {
  Page_Scene scene;
  KOT_Graphic_Master *grouping = scene.group();
  scene.rectangle(grouping);
  KOT_Graphic_Master *plain = scene.rectangle();
  KOT_Graphic_Edit *group_edit = grouping->get_KOT_edit_part();
  // With the last argument at 1 a grouping offers to collapse, or to expand once its children are
  // hidden. With 0 it is treated as any other graphic.
  EXPECT_STREQ(HKFN_Graphic_Navigator_Cell_State::HKFN_hover_message_for(group_edit, 0, 1),
               "Select To Collapse\nThis Grouping.");
  group_edit->set_KOT_hides_children(1);
  EXPECT_STREQ(HKFN_Graphic_Navigator_Cell_State::HKFN_hover_message_for(group_edit, 0, 1),
               "Select To Expand\nThis Grouping.");
  EXPECT_STREQ(HKFN_Graphic_Navigator_Cell_State::HKFN_hover_message_for(group_edit, 0, 0),
               "Select To Focus\nOn This Graphic.");
  // A graphic that is not a grouping has nothing to expand, so the last argument makes no
  // difference to it.
  EXPECT_STREQ(HKFN_Graphic_Navigator_Cell_State::HKFN_hover_message_for(plain->get_KOT_edit_part(), 0, 1),
               "Select To Focus\nOn This Graphic.");
  plain->get_KOT_edit_part()->set_KOT_is_inspectable(0);
  EXPECT_STREQ(HKFN_Graphic_Navigator_Cell_State::HKFN_hover_message_for(plain->get_KOT_edit_part(), 0, 0),
               "This Graphic\nIs Not Editable.");
  // A null edit is valid only together with the second argument at 1, which marks the page's own
  // row. With 0 the null is reported as an error in the message itself.
  EXPECT_STREQ(HKFN_Graphic_Navigator_Cell_State::HKFN_hover_message_for(nullptr, 1, 0),
               "Select To Inspect\nThe Graphic View.");
  EXPECT_STREQ(HKFN_Graphic_Navigator_Cell_State::HKFN_hover_message_for(nullptr, 0, 0),
               "ERROR: Target graphic edit\nis unassigned.");
}

TEST(GraphicNavigator, WithoutItsTemplateThePanelSaysSoAndStaysEmpty) {
  Shared_Facility_Scope shared;
  ZQ_Ref<HKFN_Graphic_Navigator> navigator(static_cast<HKFN_Graphic_Navigator *>((new HKFN_Graphic_Navigator)->KOF_init()));
  // The console output is captured only while the function passed in runs, so the setup call has
  // to be made inside it.
  const std::string said = stderr_of([&] { navigator->HKFN_setup_on_board_for(nullptr); });
  EXPECT_NE(said.find("Graphic navigator editor tabloid not found."), std::string::npos) << said;
  EXPECT_EQ(navigator->get_HKFN_navigator_view(), nullptr);
  // The template's connections bind nothing; each is told on the console.
  ZQ_Ref<KOF_String> name(KOF_new_string("cell"));
  // Null is passed for both objects: the calls have to report the name and return without needing
  // a widget or a view.
  const std::string told = stderr_of([&] {
    navigator->KOI_connect_widget_named_tag(nullptr, name.get(), 0);
    navigator->KOI_connect_view_named_context(nullptr, name.get(), 0);
  });
  EXPECT_NE(told.find("Register widget with name: cell\n"), std::string::npos) << told;
  EXPECT_NE(told.find("Register table with name: cell\n"), std::string::npos) << told;
  // The manager's shared navigator is of this class.
  EXPECT_EQ(HK_Navigator_Base::get_HK_implementation_class(), HKFN_Graphic_Navigator::KOF_class_record());
}

// A hit on a graphic's row selects that graphic on the page in place of
// what was selected before, as a click on the page would.
// A navigator of the scene's page whose row at index path 2 for the
// graphic is hit; the navigator, to look at what the hit asked of it.
ZQ_Ref<HKFN_Graphic_Navigator> hit_row_of(Page_Scene &scene, KOT_Graphic_Master *graphic) {
  // No content view is set, so the hit has to work without one. The page and the document are both
  // given before the row is hit.
  ZQ_Ref<HKFN_Graphic_Navigator> navigator(static_cast<HKFN_Graphic_Navigator *>((new HKFN_Graphic_Navigator)->KOF_init()));
  navigator->set_HK_view_master(scene.view);
  navigator->set_HK_document(scene.document.get());
  ZQ_Ref<HKFN_Graphic_Navigator_Cell_State> row(
      static_cast<HKFN_Graphic_Navigator_Cell_State *>((new HKFN_Graphic_Navigator_Cell_State)->KOF_init()));
  // The row has only a plain pointer to the navigator. It is declared after the navigator and so
  // is released first, when this function returns.
  row->navigator = navigator.get();
  row->set_HK_target_edit(graphic->get_KOT_edit_part());
  // The number is the same whichever graphic is passed. The layer test below adds a single graphic
  // and still uses 2, so what gets selected has to follow from the target edit.
  KOF_unsigned_array_append(row->get_HK_index_path(), 2);
  row->performHit();
  return navigator;
}

TEST(GraphicNavigator, AHitOnAGraphicsRowSelectsItOnThePage) {
  Page_Scene scene;
  KOT_Graphic_Master *first = scene.rectangle();
  KOT_Graphic_Master *second = scene.rectangle();
  // The first rectangle is made the selected one and this is asserted, so that finding it
  // unselected after the hit shows a real change.
  first->get_KOT_edit_part()->KOT_child_did_become_active(nullptr);
  ASSERT_EQ(first->get_KOT_edit_part()->get_KOT_is_selected(), 1);
  ZQ_Ref<HKFN_Graphic_Navigator> navigator = hit_row_of(scene, second);
  EXPECT_EQ(second->get_KOT_edit_part()->get_KOT_is_selected(), 1);
  EXPECT_EQ(second->get_KOT_edit_part()->get_KOT_is_being_edited(), 1);
  EXPECT_EQ(first->get_KOT_edit_part()->get_KOT_is_selected(), 0);
  // The hit leaves the navigator in the rebuild state, so that its rows can follow the new
  // selection.
  EXPECT_EQ(navigator->get_HKFN_display_state(), uint32_t(HKFN_NAVIGATOR_REBUILD));
}

TEST(GraphicNavigator, AHitOnALayersRowMakesItTheLayerEditedOnThePage) {
  Page_Scene scene;
  // The nested layer is both made under the scene's layer and registered in its index; the hit is
  // then expected to make it the active layer of the enclosing one.
  KOT_Graphic_Master *nested = HK_Layer::HK_class_information()->HK_new_graphic_with_parent(scene.layer);
  scene.index->HK_register_graphic(nested);
  // Inspectability is set explicitly, so the test does not depend on what a new layer starts with.
  nested->get_KOT_edit_part()->set_KOT_is_inspectable(1);
  auto *owner = dynamic_cast<HK_Layer_Edit *>(scene.layer->get_KOT_edit_part());
  ASSERT_NE(owner, nullptr);
  // Asserting beforehand that another layer is active keeps the test from passing when the hit
  // does nothing.
  ASSERT_NE(owner->get_HK_active_layer(), nested);
  ZQ_Ref<HKFN_Graphic_Navigator> navigator = hit_row_of(scene, nested);
  EXPECT_EQ(owner->get_HK_active_layer(), nested);
  EXPECT_EQ(navigator->get_HKFN_display_state(), uint32_t(HKFN_NAVIGATOR_REBUILD));
}
