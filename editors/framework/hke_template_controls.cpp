#include "editors/framework/hke_template_controls.h"

#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/graphs/hk_graph.h"
#include "engine/parts/hk_class_information.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/panels/hk_template_control_graphics.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/layout/zqp_panel_layout.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The page's geometry, in points.
constexpr double k_margin = 10;
constexpr double k_row_gap = 6;
constexpr double k_gap = 4;
constexpr double k_title_width = 108;
constexpr double k_scroller_room = 16;
constexpr double k_control_height = 24;
constexpr double k_label_height = 20;
// Fixed widths of the narrow controls in a row; a text field beside a
// slider, a pop-up or a button keeps this width.
constexpr double k_stepper_width = 20;
constexpr double k_dial_width = 24;
constexpr double k_well_width = 44;
constexpr double k_field_width = 80;
// The room a data table's title row takes above its frame.
constexpr double k_table_title_room = 24;

// The height of a graph that a page shows its inspector's curves in, and
// the room its title and tick labels take around its plot.
constexpr double k_graph_height = 150;
constexpr double k_graph_room_left = 36, k_graph_room_right = 12, k_graph_room_below = 20, k_graph_room_above = 26;

// The graphs a page shows whose curves its inspector computes (the
// derived-data page's average and range limits): each a linear graph of
// its title with as many function curves as the inspector feeds, in these
// colours. The inspector retitles the graph where it names the curves.
struct Curve_Graph {
  const char *name;
  const char *title;
  uint32_t curves;
  KOT_Color_Record colors[2];
};
const Curve_Graph k_curve_graphs[] = {
    {"average_graph", "Average", 1, {{0, 0.1f, 0.3f, 0.8f, 1, 0, 0, -1}, {}}},
    {"range_limits_graph",
     "Range Limits",
     2,
     {{0, 0.8f, 0.1f, 0.1f, 1, 0, 0, -1}, {0, 0.1f, 0.6f, 0.2f, 1, 0, 0, -1}}},
};

const Curve_Graph *curve_graph_of(const std::string &local) {
  for (const Curve_Graph &graph : k_curve_graphs)
    if (local == graph.name) return &graph;
  return nullptr;
}

struct Suffix {
  const char *text;
  ZQP_Layout_Control kind;
};
const Suffix k_suffixes[] = {
    {"_text_field", ZQP_Layout_Control::text_field}, {"_button", ZQP_Layout_Control::button},
    {"_stepper", ZQP_Layout_Control::stepper},       {"_slider", ZQP_Layout_Control::slider},
    {"_dial", ZQP_Layout_Control::dial},             {"_color_well", ZQP_Layout_Control::color_well},
    {"_pub", ZQP_Layout_Control::popup_button},      {"_label", ZQP_Layout_Control::label},
    {"_webview", ZQP_Layout_Control::web_view},      {"_text_view", ZQP_Layout_Control::text_view},
    {"_table", ZQP_Layout_Control::table},         {"_group", ZQP_Layout_Control::group},
};

