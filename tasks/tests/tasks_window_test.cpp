// The tasks windows at work: the size texts and window geometry, the
// switch between task controllers with its loading view and remembered
// sizes, the chart tasks window's stored task, title, tools and selector
// panels, its toolbar, and the preference tasks window's one setting.
#include "engine/tests/support/hk_print_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_sample_book.h"
#include "foundation/core/zq_method.h"
#include "foundation/files/kof_defaults_store.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/files/kof_user_defaults.h"
#include "platform/pdf/zqp_pdf.h"
#include "platform/ui/toolbar/zqp_toolbar.h"
#include "platform/ui/workspace/zqp_workspace.h"
#include "tasks/data/ex_configuration.h"
#include "tasks/data/ex_preferences.h"
#include "tasks/project/ex_project.h"
#include "tasks/tests/ex_test_support.h"
#include "tasks/windows/ex_preference_tasks_ui.h"
#include "tasks/windows/ex_tasks_geometry.h"
#include "tasks/windows/ex_tasks_ui.h"
#include "tasks/windows/ex_tool_controls.h"
#include "tasks/windows/ex_tools.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_facades.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_native_controls.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/online/kot_manual_page_locator.h"
#include "toolkit/online/kot_online_addresses.h"
#include "toolkit/documents/kot_printing.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The helpers below reach the process-wide standard preferences, so a value one test leaves there
// is seen by the next. That is why tests here clear their keys before they start and again when
// they end.
KOF_Preferences *etw_defaults() { return KOF_Preferences::get_KOF_standard_preferences(); }
// Takes a plain C string and goes to the store beneath the preferences, where the tests' other
// removals pass a KOF_String to the preferences themselves.
void etw_forget(const char *key) { etw_defaults()->get_KOF_defaults()->ZQ_remove_object_for_key(key); }

// A task that counts what the tasks window sends it; its class is the
// base task class (task key "EX_Task") or the general preferences page
// ("EXG_General_Preferences_Task"), so two of them keep two sizes.
template <class Base>
struct ETW_Task : Base {
  // Messages in the order they arrive. Each override only records and does not call the base, so a
  // test sees the window's calls without the work the base class would do for them.
  std::vector<std::string> heard;
  void EX_initialize_main_interface() override { heard.push_back("initialize"); }
  void EX_start_loading() override { heard.push_back("start loading"); }
  void EX_finished_loading() override { heard.push_back("finished loading"); }
  void EX_start_unloading() override { heard.push_back("start unloading"); }
  void EX_finished_unloading() override { heard.push_back("finished unloading"); }
  void EX_prepare_for_modal_session() override { heard.push_back("prepare"); }
};
using ETW_Task_A = ETW_Task<EX_Task_View_Controller>;
using ETW_Task_B = ETW_Task<EXG_General_Preferences_Task_View_Controller>;

// Makes a task whose main view has the given size, which is the size the window falls back on
// while none is stored for the task's class. The local reference to the view ends on return and
// the tests go on reading the view through the task, so the task has to hold it.
template <class T>
ZQ_Ref<T> etw_task(double width, double height) {
  auto *task = new T;
  task->KOF_init();
  ZQ_Ref<KOI_View> view((new KOI_View)->KOI_init_with_frame({{0, 0}, {width, height}}));
  task->set_EX_main_view(view.get());
  return ZQ_Ref<T>(task);
}

// A KOT_Rectangle holds two corners, not an origin and a size: {{100, 100}, {900, 700}} is 800
// wide and 600 high. Y grows upwards, so maximum.y is the top edge.
double etw_width(KOT_Rectangle r) { return r.maximum.x - r.minimum.x; }
double etw_height(KOT_Rectangle r) { return r.maximum.y - r.minimum.y; }

// A tasks window controller over a model window (content 800 x 600 at
// 100, 100) whose insert view holds the loading view.
struct ETW_Window {
  // The fixture owns the controller and both views through references, while the window is a plain
  // pointer that the destructor closes. The remembered sizes are cleared at both ends, so a test
  // that wants a stored size has to save it after constructing this.
  ZQ_Ref<EX_Tasks_UI> ui{(new EX_Tasks_UI)->KOF_init()};
  EX_Tasks_Window *window = nullptr;
  ZQ_Ref<KOI_View> insert{(new KOI_View)->KOI_init_with_frame({{0, 0}, {800, 600}})};
  ZQ_Ref<KOI_View> loading{(new KOI_View)->KOI_init_with_frame({{0, 0}, {800, 600}})};
  ETW_Window() {
    etw_forget("EX_Task");
    etw_forget("EXG_General_Preferences_Task");
    window = static_cast<EX_Tasks_Window *>((new EX_Tasks_Window)
                                                ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
                                                    {{100, 100}, {900, 700}}, 15 | 0x4000, 2, 1));
    // The frame gets the same corners as the content rectangle, which lets the tests compare
    // window widths and heights directly with view sizes.
    window->KOI_update_to_frame_do_display({{100, 100}, {900, 700}}, 0);
    insert->set_KOI_auto_resizing_mask(18);
    loading->set_KOI_auto_resizing_mask(18);
    window->get_KOI_content_view()->KOI_add_subview(insert.get());
    insert->KOI_add_subview(loading.get());
    window->KOI_update_to_delegate(ui.get());
    ui->set_EX_main_window(window);
    ui->set_EX_task_insert_view(insert.get());
    ui->set_EX_loading_task_view(loading.get());
    // Comes last because it works on a controller that already has its window, insert view and
    // loading view. Here the test supplies them; in TheWindowOpensWithTheStoredTask the same call
    // is what brings the window in.
    ui->EX_make_controllers();
  }
  // The delegate is taken off before the window closes, so the closing does not reach the
  // controller and nothing is stored after the keys have been cleared.
  ~ETW_Window() {
    etw_forget("EX_Task");
    etw_forget("EXG_General_Preferences_Task");
    window->KOI_update_to_delegate(nullptr);
    window->KOI_close();
  }
  std::string saved(ZQ_Class *cls) {
    double w = 0, h = 0;
    if (!EX_Tasks_UI::saved_view_size(cls, &w, &h)) return "<none>";
    return EX_text_from_size(w, h);
  }
};

}  // namespace

// Each row parses one text. Spaces around the braces and numbers are allowed and exponents are
// read, so "{1e3, 2}" gives 1000 by 2. A negative component becomes 0 without failing the text,
// while nan, inf, an overflowing 1e999, a lone minus sign or a single number fail the whole text.
TEST(TasksGeometry, SizeTextsReadAsThePlatformWritesThem) {
  const struct {
    const char *text;
    bool ok;
    double width, height;
  } rows[] = {
      {"{640, 480}", true, 640, 480}, {"{640.5,480.25}", true, 640.5, 480.25}, {" { 10 , 0 } ", true, 10, 0},
      {"{-5, 20}", true, 0, 20},      {"{1e3, 2}", true, 1000, 2},             {"{640}", false, 0, 0},
      {"", false, 0, 0},              {"{nan, 3}", false, 0, 0},               {"{inf, 3}", false, 0, 0},
      {"{1e999, 3}", false, 0, 0},    {"width", false, 0, 0},                  {"{-, 3}", false, 0, 0},
  };
  for (const auto &row : rows) {
    // Starting from -1, which no accepted row expects, shows that a successful parse writes both
    // outputs. After a refused text the outputs are not examined.
    double w = -1, h = -1;
    EXPECT_EQ(EX_size_from_text(row.text, &w, &h), row.ok) << row.text;
    if (!row.ok) continue;
    EXPECT_EQ(w, row.width) << row.text;
    EXPECT_EQ(h, row.height) << row.text;
  }
  EXPECT_EQ(EX_text_from_size(640, 480), "{640, 480}");
  // 0.1 has no exact binary form, so this checks that the writer picks the short text and not a
  // long run of digits. The round trip below then requires the same double back, for a very small
  // value too.
  EXPECT_EQ(EX_text_from_size(0.1, 2.5), "{0.1, 2.5}");
  double w = 0, h = 0;
  ASSERT_TRUE(EX_size_from_text(EX_text_from_size(0.1, 1e-7), &w, &h));
  EXPECT_EQ(w, 0.1);
  EXPECT_EQ(h, 1e-7);
}

