// The geometry inspector's Graphic tab on real engine graphics: rotation
// from the field and the stepper (one history entry per drag, about the
// centre taken at the press), the bounds fields' checks and edits, tile
// values and labels, the draw-order label and buttons, locking, and the
// help page's look-up.
#include "editors/framework/hke_bounds_fields.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "editors/framework/hke_draw_order.h"
#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_framework_templates.h"
#include "editors/framework/hke_graphic_geometry_editor.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/framework/hke_template_controls.h"
#include "engine/documents/hk_graphic_document.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/kinds/hk_label.h"
#include "arrays/families/kog_float_point_array.h"
#include "engine/kinds/hk_shape.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/coding/validators/kot_entry_rule.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// An engine edit part that notes the history it records and answers a
// chosen aspect type.
class HKGT_Noting_Edit : public HK_Graphic_Edit {
  ZQ_DECLARE_CLASS(HKGT_Noting_Edit)
 public:
  // Pairs of title and type in call order. Tests that expect a refused edit check that this stays
  // empty, and tests of a drag check that it holds a single entry.
  std::vector<std::pair<std::string, uint32_t>> recorded;
  // Stays 0 unless a test sets it. With 3 the size handler derives the height from the entered
  // width.
  uint32_t aspect = 0;
  // Replaces the base recording altogether: the base method is not called, so the scene builds no
  // real history. A null title is stored as an empty string, which still counts as an entry.
  uint8_t HK_record_history_type(KOF_Widestring *title, uint32_t type) override {
    recorded.emplace_back(title ? title->KOF_utf8_value() : std::string(), type);
    return 1;
  }
  uint32_t get_HK_maintain_aspect_type() override { return aspect; }
};
ZQ_DEFINE_CLASS(HKGT_Noting_Edit, HK_Graphic_Edit, {}, {})

// Application preferences and the message line the inspector reports to.
class HKGT_Message_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(HKGT_Message_Companion)
 public:
  // Held by reference for the life of the companion, while the getter below hands out a plain
  // pointer that must not outlive it.
  ZQ_Ref<KOT_Application_Edit_Object> preferences{static_cast<KOT_Application_Edit_Object *>(
      (new KOT_Application_Edit_Object)->KOT_init_with_master(nullptr))};
  // The view is kept as a bare pointer, which the tests compare with the field they passed in and
  // do not dereference.
  std::vector<std::pair<std::string, ZQ_Root *>> messages;
  ZQ_Root *get_KOT_application_edit_object() override { return preferences.get(); }
  // A null message still adds an entry, with empty text, so the number of entries equals the
  // number of reports.
  void KOT_report_message_at_view(KOF_String *message, ZQ_Root *view) override {
    messages.emplace_back(message ? KOF_text(message) : std::string(), view);
  }
};
ZQ_DEFINE_CLASS(HKGT_Message_Companion, KOT_Application_Companion_Interface, {}, {})

// An edit part of the circle kind ("HKB_Circle").
class HKGT_Circle_Kind_Edit : public KOT_Graphic_Edit {
  ZQ_DECLARE_CLASS(HKGT_Circle_Kind_Edit)
 public:
  // The lambda runs on the first call and its descriptor is kept for the rest of the process, so
  // each call answers the same pointer and no caller should release it.
  static HK_Kind_Descriptor *HK_kind_descriptor() {
    static HK_Kind_Descriptor *made = [] {
      // The lengths are passed beside the texts and must match them: "Quorvel_HK" and "HKB_Circle"
      // both have 10 characters. Renaming either one means changing its number too. The help files
      // of the look-up test are named after the second text.
      auto *descriptor = (new HK_Kind_Descriptor)->HK_init_with_bundle_name_length_variant_count("Quorvel_HK", 10, 3);
      descriptor->selection_image_name->KOF_append_characters_length("HKB_Circle", 10);
      return descriptor;
    }();
    return made;
  }
};
namespace {
// Registers the static function under its name, so that code holding just the class can find it
// through the runtime. The table has to stand before the class definition that takes it as an
// argument.
const ZQ_Method_Entry k_hkgt_circle_kind_class_methods[] = {
    ZQ_METHOD("HK_kind_descriptor", &HKGT_Circle_Kind_Edit::HK_kind_descriptor),
};
}  // namespace
ZQ_DEFINE_CLASS(HKGT_Circle_Kind_Edit, KOT_Graphic_Edit, {}, k_hkgt_circle_kind_class_methods)

namespace geometry_editor_test {

// Pi divided by 180. The edit part holds its angle in radians, so the tests write 10 degrees as 10
// * k_degree, about 0.1745.
constexpr double k_degree = 0.017453292519943295;

KOT_Rectangle rect(double x0, double y0, double x1, double y1) { return KOT_Rectangle{{x0, y0}, {x1, y1}}; }

// A text field that reads and writes numbers through a decimal validator.
struct Number_Field {
  // Declared before the field, so that on destruction the field goes first and the validator it
  // was given as formatter goes after it.
  ZQ_Ref<KOT_Number_Validator> validator{
      static_cast<KOT_Number_Validator *>((new KOT_Number_Validator)->KOF_init_with_value_kind(KOT_NUMBER_KIND_DECIMAL))};
  ZQ_Ref<KOI_Text_Field> field{static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init())};
  Number_Field() { field->set_KOI_formatter(validator.get()); }
  // Changes the field's value without an enter type. No target or action is set up here either, so
  // a test that types this way calls the inspector's handler itself afterwards, with the field as
  // sender.
  void type(const char *text) {
    ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text));
    field->KOI_update_to_widestring_value(wide.get());
  }
  double value() { return field->KOI_double_value(); }
};

// A label graphic with its public object, as a template's label.
struct Public_Label {
  ZQ_Ref<KOT_Graphic_Master> graphic;
  ZQ_Ref<ZQPUBLIC_Graphic> label;
  explicit Public_Label(KOT_Graphic_Master *layer) {
    // The layer is the label's parent, but the label is not added to the layer's graphic list. The
    // ordering tests depend on that: five boxes and one label still read "of 5".
    graphic = ZQ_Ref<KOT_Graphic_Master>(HK_Label::HK_class_information()->HK_new_graphic_with_parent(layer));
    label = ZQ_Ref<ZQPUBLIC_Graphic>(static_cast<ZQPUBLIC_Graphic *>((new ZQPUBLIC_Graphic)->init_HK_with_master(graphic.get())));
  }
  // Reads the text back through the graphic's source part. If the graphic, a label source or its
  // text is absent, a marker text is returned, so the comparison fails with a readable message
  // instead of a crash.
  std::string text() {
    auto *source = graphic ? dynamic_cast<HK_Label_Source *>(graphic->get_KOT_source_part()) : nullptr;
    return source && source->text ? source->text->KOF_utf8_value() : std::string("<no label>");
  }
};

// Boxes in a layer; the inspector edits one of them, whose edit part
// notes its history.
struct Geometry_Scene {
  // Members are destroyed in reverse order, so the editor goes first, then the facility, and the
  // layer with its boxes last. Keep this order when adding members, because the editor is attached
  // to a box and built on the facility.
  ZQ_Ref<HK_Layer> layer{zqt_new_layer()};
  std::vector<ZQT_Box *> boxes;
  ZQT_Box *box = nullptr;
  HKGT_Noting_Edit *edit = nullptr;
  ZQ_Ref<KOT_User_Facility> facility{(new KOT_User_Facility)->KOT_init_with_kind(1)};
  HKGT_Message_Companion *companion = nullptr;
  ZQ_Ref<HKE_Graphic_Geometry_Editor> editor;

