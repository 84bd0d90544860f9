// The magnifier, metadata, program and print panels of a graphic view on a
// white page: the values they show, the values they refuse with their
// messages, and what their actions change on the page and its document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "editors/shapes/hke_label_editor.h"
#include "editors/view/hke_magnifier_editor.h"
#include "editors/view/hke_view_fetch_editor.h"
#include "editors/view/hke_view_metadata_editor.h"
#include "editors/view/hke_view_print_editor.h"
#include "engine/canvas/hk_magnification.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/pdf/zqp_pdf.h"
#include "script/core/kom_script_protection.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_printing.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"

// Drives inspector panels through their action methods and checks both what the controls show and
// what the model behind them holds afterwards. Panel_Scene builds the common ground: a user
// facility, a white page and an editor attached to the page's view; derived scenes then plug bare
// controls into the editor's outlets. A typical test puts text in a control, calls the matching
// editor action with that control as sender, then reads the model, the labels and the messages
// this companion has collected. Where a test changes the model directly, it calls a refresh, show
// or update method before reading the controls. The copy service, console and application tests
// use the engine's own companion instead and attach their editor to that companion.
class HKET_View_Panel_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(HKET_View_Panel_Companion)
 public:
  std::vector<std::string> messages;
  // Created with a null master and held by the companion, which hands out a raw pointer to it. The
  // magnifier's stepper test compares the number formatter found here with the one the stepper
  // received.
  ZQ_Ref<KOT_Application_Edit_Object> edit_object{
      static_cast<KOT_Application_Edit_Object *>((new KOT_Application_Edit_Object)->KOT_init_with_master(nullptr))};
  ZQ_Root *get_KOT_application_edit_object() override { return edit_object.get(); }
  // Reports are appended in order and the view argument is ignored. Tests drain the list with
  // take_messages, so a report nobody took would still be there for the next check.
  void KOT_report_message_at_view(KOF_String *message, ZQ_Root *) override { messages.push_back(KOF_text(message)); }
};
ZQ_DEFINE_CLASS(HKET_View_Panel_Companion, KOT_Application_Companion_Interface, {}, {})

namespace view_panels_test {

// The run mode is shared by the whole process, so it is held at 1 for the life of this object and
// then put back. Nested objects unwind in reverse: with two scenes alive, the second saves 1 and
// restores 1, and the first restores the mode from before both. Copying is deleted because a copy
// would restore the mode a second time, at the wrong moment.
struct Editing_Mode {
  // Member initialisers run before the constructor body, so this reads the old mode before it is
  // replaced by 1.
  int32_t saved = KOT_run_mode();
  Editing_Mode() { KOT_set_run_mode(1); }
  ~Editing_Mode() { KOT_set_run_mode(saved); }
  Editing_Mode(const Editing_Mode &) = delete;
  Editing_Mode &operator=(const Editing_Mode &) = delete;
};

// Creates an object with KOF_init and keeps what the init method returns, not the pointer from
// new. The cast is needed because the result is not typed as T. It suits just those classes whose
// plain KOF_init is enough; behaviors and editors here are built by hand with their own init
// methods.
template <class T>
ZQ_Ref<T> made() {
  return ZQ_Ref<T>(static_cast<T *>((new T)->KOF_init()));
}

// Labels are stood in for by text fields too, so this one helper supplies both the editable fields
// and the label outlets of the scenes.
ZQ_Ref<KOI_Text_Field> field() { return made<KOI_Text_Field>(); }

std::string text_of(ZQ_Root *outlet) { return HKE_view_label_text(outlet); }

// Sets the field's contents and nothing more. A test must call the editor's action afterwards to
// have the text read and checked.
void type_into(KOI_Text_Field *field, const char *text) {
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
  field->KOI_update_to_widestring_value(value.get());
}

// A white page with a rectangle, a user facility of the kind with a
// companion that collects the reported messages, and a panel of class T
// attached to the page's view master.
template <class T>
struct Panel_Scene {
  // Members are built in this order and destroyed in reverse. The run mode and the shared facility
  // scope must come first, so that they are in place before the facility, document and editor are
  // made and stay until those are gone.
  Editing_Mode mode;
  Shared_Facility_Scope shared;
  ZQ_Ref<HK_Screen_User_Facility> facility;
  HKET_View_Panel_Companion *companion =
      static_cast<HKET_View_Panel_Companion *>((new HKET_View_Panel_Companion)->KOF_init());
  ZQ_Ref<HK_Graphic_Document> document{HK_new_white_page_document(200, 100)};
  // These three are borrowed pointers into the document, filled in by the constructor. They are
  // good for as long as the document above is held.
  KOT_View_Master *view = nullptr;
  KOT_Page_Layer *page = nullptr;
  KOT_Graphic_Master *box = nullptr;
  // Declared last so that it is destroyed before the document and the view it is attached to.
  ZQ_Ref<T> editor;

  // Prepares the facility, the page and its rectangle before the editor exists, then builds the
  // tabs and attaches. A derived scene's constructor runs after this one, so the editor is
  // attached while its outlets are still unset. Controls plugged in later therefore show model
  // values only after a refresh, an update or an action.
  explicit Panel_Scene(uint32_t kind = 1) : facility((new HK_Screen_User_Facility)->KOT_init_with_kind(kind)) {
    // Set before the editor is made, because the messages the panels report are expected to arrive
    // at this companion.
    facility->set_KOT_application_companion(companion);
    view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    page = view->get_KOT_page_layer();
    auto *layer = dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer());
    box = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer);
    box->source_part->HK_set_frame({{20, 20}, {80, 60}});
    // The draw part takes its data from the source part, so this has to follow the frame change;
    // the other way round it would pull the frame from before.
    box->draw_part->HK_pull_source_data();
    ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    // Creating the rectangle with the layer as parent is followed by an explicit registration in
    // the layer's content index.
    content->HK_register_graphic(box);
    editor = ZQ_Ref<T>(static_cast<T *>((new T)->KOT_init_with_user_facility_index(facility.get(), 0)));
    // The host can be null, hence the check. Where there is one, the flag is cleared before the
    // tabs are built, and the editor is attached after that.
    if (editor->get_HKE_tab_host()) editor->get_HKE_tab_host()->is_hosted = 0;
    editor->HKE_build_tabs();
    editor->KOT_attach_to_graphic(view);
  }
  // Swapping with an empty vector returns the collected messages and clears the companion in one
  // step. Loops over cases depend on this: each pass sees just its own reports, so a refused value
  // can be checked for exactly one message.
  std::vector<std::string> take_messages() {
    std::vector<std::string> taken;
    taken.swap(companion->messages);
    return taken;
  }
};

// ---- Magnifier ----

struct Magnifier_Scene : Panel_Scene<HKE_Magnifier_Editor> {
  ZQ_Ref<KOI_Text_Field> percent = field(), history = field(), type = field(), minimum = field(), maximum = field();
  ZQ_Ref<KOI_Text_Field> x_min = field(), y_min = field(), x_max = field(), y_max = field(), width = field(),
                         height = field();
  // Built with no graphic behind it, since the test needs just the range that the editor sets on
  // it.
  ZQ_Ref<HK_Slider_Behavior> slider{
      static_cast<HK_Slider_Behavior *>((new HK_Slider_Behavior)->HK_init_with_public_graphic(nullptr))};
  // Keeps the buttons alive, because the editor's preset_buttons array is given raw pointers to
  // them.
  std::vector<ZQ_Ref<HK_Button_Behavior>> presets;
  ZQ_Ref<KOI_Button> previous = made<KOI_Button>(), original = made<KOI_Button>();

  // Connects the controls to an editor that is already attached. It does not refresh, so the
  // controls stay unfilled until a test refreshes the tab or calls an action.
  Magnifier_Scene() {
    HKE_Magnifier_Editor *e = editor.get();
    e->magnify_text_field = percent.get();
    e->magnification_history_label = history.get();
    e->magnification_type_label = type.get();
    e->slider_minimum_label = minimum.get();
    e->slider_maximum_label = maximum.get();
    e->magnify_slider = slider.get();
    e->x_minimum_text_field = x_min.get();
    e->y_minimum_text_field = y_min.get();
    e->x_maximum_text_field = x_max.get();
    e->y_maximum_text_field = y_max.get();
    e->width_text_field = width.get();
    e->height_text_field = height.get();
    e->revert_to_previous_button = previous.get();
    e->revert_to_original_button = original.get();
    // Position i in presets is also position i in the editor's array, so a test can use one index
    // for the button it presses and for the preset it expects highlighted. Index 3 belongs to
    // factor 1, index 0 to 0.25, index 5 to 2 and index 6 to 3.
    for (uint32_t i = 0; i < HKE_MAGNIFIER_PRESET_COUNT; ++i) {
      presets.emplace_back(
          static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->HK_init_with_public_graphic(nullptr)));
      e->preset_buttons[i] = presets.back().get();
    }
  }
  HK_Magnification *zoom() { return editor->get_HKE_magnification(); }
  // Types and sends the action in one go, with the field as sender. The text is a percentage while
  // the model stores a factor: "200" becomes 2.0.
  void type_percent(const char *text) {
    type_into(percent.get(), text);
    editor->HKE_magnification_action(percent.get());
  }
  // The count includes the current magnification. After one change from actual size it is 2, while
  // the label reads "1 Previous Magnification".
  uint32_t entries() { return zoom()->get_HK_magnification_history()->length; }
};

