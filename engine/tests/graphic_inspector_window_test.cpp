// The engine's inspector window: loading its kinds once, the strip of
// template controls, the editors' behaviours taking the controls over and
// the strip's layout, its own window and that window's notifications.
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_document_window_controller.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/kinds/hk_label.h"
#include "engine/panels/hk_graphic_inspector_window.h"
#include "engine/panels/hk_panel_template_books.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"
#include "platform/ui/window/zqp_window.h"
#include "toolkit/documents/kot_document_windows.h"
#include "toolkit/documents/kot_application_delegate.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_notification_center.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace graphic_inspector_window_test {

// The panels' template books in a bundle root of their own while a test
// runs, and a facility of the kind asked for.
struct Inspector_Scene {
  Shared_Facility_Scope shared;
  int32_t saved_mode = KOT_run_mode();
  ZQ_Temporary_Folder folder{"inspector_window"};
  Backstore_Folder backstore{folder.path()};
  ZQ_Ref<KOF_String> saved_root{KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory()))};
  ZQ_Ref<HK_Screen_User_Facility> facility;

  explicit Inspector_Scene(uint32_t kind = 1) {
    forget_frame();
    ZQPUBLIC_graphic_class_setup(1);
    KOT_set_run_mode(1);
    ZQ_Ref<KOF_String> books(KOF_new_string(folder.file("bundles/Quorvel_HK/Resources")));
    stderr_of([&] { EXPECT_EQ(HK_write_panel_template_books(books.get()), 1); });
    ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles")));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
    facility = ZQ_Ref<HK_Screen_User_Facility>((new HK_Screen_User_Facility)->KOT_init_with_kind(kind));
  }
  ~Inspector_Scene() {
    forget_frame();
    KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
    KOT_set_run_mode(saved_mode);
  }

  // The separate window keeps its frame in the user defaults: none is
  // left for the next test.
  static void forget_frame() {
    ZQ_Ref<KOF_String> name(KOF_new_string("KOT_shared_inspector_0_frame"));
    ZQ_Ref<KOF_String> key(KOF_new_string(KOI_Window::KOI_frame_key_for_name(name.get())));
    KOF_Preferences::get_KOF_standard_preferences()->KOF_remove_object_for_key(key.get());
  }

  ZQ_Ref<HK_Graphic_Inspector_Window> inspector() {
    return ZQ_Ref<HK_Graphic_Inspector_Window>(
        (new HK_Graphic_Inspector_Window)->KOT_init_with_user_facility_index(facility.get(), 0));
  }
};

KOT_Graphic_Master *master_of(ZQ_Root *control) {
  auto *graphic = dynamic_cast<HK_Public_Graphic_Interface *>(control);
  return graphic ? graphic->get_KOT_graphic_master() : nullptr;
}

KOT_Rectangle reference_of(ZQ_Root *control) {
  KOT_Graphic_Master *master = master_of(control);
  return master && master->bounds_part ? master->bounds_part->get_KOT_reference_rectangle() : KOT_Rectangle{};
}

double height_of(KOI_View *view) {
  const KOT_Rectangle frame = view->get_KOI_frame();
  return frame.maximum.y - frame.minimum.y;
}

std::string label_text(HK_Graphic_Inspector_Window *inspector) {
  KOT_Graphic_Master *label = master_of(inspector->get_HK_widget_name_label());
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  return source && source->get_HK_text() ? source->get_HK_text()->KOF_utf8_value() : std::string("<none>");
}

template <class B>
ZQ_Ref<B> behaviour_for(ZQ_Root *control) {
  return ZQ_Ref<B>(static_cast<B *>((new B)->HK_init_with_public_graphic(control)));
}

}  // namespace graphic_inspector_window_test

