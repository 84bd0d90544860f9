// The "Label Map" tab of the graph inspectors and its axis sub-inspectors.
// The tab editor picks an axis of the graph and shows, for the kind of the
// axis's tick-label formatter (logarithmic, date, number, anything else),
// one label-map sub-inspector, made once per kind and reused. The
// sub-inspector edits how the axis writes its tick labels: the map type,
// scale and offset, the format string or date format, prefix and suffix,
// the date unit, and the custom label texts in a table.
#pragma once

#include "editors/framework/hke_editor_surrogate.h"
#include "editors/framework/hke_graphic_editor.h"
#include "engine/tables/hk_data_table.h"

#include <cstdint>

class HKE_Strings_Table_Source;
class HK_Axis_Draw;
class HK_Coordinate_Mapping;
class HK_Tick_Label_Formatter;
class KOF_Object_Array;
class KOF_Widestring;
class KOT_Graphic_Master;

// Label map types (the map-type pop-up's item is the type).
enum HKE_Label_Map_Type : uint32_t {
  HKE_LABEL_MAP_VALUE = 0,
  HKE_LABEL_MAP_SCALED = 1,
  HKE_LABEL_MAP_AFFIXES = 2,
  HKE_LABEL_MAP_DATE = 3,
  HKE_LABEL_MAP_CUSTOM = 4,
};
inline constexpr uint32_t HKE_LABEL_MAP_UNIT_ITEM_COUNT = 11;
// The date unit of a date-unit pop-up item (0 beyond the list) and the item
// of a unit (UINT32_MAX for a unit without one).
uint32_t HKE_label_map_unit_of_item(uint32_t item);
uint32_t HKE_label_map_item_of_unit(uint32_t unit);

// The sub-inspector owns its custom label table: the table's context menu
// asks it which page tables it may take the labels from.
class HKE_Axis_Label_Map_Editor_Surrogate : public HKE_Editor_Surrogate, public HK_Table_Owner_Protocol {
  ZQ_DECLARE_CLASS(HKE_Axis_Label_Map_Editor_Surrogate)

  KOF_Widestring *undo_title = nullptr;  // the host's buffer
  int32_t date_unit = 1;
  HKE_Strings_Table_Source *custom_labels = nullptr;  // owned
  KOF_Object_Array *linkable_tables = nullptr;        // owned; made on first need, does not own the tables
  // Bound on attach, not retained.
  HKE_Graphic_Editor *graph_editor = nullptr;
  KOT_Graphic_Master *axis = nullptr;
  HK_Axis_Draw *axis_draw = nullptr;
  HK_Tick_Label_Formatter *label_formatter = nullptr;
  // Outlets (not retained).
  ZQ_Root *custom_label_table = nullptr;
  // The one table showing the custom labels (retained): a table bound
  // later (the page's, after the sub-inspector's own layout) takes the
  // labels from it.
  ZQ_Root *labels_shown_in = nullptr;
  ZQ_Root *map_type_popup = nullptr;
  ZQ_Root *scale_field = nullptr;
  ZQ_Root *offset_field = nullptr;
  ZQ_Root *format_field = nullptr;
  ZQ_Root *suffix_field = nullptr;
  ZQ_Root *prefix_field = nullptr;
  ZQ_Root *date_unit_popup = nullptr;

  // Whether the class edits the labels of this axis (by its formatter).
  static uint8_t HKE_can_edit_axis(ZQ_Root *axis_graphic);
  HKE_Axis_Label_Map_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void set_HKE_tab_host(HKE_Inspector_Tab_Host *host) override;
  virtual const char *HKE_layout_name();
  void HKE_bind_controls() override;
  void HKE_bind_table_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_update_controls() override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  virtual void HKE_attach_axis_coordinate_editor(ZQ_Root *axis_graphic, ZQ_Root *mapping, HKE_Editor *host);
  virtual void HKE_begin_change();
  virtual void HKE_end_change();

  virtual void HKE_show_date_increment_unit();
  virtual void HKE_show_label_map_type();
  virtual void HKE_show_format();
  virtual void HKE_label_map_type_changed(ZQ_Root *sender);
  virtual void HKE_scale_or_offset_changed(ZQ_Root *sender);
  virtual void HKE_format_changed(ZQ_Root *sender);
  virtual void HKE_affix_changed(ZQ_Root *sender);
  virtual void HKE_date_unit_changed(ZQ_Root *sender);
  virtual void HK_table_did_change_selection(ZQ_Root *table) { (void)table; }
  void HK_table_data_did_change() override {}
  void HK_table_selection_did_change(ZQ_Root *qualifier) override { HK_table_did_change_selection(qualifier); }
  void HK_table_current_cell_did_change(ZQ_Root *) override {}

  // Associating the custom labels with a text column of a data table on
  // the active layer. The tables offered: the table edits of the layer's
  // data tables (nil when none was ever found).
  virtual KOF_Object_Array *HK_tables_to_associate(ZQ_Root *table);
  // Gives the axis a column listing when it has no arranger and opens the
  // spreadsheet selector beside the table.
  void HK_associate_table(ZQ_Root *table) override;
  // The selector's report of a new table or label column.
  virtual void HK_table_association_changed(ZQ_Root *panel);
  // The table menu's and the selector's names for the two.
  ZQ_Root *HK_associations_for_table(ZQ_Root *table) override;
  void HK_table_binding_did_change(ZQ_Root *panel) override { HK_table_association_changed(panel); }
  KOF_Object_Array *get_HKE_linkable_tables() const { return linkable_tables; }

  int32_t get_HKE_date_unit() const { return date_unit; }
  HKE_Strings_Table_Source *get_HKE_custom_labels() const { return custom_labels; }
  HK_Tick_Label_Formatter *get_HKE_label_formatter() const { return label_formatter; }
  KOT_Graphic_Master *get_HKE_axis() const { return axis; }