// The first table moves and clips frames and expects the left and right edges to stay as they
// were. In the second row the height is 2000 on a screen of 877, so the frame becomes 0 to 877. In
// the third the height of 500 fits, so the frame only slides down: top 877, bottom 377.
TEST(TasksGeometry, FramesStayOnTheScreenAndGrowAboutTheirMiddle) {
  const KOT_Rectangle screen = {{0, 0}, {1440, 877}};
  const struct {
    KOT_Rectangle frame, kept;
  } rows[] = {
      {{{100, 100}, {900, 700}}, {{100, 100}, {900, 700}}},     // fits
      {{{100, -800}, {900, 1200}}, {{100, 0}, {900, 877}}},     // taller than the screen: its height, width kept
      {{{100, 500}, {900, 1000}}, {{100, 377}, {900, 877}}},    // top above the screen comes down
      {{{100, -900}, {900, -400}}, {{100, 0}, {900, 500}}},     // below the screen: comes up onto it
  };
  for (const auto &row : rows) {
    const KOT_Rectangle kept = EX_constrain_frame_to_screen(row.frame, screen);
    EXPECT_EQ(kept.minimum.x, row.kept.minimum.x);
    EXPECT_EQ(kept.minimum.y, row.kept.minimum.y);
    EXPECT_EQ(kept.maximum.x, row.kept.maximum.x);
    EXPECT_EQ(kept.maximum.y, row.kept.maximum.y);
  }
  // Wider by 101: 51 to the left (rounded), 50 to the right; the top stays.
  const KOT_Rectangle grown = EX_resized_frame({{100, 100}, {900, 700}}, 901, 500);
  EXPECT_EQ(grown.minimum.x, 49);
  EXPECT_EQ(grown.maximum.x, 950);
  EXPECT_EQ(grown.maximum.y, 700);
  EXPECT_EQ(grown.minimum.y, 200);
  // Across, (1440 - 400) / 2 = 520. Upwards, (877 - 300) / 2 = 288.5, which is rounded down to 288
  // so that the frame begins on a whole point.
  const KOT_Rectangle centred = EX_centered_frame({{0, 0}, {400, 300}}, screen);
  EXPECT_EQ(centred.minimum.x, 520);
  EXPECT_EQ(centred.minimum.y, 288);
}

// Follows one window through four switches: to A, to B, back to A, and to A once more. Sizes are
// stored under the task's class, so A and B need different base classes to keep their sizes apart.
TEST(TasksWindow, TheFirstSwitchCentresAndSavesNothingThenSizesAreKeptPerTask) {
  ETW_Window w;
  ZQ_Ref<ETW_Task_A> a = etw_task<ETW_Task_A>(400, 300);
  ZQ_Ref<ETW_Task_B> b = etw_task<ETW_Task_B>(500, 200);
  // The recording template declares no runtime class of its own, so the sizes are looked up under
  // the class records of its bases.
  ZQ_Class *a_class = EX_Task_View_Controller::KOF_class_record();
  ZQ_Class *b_class = EXG_General_Preferences_Task_View_Controller::KOF_class_record();

  // The window was 800 x 600 with no task in it. That size belongs to no task, so it must not be
  // stored when the first one arrives; the window just takes the size of A's view, 400 x 300.
  w.ui->EX_update_to_controller(a.get());
  EXPECT_EQ(w.ui->get_EX_current_controller(), a.get());
  EXPECT_EQ(w.saved(a_class), "<none>") << "the first switch saves nothing";
  KOT_Rectangle frame = w.window->get_KOI_frame();
  EXPECT_EQ(etw_width(frame), 400);
  EXPECT_EQ(etw_height(frame), 300);
  const KOT_Rectangle screen = KOI_Screen::KOI_main_screen()->get_KOI_visible_frame();
  const double centre_x = (screen.minimum.x + screen.maximum.x) / 2;
  // Only the horizontal middle is compared. One point of slack covers the rounding of the frame to
  // whole points.
  EXPECT_LE(std::fabs((frame.minimum.x + frame.maximum.x) / 2 - centre_x), 1.0) << "centred across";
  // The task's view takes the loading view's place in the insert view: once loading has finished,
  // the loading view has no superview at all.
  EXPECT_EQ(a->get_EX_main_view()->get_KOI_superview(), w.insert.get());
  EXPECT_EQ(w.loading->get_KOI_superview(), nullptr);
  EXPECT_EQ(a->get_EX_user_interface_manager(), w.ui.get());
  // The order matters: a task sets up its interface before it hears that loading starts, and the
  // finish comes last. None of the unloading messages appear, because no task was being left.
  EXPECT_EQ(a->heard, (std::vector<std::string>{"initialize", "start loading", "finished loading"}));
  EXPECT_EQ(w.window->get_KOI_minimum_size().x, 100);

  // The user resizes A: its size is kept when the live resize ends.
  w.window->KOI_update_to_frame_do_display({frame.minimum, {frame.minimum.x + 450, frame.minimum.y + 350}}, 1);
  // The window and the task's view are both given 450 x 350 here, so the stored text is the same
  // whichever of the two is measured.
  a->get_EX_main_view()->KOI_update_to_frame({{0, 0}, {450, 350}});
  w.ui->windowDidEndLiveResize(w.window);
  EXPECT_EQ(w.saved(a_class), "{450, 350}");

  // To B and back: each size was stored on leaving, A's comes back.
  w.ui->EX_update_to_controller(b.get());
  EXPECT_EQ(etw_width(w.window->get_KOI_frame()), 500);
  EXPECT_EQ(etw_height(w.window->get_KOI_frame()), 200);
  // Only the window is resized this time and no end of a live resize is announced. The stored
  // "{520, 210}" can therefore only come from the switch away from B that follows.
  w.window->KOI_update_to_frame_do_display({w.window->get_KOI_frame().minimum,
                                            {w.window->get_KOI_frame().minimum.x + 520,
                                             w.window->get_KOI_frame().minimum.y + 210}},
                                           1);
  w.ui->EX_update_to_controller(a.get());
  EXPECT_EQ(w.saved(b_class), "{520, 210}");
  // The stored 450 x 350 wins over the 400 x 300 the view was made with, and over the 520 x 210
  // the window had just before the switch.
  EXPECT_EQ(etw_width(w.window->get_KOI_frame()), 450);
  EXPECT_EQ(etw_height(w.window->get_KOI_frame()), 350);
  // A has been shown twice by now, so its loading messages have come twice, but its interface may
  // be set up only once.
  EXPECT_EQ(a->heard.front(), "initialize");
  EXPECT_EQ(std::count(a->heard.begin(), a->heard.end(), std::string("initialize")), 1) << "once per controller";

  // The current one again: only brought to the front.
  const size_t heard = a->heard.size();
  w.ui->EX_update_to_controller(a.get());
  EXPECT_EQ(a->heard.size(), heard);
}

