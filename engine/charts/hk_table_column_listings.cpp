/*
 * Shows the texts of one table column on a graphic, either as a chart's legend or as the tick
 * labels of an axis. The legend rebuilds its children from the row list of the chart it follows,
 * taking colours from the chart's elements and texts from the label column. The axis variant turns
 * the column's cells into a text list for the tick label formatter. Both register with the table
 * under their column index, which the exchange and replace callbacks keep current. Clicking an
 * entry stores an edit cell and opens the Enter Data panel; for the legend, the panel's answer is
 * written back through one table edit. The legend saves its links as identifiers and turns them
 * back into pointers in a separate resolve step after decoding.
 */
#include "engine/charts/hk_table_column_listings.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_edit.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/charts/hk_bar_chart_listing.h"
#include "engine/charts/hk_chart_listing_support.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/listings/hk_child_counts.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace {

// These values index the key list built just below, so the two orders have to match:
// table_listing_key_table is 2 and picks the third string, "table_identifier".
enum { table_listing_key_label_column, table_listing_key_source, table_listing_key_table, table_listing_key_rows };

KOF_String_List *table_listing_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  // The list is built once, even when several threads ask for it first, and the same pointer is
  // handed out from then on.
  std::call_once(once, [] {
    table = hk_parts::make_key_table(
        {"label_column", "table_listing_source_identifier", "table_identifier", "entry_rows"});
  });
  return table;
}

KOF_String_List *column_listing_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] { table = hk_parts::make_key_table({"column_listing_column"}); });
  return table;
}

constexpr uint32_t k_listings_none = HK_LISTING_NO_INDEX;

// The column is kept and this arranger registered in its list while it is
// below the table's column arranger lists; otherwise it becomes none.
void listings_register(HK_Table_Edit *table, KOT_Arranger *arranger, uint32_t *column) {
  // The column is passed by pointer because an index that does not fit is overwritten in the
  // caller's own field. With 3 column lists, index 2 is registered, while index 3 turns into none
  // and nothing is registered.
  if (*column == k_listings_none) return;
  KOF_Object_Array *lists = table->get_HK_column_arrangers();
  if (lists && *column < lists->get_KOF_length()) table->HK_add_arranger_to_column(arranger, *column);
  else *column = k_listings_none;
}

// Puts a generated symbol or label into a fixed editing state: inspectable and able to show a
// selection, but neither selected, being edited nor locked. A graphic without an edit part is left
// as it is.
void listings_edit_flags(KOT_Graphic_Master *g) {
  KOT_Graphic_Edit *e = g ? g->edit_part : nullptr;
  if (!e) return;
  e->set_KOT_is_inspectable(1);
  e->set_KOT_is_being_edited(0);
  e->set_KOT_is_selected(0);
  e->set_KOT_does_show_selection(1);
  e->set_KOT_is_locked(0);
  e->set_KOT_size_state(2);
}

// The Enter Data panel of the graphic's page layer, or nil.
KOT_Enter_Data_Selector *listings_entry_panel(KOT_Graphic_Master *master) {
  ZQ_Root *page_layer_object = nullptr;
  KOT_Graphic_Master *owner = master ? master->owner_graphic : nullptr;
  // The owner graphic's widget is asked first; the master's own widget is used when there is no
  // owner or the owner has no widget. The result variable starts as null, so an unanswered request
  // ends in a null panel through the casts below.
  KOT_send_for(owner && owner->widget ? owner->widget : (master ? master->widget : nullptr), "get_KOT_page_layer", '@',
               &page_layer_object);
  auto *page_layer = dynamic_cast<KOT_Page_Layer *>(page_layer_object);
  KOT_Selector_Manager *manager = page_layer ? page_layer->get_KOT_selector_manager() : nullptr;
  // A registered implementation class takes precedence over the stock selector class, so a
  // substituted panel is the one looked up.
  ZQ_Class *panel_class = KOT_Enter_Data_Selector::get_KOT_implementation_class();
  return manager ? dynamic_cast<KOT_Enter_Data_Selector *>(manager->KOT_selector_of_class_variant(
                       panel_class ? panel_class : KOT_Enter_Data_Selector::KOF_class_record(), 1))
                 : nullptr;
}

// "Table: name\n" (nothing without a name), "Column #c", " title", "\n".
void listings_heading(HK_Table_Edit *table, uint32_t column, KOF_Widestring *description) {
  description->KOF_remove_all_elements();
  KOF_Widestring *name = table->get_HK_table_name();
  if (name && name->get_KOF_length()) HK_chart_append_utf8(description, "Table: " + name->KOF_utf8_value() + "\n");
  // Columns count from 0 in the code and from 1 in the text: column 2 reads "Column #3". Widening
  // to 64 bits before adding 1 keeps the largest 32-bit index from wrapping to 0.
  std::string line = "Column #" + std::to_string(uint64_t(column) + 1);
  const std::string title = HK_chart_column_title(table, column);
  if (!title.empty()) line += " " + title;
  HK_chart_append_utf8(description, line + "\n");
}