bool ends_with(const std::string &text, const std::string &tail) {
  return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool starts_with(const std::string &text, const char *head) { return text.rfind(head, 0) == 0; }

// A name a page carries for a sub-inspector ("<owner>/<name>"): the part
// after the owner.
std::string local_name(const std::string &name) {
  const size_t cut = name.find('/');
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The kinds whose element spans a row of its own.
bool spans_row(ZQP_Layout_Control kind) {
  return kind == ZQP_Layout_Control::table || kind == ZQP_Layout_Control::web_view ||
         kind == ZQP_Layout_Control::text_view || kind == ZQP_Layout_Control::group ||
         kind == ZQP_Layout_Control::plain;
}

// The kinds that take a value and so stand beside a title.
bool takes_value(ZQP_Layout_Control kind) {
  switch (kind) {
    case ZQP_Layout_Control::text_field:
    case ZQP_Layout_Control::stepper:
    case ZQP_Layout_Control::slider:
    case ZQP_Layout_Control::dial:
    case ZQP_Layout_Control::color_well:
    case ZQP_Layout_Control::popup_button: return true;
    default: return false;
  }
}

double fixed_width(ZQP_Layout_Control kind) {
  switch (kind) {
    case ZQP_Layout_Control::stepper: return k_stepper_width;
    case ZQP_Layout_Control::dial: return k_dial_width;
    case ZQP_Layout_Control::color_well: return k_well_width;
    default: return 0;
  }
}

double row_height_of(ZQP_Layout_Control kind) {
  // A table draws its title row above its rows: the row leaves it room.
  if (kind == ZQP_Layout_Control::table) return ZQP_layout_control_height(kind) + k_table_title_room;
  if (spans_row(kind)) return ZQP_layout_control_height(kind);
  return kind == ZQP_Layout_Control::label ? k_label_height : k_control_height;
}

struct Placed {
  std::string name;
  ZQP_Layout_Control kind = ZQP_Layout_Control::plain;
  KOT_Rectangle frame{};
  // A graph of the inspector's curves (laid out as a row of its own).
  const Curve_Graph *graph = nullptr;
};

double element_height(const Placed &element) {
  return element.graph ? k_graph_height : row_height_of(element.kind);
}

struct Row {
  std::string stem;
  std::vector<Placed> elements;
};

// The rows of the names, top down, and the title labels of the rows that
// take values without a label of their own.
struct Controls_Layout {
  double width = 0, height = 0;
  std::vector<Placed> controls;
  std::vector<Placed> titles;  // name: the row's stem
};

// The views an inspector hosts a book in (the subgraphic inspectors' edit
// view and gallery): a frame the inspector fills with copies of the book's
// graphics, under a title row of its own (the label's name gives the
// title).
struct Frame_Title {
  const char *view;
  const char *label;
};
const Frame_Title k_frame_titles[] = {{"edit_control_view", "edit_view_label"},
                                      {"template_scroll_view", "premade_subgraphics_label"}};

const char *frame_label_of(const std::string &local) {
  for (const Frame_Title &frame : k_frame_titles)
    if (local == frame.view) return frame.label;
  return nullptr;
}

Controls_Layout layout_rows(const char *const *names, double width) {
  std::vector<Row> rows;
  std::set<std::string> seen;
  for (const char *const *name = names; *name; ++name) {
    const std::string text = *name;
    if (text.empty() || !seen.insert(text).second) continue;
    ZQP_Layout_Control kind = ZQP_layout_control_of_name(local_name(text));
    if (const char *label = frame_label_of(local_name(text))) {
      const size_t cut = text.find('/');
      const std::string owner = cut == std::string::npos ? "" : text.substr(0, cut + 1);
      rows.push_back(Row{owner + label, {Placed{owner + label, ZQP_Layout_Control::label, {}}}});
      kind = ZQP_Layout_Control::group;
    }
    // The owner stays in the stem: two sub-inspectors' rows of one name
    // are rows of their own.
    const size_t cut = text.find('/');
    const std::string stem = (cut == std::string::npos ? "" : text.substr(0, cut + 1)) +
                             HKE_template_stem_of_name(local_name(text));
    const Curve_Graph *graph = curve_graph_of(local_name(text));
    if (graph) kind = ZQP_Layout_Control::group;
    const bool joins = !rows.empty() && rows.back().stem == stem && !spans_row(kind) &&
                       !spans_row(rows.back().elements.front().kind);
    if (!joins) rows.push_back(Row{stem, {}});
    rows.back().elements.push_back(Placed{text, kind, {}, graph});
  }
  Controls_Layout layout;
  // The page leaves room beside it for the scroller the inspector shows
  // along a page taller than its area.
  layout.width = std::max(width - k_scroller_room, 2 * k_margin + k_title_width + 60);
  double total = k_margin;
  for (const Row &row : rows) {
    double height = 0;
    for (const Placed &element : row.elements) height = std::max(height, element_height(element));
    total += height + k_row_gap;
  }
  layout.height = total + k_margin - k_row_gap;
  double top = layout.height - k_margin;
  const double left = k_margin, right = layout.width - k_margin;
  // The title column is as wide as the page's widest row title needs (a
  // title is never cut), within a limit that leaves the controls room.
  double title_width = k_title_width;
  for (const Row &row : rows) {
    const Placed *label = nullptr;
    bool valued = false, others = false;
    for (const Placed &element : row.elements) {
      if (element.kind == ZQP_Layout_Control::label && !label) label = &element;
      else others = true;
      valued = valued || takes_value(element.kind);
    }
    std::string title;
    if (label && others) title = HKE_template_title_of_stem(HKE_template_stem_of_name(local_name(label->name)));
    else if (!label && valued) title = HKE_template_title_of_stem(local_name(row.stem));
    if (!title.empty()) title_width = std::max(title_width, std::ceil(HK_template_title_width(title)));
  }
  title_width = std::min(title_width, std::max(k_title_width, (right - left) * 0.45));
  for (Row &row : rows) {
    double height = 0;
    for (const Placed &element : row.elements) height = std::max(height, element_height(element));
    const double y0 = top - height, y1 = top;
    top = y0 - k_row_gap;
    // The title column: the row's label, else the stem's words when the row
    // takes a value.
    std::vector<Placed *> rest;
    Placed *label = nullptr;
    bool valued = false;
    for (Placed &element : row.elements) {
      if (element.kind == ZQP_Layout_Control::label && !label) label = &element;
      else rest.push_back(&element);
      valued = valued || takes_value(element.kind);
    }
    double x = left;
    if (label && !rest.empty()) {
      label->frame = {{left, y0}, {left + title_width, y1}};
      x = left + title_width + k_gap;
    } else if (label) {
      label->frame = {{left, y0}, {right, y1}};
    } else if (valued) {
      layout.titles.push_back(Placed{row.stem, ZQP_Layout_Control::label, {{left, y0}, {left + title_width, y1}}});
      x = left + title_width + k_gap;
    }
    // The controls share what is left: the narrow ones their own width, a
    // text field beside a wide control its own, a button beside others the
    // width its title needs (leaving the others 70 points), the wide ones
    // the rest.
    const double row_room = right - x;
    auto button_width = [&](const Placed *element) {
      if (element->kind != ZQP_Layout_Control::button || rest.size() < 2) return 0.0;
      const std::string title = HKE_template_title_of_name(element->name);
      // The check box's box and the bezel's margins beside the title.
      const double needed = std::ceil(HK_template_title_width(title)) + 24;
      return std::max(0.0, std::min(needed, row_room - 70));
    };
    auto own_width = [&](const Placed *element) {
      const double w = fixed_width(element->kind);
      return w > 0 ? w : button_width(element);
    };
    bool has_wide = false;
    for (Placed *element : rest)
      has_wide = has_wide || (own_width(element) == 0 && element->kind != ZQP_Layout_Control::text_field);
    double fixed = 0;
    uint32_t flexible = 0;
    for (Placed *element : rest) {
      double w = own_width(element);
      if (element->kind == ZQP_Layout_Control::text_field && has_wide) w = k_field_width;
      if (w > 0) fixed += w;
      else ++flexible;
    }
    const double room = right - x - fixed - k_gap * (rest.empty() ? 0 : double(rest.size() - 1));
    const double share = flexible ? std::max(room / flexible, 20.0) : 0;
    for (Placed *element : rest) {
      double w = own_width(element);
      if (element->kind == ZQP_Layout_Control::text_field && has_wide) w = k_field_width;
      if (w == 0) w = share;
      // A narrow control keeps the row's middle.
      const double h = element_height(*element);
      const double ey0 = y0 + (height - h) / 2;
      element->frame = {{x, ey0}, {x + w, ey0 + h}};
      if (element->kind == ZQP_Layout_Control::table) element->frame.maximum.y -= k_table_title_room;
      x += w + k_gap;
    }
    for (Placed &element : row.elements) layout.controls.push_back(element);
  }
  return layout;
}

// The title a menu of actions shows on its bezel until its inspector fills
// it (its items, operations to choose, come from the inspector): empty for
// a pop-up that chooses a value.
std::string menu_title_of(const std::string &name) {
  const std::string local = local_name(name);
  if (ends_with(local, "_menu_pub")) return "Edit";
  if (local == "operation_pub") return "Operations";
  if (local == "export_pub") return "Export";
  if (local == "defaults_pub") return "Defaults";
  if (ends_with(local, "_operation_pub") || ends_with(local, "_operations_pub")) return "Operations";
  return "";
}

// The control of a placed element, named after it.
KOT_Graphic_Master *new_control(const Placed &element, KOT_Graphic_Master *layer) {
  const std::string title = HKE_template_title_of_name(element.name);
  const bool holds_state = element.kind == ZQP_Layout_Control::button && HKE_template_button_holds_state(element.name);
  KOT_Graphic_Master *made = HK_new_template_control(layer, element.kind, element.frame, title, holds_state);
  HK_name_template_graphic(made, element.name);
  // A hosted view's frame is drawn: the group's first member outlines it.
  HK_Graphic_List *members = made && frame_label_of(local_name(element.name)) ? HK_children_of(made) : nullptr;
  KOT_Graphic_Master *outline = members && members->get_HK_graphic_count() ? members->HK_graphic_at_index(0) : nullptr;
  if (auto *draw = outline ? dynamic_cast<HK_Graphic_Draw *>(outline->draw_part) : nullptr; draw && draw->attributes) {
    draw->attributes->stroke_mode = 2;
    draw->attributes->line_width = 1;
    if (draw->attributes->stroke_color)
      draw->attributes->stroke_color->color = KOT_Color_Record{0, 0.6f, 0.6f, 0.6f, 1, 0, 0, -1};
    draw->HK_pull_source_data();
  }
  const std::string menu_title = element.kind == ZQP_Layout_Control::popup_button ? menu_title_of(element.name) : "";
  HK_Graphic_List *parts = made && !menu_title.empty() ? HK_children_of(made) : nullptr;
  KOT_Graphic_Master *label = parts && parts->get_HK_graphic_count() > 1 ? parts->HK_graphic_at_index(1) : nullptr;
  if (auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(menu_title.c_str()));
    // A new text fits the label's shape to it at the origin: the label
    // keeps the place the control gave it.
    const KOT_Rectangle box = label->bounds_part ? label->bounds_part->bounds.reference : KOT_Rectangle{};
    source->HK_set_text(text.get());
    if (box.maximum.x > box.minimum.x && box.maximum.y > box.minimum.y) source->HK_set_frame(box);
    source->HK_update_geometry();
    if (label->draw_part) label->draw_part->HK_pull_source_data();
  }
  return made;
}

// A graph of the inspector's curves over the placed element's frame: a
// titled linear graph whose data layer holds its function curves, empty
// until the inspector fills them.
KOT_Graphic_Master *new_curve_graph(const Placed &element, KOT_Graphic_Master *layer) {
  ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
  assembler->set_HK_shows_title(1);
  auto *graph = dynamic_cast<HK_Graph *>(assembler->HK_assemble_graph_of_kind_parent(HK_GRAPH_KIND_LINEAR, layer));
  if (!graph) return nullptr;
  if (graph->edit_part) graph->edit_part->does_draw_through_edit_part = 0;
  // The plot inside the element's frame, with room for the title above
  // it and for the tick labels below it and at its left.
  const KOT_Rectangle &f = element.frame;
  graph->source_part->HK_set_frame({{f.minimum.x + k_graph_room_left, f.minimum.y + k_graph_room_below},
                                    {f.maximum.x - k_graph_room_right, f.maximum.y - k_graph_room_above}});
  if (auto *layout = dynamic_cast<HK_Single_Coordinate_Graph_Template *>(graph->get_HK_graph_template())) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(element.graph->title));
    layout->set_HK_graph_title(title.get());
    // The axes untitled: the inspector titles them from the data's graph.
    layout->set_HK_x_axis_title(nullptr);
    layout->set_HK_y_axis_title(nullptr);
  }
  if (KOT_Graphic_Master *data = graph->get_HK_data_foreground_layer()) {
    ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(data));
    auto *data_draw = dynamic_cast<HK_Graphic_Draw *>(data->draw_part);
    for (uint32_t i = 0; i < element.graph->curves && i < 2; ++i) {
      KOT_Graphic_Master *curve = HK_Function::HK_class_information()->HK_new_graphic_with_parent(data);
      if (!curve) continue;
      auto *draw = dynamic_cast<HK_Graphic_Draw *>(curve->draw_part);
      if (draw && data_draw) draw->coordinate_mapping = data_draw->coordinate_mapping;
      if (curve->edit_part) curve->edit_part->does_draw_through_edit_part = 0;
      if (draw && draw->attributes && draw->attributes->stroke_color) {
        draw->attributes->line_width = 1;
        draw->attributes->stroke_color->color = element.graph->colors[i];
      }
      curve->source_part->HK_update_geometry();
      if (curve->draw_part) curve->draw_part->HK_pull_source_data();
      index->HK_register_graphic(curve);  // the data layer keeps the making reference
    }
  }
  HK_name_template_graphic(graph, element.name);
  graph->draw_part->HK_pull_source_data();
  return graph;
}

}  // namespace