// Width and height are treated separately, in clipping as well as in falling back to the view's
// own size. One unusable component does not discard the other.
TEST(TasksWindow, ASavedHeightAboveTheScreenIsClippedAndTheWidthKept) {
  ETW_Window w;
  ZQ_Ref<ETW_Task_A> a = etw_task<ETW_Task_A>(400, 300);
  // The size has to be saved after the fixture is built, since its constructor clears the key.
  // 5000 is meant to exceed the visible height of the screen, while 640 is to come through as
  // stored.
  EX_Tasks_UI::save_view_size(EX_Task_View_Controller::KOF_class_record(), 640, 5000);
  w.ui->EX_update_to_controller(a.get());
  const KOT_Rectangle screen = KOI_Screen::KOI_main_screen()->get_KOI_visible_frame();
  EXPECT_EQ(etw_width(a->get_EX_main_view()->get_KOI_frame()), 640);
  EXPECT_EQ(etw_height(a->get_EX_main_view()->get_KOI_frame()), etw_height(screen));
  // A saved size with a zero component keeps that component of the view.
  ETW_Window again;
  ZQ_Ref<ETW_Task_A> c = etw_task<ETW_Task_A>(410, 310);
  EX_Tasks_UI::save_view_size(EX_Task_View_Controller::KOF_class_record(), 0, 250);
  again.ui->EX_update_to_controller(c.get());
  EXPECT_EQ(etw_width(c->get_EX_main_view()->get_KOI_frame()), 410);
  EXPECT_EQ(etw_height(c->get_EX_main_view()->get_KOI_frame()), 250);
}

// Outside full screen, a switch stores the size of the task being left and fits the window to the
// new one. In full screen the window has the screen's size, and storing that would overwrite the
// size the user chose for the task.
TEST(TasksWindow, InFullScreenNothingIsSavedAndTheWindowDoesNotMove) {
  ETW_Window w;
  ZQ_Ref<ETW_Task_A> a = etw_task<ETW_Task_A>(400, 300);
  ZQ_Ref<ETW_Task_B> b = etw_task<ETW_Task_B>(500, 200);
  w.ui->EX_update_to_controller(a.get());
  w.window->KOI_toggle_full_screen(nullptr);
  // An assertion rather than an expectation, because the checks that follow mean nothing unless
  // the controller knows it is in full screen.
  ASSERT_EQ(w.ui->get_EX_is_full_screen(), 1);
  const KOT_Rectangle before = w.window->get_KOI_frame();
  // B's own view is 500 x 200. Outside full screen this switch would shrink the window to that
  // size and store one for A.
  w.ui->EX_update_to_controller(b.get());
  const KOT_Rectangle after = w.window->get_KOI_frame();
  EXPECT_EQ(after.minimum.x, before.minimum.x);
  EXPECT_EQ(after.maximum.y, before.maximum.y);
  EXPECT_EQ(etw_width(after), etw_width(before));
  EXPECT_EQ(w.saved(EX_Task_View_Controller::KOF_class_record()), "<none>");
  // B takes the whole content area.
  EXPECT_EQ(etw_width(b->get_EX_main_view()->get_KOI_frame()), etw_width(w.insert->get_KOI_bounds()));
  // The end of a live resize normally stores the current task's size, as the test of kept sizes
  // shows. In full screen this second way of saving has to stay silent too.
  w.ui->windowDidEndLiveResize(w.window);
  EXPECT_EQ(w.saved(EXG_General_Preferences_Task_View_Controller::KOF_class_record()), "<none>");
  w.window->KOI_toggle_full_screen(nullptr);
  EXPECT_EQ(w.ui->get_EX_is_full_screen(), 0);
}

// Each handler is called once with a foreign window and once with the main one. Twelve calls must
// give six messages: the controller compares the window it is handed with its own and ignores the
// rest.
TEST(TasksWindow, EventsOfTheMainWindowOnlyEndTheTasksEditing) {
  ETW_Window w;
  ZQ_Ref<ETW_Task_A> a = etw_task<ETW_Task_A>(400, 300);
  w.ui->EX_update_to_controller(a.get());
  // Drops the messages from the switch itself, so that the comparison below counts only what the
  // handlers send.
  a->heard.clear();
  auto *other = static_cast<KOI_Window *>(
      (new KOI_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {10, 10}}, 15, 2, 1));
  using Handler = void (EX_Tasks_UI::*)(ZQ_Root *);
  // The close handler runs before the miniaturize handler, and six messages are still expected. A
  // closing notice therefore must not make the controller drop its current task.
  const Handler handlers[] = {&EX_Tasks_UI::windowWillBeginSheet,      &EX_Tasks_UI::windowDidResignKey,
                              &EX_Tasks_UI::windowDidResignMain,       &EX_Tasks_UI::windowWillStartLiveResize,
                              &EX_Tasks_UI::windowWillClose,           &EX_Tasks_UI::windowWillMiniaturize};
  for (Handler handler : handlers) {
    (w.ui.get()->*handler)(other);
    (w.ui.get()->*handler)(w.window);
  }
  EXPECT_EQ(a->heard, std::vector<std::string>(6, "prepare"));
  other->KOI_close();
}

// The stored number comes from an earlier run and may lie outside the table, so it is brought into
// range before it is used as an index. 12 becomes 9, the last entry, -3 becomes 0, and a value
// within range such as 4 is used as it is.
TEST(ChartTasksWindow, TheStoredTaskIndexIsClampedToTheTaskTable) {
  ZQ_Ref<EX_Project> project((new EX_Project)->KOF_init());
  KOF_String *key = EX_data_key("EX_view_controller_index");
  const struct {
    bool stored;
    int32_t value;
    uint32_t index;
    const char *task;
  } rows[] = {{false, 0, 0, "EX_Bar_Task_View_Controller"},
              {true, 12, 9, "EX_Histograms_Task_View_Controller"},
              {true, -3, 0, "EX_Bar_Task_View_Controller"},
              {true, 4, 4, "EX_Density_Task_View_Controller"}};
  for (const auto &row : rows) {
    // The first row removes the key instead of storing 0, which tests an absent entry. It has to
    // lead to the same first task as a negative value.
    if (row.stored)
      etw_defaults()->KOF_set_integer_for_key(row.value, key);
    else
      etw_defaults()->KOF_remove_object_for_key(key);
    EXPECT_EQ(EX_Chart_Tasks_UI::EX_stored_task_index(), row.index) << row.value;
    ZQ_Class *cls = EX_Project::EX_task_class_at_index(EX_Chart_Tasks_UI::EX_stored_task_index());
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->name, row.task);
  }
  etw_defaults()->KOF_remove_object_for_key(key);
}

