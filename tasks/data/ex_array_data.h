// Array data sets: up to 20 element data sets of one class, made on
// demand, with the selected element receiving the row operations; the bar
// data set adds a labels element, the error bars their three curves, and
// the points task its label values and label strings.
#pragma once

#include "tasks/data/ex_data.h"

// Only pointers to it are used here, so the full type is needed just in the source file.
class EX_Labels_Data;

// Owns its children and is their parent: a child points back without the array losing control of
// it, and release_element cuts that link. Set the factory class before selecting or inserting, or
// no child can be created.
class EX_Array_Data : public EX_Data {
  ZQ_DECLARE_CLASS(EX_Array_Data)

  static constexpr uint32_t EX_MAXIMUM_ARRAYS_COUNT = 20;

  // Class of the children made on demand. Null until set or decoded; changing it does not affect
  // children already in their slots.
  ZQ_Class *EX_factory_class = nullptr;
  // A null entry is an empty slot, and gaps are allowed. The position equals the child's
  // EX_child_index.
  EX_Data *EX_data_c_array[EX_MAXIMUM_ARRAYS_COUNT] = {};  // owned elements
  // A slot from 0 to 19, or EX_NO_INDEX for the array as a whole; bar data also stores
  // EX_LABELS_INDEX here.
  uint32_t EX_selected_array_index = EX_NO_INDEX;
  // Child fetches still to finish; above zero, no new fetch is started.
  uint32_t EX_subfetch_count = 0;

  static uint32_t EX_maximum_arrays_count() { return EX_MAXIMUM_ARRAYS_COUNT; }

  EX_Array_Data *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOF_String *EX_data_info_string() override;
  uint32_t EX_array_index_from_string(KOF_String *text) override;
  KOF_String *EX_string_from_array_index(uint32_t index) override;
  // Virtual because bar data accepts one more index. It also creates the selected child, which the
  // plain setter below does not.
  virtual void EX_update_to_selected_array_index(uint32_t index);
  // May return null for an empty slot and the array itself when no slot is selected, so test for
  // both before forwarding.
  EX_Data *EX_selected_data() override;
  void EX_update_from_dependent_variables() override;
  void EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) override;
  void EX_make_example_points() override;
  void EX_clear() override;
  void EX_reset() override;
  void EX_remove_data_at_index(uint32_t row) override;
  void EX_insert_data_at_index(uint32_t row) override;
  KOF_String *EX_data_index_string_at_index(uint32_t row) override;
  KOF_String *EX_data_string_for_index(uint32_t row) override;
  KOF_String *EX_description_string_for_index_type(uint32_t row, uint32_t type) override;
  uint8_t EX_is_valid_data_string(KOF_String *text) override;
  void EX_update_data_at_index_using_string(uint32_t row, KOF_String *text) override;
  uint32_t EX_number_of_valid_elements();
  // Here k counts children with points, not slots; use it with values below
  // EX_number_of_valid_elements.
  EX_Data *EX_valid_element_with_index(uint32_t k);
  virtual void EX_append_valid_element_to_constructor(EX_Data *element, EX_Dictionary_Constructor *constructor);
  void EX_append_to_constructor(EX_Dictionary_Constructor *constructor) override;
  KOF_String *EX_fetch_result_string() override;
  void EX_connection_did_finish_loading_for_subdata(EX_Data *element) override;
  // Sets EX_subfetch_count to the number of fetches it is about to start; an override has to count
  // its extra children too.
  virtual void EX_perform_subfetch();
  void EX_perform_fetch() override;
  void EX_perform_animation_step(uint64_t timer) override;

  ZQ_Class *get_EX_factory_class() { return EX_factory_class; }
  void set_EX_factory_class(ZQ_Class *cls) { EX_factory_class = cls; }
  // The property name the chart tasks send.
  void setEX_factory_class(ZQ_Class *cls) { set_EX_factory_class(cls); }
  uint32_t get_EX_selected_array_index() { return EX_selected_array_index; }
  // Stores the index unchecked and creates no child; EX_update_to_selected_array_index does both.
  void set_EX_selected_array_index(uint32_t i) { EX_selected_array_index = i; }
  // Gives direct access to the slots. The array keeps ownership, so a caller that holds on to a
  // child must retain it.
  EX_Data **get_EX_data_c_array() { return EX_data_c_array; }

 protected:
  // Protected, so outside code cannot delete an array directly and lifetime goes through retain
  // and release.
  ~EX_Array_Data() override;
  // A new element in slot i (of the element class), with or without examples.
  EX_Data *make_element(uint32_t slot, bool with_examples);
  void release_element(uint32_t slot);
};

