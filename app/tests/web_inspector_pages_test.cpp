// The pages of a browser session's inspector as a browser user works them:
// each shows its controls with their titles and the values of what it
// inspects, and a value typed into a field (sent as the page's form), a
// check box or a pop-up changes the inspected object, redraws the page
// and can be undone.
#include "app/tests/web_inspector_support.h"

#include "editors/framework/hke_basic_graphic_editor.h"
#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_line.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_graphic_edit.h"

#include <gtest/gtest.h>

#include <string>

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
  HK_Graphic_List *graphics() {
    KOT_Document *shown = document();
    auto *master = shown ? dynamic_cast<KOT_View_Master *>(shown->get_KOT_page_widget()) : nullptr;
    KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
    auto *layer = page ? dynamic_cast<HK_Layer *>(page->get_KOT_active_layer()) : nullptr;
    return layer ? layer->get_HK_graphic_list() : nullptr;
  }
  // The first graphic of the class on the page.
  template <typename Kind>
  KOT_Graphic_Master *first_of_kind() {
    HK_Graphic_List *list = graphics();
    for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
      if (dynamic_cast<Kind *>(list->HK_graphic_at_index(i))) return list->HK_graphic_at_index(i);
    return nullptr;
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
  EXPECT_NE(shown.find("value=\"" + std::string(shown_width) + "\""), std::string::npos);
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

}  // namespace web_inspector_test
