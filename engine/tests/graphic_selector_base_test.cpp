// The tool state behind the graphic selector: the 64 slots filled by class
// name, choosing tools by index, the temporary selection tool while
// Control is held, falling back after use and replacing a slot's class.
#include "engine/documents/hk_graphic_selector_base.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_method.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/view/kot_selector_manager.h"

#include <gtest/gtest.h>

#include <string>

namespace graphic_selector_base_test {

namespace {

// Counts the first-responder resets it is sent.
class ZQT_Responder : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Responder)
 public:
  int resets = 0;
  void KOTN_reset_first_responder() { ++resets; }
};
const ZQ_Method_Entry k_responder_methods[] = {
    ZQ_METHOD("KOTN_reset_first_responder", &ZQT_Responder::KOTN_reset_first_responder),
};
ZQ_DEFINE_CLASS(ZQT_Responder, ZQ_Root, k_responder_methods, {})

struct Selector_Fixture {
  ZQ_Ref<HK_Graphic_Selector_Base> selector{(new HK_Graphic_Selector_Base)->KOF_init()};
  ZQ_Ref<ZQT_Responder> sender{static_cast<ZQT_Responder *>((new ZQT_Responder)->KOF_init())};
  std::string name_at(uint32_t slot) const { return KOF_text(selector->get_HK_tool_class_names()->elements[slot]); }
  ZQ_Class *class_at(uint32_t slot) const {
    return static_cast<ZQ_Class *>(selector->get_HK_tool_classes()->elements[slot]);
  }
  void control(bool down) {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->modifier_flags = down ? uint32_t(KOT_CONTROL_KEY_MASK) : 0u;
    selector->HK_modifier_flags_changed_event(sender.get(), e.get());
  }
};

}  // namespace

TEST(GraphicSelectorBase, SlotsNameTheirClassesAndResolveOnlyLoadedOnes) {
  Selector_Fixture f;
  ASSERT_EQ(f.selector->get_HK_tool_classes()->length, 64u);
  ASSERT_EQ(f.selector->get_HK_tool_class_names()->length, 64u);
  for (uint32_t slot = 13; slot <= 20; ++slot) {
    EXPECT_EQ(f.name_at(slot), "HK_Single_Coordinate_Graph");
    EXPECT_EQ(f.selector->get_HK_tool_variants()->elements[slot], slot - 13);
    EXPECT_EQ(f.class_at(slot), KOF_class_from_name("HK_Single_Coordinate_Graph"));
  }
  for (uint32_t slot = 29; slot < 64; ++slot) {
    EXPECT_EQ(f.name_at(slot), "HK_Dynamic");
    EXPECT_EQ(f.selector->get_HK_tool_variants()->elements[slot], 0u);
  }
  EXPECT_EQ(f.name_at(12), "HK_Multiple_Coordinate_Graph");
  EXPECT_EQ(f.selector->get_HK_tool_variants()->elements[12], 1u);
  // The perspective kinds keep their names, with a class only when loaded.
  EXPECT_EQ(f.name_at(23), "RP_Perspective_Graph");
  EXPECT_EQ(f.class_at(23), KOF_class_from_name("RP_Perspective_Graph"));
  EXPECT_EQ(f.class_at(0), KOF_class_from_name("HK_Rectangle"));
  EXPECT_NE(f.class_at(0), nullptr);
}

TEST(GraphicSelectorBase, ToolIndexesChooseClassAndVariant) {
  Selector_Fixture f;
  struct Case {
    uint32_t index;
    uint32_t tool;
    const char *class_name;  // nil: no class
    uint32_t variant;
  };
  const Case cases[] = {
      {UINT32_MAX, 0, nullptr, 0}, {1, 1, nullptr, 0},
      {2, 2, "HK_Rectangle", 0},  {22, 22, nullptr, 7},  // slot 20: variant 7 (class while loaded)
      {66, 66, nullptr, 0},       {1000, 1000, nullptr, 0},  // past the slots: no class
  };
  for (const Case &c : cases) {
    f.selector->HK_select_tool_index(c.index);
    EXPECT_EQ(f.selector->get_HK_tool_index(), c.tool);
    if (c.class_name) EXPECT_EQ(f.selector->get_HK_tool_class(), KOF_class_from_name(c.class_name));
    else if (c.index != 22) EXPECT_EQ(f.selector->get_HK_tool_class(), nullptr) << c.index;
    else EXPECT_EQ(f.selector->get_HK_tool_class(), KOF_class_from_name("HK_Single_Coordinate_Graph"));
    EXPECT_EQ(f.selector->get_HK_tool_variant(), c.variant) << c.index;
  }
  // A creation tool names the kind it creates and, through the kind, the
  // edit class that makes it (in a run mode with editing: in run mode 0 a
  // kind has no edit class); the magnifier none.
  f.selector->HK_select_tool_index(2);
  EXPECT_EQ(HK_tool_creation_kind(f.selector.get()), KOF_class_from_name("HK_Rectangle"));
  {
    Run_Mode_Scope editing(1);
    EXPECT_EQ(HK_tool_creation_edit_class(HK_tool_creation_kind(f.selector.get())),
              KOF_class_from_name("HK_Rectangle_Edit"));
  }
  {
    Run_Mode_Scope plain(0);
    EXPECT_EQ(HK_tool_creation_edit_class(HK_tool_creation_kind(f.selector.get())), nullptr);
  }
  f.selector->HK_select_tool_index(1);
  EXPECT_EQ(HK_tool_creation_kind(f.selector.get()), nullptr);
  EXPECT_EQ(HK_tool_creation_edit_class(HK_tool_creation_kind(f.selector.get())), nullptr);
}