// An editor whose main pop-up has the items a test gives it; it keeps the
// tab it was asked to select.
class ZQT_Inspector_Editor : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Inspector_Editor)
 public:
  ZQ_Ref<HK_Popup_Button_Qualifier> popup{static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init())};
  uint32_t selected_tab = 999;
  ZQ_Root *main_popup() { return popup.get(); }
  void select_tab(uint32_t index) { selected_tab = index; }
};
namespace {
const ZQ_Method_Entry k_zqt_inspector_editor_methods[] = {
    ZQ_METHOD("get_KOT_main_popup", &ZQT_Inspector_Editor::main_popup),
    ZQ_METHOD("KOT_select_tab_at_index:", &ZQT_Inspector_Editor::select_tab),
};
}  // namespace
ZQ_DEFINE_CLASS(ZQT_Inspector_Editor, ZQ_Root, k_zqt_inspector_editor_methods, {})

using namespace graphic_inspector_window_test;

TEST(GraphicInspectorWindow, TheInspectorMenuCopiesTheMainPopUpWithKeysForTheFirstNineItems) {
  Inspector_Scene scene;
  ZQ_Ref<HK_Graphic_Inspector_Window> inspector = scene.inspector();
  ZQ_Ref<ZQT_Inspector_Editor> editor(static_cast<ZQT_Inspector_Editor *>((new ZQT_Inspector_Editor)->KOF_init()));
  for (int i = 0; i < 11; ++i) {
    ZQ_Ref<KOF_Widestring> title(static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init()));
    title->KOF_set_from_utf8(("Tab " + std::to_string(i)).c_str());
    editor->popup->HK_add_item_with_title(title.get());
  }
  ZQ_Ref<KOI_Menu> menu(static_cast<KOI_Menu *>((new KOI_Menu)->KOF_init()));
  ZQ_Ref<KOI_Menu_Item> item(static_cast<KOI_Menu_Item *>((new KOI_Menu_Item)->KOF_init()));
  item->set_KOI_target(menu.get());
  ZQ_Ref<KOT_Application_Delegate> delegate(static_cast<KOT_Application_Delegate *>((new KOT_Application_Delegate)->KOF_init()));
  delegate->set_KOT_inspector_menu_item(item.get());
  // The facility takes over a reference of its own.
  delegate->KOF_retain();
  scene.facility->set_KOT_application_delegate(delegate.get());
  inspector->set_KOT_main_editor(editor.get());
  inspector->KOT_update_inspector_menu();
  scene.facility->set_KOT_application_delegate(nullptr);
  ASSERT_EQ(menu->KOI_number_of_items(), 11u);
  for (uint32_t i = 0; i < 11; ++i) {
    KOI_Menu_Item *entry = menu->KOI_item_at_index(i);
    KOF_Widestring *key = entry->get_KOI_key_equivalent();
    const std::string expected = i < 9 ? std::to_string(i + 1) : std::string();
    EXPECT_EQ(key ? key->KOF_utf8_value() : std::string(), expected) << i;
    EXPECT_EQ(entry->get_KOI_tag(), i);
    EXPECT_EQ(entry->get_KOI_target(), inspector.get());
  }
  // Choosing an item selects that tab of the editor.
  inspector->KOT_inspector_menu_action(menu->KOI_item_at_index(3));
  EXPECT_EQ(editor->selected_tab, 3u);
  inspector->set_KOT_main_editor(nullptr);
}

