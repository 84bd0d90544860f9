// The kit's selector panels over small test templates: a presenter double
// that shows whatever it is asked to, controls connected through the
// component registry from graphic doubles, and fonts that measure ten
// points per character and twenty points a line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "platform/ui/window/zqp_main_thread.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/kit/kot_surface_drawing_device.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/tests/support/kot_test_support.h"

namespace {

std::string panel_text(const KOF_Widestring *w) { return w ? w->KOF_utf8_value() : ""; }

void fill(KOF_Widestring *w, const std::string &text) { w->KOF_set_from_utf8(text); }

// Ten points per character, twenty points a line.
class ZQT_Measure_Font : public KOT_Font {
  ZQ_DECLARE_CLASS(ZQT_Measure_Font)
 public:
  // A null text measures 0 x 20: it still takes up a line, which the expected heights for empty
  // texts rely on. "abc" measures 30 x 20.
  KOT_Point KOT_size_of_text(KOF_Widestring *text) override {
    return {10.0 * (text ? text->length : 0), 20.0};
  }
};
ZQ_DEFINE_CLASS(ZQT_Measure_Font, KOT_Font, {}, {})

// Shows the panel whenever asked; records what it was asked.
class ZQT_Panel_Presenter : public KOT_Selector_Presenter_Interface {
  // The present calls all go through show(), so the calls list keeps their order and kind while
  // shown carries the one state the panel asks back. Nothing is put on a screen.
  ZQ_DECLARE_CLASS(ZQT_Panel_Presenter)
 public:
  uint8_t shown = 0, refuses = 0;
  int presents = 0, closes = 0, hides = 0;
  uint32_t style = 0, placement = 0, mode = 0;
  KOT_Point size = {0, 0};
  std::vector<std::string> calls;
  uint8_t get_KOT_is_shown() override { return shown; }
  void set_KOT_presentation_style(uint32_t value) override { style = value; }
  void set_KOT_panel_size(KOT_Point value) override { size = value; }
  void set_KOT_placement(uint32_t value) override { placement = value; }
  // Logs and counts the attempt before looking at refuses, so a refused presentation still appears
  // in calls and presents while shown keeps its value.
  uint8_t show(const char *how) {
    calls.push_back(how);
    ++presents;
    if (refuses) return 0;
    shown = 1;
    return 1;
  }
  uint8_t KOT_present_in_view_at_point(ZQ_Root *, KOT_Point) override { return show("point"); }
  uint8_t KOT_present_for_event_record(KOT_Event_Record *) override { return show("event"); }
  uint8_t KOT_present_at_event_record(KOT_Event_Record *) override { return show("anchored"); }
  uint8_t KOT_present_at_in_view_mode(ZQ_Root *, ZQ_Root *, uint32_t m) override {
    mode = m;
    return show("graphic");
  }
  uint8_t KOT_present_next_to_view_in_view(ZQ_Root *, ZQ_Root *) override { return show("view"); }
  uint8_t KOT_update_presentation() override { return shown; }
  void KOT_close_panel() override {
    // Closing a panel that is not shown changes nothing, so closes counts real changes from shown
    // to closed and not calls.
    if (!shown) return;
    shown = 0;
    ++closes;
  }
  void KOT_hide_panel() override { ++hides; }
  void KOT_adopt_controls_context_for(ZQ_Root *, ZQ_Root *) override {}
  void KOT_load_background_for_kind_name(ZQ_Root *, uint32_t kind, KOF_String *) override {
    calls.push_back("background " + std::to_string(kind));
  }
  ZQ_Root *get_KOT_attachment_list() override { return nullptr; }
};
ZQ_DEFINE_CLASS(ZQT_Panel_Presenter, KOT_Selector_Presenter_Interface, {}, {})

// A template graphic: its draw part is itself and its adapter value the
// control; its bounds part gives the control's frame height.
class ZQT_Panel_Graphic : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Panel_Graphic)
 public:
  // control and bounds are references the graphic owns: load_test_template stores freshly made
  // objects here and the destructor releases them. A borrowed pointer stored here would be
  // released once too often.
  ZQ_Root *control = nullptr;
  KOT_Graphic_Bounds_Part *bounds = nullptr;
  ZQ_Root *get_HK_draw_part() { return this; }
  ZQ_Root *get_HK_adapter_value() { return control; }
  ZQ_Root *get_KOT_bounds_part() { return bounds; }
  ~ZQT_Panel_Graphic() override {
    ZQ_RELEASE(control);
    ZQ_RELEASE(bounds);
  }
};
const ZQ_Method_Entry k_graphic_methods[] = {
    ZQ_METHOD("get_HK_draw_part", &ZQT_Panel_Graphic::get_HK_draw_part),
    ZQ_METHOD("get_HK_adapter_value", &ZQT_Panel_Graphic::get_HK_adapter_value),
    ZQ_METHOD("get_KOT_bounds_part", &ZQT_Panel_Graphic::get_KOT_bounds_part),
};
ZQ_DEFINE_CLASS(ZQT_Panel_Graphic, ZQ_Root, k_graphic_methods, {})

