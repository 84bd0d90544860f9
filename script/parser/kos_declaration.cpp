#include "script/parser/kos_declaration.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_storage_frame.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_database.h"
#include "script/core/rtk_type_derived.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_block_classes.h"
#include "script/parser/kos_declaration_statement.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_operation.h"
#include "script/parser/kos_token.h"

#include <cstring>

namespace {

KOF_Object_Array *new_list() {
  auto *list = (new KOF_Object_Array)->KOF_init_with_capacity(8);
  list->set_KOF_ownership_mode(0);
  return list;
}

uint32_t alignment_of(RTK_Type *) {
  return 1;  // variables are packed: each starts where the previous one ends
}

[[maybe_unused]] uint32_t natural_alignment_of(RTK_Type *type) {
  const uint32_t size = type ? type->RTK_byte_size : 1;
  uint32_t alignment = 1;
  while (alignment < size && alignment < 16) alignment <<= 1;
  return alignment;
}

}  // namespace

// ---- Type-root declaration ----

KOS_Type_Root_Declaration *KOS_Type_Root_Declaration::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Statement::KOS_init_with_context(context);
  KOS_type_root_declaration_class_setup(1);
  KOS_type = RTK_type_none;
  if (!declared_variables) {
    declared_variables = new_list();
    KOS_symbol_types = new_list();
  }
  return this;
}

KOS_Type_Root_Declaration::~KOS_Type_Root_Declaration() {
  if (KOS_scope) {
    // The names leave the scope with the statement.
    KOF_Object_Array *list = KOS_scope->KOS_declarations;
    for (uint32_t i = 0; i < declared_variables->length; ++i)
      for (uint32_t j = list ? list->length : 0; j-- > 0;)
        if (list->elements[j] == declared_variables->elements[i]) {
          for (uint32_t m = j; m + 1 < list->length; ++m) list->elements[m] = list->elements[m + 1];
          --list->length;
          break;
        }
    KOS_scope->KOF_release();
  }
  ZQ_RELEASE(declared_variables);
  ZQ_RELEASE(KOS_symbol_types);
}

uint8_t KOS_Type_Root_Declaration::KOS_parse_type_root() {
  auto *root = KOS_subnodes->length ? dynamic_cast<KOS_Storage_Declaration_Root *>(KOS_subnodes->elements[0]) : nullptr;
  if (!root) {
    if (!KOS_subnodes->length) {
      KOM_compiler_fault(KOS_context, "No subexpressions in declaration node.", KOM_SEVERITY_CRITICAL, nullptr, this,
                         ZQ_SEL("KOS_parse_type_root"));
      KOS_base_type = RTK_type_unknown;
      return 0;
    }
    // A first item of type words alone ("int, x;") comes with the comma
    // that ends it: it declares nothing and is dropped, the comma staying
    // after the root, and the items after it declare as usual.
    uint32_t words = KOS_subnodes->length;
    KOS_Node *comma = dynamic_cast<KOS_Node *>(KOS_subnodes->elements[words - 1]);
    if (words > 1 && comma && comma->KOS_syntax_kind == KOS_SK_COMMA_SEPARATOR)
      --words;
    else
      comma = nullptr;
    root = static_cast<KOS_Storage_Declaration_Root *>(
        (new KOS_Storage_Declaration_Root)->KOS_init_with_parent(this));
    KOS_Node *first = dynamic_cast<KOS_Node *>(KOS_subnodes->elements[0]);
    KOS_Node *last = dynamic_cast<KOS_Node *>(KOS_subnodes->elements[words - 1]);
    for (uint32_t i = 0; i < words; ++i) {
      KOS_Node *word = dynamic_cast<KOS_Node *>(KOS_subnodes->elements[i]);
      word->KOS_parent = root;
      root->KOS_add_subnode(word);  // the root holds the reference now
    }
    KOS_subnodes->length = 0;
    KOS_add_subnode(root);
    root->KOS_source_start = first->KOS_source_start;
    root->KOS_source_length = last->KOS_source_start + last->KOS_source_length - first->KOS_source_start;
    if (comma) {
      KOS_add_subnode(comma);
      KOM_compiler_fault(KOS_context, "The first node of a comma separated declaration does not contain a symbol.",
                         KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this, ZQ_SEL("KOS_parse_type_root"));
    }
  }
  KOS_base_type = root->KOS_root_type();
  storage_kind = root->KOS_storage_class();
  return KOS_base_type != RTK_type_unknown;
}

