// The Edit menu's actions on engine graphics: Adapt To Paste for one
// graphic and for a layer's graphics (one change, the frames kept),
// clipboards the decodable list refuses, and the Align menu's enabling.
#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_graphic_editor.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/canvas/hk_layer_pasteboard.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_content_index_interface.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A graphic inspector that counts its change brackets and refreshes.
class HKAT_Counting_Host : public HKE_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKAT_Counting_Host)
 public:
  // The counts start at 0 with each new host, so a test reads them as totals for its own scene.
  int begins = 0, ends = 0, refreshes = 0;
  void HKE_begin_change() override {
    // Counts first and then runs the inherited bracket, so the change still takes place as in a
    // plain editor.
    ++begins;
    HKE_Graphic_Editor::HKE_begin_change();
  }
  void HKE_end_change() override {
    ++ends;
    HKE_Graphic_Editor::HKE_end_change();
  }
  // Counts only. The inherited refresh is not called, so the host's own controls stay as they
  // were.
  void KOT_update_controls() override { ++refreshes; }
};
ZQ_DEFINE_CLASS(HKAT_Counting_Host, HKE_Graphic_Editor, {}, {})

// Edit menus whose clipboard is a service of the test's own.
class HKAT_Graphic_Menu : public HKE_Graphic_Edit_Menu {
  ZQ_DECLARE_CLASS(HKAT_Graphic_Menu)
 public:
  // A plain pointer set by the test to the scene's clipboard service. The scene is declared before
  // the menu in each test, so the service outlives the menu. Tests that neither copy nor paste
  // leave it null.
  ZQ_Root *service = nullptr;
  // Sends the menu's copying and pasting to the test's own service, so a test neither reads nor
  // disturbs a clipboard shared with other code.
  ZQ_Root *HKE_copy_service() override { return service; }
};
ZQ_DEFINE_CLASS(HKAT_Graphic_Menu, HKE_Graphic_Edit_Menu, {}, {})

class HKAT_Layer_Menu : public HKE_Layer_Edit_Menu {
  ZQ_DECLARE_CLASS(HKAT_Layer_Menu)
 public:
  ZQ_Root *service = nullptr;
  ZQ_Root *HKE_copy_service() override { return service; }
};
ZQ_DEFINE_CLASS(HKAT_Layer_Menu, HKE_Layer_Edit_Menu, {}, {})

