// The page inspector on a white US Letter page: paper detection and the
// page-size controls (with the page drawn at its new size and drawn back
// pixel-equal), the width and margin checks, the grid fields and the
// report unit, the background's gradient pop-ups and fill switch, and the
// overlay status texts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/view/hke_graphic_view_editor.h"
#include "editors/view/hke_pages_table.h"
#include "engine/controls/hk_button_behavior.h"
#include "editors/framework/hke_attribute_controls.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/documents/hk_root_layer_view.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_circle.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "engine/axes/hk_grid.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/axes/hk_axis.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_edit.h"
#include "platform/ui/workspace/zqp_workspace.h"
#include "toolkit/documents/kot_full_screen_controller.h"
#include "toolkit/kit/koi_control.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_position_readout.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/images/zqp_images.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "engine/panels/hk_print_export_panel.h"
#include "foundation/files/kof_file.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/documents/kot_document.h"
#include "platform/ui/panels/zqp_file_panel.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_view_master.h"

// Drives a page inspector through its controls and checks what that does to the document.
// View_Scene builds a document, a user facility and an editor, puts controls into the editor's
// outlets, attaches it to the page view and fills its graphics tab. A test then sets a control,
// calls the editor's action with that control as sender, and reads the outcome from the model, the
// controls, the drawn pixels or the messages kept by the companion. Small recording classes note
// what the editor asks of a facility, a table, a layer's history or the desktop. What a test swaps
// into shared or longer-lived objects has to be taken out again before its owner goes.
class HKET_View_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(HKET_View_Companion)
 public:
  std::vector<std::string> messages;
  // Built with the companion itself, so the editor can ask for it as soon as the companion is set
  // on the facility. The formatter test reads the shared number and integer formatters from this
  // same object and compares them by address.
  ZQ_Ref<KOT_Application_Edit_Object> edit_object{
      static_cast<KOT_Application_Edit_Object *>((new KOT_Application_Edit_Object)->KOT_init_with_master(nullptr))};
  ZQ_Root *get_KOT_application_edit_object() override { return edit_object.get(); }
  // Keeps the text and drops the view. Messages pile up in the order they were reported, so a test
  // that wants to see that nothing was reported has to clear the list first.
  void KOT_report_message_at_view(KOF_String *message, ZQ_Root *) override { messages.push_back(KOF_text(message)); }
};
ZQ_DEFINE_CLASS(HKET_View_Companion, KOT_Application_Companion_Interface, {}, {})

// A facility of a user served by the page-view server: it keeps the
// request that the browser is sent next.
class HKET_Browser_Facility : public HK_Screen_User_Facility {
  ZQ_DECLARE_CLASS(HKET_Browser_Facility)
 public:
  uint32_t pending = 0;
  void set_pending(uint32_t value) { pending = value; }
};
// Makes the setter reachable by its selector name. ARenameSendsABrowsersUserTheMainPage calls
// nothing here directly: it sees the request only because the entry routes that message to
// set_pending.
const ZQ_Method_Entry k_hket_browser_facility_methods[] = {
    ZQ_METHOD("set_KOT_pending_action:", &HKET_Browser_Facility::set_pending),
};
ZQ_DEFINE_CLASS(HKET_Browser_Facility, HK_Screen_User_Facility, k_hket_browser_facility_methods, {})

// A pages table that notes the row selected.
class HKET_Pages_Data_Table : public ZQPUBLIC_DataTable {
  ZQ_DECLARE_CLASS(HKET_Pages_Data_Table)
 public:
  // Starts at a value that no page shown in these tests has, so a selection that was never made
  // cannot pass for row 0.
  uint32_t selected = 0xFFFFFFFFu;
  void HK_select_index(uint32_t index) override { selected = index; }
  // The table has no contents to load or draw, so both steps are empty and filling the pages tab
  // leaves just the selected index to look at.
  void HK_update_table() override {}
  void HK_display_table() override {}
};
ZQ_DEFINE_CLASS(HKET_Pages_Data_Table, ZQPUBLIC_DataTable, {}, {})

namespace graphic_view_editor_test {

// Holds run mode 1 for its lifetime. The member initialiser reads the old mode before the
// constructor body changes it, and the destructor puts it back. Copying is deleted because each
// copy would restore the mode at the end of its own life, possibly while the first one is still
// needed.
struct Editing_Mode {
  int32_t saved = KOT_run_mode();
  Editing_Mode() { KOT_set_run_mode(1); }
  ~Editing_Mode() { KOT_set_run_mode(saved); }
  Editing_Mode(const Editing_Mode &) = delete;
  Editing_Mode &operator=(const Editing_Mode &) = delete;
};

// Puts text in the field as if typed. The tests then call the editor's action themselves with the
// field as sender, which takes the place of pressing return. The grid step test needs the field's
// own enter path and so uses a separate helper.
void type_text(ZQ_Root *field, const char *text) {
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
  static_cast<KOI_Text_Field *>(field)->KOI_update_to_widestring_value(value.get());
}

// Reads the field back as a number in whatever unit the editor last showed. A page 612 points wide
// gives 612 only after use_unit(2).
double shown(ZQ_Root *field) { return static_cast<KOI_Text_Field *>(field)->KOI_double_value(); }

struct View_Scene {
  // First member on purpose: the run mode is set before the facility, document and editor are
  // made, and restored after all of them have been destroyed.
  Editing_Mode mode;
  Shared_Facility_Scope shared;
  ZQ_Ref<HK_Screen_User_Facility> facility{(new HK_Screen_User_Facility)->KOT_init_with_kind(1)};
  HKET_View_Companion *companion = static_cast<HKET_View_Companion *>((new HKET_View_Companion)->KOF_init());
  ZQ_Ref<HK_Graphic_Document> document;
  // Not owned: it points to the page widget of the document above and is valid only as long as
  // that document is.
  KOT_View_Master *view = nullptr;
  ZQ_Ref<HKE_Graphic_View_Editor> editor;
  // Owns the controls that the editor's outlets point to as plain pointers. Being the last member
  // it is released first, yet only after the destructor body has detached the editor and let go of
  // its view objects.
  std::vector<ZQ_Ref<ZQ_Root>> controls;

