// The public controls: the values they hand their behaviours (control and
// theme types, titles, menu kinds, dial angles), registration under a
// name with the page's controller, and a button on a page clicked through
// the public layer.
#include "engine/hk_library.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_scroller_qualifier.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_qualifier_codes.h"
#include "engine/public/zqpublic_controls.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace public_controls_test {

// A behaviour that notes what the public control hands it.
class ZQT_Noting_Behaviour : public HK_Control_Qualifier {
  ZQ_DECLARE_CLASS(ZQT_Noting_Behaviour)
 public:
  // The cases empty this list before each call and compare it with a one-element list, so a value
  // passed twice fails as surely as a wrong one.
  std::vector<uint32_t> modes;
  std::vector<std::pair<uint32_t, uint32_t>> themes;
  // Notes the type without calling the base class, so the list holds exactly what the control
  // passed on, after any limiting the control did itself.
  void set_HK_modifier_mode(uint32_t type) override { modes.push_back(type); }
  void HK_set_theme_behavior_component(uint32_t style, uint32_t component) override {
    themes.emplace_back(style, component);
  }
};
// The third argument is the class's table of methods callable by name; it is empty here because
// the tests reach this behaviour through virtual calls alone.
ZQ_DEFINE_CLASS(ZQT_Noting_Behaviour, HK_Control_Qualifier, {}, {})

// A page controller that records the controls connected to it.
class ZQT_Recording_Registry : public HK_Name_Registry {
  ZQ_DECLARE_CLASS(ZQT_Recording_Registry)
 public:
  struct Call {
    // Kept for an identity check against the page's rectangle; the record holds no reference.
    ZQ_Root *graphic;
    // A copy of the text, so the record stays readable after the name object passed in has gone.
    std::string name;
    uint32_t context;
  };
  std::vector<Call> calls;
  void KOI_connect_public_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) override {
    calls.push_back({graphic, KOF_text(name), context});
  }
};
ZQ_DEFINE_CLASS(ZQT_Recording_Registry, HK_Name_Registry, {}, {})

// A target counting the senders of its action.
class ZQT_Click_Target : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Click_Target)
 public:
  // One entry for each action received, so a single comparison checks both how often the action
  // was sent and who sent it.
  std::vector<ZQ_Root *> senders;
  void clicked(ZQ_Root *sender) { senders.push_back(sender); }
};
// Ties the name "ZQT_clicked:" to the member function. The click test sets its action by looking
// up the same spelling, so the two strings must stay equal.
const ZQ_Method_Entry k_public_controls_test_target[] = {
    ZQ_METHOD("ZQT_clicked:", &ZQT_Click_Target::clicked),
};
ZQ_DEFINE_CLASS(ZQT_Click_Target, ZQ_Root, k_public_controls_test_target, {})

// A page with a root layer whose public layer is its edit part's
// qualifier, and one rectangle at (0,0)-(40,40) to wrap in a control.
struct Control_Page {
  // Declared first, so it is in place before the other members are built and is destroyed after
  // them. The registration test also reads its count of reports.
  Console_Reports quiet;
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  // Takes the view in its initializer, so it has to stay declared after the view: members are
  // initialized in the order of declaration.
  ZQ_Ref<KOT_Page_Layer> page{(new KOT_Page_Layer)->KOT_init_with_view_master(view.get())};
  ZQ_Ref<KOT_Document> document{(new KOT_Document)->KOF_init()};
  ZQ_Ref<KOI_View> host{(new KOI_View)->KOI_init_with_frame(KOT_Rectangle{{0, 0}, {300, 300}})};
  // Stays empty until the constructor body has set the run mode, and is let go before the page,
  // the view and the mapping, which are declared above it.
  ZQ_Ref<HK_Layer> layer;
  ZQPUBLIC_Layer *layer_public = nullptr;  // the layer's script part's
  KOT_Graphic_Master *graphic = nullptr;   // the layer's