// The colour panel is shared by the whole process. Both settings are turned off first, so that
// finding them on shows that making the controller turned them on, not that an earlier test left
// them so.
TEST(ChartTasksWindow, MakingTheControllerSetsTheColourPanelContinuousWithOpacity) {
  use_test_configuration_folder();
  KOI_Color_Panel *panel = KOI_Color_Panel::KOI_shared();
  panel->set_KOI_is_continuous(0);
  panel->set_KOI_does_show_alpha(0);
  ZQ_Ref<EX_Chart_Tasks_UI> ui((new EX_Chart_Tasks_UI)->KOF_init());
  EXPECT_EQ(panel->get_KOI_is_continuous(), 1);
  EXPECT_EQ(panel->get_KOI_does_show_alpha(), 1);
}

TEST(ChartTasksWindow, TheTitleNamesTaskProjectAndDescription) {
  use_test_configuration_folder();
  ZQ_Ref<EX_Chart_Tasks_UI> ui((new EX_Chart_Tasks_UI)->KOF_init());
  ASSERT_NE(ui->get_EX_project(), nullptr);
  // Asks for the project by selector name, with "@" as the type of the result and no arguments.
  // This must give the very object the C++ getter returns, so callers by name and callers by type
  // work on one project.
  ZQ_Root *by_name = nullptr;
  ui->KOF_perform_selector_with_arguments(ZQ_SEL("EX_project"), "@", nullptr, &by_name);
  EXPECT_EQ(by_name, ui->get_EX_project());
  ZQ_Ref<ETW_Task_A> a = etw_task<ETW_Task_A>(100, 100);
  auto *window = static_cast<KOI_Window *>(
      (new KOI_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {10, 10}}, 15, 2, 1));
  ui->set_EX_main_window(window);
  ui->set_EX_current_controller(a.get());
  ZQ_Ref<EX_Project_Preferences> preferences((new EX_Project_Preferences)->KOF_init());
  preferences->setEX_short_name(str("Lab"));
  ui->get_EX_project()->set_EX_project_preferences(preferences.get());
  const struct {
    const char *description;
    const char *title;
  } rows[] = {{"", "Task - Lab"}, {"Spring runs", "Task - Lab (Spring runs)"}};
  // The title is put together from the task's title, the project's short name and its description.
  // An empty description drops the brackets with it, giving "Task - Lab" and not "Task - Lab ()".
  // The window shows a changed description only after the header has been updated.
  for (const auto &row : rows) {
    preferences->setEX_description(str(row.description));
    ui->EX_update_project_header();
    EXPECT_EQ(KOF_text(window->get_KOI_window_title()), row.title);
  }
  // The controller lets go of the task and the window before the window closes, so it holds no
  // pointer to either when they go.
  ui->set_EX_current_controller(nullptr);
  ui->set_EX_main_window(nullptr);
  window->KOI_close();
}

// No window is set on the controller here, so the checks are on what it records: the tool it made,
// which tool is current and who manages it. Each tool is forwarded to twice in a row and must be
// the same object both times.
TEST(ChartTasksWindow, EachToolIsMadeOnceAndShownOnTheTasksWindow) {
  use_test_configuration_folder();
  ZQ_Ref<EX_Chart_Tasks_UI> ui((new EX_Chart_Tasks_UI)->KOF_init());
  Quiet_Console quiet;
  using Forward = void (EX_Chart_Tasks_UI::*)(ZQ_Root *);
  using Getter = ZQ_Root *(*)(EX_Chart_Tasks_UI *);
  // Each row pairs a forwarding action with the getter of the tool it makes. The getters return
  // different types, so small functions bring them to ZQ_Root, which lets one loop handle them
  // all.
  const struct {
    Forward forward;
    Getter tool;
    const char *cls;
  } rows[] = {
      {&EX_Chart_Tasks_UI::EX_forward_selector, [](EX_Chart_Tasks_UI *u) -> ZQ_Root * { return u->get_EX_selector_view_controller(); }, "EX_Selector_View_Controller"},
      {&EX_Chart_Tasks_UI::EX_forward_data_edit, [](EX_Chart_Tasks_UI *u) -> ZQ_Root * { return u->get_EX_data_edit_view_controller(); }, "EX_Data_Edit_View_Controller"},
      {&EX_Chart_Tasks_UI::EX_forward_text_edit, [](EX_Chart_Tasks_UI *u) -> ZQ_Root * { return u->get_EX_text_view_controller(); }, "EX_Text_View_Controller"},
      {&EX_Chart_Tasks_UI::EX_forward_fetch_edit, [](EX_Chart_Tasks_UI *u) -> ZQ_Root * { return u->get_EX_fetch_view_controller(); }, "EX_Fetch_View_Controller"},
      {&EX_Chart_Tasks_UI::EX_forward_info_edit, [](EX_Chart_Tasks_UI *u) -> ZQ_Root * { return u->get_EX_info_view_controller(); }, "EX_Info_View_Controller"},
      {&EX_Chart_Tasks_UI::EX_forward_project_edit, [](EX_Chart_Tasks_UI *u) -> ZQ_Root * { return u->get_EX_project_edit_view_controller(); }, "EX_Project_Edit_View_Controller"},
      {&EX_Chart_Tasks_UI::EX_forward_main_preferences, [](EX_Chart_Tasks_UI *u) -> ZQ_Root * { return u->get_EX_main_preferences_view_controller(); }, "EX_Main_Preferences_View_Controller"},
      {&EX_Chart_Tasks_UI::EX_forward_chart_task_edit, [](EX_Chart_Tasks_UI *u) -> ZQ_Root * { return u->get_EX_chart_task_edit_view_controller(); }, "EX_Chart_Task_Edit_View_Controller"},
  };
  for (const auto &row : rows) {
    (ui.get()->*row.forward)(nullptr);
    ZQ_Root *first = row.tool(ui.get());
    ASSERT_NE(first, nullptr) << row.cls;
    EXPECT_STREQ(first->get_KOF_class()->name, row.cls);
    EXPECT_EQ(ui->get_EX_current_tool(), first) << row.cls;
    EXPECT_EQ(static_cast<EX_Managed_View_Controller *>(first)->EX_manager(), ui.get()) << row.cls;
    (ui.get()->*row.forward)(nullptr);
    EXPECT_EQ(row.tool(ui.get()), first) << row.cls << " is made once";
    // Ending a tool clears the current tool but does not discard the object. The project edit tool
    // is read again after the loop and has to be there still.
    ui->EX_did_end_tool();
    EXPECT_EQ(ui->get_EX_current_tool(), nullptr);
  }
  EXPECT_EQ(ui->get_EX_project_edit_view_controller()->EX_project(), ui->get_EX_project());
  // The help tool of the base is made once too.
  ui->EX_Tasks_UI::EX_forward_help(nullptr);
  EX_Tool_View_Controller *help = ui->get_EX_help_view_controller();
  ASSERT_NE(help, nullptr);
  ui->EX_forward_overall_help(nullptr);
  EXPECT_EQ(ui->get_EX_help_view_controller(), help);
}

