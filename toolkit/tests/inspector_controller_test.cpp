// The inspector window controller: loading its interface file, installing
// the editor of an inspected object into the window's regions, pinning,
// the "No Editor" and "Untitled Widget" titles, switching tabs and the
// remembered visibility of the shared inspector.
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"
#include "toolkit/documents/kot_application_delegate.h"
#include "toolkit/documents/kot_document_windows.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_notification_center.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/model/editors/kot_editor.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/online/kot_online_addresses.h"
#include "platform/ui/workspace/zqp_workspace.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace inspector_controller_test {

// An editor whose main selector, menus and tab view the test chooses; it
// logs what the controller tells it.
class ZQT_Inspected_Editor : public KOT_Editor {
  ZQ_DECLARE_CLASS(ZQT_Inspected_Editor)

 public:
  // Each call appends its name and a comma, so comparing the whole string checks which calls came
  // and in what order.
  std::string log;
  // Both views are plain pointers that the editor does not own. The test holds them in its own
  // references for as long as the editor may hand them out.
  KOI_View *main_selector = nullptr;
  KOI_View *selected_tab = nullptr;
  // This replaces the base method without calling it, so the edited object has to be recorded
  // here. A second inspect of the same object is expected to log no further "bind,".
  void KOT_bind_to_object(ZQ_Root *object) override {
    log += "bind,";
    set_KOT_edited_object(object);
  }
  void KOT_attach_to_graphic(ZQ_Root *) override { log += "attach,"; }
  void KOT_detach_from_graphic() override { log += "detach,"; }
  ZQ_Root *KOT_show_selected_tab() override { return selected_tab; }
  void KOT_update_controls() override { log += "update,"; }
  // Unlike its neighbours this is no override: it is reached by selector, through the
  // "KOT_will_detach" entry of the table below.
  void will_detach() { log += "will_detach,"; }
  ZQ_Root *main() { return main_selector; }
};
// Callers that go by selector find a method through this table and not through its C++ name. A
// member left out of it could not be reached that way.
static const ZQ_Method_Entry zqt_inspected_editor_methods[] = {
    ZQ_METHOD("KOT_will_detach", &ZQT_Inspected_Editor::will_detach),
    ZQ_METHOD("get_KOT_main_selector", &ZQT_Inspected_Editor::main),
};
// The third argument lists the instance methods, the fourth the class methods. ZQT_Showing_Editor
// further down fills the fourth one instead.
ZQ_DEFINE_CLASS(ZQT_Inspected_Editor, KOT_Editor, zqt_inspected_editor_methods, {})

// The edit part of an inspected object: hands out its editor and its name.
class ZQT_Inspected_Part : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Inspected_Part)

 public:
  // Not owned, and null by default, which makes an object without an editor: the case that leads
  // to "No Editor".
  ZQ_Root *editor = nullptr;
  std::string name;
  // The argument is ignored, so every asker gets the same editor.
  ZQ_Root *editor_for(ZQ_Root *) { return editor; }
  // The cast is unchecked, so the argument must be a KOF_Widestring. An empty name leaves empty
  // text there, from which the controller is expected to make "Untitled Widget".
  void copy_name(ZQ_Root *into) { static_cast<KOF_Widestring *>(into)->KOF_set_from_utf8(name); }
};
static const ZQ_Method_Entry zqt_inspected_part_methods[] = {
    ZQ_METHOD("KOT_editor_for_inspector:", &ZQT_Inspected_Part::editor_for),
    ZQ_METHOD("KOT_copy_name_into:", &ZQT_Inspected_Part::copy_name),
};
ZQ_DEFINE_CLASS(ZQT_Inspected_Part, ZQ_Root, zqt_inspected_part_methods, {})

class ZQT_Inspected_Object : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Inspected_Object)

 public:
  // The part is made together with its object and held by it, so a test can set part->editor and
  // part->name straight away.
  ZQ_Ref<ZQT_Inspected_Part> part{static_cast<ZQT_Inspected_Part *>((new ZQT_Inspected_Part)->KOF_init())};
  // Points at a variable of the test, which must still exist when the last reference to the object
  // is given up.
  bool *gone = nullptr;  // set when the object goes
  ZQ_Root *edit_part() { return part.get(); }

 protected:
  // Runs when the last reference is released, so the flag shows the exact moment at which nobody
  // holds the object any more.
  ~ZQT_Inspected_Object() override {
    if (gone) *gone = true;
  }
};
static const ZQ_Method_Entry zqt_inspected_object_methods[] = {
    ZQ_METHOD("get_KOT_edit_part", &ZQT_Inspected_Object::edit_part),
};
ZQ_DEFINE_CLASS(ZQT_Inspected_Object, ZQ_Root, zqt_inspected_object_methods, {})

