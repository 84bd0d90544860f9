/*
 * Turns a column of amplitudes into the wedges and labels of a pie held by a graphic group, and
 * keeps that group in step with the listed table. Binding a table settles the column indexes.
 * HK_arrange then copies the columns into amplitudes, label strings and reverse keys, and
 * HK_update_listing decides whether the table operation needs new wedges, a new title or neither.
 * All routes to drawing meet in HK_arrange_values_colors_in_rect, which rebuilds the children as
 * wedges first and labels after them. It also leaves entry_rows behind, the map from wedge
 * position to table row that picking and value entry depend on.
 */
#include "engine/charts/hk_pie_chart_listing.h"

#include "engine/axes/hk_axis_scalers.h"
#include "engine/charts/hk_chart_listing_support.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_color.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/listings/hk_child_counts.h"
#include "engine/tables/listings/hk_legend.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_palette_resolver.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>
#include <string>
#include <vector>

namespace {

// These values index the names array in pie_listing_keys, so both lists must keep the same order
// and length. A new key goes in at the same place in both, before pie_key_total, which serves as
// the count.
enum {
  pie_key_label_type, pie_key_color_source, pie_key_extruded, pie_key_separates, pie_key_offsets_maximum,
  pie_key_strokes, pie_key_restyles, pie_key_clockwise, pie_key_start_angle, pie_key_label_y_offset,
  pie_key_maximum_offset, pie_key_separation, pie_key_extrusion_angle, pie_key_extrusion_length,
  pie_key_stroke_color, pie_key_fill_color, pie_key_stroke_width, pie_key_amplitudes, pie_key_label_strings,
  pie_key_reverse_keys, pie_key_amplitude_column, pie_key_label_column, pie_key_reverse_key_column,
  pie_key_table_identifier, pie_key_entry_rows, pie_key_total
};

// The table is built on the first call, under call_once, and shared from then on. Initialising,
// archiving and class setup all come through here, so it does not matter which of them runs first.
KOF_String_List *pie_listing_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {
        "label_type",       "color_source",      "pie_extruded",       "separates_wedges", "offsets_maximum",
        "strokes_wedges",   "restyles_wedges",   "is_clockwise",       "start_angle",      "label_y_offset",
        "maximum_offset",   "wedge_separation",  "extrusion_angle",    "extrusion_length", "wedge_stroke_color",
        "wedge_fill_color", "wedge_stroke_width", "amplitudes",        "label_strings",    "reverse_keys",
        "amplitude_column", "label_column",      "reverse_key_column", "table_identifier", "entry_rows"};
    table = hk_parts::make_key_table(names, pie_key_total);
  });
  return table;
}

// Takes one of the enum values above; the index is not range checked.
KOF_String *pie_key(int i) { return pie_listing_keys()->elements[i]; }

constexpr uint32_t k_pie_none = HK_LISTING_NO_INDEX;
constexpr double k_pie_two_pi = 6.283185307179586;
constexpr double k_pie_half_pi = 1.5707963267948966;
constexpr double k_pie_pi = 3.141592653589793;
constexpr double k_pie_three_half_pi = 4.71238898038469;

// A missing graphic or bounds part gives an all-zero rectangle, so callers need no null checks,
// but arranging into that result makes a pie of radius 0.
KOT_Rectangle pie_listing_bounds(KOT_Graphic_Master *graphic) {
  return graphic && graphic->bounds_part ? graphic->bounds_part->bounds.reference : KOT_Rectangle{};
}

KOT_Rectangle pie_listing_moved(KOT_Rectangle r, double dx, double dy) {
  return KOT_Rectangle{{r.minimum.x + dx, r.minimum.y + dy}, {r.maximum.x + dx, r.maximum.y + dy}};
}

}  // namespace

// ---- Life ----

HK_Pie_Chart_Listing *HK_Pie_Chart_Listing::KOF_init() {
  pie_listing_keys();
  if (!HK_Data_Listing::KOF_init()) return nullptr;
  // Each member is created only when it is still null. The colours and amplitudes have to exist
  // from here on, because their setters write into the existing objects without testing them.
  if (!wedge_stroke_color) wedge_stroke_color = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(1, 1, 1, 1);
  if (!wedge_fill_color) wedge_fill_color = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0.28f, 0.67f, 1.0f, 1.0f);
  if (!amplitudes) amplitudes = (new KOF_Double_Array)->KOF_init();
  if (!entry_rows) entry_rows = (new KOF_Unsigned_Array)->KOF_init();
  // One adapter serves all wedges and labels in turn. The arrangement binds it to a graphic,
  // places that graphic and unbinds it again before going on to the next.
  if (!frame_adapter) {
    frame_adapter = (new HK_Frame_Geometry_Adapter)->KOF_init();
    frame_adapter->set_HK_adapter_pulls_draw_data(1);
  }
  return this;
}

HK_Pie_Chart_Listing::~HK_Pie_Chart_Listing() {
  ZQ_RELEASE(wedge_prototype);
  ZQ_RELEASE(label_prototype);
  ZQ_RELEASE(amplitudes);
  ZQ_RELEASE(label_strings);
  ZQ_RELEASE(reverse_keys);
  ZQ_RELEASE(frame_adapter);
  ZQ_RELEASE(wedge_stroke_color);
  ZQ_RELEASE(wedge_fill_color);
  ZQ_RELEASE(wedge_order);
  ZQ_RELEASE(entry_rows);
  ZQ_RELEASE(custom_labels);
}

// Copies the components into the listing's own colour instead of keeping the caller's object, so
// later changes to the caller's colour do not show up here. Null leaves the colour as it is.
void HK_Pie_Chart_Listing::set_HK_wedge_stroke_color(KOT_Color_Value *color) {
  if (color && color != wedge_stroke_color) wedge_stroke_color->KOT_copy_from_color(color);
}

void HK_Pie_Chart_Listing::set_HK_wedge_fill_color(KOT_Color_Value *color) {
  if (color && color != wedge_fill_color) wedge_fill_color->KOT_copy_from_color(color);
}

// The identity test has to come first: clearing amplitudes and then appending the same array to
// itself would lose the values. Null empties the list, which the arrangement draws as the no-data
// circle.
void HK_Pie_Chart_Listing::set_HK_amplitudes(KOF_Double_Array *values) {
  if (values == amplitudes) return;
  amplitudes->KOF_remove_all_elements();
  if (values) amplitudes->KOF_double_array_append_array(values);
}