std::string HKE_template_stem_of_name(const std::string &name) {
  const Suffix *best = nullptr;
  for (const Suffix &suffix : k_suffixes)
    if (ends_with(name, suffix.text) && (!best || std::strlen(suffix.text) > std::strlen(best->text))) best = &suffix;
  return best ? name.substr(0, name.size() - std::strlen(best->text)) : name;
}

std::string HKE_template_title_of_name(const std::string &name) {
  // Controls whose names do not read as their titles.
  static const struct {
    const char *name, *title;
  } k_titles[] = {{"yz1_graph_state_button", "Y-Z Minimum Plane"},
                  {"xz1_graph_state_button", "X-Z Minimum Plane"},
                  {"xy1_graph_state_button", "X-Y Minimum Plane"},
                  {"yz2_graph_state_button", "Y-Z Maximum Plane"},
                  {"xz2_graph_state_button", "X-Z Maximum Plane"},
                  {"xy2_graph_state_button", "X-Y Maximum Plane"},
                  {"projection_graph_state_button", "Projection Graph"},
                  {"text_normalize_type_button", "Normalize Text"}};
  const std::string local = local_name(name);
  for (const auto &entry : k_titles)
    if (local == entry.name) return entry.title;
  return HKE_template_title_of_stem(HKE_template_stem_of_name(local));
}

