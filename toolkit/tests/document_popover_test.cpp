// The pieces around books that live outside a document window: the
// document popover over a template book of the owner's bundle, the
// manager's "Save To" panel and page layout, the kit's face of the
// inspector window and the undo manager's menu titles.
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "toolkit/documents/kot_application_delegate.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_document_popover.h"
#include "toolkit/documents/kot_document_windows.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace document_popover_test {

namespace fs = std::filesystem;

// Loads no book: answers a fresh page widget and remembers what it was
// asked.
class ZQT_Popover_Loader : public KOT_Widget_Loader {
  ZQ_DECLARE_CLASS(ZQT_Popover_Loader)

 public:
  // Holds the last request only. It stays empty until the loader is first called, which lets the
  // missing-template test show that the popover gave up before asking for a widget.
  std::string path;
  uint32_t window_type = 0, mode = 0;
  ZQ_Root *owner = nullptr;
  // The widget is created here and returned without being stored, so its first reference passes to
  // the caller.
  ZQ_Root *KOT_load_widget_at_path_window_type_owner_mode(KOF_String *p, uint32_t type, ZQ_Root *o,
                                                          uint32_t m) override {
    path = KOF_text(p), window_type = type, owner = o, mode = m;
    auto *widget = static_cast<KOT_View_Master *>((new KOT_View_Master)->KOF_init());
    // The page widget must arrive with its layers in place: the show and close test takes the
    // animation layer straight from it.
    widget->KOT_make_layers();
    return widget;
  }
};
// The one method above is a virtual override, so the class registers no selector entries of its
// own.
ZQ_DEFINE_CLASS(ZQT_Popover_Loader, KOT_Widget_Loader, {}, {})

// The popover's owner (its class names the bundle) and delegate.
class ZQT_Popover_Owner : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Popover_Owner)

 public:
  int closed = 0;
  // Not a virtual override: the popover finds it by selector name through the table below. The
  // sender is ignored, since only the number of notifications matters.
  void did_close(ZQ_Root *) { ++closed; }
};
// The trailing colon is part of the selector and stands for its one argument. With a different
// spelling the close would not reach did_close and the count would stay 0.
static const ZQ_Method_Entry zqt_popover_owner_methods[] = {
    ZQ_METHOD("KOT_popover_did_close:", &ZQT_Popover_Owner::did_close),
};
ZQ_DEFINE_CLASS(ZQT_Popover_Owner, ZQ_Root, zqt_popover_owner_methods, {})

class Document_Popover : public ::testing::Test {
 protected:
  // Declared first, so it is destroyed last: the folder is still there while the owner and the
  // loader are released.
  ZQ_Temporary_Folder root{"document_popover"};
  ZQ_Ref<ZQT_Popover_Loader> loader{static_cast<ZQT_Popover_Loader *>((new ZQT_Popover_Loader)->KOF_init())};
  ZQ_Ref<ZQT_Popover_Owner> owner{static_cast<ZQT_Popover_Owner *>((new ZQT_Popover_Owner)->KOF_init())};
  std::string template_path;

  void SetUp() override {
    KOT_start_toolkit(1, 0);
    // The owner's bundle (the test program's) holds the template book.
    const std::string bundle = ZQP_bundle_name_of_address(ZQT_Popover_Owner::KOF_class_record());
    // The bundle name becomes a path component on the next line. Without it the book would lie
    // outside any bundle folder, so the setup stops here.
    ASSERT_FALSE(bundle.empty());
    // The layout is frameworks directory, bundle name, Resources, then the template name with its
    // extension. A popover made for "Tips" has to arrive at exactly this path.
    template_path = root.file(bundle + "/Resources/Tips.zqibook");
    // An empty folder is enough for a book here, because the loader double never opens it.
    fs::create_directories(template_path);
    ZQ_Ref<KOF_String> folder(owned(root.path()));
    // The directory is set on the class, not on one loader, so it holds for lookups made after
    // this point until TearDown clears it.
    KOT_Bundle_Loader::KOT_set_frameworks_directory(folder.get());
  }
  // Later tests in the same process would otherwise search in a temporary folder that no longer
  // exists.
  void TearDown() override { KOT_Bundle_Loader::KOT_set_frameworks_directory(nullptr); }

  // Passes on whatever the initializer returns: a popover whose reference belongs to the caller,
  // or null when the owner's bundle has no such template. The name is given without its extension.
  KOT_Document_Popover *make(const char *name) {
    ZQ_Ref<KOF_String> text(owned(name));
    return (new KOT_Document_Popover)->KOT_init_with_loader_template_name_owner(loader.get(), text.get(), owner.get());
  }
};

