// The value controls driven through a layer's edit part with headless-kit
// event records: sliders, dials, colour wells, control groups, the
// colour-map picker and graphic actions, each bound to a control graphic
// (a layer of its own) whose children are its parts.
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_graphic_control_qualifiers.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/controls/hk_scroller_qualifier.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "engine/documents/hk_engine_preferences.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_user_facility.h"
#include "engine/kinds/hk_label.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point_array.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <set>
#include <string>
#include <vector>

namespace value_controls_test {

// A public object: of a graphic (it names its master) or of the layer (it
// notes the events it is asked about).
class ZQV_Public : public HK_Event_Qualifier_Interface, public HK_Public_Graphic_Interface {
  ZQ_DECLARE_CLASS(ZQV_Public)
 public:
  KOT_Graphic_Master *master = nullptr;
  std::vector<uint32_t> kinds;
  ZQ_Ref<ZQ_Root> behaviour;
  KOT_Graphic_Master *get_KOT_graphic_master() override { return master; }
  ZQ_Root *get_HK_control_behavior() override { return behaviour.get(); }
  void set_HK_control_behavior(ZQ_Root *b) override { behaviour = ZQ_Ref<ZQ_Root>::retaining(b); }
  void resetHitParameters() override {}
  void retrieveHitParameters() override {}
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *, ZQ_Root *) override {
    kinds.push_back(kind);
    return 1;
  }
  void HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) override {}
  // Whether the object takes hits itself (a group turns it off for its members).
  uint8_t processes_hits = 1;
  void setDoesProcessHit(uint8_t flag) { processes_hits = flag; }
};
const ZQ_Method_Entry k_value_controls_public_methods[] = {
    ZQ_METHOD("setDoesProcessHit:", &ZQV_Public::setDoesProcessHit)};
ZQ_DEFINE_CLASS(ZQV_Public, HK_Event_Qualifier_Interface, k_value_controls_public_methods, {})

// The target of every action: it notes the senders.
class ZQV_Target : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQV_Target)
 public:
  std::vector<ZQ_Root *> senders;
  void fire(ZQ_Root *sender) { senders.push_back(sender); }
};
const ZQ_Method_Entry k_value_controls_target_methods[] = {ZQ_METHOD("ZQV_fire:", &ZQV_Target::fire)};
ZQ_DEFINE_CLASS(ZQV_Target, ZQ_Root, k_value_controls_target_methods, {})

// The root layer in a view with a document and a selector manager; control
// graphics are layers of their own with rectangles (or other kinds) as
// children, each bound to a public object.
struct Value_Scene {
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<KOT_Page_Layer> page{(new KOT_Page_Layer)->KOT_init_with_view_master(view.get())};
  ZQ_Ref<KOT_Document> document{(new KOT_Document)->KOF_init()};
  ZQ_Ref<HK_Layer> layer;
  ZQ_Ref<ZQV_Public> layer_public{static_cast<ZQV_Public *>((new ZQV_Public)->KOF_init())};
  std::vector<ZQ_Ref<ZQV_Public>> publics;
  ZQ_Ref<ZQV_Target> target{static_cast<ZQV_Target *>((new ZQV_Target)->KOF_init())};

  Value_Scene() {
    mapping->HK_set_data_rect({{0, 0}, {300, 300}});
    mapping->HK_set_view_rect({{0, 0}, {300, 300}});
    mapping->HK_update_maps();
    view->page_layer = page.get();
    page->set_KOT_document(document.get());
    layer.reset(new_layer(nullptr));
    if (layer->script_part) layer->script_part->set_KOT_public_object(ZQ_Ref<ZQV_Public>(layer_public).take());
    layer_public->master = layer.get();
  }
  ~Value_Scene() {
    static_cast<HK_Layer_Edit *>(layer->edit_part)->set_HK_event_qualifier(nullptr);
    for (auto &p : publics) p->behaviour.reset(nullptr);
    view->page_layer = nullptr;
  }
  HK_Layer_Edit *edit() const { return static_cast<HK_Layer_Edit *>(layer->edit_part); }

  // A layer with an edit part, drawn through the scene's mapping.
  HK_Layer *new_layer(KOT_Graphic_Master *owner) {
    HK_Layer *made = zqt_new_layer(owner);
    KOT_set_run_mode(1);
    auto *edit_part = (new HK_Layer_Edit)->KOT_init_with_master(made);
    edit_part->is_owned = 1;
    made->set_KOT_edit_part(edit_part);
    made->widget = view.get();
    auto *draw = static_cast<HK_Layer_Draw *>(made->draw_part);
    draw->HK_add_subcoordinate(mapping.get());
    draw->set_HK_current_subcoordinate_index(draw->get_HK_subcoordinates()->length - 1);
    draw->coordinate_mapping = mapping.get();
    edit_part->HK_ensure_edit_helpers();
    edit_part->set_HK_interaction_mode(HK_INTERACTION_EDITING);
    return made;
  }
  static void add_to(KOT_Graphic_Master *owner, KOT_Graphic_Master *child) {
    auto *index = static_cast<HK_Layer_Content_Index *>(static_cast<HK_Layer_Edit *>(owner->edit_part)->get_HK_content_index());
    index->HK_register_graphic(child);
    index->HK_rebuild_part_lists();
  }
  // A child of the kind in the owner, framed and filled.
  KOT_Graphic_Master *add_child(KOT_Graphic_Master *owner, HK_Class_Information *kind, KOT_Rectangle frame) {
    KOT_Graphic_Master *g = kind->HK_new_graphic_with_parent(owner);
    g->widget = view.get();
    auto *draw = static_cast<HK_Graphic_Draw *>(g->draw_part);
    draw->coordinate_mapping = mapping.get();
    draw->attributes->fill_mode = HK_FILL_WINDING;
    g->source_part->HK_set_frame(frame);
    draw->HK_pull_source_data();
    add_to(owner, g);
    return g;
  }
  // A control graphic with rectangle children at the frames, and its public object.
  KOT_Graphic_Master *add_control(KOT_Rectangle frame, std::initializer_list<KOT_Rectangle> parts,
                                  HK_Class_Information *kind = HK_Rectangle::HK_class_information()) {
    HK_Layer *control = new_layer(layer.get());
    for (const KOT_Rectangle &part : parts) add_child(control, kind, part);
    control->bounds_part->bounds.reference = frame;
    add_to(layer.get(), control);
    return control;
  }
  ZQV_Public *public_of(KOT_Graphic_Master *graphic) {
    publics.emplace_back(static_cast<ZQV_Public *>((new ZQV_Public)->KOF_init()));
    publics.back()->master = graphic;
    return publics.back().get();
  }
  // A behaviour of the class bound to the graphic, aimed at the target and installed.
  template <class T>
  ZQ_Ref<T> bind(KOT_Graphic_Master *graphic) {
    ZQV_Public *object = public_of(graphic);
    ZQ_Ref<T> made(static_cast<T *>((new T)->HK_init_with_public_graphic(object)));
    made->HK_attach_public_graphic(object);
    made->set_HK_target(target.get());
    made->set_HK_action(KOF_selector_from_name("ZQV_fire:"));
    made->HK_install_in_edit_part();
    return made;
  }
  ZQ_Ref<KOT_Event_Record> event(uint32_t type, double x, double y, uint32_t flags = 0, const char *characters = nullptr) const {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->type = type;
    e->location = KOT_Point{x, y};
    e->modifier_flags = flags;
    e->click_count = 1;
    if (characters) {
      ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(characters));
      e->set_KOT_characters(text.get());
    }
    return e;
  }
  // Sends the event of the kind through the layer's edit part; answers the record.
  ZQ_Ref<KOT_Event_Record> send(uint32_t kind, double x = 0, double y = 0, uint32_t flags = 0,
                                const char *characters = nullptr) {
    HK_Layer_Edit *e = edit();
    switch (kind) {
      case HK_QUALIFIER_MOUSE_DOWN: {
        auto r = event(KOT_EVENT_LEFT_MOUSE_DOWN, x, y, flags);
        e->KOT_window_mouse_down_using_record(r.get());
        return r;
      }
      case HK_QUALIFIER_MOUSE_DRAGGED: {
        auto r = event(KOT_EVENT_LEFT_MOUSE_DRAGGED, x, y, flags);
        e->KOT_window_mouse_dragged_using_record(r.get());
        return r;
      }
      case HK_QUALIFIER_MOUSE_UP: {
        auto r = event(KOT_EVENT_LEFT_MOUSE_UP, x, y, flags);
        e->KOT_window_mouse_up_using_record(r.get());
        return r;
      }
      case HK_QUALIFIER_MOUSE_MOVED: {
        auto r = event(KOT_EVENT_MOUSE_MOVED, x, y, flags);
        e->KOT_window_mouse_moved_using_record(r.get());
        return r;
      }
      case HK_QUALIFIER_KEY_DOWN: {
        auto r = event(KOT_EVENT_KEY_DOWN, x, y, flags, characters);
        e->KOT_window_key_down_using_record(r.get());
        return r;
      }
      case HK_QUALIFIER_KEY_UP: {
        auto r = event(KOT_EVENT_KEY_UP, x, y, flags, characters);
        e->KOT_window_key_up_using_record(r.get());
        return r;
      }
      default: {
        auto r = event(KOT_EVENT_FLAGS_CHANGED, x, y, flags);
        e->KOT_window_flags_changed_using_record(r.get());
        return r;
      }
    }
  }
  ZQ_Ref<KOT_Event_Record> wheel(double delta_y, double delta_x = 0, uint32_t flags = 0) {
    ZQ_Ref<KOT_Event_Record> r = event(KOT_EVENT_SCROLL_WHEEL, 0, 0, flags);
    r->delta_y = delta_y;
    r->delta_x = delta_x;
    edit()->KOT_window_scroll_wheel_using_record(r.get());
    return r;
  }
};

