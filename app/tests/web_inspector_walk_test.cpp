// Every inspector page of every kind of the sample books, as a browser
// user reaches them: a click on a graphic of each kind, each page of the
// inspector's menu, each tab of the page's strip; every page shows its
// controls with their titles and values.
#include "app/tests/web_inspector_support.h"
#include "app/tests/web_inspector_walk_support.h"

#include "depthgraph_editors/graph/rpe_perspective_graph_inspector.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/graph/rp_depth_graph_edit.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/panels/hk_graphic_selector.h"
#include "engine/panels/hkfn_graphic_selector_cell.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/files/kof_compression.h"
#include "toolkit/kit/koi_image.h"

#include "editors/framework/hke_basic_graphic_editor.h"
#include "editors/framework/hke_editor.h"
#include "editors/shapes/hke_subgraphic_editors.h"
#include "engine/canvas/hk_tool_source.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/documents/hk_graphic_selector_base.h"
#include "engine/tables/hk_data_table.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/core/zq_runtime.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_linear_autoscaler.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/charts/hk_pie_chart_listing.h"
#include "engine/kinds/hk_group_container.h"
#include "engine/kinds/hk_image.h"
#include "platform/images/zqp_images.h"
#include "pageview/web/dru_web_user_facility.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace web_inspector_test {

using namespace web_inspector_walk;

struct Web_Inspector_Walk : Web_Inspector {
  void TearDown() override {
    click(Page_Point{"main", "300", "20"});
    Web_Inspector::TearDown();
  }
  HKE_Editor *shown_editor() {
    HK_Graphic_Inspector_Window *window = inspector();
    return window ? dynamic_cast<HKE_Editor *>(window->get_KOT_current_editor()) : nullptr;
  }
  // The book (a copy of the one the build wrote) opened in the session.
  bool open_book(const fs::path &from) {
    const fs::path to = fs::path(root.path()) / from.filename();
    std::error_code error;
    fs::remove_all(to, error);
    fs::copy(from, to, fs::copy_options::recursive, error);
    if (error) return false;
    auto *manager = dynamic_cast<KOT_Document_Manager *>(session->get_KOT_document_manager());
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(to.c_str());
    ::testing::internal::CaptureStdout();
    KOT_Document *opened = manager->KOTN_make_standard_document_placement(file.get(), 2);
    ::testing::internal::GetCapturedStdout();
    test_show_web_page(delegate.get(), record.get(), token, 1280, 900, std::to_string(ts += 100), &console);
    return opened && document() == opened;
  }
};

std::string main_item_title(HKE_Editor *editor, uint32_t index) {
  auto *menu = editor ? dynamic_cast<HK_Popup_Button_Qualifier *>(editor->get_KOT_main_popup()) : nullptr;
  HK_Control_Item *item = menu ? menu->HK_item_at_index(index) : nullptr;
  return item ? wide_text(item->get_HK_title()) : std::string();
}

uint32_t main_item_count(HKE_Editor *editor) {
  auto *menu = editor ? dynamic_cast<HK_Popup_Button_Qualifier *>(editor->get_KOT_main_popup()) : nullptr;
  return menu ? menu->get_HK_item_count() : 0;
}

std::string describe(const Shown_Page &page) {
  std::string text = std::to_string(page.valued()) + " controls; titles:";
  uint32_t shown = 0;
  for (const std::string &title : page.titles())
    if (shown++ < 6) text += " \"" + title + "\"";
  text += "; values:";
  shown = 0;
  for (const Shown_Control &control : page.controls)
    if (control.kind != Control_Kind::title && control.kind != Control_Kind::other && shown++ < 5)
      text += " " + (control.name.empty() ? std::string("?") : control.name) + "=\"" + control.value + "\"";
  const std::vector<std::string> blank = page.blank();
  if (!blank.empty()) {
    text += "; BLANK:";
    for (const std::string &name : blank) text += " " + name;
  }
  return text;
}

