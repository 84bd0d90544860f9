/*
 * Builds the types made of components: plain composites, classes and method signatures. A
 * composite keeps names, types and offsets in lists filled in component order, with a byte size
 * that grows as components are added. Class types are found or entered by name in the type
 * database of the node's context, either as a mere reference or as a declaration. A method type is
 * made from a prototype, with the return type as component 0 and the arguments after it. The class
 * code on a type is what the look-ups test before they cast it, so the initialisers set it again
 * after their base class has run.
 */
#include "script/core/rtk_type_composite.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_node_protocol.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type_database.h"

#include <cstring>

namespace {
// One flag for each class, so that setting up one does not mark the others as done.
std::once_flag g_composite_setup, g_class_setup, g_method_setup;

// The cast is unchecked: the array may hold nothing but types or nulls.
RTK_Type *component_type_at(KOF_Object_Array *types, uint32_t index) {
  return static_cast<RTK_Type *>(types->elements[index]);
}

// The first class type of that name that was declared (not named by
// reference only); nil when none.
RTK_Type_Class *declared_class_named(RTK_Type_Database *database, KOF_String *name) {
  KOF_Object_Array *types = database->RTK_base_type_array;
  for (uint32_t i = 0; i < types->length; ++i) {
    // The cast passes over plain types such as int, which sit in the same array, and null entries.
    auto *type = dynamic_cast<RTK_Type_Class *>(types->elements[i]);
    if (type && !type->RTK_by_reference_only && type->RTK_has_name(name->characters, name->length))
      return type;
  }
  return nullptr;
}
}  // namespace

// ---- Composite ----

RTK_Type_Composite *RTK_Type_Composite::KOF_init() {
  // The base initialiser comes first because it leaves the code at unknown, which is replaced by
  // other below.
  RTK_Type::KOF_init();
  RTK_type_composite_class_setup(1);
  // The lists are created just when they are missing, so a repeated call keeps the components
  // already added.
  if (!RTK_component_names) {
    RTK_component_names = (new KOF_String_List)->KOF_init_with_capacity(12);
    RTK_component_types = (new KOF_Object_Array)->KOF_init_with_capacity(12);
    // Set while the array is still empty, so that the appended types all come under this mode.
    RTK_component_types->set_KOF_ownership_mode(0);
    RTK_component_offsets = (new KOF_Unsigned_Array)->KOF_init_with_capacity(12);
  }
  RTK_r_type = RTK_R_OTHER;
  return this;
}

RTK_Type_Composite::~RTK_Type_Composite() {
  ZQ_RELEASE(RTK_component_names);
  ZQ_RELEASE(RTK_component_types);
  ZQ_RELEASE(RTK_component_offsets);
}

// The base version calls the virtual KOF_init, which creates the three lists, and then copies the
// source's code; that is why the code is set again here. A source that is not a composite, or is
// null, leaves the lists empty.
RTK_Type *RTK_Type_Composite::RTK_init_base_type_from_type(RTK_Type *type) {
  RTK_Type::RTK_init_base_type_from_type(type);
  RTK_r_type = RTK_R_OTHER;
  auto *other = dynamic_cast<RTK_Type_Composite *>(type);
  if (!other) return this;
  // Appends directly instead of through RTK_add_component_named: the base class has already copied
  // the byte size, and adding the components' sizes again would turn 12 into 24. The component
  // types themselves are shared with the source, not duplicated.
  for (uint32_t i = 0; i < other->RTK_component_types->length; ++i) {
    if (i < other->RTK_component_names->length) {
      KOF_String *name = static_cast<KOF_String *>(other->RTK_component_names->elements[i]);
      RTK_component_names->KOF_append_c_string(name->KOF_c_string());
    }
    KOF_object_array_append(RTK_component_types, other->RTK_component_types->elements[i]);
    if (i < other->RTK_component_offsets->length)
      KOF_unsigned_array_append(RTK_component_offsets, other->RTK_component_offsets->elements[i]);
  }
  return this;
}

// Equality is structural: the same number of components with equal types in the same order. Names,
// offsets and codes play no part, so a composite of int x and double y equals one of int a and
// double b, and two without components are equal.
uint8_t RTK_Type_Composite::RTK_is_equal_to_type(RTK_Type *type) {
  auto *other = dynamic_cast<RTK_Type_Composite *>(type);
  if (!other) return 0;
  if (other->RTK_component_types->length != RTK_component_types->length) return 0;
  for (uint32_t i = 0; i < RTK_component_types->length; ++i) {
    RTK_Type *mine = component_type_at(RTK_component_types, i);
    RTK_Type *theirs = component_type_at(other->RTK_component_types, i);
    // Settles shared types without a deeper comparison, and also pairs in which both are null.
    if (mine == theirs) continue;
    // A null on one side alone means unequal. The virtual call lets nested composites be compared
    // by their own components.
    if (!mine || !theirs || !mine->RTK_is_equal_to_type(theirs)) return 0;
  }
  return 1;
}