namespace edit_actions_test {

// Takes two corners, not an origin and a size: frame_of(100, 100, 300, 200) is 200 wide and 100
// high.
KOT_Rectangle frame_of(double x0, double y0, double x1, double y1) { return KOT_Rectangle{{x0, y0}, {x1, y1}}; }

// A new engine graphic of the kind under the layer, marked and framed: the
// mark is its edit part's variant, "T<n>" 0 and "P<n>" n + 1, which an
// archive carries.
KOT_Graphic_Master *new_named(HK_Class_Information *information, KOT_Graphic_Master *layer, const char *name,
                              KOT_Rectangle frame) {
  // The run mode is global to the code under test, so it is saved here and put back once the
  // graphic exists. Both the record lookup and the creation have to fall between the two calls.
  const int32_t mode = KOT_run_mode();
  KOT_set_run_mode(1);
  // The kind's record of the editing run mode (a record made in run mode 0
  // names no edit part).
  HK_Class_Information *editing = information;
  // Stays null if the class cannot be reached or does not answer the selector. The cast then fails
  // and the record passed in is used instead.
  ZQ_Root *answer = nullptr;
  if (ZQ_Class *master = information->get_HK_master_class();
      master && master->KOF_perform_selector_with_arguments(ZQ_SEL("HK_class_information"), "@", nullptr, &answer))
    if (auto *record = dynamic_cast<HK_Class_Information *>(answer)) editing = record;
  KOT_Graphic_Master *graphic = editing->HK_new_graphic_with_parent(layer);
  KOT_set_run_mode(mode);
  // Only names starting with P are parsed, so a bare "T" is accepted while a bare "P" would make
  // std::stoi throw. "P0" becomes variant 1, which keeps the first pasted graphic apart from an
  // unmarked one at variant 0. The edit part is used without a null check, which is why the
  // editing record matters.
  if (name[0] == 'P') graphic->get_KOT_edit_part()->set_KOT_editor_variant(uint32_t(std::stoi(name + 1) + 1));
  graphic->source_part->HK_set_frame(frame);
  return graphic;
}

// "T" for a graphic of variant 0, else "P" and the variant less one, with
// its position among the targets.
std::string name_of(KOT_Graphic_Master *graphic, uint32_t position) {
  KOT_Graphic_Edit *edit = graphic->get_KOT_edit_part();
  // A graphic without an edit part reads as variant 0 and so as a target that took nothing.
  const uint32_t variant = edit ? edit->get_KOT_editor_variant() : 0;
  // The T name comes from the position asked about, not from the graphic: variant 0 at position 3
  // gives "T3", while variant 3 gives "P2" at any position. A T therefore says "not adapted" and
  // does not prove which graphic it is.
  return variant ? "P" + std::to_string(variant - 1) : "T" + std::to_string(position);
}

// The clipboard: an internal copy service holding the graphics as a
// definition (a graphic list archive).
struct Clipboard {
  ZQ_Ref<KOT_Copy_Service> service{static_cast<KOT_Copy_Service *>((new KOT_Copy_Service)->KOF_init())};
  // Archives the graphics through a temporary list and writes the bytes under the service's
  // definition type, the type the copy test reads back. The graphics stay the caller's.
  void put(const std::vector<KOT_Graphic_Master *> &graphics) {
    ZQ_Ref<HK_Graphic_List> list((new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(8, 0));
    // The list only borrows the graphics, which the scene or the test already holds.
    list->set_HK_owns_graphics(0);
    for (KOT_Graphic_Master *g : graphics) list->HK_add_graphic(g);
    KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
    ZQ_Ref<KOT_Dictionary_Coder> coder(
        (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options));
    coder->KOT_encode_root_object(list.get());
    // Empties the borrowing list once the archive is made, so that nothing refers to the graphics
    // when the list goes away.
    list->HK_remove_all_graphics();
    // A failed ASSERT leaves only this helper, not the test that called it. The test then goes on
    // with nothing written to the clipboard.
    ASSERT_NE(coder->get_KOT_encoding(), nullptr);
    ASSERT_GT(coder->get_KOT_encoding()->length, 0u);
    service->KOT_write_data_of_type(coder->get_KOT_encoding(), service->get_KOT_definition_type());
  }
};

// Members are destroyed in reverse order, so the pasted graphics, the clipboard and the host go
// before the layer. The targets are plain pointers to graphics in the layer's list and must not be
// used after the layer is gone.
struct Adapt_Scene {
  ZQ_Ref<HK_Layer> layer{zqt_new_layer()};
  ZQ_Ref<HKAT_Counting_Host> host{static_cast<HKAT_Counting_Host *>(
      (new HKAT_Counting_Host)->KOT_init_with_user_facility_index(nullptr, 0))};
  Clipboard clipboard;
  std::vector<KOT_Graphic_Master *> targets;
  std::vector<ZQ_Ref<KOT_Graphic_Master>> pasted;