  // The index of the edited box must be below the count, since it is used on the vector unchecked;
  // a count of 0 is therefore not allowed. All boxes get the same rectangle, because the tests
  // with several boxes look at their order and not at their places.
  explicit Geometry_Scene(uint32_t count = 1, uint32_t edited = 0, KOT_Rectangle r = rect(0, 0, 100, 50)) {
    for (uint32_t i = 0; i < count; ++i) {
      ZQT_Box *b = zqt_new_box(layer.get(), r);
      layer->get_HK_graphic_list()->HK_add_graphic(b);
      boxes.push_back(b);
    }
    layer->HK_rebuild_part_lists_recompute(1);
    box = boxes[edited];
    // The part is swapped by hand: the old one is remembered, the noting one takes its place, and
    // then the old one is released if there was one. The initial reference of the new part passes
    // to the box, which is why it is not released here.
    KOT_Graphic_Edit *old = box->edit_part;
    edit = static_cast<HKGT_Noting_Edit *>((new HKGT_Noting_Edit)->KOT_init_with_master(box));
    box->edit_part = edit;
    if (old) old->KOF_release();
    companion = static_cast<HKGT_Message_Companion *>((new HKGT_Message_Companion)->KOF_init());
    facility->set_KOT_application_companion(companion);
    // Made after the companion is in place but not yet attached, so a test can connect the fields,
    // steppers and labels it needs before it calls attach().
    editor = ZQ_Ref<HKE_Graphic_Geometry_Editor>(static_cast<HKE_Graphic_Geometry_Editor *>(
        (new HKE_Graphic_Geometry_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
  }
  void attach() { editor->KOT_attach_to_graphic(box); }
  KOT_Rectangle reference() { return box->bounds_part->get_KOT_reference_rectangle(); }
  // Drops the types and keeps the titles, so that a whole history can be compared with a list of
  // texts in one expectation.
  std::vector<std::string> titles() {
    std::vector<std::string> out;
    for (const auto &entry : edit->recorded) out.push_back(entry.first);
    return out;
  }
};

// Compares each edge separately, so a failure tells which one is off. EXPECT_DOUBLE_EQ allows a
// few units in the last place, which suits the whole numbers expected here but not results of
// trigonometry; those use EXPECT_NEAR.
void expect_rect(const KOT_Rectangle &r, double x0, double y0, double x1, double y1) {
  EXPECT_DOUBLE_EQ(r.minimum.x, x0);
  EXPECT_DOUBLE_EQ(r.minimum.y, y0);
  EXPECT_DOUBLE_EQ(r.maximum.x, x1);
  EXPECT_DOUBLE_EQ(r.maximum.y, y1);
}

// The six bounds fields of a scene's inspector.
struct Bounds_Fields {
  // The order is minimum x, minimum y, maximum x, maximum y, width, height. It must agree with the
  // HKE_BOUNDS_ constants, because the index operator below uses such a constant directly as the
  // position, without a range check.
  Number_Field fields[6];
  explicit Bounds_Fields(HKE_Graphic_Geometry_Editor *editor) {
    editor->minimum_x_text_field = fields[0].field.get();
    editor->minimum_y_text_field = fields[1].field.get();
    editor->maximum_x_text_field = fields[2].field.get();
    editor->maximum_y_text_field = fields[3].field.get();
    editor->width_text_field = fields[4].field.get();
    editor->height_text_field = fields[5].field.get();
  }
  Number_Field &operator[](uint32_t kind) { return fields[kind]; }
};

// The text typed into the field and entered with Return, as a served page
// enters it; what the console printed meanwhile.
std::string entered(KOI_Text_Field *field, const char *text) {
  ZQ_Ref<KOF_Widestring> typed((new KOF_Widestring)->KOF_init_from_utf8(text));
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // Return is what makes the field send its action, so a field that has a target and action runs
  // the inspector's handler inside this call, and the handler's output is captured along with the
  // field's own.
  field->KOI_update_to_widestring_value_enter_type(typed.get(), KOI_ENTER_RETURN);
  // The error stream's text is put before the standard output whatever the order of printing, so
  // callers should search for a phrase and not rely on its position. Both captures must be ended
  // here, as Google Test refuses to start a second capture of a stream that is still being
  // captured.
  return ::testing::internal::GetCapturedStderr() + ::testing::internal::GetCapturedStdout();
}

}  // namespace geometry_editor_test

using namespace geometry_editor_test;

TEST(GeometryEditor, TheRecordNamesItsBundleAndTheTabsComeInOrder) {
  Geometry_Scene scene;
  KOT_Editor_Information *information = HKE_Graphic_Geometry_Editor::get_HKE_editor_information();
  ASSERT_NE(information, nullptr);
  // The information record is shared: a second request answers the same object, and further down
  // the editor instance is expected to answer that object as well.
  EXPECT_EQ(information, HKE_Graphic_Geometry_Editor::get_HKE_editor_information());
  EXPECT_EQ(KOF_text(information->get_KOT_bundle_name()), "Quorvel_HKE");
  // The surrogates come before the tabs because the Edit menu is among the things they provide.
  // The menu and the editor must then refer to one tab host, or the menu would act on tabs that
  // are not shown.
  scene.editor->HKE_create_surrogates();
  ASSERT_NE(scene.editor->get_HKE_edit_menu(), nullptr);
  scene.editor->HKE_build_tabs();
  EXPECT_EQ(scene.editor->get_KOT_editor_information(), information);
  EXPECT_EQ(scene.editor->get_HKE_edit_menu()->get_HKE_tab_host(), scene.editor->get_HKE_tab_host());
  KOF_Widestring_List *titles = scene.editor->get_HKE_tab_host()->tab_titles;
  ASSERT_NE(titles, nullptr);
  std::vector<std::string> shown;
  for (uint32_t i = 0; i < titles->length; ++i) shown.push_back(titles->KOF_widestring_list_element_at_index(i)->KOF_utf8_value());
  EXPECT_EQ(shown, (std::vector<std::string>{"Graphic", "Program", "Effects", "Network", "Expert", "Parser", "History",
                                             "Dictionary"}));
  // The Edit menu answers under the name the menus ask for it.
  ZQ_Root *menu = nullptr;
  ASSERT_TRUE(scene.editor->KOF_perform_selector_with_arguments(ZQ_SEL("menuShortcuts"), "@", nullptr, &menu));
  EXPECT_EQ(menu, static_cast<ZQ_Root *>(scene.editor->get_HKE_edit_menu()));
  // The Program and Parser tabs' inspector classes are loaded now.
  EXPECT_NE(KOF_class_from_name("HKE_Graphic_Fetch_Editor"), nullptr);
  EXPECT_NE(KOF_class_from_name("HKE_Parser_Editor"), nullptr);
  // Without a user facility no tab inspector can be made: nothing is shown.
  Console_Reports reports;
  EXPECT_EQ(scene.editor->HKE_show_sub_inspector_tab_sender(5, nullptr), 0);
  EXPECT_GE(reports.count(), 1u);
}

TEST(GeometryEditor, LettersInTheRotationFieldReportAndShowTheAngleAgain) {
  Geometry_Scene scene;
  Number_Field rotation;
  scene.editor->rotation_angle_text_field = rotation.field.get();
  scene.attach();
  // Set straight on the edit part, after attaching, so the field has not been refreshed with it.
  // The field can show 0.5 at the end only if the handler put the held angle back.
  scene.edit->set_HK_rotation_angle(0.5);
  rotation.type("abc");
  scene.editor->HKE_rotation_changed(rotation.field.get());
  ASSERT_EQ(scene.companion->messages.size(), 1u);
  EXPECT_EQ(scene.companion->messages[0].first,
            "The rotation angle must be a valid decimal number in unit of degrees.\n");
  EXPECT_EQ(scene.companion->messages[0].second, rotation.field.get());
  // The plain decimal validator of Number_Field does not convert units, so the field reads the
  // held radians, 0.5, and not the matching degrees.
  EXPECT_NEAR(rotation.value(), 0.5, 1e-9);
  EXPECT_TRUE(scene.edit->recorded.empty());
  // The box's source counts the transforms applied to it; zero shows that the refused text did not
  // turn the graphic, in addition to leaving the held angle alone.
  EXPECT_EQ(zqt_source(scene.box)->transforms, 0);
}

TEST(GeometryEditor, AStepperDragRecordsOneEntryAndTurnsAboutTheCentreAtThePress) {
  Geometry_Scene scene(1, 0, rect(0, 0, 100, 50));
  ZQ_Ref<HK_Stepper_Behavior> stepper(static_cast<HK_Stepper_Behavior *>((new HK_Stepper_Behavior)->KOF_init()));
  scene.editor->rotation_angle_stepper = stepper.get();
  scene.attach();
  // The centre is worked out from the actual frame before the first event, because the loop below
  // overwrites that frame and the expected centre could not be recovered afterwards.
  const KOT_Rectangle frame = scene.box->bounds_part->get_KOT_frame_rectangle();
  const KOT_Point centre{(frame.minimum.x + frame.maximum.x) / 2, (frame.minimum.y + frame.maximum.y) / 2};
  // The stepper's value is an absolute angle and the handler applies the difference from the held
  // one. Starting at 0, the press at 5 degrees turns by 5, the next event at 10 turns by 10 - 5 =
  // 5, and the release, again at 10, has no difference left to apply.
  const struct {
    uint32_t event_kind;
    double degrees;
  } steps[] = {{1, 5}, {3, 10}, {6, 10}};
  for (const auto &step : steps) {
    stepper->set_HK_event_kind(step.event_kind);
    stepper->set_HK_control_value(step.degrees * k_degree);
    scene.editor->HKE_rotation_changed(stepper.get());
    if (step.event_kind == 1) {
      // The first event opens the stroke and hides the selection. Both must be undone by the
      // release, which is checked after the loop; otherwise the graphic would stay without its
      // selection marks.
      EXPECT_EQ(scene.editor->get_HKE_continuous_stroke_change(), 1);
      EXPECT_EQ(scene.edit->get_KOT_does_show_selection(), 0);
      // The graphic moves away during the drag: the centre stays that of the press.
      scene.box->bounds_part->bounds.frame = rect(500, 500, 600, 550);
    }
  }
  EXPECT_EQ(scene.titles(), std::vector<std::string>{"Rotation"});
  EXPECT_EQ(scene.edit->recorded[0].second, 13u);
  EXPECT_EQ(scene.editor->get_HKE_continuous_stroke_change(), 0);
  EXPECT_EQ(scene.edit->get_KOT_does_show_selection(), 1);
  // The held angle is the stepper's last value, not a sum of what the events reported: 5, 10 and
  // 10 degrees end at 10, not 25.
  EXPECT_NEAR(scene.edit->get_HK_rotation_angle(), 10 * k_degree, 1e-15);
  EXPECT_DOUBLE_EQ(scene.editor->get_HKE_rotation_center().x, centre.x);
  EXPECT_DOUBLE_EQ(scene.editor->get_HKE_rotation_center().y, centre.y);
  // Two turns of 5 degrees (the release adds none), each about the centre.
  EXPECT_EQ(zqt_source(scene.box)->transforms, 2);
  // Just the last transform is kept by the box's source. For a pure rotation a11 is the cosine and
  // a21 the sine, so atan2 gives the angle of that single turn, 5 degrees, and not the total of
  // 10.
  const KOT_Transform t = zqt_source(scene.box)->last_transform;
  EXPECT_NEAR(std::atan2(t.a21, t.a11), 5 * k_degree, 1e-12);
  // A rotation leaves its own centre where it is, so mapping the centre must give the same point.
  // Had the moved frame been used, the fixed point would be (550, 525) and these two checks would
  // fail.
  EXPECT_NEAR(t.a11 * centre.x + t.a12 * centre.y + t.tx, centre.x, 1e-9);
  EXPECT_NEAR(t.a21 * centre.x + t.a22 * centre.y + t.ty, centre.y, 1e-9);
}

TEST(GeometryEditor, AnArrangerDisablesRotationAndFlips) {
  // The run without an arranger shows that the controls are enabled by default, so the disabled
  // state in the other run comes from the arranger and not from the bare setup.
  for (bool arranged : {false, true}) {
    Geometry_Scene scene;
    ZQ_Ref<HK_Stepper_Behavior> stepper(static_cast<HK_Stepper_Behavior *>((new HK_Stepper_Behavior)->KOF_init()));
    ZQ_Ref<HK_Button_Behavior> flip_h(static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->KOF_init()));
    ZQ_Ref<HK_Button_Behavior> flip_v(static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->KOF_init()));
    Number_Field rotation;
    scene.editor->rotation_angle_stepper = stepper.get();
    scene.editor->rotation_angle_text_field = rotation.field.get();
    scene.editor->flip_horizontally_button = flip_h.get();
    scene.editor->flip_vertically_button = flip_v.get();
    scene.attach();
    ZQ_Ref<KOT_Arranger> arranger(static_cast<KOT_Arranger *>((new KOT_Arranger)->KOF_init()));
    if (arranged) scene.box->source_part->arranger = arranger.get();
    // The arranger was put in place after the attach, so the controls have to be refreshed by hand
    // before their state can reflect it.
    scene.editor->HKE_refresh_rotation();
    scene.editor->HKE_refresh_flip_buttons();
    // Taken off before the expectations, because the local reference to the arranger is released
    // before the scene is destroyed. The controls keep the state that the refresh gave them.
    scene.box->source_part->arranger = nullptr;
    EXPECT_EQ(stepper->get_HK_is_enabled(), arranged ? 0 : 1);
    EXPECT_EQ(rotation.field->get_KOI_is_enabled(), arranged ? 0 : 1);
    EXPECT_EQ(flip_h->get_HK_is_enabled(), arranged ? 0 : 1);
    EXPECT_EQ(flip_v->get_HK_is_enabled(), arranged ? 0 : 1);
  }
}