TEST(GraphicInspectorWindow, TheFirstLoadBuildsTheStripAndTheSameKindAgainAnswersZero) {
  Inspector_Scene scene;
  ZQ_Ref<HK_Graphic_Inspector_Window> inspector = scene.inspector();
  std::string said;
  uint8_t first = 0, again = 1;
  said = stderr_of([&] {
    first = inspector->KOT_load_inspector_kind_holder(3, nullptr);
    again = inspector->KOT_load_inspector_kind_holder(3, nullptr);
  });
  EXPECT_EQ(first, 1);
  EXPECT_EQ(again, 0);
  EXPECT_EQ(said.find("not found"), std::string::npos) << said;
  // The four template outlets, the two kept defaults, no component default yet.
  for (ZQ_Root *control : {inspector->get_HK_widget_name_label(), inspector->get_HK_main_popup_control(),
                           inspector->get_HK_component_popup_control(), inspector->get_HK_tabloid_selector_control()})
    EXPECT_NE(dynamic_cast<ZQPUBLIC_Graphic *>(control), nullptr);
  ASSERT_NE(inspector->get_HK_main_popup_default(), nullptr);
  ASSERT_NE(inspector->get_HK_tabloid_selector_default(), nullptr);
  EXPECT_EQ(inspector->get_HK_component_popup_default(), nullptr);
  EXPECT_EQ(inspector->get_HK_main_popup_default()->get_HK_is_enabled(), 0);
  EXPECT_EQ(inspector->get_HK_tabloid_selector_default()->get_HK_disabled_look(), 1u);
  // The content: 320 x 480 with the tab area below the 80-point strip.
  auto *content = dynamic_cast<KOI_View *>(inspector->get_KOT_inspector_view());
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->get_KOI_frame().maximum.x, 320);
  EXPECT_EQ(height_of(content), 480);
  ASSERT_NE(inspector->get_HKFN_selectors_view(), nullptr);
  EXPECT_EQ(inspector->get_HKFN_selectors_view()->get_KOI_frame().minimum.y, 400);
  EXPECT_EQ(height_of(inspector->get_HKFN_selectors_view()), 80);
  EXPECT_EQ(height_of(inspector->get_KOTN_tabloid_clip_view()), 400);
  // Its own window: 320 x 500 at the least, titled "Inspector".
  auto *window = dynamic_cast<KOTN_Inspector_Window *>(inspector->get_KOTN_window());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->get_KOT_platform_window()->frame.width, 320);
  EXPECT_EQ(window->get_KOT_platform_window()->frame.height, 500);
  EXPECT_EQ(window->get_KOI_minimum_size().x, 320);
  EXPECT_EQ(window->get_KOI_minimum_size().y, 500);
  EXPECT_EQ(KOF_text(window->get_KOI_window_title()), "Inspector");
  EXPECT_EQ(window->get_KOI_content_view(), content);
  EXPECT_EQ(window->get_KOT_owner(), inspector.get());
  // With no editor the label reads "No Editor".
  inspector->KOT_update_title_field();
  EXPECT_EQ(label_text(inspector.get()), "No Editor");
}

TEST(GraphicInspectorWindow, AnAttachedInspectorIs320By480AndAnotherFacilityKindObservesNothing) {
  Inspector_Scene scene(2);
  ZQ_Ref<HK_Graphic_Inspector_Window> attached = scene.inspector();
  stdout_of([&] { EXPECT_EQ(attached->KOT_load_inspector_kind_holder(2, nullptr), 1); });
  auto *content = dynamic_cast<KOI_View *>(attached->get_KOT_inspector_view());
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->get_KOI_frame().maximum.x, 320);
  EXPECT_EQ(height_of(content), 480);
  EXPECT_EQ(attached->get_KOTN_window(), nullptr);
  ZQ_Ref<HK_Graphic_Inspector_Window> separate = scene.inspector();
  stdout_of([&] { EXPECT_EQ(separate->KOT_load_inspector_kind_holder(3, nullptr), 1); });
  EXPECT_NE(separate->get_KOTN_window(), nullptr);
  EXPECT_EQ(separate->get_HK_observes_window(), 0);
  EXPECT_EQ(KOT_Notification_Center::get_KOT_default_center()->KOT_registration_count_of(separate.get()), 0u);
}

