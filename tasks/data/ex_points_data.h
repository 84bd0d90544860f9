// Point data sets: 2-D points (x may be a date), their dated health and
// weight kin, the placeholder, and 3-D points.
#pragma once

#include "tasks/data/ex_data.h"

#include <vector>

struct EX_2D_Point {
  double x, y;
};
struct EX_3D_Point {
  double x, y, z;
};

// Keeps its points in one contiguous vector and implements the text, editing and coding operations
// over them. The health, weight and placeholder classes below derive from it, so code that takes
// an EX_2D_Points_Data also takes them.
class EX_2D_Points_Data : public EX_Data {
  ZQ_DECLARE_CLASS(EX_2D_Points_Data)

  uint8_t EX_is_x_date_based = 0;

  EX_2D_Points_Data *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOF_String *EX_data_info_string() override;
  void EX_reallocate_for_length(uint32_t length) override;
  void EX_make_example_points() override;
  void EX_clear() override;
  void EX_remove_data_at_index(uint32_t row) override;
  void EX_insert_data_at_index(uint32_t row) override;
  KOF_String *EX_data_string_for_index(uint32_t row) override;
  KOF_String *EX_description_string_for_index_type(uint32_t row, uint32_t type) override;
  // Takes the point by value, so it can describe a point that is not in the storage.
  KOF_String *EX_data_description_string_for_2d_point(EX_2D_Point point);
  uint8_t EX_is_valid_data_string(KOF_String *text) override;
  void EX_update_data_at_index_using_string(uint32_t row, KOF_String *text) override;
  KOF_String *EX_data_string_representation() override;
  void EX_update_from_c_string_length(const char *bytes, uint32_t length) override;
  void EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) override;
  void EX_append_to_constructor_with_key(EX_Dictionary_Constructor *constructor, const char *key) override;

  // The storage (EX_allocation_count points), owned by the data set.
  EX_2D_Point *get_EX_2d_points() { return points_.data(); }
  // Returns the same pointer as get_EX_2d_points. It points into the vector, so anything that
  // resizes the storage may move the points and leave it dangling; fetch it again afterwards. With
  // an empty vector it must not be dereferenced.
  EX_2D_Point *EX_2d_points() { return get_EX_2d_points(); }
  uint8_t get_EX_is_x_date_based() { return EX_is_x_date_based; }
  void set_EX_is_x_date_based(uint8_t v) { EX_is_x_date_based = v; }
  void setEX_is_x_date_based(uint8_t v) { set_EX_is_x_date_based(v); }
  // Sets the count and the points (grows the storage).
  void EX_set_points(const EX_2D_Point *points, uint32_t count);

 protected:
  // Protected rather than private, so the derived classes can work on the points directly.
  std::vector<EX_2D_Point> points_;
};

class EX_Health_Data : public EX_2D_Points_Data {
  ZQ_DECLARE_CLASS(EX_Health_Data)
  uint32_t EX_health_unit_type = 0;
  EX_Health_Data *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  void EX_make_example_points() override;
  void EX_clear() override;
  void EX_convert_to_health_unit_type(uint32_t unit);
  uint32_t get_EX_health_unit_type() { return EX_health_unit_type; }
  // Stores the number only and leaves the points as they are. EX_convert_to_health_unit_type is
  // the separate operation for a conversion.
  void set_EX_health_unit_type(uint32_t v) { EX_health_unit_type = v; }
};

// Adds one unit field to the 2-D points and overrides both coding methods along with it. The field
// starts at 1, while the health class starts its own at 0, so zero is not a shared default between
// the two.
class EX_Weight_Data : public EX_2D_Points_Data {
  ZQ_DECLARE_CLASS(EX_Weight_Data)
  uint32_t EX_weight_unit_type = 1;
  EX_Weight_Data *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  void EX_make_example_points() override;
  void EX_clear() override;
  void EX_convert_to_weight_unit_type(uint32_t unit);
  uint32_t get_EX_weight_unit_type() { return EX_weight_unit_type; }
  // As with the health unit, this changes the field without touching x or y of any point.
  void set_EX_weight_unit_type(uint32_t v) { EX_weight_unit_type = v; }
};

// Adds no field of its own, so it inherits the coding, clearing and editing of the 2-D points
// unchanged.
class EX_Placeholder_Data : public EX_2D_Points_Data {
  ZQ_DECLARE_CLASS(EX_Placeholder_Data)
  EX_Placeholder_Data *KOF_init() override;
  void EX_make_example_points() override;
};

// Derives from EX_Data directly, not from the 2-D class, so it has no date flag and cannot be
// passed where 2-D points are expected.
class EX_3D_Points_Data : public EX_Data {
  ZQ_DECLARE_CLASS(EX_3D_Points_Data)

  EX_3D_Points_Data *KOF_init() override;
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

  // Borrowed pointer into points_, valid until the vector is next resized.
  EX_3D_Point *get_EX_3d_points() { return points_.data(); }
  EX_3D_Point *EX_3d_points() { return get_EX_3d_points(); }

 private:
  // Private, so code outside this class reaches the points through the pointer getters.
  std::vector<EX_3D_Point> points_;
};
