/*
 * Builds, types, writes and evaluates operator nodes. The factory picks a class by operator kind
 * and returns an operation without subnodes; once these are added in source order,
 * KOS_resolve_type binds the operands and chooses converters, a result function and a result type.
 * Evaluation passes values through the thread's current register, where the code RTK_R_ERROR marks
 * failure. A binary operation sorts its operands on its first run and then tries a typed program
 * for int and double work, falling back to the general path when that does not run. Operations
 * share one table of classes, filled once.
 */
#include "script/parser/kos_operation.h"

#include "script/parser/kos_block_classes.h"
#include "script/parser/internal/kos_variable_read.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_type.h"
#include "script/parser/kos_block_classes.h"
#include "script/core/xbi_context.h"
#include "script/core/kos_storage_frame.h"
#include "script/parser/kos_comparison.h"
#include "script/parser/kos_constant.h"
#include "script/parser/kos_expression.h"
#include "script/parser/kos_function_call.h"
#include "script/parser/kos_token.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/internal/kos_typed_program.h"

#include <atomic>
#include <cstring>

namespace {

// The class of each operator kind 6 to 51, by name (a kind whose class is
// not loaded gets the base of its span), and the message that stands for
// the operator in a message-send translation.
struct Operation_Class_Entry {
  const char *class_name;
  // A trailing colon means that the message takes an argument; the translation writes the right
  // operand directly after it.
  const char *message_name;
};
// The position is the kind minus 6, so the order must follow the operator kinds: kind 21 is entry
// 15, KOS_OP_Add. An entry inserted in the middle would shift the classes of all later kinds.
const Operation_Class_Entry KOS_operation_class_names[46] = {
    {"KOS_OP_Direct_Select", "KOF_direct_select:"},
    {"KOS_OP_Indirect_Select", "KOF_indirect_select:"},
    {"KOS_OP_Post_Decrement", "KOF_post_decrement"},
    {"KOS_OP_Post_Increment", "KOF_post_increment"},
    {"KOS_OP_Pre_Decrement", "KOF_pre_decrement"},
    {"KOS_OP_Pre_Increment", "KOF_pre_increment"},
    {"KOS_OP_Bitwise_Not", "KOF_bitwise_not"},
    {"KOS_OP_Logical_Not", "KOF_logical_not"},
    {"KOS_OP_Arithmetic_Negate", "KOF_arithmetic_negate"},
    {"KOS_OP_Address_Of", "KOF_address_of"},
    {"KOS_OP_Indirection", "KOF_indirection"},
    {"KOS_OP_Remainder", "KOF_remainder_with:"},
    {"KOS_OP_Divide", "KOF_divide_with:"},
    {"KOS_OP_Multiply", "KOF_multiply_with:"},
    {"KOS_OP_Subtract", "KOF_subtract_with:"},
    {"KOS_OP_Add", "KOF_add_with:"},
    {"KOS_OP_Shift_Right", "KOF_shift_right_with:"},
    {"KOS_OP_Shift_Left", "KOF_shift_left_with:"},
    {"KOS_OP_Greater_Than", "KOF_greater_than:"},
    {"KOS_OP_Less_Than", "KOF_less_than:"},
    {"KOS_OP_Greater_Than_Equal_To", "KOF_greater_than_equal_to:"},
    {"KOS_OP_Less_Than_Equal_To", "KOF_less_than_equal_to:"},
    {"KOS_OP_Not_Equal_To", "KOF_not_equal_to:"},
    {"KOS_OP_Equals_To", "KOF_equals_to:"},
    {"KOS_OP_Bitwise_And", "KOF_bitwise_and_with:"},
    {"KOS_OP_Bitwise_Xor", "KOF_bitwise_xor_with:"},
    {"KOS_OP_Bitwise_Or", "KOF_bitwise_or_with:"},
    {"KOS_OP_Logical_And", "KOF_logical_and_with:"},
    {"KOS_OP_Logical_Or", "KOF_logical_or_with:"},
    {"", ""},  // "?" and ":" of the conditional
    {"", ""},
    {"KOS_OP_Assign", "KOF_assign_from:"},
    {"KOS_OP_Assign_Add", "KOF_assign_add_from:"},
    {"KOS_OP_Assign_Subtract", "KOF_assign_subtract_from:"},
    {"KOS_OP_Assign_Multiply", "KOF_assign_multiply_from:"},
    {"KOS_OP_Assign_Divide", "KOF_assign_divide_from:"},
    {"KOS_OP_Assign_Remainder", "KOF_assign_remainder_from:"},
    {"KOS_OP_Assign_Bitwise_Or", "KOF_assign_bitwise_or_from:"},
    {"KOS_OP_Assign_Bitwise_Xor", "KOF_assign_bitwise_xor_from:"},
    {"KOS_OP_Assign_Bitwise_And", "KOF_assign_bitwise_and_from:"},
    {"KOS_OP_Assign_Shift_Right", "KOF_assign_shift_right_from:"},
    {"KOS_OP_Assign_Shift_Left", "KOF_assign_shift_left_from:"},
    {"KOS_OP_Evaluate", "KOF_evaluate"},
    {"KOS_OP_Type_Conversion", "KOF_type_conversion"},
    {"KOS_OP_Size_Of", "KOF_size_of"},
    {"KOS_OP_Associate", "KOF_associate_with:"},
};

// Guards g_classes for both KOS_operation_class_for_kind and KOS_prepare_operation_class. The
// table is filled a single time, so a class loaded afterwards is not picked up.
std::once_flag g_classes_once;
ZQ_Class *g_classes[46] = {};

// Looks each class up by name and falls back by the number of operands: span 1 gives the unary
// base, 2 the binary base and any other KOS_Operation. It must not create an operation itself,
// since that node's initialiser would enter the same call_once again.
void KOS_resolve_operation_classes() {
  for (uint32_t i = 0; i < 46; ++i) {
    const char *name = KOS_operation_class_names[i].class_name;
    ZQ_Class *cls = name[0] ? KOF_class_from_name(name) : nullptr;
    // A class found by name is also dropped when it does not derive from KOS_Operation, because
    // the factory casts the new object to that type without a check.
    if (!cls || !cls->KOF_is_subclass_of_class(KOS_Operation::KOF_class_record())) {
      // The syntax table is indexed by the kind itself, hence the 6 added back.
      const uint32_t span = KOS_syntax_kind_table[i + 6].span;
      cls = span == 1 ? KOS_Unary_Operation::KOF_class_record()
            : span == 2 ? KOS_Binary_Operation::KOF_class_record()
                        : KOS_Operation::KOF_class_record();
    }
    g_classes[i] = cls;
  }
}

// An operand can answer success and still leave the error code in the register, so evaluation
// tests both.
bool is_error(XBI_Context *thread) { return thread->XBI_current_register->RTK_register_type == RTK_R_ERROR; }

}  // namespace

