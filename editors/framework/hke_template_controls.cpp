#include "editors/framework/hke_template_controls.h"

#include "arrays/families/kog_point_array.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/kinds/hk_adapter.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/public/zqpublic_controls.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/layout/zqp_panel_layout.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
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
constexpr float k_title_size = 11;
// The room a data table's title row takes above its frame.
constexpr double k_table_title_room = 24;
// The height a data table gives each of its rows.
constexpr double k_table_row_height = 22.5;

constexpr KOT_Color_Record k_white{KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
constexpr KOT_Color_Record k_frame_grey{KOT_COLOR_MODEL_RGB, 0.45f, 0.45f, 0.45f, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
constexpr KOT_Color_Record k_track_grey{KOT_COLOR_MODEL_RGB, 0.86f, 0.87f, 0.89f, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
constexpr KOT_Color_Record k_mark_dark{KOT_COLOR_MODEL_RGB, 0.15f, 0.15f, 0.15f, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
constexpr KOT_Color_Record k_backdrop{KOT_COLOR_MODEL_RGB, 0.75f, 0.75f, 0.75f, 1, 0, KOT_COLOR_PALETTE_NONE, -1};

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
    {"_table", ZQP_Layout_Control::table},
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
         kind == ZQP_Layout_Control::text_view || kind == ZQP_Layout_Control::plain;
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
};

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

Controls_Layout layout_rows(const char *const *names, double width) {
  std::vector<Row> rows;
  std::set<std::string> seen;
  for (const char *const *name = names; *name; ++name) {
    const std::string text = *name;
    if (text.empty() || !seen.insert(text).second) continue;
    const ZQP_Layout_Control kind = ZQP_layout_control_of_name(local_name(text));
    // The owner stays in the stem: two sub-inspectors' rows of one name
    // are rows of their own.
    const size_t cut = text.find('/');
    const std::string stem = (cut == std::string::npos ? "" : text.substr(0, cut + 1)) +
                             HKE_template_stem_of_name(local_name(text));
    const bool joins = !rows.empty() && rows.back().stem == stem && !spans_row(kind) &&
                       !spans_row(rows.back().elements.front().kind);
    if (!joins) rows.push_back(Row{stem, {}});
    rows.back().elements.push_back(Placed{text, kind, {}});
  }
  Controls_Layout layout;
  // The page leaves room beside it for the scroller the inspector shows
  // along a page taller than its area.
  layout.width = std::max(width - k_scroller_room, 2 * k_margin + k_title_width + 60);
  double total = k_margin;
  for (const Row &row : rows) {
    double height = 0;
    for (const Placed &element : row.elements) height = std::max(height, row_height_of(element.kind));
    total += height + k_row_gap;
  }
  layout.height = total + k_margin - k_row_gap;
  double top = layout.height - k_margin;
  const double left = k_margin, right = layout.width - k_margin;
  for (Row &row : rows) {
    double height = 0;
    for (const Placed &element : row.elements) height = std::max(height, row_height_of(element.kind));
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
      label->frame = {{left, y0}, {left + k_title_width, y1}};
      x = left + k_title_width + k_gap;
    } else if (label) {
      label->frame = {{left, y0}, {right, y1}};
    } else if (valued) {
      layout.titles.push_back(Placed{row.stem, ZQP_Layout_Control::label, {{left, y0}, {left + k_title_width, y1}}});
      x = left + k_title_width + k_gap;
    }
    // The controls share what is left: the narrow ones their own width, a
    // text field beside a wide control its own, the wide ones the rest.
    bool has_wide = false;
    for (Placed *element : rest)
      has_wide = has_wide || (fixed_width(element->kind) == 0 && element->kind != ZQP_Layout_Control::text_field);
    double fixed = 0;
    uint32_t flexible = 0;
    for (Placed *element : rest) {
      double w = fixed_width(element->kind);
      if (element->kind == ZQP_Layout_Control::text_field && has_wide) w = k_field_width;
      if (w > 0) fixed += w;
      else ++flexible;
    }
    const double room = right - x - fixed - k_gap * (rest.empty() ? 0 : double(rest.size() - 1));
    const double share = flexible ? std::max(room / flexible, 20.0) : 0;
    for (Placed *element : rest) {
      double w = fixed_width(element->kind);
      if (element->kind == ZQP_Layout_Control::text_field && has_wide) w = k_field_width;
      if (w == 0) w = share;
      // A narrow control keeps the row's middle.
      const double h = row_height_of(element->kind);
      const double ey0 = y0 + (height - h) / 2;
      element->frame = {{x, ey0}, {x + w, ey0 + h}};
      if (element->kind == ZQP_Layout_Control::table) element->frame.maximum.y -= k_table_title_room;
      x += w + k_gap;
    }
    for (Placed &element : row.elements) layout.controls.push_back(element);
  }
  return layout;
}

// ---- Graphics ----

void set_name(KOT_Graphic_Master *graphic, const std::string &name) {
  ZQ_Ref<KOF_String> text(KOF_new_string(name));
  if (KOT_Graphic_Edit *edit = graphic->get_KOT_edit_part()) edit->KOT_set_registration_name_controller_name(text.get(), nullptr);
  ZQ_Ref<KOF_Widestring> kept((new KOF_Widestring)->KOF_init_from_utf8(name));
  if (graphic->name_part) graphic->name_part->set_KOT_widget_name(kept.get());
}

HK_Graphic_Attributes *attributes_of(KOT_Graphic_Master *graphic) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
  return draw ? draw->attributes : nullptr;
}

void paint(KOT_Graphic_Master *graphic, const KOT_Color_Record *fill, const KOT_Color_Record *stroke, float width) {
  HK_Graphic_Attributes *attributes = attributes_of(graphic);
  if (!attributes) return;
  attributes->fill_mode = fill ? HK_FILL_WINDING : HK_FILL_NONE;
  if (fill && attributes->fill_color) attributes->fill_color->color = *fill;
  if (stroke && attributes->stroke_color) attributes->stroke_color->color = *stroke;
  attributes->stroke_mode = stroke ? 2 : 0;
  attributes->line_width = width;
}

void pull(KOT_Graphic_Master *graphic) {
  if (graphic && graphic->draw_part) graphic->draw_part->HK_pull_source_data();
}

KOT_Graphic_Master *new_of(HK_Class_Information *information, KOT_Graphic_Master *layer) {
  KOT_Graphic_Master *graphic = information ? information->HK_new_graphic_with_parent(layer) : nullptr;
  if (graphic && !graphic->source_part) {
    graphic->KOF_release();
    return nullptr;
  }
  return graphic;
}

KOT_Graphic_Master *new_rectangle(KOT_Graphic_Master *layer, KOT_Rectangle frame, const KOT_Color_Record *fill,
                                  const KOT_Color_Record *stroke, float width) {
  KOT_Graphic_Master *graphic = new_of(HK_Rectangle::HK_class_information(), layer);
  if (!graphic) return nullptr;
  graphic->source_part->HK_set_frame(frame);
  paint(graphic, fill, stroke, width);
  pull(graphic);
  return graphic;
}

KOT_Graphic_Master *new_polygon(KOT_Graphic_Master *layer, std::initializer_list<KOG_Point> points,
                                const KOT_Color_Record *fill, const KOT_Color_Record *stroke) {
  KOT_Graphic_Master *graphic = new_of(HK_Polygon::HK_class_information(), layer);
  auto *polygon = graphic ? dynamic_cast<HK_Polygon_Source *>(graphic->source_part) : nullptr;
  if (!polygon || !polygon->get_HK_points()) {
    if (graphic) graphic->KOF_release();
    return nullptr;
  }
  polygon->get_HK_points()->count = 0;
  for (const KOG_Point &p : points) KOG_point_array_append(polygon->get_HK_points(), p);
  polygon->HK_update_geometry();
  paint(graphic, fill, stroke, 1);
  pull(graphic);
  return graphic;
}

// A bezel: the outline of a button, filled white, so a press anywhere
// inside hits it.
KOT_Graphic_Master *new_bezel(KOT_Graphic_Master *layer, KOT_Rectangle frame) {
  KOT_Graphic_Master *graphic = new_of(HK_Polygon::HK_class_information(), layer);
  auto *polygon = graphic ? dynamic_cast<HK_Polygon_Source *>(graphic->source_part) : nullptr;
  if (!polygon || !polygon->get_HK_points()) {
    if (graphic) graphic->KOF_release();
    return nullptr;
  }
  HK_build_bezel_outline(polygon->get_HK_points(), 0, frame);
  polygon->HK_update_geometry();
  paint(graphic, &k_white, &k_frame_grey, 1);
  pull(graphic);
  return graphic;
}

KOT_Font *title_font() {
  KOT_User_Facility *facility = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  KOT_Font_Cover *cover = facility ? facility->get_KOT_font_cover() : nullptr;
  return cover ? cover->KOT_font_named_utf8_size("Helvetica", k_title_size) : nullptr;
}

// A label of the text in the frame, by the alignment (Part of the label:
// 4 centred at the left, 5 centred); nil without a font.
KOT_Graphic_Master *new_label(KOT_Graphic_Master *layer, KOT_Rectangle frame, const std::string &utf8,
                              uint32_t alignment) {
  KOT_Font *font = title_font();
  KOT_Graphic_Master *label = font ? new_of(HK_Label::HK_class_information(), layer) : nullptr;
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  if (!source) {
    if (label) label->KOF_release();
    return nullptr;
  }
  source->font = font;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(utf8.empty() ? " " : utf8));
  source->HK_set_text_superscript_range(text.get(), {0, 0});
  source->HK_update_text_bounds(0);
  source->set_HK_text_margin({3, 0});
  source->HK_set_frame(frame);
  if (auto *draw = dynamic_cast<HK_Label_Draw *>(label->draw_part)) draw->set_HK_text_alignment(alignment);
  pull(label);
  return label;
}

