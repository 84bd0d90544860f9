// The adapter kind: which classes it makes views of (the text classes
// only), where the views go, how the edit part colours text views and
// validates entries with its alert, and the script part's registration.
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_adapter.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace adapter_kind_test {

// A formatter that answers the code it is given and explains it.
class ZQT_Code_Formatter : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Code_Formatter)
 public:
  // 0 stands for a valid entry; any other number is the failure code the edit part acts on.
  uint32_t code = 0;
  // One entry for each call, with "nil" for a null text. An empty list proves that the formatter
  // was never asked.
  std::vector<std::string> seen;
  uint32_t validate(KOF_Widestring *text, ZQ_Root *) {
    seen.push_back(text ? text->KOF_utf8_value() : "nil");
    // A null text is accepted whatever code is set.
    return text ? code : 0;
  }
  void describe(KOF_Widestring *message, ZQ_Root *) {
    if (message) message->KOF_append_c_string(KOF_C_String{"Explained.", 10});
  }
};
// The formatter shares no base with the validators beyond ZQ_Root, so it is reached through these
// method names. A changed spelling or argument order here would cut it off from the edit part.
const ZQ_Method_Entry k_adapter_test_formatter_methods[] = {
    ZQ_METHOD("KOI_validate_text:for_control:", &ZQT_Code_Formatter::validate),
    ZQ_METHOD("KOI_describe_problem:for_control:", &ZQT_Code_Formatter::describe),
};
ZQ_DEFINE_CLASS(ZQT_Code_Formatter, ZQ_Root, k_adapter_test_formatter_methods, {})

// An alert that loads nothing and counts its presentations.
class ZQT_Adapter_Alert : public KOT_Alert_Selector {
  ZQ_DECLARE_CLASS(ZQT_Adapter_Alert)
 public:
  int shown = 0;
  ZQT_Adapter_Alert *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager, uint32_t code) override {
    // Calls the initializer of KOT_Selector_Panel directly and so passes over the one of
    // KOT_Alert_Selector, which keeps the alert from loading its contents.
    KOT_Selector_Panel::KOT_init_with_selector_manager_variant(manager, code);
    return this;
  }
  // Answers 1, as if the alert had been shown, so the edit part goes on as it would with a real
  // one.
  uint8_t KOT_present_at_graphic_in_view(ZQ_Root *, ZQ_Root *) override { return ++shown, 1; }
};
ZQ_DEFINE_CLASS(ZQT_Adapter_Alert, KOT_Alert_Selector, {}, {})

// A registry noting the controls connected to it.
class ZQT_Control_Registry : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Control_Registry)
 public:
  // Kept in the order of the calls and without a reference to the graphics, which must outlive the
  // registry's use in a test.
  std::vector<std::pair<ZQ_Root *, std::string>> controls;
  void connect(ZQ_Root *graphic, KOF_String *name, uint32_t) { controls.emplace_back(graphic, KOF_text(name)); }
};
const ZQ_Method_Entry k_adapter_test_registry_methods[] = {
    ZQ_METHOD("KOI_connect_control:named:context:", &ZQT_Control_Registry::connect),
};
ZQ_DEFINE_CLASS(ZQT_Control_Registry, ZQ_Root, k_adapter_test_registry_methods, {})

std::string adapter_test_text(KOF_Widestring *text) { return text ? text->KOF_utf8_value() : std::string("(nil)"); }

// A page with a host view, a document that shows views and a selector
// manager; adapters go into a root layer with an edit part.
struct Adapter_Scene {
  // Declared first, so it is made before the other members and destroyed after them, and covers
  // reports from both ends. The order below matters as well: the page is built from the view.
  Console_Reports quiet;
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<KOT_Page_Layer> page{(new KOT_Page_Layer)->KOT_init_with_view_master(view.get())};
  ZQ_Ref<KOT_Document> document{(new KOT_Document)->KOF_init()};
  ZQ_Ref<KOI_View> host{(new KOI_View)->KOI_init_with_frame(KOT_Rectangle{{0, 0}, {300, 300}})};
  ZQ_Ref<KOT_Selector_Manager> manager{(new KOT_Selector_Manager)->KOF_init()};
  ZQ_Ref<HK_Layer> layer;

