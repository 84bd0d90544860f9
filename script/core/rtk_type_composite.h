// Struct-like types (an ordered list of named, typed components at byte
// offsets) and the two kinds built on them: object types named by a class,
// and the types of method prototypes.
#pragma once

#include "script/core/rtk_type.h"

class KOS_Node_Protocol;
class KOF_String_List;
class KOF_Object_Array;
class KOF_Unsigned_Array;

class RTK_Type_Composite : public RTK_Type {
  ZQ_DECLARE_CLASS(RTK_Type_Composite)

  KOF_String_List *RTK_component_names = nullptr;    // owned
  KOF_Object_Array *RTK_component_types = nullptr;   // owned, not retaining
  KOF_Unsigned_Array *RTK_component_offsets = nullptr;  // owned

  RTK_Type_Composite *KOF_init() override;
  RTK_Type *RTK_init_base_type_from_type(RTK_Type *type) override;
  uint8_t RTK_is_base_type() override { return 1; }
  uint8_t RTK_is_a_composite_type() override { return 1; }
  // Equal when the other is a composite whose component types are pairwise
  // equal; names are not compared.
  uint8_t RTK_is_equal_to_type(RTK_Type *type) override;
  // The type of the first component of that name; RTK_type_none if none.
  virtual RTK_Type *RTK_component_type_named(KOF_String *name);
  // Appends each declared symbol (name, type, offset = current size) and
  // grows the size by the component's size: packed, no alignment padding.
  virtual void RTK_add_components_using_symbols(KOF_Object_Array *symbols);
  // Appends one component the same way.
  void RTK_add_component_named(const char *characters, uint32_t length, RTK_Type *type);

  KOF_String_List *get_RTK_component_names() const { return RTK_component_names; }
  KOF_Object_Array *get_RTK_component_types() const { return RTK_component_types; }
  KOF_Unsigned_Array *get_RTK_component_offsets() const { return RTK_component_offsets; }

 protected:
  ~RTK_Type_Composite() override;
};

class RTK_Type_Class : public RTK_Type_Composite {
  ZQ_DECLARE_CLASS(RTK_Type_Class)

  // Named before (or without) its declaration.
  uint8_t RTK_by_reference_only = 0;

  RTK_Type_Class *RTK_init_with_name(KOF_String *name);
  RTK_Type *RTK_init_base_type_from_type(RTK_Type *type) override;
  uint8_t RTK_is_base_type() override { return 1; }
  virtual void RTK_update_using_class_block(KOS_Node_Protocol *block);
  uint8_t get_RTK_by_reference_only() const { return RTK_by_reference_only; }
  void set_RTK_by_reference_only(uint8_t value) { RTK_by_reference_only = value; }

  // The class type named by a class-name token, made by reference only
  // when the name is new; nil when the name is another kind of type.
  static RTK_Type_Class *RTK_base_type_using_token(KOS_Node_Protocol *token);
  // The class type of a class declaration.
  static RTK_Type_Class *RTK_base_type_using_class_block(KOS_Node_Protocol *block);
};

class RTK_Type_Method : public RTK_Type_Composite {
  ZQ_DECLARE_CLASS(RTK_Type_Method)

  // Component 0 is the return value (no offset entry); then one component
  // per argument at the running byte size.
  RTK_Type_Method *RTK_init_from_method_prototype(KOS_Node_Protocol *prototype);
  uint8_t RTK_is_base_type() override { return 1; }
  RTK_Type *RTK_return_type();
};

extern "C" void RTK_type_composite_class_setup(uint32_t mode);
extern "C" void RTK_type_class_class_setup(uint32_t mode);
extern "C" void RTK_type_method_class_setup(uint32_t mode);