// The strings are retained either way. The owned flag records whose they are: 1 for the listing's
// own, 0 for strings taken from a table column, which HK_forget_object_with_identifier has to copy
// before the table goes. Null strings reset the flag to 0.
void HK_Pie_Chart_Listing::take_label_strings(KOF_Widestring_List *strings, uint32_t owned) {
  ZQ_assign_retained(label_strings, strings);
  labels_owned = strings ? owned : 0;
}

void HK_Pie_Chart_Listing::set_HK_label_strings(KOF_Widestring_List *strings) { take_label_strings(strings, 1); }

// Shares the array instead of copying it, unlike the amplitudes setter.
void HK_Pie_Chart_Listing::set_HK_reverse_keys(KOF_Unsigned_Array *keys) {
  ZQ_assign_retained(reverse_keys, keys);
}

// Changes only the label type. The labels on screen follow at the next arrangement.
void HK_Pie_Chart_Listing::set_HK_pie_labels_shown(uint8_t shown) {
  label_type = shown ? HK_CHART_LABEL_VALUE : HK_CHART_LABEL_TEXT;
}

// Kind 0 also drops the custom labels, so they cannot come back when another kind is chosen later.
void HK_Pie_Chart_Listing::set_HK_listing_label_kind(uint32_t kind) {
  listing_label_kind = kind;
  if (kind == 0) set_HK_custom_labels(nullptr);
}

// Retains the array itself. The arrangement looks entries up by table row and uses those that are
// KOF_String objects; for other entries the label keeps its text.
void HK_Pie_Chart_Listing::set_HK_custom_labels(KOF_Object_Array *labels) {
  ZQ_assign_retained(custom_labels, labels);
}

// ---- Binding ----

void HK_Pie_Chart_Listing::set_HK_listed_table(HK_Table_Edit *table) {
  // Columns chosen earlier are offered to the new table, and the strings are read again only when
  // the label column is kept. Label strings set without a label column stay as they are. A null
  // table clears all three columns.
  HK_Data_Listing::set_HK_listed_table(table);
  if (table) {
    auto keep = [&](uint32_t *column) { return HK_chart_keep_column(table, this, column, k_pie_none); };
    keep(&amplitude_column);
    if (label_column != k_pie_none) {
      // Strings of the listing's own give way to the column's as soon as a label column is in
      // force.
      if (labels_owned) take_label_strings(nullptr, 0);
      if (keep(&label_column)) take_label_strings(HK_chart_column_strings(table, label_column), 0);
      else take_label_strings(nullptr, 0);
    }
    keep(&reverse_key_column);
  } else {
    amplitude_column = label_column = reverse_key_column = k_pie_none;
  }
  // While unbound is set, an arrangement that has data leaves existing label texts alone unless a
  // label column is set and its strings still have to be fetched.
  unbound = table == nullptr;
}

// Called for any object, so other identifiers are ignored. Strings borrowed from the table are
// copied first and marked as owned, which lets the labels outlive it. The amplitudes are already
// the listing's own copy, so the pie can still be arranged afterwards.
void HK_Pie_Chart_Listing::HK_forget_object_with_identifier(uint64_t identifier) {
  if (identifier != listed_table_identifier) return;
  if (label_strings && !labels_owned) {
    ZQ_Ref<KOF_Widestring_List> own(HK_chart_copy_strings(label_strings));
    take_label_strings(own.get(), 1);
  }
  listed_table = nullptr;
  listed_table_identifier = 0;
  label_column = amplitude_column = k_pie_none;
}

// The listing takes itself off the table while listed_table is still set, and only when an
// amplitude column was in use. The base class runs last and finds the pointer already cleared.
void HK_Pie_Chart_Listing::HK_detach_arranger() {
  take_label_strings(nullptr, 0);
  if (listed_table && amplitude_column != k_pie_none) listed_table->HK_remove_column_arranger(this);
  listed_table = nullptr;
  HK_Data_Listing::HK_detach_arranger();
}

// Without a table the stored amplitudes, strings and keys are kept, and only the geometry is
// refreshed. With one, a missing amplitude column leaves the old amplitudes in place, while a
// missing label column clears the strings.
void HK_Pie_Chart_Listing::HK_arrange() {
  needs_arranging = 0;
  if (HK_Table_Edit *table = listed_table) {
    if (amplitude_column != k_pie_none) {
      amplitudes->KOF_remove_all_elements();
      table->HK_copy_column_double_values_into_at_index(amplitudes, amplitude_column);
    }
    take_label_strings(label_column != k_pie_none ? HK_chart_column_strings(table, label_column) : nullptr, 0);
    HK_chart_read_unsigned_column(table, reverse_key_column, k_pie_none, &reverse_keys);
  }
  if (master && master->source_part) {
    master->source_part->HK_update_geometry();
    // The listing updates itself here only if the source part has no list index. Otherwise this
    // method stops after the geometry update.
    if (master->source_part->get_KOT_list_index() == k_pie_none) HK_update_listing();
  }
}

// ---- Updates ----

void HK_Pie_Chart_Listing::HK_update_listing() {
  // The table's current operation picks the work. 3 skips both title and wedges, 11 renews the
  // title alone, and 5 renews it only if the edited column is the amplitude column and has a
  // title. Any other value rearranges the wedges, and 7 renews the title as well. Without a table
  // the operation counts as 0, so the wedges are rearranged.
  const uint32_t f = listed_table ? listed_table->get_HK_table_operation() : 0;
  const uint32_t e = listed_table ? listed_table->get_HK_edited_column_index() : k_pie_none;
  bool title = false;
  if (f == 3) {
  } else if (f == 11) {
    title = true;
  } else if (f == 5) {
    title = amplitude_column != k_pie_none && amplitude_column == e &&
            !HK_chart_column_title(listed_table, amplitude_column).empty();
  } else {
    // The first child gives the rectangle where there is one. The group's own bounds are a poor
    // measure after an arrangement, since they are then the union of all children, labels
    // included, and the pie would grow with each update.
    HK_Graphic_List *children = HK_chart_children_of(master);
    KOT_Rectangle rect = children && children->get_HK_graphic_count()
                             ? pie_listing_bounds(children->HK_graphic_at_index(0))
                             : pie_listing_bounds(master);
    HK_arrange_values_colors_in_rect(amplitudes, nullptr, rect);
    if (master && master->draw_part) master->draw_part->HK_pull_source_data();
    title = f == 7;
  }
  if (title) update_title(nullptr);
  HK_Data_Listing::HK_update_listing();
}