TEST_F(Document_Popover, ATemplateOfTheOwnersBundleIsLoadedAnimatedAndClosed) {
  ZQ_Ref<KOT_Document_Popover> popover(make("Tips"));
  ASSERT_NE(popover.get(), nullptr);
  // Compared as paths rather than as text, so a doubled separator in one of them makes no
  // difference.
  EXPECT_EQ(fs::path(loader->path), fs::path(template_path));
  EXPECT_EQ(loader->window_type, 6u);
  EXPECT_EQ(loader->mode, 1u);
  EXPECT_EQ(loader->owner, owner.get());
  EXPECT_EQ(popover->get_KOT_loader(), loader.get());
  auto *widget = dynamic_cast<KOT_View_Master *>(popover->get_KOT_page_widget());
  ASSERT_NE(widget, nullptr);

  // Shown: a page that animates starts; closed: it stops and the delegate
  // hears of it.
  KOT_Animation_Layer *animation = widget->get_KOT_animation_layer();
  // Both settings are made before the popover is shown, because showing is the step that looks at
  // them and starts the timer.
  animation->set_KOT_is_animating(1);
  animation->set_KOT_animation_timing(KOT_ANIMATION_TIMING_TIMER);
  ZQ_Ref<KOI_View> anchor(static_cast<KOI_View *>((new KOI_View)->KOF_init()));
  EXPECT_TRUE(popover->KOT_show_relative_to_view(anchor.get()));
  EXPECT_EQ(animation->get_KOT_is_timer_running(), 1);
  // Set only now, so the count of 1 below comes from the close alone.
  popover->set_KOT_popover_delegate(owner.get());
  popover->KOT_close_panel();
  EXPECT_EQ(animation->get_KOT_is_timer_running(), 0);
  EXPECT_EQ(owner->closed, 1);
}

TEST_F(Document_Popover, AMissingTemplateMakesNothing) {
  KOT_Document_Popover *popover = nullptr;
  // stderr_of returns the printed text, so the popover itself comes out through the captured
  // variable.
  const std::string printed = stderr_of([&] { popover = make("Absent"); });
  EXPECT_EQ(popover, nullptr);
  EXPECT_NE(printed.find("Document popover template not found."), std::string::npos) << printed;
  // The template is looked up before the loader is used, so a missing one leaves the loader's
  // record untouched.
  EXPECT_TRUE(loader->path.empty());
}

// ---- The manager's panels ----

TEST(Manager_Panels, SaveToStartsInTheLastFolderWithTheAccessoryOnItsSecondFormat) {
  // Serves two purposes: it is the configuration home for this process, so the user's own settings
  // are left alone, and it is the folder the panel is expected to start in.
  ZQ_Temporary_Folder defaults("manager_panels_defaults");
  ::setenv("XDG_CONFIG_HOME", defaults.path().c_str(), 1);
  KOT_start_toolkit(1, 0);
  ZQ_Ref<KOT_User_Facility> facility((new KOT_User_Facility)->KOT_init_with_kind(1));
  // Kept as a plain pointer because its reference passes to the facility on the next line. The
  // test must not release it.
  auto *manager = (new KOT_Document_Manager)->KOT_init_with_user_facility(facility.get());
  facility->document_manager = manager;  // the facility owns it
  ZQ_Ref<KOF_String> folder(owned(defaults.path()));
  // Noted before the panel is prepared; the directory check further down reads this folder back.
  manager->KOTN_note_saved_to_directory(folder.get());

  ZQ_Ref<KOTN_Document_Manager_UI> ui(static_cast<KOTN_Document_Manager_UI *>((new KOTN_Document_Manager_UI)->KOF_init()));
  ZQ_Ref<KOI_View> accessory(static_cast<KOI_View *>((new KOI_View)->KOF_init()));
  ZQ_Ref<KOI_Matrix> formats(static_cast<KOI_Matrix *>((new KOI_Matrix)->KOF_init()));
  ui->set_KOTN_save_to_panel_accessory(accessory.get());
  ui->set_KOTN_save_to_panel_matrix(formats.get());
  // The controls have to be attached before the first prepare call, since the panel is made once
  // and takes its accessory view from them.
  manager->set_KOTN_controls(ui.get());

  auto *panel = dynamic_cast<KOT_Save_Panel *>(manager->KOTN_prepare_save_to_panel());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(manager->KOTN_prepare_save_to_panel(), panel);  // made once
  EXPECT_EQ(panel->get_KOT_title_string()->KOF_utf8_value(), "Save To");
  // Asserted rather than expected, because the next line reads element 0.
  ASSERT_EQ(panel->get_KOT_allowed_file_types()->length, 1u);
  EXPECT_EQ(KOF_text(panel->get_KOT_allowed_file_types()->elements[0]), "pdf");
  EXPECT_EQ(panel->get_KOT_option_code(), 7u);
  EXPECT_EQ(KOF_text(panel->get_KOT_directory_path()), defaults.path());
  EXPECT_EQ(panel->get_KOT_accessory_view(), accessory.get());
  // The index counts from 0, so 1 is the second format. The test selects nothing itself; preparing
  // the panel does.
  EXPECT_EQ(formats->get_KOI_selected_2D_index().index_1, 1u);

  // Without a page layout in the kit there is nothing to run.
  if (!KOF_class_from_name("KOI_Page_Layout") ||
      !KOF_class_from_name("KOI_Page_Layout")->KOF_responds_to_selector(ZQ_SEL("KOI_shared_page_layout"))) {
    // The class is looked up by name at run time. The check runs if the class is absent or does
    // not answer the shared-layout selector; with both present nothing is asserted.
    EXPECT_EQ(manager->get_KOTN_page_layout(), nullptr);
  }
}

