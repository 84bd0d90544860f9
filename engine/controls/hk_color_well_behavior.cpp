/*
 * Shows one colour in a control built from child graphics and lets the user pick another or send
 * an action. Initialisation binds the first four children to fixed roles, and every later step
 * works through those pointers. A colour change enters through set_HK_color_record, which stores
 * the record, lays the parts out again, refills the swatch and updates the index label. Events
 * enter through HK_handle_event_edit_event: moves drive the hover look, cursor and message text,
 * and a release over the well opens the colour panel or switches the well on and sends its action.
 * The state of the panel session decides whether such a release may open a panel.
 */
#include "engine/controls/hk_color_well_behavior.h"

#include "arrays/families/kog_point_array.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(HK_Color_Well_Behavior, HK_Control_Qualifier, {}, {})

namespace {

// A float alpha of 1 stays above this limit, while the next float below 1, about 0.99999994, falls
// under it. In effect any alpha short of exactly 1 counts as translucent.
constexpr double k_well_translucent_below = 0.99999999;
// Wider than this, the border is drawn twice as thick.
constexpr double k_well_wide = 25;

// In other modes a colour, state or enabled change updates the parts without asking for a redraw.
// Ending a hover in HK_release_to_owner or on deactivation redraws in every mode.
bool well_redisplays(uint32_t mode) { return mode == HK_REDISPLAY_RECTANGLE || mode == HK_REDISPLAY_GRAPHIC; }

// Null for a null graphic or one whose draw part is of another class, so callers test only the
// result.
HK_Graphic_Attributes *well_attributes(KOT_Graphic_Master *graphic) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
  return draw ? draw->attributes : nullptr;
}

// The source's geometry is brought up to date before the draw part pulls from it; in the reverse
// order the draw part would take the old shape.
void well_refresh(KOT_Graphic_Master *graphic) {
  if (!graphic) return;
  if (graphic->source_part) graphic->source_part->HK_update_geometry();
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
}

void well_show(KOT_Graphic_Master *graphic, uint8_t drawn) {
  if (graphic && graphic->draw_part) graphic->draw_part->set_KOT_does_draw(drawn);
}

// Empties the polygon's own point array and refills it in place. Nothing shows until well_refresh
// passes the points on, and a graphic that is not a polygon is left alone.
void well_set_points(KOT_Graphic_Master *graphic, std::initializer_list<KOG_Point> points) {
  auto *source = graphic ? dynamic_cast<HK_Polygon_Source *>(graphic->source_part) : nullptr;
  if (!source || !source->points) return;
  source->points->count = 0;
  for (const KOG_Point &p : points) KOG_point_array_append(source->points, p);
}

// The place of alpha depends on the colour model: second for gray, fifth for CMYK, fourth for the
// rest. Each model's +10 form has the same layout.
float well_alpha(const KOT_Color_Record &c) {
  switch (c.type) {
    case KOT_COLOR_MODEL_GRAY:
    case KOT_COLOR_MODEL_GRAY + 10: return c.component_2;
    case KOT_COLOR_MODEL_CMYK:
    case KOT_COLOR_MODEL_CMYK + 10: return c.component_5;
    default: return c.component_4;
  }
}

// The text goes straight before a number that counts from one, which is why each prefix ends in a
// colon and a space: index 4 of the official palette reads "Official: 5".
const char *well_palette_prefix(int32_t index_type) {
  switch (index_type) {
    case KOT_COLOR_PALETTE_SIMPLE: return "Simple: ";
    case KOT_COLOR_PALETTE_OFFICIAL: return "Official: ";
    case KOT_COLOR_PALETTE_SVG: return "SVG: ";
    case KOT_COLOR_PALETTE_INTERFACE: return "UI: ";
    case KOT_COLOR_PALETTE_CUSTOM: return "Palette: ";
    default: return "";
  }
}