// ---- Operation ----

KOS_Operation *KOS_Operation::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Node::KOS_init_with_context(context);
  KOS_operation_class_setup(1);
  // Set after the inherited initialiser, which makes the node a plain one.
  KOS_node_class = KOS_NODE_CONTAINER;
  KOS_operator_position = 0;
  KOS_evaluates_by_subclass = 0;
  // An operation initialised twice keeps its array and the nodes in it. The destructor releases
  // the elements by hand, so the array must not release them as well; the ownership mode set here
  // goes with that.
  if (!KOS_subnodes) {
    KOS_subnodes = (new KOF_Object_Array)->KOF_init_with_capacity(4);
    KOS_subnodes->set_KOF_ownership_mode(0);
  }
  return this;
}

KOS_Operation::~KOS_Operation() {
  if (KOS_subnodes) {
    // The elements are reached through the array, so they are released before it. The bound
    // operand fields point at these same nodes and are not released separately.
    for (uint32_t i = 0; i < KOS_subnodes->length; ++i)
      if (KOS_subnodes->elements[i]) KOS_subnodes->elements[i]->KOF_release();
    KOS_subnodes->KOF_release();
  }
  ZQ_RELEASE(normal_form);
}

// No retain is made here, yet the destructor releases each element, so the caller hands its
// reference over. The node's parent is not changed, and the operand fields stay unset until the
// type is resolved.
void KOS_Operation::KOS_add_subnode(KOS_Node_Protocol *node) {
  if (node) KOF_object_array_append(KOS_subnodes, node);
}

// Operands should arrive here already resolved. One that was never asked is resolved now and
// reported even on success; the first failure ends the loop with 0. An answer of 1 does not mean
// that all types are set, since operands that were tried earlier and stayed deferred are passed
// over.
uint8_t KOS_Operation::KOS_resolve_operand_types() {
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    auto *node = dynamic_cast<KOS_Node *>(KOS_subnodes->elements[i]);
    // A node resolved before (and left deferred by its own fault) is not
    // asked again.
    if (!node || node->KOS_type != RTK_type_deferred || node->KOS_resolution_tried) continue;
    const ZQ_Selector selector = ZQ_SEL("KOS_resolve_operand_types");
    if (node->KOS_resolve_type_once()) {
      KOM_compiler_fault(KOS_context,
                         "COMPATIBILITY OPERATION: Resolved the operand type when it should have been "
                         "resolved at a higher precedence level in precedence related processing.",
                         KOM_SEVERITY_CRITICAL, node, this, selector);
    } else {
      KOM_compiler_fault(KOS_context,
                         "COMPATIBILITY OPERATION: Unable to resolve the operand type when it should have "
                         "been resolved at a higher precedence level in precedence related processing.",
                         KOM_SEVERITY_CRITICAL, node, this, selector);
      return 0;
    }
  }
  return 1;
}

// The position counts all subnodes, fillers included. A position past the end, as in an operation
// that is still empty, gives null.
KOS_Node_Protocol *KOS_Operation::KOS_operator_token() {
  return KOS_operator_position < KOS_subnodes->length
             ? dynamic_cast<KOS_Node_Protocol *>(KOS_subnodes->elements[KOS_operator_position])
             : nullptr;
}

// Fallback for a class without typing of its own. It answers 1 whatever the operands answered and
// leaves a deferred type deferred, so the answer alone says nothing about the type.
uint8_t KOS_Operation::KOS_resolve_type() {
  if (KOS_type == RTK_type_deferred) {
    KOM_compiler_fault(KOS_context, "Operation Needs to be subclassed.", KOM_SEVERITY_CRITICAL, KOS_operator_token(),
                       this, ZQ_SEL("KOS_resolve_type"));
  }
  KOS_resolve_operand_types();
  return 1;
}

// Sets the error code as well as answering 0, so callers that look at either one see the failure.
uint8_t KOS_Operation::KOS_execute_node_with_thread(XBI_Context *thread) {
  KOM_runtime_fault(KOS_context, "Needs to be defined in a subclass.", KOM_SEVERITY_CRITICAL, nullptr, this,
                    ZQ_SEL("KOS_execute_node_with_thread:"));
  thread->XBI_current_register->RTK_register_type = RTK_R_ERROR;
  return 0;
}

// The writer is a pointer to a virtual method, so each operand's own override runs. One loop can
// therefore serve the source, straight, interface and implementation texts.
void KOS_Operation::write_operands(KOF_String *output, void (KOS_Node::*writer)(KOF_String *)) {
  // A binary operation puts a blank before and after its operator as its
  // two space flags say.
  auto *binary = dynamic_cast<KOS_Binary_Operation *>(this);
  KOS_Node *previous = nullptr;
  uint32_t previous_index = 0;
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    auto *node = dynamic_cast<KOS_Node *>(KOS_subnodes->elements[i]);
    // Fillers are skipped without becoming the previous node, so spacing is decided between
    // neighbours that are really written.
    if (!node || node->KOS_node_class == KOS_NODE_FILLER) continue;
    if (previous) {
      bool blank;
      // For a, +, b with the operator at index 1, the step at index 1 uses the flag for the blank
      // before and the step at index 2 the flag for the blank after. The previous index is stored
      // because a skipped filler may lie between them.
      if (binary && i == KOS_operator_position) {
        blank = binary->KOS_space_before_operator != 0;
      } else if (binary && previous_index == KOS_operator_position) {
        blank = binary->KOS_space_after_operator != 0;
      } else {
        const uint32_t after = previous->get_KOS_trailing_spacing(), before = node->get_KOS_leading_spacing();
        // Two word edges need a blank or they would run together; a word edge beside an edge
        // without spacing needs none. Inside a binary operation any pair that does not touch the
        // operator is also parted by a blank.
        blank = after == KOS_SPACING_ALWAYS || before == KOS_SPACING_ALWAYS ||
                (after == KOS_SPACING_WORD && before == KOS_SPACING_WORD) || binary;
      }
      if (blank) output->KOF_append_characters_length(" ", 1);
    }
    (node->*writer)(output);
    previous = node;
    previous_index = i;
  }
}