TEST_F(Web_Inspector_Walk, EveryPageOfEveryKindOfTheSampleBooksShowsItsControls) {
  const std::vector<fs::path> books = {fs::path(ZQ_SAMPLE_BOOKS) / "Sample.zqibook",
                                       fs::path(ZQ_SAMPLE_BOOKS) / "sample_graph.zqibook",
                                       fs::path(ZQ_SAMPLE_BOOKS) / "sample_table.zqibook",
                                       fs::path(ZQ_SAMPLE_BOOKS) / "sample_charts.zqibook",
                                       fs::path(ZQ_DEPTH_SAMPLE_BOOKS) / "sample_depth_graph.zqibook"};
  std::vector<std::string> empty_pages;
  uint32_t legend_tabs = 0, table_pages = 0, alignment_pages = 0;
  for (const fs::path &book : books) {
    ASSERT_TRUE(open_book(book)) << book << console;
    std::set<std::string> kinds;
    HK_Graphic_List *list = graphics();
    ASSERT_NE(list, nullptr);
    for (uint32_t g = 0; g < list->get_HK_graphic_count(); ++g) {
      KOT_Graphic_Master *graphic = list->HK_graphic_at_index(g);
      const std::string kind = graphic->get_KOF_class()->name;
      if (!kinds.insert(kind).second) continue;
      // The graphic clicked near its left edge, else in its middle.
      auto select_graphic = [&] {
        click(page_point_of(graphic, 0.02, 0.5));
        HKE_Editor *shown = shown_editor();
        if (!shown || shown->get_KOT_edited_object() != graphic) {
          click(page_point_of(graphic, 0.5, 0.5));
          shown = shown_editor();
        }
        return shown;
      };
      click(Page_Point{"main", "300", "20"});
      HKE_Editor *editor = select_graphic();
      const std::string who = book.stem().string() + " " + kind;
      if (!editor) {
        printf("| %s | (no inspector) |\n", who.c_str());
        continue;
      }
      const uint32_t pages = main_item_count(editor);
      for (uint32_t p = 0; p < std::max(pages, 1u); ++p) {
        const std::string page_title = main_item_title(editor, p);
        // A page that shows another graphic (a 3-D graph's plane) puts
        // that graphic's inspector in the window: the user clicks the
        // graphic again to reach its next page.
        if (inspector()->get_KOT_main_editor() != editor) select_graphic();
        ASSERT_EQ(inspector()->get_KOT_main_editor(), editor) << who << " / " << page_title;
        inspector()->KOT_select_tab_at_index(p);
        HKE_Editor *shown = shown_editor();
        HK_Group_Control_Qualifier *tabs = shown ? shown->get_HKE_tab_menu() : nullptr;
        const uint32_t tab_count = tabs ? tabs->get_HK_member_count() : 0;
        for (uint32_t t = 0; t < std::max(tab_count, 1u); ++t) {
          std::string tab_title;
          if (tab_count > 1) {
            auto *segment = dynamic_cast<HK_Button_Behavior *>(tabs->HK_member_behavior_at_context(t, nullptr));
            tab_title = segment ? wide_text(segment->HK_primary_title(nullptr)) : "?";
            click(page_point_of(segment ? segment->get_HK_control_graphic() : nullptr, 0.5, 0.5));
          }
          HKE_Editor *now = shown_editor();
          ZQ_Root *view = now ? (now->get_KOT_current_tab_view() ? now->get_KOT_current_tab_view() : now->get_KOT_current_page_view()) : nullptr;
          if (std::getenv("ZQ_WALK_DEBUG") && view) {
            auto *v = dynamic_cast<KOI_View *>(view);
            printf("view %s subviews %u hidden %d\n", view ? view->get_KOF_class()->name : "-", v ? v->KOI_subviews_count() : 0, v ? v->get_KOI_is_hidden() : -1);
            for (uint32_t k = 0; v && k < v->KOI_subviews_count(); ++k) printf("  sub %s\n", v->get_KOI_subviews()->elements[k]->get_KOF_class()->name);
          }
          const Shown_Page page = read_page(view);
          const std::string editor_class = now ? now->get_KOF_class()->name : "-";
          printf("| %s | %s%s%s | %s | %s |\n", who.c_str(), page_title.c_str(), tab_title.empty() ? "" : " / ",
                 tab_title.c_str(), editor_class.c_str(), describe(page).c_str());
          // The graph's Legend tab and the data table's store pop-ups show
          // their values whatever the rest of their pages show.
          auto value_of = [&](const std::string &name) {
            for (const Shown_Control &control : page.controls)
              if (control.name.size() >= name.size() &&
                  control.name.compare(control.name.size() - name.size(), name.size(), name) == 0)
                return control.value + "/" + std::to_string(control.items);
            return std::string("missing");
          };
          // The axis pages' counts are worked out from the axis, never left empty.
          if (tab_title == "Metrics" && editor_class.find("Graph_Editor") != std::string::npos)
            for (const char *count : {"tick_count_text_field", "subtick_count_text_field"})
              for (const Shown_Control &control : page.controls)
                if (control.name.size() >= strlen(count) &&
                    control.name.compare(control.name.size() - strlen(count), strlen(count), count) == 0) {
                  EXPECT_FALSE(control.value.empty()) << who << " " << control.name;
                }
          if (tab_title == "Legend" && editor_class.find("Graph_Editor") != std::string::npos) {
            ++legend_tabs;
            EXPECT_EQ(value_of("legend_type_pub"), "Paint Kind Symbols/3") << who;
            EXPECT_EQ(value_of("layer_pub"), "Data Foreground Layer/2") << who;
            EXPECT_EQ(value_of("legend_table"), "table/0") << who;
          }
          if (editor_class == "RPE_Table3D_Inspector" && tab_title == "Spreadsheet") {
            ++table_pages;
            EXPECT_NE(value_of("table_data_type_pub").find("/2"), std::string::npos) << who;
            EXPECT_NE(value_of("preconfigured_type_pub"), "missing") << who;
            EXPECT_EQ(value_of("preconfigured_type_pub").find(" /"), std::string::npos) << who;
            // No perspective graph to fill beside the table: no z column.
            EXPECT_EQ(value_of("z_column_index_pub").rfind("None/", 0), 0u) << who;
          }
          // The table's "Alignment" page is the alignment tool, showing the
          // layout of the table's cells.
          if (kind == "HK_Data_Table" && page_title == "Alignment") {
            ++alignment_pages;
            EXPECT_EQ(editor_class, "HKE_Alignment_Editor") << who;
            EXPECT_NE(value_of("alignment_type_pub").find("/3"), std::string::npos) << who;
            EXPECT_NE(value_of("fillin_type_pub").find("/4"), std::string::npos) << who;
          }
          // No kind of the sample books can be switched to another kind: no
          // page shows the subtype pop-up (an empty one would be there).
          EXPECT_EQ(value_of("subtype_pub"), "missing") << who << " / " << page_title;
          const bool valued = page.valued() > 0 && page.blank().empty();
          if (!valued) empty_pages.push_back(who + " / " + page_title + " / " + tab_title);
        }
      }
    }
  }
  std::string listed;
  for (const std::string &page : empty_pages) listed += "\n  " + page;
  EXPECT_TRUE(empty_pages.empty()) << "pages without values:" << listed;
  EXPECT_GE(legend_tabs, 2u);
  EXPECT_GE(table_pages, 1u);
  EXPECT_GE(alignment_pages, 1u);
}

}  // namespace web_inspector_test

