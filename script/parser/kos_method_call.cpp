/*
 * Turns a bracketed message send of a script into a call of a runtime method entry. Finishing the
 * node splits the bracketed nodes into receiver, selector and arguments and finds a method
 * prototype; running it evaluates the receiver, looks up the entry in the receiver's class, checks
 * permission, argument and result types, and leaves the result in the thread's current register.
 * The first run goes the long way through send_undecided and send_to_receiver, which store a call
 * plan and, for ordinary sends, a ready decision. Later runs take that decision from
 * KOS_execute_node_with_thread straight to call_entry while cheap comparisons show that nothing it
 * rests on has changed. The node can also write itself back as source text, as a bracketed send or
 * as the accessor it stands for.
 */
#include "script/parser/kos_method_call.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_names.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_callables.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_database.h"
#include "script/core/kom_script_protection.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_composite_constant.h"
#include "script/parser/kos_constant.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_scanner.h"
#include "script/parser/internal/kos_variable_read.h"

#include <cstring>
#include <limits>
#include <string>

namespace {

// Both strings come from one line of the included list, so a position found by searching the
// script names also selects the runtime class name.
struct Script_Class {
  const char *script_name;
  const char *class_name;
};

// Sorted by script name (byte order).
const Script_Class k_script_classes[KOS_SCRIPT_CLASS_COUNT] = {
#define KOM_PUBLIC_CLASS(script_word, class_name) {#script_word, #class_name},
#include "script/core/kom_public_class_names.def"
#undef KOM_PUBLIC_CLASS
};

// The two selectors can differ in their number of arguments: "append" is written without one in a
// script, but the selector sent has a colon, because the context is passed along as its argument.
struct Script_Method {
  const char *script_selector;
  const char *sent_selector;
};

// Sorted by script selector, in the order of KOS_Script_Method.
const Script_Method k_script_methods[KOS_SCRIPT_METHOD_COUNT] = {
    {"append", "ZQPUBLIC_append:"},
    {"init", "ZQPUBLIC_init:"},
    {"insert", "ZQPUBLIC_insert:"},
    {"register:withName:", "ZQPUBLIC_register:with_name:"},
    {"registerWidgetWithName:", "ZQPUBLIC_register_widget_with_name:"},
    {"stored", "ZQPUBLIC_stored:"},
    {"userFacilities", "ZQPUBLIC_user_facilities:"},
};

// The three name tables, built once by the class set-up: the script
// class names, the script method names and the full class names (sorted,
// with the table index of each sorted position).
struct Name_Tables {
  // Plain arrays of words, because RTK_search_word_table takes an array of strings and answers a
  // position. This one keeps the order of k_script_classes, so a position found here indexes that
  // table directly.
  const char *script_class_words[KOS_SCRIPT_CLASS_COUNT];
  const char *script_method_words[KOS_SCRIPT_METHOD_COUNT];
  const char *full_class_words[KOS_SCRIPT_CLASS_COUNT];
  // Leads from a position in full_class_words back to the entry in k_script_classes, since sorting
  // by full name breaks the shared order.
  uint32_t full_class_index[KOS_SCRIPT_CLASS_COUNT];
  // Same positions as k_script_methods, so a script method index picks its selector without
  // another name lookup.
  ZQ_Selector sent_selectors[KOS_SCRIPT_METHOD_COUNT];
};

// Fills a function-local static and hands out its address, so the tables live until the program
// ends and nobody frees them.
Name_Tables *build_tables() {
  static Name_Tables tables;
  for (uint32_t i = 0; i < KOS_SCRIPT_CLASS_COUNT; ++i) {
    tables.script_class_words[i] = k_script_classes[i].script_name;
    tables.full_class_index[i] = i;
  }
  for (uint32_t i = 0; i < KOS_SCRIPT_METHOD_COUNT; ++i) {
    tables.script_method_words[i] = k_script_methods[i].script_selector;
    tables.sent_selectors[i] = KOF_selector_from_name(k_script_methods[i].sent_selector);
  }
  // Insertion sort of the full names (51 entries, once).
  for (uint32_t i = 1; i < KOS_SCRIPT_CLASS_COUNT; ++i) {
    // The sort moves indices and leaves k_script_classes as it is. With full names C, A, B at 0,
    // 1, 2 the index list becomes 1, 2, 0, and full_class_words then reads A, B, C.
    const uint32_t index = tables.full_class_index[i];
    uint32_t j = i;
    for (; j > 0 && std::strcmp(k_script_classes[tables.full_class_index[j - 1]].class_name,
                                k_script_classes[index].class_name) > 0;
         --j)
      tables.full_class_index[j] = tables.full_class_index[j - 1];
    tables.full_class_index[j] = index;
  }
  for (uint32_t i = 0; i < KOS_SCRIPT_CLASS_COUNT; ++i)
    tables.full_class_words[i] = k_script_classes[tables.full_class_index[i]].class_name;
  return &tables;
}

// The static pointer is initialised on the first call, and the language lets just one thread do
// that, so a lookup works even when it comes before the class set-up.
const Name_Tables &tables() {
  static Name_Tables *made = build_tables();
  return *made;
}

// Answers null for a missing array, a position past the end, an empty element and an element that
// is no KOS_Node, so callers can look ahead without testing bounds first.
KOS_Node *subnode(KOF_Object_Array *array, uint32_t i) {
  return array && i < array->length ? dynamic_cast<KOS_Node *>(array->elements[i]) : nullptr;
}

// Filler nodes carry nothing for the send; the scan steps over them between the parts.
bool is_filler(KOS_Node *node) { return node && node->KOS_node_class == KOS_NODE_FILLER; }

// A selector part: a reserved word or a common identifier.
bool is_part(KOS_Node *node) {
  // The cast yields null for a null node too. Type words are left out: a word of category
  // KOS_CATEGORY_COMMON_TYPE can be a receiver but does not start or continue a selector.
  auto *identifier = dynamic_cast<KOS_Identifier *>(node);
  if (!identifier || identifier->KOS_node_class != KOS_NODE_TOKEN) return false;
  return identifier->KOS_identifier_category == KOS_CATEGORY_RESERVED_WORD ||
         identifier->KOS_identifier_category == KOS_CATEGORY_COMMON;
}

// Holds for a colon after KOS_mark_separators has changed its kind; before that the colon still
// counts as the else part of a conditional.
bool is_separator(KOS_Node *node) { return node && node->KOS_syntax_kind == KOS_SK_METHOD_SEPARATOR; }

// The register code a type letter of a thunk takes; 0xFFFFFFFF for a
// letter a script value cannot stand for.
uint32_t code_for_letter(char letter) {
  switch (letter) {
    case 'c': return RTK_R_CHAR;
    case 'C': return RTK_R_UCHAR;
    case 's': return RTK_R_SHORT;
    case 'S': return RTK_R_USHORT;
    case 'i': return RTK_R_INT;
    case 'I': return RTK_R_UNSIGNED;
    case 'q': return RTK_R_LONG;
    case 'Q': return RTK_R_ULONG;
    case 'f': return RTK_R_FLOAT;
    case 'd': return RTK_R_DOUBLE;
    // Both pointer letters give one code, so a character pointer and any other pointer are
    // accepted for each other.
    case '*':
    case '^': return RTK_R_POINTER;
    case '@': return RTK_R_ID;
    case '#': return RTK_R_CLASS;
    case 'v': return RTK_R_VOID;
    // This value marks a letter without a code. decide_send_plan narrows it to 0xFF when it stores
    // the argument codes in bytes.
    default: return 0xFFFFFFFFu;
  }
}

// Codes of one width and sign are one letter: long and long long alike.
uint32_t canonical_code(uint32_t code) {
  // Example: a register holding RTK_R_LONGLONG matches a parameter of letter 'q', because
  // code_for_letter answers RTK_R_LONG for it and this function brings the register's code to the
  // same value.
  if (code == RTK_R_LONGLONG) return RTK_R_LONG;
  if (code == RTK_R_ULONGLONG) return RTK_R_ULONG;
  return code;
}

// An integer argument for an integer parameter of another type (its
// letter): converted as a C call converts it when its value fits that
// type; NO (nothing changed) when it does not fit, or when the argument or
// the parameter is no integer.
bool method_call_convert_integer(RTK_Register *r, char letter) {
  const RTK_Register_Value &v = r->RTK_register_value;
  // 128 bits hold the full range of both signed and unsigned 64-bit values, so the range test
  // below compares true values with no wrap between signs.
  __int128 value;
  switch (r->RTK_register_type) {
    case RTK_R_CHAR: value = v.RTK_char; break;
    case RTK_R_UCHAR: value = v.RTK_uchar; break;
    case RTK_R_SHORT: value = v.RTK_short; break;
    case RTK_R_USHORT: value = v.RTK_ushort; break;
    case RTK_R_INT: value = v.RTK_int; break;
    case RTK_R_UNSIGNED: value = v.RTK_unsigned; break;
    case RTK_R_LONG:
    // Both codes are 64 bits wide, so one member of the value serves for either.
    case RTK_R_LONGLONG: value = v.RTK_long; break;
    case RTK_R_ULONG:
    case RTK_R_ULONGLONG: value = v.RTK_ulong; break;
    default: return false;
  }
  auto put = [r, value, letter](auto type) {
    using T = decltype(type);
    // Example: an int 300 for letter 'c' is refused because 300 is above 127, and an int -1 for
    // 'I' because it is below 0, while an int 65 for 'c' passes and is stored as a char. The
    // register is still unchanged when this refuses.
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) return false;
    RTK_put_register(r, code_for_letter(letter), T(value));
    return true;
  };
  switch (letter) {
    case 'c': return put(int8_t{});
    case 'C': return put(uint8_t{});
    case 's': return put(int16_t{});
    case 'S': return put(uint16_t{});
    case 'i': return put(int32_t{});
    case 'I': return put(uint32_t{});
    case 'q': return put(int64_t{});
    case 'Q': return put(uint64_t{});
    default: return false;
  }
}

