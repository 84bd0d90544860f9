#include "script/session/kos_method_argument.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_type.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_scanner.h"

#include <cstring>

const char KOS_intro_with_arguments[] =
    "\n/*\nZQRT: Method With Arguments Standard Intro\nPop variable argument stack\n*/\n\n"
    "va_list ZQRT_ap;\nva_start(ZQRT_ap, mySelf);\n\n";
const char KOS_intro_without_arguments[] = "\n/*\nZQRT: Method With No Arguments Standard Intro\n*/\n\n";
const char KOS_intro_method_body[] =
    "\nstruct ZQRTU_InstanceValueStruct ZQRT_myValues;\n"
    "ZQRT_AssignInstanceValueStruct(&ZQRT_myValues, mySelf);\n\n/*\nZQRT: Method body\n*/\n\n";

static_assert(sizeof(KOS_intro_with_arguments) - 1 == 124, "the with-arguments intro");
static_assert(sizeof(KOS_intro_without_arguments) - 1 == 54, "the no-argument intro");
static_assert(sizeof(KOS_intro_method_body) - 1 == 131, "the method-body intro");

namespace {

void put(KOF_String *output, const char *text) {
  output->KOF_append_c_string(KOF_C_String{text, uint32_t(std::strlen(text))});
}

void put(KOF_String *output, KOF_String *text) {
  if (text && text->length) output->KOF_append_c_string(text->KOF_c_string());
}

KOS_Node *element(KOF_Object_Array *array, uint32_t i) {
  return array && i < array->length ? dynamic_cast<KOS_Node *>(array->elements[i]) : nullptr;
}

bool is_blank(KOS_Node *node) { return node && node->KOS_node_class == KOS_NODE_FILLER; }

// The declaration statement inside a method type block "( TYPE )".
KOS_Node_Protocol *first_element(KOS_Block *block) {
  KOF_Object_Array *inner = block->get_KOS_subnodes();
  for (uint32_t i = 1; i + 1 < inner->length; ++i) {
    KOS_Node *node = element(inner, i);
    if (node && !is_blank(node)) return node;
  }
  return nullptr;
}

RTK_Type *declared_type(KOS_Node_Protocol *declaration) {
  if (!declaration) return nullptr;
  if (RTK_Type *type = declaration->get_KOS_defined_type()) return type;
  return declaration->get_KOS_type();
}

KOF_String *normal_form_of(KOS_Node_Protocol *node) { return node ? node->KOS_normal_form_string() : nullptr; }

// Sends an operation of one object argument and an object result by
// name, when the receiver answers it with those types; nil otherwise.
ZQ_Root *send_object(ZQ_Root *receiver, const char *selector_name, ZQ_Root *argument) {
  if (!receiver) return nullptr;
  const ZQ_Selector selector = KOF_selector_from_name(selector_name);
  const ZQ_Method_Entry *entry = receiver->get_KOF_class()->KOF_instance_method_for_selector(selector);
  if (!entry || std::strcmp(entry->types, "@@") != 0) return nullptr;
  ZQ_Root *result = nullptr;
  void *arguments[] = {&argument};
  receiver->KOF_perform_selector_with_arguments(selector, "@@", arguments, &result);
  return result;
}

KOF_String *g_read_only = nullptr;
KOF_String *g_maintains_reference = nullptr;
KOF_String *g_new_owned_by_caller = nullptr;

void make_keywords() {
  auto make = [](const char *text) {
    return (new KOF_String)->KOF_string_init_with_elements_count(text, uint32_t(std::strlen(text)));
  };
  g_read_only = make("read_only");
  g_maintains_reference = make("maintains_reference");
  g_new_owned_by_caller = make("new_owned_by_caller");
}

std::once_flag g_argument_setup;

}  // namespace

// ---- Method argument ----

KOS_Method_Argument *KOS_Method_Argument::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Expression::KOS_init_with_context(context);
  KOS_method_argument_class_setup(1);
  KOS_type = RTK_type_none;
  return this;
}

