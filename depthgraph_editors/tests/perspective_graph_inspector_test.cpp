// The perspective graph inspector on the sample perspective page in a
// white page document whose edits record undo steps: the perspective field
// and its parallel-projection floor, the yaw stepper and dial kept in step
// with one undo step, the metric fields checked together with one
// collected report, the plane buttons and the focus pop-up, and a plane
// tab that makes its missing plane.
#include "arrays/families/kog_point3d_array.h"
#include "depthgraph_editors/graph/rpe_perspective_graph_inspector.h"
#include "depthgraph_editors/graph/rpe_plane_maker.h"
#include "depthgraph_editors/tests/rpet_message_companion.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/graph/rp_depth_graph_edit.h"
#include "depthgraphs/graph/rp_depth_sample_book.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/panels/hkfn_graphic_navigator.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "platform/images/zqp_images.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A graphic navigator that notes the display state of each rebuild.
class RPET_Recording_Navigator : public HKFN_Graphic_Navigator {
  ZQ_DECLARE_CLASS(RPET_Recording_Navigator)
 public:
  // One entry is added per call of HK_clear_bounds, so the length counts the rebuilds and each
  // value tells which display state the navigator was in at that moment.
  std::vector<uint32_t> rebuilds;
  // The override takes the place of the inherited work and does not call it, so the navigator only
  // records here.
  void HK_clear_bounds() override { rebuilds.push_back(get_HKFN_display_state()); }
};
ZQ_DEFINE_CLASS(RPET_Recording_Navigator, HKFN_Graphic_Navigator, {}, {})

namespace {

// Sample page, inspector and hand-made controls for one test. The member order matters, since
// members are destroyed in reverse: the controls go first, then the number formatter the fields
// read with, then the document, the facility and last the removed graphics. The raw pointers among
// the members are borrowed and valid only while the scene lives.
struct Perspective_Scene {
  // Graphics taken off the data layer: the list's references, let go after
  // the document (its draw lists may still name them).
  std::vector<ZQ_Ref<KOT_Graphic_Master>> removed;
  // Read by the member initialiser, before the constructor body sets the mode to 1, so the
  // destructor can put the caller's mode back for the tests that follow.
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<KOT_User_Facility> facility;
  RPET_Message_Companion *companion = nullptr;  // the facility owns it
  ZQ_Ref<HK_Graphic_Document> document;
  // Borrowed from the sample page. It stays null when the document, its view, the active layer or
  // the filled page is not of the expected kind, so a test has to check it before it uses draw(),
  // mapping() or edit().
  RP_Perspective_Graph *graph = nullptr;
  ZQ_Ref<RPE_Perspective_Graph_Inspector> inspector;
  ZQ_Ref<KOT_Number_Validator> numbers{(new KOT_Number_Validator)->KOF_init_with_value_kind(0)};
  // Holds the controls made by keep() and field(). The inspector's slots are bare pointers, so
  // this list is what keeps their targets alive.
  std::vector<ZQ_Ref<ZQ_Root>> controls;