KOT_Point centre_of(KOT_Graphic_Master *g) {
  const KOT_Rectangle r = g->bounds_part->bounds.reference;
  return {(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2};
}

const std::string k_up = "\xEF\x9C\x80", k_down = "\xEF\x9C\x81", k_left = "\xEF\x9C\x82", k_right = "\xEF\x9C\x83",
                  k_home = "\xEF\x9C\xA9", k_end = "\xEF\x9C\xAB";

// ---- Slider ----

// A horizontal slider: track (20,10)-(120,20), knob 10 wide.
struct Slider_Fixture : ::testing::Test {
  Value_Scene s;
  KOT_Graphic_Master *control = s.add_control({{20, 10}, {120, 20}}, {{{20, 10}, {120, 20}}, {{20, 10}, {30, 20}}});
  ZQ_Ref<HK_Slider_Behavior> slider = s.bind<HK_Slider_Behavior>(control);
  double knob_x() const { return centre_of(slider->get_HK_knob()).x; }
};

TEST_F(Slider_Fixture, FindsTrackAndKnobAndPlacesTheKnob) {
  ASSERT_EQ(HK_children_of(control)->get_HK_graphic_count(), 2u);
  EXPECT_EQ(slider->get_HK_is_vertical(), 0);
  EXPECT_NE(slider->get_HK_knob(), nullptr);
  // The knob's centre travels from 25 to 115.
  slider->set_HK_control_value(0.5);
  EXPECT_DOUBLE_EQ(knob_x(), 70);
  EXPECT_DOUBLE_EQ(slider->HK_value_at_point({25 + 90 * 0.25, 15}), 0.25);
}

TEST_F(Slider_Fixture, AnEmptyRangeSitsAtItsMinimumEnd) {
  for (uint8_t reversed : {0, 1}) {
    slider->set_HK_is_reversed(reversed);
    slider->set_HK_control_minimum(3);
    slider->set_HK_control_maximum(3);
    slider->set_HK_control_value(3);
    EXPECT_DOUBLE_EQ(knob_x(), reversed ? 115 : 25) << int(reversed);
    for (double x : {0.0, 25.0, 70.0, 500.0}) EXPECT_EQ(slider->HK_value_at_point({x, 15}), 3) << x;
  }
}

TEST_F(Slider_Fixture, ValuesSetOutsideTheRangeStayButInputIsClamped) {
  slider->set_HK_control_value(1.5);
  EXPECT_EQ(slider->get_HK_control_value(), 1.5);
  EXPECT_DOUBLE_EQ(knob_x(), 25 + 1.5 * 90);  // beyond the track's end
  // The pointer, the keys and the wheel answer values within the range.
  EXPECT_EQ(slider->HK_value_at_point({1000, 15}), 1);
  EXPECT_EQ(slider->HK_value_at_point({-1000, 15}), 0);
  s.send(HK_QUALIFIER_KEY_DOWN, 0, 0, 0, k_right.c_str());
  EXPECT_EQ(slider->get_HK_control_value(), 1);
  slider->set_HK_control_value(-2);
  s.wheel(-1);  // outside the range the wheel does nothing
  EXPECT_EQ(slider->get_HK_control_value(), -2);
  slider->set_HK_control_value(0.995);
  s.wheel(-1);  // a negative delta raises the value, up to the maximum
  EXPECT_EQ(slider->get_HK_control_value(), 1);
  EXPECT_EQ(s.target->senders.size(), 2u);
}

TEST_F(Slider_Fixture, ADragAcrossTheTrackGivesAtMostTenThousandAndOneValues) {
  s.send(HK_QUALIFIER_MOUSE_DOWN, 25, 15);
  ASSERT_EQ(slider->get_HK_tracking_state(), 1u);
  std::set<double> values;
  for (int i = 0; i <= 15000; ++i) {
    s.send(HK_QUALIFIER_MOUSE_DRAGGED, 20 + i * (100.0 / 15000), 15);
    values.insert(slider->get_HK_control_value());
  }
  EXPECT_LE(values.size(), 10001u);
  EXPECT_GT(values.size(), 9000u);
  EXPECT_EQ(*values.begin(), 0);
  EXPECT_EQ(*values.rbegin(), 1);
}

TEST_F(Slider_Fixture, KeysStepByKindAndLeaveUnchangedKeysUnmarked) {
  // Home at the minimum changes nothing: the layer goes on with the key.
  ZQ_Ref<KOT_Event_Record> home = s.send(HK_QUALIFIER_KEY_DOWN, 0, 0, 0, k_home.c_str());
  EXPECT_EQ(home->is_handled, 0u);
  EXPECT_TRUE(s.target->senders.empty());
  struct Case {
    std::string key;
    uint32_t flags;
    double expected;
  };
  // Plain range steps: (max - min) / 100, Option twice, Shift five times;
  // up and down are the large steps of a horizontal slider.
  const Case cases[] = {{k_right, 0, 0.01},
                        {k_right, HK_MODIFIER_OPTION, 0.02},
                        {k_right, HK_MODIFIER_SHIFT, 0.05},
                        {k_up, 0, 0.05},
                        {k_left, HK_MODIFIER_OPTION | HK_MODIFIER_SHIFT, -0.1}};
  for (const Case &c : cases) {
    slider->set_HK_control_value(0.5);
    ZQ_Ref<KOT_Event_Record> e = s.send(HK_QUALIFIER_KEY_DOWN, 0, 0, c.flags, c.key.c_str());
    EXPECT_NEAR(slider->get_HK_control_value(), 0.5 + c.expected, 1e-12) << c.flags;
    EXPECT_EQ(e->is_handled, 1u);
  }
  // Degrees in radians: one degree a step, snapped to whole degrees.
  EXPECT_EQ(HK_key_step_of_kind(HK_NUMBER_KIND_DEGREES), 0.017453292519943295);
  EXPECT_NEAR(HK_snap_control_value(0.5, HK_NUMBER_KIND_DEGREES, 1), 29 * 0.0174532925199433, 1e-15);
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  HK_describe_value(text.get(), HK_NUMBER_KIND_DEGREES, KOF_Unit{}, nullptr, M_PI / 2);
  EXPECT_EQ(text->KOF_utf8_value(), "90\u00B0");
  HK_describe_value(text.get(), HK_NUMBER_KIND_PERCENT_SHORT, KOF_Unit{}, nullptr, 0.25);
  EXPECT_EQ(text->KOF_utf8_value(), "25%");
}

TEST_F(Slider_Fixture, AReleaseOutsideSendsTheActionAndPassesTheReleaseOn) {
  const KOT_Point press = centre_of(slider->get_HK_track());
  s.send(HK_QUALIFIER_MOUSE_DOWN, press.x, press.y);
  EXPECT_EQ(slider->get_HK_is_highlighted(), 1);
  s.send(HK_QUALIFIER_MOUSE_DRAGGED, 250, 250);
  EXPECT_EQ(slider->get_HK_is_highlighted(), 0);  // the highlight follows the pointer
  s.send(HK_QUALIFIER_MOUSE_UP, 250, 250);
  EXPECT_EQ(slider->get_HK_tracking_state(), 0u);
  EXPECT_EQ(s.target->senders.size(), 3u);  // press, drag and release
  ASSERT_FALSE(s.layer_public->kinds.empty());
  EXPECT_EQ(s.layer_public->kinds.back(), uint32_t(HK_QUALIFIER_MOUSE_UP));
  EXPECT_EQ(s.edit()->get_HK_event_qualifier(), s.layer_public.get());
}

TEST(SliderTrack, ATrackNoLongerThanTheKnobKeepsValuesFinite) {
  Value_Scene s;
  // The knob is as wide as the track: no travel is left.
  KOT_Graphic_Master *control = s.add_control({{20, 10}, {40, 20}}, {{{20, 10}, {40, 20}}, {{0, 10}, {20, 20}}});
  ZQ_Ref<HK_Slider_Behavior> slider = s.bind<HK_Slider_Behavior>(control);
  slider->set_HK_control_minimum(2);
  slider->set_HK_control_maximum(7);
  for (double x : {0.0, 30.0, 1e300, -double(INFINITY), double(NAN)}) EXPECT_EQ(slider->HK_value_at_point({x, 15}), 2) << x;
  s.send(HK_QUALIFIER_MOUSE_DOWN, 30, 15);
  s.send(HK_QUALIFIER_MOUSE_DRAGGED, 35, 15);
  s.send(HK_QUALIFIER_MOUSE_UP, 35, 15);
  EXPECT_TRUE(std::isfinite(slider->get_HK_control_value()));
  EXPECT_TRUE(std::isfinite(centre_of(slider->get_HK_knob()).x));
}

// ---- Dial ----

// A dial template with two children at (100,100)-(200,200): rebuilt with
// the three circles.
struct Dial_Fixture : ::testing::Test {
  Value_Scene s;
  KOT_Graphic_Master *control =
      s.add_control({{100, 100}, {200, 200}}, {{{100, 100}, {200, 200}}, {{140, 140}, {160, 160}}});
  ZQ_Ref<HK_Dial_Behavior> dial = s.bind<HK_Dial_Behavior>(control);
  HK_Circle_Source *indicator_source() const { return static_cast<HK_Circle_Source *>(dial->get_HK_indicator()->source_part); }
};

TEST_F(Dial_Fixture, ATwoChildTemplateIsRebuiltWithThreeCircles) {
  HK_Graphic_List *children = HK_children_of(control);
  ASSERT_EQ(children->get_HK_graphic_count(), 3u);
  for (KOT_Graphic_Master *part : {dial->get_HK_face(), dial->get_HK_indicator(), dial->get_HK_cap()})
    EXPECT_NE(dynamic_cast<HK_Circle *>(part), nullptr);
  EXPECT_EQ(dial->get_HK_face(), children->HK_graphic_at_index(0));
  // The cap's diameter is 0.3 m - 6 for the side m = 100.
  const KOT_Rectangle cap = static_cast<HK_Shape_Source *>(dial->get_HK_cap()->source_part)->get_HK_shape_rect();
  EXPECT_NEAR(cap.maximum.x - cap.minimum.x, 24, 1e-9);
  EXPECT_EQ(static_cast<HK_Circle_Draw *>(dial->get_HK_indicator()->draw_part)->get_HK_arc_closure(), uint32_t(HK_ARC_WEDGE));
}

TEST_F(Dial_Fixture, EndGivesExactlyTwoPiAndRightWrapsPastZero) {
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  HK_describe_angle(text.get(), M_PI / 2);
  EXPECT_EQ(text->KOF_utf8_value(), "90\u00B0");
  dial->HK_update_angle(M_PI / 2);
  s.send(HK_QUALIFIER_KEY_DOWN, 0, 0, 0, k_end.c_str());
  EXPECT_EQ(dial->get_HK_angle(), 6.283185307179586);
  s.send(HK_QUALIFIER_KEY_DOWN, 0, 0, 0, k_right.c_str());
  EXPECT_NEAR(dial->get_HK_angle(), 0.0174532925199433, 1e-15);
  // Option steps by two degrees, Shift by five times that.
  struct Case {
    std::string key;
    uint32_t flags;
    double degrees;
  };
  const Case cases[] = {{k_right, HK_MODIFIER_OPTION, 2}, {k_left, HK_MODIFIER_SHIFT, -5}, {k_up, 0, 5}, {k_down, HK_MODIFIER_OPTION, -10}};
  for (const Case &c : cases) {
    dial->HK_update_angle(1);
    ZQ_Ref<KOT_Event_Record> e = s.send(HK_QUALIFIER_KEY_DOWN, 0, 0, c.flags, c.key.c_str());
    EXPECT_NEAR(dial->get_HK_angle(), 1 + c.degrees * 0.0174532925199433, 1e-12) << c.key.size() << c.flags;
    EXPECT_EQ(e->is_handled, 1u);
  }
  const size_t sent = s.target->senders.size();
  s.send(HK_QUALIFIER_KEY_UP, 0, 0, 0, k_down.c_str());
  EXPECT_EQ(s.target->senders.size(), sent + 1);
}

TEST_F(Dial_Fixture, AnOptionDragSnapsToEighthsWithAQuarterArc) {
  s.send(HK_QUALIFIER_MOUSE_DOWN, 170, 160);
  s.send(HK_QUALIFIER_MOUSE_DRAGGED, 170, 162, HK_MODIFIER_OPTION);
  EXPECT_NEAR(dial->get_HK_angle(), M_PI / 4, 1e-15);
  EXPECT_NEAR(std::fmod(indicator_source()->get_HK_end_angle() - indicator_source()->get_HK_start_angle() + 2 * M_PI, 2 * M_PI),
              M_PI / 2, 1e-12);
  // A pointer level with the centre leaves the angle as it is.
  EXPECT_EQ(dial->HK_angle_at_point({180, 150}), dial->get_HK_angle());
  // Releasing gives the arc its two degrees back.
  s.send(HK_QUALIFIER_MOUSE_UP, 250, 250);
  EXPECT_EQ(dial->get_HK_arc_half_width(), 0.0349065850398866);
  EXPECT_EQ(dial->get_HK_tracking_state(), 0u);
}

TEST_F(Dial_Fixture, ANegativeWheelDeltaRaisesTheAngle) {
  dial->HK_update_angle(1);
  ZQ_Ref<KOT_Event_Record> e = s.wheel(-3);
  EXPECT_NEAR(dial->get_HK_angle(), 1 + 0.0174532925199433, 1e-15);
  EXPECT_EQ(e->is_handled, 1u);
  s.wheel(0, 2);  // horizontal: the large step
  EXPECT_NEAR(dial->get_HK_angle(), 1 - 4 * 0.0174532925199433, 1e-12);
  s.wheel(double(NAN));
  EXPECT_NEAR(dial->get_HK_angle(), 1 - 4 * 0.0174532925199433, 1e-12);
}

// ---- Colour well ----

// The colour panel: it counts the wells it was given.
class ZQV_Color_Panel : public KOT_Color_Selector {
  ZQ_DECLARE_CLASS(ZQV_Color_Panel)
 public:
  static inline int attached = 0;
  void KOT_run_for_color_well(ZQ_Root *) override { ++attached; }
};
ZQ_DEFINE_CLASS(ZQV_Color_Panel, KOT_Color_Selector, {}, {})

// A well of four children (two triangles, swatch, border) in a document
// with a user facility and a selector manager whose colour panel is the double.
struct Well_Fixture : ::testing::Test {
  // Before the scene: the document refers to it until its end.
  ZQ_Ref<KOT_User_Facility> facility{(new KOT_User_Facility)->KOT_init_with_kind(1)};
  Value_Scene s;
  ZQ_Ref<KOT_Selector_Manager> manager{(new KOT_Selector_Manager)->KOT_init_with_user_facility(nullptr)};
  ZQ_Class *saved_panel = KOT_Color_Selector::get_KOT_implementation_class();
  KOT_Graphic_Master *control = nullptr;
  ZQ_Ref<HK_Color_Well_Behavior> well;
  void SetUp() override {
    if (!facility->color_table) facility->color_table = (new KOT_Color_Table)->KOF_init();
    s.document->user_facility = facility.get();
    s.page->set_KOT_selector_manager(manager.get());
    KOT_Color_Selector::set_KOT_implementation_class(ZQV_Color_Panel::KOF_class_record());
    ZQV_Color_Panel::attached = 0;
    well = make_well({{10.2, 200.3}, {30, 220}});
  }
  void TearDown() override {
    KOT_Color_Selector::set_KOT_implementation_class(saved_panel);
    s.page->set_KOT_selector_manager(nullptr);
  }
  ZQ_Ref<HK_Color_Well_Behavior> make_well(KOT_Rectangle frame) {
    control = s.add_control(frame, {});
    for (int i = 0; i < 2; ++i) s.add_child(control, HK_Polygon::HK_class_information(), frame);
    for (int i = 0; i < 2; ++i) s.add_child(control, HK_Rectangle::HK_class_information(), frame);
    return s.bind<HK_Color_Well_Behavior>(control);
  }
  // A click on the well, which the pointer's arrival put in the slot.
  void click(double x, double y) {
    well->HK_install_in_edit_part();
    s.send(HK_QUALIFIER_MOUSE_DOWN, x, y);
    s.send(HK_QUALIFIER_MOUSE_UP, x, y);
  }
  static uint8_t drawn(KOT_Graphic_Master *g) { return g->draw_part->get_KOT_does_draw(); }
  static float line_width(KOT_Graphic_Master *g) { return static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes->line_width; }
};

TEST_F(Well_Fixture, ATranslucentColourShowsTheBackdropAndInsetsTheSwatch) {
  struct Case {
    float alpha;
    uint8_t backdrop;
    double inset;
  };
  for (const Case &c : {Case{0.5f, 1, 3}, Case{1.0f, 0, 0}}) {
    well->set_HK_color_record({KOT_COLOR_MODEL_RGB, 0.2f, 0.4f, 0.6f, c.alpha, 0, KOT_COLOR_PALETTE_NONE, -1});
    EXPECT_EQ(drawn(well->get_HK_backdrop_low()), c.backdrop);
    EXPECT_EQ(drawn(well->get_HK_backdrop_high()), c.backdrop);
    // The corners go to pixel centres: (10.5, 200.5) to (30.5, 220.5).
    const KOT_Rectangle swatch = well->get_HK_swatch()->bounds_part->bounds.reference;
    EXPECT_DOUBLE_EQ(swatch.minimum.x, 10.5 + c.inset);
    EXPECT_DOUBLE_EQ(swatch.maximum.y, 220.5 - c.inset);
    auto *fill = static_cast<HK_Graphic_Draw *>(well->get_HK_swatch()->draw_part)->attributes->fill_color;
    EXPECT_EQ(fill->color.component_4, c.alpha);
  }
  auto *low = static_cast<HK_Polygon_Source *>(well->get_HK_backdrop_low()->source_part)->points;
  ASSERT_EQ(low->count, 4u);
  EXPECT_EQ(low->elements[1].x, 30.5);
  EXPECT_EQ(low->elements[2].y, 220.5);
}

TEST_F(Well_Fixture, AWideWellDrawsItsBorderTwiceAsThick) {
  ZQ_Ref<HK_Color_Well_Behavior> wide = make_well({{50, 200}, {90, 220}});
  for (auto [behaviour, off, on] : {std::tuple{well.get(), 1.0f, 2.0f}, std::tuple{wide.get(), 2.0f, 4.0f}}) {
    behaviour->set_HK_modifier_mode(HK_CONTROL_TYPE_PLAIN);
    EXPECT_EQ(line_width(behaviour->get_HK_border()), off);
    behaviour->HK_update_state(1);
    EXPECT_EQ(line_width(behaviour->get_HK_border()), on);
  }
}

TEST_F(Well_Fixture, PaletteEntriesAreNamedWithTheirPalette) {
  KOT_Color_Table *table = facility->color_table;
  KOT_Color_Record simple = table->get_KOT_simple_color_records()[4];
  simple.index_type = KOT_COLOR_PALETTE_SIMPLE;
  simple.index = 4;
  well->set_HK_color_record(simple);
  well->HK_update_palette_name();
  EXPECT_EQ(well->get_HK_palette_name()->KOF_utf8_value(),
            table->get_KOT_simple_color_names()->elements[4]->KOF_utf8_value() + " (Simple: 5)");
  // The label shows the entry's number.
  ASSERT_NE(well->get_HK_index_label(), nullptr);
  auto *label = static_cast<HK_Label_Source *>(well->get_HK_index_label()->source_part);
  EXPECT_EQ(label->text->KOF_utf8_value(), "5");
  // Without an index the colour is searched in the official palette and
  // named without a suffix; the label hides.
  KOT_Color_Record official = table->get_KOT_official_color_records()[0];
  official.index_type = KOT_COLOR_PALETTE_NONE;
  official.index = -1;
  well->set_HK_color_record(official);
  well->HK_update_palette_name();
  EXPECT_EQ(well->get_HK_palette_name()->KOF_utf8_value(), table->get_KOT_official_color_names()->elements[0]->KOF_utf8_value());
  EXPECT_EQ(drawn(well->get_HK_index_label()), 0);
  // The description when nothing matches.
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  struct Case {
    KOT_Color_Record color;
    uint32_t kind;
    const char *expected;
  };
  const Case cases[] = {{{KOT_COLOR_MODEL_RGB, 0.5f, 0.25f, 1, 1, 0, 0, -1}, 0, "rgba:(0.5, 0.25, 1, 1)"},
                        {{KOT_COLOR_MODEL_GRAY, 0.5f, 1, 0, 0, 0, 0, -1}, 10, "gray:(50, 100)%"},
                        {{KOT_COLOR_MODEL_HSB, 0, 1, 1, 1, 0, 0, -1}, 8, nullptr},
                        {{KOT_COLOR_MODEL_CMYK, 0, 0, 0, 1, 1, 0, -1}, 5, "cmkya:(0, 0, 0, 1, 1)"}};
  for (const Case &c : cases) {
    HK_describe_color_record(text.get(), c.kind, c.color);
    const std::string got = text->KOF_utf8_value();
    if (c.expected) EXPECT_EQ(got, c.expected);
    else EXPECT_TRUE(got.rfind("hsva:(", 0) == 0 && got.back() != ')') << got;
  }
}

// A companion whose application edit object is the engine's preferences.
class ZQV_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(ZQV_Companion)
 public:
  ZQ_Ref<HK_Engine_Preferences> preferences{
      static_cast<HK_Engine_Preferences *>((new HK_Engine_Preferences)->KOT_init_with_master(nullptr))};
  ZQ_Root *get_KOT_application_edit_object() override { return preferences.get(); }
};
ZQ_DEFINE_CLASS(ZQV_Companion, KOT_Application_Companion_Interface, {}, {})