RTK_Type *KOS_Type_Root_Declaration::KOS_type_at_depth(uint32_t depth) {
  if (depth == 0 || !KOS_base_type) return KOS_base_type;
  const int32_t code = KOS_base_type->RTK_r_type;
  return code == RTK_R_ID || code == RTK_R_CLASS ? RTK_type_id : RTK_type_pointer;
}

uint8_t KOS_Type_Root_Declaration::KOS_declare_symbol_depth_scope(KOS_Node *name, uint32_t depth,
                                                                  KOS_Directive_Block *scope) {
  auto *identifier = dynamic_cast<KOS_Common_Identifier *>(name);
  ++declarator_count;
  if (!identifier) {
    KOM_compiler_fault(KOS_context, "Declarator is not an identifier.", KOM_SEVERITY_ERROR, name, this,
                       ZQ_SEL("KOS_declare_symbol:depth:scope:"));
    return 0;
  }
  RTK_Type *type = KOS_type_at_depth(depth);
  identifier->KOS_type = type;
  identifier->KOS_is_being_declared = 1;
  KOF_object_array_append(declared_variables, identifier);
  KOF_object_array_append(KOS_symbol_types, type);
  if (!scope) return 1;  // a structure member: no storage of its own
  const uint32_t size = type && type->RTK_byte_size ? type->RTK_byte_size : 1;
  const uint32_t offset = scope->KOS_declare_storage(size, alignment_of(type));
  if (offset == 0xFFFFFFFFu) {
    KOM_compiler_fault(KOS_context, "Storage frame is full.", KOM_SEVERITY_ERROR, name, this,
                       ZQ_SEL("KOS_declare_symbol:depth:scope:"));
    return 0;
  }
  identifier->KOS_symbol_storage = scope->get_KOS_symbol_storage();
  identifier->KOS_storage_offset = offset;
  // A scope that owns the statement (a class above it) goes with it. Any
  // other scope, the global declaration above all (the tree's nominal
  // parent, which outlives it), is held until the statement unregisters
  // its names when it goes.
  // The walk ends at the tree's root: parent links above it are not kept.
  KOS_Node_Protocol *top = KOS_context ? KOS_context->root_node : nullptr;
  KOS_Node_Protocol *global = KOS_context ? KOS_context->global_declaration : nullptr;
  bool ancestor = false;
  for (KOS_Node_Protocol *node = KOS_parent; node && !ancestor && node != global;) {
    ancestor = node == scope;
    if (node == top) break;
    auto *parent_node = dynamic_cast<KOS_Node *>(node);
    node = parent_node ? parent_node->KOS_parent : nullptr;
  }
  if (!KOS_scope && !ancestor) {
    scope->KOF_retain();
    KOS_scope = scope;
  }
  scope->KOS_add_declaration(identifier);
  return 1;
}

uint8_t KOS_Type_Root_Declaration::KOS_verify_node() {
  if (KOS_missing_class_name) return KOS_Statement::KOS_verify_node();
  return KOS_Expression::KOS_verify_node();
}

uint8_t KOS_Type_Root_Declaration::KOS_execute_node_with_thread(XBI_Context *thread) {
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    auto *operation = dynamic_cast<KOS_Operation *>(KOS_subnodes->elements[i]);
    if (!operation) continue;
    if (!operation->KOS_execute_node_with_thread(thread)) return 0;
    if (thread->XBI_current_register->RTK_register_type == RTK_R_ERROR) return 0;
  }
  return 1;
}