  explicit Perspective_Scene(bool with_scatter) {
    KOT_set_run_mode(1);
    HK_ensure_font_pool();
    facility = ZQ_Ref<KOT_User_Facility>((new KOT_User_Facility)->KOT_init_with_kind(1));
    facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
    companion = static_cast<RPET_Message_Companion *>((new RPET_Message_Companion)->KOF_init());
    facility->set_KOT_application_companion(companion);
    document = ZQ_Ref<HK_Graphic_Document>(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
    auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
    auto *layer = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_page_layer()->get_KOT_active_layer()) : nullptr;
    // History has to be on before the tests run, because they count steps, read step titles and
    // undo. It is switched on before the sample graph is filled in.
    if (view) view->get_KOT_page_layer()->set_KOT_does_use_history(100);
    if (layer)
      graph = dynamic_cast<RP_Perspective_Graph *>(RP_fill_sample_perspective_page_kind(layer, RP_SAMPLE_SCATTER));
    // Without the scatter the data layer is empty.
    if (graph && !with_scatter)
      if (auto *data = dynamic_cast<HK_Layer *>(graph->get_HK_data_foreground_layer())) {
        HK_Graphic_List *list = data->get_HK_graphic_list();
        // The graphics are noted before the list is emptied, as they can no longer be reached
        // through it afterwards.
        for (uint32_t g = 0; g < list->get_HK_graphic_count(); ++g) removed.emplace_back(list->HK_graphic_at_index(g));
        list->HK_remove_all_graphics();
      }
    inspector = ZQ_Ref<RPE_Perspective_Graph_Inspector>(static_cast<RPE_Perspective_Graph_Inspector *>(
        (new RPE_Perspective_Graph_Inspector)->KOT_init_with_user_facility_index(facility.get(), 0)));
    inspector->KOTN_load_preferences();
    // The slots are filled by hand, so an action can be called directly with a control as its
    // sender and no window has to be opened. The slider slot stays null, which means the
    // perspective action runs without a slider in these tests.
    RPE_Perspective_Graph_Inspector &i = *inspector;
    i.perspective_text_field = field();
    i.perspective_slider = nullptr;
    for (ZQ_Root **f : {&i.x_minimum_text_field, &i.y_minimum_text_field, &i.z_minimum_text_field,
                        &i.x_maximum_text_field, &i.y_maximum_text_field, &i.z_maximum_text_field,
                        &i.x_increment_text_field, &i.y_increment_text_field, &i.z_increment_text_field})
      *f = field();
    i.yaw_stepper = keep((new HK_Stepper_Behavior)->KOF_init());
    i.yaw_dial = keep((new HK_Dial_Behavior)->KOF_init());
    i.yaw_text_field = field();
    // The tag is the plane kind: the minimum planes Y-Z, X-Z and X-Y are 0, 1 and 2, and the
    // maximum plane of the same pair is 3 higher, so X-Z maximum is 1 + 3 = 4. The plane tests
    // index their button arrays in this same order.
    const std::pair<ZQ_Root **, uint32_t> buttons[] = {
        {&i.yz_minimum_button, 0}, {&i.xz_minimum_button, 1}, {&i.xy_minimum_button, 2},
        {&i.yz_maximum_button, 3}, {&i.xz_maximum_button, 4}, {&i.xy_maximum_button, 5}};
    for (const auto &[slot, tag] : buttons) {
      auto *button = static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->KOF_init());
      button->set_HK_tag(tag);
      *slot = keep(button);
    }
    i.focus_component_popup = keep((new HK_Popup_Button_Qualifier)->KOF_init());
    // Attaching comes last, when the slots above are filled, and is left out when there is no
    // graph.
    if (graph) i.KOT_attach_to_graphic(graph);
  }
  // The body runs before any member is destroyed, so the inspector is let go while the controls
  // and the graph it points to still exist.
  ~Perspective_Scene() {
    inspector.reset(nullptr);
    KOT_set_run_mode(saved_mode);
  }
  // A copy would put the run mode back a second time and share the borrowed pointers, so copying
  // is ruled out.
  Perspective_Scene(const Perspective_Scene &) = delete;
  Perspective_Scene &operator=(const Perspective_Scene &) = delete;

  // Puts the new control into the scene's list and hands back the bare pointer for a slot, so the
  // caller must not release it. The pointer is good until the scene ends.
  template <class T>
  ZQ_Root *keep(T *made) {
    controls.emplace_back(made);
    return made;
  }
  // Makes a text field that reads and writes through the scene's shared number formatter. That
  // formatter is declared before the control list and so outlives the fields.
  ZQ_Root *field() {
    auto *f = static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init());
    f->KOI_update_to_format_type_font_formatter(2, nullptr, numbers.get());
    return keep(f);
  }
  // The casts in draw() and mapping() are unchecked and follow the graph pointer directly, so both
  // need a scene whose graph was made.
  RP_Perspective_Graph_Draw *draw() const { return static_cast<RP_Perspective_Graph_Draw *>(graph->draw_part); }
  RP_Perspective_Mapping *mapping() const { return static_cast<RP_Perspective_Mapping *>(draw()->get_HK_data_coordinate()); }
  KOT_Graphic_Edit *edit() const { return graph->get_KOT_edit_part(); }
  uint32_t history_count() const { return edit()->KOT_history_step_count(); }
  // The newest title is the last in the list. An empty history gives an empty string, so a
  // comparison with a title fails plainly instead of reading index -1.
  std::string last_history_title() const {
    KOF_Widestring_List *titles = edit()->get_KOT_history_titles();
    if (!titles || titles->length == 0) return "";
    return titles->KOF_widestring_list_element_at_index(titles->length - 1)->KOF_utf8_value();
  }
  // Undoes the newest edit in two moves: the present state is recorded as a step of its own, then
  // the step before it is applied. With 3 steps the recording makes 4, and 4 - 2 = 2 is the index
  // of the third, the edit to take back. The result is 0 when the recording is refused. The
  // history is longer afterwards, so a test compares step counts before calling this.
  uint8_t undo_last() const {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Last State"));
    if (!edit()->HK_record_history_type(title.get(), 2)) return 0;
    return edit()->HK_apply_history_step_mode(history_count() - 2, 1);
  }
};