// The first colour of the array equal to the record; the count when none.
uint32_t well_find_color(KOF_Object_Array *colors, const KOT_Color_Record &record) {
  const uint32_t n = colors ? colors->length : 0;
  // Elements that are not colour values are skipped but still count towards the index, so the
  // result also fits the parallel list of names.
  for (uint32_t i = 0; i < n; ++i)
    if (auto *value = dynamic_cast<KOT_Color_Value *>(colors->elements[i]))
      if (KOT_color_records_are_equal(&value->color, &record)) return i;
  // A null array gives 0 here, so callers must compare the result with the array's length before
  // using it.
  return n;
}

}  // namespace

// Builds the whole text locally and replaces the caller's string once at the end. The kind selects
// the number format and also the closing characters; the record's model selects the opening word
// and how many components are written.
extern "C" void HK_describe_color_record(KOF_String *text, uint32_t kind, KOT_Color_Record c) {
  if (!text) return;
  std::string out;
  out.reserve(128);
  // The components are laid out in order so that one loop serves all models: the count stops it
  // after two for gray (value and alpha), five for CMYK and four otherwise.
  const float all[5] = {c.component_1, c.component_2, c.component_3, c.component_4, c.component_5};
  int count = 4;
  switch (c.type) {
    case KOT_COLOR_MODEL_CMYK:
    case KOT_COLOR_MODEL_CMYK + 10: out = "cmkya:("; count = 5; break;
    case KOT_COLOR_MODEL_GRAY:
    case KOT_COLOR_MODEL_GRAY + 10: out = "gray:("; count = 2; break;
    case KOT_COLOR_MODEL_HSB:
    case KOT_COLOR_MODEL_HSB + 10: out = "hsva:("; break;
    default: out = "rgba:("; break;
  }
  for (int i = 0; i < count; ++i) {
    char buffer[64] = {};
    char *end = KOF_float_value_to_text_by_kind(buffer, kind, all[i]);
    if (i) out += ", ";
    // The returned end is used only when it lies inside the buffer; otherwise the length is
    // measured up to the first zero, which the cleared buffer provides after short text.
    out.append(buffer, end && end >= buffer && end < buffer + sizeof buffer ? size_t(end - buffer) : std::strlen(buffer));
  }
  if (kind == HK_NUMBER_KIND_PERCENT || kind == HK_NUMBER_KIND_PERCENT_SHORT) out += ")%";
  else if (kind <= 9 && kind != HK_NUMBER_KIND_DEGREES) out += ")";
  text->KOF_set_from_text_encoding_type(out, 4);
}

// The index label is released only while the well holds it. When the children's list or the group
// has taken it over, a release here would be one too many.
HK_Color_Well_Behavior::~HK_Color_Well_Behavior() {
  ZQ_RELEASE(palette_name);
  if (holds_index_label) ZQ_RELEASE(index_label);
}