// The slider normally runs from 10 to 1000 and stretches to take in the current percentage, within
// outer limits of 1 and 100000. So 5% lowers the minimum to 5, but 0.4% lowers it just to 1; 2500%
// raises the maximum to 2500, but 200000% raises it just to 100000.
TEST(ViewPanels, TheMagnifierShowsTheFactorAsAPercentageWithTheSliderRangeFollowingIt) {
  Magnifier_Scene scene;
  ASSERT_NE(scene.zoom(), nullptr);
  EXPECT_EQ(scene.editor->get_HKE_magnification_type(), HK_MAGNIFICATION_SCALING_PAGE);
  // A preset of -1 means that no preset button matches the factor.
  const struct {
    double factor;
    double percent, minimum, maximum;
    int32_t preset;
  } cases[] = {{1, 100, 10, 1000, 3},           {0.05, 5, 5, 1000, -1},  {0.004, 0.4, 1, 1000, -1},
               {25, 2500, 10, 2500, -1},        {2000, 200000, 10, 100000, -1}, {0.25, 25, 10, 1000, 0}};
  for (const auto &c : cases) {
    // The factor is set behind the panel's back, so the refresh on the next line is what brings
    // the field, slider and buttons up to date.
    scene.zoom()->set_HK_magnification_factor(c.factor);
    scene.editor->HKE_refresh_tab();
    // Compared with a small tolerance because the percentage comes from multiplying a decimal
    // factor, such as 0.004, that has no exact binary form.
    EXPECT_DOUBLE_EQ(scene.percent->KOI_double_value(), c.percent) << c.factor;
    EXPECT_EQ(scene.slider->get_HK_control_minimum(), c.minimum) << c.factor;
    EXPECT_EQ(scene.slider->get_HK_control_maximum(), c.maximum) << c.factor;
    EXPECT_EQ(text_of(scene.minimum.get()), HKE_view_double_text(c.minimum)) << c.factor;
    EXPECT_EQ(scene.editor->get_HKE_highlighted_preset(), c.preset) << c.factor;
    // The index is made signed for the comparison, so a preset of -1 matches no button and all of
    // them must be off.
    for (uint32_t i = 0; i < HKE_MAGNIFIER_PRESET_COUNT; ++i)
      EXPECT_EQ(scene.presets[i]->get_HK_state(), int32_t(i) == c.preset ? 1 : 0) << c.factor << " " << i;
  }
  EXPECT_EQ(text_of(scene.type.get()), "Scaling Page View");
  // Six direct factor changes have left no history. Entries come from the panel's actions, so
  // there is nothing to go back to and the previous button is off.
  EXPECT_EQ(text_of(scene.history.get()), "No Magnification History");
  EXPECT_FALSE(scene.previous->get_KOI_is_enabled());
}

// The upper limit of 1000000 percent is itself accepted, while 1000000.1 is refused; zero and a
// tiny positive value fall below the range. Text that reads as "nan" gets its own message, since
// comparisons with NaN are false and a plain range check could let it through.
TEST(ViewPanels, TheMagnifierRefusesPercentagesOutsideItsRange) {
  Magnifier_Scene scene;
  const struct {
    const char *typed;
    const char *message;  // nil: accepted
  } cases[] = {{"0.0000001", HKE_MAGNIFIER_OUT_OF_RANGE}, {"1000000.1", HKE_MAGNIFIER_OUT_OF_RANGE},
               {"nan", HKE_MAGNIFIER_NOT_A_NUMBER},        {"0", HKE_MAGNIFIER_OUT_OF_RANGE},
               {"1000000", nullptr},                       {"50", nullptr}};
  for (const auto &c : cases) {
    // The cases share one scene, so this is whatever the last accepted case left. The four refused
    // values come first and all find the starting factor.
    const double before = scene.zoom()->get_HK_magnification_factor();
    scene.type_percent(c.typed);
    const std::vector<std::string> messages = scene.take_messages();
    if (c.message) {
      // An assertion, not an expectation, because the next line reads the first message and must
      // not run on an empty list.
      ASSERT_EQ(messages.size(), 1u) << c.typed;
      EXPECT_EQ(messages[0], c.message);
      EXPECT_EQ(scene.zoom()->get_HK_magnification_factor(), before) << c.typed;
      // A refused entry must not stay in the field: the text goes back to the factor still in
      // force, 100 for a factor of 1.
      EXPECT_DOUBLE_EQ(scene.percent->KOI_double_value(), 100 * before) << c.typed;
    } else {
      EXPECT_TRUE(messages.empty()) << c.typed;
      // Accepted text is a percentage, so "50" has to arrive in the model as 0.5.
      EXPECT_DOUBLE_EQ(scene.zoom()->get_HK_magnification_factor(), std::stod(c.typed) / 100) << c.typed;
    }
  }
}

// Pointers are compared, so an equal but separate formatter would not pass; the stepper must hold
// the very one owned by the companion's edit object.
TEST(ViewPanels, TheMagnifierStepperReadsPercentagesWithTheSharedNumberFormatter) {
  Magnifier_Scene scene;
  ZQ_Ref<HK_Stepper_Behavior> stepper{
      static_cast<HK_Stepper_Behavior *>((new HK_Stepper_Behavior)->HK_init_with_public_graphic(nullptr))};
  scene.editor->magnify_stepper = stepper.get();
  // The outlet was filled after the editor was attached, so the controls have to be updated again
  // for the stepper to receive its formatter.
  scene.editor->HKE_update_controls();
  // Checked first, since two null pointers would make the next comparison pass for nothing.
  ASSERT_NE(scene.companion->edit_object->get_KOT_number_formatter(), nullptr);
  EXPECT_EQ(stepper->get_HK_formatter(), scene.companion->edit_object->get_KOT_number_formatter());
  EXPECT_EQ(stepper->get_HK_value_type().code, 7u);
  // The local stepper is destroyed before the scene, whose editor would otherwise go on holding
  // this outlet.
  scene.editor->magnify_stepper = nullptr;
}

TEST(ViewPanels, TypingTwoHundredMagnifiesThePageAndRevertingGoesBackToActualSize) {
  Magnifier_Scene scene;
  KOT_Coordinate_Layer *coordinates = scene.view->get_KOT_coordinate_layer();
  // A copy, so it keeps the size at actual scale while the layer's own rectangle changes.
  const KOT_Rectangle before = coordinates->get_KOT_page_rectangle();
  scene.type_percent("200");
  EXPECT_EQ(scene.zoom()->get_HK_magnification_factor(), 2.0);
  // The first typed change records two entries, the original factor and the new one, which is why
  // the label below counts one previous magnification.
  EXPECT_EQ(scene.entries(), 2u);
  const KOT_Rectangle after = coordinates->get_KOT_page_rectangle();
  // Widths are compared, not corners, so the check holds wherever the enlarged page is placed.
  EXPECT_DOUBLE_EQ(after.maximum.x - after.minimum.x, 2 * (before.maximum.x - before.minimum.x));
  EXPECT_TRUE(scene.document->get_KOTN_is_changed());
  EXPECT_EQ(text_of(scene.history.get()), "1 Previous Magnification");
  EXPECT_TRUE(scene.original->get_KOI_is_enabled());
  // Reverting to the original differs from stepping back: the label returns to "No Magnification
  // History", so there is nothing left to revert to and the button turns itself off.
  scene.editor->HKE_revert_to_original_action(nullptr);
  EXPECT_DOUBLE_EQ(scene.percent->KOI_double_value(), 100);
  EXPECT_EQ(text_of(scene.history.get()), "No Magnification History");
  EXPECT_FALSE(scene.original->get_KOI_is_enabled());
  EXPECT_DOUBLE_EQ(coordinates->get_KOT_page_rectangle().maximum.x - coordinates->get_KOT_page_rectangle().minimum.x,
                   before.maximum.x - before.minimum.x);
}

TEST(ViewPanels, TwoPresetsLeaveTwoPreviousMagnificationsAndRevertStepsBack) {
  Magnifier_Scene scene;
  // Index 5 sets a factor of 2 and index 6 a factor of 3. Starting from 1, that makes two steps
  // that can be taken back.
  for (uint32_t index : {5u, 6u}) scene.editor->HKE_preset_magnification_action(scene.presets[index].get());
  EXPECT_EQ(scene.zoom()->get_HK_magnification_factor(), 3.0);
  EXPECT_EQ(text_of(scene.history.get()), "2 Previous Magnifications");
  EXPECT_EQ(scene.presets[6]->get_HK_state(), 1);
  EXPECT_EQ(scene.presets[5]->get_HK_state(), 0);
  // Steps back once, from 300 to 200 percent, and the number of previous magnifications drops from
  // two to one. The label has a separate singular form.
  scene.editor->HKE_revert_to_previous_action(nullptr);
  EXPECT_DOUBLE_EQ(scene.percent->KOI_double_value(), 200);
  EXPECT_EQ(text_of(scene.history.get()), "1 Previous Magnification");
}

