// The pages of a browser session's inspector as a browser user works them:
// each shows its controls with their titles and the values of what it
// inspects, and a value typed into a field (sent as the page's form), a
// check box or a pop-up changes the inspected object, redraws the page
// and can be undone.
#include "app/tests/web_inspector_support.h"

#include "editors/framework/hke_basic_graphic_editor.h"
#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "editors/graphs/hke_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_single_coordinate_graph_editor.h"
#include "editors/shapes/hke_label_editor.h"
#include "engine/axes/hk_axis.h"
#include "engine/documents/hk_sample_graph_book.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_line.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/documents/hk_page_layer.h"
#include "editors/view/hke_graphic_view_editor.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/panels/hk_color_selector.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/files/kof_user_defaults.h"
#include "toolkit/coding/validators/kot_entry_rule.h"
#include "toolkit/documents/kot_document_windows.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace web_inspector_test {

// The inspector pages of the session's page: the graphics of its active
// layer, a graphic shown in the inspector by a click on it, and the
// browser's text entries and keys.
struct Web_Inspector_Pages : Web_Inspector {
  // The session ends with nothing selected, as a user leaves it.
  void TearDown() override {
    click(Page_Point{"main", "300", "20"});
    Web_Inspector::TearDown();
  }
  // The sample graph book, written to the account folder, opened and
  // shown in the session; whether it is the session's document.
  bool open_sample_graph() {
    const fs::path path = fs::path(root.path()) / "sample_graph.zqibook";
    ZQ_Ref<KOF_String> book(KOF_new_string(path.string()));
    ::testing::internal::CaptureStderr();
    const uint8_t written = HK_write_sample_graph_book(book.get());
    ::testing::internal::GetCapturedStderr();
    auto *manager = dynamic_cast<KOT_Document_Manager *>(session->get_KOT_document_manager());
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(path.c_str());
    ::testing::internal::CaptureStdout();
    KOT_Document *opened = written ? manager->KOTN_make_standard_document_placement(file.get(), 2) : nullptr;
    ::testing::internal::GetCapturedStdout();
    test_show_web_page(delegate.get(), record.get(), token, 1280, 900, std::to_string(ts += 100), &console);
    return opened && document() == opened;
  }
  // The first graphic of the class on the page.
  template <typename Kind>
  KOT_Graphic_Master *first_of_kind() {
    HK_Graphic_List *list = graphics();
    for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
      if (dynamic_cast<Kind *>(list->HK_graphic_at_index(i))) return list->HK_graphic_at_index(i);
    return nullptr;
  }
  // The sample graph book's first graph, clicked near its left edge, and
  // the inspector that shows it.
  void inspect_sample_graph(KOT_Graphic_Master **graph, HKE_Single_Coordinate_Graph_Editor **editor) {
    ASSERT_TRUE(open_sample_graph());
    *graph = first_of_kind<HK_Single_Coordinate_Graph>();
    ASSERT_NE(*graph, nullptr);
    click(page_point_of(*graph, 0.02, 0.5));
    *editor = dynamic_cast<HKE_Single_Coordinate_Graph_Editor *>(shown_editor());
    ASSERT_NE(*editor, nullptr) << console;
  }
  HKE_Editor *shown_editor() {
    HK_Graphic_Inspector_Window *window = inspector();
    return window ? dynamic_cast<HKE_Editor *>(window->get_KOT_current_editor()) : nullptr;
  }
  // A text typed into the inspector's field of the registration name and
  // entered as the page's form sends it (enter type 3: Return); the reply.
  std::string enter(HKE_Editor *editor, const std::string &field, const std::string &text) {
    KOF_String *registry = editor->get_HKE_control_registry()->get_KOT_registry_name();
    return serve({{"operation", "form"}, {"token", token}, {"document_name", "0"},
                  {"controller_name", KOF_text(registry)}, {"registration_name", field}, {"text_value", text},
                  {"enter_type", "3"}, {"key", ""}, {"ts", std::to_string(ts += 100)}});
  }
  // A key pressed and released on the page, with Control held when asked
  // (the key text of the page's script: Shift, Option, Control, Command,
  // repeat, location, code).
  std::string press(const std::string &code, bool control) {
    const std::string key = std::string(control ? "0010" : "0000") + "00" + code;
    std::string reply;
    for (const char *operation : {"keydown", "keyup"}) {
      const std::string answer = serve({{"operation", operation}, {"token", token}, {"document_name", "0"},
                                        {"view_name", "main"}, {"key", key}, {"ts", std::to_string(ts += 100)}});
      if (reply.empty()) reply = answer;
    }
    return reply;
  }
};

std::string field_text(ZQ_Root *outlet) {
  auto *field = dynamic_cast<KOI_Text_Field *>(outlet);
  KOF_Widestring *value = field ? field->KOI_widestring_value() : nullptr;
  return value ? value->KOF_utf8_value() : "";
}

HK_Graphic_Attributes *attributes_of(KOT_Graphic_Master *graphic) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
  return draw ? draw->get_HK_attributes() : nullptr;
}