TEST(GraphicInspectorWindow, ALocalSeparateWindowIsObservedUntilTheInspectorGoes) {
  Inspector_Scene scene(1);
  KOT_Notification_Center *center = KOT_Notification_Center::get_KOT_default_center();
  ZQ_Ref<KOTN_Inspector_Window> window;
  const ZQ_Root *gone = nullptr;
  {
    ZQ_Ref<HK_Graphic_Inspector_Window> inspector = scene.inspector();
    stdout_of([&] { inspector->KOT_load_inspector_kind_holder(3, nullptr); });
    EXPECT_EQ(inspector->get_HK_observes_window(), 1);
    // Key, main, back from the dock, to the dock, moved, closing.
    EXPECT_EQ(center->KOT_registration_count_of(inspector.get()), 6u);
    window = ZQ_Ref<KOTN_Inspector_Window>::retaining(dynamic_cast<KOTN_Inspector_Window *>(inspector->get_KOTN_window()));
    ASSERT_NE(window.get(), nullptr);
    // The handlers run (the selector manager is the window's own).
    // (The window is not moved: its frame would be kept in the user
    // defaults, which test programs running beside this one share.)
    window->KOI_make_key_and_order_front();
    window->KOI_miniaturize();
    window->KOI_order_front();
    window->KOI_order_out();
    gone = inspector.get();
  }
  // Gone: no registration left behind; the window's notices reach no one.
  EXPECT_EQ(center->KOT_registration_count_of(const_cast<ZQ_Root *>(gone)), 0u);
  window->KOI_make_key_and_order_front();
  EXPECT_EQ(window->get_KOT_owner(), nullptr);
}

TEST(GraphicInspectorWindow, TheStripGrows30PointsWhileAnEnabledTabSelectorIsShown) {
  Inspector_Scene scene;
  ZQ_Ref<HK_Graphic_Inspector_Window> inspector = scene.inspector();
  stdout_of([&] { inspector->KOT_load_inspector_kind_holder(3, nullptr); });
  KOI_View *strip = inspector->get_HKFN_selectors_view();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(height_of(strip), 80);
  ZQ_Ref<HK_Group_Control_Qualifier> tabs =
      behaviour_for<HK_Group_Control_Qualifier>(inspector->get_HK_tabloid_selector_control());
  tabs->set_HK_control_enabled(1);
  inspector->KOT_set_tabloid_selector(tabs.get());
  EXPECT_EQ(height_of(strip), 110);
  EXPECT_EQ(strip->get_KOI_frame().maximum.y, 480);
  EXPECT_EQ(height_of(inspector->get_KOTN_tabloid_clip_view()), 370);
  // The same behaviour again changes nothing.
  inspector->KOT_set_tabloid_selector(tabs.get());
  EXPECT_EQ(height_of(strip), 110);
  // Back to the (disabled) default: 80 again.
  inspector->KOT_set_tabloid_selector(nullptr);
  EXPECT_EQ(height_of(strip), 80);
  EXPECT_EQ(height_of(inspector->get_KOTN_tabloid_clip_view()), 400);
}

