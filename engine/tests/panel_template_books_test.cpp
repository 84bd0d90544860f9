// The panels' template books as the build writes them: every panel finds
// its book in the engine bundle and binds the graphics the book names.
#include "engine/hk_library.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/panels/hk_calculator_panels.h"
#include "engine/panels/hk_color_selector.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "toolkit/kit/kot_color_table.h"
#include "engine/panels/hkfn_font_selector.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/panels/hk_formatter_selectors.h"
#include "engine/panels/hk_number_selectors.h"
#include "engine/panels/hk_graphic_selector.h"
#include "engine/panels/hk_panel_template_books.h"
#include "engine/panels/hkfn_graphic_selector_cell.h"
#include "engine/panels/hkfn_graphic_navigator.h"
#include "engine/documents/hk_navigator_base.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_widget_host_view.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/kinds/hk_graphic_list.h"
#include "toolkit/kit/koi_facades.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "engine/panels/hk_template_outlet_binder.h"
#include "engine/panels/hk_table_cell_edit_panels.h"
#include "toolkit/kit/kot_event_record.h"
#include "engine/panels/hk_table_column_formula.h"
#include "engine/panels/hk_table_converter_selector.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/panels/hkf_menu_selector_items.h"
#include "engine/panels/hk_print_export_panel.h"
#include "engine/panels/hkfn_document_status_bar.h"
#include "engine/documents/hk_document_window_controller.h"
#include "engine/documents/hk_document_window_layout.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/kit/koi_view.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/kit/koi_window.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/panels/zqpublic_graphic_document.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/kinds/hk_label.h"
#include "foundation/collections/kof_widestring_list.h"
#include "toolkit/kit/kot_font.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/public/zqpublic_controls.h"
#include "engine/controls/hk_graphic_control_qualifiers.h"
#include "arrays/families/kog_hepta_array.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/parts/hk_qualifier_codes.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "platform/images/zqp_images.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <algorithm>

namespace panel_template_books_test {

// The template books written into a bundle root of their own, which the
// bundle loader looks in while a test runs.
struct Books_Scene {
  Shared_Facility_Scope shared;
  int32_t saved_mode = KOT_run_mode();
  ZQ_Temporary_Folder folder{"panel_templates"};
  Backstore_Folder backstore{folder.path()};
  ZQ_Ref<KOF_String> saved_root{KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory()))};
  std::string books;
  std::string written;

  Books_Scene() {
    // The start-up: book programs may send the public operations.
    HK_initialize_library(1, uint32_t(KOT_run_mode()));
    KOT_set_run_mode(1);
    books = folder.file("bundles/Quorvel_HK/Resources");
    ZQ_Ref<KOF_String> path(KOF_new_string(books));
    written = stderr_of([&] { EXPECT_EQ(HK_write_panel_template_books(path.get()), 1); });
    ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles")));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  }
  ~Books_Scene() {
    KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
    KOT_set_run_mode(saved_mode);
  }
};

// A screen facility and selector manager that make panels, keeping what
// the console said while one was made.
struct Panel_Maker {
  ZQ_Ref<HK_Screen_User_Facility> facility{(new HK_Screen_User_Facility)->KOT_init_with_kind(1)};
  ZQ_Ref<KOT_Selector_Manager> manager{(new KOT_Selector_Manager)->KOT_init_with_user_facility(facility.get())};
  std::string said;
  template <typename P>
  ZQ_Ref<P> make(uint32_t variant) {
    KOF_Console *console = KOF_Console::get_KOF_shared_console();
    const uint32_t printing = console->printing_enabled;
    console->printing_enabled = 1;
    P *panel = nullptr;
    std::string err;
    said = stdout_of([&] {
      err = stderr_of([&] { panel = static_cast<P *>((new P)->KOT_init_with_selector_manager_variant(manager.get(), variant)); });
    }) + err;
    console->printing_enabled = printing;
    return ZQ_Ref<P>(panel);
  }
};

const std::string k_alert_reference = std::string(ZQ_TEST_DATA_DIR) + "/alert_panel_reference.png";

ZQP_Bitmap png_bitmap(const std::string &bytes) {
  ZQP_Bitmap bitmap;
  EXPECT_TRUE(ZQP_image_read(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), ZQP_IMAGE_PNG, &bitmap));
  return bitmap;
}

// Pixels whose channels differ by more than 64 where either image is painted.
uint32_t mismatches(const ZQP_Bitmap &a, const ZQP_Bitmap &b) {
  if (a.width != b.width || a.height != b.height) return ~0u;
  uint32_t bad = 0;
  for (size_t i = 0; i < a.pixels.size(); i += 4) {
    if (a.pixels[i + 3] <= 128 && b.pixels[i + 3] <= 128) continue;
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k])) > 64) {
        ++bad;
        break;
      }
  }
  return bad;
}

bool is_public_graphic(ZQ_Root *object) { return dynamic_cast<ZQPUBLIC_Graphic *>(object) != nullptr; }

}  // namespace panel_template_books_test

using namespace panel_template_books_test;

TEST(PanelTemplateBooks, TheBuildWritesEveryBookIntoTheFolder) {
  Books_Scene scene;
  EXPECT_EQ(scene.written, "");
  for (uint32_t i = 0; i < HK_PANEL_TEMPLATE_COUNT; ++i) {
    const std::string book = scene.books + "/" + HK_panel_template_name_at(i) + ".zqibook";
    EXPECT_TRUE(std::filesystem::exists(book)) << book;
  }
  EXPECT_EQ(HK_panel_template_name_at(HK_PANEL_TEMPLATE_COUNT), nullptr);
  // No folder: nothing is written.
  EXPECT_EQ(HK_write_panel_template_books(nullptr), 0);
}

TEST(PanelTemplateBooks, TheAlertsBindTheirNamedGraphicsAndGetTheirBackground) {
  Books_Scene scene;
  Panel_Maker maker;
  for (uint32_t variant : {1u, 101u}) {
    ZQ_Ref<HK_Alert_Selector> alert = maker.make<HK_Alert_Selector>(variant);
    EXPECT_EQ(maker.said.find("not found"), std::string::npos) << variant << ": " << maker.said;
    EXPECT_NE(alert->get_KOT_panel_view(), nullptr) << variant;
    // The decoded graphics had their public objects before the binding.
    EXPECT_TRUE(is_public_graphic(alert->title_label)) << variant;
    EXPECT_TRUE(is_public_graphic(alert->indicator_graphic)) << variant;
    // The message is the kit's label, wrapped at its width into as many
    // lines as it needs.
    auto *message = dynamic_cast<KOI_Label *>(alert->message_label);
    ASSERT_NE(message, nullptr) << variant;
    EXPECT_EQ(message->get_KOI_number_of_lines(), 0u) << variant;
    EXPECT_NE(message->get_KOI_line_break_type(), 0u) << variant;
    for (ZQ_Root *button : {alert->first_button, alert->second_button, alert->third_button}) {
      ASSERT_TRUE(is_public_graphic(button)) << variant;
      // A named button with an action: the binder gave it a behaviour.
      auto *p = dynamic_cast<HK_Public_Graphic_Interface *>(button);
      EXPECT_NE(p->get_HK_control_behavior(), nullptr) << variant;
    }
    HKF_Selector_Inspector_Background *background = HK_panel_background(alert.get());
    ASSERT_NE(background, nullptr) << variant;
    EXPECT_NE(background->get_KOT_background_view(), nullptr) << variant;
    // Only a panel window's background is locked against events.
    KOT_View_Master *view = HK_panel_view_master(background->get_KOT_background_view());
    ASSERT_NE(view, nullptr) << variant;
    for (uint32_t kind : {2u, 1u, 3u, 2u, 0u}) {
      background->KOT_load_background_for_kind_name(nullptr, kind, nullptr);
      EXPECT_EQ(view->get_KOT_page_layer()->get_KOT_event_mode(),
                uint32_t(kind == 2 ? KOT_EVENT_MODE_NONE : KOT_EVENT_MODE_ALL))
          << variant << " kind " << kind;
    }
  }
}