// The shape inspector of a line clicked on the page: its rows are titled,
// its fields show the line's values; 5 typed into the stroke width and
// entered makes the line 5 wide, in the model and in the page the reply
// draws, as one step of the page's history, which Control-Z undoes.
TEST_F(Web_Inspector_Pages, TheShapeInspectorShowsTheLineAndTakesATypedStrokeWidth) {
  KOT_Graphic_Master *line = first_of_kind<HK_Line>();
  ASSERT_NE(line, nullptr);
  HK_Graphic_Attributes *attributes = attributes_of(line);
  ASSERT_NE(attributes, nullptr);
  const float width = attributes->get_HK_line_width();
  ASSERT_NE(width, 5.0f);
  const std::string shown = click(page_point_of(line, 0.5, 0.5));
  auto *editor = dynamic_cast<HKE_Basic_Graphic_Editor *>(shown_editor());
  ASSERT_NE(editor, nullptr) << console;
  EXPECT_EQ(editor->get_KOT_edited_object(), line);
  // Titled rows and the values of the line.
  for (const char *title : {">Stroke Width<", ">Stroke<", ">Fill<", ">Dash<", ">Smoothness<"})
    EXPECT_NE(shown.find(title), std::string::npos) << title;
  char shown_width[32];
  std::snprintf(shown_width, sizeof shown_width, "%g", double(width));
  EXPECT_EQ(field_text(editor->stroke_width_text_field), shown_width);
  // Of one untitled tab, the line's inspector has no tab titles: the
  // strip's own tab selector, not drawn.
  ASSERT_NE(inspector(), nullptr);
  auto *tabs = dynamic_cast<HK_Public_Graphic_Interface *>(inspector()->get_HK_tabloid_selector_control());
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->get_HK_control_behavior(), inspector()->get_HK_tabloid_selector_default());
  EXPECT_NE(shown.find("value=\"" + std::string(shown_width) + "\""), std::string::npos);
  // The stroke unit pop-up chooses the line's stroke mode among the
  // template's items, and shows its title.
  HK_Popup_Button_Qualifier *units = HK_outlet_popup(editor->stroke_unit_type_popup);
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(units->get_HK_item_count(), 3u);
  EXPECT_EQ(units->get_HK_selected_index(), attributes->get_HK_stroke_mode());
  EXPECT_NE(shown.find(">Points<"), std::string::npos);
  // The title lies on the pop-up.
  KOT_Graphic_Master *title = units->get_HK_label();
  KOT_Graphic_Master *control = units->get_HK_control_graphic();
  ASSERT_NE(title, nullptr);
  ASSERT_NE(control, nullptr);
  const KOT_Rectangle inside = title->bounds_part->bounds.reference, around = control->bounds_part->bounds.reference;
  EXPECT_GE(inside.minimum.x, around.minimum.x);
  EXPECT_LE(inside.maximum.x, around.maximum.x);
  EXPECT_GE(inside.minimum.y, around.minimum.y);
  EXPECT_LE(inside.maximum.y, around.maximum.y);
  const uint32_t steps = line->get_KOT_edit_part()->KOT_history_step_count();
  // 5, typed and entered.
  const std::string drawn = enter(editor, "stroke_width_text_field", "5");
  EXPECT_EQ(attributes->get_HK_line_width(), 5.0f) << console;
  EXPECT_EQ(field_text(editor->stroke_width_text_field), "5");
  EXPECT_NE(drawn.find("stroke-width=\"5\""), std::string::npos) << drawn.substr(0, 2000);
  EXPECT_GT(line->get_KOT_edit_part()->KOT_history_step_count(), steps);
  // Control-Z: the line's width as it was.
  press("90", true);
  EXPECT_EQ(attributes->get_HK_line_width(), width) << console;
  EXPECT_EQ(console.find("Need to"), std::string::npos) << console;
}

// The shape inspector's check boxes, pressed as a browser sends the
// presses: the "Round Stroke Cap" check box gives the line round caps, one
// step Control-Z takes back, and each face keeps its title beside its mark.
TEST_F(Web_Inspector_Pages, TheShapeInspectorsCheckBoxChangesTheLine) {
  KOT_Graphic_Master *line = first_of_kind<HK_Line>();
  ASSERT_NE(line, nullptr);
  HK_Graphic_Attributes *attributes = attributes_of(line);
  ASSERT_NE(attributes, nullptr);
  click(page_point_of(line, 0.5, 0.5));
  auto *editor = dynamic_cast<HKE_Basic_Graphic_Editor *>(shown_editor());
  ASSERT_NE(editor, nullptr) << console;
  // The check box.
  ASSERT_EQ(attributes->get_HK_line_cap(), 0u);
  const uint32_t steps = line->get_KOT_edit_part()->KOT_history_step_count();
  const Page_Point round_cap = page_point(editor->round_stroke_cap_button, 0.5, 0.5);
  ASSERT_FALSE(round_cap.view.empty());
  const std::string drawn = click(round_cap);
  EXPECT_EQ(attributes->get_HK_line_cap(), 1u) << console;
  EXPECT_NE(drawn.find("stroke-linecap=\"round\""), std::string::npos) << drawn.substr(0, 1500);
  EXPECT_GT(line->get_KOT_edit_part()->KOT_history_step_count(), steps);
  auto *round_box = dynamic_cast<HK_Button_Behavior *>(
      dynamic_cast<HK_Public_Graphic_Interface *>(editor->round_stroke_cap_button)->get_HK_control_behavior());
  ASSERT_NE(round_box, nullptr);
  EXPECT_EQ(round_box->get_HK_state(), 1u);
  // Each face's title stays right of its mark.
  for (KOT_Graphic_Master *face : {round_box->get_HK_first_face(), round_box->get_HK_second_face()}) {
    KOT_Graphic_Master *title = HK_label_of_face(face);
    HK_Graphic_List *parts = HK_children_of(face);
    ASSERT_TRUE(title && parts && parts->get_HK_graphic_count() == 3);
    EXPECT_GE(title->bounds_part->bounds.reference.minimum.x,
              parts->HK_graphic_at_index(2)->bounds_part->bounds.reference.maximum.x);
  }
  click(page_point_of(line, 0.5, 0.5));
  press("90", true);
  EXPECT_EQ(attributes->get_HK_line_cap(), 0u) << console;
  EXPECT_EQ(console.find("Need to"), std::string::npos) << console;
}

// A click on a blank part of the page deselects and the inspector shows
// the page view again, after a line and after a graph of the sample graph
// book.
TEST_F(Web_Inspector_Pages, AClickOnBlankPageDeselectsAndShowsThePageView) {
  auto selected = [](KOT_Graphic_Master *graphic) {
    auto *layer = dynamic_cast<HK_Layer_Edit *>(graphic->owner_graphic ? graphic->owner_graphic->edit_part : nullptr);
    return layer ? layer->get_HK_graphic_list()->get_HK_graphic_count() : 0u;
  };
  auto shown = [&] { return dynamic_cast<HKE_Graphic_View_Editor *>(shown_editor()) != nullptr; };
  KOT_Graphic_Master *line = first_of_kind<HK_Line>();
  ASSERT_NE(line, nullptr);
  click(page_point_of(line, 0.5, 0.5));
  ASSERT_EQ(selected(line), 1u);
  ASSERT_FALSE(shown());
  click(Page_Point{"main", "300", "20"});
  EXPECT_EQ(selected(line), 0u);
  EXPECT_TRUE(shown()) << console;
  ASSERT_TRUE(open_sample_graph());
  KOT_Graphic_Master *graph = first_of_kind<HK_Single_Coordinate_Graph>();
  ASSERT_NE(graph, nullptr);
  click(page_point_of(graph, 0.5, 1.0));
  ASSERT_EQ(selected(graph), 1u);
  ASSERT_FALSE(shown());
  const Page_Point below = page_point_of(graph, 0.5, -0.2);
  click(below);
  EXPECT_EQ(selected(graph), 0u);
  EXPECT_TRUE(shown()) << console;
}

