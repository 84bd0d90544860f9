#include "script/session/kos_class_declaration.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_scanner.h"
#include "script/parser/kos_token.h"
#include "script/session/kom_global.h"
#include "script/session/kos_attribute_block.h"
#include "script/session/kos_documentation_block.h"
#include "script/session/kos_documentation_writer.h"

#include <cstring>

namespace {

KOF_Object_Array *new_list() {
  auto *list = (new KOF_Object_Array)->KOF_init_with_capacity(64);
  list->set_KOF_ownership_mode(0);
  return list;
}

bool token_is(KOS_Node *node, char c) {
  auto *token = dynamic_cast<KOS_Token *>(node);
  return token && token->KOS_token_equals_bytes_length(&c, 1);
}

void head_fault(KOS_Class_Declaration *cls, const char *message, uint32_t severity, KOS_Node_Protocol *node) {
  KOM_compiler_fault(cls->KOS_context, message, severity, node, cls, ZQ_SEL("KOS_parse_head:"));
}

// The head reader's states: which part of "Name : Superclass" or
// "Name ( Category )" comes next.
enum Head_State : uint32_t { HEAD_NAME = 0, HEAD_DELIMITER = 1, HEAD_SUPERCLASS = 2, HEAD_CATEGORY = 3,
                             HEAD_CATEGORY_CLOSE = 4, HEAD_DONE = 5 };

}  // namespace

KOS_Class_Declaration *KOS_Class_Declaration::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Directive_Block::KOS_init_with_context(context);
  KOS_class_declaration_class_setup(1);
  if (!variables_blocks) {
    variables_blocks = new_list();
    run_time_instance_methods = new_list();
    compile_time_instance_methods = new_list();
    KOS_class_methods = new_list();
  }
  KOS_declaration_mode = 2;
  KOS_default_mode = 2;
  return this;
}

KOS_Class_Declaration::~KOS_Class_Declaration() {
  if (KOS_is_current && KOS_context && KOS_context->current_class == this)
    KOS_context->current_class = KOS_previous_class;
  ZQ_RELEASE(variables_blocks);
  ZQ_RELEASE(run_time_instance_methods);
  ZQ_RELEASE(compile_time_instance_methods);
  ZQ_RELEASE(KOS_class_methods);
  ZQ_RELEASE(attribute_block);
}

uint8_t KOS_Class_Declaration::KOS_head_wants_token(KOS_Node *token) {
  // The head's state is kept in the output position until the head is
  // complete (the block is written only afterwards).
  auto state = KOS_output_position < 0 ? HEAD_NAME : Head_State(KOS_output_position);
  auto move = [this](Head_State next) { KOS_output_position = int32_t(next); };
  switch (state) {
    case HEAD_NAME:
      if (dynamic_cast<KOS_Identifier *>(token)) {
        name_token = token;
      } else {
        head_fault(this, "Class name is not an identifier.", KOM_SEVERITY_ALGORITHM_ERROR, token);
      }
      move(HEAD_DELIMITER);
      return 1;
    case HEAD_DELIMITER:
      if (token_is(token, ':')) {
        move(HEAD_SUPERCLASS);
        return 1;
      }
      if (token_is(token, '(') && KOS_subnodes->length > 1 &&
          dynamic_cast<KOS_Block_Attributes *>(KOS_subnodes->elements[1])) {
        is_category = 1;
        move(HEAD_CATEGORY);
        return 1;
      }
      if (token_is(token, '('))
        head_fault(this, "Class:Superclass delimiter (:) not found", KOM_SEVERITY_ALGORITHM_ERROR, token);
      else
        head_fault(this, "Class parameter does not include Class:Superclass ':' delimeter",
                   KOM_SEVERITY_ALGORITHM_ERROR, token);
      name_token = nullptr;  // not registered
      move(HEAD_DONE);
      return 0;
    case HEAD_SUPERCLASS:
      if (dynamic_cast<KOS_Identifier *>(token)) {
        superclass_token = token;
      } else {
        head_fault(this, "Superclass name is not an identifier.", KOM_SEVERITY_ALGORITHM_ERROR, token);
        name_token = nullptr;
      }
      move(HEAD_DONE);
      return 1;
    case HEAD_CATEGORY:
      KOS_category = token;
      move(HEAD_CATEGORY_CLOSE);
      return 1;
    case HEAD_CATEGORY_CLOSE:
      move(HEAD_DONE);
      if (token_is(token, ')')) return 1;
      head_fault(this, "Category ending parenthesis not found.", KOM_SEVERITY_ALGORITHM_ERROR, token);
      return 0;
    default:
      return 0;
  }
}