std::vector<std::string> &loaded_templates() {
  // The list outlives a single test, which is why SetUp() empties it; a template loaded earlier
  // would otherwise show up in the next test's list.
  static std::vector<std::string> names;
  return names;
}

// What every test template holds: the graphics it made, their controls by
// component name, and a font measuring its texts.
struct Template_Contents {
  std::vector<ZQ_Ref<ZQT_Panel_Graphic>> graphics;
  ZQ_Ref<ZQT_Measure_Font> font{static_cast<ZQT_Measure_Font *>((new ZQT_Measure_Font)->KOF_init())};
  ZQ_Root *named(const std::string &name) const {
    // The index in names picks the graphic, so both lists must grow together, as
    // load_test_template makes them do. An unknown name gives null; of two equal names the first
    // wins.
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return graphics[i]->control;
    return nullptr;
  }
  std::vector<std::string> names;
};

ZQ_Root *new_control_for(const std::string &name) {
  // A piece of the name decides: "title_label" gives a label, "data_text_field" a text field, and
  // a name with neither word, such as "enter_button", a button.
  if (name.find("label") != std::string::npos) return (new KOI_Label)->KOF_init();
  if (name.find("field") != std::string::npos) return (new KOI_Text_Field)->KOF_init();
  return (new KOI_Button)->KOF_init();
}

// Loads a test template: presenter, outlets, the named graphics connected
// (buttons 40 points high), then the controls configured and given the
// measuring font.
uint8_t load_test_template(KOT_Selector_Panel *panel, KOF_String *name, Template_Contents &contents,
                           const std::vector<std::string> &components) {
  loaded_templates().push_back(KOF_text(name));
  // This local reference ends with the function, so the panel's owner slot is what keeps the
  // presenter for presenter_of() later.
  ZQ_Ref<ZQ_Root> presenter((new ZQT_Panel_Presenter)->KOF_init());
  panel->set_KOT_owner(presenter.get());
  panel->KOT_register_outlets();
  for (const std::string &component : components) {
    ZQ_Ref<ZQT_Panel_Graphic> graphic(static_cast<ZQT_Panel_Graphic *>((new ZQT_Panel_Graphic)->KOF_init()));
    graphic->control = new_control_for(component);
    graphic->bounds = (new KOT_Graphic_Bounds_Part)->KOT_init_with_master(nullptr);
    // 80 wide and 40 high. The preferred-size test counts on both, the 40 as the height of the
    // button row and the 80 as the width at which messages wrap.
    graphic->bounds->bounds.frame = {{0, 0}, {80, 40}};
    ZQ_Ref<KOF_String> component_name(owned(component));
    panel->KOI_connect_control_named_context(graphic.get(), component_name.get(), 0);
    contents.graphics.push_back(graphic);
    contents.names.push_back(component);
  }
  panel->KOT_configure_controls();
  // Done after KOT_configure_controls() so that the measuring font is the last one set. Buttons
  // match neither cast and keep their own font.
  for (auto &graphic : contents.graphics) {
    if (auto *label = dynamic_cast<KOI_Label *>(graphic->control)) label->set_KOI_content_text_font(contents.font.get());
    if (auto *field = dynamic_cast<KOI_Text_Field *>(graphic->control)) field->KOI_content_text_font = contents.font.get();
  }
  return 1;
}