// A group of the members (made in the layer, handed to the group), which
// keeps the public object when one is given (the group takes it over).
KOT_Graphic_Master *new_group(KOT_Graphic_Master *layer, std::vector<KOT_Graphic_Master *> members) {
  KOT_Graphic_Master *group = new_of(HK_Group::HK_class_information(), layer);
  auto *source = group ? dynamic_cast<HK_Group_Source *>(group->source_part) : nullptr;
  HK_Graphic_List *list = source ? source->get_HK_graphic_list() : nullptr;
  bool whole = list != nullptr;
  for (KOT_Graphic_Master *member : members) {
    if (!member) {
      whole = false;
      continue;
    }
    if (list) list->HK_add_graphic(member);  // the group keeps the making reference
    else member->KOF_release();
  }
  if (!whole) {
    if (group) group->KOF_release();
    return nullptr;
  }
  group->source_part->HK_update_geometry();
  pull(group);
  return group;
}

template <typename Public>
bool keep_public(KOT_Graphic_Master *graphic) {
  KOT_Graphic_Script *script = graphic ? graphic->get_KOT_script_part() : nullptr;
  if (!script) return false;
  // The script part takes the made object over; its behaviour is made when
  // a panel binds the graphic.
  script->set_KOT_public_object((new Public)->init_HK_with_master(graphic));
  return true;
}