TEST(GeometryEditor, AnInvalidMinimumIsReportedAndTheFieldRestored) {
  Geometry_Scene scene(1, 0, rect(10, 20, 110, 70));
  Bounds_Fields fields(scene.editor.get());
  scene.attach();
  // Fills the six fields from the graphic, so that the minimum x field holds 10 before the bad
  // text goes in and there is a value to restore.
  scene.editor->HKE_refresh_all_bounds_fields();
  fields[HKE_BOUNDS_MIN_X].type("12x");
  scene.editor->HKE_minimum_changed(fields[HKE_BOUNDS_MIN_X].field.get());
  ASSERT_EQ(scene.companion->messages.size(), 1u);
  EXPECT_EQ(scene.companion->messages[0].first, "The x minimum must be a valid decimal number.\n");
  // 45 characters and the closing line break. The reported text ends with exactly one break and
  // has nothing after it.
  EXPECT_EQ(scene.companion->messages[0].first.size(), 46u);
  EXPECT_EQ(scene.companion->messages[0].second, fields[HKE_BOUNDS_MIN_X].field.get());
  EXPECT_DOUBLE_EQ(fields[HKE_BOUNDS_MIN_X].value(), 10);
  expect_rect(scene.reference(), 10, 20, 110, 70);
  EXPECT_TRUE(scene.edit->recorded.empty());
}

TEST(GeometryEditor, SizeChecksCollectTheirMessagesAndChangeNothing) {
  // Two zeros give one message about the size as a whole, not one for each side. Negative sides
  // are named separately, and when both are negative their lines are joined into one report, width
  // first, so the companion still sees a single message.
  const struct {
    const char *width;
    const char *height;
    const char *message;
  } cases[] = {
      {"0", "0", "Size must not be zero.\n"},
      {"-5", "50", "Width must be positive.\n"},
      {"-5", "-1", "Width must be positive.\nHeight must be positive.\n"},
  };
  for (const auto &c : cases) {
    Geometry_Scene scene(1, 0, rect(0, 0, 100, 50));
    Bounds_Fields fields(scene.editor.get());
    scene.attach();
    scene.editor->HKE_refresh_all_bounds_fields();
    fields[HKE_BOUNDS_WIDTH].type(c.width);
    fields[HKE_BOUNDS_HEIGHT].type(c.height);
    // The width field is the sender in each case, yet the handler reads both fields. The report is
    // made at the sender even when the height is wrong too.
    scene.editor->HKE_size_changed(fields[HKE_BOUNDS_WIDTH].field.get());
    ASSERT_EQ(scene.companion->messages.size(), 1u) << c.width << " x " << c.height;
    EXPECT_EQ(scene.companion->messages[0].first, c.message);
    EXPECT_EQ(scene.companion->messages[0].second, fields[HKE_BOUNDS_WIDTH].field.get());
    expect_rect(scene.reference(), 0, 0, 100, 50);
    EXPECT_TRUE(scene.edit->recorded.empty());
  }
}