// contents stays empty until the panel asks for its template. Since it lives in the panel, the
// graphics and their controls last as long as the panel does.
class ZQT_Information_Panel : public KOT_Information_Selector {
  ZQ_DECLARE_CLASS(ZQT_Information_Panel)
 public:
  Template_Contents contents;
  uint8_t KOT_load_interface(KOF_String *name) override {
    return load_test_template(this, name, contents, {"title_label", "message_label"});
  }
};
ZQ_DEFINE_CLASS(ZQT_Information_Panel, KOT_Information_Selector, {}, {})

class ZQT_Enter_Panel : public KOT_Enter_Data_Selector {
  ZQ_DECLARE_CLASS(ZQT_Enter_Panel)
 public:
  Template_Contents contents;
  uint8_t KOT_load_interface(KOF_String *name) override {
    return load_test_template(this, name, contents,
                              {"title_label", "message_label", "data_text_field", "enter_button", "insert_button",
                               "cancel_button"});
  }
};
ZQ_DEFINE_CLASS(ZQT_Enter_Panel, KOT_Enter_Data_Selector, {}, {})

class ZQT_Alert_Panel : public KOT_Alert_Selector {
  // Serves both the plain and the busy variant: the same graphics are made whichever template name
  // is passed, and the name is just recorded.
  ZQ_DECLARE_CLASS(ZQT_Alert_Panel)
 public:
  Template_Contents contents;
  uint8_t KOT_load_interface(KOF_String *name) override {
    return load_test_template(this, name, contents,
                              {"title_label", "message_label", "alert_1_button", "alert_2_button", "alert_3_button"});
  }
};
ZQ_DEFINE_CLASS(ZQT_Alert_Panel, KOT_Alert_Selector, {}, {})

// Hears alert answers and entered data.
class ZQT_Panel_Client : public KOT_Enter_Data_Client {
  // Alert answers come in by method name with a callback object, entered data through virtual
  // methods. Both are turned into plain values at once, so they can be compared after the panel
  // has closed.
  ZQ_DECLARE_CLASS(ZQT_Panel_Client)
 public:
  std::vector<uint32_t> answers;
  std::vector<std::string> entries;
  void zqt_alert_answered(ZQ_Root *callback) {
    answers.push_back(static_cast<KOT_Answer_Callback *>(callback)->get_KOT_result_code());
  }
  void KOT_data_entered(ZQ_Root *panel) override {
    entries.push_back("entered " + panel_text(static_cast<KOT_Enter_Data_Selector *>(panel)->get_KOT_data_string()));
  }
  void KOT_data_cancelled(ZQ_Root *) override { entries.push_back("cancelled"); }
};
// The trailing colon is part of the name and goes with its one argument; the selector made with
// ZQ_SEL in the answer test has to match it letter for letter.
const ZQ_Method_Entry k_client_methods[] = {
    ZQ_METHOD("zqt_alert_answered:", &ZQT_Panel_Client::zqt_alert_answered),
};
ZQ_DEFINE_CLASS(ZQT_Panel_Client, KOT_Enter_Data_Client, k_client_methods, {})

// A formatter whose last conversion status the test sets.
class ZQT_Status_Formatter : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Status_Formatter)
 public:
  // 0 lets an entered value through and closes the panel; the test uses 201 as a status that keeps
  // it open.
  uint32_t status = 0;
  uint32_t get_KOF_result_status() { return status; }
};
const ZQ_Method_Entry k_formatter_methods[] = {
    ZQ_METHOD("get_KOF_result_status", &ZQT_Status_Formatter::get_KOF_result_status),
};
ZQ_DEFINE_CLASS(ZQT_Status_Formatter, ZQ_Root, k_formatter_methods, {})

ZQT_Panel_Presenter *presenter_of(KOT_Selector_Panel *panel) { return static_cast<ZQT_Panel_Presenter *>(panel->get_KOT_owner()); }

class SelectorPanels : public ::testing::Test {
 protected:
  ZQ_Ref<KOT_Selector_Manager> manager{(new KOT_Selector_Manager)->KOT_init_with_user_facility(nullptr)};
  template <class Panel>
  Panel *panel(uint32_t variant) {
    // The manager hands back the same panel for the same class and variant, so a test can ask
    // repeatedly. The pointer is borrowed: the tests do not release it.
    return static_cast<Panel *>(manager->KOT_selector_of_class_variant(Panel::KOF_class_record(), variant));
  }
  void SetUp() override { loaded_templates().clear(); }
};