// One write access: the panel's value replaces the cell, or goes into a new
// cell inserted before it.
void listings_write_cell(HK_Table_Edit *table, uint32_t column, uint32_t row, KOF_Widestring *value, bool insert) {
  // The index is computed once and serves both cases: after an insertion the new cell sits at the
  // index that the picked cell had, so the replacement below fills the new cell and not the old
  // one.
  const uint64_t index = HK_table_index(column, row);
  // The column edit is nested inside the table access, and the two are closed in reverse order. An
  // early return added between them would leave the table in an open edit.
  table->HK_start_access(HK_TABLE_ACCESS_EDIT);
  table->HK_start_column_edit_at_index(column);
  if (insert) table->HK_insert_elements_at(1, index);
  table->HK_replace_element_at_with_edit_string(index, value);
  table->HK_end_column_edit();
  table->HK_end_access(HK_TABLE_ACCESS_EDIT);
}

}  // namespace

uint8_t HK_listing_column_description(HK_Table_Edit *table, uint32_t column, KOF_Widestring *description) {
  if (column == k_listings_none) return 0;
  // A null description turns the call into a plain question whether there is a column to describe,
  // and the table is not read for it.
  if (!description) return 1;
  std::string title = HK_chart_column_title(table, column);
  // The fallback has no number sign, unlike the heading used for picks: an untitled column 2 gives
  // "Column 3" here.
  if (title.empty()) title = "Column " + std::to_string(uint64_t(column) + 1);
  description->KOF_set_from_utf8(title);
  return 1;
}

// ---- The table listing ----

HK_Table_Listing *HK_Table_Listing::KOF_init() {
  table_listing_keys();
  if (!HK_Legend_Base::KOF_init()) return nullptr;
  return this;
}

HK_Table_Listing::~HK_Table_Listing() {
  // Borrowed rows belong to the chart's arranger, so they are released here just when the flag
  // marks them as this listing's own.
  if (entry_rows_owned) ZQ_RELEASE(entry_rows);
  ZQ_RELEASE(symbol_prototype);
  ZQ_RELEASE(label_prototype);
  // The client's back pointer is cleared before the reference is given up, because the panel was
  // also handed the client as its completion target. A client that outlives this listing then
  // points to nothing instead of a destroyed object.
  if (entry_client) static_cast<HK_Listing_Entry_Client *>(entry_client)->listing = nullptr;
  ZQ_RELEASE(entry_client);
}

// Moves this legend from the old source listing's dependents to the new one's and records the new
// identifier for saving. Passing null unlinks it and zeroes the identifier, but leaves the table
// and label column alone.
void HK_Table_Listing::set_HK_source_listing(HK_Data_Listing *listing) {
  if (listing != source_listing && source_listing)
    if (KOF_Object_Array *dependents = source_listing->get_HK_dependent_listings()) {
      // The search result counts as found when it is below the array's length; any other value
      // means this legend is not in the list.
      const uint32_t at = dependents->KOF_object_array_index_of_element(this);
      if (at < dependents->get_KOF_length()) dependents->KOF_remove_element_at_index(at);
    }
  source_listing = listing;
  if (!listing) {
    source_listing_identifier = 0;
    return;
  }
  source_listing_identifier = listing->get_KOT_arranger_identifier();
  // The membership test keeps the legend from being entered twice when the same source listing is
  // set again.
  if (KOF_Object_Array *dependents = listing->get_HK_dependent_listings())
    if (dependents->KOF_object_array_index_of_element(this) >= dependents->get_KOF_length())
      dependents->KOF_object_array_append_element(this);
  // The legend follows its source listing's table. If that listing has no table, this call passes
  // null and the label column is lost as well.
  if (listing->get_HK_listed_table() != table_data) set_HK_listed_table(listing->get_HK_listed_table());
}

// Registration happens here and uses the current label_column, so the wanted index has to be in
// place before the call; the label column's own setter just stores a number. An index that also
// exists in the new table is kept, otherwise it becomes none.
void HK_Table_Listing::set_HK_listed_table(HK_Table_Edit *table) {
  // Unregistering comes before the pointer changes, while the old table can still be reached.
  if (table != table_data && table_data) table_data->HK_remove_column_arranger(this);
  table_data = table;
  if (!table) {
    table_identifier = 0;
    label_column = k_listings_none;
    return;
  }
  table_identifier = table->get_HK_table_identifier();
  listings_register(table, this, &label_column);
}