// The label inspector: its text field shows the label's text; a new text
// typed and entered becomes the label's, drawn in the page the reply
// draws.
TEST_F(Web_Inspector_Pages, TheLabelInspectorShowsAndTakesTheLabelsText) {
  KOT_Graphic_Master *label = first_of_kind<HK_Label>();
  ASSERT_NE(label, nullptr);
  auto *source = dynamic_cast<HK_Label_Source *>(label->source_part);
  ASSERT_NE(source, nullptr);
  const std::string text = source->get_HK_text()->KOF_utf8_value();
  click(page_point_of(label, 0.5, 0.5));
  auto *editor = dynamic_cast<HKE_Label_Editor *>(shown_editor());
  ASSERT_NE(editor, nullptr) << console;
  EXPECT_EQ(field_text(editor->label_widestring_text_field), text);
  const std::string drawn = enter(editor, "label_widestring_text_field", "Typed in the inspector");
  EXPECT_EQ(source->get_HK_text()->KOF_utf8_value(), "Typed in the inspector") << console;
  EXPECT_NE(drawn.find(">Typed in the inspector<"), std::string::npos) << drawn.substr(0, 1500);
  EXPECT_EQ(console.find("Need to"), std::string::npos) << console;
  // The pop-ups show the label's choices on themselves (character set 3:
  // Latin-1).
  auto title_of = [](ZQ_Root *outlet) {
    HK_Popup_Button_Qualifier *pop_up = HK_outlet_popup(outlet);
    KOF_Widestring *title = pop_up ? pop_up->HK_primary_title(nullptr) : nullptr;
    return title ? title->KOF_utf8_value() : std::string();
  };
  auto *draw = dynamic_cast<HK_Label_Draw *>(label->draw_part);
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(title_of(editor->line_break_type_pub), draw->get_HK_line_break_type() == 0 ? "None" : "Clip");
  EXPECT_EQ(title_of(editor->character_set_type_pub), source->get_HK_character_set_type() == 3 ? "Latin-1" : "Unicode");
}

// With nothing selected the inspector shows the page: its size and margins
// in titled fields; a margin typed and entered becomes the page's.
TEST_F(Web_Inspector_Pages, ThePageInspectorShowsTheSizeAndTakesAMargin) {
  const std::string shown = click(Page_Point{"main", "300", "20"});
  auto *editor = dynamic_cast<HKE_Graphic_View_Editor *>(shown_editor());
  ASSERT_NE(editor, nullptr) << console;
  for (const char *title : {">Page Width<", ">Page Height<", ">Margin Left Offset<"})
    EXPECT_NE(shown.find(title), std::string::npos) << title;
  EXPECT_EQ(field_text(editor->page_width_field), "612");
  EXPECT_EQ(field_text(editor->page_height_field), "792");
  HK_Page_Layer *page = editor->get_HKE_page_layer();
  ASSERT_NE(page, nullptr);
  enter(editor, "margin_left_offset_text_field", "36");
  EXPECT_EQ(page->get_HK_page_margins().minimum.x, 36) << console;
  EXPECT_EQ(console.find("Need to"), std::string::npos) << console;
  // The page's pop-ups show its orientation and report unit on themselves
  // (the sample's read-out names no unit: "Custom").
  for (auto [outlet, title] : {std::pair<ZQ_Root *, const char *>{editor->page_orientation_popup, "Portrait"},
                               {editor->report_unit_popup, "Custom"}}) {
    HK_Popup_Button_Qualifier *pop_up = HK_outlet_popup(outlet);
    ASSERT_NE(pop_up, nullptr) << title;
    KOF_Widestring *shown_title = pop_up->HK_primary_title(nullptr);
    EXPECT_EQ(shown_title ? shown_title->KOF_utf8_value() : "", title);
  }
}

// The axis page of a graph of the sample graph book: the graph's inspector
// embeds the x axis's page, whose fields show the axis's range; a maximum
// typed and entered becomes the axis's, and the page the reply draws shows
// the axis to it.
TEST_F(Web_Inspector_Pages, TheGraphsAxisPageSetsTheAxisMaximum) {
  KOT_Graphic_Master *graph = nullptr;
  HKE_Single_Coordinate_Graph_Editor *editor = nullptr;
  ASSERT_NO_FATAL_FAILURE(inspect_sample_graph(&graph, &editor));
  auto *axis_page = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(editor->x_axis_surrogate);
  ASSERT_NE(axis_page, nullptr);
  auto *axis = dynamic_cast<HK_Axis_Source *>(static_cast<HK_Single_Coordinate_Graph *>(graph)->get_HK_x_axis()->source_part);
  ASSERT_NE(axis, nullptr);
  char maximum[32];
  std::snprintf(maximum, sizeof maximum, "%g", axis->get_HK_axis_maximum());
  EXPECT_EQ(field_text(axis_page->maximum_field), maximum);
  // The maximum and the last tick typed, then Apply pressed.
  KOF_String *registry = axis_page->get_HKE_control_registry()->get_KOT_registry_name();
  for (const char *field : {"maximum_text_field", "tick_maximum_text_field"})
    serve({{"operation", "form"}, {"token", token}, {"document_name", "0"}, {"controller_name", KOF_text(registry)},
           {"registration_name", field}, {"text_value", "20"}, {"enter_type", "3"}, {"key", ""},
           {"ts", std::to_string(ts += 100)}});
  EXPECT_EQ(field_text(axis_page->maximum_field), "20");
  const Page_Point apply = page_point(axis_page->apply_button, 0.5, 0.5);
  ASSERT_FALSE(apply.view.empty());
  const std::string drawn = click(apply);
  EXPECT_EQ(axis->get_HK_axis_maximum(), 20) << console;
  EXPECT_NE(drawn.find(">20<"), std::string::npos) << drawn.substr(0, 1500);
  EXPECT_EQ(console.find("Need to"), std::string::npos) << console;
}

// Control-2 shows the second page of the graph's menu, named on the main
// pop-up, and the strip drops the graph's own tabs, which that page does
// not have; the graph inspected anew (after a click on blank page) shows
// its own page again, the pop-up names it and the strip has its tabs.
TEST_F(Web_Inspector_Pages, AGraphInspectedAnewNamesItsOwnPageOnTheMainPopUp) {
  KOT_Graphic_Master *graph = nullptr;
  HKE_Single_Coordinate_Graph_Editor *editor = nullptr;
  ASSERT_NO_FATAL_FAILURE(inspect_sample_graph(&graph, &editor));
  auto main_title = [&] {
    auto *menu = dynamic_cast<HK_Popup_Button_Qualifier *>(editor->get_KOT_main_popup());
    KOF_Widestring *title = menu ? menu->HK_primary_title(nullptr) : nullptr;
    return title ? title->KOF_utf8_value() : std::string();
  };
  auto *strip = dynamic_cast<HK_Public_Graphic_Interface *>(inspector()->get_HK_tabloid_selector_control());
  ASSERT_NE(strip, nullptr);
  auto strip_draws = [&] {
    KOT_Graphic_Master *row = strip->get_KOT_graphic_master();
    return row && row->draw_part && row->draw_part->get_KOT_does_draw();
  };
  const std::string own = main_title();
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(strip->get_HK_control_behavior(), editor->get_HKE_tab_menu());
  EXPECT_TRUE(strip_draws());
  const std::string page = press("50", true);
  const std::string second = main_title();
  EXPECT_NE(second, own);
  EXPECT_NE(shown_editor(), editor);
  EXPECT_NE(strip->get_HK_control_behavior(), editor->get_HKE_tab_menu());
  EXPECT_FALSE(strip_draws());
  EXPECT_EQ(page.find(">Legend<"), std::string::npos);
  click(Page_Point{"main", "300", "20"});
  click(page_point_of(graph, 0.02, 0.5));
  EXPECT_NE(dynamic_cast<HKE_Single_Coordinate_Graph_Editor *>(shown_editor()), nullptr) << console;
  EXPECT_EQ(main_title(), own);
  EXPECT_EQ(strip->get_HK_control_behavior(), editor->get_HKE_tab_menu());
  EXPECT_TRUE(strip_draws());
}