// Only sets the field's text and sends no action, so a test calls the inspector's action itself
// afterwards. The field must be a text field, as the cast is unchecked.
void type_into(ZQ_Root *field, const char *text) {
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
  static_cast<KOI_Text_Field *>(field)->KOI_update_to_widestring_value(value.get());
}

// Reads the text back as UTF-8. A field without a value gives an empty string.
std::string shown(ZQ_Root *field) {
  KOF_Widestring *value = static_cast<KOI_Text_Field *>(field)->KOI_widestring_value();
  return value ? value->KOF_utf8_value() : std::string();
}

}  // namespace

TEST(PerspectiveGraphInspector, PerspectiveFieldShowsScreenOverEyeAndFloorsToParallel) {
  Perspective_Scene s(false);
  ASSERT_NE(s.graph, nullptr);
  RPE_Perspective_Graph_Inspector &i = *s.inspector;
  i.RPE_update_perspective_controls();
  // The field shows screen distance divided by eye distance. With the screen at 1.5, a shown 0.375
  // belongs to an eye distance of 1.5 / 0.375 = 4.
  EXPECT_EQ(shown(i.perspective_text_field), "0.375");
  // The eye distance follows from the typed ratio: 1.5 / 0.5 = 3 and 1.5 / 0.25 = 6. A ratio that
  // is zero, negative or as small as 0.005 becomes parallel projection, kept as an eye distance of
  // 0 and shown as "0".
  struct Case {
    const char *typed;
    double eye;  // the screen distance stays 1.5
    const char *shows;
  } cases[] = {{"0.5", 3, "0.5"}, {"0.005", 0, "0"}, {"0", 0, "0"}, {"-2", 0, "0"}, {"0.25", 6, "0.25"}};
  // The cases run on one scene in this order. The last one leaves the eye at 6 and the field at
  // "0.25", which the check of refused text below relies on.
  for (const Case &c : cases) {
    type_into(i.perspective_text_field, c.typed);
    i.RPE_perspective_action(i.perspective_text_field);
    EXPECT_DOUBLE_EQ(s.draw()->get_RP_eye_distance(), c.eye) << c.typed;
    EXPECT_DOUBLE_EQ(s.draw()->get_RP_screen_distance(), 1.5) << c.typed;
    EXPECT_EQ(shown(i.perspective_text_field), c.shows) << c.typed;
    EXPECT_EQ(s.last_history_title(), "Perspective") << c.typed;
  }
  // Text that is not a number changes nothing and is reported at the field.
  const uint32_t before = s.history_count();
  type_into(i.perspective_text_field, "abc");
  i.RPE_perspective_action(i.perspective_text_field);
  EXPECT_DOUBLE_EQ(s.draw()->get_RP_eye_distance(), 6);
  EXPECT_EQ(s.history_count(), before);
  ASSERT_FALSE(s.companion->messages.empty());
  EXPECT_EQ(s.companion->messages.back().first, "Perspective must be a valid decimal number.\n");
  // The second half of a noted message is the control it was reported at, compared here by
  // identity.
  EXPECT_EQ(s.companion->messages.back().second, i.perspective_text_field);
  EXPECT_EQ(shown(i.perspective_text_field), "0.25");
}

TEST(PerspectiveGraphInspector, TheFieldsReadDecimalsAndTheFocusMenuTellsTheInspectorBeforeOpening) {
  // Made first, the formatters outlive the fields that read with them.
  ZQ_Ref<KOT_Application_Edit_Object> application(
      static_cast<KOT_Application_Edit_Object *>((new KOT_Application_Edit_Object)->KOT_init_with_master(nullptr)));
  Perspective_Scene s(false);
  ASSERT_NE(s.graph, nullptr);
  RPE_Perspective_Graph_Inspector &i = *s.inspector;
  ASSERT_NE(application->get_KOT_number_formatter(), nullptr);
  // The companion lends the inspector the application object, whose number formatter the fields
  // are expected to take in place of the one field() gave them.
  s.companion->edit_object = application.get();
  ASSERT_NE(i.get_HKE_tab_host(), nullptr);
  i.get_HKE_tab_host()->is_hosted = 0;
  auto *focus = static_cast<HK_Popup_Button_Qualifier *>(i.focus_component_popup);
  // Set to 1 first, so that the 0 expected after the update proves that the update changed it.
  focus->set_HK_popup_option(1);
  i.HKE_update_controls();
  for (ZQ_Root *field : {i.perspective_text_field, i.x_minimum_text_field, i.z_increment_text_field})
    EXPECT_EQ(static_cast<KOI_Text_Field *>(field)->get_KOI_formatter(), application->get_KOT_number_formatter());
  EXPECT_EQ(focus->get_HK_popup_option(), 0);
  EXPECT_EQ(focus->get_HK_delegate(), &i);
  // The loan is taken back while both the companion and the application object are still alive.
  s.companion->edit_object = nullptr;
}