HK_Color_Well_Behavior *HK_Color_Well_Behavior::HK_init_with_public_graphic(ZQ_Root *public_object) {
  if (!HK_Control_Qualifier::HK_init_with_public_graphic(public_object)) return nullptr;
  // Opaque white outside any palette. Index -1 and the type NONE each keep the index label hidden
  // and the numbered suffix out of the palette name.
  color = KOT_Color_Record{KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
  state = hides_index_label = is_highlighted = 0;
  opens_color_panel = 1;
  if (!palette_name) palette_name = (new KOF_Widestring)->KOF_init();
  palette_name->length = 0;
  HK_Graphic_List *children = HK_children_of(control_graphic);
  const uint32_t count = children ? children->get_HK_graphic_count() : 0;
  // The order of the children fixes their roles: two backdrop halves, the swatch, then the border.
  // With fewer children the remaining slots become null, which the later code checks for.
  KOT_Graphic_Master **slots[4] = {&backdrop_low, &backdrop_high, &swatch, &border};
  for (uint32_t i = 0; i < 4; ++i) {
    *slots[i] = i < count ? children->HK_graphic_at_index(i) : nullptr;
    if (auto *edit = *slots[i] ? dynamic_cast<HK_Graphic_Edit *>((*slots[i])->edit_part) : nullptr)
      edit->set_HK_highlight_style(i == 3 ? 2 : 0);
  }
  KOT_Application_Edit_Object *application = application_edit();
  // Stays null without an application edit object; the message text then uses the short percent
  // format.
  formatter = application ? application->get_KOT_number_formatter_kind_10() : nullptr;
  return this;
}

// Walks from the owner through its document to the user facility on each call and gives null as
// soon as one link is missing, so the result must be tested.
KOT_Color_Table *HK_Color_Well_Behavior::color_table() const {
  KOT_Controls_Holder *document = owner_graphic ? owner_document() : nullptr;
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  return facility ? facility->get_KOT_color_table() : nullptr;
}

void HK_Color_Well_Behavior::set_HK_color(KOT_Color_Value *value) {
  if (value) set_HK_color_record(value->color);
}

// The record is stored first because the steps after it read it: set_HK_modifier_mode takes the
// alpha for the swatch inset and HK_update_index_label takes the palette index.
void HK_Color_Well_Behavior::set_HK_color_record(KOT_Color_Record record) {
  color = record;
  set_HK_modifier_mode(HK_CONTROL_TYPE_PLAIN);
  HK_Graphic_Attributes *attributes = well_attributes(swatch);
  // The existing fill colour object is changed in place, so attributes without one keep their
  // present fill.
  if (attributes && attributes->fill_color) attributes->fill_color->set_KOT_color_record(record);
  HK_update_index_label();
  if (well_redisplays(redisplay_mode)) HK_redisplay_control();
}

void HK_Color_Well_Behavior::HK_get_color(KOT_Color_Value *value) const {
  if (value) value->color = color;
}

// Gives 1, or 2 when the state is 1, doubled for a wide control. The width is measured after pixel
// alignment: 0 to 25.5 becomes 25 and stays thin, while 0 to 25.95 becomes 26 and doubles. Without
// bounds the width is 0.
float HK_Color_Well_Behavior::border_width() const {
  float width = state == 1 ? 2.0f : 1.0f;
  const KOT_Rectangle r = control_graphic && control_graphic->bounds_part
                              ? HK_pixel_aligned(control_graphic->bounds_part->bounds.reference)
                              : KOT_Rectangle{};
  if (r.maximum.x - r.minimum.x > k_well_wide) width *= 2;
  return width;
}

// Lays out all the parts from the control's own bounds, after the base has taken the type. Type 0
// stops after the base's work and leaves the parts as they are.
void HK_Color_Well_Behavior::set_HK_modifier_mode(uint32_t type) {
  HK_Control_Qualifier::set_HK_modifier_mode(type);
  if (type == 0 || !control_graphic || !control_graphic->bounds_part) return;
  const KOT_Rectangle r = HK_pixel_aligned(control_graphic->bounds_part->bounds.reference);
  const double x0 = r.minimum.x, y0 = r.minimum.y, x1 = r.maximum.x, y1 = r.maximum.y;
  const bool translucent = well_alpha(color) < k_well_translucent_below;
  // A translucent swatch is drawn in by 3 on each side, leaving a rim of backdrop round it. Bounds
  // from (0, 0) to (20, 10) align to (0.5, 0.5) and (20.5, 10.5), and the swatch then runs from
  // (3.5, 3.5) to (17.5, 7.5).
  const double inset = translucent ? 3.0 : 0;
  // The two triangles share the diagonal from (x1, y0) to (x0, y1) and together cover the
  // rectangle. Each repeats its first point at the end to close its outline.
  well_set_points(backdrop_low, {{x0, y0}, {x1, y0}, {x0, y1}, {x0, y0}});
  well_set_points(backdrop_high, {{x1, y1}, {x0, y1}, {x1, y0}, {x1, y1}});
  for (KOT_Graphic_Master *backdrop : {backdrop_low, backdrop_high}) {
    // An opaque colour hides the backdrops, but their points are still kept up to date for a later
    // translucent one.
    well_show(backdrop, translucent);
    well_refresh(backdrop);
  }
  if (border) {
    if (HK_Graphic_Attributes *attributes = well_attributes(border)) {
      attributes->fill_mode = 0;
      attributes->line_width = border_width();
    }
    if (border->source_part) border->source_part->HK_set_frame(r);
    well_refresh(border);
  }
  if (swatch && swatch->source_part) {
    swatch->source_part->HK_set_frame(KOT_Rectangle{{x0 + inset, y0 + inset}, {x1 - inset, y1 - inset}});
    well_refresh(swatch);
  }
  // The control itself is refreshed last, when its parts already have their new geometry.
  well_refresh(control_graphic);
}

// Changes only the look: a state of 1 thickens the border and other values draw it as off. The
// action is sent separately by HK_mouse_up.
void HK_Color_Well_Behavior::HK_update_state(uint8_t value) {
  if (value == state) return;
  state = value;
  if (HK_Graphic_Attributes *attributes = well_attributes(border)) attributes->line_width = border_width();
  if (well_redisplays(redisplay_mode)) {
    // The draw part has to pull the new line width before the redraw, or the old border would be
    // drawn again.
    if (border && border->draw_part) border->draw_part->HK_pull_source_data();
    HK_redisplay_control();
  }
}

void HK_Color_Well_Behavior::set_HK_control_enabled(uint8_t flag) {
  if (flag == enabled) return;
  enabled = flag;
  // With disabled look 1 a disabled well is not drawn at all; with other looks it stays drawn and
  // only its border shows the disabled emphasis.
  well_show(control_graphic, disabled_look == 1 ? flag : 1);
  // The border is left alone only when the well has just been hidden; enabling always gives it
  // back its normal emphasis.
  if (disabled_look != 1 || flag) {
    set_graphic_emphasis(border, flag ? HK_EMPHASIS_NORMAL : HK_EMPHASIS_DISABLED);
    well_refresh(border);
  }
  if (well_redisplays(redisplay_mode)) HK_redisplay_control();
}

void HK_Color_Well_Behavior::HK_update_index_label() {
  // A number needs both an index and a palette type. Colours of the interface palette show theirs
  // only while the well is enabled.
  const bool shown = !hides_index_label && color.index != -1 && color.index_type != KOT_COLOR_PALETTE_NONE &&
                     (color.index_type != KOT_COLOR_PALETTE_INTERFACE || enabled);
  if (!shown) {
    well_show(index_label, 0);
    return;
  }
  HK_Graphic_List *children = HK_children_of(control_graphic);
  if (!index_label && control_graphic) {
    // The label is made the first time a number has to be shown and kept afterwards; later calls
    // only hide it, show it and change its text.
    index_label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(owner_graphic);
    if (!index_label) return;
    if (index_label->edit_part) index_label->edit_part->size_state = KOT_SIZE_STATE_FIXED;
    if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(index_label->edit_part)) edit->set_HK_highlight_style(0);
    if (auto *label_source = dynamic_cast<HK_Label_Source *>(index_label->source_part)) {
      label_source->set_HK_text_kind(3);
      KOT_Controls_Holder *document = owner_document();
      KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
      KOT_Font_Cover *cover = facility ? facility->get_KOT_font_cover() : nullptr;
      if (KOT_Font *font = cover ? cover->get_KOT_label_font() : nullptr) label_source->set_HK_font(font);
    }
    if (HK_Graphic_Attributes *attributes = well_attributes(index_label)) {
      attributes->fill_mode = 1;
      if (attributes->fill_color)
        attributes->fill_color->set_KOT_color_record({KOT_COLOR_MODEL_RGB, 1, 1, 1, 0.8f, 0, KOT_COLOR_PALETTE_NONE, -1});
    }
    index_label->owning_graph = control_graphic;
    if (children) children->HK_add_graphic(index_label);
    // A list that owns its graphics, or the list of a group (which releases
    // its members when it goes), takes the label; else the well keeps it.
    const bool group_releases = dynamic_cast<HK_Group_Source *>(control_graphic->source_part) != nullptr;
    // Decides who releases the label, and the destructor relies on it. Without a list of children
    // nobody else can take it, so the well holds it.
    holds_index_label = !(children && (children->get_HK_owns_graphics() || group_releases));
  }
  // A well without its graphic has nowhere to show the label.
  if (!index_label) return;
  char digits[16] = {};
  // Indexes count from 0 but are shown from 1, so index 0 reads "1". Sixteen characters leave room
  // for the ten digits of the largest 32-bit number.
  QC_pretty_format_unsigned(digits, uint32_t(color.index) + 1);
  auto *source = dynamic_cast<HK_Label_Source *>(index_label->source_part);
  if (source) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(digits));
    source->HK_set_text(text.get());
  }
  well_show(index_label, 1);
  if (index_label->bounds_part && index_label->source_part && control_graphic->bounds_part) {
    // The label keeps its own size and moves to 2 units inside the control's minimum corner. With
    // that corner at (10, 20), a label of 8 by 6 runs from (12, 22) to (20, 28).
    const KOT_Rectangle own = index_label->bounds_part->bounds.reference;
    const KOT_Point low = {control_graphic->bounds_part->bounds.reference.minimum.x + 2,
                           control_graphic->bounds_part->bounds.reference.minimum.y + 2};
    index_label->source_part->HK_set_frame(
        KOT_Rectangle{low, {low.x + own.maximum.x - own.minimum.x, low.y + own.maximum.y - own.minimum.y}});
  }
  // Comes last so that the draw part picks up the new text and the new frame together.
  if (index_label->draw_part) index_label->draw_part->HK_pull_source_data();
}