// The strip above the inspector's page shows the titles of the inspected
// graphic's tabs, the shown one chosen; a click on another title shows
// that tab.
TEST_F(Web_Inspector_Pages, TheStripShowsTheTabsTitlesAndAClickOnOneShowsItsTab) {
  ASSERT_TRUE(open_sample_graph());
  KOT_Graphic_Master *graph = first_of_kind<HK_Single_Coordinate_Graph>();
  ASSERT_NE(graph, nullptr);
  const std::string shown = click(page_point_of(graph, 0.02, 0.5));
  auto *editor = dynamic_cast<HKE_Single_Coordinate_Graph_Editor *>(shown_editor());
  ASSERT_NE(editor, nullptr) << console;
  HK_Graphic_Inspector_Window *window = inspector();
  ASSERT_NE(window, nullptr);
  HK_Group_Control_Qualifier *tabs = editor->get_HKE_tab_menu();
  ASSERT_NE(tabs, nullptr);
  // The editor's tab menu runs the strip's tab selector, one titled
  // segment per tab, the first chosen.
  auto *strip = dynamic_cast<HK_Public_Graphic_Interface *>(window->get_HK_tabloid_selector_control());
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->get_HK_control_behavior(), tabs);
  ASSERT_EQ(tabs->get_HK_member_count(), 2u);
  std::string titles;
  for (uint32_t i = 0; i < tabs->get_HK_member_count(); ++i) {
    auto *segment = dynamic_cast<HK_Button_Behavior *>(tabs->HK_member_behavior_at_context(i, nullptr));
    ASSERT_NE(segment, nullptr);
    KOF_Widestring *title = segment->HK_primary_title(nullptr);
    titles += (i ? "," : "") + (title ? title->KOF_utf8_value() : std::string());
  }
  EXPECT_EQ(titles, "Metrics,Legend");
  EXPECT_EQ(tabs->get_HK_stored_selected_index(), 0u);
  for (const char *title : {">Metrics<", ">Legend<"}) EXPECT_NE(shown.find(title), std::string::npos) << title;
  // The segments lie side by side, inside the strip's page.
  KOT_Graphic_Master *first = tabs->HK_member_behavior_at_context(0, nullptr)->get_HK_control_graphic();
  KOT_Graphic_Master *second = tabs->HK_member_behavior_at_context(1, nullptr)->get_HK_control_graphic();
  ASSERT_TRUE(first && second && first->bounds_part && second->bounds_part);
  EXPECT_NEAR(first->bounds_part->bounds.reference.maximum.x, second->bounds_part->bounds.reference.minimum.x, 1);
  // A click on "Legend" shows the second tab.
  ZQ_Root *metrics_view = editor->get_KOT_current_tab_view();
  const Page_Point legend = page_point_of(second, 0.5, 0.5);
  ASSERT_FALSE(legend.view.empty());
  click(legend);
  EXPECT_EQ(tabs->get_HK_stored_selected_index(), 1u);
  ASSERT_NE(editor->get_KOT_tab_views(), nullptr);
  ASSERT_GE(editor->get_KOT_tab_views()->length, 2u);
  EXPECT_EQ(editor->get_KOT_current_tab_view(), editor->get_KOT_tab_views()->elements[1]);
  EXPECT_NE(editor->get_KOT_current_tab_view(), metrics_view);
  EXPECT_EQ(console.find("Need to"), std::string::npos) << console;
}

// The shape inspector's Stroke well opens the colour panel beside it,
// its controls titled and showing the line's colour; a click in the
// spectrum gives the line that colour at once, in the page the reply
// draws, as one step of the page's history; the panel stays open, and
// Control-Z takes the colour back.
TEST_F(Web_Inspector_Pages, TheStrokeWellsColourPanelGivesTheLineTheSpectrumsColour) {
  HK_color_selector_class_setup(1);
  KOT_Graphic_Master *line = first_of_kind<HK_Line>();
  ASSERT_NE(line, nullptr);
  HK_Graphic_Attributes *attributes = attributes_of(line);
  ASSERT_TRUE(attributes && attributes->get_HK_stroke_color());
  const KOT_Color_Record before = attributes->get_HK_stroke_color()->color;
  click(page_point_of(line, 0.5, 0.5));
  auto *editor = dynamic_cast<HKE_Basic_Graphic_Editor *>(shown_editor());
  ASSERT_NE(editor, nullptr) << console;
  auto *well_graphic = dynamic_cast<HK_Public_Graphic_Interface *>(editor->stroke_color_well);
  auto *well = well_graphic ? dynamic_cast<HK_Color_Well_Behavior *>(well_graphic->get_HK_control_behavior()) : nullptr;
  ASSERT_NE(well, nullptr);
  const std::string opened = click(page_point(editor->stroke_color_well, 0.5, 0.5));
  auto *panel = dynamic_cast<HK_Color_Selector *>(well->get_HK_pending_selector());
  ASSERT_NE(panel, nullptr) << console;
  EXPECT_EQ(well->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_OPEN));
  // The panel's page: its pop-ups show their chosen items, the revert
  // button and the component rows their titles, the fields the colour.
  for (const char *title : {">Spectrum<", ">Revert<", ">RGB<", ">Percent<", ">Red<", ">Green<", ">Blue<", ">Alpha<"})
    EXPECT_NE(opened.find(title), std::string::npos) << title;
  EXPECT_EQ(field_text(panel->component_fields[1]), "50");
  EXPECT_EQ(field_text(panel->name_field), "Unaffiliated Color");
  // A click in the spectrum.
  const uint32_t steps = line->get_KOT_edit_part()->KOT_history_step_count();
  const Page_Point spectrum = page_point(panel->spectrum, 0.3, 0.3);
  ASSERT_EQ(spectrum.view, "HK_Color_Selector1");
  const std::string drawn = click(spectrum);
  const KOT_Color_Record picked = attributes->get_HK_stroke_color()->color;
  EXPECT_FALSE(KOT_color_records_are_equal(&picked, &before)) << console;
  EXPECT_TRUE(KOT_color_records_are_equal(&picked, &well->color));
  EXPECT_EQ(line->get_KOT_edit_part()->KOT_history_step_count(), steps + 1);
  // The page draws the line in it (a colour of doubled digits written
  // short).
  const int rgb[3] = {int(std::lround(picked.component_1 * 255)), int(std::lround(picked.component_2 * 255)),
                      int(std::lround(picked.component_3 * 255))};
  char stroke[32];
  std::snprintf(stroke, sizeof stroke, "stroke=\"#%02x%02x%02x\"", rgb[0], rgb[1], rgb[2]);
  if (rgb[0] % 17 == 0 && rgb[1] % 17 == 0 && rgb[2] % 17 == 0)
    std::snprintf(stroke, sizeof stroke, "stroke=\"#%x%x%x\"", rgb[0] / 17, rgb[1] / 17, rgb[2] / 17);
  EXPECT_NE(drawn.find(stroke), std::string::npos) << stroke;
  // The panel stays open for the next pick.
  EXPECT_EQ(well->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_OPEN));
  EXPECT_EQ(well->get_HK_pending_selector(), panel);
  // One Control-Z: the line's colour as it was.
  press("90", true);
  const KOT_Color_Record undone = attributes->get_HK_stroke_color()->color;
  EXPECT_TRUE(KOT_color_records_are_equal(&undone, &before)) << console;
  EXPECT_EQ(console.find("Need to"), std::string::npos) << console;
}

