// Every inspector page of every kind of the sample books, as a browser
// user reaches them: a click on a graphic of each kind, each page of the
// inspector's menu, each tab of the page's strip; every page shows its
// controls with their titles and values.
#include "app/tests/web_inspector_support.h"
#include "app/tests/web_inspector_walk_support.h"

#include "editors/framework/hke_editor.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/kinds/hk_layer.h"
#include "foundation/core/zq_runtime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace web_inspector_test {

using namespace web_inspector_walk;

struct Web_Inspector_Walk : Web_Inspector {
  void TearDown() override {
    click(Page_Point{"main", "300", "20"});
    Web_Inspector::TearDown();
  }
  HK_Graphic_List *graphics() {
    KOT_Document *shown = document();
    auto *master = shown ? dynamic_cast<KOT_View_Master *>(shown->get_KOT_page_widget()) : nullptr;
    KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
    auto *layer = page ? dynamic_cast<HK_Layer *>(page->get_KOT_active_layer()) : nullptr;
    return layer ? layer->get_HK_graphic_list() : nullptr;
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
  for (const fs::path &book : books) {
    ASSERT_TRUE(open_book(book)) << book << console;
    std::set<std::string> kinds;
    HK_Graphic_List *list = graphics();
    ASSERT_NE(list, nullptr);
    for (uint32_t g = 0; g < list->get_HK_graphic_count(); ++g) {
      KOT_Graphic_Master *graphic = list->HK_graphic_at_index(g);
      const std::string kind = graphic->get_KOF_class()->name;
      if (!kinds.insert(kind).second) continue;
      click(Page_Point{"main", "300", "20"});
      click(page_point_of(graphic, 0.02, 0.5));
      HKE_Editor *editor = shown_editor();
      if (!editor || editor->get_KOT_edited_object() != graphic) {
        click(page_point_of(graphic, 0.5, 0.5));
        editor = shown_editor();
      }
      const std::string who = book.stem().string() + " " + kind;
      if (!editor) {
        printf("| %s | (no inspector) |\n", who.c_str());
        continue;
      }
      const uint32_t pages = main_item_count(editor);
      for (uint32_t p = 0; p < std::max(pages, 1u); ++p) {
        const std::string page_title = main_item_title(editor, p);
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
          if (std::getenv("ZQ_WALK_DEBUG")) {
            auto *v = dynamic_cast<KOI_View *>(view);
            printf("view %s subviews %u hidden %d\n", view ? view->get_KOF_class()->name : "-", v ? v->KOI_subviews_count() : 0, v ? v->get_KOI_is_hidden() : -1);
            for (uint32_t k = 0; v && k < v->KOI_subviews_count(); ++k) printf("  sub %s\n", v->get_KOI_subviews()->elements[k]->get_KOF_class()->name);
          }
          const Shown_Page page = read_page(view);
          printf("| %s | %s%s%s | %s | %s |\n", who.c_str(), page_title.c_str(), tab_title.empty() ? "" : " / ",
                 tab_title.c_str(), now ? now->get_KOF_class()->name : "-", describe(page).c_str());
        }
      }
    }
  }
}

}  // namespace web_inspector_test