  Adapter_Scene() {
    // Data and view rectangles are the same, so page coordinates equal view coordinates and the
    // tests can compare a view's frame with the source's numbers directly.
    mapping->HK_set_data_rect({{0, 0}, {300, 300}});
    mapping->HK_set_view_rect({{0, 0}, {300, 300}});
    mapping->HK_update_maps();
    // A plain pointer: the page is destroyed before the view, so the destructor clears it first.
    view->page_layer = page.get();
    // A document type that allows views. The tests for types 5 and 500 change it before they add
    // an adapter.
    document->window_type = 1008;
    page->set_KOT_document(document.get());
    page->set_KOT_host_view(host.get());
    page->set_KOT_selector_manager(manager.get());
    // Replaces the alert class for the whole process, so the selector manager makes the counting
    // alert. The destructor puts the default back, or later tests would get this one.
    KOT_Alert_Selector::set_KOT_implementation_class(ZQT_Adapter_Alert::KOF_class_record());
    layer.reset(zqt_new_layer());
    KOT_set_run_mode(1);
    auto *made = (new HK_Layer_Edit)->KOT_init_with_master(layer.get());
    made->is_owned = 1;
    layer->set_KOT_edit_part(made);
    layer->widget = view.get();
    auto *layer_draw = static_cast<HK_Layer_Draw *>(layer->draw_part);
    layer_draw->HK_add_subcoordinate(mapping.get());
    // The mapping was just appended, so the last index selects it whether or not the layer already
    // had others.
    layer_draw->set_HK_current_subcoordinate_index(layer_draw->get_HK_subcoordinates()->length - 1);
    // Runs once the layer has its edit part, widget and mapping. add() later takes the content
    // index from this same edit part.
    made->HK_ensure_edit_helpers();
  }
  // The layer goes first, while the page, view and host its graphics refer to still exist. Only
  // then are the page's manager and the view's page pointer cleared.
  ~Adapter_Scene() {
    layer.reset(nullptr);
    page->set_KOT_selector_manager(nullptr);
    view->page_layer = nullptr;
    KOT_Alert_Selector::set_KOT_implementation_class(nullptr);
  }
  HK_Layer_Edit *layer_edit() const { return static_cast<HK_Layer_Edit *>(layer->edit_part); }

  // An adapter of the class name and mode over the frame, in the layer.
  KOT_Graphic_Master *add(const char *class_name, uint32_t mode, KOT_Rectangle frame = {{10, 10}, {110, 40}}) {
    KOT_Graphic_Master *g = HK_Adapter_Graphic::HK_class_information()->HK_new_graphic_with_parent(layer.get());
    // The widget leads the draw part to the page, and through it to the document and the host
    // view, so it must be set before the pull at the end.
    g->widget = view.get();
    auto *draw = static_cast<HK_Adapter_Draw *>(g->draw_part);
    draw->coordinate_mapping = mapping.get();
    // With a fill set, an adapter without a view draws its rectangle as a path, which is what the
    // tests look for in the recorded calls.
    draw->attributes->fill_mode = HK_FILL_WINDING;
    if (g->edit_part) g->edit_part->does_draw_through_edit_part = 0;
    auto *index = static_cast<HK_Layer_Content_Index *>(layer_edit()->get_HK_content_index());
    index->HK_register_graphic(g);
    index->HK_rebuild_part_lists();
    ZQ_Ref<KOF_String> name((new KOF_String)->KOF_init());
    // The length excludes the terminator, and an empty class name gives a string of length 0,
    // which the decoding test uses.
    name->KOF_copy_c_string(KOF_C_String{class_name, uint32_t(std::char_traits<char>::length(class_name))});
    source(g)->set_HK_view_class_name(name.get());
    source(g)->set_HK_view_mode(mode);
    g->source_part->HK_set_frame(frame);
    // Only this pull turns the name, mode and frame into a view. The graphic is handed back as a
    // plain pointer that the tests do not release.
    draw->HK_pull_source_data();
    return g;
  }
  static HK_Adapter_Source *source(KOT_Graphic_Master *g) { return static_cast<HK_Adapter_Source *>(g->source_part); }
  static HK_Adapter_Draw *draw(KOT_Graphic_Master *g) { return static_cast<HK_Adapter_Draw *>(g->draw_part); }
  static HK_Adapter_Edit *edit(KOT_Graphic_Master *g) { return static_cast<HK_Adapter_Edit *>(g->edit_part); }
  // Compares by identity, and a page that has no list yet counts as not listed.
  bool listed(KOT_Graphic_Master *g) const {
    KOF_Object_Array *list = page->get_KOT_adapter_graphics();
    for (uint32_t i = 0; list && i < list->length; ++i)
      if (list->KOF_object_array_element_at_index(i) == g) return true;
    return false;
  }
  static std::string drawn(KOT_Graphic_Master *g) {
    ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
    c->culling = 0;
    g->draw_part->HK_draw_in_context(c.get());
    return KOF_text(c->get_HK_recorded_calls());
  }
  // Class and variant together pick the alert, and the manager gives the same object for the same
  // pair, so shown adds up over several alerts in one test.
  ZQT_Adapter_Alert *alert() {
    return static_cast<ZQT_Adapter_Alert *>(
        manager->KOT_selector_of_class_variant(ZQT_Adapter_Alert::KOF_class_record(), 1));
  }
};