// A tab selector of three titles takes the strip's selector over: the
// template's one segment becomes three buttons with the titles, fitted to
// them and put side by side in the middle of the strip, the first chosen.
TEST(GraphicInspectorWindow, TheTabSelectorShowsOneTitledSegmentPerTabSideBySide) {
  Inspector_Scene scene;
  ZQ_Ref<HK_Graphic_Inspector_Window> inspector = scene.inspector();
  stdout_of([&] { inspector->KOT_load_inspector_kind_holder(3, nullptr); });
  ZQ_Ref<HK_Group_Control_Qualifier> tabs =
      behaviour_for<HK_Group_Control_Qualifier>(inspector->get_HK_tabloid_selector_control());
  ZQ_Ref<KOF_Widestring_List> titles(static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init_with_capacity(3)));
  for (const char *title : {"Metrics", "Legend", "A Longer Title"}) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
    titles->KOF_widestring_list_append_element(text.get());
  }
  tabs->set_HK_member_titles(titles.get());
  tabs->HK_select_button_at_index(0);
  tabs->set_HK_control_enabled(1);
  const std::string said = stderr_of([&] { inspector->KOT_set_tabloid_selector(tabs.get()); });
  // Every segment made and wired without a word (this scene's readout
  // panel is the toolkit's own, which says it is not overloaded).
  for (const char *note : {"count differ", "did not assign", "Need to implement"})
    EXPECT_EQ(said.find(note), std::string::npos) << said;
  ASSERT_EQ(tabs->get_HK_member_count(), 3u);
  double left = 1e9, right = -1e9, previous_right = 0, previous_width = 0;
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto *segment = dynamic_cast<HK_Button_Behavior *>(tabs->HK_member_behavior_at_context(i, nullptr));
    ASSERT_NE(segment, nullptr);
    KOF_Widestring *title = segment->HK_primary_title(nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->KOF_widestring_equals(titles->elements[i]));
    EXPECT_EQ(segment->get_HK_state(), i == 0 ? 1 : 0);
    KOT_Graphic_Master *graphic = segment->get_HK_control_graphic();
    ASSERT_TRUE(graphic && graphic->bounds_part);
    const KOT_Rectangle box = graphic->bounds_part->bounds.reference;
    if (i > 0) {
      EXPECT_NEAR(box.minimum.x, previous_right, 1);
    }
    // Fitted to the title: the longest title, the widest segment.
    if (i == 2) {
      EXPECT_GT(box.maximum.x - box.minimum.x, previous_width);
    }
    previous_right = box.maximum.x;
    previous_width = box.maximum.x - box.minimum.x;
    left = std::min(left, box.minimum.x);
    right = std::max(right, box.maximum.x);
  }
  EXPECT_NEAR((left + right) / 2, 160, 2);
  EXPECT_GT(left, 0);
  EXPECT_LT(right, 320);
  // Retitled by index (the start panel's first tab title), the segment shows the new title.
  ZQ_Ref<KOF_Widestring> retitle((new KOF_Widestring)->KOF_init_from_utf8("Start"));
  tabs->HK_set_item_title_at_index(retitle.get(), 1);
  auto *second = dynamic_cast<HK_Button_Behavior *>(tabs->HK_member_behavior_at_context(1, nullptr));
  ASSERT_NE(second, nullptr);
  KOF_Widestring *shown = second->HK_primary_title(nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->KOF_widestring_equals(retitle.get()));
}

TEST(GraphicInspectorWindow, AComponentPopUpSharesTheStripWithATenPointGap) {
  Inspector_Scene scene;
  ZQ_Ref<HK_Graphic_Inspector_Window> inspector = scene.inspector();
  stdout_of([&] { inspector->KOT_load_inspector_kind_holder(3, nullptr); });
  ZQ_Root *main_control = inspector->get_HK_main_popup_control();
  ZQ_Root *component_control = inspector->get_HK_component_popup_control();
  const KOT_Rectangle area = inspector->HK_selectors_view_rectangle();
  ASSERT_EQ(area.maximum.x - area.minimum.x, 320);
  ZQ_Ref<HK_Popup_Button_Qualifier> main = behaviour_for<HK_Popup_Button_Qualifier>(main_control);
  ZQ_Ref<HK_Popup_Button_Qualifier> component = behaviour_for<HK_Popup_Button_Qualifier>(component_control);
  inspector->KOT_set_main_popup(main.get());
  EXPECT_EQ(dynamic_cast<HK_Public_Graphic_Interface *>(main_control)->get_HK_control_behavior(), main.get());
  inspector->KOT_set_component_popup(component.get());
  ASSERT_NE(inspector->get_HK_component_popup_default(), nullptr);
  EXPECT_NE(inspector->get_HK_component_popup_default(), component.get());
  EXPECT_EQ(reference_of(main_control).minimum.x, 5);
  EXPECT_EQ(reference_of(main_control).maximum.x, 155);
  EXPECT_EQ(reference_of(component_control).minimum.x, 165);
  EXPECT_EQ(reference_of(component_control).maximum.x, 315);
  // Without a component pop-up the main one spans the strip.
  inspector->KOT_set_component_popup(nullptr);
  EXPECT_EQ(reference_of(main_control).minimum.x, 5);
  EXPECT_EQ(reference_of(main_control).maximum.x, 315);
  // Confusing the main pop-up for the component one is reported and the
  // default takes the component control.
  std::string said = stderr_of([&] { inspector->KOT_set_component_popup(main.get()); });
  EXPECT_NE(said.find("Confused main and new component event qualifier."), std::string::npos) << said;
  EXPECT_EQ(dynamic_cast<HK_Public_Graphic_Interface *>(component_control)->get_HK_control_behavior(),
            inspector->get_HK_component_popup_default());
  // The selection changes: the editors' behaviours let go, the defaults stay.
  inspector->KOT_refresh_for_selection();
  EXPECT_EQ(main->get_HK_public_graphic(), nullptr);
}

