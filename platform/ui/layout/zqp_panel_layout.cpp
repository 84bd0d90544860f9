/*
 * Builds simple top-to-bottom panel layouts from a list of control names and locates stored
 * templates in a bundle. A name's suffix picks its kind and the kind picks its height, both from
 * one table. The generator sums the heights before it places anything, because y grows upwards and
 * the first element sits at the top.
 */
#include "platform/ui/layout/zqp_panel_layout.h"

#include "platform/ui/layout/zqp_bundle.h"

#include <set>

namespace {

// A kind's height is read from the first entry that has it, so entries sharing a kind should share
// a height.
struct ZQP_Suffix_Kind {
  const char *suffix;
  ZQP_Layout_Control kind;
  double height;
};

// One table of the suffixes the templates use, with the height of each.
const ZQP_Suffix_Kind k_zqp_layout_suffixes[] = {
    {"_text_field", ZQP_Layout_Control::text_field, 24},
    {"_button", ZQP_Layout_Control::button, 24},
    {"_stepper", ZQP_Layout_Control::stepper, 24},
    {"_slider", ZQP_Layout_Control::slider, 20},
    {"_dial", ZQP_Layout_Control::dial, 48},
    {"_color_well", ZQP_Layout_Control::color_well, 24},
    {"_pub", ZQP_Layout_Control::popup_button, 24},
    {"_label", ZQP_Layout_Control::label, 20},
    {"_webview", ZQP_Layout_Control::web_view, 200},
    {"_text_view", ZQP_Layout_Control::text_view, 120},
    {"_table", ZQP_Layout_Control::table, 160},
    {"_group", ZQP_Layout_Control::group, 120},
};

constexpr double k_zqp_layout_margin = 10;
// Used for kinds that have no table entry, such as plain.
constexpr double k_zqp_layout_plain_height = 24;

bool zqp_layout_ends_with(const std::string &name, const char *suffix) {
  const std::string tail(suffix);
  // The size test comes first because the subtraction would wrap around for a name shorter than
  // the suffix.
  return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

ZQP_Layout_Control ZQP_layout_control_of_name(const std::string &name) {
  // No suffix in the table is now the tail of another, so the length comparison matters only once
  // such an entry is added; it makes the result independent of table order.
  const ZQP_Suffix_Kind *best = nullptr;
  for (const ZQP_Suffix_Kind &entry : k_zqp_layout_suffixes)
    if (zqp_layout_ends_with(name, entry.suffix) && (!best || std::string(entry.suffix).size() > std::string(best->suffix).size()))
      best = &entry;
  return best ? best->kind : ZQP_Layout_Control::plain;
}

double ZQP_layout_control_height(ZQP_Layout_Control kind) {
  for (const ZQP_Suffix_Kind &entry : k_zqp_layout_suffixes)
    if (entry.kind == kind) return entry.height;
  return k_zqp_layout_plain_height;
}

ZQP_Panel_Layout ZQP_minimal_panel_layout(const std::vector<std::string> &names, double width) {
  ZQP_Panel_Layout layout;
  // Keeps elements at least slightly wide: a width of 20 or less becomes 21, leaving 1 point
  // between the margins.
  layout.width = width > 2 * k_zqp_layout_margin ? width : 2 * k_zqp_layout_margin + 1;
  std::set<std::string> seen;
  for (const std::string &name : names) {
    // The first occurrence of a repeated name fixes its position.
    if (name.empty() || !seen.insert(name).second) continue;
    ZQP_Layout_Element element;
    element.name = name;
    element.kind = ZQP_layout_control_of_name(name);
    layout.elements.push_back(element);
  }
  // A button and a slider give 10 + (24 + 10) + (20 + 10) = 74. The button then spans y 40 to 64
  // and the slider 10 to 30, leaving the bottom margin. No names give a height of 10.
  double total = k_zqp_layout_margin;
  for (const ZQP_Layout_Element &element : layout.elements)
    total += ZQP_layout_control_height(element.kind) + k_zqp_layout_margin;
  layout.height = total;
  // From the top down: the first name is the upper element.
  double top = total - k_zqp_layout_margin;
  for (ZQP_Layout_Element &element : layout.elements) {
    // Must be the same height as in the sum above, or the last element misses the bottom margin.
    const double height = ZQP_layout_control_height(element.kind);
    element.x0 = k_zqp_layout_margin;
    element.x1 = layout.width - k_zqp_layout_margin;
    element.y1 = top;
    element.y0 = top - height;
    top = element.y0 - k_zqp_layout_margin;
  }
  return layout;
}

std::string ZQP_panel_template_path(const std::string &bundle_name, const std::string &template_name) {
  const std::string bundle = ZQP_bundle_path(bundle_name);
  if (bundle.empty() || template_name.empty()) return "";
  // The resource lookup refuses template names that contain a slash.
  return ZQP_bundle_path_for_resource(bundle, template_name, "zqibook", "");
}