// A text field adapter with a code formatter.
struct Field_Fixture : ::testing::Test {
  Adapter_Scene s;
  // Uses s, so it has to stay declared after it; members are initialized in the order of
  // declaration.
  KOT_Graphic_Master *g = s.add("KOI_Text_Field", HK_ADAPTER_NAMED_CLASS);
  ZQ_Ref<ZQT_Code_Formatter> formatter{static_cast<ZQT_Code_Formatter *>((new ZQT_Code_Formatter)->KOF_init())};
  KOI_Text_Field *field = nullptr;
  // The checks stand here and not in a constructor because a fatal assertion needs a function that
  // returns void. If one fails, the test body is not run.
  void SetUp() override {
    field = dynamic_cast<KOI_Text_Field *>(Adapter_Scene::draw(g)->get_HK_adapter_value());
    ASSERT_NE(field, nullptr);
    field->set_KOI_formatter(formatter.get());
  }
  HK_Adapter_Edit *edit() const { return Adapter_Scene::edit(g); }
  // Puts the text in the field and sets the next answer of the formatter, but validates nothing
  // yet.
  void type(const char *text, uint32_t code) {
    auto wide = ZQ_Ref<KOF_Widestring>((new KOF_Widestring)->KOF_init_from_utf8(text));
    field->KOI_update_to_widestring_value(wide.get());
    formatter->code = code;
  }
  // Plays a finished entry: the field already shows the text when the same text is passed for
  // validation. Answers 1 if the entry is accepted and 0 if it is refused. The code has an effect
  // only while the test formatter is attached.
  uint8_t enter(const char *text, uint32_t code) {
    type(text, code);
    auto wide = ZQ_Ref<KOF_Widestring>((new KOF_Widestring)->KOF_init_from_utf8(text));
    return edit()->HK_validate_entry(wide.get());
  }
  KOT_Color_Record background() const {
    return static_cast<KOT_Color_Value *>(field->get_KOI_background_color())->color;
  }
};

// Compares with a small tolerance for rounding, since the colours are single-precision fractions
// such as 0.85.
void expect_rgba(const KOT_Color_Record &c, float r, float g, float b, float a) {
  EXPECT_FLOAT_EQ(c.component_1, r);
  EXPECT_FLOAT_EQ(c.component_2, g);
  EXPECT_FLOAT_EQ(c.component_3, b);
  EXPECT_FLOAT_EQ(c.component_4, a);
}

}  // namespace adapter_kind_test

using namespace adapter_kind_test;

