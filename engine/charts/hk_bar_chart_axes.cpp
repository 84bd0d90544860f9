// The bar chart's graph set-up: the category axis becomes a labelled axis
// with one tick per key, axis settings move across when the orientation
// changes, axis titles come from the column titles with their units, and
// the graph title from the table's name.
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_grid.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/charts/hk_bar_chart_listing.h"
#include "engine/charts/hk_chart_listing_support.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_label_text_coder.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_units.h"
#include "toolkit/coding/validators/kot_date_validator.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/validators/kot_validator.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Table operations the set-up tells apart.
enum : uint32_t {
  // The title, units and validator kinds are acted on in steps 7 and 9, and rename only in step 6.
  // The first kind is also assigned by the set-up itself when no orientation has been recorded
  // yet, whatever operation the table reports.
  bar_axes_kind_none = 0,
  bar_axes_kind_title = 4,
  bar_axes_kind_units = 5,
  bar_axes_kind_first = 7,
  bar_axes_kind_rename = 11,
  bar_axes_kind_validator = 12,
};

// Unit kind that marks an axis as categories. bar_axes_unit_name gives it no name, so such a unit
// never reaches an axis title.
constexpr uint32_t k_bar_axes_category_quantity = 9003;
// Autoscale mode handed back to the category axis when there are no keys; bar_axes_fill_category
// sets 0 instead while it dictates the range.
constexpr uint32_t k_bar_axes_automatic = 10002;

// Null both for an axis without an axis draw part and for a formatter of another class, so callers
// test the result before use.
HK_Number_Tick_Label_Formatter *bar_axes_formatter(KOT_Graphic_Master *axis) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  return draw ? dynamic_cast<HK_Number_Tick_Label_Formatter *>(draw->get_HK_tick_label_formatter()) : nullptr;
}

HK_Axis_Autoscaler *bar_axes_autoscaler(KOT_Graphic_Master *axis) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  return draw ? draw->get_HK_axis_autoscaler() : nullptr;
}

KOT_Graphic_Master *bar_axes_title(KOT_Graphic_Master *axis) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  return draw ? draw->get_HK_axis_title_graphic() : nullptr;
}

// The text goes in before the coder measures it, and the draw part is refreshed last so that it
// sees the final label. The coder is shared between titles, so it is unbound again rather than
// left pointing at this one. A null coder skips the sizing only.
void bar_axes_set_title(KOT_Graphic_Master *axis, const std::string &text, HK_Label_Text_Coder *coder) {
  KOT_Graphic_Master *title = bar_axes_title(axis);
  if (!title) return;
  HK_chart_set_label_utf8(title, text);
  if (coder) {
    coder->HK_bind_to_graphic(title);
    coder->HK_size_to_fit();
    coder->HK_bind_to_graphic(nullptr);
  }
  if (title->draw_part) title->draw_part->HK_pull_source_data();
}

// A missing validator, or one that isn't a number validator, gives {0, 0}, which
// bar_axes_unit_name treats as no unit.
KOF_Unit bar_axes_validator_unit(ZQ_Root *validator) {
  if (auto *number = dynamic_cast<KOT_Number_Validator *>(validator)) return number->get_KOT_dimension_unit();
  return KOF_Unit{0, 0};
}

// Returns an empty string for category units, for {0, 0} and whenever the facility, its units or
// the name is missing. The caller then leaves out the parentheses.
std::string bar_axes_unit_name(KOT_Graphic_Master *chart, KOF_Unit unit) {
  if (unit.kind == k_bar_axes_category_quantity || (unit.kind == 0 && unit.code == 0)) return std::string();
  (void)chart;
  KOT_User_Facility *facility = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  KOF_Units *units = facility ? facility->get_KOT_units() : nullptr;
  KOF_Widestring *name = units ? units->KOF_unit_name(unit) : nullptr;
  return name ? name->KOF_utf8_value() : std::string();
}