std::string HKE_template_title_of_stem(const std::string &stem) {
  std::string words = stem;
  for (const char *prefix : {"local_", "remote_"})
    if (starts_with(words, prefix)) words.erase(0, std::strlen(prefix));
  std::string title;
  bool start = true;
  for (char c : words) {
    if (c == '_') {
      title += ' ';
      start = true;
      continue;
    }
    title += start && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    start = false;
  }
  return title;
}

bool HKE_template_button_holds_state(const std::string &name) {
  const std::string stem = HKE_template_stem_of_name(local_name(name));
  for (const char *head : {"does_", "is_", "has_", "should_", "show_", "draw_", "lock"})
    if (starts_with(stem, head)) return true;
  for (const char *tail : {"_type", "_cap", "_join", "_alignment", "_auto_save", "_history", "_password", "_graph_state"})
    if (ends_with(stem, tail)) return true;
  return stem.find("_is_") != std::string::npos || stem.find("_does_") != std::string::npos;
}

namespace {

// The pop-ups of the data-graphic inspectors' pages, in the order their
// actions read the chosen index: the point types (absolute, relative to
// the previous graphic, relative to the next), the seven data operations,
// the function's three representations (1, 3, 4) and the scatter's four
// centre point types (0, 101, 102, 103); the colour-map pages' two map
// kinds.
const char *const *hke_data_graphic_popup_items(const std::string &registration_name) {
  static const char *const x_point_types[] = {"X[i]", "X[i] - X[i-1]", "X[i] - X[i+1]", nullptr};
  static const char *const y_point_types[] = {"Y[i]", "Y[i] - Y[i-1]", "Y[i] - Y[i+1]", nullptr};
  static const char *const data_operations[] = {"X = Point Number", "Sort By X (Ascending)", "Sort By X (Descending)",
                                                "Sort By Y (Ascending)", "Sort By Y (Descending)", "Reverse Order",
                                                "Exchange X And Y", nullptr};
  static const char *const representations[] = {"Curve", "Steps", "Steps With Risers", nullptr};
  static const char *const center_points[] = {"Outline", "Spokes From The Mean", "Spokes From The Middle",
                                              "Spokes From The Origin", nullptr};
  // A colour map's interpolation kinds 0 to 3.
  static const char *const color_map_kinds[] = {"Constant", "Linear", "Slow Start", "Slow End", nullptr};
  static const struct {
    const char *name;
    const char *const *items;
  } k_items[] = {{"color_map_1_type_pub", color_map_kinds},
                 {"color_map_2_type_pub", color_map_kinds},
                 {"x_point_type_pub", x_point_types},
                 {"y_point_type_pub", y_point_types},
                 {"data_operations_pub", data_operations},
                 {"function_representation_type_pub", representations},
                 {"center_point_type_pub", center_points}};
  for (const auto &entry : k_items)
    if (registration_name == entry.name) return entry.items;
  return nullptr;
}

}  // namespace