TEST(PerspectiveGraphInspector, YawStepperMovesTheDialAndOneUndoRestoresTheAngle) {
  Perspective_Scene s(false);
  ASSERT_NE(s.graph, nullptr);
  RPE_Perspective_Graph_Inspector &i = *s.inspector;
  const KOG_Angles3D before = s.mapping()->get_RP_angles();
  // Draws the page at 240 by 240 and returns its bytes by value, so that a picture taken before an
  // edit can be compared with one taken after it and after the undo.
  auto pixels = [&] {
    ZQP_Bitmap bitmap;
    EXPECT_EQ(HK_draw_document_page_pixels(s.document.get(), 1, 240, 240, &bitmap), 1);
    return bitmap.pixels;
  };
  const std::vector<uint8_t> drawn_before = pixels();
  // The factor is pi / 180. Stepper, dial and mapping hold radians while the text field shows
  // degrees, so 45 becomes about 0.7854 in the controls and stays "45" in the field.
  const double yaw = 45 * 0.017453292519943295;
  // Setting the value does not stand in for the click; the action is sent by hand below, after the
  // step count has been read.
  static_cast<HK_Stepper_Behavior *>(i.yaw_stepper)->set_HK_control_value(yaw);
  const uint32_t steps = s.history_count();
  i.RPE_yaw_action(i.yaw_stepper);
  EXPECT_EQ(s.history_count(), steps + 1);
  EXPECT_EQ(s.last_history_title(), "Yaw Angle");
  EXPECT_DOUBLE_EQ(s.mapping()->get_RP_angles().phi, yaw);
  EXPECT_DOUBLE_EQ(s.mapping()->get_RP_angles().theta, before.theta);
  // The view mapping is checked beside the data mapping, because the turn has to reach both.
  EXPECT_DOUBLE_EQ(s.draw()->get_RP_view_mapping()->get_RP_angles().phi, yaw);
  EXPECT_DOUBLE_EQ(static_cast<HK_Dial_Behavior *>(i.yaw_dial)->get_HK_angle(), yaw);
  EXPECT_EQ(shown(i.yaw_text_field), "45");
  EXPECT_NE(pixels(), drawn_before);
  // A sender that is neither the yaw dial nor its stepper changes nothing.
  i.RPE_yaw_action(i.perspective_text_field);
  EXPECT_EQ(s.history_count(), steps + 1);
  // This adds a "Last State" step of its own, so the step count is compared before it. Angle and
  // picture are what prove the undo.
  ASSERT_TRUE(s.undo_last());
  EXPECT_DOUBLE_EQ(s.mapping()->get_RP_angles().phi, before.phi);
  EXPECT_EQ(pixels(), drawn_before);
}

TEST(PerspectiveGraphInspector, AYawTypedInDegreesTurnsTheGraphAndMovesTheDialAndStepper) {
  Perspective_Scene s(false);
  ASSERT_NE(s.graph, nullptr);
  RPE_Perspective_Graph_Inspector &i = *s.inspector;
  const KOG_Angles3D before = s.mapping()->get_RP_angles();
  const uint32_t steps = s.history_count();
  type_into(i.yaw_text_field, "90");
  i.RPE_yaw_action(i.yaw_text_field);
  const double right = 90 * 0.017453292519943295;
  EXPECT_EQ(s.history_count(), steps + 1);
  // The angle comes from text by way of degrees, so a rounding difference is allowed. Near 1.57
  // neighbouring doubles lie about 2.2e-16 apart, so 1e-15 leaves room for four such steps and no
  // more.
  EXPECT_NEAR(s.mapping()->get_RP_angles().phi, right, 1e-15);
  EXPECT_DOUBLE_EQ(s.mapping()->get_RP_angles().theta, before.theta);
  EXPECT_NEAR(static_cast<HK_Dial_Behavior *>(i.yaw_dial)->get_HK_angle(), right, 1e-15);
  EXPECT_NEAR(static_cast<HK_Stepper_Behavior *>(i.yaw_stepper)->get_HK_control_value(), right, 1e-15);
  EXPECT_EQ(shown(i.yaw_text_field), "90");
  // Text that is no number is refused: the angle stays, the field shows it.
  type_into(i.yaw_text_field, "north");
  i.RPE_yaw_action(i.yaw_text_field);
  // The count is still one above the start: refused text leaves no history step.
  EXPECT_EQ(s.history_count(), steps + 1);
  EXPECT_NEAR(s.mapping()->get_RP_angles().phi, right, 1e-15);
  EXPECT_EQ(shown(i.yaw_text_field), "90");
}