// Puts group g, counted from 1, at position g, with one step of room at either end. Three groups
// give a range of 0 to 4 with ticks at 1, 2 and 3.
void bar_axes_fill_category(KOT_Graphic_Master *axis, KOT_Graphic_Master *grid, uint32_t groups) {
  if (HK_Axis_Autoscaler *scaler = bar_axes_autoscaler(axis)) scaler->set_HK_autoscale_mode(0);
  if (HK_Axis_Source *source = HK_axis_source_of(axis)) {
    source->set_HK_axis_minimum(0);
    source->set_HK_axis_maximum(double(groups) + 1);
    source->set_HK_first_tick(1);
    source->set_HK_last_tick(double(groups));
    source->set_HK_tick_increment(1);
  }
  // The grid has its own copy of the range and steps, so it must get the same numbers as the axis
  // for its lines to meet the ticks.
  if (auto *source = grid ? dynamic_cast<HK_Grid_Source *>(grid->source_part) : nullptr) {
    source->set_HK_axis_minimum(0);
    source->set_HK_axis_maximum(double(groups) + 1);
    source->set_HK_first_grid_line(1);
    source->set_HK_last_grid_line(double(groups));
    source->set_HK_grid_line_increment(1);
  }
}

}  // namespace

// Works out which axis holds categories and what changed, then moves settings between axes,
// rebuilds the category ticks, and updates units and titles. The order matters: step 3 reads
// settings from the category axis that step 4 overwrites, and previous_orientation is stored only
// at the end because steps 2, 3 and 7 compare against it.
void HK_Bar_Chart_Listing::HK_update_titles_from_table() {
  KOT_Graphic_Master *graph_master = master && master->owner_graphic ? master->owner_graphic->get_KOT_owning_graph() : nullptr;
  HK_Single_Coordinate_Graph *graph = HK_single_coordinate_graph_of(graph_master);
  if (!graph) {
    HK_chart_report_fix("HK_update_titles_from_table", this, "The bar chart is not in a graph data layer.");
    return;
  }
  const bool vertical = orientation == HK_BAR_VERTICAL;
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(master->draw_part);
  // Clamped before the cast, since an index of -1 would otherwise become 4294967295. Without a
  // draw part, index 0 is used.
  const uint32_t subcoordinate = draw ? uint32_t(std::max(draw->get_HK_subcoordinate_index(), 0)) : 0;
  KOT_Graphic_Master *x_axis = graph->HK_x_axis_for_subcoordinate(subcoordinate);
  KOT_Graphic_Master *y_axis = graph->HK_y_axis_for_subcoordinate(subcoordinate);
  // Vertical bars have their categories along x and their values along y; any other orientation
  // swaps the two. The rest of the method works with these roles, not with x and y.
  KOT_Graphic_Master *category = vertical ? x_axis : y_axis;
  KOT_Graphic_Master *value_axis = vertical ? y_axis : x_axis;
  KOT_Graphic_Master *category_grid = vertical ? graph->get_HK_x_grid() : graph->get_HK_y_grid();
  HK_Coordinate_Mapping *mapping = graph->HK_data_mapping_for_subcoordinate(subcoordinate);
  // Falls back to the mapping of the chart's own draw part. It may still be null, so each use
  // below checks it.
  if (!mapping && draw) mapping = draw->get_HK_coordinate_mapping();
  HK_Graph_Template *graph_template = graph->get_HK_graph_template();

  // 2. What changed.
  uint32_t column = HK_LISTING_NO_INDEX, kind = bar_axes_kind_none;
  // Without a table the kind stays none, so steps 6 to 9 are skipped, while the orientation change
  // and category ticks are still handled.
  if (!listed_table) {
  } else if (previous_orientation == 0) {
    // An orientation of 0 means no earlier pass has finished. The whole chart is then set up, with
    // the amplitude column standing as the changed one.
    column = amplitude_column;
    kind = bar_axes_kind_first;
  } else {
    kind = listed_table->get_HK_table_operation();
    column = listed_table->get_HK_edited_column_index();
  }
  // Stays null when the edited column is neither the amplitude nor the x column, so editing an
  // unrelated column leaves the axis titles alone.
  KOT_Graphic_Master *changed = column == HK_LISTING_NO_INDEX ? nullptr
                                : column == amplitude_column  ? value_axis
                                : column == x_column          ? category
                                                              : nullptr;

  // 3. A new orientation: the axes change roles once.
  if (previous_orientation != 0 && previous_orientation != orientation) {
    // The roles already follow the new orientation, so the category axis is the one that held
    // values before. Going from vertical to horizontal, category is now y, and its value label
    // settings are copied to x.
    HK_Number_Tick_Label_Formatter *to = bar_axes_formatter(value_axis);
    HK_Number_Tick_Label_Formatter *from = bar_axes_formatter(category);
    if (to && from) {
      to->set_HK_label_map_type(from->get_HK_label_map_type());
      to->HK_set_label_prefix(from->get_HK_label_prefix());
      to->HK_set_label_suffix(from->get_HK_label_suffix());
      // The new value axis was the category axis until now, so its list of key labels is emptied.
      ZQ_Ref<KOF_Widestring_List> none((new KOF_Widestring_List)->KOF_init());
      to->HK_set_tick_label_texts(none.get());
    }
    // Has to run before step 4, which replaces the category axis's autoscale mode.
    if (HK_Axis_Autoscaler *to_scaler = bar_axes_autoscaler(value_axis))
      if (HK_Axis_Autoscaler *from_scaler = bar_axes_autoscaler(category))
        to_scaler->set_HK_autoscale_mode(from_scaler->get_HK_autoscale_mode());
    if (KOT_Graphic_Master *category_title = bar_axes_title(category))
      if (KOT_Graphic_Master *value_title = bar_axes_title(value_axis)) {
        // An exchange needs two coders, one bound to each title. The chart's own coder takes the
        // category title and a temporary one takes the value title.
        ZQ_Ref<HK_Label_Text_Coder> other((new HK_Label_Text_Coder)->HK_init_with_graphic(value_title));
        label_text_coder->HK_bind_to_graphic(category_title);
        label_text_coder->HK_exchange_states_with(other.get());
        label_text_coder->HK_bind_to_graphic(nullptr);
        for (KOT_Graphic_Master *title : {category_title, value_title})
          if (title->draw_part) title->draw_part->HK_pull_source_data();
      }
    if (mapping) {
      // Kept in a local copy because the next line overwrites the mapping's x unit.
      const KOF_Dimension_Unit x = mapping->get_HK_x_unit();
      mapping->set_HK_x_unit(mapping->get_HK_y_unit());
      mapping->set_HK_y_unit(x);
    }
  }

  // 4. The category axis: one tick per key.
  if (key_strings) {
    // With a group map, several rows can share one tick, so the group count is used; otherwise
    // each key string gets its own.
    const uint32_t groups = key_group_map ? key_group_count : key_strings->get_KOF_length();
    bar_axes_fill_category(category, category_grid, groups);
    if (HK_Number_Tick_Label_Formatter *formatter = bar_axes_formatter(category)) {
      formatter->set_HK_label_style(0);
      formatter->set_HK_label_map_type(key_strings->get_KOF_length() ? HK_LABEL_MAP_TEXT_LIST : HK_LABEL_MAP_VALUE);
      ZQ_Ref<KOF_Widestring_List> texts((new KOF_Widestring_List)->KOF_init());
      if (x_column == HK_LISTING_NO_INDEX) {
        for (uint32_t i = 0; i < key_strings->get_KOF_length(); ++i) {
          // A null key becomes an empty label instead of being skipped, which would shift every
          // later label by one tick.
          ZQ_Ref<KOF_Widestring> copy((new KOF_Widestring)->KOF_init_from_utf8(
              key_strings->elements[i] ? key_strings->elements[i]->KOF_utf8_value() : std::string()));
          texts->KOF_widestring_list_append_element(copy.get());
        }
      } else {
        // Finds the first row of each group, whose x cell supplies the label. With the map 0, 1,
        // 0, 2 and three groups, the result is rows 0, 1 and 3. Rows beyond the map's end count as
        // their own group, and group numbers out of range are ignored.
        std::vector<uint32_t> first_rows(groups, HK_LISTING_NO_INDEX);
        for (uint32_t row = 0; row < key_strings->get_KOF_length(); ++row) {
          const uint32_t g = key_group_map && row < key_group_map->get_KOF_length() ? key_group_map->elements[row] : row;
          if (g < groups && first_rows[g] == HK_LISTING_NO_INDEX) first_rows[g] = row;
        }
        for (uint32_t g = 0; g < groups; ++g) {
          // A group with no row still adds an empty text, keeping list positions in step with the
          // ticks.
          ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(
              first_rows[g] == HK_LISTING_NO_INDEX ? std::string()
                                                   : HK_chart_cell_display_text(listed_table, x_column, first_rows[g])));
          texts->KOF_widestring_list_append_element(text.get());
        }
      }
      formatter->HK_set_tick_label_texts(texts.get());
    }
  } else {
    // With no keys, the category axis goes back to showing plain values and scaling automatically.
    if (HK_Number_Tick_Label_Formatter *formatter = bar_axes_formatter(category))
      formatter->set_HK_label_map_type(HK_LABEL_MAP_VALUE);
    if (HK_Axis_Autoscaler *scaler = bar_axes_autoscaler(category)) scaler->set_HK_autoscale_mode(k_bar_axes_automatic);
  }

  // Kinds that match no branch below still pass this test. They change no title, but the category
  // unit of a grouped chart is still applied.
  if (kind != bar_axes_kind_none) {
    // 6. The graph title.
    if ((kind == bar_axes_kind_first || kind == bar_axes_kind_rename) && graph_template) {
      KOF_Widestring *name = listed_table ? listed_table->get_HK_table_name() : nullptr;
      // An empty or missing name leaves the template's present title and its visibility as they
      // are.
      if (name && name->get_KOF_length()) {
        graph_template->set_HK_shows_graph_title(1);
        graph_template->set_HK_graph_title(name);
      }
    }
    // 7. Units.
    KOF_Unit category_unit{0, 0}, value_unit{0, 0};
    // Grouped keys are positions, not measurements, so the category side of the mapping is forced
    // to the category unit. It is written only when it differs.
    if (key_group_map && mapping) {
      KOF_Dimension_Unit unit = vertical ? mapping->get_HK_x_unit() : mapping->get_HK_y_unit();
      if (unit.kind != k_bar_axes_category_quantity) {
        unit = KOF_Dimension_Unit{k_bar_axes_category_quantity, 1};
        if (vertical) mapping->set_HK_x_unit(unit);
        else mapping->set_HK_y_unit(unit);
      }
      category_unit = KOF_Unit{unit.kind, unit.code};
    }
    KOF_Unsigned_Array *types = listed_table ? listed_table->get_HK_column_types() : nullptr;
    // Gives 0 for a column outside the type list or when there is no list, so callers need no
    // range check.
    auto type_of = [&](uint32_t c) { return types && c < types->get_KOF_length() ? types->elements[c] : 0u; };
    ZQ_Root *value_validator = nullptr;
    // Only looks up the unit for the title; the mapping is untouched. The result goes into
    // category_unit even if the value column changed, because step 9 reads that variable for
    // either axis.
    if ((kind == bar_axes_kind_title || kind == bar_axes_kind_units) && changed &&
        type_of(column) == HK_TABLE_EDIT_COLUMN_NUMBER) {
      category_unit = bar_axes_validator_unit(listed_table->HK_validator_of_column(column));
    } else if (kind == bar_axes_kind_validator && changed && type_of(column) == HK_TABLE_EDIT_COLUMN_NUMBER && mapping) {
      const KOF_Unit unit = bar_axes_validator_unit(listed_table->HK_validator_of_column(column));
      const KOF_Dimension_Unit as_mapping{unit.kind, unit.code};
      // Each column writes the side its axis lies on: for horizontal bars the x column sets the y
      // unit and the amplitude column the x unit.
      if (column == x_column) {
        if (vertical) mapping->set_HK_x_unit(as_mapping);
        else mapping->set_HK_y_unit(as_mapping);
      } else if (column == amplitude_column) {
        if (vertical) mapping->set_HK_y_unit(as_mapping);
        else mapping->set_HK_x_unit(as_mapping);
      }
    } else if (kind == bar_axes_kind_first) {
      // Without an x column, category_unit keeps what the group map gave it above, or {0, 0}.
      if (x_column != HK_LISTING_NO_INDEX) {
        const uint32_t type = type_of(x_column);
        if (type == HK_TABLE_EDIT_COLUMN_TEXT || type == HK_TABLE_EDIT_COLUMN_DATE) category_unit = {k_bar_axes_category_quantity, 1};
        else if (type == HK_TABLE_EDIT_COLUMN_NUMBER)
          category_unit = bar_axes_validator_unit(listed_table->HK_validator_of_column(x_column));
      }
      if (amplitude_column != HK_LISTING_NO_INDEX) {
        const uint32_t type = type_of(amplitude_column);
        if (type == HK_TABLE_EDIT_COLUMN_DATE) value_unit = {4, 4};
        else if (type == HK_TABLE_EDIT_COLUMN_NUMBER)
          value_unit = bar_axes_validator_unit(listed_table->HK_validator_of_column(amplitude_column));
        // Set only on this branch, so step 8 runs only during a first set-up.
        value_validator = listed_table->HK_validator_of_column(amplitude_column);
      }
      // Writes both sides at once, replacing any category unit set for the group map earlier in
      // this step.
      if (orientation != previous_orientation && mapping) {
        const KOF_Dimension_Unit c{category_unit.kind, category_unit.code}, v{value_unit.kind, value_unit.code};
        mapping->set_HK_x_unit(vertical ? c : v);
        mapping->set_HK_y_unit(vertical ? v : c);
      }
    }
    // 8. The value axis labels take the validator's affixes.
    if (column == amplitude_column && value_validator)
      if (auto *validator = dynamic_cast<KOT_Validator *>(value_validator))
        if (HK_Number_Tick_Label_Formatter *formatter = bar_axes_formatter(value_axis)) {
          KOF_Widestring *prefix = validator->get_KOT_prefix_text();
          KOF_Widestring *suffix = validator->get_KOT_suffix_text();
          // With both affixes empty, the labels show plain values. One of them is enough to switch
          // to the scaled mode, and then both are passed on, even if the other is null or empty.
          if ((!prefix || !prefix->get_KOF_length()) && (!suffix || !suffix->get_KOF_length())) {
            if (formatter->get_HK_label_map_type() != HK_LABEL_MAP_VALUE) formatter->set_HK_label_map_type(HK_LABEL_MAP_VALUE);
          } else {
            formatter->set_HK_label_map_type(HK_LABEL_MAP_SCALED_VALUE);
            formatter->HK_set_label_prefix(prefix);
            formatter->HK_set_label_suffix(suffix);
          }
          bar_axes_set_title(value_axis, HK_chart_column_title(listed_table, amplitude_column), label_text_coder);
        }
    // 9. Titles.
    if ((kind == bar_axes_kind_title || kind == bar_axes_kind_units || kind == bar_axes_kind_validator) && changed) {
      // A column titled Length whose unit is named cm gives "Length (cm)"; without a unit name the
      // column title stands alone.
      std::string title = HK_chart_column_title(listed_table, column);
      const std::string unit = bar_axes_unit_name(master, category_unit);
      if (!unit.empty()) title += " (" + unit + ")";
      bar_axes_set_title(changed, title, label_text_coder);
    } else if (kind == bar_axes_kind_first) {
      if (x_column != HK_LISTING_NO_INDEX)
        bar_axes_set_title(category, HK_chart_column_title(listed_table, x_column), label_text_coder);
      bar_axes_set_title(value_axis, HK_chart_column_title(listed_table, amplitude_column), label_text_coder);
    }
  }
  // 10.
  previous_orientation = orientation;
  // The axis sources and formatters were changed directly, so the draw parts are refreshed once
  // here, after the last change.
  for (KOT_Graphic_Master *axis : {category, value_axis})
    if (axis && axis->draw_part) axis->draw_part->HK_pull_source_data();
  // Only the category grid is refreshed, as the value grid isn't touched in this method.
  if (category_grid && category_grid->draw_part) category_grid->draw_part->HK_pull_source_data();
}
