/*
 * Lays out a bar or column chart as child graphics of the chart's master, bars first and labels
 * after them, from table columns or from stored arrays. A refresh runs through HK_arrange, which
 * re-reads the bound columns into x_values, amplitudes and key_strings, then through
 * HK_update_listing, which groups equal keys and calls HK_arrange_values_colors to place the
 * children. Stacked charts also read the bar listing just below them among their owner's graphics,
 * so an update is passed on to the next one up. The unbound flag separates a listing working from
 * its archive, which keeps its label texts and group map, from one that rebuilds both from its
 * table. The archive methods at the end restore that stored state.
 */
#include "engine/charts/hk_bar_chart_listing.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "engine/axes/hk_axis_scalers.h"
#include "engine/charts/hk_chart_listing_support.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_label_text_coder.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/listings/hk_child_counts.h"
#include "arrays/families/kog_point_array.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_palette_resolver.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <mutex>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Positions in the archive key table. The order must match the names in bar_listing_keys one for
// one, since bar_key looks names up by these numbers; a new key goes before bar_key_total in both
// lists.
enum {
  bar_key_orientation, bar_key_label_type, bar_key_color_source, bar_key_extrusion, bar_key_stacks,
  bar_key_half_width, bar_key_reserved_scale, bar_key_fill_color, bar_key_x_values, bar_key_amplitudes,
  bar_key_label_strings, bar_key_reverse_keys, bar_key_group_map, bar_key_group_count, bar_key_x_column,
  bar_key_amplitude_column, bar_key_label_column, bar_key_reverse_key_column, bar_key_table_identifier,
  bar_key_entry_rows, bar_key_total
};

// Builds the table on the first call and hands out the same one afterwards. call_once makes
// threads that arrive during that first call wait until the pointer is set.
KOF_String_List *bar_listing_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {
        "bar_orientation", "label_type",     "color_source",  "draws_extrusion",  "stacks_bars",
        "bar_half_width",  "reserved_scale", "fill_color",    "x_values",         "amplitudes",
        "label_strings",   "reverse_keys",   "key_group_map", "key_group_count",  "x_column",
        "amplitude_column", "label_column",  "reverse_key_column", "table_identifier", "entry_rows"};
    table = hk_parts::make_key_table(names, bar_key_total);
  });
  return table;
}

// No range check here, so i has to be one of the enum values below bar_key_total.
KOF_String *bar_key(int i) { return bar_listing_keys()->elements[i]; }

// Shared marker for "no index": an unset column, a chart not found among its siblings, clustering
// switched off, or a group without a last bar.
constexpr uint32_t k_bar_none = HK_LISTING_NO_INDEX;
constexpr double k_bar_half_pi = 1.5707963267948966;

// The list the chart sits in: its owner's graphics.
HK_Graphic_List *bar_listing_siblings(KOT_Graphic_Master *chart) {
  // The list of the owner's draw part wins; the source part is asked only when the draw part
  // yields none. A chart without an owner has no siblings.
  KOT_Graphic_Master *owner = chart ? chart->owner_graphic : nullptr;
  if (!owner) return nullptr;
  if (HK_Graphic_List *list = HK_graphic_list_of(owner->draw_part)) return list;
  return HK_graphic_list_of(owner->source_part);
}

// Creates an empty array only where the slot is null, so existing contents survive and the caller
// can use the pointer straight away.
void bar_listing_keep_array(KOF_Double_Array **slot) {
  if (!*slot) *slot = (new KOF_Double_Array)->KOF_init();
}

void bar_listing_keep_unsigned(KOF_Unsigned_Array **slot) {
  if (!*slot) *slot = (new KOF_Unsigned_Array)->KOF_init();
}

// The label's data-unit width and whether it stands upright.
bool bar_label_is_vertical(KOT_Graphic_Master *label) {
  auto *source = label ? dynamic_cast<HK_Shape_Source *>(label->source_part) : nullptr;
  if (!source) return false;
  const KOT_Affine t = source->get_HK_shape_transform();
  // A quarter turn moves the whole scale into a12 and a21 and leaves a11 near zero. Unrotated text
  // has a11 = 1 and a12 = 0 and fails both tests. The limit is relative to the off-diagonal terms,
  // so the size of the label does not matter.
  return std::fabs(t.a11) < 1e-9 * (std::fabs(t.a12) + std::fabs(t.a21) + 1e-300) && std::fabs(t.a12) > 0;
}

// Measures the label in view units, so the result can be compared with the spacing of the bars on
// screen. Without a coordinate mapping the reference width is returned as it is. The absolute
// value covers mappings that flip the axis.
double bar_label_view_width(KOT_Graphic_Master *label) {
  if (!label || !label->bounds_part) return 0;
  const KOT_Rectangle r = label->bounds_part->bounds.reference;
  KOG_Point size{r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y};
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(label->draw_part);
  if (HK_Coordinate_Mapping *mapping = draw ? draw->get_HK_coordinate_mapping() : nullptr)
    mapping->HK_scale_size_to_view(&size);
  return std::fabs(size.x);
}

}  // namespace

// ---- Life ----

HK_Bar_Chart_Listing *HK_Bar_Chart_Listing::KOF_init() {
  bar_listing_keys();
  // A failed base initialisation ends here with null. The checks for null below leave alone
  // whatever the base step may already have put in place.
  if (!HK_Data_Listing::KOF_init()) return nullptr;
  if (!fill_color) fill_color = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0.28f, 0.67f, 1.0f, 1.0f);
  bar_listing_keep_array(&x_values);
  bar_listing_keep_array(&amplitudes);
  bar_listing_keep_unsigned(&entry_rows);
  if (!frame_adapter) {
    frame_adapter = (new HK_Frame_Geometry_Adapter)->KOF_init();
    frame_adapter->set_HK_adapter_pulls_draw_data(1);
  }
  if (!label_text_coder) label_text_coder = (new HK_Label_Text_Coder)->KOF_init();
  return this;
}

// Drops the references held in this class's own fields. The listed table is not among them;
// HK_forget_object_with_identifier likewise clears that pointer without a release.
HK_Bar_Chart_Listing::~HK_Bar_Chart_Listing() {
  ZQ_RELEASE(bar_prototype);
  ZQ_RELEASE(label_prototype);
  ZQ_RELEASE(x_values);
  ZQ_RELEASE(amplitudes);
  ZQ_RELEASE(label_strings);
  ZQ_RELEASE(reverse_keys);
  ZQ_RELEASE(key_group_map);
  ZQ_RELEASE(key_strings);
  ZQ_RELEASE(custom_labels);
  ZQ_RELEASE(frame_adapter);
  ZQ_RELEASE(label_text_coder);
  ZQ_RELEASE(fill_color);
  ZQ_RELEASE(entry_rows);
}