// Builds the title from the table name and, if there is one, the amplitude column's title: "Sales"
// and "2020" give "Sales (2020)". An existing title label is reused, a missing one is created, and
// an empty table name removes it. Nothing happens without a table or when the group has no
// HK_Group_Draw part.
void HK_Pie_Chart_Listing::update_title(KOF_Widestring *) {
  auto *group_draw = master ? dynamic_cast<HK_Group_Draw *>(master->draw_part) : nullptr;
  if (!group_draw || !listed_table) return;
  KOF_Widestring *name = listed_table->get_HK_table_name();
  const std::string column_title =
      amplitude_column != k_pie_none ? HK_chart_column_title(listed_table, amplitude_column) : std::string();
  KOT_Graphic_Master *title = group_draw->get_HK_title_label();
  if (name && name->get_KOF_length()) {
    if (!title) {
      title = HK_Label::HK_class_information()->HK_new_graphic_with_parent(master->owner_graphic ? master->owner_graphic
                                                                                                  : master);
      if (!title) return;
      HK_chart_settle_child(title, master);
      group_draw->set_HK_title_label(title);
      if (auto *draw = dynamic_cast<HK_Label_Draw *>(title->draw_part)) draw->set_HK_label_mode(8);
      // The large font is given only to a title created here, so a font changed later survives
      // further title updates.
      if (auto *source = dynamic_cast<HK_Label_Source *>(title->source_part))
        if (KOT_Font_Cover *cover = HK_font_cover_of(master)) source->set_HK_font(cover->get_KOT_large_font());
    }
    std::string text = name->KOF_utf8_value();
    if (!column_title.empty()) text += " (" + column_title + ")";
    HK_chart_set_label_utf8(title, text);
    if (title->draw_part) {
      title->draw_part->set_KOT_does_draw(1);
      title->draw_part->HK_pull_source_data();
    }
  } else if (title) {
    // The group's pointer is cleared before the release, so it does not refer to a label that may
    // be gone.
    group_draw->set_HK_title_label(nullptr);
    title->KOF_release();
  }
  if (master->draw_part) master->draw_part->HK_pull_source_data();
}

// Draws the given values in the place of the present pie without storing them in amplitudes; a
// later arrangement from amplitudes replaces them. A group without children has no place to reuse,
// so nothing is done.
void HK_Pie_Chart_Listing::HK_arrange_values_colors(KOF_Double_Array *values, KOF_Object_Array *colors) {
  HK_Graphic_List *children = HK_chart_children_of(master);
  if (!children || children->get_HK_graphic_count() == 0) return;
  HK_arrange_values_colors_in_rect(values, colors, pie_listing_bounds(children->HK_graphic_at_index(0)));
}

// For callers that need the result on screen at once: the group's geometry is updated first, then
// its draw part pulls the new data.
void HK_Pie_Chart_Listing::HK_arrange_and_refresh_values_colors_in_rect(KOF_Double_Array *values,
                                                                        KOF_Object_Array *colors, KOT_Rectangle rect) {
  HK_arrange_values_colors_in_rect(values, colors, rect);
  if (master && master->source_part) master->source_part->HK_update_geometry();
  if (master && master->draw_part) master->draw_part->HK_pull_source_data();
}

// Resizes by arranging again, not by stretching children, so the wedges stay circular. The linear
// map that takes the old group bounds to the new frame is applied to the first child's rectangle.
// With old x bounds 0 to 200 and a frame from 100 to 500, the scale is 2 and the offset 100, so a
// child from 20 to 120 goes to 140 to 340.
void HK_Pie_Chart_Listing::HK_set_frame(KOT_Rectangle frame) {
  HK_Graphic_List *children = HK_chart_children_of(master);
  if (!children || children->get_HK_graphic_count() == 0) return;
  const KOT_Rectangle now = pie_listing_bounds(master);
  auto map = [](double from0, double from1, double to0, double to1, double *scale, double *offset) {
    // A side of zero length cannot be scaled. It gets scale 0 and lands on the frame's minimum,
    // which avoids a division by zero.
    const double w = from1 - from0;
    *scale = w != 0 ? (to1 - to0) / w : 0;
    *offset = w != 0 ? to0 - from0 * *scale : to0;
  };
  double sx, ox, sy, oy;
  map(now.minimum.x, now.maximum.x, frame.minimum.x, frame.maximum.x, &sx, &ox);
  map(now.minimum.y, now.maximum.y, frame.minimum.y, frame.maximum.y, &sy, &oy);
  const KOT_Rectangle first = pie_listing_bounds(children->HK_graphic_at_index(0));
  HK_arrange_values_colors_in_rect(amplitudes, nullptr,
                                   HK_chart_ordered_rect(first.minimum.x * sx + ox, first.minimum.y * sy + oy,
                                                         first.maximum.x * sx + ox, first.maximum.y * sy + oy));
}

// ---- Arrangement ----

