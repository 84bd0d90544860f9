// The chart tasks' chart-code dictionary constructors. A graph view
// controller keeps one EX_Dictionary_Constructor, resets it before every
// rebuild (which writes the "dru_version" entry) and appends the graph's
// chart type, titles, limits, colours and data; the data sets write their
// numbers through the number-list appenders below. The HTML constructor
// takes the same appends and writes an information page with one table
// row per key and value instead of components.
#pragma once

#include "net/client/qc_dictionary_constructor.h"

#include <cstdint>
#include <string>

class KOF_Bytes;
class KOF_String;
class EX_Scalars_Data;
class EX_Z_Values_Data;
class EX_Density_Data;
class EX_2D_Points_Data;
class EX_3D_Points_Data;

// The most cells one number list may hold (a grid's cells beyond its data
// included); a longer list is refused with a console line and appends
// nothing. 0 restores the default, 4,194,304.
void EX_set_constructor_cell_cap(uint64_t cells);
uint64_t EX_constructor_cell_cap();

class EX_Dictionary_Constructor : public QuorvelCodeDictionaryConstructor {
  ZQ_DECLARE_CLASS(EX_Dictionary_Constructor)

 public:
  // The base creation, then a reset of this class: one component,
  // "dru_version" = 1.
  EX_Dictionary_Constructor *KOF_init() override;
  // The base reset, then "dru_version" with the unsigned value 1.
  void QC_reset() override;

  // "%f %f %f" of yaw, pitch and 0.
  virtual void EX_append_key_yaw_angle_pitch_angle(const char *key, double yaw, double pitch);
  // "templates": <resources>/Base.lproj/<name>; the primary and colour-table
  // template names empty.
  virtual void EX_append_standard_template_directory(KOF_String *name);
  virtual void EX_append_key_from_scalar_data(const char *key, EX_Scalars_Data *data);
  virtual void EX_append_key_from_z_values_data(const char *key, EX_Z_Values_Data *data);
  virtual void EX_append_key_from_2D_points_data(const char *key, EX_2D_Points_Data *data);
  virtual void EX_append_key_from_3D_points_data(const char *key, EX_3D_Points_Data *data);
  virtual void EX_append_key_from_density_data(const char *key, EX_Density_Data *data);
  virtual void EX_append_key_from_density_data_z_index(const char *key, EX_Density_Data *data, uint32_t layer);
  virtual void EX_append_key_x1_y1_x2_y2(const char *key, double x1, double y1, double x2, double y2);

 protected:
  // Formats the values (then `pad` for each of `pad_count` cells) as one
  // number list in the working buffer and appends it as a byte value.
  void append_number_list(const char *key, const double *values, uint64_t count, const char *pad,
                          uint64_t pad_count, uint32_t bytes_per_value);
};

class EX_HTML_Dictionary_Constructor : public EX_Dictionary_Constructor {
  ZQ_DECLARE_CLASS(EX_HTML_Dictionary_Constructor)

 public:
  uint32_t EX_number_of_rows = 0;
  KOF_String *EX_table_string = nullptr;  // owned

  EX_HTML_Dictionary_Constructor *KOF_init() override;
  // The page := start of the page, introduction, start of the table; then
  // the "dru_version" row.
  void QC_reset() override;
  virtual void EX_finish_html();

  // Rows of the page (keys and values escaped); no components.
  void QC_append_key_string_value(const char *key, KOF_String *value) override;
  void QC_append_key_data_value(const char *key, KOF_Bytes *data) override;
  void QC_append_key_char_c_array_value_length(const char *key, const char *bytes, uint32_t length) override;
  void QC_append_key_unsigned_value(const char *key, uint32_t value) override;
  void QC_append_key_double_value(const char *key, double value) override;

  uint32_t get_EX_number_of_rows() { return EX_number_of_rows; }
  void set_EX_number_of_rows(uint32_t n) { EX_number_of_rows = n; }
  KOF_String *get_EX_table_string() { return EX_table_string; }
  // Retains the new page, releases the old one.
  void set_EX_table_string(KOF_String *text);

 protected:
  ~EX_HTML_Dictionary_Constructor() override;

 private:
  void append_row(const char *key, const char *value, size_t length);
};
