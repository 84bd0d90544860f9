/*
 * Builds the graphics that stand for controls and labels on a template layer, from rectangles,
 * polygons, circles, labels, adapters and groups. The public functions check for null and pass on
 * to new_control, new_label and set_name. The small builders each create a graphic through new_of,
 * set its geometry and look, and finish with pull so that the draw part takes up the result.
 * Compound controls join such parts with new_group, where one missing part fails the whole, and
 * keep_public then gives the group its public object. The order of the parts in a group is
 * significant, since behaviours address them as the control's parts.
 */
#include "engine/panels/hk_template_control_graphics.h"

#include "arrays/families/kog_point_array.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/kinds/hk_adapter.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/public/zqpublic_controls.h"
#include "engine/public/zqpublic_graphs.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

constexpr float k_title_size = 11;
// The height a data table gives each of its rows.
constexpr double k_table_row_height = 22.5;

constexpr KOT_Color_Record k_white{KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
constexpr KOT_Color_Record k_frame_grey{KOT_COLOR_MODEL_RGB, 0.45f, 0.45f, 0.45f, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
constexpr KOT_Color_Record k_track_grey{KOT_COLOR_MODEL_RGB, 0.86f, 0.87f, 0.89f, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
constexpr KOT_Color_Record k_mark_dark{KOT_COLOR_MODEL_RGB, 0.15f, 0.15f, 0.15f, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
constexpr KOT_Color_Record k_backdrop{KOT_COLOR_MODEL_RGB, 0.75f, 0.75f, 0.75f, 1, 0, KOT_COLOR_PALETTE_NONE, -1};

// The name goes to two places, as a string to the edit part for registration and as a wide string
// to the name part. Either part may be absent, and then only the other is given the name.
void set_name(KOT_Graphic_Master *graphic, const std::string &name) {
  ZQ_Ref<KOF_String> text(KOF_new_string(name));
  if (KOT_Graphic_Edit *edit = graphic->get_KOT_edit_part()) edit->KOT_set_registration_name_controller_name(text.get(), nullptr);
  ZQ_Ref<KOF_Widestring> kept((new KOF_Widestring)->KOF_init_from_utf8(name));
  if (graphic->name_part) graphic->name_part->set_KOT_widget_name(kept.get());
}

// Gives null for a null graphic and for one whose draw part is not an HK_Graphic_Draw, so paint
// can be called on either and does nothing.
HK_Graphic_Attributes *attributes_of(KOT_Graphic_Master *graphic) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
  return draw ? draw->attributes : nullptr;
}

// A null colour switches that half of the painting off: a null fill sets HK_FILL_NONE and a null
// stroke sets stroke mode 0. Colours are written into the colour objects the attributes already
// have. The line width is set in both cases.
void paint(KOT_Graphic_Master *graphic, const KOT_Color_Record *fill, const KOT_Color_Record *stroke, float width) {
  HK_Graphic_Attributes *attributes = attributes_of(graphic);
  if (!attributes) return;
  attributes->fill_mode = fill ? HK_FILL_WINDING : HK_FILL_NONE;
  if (fill && attributes->fill_color) attributes->fill_color->color = *fill;
  if (stroke && attributes->stroke_color) attributes->stroke_color->color = *stroke;
  attributes->stroke_mode = stroke ? 2 : 0;
  attributes->line_width = width;
}

// The builders call this last, after frame, text and paint are in place; a later change to the
// source needs another pull.
void pull(KOT_Graphic_Master *graphic) {
  if (graphic && graphic->draw_part) graphic->draw_part->HK_pull_source_data();
}

// The caller receives a graphic it must release or hand on, or null. A graphic without a source
// part is released here, so callers may use source_part without testing it again.
KOT_Graphic_Master *new_of(HK_Class_Information *information, KOT_Graphic_Master *layer) {
  KOT_Graphic_Master *graphic = information ? information->HK_new_graphic_with_parent(layer) : nullptr;
  if (graphic && !graphic->source_part) {
    graphic->KOF_release();
    return nullptr;
  }
  return graphic;
}

// A painted shape of the kind in the frame.
KOT_Graphic_Master *new_shape(HK_Class_Information *kind, KOT_Graphic_Master *layer, KOT_Rectangle frame,
                              const KOT_Color_Record *fill, const KOT_Color_Record *stroke, float width) {
  KOT_Graphic_Master *graphic = new_of(kind, layer);
  if (!graphic) return nullptr;
  // Frame, then paint, then pull: the draw part is brought up to date only once both are set.
  graphic->source_part->HK_set_frame(frame);
  paint(graphic, fill, stroke, width);
  pull(graphic);
  return graphic;
}

KOT_Graphic_Master *new_rectangle(KOT_Graphic_Master *layer, KOT_Rectangle frame, const KOT_Color_Record *fill,
                                  const KOT_Color_Record *stroke, float width) {
  return new_shape(HK_Rectangle::HK_class_information(), layer, frame, fill, stroke, width);
}

KOT_Graphic_Master *new_polygon(KOT_Graphic_Master *layer, std::initializer_list<KOG_Point> points,
                                const KOT_Color_Record *fill, const KOT_Color_Record *stroke) {
  KOT_Graphic_Master *graphic = new_of(HK_Polygon::HK_class_information(), layer);
  auto *polygon = graphic ? dynamic_cast<HK_Polygon_Source *>(graphic->source_part) : nullptr;
  // This one test covers a graphic that was not made, a source of another class and a missing
  // point array. A graphic that was made is released before null is returned.
  if (!polygon || !polygon->get_HK_points()) {
    if (graphic) graphic->KOF_release();
    return nullptr;
  }
  // Points already in the array are dropped, so the polygon has exactly the listed ones. Nothing
  // is added to close the outline; callers repeat the first point themselves.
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
  // The outline was written directly into the point array, so the polygon has to work out its
  // geometry again before it is painted and pulled.
  polygon->HK_update_geometry();
  paint(graphic, &k_white, &k_frame_grey, 1);
  pull(graphic);
  return graphic;
}

// Labels and HK_template_title_width share this font, so a measured width fits the label later
// built. Null is a normal answer when the facility, its font cover or the font is missing; labels
// then come out null and the groups that contain one fail with them.
KOT_Font *title_font() {
  KOT_User_Facility *facility = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  KOT_Font_Cover *cover = facility ? facility->get_KOT_font_cover() : nullptr;
  return cover ? cover->KOT_font_named_utf8_size("Helvetica", k_title_size) : nullptr;
}

// A label of the text in the frame, by the alignment (4 centred at the
// left, 5 centred); nil without a font.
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
  // An empty text is replaced by one space, so the label is not built on an empty string.
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(utf8.empty() ? " " : utf8));
  source->HK_set_text_superscript_range(text.get(), {0, 0});
  source->HK_update_text_bounds(0);
  // The 3 on either side is counted again in HK_template_title_width, and the two must change
  // together.
  source->set_HK_text_margin({3, 0});
  source->HK_set_frame(frame);
  if (auto *draw = dynamic_cast<HK_Label_Draw *>(label->draw_part)) draw->set_HK_text_alignment(alignment);
  pull(label);
  return label;
}

}  // namespace