// The bytes an entry writes for a result of that register code (its
// letter's width); 16 for a code a result letter does not stand for.
uint32_t method_call_result_width(uint32_t code) {
  // A class is passed as a pointer, hence 8 bytes. The function does not answer 0, which is why
  // decide_send_plan gives void results their width of 0 itself.
  if (code == RTK_R_CLASS) return 8;
  const uint32_t width = RTK_native_value_width(code);
  return width ? width : 16;
}

// Sends through the entry and writes its result of type T (the entry's
// width) into the register whole.
template <class T>
void put_result(const ZQ_Method_Entry *entry, ZQ_Root *target, void *const *arguments, RTK_Register *r,
                uint32_t code) {
  // The entry writes its result here first. Just sizeof(T) bytes are read back, so T must match
  // the width the entry writes; the remaining bytes stay unset and unread.
  alignas(16) unsigned char bytes[16];
  entry->invoke(target, arguments, bytes);
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  RTK_put_register(r, code, value);
}

// An argument node of a finished send (finishing put only nodes there).
KOS_Node *argument_node(const KOF_Object_Array *arguments, uint32_t i) {
  // The unchecked cast relies on scan_selector, which appends nothing but nodes that subnode has
  // already checked. A position past the end gives null.
  return i < arguments->length ? static_cast<KOS_Node *>(arguments->elements[i]) : nullptr;
}

}  // namespace

// Two answers are needed because a listed name may have no class in the runtime: the result is
// then null while listed is 1. KOS_finish_node keeps that as a class receiver without a class, and
// running the send reports it.
ZQ_Class *KOS_Method_Call::KOS_script_class_named(const char *characters, uint32_t length, uint8_t *listed) {
  const uint32_t index =
      RTK_search_word_table(tables().script_class_words, KOS_SCRIPT_CLASS_COUNT, characters, length);
  if (listed) *listed = index != 0xFFFFFFFFu;
  return index == 0xFFFFFFFFu ? nullptr : KOF_class_from_name(k_script_classes[index].class_name);
}

// The position doubles as the KOS_Script_Method value, so the table and that enumeration must keep
// the same order. An unknown name gives -1, which the tests for an index of 0 or more treat as an
// ordinary send.
int32_t KOS_Method_Call::KOS_script_method_index(const char *characters, uint32_t length) {
  const uint32_t index =
      RTK_search_word_table(tables().script_method_words, KOS_SCRIPT_METHOD_COUNT, characters, length);
  return index == 0xFFFFFFFFu ? -1 : int32_t(index);
}

KOS_Method_Call *KOS_Method_Call::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Block::KOS_init_with_context(context);
  // Builds the name tables before any finishing or running needs them; repeated calls go through a
  // once flag.
  KOS_method_call_class_setup(1);
  KOS_syntax_kind = KOS_SK_MESSAGE;
  // The result type is open until KOS_finish_node finds a prototype or KOS_resolve_type settles on
  // void.
  KOS_type = RTK_type_deferred;
  // The lists are made on the first initialisation and kept on a repeated one. Finishing empties
  // them by setting their length to 0, which releases no element, so they must not be counted on
  // to keep nodes alive; the nodes come from KOS_subnodes.
  if (!KOS_argument_nodes) {
    KOS_argument_nodes = (new KOF_Object_Array)->KOF_init_with_capacity(KOS_METHOD_CALL_MAXIMUM_PARTS);
    KOS_argument_nodes->set_KOF_ownership_mode(0);
    KOS_selector_parts = (new KOF_Object_Array)->KOF_init_with_capacity(KOS_METHOD_CALL_MAXIMUM_PARTS);
    KOS_selector_parts->set_KOF_ownership_mode(0);
    KOS_selector_name = (new KOF_String)->KOF_init_with_capacity(1024);
  }
  return this;
}

// Gives up the three objects made at initialisation. The receiver and the other node pointers are
// borrowed and stay untouched.
KOS_Method_Call::~KOS_Method_Call() {
  ZQ_RELEASE(KOS_argument_nodes);
  ZQ_RELEASE(KOS_selector_parts);
  ZQ_RELEASE(KOS_selector_name);
}

// A colon in brackets first carries the kind it has in a conditional expression. It must be
// changed before finishing, because scan_selector recognises an argument by the separator kind.
// Just the direct subnodes are visited, so the colons inside a nested send are left to that send.
void KOS_Method_Call::KOS_mark_separators() {
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    KOS_Node *node = subnode(KOS_subnodes, i);
    if (node && node->KOS_syntax_kind == KOS_SK_CONDITIONAL_ELSE) node->KOS_syntax_kind = KOS_SK_METHOD_SEPARATOR;
  }
}

// Reads parts, colons and arguments from position i up to end, which is the closing bracket. For
// "set:1 with:2" the parts become set and with, the name "set:with:" and the arguments 1 and 2. An
// argument must already be one node, since whatever follows it has to be a part, a separator or
// the end. Most faults still answer 1 and leave what was collected so far; a missing name answers
// the context's wish to go on after faults.
uint8_t KOS_Method_Call::scan_selector(uint32_t i, uint32_t end) {
  const ZQ_Selector selector = ZQ_SEL("KOS_finish_node");
  // Steps over one filler node at most, and not past end.
  auto skip = [&](uint32_t k) { return k < end && is_filler(subnode(KOS_subnodes, k)) ? k + 1 : k; };
  auto append_part = [&](KOS_Node *part) {
    KOF_object_array_append(KOS_selector_parts, part);
    if (KOF_String *text = part ? part->get_KOS_token_string() : nullptr) KOS_selector_name->KOF_append_c_string(text->KOF_c_string());
  };
  // Reports a node that does not fit at this place and ends the scan. When the first node is
  // already wrong, the list of parts stays empty, and that makes KOS_finish_node stop before it
  // looks for a prototype.
  auto premature = [&](uint32_t k) {
    if (k < end)
      KOM_compiler_fault(KOS_context, "Premature decoding of method call arguments", KOM_SEVERITY_ALGORITHM_ERROR,
                         subnode(KOS_subnodes, k), this, selector);
    return uint8_t(1);
  };
  i = skip(i);
  KOS_Node *node = subnode(KOS_subnodes, i);
  // The test against end is needed besides the null test, because the node at end is the closing
  // bracket and therefore not null.
  if (i >= end || !node) {
    KOM_compiler_fault(KOS_context, "Mandatory method name not encountered", KOM_SEVERITY_ALGORITHM_ERROR, nullptr,
                       this, selector);
    return KOS_context ? KOS_context->continue_after_syntax_faults : 0;
  }
  if (!is_part(node)) return premature(i);
  append_part(node);
  ++i;
  // A lone part is a selector without a colon and takes no argument.
  if (i >= end) return 1;  // unary
  for (;;) {
    // A colon, then the argument.
    i = skip(i);
    KOS_Node *colon = subnode(KOS_subnodes, i);
    if (i >= end || !is_separator(colon)) {
      KOM_compiler_fault(KOS_context, "Did not find mandatory : separator", KOM_SEVERITY_ALGORITHM_ERROR, colon,
                         this, selector);
      return 1;
    }
    // The name receives one colon for each argument, so it equals the full selector that the
    // prototype lookup and the permission check use.
    KOS_selector_name->KOF_append_c_string(KOF_C_String{":", 1});
    i = skip(i + 1);
    KOS_Node *argument = subnode(KOS_subnodes, i);
    // Two colons in a row mean that the first has no argument; the fault is placed on that first
    // colon.
    if (i >= end || !argument || is_separator(argument)) {
      KOM_compiler_fault(KOS_context, "Argument not found", KOM_SEVERITY_ALGORITHM_ERROR, colon, this, selector);
      return 1;
    }
    // Running the send copies the arguments into arrays of this fixed size, indexed by argument
    // position. Refusing more here keeps those arrays within bounds.
    if (KOS_argument_nodes->length >= KOS_METHOD_CALL_MAXIMUM_PARTS) return premature(i);
    KOF_object_array_append(KOS_argument_nodes, argument);
    ++i;
    if (i >= end) return 1;
    i = skip(i);
    if (i >= end) return 1;
    KOS_Node *next = subnode(KOS_subnodes, i);
    if (is_part(next)) {
      append_part(next);
      ++i;
      // A further part needs its own colon and argument, so a name ending in a bare word is
      // reported, as in "set:1 with".
      if (i >= end) {
        KOM_compiler_fault(KOS_context, "Did not find mandatory : separator", KOM_SEVERITY_ALGORITHM_ERROR, next,
                           this, selector);
        return 1;
      }
    } else if (is_separator(next)) {
      // The empty entry keeps parts and arguments in step, position by position. For "set:1 :2"
      // the parts are set and null, and the name becomes "set::".
      KOF_object_array_append(KOS_selector_parts, nullptr);  // an absent part: "set::"
    } else {
      return premature(i);
    }
  }
}