  // The order matters. The companion has to be on the facility before the editor is made with it,
  // the outlets have to be filled before HKE_update_controls sets the controls up, and the editor
  // has to be attached to the view before it can show the page's values. A caller may pass a
  // facility of its own, and the scene then takes over that reference.
  explicit View_Scene(uint32_t width = 612, uint32_t height = 792, HK_Screen_User_Facility *made = nullptr)
      : document(HK_new_white_page_document(width, height)) {
    // Replaces the default facility before anything has used it. The reference passed in is
    // adopted, so the caller must not release it, but may keep the plain pointer for as long as
    // the scene lives.
    if (made) facility = ZQ_Ref<HK_Screen_User_Facility>(made);
    facility->set_KOT_application_companion(companion);
    view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    document->set_KOTN_is_read_only(0);
    // Setting up the document may leave it marked as changed. Starting from a cleared mark lets a
    // later check of KOTN_has_unsaved_changes speak about the action under test.
    document->KOTN_clear_changed_mark();
    editor = ZQ_Ref<HKE_Graphic_View_Editor>(static_cast<HKE_Graphic_View_Editor *>(
        (new HKE_Graphic_View_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    // Cleared before the tabs are built, since HKE_build_tabs is the call that follows and would
    // otherwise run with the host still marked as hosted.
    if (editor->get_HKE_tab_host()) editor->get_HKE_tab_host()->is_hosted = 0;
    editor->HKE_build_tabs();
    HKE_Graphic_View_Editor &e = *editor;
    // Walks the addresses of the outlets, not their values, so that each assignment lands in the
    // editor. The overlay button loop further down does the same with a reference to a pointer.
    for (ZQ_Root **popup : {&e.page_size_popup, &e.page_orientation_popup, &e.gradient_type_popup,
                            &e.gradient_angle_popup, &e.report_unit_popup})
      *popup = keep((new HK_Popup_Button_Qualifier)->KOF_init());
    for (ZQ_Root **field : {&e.page_width_field, &e.page_height_field, &e.grid_x_increment_field,
                            &e.grid_y_increment_field, &e.grid_x_subticks_field, &e.grid_y_subticks_field,
                            &e.margin_left_field, &e.margin_right_field, &e.margin_bottom_field, &e.margin_top_field})
      *field = keep((new KOI_Text_Field)->KOF_init());
    for (ZQ_Root **button : {&e.fill_type_button, &e.draw_margins_button, &e.auto_resize_button})
      *button = keep((new HK_Button_Behavior)->KOF_init());
    for (ZQ_Root *&button : e.overlay_buttons) button = keep((new HK_Button_Behavior)->KOF_init());
    e.fill_color_well = keep((new HK_Color_Well_Behavior)->KOF_init());
    // The editor works from item indices, so the items must exist before a test can select them: 0
    // is portrait and 1 is landscape.
    auto *orientations = static_cast<HK_Popup_Button_Qualifier *>(e.page_orientation_popup);
    orientations->HK_add_item();
    orientations->HK_add_item();
    auto *units = static_cast<HK_Popup_Button_Qualifier *>(e.report_unit_popup);
    // Five items for the report unit. The tests select 0 for inches, 1 for centimetres and 2 for
    // points, and one of the five is the custom item.
    for (int i = 0; i < 5; ++i) units->HK_add_item();
    editor->KOT_attach_to_graphic(view);
    editor->HKE_update_controls();
    editor->HKE_fill_graphics_tab();
  }
  // Detaches while the document, the controls and the editor are all still alive. Member
  // destruction starts only after this body, so the editor is no longer attached to a view when
  // the controls go.
  ~View_Scene() {
    editor->KOT_detach_from_graphic();
    editor->HKE_release_view_objects(nullptr);
  }
  // Takes over the reference of a freshly made object and hands back the plain pointer for an
  // outlet. Anything passed here lives until the scene ends, so a test need not clear the outlet
  // itself.
  template <class T>
  ZQ_Root *keep(T *made) {
    controls.emplace_back(made);
    return made;
  }
  // The page's rectangle as the coordinate layer has it. Its width is maximum.x minus minimum.x,
  // so callers subtract and do not assume that the origin is zero.
  KOT_Rectangle view_rect() const {
    return dynamic_cast<KOT_Coordinate_Layer *>(view->get_KOT_coordinate_layer())->get_KOT_view_rectangle();
  }
  // Draws into a bitmap of the size asked for, whatever the page's own size is. A letter page
  // drawn at 842 by 595 is therefore stretched, which the landscape test relies on.
  ZQP_Bitmap pixels(uint32_t width, uint32_t height) const {
    ZQP_Bitmap bitmap;
    HK_draw_document_page_pixels(document.get(), 1, width, height, &bitmap);
    return bitmap;
  }
  // Changes the selection only. The editor learns of it when the test calls the matching action,
  // so several pop-ups can be set first and applied with one call.
  void choose(ZQ_Root *popup, uint32_t item) { HK_outlet_select_index(popup, item); }
  // Selects the unit and runs its action, after which the fields read and show lengths in that
  // unit. Tests call it before typing a length, since "1" means 72 points in inches but 1 point in
  // points.
  void use_unit(uint32_t item) {
    choose(editor->report_unit_popup, item);
    editor->HKE_report_unit_action(editor->report_unit_popup);
  }
  // Gives an empty string when nothing was reported, so a comparison with an expected message
  // fails cleanly and does not read past an empty list.
  std::string last_message() const { return companion->messages.empty() ? "" : companion->messages.back(); }
};

// One scene serves all the cases, so each size is also looked up starting from the one before it.
// The last case shows that a known paper is found again after a custom size.
TEST(GraphicViewEditor, PaperSizesAreFoundWithinAMillionthOfAPoint) {
  View_Scene scene;
  // 595.0000005 is 0.0000005 away from 595, inside the tolerance, and still counts as A4. 595.01
  // is 0.01 away and becomes custom. Swapping the sides to 842 by 595 keeps the paper and moves
  // the orientation to item 1.
  const struct {
    double width, height;
    uint32_t item;
    uint32_t orientation_item;
  } cases[] = {
      {595, 842, KOT_PAPER_A4, 0},
      {842, 595, KOT_PAPER_A4, 1},
      {595.0000005, 842, KOT_PAPER_A4, 0},
      {595.01, 842, KOT_PAPER_CUSTOM, 0},
      {612, 792, KOT_PAPER_US_LETTER, 0},
  };
  for (const auto &c : cases) {
    scene.editor->HKE_resize_page_to_size({c.width, c.height});
    scene.editor->HKE_show_page_size();
    EXPECT_EQ(HK_outlet_selected_index(scene.editor->page_size_popup), c.item) << c.width << " x " << c.height;
    EXPECT_EQ(scene.editor->get_HKE_page_size_index(), c.item);
    // The orientation item is compared only for a known paper; the 0 in the custom row merely
    // fills the table.
    if (c.item != KOT_PAPER_CUSTOM) {
      EXPECT_EQ(HK_outlet_selected_index(scene.editor->page_orientation_popup), c.orientation_item) << c.width;
    }
  }
}

TEST(GraphicViewEditor, ChoosingA4LandscapeResizesAndDrawsThePageWithoutHistory) {
  View_Scene scene;
  {
    // A circle shows where the page's points land in the drawn image.
    auto *active = dynamic_cast<KOT_Graphic_Master *>(scene.view->get_KOT_page_layer()->get_KOT_active_layer());
    // On a blank white page a stretched drawing and a correct one would have the same pixels. The
    // circle, off centre between 100 and 400, is what makes the image comparisons below mean
    // something.
    KOT_Graphic_Master *g = HK_Circle::HK_class_information()->HK_new_graphic_with_parent(active);
    g->source_part->HK_set_frame({{100, 100}, {400, 400}});
    g->draw_part->HK_pull_source_data();
    ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(active));
    content->HK_register_graphic(g);
    // Adding the circle is preparation. The mark is cleared so that the later change can be put
    // down to the new page size alone.
    scene.document->KOTN_clear_changed_mark();
  }
  const ZQP_Bitmap letter = scene.pixels(612, 792);
  // The letter page forced into landscape dimensions, taken before the resize. Comparing with it
  // tells a page laid out anew from one that is only scaled to the bitmap.
  const ZQP_Bitmap wide_before = scene.pixels(842, 595);
  ASSERT_FALSE(scene.document->KOTN_has_unsaved_changes());
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(scene.view->get_KOT_page_layer()->get_KOT_active_layer());
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->edit_part, nullptr);
  // Counted before the resize and compared after it: a new page size marks the document as changed
  // but must add no step to the layer's history.
  const uint32_t steps = layer->edit_part->KOT_history_step_count();
  // Only the page size action is called, so it has to read the orientation pop-up as well. A4 is
  // 595 by 842, and with item 1 selected the page becomes 842 wide and 595 high.
  scene.choose(scene.editor->page_orientation_popup, 1);
  scene.choose(scene.editor->page_size_popup, KOT_PAPER_A4);
  scene.editor->HKE_page_size_action(scene.editor->page_size_popup);
  const KOT_Rectangle r = scene.view_rect();
  EXPECT_EQ(r.maximum.x - r.minimum.x, 842);
  EXPECT_EQ(r.maximum.y - r.minimum.y, 595);
  EXPECT_EQ(scene.editor->get_HKE_page_orientation(), uint32_t(KOT_PRINT_ORIENTATION_LANDSCAPE));
  EXPECT_TRUE(scene.document->KOTN_has_unsaved_changes());
  EXPECT_EQ(layer->edit_part->KOT_history_step_count(), steps);
  // Without a scroll view the page view itself takes the size (what a
  // saved book keeps and the page server draws).
  auto page_view_size = [&] {
    // Read from the view's own bounds, a different place from the coordinate layer's rectangle
    // that view_rect gives. Both have to follow the new size.
    const KOT_Rectangle b = scene.document->get_HK_page_view()->KOI_bounds;
    return std::make_pair(b.maximum.x - b.minimum.x, b.maximum.y - b.minimum.y);
  };
  EXPECT_EQ(page_view_size(), std::make_pair(842.0, 595.0));
  // The landscape page is drawn at its own size, not the letter page
  // stretched: the circle lands elsewhere.
  const ZQP_Bitmap wide = scene.pixels(842, 595);
  EXPECT_EQ(wide.width, 842u);
  EXPECT_EQ(wide.height, 595u);
  EXPECT_NE(wide.pixels, wide_before.pixels);
  // Back to US Letter portrait: the first page again.
  scene.choose(scene.editor->page_orientation_popup, 0);
  scene.editor->HKE_page_orientation_action(scene.editor->page_orientation_popup);
  scene.choose(scene.editor->page_size_popup, KOT_PAPER_US_LETTER);
  scene.editor->HKE_page_size_action(scene.editor->page_size_popup);
  EXPECT_EQ(scene.pixels(612, 792).pixels, letter.pixels);
  EXPECT_EQ(page_view_size(), std::make_pair(612.0, 792.0));
}

// In the tiled variant the chosen paper is the size of one tile and the page is the whole sheet of
// tiles: 2 columns of 612 give 1224, and 3 rows of 792 give 2376.
TEST(GraphicViewEditor, ATiledPrintMakesThePageOfItsTiles) {
  View_Scene scene;
  ZQ_Ref<KOT_Print_Info> info((new KOT_Print_Info)->KOF_init());
  info->set_KOT_variant(KOT_PRINT_VARIANT_TILES);
  info->set_KOT_tile_columns(2);
  info->set_KOT_tile_rows(3);
  info->set_KOT_tile_size({612, 792});
  // The extra reference stays behind when info drops its own. Info is declared after the scene and
  // so goes first, while the document still refers to the print settings.
  info->KOF_retain();
  scene.document->set_KOTN_print_info(info.get());
  // The scene leaves the two caption outlets alone, so they are filled here, before
  // HKE_show_page_size_labels writes to them.
  scene.editor->page_width_label = scene.keep((new KOI_Text_Field)->KOF_init());
  scene.editor->page_height_label = scene.keep((new KOI_Text_Field)->KOF_init());
  scene.choose(scene.editor->page_orientation_popup, 0);
  scene.choose(scene.editor->page_size_popup, KOT_PAPER_US_LETTER);
  scene.editor->HKE_page_size_action(scene.editor->page_size_popup);
  const KOT_Rectangle r = scene.view_rect();
  EXPECT_EQ(r.maximum.x - r.minimum.x, 1224);
  EXPECT_EQ(r.maximum.y - r.minimum.y, 2376);
  scene.editor->HKE_show_page_size_labels();
  // Returns an empty string for a label with no text, so a caption that was never written fails
  // the comparison and does not dereference null.
  auto caption = [](ZQ_Root *label) {
    KOF_Widestring *text = static_cast<KOI_Text_Field *>(label)->KOI_widestring_value();
    return text ? text->KOF_utf8_value() : std::string();
  };
  EXPECT_EQ(caption(scene.editor->page_width_label), "Width ; 2 Tiles");
  EXPECT_EQ(caption(scene.editor->page_height_label), "Height ; 3 Tiles");
  info->set_KOT_tile_columns(1);
  // The captions do not follow the print settings by themselves: they are shown again after the
  // change. One column also checks the singular, "1 Tile".
  scene.editor->HKE_show_page_size_labels();
  EXPECT_EQ(caption(scene.editor->page_width_label), "Width ; 1 Tile");
}

// A page printed one sheet per page takes its paper from the page size,
// whether the size comes from the menu or from a stepper.
TEST(GraphicViewEditor, APagePerSheetPrintTakesThePaperOfTheNewSize) {
  View_Scene scene;
  ZQ_Ref<KOT_Print_Info> info((new KOT_Print_Info)->KOF_init());
  info->set_KOT_variant(KOT_PRINT_VARIANT_PAGE_PER_SHEET);
  info->set_KOT_tile_size({612, 792});
  info->KOF_retain();
  scene.document->set_KOTN_print_info(info.get());
  scene.choose(scene.editor->page_orientation_popup, 0);
  scene.choose(scene.editor->page_size_popup, KOT_PAPER_A4);
  scene.editor->HKE_page_size_action(scene.editor->page_size_popup);
  EXPECT_EQ(info->get_KOT_paper_size().x, 595);
  EXPECT_EQ(info->get_KOT_paper_size().y, 842);
  ZQ_Ref<HK_Stepper_Behavior> stepper(
      static_cast<HK_Stepper_Behavior *>((new HK_Stepper_Behavior)->HK_init_with_public_graphic(nullptr)));
  // The outlet gets a plain pointer while the local reference owns the stepper. It is cleared at
  // the end of the test because that reference goes before the scene does.
  scene.editor->page_width_stepper = stepper.get();
  scene.use_unit(2);  // points
  // Before its panel opens the stepper shows the page's width.
  scene.editor->HKE_configure_width_stepper();
  EXPECT_EQ(stepper->get_HK_control_value(), 595);
  // Sets a new width through the stepper and runs its action. The paper and the right edge of the
  // printable area must both become 700, so they cannot drift apart when the size does not come
  // from the menu.
  stepper->set_HK_control_value(700);
  scene.editor->HKE_page_stepper_action(stepper.get());
  EXPECT_EQ(info->get_KOT_paper_size().x, 700);
  EXPECT_EQ(info->get_KOT_imageable_rect().maximum.x, 700);
  scene.editor->page_width_stepper = nullptr;
}

// The scene's constructor has already filled this tab once, before these print settings were in
// the document. The second fill is the one under test, and the check for 0 before it shows that
// the flag was not set earlier.
TEST(GraphicViewEditor, TheGraphicsTabTakesTheSystemPrintSettingsBeforeShowingSizes) {
  View_Scene scene;
  ZQ_Ref<KOT_Print_Info> info((new KOT_Print_Info)->KOF_init());
  info->set_KOT_variant(KOT_PRINT_VARIANT_PAGE_PER_SHEET);
  info->KOF_retain();
  scene.document->set_KOTN_print_info(info.get());
  ASSERT_EQ(info->get_KOT_has_system_print_info(), 0);
  scene.editor->HKE_fill_graphics_tab();
  EXPECT_EQ(info->get_KOT_has_system_print_info(), 1);
}

// The custom item can be displayed for a unit outside the list, but a user must not pick it, as it
// stands for no unit of its own. The other four stay enabled.
TEST(GraphicViewEditor, TheCustomReportUnitIsShownButNotOffered) {
  View_Scene scene;
  auto *units = static_cast<HK_Popup_Button_Qualifier *>(scene.editor->report_unit_popup);
  for (uint32_t item = 0; item < 5; ++item)
    EXPECT_EQ(units->HK_item_at_index(item)->enabled, item == HKE_REPORT_UNIT_CUSTOM_ITEM ? 0 : 1) << item;
}

TEST(GraphicViewEditor, ThePageSizeMenuOffersThePapersAndTellsTheInspectorWhenItOpens) {
  View_Scene scene;
  auto *sizes = static_cast<HK_Popup_Button_Qualifier *>(scene.editor->page_size_popup);
  // Set to a value the editor does not want, so that the 0 read back below proves that
  // HKE_update_controls writes the option and does not just find it at its default.
  sizes->set_HK_popup_option(1);
  scene.editor->HKE_update_controls();
  // The papers take the indices below KOT_PAPER_CUSTOM and the custom item comes last, hence one
  // more item than that index. This lets a paper code serve directly as a menu index.
  ASSERT_EQ(sizes->get_HK_item_count(), KOT_PAPER_CUSTOM + 1u);
  EXPECT_EQ(sizes->HK_item_at_index(KOT_PAPER_CUSTOM)->enabled, 0);
  EXPECT_EQ(sizes->get_HK_popup_option(), 0);
  EXPECT_EQ(sizes->get_HK_delegate(), scene.editor.get());
}

TEST(GraphicViewEditor, PageFieldsAndSteppersReadThroughTheSharedFormatters) {
  View_Scene scene;
  HKE_Graphic_View_Editor &e = *scene.editor;
  KOT_Application_Edit_Object *application = scene.companion->edit_object.get();
  ZQ_Root *number = application->get_KOT_number_formatter(), *integer = application->get_KOT_integer_formatter();
  ASSERT_NE(number, nullptr);
  ASSERT_NE(integer, nullptr);
  std::vector<ZQ_Ref<HK_Stepper_Behavior>> steppers;
  // The steppers are put in after the scene has run HKE_update_controls, so it has to run again to
  // reach them. The local vector keeps them alive for the rest of the test.
  for (ZQ_Root **stepper : {&e.page_width_stepper, &e.page_height_stepper}) {
    steppers.emplace_back(
        static_cast<HK_Stepper_Behavior *>((new HK_Stepper_Behavior)->HK_init_with_public_graphic(nullptr)));
    *stepper = steppers.back().get();
  }
  e.HKE_update_controls();
  const struct {
    ZQ_Root *field;
    ZQ_Root *formatter;
  } fields[] = {{e.page_width_field, number}, {e.margin_top_field, number}, {e.grid_y_increment_field, number},
                {e.grid_x_subticks_field, integer}};
  // Identity is checked, not equality: the fields share the application's formatters. Lengths take
  // the number formatter and subtick counts, which are whole, take the integer one.
  for (const auto &f : fields) EXPECT_EQ(static_cast<KOI_Text_Field *>(f.field)->get_KOI_formatter(), f.formatter);
  // This is the state straight after HKE_update_controls, whole numbers for both steppers. The
  // configure calls below change it to suit the unit or the print variant.
  for (const auto &stepper : steppers) {
    EXPECT_EQ(stepper->get_HK_formatter(), integer);
    EXPECT_EQ(stepper->get_HK_value_type().code, 101u);
    EXPECT_EQ(stepper->get_HK_is_integer(), 1);
    EXPECT_EQ(stepper->get_HK_delegate(), scene.editor.get());
  }
  // Before its panel opens the stepper follows the unit, or counts tiles.
  scene.use_unit(0);
  e.HKE_configure_width_stepper();
  EXPECT_EQ(steppers[0]->get_HK_formatter(), number);
  EXPECT_EQ(steppers[0]->get_HK_is_integer(), 0);
  EXPECT_EQ(steppers[0]->get_HK_value_type().code, 33u);
  ZQ_Ref<KOT_Print_Info> info((new KOT_Print_Info)->KOF_init());
  info->set_KOT_variant(KOT_PRINT_VARIANT_TILES);
  info->KOF_retain();
  // From here the document prints in tiles, so the height stepper counts tiles and goes back to
  // whole numbers, although the unit is still inches. The width stepper was configured before this
  // and is not looked at again.
  scene.document->set_KOTN_print_info(info.get());
  e.HKE_configure_height_stepper();
  EXPECT_EQ(steppers[1]->get_HK_formatter(), integer);
  EXPECT_EQ(steppers[1]->get_HK_value_type().kind, 10001u);
  EXPECT_EQ(steppers[1]->get_HK_value_type().code, 8u);
  // Both outlets are cleared because the vector that owns the steppers is destroyed before the
  // scene.
  e.page_width_stepper = e.page_height_stepper = nullptr;
}

TEST(GraphicViewEditor, AWidthBelowOnePointIsRefusedAndTheOldWidthComesBack) {
  View_Scene scene;
  scene.use_unit(2);  // points
  // Half a point is a valid number but below the minimum. The refusal shows in three places: the
  // message, the field going back to 612, and the page rectangle left as it was.
  type_text(scene.editor->page_width_field, "0.5");
  scene.editor->HKE_page_size_action(scene.editor->page_width_field);
  EXPECT_EQ(scene.last_message(), "The page width must be greater than or equal to 1 point.\n");
  EXPECT_EQ(shown(scene.editor->page_width_field), 612);
  EXPECT_EQ(scene.view_rect().maximum.x - scene.view_rect().minimum.x, 612);
  scene.use_unit(1);  // centimetres
  // Text that is no number is refused with another message, which names the unit in use. The unit
  // was changed first so that the wording can be seen to follow it.
  type_text(scene.editor->page_height_field, "tall");
  scene.editor->HKE_page_size_action(scene.editor->page_height_field);
  EXPECT_EQ(scene.last_message(), "The page height must be a valid decimal number in unit of centimeters.\n");
}

// Each case gets a fresh scene, because the page width differs and a stored margin would otherwise
// carry over into the next case.
TEST(GraphicViewEditor, MarginsAreCheckedAgainstTheirLimitsAndTheGrid) {
  // The limits themselves are accepted: 0 and 144 are stored, while 144.01 and -1 are refused. On
  // the 150 point page both margins of 100 pass the single limits, but together they take 200 of
  // 150 points and would leave the grid with its right edge left of its left edge.
  const struct {
    uint32_t page_width;
    const char *left;
    const char *right;
    const char *message;  // nullptr: stored
  } cases[] = {
      {612, "0", "144", nullptr},
      {612, "144.01", "10", "The left margin must be greater than 0 and less than 144 points.\n"},
      {612, "10", "-1", "The right margin must be greater than 0 and less than 144 points.\n"},
      {150, "100", "100", "The horizontal margins must not invert the grid.\n"},
      {612, "x", "10", "The left margin must be a valid decimal number.\n"},
  };
  for (const auto &c : cases) {
    View_Scene scene(c.page_width, 792);
    scene.use_unit(2);
    // Remembered so that a refusal can be shown to store neither horizontal margin, even when only
    // one of the two was wrong.
    const KOT_Rectangle before = scene.editor->get_HKE_page_layer()->get_HK_page_margins();
    type_text(scene.editor->margin_left_field, c.left);
    type_text(scene.editor->margin_right_field, c.right);
    // Harmless values for the other direction, so that a refusal can only come from the left or
    // right margin.
    type_text(scene.editor->margin_bottom_field, "20");
    type_text(scene.editor->margin_top_field, "20");
    // Switching the unit and typing come before this, so the list is emptied to leave just what
    // the margin action reports.
    scene.companion->messages.clear();
    scene.editor->HKE_margin_field_action(scene.editor->margin_left_field);
    const KOT_Rectangle after = scene.editor->get_HKE_page_layer()->get_HK_page_margins();
    if (c.message) {
      EXPECT_EQ(scene.last_message(), c.message) << c.left << " " << c.right;
      EXPECT_EQ(after.minimum.x, before.minimum.x);
      EXPECT_EQ(after.maximum.x, before.maximum.x);
    } else {
      EXPECT_TRUE(scene.companion->messages.empty()) << scene.last_message();
      // The unit is points, which need no conversion, so the stored margin equals the typed number
      // exactly.
      EXPECT_EQ(after.minimum.x, std::stod(c.left));
      EXPECT_EQ(after.maximum.x, std::stod(c.right));
    }
  }
}

TEST(GraphicViewEditor, DrawnMarginsChangeThePage) {
  View_Scene scene;
  scene.use_unit(2);
  HK_outlet_set_state(scene.editor->draw_margins_button, 1);
  scene.editor->HKE_draw_margins_action(scene.editor->draw_margins_button);
  EXPECT_EQ(scene.editor->get_HKE_margin_drawing_mode(), 3u);
  // Taken after margin drawing was switched on. The difference found later then comes from the
  // margins having moved, not from their lines having appeared.
  const ZQP_Bitmap before = scene.pixels(612, 792);
  type_text(scene.editor->margin_left_field, "100");
  type_text(scene.editor->margin_right_field, "100");
  type_text(scene.editor->margin_bottom_field, "100");
  type_text(scene.editor->margin_top_field, "100");
  scene.editor->HKE_margin_field_action(scene.editor->margin_left_field);
  EXPECT_NE(scene.pixels(612, 792).pixels, before.pixels);
}

TEST(GraphicViewEditor, TheSubgridButtonShowsAndSetsBothGridsMinorLines) {
  View_Scene scene;
  HKE_Graphic_View_Editor &e = *scene.editor;
  for (ZQ_Root **button : {&e.draw_grid_axes_button, &e.draw_subgrid_button})
    *button = scene.keep((new HK_Button_Behavior)->KOF_init());
  // The grids belong to the graph that is the editor's sheet graphic, so the axes are switched on
  // first. Without them there would be no x and y grid to ask.
  HK_outlet_set_state(e.draw_grid_axes_button, 1);
  e.HKE_draw_grid_axes_action(e.draw_grid_axes_button);
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(e.get_HKE_sheet_graphic());
  ASSERT_NE(graph, nullptr);
  auto minor_lines = [](KOT_Graphic_Master *grid) {
    return dynamic_cast<HK_Grid_Draw *>(grid->draw_part)->get_HK_draws_minor_lines();
  };
  // Each round checks both directions. The action has to write the state to both grids, and then
  // the button is set to the opposite on purpose, so that HKE_show_does_draw_subgrid can only
  // bring the right state back by reading the grids.
  for (uint8_t state : {0, 1}) {
    HK_outlet_set_state(e.draw_subgrid_button, state);
    e.HKE_draw_subgrid_action(e.draw_subgrid_button);
    EXPECT_EQ(minor_lines(graph->get_HK_x_grid()), state);
    EXPECT_EQ(minor_lines(graph->get_HK_y_grid()), state);
    HK_outlet_set_state(e.draw_subgrid_button, !state);
    e.HKE_show_does_draw_subgrid();
    EXPECT_EQ(HK_outlet_state(e.draw_subgrid_button), state);
  }
}

TEST(GraphicViewEditor, ATemplatesGridAxesAreKeptOnlyWhileDrawn) {
  View_Scene scene;
  HKE_Graphic_View_Editor &e = *scene.editor;
  e.draw_grid_axes_button = scene.keep((new HK_Button_Behavior)->KOF_init());
  // Marks the page as a template, the case in which the axes' archive flag follows the button. The
  // normal type is put back at the end.
  e.get_HKE_page_layer()->set_KOT_template_type(KOT_TEMPLATE_PAGE);
  for (uint8_t state : {1, 0}) {
    HK_outlet_set_state(e.draw_grid_axes_button, state);
    e.HKE_draw_grid_axes_action(e.draw_grid_axes_button);
    // The sheet graphic exists in both states. Switching the axes off leaves the object in place
    // and clears only its archived flag, so it will not be kept with the template.
    ASSERT_NE(e.get_HKE_sheet_graphic(), nullptr);
    EXPECT_EQ(e.get_HKE_sheet_graphic()->get_KOT_is_archived(), state);
  }
  e.get_HKE_page_layer()->set_KOT_template_type(KOT_TEMPLATE_NORMAL_PAGE);
}

TEST(GraphicViewEditor, GridFieldsSetTheSnappingStepsAndFollowTheReportUnit) {
  View_Scene scene;
  scene.use_unit(0);  // inches
  const struct {
    const char *x_subticks;
    // The rows run in order on one scene. 100 subticks are taken, 101 are refused with a message,
    // and the last row leaves 3 in force, which the step checks below depend on.
    const char *message;
  } cases[] = {{"100", nullptr}, {"101", "X subtick count must be less than 100.\n"}, {"3", nullptr}};
  for (const auto &c : cases) {
    scene.companion->messages.clear();
    type_text(scene.editor->grid_x_increment_field, "1");
    type_text(scene.editor->grid_y_increment_field, "1");
    type_text(scene.editor->grid_x_subticks_field, c.x_subticks);
    type_text(scene.editor->grid_y_subticks_field, "0");
    scene.editor->HKE_grid_field_action(scene.editor->grid_x_subticks_field);
    if (c.message) EXPECT_EQ(scene.last_message(), c.message);
    else EXPECT_TRUE(scene.companion->messages.empty()) << scene.last_message();
  }
  HK_Position_Readout *readout = scene.editor->get_HKE_position_readout();
  // One inch is 72 points. Three subticks split it into four parts, so the snap step is 72 / 4 =
  // 18 points.
  EXPECT_DOUBLE_EQ(readout->get_HK_x_snap_step(), 18);
  EXPECT_DOUBLE_EQ(readout->get_HK_x_major_step(), 72);
  scene.use_unit(1);  // centimetres
  // Only the display changes with the unit: the same 72 point step now reads 2.54 centimetres.
  EXPECT_NEAR(shown(scene.editor->grid_x_increment_field), 2.54, 1e-9);
}

// The drawn grid axes tick at the steps entered, and keep their spacing in
// points when the report unit changes: 2 inches become 5.08 centimetres.
TEST(GraphicViewEditor, TheGridAxesFollowTheStepsEnteredAndTheReportUnit) {
  View_Scene scene;
  HKE_Graphic_View_Editor &e = *scene.editor;
  e.draw_grid_axes_button = scene.keep((new HK_Button_Behavior)->KOF_init());
  scene.use_unit(0);  // inches
  HK_outlet_set_state(e.draw_grid_axes_button, 1);
  e.HKE_draw_grid_axes_action(e.draw_grid_axes_button);
  // Fetched after the axes were switched on, because that action is what gives the sheet a graph
  // with axes and grids.
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(e.get_HKE_sheet_graphic());
  ASSERT_NE(graph, nullptr);
  type_text(e.grid_x_increment_field, "2");
  type_text(e.grid_y_increment_field, "1");
  type_text(e.grid_x_subticks_field, "3");
  type_text(e.grid_y_subticks_field, "0");
  e.HKE_grid_field_action(e.grid_x_increment_field);
  ASSERT_TRUE(scene.companion->messages.empty()) << scene.last_message();
  auto *x_grid = dynamic_cast<HK_Grid_Source *>(graph->get_HK_x_grid()->source_part);
  auto *x_lines = dynamic_cast<HK_Grid_Draw *>(graph->get_HK_x_grid()->draw_part);
  // Axis and grid keep their increments in the report unit, so 2 inches are stored as 2 and not as
  // 144. Axis and grid lines are separate objects, and both have to receive the step and the
  // subtick count or the ticks would not meet the lines.
  EXPECT_DOUBLE_EQ(HK_axis_source_of(graph->get_HK_x_axis())->get_HK_tick_increment(), 2);
  EXPECT_EQ(HK_axis_draw_of(graph->get_HK_x_axis())->get_HK_minor_tick_count(), 3u);
  EXPECT_DOUBLE_EQ(x_grid->get_HK_grid_line_increment(), 2);
  EXPECT_EQ(x_lines->get_HK_minor_line_count(), 3u);
  scene.use_unit(1);  // centimetres
  // The same 144 points expressed anew: 2 x 2.54 = 5.08. Had the number stayed at 2, the grid
  // would have shrunk to 2 centimetres.
  EXPECT_NEAR(x_grid->get_HK_grid_line_increment(), 5.08, 1e-9);
  EXPECT_NEAR(HK_axis_source_of(graph->get_HK_x_axis())->get_HK_tick_increment(), 5.08, 1e-9);
  auto *scale = dynamic_cast<HK_Points_Scale *>(HK_axis_draw_of(graph->get_HK_y_axis())->get_HK_axis_autoscaler());
  ASSERT_NE(scale, nullptr);
  // Points per centimetre, 72 / 2.54. The y axis is asked here so that the change of unit is seen
  // on the other axis too.
  EXPECT_DOUBLE_EQ(scale->get_HK_points_per_unit(), 28.346456692913385);
  EXPECT_EQ(graph->HK_data_mapping_for_subcoordinate(0)->get_HK_x_unit().code, 9u);
}

// A grid step no page can hold (a 23-digit number, past the geometry
// limit) is refused as it is entered: the snapping step stays, the field
// shows it again and says why.
TEST(GraphicViewEditor, AGridStepPastTheGeometryLimitIsRefusedAndTheFieldKeepsItsValue) {
  View_Scene scene;
  scene.use_unit(0);  // inches
  HK_Position_Readout *readout = scene.editor->get_HKE_position_readout();
  // Wires both increment fields to the editor, so that entering text sends the action from the
  // field itself. The refusal is about what the field shows afterwards, which a direct call to the
  // action would not exercise.
  for (ZQ_Root *outlet : {scene.editor->grid_x_increment_field, scene.editor->grid_y_increment_field}) {
    auto *field = static_cast<KOI_Text_Field *>(outlet);
    field->set_KOI_target(scene.editor.get());
    field->set_KOI_action(ZQ_SEL("HKE_grid_field_action:"));
  }
  // Enters text with the return key and hands back all that was printed meanwhile. Both output
  // streams are captured, so the caller need not know which of them carries the refusal. Every
  // capture that is started must be read out before the next one begins.
  auto enter = [](ZQ_Root *field, const char *text) {
    ZQ_Ref<KOF_Widestring> typed((new KOF_Widestring)->KOF_init_from_utf8(text));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    static_cast<KOI_Text_Field *>(field)->KOI_update_to_widestring_value_enter_type(typed.get(), KOI_ENTER_RETURN);
    return ::testing::internal::GetCapturedStderr() + ::testing::internal::GetCapturedStdout();
  };
  // The subtick fields are filled first, since entering an increment runs an action that works on
  // the whole set of grid fields.
  type_text(scene.editor->grid_x_subticks_field, "3");
  type_text(scene.editor->grid_y_subticks_field, "0");
  enter(scene.editor->grid_y_increment_field, "1");
  enter(scene.editor->grid_x_increment_field, "1");
  ASSERT_DOUBLE_EQ(readout->get_HK_x_major_step(), 72);
  // The first two texts are the same order of magnitude written in two ways, about 1.2e22 and
  // 1e23, and both lie past the limit. The third is small but negative. Each is tried in the x and
  // the y field.
  for (const char *typed : {"12345678901234567890123", "1e23", "-4"}) {
    for (ZQ_Root *field : {scene.editor->grid_x_increment_field, scene.editor->grid_y_increment_field}) {
      // Read before each entry, so the check is that the field falls back to its last good value,
      // whatever that is.
      const double before = shown(field);
      const std::string printed = enter(field, typed);
      EXPECT_DOUBLE_EQ(shown(field), before) << typed;
      EXPECT_NE(printed.find("the field keeps its value."), std::string::npos) << typed << ": " << printed;
    }
    // The snapping steps are still those of 1 inch with 3 subticks, 72 and 72 / 4 = 18, so a
    // refused entry reaches neither the field nor the readout.
    EXPECT_DOUBLE_EQ(readout->get_HK_x_major_step(), 72) << typed;
    EXPECT_DOUBLE_EQ(readout->get_HK_x_snap_step(), 18) << typed;
  }
  // A step within the limit is taken.
  enter(scene.editor->grid_x_increment_field, "2");
  EXPECT_DOUBLE_EQ(readout->get_HK_x_major_step(), 144);
}

TEST(GraphicViewEditor, GradientPopupsShowStoredCodesAndAngles) {
  View_Scene scene;
  KOT_Graphic_Master *background = scene.editor->get_HKE_background();
  ASSERT_NE(background, nullptr);
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(
      dynamic_cast<HK_Graphic_Draw *>(background->draw_part)->get_HK_attributes());
  ASSERT_NE(style, nullptr);
  // Written straight to the style, past the editor, to get a type the menu has no item for. The
  // pop-up then falls back to item 0, and applying that item stores type 1.
  style->set_HK_gradient_type(7);
  scene.editor->HKE_show_gradient_type();
  EXPECT_EQ(HK_outlet_selected_index(scene.editor->gradient_type_popup), 0u);
  scene.editor->HKE_gradient_type_action(scene.editor->gradient_type_popup);
  EXPECT_EQ(style->get_HK_gradient_type(), 1u);
  // A quarter of pi in radians. It is none of the menu's fixed angles, so the pop-up selects its
  // custom item, index 4, and puts the angle into the title in degrees. The two bytes after 45 are
  // the UTF-8 form of the degree sign.
  style->set_HK_gradient_angle(0.7853981633974483);
  scene.editor->HKE_show_gradient_angle();
  EXPECT_EQ(HK_outlet_selected_index(scene.editor->gradient_angle_popup), 4u);
  auto *angles = static_cast<HK_Popup_Button_Qualifier *>(scene.editor->gradient_angle_popup);
  ASSERT_NE(angles->HK_item_at_index(4), nullptr);
  EXPECT_EQ(HK_widestring_utf8(angles->HK_item_at_index(4)->get_HK_title()), "Custom (45\xC2\xB0)");
}

TEST(GraphicViewEditor, OverlayRowsTellWhatEachOverlayHolds) {
  View_Scene scene;
  HK_Root_Layer_View *layers = scene.editor->get_HKE_page_swapping_layer();
  ASSERT_NE(layers, nullptr);
  // Only the root layer: every row reads "Not Created", every button is off.
  KOF_Object_Array *saved = layers->get_HK_overlays();
  ZQ_Ref<KOF_Object_Array> root_only((new KOF_Object_Array)->KOF_init_with_capacity(1));
  // Index 0 of the array belongs to the root layer, so an array of length one has no overlay at
  // all. Overlay n sits at index n and is shown in row n - 1.
  KOF_object_array_append(root_only.get(), nullptr);
  layers->set_HK_overlays(root_only.get());
  scene.editor->HKE_show_overlay_status();
  // Fetched once and read again after the second update, so the editor has to change this list in
  // place.
  KOF_Widestring_List *rows = scene.editor->get_HKE_overlay_status_list();
  ASSERT_EQ(rows->get_KOF_length(), HKE_OVERLAY_STATUS_ROWS);
  for (uint32_t i = 0; i < rows->get_KOF_length(); ++i) EXPECT_EQ(HK_widestring_utf8(rows->elements[i]), "Not Created") << i;
  // Overlay 1 empty and hidden; overlay 2 focused and visible with six
  // graphics, one deleted (inactive), two selected.
  ZQ_Ref<KOT_Graphic_Master> first(HK_Layer::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  ZQ_Ref<KOT_Graphic_Master> second(HK_Layer::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(second.get()));
  std::vector<KOT_Graphic_Master *> circles;
  for (int i = 0; i < 6; ++i) {
    // Six small circles in a row, the first from x = 0 to 8 and the last from 50 to 58.
    // Registering them with the content index is what makes them count as the overlay's contents.
    KOT_Graphic_Master *g = HK_Circle::HK_class_information()->HK_new_graphic_with_parent(second.get());
    g->source_part->HK_set_frame({{10.0 * i, 10}, {10.0 * i + 8, 18}});
    g->draw_part->HK_pull_source_data();
    content->HK_register_graphic(g);
    circles.push_back(g);
  }
  // An inactive graphic is still in the layer but counts as deleted. The lists are rebuilt after
  // the flag changes, because the index does its counting from them.
  circles[5]->set_KOT_is_active(0);
  content->HK_rebuild_part_lists();
  auto *selection = dynamic_cast<HK_Graphic_List_Holder_Interface *>(second->edit_part)->get_HK_graphic_list();
  ASSERT_NE(selection, nullptr);
  // Two of the five active circles are selected, which gives the "2/5" in the row's text.
  selection->HK_add_graphic(circles[0]);
  selection->HK_add_graphic(circles[1]);
  ZQ_Ref<KOF_Object_Array> two((new KOF_Object_Array)->KOF_init_with_capacity(3));
  KOF_object_array_append(two.get(), nullptr);
  KOF_object_array_append(two.get(), first.get());
  KOF_object_array_append(two.get(), second.get());
  ZQ_Ref<KOF_Unsigned_Array> flags((new KOF_Unsigned_Array)->KOF_init_with_capacity(3));
  // One flag for each place in the overlay array: the root, overlay 1 hidden, overlay 2 visible.
  // The flags have to line up with the array set beside them.
  for (uint32_t flag : {1u, 0u, 1u}) KOF_unsigned_array_append(flags.get(), flag);
  KOF_Unsigned_Array *saved_flags = layers->get_HK_overlay_visibility();
  const uint32_t saved_focus = layers->get_HK_active_layer_index();
  layers->set_HK_overlays(two.get());
  layers->set_HK_overlay_visibility(flags.get());
  layers->set_HK_active_layer_index(2);
  scene.editor->HKE_show_overlay_status();
  scene.editor->HKE_show_overlay_buttons();
  EXPECT_EQ(HK_widestring_utf8(rows->elements[0]), "Empty (Hidden)");
  // Selected over active, then the deleted ones: six circles less one inactive make five, two of
  // them selected. The words in brackets come from the visibility flag and the focus index.
  EXPECT_EQ(HK_widestring_utf8(rows->elements[1]), "2/5 ; 1 Deleted (Visible, Focused)");
  EXPECT_EQ(HK_widestring_utf8(rows->elements[2]), "Not Created");
  auto *button_1 = static_cast<HK_Button_Behavior *>(scene.editor->overlay_buttons[0]);
  auto *button_2 = static_cast<HK_Button_Behavior *>(scene.editor->overlay_buttons[1]);
  // A button is enabled only where a click could change something. Overlay 1 exists and is not
  // focused; overlay 2 holds the focus and has to stay visible; overlay 3 does not exist.
  EXPECT_EQ(button_1->get_HK_is_enabled(), 1);
  EXPECT_EQ(button_2->get_HK_is_enabled(), 0);
  EXPECT_EQ(static_cast<HK_Button_Behavior *>(scene.editor->overlay_buttons[2])->get_HK_is_enabled(), 0);
  // Turning every button off keeps the focused overlay's on.
  HK_outlet_set_state(button_1, 1);
  HK_outlet_set_state(button_2, 0);
  // One call applies all the buttons. Overlay 1 becomes visible because its button is on, while
  // overlay 2 keeps its flag although its button is off, since it has the focus. Only the low byte
  // of a flag is compared.
  scene.editor->HKE_overlay_button_action(button_1);
  EXPECT_EQ(flags->elements[1] & 0xFF, 1u);
  EXPECT_EQ(flags->elements[2] & 0xFF, 1u);
  // Puts back what was saved and lets the layer view take it in, while the local overlays and
  // flags are still alive. Left in place, they would be gone by the time the scene takes itself
  // down.
  layers->set_HK_overlays(saved);
  layers->set_HK_overlay_visibility(saved_flags);
  layers->set_HK_active_layer_index(saved_focus);
  layers->HK_update_overlays();
}

}  // namespace graphic_view_editor_test

namespace graphic_view_editor_test {

// A status table that records the rows it is asked to select.
class HKET_Status_Table : public ZQ_Root {
  ZQ_DECLARE_CLASS(HKET_Status_Table)
 public:
  uint32_t row = 0xFFFFFFFFu;
  // Counts the calls, because selecting a row that is already selected cannot be seen from the row
  // number alone.
  int selects = 0;
  uint32_t selected() { return row; }
  void select(uint32_t value) {
    row = value;
    ++selects;
  }
};
// The editor holds the table as a plain root object, so these selector names are how it reads and
// sets the row. The names must match what it sends.
const ZQ_Method_Entry k_hket_status_table_methods[] = {
    ZQ_METHOD("get_HK_selected_row", &HKET_Status_Table::selected),
    ZQ_METHOD("HK_select_row:", &HKET_Status_Table::select),
};
ZQ_DEFINE_CLASS(HKET_Status_Table, ZQ_Root, k_hket_status_table_methods, {})

TEST(GraphicViewEditor, TheStatusTableSelectsTheFocusedOverlaysRow) {
  View_Scene scene;
  HK_Page_Layer *page = scene.editor->get_HKE_page_layer();
  ASSERT_NE(page, nullptr);
  ZQ_Ref<HKET_Status_Table> table(static_cast<HKET_Status_Table *>((new HKET_Status_Table)->KOF_init()));
  ZQ_Root *saved_table = scene.editor->status_table;
  const uint32_t saved_focus = page->get_HK_focused_overlay();
  scene.editor->status_table = table.get();
  // Overlay f is row f - 1; the root layer (0) is no row; a row already
  // selected is not selected again.
  const struct {
    uint32_t focused, row;
    int selects;
  } cases[] = {{3, 2, 1}, {3, 2, 1}, {1, 0, 2}, {0, 0xFFFFFFFFu, 3}};
  for (const auto &c : cases) {
    page->set_HK_focused_overlay(c.focused);
    scene.editor->HKE_show_focused_overlay_row();
    EXPECT_EQ(table->row, c.row) << c.focused;
    EXPECT_EQ(table->selects, c.selects) << c.focused;
  }
  scene.editor->status_table = saved_table;
  page->set_HK_focused_overlay(saved_focus);
}

TEST(GraphicViewEditor, BindingTheTablesMakesTheInspectorTheirOwnerWithTheirCommands) {
  View_Scene scene;
  // Pointers to members let one loop treat both outlets alike. The status table gets no command
  // flags and the pages table gets 256, which is checked for its edit commands and its menu
  // options alike.
  const struct {
    ZQ_Root *HKE_Graphic_View_Editor::*outlet;
    uint32_t command_flags;
  } cases[] = {{&HKE_Graphic_View_Editor::status_table, 0}, {&HKE_Graphic_View_Editor::pages_table, 256}};
  for (const auto &c : cases) {
    KOT_Graphic_Master *graphic = HK_Data_Table::HK_class_information()->HK_new_graphic_with_parent(nullptr);
    // Owns the graphic for one round. The table is made for that graphic and set as its public
    // object, so it has to be out of the editor before the round ends.
    ZQ_Ref<KOT_Graphic_Master> held(graphic);
    auto *table = (new ZQPUBLIC_DataTable)->init_HK_with_master(graphic);
    graphic->script_part->set_KOT_public_object(table);
    // The control behaviour read on the next line has to be an event qualifier, so the table is
    // told to make sure of one first.
    table->HK_ensure_event_qualifier();
    auto *behaviour = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior());
    ASSERT_NE(behaviour, nullptr);
    scene.editor.get()->*c.outlet = table;
    scene.editor->HKE_bind_table_controls();
    EXPECT_EQ(behaviour->get_HK_owner(), scene.editor.get()) << c.command_flags;
    EXPECT_EQ(behaviour->get_HK_index_selection_kind(), 1u);
    EXPECT_EQ(behaviour->get_HK_selection_kinds(), 0u);
    EXPECT_EQ(behaviour->get_HK_edit_command_flags(), c.command_flags);
    EXPECT_EQ(behaviour->get_HK_menu_option_flags(), c.command_flags);
    // Takes the table apart before its graphic is released: the data goes, and the outlet is
    // cleared so the next round binds only its own table.
    table->set_HK_table_data(nullptr);
    scene.editor.get()->*c.outlet = nullptr;
  }
}

TEST(GraphicViewEditor, ThePageIndexMovesBetweenPagesWithinItsLimit) {
  View_Scene scene;
  HKE_Graphic_View_Editor &e = *scene.editor;
  e.page_index_field = scene.keep((new KOI_Text_Field)->KOF_init());
  e.page_increment_button = scene.keep((new HK_Button_Behavior)->KOF_init());
  e.page_decrement_button = scene.keep((new HK_Button_Behavior)->KOF_init());
  scene.document->set_KOTN_highest_page_number(3);
  // From page 0 the decrement button wraps to the last page, 3. From the last page the increment
  // button adds one, so the document grows to 4. A typed 30000 is held at the limit of 25000, and
  // the highest page number follows it. The rows depend on this order, because the highest number
  // carries over.
  const struct {
    uint32_t from;
    const char *typed;  // nullptr: a button
    ZQ_Root *button;
    uint32_t to;
    uint32_t last_page;
  } cases[] = {
      {0, nullptr, e.page_decrement_button, 3, 3},
      {3, nullptr, e.page_increment_button, 4, 4},
      {2, nullptr, e.page_decrement_button, 1, 4},
      {1, "30000", nullptr, 25000, 25000},
  };
  for (const auto &c : cases) {
    scene.document->KOTN_show_page(c.from);
    if (c.typed) type_text(e.page_index_field, c.typed);
    // The action tells its three senders apart, so the control that was used is passed: a button
    // steps by one and the field gives a page directly.
    e.HKE_page_index_action(c.button ? c.button : e.page_index_field);
    EXPECT_EQ(scene.document->KOTN_current_page_number(), c.to) << c.from;
    EXPECT_EQ(scene.document->get_KOTN_highest_page_number(), c.last_page) << c.from;
    EXPECT_EQ(shown(e.page_index_field), c.to);
  }
  scene.companion->messages.clear();
  // A fraction is refused and not rounded. The document stays on the page it was showing, 25000.
  type_text(e.page_index_field, "2.5");
  e.HKE_page_index_action(e.page_index_field);
  EXPECT_EQ(scene.last_message(), "The page index must be a valid whole number.\n");
  EXPECT_EQ(scene.document->KOTN_current_page_number(), 25000u);
  scene.document->KOTN_show_page(1);
}

TEST(GraphicViewEditor, AnEmptyDocumentNameIsRefused) {
  View_Scene scene;
  HKE_Graphic_View_Editor &e = *scene.editor;
  e.document_name_field = scene.keep((new KOI_Text_Field)->KOF_init());
  ZQ_Ref<KOF_String> old(KOF_new_string("Report"));
  scene.document->set_KOTN_name(old.get());
  // Empty text is refused, and the old name has to survive both in the document and in the field,
  // where it replaces the empty text. The accepted name below then shows that the field still
  // works after a refusal.
  type_text(e.document_name_field, "");
  e.HKE_document_name_action(e.document_name_field);
  EXPECT_EQ(scene.last_message(), "The document name must not be empty.\n");
  EXPECT_EQ(KOF_text(scene.document->get_KOTN_name()), "Report");
  EXPECT_EQ(static_cast<KOI_Text_Field *>(e.document_name_field)->KOI_widestring_value()->KOF_utf8_value(), "Report");
  type_text(e.document_name_field, "Summary");
  e.HKE_document_name_action(e.document_name_field);
  EXPECT_EQ(KOF_text(scene.document->get_KOTN_name()), "Summary");
  EXPECT_TRUE(scene.document->KOTN_has_unsaved_changes());
}

TEST(GraphicViewEditor, ARenameSendsABrowsersUserTheMainPage) {
  // The scene takes over this reference, so the plain pointer stays usable until the scene ends.
  // The facility is made with kind 2 where the scene's default uses 1.
  auto *browser = static_cast<HKET_Browser_Facility *>((new HKET_Browser_Facility)->KOT_init_with_kind(2));
  View_Scene scene(612, 792, browser);
  HKE_Graphic_View_Editor &e = *scene.editor;
  e.document_name_field = scene.keep((new KOI_Text_Field)->KOF_init());
  type_text(e.document_name_field, "Summary");
  e.HKE_document_name_action(e.document_name_field);
  EXPECT_EQ(KOF_text(scene.document->get_KOTN_name()), "Summary");
  // The request arrives through the facility's method table. It starts at 0, so the value can only
  // come from the rename.
  EXPECT_EQ(browser->pending, HKE_VIEW_MAIN_PAGE_REQUEST);
}

TEST(GraphicViewEditor, ThePagesTabSelectsTheRowOfThePageShown) {
  View_Scene scene;
  HKE_Graphic_View_Editor &e = *scene.editor;
  auto *table = static_cast<HKET_Pages_Data_Table *>((new HKET_Pages_Data_Table)->KOF_init());
  e.pages_table = scene.keep(table);
  // Pages are counted from 0 here, and the row equals the page number. Page 0 comes second, so its
  // row has to be selected anew and cannot be left over from the start.
  for (uint32_t page : {2u, 0u}) {
    scene.document->get_KOT_page_at_index(page);
    scene.document->KOTN_show_page(page);
    e.HKE_fill_pages_tab();
    EXPECT_EQ(table->selected, page);
  }
  e.pages_table = nullptr;
}

TEST(GraphicViewEditor, ThePathMenuListsTheBookFoldersFromTheLast) {
  View_Scene scene;
  HKE_Graphic_View_Editor &e = *scene.editor;
  e.path_popup = scene.keep((new HK_Popup_Button_Qualifier)->KOF_init());
  ZQ_Ref<KOF_String> name(KOF_new_string("doc"));
  scene.document->set_KOTN_name(name.get());
  // Three folders deep, which gives four items: the document and then its folders from the
  // innermost outwards. Asking for a fifth item returns null.
  ZQ_Ref<KOF_String> book(KOF_new_string("/A/B/C/doc.zqibook"));
  scene.document->get_KOTN_document_folder()->KOTN_set_book_path(book.get());
  e.HKE_fill_path_menu();
  auto *menu = static_cast<HK_Popup_Button_Qualifier *>(e.path_popup);
  const char *const titles[] = {"doc", "C", "B", "A"};
  for (uint32_t i = 0; i < 4; ++i) {
    ASSERT_NE(menu->HK_item_at_index(i), nullptr) << i;
    EXPECT_EQ(HK_widestring_utf8(menu->HK_item_at_index(i)->get_HK_title()), titles[i]);
  }
  EXPECT_EQ(menu->HK_item_at_index(4), nullptr);
  // An item gives the folder that holds what its title names. Item 0, the document, gives /A/B/C,
  // item 1, folder C, gives /A/B, and item 3, folder A, gives an empty path because only the root
  // is above it.
  const char *const paths[] = {"/A/B/C", "/A/B", "/A", ""};
  for (uint32_t i = 0; i < 4; ++i) {
    // The editor returns a new string here, and the reference takes it over.
    ZQ_Ref<KOF_String> path(e.HKE_new_path_for_item(i));
    EXPECT_EQ(KOF_text(path.get()), paths[i]) << i;
  }
}

}  // namespace graphic_view_editor_test

namespace graphic_view_editor_test {

TEST(GraphicViewEditor, TrailingEmptyPagesAreRemoved) {
  View_Scene scene;
  // Pages 1 to 5, graphics on 1 and 3, page 5 shown.
  for (uint32_t page : {1u, 3u}) {
    // The active layer is that of the page being shown, so the page is shown first and the layer
    // fetched afresh in each round.
    scene.document->KOTN_show_page(page);
    auto *layer = dynamic_cast<KOT_Graphic_Master *>(scene.view->get_KOT_page_layer()->get_KOT_active_layer());
    KOT_Graphic_Master *g = HK_Circle::HK_class_information()->HK_new_graphic_with_parent(layer);
    g->source_part->HK_set_frame({{10, 10}, {60, 40}});
    g->draw_part->HK_pull_source_data();
    ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    content->HK_register_graphic(g);
  }
  scene.document->set_KOTN_highest_page_number(5);
  scene.document->KOTN_show_page(5);
  scene.document->KOTN_clear_changed_mark();
  scene.editor->page_operations_popup = scene.keep((new HK_Popup_Button_Qualifier)->KOF_init());
  // The action goes by the item's index, and item 0 is the one that removes trailing pages, so a
  // single item is enough.
  static_cast<HK_Popup_Button_Qualifier *>(scene.editor->page_operations_popup)->HK_add_item();
  scene.choose(scene.editor->page_operations_popup, 0);
  scene.editor->HKE_page_operation_action(scene.editor->page_operations_popup);
  // Pages 4 and 5 go because nothing follows them. Page 2 is empty as well but stays, as page 3
  // after it has a graphic and page numbers must not shift. The page shown was 5, so the document
  // moves to the new last page.
  EXPECT_EQ(scene.document->get_KOTN_highest_page_number(), 3u);
  EXPECT_EQ(scene.document->KOTN_current_page_number(), 3u);
  EXPECT_TRUE(scene.document->KOTN_has_unsaved_changes());
  // Nothing more to remove: the book stays as it is.
  scene.document->KOTN_clear_changed_mark();
  // The action runs a second time with nothing left to remove. It must not mark the document as
  // changed, or the user would be asked to save an unchanged book.
  scene.editor->HKE_page_operation_action(scene.editor->page_operations_popup);
  EXPECT_EQ(scene.document->get_KOTN_highest_page_number(), 3u);
  EXPECT_FALSE(scene.document->KOTN_has_unsaved_changes());
  scene.document->KOTN_show_page(1);
}

// On a saved book the trailing pages go from the book when it is saved
// again, not at once: reopened before that it still has them (a titled
// empty page keeps its title); after the save its folder is gone.
TEST(GraphicViewEditor, TrailingEmptyPagesLeaveTheSavedBookUntilItIsSaved) {
  View_Scene scene;
  scene.document->KOTN_show_page(1);
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(scene.view->get_KOT_page_layer()->get_KOT_active_layer());
  KOT_Graphic_Master *g = HK_Circle::HK_class_information()->HK_new_graphic_with_parent(layer);
  g->source_part->HK_set_frame({{10, 10}, {60, 40}});
  g->draw_part->HK_pull_source_data();
  ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  content->HK_register_graphic(g);
  // Page 2 gets a title but no graphics. It still counts as empty for the removal, and the title
  // makes it possible to tell, after reopening, that the page really came from the saved book.
  KOT_Layer_Manager *titled = scene.document->KOTN_page_at(2);
  if (!titled->title) titled->title = (new KOF_Widestring)->KOF_init();
  HK_widestring_set(titled->title, "notes");
  scene.document->set_KOTN_highest_page_number(3);
  ZQ_Temporary_Folder folder{"trailing_pages"};
  const std::string book = folder.file("trailing.zqibook");
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  // Prepares the first save, which has to put a folder for page 2 on disk. The test would
  // otherwise have nothing to watch being kept and later removed.
  scene.document->KOTN_mark_all_pages_changed(0);
  scene.document->KOTN_mark_changed();
  ASSERT_EQ(scene.document->KOTN_write_document_to(path.get()), 1);
  ASSERT_TRUE(std::filesystem::exists(book + "/page2.page"));
  // Opens a second document from disk, independent of the one being edited. What the reading
  // prints is swallowed, and a failed open returns an empty reference, which the callers check
  // before use.
  auto reopen = [&] {
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(book.c_str());
    KOT_Document *opened = nullptr;
    stderr_of([&] { opened = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5); });
    return ZQ_Ref<KOT_Document>(opened);
  };
  scene.editor->page_operations_popup = scene.keep((new HK_Popup_Button_Qualifier)->KOF_init());
  static_cast<HK_Popup_Button_Qualifier *>(scene.editor->page_operations_popup)->HK_add_item();
  scene.choose(scene.editor->page_operations_popup, 0);
  scene.editor->HKE_page_operation_action(scene.editor->page_operations_popup);
  // The document in memory is down to one page while the folder on disk is untouched: the removal
  // is pending until the next save.
  EXPECT_EQ(scene.document->get_KOTN_highest_page_number(), 1u);
  EXPECT_TRUE(std::filesystem::exists(book + "/page2.page"));
  {
    // In a block of its own so that this second document is closed before the book is written
    // again.
    ZQ_Ref<KOT_Document> unsaved = reopen();
    ASSERT_NE(unsaved.get(), nullptr);
    EXPECT_EQ(unsaved->get_KOTN_highest_page_number(), 3u);
    EXPECT_EQ(HK_widestring_utf8(unsaved->KOTN_page_at(2)->get_KOT_title_string()), "notes");
  }
  // The second save carries out the removal. The folder of page 2 disappears, and a document
  // opened afterwards has one page.
  ASSERT_EQ(scene.document->KOTN_write_document_to(path.get()), 1);
  EXPECT_FALSE(std::filesystem::exists(book + "/page2.page"));
  ZQ_Ref<KOT_Document> saved = reopen();
  ASSERT_NE(saved.get(), nullptr);
  EXPECT_EQ(saved->get_KOTN_highest_page_number(), 1u);
}

}  // namespace graphic_view_editor_test