// Writes into the listing's own colour object instead of taking over the caller's. A null colour
// leaves the present one unchanged.
void HK_Bar_Chart_Listing::set_HK_fill_color(KOT_Color_Value *color) {
  if (!color || color == fill_color) return;
  if (!fill_color) fill_color = HK_new_color();
  fill_color->KOT_copy_from_color(color);
}

void HK_Bar_Chart_Listing::set_HK_amplitudes(KOF_Double_Array *values) {
  bar_listing_keep_array(&amplitudes);
  // Handing in the listing's own array must stop here: the next step empties it, and there would
  // be nothing left to append. A null argument simply leaves the array empty.
  if (values == amplitudes) return;
  amplitudes->KOF_remove_all_elements();
  if (values) amplitudes->KOF_double_array_append_array(values);
}

void HK_Bar_Chart_Listing::set_HK_x_values(KOF_Double_Array *values) {
  bar_listing_keep_array(&x_values);
  // Same guard as for the amplitudes, because clearing the array would also clear its source.
  if (values == x_values) return;
  x_values->KOF_remove_all_elements();
  if (values) x_values->KOF_double_array_append_array(values);
}

// Keeps the strings together with a flag telling whose they are. Owned strings belong to the
// listing and are dropped on detaching or when a label column takes over; strings with the flag at
// 0 come from a table column and are copied before that table goes away.
void HK_Bar_Chart_Listing::take_label_strings(KOF_Widestring_List *strings, uint32_t owned) {
  ZQ_assign_retained(label_strings, strings);
  labels_owned = strings ? owned : 0;
}

void HK_Bar_Chart_Listing::set_HK_label_strings(KOF_Widestring_List *strings) { take_label_strings(strings, 1); }

// Retains the array itself and redraws nothing; the entries are looked up by row at the next
// arrangement.
void HK_Bar_Chart_Listing::set_HK_custom_labels(KOF_Object_Array *labels) {
  ZQ_assign_retained(custom_labels, labels);
}

void HK_Bar_Chart_Listing::set_HK_entry_rows(KOF_Unsigned_Array *rows) {
  if (rows == entry_rows) return;
  ZQ_assign_retained(entry_rows, rows);
  // A null argument has just cleared the slot, and other methods use entry_rows without a check,
  // so an empty array takes its place.
  bar_listing_keep_unsigned(&entry_rows);
}

// ---- Binding ----

void HK_Bar_Chart_Listing::set_HK_listed_table(HK_Table_Edit *table) {
  // The base takes the table first; the column indices are then checked against it one by one. A
  // column that does not hold leaves its stored values as they were, except for labels, which are
  // cleared.
  HK_Data_Listing::set_HK_listed_table(table);
  if (table) {
    auto keep = [&](uint32_t *column) { return HK_chart_keep_column(table, this, column, k_bar_none); };
    if (keep(&x_column)) {
      bar_listing_keep_array(&x_values);
      x_values->KOF_remove_all_elements();
      table->HK_copy_column_double_values_into_at_index(x_values, x_column);
    }
    keep(&amplitude_column);
    keep(&reverse_key_column);
    if (label_column != k_bar_none) {
      if (labels_owned) take_label_strings(nullptr, 0);
      // The strings come from the table's column, hence the 0 for ownership. Without a usable
      // column the old texts are cleared, so they cannot label bars of another table.
      if (keep(&label_column)) take_label_strings(HK_chart_column_strings(table, label_column), 0);
      else take_label_strings(nullptr, 0);
    }
  } else {
    // Only the column links go. The value arrays stay filled, so the chart can still be arranged
    // from them without a table.
    x_column = amplitude_column = label_column = reverse_key_column = k_bar_none;
  }
  // From here on a bound listing recomputes its groups and rewrites its labels, while an unbound
  // one leaves both as they are.
  unbound = table == nullptr;
}

// Called for objects that are going away; anything but the listed table is ignored. What the
// listing still needs from the table is copied out before the links are cut.
void HK_Bar_Chart_Listing::HK_forget_object_with_identifier(uint64_t identifier) {
  if (identifier != listed_table_identifier) return;
  if (label_strings && !labels_owned) {
    // take_label_strings retains the copy for itself, and the local reference is given up at the
    // end of the block, which leaves the listing as the holder.
    ZQ_Ref<KOF_Widestring_List> own(HK_chart_copy_strings(label_strings));
    take_label_strings(own.get(), 1);
  }
  listed_table = nullptr;
  listed_table_identifier = 0;
  ZQ_RELEASE(key_strings);
  // The columns must be cleared along with the table: HK_arrange_values_colors returns at once
  // when an x column is set but no table is there.
  x_column = amplitude_column = label_column = reverse_key_column = k_bar_none;
}

void HK_Bar_Chart_Listing::HK_detach_arranger() {
  if (labels_owned) take_label_strings(nullptr, 0);
  // The table is told to drop this arranger while the listing still points at it, ahead of the
  // base class's own detaching.
  if (listed_table && amplitude_column != k_bar_none) listed_table->HK_remove_column_arranger(this);
  HK_Data_Listing::HK_detach_arranger();
}

void HK_Bar_Chart_Listing::HK_arrange() {
  // The flag is saved and cleared before any work, so a request raised during the update is not
  // wiped out at the end. The saved copy decides below whether the graph is refreshed.
  const uint8_t flagged = needs_arranging;
  needs_arranging = 0;
  if (HK_Table_Edit *table = listed_table) {
    bar_listing_keep_array(&x_values);
    bar_listing_keep_array(&amplitudes);
    x_values->KOF_remove_all_elements();
    amplitudes->KOF_remove_all_elements();
    ZQ_RELEASE(key_strings);
    if (x_column != k_bar_none) {
      KOF_Unsigned_Array *types = table->get_HK_column_types();
      // A missing type list or a column beyond its end counts as type 0 instead of being read out
      // of range.
      const uint32_t type = types && x_column < types->get_KOF_length() ? types->elements[x_column] : 0;
      if (type != HK_TABLE_EDIT_COLUMN_PLAIN && type != HK_TABLE_EDIT_COLUMN_NUMBER) {
        // A column of any other type supplies keys instead of positions. x_values stays empty
        // then, and the bars are placed by group number. The extra retain balances the release
        // made on the next pass and in the destructor.
        key_strings = HK_chart_column_strings(table, x_column);
        if (key_strings) key_strings->KOF_retain();
      } else {
        table->HK_copy_column_double_values_into_at_index(x_values, x_column);
      }
    }
    if (amplitude_column != k_bar_none) table->HK_copy_column_double_values_into_at_index(amplitudes, amplitude_column);
    take_label_strings(label_column != k_bar_none ? HK_chart_column_strings(table, label_column) : nullptr, 0);
    HK_chart_read_unsigned_column(table, reverse_key_column, k_bar_none, &reverse_keys);
  }
  if (master && master->source_part) {
    master->source_part->HK_update_geometry();
    // A chart not yet in a layer list is not updated by its source.
    if (master->source_part->get_KOT_list_index() == k_bar_none) HK_update_listing();
  }
  // The graph is queued for a refresh only if the listing had been flagged, so a plain call to
  // HK_arrange does not set one off.
  if (flagged && listed_table && master && master->owner_graphic)
    if (KOT_Graphic_Master *graph = master->owner_graphic->get_KOT_owning_graph()) listed_table->HK_add_graph_to_refresh(graph);
}