// Looks the colour up by its stored palette index where that can be used, else by comparing
// colours. The name is left empty when nothing fits, which makes HK_show_message_phase describe
// the components instead.
void HK_Color_Well_Behavior::HK_update_palette_name() {
  if (!palette_name) palette_name = (new KOF_Widestring)->KOF_init();
  palette_name->length = 0;
  KOT_Color_Table *table = color_table();
  // The user palette is the engine preferences' (the application edit
  // object), asked by name.
  KOT_Application_Edit_Object *preferences = application_edit();
  // The answers arrive as plain root objects; one of another class becomes null in the casts below
  // and counts as no user palette.
  ZQ_Root *user_name_list = nullptr, *user_color_list = nullptr;
  KOT_send_for(preferences, "get_HK_user_palette_names", '@', &user_name_list);
  KOT_send_for(preferences, "get_HK_user_palette_colors", '@', &user_color_list);
  auto *user_names = dynamic_cast<KOF_Widestring_List *>(user_name_list);
  auto *user_colors = dynamic_cast<KOF_Object_Array *>(user_color_list);
  KOT_Color_Palette_Lists *official = table ? table->KOT_palette_lists(KOT_COLOR_PALETTE_OFFICIAL) : nullptr;
  KOF_Widestring_List *names = nullptr;
  KOF_Object_Array *colors = nullptr;
  uint32_t entry = 0;
  bool search = true, search_official_only = false;
  const int32_t type = color.index_type;
  if (type == KOT_COLOR_PALETTE_SIMPLE || type == KOT_COLOR_PALETTE_OFFICIAL || type == KOT_COLOR_PALETTE_SVG ||
      type == KOT_COLOR_PALETTE_INTERFACE || type == KOT_COLOR_PALETTE_CUSTOM) {
    if (type == KOT_COLOR_PALETTE_CUSTOM) {
      names = user_names;
      colors = user_colors;
    } else if (KOT_Color_Palette_Lists *lists = table ? table->KOT_palette_lists(type) : nullptr) {
      names = lists->names;
      colors = lists->colors;
    }
    const uint32_t count = colors ? colors->length : 0;
    // An index equal to the count sends the search to the official palette alone. With 12 colours,
    // index 11 is used directly, 12 starts that search, and 13 is kept as it is and ends without a
    // name at the range test below.
    if (color.index != -1 && uint32_t(color.index) != count) {
      entry = uint32_t(color.index);
      search = false;
    } else if (color.index != -1) {
      search_official_only = true;
    }
  }
  if (search) {
    // The largest value marks "not found yet". A match in the user's palette sets a real entry and
    // so keeps the official palette from being searched.
    entry = UINT32_MAX;
    if (!search_official_only && user_colors && user_colors->length) {
      const uint32_t found = well_find_color(user_colors, color);
      if (found < user_colors->length) names = user_names, colors = user_colors, entry = found;
    }
    if (entry == UINT32_MAX && official) names = official->names, colors = official->colors, entry = well_find_color(official->colors, color);
  }
  const uint32_t color_count = colors ? colors->length : 0, name_count = names ? names->length : 0;
  // This one test covers all the paths: an index past the end, a search that returned the count, a
  // missing palette, and a list of names shorter than its colours.
  if (!(entry < color_count && entry < name_count)) return;
  std::string text = names->elements[entry] ? names->elements[entry]->KOF_utf8_value() : std::string();
  // Only a record that carries a palette type and an index gets the suffix: entry 4 of the
  // official palette, if named Sky, gives "Sky (Official: 5)". A colour found by search with index
  // -1 shows the bare name.
  if (type != KOT_COLOR_PALETTE_NONE && color.index != -1) {
    char digits[16] = {};
    QC_pretty_format_unsigned(digits, entry + 1);
    text += std::string(" (") + well_palette_prefix(type) + digits + ")";
  }
  ZQ_Ref<KOF_Widestring> made((new KOF_Widestring)->KOF_init_from_utf8(text));
  palette_name->KOF_widestring_copy_from(made.get());
}