namespace web_inspector_test {

// The palette's table tool chosen, a drag on an empty part of the page
// makes a data table that owns a store, shown in the table's inspector.
TEST_F(Web_Inspector_Walk, TheTableToolMakesADataTableWithADrag) {
  auto *shown = dynamic_cast<HK_Graphic_Document *>(document());
  ASSERT_NE(shown, nullptr);
  auto *selector = dynamic_cast<HK_Graphic_Selector_Base *>(shown->get_HK_graphic_selector());
  ASSERT_NE(selector, nullptr);
  HK_Graphic_List *list = graphics();
  ASSERT_NE(list, nullptr);
  const uint32_t before = list->get_HK_graphic_count();
  selector->HK_select_tool_index(HK_TOOL_FIRST_SLOT + 27);
  ASSERT_EQ(selector->get_HK_tool_class(), HK_Data_Table::KOF_class_record());
  uint64_t at = ts;
  auto send = [&](const char *operation, int x, int y) {
    serve({{"operation", operation}, {"token", token}, {"document_name", "0"}, {"view_name", "main"},
           {"x", std::to_string(x)}, {"y", std::to_string(y)}, {"button", "0"}, {"ts", std::to_string(at += 100)}});
  };
  send("mousemove", 300, 520);
  send("mousedown", 300, 520);
  send("mousemove", 400, 600);
  send("mousemove", 540, 680);
  send("mouseup", 540, 680);
  ts = at;
  ASSERT_EQ(list->get_HK_graphic_count(), before + 1) << console;
  auto *table = dynamic_cast<HK_Data_Table *>(list->HK_graphic_at_index(list->get_HK_graphic_count() - 1));
  ASSERT_NE(table, nullptr);
  auto *source = dynamic_cast<HK_Data_Table_Source *>(table->source_part);
  ASSERT_NE(source, nullptr);
  EXPECT_NE(source->get_HK_table_data(), nullptr);
  EXPECT_EQ(source->get_HK_owns_table_data(), 1);
  const KOT_Rectangle frame = table->bounds_part->bounds.graphic;
  EXPECT_GT(frame.maximum.x - frame.minimum.x, 100) << console;
}

}  // namespace web_inspector_test

namespace web_inspector_test {

// A pop-up whose items the template gives works as its inspector's: on a
// rectangle's Effects page, "Axial Linear" chosen in the gradient type
// pop-up gives the rectangle that gradient as one step of its history,
// which Control-Z takes back.
TEST_F(Web_Inspector_Walk, AGradientTypeChosenOnTheEffectsPageChangesTheShapeAndUndoes) {
  HK_Graphic_List *list = graphics();
  ASSERT_NE(list, nullptr);
  KOT_Graphic_Master *shape = nullptr;
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count() && !shape; ++i) {
    KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i);
    if (std::string(graphic->get_KOF_class()->name) != "HK_Circle") continue;
    click(page_point_of(graphic, 0.5, 0.5));
    HKE_Editor *editor = shown_editor();
    if (editor && editor->get_KOT_edited_object() == graphic) shape = graphic;
  }
  ASSERT_NE(shape, nullptr) << console;
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(shape->draw_part);
  auto *style = draw ? dynamic_cast<HK_Graphic_Style_Attributes *>(draw->get_HK_attributes()) : nullptr;
  ASSERT_NE(style, nullptr);
  const uint32_t before = style->get_HK_gradient_type();
  ASSERT_NE(before, 2u);
  HKE_Editor *main = shown_editor();
  uint32_t effects = main_item_count(main);
  for (uint32_t i = 0; i < main_item_count(main); ++i)
    if (main_item_title(main, i) == "Effects") effects = i;
  ASSERT_LT(effects, main_item_count(main));
  inspector()->KOT_select_tab_at_index(effects);
  HKE_Editor *page = shown_editor();
  ASSERT_NE(page, nullptr);
  ASSERT_STREQ(page->get_KOF_class()->name, "HKE_Effects_Editor");
  auto *basic = dynamic_cast<HKE_Basic_Graphic_Editor *>(page);
  ASSERT_NE(basic, nullptr);
  HK_Popup_Button_Qualifier *gradient = HK_outlet_popup(basic->gradient_type_popup);
  ASSERT_NE(gradient, nullptr);
  ASSERT_EQ(gradient->get_HK_item_count(), 10u);
  const uint32_t steps = shape->get_KOT_edit_part()->KOT_history_step_count();
  gradient->HK_select_item_at_index(1);
  gradient->HK_perform_action();
  EXPECT_EQ(style->get_HK_gradient_type(), 2u) << console;
  EXPECT_EQ(shape->get_KOT_edit_part()->KOT_history_step_count(), steps + 1);
  control_key("00100090");
  EXPECT_EQ(style->get_HK_gradient_type(), before) << console;
}

}  // namespace web_inspector_test