TEST(GraphicInspectorWindow, PlacingAnUnattachedBehaviourIsReportedAndChangesNothing) {
  Inspector_Scene scene;
  ZQ_Ref<HK_Graphic_Inspector_Window> inspector = scene.inspector();
  stdout_of([&] { inspector->KOT_load_inspector_kind_holder(3, nullptr); });
  ZQ_Ref<HK_Popup_Button_Qualifier> loose(static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init()));
  const std::string said = stderr_of(
      [&] { inspector->HK_place_control_mode_frame_reference(loose.get(), 1, {{5, 0}, {100, 0}}, {{0, 0}, {320, 80}}); });
  EXPECT_NE(said.find("Attempting to resize an unattached event qualifier"), std::string::npos) << said;
  // Attached presentations need something to attach to.
  const std::string widget = stderr_of([&] { EXPECT_EQ(inspector->KOT_show_attached_to_widget(nullptr), 0); });
  EXPECT_NE(widget.find("Reporting an exception on a widget which is not defined."), std::string::npos);
  const std::string control = stderr_of([&] { EXPECT_EQ(inspector->KOT_show_attached_to_control(nullptr), 0); });
  EXPECT_NE(control.find("Reporting an exception on a control which is not defined."), std::string::npos);
}

// An inspector shown attached to a page's widget is that page's input
// selector, with the widget as its subject.
TEST(GraphicInspectorWindow, AnInspectorAttachedToAWidgetIsItsPagesInputSelector) {
  Inspector_Scene scene(2);
  ZQ_Ref<HK_Graphic_Inspector_Window> inspector = scene.inspector();
  stdout_of([&] { inspector->KOT_load_inspector_kind_holder(2, nullptr); });
  ZQ_Ref<KOI_Window> window((new KOI_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      KOT_Rectangle{{0, 0}, {800, 600}}, 0, 2, 1));
  ZQ_Ref<HK_Graphic_View_Master> view{(new HK_Graphic_View_Master)->KOF_init()};
  {
    Quiet_Log quiet;
    view->KOT_make_layers();
  }
  ZQ_Ref<KOT_Widget_Host_View> host(
      static_cast<KOT_Widget_Host_View *>((new KOT_Widget_Host_View)->KOI_init_with_frame({{0, 0}, {800, 600}})));
  host->set_KOT_view_master(view.get());
  window->get_KOI_content_view()->KOI_add_subview(host.get());
  KOT_Page_Layer *page = view->get_KOT_page_layer();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(inspector->KOT_show_attached_to_widget(view.get()), 1);
  EXPECT_EQ(page->get_KOT_input_selector(), inspector.get());
  EXPECT_EQ(inspector->get_KOT_panel_subject(), view.get());
  inspector->KOT_close_panel();
  EXPECT_EQ(page->get_KOT_input_selector(), nullptr);
  host->KOI_remove_from_superview();
  host->set_KOT_view_master(nullptr);
}

TEST(GraphicInspectorWindow, TheDocumentWindowMakesTheEngineInspectorByName) {
  Shared_Facility_Scope scope;
  ZQ_Ref<KOT_Inspector_Controller> made(HKFN_Graphic_Document_UI::HK_new_inspector_window());
  EXPECT_NE(dynamic_cast<HK_Graphic_Inspector_Window *>(made.get()), nullptr);
}