KOS_Node_Protocol *KOS_Method_Argument::KOS_argument_label_node() { return KOS_selector_part; }

uint8_t KOS_Method_Argument::KOS_finish_parse() {
  const ZQ_Selector selector = ZQ_SEL("KOS_finish_parse");
  const uint8_t give_up = KOS_context ? KOS_context->continue_after_syntax_faults : 0;
  auto report = [&](const char *message, KOS_Node_Protocol *node) {
    KOM_compiler_fault(KOS_context, message, KOM_SEVERITY_ALGORITHM_ERROR, node, this, selector);
  };
  const uint32_t count = uint32_t(KOS_subnodes->length);
  uint32_t i = 0;
  KOS_Node *node = element(KOS_subnodes, i);
  auto *part = dynamic_cast<KOS_Keyword *>(node);
  if (part && part->KOS_node_class == KOS_NODE_TOKEN && part->KOS_token_class == KOS_TC_KEYWORD) {
    KOS_selector_part = part;
    if (count == 1) return report("Truncated before ':'.", part), give_up;
    ++i;
  }
  if (is_blank(element(KOS_subnodes, i))) ++i;
  if (i >= count) return report("Truncated before ':'.", element(KOS_subnodes, count - 1)), give_up;
  node = element(KOS_subnodes, i);
  if (!node || node->KOS_syntax_kind != KOS_SK_METHOD_SEPARATOR) return report("Mandatory ':' not found.", node), give_up;
  ++i;
  if (i >= count) return report("No mandatory argument symbol.", node), 0;
  if (is_blank(element(KOS_subnodes, i))) ++i;
  node = element(KOS_subnodes, i);
  if (auto *block = dynamic_cast<KOS_Block *>(node); block && block->KOS_is_parenthesis) {
    KOS_argument_type = first_element(block);
    ++i;
    if (i >= count) return report("No mandatory argument symbol after type.", block), give_up;
    if (is_blank(element(KOS_subnodes, i))) ++i;
    if (i >= count) return report("Mandatory argument symbol not found.", block), give_up;
  }
  node = element(KOS_subnodes, i);
  KOS_argument_symbol = dynamic_cast<KOS_Common_Identifier *>(node);
  if (!KOS_argument_symbol) return report("Mandatory argument symbol not found.", node), give_up;
  // An argument is declared here, never looked up as a variable.
  KOS_argument_symbol->KOS_is_being_declared = 1;
  RTK_Type *type = KOS_argument_type ? declared_type(KOS_argument_type) : RTK_type_id;
  KOS_argument_symbol->KOS_type = type ? type : RTK_type_unknown;
  return 1;
}

void KOS_Method_Argument::KOS_write_standard_intro(KOF_String *output) {
  KOF_String *type = normal_form_of(KOS_argument_type);
  put(output, type);
  put(output, " ");
  if (KOS_argument_symbol) put(output, KOS_argument_symbol->get_KOS_token_symbol());
  put(output, " = va_arg(ZQRT_ap, ");
  put(output, type);
  put(output, ");\n");
}

void KOS_Method_Argument::KOS_write_html_signature_part(KOF_String *output) {
  if (KOS_selector_part) {
    put(output, "<b>");
    put(output, KOS_selector_part->get_KOS_token_symbol());
    put(output, "</b>");
  }
  put(output, ":");
  if (KOS_argument_type) {
    put(output, "(");
    put(output, normal_form_of(KOS_argument_type));
    put(output, ")");
  }
  if (KOS_argument_symbol) {
    put(output, "<i>");
    put(output, KOS_argument_symbol->get_KOS_token_symbol());
    put(output, "</i>");
  }
  put(output, " ");
}

