// Panel templates: the layouts of inspector panels, stored as book
// resources ("<name>.zqibook") of a library's bundle and found by their
// registration name, and the generator of minimal layouts. A minimal layout
// places one element per registration name, top to bottom in the given
// order, each sized by the kind of control its name's suffix names
// ("_text_field", "_button", "_stepper", "_slider", "_dial",
// "_color_well", "_pub", "_label", "_webview", "_text_view", "_table");
// the owner of the layout turns it into a template page.
#pragma once

#include <string>
#include <vector>

enum class ZQP_Layout_Control {
  text_field,
  button,
  stepper,
  slider,
  dial,
  color_well,
  popup_button,
  label,
  web_view,
  text_view,
  table,
  group,  // a group graphic that its inspector fills (a preview, a set of wells)
  plain,  // a name without a known suffix
};

struct ZQP_Layout_Element {
  std::string name;
  ZQP_Layout_Control kind = ZQP_Layout_Control::plain;
  // The frame in page points, y growing upwards from the page's bottom.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct ZQP_Panel_Layout {
  double width = 0, height = 0;
  std::vector<ZQP_Layout_Element> elements;
};

// The control kind a registration name's suffix names (the longest
// matching suffix; names match byte for byte).
ZQP_Layout_Control ZQP_layout_control_of_name(const std::string &name);
// The height a control of the kind takes in a minimal layout.
double ZQP_layout_control_height(ZQP_Layout_Control kind);
// A minimal layout of the names for a page `width` points wide: a margin
// of 10 points around and between the elements, each element the page's
// width less the margins; the page as high as the elements need. Empty
// names and repeated names are left out (a name is bound once).
ZQP_Panel_Layout ZQP_minimal_panel_layout(const std::vector<std::string> &names, double width);
// The path of the template `<name>.zqibook` in the bundle (its resources,
// with the bundle's localisations), "" when absent or when the name would
// leave the bundle.
std::string ZQP_panel_template_path(const std::string &bundle_name, const std::string &template_name);