// Matches the legend's children to the chart's rows. The child array holds the symbols in its
// first half and the labels in its second: with 3 rows, slots 0 to 2 are symbols, 3 to 5 are
// labels, and the label for symbol k is at n + k.
void HK_Table_Listing::HK_rebuild_table_entries() {
  // 1. The chart's entry rows.
  if (source_listing) {
    // The rows come from the arranger on the chart graphic, not from the source listing directly.
    // Bar charts are asked through their class, other arrangers by method name, and rows starts
    // out null for those that give no answer.
    KOT_Graphic_Master *chart = source_listing->get_KOT_master();
    KOT_Arranger *arranger = chart && chart->source_part ? chart->source_part->get_KOT_arranger() : nullptr;
    KOF_Unsigned_Array *rows = nullptr;
    if (auto *bars = dynamic_cast<HK_Bar_Chart_Listing *>(arranger)) rows = bars->get_HK_entry_rows();
    else KOT_send_for(arranger, "get_HK_entry_rows", '@', reinterpret_cast<ZQ_Root **>(&rows));
    // An owned copy, for instance one read from a document, gives way to the chart's live array.
    // From then on the pointer is borrowed, so the flag must drop to 0 or a later release would
    // hit an array that belongs to the chart.
    if (rows != entry_rows) {
      if (entry_rows_owned) ZQ_RELEASE(entry_rows);
      entry_rows = rows;
      entry_rows_owned = 0;
    }
  }
  HK_Graphic_List *entries = get_HK_entry_list();
  // With no row list the existing children stay untouched, which differs from an empty list: that
  // one removes them below.
  if (!entry_rows || !entries) return;
  const uint32_t n = entry_rows->get_KOF_length();
  KOF_Object_Array *array = entries->get_HK_graphic_array();
  const uint32_t count = array->get_KOF_length();
  // When the child count is odd, the extra child counts as a label: 7 children are read as 3
  // symbols and 4 labels.
  const uint32_t old_symbols = count / 2, old_labels = count - count / 2;
  // 2. n symbols, then n labels.
  if (n == 0) {
    HK_fit_child_counts(array, old_symbols, old_labels, 0, 0, symbol_prototype ? nullptr : &label_prototype,
                        symbol_prototype ? nullptr : &symbol_prototype);
    while (array->get_KOF_length()) array->KOF_remove_last_elements(1);
    // Nothing is left to colour or label, so the remaining steps, which rely on at least one row,
    // are skipped.
    return;
  }
  KOT_Graphic_Master *chart = source_listing ? source_listing->get_KOT_master() : nullptr;
  // New children get the same owner as the legend's master, or the master itself when it has no
  // owner.
  KOT_Graphic_Master *owner = master ? (master->owner_graphic ? master->owner_graphic : master) : nullptr;
  // Slots below these counts held a child before the resize. Going from 2 rows to 5 keeps 2 of
  // each kind and leaves 3 of each to be made.
  const uint32_t kept_symbols = std::min(old_symbols, n), kept_labels = std::min(old_labels, n);
  ZQ_Ref<ZQ_Root> symbol_model, label_model;
  // When the legend grows and no prototype is stored, the last old symbol serves as the pattern
  // for new ones, and likewise the last old label. These copies have to be taken before the array
  // is refitted, since the indexes describe the old layout: with 2 symbols and 2 labels they are 1
  // and 3.
  if (kept_symbols < n && !symbol_prototype && old_symbols)
    symbol_model.reset(HK_chart_copy_template(array->elements[old_symbols - 1], owner));
  if (kept_labels < n && !label_prototype && old_labels)
    label_model.reset(HK_chart_copy_template(array->elements[count - 1], owner));
  if (count != 2 * n) HK_fit_child_counts(array, old_symbols, old_labels, n, n, nullptr, nullptr);
  // A stored prototype takes precedence, because the copies above are made just when there is
  // none.
  if (symbol_prototype && !symbol_model) symbol_model.reset(HK_chart_copy_template(symbol_prototype, owner));
  if (label_prototype && !label_model) label_model.reset(HK_chart_copy_template(label_prototype, owner));

  // 3. Symbols of the legend type's class.
  if (source_listing) {
    ZQ_Class *wanted = legend_type == HK_LEGEND_SQUARES ? HK_Rectangle::KOF_class_record() : HK_Circle::KOF_class_record();
    // The last kept symbol stands for the whole set: if its class matches the legend type, none of
    // the kept symbols is replaced.
    auto *last = kept_symbols ? dynamic_cast<KOT_Graphic_Master *>(array->elements[kept_symbols - 1]) : nullptr;
    if (last && !last->KOF_is_kind_of_class(wanted)) {
      HK_Class_Information *information = legend_type == HK_LEGEND_SQUARES ? HK_Rectangle::HK_class_information()
                                                                            : HK_Circle::HK_class_information();
      KOT_Graphic_Master *made = information->HK_new_graphic_with_parent(owner);
      if (made) {
        if (made->container_part) made->container_part->set_KOT_auto_resize_flags(0);
        listings_edit_flags(made);
        if (auto *shape = dynamic_cast<HK_Shape_Source *>(made->source_part)) shape->set_HK_geometry_kind(0);
        if (auto *circle_draw = dynamic_cast<HK_Circle_Draw *>(made->draw_part)) circle_draw->set_HK_circle_mode(2);
        if (auto *circle = dynamic_cast<HK_Circle_Source *>(made->source_part)) circle->set_HK_arc_closure(0);
        // The old symbol's attributes move over.
        auto *from = dynamic_cast<HK_Graphic_Draw *>(last->draw_part);
        auto *to = dynamic_cast<HK_Graphic_Draw *>(made->draw_part);
        // The attributes object is handed over rather than shared. The new symbol's own set is
        // released first, and the old symbol's pointer is cleared afterwards so that two draw
        // parts do not end up with the same object.
        if (from && to && from->attributes) {
          ZQ_RELEASE(to->attributes);
          to->set_HK_attributes(from->attributes);
          from->set_HK_attributes(nullptr);
        }
        // The old symbol's frame is read here because the loop below releases that symbol.
        if (made->source_part && last->bounds_part) made->source_part->HK_set_frame(last->bounds_part->bounds.reference);
        ZQ_RELEASE(symbol_prototype);
        // The new shape becomes the stored prototype and the listing keeps its reference. The
        // model is renewed too, so slots filled later in this pass get the new class instead of
        // the old one.
        symbol_prototype = made;
        symbol_model.reset(HK_chart_copy_template(made, owner));
        for (uint32_t k = 0; k < kept_symbols; ++k) {
          // Slots are written directly, without the array's own methods, so the old element's
          // reference has to be released by hand and the copy's reference passes to the array.
          if (array->elements[k]) array->elements[k]->KOF_release();
          array->elements[k] = HK_chart_copy_template(made, owner);
        }
      }
    }
  }
  // 4. Symbol colours from the chart's elements.
  HK_Graphic_List *chart_children = chart ? HK_chart_children_of(chart) : nullptr;
  // Fills the empty symbol slots and gives each symbol the colour of its chart element.
  for (uint32_t k = 0; k < n; ++k) {
    auto *symbol = dynamic_cast<KOT_Graphic_Master *>(array->elements[k]);
    if (!symbol) {
      // An empty slot is filled from the model if there is one; otherwise a plain graphic is made
      // and given a winding fill and a 12 by 12 frame.
      symbol = symbol_model ? HK_chart_copy_template(symbol_model.get(), owner) : nullptr;
      if (!symbol) {
        HK_Class_Information *information = legend_type == HK_LEGEND_SQUARES ? HK_Rectangle::HK_class_information()
                                                                              : HK_Circle::HK_class_information();
        symbol = information->HK_new_graphic_with_parent(owner);
        // A failed creation leaves the slot null, and the sweep near the end takes it out.
        if (!symbol) continue;
        listings_edit_flags(symbol);
        if (HK_Graphic_Attributes *a = HK_chart_attributes_of(symbol)) a->fill_mode = HK_FILL_WINDING;
        if (symbol->source_part) symbol->source_part->HK_set_frame({{0, 0}, {12, 12}});
      }
      array->elements[k] = symbol;
    }
    HK_chart_settle_child(symbol, master);
    // Without a source listing there is no chart to take colours from, so symbols keep the ones
    // they have.
    if (!source_listing) continue;
    // Reversal changes which element a slot stands for, not where the slot is: with 4 rows, slot 0
    // shows element 3. The labels and picked_row use the same formula, and all of them must agree
    // for a symbol, its label and its pick to mean the same row.
    const uint32_t element = reverses_entries ? n - 1 - k : k;
    KOT_Graphic_Master *bar = chart_children && element < chart_children->get_HK_graphic_count()
                                  ? chart_children->HK_graphic_at_index(element)
                                  : nullptr;
    auto *edit = bar ? dynamic_cast<HK_Graphic_Edit *>(bar->edit_part) : nullptr;
    KOT_Color_Value *paint = edit ? edit->HK_paint_color() : nullptr;
    // Holds the fallback colour for the rest of this pass of the loop, since paint is a plain
    // pointer. Black is used when the chart has no such element or the element gives no colour.
    ZQ_Ref<KOT_Color_Value> black;
    if (!paint) {
      black.reset((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0, 0, 1));
      paint = black.get();
    }
    HK_chart_set_fill_color(symbol, paint);
  }
  // 5. Labels from the label column.
  if (table_data) {
    // Label texts need the table, so without one the label slots are not visited and existing
    // labels keep their text.
    for (uint32_t k = 0; k < n; ++k) {
      auto *label = dynamic_cast<KOT_Graphic_Master *>(array->elements[n + k]);
      if (!label) {
        label = label_model ? HK_chart_copy_template(label_model.get(), owner) : nullptr;
        if (!label) {
          label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(owner);
          if (!label) continue;
          if (auto *draw = dynamic_cast<HK_Label_Draw *>(label->draw_part)) draw->set_HK_text_alignment(4);
          // Just a label built from scratch takes the default font; one copied from a model keeps
          // the model's.
          if (auto *source = dynamic_cast<HK_Label_Source *>(label->source_part))
            if (KOT_Font_Cover *cover = HK_font_cover_of(master)) source->set_HK_font(cover->get_KOT_default_font());
        }
        array->elements[n + k] = label;
      }
      HK_chart_settle_child(label, master);
      listings_edit_flags(label);
      // entry_rows translates a legend position into a table row. With rows {4, 7, 9}, slot 0
      // shows row 4, or row 9 when the entries are reversed.
      const uint32_t row = entry_rows->elements[reverses_entries ? n - 1 - k : k];
      // Without a label column the label stays in place with an empty text, which preserves the
      // equal halves of the child array.
      HK_chart_set_label_utf8(label, label_column != k_listings_none ? HK_chart_cell_text(table_data, label_column, row)
                                                                     : std::string());
      if (label->container_part) label->container_part->set_KOT_auto_resize_flags(0);
    }
  }
  // Slots nothing filled do not stay.
  for (uint32_t i = array->get_KOF_length(); i-- > 0;)
    if (!array->elements[i]) array->KOF_remove_element_at_index(i);
  // Follows the removal of empty slots, because that can shift the positions of the children
  // behind them.
  HK_chart_renumber_children(master);
}

