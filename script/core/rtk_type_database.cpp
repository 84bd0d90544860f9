/*
 * Keeps the named types of a script in one ordered array and finds them by a scan from the front,
 * so an earlier entry wins over a later one of the same name. A system database is filled by
 * RTK_Type first and notes how many entries that made; what declarations append afterwards lies
 * beyond that mark. RTK_reset releases and cuts off just that tail. A declarator that introduces a
 * type name is marked on its node, and later questions about it read the mark.
 */
#include "script/core/rtk_type_database.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_node_protocol.h"
#include "script/core/rtk_type.h"

namespace {
std::once_flag g_setup;
}

RTK_Type_Database *RTK_Type_Database::RTK_init() {
  KOF_init();
  RTK_type_database_class_setup(1);
  RTK_base_type_array = (new KOF_Object_Array)->KOF_init_with_capacity(1024);
  // The array does not retain its entries, so the references handed to RTK_append_base_type have
  // to be released by hand in RTK_reset.
  RTK_base_type_array->set_KOF_ownership_mode(0);
  RTK_preloaded_length = 0;
  return this;
}

RTK_Type_Database *RTK_Type_Database::RTK_init_as_system_database() {
  RTK_init();
  RTK_Type::RTK_preload_types_into(this);
  // Taken after the preload, so that the mark covers the preloaded entries: with 18 of them and 7
  // appended later, a reset releases indexes 18 to 24 and keeps 0 to 17.
  RTK_preloaded_length = RTK_base_type_array->length;
  return this;
}

RTK_Type_Database::~RTK_Type_Database() {
  // Must come before the array goes, since the array does not release the appended types itself.
  RTK_reset();
  ZQ_RELEASE(RTK_base_type_array);
}

uint32_t RTK_Type_Database::get_RTK_type_count() const { return RTK_base_type_array->length; }

RTK_Type *RTK_Type_Database::RTK_type_with_name_characters(const char *characters, uint32_t length) {
  for (uint32_t i = 0; i < RTK_base_type_array->length; ++i) {
    auto *type = static_cast<RTK_Type *>(RTK_base_type_array->elements[i]);
    if (type && type->RTK_has_name(characters, length)) return type;
  }
  return nullptr;
}

RTK_Type *RTK_Type_Database::RTK_type_with_name(KOF_String *name) {
  return name ? RTK_type_with_name_characters(name->characters, name->length) : nullptr;
}

void RTK_Type_Database::RTK_append_base_type(RTK_Type *type) {
  if (type) KOF_object_array_append(RTK_base_type_array, type);
}

void RTK_Type_Database::RTK_append_reformed_type_identifier(KOS_Node_Protocol *node) {
  if (!node) return;
  RTK_Type *defined = node->get_KOS_defined_type();
  if (!defined) return;
  RTK_Type *named = nullptr;
  // A type that is already a base type keeps its own name and gets a renamed copy; an unnamed
  // composition is renamed in place. That naming sets the composition's base flag, so naming it a
  // second time takes the copy path.
  if (defined->RTK_is_base_type()) {
    // A named copy of the same class.
    named = static_cast<RTK_Type *>(defined->get_KOF_class()->KOF_alloc());
    named->RTK_init_base_type_from_type(defined);
  } else {
    // A derived type is itself given the name; the database takes a
    // reference of its own.
    named = defined;
    named->KOF_retain();
  }
  KOF_String *name = node->get_KOS_token_string();
  if (name) {
    named->RTK_name->KOF_string_copy_from(name);
  }
  named->RTK_change_to_base_type();
  RTK_append_base_type(named);
  node->set_KOS_type(RTK_type_defines_a_type);
}

uint8_t RTK_Type_Database::RTK_does_define_a_type_for_node(KOS_Node_Protocol *node) {
  if (!node) return 0;
  if (node->get_KOS_type() == RTK_type_defines_a_type) return 1;
  // A null token string finds nothing, so such a node answers 0.
  if (node->get_KOS_node_class() == 1) return RTK_type_with_name(node->get_KOS_token_string()) != nullptr;
  return 0;
}

RTK_Type *RTK_Type_Database::RTK_base_type_for_declaration_root_attribute_node(
    KOS_Node_Protocol *root, KOS_Node_Protocol *) {
  RTK_Type *type = root ? root->KOS_root_type() : nullptr;
  if (type && type != RTK_type_unknown) return type;
  KOM_compiler_fault(root ? root->get_KOS_context() : nullptr, "This should never happen.",
                     KOM_SEVERITY_CRITICAL, root, this,
                     ZQ_SEL("RTK_base_type_for_declaration_root:attribute_node:"));
  return RTK_type_unknown;
}

void RTK_Type_Database::RTK_reset() {
  if (!RTK_base_type_array) return;
  for (uint32_t i = RTK_preloaded_length; i < RTK_base_type_array->length; ++i) {
    if (ZQ_Root *type = RTK_base_type_array->elements[i]) type->KOF_release();
  }
  RTK_base_type_array->KOF_truncate_to_length(RTK_preloaded_length);
}

ZQ_DEFINE_CLASS(RTK_Type_Database, ZQ_Root, {}, {})

extern "C" void RTK_type_database_class_setup(uint32_t mode) {
  KOM_class_setup_once(mode, g_setup, nullptr);
}
