/*
 * Gives chart listings a common set of free functions for palette lookup, creating and colouring
 * shapes and labels, reading table cells, parsing number texts and keeping column bindings. They
 * hold no state of their own: a chart comes in as a graphic, its children are reached through its
 * source part, and the caller passes the class that counts as a shape, so one routine can serve
 * bars or another kind of shape. Several of them count on a child order of shapes first and labels
 * after, with entry rows matched to the leading shapes by position. The value 0xFFFFFFFF, or the
 * caller's none argument, stands for a column that is not set.
 */
#include "engine/charts/hk_chart_listing_support.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "engine/charts/hk_bar_chart_listing.h"

#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_color.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_palette_resolver.h"

#include <algorithm>
#include <cctype>

// Walks by name from a widget to its page layer, document and user facility, and uses that
// facility's colour table when it has one. A break anywhere in the chain falls through to the
// shared facility, so a chart not yet placed in a document can still get colours. The result may
// be null.
KOT_Color_Table *HK_chart_color_table(KOT_Graphic_Master *chart) {
  KOT_Graphic_Master *owner = chart ? chart->owner_graphic : nullptr;
  // The owner's widget is preferred; the chart's own widget serves when there is no owner or the
  // owner has none.
  ZQ_Root *widget = owner && owner->widget ? owner->widget : (chart ? chart->widget : nullptr);
  ZQ_Root *page_layer = nullptr, *document = nullptr, *facility = nullptr;
  if (KOT_send_for(widget, "get_KOT_page_layer", '@', &page_layer) &&
      KOT_send_for(page_layer, "get_KOT_document", '@', &document) &&
      KOT_send_for(document, "get_KOT_user_facility", '@', &facility))
    if (auto *user = dynamic_cast<KOT_User_Facility *>(facility); user && user->get_KOT_color_table())
      return user->get_KOT_color_table();
  KOT_User_Facility *shared = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  return shared ? shared->get_KOT_color_table() : nullptr;
}

// Sources 1 to 3 select a palette list of the colour table and 100 its custom colours; any other
// source, such as 0, hands back the given array. When a palette source finds no table or list the
// result is null, not the given array, so callers must be ready for null.
KOF_Object_Array *HK_chart_source_colors(KOT_Graphic_Master *chart, uint32_t source, KOF_Object_Array *given) {
  if (source >= 1 && source <= 3) {
    KOT_Color_Table *table = HK_chart_color_table(chart);
    KOT_Color_Palette_Lists *lists = table ? table->KOT_palette_lists(int32_t(source)) : nullptr;
    return lists ? lists->colors : nullptr;
  }
  if (source == 100) {
    KOT_Color_Table *table = HK_chart_color_table(chart);
    return table ? table->get_KOT_custom_colors() : nullptr;
  }
  return given;
}

// Uses the same source numbers as HK_chart_source_colors but reads from the resolver. There is no
// given array to fall back on, so source 0 yields null here.
KOF_Object_Array *HK_chart_resolver_palette(KOT_Palette_Resolver *resolver, uint32_t source) {
  if (!resolver) return nullptr;
  if (source == 100) return resolver->get_KOT_own_colors();
  if (source < 1 || source > 3) return nullptr;
  KOT_Color_Table *table = resolver->get_KOT_color_table();
  KOT_Color_Palette_Lists *lists = table ? table->KOT_palette_lists(int32_t(source)) : nullptr;
  return lists ? lists->colors : nullptr;
}

// Reverse keys count from 1 and colours from 0. With 5 colours, key 3 gives index 2 and key 9 is
// held at 4; without a key for k, k itself is used, so k = 7 also gives 4. An empty palette gives
// 0, which is not a valid index into it, so the caller has to check the count before using the
// result.
uint32_t HK_chart_color_index(KOF_Unsigned_Array *reverse_keys, uint32_t k, uint32_t count) {
  uint32_t index = k;
  if (reverse_keys && k < reverse_keys->get_KOF_length()) {
    const uint32_t key = reverse_keys->elements[k];
    // Key 0 is handled apart because 0 - 1 would wrap to the largest unsigned value and then be
    // clamped to the last colour instead of the first.
    index = key ? key - 1 : 0;
  }
  return count ? std::min(index, count - 1) : 0;
}