// Decides everything that depends on the source alone and can be run again: it first clears what
// an earlier finishing found. Clearing ready_ matters most, because the fast path assumes that
// receiver and arguments are the ones the decision was made for.
uint8_t KOS_Method_Call::KOS_finish_node() {
  const ZQ_Selector selector = ZQ_SEL("KOS_finish_node");
  const uint8_t go_on = KOS_context ? KOS_context->continue_after_syntax_faults : 0;
  const uint32_t count = uint32_t(KOS_subnodes->length);
  // The inner nodes lie between the brackets.
  const uint32_t begin = 1, end = count > 1 ? count - 1 : 1;
  KOS_receiver_node = nullptr;
  KOS_receiver_class = nullptr;
  KOS_receiver_is_class = 0;
  KOS_argument_nodes->length = 0;
  KOS_selector_parts->length = 0;
  KOS_selector_name->length = 0;
  KOS_method_prototype = nullptr;
  ready_ = {};
  receiver_send_ = first_argument_send_ = nullptr;
  if (begin >= end) {
    KOM_compiler_fault(KOS_context, "Method call without any body nodes?", KOM_SEVERITY_CRITICAL, nullptr, this,
                       selector);
    return go_on;
  }
  uint32_t i = begin;
  if (is_filler(subnode(KOS_subnodes, i))) ++i;
  KOS_Node *receiver = i < end ? subnode(KOS_subnodes, i) : nullptr;
  if (!receiver) {
    KOM_compiler_fault(KOS_context, "No receiver encountered in method call", KOM_SEVERITY_ALGORITHM_ERROR,
                       subnode(KOS_subnodes, begin), this, selector);
    return go_on;
  }
  KOS_receiver_node = receiver;
  // Without a context the node counts as protected, the stricter case.
  const uint32_t security = KOS_context ? KOS_context->protective_security : 1;
  auto *identifier = dynamic_cast<KOS_Identifier *>(receiver);
  const uint32_t category = identifier ? identifier->KOS_identifier_category : KOS_CATEGORY_UNKNOWN;
  KOF_String *name = identifier ? identifier->get_KOS_token_string() : nullptr;
  RTK_Type *type = receiver->KOS_type;
  // A receiver already typed as an object pointer is evaluated as an instance, even when its name
  // is also that of a listed class. A type word is exempt, since it names a class.
  if (type && type != RTK_type_deferred && type->RTK_is_an_object_pointer() &&
      category != KOS_CATEGORY_COMMON_TYPE) {
    KOS_receiver_is_class = 0;
  } else if (name && (category == KOS_CATEGORY_COMMON || category == KOS_CATEGORY_COMMON_TYPE)) {
    uint8_t listed = 0;
    ZQ_Class *cls = KOS_script_class_named(name->characters, uint32_t(name->length), &listed);
    // A listed name is a class receiver even if the runtime lacks the class; the send then fails
    // when it runs.
    if (listed) {
      KOS_receiver_class = cls;
      KOS_receiver_is_class = 1;
    } else if (!security) {
      // The runtime lookup wants a terminated string, while the token gives characters and a
      // length. Only unprotected scripts reach classes outside the list; a plain name that matches
      // no class stays a variable.
      const std::string text(name->characters, name->length);
      KOS_receiver_class = KOF_class_from_name(text.c_str());
      KOS_receiver_is_class = category == KOS_CATEGORY_COMMON_TYPE || KOS_receiver_class;
    } else {
      // A protected script gets no class for an unlisted name. A type word then fails at run time
      // as a class without a runtime entry, and a plain name is evaluated as a variable.
      KOS_receiver_is_class = category == KOS_CATEGORY_COMMON_TYPE;
    }
  } else {
    // Finishing goes on after this fault, and the receiver is judged again at run time by the type
    // it leaves in the register.
    KOM_compiler_fault(KOS_context, "Receiver of method call is not an object pointer type (will continue)!",
                       KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this, selector);
  }
  const uint8_t scanned = scan_selector(i + 1, end);
  // A receiver or first argument that is a send of this very class (not a
  // subclass, whose evaluation may differ) is run in place while decided.
  auto plain_send = [](KOS_Node *node) {
    // The exact class is compared, not the inheritance, so the cast to KOS_Method_Call is valid
    // and no overriding evaluation is bypassed.
    return node && node->get_KOF_class() == KOS_Method_Call::KOF_class_record() ? static_cast<KOS_Method_Call *>(node)
                                                                                  : nullptr;
  };
  receiver_send_ = plain_send(KOS_receiver_node);
  first_argument_send_ = KOS_argument_nodes->length ? plain_send(argument_node(KOS_argument_nodes, 0)) : nullptr;
  if (!KOS_selector_parts->length) return scanned;
  // The prototype, from the context's method type database.
  RTK_Type_Database *database = KOS_context ? KOS_context->RTK_method_type_database : nullptr;
  // The database is asked for the selector name alone, without the receiver's class, so the
  // prototype depends just on how the send is spelled.
  RTK_Type *found = database ? database->RTK_type_with_name(KOS_selector_name) : nullptr;
  KOS_method_prototype = dynamic_cast<RTK_Type_Method *>(found);
  if (KOS_method_prototype) {
    RTK_Type *result = KOS_method_prototype->RTK_return_type();
    // From here on the send has the prototype's result type for the nodes around it; a prototype
    // without one counts as void.
    KOS_type = result ? result : RTK_type_void;
  }
  // Composite-constant arguments take their parameter's type (and build
  // the object a typed object parameter names).
  KOF_Object_Array *components = KOS_method_prototype ? KOS_method_prototype->get_RTK_component_types() : nullptr;
  for (uint32_t a = 0; a < KOS_argument_nodes->length; ++a) {
    auto *constant = dynamic_cast<KOS_Composite_Constant *>(subnode(KOS_argument_nodes, a));
    if (!constant) continue;
    if (!KOS_method_prototype) {
      KOM_compiler_fault(KOS_context, "Cannot resolve a composite constant without a method prototype.",
                         KOM_SEVERITY_ALGORITHM_ERROR, constant, this, selector);
      continue;
    }
    // Component 0 is the result type, so argument a has its parameter type at a + 1: the second
    // argument, a = 1, reads component 2. An argument beyond the components is prepared with a
    // null type.
    auto *type = components && a + 1 < components->length ? dynamic_cast<RTK_Type *>(components->elements[a + 1])
                                                           : nullptr;
    constant->KOS_prepare_for_type(type);
  }
  return 1;
}