void HK_Table_Listing::HK_refresh_and_place() {
  if (!master) return;
  // The rectangle is copied before the entries change, so the final placement works from the
  // bounds the legend had on entry. A master without a bounds part gives an empty rectangle.
  const KOT_Rectangle reference = master->bounds_part ? master->bounds_part->bounds.reference : KOT_Rectangle{};
  // The prepare and finish hooks enclose the rebuild and do nothing in this class; layout has to
  // wait until the children exist.
  HK_prepare_entries();
  HK_rebuild_table_entries();
  HK_finish_entries();
  HK_layout_entries();
  HK_Legend_Base::HK_place_in_rect(reference);
}

void HK_Table_Listing::HK_update_listing() { HK_refresh_and_place(); }

void HK_Table_Listing::HK_arrange() {
  // Clearing the flag before the work means that a request raised during the refresh is not wiped
  // out at the end.
  needs_arranging = 0;
  HK_refresh_and_place();
}

void HK_Table_Listing::HK_did_edit(KOT_Palette_Resolver *resolver) {
  // Passes the edit notice on to each entry that has an edit part; a legend without an entry list
  // has nobody to tell.
  HK_Graphic_List *entries = get_HK_entry_list();
  for (uint32_t i = 0; entries && i < entries->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *g = entries->HK_graphic_at_index(i); g && g->edit_part) g->edit_part->HK_did_edit(resolver);
}

