// The graphic selector (the tool palette): the cell grid of a wide panel
// and a tall strip, choosing tools by cell and by slot, the bounds of both,
// falling back after a creation, dismissing a popover on a choice and the
// registry name it is found by.
#include "engine/panels/hk_graphic_selector.h"
#include "engine/canvas/hk_edit_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/view/kot_selector_manager.h"

#include <gtest/gtest.h>

namespace graphic_selector_test {

namespace {

// A user facility that counts the prototypes asked of it and makes none.
class ZQT_Prototype_Counter : public KOT_User_Facility {
  ZQ_DECLARE_CLASS(ZQT_Prototype_Counter)
 public:
  int asked = 0;
  ZQ_Root *KOT_prototype_for_class_variant(ZQ_Class *, uint32_t) override {
    ++asked;
    return nullptr;
  }
};
ZQ_DEFINE_CLASS(ZQT_Prototype_Counter, KOT_User_Facility, {}, {})

// The host attachment list: a selector manager with the facility that
// counts the dismissals it is asked for.
class ZQT_Selector_Host : public KOT_Selector_Manager {
  ZQ_DECLARE_CLASS(ZQT_Selector_Host)
 public:
  int dismissals = 0;
  uint8_t KOT_dismiss_selector(KOT_Selector_Panel *) override { return ++dismissals, 1; }
};
ZQ_DEFINE_CLASS(ZQT_Selector_Host, KOT_Selector_Manager, {}, {})

// A panel window: counts closes and remembers the release flag; like a
// window, one told to release itself when closed does so.
class ZQT_Palette_Window : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Palette_Window)
 public:
  int closes = 0;
  uint8_t releases_when_closed = 0;
  void KOI_close() {
    ++closes;
    if (releases_when_closed) KOF_release();
  }
  void set_KOI_will_release_when_closed(uint8_t flag) { releases_when_closed = flag; }
};
const ZQ_Method_Entry k_palette_window_methods[] = {
    ZQ_METHOD("KOI_close", &ZQT_Palette_Window::KOI_close),
    ZQ_METHOD("set_KOI_will_release_when_closed:", &ZQT_Palette_Window::set_KOI_will_release_when_closed),
};
ZQ_DEFINE_CLASS(ZQT_Palette_Window, ZQ_Root, k_palette_window_methods, {})

// A document as the tool palette sees it: whether it is a palette, and the
// page widget that shows its root layer.
class ZQT_Tool_Document : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Tool_Document)
 public:
  uint8_t palette = 0;
  ZQ_Root *root_layer = nullptr;
  uint8_t get_KOTN_is_palette() { return palette; }
  ZQ_Root *get_KOT_page_widget() { return this; }
  ZQ_Root *get_KOT_root_layer() { return root_layer; }
};
const ZQ_Method_Entry k_tool_document_methods[] = {
    ZQ_METHOD("get_KOTN_is_palette", &ZQT_Tool_Document::get_KOTN_is_palette),
    ZQ_METHOD("get_KOT_page_widget", &ZQT_Tool_Document::get_KOT_page_widget),
    ZQ_METHOD("get_KOT_root_layer", &ZQT_Tool_Document::get_KOT_root_layer),
};
ZQ_DEFINE_CLASS(ZQT_Tool_Document, ZQ_Root, k_tool_document_methods, {})

struct Palette_Fixture {
  Shared_Facility_Scope scope;
  ZQ_Ref<ZQT_Prototype_Counter> facility{static_cast<ZQT_Prototype_Counter *>((new ZQT_Prototype_Counter)->KOF_init())};
  ZQ_Ref<ZQT_Selector_Host> host{
      static_cast<ZQT_Selector_Host *>((new ZQT_Selector_Host)->KOT_init_with_user_facility(facility.get()))};
  ZQ_Ref<HKFN_Graphic_Selector> selector;
  Palette_Fixture() {
    selector.reset((new HKFN_Graphic_Selector)->KOT_init_with_host_attachment_list_variant(host.get(), 0));
  }
  const char *class_name() const {
    ZQ_Class *cls = selector->get_HK_tool_class();
    return cls ? cls->name : "";
  }
};

}  // namespace

