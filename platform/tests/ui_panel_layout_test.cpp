// Minimal panel layouts from registration names, and template look-up by
// name in a bundle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/tests/support/zq_test_support.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "platform/ui/layout/zqp_panel_layout.h"

namespace {

// The ending alone decides the kind. "data_table_vertical_stepper" has "table" in its middle and
// is still a stepper, and "_pubx" is plain because "_pub" does not stand at its end.
TEST(PanelLayout, SuffixesNameTheControlKinds) {
  const struct {
    const char *name;
    ZQP_Layout_Control kind;
  } cases[] = {
      {"width_text_field", ZQP_Layout_Control::text_field},
      {"apply_button", ZQP_Layout_Control::button},
      {"angle_dial", ZQP_Layout_Control::dial},
      {"fill_color_well", ZQP_Layout_Control::color_well},
      {"cap_type_pub", ZQP_Layout_Control::popup_button},
      {"error_label", ZQP_Layout_Control::label},
      {"overview_webview", ZQP_Layout_Control::web_view},
      {"program_text_view", ZQP_Layout_Control::text_view},
      {"data_table", ZQP_Layout_Control::table},
      {"data_table_vertical_stepper", ZQP_Layout_Control::stepper},
      {"data_table_horizontal_slider", ZQP_Layout_Control::slider},
      {"background_graphic", ZQP_Layout_Control::plain},
      {"_pubx", ZQP_Layout_Control::plain},
  };
  for (const auto &c : cases) EXPECT_EQ(ZQP_layout_control_of_name(c.name), c.kind) << c.name;
}

TEST(PanelLayout, StacksTheNamesFromTheTopWithinTheMargins) {
  // With margins of 10 the label is 20 high, the text field 24 and the table 160. The width passed
  // in is kept as the width of the panel.
  const ZQP_Panel_Layout layout = ZQP_minimal_panel_layout({"title_label", "name_text_field", "data_table"}, 300);
  // Asserted, not just expected, since the lines below index up to element 2.
  ASSERT_EQ(layout.elements.size(), 3u);
  EXPECT_DOUBLE_EQ(layout.width, 300);
  // Margins of 10 around and between: 10 + 20 + 10 + 24 + 10 + 160 + 10.
  EXPECT_DOUBLE_EQ(layout.height, 244);
  EXPECT_EQ(layout.elements[0].name, "title_label");
  // y grows upward, so the first name has the highest coordinates: 244 - 10 = 234 for its top edge
  // and 234 - 20 = 214 for its lower one. The table, last in the list, ends on the bottom margin
  // at 10.
  EXPECT_DOUBLE_EQ(layout.elements[0].y1, 234);
  EXPECT_DOUBLE_EQ(layout.elements[0].y0, 214);
  EXPECT_DOUBLE_EQ(layout.elements[2].y0, 10);
  for (const ZQP_Layout_Element &element : layout.elements) {
    EXPECT_DOUBLE_EQ(element.x0, 10);
    // Elements span the full width less both margins: 300 - 10 = 290.
    EXPECT_DOUBLE_EQ(element.x1, 290);
  }
  // The upper element comes first and none overlaps the next.
  EXPECT_GT(layout.elements[0].y0, layout.elements[1].y1);
  EXPECT_GT(layout.elements[1].y0, layout.elements[2].y1);
}

TEST(PanelLayout, EmptyAndRepeatedNamesAreLeftOut) {
  const ZQP_Panel_Layout layout = ZQP_minimal_panel_layout({"", "a_button", "a_button", "b_button"}, 100);
  // Of four names two remain: the empty one is dropped, and "a_button" is kept once, so "b_button"
  // moves up to index 1.
  ASSERT_EQ(layout.elements.size(), 2u);
  EXPECT_EQ(layout.elements[1].name, "b_button");
  const ZQP_Panel_Layout none = ZQP_minimal_panel_layout({}, 100);
  EXPECT_TRUE(none.elements.empty());
  // With nothing to stack, the top and bottom margins fall together and a single 10 is left.
  EXPECT_DOUBLE_EQ(none.height, 10);
}

TEST(PanelLayout, TemplatesAreFoundByNameInTheirBundleOnly) {
  ZQ_Temporary_Folder root{"zqp_panel_layout"};
  // A template is looked up as root, bundle name, "Resources", then the template name with
  // ".zqibook" added. The file only has to exist: its content here is not a real template.
  const std::string resources = root.path() + "/Quorvel_HKE/Resources";
  std::filesystem::create_directories(resources);
  std::ofstream(resources + "/KOWE_Error_Editor.zqibook") << "book";
  ZQP_bundle_set_resources_root(root.path());
  EXPECT_EQ(ZQP_panel_template_path("Quorvel_HKE", "KOWE_Error_Editor"), resources + "/KOWE_Error_Editor.zqibook");
  EXPECT_EQ(ZQP_panel_template_path("Quorvel_HKE", "KOTE_Overview_Editor"), "");
  // The bundle name must match in full; one letter less finds nothing.
  EXPECT_EQ(ZQP_panel_template_path("Quorvel_HK", "KOWE_Error_Editor"), "");
  EXPECT_EQ(ZQP_panel_template_path("Quorvel_HKE", "../Quorvel_HKE/Resources/KOWE_Error_Editor"), "");
  EXPECT_EQ(ZQP_panel_template_path("Quorvel_HKE", ""), "");
  // The resources root is shared by the whole process, so it is reset before the temporary folder
  // goes out of scope and later tests do not look in it.
  ZQP_bundle_set_resources_root("");
}

}  // namespace