void HK_Table_Listing::HK_copy_arranger_title_into(KOF_Widestring *title) {
  if (title && master && master->edit_part) master->edit_part->HK_prototypes_menu_title(title);
}

// Maps the group's active child to a table row, treating a symbol and its label as the same entry.
uint32_t HK_Table_Listing::picked_row() {
  auto *group = master ? dynamic_cast<HK_Group_Edit *>(master->edit_part) : nullptr;
  const int32_t active = group ? group->get_HK_active_child_index() : -1;
  HK_Graphic_List *entries = get_HK_entry_list();
  const uint32_t n = entry_rows ? entry_rows->get_KOF_length() : 0;
  if (active < 0 || !entries || n == 0) return k_listings_none;
  uint32_t i = uint32_t(active);
  // The label half is folded onto the symbol half just when the list is complete. With 3 rows and
  // 6 children, active child 5 becomes entry 2, and reversal then reads entry_rows[0]. With
  // another child count, an index of n or more yields no row.
  if (entries->get_HK_graphic_count() == 2 * n && i >= n) i -= n;
  if (i >= n) return k_listings_none;
  return entry_rows->elements[reverses_entries ? n - 1 - i : i];
}

void HK_Table_Listing::HK_copy_pick_description_into(KOF_Widestring *description) {
  if (!description || !table_data || label_column == k_listings_none) return;
  const uint32_t row = picked_row();
  if (row == k_listings_none) {
    // A lookup that finds no pick also drops the remembered edit cell, so calling this can change
    // state and not just the text.
    edit_row = edit_column = k_listings_none;
    return;
  }
  // The chart's row list can name a row past the end of a shorter label column; the description is
  // then left as it was.
  if (row >= table_data->HK_number_of_elements_in_column(label_column)) return;
  // The heading empties the description first, so the cell line has to be appended after it. Row 4
  // is written as "Label[5]: " and the cell's text.
  listings_heading(table_data, label_column, description);
  HK_chart_append_utf8(description, "Label[" + std::to_string(uint64_t(row) + 1) +
                                        "]: " + HK_chart_cell_text(table_data, label_column, row));
}

uint8_t HK_Table_Listing::HK_copy_legend_description_into(KOF_Widestring *description) {
  return HK_listing_column_description(table_data, label_column, description);
}

void HK_Table_Listing::HK_reveal_edit_cell() {
  if (!table_data) return;
  // A temporary data listing is given the table and edit cell to reuse its reveal code, as this
  // class has a different base. The table reference is taken back before the helper is released.
  ZQ_Ref<HK_Data_Listing> helper((new HK_Data_Listing)->KOF_init());
  helper->set_HK_listed_table_reference(table_data);
  helper->set_HK_edit_row(edit_row);
  helper->set_HK_edit_column(edit_column);
  helper->HK_reveal_edit_cell();
  helper->set_HK_listed_table_reference(nullptr);
}

void HK_Table_Listing::HK_begin_value_entry_for_event(KOT_Event_Record *event) {
  // The pick is resolved first, and the edit cell is stored because the panel answers later
  // through enter_value, which works from edit_row and edit_column.
  const uint32_t row = picked_row();
  if (row == k_listings_none || !table_data) {
    edit_row = edit_column = k_listings_none;
    return;
  }
  edit_column = label_column;
  edit_row = row;
  // The cell is revealed even if no panel can be found afterwards.
  HK_reveal_edit_cell();
  KOT_Enter_Data_Selector *panel = listings_entry_panel(master);
  if (!panel) return;
  // The client is made on first use and kept for later entries; its back pointer and the panel's
  // target are set again each time.
  if (!entry_client) entry_client = (new HK_Listing_Entry_Client)->KOF_init();
  auto *client = static_cast<HK_Listing_Entry_Client *>(entry_client);
  client->listing = this;
  panel->completion_target = client;
  // The panel's strings are emptied first, because the methods that fill them can return without
  // writing and would otherwise leave text from an earlier use.
  for (KOF_Widestring *text : {panel->get_KOT_title_string(), panel->get_KOT_message_string(), panel->get_KOT_data_string()})
    if (text) text->KOF_remove_all_elements();
  HK_copy_arranger_title_into(panel->get_KOT_title_string());
  HK_copy_pick_description_into(panel->get_KOT_message_string());
  // The description call above looks up the pick again and can reset the edit cell, so the column
  // is tested before the cell's editable text is loaded.
  if (panel->get_KOT_data_string() && edit_column != k_listings_none)
    table_data->HK_copy_element_edit_widestring(panel->get_KOT_data_string(), HK_table_index(edit_column, edit_row));
  // The labels are updated once the strings hold their final values.
  panel->KOT_update_labels();
  // The event is marked as handled just when the panel was really presented, so a failed attempt
  // leaves it open to others.
  if (panel->KOT_present_anchored_at_event(event) && event) event->set_KOT_is_handled(1);
}