// The Stroke well of the first line of the shown page, the line clicked
// so that the inspector shows it; nullptr when there is none.
struct Stroke_Well {
  KOT_Graphic_Master *line = nullptr;
  HKE_Basic_Graphic_Editor *editor = nullptr;
  HK_Color_Well_Behavior *well = nullptr;
};

Stroke_Well show_stroke_well(Web_Inspector_Pages &pages) {
  Stroke_Well found;
  found.line = pages.first_of_kind<HK_Line>();
  if (!found.line) return found;
  pages.click(page_point_of(found.line, 0.5, 0.5));
  found.editor = dynamic_cast<HKE_Basic_Graphic_Editor *>(pages.shown_editor());
  auto *graphic = found.editor ? dynamic_cast<HK_Public_Graphic_Interface *>(found.editor->stroke_color_well) : nullptr;
  found.well = graphic ? dynamic_cast<HK_Color_Well_Behavior *>(graphic->get_HK_control_behavior()) : nullptr;
  return found;
}

// The account's book is the same for every session of the account: a
// session that ends or is taken over (a logout, a login again from a new
// page) while the colour panel is open on its Stroke well ends the panel's
// session on the well, so the next session's click on the well opens a
// working panel, whose spectrum recolours the line.
void expect_next_session_well_works(Web_Inspector_Pages &pages, bool logout_first) {
  HK_color_selector_class_setup(1);
  ASSERT_NE(pages.open_account_book(), nullptr) << pages.console;
  Stroke_Well first = show_stroke_well(pages);
  ASSERT_NE(first.well, nullptr) << pages.console;
  pages.click(page_point(first.editor->stroke_color_well, 0.5, 0.5));
  ASSERT_EQ(first.well->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_OPEN)) << pages.console;
  ASSERT_NE(pages.log_in_again(logout_first), nullptr) << pages.console;
  ASSERT_NE(pages.open_account_book(), nullptr) << pages.console;
  Stroke_Well next = show_stroke_well(pages);
  ASSERT_NE(next.well, nullptr) << pages.console;
  EXPECT_EQ(next.well->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_NONE));
  pages.click(page_point(next.editor->stroke_color_well, 0.5, 0.5));
  auto *panel = dynamic_cast<HK_Color_Selector *>(next.well->get_HK_pending_selector());
  ASSERT_NE(panel, nullptr) << pages.console;
  EXPECT_EQ(next.well->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_OPEN));
  EXPECT_EQ(panel->get_HK_client_well(), next.well);
  HK_Graphic_Attributes *attributes = attributes_of(next.line);
  ASSERT_TRUE(attributes && attributes->get_HK_stroke_color());
  const KOT_Color_Record before = attributes->get_HK_stroke_color()->color;
  const Page_Point spectrum = page_point(panel->spectrum, 0.3, 0.3);
  ASSERT_FALSE(spectrum.view.empty());
  pages.click(spectrum);
  const KOT_Color_Record picked = attributes->get_HK_stroke_color()->color;
  EXPECT_FALSE(KOT_color_records_are_equal(&picked, &before)) << pages.console;
  EXPECT_TRUE(KOT_color_records_are_equal(&picked, &next.well->color));
  EXPECT_EQ(next.well->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_OPEN));
  EXPECT_EQ(pages.console.find("Need to"), std::string::npos) << pages.console;
}

TEST_F(Web_Inspector_Pages, AColourPanelLeftOpenAtLogoutLeavesTheWellWorkingForTheNextSession) {
  expect_next_session_well_works(*this, true);
}

TEST_F(Web_Inspector_Pages, AColourPanelLeftOpenLeavesTheWellWorkingForASessionThatTakesOver) {
  expect_next_session_well_works(*this, false);
}

// A press and release at the point with no move before it, as the browser
// sends a click where the pointer already rests; the reply to the release.
std::string press_in_place(Web_Inspector_Pages &pages, const Page_Point &at) {
  std::string reply;
  for (const char *operation : {"mousedown", "mouseup"})
    reply = pages.serve({{"operation", operation}, {"token", pages.token}, {"document_name", "0"}, {"view_name", at.view},
                         {"x", at.x}, {"y", at.y}, {"button", "0"}, {"ts", std::to_string(pages.ts += 100)}});
  return reply;
}

// Escape closes the colour panel, sending nothing to the well, so the next
// click on the well, the pointer resting where it was, opens the panel
// again; a click on the well while its panel is open only closes it, and
// the click after that opens it.
TEST_F(Web_Inspector_Pages, AClickOnTheStrokeWellAfterEscapeClosedItsPanelOpensThePanelAgain) {
  HK_color_selector_class_setup(1);
  Stroke_Well shown = show_stroke_well(*this);
  ASSERT_NE(shown.well, nullptr) << console;
  const Page_Point well_at = page_point(shown.editor->stroke_color_well, 0.5, 0.5);
  click(well_at);
  auto *panel = dynamic_cast<HK_Color_Selector *>(shown.well->get_HK_pending_selector());
  ASSERT_NE(panel, nullptr) << console;
  // Escape as the browser sends it (no view named: the key goes to the
  // window's first responder, the panel).
  for (const char *operation : {"keydown", "keyup"})
    serve({{"operation", operation}, {"token", token}, {"document_name", "0"}, {"view_name", "null"},
           {"key", "00000027"}, {"ts", std::to_string(ts += 100)}});
  ASSERT_FALSE(panel->KOT_is_presented()) << console;
  EXPECT_EQ(shown.well->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_NONE));
  press_in_place(*this, well_at);
  EXPECT_EQ(shown.well->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_OPEN)) << console;
  ASSERT_EQ(shown.well->get_HK_pending_selector(), panel);
  EXPECT_TRUE(panel->KOT_is_presented());
  EXPECT_EQ(panel->get_HK_client_well(), shown.well);
  // A click on the well closes its open panel and opens nothing.
  press_in_place(*this, well_at);
  EXPECT_FALSE(panel->KOT_is_presented());
  EXPECT_EQ(shown.well->get_HK_pending_selector(), nullptr);
  EXPECT_EQ(shown.well->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_NONE));
  // The next one opens it.
  press_in_place(*this, well_at);
  EXPECT_TRUE(panel->KOT_is_presented());
  EXPECT_EQ(shown.well->get_HK_panel_session_state(), uint32_t(HK_PANEL_SESSION_OPEN));
  EXPECT_EQ(console.find("Need to"), std::string::npos) << console;
}

}  // namespace web_inspector_test


