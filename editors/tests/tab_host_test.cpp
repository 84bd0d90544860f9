// The tab host: hosted loading of tabs and pages from the library's panel
// templates, wrapping by group, menus from titles, the unloaded-tab report
// and a sub-inspector's single installation.
#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "editors/framework/hke_framework_templates.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tab_host_test {

// What the next test inspector registers in its build step.
struct Tab_Entry {
  // This is a bare pointer, so the text has to stay alive until HKE_build_tabs has read it. The
  // tests pass string literals, which live for the whole run.
  const char *template_name;
  // Takes one of the HKE_TAB_GROUP values and is handed to the host unchanged. It decides how the
  // loaded view is stored: a self-sized tab is stored as it is, a main tab inside a scroll view.
  uint32_t group;
  const char *title;  // nil: no menu title
};
// HKE_build_tabs takes no arguments, so the lists travel through globals. Tab_Scene fills them
// before it creates the inspector; filled later, they would still hold what the previous scene
// left behind.
std::vector<Tab_Entry> g_tabs, g_pages;
// When this is null, HKE_build_tabs registers no action title.
const char *g_action_title = nullptr;

}  // namespace tab_host_test

// An inspector that registers the tabs and pages a test gives it and
// counts its refreshes and tab selector runs.
class HKET_Tab_Inspector : public HKE_Editor {
  ZQ_DECLARE_CLASS(HKET_Tab_Inspector)
 public:
  // Also counts the refresh that a first load triggers, so one shown tab leaves it at 1 before a
  // test has called for a refresh itself.
  int updates = 0;
  // Raised through the selector that HKE_build_tabs registers with each tab and page, not by a
  // direct call from the tests.
  int tab_shows = 0;
  // Stays null until a template that names an element "error_label" is loaded. The pointer is
  // written from outside through the address registered in HKE_bind_controls and is not owned
  // here.
  ZQ_Root *error_label = nullptr;
  void HKE_bind_controls() override {
    HKE_Editor::HKE_bind_controls();
    // The 11 is the length of "error_label" (5 + 1 + 5 characters) and has to change together with
    // the name. The address of the field is passed, not its value, so that a later template load
    // can fill it in.
    control_registry->KOI_register_component_length_outlet_action("error_label", 11, &error_label, nullptr);
  }
  void HKE_build_tabs() override {
    using namespace tab_host_test;
    // If the facility is of another class the cast gives null and the host gets a null bundle
    // instead of a call on a wrong type.
    auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
    ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
    tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
    if (g_action_title) {
      ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(g_action_title));
      tab_host->HKE_add_tab_title_selector(title.get(), ZQ_SEL("KOT_show_main_tab:"));
    }
    // Tabs are registered first, then pages, both in list order. That order gives the indexes the
    // tests use: with the error editor first and the graphic editor second, HKE_tab_at_index(1) is
    // the graphic editor.
    for (bool pages : {false, true}) {
      for (const Tab_Entry &entry : pages ? g_pages : g_tabs) {
        ZQ_Ref<KOF_String> name(KOF_new_string(entry.template_name));
        // A null title is passed on as a null reference, not as an empty text. This is what keeps
        // an entry out of the menu: titles "Data", null and "Graphics" give a menu of two.
        ZQ_Ref<KOF_Widestring> title(entry.title ? (new KOF_Widestring)->KOF_init_from_utf8(entry.title) : nullptr);
        if (pages)
          tab_host->HKE_add_page_template_group_title_selector(name.get(), entry.group, title.get(),
                                                              ZQ_SEL("HKET_note_tab_shown"));
        else
          tab_host->HKE_add_tab_template_group_title_selector(name.get(), entry.group, title.get(),
                                                             ZQ_SEL("HKET_note_tab_shown"));
      }
    }
    // Runs after the loop, when the host knows the full list. Installing loads no template yet:
    // the slots of the tab array exist afterwards but hold null.
    tab_host->HKE_install_tabs();
  }
  // Whether the bound label was in the host while the refresh ran.
  int label_in_host = -1;
  void HKE_update_controls() override {
    HKE_Editor::HKE_update_controls();
    ++updates;
    // The question is put inside the refresh because the answer changes afterwards: on a first
    // load the host says 1 here and false once KOT_show_selected_tab has returned.
    label_in_host = error_label ? tab_host->HKE_is_control_in_host(error_label) : -1;
  }
  void HKET_note_tab_shown() { ++tab_shows; }
};