TEST(PanelTemplateBooks, DataAndInformationPanelsBindTheirOutlets) {
  Books_Scene scene;
  Panel_Maker maker;
  for (uint32_t variant : {101u, 1u}) {
    ZQ_Ref<HK_Data_Selector_Editor> data = maker.make<HK_Data_Selector_Editor>(variant);
    EXPECT_EQ(maker.said.find("not found"), std::string::npos) << variant << ": " << maker.said;
    EXPECT_NE(data->get_KOT_panel_view(), nullptr);
    // The data field is the interface kit's text field the panel fills.
    EXPECT_NE(dynamic_cast<KOI_Text_Field *>(data->data_field), nullptr) << variant;
    EXPECT_TRUE(is_public_graphic(data->enter_button)) << variant;
    EXPECT_TRUE(is_public_graphic(data->cancel_button)) << variant;
    // Only entering data offers to insert.
    EXPECT_EQ(is_public_graphic(data->insert_button), variant == 101) << variant;
  }
  // The information panel loads its book when first presented.
  ZQ_Ref<HK_Information_Selector_Panel> information = maker.make<HK_Information_Selector_Panel>(1);
  ZQ_Ref<KOF_String> name(KOF_new_string("HKF_Information_Selector"));
  EXPECT_EQ(information->KOT_load_interface(name.get()), 1);
  EXPECT_NE(HK_panel_background(information.get()), nullptr);
  EXPECT_TRUE(is_public_graphic(information->title_label));
  EXPECT_TRUE(is_public_graphic(information->message_label));
}

// The alert's page as the panel loaded it, rendered whole as PNG, matches
// tests/data/alert_panel_reference.png, its indicator the caution picture. With ZQ_WRITE_PANEL_REFERENCE=1 the
// rendering becomes the new reference (look at it before committing it).
TEST(PanelTemplateBooks, TheLoadedAlertPageMatchesItsReference) {
  Books_Scene scene;
  Panel_Maker maker;
  ZQ_Ref<HK_Alert_Selector> alert = maker.make<HK_Alert_Selector>(1);
  auto *controls = dynamic_cast<ZQPUBLIC_GraphicDocument *>(alert->controls_context);
  ASSERT_NE(controls, nullptr);
  HK_Graphic_Document *document = controls->get_HK_graphic_document();
  ASSERT_NE(document, nullptr);
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
  ASSERT_EQ(HK_render_document_page(document, 1, HK_PAGE_OUTPUT_PNG, 280, 120, out.get()), 1);
  const std::string png = KOF_text(out.get());
  if (std::getenv("ZQ_WRITE_PANEL_REFERENCE")) std::ofstream(k_alert_reference, std::ios::binary) << png;
  std::ifstream in(k_alert_reference, std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const ZQP_Bitmap drawn = png_bitmap(png), reference = png_bitmap(stored);
  // The reference shows the layout: something besides the background.
  uint32_t drawn_lines = 0;
  for (size_t i = 0; i < reference.pixels.size(); i += 4)
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(reference.pixels[i + k]) - int(reference.pixels[k])) > 64) {
        ++drawn_lines;
        break;
      }
  EXPECT_GT(drawn_lines, 1000u);
  EXPECT_LT(mismatches(drawn, reference), 280u * 120u / 100u);
  // The indicator's box (32 points square at the left, under the top
  // edge) shows the caution picture: amber, with the dark "!" on it.
  size_t amber = 0, dark = 0;
  for (uint32_t y = 18; y < 50 && y < drawn.height; ++y)
    for (uint32_t x = 10; x < 42 && x < drawn.width; ++x) {
      const uint8_t *p = &drawn.pixels[(size_t(y) * drawn.width + x) * 4];
      if (p[0] > 200 && p[1] > 140 && p[1] < 215 && p[2] < 80) ++amber;
      if (p[0] < 60 && p[1] < 60 && p[2] < 60) ++dark;
    }
  EXPECT_GT(amber, 250u);
  EXPECT_GT(dark, 15u);
}

// The menu book's item button repeats itself once per item through the
// panel's updateButton:, item 0 on the top button.
TEST(PanelTemplateBooks, TheMenuItemButtonRepeatsOncePerItem) {
  Books_Scene scene;
  Panel_Maker maker;
  ZQ_Ref<KOI_Window> window((new KOI_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      KOT_Rectangle{{0, 0}, {400, 1000}}, 0, 2, 1));
  ZQ_Ref<HK_Popup_Button_Qualifier> popup(
      static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init()));
  for (const char *title : {"One", "Two", "Three", "Four"}) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
    popup->HK_add_item_with_title(text.get());
  }
  maker.manager->set_KOT_presentation_kind(1);
  // Start-up lets the item button's program send updateButton:.
  ZQ_Class *saved = KOT_selector_panel_implementation_of(HK_Menu_Panel_Interface::KOF_class_record());
  HKF_menu_selector_items_class_setup(1);
  KOT_selector_panel_set_implementation_of(HK_Menu_Panel_Interface::KOF_class_record(),
                                           saved == HK_Menu_Panel_Interface::KOF_class_record() ? nullptr : saved);
  ZQ_Ref<HKF_Menu_Selector_Items> panel = maker.make<HKF_Menu_Selector_Items>(HK_MENU_NO_LAYOUT);
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  const uint32_t printing = console->printing_enabled;
  console->printing_enabled = 1;
  std::string err;
  std::string said = stdout_of([&] {
    err = stderr_of([&] {
      panel->HKF_present_items_of_in_view_at_point(popup.get(), window->get_KOI_content_view(), {10, 10});
    });
  }) + err;
  console->printing_enabled = printing;
  EXPECT_EQ(said.find("not found"), std::string::npos) << said;
  KOF_Object_Array *buttons = panel->get_HKF_item_buttons();
  ASSERT_NE(buttons, nullptr);
  ASSERT_EQ(buttons->length, 4u) << said;
  for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(is_public_graphic(buttons->elements[i])) << i;
  // Each button shows its item's title on a bezel of its own, one row
  // above the other, as wide as the list.
  const char *shown[] = {"Four", "Three", "Two", "One"};
  double above = -1;
  for (uint32_t i = 0; i < 4; ++i) {
    auto *graphic = dynamic_cast<HK_Public_Graphic_Interface *>(buttons->elements[i]);
    auto *behaviour = graphic ? dynamic_cast<HK_Button_Behavior *>(graphic->get_HK_control_behavior()) : nullptr;
    ASSERT_NE(behaviour, nullptr) << i;
    EXPECT_EQ(behaviour->get_HK_appearance_kind(), uint32_t(HK_BUTTON_BEZEL)) << i;
    KOF_Widestring *title = behaviour->HK_primary_title(nullptr);
    EXPECT_EQ(title ? title->KOF_utf8_value() : "", shown[i]) << i;
    KOT_Graphic_Master *master = graphic->get_KOT_graphic_master();
    ASSERT_TRUE(master && master->bounds_part) << i;
    const KOT_Rectangle row = master->bounds_part->bounds.reference;
    // (The bezel's outline lies on pixel centres.)
    EXPECT_NEAR(row.minimum.y, i * 32.0, 0.5) << i;
    EXPECT_NEAR(row.maximum.y - row.minimum.y, 30.0, 1.0) << i;
    EXPECT_NEAR(row.maximum.x - row.minimum.x, panel->get_HKF_width() - 1, 1.0) << i;
    EXPECT_GT(row.minimum.y, above) << i;
    above = row.minimum.y;
  }
  // The list drawn: dark title pixels in every row.
  {
    auto *controls = dynamic_cast<ZQPUBLIC_GraphicDocument *>(panel->controls_context);
    ASSERT_NE(controls, nullptr);
    const uint32_t width = uint32_t(panel->get_HKF_width()), height = 4 * 32 - 2;
    ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
    ASSERT_EQ(HK_render_document_page(controls->get_HK_graphic_document(), 1, HK_PAGE_OUTPUT_PNG, width, height, out.get()), 1);
    const ZQP_Bitmap drawn = png_bitmap(KOF_text(out.get()));
    ASSERT_EQ(drawn.height, height);
    for (uint32_t row = 0; row < 4; ++row) {
      uint32_t dark = 0;
      for (uint32_t y = row * 32 + 6; y < row * 32 + 24 && y < drawn.height; ++y)
        for (uint32_t x = 4; x + 4 < drawn.width; ++x) {
          const uint8_t *p = &drawn.pixels[(size_t(y) * drawn.width + x) * 4];
          if (p[0] < 110 && p[1] < 110 && p[2] < 110) ++dark;
        }
      EXPECT_GT(dark, 10u) << "row " << row << " (from the top) shows no title";
    }
  }
  // The book's own button (tag 0) is the bottom one and shows the last
  // item, the last copy (tag 3) the top one and item 0; choosing either
  // reaches the pop-up.
  panel->HKF_item_chosen(buttons->elements[0]);
  EXPECT_EQ(popup->get_HK_selected_index(), 3u);
  panel->HKF_item_chosen(buttons->elements[3]);
  EXPECT_EQ(popup->get_HK_selected_index(), 0u);
  // The list was made again for a second presentation, not added to.
  stderr_of([&] {
    panel->HKF_present_items_of_in_view_at_point(popup.get(), window->get_KOI_content_view(), {10, 10});
  });
  EXPECT_EQ(panel->get_HKF_item_buttons()->length, 4u);
}