// ---- The inspector window's face ----

TEST(Inspector_Window_Facade, KeepsItsOwnerAndExposesTheInspectorWindow) {
  ZQ_Ref<KOI_Inspector_Window> facade(static_cast<KOI_Inspector_Window *>((new KOI_Inspector_Window)->KOF_init()));
  ZQ_Ref<ZQT_Popover_Owner> owner(static_cast<ZQT_Popover_Owner *>((new ZQT_Popover_Owner)->KOF_init()));
  facade->set_KOT_owner(owner.get());
  EXPECT_EQ(facade->get_KOT_owner(), owner.get());
  // The facade and the exposed window are two different classes. Class records are compared by
  // address, so this holds only for that very class.
  EXPECT_EQ(KOI_Inspector_Window::KOI_exposed_class(), KOTN_Inspector_Window::KOF_class_record());
}

// ---- Undo titles ----

TEST(Undo_Titles, TheEditMenuReadsTheNamedGroupOnEachStack) {
  // Collects what is autoreleased during the test and lets go of it when the scope ends, after the
  // last title has been read.
  ZQ_Autorelease_Scope scope;
  EXPECT_EQ(KOT_Undo_Helper::get_KOT_platform_class(), KOT_Undo_Manager::KOF_class_record());
  ZQ_Ref<KOT_Undo_Manager> undo(static_cast<KOT_Undo_Manager *>((new KOT_Undo_Manager)->KOF_init()));
  // The cast is unchecked and the result is used at once, so it suits only real titles. The last
  // check, where null is expected, compares the pointer instead.
  auto title = [](ZQ_Root *text) { return static_cast<KOF_Widestring *>(text)->KOF_utf8_value(); };
  EXPECT_FALSE(undo->KOT_can_undo());
  EXPECT_EQ(title(undo->KOT_undo_menu_item_title()), "Undo");
  ZQ_Ref<KOF_String> name(owned("Move Circle"));
  undo->KOT_set_action_name(name.get());  // no group yet: nothing named
  EXPECT_EQ(title(undo->KOT_undo_menu_item_title()), "Undo");
  // Opening the group is what makes something undoable. The name set next attaches to this group,
  // and no closing call is needed before the title shows it.
  undo->KOT_begin_undo_group();
  undo->KOT_set_action_name(name.get());
  EXPECT_TRUE(undo->KOT_can_undo());
  EXPECT_EQ(title(undo->KOT_undo_menu_item_title()), "Undo Move Circle");
  // Undoing moves the group together with its name to the other stack, so "Undo Move Circle"
  // becomes "Redo Move Circle" and nothing is left to undo.
  EXPECT_TRUE(undo->KOT_undo());
  EXPECT_FALSE(undo->KOT_can_undo());
  EXPECT_TRUE(undo->KOT_can_redo());
  EXPECT_EQ(title(undo->KOT_redo_menu_item_title()), "Redo Move Circle");
  // A new change drops what could be redone.
  undo->KOT_begin_undo_group();
  // Opening the group is enough to empty the redo stack; no name or change has been recorded in it
  // yet.
  EXPECT_FALSE(undo->KOT_can_redo());
  EXPECT_EQ(title(undo->KOT_redo_menu_item_title()), "Redo");
  // The stand-in answers no titles.
  ZQ_Ref<KOT_Undo_Helper> helper(static_cast<KOT_Undo_Helper *>((new KOT_Undo_Helper)->KOF_init()));
  EXPECT_EQ(helper->KOT_undo_menu_item_title(), nullptr);
}

}  // namespace document_popover_test