void HK_Pie_Chart_Listing::HK_arrange_values_colors_in_rect(KOF_Double_Array *values, KOF_Object_Array *colors,
                                                            KOT_Rectangle rect) {
  // The child array has a fixed layout: circles first, in one run, then labels. The steps below
  // count, resize and fill it on that basis. Null values are treated like an empty list and lead
  // to the no-data circle.
  HK_Graphic_List *children = master ? HK_chart_children_of(master) : nullptr;
  if (!children) return;
  std::vector<double> a;
  if (values) a.assign(values->elements, values->elements + values->get_KOF_length());
  const uint32_t n = uint32_t(a.size());

  // 1. Scan.
  entry_rows->KOF_remove_all_elements();
  // NaN and zero rows get no wedge, and negative values count by their size. For 3, NaN, 0, -1, 4
  // the total is 8, the maximum 4 and entry_rows becomes 0, 3, 4, so wedge 1 stands for row 3.
  double total = 0, maximum = 0;
  bool zero_row = false;
  for (uint32_t i = 0; i < n; ++i) {
    if (std::isnan(a[i])) continue;
    if (a[i] == 0) {
      zero_row = true;
      continue;
    }
    total += std::fabs(a[i]);
    maximum = std::max(maximum, std::fabs(a[i]));
    KOF_unsigned_array_append(entry_rows, i);
  }
  const uint32_t v = entry_rows->get_KOF_length();

  // 2. Colours.
  KOF_Object_Array *palette = HK_chart_source_colors(master, color_source, colors);
  // A count of 0 means there is no palette, and the wedges then keep the fill they have or are
  // styled with.
  uint32_t c = palette ? palette->get_KOF_length() : 0;

  // 3. Label strings to rewrite.
  bool rewrite = false;
  // With strings at hand, or no column to fetch them from, the texts are rewritten unless the
  // listing is unbound. If a label column is set but its strings are missing, they are read from
  // the table now.
  if (label_column == k_pie_none || label_strings) {
    rewrite = !unbound;
  } else if (listed_table) {
    take_label_strings(HK_chart_column_strings(listed_table, label_column), 0);
    rewrite = label_strings != nullptr;
  }

  // 4. Mode.
  const bool no_data = v == 0;
  // This message is shown when no row yields a wedge. It tells a column holding at least one zero
  // from one with nothing but NaN or no rows at all.
  const char *state_text = no_data ? (zero_row ? "Data Sum Is Zero" : "No Valid Data") : "Error";
  double factor = 1.0;
  uint32_t wedges_wanted = 1, label_type_used = HK_CHART_LABEL_STATE;
  std::vector<std::pair<uint32_t, double>> walked;  // (row, amplitude)
  if (no_data) {
    // The placeholder is a single wedge for row 0. Dropping the palette count keeps its warning
    // colour from being painted over.
    rewrite = true;
    c = 0;
    walked.push_back({0, 1.0});
  } else {
    label_type_used = label_type;
    // Radians per unit of amplitude, negative for clockwise so that the running angle falls. With
    // a total of 8 an amplitude of 3 spans 3/8 of a turn, 135 degrees. At least one nonzero row
    // got this far, so the total is not zero.
    factor = (is_clockwise ? -k_pie_two_pi : k_pie_two_pi) / total;
    wedges_wanted = v;
    for (uint32_t k = 0; k < v; ++k) walked.push_back({entry_rows->elements[k], a[entry_rows->elements[k]]});
  }

  // 5. Geometry.
  const double d = std::min(rect.maximum.x - rect.minimum.x, rect.maximum.y - rect.minimum.y);
  const double r = d / 2;
  const double cx = (rect.minimum.x + rect.maximum.x) / 2, cy = (rect.minimum.y + rect.maximum.y) / 2;
  const KOT_Rectangle square{{cx - r, cy - r}, {cx + r, cy + r}};
  // The depth shift is used only to move labels clear of the extrusion; the wedges get the angle
  // and length through their style.
  const double ex = is_extruded ? extrusion_length * std::cos(extrusion_angle) : 0;
  const double ey = is_extruded ? extrusion_length * std::sin(extrusion_angle) : 0;

  // 6. What is there: the leading circles, then the rest.
  KOF_Object_Array *array = children->get_HK_graphic_array();
  // Whatever follows the leading run of circles is counted as a label.
  const uint32_t wedges_present = HK_chart_leading_shapes(array, HK_Circle::KOF_class_record());
  const uint32_t labels_present = array->get_KOF_length() - wedges_present;

  // 7. Labels wanted.
  const uint32_t label_count = label_strings ? label_strings->get_KOF_length() : 0;
  const uint32_t custom_count = custom_labels ? custom_labels->get_KOF_length() : 0;
  // t is the number of labels to have, s the number of rows covered by label strings. s is
  // compared with the table row, not with the wedge number, because skipped rows make the two
  // differ. Plain text labels with neither strings nor custom labels leave t at 0.
  uint32_t t = 0, s = 0;
  if (rewrite) {
    if (label_strings) {
      t = std::min(label_count, wedges_wanted);
      s = label_count;
    } else if (custom_labels) {
      t = std::min(custom_count, wedges_wanted);
    } else if (label_type_used == HK_CHART_LABEL_ROW || label_type_used == HK_CHART_LABEL_VALUE) {
      t = wedges_wanted;
    } else if (label_type_used == HK_CHART_LABEL_STATE) {
      t = 1;
    }
  } else {
    // Texts that are not to be rewritten keep their labels, but no more of them than there are
    // wedges.
    t = std::min(labels_present, wedges_wanted);
  }
  if (no_data) {
    // Exactly one label carries the state message, and s = 0 keeps the column's strings out of it.
    t = 1;
    s = 0;
  }

  // 8., 9., 13. Templates outlive the fitting.
  KOT_Graphic_Master *owner = master->owner_graphic ? master->owner_graphic : master;
  // A model is needed only when children have to be added. A stored prototype is preferred, and
  // its reference moves to the local holder, hence the member is nulled to avoid a second release.
  // Otherwise the last wedge or label is copied, so that new children look like their neighbours.
  // This must precede the fitting, which may change the array and is handed both prototype
  // members.
  ZQ_Ref<ZQ_Root> wedge_model, label_model;
  if (wedges_present < wedges_wanted) {
    if (wedge_prototype) {
      wedge_model.reset(wedge_prototype);
      wedge_prototype = nullptr;
    } else if (wedges_present) {
      wedge_model.reset(HK_chart_copy_template(array->elements[wedges_present - 1], owner));
    }
  }
  if (labels_present < t) {
    if (label_prototype) {
      label_model.reset(label_prototype);
      label_prototype = nullptr;
    } else if (labels_present) {
      label_model.reset(HK_chart_copy_template(array->elements[array->get_KOF_length() - 1], owner));
    }
  }
  // From here on slots 0 to wedges_wanted - 1 belong to wedges and the next t to labels. Slots
  // without a graphic are null and are filled in the loops below.
  HK_fit_child_counts(array, wedges_present, labels_present, wedges_wanted, t, &label_prototype, &wedge_prototype);

  // 10. Wedges.
  std::vector<KOT_Graphic_Master *> wedges(wedges_wanted, nullptr);
  // phi is the running edge angle. Each wedge starts where the one before it ended.
  double phi = start_angle;
  for (uint32_t j = 0; j < walked.size() && j < wedges_wanted; ++j) {
    const uint32_t i = walked[j].first;
    const double amplitude = walked[j].second;
    auto *wedge = dynamic_cast<KOT_Graphic_Master *>(array->elements[j]);
    // With restyling off, existing wedges keep the look they were given by hand. A wedge reported
    // as fresh has no look to keep and is styled regardless.
    bool styled = restyles_wedges;
    if (!wedge) {
      bool fresh = false;
      wedge = HK_chart_new_shape(wedge_model.get(), owner, HK_Circle::HK_class_information(),
                                 HK_Circle::KOF_class_record(), &fresh);
      if (!wedge) return;
      if (fresh) styled = true;
      array->elements[j] = wedge;
    }
    wedges[j] = wedge;
    HK_chart_settle_child(wedge, master);
    auto *source = dynamic_cast<HK_Circle_Source *>(wedge->source_part);
    auto *draw = dynamic_cast<HK_Circle_Draw *>(wedge->draw_part);
    // A lone wedge spans the whole turn and is closed as a full circle, which avoids an edge line
    // from the centre to the rim.
    const uint32_t closure = wedges_wanted > 1 ? HK_ARC_WEDGE : HK_ARC_FULL;
    if (source) {
      source->set_HK_geometry_kind(0);
      source->set_HK_arc_closure(closure);
      source->set_HK_shape_rect(square);
    }
    if (draw) {
      draw->set_HK_arc_closure(closure);
      draw->set_HK_circle_mode(HK_CIRCLE_DATA);
    }
    if (styled) {
      if (HK_Graphic_Attributes *attributes = HK_chart_attributes_of(wedge)) {
        attributes->fill_mode = HK_FILL_WINDING;
        if (no_data) {
          // The no-data circle is half-transparent red in place of the wedge fill.
          ZQ_Ref<KOT_Color_Value> red((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(1, 0, 0, 0.5f));
          HK_chart_set_fill_color(wedge, red.get());
        } else {
          HK_chart_set_fill_color(wedge, wedge_fill_color);
        }
        if (strokes_wedges) {
          attributes->line_join = 0;
          attributes->line_cap = 0;
          attributes->line_width = float(wedge_stroke_width);
          HK_chart_set_stroke_color(wedge, wedge_stroke_color);
          attributes->stroke_mode = 2;
        } else {
          attributes->stroke_mode = 0;
        }
        if (auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes)) {
          style->does_draw_extrusion = is_extruded;
          style->does_draw_extrusion_outside = is_extruded;
          // The inner faces are drawn only when a gap separates the wedges.
          style->does_draw_extrusion_inside = is_extruded && separates_wedges;
          style->does_draw_extrusion_edge = 0;
          style->extrusion_angle = extrusion_angle;
          style->extrusion_length = extrusion_length;
        }
      }
      // The gap counts as style, so it is left alone on existing wedges when restyling is off.
      if (source) source->set_HK_wedge_gap(separates_wedges ? wedge_separation : 0);
    }
    // The colour goes by table row, not by wedge number, so a row that turns to zero does not
    // shift the colours of those after it. This also applies when restyling is off.
    if (c > 0) HK_chart_set_fill_color(wedge, static_cast<KOT_Color_Value *>(palette->elements[HK_chart_color_index(reverse_keys, i, c)]));
    // The angles are stored with the smaller one as start. Going clockwise the factor is negative,
    // so a quarter turn from 0 ends at -90 degrees and is stored as -90 to 0, with the two ends
    // swapped.
    const double next = phi + std::fabs(amplitude) * factor;
    if (source) {
      if (no_data) {
        source->set_HK_start_angle(0);
        source->set_HK_end_angle(k_pie_two_pi);
      } else if (is_clockwise) {
        source->set_HK_start_angle(next);
        source->set_HK_end_angle(phi);
      } else {
        source->set_HK_start_angle(phi);
        source->set_HK_end_angle(next);
      }
    }
    KOT_Rectangle frame = square;
    // The exact comparison works because maximum was taken from these same absolute values. Wedges
    // that tie for the largest all move out, each along its own middle angle: with an offset of
    // 10, a wedge centred on 90 degrees moves by (0, 10).
    if (offsets_maximum && !no_data && std::fabs(amplitude) == maximum) {
      const double m = (phi + next) / 2;
      frame = pie_listing_moved(square, maximum_offset * std::cos(m), maximum_offset * std::sin(m));
    }
    frame_adapter->HK_bind_to_graphic(wedge);
    frame_adapter->HK_adapter_set_frame(frame);
    frame_adapter->HK_bind_to_graphic(nullptr);
    // Runs after styling and palette so that these attributes have the last word. The index passed
    // is the wedge number in data order, not the table row.
    if (attribute_qualifier)
      if (auto *qualifier = dynamic_cast<HK_Attribute_Qualifier *>(attribute_qualifier))
        qualifier->HK_apply_attributes_to_at_data_index(wedge, j);
    if (wedge->draw_part) wedge->draw_part->HK_pull_source_data();
    phi = next;
  }

  // 12. Drawing order of an extruded pie: the farthest wedge first.
  if (is_extruded && !no_data) {
    if (!wedge_order) wedge_order = (new KOF_Unsigned_Array)->KOF_init();
    std::vector<double> keys;
    double angle = start_angle;
    // A viewpoint is set out along the extrusion angle, and each key is the negative distance from
    // it to the middle of the wedge's rim, so an ascending sort puts the farthest first. With
    // diameter 200, centre (100, 100) and angle 0 the viewpoint is (1900, 0). A wedge facing left
    // is about 1903 away and one facing right about 1703, so the left one is painted first.
    const double px = (10 * d - cx) * std::cos(extrusion_angle), py = (10 * d - cy) * std::sin(extrusion_angle);
    for (uint32_t j = 0; j < walked.size() && j < wedges_wanted; ++j) {
      const double next = angle + std::fabs(walked[j].second) * factor;
      const double m = (angle + next) / 2;
      keys.push_back(-std::hypot(px - (cx + r * std::cos(m)), py - (cy + r * std::sin(m))));
      angle = next;
    }
    std::vector<uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0u);
    // Stable, so wedges at equal distance stay in data order and do not change places between
    // updates.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) { return keys[x] < keys[y]; });
    wedge_order->KOF_remove_all_elements();
    for (uint32_t k : order) KOF_unsigned_array_append(wedge_order, k);
    // entry_rows is reordered along with the children, otherwise a picked wedge would lead to the
    // wrong table row. Both are read from copies, since writing in place would overwrite entries
    // still needed. Order 2, 0, 1 turns rows 0, 3, 4 into 4, 0, 3.
    std::vector<uint32_t> rows(entry_rows->elements, entry_rows->elements + entry_rows->get_KOF_length());
    std::vector<ZQ_Root *> moved(array->elements, array->elements + wedges_wanted);
    for (uint32_t k = 0; k < order.size(); ++k) {
      if (order[k] < rows.size() && k < rows.size()) entry_rows->elements[k] = rows[order[k]];
      array->elements[k] = moved[order[k]];
    }
  } else {
    // A flat pie or the no-data circle is painted in data order and needs no order list.
    ZQ_RELEASE(wedge_order);
  }

  // 14. Labels, in data order.
  KOT_Font_Cover *cover = HK_font_cover_of(master);
  // Labels sit 3 units outside the rim.
  const double label_radius = r + 3.0;
  phi = start_angle;
  uint32_t k = 0;
  // Walks the data-order list, not entry_rows, which may have been reordered for painting. The
  // angles are accumulated exactly as for the wedges, so each label meets its own wedge.
  for (uint32_t w = 0; w < walked.size() && k < t; ++w) {
    const uint32_t i = walked[w].first;
    const double amplitude = walked[w].second;
    const double next = phi + std::fabs(amplitude) * factor;
    double m = (phi + next) / 2;
    // Brings the middle angle into one turn, because the corner choice below compares it with the
    // quadrant limits. A clockwise -90 degrees becomes 270, and 450 becomes 90.
    if (m < 0) m = k_pie_two_pi - std::fmod(-m, k_pie_two_pi);
    if (m > k_pie_two_pi) m = std::fmod(m, k_pie_two_pi);
    double vx = label_radius * std::cos(m), vy = label_radius * std::sin(m) + label_y_offset;
    double ax = cx + vx, ay = cy + vy;
    // The label follows the depth shift only if that takes it farther from the centre. With a
    // shift of (10, 0) a label at (103, 0) moves out to 113, while one at (-103, 0) stays, since
    // it would end up 93 from the centre, inside the rim.
    if (is_extruded && std::hypot(vx + ex, vy + ey) > std::hypot(vx, vy)) {
      ax += ex;
      ay += ey;
    }
    // Follows the largest wedge outwards by the same offset, so the label keeps its distance from
    // it.
    if (offsets_maximum && !no_data && std::fabs(amplitude) == maximum) {
      ax += maximum_offset * std::cos(m);
      ay += maximum_offset * std::sin(m);
    }
    const uint32_t slot = wedges_wanted + k;
    if (slot >= array->get_KOF_length()) break;
    auto *label = dynamic_cast<KOT_Graphic_Master *>(array->elements[slot]);
    const bool fresh = label == nullptr;
    if (fresh) {
      label = HK_chart_new_label(label_model.get(), owner, cover, nullptr);
      if (!label) break;
      array->elements[slot] = label;
    }
    HK_chart_settle_child(label, master);
    std::string label_text;
    // A bound label column is read cell by cell for its current text; the stored strings serve
    // when there is no column or table.
    if (label_column != k_pie_none && listed_table) label_text = HK_chart_cell_text(listed_table, label_column, i);
    else if (label_strings && i < label_count && label_strings->elements[i])
      label_text = label_strings->elements[i]->KOF_utf8_value();
    // The display text goes in brackets behind a label, the plain cell text stands alone as a
    // label. Without an amplitude column both are the formatted number.
    const std::string value_one = amplitude_column == k_pie_none ? HK_chart_number_text(amplitude)
                                                                 : HK_chart_cell_display_text(listed_table, amplitude_column, i);
    const std::string value_two = amplitude_column == k_pie_none ? HK_chart_number_text(amplitude)
                                                                 : HK_chart_cell_text(listed_table, amplitude_column, i);
    bool write = false, remeasure = true;
    std::string text;
    // Strings come first, then custom labels, then a text made from the label type. For row 2
    // labelled North with display value 12.5, the row type gives "North (3)", counting rows from
    // 1, and the value type "North (12.5)".
    if (i < s) {
      write = true;
      switch (label_type_used) {
        case HK_CHART_LABEL_STATE: text = state_text; break;
        case HK_CHART_LABEL_TEXT: text = label_text; break;
        case HK_CHART_LABEL_ROW: text = label_text + " (" + std::to_string(uint64_t(i) + 1) + ")"; break;
        case HK_CHART_LABEL_VALUE: text = label_text + " (" + value_one + ")"; break;
        default: write = false; break;
      }
    } else if (custom_labels) {
      auto *custom = i < custom_count ? dynamic_cast<KOF_String *>(custom_labels->elements[i]) : nullptr;
      if (custom) {
        text = std::string(custom->KOF_string_view());
        write = true;
      } else {
        // A row without a custom label leaves its label text entirely untouched.
        remeasure = false;
      }
    } else if (rewrite || fresh) {
      write = true;
      switch (label_type_used) {
        case HK_CHART_LABEL_STATE: text = state_text; break;
        case HK_CHART_LABEL_TEXT: text = " "; break;
        case HK_CHART_LABEL_ROW: text = std::to_string(uint64_t(i) + 1); break;
        case HK_CHART_LABEL_VALUE: text = value_two; break;
        default: write = false; break;
      }
    }
    // When no new text was chosen, the present one is set again so that the label source handles
    // it as it would a new text.
    if (write) HK_chart_set_label_utf8(label, text);
    else if (remeasure)
      if (auto *source = dynamic_cast<HK_Label_Source *>(label->source_part)) source->HK_set_text(source->get_HK_text());
    if (label->container_part) label->container_part->set_KOT_auto_resize_flags(0);
    frame_adapter->HK_bind_to_graphic(label);
    const KOT_Point anchor{ax, ay};
    // The corner nearest the centre is pinned to the anchor, so the text grows away from the pie.
    // At 135 degrees, for instance, that is the corner with the largest x and smallest y, and a
    // longer text extends further towards smaller x.
    if (m < k_pie_half_pi) frame_adapter->HK_adapter_move_min_corner_to(anchor);
    else if (m < k_pie_pi) frame_adapter->HK_adapter_move_max_x_min_y_to(anchor);
    else if (m < k_pie_three_half_pi) frame_adapter->HK_adapter_move_max_corner_to(anchor);
    else frame_adapter->HK_adapter_move_min_x_max_y_to(anchor);
    frame_adapter->HK_bind_to_graphic(nullptr);
    if (label->draw_part) label->draw_part->HK_pull_source_data();
    phi = next;
    ++k;
  }
  // If the loop stopped early, unfilled label slots are still null. They are cut off here, before
  // the children are numbered and measured.
  while (array->get_KOF_length() > wedges_wanted + k && !array->elements[array->get_KOF_length() - 1])
    array->KOF_remove_last_elements(1);
  HK_chart_renumber_children(master);
  children->HK_recompute_bounds();
  // The group takes the union of its children as bounds. This needs the children's bounds to have
  // been recomputed just before.
  if (master->bounds_part) master->bounds_part->bounds.reference = children->get_HK_union_reference_rect();
}

