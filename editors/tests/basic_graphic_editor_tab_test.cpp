// The basic graphic inspector set up as the user facility does it: its tab
// titles, and its "Basic" tab loaded from the library's template with every
// named control bound to its outlet.
#include "editors/framework/hke_basic_graphic_editor.h"
#include "editors/framework/hke_framework_templates.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The templates are first written into a temporary folder and the bundle loader is pointed at it,
// so the tab that appears comes from files this run has just made.
TEST(BasicTemplate, TheBasicTabLoadsFromTheLibraryTemplateAndBindsItsControls) {
  Shared_Facility_Scope shared;
  const int32_t saved_mode = KOT_run_mode();
  ZQ_Temporary_Folder folder{"hke_basic_tab"};
  Backstore_Folder backstore{folder.path()};
  // The directory's text goes into a string of its own, held here until the loader is given it
  // back at the end of the test.
  ZQ_Ref<KOF_String> saved_root{KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory()))};
  KOT_set_run_mode(1);
  ZQPUBLIC_graphic_class_setup(1);
  // The loader is later given just the "bundles" folder, so the rest of this path must match the
  // place where it looks for the library's resources.
  ZQ_Ref<KOF_String> books(KOF_new_string(folder.file("bundles/Quorvel_HKE/Resources")));
  stderr_of([&] { EXPECT_EQ(HKE_write_framework_templates(books.get()), 1); });
  ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles")));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  {
    // The inner block ends the life of these objects before the directory and run mode are put
    // back. They go in reverse order: editor, then its owner the controller, then the facility.
    ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
    ZQ_Ref<KOT_Inspector_Controller> controller(static_cast<KOT_Inspector_Controller *>(
        (new KOT_Inspector_Controller)->KOT_init_with_user_facility_index(facility.get(), 0)));
    controller->inspector_kind = KOT_INSPECTOR_EMBEDDED;
    ZQ_Ref<HKE_Basic_Graphic_Editor> editor(static_cast<HKE_Basic_Graphic_Editor *>(
        (new HKE_Basic_Graphic_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    editor->KOTN_load_preferences();
    editor->set_KOT_owner(controller.get());

    KOF_Widestring_List *titles = editor->get_HKE_tab_host()->tab_titles;
    ASSERT_NE(titles, nullptr);
    std::vector<std::string> shown_titles;
    for (uint32_t i = 0; i < titles->length; ++i)
      shown_titles.push_back(titles->KOF_widestring_list_element_at_index(i)->KOF_utf8_value());
    EXPECT_EQ(shown_titles, (std::vector<std::string>{"Basic", "Program", "Effects", "Network", "Expert", "Parser",
                                                      "History", "Dictionary"}));
    // The titles are already there while this outlet is still null, so the binding checked below
    // is the work of KOT_show_selected_tab.
    EXPECT_EQ(editor->stroke_width_text_field, nullptr);

    ZQ_Root *tab = editor->KOT_show_selected_tab();
    ASSERT_NE(tab, nullptr);
    // The controls differ in class, so they are compared through their common base.
    for (ZQ_Root *outlet : {editor->stroke_width_text_field, editor->stroke_width_stepper, editor->stroke_width_slider,
                            editor->dash_text_field, editor->dash_stepper, editor->fill_color_well,
                            editor->fill_2_color_well, editor->gradient_type_popup, editor->gradient_angle_popup,
                            editor->clip_type_popup, editor->butt_stroke_cap_button, editor->bevel_stroke_join_button,
                            editor->smoothness_slider})
      EXPECT_NE(outlet, nullptr);
    // Two text fields in one tab must be told apart by name; a lookup by class alone could bind
    // both outlets to the same field.
    EXPECT_NE(editor->stroke_width_text_field, editor->dash_text_field);
    // This test attaches no graphic, and the update must still run through and set its flag.
    editor->KOT_update_controls();
    EXPECT_TRUE(editor->get_KOT_controls_updated());
  }
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
  KOT_set_run_mode(saved_mode);
}