void KOS_Operation::KOS_write_source_text(KOF_String *output) { write_operands(output, &KOS_Node::KOS_write_source_text); }
void KOS_Operation::KOS_write_straight_text(KOF_String *output) {
  write_operands(output, &KOS_Node::KOS_write_straight_text);
}
void KOS_Operation::KOS_write_interface_text(KOF_String *output) {
  write_operands(output, &KOS_Node::KOS_write_interface_text);
}
void KOS_Operation::KOS_write_implementation_text(KOF_String *output) {
  write_operands(output, &KOS_Node::KOS_write_implementation_text);
}

// The normal forms of the operands and the operator, one blank between
// them, for unary and binary operations alike ("- x", "x ++", "a + b").
KOF_String *KOS_Operation::KOS_normal_form_string() {
  // The string is kept by the operation and refilled on each call, so a caller that needs the text
  // beyond the next call must copy it. The destructor releases it.
  if (!normal_form) normal_form = (new KOF_String)->KOF_init_with_capacity(32);
  normal_form->length = 0;
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    auto *node = dynamic_cast<KOS_Node *>(KOS_subnodes->elements[i]);
    if (!node || node->KOS_node_class == KOS_NODE_FILLER) continue;
    KOF_String *part = node->KOS_normal_form_string();
    // Parts without text are passed over before the blank is added, so they leave no double or
    // leading blanks.
    if (!part || !part->length) continue;
    if (normal_form->length) normal_form->KOF_append_characters_length(" ", 1);
    normal_form->KOF_append_characters_length(part->characters, part->length);
  }
  return normal_form;
}

// Searches from the node's own class up through its superclasses, so a class derived from
// KOS_OP_Add without an entry of its own still answers KOF_add_with:. The nearest class with an
// entry wins.
KOF_C_String KOS_Operation::KOS_operation_message_name() {
  for (const ZQ_Class *cls = get_KOF_class(); cls; cls = cls->superclass)
    for (const Operation_Class_Entry &entry : KOS_operation_class_names)
      if (entry.class_name[0] && std::strcmp(entry.class_name, cls->name) == 0)
        return {entry.message_name, uint32_t(std::strlen(entry.message_name))};
  // The length is written by hand and leaves out the terminator; it must change together with the
  // text.
  return {"KOF_needs_binary_operator:", 26};
}

// Kind 6 reads entry 0 and kind 51 entry 45; anything outside that range gets KOS_Operation. The
// call_once comes first so that the table is filled even when no operation has been made yet.
ZQ_Class *KOS_Operation::KOS_operation_class_for_kind(uint32_t kind) {
  std::call_once(g_classes_once, &KOS_resolve_operation_classes);
  return kind >= 6 && kind <= 51 ? g_classes[kind - 6] : KOS_Operation::KOF_class_record();
}

// The nodes are examined just for a truncated statement and are not added, so the caller must fill
// the new operation and set its operator position. A null answer means that the statement was
// truncated.
KOS_Operation *KOS_Operation::KOS_operation_for_nodes_kind_parent(KOF_Object_Array *nodes, uint32_t kind,
                                                                  KOS_Node_Protocol *parent) {
  KOM_Context_State *context = parent ? parent->get_KOS_context() : nullptr;
  auto *last = nodes && nodes->length ? dynamic_cast<KOS_Node *>(nodes->elements[nodes->length - 1]) : nullptr;
  const ZQ_Selector selector = ZQ_SEL("KOS_operation_for_nodes:kind:parent:");
  // A terminator as the last node means that the statement ended before the operator got its
  // operand.
  if (last && last->KOS_syntax_kind == KOS_SK_STATEMENT_TERMINATOR) {
    KOM_compiler_fault(context, "Operation truncated statement.", KOM_SEVERITY_ALGORITHM_ERROR, last, nullptr,
                       selector);
    return nullptr;
  }
  // Reported but not fatal here: the kind still gets a plain KOS_Operation, which reports again
  // when it is resolved or run.
  if (kind < 6 || kind > 51)
    KOM_compiler_fault(context, "Dynamic operation classes not yet supported.", KOM_SEVERITY_CRITICAL, nullptr,
                       nullptr, selector);
  ZQ_Class *cls = KOS_operation_class_for_kind(kind);
  auto *operation = static_cast<KOS_Operation *>(cls->KOF_alloc());
  operation->KOS_init_with_parent(parent);
  // Set after initialisation, which writes its own default syntax kind.
  operation->KOS_syntax_kind = kind;
  return operation;
}

ZQ_DEFINE_CLASS(KOS_Operation, KOS_Node, {}, {})

// ---- Binary ----

KOS_Binary_Operation *KOS_Binary_Operation::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Operation::KOS_init_with_context(context);
  KOS_binary_operation_class_setup(1);
  KOS_left_operand = KOS_right_operand = nullptr;
  KOS_left_converter = KOS_right_converter = nullptr;
  KOS_result_function = nullptr;
  // By default a binary operator is written with a blank on both sides, as in a + b.
  KOS_space_before_operator = KOS_space_after_operator = 1;
  return this;
}

// When both operands carry the translator's type code, the operation becomes a message send
// followed by the left operand, whose value the comma expression takes. For a += b the text is ([a
// KOF_assign_add_from:b], a). Operands are bound by KOS_resolve_type, so before that the ordinary
// operand text is written.
void KOS_Binary_Operation::KOS_write_implementation_text(KOF_String *output) {
  constexpr int32_t k_translator_code = 20;
  auto carries_code = [](KOS_Node *operand) {
    return operand && operand->KOS_type && operand->KOS_type->RTK_r_type == k_translator_code;
  };
  if (!output || !carries_code(KOS_left_operand) || !carries_code(KOS_right_operand)) {
    KOS_Operation::KOS_write_implementation_text(output);
    return;
  }
  auto append_token = [output](KOS_Node *operand) {
    // An operand without token text adds nothing.
    if (KOF_String *text = operand->get_KOS_token_string())
      output->KOF_append_characters_length(text->characters, text->length);
  };
  const KOF_C_String message = KOS_operation_message_name();
  output->KOF_append_characters_length("([", 2);
  append_token(KOS_left_operand);
  output->KOF_append_characters_length(" ", 1);
  output->KOF_append_characters_length(message.char_c_array, message.length);
  append_token(KOS_right_operand);
  output->KOF_append_characters_length("], ", 3);
  append_token(KOS_left_operand);
  output->KOF_append_characters_length(")", 1);
}