TEST(AdapterKind, MakesViewsOfTheTextClassesOnlyAndDrawsTheRectangleForOthers) {
  Adapter_Scene s;
  struct Case {
    const char *name;
    bool view;
  };
  const Case cases[] = {{"KOI_Text_Field", true},  {"KOI_Secure_Text_Field", true}, {"KOI_Label", true},
                        {"KOI_Scroll_Text_View", true}, {"KOI_Web_View", false},      {"KOI_Window", false},
                        {"No_Such_Class", false}};
  // All cases share one scene, so the views pile up in the host. A refused class must leave this
  // count where it was.
  uint32_t subviews = 0;
  for (const Case &c : cases) {
    // A fresh counter for each case, so a report from one class is not charged to the next.
    Console_Reports reports;
    KOT_Graphic_Master *g = s.add(c.name, HK_ADAPTER_NAMED_CLASS);
    KOI_View *made = Adapter_Scene::draw(g)->get_HK_adapter_value();
    EXPECT_EQ(made != nullptr, c.view) << c.name;
    EXPECT_EQ(s.listed(g), c.view) << c.name;
    if (c.view) {
      ++subviews;
      // The made view is of exactly the named class. A secure text field that came back as a plain
      // one would pass a check for null but fail here.
      EXPECT_EQ(std::string(made->get_KOF_class()->name), c.name);
      EXPECT_EQ(made->get_KOI_superview(), s.host.get());
      EXPECT_EQ(made->get_KOI_frame().minimum.x, 10);
      EXPECT_EQ(made->get_KOI_frame().maximum.y, 40);
      EXPECT_EQ(reports.count(), 0u) << c.name;
    } else {
      // One report, however often the graphic syncs; the rectangle is drawn.
      Adapter_Scene::draw(g)->HK_pull_source_data();
      EXPECT_EQ(reports.count(), 1u) << c.name;
      const std::string calls = Adapter_Scene::drawn(g);
      EXPECT_NE(calls.find("_path"), std::string::npos) << c.name << calls;
    }
    EXPECT_EQ(s.host->KOI_subviews_count(), subviews) << c.name;
  }
}

// An adapter that shows a view is hit by its plain rectangle: the hit-test
// context has the draw part paint that in place of the view.
TEST(AdapterKind, AnAdapterShowingAViewIsHitByItsRectangle) {
  Adapter_Scene s;
  KOT_Graphic_Master *g = s.add("KOI_Text_Field", HK_ADAPTER_NAMED_CLASS);
  // Without a view the rectangle is drawn anyway and the points below would prove nothing.
  ASSERT_NE(Adapter_Scene::draw(g)->get_HK_adapter_value(), nullptr);
  ZQ_Ref<HK_Hit_Test_Context> h((new HK_Hit_Test_Context)->KOF_init());
  struct Case {
    double x, y;
    bool hit;
  } cases[] = {{20, 20, true}, {100, 35, true}, {200, 200, false}, {60, 60, false}};
  // The default frame runs from (10, 10) to (110, 40). The point (60, 60) is inside it across but
  // below its lower edge, so both directions are tested.
  for (const Case &k : cases) {
    // The context is shared by all points, so each one starts a new hit test; a hit left from the
    // point before would spoil the next answer.
    h->HK_begin_hit_test_in_at(nullptr, KOG_Point{k.x, k.y});
    h->HK_clear_bounds();
    h->HK_paint_for_hit_test(g);
    EXPECT_EQ(h->HK_was_hit(), k.hit) << k.x << "," << k.y;
  }
}

TEST(AdapterKind, ViewsFollowTheFrameAndGoWithTheNameOrModeOrDeactivation) {
  Adapter_Scene s;
  KOT_Graphic_Master *g = s.add("KOI_Label", HK_ADAPTER_EXPOSED_CLASS);
  KOI_View *view = Adapter_Scene::draw(g)->get_HK_adapter_value();
  ASSERT_NE(view, nullptr);
  g->source_part->HK_set_frame({{50, 60}, {150, 90}});
  // The view keeps its old frame until the draw part pulls the new one from the source.
  g->draw_part->HK_pull_source_data();
  EXPECT_EQ(view->get_KOI_frame().minimum.x, 50);
  EXPECT_EQ(view->get_KOI_frame().maximum.y, 90);
  // With a view the recording context is asked to paint it: it paints nothing.
  EXPECT_EQ(Adapter_Scene::drawn(g).find("_path"), std::string::npos);
  // From here on the local view pointer must not be used, because the pull that follows removes
  // the view. The draw part is asked again each time.
  Adapter_Scene::source(g)->set_HK_view_mode(HK_ADAPTER_NO_VIEW);
  g->draw_part->HK_pull_source_data();
  EXPECT_EQ(Adapter_Scene::draw(g)->get_HK_adapter_value(), nullptr);
  EXPECT_FALSE(s.listed(g));
  EXPECT_EQ(s.host->KOI_subviews_count(), 0u);
  // Going back to a mode with a view makes one anew, so removal is not final.
  Adapter_Scene::source(g)->set_HK_view_mode(HK_ADAPTER_NAMED_CLASS);
  g->draw_part->HK_pull_source_data();
  ASSERT_NE(Adapter_Scene::draw(g)->get_HK_adapter_value(), nullptr);
  // Deactivation takes the view away at once, with no pull in between, and also drops the graphic
  // from the page's list.
  Adapter_Scene::edit(g)->KOT_deactivate();
  EXPECT_EQ(Adapter_Scene::draw(g)->get_HK_adapter_value(), nullptr);
  EXPECT_FALSE(s.listed(g));
  EXPECT_EQ(s.host->KOI_subviews_count(), 0u);
}