// The stepper panels' pages hold working controls: the number field is a
// text field, the slider a slider, the step and revert buttons titled
// buttons, rounding a check box, the labels labels that show a text; the
// settings pop-up pulls down under its title item with its four choices, and the
// date stepper's unit pop-up lists the eleven units.
TEST(PanelTemplateBooks, TheStepperPagesHoldWorkingControls) {
  Books_Scene scene;
  Panel_Maker maker;
  for (const char *book : {"HKF_Number_Selector", "HKF_Date_Selector"}) {
    const bool date = std::string(book) == "HKF_Date_Selector";
    ZQ_Ref<HK_Number_Selector> stepper(date ? static_cast<HK_Number_Selector *>(maker.make<HK_Date_Selector>(1).take())
                                            : maker.make<HK_Number_Selector>(1).take());
    ZQ_Ref<KOF_String> name(KOF_new_string(book));
    ASSERT_EQ(stepper->KOT_load_interface(name.get()), 1) << book;
    EXPECT_NE(dynamic_cast<KOI_Text_Field *>(stepper->number_field), nullptr) << book;
    EXPECT_NE(dynamic_cast<HK_Slider_Behavior *>(HK_panel_control_behaviour(stepper->slider)), nullptr) << book;
    for (ZQ_Root *button : {stepper->up_buttons[0], stepper->up_buttons[1], stepper->up_buttons[2], stepper->down_buttons[0],
                            stepper->down_buttons[1], stepper->down_buttons[2], stepper->revert_button,
                            stepper->integerize_button})
      EXPECT_NE(dynamic_cast<HK_Button_Behavior *>(HK_panel_control_behaviour(button)), nullptr) << book;
    // Rounding is a state the button shows.
    HK_outlet_set_state(stepper->integerize_button, 1);
    EXPECT_EQ(HK_outlet_state(stepper->integerize_button), 1) << book;
    ZQ_Ref<KOF_Widestring> text(HK_new_widestring("0.5"));
    for (ZQ_Root *label : {stepper->number_label, stepper->increment_label, stepper->minimum_label, stepper->maximum_label})
      EXPECT_EQ(HK_outlet_show_label_text(label, text.get(), 0), 1) << book;
    HK_Popup_Button_Qualifier *settings = HK_outlet_popup(stepper->settings_popup);
    ASSERT_NE(settings, nullptr) << book;
    EXPECT_EQ(settings->get_HK_popup_mode(), uint32_t(HK_POPUP_PULL_DOWN)) << book;
    EXPECT_EQ(settings->get_HK_item_count(), 4u) << book;
    ASSERT_NE(settings->HK_item_at_index(0), nullptr) << book;
    EXPECT_EQ(HK_widestring_utf8(settings->HK_item_at_index(0)->get_HK_title()), "Revert") << book;
    if (!date) continue;
    HK_Popup_Button_Qualifier *units = HK_outlet_popup(static_cast<HK_Date_Selector *>(stepper.get())->unit_popup);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->get_HK_item_count(), 11u);
    ASSERT_NE(units->HK_item_at_index(6), nullptr);
    EXPECT_EQ(HK_widestring_utf8(units->HK_item_at_index(6)->get_HK_title()), "Days");
  }
}

TEST(PanelTemplateBooks, ValueEntryPanelsBindTheirOutletsAndAMissingBookReports) {
  Books_Scene scene;
  Panel_Maker maker;
  ZQ_Ref<HK_Scientific_Calculator_Panel> calculator = maker.make<HK_Scientific_Calculator_Panel>(1);
  ZQ_Ref<KOF_String> name(KOF_new_string("HKF_Scientific_Calculator_Selector"));
  EXPECT_EQ(calculator->KOT_load_interface(name.get()), 1);
  for (ZQ_Root *outlet : {calculator->formula_field, calculator->equal_button, calculator->digit_buttons[7],
                          calculator->sin_button, calculator->i_button, calculator->settings_popup})
    EXPECT_TRUE(is_public_graphic(outlet));

  ZQ_Ref<HK_Date_Selector> stepper = maker.make<HK_Date_Selector>(1);
  name = ZQ_Ref<KOF_String>(KOF_new_string("HKF_Date_Selector"));
  EXPECT_EQ(stepper->KOT_load_interface(name.get()), 1);
  for (ZQ_Root *outlet : {stepper->slider, stepper->up_buttons[2], stepper->down_buttons[0], stepper->unit_popup})
    EXPECT_TRUE(is_public_graphic(outlet));
  // The number field is the kit's text field.
  EXPECT_NE(dynamic_cast<KOI_Text_Field *>(stepper->number_field), nullptr);

  ZQ_Ref<HK_Number_Formatter_Selector> formatter = maker.make<HK_Number_Formatter_Selector>(1);
  name = ZQ_Ref<KOF_String>(KOF_new_string("HKF_Number_Formatter_Selector"));
  EXPECT_EQ(formatter->KOT_load_interface(name.get()), 1);
  for (ZQ_Root *outlet : {formatter->precision_field, formatter->prefix_field, formatter->unit_suffix_popup})
    EXPECT_TRUE(is_public_graphic(outlet));

  // A book the bundle lacks: the panel's note, no panel view.
  ZQ_Ref<HK_Number_Selector> lost = maker.make<HK_Number_Selector>(1);
  name = ZQ_Ref<KOF_String>(KOF_new_string("HKF_No_Such_Selector"));
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  const uint32_t printing = console->printing_enabled;
  console->printing_enabled = 1;
  std::string err;
  const std::string said = stdout_of([&] { err = stderr_of([&] { EXPECT_EQ(lost->KOT_load_interface(name.get()), 0); }); });
  console->printing_enabled = printing;
  EXPECT_NE((said + err).find("Number selector editor tabloid not found."), std::string::npos) << said << err;
  EXPECT_EQ(lost->get_KOT_panel_view(), nullptr);
}

TEST(PanelTemplateBooks, TheStatusBarLoadsItsLayoutAndBindsItsControls) {
  Books_Scene scene;
  // A facility of its own, whose bundle loader looks in the scene's root.
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  ZQ_Ref<HK_Graphic_Document> document;
  {
    Quiet_Log quiet;
    document.reset(HK_new_white_page_document(400, 300));
  }
  ASSERT_NE(document.get(), nullptr);
  KOT_User_Facility *saved_facility = document->user_facility;
  document->user_facility = facility.get();
  ZQ_Ref<HKFN_Document_Status_Bar> bar(static_cast<HKFN_Document_Status_Bar *>((new HKFN_Document_Status_Bar)->KOF_init()));
  bar->set_HK_document(document.get());
  // A local user without a split-view delegate gets the tablet strip.
  const std::string said = stderr_of([&] { bar->HKFN_setup_on_board_for(document.get()); });
  EXPECT_EQ(said.find("tabloid not found"), std::string::npos) << said;
  ASSERT_NE(bar->get_HKFN_status_view(), nullptr);
  for (ZQ_Root *outlet : {bar->page_index_stepper, bar->magnification_pub, bar->tools_pub, bar->export_pub,
                          bar->navigator_stepper, bar->inspector_stepper, bar->tabs_pub, bar->inspector_shortcuts_pub,
                          bar->snap_to_grid_button, bar->display_grid_button, bar->crosshair_type_1_button,
                          bar->crosshair_type_2_button, bar->crosshair_type_3_button, bar->is_palette_button,
                          bar->show_manual_button})
    EXPECT_TRUE(is_public_graphic(outlet));
  auto *view = dynamic_cast<KOI_View *>(bar->get_HKFN_status_view());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->get_KOI_frame().maximum.x - view->get_KOI_frame().minimum.x, 700);
  // The registry name is the bar's own; the export pop-up went to the panel.
  EXPECT_EQ(bar->KOT_selector_with_registry_name(bar->get_HK_outlet_binder()->get_KOT_registry_name()), bar.get());
  auto *panel = static_cast<HK_Print_Export_Panel *>(bar->get_HK_print_export_panel());
  EXPECT_EQ(panel->get_HK_export_pop_up(), bar->export_pub);
  // A changed document recolours the background once.
  auto *master = dynamic_cast<KOT_View_Master *>(HK_panel_view_master(bar->get_HKFN_status_view()));
  ASSERT_NE(master, nullptr);
  auto *page = static_cast<HK_Page_Layer *>(master->get_KOT_page_layer());
  auto *draw = static_cast<HK_Graphic_Draw *>(page->get_HK_standard_background()->draw_part);
  ASSERT_NE(draw->attributes->fill_color, nullptr);
  bar->KOTN_update_status();
  EXPECT_EQ(bar->get_HK_background_state(), 0u);
  document->set_KOTN_is_changed(1);
  bar->KOTN_update_status();
  EXPECT_EQ(bar->get_HK_background_state(), 1u);
  EXPECT_NEAR(draw->attributes->fill_color->color.component_1, 0.9804, 1e-4);
  EXPECT_NEAR(draw->attributes->fill_color->color.component_3, 0.4471, 1e-4);
  draw->attributes->fill_color->color.component_1 = 0.25f;
  bar->KOTN_update_status();  // no change: no recolouring
  EXPECT_FLOAT_EQ(draw->attributes->fill_color->color.component_1, 0.25f);
  document->set_KOTN_is_changed(0);
  // A reload keeps the outlets bound.
  bar->HKFN_reload_with_variant(1);
  EXPECT_TRUE(is_public_graphic(bar->tools_pub));
  bar.reset();
  document->user_facility = saved_facility;
}