TEST(GraphicSelector, CellsFillAWidePanelByColumnsAndATallStripByRows) {
  struct Case {
    double width, height;
    uint32_t cell;
    double x, y;
  };
  const Case cases[] = {
      {640, 80, 1, 20, 60},  {640, 80, 2, 20, 20},  {640, 80, 3, 60, 60},   {640, 80, 32, 620, 20},
      {80, 640, 1, 20, 620}, {80, 640, 2, 60, 620}, {80, 640, 3, 20, 580}, {80, 640, 32, 60, 20},
  };
  for (const Case &c : cases) {
    const KOT_Point p = HKFN_Graphic_Selector::HKFN_cell_center_for_number_width_height(c.cell, c.width, c.height);
    EXPECT_DOUBLE_EQ(p.x, c.x) << c.width << "x" << c.height << " cell " << c.cell;
    EXPECT_DOUBLE_EQ(p.y, c.y) << c.width << "x" << c.height << " cell " << c.cell;
  }
  EXPECT_EQ(HKFN_Graphic_Selector::HKFN_cell_count_for_width_height(640, 80), 32u);
  EXPECT_EQ(HKFN_Graphic_Selector::HKFN_cell_count_for_width_height(80, 640), 32u);
  EXPECT_EQ(HKFN_Graphic_Selector::HKFN_cell_count_for_width_height(0, 0), 0u);
  // A page larger than the tools never holds more cells than there are.
  EXPECT_EQ(HKFN_Graphic_Selector::HKFN_cell_count_for_width_height(800, 800), HKFN_SELECTOR_CELL_LIMIT);
}

TEST(GraphicSelector, CellsChooseTheBuiltInToolsAndTheSlotsOfTheToolList) {
  Palette_Fixture f;
  EXPECT_EQ(KOF_text(f.selector->get_KOT_registry_name()), "popover_graphic_selector");
  struct Case {
    uint32_t index;
    const char *class_name;
    uint32_t variant;
  };
  const Case cases[] = {
      {15, "HK_Single_Coordinate_Graph", 0}, {22, "HK_Single_Coordinate_Graph", 7}, {2, "HK_Rectangle", 0},
      {31, "HK_Dynamic", 0},                 {65, "HK_Dynamic", 0},                 {1, "", 0},
  };
  for (const Case &c : cases) {
    f.selector->HK_select_tool_index(c.index);
    EXPECT_EQ(f.selector->get_HK_tool_index(), c.index);
    EXPECT_EQ(f.selector->get_HK_saved_index(), c.index);
    EXPECT_STREQ(f.class_name(), c.class_name) << c.index;
    EXPECT_EQ(f.selector->get_HK_tool_variant(), c.variant) << c.index;
  }
  f.selector->HK_select_tool_index(UINT32_MAX);
  EXPECT_EQ(f.selector->get_HK_tool_index(), uint32_t(HK_TOOL_SELECTION));
  EXPECT_EQ(f.selector->get_HK_tool_class(), nullptr);
  // Every choice of a slot from the panel window asks for its prototype.
  EXPECT_EQ(f.facility->asked, 5);
}

TEST(GraphicSelector, ToolsPastTheCellsAreReportedAndChangeNothing) {
  Palette_Fixture f;
  f.selector->HK_select_tool_index(4);
  Console_Reports reports;
  f.selector->HK_select_tool_index(HKFN_SELECTOR_CELL_LIMIT);
  f.selector->HKFN_select_tool_slot(64);
  f.selector->HKFN_select_tool_slot(65);
  EXPECT_EQ(reports.count(), 3u);
  EXPECT_EQ(f.selector->get_HK_tool_index(), 4u);
  EXPECT_STREQ(f.class_name(), "HK_Circle");
}