template <class T>
ZQ_Ref<T> make_plain() {
  // KOF_init answers a more general type, hence the cast. The ZQ_Ref takes over the reference that
  // new made, so nothing has to be released by hand.
  return ZQ_Ref<T>(static_cast<T *>((new T)->KOF_init()));
}

// The frame starts at 0, 0, so width and height are also its far corner. With the default mask of
// 0 the view keeps its size and the controller centres it; a resizing mask lets it be stretched.
ZQ_Ref<KOI_View> make_view(double width, double height, uint32_t mask = 0) {
  ZQ_Ref<KOI_View> view(static_cast<KOI_View *>((new KOI_View)->KOI_init_with_frame({{0, 0}, {width, height}})));
  view->set_KOI_auto_resizing_mask(mask);
  return view;
}

class Inspector_Controller : public ::testing::Test {
 protected:
  // A folder of the fixture's own, so visibility flags written by one test do not end up in the
  // user's real configuration.
  ZQ_Temporary_Folder defaults{"inspector_controller_defaults"};
  ZQ_Ref<KOT_User_Facility> facility;
  // Declared after the facility it was made with, so it would be destroyed first even without
  // TearDown.
  ZQ_Ref<KOT_Inspector_Controller> controller;

  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", defaults.path().c_str(), 1);
    // The environment variable has to be set before this call, so that whatever the toolkit looks
    // up under the configuration directory while starting already comes from the temporary folder.
    KOT_start_toolkit(1, 0);
    // These are the program's own bundles, not test data: load() needs the real interface file of
    // the inspector.
    ZQ_Ref<KOF_String> bundles(owned(ZQ_TEST_DATA_DIR "/../../resources/Bundles"));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(bundles.get());
    facility = ZQ_Ref<KOT_User_Facility>((new KOT_User_Facility)->KOT_init_with_kind(3));
  }
  void TearDown() override {
    // The controller goes first, while the bundle directory it was loaded from is still set.
    // Clearing the directory afterwards also undoes what a test put there, such as the empty
    // folder in LoadsItsWindowOncePerKind.
    controller = ZQ_Ref<KOT_Inspector_Controller>();
    KOT_Bundle_Loader::KOT_set_frameworks_directory(nullptr);
  }

  // Replaces the controller of an earlier call, so a pointer from that call must not be used
  // afterwards. The answered pointer is owned by the fixture and holds until the next load or
  // TearDown.
  KOT_Inspector_Controller *load(uint32_t kind, uint32_t index = 0) {
    controller = ZQ_Ref<KOT_Inspector_Controller>(
        (new KOT_Inspector_Controller)->KOT_init_with_user_facility_index(facility.get(), index));
    EXPECT_TRUE(controller->KOT_load_inspector_kind_holder(kind, nullptr));
    return controller.get();
  }
  // A missing field, a field of another class and a field without text all read as "". A broken
  // title thus fails the comparison in the test and does not crash it.
  std::string title() {
    auto *field = dynamic_cast<KOI_Text_Field *>(controller->get_KOTN_widget_name_text_field());
    KOF_Widestring *text = field ? field->KOI_widestring_value() : nullptr;
    return text ? text->KOF_utf8_value() : "";
  }
};