// The first match wins when names repeat. A null or unmatched name answers the marker
// RTK_type_none, not null, so callers have to test for the marker; a matching component whose type
// was null still answers null.
RTK_Type *RTK_Type_Composite::RTK_component_type_named(KOF_String *name) {
  if (name) {
    for (uint32_t i = 0; i < RTK_component_names->length && i < RTK_component_types->length; ++i) {
      KOF_String *component = static_cast<KOF_String *>(RTK_component_names->elements[i]);
      if (component->length == name->length &&
          (name->length == 0 || std::memcmp(component->characters, name->characters, name->length) == 0))
        return component_type_at(RTK_component_types, i);
    }
  }
  return RTK_type_none;
}

void RTK_Type_Composite::RTK_add_component_named(const char *characters, uint32_t length,
                                                 RTK_Type *type) {
  RTK_component_names->KOF_append_c_string(KOF_C_String{characters, length});
  KOF_object_array_append(RTK_component_types, type);
  // The offset is the size before this component is added, so it must be stored ahead of the next
  // line. Starting empty, int and then double get offsets 0 and 4 and the size ends at 12. A null
  // type takes up no bytes.
  KOF_unsigned_array_append(RTK_component_offsets, RTK_byte_size);
  if (type) RTK_byte_size += type->RTK_byte_size;
}

void RTK_Type_Composite::RTK_add_components_using_symbols(KOF_Object_Array *symbols) {
  if (!symbols) return;
  for (uint32_t i = 0; i < symbols->length; ++i) {
    auto *symbol = dynamic_cast<KOS_Node_Protocol *>(symbols->elements[i]);
    // Elements that are not nodes are skipped, while a node without a token string still becomes a
    // component with an empty name.
    if (!symbol) continue;
    KOF_String *name = symbol->get_KOS_token_string();
    RTK_add_component_named(name ? name->characters : "", name ? name->length : 0,
                            symbol->get_KOS_type());
  }
}

ZQ_DEFINE_CLASS(RTK_Type_Composite, RTK_Type, {}, {})

// ---- Class ----

RTK_Type_Class *RTK_Type_Class::RTK_init_with_name(KOF_String *name) {
  // Initialises the composite part first, because that sets the code to other; the class code
  // below has to replace it. A null name leaves the name and pattern empty.
  KOF_init();
  RTK_type_class_class_setup(1);
  if (name) {
    RTK_name->KOF_string_copy_from(name);
    RTK_pattern->KOF_string_copy_from(name);
  }
  RTK_byte_size = 0;
  RTK_arithmetic_type = 0;
  RTK_r_type = RTK_R_CLASS;
  RTK_by_reference_only = 0;
  return this;
}

RTK_Type *RTK_Type_Class::RTK_init_base_type_from_type(RTK_Type *type) {
  RTK_Type_Composite::RTK_init_base_type_from_type(type);
  // The composite version has just set the code to other, and the look-ups below would no longer
  // take the copy for a class.
  RTK_r_type = RTK_R_CLASS;
  if (auto *other = dynamic_cast<RTK_Type_Class *>(type))
    RTK_by_reference_only = other->RTK_by_reference_only;
  return this;
}

void RTK_Type_Class::RTK_update_using_class_block(KOS_Node_Protocol *) {}

// Serves a mention of a class, which may come before its declaration. An unknown name is entered
// as a by-reference-only type, so that a second mention finds this entry instead of adding
// another.
RTK_Type_Class *RTK_Type_Class::RTK_base_type_using_token(KOS_Node_Protocol *token) {
  if (!token) return nullptr;
  KOM_Context_State *context = token->get_KOS_context();
  KOF_String *name = token->get_KOS_token_string();
  if (!context || !context->RTK_type_database || !name) return nullptr;
  RTK_Type *found = context->RTK_type_database->RTK_type_with_name(name);
  if (found) {
    // The static cast relies on the class code being carried by RTK_Type_Class objects alone.
    if (found->RTK_r_type == RTK_R_CLASS) return static_cast<RTK_Type_Class *>(found);
    // Reached when the name belongs to another kind of type, such as a class called "int": the
    // fault is reported and nil is returned.
    KOM_compiler_fault(context, "Class name is already used for another type",
                       KOM_SEVERITY_ALGORITHM_ERROR, nullptr, token,
                       ZQ_SEL("RTK_base_type_using_token:"));
    return nullptr;
  }
  auto *type = (new RTK_Type_Class)->RTK_init_with_name(name);
  type->RTK_by_reference_only = 1;
  context->RTK_type_database->RTK_append_base_type(type);
  return type;
}