TEST_F(SelectorPanels, VariantsLoadTheirTemplatesAndTheNoteLoadsOnFirstPresentation) {
  // The variant picks the template: for the enter panel 101 gives the entry one and 7 the modify
  // one, for the alert 101 gives the busy one and 0 the plain one. These load as soon as the panel
  // is made.
  panel<ZQT_Enter_Panel>(101);
  panel<ZQT_Enter_Panel>(7);
  panel<ZQT_Alert_Panel>(101);
  panel<ZQT_Alert_Panel>(0);
  EXPECT_EQ(loaded_templates(), (std::vector<std::string>{"HKF_Enter_Data_Selector", "HKF_Modify_Data_Selector",
                                                          "HKF_Alert_Selector_Busy", "HKF_Alert_Selector"}));
  // A second request hands out the same panel without loading again.
  EXPECT_EQ(panel<ZQT_Enter_Panel>(101), panel<ZQT_Enter_Panel>(101));
  EXPECT_EQ(loaded_templates().size(), 4u);

  // Still four templates after this request: the note waits until it is presented, so its
  // presenter and labels are not there before that.
  auto *note = panel<ZQT_Information_Panel>(0);
  EXPECT_EQ(loaded_templates().size(), 4u);
  EXPECT_EQ(note->get_KOT_dismiss_kind(), 2u);
  EXPECT_EQ(note->get_KOT_presentation_style(), 3u);
  EXPECT_EQ(note->KOT_present_in_view_at_point(nullptr, {5, 5}), 1);
  EXPECT_EQ(loaded_templates().back(), "HKF_Information_Selector");
  EXPECT_EQ(presenter_of(note)->calls, (std::vector<std::string>{"background 2", "point"}));
  EXPECT_EQ(note->KOT_is_presented(), 1);
}

TEST_F(SelectorPanels, PreferredSizesFollowTheTextsInTheLabelFonts) {
  auto *note = panel<ZQT_Information_Panel>(0);
  // Presenting comes first since it loads the note's template and with it the measuring font; the
  // presenter then holds the size it was given.
  note->KOT_present_in_view_at_point(nullptr, {0, 0});
  EXPECT_EQ(presenter_of(note)->size.x, 100.0);  // empty texts
  EXPECT_EQ(presenter_of(note)->size.y, 45.0);
  fill(note->get_KOT_title_string(), std::string(70, 'T'));  // 700 points
  note->KOT_present_in_view_at_point(nullptr, {0, 0});
  EXPECT_EQ(presenter_of(note)->size.x, 500.0);
  fill(note->get_KOT_title_string(), std::string(20, 'T'));  // 200 + 30
  EXPECT_EQ(note->KOT_preferred_panel_size().x, 230.0);

  auto *alert = panel<ZQT_Alert_Panel>(0);
  alert->KOT_prepare_alert_with_target_action(nullptr, nullptr);
  fill(alert->get_KOT_title_string(), "Title");
  // The message wraps at its label's width (80 points here), with a line
  // more for the breaks between words.
  fill(alert->get_KOT_message_string(), std::string(60, 'm'));  // 600 points: eight lines and one
  // 600 / 80 = 7.5 gives eight lines, nine with the extra one: 9 x 20 plus 8 gaps of 5 is 220, and
  // with the title line of 20 and the buttons' 40 the height is 280.
  KOT_Point size = alert->KOT_preferred_panel_size();
  EXPECT_EQ(size.x, 300.0);
  EXPECT_EQ(size.y, 20.0 + (9 * 20.0 + 8 * 5.0) + 40.0);
  fill(alert->get_KOT_message_string(), std::string(27, 'm'));  // 270 points: four lines and one
  size = alert->KOT_preferred_panel_size();
  EXPECT_EQ(size.x, 300.0);
  EXPECT_EQ(size.y, 20.0 + (5 * 20.0 + 4 * 5.0) + 40.0);
  fill(alert->get_KOT_message_string(), std::string(8, 'm'));  // 80 points fit on one line
  size = alert->KOT_preferred_panel_size();
  // One message line would come to 20 + 20 + 40 = 80, so the 120 here is a lower limit and not a
  // sum.
  EXPECT_EQ(size.y, 120.0);  // never lower

  auto *entry = panel<ZQT_Enter_Panel>(101);
  fill(entry->get_KOT_data_string(), "abc");
  size = entry->KOT_preferred_panel_size();
  EXPECT_EQ(size.x, 200.0);  // with an enter button at least 200
  // 115 in all: title and message at 20 each although empty, the field's line with 10 added, the
  // 40-point button and 5 more.
  EXPECT_EQ(size.y, 20.0 + 20.0 + (20.0 + 10.0) + 40.0 + 5.0);  // empty texts are a line high
}