// Creates the group, makes this listing its arranger and arranges the values in one go. The values
// are copied into amplitudes, so later updates can repeat the arrangement without the caller's
// array. The group is registered with the layer's index only after it has its children, and the
// overall bounds are computed last.
void HK_Pie_Chart_Listing::HK_build_in_layer_values_colors_in_rect(ZQ_Root *layer_object, KOF_Double_Array *values,
                                                                   KOF_Object_Array *colors, KOT_Rectangle rect) {
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(layer_object);
  if (!layer) return;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  KOT_Graphic_Master *group = HK_chart_new_group_in_layer(layer);
  if (!group) return;
  // The arrangement works on master and returns at once without it, so this has to be set first.
  master = group;
  KOF_retain();  // the source part holds its arranger
  group->source_part->set_KOT_arranger(this);
  set_HK_amplitudes(values);
  HK_arrange_values_colors_in_rect(amplitudes, colors, rect);
  index->HK_register_graphic(group);
  if (group->draw_part) group->draw_part->HK_pull_source_data();
  index->HK_recompute_all_bounds();
  // Prototypes serve only to add children to this first arrangement; later ones copy an existing
  // wedge or label.
  ZQ_RELEASE(wedge_prototype);
  ZQ_RELEASE(label_prototype);
}

// ---- Colours ----