  // Builds from the outside in: mapping, page, layer with its edit part, rectangle, content index,
  // and the public layer last. Later steps use the parts made by earlier ones without checking for
  // null, so the order matters.
  Control_Page() {
    // What start-up does: the public objects' operations for programs.
    HK_initialize_library(1, uint32_t(KOT_run_mode()));
    mapping->HK_set_data_rect({{0, 0}, {300, 300}});
    // The view rectangle equals the data rectangle, so the mapping scales nothing. Both are set
    // before the maps are updated from them.
    mapping->HK_set_view_rect({{0, 0}, {300, 300}});
    mapping->HK_update_maps();
    view->page_layer = page.get();
    page->set_KOT_document(document.get());
    page->set_KOT_host_view(host.get());
    page->set_KOT_does_use_event_qualifiers(1);
    KOT_set_run_mode(1);
    HK_Layer::HK_class_information();
    layer.reset(zqt_new_layer());
    // The mode is set again, so that the edit part is made in mode 1 whatever making the layer did
    // to it.
    KOT_set_run_mode(1);
    auto *made = (new HK_Layer_Edit)->KOT_init_with_master(layer.get());
    made->is_owned = 1;
    layer->set_KOT_edit_part(made);
    layer->widget = view.get();
    auto *layer_draw = static_cast<HK_Layer_Draw *>(layer->draw_part);
    layer_draw->HK_add_subcoordinate(mapping.get());
    // The mapping just added is the last entry, hence length - 1: with two entries after the
    // addition, index 1 becomes current. The addition comes first, so the subtraction has an entry
    // to point at.
    layer_draw->set_HK_current_subcoordinate_index(layer_draw->get_HK_subcoordinates()->length - 1);
    // Has to run before the content index is fetched further down, which is used with no null
    // check.
    edit()->HK_ensure_edit_helpers();
    graphic = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer.get());
    graphic->widget = view.get();
    auto *draw = static_cast<HK_Graphic_Draw *>(graphic->draw_part);
    draw->coordinate_mapping = mapping.get();
    draw->attributes->fill_mode = HK_FILL_WINDING;
    if (graphic->edit_part) graphic->edit_part->does_draw_through_edit_part = 0;
    // The frame goes to the source part first and the draw part then pulls it. Both happen before
    // the rectangle is registered, so the index meets it with its final place.
    graphic->source_part->HK_set_frame(KOT_Rectangle{{0, 0}, {40, 40}});
    draw->HK_pull_source_data();
    auto *index = static_cast<HK_Layer_Content_Index *>(edit()->get_HK_content_index());
    index->HK_register_graphic(graphic);
    // The part lists are rebuilt after the registration so that they take in the rectangle.
    index->HK_rebuild_part_lists();
    layer_public = (new ZQPUBLIC_Layer)->init_HK_with_master(layer.get());
    layer->get_KOT_script_part()->set_KOT_public_object(layer_public);
    layer_public->enableEventQualifier();
  }
  // Runs while all members are still alive. A click leaves a control's behaviour in the edit part,
  // which is cleared here, and the view drops its page because the page, declared after it, is
  // destroyed first.
  ~Control_Page() {
    edit()->set_HK_event_qualifier(nullptr);
    view->page_layer = nullptr;
  }
  // The unchecked cast holds because the constructor installed an HK_Layer_Edit itself; a test
  // that put another edit part in the layer would break it.
  HK_Layer_Edit *edit() const { return static_cast<HK_Layer_Edit *>(layer->edit_part); }
  // Makes a public object of the class for the rectangle; its script part
  // holds it.
  template <class Public>
  Public *wrap() {
    // Every call wraps the same rectangle, so a test that needs two controls makes two pages. The
    // pointer returned is borrowed and good while the script part keeps the object.
    auto *object = static_cast<Public *>((new Public)->init_HK_with_master(graphic));
    graphic->get_KOT_script_part()->set_KOT_public_object(object);
    return object;
  }
  // The point is used as it is given, with no mapping applied, and the click count is fixed at 1.
  ZQ_Ref<KOT_Event_Record> event(uint32_t type, double x, double y) const {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->type = type;
    e->location = KOT_Point{x, y};
    e->click_count = 1;
    return e;
  }
};