TEST(PanelTemplateBooks, AStatusBarWithoutItsBookSaysSoAndKeepsWhatItHad) {
  Shared_Facility_Scope shared;
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Temporary_Folder empty("no_status_books");
  ZQ_Ref<KOF_String> saved_root(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  ZQ_Ref<KOF_String> root(KOF_new_string(empty.path()));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  {
    ZQ_Ref<HK_Graphic_Document> document;
    {
      Quiet_Log quiet;
      document.reset(HK_new_white_page_document(400, 300));
    }
    ZQ_Ref<HKFN_Document_Status_Bar> bar(static_cast<HKFN_Document_Status_Bar *>((new HKFN_Document_Status_Bar)->KOF_init()));
    const std::string said = stderr_of([&] { bar->HKFN_setup_on_board_for(document.get()); });
    EXPECT_NE(said.find("Document status bar tabloid not found."), std::string::npos) << said;
    EXPECT_EQ(bar->get_HKFN_status_view(), nullptr);
    EXPECT_EQ(bar->tools_pub, nullptr);
  }
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
  KOT_set_run_mode(saved_mode);
}

TEST(PanelTemplateBooks, AFullDocumentWindowGetsTheStatusBarWithItsCollapseFlags) {
  Books_Scene scene;
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  ZQ_Ref<KOT_Document> document((new KOT_Document)->KOF_init());
  document->user_facility = facility.get();
  ZQ_Ref<HK_Document_Window_Layout> layout(
      static_cast<HK_Document_Window_Layout *>((new HK_Document_Window_Layout)->KOT_init_with_document(document.get())));
  layout->set_KOTN_window_frame({{0, 0}, {500, 600}});
  layout->set_KOTN_page_frame({{0, 0}, {612, 792}});
  {
    Quiet_Log quiet;
    layout->KOTN_build_window_for_type(1008);
  }
  auto *ui = static_cast<HKFN_Graphic_Document_UI *>(layout->get_KOTN_window_controller());
  ASSERT_NE(ui, nullptr);
  auto *bar = dynamic_cast<HKFN_Document_Status_Bar *>(ui->get_HKFN_status_bar());
  ASSERT_NE(bar, nullptr);
  // 500 points of content: the navigator (520) collapses, the inspector
  // (420) does not.
  EXPECT_EQ(bar->get_HKFN_is_navigator_collapsed(), 1);
  EXPECT_EQ(bar->get_HKFN_is_inspector_collapsed(), 0);
  auto *view = dynamic_cast<KOI_View *>(bar->get_HKFN_status_view());
  ASSERT_NE(view, nullptr);
  const KOT_Rectangle frame = view->get_KOI_frame();
  EXPECT_EQ(frame.minimum.x, 0);
  EXPECT_EQ(frame.minimum.y, 0);
  EXPECT_EQ(frame.maximum.x, 500);
  EXPECT_EQ(frame.maximum.y, 35);
  if (auto *window = dynamic_cast<KOI_Window *>(ui->get_KOTN_window())) window->KOI_close();
  document->user_facility = nullptr;
}

// The desktop strip of the status bar as a full window shows it, drawn
// headlessly, against its reference.
TEST(PanelTemplateBooks, TheDesktopStatusBarPageMatchesItsReference) {
  Books_Scene scene;
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  KOF_String *path = HK_panel_template_path(facility.get(), "HKF_Document_Status_Bar_desktop");
  ASSERT_NE(path, nullptr);
  ZQ_Ref<ZQPUBLIC_GraphicDocument> controls(static_cast<ZQPUBLIC_GraphicDocument *>(
      (new ZQPUBLIC_GraphicDocument)->KOTN_init_with_user_facility(facility.get())));
  ASSERT_NE(controls->KOTN_load_from_data_controller_type_option(path, nullptr, ZQPUBLIC_DOCUMENT_TYPE_PANEL, 1), nullptr);
  HK_Graphic_Document *document = controls->get_HK_graphic_document();
  ASSERT_NE(document, nullptr);
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
  ASSERT_EQ(HK_render_document_page(document, 1, HK_PAGE_OUTPUT_PNG, 800, 35, out.get()), 1);
  const std::string png = KOF_text(out.get());
  const std::string reference_path = std::string(ZQ_TEST_DATA_DIR) + "/status_bar_desktop_reference.png";
  if (std::getenv("ZQ_WRITE_PANEL_REFERENCE")) std::ofstream(reference_path, std::ios::binary) << png;
  std::ifstream in(reference_path, std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const ZQP_Bitmap drawn = png_bitmap(png), reference = png_bitmap(stored);
  // The reference shows the controls: something besides the background.
  uint32_t drawn_pixels = 0;
  for (size_t i = 0; i < reference.pixels.size(); i += 4)
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(reference.pixels[i + k]) - int(reference.pixels[k])) > 64) {
        ++drawn_pixels;
        break;
      }
  EXPECT_GT(drawn_pixels, 500u);
  EXPECT_LT(mismatches(drawn, reference), 800u * 35u / 100u);
}

// The table cell edit panels load their books, bind the eight named
// components (the field is the panel's own when the book's graphic is no
// text field) and show embedded or in their own window by the selector
// manager's presentation mode.
TEST(PanelTemplateBooks, TableCellEditPanelsBindTheirComponentsAndShowByMode) {
  Books_Scene scene;
  Panel_Maker maker;
  ZQ_Ref<HKDN_Table_Header_Cell_Edit_UI> header = maker.make<HKDN_Table_Header_Cell_Edit_UI>(1);
  EXPECT_EQ(maker.said.find("not found"), std::string::npos) << maker.said;
  EXPECT_NE(header->get_KOT_panel_view(), nullptr);
  ZQ_Ref<HKDN_Table_Data_Cell_Edit_UI> panel = maker.make<HKDN_Table_Data_Cell_Edit_UI>(1);
  EXPECT_EQ(maker.said.find("not found"), std::string::npos) << maker.said;
  ASSERT_NE(panel->get_KOT_panel_view(), nullptr);
  for (ZQ_Root *button : {panel->enter_button, panel->revert_button, panel->insert_button, panel->next_row_button,
                          panel->previous_row_button, panel->previous_column_button, panel->next_column_button})
    EXPECT_TRUE(is_public_graphic(button));
  auto *field = dynamic_cast<HKDN_Table_Cell_Edit_Text_Field *>(panel->HKDN_edit_text_field);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->KOI_delegate, static_cast<ZQ_Root *>(panel.get()));

  // Without a table the move buttons are off (no rows, no columns).
  panel->HK_update_navigation_buttons();
  EXPECT_EQ(panel->HK_button_is_disabled(panel->next_row_button), 1);
  EXPECT_EQ(panel->HK_button_is_disabled(panel->previous_column_button), 1);

  // Own window: borderless, key, as wide as the cell (at least 185).
  maker.manager->set_KOT_presentation_kind(KOT_PRESENTATION_OWN_WINDOW);
  EXPECT_EQ(panel->HK_show_at_cell_rect({{0, 0}, {240.3, 12}}), 1);
  auto *window = dynamic_cast<HKDN_Table_Cell_Edit_Window *>(panel->HKDN_window);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->get_HK_cell_edit_panel(), panel.get());
  EXPECT_EQ(window->KOI_style_mask, 0u);
  EXPECT_EQ(window->KOI_has_shadow, 0);
  EXPECT_EQ(window->get_KOI_is_key(), 1);
  EXPECT_EQ(panel->shown_width, 241);
  // Enter takes the window down.
  panel->HKDN_change_cell_text(panel->enter_button);
  EXPECT_EQ(window->get_KOI_is_visible(), 0);
  EXPECT_EQ(panel->get_HK_is_shown(), 0);
  // Escape in the window ends the editing.
  EXPECT_EQ(panel->HK_show_at_cell_rect({{0, 0}, {100, 12}}), 1);
  ZQ_Ref<KOT_Event_Record> escape((new KOT_Event_Record)->KOF_init());
  if (!escape->characters) escape->characters = (new KOF_Widestring)->KOF_init();
  escape->characters->KOF_widestring_append_element(HKDN_ESCAPE_CHARACTER);
  EXPECT_EQ(window->KOI_key_down_using_record(escape.get()), 1);
  EXPECT_EQ(panel->get_HK_is_shown(), 0);

  // Embedded: the window goes, the view takes the cell's corner and width.
  maker.manager->set_KOT_presentation_kind(KOT_PRESENTATION_IN_WINDOW);
  EXPECT_EQ(panel->HK_show_at_cell_rect({{10, 20}, {110, 32}}), 1);
  EXPECT_EQ(panel->HKDN_window, nullptr);
  auto *view = static_cast<KOI_View *>(panel->get_KOT_panel_view());
  EXPECT_EQ(view->get_KOI_frame().minimum.x, 10);
  EXPECT_EQ(view->get_KOI_frame().maximum.x - view->get_KOI_frame().minimum.x, 185);
  // No presentation mode: nothing is shown.
  panel->KOT_hide_panel();
  maker.manager->set_KOT_presentation_kind(KOT_PRESENTATION_NONE);
  EXPECT_EQ(panel->HK_show_at_cell_rect({{0, 0}, {100, 12}}), 0);
  EXPECT_EQ(panel->get_HK_is_shown(), 0);

  // The field's arrow keys are the panel's moves.
  ZQ_Ref<KOT_Event_Record> down((new KOT_Event_Record)->KOF_init());
  if (!down->characters) down->characters = (new KOF_Widestring)->KOF_init();
  down->characters->KOF_widestring_append_element(HK_TABLE_KEY_DOWN);
  EXPECT_EQ(field->KOI_perform_key_equivalent_using_record(down.get()), 1);
}