HK_Graphic_Attributes *HK_chart_attributes_of(KOT_Graphic_Master *graphic) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
  return draw ? draw->attributes : nullptr;
}

void HK_chart_set_fill_color(KOT_Graphic_Master *graphic, KOT_Color_Value *color) {
  HK_Graphic_Attributes *a = HK_chart_attributes_of(graphic);
  // A null colour leaves the fill as it was, and the attributes' own colour object is not copied
  // onto itself.
  if (!a || !color || a->fill_color == color) return;
  // The attributes keep their own colour object and receive a copy of the value, so children
  // coloured from one source do not share that object.
  if (!a->fill_color) a->fill_color = HK_new_color();
  a->fill_color->KOT_copy_from_color(color);
}

void HK_chart_set_stroke_color(KOT_Graphic_Master *graphic, KOT_Color_Value *color) {
  HK_Graphic_Attributes *a = HK_chart_attributes_of(graphic);
  if (!a || !color || a->stroke_color == color) return;
  if (!a->stroke_color) a->stroke_color = HK_new_color();
  a->stroke_color->KOT_copy_from_color(color);
}

HK_Graphic_List *HK_chart_children_of(KOT_Graphic_Master *chart) {
  return chart ? HK_graphic_list_of(chart->source_part) : nullptr;
}

// Subclasses of the class count too, and empty places in the list are passed over.
uint32_t HK_chart_count_children_of_class(KOT_Graphic_Master *chart, ZQ_Class *cls) {
  HK_Graphic_List *children = HK_chart_children_of(chart);
  uint32_t n = 0;
  for (uint32_t i = 0; children && i < children->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *g = children->HK_graphic_at_index(i); g && g->KOF_is_kind_of_class(cls)) ++n;
  return n;
}

void HK_chart_renumber_children(KOT_Graphic_Master *chart) {
  HK_Graphic_List *children = HK_chart_children_of(chart);
  for (uint32_t i = 0; children && i < children->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *g = children->HK_graphic_at_index(i)) {
      // The number is the place in the list, with empty places counted, so it can be used directly
      // with HK_graphic_at_index. Numbers go stale when children are added, removed or moved, and
      // this has to run again then.
      g->set_KOT_list_index(i);
      g->set_KOT_owning_graph(chart);
    }
}

KOT_Graphic_Master *HK_chart_copy_template(ZQ_Root *graphic, KOT_Graphic_Master *owner) {
  auto *model = dynamic_cast<KOT_Graphic_Master *>(graphic);
  return model ? HK_copy_graphic_for_owner(model, owner) : nullptr;
}

void HK_chart_settle_child(KOT_Graphic_Master *child, KOT_Graphic_Master *chart) {
  if (!child || !chart) return;
  child->set_KOT_owning_graph(chart);
  // A widget the child already has is kept; the mapping below is replaced whenever it differs from
  // the chart's.
  if (!child->widget) child->widget = chart->widget;
  HK_Coordinate_Mapping *mapping = HK_chart_mapping_of(chart);
  // The child points at the chart's own mapping object rather than a copy, so both are placed by
  // the same coordinates. If the chart has no mapping, the child keeps what it has.
  if (mapping && HK_chart_mapping_of(child) != mapping)
    if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(child->draw_part)) draw->coordinate_mapping = mapping;
  if (child->container_part) child->container_part->set_KOT_auto_resize_flags(0);
}

HK_Coordinate_Mapping *HK_chart_mapping_of(KOT_Graphic_Master *graphic) {
  auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
  return draw ? draw->coordinate_mapping : nullptr;
}

void HK_chart_set_label_text(KOT_Graphic_Master *label, KOF_Widestring *text) {
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  if (!source) return;
  // The label gets its own copy, so later edits to the caller's string do not reach it. A null
  // text becomes an empty one and clears the label.
  ZQ_Ref<KOF_Widestring> copy((new KOF_Widestring)->KOF_init_from_utf8(text ? text->KOF_utf8_value() : std::string()));
  source->HK_set_text(copy.get());
}