TEST(GeometryEditor, EdgesAndSizesBecomeOneNormalisedFrame) {
  {
    // A minimum x beyond the maximum swaps the corners.
    Geometry_Scene scene(1, 0, rect(10, 20, 110, 70));
    Bounds_Fields fields(scene.editor.get());
    scene.attach();
    scene.editor->HKE_refresh_all_bounds_fields();
    // The entered 200 lies beyond the maximum of 110. Taken as they stand the corners would give a
    // width of -90, so they are sorted: 110 becomes the minimum, 200 the maximum, and the width
    // field shows 90. The y edges are not touched.
    fields[HKE_BOUNDS_MIN_X].type("200");
    scene.editor->HKE_minimum_changed(fields[HKE_BOUNDS_MIN_X].field.get());
    expect_rect(scene.reference(), 110, 20, 200, 70);
    EXPECT_EQ(scene.titles(), std::vector<std::string>{"Reference Bounds"});
    EXPECT_DOUBLE_EQ(fields[HKE_BOUNDS_WIDTH].value(), 90);  // the fields show the new frame
  }
  {
    // Aspect mode 3: the height follows the entered width.
    Geometry_Scene scene(1, 0, rect(0, 0, 100, 50));
    Bounds_Fields fields(scene.editor.get());
    scene.edit->aspect = 3;
    scene.attach();
    scene.editor->HKE_refresh_all_bounds_fields();
    // The width goes from 100 to 200, a factor of 2, so the height becomes 50 * 2 = 100 although
    // the height field was not edited. Without the aspect setting the height of 50 would stay.
    fields[HKE_BOUNDS_WIDTH].type("200");
    scene.editor->HKE_size_changed(fields[HKE_BOUNDS_WIDTH].field.get());
    expect_rect(scene.reference(), 0, 0, 200, 100);
  }
}

TEST(GeometryEditor, BoundsStepperDragRecordsOneEntry) {
  Geometry_Scene scene(1, 0, rect(0, 0, 100, 50));
  Bounds_Fields fields(scene.editor.get());
  ZQ_Ref<HK_Stepper_Behavior> stepper(static_cast<HK_Stepper_Behavior *>((new HK_Stepper_Behavior)->KOF_init()));
  scene.editor->minimum_x_stepper = stepper.get();
  scene.attach();
  scene.editor->HKE_refresh_all_bounds_fields();
  // One press, two steps of the drag and a release. Each adds 1 to the stepper, so the minimum
  // goes from 0 to 4: the value that comes with the release counts too. All four share one history
  // entry because they belong to one stroke.
  for (uint32_t kind : {1u, 3u, 3u, 6u}) {
    stepper->set_HK_event_kind(kind);
    stepper->set_HK_control_value(stepper->get_HK_control_value() + 1);
    scene.editor->HKE_minimum_changed(stepper.get());
  }
  EXPECT_EQ(scene.titles(), std::vector<std::string>{"Reference Bounds"});
  expect_rect(scene.reference(), 4, 0, 100, 50);
  EXPECT_EQ(scene.editor->get_HKE_continuous_stroke_change(), 0);
}

TEST(GeometryEditor, TileLocalValuesAndLabelsOnATiledPage) {
  // Both runs have the same page and box and differ only in the mapping mode: 2 makes the fields
  // count from the corner of the tile, 0 leaves them in page coordinates.
  for (uint32_t mode : {2u, 0u}) {
    Geometry_Scene scene(1, 0, rect(700, 100, 800, 200));
    Bounds_Fields fields(scene.editor.get());
    Public_Label left(scene.layer.get());
    scene.editor->minimum_x_label = left.label.get();
    ZQ_Ref<KOT_Controls_Holder> document(static_cast<KOT_Controls_Holder *>((new KOT_Controls_Holder)->KOF_init()));
    auto *info = static_cast<KOT_Print_Info *>((new KOT_Print_Info)->KOF_init());
    info->set_KOT_variant(2);
    // With tiles 612 wide, the box at x 700 to 800 lies in the second column, and its minimum x
    // within the tile is 700 - 612 = 88. At y 100 to 200 it lies in the row that starts at y 0, so
    // its y values are the same in both modes.
    info->set_KOT_tile_size({612, 792});
    info->set_KOT_tile_columns(2);
    info->set_KOT_tile_rows(2);
    info->set_KOT_tile_mapping_mode(mode);
    document->set_KOTN_print_info(info);
    scene.attach();
    // The page's document (the test's page has none): the tile decision of
    // an attach, again.
    scene.editor->set_HKE_edited_document(document.get());
    // Must follow the setting of the document, since the decision made during the attach did not
    // have this document's print info. The tile state and then the labels build on its result, in
    // that order.
    scene.editor->HKE_decide_tiling();
    EXPECT_EQ(scene.editor->get_HKE_tile_coordinate_mode(), mode == 2 ? 101u : 0u);
    EXPECT_EQ(scene.editor->get_HKE_is_tiled(), 1);
    EXPECT_EQ(scene.editor->HKE_update_tile_state(), 1);
    // Tiles are held counting from 0 and shown counting from 1, so tile 3 reads "#4". Both corners
    // tested are in the same tile, and the label names that one tile.
    EXPECT_EQ(scene.editor->lower_left_tile, 3);
    EXPECT_EQ(scene.editor->upper_right_tile, 3);
    scene.editor->HKE_update_bounds_labels();
    scene.editor->HKE_refresh_all_bounds_fields();
    EXPECT_DOUBLE_EQ(fields[HKE_BOUNDS_MIN_X].value(), mode == 2 ? 88 : 700);
    EXPECT_DOUBLE_EQ(fields[HKE_BOUNDS_MIN_Y].value(), 100);
    // The square before "Tile" marks values that are counted within the tile. In the other mode
    // the tile is still named, but without the mark, because the values are those of the page.
    EXPECT_EQ(left.text(), mode == 2 ? "Left; \u25A1Tile #4" : "Left; Tile #4");
    // Nothing changed: the state answers no.
    EXPECT_EQ(scene.editor->HKE_update_tile_state(), 0);
    // A plain controls holder does not release its print info itself.
    document->set_KOTN_print_info(nullptr);
  }
}

TEST(GeometryEditor, AGraphicOffTheViewGetsTheWarningSign) {
  // No coordinate layer: the view rectangle is all zero, so only a graphic
  // at the origin is in view.
  Geometry_Scene scene(1, 0, rect(0, 0, 0, 0));
  Public_Label left(scene.layer.get());
  scene.editor->minimum_x_label = left.label.get();
  scene.attach();
  // The frame is written directly and not through an edit, so nothing refreshes itself. The tile
  // state has to be updated first and the labels after it, since the labels are written from that
  // state.
  scene.box->bounds_part->bounds.frame = rect(0, 0, 0, 0);
  EXPECT_EQ(scene.editor->HKE_update_tile_state(), 1);
  scene.editor->HKE_update_bounds_labels();
  EXPECT_EQ(left.text(), "Left Edge");
  // The right edge at -10 is still left of the view, which is a single point at 0, so the corners
  // count as off the view. The state differs from the one before, hence the answer 1.
  scene.box->bounds_part->bounds.frame = rect(-50, 0, -10, 0);
  EXPECT_EQ(scene.editor->HKE_update_tile_state(), 1);
  EXPECT_EQ(scene.editor->lower_left_tile, HKE_TILE_OFF);
  EXPECT_EQ(scene.editor->lower_right_tile, HKE_TILE_OFF);
  scene.editor->HKE_update_bounds_labels();
  EXPECT_EQ(left.text(), "\u26A0\uFE0F Left Edge");
}