namespace web_inspector_test {

// Each perspective cell of the palette chosen, a drag on an empty part of
// the page makes a perspective graph there; the point map, scatter and
// volume cells put a graphic of their kind in its data layer. Each drag
// makes one graph more, over the ones before.
TEST_F(Web_Inspector_Walk, ThePerspectiveToolsMakeTheirKindsWithADrag) {
  auto *shown = dynamic_cast<HK_Graphic_Document *>(document());
  ASSERT_NE(shown, nullptr);
  auto *selector = dynamic_cast<HK_Graphic_Selector_Base *>(shown->get_HK_graphic_selector());
  ASSERT_NE(selector, nullptr);
  HK_Graphic_List *list = graphics();
  ASSERT_NE(list, nullptr);
  struct Case {
    uint32_t slot;
    const char *tool;
    const char *inside;  // the graphic in the new graph's data layer (none: nil)
  };
  const Case cases[] = {{23, "RP_Perspective_Graph", nullptr},
                        {24, "RP_Point_Map3D", "RP_Point_Map3D"},
                        {25, "RP_Scatter3D", "RP_Scatter3D"},
                        {26, "RP_Volume3D", "RP_Volume3D"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tool);
    const uint32_t before = list->get_HK_graphic_count();
    selector->HK_select_tool_index(HK_TOOL_FIRST_SLOT + c.slot);
    ASSERT_NE(selector->get_HK_tool_class(), nullptr);
    EXPECT_STREQ(selector->get_HK_tool_class()->name, c.tool);
    uint64_t at = ts;
    auto send = [&](const char *operation, int x, int y) {
      serve({{"operation", operation}, {"token", token}, {"document_name", "0"}, {"view_name", "main"},
             {"x", std::to_string(x)}, {"y", std::to_string(y)}, {"button", "0"}, {"ts", std::to_string(at += 100)}});
    };
    send("mousemove", 300, 520);
    send("mousedown", 300, 520);
    send("mousemove", 400, 600);
    send("mousemove", 540, 680);
    send("mouseup", 540, 680);
    ts = at;
    ASSERT_EQ(list->get_HK_graphic_count(), before + 1) << console;
    auto *graph = dynamic_cast<RP_Perspective_Graph *>(list->HK_graphic_at_index(list->get_HK_graphic_count() - 1));
    ASSERT_NE(graph, nullptr);
    const KOT_Rectangle frame = graph->bounds_part->bounds.graphic;
    EXPECT_GT(frame.maximum.x - frame.minimum.x, 100) << console;
    HK_Graphic_List *data = HK_graphic_list_of(graph->data_foreground_layer);
    ASSERT_NE(data, nullptr);
    if (c.inside) {
      ASSERT_EQ(data->get_HK_graphic_count(), 1u);
      EXPECT_STREQ(data->HK_graphic_at_index(0)->get_KOF_class()->name, c.inside);
    } else {
      EXPECT_EQ(data->get_HK_graphic_count(), 0u);
    }
  }
}

}  // namespace web_inspector_test

namespace web_inspector_test {

// Every cell of the palette has its tool's picture in its kind's bundle,
// light and dark: the selection and magnifier cells, each named slot (the
// perspective kinds' in their own library's bundle) and the first
// Dynamic Load slot.
TEST_F(Web_Inspector_Walk, EveryPaletteCellHasItsPictureInBothLooks) {
  auto *shown = dynamic_cast<HK_Graphic_Document *>(document());
  ASSERT_NE(shown, nullptr);
  auto *selector = dynamic_cast<HKFN_Graphic_Selector *>(shown->get_HK_graphic_selector());
  ASSERT_NE(selector, nullptr);
  uint32_t slots = 0;
  while (HK_default_tool_class_name_at(slots, nullptr)) ++slots;
  std::set<std::string> bundles;
  for (uint32_t number = 1; number <= HK_TOOL_FIRST_SLOT + slots + 2; ++number) {
    SCOPED_TRACE(number);
    uint32_t variant = 0;
    HK_Kind_Descriptor *descriptor =
        HKFN_Graphic_Selector_Cell_State::HKFN_descriptor_for_selector_cell_variant(selector, number, &variant);
    ASSERT_NE(descriptor, nullptr);
    bundles.insert(KOF_text(descriptor->get_HK_bundle_name()));
    // Read from the bundle's files (the shared facility's bundle loaders
    // may stand for another resources root an earlier test set).
    for (uint32_t theme : {0u, uint32_t(HK_THEME_DARK)}) {
      const std::string path = KOF_text(descriptor->HK_selector_image_path_for_at(variant, theme));
      ASSERT_GT(path.size(), 9u) << path;
      const std::string name = path.substr(5, path.size() - 9);
      const fs::path file = fs::path(ZENTRAC_RESOURCES_ROOT) / KOF_text(descriptor->get_HK_bundle_name()) /
                            "Resources" / (theme == HK_THEME_DARK ? "selection_images_dark" : "selection_images") /
                            (name + ".png");
      std::ifstream in(file, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ZQP_Bitmap picture;
      EXPECT_TRUE(ZQP_image_read(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), ZQP_IMAGE_PNG,
                                 &picture))
          << file;
    }
  }
  EXPECT_EQ(bundles.count("Quorvel_RP"), 1u);
}

}  // namespace web_inspector_test

