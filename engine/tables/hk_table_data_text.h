// The table text coder: the contents of a table as plain text and back, the
// one place that knows the textual form of every column type. Copy and
// paste of cells, blocks, rows and columns, the importer and exporter, the
// table files and the cell editors go through it. A coder is bound to one
// data-table graphic and reaches the table through the graphic's source
// part (the table source interface below), talking to the table only
// through the table data contract. After reading a column or a row the
// graphic recomputes (the source's geometry, then the draw part's data).
//
// The text is outside input: every reader takes any length, NUL bytes and
// bytes that are not UTF-8, never reads past the text, and bounds the
// columns one read may create by the import column limit (a class setting,
// default 1,000,000); a longer row is cut there with one report.
#pragma once

#include "engine/parts/hk_data_text.h"

#include <cstdint>

class HK_Cell_Grid;
class HK_Table_Data_Source;
class KOF_String;

// Delimiter codes (both delimiters use them).
enum HK_Table_Text_Delimiter : uint32_t {
  HK_TABLE_DELIMITER_NONE = 0,      // written as a tab; the table takes what it reads
  HK_TABLE_DELIMITER_NONE_TAB = 1,  // the same
  HK_TABLE_DELIMITER_BLANK = 2,
  HK_TABLE_DELIMITER_COMMA = 3,
  HK_TABLE_DELIMITER_TAB = 4,
  HK_TABLE_DELIMITER_NEWLINE = 1001,
  HK_TABLE_DELIMITER_BLANK_LINE = 1002,  // between records only
};

// The default import column limit.
inline constexpr uint32_t HK_TABLE_DEFAULT_IMPORT_COLUMN_LIMIT = 1000000;

// A row or column range packs like a table index: the first index low, the
// last high; all ones in a half means no first (the whole column) or no
// last (to the end of the text).
constexpr uint64_t HK_table_range(uint32_t first, uint32_t last) { return (uint64_t{last} << 32) | first; }

// What the coder asks of the data-table graphic's source part. The data
// table kind takes it on; each operation here sends the need-to-overload
// report and answers nil or 0.
class HK_Table_Text_Source_Interface {
 public:
  virtual HK_Table_Data_Source *get_HK_table_data();
  virtual uint32_t get_HK_first_shown_row();
  virtual uint32_t get_HK_first_shown_column();
  virtual HK_Cell_Grid *get_HK_layout_cells();

 protected:
  virtual ~HK_Table_Text_Source_Interface() = default;
};

// What a column type source answers: the type the column reader takes for
// a column in place of the table's own.
class HK_Column_Type_Source_Interface {
 public:
  virtual uint32_t HK_column_type_for_index(uint32_t column);
  // The owner of a shown table (a table view) shows the table's help.
  virtual void HK_show_table_help(ZQ_Root *sender);

 protected:
  virtual ~HK_Column_Type_Source_Interface() = default;
};

class HK_Table_Data_Text : public HK_Data_Text {
  ZQ_DECLARE_CLASS(HK_Table_Data_Text)

  uint32_t noncontiguous_delimiter = HK_TABLE_DELIMITER_BLANK_LINE;
  uint32_t contiguous_delimiter = HK_TABLE_DELIMITER_NEWLINE;
  uint8_t first_row_is_header = 0;
  HK_Column_Type_Source_Interface *column_type_source = nullptr;  // not retained
  // The bound table when no graphic is (a table edit's own coder); not retained.
  HK_Table_Data_Source *direct_table = nullptr;

  HK_Table_Data_Text *KOF_init() override;
  // A coder over a table without a graphic (no cell numbers, no offsets).
  HK_Table_Data_Text *HK_init_with_table(HK_Table_Data_Source *table);

  // ---- Elements (the destination is overwritten) ----
  void HK_encode_element_at_into(uint64_t index, KOF_String *text);
  void HK_decode_element_at_from(uint64_t index, KOF_String *text);
  void HK_encode_cell_into(uint32_t cell, KOF_String *text);
  void HK_decode_cell_from(uint32_t cell, KOF_String *text);