namespace {
// Ties the selector name used in HKE_build_tabs to the member function. The two spellings must
// stay the same for the registered selector to reach the counter.
const ZQ_Method_Entry k_hket_tab_inspector_methods[] = {
    ZQ_METHOD("HKET_note_tab_shown", &HKET_Tab_Inspector::HKET_note_tab_shown),
};
}  // namespace
ZQ_DEFINE_CLASS(HKET_Tab_Inspector, HKE_Editor, k_hket_tab_inspector_methods, {})

// A sub-inspector installed from a framework template.
class HKET_Installed_Surrogate : public HKE_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKET_Installed_Surrogate)
};
// The class adds no methods or fields; it gives the surrogate test a class record of its own to
// create an instance from.
ZQ_DEFINE_CLASS(HKET_Installed_Surrogate, HKE_Editor_Surrogate, {}, {})

namespace tab_host_test {

// The framework's templates in a bundle root of their own, a facility and
// an inspector controller of kind 1 that owns the inspector.
struct Tab_Scene {
  Shared_Facility_Scope shared;
  // Read by the member initializer, which runs before the constructor body changes the mode, so
  // the destructor can put the earlier value back.
  int32_t saved_mode = KOT_run_mode();
  ZQ_Temporary_Folder folder{"hke_tab_host"};
  Backstore_Folder backstore{folder.path()};
  // Keeps the text of the earlier directory in a string of its own, taken before the constructor
  // points the loader at the temporary folder.
  ZQ_Ref<KOF_String> saved_root{KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory()))};
  // Members are destroyed in reverse order, so the inspector and controller go before the facility
  // they were created with, and the facility goes before the temporary folder.
  ZQ_Ref<HK_Screen_User_Facility> facility;
  ZQ_Ref<KOT_Inspector_Controller> controller;
  ZQ_Ref<HKET_Tab_Inspector> inspector;

  Tab_Scene(std::vector<Tab_Entry> tabs, std::vector<Tab_Entry> pages, const char *action_title = nullptr) {
    KOT_set_run_mode(1);
    ZQPUBLIC_graphic_class_setup(1);
    // The templates are written two levels below the directory the loader is given: they go to
    // bundles/Quorvel_HKE/Resources, while the loader gets bundles and is later asked for a bundle
    // by name.
    ZQ_Ref<KOF_String> books(KOF_new_string(folder.file("bundles/Quorvel_HKE/Resources")));
    stderr_of([&] { EXPECT_EQ(HKE_write_framework_templates(books.get()), 1); });
    ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles")));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
    facility = ZQ_Ref<HK_Screen_User_Facility>((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
    controller = ZQ_Ref<KOT_Inspector_Controller>(static_cast<KOT_Inspector_Controller *>(
        (new KOT_Inspector_Controller)->KOT_init_with_user_facility_index(facility.get(), 0)));
    controller->inspector_kind = KOT_INSPECTOR_EMBEDDED;
    // These three assignments must come before the inspector is created, because its build step
    // reads them.
    g_tabs = std::move(tabs);
    g_pages = std::move(pages);
    g_action_title = action_title;
    inspector = ZQ_Ref<HKET_Tab_Inspector>(static_cast<HKET_Tab_Inspector *>(
        (new HKET_Tab_Inspector)->KOT_init_with_user_facility_index(facility.get(), 0)));
    inspector->KOTN_load_preferences();
    inspector->set_KOT_owner(controller.get());
  }
  ~Tab_Scene() {
    // The inspector is dropped first, while the loader still points at the templates it was built
    // from. The directory and the mode are restored after that, so the next test starts from the
    // earlier settings.
    inspector = ZQ_Ref<HKET_Tab_Inspector>();
    KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
    KOT_set_run_mode(saved_mode);
  }
  HKE_Inspector_Tab_Host *host() { return inspector->get_HKE_tab_host(); }
};

}  // namespace tab_host_test