namespace web_inspector_test {

// A well-formed PNG of one-bit grey pixels, all black, of any size (a
// few kilobytes however large the picture).
std::string walk_blank_png(uint32_t width, uint32_t height) {
  auto number = [](uint32_t v) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += char(v >> shift);
    return out;
  };
  auto chunk = [&number](const std::string &type, const std::string &data) {
    const std::string body = type + data;
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : body) {
      crc ^= byte;
      for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return number(uint32_t(data.size())) + body + number(crc ^ 0xFFFFFFFFu);
  };
  const size_t row = 1 + (size_t(width) + 7) / 8;
  ZQ_Ref<KOF_Bytes> rows((new KOF_Bytes)->KOF_init_with_length(uint32_t(row * height)));
  std::memset(rows->elements, 0, rows->length);
  ZQ_Ref<KOF_Bytes> packed((new KOF_Bytes)->KOF_init());
  if (KOF_compress_bytes_to_bytes(rows.get(), packed.get()) != 0) return std::string();
  const std::string header = number(width) + number(height) + std::string("\x01\x00\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
         chunk("IDAT", std::string(reinterpret_cast<const char *>(packed->elements), packed->length)) +
         chunk("IEND", "");
}

// The image tool's drag in a browser session asks the page for a file and
// places nothing yet; the file's PNG bytes become an image over the
// dragged box, as one step of the layer; files that cannot be placed
// (no picture, too many bytes, too many pixels, damaged) place nothing and
// say their own reason. (The browser test takes the step back.)
TEST_F(Web_Inspector_Walk, TheImageToolPlacesTheFileThePageSends) {
  auto *shown = dynamic_cast<HK_Graphic_Document *>(document());
  ASSERT_NE(shown, nullptr);
  auto *selector = dynamic_cast<HK_Graphic_Selector_Base *>(shown->get_HK_graphic_selector());
  ASSERT_NE(selector, nullptr);
  HK_Graphic_List *list = graphics();
  ASSERT_NE(list, nullptr);
  const uint32_t before = list->get_HK_graphic_count();
  uint64_t at = ts;
  auto send = [&](const char *operation, int x, int y) {
    return serve({{"operation", operation}, {"token", token}, {"document_name", "0"}, {"view_name", "main"},
                  {"x", std::to_string(x)}, {"y", std::to_string(y)}, {"button", "0"}, {"ts", std::to_string(at += 100)}});
  };
  auto drag = [&] {
    selector->HK_select_tool_index(HK_TOOL_FIRST_SLOT + 21);
    EXPECT_EQ(selector->get_HK_tool_class(), HK_Image::KOF_class_record());
    send("mousemove", 300, 520);
    send("mousedown", 300, 520);
    send("mousemove", 400, 600);
    send("mousemove", 460, 640);
    return send("mouseup", 460, 640);
  };
  const std::string asked = drag();
  EXPECT_EQ(list->get_HK_graphic_count(), before) << console;
  EXPECT_NE(session->DRU_file_request_number(), 0u) << console;
  EXPECT_NE(asked.find("dru_ask_file("), std::string::npos);
  ZQP_Bitmap bitmap;
  bitmap.width = 40;
  bitmap.height = 30;
  bitmap.pixels.assign(size_t(40) * 30 * 4, 200);
  std::vector<uint8_t> png;
  ASSERT_TRUE(ZQP_image_write(bitmap, ZQP_IMAGE_PNG, ZQP_Image_Write_Options{}, &png));
  serve({{"operation", "import"}, {"token", token}, {"document_name", "0"},
         {"file_input", std::string(png.begin(), png.end())}});
  ts = at;
  ASSERT_EQ(list->get_HK_graphic_count(), before + 1) << console;
  auto *image = dynamic_cast<HK_Image *>(list->HK_graphic_at_index(list->get_HK_graphic_count() - 1));
  ASSERT_NE(image, nullptr);
  auto *draw = dynamic_cast<HK_Image_Draw *>(image->draw_part);
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->get_HK_image_data_type(), 3u);
  EXPECT_EQ(draw->get_HK_image_size().x, 40);
  const KOT_Rectangle frame = image->bounds_part->bounds.graphic;
  EXPECT_NEAR(frame.maximum.x - frame.minimum.x, 160, 2) << console;
  EXPECT_NEAR(frame.maximum.y - frame.minimum.y, 120, 2) << console;
  EXPECT_EQ(session->DRU_file_request_number(), 0u);
  auto *edit = dynamic_cast<HK_Layer_Edit *>(image->get_KOT_owner_graphic()->edit_part);
  ASSERT_NE(edit, nullptr);
  ASSERT_GT(edit->KOT_history_step_count(), 0u);
  EXPECT_EQ(edit->get_KOT_history_titles()->elements[edit->KOT_history_step_count() - 1]->KOF_utf8_value(),
            std::string("Create Image"));
  EXPECT_EQ(image->edit_part->KOT_history_step_count(), 0u);
  // Files refused: nothing placed, the page's alert says the real reason.
  std::string damaged(png.begin(), png.end());
  for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 8; ++i) damaged[i] = char(~damaged[i]);
  const struct {
    const char *label;
    std::string file;
    std::string reason;
  } refusals[] = {
      {"words", "These are words, not a picture.\n", "is not a PNG, JPEG or SVG image"},
      {"over the byte limit", std::string(png.begin(), png.end()) + std::string(size_t(800) << 10, 'x'),
       "The chosen file is larger than " + std::to_string(session->get_KOT_import_byte_limit()) + " bytes"},
      {"a picture past the pixel budget", walk_blank_png(20000, 20000),
       "The chosen picture is 20000 x 20000 pixels, more than the 16777216 pixels a picture may have"},
      {"a damaged picture", damaged, "The chosen PNG image is damaged and cannot be read"},
  };
  for (const auto &refusal : refusals) {
    SCOPED_TRACE(refusal.label);
    at = ts;
    drag();
    const uint32_t placed = list->get_HK_graphic_count();
    console.clear();
    serve({{"operation", "import"}, {"token", token}, {"document_name", "0"}, {"file_input", refusal.file}});
    ts = at;
    EXPECT_EQ(graphics()->get_HK_graphic_count(), placed) << console;
    EXPECT_NE(console.find(refusal.reason), std::string::npos) << console;
    EXPECT_EQ(session->DRU_file_request_number(), 0u);
  }
}

}  // namespace web_inspector_test