// The well reads the application's shared formatter and user palette, and
// its index label is set in the label font.
TEST_F(Well_Fixture, TheApplicationsPaletteFormatterAndLabelFontServeTheWell) {
  auto *companion = static_cast<ZQV_Companion *>((new ZQV_Companion)->KOF_init());
  facility->set_KOT_application_companion(companion);  // the facility takes it over
  HK_Engine_Preferences *preferences = companion->preferences.get();
  const KOT_Color_Record mine = {KOT_COLOR_MODEL_RGB, 0.1f, 0.2f, 0.3f, 1, 0, KOT_COLOR_PALETTE_CUSTOM, 0};
  ZQ_Ref<KOT_Color_Value> value(
      (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(mine.component_1, mine.component_2, mine.component_3, 1));
  value->color = mine;
  KOF_object_array_append(preferences->get_HK_user_palette_colors(), value.get());
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8("Harbour"));
  preferences->get_HK_user_palette_names()->KOF_widestring_list_append_element(name.get());
  if (!facility->font_cover) facility->font_cover = (new KOT_Font_Cover)->KOT_init_with_user_facility(facility.get());
  ASSERT_NE(facility->get_KOT_font_cover()->get_KOT_label_font(), nullptr);
  ZQ_Ref<HK_Color_Well_Behavior> served = make_well({{50, 200}, {90, 220}});
  ASSERT_NE(preferences->get_KOT_number_formatter_kind_10(), nullptr);
  EXPECT_EQ(served->get_HK_formatter(), preferences->get_KOT_number_formatter_kind_10());
  served->set_HK_color_record(mine);
  served->HK_update_palette_name();
  EXPECT_EQ(served->get_HK_palette_name()->KOF_utf8_value(), "Harbour (Palette: 1)");
  ASSERT_NE(served->get_HK_index_label(), nullptr);
  auto *label = static_cast<HK_Label_Source *>(served->get_HK_index_label()->source_part);
  EXPECT_EQ(label->get_HK_character_kind(), 3u);
  EXPECT_EQ(label->get_HK_font(), facility->get_KOT_font_cover()->get_KOT_label_font());
  facility->set_KOT_application_companion(nullptr);
}