TEST_F(SelectorPanels, AlertAnswersReachTheTargetExactlyOnce) {
  ZQ_Ref<ZQT_Panel_Client> client(static_cast<ZQT_Panel_Client *>((new ZQT_Panel_Client)->KOF_init()));
  auto *alert = panel<ZQT_Alert_Panel>(0);
  const ZQ_Selector answered = ZQ_SEL("zqt_alert_answered:");

  // Button 2: one call with 2; the close that follows calls nothing.
  alert->KOT_prepare_alert_with_target_action(client.get(), answered);
  EXPECT_EQ(presenter_of(alert)->placement, 2u);
  ASSERT_EQ(alert->KOT_present_at_graphic_in_view(nullptr, nullptr), 1);
  EXPECT_EQ(presenter_of(alert)->mode, 1u);
  // The button delivers its answer, clears the callback and closes the alert. The
  // KOT_close_panel() after it finds no callback, which keeps the target from hearing a second
  // answer of 0.
  alert->KOT_choose_second_button(nullptr);
  alert->KOT_close_panel();
  EXPECT_EQ(client->answers, (std::vector<uint32_t>{2}));
  EXPECT_EQ(alert->get_KOT_alert_callback(), nullptr);
  EXPECT_EQ(manager->get_KOT_dismissal_count(), 1u);

  // Closed without a button: one call with 0.
  client->answers.clear();
  alert->KOT_prepare_alert_with_target_action(client.get(), answered);
  alert->KOT_present_at_graphic_in_view(nullptr, nullptr);
  alert->KOT_close_panel();
  alert->KOT_close_panel();
  EXPECT_EQ(client->answers, (std::vector<uint32_t>{0}));

  // Without a target a button only closes the alert.
  client->answers.clear();
  alert->KOT_prepare_alert_with_target_action(nullptr, nullptr);
  alert->KOT_present_at_graphic_in_view(nullptr, nullptr);
  alert->KOT_choose_first_button(nullptr);
  EXPECT_EQ(alert->KOT_is_presented(), 0);
  EXPECT_TRUE(client->answers.empty());

  // Presenting that the presenter refuses leaves nothing recorded.
  presenter_of(alert)->refuses = 1;
  EXPECT_EQ(alert->KOT_present_at_graphic_in_view(nullptr, nullptr), 0);
}

TEST_F(SelectorPanels, EnteredDataIsDeliveredAndOnlyValidEntriesClose) {
  ZQ_Ref<ZQT_Panel_Client> client(static_cast<ZQT_Panel_Client *>((new ZQT_Panel_Client)->KOF_init()));
  ZQ_Ref<ZQT_Status_Formatter> formatter(static_cast<ZQT_Status_Formatter *>((new ZQT_Status_Formatter)->KOF_init()));
  auto *entry = panel<ZQT_Enter_Panel>(101);
  auto *field = static_cast<KOI_Text_Field *>(entry->get_KOT_data_field());
  ASSERT_NE(field, nullptr);

  // Presenting copies the data string into the field, so it has to be filled beforehand.
  fill(entry->get_KOT_data_string(), "start");
  entry->set_KOT_completion_target(client.get());
  ASSERT_EQ(entry->KOT_present_at_graphic_in_view(nullptr, nullptr), 1);
  EXPECT_EQ(presenter_of(entry)->mode, 2u);
  EXPECT_EQ(panel_text(field->KOI_widestring_value()), "start");

  field->set_KOI_formatter(formatter.get());
  formatter->status = 201;
  ZQ_Ref<KOF_Widestring> typed((new KOF_Widestring)->KOF_init());
  typed->KOF_set_from_utf8("12x");
  field->KOI_update_to_widestring_value(typed.get());
  // With status 201 the client still hears the entry, but the panel stays open for another try.
  entry->KOT_enter_data(field);
  EXPECT_EQ(client->entries, (std::vector<std::string>{"entered 12x"}));
  EXPECT_EQ(entry->KOT_is_presented(), 1);

  formatter->status = 0;
  entry->KOT_enter_data(field);
  EXPECT_EQ(entry->KOT_is_presented(), 0);
  // Closing forgets the target and the formatter.
  EXPECT_EQ(entry->get_KOT_completion_target(), nullptr);
  EXPECT_EQ(field->get_KOI_formatter(), nullptr);

  // The target was dropped on closing, so without setting it again the client would not hear the
  // cancel.
  entry->set_KOT_completion_target(client.get());
  entry->KOT_present_at_graphic_in_view(nullptr, nullptr);
  entry->KOT_cancel_data(nullptr);
  EXPECT_EQ(client->entries.back(), "cancelled");
  EXPECT_EQ(entry->KOT_is_presented(), 0);
}

