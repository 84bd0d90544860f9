// What the bar and pie chart listings share: the palettes their colour
// sources name, the child slots of the chart group, new and copied chart
// graphics, label texts, the fill colour and attribute mask of their
// shapes, value entry on their children, column bookkeeping and the
// number-list parsers.
#pragma once

#include "toolkit/model/image/kot_geometry_records.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class HK_Class_Information;
class HK_Graphic_Attributes;
class HK_Coordinate_Mapping;
class HK_Graphic_List;
class HK_Table_Edit;
class KOF_Double_Array;
class KOF_Object_Array;
class KOF_String;
class KOF_Unsigned_Array;
class KOF_Widestring;
class KOF_Widestring_List;
class KOT_Color_Table;
class KOT_Arranger;
class KOT_Color_Value;
class KOT_Font_Cover;
class KOT_Graphic_Master;
class KOT_Palette_Resolver;
struct ZQ_Class;
class ZQ_Root;

// The colour table of the chart's user facility (the shared one of a local
// user when the chain breaks).
KOT_Color_Table *HK_chart_color_table(KOT_Graphic_Master *chart);
// The colours a colour source names: palettes 1 to 3 of the colour table,
// 100 the application's list (the table's custom palette); any other source
// keeps the colours given.
KOF_Object_Array *HK_chart_source_colors(KOT_Graphic_Master *chart, uint32_t source, KOF_Object_Array *given);
// The palette an edit's resolver gives a colour source: palettes 1 to 3 of
// its colour table, 100 its own list; nil for the chart's own colours and
// any other source.
KOF_Object_Array *HK_chart_resolver_palette(KOT_Palette_Resolver *resolver, uint32_t source);
// The palette index of member k: its reverse key less one (a key of 0 is
// entry 0), else k; capped at the last colour.
uint32_t HK_chart_color_index(KOF_Unsigned_Array *reverse_keys, uint32_t k, uint32_t count);
HK_Graphic_Attributes *HK_chart_attributes_of(KOT_Graphic_Master *graphic);
// Copies the colour into the graphic's fill colour (made when missing).
void HK_chart_set_fill_color(KOT_Graphic_Master *graphic, KOT_Color_Value *color);
void HK_chart_set_stroke_color(KOT_Graphic_Master *graphic, KOT_Color_Value *color);
// The chart group's child list, nil for anything else.
HK_Graphic_List *HK_chart_children_of(KOT_Graphic_Master *chart);
// Children of the class counted.
uint32_t HK_chart_count_children_of_class(KOT_Graphic_Master *chart, ZQ_Class *cls);
// Every child gets its list index and the chart as owning graph.
void HK_chart_renumber_children(KOT_Graphic_Master *chart);
// A copy of the template for the owner (retained), or nil.
KOT_Graphic_Master *HK_chart_copy_template(ZQ_Root *graphic, KOT_Graphic_Master *owner);
// A graphic placed in the chart (owner graphic, widget, owning graph, the
// chart's coordinate mapping, no auto-resizing).
void HK_chart_settle_child(KOT_Graphic_Master *child, KOT_Graphic_Master *chart);
HK_Coordinate_Mapping *HK_chart_mapping_of(KOT_Graphic_Master *graphic);
// The label's text, remeasured.
void HK_chart_set_label_text(KOT_Graphic_Master *label, KOF_Widestring *text);
void HK_chart_set_label_utf8(KOT_Graphic_Master *label, std::string_view text);
std::string HK_chart_label_utf8(KOT_Graphic_Master *label);
// The foundation's compact number text.
std::string HK_chart_number_text(double value);
void HK_chart_append_utf8(KOF_Widestring *text, std::string_view characters);
// The cell's text, display text, or column title (empty when absent).
std::string HK_chart_cell_text(HK_Table_Edit *table, uint32_t column, uint32_t row);
std::string HK_chart_cell_display_text(HK_Table_Edit *table, uint32_t column, uint32_t row);
std::string HK_chart_column_title(HK_Table_Edit *table, uint32_t column);
// The table's column of cells (a wide-string list) or nil.
KOF_Widestring_List *HK_chart_column_strings(HK_Table_Edit *table, uint32_t column);
// The legend description of a charted amplitude column: NO without the
// column, YES for nil, else its title or "Column " and its number.
uint8_t HK_chart_legend_description(HK_Table_Edit *table, uint32_t column, KOF_Widestring *description);
// An owned copy of a list of label strings (nil entries become empty).
KOF_Widestring_List *HK_chart_copy_strings(KOF_Widestring_List *strings);
// A new label child of `owner`: a copy of the model when it is a label,
// else a plain label sized to its text in the cover's default font (with
// the margin when one is given). Nil when none could be made.
KOT_Graphic_Master *HK_chart_new_label(ZQ_Root *label_model, KOT_Graphic_Master *owner, KOT_Font_Cover *cover,
                                       const KOT_Point *margin);