 protected:
  ~HKE_Axis_Label_Map_Editor_Surrogate() override;
  void report(const char *message, ZQ_Root *view);
  // The formatter's date format at a unit (nil for none).
  virtual KOF_String *date_format_at(uint32_t unit);
  uint32_t map_type() const;
};

class HKE_Linear_Axis_Label_Map_Editor_Surrogate : public HKE_Axis_Label_Map_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Linear_Axis_Label_Map_Editor_Surrogate)
  static uint8_t HKE_can_edit_axis(ZQ_Root *axis_graphic);
  const char *HKE_layout_name() override;
};

class HKE_Log_Axis_Label_Map_Editor_Surrogate : public HKE_Axis_Label_Map_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Log_Axis_Label_Map_Editor_Surrogate)
  static uint8_t HKE_can_edit_axis(ZQ_Root *axis_graphic);
  const char *HKE_layout_name() override;
};

// The date axis's labels: map type, format of the surrogate's own date
// unit (the date-unit pop-up changes only which format is edited),
// prefix, suffix and custom texts; no scale or offset.
class HKE_Date_Axis_Label_Map_Editor_Surrogate : public HKE_Axis_Label_Map_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Date_Axis_Label_Map_Editor_Surrogate)
  static uint8_t HKE_can_edit_axis(ZQ_Root *axis_graphic);
  const char *HKE_layout_name() override;
  void KOT_update_controls() override;
  void HKE_show_date_increment_unit() override;
  void HKE_show_label_map_type() override;
  void HKE_show_format() override;
  void HKE_label_map_type_changed(ZQ_Root *sender) override;
  void HKE_format_changed(ZQ_Root *sender) override;
  void HKE_date_unit_changed(ZQ_Root *sender) override;

 protected:
  KOF_String *date_format_at(uint32_t unit) override;
};

class HKE_Unknown_Axis_Label_Map_Editor_Surrogate : public HKE_Axis_Label_Map_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Unknown_Axis_Label_Map_Editor_Surrogate)
  static uint8_t HKE_can_edit_axis(ZQ_Root *axis_graphic);
  const char *HKE_layout_name() override;
};

// The tab editor: the axis choice (1 x, 2 y; N-Y graphs 2 + the y index),
// four sub-inspector slots (unknown, linear, log, date) and the current one.
class HKE_Graph_Label_Map_Editor : public HKE_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Graph_Label_Map_Editor)

  int32_t axis_choice = 1;
  HKE_Axis_Label_Map_Editor_Surrogate *slots[4] = {};  // owned
  HKE_Axis_Label_Map_Editor_Surrogate *current = nullptr;
  KOT_Graphic_Master *edited_axis = nullptr;
  HK_Coordinate_Mapping *edited_mapping = nullptr;
  ZQ_Root *axis_popup = nullptr;
  ZQ_Root *switch_view = nullptr;

  HKE_Graph_Label_Map_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  // One untitled template tab, filled by HKE_show_single_template_tab.
  void HKE_build_tabs() override;
  virtual const char *HKE_tab_layout_name();
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  // The inherited answer, else the current sub-inspector (also under the
  // page's owner name for it).
  ZQ_Root *KOT_editor_for_registration_name(KOF_String *name) override;
  virtual void HKE_validate_axis_choice() {}
  virtual void HKE_choose_label_map_axis();
  virtual void HKE_update_axis_popup();
  virtual void HKE_install_axis_label_map_surrogate(uint8_t release);
  virtual void HKE_axis_choice_changed(ZQ_Root *sender);
  virtual void HKE_show_single_template_tab();

  int32_t get_HKE_axis_choice() const { return axis_choice; }
  void set_HKE_axis_choice(int32_t value) { axis_choice = value; }
  HKE_Axis_Label_Map_Editor_Surrogate *get_HKE_current_surrogate() const { return current; }
  KOT_Graphic_Master *get_HKE_edited_axis() const { return edited_axis; }

 protected:
  ~HKE_Graph_Label_Map_Editor() override;
};

class HKE_Single_Coordinate_Graph_Label_Map_Editor : public HKE_Graph_Label_Map_Editor {
  ZQ_DECLARE_CLASS(HKE_Single_Coordinate_Graph_Label_Map_Editor)
  void HKE_update_axis_popup() override;
};

// The N-Y axis graph's tab: a choice past the y axes, or of an empty slot,
// falls back to the first y axis there is.
class HKE_Multiple_Coordinate_Graph_Label_Map_Editor : public HKE_Graph_Label_Map_Editor {
  ZQ_DECLARE_CLASS(HKE_Multiple_Coordinate_Graph_Label_Map_Editor)
  uint32_t x_index = 0;
  uint32_t y_index = 0;
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  const char *HKE_tab_layout_name() override;
  void HKE_validate_axis_choice() override;
  void HKE_choose_label_map_axis() override;
  void HKE_update_axis_popup() override;
};

// The owner a Label Map page names its sub-inspector's controls under
// ("<owner>/<name>"): the tab answers its current sub-inspector for it,
// whichever axis kind that one edits.
inline constexpr const char *HKE_LABEL_MAP_SUB_INSPECTOR_OWNER = "HKE_Axis_Label_Map_Editor_Surrogate";

// The registration names of the label-map sub-inspectors, in binding
// order, nil-terminated.
const char *const *HKE_axis_label_map_registration_names();
// The Label Map tab's own controls ("axis_pub", "switch_view").
const char *const *HKE_graph_label_map_registration_names();

extern "C" {
void HKE_axis_label_map_editor_surrogate_class_setup(int32_t mode);
void HKE_graph_label_map_editor_class_setup(int32_t mode);
}
