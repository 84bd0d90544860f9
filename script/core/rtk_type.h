// The run-time type of every node and value of the scripting language, the
// prebuilt system types (value types and the marker types that express the
// state of a node's type resolution) and the class operations that build
// them.
#pragma once

#include "foundation/core/zq_root.h"

class RTK_Type_Database;

// Arithmetic classes: the bitwise, shift and remainder operators need 2.
enum RTK_Arithmetic_Type : uint32_t {
  RTK_ARITHMETIC_NONE = 0,
  RTK_ARITHMETIC_SCALAR = 1,  // floating, pointer, id, function, complex
  RTK_ARITHMETIC_WHOLE = 2,
};

// Special types: 1 marks the type of a defined function.
enum RTK_Special_Type : uint32_t {
  RTK_SPECIAL_ORDINARY = 0,
  RTK_SPECIAL_DEFINED_FUNCTION = 1,
};

class RTK_Type : public ZQ_Root {
  ZQ_DECLARE_CLASS(RTK_Type)

  uint32_t RTK_byte_size = 0;
  uint32_t RTK_arithmetic_type = 0;
  uint32_t RTK_special_type = 0;
  int32_t RTK_r_type = 18;
  KOF_String *RTK_name = nullptr;     // owned
  KOF_String *RTK_pattern = nullptr;  // owned; starts equal to the name

  // Name and pattern empty (capacity 128), sizes 0, r-type 18 (unknown).
  RTK_Type *KOF_init() override;
  RTK_Type *RTK_init_with_elements_of_char_c_array_length(const char *characters, uint32_t length);
  // A named copy: name, pattern, byte size, arithmetic type and r-type of
  // the other type; the special type stays 0. Subclasses copy their fields.
  virtual RTK_Type *RTK_init_base_type_from_type(RTK_Type *type);

  // A type answers 3 in the node protocol.
  virtual uint32_t get_KOS_node_class();
  virtual uint8_t RTK_is_base_type();
  virtual void RTK_change_to_base_type();
  virtual uint8_t RTK_is_a_composite_type();
  virtual uint8_t RTK_is_a_composition_type();
  virtual uint8_t RTK_is_a_pointer();
  virtual uint8_t RTK_is_an_object_pointer();
  virtual uint8_t RTK_is_a_typed_object_pointer();
  virtual uint8_t RTK_is_equal_to_type(RTK_Type *type);
  virtual RTK_Type *RTK_root_type();

  uint32_t get_RTK_byte_size() const { return RTK_byte_size; }
  void set_RTK_byte_size(uint32_t size) { RTK_byte_size = size; }
  uint32_t get_RTK_arithmetic_type() const { return RTK_arithmetic_type; }
  void set_RTK_arithmetic_type(uint32_t value) { RTK_arithmetic_type = value; }
  uint32_t get_RTK_special_type() const { return RTK_special_type; }
  void set_RTK_special_type(uint32_t value) { RTK_special_type = value; }
  int32_t get_RTK_r_type() const { return RTK_r_type; }
  void set_RTK_r_type(int32_t value) { RTK_r_type = value; }
  KOF_String *get_RTK_name() const { return RTK_name; }
  KOF_String *get_RTK_pattern() const { return RTK_pattern; }
  // Whether the name is exactly these characters.
  bool RTK_has_name(const char *characters, uint32_t length) const;

  // Class operations. Builds the conversion grid's type table and the
  // prebuilt types once (also run by the first creation of any type).
  static void RTK_prebuild_system_types();
  // Appends the 18 system value types to a database.
  static void RTK_preload_types_into(RTK_Type_Database *database);
  // The common type of u-types 1 to 9; nil for any other value.
  static RTK_Type *RTK_type_from_u_type(int32_t u_type);

 protected:
  ~RTK_Type() override;
  // Copies name and pattern from other strings.
  void RTK_copy_names_from(RTK_Type *type);
};

// The prebuilt types, made once and kept for the life of the process. The
// first six are markers of resolution states, not value types.
extern RTK_Type *RTK_type_none;          // "NOT_APPLICABLE"
extern RTK_Type *RTK_type_keyword;       // "KEYWORD_TYPE"
extern RTK_Type *RTK_type_deferred;      // "NEEDS_RESOLVED"
extern RTK_Type *RTK_type_not_resolvable;  // "NOT_RESOLVABLE"
extern RTK_Type *RTK_type_defines_a_type;  // "DEFINES_A_TYPE"
extern RTK_Type *RTK_type_deferred_defines_a_type;  // "TYPE_NEEDS_RESOLVED"
extern RTK_Type *RTK_type_void;
extern RTK_Type *RTK_type_char;
extern RTK_Type *RTK_type_uchar;
extern RTK_Type *RTK_type_short;
extern RTK_Type *RTK_type_ushort;
extern RTK_Type *RTK_type_int;
extern RTK_Type *RTK_type_unsigned;
extern RTK_Type *RTK_type_long;
extern RTK_Type *RTK_type_ulong;
extern RTK_Type *RTK_type_longlong;
extern RTK_Type *RTK_type_ulonglong;
extern RTK_Type *RTK_type_float;
extern RTK_Type *RTK_type_double;
extern RTK_Type *RTK_type_longdouble;
extern RTK_Type *RTK_type_pointer;
extern RTK_Type *RTK_type_function;
extern RTK_Type *RTK_type_id;
extern RTK_Type *RTK_type_complex;
extern RTK_Type *RTK_type_other;
extern RTK_Type *RTK_type_unknown;
extern RTK_Type *RTK_type_error;

extern "C" void RTK_type_class_setup(uint32_t mode);