TEST_F(Inspector_Controller, LoadsItsWindowOncePerKind) {
  KOT_Inspector_Controller *inspector = load(KOT_INSPECTOR_SHARED_WINDOW);
  // The kind is 0 until a load succeeds, as the unloaded controller below shows, and then the
  // number that was asked for: KOT_INSPECTOR_SHARED_WINDOW is 3.
  EXPECT_EQ(inspector->get_KOT_inspector_kind(), 3u);
  auto *window = dynamic_cast<KOTN_Inspector_Window *>(inspector->get_KOTN_window());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->get_KOT_owner(), inspector);
  // Right after loading, the content view is the one the interface file connected. Showing the
  // inspector as a popover moves it elsewhere later.
  EXPECT_EQ(inspector->get_KOT_content_view(), inspector->get_KOTN_inspector_content_view());
  ASSERT_NE(inspector->get_KOTN_tabloid_clip_view(), nullptr);
  EXPECT_EQ(inspector->get_KOTN_tabloid_clip_view()->get_KOI_auto_resizing_mask(), 18u);
  EXPECT_EQ(inspector->get_KOTN_main_pub_clip_view()->get_KOI_auto_resizing_mask(), 10u);
  // The same kind again: nothing loaded.
  EXPECT_FALSE(inspector->KOT_load_inspector_kind_holder(3, nullptr));
  EXPECT_EQ(inspector->get_KOTN_window(), window);

  // Without the interface file the controller stays unloaded.
  ZQ_Temporary_Folder empty("inspector_controller_empty");
  ZQ_Ref<KOF_String> nowhere(owned(empty.path()));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(nowhere.get());
  ZQ_Ref<KOT_User_Facility> other((new KOT_User_Facility)->KOT_init_with_kind(3));
  // A fresh controller is needed here: the loaded one would refuse kind 3 anyway because it has it
  // already, and the refusal would say nothing about the missing file.
  ZQ_Ref<KOT_Inspector_Controller> unloaded(
      (new KOT_Inspector_Controller)->KOT_init_with_user_facility_index(other.get(), 1));
  // Starts at 1 so that the check for 0 also proves that the lambda ran and stored its answer.
  uint8_t loaded = 1;
  const std::string printed = stderr_of([&] { loaded = unloaded->KOT_load_inspector_kind_holder(3, nullptr); });
  EXPECT_FALSE(loaded);
  EXPECT_EQ(unloaded->get_KOT_inspector_kind(), 0u);
  EXPECT_NE(printed.find("Error loading nib file KOT_Inspector.nib"), std::string::npos) << printed;
}

// On the desktop the loaded window's key, main, (de)miniaturise, move and
// close notifications reach the controller; elsewhere none is observed.
TEST_F(Inspector_Controller, TheDesktopInspectorFollowsItsWindowsNotifications) {
  // The default center is shared by the whole process. Counting the registrations of one observer
  // keeps those of other objects out of the result.
  KOT_Notification_Center *center = KOT_Notification_Center::get_KOT_default_center();
  struct Case {
    // The six registrations are one each for key, main, miniaturise, deminiaturise, move and
    // close.
    uint32_t facility_kind, registrations;
  } cases[] = {{KOT_FACILITY_LOCAL, 6}, {KOT_FACILITY_RENDERER, 0}};
  for (const Case &c : cases) {
    // load() is not used because it takes the fixture's facility, while the kind of the facility
    // is what differs here. Both objects are made anew in each round, so no registration is
    // carried over.
    ZQ_Ref<KOT_User_Facility> user((new KOT_User_Facility)->KOT_init_with_kind(c.facility_kind));
    ZQ_Ref<KOT_Inspector_Controller> inspector(
        (new KOT_Inspector_Controller)->KOT_init_with_user_facility_index(user.get(), 1));
    ASSERT_TRUE(inspector->KOT_load_inspector_kind_holder(KOT_INSPECTOR_SHARED_WINDOW, nullptr));
    EXPECT_EQ(center->KOT_registration_count_of(inspector.get()), c.registrations) << c.facility_kind;
  }
}

// The manual button: one locator of the "Zentrac" manual, made at the
// first press, opens the manual through the workspace at every press.
TEST_F(Inspector_Controller, TheManualButtonOpensTheManualThroughTheLocator) {
  // The handler is process wide. Installing it in the constructor and removing it in the
  // destructor means it cannot outlive this variable, even if the test returns early.
  struct Recorder : ZQP_Workspace_Handler {
    std::vector<std::string> opened;
    Recorder() { ZQP_set_workspace_handler(this); }
    ~Recorder() override { ZQP_set_workspace_handler(nullptr); }
    bool open_url(const std::string &url) override {
      opened.push_back(url);
      return true;
    }
  } recorder;
  ZQ_Ref<KOF_String> address(owned("https://manual.test.invalid/pages"));
  // Has to be set before the button is pressed, because the manual's page is built from it.
  KOT_set_online_address(KOT_ADDRESS_ONLINE_MANUAL, address.get());
  KOT_Inspector_Controller *inspector = load(KOT_INSPECTOR_SHARED_WINDOW);
  // Sent by selector, without a sender. The second press checks that the locator made by the first
  // one is used again and still opens the page.
  inspector->KOF_perform_selector_with_object(ZQ_SEL("KOT_show_manual_chapter:"), nullptr);
  inspector->KOF_perform_selector_with_object(ZQ_SEL("KOT_show_manual_chapter:"), nullptr);
  // The page is the online address, a slash and the manual's name, so both presses must record
  // this same string.
  const std::string manual = "https://manual.test.invalid/pages/Zentrac";
  EXPECT_EQ(recorder.opened, (std::vector<std::string>{manual, manual}));
  // The address belongs to the whole process, so it is taken back before another test can see it.
  KOT_set_online_address(KOT_ADDRESS_ONLINE_MANUAL, nullptr);
}