using namespace tab_host_test;

TEST(TabHost, NothingLoadsUntilTheFirstTabIsShown) {
  Tab_Scene scene({{"KOWE_Error_Editor", HKE_TAB_GROUP_SELF_SIZED, nullptr},
                   {"HKBE_Graphic_Editor", HKE_TAB_GROUP_MAIN, nullptr}},
                  {});
  HKET_Tab_Inspector *inspector = scene.inspector.get();
  ASSERT_TRUE(inspector->get_KOT_tab_views());
  // The array has one slot per registered tab from the start. A null slot stands for a tab that is
  // not loaded yet, so the length says nothing about loading.
  ASSERT_EQ(inspector->get_KOT_tab_views()->length, 2u);
  EXPECT_EQ(inspector->get_KOT_tab_views()->elements[0], nullptr);
  EXPECT_EQ(inspector->get_KOT_current_tab_view(), nullptr);
  EXPECT_EQ(inspector->updates, 0);
  EXPECT_EQ(inspector->error_label, nullptr);

  ZQ_Root *shown = inspector->KOT_show_selected_tab();
  ASSERT_NE(shown, nullptr);
  // Showing the selected tab fills slot 0 alone; the second tab's slot stays null until it is
  // asked for.
  EXPECT_EQ(inspector->get_KOT_tab_views()->elements[0], shown);
  EXPECT_EQ(inspector->get_KOT_tab_views()->elements[1], nullptr);
  EXPECT_EQ(inspector->updates, 1);
  // During the first refresh the loading template's control is in the host.
  EXPECT_EQ(inspector->label_in_host, 1);
  // The template's named element reached the inspector's field, and the
  // window for the first refresh is closed again.
  EXPECT_NE(inspector->error_label, nullptr);
  EXPECT_EQ(scene.host()->get_HKE_loading_view(), nullptr);
  EXPECT_FALSE(scene.host()->HKE_is_view_in_host(shown));
  EXPECT_FALSE(scene.host()->HKE_is_control_in_host(inspector->error_label));
  EXPECT_FALSE(scene.host()->HKE_is_control_in_host(nullptr));
  ZQ_Ref<KOF_String> label(KOF_new_string("error_label"));
  EXPECT_EQ(inspector->get_HKE_control_registry()->KOI_final_component_named(label.get()), inspector->error_label);

  // A second load answers the same view and refreshes nothing again.
  EXPECT_EQ(scene.host()->HKE_tab_at_index(0), shown);
  EXPECT_EQ(inspector->updates, 1);
  // The tab's selector runs for the shown tab.
  inspector->KOT_update_controls();
  EXPECT_EQ(inspector->tab_shows, 1);
  EXPECT_TRUE(inspector->get_KOT_controls_updated());
  // Out of range: nil.
  EXPECT_EQ(scene.host()->HKE_tab_at_index(2), nullptr);
}