TEST(AdapterKind, DocumentsOfTypeFiveOrFiveHundredGetNoViews) {
  for (uint32_t type : {5u, 500u}) {
    // A new scene for each type, because the type has to be in place before add() pulls and
    // decides about the view.
    Adapter_Scene s;
    s.document->window_type = type;
    KOT_Graphic_Master *g = s.add("KOI_Text_Field", HK_ADAPTER_NAMED_CLASS);
    EXPECT_EQ(Adapter_Scene::draw(g)->get_HK_adapter_value(), nullptr) << type;
    EXPECT_EQ(s.host->KOI_subviews_count(), 0u) << type;
  }
}

// The source is archived with the no-view mode. Reading it back raises the mode to the exposed
// class only when the name is one of the text classes; a web view, a window or an empty name keeps
// the mode it had.
TEST(AdapterKind, DecodingModeZeroTakesAModeOnlyForTheTextClasses) {
  struct Case {
    const char *name;
    uint32_t mode;
  };
  const Case cases[] = {{"KOI_Text_Field", HK_ADAPTER_EXPOSED_CLASS},
                        {"KOI_Web_View", HK_ADAPTER_NO_VIEW},
                        {"KOI_Window", HK_ADAPTER_NO_VIEW},
                        {"", HK_ADAPTER_NO_VIEW}};
  for (const Case &c : cases) {
    Adapter_Scene s;
    s.document->window_type = 500;  // no views while the archive is made
    KOT_Graphic_Master *g = s.add(c.name, HK_ADAPTER_NO_VIEW);
    KOT_Encoding_Options_Record o = {};
    o.does_decode_class = 1;
    o.security_type = 2;
    ZQ_Ref<KOT_Dictionary_Coder> w(static_cast<KOT_Dictionary_Coder *>(
        (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, g, o)));
    w->KOT_encode_root_object(g->source_part);
    // Starts with an empty name, so the name checked below can only have come from the archive.
    KOT_Graphic_Master *back = s.add("", HK_ADAPTER_NO_VIEW);
    ZQ_Ref<KOT_Dictionary_Coder> r(static_cast<KOT_Dictionary_Coder *>(
        (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, back, o)));
    // Decodes into the source part that already exists, which keeps the part attached to its
    // graphic.
    r->KOT_decode_root_object_from_string(back->source_part, w->get_KOT_encoding());
    EXPECT_EQ(KOF_text(Adapter_Scene::source(back)->get_HK_view_class_name()), c.name);
    EXPECT_EQ(Adapter_Scene::source(back)->get_HK_view_mode(), c.mode) << c.name;
  }
}