const char *const *HKE_template_popup_items(const std::string &registration_name) {
  if (const char *const *items = hke_data_graphic_popup_items(registration_name)) return items;
  static const char *const stroke_units[] = {"None", "Pixels", "Points", nullptr};
  static const char *const fill_rules[] = {"None", "Non-Zero", "Even-Odd", nullptr};
  static const char *const line_breaks[] = {"None",      "Clip",      "Drop Middle",    "Ellipsis",
                                            "Middle Ellipsis", "Word Wrap", "Character Wrap", nullptr};
  static const char *const character_sets[] = {"Unicode", "Latin-1", nullptr};
  // The page inspector's pop-ups, in the order its actions read them.
  static const char *const orientations[] = {"Portrait", "Landscape", nullptr};
  static const char *const report_units[] = {"Inches", "Centimeters", "Points", "Picas", "Custom", nullptr};
  static const char *const interface_themes[] = {"Light", "Web", "Dark", nullptr};
  static const char *const document_types[] = {"Normal", "Template", "Flat Template", nullptr};
  static const char *const image_caching[] = {"No Caching", "Cache Page Images", "Retained Mode", nullptr};
  static const char *const pages_table_types[] = {"Go To Page", "Edit Page Names", "Direct Page", nullptr};
  static const char *const page_operations[] = {"Remove Trailing Empty Pages", nullptr};
  // The graphic tabs' pop-ups, in the order of the codes their actions
  // write (item 0 the "none" or default choice where the code has one).
  static const char *const gradient_types[] = {"Constant",        "Axial Linear",     "Axial Quadratic",
                                               "Axial Triangular", "Axial Cosine",     "Radial Linear",
                                               "Radial Quadratic", "Radial Triangular", "Radial Cosine",
                                               "Custom",           nullptr};
  static const char *const parse_types[] = {"Default", "Edit View", "Data Text", "PDF Text", "Dictionary Text", nullptr};
  static const char *const connection_types[] = {"No Network",         "Link Every Graphic", "Link Every Graphic 2",
                                                 "Vertex Index 1001", "Vertex Index 1002",  "Vertex Index 1003",
                                                 "Vertex Index 1004", nullptr};
  static const char *const graphic_parts[] = {"Name Part", "Draw Part", "Source Part", "Container Part", "Edit Part",
                                              nullptr};
  static const char *const aspect_types[] = {"Resize Freely", "Keep Aspect Ratio", nullptr};
  static const char *const theme_behaviors[] = {"None", "Highlight", "Emphasis", "Interface Theme", nullptr};
  static const char *const orientation_types[] = {"Type 1", "Type 2", "Type 3", "Type 4", "Type 5", "Type 6", nullptr};
  static const char *const composite_types[] = {"Normal",     "Clear",    "Copy",     "Source Over", "Source In",
                                                "Source Out", "Source Atop", "Destination Over", "Destination In",
                                                "Destination Out", "Destination Atop", nullptr};
  static const char *const example_scripts[] = {"No Example", nullptr};
  // The data table inspector's pop-ups: the store type, the example data.
  static const char *const table_data_types[] = {"No Store", "Spreadsheet Store", nullptr};
  static const char *const preconfigured_types[] = {"Empty", "Reference Data", "Function Data", nullptr};
  static const char *const column_format_types[] = {"Number", "Text", "Formula", "Date", nullptr};
  // The graph's legend preview: its symbols and the data layer it lists.
  static const char *const legend_types[] = {"Paint Kind Symbols", "Circles", "Squares", nullptr};
  static const char *const data_layers[] = {"Data Foreground Layer", "Data Background Layer", nullptr};
  // The label map's axis (choice 1 the x axis, 2 the y axis), the print
  // page's printer and page range, the 3-D graph's focused plane.
  static const char *const label_map_axes[] = {"X Axis", "Y Axis", nullptr};
  static const char *const printer_types[] = {"Page Layout", "Paper Of The View's Size", "Custom", nullptr};
  static const char *const page_ranges[] = {"All Pages", "Current Page", "Selection", nullptr};
  // The focused part of a 3-D graph, numbered as its drawing slots: the
  // two data layers (the graph as a whole), then the planes of kinds 0-5.
  static const char *const focus_components[] = {"Data Background Layer", "Data Foreground Layer", "Y-Z Minimum Plane",
                                                 "X-Z Minimum Plane",     "X-Y Minimum Plane",     "Y-Z Maximum Plane",
                                                 "X-Z Maximum Plane",     "X-Y Maximum Plane",     nullptr};
  // The alignment tool's grid kinds (0 lays nothing out, 1 and 2 lay the
  // members out in the grid) and fill-in kinds (what a fill adds or drops).
  static const char *const alignment_types[] = {"None", "Grid", "Grid By Columns", nullptr};
  static const char *const fillin_types[] = {"None", "Columns", "Rows", "Rows And Columns", nullptr};
  // A curve's cap; an axis's label map (item = map type) and date unit
  // (units 1 to 6, then 11 to 15); an axis autoscaler's mode (item 1 the
  // rounded data range, 2 a preset range from the data, 3 the preset
  // range), its range ends' alignment and its sign rule (item = code).
  static const char *const cap_types[] = {"Start Cap", "End Cap", nullptr};
  // A group's or layer's member order (item = sort kind).
  static const char *const sort_kinds[] = {"Natural Order", "Y Descending", nullptr};
  static const char *const label_map_types[] = {"Tick Value", "Scaled Value", "Prefix And Suffix", "Date",
                                                "Custom Labels", nullptr};
  static const char *const date_units[] = {"Nanoseconds", "Microseconds", "Milliseconds", "Seconds",
                                           "Minutes",     "Hours",        "Days",         "Weeks",
                                           "Months",      "Years",        "Decades",      nullptr};
  static const char *const autoscale_types[] = {"No Autoscale", "Rounded Data Range", "Preset Range From Data",
                                                "Preset Range", nullptr};
  static const char *const autoscale_alignments[] = {"Keep Axis End", "Tick Value", "Rounded Tick Value",
                                                     "Data Value", nullptr};
  static const char *const autoscale_signs[] = {"Free", "Not Below Zero", "Not Above Zero", "Symmetric About Zero",
                                                nullptr};
  static const struct {
    const char *name;
    const char *const *items;
  } k_items[] = {{"gradient_type_pub", gradient_types},
                 {"alignment_type_pub", alignment_types},
                 {"fillin_type_pub", fillin_types},
                 {"cap_type_pub", cap_types},
                 {"sort_pub", sort_kinds},
                 {"label_map_type_pub", label_map_types},
                 {"date_increment_unit_type_pub", date_units},
                 {"autoscale_type_pub", autoscale_types},
                 {"minimum_autoscale_alignment_type_pub", autoscale_alignments},
                 {"maximum_autoscale_alignment_type_pub", autoscale_alignments},
                 {"autoscale_sign_type_pub", autoscale_signs},
                 {"parse_type_pub", parse_types},
                 {"connection_type_pub", connection_types},
                 {"surrogate_type_pub", graphic_parts},
                 {"maintain_aspect_type_pub", aspect_types},
                 {"interface_theme_behavior_type_pub", theme_behaviors},
                 {"orientation_type_pub", orientation_types},
                 {"composite_type_pub", composite_types},
                 {"example_script_pub", example_scripts},
                 {"table_data_type_pub", table_data_types},
                 {"preconfigured_type_pub", preconfigured_types},
                 {"column_format_type_pub", column_format_types},
                 {"legend_type_pub", legend_types},
                 {"layer_pub", data_layers},
                 {"axis_pub", label_map_axes},
                 {"printer_type_pub", printer_types},
                 {"page_range_type_pub", page_ranges},
                 {"focus_component_index_pub", focus_components},
                 {"stroke_unit_type_pub", stroke_units},
                 {"fill_type_pub", fill_rules},
                 {"clip_type_pub", fill_rules},
                 {"line_break_type_pub", line_breaks},
                 {"character_set_type_pub", character_sets},
                 {"page_orientation_pub", orientations},
                 {"report_unit_type_pub", report_units},
                 {"interface_theme_type_pub", interface_themes},
                 {"document_type_pub", document_types},
                 {"image_caching_duration_type_pub", image_caching},
                 {"pages_table_type_pub", pages_table_types},
                 {"page_operations_pub", page_operations}};
  // A sub-inspector's control ("<owner>/<name>") takes its name's items.
  const std::string local = local_name(registration_name);
  for (const auto &entry : k_items)
    if (local == entry.name) return entry.items;
  return nullptr;
}