// Finds rows with equal keys and fills key_group_map with one group number per row; returns 1 if a
// map exists. Keys "b", "a", "b" give the map 0, 1, 0 and a count of 2. With distinct keys there
// is no map, and each row stands for itself.
uint8_t HK_Bar_Chart_Listing::HK_compute_key_groups() {
  const uint32_t count = key_strings ? key_strings->get_KOF_length() : 0;
  if (count == 0) {
    ZQ_RELEASE(key_group_map);
    key_group_count = 0;
    return 0;
  }
  std::vector<std::string> keys(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (x_column == k_bar_none)
      keys[i] = key_strings->elements[i] ? key_strings->elements[i]->KOF_utf8_value() : std::string();
    else
      keys[i] = HK_chart_cell_text(listed_table, x_column, i);
  }
  std::vector<uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
  std::vector<uint32_t> rank(count, 0);
  // Equal keys are neighbours after the sort, so the rank rises only where the text changes. For
  // "b", "a", "b" the order is 1, 0, 2 and the ranks by row are 1, 0, 1.
  for (uint32_t s = 1; s < count; ++s)
    rank[order[s]] = rank[order[s - 1]] + (keys[order[s]] != keys[order[s - 1]] ? 1 : 0);
  key_group_count = rank[order[count - 1]] + 1;
  if (key_group_count < count) {
    // Groups numbered in order of first appearance.
    std::vector<uint32_t> renumbered(key_group_count, k_bar_none);
    uint32_t next = 0;
    bar_listing_keep_unsigned(&key_group_map);
    key_group_map->KOF_remove_all_elements();
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t &group = renumbered[rank[i]];
      // Ranks follow the alphabet, but bars should follow the table. The first row to show a rank
      // gives it the next free number, so "b" in row 0 becomes group 0 although "a" sorts before
      // it.
      if (group == k_bar_none) group = next++;
      KOF_unsigned_array_append(key_group_map, group);
    }
  } else {
    // An old map must go when the keys have become distinct, since its mere presence switches the
    // arrangement to grouped mode.
    ZQ_RELEASE(key_group_map);
  }
  return key_group_map != nullptr;
}

// ---- Updates ----

void HK_Bar_Chart_Listing::HK_update_listing() {
  const uint32_t operation = listed_table ? listed_table->get_HK_table_operation() : 0;
  if (operation == 5 || operation == 11) {
    HK_update_titles_from_table();
  } else if (operation != 3) {
    // Unbound listings skip the grouping step. It would find no key strings and throw away the
    // group map that came from the archive.
    if (unbound) {
      HK_arrange_values_colors(amplitudes, nullptr);
    } else {
      HK_compute_key_groups();
      HK_arrange_values_colors(amplitudes, nullptr);
      if (listed_table) HK_update_titles_from_table();
    }
    // Set before the neighbour is told, so KOT_arrange_after_order_change finds this listing up to
    // date and does not arrange it twice.
    arranger_state = HK_BAR_ORDER_UPDATED;
    const uint32_t index = chart_layer_index();
    HK_Graphic_List *siblings = bar_listing_siblings(master);
    if (index != k_bar_none && siblings && index + 1 < siblings->get_HK_graphic_count()) {
      KOT_Graphic_Master *next = siblings->HK_graphic_at_index(index + 1);
      KOT_Arranger *arranger = next && next->source_part ? next->source_part->get_KOT_arranger() : nullptr;
      // A follower that stacks runs its own update and in turn tells the chart after it. The
      // change thus climbs through neighbouring stacked charts and stops at the first one that
      // does not stack or is no bar listing.
      if (auto *follower = dynamic_cast<HK_Bar_Chart_Listing *>(arranger); follower && follower != this)
        follower->KOT_predecessor_did_arrange();
    }
  }
  HK_Data_Listing::HK_update_listing();
}

uint32_t HK_Bar_Chart_Listing::chart_layer_index() {
  HK_Graphic_List *siblings = bar_listing_siblings(master);
  const uint32_t index = siblings ? siblings->HK_index_of_graphic(master) : k_bar_none;
  // A chart without an owner cannot be in a list, so a failed search is reported only when there
  // is an owner.
  if (index == k_bar_none && master && master->owner_graphic)
    HK_chart_report_fix("HK_update_listing", this, "Reverse key for bar chart does not exist.");
  return index;
}

// Returns the bar listing directly before this one in the owner's list. A first chart, or a
// neighbour with another kind of arranger, gives null. The sibling list needs no second check, as
// a valid index proves that it exists.
HK_Bar_Chart_Listing *HK_Bar_Chart_Listing::predecessor() {
  const uint32_t index = chart_layer_index();
  if (index == k_bar_none || index == 0) return nullptr;
  KOT_Graphic_Master *before = bar_listing_siblings(master)->HK_graphic_at_index(index - 1);
  KOT_Arranger *arranger = before && before->source_part ? before->source_part->get_KOT_arranger() : nullptr;
  auto *found = dynamic_cast<HK_Bar_Chart_Listing *>(arranger);
  return found == this ? nullptr : found;
}

// The rectangle is ignored because the bars get their places from the data; a new frame only leads
// to a fresh arrangement.
void HK_Bar_Chart_Listing::HK_set_frame(KOT_Rectangle) { HK_arrange_values_colors(amplitudes, nullptr); }

// Marks the listing as stale and reports whether it stacks, since only a stacked chart depends on
// its place in the list. KOT_arrange_after_order_change does the work later, unless an update from
// a neighbour has settled it by then.
uint8_t HK_Bar_Chart_Listing::KOT_note_order_change() {
  arranger_state = HK_BAR_ORDER_CHANGED;
  return stacks_bars;
}