// Position and size are typed, but bounds are stored as two corners: a minimum of 5, 6 with a size
// of 10 by 20 becomes a maximum of 15, 26. A refused entry reports one message naming the field at
// fault.
TEST(ViewPanels, PinnedBoundsAreCheckedBeforeTheyAreStored) {
  Magnifier_Scene scene;
  scene.editor->HKE_refresh_tab();
  const KOT_Rectangle reset = scene.zoom()->get_HK_pinned_bounds();
  // A magnification with no bounds typed yet must still offer a rectangle with a real width, not
  // an empty one.
  EXPECT_GT(reset.maximum.x, reset.minimum.x);
  const struct {
    const char *x_min, *y_min, *width, *height;
    const char *message;
  } sizes[] = {{"0", "0", "0", "10", "The width must be greater than zero.\n"},
               {"0", "0", "10", "-1", "The height must be greater than zero.\n"},
               {"nan", "0", "10", "10", "X minimum must be a valid decimal number.\n"},
               {"5", "6", "10", "20", nullptr}};
  for (const auto &c : sizes) {
    type_into(scene.x_min.get(), c.x_min);
    type_into(scene.y_min.get(), c.y_min);
    type_into(scene.width.get(), c.width);
    type_into(scene.height.get(), c.height);
    // Although the width field is the sender, the action reads the position fields as well: the
    // third case is refused for its X minimum.
    scene.editor->HKE_pinned_size_action(scene.width.get());
    const std::vector<std::string> messages = scene.take_messages();
    if (c.message) {
      ASSERT_EQ(messages.size(), 1u) << c.width;
      EXPECT_EQ(messages[0], c.message);
    } else {
      EXPECT_TRUE(messages.empty());
      const KOT_Rectangle r = scene.zoom()->get_HK_pinned_bounds();
      EXPECT_EQ(r.minimum.x, 5);
      EXPECT_EQ(r.minimum.y, 6);
      EXPECT_EQ(r.maximum.x, 15);
      EXPECT_EQ(r.maximum.y, 26);
    }
  }
  // The accepted case above left 5 in the X minimum field. Typing the same number as the maximum
  // tests the edge: equal values are refused, because the minimum must be strictly less.
  type_into(scene.x_max.get(), "5");
  scene.editor->HKE_pinned_minimum_action(scene.x_min.get());
  EXPECT_EQ(scene.take_messages(), std::vector<std::string>{"X minimum must be strictly less than the X maximum.\n"});
}

TEST(ViewPanels, AMagnificationOfTypeZeroDisablesTheControls) {
  Magnifier_Scene scene;
  scene.zoom()->set_HK_magnification_type(HK_MAGNIFICATION_NONE);
  // Attached again after the type is changed, so that the editor starts from the new type before
  // the controls are refreshed.
  scene.editor->KOT_attach_to_graphic(scene.view);
  scene.editor->HKE_refresh_tab();
  EXPECT_EQ(text_of(scene.history.get()), "Magnification Is Disabled");
  EXPECT_EQ(text_of(scene.type.get()), "No Magnification Possible");
  EXPECT_FALSE(scene.percent->get_KOI_is_enabled());
  // Calling the action directly goes past the disabled control. Preset 5 would otherwise set a
  // factor of 2, so the editor itself has to refuse when the type is none.
  scene.editor->HKE_preset_magnification_action(scene.presets[5].get());
  EXPECT_EQ(scene.zoom()->get_HK_magnification_factor(), 1.0);
}

// ---- Metadata ----

struct Metadata_Scene : Panel_Scene<HKE_Graphic_View_Metadata_Editor> {
  ZQ_Ref<KOI_Text_Field> title = field();
  ZQ_Ref<KOI_Scroll_Text_View> description = made<KOI_Scroll_Text_View>();
  // The refresh comes last, once both outlets are set, so that the stored title and description
  // reach the controls.
  Metadata_Scene() {
    editor->set_HKE_title_text_field(title.get());
    editor->set_HKE_description_text_view(description.get());
    editor->HKE_refresh_tab();
  }
  // The counterpart of type_into for the multi-line view: it changes the text on screen and leaves
  // the page alone until Apply is called.
  void type_description(const char *text) {
    ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
    description->KOI_update_to_widestring(value.get());
  }
};

// Leaving the panel discards the typed text, so the page still has an empty description after the
// detach. Apply is the one step that stores, and an empty title counts as a value to store: it
// replaces "Old" instead of being skipped.
TEST(ViewPanels, TheDescriptionIsStoredOnlyByApplyAndAnEmptyTitleStill) {
  Metadata_Scene scene;
  EXPECT_EQ(scene.description->KOI_widestring()->KOF_utf8_value(), "");
  scene.type_description("Unsaved notes");
  scene.editor->KOT_detach_from_graphic();
  EXPECT_EQ(scene.page->get_KOT_view_description()->KOF_utf8_value(), "");

  scene.editor->KOT_attach_to_graphic(scene.view);
  ZQ_Ref<KOF_Widestring> old_title((new KOF_Widestring)->KOF_init_from_utf8("Old"));
  scene.page->set_KOT_view_title(old_title.get());
  // Cleared after the title is set up, so that the flag checked at the end can come only from what
  // follows, not from this preparation.
  scene.document->set_KOTN_is_changed(0);
  type_into(scene.title.get(), "");
  scene.type_description("Kept notes");
  scene.editor->HKE_apply_metadata_action(nullptr);
  EXPECT_EQ(scene.page->get_KOT_view_title()->KOF_utf8_value(), "");
  EXPECT_EQ(scene.page->get_KOT_view_description()->KOF_utf8_value(), "Kept notes");
  EXPECT_TRUE(scene.document->get_KOTN_is_changed());
}

// ---- Program ----

// The program panel with an alert panel of its own for the fetch button.
struct Fetch_Scene : Panel_Scene<HKE_Graphic_View_Fetch_Editor> {
  ZQ_Ref<KOI_Text_Field> period = field(), count = field();
  ZQ_Ref<KOI_Button> animate = made<KOI_Button>(), fetch = made<KOI_Button>();
  ZQ_Ref<KOI_Pop_Up_Button> types = made<KOI_Pop_Up_Button>();
  // The pop-up needs its items before the program tab is shown, because showing the tab selects
  // one of them by position. "No Animation" at index 0 is the item a new page is expected to
  // select.
  explicit Fetch_Scene(uint32_t kind = 1) : Panel_Scene(kind) {
    editor->animation_period_text_field = period.get();
    editor->fetch_count_label = count.get();
    editor->is_animating_button = animate.get();
    editor->fetch_button = fetch.get();
    editor->fetch_type_pub = types.get();
    static const char *const titles[] = {"No Animation", "Periodic Timer", "Single Step"};
    HKE_view_fill_popup(types.get(), titles, 3);
    editor->HKE_show_program_tab();
  }
  KOT_Animation_Layer *layer() { return editor->get_HKE_animation_layer(); }
  // Replaces the whole source with the given text and runs it through the panel's action, inside
  // stderr_of, whose result is not used. Faults are read from alert() instead, which stays empty
  // after a clean run.
  void run(const char *program) {
    ZQ_Ref<KOF_String> text(KOF_new_string(program));
    editor->get_HKE_source_lines()->HKE_set_lines_from_text(text.get());
    stderr_of([&] { editor->HKE_execute_program_action(fetch.get()); });
  }
  std::string alert() { return KOF_text(editor->get_HKE_last_alert_title()); }
};

// Control states for a page where nothing has run: the period shows one second's default value of
// 1.0, the source is empty and the animation button is off because there is no animation to start.
TEST(ViewPanels, ANewPageShowsNoAnimationAndNoExecution) {
  Fetch_Scene scene;
  EXPECT_EQ(scene.period->KOI_double_value(), 1.0);
  EXPECT_EQ(text_of(scene.count.get()), "No Execution");
  EXPECT_EQ(scene.types->KOI_index_of_selected_item(), 0u);
  EXPECT_FALSE(scene.animate->get_KOI_is_enabled());
  EXPECT_EQ(scene.animate->get_KOI_title()->KOF_utf8_value(), "No Animation");
  EXPECT_EQ(scene.editor->get_HKE_source_lines()->get_HKE_lines()->length, 0u);
}

// Too short a period is reported and still changes the page: 0.005 is raised to 0.01 and stored.
// "nan" is reported and changes nothing, so the 0.01 from the case before remains. Exactly 0.01 is
// allowed and passes without a message. The order of the cases therefore matters.
TEST(ViewPanels, ThePeriodIsCheckedAndRaisedToItsMinimum) {
  Fetch_Scene scene;
  const struct {
    const char *typed;
    const char *message;
    double stored;
  } cases[] = {{"0.005", HKE_VIEW_PERIOD_TOO_SHORT, 0.01}, {"nan", HKE_VIEW_PERIOD_NOT_A_NUMBER, 0.01},
               {"2.5", nullptr, 2.5}, {"0.01", nullptr, 0.01}};
  for (const auto &c : cases) {
    type_into(scene.period.get(), c.typed);
    scene.editor->HKE_animation_period_action(scene.period.get());
    EXPECT_EQ(scene.layer()->get_KOT_step_interval(), c.stored) << c.typed;
    // The field must show what was stored, not what was typed: after "0.005" it reads 0.01.
    EXPECT_EQ(scene.period->KOI_double_value(), c.stored) << c.typed;
    const std::vector<std::string> messages = scene.take_messages();
    if (c.message) EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.typed;
    else EXPECT_TRUE(messages.empty()) << c.typed;
  }
}

