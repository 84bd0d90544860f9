// The type database of a script context: the system value types first
// (never released by the database), then the types that declarations add,
// which the database owns until its reset.
#pragma once

#include "foundation/core/zq_root.h"

class RTK_Type;
class KOS_Node_Protocol;

class RTK_Type_Database : public ZQ_Root {
  ZQ_DECLARE_CLASS(RTK_Type_Database)

  KOF_Object_Array *RTK_base_type_array = nullptr;  // owned, not retaining
  uint32_t RTK_preloaded_length = 0;

  RTK_Type_Database *RTK_init();
  // The 18 system value types, all preloaded.
  RTK_Type_Database *RTK_init_as_system_database();
  // The first type with exactly this name; nil when none.
  RTK_Type *RTK_type_with_name(KOF_String *name);
  RTK_Type *RTK_type_with_name_characters(const char *characters, uint32_t length);
  // Appends the type; the database now holds the caller's reference.
  void RTK_append_base_type(RTK_Type *type);
  // Introduces the type name a declarator defines (see the .cpp).
  void RTK_append_reformed_type_identifier(KOS_Node_Protocol *node);
  uint8_t RTK_does_define_a_type_for_node(KOS_Node_Protocol *node);
  RTK_Type *RTK_base_type_for_declaration_root_attribute_node(KOS_Node_Protocol *root,
                                                              KOS_Node_Protocol *attribute);
  // Releases every type after the preloaded ones.
  void RTK_reset();
  uint32_t get_RTK_type_count() const;

 protected:
  ~RTK_Type_Database() override;
};

extern "C" void RTK_type_database_class_setup(uint32_t mode);