// Serves the declaration itself. A missing block, context or database answers nil without a fault,
// whereas a missing name or a name held by a non-class type is reported first.
RTK_Type_Class *RTK_Type_Class::RTK_base_type_using_class_block(KOS_Node_Protocol *block) {
  if (!block) return nullptr;
  KOM_Context_State *context = block->get_KOS_context();
  if (!context || !context->RTK_type_database) return nullptr;
  const ZQ_Selector selector = ZQ_SEL("RTK_base_type_using_class_block:");
  KOS_Node_Protocol *token = block->get_KOS_class_name_token();
  KOF_String *name = token ? token->get_KOS_token_string() : nullptr;
  if (!name) {
    KOM_compiler_fault(context, "class_name_token nil on class type insertion",
                       KOM_SEVERITY_ALGORITHM_ERROR, nullptr, block, selector);
    return nullptr;
  }
  RTK_Type *found = context->RTK_type_database->RTK_type_with_name(name);
  if (found && found->RTK_r_type != RTK_R_CLASS) {
    KOM_compiler_fault(context, "Class name is already used for another type",
                       KOM_SEVERITY_ALGORITHM_ERROR, nullptr, block, selector);
    return nullptr;
  }
  // The look-up by name finds a by-reference-only entry ahead of the
  // declared type made after it; a second declaration must still find the
  // declared one, not add a third entry.
  RTK_Type_Class *declared = found ? declared_class_named(context->RTK_type_database, name) : nullptr;
  // A repeated declaration is reported, yet the existing type is returned, so the caller still has
  // a type to work with.
  if (declared) {
    KOM_compiler_fault(context, "Class name token name has already been used.",
                       KOM_SEVERITY_ERROR, token, block, selector);
    return declared;
  }
  // RTK_init_with_name leaves RTK_by_reference_only at 0, which is how declared_class_named
  // recognises this entry when the name is declared again.
  auto *type = (new RTK_Type_Class)->RTK_init_with_name(name);
  context->RTK_type_database->RTK_append_base_type(type);
  return type;
}

ZQ_DEFINE_CLASS(RTK_Type_Class, RTK_Type_Composite, {}, {})

// ---- Method ----

RTK_Type_Method *RTK_Type_Method::RTK_init_from_method_prototype(KOS_Node_Protocol *prototype) {
  // A null prototype gives a method type with no name and no components.
  KOF_init();
  RTK_type_method_class_setup(1);
  RTK_r_type = RTK_R_OTHER;
  if (!prototype) return this;
  if (KOF_String *selector = prototype->KOS_prototype_selector_string()) {
    RTK_name->KOF_string_copy_from(selector);
    RTK_pattern->KOF_string_copy_from(selector);
  }
  // The result becomes component 0 under an empty name, even when it is null, so that
  // RTK_return_type can read a fixed position. The byte size includes it: a long result with one
  // int argument makes 12.
  RTK_Type *result = prototype->KOS_prototype_return_type();
  RTK_component_names->KOF_append_c_string(KOF_C_String{"", 0});
  KOF_object_array_append(RTK_component_types, result);
  if (result) RTK_byte_size += result->RTK_byte_size;
  KOF_Object_Array *arguments = prototype->KOS_prototype_arguments();
  // A null argument list counts as no arguments.
  for (uint32_t i = 0; arguments && i < arguments->length; ++i) {
    auto *argument = dynamic_cast<KOS_Node_Protocol *>(arguments->elements[i]);
    KOS_Node_Protocol *label = argument ? argument->KOS_argument_label_node() : nullptr;
    KOS_Node_Protocol *type_node = argument ? argument->KOS_argument_type_node() : nullptr;
    KOF_String *label_text = label ? label->get_KOS_token_string() : nullptr;
    // Added even when the label or the type node is missing, which keeps argument i at component i
    // + 1.
    RTK_add_component_named(label_text ? label_text->characters : "",
                            label_text ? label_text->length : 0,
                            type_node ? type_node->get_KOS_type() : nullptr);
  }
  return this;
}

// Null either because the type was made without a prototype and has no components, or because the
// prototype gave no return type.
RTK_Type *RTK_Type_Method::RTK_return_type() {
  return RTK_component_types->length ? component_type_at(RTK_component_types, 0) : nullptr;
}

ZQ_DEFINE_CLASS(RTK_Type_Method, RTK_Type_Composite, {}, {})

extern "C" void RTK_type_composite_class_setup(uint32_t mode) {
  // These three setups pass no callback, as there is nothing to prebuild for the composite
  // classes; the system types come from RTK_Type's own setup.
  KOM_class_setup_once(mode, g_composite_setup, nullptr);
}
extern "C" void RTK_type_class_class_setup(uint32_t mode) {
  KOM_class_setup_once(mode, g_class_setup, nullptr);
}
extern "C" void RTK_type_method_class_setup(uint32_t mode) {
  KOM_class_setup_once(mode, g_method_setup, nullptr);
}