TEST(ViewPanels, RunningTheProgramCountsStepsAndReportsFaultsAfterTheStep) {
  Fetch_Scene scene;
  // A value other than the default of 1, so that a run that reset the interval would be noticed
  // below.
  scene.layer()->set_KOT_step_interval(3);
  scene.run("1 + 2;\n");
  EXPECT_EQ(scene.alert(), "");
  EXPECT_EQ(text_of(scene.count.get()), "Execution Step 1");
  EXPECT_EQ(scene.layer()->get_KOT_step_interval(), 3.0);
  // Executing from the panel performs a single step and must not leave the page animating.
  EXPECT_EQ(scene.layer()->get_KOT_is_animating(), 0);
  // Running a program from the panel must leave the layer with at least this level of protection;
  // a higher one is also accepted.
  EXPECT_GE(scene.layer()->get_KOT_protective_security(), HKE_VIEW_PROGRAM_PROTECTION);

  // The missing operand makes parsing fail, so the alert names a parsing fault and the program is
  // not executed. The text is stored on the layer all the same, without its final line break, and
  // the output tab still has lines to show.
  scene.run("1 + ;\n");
  EXPECT_EQ(scene.alert(), "Parsing Fault");
  EXPECT_EQ(KOF_text(scene.editor->get_HKE_last_alert_message()),
            "The source code parsed with a fault and will not execute until there are zero faults.");
  scene.editor->HKE_show_output_tab();
  EXPECT_GT(scene.editor->get_HKE_node_lines()->get_HKE_lines()->length, 0u);
  EXPECT_EQ(KOF_text(scene.layer()->get_KOT_program_text()), "1 + ;");
}

// The loop sets i back to 0 after each pass, so its condition stays true for good. The node budget
// is what ends it and turns it into an execution fault; without the budget the test would hang.
TEST(ViewPanels, AProgramThatNeverEndsStopsAtItsBudget) {
  // The budget is shared by all scripts, so the old value is kept and put back at the end. The
  // check in between does not leave the test when it fails, so the restore is still reached.
  const uint64_t saved = KOM_script_node_budget();
  KOM_set_script_node_budget(20000);
  Fetch_Scene scene;
  scene.run("int i; for (i = 0; i < 1; i = 0) { }\n");
  EXPECT_EQ(scene.alert(), "Execution Fault");
  KOM_set_script_node_budget(saved);
}

// The kind is fixed when the facility is made, so each kind gets a scene of its own. Kind 1 may
// press the button and kind 2, the served user, may not.
TEST(ViewPanels, OnlyAServedUserFindsTheFetchButtonDisabled) {
  for (uint32_t kind : {1u, 2u}) {
    Fetch_Scene scene(kind);
    scene.editor->HKE_update_controls();
    EXPECT_EQ(scene.fetch->get_KOI_is_enabled(), kind == 1 ? 1 : 0) << kind;
  }
}

// ---- Print ----

struct Print_Scene : Panel_Scene<HKE_Graphic_View_Print_Editor> {
  ZQ_Ref<KOI_Text_Field> x_min = field(), y_min = field(), width = field(), height = field(), first = field(),
                         last = field(), scale = field(), left = field(), right = field(), top = field(),
                         bottom = field(), rectangle = field(), label = field();
  ZQ_Ref<KOI_Pop_Up_Button> type = made<KOI_Pop_Up_Button>(), orientation = made<KOI_Pop_Up_Button>(),
                            across = made<KOI_Pop_Up_Button>(), copies = made<KOI_Pop_Up_Button>(),
                            border = made<KOI_Pop_Up_Button>(), pagination = made<KOI_Pop_Up_Button>();
  ZQ_Ref<KOI_Button> all = made<KOI_Button>();
  // Fills the pop-ups before the final refresh, because the refresh selects entries by position
  // and needs them to exist. The order of the titles therefore has meaning, and the ten counts set
  // the highest number that the across and copies pop-ups can show.
  explicit Print_Scene(uint32_t kind = 1) : Panel_Scene(kind) {
    HKE_Graphic_View_Print_Editor *e = editor.get();
    e->imageable_x_minimum_text_field = x_min.get();
    e->imageable_y_minimum_text_field = y_min.get();
    e->imageable_width_text_field = width.get();
    e->imageable_height_text_field = height.get();
    e->imageable_rectangle_text_field = rectangle.get();
    e->first_sheet_text_field = first.get();
    e->last_sheet_text_field = last.get();
    e->scale_factor_text_field = scale.get();
    e->left_margin_text_field = left.get();
    e->right_margin_text_field = right.get();
    e->top_margin_text_field = top.get();
    e->bottom_margin_text_field = bottom.get();
    e->inter_sheet_label = label.get();
    e->print_info_type_pub = type.get();
    e->orientation_pub = orientation.get();
    e->images_across_pub = across.get();
    e->number_of_copies_pub = copies.get();
    e->border_type_pub = border.get();
    e->horizontal_pagination_pub = pagination.get();
    e->print_all_sheets_button = all.get();
    static const char *const types[] = {"Whole View", "Tiled View", "Printer Paginated", "Image (Other)"};
    HKE_view_fill_popup(type.get(), types, 4);
    static const char *const orientations[] = {"Portrait", "Landscape"};
    HKE_view_fill_popup(orientation.get(), orientations, 2);
    static const char *const counts[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    HKE_view_fill_popup(across.get(), counts, 10);
    HKE_view_fill_popup(copies.get(), counts, 10);
    static const char *const borders[] = {"None", "Absolute", "Relative"};
    HKE_view_fill_popup(border.get(), borders, 3);
    static const char *const paginations[] = {"Auto", "Fit", "Clip"};
    HKE_view_fill_popup(pagination.get(), paginations, 3);
    e->HKE_refresh_tab();
  }
  KOT_Print_Info *info() { return editor->get_HKE_print_info(); }
  // Gives an empty string when nothing is selected or the item has no title, so a test fails on a
  // plain text comparison instead of on a null pointer.
  std::string item(KOI_Pop_Up_Button *popup) {
    KOI_Menu_Item *selected = popup->KOI_selected_item();
    return selected && selected->get_KOI_title() ? selected->get_KOI_title()->KOF_utf8_value() : std::string();
  }
};

TEST(ViewPanels, ANewDocumentShowsThePrintDefaults) {
  Print_Scene scene;
  ASSERT_NE(scene.info(), nullptr);
  // The panel works on the document's own print record, not on a copy, so values stored by the
  // actions are at once the document's.
  EXPECT_EQ(scene.document->get_KOTN_print_info(), scene.info());
  EXPECT_EQ(scene.item(scene.type.get()), "Whole View");
  EXPECT_EQ(scene.item(scene.orientation.get()), "Portrait");
  EXPECT_EQ(scene.item(scene.pagination.get()), "Auto");
  EXPECT_EQ(scene.item(scene.copies.get()), "1");
  EXPECT_EQ(scene.item(scene.border.get()), "None");
  // The field counts sheets from 1 while the record counts from 0, so the default first page of 0
  // is shown as "1". An empty last sheet means that no end has been set.
  EXPECT_EQ(HKE_view_field_text(scene.first.get()), "1");
  EXPECT_EQ(HKE_view_field_text(scene.last.get()), "");
  EXPECT_EQ(scene.left->KOI_double_value(), 0);
  EXPECT_EQ(scene.scale->KOI_double_value(), 1);
  EXPECT_EQ(scene.all->get_KOI_state(), 1);
  // The number of images across has no use for the whole view, the default type, so its pop-up is
  // off.
  EXPECT_FALSE(scene.across->get_KOI_is_enabled());
}

TEST(ViewPanels, PrintFieldsRefuseWhatCannotBePrinted) {
  Print_Scene scene;
  // A copy taken before any typing, used to prove that a refused value changes nothing and that an
  // accepted one moves just one edge.
  const KOT_Rectangle imageable = scene.info()->imageable_rect;
  type_into(scene.x_min.get(), "0");
  scene.editor->HKE_imageable_field_action(scene.x_min.get());
  EXPECT_EQ(scene.take_messages(),
            std::vector<std::string>{"The value must be greater than or equal to at least 1 point.\n"});
  EXPECT_EQ(scene.info()->imageable_rect.minimum.x, imageable.minimum.x);
  type_into(scene.x_min.get(), "1");
  scene.editor->HKE_imageable_field_action(scene.x_min.get());
  EXPECT_EQ(scene.info()->imageable_rect.minimum.x, 1);
  // Raising or lowering the X minimum keeps the opposite edge in place, so the width changes with
  // it.
  EXPECT_EQ(scene.info()->imageable_rect.maximum.x, imageable.maximum.x);

  // An empty last sheet is allowed and sets no upper limit. The first sheet must parse as a
  // number, be above zero and not exceed the last sheet if there is one; equal values are within
  // the wording of the message.
  const struct {
    const char *first, *last;
    const char *message;  // nil: stored
  } sheets[] = {{"3", "2", "The first sheet index must be less than or equal to the last sheet index.\n"},
                {"0", "", "The first sheet index must be greater than zero.\n"},
                {"x", "", "The first sheet index must be a valid positive number.\n"},
                {"4", "", nullptr}};
  for (const auto &c : sheets) {
    type_into(scene.first.get(), c.first);
    type_into(scene.last.get(), c.last);
    scene.editor->HKE_first_sheet_action(scene.first.get());
    const std::vector<std::string> messages = scene.take_messages();
    if (c.message) {
      EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.first;
      // Still the default, because the refused cases run before the accepted one.
      EXPECT_EQ(scene.info()->first_page, 0) << c.first;
    } else {
      EXPECT_TRUE(messages.empty());
      // The typed sheet 4 is stored as 3, since the record counts from zero.
      EXPECT_EQ(scene.info()->first_page, 3);
    }
  }
  // A negative bottom margin is found before a negative right one; Apply
  // stores nothing then.
  type_into(scene.right.get(), "-1");
  type_into(scene.bottom.get(), "-2");
  // Valid by itself and typed beside the bad margins, so that an Apply that stored part of the
  // fields would show up as a changed scale.
  type_into(scene.scale.get(), "2");
  scene.editor->HKE_apply_action(nullptr);
  EXPECT_EQ(scene.take_messages(),
            std::vector<std::string>{"The bottom margin must be greater than or equal to zero.\n"});
  EXPECT_EQ(scene.info()->scale, 1.0f);
}

// A count is shown by the entry with that number and is held within the list: 12 exceeds the ten
// entries and shows "10", 0 is below the first and shows "1", and 3 selects the third.
TEST(ViewPanels, StoredCountsShowTheirItem) {
  Print_Scene scene;
  const struct {
    int32_t stored;
    const char *shown;
  } cases[] = {{12, "10"}, {0, "1"}, {3, "3"}};
  // A new document leaves the images across pop-up off. With this variant it must be on, which the
  // last line of the test checks.
  scene.info()->variant = 2;
  for (const auto &c : cases) {
    scene.info()->pages_across = c.stored;
    scene.info()->copies = c.stored;
    // The record was changed directly, so both show methods have to be called before the pop-ups
    // are read.
    scene.editor->HKE_show_images_across();
    scene.editor->HKE_show_number_of_copies();
    EXPECT_EQ(scene.item(scene.across.get()), c.shown) << c.stored;
    EXPECT_EQ(scene.item(scene.copies.get()), c.shown) << c.stored;
  }
  EXPECT_TRUE(scene.across->get_KOI_is_enabled());
}

// Puts the engine's kind of pop-up into an outlet that otherwise holds a toolkit pop-up. The
// editor must make itself its delegate, answer to the delegate method by name, and let the item
// through.
TEST(ViewPanels, ThePrintPanelAnswersForItsPopUpsAndOffersEveryItem) {
  Print_Scene scene;
  ZQ_Ref<HK_Popup_Button_Qualifier> orientation(
      static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init()));
  scene.editor->orientation_pub = orientation.get();
  scene.editor->HKE_update_controls();
  EXPECT_EQ(orientation->get_HK_delegate(), scene.editor.get());
  // The method is looked up by its registered name, so defining it in C++ is not enough: it must
  // also be known under exactly this string, or the pop-up would not find it.
  EXPECT_TRUE(scene.editor->KOF_responds_to_selector(KOF_selector_from_name("HK_control:should_include_item:at_index:flags:")));
  EXPECT_EQ(scene.editor->HK_control_should_include_item_at_index_flags(orientation.get(), nullptr, 1, 0), 1);
  // Puts back the scene's own pop-up, because the local one is destroyed before the scene and its
  // editor.
  scene.editor->orientation_pub = scene.orientation.get();
}