TEST(PerspectiveGraphInspector, MetricsAreCheckedTogetherAndReportedOnce) {
  // The count checked is (maximum - minimum) / increment. 10 / 0.09 is about 111 and is refused,
  // (10 - 0.001) / 0.1 = 99.99 passes, and 10 / 0.1 = 100 passes because the limit itself is
  // allowed. In the last case z runs from 5 to 5, which is not strictly less, the y increment is
  // -1 and the z increment is no number. The report lists the unreadable text first, then the
  // limits, then the increment.
  struct Case {
    const char *name;
    const char *values[9];  // x, y, z minimum; x, y, z maximum; x, y, z increment
    const char *report;     // "" when applied
  } cases[] = {
      {"a count above 100", {"0", "0", "0", "10", "10", "10", "0.09", "1", "1"},
       "The axis x increment must produce a count of less than or equal to 100.\n"},
      {"a count of 99.99 passes", {"0.001", "0", "0", "10", "10", "10", "0.1", "1", "1"}, ""},
      {"exactly 100 passes", {"0", "0", "0", "10", "10", "10", "0.1", "1", "1"}, ""},
      {"not a number", {"0", "abc", "0", "10", "10", "10", "1", "1", "1"}, "Minimum must be a valid decimal number.\n"},
      {"three faults, one report",
       {"0", "0", "5", "10", "10", "5", "1", "-1", "nope"},
       "Increment must be a valid decimal number.\n"
       "The axis z-minimum must be strictly less than the axis z-maximum.\n"
       "The axis y increment must be greater than 0.\n"},
  };
  // Each case gets a fresh scene, so limits applied by one case cannot affect the next.
  for (const Case &c : cases) {
    Perspective_Scene s(false);
    ASSERT_NE(s.graph, nullptr);
    RPE_Perspective_Graph_Inspector &i = *s.inspector;
    ZQ_Root *const fields[9] = {i.x_minimum_text_field, i.y_minimum_text_field, i.z_minimum_text_field,
                                i.x_maximum_text_field, i.y_maximum_text_field, i.z_maximum_text_field,
                                i.x_increment_text_field, i.y_increment_text_field, i.z_increment_text_field};
    auto *source = static_cast<RP_Perspective_Graph_Source *>(s.graph->source_part);
    // A copy taken before the action, for the check that a refused entry leaves the graph as it
    // was.
    const KOG_Box3D old_limits = source->get_RP_axis_limits();
    for (int f = 0; f < 9; ++f) type_into(fields[f], c.values[f]);
    const size_t reports = s.companion->messages.size();
    // The sender is the x minimum field, yet faults typed into other fields are expected in the
    // report: one action reads the nine fields together.
    i.RPE_metrics_action(fields[0]);
    if (*c.report) {
      // Exactly one message more, even when the case holds three faults. The check is an ASSERT
      // because the lines after it read the newest message.
      ASSERT_EQ(s.companion->messages.size(), reports + 1) << c.name;
      EXPECT_EQ(s.companion->messages.back().first, c.report) << c.name;
      EXPECT_DOUBLE_EQ(source->get_RP_axis_limits().second.x, old_limits.second.x) << c.name;
    } else {
      EXPECT_EQ(s.companion->messages.size(), reports) << c.name;
      EXPECT_EQ(s.last_history_title(), "Metrics") << c.name;
      EXPECT_DOUBLE_EQ(source->get_RP_axis_limits().first.x, std::stod(c.values[0])) << c.name;
      EXPECT_DOUBLE_EQ(source->get_RP_axis_limits().second.z, 10) << c.name;
    }
  }
  // The field that could not be read shows the graph's value again.
  Perspective_Scene s(false);
  RPE_Perspective_Graph_Inspector &i = *s.inspector;
  // Fills the fields from the graph first, so the text noted next is the graph's own value and not
  // an empty field.
  i.RPE_update_metrics_fields();
  const std::string y_minimum = shown(i.y_minimum_text_field);
  type_into(i.y_minimum_text_field, "abc");
  i.RPE_metrics_action(i.y_minimum_text_field);
  EXPECT_EQ(shown(i.y_minimum_text_field), y_minimum);
  EXPECT_EQ(s.companion->messages.back().second, i.y_minimum_text_field);
}