void HK_Table_Listing::enter_value(ZQ_Root *panel_object, bool insert) {
  auto *panel = dynamic_cast<KOT_Enter_Data_Selector *>(panel_object);
  // A missing edit cell ends the call quietly, for example when a replace has already used it up.
  if (!panel || !table_data || edit_row == k_listings_none || edit_column == k_listings_none) return;
  if (!panel->get_KOT_data_string()) return;
  // Keeps this listing alive through the table edit, since edit_row is still written after the
  // edit has closed.
  ZQ_Ref<HK_Table_Listing> keep = ZQ_Ref<HK_Table_Listing>::retaining(this);
  listings_write_cell(table_data, edit_column, edit_row, panel->get_KOT_data_string(), insert);
  // A replace ends the entry, while an insert keeps its row so that more values can follow.
  // Inserting "a" and then "b" at row 3 leaves "b" in row 3 and "a" in row 4.
  if (!insert) edit_row = k_listings_none;
}

void HK_Table_Listing::HK_enter_data_replace(ZQ_Root *panel) { enter_value(panel, false); }
void HK_Table_Listing::HK_enter_data_insert(ZQ_Root *panel) { enter_value(panel, true); }

// Drops pointers to an object that is going away. Identifier 0 stands for no link and is ignored,
// so it cannot match an unset field.
void HK_Table_Listing::HK_forget_object_with_identifier(uint64_t identifier) {
  if (identifier && identifier == source_listing_identifier) {
    // Borrowed rows are copied while the source's array can still be read. The legend then owns
    // its list and can go on drawing its entries without the chart.
    if (entry_rows && !entry_rows_owned) {
      auto *copy = (new KOF_Unsigned_Array)->KOF_init();
      copy->KOF_unsigned_array_append_array(entry_rows);
      entry_rows = copy;
      entry_rows_owned = 1;
    }
    source_listing = nullptr;
    source_listing_identifier = 0;
  }
  if (identifier && identifier == table_identifier) {
    table_data = nullptr;
    table_identifier = 0;
    // The column index means nothing without its table, so it goes too.
    label_column = k_listings_none;
  }
}

// Turns the identifiers read from a document back into pointers, using the regular setters so that
// registration takes place as well.
void HK_Table_Listing::HK_resolve_references_in(KOF_Object_Array *graphics) {
  if (!graphics) return;
  // The source listing and the table are both found by their document
  // identifiers, through each graphic (and its children) but this one.
  auto find = [&](uint64_t identifier) -> ZQ_Root * {
    for (uint32_t i = 0; i < graphics->get_KOF_length(); ++i) {
      auto *g = dynamic_cast<KOT_Graphic_Master *>(graphics->elements[i]);
      if (!g || g == master) continue;
      if (ZQ_Root *found = g->KOT_arranger_with_identifier(identifier)) return found;
    }
    return nullptr;
  };
  // The source listing is resolved first because setting it also brings in that listing's table.
  // The search for the table by identifier below then runs just when there is still no table.
  if (source_listing_identifier)
    if (auto *listing = dynamic_cast<HK_Data_Listing *>(find(source_listing_identifier))) set_HK_source_listing(listing);
  if (table_identifier && !table_data)
    if (auto *table = dynamic_cast<HK_Table_Edit *>(find(table_identifier))) set_HK_listed_table(table);
}

void HK_Table_Listing::HK_did_update_data(uint32_t change) {
  KOT_Arranger::HK_did_update_data(change);
  if (change == HK_LISTING_UPDATE_REBIND || change == HK_LISTING_UPDATE_REARRANGE) {
    // Here a missing pointer sets its identifier to 0, so a link that was not resolved is
    // forgotten. The identifiers case further down differs: it refreshes the numbers of live links
    // and leaves the others as they are.
    source_listing_identifier = source_listing ? source_listing->get_KOT_arranger_identifier() : 0;
    table_identifier = table_data ? table_data->get_HK_table_identifier() : 0;
    if (change == HK_LISTING_UPDATE_REARRANGE && (source_listing || table_data)) HK_arrange();
  } else if (change == HK_LISTING_UPDATE_IDENTIFIERS) {
    if (source_listing) source_listing_identifier = source_listing->get_KOT_arranger_identifier();
    if (table_data) table_identifier = table_data->get_HK_table_identifier();
  }
}

// Cuts the live links but keeps both identifiers and label_column, the values from which
// HK_resolve_references_in can restore them. The table and source listing are told before their
// pointers are cleared.
void HK_Table_Listing::HK_detach_arranger() {
  if (entry_rows_owned) ZQ_RELEASE(entry_rows);
  entry_rows = nullptr;
  entry_rows_owned = 0;
  if (table_data && label_column != k_listings_none) table_data->HK_remove_column_arranger(this);
  table_data = nullptr;
  if (source_listing)
    if (KOF_Object_Array *dependents = source_listing->get_HK_dependent_listings()) {
      const uint32_t at = dependents->KOF_object_array_index_of_element(this);
      if (at < dependents->get_KOF_length()) dependents->KOF_remove_element_at_index(at);
    }
  source_listing = nullptr;
}