  // Target i spans x from 10 * i to 10 * i + 5, so target 3 lies at 30 to 35. No two targets share
  // a frame, which lets a test notice one graphic ending up with another's.
  void add_targets(HK_Class_Information *information, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      KOT_Graphic_Master *g = new_named(information, layer.get(), ("T" + std::to_string(i)).c_str(),
                                        frame_of(10.0 * i, 0, 10.0 * i + 5, 5));
      layer->get_HK_graphic_list()->HK_add_graphic(g);
      targets.push_back(g);
    }
  }
  // Replaces the clipboard's content with count new graphics marked P0, P1 and so on.
  void paste(HK_Class_Information *information, uint32_t count) {
    std::vector<KOT_Graphic_Master *> graphics;
    for (uint32_t i = 0; i < count; ++i) {
      // The pasted graphics have no parent and lie at 100 to 300, beyond the five targets at most
      // that the tests place, which end at 45. A target that wrongly took the pasted frame would
      // show it at once.
      pasted.emplace_back(new_named(information, nullptr, ("P" + std::to_string(i)).c_str(), frame_of(100, 100, 300, 200)));
      graphics.push_back(pasted.back().get());
    }
    clipboard.put(graphics);
  }
  // Reads the marks in the order the targets were added, so the result can be compared with one
  // expected list.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < targets.size(); ++i) out.push_back(name_of(targets[i], i));
    return out;
  }
};

}  // namespace edit_actions_test

using namespace edit_actions_test;

TEST(AdaptToPaste, AGraphicTakesThePastedGraphicButKeepsItsFrame) {
  Adapt_Scene scene;
  scene.add_targets(HK_Rectangle::HK_class_information(), 1);
  scene.paste(HK_Rectangle::HK_class_information(), 1);
  // The host has its graphic before the menu attaches to it, and the menu has its service before
  // the action runs. The adapt tests below keep this order.
  scene.host->KOT_attach_to_graphic(scene.targets[0]);
  ZQ_Ref<HKAT_Graphic_Menu> menu(static_cast<HKAT_Graphic_Menu *>(
      (new HKAT_Graphic_Menu)->HKE_init_with_editor_index(scene.host.get(), 0)));
  menu->service = scene.clipboard.service.get();
  menu->HKE_attach_to_host_editor(scene.host.get());
  menu->HKE_adapt_to_paste(nullptr);
  // The mark can only have come through the archive, since the target started at variant 0.
  EXPECT_EQ(scene.names(), std::vector<std::string>{"P0"});
  // The target keeps its 0 to 5 frame, although the pasted graphic spans 100 to 300.
  const KOT_Rectangle r = scene.targets[0]->get_KOT_bounds_part()->get_KOT_reference_rectangle();
  EXPECT_DOUBLE_EQ(r.minimum.x, 0);
  EXPECT_DOUBLE_EQ(r.maximum.x, 5);
  EXPECT_DOUBLE_EQ(r.maximum.y, 5);
  // One bracket around the whole action makes it a single change, followed by a single refresh.
  EXPECT_EQ(scene.host->begins, 1);
  EXPECT_EQ(scene.host->ends, 1);
  EXPECT_EQ(scene.host->refreshes, 1);
}

TEST(AdaptToPaste, RefusedClipboardsAdaptNothingAndReport) {
  // A class outside the decodable list, and a graphic of another kind.
  for (bool other_kind : {false, true}) {
    // A new scene for each pass starts the host's counts at 0 and gives an untouched target.
    Adapt_Scene scene;
    scene.add_targets(HK_Rectangle::HK_class_information(), 1);
    if (other_kind) {
      // A circle is offered to a rectangle: the clipboard holds a graphic, but of the wrong kind
      // for the target.
      scene.paste(HK_Circle::HK_class_information(), 1);
    } else {
      // The box is the class outside the decodable list.
      ZQ_Ref<ZQT_Box> box(zqt_new_box(nullptr, frame_of(0, 0, 1, 1)));
      scene.clipboard.put({box.get()});
    }
    scene.host->KOT_attach_to_graphic(scene.targets[0]);
    ZQ_Ref<HKAT_Graphic_Menu> menu(static_cast<HKAT_Graphic_Menu *>(
        (new HKAT_Graphic_Menu)->HKE_init_with_editor_index(scene.host.get(), 0)));
    menu->service = scene.clipboard.service.get();
    menu->HKE_attach_to_host_editor(scene.host.get());
    // Created just before the action so that reports from setting up the scene are not expected in
    // the count.
    Console_Reports reports;
    menu->HKE_adapt_to_paste(nullptr);
    EXPECT_EQ(reports.count(), 1u) << other_kind;
    EXPECT_EQ(scene.names(), std::vector<std::string>{"T0"}) << other_kind;
    // Compares the two counts with each other, not with a number: a refusal may come before or
    // after the change is opened, as long as an opened change is closed again.
    EXPECT_EQ(scene.host->begins, scene.host->ends) << other_kind;
    // The controls are refreshed once even when nothing was adapted.
    EXPECT_EQ(scene.host->refreshes, 1) << other_kind;
  }
}