uint8_t HKE_write_template_controls(const std::string &root, const char *name, double width,
                                    const char *const *registration_names) {
  if (!name || !registration_names) return 0;
  const Controls_Layout layout = layout_rows(registration_names, width);
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(static_cast<uint32_t>(std::ceil(layout.width)),
                                                                  static_cast<uint32_t>(std::ceil(layout.height))));
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  if (!layer) return 0;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  for (const Placed &title : layout.titles) {
    KOT_Graphic_Master *label = HK_new_template_label(layer, title.frame, HKE_template_title_of_stem(local_name(title.name)),
                                                      HK_TEMPLATE_LABEL_LEFT);
    if (!label) return 0;
    HK_name_template_graphic(label, title.name + "_title");
    index->HK_register_graphic(label);  // the layer keeps the making reference
  }
  for (const Placed &element : layout.controls) {
    KOT_Graphic_Master *control = element.graph ? new_curve_graph(element, layer) : new_control(element, layer);
    if (!control) return 0;
    // A placed table is the layer's already; the layer keeps the making
    // reference of every other control.
    if (element.kind != ZQP_Layout_Control::table) index->HK_register_graphic(control);
  }
  document->KOTN_mark_all_pages_changed(0);
  document->KOTN_mark_changed();
  ZQ_Ref<KOF_String> path(KOF_new_string(root + "/" + name + ".zqibook"));
  return document->KOTN_write_document_to(path.get()) ? 1 : 0;
}