void HK_Pie_Chart_Listing::HK_apply_fill_color(KOT_Color_Value *color) {
  // Stores the colour for wedges styled later and also recolours the circles already there,
  // without a new arrangement.
  if (!color) return;
  set_HK_wedge_fill_color(color);
  HK_chart_apply_fill_color(master, HK_Circle::KOF_class_record(), color);
}

// Passes a palette change on to the pie. The stored fill is resolved in any case but painted only
// when wedges use their own colour. A resolver palette for the current source leads to a new
// arrangement, and did_change is set if either applied.
void HK_Pie_Chart_Listing::HK_did_edit(KOT_Palette_Resolver *resolver) {
  if (!resolver) return;
  uint8_t changed = 0;
  if (resolver->KOT_resolve_palette_color(wedge_fill_color)) {
    changed = 1;
    if (color_source == HK_CHART_COLOR_OWN) HK_apply_fill_color(wedge_fill_color);
  }
  KOF_Object_Array *palette = HK_chart_resolver_palette(resolver, color_source);
  if (palette && palette->get_KOF_length()) {
    // The palette is handed over directly, with color_source switched to own for this one call.
    // The user's choice is put back right after, so nothing may return in between.
    const uint32_t saved = color_source;
    color_source = HK_CHART_COLOR_OWN;
    HK_arrange_values_colors(amplitudes, palette);
    color_source = saved;
    changed = 1;
  }
  if (changed) resolver->did_change = 1;
}