// First shows that values given before a behaviour is attached are lost, then that values given
// afterwards arrive, limited to what the control allows.
TEST(PublicControl, HandsItsBehaviourClampedControlAndThemeTypes) {
  Control_Page p;
  auto *control = p.wrap<ZQPUBLIC_Control>();
  EXPECT_EQ(control->selectorType, 0u);
  // The plain control makes no behaviour of its own: target and action
  // go nowhere until one attaches itself.
  control->HK_ensure_event_qualifier();
  EXPECT_EQ(control->get_HK_control_behavior(), nullptr);
  ZQ_Ref<ZQT_Click_Target> target(static_cast<ZQT_Click_Target *>((new ZQT_Click_Target)->KOF_init()));
  control->setTarget(target.get());
  control->applyControlType(2);
  ZQ_Ref<ZQT_Noting_Behaviour> noting(
      static_cast<ZQT_Noting_Behaviour *>((new ZQT_Noting_Behaviour)->HK_init_with_public_graphic(control)));
  // Attaching replays nothing: the target and the type 2 set above do not reach the behaviour, as
  // the next checks show.
  noting->HK_attach_public_graphic(control);
  ASSERT_EQ(control->get_HK_control_behavior(), noting.get());
  EXPECT_EQ(noting->get_HK_target(), nullptr);
  EXPECT_TRUE(noting->modes.empty());
  // The same target as before, this time with a behaviour there to receive it.
  control->setTarget(target.get());
  EXPECT_EQ(noting->get_HK_target(), target.get());
  struct Case {
    uint32_t given, passed;
  };
  // Types above 3 come through as 3, so 7 gives 3, while 0, 2 and 3 pass unchanged.
  for (Case c : {Case{7, 3}, Case{2, 2}, Case{3, 3}, Case{0, 0}}) {
    noting->modes.clear();
    control->applyControlType(c.given);
    EXPECT_EQ(noting->modes, std::vector<uint32_t>{c.passed}) << c.given;
  }
  // Of these themes 0, 2 and 101 pass unchanged, while 5 and 100 are turned into 1, so the
  // accepted values are not one unbroken range. The component index 4 goes through as it is.
  for (Case c : {Case{5, 1}, Case{0, 0}, Case{2, 2}, Case{101, 101}, Case{100, 1}}) {
    noting->themes.clear();
    control->setInterfaceThemeBehaviorTypeForComponentIndex(c.given, 4);
    // Has to be an assertion that stops the test, since the next line reads element 0.
    ASSERT_EQ(noting->themes.size(), 1u) << c.given;
    EXPECT_EQ(noting->themes[0], (std::pair<uint32_t, uint32_t>{c.passed, 4})) << c.given;
  }
  // Sendable by the names programs write.
  EXPECT_TRUE(control->KOF_responds_to_selector(KOF_selector_from_name("setInterfaceThemeBehaviorType:forComponentIndex:")));
  EXPECT_TRUE(control->KOF_responds_to_selector(KOF_selector_from_name("HK_connect_control_to_registry:name:")));
}

TEST(PublicControl, RegistersItsNameWithThePagesControllerOnly) {
  Control_Page p;
  auto *button = p.wrap<ZQPUBLIC_Button>();
  // This count is what the registry later receives as the context, hence the 2 expected below.
  p.graphic->get_KOT_script_part()->set_KOT_recursion_count(2);
  // No controller: the report only.
  button->registerWidgetWithName("ok");
  // A total of 1 also shows that building the page and wrapping the button reported nothing.
  EXPECT_EQ(p.quiet.count(), 1u);
  ZQ_Ref<ZQT_Recording_Registry> controller(
      static_cast<ZQT_Recording_Registry *>((new ZQT_Recording_Registry)->KOF_init()));
  p.page->set_KOT_controller(controller.get());
  button->registerWidgetWithName("ok");
  EXPECT_EQ(p.quiet.count(), 2u);
  // One call, not two: the registration made while there was no controller was dropped, not kept
  // for later.
  ASSERT_EQ(controller->calls.size(), 1u);
  EXPECT_EQ(controller->calls[0].graphic, p.graphic);
  EXPECT_EQ(controller->calls[0].name, "ok");
  EXPECT_EQ(controller->calls[0].context, 2u);
  // An explicit registry: no report.
  ZQ_Ref<ZQT_Recording_Registry> registry(
      static_cast<ZQT_Recording_Registry *>((new ZQT_Recording_Registry)->KOF_init()));
  ZQ_Ref<KOF_String> name(KOF_new_string("cancel"));
  button->HK_connect_control_to_registry_name(registry.get(), name.get());
  EXPECT_EQ(p.quiet.count(), 2u);
  ASSERT_EQ(registry->calls.size(), 1u);
  EXPECT_EQ(registry->calls[0].name, "cancel");
  // Still 1, so naming a registry explicitly goes around the page's controller.
  EXPECT_EQ(controller->calls.size(), 1u);
  // The controller is declared after the page fixture and so is destroyed before it; the page has
  // to let go of it while it still exists.
  p.page->set_KOT_controller(nullptr);
}