// A send without a prototype becomes void here. With a prototype the type found in finishing is
// left alone.
uint8_t KOS_Method_Call::KOS_resolve_type() {
  if (KOS_type == RTK_type_deferred) KOS_type = KOS_method_prototype ? KOS_type : RTK_type_void;
  return 1;
}

uint8_t KOS_Method_Call::KOS_verify_node() {
  // A class receiver is skipped, because its name stands for a class and not for a variable that
  // verification could bind to storage. The first operand that fails ends the verification.
  if (KOS_receiver_node && !KOS_receiver_is_class && !KOS_verify_subtree(KOS_receiver_node, KOS_context)) return 0;
  for (uint32_t a = 0; a < KOS_argument_nodes->length; ++a) {
    KOS_Node *argument = subnode(KOS_argument_nodes, a);
    if (argument && !KOS_verify_subtree(argument, KOS_context)) return 0;
  }
  return 1;
}

// Names the class and the full selector in the fault, then fails the send as any other error does.
uint8_t KOS_Method_Call::refuse_protected_send(XBI_Context *thread, const ZQ_Class *receiver_class) {
  std::string text = "Receiver of class: ";
  text += receiver_class->name;
  text += " does not let protected scripts send method: ";
  text.append(KOS_selector_name->characters, KOS_selector_name->length);
  return fail_send(thread, text.c_str(), KOM_SEVERITY_ALGORITHM_ERROR);
}

// The common end of a failing send: the register is marked as an error with its value cleared, and
// 0 tells the caller to stop. With a null message no fault is raised, which suits the callers
// whose operand has itself just failed.
uint8_t KOS_Method_Call::fail_send(XBI_Context *thread, const char *message, uint32_t severity) {
  if (message)
    KOM_runtime_fault(KOS_context, message, severity, this, this, ZQ_SEL("KOS_execute_node_with_thread:"));
  RTK_Register *r = thread->XBI_current_register;
  r->RTK_register_type = RTK_R_ERROR;
  RTK_clear_register_value(r);
  return 0;
}

// Decides once whether the name is one of the script method names, which count only when the
// context has a caller object. The written form must fit as well: "register:withName:" needs two
// arguments with a string constant second, "registerWidgetWithName:" one string constant, the
// others none. Anything else is an ordinary send of the same spelling.
void KOS_Method_Call::decide_script_method() {
  const uint32_t n = uint32_t(KOS_argument_nodes->length);
  int32_t index = KOS_SCRIPT_METHOD_NONE;
  if (KOS_context && KOS_context->caller_object) {
    index = KOS_script_method_index(KOS_selector_name->characters, uint32_t(KOS_selector_name->length));
    // script_method_arguments casts this argument to KOS_String_Constant without a check of its
    // own, and may do so because of this test.
    auto is_string = [&](uint32_t a) { return dynamic_cast<KOS_String_Constant *>(subnode(KOS_argument_nodes, a)); };
    const bool fits = index == KOS_SCRIPT_METHOD_REGISTER_WITH_NAME ? n == 2 && is_string(1)
                      : index == KOS_SCRIPT_METHOD_REGISTER_WIDGET_WITH_NAME ? n == 1 && is_string(0)
                                                                             : n == 0;
    if (!fits) index = KOS_SCRIPT_METHOD_NONE;
  }
  KOS_special_index = index;
  ready_ = {};
}

// Finds the entry for this class and side and makes it the cached one. The selector is chosen on
// the first lookup and kept, so later receivers are asked for that same selector. Answers null
// after it has reported a receiver that does not respond.
const ZQ_Method_Entry *KOS_Method_Call::look_up_entry(XBI_Context *thread, const ZQ_Class *receiver_class,
                                                      bool class_side) {
  ready_ = {};
  auto entry_for = [&](ZQ_Selector sel) {
    return class_side ? receiver_class->KOF_class_method_for_selector(sel)
                      : receiver_class->KOF_instance_method_for_selector(sel);
  };
  if (KOS_special_index >= 0 && !KOS_selector) {
    // A script method name is kept just if the first receiver answers the selector sent for it.
    // Otherwise the node falls back to the selector as written, and stays with that for later
    // sends.
    ZQ_Selector sent = tables().sent_selectors[KOS_special_index];
    if (entry_for(sent)) KOS_selector = sent;
    else KOS_special_index = KOS_SCRIPT_METHOD_NONE;
  }
  if (!KOS_selector) {
    KOS_special_index = KOS_SCRIPT_METHOD_NONE;
    KOS_selector = KOF_selector_from_string(KOS_selector_name);
  }
  // Asked again even after the test above, since the fallback may have chosen another selector.
  const ZQ_Method_Entry *entry = entry_for(KOS_selector);
  if (!entry) {
    std::string text = "Receiver of class: ";
    text += receiver_class->name;
    text += " does not respond to method: ";
    text.append(KOS_selector_name->characters, KOS_selector_name->length);
    fail_send(thread, text.c_str(), KOM_SEVERITY_ALGORITHM_ERROR);
    return nullptr;
  }
  cached_class_ = receiver_class;
  cached_for_class_side_ = class_side;
  cached_entry_ = entry;
  // The permission and the plan belong to the previous entry. Clearing them makes send_to_receiver
  // ask for both again for the new class.
  cached_allowed_generation_ = 0;
  plan_.entry = nullptr;
  return entry;
}

// Remembers a granted permission with the generation number of the script operation lists. As long
// as that number stays the same the lists are not searched again; a refusal is not remembered and
// is asked anew on the next send.
bool KOS_Method_Call::protected_send_allowed(XBI_Context *thread, const ZQ_Class *receiver_class, bool class_side) {
  const uint64_t generation = KOM_script_operations_generation();
  if (cached_allowed_generation_ == generation) return true;
  if (!KOM_script_may_send(receiver_class, KOS_selector_name->characters, uint32_t(KOS_selector_name->length),
                           class_side)) {
    refuse_protected_send(thread, receiver_class);
    return false;
  }
  cached_allowed_generation_ = generation;
  return true;
}

// Builds the arguments a script method name implies, which differ from those written. Each pointer
// in arguments refers to a slot of copies, so both arrays must outlive the call of the entry.
bool KOS_Method_Call::script_method_arguments(XBI_Context *thread, const char *types, RTK_Register_Value *copies,
                                              void **arguments) {
  RTK_Register *r = thread->XBI_current_register;
  if (KOS_special_index == KOS_SCRIPT_METHOD_REGISTER_WIDGET_WITH_NAME ||
      KOS_special_index == KOS_SCRIPT_METHOD_REGISTER_WITH_NAME) {
    const uint32_t n = uint32_t(KOS_argument_nodes->length);
    // The name string is the last written argument in both registering forms.
    auto *constant = static_cast<KOS_String_Constant *>(argument_node(KOS_argument_nodes, n - 1));
    uint32_t k = 0;
    if (KOS_special_index == KOS_SCRIPT_METHOD_REGISTER_WITH_NAME) {
      // The object to register, argument 0, has become the target in send_undecided, so the
      // written receiver is evaluated here and passed as the first argument.
      if (!KOS_receiver_node->KOS_execute_node_with_thread(thread) || r->RTK_register_type != RTK_R_ID)
        return fail_send(thread, nullptr, 0);
      copies[k] = r->RTK_register_value;
      arguments[k] = &copies[k];
      ++k;
    }
    // Passes the string object itself, whereas a string constant in an ordinary send passes a
    // pointer to its characters.
    copies[k].RTK_object = constant->get_KOS_decoded_string();
    arguments[k] = &copies[k];
    // Letter 0 of the type string is the result, so argument a is checked at a + 1. The widget
    // form checks one letter, the other form two; each has to be an object.
    for (uint32_t a = 0; a <= k; ++a)
      if (types[a + 1] != '@') return fail_send(thread, "Error executing method call.", KOM_SEVERITY_CRITICAL);
    return true;
  }
  // The remaining script methods are written without arguments and receive the context as their
  // single one.
  copies[0].RTK_object = KOS_context;
  arguments[0] = &copies[0];
  if (types[1] != '@') return fail_send(thread, "Error executing method call.", KOM_SEVERITY_CRITICAL);
  return true;
}

// The pointer serves as an identity for comparison, so that a plan made for one result type is
// dropped when component 0 of the prototype is replaced. It is null without a prototype or
// components.
const void *KOS_Method_Call::prototype_result_component() const {
  if (!KOS_method_prototype) return nullptr;
  const KOF_Object_Array *components = KOS_method_prototype->RTK_component_types;
  return components && components->length ? components->elements[0] : nullptr;
}