void KOS_Class_Declaration::KOS_head_complete() {
  const auto state = KOS_output_position < 0 ? HEAD_NAME : Head_State(KOS_output_position);
  KOS_output_position = -1;
  if (state == HEAD_NAME) head_fault(this, "Class name not found", KOM_SEVERITY_ALGORITHM_ERROR, nullptr);
  if (state == HEAD_DELIMITER) {
    head_fault(this, "Class parameter does not include Class:Superclass ':' delimeter", KOM_SEVERITY_ALGORITHM_ERROR,
               nullptr);
    name_token = nullptr;
  }
  if (state == HEAD_SUPERCLASS) {
    head_fault(this, "Superclass name not found", KOM_SEVERITY_ALGORITHM_ERROR, nullptr);
    name_token = nullptr;
  }
  if (state == HEAD_CATEGORY) {
    head_fault(this, "Category name not found", KOM_SEVERITY_ALGORITHM_ERROR, nullptr);
    name_token = nullptr;
  }
  if (auto *list = KOS_subnodes->length > 1 ? dynamic_cast<KOS_Block_Attributes *>(KOS_subnodes->elements[1])
                                            : nullptr) {
    ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(64));
    for (uint32_t i = 0; i < list->KOS_subnodes->length; ++i)
      if (auto *token = dynamic_cast<KOS_Token *>(list->KOS_subnodes->elements[i])) {
        KOF_String *t = token->get_KOS_source_text();
        if (t) text->KOF_append_characters_length(t->characters, t->length);
        text->KOF_append_characters_length(" ", 1);
      }
    ZQ_RELEASE(attribute_block);
    attribute_block = KOS_Attribute_Block::KOS_attribute_block_from_text_parent(text.get(), this);
  }
  KOS_class_name_token = name_token;
  KOS_superclass_name_token = superclass_token;
  KOS_parse_head();
  if (KOS_context) {
    KOS_previous_class = KOS_context->current_class;
    KOS_context->current_class = this;
    KOS_is_current = 1;
  }
}

void KOS_Class_Declaration::KOS_block_closed() {
  if (auto *record = dynamic_cast<KOS_Class_Documentation_Writer *>(class_documentation))
    record->KOS_add_declaration_block(this);
  if (KOS_is_current && KOS_context) {
    if (KOS_context->current_class == this) KOS_context->current_class = KOS_previous_class;
    KOS_is_current = 0;
  }
}

uint32_t KOS_Class_Declaration::KOS_find_attribute_extent(KOF_String *text) {
  if (!text) return 0;
  const char *base = text->characters, *p = base, *end = base + text->length;
  auto skip = [&] {
    uint32_t white = 1;
    p = KOS_skip_white_and_comments(p, end, &white);
  };
  auto fail = [&](const char *message) {
    head_fault(this, message, KOM_SEVERITY_ALGORITHM_ERROR, nullptr);
    return 0u;
  };
  skip();
  if (p < end && *p == '(') {
    int depth = 0;
    const char *r = p;
    for (; r < end; ++r) {
      if (*r == '(') ++depth;
      if (*r == ')' && --depth == 0) break;
    }
    if (r >= end) return fail("Class parameter attributes section does not end with a ')'.");
    p = r + 1;
  }
  skip();
  uint32_t kind = 0, token_class = 0;
  const char *q = p < end ? KOS_scan_token(p, end, &kind, &token_class) : nullptr;
  if (!q || q >= end) return fail("Class name not found");
  p = q;
  skip();
  bool category = false;
  if (p < end && *p == '(') category = true;
  else if (p >= end || *p != ':') return fail("Class parameter does not include Class:Superclass ':' delimeter");
  ++p;
  skip();
  if (p >= end) return fail(category ? "Category name not found" : "Superclass name not found");
  q = KOS_scan_token(p, end, &kind, &token_class);
  if (!q || q <= p) return fail(category ? "Category name not found" : "Superclass name not found");
  p = q;
  if (category) {
    is_category = 1;
    skip();
    if (p >= end || *p != ')') return fail("Category ending parenthesis not found.");
    ++p;
  }
  return uint32_t(p - base);
}