// The click whose press closed the panel (its page closing its panels
// under the press) does not reopen it; a panel closed any other way
// (Escape, a press elsewhere) leaves nothing to skip, and the next click
// opens it.
TEST_F(Well_Fixture, TheFirstClickAfterThePanelClosedDoesNotReopenIt) {
  const KOT_Point at = centre_of(control);
  click(at.x, at.y);
  EXPECT_EQ(ZQV_Color_Panel::attached, 1);
  EXPECT_EQ(well->get_HK_panel_session_state(), 1u);
  click(at.x, at.y);  // the panel still edits the well
  EXPECT_EQ(ZQV_Color_Panel::attached, 1);
  s.page->press_under_way = 1;
  well->HK_end_panel_session();
  s.page->press_under_way = 0;
  EXPECT_EQ(well->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_ENDED));
  click(at.x, at.y);
  EXPECT_EQ(ZQV_Color_Panel::attached, 1);
  EXPECT_EQ(well->get_HK_panel_session_state(), 0u);
  click(at.x, at.y);
  EXPECT_EQ(ZQV_Color_Panel::attached, 2);
  // The release goes on to the layer's public object.
  EXPECT_EQ(s.layer_public->kinds.back(), uint32_t(HK_QUALIFIER_MOUSE_UP));
  // Closed with no press under way: the next click opens it.
  well->HK_end_panel_session();
  EXPECT_EQ(well->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_NONE));
  click(at.x, at.y);
  EXPECT_EQ(ZQV_Color_Panel::attached, 3);
  EXPECT_EQ(well->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_OPEN));
}

// ---- Control group ----