// A text 40 wide gives 46. Frames around the label need more: a button insets its label by 3 on
// each side, so it takes 52, and a check box uses 18 at the left and 3 at the right, so it takes
// 67. Without a font or a text the width is 0.
double HK_template_title_width(const std::string &utf8) {
  KOT_Font *font = title_font();
  if (!font || utf8.empty()) return 0;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(utf8));
  // The label's text margin on either side.
  return font->KOT_width_of_text(text.get()) + 2 * 3;
}

namespace {

// A group of the members (made in the layer, handed to the group), which
// keeps the public object when one is given (the group takes it over).
KOT_Graphic_Master *new_group(KOT_Graphic_Master *layer, std::vector<KOT_Graphic_Master *> members) {
  KOT_Graphic_Master *group = new_of(HK_Group::HK_class_information(), layer);
  auto *source = group ? dynamic_cast<HK_Group_Source *>(group->source_part) : nullptr;
  HK_Graphic_List *list = source ? source->get_HK_graphic_list() : nullptr;
  bool whole = list != nullptr;
  // The members were already made when this is called, so the loop goes on after a null one: the
  // rest still have to be handed to the list, or released when there is no list.
  for (KOT_Graphic_Master *member : members) {
    if (!member) {
      whole = false;
      continue;
    }
    if (list) list->HK_add_graphic(member);  // the group keeps the making reference
    else member->KOF_release();
  }
  // No group is returned with a part missing. Releasing the group also lets go of the members its
  // list took over.
  if (!whole) {
    if (group) group->KOF_release();
    return nullptr;
  }
  // The group's geometry depends on its members, so it is updated only after all of them have been
  // added.
  group->source_part->HK_update_geometry();
  pull(group);
  return group;
}

// Public is the class of the object to make and must offer init_HK_with_master. The answer is
// false when the graphic is null or has no script part to hold the object.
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
  // In a frame from (0, 0) to (100, 20) the middle is 10, so the box runs from (5, 5) to (15, 15)
  // and the title from x 18 to 97. The box keeps its size of 10 in taller frames and stays
  // centred.
  const double mid = (r.minimum.y + r.maximum.y) / 2;
  const KOT_Rectangle box{{r.minimum.x + 5, mid - 5}, {r.minimum.x + 15, mid + 5}};
  return new_group(layer, {new_bezel(layer, r),
                           new_label(layer, {{r.minimum.x + 18, r.minimum.y}, {r.maximum.x - 3, r.maximum.y}}, title, 4),
                           new_rectangle(layer, box, on ? &k_mark_dark : &k_white, &k_mark_dark, 1)});
}