// Pasted graphics are paired with the layer's graphics in order until they run out. With five
// targets and three pasted, targets 0 to 2 take P0 to P2 and targets 3 and 4 are left alone.
TEST(AdaptToPaste, ALayerAdaptsAsManyTargetsAsWerePastedInOneChange) {
  Adapt_Scene scene;
  scene.add_targets(HK_Rectangle::HK_class_information(), 5);
  scene.paste(HK_Rectangle::HK_class_information(), 3);
  scene.host->KOT_attach_to_graphic(scene.layer.get());
  // Scope 1 lets the layer menu adapt the layer's graphics. The end of the test goes back to 0 and
  // expects no change.
  scene.host->set_HKE_edit_scope(1);
  ZQ_Ref<HKAT_Layer_Menu> menu(static_cast<HKAT_Layer_Menu *>(
      (new HKAT_Layer_Menu)->HKE_init_with_editor_index(scene.host.get(), 0)));
  menu->service = scene.clipboard.service.get();
  menu->HKE_attach_to_host_editor(scene.host.get());
  menu->HKE_adapt_to_paste(nullptr);
  EXPECT_EQ(scene.names(), (std::vector<std::string>{"P0", "P1", "P2", "T3", "T4"}));
  // Three graphics were adapted inside one bracket, not one bracket for each.
  EXPECT_EQ(scene.host->begins, 1);
  EXPECT_EQ(scene.host->ends, 1);
  // All five frames are checked, so neither the adapted targets nor the two left over may move.
  for (uint32_t i = 0; i < 5; ++i) {
    const KOT_Rectangle r = scene.targets[i]->get_KOT_bounds_part()->get_KOT_reference_rectangle();
    EXPECT_DOUBLE_EQ(r.minimum.x, 10.0 * i) << i;
    EXPECT_DOUBLE_EQ(r.maximum.x, 10.0 * i + 5) << i;
  }
  // Another edit scope, or nothing pasted, changes nothing.
  scene.host->set_HKE_edit_scope(0);
  menu->HKE_adapt_to_paste(nullptr);
  // The clipboard still holds the three graphics, so the scope alone stops this second call. The
  // count staying at 1 shows that no change was even opened.
  EXPECT_EQ(scene.host->begins, 1);
}

TEST(AlignMenu, EnabledOnlyForASelectionOfTwoOrMore) {
  Adapt_Scene scene;
  scene.add_targets(HK_Rectangle::HK_class_information(), 3);
  // The layer's edit part is made by hand and installed before the helpers are requested. Its
  // graphic list is the selection, separate from the layer's own list of all its graphics.
  auto *edit = static_cast<HK_Layer_Edit *>((new HK_Layer_Edit)->KOT_init_with_master(scene.layer.get()));
  scene.layer->edit_part = edit;
  edit->HK_ensure_edit_helpers();
  ASSERT_NE(edit->get_HK_graphic_list(), nullptr);
  scene.host->KOT_attach_to_graphic(scene.layer.get());
  ZQ_Ref<HKAT_Layer_Menu> menu(static_cast<HKAT_Layer_Menu *>(
      (new HKAT_Layer_Menu)->HKE_init_with_editor_index(scene.host.get(), 0)));
  ZQ_Ref<HK_Popup_Button_Qualifier> align((new HK_Popup_Button_Qualifier)->KOF_init());
  // The popup is handed over before the menu attaches to the host, so it is there for the first
  // refresh.
  menu->set_HKE_align_popup(align.get());
  menu->HKE_attach_to_host_editor(scene.host.get());
  // The selection grows from pass to pass: the first adds target 0 and the second adds target 1,
  // giving sizes 1 and 2.
  for (uint32_t selected : {1u, 2u}) {
    edit->get_HK_graphic_list()->HK_add_graphic(scene.targets[selected - 1]);
    // Adding to the list is followed by an explicit refresh, which works out the enabling from the
    // current selection.
    menu->KOT_update_controls();
    EXPECT_EQ(align->get_HK_is_enabled(), selected >= 2 ? 1 : 0) << selected;
  }
  // Empties the selection while the targets still exist, before the scene is torn down.
  edit->get_HK_graphic_list()->HK_remove_all_graphics();
}