TEST(PublicControl, TitlesDecodeOnlyWhatNeedsDecoding) {
  Control_Page p;
  auto *button = p.wrap<ZQPUBLIC_Button>();
  button->HK_ensure_event_qualifier();
  auto *behaviour = dynamic_cast<HK_Button_Behavior *>(button->get_HK_control_behavior());
  ASSERT_NE(behaviour, nullptr);
  struct Case {
    const char *text;
    std::string title;
    // Counted in string elements, not bytes: "Caf\xc3\xa9" is five bytes but four elements, so
    // taking it byte by byte would give 5.
    uint32_t length;
  };
  // Decoded when a byte of 128 or more occurs, else byte by byte.
  for (Case c : {Case{"Caf\xc3\xa9", "Caf\xc3\xa9", 4}, Case{"Plain", "Plain", 5}}) {
    // A new string for each case, so nothing from the case before can add to the length.
    ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
    HK_fill_widestring_from_text(wide.get(), c.text);
    EXPECT_EQ(wide->length, c.length) << c.text;
    EXPECT_EQ(wide->KOF_utf8_value(), c.title) << c.text;
  }
}

TEST(PublicControl, MenusAndDialsConvertWhatTheyPass) {
  Control_Page p;
  auto *menu = p.wrap<ZQPUBLIC_Menu>();
  menu->HK_ensure_event_qualifier();
  auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(menu->get_HK_control_behavior());
  ASSERT_NE(popup, nullptr);
  // Type 1 is the one that gives mode 1; type 2 gives 0, which shows that the type is converted
  // and not handed on as a number.
  for (auto [type, mode] : {std::pair<uint32_t, uint32_t>{1, 1}, {2, 0}, {0, 0}}) {
    menu->setMenuType(type);
    EXPECT_EQ(popup->get_HK_popup_mode(), mode) << type;
  }
  menu->appendItemWithTitleUTF8String("Caf\xc3\xa9");
  // Guards the subtraction below: the count is unsigned, and 0 - 1 would wrap to a huge index. The
  // last item is read because the menu may hold others already.
  ASSERT_GE(popup->get_HK_item_count(), 1u);
  EXPECT_EQ(popup->HK_item_at_index(popup->get_HK_item_count() - 1)->get_HK_title()->length, 4u);

  // A second page, since the rectangle of the first already carries the menu.
  Control_Page q;
  auto *dial = q.wrap<ZQPUBLIC_Dial>();
  dial->HK_ensure_event_qualifier();
  auto *behaviour = dynamic_cast<HK_Dial_Behavior *>(dial->get_HK_control_behavior());
  ASSERT_NE(behaviour, nullptr);
  dial->updateAngle(180);
  // The control takes degrees and its behaviour keeps radians, so 180 becomes pi and is turned
  // back on reading. The tolerance allows for rounding in the two conversions.
  EXPECT_NEAR(behaviour->get_HK_angle(), M_PI, 1e-12);
  EXPECT_NEAR(dial->angle(), 180, 1e-12);
}

TEST(PublicControl, AButtonOnAPageClickedThroughThePublicLayerActsOnce) {
  Control_Page p;
  auto *button = p.wrap<ZQPUBLIC_Button>();
  button->HK_ensure_event_qualifier();
  ZQ_Ref<ZQT_Click_Target> target(static_cast<ZQT_Click_Target *>((new ZQT_Click_Target)->KOF_init()));
  button->setTitleUTF8String("Go");
  button->setTarget(target.get());
  button->setAction(KOF_selector_from_name("ZQT_clicked:"));
  EXPECT_EQ(button->isEnabled(), 1);
  EXPECT_EQ(button->state(), 0);
  ZQ_Ref<KOT_Event_Record> down = p.event(KOT_EVENT_LEFT_MOUSE_DOWN, 10, 10);
  // The press enters through the public layer at (10, 10), inside the (0,0)-(40,40) rectangle, so
  // finding the button is part of what is tested.
  p.layer_public->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_DOWN, p.edit(), down.get());
  EXPECT_EQ(p.edit()->get_HK_event_qualifier(), button->get_HK_control_behavior());
  ZQ_Ref<KOT_Event_Record> up = p.event(KOT_EVENT_LEFT_MOUSE_UP, 10, 10);
  // The release goes to the layer's edit part without naming the button; it arrives there because
  // the press made the button's behaviour the current event qualifier.
  p.edit()->KOT_window_mouse_up_using_record(up.get());
  // The sender is the public button, not its behaviour, and press and release together send one
  // action.
  EXPECT_EQ(target->senders, std::vector<ZQ_Root *>{button});
  // Disabled: a click goes nowhere.
  button->updateIsEnabled(0);
  EXPECT_EQ(button->isEnabled(), 0);
  // The state can still be set from code while the button is disabled.
  button->updateState(1);
  EXPECT_EQ(button->state(), 1);
}