namespace web_inspector_test {

// ---- Hostile values ----

namespace {

// The refusal was told: its message reached the session's console and the
// alert that says why is in the session's window, drawn in the page the
// reply holds; the alert is closed again so that the next refusal is told
// anew.
bool refusal_told(KOT_Document *document, const std::string &console, const std::string &page) {
  auto *selectors = document ? dynamic_cast<KOT_Selector_Manager *>(document->get_KOT_attachment_list()) : nullptr;
  ZQ_Class *alert_class = KOT_Alert_Selector::get_KOT_implementation_class();
  auto *alert = selectors && alert_class
                    ? dynamic_cast<KOT_Alert_Selector *>(
                          selectors->KOT_selector_of_class_variant(alert_class, KOT_ENTRY_REFUSED_ALERT_VARIANT))
                    : nullptr;
  const bool presented = alert && alert->get_KOT_is_presented();
  if (presented) alert->KOT_close_panel();
  return presented && console.find("; the field keeps its value.") != std::string::npos &&
         page.find(std::string(">") + KOT_ENTRY_REFUSED_TITLE + "<") != std::string::npos &&
         page.find("the field keeps its value.") != std::string::npos;
}

// The book's files, whole, in bytes.
uintmax_t book_bytes(const fs::path &book) {
  uintmax_t bytes = 0;
  for (const auto &entry : fs::recursive_directory_iterator(book))
    if (entry.is_regular_file()) bytes += entry.file_size();
  return bytes;
}

const std::string k_long_text(100 * 1024, '7');

}  // namespace

// Hostile values typed into the number fields of the page, shape (stroke,
// dash) and graph inspectors, as a browser sends them: each is refused by
// the one entry rule (the field shows the object's value again, an alert
// in the page says why, the object keeps its value) or taken within what
// the object can hold; no field takes NaN or infinity. The page is drawn
// after each, and the book is saved and opens again.
TEST_F(Web_Inspector_Pages, HostileValuesInNumberFieldsAreRefusedOrClampedByTheEntryRule) {
  // The engine's alert panels, as the program's start-up installs them.
  HK_engine_selector_panels_class_setup(1);
  struct Value_Case {
    std::string text;
    bool taken_by_any;      // a field of any number takes it
    bool taken_by_extent;   // a width or margin takes it
  };
  const Value_Case values[] = {
      {"NaN", false, false},     {"nan", false, false},    {"inf", false, false},     {"-Infinity", false, false},
      {"1e308", false, false},   {"-1e308", false, false}, {"1e400", false, false},   {"4.9e-324", true, true},
      {"-1", true, false},       {k_long_text, false, false}, {"1\x01\x02", false, false},
      {"<b>2</b>", false, false}, {"", false, false},       {"12abc", false, false},   {"3", true, true}};
  KOT_Graphic_Master *line = first_of_kind<HK_Line>();
  ASSERT_NE(line, nullptr);
  HK_Graphic_Attributes *attributes = attributes_of(line);
  ASSERT_NE(attributes, nullptr);
  click(page_point_of(line, 0.5, 0.5));
  auto *shape = dynamic_cast<HKE_Basic_Graphic_Editor *>(shown_editor());
  ASSERT_NE(shape, nullptr) << console;
  struct Field_Case {
    const char *name;
    ZQ_Root *outlet;
    bool extent;
    std::function<double()> value;
  };
  const std::vector<Field_Case> shape_fields = {
      {"stroke_width_text_field", shape->stroke_width_text_field, true, [&] { return double(attributes->get_HK_line_width()); }},
      {"dash_phase_text_field", shape->dash_phase_text_field, false, [&] { return double(attributes->get_HK_dash_phase()); }}};
  auto run = [&](HKE_Editor *editor, const Field_Case &field) {
    for (const Value_Case &value : values) {
      SCOPED_TRACE(std::string(field.name) + " <- \"" + value.text.substr(0, 20) + "\"");
      const std::string before = field_text(field.outlet);
      const double held = field.value();
      const std::string drawn = enter(editor, field.name, value.text);
      const bool taken = field.extent ? value.taken_by_extent : value.taken_by_any;
      const double now = field.value();
      EXPECT_TRUE(std::isfinite(now)) << now;
      EXPECT_FALSE(drawn.empty());
      if (taken) {
        EXPECT_FALSE(refusal_told(document(), console, drawn)) << console;
        if (value.text == "4.9e-324") {
          EXPECT_EQ(now, 0);
        }
        if (value.text == "-1") {
          EXPECT_EQ(now, -1);
        }
      } else {
        EXPECT_EQ(now, held);
        EXPECT_EQ(field_text(field.outlet), before);
        EXPECT_TRUE(refusal_told(document(), console, drawn)) << console << drawn.substr(0, 400);
      }
      for (const char *word : {"NaN", "Inf"}) {
        const size_t at = drawn.find(word);
        EXPECT_EQ(at, std::string::npos) << drawn.substr(at > 300 ? at - 300 : 0, 400);
      }
    }
  };
  for (const Field_Case &field : shape_fields) run(shape, field);
  // The page's margin and width, with nothing selected.
  click(Page_Point{"main", "300", "20"});
  auto *view_editor = dynamic_cast<HKE_Graphic_View_Editor *>(shown_editor());
  ASSERT_NE(view_editor, nullptr) << console;
  HK_Page_Layer *page = view_editor->get_HKE_page_layer();
  ASSERT_NE(page, nullptr);
  run(view_editor, {"margin_left_offset_text_field", view_editor->margin_left_field, true,
                    [&] { return page->get_HK_page_margins().minimum.x; }});
  click(page_point_of(line, 0.5, 0.5));
  // A dash pattern typed with lengths no stroke can hold keeps the others.
  shape = dynamic_cast<HKE_Basic_Graphic_Editor *>(shown_editor());
  ASSERT_NE(shape, nullptr);
  enter(shape, "dash_text_field", "4 nan inf 1e308 -2 6");
  KOF_Float_Array *dash = attributes->get_HK_line_dash();
  ASSERT_NE(dash, nullptr);
  EXPECT_GE(dash->length, 2u);
  for (uint32_t i = 0; i < dash->length; ++i) {
    EXPECT_TRUE(std::isfinite(dash->elements[i])) << i;
    EXPECT_GE(dash->elements[i], 0) << i;
    EXPECT_LE(dash->elements[i], KOT_ENTRY_GEOMETRY_LIMIT) << i;
  }
  // Saved and opened again: the book reads, its line as left.
  KOT_Document *shown = document();
  ASSERT_NE(shown, nullptr);
  const fs::path own = name_account_book(shown, "desk");
  ASSERT_FALSE(own.empty());
  ::testing::internal::CaptureStdout();
  const uint8_t saved = shown->KOTN_save_document();
  const std::string save_output = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(saved) << console << save_output;
  auto *manager = dynamic_cast<KOT_Document_Manager *>(session->get_KOT_document_manager());
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  fs::copy(own, fs::path(root.path()) / "again.zqibook", fs::copy_options::recursive);
  file->KOF_set_path_text((fs::path(root.path()) / "again.zqibook").c_str());
  ::testing::internal::CaptureStdout();
  KOT_Document *reopened = manager->KOTN_make_standard_document_placement(file.get(), 2);
  ::testing::internal::GetCapturedStdout();
  ASSERT_NE(reopened, nullptr);
  test_show_web_page(delegate.get(), record.get(), token, 1280, 900, std::to_string(ts += 100), &console);
  KOT_Graphic_Master *again = first_of_kind<HK_Line>();
  ASSERT_NE(again, nullptr);
  ASSERT_NE(attributes_of(again), nullptr);
  EXPECT_TRUE(std::isfinite(attributes_of(again)->get_HK_line_width()));
  EXPECT_GE(attributes_of(again)->get_HK_line_width(), 0);
  EXPECT_LE(attributes_of(again)->get_HK_line_width(), KOT_ENTRY_GEOMETRY_LIMIT);
  EXPECT_TRUE(std::isfinite(attributes_of(again)->get_HK_dash_phase()));
}

// Hostile texts typed into the label's text field: a 100 kB text is cut to
// the entry limit, control characters are left out, markup is taken as
// text and drawn escaped, so the page stays whole.
TEST_F(Web_Inspector_Pages, HostileTextsInTheLabelsFieldAreCutCleanedAndDrawnEscaped) {
  KOT_Graphic_Master *label = first_of_kind<HK_Label>();
  ASSERT_NE(label, nullptr);
  auto *source = dynamic_cast<HK_Label_Source *>(label->source_part);
  ASSERT_NE(source, nullptr);
  click(page_point_of(label, 0.5, 0.5));
  auto *editor = dynamic_cast<HKE_Label_Editor *>(shown_editor());
  ASSERT_NE(editor, nullptr) << console;
  enter(editor, "label_widestring_text_field", k_long_text);
  EXPECT_EQ(source->get_HK_text()->length, KOT_ENTRY_TEXT_LIMIT);
  enter(editor, "label_widestring_text_field", "a\x01\x1b[31mb\x7f");
  for (uint32_t i = 0; i < source->get_HK_text()->length; ++i) {
    const uint32_t c = source->get_HK_text()->characters[i];
    EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c < 0xA0)) << i;
  }
  const std::string drawn = enter(editor, "label_widestring_text_field", "<script>alert(1)</script>&");
  EXPECT_EQ(source->get_HK_text()->KOF_utf8_value(), "<script>alert(1)</script>&");
  EXPECT_EQ(drawn.find("<script>alert(1)"), std::string::npos);
  EXPECT_NE(drawn.find("&lt;script&gt;alert(1)&lt;/script&gt;&amp;"), std::string::npos) << drawn.substr(0, 800);
}