void HK_Bar_Chart_Listing::KOT_arrange_after_order_change() {
  if (arranger_state == HK_BAR_ORDER_CHANGED) HK_update_listing();
}

void HK_Bar_Chart_Listing::KOT_predecessor_did_arrange() {
  if (stacks_bars) HK_update_listing();
}

// ---- Arrangement ----

void HK_Bar_Chart_Listing::HK_arrange_values_colors(KOF_Double_Array *values, KOF_Object_Array *colors) {
  if (x_column != k_bar_none && !listed_table) return;
  if (!master) return;
  HK_Graphic_List *children = HK_chart_children_of(master);
  if (!children) return;
  bar_listing_keep_array(&x_values);
  bar_listing_keep_unsigned(&entry_rows);
  // Keep the values: the values handed in may be the listing's own.
  std::vector<double> a;
  if (values) a.assign(values->elements, values->elements + values->get_KOF_length());
  const uint32_t n = uint32_t(a.size());
  const uint32_t m = x_values->get_KOF_length();
  const double *x = x_values->elements;

  // 1. Valid rows, origin and spacing.
  std::vector<uint32_t> rows;
  double origin = 1.0, spacing = 1.0;
  if (m > 0) {
    // DBL_MAX stands for "no gap found yet". If it survives, as with a single valid row, later
    // steps use a spacing of 1.
    spacing = DBL_MAX;
    bool have_origin = false;
    double last = 0;
    for (uint32_t i = 0; i < n; ++i) {
      if (i >= m || std::isnan(a[i]) || std::isnan(x[i])) continue;
      if (!have_origin) {
        origin = x[i];
        have_origin = true;
      } else if (const double d = std::fabs(x[i] - last); d != 0 && d < spacing) {
        spacing = d;
      }
      last = x[i];
      rows.push_back(i);
    }
  } else {
    for (uint32_t i = 0; i < n; ++i)
      if (!std::isnan(a[i])) rows.push_back(i);
  }
  // Records which row each bar stands for, because rows without a number get no bar. Amplitudes 3,
  // NaN, 5 without x values leave rows 0 and 2, so the second bar leads back to row 2 when it is
  // picked or edited.
  entry_rows->KOF_remove_all_elements();
  for (uint32_t row : rows) KOF_unsigned_array_append(entry_rows, row);
  const uint32_t v = uint32_t(rows.size());
  const bool grouped = key_group_map != nullptr;
  // Rows without an entry in the map act as their own group, so ungrouped charts run through the
  // same code.
  auto group_of = [&](uint32_t i) {
    return grouped && i < key_group_map->get_KOF_length() ? key_group_map->elements[i] : i;
  };

  // 2. Labels wanted.
  KOF_Object_Array *array = children->get_HK_graphic_array();
  // The child list holds the rectangles first and the labels behind them. The length of the
  // leading run of rectangles is therefore enough to tell the two apart, and this order has to be
  // kept.
  const uint32_t bars_present = HK_chart_leading_shapes(array, HK_Rectangle::KOF_class_record());
  const uint32_t labels_present = array->get_KOF_length() - bars_present;
  const bool rewrite = !unbound;
  const uint32_t label_count = label_strings ? label_strings->get_KOF_length() : 0;
  const uint32_t custom_count = custom_labels ? custom_labels->get_KOF_length() : 0;
  uint32_t t = 0;
  // Strings from a column give one label each, up to the number of bars. Otherwise custom labels,
  // or a row or value label type, decide the number. An unbound chart gets no more labels than it
  // already has.
  if (rewrite && label_strings && !grouped) {
    t = std::min(label_count, v);
  } else if (rewrite) {
    if (custom_labels) t = std::min(custom_count, v);
    else if (label_type == HK_CHART_LABEL_ROW || label_type == HK_CHART_LABEL_VALUE) t = grouped ? key_group_count : v;
  } else {
    t = std::min(labels_present, v);
  }
  // A grouped chart carries its labels on the stacks, so three bars in two groups need two labels
  // at most.
  if (grouped) t = std::min(t, key_group_count);

  // 3. The child list: bars, then labels; an empty chart keeps no slot.
  const bool clustered = cluster_index != k_bar_none;
  // A clustered pass adds to the children already there instead of reusing them. With 4 bars
  // present and 3 valid rows the new bars take slots 4 to 6, and 7 are wanted in all.
  const uint32_t bar_base = clustered ? bars_present : 0;
  const uint32_t label_base = clustered ? labels_present : 0;
  const uint32_t bars_wanted = v + bar_base;
  const uint32_t labels_wanted = t + label_base;
  KOT_Graphic_Master *last_bar = bars_present ? dynamic_cast<KOT_Graphic_Master *>(array->elements[bars_present - 1]) : nullptr;
  KOT_Graphic_Master *last_label = labels_present ? dynamic_cast<KOT_Graphic_Master *>(array->elements[array->get_KOF_length() - 1]) : nullptr;
  // Templates outlive the fitting: the last graphics may fall away.
  ZQ_Ref<ZQ_Root> bar_model, label_model;
  if (bars_wanted > bars_present) {
    // A stored prototype is moved into the local reference and its slot cleared before
    // HK_fit_child_counts receives that slot. Without one, a copy of the last bar serves as the
    // model, so added bars resemble those already there.
    if (bar_prototype) {
      bar_model.reset(bar_prototype);
      bar_prototype = nullptr;
    } else if (last_bar) {
      bar_model.reset(HK_chart_copy_template(last_bar, master->owner_graphic));
    }
  }
  if (labels_wanted > labels_present) {
    if (label_prototype) {
      label_model.reset(label_prototype);
      label_prototype = nullptr;
    } else if (last_label) {
      label_model.reset(HK_chart_copy_template(last_label, master->owner_graphic));
    }
  }
  HK_fit_child_counts(array, bars_present, labels_present, bars_wanted, labels_wanted, &label_prototype, &bar_prototype);
  KOT_Graphic_Master *owner = master->owner_graphic ? master->owner_graphic : master;

  // 5. The chart below, or piling up.
  HK_Bar_Chart_Listing *below = nullptr;
  bool pile_up = false;
  // With x values a stacked chart rests on the chart below it. With neither x values nor keys its
  // own bars pile up in one column, and with keys the group sums further down do the stacking.
  if (stacks_bars && m > 0) below = predecessor();
  else if (stacks_bars && !key_strings) pile_up = true;

  // 6. Colours.
  KOF_Object_Array *palette = HK_chart_source_colors(master, color_source, colors);
  const uint32_t c = palette ? palette->get_KOF_length() : 0;

  // 7. Bars.
  struct Bar_Place {
    uint32_t row, group;
    double base, amplitude;
    KOT_Rectangle box;
  };
  std::vector<Bar_Place> placed;
  std::vector<double> group_sums(grouped ? key_group_count + 1 : 0, 0.0);
  std::vector<uint32_t> group_members(grouped ? key_group_count + 1 : 0, 0);
  double carry = 0;
  const uint32_t cluster_number = clustered ? cluster_index : 0;
  for (uint32_t j = 0; j < v; ++j) {
    const uint32_t i = rows[j];
    const double amplitude = a[i];
    const uint32_t g = group_of(i);
    uint32_t k = i;
    // Within a group the colour index counts the members, so each stack starts again at the first
    // palette colour. Ungrouped bars use their row number.
    if (grouped && g < group_members.size()) k = group_members[g]++;
    double base = 0;
    if (below) {
      base = below->HK_data_value_at(g);
      // A row the lower chart has no value for counts as zero height there, so the bar stands on
      // the axis.
      if (std::isnan(base)) base = 0;
    } else if (stacks_bars) {
      base = carry;
    }
    // Later members of a group start where the earlier ones ended. With the map 0, 1, 0 and
    // amplitudes 3, 4, 5, and nothing below, the bars run from 0 to 3, 0 to 4 and 3 to 8.
    if (grouped && g < group_sums.size()) {
      base += group_sums[g];
      group_sums[g] += amplitude;
    }
    // Only a piled-up chart moves the carry on: amplitudes 2 and 3 become bars from 0 to 2 and
    // from 2 to 5. In other charts it stays 0.
    if (pile_up) carry = base + amplitude;
    const uint32_t slot = j + bar_base;
    auto *bar = dynamic_cast<KOT_Graphic_Master *>(array->elements[slot]);
    // An empty slot means the fitting step made room for a new bar. Default attributes and the
    // listing's colour go only to a shape reported as fresh, so that a copied model keeps its
    // style.
    if (!bar) {
      bool fresh = false;
      bar = HK_chart_new_shape(bar_model.get(), owner, HK_Rectangle::HK_class_information(),
                               HK_Rectangle::KOF_class_record(), &fresh);
      if (!bar) continue;
      if (fresh) {
        if (HK_Graphic_Attributes *attributes = HK_chart_attributes_of(bar)) {
          attributes->fill_mode = HK_FILL_WINDING;
          attributes->stroke_mode = 0;
        }
        HK_chart_set_fill_color(bar, fill_color);
      }
      array->elements[slot] = bar;
    }
    HK_chart_settle_child(bar, master);
    // Without a palette the bars keep the colour they have, which preserves colours set on single
    // bars.
    if (c > 0) HK_chart_set_fill_color(bar, static_cast<KOT_Color_Value *>(palette->elements[HK_chart_color_index(reverse_keys, k, c)]));
    if (auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(HK_chart_attributes_of(bar))) {
      style->does_draw_extrusion = draws_extrusion;
      style->does_draw_extrusion_outside = draws_extrusion;
    }
    // The half width is a fraction of the spacing: 0.25 with a spacing of 2 gives 0.5 to each
    // side, so the bar fills half of its place.
    double p = 0, half = bar_half_width * (spacing == DBL_MAX ? 1.0 : spacing);
    if (pile_up) {
      p = clustered ? double(cluster_index) : 0.0;
    } else if (clustered) {
      // Divides one bar's place among the rows, centred on the cluster number. With 2 rows, a half
      // width of 0.25, cluster 1 and spacing 1, rows 0 and 1 sit at 0.875 and 1.125 with half
      // widths of 0.125, so they touch at 1. The origin is added further down.
      p = 2.0 * (double(i) - (double(v) - 1.0) / 2.0) * (bar_half_width / v) + double(cluster_number);
      half = bar_half_width / v * (spacing == DBL_MAX ? 1.0 : spacing);
    } else {
      p = double(g);
    }
    const double s = spacing == DBL_MAX ? 1.0 : spacing;
    // A row with its own x value is placed exactly there. Other positions are counted in steps
    // from the origin: without x values the origin and the step are 1, so groups 0 and 1 land at 1
    // and 2.
    p = i < m && !pile_up && !clustered ? x[i] : p * s + origin;
    const double centre = bar_offset * s + p;
    // Amplitudes can be negative, which puts the far end before the base; the corners go through
    // HK_chart_ordered_rect for that reason. Horizontal bars swap the two axes.
    const KOT_Rectangle box = orientation == HK_BAR_VERTICAL
                                  ? HK_chart_ordered_rect(centre - half, base, centre + half, base + amplitude)
                                  : HK_chart_ordered_rect(base, centre - half, base + amplitude, centre + half);
    if (auto *shape = dynamic_cast<HK_Shape_Source *>(bar->source_part)) shape->HK_set_shape_rect(box);
    else if (bar->source_part) bar->source_part->HK_set_frame(box);
    placed.push_back({i, g, base, amplitude, box});
  }

  // 8. Labels: one per bar, or on the top of each stack.
  std::vector<uint32_t> group_last(grouped ? key_group_count + 1 : 0, k_bar_none);
  // Later bars overwrite earlier ones, so each entry ends up as the topmost bar of its group. The
  // map 0, 1, 0 gives bar 2 for group 0 and bar 1 for group 1.
  for (uint32_t b = 0; b < placed.size(); ++b)
    if (grouped && placed[b].group < group_last.size()) group_last[placed[b].group] = b;
  KOT_Font_Cover *cover = HK_font_cover_of(master);
  std::vector<KOT_Graphic_Master *> labels;
  uint32_t j = 0;
  for (uint32_t b = 0; b < placed.size() && j < t; ++b) {
    const Bar_Place &bar = placed[b];
    if (grouped && (bar.group >= group_last.size() || group_last[bar.group] != b)) continue;
    // Labels start behind all the bars, and in a clustered pass behind the labels of the earlier
    // clusters too. The counter j moves only when a label is placed, so bars without one leave no
    // gap.
    const uint32_t slot = bars_wanted + label_base + j;
    if (slot >= array->get_KOF_length()) break;
    auto *label = dynamic_cast<KOT_Graphic_Master *>(array->elements[slot]);
    const bool fresh = label == nullptr;
    if (fresh) {
      const KOT_Point margin{2, 2};
      label = HK_chart_new_label(label_model.get(), owner, cover, &margin);
      if (!label) break;
      array->elements[slot] = label;
    }
    HK_chart_settle_child(label, master);
    double base = bar.base;
    if (below) {
      base = below->HK_data_value_at(bar.row);
      if (std::isnan(base)) base = 0;
      if (grouped) base = bar.base;
    }
    const double total = base + bar.amplitude;
    // Stacked or grouped bars show the computed total, which no single cell holds. A bar standing
    // alone shows its cell's own display text.
    auto value_text = [&]() {
      if (amplitude_column == k_bar_none || below || grouped) return HK_chart_number_text(total);
      return HK_chart_cell_display_text(listed_table, amplitude_column, bar.row);
    };
    std::string text;
    bool write = false;
    // Sources are tried in order: the label strings, then custom labels, then the label type. Rows
    // count from 1 in the text, so a string "North" in row 0 with the row type reads "North (1)".
    if (rewrite && label_strings && !grouped && bar.row < label_count) {
      text = label_column != k_bar_none && listed_table
                 ? HK_chart_cell_text(listed_table, label_column, bar.row)
                 : (label_strings->elements[bar.row] ? label_strings->elements[bar.row]->KOF_utf8_value() : std::string());
      if (label_type == HK_CHART_LABEL_ROW) text += " (" + std::to_string(uint64_t(bar.row) + 1) + ")";
      else if (label_type == HK_CHART_LABEL_VALUE) text += " (" + value_text() + ")";
      write = true;
    } else if (custom_labels && bar.row < custom_count) {
      // A custom entry that is not a string leaves the write flag off, so the label's present text
      // stays.
      if (auto *custom = dynamic_cast<KOF_String *>(custom_labels->elements[bar.row])) {
        text = std::string(custom->KOF_string_view());
        write = true;
      }
    } else if (rewrite || fresh) {
      write = true;
      switch (label_type) {
        case HK_CHART_LABEL_TEXT: text = " "; break;
        case HK_CHART_LABEL_ROW: text = std::to_string(uint64_t(bar.row) + 1); break;
        case HK_CHART_LABEL_VALUE: text = value_text(); break;
        case HK_CHART_LABEL_STATE: text = "Error"; break;
        default: write = false; break;
      }
    }
    if (write) HK_chart_set_label_utf8(label, text);
    else if (auto *source = dynamic_cast<HK_Label_Source *>(label->source_part)) source->HK_set_text(source->get_HK_text());
    // One coder serves all the labels in turn. It is bound for the measuring only and set free
    // again, so it does not hold on to the last label. The fit has to come after the text is set
    // and before the label is placed.
    label_text_coder->HK_bind_to_graphic(label);
    label_text_coder->HK_size_to_fit();
    label_text_coder->HK_bind_to_graphic(nullptr);
    if (label->container_part) label->container_part->set_KOT_auto_resize_flags(0);
    frame_adapter->HK_bind_to_graphic(label);
    // The label sits on the upper or right edge of the box. For a bar from 0 down to -3 that edge
    // is the one at 0.
    if (orientation == HK_BAR_VERTICAL)
      frame_adapter->HK_place_bottom_centre_at_x_y((bar.box.minimum.x + bar.box.maximum.x) / 2, bar.box.maximum.y);
    else
      frame_adapter->HK_place_left_middle_at_x_y(bar.box.maximum.x, (bar.box.minimum.y + bar.box.maximum.y) / 2);
    frame_adapter->HK_bind_to_graphic(nullptr);
    if (label->draw_part) label->draw_part->HK_pull_source_data();
    labels.push_back(label);
    ++j;
  }
  // Slots no label could fill do not stay in the list.
  while (array->get_KOF_length() > bars_wanted + label_base + j && !array->elements[array->get_KOF_length() - 1])
    array->KOF_remove_last_elements(1);

  // 9. Column labels wider than the spacing stand upright.
  if (orientation == HK_BAR_VERTICAL && spacing != DBL_MAX && !labels.empty()) {
    // The spacing is turned into view units like the label widths; data units and text widths
    // could not be compared otherwise. A spacing of DBL_MAX means there was no neighbour to run
    // into, so the check is left out.
    KOG_Point size{spacing, 0};
    auto *draw = dynamic_cast<HK_Graphic_Draw *>(master->draw_part);
    if (HK_Coordinate_Mapping *mapping = draw ? draw->get_HK_coordinate_mapping() : nullptr)
      mapping->HK_scale_size_to_view(&size);
    const double room = std::fabs(size.x);
    bool too_wide = false;
    // One label that is too wide is enough to turn them all, which keeps the row uniform. Labels
    // already upright are not measured again.
    for (KOT_Graphic_Master *label : labels)
      if (!bar_label_is_vertical(label) && bar_label_view_width(label) > room) too_wide = true;
    if (too_wide) {
      uint32_t b = 0;
      for (KOT_Graphic_Master *label : labels) {
        while (b < placed.size() && grouped && group_last[placed[b].group] != b) ++b;
        const KOT_Rectangle box = b < placed.size() ? placed[b].box : KOT_Rectangle{};
        ++b;
        // The bar index has already moved on at this point, so skipping an upright label does not
        // shift the pairing of those that follow.
        if (bar_label_is_vertical(label)) continue;
        frame_adapter->HK_bind_to_graphic(label);
        // The order matters: the reset clears earlier geometry, the turn is made about the centre
        // and thereby shifts the bottom edge, and only then can the bottom centre be set on top of
        // the bar.
        frame_adapter->HK_adapter_reset_shape_geometry();
        frame_adapter->HK_adapter_rotate_in_view_about_frame_center(k_bar_half_pi);
        frame_adapter->HK_adapter_move_bottom_center_to(KOT_Point{(box.minimum.x + box.maximum.x) / 2, box.maximum.y});
        frame_adapter->HK_bind_to_graphic(nullptr);
      }
    }
  }
  HK_chart_renumber_children(master);
  // The bars' drawing data, and the chart's union of them.
  if (master->draw_part) master->draw_part->HK_pull_source_data();
  // The chart's own bounds are copied from the union of its children, so that union has to be
  // recomputed after the last label has moved.
  children->HK_recompute_bounds();
  if (master->bounds_part) master->bounds_part->bounds.reference = children->get_HK_union_reference_rect();
}