// The graph edit tool goes to the current graph first, then shows on the
// tasks window like every other tool.
TEST(ChartTasksWindow, TheGraphEditToolIsHandedToTheGraphAndShownOnTheWindow) {
  use_test_configuration_folder();
  Quiet_Console quiet;
  // Hands the window whatever graph the test has set, so a current graph exists without a chart
  // having been built.
  struct Task : EX_Chart_Task_View_Controller {
    EX_Graph_View_Controller *graph = nullptr;
    EX_Graph_View_Controller *get_EX_current_graph_view_controller() override { return graph; }
  };
  ZQ_Ref<EX_Chart_Tasks_UI> ui((new EX_Chart_Tasks_UI)->KOF_init());
  // KOF_init returns the base type, so the plain pointer is kept to reach the graph field while
  // the reference keeps the object alive. Later tests with local task types use the same pair.
  auto *task = new Task;
  ZQ_Ref<EX_Chart_Task_View_Controller> held(task->KOF_init());
  ZQ_Ref<EX_Graph_View_Controller> graph((new EX_Graph_View_Controller)->KOF_init());
  task->graph = graph.get();
  auto *window = static_cast<KOI_Window *>(
      (new KOI_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {10, 10}}, 15, 2, 1));
  ui->set_EX_main_window(window);
  ui->set_EX_current_controller(task);
  ui->EX_forward_graph_edit(nullptr);
  EX_Graph_Edit_View_Controller *tool = ui->get_EX_graph_edit_view_controller();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(ui->get_EX_current_tool(), tool);
  // The manager here is the graph, where the tools in the previous test have the tasks window's
  // controller. The window is still the master window, so the tool appears in the same place as
  // the others.
  EXPECT_EQ(tool->EX_manager(), graph.get());
  EXPECT_EQ(tool->get_EX_master_window(), window);
  ui->set_EX_current_controller(nullptr);
  ui->set_EX_main_window(nullptr);
  window->KOI_close();
}

// What the desktop was asked to open.
struct ETW_Workspace : ZQP_Workspace_Handler {
  std::vector<std::string> opened;
  // The handler is one pointer for the whole process. The object installs itself and puts null
  // back when it goes, so only one should be alive at a time.
  ETW_Workspace() { ZQP_set_workspace_handler(this); }
  ~ETW_Workspace() override { ZQP_set_workspace_handler(nullptr); }
  // Records the address and reports success, so the caller goes on as if the desktop had opened
  // the page.
  bool open_url(const std::string &url) override {
    opened.push_back(url);
    return true;
  }
};

// The manuals open through the online manual page locator, each made on
// first use and kept: whatever the request (the manual, a chapter, the
// current task's help, a tool's chapter), the desktop is handed the
// manual's address, the online manual address followed by its name.
TEST(ChartTasksWindow, ManualsOpenTheirOnlineAddressThroughThePageLocator) {
  use_test_configuration_folder();
  ZQ_Ref<KOF_String> address(KOF_new_string("https://manual.test.invalid/pages"));
  // The address is process-wide and has to be set before the first manual is asked for. The test
  // puts it back to null at its end.
  KOT_set_online_address(KOT_ADDRESS_ONLINE_MANUAL, address.get());
  ETW_Workspace workspace;
  ZQ_Ref<EX_Chart_Tasks_UI> ui((new EX_Chart_Tasks_UI)->KOF_init());
  const std::string graph = "https://manual.test.invalid/pages/Graph";
  {
    // Showing a manual makes the window first (its missing graph template
    // is reported): keep the console quiet.
    Quiet_Console quiet;
    // The first request of any kind makes the graph manual's locator. The two requests after it
    // take other routes, and the pointer is compared to show that they reuse it.
    ui->EX_forward_table_help(nullptr);
    KOT_Manual_Page_Locator *made = ui->get_EX_graph_user_manual();
    ASSERT_NE(made, nullptr);
    ui->EX_forward_help(nullptr);
    ui->EX_show_graph_user_manual(nullptr);
    EXPECT_EQ(ui->get_EX_graph_user_manual(), made) << "made once and kept";
    ui->EX_show_quorvel_builder_user_manual(nullptr);
    ui->EX_show_quorvel_code_reference_manual(nullptr);
    ui->EX_show_quorvel_server_reference_manual(nullptr);
  }
  // The first three requests give the graph manual, and so does the builder manual, which opens
  // under the same name. That makes four equal addresses before the code and server manuals, six
  // in all.
  EXPECT_EQ(workspace.opened,
            (std::vector<std::string>{graph, graph, graph, graph, "https://manual.test.invalid/pages/QuorvelCode",
                                      "https://manual.test.invalid/pages/QuorvelServer"}));
  // A tool ended through Help opens the graph manual; one ended without
  // does not.
  ZQ_Ref<EX_Selector_View_Controller> tool((new EX_Selector_View_Controller)->KOF_init());
  // The tool is made current directly, without being shown, because only the way it ends is
  // tested. Ending it with the help flag set adds the seventh address; ending it again with the
  // flag off leaves the count at seven. The current tool is cleared in both cases.
  tool->setEX_does_show_tool_help(1);
  ui->set_EX_current_tool(tool.get());
  ui->EX_did_end_tool();
  EXPECT_EQ(workspace.opened.size(), 7u);
  EXPECT_EQ(workspace.opened.back(), graph);
  EXPECT_EQ(ui->get_EX_current_tool(), nullptr);
  tool->setEX_does_show_tool_help(0);
  ui->set_EX_current_tool(tool.get());
  ui->EX_did_end_tool();
  EXPECT_EQ(workspace.opened.size(), 7u);
  EXPECT_EQ(ui->get_EX_current_tool(), nullptr);
  KOT_set_online_address(KOT_ADDRESS_ONLINE_MANUAL, nullptr);
}

// A selector manager that keeps the window mode and notes what it is told.
class ETW_Selector_Manager : public ZQ_Root {
  ZQ_DECLARE_CLASS(ETW_Selector_Manager)
 public:
  // The mode the manager has before full screen. Entering is expected to set 1 and leaving to
  // bring 2 back.
  int32_t mode = 2;
  std::vector<std::string> heard;
  int32_t get_mode() { return mode; }
  void set_mode(int32_t m) { mode = m; }
  void show() { heard.push_back("show"); }
  void hide() { heard.push_back("hide"); }
  void close_all() { heard.push_back("close"); }
  void close_first() { heard.push_back("first"); }
  void close_second() { heard.push_back("second"); }
};
namespace {
// The controller knows the manager only as a ZQ_Root, so it reaches these methods by name. The
// names must match letter for letter, and the colon marks the one that takes an argument. A
// misspelt entry would leave its message unheard.
const ZQ_Method_Entry k_etw_selector_manager_methods[] = {
    ZQ_METHOD("get_KOT_window_mode", &ETW_Selector_Manager::get_mode),
    ZQ_METHOD("set_KOT_window_mode:", &ETW_Selector_Manager::set_mode),
    ZQ_METHOD("KOT_show_open_selectors", &ETW_Selector_Manager::show),
    ZQ_METHOD("KOT_hide_open_selectors", &ETW_Selector_Manager::hide),
    ZQ_METHOD("KOT_close_selectors", &ETW_Selector_Manager::close_all),
    ZQ_METHOD("KOT_close_first_kind_selectors", &ETW_Selector_Manager::close_first),
    ZQ_METHOD("KOT_close_second_kind_selectors", &ETW_Selector_Manager::close_second),
};
struct ETW_Selector_Task : EX_Chart_Task_View_Controller {
  ZQ_Root *manager = nullptr;
  ZQ_Root *get_EX_selector_manager() override { return manager; }
};
}  // namespace
// Registers the class with the table above, which therefore has to be defined first.
ZQ_DEFINE_CLASS(ETW_Selector_Manager, ZQ_Root, k_etw_selector_manager_methods, {})