// The colour panel loads its spectrum and palettes pages from the engine
// bundle and binds their controls; the font panel builds its three areas.
TEST(PanelTemplateBooks, TheColourAndFontPanelsLoadTheirPagesAndBindTheirControls) {
  Books_Scene scene;
  Panel_Maker maker;
  ZQ_Ref<HK_Color_Selector> color = maker.make<HK_Color_Selector>(1);
  std::string said = stdout_of([&] { color->HK_show_panel_type(HK_COLOR_PANEL_TYPE_SPECTRUM); });
  EXPECT_EQ(said.find("not found"), std::string::npos) << said;
  EXPECT_EQ(color->get_HK_panel_type(), uint32_t(HK_COLOR_PANEL_TYPE_SPECTRUM));
  EXPECT_NE(color->get_KOT_panel_view(), nullptr);
  // The rows' fields are text fields, their sliders and steppers and the
  // pop-ups working controls.
  for (uint32_t row = 0; row < 5; ++row) {
    EXPECT_NE(dynamic_cast<KOI_Text_Field *>(color->component_fields[row]), nullptr) << row;
    EXPECT_NE(HK_panel_control_behaviour(color->component_sliders[row]), nullptr) << row;
    EXPECT_NE(HK_panel_control_behaviour(color->component_steppers[row]), nullptr) << row;
  }
  EXPECT_NE(HK_outlet_popup(color->color_model_popup), nullptr);
  EXPECT_EQ(HK_outlet_popup(color->color_model_popup)->get_HK_item_count(), 4u);
  EXPECT_NE(dynamic_cast<HK_Button_Behavior *>(HK_panel_control_behaviour(color->revert_button)), nullptr);
  ZQ_Root *spectrum_view = color->get_KOT_panel_view();
  said = stdout_of([&] { color->HK_show_panel_type(HK_COLOR_PANEL_TYPE_OFFICIAL); });
  EXPECT_EQ(said.find("not found"), std::string::npos) << said;
  EXPECT_EQ(color->get_HK_panel_type(), uint32_t(HK_COLOR_PANEL_TYPE_OFFICIAL));
  EXPECT_TRUE(is_public_graphic(color->palette_wells_group));
  EXPECT_NE(dynamic_cast<KOI_Text_Field *>(color->search_field), nullptr);
  EXPECT_NE(color->get_KOT_panel_view(), spectrum_view);
  // Back to the spectrum: its page is kept, not loaded again.
  color->HK_show_panel_type(HK_COLOR_PANEL_TYPE_SPECTRUM);
  EXPECT_EQ(color->get_KOT_panel_view(), spectrum_view);

  ZQ_Ref<HKFN_Font_Selector> font = maker.make<HKFN_Font_Selector>(1);
  said = stdout_of([&] { EXPECT_EQ(font->HK_build_panel(), 1); });
  EXPECT_EQ(said.find("not found"), std::string::npos) << said;
  EXPECT_TRUE(is_public_graphic(font->point_size_field));
  EXPECT_TRUE(is_public_graphic(font->search_field));
  EXPECT_NE(font->get_KOT_panel_view(), nullptr);
}

// The palettes page's wells group is a grid of colour wells, enough for the
// largest palette: shown a palette, well i shows entry i and the wells past
// its end are disabled; a click on a well makes its colour the panel's, and
// the group shows that well chosen.
TEST(PanelTemplateBooks, ThePalettesPageShowsEachPaletteInItsWellsAndAClickedWellIsTheColour) {
  Books_Scene scene;
  Panel_Maker maker;
  if (!maker.facility->color_table) maker.facility->color_table = (new KOT_Color_Table)->KOF_init();
  KOT_Color_Table *table = maker.facility->get_KOT_color_table();
  ASSERT_NE(table, nullptr);
  ZQ_Ref<HK_Color_Selector> color = maker.make<HK_Color_Selector>(1);
  const std::string said = stdout_of([&] { color->HK_show_panel_type(HK_COLOR_PANEL_TYPE_OFFICIAL); });
  EXPECT_EQ(said.find("not found"), std::string::npos) << said;
  auto *group = dynamic_cast<HK_Group_Control_Qualifier *>(HK_panel_control_behaviour(color->palette_wells_group));
  ASSERT_NE(group, nullptr);
  const uint32_t wells = color->HK_palette_well_count();
  EXPECT_GE(wells, table->official.count);
  EXPECT_GE(wells, table->svg.count);
  struct Case {
    uint32_t type;
    const KOT_Color_Palette_Lists *lists;
  };
  for (const Case &shown : {Case{HK_COLOR_PANEL_TYPE_OFFICIAL, &table->official}, Case{HK_COLOR_PANEL_TYPE_SIMPLE, &table->simple},
                            Case{HK_COLOR_PANEL_TYPE_SVG, &table->svg}}) {
    color->HK_show_panel_type(shown.type);
    color->HK_show_palette_lists(shown.type);
    const uint32_t count = shown.lists->colors ? shown.lists->colors->length : 0;
    ASSERT_GT(count, 2u) << shown.type;
    for (uint32_t i : {0u, count / 2, count - 1}) {
      HK_Color_Well_Behavior *well = color->HK_palette_well_at(i);
      ASSERT_NE(well, nullptr) << shown.type << " well " << i;
      auto *entry = static_cast<KOT_Color_Value *>(shown.lists->colors->elements[i]);
      EXPECT_TRUE(well->get_HK_is_enabled()) << shown.type << " well " << i;
      EXPECT_FLOAT_EQ(well->get_HK_color().component_1, entry->color.component_1) << shown.type << " well " << i;
      EXPECT_FLOAT_EQ(well->get_HK_color().component_2, entry->color.component_2) << shown.type << " well " << i;
      EXPECT_FLOAT_EQ(well->get_HK_color().component_3, entry->color.component_3) << shown.type << " well " << i;
    }
    if (count < wells) {
      EXPECT_FALSE(color->HK_palette_well_at(count)->get_HK_is_enabled()) << shown.type;
    }
  }
  // A click on well 3 of the Official palette (through the well's own
  // action, as its mouse-up sends it).
  color->HK_show_panel_type(HK_COLOR_PANEL_TYPE_OFFICIAL);
  color->HK_show_palette_lists(HK_COLOR_PANEL_TYPE_OFFICIAL);
  HK_Color_Well_Behavior *picked = color->HK_palette_well_at(3);
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->get_HK_target(), group);
  picked->HK_update_state(1);
  picked->HK_perform_action();
  const KOT_Color_Record now = color->get_HK_current_color();
  const KOT_Color_Record entry = static_cast<KOT_Color_Value *>(table->official.colors->elements[3])->color;
  EXPECT_FLOAT_EQ(now.component_1, entry.component_1);
  EXPECT_FLOAT_EQ(now.component_2, entry.component_2);
  EXPECT_FLOAT_EQ(now.component_3, entry.component_3);
  EXPECT_EQ(group->get_HK_stored_selected_index(), 3u);
  // Another well chosen: the first shows itself unchosen.
  HK_Color_Well_Behavior *next = color->HK_palette_well_at(7);
  next->HK_update_state(1);
  next->HK_perform_action();
  EXPECT_EQ(group->get_HK_stored_selected_index(), 7u);
  EXPECT_EQ(picked->get_HK_state(), 0);
  EXPECT_EQ(next->get_HK_state(), 1);
  // The wells hide their entries' numbers; one shown anyway goes to the
  // well's group, which alone holds it (the page's end releases it once).
  EXPECT_TRUE(picked->get_HK_hides_index_label());
  picked->set_HK_hides_index_label(0);
  picked->HK_update_index_label();
  ASSERT_NE(picked->get_HK_index_label(), nullptr);
  EXPECT_EQ(picked->get_HK_index_label()->get_KOF_retain_count(), 1u);
  EXPECT_EQ(picked->holds_index_label, 0);
}