KOS_Node_Protocol *KOS_Type_Root_Declaration::KOS_symbol_named(KOF_String *name) {
  for (uint32_t i = 0; name && i < declared_variables->length; ++i) {
    auto *symbol = dynamic_cast<KOS_Node_Protocol *>(declared_variables->elements[i]);
    KOF_String *text = symbol ? symbol->get_KOS_token_string() : nullptr;
    if (text && text->length == name->length && std::memcmp(text->characters, name->characters, name->length) == 0)
      return symbol;
  }
  return nullptr;
}

KOS_Node_Protocol *KOS_Type_Root_Declaration::KOS_symbol_named_by_node(KOS_Node_Protocol *node) {
  return node ? KOS_symbol_named(node->get_KOS_token_string()) : nullptr;
}

RTK_Type *KOS_Type_Root_Declaration::get_KOS_first_declared_type() {
  return KOS_symbol_types->length ? static_cast<RTK_Type *>(KOS_symbol_types->elements[0]) : nullptr;
}

uint8_t KOS_Type_Root_Declaration::KOS_register_declaration() {
  KOM_compiler_fault(KOS_context, "Needs to be defined in a subclass.", KOM_SEVERITY_CRITICAL, nullptr, this,
                     ZQ_SEL("KOS_register_declaration"));
  return 0;
}

KOS_Expression *KOS_Type_Root_Declaration::KOS_element_for_nodes(KOF_Object_Array *nodes) {
  // The declarator's name, after its "*"s, is found before anything is
  // reduced: an item without one is refused with its nodes untouched.
  KOS_Node *name = nullptr;
  for (uint32_t i = 0; nodes && i < nodes->length && !name; ++i) {
    auto *node = dynamic_cast<KOS_Node *>(nodes->elements[i]);
    if (!node || node->KOS_node_class == KOS_NODE_FILLER) continue;
    auto *star = dynamic_cast<KOS_Operator_Token *>(node);
    if (star && star->KOS_token_equals_bytes_length("*", 1)) continue;
    if (dynamic_cast<KOS_Common_Identifier *>(node)) {
      name = node;
    } else {
      break;
    }
  }
  if (!name) {
    KOM_compiler_fault(KOS_context, "Declaration Element with no detected symbol\n", KOM_SEVERITY_ALGORITHM_ERROR,
                       nullptr, this, ZQ_SEL("KOS_element_for_nodes:"));
    return nullptr;
  }
  auto *prototype = new KOS_Declaration_Prototype;
  prototype->KOS_init_with_parent(this);
  prototype->KOS_declared_symbol = name;
  prototype->KOS_adopt_nodes(nodes);
  if (!prototype->KOS_prepare_reduction() || !prototype->KOS_reduce_operators() || !prototype->KOS_finish_node()) {
    prototype->KOS_subnodes->length = 0;  // the nodes stay the caller's
    prototype->KOF_release();
    return nullptr;
  }
  return prototype;
}

ZQ_DEFINE_CLASS(KOS_Type_Root_Declaration, KOS_Statement, {}, {})

// ---- Declaration prototype ----

KOS_Declaration_Prototype *KOS_Declaration_Prototype::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Expression::KOS_init_with_context(context);
  KOS_declaration_prototype_class_setup(1);
  KOS_type = RTK_type_none;
  KOS_expression_category = KOS_EXPRESSION_DECLARATION_ELEMENT;
  return this;
}

uint8_t KOS_Declaration_Prototype::KOS_finish_node() {
  KOS_Node *first = KOS_first_nonfiller_subnode();
  if (!KOS_declared_symbol && first) KOS_declared_symbol = first->KOS_declarator_identifier(nullptr);
  if (KOS_declared_symbol) return 1;
  KOM_compiler_fault(KOS_context, "Declaration Element with no detected symbol\n", KOM_SEVERITY_ALGORITHM_ERROR,
                     first, this, ZQ_SEL("KOS_finish_node"));
  return 0;
}

ZQ_DEFINE_CLASS(KOS_Declaration_Prototype, KOS_Expression, {}, {})

// ---- Storage root ----

KOS_Storage_Declaration_Root *KOS_Storage_Declaration_Root::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Expression::KOS_init_with_context(context);
  KOS_storage_declaration_root_class_setup(1);
  KOS_type = RTK_type_none;
  return this;
}