// A colour well in another colour space converts the background's other
// colour with it, and the end of the change says so once.
TEST(GraphicViewEditor, AColourWellInAnotherSpaceConvertsTheOtherColourAndSaysSo) {
  // Two directions of one rule: setting the fill converts the gradient's end colour, and setting
  // the gradient colour converts the fill. Each has its own message.
  struct Case {
    bool fill;
    const char *message;
  } cases[] = {{true, HKE_GRADIENT_END_CONVERTED}, {false, HKE_FILL_CONVERTED}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fill ? "fill" : "gradient");
    graphic_view_editor_test::View_Scene scene;
    KOT_Graphic_Master *background = scene.editor->get_HKE_background();
    ASSERT_NE(background, nullptr);
    auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(
        dynamic_cast<HK_Graphic_Draw *>(background->draw_part)->get_HK_attributes());
    ASSERT_NE(style, nullptr);
    // The other colour in grey; the well gives an RGB colour.
    const KOT_Color_Record grey = {KOT_COLOR_MODEL_GRAY, 0.5, 1, 0, 0, 0, KOT_COLOR_PALETTE_NONE, -1};
    // The colour that the well will not set. An existing one is changed in place; otherwise a new
    // grey colour is made and given to the style. Either way it starts in a space different from
    // the well's.
    KOT_Color_Value *held = c.fill ? style->get_HK_gradient_color() : style->get_HK_fill_color();
    if (held) {
      held->color = grey;
    } else {
      auto *made = static_cast<KOT_Color_Value *>((new KOT_Color_Value)->KOT_init_with_color_record(grey));
      if (c.fill) style->set_HK_gradient_color(made);  // the style holds it
      else style->set_HK_fill_color(made);
    }
    ZQ_Ref<HK_Color_Well_Behavior> well(static_cast<HK_Color_Well_Behavior *>((new HK_Color_Well_Behavior)->KOF_init()));
    well->set_HK_stored_color_record({KOT_COLOR_MODEL_RGB, 1, 0, 0, 1, 0, KOT_COLOR_PALETTE_NONE, -1});
    well->set_HK_event_kind(112);  // the end of the change
    if (c.fill) scene.editor->HKE_fill_color_action(well.get());
    else scene.editor->HKE_gradient_color_action(well.get());
    KOT_Color_Value *set = c.fill ? style->get_HK_fill_color() : style->get_HK_gradient_color();
    KOT_Color_Value *other = c.fill ? style->get_HK_gradient_color() : style->get_HK_fill_color();
    ASSERT_NE(set, nullptr);
    ASSERT_NE(other, nullptr);
    // Both colours have to end in the same space, because a gradient runs from the one to the
    // other. The first check covers the colour that was set, the second the one converted along
    // with it.
    EXPECT_EQ(set->color.type, KOT_COLOR_MODEL_RGB);
    EXPECT_EQ(other->color.type, KOT_COLOR_MODEL_RGB);
    EXPECT_EQ(scene.last_message(), c.message);
    // The flag remembers a conversion until the end of the change reports it. Being 0 again means
    // that a later change without a conversion will not repeat the message.
    EXPECT_EQ(scene.editor->color_space_converted, 0);
  }
}