TEST_F(SelectorPanels, TextDeliveredToNamedFields) {
  auto *entry = panel<ZQT_Enter_Panel>(101);
  auto *field = static_cast<KOI_Text_Field *>(entry->get_KOT_data_field());
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  text->KOF_set_from_utf8("42");
  ZQ_Ref<KOF_String> field_name(owned("data_text_field"));
  ZQ_Ref<KOF_String> button_name(owned("enter_button"));
  ZQ_Ref<KOF_String> unknown(owned("no_such_field"));

  // Mode 7 finds the field and returns it but writes nothing; mode 1 also writes the text. The
  // result alone therefore does not tell whether the text was delivered.
  EXPECT_EQ(entry->KOT_deliver_text_to_field_named_mode(text.get(), field_name.get(), 7), field);
  EXPECT_EQ(panel_text(field->KOI_widestring_value()), "");
  EXPECT_EQ(entry->KOT_deliver_text_to_field_named_mode(text.get(), field_name.get(), 1), field);
  EXPECT_EQ(panel_text(field->KOI_widestring_value()), "42");
  // The name has to belong to a text field: the button is connected under its name and still gives
  // null, just like an unknown or a null name.
  EXPECT_EQ(entry->KOT_deliver_text_to_field_named_mode(text.get(), button_name.get(), 1), nullptr);
  EXPECT_EQ(entry->KOT_deliver_text_to_field_named_mode(text.get(), unknown.get(), 1), nullptr);
  EXPECT_EQ(entry->KOT_deliver_text_to_field_named_mode(text.get(), nullptr, 1), nullptr);
}