TEST(ChartTasksWindow, SelectorPanelsFollowTheWindowAndFullScreen) {
  use_test_configuration_folder();
  ZQ_Ref<EX_Chart_Tasks_UI> ui((new EX_Chart_Tasks_UI)->KOF_init());
  ZQ_Ref<ETW_Selector_Manager> manager(static_cast<ETW_Selector_Manager *>((new ETW_Selector_Manager)->KOF_init()));
  auto *task = new ETW_Selector_Task;
  ZQ_Ref<EX_Chart_Task_View_Controller> held(task->KOF_init());
  task->manager = manager.get();
  ui->set_EX_current_controller(task);
  // The window events are called directly with no notification object, so the test needs no real
  // window and controls their order exactly.
  ui->EX_window_did_forward_with_notification(nullptr);
  ui->EX_window_did_hide_with_notification(nullptr);
  ui->EX_window_will_enter_fullscreen_with_notification(nullptr);
  EXPECT_EQ(manager->mode, 1);
  // In full screen: nothing shown, hidden or closed by the window's events.
  ui->EX_window_did_forward_with_notification(nullptr);
  ui->EX_window_will_close_with_notification(nullptr);
  ui->EX_window_will_exit_fullscreen_with_notification(nullptr);
  EXPECT_EQ(manager->mode, 2);
  ui->EX_window_will_close_with_notification(nullptr);
  // The first two events give "show" and "hide". Entering full screen gives "first" and "second",
  // since panels of both kinds are closed when the mode changes, and leaving gives the same pair.
  // Only the last closing, outside full screen, gives "close". The forward and close events sent
  // during full screen add nothing.
  EXPECT_EQ(manager->heard,
            (std::vector<std::string>{"show", "hide", "first", "second", "first", "second", "close"}));
  ui->set_EX_current_controller(nullptr);
}

// Runs in three parts: the default arrangement for both export tool types, single items asked of a
// delegate, and a changed arrangement read back by a new delegate. The shared configuration
// supplies the export tool type, so it is installed before any toolbar is made.
TEST(ChartTasksToolbar, ItemsFollowTheExportToolTypeAndTheArrangementIsKept) {
  use_test_configuration_folder();
  ZQ_Ref<EX_Configuration> configuration((new EX_Configuration)->KOF_init());
  EX_Configuration::EX_set_shared(configuration.get());
  const std::string key = EX_toolbar_autosave_key("ZQI Main Toolbar");
  // A stored arrangement would replace the default one and upset the counts below, so the key is
  // cleared before the first toolbar is made.
  etw_forget(key.c_str());
  ZQ_Ref<EX_Chart_Tasks_UI> ui((new EX_Chart_Tasks_UI)->KOF_init());
  for (uint32_t type : {0u, 1u}) {
    configuration->set_EX_export_tool_type(type);
    // Each type gets a new delegate, because the toolbar is built in awakeFromNib from the type in
    // force at that moment. The main ui is set before that call.
    ZQ_Ref<EX_Toolbar_Delegate> delegate((new EX_Toolbar_Delegate)->KOF_init());
    delegate->setEX_main_ui(ui.get());
    delegate->awakeFromNib();
    ZQP_Toolbar *bar = delegate->EX_toolbar_model();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->identifier(), "ZQI Main Toolbar");
    EXPECT_TRUE(bar->allows_user_customization());
    EXPECT_TRUE(bar->autosaves_configuration());
    const std::vector<std::string> ids = bar->item_identifiers();
    const std::vector<std::string> allowed = bar->allowed_identifiers();
    const bool has_export = std::find(ids.begin(), ids.end(), "ZQI Export Item") != ids.end();
    EXPECT_EQ(has_export, type == 1) << type;
    EXPECT_EQ(std::find(allowed.begin(), allowed.end(), "ZQI Export Item") != allowed.end(), type == 1) << type;
    // Type 1 adds exactly one item to both lists: 15 becomes 16 in the arrangement and 17 becomes
    // 18 in the palette. The palette has two more than the arrangement in either case, and the
    // skins item is one of the two.
    EXPECT_EQ(ids.size(), type == 1 ? 16u : 15u);
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "ZQI Skins Item"), ids.end()) << "not in the default arrangement";
    EXPECT_EQ(allowed.size(), type == 1 ? 18u : 17u);
  }
  ZQ_Ref<EX_Toolbar_Delegate> delegate((new EX_Toolbar_Delegate)->KOF_init());
  delegate->setEX_main_ui(ui.get());
  // An identifier the delegate does not know gives null, not an empty item. Items can be asked for
  // before awakeFromNib has run.
  EXPECT_EQ(delegate->toolbar_item_for_item_identifier("ZQI Unknown Item"), nullptr);
  auto item = delegate->toolbar_item_for_item_identifier("ZQI Fetch Item");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->label, "Fetch");
  EXPECT_EQ(item->tool_tip, "Click To Fetch Data");
  EXPECT_EQ(item->action, "EX_forward_fetch_edit:");
  EXPECT_EQ(item->target, ui.get());
  // The print item added from the palette prints through the window.
  ZQP_Toolbar_Item print = *ZQP_toolbar_standard_item(ZQP_TOOLBAR_PRINT_ITEM);
  delegate->toolbar_will_add_item(&print);
  EXPECT_EQ(print.tool_tip, "Print Your Document");
  EXPECT_EQ(print.action, "EX_forward_print:");
  // A user arrangement is found again by the next run's toolbar.
  delegate->awakeFromNib();
  ZQP_Toolbar *bar = delegate->EX_toolbar_model();
  // Swapping the first item for the skins item changes the content and the order but not the
  // number of items. The new order is saved by the toolbar itself; the test makes no call to store
  // it.
  ASSERT_TRUE(bar->remove_item_at(0));
  ASSERT_TRUE(bar->insert_item("ZQI Skins Item", 0));
  const std::vector<std::string> arranged = bar->item_identifiers();
  // A second delegate takes the part of the next run. It uses the same toolbar identifier, hence
  // the same key, and has to find the changed order instead of the default.
  ZQ_Ref<EX_Toolbar_Delegate> next((new EX_Toolbar_Delegate)->KOF_init());
  next->setEX_main_ui(ui.get());
  next->awakeFromNib();
  EXPECT_EQ(next->EX_toolbar_model()->item_identifiers(), arranged);
  EXPECT_EQ(arranged.front(), "ZQI Skins Item");
  etw_forget(key.c_str());
  EX_Configuration::EX_set_shared(nullptr);
}