namespace graphic_view_editor_test {

TEST(GraphicViewEditor, TheExportPopupIsHandedToThePrintExportPanel) {
  View_Scene scene;
  HKE_Graphic_View_Editor &e = *scene.editor;
  // The scene never sets this panel, so it has to come from the editor's own set-up.
  ASSERT_NE(e.print_export_panel, nullptr);
  auto *exports = static_cast<HK_Popup_Button_Qualifier *>(scene.keep((new HK_Popup_Button_Qualifier)->KOF_init()));
  auto *interaction = static_cast<HK_Popup_Button_Qualifier *>(scene.keep((new HK_Popup_Button_Qualifier)->KOF_init()));
  // Disabled beforehand, so that the enabled state read below is the work of HKE_update_controls
  // and not the default.
  exports->set_HK_control_enabled(0);
  e.export_popup = exports;
  e.interaction_popup = interaction;
  e.page_index_field = scene.keep((new KOI_Text_Field)->KOF_init());
  e.HKE_update_controls();
  // The panel answers the pop-up, enabled, and is its delegate.
  EXPECT_EQ(exports->get_HK_delegate(), e.print_export_panel);
  EXPECT_EQ(exports->get_HK_is_enabled(), 1);
  ASSERT_EQ(interaction->get_HK_item_count(), 3u);
  const char *const modes[] = {"Normal", "Palette", "Slide Show"};
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(interaction->HK_item_at_index(i)->title->KOF_utf8_value(), modes[i]);
  // The editor keeps the panel as a plain object and reaches it by selector. Checking the names
  // guards against a rename on one side, which the C++ types would not catch.
  for (const char *name : {"set_HK_export_popup:", "HK_configure_export_popup", "HK_export_action:"})
    EXPECT_TRUE(e.print_export_panel->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
}

TEST(GraphicViewEditor, TheExportPopupsSaveItemWritesThePageViewWhereTheSavePanelChose) {
  // The two cases share one expectation: the file exists exactly when a path was chosen, so a
  // cancelled panel must write nothing.
  struct Case {
    bool chosen;  // a file chosen, or the panel cancelled
  } cases[] = {{true}, {false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.chosen);
    View_Scene scene(200, 100);
    HKE_Graphic_View_Editor &e = *scene.editor;
    auto *panel = dynamic_cast<HK_Print_Export_Panel *>(e.print_export_panel);
    ASSERT_NE(panel, nullptr);
    auto *exports = static_cast<HK_Popup_Button_Qualifier *>(scene.keep((new HK_Popup_Button_Qualifier)->KOF_init()));
    e.export_popup = exports;
    e.page_index_field = scene.keep((new KOI_Text_Field)->KOF_init());
    e.HKE_update_controls();
    // Opening the pop-up lists the save item last.
    panel->HK_control_did_begin_panel(exports);
    ASSERT_EQ(exports->get_HK_item_count(), HK_EXPORT_CHOICE_SAVE_VIEW + 1);
    EXPECT_EQ(exports->HK_item_at_index(HK_EXPORT_CHOICE_SAVE_VIEW)->title->KOF_utf8_value(), "Save Page View\u2026");
    ZQ_Temporary_Folder folder{"export_save_view"};
    const std::string target = folder.file("page.svg");
    // The queued answers live outside the scene. Clearing them before and after keeps one case
    // from using up an answer meant for another.
    ZQP_file_panel_clear_answers();
    if (c.chosen) ZQP_file_panel_queue_paths({target});
    else ZQP_file_panel_queue_cancel();
    exports->set_HK_stored_selected_index(HK_EXPORT_CHOICE_SAVE_VIEW);
    stderr_of([&] { panel->HK_export_action(exports); });
    // No answer left means that the export really asked the file panel. Without this, the
    // cancelled case would also pass if the action did nothing at all.
    EXPECT_EQ(ZQP_file_panel_pending_answers(), 0u);
    EXPECT_EQ(std::filesystem::exists(target), c.chosen);
    if (c.chosen) {
      std::ifstream in(target);
      const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // The target ends in .svg, and finding the opening tag shows that page content in that
      // format was written, not merely an empty file.
      EXPECT_NE(written.find("<svg"), std::string::npos) << written.substr(0, 200);
    }
    ZQP_file_panel_clear_answers();
  }
}

}  // namespace graphic_view_editor_test

// ---- Tools tab ----

// A root layer whose edit part reports fixed history counts.
class HKET_Counting_Layer_Edit : public HK_Layer_Edit {
  ZQ_DECLARE_CLASS(HKET_Counting_Layer_Edit)
 public:
  // Looked up by command number. Entries start at 0 and commands from 16 up answer 0, so a test
  // sets just the ones it needs; the trim button test fills 12 and 13.
  uint32_t answers[16] = {};
  uint32_t asked_trims = 0;
  uint32_t KOT_history_command_count(uint32_t command, uint32_t) override {
    // Command 1 is the one counted as a trim, which lets the test show that none was asked for
    // while the question was still unanswered.
    if (command == 1) ++asked_trims;
    return command < 16 ? answers[command] : 0;
  }
};

ZQ_DEFINE_CLASS(HKET_Counting_Layer_Edit, HK_Layer_Edit, {}, {})

namespace graphic_view_editor_test {

// A kit control standing in for a button: it keeps its title, state and
// enabling.
ZQ_Ref<KOI_Text_Field> a_button() {
  // A text field is also a kit control, and the helpers below read its title and enabling through
  // that base class. The caller owns the result.
  return ZQ_Ref<KOI_Text_Field>(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
}

std::string title_of(ZQ_Root *button) {
  KOF_Widestring *title = static_cast<KOI_Control *>(button)->KOI_widestring_value();
  return title ? title->KOF_utf8_value() : std::string();
}

bool enabled(ZQ_Root *button) { return static_cast<KOI_Control *>(button)->get_KOI_is_enabled() != 0; }

// The editor remembers the last question it put, even when no panel could show it. An empty string
// means that none was put since the title was last released, so tests release it between cases.
std::string asked(HKE_Graphic_View_Editor &e) {
  return e.get_HKE_last_question_title() ? KOF_text(e.get_HKE_last_question_title()) : std::string();
}

TEST(GraphicViewEditorTools, ActivatingAllBringsBackARemovedGraphicPixelEqual) {
  View_Scene scene;
  HKE_Graphic_View_Editor &e = *scene.editor;
  ZQ_Ref<KOI_Text_Field> activate = a_button();
  e.activate_all_button = activate.get();
  auto *page = e.get_HKE_page_layer();
  // History is switched on before the circles are made, so the later deletion can be recorded and
  // undone.
  page->set_KOT_does_use_history(1000000);
  KOT_Graphic_Master *root = page->get_HK_root_layer();
  auto *edit = dynamic_cast<HK_Layer_Edit *>(root->get_KOT_edit_part());
  ASSERT_NE(edit, nullptr);
  // Makes sure that the content index exists before it is fetched on the next line.
  edit->HK_ensure_edit_helpers();
  auto *content = dynamic_cast<HK_Layer_Content_Index *>(edit->get_HK_content_index());
  ASSERT_NE(content, nullptr);
  std::vector<KOT_Graphic_Master *> circles;
  for (int i = 0; i < 4; ++i) {
    KOT_Graphic_Master *g = HK_Circle::HK_class_information()->HK_new_graphic_with_parent(root);
    // Four circles side by side, from x = 20 to 100, then 140 to 220, 260 to 340 and 380 to 460.
    // They do not overlap, so retiring the third is bound to change the image.
    g->source_part->HK_set_frame({{20.0 + 120 * i, 100}, {100.0 + 120 * i, 180}});
    g->draw_part->HK_pull_source_data();
    content->HK_register_graphic(g);
    circles.push_back(g);
  }
  // Half the page's size in each direction, which is enough to tell three circles from four.
  const ZQP_Bitmap before = scene.pixels(306, 396);
  e.HKE_show_activate_all_button();
  EXPECT_EQ(title_of(activate.get()), "All Graphics Active");
  EXPECT_FALSE(enabled(activate.get()));
  // Deleted the history way: recorded, then retired.
  ZQ_Ref<KOF_Widestring> step((new KOF_Widestring)->KOF_init_from_utf8("Delete"));
  // The order is that of a real deletion: open a history step, capture the states if none are
  // there yet, retire the graphic, then rebuild the lists that the button's count is taken from.
  edit->HK_record_history_type(step.get(), 11);
  if (content->get_HK_state_flags()->length == 0) content->HK_capture_states();
  content->HK_retire_graphic(circles[2]);
  content->HK_rebuild_part_lists();
  e.HKE_show_activate_all_button();
  EXPECT_EQ(title_of(activate.get()), "Activate 1 Graphic");
  EXPECT_TRUE(enabled(activate.get()));
  EXPECT_NE(scene.pixels(306, 396).pixels, before.pixels);
  // Pressed: the question, no panel to show it, nothing activated yet.
  e.HKE_activate_all_action(activate.get());
  EXPECT_EQ(asked(e), "Activate All Graphics");
  EXPECT_EQ(title_of(activate.get()), "Activate 1 Graphic");
  // Answered with the first button.
  scene.document->KOTN_clear_changed_mark();
  e.HKE_activate_all_alert_did_end(nullptr);
  EXPECT_EQ(title_of(activate.get()), "All Graphics Active");
  EXPECT_TRUE(scene.document->KOTN_has_unsaved_changes());
  // The circle has to return in its old place and in the old drawing order, since every pixel is
  // compared with the image from before the deletion.
  EXPECT_EQ(scene.pixels(306, 396).pixels, before.pixels);
}

TEST(GraphicViewEditorTools, TheTrimButtonFollowsTheHistoryCounts) {
  View_Scene scene;
  HKE_Graphic_View_Editor &e = *scene.editor;
  ZQ_Ref<KOI_Text_Field> trim = a_button();
  e.clear_history_button = trim.get();
  KOT_Graphic_Master *root = e.get_HKE_page_layer()->get_HK_root_layer();
  ZQ_Ref<HKET_Counting_Layer_Edit> counting(static_cast<HKET_Counting_Layer_Edit *>(
      (new HKET_Counting_Layer_Edit)->KOT_init_with_master(root)));
  KOT_Graphic_Edit *saved = root->get_KOT_edit_part();
  // Replaces the root layer's edit part so that the counts come from the test. The old part is
  // kept and put back at the end, before the replacement is released.
  root->edit_part = counting.get();
  const struct {
    uint32_t undo, inactive;
    const char *title, *question, *first;
    bool on;
  } cases[] = {
      {0, 3, "Trim All Inactive (3)", "Trim All Inactivated", "Trim Inactive", true},
      {5, 3, "Trim All History (5)", "Trim All History", "Trim History", true},
      {0, 0, "History Is Cleared", "", "", false},
  };
  for (const auto &c : cases) {
    counting->answers[12] = c.undo;
    counting->answers[13] = c.inactive;
    e.HKE_show_trim_history_button();
    EXPECT_EQ(title_of(trim.get()), c.title);
    EXPECT_EQ(enabled(trim.get()), c.on) << c.title;
    // Cleared so that the last case, which must ask nothing, does not find the title and button
    // left by the case before.
    ZQ_RELEASE(e.last_question_title);
    ZQ_RELEASE(e.last_question_button);
    e.HKE_trim_history_action(trim.get());
    EXPECT_EQ(asked(e), c.question);
    EXPECT_EQ(e.get_HKE_last_question_button() ? KOF_text(e.get_HKE_last_question_button()) : "", c.first);
  }
  // Without an alert panel nothing was trimmed.
  EXPECT_EQ(counting->asked_trims, 0u);
  root->edit_part = saved;
}

TEST(GraphicViewEditorTools, SwitchesAskOnlyWhereTheyMust) {
  View_Scene scene;
  HKE_Graphic_View_Editor &e = *scene.editor;
  ZQ_Ref<KOI_Text_Field> caution = a_button();
  e.caution_notice_button = caution.get();
  // Caution notices: on never asks, off asks (and without a panel stays on).
  scene.document->set_KOTN_caution_notice(0);
  // Switching notices on takes effect at once. Switching them off puts a question, and the stored
  // value stays 1 until the alert's handler runs, here called by hand.
  caution->KOI_update_to_integer_value(1);
  e.HKE_caution_notices_action(caution.get());
  EXPECT_EQ(asked(e), "");
  EXPECT_EQ(scene.document->get_KOTN_caution_notice(), 1u);
  caution->KOI_update_to_integer_value(0);
  e.HKE_caution_notices_action(caution.get());
  EXPECT_EQ(asked(e), "Caution Notice");
  EXPECT_EQ(scene.document->get_KOTN_caution_notice(), 1u);
  e.HKE_caution_notices_alert_did_end(nullptr);
  EXPECT_EQ(scene.document->get_KOTN_caution_notice(), 0u);

  // Document type: without a panel the choice applies at once.
  ZQ_Ref<HK_Popup_Button_Qualifier> type(
      static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init()));
  for (int i = 0; i < 3; ++i) type->HK_add_item();
  e.document_type_popup = type.get();
  auto *page = e.get_HKE_page_layer();
  const struct {
    uint32_t item;
    uint32_t template_type;
    uint8_t linked;
    const char *question;
  } types[] = {{2, 1, 0, "Use Template Type?"}, {0, 0, 1, ""}, {1, 1, 1, "Use Template Type?"}};
  for (const auto &t : types) {
    ZQ_RELEASE(e.last_question_title);
    scene.choose(type.get(), t.item);
    e.HKE_document_type_action(type.get());
    EXPECT_EQ(page->get_KOT_template_type(), t.template_type) << t.item;
    EXPECT_EQ(scene.document->get_KOTN_does_expand_pages(), t.linked) << t.item;
    EXPECT_EQ(asked(e), t.question) << t.item;
    // The way back: the item has to be found again from the template type and the expand setting,
    // which tells item 1 from item 2 although both are templates.
    e.HKE_show_document_type();
    EXPECT_EQ(type->get_HK_selected_index(), t.item);
  }
  scene.choose(type.get(), 0);
  e.HKE_document_type_action(type.get());

  // Record history: applies at once without a panel.
  ZQ_Ref<KOI_Text_Field> record = a_button();
  e.record_history_button = record.get();
  record->KOI_update_to_integer_value(1);
  e.HKE_record_history_action(record.get());
  // On is stored as the number 1000000 and off as 0, so the setting is more than a yes or no.
  EXPECT_EQ(page->get_KOT_does_use_history(), 1000000u);
  record->KOI_update_to_integer_value(0);
  e.HKE_record_history_action(record.get());
  EXPECT_EQ(page->get_KOT_does_use_history(), 0u);
  EXPECT_EQ(asked(e), "History");
}

// All eight combinations are listed. With c on, a plays no part and the code is 3, or 4 with b.
// With c off, a has to be on for anything to show, giving 1, or 2 with b; b alone gives 0.
TEST(GraphicViewEditorTools, CrosshairCodesFollowTheButtons) {
  const struct {
    uint8_t a, b, c;
    uint32_t code;
  } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 1, 0, 2}, {0, 1, 0, 0}, {1, 0, 1, 3},
               {0, 0, 1, 3}, {0, 1, 1, 4}, {1, 1, 1, 4}};
  for (const auto &c : cases)
    EXPECT_EQ(HKE_crosshair_code(c.a, c.b, c.c), c.code) << int(c.a) << int(c.b) << int(c.c);
}