TEST_F(SelectorPanels, PanelOperationsAnswerUnderBothNamesAndClassSlotsStayApart) {
  auto *note = panel<ZQT_Information_Panel>(0);
  note->KOT_present_in_view_at_point(nullptr, {0, 0});
  uint8_t shown = 0;
  // The call finds the method by name and writes its answer through the last pointer; "C" has to
  // go with the uint8_t that receives it.
  ASSERT_TRUE(note->KOF_perform_selector_with_arguments(ZQ_SEL("get_KOT_is_presented"), "C", nullptr, &shown));
  EXPECT_EQ(shown, 1);
  ASSERT_TRUE(note->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_is_presented"), "C", nullptr, &shown));
  EXPECT_EQ(shown, 1);

  // The registry's name finds the panel; any other name nothing.
  auto *registry = KOT_panel_registry(note);
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(note->KOT_object_with_registration_name(registry->get_KOT_registry_name()), note);
  ZQ_Ref<KOF_String> other(owned("ZQT_Information_Panel_x"));
  EXPECT_EQ(note->KOT_object_with_registration_name(other.get()), nullptr);

  // The slot belongs to the class, not to a panel: replacing the alert's class leaves the note's
  // default alone.
  KOT_Alert_Selector::set_KOT_implementation_class(ZQT_Alert_Panel::KOF_class_record());
  EXPECT_EQ(KOT_Alert_Selector::get_KOT_implementation_class(), ZQT_Alert_Panel::KOF_class_record());
  EXPECT_EQ(KOT_Information_Selector::get_KOT_implementation_class(), KOT_Information_Selector::KOF_class_record());
  // Null brings the class itself back. The reset also matters for later tests in the same run,
  // which would otherwise still see the test class.
  KOT_Alert_Selector::set_KOT_implementation_class(nullptr);
  EXPECT_EQ(KOT_Alert_Selector::get_KOT_implementation_class(), KOT_Alert_Selector::KOF_class_record());
}

// The note's labels laid out in a 200 x 60 view and drawn through the
// surface device into pixels.
TEST_F(SelectorPanels, ANoteDrawsItsTextsThroughTheSurfaceDevice) {
  ZQ_Autorelease_Scope scope;
  auto *note = panel<ZQT_Information_Panel>(0);
  // The strings are filled before the labels exist. Presenting loads the template and hands the
  // texts over, so the label pointers are fetched after it.
  fill(note->get_KOT_title_string(), "Quorvel");
  fill(note->get_KOT_message_string(), "Note");
  ASSERT_EQ(note->KOT_present_in_view_at_point(nullptr, {0, 0}), 1);
  auto *title = static_cast<KOI_Label *>(note->get_KOT_title_label());
  auto *message = static_cast<KOI_Label *>(note->get_KOT_message_label());
  ZQ_Ref<KOI_View> root((new KOI_View)->KOI_init_with_frame({{0, 0}, {200, 60}}));
  // Here y grows upwards: the title at 30 to 60 lies above the message, and with the device height
  // of 60 it lands in pixel rows 0 to 29.
  title->KOI_update_to_frame({{0, 30}, {200, 60}});
  message->KOI_update_to_frame({{0, 0}, {200, 30}});
  root->KOI_add_subview(title);
  root->KOI_add_subview(message);
  cairo_surface_t *surface = ZQP_pixel_surface_create(200, 60);
  ZQP_Graphics_Device *target = ZQP_graphics_device_create(surface);
  ZQ_Ref<KOT_Surface_Drawing_Device> device((new KOT_Surface_Drawing_Device)->KOT_init_with_device_height(target, 60));
  // The drawing device goes on using the target below, so it has to hold its own reference; this
  // gives up the test's.
  ZQP_graphics_device_release(target);
  root->KOI_draw_using_context(device.get());
  ZQP_Bitmap drawn;
  ZQP_pixel_surface_read(surface, &drawn);
  ZQP_surface_destroy(surface);
  // The labels belong to the panel's template while the root view is local to this test, so they
  // are taken out of it before it goes away.
  title->KOI_remove_from_superview();
  message->KOI_remove_from_superview();

  const std::string reference = std::string(ZQ_TEST_DATA_DIR) + "/reference/information_note.png";
  // Setting the variable to any value turns this on. The new picture is written first and then
  // read back, so such a run replaces the reference instead of testing against the old one.
  if (std::getenv("ZQ_WRITE_REFERENCE")) {
    std::vector<uint8_t> png;
    ASSERT_TRUE(ZQP_image_write(drawn, ZQP_IMAGE_PNG, {}, &png));
    // The stream is a temporary, so it is closed and its data written out at the end of this
    // statement, before the file is opened for reading.
    std::ofstream(reference, std::ios::binary).write(reinterpret_cast<const char *>(png.data()), png.size());
  }
  std::ifstream in(reference, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration. A missing file gives no bytes, and the check of the decoded image then stops the
  // test and names the path.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQP_Bitmap expected;
  ASSERT_TRUE(ZQP_image_read(bytes.data(), bytes.size(), ZQP_IMAGE_PNG, &expected)) << reference;
  // The loop indexes expected.pixels by the size of drawn, so different dimensions must stop the
  // test here.
  ASSERT_EQ(expected.width, drawn.width);
  ASSERT_EQ(expected.height, drawn.height);
  // Font rendering may differ by a shade between machines.
  size_t far = 0, inked = 0;
  for (size_t i = 0; i < drawn.pixels.size(); ++i) {
    // Compared byte by byte, four to a pixel, as int so that the difference can go negative before
    // abs: 10 against 60 is -50 and counts as far.
    if (std::abs(int(drawn.pixels[i]) - int(expected.pixels[i])) > 40) ++far;
    if (i % 4 == 3 && drawn.pixels[i] > 0) ++inked;
  }
  // 200 x 60 pixels at four bytes are 48000 values, so fewer than 480 may be far off.
  EXPECT_LT(far, drawn.pixels.size() / 100);
  // Both labels put ink into their halves.
  auto inked_rows = [&](uint32_t from, uint32_t to) {
    size_t count = 0;
    for (uint32_t y = from; y < to; ++y)
      for (uint32_t x = 0; x < drawn.width; ++x) count += drawn.pixels[(size_t(y) * drawn.width + x) * 4 + 3] > 0;
    return count;
  };
  EXPECT_GT(inked_rows(0, 30), 10u);   // the title, at the top of the picture
  EXPECT_GT(inked_rows(30, 60), 10u);  // the message below it
  EXPECT_GT(inked, 20u);
}

// A host view: answers its view master by name, as the widget host view does.
class ZQT_Panel_Host : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Panel_Host)
 public:
  ZQ_Ref<KOT_View_Master> master{(new KOT_View_Master)->KOF_init()};
  ZQT_Panel_Host() = default;
  ZQ_Root *get_KOT_view_master() { return master.get(); }
  KOT_Page_Layer *page() { return master->get_KOT_page_layer(); }
};
const ZQ_Method_Entry k_panel_host_methods[] = {
    ZQ_METHOD("get_KOT_view_master", &ZQT_Panel_Host::get_KOT_view_master),
};
ZQ_DEFINE_CLASS(ZQT_Panel_Host, ZQ_Root, k_panel_host_methods, {})