// A group of n buttons, 20 wide each, in a row from (10, 250).
struct Group_Fixture : ::testing::Test {
  Value_Scene s;
  KOT_Graphic_Master *control = nullptr;
  ZQ_Ref<HK_Group_Control_Qualifier> group;
  std::vector<ZQV_Public *> members;
  void make_group(uint32_t n) {
    control = s.add_control({{10, 250}, {10 + 20.0 * n, 270}}, {});
    for (uint32_t i = 0; i < n; ++i) {
      KOT_Graphic_Master *member =
          s.add_child(control, HK_Rectangle::HK_class_information(), {{10 + 20.0 * i, 250}, {28 + 20.0 * i, 270}});
      ZQV_Public *object = s.public_of(member);
      // Members reach their behaviours through their script parts.
      if (!member->script_part) {
        auto *script = (new KOT_Graphic_Script)->KOT_init_with_master(member);
        script->is_owned = 1;
        member->set_KOT_script_part(script);
      }
      member->script_part->set_KOT_public_object(ZQ_Ref<ZQV_Public>::retaining(object).take());
      ZQ_Ref<HK_Button_Behavior> button((new HK_Button_Behavior)->HK_init_with_public_graphic(object));
      button->HK_attach_public_graphic(object);
      members.push_back(object);
    }
    group = s.bind<HK_Group_Control_Qualifier>(control);
  }
  HK_Button_Behavior *button(uint32_t i) const { return static_cast<HK_Button_Behavior *>(members[i]->behaviour.get()); }
  void click(uint32_t i) {
    group->HK_install_in_edit_part();
    s.send(HK_QUALIFIER_MOUSE_DOWN, 15 + 20.0 * i, 260);
    s.send(HK_QUALIFIER_MOUSE_UP, 15 + 20.0 * i, 260);
  }
};

TEST_F(Group_Fixture, ThePlainTypeWiresEveryMemberAsTheCountDoes) {
  make_group(3);
  group->set_HK_modifier_mode(HK_CONTROL_TYPE_PLAIN);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(button(i)->get_HK_target(), group.get());
    EXPECT_EQ(button(i)->get_HK_tag(), i);
    EXPECT_EQ(members[i]->processes_hits, 0) << i;
  }
}

TEST_F(Group_Fixture, MembersGetSegmentShapesByPlace) {
  const std::vector<std::vector<uint32_t>> cases = {{0}, {1, 3}, {1, 2, 2, 2, 3}};
  for (const auto &shapes : cases) {
    make_group(uint32_t(shapes.size()));
    group->HK_set_member_count(uint32_t(shapes.size()));
    std::vector<uint32_t> got;
    for (uint32_t i = 0; i < shapes.size(); ++i) {
      got.push_back(button(i)->get_HK_segment_shape());
      EXPECT_EQ(button(i)->get_HK_target(), group.get());
      EXPECT_EQ(button(i)->get_HK_button_type(), uint32_t(HK_BUTTON_RADIO));
    }
    EXPECT_EQ(got, shapes);
    members.clear();
  }
}

TEST_F(Group_Fixture, ClicksChooseMembersThroughTheLayer) {
  make_group(3);
  group->HK_set_member_count(3);
  click(0);
  EXPECT_EQ(group->get_HK_stored_selected_index(), 0u);
  click(2);
  EXPECT_EQ(group->get_HK_stored_selected_index(), 2u);
  EXPECT_EQ(button(0)->get_HK_state(), 0);  // a single choice turns the previous one off
  group->HK_select_button_at_index(HK_NO_MEMBER);
  EXPECT_EQ(button(2)->get_HK_state(), 0);
  group->set_HK_allows_multiple(1);
  click(0);
  click(2);
  EXPECT_EQ(button(0)->get_HK_state(), 1);
  EXPECT_EQ(button(2)->get_HK_state(), 1);
  EXPECT_EQ(group->get_HK_stored_selected_index(), 2u);
  EXPECT_EQ(s.target->senders.size(), 4u);
  // Choosing by index sends nothing.
  group->HK_select_button_at_index(1);
  EXPECT_EQ(button(1)->get_HK_state(), 1);
  EXPECT_EQ(button(2)->get_HK_state(), 0);
  EXPECT_EQ(s.target->senders.size(), 4u);
}

TEST_F(Group_Fixture, AClickOnTheChosenMemberResendsOnlyWhenAsked) {
  make_group(3);
  group->HK_set_member_count(3);
  click(1);
  ASSERT_EQ(s.target->senders.size(), 1u);
  click(1);  // a chosen member ignores clicks
  EXPECT_EQ(s.target->senders.size(), 1u);
  group->set_HK_resends_on_reselect(1);
  click(1);
  EXPECT_EQ(s.target->senders.size(), 2u);
  EXPECT_EQ(button(1)->get_HK_state(), 1);
  EXPECT_EQ(group->get_HK_stored_selected_index(), 1u);
  click(2);  // another member is a choice as before
  EXPECT_EQ(s.target->senders.size(), 3u);
  EXPECT_EQ(group->get_HK_stored_selected_index(), 2u);
  EXPECT_EQ(button(1)->get_HK_state(), 0);
}

TEST_F(Group_Fixture, ACountMismatchIsReportedAndEveryChildStillWired) {
  make_group(3);
  Console_Reports reports;
  group->HK_set_member_count(4);
  EXPECT_GE(reports.count(), 1u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(button(i)->get_HK_tag(), i);
    EXPECT_EQ(button(i)->get_HK_action(), KOF_selector_from_name("HK_member_clicked:"));
  }
}

TEST_F(Group_Fixture, KeysMoveTheChoiceOverSelectableMembers) {
  make_group(4);
  group->HK_set_member_count(4);
  // Nothing chosen: arrows are left to the layer, Home chooses the first
  // selectable member (the first is hidden).
  ZQ_Ref<KOT_Event_Record> right = s.send(HK_QUALIFIER_KEY_DOWN, 0, 0, 0, k_right.c_str());
  EXPECT_EQ(right->is_handled, 0u);
  HK_children_of(control)->HK_graphic_at_index(0)->draw_part->set_KOT_does_draw(0);
  ZQ_Ref<KOT_Event_Record> home = s.send(HK_QUALIFIER_KEY_DOWN, 0, 0, 0, k_home.c_str());
  EXPECT_EQ(home->is_handled, 1u);
  EXPECT_EQ(group->get_HK_stored_selected_index(), 1u);
  // Right skips a disabled member; up and down stay in a one-row group.
  button(2)->set_HK_control_enabled(0);
  s.send(HK_QUALIFIER_KEY_DOWN, 0, 0, 0, k_right.c_str());
  EXPECT_EQ(group->get_HK_stored_selected_index(), 3u);
  for (const std::string &key : {k_up, k_down}) {
    s.send(HK_QUALIFIER_KEY_DOWN, 0, 0, 0, key.c_str());
    EXPECT_EQ(group->get_HK_stored_selected_index(), 3u);
  }
  s.send(HK_QUALIFIER_KEY_DOWN, 0, 0, 0, k_left.c_str());
  EXPECT_EQ(group->get_HK_stored_selected_index(), 1u);
  EXPECT_EQ(s.target->senders.size(), 3u);
  // A stored choice far past the members counts as none: arrows are left
  // to the layer (no walk over billions of cells), Home still chooses.
  group->set_HK_stored_selected_index(0xFFFFFFF0u);
  for (const std::string &key : {k_left, k_up}) {
    ZQ_Ref<KOT_Event_Record> arrow = s.send(HK_QUALIFIER_KEY_DOWN, 0, 0, 0, key.c_str());
    EXPECT_EQ(arrow->is_handled, 0u);
  }
  s.send(HK_QUALIFIER_KEY_DOWN, 0, 0, 0, k_home.c_str());
  EXPECT_EQ(group->get_HK_stored_selected_index(), 1u);
}

// ---- Colour map and graphic action ----

// A point map at (0,0)-(10,10) of the root layer.
struct Map_Fixture : ::testing::Test {
  Value_Scene s;
  KOT_Graphic_Master *map = s.add_child(s.layer.get(), HK_Point_Map::HK_class_information(), {{0, 0}, {10, 10}});
  HK_Point_Map_Source *source = nullptr;
  ZQ_Ref<HK_Color_Map_Behavior> picker;
  void SetUp() override {
    source = dynamic_cast<HK_Point_Map_Source *>(map->source_part);
    ASSERT_NE(source, nullptr);
    picker = s.bind<HK_Color_Map_Behavior>(map);
  }
  KOT_Color_Record picked_at(double x, double y) {
    picker->set_HK_stored_map_color({KOT_COLOR_MODEL_RGB, 0, 0, 0, 1, 0, 0, -1});
    ZQ_Ref<KOT_Event_Record> e = s.event(KOT_EVENT_MOUSE_MOVED, x, y);
    picker->HK_pick_color_at_event(e.get());
    return picker->get_HK_picked_color();
  }
};

TEST_F(Map_Fixture, TheSpectrumFillsTheMap) {
  KOG_Hepta_Array *colors = static_cast<HK_Point_Map_Draw *>(map->draw_part)->get_HK_cell_colors();
  ASSERT_EQ(source->get_HK_map_color_count(), uint32_t(HK_COLOR_MAP_ENTRIES));
  ASSERT_EQ(colors->count, uint32_t(HK_COLOR_MAP_ENTRIES));
  EXPECT_EQ(source->get_HK_map_x_length(), 128u);
  EXPECT_EQ(source->get_HK_map_y_length(), 128u);
  struct Case {
    uint32_t row, column;
    float r, g, b;
  };
  // White at the start of a row, black at its end; the hue turns down the rows.
  const Case cases[] = {{0, 0, 1, 1, 1}, {0, 127, 0, 0, 0}, {64, 127, 0, 0, 0}, {127, 64, 1, 0, 0}};
  for (const Case &c : cases) {
    const KOG_Color_Record &got = colors->elements[c.row * 128 + c.column];
    EXPECT_NEAR(got.c0, c.r, 0.02) << c.row << "," << c.column;
    EXPECT_NEAR(got.c1, c.g, 0.02);
    EXPECT_NEAR(got.c2, c.b, 0.02);
    EXPECT_EQ(got.c3, 1.0);
  }
}