// Entering composes the text and then shows the readout panel; the show phase, which
// HK_mouse_moved uses while the hover is unchanged, leaves the text alone, so the palettes are not
// searched on each move.
void HK_Color_Well_Behavior::HK_show_message_phase(KOT_Event_Record *event, uint32_t phase) {
  HK_Layer_Edit *edit = owner_edit();
  KOF_String *buffer = edit ? edit->get_HK_message_text_buffer() : nullptr;
  if (!buffer) return;
  if (phase == HK_MESSAGE_ENTER) {
    HK_update_palette_name();
    ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
    if (palette_name && palette_name->length) text->KOF_set_from_text_encoding_type(palette_name->KOF_utf8_value(), 4);
    else HK_describe_color_record(text.get(), formatter ? formatter_number_kind() : HK_NUMBER_KIND_PERCENT_SHORT, color);
    write_message_buffer(text.get());
  }
  KOT_Cursor_Selector *panel = active_readout_panel();
  if (!panel) return;
  if (phase == HK_MESSAGE_HIDE) {
    buffer->length = 0;
    edit->set_HK_message_selector(nullptr);
    // The panel is told to hide by a call without an event, so the event is dropped before the
    // shared call below.
    event = nullptr;
  } else {
    edit->set_HK_message_selector(panel);
  }
  panel->KOT_show_cursor_readout_graphic(event, owner_graphic);
}