// The colour panel's spectrum is a point map whose public object (kept by
// the book) is a colour point map: bound in the panel it gets the colour-map
// behaviour, which lays the spectrum's grid over the map's frame, and the
// page shows it. A drag over the map picks the colour of the cell under the
// pointer, which becomes the panel's colour.
TEST(PanelTemplateBooks, TheColourPanelsSpectrumShowsTheSpectrumAndPicksTheColourUnderThePointer) {
  Books_Scene scene;
  Panel_Maker maker;
  ZQ_Ref<HK_Color_Selector> color = maker.make<HK_Color_Selector>(1);
  stdout_of([&] { color->HK_show_panel_type(HK_COLOR_PANEL_TYPE_SPECTRUM); });
  auto *spectrum = dynamic_cast<ZQPUBLIC_ColorPointMap *>(color->spectrum);
  ASSERT_NE(spectrum, nullptr);
  auto *map = dynamic_cast<HK_Point_Map *>(spectrum->get_KOT_graphic_master());
  ASSERT_NE(map, nullptr);
  auto *picker = dynamic_cast<HK_Color_Map_Behavior *>(spectrum->get_HK_control_behavior());
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->get_HK_target(), static_cast<ZQ_Root *>(color.get()));
  EXPECT_EQ(picker->get_HK_action(), ZQ_SEL("HK_spectrum_color_picked:"));

  // The grid: 128 by 128 cells over the book's frame, each in its colour.
  auto *source = static_cast<HK_Point_Map_Source *>(map->source_part);
  EXPECT_EQ(source->get_HK_map_x_length(), HK_COLOR_MAP_SIDE);
  EXPECT_EQ(source->get_HK_map_y_length(), HK_COLOR_MAP_SIDE);
  EXPECT_EQ(source->get_HK_map_x_minimum(), 10);
  EXPECT_EQ(source->get_HK_map_x_maximum(), 300);
  EXPECT_EQ(source->get_HK_map_y_minimum(), 224);
  EXPECT_EQ(source->get_HK_map_y_maximum(), 354);
  ASSERT_EQ(source->get_HK_map_color_count(), HK_COLOR_MAP_ENTRIES);
  KOG_Hepta_Array *cells = static_cast<HK_Point_Map_Draw *>(map->draw_part)->get_HK_cell_colors();
  ASSERT_EQ(cells->count, HK_COLOR_MAP_ENTRIES);

  struct Case {
    uint32_t row, column;  // the cell: row up the map (hue), column across
  };
  const Case cases[] = {{0, 0}, {0, 127}, {42, 63}, {85, 100}, {126, 64}, {100, 20}};
  auto *owner_draw = dynamic_cast<HK_Graphic_Draw *>(picker->get_HK_owner_graphic()->draw_part);
  HK_Coordinate_Mapping *mapping = owner_draw ? owner_draw->get_HK_coordinate_mapping() : nullptr;
  KOT_Graphic_Edit *edit = picker->get_HK_owner_graphic()->get_KOT_edit_part();
  // Start from a grey the spectrum does not hold.
  color->set_HK_current_color({KOT_COLOR_MODEL_RGB, 0.5f, 0.5f, 0.5f, 1, 0, KOT_COLOR_PALETTE_NONE, -1});
  color->HK_update_color_display();
  for (const Case &c : cases) {
    const KOT_Color_Record entry = HK_color_map_entry(c.row, c.column);
    const KOG_Color_Record &kept = cells->elements[c.row * HK_COLOR_MAP_SIDE + c.column];
    EXPECT_EQ(kept.c0, entry.component_1) << c.row << "," << c.column;
    EXPECT_EQ(kept.c1, entry.component_2) << c.row << "," << c.column;
    EXPECT_EQ(kept.c2, entry.component_3) << c.row << "," << c.column;
    // The cell's place in the owner's data coordinates, then in the view.
    KOG_Point at{10 + 290.0 * c.column / 127, 224 + 130.0 * c.row / 127};
    if (mapping) mapping->HK_point_to_view(&at);
    ZQ_Ref<KOT_Event_Record> drag((new KOT_Event_Record)->KOF_init());
    drag->location = KOT_Point{at.x, at.y};
    picker->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_DRAGGED, edit, drag.get());
    const KOT_Color_Record now = color->get_HK_current_color();
    EXPECT_EQ(now.type, KOT_COLOR_MODEL_RGB);
    EXPECT_NEAR(now.component_1, entry.component_1, 1e-3) << c.row << "," << c.column;
    EXPECT_NEAR(now.component_2, entry.component_2, 1e-3) << c.row << "," << c.column;
    EXPECT_NEAR(now.component_3, entry.component_3, 1e-3) << c.row << "," << c.column;
    EXPECT_EQ(now.component_4, 1.0f);
  }

  // The page shows the spectrum: white at the map's bottom left, black at
  // its right, a hue in between (pixel rows count from the page's top).
  auto *controls = dynamic_cast<ZQPUBLIC_GraphicDocument *>(color->template_documents[0]);
  ASSERT_NE(controls, nullptr);
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
  ASSERT_EQ(HK_render_document_page(controls->get_HK_graphic_document(), 1, HK_PAGE_OUTPUT_PNG, 310, 392, out.get()), 1);
  const ZQP_Bitmap page = png_bitmap(KOF_text(out.get()));
  ASSERT_EQ(page.width, 310u);
  auto pixel = [&](double x, double y) {
    const size_t at = (size_t(392 - y) * page.width + size_t(x)) * 4;
    return std::vector<int>{page.pixels[at], page.pixels[at + 1], page.pixels[at + 2]};
  };
  for (const int channel : pixel(12, 226)) EXPECT_GT(channel, 230);
  for (const int channel : pixel(298, 289)) EXPECT_LT(channel, 25);
  // A third of the way up: the hue is green (red and blue low).
  const std::vector<int> green = pixel(10 + 290 * 63.0 / 127, 224 + 130 * 42.0 / 127);
  EXPECT_GT(green[1], 200);
  EXPECT_LT(green[0], 60);
  EXPECT_LT(green[2], 60);
}

TEST(PanelTemplateBooks, AColourPanelWithoutItsPageSaysSoAndKeepsItsType) {
  Panel_Maker maker;
  ZQ_Ref<HK_Color_Selector> color = maker.make<HK_Color_Selector>(1);
  std::string said;
  {
    KOF_Console *console = KOF_Console::get_KOF_shared_console();
    const uint32_t printing = console->printing_enabled;
    console->printing_enabled = 1;
    said = stdout_of([&] { said += stderr_of([&] { color->HK_show_panel_type(HK_COLOR_PANEL_TYPE_SPECTRUM); }); }) + said;
    console->printing_enabled = printing;
  }
  EXPECT_NE(said.find("Color selector editor tabloid not found."), std::string::npos) << said;
  EXPECT_EQ(color->get_HK_panel_type(), uint32_t(HK_COLOR_PANEL_TYPE_NONE));
}