// The first and last subnodes become the operands, and what lies between is not looked at. With a
// single subnode both ends are the same node, which is reported as a missing operand; an empty
// array fails without a report.
bool KOS_Binary_Operation::KOS_bind_operands() {
  if (KOS_subnodes->length == 0) return false;
  KOS_left_operand = dynamic_cast<KOS_Node *>(KOS_subnodes->elements[0]);
  KOS_right_operand = dynamic_cast<KOS_Node *>(KOS_subnodes->elements[KOS_subnodes->length - 1]);
  if (!KOS_left_operand || KOS_left_operand == KOS_right_operand) {
    KOM_compiler_fault(KOS_context, "Missing operand.", KOM_SEVERITY_ALGORITHM_ERROR, KOS_left_operand, this,
                       ZQ_SEL("KOS_resolve_type"));
    return false;
  }
  return true;
}

// A class that answers null for a common type does not support it; resolution then reports the
// operation and leaves its type deferred.
KOS_Binary_Result_Function KOS_Binary_Operation::KOS_result_function_for(int32_t) { return nullptr; }

// The result takes the operands' common type, and is asked for here once a result function has
// been found. A class with another result type, such as an int answer for doubles, has to replace
// this.
RTK_Type *KOS_Binary_Operation::KOS_result_type_for(int32_t common_u_type) {
  return RTK_Type::RTK_type_from_u_type(common_u_type);
}

// Finds the common type of both operands, then the converters and the function that computes in
// that type. An operator without a function is reported but still answers 1; its type stays
// deferred and running it reports again.
uint8_t KOS_Binary_Operation::KOS_resolve_type() {
  if (KOS_type != RTK_type_deferred) return 1;
  // Compares the exact class, so just the fallback for operators without a class of their own
  // stops here. The context decides whether checking goes on.
  if (get_KOF_class() == KOS_Binary_Operation::KOF_class_record()) {
    KOM_compiler_fault(KOS_context, "Operation Needs to be subclassed.", KOM_SEVERITY_CRITICAL, KOS_operator_token(),
                       this, ZQ_SEL("KOS_resolve_type"));
    return KOS_check_fault_answer();
  }
  if (!KOS_resolve_operand_types()) return 0;
  if (!KOS_bind_operands()) return 0;
  RTK_Type *left = KOS_left_operand->KOS_type, *right = KOS_right_operand->KOS_type;
  // An operand without a type counts as unknown, so the table lookups below still have a code to
  // work with.
  const uint32_t left_code = left ? uint32_t(left->RTK_r_type) : RTK_R_UNKNOWN;
  const uint32_t right_code = right ? uint32_t(right->RTK_r_type) : RTK_R_UNKNOWN;
  const int32_t common = RTK_r_f_binary[RTK_u_type_of_code(left_code)][RTK_u_type_of_code(right_code)];
  // Each converter takes its own operand's code first and the other's second. A null converter
  // means that the value is used as it is.
  KOS_left_converter = RTK_conversion_function(left_code, right_code);
  KOS_right_converter = RTK_conversion_function(right_code, left_code);
  // Common types outside 1 to 9 have no result function and take the report below.
  KOS_Binary_Result_Function function = common >= 1 && common <= 9 ? KOS_result_function_for(common) : nullptr;
  if (function) {
    KOS_result_function = function;
    KOS_type = KOS_result_type_for(common);
  } else if (KOS_context) {
    if (KOS_Fault_List *list = KOS_context->get_KOM_compiler_faults())
      list->KOM_report_unresolved_binary_operation_selector(this, ZQ_SEL("KOS_resolve_type"));
  }
  return 1;
}

// Reached when KOS_evaluates_by_subclass is set; a class that sets the flag must supply this
// method.
uint8_t KOS_Binary_Operation::KOS_evaluate_by_subclass_with_thread(XBI_Context *thread) {
  KOM_runtime_fault(KOS_context, "Needs to be defined in a subclass.", KOM_SEVERITY_CRITICAL, nullptr, this,
                    ZQ_SEL("KOS_evaluate_by_subclass_with_thread:"));
  thread->XBI_current_register->RTK_register_type = RTK_R_ERROR;
  return 0;
}

// Called after the result function has left the error code in the register, so it has to report
// but not mark the failure again.
void KOS_Binary_Operation::KOS_report_failed_result(XBI_Context *thread) {
  thread->XBI_report_unresolved_binary_operation_thread(this, thread);
}

namespace {

// A plain variable's value, loaded as its evaluation loads it; NO when
// that evaluation must run instead (wider or unbound values, faults).
inline bool load_variable(const KOS_Common_Identifier *variable, RTK_Register *r) {
  uint32_t code;
  uint64_t word;
  // The code and word are filled in only when the read succeeds, so the register is left alone
  // otherwise.
  if (!KOS_read_plain_variable(variable, &code, &word)) return false;
  RTK_put_register(r, code, word);
  return true;
}

}  // namespace

// Sorts the operands once, on the first run. In 1 + x with a double x, the constant 1 is loaded
// and converted to 1.0 here and never converted again. Operands or converters exchanged later
// would not be noticed, because the prepared flag stays set.
void KOS_Binary_Operation::prepare_constant_operands() {
  auto kind_of = [](KOS_Node *operand, RTK_Converter converter, RTK_Register *value) -> uint8_t {
    if (auto *constant = dynamic_cast<KOS_Numeric_Constant *>(operand)) {
      // A constant that cannot be loaded is evaluated as an ordinary node, so its own fault
      // handling still applies at run time.
      if (!constant->KOS_load_value(value)) return KOS_OPERAND_NODE;
      if (converter) converter(value);
      return KOS_OPERAND_CONSTANT;
    }
    // The exact class is required, since a class derived from the identifier may evaluate in its
    // own way.
    if (operand && operand->get_KOF_class() == KOS_Common_Identifier::KOF_class_record()) return KOS_OPERAND_VARIABLE;
    return KOS_OPERAND_NODE;
  };
  left_kind_ = kind_of(KOS_left_operand, KOS_left_converter, &left_constant_);
  right_kind_ = kind_of(KOS_right_operand, KOS_right_converter, &right_constant_);
  operands_prepared_ = 1;
  // Must come last: it reads the operand kinds and converted constants stored above.
  prepare_typed_evaluation();
}