// ---- Colours ----

void HK_Bar_Chart_Listing::HK_apply_fill_color(KOT_Color_Value *color) {
  if (!color) return;
  set_HK_fill_color(color);
  HK_chart_apply_fill_color(master, HK_Rectangle::KOF_class_record(), color);
}

void HK_Bar_Chart_Listing::HK_did_edit(KOT_Palette_Resolver *resolver) {
  if (!resolver) return;
  uint8_t changed = 0;
  if (fill_color && resolver->KOT_resolve_palette_color(fill_color)) {
    changed = 1;
    // The resolved colour reaches the bars only if they take their colour from the listing;
    // otherwise it is just kept.
    if (color_source == HK_CHART_COLOR_OWN) HK_apply_fill_color(fill_color);
  }
  KOF_Object_Array *palette = HK_chart_resolver_palette(resolver, color_source);
  if (palette && palette->get_KOF_length()) {
    const uint32_t saved = color_source;
    // The source is switched to the listing's own for this one arrangement, which is given the
    // resolver's palette, and then put back, so the user's choice is not altered.
    color_source = HK_CHART_COLOR_OWN;
    HK_arrange_values_colors(amplitudes, palette);
    color_source = saved;
    changed = 1;
  }
  // The flag is only ever raised here, so a change noted earlier by someone else is not lost.
  if (changed) resolver->did_change = 1;
}