TEST_F(Inspector_Controller, InstallsTheEditorTitlesItAndKeepsStillWhilePinned) {
  KOT_Inspector_Controller *inspector = load(KOT_INSPECTOR_SHARED_WINDOW);
  auto editor = make_plain<ZQT_Inspected_Editor>();
  ZQ_Ref<KOI_View> tab = make_view(100, 50);
  editor->selected_tab = tab.get();
  auto object = make_plain<ZQT_Inspected_Object>();
  // The controller reaches the editor in two steps: get_KOT_edit_part of the object, then
  // KOT_editor_for_inspector: of that part.
  object->part->editor = editor.get();

  // An empty name reads "Untitled Widget"; the tab view is centred.
  EXPECT_EQ(inspector->KOT_inspect(object.get()), 1u);
  EXPECT_EQ(inspector->get_KOT_main_editor(), editor.get());
  EXPECT_EQ(inspector->get_KOT_current_editor(), editor.get());
  EXPECT_EQ(editor->get_KOT_owner(), inspector);
  // The order matters: the editor knows its object before it is attached, and the controls are
  // brought up to date last.
  EXPECT_EQ(editor->log, "bind,attach,update,");
  EXPECT_EQ(title(), "Untitled Widget");
  EXPECT_EQ(inspector->get_KOT_tab_view(), tab.get());
  EXPECT_EQ(tab->get_KOI_superview(), inspector->get_KOTN_tabloid_clip_view());
  const KOT_Rectangle area = inspector->get_KOTN_tabloid_clip_view()->get_KOI_bounds();
  // Centring leaves half of the spare width on each side: in an area 300 wide, a tab of 100 would
  // start at (300 - 100) / 2 = 100.
  EXPECT_DOUBLE_EQ(tab->get_KOI_frame().minimum.x, (area.maximum.x - area.minimum.x - 100) / 2);

  // The same object again: not bound again, attached once more.
  object->part->name = "Plot";
  editor->log.clear();
  EXPECT_EQ(inspector->KOT_inspect(object.get()), 1u);
  EXPECT_EQ(editor->log, "attach,update,");
  EXPECT_EQ(title(), "Plot");

  // Pinned: answers 1 and nothing changes.
  inspector->set_KOT_is_pinned(1);
  // The part of this object has no editor, so only the pin can make the first inspect of it answer
  // 1.
  auto other = make_plain<ZQT_Inspected_Object>();
  editor->log.clear();
  EXPECT_EQ(inspector->KOT_inspect(other.get()), 1u);
  EXPECT_EQ(inspector->KOT_inspect(nullptr), 1u);
  EXPECT_EQ(editor->log, "");
  EXPECT_EQ(inspector->get_KOT_main_editor(), editor.get());
  EXPECT_EQ(title(), "Plot");

  // Unpinned, an object without an editor (and the fallback has none
  // outside the editing run mode): "No Editor", every region emptied.
  inspector->set_KOT_is_pinned(0);
  EXPECT_EQ(inspector->KOT_inspect(other.get()), 0u);
  // The editor is warned before it is detached, so it gets "will_detach," while the object is
  // still attached.
  EXPECT_EQ(editor->log, "will_detach,detach,");
  EXPECT_EQ(inspector->get_KOT_main_editor(), nullptr);
  EXPECT_EQ(inspector->get_KOT_tab_view(), nullptr);
  // The view itself lives on through the test's reference; it has merely been taken out of the
  // window.
  EXPECT_EQ(tab->get_KOI_superview(), nullptr);
  EXPECT_EQ(title(), "No Editor");
  // The fallback object was made and asked, and it exists although it had no editor to offer.
  EXPECT_NE(inspector->get_KOT_fallback_edit_object(), nullptr);
}