namespace web_inspector_test {

// The 3-D graph's "Planes" tab as a browser user works it: its check boxes
// are titled with the planes and show which of them the graph draws, its
// focus pop-up has the graph's two data layers and six planes with the
// graph's focus chosen; a click on a check box shows or hides its plane
// (made when missing) as one Undo step, Control-Z on the page taking it
// back and the box showing the state again.
TEST_F(Web_Inspector_Walk, TheDepthGraphsPlanesTabShowsAndSwitchesItsPlanes) {
  ASSERT_TRUE(open_book(fs::path(ZQ_DEPTH_SAMPLE_BOOKS) / "sample_depth_graph.zqibook")) << console;
  HK_Graphic_List *list = graphics();
  ASSERT_NE(list, nullptr);
  RP_Perspective_Graph *graph = nullptr;
  for (uint32_t g = 0; g < list->get_HK_graphic_count() && !graph; ++g)
    graph = dynamic_cast<RP_Perspective_Graph *>(list->HK_graphic_at_index(g));
  ASSERT_NE(graph, nullptr);
  click(page_point_of(graph, 0.5, 0.5));
  auto *inspector = dynamic_cast<RPE_Perspective_Graph_Inspector *>(shown_editor());
  ASSERT_NE(inspector, nullptr) << console;
  HK_Group_Control_Qualifier *tabs = inspector->get_HKE_tab_menu();
  ASSERT_NE(tabs, nullptr);
  auto *planes_tab = dynamic_cast<HK_Button_Behavior *>(tabs->HK_member_behavior_at_context(1, nullptr));
  ASSERT_NE(planes_tab, nullptr);
  ASSERT_EQ(wide_text(planes_tab->HK_primary_title(nullptr)), "Planes");
  click(page_point_of(planes_tab->get_HK_control_graphic(), 0.5, 0.5));
  auto button_of = [](ZQ_Root *outlet) {
    auto *shown = dynamic_cast<HK_Public_Graphic_Interface *>(outlet);
    return shown ? dynamic_cast<HK_Button_Behavior *>(shown->get_HK_control_behavior()) : nullptr;
  };
  auto draws = [&](uint32_t kind) {
    KOT_Graphic_Master *plane = graph->RP_plane_of_kind(kind);
    return plane && plane->draw_part && plane->draw_part->get_KOT_does_draw() ? 1u : 0u;
  };
  const struct {
    ZQ_Root *outlet;
    uint32_t kind;
    const char *title;
  } boxes[] = {{inspector->yz_minimum_button, RP_PLANE_YZ_MINIMUM, "Y-Z Minimum Plane"},
               {inspector->xz_minimum_button, RP_PLANE_XZ_MINIMUM, "X-Z Minimum Plane"},
               {inspector->xy_minimum_button, RP_PLANE_XY_MINIMUM, "X-Y Minimum Plane"},
               {inspector->yz_maximum_button, RP_PLANE_YZ_MAXIMUM, "Y-Z Maximum Plane"},
               {inspector->xz_maximum_button, RP_PLANE_XZ_MAXIMUM, "X-Z Maximum Plane"},
               {inspector->xy_maximum_button, RP_PLANE_XY_MAXIMUM, "X-Y Maximum Plane"}};
  for (const auto &box : boxes) {
    HK_Button_Behavior *button = button_of(box.outlet);
    ASSERT_NE(button, nullptr) << box.title;
    EXPECT_EQ(wide_text(button->HK_primary_title(nullptr)), box.title);
    EXPECT_EQ(uint32_t(button->get_HK_state()), draws(box.kind)) << box.title;
  }
  HK_Popup_Button_Qualifier *focus = HK_outlet_popup(inspector->focus_component_popup);
  ASSERT_NE(focus, nullptr);
  ASSERT_EQ(focus->get_HK_item_count(), 8u);
  const char *const items[8] = {"Data Background Layer", "Data Foreground Layer", "Y-Z Minimum Plane",
                                "X-Z Minimum Plane",     "X-Y Minimum Plane",     "Y-Z Maximum Plane",
                                "X-Z Maximum Plane",     "X-Y Maximum Plane"};
  for (uint32_t n = 0; n < 8; ++n) EXPECT_EQ(wide_text(focus->HK_item_at_index(n)->get_HK_title()), items[n]) << n;
  auto *edit = dynamic_cast<RP_Perspective_Graph_Edit *>(graph->edit_part);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(focus->get_HK_selected_index(), edit->get_RP_focus_component_index());

  // Each check box clicked on the page, then Control-Z.
  HK_Graphic_Edit *history = dynamic_cast<HK_Graphic_Edit *>(graph->get_KOT_edit_part());
  ASSERT_NE(history, nullptr);
  auto *draw = dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part);
  ASSERT_NE(draw, nullptr);
  const struct {
    ZQ_Root *outlet;
    std::function<uint32_t()> value;
  } switches[] = {{inspector->xy_maximum_button, [&] { return draws(RP_PLANE_XY_MAXIMUM); }},
                  {inspector->xz_minimum_button, [&] { return draws(RP_PLANE_XZ_MINIMUM); }},
                  {inspector->projection_graph_button, [&] { return uint32_t(draw->get_RP_projection_graph_state()); }},
                  {inspector->text_normalize_button, [&] { return draw->get_RP_text_normalize_type() == 2 ? 1u : 0u; }}};
  for (const auto &s : switches) {
    HK_Button_Behavior *button = button_of(s.outlet);
    ASSERT_NE(button, nullptr);
    const std::string title = wide_text(button->HK_primary_title(nullptr));
    SCOPED_TRACE(title);
    const uint32_t before = s.value();
    EXPECT_EQ(uint32_t(button->get_HK_state()), before);
    const uint32_t steps = history->KOT_history_step_count();
    click(page_point(s.outlet, 0.5, 0.5));
    EXPECT_EQ(s.value(), 1 - before) << console;
    EXPECT_EQ(uint32_t(button->get_HK_state()), 1 - before);
    EXPECT_EQ(history->KOT_history_step_count(), steps + 1);
    control_key("00100090");
    EXPECT_EQ(s.value(), before) << console;
    EXPECT_EQ(uint32_t(button->get_HK_state()), before);
  }
}