TEST(ViewPanels, PrintingAMagnifiedPageAsksToDemagnify) {
  Print_Scene scene;
  HK_Magnification *zoom = static_cast<HK_Page_Layer *>(scene.page)->get_HK_magnification();
  // Magnified with history, so the history holds two entries before printing is tried.
  zoom->HK_magnify_with_history_factor(1, 2.0);
  scene.editor->HKE_print_action(nullptr);
  EXPECT_EQ(KOF_text(scene.editor->get_HKE_last_alert_title()), "Change Magnification");
  // The action stops at the question: no printing object is created while the alert waits for an
  // answer.
  EXPECT_EQ(scene.document->get_KOTN_printing(), nullptr);
  // Stands for the alert's answer, so the test can call the end method itself without a user.
  // Result 1 leaves the page at a factor of 2, and result 2 brings it back to 1.
  ZQ_Ref<KOT_Answer_Callback> ok(static_cast<KOT_Answer_Callback *>((new KOT_Answer_Callback)->KOF_init()));
  ok->set_KOT_result_code(1);
  scene.editor->HKE_print_alert_did_end(ok.get());
  EXPECT_EQ(zoom->get_HK_magnification_factor(), 2.0);
  ZQ_Ref<KOT_Answer_Callback> demagnify(static_cast<KOT_Answer_Callback *>((new KOT_Answer_Callback)->KOF_init()));
  demagnify->set_KOT_result_code(2);
  scene.editor->HKE_print_alert_did_end(demagnify.get());
  EXPECT_EQ(zoom->get_HK_magnification_factor(), 1.0);
  // Demagnifying adds a third entry instead of removing the second: 1, 2, then 1 again. The user
  // can therefore still go back to the magnification from before printing.
  EXPECT_EQ(zoom->get_HK_magnification_history()->length, 3u);
}

// For a facility of kind 2 the action must create no printing object on the document, as the
// printing is left to the browser.
TEST(ViewPanels, ServedUsersAskTheBrowserToPrint) {
  Print_Scene scene(2);
  scene.editor->HKE_print_action(nullptr);
  EXPECT_EQ(scene.document->get_KOTN_printing(), nullptr);
}

// These helpers work on plain numbers, so no scene is needed. State 77 has no text of its own and
// checks the fallback message.
TEST(ViewPanels, PrintErrorsAreToldByRunState) {
  const struct {
    uint32_t state;
    const char *message;
  } cases[] = {{5, "There are no printable graphics. If you wish to print a blank page then at least make the "
                   "background printable."},
               {2, "Printing Cancelled."},
               {77, "Unknown printer error."}};
  for (const auto &c : cases) EXPECT_STREQ(HKE_print_error_text(c.state), c.message);
  EXPECT_EQ(HKE_print_inter_sheet_text(1, 1, 1, 1), "Whole View (Inter Sheet Not Used)");
  EXPECT_EQ(HKE_print_inter_sheet_text(2, 4, 1, 3), "Inter Sheet - 4 Tiles;3 Available Pages");
  EXPECT_EQ(HKE_print_inter_sheet_text(4, 1, 1, 1), "Image (Determined By Imaging)");
}

TEST(ViewPanels, PrintWritesOnePageOfTheViewsSize) {
  ZQ_Temporary_Folder folder("hke_view_print");
  ZQ_Ref<KOF_String> out(KOF_new_string(folder.path().c_str()));
  // The output folder is a setting of the printing class, not of one document, so it is cleared
  // again at the end, while the string and the temporary folder still exist.
  KOT_Printing::set_KOT_output_folder(out.get());
  {
    // The window outlives the document that shows it.
    ZQ_Ref<KOT_Platform_Window> window(static_cast<KOT_Platform_Window *>(
        (new KOT_Platform_Window)
            ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{10, 20}, {410, 320}}, 15, 2, 0)));
    // Closing the window must not release it, because the reference above still holds it and will
    // let go of it later.
    window->set_KOI_will_release_when_closed(0);
    // The inner block ends the scene, and with it the document, before the window goes.
    Print_Scene scene;
    scene.document->set_KOTN_window(window.get());
    scene.editor->HKE_print_action(nullptr);
    auto *helper = dynamic_cast<KOT_Printing *>(scene.document->get_KOTN_printing());
    ASSERT_NE(helper, nullptr);
    // The finished helper no longer points back at the editor, so it cannot call a delegate that
    // may be gone before it.
    EXPECT_EQ(helper->get_KOT_delegate(), nullptr);
    // The run is complete by the time the action returns, so the file can be opened straight away
    // without waiting.
    ASSERT_EQ(helper->get_KOT_run_state(), HKE_PRINT_RUN_DONE);
    EXPECT_EQ(KOF_text(scene.editor->get_HKE_last_alert_title()), "");
    const std::string pdf = helper->KOT_last_output_path();
    EXPECT_EQ(ZQP_pdf_file_page_count(pdf), 1);
  }
  KOT_Printing::set_KOT_output_folder(nullptr);
}

}  // namespace view_panels_test

