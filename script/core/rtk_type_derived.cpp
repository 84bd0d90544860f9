/*
 * Implements types built as a chain of mappings and enumeration types. A composition grows by
 * RTK_add_type, root first, and takes its size and register kind from the mapping added last, so
 * the object itself describes the outermost type while entry 0 stays the root. Taking one
 * indirection off means leaving out the last mapping. An enumeration keeps a list of component
 * names and gives each of them the type int. Both kinds create their lists in KOF_init, and the
 * other methods use those lists without a null test, so KOF_init has to run first.
 */
#include "script/core/rtk_type_derived.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kos_node_protocol.h"
#include "script/core/rtk_register.h"

#include <cstring>

namespace {
std::once_flag g_composition_setup, g_enumeration_setup;

// Does not check the index; the callers test the list's length first.
RTK_Type *map_at(KOF_Object_Array *maps, uint32_t index) {
  return static_cast<RTK_Type *>(maps->elements[index]);
}
}  // namespace

// ---- Composition ----

RTK_Type_Composition *RTK_Type_Composition::KOF_init() {
  RTK_Type::KOF_init();
  RTK_type_composition_class_setup(1);
  static const char k_word[] = "COMPOSITION";
  RTK_name->KOF_append_characters_length(k_word, sizeof(k_word) - 1);
  // The size of the array counts the terminating zero, so 12 - 1 gives the 11 characters of the
  // word.
  RTK_pattern->KOF_append_characters_length(k_word, sizeof(k_word) - 1);
  // A repeated init keeps the list it finds, so the first one is not lost unreleased.
  if (!RTK_map_types) {
    RTK_map_types = (new KOF_Object_Array)->KOF_init_with_capacity(12);
    RTK_map_types->set_KOF_ownership_mode(0);
  }
  RTK_is_base_type_flag = 0;
  return this;
}

RTK_Type_Composition::~RTK_Type_Composition() { ZQ_RELEASE(RTK_map_types); }

// The copy shares the mapping types with its source: pointers are appended and nothing is
// retained, so those types must outlive both compositions. A source that is no composition adds no
// mappings. The result counts as a base type at once, even when the source did not.
RTK_Type *RTK_Type_Composition::RTK_init_base_type_from_type(RTK_Type *type) {
  RTK_Type::RTK_init_base_type_from_type(type);
  if (auto *other = dynamic_cast<RTK_Type_Composition *>(type)) {
    for (uint32_t i = 0; i < other->RTK_map_types->length; ++i)
      KOF_object_array_append(RTK_map_types, other->RTK_map_types->elements[i]);
  }
  RTK_is_base_type_flag = 1;
  return this;
}

void RTK_Type_Composition::RTK_add_type(RTK_Type *type) {
  if (!type) return;
  KOF_object_array_append(RTK_map_types, type);
  // The latest mapping overwrites these three values. For a pointer to a class, adding the class
  // sets the class's size, then adding the pointer replaces it with the pointer's size and r-type.
  RTK_byte_size = type->RTK_byte_size;
  RTK_r_type = type->RTK_r_type;
  RTK_arithmetic_type = type->RTK_arithmetic_type;
}

RTK_Type *RTK_Type_Composition::RTK_root_type() {
  // An empty composition is its own root, so the answer is not null.
  return RTK_map_types->length ? map_at(RTK_map_types, 0) : this;
}

uint8_t RTK_Type_Composition::RTK_is_an_object_pointer() {
  // The length test comes first and guards both reads. It asks for exactly two mappings, so a
  // class followed by two pointers answers 0.
  return RTK_map_types->length == 2 && map_at(RTK_map_types, 0)->RTK_r_type == RTK_R_CLASS &&
         map_at(RTK_map_types, 1)->RTK_r_type == RTK_R_POINTER;
}

uint8_t RTK_Type_Composition::RTK_is_a_typed_object_pointer() { return RTK_is_an_object_pointer(); }

// Names play no part, so a named composition equals an unnamed one with the same chain. Null, or a
// type that is no composition, fails the cast and answers 0. Comparing lengths first keeps the
// shared index valid in both lists.
uint8_t RTK_Type_Composition::RTK_is_equal_to_type(RTK_Type *type) {
  auto *other = dynamic_cast<RTK_Type_Composition *>(type);
  if (!other || other->RTK_map_types->length != RTK_map_types->length) return 0;
  for (uint32_t i = 0; i < RTK_map_types->length; ++i) {
    RTK_Type *mine = map_at(RTK_map_types, i);
    RTK_Type *theirs = map_at(other->RTK_map_types, i);
    if (mine != theirs && !mine->RTK_is_equal_to_type(theirs)) return 0;
  }
  return 1;
}