// Reads component 0 anew on every send through the list kept in ready_, which saves the way
// through the prototype. A missing or empty list gives null, and that matches a decision made
// without a result type.
inline bool KOS_Method_Call::result_as_decided() const {
  const KOF_Object_Array *list = ready_.result_list;
  const void *component = list && list->length ? list->elements[0] : nullptr;
  return component == ready_.result_type;
}

bool KOS_Method_Call::convert_argument(const RTK_Register *r, char letter, RTK_Register_Value *copy) {
  // The conversion works on a copy, so the source register keeps its value and type. The output is
  // written on success alone, which lets call_entry fall back to running the node after a refusal.
  RTK_Register converted;
  RTK_copy_register(&converted, r);
  if (!method_call_convert_integer(&converted, letter)) return false;
  *copy = converted.RTK_register_value;
  return true;
}

namespace {
// Calls the entry and writes its result: read back at the width the entry
// writes it, and the register written whole (a wider read of a narrower
// store would wait).
[[gnu::always_inline]] inline uint8_t call_and_put(const ZQ_Method_Entry *entry, ZQ_Root *target,
                                                   void *const *arguments, RTK_Register *r, uint32_t result_code,
                                                   uint32_t width) {
  if (width == 8) [[likely]] {  // an object, a pointer, a long or a double
    put_result<uint64_t>(entry, target, arguments, r, result_code);
    r->RTK_register_type = result_code;
    return 1;
  }
  // A void result passes no buffer to the entry. The value is set to zero so that the register
  // does not keep the value of the last argument.
  if (width == 0) {  // no result
    entry->invoke(target, arguments, nullptr);
    RTK_put_register(r, result_code, uint64_t(0));
    r->RTK_register_type = result_code;
    return 1;
  }
  switch (width) {
    case 1: put_result<uint8_t>(entry, target, arguments, r, result_code); break;
    case 2: put_result<uint16_t>(entry, target, arguments, r, result_code); break;
    case 4: put_result<uint32_t>(entry, target, arguments, r, result_code); break;
    // Any other width, such as the 16 that stands for an unknown code, gets a whole zeroed
    // register value, so bytes the entry does not write read as zero.
    default: {
      RTK_Register_Value result{};
      entry->invoke(target, arguments, &result);
      r->RTK_register_value = result;
      break;
    }
  }
  r->RTK_register_type = result_code;
  return 1;
}

}  // namespace

// Runs a decided class send without arguments; the caller has already compared in_place_class with
// the receiver class. Target and arguments are null, as such an entry takes neither.
inline uint8_t KOS_Method_Call::class_send_in_place(XBI_Context *thread) {
  // A step is charged before the checks, and send_to_receiver charges none, so the send costs one
  // step on either way.
  if (!thread->XBI_charge_step()) return 0;
  if (!result_as_decided() ||
      ((!KOS_context || KOS_context->protective_security) &&
       ready_.allowed_generation != KOM_script_operations_generation())) [[unlikely]]
    return send_to_receiver(thread, nullptr, KOS_receiver_class);
  return call_and_put(ready_.entry, nullptr, nullptr, thread->XBI_current_register, ready_.result_code,
                      ready_.result_width);
}

// Evaluates a receiver or first argument and tells where the value went: to the register, to the
// caller's word, or nowhere on failure. The caller must look at the answer first, because after
// OPERAND_IN_WORD the register still holds something older.
inline uint8_t KOS_Method_Call::evaluate_operand(KOS_Node *node, KOS_Method_Call *const &held, XBI_Context *thread,
                                                 uint32_t code, RTK_Register_Value *word) {
  // As the node's own evaluation would run it, without the call and frame
  // (the send read as this node holds it: the node may have come through
  // a list, and the checks should not wait for that).
  KOS_Method_Call *send;
  // The shortcut needs both that the node is the send noted at finishing and that this send is
  // decided as an argumentless class send for its present receiver class.
  if (node == held && (send = KOS_node_as_held(held))->ready_.in_place_class &&
      send->ready_.in_place_class == send->KOS_receiver_class) {
    const Ready_Send &ready = send->ready_;
    // The word is 8 bytes and carries no type, so it serves just for a result of that width and of
    // the wanted code. Other results go through the register, where the caller can compare or
    // convert them.
    if (ready.result_width != 8 || ready.result_code != code) [[unlikely]]
      return send->class_send_in_place(thread) ? OPERAND_IN_REGISTER : OPERAND_FAILED;
    // A word of the code wanted: the entry writes it where the caller
    // takes it from, and the register is left as it was (the caller's
    // own result goes there next).
    if (!thread->XBI_charge_step()) return OPERAND_FAILED;
    if (!send->result_as_decided() ||
        ((!send->KOS_context || send->KOS_context->protective_security) &&
         ready.allowed_generation != KOM_script_operations_generation())) [[unlikely]]
      return send->send_to_receiver(thread, nullptr, send->KOS_receiver_class) ? OPERAND_IN_REGISTER : OPERAND_FAILED;
    ready.entry->invoke(nullptr, nullptr, word);
    return OPERAND_IN_WORD;
  }
  // Every other node runs through its own virtual evaluation and leaves its value in the register.
  return node->KOS_execute_node_with_thread(thread) ? OPERAND_IN_REGISTER : OPERAND_FAILED;
}

// Compares exact classes, because a subclass may override its evaluation and reading its fields
// directly would bypass that. An unlisted class or a null node is left to the node's own run.
uint8_t KOS_Method_Call::read_way_of(const KOS_Node *node) {
  if (!node) return READ_BY_NODE;
  const ZQ_Class *cls = node->get_KOF_class();
  if (cls == KOS_Common_Identifier::KOF_class_record()) return READ_VARIABLE;
  if (cls == KOS_String_Constant::KOF_class_record()) return READ_STRING;
  if (cls == KOS_Character_Constant::KOF_class_record()) return READ_CHARACTER;
  if (cls == KOS_Int_Constant::KOF_class_record()) return READ_INT;
  if (cls == KOS_Unsigned_Int_Constant::KOF_class_record()) return READ_UNSIGNED;
  if (cls == KOS_Long_Constant::KOF_class_record()) return READ_LONG;
  if (cls == KOS_Unsigned_Long_Constant::KOF_class_record()) return READ_UNSIGNED_LONG;
  if (cls == KOS_Double_Constant::KOF_class_record()) return READ_DOUBLE;
  return READ_BY_NODE;
}

// As each node's own evaluation puts its value in the register (a
// constant's value as its node holds it now).
inline bool KOS_Method_Call::read_in_place(const KOS_Node *node, uint8_t way, uint32_t *code, uint64_t *word) {
  // The casts are unchecked, so the way must have been decided for this very node. An answer of
  // false means that nothing usable was read and the node has to run itself.
  switch (way) {
    case READ_VARIABLE: return KOS_read_plain_variable(static_cast<const KOS_Common_Identifier *>(node), code, word);
    case READ_STRING: {
      // The string is handed over as a pointer to its characters, which stay owned by the
      // constant's string object.
      const KOF_String *text = static_cast<const KOS_String_Constant *>(node)->KOS_decoded_string;
      if (!text || !text->characters) return false;  // the node reports it
      *code = RTK_R_POINTER;
      *word = reinterpret_cast<uintptr_t>(text->characters);
      return true;
    }
    // The casts through unsigned types keep sign bits out of the upper part of the word: a char of
    // -1 gives 0xFF and an int of -1 gives 0xFFFFFFFF. The code tells the reader how wide and how
    // signed the value is.
    case READ_CHARACTER:
      *code = RTK_R_CHAR;
      *word = uint8_t(static_cast<const KOS_Character_Constant *>(node)->KOS_value);
      return true;
    case READ_INT:
      *code = RTK_R_INT;
      *word = uint32_t(static_cast<const KOS_Int_Constant *>(node)->KOS_value);
      return true;
    case READ_UNSIGNED:
      *code = RTK_R_UNSIGNED;
      *word = static_cast<const KOS_Unsigned_Int_Constant *>(node)->KOS_value;
      return true;
    case READ_LONG:
      *code = RTK_R_LONG;
      *word = uint64_t(static_cast<const KOS_Long_Constant *>(node)->KOS_value);
      return true;
    case READ_UNSIGNED_LONG:
      *code = RTK_R_ULONG;
      *word = static_cast<const KOS_Unsigned_Long_Constant *>(node)->KOS_value;
      return true;
    case READ_DOUBLE:
      *code = RTK_R_DOUBLE;
      // Copies the bits unchanged; a cast to an integer would turn 1.5 into 1.
      std::memcpy(word, &static_cast<const KOS_Double_Constant *>(node)->KOS_value, 8);
      return true;
    default: return false;
  }
}

