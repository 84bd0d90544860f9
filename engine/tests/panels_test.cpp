// The panel machinery: the template outlet binder and its default control
// behaviour, the public graphic document and container view, the
// inspector background and the engine's selector panels.
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/panels/hk_template_outlet_binder.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <vector>

namespace panels_test {

// The owner of a panel's outlets and the receiver of its actions.
class ZQT_Panel_Owner : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Panel_Owner)
 public:
  ZQ_Root *title_label = nullptr;
  ZQ_Root *enter_button = nullptr;
  std::vector<ZQ_Root *> senders;
  void chosen(ZQ_Root *sender) { senders.push_back(sender); }
};
const ZQ_Method_Entry k_panel_owner_methods[] = {
    ZQ_METHOD("ZQT_chosen:", &ZQT_Panel_Owner::chosen),
};
ZQ_DEFINE_CLASS(ZQT_Panel_Owner, ZQ_Root, k_panel_owner_methods, {})

// A layer with named template graphics, each with a plain public object.
struct Template_Page {
  Console_Reports quiet;
  ZQ_Ref<HK_Layer> layer;
  std::vector<KOT_Graphic_Master *> graphics;
  Template_Page() {
    ZQPUBLIC_graphic_class_setup(1);
    KOT_set_run_mode(1);
    HK_Layer::HK_class_information();
    layer.reset(zqt_new_layer());
    KOT_set_run_mode(1);
  }
  KOT_Graphic_Master *add() {
    KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer.get());
    auto *p = (new ZQPUBLIC_Graphic)->init_HK_with_master(g);
    g->get_KOT_script_part()->set_KOT_public_object(p);
    graphics.push_back(g);
    return g;
  }
  static ZQPUBLIC_Graphic *public_of(KOT_Graphic_Master *g) {
    return dynamic_cast<ZQPUBLIC_Graphic *>(g->get_KOT_script_part()->get_KOT_public_object());
  }
};

struct Binder_Fixture : ::testing::Test {
  Template_Page page;
  ZQ_Ref<ZQT_Panel_Owner> owner{static_cast<ZQT_Panel_Owner *>((new ZQT_Panel_Owner)->KOF_init())};
  ZQ_Ref<HK_Template_Outlet_Binder> binder{
      (new HK_Template_Outlet_Binder)->KOI_init_with_owner_suffix_number(owner.get(), nullptr, 0x65)};
  ZQ_Ref<KOF_Object_Array> items{(new KOF_Object_Array)->KOF_init_with_capacity(8)};
  void SetUp() override {
    items->set_KOF_ownership_mode(0);
    binder->KOI_register_component_length_outlet_action("title_label", 11, &owner->title_label, nullptr);
    binder->KOI_register_component_length_outlet_action_kind("enter_button", 12, &owner->enter_button,
                                                             KOF_selector_from_name("ZQT_chosen:"), 7);
    binder->KOI_register_component_length_collector_action("item_button", 11, items.get(),
                                                           KOF_selector_from_name("ZQT_chosen:"));
    binder->KOI_sort_components();
  }
  static ZQ_Ref<KOF_String> name(const char *text) { return ZQ_Ref<KOF_String>(KOF_new_string(text)); }
};

TEST_F(Binder_Fixture, RegistrationNameCarriesTheNumberInHexadecimal) {
  EXPECT_STREQ(KOF_text(binder->get_KOT_registry_name()).c_str(), "ZQT_Panel_Owner65");
}

TEST_F(Binder_Fixture, AnUnregisteredNameChangesNothing) {
  KOT_Graphic_Master *g = page.add();
  binder->KOI_connect_widget_named_tag(g, name("nobody").get(), 3);
  binder->KOI_connect_control_widget_named_tag(g, name("nobody").get(), 3);
  EXPECT_EQ(owner->title_label, nullptr);
  EXPECT_EQ(items->length, 0u);
  EXPECT_EQ(Template_Page::public_of(g)->get_HK_control_behavior(), nullptr);
  EXPECT_EQ(Template_Page::public_of(g)->getDoesProcessHit(), 1);
}