void HK_chart_set_label_utf8(KOT_Graphic_Master *label, std::string_view text) {
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text));
  HK_chart_set_label_text(label, wide.get());
}

std::string HK_chart_label_utf8(KOT_Graphic_Master *label) {
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  KOF_Widestring *text = source ? source->get_HK_text() : nullptr;
  return text ? text->KOF_utf8_value() : std::string();
}

std::string HK_chart_number_text(double value) {
  char buffer[64] = {};
  QC_pretty_format_double(buffer, value);
  return buffer;
}

void HK_chart_append_utf8(KOF_Widestring *text, std::string_view characters) {
  if (!text || characters.empty()) return;
  ZQ_Ref<KOF_Widestring> part((new KOF_Widestring)->KOF_init_from_utf8(characters));
  text->KOF_widestring_append_array(part.get());
}

std::string HK_chart_cell_text(HK_Table_Edit *table, uint32_t column, uint32_t row) {
  if (!table || column == 0xFFFFFFFFu) return std::string();
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  // The cell address packs the column into the upper 32 bits and the row into the lower: column 2,
  // row 5 is 0x0000000200000005. The column is widened before the shift, since shifting a 32-bit
  // value by 32 is undefined. The row is passed on unchecked.
  table->HK_copy_element_widestring(text.get(), (uint64_t(column) << 32) | row);
  return text->KOF_utf8_value();
}

std::string HK_chart_cell_display_text(HK_Table_Edit *table, uint32_t column, uint32_t row) {
  if (!table || column == 0xFFFFFFFFu) return std::string();
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  table->HK_copy_element_display_string(text.get(), (uint64_t(column) << 32) | row);
  return text->KOF_utf8_value();
}

std::string HK_chart_column_title(HK_Table_Edit *table, uint32_t column) {
  KOF_Widestring_List *titles = table ? table->get_HK_column_titles() : nullptr;
  // This length check also turns away the unset column value, which lies beyond any real title
  // list.
  if (!titles || column >= titles->get_KOF_length() || !titles->elements[column]) return std::string();
  return titles->elements[column]->KOF_utf8_value();
}

KOF_Widestring_List *HK_chart_column_strings(HK_Table_Edit *table, uint32_t column) {
  if (!table || column == 0xFFFFFFFFu) return nullptr;
  // A column whose array is not a string list, such as one of numbers, gives null. The list is
  // passed on without a retain or a copy, so a caller that stores it must retain it.
  return dynamic_cast<KOF_Widestring_List *>(table->HK_column_array_at_index(column));
}

uint8_t HK_chart_legend_description(HK_Table_Edit *table, uint32_t column, KOF_Widestring *description) {
  if (column == 0xFFFFFFFFu) return 0;
  // With no description to fill, the call still answers whether there is a legend entry, which
  // lets a caller ask without making a string.
  if (!description) return 1;
  std::string title = HK_chart_column_title(table, column);
  // Columns are shown counting from 1, so an untitled column 0 reads "Column 1".
  if (title.empty()) title = "Column " + std::to_string(uint64_t(column) + 1);
  description->KOF_set_from_utf8(title);
  return 1;
}

namespace {

// Reads numbers from the text: separators are white space (and commas when
// asked); a word longer than 127 characters or no number ends the reading.
void chart_support_read_numbers(std::string_view text, KOF_Double_Array *values, bool commas) {
  size_t at = 0;
  auto is_separator = [&](char c) { return std::isspace(static_cast<unsigned char>(c)) || (commas && c == ','); };
  while (at < text.size()) {
    while (at < text.size() && is_separator(text[at])) ++at;
    if (at >= text.size()) break;
    size_t end = at;
    while (end < text.size() && !is_separator(text[end])) ++end;
    // At most 127 characters of a word reach the number parser, while the position later moves
    // past the whole word, so the tail of a long word is not read as a further number.
    const size_t n = std::min<size_t>(end - at, 127);
    double value = 0;
    // Numbers read before the failing word stay in the array: "1 2 x 3" leaves 1 and 2.
    if (KOF_double_from_text(text.data() + at, uint32_t(n), &value) == 0) break;
    KOF_double_array_append(values, value);
    at = end;
  }
}

}  // namespace