// Evaluates the arguments and calls the entry of the ready decision. The caller must have
// confirmed that decision and the receiver; target is null for a class send. The target is held in
// a local object pointer because the arguments reuse the register it came through.
inline uint8_t KOS_Method_Call::call_entry(XBI_Context *thread, ZQ_Root *target) {
  // (Read before the arguments run: one of them may run this very node
  // again, and decide it anew.)
  const ZQ_Method_Entry *entry = ready_.entry;
  const uint32_t result_code = ready_.result_code, result_width = ready_.result_width;
  RTK_Register *r = thread->XBI_current_register;
  // The entry receives pointers to these copies. A copy is necessary because all arguments pass
  // through the same register and each one overwrites the one before.
  RTK_Register_Value copies[KOS_METHOD_CALL_MAXIMUM_PARTS];
  void *arguments[KOS_METHOD_CALL_MAXIMUM_PARTS];
  const uint32_t count = ready_.count;
  if (count) {
    KOS_Node *const *nodes = reinterpret_cast<KOS_Node *const *>(KOS_argument_nodes->elements);
    // Each argument into its copy; the first may be a send run in place.
    auto take = [&](uint32_t a) -> bool {
      const uint32_t code = r->RTK_register_type, wanted = plan_.argument_codes[a];
      // The first comparison settles the usual case; the second lets a long long pass for a long.
      // Anything else must be an integer that fits the parameter's letter, or the send fails.
      if (code == wanted || canonical_code(code) == wanted) [[likely]] {
        copies[a] = r->RTK_register_value;
      } else if (!convert_argument(r, entry->types[a + 1], &copies[a])) {
        fail_send(thread, "Error executing method call.", KOM_SEVERITY_CRITICAL);
        return false;
      }
      arguments[a] = &copies[a];
      return true;
    };
    // A variable or constant read where it stands, as its node would put
    // it in the register.
    auto read = [&](uint32_t a, KOS_Node *node) __attribute__((always_inline)) -> bool {
      uint32_t code;
      uint64_t word;
      // The node must be the one whose way was recorded, since the reading casts without a check.
      if (node != ready_.argument_nodes[a] || !read_in_place(node, ready_.argument_ways[a], &code, &word))
        return false;
      // A local register takes the value, so the thread's register is left alone until an argument
      // really has to run.
      RTK_Register value;
      RTK_put_register(&value, code, word);
      const uint32_t wanted = plan_.argument_codes[a];
      if (code == wanted || canonical_code(code) == wanted) [[likely]] {
        copies[a] = value.RTK_register_value;
      } else if (!convert_argument(&value, entry->types[a + 1], &copies[a])) {
        return false;  // the node's run reports it
      }
      arguments[a] = &copies[a];
      return true;
    };
    KOS_Node *first = nodes[0];  // finishing put only nodes here
    // The quickest way is tried first: a direct read, then a send run in place, then the node's
    // own evaluation. A refused read has changed nothing that matters, so running the node
    // afterwards is not a second evaluation.
    if (!(ready_.argument_ways[0] && read(0, first))) {
      const uint8_t way = first ? evaluate_operand(first, first_argument_send_, thread, plan_.argument_codes[0],
                                                   &copies[0])
                                : uint8_t(OPERAND_FAILED);
      if (way == OPERAND_FAILED) return fail_send(thread, nullptr, 0);
      // The value is already in the first copy and has the wanted code, because evaluate_operand
      // was given both; it needs no check or conversion.
      if (way == OPERAND_IN_WORD) [[likely]]
        arguments[0] = &copies[0];
      else if (!take(0))
        return 0;
    }
    // The arguments run from left to right, and each is copied out before the next can overwrite
    // the register.
    for (uint32_t a = 1; a < count; ++a) {
      KOS_Node *node = nodes[a];
      // The position is compared first because ready_ records ways for just this many leading
      // arguments; later ones run as nodes.
      if (a < KOS_SEND_ARGUMENTS_READ_IN_PLACE && ready_.argument_ways[a] && read(a, node)) continue;
      if (!node || !node->KOS_execute_node_with_thread(thread)) return fail_send(thread, nullptr, 0);
      if (!take(a)) return 0;
    }
  }
  return call_and_put(entry, target, arguments, r, result_code, result_width);
}

// (Kept whole: split in two, as GCC would, every send would pay a second
// call; clang does not split functions and has no such attribute.)
#if __has_attribute(noipa)
#define KOS_KEPT_WHOLE __attribute__((noipa))
#else
#define KOS_KEPT_WHOLE
#endif
// The entry point for each run of the node. For a decided send it compares the receiver's class,
// the prototype's result type and, in a protected run, the generation of the permission lists. If
// one of them differs, the send goes on through send_to_receiver, which decides again, with the
// receiver already evaluated and not run twice.
KOS_KEPT_WHOLE uint8_t KOS_Method_Call::KOS_execute_node_with_thread(
    XBI_Context *thread) {
  // A send not yet decided (or changed since) takes the whole way; a
  // decided one (its parts and receiver node as they were, since only
  // finishing changes them and that forgets the decision) evaluates its
  // receiver and checks only what may have changed since its checks passed.
  if (!ready_.entry) [[unlikely]]
    return send_unready(thread);
  // The undecided way charges its own step in send_unready, so a send is charged once whichever
  // way it takes.
  if (!thread->XBI_charge_step()) return 0;
  ZQ_Root *object = nullptr;
  const ZQ_Class *receiver_class = KOS_receiver_class;
  if (receiver_class) {
    // A class receiver needs no evaluation; comparing it with the class of the decision is enough.
    if (receiver_class != ready_.class_receiver) [[unlikely]]
      return send_to_receiver(thread, nullptr, receiver_class);
  } else {
    RTK_Register *r = thread->XBI_current_register;
    RTK_Register_Value word;
    uint8_t way;
    uint32_t code;
    uint64_t bits;
    if (ready_.receiver_way &&
        KOS_read_plain_variable(static_cast<const KOS_Common_Identifier *>(KOS_receiver_node), &code, &bits) &&
        code == RTK_R_ID) [[likely]] {
      // A plain variable holding an object is read from its storage without touching the register.
      // A variable of another type falls through to ordinary evaluation, where its type is
      // reported.
      word.RTK_object = reinterpret_cast<void *>(uintptr_t(bits));
      way = OPERAND_IN_WORD;
    } else {
      way = evaluate_operand(KOS_receiver_node, receiver_send_, thread, RTK_R_ID, &word);
    }
    if (way == OPERAND_IN_WORD) [[likely]] {
      object = static_cast<ZQ_Root *>(word.RTK_object);
    } else {
      // The register's type is looked at only after a successful evaluation that used the
      // register; the word form was already known to be an object.
      if (way == OPERAND_FAILED || r->RTK_register_type != RTK_R_ID) [[unlikely]]
        return fail_send(thread, "Receiver is not of type id", KOM_SEVERITY_ALGORITHM_ERROR);
      object = static_cast<ZQ_Root *>(r->RTK_register_value.RTK_object);
    }
    // This test has to come before the virtual table is read below. For a nil receiver the
    // arguments are not evaluated, and the send counts as successful.
    if (!object) [[unlikely]] {
      // A send to nil does nothing: the register holds the nil receiver
      // (a word taken straight had left it as it was).
      if (way == OPERAND_IN_WORD) r->RTK_register_type = RTK_R_ID;
      RTK_clear_register_value(r);
      return 1;
    }
    // An object of the C++ type the checks passed for is of their class
    // (a type answers one class): its virtual table tells, without the
    // call that asks.
    const void *type;
    std::memcpy(&type, static_cast<const void *>(object), sizeof type);
    if (type == ready_.instance_type) [[likely]] {
      receiver_class = ready_.instance_class;
    } else {
      // Another C++ type may still answer the same class, in which case the decision holds and the
      // send continues on the fast way.
      receiver_class = object->get_KOF_class();
      if (receiver_class != ready_.instance_class) [[unlikely]]
        return send_to_receiver(thread, object, receiver_class);
    }
  }
  if (!result_as_decided() ||
      ((!KOS_context || KOS_context->protective_security) &&
       ready_.allowed_generation != KOM_script_operations_generation())) [[unlikely]]
    return send_to_receiver(thread, object, receiver_class);
  return call_entry(thread, object);
}