// The graph's Label Map and Auto Scaler pages carry their sub-inspectors'
// controls: each pop-up on the page shows the x axis's value (its label
// map type, its autoscaler's mode and sign rule), an item chosen there
// changes the axis as one step, which Control-Z takes back, and the page
// then shows the value again.
TEST_F(Web_Inspector_Walk, TheGraphsLabelMapAndAutoScalerPagesShowTheAxisValuesAndUndo) {
  ASSERT_TRUE(open_book(fs::path(ZQ_SAMPLE_BOOKS) / "sample_graph.zqibook"));
  HK_Graphic_List *list = graphics();
  ASSERT_NE(list, nullptr);
  HK_Single_Coordinate_Graph *graph = nullptr;
  for (uint32_t i = 0; i < list->get_HK_graphic_count() && !graph; ++i)
    graph = dynamic_cast<HK_Single_Coordinate_Graph *>(list->HK_graphic_at_index(i));
  ASSERT_NE(graph, nullptr);
  click(page_point_of(graph, 0.02, 0.5));
  HKE_Editor *main = shown_editor();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->get_KOT_edited_object(), graph);
  // Read afresh each time: a step taken back may restore the axis's parts
  // from the history.
  auto formatter = [&] {
    HK_Axis_Draw *axis = HK_axis_draw_of(graph->get_HK_x_axis());
    return axis ? dynamic_cast<HK_Number_Tick_Label_Formatter *>(axis->get_HK_tick_label_formatter()) : nullptr;
  };
  auto scaler = [&] {
    HK_Axis_Draw *axis = HK_axis_draw_of(graph->get_HK_x_axis());
    return axis ? dynamic_cast<HK_Linear_Axis_Autoscaler *>(axis->get_HK_axis_autoscaler()) : nullptr;
  };
  ASSERT_NE(formatter(), nullptr);
  ASSERT_NE(scaler(), nullptr);
  const char *const map_types[] = {"Tick Value", "Scaled Value", "Prefix And Suffix", "Date", "Custom Labels"};
  const char *const signs[] = {"Free", "Not Below Zero", "Not Above Zero", "Symmetric About Zero"};
  struct Case {
    const char *page;
    const char *popup;  // the pop-up chosen on the page (its first one: the x axis's)
    uint32_t item;      // the item chosen
    std::function<std::string()> shown;  // the title the axis's value gives
    std::function<uint32_t()> value;
  };
  const Case cases[] = {
      {"Label Map", "label_map_type_pub", 1, [&] { return std::string(map_types[formatter()->get_HK_label_map_type()]); },
       [&] { return formatter()->get_HK_label_map_type(); }},
      {"Auto Scaler", "autoscale_sign_type_pub", 3, [&] { return std::string(signs[scaler()->get_HK_sign_type()]); },
       [&] { return uint32_t(scaler()->get_HK_sign_type()); }},
      {"Auto Scaler", "autoscale_type_pub", 2,
       [&] {
         const uint32_t mode = scaler()->get_HK_autoscale_mode();
         return std::string(mode == 1 ? "Preset Range" : mode == 10001 ? "Preset Range From Data"
                            : mode == 10002                          ? "Rounded Data Range"
                                                                      : "No Autoscale");
       },
       [&] { return scaler()->get_HK_autoscale_mode(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + c.popup);
    uint32_t page = main_item_count(main);
    for (uint32_t i = 0; i < main_item_count(main); ++i)
      if (main_item_title(main, i) == c.page) page = i;
    ASSERT_LT(page, main_item_count(main));
    inspector()->KOT_select_tab_at_index(page);
    HKE_Editor *shown = shown_editor();
    ASSERT_NE(shown, nullptr);
    auto read = [&](std::string *value, uint32_t *items) {
      HKE_Editor *now = shown_editor();
      ZQ_Root *view = now->get_KOT_current_tab_view() ? now->get_KOT_current_tab_view() : now->get_KOT_current_page_view();
      for (const Shown_Control &control : read_page(view).controls)
        if (control.name == c.popup) {
          *value = control.value;
          *items = control.items;
          return true;
        }
      return false;
    };
    std::string value;
    uint32_t items = 0;
    ASSERT_TRUE(read(&value, &items));
    EXPECT_EQ(value, c.shown());
    EXPECT_GT(items, c.item);
    // The sub-inspector's outlet is the page's pop-up: choosing there
    // reaches the axis.
    HK_Popup_Button_Qualifier *popup = nullptr;
    {
      HKE_Editor *now = shown_editor();
      ZQ_Root *view = now->get_KOT_current_tab_view() ? now->get_KOT_current_tab_view() : now->get_KOT_current_page_view();
      popup = find_popup(view, c.popup);
    }
    ASSERT_NE(popup, nullptr);
    const uint32_t before = c.value();
    const std::string before_title = value;
    popup->HK_select_item_at_index(c.item);
    popup->HK_perform_action();
    EXPECT_NE(c.value(), before) << console;
    ASSERT_TRUE(read(&value, &items));
    EXPECT_EQ(value, c.shown());
    control_key("00100090");
    EXPECT_EQ(c.value(), before) << console;
    inspector()->KOT_select_tab_at_index(page);
    ASSERT_TRUE(read(&value, &items));
    EXPECT_EQ(value, before_title);
  }
}

}  // namespace web_inspector_test