TEST(GraphicSelectorBase, ControlHoldsTheSelectionToolOnlyOverACreationTool) {
  Selector_Fixture f;
  f.control(true);  // the selection tool is current: nothing
  EXPECT_EQ(f.selector->get_HK_is_temporary_selection(), 0);
  f.control(false);
  EXPECT_EQ(f.sender->resets, 0);

  f.selector->HK_select_tool_index(4);  // the circle
  f.control(true);
  EXPECT_EQ(f.selector->get_HK_tool_index(), 0u);
  EXPECT_EQ(f.selector->get_HK_tool_class(), KOF_class_from_name("HK_Circle"));  // kept
  EXPECT_EQ(HK_tool_creation_kind(f.selector.get()), nullptr);  // drags select meanwhile
  f.control(true);  // already held
  EXPECT_EQ(f.sender->resets, 1);
  f.control(false);
  EXPECT_EQ(f.selector->get_HK_tool_index(), 4u);
  EXPECT_EQ(f.sender->resets, 2);
}

TEST(GraphicSelectorBase, AfterUseOnlyALockedToolStays) {
  Selector_Fixture f;
  f.selector->HK_select_tool_index(3);
  f.selector->HK_tool_was_used();
  EXPECT_EQ(f.selector->get_HK_tool_index(), 0u);
  EXPECT_EQ(f.selector->get_HK_tool_class(), nullptr);
  EXPECT_EQ(f.selector->get_HK_saved_index(), 3u);
  f.selector->HK_select_tool_index(3);
  f.selector->set_HK_tool_locked(1);
  f.selector->HK_reset_tool_unless_sticky();
  EXPECT_EQ(f.selector->get_HK_tool_index(), 3u);
  // A press that cannot use the tool resets it, locked or not.
  f.selector->HK_reset_tool();
  EXPECT_EQ(f.selector->get_HK_tool_index(), 0u);
}

TEST(GraphicSelectorBase, SettingTheClassOfTheCurrentToolReplacesItsSlot) {
  Selector_Fixture f;
  struct Case {
    uint32_t index;
    const char *report;  // nil: the slot changes
  };
  const Case cases[] = {{0, "Focused on a tool."}, {1, "Focused on a tool."}, {70, "Graphic selection out of bounds."},
                        {5, nullptr}};
  ZQ_Class *line = KOF_class_from_name("HK_Line");
  for (const Case &c : cases) {
    f.selector->HK_select_tool_index(c.index);
    std::string said = stderr_of([&] { f.selector->HK_set_class_of_current_tool(line); });
    if (c.report) {
      EXPECT_NE(said.find(c.report), std::string::npos) << said;
      continue;
    }
    EXPECT_EQ(said, "");
    EXPECT_EQ(f.class_at(3), line);
    EXPECT_EQ(f.name_at(3), "HK_Line");
    EXPECT_EQ(f.selector->get_HK_tool_class(), line);
  }
  f.selector->HK_set_class_of_current_tool(nullptr);
  EXPECT_EQ(f.name_at(3), "");
}

// A selector manager makes the selector like any panel of its class and
// variant, with the whole tool list and the manager's user facility, and
// hands the same one out again.
TEST(GraphicSelectorBase, ASelectorManagerMakesItAsOneOfItsPanels) {
  ZQ_Ref<KOT_User_Facility> facility((new KOT_User_Facility)->KOT_init_with_kind(3));
  ZQ_Ref<KOT_Selector_Manager> manager((new KOT_Selector_Manager)->KOT_init_with_user_facility(facility.get()));
  ZQ_Class *cls = HK_Graphic_Selector_Base::KOF_class_record();
  auto *made = dynamic_cast<HK_Graphic_Selector_Base *>(manager->KOT_selector_of_class_variant(cls, 1));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->get_KOT_variant(), 1u);
  EXPECT_EQ(made->get_KOT_selector_manager(), manager.get());
  EXPECT_EQ(made->get_KOT_user_facility(), facility.get());
  EXPECT_EQ(made->get_HK_tool_classes()->length, HK_GRAPHIC_SELECTOR_SLOTS);
  EXPECT_EQ(made->get_HK_presentation(), uint32_t(HK_SELECTOR_ON_BOARD));
  EXPECT_EQ(manager->KOT_selector_of_class_variant(cls, 1), made);
}

}  // namespace graphic_selector_base_test