void KOS_Method_Argument::KOS_write_html_argument_row_into(uint32_t row, KOF_String *output) {
  KOF_String *name = KOS_argument_symbol ? KOS_argument_symbol->get_KOS_token_symbol() : nullptr;
  // The definition form holding the method declaration answers the
  // documentation block of each variable.
  auto *declaration = dynamic_cast<KOS_Node *>(KOS_parent);
  ZQ_Root *definition = declaration ? declaration->KOS_parent : nullptr;
  auto *documentation = dynamic_cast<KOS_Node_Protocol *>(
      name ? send_object(definition, "KOS_documentation_for_variable:", name) : nullptr);
  put(output, row % 2 ? "<TR BGCOLOR=\"#F5F5F5\">\n<TD VALIGN=TOP NOWRAP><I>"
                      : "<TR BGCOLOR=\"#EDEDED\">\n<TD VALIGN=TOP NOWRAP><I>");
  put(output, name);
  put(output, "</I>\n</TD>\n<TD VALIGN=TOP WIDTH=10>\n");
  if (documentation) {
    if (documentation->KOS_choice_for_keyword(g_read_only)) put(output, "<FONT COLOR=\"#0000FF\">&bull;</FONT>");
    if (documentation->KOS_choice_for_keyword(g_maintains_reference))
      put(output, "<FONT COLOR=\"#00FF00\">&bull;</FONT>");
    if (documentation->KOS_choice_for_keyword(g_new_owned_by_caller))
      put(output, "<FONT COLOR=\"#FF0000\">&bull;</FONT>");
    put(output, "</TD><TD VALIGN=TOP>");
    const ZQ_Selector write_html = ZQ_SEL("KOS_write_html:");
    if (documentation->KOF_responds_to_selector(write_html)) {
      void *arguments[] = {&output};
      documentation->KOF_perform_selector_with_arguments(write_html, "v@", arguments, nullptr);
    }
  } else {
    put(output, " </TD><TD VALIGN=TOP>Argument description forthcoming.");
  }
  put(output, "\n</TD>\n</TR>\n");
}

static const ZQ_Method_Entry k_argument_methods[] = {
    ZQ_METHOD("KOS_init_with_context:", &KOS_Method_Argument::KOS_init_with_context),
    ZQ_METHOD("KOS_finish_parse", &KOS_Method_Argument::KOS_finish_parse),
    ZQ_METHOD("KOS_write_standard_intro:", &KOS_Method_Argument::KOS_write_standard_intro),
    ZQ_METHOD("KOS_write_html_signature_part:", &KOS_Method_Argument::KOS_write_html_signature_part),
    ZQ_METHOD("KOS_write_html_argument_row:into:", &KOS_Method_Argument::KOS_write_html_argument_row_into),
    ZQ_METHOD("KOS_argument_label_node", &KOS_Method_Argument::KOS_argument_label_node),
    ZQ_METHOD("KOS_argument_type_node", &KOS_Method_Argument::KOS_argument_type_node),
    ZQ_METHOD("get_KOS_selector_part", &KOS_Method_Argument::get_KOS_selector_part),
    ZQ_METHOD("get_KOS_argument_type", &KOS_Method_Argument::get_KOS_argument_type),
    ZQ_METHOD("get_KOS_argument_symbol", &KOS_Method_Argument::get_KOS_argument_symbol),
};
ZQ_DEFINE_CLASS(KOS_Method_Argument, KOS_Expression, k_argument_methods, {})

// ---- Method body ----

KOS_Method_Body *KOS_Method_Body::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Directive_Block::KOS_init_with_context(context);
  KOS_method_body_class_setup(1);
  KOS_is_brace_body = 1;  // a braces block
  return this;
}

KOS_Method_Body *KOS_Method_Body::KOS_new_block_under(KOS_Node_Protocol *parent) {
  auto *body = new KOS_Method_Body;
  body->KOS_init_with_parent(parent);
  return body;
}

void KOS_Method_Body::KOS_write_objc_header(KOF_String *output) {
  KOS_write_source_text(output);
  put(output, "\n\n");
}

void KOS_Method_Body::KOS_write_objc_source(KOF_String *output) {
  KOS_write_source_text(output);
  put(output, "\n\n");
}