namespace web_inspector_test {

// The group inspector's and the pie chart arranger's pages change the
// chart group of sample_charts: a check box on each page turns the
// group's or the pie's setting over as one step, which Control-Z takes
// back.
TEST_F(Web_Inspector_Walk, TheGroupAndPieArrangerPagesChangeTheGroupAsOneStep) {
  ASSERT_TRUE(open_book(fs::path(ZQ_SAMPLE_BOOKS) / "sample_charts.zqibook"));
  HK_Graphic_List *list = graphics();
  ASSERT_NE(list, nullptr);
  KOT_Graphic_Master *group = nullptr;
  for (uint32_t i = 0; i < list->get_HK_graphic_count() && !group; ++i) {
    KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i);
    if (std::string(graphic->get_KOF_class()->name) == "HK_Group" && graphic->source_part &&
        dynamic_cast<HK_Pie_Chart_Listing *>(graphic->source_part->get_KOT_arranger()))
      group = graphic;
  }
  ASSERT_NE(group, nullptr);
  // Read afresh: a step taken back may restore the parts.
  auto pie = [&] { return dynamic_cast<HK_Pie_Chart_Listing *>(group->source_part->get_KOT_arranger()); };
  auto container = [&] { return dynamic_cast<HK_Group_Container *>(group->container_part); };
  ASSERT_NE(container(), nullptr);
  struct Case {
    const char *page;
    const char *button;
    std::function<uint8_t()> value;
  };
  const Case cases[] = {
      {"Group", "does_auto_resize_graphics_button", [&] { return container()->get_HK_does_auto_resize_graphics(); }},
      {"Arranger", "is_clockwise_button", [&] { return pie() ? pie()->get_HK_is_clockwise() : uint8_t(9); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + c.button);
    click(Page_Point{"main", "300", "20"});
    click(page_point_of(group, 0.5, 0.5));
    HKE_Editor *main = shown_editor();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->get_KOT_edited_object(), group);
    uint32_t page = main_item_count(main);
    for (uint32_t i = 0; i < main_item_count(main); ++i)
      if (main_item_title(main, i) == c.page) page = i;
    ASSERT_LT(page, main_item_count(main));
    inspector()->KOT_select_tab_at_index(page);
    HKE_Editor *shown = shown_editor();
    ASSERT_NE(shown, nullptr);
    ZQ_Root *view = shown->get_KOT_current_tab_view() ? shown->get_KOT_current_tab_view() : shown->get_KOT_current_page_view();
    auto *button = dynamic_cast<HK_Button_Behavior *>(find_control(view, c.button));
    ASSERT_NE(button, nullptr);
    const uint8_t before = c.value();
    EXPECT_EQ(button->get_HK_state(), before);
    button->HK_update_state(before ? 0 : 1);
    button->HK_perform_action();
    EXPECT_EQ(c.value(), before ? 0 : 1) << console;
    control_key("00100090");
    EXPECT_EQ(c.value(), before) << console;
  }
}

}  // namespace web_inspector_test

namespace web_inspector_test {

// The curve's Caps tab: its pop-up shows the chosen cap, and "End Cap"
// chosen on the page makes the tab edit the end cap.
TEST_F(Web_Inspector_Walk, TheCapsTabChoosesTheCapItEdits) {
  HK_Graphic_List *list = graphics();
  ASSERT_NE(list, nullptr);
  KOT_Graphic_Master *curve = nullptr;
  for (uint32_t i = 0; i < list->get_HK_graphic_count() && !curve; ++i)
    if (std::string(list->HK_graphic_at_index(i)->get_KOF_class()->name) == "HK_Curve") curve = list->HK_graphic_at_index(i);
  ASSERT_NE(curve, nullptr);
  click(page_point_of(curve, 0.02, 0.5));
  HKE_Editor *main = shown_editor();
  if (!main || main->get_KOT_edited_object() != curve) {
    click(page_point_of(curve, 0.5, 0.5));
    main = shown_editor();
  }
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->get_KOT_edited_object(), curve);
  uint32_t page = main_item_count(main);
  for (uint32_t i = 0; i < main_item_count(main); ++i)
    if (main_item_title(main, i) == "Caps") page = i;
  ASSERT_LT(page, main_item_count(main));
  inspector()->KOT_select_tab_at_index(page);
  auto *caps = dynamic_cast<HKE_Caps_Editor *>(shown_editor());
  ASSERT_NE(caps, nullptr);
  ZQ_Root *view = caps->get_KOT_current_tab_view() ? caps->get_KOT_current_tab_view() : caps->get_KOT_current_page_view();
  HK_Popup_Button_Qualifier *popup = find_popup(view, "cap_type_pub");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->get_HK_selected_index(), caps->get_HKE_chosen_cap());
  ASSERT_EQ(popup->get_HK_item_count(), 2u);
  popup->HK_select_item_at_index(1);
  popup->HK_perform_action();
  EXPECT_EQ(caps->get_HKE_chosen_cap(), 1u);
  EXPECT_NE(find_control(view, "does_display_cap_button"), nullptr);
}

}  // namespace web_inspector_test