TEST(GraphicViewEditorTools, PaletteLeavesFullScreen) {
  View_Scene scene;
  HKE_Graphic_View_Editor &e = *scene.editor;
  ZQ_Ref<HK_Popup_Button_Qualifier> mode(
      static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init()));
  e.interaction_popup = mode.get();
  e.HKE_fill_interaction_menu();
  ASSERT_NE(mode->HK_item_at_index(2), nullptr);
  EXPECT_EQ(HK_widestring_utf8(mode->HK_item_at_index(2)->get_HK_title()), "Slide Show");
  auto *controller = dynamic_cast<KOT_Full_Screen_Controller *>(scene.document->KOT_full_screen_controller());
  ASSERT_NE(controller, nullptr);
  // Set directly, so no real screen change is needed. The editor reports item 2, the slide show,
  // from this flag alone.
  controller->in_full_screen = 1;
  EXPECT_EQ(e.HKE_current_interaction_item(), 2u);
  scene.choose(mode.get(), 1);
  // Choosing the palette has to end full screen as well as change the mode, otherwise the current
  // item would still read as the slide show.
  e.HKE_interaction_action(mode.get());
  EXPECT_EQ(controller->get_KOT_is_full_screen(), 0);
  EXPECT_EQ(e.HKE_current_interaction_item(), 1u);
  scene.choose(mode.get(), 0);
  e.HKE_interaction_action(mode.get());
  EXPECT_EQ(e.HKE_current_interaction_item(), 0u);
}