TEST(PublicControl, RecurCopiesTheControlWithItsPublicClass) {
  Control_Page p;
  auto *button = p.wrap<ZQPUBLIC_Button>();
  // The reference takes over the copy and releases it at the end of the test.
  ZQ_Ref<KOT_Graphic_Master> copy(button->HK_copy_engine_graphic());
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_NE(copy.get(), p.graphic);
  EXPECT_EQ(copy->get_KOF_class(), p.graphic->get_KOF_class());
}

}  // namespace public_controls_test

namespace public_controls_test {

TEST(PublicProgressIndicator, MakesOneScrollerOnFirstNeedAndPassesTheValueThrough) {
  Control_Page p;
  auto *indicator = p.wrap<ZQPUBLIC_ProgressIndicator>();
  // Before the scroller is made nothing takes the value.
  indicator->updateValue(0.5);
  EXPECT_EQ(indicator->value(), 0);
  EXPECT_EQ(indicator->get_HK_control_behavior(), nullptr);
  indicator->HK_ensure_event_qualifier();
  ZQ_Root *made = indicator->get_HK_control_behavior();
  auto *scroller = dynamic_cast<HK_Scroller_Qualifier *>(made);
  ASSERT_NE(scroller, nullptr);
  indicator->HK_ensure_event_qualifier();
  // The same object as before: asking again must not replace the scroller, which would lose its
  // value.
  EXPECT_EQ(indicator->get_HK_control_behavior(), made);
  // Unrounded and not limited to the range.
  indicator->updateValue(1.7);
  EXPECT_EQ(indicator->value(), 1.7);
  EXPECT_EQ(scroller->get_HK_control_value(), 1.7);
  // Programs reach both operations by name.
  double half = 0.5;
  // Arguments travel as an array of pointers to the values. In "vd" the first letter is the
  // result, none, and the second the one double passed; "d" alone returns a double, written
  // through the last pointer.
  void *args[] = {&half};
  EXPECT_TRUE(indicator->KOF_perform_selector_with_arguments(KOF_selector_from_name("updateValue:"), "vd", args, nullptr));
  // Starts at a value the indicator was never given, so a call that wrote nothing would show.
  double read = -1;
  EXPECT_TRUE(indicator->KOF_perform_selector_with_arguments(KOF_selector_from_name("value"), "d", nullptr, &read));
  EXPECT_EQ(read, 0.5);
}

TEST(PublicSlider, MakesItsSliderBehaviourOnceAndMovesTheKnob) {
  Control_Page p;
  auto *slider = p.wrap<ZQPUBLIC_Slider>();
  // With no behaviour yet there is nowhere to keep the value, so it reads back as 0 and the 0.5 is
  // not applied later.
  slider->updateValue(0.5);
  EXPECT_EQ(slider->value(), 0);
  slider->HK_ensure_event_qualifier();
  ZQ_Root *made = slider->get_HK_control_behavior();
  auto *behaviour = dynamic_cast<HK_Slider_Behavior *>(made);
  ASSERT_NE(behaviour, nullptr);
  slider->HK_ensure_event_qualifier();
  EXPECT_EQ(slider->get_HK_control_behavior(), made);
  slider->updateValue(0.25);
  // 0.25 has an exact binary form, and the value is handed on unrounded, so plain equality is
  // enough.
  EXPECT_EQ(behaviour->get_HK_control_value(), 0.25);
  EXPECT_EQ(slider->value(), 0.25);
}

}  // namespace public_controls_test