// Takes the text first and the values second; the comma list method below has them the other way
// round.
void HK_Pie_Chart_Listing::HK_parse_number_list_into_mode(KOF_String *text, KOF_Double_Array *values, uint32_t mode) {
  HK_chart_parse_number_list(text, values, mode);
}

void HK_Pie_Chart_Listing::HK_parse_comma_list_into_from(KOF_Double_Array *values, KOF_String *text) {
  HK_chart_parse_comma_list(values, text);
}

// ---- Texts, picks and entry ----

void HK_Pie_Chart_Listing::HK_copy_arranger_title_into(KOF_Widestring *title) {
  if (title) title->KOF_set_from_utf8("Pie Chart");
}

// Needs both a table and an amplitude column, otherwise the description is left unchanged.
// entry_rows leads from the focused wedge to its row, so it must match the present order of the
// children.
void HK_Pie_Chart_Listing::HK_copy_pick_description_into(KOF_Widestring *description) {
  if (!description || !listed_table || amplitude_column == k_pie_none) return;
  HK_write_pick_heading_for_value_key(description, amplitude_column, label_column);
  HK_chart_append_focused_value(description, master, entry_rows, listed_table, amplitude_column);
}

// Goes through entry_rows to the table row, which is returned in row, so a value typed in for a
// wedge reaches the right cell even after skipped rows or reordering for painting.
uint32_t HK_Pie_Chart_Listing::entry_column_for_child(uint32_t position, uint32_t *row) {
  return HK_chart_entry_column_for_child(master, HK_Circle::KOF_class_record(), entry_rows, position,
                                         amplitude_column, label_column, k_pie_none, row);
}

const char *HK_Pie_Chart_Listing::invalid_entry_message() const {
  return "The pie amplitude value must be a valid decimal number.\n";
}

uint8_t HK_Pie_Chart_Listing::HK_copy_legend_description_into(KOF_Widestring *description) {
  return HK_chart_legend_description(listed_table, amplitude_column, description);
}

// The index counts amplitudes, zero and NaN entries included, and so is not a wedge position. An
// index past the end gives 0.
double HK_Pie_Chart_Listing::HK_data_value_at(uint32_t index) {
  return index < amplitudes->get_KOF_length() ? amplitudes->elements[index] : 0.0;
}

uint32_t HK_Pie_Chart_Listing::HK_fill_attribute_mask(KOF_Unsigned_Array *mask) {
  return HK_chart_fill_attribute_mask(master, attribute_target, HK_Circle::KOF_class_record(), mask);
}

// All three column fields go in together, so that each role stays with its data when the table
// swaps two columns.
void HK_Pie_Chart_Listing::HK_columns_exchanged_with(uint32_t first, uint32_t second) {
  HK_listing_exchange_columns({&amplitude_column, &label_column, &reverse_key_column}, first, second);
}

// The same three fields must be listed here as in the exchange above; one left out would go on
// pointing at the old index.
void HK_Pie_Chart_Listing::HK_column_replaced_by(uint32_t old_index, uint32_t new_index) {
  HK_listing_replace_column({&amplitude_column, &label_column, &reverse_key_column}, old_index, new_index);
}

// ---- Archive ----

KOF_String_List *HK_Pie_Chart_Listing::get_KOF_key_table() { return pie_listing_keys(); }