TEST_F(Map_Fixture, APointerBeyondTheMapPicksTheNearestEdge) {
  const std::pair<KOT_Point, KOT_Point> cases[] = {
      {{20, 5}, {10, 5}}, {{-3, 7}, {0, 7}}, {{4, -9}, {4, 0}}, {{40, 40}, {10, 10}}};
  for (const auto &[outside, edge] : cases) {
    const KOT_Color_Record a = picked_at(outside.x, outside.y), b = picked_at(edge.x, edge.y);
    EXPECT_TRUE(KOT_color_records_are_equal(&a, &b)) << outside.x << "," << outside.y;
  }
}

TEST_F(Map_Fixture, PressingTheCommittedColourSendsOnlyOnRelease) {
  picker->set_HK_map_color(picked_at(3, 4));
  s.send(HK_QUALIFIER_MOUSE_DOWN, 3, 4);
  EXPECT_TRUE(s.target->senders.empty());
  EXPECT_EQ(picker->get_HK_tracking_state(), 1u);
  s.send(HK_QUALIFIER_MOUSE_UP, 3, 4);
  EXPECT_EQ(s.target->senders.size(), 1u);
  // Pressing another colour commits it at once.
  s.send(HK_QUALIFIER_MOUSE_DOWN, 8, 2);
  EXPECT_EQ(s.target->senders.size(), 2u);
  const KOT_Color_Record committed = picker->get_HK_map_color(), there = picked_at(8, 2);
  EXPECT_TRUE(KOT_color_records_are_equal(&committed, &there));
}

TEST_F(Map_Fixture, ArrowKeysChangeSaturationAndValueWithinRange) {
  const KOT_Color_Record white = {KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 0, 0, -1};
  picker->set_HK_control_enabled(0);  // a disabled map still takes keys
  picker->set_HK_map_color(white);
  ZQ_Ref<KOT_Event_Record> up = s.send(HK_QUALIFIER_KEY_DOWN, 0, 0, 0, k_up.c_str());
  EXPECT_EQ(up->is_handled, 0u);
  EXPECT_TRUE(s.target->senders.empty());
  const KOT_Color_Record same = picker->get_HK_map_color();
  EXPECT_TRUE(KOT_color_records_are_equal(&same, &white));
  ZQ_Ref<KOT_Event_Record> right = s.send(HK_QUALIFIER_KEY_DOWN, 0, 0, HK_MODIFIER_SHIFT, k_right.c_str());
  EXPECT_EQ(right->is_handled, 1u);
  EXPECT_EQ(s.target->senders.size(), 1u);
  KOT_Color_Record hsv = picker->get_HK_map_color();
  EXPECT_EQ(hsv.type, int32_t(KOT_COLOR_MODEL_RGB));
  KOT_convert_color_record(&hsv, KOT_COLOR_MODEL_HSB);
  EXPECT_NEAR(hsv.component_2, 0.05, 1e-6);
}