// A new group in the layer to hold a chart: the layer's widget and
// coordinate mapping, no auto-resizing, a fixed size state. Nil when none
// could be made.
KOT_Graphic_Master *HK_chart_new_group_in_layer(KOT_Graphic_Master *layer);
// A new shape child of `owner` of the class: a copy of the model when it is
// of that class, else a new one with a fixed size state (`fresh` is then
// set). Nil when none could be made.
KOT_Graphic_Master *HK_chart_new_shape(ZQ_Root *model, KOT_Graphic_Master *owner, HK_Class_Information *information,
                                       ZQ_Class *shape_class, bool *fresh);
// How many of the array's first elements are of the shape class.
uint32_t HK_chart_leading_shapes(KOF_Object_Array *array, ZQ_Class *shape_class);
// A listing's column index kept while it names a column of the table (the
// arranger is then added to that column); else it becomes `none`. Answers
// whether it was kept.
bool HK_chart_keep_column(HK_Table_Edit *table, KOT_Arranger *arranger, uint32_t *column, uint32_t none);
// The table's column of unsigned values read into the array of the slot
// (made when missing); without a column (`none`) the slot is released.
void HK_chart_read_unsigned_column(HK_Table_Edit *table, uint32_t column, uint32_t none, KOF_Unsigned_Array **slot);
// A retained field decoded by a dictionary coder as an object of its class.
template <class T, class Coder, class Key>
void HK_chart_decode_field(Coder *coder, T **field, Key *key) {
  uint32_t status = 0;
  *field = static_cast<T *>(coder->KOT_decode_object_of_class_for_key_status(*field, T::KOF_class_record(), key, &status));
}
// The colour as the chart's fill (winding) and that of every child of the
// shape class.
void HK_chart_apply_fill_color(KOT_Graphic_Master *chart, ZQ_Class *shape_class, KOT_Color_Value *color);
// One mark per child: 1 for every child, or (by the attribute target) for
// the children of the shape class or the labels only. Answers the count
// marked.
uint32_t HK_chart_fill_attribute_mask(KOT_Graphic_Master *chart, uint32_t target, ZQ_Class *shape_class,
                                      KOF_Unsigned_Array *mask);
// Value entry on the chart's child at `position`: a shape of the class
// enters the amplitude of its entry row, a label after the shapes its label
// row. Answers the column (`none` for any other child) and sets `row`.
uint32_t HK_chart_entry_column_for_child(KOT_Graphic_Master *chart, ZQ_Class *shape_class,
                                         KOF_Unsigned_Array *entry_rows, uint32_t position, uint32_t amplitude_column,
                                         uint32_t label_column, uint32_t none, uint32_t *row);
// A pick description's value line ("Value[n]: text") for the chart's
// focused child, when it has an entry row in the table.
void HK_chart_append_focused_value(KOF_Widestring *description, KOT_Graphic_Master *chart,
                                   KOF_Unsigned_Array *entry_rows, HK_Table_Edit *table, uint32_t column);
// A listing's column indices after two columns of its table were
// exchanged, or one was replaced (every listing of a kind or chart).
void HK_listing_exchange_columns(std::initializer_list<uint32_t *> columns, uint32_t first, uint32_t second);
void HK_listing_replace_column(std::initializer_list<uint32_t *> columns, uint32_t old_index, uint32_t new_index);
// The number-list parsers of the chart listings.
void HK_chart_parse_number_list(KOF_String *text, KOF_Double_Array *values, uint32_t mode);
void HK_chart_parse_comma_list(KOF_Double_Array *values, KOF_String *text);
// Reports through the diagnostics console in the need-to-fix form.
void HK_chart_report_fix(const char *selector, const ZQ_Root *object, const char *note);
// The rectangle's boundary box with minimum ≤ maximum.
KOT_Rectangle HK_chart_ordered_rect(double x0, double y0, double x1, double y1);
