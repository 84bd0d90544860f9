// Derived types (a chain of mappings over a root type, such as a pointer
// to a class) and enumerations.
#pragma once

#include "script/core/rtk_type.h"

class KOF_String_List;
class KOF_Object_Array;
class KOF_Unsigned_Array;

class RTK_Type_Composition : public RTK_Type {
  ZQ_DECLARE_CLASS(RTK_Type_Composition)

  KOF_Object_Array *RTK_map_types = nullptr;  // owned, not retaining; entry 0 the root
  uint8_t RTK_is_base_type_flag = 0;

  // Name and pattern "COMPOSITION", an empty map list; not a base type.
  RTK_Type_Composition *KOF_init() override;
  RTK_Type *RTK_init_base_type_from_type(RTK_Type *type) override;
  uint8_t RTK_is_base_type() override { return RTK_is_base_type_flag; }
  void RTK_change_to_base_type() override { RTK_is_base_type_flag = 1; }
  uint8_t RTK_is_a_composition_type() override { return 1; }
  // Two mappings: a class, then a pointer.
  uint8_t RTK_is_an_object_pointer() override;
  uint8_t RTK_is_a_typed_object_pointer() override;
  uint8_t RTK_is_equal_to_type(RTK_Type *type) override;
  RTK_Type *RTK_root_type() override;

  // Appends a mapping and takes its byte size, r-type and arithmetic type.
  void RTK_add_type(RTK_Type *type);
  void RTK_add_resultant_type(RTK_Type *type) { RTK_add_type(type); }
  // The type one indirection less: nil under two mappings; the root with
  // two; with more, a new autoreleased composition of all mappings but the
  // last.
  RTK_Type *RTK_inverse_type();
  uint32_t RTK_size_of_inverse_type();
  KOF_Object_Array *get_RTK_map_types() const { return RTK_map_types; }

 protected:
  ~RTK_Type_Composition() override;
};

class RTK_Type_Enumeration : public RTK_Type {
  ZQ_DECLARE_CLASS(RTK_Type_Enumeration)

  KOF_String_List *RTK_component_names = nullptr;   // owned
  KOF_Unsigned_Array *RTK_unsigned_values = nullptr;  // owned
  uint32_t RTK_lower_limit = 0xFFFFFFFFu;
  uint32_t RTK_upper_limit = 0xFFFFFFFFu;

  RTK_Type_Enumeration *KOF_init() override;
  RTK_Type *RTK_init_base_type_from_type(RTK_Type *type) override;
  uint8_t RTK_is_base_type() override { return 1; }
  uint8_t RTK_is_a_composite_type() override { return 0; }
  // Any two enumerations are equal.
  uint8_t RTK_is_equal_to_type(RTK_Type *type) override;
  // RTK_type_int when a component of that name exists, else RTK_type_none.
  RTK_Type *RTK_component_type_named(KOF_String *name);
  // Appends the symbols' names only.
  void RTK_add_components_using_symbols(KOF_Object_Array *symbols);

  KOF_String_List *get_RTK_component_names() const { return RTK_component_names; }
  KOF_Unsigned_Array *get_RTK_unsigned_values() const { return RTK_unsigned_values; }
  uint32_t get_RTK_lower_limit() const { return RTK_lower_limit; }
  uint32_t get_RTK_upper_limit() const { return RTK_upper_limit; }

 protected:
  ~RTK_Type_Enumeration() override;
};

extern "C" void RTK_type_composition_class_setup(uint32_t mode);
extern "C" void RTK_type_enumeration_class_setup(uint32_t mode);