RTK_Type *KOS_Storage_Declaration_Root::KOS_root_type() { return KOS_type_of_root_words(this, true); }

uint32_t KOS_Storage_Declaration_Root::KOS_storage_class() { return KOS_storage_class_of_root_words(this); }

ZQ_DEFINE_CLASS(KOS_Storage_Declaration_Root, KOS_Expression, {}, {})

// ---- Typedef ----

uint8_t KOS_Typedef_Declaration::KOS_declare_symbol_depth_scope(KOS_Node *name, uint32_t depth,
                                                                KOS_Directive_Block *) {
  ++declarator_count;
  KOF_String *text = name ? name->get_KOS_token_string() : nullptr;
  RTK_Type *type = KOS_type_at_depth(depth);
  RTK_Type_Database *database = KOS_context ? KOS_context->get_RTK_type_database() : nullptr;
  if (!text || !type || !database) return 0;
  RTK_Type *named = (new RTK_Type)->RTK_init_base_type_from_type(type);
  named->RTK_name->KOF_string_copy_from(text);
  named->RTK_pattern->KOF_string_copy_from(text);
  database->RTK_append_base_type(named);
  name->KOS_type = RTK_type_defines_a_type;
  if (auto *identifier = dynamic_cast<KOS_Common_Identifier *>(name)) identifier->KOS_is_being_declared = 1;
  KOF_object_array_append(declared_variables, name);
  KOF_object_array_append(KOS_symbol_types, named);
  return 1;
}

ZQ_DEFINE_CLASS(KOS_Typedef_Declaration, KOS_Type_Root_Declaration, {}, {})

// ---- Struct ----

KOS_Struct_Declaration *KOS_Struct_Declaration::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Form::KOS_init_with_context(context);
  KOS_struct_declaration_class_setup(1);
  KOS_type = RTK_type_defines_a_type;
  return this;
}

namespace {

// The tag is the first identifier after the keyword in the form's prefix.
KOS_Node *tag_of(KOS_Form *form) {
  auto *prefix = dynamic_cast<KOS_Expression *>(form->KOS_prefix());
  for (uint32_t i = 1; prefix && i < prefix->KOS_subnodes->length; ++i)
    if (auto *token = dynamic_cast<KOS_Identifier *>(prefix->KOS_subnodes->elements[i])) return token;
  return nullptr;
}

// Names the new type after the tag (reporting a tag that already names a
// type: the new type takes the name over), enters it in the context's type
// database and, for structures and unions, gives it the body's members.
RTK_Type *define_tagged_type(KOS_Form *form, KOS_Node *tag, RTK_Type *type, const char *redefined,
                             bool with_members) {
  KOM_Context_State *context = form->KOS_context;
  RTK_Type_Database *database = context ? context->get_RTK_type_database() : nullptr;
  if (KOF_String *text = tag ? tag->get_KOS_token_string() : nullptr) {
    if (database && database->RTK_type_with_name(text))
      KOM_compiler_fault(context, redefined, KOM_SEVERITY_ALGORITHM_ERROR, tag, form, ZQ_SEL("KOS_finish_form"));
    type->RTK_name->KOF_string_copy_from(text);
    type->RTK_pattern->KOF_string_copy_from(text);
    tag->KOS_type = RTK_type_defines_a_type;
  }
  type->RTK_r_type = RTK_R_OTHER;
  if (with_members) {
    KOS_add_members_of_body_to(form->KOS_body, static_cast<RTK_Type_Composite *>(type));
  }
  if (database) {
    database->RTK_append_base_type(type);
  } else {
    type->KOF_autorelease();
  }
  return type;
}

RTK_Type *new_composite() {
  RTK_type_composite_class_setup(1);
  auto *composite = new RTK_Type_Composite;
  composite->KOF_init();
  return composite;
}

}  // namespace

uint8_t KOS_Struct_Declaration::KOS_finish_form() {
  KOS_tag = tag_of(this);
  KOS_defined_type = define_tagged_type(this, KOS_tag, new_composite(),
                                        "struct tag symbol type was already defined, will redefine it.", true);
  return 1;
}