// ---- Page-view makers ----

void HK_Bar_Chart_Listing::HK_clear_bars() {
  cluster_index = k_bar_none;
  HK_arrange_values_colors(nullptr, nullptr);
}

// Makes a new group in the given layer, becomes its arranger and fills it. An object that is not a
// graphic, or a group that cannot be made, ends the call with nothing changed in the listing.
void HK_Bar_Chart_Listing::HK_build_in_layer_values_colors(ZQ_Root *layer_object, KOF_Double_Array *values,
                                                           KOF_Object_Array *colors) {
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(layer_object);
  if (!layer) return;
  KOT_Graphic_Master *group = HK_chart_new_group_in_layer(layer);
  if (!group) return;
  master = group;
  KOF_retain();  // the source part holds its arranger
  group->source_part->set_KOT_arranger(this);
  // Empties the group before the real values arrive, so that the new bars start at slot 0. The
  // prototype slots passed to the fitting step may supply the models for the bars that follow.
  HK_clear_bars();
  set_HK_amplitudes(values);
  HK_arrange_values_colors(amplitudes, colors);
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  // The group has to be registered and its drawing data current before the layer's bounds are
  // computed from it.
  index->HK_register_graphic(group);
  if (group->draw_part) group->draw_part->HK_pull_source_data();
  index->HK_recompute_all_bounds();
  ZQ_RELEASE(bar_prototype);
  ZQ_RELEASE(label_prototype);
}