TEST(PreferenceTasks, TheStandaloneSwitchIsStoredAtOnceAndChoosesHowPreferencesOpen) {
  use_test_configuration_folder();
  KOF_String *key = EXG_standalone_inspector_key();
  etw_defaults()->KOF_remove_object_for_key(key);
  EXG_General_Preferences *settings = EXG_General_Preferences::EX_shared_preferences();
  // The setting lives in two places, the store and the shared preferences object. Both are reset,
  // because an object left on by an earlier test would tick the box although the key is absent.
  settings->set_EX_does_standalone_inspector(0);
  auto *page = new EXG_General_Preferences_Task_View_Controller;
  ZQ_Ref<EXG_General_Preferences_Task_View_Controller> held(page->KOF_init());
  ZQ_Ref<KOT_Native_Button> box(static_cast<KOT_Native_Button *>((new KOT_Native_Button)->KOF_init()));
  page->set_EX_does_standalone_inspector_button(box.get());
  page->EX_initialize_main_interface();
  EXPECT_FALSE(ex_tool_is_on(box.get())) << "absent key: unticked";
  // Setting the state changes the button alone. The call that follows carries it into the setting
  // and the store, as a click would through the button's action.
  box->set_KOI_state(1);
  page->EX_change_preferences(box.get());
  EXPECT_EQ(etw_defaults()->KOF_bool_for_key(key), 1) << "stored at once";
  EXPECT_STREQ(KOF_text(EXG_General_Preferences_Task_View_Controller::EX_display_title()).c_str(), "General Preferences");

  // The next graph preferences open in their own window.
  struct Pane : EX_Tool_View_Controller {
    std::vector<std::string> heard;
    void EX_start_loading() override { heard.push_back("start"); }
    void EX_forward_for_window(KOI_Window *) override { heard.push_back("sheet"); }
  };
  struct Task : EX_Chart_Task_View_Controller {
    ZQ_Root *pane = nullptr;
    // Left empty so that the window keeps the recording pane the test supplies and no real one is
    // made in its place.
    void EX_update_preferences_view_controller() override {}
    ZQ_Root *get_EX_preferences_view_controller() override { return pane; }
  };
  ZQ_Ref<EX_Chart_Tasks_UI> ui((new EX_Chart_Tasks_UI)->KOF_init());
  auto *pane = new Pane;
  ZQ_Ref<EX_Tool_View_Controller> pane_held(pane->KOF_init());
  auto *task = new Task;
  ZQ_Ref<EX_Chart_Task_View_Controller> task_held(task->KOF_init());
  task->pane = pane;
  ui->set_EX_current_controller(task);
  // The setting is on for the first call and off for the second, with the same pane, which gives
  // "start" and then "sheet". The setting is read at each opening, so a change takes effect
  // without a new window.
  ui->EX_forward_preferences(nullptr);
  box->set_KOI_state(0);
  page->EX_change_preferences(box.get());
  ui->EX_forward_preferences(nullptr);
  EXPECT_EQ(pane->heard, (std::vector<std::string>{"start", "sheet"}));
  EXPECT_EQ(ui->get_EX_current_tool(), pane);
  ui->set_EX_current_controller(nullptr);
  etw_defaults()->KOF_remove_object_for_key(key);
}

TEST(PreferenceTasks, TheWindowShowsItsOnePageAndClosingStoresTheBox) {
  use_test_configuration_folder();
  Shared_Facility_Scope shared;
  // Copies the text of the present directory before it is replaced, so that the end of the test
  // can put it back. The printing test does the same with the output folder.
  ZQ_Ref<KOF_String> saved_root(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  // Goes two levels up from the test data folder and down into resources/Bundles, where the
  // interface files are loaded from. The directory has to be set before the window is asked for.
  ZQ_Ref<KOF_String> root(KOF_new_string(
      (std::filesystem::path(ZQ_TEST_DATA_DIR).parent_path().parent_path() / "resources" / "Bundles").string()));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_LOCAL);
  KOF_String *key = EXG_standalone_inspector_key();
  etw_defaults()->KOF_remove_object_for_key(key);
  EXG_General_Preferences::EX_shared_preferences()->set_EX_does_standalone_inspector(0);

  ZQ_Ref<EXG_Preference_Tasks_UI> ui((new EXG_Preference_Tasks_UI)->KOF_init());
  ui->EX_forward_general_preferences(nullptr);
  KOI_Window *window = ui->get_EX_main_window();
  ASSERT_NE(window, nullptr);
  EXG_General_Preferences_Task_View_Controller *page = ui->get_EX_general_preferences();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(ui->get_EX_current_controller(), page);
  EXPECT_EQ(KOF_text(window->get_KOI_window_title()), "General Preferences");
  ZQ_Root *box = page->get_EX_does_standalone_inspector_button();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(ex_tool_is_on(box));
  // Changes the box without sending its action, so nothing has been stored yet when the window
  // closes.
  ex_tool_set_on(box, true);
  // Closing the window assigns and stores the box's state.
  window->set_KOI_will_release_when_closed(0);
  window->KOI_close();
  EXPECT_EQ(etw_defaults()->KOF_bool_for_key(key), 1);
  ex_tool_set_on(box, false);
  ui->windowWillClose(nullptr);  // not its window: nothing stored
  EXPECT_EQ(etw_defaults()->KOF_bool_for_key(key), 1);
  // The box is off by now and the store holds 1. Without its delegate the window's second close
  // cannot store the box again, and with the release flag back on that close lets the window go.
  window->KOI_update_to_delegate(nullptr);
  window->set_KOI_will_release_when_closed(1);
  ui->set_EX_main_window(nullptr);
  window->KOI_close();
  etw_defaults()->KOF_remove_object_for_key(key);
  EXG_General_Preferences::EX_shared_preferences()->set_EX_does_standalone_inspector(0);
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
}