TEST(PerspectiveGraphInspector, TheApplyButtonEndsAFieldEditFirst) {
  Perspective_Scene s(false);
  ASSERT_NE(s.graph, nullptr);
  RPE_Perspective_Graph_Inspector &i = *s.inspector;
  ZQ_Ref<KOI_Window> window((new KOI_Window)->KOF_init());
  ZQ_Ref<KOI_View> editing((new KOI_View)->KOI_init_with_frame({{0, 0}, {20, 10}}));
  editing->set_KOI_window(window.get());
  // Of the controls the inspector holds, only the x minimum field is put into the window; the
  // apply button made below is given none. The window's first responder is a separate view that
  // plays the part of a field being edited.
  static_cast<KOI_View *>(i.x_minimum_text_field)->set_KOI_window(window.get());
  i.apply_all_metrics_button = s.keep((new HK_Button_Behavior)->KOF_init());
  window->set_KOI_first_responder(editing.get());
  i.RPE_metrics_action(i.apply_all_metrics_button);
  // When no view is being edited the window is its own first responder, so this shows that the
  // action ended the edit.
  EXPECT_EQ(window->get_KOI_first_responder(), window.get());
  // The window is declared after the scene and so is destroyed before it, while the field lives on
  // in the scene's control list. The field's link to the window is therefore cut here.
  static_cast<KOI_View *>(i.x_minimum_text_field)->set_KOI_window(nullptr);
  editing->set_KOI_window(nullptr);
}

TEST(PerspectiveGraphInspector, TheGraphLimitsMustBoundTheScatter) {
  Perspective_Scene s(true);
  ASSERT_NE(s.graph, nullptr);
  auto *layer = static_cast<HK_Layer *>(s.graph->get_HK_data_foreground_layer());
  KOT_Graphic_Master *scatter = layer->get_HK_graphic_list()->HK_graphic_at_index(0);
  ASSERT_NE(scatter, nullptr);
  auto *points = static_cast<RP_Scatter3D_Source *>(scatter->source_part);
  // One point at x = 12 is added so that the data reaches past the x maximum of 10 typed below.
  // The bounds are read only after the geometry update, which has to take the new point in.
  KOG_point3d_array_append(points->get_RP_points(), KOG_Point3D{12, 0, 0});
  points->HK_update_geometry();
  const KOG_Box3D d = points->get_RP_point_bounds();
  // The rest of the test rests on 12 being the largest x, so a sample point beyond it stops the
  // test here.
  ASSERT_EQ(d.second.x, 12);
  RPE_Perspective_Graph_Inspector &i = *s.inspector;
  // Rounding outward and one further keeps the other five limits clear of the data: a smallest y
  // of 2.3 gives floor 2 and a limit of 1. The x maximum is then the only fault and the only line
  // in the report.
  const double lows[3] = {std::floor(d.first.x) - 1, std::floor(d.first.y) - 1, std::floor(d.first.z) - 1};
  const double highs[3] = {10, std::ceil(d.second.y) + 1, std::ceil(d.second.z) + 1};
  ZQ_Root *const fields[9] = {i.x_minimum_text_field, i.y_minimum_text_field, i.z_minimum_text_field,
                              i.x_maximum_text_field, i.y_maximum_text_field, i.z_maximum_text_field,
                              i.x_increment_text_field, i.y_increment_text_field, i.z_increment_text_field};
  // The array holds the minima at 0 to 2, the maxima at 3 to 5 and the increments at 6 to 8, so
  // axis a has its fields at a, a + 3 and a + 6.
  for (int a = 0; a < 3; ++a) {
    type_into(fields[a], std::to_string(lows[a]).c_str());
    type_into(fields[a + 3], std::to_string(highs[a]).c_str());
    type_into(fields[a + 6], "1");
  }
  i.RPE_metrics_action(i.x_maximum_text_field);
  ASSERT_FALSE(s.companion->messages.empty());
  EXPECT_EQ(s.companion->messages.back().first, "The graph x maximum must bound the data x maximum.\n");
  EXPECT_EQ(s.companion->messages.back().second, i.x_maximum_text_field);
  // Only this field is typed again. The other eight keep their text from the refused attempt, and
  // 13 bounds the point at 12.
  type_into(i.x_maximum_text_field, "13");
  const size_t reports = s.companion->messages.size();
  i.RPE_metrics_action(i.x_maximum_text_field);
  EXPECT_EQ(s.companion->messages.size(), reports);
  EXPECT_EQ(static_cast<RP_Perspective_Graph_Source *>(s.graph->source_part)->get_RP_axis_limits().second.x, 13);
}