// The array is emptied before the text is looked at, so a null text leaves it empty rather than
// unchanged. Mode 3 makes commas separators, and runs of them collapse: "1,,2" gives 1 and 2. In
// any other mode a comma is part of the word.
void HK_chart_parse_number_list(KOF_String *text, KOF_Double_Array *values, uint32_t mode) {
  if (!values) return;
  values->KOF_remove_all_elements();
  values->KOF_ensure_capacity(128);
  if (!text) return;
  chart_support_read_numbers(text->KOF_string_view(), values, mode == 3);
}

// Unlike HK_chart_parse_number_list, this appends to what the array already holds, and it takes
// one number from each comma field.
void HK_chart_parse_comma_list(KOF_Double_Array *values, KOF_String *text) {
  if (!values) return;
  const std::string_view t = text ? text->KOF_string_view() : std::string_view();
  // Reserves one place per field: "1,2,3" has two commas and so asks for three.
  values->KOF_ensure_capacity(uint32_t(std::count(t.begin(), t.end(), ',') + 1));
  size_t at = 0;
  while (at < t.size()) {
    while (at < t.size() && std::isspace(static_cast<unsigned char>(t[at]))) ++at;
    if (at >= t.size()) break;
    size_t end = at;
    while (end < t.size() && t[end] != ',' && !std::isspace(static_cast<unsigned char>(t[end]))) ++end;
    const size_t n = std::min<size_t>(end - at, 127);
    double value = 0;
    // An empty field ends the reading, so "1,,2" gives just 1.
    if (n == 0 || KOF_double_from_text(t.data() + at, uint32_t(n), &value) == 0) break;
    KOF_double_array_append(values, value);
    // Whatever follows the first word of a field is skipped up to the comma: "3 4, 5" gives 3 and
    // 5. Without another comma the reading ends.
    const size_t comma = t.find(',', end);
    at = comma == std::string_view::npos ? t.size() : comma + 1;
  }
}

void HK_chart_report_fix(const char *selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(KOF_selector_from_name(selector),
                                                                                      object, KOF_note(note));
}

// Puts the smaller coordinates in the first corner whichever way the shape was measured: (2, 0)
// and (1, -3) give (1, -3) to (2, 0), so a bar for a negative amplitude is still an ordered
// rectangle.
KOT_Rectangle HK_chart_ordered_rect(double x0, double y0, double x1, double y1) {
  return KOT_Rectangle{{std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::max(y0, y1)}};
}

// Returns a new list that the caller must release; a null source gives an empty list, not null.
KOF_Widestring_List *HK_chart_copy_strings(KOF_Widestring_List *strings) {
  auto *own = (new KOF_Widestring_List)->KOF_init();
  for (uint32_t i = 0; strings && i < strings->get_KOF_length(); ++i) {
    // A null entry is copied as an empty string rather than dropped, so the indexes of the copy
    // still match the source.
    ZQ_Ref<KOF_Widestring> copy((new KOF_Widestring)->KOF_init_from_utf8(
        strings->elements[i] ? strings->elements[i]->KOF_utf8_value() : std::string()));
    own->KOF_widestring_list_append_element(copy.get());
  }
  return own;
}

// A label copied from the model keeps the model's font and margin; the cover's font and the margin
// given here go to a newly made label alone.
KOT_Graphic_Master *HK_chart_new_label(ZQ_Root *label_model, KOT_Graphic_Master *owner, KOT_Font_Cover *cover,
                                       const KOT_Point *margin) {
  KOT_Graphic_Master *label = label_model ? HK_chart_copy_template(label_model, owner) : nullptr;
  if (label && label->KOF_is_kind_of_class(HK_Label::KOF_class_record())) return label;
  // The model produced a graphic of another kind. That copy belongs to this function and is
  // released before a plain label takes its place.
  if (label) label->KOF_release();
  label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(owner);
  if (!label) return nullptr;
  if (label->edit_part) label->edit_part->set_KOT_size_state(2);
  if (auto *source = dynamic_cast<HK_Label_Source *>(label->source_part)) {
    source->set_HK_font(cover ? cover->get_KOT_default_font() : nullptr);
    if (margin) source->set_HK_text_margin(*margin);
  }
  return label;
}