// An object whose owner lets it go while the inspector shows it (a graphic
// deleted, a creation taken back) lives until its editor is detached from
// it, also while the inspector is pinned and changes nothing.
TEST_F(Inspector_Controller, AShownObjectItsOwnerLetsGoLivesUntilItsEditorIsDetached) {
  KOT_Inspector_Controller *inspector = load(KOT_INSPECTOR_SHARED_WINDOW);
  auto editor = make_plain<ZQT_Inspected_Editor>();
  ZQ_Ref<KOI_View> tab = make_view(100, 50);
  editor->selected_tab = tab.get();
  auto other = make_plain<ZQT_Inspected_Object>();
  // One editor and one inspector serve both rounds. The unpinned round runs first and ends with
  // nothing shown, so the pinned round starts from an empty inspector.
  for (const bool pinned : {false, true}) {
    SCOPED_TRACE(pinned);
    // Declared before the object that writes to it, so it is destroyed after the test's reference
    // to that object.
    bool gone = false;
    auto object = make_plain<ZQT_Inspected_Object>();
    object->part->editor = editor.get();
    object->gone = &gone;
    EXPECT_EQ(inspector->KOT_inspect(object.get()), 1u);
    // Pinning must follow the inspect above: a pinned inspector would not have taken up the object
    // at all.
    inspector->set_KOT_is_pinned(pinned);
    // Drops the test's reference. From here on the object lives through the inspector's side
    // alone, which is what the next check relies on.
    object = ZQ_Ref<ZQT_Inspected_Object>();
    EXPECT_FALSE(gone);
    // Unpinned, this call detaches the editor, so the answer is 0 and the object goes. Pinned, it
    // answers 1, changes nothing and the object stays.
    EXPECT_EQ(inspector->KOT_inspect(other.get()), pinned ? 1u : 0u);
    EXPECT_EQ(gone, !pinned);
    inspector->set_KOT_is_pinned(0);
    editor->log.clear();
    EXPECT_EQ(inspector->KOT_inspect(other.get()), 0u);
    EXPECT_TRUE(gone);
    // In the unpinned round the editor was detached before the log was cleared, so nothing is left
    // to log. In the pinned round the detaching happens in this last inspect.
    EXPECT_EQ(editor->log, pinned ? "will_detach,detach," : "");
  }
}

TEST_F(Inspector_Controller, ASizableTabViewFillsTheAreaAndAMainSelectorGoesToTheMainStrip) {
  KOT_Inspector_Controller *inspector = load(KOT_INSPECTOR_SHARED_WINDOW);
  auto editor = make_plain<ZQT_Inspected_Editor>();
  // The mask is the only difference from the tab in the earlier test, so it alone turns centring
  // into filling.
  ZQ_Ref<KOI_View> tab = make_view(100, 50, KOT_INSPECTOR_RESIZE_WIDTH);
  ZQ_Ref<KOI_View> selector = make_view(120, 20);
  editor->selected_tab = tab.get();
  auto object = make_plain<ZQT_Inspected_Object>();
  object->part->editor = editor.get();
  ASSERT_EQ(inspector->KOT_inspect(object.get()), 1u);
  const KOT_Rectangle area = inspector->get_KOTN_tabloid_clip_view()->get_KOI_bounds();
  // Compares widths and not positions: the tab was made 100 wide and must now be as wide as the
  // area.
  EXPECT_DOUBLE_EQ(tab->get_KOI_frame().maximum.x - tab->get_KOI_frame().minimum.x, area.maximum.x - area.minimum.x);

  // Another object whose editor has a main selector: the selector is placed
  // in the main strip and the tab comes through the editor's switch.
  auto second = make_plain<ZQT_Inspected_Editor>();
  second->main_selector = selector.get();
  // Both editors hand out the same tab view, so it has to leave the first editor's installation
  // before it can be shown for the second.
  second->selected_tab = tab.get();
  auto object_2 = make_plain<ZQT_Inspected_Object>();
  object_2->part->editor = second.get();
  ASSERT_EQ(inspector->KOT_inspect(object_2.get()), 1u);
  EXPECT_EQ(inspector->get_KOT_main_selector_view(), selector.get());
  EXPECT_EQ(selector->get_KOI_superview(), inspector->get_KOTN_main_pub_clip_view());
  // The whole life of the first editor: installed with its object, then warned and detached when
  // the second object took its place.
  EXPECT_EQ(editor->log, "bind,attach,update,will_detach,detach,");
  // With a main selector it is this call that makes an editor current and installs its tab. The
  // test makes it by hand, without a sender.
  inspector->KOT_show_editor_object_sender(second.get(), object_2.get(), nullptr);
  EXPECT_EQ(inspector->get_KOT_current_editor(), second.get());
  EXPECT_EQ(inspector->get_KOT_tab_view(), tab.get());
}