// Editors with tab selectors of their own take the strip's one selector
// in turn (a graph on its third tab, a curve's six tabs, its point tags'
// four): each shows only its own chosen tab lit, however many segments
// the one before it had and whichever of them it had lit, and tabs
// clicked then light one at a time.
TEST(GraphicInspectorWindow, EachEditorsTabSelectorLightsOnlyItsOwnChosenTab) {
  Inspector_Scene scene;
  ZQ_Ref<HK_Graphic_Inspector_Window> inspector = scene.inspector();
  stdout_of([&] { inspector->KOT_load_inspector_kind_holder(3, nullptr); });
  ZQ_Root *control = inspector->get_HK_tabloid_selector_control();
  auto selector = [&](std::initializer_list<const char *> names, uint32_t chosen) {
    ZQ_Ref<HK_Group_Control_Qualifier> tabs = behaviour_for<HK_Group_Control_Qualifier>(control);
    ZQ_Ref<KOF_Widestring_List> titles(
        static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init_with_capacity(8)));
    for (const char *title : names) {
      ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
      titles->KOF_widestring_list_append_element(text.get());
    }
    tabs->set_HK_member_titles(titles.get());
    tabs->HK_select_button_at_index(chosen);
    tabs->set_HK_control_enabled(1);
    return tabs;
  };
  // Each segment as two digits, its state and whether it is drawn lit.
  auto lit = [](HK_Group_Control_Qualifier *tabs) {
    std::string out;
    for (uint32_t i = 0; i < tabs->get_HK_member_count(); ++i)
      if (auto *segment = dynamic_cast<HK_Button_Behavior *>(tabs->HK_member_behavior_at_context(i, nullptr))) {
        // Chosen, and drawn so: its frame filled with the green of a
        // chosen segment.
        KOT_Graphic_Master *frame = segment->get_HK_frame_graphic();
        auto *draw = frame ? dynamic_cast<HK_Graphic_Draw *>(frame->draw_part) : nullptr;
        const KOT_Color_Value *fill = draw && draw->attributes ? draw->attributes->fill_color : nullptr;
        const bool drawn_on = fill && fill->color.component_1 == 0 && fill->color.component_2 == 1 &&
                              fill->color.component_3 == 0;
        out += std::string(segment->get_HK_state() ? "1" : "0") + (drawn_on ? "1" : "0") + ",";
      }
    return out;
  };
  ZQ_Ref<HK_Group_Control_Qualifier> graph = selector({"Graph", "Metrics", "Legend"}, 0);
  ZQ_Ref<HK_Group_Control_Qualifier> curve = selector({"Function", "Data", "Graphics", "Segments", "Stats", "Derived"}, 0);
  ZQ_Ref<HK_Group_Control_Qualifier> tags = selector({"Markers", "Labels", "Values", "Colors"}, 0);
  std::string seen;
  stderr_of([&] {
    inspector->KOT_set_tabloid_selector(graph.get());
    graph->HK_member_clicked(graph->HK_member_behavior_at_context(2, nullptr)->get_HK_public_graphic());
    seen += lit(graph.get());
    inspector->KOT_set_tabloid_selector(curve.get());
    seen += " " + lit(curve.get());
    inspector->KOT_set_tabloid_selector(tags.get());
    seen += " " + lit(tags.get());
    for (uint32_t i : {1u, 2u, 3u, 0u}) {
      tags->HK_member_clicked(tags->HK_member_behavior_at_context(i, nullptr)->get_HK_public_graphic());
      seen += " " + lit(tags.get());
    }
    inspector->KOT_set_tabloid_selector(graph.get());
    seen += " " + lit(graph.get());
  });
  EXPECT_EQ(seen, "00,00,11, 11,00,00,00,00,00, 11,00,00,00, 00,11,00,00, 00,00,11,00, 00,00,00,11, 11,00,00,00, 00,00,11,");
}