// Opens the colour panel at most once per session. An open session ignores the call, and an ended
// one uses up this call to return to none, so only the next click opens the panel again.
void HK_Color_Well_Behavior::HK_send_action() {
  if (panel_session_state == HK_PANEL_SESSION_OPEN) return;
  if (panel_session_state == HK_PANEL_SESSION_ENDED) {
    panel_session_state = HK_PANEL_SESSION_NONE;
    return;
  }
  if (!target) return;
  KOT_Page_Layer *page = owner_page();
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  if (!manager) {
    panel_session_state = HK_PANEL_SESSION_NONE;
    return;
  }
  // Selectors already open are closed before the colour panel is asked for.
  manager->KOT_close_selectors();
  const uint32_t variant = button_type == 1 ? HK_COLOR_PANEL_SECOND : HK_COLOR_PANEL_PLAIN;
  KOT_Selector_Panel *panel = manager->KOT_selector_of_class_variant(KOT_Color_Selector::get_KOT_implementation_class(), variant);
  if (auto *selector = dynamic_cast<KOT_Color_Selector *>(panel)) selector->KOT_attach_color_well(this);
  if (panel) {
    // The session counts as open only when a panel was obtained; after a failure the state stays
    // at none and the next click tries again.
    panel_session_state = HK_PANEL_SESSION_OPEN;
    pending_selector = panel;
  }
}