// Each default here has to agree with the value its field holds before decoding, because decoding
// passes that field value along for a missing key. The extrusion angle is in radians, its default
// being 30 degrees. The table_identifier key is not written here, only read.
void HK_Pie_Chart_Listing::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Data_Listing::KOF_encode_with_coder(coder);
  coder->KOF_encode_unsigned_for_key_default(label_type, pie_key(pie_key_label_type), 0);
  coder->KOF_encode_unsigned_for_key_default(color_source, pie_key(pie_key_color_source), 0);
  coder->KOF_encode_bool_for_key_default(is_extruded, pie_key(pie_key_extruded), 0);
  coder->KOF_encode_bool_for_key_default(separates_wedges, pie_key(pie_key_separates), 0);
  coder->KOF_encode_bool_for_key_default(offsets_maximum, pie_key(pie_key_offsets_maximum), 0);
  coder->KOF_encode_bool_for_key_default(strokes_wedges, pie_key(pie_key_strokes), 1);
  coder->KOF_encode_bool_for_key_default(restyles_wedges, pie_key(pie_key_restyles), 1);
  coder->KOF_encode_bool_for_key_default(is_clockwise, pie_key(pie_key_clockwise), 0);
  coder->KOF_encode_double_for_key_default(start_angle, pie_key(pie_key_start_angle), 0.0);
  coder->KOF_encode_double_for_key_default(label_y_offset, pie_key(pie_key_label_y_offset), 0.0);
  coder->KOF_encode_double_for_key_default(maximum_offset, pie_key(pie_key_maximum_offset), 10.0);
  coder->KOF_encode_double_for_key_default(wedge_separation, pie_key(pie_key_separation), 3.0);
  coder->KOF_encode_double_for_key_default(extrusion_angle, pie_key(pie_key_extrusion_angle), 0.5235987755982989);
  coder->KOF_encode_double_for_key_default(extrusion_length, pie_key(pie_key_extrusion_length), 10.0);
  // Null objects are left out; decoding creates the colours, amplitudes and entry rows again if
  // they are missing.
  auto object = [&](ZQ_Root *value, int key) {
    if (value) coder->KOF_encode_object_for_key(value, pie_key(key));
  };
  object(wedge_stroke_color, pie_key_stroke_color);
  object(wedge_fill_color, pie_key_fill_color);
  coder->KOF_encode_double_for_key_default(wedge_stroke_width, pie_key(pie_key_stroke_width), 2.0);
  object(amplitudes, pie_key_amplitudes);
  object(label_strings, pie_key_label_strings);
  object(reverse_keys, pie_key_reverse_keys);
  coder->KOF_encode_unsigned_for_key_default(amplitude_column, pie_key(pie_key_amplitude_column), k_pie_none);
  coder->KOF_encode_unsigned_for_key_default(label_column, pie_key(pie_key_label_column), k_pie_none);
  coder->KOF_encode_unsigned_for_key_default(reverse_key_column, pie_key(pie_key_reverse_key_column), k_pie_none);
  object(entry_rows, pie_key_entry_rows);
}

// Base values come first, since the table identifier they may set decides whether the old key is
// looked up. Each present field value is handed in as the fallback for its key.
void HK_Pie_Chart_Listing::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Data_Listing::KOF_decode_values_from_coder(coder);
  uint32_t s = 0;
  auto u = [&](uint32_t value, int key) { return coder->KOF_decode_unsigned_for_key_status(value, pie_key(key), &s); };
  auto b = [&](uint8_t value, int key) { return coder->KOF_decode_bool_for_key_status(value, pie_key(key), &s); };
  auto f = [&](double value, int key) { return coder->KOF_decode_double_for_key_status(value, pie_key(key), &s); };
  label_type = u(label_type, pie_key_label_type);
  color_source = u(color_source, pie_key_color_source);
  is_extruded = b(is_extruded, pie_key_extruded);
  separates_wedges = b(separates_wedges, pie_key_separates);
  offsets_maximum = b(offsets_maximum, pie_key_offsets_maximum);
  strokes_wedges = b(strokes_wedges, pie_key_strokes);
  restyles_wedges = b(restyles_wedges, pie_key_restyles);
  is_clockwise = b(is_clockwise, pie_key_clockwise);
  start_angle = f(start_angle, pie_key_start_angle);
  label_y_offset = f(label_y_offset, pie_key_label_y_offset);
  maximum_offset = f(maximum_offset, pie_key_maximum_offset);
  wedge_separation = f(wedge_separation, pie_key_separation);
  extrusion_angle = f(extrusion_angle, pie_key_extrusion_angle);
  extrusion_length = f(extrusion_length, pie_key_extrusion_length);
  wedge_stroke_width = f(wedge_stroke_width, pie_key_stroke_width);
  // Object fields are read only from a dictionary coder. With any other coder they keep what they
  // have, and the null checks at the end fill the gaps.
  if (auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder)) {
    HK_chart_decode_field(c, &wedge_stroke_color, pie_key(pie_key_stroke_color));
    HK_chart_decode_field(c, &wedge_fill_color, pie_key(pie_key_fill_color));
    HK_chart_decode_field(c, &amplitudes, pie_key(pie_key_amplitudes));
    HK_chart_decode_field(c, &label_strings, pie_key(pie_key_label_strings));
    HK_chart_decode_field(c, &reverse_keys, pie_key(pie_key_reverse_keys));
    HK_chart_decode_field(c, &entry_rows, pie_key(pie_key_entry_rows));
    // An identifier still at 0 means the base class found none, so the listing's own older key is
    // tried and the document is reported as needing to be saved again.
    if (listed_table_identifier == 0) {
      HK_chart_report_fix("KOF_decode_values_from_coder:", this, "Obsolete table reference, save document to upgrade.");
      listed_table_identifier =
          c->KOF_decode_hex_unsigned_long_for_key_status(0, pie_key(pie_key_table_identifier), &s);
    }
  }
  amplitude_column = u(amplitude_column, pie_key_amplitude_column);
  label_column = u(label_column, pie_key_label_column);
  reverse_key_column = u(reverse_key_column, pie_key_reverse_key_column);
  // The same defaults as in KOF_init. The colour setters and the arrangement use these objects
  // without testing them for null.
  if (!wedge_stroke_color) wedge_stroke_color = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(1, 1, 1, 1);
  if (!wedge_fill_color) wedge_fill_color = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0.28f, 0.67f, 1.0f, 1.0f);
  if (!amplitudes) amplitudes = (new KOF_Double_Array)->KOF_init();
  if (!entry_rows) entry_rows = (new KOF_Unsigned_Array)->KOF_init();
  // Decoded strings belong to the listing, not to a table column. With unbound set as well, the
  // label texts from the document are kept until a table is set.
  labels_owned = label_strings ? 1 : 0;
  unbound = 1;
}

// Builds the key table during class setup, whatever the phase.
extern "C" void HK_pie_chart_listing_class_setup(int32_t) { pie_listing_keys(); }

ZQ_DEFINE_CLASS(HK_Pie_Chart_Listing, HK_Data_Listing, {}, {})
