// The overview inspector's help page (variant file, "Generic", none; the
// dark theme) and the error inspector's label texts.
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_framework_templates.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/framework/hke_overview_editor.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// An edit part of the kind "HKB_Layer" (its class's descriptor).
class HKET_Layer_Kind_Edit : public KOT_Graphic_Edit {
  ZQ_DECLARE_CLASS(HKET_Layer_Kind_Edit)
 public:
  // Made at the first call and kept for the rest of the process, so later calls give the same
  // descriptor.
  static HK_Kind_Descriptor *HK_kind_descriptor() {
    static HK_Kind_Descriptor *made = [] {
      // The number after the name is its length, 10 characters for "Quorvel_HK", and has to change
      // with it. Three variants leave room for the variants 0 and 2 used below.
      auto *descriptor = (new HK_Kind_Descriptor)->HK_init_with_bundle_name_length_variant_count("Quorvel_HK", 10, 3);
      // The length is again the count of characters, 9. This is the name the help page is looked
      // up by and the one the missing-page report gives.
      descriptor->selection_image_name->KOF_append_characters_length("HKB_Layer", 9);
      return descriptor;
    }();
    return made;
  }
};
namespace {
// A static function cannot be overridden in C++, so the class lists it here under its name. That
// lets it be found through the class record.
const ZQ_Method_Entry k_hket_layer_kind_class_methods[] = {
    ZQ_METHOD("HK_kind_descriptor", &HKET_Layer_Kind_Edit::HK_kind_descriptor),
};
}  // namespace
// The method table is the last argument; without it the class would not offer its own descriptor
// by name.
ZQ_DEFINE_CLASS(HKET_Layer_Kind_Edit, KOT_Graphic_Edit, {}, k_hket_layer_kind_class_methods)

// Application preferences whose interface theme a test sets.
class HKET_Theme_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(HKET_Theme_Companion)
 public:
  // A test sets the theme on this object and the editor gets the same object through the getter
  // below, so a change is seen at the next showing.
  ZQ_Ref<KOT_Application_Edit_Object> preferences{static_cast<KOT_Application_Edit_Object *>(
      (new KOT_Application_Edit_Object)->KOT_init_with_master(nullptr))};
  ZQ_Root *get_KOT_application_edit_object() override { return preferences.get(); }
};
ZQ_DEFINE_CLASS(HKET_Theme_Companion, KOT_Application_Companion_Interface, {}, {})