void KOS_Method_Body::KOS_write_with_argument_interface_for(KOF_String *output, KOS_Node_Protocol *method) {
  const uint32_t count = uint32_t(KOS_subnodes->length);
  if (!count) return;
  auto *helper = KOS_context ? dynamic_cast<KOS_Documentation_Helper *>(KOS_context->documentation_helper) : nullptr;
  element(KOS_subnodes, 0)->KOS_write_source_text(output);
  put(output, "\n");
  put(output, "\n\n/* START: XBI argument interface */\n\n");
  const ZQ_Selector unpacking = ZQ_SEL("KOS_write_argument_unpacking:");
  if (method && method->KOF_responds_to_selector(unpacking)) {
    void *arguments[] = {&output};
    method->KOF_perform_selector_with_arguments(unpacking, "v@", arguments, nullptr);
  }
  put(output, "\nva_end(XBI_args);\n\n/* END: XBI argument interface */\n\n{ /* artificial XBI-start */\n\n");
  if (helper) {
    helper->KOS_in_argument_interface = 1;
    helper->KOS_interface_method = method;
  }
  // The statements between the braces, a blank between two of them
  // where the spacing rule asks for one.
  KOS_Node *previous = nullptr;
  for (uint32_t i = 1; i + 1 < count; ++i) {
    KOS_Node *statement = element(KOS_subnodes, i);
    if (!statement || is_blank(statement)) continue;
    if (previous) {
      const uint32_t trailing = previous->get_KOS_trailing_spacing(), leading = statement->get_KOS_leading_spacing();
      if (trailing == KOS_SPACING_ALWAYS || leading == KOS_SPACING_ALWAYS ||
          (trailing == KOS_SPACING_WORD && leading == KOS_SPACING_WORD))
        put(output, " ");
    }
    statement->KOS_write_source_text(output);
    previous = statement;
  }
  if (helper) {
    helper->KOS_in_argument_interface = 0;
    helper->KOS_interface_method = nullptr;
  }
  put(output, "\n} /* artificial XBI-end */\n\nreturn;\n");
  if (count > 1) element(KOS_subnodes, count - 1)->KOS_write_source_text(output);
  put(output, "\n\n");
}

static const ZQ_Method_Entry k_body_methods[] = {
    ZQ_METHOD("KOS_init_with_context:", &KOS_Method_Body::KOS_init_with_context),
    ZQ_METHOD("KOS_write_objc_header:", &KOS_Method_Body::KOS_write_objc_header),
    ZQ_METHOD("KOS_write_objc_source:", &KOS_Method_Body::KOS_write_objc_source),
    ZQ_METHOD("KOS_write_with_argument_interface:for:", &KOS_Method_Body::KOS_write_with_argument_interface_for),
};
static const ZQ_Method_Entry k_body_class_methods[] = {
    ZQ_METHOD("KOS_new_block_under:", &KOS_Method_Body::KOS_new_block_under),
};
ZQ_DEFINE_CLASS(KOS_Method_Body, KOS_Directive_Block, k_body_methods, k_body_class_methods)

// ---- Documentation helper ----

KOS_Documentation_Helper *KOS_Documentation_Helper::KOM_init_with_context(KOM_Context_State *context) {
  KOM_Session_Part::KOM_init_with_context(context);
  KOS_documentation_helper_class_setup(1);
  KOS_in_argument_interface = 0;
  KOS_interface_method = nullptr;
  return this;
}

static const ZQ_Method_Entry k_helper_methods[] = {
    ZQ_METHOD("KOM_init_with_context:", &KOS_Documentation_Helper::KOM_init_with_context),
    ZQ_METHOD("get_KOS_in_argument_interface", &KOS_Documentation_Helper::get_KOS_in_argument_interface),
    ZQ_METHOD("set_KOS_in_argument_interface:", &KOS_Documentation_Helper::set_KOS_in_argument_interface),
    ZQ_METHOD("get_KOS_interface_method", &KOS_Documentation_Helper::get_KOS_interface_method),
    ZQ_METHOD("set_KOS_interface_method:", &KOS_Documentation_Helper::set_KOS_interface_method),
};
ZQ_DEFINE_CLASS(KOS_Documentation_Helper, KOM_Session_Part, k_helper_methods, {})