// The title is used by labels and buttons, and holds_state by buttons alone; the other kinds
// ignore both. Kinds given a public object get it only after their group is complete.
KOT_Graphic_Master *new_control(KOT_Graphic_Master *layer, ZQP_Layout_Control kind, const KOT_Rectangle r,
                                const std::string &title, bool holds_state) {
  KOT_Graphic_Master *made = nullptr;
  switch (kind) {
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
      // The adapter is told its view class by name, with the mode that goes with a named class.
      // Both are set before the pull, like the frame.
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
      if (holds_state) {
        // Two complete faces lie in the same frame, the empty one first and the marked one second.
        // They differ only in the fill of the box, so switching between them does not move the
        // title.
        made = new_group(layer, {new_check_face(layer, r, title, false), new_check_face(layer, r, title, true)});
      } else {
        // The label is inset by 3 on each side to keep the title off the bezel's outline;
        // alignment 5 centres it.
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
      // The label is inset by only 1 here, so a frame 16 wide still leaves it 14, where the
      // button's inset would leave 10.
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
      // The shorter side sets the radius, so the face stays round in an oblong frame. A frame 60
      // wide and 40 high gives half 20 and the centre (30, 20), and so a face from (10, 0) to (50,
      // 40).
      const double half = std::min(r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y) / 2;
      const KOT_Rectangle face{{cx - half, cy - half}, {cx + half, cy + half}};
      auto circle = [&](KOT_Rectangle frame, const KOT_Color_Record *fill, const KOT_Color_Record *stroke, float width) {
        return new_shape(HK_Circle::HK_class_information(), layer, frame, fill, stroke, width);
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
      // The two triangles split the frame along the diagonal from (x1, y0) to (x0, y1), and each
      // repeats its first corner to close its outline. Swatch and border both start at the full
      // frame; the border has no fill, so the swatch stays visible.
      made = new_group(layer, {new_polygon(layer, {{x0, y0}, {x1, y0}, {x0, y1}, {x0, y0}}, &k_backdrop, nullptr),
                               new_polygon(layer, {{x1, y1}, {x0, y1}, {x1, y0}, {x1, y1}}, &k_white, nullptr),
                               new_rectangle(layer, r, &k_white, nullptr, 1),
                               new_rectangle(layer, r, nullptr, &k_frame_grey, 1)});
      if (made && !keep_public<ZQPUBLIC_ColorWell>(made)) made = nullptr;
      break;
    }
    case ZQP_Layout_Control::group:
      // An unpainted frame that keeps the group's place until its
      // inspector fills it (a preview legend's entries, a row of wells).
      made = new_group(layer, {new_rectangle(layer, r, nullptr, nullptr, 0)});
      if (made && !keep_public<ZQPUBLIC_Group>(made)) made = nullptr;
      break;
    default:
      // A kind without a case of its own becomes a plain grey outline in the frame, with no public
      // object.
      made = new_rectangle(layer, r, nullptr, &k_frame_grey, 1);
      break;
  }
  return made;
}

}  // namespace

// Gives null without a layer, and also when a part of a compound control could not be made, so
// callers have to test the result.
KOT_Graphic_Master *HK_new_template_control(KOT_Graphic_Master *layer, ZQP_Layout_Control kind, KOT_Rectangle frame,
                                            const std::string &title, bool holds_state) {
  return layer ? new_control(layer, kind, frame, title, holds_state) : nullptr;
}

// Unlike the labels inside controls, the alignment is the caller's choice. Null means there was no
// layer, no font or no label source.
KOT_Graphic_Master *HK_new_template_label(KOT_Graphic_Master *layer, KOT_Rectangle frame, const std::string &utf8,
                                          uint32_t alignment) {
  return layer ? new_label(layer, frame, utf8, alignment) : nullptr;
}

// A null graphic is ignored, so the result of the two builders above can be passed on untested.
void HK_name_template_graphic(KOT_Graphic_Master *graphic, const std::string &name) {
  if (graphic) set_name(graphic, name);
}