TEST_F(Field_Fixture, EntriesThatDoNotValidateShowTheAlertOnceAndRevertPutsTheTextBack) {
  // The text in the field when editing begins is the one Revert brings back at the end.
  type("5", 0);
  EXPECT_EQ(edit()->HK_validate_entry(nullptr), 1);  // editing begins
  EXPECT_EQ(enter("abc", 150), 0);
  ZQT_Adapter_Alert *alert = s.alert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->shown, 1);
  // The code is remembered while its alert stands; a second entry failing with the same code is
  // refused without another alert.
  EXPECT_EQ(edit()->get_HK_shown_validation_code(), 150u);
  EXPECT_EQ(adapter_test_text(alert->get_KOT_title_string()), "Did Not Validate");
  EXPECT_EQ(adapter_test_text(alert->get_KOT_first_button_title()), "Revert");
  EXPECT_EQ(adapter_test_text(alert->get_KOT_second_button_title()), "Dismiss");
  // An ordinary failure offers only Revert and Dismiss. The third button is for code 101.
  EXPECT_EQ(alert->get_KOT_third_button_title(), nullptr);
  EXPECT_EQ(adapter_test_text(alert->get_KOT_message_string()), "Explained.");
  expect_rgba(background(), 1.0f, 0.85f, 0.85f, 1.0f);
  // The same code again: no second alert.
  EXPECT_EQ(enter("abcd", 150), 0);
  EXPECT_EQ(alert->shown, 1);
  // Revert (the first button of this alert).
  ZQ_Ref<KOT_Answer_Callback> answer = ZQ_Ref<KOT_Answer_Callback>::retaining(alert->get_KOT_alert_callback());
  ASSERT_NE(answer.get(), nullptr);
  // The tag carries the validation code, which tells the edit part what the buttons of this alert
  // meant.
  EXPECT_EQ(answer->get_KOT_tag(), 150u);
  // The result code is the number of the button, counted from 1.
  answer->set_KOT_result_code(1);
  edit()->HK_validation_alert_did_end(answer.get());
  EXPECT_EQ(adapter_test_text(field->KOI_widestring_value()), "5");
  // Cleared by the answer, so a later failure with the same code would bring up the alert again.
  EXPECT_EQ(edit()->get_HK_shown_validation_code(), 0u);
  // Putting the old text back leaves no unsaved change on the field.
  EXPECT_EQ(field->get_KOI_dirty_type(), 0u);
}

// Code 101 is refused like the others at first, but the user may insist. Enter takes the first
// place and moves Revert to the second, so result code 1 means something else here than for an
// ordinary failure.
TEST_F(Field_Fixture, CodeOneHundredOneOffersEnterAndTheAnswersAct) {
  EXPECT_EQ(enter("300", 101), 0);
  ZQT_Adapter_Alert *alert = s.alert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(adapter_test_text(alert->get_KOT_title_string()), "Not Recommended");
  EXPECT_EQ(alert->get_KOT_presentation_style(), 2u);
  EXPECT_EQ(adapter_test_text(alert->get_KOT_first_button_title()), "Enter");
  EXPECT_EQ(adapter_test_text(alert->get_KOT_second_button_title()), "Revert");
  EXPECT_EQ(adapter_test_text(alert->get_KOT_third_button_title()), "Dismiss");
  // Dismiss does nothing but clear the shown code; the text stays.
  ZQ_Ref<KOT_Answer_Callback> answer = ZQ_Ref<KOT_Answer_Callback>::retaining(alert->get_KOT_alert_callback());
  // The third button of this alert is Dismiss.
  answer->set_KOT_result_code(3);
  edit()->HK_validation_alert_did_end(answer.get());
  EXPECT_EQ(edit()->get_HK_shown_validation_code(), 0u);
  EXPECT_EQ(adapter_test_text(field->KOI_widestring_value()), "300");
  // A different failing code shows the alert again.
  EXPECT_EQ(enter("1000", 201), 0);
  // The same alert object is used again, so its count goes up, and its title is set anew for the
  // ordinary failure.
  EXPECT_EQ(alert->shown, 2);
  EXPECT_EQ(adapter_test_text(alert->get_KOT_title_string()), "Did Not Validate");
}

TEST_F(Field_Fixture, AValidEntryTurnsTheFieldYellowUnlessItsDirtyTypeIsOne) {
  struct Case {
    uint32_t dirty;
    bool yellow;
  };
  for (const Case &c : {Case{0, true}, Case{2, true}, Case{1, false}}) {
    // Set before each entry, because validation reads the dirty type to decide about the yellow.
    field->set_KOI_dirty_type(c.dirty);
    type("7", 0);
    edit()->HK_set_highlight(1);  // white again, emphasis cleared
    EXPECT_EQ(enter("7", 0), 1) << c.dirty;
    if (c.yellow)
      expect_rgba(background(), 1.0f, 1.0f, 0.5f, 1.0f);
    else
      expect_rgba(background(), 1.0f, 1.0f, 1.0f, 1.0f);
  }
  // Entries are accepted without checks when the field has no formatter.
  field->set_KOI_formatter(nullptr);
  // Forgets the entries of the loop above, so that the empty list below speaks for the last entry
  // alone.
  formatter->seen.clear();
  // The code 250 would refuse the entry if the detached formatter were still asked.
  EXPECT_EQ(enter("x", 250), 1);
  EXPECT_TRUE(formatter->seen.empty());
}