TEST(GraphicViewEditorTools, TheInterfaceThemeSetsThePagesHighlightMode) {
  View_Scene scene;
  HKE_Graphic_View_Editor &e = *scene.editor;
  ZQ_Ref<HK_Popup_Button_Qualifier> theme(
      static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init()));
  for (int i = 0; i < 8; ++i) theme->HK_add_item();
  e.interface_theme_popup = theme.get();
  auto *page = e.get_HKE_page_layer();
  ASSERT_NE(page, nullptr);
  // Items 1 to 3 give modes 2 to 4; any other item ends on mode 0.
  const uint32_t cases[][2] = {{1, 2}, {3, 4}, {2, 3}, {0, 0}, {7, 0}};
  for (const auto &c : cases) {
    scene.choose(theme.get(), c[0]);
    e.HKE_set_interface_theme(theme.get());
    EXPECT_EQ(page->get_KOT_interface_theme_type(), c[1]) << "item " << c[0];
  }
}

// The opener seam: what the desktop is asked to reveal.
struct Recording_Workspace : ZQP_Workspace_Handler {
  std::vector<std::string> revealed;
  bool fails = false;
  bool reveal_file(const std::string &path) override {
    // The path is noted before the result is given, so a failed attempt is recorded too.
    revealed.push_back(path);
    return !fails;
  }
};