namespace {

// The relation has to stay the last value, because the comparison's own number is added to it to
// form the stored operator.
enum Typed_Operator : uint8_t {
  TYPED_NONE,
  TYPED_ADD,
  TYPED_SUBTRACT,
  TYPED_MULTIPLY,
  TYPED_DIVIDE,
  TYPED_REMAINDER,
  TYPED_RELATION,  // + the comparison's relation (KOS_Relation)
};

// The operator and code of a result function typed evaluation computes.
Typed_Operator typed_operator_of(KOS_Binary_Result_Function f, uint8_t *code) {
  struct Entry {
    KOS_Binary_Result_Function function;
    Typed_Operator op;
    uint8_t code;
  };
  // Matched by function address. Result functions for other types are not listed and go through
  // general evaluation, and there is no remainder entry for double.
  static const Entry k_entries[] = {
      {&ZQEX_rf_add_int, TYPED_ADD, RTK_R_INT},
      {&ZQEX_rf_subtract_int, TYPED_SUBTRACT, RTK_R_INT},
      {&ZQEX_rf_multiply_int, TYPED_MULTIPLY, RTK_R_INT},
      {&ZQEX_rf_divide_int, TYPED_DIVIDE, RTK_R_INT},
      {&ZQEX_rf_remainder_int, TYPED_REMAINDER, RTK_R_INT},
      {&ZQEX_rf_add_double, TYPED_ADD, RTK_R_DOUBLE},
      {&ZQEX_rf_subtract_double, TYPED_SUBTRACT, RTK_R_DOUBLE},
      {&ZQEX_rf_multiply_double, TYPED_MULTIPLY, RTK_R_DOUBLE},
      {&ZQEX_rf_divide_double, TYPED_DIVIDE, RTK_R_DOUBLE},
  };
  for (const Entry &entry : k_entries)
    if (entry.function == f) {
      *code = entry.code;
      return entry.op;
    }
  return TYPED_NONE;
}

// The node a "(" operand ")" block runs (its first subnode that is not a
// parenthesis token), and its index; nil when `node` is no such block.
KOS_Node *parenthesised_node(KOS_Node *node, uint32_t *index) {
  // Checks for the two exact block classes, which also makes the cast below valid, then for the
  // parenthesis flag, since a KOS_Block need not be a parenthesis.
  if (!node || (node->get_KOF_class() != KOS_Parenthesis_Block::KOF_class_record() &&
                node->get_KOF_class() != KOS_Block::KOF_class_record()))
    return nullptr;
  auto *block = static_cast<KOS_Block *>(node);
  if (!block->KOS_is_parenthesis) return nullptr;
  const ZQ_Class *grouping = KOS_Grouping_Token::KOF_class_record();
  // For (x) the opening token is index 0 and x is found at index 1. Empty parentheses give null,
  // and nodes after the first inner one are not looked at.
  for (uint32_t i = 0; i < block->KOS_subnodes->length; ++i) {
    auto *inner = static_cast<KOS_Node_Protocol *>(block->KOS_subnodes->elements[i]);
    if (inner && inner->get_KOF_class() != grouping) {
      *index = i;
      return dynamic_cast<KOS_Node *>(inner);
    }
  }
  return nullptr;
}

// The arithmetic classes, whose evaluation is the base class's own.
bool is_arithmetic_class(const ZQ_Class *cls) {
  // Tests for exact classes: a derived class could replace the evaluation, and a typed program
  // would then bypass it.
  return cls == KOS_OP_Add::KOF_class_record() || cls == KOS_OP_Subtract::KOF_class_record() ||
         cls == KOS_OP_Multiply::KOF_class_record() || cls == KOS_OP_Divide::KOF_class_record() ||
         cls == KOS_OP_Remainder::KOF_class_record();
}

// As with the arithmetic classes, a derived comparison does not count.
bool is_comparison_class(const ZQ_Class *cls) {
  return cls == KOS_OP_Less_Than::KOF_class_record() || cls == KOS_OP_Greater_Than::KOF_class_record() ||
         cls == KOS_OP_Less_Than_Equal_To::KOF_class_record() ||
         cls == KOS_OP_Greater_Than_Equal_To::KOF_class_record() || cls == KOS_OP_Equals_To::KOF_class_record() ||
         cls == KOS_OP_Not_Equal_To::KOF_class_record();
}

}  // namespace