void HK_Table_Listing::HK_columns_exchanged_with(uint32_t first, uint32_t second) {
  // The two tests must exclude each other. For label column 1 and an exchange of 1 and 3, the
  // first gives 3, and a second independent test would turn it straight back to 1.
  if (label_column == first) label_column = second;
  else if (label_column == second) label_column = first;
}

void HK_Table_Listing::HK_column_replaced_by(uint32_t old_index, uint32_t new_index) {
  // Just the stored number changes, with no new registration: with label column 4, a call with 4
  // and 2 leaves 2.
  if (label_column == old_index) label_column = new_index;
}

KOF_String_List *HK_Table_Listing::get_KOF_key_table() { return table_listing_keys(); }

void HK_Table_Listing::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Legend_Base::KOF_encode_with_coder(coder);
  KOF_String_List *k = table_listing_keys();
  // None is passed as the default for the column. The pointers themselves are not written; the
  // identifiers stand in for them.
  coder->KOF_encode_unsigned_for_key_default(label_column, k->elements[table_listing_key_label_column], k_listings_none);
  // The hexadecimal form exists on the dictionary coder, so other coders do not receive the two
  // identifiers.
  if (auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder)) {
    c->KOT_encode_hex_unsigned_long_for_key(source_listing_identifier, k->elements[table_listing_key_source]);
    c->KOT_encode_hex_unsigned_long_for_key(table_identifier, k->elements[table_listing_key_table]);
  }
  if (entry_rows) coder->KOF_encode_object_for_key(entry_rows, k->elements[table_listing_key_rows]);
}

void HK_Table_Listing::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Legend_Base::KOF_decode_values_from_coder(coder);
  KOF_String_List *k = table_listing_keys();
  uint32_t s = 0;
  // The current value is passed along to the decoder here and in the calls below. The pointers
  // stay unset until HK_resolve_references_in runs.
  label_column = coder->KOF_decode_unsigned_for_key_status(label_column, k->elements[table_listing_key_label_column], &s);
  if (auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder)) {
    source_listing_identifier =
        c->KOF_decode_hex_unsigned_long_for_key_status(source_listing_identifier, k->elements[table_listing_key_source], &s);
    table_identifier = c->KOF_decode_hex_unsigned_long_for_key_status(table_identifier, k->elements[table_listing_key_table], &s);
    // The decoder receives the current array as its starting value, so a borrowed one is dropped
    // first; it must not be treated as this listing's own. The decoded array is then marked as
    // owned.
    if (!entry_rows_owned) entry_rows = nullptr;
    entry_rows = static_cast<KOF_Unsigned_Array *>(c->KOT_decode_object_of_class_for_key_status(
        entry_rows, KOF_Unsigned_Array::KOF_class_record(), k->elements[table_listing_key_rows], &s));
    entry_rows_owned = entry_rows ? 1 : 0;
  }
}

// ---- The column listing ----

HK_Column_Listing *HK_Column_Listing::KOF_init() {
  column_listing_keys();
  if (!HK_Data_Listing::KOF_init()) return nullptr;
  // A new listing has no column, and set_HK_listed_table keeps it that way until an index is set.
  column = k_listings_none;
  return this;
}

void HK_Column_Listing::set_HK_listed_table(HK_Table_Edit *table) {
  HK_Data_Listing::set_HK_listed_table(table);
  if (!table) {
    column = k_listings_none;
    return;
  }
  // As with the legend, the column has to be set before the table: this call registers under the
  // index it finds, or resets one that is out of range.
  listings_register(table, this, &column);
}

void HK_Column_Listing::HK_arrange() {
  // The flag is read before it is cleared because it decides at the end whether the owning graph
  // is queued for a refresh. It is cleared even when the missing table or master ends the call
  // early.
  const uint8_t flagged = needs_arranging;
  needs_arranging = 0;
  if (!listed_table || !master) return;
  HK_Axis_Draw *draw = HK_axis_draw_of(master);
  auto *formatter = draw ? dynamic_cast<HK_Number_Tick_Label_Formatter *>(draw->get_HK_tick_label_formatter()) : nullptr;
  if (formatter) {
    // The range test comes before the column is read, since the table may have fewer columns than
    // when the index was stored.
    KOF_Widestring_List *cells = column != k_listings_none && column < listed_table->get_HK_number_of_columns()
                                     ? HK_chart_column_strings(listed_table, column)
                                     : nullptr;
    // The string list just decides whether the column can supply texts; the texts themselves are
    // read cell by cell through the same helper the legend uses.
    if (cells) {
      formatter->set_HK_tick_label_mode(HK_LABEL_MAP_TEXT_LIST);
      ZQ_Ref<KOF_Widestring_List> texts((new KOF_Widestring_List)->KOF_init());
      const uint32_t count = listed_table->HK_number_of_elements_in_column(column);
      for (uint32_t r = 0; r < count; ++r) {
        ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(HK_chart_cell_text(listed_table, column, r)));
        texts->KOF_widestring_list_append_element(text.get());
      }
      formatter->HK_set_tick_label_texts(texts.get());
    } else {
      // Without usable texts the axis returns to showing its values, so old cell texts do not
      // remain on it.
      formatter->set_HK_tick_label_mode(HK_LABEL_MAP_VALUE);
    }
    // The draw part fetches its data after the formatter has changed, in either mode.
    if (master->draw_part) master->draw_part->HK_pull_source_data();
  }
  if (flagged)
    if (KOT_Graphic_Master *graph = master->get_KOT_owning_graph()) listed_table->HK_add_graph_to_refresh(graph);
}