ZQ_Ref<ZQT_Panel_Host> new_panel_host() {
  ZQ_Ref<ZQT_Panel_Host> host(static_cast<ZQT_Panel_Host *>((new ZQT_Panel_Host)->KOF_init()));
  // Makes the layers that page() and the animation check read afterwards, so a host leaves this
  // function ready to present into.
  host->master->KOT_make_layers();
  return host;
}

TEST_F(SelectorPanels, PresentedPanelsBecomeTheTargetViewsInputSelectorAndTheBusyAlertAnimates) {
  ZQ_Ref<ZQT_Panel_Host> target = new_panel_host(), own = new_panel_host();
  auto *entry = panel<ZQT_Enter_Panel>(101);
  ASSERT_EQ(entry->KOT_present_at_graphic_in_view(nullptr, target.get()), 1);
  EXPECT_EQ(entry->get_KOT_panel_subject(), target->master.get());
  EXPECT_EQ(target->page()->get_KOT_input_selector(), entry);

  auto *busy = panel<ZQT_Alert_Panel>(101);
  // The busy alert works with two views: its own, where the animation runs, and the target, whose
  // page takes it as input selector.
  busy->set_KOT_panel_view(own.get());
  KOT_Animation_Layer *animation = own->master->get_KOT_animation_layer();
  ASSERT_NE(animation, nullptr);
  busy->KOT_prepare_alert_with_target_action(nullptr, nullptr);
  ASSERT_EQ(busy->KOT_present_at_graphic_in_view(nullptr, target.get()), 1);
  EXPECT_EQ(animation->get_KOT_is_animating(), 1);
  EXPECT_EQ(target->page()->get_KOT_input_selector(), busy);
  busy->KOT_close_panel();
  EXPECT_EQ(animation->get_KOT_is_animating(), 0);
  // Closing goes in two steps: KOT_close_panel() stops the animation, and after
  // KOT_close_container() the links to the target are gone. The entry panel that held the slot
  // earlier is not put back, so the slot ends up null.
  busy->KOT_close_container();
  EXPECT_EQ(target->page()->get_KOT_input_selector(), nullptr);
  EXPECT_EQ(busy->get_KOT_panel_subject(), nullptr);

  // A note presented at an event counts the presentation in its own view.
  auto *note = panel<ZQT_Information_Panel>(0);
  note->KOT_present_in_view_at_point(nullptr, {0, 0});
  note->set_KOT_panel_view(own.get());
  // Read first, because the check is for one more than before and does not depend on what earlier
  // presentations counted.
  const uint32_t before = own->page()->get_KOT_presentation_count();
  ZQ_Ref<KOT_Event_Record> record((new KOT_Event_Record)->KOF_init());
  ASSERT_EQ(note->KOT_present_at_event(record.get()), 1);
  EXPECT_EQ(own->page()->get_KOT_presentation_count(), before + 1);
  EXPECT_EQ(presenter_of(note)->calls.back(), "event");
}

}  // namespace