void HK_Color_Well_Behavior::HK_end_panel_session() {
  HK_Control_Qualifier::HK_end_panel_session();
  KOT_Page_Layer *page = owner_page();
  // During a press the state is left as the base set it, so the release of that same press can
  // still find an ended session in HK_send_action and use it up instead of reopening the panel.
  if (!page || !page->get_KOT_press_under_way()) panel_session_state = HK_PANEL_SESSION_NONE;
}

void HK_Color_Well_Behavior::HK_perform_action() { perform_target_action(); }

// ---- Events ----

bool HK_Color_Well_Behavior::is_actionable() const { return opens_color_panel == 1 || (tag != UINT32_MAX && state == 0); }

uint8_t HK_Color_Well_Behavior::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event_object) {
  // A disabled well answers 1 and leaves the event unmarked. The kinds handled here answer 0, and
  // the rest get the base's answer.
  if (!enabled) return 1;
  auto *event = dynamic_cast<KOT_Event_Record *>(event_object);
  switch (kind) {
    case HK_QUALIFIER_MOUSE_MOVED:
      if (event) {
        HK_mouse_moved(event);
        mark_handled(event);
      } else {
        // A move without an event record is treated as the pointer leaving: the readout is hidden
        // and the hover look ends.
        HK_hide_readout();
        HK_release_to_owner(nullptr);
      }
      return 0;
    case HK_QUALIFIER_MOUSE_ENTERED: return 0;
    case HK_QUALIFIER_MOUSE_EXITED:
      mark_handled(event);
      HK_Control_Qualifier::HK_mouse_exited(event);
      return 0;
    case HK_QUALIFIER_CURSOR_UPDATE:
      HK_cursor_update(event);
      mark_handled(event);
      event_kind = kind;
      command_number = 0;
      return HK_Control_Qualifier::HK_handle_event_edit_event(kind, edit, event_object);
    case HK_QUALIFIER_POINTER_READOUT: return 1;
    default: break;
  }
  // Moves, entries, exits and readouts have returned by now, so this method does not record them
  // as the last event kind.
  event_kind = kind;
  command_number = 0;
  switch (kind) {
    case HK_QUALIFIER_MOUSE_DOWN: mark_handled(event); HK_mouse_down(event); return 0;
    // Drags are taken but change nothing; whether the click counts is decided at the release.
    case HK_QUALIFIER_MOUSE_DRAGGED: mark_handled(event); return 0;
    case HK_QUALIFIER_MOUSE_UP: mark_handled(event); HK_mouse_up(event); return 0;
    case HK_QUALIFIER_VIEW_ACTIVATED: cursor_set = owner_cursor_set(); return 0;
    case HK_QUALIFIER_VIEW_DEACTIVATED:
      // Ends the hover here so that the border does not stay lit while the view is inactive.
      if (hover_state == HK_HOVER_OVER) {
        hover_state = 0;
        set_graphic_emphasis(border, HK_EMPHASIS_NORMAL);
        HK_redisplay_control();
      }
      cursor_set = nullptr;
      return 0;
    default: return HK_Control_Qualifier::HK_handle_event_edit_event(kind, edit, event_object);
  }
}