// The face of a check box: the bezel, the title and the box, empty or
// marked.
KOT_Graphic_Master *new_check_face(KOT_Graphic_Master *layer, KOT_Rectangle r, const std::string &title, bool on) {
  const double mid = (r.minimum.y + r.maximum.y) / 2;
  const KOT_Rectangle box{{r.minimum.x + 5, mid - 5}, {r.minimum.x + 15, mid + 5}};
  return new_group(layer, {new_bezel(layer, r),
                           new_label(layer, {{r.minimum.x + 18, r.minimum.y}, {r.maximum.x - 3, r.maximum.y}}, title, 4),
                           new_rectangle(layer, box, on ? &k_mark_dark : &k_white, &k_mark_dark, 1)});
}

KOT_Graphic_Master *new_control(const Placed &element, KOT_Graphic_Master *layer) {
  const KOT_Rectangle r = element.frame;
  const std::string title = HKE_template_title_of_stem(HKE_template_stem_of_name(local_name(element.name)));
  KOT_Graphic_Master *made = nullptr;
  switch (element.kind) {
    case ZQP_Layout_Control::table: {
      // One column of rows under the title row, as many as the frame holds.
      const uint32_t rows = std::max(1u, uint32_t((r.maximum.y - r.minimum.y) / k_table_row_height) - 1);
      // The layer holds the table it places.
      made = HK_place_table_on_layer(layer, nullptr, rows, 1, r);
      break;
    }
    case ZQP_Layout_Control::text_field: {
      made = new_of(HK_Adapter_Graphic::HK_class_information(), layer);
      auto *adapter = made ? dynamic_cast<HK_Adapter_Source *>(made->source_part) : nullptr;
      if (!adapter) break;
      ZQ_Ref<KOF_String> view_class(KOF_new_string("KOI_Text_Field"));
      adapter->set_HK_view_class_name(view_class.get());
      adapter->set_HK_view_mode(HK_ADAPTER_NAMED_CLASS);
      adapter->HK_set_frame(r);
      pull(made);
      break;
    }
    case ZQP_Layout_Control::label:
      made = new_label(layer, r, title, 4);
      break;
    case ZQP_Layout_Control::button:
      if (HKE_template_button_holds_state(element.name)) {
        made = new_group(layer, {new_check_face(layer, r, title, false), new_check_face(layer, r, title, true)});
      } else {
        made = new_group(layer, {new_bezel(layer, r),
                                 new_label(layer, {{r.minimum.x + 3, r.minimum.y}, {r.maximum.x - 3, r.maximum.y}}, title, 5)});
      }
      if (made && !keep_public<ZQPUBLIC_Button>(made)) made = nullptr;
      break;
    case ZQP_Layout_Control::popup_button:
      // The chosen item's title on the bezel (the bezel and the label are
      // the button's two parts; the behaviour fits the label into the
      // bezel).
      made = new_group(layer, {new_bezel(layer, r),
                               new_label(layer, {{r.minimum.x + 3, r.minimum.y}, {r.maximum.x - 3, r.maximum.y}}, " ", 4)});
      if (made && !keep_public<ZQPUBLIC_Menu>(made)) made = nullptr;
      break;
    case ZQP_Layout_Control::stepper:
      made = new_group(layer, {new_bezel(layer, r),
                               new_label(layer, {{r.minimum.x + 1, r.minimum.y}, {r.maximum.x - 1, r.maximum.y}},
                                         "\xC2\xB1", 5)});
      if (made && !keep_public<ZQPUBLIC_Stepper>(made)) made = nullptr;
      break;
    case ZQP_Layout_Control::slider: {
      const double mid = (r.minimum.y + r.maximum.y) / 2;
      // The track, then the knob the behaviour moves.
      made = new_group(layer, {new_rectangle(layer, {{r.minimum.x, mid - 3}, {r.maximum.x, mid + 3}}, &k_track_grey,
                                             &k_frame_grey, 1),
                               new_rectangle(layer, {{r.minimum.x, r.minimum.y}, {r.minimum.x + 8, r.maximum.y}}, &k_white,
                                             &k_frame_grey, 1)});
      if (made && !keep_public<ZQPUBLIC_Slider>(made)) made = nullptr;
      break;
    }
    case ZQP_Layout_Control::dial: {
      const double cx = (r.minimum.x + r.maximum.x) / 2, cy = (r.minimum.y + r.maximum.y) / 2;
      const double half = std::min(r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y) / 2;
      const KOT_Rectangle face{{cx - half, cy - half}, {cx + half, cy + half}};
      auto circle = [&](KOT_Rectangle frame, const KOT_Color_Record *fill, const KOT_Color_Record *stroke, float width) {
        KOT_Graphic_Master *c = new_of(HK_Circle::HK_class_information(), layer);
        if (!c) return c;
        c->source_part->HK_set_frame(frame);
        paint(c, fill, stroke, width);
        pull(c);
        return c;
      };
      // The face, the indicator arc the behaviour turns, the centre cap.
      made = new_group(layer, {circle(face, &k_white, &k_frame_grey, 1), circle(face, nullptr, &k_mark_dark, 3),
                               circle({{cx - 2, cy - 2}, {cx + 2, cy + 2}}, &k_mark_dark, nullptr, 1)});
      if (made && !keep_public<ZQPUBLIC_Dial>(made)) made = nullptr;
      break;
    }
    case ZQP_Layout_Control::color_well: {
      // The two backdrops of a translucent colour, the swatch and the
      // border; the behaviour lays them out.
      const double x0 = r.minimum.x, y0 = r.minimum.y, x1 = r.maximum.x, y1 = r.maximum.y;
      made = new_group(layer, {new_polygon(layer, {{x0, y0}, {x1, y0}, {x0, y1}, {x0, y0}}, &k_backdrop, nullptr),
                               new_polygon(layer, {{x1, y1}, {x0, y1}, {x1, y0}, {x1, y1}}, &k_white, nullptr),
                               new_rectangle(layer, r, &k_white, nullptr, 1),
                               new_rectangle(layer, r, nullptr, &k_frame_grey, 1)});
      if (made && !keep_public<ZQPUBLIC_ColorWell>(made)) made = nullptr;
      break;
    }
    default:
      made = new_rectangle(layer, r, nullptr, &k_frame_grey, 1);
      break;
  }
  if (made) set_name(made, element.name);
  return made;
}

}  // namespace