TEST(GraphicAction, OnlyAFilledGraphicToggles) {
  for (uint32_t fill : {uint32_t(HK_FILL_NONE), uint32_t(HK_FILL_WINDING)}) {
    Value_Scene s;
    KOT_Graphic_Master *g = s.add_child(s.layer.get(), HK_Rectangle::HK_class_information(), {{0, 0}, {10, 10}});
    static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes->fill_mode = fill;
    ZQ_Ref<HK_Graphic_Action_Behavior> action = s.bind<HK_Graphic_Action_Behavior>(g);
    std::vector<uint8_t> states;
    // On the outline, which an unfilled rectangle is hit by.
    for (int i = 0; i < 3; ++i) {
      s.send(HK_QUALIFIER_MOUSE_DOWN, 0, 5);
      s.send(HK_QUALIFIER_MOUSE_UP, 0, 5);
      states.push_back(action->get_HK_state());
    }
    EXPECT_EQ(states, fill ? (std::vector<uint8_t>{1, 0, 1}) : (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(s.target->senders.size(), 3u);
    // A release elsewhere sends nothing.
    s.send(HK_QUALIFIER_MOUSE_DOWN, 0, 5);
    s.send(HK_QUALIFIER_MOUSE_UP, 200, 200);
    EXPECT_EQ(s.target->senders.size(), 3u);
  }
}

TEST(ValueControls, TheClassesAreKnownByName) {
  // The whole start-up is not run here: it changes what later tests of
  // the same process find.
  HK_value_controls_class_setup(1);
  for (const char *name : {"HK_Slider_Behavior", "HK_Dial_Behavior", "HK_Color_Well_Behavior",
                           "HK_Group_Control_Qualifier", "HK_Color_Map_Behavior", "HK_Graphic_Action_Behavior"})
    EXPECT_NE(KOF_class_from_name(name), nullptr) << name;
  ZQ_Ref<HK_Group_Control_Qualifier> group((new HK_Group_Control_Qualifier)->HK_init_with_public_graphic(nullptr));
  for (const char *selector : {"HK_member_clicked:", "HK_set_member_title_at:title:", "HK_member_behavior_at:context:"})
    EXPECT_TRUE(group->KOF_responds_to_selector(KOF_selector_from_name(selector))) << selector;
}

// ---- The read-out panel ----

// The read-out panel: it notes how it was asked to show and the message
// buffer's text at that moment.
class ZQV_Readout : public KOT_Cursor_Selector {
  ZQ_DECLARE_CLASS(ZQV_Readout)
 public:
  static inline std::vector<std::pair<char, std::string>> shown;
  static inline KOF_String *buffer = nullptr;
  void note(char how) { shown.emplace_back(how, buffer ? buffer->KOF_utf8_value() : std::string()); }
  void KOT_show_selection_readout_graphic(KOT_Event_Record *, ZQ_Root *) override { note('s'); }
  void KOT_show_pointer_readout_graphic(KOT_Event_Record *, ZQ_Root *) override { note('p'); }
  void KOT_show_cursor_readout_graphic(KOT_Event_Record *e, ZQ_Root *) override { note(e ? 'c' : '-'); }
};
ZQ_DEFINE_CLASS(ZQV_Readout, KOT_Cursor_Selector, {}, {})

struct Readout_Fixture : Slider_Fixture {
  ZQ_Ref<KOT_Selector_Manager> manager{(new KOT_Selector_Manager)->KOT_init_with_user_facility(nullptr)};
  ZQ_Class *saved = KOT_Cursor_Selector::get_KOT_implementation_class();
  void SetUp() override {
    s.page->set_KOT_selector_manager(manager.get());
    KOT_Cursor_Selector::set_KOT_implementation_class(ZQV_Readout::KOF_class_record());
    ZQV_Readout::shown.clear();
    ZQV_Readout::buffer = s.edit()->get_HK_message_text_buffer();
  }
  void TearDown() override {
    KOT_Cursor_Selector::set_KOT_implementation_class(saved);
    s.page->set_KOT_selector_manager(nullptr);
  }
};

TEST_F(Readout_Fixture, TheSliderShowsTheValueUnderThePointerThePressAndTheKeys) {
  ASSERT_NE(ZQV_Readout::buffer, nullptr);
  s.send(HK_QUALIFIER_MOUSE_MOVED, 70, 15);  // over the track: the value there
  s.send(HK_QUALIFIER_MOUSE_DOWN, 25, 15);
  s.send(HK_QUALIFIER_KEY_DOWN, 0, 0, 0, k_right.c_str());
  const std::vector<std::pair<char, std::string>> expected = {{'c', "0.5"}, {'p', "0"}, {'s', "0.01"}};
  EXPECT_EQ(ZQV_Readout::shown, expected);
  EXPECT_NE(s.edit()->get_HK_message_selector(), nullptr);
}

TEST_F(Readout_Fixture, AButtonsMessageShowsWhileThePointerIsOverIt) {
  KOT_Graphic_Master *button_graphic = s.add_control({{150, 10}, {190, 30}}, {{{150, 10}, {190, 30}}});
  ZQ_Ref<HK_Button_Behavior> button = s.bind<HK_Button_Behavior>(button_graphic);
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("Click to add"));
  button->set_HK_message_text(text.get());
  s.send(HK_QUALIFIER_MOUSE_MOVED, 170, 20);
  ASSERT_FALSE(ZQV_Readout::shown.empty());
  EXPECT_EQ(ZQV_Readout::shown.front(), (std::pair<char, std::string>{'c', "Click to add"}));
  // Moving on within the button only moves the read-out; leaving it gives
  // the slot back.
  s.send(HK_QUALIFIER_MOUSE_MOVED, 175, 22);
  EXPECT_EQ(ZQV_Readout::shown.back(), (std::pair<char, std::string>{'c', "Click to add"}));
  s.send(HK_QUALIFIER_MOUSE_MOVED, 280, 280);
  EXPECT_EQ(s.edit()->get_HK_event_qualifier(), s.layer_public.get());
}

// ---- Button layout ----

TEST(ButtonLayout, ThePlainLayoutNormalisesGradientFillKinds) {
  Value_Scene s;
  auto style_of = [](KOT_Graphic_Master *g) {
    return static_cast<HK_Graphic_Style_Attributes *>(static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes);
  };
  // A polygon bezel with a label, and a button of two plain faces.
  KOT_Graphic_Master *bezel_control = s.add_control({{10, 10}, {60, 30}}, {});
  KOT_Graphic_Master *bezel = s.add_child(bezel_control, HK_Polygon::HK_class_information(), {{10, 10}, {60, 30}});
  s.add_child(bezel_control, HK_Label::HK_class_information(), {{12, 12}, {58, 28}});
  ZQ_Ref<HK_Button_Behavior> bezel_button = s.bind<HK_Button_Behavior>(bezel_control);
  ASSERT_EQ(bezel_button->get_HK_appearance_kind(), uint32_t(HK_BUTTON_BEZEL));
  KOT_Graphic_Master *faces_control = s.add_control({{10, 40}, {60, 60}}, {{{10, 40}, {60, 60}}, {{10, 40}, {60, 60}}});
  ZQ_Ref<HK_Button_Behavior> faces_button = s.bind<HK_Button_Behavior>(faces_control);
  ASSERT_EQ(faces_button->get_HK_appearance_kind(), uint32_t(HK_BUTTON_TWO_FACES));
  const std::pair<uint32_t, uint32_t> cases[] = {{3, 2}, {4, 2}, {5, 2}, {9, 8}, {11, 8}, {2, 2}, {6, 6}, {12, 12}};
  for (const auto &[given, laid_out] : cases) {
    for (KOT_Graphic_Master *g : {bezel, faces_button->get_HK_first_face(), faces_button->get_HK_second_face()})
      style_of(g)->gradient_type = given;
    bezel_button->set_HK_modifier_mode(HK_CONTROL_TYPE_PLAIN);
    faces_button->set_HK_modifier_mode(HK_CONTROL_TYPE_PLAIN);
    for (KOT_Graphic_Master *g : {bezel, faces_button->get_HK_first_face(), faces_button->get_HK_second_face()})
      EXPECT_EQ(style_of(g)->gradient_type, laid_out) << given;
  }
  // Option leaves the layout alone.
  style_of(bezel)->gradient_type = 4;
  bezel_button->set_HK_modifier_mode(HK_CONTROL_TYPE_OPTION);
  EXPECT_EQ(style_of(bezel)->gradient_type, 4u);
}

// Faces of the group kind (as grouping makes them, container kind 101),
// each a frame and a label: the first is drawn while off, the second while
// on, and frame and label follow the drawn face. Faces of another kind are
// only two plain faces.
TEST(ButtonFaces, GroupFacesSwitchWithTheStateAndLendFrameAndLabel) {
  Value_Scene s;
  Console_Reports no_subcoordinates;  // the test group offers its children none
  auto group_face = [&](KOT_Graphic_Master *control) {
    KOT_Graphic_Master *face = ZQT_Group::HK_class_information()->HK_new_graphic_with_parent(control);
    face->widget = s.view.get();
    for (HK_Class_Information *part : {HK_Rectangle::HK_class_information(), HK_Label::HK_class_information()}) {
      KOT_Graphic_Master *child = part->HK_new_graphic_with_parent(face);
      child->widget = s.view.get();
      static_cast<HK_Graphic_Draw *>(child->draw_part)->coordinate_mapping = s.mapping.get();
      child->source_part->HK_set_frame({{10, 10}, {60, 30}});
      HK_graphic_list_of(face->source_part)->HK_add_graphic(child);
    }
    Value_Scene::add_to(control, face);
    return face;
  };
  KOT_Graphic_Master *control = s.add_control({{10, 10}, {60, 30}}, {});
  KOT_Graphic_Master *off = group_face(control);
  KOT_Graphic_Master *on = group_face(control);
  ZQ_Ref<HK_Button_Behavior> button = s.bind<HK_Button_Behavior>(control);
  ASSERT_EQ(button->get_HK_appearance_kind(), uint32_t(HK_BUTTON_GROUP_FACES));
  auto child = [](KOT_Graphic_Master *face, uint32_t i) { return HK_graphic_list_of(face->source_part)->HK_graphic_at_index(i); };
  for (uint8_t state : {0, 1, 0}) {
    button->HK_update_state(state);
    KOT_Graphic_Master *shown = state ? on : off, *hidden = state ? off : on;
    EXPECT_EQ(button->get_HK_shown_face(), shown);
    EXPECT_EQ(shown->draw_part->get_KOT_does_draw(), 1);
    EXPECT_EQ(hidden->draw_part->get_KOT_does_draw(), 0);
    EXPECT_EQ(button->get_HK_frame_graphic(), child(shown, 0));
    EXPECT_EQ(button->get_HK_label(), child(shown, 1));
  }
  // Two layers are no group faces.
  KOT_Graphic_Master *plain = s.add_control({{10, 40}, {60, 60}}, {});
  for (int i = 0; i < 2; ++i) {
    HK_Layer *face = s.new_layer(plain);
    s.add_child(face, HK_Rectangle::HK_class_information(), {{10, 40}, {60, 60}});
    Value_Scene::add_to(plain, face);
  }
  EXPECT_EQ(s.bind<HK_Button_Behavior>(plain)->get_HK_appearance_kind(), uint32_t(HK_BUTTON_TWO_FACES));
}

}  // namespace value_controls_test

// A group control over a real group: its grid takes the member count as one
// row of columns.
TEST(GroupControlGrid, TheGroupsGridTakesTheMemberCount) {
  value_controls_test::Value_Scene s;
  const int32_t mode = KOT_run_mode();
  KOT_set_run_mode(1);
  KOT_Graphic_Master *group = HK_Group::HK_class_information()->HK_new_graphic_with_parent(s.layer.get());
  KOT_set_run_mode(mode);
  group->widget = s.view.get();
  value_controls_test::Value_Scene::add_to(s.layer.get(), group);
  HK_Graphic_List *children = HK_graphic_list_of(group->source_part);
  ASSERT_NE(children, nullptr);
  for (uint32_t i = 0; i < 3; ++i) {
    KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(s.layer.get());
    g->source_part->HK_set_frame({{20.0 * i, 0}, {20.0 * i + 18, 20}});
    children->HK_add_graphic(g);
  }
  group->source_part->HK_update_geometry();
  HK_Cell_Grid *grid = HK_layout_cells_of(group->source_part);
  ASSERT_NE(dynamic_cast<HK_Cell_Grid *>(grid), nullptr);
  ZQ_Ref<HK_Group_Control_Qualifier> control = s.bind<HK_Group_Control_Qualifier>(group);
  Console_Reports reports;
  control->HK_set_member_count(3);
  EXPECT_EQ(grid->get_HK_row_count(), 1u);
  EXPECT_EQ(grid->get_HK_column_count(), 3u);
  // The grid does not make or drop cells on its own.
  EXPECT_EQ(children->get_HK_graphic_count(), 3u);
}