TEST(GeometryEditor, InputChecksOfTheBoundsControls) {
  Geometry_Scene scene;
  Bounds_Fields fields(scene.editor.get());
  scene.attach();
  // Status 0 goes with an empty message, 101 with a recommendation and 201 with a text saying what
  // the value must be. 17000 and 16001 are above the limit of 16000 and -16001 is below that of
  // -16000, while a height of -3 is treated more strictly because a size cannot be negative.
  const struct {
    uint32_t kind;
    const char *text;
    uint32_t status;
    const char *message;
  } cases[] = {
      {HKE_BOUNDS_MIN_X, "12", 0, ""},
      {HKE_BOUNDS_MIN_X, "17000", 101, "Recommending that the x value be between -16000 to 16000 points."},
      {HKE_BOUNDS_MAX_Y, "-16001", 101, "Recommending that the y value be between -16000 to 16000 points."},
      {HKE_BOUNDS_WIDTH, "16001", 101, "Recommending that the width be between 0 to 16000 points."},
      {HKE_BOUNDS_HEIGHT, "-3", 201, "The height must be a valid positive number (typically between 0 to 16000 points)."},
  };
  for (const auto &c : cases) {
    ZQ_Ref<KOF_Widestring> input((new KOF_Widestring)->KOF_init_from_utf8(c.text));
    // The field's validator checks the text first, as typing does.
    fields[c.kind].validator->KOT_validate_input_context(input.get(), fields[c.kind].field.get());
    EXPECT_EQ(scene.editor->KOT_check_input_control(input.get(), fields[c.kind].field.get()), c.status) << c.text;
    ZQ_Ref<KOF_Widestring> message((new KOF_Widestring)->KOF_init());
    // Asked after the check of the same control, because the text describes what that check found.
    // It is written into the string passed in, which is made anew for each case so that no earlier
    // message remains in it.
    scene.editor->KOT_describe_input_problem_control(message.get(), fields[c.kind].field.get());
    EXPECT_EQ(message->KOF_utf8_value(), c.message) << c.text;
  }
  // A field's adapter graphic asks the same through the names it sends.
  {
    ZQ_Ref<KOF_Widestring> input((new KOF_Widestring)->KOF_init_from_utf8("17000"));
    fields[HKE_BOUNDS_MIN_X].validator->KOT_validate_input_context(input.get(), fields[HKE_BOUNDS_MIN_X].field.get());
    KOF_Widestring *text = input.get();
    ZQ_Root *control = fields[HKE_BOUNDS_MIN_X].field.get();
    // The call by name takes the address of each argument, not the argument itself, so the two
    // pointers need variables of their own. In the type string the first letter is the result and
    // each @ an object argument.
    void *args[] = {&text, &control};
    uint32_t code = 0;
    ASSERT_TRUE(scene.editor->KOF_perform_selector_with_arguments(ZQ_SEL("KOI_validate_text:for_control:"), "I@@",
                                                                  args, &code));
    EXPECT_EQ(code, 101u);
    ZQ_Ref<KOF_Widestring> message((new KOF_Widestring)->KOF_init());
    KOF_Widestring *written = message.get();
    // The same passing by address as above. This method has no result, as the v in its type string
    // says, so the place for a result is null.
    void *describe_args[] = {&written, &control};
    ASSERT_TRUE(scene.editor->KOF_perform_selector_with_arguments(ZQ_SEL("KOI_describe_problem:for_control:"), "v@@",
                                                                  describe_args, nullptr));
    EXPECT_EQ(message->KOF_utf8_value(), "Recommending that the x value be between -16000 to 16000 points.");
  }
  // A control that is not one of the six.
  Number_Field other;
  // Made just before the call that should complain, so the reports of the cases above are not
  // counted. An unknown control is answered with 0, the same as an accepted value; the one report
  // is what tells the two apart.
  Console_Reports reports;
  ZQ_Ref<KOF_Widestring> input((new KOF_Widestring)->KOF_init_from_utf8("1"));
  EXPECT_EQ(scene.editor->KOT_check_input_control(input.get(), other.field.get()), 0u);
  EXPECT_EQ(reports.count(), 1u);
}

TEST(GeometryEditor, TheOrderingLabelAndButtonsFollowThePosition) {
  // Five boxes with the last one, index 4, under edit. The label counts from 1, so it reads "#5 of
  // 5".
  Geometry_Scene scene(5, 4);
  Public_Label label(scene.layer.get());
  std::vector<ZQ_Ref<HK_Button_Behavior>> buttons;
  for (int i = 0; i < 4; ++i)
    buttons.emplace_back(static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->KOF_init()));
  scene.editor->layer_ordering_label = label.label.get();
  scene.editor->order_forward_button = buttons[0].get();
  scene.editor->order_front_button = buttons[1].get();
  scene.editor->order_backward_button = buttons[2].get();
  scene.editor->order_back_button = buttons[3].get();
  scene.attach();
  scene.editor->HKE_refresh_layer_ordering();
  EXPECT_EQ(label.text(), "Layer Ordering: #5 of 5");
  // The last place in the list is the front, so the two buttons that move forward have nothing to
  // do there and are disabled, while the two that move back are enabled. After the move to the
  // first place this is reversed.
  EXPECT_EQ(buttons[0]->get_HK_is_enabled(), 0);
  EXPECT_EQ(buttons[1]->get_HK_is_enabled(), 0);
  EXPECT_EQ(buttons[2]->get_HK_is_enabled(), 1);
  EXPECT_EQ(buttons[3]->get_HK_is_enabled(), 1);
  // Back: the graphic becomes the first of the layer.
  scene.editor->HKE_order_button_pressed(buttons[3].get());
  EXPECT_EQ(scene.layer->get_HK_graphic_list()->HK_graphic_at_index(0), scene.box);
  // The test does not refresh after the press: the handler itself has to bring the label and the
  // buttons up to date once the order has changed.
  EXPECT_EQ(label.text(), "Layer Ordering: #1 of 5");
  EXPECT_EQ(buttons[0]->get_HK_is_enabled(), 1);
  EXPECT_EQ(buttons[3]->get_HK_is_enabled(), 0);
}

TEST(GeometryEditor, GroupAndGraphContainersNameTheirOrdering) {
  Geometry_Scene scene;
  ZQ_Ref<ZQT_Group> group(static_cast<ZQT_Group *>(ZQT_Group::HK_class_information()->HK_new_graphic_with_parent(scene.layer.get())));
  std::vector<ZQT_Box *> kids;
  for (uint32_t i = 0; i < 3; ++i) {
    kids.push_back(zqt_new_box(group.get(), rect(0, 0, 1, 1)));
    HK_graphic_list_of(group->source_part)->HK_add_graphic(kids.back());
    // The place in the list and the owning graph are set by hand for these children. The label
    // needs both: the index for "#1 of 3" and the owner to know that it should speak of a group
    // and not of a layer.
    kids.back()->draw_part->set_KOT_list_index(i);
    kids.back()->owning_graph = group.get();
  }
  Public_Label label(scene.layer.get());
  ZQ_Ref<HK_Button_Behavior> back(static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->KOF_init()));
  ZQ_Ref<HK_Button_Behavior> forward(static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->KOF_init()));
  scene.editor->layer_ordering_label = label.label.get();
  scene.editor->order_back_button = back.get();
  scene.editor->order_forward_button = forward.get();
  // Attached straight to a child and not through the scene's attach(), which would take the
  // scene's own box.
  scene.editor->KOT_attach_to_graphic(kids[0]);
  scene.editor->HKE_refresh_layer_ordering();
  EXPECT_EQ(label.text(), "Group Ordering: #1 of 3");
  // Back does nothing for the first; forward swaps it with the second.
  scene.editor->HKE_order_button_pressed(back.get());
  EXPECT_EQ(HK_graphic_list_of(group->source_part)->HK_graphic_at_index(0), kids[0]);
  scene.editor->HKE_order_button_pressed(forward.get());
  EXPECT_EQ(HK_graphic_list_of(group->source_part)->HK_graphic_at_index(1), kids[0]);
  // The index held by the draw part must follow the move in the list, since it is a second record
  // of the same position; if the two differed, the label and the next move would start from the
  // wrong place.
  EXPECT_EQ(kids[0]->draw_part->get_KOT_list_index(), 1u);
  EXPECT_EQ(label.text(), "Group Ordering: #2 of 3");
  // A graph's plane.
  group->container_kind = 2;
  scene.editor->HKE_refresh_layer_ordering();
  EXPECT_EQ(label.text(), "Graph Plane Ordering");
}