TEST(EditMenuActions, DeleteLeavesOneEntryAndCopyWritesTheDefinition) {
  Adapt_Scene scene;
  auto *edit = static_cast<HK_Layer_Edit *>((new HK_Layer_Edit)->KOT_init_with_master(scene.layer.get()));
  scene.layer->edit_part = edit;
  edit->HK_ensure_edit_helpers();
  // Graphics are registered through the content index here, not added to the layer's list
  // directly. The count of 2 asserted below shows that registering also puts them in that list.
  auto *index = dynamic_cast<HK_Content_Index_Interface *>(edit->get_HK_content_index());
  ASSERT_NE(index, nullptr);
  std::vector<KOT_Graphic_Master *> graphics;
  for (uint32_t i = 0; i < 2; ++i) {
    graphics.push_back(new_named(HK_Rectangle::HK_class_information(), scene.layer.get(), "T", frame_of(0, 0, 5, 5)));
    index->HK_register_graphic(graphics.back());
  }
  ASSERT_EQ(scene.layer->get_HK_graphic_list()->get_HK_graphic_count(), 2u);
  // Both the copy and the delete act on the second graphic only; the first serves as the untouched
  // neighbour.
  scene.host->KOT_attach_to_graphic(graphics[1]);
  ZQ_Ref<HKAT_Graphic_Menu> menu(static_cast<HKAT_Graphic_Menu *>(
      (new HKAT_Graphic_Menu)->HKE_init_with_editor_index(scene.host.get(), 0)));
  menu->service = scene.clipboard.service.get();
  menu->HKE_attach_to_host_editor(scene.host.get());
  // Copy: the clipboard offers the definition, a list of the one graphic.
  EXPECT_EQ(scene.clipboard.service->KOT_can_provide_type(scene.clipboard.service->get_KOT_definition_type()), 0);
  menu->HKE_copy(nullptr);
  EXPECT_EQ(scene.clipboard.service->KOT_can_provide_type(scene.clipboard.service->get_KOT_definition_type()), 1);
  ZQ_Ref<KOF_String> data((new KOF_String)->KOF_init_with_capacity(1024));
  scene.clipboard.service->KOT_read_data_of_type(data.get(), scene.clipboard.service->get_KOT_definition_type());
  // Decoding the bytes proves that the clipboard holds a readable definition and not just some
  // data of the right type.
  HK_Graphic_List *copied = HK_decode_outside_graphics(data.get(), nullptr, nullptr, nullptr);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->get_HK_graphic_count(), 1u);
  EXPECT_EQ(copied->HK_graphic_at_index(0)->get_KOF_class(), HK_Rectangle::KOF_class_record());
  // The decoded graphics are released first and then the list itself, which this test holds as a
  // plain pointer.
  copied->HK_release_all_graphics();
  copied->KOF_release();
  // Delete without caution notices: gone at once, one history entry. The
  // graphic stays in the layer, inactive, for the history step that holds
  // it present, and stepping back to that step brings it back.
  const uint32_t steps = edit->KOT_history_step_count();
  menu->HKE_delete(nullptr);
  EXPECT_EQ(graphics[1]->get_KOT_is_active(), 0);
  EXPECT_EQ(graphics[0]->get_KOT_is_active(), 1);
  // Deleting changes the active flag, so the list still counts both graphics.
  EXPECT_EQ(scene.layer->get_HK_graphic_list()->get_HK_graphic_count(), 2u);
  EXPECT_EQ(edit->KOT_history_step_count(), steps + 1);
  // Steps are numbered from one, so the count taken before the delete names the entry just before
  // it. With 2 entries beforehand, the delete adds the third and step 2 is applied here.
  edit->HK_apply_history_step_mode(steps, 1);
  EXPECT_EQ(graphics[1]->get_KOT_is_active(), 1);
  EXPECT_EQ(graphics[0]->get_KOT_is_active(), 1);
}