TEST(PerspectiveGraphInspector, PlaneButtonsFocusAndPlaneTabs) {
  Perspective_Scene s(false);
  ASSERT_NE(s.graph, nullptr);
  RPE_Perspective_Graph_Inspector &i = *s.inspector;
  auto *edit = static_cast<RP_Perspective_Graph_Edit *>(s.graph->edit_part);
  ZQ_Root *const buttons[6] = {i.yz_minimum_button, i.xz_minimum_button, i.xy_minimum_button,
                               i.yz_maximum_button, i.xz_maximum_button, i.xy_maximum_button};
  auto enabled = [](ZQ_Root *b) { return static_cast<HK_Button_Behavior *>(b)->get_HK_is_enabled(); };
  auto state = [](ZQ_Root *b) { return static_cast<HK_Button_Behavior *>(b)->get_HK_state(); };
  // Focus index n above 1 stands for plane kind n - 2, so 4 turns off the button of kind 2, X-Y
  // minimum, and 7 that of kind 5. Indexes 0 and 1 name no plane and leave the six buttons on.
  struct Focus_Case {
    uint32_t focus;
    int disabled;  // plane kind whose button is off, -1 none
  } focus_cases[] = {{4, 2}, {0, -1}, {1, -1}, {7, 5}, {2, 0}};
  for (const Focus_Case &c : focus_cases) {
    edit->set_RP_focus_component_index(c.focus);
    i.RPE_update_plane_buttons();
    for (int k = 0; k < 6; ++k) EXPECT_EQ(enabled(buttons[k]), k == c.disabled ? 0 : 1) << c.focus << " " << k;
  }
  // The three minimum planes show; the maxima were never made.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(state(buttons[k]), k < 3 ? 1 : 0) << k;

  // A plane button off hides the plane; on again shows the same one.
  KOT_Graphic_Master *xy = s.graph->get_RP_xy_minimum_plane();
  // The stored state is set as a click would leave it; the action then reads the button to learn
  // whether to show or hide.
  static_cast<HK_Button_Behavior *>(i.xy_minimum_button)->set_HK_stored_state(0);
  i.RPE_plane_state_action(i.xy_minimum_button);
  EXPECT_EQ(xy->draw_part->get_KOT_does_draw(), 0);
  static_cast<HK_Button_Behavior *>(i.xy_minimum_button)->set_HK_stored_state(1);
  i.RPE_plane_state_action(i.xy_minimum_button);
  EXPECT_EQ(s.graph->get_RP_xy_minimum_plane(), xy);
  EXPECT_EQ(xy->draw_part->get_KOT_does_draw(), 1);

  // The X-Z maximum tab makes its plane under its own title.
  ASSERT_EQ(s.graph->get_RP_xz_maximum_plane(), nullptr);
  i.RPE_show_xz_maximum_plane_tab(nullptr);
  EXPECT_NE(s.graph->get_RP_xz_maximum_plane(), nullptr);
  EXPECT_EQ(s.last_history_title(), "Make X-Z Maximum Plane");
  const uint32_t steps = s.history_count();
  i.RPE_show_xz_maximum_plane_tab(nullptr);  // already there: nothing made
  EXPECT_EQ(s.history_count(), steps);

  // Focus pop-up items: 0 and 1 always, a plane's item only while it draws.
  auto *popup = static_cast<HK_Popup_Button_Qualifier *>(i.focus_component_popup);
  // The pop-up was made without items, so eight are added first: two that name no plane and one
  // for each of the six plane kinds.
  for (int n = 0; n < 8; ++n) popup->HK_add_item();
  xy->draw_part->set_KOT_does_draw(0);
  i.RPE_update_focus_popup_items();
  // Item n above 1 belongs to plane kind n - 2. Y-Z and X-Z minimum draw, so items 2 and 3 are on.
  // X-Y minimum was just hidden, which turns off item 4. Of the maxima only X-Z was made, so item
  // 6 is on while 5 and 7 are off.
  const uint8_t expected[8] = {1, 1, 1, 1, 0, 0, 1, 0};
  for (uint32_t n = 0; n < 8; ++n) EXPECT_EQ(popup->HK_item_at_index(n)->enabled, expected[n]) << n;
}