// Brings geometry, drawing data and the owner's bounds up to date in that order, as each step uses
// the result of the one before. It does not read the table columns itself.
void HK_Bar_Chart_Listing::HK_refresh_chart() {
  if (!master) return;
  if (master->source_part) master->source_part->HK_update_geometry();
  if (master->draw_part) master->draw_part->HK_pull_source_data();
  if (master->owner_graphic) {
    ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(master->owner_graphic));
    index->HK_recompute_all_bounds();
  }
}

void HK_Bar_Chart_Listing::HK_parse_number_list_into_mode(KOF_String *text, KOF_Double_Array *values, uint32_t mode) {
  HK_chart_parse_number_list(text, values, mode);
}

// Takes the destination first and the text second, the reverse of HK_parse_number_list_into_mode.
void HK_Bar_Chart_Listing::HK_parse_comma_list_into_from(KOF_Double_Array *values, KOF_String *text) {
  HK_chart_parse_comma_list(values, text);
}

// ---- Texts, picks and entry ----

void HK_Bar_Chart_Listing::HK_copy_arranger_title_into(KOF_Widestring *title) {
  if (title) title->KOF_set_from_utf8(orientation == HK_BAR_HORIZONTAL ? "Bar Chart" : "Column Chart");
}

// Leaves the description untouched unless a table and an amplitude column are bound. entry_rows
// leads from the picked bar to its row.
void HK_Bar_Chart_Listing::HK_copy_pick_description_into(KOF_Widestring *description) {
  if (!description || !listed_table || amplitude_column == k_bar_none) return;
  HK_write_pick_heading_for_value_key(description, amplitude_column, label_column);
  HK_chart_append_focused_value(description, master, entry_rows, listed_table, amplitude_column);
}

void HK_Bar_Chart_Listing::HK_begin_value_entry_for_event(KOT_Event_Record *event) {
  HK_Data_Listing::HK_begin_value_entry_for_event(event);
}

// Translates a child's position into a table row through entry_rows, so it relies on the order
// left by the last arrangement.
uint32_t HK_Bar_Chart_Listing::entry_column_for_child(uint32_t position, uint32_t *row) {
  return HK_chart_entry_column_for_child(master, HK_Rectangle::KOF_class_record(), entry_rows, position,
                                         amplitude_column, label_column, k_bar_none, row);
}

const char *HK_Bar_Chart_Listing::invalid_entry_message() const {
  return "The bar amplitude value must be a valid decimal number.\n";
}

uint8_t HK_Bar_Chart_Listing::HK_copy_legend_description_into(KOF_Widestring *description) {
  return HK_chart_legend_description(listed_table, amplitude_column, description);
}

// Gives the amplitude of a row, or NaN where that row has no bar because its x value is missing or
// not a number. A chart stacked on this one reads its bases here and treats NaN as zero. With no x
// values at all, only the amplitude array sets the range.
double HK_Bar_Chart_Listing::HK_data_value_at(uint32_t index) {
  const uint32_t count = amplitudes ? amplitudes->get_KOF_length() : 0;
  const uint32_t xs = x_values ? x_values->get_KOF_length() : 0;
  if (index >= count) return NAN;
  if (xs > 0 && (index >= xs || std::isnan(x_values->elements[index]))) return NAN;
  return amplitudes->elements[index];
}

uint32_t HK_Bar_Chart_Listing::HK_fill_attribute_mask(KOF_Unsigned_Array *mask) {
  return HK_chart_fill_attribute_mask(master, attribute_target, HK_Rectangle::KOF_class_record(), mask);
}

// Keeps the column links pointing at the same data after two columns trade places. A new column
// field has to be added both here and in HK_column_replaced_by.
void HK_Bar_Chart_Listing::HK_columns_exchanged_with(uint32_t first, uint32_t second) {
  HK_listing_exchange_columns({&x_column, &amplitude_column, &label_column, &reverse_key_column}, first, second);
}

void HK_Bar_Chart_Listing::HK_column_replaced_by(uint32_t old_index, uint32_t new_index) {
  HK_listing_replace_column({&x_column, &amplitude_column, &label_column, &reverse_key_column}, old_index, new_index);
}

// ---- Archive ----