// An operand qualifies when it reads as the operation's code, or as an
// int the double operation widens (the converter's own conversion).
bool KOS_Binary_Operation::describe_typed_operand(KOS_Node *operand, uint8_t kind, RTK_Converter converter,
                                                  const RTK_Register &constant, uint8_t code, Typed_Operand *out) {
  *out = Typed_Operand{};
  // The stored constant has already been converted, so comparing its code is enough and the
  // converter is not consulted.
  if (kind == KOS_OPERAND_CONSTANT) {
    out->kind = KOS_OPERAND_CONSTANT;
    out->code = uint8_t(constant.RTK_register_type);
    return constant.RTK_register_type == code;
  }
  uint32_t index = 0;
  KOS_Node *node = operand;
  // The inner node takes the block's place as the operand. The block, its subnode count and the
  // inner index are recorded beside it.
  if (KOS_Node *inner = parenthesised_node(operand, &index)) {
    out->parentheses = operand;
    out->parentheses_length = static_cast<KOS_Block *>(operand)->KOS_subnodes->length;
    out->parentheses_index = index;
    node = inner;
  }
  const RTK_Type *type = node->KOS_type;
  if (!type || (type->RTK_r_type != RTK_R_INT && type->RTK_r_type != RTK_R_DOUBLE)) return false;
  out->code = uint8_t(type->RTK_r_type);
  // A matching code must need no conversion. The one mismatch allowed is an int in a double
  // operation with exactly the int to double converter: an int x qualifies in x + 2.5, but a
  // double operand in an int operation does not.
  if (out->code == code ? converter != nullptr
                        : !(code == RTK_R_DOUBLE && converter == &ZQEX_convert_register_double_int))
    return false;
  out->node = node;
  if (node->get_KOF_class() == KOS_Common_Identifier::KOF_class_record()) {
    out->kind = KOS_OPERAND_VARIABLE;
    return true;
  }
  if (node->get_KOF_class() == KOS_Function_Call::KOF_class_record()) {
    // Its arguments are looked at when the typed program is built.
    auto *call = static_cast<KOS_Function_Call *>(node);
    out->kind = KOS_OPERAND_CALL;
    // A script call needs its function bound. Any other call must be a one or two argument math
    // function with a known address and a double result.
    if (call->KOS_function_kind == RTK_FUNCTION_SCRIPT) return call->KOS_script_function != nullptr;
    return out->code == RTK_R_DOUBLE && call->KOS_function_address &&
           (call->KOS_function_kind == RTK_FUNCTION_MATH_1 || call->KOS_function_kind == RTK_FUNCTION_MATH_2);
  }
  if (node->get_KOF_class() == KOS_OP_Arithmetic_Negate::KOF_class_record() ||
      node->get_KOF_class() == KOS_OP_Logical_Not::KOF_class_record()) {
    // Its operand is looked at when the typed program is built.
    auto *unary = static_cast<KOS_Unary_Operation *>(node);
    out->kind = KOS_OPERAND_UNARY;
    // A unary operand with a converter is refused, as is one whose type resolution found no
    // function or operand.
    return unary->KOS_result_function && unary->KOS_operand && !unary->KOS_converter;
  }
  auto *operation = dynamic_cast<KOS_Binary_Operation *>(node);
  // Comparisons are not accepted as inner operations, so (a < b) + 1 is evaluated generally. The
  // test against this node stops an operation from being described as its own operand.
  if (!operation || operation == this || !is_arithmetic_class(operation->get_KOF_class())) return false;
  out->kind = KOS_OPERAND_OPERATION;
  // The inner operation must itself qualify for typed evaluation in the type it was resolved to.
  return operation->typed_code() == out->code;
}

// The code 0 means that typed evaluation is not possible. It is set first and replaced on the last
// line, so each early return leaves the operation on the general path.
void KOS_Binary_Operation::prepare_typed_evaluation() {
  typed_code_ = 0;
  uint8_t code = 0, operand_code = 0;
  uint8_t op = typed_operator_of(KOS_result_function, &code);
  // Operand code and result code are kept apart because comparisons differ in them: 1.5 < 2.5 has
  // double operands and an int result. For arithmetic they are the same.
  operand_code = code;
  if (op != TYPED_NONE) {
    // Having a listed function is not enough: a class outside the arithmetic ones may use the same
    // function and do more than compute a value.
    if (!is_arithmetic_class(get_KOF_class())) return;
  } else {
    // Orderings and equalities of int or double operands answer an int.
    uint32_t compared = 0;
    KOS_Relation relation = KOS_RELATION_LESS;
    if (!KOS_comparison_relation_of(KOS_result_function, &relation, &compared) ||
        !is_comparison_class(get_KOF_class()))
      return;
    op = uint8_t(uint8_t(TYPED_RELATION) + uint8_t(relation));
    code = RTK_R_INT;
    operand_code = uint8_t(compared);
  }
  // The resolved type must agree with what the function yields, and a class that evaluates itself
  // must keep doing so.
  if (KOS_evaluates_by_subclass || !KOS_type || KOS_type->RTK_r_type != code) return;
  if (!describe_typed_operand(KOS_left_operand, left_kind_, KOS_left_converter, left_constant_, operand_code,
                              &left_typed_) ||
      !describe_typed_operand(KOS_right_operand, right_kind_, KOS_right_converter, right_constant_, operand_code,
                              &right_typed_))
    return;
  typed_operator_ = op;
  typed_operand_code_ = operand_code;
  // Stored after both operands were accepted, since a nonzero code is what allows the typed
  // program to run.
  typed_code_ = code;
}

// Evaluates one operand into `copy`, converted; NO when it failed.
uint8_t KOS_Binary_Operation::load_operand(uint8_t kind, KOS_Node *operand, RTK_Converter converter,
                                           RTK_Register *copy, XBI_Context *thread) {
  // A variable is read directly where possible; when that is refused, the node's own evaluation
  // runs and reports any fault. The cast relies on the exact class check made when the operand was
  // sorted.
  if (kind != KOS_OPERAND_VARIABLE || !load_variable(static_cast<KOS_Common_Identifier *>(operand), copy)) {
    if (!operand->KOS_execute_node_with_thread(thread) || is_error(thread)) return 0;
    // The copy is needed because evaluating the other operand writes the same current register.
    RTK_copy_register(copy, thread->XBI_current_register);
  }
  // The conversion works on the copy, so neither the variable nor the current register changes.
  if (converter) converter(copy);
  return 1;
}

// The typed program belongs to the operation. It is null until one is built, and deleting null
// does nothing.
KOS_Binary_Operation::~KOS_Binary_Operation() { delete program_; }

uint8_t KOS_Binary_Operation::KOS_execute_node_with_thread(XBI_Context *thread) {
  // Comes before the check for a result function, because a class that evaluates itself need not
  // have one.
  if (KOS_evaluates_by_subclass) return KOS_evaluate_by_subclass_with_thread(thread);
  RTK_Register *r = thread->XBI_current_register;
  // Reached when types were not resolved or no function fitted them. The register is marked too,
  // so that an enclosing operation sees the failure.
  if (!KOS_result_function || !KOS_left_operand || !KOS_right_operand) {
    thread->XBI_report_unresolved_binary_operation_thread(this, thread);
    r->RTK_register_type = RTK_R_ERROR;
    return 0;
  }
  // Put off until the first run, when operand types and converters have been settled by
  // resolution.
  if (!operands_prepared_) prepare_constant_operands();
  // Clearing KOS_fast_evaluation sends all binary operations that do not evaluate themselves down
  // the general path.
  if (!typed_code_ || !KOS_fast_evaluation) return evaluate_generally(thread);
  const KOS_Typed_Program::Outcome outcome = KOS_Typed_Program::run_kept(
      program_, program_built_, thread, [this] { return KOS_Typed_Program::for_operation(this); });
  // Outcomes other than NOT_RUN are returned as this method's answer, so their numeric values must
  // match it. NOT_RUN continues with the general path.
  if (outcome != KOS_Typed_Program::NOT_RUN) return uint8_t(outcome);
  return evaluate_generally(thread);
}

