// The alignment tool on a group of five rectangles on a page: the grid
// placement column by column and the rendered page, one undo back to the
// same pixels, fill-in that adds a member, and the refused fields in one
// collected report with nothing applied. The group inspector's title label
// and member count.
#include "editors/tests/hke_editor_test_support.h"
#include "editors/shapes/hke_group_editors.h"
#include "editors/shapes/hke_group_layout_fields.h"
#include "editors/shapes/hke_layer_tables.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "platform/images/zqp_images.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>


namespace group_editors_test {

// The same pair sizes the document and every bitmap drawn from it, so two renderings of a page
// have equal dimensions and their pixel arrays can be compared directly.
constexpr uint32_t k_page_width = 400, k_page_height = 300;

// The editors under test take raw pointers to these fields, so the caller has to keep the returned
// reference for as long as an editor may use the field.
ZQ_Ref<KOI_Text_Field> make_field() {
  return ZQ_Ref<KOI_Text_Field>(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
}

// Changes only the field's value; the tests then call the editor's own handler, such as HKE_align
// or HKE_main_title_changed. The cast is unchecked, so the argument must really be a
// KOI_Text_Field.
void type_into(ZQ_Root *field, const std::string &text) {
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
  static_cast<KOI_Text_Field *>(field)->KOI_update_to_widestring_value(value.get());
}

// The items carry no titles because the tests choose by index alone. The count has to exceed the
// highest index selected: the sort popup, for example, gets 2 items and has item 1 chosen.
ZQ_Ref<HK_Popup_Button_Qualifier> make_popup(uint32_t items) {
  ZQ_Ref<HK_Popup_Button_Qualifier> popup((new HK_Popup_Button_Qualifier)->KOF_init());
  for (uint32_t i = 0; i < items; ++i) popup->HK_add_item();
  return popup;
}

// A white page whose active layer holds a group of five 20 x 10 rectangles
// spread along a diagonal, and the alignment tool attached to the group.
struct Group_Page {
  // Read by a member initializer, thus before the constructor body switches the mode to 1. The
  // destructor puts the value back, so one test's mode does not leak into the next.
  int32_t saved_mode = KOT_run_mode();
  Shared_Facility_Scope shared;
  ZQ_Ref<HK_Screen_User_Facility> facility;
  HKET_Editing_Companion *companion = nullptr;  // the facility keeps it
  ZQ_Ref<HK_Graphic_Document> document;
  // Layer and group are plain pointers into the document's graphics and must not be used once the
  // document is gone.
  KOT_Graphic_Master *layer = nullptr;
  KOT_Graphic_Master *group = nullptr;
  ZQ_Ref<HKE_Alignment_Editor> tool;
  // These initializers run before the constructor body, so the controls already exist when the
  // body hands their addresses to the tool.
  ZQ_Ref<KOI_Text_Field> rows = make_field(), columns = make_field(), padding_x = make_field(),
                         padding_y = make_field(), gap_x = make_field(), gap_y = make_field();
  ZQ_Ref<HK_Popup_Button_Qualifier> alignment = make_popup(3), fillin = make_popup(4);

  // Builds from the outside in, since each step uses the one before: the facility gets its
  // companion before the tool is made from it, the document yields the view, page and layer, and
  // the group needs that layer as parent. Setting up leaves the group's own history empty, which
  // the refused-fields test relies on when it expects 0 steps.
  Group_Page() {
    KOT_set_run_mode(1);
    HK_ensure_font_pool();
    facility = ZQ_Ref<HK_Screen_User_Facility>((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
    companion = static_cast<HKET_Editing_Companion *>((new HKET_Editing_Companion)->KOF_init());
    facility->set_KOT_application_companion(companion);
    document = ZQ_Ref<HK_Graphic_Document>(HK_new_white_page_document(k_page_width, k_page_height));
    auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    KOT_Page_Layer *page = view->get_KOT_page_layer();
    page->set_KOT_does_use_history(100);
    layer = dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer());
    ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    group = HK_Group::HK_class_information()->HK_new_graphic_with_parent(layer);
    HK_Graphic_List *members = static_cast<HK_Group_Source *>(group->source_part)->get_HK_graphic_list();
    for (int i = 0; i < 5; ++i) {
      // Naming the group as parent is not the whole job: the box also has to be added to the
      // group's graphic list below, which is the list the tests count and index.
      KOT_Graphic_Master *box = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(group);
      // Box 0 covers (40, 40) to (60, 50) and box 4 covers (240, 160) to (260, 170), so all five
      // lie inside the 400 x 300 page. Y grows with the index, which the sort test depends on.
      const double x = 40 + 50.0 * i, y = 40 + 30.0 * i;
      box->source_part->HK_set_frame({{x, y}, {x + 20, y + 10}});
      // The frame is set on the source part, and the draw part takes it over only through this
      // pull. The group repeats the pattern after the loop, once all its members are in the list.
      box->draw_part->HK_pull_source_data();
      members->HK_add_graphic(box);
    }
    group->source_part->HK_update_geometry();
    group->draw_part->HK_pull_source_data();
    content->HK_register_graphic(group);
    tool = ZQ_Ref<HKE_Alignment_Editor>(static_cast<HKE_Alignment_Editor *>(
        (new HKE_Alignment_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    // Every control is assigned before the attach and the control update that follow, so neither
    // of them meets an unset field.
    tool->rows_field = rows.get();
    tool->columns_field = columns.get();
    tool->padding_x_field = padding_x.get();
    tool->padding_y_field = padding_y.get();
    tool->gap_x_field = gap_x.get();
    tool->gap_y_field = gap_y.get();
    tool->alignment_type_popup = alignment.get();
    tool->fillin_type_popup = fillin.get();
    tool->KOT_attach_to_graphic(group);
    if (tool->get_HKE_tab_host()) tool->get_HKE_tab_host()->is_hosted = 0;
    tool->HKE_update_alignment_controls();
  }
  // The destructor body runs before any member is destroyed, so the tool detaches while the group,
  // fields and popups are still alive. Members then go in reverse order of declaration, the
  // controls ahead of the tool that points to them.
  ~Group_Page() {
    tool->KOT_detach_from_graphic();
    KOT_set_run_mode(saved_mode);
  }
  // A copy would detach the same tool and restore the run mode a second time.
  Group_Page(const Group_Page &) = delete;
  Group_Page &operator=(const Group_Page &) = delete;

  HK_Graphic_List *members() const { return static_cast<HK_Group_Source *>(group->source_part)->get_HK_graphic_list(); }
  // Returns a copy of the member's current bounds, so a frame saved before an alignment keeps the
  // old position for comparison.
  KOT_Rectangle frame(uint32_t i) const { return members()->HK_graphic_at_index(i)->bounds_part->bounds.reference; }
  // Gives null if the group's edit part is of another class; the first alignment test asserts this
  // before it goes on.
  HK_Graphic_Edit *edit() const { return dynamic_cast<HK_Graphic_Edit *>(group->get_KOT_edit_part()); }
  // Only prepares the controls; nothing moves until HKE_align is called. The alignment type is
  // item 1 in each test, and padding and gaps stay as the constructor's control update left them.
  void type_grid(const char *r, const char *c, uint32_t fill) {
    type_into(rows.get(), r);
    type_into(columns.get(), c);
    alignment.get()->HK_select_item_at_index(1);
    fillin.get()->HK_select_item_at_index(fill);
  }
  // Draws the document anew on each call and returns a separate bitmap, so an earlier picture is
  // not altered by later edits.
  ZQP_Bitmap page_pixels() const {
    ZQP_Bitmap bitmap;
    HK_draw_document_page_pixels(document.get(), 1, k_page_width, k_page_height, &bitmap);
    return bitmap;
  }
  // Keeps the first part of each collected entry and drops the second. Every Group_Page has its
  // own companion, so the list holds nothing from another page.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto &entry : companion->messages) out.push_back(entry.first);
    return out;
  }
};

}  // namespace group_editors_test

using namespace group_editors_test;

TEST(AlignmentEditor, FiveMembersInTwoRowsAndThreeColumnsAndOneUndoBack) {
  Group_Page page;
  ASSERT_NE(page.edit(), nullptr);
  // The picture and the first member's frame must be taken before the alignment: one is what undo
  // has to restore, the other is the origin of the expected grid.
  const ZQP_Bitmap before = page.page_pixels();
  const KOT_Rectangle first = page.frame(0);
  page.type_grid("2", "3", 0);
  page.tool->HKE_align(nullptr);
  EXPECT_TRUE(page.messages().empty());
  ASSERT_EQ(page.members()->get_HK_graphic_count(), 5u);
  // Column by column: 0-1, 2-3, then 4 at the top of the third column.
  struct Place {
    uint32_t member, column, row;
  } const places[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 1, 1}, {4, 2, 0}};
  // Cells are as large as a box, 20 x 10, and touch. The first member stays at (40, 40); member 3,
  // in column 1 and row 1, lands at (60, 30), and member 4, in column 2 and row 0, at (80, 40). Y
  // falls as the row number rises.
  for (const Place &p : places) {
    EXPECT_DOUBLE_EQ(page.frame(p.member).minimum.x, first.minimum.x + 20.0 * p.column) << p.member;
    EXPECT_DOUBLE_EQ(page.frame(p.member).minimum.y, first.minimum.y - 10.0 * p.row) << p.member;
  }
  const ZQP_Bitmap aligned = page.page_pixels();
  EXPECT_FALSE(before.pixels == aligned.pixels);
  // One undo through the group's history gives the page back.
  const uint32_t steps = page.edit()->KOT_history_step_count();
  // With at least one step here and one more recorded below, the later count minus 2 cannot wrap
  // around in unsigned arithmetic.
  ASSERT_GE(steps, 1u);
  ZQ_Ref<KOF_Widestring> last((new KOF_Widestring)->KOF_init_from_utf8("Last State"));
  // Records the aligned state as the newest step, so the step before it is the one to go back to.
  // The count is read again afterwards because recording changes it: with one step from the
  // alignment it becomes 2, and index 0 is applied.
  ASSERT_TRUE(page.edit()->HK_record_history_type(last.get(), 2));
  ASSERT_TRUE(page.edit()->HK_apply_history_step_mode(page.edit()->KOT_history_step_count() - 2, 1));
  EXPECT_TRUE(before.pixels == page.page_pixels().pixels);
}

// Two rows by three columns make six cells for five members. Fill-in item 1 fills the free one,
// column 2 and row 1, so the new member has index 5 and sits 10 below member 4, at (80, 30).
TEST(AlignmentEditor, FillInOneAddsTheSixthMember) {
  Group_Page page;
  page.type_grid("2", "3", 1);
  page.tool->HKE_align(nullptr);
  EXPECT_EQ(page.members()->get_HK_graphic_count(), 6u);
  EXPECT_DOUBLE_EQ(page.frame(5).minimum.x, page.frame(4).minimum.x);
  EXPECT_DOUBLE_EQ(page.frame(5).minimum.y, page.frame(4).minimum.y - 10.0);
}

// The tool attaches to any graphic and says so on the console each time.
TEST(AlignmentEditor, AttachesToAnyGraphicWithADeveloperNote) {
  Group_Page page;
  KOT_Graphic_Master *box = page.members()->HK_graphic_at_index(0);
  uint8_t answer = 0;
  // Capturing starts after the page is built, so only the output of this one call is searched for
  // the note.
  testing::internal::CaptureStderr();
  answer = page.tool->KOT_can_attach_to(box);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, 1);
  EXPECT_NE(report.find("NOTE: _can_attach_ always returns YES for tb debugging.\n"), std::string::npos) << report;
}

// Each expected report is a list with a single string. When both fields are refused, the two
// sentences stand on two lines of that one message rather than in two messages. A "0" is a number
// but out of range, while "abc" is no number at all.
TEST(AlignmentEditor, RefusedFieldsShareOneReportAndApplyNothing) {
  struct Case {
    const char *rows, *columns;
    std::vector<std::string> report;
  } const cases[] = {
      {"0", "3", {"Number of rows must be greater than 0.\n"}},
      {"0", "abc",
       {"Number of rows must be greater than 0.\n"
        "Number of columns must be a valid decimal whole number greater than 0.\n"}},
  };
  for (const Case &c : cases) {
    // A new page for each case keeps messages and history steps of the first out of the second.
    Group_Page page;
    const KOT_Rectangle third = page.frame(2);
    // Fill-in item 1 would add a sixth member if the alignment went through, so a count that stays
    // at 5 is real evidence that nothing was applied.
    page.type_grid(c.rows, c.columns, 1);
    page.tool->HKE_align(nullptr);
    EXPECT_EQ(page.messages(), c.report) << c.rows << " " << c.columns;
    EXPECT_EQ(page.members()->get_HK_graphic_count(), 5u);
    EXPECT_DOUBLE_EQ(page.frame(2).minimum.x, third.minimum.x);
    EXPECT_EQ(page.edit()->KOT_history_step_count(), 0u);
    // The refused fields show the grid's values again.
    EXPECT_EQ(page.rows->KOI_widestring_value()->KOF_utf8_value(), "1");
  }
}

TEST(GroupEditor, TheTitleLabelComesAndGoesWithTheFieldsText) {
  Group_Page page;
  ZQ_Ref<HKE_Group_Editor> inspector(static_cast<HKE_Group_Editor *>(
      (new HKE_Group_Editor)->KOT_init_with_user_facility_index(page.facility.get(), 0)));
  inspector->KOTN_load_preferences();
  ASSERT_NE(inspector->get_HKE_attributes_surrogate(), nullptr);
  ZQ_Ref<KOI_Text_Field> title = make_field(), count = make_field();
  // The inspector gets only the controls this test reads or types into, and they are in place
  // before it attaches.
  inspector->main_title_text_field = title.get();
  inspector->number_of_graphics_label = count.get();
  inspector->KOT_attach_to_graphic(page.group);
  inspector->HKE_update_graphics_count_label();
  EXPECT_EQ(count->KOI_widestring_value()->KOF_utf8_value(), "5 graphics in group");
  auto *draw = static_cast<HK_Group_Draw *>(page.group->draw_part);
  type_into(title.get(), "Boxes");
  inspector->HKE_main_title_changed(title.get());
  // The handler creates the label from the typed text. Emptying the title takes it away again, so
  // this pointer must not be used after the second HKE_main_title_changed.
  KOT_Graphic_Master *label = draw->get_HK_title_label();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(static_cast<HK_Label_Source *>(label->source_part)->get_HK_text()->KOF_utf8_value(), "Boxes");
  EXPECT_EQ(static_cast<HK_Label_Draw *>(label->draw_part)->get_HK_text_alignment(), 8u);
  type_into(title.get(), "");
  inspector->HKE_main_title_changed(title.get());
  EXPECT_EQ(draw->get_HK_title_label(), nullptr);
  // Y descending reverses the members stacked bottom-up, as one entry.
  std::vector<KOT_Graphic_Master *> order;
  // Remembers the graphics themselves, in their old order. They were built with rising y, so
  // sorting by descending y must put old member 4 first and old member 0 last.
  for (uint32_t i = 0; i < 5; ++i) order.push_back(page.members()->HK_graphic_at_index(i));
  auto sort = make_popup(2);
  inspector->sort_popup = sort.get();
  // Taken after the title edits, so the check below counts only what the sort adds, whatever those
  // edits recorded.
  const uint32_t steps = page.edit()->KOT_history_step_count();
  sort->HK_select_item_at_index(1);
  inspector->HKE_sort_changed(sort.get());
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(page.members()->HK_graphic_at_index(i), order[4 - i]) << i;
  EXPECT_EQ(page.edit()->KOT_history_step_count(), steps + 1);
  // An open navigator relists the members after a sort, unless the group
  // is folded there.
  inspector->page_layer = dynamic_cast<KOT_View_Master *>(page.document->get_KOT_page_widget())->get_KOT_page_layer();
  ZQ_Ref<HKET_Noting_Navigator> navigator(static_cast<HKET_Noting_Navigator *>((new HKET_Noting_Navigator)->KOF_init()));
  navigator->set_HKFN_display_state(HKFN_NAVIGATOR_REDISPLAY);
  page.document->set_HK_shared_navigator(navigator.get());
  page.edit()->set_KOT_hides_children(1);
  // The members are already in the chosen order, and sorting again still goes through the handler.
  // With the group folded the navigator must note no refresh; after unfolding, the same call must
  // note exactly one.
  inspector->HKE_sort_changed(sort.get());
  EXPECT_EQ(navigator->refreshes, "");
  page.edit()->set_KOT_hides_children(0);
  inspector->HKE_sort_changed(sort.get());
  EXPECT_EQ(navigator->refreshes, std::to_string(HKFN_NAVIGATOR_REDISPLAY) + ";");
  // The navigator is declared after the page and so is released first; the document has to let go
  // of it before that.
  page.document->set_HK_shared_navigator(nullptr);
  // A graphic that is not a group is refused.
  KOT_Graphic_Master *box = page.members()->HK_graphic_at_index(0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(inspector->KOT_can_attach_to(box), 0);
  // The text is not needed, but the capture must be ended: Google Test allows only one stderr
  // capture at a time, and an open one would swallow later output.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(inspector->KOT_can_attach_to(page.group), 1);
  // Detaches while the group and the controls still exist; the fields and the popup are destroyed
  // before the inspector.
  inspector->KOT_detach_from_graphic();
}

// ---- The layer inspector's tables ----

namespace group_editors_test {

// Types into the bounds table as the table control does: one bracketed
// cell edit.
void type_cell(HKE_Bounds_Table *table, uint32_t column, uint32_t row, const char *text) {
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text));
  table->HK_start_access(HK_TABLE_ACCESS_EDIT);
  table->HK_replace_element_at_with_string(HK_table_index(column, row), wide.get());
  table->HK_end_access(HK_TABLE_ACCESS_EDIT);
}

}  // namespace group_editors_test

// Four-column cells are X-min, X-max, Y-min, Y-max, whereas the expected rectangle lists both
// minimums first. Typing 3 as X-max against an X-min of 5 is refused, while "2e1" there is read as
// 20 and widens the box to 20. One-column text needs four numbers, split by commas or spaces, with
// an optional unit; three numbers or added brackets change nothing.
TEST(BoundsTable, TypedBoundsReframeTheGraphicOrChangeNothing) {
  struct Case {
    uint32_t layout, column;
    const char *typed;
    KOT_Rectangle expected;  // minimum x, y, maximum x, y
    const char *printed;
  } const cases[] = {
      {HKE_BOUNDS_LAYOUT_FOUR_COLUMNS, 1, "3", {{5, 2}, {15, 8}}, "X-minimum must be strictly less than X-maximum.\n"},
      {HKE_BOUNDS_LAYOUT_FOUR_COLUMNS, 1, "5", {{5, 2}, {5, 8}}, ""},
      {HKE_BOUNDS_LAYOUT_FOUR_COLUMNS, 0, "2e1", {{5, 2}, {15, 8}}, "X-minimum must be strictly less than X-maximum.\n"},
      {HKE_BOUNDS_LAYOUT_FOUR_COLUMNS, 2, "2e1", {{5, 2}, {15, 8}}, "Y-minimum must be strictly less than Y-maximum.\n"},
      {HKE_BOUNDS_LAYOUT_FOUR_COLUMNS, 1, "2e1", {{5, 2}, {20, 8}}, ""},
      {HKE_BOUNDS_LAYOUT_FOUR_COLUMNS, 3, "2e1pt", {{5, 2}, {15, 20}}, ""},
      {HKE_BOUNDS_LAYOUT_ONE_COLUMN, 0, "0, 10, 0, 20", {{0, 0}, {10, 20}}, ""},
      {HKE_BOUNDS_LAYOUT_ONE_COLUMN, 0, "0 10 0 20 pt", {{0, 0}, {10, 20}}, ""},
      {HKE_BOUNDS_LAYOUT_ONE_COLUMN, 0, "0, 10, 0", {{5, 2}, {15, 8}}, ""},
      {HKE_BOUNDS_LAYOUT_ONE_COLUMN, 0, "(0, 10, 0, 20)", {{5, 2}, {15, 8}}, ""},
  };
  for (const Case &c : cases) {
    Group_Page page;
    HK_Graphic_List *list = page.members();
    KOT_Graphic_Master *box = list->HK_graphic_at_index(1);
    // Member 1 gets known bounds in every case, matching row 1 of the table, where the text is
    // typed.
    box->source_part->HK_set_frame({{5, 2}, {15, 8}});
    box->draw_part->HK_pull_source_data();
    ZQ_Ref<HKE_Bounds_Table> table(static_cast<HKE_Bounds_Table *>((new HKE_Bounds_Table)->KOF_init()));
    table->set_HK_layout_kind(c.layout);
    table->set_HKE_bounds_list(list);
    testing::internal::CaptureStderr();
    type_cell(table.get(), c.column, 1, c.typed);
    const std::string printed = testing::internal::GetCapturedStderr();
    const KOT_Rectangle r = box->bounds_part->bounds.reference;
    EXPECT_EQ(r.minimum.x, c.expected.minimum.x) << c.typed;
    EXPECT_EQ(r.minimum.y, c.expected.minimum.y) << c.typed;
    EXPECT_EQ(r.maximum.x, c.expected.maximum.x) << c.typed;
    EXPECT_EQ(r.maximum.y, c.expected.maximum.y) << c.typed;
    // An empty expectation rules out only the ordering message; other output on stderr does not
    // fail the case.
    if (*c.printed) EXPECT_NE(printed.find(c.printed), std::string::npos) << c.typed;
    else EXPECT_EQ(printed.find("must be strictly less"), std::string::npos) << c.typed;
  }
}

TEST(BoundsTable, CellsTitlesAndPromptsFollowTheLayout) {
  Group_Page page;
  KOT_Graphic_Master *box = page.members()->HK_graphic_at_index(0);
  box->source_part->HK_set_frame({{1.5, 2}, {10, 20}});
  ZQ_Ref<HKE_Bounds_Table> table(static_cast<HKE_Bounds_Table *>((new HKE_Bounds_Table)->KOF_init()));
  table->set_HKE_bounds_list(page.members());
  // One string receives every cell, title and prompt in turn. Each copy has to replace the
  // previous text, not append to it, for the comparisons to hold.
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  // The layout has not been set yet, so these first checks also pin down one column as the
  // default.
  EXPECT_EQ(table->get_HK_number_of_columns(), 1u);
  table->HK_copy_element_widestring(text.get(), HK_table_index(0, 0));
  EXPECT_EQ(text->KOF_utf8_value(), "1.5 10 2 20");
  table->HK_copy_column_title_into_at_index(text.get(), 0);
  EXPECT_EQ(text->KOF_utf8_value(), "Bounds");
  // Rows count from 0, so row 5 is the first one after the five members.
  table->HK_copy_instruction_into_for_table_index(text.get(), HK_table_index(0, 5));
  EXPECT_EQ(text->KOF_utf8_value(), "New Bounds Is Ignored");
  table->set_HK_layout_kind(HKE_BOUNDS_LAYOUT_FOUR_COLUMNS);
  EXPECT_EQ(table->get_HK_number_of_columns(), 4u);
  EXPECT_EQ(table->HK_number_of_elements_in_column(3), 5u);
  EXPECT_EQ(table->HK_number_of_elements_in_column(4), 0u);
  const char *titles[] = {"X-Min", "X-Max", "Y-Min", "Y-Max", "Empty"};
  const char *cells[] = {"1.5", "10", "2", "20", ""};
  // Runs one column past the last on purpose: column 4 has no elements, but it still answers with
  // the title "Empty" and a blank cell.
  for (uint32_t column = 0; column < 5; ++column) {
    table->HK_copy_column_title_into_at_index(text.get(), column);
    EXPECT_EQ(text->KOF_utf8_value(), titles[column]);
    table->HK_copy_element_widestring(text.get(), HK_table_index(column, 0));
    EXPECT_EQ(text->KOF_utf8_value(), cells[column]);
  }
  // Row titles count from 1, so index 4 reads "5".
  table->HK_copy_row_title_into_at_index(text.get(), 4);
  EXPECT_EQ(text->KOF_utf8_value(), "5");
  // A row past the last graphic takes nothing.
  type_cell(table.get(), 0, 7, "0");
  // A 0 would be an acceptable X-min for this box, so the unchanged 1.5 shows that no edit aimed
  // at row 7 reached the first graphic.
  EXPECT_EQ(box->bounds_part->bounds.reference.minimum.x, 1.5);
}

TEST(LayerGraphicsTable, TwelveRowsAndNoEdits) {
  ZQ_Ref<HKE_Layer_Graphics_Table> table(static_cast<HKE_Layer_Graphics_Table *>((new HKE_Layer_Graphics_Table)->KOF_init()));
  ZQ_Ref<KOF_Widestring_List> rows((new KOF_Widestring_List)->KOF_init());
  for (const char *row : {"a", "b", "c"}) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(row));
    rows->KOF_widestring_list_append_element(text.get());
  }
  // The table shows the strings of this list by row. It reports 12 rows although the list has 3,
  // and the rows after the last string read as blank.
  table->set_HKE_source_owner(rows.get());
  EXPECT_EQ(table->HK_number_of_elements_in_column(0), 12u);
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  table->HK_copy_element_widestring(text.get(), HK_table_index(0, 2));
  EXPECT_EQ(text->KOF_utf8_value(), "c");
  table->HK_copy_element_widestring(text.get(), HK_table_index(0, 11));
  EXPECT_EQ(text->KOF_utf8_value(), "");
  // Its own title and the prompt of its empty cells.
  table->HK_copy_column_title_into_at_index(text.get(), 0);
  EXPECT_EQ(text->KOF_utf8_value(), "Selected/Draw");
  table->HK_copy_instruction_into_for_table_index(text.get(), HK_table_index(0, 11));
  EXPECT_EQ(text->KOF_utf8_value(), "Click To Focus");
  ZQ_Ref<KOF_Widestring> typed((new KOF_Widestring)->KOF_init_from_utf8("x"));
  testing::internal::CaptureStderr();
  table->HK_replace_element_at_with_string(HK_table_index(0, 0), typed.get());
  table->HK_clear_element_at(0, HK_table_index(0, 1));
  const std::string printed = testing::internal::GetCapturedStderr();
  // Both calls share one capture, so this finds the notice at least once, not once per call. That
  // each left the list alone is shown by the next two checks: element 0 for the replacement,
  // element 1 for the clearing.
  EXPECT_NE(printed.find("Not Editable method."), std::string::npos);
  EXPECT_EQ(rows->elements[0]->KOF_utf8_value(), "a");
  EXPECT_EQ(rows->elements[1]->KOF_utf8_value(), "b");
}