KOF_String_List *HK_Bar_Chart_Listing::get_KOF_key_table() { return bar_listing_keys(); }

// Writes the settings, the stored values and the column links after the base class's part.
// key_strings is left out, as HK_arrange reads it from the table again. Null objects are skipped,
// so their keys are simply absent.
void HK_Bar_Chart_Listing::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Data_Listing::KOF_encode_with_coder(coder);
  coder->KOF_encode_unsigned_for_key_default(orientation, bar_key(bar_key_orientation), HK_BAR_HORIZONTAL);
  coder->KOF_encode_unsigned_for_key_default(label_type, bar_key(bar_key_label_type), 0);
  coder->KOF_encode_unsigned_for_key_default(color_source, bar_key(bar_key_color_source), 0);
  coder->KOF_encode_bool_for_key_default(draws_extrusion, bar_key(bar_key_extrusion), 0);
  coder->KOF_encode_bool_for_key_default(stacks_bars, bar_key(bar_key_stacks), 0);
  coder->KOF_encode_double_for_key_default(bar_half_width, bar_key(bar_key_half_width), 0.25);
  coder->KOF_encode_double_for_key_default(reserved_scale, bar_key(bar_key_reserved_scale), 1.0);
  auto object = [&](ZQ_Root *value, int key) {
    if (value) coder->KOF_encode_object_for_key(value, bar_key(key));
  };
  object(fill_color, bar_key_fill_color);
  object(x_values, bar_key_x_values);
  object(amplitudes, bar_key_amplitudes);
  object(label_strings, bar_key_label_strings);
  object(reverse_keys, bar_key_reverse_keys);
  object(key_group_map, bar_key_group_map);
  coder->KOF_encode_unsigned_for_key_default(key_group_count, bar_key(bar_key_group_count), 0);
  coder->KOF_encode_unsigned_for_key_default(x_column, bar_key(bar_key_x_column), k_bar_none);
  coder->KOF_encode_unsigned_for_key_default(amplitude_column, bar_key(bar_key_amplitude_column), k_bar_none);
  coder->KOF_encode_unsigned_for_key_default(label_column, bar_key(bar_key_label_column), k_bar_none);
  coder->KOF_encode_unsigned_for_key_default(reverse_key_column, bar_key(bar_key_reverse_key_column), k_bar_none);
  object(entry_rows, bar_key_entry_rows);
}

// Restores what the encoder wrote, passing each field's current value along to the coder. Object
// fields need a dictionary coder; with another coder they keep what they have, and the checks at
// the end fill the gaps.
void HK_Bar_Chart_Listing::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Data_Listing::KOF_decode_values_from_coder(coder);
  uint32_t s = 0;
  orientation = coder->KOF_decode_unsigned_for_key_status(orientation, bar_key(bar_key_orientation), &s);
  label_type = coder->KOF_decode_unsigned_for_key_status(label_type, bar_key(bar_key_label_type), &s);
  color_source = coder->KOF_decode_unsigned_for_key_status(color_source, bar_key(bar_key_color_source), &s);
  draws_extrusion = coder->KOF_decode_bool_for_key_status(draws_extrusion, bar_key(bar_key_extrusion), &s);
  stacks_bars = coder->KOF_decode_bool_for_key_status(stacks_bars, bar_key(bar_key_stacks), &s);
  bar_half_width = coder->KOF_decode_double_for_key_status(bar_half_width, bar_key(bar_key_half_width), &s);
  reserved_scale = coder->KOF_decode_double_for_key_status(reserved_scale, bar_key(bar_key_reserved_scale), &s);
  if (auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder)) {
    HK_chart_decode_field(c, &fill_color, bar_key(bar_key_fill_color));
    HK_chart_decode_field(c, &x_values, bar_key(bar_key_x_values));
    HK_chart_decode_field(c, &amplitudes, bar_key(bar_key_amplitudes));
    HK_chart_decode_field(c, &label_strings, bar_key(bar_key_label_strings));
    HK_chart_decode_field(c, &reverse_keys, bar_key(bar_key_reverse_keys));
    HK_chart_decode_field(c, &key_group_map, bar_key(bar_key_group_map));
  }
  key_group_count = coder->KOF_decode_unsigned_for_key_status(key_group_count, bar_key(bar_key_group_count), &s);
  x_column = coder->KOF_decode_unsigned_for_key_status(x_column, bar_key(bar_key_x_column), &s);
  amplitude_column = coder->KOF_decode_unsigned_for_key_status(amplitude_column, bar_key(bar_key_amplitude_column), &s);
  label_column = coder->KOF_decode_unsigned_for_key_status(label_column, bar_key(bar_key_label_column), &s);
  reverse_key_column =
      coder->KOF_decode_unsigned_for_key_status(reverse_key_column, bar_key(bar_key_reverse_key_column), &s);
  if (auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder)) {
    // An identifier of 0 after the base class has decoded means it supplied no table, so the older
    // key is read instead. The encoder above does not write that key.
    if (listed_table_identifier == 0) {
      HK_chart_report_fix("KOF_decode_values_from_coder:", this, "Obsolete table reference, save document to upgrade.");
      listed_table_identifier = c->KOF_decode_hex_unsigned_long_for_key_status(
          listed_table_identifier, bar_key(bar_key_table_identifier), &s);
    }
    HK_chart_decode_field(c, &entry_rows, bar_key(bar_key_entry_rows));
  }
  // An archive may lack these objects, but the arrangement relies on them, so defaults are made
  // just as in KOF_init.
  if (!fill_color) fill_color = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0.28f, 0.67f, 1.0f, 1.0f);
  bar_listing_keep_array(&x_values);
  bar_listing_keep_array(&amplitudes);
  bar_listing_keep_unsigned(&entry_rows);
  // A group map that does not fit the count it came with is dropped.
  if (key_group_map) {
    for (uint32_t i = 0; i < key_group_map->get_KOF_length(); ++i)
      if (key_group_map->elements[i] >= key_group_count) {
        ZQ_RELEASE(key_group_map);
        break;
      }
  }
  // Decoded strings have no table column behind them, so the listing counts as their owner.
  labels_owned = label_strings ? 1 : 0;
  // The listing counts as unbound until set_HK_listed_table supplies a table. An arrangement
  // before that keeps the saved label texts and group map.
  unbound = 1;
  previous_orientation = orientation;
}

// Builds the key table during class setup, ahead of the first listing; the argument is not used.
extern "C" void HK_bar_chart_listing_class_setup(int32_t) { bar_listing_keys(); }

ZQ_DEFINE_CLASS(HK_Bar_Chart_Listing, HK_Data_Listing, {}, {})