// Answers false as long as no program has been built, even if an operand calls a script function.
bool KOS_Binary_Operation::typed_program_calls_script() const {
  return program_ && program_->calls_script_functions();
}

// Evaluates left before right, so effects and faults of the left operand come first and a failing
// left operand keeps the right from running. In x + 2.5 with an int x of 4, the left copy becomes
// 4.0, the right constant is used where it is kept, and the register receives 6.5.
uint8_t KOS_Binary_Operation::evaluate_generally(XBI_Context *thread) {
  RTK_Register *r = thread->XBI_current_register;
  // A constant operand is read where it is kept; any other is evaluated
  // and converted in a copy.
  RTK_Register left, right;
  const RTK_Register *left_value = &left_constant_, *right_value = &right_constant_;
  if (left_kind_ != KOS_OPERAND_CONSTANT) {
    if (!load_operand(left_kind_, KOS_left_operand, KOS_left_converter, &left, thread)) return 0;
    left_value = &left;
  }
  if (right_kind_ != KOS_OPERAND_CONSTANT) {
    if (!load_operand(right_kind_, KOS_right_operand, KOS_right_converter, &right, thread)) return 0;
    right_value = &right;
  }
  // The inputs are copies or stored constants, not the current register, so the function can write
  // its result there without disturbing them.
  KOS_result_function(r, left_value, right_value);
  if (r->RTK_register_type != RTK_R_ERROR) return 1;
  KOS_report_failed_result(thread);
  return 0;
}

ZQ_DEFINE_CLASS(KOS_Binary_Operation, KOS_Operation, {}, {})

// ---- Unary ----

KOS_Unary_Operation *KOS_Unary_Operation::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Operation::KOS_init_with_context(context);
  KOS_unary_operation_class_setup(1);
  KOS_operand = nullptr;
  KOS_converter = nullptr;
  KOS_result_function = nullptr;
  return this;
}

KOS_Unary_Result_Function KOS_Unary_Operation::KOS_result_function_for(uint32_t) { return nullptr; }

namespace {
// A null node, or one that is not a KOS_Node, counts as having no spacing.
uint32_t leading_of(KOS_Node_Protocol *node) {
  auto *n = dynamic_cast<KOS_Node *>(node);
  return n ? n->get_KOS_leading_spacing() : KOS_SPACING_NONE;
}
uint32_t trailing_of(KOS_Node_Protocol *node) {
  auto *n = dynamic_cast<KOS_Node *>(node);
  return n ? n->get_KOS_trailing_spacing() : KOS_SPACING_NONE;
}
// Stands in for the operand fields when text is written before KOS_resolve_type has bound them.
KOS_Node_Protocol *subnode_at(KOF_Object_Array *subnodes, bool last) {
  if (!subnodes || !subnodes->length) return nullptr;
  return dynamic_cast<KOS_Node_Protocol *>(subnodes->elements[last ? subnodes->length - 1 : 0]);
}
}  // namespace

// A prefix operator is itself the left edge, so - x reports no spacing there, while x ++ passes on
// the edge of x. The operand is looked for at the end for a prefix operator and at the start for a
// postfix one. The plain unary class passes its operand's spacing on in both cases.
uint32_t KOS_Unary_Operation::get_KOS_leading_spacing() {
  KOS_Node_Protocol *operand = KOS_operand ? KOS_operand : subnode_at(KOS_subnodes, !KOS_is_postfix());
  if (get_KOF_class() == KOS_Unary_Operation::KOF_class_record() || KOS_is_postfix()) return leading_of(operand);
  return KOS_SPACING_NONE;
}

// The mirror of the leading edge: x ++ ends in its operator and has no spacing, while - x ends in
// x and takes its spacing.
uint32_t KOS_Unary_Operation::get_KOS_trailing_spacing() {
  if (KOS_is_postfix()) return KOS_SPACING_NONE;
  return trailing_of(KOS_operand ? KOS_operand : subnode_at(KOS_subnodes, true));
}

// The outer edges of a + b are those of a and b, so the spacing against surrounding text comes
// from the operands.
uint32_t KOS_Binary_Operation::get_KOS_leading_spacing() {
  return leading_of(KOS_left_operand ? KOS_left_operand : subnode_at(KOS_subnodes, false));
}

uint32_t KOS_Binary_Operation::get_KOS_trailing_spacing() {
  return trailing_of(KOS_right_operand ? KOS_right_operand : subnode_at(KOS_subnodes, true));
}

// The operand's type becomes the operation's type and selects the result function. A missing
// function is reported through the interface context when there is one; the answer is still 1, and
// evaluation reports again.
uint8_t KOS_Unary_Operation::KOS_resolve_type() {
  if (KOS_type != RTK_type_deferred) return 1;
  if (get_KOF_class() == KOS_Unary_Operation::KOF_class_record()) {
    // No operator class of its own: reported, the operand bound, resolved.
    KOM_compiler_fault(KOS_context, "Operation Needs to be subclassed.", KOM_SEVERITY_CRITICAL, KOS_operator_token(),
                       this, ZQ_SEL("KOS_resolve_type"));
    if (!KOS_resolve_operand_types()) return 0;
    KOS_operand = KOS_subnodes->length ? dynamic_cast<KOS_Node *>(KOS_subnodes->elements[0]) : nullptr;
    return 1;
  }
  if (!KOS_resolve_operand_types()) return 0;
  // Takes the last subnode, which in - x is x at index 1. A class whose operand stands before its
  // operator needs another binding.
  KOS_operand = KOS_subnodes->length ? dynamic_cast<KOS_Node *>(KOS_subnodes->elements[KOS_subnodes->length - 1])
                                     : nullptr;
  if (!KOS_operand) return 0;
  KOS_type = KOS_operand->KOS_type;  // unary operators do not promote
  const uint32_t code = KOS_type ? uint32_t(KOS_type->RTK_r_type) : RTK_R_UNKNOWN;
  KOS_result_function = KOS_result_function_for(code);
  if (!KOS_result_function && KOS_context && KOS_context->interface_context)
    KOS_context->interface_context->XBI_report_unresolved_unary_operation_thread(this, KOS_context->interface_context);
  return 1;
}