// Colours the chart graphic itself as well as its shapes, and leaves labels and other children
// alone. With a null colour the colours stay as they are, but the chart's fill mode is still set.
void HK_chart_apply_fill_color(KOT_Graphic_Master *chart, ZQ_Class *shape_class, KOT_Color_Value *color) {
  if (HK_Graphic_Attributes *attributes = HK_chart_attributes_of(chart)) {
    HK_chart_set_fill_color(chart, color);
    attributes->fill_mode = HK_FILL_WINDING;
  }
  HK_Graphic_List *children = HK_chart_children_of(chart);
  for (uint32_t i = 0; children && i < children->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *g = children->HK_graphic_at_index(i); g && g->KOF_is_kind_of_class(shape_class))
      HK_chart_set_fill_color(g, color);
}

// Writes one 0 or 1 per child, in child order, and returns how many are marked. For three bars
// followed by three labels, the label target gives 0 0 0 1 1 1 and returns 3. Target all marks
// empty places too.
uint32_t HK_chart_fill_attribute_mask(KOT_Graphic_Master *chart, uint32_t target, ZQ_Class *shape_class,
                                      KOF_Unsigned_Array *mask) {
  if (!mask) return 0;
  HK_Graphic_List *children = HK_chart_children_of(chart);
  const uint32_t count = children ? children->get_HK_graphic_count() : 0;
  mask->KOF_remove_all_elements();
  uint32_t marked = 0;
  for (uint32_t i = 0; i < count; ++i) {
    KOT_Graphic_Master *g = children->HK_graphic_at_index(i);
    uint32_t mark = 1;
    if (target == HK_CHART_TARGET_SHAPES) mark = g && g->KOF_is_kind_of_class(shape_class);
    else if (target == HK_CHART_TARGET_LABELS) mark = g && g->KOF_is_kind_of_class(HK_Label::KOF_class_record());
    KOF_unsigned_array_append(mask, mark);
    marked += mark;
  }
  return marked;
}

// Maps a child's place to the table cell behind it: the column is returned and the row written to
// row, which must not be null. With entry rows 0, 2, 3, the shape at position 1 stands for row 2
// of the amplitude column.
uint32_t HK_chart_entry_column_for_child(KOT_Graphic_Master *chart, ZQ_Class *shape_class,
                                         KOF_Unsigned_Array *entry_rows, uint32_t position, uint32_t amplitude_column,
                                         uint32_t label_column, uint32_t none, uint32_t *row) {
  HK_Graphic_List *children = HK_chart_children_of(chart);
  KOT_Graphic_Master *child =
      children && position < children->get_HK_graphic_count() ? children->HK_graphic_at_index(position) : nullptr;
  const uint32_t count = entry_rows ? entry_rows->get_KOF_length() : 0;
  *row = none;
  if (child && child->KOF_is_kind_of_class(shape_class)) {
    // A shape beyond the entry rows still returns the amplitude column but leaves the row at none,
    // so callers must check both.
    if (position < count) *row = entry_rows->elements[position];
    return amplitude_column;
  }
  // Labels follow the shapes, so a label's row is its position less the number of entry rows: with
  // 3 entry rows, position 4 gives row 1. This holds while there is one shape per entry row and
  // all of them come before the labels.
  if (child && child->KOF_is_kind_of_class(HK_Label::KOF_class_record())) {
    *row = position - count;
    return label_column;
  }
  return none;
}

void HK_chart_append_focused_value(KOF_Widestring *description, KOT_Graphic_Master *chart,
                                   KOF_Unsigned_Array *entry_rows, HK_Table_Edit *table, uint32_t column) {
  auto *group = chart ? dynamic_cast<HK_Group_Edit *>(chart->edit_part) : nullptr;
  const int32_t focused = group ? group->get_HK_active_child_index() : -1;
  // Nothing is appended without a focused child, or when the focus is past the entry rows, as it
  // is on a label after the shapes. The table is used without a null check from here on.
  if (focused < 0 || !entry_rows || uint32_t(focused) >= entry_rows->get_KOF_length()) return;
  const uint32_t row = entry_rows->elements[focused];
  if (row >= table->HK_number_of_elements_in_column(column)) return;
  // The row is shown counting from 1, so row 4 reads "Value[5]: " and then the cell's text.
  HK_chart_append_utf8(description,
                       "Value[" + std::to_string(uint64_t(row) + 1) + "]: " + HK_chart_cell_text(table, column, row));
}