std::string HKE_template_stem_of_name(const std::string &name) {
  const Suffix *best = nullptr;
  for (const Suffix &suffix : k_suffixes)
    if (ends_with(name, suffix.text) && (!best || std::strlen(suffix.text) > std::strlen(best->text))) best = &suffix;
  return best ? name.substr(0, name.size() - std::strlen(best->text)) : name;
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
  for (const char *tail : {"_type", "_cap", "_join", "_alignment", "_auto_save", "_history", "_password"})
    if (ends_with(stem, tail)) return true;
  return stem.find("_is_") != std::string::npos || stem.find("_does_") != std::string::npos;
}

const char *const *HKE_template_popup_items(const std::string &registration_name) {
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
  static const struct {
    const char *name;
    const char *const *items;
  } k_items[] = {{"stroke_unit_type_pub", stroke_units},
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
  for (const auto &entry : k_items)
    if (registration_name == entry.name) return entry.items;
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
    KOT_Graphic_Master *label = new_label(layer, title.frame, HKE_template_title_of_stem(local_name(title.name)), 4);
    if (!label) return 0;
    set_name(label, title.name + "_title");
    index->HK_register_graphic(label);  // the layer keeps the making reference
  }
  for (const Placed &element : layout.controls) {
    KOT_Graphic_Master *control = new_control(element, layer);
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