TEST(PanelTemplateBooks, TableConvertersAndTheFormulaPanelBindTheirOutlets) {
  Books_Scene scene;
  Panel_Maker maker;
  ZQ_Ref<HK_Table_Importer> importer = maker.make<HK_Table_Importer>(1);
  ZQ_Ref<KOF_String> name(KOF_new_string("HKD_Table_Importer"));
  EXPECT_EQ(importer->KOT_load_interface(name.get()), 1);
  for (ZQ_Root *outlet : {importer->information_label, importer->preset_popup, importer->contiguous_delimiter_popup,
                          importer->noncontiguous_delimiter_popup, importer->single_column_button,
                          importer->element_type_popup, importer->convert_button, importer->columns_field})
    EXPECT_TRUE(is_public_graphic(outlet));
  // The book's pop-ups are plain graphics here: applying a preset leaves
  // them as they are and sets the fields.
  importer->set_HK_preset_type(HK_TABLE_PRESET_COMMA_SEPARATED);
  importer->HK_apply_preset();
  EXPECT_EQ(importer->get_HK_contiguous_delimiter(), 3u);

  ZQ_Ref<HKD_Table_Exporter> exporter = maker.make<HKD_Table_Exporter>(1);
  name = ZQ_Ref<KOF_String>(KOF_new_string("HKD_Table_Exporter"));
  EXPECT_EQ(exporter->KOT_load_interface(name.get()), 1);
  EXPECT_TRUE(is_public_graphic(exporter->delete_button));

  ZQ_Ref<HK_Formula_Formatter_Selector> formula = maker.make<HK_Formula_Formatter_Selector>(1);
  name = ZQ_Ref<KOF_String>(KOF_new_string("HKF_Formula_Formatter_Selector"));
  EXPECT_EQ(formula->KOT_load_interface(name.get()), 1);
  for (ZQ_Root *outlet : {formula->formula_field, formula->count_field, formula->example_popup, formula->compute_button,
                          formula->prefix_field})
    EXPECT_TRUE(is_public_graphic(outlet));
}

TEST(PanelTemplateBooks, TheSharedToolPaletteFillsItsPanelColumnByColumn) {
  Books_Scene scene;
  // The shared facility looks the books up in the scene's bundles.
  Fresh_Shared_Facility fresh;
  ZQ_Ref<HKFN_Graphic_Selector> selector(static_cast<HKFN_Graphic_Selector *>(
      (new HKFN_Graphic_Selector)->KOT_init_with_host_attachment_list_variant(nullptr, 0)));
  ASSERT_NE(selector.get(), nullptr);
  Console_Reports reports;
  std::string said = stderr_of([&] { selector->HKFN_show_panel_window(); });
  EXPECT_EQ(reports.count(), 0u) << said;
  auto *window = dynamic_cast<KOI_Panel *>(selector->get_KOT_owner());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(KOF_text(window->get_KOI_window_title()), "Graphic And Tool Selector");
  EXPECT_EQ(selector->get_HK_presentation(), uint32_t(HK_SELECTOR_PANEL_WINDOW));
  EXPECT_EQ(selector->get_HKFN_is_shown(), 1u);
  KOT_View_Master *view = HK_panel_view_master(selector->get_KOT_content_view());
  ASSERT_NE(view, nullptr);
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_page_layer()->get_KOT_active_layer());
  HK_Graphic_List *cells = layer ? HK_children_of(layer) : nullptr;
  ASSERT_NE(cells, nullptr);
  // The book's one cell group (a frame and the tool's image) repeats until
  // the 640 by 80 page is full: 16 columns of 2, filled column by column,
  // each copy driven by its own cell state.
  ASSERT_EQ(cells->get_HK_graphic_count(), 32u);
  const struct {
    uint32_t number;
    double x, y;
  } places[] = {{1, 20, 60}, {2, 20, 20}, {3, 60, 60}, {32, 620, 20}};
  for (const auto &place : places) {
    KOT_Graphic_Master *repeated = cells->HK_graphic_at_index(place.number - 1);
    auto *state = dynamic_cast<HKFN_Graphic_Selector_Cell_State *>(
        repeated->get_KOT_script_part()->get_KOT_public_object());
    ASSERT_NE(state, nullptr) << place.number;
    EXPECT_EQ(state->HKFN_cell_number(), place.number);
    const KOT_Rectangle frame = repeated->get_KOT_bounds_part()->get_KOT_frame_rectangle();
    EXPECT_DOUBLE_EQ((frame.minimum.x + frame.maximum.x) / 2, place.x) << place.number;
    EXPECT_DOUBLE_EQ((frame.minimum.y + frame.maximum.y) / 2, place.y) << place.number;
  }
  KOT_Graphic_Master *cell = cells->HK_graphic_at_index(cells->get_HK_graphic_count() - 1);
  HK_Graphic_List *members = HK_children_of(cell);
  ASSERT_NE(members, nullptr);
  // Its frame, its picture and the area that takes its presses.
  EXPECT_EQ(members->get_HK_graphic_count(), 3u);
  EXPECT_NE(cell->get_KOT_script_part()->get_KOT_program_text()->length, 0u);
  // A refresh reaches every cell through its program: with no document to
  // work on, every tool is unusable.
  selector->HK_clear_bounds();
  for (uint32_t i = 0; i < cells->get_HK_graphic_count(); ++i) {
    auto *state = dynamic_cast<HKFN_Graphic_Selector_Cell_State *>(
        cells->HK_graphic_at_index(i)->get_KOT_script_part()->get_KOT_public_object());
    ASSERT_NE(state, nullptr) << i;
    EXPECT_EQ(state->get_HKFN_look(), uint32_t(HKFN_CELL_LOOK_DISABLED)) << i;
  }
  // Ordering the panel out hides it.
  selector->HKFN_show_panel(0);
  EXPECT_EQ(window->get_KOI_is_visible(), 0u);
}

// The font panel's list label, as its template's program sends it for
// repetition k: label k shows family k of the facility's font manager, is
// bound with tag k, and answers the next family while there is one; with
// a search that matches nothing the label shows nothing and is not bound.
TEST(PanelTemplateBooks, TheFontListLabelShowsFamilyKAndAnswersTheNext) {
  Books_Scene scene;
  Panel_Maker maker;
  maker.facility->KOT_prepare_resources_mode(maker.facility->resource_kind, maker.facility->resource_mode);
  ZQ_Ref<HKFN_Font_Selector> font = maker.make<HKFN_Font_Selector>(1);
  std::string said = stdout_of([&] { EXPECT_EQ(font->HK_build_panel(), 1); });
  KOT_Font_Family_Set *set = font->HKFN_family_set();
  ASSERT_NE(set, nullptr);
  KOF_Widestring_List *families = set->get_KOT_family_names();
  if (!families || families->length < 2) GTEST_SKIP() << "fewer than two installed families";
  KOT_View_Master *view = HK_panel_view_master(font->family_view);
  ASSERT_NE(view, nullptr);
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_page_layer()->get_KOT_active_layer());
  HK_Graphic_List *graphics = layer ? HK_children_of(layer) : nullptr;
  ASSERT_NE(graphics, nullptr);
  ASSERT_GE(graphics->get_HK_graphic_count(), 1u);
  KOT_Graphic_Master *label = graphics->HK_graphic_at_index(0);
  ZQ_Root *object = label->get_KOT_script_part() ? label->get_KOT_script_part()->get_KOT_public_object() : nullptr;
  ASSERT_NE(object, nullptr);
  font->get_HKFN_family_labels()->KOF_remove_all_elements();
  ZQ_Root *next = font->updateFamilyLabel(object);
  auto *source = dynamic_cast<HK_Label_Source *>(label->source_part);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(HK_widestring_utf8(source->get_HK_text()), HK_widestring_utf8(families->elements[0]));
  auto *answer = dynamic_cast<KOF_Widestring *>(next);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(HK_widestring_utf8(answer), HK_widestring_utf8(families->elements[1]));
  ASSERT_EQ(font->get_HKFN_family_labels()->length, 1u);
  HK_Control_Qualifier *behaviour = HK_panel_control_behaviour(font->get_HKFN_family_labels()->elements[0]);
  ASSERT_NE(behaviour, nullptr);
  EXPECT_EQ(behaviour->get_HK_tag(), 0u);

  ZQ_Ref<KOF_Widestring> nothing(HK_new_widestring("zzq-no-such-family"));
  said += stdout_of([&] { font->HKFN_apply_search_text(nothing.get()); });
  font->get_HKFN_family_labels()->KOF_remove_all_elements();
  EXPECT_EQ(font->updateFamilyLabel(object), nullptr);
  EXPECT_EQ(HK_widestring_utf8(source->get_HK_text()), "");
  EXPECT_EQ(font->get_HKFN_family_labels()->length, 0u) << said;
}