ZQ_DEFINE_CLASS(KOS_Struct_Declaration, KOS_Form, {}, {})

extern "C" void KOS_type_root_declaration_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Type_Root_Declaration>(mode);
}
extern "C" void KOS_declaration_prototype_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Declaration_Prototype>(mode);
}
extern "C" void KOS_storage_declaration_root_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Storage_Declaration_Root>(mode);
}
extern "C" void KOS_typedef_declaration_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Typedef_Declaration>(mode);
}
extern "C" void KOS_struct_declaration_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Struct_Declaration>(mode);
}

// ---- Union ----

KOS_Union_Declaration *KOS_Union_Declaration::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Form::KOS_init_with_context(context);
  KOS_union_declaration_class_setup(1);
  KOS_type = RTK_type_defines_a_type;
  return this;
}

uint8_t KOS_Union_Declaration::KOS_finish_form() {
  KOS_tag = tag_of(this);
  KOS_defined_type = define_tagged_type(this, KOS_tag, new_composite(),
                                        "union tag symbol type was already defined, will redefine it.", true);
  return 1;
}

ZQ_DEFINE_CLASS(KOS_Union_Declaration, KOS_Form, {}, {})

// ---- Enum ----

KOS_Enum_Declaration *KOS_Enum_Declaration::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Form::KOS_init_with_context(context);
  KOS_enum_declaration_class_setup(1);
  KOS_type = RTK_type_defines_a_type;
  return this;
}

uint8_t KOS_Enum_Declaration::KOS_finish_form() {
  KOS_tag = tag_of(this);
  RTK_type_enumeration_class_setup(1);
  auto *enumeration = new RTK_Type_Enumeration;
  enumeration->KOF_init();
  KOS_defined_type = define_tagged_type(this, KOS_tag, enumeration,
                                        "enum tag symbol type was already defined, will redefine it.", false);
  return 1;
}

ZQ_DEFINE_CLASS(KOS_Enum_Declaration, KOS_Form, {}, {})

extern "C" void KOS_union_declaration_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Union_Declaration>(mode);
}
extern "C" void KOS_enum_declaration_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Enum_Declaration>(mode);
}

// ---- Array brackets ----

KOS_Array_Brackets *KOS_Array_Brackets::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Form::KOS_init_with_context(context);
  KOS_array_brackets_class_setup(1);
  return this;
}

KOS_Node *KOS_Array_Brackets::KOS_name_before_brackets() {
  KOS_Node *prefix = KOS_prefix();
  auto *part = dynamic_cast<KOS_Expression *>(prefix);
  if (!part || dynamic_cast<KOS_Token *>(prefix)) return prefix;
  for (uint32_t i = 0; i < part->KOS_subnodes->length; ++i) {
    auto *node = dynamic_cast<KOS_Node *>(part->KOS_subnodes->elements[i]);
    if (node && node->get_KOS_node_class() != KOS_NODE_FILLER) return node;
  }
  return nullptr;
}

KOS_Node_Protocol *KOS_Array_Brackets::KOS_declare_in_composition(RTK_Type_Composition *composition) {
  if (!composition) return nullptr;
  composition->RTK_add_resultant_type(RTK_type_pointer);
  KOS_Node *name = KOS_name_before_brackets();
  KOS_Node_Protocol *symbol = name ? name->KOS_declarator_identifier(this) : nullptr;
  KOF_string_append(composition->RTK_pattern, '[');
  KOF_string_append(composition->RTK_pattern, ']');
  return symbol;
}

KOS_Node_Protocol *KOS_Array_Brackets::KOS_declarator_identifier(KOS_Node_Protocol *node) {
  KOS_Node *name = KOS_name_before_brackets();
  return name ? name->KOS_declarator_identifier(node) : nullptr;
}

ZQ_DEFINE_CLASS(KOS_Array_Brackets, KOS_Form, {}, {})

extern "C" void KOS_array_brackets_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Array_Brackets>(mode);
}