TEST_F(Field_Fixture, HighlightAndEmphasisColourTheFieldByStyle) {
  // The answer is 1 when the call changed the view and 0 when it left it alone. Highlight 4 gives
  // white text on a dark ground.
  EXPECT_EQ(edit()->HK_set_highlight(4), 1);
  expect_rgba(background(), 0.21f, 0.27f, 0.31f, 1.0f);
  expect_rgba(field->get_KOI_text_color()->color, 1.0f, 1.0f, 1.0f, 1.0f);
  // Highlight 2 sets both colours back, text included; restoring only the background would leave
  // white on white.
  EXPECT_EQ(edit()->HK_set_highlight(2), 1);
  expect_rgba(background(), 1.0f, 1.0f, 1.0f, 1.0f);
  expect_rgba(field->get_KOI_text_color()->color, 0.0f, 0.0f, 0.0f, 1.0f);
  // Style 0: highlights never touch the view.
  edit()->set_HK_highlight_style(0);
  // The highlight asked for is the one that darkened the field before, so the unchanged white
  // comes from the style and not from the number.
  EXPECT_EQ(edit()->HK_set_highlight(4), 0);
  expect_rgba(background(), 1.0f, 1.0f, 1.0f, 1.0f);
  // Style 101: emphasis never does.
  edit()->set_HK_highlight_style(101);
  EXPECT_EQ(edit()->HK_set_emphasis(7), 0);
  expect_rgba(background(), 1.0f, 1.0f, 1.0f, 1.0f);
  // Style 1 lets both highlight and emphasis through, and emphasis 7 now gives the same pink as a
  // refused entry.
  edit()->set_HK_highlight_style(1);
  EXPECT_EQ(edit()->HK_set_emphasis(7), 1);
  expect_rgba(background(), 1.0f, 0.85f, 0.85f, 1.0f);
  EXPECT_EQ(edit()->HK_set_emphasis(7), 0);  // the current emphasis
}

// A control can be registered in two ways: with a registry passed in, or by name through the
// controller of the graphic's page. Both lead to the same registry here, so two equal entries are
// expected.
TEST(AdapterKind, TheScriptPartRegistersTheGraphicAsAControl) {
  Adapter_Scene s;
  KOT_Graphic_Master *g = s.add("KOI_Label", HK_ADAPTER_NAMED_CLASS);
  ZQ_Ref<ZQT_Control_Registry> registry(static_cast<ZQT_Control_Registry *>((new ZQT_Control_Registry)->KOF_init()));
  auto *script = dynamic_cast<HK_Adapter_Script_Part *>(g->get_KOT_script_part());
  ASSERT_NE(script, nullptr);
  ZQ_Ref<KOF_String> name((new KOF_String)->KOF_init());
  name->KOF_copy_c_string(KOF_C_String{"amount", 6});
  script->KOT_connect_to_registry_named(registry.get(), name.get());
  // Must come before the call by name, which has no registry argument and finds it through the
  // page.
  s.page->set_KOT_controller(registry.get());
  script->KOT_connect_named(name.get());
  ASSERT_EQ(registry->controls.size(), 2u);
  for (const auto &c : registry->controls) {
    EXPECT_EQ(c.first, g);
    EXPECT_EQ(c.second, "amount");
  }
  // The registry is declared after the scene and so is destroyed before it; the page must not keep
  // pointing to it.
  s.page->set_KOT_controller(nullptr);
}

TEST(AdapterKind, ThePrototypesTitleNamesTheClassWhenTheGraphicHasNoName) {
  Adapter_Scene s;
  KOT_Graphic_Master *g = s.add("KOI_Label", HK_ADAPTER_NAMED_CLASS);
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  // The title is written into the string passed in. The class name stands in brackets because this
  // graphic was never given a name.
  Adapter_Scene::edit(g)->HK_prototypes_menu_title(title.get());
  EXPECT_EQ(title->KOF_utf8_value(), "Adapter (KOI_Label)");
}