// Refuses a node whose finishing found no receiver or no selector part, before a step is charged.
uint8_t KOS_Method_Call::send_unready(XBI_Context *thread) {
  if (!KOS_selector_parts->length || !KOS_receiver_node) return fail_send(thread, nullptr, 0);
  if (!thread->XBI_charge_step()) return 0;
  return send_undecided(thread);
}

// Finds the receiver for a send without a decision. The script method name has to be settled
// first, because it determines which node provides the receiver.
uint8_t KOS_Method_Call::send_undecided(XBI_Context *thread) {
  RTK_Register *r = thread->XBI_current_register;
  // 1. The script method name, decided once.
  if (KOS_special_index == KOS_SCRIPT_METHOD_UNDECIDED) decide_script_method();
  // 2. The receiver.
  ZQ_Root *object = nullptr;
  const ZQ_Class *receiver_class = KOS_receiver_class;
  if (!receiver_class) {
    // The source named a class, but no such class was found at finishing, so there is no node
    // value to fall back on.
    if (KOS_receiver_is_class) return fail_send(thread, "Receiver class not in runtime", KOM_SEVERITY_ALGORITHM_ERROR);
    // For "register:withName:" the roles change: the message goes to the first argument, and the
    // written receiver is passed to it later by script_method_arguments.
    KOS_Node *node = KOS_special_index == KOS_SCRIPT_METHOD_REGISTER_WITH_NAME ? argument_node(KOS_argument_nodes, 0)
                                                                              : KOS_receiver_node;
    if (!node->KOS_execute_node_with_thread(thread) || r->RTK_register_type != RTK_R_ID)
      return fail_send(thread, "Receiver is not of type id", KOM_SEVERITY_ALGORITHM_ERROR);
    object = static_cast<ZQ_Root *>(r->RTK_register_value.RTK_object);
    if (!object) {
      RTK_clear_register_value(r);  // a send to nil does nothing
      return 1;
    }
    receiver_class = object->get_KOF_class();
  }
  return send_to_receiver(thread, object, receiver_class);
}

// Looks up, checks and calls for a receiver already at hand, and stores the ready decision when
// the send qualifies. A null object means a class send, so callers must have dealt with a nil
// instance before.
uint8_t KOS_Method_Call::send_to_receiver(XBI_Context *thread, ZQ_Root *object, const ZQ_Class *receiver_class) {
  RTK_Register *r = thread->XBI_current_register;
  const bool class_side = !object;
  // 3. The selector, and the receiver's entry for it: every send asks the
  // receiver's class (the entry is kept for the class last asked), so a
  // stored selector is never sent to a receiver that does not answer it.
  const ZQ_Method_Entry *entry = cached_entry_;
  // The side is part of the key, because one class can answer the same selector differently as a
  // class and as an instance.
  if (receiver_class != cached_class_ || class_side != cached_for_class_side_ || !entry) {
    entry = look_up_entry(thread, receiver_class, class_side);
    if (!entry) return 0;
  }
  // The prototype's result type as it now stands (the plan holds for it).
  const void *result_type = prototype_result_component();
  // The plan depends on the entry and on the prototype's result type, so a change of either has it
  // worked out again.
  if (plan_.entry != entry || plan_.result_type != result_type)
    decide_send_plan(entry, result_type, class_side, uint32_t(KOS_argument_nodes->length));
  // A protected script sends only what the receiver's class lists for
  // scripts (the script method names are the public classes' own), and
  // never reference counting, deallocation or class-side creation.
  // The answer is kept for the cached class while the lists stay as they
  // were asked.
  const bool protected_run = !KOS_context || KOS_context->protective_security;
  if (KOS_special_index < 0 && protected_run && !protected_send_allowed(thread, receiver_class, class_side))
    return 0;
  // 4. The arguments, checked against the thunk's type string.
  if (!plan_.count_fits) return fail_send(thread, "Error executing method call.", KOM_SEVERITY_CRITICAL);
  const uint32_t count = uint32_t(KOS_argument_nodes->length);
  // Three kinds stay off the fast way: script method names, whose arguments differ from the
  // written ones; creation, which does not call the entry; and a result type that does not match,
  // which must fail on every run.
  if (KOS_special_index < 0 && plan_.result_fits && !plan_.creation) {
    // Every check has passed: the next send to this class skips them.
    ready_.class_receiver = class_side ? receiver_class : nullptr;
    // One of class_receiver and instance_class is set and the other null, so a decision for a
    // class send is not taken for an instance of that class.
    ready_.instance_class = class_side ? nullptr : receiver_class;
    ready_.instance_type = nullptr;
    // Records the object's first word, its virtual table pointer, which the fast way compares
    // before asking the object for its class.
    if (!class_side) std::memcpy(&ready_.instance_type, static_cast<const void *>(object), sizeof ready_.instance_type);
    ready_.entry = entry;
    ready_.result_type = result_type;
    ready_.result_list = KOS_method_prototype ? KOS_method_prototype->RTK_component_types : nullptr;
    ready_.allowed_generation = protected_run ? cached_allowed_generation_ : 0;
    ready_.result_code = plan_.result_code;
    ready_.result_width = plan_.result_width;
    ready_.count = count;
    // Just a class send without arguments can be run in place by an enclosing send, as it needs
    // neither target nor argument array.
    ready_.in_place_class = class_side && !count ? receiver_class : nullptr;
    // (The receiver node stays while the send is decided: only finishing
    // changes it, and that forgets the decision.)
    ready_.receiver_way = !class_side && read_way_of(KOS_receiver_node) == READ_VARIABLE;
    bool in_place = ready_.receiver_way;
    // Records the node together with its way; call_entry compares the node again before it trusts
    // the way.
    for (uint32_t a = 0; a < KOS_SEND_ARGUMENTS_READ_IN_PLACE && a < count; ++a) {
      const auto *node = static_cast<const KOS_Node *>(KOS_argument_nodes->elements[a]);
      ready_.argument_nodes[a] = node;
      ready_.argument_ways[a] = read_way_of(node);
      in_place |= ready_.argument_ways[a] != READ_BY_NODE;
    }
    // Counts decisions, not runs: a send that is decided once and run a thousand times adds one,
    // and a new decision adds another.
    if (in_place) ++KOS_sends_reading_in_place;
    return call_entry(thread, object);
  }
  const char *types = entry->types;
  RTK_Register_Value copies[KOS_METHOD_CALL_MAXIMUM_PARTS];
  void *arguments[KOS_METHOD_CALL_MAXIMUM_PARTS];
  ZQ_Root *target = object;
  // Script method names take their made-up arguments; other sends evaluate the written ones here
  // just as call_entry does, but without its shortcuts.
  if (KOS_special_index >= 0) {
    if (!script_method_arguments(thread, types, copies, arguments)) return 0;
  } else {
    for (uint32_t a = 0; a < count; ++a) {
      auto *node = static_cast<KOS_Node *>(KOS_argument_nodes->elements[a]);  // finishing put only nodes here
      if (!node || !node->KOS_execute_node_with_thread(thread)) return fail_send(thread, nullptr, 0);
      if (canonical_code(r->RTK_register_type) == plan_.argument_codes[a]) {
        copies[a] = r->RTK_register_value;
      } else if (!convert_argument(r, types[a + 1], &copies[a])) {
        return fail_send(thread, "Error executing method call.", KOM_SEVERITY_CRITICAL);
      }
      arguments[a] = &copies[a];
    }
  }
  // 5. The result: the prototype's return type, void without one.
  if (!plan_.result_fits) return fail_send(thread, "Error executing method call.", KOM_SEVERITY_CRITICAL);
  // Creation does not invoke the entry found; the lookup and the permission check have
  // nevertheless been passed by this point.
  if (plan_.creation) {
    // Creation sent to a class: a new object of the receiving class (the
    // inherited class operation alone would make one of the class that
    // declares it).
    RTK_put_register(r, RTK_R_ID, static_cast<void *>(receiver_class->KOF_alloc()));
    return 1;
  }
  // The script method names' sends (their arguments are made above).
  const uint32_t result_code = plan_.result_code;
  // Width 0 means void and gives the entry no result buffer. The other widths read back exactly as
  // many bytes as the entry writes for the result code.
  switch (plan_.result_width) {
    case 0:
      entry->invoke(target, arguments, nullptr);
      RTK_put_register(r, result_code, uint64_t(0));
      break;
    case 1: put_result<uint8_t>(entry, target, arguments, r, result_code); break;
    case 2: put_result<uint16_t>(entry, target, arguments, r, result_code); break;
    case 4: put_result<uint32_t>(entry, target, arguments, r, result_code); break;
    case 8: put_result<uint64_t>(entry, target, arguments, r, result_code); break;
    default: {
      RTK_Register_Value result{};
      entry->invoke(target, arguments, &result);
      r->RTK_register_value = result;
      break;
    }
  }
  r->RTK_register_type = result_code;
  return 1;
}