TEST(TabHost, GroupsDecideWrappingAndAnimation) {
  Tab_Scene scene({{"KOWE_Error_Editor", HKE_TAB_GROUP_SELF_SIZED, nullptr},
                   {"HKBE_Graphic_Editor", HKE_TAB_GROUP_MAIN, nullptr}},
                  {{"KOTE_Overview_Editor", HKE_TAB_GROUP_TYPICAL, "Typical"},
                   {"HKBE_Graphic_Editor_Help", HKE_TAB_GROUP_ANIMATED, "Animated"}});
  HKE_Inspector_Tab_Host *host = scene.host();
  ZQ_Root *self_sized = host->HKE_tab_at_index(0);
  ZQ_Root *main_tab = host->HKE_tab_at_index(1);
  ASSERT_TRUE(self_sized && main_tab);
  EXPECT_EQ(dynamic_cast<KOI_Scroll_View *>(self_sized), nullptr);
  auto *scroll = dynamic_cast<KOI_Scroll_View *>(main_tab);
  ASSERT_NE(scroll, nullptr);
  EXPECT_NE(scroll->KOI_document_view(), nullptr);

  ZQ_Root *typical = host->HKE_page_at_index(0);
  ZQ_Root *animated = host->HKE_page_at_index(1);
  ASSERT_TRUE(typical && animated);
  // A page may be stored bare or inside a scroll view, so the helper unwraps it first and then
  // looks for the view master. It answers null when there is none, which the assertion below
  // catches.
  auto animation_of = [](ZQ_Root *stored) {
    auto *wrapped = dynamic_cast<KOI_Scroll_View *>(stored);
    KOT_View_Master *master = HK_panel_view_master(wrapped ? wrapped->KOI_document_view() : stored);
    return master ? master->get_KOT_animation_layer() : nullptr;
  };
  ASSERT_TRUE(animation_of(typical) && animation_of(animated));
  EXPECT_FALSE(animation_of(typical)->get_KOT_is_animating());
  EXPECT_TRUE(animation_of(animated)->get_KOT_is_animating());
  // The prototypes that can be dragged out are rendered again.
  auto first_graphic_of = [](ZQ_Root *stored) -> KOT_Graphic_Master * {
    auto *wrapped = dynamic_cast<KOI_Scroll_View *>(stored);
    KOT_View_Master *master = HK_panel_view_master(wrapped ? wrapped->KOI_document_view() : stored);
    KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
    // Each step passes a null on to the next one, so a page without a layer, a list or a graphic
    // gives a null prototype and a failed assertion, not a crash.
    auto *holder = dynamic_cast<HK_Graphic_List_Holder_Interface *>(page ? page->get_KOT_active_layer() : nullptr);
    HK_Graphic_List *list = holder ? holder->get_HK_graphic_list() : nullptr;
    return list && list->get_HK_graphic_count() ? list->HK_graphic_at_index(0) : nullptr;
  };
  KOT_Graphic_Master *prototype = first_graphic_of(typical);
  ASSERT_TRUE(prototype && prototype->bounds_part);
  EXPECT_EQ(prototype->bounds_part->get_KOT_image_cache_state(), static_cast<uint32_t>(KOT_IMAGE_CACHE_STALE));
  EXPECT_EQ(animation_of(animated)->get_KOT_animation_timing(), 1);
  // Page titles make the page menu.
  ASSERT_NE(scene.inspector->get_HKE_page_menu(), nullptr);
  EXPECT_EQ(scene.inspector->get_HKE_page_menu()->get_HK_member_titles()->length, 2u);
}

TEST(TabHost, UnloadedTabsAreReportedAndNilTitlesMakeNoMenu) {
  Tab_Scene scene({{"KOWE_Error_Editor", HKE_TAB_GROUP_SELF_SIZED, nullptr},
                   {"HKBE_Graphic_Editor", HKE_TAB_GROUP_MAIN, nullptr}},
                  {}, "No Widget");
  HKET_Tab_Inspector *inspector = scene.inspector.get();
  EXPECT_EQ(inspector->get_HKE_tab_menu(), nullptr);
  ASSERT_NE(inspector->get_KOT_action_menu(), nullptr);
  EXPECT_EQ(inspector->KOT_tab_item_is_actionable(0), 1);
  EXPECT_EQ(inspector->KOT_tab_item_is_actionable(1), 0);
  // Showing by index does not load, unlike HKE_tab_at_index: the missing tab is reported, its slot
  // stays null and no refresh is counted.
  const std::string tab_report = stderr_of([&] { scene.host()->HKE_show_tab_at_index(1); });
  EXPECT_NE(tab_report.find("Instance tabloid can not be setup.\n"), std::string::npos);
  EXPECT_EQ(inspector->get_KOT_tab_views()->elements[1], nullptr);
  EXPECT_EQ(inspector->updates, 0);
  // This scene registers no pages at all, so index 0 is already past the end and is reported in
  // the same manner.
  const std::string page_report = stderr_of([&] { scene.host()->HKE_show_page_at_index(0); });
  EXPECT_NE(page_report.find("Prototype tabloid can not be setup.\n"), std::string::npos);
  // With no tab or page shown the refresh says so and still counts.
  const std::string refresh = stderr_of([&] { inspector->KOT_update_controls(); });
  EXPECT_NE(refresh.find("No current tabloid in editor."), std::string::npos);
  EXPECT_TRUE(inspector->get_KOT_controls_updated());
}