namespace view_panels_test {

// Writes the layouts to a temporary folder, then checks that each file exists and that its list of
// names contains those the panel needs. A name missing from the list would leave the matching
// outlet unconnected. The lists here are samples, so extra names in a layout are fine, and an
// empty one checks just the file.
TEST(ViewPanels, EveryPanelLayoutIsWrittenWithTheNamesItsPanelBinds) {
  ZQ_Temporary_Folder folder("hke_view_templates");
  ZQ_Ref<KOF_String> path(KOF_new_string(folder.path().c_str()));
  ASSERT_EQ(HKE_write_view_panel_templates(path.get()), 1);
  const struct {
    const char *layout;
    std::vector<std::string> needed;
  } cases[] = {{"HKFE_Graphic_View_Print_Editor", {"print_button", "defaults_pub", "inter_sheet_label"}},
               {"HKFE_Magnifier_Editor", {"magnify_1_button", "magnify_10_button", "magnify_text_field"}},
               {"HKFE_Graphic_View_Fetch_Editor_Program", {"fetch_button", "source_code_table"}},
               {"HKFE_Graphic_View_Metadata", {"title_text_field", "description_text_view", "apply_button"}},
               {"HKFE_Application_Editor_Main",
                {"interface_theme_type_pub", "recent_documents_maximum_pub", "export_dpi_text_field",
                 "export_dpi_stepper", "export_compression_factor_slider",
                 "does_chart_tasks_standalone_inspector_button"}},
               {"HKFE_Application_Editor_Client",
                {"custom_cloud_host_name_text_field", "agent_type_pub", "agent_style_type_pub", "system_type_pub",
                 "language_type_pub"}},
               {"HKFE_Application_Console_Editor", {"log_text_view", "show_all_button", "clear_button"}},
               {"HKFE_Application_Copy_Service_Editor",
                {"representation_label", "representation_text_view", "show_button", "clear_button",
                 "apply_button"}},
               {"HKF_Application_Overview", {}},
               {"HKF_Application_Console_Overview", {}},
               {"HKF_Application_Copy_Service_Overview", {}}};
  // The loop below uses one index for both the templates and this table, so the count must agree
  // or it would read past the end. A new template needs a row here, at the same position as in the
  // template list.
  ASSERT_EQ(HKE_VIEW_PANEL_TEMPLATE_COUNT, 11u);
  for (uint32_t i = 0; i < HKE_VIEW_PANEL_TEMPLATE_COUNT; ++i) {
    const auto &c = cases[i];
    ASSERT_STREQ(HKE_view_panel_template_name_at(i), c.layout);
    EXPECT_TRUE(std::filesystem::exists(folder.file(std::string(c.layout) + ".zqibook"))) << c.layout;
    std::vector<std::string> names;
    // The names come as an array of C strings ended by a null pointer, not with a length.
    for (const char *const *n = HKE_view_panel_template_names_of(i); *n; ++n) names.emplace_back(*n);
    for (const std::string &name : c.needed)
      EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << c.layout << " " << name;
  }
}

}  // namespace view_panels_test

// ---- Copy service ----

#include "editors/view/hke_application_copy_service_editor.h"
#include "engine/documents/hk_engine_preferences.h"
#include "toolkit/coding/kot_copy_service.h"