void HK_Column_Listing::HK_copy_pick_description_into(KOF_Widestring *description) {
  if (!description || !listed_table || column == k_listings_none || !master) return;
  auto *edit = dynamic_cast<HK_Axis_Edit *>(master->edit_part);
  // The picked tick label's index is taken directly as the table row, which matches the order in
  // which HK_arrange builds the texts. -1 means nothing is picked.
  const int32_t picked = edit ? edit->get_HK_picked_label_index() : -1;
  if (picked < 0 || uint32_t(picked) >= listed_table->HK_number_of_elements_in_column(column)) return;
  // The text stops at the heading, with no line for the cell itself.
  listings_heading(listed_table, column, description);
}

// The child position is ignored, because an axis pick is a label index kept by the edit part and
// not a child graphic. The column is returned even when the row is none, so callers have to test
// the row.
uint32_t HK_Column_Listing::entry_column_for_child(uint32_t, uint32_t *row) {
  auto *edit = master ? dynamic_cast<HK_Axis_Edit *>(master->edit_part) : nullptr;
  const int32_t picked = edit ? edit->get_HK_picked_label_index() : -1;
  *row = picked < 0 ? k_listings_none : uint32_t(picked);
  return column;
}

void HK_Column_Listing::HK_begin_value_entry_for_event(KOT_Event_Record *event) {
  uint32_t row = k_listings_none;
  entry_column_for_child(0, &row);
  // The row is stored before the test, so a click without a pick also clears an earlier edit row.
  edit_row = row;
  if (row == k_listings_none || !listed_table) return;
  edit_column = column;
  HK_reveal_edit_cell();
  KOT_Enter_Data_Selector *panel = listings_entry_panel(master);
  if (!panel) return;
  if (!entry_client) entry_client = (new HK_Listing_Entry_Client)->KOF_init();
  static_cast<HK_Listing_Entry_Client *>(entry_client)->listing = this;
  panel->completion_target = static_cast<HK_Listing_Entry_Client *>(entry_client);
  // The title and message are emptied because the description below may write nothing.
  for (KOF_Widestring *text : {panel->get_KOT_title_string(), panel->get_KOT_message_string()})
    if (text) text->KOF_remove_all_elements();
  HK_copy_arranger_title_into(panel->get_KOT_title_string());
  HK_copy_pick_description_into(panel->get_KOT_message_string());
  panel->KOT_update_labels();
  if (panel->KOT_present_anchored_at_event(event) && event) event->set_KOT_is_handled(1);
}

uint8_t HK_Column_Listing::HK_copy_legend_description_into(KOF_Widestring *description) {
  return HK_listing_column_description(listed_table, column, description);
}

void HK_Column_Listing::HK_forget_object_with_identifier(uint64_t identifier) {
  // Unlike the legend, this listing follows a single object, so any other identifier ends the
  // call.
  if (identifier != listed_table_identifier) return;
  listed_table = nullptr;
  listed_table_identifier = 0;
  column = k_listings_none;
}

void HK_Column_Listing::HK_detach_arranger() {
  // Unregistering needs both the table and the column, so it comes before the pointer is cleared;
  // the base class then detaches with no table set.
  if (listed_table && column != k_listings_none) listed_table->HK_remove_column_arranger(this);
  listed_table = nullptr;
  HK_Data_Listing::HK_detach_arranger();
}

void HK_Column_Listing::HK_columns_exchanged_with(uint32_t first, uint32_t second) {
  // The same exclusive pair of tests as in the legend, so an exchanged index is not swapped back.
  if (column == first) column = second;
  else if (column == second) column = first;
}

void HK_Column_Listing::HK_column_replaced_by(uint32_t old_index, uint32_t new_index) {
  if (column == old_index) column = new_index;
}

KOF_String_List *HK_Column_Listing::get_KOF_key_table() { return column_listing_keys(); }

void HK_Column_Listing::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Data_Listing::KOF_encode_with_coder(coder);
  // The base class writes its values first, and this class adds its single key, which is why index
  // 0 is enough.
  coder->KOF_encode_unsigned_for_key_default(column, column_listing_keys()->elements[0], k_listings_none);
}

void HK_Column_Listing::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Data_Listing::KOF_decode_values_from_coder(coder);
  uint32_t s = 0;
  // Reads the number without checking it against a table; the range check happens when
  // set_HK_listed_table registers the listing.
  column = coder->KOF_decode_unsigned_for_key_status(column, column_listing_keys()->elements[0], &s);
}

extern "C" void HK_table_column_listings_class_setup(int32_t) {
  // Builds both key lists at class setup. Later calls find them ready, so the order relative to
  // the first init does not matter.
  table_listing_keys();
  column_listing_keys();
}

ZQ_DEFINE_CLASS(HK_Table_Listing, HK_Legend_Base, {}, {})
ZQ_DEFINE_CLASS(HK_Column_Listing, HK_Data_Listing, {}, {})