namespace value_controls_test {

// ---- Scroller ----

// A level control 200 wide and 20 high at the origin: the track over all
// of it, the bar at its start.
struct Scroller_Fixture : ::testing::Test {
  Value_Scene s;
  KOT_Graphic_Master *control = s.add_control({{0, 0}, {200, 20}}, {{{0, 0}, {200, 20}}, {{0, 0}, {10, 20}}});
  ZQ_Ref<HK_Scroller_Qualifier> scroller = s.bind<HK_Scroller_Qualifier>(control);
  KOT_Rectangle bar() const { return scroller->get_HK_bar()->bounds_part->bounds.reference; }
  void enable() {
    scroller->set_HK_control_enabled(1);
    scroller->HK_install_in_edit_part();
  }
  uint8_t handle(uint32_t kind, KOT_Event_Record *event) { return scroller->HK_handle_event_edit_event(kind, s.edit(), event); }
};

TEST_F(Scroller_Fixture, StartsDisabledWithTheBarEmptyAndTheBarNeverHighlighted) {
  EXPECT_EQ(scroller->get_HK_is_enabled(), 0);
  ASSERT_EQ(scroller->get_HK_track(), HK_children_of(control)->HK_graphic_at_index(0));
  ASSERT_EQ(scroller->get_HK_bar(), HK_children_of(control)->HK_graphic_at_index(1));
  EXPECT_EQ(static_cast<HK_Graphic_Edit *>(scroller->get_HK_bar()->edit_part)->get_HK_highlight_style(), 0u);
  EXPECT_EQ(scroller->get_HK_control_value(), 0);
  EXPECT_EQ(bar().maximum.x, 0);
  EXPECT_EQ(bar().maximum.y, 20);
}

TEST_F(Scroller_Fixture, TheValueSetsTheBarAlongTheLongerSide) {
  struct Case {
    uint8_t reversed;
    double minimum, maximum, value;
    double bar_end;
  };
  const Case cases[] = {
      {0, 0, 1, 0.25, 50},  {1, 0, 1, 0.25, 150}, {0, 0, 1, 1, 200},
      // No range: no length, or all of it when reversed, whatever the value.
      {0, 1, 1, 0.7, 0},    {1, 1, 1, 0.7, 200},  {0, 2, 1, 5, 0},
      // Not limited to the range: past the end of the track.
      {0, 0, 1, 1.5, 300},
  };
  for (const Case &c : cases) {
    scroller->set_HK_is_reversed(c.reversed);
    scroller->set_HK_control_minimum(c.minimum);
    scroller->set_HK_control_maximum(c.maximum);
    scroller->set_HK_control_value(c.value);
    EXPECT_DOUBLE_EQ(bar().maximum.x, c.bar_end) << c.value << " reversed " << int(c.reversed);
    EXPECT_EQ(bar().minimum.x, 0);
    EXPECT_EQ(bar().maximum.y, 20);
    EXPECT_EQ(scroller->get_HK_control_value(), c.value);
  }
  // A value that is not a number is refused: nothing moves.
  scroller->set_HK_is_reversed(0);
  scroller->set_HK_control_minimum(0);
  scroller->set_HK_control_maximum(1);
  scroller->set_HK_control_value(0.5);
  scroller->set_HK_control_value(std::nan(""));
  EXPECT_EQ(scroller->get_HK_control_value(), 0.5);
  EXPECT_DOUBLE_EQ(bar().maximum.x, 100);
}

TEST_F(Scroller_Fixture, ATallControlMovesTheBarsTopEdge) {
  KOT_Graphic_Master *tall = s.add_control({{0, 0}, {20, 200}}, {{{0, 0}, {20, 200}}, {{0, 0}, {20, 10}}});
  ZQ_Ref<HK_Scroller_Qualifier> upright = s.bind<HK_Scroller_Qualifier>(tall);
  upright->set_HK_control_value(0.25);
  const KOT_Rectangle r = upright->get_HK_bar()->bounds_part->bounds.reference;
  EXPECT_DOUBLE_EQ(r.maximum.y, 50);
  EXPECT_DOUBLE_EQ(r.maximum.x, 20);
}

TEST_F(Scroller_Fixture, TheValueUnderAPointIsLimitedAndRounded) {
  struct Case {
    double maximum;
    uint8_t rounds;
    double x;
    double value;
  };
  const Case cases[] = {
      {1, 0, 50, 0.25}, {1, 0, 250, 1}, {1, 0, -30, 0},
      // 0..10: 50 is 2.5 and 48 is 2.4.
      {10, 1, 50, 3},   {10, 1, 48, 2}, {10, 0, 48, 2.4},
      // No range: the minimum.
      {0, 0, 50, 0},
  };
  for (const Case &c : cases) {
    scroller->set_HK_control_maximum(c.maximum);
    scroller->set_HK_rounds_to_integer(c.rounds);
    EXPECT_DOUBLE_EQ(scroller->HK_value_at_x_y(c.x, 10), c.value) << c.x << " of " << c.maximum;
  }
  // A control without width gives the minimum, never a division by zero.
  KOT_Graphic_Master *flat = s.add_control({{5, 0}, {5, 20}}, {{{5, 0}, {5, 20}}, {{5, 0}, {5, 10}}});
  ZQ_Ref<HK_Scroller_Qualifier> thin = s.bind<HK_Scroller_Qualifier>(flat);
  thin->set_HK_control_minimum(0.5);
  const double v = thin->HK_value_at_x_y(5, 7);
  EXPECT_FALSE(std::isnan(v));
  EXPECT_EQ(v, 0.5);
}

TEST_F(Scroller_Fixture, ArrowKeysStepByTheRangeWithTheirModifiers) {
  enable();
  struct Case {
    const std::string *key;
    uint32_t flags;
    double change;
  };
  const Case cases[] = {
      {&k_right, 0, 0.01},
      {&k_right, HK_MODIFIER_SHIFT, 0.05},
      {&k_right, HK_MODIFIER_OPTION, 0.02},
      {&k_right, HK_MODIFIER_SHIFT | HK_MODIFIER_OPTION, 0.1},
      {&k_left, 0, -0.01},
      {&k_up, 0, 0.05},
      {&k_up, HK_MODIFIER_SHIFT, 0.25},
      {&k_up, HK_MODIFIER_OPTION, 0.1},
      {&k_up, HK_MODIFIER_SHIFT | HK_MODIFIER_OPTION, 0.5},
      {&k_down, 0, -0.05},
  };
  for (const Case &c : cases) {
    scroller->set_HK_control_value(0.4);
    const size_t sent = s.target->senders.size();
    auto e = s.event(KOT_EVENT_KEY_DOWN, 0, 0, c.flags, c.key->c_str());
    EXPECT_EQ(handle(HK_QUALIFIER_KEY_DOWN, e.get()), 0);
    EXPECT_NEAR(scroller->get_HK_control_value() - 0.4, c.change, 1e-12) << c.flags;
    EXPECT_EQ(s.target->senders.size(), sent + 1);
    EXPECT_NE(e->is_handled, 0u);
  }
  // At the maximum the key changes nothing and sends nothing.
  scroller->set_HK_control_value(1);
  const size_t sent = s.target->senders.size();
  auto e = s.event(KOT_EVENT_KEY_DOWN, 0, 0, 0, k_right.c_str());
  handle(HK_QUALIFIER_KEY_DOWN, e.get());
  EXPECT_EQ(scroller->get_HK_control_value(), 1);
  EXPECT_EQ(s.target->senders.size(), sent);
}

TEST_F(Scroller_Fixture, PressDragAndReleaseSetTheValueAndThePressedLook) {
  enable();
  auto down = s.event(KOT_EVENT_LEFT_MOUSE_DOWN, 50, 10);
  EXPECT_EQ(handle(HK_QUALIFIER_MOUSE_DOWN, down.get()), 0);
  EXPECT_DOUBLE_EQ(scroller->get_HK_control_value(), 0.25);
  EXPECT_EQ(scroller->get_HK_pressed_look(), 1);
  EXPECT_EQ(s.target->senders.size(), 1u);
  auto drag = s.event(KOT_EVENT_LEFT_MOUSE_DRAGGED, 150, 10);
  handle(HK_QUALIFIER_MOUSE_DRAGGED, drag.get());
  EXPECT_DOUBLE_EQ(scroller->get_HK_control_value(), 0.75);
  EXPECT_DOUBLE_EQ(bar().maximum.x, 150);
  EXPECT_EQ(s.target->senders.size(), 2u);
  auto up = s.event(KOT_EVENT_LEFT_MOUSE_UP, 150, 10);
  handle(HK_QUALIFIER_MOUSE_UP, up.get());
  EXPECT_EQ(scroller->get_HK_pressed_look(), 0);
  EXPECT_EQ(scroller->get_HK_tracking_state(), 0u);
}

TEST_F(Scroller_Fixture, ADisabledScrollerAnswersOneToEveryKindAndChangesNothing) {
  scroller->set_HK_control_value(0.3);
  for (uint32_t kind : {HK_QUALIFIER_MOUSE_DOWN, HK_QUALIFIER_MOUSE_MOVED, HK_QUALIFIER_MOUSE_DRAGGED,
                        HK_QUALIFIER_MOUSE_ENTERED, HK_QUALIFIER_MOUSE_EXITED, HK_QUALIFIER_MOUSE_UP,
                        HK_QUALIFIER_POINTER_READOUT, HK_QUALIFIER_KEY_DOWN}) {
    auto e = s.event(KOT_EVENT_LEFT_MOUSE_DOWN, 180, 10, 0, k_right.c_str());
    EXPECT_EQ(handle(kind, e.get()), 1) << kind;
  }
  EXPECT_EQ(scroller->get_HK_control_value(), 0.3);
  EXPECT_EQ(scroller->get_HK_pressed_look(), 0);
  EXPECT_TRUE(s.target->senders.empty());
}

TEST_F(Scroller_Fixture, ThePlainControlTypeFlattensTheTracksGradientKinds) {
  auto *draw = static_cast<HK_Graphic_Draw *>(scroller->get_HK_track()->draw_part);
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(draw->attributes);
  ASSERT_NE(style, nullptr);
  struct Case {
    uint32_t mode, before, after;
  };
  const Case cases[] = {{1, 3, 2}, {1, 5, 2}, {1, 9, 8}, {1, 11, 8}, {1, 6, 6}, {1, 12, 12}, {2, 4, 4}, {2, 10, 10}};
  for (const Case &c : cases) {
    style->gradient_type = c.before;
    scroller->set_HK_modifier_mode(c.mode);
    EXPECT_EQ(style->gradient_type, c.after) << c.mode << " " << c.before;
  }
}

}  // namespace value_controls_test
