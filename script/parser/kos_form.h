// Forms: a prefix (keyword, callee or declarator with its parenthesised
// parts) joined to a body block, such as "f(1)" or "while (x) { ... }".
// The form factory picks the class of each form kind by name (calls,
// control forms and definitions register theirs); a kind with no class
// gets this base, whose checks and evaluation send the need-to-overload
// report and fail.
#pragma once

#include "script/parser/kos_expression.h"

// Form kinds (the heads that make them).
enum KOS_Form_Kind : uint32_t {
  KOS_FORM_NONE = 0,
  KOS_FORM_FUNCTION_CALL = 1,       // callee before an argument list
  KOS_FORM_METHOD_DECLARATION = 2,  // "+", "-", "@@cmethod", "@@imethod", "@@method"
  KOS_FORM_FOR = 3,                 // for
  KOS_FORM_IF = 4,                  // if
  KOS_FORM_WHILE = 6,               // while
  KOS_FORM_SWITCH = 7,              // switch
  KOS_FORM_STRUCT = 8,              // struct
  KOS_FORM_FUNCTION_DEFINITION = 9, // "@@function", or a declarator before a parameter list
  KOS_FORM_LINE_TAG = 10,           // "@@line", "@@tag"
  KOS_FORM_FUNCTION_BODY = 11,      // a function header before its brace body
  KOS_FORM_ARRAY_BRACKETS = 12,     // a name before square brackets
  KOS_FORM_ATTRIBUTES = 14,         // "@@attributes", "@@constant"
  KOS_FORM_IMPORT = 15,             // "@@depends"
  KOS_FORM_REFER = 16,              // "@@refer"
  KOS_FORM_ENUM = 17,               // enum
  KOS_FORM_UNION = 18,              // union
  KOS_FORM_KIND_COUNT = 19,
};

class KOS_Form : public KOS_Expression {
  ZQ_DECLARE_CLASS(KOS_Form)

  uint32_t KOS_form_kind = KOS_FORM_NONE;
  KOS_Node *KOS_body = nullptr;  // the second subnode
  uint8_t KOS_head_included = 1;

  KOS_Form *KOS_init_with_context(KOM_Context_State *context) override;
  // A form kind's class provides these; the base reports that they need
  // overloading and answers NO.
  uint8_t KOS_resolve_type() override;
  uint8_t KOS_verify_node() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // Run by the builder once the form holds its prefix and body (type
  // declarations register their types here).
  virtual uint8_t KOS_finish_form() { return 1; }
  // The prefix (first subnode) and the body.
  KOS_Node *KOS_prefix();
  KOS_Node *get_KOS_form_body() const { return KOS_body; }
  void set_KOS_form_body(KOS_Node *body) { KOS_body = body; }
  KOS_Node *get_KOS_body() const { return get_KOS_form_body(); }
  uint32_t get_KOS_form_kind() const { return KOS_form_kind; }
  void set_KOS_form_kind(uint32_t value) { KOS_form_kind = value; }
  uint8_t get_KOS_head_included() const { return KOS_head_included; }
  void set_KOS_head_included(uint8_t value) { KOS_head_included = value; }

  // The form factory: a new form of the kind's class joining the prefix
  // and the body (both adopted) under the parent.
  static KOS_Form *KOS_form_for_kind_prefix_body(uint32_t kind, KOS_Node *prefix, KOS_Node *body,
                                                 KOS_Node_Protocol *parent);
  // The same with the form's class named (a word whose form has a class
  // of its own within a kind): the named class when it is loaded, else the
  // kind's.
  static KOS_Form *KOS_form_named_kind_prefix_body_parent(const char *class_name, uint32_t kind, KOS_Node *prefix,
                                                       KOS_Node *body, KOS_Node_Protocol *parent);
  // The class made for a form kind: one set with KOS_set_class_for_form_kind
  // (tests set doubles), else the loaded class of the kind's name, else
  // KOS_Form.
  static ZQ_Class *KOS_form_class_for_kind(uint32_t kind);
  static void KOS_set_class_for_form_kind(uint32_t kind, ZQ_Class *cls);
  // The form kind a statement-level head makes before a brace block:
  // for, if, while, switch, struct, enum, union; any other head is a
  // function definition.
  static uint32_t KOS_form_kind_for_head(KOS_Node *head);
  // The form that replaced the run of the expression's subnodes from
  // prefix start P, head H and the body at B (its length in *count), or
  // nil when the run makes none.
  static KOS_Node *KOS_form_in_prefix_start_head_body_at_body_count(KOS_Expression *expression,
                                                                    uint32_t prefix_start, uint32_t head,
                                                                    uint32_t body_at, KOS_Node *body,
                                                                    uint32_t *count);
};

extern "C" void KOS_form_class_setup(uint32_t mode);