namespace panel_template_books_test {

// A white page whose outline holds only what a test adds: a rectangle and
// a grouping with one rectangle inside.
struct Outline_Page {
  ZQ_Ref<HK_Graphic_Document> document{HK_new_white_page_document(400, 300)};
  KOT_View_Master *view = nullptr;
  KOT_Graphic_Master *grouping = nullptr;
  ZQ_Ref<HK_Simple_Content_Index> index;

  Outline_Page() {
    view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
    KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
    auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
    if (!layer) return;
    ZQ_Ref<HK_Navigator_Base> walk(static_cast<HK_Navigator_Base *>((new HK_Navigator_Base)->KOF_init()));
    walk->set_HK_view_master(view);
    walk->HK_clear_bounds();
    std::vector<KOT_Graphic_Edit *> present;
    while (ZQ_Root *entry = walk->HK_next_inspectable_edit()) present.push_back(dynamic_cast<KOT_Graphic_Edit *>(entry));
    for (KOT_Graphic_Edit *edit : present)
      if (edit) edit->set_KOT_is_inspectable(0);
    index = ZQ_Ref<HK_Simple_Content_Index>((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    index->HK_register_graphic(rectangle(layer));
    grouping = HK_Group::HK_class_information()->HK_new_graphic_with_parent(layer);
    index->HK_register_graphic(grouping);
    // The grouping keeps the making reference of its child.
    static_cast<HK_Group_Source *>(grouping->source_part)->get_HK_graphic_list()->HK_add_graphic(rectangle(layer));
  }
  static KOT_Graphic_Master *rectangle(KOT_Graphic_Master *layer) {
    KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer);
    g->source_part->HK_set_frame({{10, 10}, {60, 40}});
    return g;
  }
};

// The rows of a navigator's loaded page, top first: each row's title
// without its size mark, and the row states met (one per row).
std::vector<std::string> navigator_rows(HKFN_Graphic_Navigator *navigator,
                                        std::vector<HKFN_Graphic_Navigator_Cell_State *> *states) {
  std::vector<std::string> rows;
  KOT_Page_Layer *page = navigator->HKFN_page_layer();
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  HK_Graphic_List *cells = layer ? HK_children_of(layer) : nullptr;
  const uint32_t count = cells ? cells->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    KOT_Graphic_Script *script = cells->HK_graphic_at_index(i)->get_KOT_script_part();
    auto *state = dynamic_cast<HKFN_Graphic_Navigator_Cell_State *>(script ? script->get_KOT_public_object() : nullptr);
    if (!state) continue;
    states->push_back(state);
    auto *source = state->title_label ? dynamic_cast<HK_Label_Source *>(state->title_label->source_part) : nullptr;
    std::string title = source ? HK_widestring_utf8(source->get_HK_text()) : std::string("<none>");
    const size_t blank = title.rfind(' ');
    if (blank != std::string::npos && blank + 1 < title.size() && uint8_t(title[blank + 1]) >= 0x80) title.erase(blank);
    if (state->HKFN_row() > rows.size()) rows.resize(state->HKFN_row());
    rows[state->HKFN_row() - 1] = title;
  }
  return rows;
}

}  // namespace panel_template_books_test

// The navigator's book holds one row; the rebuild repeats it once for every
// entry of the page's outline, each repetition driven by a row state of its
// own, and a collapsed grouping's child loses its row.
TEST(PanelTemplateBooks, TheNavigatorRowRepeatsOncePerEntryOfTheOutline) {
  Books_Scene scene;
  Fresh_Shared_Facility fresh;
  Outline_Page outline;
  ASSERT_NE(outline.grouping, nullptr);
  ZQ_Ref<HKFN_Graphic_Navigator> navigator(
      static_cast<HKFN_Graphic_Navigator *>((new HKFN_Graphic_Navigator)->KOF_init()));
  Console_Reports reports;
  std::string said = stderr_of([&] { navigator->HKFN_setup_panel_window(); });
  EXPECT_EQ(reports.count(), 0u) << said;
  ASSERT_NE(navigator->HKFN_page_layer(), nullptr) << said;
  navigator->set_HK_view_master(outline.view);
  navigator->HK_clear_bounds();
  std::vector<HKFN_Graphic_Navigator_Cell_State *> states;
  EXPECT_EQ(navigator_rows(navigator.get(), &states),
            (std::vector<std::string>{"Graphic View", "1", "\u25BC\uFE0E 2", "2.1"}));
  ASSERT_EQ(states.size(), 4u);
  for (size_t i = 0; i < states.size(); ++i)
    for (size_t j = i + 1; j < states.size(); ++j) EXPECT_NE(states[i], states[j]) << i << " " << j;
  EXPECT_EQ(navigator->get_HKFN_navigator_view()->get_KOI_frame().maximum.y, 4 * HK_NAVIGATOR_ROW_HEIGHT);

  outline.grouping->get_KOT_edit_part()->set_KOT_hides_children(1);
  navigator->HK_clear_bounds();
  states.clear();
  EXPECT_EQ(navigator_rows(navigator.get(), &states), (std::vector<std::string>{"Graphic View", "1", "\u25B6\uFE0E 2"}));
  EXPECT_EQ(navigator->get_HKFN_navigator_view()->get_KOI_frame().maximum.y, 3 * HK_NAVIGATOR_ROW_HEIGHT);
  if (auto *window = dynamic_cast<KOI_Window *>(navigator->get_HKFN_panel())) window->set_KOI_delegate(nullptr);
}

// A tool popover that a view's selector manager made is the page's input
// selector while it is presented beside a view of that page; a choice
// dismisses it, and so does the page, each time letting it go.
TEST(PanelTemplateBooks, APresentedToolPopoverIsThePagesInputSelectorUntilItCloses) {
  Books_Scene scene;
  Panel_Maker maker;
  maker.manager->set_KOT_presentation_kind(KOT_PRESENTATION_IN_WINDOW);
  ZQ_Ref<KOI_Window> window((new KOI_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      KOT_Rectangle{{0, 0}, {800, 600}}, 0, 2, 1));
  Outline_Page target;
  ASSERT_NE(target.view, nullptr);
  KOT_Page_Layer *page = target.view->get_KOT_page_layer();
  page->set_KOT_selector_manager(maker.manager.get());
  ZQ_Ref<KOT_Widget_Host_View> host(
      static_cast<KOT_Widget_Host_View *>((new KOT_Widget_Host_View)->KOI_init_with_frame({{0, 0}, {800, 600}})));
  host->set_KOT_view_master(target.view);
  window->get_KOI_content_view()->KOI_add_subview(host.get());
  ZQ_Ref<KOI_View> anchor((new KOI_View)->KOI_init_with_frame({{300, 200}, {340, 220}}));
  host->KOI_add_subview(anchor.get());

  auto *selector = dynamic_cast<HKFN_Graphic_Selector *>(
      maker.manager->KOT_selector_of_class_variant(HKFN_Graphic_Selector::KOF_class_record(), 1));
  ASSERT_NE(selector, nullptr);
  std::string said = stderr_of([&] { selector->HKFN_present_next_to_view(anchor.get()); });
  EXPECT_EQ(said.find("not found"), std::string::npos) << said;
  EXPECT_EQ(selector->get_HK_presentation(), uint32_t(HK_SELECTOR_POPOVER));
  EXPECT_EQ(selector->KOT_is_presented(), 1);
  EXPECT_EQ(page->get_KOT_input_selector(), selector);
  EXPECT_EQ(selector->get_KOT_panel_subject(), target.view);
  EXPECT_EQ(selector->get_HKFN_is_shown(), 1);

  // Choosing a tool in the popover dismisses it through its host.
  selector->HK_select_tool_index(4);
  EXPECT_EQ(selector->KOT_is_presented(), 0);
  EXPECT_EQ(page->get_KOT_input_selector(), nullptr);
  EXPECT_EQ(maker.manager->get_KOT_dismissal_count(), 1u);

  // Presented again, the page's own dismissal closes it.
  selector->HKFN_present_next_to_view(anchor.get());
  EXPECT_EQ(page->get_KOT_input_selector(), selector);
  EXPECT_EQ(page->KOT_dismiss_selectors(), 1);
  EXPECT_EQ(selector->KOT_is_presented(), 0);
  EXPECT_EQ(page->get_KOT_input_selector(), nullptr);
  host->KOI_remove_from_superview();
  host->set_KOT_view_master(nullptr);
}