namespace overview_editor_test {

struct Overview_Scene {
  // Declared first and so destroyed last, after the facility, the graphic and the editor.
  Shared_Facility_Scope shared;
  ZQ_Temporary_Folder folder{"hke_overview"};
  // The frameworks directory is a setting of the whole process. Its text is copied into a new
  // string before the constructor points it elsewhere, so the destructor can put it back.
  ZQ_Ref<KOF_String> saved_root{KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory()))};
  ZQ_Ref<HK_Screen_User_Facility> facility;
  HKET_Theme_Companion *companion = nullptr;
  ZQ_Ref<KOT_Graphic_Master> graphic{(new KOT_Graphic_Master)->KOF_init()};
  // A plain pointer to the object that the graphic's edit part also refers to, kept so a test can
  // set the variant.
  HKET_Layer_Kind_Edit *edit = nullptr;
  ZQ_Ref<KOI_Web_View> web{static_cast<KOI_Web_View *>((new KOI_Web_View)->KOF_init())};
  ZQ_Ref<HKE_Overview_Editor> editor;

  // Builds a small bundle holding just the named help pages, points the loader at it and then
  // makes the editor. An empty list still makes the help folder, so the lookup finds the folder
  // but no page.
  explicit Overview_Scene(std::initializer_list<const char *> help_files) {
    const std::string help = folder.file("bundles/Quorvel_HKE/Resources/help");
    std::filesystem::create_directories(help);
    // Each page contains its own file name, so the shown text tells which file was chosen.
    for (const char *name : help_files) std::ofstream(help + "/" + name + ".html") << "<p>" << name << "</p>";
    ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles")));
    // Done before the editor is made, so its lookups go to the temporary bundle.
    KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
    facility = ZQ_Ref<HK_Screen_User_Facility>((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
    companion = static_cast<HKET_Theme_Companion *>((new HKET_Theme_Companion)->KOF_init());
    facility->set_KOT_application_companion(companion);
    edit = static_cast<HKET_Layer_Kind_Edit *>((new HKET_Layer_Kind_Edit)->KOT_init_with_master(graphic.get()));
    // Gives the plain graphic an edit part of the layer kind, from which the editor gets the name
    // of the help page. It is in place before the attach.
    graphic->edit_part = edit;
    editor = ZQ_Ref<HKE_Overview_Editor>(static_cast<HKE_Overview_Editor *>(
        (new HKE_Overview_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    editor->KOTN_load_preferences();
    // No template is shown in this scene, so the web view is put in by hand after the preferences
    // are loaded.
    editor->overview_webview = web.get();
    editor->KOT_attach_to_graphic(graphic.get());
  }
  ~Overview_Scene() {
    // The editor is let go while the temporary bundle is still the frameworks directory. Left to
    // the member order, it would go after the directory is restored.
    editor = ZQ_Ref<HKE_Overview_Editor>();
    KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
  }
  std::string page() { return web->KOI_string_value() ? KOF_text(web->KOI_string_value()) : std::string("<none>"); }
};

}  // namespace overview_editor_test

using namespace overview_editor_test;

TEST(OverviewEditor, AVariantLooksForItsOwnPageThenGeneric) {
  // The second case is the telling one: variant 2 without a page of its own goes to "Generic" and
  // passes over "HKB_Layer", although that page exists. Variant 0 uses the plain name.
  const struct {
    std::initializer_list<const char *> files;
    uint32_t variant;
    const char *shown;
  } cases[] = {
      {{"HKB_Layer_2", "HKB_Layer", "Generic"}, 2, "<p>HKB_Layer_2</p>"},
      {{"HKB_Layer", "Generic"}, 2, "<p>Generic</p>"},
      {{"HKB_Layer", "Generic"}, 0, "<p>HKB_Layer</p>"},
  };
  for (const auto &c : cases) {
    // A new scene for each case, so the page has to be built afresh from that case's files.
    Overview_Scene scene(c.files);
    // Set after the attach and before the showing, so the page has to be chosen when it is shown.
    scene.edit->editor_variant = c.variant;
    scene.editor->HKE_show_overview_tab();
    const std::string page = scene.page();
    EXPECT_NE(page.find(c.shown), std::string::npos) << page;
    // The help file is just a fragment; the editor wraps it in a whole document with a title.
    EXPECT_NE(page.find("<title>Help</title>"), std::string::npos);
    // The ending is 16 characters long: 7 for each closing tag and 2 line breaks.
    EXPECT_EQ(page.substr(page.size() - 16), "\n</body>\n</html>");
  }
}

TEST(OverviewEditor, NoPageAtAllIsReportedAndShowsNothing) {
  // No help files at all, so even "Generic" is missing.
  Overview_Scene scene({});
  const std::string report = stderr_of([&] { scene.editor->HKE_show_overview_tab(); });
  // The report names the kind's page, not the "Generic" one that was also looked for.
  EXPECT_NE(report.find("The overview file named: HKB_Layer does not exist.\n"), std::string::npos);
  EXPECT_EQ(scene.page(), "<none>");
}

TEST(OverviewEditor, TheDarkThemeRebuildsThePageWhiteOnBlack) {
  Overview_Scene scene({"Generic"});
  scene.editor->HKE_show_overview_tab();
  EXPECT_NE(scene.page().find("color: black; background-color: white;"), std::string::npos);
  // The light page has no rule for links; that rule comes with the dark theme.
  EXPECT_EQ(scene.page().find("a:link"), std::string::npos);
  // The same theme again: no rebuild.
  ZQ_Ref<KOF_String> marker(KOF_new_string("kept"));
  // Puts a marker in place of the page. A rebuild would overwrite it, so finding it again shows
  // that nothing was rebuilt.
  scene.web->KOI_update_to_string(marker.get());
  scene.editor->HKE_show_overview_tab();
  EXPECT_EQ(scene.page(), "kept");
  scene.companion->preferences->set_KOT_interface_theme_type(HKE_THEME_DARK);
  scene.editor->HKE_show_overview_tab();
  EXPECT_NE(scene.page().find("color: white; background-color: black;"), std::string::npos);
  // Links get a rule of their own, since the body's text colour does not reach them and their
  // usual colours are hard to read on black.
  EXPECT_NE(scene.page().find("a:link, a:visited, a:hover, a:active { color: white; }"), std::string::npos);
  // The editor remembers the theme of the page it last built and rebuilds when the preferences
  // differ from it.
  EXPECT_EQ(scene.editor->get_HKE_shown_theme(), 4);
  // A theme broadcast makes the next showing rebuild.
  scene.web->KOI_update_to_string(marker.get());
  scene.editor->KOT_broadcast_interface_theme();
  // The theme is still dark here, so the broadcast alone brings the rebuild. The marker "kept"
  // does not contain "white", so the next check can't pass on the old text.
  scene.editor->HKE_show_overview_tab();
  EXPECT_NE(scene.page().find("white"), std::string::npos);
}

TEST(ErrorEditor, KindsNameTheirError) {
  const struct {
    uint32_t kind;
    // Kinds 0 and 7 lie outside the named range of 1 to 3 and share the fallback text.
    const char *text;
  } cases[] = {{1, "No Widget"}, {2, "No Editor"}, {3, "No Inspector"}, {0, "Unspecified Error"}, {7, "Unspecified Error"}};
  Shared_Facility_Scope shared;
  for (const auto &c : cases) {
    ZQ_Ref<KOT_Editable_Master> master(
        static_cast<KOT_Editable_Master *>((new KOT_Editable_Master)->KOT_init_with_user_facility(nullptr)));
    // The error kind sits on the edit part, which is a light object here and not a full graphic
    // edit.
    auto *light = dynamic_cast<KOT_Graphic_With_Editor *>(master->get_KOT_edit_part());
    ASSERT_NE(light, nullptr);
    // Set before the editor attaches and shows its tab, where the text is made from it.
    light->set_KOT_error_kind(c.kind);
    ZQ_Ref<HKE_Error_Editor> editor(static_cast<HKE_Error_Editor *>(
        (new HKE_Error_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
    ASSERT_TRUE(editor->KOT_can_attach_to(master.get()));
    editor->KOT_attach_to_graphic(master.get());
    editor->HKE_show_error_tab();
    EXPECT_EQ(editor->get_HKE_error_text()->KOF_utf8_value(), c.text) << c.kind;
  }
  // The class's editor information names it in the library's bundle.
  KOT_Editor_Information *information = HKE_Error_Editor::get_HKE_editor_information();
  ASSERT_NE(information, nullptr);
  EXPECT_EQ(KOF_text(information->get_KOT_bundle_name()), "Quorvel_HKE");
  // A second call must give the same object, so the information is made once and shared.
  EXPECT_EQ(HKE_Error_Editor::get_HKE_editor_information(), information);
}

TEST(ErrorEditor, TemplateAndClassNames) {
  ZQ_Ref<HKE_Error_Editor> error(static_cast<HKE_Error_Editor *>(
      (new HKE_Error_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
  ZQ_Ref<HKE_Overview_Editor> overview(static_cast<HKE_Overview_Editor *>(
      (new HKE_Overview_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
  EXPECT_EQ(KOF_text(error->HKE_overview_template_name()), "KOW_Error_Widget_Overview");
  EXPECT_EQ(KOF_text(overview->HKE_overview_template_name()), "KOT_Overview_Overview");
  // The two inspectors edit different classes: the error inspector takes the bare editable master,
  // the overview inspector a graphic master.
  EXPECT_EQ(error->get_KOT_edited_class(), KOT_Editable_Master::KOF_class_record());
  EXPECT_EQ(overview->get_KOT_edited_class(), KOT_Graphic_Master::KOF_class_record());
  // Looked up by its text name, so this checks that the class is registered under that spelling.
  EXPECT_NE(KOF_class_from_name("ZQPUBLIC_GraphicEditor"), nullptr);
}

TEST(OverviewEditor, ThePageGoesIntoAWebViewOverTheTemplatesPlaceholder) {
  Shared_Facility_Scope shared;
  const int32_t saved_mode = KOT_run_mode();
  // Changed for the whole process, so the old mode is saved above and put back at the end.
  KOT_set_run_mode(1);
  ZQPUBLIC_graphic_class_setup(1);
  ZQ_Temporary_Folder folder{"hke_overview_template"};
  Backstore_Folder backstore{folder.path()};
  ZQ_Ref<KOF_String> saved_root(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  // The templates go into the very folder of the bundle where the loader will look once the
  // directory is switched below.
  ZQ_Ref<KOF_String> books(KOF_new_string(folder.file("bundles/Quorvel_HKE/Resources")));
  // Exactly one template book is written. Its output on the error stream is captured and dropped.
  stderr_of([&] { EXPECT_EQ(HKE_write_framework_templates(books.get()), 1); });
  std::filesystem::create_directories(folder.file("bundles/Quorvel_HKE/Resources/help"));
  std::ofstream(folder.file("bundles/Quorvel_HKE/Resources/help/Generic.html")) << "<p>Generic</p>";
  ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles")));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  {
    // The inner block makes the facility, the controller and the editor go away before the
    // directory and the run mode are put back.
    ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
    ZQ_Ref<KOT_Inspector_Controller> controller(static_cast<KOT_Inspector_Controller *>(
        (new KOT_Inspector_Controller)->KOT_init_with_user_facility_index(facility.get(), 0)));
    controller->inspector_kind = KOT_INSPECTOR_EMBEDDED;
    ZQ_Ref<KOT_Graphic_Master> graphic((new KOT_Graphic_Master)->KOF_init());
    graphic->edit_part = static_cast<HKET_Layer_Kind_Edit *>((new HKET_Layer_Kind_Edit)->KOT_init_with_master(graphic.get()));
    ZQ_Ref<HKE_Overview_Editor> editor(static_cast<HKE_Overview_Editor *>(
        (new HKE_Overview_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    editor->KOTN_load_preferences();
    // The editor gets its controller before it attaches and shows a tab, so the tab is made for
    // the embedded kind of inspector.
    editor->set_KOT_owner(controller.get());
    editor->KOT_attach_to_graphic(graphic.get());
    // Showing the tab brings in the template's view. The web view placeholder is looked up after
    // this, as no control was put in by hand here.
    ASSERT_NE(editor->KOT_show_selected_tab(), nullptr);
    ASSERT_NE(editor->get_HKE_overview_webview(), nullptr);
    // This step fills the page in; the checks on its text below depend on it.
    editor->KOT_update_controls();
    auto *web = dynamic_cast<KOI_Web_View *>(editor->HKE_overview_page_view());
    ASSERT_NE(web, nullptr);
    // Having a parent view shows that the web view was really placed among the views and not just
    // created.
    EXPECT_NE(web->get_KOI_superview(), nullptr);
    ASSERT_NE(web->KOI_string_value(), nullptr);
    EXPECT_NE(KOF_text(web->KOI_string_value()).find("<p>Generic</p>"), std::string::npos);
    // The same view serves the next showing.
    EXPECT_EQ(editor->HKE_overview_page_view(), web);
  }
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
  KOT_set_run_mode(saved_mode);
}

TEST(ErrorEditor, TheTemplatesLabelShowsTheError) {
  Shared_Facility_Scope shared;
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQPUBLIC_graphic_class_setup(1);
  ZQ_Temporary_Folder folder{"hke_error_template"};
  Backstore_Folder backstore{folder.path()};
  ZQ_Ref<KOF_String> saved_root(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  ZQ_Ref<KOF_String> books(KOF_new_string(folder.file("bundles/Quorvel_HKE/Resources")));
  stderr_of([&] { EXPECT_EQ(HKE_write_framework_templates(books.get()), 1); });
  ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles")));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  {
    ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
    ZQ_Ref<KOT_Inspector_Controller> controller(static_cast<KOT_Inspector_Controller *>(
        (new KOT_Inspector_Controller)->KOT_init_with_user_facility_index(facility.get(), 0)));
    controller->inspector_kind = KOT_INSPECTOR_EMBEDDED;
    // Unlike the table test above, the master gets the facility here, because the template's view
    // is really shown.
    ZQ_Ref<KOT_Editable_Master> master(
        static_cast<KOT_Editable_Master *>((new KOT_Editable_Master)->KOT_init_with_user_facility(facility.get())));
    // The constant gives the same text as kind 3 in the table test above.
    dynamic_cast<KOT_Graphic_With_Editor *>(master->get_KOT_edit_part())->set_KOT_error_kind(KOT_LIGHT_ERROR_NO_INSPECTOR);
    ZQ_Ref<HKE_Error_Editor> editor(static_cast<HKE_Error_Editor *>(
        (new HKE_Error_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    editor->KOTN_load_preferences();
    editor->set_KOT_owner(controller.get());
    editor->KOT_attach_to_graphic(master.get());
    ASSERT_NE(editor->KOT_show_selected_tab(), nullptr);
    editor->KOT_update_controls();
    auto *label = dynamic_cast<ZQPUBLIC_Graphic *>(editor->get_HKE_error_label());
    ASSERT_NE(label, nullptr);
    // The text is read from the label's own source part, behind its public graphic. This checks
    // that the error reaches the template's label, not just the editor's own text.
    auto *source = dynamic_cast<HK_Label_Source *>(label->get_KOT_graphic_master()->get_KOT_source_part());
    ASSERT_TRUE(source && source->text);
    EXPECT_EQ(source->text->KOF_utf8_value(), "No Inspector");
  }
  // Put back after the block, once the objects that use the temporary bundle are gone.
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
  KOT_set_run_mode(saved_mode);
}