namespace view_panels_test {

// Has no page: the object being edited is the engine's edit companion itself. Member order matters
// as in Panel_Scene, with the run mode and facility scope first and the editor released before the
// companion it is attached to.
struct Copy_Service_Scene {
  Editing_Mode mode;
  Shared_Facility_Scope shared;
  ZQ_Ref<HK_Screen_User_Facility> facility;
  ZQ_Ref<HK_Engine_Edit_Companion> companion;
  ZQ_Ref<HKE_Application_Copy_Service_Editor> editor;
  ZQ_Ref<KOI_Text_Field> label = field();
  ZQ_Ref<KOI_Scroll_Text_View> text = made<KOI_Scroll_Text_View>();
  // The companion's layers are made before the editor attaches to it. The outlets are also set
  // before the attach here, unlike in Panel_Scene, so the editor has its controls from the start.
  explicit Copy_Service_Scene(uint32_t kind) : facility((new HK_Screen_User_Facility)->KOT_init_with_kind(kind)) {
    companion = ZQ_Ref<HK_Engine_Edit_Companion>(static_cast<HK_Engine_Edit_Companion *>(
        (new HK_Engine_Edit_Companion)->KOT_init_with_user_facility(facility.get())));
    companion->KOT_make_layers();
    editor = ZQ_Ref<HKE_Application_Copy_Service_Editor>(static_cast<HKE_Application_Copy_Service_Editor *>(
        (new HKE_Application_Copy_Service_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    editor->representation_label = label.get();
    editor->representation_text_view = text.get();
    editor->KOT_attach_to_graphic(companion.get());
  }
  // Changes just the text on screen; HKE_apply_representation is what takes it over into the copy
  // service.
  void type(const char *typed) {
    ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(typed));
    text->KOI_update_to_widestring(value.get());
  }
  std::string shown() { return text->KOI_widestring()->KOF_utf8_value(); }
};

// The label uses the plural for one character as well, so "a" gives "Representation (1
// characters)", and it has separate wording for no text at all.
TEST(ViewPanels, TheCopyServiceLabelCountsCharactersWithoutASingular) {
  Copy_Service_Scene scene(KOT_FACILITY_REMOTE);
  ASSERT_EQ(scene.editor->get_KOT_edited_object(), scene.companion.get());
  const struct {
    const char *typed;
    const char *label;
  } cases[] = {{"abc", "Representation (3 characters)"},
               {"a", "Representation (1 characters)"},
               {"", "Representation (No String To Show)"}};
  for (const auto &c : cases) {
    scene.type(c.typed);
    scene.editor->HKE_apply_representation(nullptr);
    EXPECT_EQ(text_of(scene.label.get()), c.label) << c.typed;
    // Replaces the text on screen, so that the show action has to fetch the applied text again;
    // otherwise the check would pass on what was left in the view.
    scene.type("overwritten");
    scene.editor->HKE_show_representation(nullptr);
    EXPECT_EQ(scene.shown(), c.typed);
    EXPECT_EQ(text_of(scene.label.get()), c.label) << c.typed;
  }
}

// Both scenes are alive at once, each with its own remote facility. The second user must see
// nothing after the first has applied a text, and after both have applied, each must read back its
// own. A store shared by the two would show "second user" in both.
TEST(ViewPanels, EachServedUserReadsBackOnlyTheTextItApplied) {
  Copy_Service_Scene first(KOT_FACILITY_REMOTE), second(KOT_FACILITY_REMOTE);
  first.editor->HKE_refresh_tab();
  EXPECT_EQ(KOF_text(first.editor->get_HKE_last_alert_message()), HKE_COPY_SERVICE_EMPTY_SERVER);
  first.type("first user");
  first.editor->HKE_apply_representation(nullptr);
  second.editor->HKE_refresh_tab();
  EXPECT_EQ(second.shown(), "");
  second.type("second user");
  second.editor->HKE_apply_representation(nullptr);
  first.editor->HKE_refresh_tab();
  second.editor->HKE_refresh_tab();
  EXPECT_EQ(first.shown(), "first user");
  EXPECT_EQ(second.shown(), "second user");
  // The first refresh left a message about an empty server; a refresh that finds text has to clear
  // it.
  EXPECT_EQ(KOF_text(first.editor->get_HKE_last_alert_message()), "");
  first.editor->HKE_clear_representation(nullptr);
  EXPECT_EQ(first.shown(), "");
  EXPECT_EQ(text_of(first.label.get()), "Representation (No String To Show)");
  // The same code, 4, is worded by the kind of user: the server text was seen above for a remote
  // one, and the local text is expected here. Code 3 stands for a failure.
  EXPECT_STREQ(HKE_copy_service_alert_message(4, KOT_FACILITY_LOCAL), HKE_COPY_SERVICE_EMPTY_LOCAL);
  EXPECT_STREQ(HKE_copy_service_alert_message(3, KOT_FACILITY_REMOTE), HKE_COPY_SERVICE_FAILED);
}

}  // namespace view_panels_test

// ---- Console ----

#include "editors/view/hke_application_console_editor.h"

namespace view_panels_test {

// The console opens on the latest report alone, shows the whole log on request, and after a clear
// goes back to its placeholder text. Clearing empties the log but not the edit object's last
// message, so the console has to remember that this message has already been cleared and not show
// it again.
TEST(ViewPanels, AReportedMessageOpensTheConsoleOnItAloneAndClearKeepsIt) {
  // Used for its facility and companion; its copy service editor plays no part here.
  Copy_Service_Scene place(KOT_FACILITY_LOCAL);
  ZQ_Ref<HKE_Application_Console_Editor> console(static_cast<HKE_Application_Console_Editor *>(
      (new HKE_Application_Console_Editor)->KOT_init_with_user_facility_index(place.facility.get(), 0)));
  ZQ_Ref<KOI_Scroll_Text_View> log = made<KOI_Scroll_Text_View>();
  ZQ_Ref<KOI_Button> show_all = made<KOI_Button>(), clear = made<KOI_Button>();
  console->log_text_view = log.get();
  console->show_all_button = show_all.get();
  console->clear_button = clear.get();
  console->KOT_attach_to_graphic(place.companion.get());
  ASSERT_NE(console->get_HKE_edit_object(), nullptr);
  auto shown = [&] { return log->KOI_widestring()->KOF_utf8_value(); };
  console->HKE_refresh_tab();
  EXPECT_EQ(shown(), HKE_CONSOLE_EMPTY);
  EXPECT_FALSE(clear->get_KOI_is_enabled());

  // Both reports arrive before the console is refreshed, so the check that follows proves that it
  // picks the last one instead of joining them.
  for (const char *message : {"First line.\n", "Second line.\n"}) {
    ZQ_Ref<KOF_String> text(KOF_new_string(message));
    place.companion->KOT_report_message_at_view(text.get(), nullptr);
  }
  console->HKE_refresh_tab();
  EXPECT_EQ(shown(), "Second line.\n");
  EXPECT_TRUE(show_all->get_KOI_is_enabled());
  EXPECT_TRUE(clear->get_KOI_is_enabled());
  console->HKE_show_all_messages(show_all.get());
  EXPECT_EQ(shown(), "First line.\nSecond line.\n");
  // With the full log on screen there is nothing more to show, so the button turns off, while
  // clearing stays possible.
  EXPECT_FALSE(show_all->get_KOI_is_enabled());

  console->HKE_clear_console(clear.get());
  EXPECT_EQ(shown(), HKE_CONSOLE_EMPTY);
  EXPECT_FALSE(clear->get_KOI_is_enabled());
  EXPECT_EQ(console->get_HKE_edit_object()->get_KOT_last_message()->KOF_utf8_value(), "Second line.\n");
  // A later report is shown again.
  ZQ_Ref<KOF_String> later(KOF_new_string("Third line.\n"));
  place.companion->KOT_report_message_at_view(later.get(), nullptr);
  console->HKE_refresh_tab();
  EXPECT_EQ(shown(), "Third line.\n");
  EXPECT_TRUE(clear->get_KOI_is_enabled());
}

}  // namespace view_panels_test

// ---- Application preferences: export resolution ----

#include "editors/view/hke_application_editor.h"
#include "engine/controls/hk_stepper_behavior.h"

namespace view_panels_test {

TEST(ViewPanels, TheExportResolutionTakesOnlyWholeNumbersFromTenTo1200) {
  Copy_Service_Scene place(KOT_FACILITY_LOCAL);
  auto *preferences = dynamic_cast<HK_Engine_Preferences *>(place.companion->get_KOT_application_edit_object());
  ASSERT_NE(preferences, nullptr);
  preferences->stores_changes = 0;  // nothing is written to the user defaults here
  ZQ_Ref<HKE_Application_Editor> editor(static_cast<HKE_Application_Editor *>(
      (new HKE_Application_Editor)->KOT_init_with_user_facility_index(place.facility.get(), 0)));
  ZQ_Ref<KOI_Text_Field> dpi = field();
  ZQ_Ref<HK_Stepper_Behavior> stepper{
      static_cast<HK_Stepper_Behavior *>((new HK_Stepper_Behavior)->HK_init_with_public_graphic(nullptr))};
  // The stepper's range is wider than the 10 to 1200 the editor accepts, so values outside those
  // limits can reach the editor and its own check is what refuses them.
  stepper->set_HK_control_minimum(0);
  stepper->set_HK_control_maximum(2000);
  editor->export_dpi_text_field = dpi.get();
  editor->export_dpi_stepper = stepper.get();
  editor->KOT_attach_to_graphic(place.companion.get());
  // A known starting value within the range, which the refused entries must leave in place.
  preferences->set_HK_export_dpi(600);
  // Both limits are accepted and blanks around a number are ignored. 4294967306 is 2 to the power
  // of 32 plus 10: cut down to 32 bits it would turn into a valid 10, so the range must be checked
  // before the number is narrowed.
  const struct {
    const char *typed;
    uint32_t stored;
  } typed[] = {{"9", 600},   {"1201", 600}, {"-5", 600},  {"abc", 600}, {"nan", 600},
               {"4294967306", 600}, {"10", 10}, {"1200", 1200}, {" 300 ", 300}};
  for (const auto &c : typed) {
    type_into(dpi.get(), c.typed);
    editor->HKE_set_export_dpi(dpi.get());
    EXPECT_EQ(preferences->get_HK_export_dpi(), c.stored) << c.typed;
    // Field and stepper both go back to the stored value, after a refused entry too, so the two
    // controls stay in step with the preference.
    EXPECT_EQ(HKE_view_field_text(dpi.get()), std::to_string(c.stored)) << c.typed;
    EXPECT_EQ(stepper->get_HK_control_value(), double(c.stored)) << c.typed;
  }
  // Stepper values may have a fraction, which is cut off, not rounded: 10.7 gives 10 and 1199.9
  // gives 1199. The range is checked before the cut, so 1200.5 is refused although its whole part
  // would be allowed. The first two cases keep the 300 left by the typed values.
  const struct {
    double value;
    uint32_t stored;
  } stepped[] = {{9.9, 300}, {1200.5, 300}, {10.7, 10}, {1199.9, 1199}};
  for (const auto &c : stepped) {
    stepper->set_HK_control_value(c.value);
    // One action serves both controls; the sender decides whether the text or the stepper's value
    // is read.
    editor->HKE_set_export_dpi(stepper.get());
    EXPECT_EQ(preferences->get_HK_export_dpi(), c.stored) << c.value;
  }
}

}  // namespace view_panels_test

// ---- Print: the page layout panel ----

#include "platform/ui/panels/zqp_file_panel.h"

namespace view_panels_test {

TEST(ViewPanels, ThePageLayoutPanelRunsOnTheRecordAndOnlyAConfirmedPanelMarksTheDocument) {
  Print_Scene scene;
  ZQ_Ref<KOI_Pop_Up_Button> printer = made<KOI_Pop_Up_Button>();
  static const char *const kinds[] = {"Page Layout", "View Size", "Custom"};
  HKE_view_fill_popup(printer.get(), kinds, 3);
  scene.editor->printer_type_pub = printer.get();
  // Selects the "Page Layout" entry, which makes the action open the panel.
  HKE_shape_show_popup_index(printer.get(), 0);
  // The queue of prepared answers is shared, so leftovers are removed before the test and again at
  // its end.
  ZQP_file_panel_clear_answers();
  for (const bool confirmed : {false, true}) {
    // Cleared on each pass, so the flag tells what this one panel did.
    scene.document->set_KOTN_is_changed(0);
    // The answer has to be queued before the action, because the panel runs inside it. A list
    // without paths stands for a confirmation, since a page layout panel has no file to return.
    if (confirmed) ZQP_file_panel_queue_paths({});
    else ZQP_file_panel_queue_cancel();
    scene.editor->HKE_printer_type_action(printer.get());
    // The panel took its answer and told the inspector by name.
    EXPECT_EQ(ZQP_file_panel_pending_answers(), 0u) << confirmed;
    EXPECT_EQ(scene.document->get_KOTN_is_changed() != 0, confirmed);
  }
  EXPECT_TRUE(scene.info()->get_KOT_has_system_print_info());
  ZQP_file_panel_clear_answers();
}

}  // namespace view_panels_test

// ---- Application preferences: the rest of the inspector ----

#include "editors/hke_start.h"
#include "editors/datagraphics/hke_table_editor.h"
#include "editors/online/hke_application_start_editor.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/files/kof_preferences.h"
#include "toolkit/model/editors/kot_editor_information.h"

namespace view_panels_test {

// Wraps Copy_Service_Scene for its facility and companion and adds the application editor. The
// place comes first, so the editor is released before the companion whose preferences it edits.
struct Application_Scene {
  Copy_Service_Scene place;
  HK_Engine_Preferences *preferences = nullptr;
  ZQ_Ref<HKE_Application_Editor> editor;
  // The preferences are the companion's edit object, borrowed and not owned. Tabs are built here,
  // but attaching is left to attach(), so that a test can connect its controls first.
  explicit Application_Scene(uint32_t kind) : place(kind) {
    preferences = dynamic_cast<HK_Engine_Preferences *>(place.companion->get_KOT_application_edit_object());
    preferences->stores_changes = 0;
    editor = ZQ_Ref<HKE_Application_Editor>(static_cast<HKE_Application_Editor *>(
        (new HKE_Application_Editor)->KOT_init_with_user_facility_index(place.facility.get(), 0)));
    if (editor->get_HKE_tab_host()) editor->get_HKE_tab_host()->is_hosted = 0;
    editor->HKE_build_tabs();
  }
  void attach() { editor->KOT_attach_to_graphic(place.companion.get()); }
};

// A stored value that matches no entry falls back to the first one, and choosing an entry stores
// that entry's own value. The two directions need not agree, so the tests check them apart.
TEST(ViewPanels, TheApplicationPopUpsShowAndStoreTheValuesTheirEntriesStandFor) {
  Application_Scene scene(KOT_FACILITY_LOCAL);
  ZQ_Ref<KOI_Pop_Up_Button> recent = made<KOI_Pop_Up_Button>(), theme = made<KOI_Pop_Up_Button>(),
                            representation = made<KOI_Pop_Up_Button>();
  ZQ_Ref<KOI_Text_Field> dpi = field();
  HKE_Application_Editor *e = scene.editor.get();
  e->recent_documents_maximum_pub = recent.get();
  e->interface_theme_type_pub = theme.get();
  e->export_representation_type_pub = representation.get();
  e->export_dpi_text_field = dpi.get();  // the "Main" page is the one loaded
  scene.attach();
  e->HKE_update_controls();
  ASSERT_NE(scene.preferences->get_KOT_integer_formatter(), nullptr);
  EXPECT_EQ(dpi->get_KOI_formatter(), scene.preferences->get_KOT_integer_formatter());
  // The pop-ups were created empty; the editor fills them itself.
  EXPECT_EQ(recent->KOI_number_of_items(), 3u);
  EXPECT_EQ(representation->KOI_number_of_items(), 6u);
  // The entries stand for 5, 15 and 20. A stored 12 matches none and shows entry 0, and sending
  // the action with that entry then stores 5, while 15 and 20 come back unchanged.
  const struct {
    uint32_t stored, shown, chosen_stores;
  } cases[] = {{12, 0, 5}, {20, 2, 20}, {15, 1, 15}, {5, 0, 5}};
  for (const auto &c : cases) {
    scene.preferences->set_KOT_recent_documents_maximum(c.stored);
    e->HKE_refresh_tab();
    EXPECT_EQ(HKE_shape_popup_index(recent.get()), c.shown) << c.stored;
    e->HKE_set_recent_documents_maximum(recent.get());
    EXPECT_EQ(scene.preferences->get_KOT_recent_documents_maximum(), c.chosen_stores) << c.stored;
  }
  // Types 2, 3 and 4 map to entries 0, 1 and 2; the unknown 7 shows the first entry.
  for (const auto &[type, entry] : std::vector<std::pair<uint32_t, uint32_t>>{{4, 2}, {3, 1}, {2, 0}, {7, 0}}) {
    scene.preferences->set_KOT_interface_theme_type(type);
    e->HKE_show_interface_theme();
    EXPECT_EQ(HKE_shape_popup_index(theme.get()), entry) << type;
  }
  // Six codes have an entry of their own to show, and the unknown 9 falls back to the first.
  for (const auto &[code, entry] :
       std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}, {1, 1}, {101, 2}, {204, 3}, {205, 4}, {206, 5}, {9, 0}}) {
    scene.preferences->set_HK_export_representation_type(code);
    e->HKE_show_export_representation();
    EXPECT_EQ(HKE_shape_popup_index(representation.get()), entry) << code;
  }
  // Only the second entry stands for a code of its own.
  HKE_shape_show_popup_index(representation.get(), 4);
  // Entry 4 is what code 205 is shown as, yet choosing it stores 0. The preference held 9 just
  // before, so the 0 proves that a value was written.
  e->HKE_set_export_representation(representation.get());
  EXPECT_EQ(scene.preferences->get_HK_export_representation_type(), 0u);
  HKE_shape_show_popup_index(representation.get(), 1);
  e->HKE_set_export_representation(representation.get());
  EXPECT_EQ(scene.preferences->get_HK_export_representation_type(), 1u);
}

// The four client pop-ups are on for a remote user and off for a local one; the cloud host field
// is the reverse. Actions are called directly, so they are expected to store for both kinds, even
// where the pop-up is off.
TEST(ViewPanels, TheClientPageBelongsToServedUsersAndTheCloudHostToLocalOnes) {
  for (const uint32_t kind : {uint32_t(KOT_FACILITY_LOCAL), uint32_t(KOT_FACILITY_REMOTE)}) {
    Application_Scene scene(kind);
    ZQ_Ref<KOI_Pop_Up_Button> agent = made<KOI_Pop_Up_Button>(), style = made<KOI_Pop_Up_Button>(),
                              system = made<KOI_Pop_Up_Button>(), language = made<KOI_Pop_Up_Button>();
    ZQ_Ref<KOI_Text_Field> host = field();
    HKE_Application_Editor *e = scene.editor.get();
    e->agent_type_pub = agent.get();
    e->agent_style_type_pub = style.get();
    e->system_type_pub = system.get();
    e->language_type_pub = language.get();
    e->custom_cloud_host_name_text_field = host.get();
    scene.attach();
    e->HKE_update_controls();
    e->HKE_refresh_client_tab();
    const bool served = kind == KOT_FACILITY_REMOTE;
    for (KOI_Pop_Up_Button *popup : {agent.get(), style.get(), system.get(), language.get()})
      EXPECT_EQ(popup->get_KOI_is_enabled() != 0, served) << kind;
    EXPECT_EQ(host->get_KOI_is_enabled() != 0, !served) << kind;
    ASSERT_NE(scene.preferences->get_KOT_text_formatter(), nullptr);
    EXPECT_EQ(host->get_KOI_formatter(), scene.preferences->get_KOT_text_formatter()) << kind;
    EXPECT_EQ(system->KOI_number_of_items(), 8u);
    // An unset system type shows "Uninitialized"; choosing "None" sets 0.
    scene.place.facility->resource_kind = 0xFFFFFFFFu;
    e->HKE_refresh_client_tab();
    EXPECT_EQ(HKE_shape_popup_index(system.get()), 0u);
    KOI_Menu_Item *shown = system->KOI_selected_item();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->get_KOI_title()->KOF_utf8_value(), "Uninitialized");
    // Entry 0 is taken by the unset state, so the entries run one ahead of the stored kind here:
    // entry 1 stores 0, and a refresh shows a stored 0 as entry 1 again.
    HKE_shape_show_popup_index(system.get(), 1);
    e->HKE_set_system_type(system.get());
    EXPECT_EQ(scene.place.facility->get_KOF_resource_kind(), 0u);
    e->HKE_refresh_client_tab();
    EXPECT_EQ(HKE_shape_popup_index(system.get()), 1u);
    // The agent pop-up has no such shift: entry 3 stores 3.
    HKE_shape_show_popup_index(agent.get(), 3);
    e->HKE_set_agent_type(agent.get());
    EXPECT_EQ(scene.place.facility->get_KOT_agent_type(), 3u);
  }
}