TEST(GeometryEditor, LockingDeselectsAndAnUnlockAnswerOnlyUnlocksOnUnlock) {
  Geometry_Scene scene;
  ZQ_Ref<HK_Button_Behavior> lock(static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->KOF_init()));
  scene.editor->lock_button = lock.get();
  scene.attach();
  // Selected beforehand, because otherwise the later check that locking removes the selection
  // would hold without the handler doing anything.
  scene.edit->set_KOT_is_selected(1);
  lock->set_HK_stored_state(1);
  scene.editor->HKE_order_button_pressed(lock.get());
  EXPECT_EQ(scene.edit->get_KOT_is_locked(), 1);
  EXPECT_EQ(scene.edit->get_KOT_is_selected(), 0);
  // The order matters: answer 1 leaves the graphic locked, which is the state that answer 2 needs
  // to show an unlock. Turned round, the second pass would start with an unlocked graphic.
  for (uint32_t answer : {1u, 2u}) {
    auto *record = static_cast<KOT_Answer_Callback *>((new KOT_Answer_Callback)->KOF_init());
    record->set_KOT_result_code(answer);
    record->set_KOT_tag(0);
    // Puts the button in the state a click to unlock leaves it in before the question is answered.
    // When the answer is to cancel, the handler has to set it back to 1 so that it agrees with the
    // graphic.
    lock->set_HK_stored_state(0);
    scene.editor->HKE_unlock_answered(record);
    record->KOF_release();
    // "Cancel" keeps it locked and the button shows it; "Unlock" unlocks.
    EXPECT_EQ(scene.edit->get_KOT_is_locked(), answer == 1 ? 1 : 0);
    EXPECT_EQ(lock->get_HK_state(), answer == 1 ? 1 : 0);
  }
}

