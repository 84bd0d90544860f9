// Value and label data sets: single values (scalars), a grid of z values,
// a three-dimensional grid of densities, lines of text (labels) and map names.
#pragma once

#include "tasks/data/ex_data.h"

#include <string>
#include <vector>

class KOF_String_List;

// Single values; the shared base of the z values and the density.
class EX_Scalars_Data : public EX_Data {
  ZQ_DECLARE_CLASS(EX_Scalars_Data)

  EX_Scalars_Data *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOF_String *EX_data_info_string() override;
  void EX_reallocate_for_length(uint32_t length) override;
  void EX_make_example_points() override;
  void EX_remove_data_at_index(uint32_t row) override;
  void EX_insert_data_at_index(uint32_t row) override;
  KOF_String *EX_data_string_for_index(uint32_t row) override;
  KOF_String *EX_description_string_for_index_type(uint32_t row, uint32_t type) override;
  uint8_t EX_is_valid_data_string(KOF_String *text) override;
  void EX_update_data_at_index_using_string(uint32_t row, KOF_String *text) override;
  KOF_String *EX_data_string_representation() override;
  void EX_update_from_c_string_length(const char *bytes, uint32_t length) override;
  void EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) override;
  void EX_append_to_constructor_with_key(EX_Dictionary_Constructor *constructor, const char *key) override;

  double *get_EX_scalars() { return EX_scalars.data(); }
  // Sets the count and the values (grows the storage).
  void EX_set_values(const double *values, uint32_t count);

 protected:
  // The archive key of the values and the log line of a defective length.
  virtual const char *values_key() const { return "EX_scalars_data"; }
  virtual const char *defect_line() const { return "Data scalars archive defective"; }
  // The smallest and largest of the values (both 0 with none).
  void value_limits(double *minimum, double *maximum) const;
  // Reads the archived values into fresh storage (count and capacity follow).
  void decode_values(KOF_Keyed_Coder *coder);
  std::vector<double> EX_scalars;
};

class EX_Z_Values_Data : public EX_Scalars_Data {
  ZQ_DECLARE_CLASS(EX_Z_Values_Data)

  uint32_t EX_x_length = 0;
  uint32_t EX_y_length = 0;
  double EX_z_minimum = 0;
  double EX_z_maximum = 0;

  EX_Z_Values_Data *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  void EX_make_example_points() override;
  void EX_clear() override;
  void EX_update_from_dependent_variables() override;
  KOF_String *EX_data_index_string_at_index(uint32_t row) override;
  KOF_String *EX_description_string_for_index_type_x_index_y_index_x_value_y_value(
      uint32_t row, uint32_t type, uint32_t x_index, uint32_t y_index, double x_value, double y_value);
  void EX_append_to_constructor_with_key(EX_Dictionary_Constructor *constructor, const char *key) override;
  void EX_update_from_c_string_length(const char *bytes, uint32_t length) override;
  void EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) override;

  double *get_EX_z_values() { return EX_scalars.data(); }
  // The grid's values (index x + EX_x_length * y) under the read name the
  // graphs send; they are the scalar storage.
  double *EX_z_values() { return EX_scalars.data(); }
  uint32_t get_EX_x_length() { return EX_x_length; }
  void set_EX_x_length(uint32_t v) { EX_x_length = v; }
  // The property name the chart tasks send.
  void setEX_x_length(uint32_t v) { set_EX_x_length(v); }
  uint32_t get_EX_y_length() { return EX_y_length; }
  void set_EX_y_length(uint32_t v) { EX_y_length = v; }
  void setEX_y_length(uint32_t v) { set_EX_y_length(v); }
  double get_EX_z_minimum() { return EX_z_minimum; }
  double get_EX_z_maximum() { return EX_z_maximum; }

 protected:
  const char *values_key() const override { return "EX_z_values_data"; }
  const char *defect_line() const override { return "Data z archive defective"; }
};

class EX_Density_Data : public EX_Scalars_Data {
  ZQ_DECLARE_CLASS(EX_Density_Data)