TEST(GraphicViewEditorTools, ThePathMenuRevealsEachFolderAndReportsAFailure) {
  View_Scene scene;
  HKE_Graphic_View_Editor &e = *scene.editor;
  e.path_popup = scene.keep((new HK_Popup_Button_Qualifier)->KOF_init());
  ZQ_Ref<KOF_String> name(KOF_new_string("doc"));
  scene.document->set_KOTN_name(name.get());
  ZQ_Ref<KOF_String> book(KOF_new_string("/A/B/C/doc.zqibook"));
  scene.document->get_KOTN_document_folder()->KOTN_set_book_path(book.get());
  Recording_Workspace workspace;
  // The handler is a plain pointer to a local object, so it is taken out again on the test's last
  // line. Left in, it would point to a destroyed workspace.
  ZQP_set_workspace_handler(&workspace);
  e.HKE_fill_path_menu();
  for (uint32_t item = 0; item < 4; ++item) {
    scene.choose(e.path_popup, item);
    e.HKE_path_action(e.path_popup);
  }
  // Compared before the failing attempt below, which would add a fifth entry. The paths are those
  // of HKE_new_path_for_item, one for each item, and no question is put while revealing succeeds.
  const std::vector<std::string> expected = {"/A/B/C", "/A/B", "/A", ""};
  EXPECT_EQ(workspace.revealed, expected);
  EXPECT_EQ(asked(e), "");
  // The same menu and path now fail on the desktop's side, so the question comes from the
  // handler's answer and not from a check of the path's text.
  workspace.fails = true;
  scene.choose(e.path_popup, 1);
  e.HKE_path_action(e.path_popup);
  EXPECT_EQ(asked(e), "Invalid Path");
  ZQP_set_workspace_handler(nullptr);
}

}  // namespace graphic_view_editor_test