// ---- Writers of the method declaration ----

void KOS_write_argument_interface_header(KOM_Context_State *context, KOF_String *output, uint32_t scope,
                                         KOF_String *interface_selector) {
  if (scope == KOS_METHOD_SCOPE_CLASS) {
    put(output, "+ (void)");
  } else {
    if (scope != KOS_METHOD_SCOPE_INSTANCE)
      KOM_compiler_fault(context, "Unknown method type.", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, nullptr,
                         ZQ_SEL("KOS_write_argument_interface_header:"));
    put(output, "- (void)");
  }
  put(output, interface_selector);
  put(output, "(va_list)XBI_args");
}

void KOS_write_argument_unpacking(KOM_Context_State *context, KOF_String *output, RTK_Type *return_type,
                                  KOF_Object_Array *arguments) {
  if (return_type && return_type != RTK_type_void) {
    put(output, return_type->RTK_name);
    put(output, " XBI_return_value;\n");
    put(output, "void *XBI_return_pointer = va_arg(XBI_args, void *);\n");
  }
  for (uint32_t i = 0; arguments && i < arguments->length; ++i) {
    auto *argument = dynamic_cast<KOS_Method_Argument *>(arguments->elements[i]);
    KOS_Common_Identifier *symbol = argument ? argument->KOS_argument_symbol : nullptr;
    if (!symbol) continue;
    RTK_Type *type = symbol->KOS_type;
    if (!type || type == RTK_type_unknown) {
      KOM_compiler_fault(context, "Argument type is unknown, and causes translation to fail.",
                         KOM_SEVERITY_ALGORITHM_ERROR, symbol, nullptr, ZQ_SEL("KOS_write_argument_unpacking:"));
      if (!type) type = RTK_type_unknown;
    }
    put(output, type->RTK_name);
    put(output, " ");
    symbol->KOS_write_source_text(output);
    put(output, " = va_arg(XBI_args, ");
    put(output, type->RTK_name);
    put(output, ");\n");
  }
}

void KOS_write_function_header(KOF_String *output, KOF_String *function_name) {
  put(output, "static void ");
  put(output, function_name);
  put(output, "(ZQRTInstance mySelf, ...)\n");
}

void KOS_write_standard_intro(KOF_String *output, KOF_String *class_name, KOF_String *function_name,
                              bool with_arguments, KOF_Object_Array *subnodes) {
  if (with_arguments) {
    put(output, KOS_intro_with_arguments);
    put(output, "if(ZQRT_Trace) {ZQRT_LogMethod(");
    put(output, class_name);
    put(output, ", ");
    put(output, function_name);
    put(output, ", ZQRT_ap, NULL);}\n\n");
    for (uint32_t i = 0; subnodes && i < subnodes->length; ++i)
      if (auto *argument = dynamic_cast<KOS_Method_Argument *>(subnodes->elements[i]))
        argument->KOS_write_standard_intro(output);
    put(output, "\nva_end(ZQRT_ap);\n\n");
  } else {
    put(output, KOS_intro_without_arguments);
    put(output, "if(ZQRT_Trace) {ZQRT_LogMethod(");
    put(output, class_name);
    put(output, ", ");
    put(output, function_name);
    put(output, ", NULL, NULL);}\n\n");
  }
  put(output, KOS_intro_method_body);
}

extern "C" void KOS_method_argument_class_setup(uint32_t mode) {
  KOM_class_setup_once(mode, g_argument_setup, &make_keywords);
}
extern "C" void KOS_method_body_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Method_Body>(mode); }
extern "C" void KOS_documentation_helper_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Documentation_Helper>(mode);
}