void HK_Color_Well_Behavior::HK_mouse_moved(KOT_Event_Record *event) {
  // The base call below may change the hover state. Comparing before and after tells three cases
  // apart: unchanged, just entered, just left.
  const uint32_t before = hover_state;
  HK_Control_Qualifier::HK_mouse_moved(event);
  // A well that only sends an action is actionable while it has a tag and is still off; once on,
  // it no longer lights up under the pointer.
  const bool actionable = is_actionable();
  auto *cursors = dynamic_cast<KOT_Cursor_Set *>(cursor_set);
  if (hover_state == before) {
    HK_show_message_phase(event, HK_MESSAGE_SHOW);
  } else if (hover_state == HK_HOVER_OVER) {
    if (actionable) set_graphic_emphasis(border, HK_EMPHASIS_HOVER_FRAME);
    show_control_cursor(cursors ? (actionable ? cursors->get_KOT_selection_cursor() : cursors->get_KOT_default_cursor()) : nullptr, false);
    HK_show_message_phase(event, HK_MESSAGE_ENTER);
  } else {
    if (actionable) set_graphic_emphasis(border, HK_EMPHASIS_NORMAL);
    show_control_cursor(owner_current_cursor(), false);
    HK_show_message_phase(event, HK_MESSAGE_HIDE);
  }
  // The border's emphasis changes only for an actionable well, so the others need no redraw.
  if (actionable && well_redisplays(redisplay_mode)) HK_redisplay_control();
}

// Pressing drops the hover look and starts tracking, but sends nothing; HK_mouse_up acts once the
// pointer is known to be released over the well.
void HK_Color_Well_Behavior::HK_mouse_down(KOT_Event_Record *) {
  tracking_state = 1;
  if (hover_state == HK_HOVER_OVER) hover_state = 0;
  set_graphic_emphasis(border, HK_EMPHASIS_NORMAL);
  if (well_redisplays(redisplay_mode)) HK_redisplay_control();
}

void HK_Color_Well_Behavior::HK_mouse_up(KOT_Event_Record *event) {
  // A layer of a graph keeps the hit its graph's edit part found.
  HK_Layer_Edit *edit = owner_edit();
  KOT_Graphic_Master *hit = !(control_graphic && control_graphic->owning_graph) ? hit_graphic_for(event)
                            : edit                                               ? edit->get_HK_hit_graphic()
                                                                                 : nullptr;
  // A release elsewhere cancels the click. The test for a hit comes first because two null
  // pointers would otherwise match.
  if (hit && hit == control_graphic) {
    if (opens_color_panel == 1) {
      HK_send_action();
    } else if (tag != UINT32_MAX) {
      // The state is switched on before the action goes out, so the target already finds the well
      // on. Clicking a well that is on changes no state but sends the action again.
      HK_update_state(1);
      HK_perform_action();
    }
  }
  // Tracking ends and the event is passed up even when the click was cancelled.
  tracking_state = 0;
  release_and_pass_up(event);
}

void HK_Color_Well_Behavior::HK_cursor_update(KOT_Event_Record *) {
  auto *cursors = dynamic_cast<KOT_Cursor_Set *>(cursor_set);
  show_control_cursor(hover_state == HK_HOVER_OVER ? (cursors ? cursors->get_KOT_selection_cursor() : nullptr)
                                                   : owner_current_cursor(),
                      false);
}

// The hover is cleared and the border restored before the base hands control back to the owner.
void HK_Color_Well_Behavior::HK_release_to_owner(KOT_Event_Record *event) {
  if (hover_state == HK_HOVER_OVER) {
    hover_state = 0;
    set_graphic_emphasis(border, HK_EMPHASIS_NORMAL);
    HK_redisplay_control();
  }
  HK_Control_Qualifier::HK_release_to_owner(event);
}