TEST(GraphicSelector, PrototypesAreAskedOnlyForTheirVariants) {
  Palette_Fixture f;
  f.selector->HK_select_tool_index(3);
  ASSERT_EQ(f.facility->asked, 1);
  // Slot 29 is dynamic: a loaded class takes it with variant 0; variants
  // from 32 on have no prototype to ask for.
  f.selector->get_HK_tool_variants()->elements[29] = HKFN_SELECTOR_PROTOTYPE_VARIANTS - 1;
  f.selector->HK_select_tool_index(31);
  EXPECT_EQ(f.facility->asked, 2);
  f.selector->get_HK_tool_variants()->elements[29] = HKFN_SELECTOR_PROTOTYPE_VARIANTS;
  f.selector->HK_select_tool_index(31);
  EXPECT_EQ(f.facility->asked, 2);
}

TEST(GraphicSelector, AnUnlockedToolFallsBackAfterACreationALockedOneStays) {
  Palette_Fixture f;
  f.selector->HK_select_tool_index(5);
  f.selector->HK_tool_was_used();
  EXPECT_EQ(f.selector->get_HK_tool_index(), uint32_t(HK_TOOL_SELECTION));
  f.selector->set_HK_tool_locked(1);
  f.selector->HK_select_tool_index(5);
  f.selector->HK_tool_was_used();
  EXPECT_EQ(f.selector->get_HK_tool_index(), 5u);
  EXPECT_STREQ(f.class_name(), "HK_Curve");
  EXPECT_EQ(f.selector->get_HKFN_redraw_reason(), uint8_t(HKFN_REDRAW_NONE));
}

TEST(GraphicSelector, APopoverIsDismissedOnAChoiceWithoutShowingThePrototype) {
  Palette_Fixture f;
  f.selector->set_HKFN_presentation_type(HKFN_REQUEST_POPOVER);
  f.selector->set_HKFN_dismisses_on_choice(1);
  f.selector->HK_select_tool_index(6);
  EXPECT_EQ(f.host->dismissals, 1);
  EXPECT_EQ(f.facility->asked, 0);
  // The text action 1001 dismisses too; other actions do nothing.
  f.selector->KOT_apply_text_to_field_named_action(nullptr, nullptr, 7);
  EXPECT_EQ(f.host->dismissals, 1);
  f.selector->KOT_apply_text_to_field_named_action(nullptr, nullptr, HKFN_SELECTOR_DISMISS_ACTION);
  EXPECT_EQ(f.host->dismissals, 2);
  // Only the selector's own panel session ending dismisses it.
  ZQ_Ref<ZQT_Palette_Window> session{static_cast<ZQT_Palette_Window *>((new ZQT_Palette_Window)->KOF_init())};
  f.selector->HK_panel_session_did_end(session.get());
  EXPECT_EQ(f.host->dismissals, 2);
  f.selector->set_KOT_panel_session(session.get());
  f.selector->HK_panel_session_did_end(session.get());
  EXPECT_EQ(f.host->dismissals, 3);
}

TEST(GraphicSelector, APanelWindowClosesOnAChoiceAndGoesWithTheSelector) {
  ZQ_Ref<ZQT_Palette_Window> window{static_cast<ZQT_Palette_Window *>((new ZQT_Palette_Window)->KOF_init())};
  {
    Palette_Fixture f;
    f.selector->set_HKFN_presentation_type(HKFN_REQUEST_PANEL_WINDOW);
    f.selector->set_HK_presentation(HK_SELECTOR_PANEL_WINDOW);
    f.selector->set_KOT_owner(window.get());  // the selector holds its window
    f.selector->set_HKFN_dismisses_on_choice(1);
    f.selector->HK_select_tool_index(3);
    EXPECT_EQ(window->closes, 1);
    EXPECT_EQ(f.host->dismissals, 0);
    f.selector->set_HKFN_dismisses_on_choice(0);
    f.selector->HK_select_tool_index(4);
    EXPECT_EQ(window->closes, 1);
    EXPECT_EQ(window->releases_when_closed, 0);
  }
  EXPECT_EQ(window->closes, 2);
  EXPECT_EQ(window->releases_when_closed, 1);
}