TEST_F(Inspector_Controller, HidingRemembersVisibilityByKind) {
  // writes tells whether the kind stores its visibility in the preferences, clears whether hiding
  // it also takes the tab view out.
  struct Case {
    uint32_t kind;
    bool writes;
    bool clears;
  } cases[] = {{KOT_INSPECTOR_SHARED_WINDOW, true, true},
               {KOT_INSPECTOR_POPOVER, false, true},
               {KOT_INSPECTOR_EMBEDDED, false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    // The index becomes part of the preferences key. Each kind gets its own, and none is 0, which
    // the test of the shared inspector below uses; the shared window, for instance, gets
    // "KOT_shared_inspector_4_visible".
    const uint32_t index = c.kind == KOT_INSPECTOR_SHARED_WINDOW ? 4 : 10 + c.kind;
    ZQ_Ref<KOF_String> key(owned("KOT_shared_inspector_" + std::to_string(index) + "_visible"));
    KOT_Inspector_Controller *inspector = load(c.kind, index);
    auto editor = make_plain<ZQT_Inspected_Editor>();
    ZQ_Ref<KOI_View> tab = make_view(10, 10);
    editor->selected_tab = tab.get();
    auto object = make_plain<ZQT_Inspected_Object>();
    object->part->editor = editor.get();
    ASSERT_EQ(inspector->KOT_inspect(object.get()), 1u);
    KOF_Preferences *standard = KOF_Preferences::get_KOF_standard_preferences();
    inspector->KOT_remember_visibility(1);
    EXPECT_EQ(inspector->get_KOT_is_shown(), 1);
    // For the kinds that do not write, the key was not stored, and a missing key reads as 0.
    EXPECT_EQ(standard->KOF_bool_for_key(key.get()), c.writes ? 1 : 0);
    inspector->KOT_remember_visibility(0);
    EXPECT_EQ(inspector->get_KOT_is_shown(), 0);
    EXPECT_EQ(standard->KOF_bool_for_key(key.get()), 0);
    // get_KOT_is_shown follows in each kind, but the embedded inspector keeps its tab when hidden,
    // while the other two give it up.
    EXPECT_EQ(inspector->get_KOT_tab_view() == nullptr, c.clears);
  }
}

TEST_F(Inspector_Controller, LocationsOfWidgetsAreTheEnginesAndANilViewIsRefused) {
  KOT_Inspector_Controller *inspector = load(KOT_INSPECTOR_POPOVER);
  // Starts at 1 so that a refusal has to be stored by the call. It stays 0 after the first one, so
  // the second check rests mainly on the printed report.
  uint8_t shown = 1;
  std::string printed = stderr_of([&] { shown = inspector->KOT_show_attached_to_view(nullptr); });
  EXPECT_FALSE(shown);
  EXPECT_NE(printed.find("Reporting an exception on a view which is not defined."), std::string::npos);
  // The controller itself does not know where a widget is and reports that a subclass has to. The
  // test calls the general class, so it gets the report and the answer 0.
  printed = stderr_of([&] { shown = inspector->KOT_show_attached_to_widget(nullptr); });
  EXPECT_FALSE(shown);
  EXPECT_NE(printed.find("Need to determine widget location in subclass."), std::string::npos);
  // The first attached show moves the content into a popover.
  ZQ_Ref<KOI_View> anchor = make_view(20, 20);
  EXPECT_TRUE(inspector->KOT_show_attached_to_view(anchor.get()));
  EXPECT_NE(inspector->get_KOT_editor_view_placement(), nullptr);
  // Once the content has gone into the popover the controller has no window any more; the
  // placement checked above takes its part.
  EXPECT_EQ(inspector->get_KOTN_window(), nullptr);
}

TEST_F(Inspector_Controller, TheSharedInspectorOpensAsItWasLeft) {
  // The key of index 0, the one the application delegate's shared inspector reads.
  ZQ_Ref<KOF_String> key(owned("KOT_shared_inspector_0_visible"));
  for (uint8_t visible : {0, 1}) {
    SCOPED_TRACE(int(visible));
    KOF_Preferences::get_KOF_standard_preferences()->KOF_set_bool_for_key(visible, key.get());
    // A new delegate in each round, made after the preference was stored: the inspector takes its
    // first visibility from the value it finds when it is opened.
    ZQ_Ref<KOT_Application_Delegate> delegate((new KOT_Application_Delegate)->KOT_init_with_user_facility(facility.get()));
    auto *inspector = dynamic_cast<KOT_Inspector_Controller *>(delegate->KOT_shared_inspector());
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(inspector->get_KOT_inspector_kind(), 3u);
    EXPECT_EQ(inspector->KOT_is_inspector_visible(), visible);
  }
  // The preferences object is shared by the process, so the key is removed and later tests find no
  // stored visibility.
  KOF_Preferences::get_KOF_standard_preferences()->KOF_remove_object_for_key(key.get());
}

// Showing an object with an editor class: the facility's editor of each
// component class of the class's record, shown by the facility's inspector
// controller; nothing without a record, and a class the facility has no
// editor for is passed over.
KOT_Editor_Information *zqt_showing_information = nullptr;
// Stands in for an editor class. Its record comes from the variable above, so a test can run the
// same class without a record (null) and then with one.
class ZQT_Showing_Editor : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Showing_Editor)
 public:
  static KOT_Editor_Information *information() { return zqt_showing_information; }
};
// The record is asked of the class and not of an instance, so this table is passed as class
// methods.
static const ZQ_Method_Entry zqt_showing_editor_class_methods[] = {
    ZQ_METHOD("get_KOT_class_editor_information", &ZQT_Showing_Editor::information)};