TEST(ViewPanels, ClearingTheCustomCloudHostRemovesItsEntryAndItsKey) {
  Application_Scene scene(KOT_FACILITY_LOCAL);
  ZQ_Ref<KOI_Text_Field> host = field();
  scene.editor->custom_cloud_host_name_text_field = host.get();
  scene.attach();
  // The preferences' own list, read again after each action, so the editor has to change this list
  // in place.
  KOF_String_List *hosts = scene.preferences->get_KOT_cloud_host_names();
  ASSERT_NE(hosts, nullptr);
  const uint32_t built_in = hosts->length;
  ASSERT_EQ(built_in, 1u);
  ZQ_Ref<KOF_String> key(KOF_new_string("custom_cloud_host_name"));
  KOF_Preferences *defaults = KOF_Preferences::get_KOF_standard_preferences();
  // The second host replaces the first instead of being added: the list stays at two entries, the
  // built-in one at index 0 and the custom one at index 1.
  for (const char *typed : {"first.example.org", "second.example.org"}) {
    type_into(host.get(), typed);
    scene.editor->HKE_set_custom_cloud_host(host.get());
    ASSERT_EQ(hosts->length, 2u) << typed;
    EXPECT_EQ(KOF_text(hosts->elements[1]), typed);
    EXPECT_NE(defaults->KOF_object_for_key(key.get()), nullptr);
  }
  // An empty text means removal. The list entry, the custom name and the stored key must all go,
  // leaving the built-in host alone.
  type_into(host.get(), "");
  scene.editor->HKE_set_custom_cloud_host(host.get());
  EXPECT_EQ(hosts->length, 1u);
  EXPECT_EQ(KOF_text(scene.preferences->get_KOT_custom_cloud_host_name()), "");
  EXPECT_EQ(defaults->KOF_object_for_key(key.get()), nullptr);
}

// Two tabs, the application and the copy service, are closed to a remote user until the login; the
// others stay open. A local user finds all of them open whatever the login flag says.
TEST(ViewPanels, TheAccountEntriesOfAServedUserWaitForTheLogin) {
  for (const uint32_t kind : {uint32_t(KOT_FACILITY_LOCAL), uint32_t(KOT_FACILITY_REMOTE)}) {
    Application_Scene scene(kind);
    scene.attach();
    HK_Popup_Button_Qualifier *tabs = scene.editor->get_KOT_action_menu();
    ASSERT_NE(tabs, nullptr);
    for (const uint8_t logged_in : {0, 1}) {
      scene.preferences->is_logged_in = logged_in;
      // The entries are enabled or disabled when the menu is about to open, so the changed login
      // flag takes effect with this call.
      scene.editor->HK_control_did_begin_panel(tabs);
      const bool open = kind == KOT_FACILITY_LOCAL || logged_in;
      for (uint32_t i = 0; i < HKE_APPLICATION_TAB_COUNT; ++i) {
        const bool account = i == HKE_APPLICATION_TAB_APPLICATION || i == HKE_APPLICATION_TAB_COPY_SERVICE;
        EXPECT_EQ(tabs->HK_item_at_index(i)->get_HK_is_enabled() != 0, account ? open : true)
            << kind << " " << i << " " << int(logged_in);
      }
    }
  }
}

}  // namespace view_panels_test