// A session's history stays within its bound (here 40 steps and 48 kB,
// set as the settings are): hundreds of edits through the inspector as a
// browser sends them keep at most the bound, the newest edits still undo
// one by one, and the saved book does not grow with the edits made.
TEST_F(Web_Inspector_Pages, ASessionsHistoryStaysWithinItsBoundAndTheSavedBookDoesNotGrowWithIt) {
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  ASSERT_NE(defaults, nullptr);
  ZQ_Ref<KOF_String> steps_key(KOF_new_string(DRU_WEB_HISTORY_STEPS_KEY));
  ZQ_Ref<KOF_String> bytes_key(KOF_new_string(DRU_WEB_HISTORY_BYTES_KEY));
  defaults->KOF_set_double_for_key(40, steps_key.get());
  defaults->KOF_set_double_for_key(48 * 1024, bytes_key.get());
  struct Restore {
    KOF_User_Defaults *defaults;
    KOF_String *a, *b;
    ~Restore() {
      defaults->KOF_remove_object_for_key(a);
      defaults->KOF_remove_object_for_key(b);
    }
  } restore{defaults, steps_key.get(), bytes_key.get()};
  KOT_Graphic_Master *line = first_of_kind<HK_Line>();
  ASSERT_NE(line, nullptr);
  HK_Graphic_Attributes *attributes = attributes_of(line);
  click(page_point_of(line, 0.5, 0.5));
  auto *editor = dynamic_cast<HKE_Basic_Graphic_Editor *>(shown_editor());
  ASSERT_NE(editor, nullptr) << console;
  KOT_Document *shown = document();
  auto *view = dynamic_cast<KOT_View_Master *>(shown->get_KOT_page_widget());
  auto *page = dynamic_cast<HK_Page_Layer *>(view ? view->get_KOT_page_layer() : nullptr);
  ASSERT_NE(page, nullptr);
  auto *root_layer = dynamic_cast<KOT_Graphic_Master *>(page->get_HK_root_layer());
  ASSERT_NE(root_layer, nullptr);
  KOT_Graphic_Edit *history = root_layer->get_KOT_edit_part();
  const fs::path own = name_account_book(shown, "desk");
  ASSERT_FALSE(own.empty());
  uintmax_t saved_at_half = 0;
  const int edits = 600;
  for (int i = 1; i <= edits; ++i) {
    enter(editor, "stroke_width_text_field", std::to_string(1 + i % 7));
    ASSERT_LE(history->KOT_history_step_count(), 40u);
    ASSERT_LE(history->KOT_history_command_count(KOT_HISTORY_BYTE_COUNT, 0), 48u * 1024u);
    if (i == edits / 2) {
      ::testing::internal::CaptureStdout();
      ASSERT_TRUE(shown->KOTN_save_document());
      ::testing::internal::GetCapturedStdout();
      saved_at_half = book_bytes(own);
    }
  }
  EXPECT_GT(line->get_KOT_edit_part()->KOT_history_step_count(), 0u);
  EXPECT_LE(line->get_KOT_edit_part()->KOT_history_step_count(), 40u * DRU_WEB_HISTORY_RECORDING_FACTOR);
  // The newest edits undo one by one: 600 % 7 + 1 = 5, then 4, 3.
  EXPECT_EQ(attributes->get_HK_line_width(), 1 + edits % 7);
  for (int back = 1; back <= 3; ++back) {
    press("90", true);
    EXPECT_EQ(attributes->get_HK_line_width(), 1 + (edits - back) % 7) << back << console;
  }
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(shown->KOTN_save_document());
  ::testing::internal::GetCapturedStdout();
  EXPECT_LT(double(book_bytes(own)), 1.25 * double(saved_at_half)) << saved_at_half;
}

}  // namespace web_inspector_test