ZQ_DEFINE_CLASS(ZQT_Showing_Editor, ZQ_Root, {}, zqt_showing_editor_class_methods)

class ZQT_Showing_Controller : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Showing_Controller)
 public:
  // Object and editor of each call in order, kept as plain pointers that are only compared.
  std::vector<std::pair<ZQ_Root *, ZQ_Root *>> shown;
  uint32_t show(ZQ_Root *object, ZQ_Root *editor) {
    shown.emplace_back(object, editor);
    return 1;
  }
};
static const ZQ_Method_Entry zqt_showing_controller_methods[] = {
    ZQ_METHOD("KOT_show_object:editor:", &ZQT_Showing_Controller::show)};
ZQ_DEFINE_CLASS(ZQT_Showing_Controller, ZQ_Root, zqt_showing_controller_methods, {})

class ZQT_Showing_Facility : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Showing_Facility)
 public:
  // Refused classes are listed here too, since editor_of records the class before it decides.
  std::vector<ZQ_Class *> asked;
  std::vector<ZQ_Root *> owners;  // the owner each editor was asked for
  ZQ_Root *editor = nullptr, *controller = nullptr;
  // The one class for which editor_of answers null, to stand for a class the facility has no
  // editor for.
  ZQ_Class *refused = nullptr;
  ZQ_Root *editor_of(ZQ_Class *cls, ZQ_Root *owner) {
    asked.push_back(cls);
    owners.push_back(owner);
    return cls == refused ? nullptr : editor;
  }
  // Ignores both arguments. A null controller stands for a facility that cannot show the object.
  ZQ_Root *controller_for(ZQ_Root *, ZQ_Root *) { return controller; }
};
static const ZQ_Method_Entry zqt_showing_facility_methods[] = {
    ZQ_METHOD("KOT_editor_of_class:for_object:", &ZQT_Showing_Facility::editor_of),
    ZQ_METHOD("KOT_inspector_controller_reusing:for:", &ZQT_Showing_Facility::controller_for)};
ZQ_DEFINE_CLASS(ZQT_Showing_Facility, ZQ_Root, zqt_showing_facility_methods, {})