  // ---- Columns and rows (writers append) ----
  void HK_encode_column_at_index_into(uint32_t column, KOF_String *text);
  void HK_encode_shown_column_into(uint32_t offset, KOF_String *text);
  void HK_encode_row_at_index_into(uint32_t row, KOF_String *text);
  void HK_encode_shown_row_into(uint32_t offset, KOF_String *text);
  void HK_encode_columns_into(KOF_String *text);
  void HK_encode_rows_into(KOF_String *text);
  void HK_encode_rows_columns_into(uint64_t rows, uint64_t columns, KOF_String *text);
  // Characters taken.
  uint32_t HK_decode_column_from_at_index_rows(KOF_String *text, uint32_t column, uint64_t rows);
  void HK_decode_delimited_column_from_at_index(KOF_String *text, uint32_t column);
  void HK_decode_delimited_row_from_at_index(KOF_String *text, uint32_t row);
  void HK_decode_row_from_at_index_type(KOF_String *text, uint32_t row, uint32_t type);
  void HK_decode_column_titles_from(KOF_String *text);
  void HK_decode_columns_from(KOF_String *text);
  void HK_decode_rows_from(KOF_String *text);
  void HK_decode_rows_columns_from(uint64_t rows, uint64_t columns, KOF_String *text);
  // 1, or 0 after a report.
  uint32_t HK_decode_values_from_type_columns_rows_row_order(KOF_String *text, uint32_t type, uint32_t columns,
                                                             uint32_t rows, uint8_t row_order);
  // Counted from the graphic's first shown column / row.
  void HK_clear_column_at_index(uint32_t mode, uint32_t offset);
  void HK_clear_row_at_index(uint32_t mode, uint32_t offset);

  // ---- Accessors ----
  uint32_t get_HK_noncontiguous_delimiter() const { return noncontiguous_delimiter; }
  void set_HK_noncontiguous_delimiter(uint32_t code) { noncontiguous_delimiter = code; }
  uint32_t get_HK_contiguous_delimiter() const { return contiguous_delimiter; }
  void set_HK_contiguous_delimiter(uint32_t code) { contiguous_delimiter = code; }
  uint8_t get_HK_first_row_is_header() const { return first_row_is_header; }
  void set_HK_first_row_is_header(uint8_t flag) { first_row_is_header = flag; }
  HK_Column_Type_Source_Interface *get_HK_column_type_source() const { return column_type_source; }
  void set_HK_column_type_source(HK_Column_Type_Source_Interface *source) { column_type_source = source; }
  // The table view's name of the column type source.
  HK_Column_Type_Source_Interface *get_HK_table_delegate() const { return get_HK_column_type_source(); }

  // The columns one read may create (the setting; 0 restores the default).
  static uint32_t get_HK_import_column_limit();
  static void set_HK_import_column_limit(uint32_t limit);

  // A delimiter code as written ("\t", " ", ",", "\n", "\n\n").
  static const char *HK_delimiter_text(uint32_t code);

  // The table reached: the bound graphic's, else the direct one.
  HK_Table_Data_Source *get_HK_table() const;

 protected:
  uint32_t first_shown_row() const;
  uint32_t first_shown_column() const;
  uint32_t column_type(uint32_t column) const;
  void refresh_graphic();
};

// Appends the number form of the table text ("Inf", "NaN", "0", "1.5", "1e+06").
void HK_append_table_number(KOF_String *text, double value);
// The seconds since 1970 of a date text ("%m/%d/%Y %H:%M:%S", or another
// form the date-text converter reads), with no time-zone shift; NaN when
// the text reads as no date.
double HK_table_date_seconds_from_text(const char *characters, uint32_t length);

extern "C" void HK_table_data_text_class_setup(int32_t phase);