namespace web_inspector_test {

// Twenty thousand edits in one session with the default bound, through the
// inspector as a browser sends them: the page's history never holds more
// than the default steps and bytes, and the book saved after ten thousand
// edits and after twenty thousand is about as large (it carries the
// bounded history, not the edits made).
TEST_F(Web_Inspector_Pages, TwentyThousandEditsKeepTheHistoryWithinTheDefaultBound) {
  KOT_Graphic_Master *line = first_of_kind<HK_Line>();
  ASSERT_NE(line, nullptr);
  click(page_point_of(line, 0.5, 0.5));
  auto *editor = dynamic_cast<HKE_Basic_Graphic_Editor *>(shown_editor());
  ASSERT_NE(editor, nullptr) << console;
  KOT_Document *shown = document();
  auto *view = dynamic_cast<KOT_View_Master *>(shown->get_KOT_page_widget());
  auto *page = dynamic_cast<HK_Page_Layer *>(view ? view->get_KOT_page_layer() : nullptr);
  ASSERT_NE(page, nullptr);
  KOT_Graphic_Master *root_layer = page->get_HK_root_layer();
  ASSERT_NE(root_layer, nullptr);
  KOT_Graphic_Edit *history = root_layer->get_KOT_edit_part();
  const uint32_t steps = DRU_Web_Image_Maker::DRU_history_steps_setting();
  const uint32_t bytes = DRU_Web_Image_Maker::DRU_history_bytes_setting();
  EXPECT_EQ(steps, uint32_t(DRU_WEB_DEFAULT_HISTORY_STEPS));
  EXPECT_EQ(bytes, uint32_t(DRU_WEB_DEFAULT_HISTORY_BYTES));
  const fs::path own = name_account_book(shown, "desk");
  ASSERT_FALSE(own.empty());
  uintmax_t saved_at_half = 0;
  uint32_t most_held = 0;
  // Twenty thousand in the plain build; under the sanitizers, where each
  // edit takes several times longer, two thousand still pass the bound of
  // a thousand steps twice over.
  const int edits = ZQ_TEST_SANITIZED ? 2000 : 20000;
  for (int i = 1; i <= edits; ++i) {
    enter(editor, "stroke_width_text_field", std::to_string(1 + i % 9));
    const uint32_t held = history->KOT_history_command_count(KOT_HISTORY_BYTE_COUNT, 0);
    if (held > most_held) most_held = held;
    ASSERT_LE(held, bytes) << i;
    ASSERT_LE(history->KOT_history_step_count(), steps) << i;
    ASSERT_LE(line->get_KOT_edit_part()->KOT_history_step_count(), steps + 4 * history->KOT_history_step_count()) << i;
    if (i == edits / 2) {
      ::testing::internal::CaptureStdout();
      ASSERT_TRUE(shown->KOTN_save_document());
      ::testing::internal::GetCapturedStdout();
      saved_at_half = book_bytes(own);
    }
  }
  EXPECT_GT(most_held, 0u);
  EXPECT_EQ(attributes_of(line)->get_HK_line_width(), 1 + edits % 9);
  press("90", true);
  EXPECT_EQ(attributes_of(line)->get_HK_line_width(), 1 + (edits - 1) % 9) << console;
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(shown->KOTN_save_document());
  ::testing::internal::GetCapturedStdout();
  EXPECT_LT(double(book_bytes(own)), 1.1 * double(saved_at_half)) << saved_at_half;
}

}  // namespace web_inspector_test

namespace web_inspector_test {

// The graph's Metrics page (the x axis's range fields) takes the same rule:
// NaN, infinities and numbers past what an axis can hold are refused, the
// field shows the axis's maximum again and the page says why; a number is
// taken and Apply makes it the axis's maximum.
TEST_F(Web_Inspector_Pages, TheGraphsMetricsFieldsRefuseHostileValuesByTheEntryRule) {
  HK_engine_selector_panels_class_setup(1);
  KOT_Graphic_Master *graph = nullptr;
  HKE_Single_Coordinate_Graph_Editor *editor = nullptr;
  ASSERT_NO_FATAL_FAILURE(inspect_sample_graph(&graph, &editor));
  auto *axis_page = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(editor->x_axis_surrogate);
  ASSERT_NE(axis_page, nullptr);
  auto *axis = dynamic_cast<HK_Axis_Source *>(static_cast<HK_Single_Coordinate_Graph *>(graph)->get_HK_x_axis()->source_part);
  ASSERT_NE(axis, nullptr);
  KOF_String *registry = axis_page->get_HKE_control_registry()->get_KOT_registry_name();
  auto type = [&](const std::string &text) {
    return serve({{"operation", "form"}, {"token", token}, {"document_name", "0"},
                  {"controller_name", KOF_text(registry)}, {"registration_name", "maximum_text_field"},
                  {"text_value", text}, {"enter_type", "3"}, {"key", ""}, {"ts", std::to_string(ts += 100)}});
  };
  const std::string before = field_text(axis_page->maximum_field);
  const double maximum = axis->get_HK_axis_maximum();
  for (const std::string text : {"NaN", "inf", "-Infinity", "1e308", "1e400", "", "12abc", "<i>4</i>"}) {
    SCOPED_TRACE(text);
    const std::string drawn = type(text);
    EXPECT_EQ(field_text(axis_page->maximum_field), before);
    EXPECT_EQ(axis->get_HK_axis_maximum(), maximum);
    EXPECT_TRUE(refusal_told(document(), console, drawn)) << console;
  }
  type("20");
  EXPECT_EQ(field_text(axis_page->maximum_field), "20");
  EXPECT_FALSE(refusal_told(document(), console, ""));
  const Page_Point apply = page_point(axis_page->apply_button, 0.5, 0.5);
  ASSERT_FALSE(apply.view.empty());
  click(apply);
  EXPECT_EQ(axis->get_HK_axis_maximum(), 20) << console;
  EXPECT_TRUE(std::isfinite(axis->get_HK_axis_minimum()));
}

}  // namespace web_inspector_test