// Whether the first sheet of the PDF is dark at (x, y) points from its
// bottom-left corner, and how many of its points are.
TEST(ChartTasksWindow, PrintingDrawsTheCurrentGraphFittedOntoTheSheet) {
  use_test_configuration_folder();
  Shared_Facility_Scope facility_scope;
  Run_Mode_Scope run_mode(1);
  ZQ_Temporary_Folder folder{"etw_print"};
  ZQ_Ref<KOF_String> saved(KOF_new_string(KOF_text(KOT_Printing::get_KOT_output_folder())));
  ZQ_Ref<KOF_String> output(KOF_new_string(folder.path()));
  KOT_Printing::set_KOT_output_folder(output.get());
  struct Graph : EX_Graph_View_Controller {};
  struct Task : EX_Chart_Task_View_Controller {
    EX_Graph_View_Controller *graph = nullptr;
    EX_Graph_View_Controller *get_EX_current_graph_view_controller() override { return graph; }
  };
  ZQ_Ref<EX_Chart_Tasks_UI> ui((new EX_Chart_Tasks_UI)->KOF_init());
  auto *task = new Task;
  ZQ_Ref<EX_Chart_Task_View_Controller> held(task->KOF_init());
  ui->set_EX_current_controller(task);
  // Runs before the task has a graph. The output folder is new and empty, so a file found there
  // could only come from this call.
  ui->EX_forward_print(nullptr);  // no graph: nothing printed
  EXPECT_FALSE(std::filesystem::exists(folder.file("Chart.pdf")));

  // A graph view of 300 x 200 points: white, with a dark box at
  // (50, 40)-(150, 100).
  ZQ_Ref<HK_Graphic_Document> page;
  {
    Quiet_Log quiet;
    page.reset(HK_new_white_page_document(300, 200));
  }
  ASSERT_NE(page.get(), nullptr);
  // The box goes into the active layer of the page, reached through the page widget and its page
  // layer. Like the other rectangles it is given by its corners, so it is 100 wide and 60 high.
  HKT_add_filled_box(dynamic_cast<KOT_Graphic_Master *>(
                         static_cast<KOT_View_Master *>(page->get_KOT_page_widget())->get_KOT_page_layer()->get_KOT_active_layer()),
                     {{50, 40}, {150, 100}});

  auto *graph = new Graph;
  ZQ_Ref<EX_Graph_View_Controller> graph_held(graph->KOF_init());
  // The view belongs to the page document, which the test keeps for as long as the graph uses it.
  // The graph's view is set to null again at the end.
  graph->setEX_graph_view(page->get_HK_page_view());
  task->graph = graph;
  ui->EX_forward_print(nullptr);
  ASSERT_TRUE(std::filesystem::exists(folder.file("Chart.pdf")));
  EXPECT_EQ(ZQP_pdf_file_page_count(folder.file("Chart.pdf")), 1);
  // Fitted to the 612-point width (scale 2.04), centred across and at the
  // sheet's top: the box lies at (102, 465.6)-(306, 588).
  const HKT_Printed_Sheet sheet(folder.file("Chart.pdf"));
  // The first point is the middle of the box, and the next two lie about three points inside
  // opposite corners, which fixes both position and scale. The point at x = 400 is on the graph
  // but right of the box, so it must be white.
  EXPECT_TRUE(sheet.dark_at(204, 527));
  EXPECT_TRUE(sheet.dark_at(105, 469));
  EXPECT_TRUE(sheet.dark_at(303, 585));
  EXPECT_FALSE(sheet.dark_at(400, 527));
  EXPECT_FALSE(sheet.dark_at(204, 300)) << "below the graph the sheet is blank";
  // The box covers 204 x 122.4, about 24970 points. The bounds are 22800 and 26208, which leaves
  // room for soft edges but not for a second copy, a frame or another scale.
  EXPECT_GT(sheet.dark(), size_t(200 * 120 * 0.95));
  EXPECT_LT(sheet.dark(), size_t(208 * 126));
  ui->set_EX_current_controller(nullptr);
  graph->setEX_graph_view(nullptr);
  KOT_Printing::set_KOT_output_folder(saved.get());
}

// Takes the stored index all the way to a real window loaded from the interface file, where the
// earlier index test only asks the table. Each row builds a new controller after the key is set,
// since the index is needed when the controllers are made.
TEST(ChartTasksWindow, TheWindowOpensWithTheStoredTask) {
  use_test_configuration_folder();
  Shared_Facility_Scope shared;
  ZQ_Ref<KOF_String> saved_root(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  ZQ_Ref<KOF_String> root(KOF_new_string(
      (std::filesystem::path(ZQ_TEST_DATA_DIR).parent_path().parent_path() / "resources" / "Bundles").string()));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_LOCAL);
  KOF_String *key = EX_data_key("EX_view_controller_index");
  const struct {
    bool stored;
    int32_t value;
    const char *task;
  } rows[] = {{false, 0, "EX_Bar_Task_View_Controller"},
              {true, 12, "EX_Histograms_Task_View_Controller"},
              {true, -3, "EX_Bar_Task_View_Controller"}};
  for (const auto &row : rows) {
    if (row.stored)
      etw_defaults()->KOF_set_integer_for_key(row.value, key);
    else
      etw_defaults()->KOF_remove_object_for_key(key);
    ZQ_Ref<EX_Chart_Tasks_UI> ui((new EX_Chart_Tasks_UI)->KOF_init());
    ui->EX_make_controllers();
    ASSERT_NE(ui->get_EX_main_window(), nullptr) << "the interface file made the window";
    ASSERT_NE(ui->get_EX_default_controller(), nullptr) << row.value;
    EXPECT_STREQ(ui->get_EX_default_controller()->get_KOF_class()->name, row.task) << row.value;
    // The cast checks that the interface file gives the window the tasks window's own class, which
    // is what carries the toolbar model.
    auto *window = dynamic_cast<EX_Tasks_Window *>(ui->get_EX_main_window());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->get_EX_toolbar_model(), nullptr) << "the toolbar is on the window";
    EXPECT_EQ(window->get_EX_toolbar_model()->identifier(), "ZQI Main Toolbar");
    // The delegate and the controller's pointer are cleared before the close, so each round ends
    // without the closing window reaching the controller.
    window->KOI_update_to_delegate(nullptr);
    ui->set_EX_main_window(nullptr);
    window->KOI_close();
  }
  etw_defaults()->KOF_remove_object_for_key(key);
  // The toolbar saves its arrangement under this key, so the entry is removed for the sake of the
  // toolbar test.
  etw_forget(EX_toolbar_autosave_key("ZQI Main Toolbar").c_str());
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
}

TEST(ChartTasksWindow, TheLaboratoryMenusActionsReachTheWindowByName) {
  use_test_configuration_folder();
  // The menu passes its sender on by these names (the menu comes with the
  // application's menus).
  struct Recording_Ui : EX_Chart_Tasks_UI {
    std::vector<std::pair<std::string, ZQ_Root *>> heard;
    void EX_forward_current_controller(ZQ_Root *s) override { heard.emplace_back("current", s); }
    void EX_forward_export(ZQ_Root *s) override { heard.emplace_back("export", s); }
    void EX_forward_import(ZQ_Root *s) override { heard.emplace_back("import", s); }
    void EX_forward_root_directory_controller(ZQ_Root *s) override { heard.emplace_back("root", s); }
    void EX_show_graph_user_manual(ZQ_Root *s) override { heard.emplace_back("graph manual", s); }
    void EX_show_quorvel_code_reference_manual(ZQ_Root *s) override { heard.emplace_back("code manual", s); }
    void EX_show_quorvel_server_reference_manual(ZQ_Root *s) override { heard.emplace_back("server manual", s); }
  };
  auto *ui = new Recording_Ui;
  ZQ_Ref<EX_Chart_Tasks_UI> held(ui->KOF_init());
  // Any object will do as the sender. It is compared by address below, which shows that the action
  // passes on the very sender it was given.
  ZQ_Ref<ZQ_Root> item((new ZQ_Root)->KOF_init());
  const char *actions[] = {"EX_forward_current_controller:", "EX_forward_export:", "EX_forward_import:",
                           "EX_forward_root_directory_controller:", "EX_show_graph_user_manual:",
                           "EX_show_quorvel_code_reference_manual:", "EX_show_quorvel_server_reference_manual:"};
  for (const char *action : actions) {
    // Stops at the first name that is not registered and prints it, before the action is
    // performed.
    ASSERT_TRUE(ui->KOF_responds_to_selector(KOF_selector_from_name(action))) << action;
    ui->KOF_perform_selector_with_object(KOF_selector_from_name(action), item.get());
  }
  // Seven entries for seven actions means that each was heard once. It is an assertion because the
  // loop below reads entries by index.
  ASSERT_EQ(ui->heard.size(), 7u);
  const char *expected[] = {"current", "export", "import", "root", "graph manual", "code manual", "server manual"};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(ui->heard[i].first, expected[i]);
    EXPECT_EQ(ui->heard[i].second, item.get());
  }
}
