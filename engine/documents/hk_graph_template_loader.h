// The graph template loader: loads one template book shipped in the
// engine bundle's "initialization" folder by name and hands out the
// graphics of that book by their registered names, moving a graphic into a
// new owner when asked. The table grouping fetches its header cells from
// "HKB_Table_parts"; the data-table graphic loads its own books and takes
// the template widget over.
//
// The parts book is made by code in the build (HK_write_table_parts_book).
#pragma once

#include "foundation/core/zq_root.h"

#include <cstdint>

class KOF_File;
class KOF_Name_Table;
class KOF_String;
class KOF_Widestring;
class KOT_Controls_Holder;
class KOT_Graphic_Master;

// The bundle folder of the loader's books, their file type, and the parts
// book of tables with the names of its two header graphics.
inline constexpr const char *HK_TEMPLATE_LOADER_FOLDER = "initialization";
inline constexpr const char *HK_TEMPLATE_LOADER_TYPE = "zqibook";
inline constexpr const char *HK_TABLE_PARTS_TEMPLATE = "HKB_Table_parts";
inline constexpr const char *HK_TABLE_COLUMN_HEADER_NAME = "table_column_header";
inline constexpr const char *HK_TABLE_ROW_HEADER_NAME = "table_row_header";

class HK_Graph_Template_Loader : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Graph_Template_Loader)

  ZQ_Root *template_widget = nullptr;              // owned
  KOT_Controls_Holder *controls_holder = nullptr;  // not owned
  KOF_Name_Table *name_table = nullptr;            // the widget's
  KOF_String *scratch_name = nullptr;              // owned

  HK_Graph_Template_Loader *init_HK_with_holder(ZQ_Root *holder);
  // The name the layer commands make a loader by: the same initialisation.
  HK_Graph_Template_Loader *HK_init_with_controls_holder(ZQ_Root *holder) { return init_HK_with_holder(holder); }

  void HK_load_template_named_length(const char *characters, uint32_t length);
  // Releases the current widget, then loads the book of the name; the
  // widget and its name table, or neither.
  void HK_load_template_named(KOF_String *name);
  // The bundle path of the book into the file; "Template named: <name>
  // does not exist.\n" when there is none.
  void HK_locate_template_named(KOF_File *file, KOF_String *name);
  // The name interned in the widget's name table (nil without one).
  KOF_Widestring *HK_name_for_characters_length(const char *characters, uint32_t length);
  // The book's graphic registered under the name, or nil.
  ZQ_Root *HK_graphic_named_length(const char *characters, uint32_t length);
  // Takes the graphic of the name out of the book (its names forgotten)
  // and moves it into the new owner; the caller holds the graphic
  // answered. Nil when there is none.
  ZQ_Root *HK_take_graphic_into_named_length(ZQ_Root *owner, const char *characters, uint32_t length);
  ZQ_Root *HK_take_template_graphic_for_named_length(ZQ_Root *owner, const char *characters, uint32_t length) {
    return HK_take_graphic_into_named_length(owner, characters, length);
  }

  ZQ_Root *get_HK_template_widget() const { return template_widget; }
  // A plain store: a caller that took the widget over sets nil.
  void set_HK_template_widget(ZQ_Root *widget) { template_widget = widget; }
  // The same under the names table windows use: the loaded view master,
  // and a graphic of the book by name.
  ZQ_Root *get_HK_loaded_view_master() const { return template_widget; }
  void set_HK_loaded_view_master(ZQ_Root *widget) { template_widget = widget; }
  ZQ_Root *HK_template_graphic_named_length(const char *characters, uint32_t length) {
    return HK_graphic_named_length(characters, length);
  }
  KOT_Controls_Holder *get_HK_controls_holder() const { return controls_holder; }

 protected:
  ~HK_Graph_Template_Loader() override;
};

// Writes the parts book of tables (a ".zqibook" folder) into the folder,
// made when absent: a column-header and a row-header cell registered under
// their names. 1 on success.
uint8_t HK_write_table_parts_book(KOF_String *folder);

extern "C" void HK_graph_template_loader_class_setup(int32_t phase);