TEST(LayerMenu, ArchiveRecordsInEverySelectedGraphicAndTheLayer) {
  Adapt_Scene scene;
  scene.add_targets(HK_Rectangle::HK_class_information(), 3);
  auto *edit = static_cast<HK_Layer_Edit *>((new HK_Layer_Edit)->KOT_init_with_master(scene.layer.get()));
  scene.layer->edit_part = edit;
  edit->HK_ensure_edit_helpers();
  ASSERT_NE(edit->get_HK_graphic_list(), nullptr);
  scene.host->KOT_attach_to_graphic(scene.layer.get());
  ZQ_Ref<HKAT_Layer_Menu> menu(static_cast<HKAT_Layer_Menu *>(
      (new HKAT_Layer_Menu)->HKE_init_with_editor_index(scene.host.get(), 0)));
  menu->HKE_attach_to_host_editor(scene.host.get());
  // Each graphic has a history of one entry already (a snapshot registers
  // a graphic's last step).
  ZQ_Ref<KOF_Widestring> made((new KOF_Widestring)->KOF_init_from_utf8("Made"));
  // Gives each target one entry titled "Made", so that a later "Archive" entry can be told from
  // it.
  for (KOT_Graphic_Master *g : scene.targets) ASSERT_EQ(g->get_KOT_edit_part()->HK_record_history_type(made.get(), 1), 1);
  // Nothing selected: nothing archived.
  menu->HKE_archive_history(nullptr);
  EXPECT_EQ(edit->KOT_history_step_count(), 0u);
  // Targets 0 and 2 are selected and target 1 is skipped, so archiving a run of neighbours or the
  // whole layer would fail the test.
  edit->get_HK_graphic_list()->HK_add_graphic(scene.targets[0]);
  edit->get_HK_graphic_list()->HK_add_graphic(scene.targets[2]);
  menu->HKE_archive_history(nullptr);
  // The layer gets one entry for the whole action, however many graphics were selected.
  EXPECT_EQ(edit->KOT_history_step_count(), 1u);
  const uint32_t expected[3] = {2, 1, 2};
  for (uint32_t i = 0; i < 3; ++i) {
    KOT_Graphic_Edit *graphic_edit = scene.targets[i]->get_KOT_edit_part();
    // Must hold before the title is read, since the index of the last title is derived from the
    // expected count.
    ASSERT_EQ(graphic_edit->KOT_history_step_count(), expected[i]) << i;
    // The newest title is at index 1 for the selected targets, with 2 entries, and at index 0 for
    // target 1.
    const uint32_t last = expected[i] - 1;
    EXPECT_EQ(graphic_edit->get_KOT_history_titles()->KOF_widestring_list_element_at_index(last)->KOF_utf8_value(),
              expected[i] == 2 ? "Archive" : "Made")
        << i;
  }
  // The selection refers to the scene's targets, so it is emptied before they go.
  edit->get_HK_graphic_list()->HK_remove_all_graphics();
}