uint8_t KOS_Class_Declaration::KOS_parse_head() {
  if (!name_token) return 0;
  name_token->KOS_type = RTK_type_defines_a_type;
  if (auto *global = dynamic_cast<KOM_Global *>(KOS_context)) global->KOM_register_class_declaration(this);
  class_type = RTK_Type_Class::RTK_base_type_using_class_block(this);
  // The class's documentation record (shared with its categories).
  if (auto *writer = KOS_context ? dynamic_cast<KOS_Class_Documentation_Writer *>(
                                       KOS_context->current_documentation_writer)
                                 : nullptr)
    class_documentation = writer->KOS_record_for_class(this);
  return 1;
}

void KOS_Class_Declaration::set_KOS_superclass_declaration(KOS_Node_Protocol *declaration) {
  // A class is never its own ancestor: a link that would close a cycle is
  // refused.
  for (KOS_Node_Protocol *d = declaration; d;) {
    if (d == this) return;
    auto *cls = dynamic_cast<KOS_Class_Declaration *>(d);
    d = cls ? cls->superclass_declaration : nullptr;
  }
  superclass_declaration = declaration;
}

KOF_String *KOS_Class_Declaration::get_KOS_class_name() {
  return name_token ? name_token->get_KOS_token_symbol() : nullptr;
}

KOF_String *KOS_Class_Declaration::get_KOS_superclass_name() {
  return superclass_token ? superclass_token->get_KOS_token_symbol() : nullptr;
}

int32_t KOS_Class_Declaration::get_KOS_access() const {
  return attribute_block ? attribute_block->KOS_access : KOS_ACCESS_PRIVATE;
}

void KOS_Class_Declaration::KOS_add_variables_block(KOS_Node_Protocol *block) {
  if (block) KOF_object_array_append(variables_blocks, block);
}

void KOS_Class_Declaration::KOS_add_instance_method(KOS_Node_Protocol *method) {
  if (!method) return;
  KOS_Attribute_Block *list = nullptr;
  if (KOF_Object_Array *nodes = method->get_KOS_subnodes())
    for (uint32_t i = 0; i < nodes->length && !list; ++i) list = dynamic_cast<KOS_Attribute_Block *>(nodes->elements[i]);
  const int32_t casttime = list ? list->KOS_casttime : KOS_CASTTIME_UNSPECIFIED;
  const bool compile_time = casttime >= KOS_CASTTIME_COMPILE && casttime <= KOS_CASTTIME_INLINE;
  KOF_object_array_append(compile_time ? compile_time_instance_methods : run_time_instance_methods, method);
}

void KOS_Class_Declaration::KOS_add_class_method(KOS_Node_Protocol *method) {
  if (method) KOF_object_array_append(KOS_class_methods, method);
}

KOS_Node_Protocol *KOS_Class_Declaration::own_symbol(KOS_Node_Protocol *node) {
  KOF_String *name = node ? node->get_KOS_token_string() : nullptr;
  return name ? KOS_Directive_Block::KOS_variable_named(name) : nullptr;
}

KOS_Node_Protocol *KOS_Class_Declaration::KOS_symbol_named_by_node(KOS_Node_Protocol *node) {
  if (KOS_Node_Protocol *found = own_symbol(node)) return found;
  // Up the superclass chain; the links never form a cycle, and the walk is
  // bounded all the same.
  uint32_t steps = 0;
  for (auto *cls = dynamic_cast<KOS_Class_Declaration *>(superclass_declaration); cls && steps < 4096;
       cls = dynamic_cast<KOS_Class_Declaration *>(cls->superclass_declaration), ++steps) {
    if (cls == this) break;
    if (KOS_Node_Protocol *found = cls->own_symbol(node)) return found;
  }
  return KOS_enclosing_directive_block ? KOS_enclosing_directive_block->KOS_symbol_named_by_node(node) : nullptr;
}

KOS_Node_Protocol *KOS_Class_Declaration::KOS_variable_named(KOF_String *name) {
  if (KOS_Node_Protocol *found = KOS_Directive_Block::KOS_variable_named(name)) return found;
  auto *superclass = dynamic_cast<KOS_Class_Declaration *>(superclass_declaration);
  return superclass && superclass != this ? superclass->KOS_variable_named(name) : nullptr;
}

KOS_Node_Protocol *KOS_Class_Declaration::KOS_decoded_attribute_list() { return attribute_block; }

ZQ_DEFINE_CLASS(KOS_Class_Declaration, KOS_Directive_Block, {}, {})

extern "C" void KOS_class_declaration_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Class_Declaration>(mode);
}