void HK_listing_exchange_columns(std::initializer_list<uint32_t *> columns, uint32_t first, uint32_t second) {
  for (uint32_t *column : columns) {
    // The second test must be an else: exchanging 2 and 5 turns a 2 into 5, and a separate test
    // would turn it straight back into 2. Settings that name the same column move together.
    if (*column == first) *column = second;
    else if (*column == second) *column = first;
  }
}

void HK_listing_replace_column(std::initializer_list<uint32_t *> columns, uint32_t old_index, uint32_t new_index) {
  for (uint32_t *column : columns)
    if (*column == old_index) *column = new_index;
}

KOT_Graphic_Master *HK_chart_new_group_in_layer(KOT_Graphic_Master *layer) {
  KOT_Graphic_Master *group = HK_Group::HK_class_information()->HK_new_graphic_with_parent(layer);
  if (!group) return nullptr;
  if (!group->widget) group->widget = layer->widget;
  // The group takes the layer's own mapping object, not a copy, so its contents are placed in the
  // layer's data coordinates.
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(group->draw_part))
    if (auto *layer_draw = dynamic_cast<HK_Graphic_Draw *>(layer->draw_part))
      draw->coordinate_mapping = layer_draw->coordinate_mapping;
  if (group->container_part) group->container_part->set_KOT_auto_resize_flags(0);
  if (group->edit_part) group->edit_part->set_KOT_size_state(2);
  return group;
}

// Tells the caller through fresh whether the shape was newly made and still needs its starting
// attributes; a copy of the model brings its own. When no shape can be made, the result is null
// and fresh stays false.
KOT_Graphic_Master *HK_chart_new_shape(ZQ_Root *model, KOT_Graphic_Master *owner, HK_Class_Information *information,
                                       ZQ_Class *shape_class, bool *fresh) {
  *fresh = false;
  KOT_Graphic_Master *shape = model ? HK_chart_copy_template(model, owner) : nullptr;
  if (shape && shape->KOF_is_kind_of_class(shape_class)) return shape;
  if (shape) shape->KOF_release();
  shape = information->HK_new_graphic_with_parent(owner);
  if (!shape) return nullptr;
  if (shape->edit_part) shape->edit_part->set_KOT_size_state(2);
  *fresh = true;
  return shape;
}

// Counts up to the first empty entry or entry of another class, so bar, bar, label, bar gives 2.
// The array must not be null.
uint32_t HK_chart_leading_shapes(KOF_Object_Array *array, ZQ_Class *shape_class) {
  uint32_t count = 0;
  while (count < array->get_KOF_length() && array->elements[count] &&
         array->elements[count]->KOF_is_kind_of_class(shape_class))
    ++count;
  return count;
}

// Checks a stored column index against the table, which must not be null. A column in range gets
// the arranger added to it; one out of range is reset to none, so a later read does not use a
// column the table lacks. False covers both an unset column and one just reset.
bool HK_chart_keep_column(HK_Table_Edit *table, KOT_Arranger *arranger, uint32_t *column, uint32_t none) {
  if (*column != none && *column < table->get_HK_number_of_columns()) {
    table->HK_add_arranger_to_column(arranger, *column);
    return true;
  }
  *column = none;
  return false;
}

void HK_chart_read_unsigned_column(HK_Table_Edit *table, uint32_t column, uint32_t none, KOF_Unsigned_Array **slot) {
  if (column == none) {
    // An unset column drops the array, so that users of the slot see no keys at all rather than
    // those of an earlier column.
    ZQ_RELEASE(*slot);
    return;
  }
  // An array already in the slot is emptied and filled again rather than replaced, so pointers to
  // it remain valid across a reload.
  if (!*slot) *slot = (new KOF_Unsigned_Array)->KOF_init();
  (*slot)->KOF_remove_all_elements();
  table->HK_copy_column_unsigned_values_into_at_index(*slot, column);
}