TEST_F(Field_Fixture, TheToolkitsNumberFormatterAnswersTheValidationProtocol) {
  ZQ_Ref<KOT_Number_Validator> numbers((new KOT_Number_Validator)->KOF_init_with_value_kind(0));
  // Takes the place of the fixture's formatter, so the codes passed to enter below have no effect;
  // the validator judges the text itself.
  field->set_KOI_formatter(numbers.get());
  EXPECT_EQ(enter("12", 0), 1);
  EXPECT_EQ(enter("xyz", 0), 0);
  ZQT_Adapter_Alert *alert = s.alert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->shown, 1);
  // The validator's own code for text that is no number, which the edit part treats as an ordinary
  // failure.
  EXPECT_EQ(edit()->get_HK_shown_validation_code(), 201u);
  EXPECT_EQ(adapter_test_text(alert->get_KOT_title_string()), "Did Not Validate");
  // The wording belongs to the validator, so the test asks only that it wrote some explanation.
  EXPECT_GT(alert->get_KOT_message_string()->length, 0u);
}

TEST(AdapterKind, APageThatGoesFirstLeavesNoViewBehindAndAGraphicThatGoesFirstLeavesTheList) {
  Adapter_Scene s;
  // The graphic goes while its view is shown: the view leaves the host
  // and the graphic the page's list.
  {
    // Made without a parent, so this reference alone keeps the graphic alive and the end of the
    // block destroys it with its view still showing.
    ZQ_Ref<KOT_Graphic_Master> alone(HK_Adapter_Graphic::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    alone->widget = s.view.get();
    ZQ_Ref<KOF_String> name(KOF_new_string("KOI_Label"));
    Adapter_Scene::source(alone.get())->set_HK_view_class_name(name.get());
    Adapter_Scene::source(alone.get())->set_HK_view_mode(HK_ADAPTER_NAMED_CLASS);
    alone->draw_part->HK_pull_source_data();
    ASSERT_NE(Adapter_Scene::draw(alone.get())->get_HK_adapter_value(), nullptr);
    EXPECT_EQ(s.host->KOI_subviews_count(), 1u);
  }
  EXPECT_EQ(s.host->KOI_subviews_count(), 0u);
  // The list itself stays; only the entry of the destroyed graphic is gone. The draw part has to
  // take it out, or the page would keep a pointer to a dead graphic.
  EXPECT_EQ(s.page->get_KOT_adapter_graphics()->length, 0u);
  // The page goes first: the draw part forgets the view and the page.
  ZQ_Ref<KOT_View_Master> other_view((new KOT_View_Master)->KOF_init());
  ZQ_Ref<KOT_Page_Layer> other_page((new KOT_Page_Layer)->KOT_init_with_view_master(other_view.get()));
  other_view->page_layer = other_page.get();
  other_page->set_KOT_document(s.document.get());
  // The second page shares the host view and the document of the scene, so only the page itself
  // goes away below.
  other_page->set_KOT_host_view(s.host.get());
  ZQ_Ref<KOT_Graphic_Master> g(HK_Adapter_Graphic::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  g->widget = other_view.get();
  ZQ_Ref<KOF_String> name(KOF_new_string("KOI_Text_Field"));
  Adapter_Scene::source(g.get())->set_HK_view_class_name(name.get());
  Adapter_Scene::source(g.get())->set_HK_view_mode(HK_ADAPTER_NAMED_CLASS);
  g->draw_part->HK_pull_source_data();
  ASSERT_NE(Adapter_Scene::draw(g.get())->get_HK_adapter_value(), nullptr);
  // The view's plain pointer is cleared first, so that nothing reaches the page through the view
  // while it is destroyed.
  other_view->page_layer = nullptr;
  // Releases the page while the graphic and its widget are still alive, the reverse of the order
  // in the first half.
  other_page.reset(nullptr);
  // No pull comes in between, so the draw part must have been told by the page's end itself.
  EXPECT_EQ(Adapter_Scene::draw(g.get())->get_HK_adapter_value(), nullptr);
  // The page pointer must be dropped as well, or the graphic, which is destroyed later, would use
  // it to leave the list of a page that no longer exists.
  EXPECT_EQ(Adapter_Scene::draw(g.get())->view_page, nullptr);
}