TEST(TabHost, TitledTabsMakeATabMenu) {
  Tab_Scene scene({{"KOWE_Error_Editor", HKE_TAB_GROUP_SELF_SIZED, "Data"},
                   {"HKBE_Graphic_Editor", HKE_TAB_GROUP_MAIN, nullptr},
                   {"KOTE_Overview_Editor", HKE_TAB_GROUP_SELF_SIZED, "Graphics"}},
                  {});
  HK_Group_Control_Qualifier *menu = scene.inspector->get_HKE_tab_menu();
  ASSERT_NE(menu, nullptr);
  // Three tabs give two titles because the middle one has none. From there on menu positions and
  // tab indexes differ: "Graphics" is menu entry 1 but tab 2.
  ASSERT_EQ(menu->get_HK_member_titles()->length, 2u);
  EXPECT_EQ(menu->get_HK_member_titles()->elements[1]->KOF_utf8_value(), "Graphics");
  EXPECT_EQ(menu->get_HK_stored_selected_index(), 0u);
  EXPECT_EQ(menu->get_HK_target(), scene.inspector.get());
}

TEST(TabHost, MissingTemplatesLoadNothing) {
  Tab_Scene scene({{"HKBE_No_Such_Editor", HKE_TAB_GROUP_MAIN, nullptr}}, {});
  EXPECT_EQ(scene.inspector->KOT_show_selected_tab(), nullptr);
  // The first-load refresh still runs.
  EXPECT_EQ(scene.inspector->updates, 1);
}

TEST(Surrogates, ASecondInstallationIsRefusedAndKeepsTheFirst) {
  Tab_Scene scene({{"KOWE_Error_Editor", HKE_TAB_GROUP_SELF_SIZED, nullptr}}, {});
  ZQ_Ref<HKE_Editor_Surrogate> sub(HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
      HKET_Installed_Surrogate::KOF_class_record(), scene.inspector.get(), 0));
  ASSERT_TRUE(sub);
  // The order matters to what is checked: the controls are configured, then refreshed once with no
  // view installed, and the template is installed last.
  sub->HKE_configure_controls();
  // Before installation the refresh only looks at the registry.
  sub->HKE_update_controls();
  ZQ_Ref<KOF_String> first(KOF_new_string("KOWE_Error_Editor"));
  ZQ_Ref<KOF_String> second(KOF_new_string("HKBE_Graphic_Editor"));
  sub->HKE_install_in_editor_view(scene.host(), first.get());
  ZQ_Root *document = sub->get_HKE_template_document();
  ZQ_Root *view = sub->get_HKE_template_view();
  ASSERT_TRUE(document && view);
  // The second call names a different template, so a replacement would show up as a changed
  // document or view when they are compared with the pointers kept from the first installation.
  const std::string report = stderr_of([&] { sub->HKE_install_in_editor_view(scene.host(), second.get()); });
  EXPECT_NE(report.find("Double initialization not allowed.\n"), std::string::npos);
  EXPECT_EQ(sub->get_HKE_template_document(), document);
  EXPECT_EQ(sub->get_HKE_template_view(), view);
  // A sub-inspector never sets a text view (only its own fields).
  ZQ_Ref<KOF_String> name(KOF_new_string("error_label"));
  EXPECT_EQ(sub->KOT_set_field_text_named_mode(nullptr, name.get(), 0), nullptr);
}