TEST(GraphicSelector, IsFoundByItsRegistryNameOnlyWithTheSameBytes) {
  Palette_Fixture f;
  const struct {
    const char *name;
    bool found;
  } cases[] = {{"popover_graphic_selector", true},
               {"popover_graphic_selectoR", false},
               {"popover_graphic", false},
               {"popover_graphic_selector_", false}};
  for (const auto &c : cases) {
    ZQ_Ref<KOF_String> name{KOF_new_string(c.name)};
    EXPECT_EQ(f.selector->KOT_selector_with_registry_name(name.get()) == f.selector.get(), c.found) << c.name;
  }
  EXPECT_EQ(f.selector->KOT_selector_with_registry_name(nullptr), nullptr);
}

TEST(GraphicSelector, ItsOperationsAreSendableByName) {
  Palette_Fixture f;
  for (const char *name : {"HK_select_tool_index:", "HKFN_select_tool_slot:", "HKFN_select_built_in_tool:",
                           "HKFN_inspect_tool_prototype", "HKFN_tool_availability", "HK_clear_bounds",
                           "KOT_selector_with_registry_name:", "KOT_apply_text:to_field_named:action:",
                           "get_HKFN_is_shown", "set_HKFN_dismisses_on_choice:"})
    EXPECT_TRUE(f.selector->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
  uint32_t availability = 0;
  f.selector->KOF_perform_selector_with_arguments(KOF_selector_from_name("HKFN_tool_availability"), "I", nullptr,
                                                  &availability);
  // No document: the tools are unusable.
  EXPECT_EQ(availability, uint32_t(HKFN_REDRAW_TOOLS_UNUSABLE));
}

// The tools are unusable on a palette document and while the root layer's
// edit commands are locked (palette interaction), usable otherwise.
TEST(GraphicSelector, ToolsAreUnusableOnAPaletteDocumentOrALockedRootLayer) {
  Palette_Fixture f;
  ZQ_Ref<HK_Layer> layer(zqt_new_layer());
  KOT_set_run_mode(1);
  auto *edit = static_cast<HK_Layer_Edit *>((new HK_Layer_Edit)->KOT_init_with_master(layer.get()));
  edit->is_owned = 1;
  layer->set_KOT_edit_part(edit);
  edit->HK_ensure_edit_helpers();
  ZQ_Ref<ZQT_Tool_Document> document(static_cast<ZQT_Tool_Document *>((new ZQT_Tool_Document)->KOF_init()));
  document->root_layer = layer.get();
  f.selector->set_HK_on_board_document(document.get());
  struct Case {
    uint8_t palette;
    uint32_t mode, lock, availability;
  };
  const Case cases[] = {
      {0, HK_INTERACTION_EDITING, 0, HKFN_REDRAW_TOOLS_USABLE},
      {1, HK_INTERACTION_EDITING, 0, HKFN_REDRAW_TOOLS_UNUSABLE},
      {0, HK_INTERACTION_PALETTE, HK_COMMAND_MODE_GRAPHIC_EDIT, HKFN_REDRAW_TOOLS_UNUSABLE},
  };
  for (const Case &c : cases) {
    document->palette = c.palette;
    edit->set_HK_interaction_mode(c.mode);
    EXPECT_EQ(edit->get_HK_edit_commands()->HK_command_lock_state(), c.lock) << c.mode;
    EXPECT_EQ(f.selector->HKFN_tool_availability(), c.availability) << int(c.palette) << " " << c.mode;
  }
  f.selector->set_HK_on_board_document(nullptr);
}

}  // namespace graphic_selector_test