// A plane shown or hidden while the graphic navigator is open has the
// navigator list the graph's parts again; a closed navigator is left alone.
TEST(PerspectiveGraphInspector, APlaneSwitchRefreshesAnOpenNavigator) {
  Perspective_Scene s(false);
  ASSERT_NE(s.graph, nullptr);
  RPE_Perspective_Graph_Inspector &i = *s.inspector;
  ZQ_Ref<RPET_Recording_Navigator> navigator(
      static_cast<RPET_Recording_Navigator *>((new RPET_Recording_Navigator)->KOF_init()));
  s.document->set_HK_shared_navigator(navigator.get());
  // The one value serves both as the navigator's open state and as the button's state: the first
  // pass shows the plane with the navigator open, the second hides it with the navigator closed.
  for (uint8_t shown : {1, 0}) {
    navigator->set_HKFN_is_shown(shown);
    navigator->rebuilds.clear();
    static_cast<HK_Button_Behavior *>(i.xz_minimum_button)->set_HK_stored_state(shown);
    i.RPE_plane_state_action(i.xz_minimum_button);
    // Comparing the whole list also checks the number of rebuilds: exactly one when open, none
    // when closed.
    EXPECT_EQ(navigator->rebuilds, shown ? std::vector<uint32_t>{HKFN_NAVIGATOR_REFRESH} : std::vector<uint32_t>{})
        << int(shown);
  }
  // The navigator is declared after the scene and is released first, so the document has to let go
  // of it here.
  s.document->set_HK_shared_navigator(nullptr);
}

// Each switch of the "Planes" page is one Undo step of its own, titled with
// what it did, and one Undo takes it back.
TEST(PerspectiveGraphInspector, EachPlanesPageSwitchIsOneTitledUndoStep) {
  Perspective_Scene s(false);
  ASSERT_NE(s.graph, nullptr);
  RPE_Perspective_Graph_Inspector &i = *s.inspector;
  // The scene does not make these two buttons, so this test adds them to the inspector and to the
  // scene's control list.
  i.projection_graph_button = s.keep((new HK_Button_Behavior)->KOF_init());
  i.text_normalize_button = s.keep((new HK_Button_Behavior)->KOF_init());
  // Answers 0 both for a hidden plane and for one never made. The undo of "Show Y-Z Maximum Plane"
  // can thus be checked by the same value, whichever of the two it leaves.
  auto plane_draws = [&](uint32_t kind) {
    KOT_Graphic_Master *plane = s.graph->RP_plane_of_kind(kind);
    return plane && plane->draw_part && plane->draw_part->get_KOT_does_draw() ? 1 : 0;
  };
  struct Case {
    ZQ_Root *button;
    uint8_t state;  // the state the user's click leaves
    const char *title;
    std::function<int()> value;  // what the switch changes in the graph
  } cases[] = {
      {i.xy_minimum_button, 0, "Hide X-Y Minimum Plane", [&] { return plane_draws(RP_PLANE_XY_MINIMUM); }},
      {i.yz_maximum_button, 1, "Show Y-Z Maximum Plane", [&] { return plane_draws(RP_PLANE_YZ_MAXIMUM); }},
      {i.projection_graph_button, 1, "Projection Graph", [&] { return int(s.draw()->get_RP_projection_graph_state()); }},
      {i.text_normalize_button, 1, "Normalize Text", [&] { return int(s.draw()->get_RP_text_normalize_type()); }},
  };
  // The cases share one scene. Each ends with its own undo, so the next one starts from the
  // graph's first state again.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.title);
    const int before = c.value();
    const uint32_t steps = s.history_count();
    static_cast<HK_Button_Behavior *>(c.button)->set_HK_stored_state(c.state);
    if (c.button == i.projection_graph_button) i.RPE_projection_state_action(c.button);
    else if (c.button == i.text_normalize_button) i.RPE_text_normalize_action(c.button);
    else i.RPE_plane_state_action(c.button);
    // This needs a start value opposite to the click: X-Y minimum draws at first and is switched
    // off, while the other three start off and are switched on.
    EXPECT_NE(c.value(), before);
    EXPECT_EQ(s.history_count(), steps + 1);
    EXPECT_EQ(s.last_history_title(), c.title);
    ASSERT_TRUE(s.undo_last());
    EXPECT_EQ(c.value(), before);
  }
}