// An array with one extra child, the labels, kept outside the 20 slots. Each method that acts on
// the selection checks for EX_LABELS_INDEX first and leaves the rest to the array.
class EX_Bar_Data : public EX_Array_Data {
  ZQ_DECLARE_CLASS(EX_Bar_Data)

  EX_Labels_Data *EX_labels_data = nullptr;  // owned

  EX_Bar_Data *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  KOF_String *EX_data_info_string() override;
  uint32_t EX_array_index_from_string(KOF_String *text) override;
  KOF_String *EX_string_from_array_index(uint32_t index) override;
  void EX_update_to_selected_array_index(uint32_t index) override;
  EX_Data *EX_selected_data() override;
  void EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) override;
  void EX_make_example_points() override;
  void EX_clear() override;
  void EX_remove_data_at_index(uint32_t row) override;
  void EX_insert_data_at_index(uint32_t row) override;
  KOF_String *EX_data_string_for_index(uint32_t row) override;
  KOF_String *EX_description_string_for_index_type(uint32_t row, uint32_t type) override;
  uint8_t EX_is_valid_data_string(KOF_String *text) override;
  void EX_update_data_at_index_using_string(uint32_t row, KOF_String *text) override;
  void EX_append_valid_element_to_constructor(EX_Data *element, EX_Dictionary_Constructor *constructor) override;
  void EX_append_to_constructor(EX_Dictionary_Constructor *constructor) override;
  void EX_perform_subfetch() override;

  EX_Labels_Data *get_EX_labels_data() { return EX_labels_data; }
  // Retains the new labels and releases the old ones; null removes them.
  void set_EX_labels_data(EX_Labels_Data *labels);

 protected:
  ~EX_Bar_Data() override;
  // Creates the labels if absent, whereas get_EX_labels_data may return null.
  EX_Labels_Data *labels_element(bool with_examples);
};

// Differs from the plain array only in its examples, which fill slots 0 to 2 with lower, centre
// and upper curves.
class EX_Error_Bars_Data : public EX_Array_Data {
  ZQ_DECLARE_CLASS(EX_Error_Bars_Data)
  EX_Error_Bars_Data *KOF_init() override;
  void EX_make_example_points() override;
};

// Adds the value range over its scalar children, recomputed on each dependent update.
class EX_2D_Points_Array_Label_Values_Data : public EX_Array_Data {
  ZQ_DECLARE_CLASS(EX_2D_Points_Array_Label_Values_Data)
  double EX_minimum = 0;
  // Like the minimum, 0 when no child has values; a value set by hand lasts until the next update.
  double EX_maximum = 0;
  EX_2D_Points_Array_Label_Values_Data *KOF_init() override;
  void EX_update_from_dependent_variables() override;
  double get_EX_minimum() { return EX_minimum; }
  void set_EX_minimum(double v) { EX_minimum = v; }
  double get_EX_maximum() { return EX_maximum; }
  void set_EX_maximum(double v) { EX_maximum = v; }
};

// Holds strings, for which no range is computed.
class EX_2D_Points_Array_Label_Strings_Data : public EX_Array_Data {
  ZQ_DECLARE_CLASS(EX_2D_Points_Array_Label_Strings_Data)
  EX_2D_Points_Array_Label_Strings_Data *KOF_init() override;
  void EX_update_from_dependent_variables() override;
};
