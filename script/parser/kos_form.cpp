/*
 * Turns a form kind into a class and builds a form of it from a prefix and a body. The class comes
 * from a replaceable slot per kind, then from a table of class names, and last from the base
 * class; the factory allocates it, makes both nodes its subnodes and works out the source range.
 * The base's own resolve, check and run methods report that a subclass has to overload them and
 * return 0. The slots are shared by the whole process.
 */
#include "script/parser/kos_form.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_runtime.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_type.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_identifier.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// The class of each form kind, by name ("" for kinds without one).
const char *const k_form_class_names[KOS_FORM_KIND_COUNT] = {
    "",                            // 0
    "KOS_Function_Call",           // 1
    "KOS_Form_Variant_B",          // 2
    "KOS_For_Form",                // 3
    "KOS_If_Form",                 // 4
    "",                            // 5
    "KOS_Attaching_Form",          // 6: while runs its parts once
    "KOS_Switch_Form",             // 7
    "KOS_Struct_Declaration",      // 8
    "",                            // 9: "@@function" names its class (KOS_Function_Definition)
    "KOS_Line_Tag_Form",           // 10
    "KOS_Function_Body_Form",      // 11
    "KOS_Array_Brackets",          // 12
    "",                            // 13
    "KOS_Attributes_Form",         // 14
    "KOS_Import_Statement",        // 15
    "KOS_Class_Forward_Declaration",  // 16: "@@refer"
    "KOS_Enum_Declaration",        // 17
    "KOS_Union_Declaration",       // 18
};

// Null until a class is set. Atomic, so that one thread can look a kind up while another sets it.
std::atomic<ZQ_Class *> g_set_classes[KOS_FORM_KIND_COUNT];

struct Head_Word {
  const char *word;
  uint32_t kind;
};
const Head_Word k_head_words[] = {
    {"for", KOS_FORM_FOR},       {"if", KOS_FORM_IF},         {"while", KOS_FORM_WHILE},
    {"switch", KOS_FORM_SWITCH}, {"struct", KOS_FORM_STRUCT}, {"enum", KOS_FORM_ENUM},
    {"union", KOS_FORM_UNION},
};

}  // namespace

KOS_Form *KOS_Form::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Expression::KOS_init_with_context(context);
  KOS_form_class_setup(1);
  KOS_syntax_kind = KOS_SK_COMPLEX;
  KOS_type = RTK_type_deferred;
  // Lets the recognition scan take a finished form as the prefix of the next body, as it does with
  // a function header before its braces.
  KOS_is_prefix_part = 1;
  return this;
}

KOS_Node *KOS_Form::KOS_prefix() {
  // A form built without a prefix has its body as subnode 0, and then the body is what comes back
  // here.
  return KOS_subnodes->length ? dynamic_cast<KOS_Node *>(KOS_subnodes->elements[0]) : nullptr;
}

uint8_t KOS_Form::KOS_resolve_type() {
  KOS_report_need_to_overload(ZQ_SEL("KOS_resolve_type"));
  return 0;
}

uint8_t KOS_Form::KOS_verify_node() {
  KOS_report_need_to_overload(ZQ_SEL("KOS_verify_node"));
  return 0;
}

uint8_t KOS_Form::KOS_execute_node_with_thread(XBI_Context *thread) {
  KOS_report_need_to_overload(ZQ_SEL("KOS_execute_node_with_thread:"));
  thread->XBI_current_register->RTK_register_type = RTK_R_ERROR;
  return 0;
}

KOS_Form *KOS_Form::KOS_form_for_kind_prefix_body(uint32_t kind, KOS_Node *prefix, KOS_Node *body,
                                                  KOS_Node_Protocol *parent) {
  return KOS_form_named_kind_prefix_body_parent(nullptr, kind, prefix, body, parent);
}

KOS_Form *KOS_Form::KOS_form_named_kind_prefix_body_parent(const char *class_name, uint32_t kind, KOS_Node *prefix,
                                                        KOS_Node *body, KOS_Node_Protocol *parent) {
  ZQ_Class *cls = class_name ? KOF_class_from_name(class_name) : nullptr;
  // An unknown name, or a class outside the KOS_Form family, falls back to the kind's class; this
  // keeps the cast below valid.
  if (!cls || !cls->KOF_is_subclass_of_class(KOS_Form::KOF_class_record())) cls = KOS_form_class_for_kind(kind);
  auto *form = static_cast<KOS_Form *>(cls->KOF_alloc());
  form->KOS_init_with_parent(parent);
  // Written after the init, because an init may store a kind of its own, as KOS_Function_Call's
  // does, and the requested kind has to win.
  form->KOS_form_kind = kind;
  // The prefix goes in first, since KOS_prefix reads subnode 0.
  for (KOS_Node *node : {prefix, body}) {
    if (!node) continue;
    node->set_KOS_parent(form);
    form->KOS_add_subnode(node);
  }
  form->KOS_body = body;
  if (prefix) {
    form->KOS_source_start = prefix->get_KOS_source_start();
    const KOS_Node *last = body ? body : prefix;
    // A prefix at 10 and a body at 14 of length 6 give 14 + 6 - 10 = 10, so a gap between the two
    // is included.
    form->KOS_source_length = last->get_KOS_source_start() + last->get_KOS_source_length() - form->KOS_source_start;
  }
  return form;
}

ZQ_Class *KOS_Form::KOS_form_class_for_kind(uint32_t kind) {
  if (kind >= KOS_FORM_KIND_COUNT) return KOS_Form::KOF_class_record();
  // Returned as it is, so whoever sets a class must pass a KOS_Form subclass: the factory casts
  // what it allocates.
  if (ZQ_Class *set = g_set_classes[kind].load()) return set;
  if (k_form_class_names[kind][0]) {
    ZQ_Class *cls = KOF_class_from_name(k_form_class_names[kind]);
    if (cls && cls->KOF_is_subclass_of_class(KOS_Form::KOF_class_record())) return cls;
  }
  return KOS_Form::KOF_class_record();
}

void KOS_Form::KOS_set_class_for_form_kind(uint32_t kind, ZQ_Class *cls) {
  // Storing null brings the named class back; a kind out of range is ignored.
  if (kind < KOS_FORM_KIND_COUNT) g_set_classes[kind].store(cls);
}

uint32_t KOS_Form::KOS_form_kind_for_head(KOS_Node *head) {
  auto *token = dynamic_cast<KOS_Token *>(head);
  KOF_String *text = token ? token->get_KOS_token_string() : nullptr;
  if (text) {
    for (const Head_Word &entry : k_head_words) {
      const size_t n = std::strlen(entry.word);
      // The lengths are compared first, so "form" does not match "for" and memcmp stays inside the
      // text.
      if (text->length == n && std::memcmp(text->characters, entry.word, n) == 0) return entry.kind;
    }
  }
  return KOS_FORM_FUNCTION_DEFINITION;
}

ZQ_DEFINE_CLASS(KOS_Form, KOS_Expression, {}, {})

extern "C" void KOS_form_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Form>(mode); }