// Runs the operand, then applies the converter, if one was set, and the result function. A failing
// operand ends the evaluation without a second report from here.
uint8_t KOS_Unary_Operation::KOS_execute_node_with_thread(XBI_Context *thread) {
  RTK_Register *r = thread->XBI_current_register;
  if (!KOS_result_function || !KOS_operand) {
    thread->XBI_report_unresolved_unary_operation_thread(this, thread);
    r->RTK_register_type = RTK_R_ERROR;
    return 0;
  }
  if (!KOS_operand->KOS_execute_node_with_thread(thread) || is_error(thread)) return 0;
  RTK_Register operand;
  // The result function writes to the current register, so its input is moved to a copy first.
  RTK_copy_register(&operand, r);
  if (KOS_converter) KOS_converter(&operand);
  KOS_result_function(r, &operand);
  if (r->RTK_register_type != RTK_R_ERROR) return 1;
  thread->XBI_report_unresolved_unary_operation_thread(this, thread);
  return 0;
}

ZQ_DEFINE_CLASS(KOS_Unary_Operation, KOS_Operation, {}, {})

// ---- Arithmetic operators ----

ZQ_DEFINE_CLASS(KOS_OP_Add, KOS_Binary_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Subtract, KOS_Binary_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Multiply, KOS_Binary_Operation, {}, {})

namespace {
// Integer division and remainder: a zero divisor, or the most negative
// value by -1, leaves code 19 from the result function.
void report_undefined_division(KOS_Binary_Operation *operation, XBI_Context *thread) {
  KOM_runtime_fault(thread->XBI_script_context,
                    "Integer division by zero, or of the most negative value by -1, has no result.",
                    KOM_SEVERITY_ALGORITHM_ERROR, operation, operation, ZQ_SEL("KOS_execute_node_with_thread:"));
}
}  // namespace

// Replaces the general report of an unresolved operation: the operator was resolved, but these
// particular values have no result. For 32-bit ints, -2147483648 / -1 would be 2147483648, one
// above the largest value.
void KOS_OP_Divide::KOS_report_failed_result(XBI_Context *thread) { report_undefined_division(this, thread); }
ZQ_DEFINE_CLASS(KOS_OP_Divide, KOS_Binary_Operation, {}, {})

void KOS_OP_Remainder::KOS_report_failed_result(XBI_Context *thread) { report_undefined_division(this, thread); }

// Follows the binary resolution, with the added rule that both operands are whole numbers. 7.5 % 2
// reports the left operand, 7 % 2.5 the right and 7.5 % 2.5 both. In these cases the answer is 1,
// but type and result function stay unset, so running the operation reports it as unresolved.
uint8_t KOS_OP_Remainder::KOS_resolve_type() {
  if (KOS_type != RTK_type_deferred) return 1;
  if (!KOS_resolve_operand_types()) return 0;
  if (!KOS_bind_operands()) return 0;
  RTK_Type *left = KOS_left_operand->KOS_type, *right = KOS_right_operand->KOS_type;
  const uint32_t left_code = left ? uint32_t(left->RTK_r_type) : RTK_R_UNKNOWN;
  const uint32_t right_code = right ? uint32_t(right->RTK_r_type) : RTK_R_UNKNOWN;
  const int32_t common = RTK_r_f_binary[RTK_u_type_of_code(left_code)][RTK_u_type_of_code(right_code)];
  KOS_left_converter = RTK_conversion_function(left_code, right_code);
  KOS_right_converter = RTK_conversion_function(right_code, left_code);
  const bool left_whole = left && left->RTK_arithmetic_type == RTK_ARITHMETIC_WHOLE;
  const bool right_whole = right && right->RTK_arithmetic_type == RTK_ARITHMETIC_WHOLE;
  const ZQ_Selector selector = ZQ_SEL("KOS_resolve_type");
  // Without a context there is no list to report to, so the calls below test it first.
  KOS_Fault_List *list = KOS_context ? KOS_context->get_KOM_compiler_faults() : nullptr;
  if (!left_whole) {
    KOM_compiler_fault(KOS_context, "Remainder with non-whole-number left operand", KOM_SEVERITY_ALGORITHM_ERROR,
                       KOS_left_operand, this, selector);
    if (list) list->KOM_report_unresolved_binary_operation_selector(this, selector);
    // With a whole right operand there is nothing more to report; otherwise control goes on to the
    // report for the right operand.
    if (right_whole) return 1;
  } else if (right_whole && common >= 1 && common <= 4) {
    KOS_result_function = KOS_result_function_for(common);
    KOS_type = RTK_Type::RTK_type_from_u_type(common);
    return 1;
  }
  KOM_compiler_fault(KOS_context, "Remainder with non-whole-number right operand", KOM_SEVERITY_ALGORITHM_ERROR,
                     KOS_right_operand, this, selector);
  if (list) list->KOM_report_unresolved_binary_operation_selector(this, selector);
  return 1;
}

ZQ_DEFINE_CLASS(KOS_OP_Remainder, KOS_Binary_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Arithmetic_Negate, KOS_Unary_Operation, {}, {})

uint8_t KOS_fast_evaluation = 1;

extern "C" {
// Mode 1 also fills the class table, under the same flag as KOS_operation_class_for_kind, so
// whichever runs first does the work. The initialiser of each operation comes through here with
// mode 1.
void KOS_prepare_operation_class(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Operation>(mode);
  if (mode == 1) std::call_once(g_classes_once, &KOS_resolve_operation_classes);
}
void KOS_operation_class_setup(uint32_t mode) { KOS_prepare_operation_class(mode); }
// Marks the class and nothing more; the shared class table is handled by the setup of
// KOS_Operation, which the binary and unary initialisers run before their own.
void KOS_binary_operation_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Binary_Operation>(mode); }
void KOS_unary_operation_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Unary_Operation>(mode); }
void KOS_op_add_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_OP_Add>(mode); }
void KOS_op_subtract_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_OP_Subtract>(mode); }
void KOS_op_multiply_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_OP_Multiply>(mode); }
void KOS_op_divide_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_OP_Divide>(mode); }
void KOS_op_remainder_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_OP_Remainder>(mode); }
void KOS_op_arithmetic_negate_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_OP_Arithmetic_Negate>(mode); }
}