TEST(Editor_Show, AnObjectIsShownWithTheEditorOfEachComponentClass) {
  auto facility = make_plain<ZQT_Showing_Facility>();
  auto controller = make_plain<ZQT_Showing_Controller>();
  auto editor = make_plain<ZQ_Root>();
  auto object = make_plain<ZQ_Root>();
  facility->editor = editor.get();
  facility->controller = controller.get();
  // No record: nothing asked.
  KOT_show_object_with_editor_class(ZQT_Showing_Editor::KOF_class_record(), object.get(), facility.get());
  // The second way in, which starts from the object's own class. The object is a plain ZQ_Root, so
  // it leads to no record either.
  KOT_Editor::KOT_show_object_with_user_facility(object.get(), facility.get());
  EXPECT_TRUE(facility->asked.empty());

  ZQ_Ref<KOT_Editor_Information> information(
      static_cast<KOT_Editor_Information *>((new KOT_Editor_Information)->KOF_init()));
  information->component_classes = static_cast<KOF_Pointer_Array *>((new KOF_Pointer_Array)->KOF_init());
  ZQ_Class *first = ZQT_Inspected_Editor::KOF_class_record(), *second = KOT_Editor::KOF_class_record();
  information->component_classes->KOF_pointer_array_append_element(first);
  information->component_classes->KOF_pointer_array_append_element(second);
  zqt_showing_information = information.get();
  // The first class gets an editor and the second does not: two classes are asked for, one pair is
  // shown.
  facility->refused = second;
  KOT_show_object_with_editor_class(ZQT_Showing_Editor::KOF_class_record(), object.get(), facility.get());
  EXPECT_EQ(facility->asked, (std::vector<ZQ_Class *>{first, second}));
  ASSERT_EQ(controller->shown.size(), 1u);
  EXPECT_EQ(controller->shown[0].first, object.get());
  EXPECT_EQ(controller->shown[0].second, editor.get());
  // A nil object or facility: nothing.
  KOT_show_object_with_editor_class(ZQT_Showing_Editor::KOF_class_record(), nullptr, facility.get());
  KOT_show_object_with_editor_class(ZQT_Showing_Editor::KOF_class_record(), object.get(), nullptr);
  // Still the two classes from the call above, so neither of the last two calls got as far as the
  // facility.
  EXPECT_EQ(facility->asked.size(), 2u);
  // The variable does not own the record. It is cleared before the reference goes, and the next
  // test again starts without one.
  zqt_showing_information = nullptr;
}

// The editor shown is the controller's own, asked for with the controller
// as its owner (so the controller finds it again for the next object of
// its kind), and a facility with no controller for the object has no
// editor made that nothing would show.
TEST(Editor_Show, TheEditorBelongsToTheControllerThatShowsIt) {
  auto facility = make_plain<ZQT_Showing_Facility>();
  auto controller = make_plain<ZQT_Showing_Controller>();
  auto editor = make_plain<ZQ_Root>();
  auto object = make_plain<ZQ_Root>();
  ZQ_Ref<KOT_Editor_Information> information(
      static_cast<KOT_Editor_Information *>((new KOT_Editor_Information)->KOF_init()));
  information->component_classes = static_cast<KOF_Pointer_Array *>((new KOF_Pointer_Array)->KOF_init());
  information->component_classes->KOF_pointer_array_append_element(ZQT_Inspected_Editor::KOF_class_record());
  zqt_showing_information = information.get();
  // The editor is available in both rounds, so the empty result of the first one can come only
  // from the missing controller.
  facility->editor = editor.get();
  // Without a controller no editor is asked for, so there are no owners and nothing is shown. With
  // one, it is itself the single owner and shows one pair.
  struct Case {
    ZQ_Root *controller;
    std::vector<ZQ_Root *> owners;
    size_t shown;
  } cases[] = {{nullptr, {}, 0}, {controller.get(), {controller.get()}, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.controller ? "a controller" : "no controller");
    // The lists gather over calls, so they are emptied for each round to compare that round alone.
    facility->owners.clear();
    facility->controller = c.controller;
    controller->shown.clear();
    KOT_show_object_with_editor_class(ZQT_Showing_Editor::KOF_class_record(), object.get(), facility.get());
    // An owner equal to the controller also proves the order: the controller was looked up before
    // the editor was asked for.
    EXPECT_EQ(facility->owners, c.owners);
    EXPECT_EQ(controller->shown.size(), c.shown);
  }
  zqt_showing_information = nullptr;
}

}  // namespace inspector_controller_test