TEST_F(Binder_Fixture, AnOutletWithoutActionIgnoresHits) {
  KOT_Graphic_Master *g = page.add();
  binder->KOI_connect_widget_named_tag(g, name("title_label").get(), 3);
  EXPECT_EQ(owner->title_label, Template_Page::public_of(g));
  EXPECT_EQ(Template_Page::public_of(g)->getDoesProcessHit(), 0);
  EXPECT_EQ(Template_Page::public_of(g)->get_HK_control_behavior(), nullptr);
  EXPECT_EQ(binder->KOT_state_of_component_at(static_cast<uint32_t>(binder->HK_index_of_name(name("title_label").get()))),
            static_cast<uint32_t>(KOT_COMPONENT_CONNECTED));
}

TEST_F(Binder_Fixture, AnOutletWithActionGetsADefaultBehaviourWithTheRegisteredTag) {
  KOT_Graphic_Master *g = page.add();
  binder->KOI_connect_widget_named_tag(g, name("enter_button").get(), 3);
  auto *b = dynamic_cast<HK_Default_Control_Behavior *>(Template_Page::public_of(g)->get_HK_control_behavior());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->get_HK_target(), owner.get());
  EXPECT_EQ(b->get_HK_tag(), 7u);
  EXPECT_EQ(Template_Page::public_of(g)->getDoesProcessHit(), 1);
  // A click (press, then release) sends the action with the public object.
  b->HK_mouse_down(nullptr);
  b->HK_mouse_up(nullptr);
  ASSERT_EQ(owner->senders.size(), 1u);
  EXPECT_EQ(owner->senders[0], Template_Page::public_of(g));
  // A release without a press sends nothing.
  b->HK_mouse_up(nullptr);
  EXPECT_EQ(owner->senders.size(), 1u);
}

TEST_F(Binder_Fixture, ACollectionTakesItsGraphicsInLoadingOrderWithTheTemplateTags) {
  KOT_Graphic_Master *a = page.add(), *b = page.add(), *c = page.add();
  binder->KOI_connect_widget_named_tag(a, name("item_button").get(), 0);
  binder->KOI_connect_widget_named_tag(b, name("item_button").get(), 1);
  binder->KOI_connect_widget_named_tag(c, name("item_button").get(), 2);
  ASSERT_EQ(items->length, 3u);
  EXPECT_EQ(items->elements[0], Template_Page::public_of(a));
  EXPECT_EQ(items->elements[1], Template_Page::public_of(b));
  EXPECT_EQ(items->elements[2], Template_Page::public_of(c));
  auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(Template_Page::public_of(c)->get_HK_control_behavior());
  ASSERT_NE(behaviour, nullptr);
  EXPECT_EQ(behaviour->get_HK_tag(), 2u);
}

TEST_F(Binder_Fixture, AControlFormWithoutBehaviourIsTolerated) {
  KOT_Graphic_Master *g = page.add(), *h = page.add();
  binder->KOI_connect_control_widget_named_tag(g, name("enter_button").get(), 4);
  binder->KOI_connect_control_widget_named_tag(h, name("item_button").get(), 4);
  EXPECT_EQ(owner->enter_button, Template_Page::public_of(g));
  EXPECT_EQ(items->length, 1u);
  EXPECT_EQ(Template_Page::public_of(g)->get_HK_control_behavior(), nullptr);
  EXPECT_EQ(Template_Page::public_of(g)->getDoesProcessHit(), 1);
}

TEST_F(Binder_Fixture, AControlFormGivesTheCallsTagToAnExistingBehaviour) {
  KOT_Graphic_Master *g = page.add();
  ZQ_Ref<HK_Control_Qualifier> behaviour(
      (new HK_Control_Qualifier)->HK_init_with_public_graphic(Template_Page::public_of(g)));
  Template_Page::public_of(g)->set_HK_control_behavior(behaviour.get());
  binder->KOI_connect_control_widget_named_tag(g, name("item_button").get(), 9);
  EXPECT_EQ(behaviour->get_HK_tag(), 9u);
  EXPECT_EQ(behaviour->get_HK_target(), owner.get());
  // The registration's own state survives configuring: a later rebinding
  // (a menu's item buttons) still finds the name.
  binder->KOT_configure_controls();
  binder->KOI_connect_control_widget_named_tag(g, name("item_button").get(), 2);
  EXPECT_EQ(behaviour->get_HK_tag(), 2u);
}

}  // namespace panels_test