// Works out everything about the call that depends on the entry and the prototype but not on
// argument values, so that repeated sends compare just a few stored codes. Mismatches are recorded
// as flags here and reported by send_to_receiver.
void KOS_Method_Call::decide_send_plan(const ZQ_Method_Entry *entry, const void *result_component, bool class_side,
                                       uint32_t count) {
  // A ready decision copies its values from the plan, so it must not outlive the plan it was made
  // from.
  ready_ = {};
  plan_.entry = entry;
  plan_.result_type = result_component;
  RTK_Type *result_type = KOS_method_prototype ? KOS_method_prototype->RTK_return_type() : nullptr;
  // The result counts as void without a prototype, and for "register:withName:" whatever its
  // prototype says.
  const uint32_t result_code =
      KOS_special_index == KOS_SCRIPT_METHOD_REGISTER_WITH_NAME || !result_type || result_type == RTK_type_void
          ? uint32_t(RTK_R_VOID)
          : uint32_t(result_type->RTK_r_type);
  plan_.result_code = result_code;
  // A void code is accepted without comparing the entry's result letter. Otherwise the two must
  // agree after long long is reduced to long, so a long long result matches letter 'q'.
  plan_.result_fits = result_code == RTK_R_VOID || canonical_code(result_code) == code_for_letter(entry->types[0]);
  plan_.result_width = uint8_t(result_code == RTK_R_VOID ? 0 : method_call_result_width(result_code));
  plan_.creation = class_side && count == 0 && KOS_selector == ZQ_SEL("KOF_alloc");
  // Counts what is really sent: "append" is written with no argument but sends one, the context,
  // while "register:withName:" sends the written receiver and the name.
  const uint32_t sent_count = KOS_special_index == KOS_SCRIPT_METHOD_REGISTER_WITH_NAME ? 2
                              : KOS_special_index >= 0                                  ? 1
                                                                                        : count;
  const uint32_t letters = entry->argument_count();
  plan_.count_fits = letters == sent_count;
  for (uint32_t a = 0; a < KOS_METHOD_CALL_MAXIMUM_PARTS; ++a) {
    // The argument letters follow the result letter. For the type string "v@i" the codes are those
    // of an object and an int, and the remaining positions become 0xFF.
    const uint32_t code = a < letters ? code_for_letter(entry->types[a + 1]) : 0xFFFFFFFFu;
    plan_.argument_codes[a] = uint8_t(code == 0xFFFFFFFFu ? 0xFF : code);
  }
}

// Writes a getter as "obj->count", a setter as "obj->count = 5" and a function kind as
// "name(obj,5)". Operands write themselves, so a nested send is translated in the same way. Names
// are written by pointer and length, and an unknown kind writes nothing.
void KOS_Method_Call::write_accessor(const KOM_Accessor_Translation &accessor, KOF_String *output) {
  KOS_Node *first = subnode(KOS_argument_nodes, 0);
  switch (accessor.kind) {
    case KOM_ACCESSOR_GETTER:
    case KOM_ACCESSOR_SETTER:
      KOS_receiver_node->KOS_write_implementation_text(output);
      output->KOF_append_c_string(KOF_C_String{"->", 2});
      output->KOF_append_c_string(KOF_C_String{accessor.variable, accessor.variable_length});
      if (accessor.kind == KOM_ACCESSOR_SETTER) {
        output->KOF_append_c_string(KOF_C_String{" = ", 3});
        if (first) first->KOS_write_implementation_text(output);
      }
      return;
    case KOM_ACCESSOR_FUNCTION:
    case KOM_ACCESSOR_FUNCTION_VARIANT:
      output->KOF_append_c_string(KOF_C_String{accessor.function, accessor.function_length});
      output->KOF_append_c_string(KOF_C_String{"(", 1});
      KOS_receiver_node->KOS_write_implementation_text(output);
      for (uint32_t a = 0; a < KOS_argument_nodes->length; ++a) {
        output->KOF_append_c_string(KOF_C_String{",", 1});
        if (KOS_Node *argument = subnode(KOS_argument_nodes, a)) argument->KOS_write_implementation_text(output);
      }
      output->KOF_append_c_string(KOF_C_String{")", 1});
      return;
    default: return;
  }
}

// Writes the send back as source text. It needs the receiver and at least one selector part from
// finishing; without them it reports a fault and adds nothing to the output.
void KOS_Method_Call::KOS_write_implementation_text(KOF_String *output) {
  const ZQ_Selector selector = ZQ_SEL("KOS_write_implementation_text:");
  if (!KOS_receiver_node) {
    KOM_compiler_fault(KOS_context, "Method call without a receiver", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this,
                       selector);
    return;
  }
  if (!KOS_selector_parts->length) {
    KOM_compiler_fault(KOS_context, "Method call without a name", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this,
                       selector);
    return;
  }
  // A send the context knows as a synthesised accessor is written as the
  // accessor itself.
  KOM_Accessor_Translation accessor;
  // Only a receiver that is a plain name is considered for an accessor. The translation is used
  // just when the context answers yes, since the structure is not filled in beforehand.
  if (dynamic_cast<KOS_Common_Identifier *>(KOS_receiver_node) && KOS_context &&
      KOS_context->KOM_accessor_translation_for_type_selector(KOS_receiver_node->KOS_type, KOS_selector_name,
                                                              &accessor)) {
    write_accessor(accessor, output);
    return;
  }
  output->KOF_append_c_string(KOF_C_String{"[", 1});
  KOS_receiver_node->KOS_write_implementation_text(output);
  // Without arguments the first part is the whole selector, giving "[obj name]".
  if (!KOS_argument_nodes->length) {
    output->KOF_append_c_string(KOF_C_String{" ", 1});
    if (KOS_Node *part = subnode(KOS_selector_parts, 0)) part->KOS_write_implementation_text(output);
  }
  // Parts and arguments pair up by position. A null part writes nothing before its colon, so
  // "set::" with 1 and 2 comes out as "[obj set:1 :2]".
  for (uint32_t a = 0; a < KOS_argument_nodes->length; ++a) {
    output->KOF_append_c_string(KOF_C_String{" ", 1});
    if (KOS_Node *part = subnode(KOS_selector_parts, a)) part->KOS_write_implementation_text(output);
    output->KOF_append_c_string(KOF_C_String{":", 1});
    if (KOS_Node *argument = subnode(KOS_argument_nodes, a)) argument->KOS_write_implementation_text(output);
  }
  output->KOF_append_c_string(KOF_C_String{"]", 1});
}

ZQ_DEFINE_CLASS(KOS_Method_Call, KOS_Block, {}, {})

uint64_t KOS_sends_reading_in_place = 0;

// Builds the name tables ahead of use; the flag is shared by all calls, so the work is done once
// whichever node or start-up step comes first.
extern "C" void KOS_method_call_class_setup(uint32_t mode) {
  static std::once_flag flag;
  KOM_class_setup_once(mode, flag, [] { tables(); });
}

// Finds a class by its full runtime name, first through the sorted list and then through the
// general runtime lookup. A listed name whose class is not found still gets that second lookup.
// Null stands for a missing name or an unknown class.
extern "C" ZQ_Class *KOS_cached_class_named(KOF_String *name) {
  if (!name || !name->characters) return nullptr;
  const std::string text(name->characters, name->length);
  // The runtime lookup stops at the first zero character, so a name such as "A", zero, "B" would
  // otherwise find class A.
  if (text.find('\0') != std::string::npos) return nullptr;
  const uint32_t sorted =
      RTK_search_word_table(tables().full_class_words, KOS_SCRIPT_CLASS_COUNT, name->characters, uint32_t(name->length));
  if (sorted != 0xFFFFFFFFu) {
    // The search answers a position in the order of full names, which full_class_index turns back
    // into a position of k_script_classes.
    if (ZQ_Class *cls = KOF_class_from_name(k_script_classes[tables().full_class_index[sorted]].class_name)) return cls;
  }
  return KOF_class_from_name(text.c_str());
}