  uint32_t EX_x_length = 0;
  uint32_t EX_y_length = 0;
  uint32_t EX_z_length = 0;
  double EX_density_minimum = 0;
  double EX_density_maximum = 0;

  EX_Density_Data *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  KOF_String *EX_data_info_string() override;
  void EX_make_example_points() override;
  void EX_add_example_points_with_radius_density(double radius, double density);
  void EX_clear() override;
  void EX_update_from_dependent_variables() override;
  KOF_String *EX_data_index_string_at_index(uint32_t row) override;
  KOF_String *EX_description_string_for_index_type_x_index_y_index_z_index_x_value_y_value(
      uint32_t row, uint32_t type, uint32_t x_index, uint32_t y_index, uint32_t z_index, double x_value,
      double y_value);
  void EX_append_to_constructor_with_key(EX_Dictionary_Constructor *constructor, const char *key) override;
  void EX_update_from_c_string_length(const char *bytes, uint32_t length) override;
  void EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) override;

  double *get_EX_density_values() { return EX_scalars.data(); }
  // The cells' values (index x + EX_x_length * (y + EX_y_length * z),
  // negative for an empty cell) under the read name the graphs send.
  double *EX_density_values() { return EX_scalars.data(); }
  uint32_t get_EX_x_length() { return EX_x_length; }
  void set_EX_x_length(uint32_t v) { EX_x_length = v; }
  // The property name the chart tasks send.
  void setEX_x_length(uint32_t v) { set_EX_x_length(v); }
  uint32_t get_EX_y_length() { return EX_y_length; }
  void set_EX_y_length(uint32_t v) { EX_y_length = v; }
  void setEX_y_length(uint32_t v) { set_EX_y_length(v); }
  uint32_t get_EX_z_length() { return EX_z_length; }
  void set_EX_z_length(uint32_t v) { EX_z_length = v; }
  void setEX_z_length(uint32_t v) { set_EX_z_length(v); }

 protected:
  const char *values_key() const override { return "EX_density_values_data"; }
  const char *defect_line() const override { return "Data density archive defective"; }
};

// Lines of text; the map names share the form.
class EX_Labels_Data : public EX_Data {
  ZQ_DECLARE_CLASS(EX_Labels_Data)

  EX_Labels_Data *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOF_String *EX_data_info_string() override;
  void EX_make_example_points() override;
  void EX_clear() override;
  void EX_remove_data_at_index(uint32_t row) override;
  void EX_insert_data_at_index(uint32_t row) override;
  KOF_String *EX_data_string_for_index(uint32_t row) override;
  uint8_t EX_is_valid_data_string(KOF_String *text) override;
  void EX_update_data_at_index_using_string(uint32_t row, KOF_String *text) override;
  KOF_String *EX_data_string_representation() override;
  void EX_update_from_c_string_length(const char *bytes, uint32_t length) override;
  void EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) override;
  void EX_append_to_constructor(EX_Dictionary_Constructor *constructor) override;

  // The texts (the table reads and writes them).
  std::vector<std::string> &EX_texts() { return texts_; }
  // The labels the data set holds (its first EX_points_count texts), as an
  // autoreleased list.
  KOF_String_List *EX_labels();

 protected:
  virtual const char *list_key() const { return "EX_labels"; }
  virtual uint32_t maximum_count() const { return 100; }
  std::vector<std::string> texts_;
};

class EX_Map_Data : public EX_Labels_Data {
  ZQ_DECLARE_CLASS(EX_Map_Data)

  EX_Map_Data *KOF_init() override;
  KOF_String *EX_data_info_string() override;
  void EX_make_example_points() override;
  uint8_t EX_is_valid_data_string(KOF_String *text) override;
  void EX_update_from_c_string_length(const char *bytes, uint32_t length) override;
  void EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) override;
  void EX_append_to_constructor(EX_Dictionary_Constructor *constructor) override;

 protected:
  const char *list_key() const override { return "EX_names"; }
  uint32_t maximum_count() const override { return 29; }

 public:
  // The names of the maps, in order (autoreleased).
  KOF_String_List *EX_names() { return EX_labels(); }
};