RTK_Type *RTK_Type_Composition::RTK_inverse_type() {
  // A composition holds no script context: its faults (too few mappings, a
  // root that is not a base type) are answered by the result alone.
  const uint32_t count = RTK_map_types->length;
  if (count < 2) return nullptr;
  // This result is the root mapping itself, with no reference added for the caller.
  if (count == 2) return map_at(RTK_map_types, 0);
  auto *inverse = (new RTK_Type_Composition)->KOF_init();
  // Copies all but the last mapping: class, pointer, pointer becomes class, pointer. The
  // autorelease below means that a caller who wants to keep the result must retain it.
  for (uint32_t i = 0; i + 1 < count; ++i) inverse->RTK_add_type(map_at(RTK_map_types, i));
  inverse->KOF_autorelease();
  return inverse;
}

uint32_t RTK_Type_Composition::RTK_size_of_inverse_type() {
  const uint32_t count = RTK_map_types->length;
  // Entry count - 2 is the last mapping the inverse type would have, so its size is found without
  // building that composition. With two mappings this is the root's size.
  return count >= 2 ? map_at(RTK_map_types, count - 2)->RTK_byte_size : 0;
}

ZQ_DEFINE_CLASS(RTK_Type_Composition, RTK_Type, {}, {})

// ---- Enumeration ----

RTK_Type_Enumeration *RTK_Type_Enumeration::KOF_init() {
  RTK_Type::KOF_init();
  RTK_type_enumeration_class_setup(1);
  RTK_r_type = RTK_R_OTHER;
  // The two lists are created together, so one test covers both.
  if (!RTK_component_names) {
    RTK_component_names = (new KOF_String_List)->KOF_init_with_capacity(12);
    RTK_unsigned_values = (new KOF_Unsigned_Array)->KOF_init_with_capacity(12);
  }
  RTK_lower_limit = 0xFFFFFFFFu;
  RTK_upper_limit = 0xFFFFFFFFu;
  return this;
}

RTK_Type_Enumeration::~RTK_Type_Enumeration() {
  ZQ_RELEASE(RTK_component_names);
  ZQ_RELEASE(RTK_unsigned_values);
}

RTK_Type *RTK_Type_Enumeration::RTK_init_base_type_from_type(RTK_Type *type) {
  RTK_Type::RTK_init_base_type_from_type(type);
  // Set again after the base class's step, so that it holds whichever type was the source.
  RTK_r_type = RTK_R_OTHER;
  if (auto *other = dynamic_cast<RTK_Type_Enumeration *>(type)) {
    for (uint32_t i = 0; i < other->RTK_component_names->length; ++i)
      RTK_component_names->KOF_append_c_string(other->RTK_component_names->elements[i]->KOF_c_string());
    for (uint32_t i = 0; i < other->RTK_unsigned_values->length; ++i)
      KOF_unsigned_array_append(RTK_unsigned_values, other->RTK_unsigned_values->elements[i]);
    RTK_lower_limit = other->RTK_lower_limit;
    RTK_upper_limit = other->RTK_upper_limit;
  }
  return this;
}

uint8_t RTK_Type_Enumeration::RTK_is_equal_to_type(RTK_Type *type) {
  // Compares the class records, so an instance of a subclass would not be equal to a plain
  // enumeration. Null answers 0.
  return type && type->get_KOF_class() == get_KOF_class();
}

RTK_Type *RTK_Type_Enumeration::RTK_component_type_named(KOF_String *name) {
  if (name) {
    for (uint32_t i = 0; i < RTK_component_names->length; ++i) {
      KOF_String *component = RTK_component_names->elements[i];
      // Lengths are compared before characters, so a name that is merely the start of another does
      // not match; two empty names match without calling memcmp.
      if (component->length == name->length &&
          (name->length == 0 || std::memcmp(component->characters, name->characters, name->length) == 0))
        return RTK_type_int;
    }
  }
  return RTK_type_none;
}

void RTK_Type_Enumeration::RTK_add_components_using_symbols(KOF_Object_Array *symbols) {
  // A null list adds nothing. Entries that are not nodes or have no token string are skipped, so
  // positions can shift: symbols A, one without a token string, B give A at index 0 and B at index
  // 1.
  for (uint32_t i = 0; symbols && i < symbols->length; ++i) {
    auto *symbol = dynamic_cast<KOS_Node_Protocol *>(symbols->elements[i]);
    KOF_String *name = symbol ? symbol->get_KOS_token_string() : nullptr;
    if (name) RTK_component_names->KOF_append_c_string(name->KOF_c_string());
  }
}

ZQ_DEFINE_CLASS(RTK_Type_Enumeration, RTK_Type, {}, {})

extern "C" void RTK_type_composition_class_setup(uint32_t mode) {
  KOM_class_setup_once(mode, g_composition_setup, nullptr);
}
extern "C" void RTK_type_enumeration_class_setup(uint32_t mode) {
  KOM_class_setup_once(mode, g_enumeration_setup, nullptr);
}