TEST(GeometryEditor, TheHelpPageLooksForTheVariantThenGeneric) {
  // With variant 2 the name with "_2" is tried and then "Generic"; the second case shows that the
  // plain "HKB_Circle" is passed over even though it exists. With variant 0 the plain name is
  // used. With no file at all the page shows a message and the name is reported.
  const struct {
    std::vector<const char *> files;
    uint32_t variant;
    const char *body;
    bool reported;
  } cases[] = {
      {{"HKB_Circle_2", "HKB_Circle", "Generic"}, 2, "<p>HKB_Circle_2</p>", false},
      {{"HKB_Circle", "Generic"}, 2, "<p>Generic</p>", false},
      {{"HKB_Circle", "Generic"}, 0, "<p>HKB_Circle</p>", false},
      {{}, 2, "The help file does not exist.", true},
  };
  for (const auto &c : cases) {
    Shared_Facility_Scope shared;
    ZQ_Temporary_Folder folder{"hke_geometry_help"};
    // The directory belongs to the whole process, so its text is copied into a new string first
    // and set again at the end of each case; otherwise later tests would look for their bundles in
    // the temporary folder.
    ZQ_Ref<KOF_String> saved_root(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
    const std::string help = folder.file("bundles/Quorvel_HKE/Resources/help");
    std::filesystem::create_directories(help);
    // The stream is a temporary, so each file is written out and closed at the end of its
    // statement, before the editor looks for it.
    for (const char *name : c.files) std::ofstream(help + "/" + name + ".html") << "<p>" << name << "</p>";
    ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles")));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
    {
      ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
      ZQ_Ref<KOT_Graphic_Master> graphic((new KOT_Graphic_Master)->KOF_init());
      auto *edit = static_cast<HKGT_Circle_Kind_Edit *>((new HKGT_Circle_Kind_Edit)->KOT_init_with_master(graphic.get()));
      graphic->edit_part = edit;
      edit->set_KOT_editor_variant(c.variant);
      ZQ_Ref<KOI_Web_View> web(static_cast<KOI_Web_View *>((new KOI_Web_View)->KOF_init()));
      ZQ_Ref<HKE_Graphic_Geometry_Editor> editor(static_cast<HKE_Graphic_Geometry_Editor *>(
          (new HKE_Graphic_Geometry_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
      // The tabs are built and the web view connected before the attach, so the help tab has
      // somewhere to write when it is shown.
      editor->HKE_build_tabs();
      editor->help_webview = web.get();
      editor->KOT_attach_to_graphic(graphic.get());
      const std::string printed = stderr_of([&] { editor->HKE_show_help_tab(); });
      ASSERT_NE(web->KOI_string_value(), nullptr);
      const std::string page = KOF_text(web->KOI_string_value());
      EXPECT_NE(page.find(c.body), std::string::npos) << page;
      EXPECT_NE(page.find("color: black"), std::string::npos);
      // The report is expected exactly in the case without files, and must be absent in the
      // others. It names the kind without its variant, even though that case asks for variant 2.
      EXPECT_EQ(printed.find("The help file named: HKB_Circle does not exist.\n") != std::string::npos, c.reported)
          << printed;
    }
    KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
  }
}

TEST(GeometryEditor, TheHelpHeadsForBothThemes) {
  const std::string light = HKE_help_page_text("", 0);
  const std::string dark = HKE_help_page_text("", 4);
  const std::string tail = "\n</body>\n</html>";
  // With an empty body the page is the head followed by the tail, so its length fixes the size of
  // the head: 337 characters for the light theme and 435 for the dark one. A change to the style
  // text means changing these numbers.
  EXPECT_EQ(light.size(), 337 + tail.size());
  EXPECT_EQ(dark.size(), 435 + tail.size());
  EXPECT_NE(dark.find("a:hover {color: white;}"), std::string::npos);
  EXPECT_EQ(light.find("a:link"), std::string::npos);
  // Cutting off the 337 characters of the head leaves the body unchanged and then the tail, so
  // nothing is put between them and the markup of the body is not escaped.
  EXPECT_EQ(HKE_help_page_text("<p>x</p>", 0).substr(337), "<p>x</p>" + tail);
}

TEST(GeometryEditor, TheGraphicTabTemplateBindsItsControls) {
  Shared_Facility_Scope shared;
  // The run mode is global, like the bundle directory below. Both are saved here and put back on
  // the last lines, so that the tests that follow are not affected.
  const int32_t saved_mode = KOT_run_mode();
  ZQPUBLIC_graphic_class_setup(1);
  ZQ_Temporary_Folder folder{"hke_geometry_template"};
  Backstore_Folder backstore{folder.path()};
  ZQ_Ref<KOF_String> saved_root(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  // The templates go where the loader will look: the bundle's name and then Resources, under the
  // folder that is set as the root afterwards. The root has to be changed before the editor shows
  // its tab, or it would look in the usual place.
  ZQ_Ref<KOF_String> books(KOF_new_string(folder.file("bundles/Quorvel_HKE/Resources")));
  stderr_of([&] { EXPECT_EQ(HKE_write_framework_templates(books.get()), 1); });
  ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles")));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  {
    ZQ_Ref<HK_Layer> layer(zqt_new_layer());
    KOT_set_run_mode(1);
    ZQT_Box *box = zqt_new_box(layer.get(), rect(0, 0, 100, 50));
    layer->get_HK_graphic_list()->HK_add_graphic(box);
    layer->HK_rebuild_part_lists_recompute(1);
    ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
    ZQ_Ref<KOT_Inspector_Controller> controller(static_cast<KOT_Inspector_Controller *>(
        (new KOT_Inspector_Controller)->KOT_init_with_user_facility_index(facility.get(), 0)));
    controller->inspector_kind = KOT_INSPECTOR_EMBEDDED;
    ZQ_Ref<HKE_Graphic_Geometry_Editor> editor(static_cast<HKE_Graphic_Geometry_Editor *>(
        (new HKE_Graphic_Geometry_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    // Preferences, owner and graphic are all in place before the tab is shown, because showing the
    // tab loads the template and connects its controls to the editor.
    editor->KOTN_load_preferences();
    editor->set_KOT_owner(controller.get());
    editor->KOT_attach_to_graphic(box);
    ASSERT_NE(editor->KOT_show_selected_tab(), nullptr);
    editor->KOT_update_controls();
    HKE_Graphic_Geometry_Editor *e = editor.get();
    // The pointers are copied when the table is built, so it has to stand after the tab was shown.
    // The names serve just to tell in a failure which control was not connected.
    const struct {
      const char *name;
      ZQ_Root *outlet;
    } outlets[] = {
        {"coordinate_index_pub", e->coordinate_index_popup},  {"layer_ordering_label", e->layer_ordering_label},
        {"lock_button", e->lock_button},                       {"draw_link_button", e->draw_link_button},
        {"minimum_x_label", e->minimum_x_label},               {"height_label", e->height_label},
        {"minimum_x_text_field", e->minimum_x_text_field},     {"height_stepper", e->height_stepper},
        {"rotation_angle_text_field", e->rotation_angle_text_field}, {"rotation_angle_dial", e->rotation_angle_dial},
        {"flip_vertically_button", e->flip_vertically_button}, {"path_direction_button", e->path_direction_button},
        {"does_force_shift_edit_button", e->does_force_shift_edit_button}, {"subtype_pub", e->subtype_popup},
    };
    for (const auto &o : outlets) EXPECT_NE(o.outlet, nullptr) << o.name;
    // The page was filled: the ordering label tells the place in the layer.
    auto *label = dynamic_cast<ZQPUBLIC_Graphic *>(e->layer_ordering_label);
    ASSERT_NE(label, nullptr);
    auto *source = dynamic_cast<HK_Label_Source *>(label->get_KOT_graphic_master()->get_KOT_source_part());
    ASSERT_TRUE(source && source->text);
    EXPECT_EQ(source->text->KOF_utf8_value(), "Layer Ordering: #1 of 1");
    // The subtype pop-up lists no kind here: it is not drawn, nor its
    // title; once it lists kinds it is drawn and chooses the variant.
    auto *subtype = dynamic_cast<ZQPUBLIC_Graphic *>(e->subtype_popup);
    ASSERT_NE(subtype, nullptr);
    KOT_Graphic_Master *shown = subtype->get_KOT_graphic_master();
    KOT_Graphic_Master *title = nullptr;
    // The title has no member in the editor, so it is searched for by its registration name among
    // the graphics that share the pop-up's owner. Without an owner page the loop does not run and
    // the assertion below stops the test.
    HK_Graphic_List *page = HK_children_of(shown->get_KOT_owner_graphic());
    for (uint32_t i = 0; page && i < page->get_HK_graphic_count(); ++i) {
      KOT_Graphic_Edit *edit = page->HK_graphic_at_index(i)->get_KOT_edit_part();
      if (edit && edit->get_KOT_registration_name() && KOF_text(edit->get_KOT_registration_name()) == "subtype_title")
        title = page->HK_graphic_at_index(i);
    }
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(shown->draw_part->get_KOT_does_draw(), 0);
    EXPECT_EQ(title->draw_part->get_KOT_does_draw(), 0);
    auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(subtype->get_HK_control_behavior());
    ASSERT_NE(popup, nullptr);
    for (const char *kind : {"First Kind", "Second Kind"}) {
      ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(kind));
      popup->HK_add_item_with_title(text.get());
    }
    // Variants and menu items both count from 0, so variant 1 must choose "Second Kind". Items
    // added directly to the pop-up do not show it by themselves; the refresh that follows does.
    box->get_KOT_edit_part()->set_KOT_editor_variant(1);
    e->HKE_refresh_subtype_menu();
    EXPECT_EQ(shown->draw_part->get_KOT_does_draw(), 1);
    EXPECT_EQ(title->draw_part->get_KOT_does_draw(), 1);
    EXPECT_EQ(popup->get_HK_selected_index(), 1u);
  }
  // Done after the inner block, so the editor, the controller and the facility are gone before the
  // directories they were using are switched back.
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
  KOT_set_run_mode(saved_mode);
}

// A template's menu of actions (its items come from its inspector) shows
// its title inside its bezel, where the page draws it, not at the page's
// origin.
TEST(TemplateControls, AMenuOfActionsShowsItsTitleInsideItsBezel) {
  Shared_Facility_Scope shared;
  ZQPUBLIC_graphic_class_setup(1);
  ZQ_Temporary_Folder folder{"hke_menu_title"};
  // The list ends with a null pointer, as no count is passed with it; leaving the null out would
  // make the reader run past the array.
  const char *const names[] = {"column_operation_pub", nullptr};
  // The assertion sits in a lambda, so a failure leaves the lambda and not the test. The check on
  // the decoded page below is what stops the test if no usable file was written.
  stderr_of([&] { ASSERT_EQ(HKE_write_template_controls(folder.path(), "Menu_Page", 320, names), 1); });
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(folder.file("Menu_Page.zqibook").c_str());
  ZQ_Ref<HK_Graphic_Document> page;
  stderr_of([&] {
    // The cast answers null when decoding fails or gives another type of document, and the
    // assertion after the lambda catches both.
    page = ZQ_Ref<HK_Graphic_Document>(
        dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
  });
  ASSERT_NE(page.get(), nullptr);
  // The page is shown before its view is asked for, since the controls are then looked up through
  // the page's widget and its active layer.
  stderr_of([&] { page->KOTN_show_page(1); });
  auto *view = dynamic_cast<KOT_View_Master *>(page->get_KOT_page_widget());
  HK_Graphic_List *graphics = view ? HK_graphic_list_of(view->get_KOT_page_layer()->get_KOT_active_layer()) : nullptr;
  KOT_Graphic_Master *menu = nullptr;
  // A graphic without a name part or without a name is passed over. A missing view leaves the list
  // null, so the loop is skipped and the assertion on the menu reports it.
  for (uint32_t i = 0; graphics && i < graphics->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *graphic = graphics->HK_graphic_at_index(i);
    KOF_Widestring *name = graphic->name_part ? graphic->name_part->get_KOT_widget_name() : nullptr;
    if (name && name->KOF_utf8_value() == "column_operation_pub") menu = graphic;
  }
  ASSERT_NE(menu, nullptr);
  HK_Graphic_List *faces = HK_children_of(menu);
  // Two faces are needed, as the code reads the bezel at index 0 and the title at index 1. A
  // template that orders its faces differently would need these indexes changed.
  ASSERT_TRUE(faces && faces->get_HK_graphic_count() > 1);
  KOT_Graphic_Master *label = faces->HK_graphic_at_index(1);
  auto *text = dynamic_cast<HK_Label_Source *>(label->source_part);
  ASSERT_TRUE(text && text->text);
  EXPECT_EQ(text->text->KOF_utf8_value(), "Operations");
  // The text is drawn from the corner of the label's outline.
  auto *shape = dynamic_cast<HK_Shape_Draw *>(label->draw_part);
  // The length is checked before the first point is read from the raw storage, which has no check
  // of its own.
  ASSERT_TRUE(shape && shape->get_HK_outline_points() && shape->get_HK_outline_points()->get_KOF_length() > 0);
  const KOG_Float_Point corner = shape->get_HK_outline_points()->get_KOG_float_point_storage()[0];
  // The bezel is the control's first face (the control's own bounds take
  // in a misplaced title too).
  KOT_Graphic_Master *face = faces->HK_graphic_at_index(0);
  ASSERT_TRUE(face && face->bounds_part);
  const KOT_Rectangle bezel = face->bounds_part->bounds.reference;
  EXPECT_GE(corner.x, bezel.minimum.x);
  EXPECT_LE(corner.x, bezel.maximum.x);
  EXPECT_GE(corner.y, bezel.minimum.y);
  EXPECT_LE(corner.y, bezel.maximum.y);
}

// Hostile values typed into the edges and sizes (as a served page enters
// them, Return sending the field's action): the entry rule refuses NaN,
// infinities, numbers past the geometry limit and text that is no number,
// so the graphic keeps its frame and the field its value; a subnormal
// number is taken as 0 and a plain one moves the edge.
TEST(GeometryEditor, HostileValuesInTheBoundsFieldsAreRefusedByTheEntryRule) {
  struct Case {
    const char *text;
    bool taken;
  };
  // 1e308 and 1e10 are ordinary finite numbers and are refused for their size, while 4.9e-324 is
  // the smallest positive double and is taken. Empty text and markup stand for input that is no
  // number at all.
  const Case cases[] = {{"NaN", false},  {"inf", false},     {"-inf", false}, {"1e308", false}, {"-1e308", false},
                        {"1e10", false}, {"4.9e-324", true}, {"", false},     {"<b>1</b>", false}, {"30", true}};
  for (const bool size : {false, true}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(size ? "width <- " : "minimum x <- ") + c.text);
      Geometry_Scene scene(1, 0, rect(10, 20, 110, 70));
      Bounds_Fields fields(scene.editor.get());
      scene.attach();
      scene.editor->HKE_refresh_all_bounds_fields();
      KOI_Text_Field *field = fields[size ? HKE_BOUNDS_WIDTH : HKE_BOUNDS_MIN_X].field.get();
      // As the inspector gives its bounds fields their ranges and actions.
      const KOT_Entry_Range range = size ? KOT_ENTRY_EXTENT : KOT_ENTRY_COORDINATE;
      // The range and the action are set on the field here because the bare fields of
      // Bounds_Fields have neither. Without the action, Return would not reach the editor and the
      // accepted values would not move the graphic.
      field->set_KOI_entry_minimum_maximum(range.minimum, range.maximum);
      field->set_KOI_target(scene.editor.get());
      field->set_KOI_action(size ? ZQ_SEL("HKE_size_changed:") : ZQ_SEL("HKE_minimum_changed:"));
      const std::string shown = field->KOI_widestring_value()->KOF_utf8_value();
      const std::string printed = entered(field, c.text);
      const KOT_Rectangle r = scene.reference();
      // Checked for refused and accepted values alike, because a NaN or an infinity in the frame
      // would spread to whatever is computed from it later.
      for (double v : {r.minimum.x, r.minimum.y, r.maximum.x, r.maximum.y}) EXPECT_TRUE(std::isfinite(v));
      if (!c.taken) {
        expect_rect(r, 10, 20, 110, 70);
        EXPECT_EQ(field->KOI_widestring_value()->KOF_utf8_value(), shown);
        EXPECT_NE(printed.find("the field keeps its value."), std::string::npos) << printed;
        EXPECT_TRUE(scene.edit->recorded.empty());
      } else if (std::string(c.text) == "30") {
        // A width of 30 keeps the minimum and moves the maximum: 10 + 30 = 40. A minimum x of 30
        // keeps the maximum at 110, so the width shrinks from 100 to 80 instead.
        if (size) expect_rect(r, 10, 20, 40, 70);
        else expect_rect(r, 30, 20, 110, 70);
      } else if (!size) {
        expect_rect(r, 0, 20, 110, 70);  // the subnormal minimum taken as 0
      }
    }
  }
}

// The application's angle formatter (degrees shown, radians held), as the
// application's edit object makes it.
ZQ_Root *app_edit_angle_validator() {
  // The new object is returned with its initial reference, so the caller owns it; the test below
  // puts it straight into a ZQ_Ref.
  auto *validator = (new KOT_Number_Validator)->KOF_init_with_value_kind(8);
  // Clears two bits and leaves the other acceptance flags as they were. Without this the validator
  // itself could accept empty text, NaN and infinity, and the refusals expected below would no
  // longer start from the same setup.
  validator->set_KOT_acceptance_flags(validator->get_KOT_acceptance_flags() &
                                      ~uint32_t(KOT_ACCEPTS_EMPTY_AND_NAN | KOT_ACCEPTS_INFINITY));
  return validator;
}

// Values typed into the rotation field as a served page enters them
// (Return sending the field's action), the field set up as the inspector
// sets it up: the entry rule refuses NaN, infinities, angles past what a
// rotation holds and text that is no decimal number, so the graphic keeps
// its angle and the field shows it again; a subnormal angle is taken as 0.
TEST(GeometryEditor, HostileValuesInTheRotationFieldAreRefusedByTheEntryRule) {
  struct Case {
    const char *text;
    bool taken;
    double degrees;  // the angle taken
  };
  // The hexadecimal texts are there because the C library's number parser reads them, "0x10" as
  // 16, while the field wants decimal text. 720 is more than a turn but well inside the limit of
  // 36000 degrees either way, so it is taken.
  const Case cases[] = {{"1e308", false, 0},     {"-1e308", false, 0},    {"0x7fffffff", false, 0},
                        {"0x10", false, 0},      {"NaN", false, 0},       {"inf", false, 0},
                        {"1e10", false, 0},      {"", false, 0},          {"4.9e-324", true, 0},
                        {"30", true, 30},        {"-45.5", true, -45.5},  {"720", true, 720}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string("rotation <- ") + c.text);
    Geometry_Scene scene;
    ZQ_Ref<ZQ_Root> angles(app_edit_angle_validator());
    ZQ_Ref<KOI_Text_Field> field(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
    scene.editor->rotation_angle_text_field = field.get();
    HKE_Graphic_Geometry_Editor::HKE_configure_rotation_field_formatter(field.get(), angles.get());
    field->set_KOI_target(scene.editor.get());
    field->set_KOI_action(ZQ_SEL("HKE_rotation_changed:"));
    scene.attach();
    // A starting angle other than 0, so that a refused entry that wrongly reset the angle would be
    // noticed. The refresh then puts it into the field, and that text is what must come back.
    scene.edit->set_HK_rotation_angle(10 * k_degree);
    scene.editor->HKE_refresh_rotation();
    const std::string shown = field->KOI_widestring_value()->KOF_utf8_value();
    const std::string printed = entered(field.get(), c.text);
    const double angle = scene.edit->get_HK_rotation_angle();
    EXPECT_TRUE(std::isfinite(angle));
    if (!c.taken) {
      EXPECT_NEAR(angle, 10 * k_degree, 1e-15);
      EXPECT_EQ(field->KOI_widestring_value()->KOF_utf8_value(), shown);
      // A refusal may come from the field, which prints, or from the inspector's handler, which
      // reports through the companion. Either one will do, but not silence.
      EXPECT_TRUE(printed.find("the field keeps its value.") != std::string::npos ||
                  !scene.companion->messages.empty())
          << printed;
      EXPECT_TRUE(scene.edit->recorded.empty());
    } else {
      // Angles are held within one turn.
      EXPECT_NEAR(std::remainder(angle - c.degrees * k_degree, 2 * M_PI), 0, 1e-12);
      // The tiny number is taken as 0, so its exponent must not appear in the field; the entry
      // still counts as a rotation and is recorded once.
      EXPECT_EQ(field->KOI_widestring_value()->KOF_utf8_value().find("e-324"), std::string::npos);
      EXPECT_EQ(scene.titles(), (std::vector<std::string>{"Rotation"}));
    }
    // The general wording of the entry rule must not appear for this field, which has a message of
    // its own that speaks of degrees.
    EXPECT_EQ(printed.find("The value must"), std::string::npos) << printed;
    // Limited to refused texts that contain a digit, so "NaN", "inf" and the empty text are left
    // out here; for those the check above, that there was some report, is enough.
    if (!c.taken && std::string(c.text).find_first_of("0123456789") != std::string::npos) {
      EXPECT_NE(printed.find("The angle must be a decimal number of degrees between -36000 and 36000"),
                std::string::npos)
          << printed;
    }
  }
}
