#include "script/session/kos_variables_block.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/parser/kos_expression.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_token.h"
#include "script/session/kos_attribute_block.h"
#include "script/session/kos_class_declaration.h"
#include "script/session/kos_documentation_block.h"
#include "script/session/kos_documentation_writer.h"
#include "script/session/kos_method_declaration.h"

#include <cstring>

namespace {

void append(KOF_String *output, const char *text) {
  if (output) output->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

void append(KOF_String *output, KOF_String *text) {
  if (output && text && text->length) output->KOF_append_characters_length(text->characters, text->length);
}

// The nodes in the header (or source) translation, one blank where the
// spacing rule asks for it; the terminator is left out.
void write_spaced(KOF_Object_Array *nodes, KOF_String *output, bool header) {
  KOS_Node *previous = nullptr;
  for (uint32_t i = 0; nodes && i < nodes->length; ++i) {
    auto *node = dynamic_cast<KOS_Node *>(nodes->elements[i]);
    if (!node || dynamic_cast<KOS_Terminator_Token *>(node)) continue;
    if (previous) {
      const uint32_t after = previous->get_KOS_trailing_spacing(), before = node->get_KOS_leading_spacing();
      if (after == KOS_SPACING_ALWAYS || before == KOS_SPACING_ALWAYS ||
          (after == KOS_SPACING_WORD && before == KOS_SPACING_WORD))
        append(output, " ");
    }
    if (header) node->KOS_write_interface_text(output);
    else node->KOS_write_implementation_text(output);
    previous = node;
  }
}

bool is_pointer(RTK_Type *type) {
  return type && (type->RTK_r_type == RTK_R_POINTER || type->RTK_r_type == RTK_R_ID);
}

KOF_String *current_class_name(KOM_Context_State *context) {
  KOS_Node_Protocol *cls = context ? context->current_class : nullptr;
  KOS_Node_Protocol *name = cls ? cls->get_KOS_class_name_token() : nullptr;
  return name ? name->get_KOS_token_symbol() : nullptr;
}

// The context's current scope for as long as the setting stands; the one
// before comes back after (an unknown scope leaves it as it is).
class Scope_Setting {
 public:
  Scope_Setting(KOM_Context_State *context, KOS_Node_Protocol *scope)
      : context_(context), outer_(context ? context->current_directive_block : nullptr) {
    if (context_ && scope) context_->current_directive_block = scope;
  }
  ~Scope_Setting() {
    if (context_) context_->current_directive_block = outer_;
  }
  Scope_Setting(const Scope_Setting &) = delete;
  Scope_Setting &operator=(const Scope_Setting &) = delete;

 private:
  KOM_Context_State *context_;
  KOS_Node_Protocol *outer_;
};

// The method declaration a parsed accessor text holds; nil when none.
KOS_Method_Declaration *method_in(KOS_Node_Protocol *node, uint32_t depth = 0) {
  if (!node || depth > 4) return nullptr;
  if (auto *method = dynamic_cast<KOS_Method_Declaration *>(node)) return method;
  KOF_Object_Array *nodes = dynamic_cast<KOS_Expression *>(node) ? node->get_KOS_subnodes() : nullptr;
  for (uint32_t i = 0; nodes && i < nodes->length; ++i)
    if (KOS_Method_Declaration *found = method_in(dynamic_cast<KOS_Node_Protocol *>(nodes->elements[i]), depth + 1))
      return found;
  return nullptr;
}

}  // namespace

// ---- Accessor synthesizer ----

KOS_Accessor_Synthesizer *KOS_Accessor_Synthesizer::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Type_Root_Declaration::KOS_init_with_context(context);
  KOS_accessor_synthesizer_class_setup(1);
  return this;
}

uint8_t KOS_Accessor_Synthesizer::KOS_register_declaration() {
  // Structure members have no scope; a scope above the statement got each
  // name as it was declared.
  KOS_Directive_Block *scope = KOS_scope;
  for (uint32_t i = 0; scope && i < declared_variables->length; ++i) {
    ZQ_Root *symbol = declared_variables->elements[i];
    bool listed = false;
    for (uint32_t k = 0; k < scope->KOS_declarations->length && !listed; ++k)
      listed = scope->KOS_declarations->elements[k] == symbol;
    if (!listed) scope->KOS_add_declaration(dynamic_cast<KOS_Node_Protocol *>(symbol));
  }
  return 1;
}

uint8_t KOS_Accessor_Synthesizer::KOS_lay_out_in(KOS_Node_Protocol *scope) {
  auto *block = dynamic_cast<KOS_Directive_Block *>(scope);
  if (!block) {
    KOM_compiler_fault(KOS_context, "There is no scope block to register declaration.", KOM_SEVERITY_CRITICAL, nullptr,
                       this, ZQ_SEL("KOS_lay_out_in:"));
    return 0;
  }
  for (uint32_t i = 0; i < declared_variables->length; ++i) {
    auto *symbol = dynamic_cast<KOS_Common_Identifier *>(static_cast<ZQ_Root *>(declared_variables->elements[i]));
    if (!symbol || symbol->KOS_symbol_storage) continue;
    RTK_Type *type = i < KOS_symbol_types->length ? static_cast<RTK_Type *>(KOS_symbol_types->elements[i]) : nullptr;
    const uint32_t size = type && type->RTK_byte_size ? type->RTK_byte_size : 1;
    const uint32_t offset = block->KOS_declare_storage(size, 1);
    if (offset == 0xFFFFFFFFu) {
      KOM_compiler_fault(KOS_context, "Storage frame is full.", KOM_SEVERITY_ERROR, symbol, this,
                         ZQ_SEL("KOS_lay_out_in:"));
      return 0;
    }
    symbol->KOS_symbol_storage = block->get_KOS_symbol_storage();
    symbol->KOS_storage_offset = offset;
  }
  return 1;
}

void KOS_Accessor_Synthesizer::KOS_release_declared_types() {
  for (uint32_t i = 0; i < KOS_symbol_types->length; ++i) {
    auto *type = static_cast<RTK_Type *>(KOS_symbol_types->elements[i]);
    if (type && !type->RTK_is_base_type()) KOS_symbol_types->elements[i] = nullptr;
  }
}

void KOS_synthesized_getter_text(KOF_String *o, bool class_scope, bool setter_too, KOF_String *type,
                                 KOF_String *name, KOF_String *class_name, bool pointer) {
  append(o, class_scope
                ? "@@method(type=getter, access=public, scope=class, casttime=indirection, read_only) ("
                : "@@method(type=getter, access=public, scope=instance, casttime=indirection, read_only) (");
  append(o, type);
  append(o, ")get_");
  append(o, name);
  append(o, "\n{\n");
  append(o, "@@documentation(encoding = html, description = overview)\nThis accessor method returns the <B>");
  append(o, "\n<A HREF=\"#");
  append(o, name);
  append(o, "\">");
  append(o, name);
  append(o, "</A>");
  append(o, class_scope ? "</B> class variable.\n@@end\n" : "</B> instance variable.\n@@end\n");
  append(o, pointer ? "@@documentation(encoding = html, variable = return, maintains_reference)\nThe <B>"
                    : "@@documentation(encoding = html, variable = return)\nThe <B>");
  append(o, name);
  append(o, class_scope ? " </B>class variable value.\n@@end\n" : "</B> instance variable value.\n@@end\n");
  if (setter_too) {
    append(o, "@@documentation(encoding = html, description = see_also)\n");
    append(o, "<A HREF=\"#");
    append(o, class_name);
    append(o, "_set_");
    append(o, name);
    append(o, "_\"><B>set_");
    append(o, name);
    append(o, ":</B></A>");
    append(o, "\n@@end\n");
  }
  append(o, "return ");
  append(o, name);
  append(o, ";\n}\n");
}

void KOS_synthesized_setter_text(KOF_String *o, bool class_scope, KOF_String *type, KOF_String *name,
                                 KOF_String *class_name, bool pointer) {
  append(o, class_scope
                ? "@@method(type=setter, access=public, scope=class, casttime=indirection) (void)set_"
                : "@@method(type=setter, access=public, scope=instance, casttime=indirection) (void)set_");
  append(o, name);
  append(o, ":(");
  append(o, type);
  append(o, ")a_value\n{\n");
  append(o, "\n@@documentation(encoding = html, description = overview)\nThis accessor method sets the <B>");
  append(o, "\n<A HREF=\"#");
  append(o, name);
  append(o, "\">");
  append(o, name);
  append(o, "</A>");
  append(o, class_scope ? "</B> class variable to <i>a_value</i>.\n@@end\n"
                        : "</B> instance variable to <i>a_value</i>.\n@@end\n");
  if (class_scope)
    append(o, pointer ? "@@documentation(encoding = html, variable = a_value, maintains_reference)\nThe new value for "
                        "the class variable <B>"
                      : "@@documentation(encoding = html, variable = a_value)\nThe new value for the class variable <B>");
  else
    append(o, pointer ? "@@documentation(encoding = html, variable = a_value, maintains_reference)\nThe new value for "
                        "the instance variable <B>"
                      : "@@documentation(encoding = html, variable = a_value)\nThe new value for the instance "
                        "variable <B>");
  append(o, name);
  append(o, "</B>.");
  if (pointer) append(o, " <I>a_value</I> is never retained by this simple accessor method.");
  append(o, "\n@@end\n");
  append(o, "@@documentation(encoding = html, description = see_also)\n");
  append(o, "<A HREF=\"#");
  append(o, class_name);
  append(o, "_get_");
  append(o, name);
  append(o, "\"><B>get_");
  append(o, name);
  append(o, "</B></A>");
  append(o, "\n@@end\n");
  append(o, name);
  append(o, " = a_value;\nreturn;\n}\n");
}

void KOS_Accessor_Synthesizer::synthesize(KOS_Node_Protocol *block, int32_t access, bool class_scope) {
  auto *variables = dynamic_cast<KOS_Variables_Block *>(block);
  if (access == 0 || !KOS_context) return;
  KOS_Node_Protocol *owner = KOS_context->current_class ? KOS_context->current_class : KOS_parent;
  KOF_String *class_name = current_class_name(KOS_context);
  // The accessors are read in the scope a method written beside the block
  // is read in: the block's enclosing scope (the class, or the file), so
  // that their bodies find the variable as a hand-written body does.
  KOS_Node_Protocol *scope = variables && variables->KOS_enclosing_directive_block
                                 ? variables->KOS_enclosing_directive_block
                                 : dynamic_cast<KOS_Directive_Block *>(owner);
  Scope_Setting in_scope(KOS_context, scope);
  for (uint32_t i = 0; i < declared_variables->length; ++i) {
    auto *symbol = dynamic_cast<KOS_Node *>(declared_variables->elements[i]);
    RTK_Type *type = static_cast<RTK_Type *>(KOS_symbol_types->elements[i]);
    KOF_String *name = symbol ? symbol->KOS_normal_form_string() : nullptr;
    if (!name || !type) continue;
    const bool setter = access != 1;
    for (int pass = 0; pass < (setter ? 2 : 1); ++pass) {
      ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(1024));
      if (pass == 0) KOS_synthesized_getter_text(text.get(), class_scope, setter, type->RTK_name, name, class_name, is_pointer(type));
      else KOS_synthesized_setter_text(text.get(), class_scope, type->RTK_name, name, class_name, is_pointer(type));
      auto *node = new KOS_Expression;
      node->KOS_init_with_parent(owner);
      // Faults in the text are reported by the parser as for any text.
      node->KOS_parse_string(text.get());
      if (variables) {
        KOF_object_array_append(variables->KOS_accessor_nodes, node);
        variables->KOS_add_accessor(node);
      }
      node->KOF_release();
    }
  }
}

void KOS_Accessor_Synthesizer::KOS_synthesize_class_accessors_access(KOS_Node_Protocol *block, int32_t access) {
  synthesize(block, access, true);
}

void KOS_Accessor_Synthesizer::KOS_synthesize_instance_accessors_access(KOS_Node_Protocol *block, int32_t access) {
  synthesize(block, access, false);
}

void KOS_Accessor_Synthesizer::KOS_write_variable_declaration(KOF_String *output) {
  write_spaced(KOS_subnodes, output, true);
  append(output, ";\n");
}

int32_t KOS_Accessor_Synthesizer::inherited_access() {
  auto *block = dynamic_cast<KOS_Variables_Block *>(KOS_parent);
  if (block && block->attribute_block) return block->attribute_block->KOS_access;
  return -1;
}

bool KOS_Accessor_Synthesizer::at_file_level() {
  return KOS_context && KOS_context->current_directive_block == KOS_context->global_declaration;
}

void KOS_Accessor_Synthesizer::KOS_write_objc_header_text(KOF_String *output) {
  if (storage_kind == KOS_STORAGE_STATIC || inherited_access() == KOS_ACCESS_PRIVATE) return;
  if (declared_variables->length && at_file_level()) append(output, "extern ");
  KOS_write_variable_declaration(output);
}

void KOS_Accessor_Synthesizer::KOS_write_implementation_text(KOF_String *output) {
  const int32_t access = inherited_access();
  if (declared_variables->length == 0 && access == KOS_ACCESS_PUBLIC) return;
  if (access == KOS_ACCESS_PRIVATE && storage_kind != KOS_STORAGE_STATIC && at_file_level())
    append(output, "static ");
  write_spaced(KOS_subnodes, output, false);
  append(output, ";\n");
}

void KOS_Accessor_Synthesizer::KOS_write_documentation(KOF_String *output) {
  for (uint32_t i = 0; i < declared_variables->length; ++i) {
    auto *symbol = dynamic_cast<KOS_Node *>(declared_variables->elements[i]);
    auto *type = static_cast<RTK_Type *>(KOS_symbol_types->elements[i]);
    if (type) append(output, type->RTK_name);
    append(output, "<B>");
    if (symbol) append(output, symbol->KOS_normal_form_string());
    append(output, "</B>;<br>\n");
  }
}

void KOS_Accessor_Synthesizer::KOS_write_variable_rows_to(int32_t row, KOF_String *output) {
  for (uint32_t i = 0; i < declared_variables->length; ++i) {
    auto *symbol = dynamic_cast<KOS_Node *>(declared_variables->elements[i]);
    auto *type = static_cast<RTK_Type *>(KOS_symbol_types->elements[i]);
    KOF_String *name = symbol ? symbol->KOS_normal_form_string() : nullptr;
    append(output, row % 2 ? "<TR BGCOLOR=\"#CCCCCC\">\n<TD VALIGN=TOP NOWRAP><B>"
                           : "<TR BGCOLOR=\"#AAAAAA\">\n<TD VALIGN=TOP NOWRAP><B>");
    append(output, "<A NAME=\"");
    append(output, name);
    append(output, "\">");
    append(output, name);
    append(output, "</B>\n</TD>\n<TD VALIGN=TOP NOWRAP>");
    if (type) append(output, type->RTK_name);
    append(output, "\n</TD>\n<TD VALIGN=TOP>\n");
    if (KOS_Documentation_Block *documentation = KOS_documentation_for_variable_in(KOS_parent, name))
      documentation->KOS_write_documentation(output);
    else
      append(output, "Description forthcoming.");
    append(output, "\n</TD>\n</TR>\n");
  }
}

ZQ_DEFINE_CLASS(KOS_Accessor_Synthesizer, KOS_Type_Root_Declaration, {}, {})

// ---- Variables block ----

KOS_Variables_Block *KOS_Variables_Block::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Directive_Block::KOS_init_with_context(context);
  KOS_variables_block_class_setup(1);
  if (!accessors) {
    accessors = (new KOF_Object_Array)->KOF_init_with_capacity(128);
    accessors->set_KOF_ownership_mode(0);
    KOS_accessor_nodes = (new KOF_Object_Array)->KOF_init_with_capacity(128);
  }
  return this;
}

KOS_Variables_Block::~KOS_Variables_Block() {
  KOS_documentation_forget_node(KOS_context, this);
  ZQ_RELEASE(accessors);
  ZQ_RELEASE(KOS_accessor_nodes);
  ZQ_RELEASE(attribute_block);
}

KOS_Variables_Block *KOS_Variables_Block::KOS_new_block_under(KOS_Node_Protocol *parent) {
  auto *block = new KOS_Variables_Block;
  block->KOS_init_with_parent(parent);
  return block;
}

uint8_t KOS_Variables_Block::KOS_head_wants_token(KOS_Node *) { return 0; }

void KOS_Variables_Block::KOS_head_complete() {
  auto *list = KOS_subnodes->length > 1 ? dynamic_cast<KOS_Block_Attributes *>(KOS_subnodes->elements[1]) : nullptr;
  if (!list) return;
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(64));
  for (uint32_t i = 0; i < list->KOS_subnodes->length; ++i)
    if (auto *token = dynamic_cast<KOS_Token *>(list->KOS_subnodes->elements[i])) {
      append(text.get(), token->get_KOS_source_text());
      append(text.get(), " ");
    }
  ZQ_RELEASE(attribute_block);
  attribute_block = KOS_Attribute_Block::KOS_attribute_block_from_text_parent(text.get(), this);
}

void KOS_Variables_Block::KOS_block_closed() { KOS_declare(); }

int32_t KOS_Variables_Block::KOS_block_access() const {
  if (!attribute_block) return KOS_ACCESS_PUBLIC;
  return attribute_block->KOS_access < 0 ? KOS_ACCESS_PUBLIC : attribute_block->KOS_access;
}

bool KOS_Variables_Block::KOS_is_class_scope() const {
  return attribute_block && attribute_block->KOS_scope == KOS_SCOPE_CLASS;
}

uint8_t KOS_Variables_Block::KOS_declare() {
  auto *cls = dynamic_cast<KOS_Class_Declaration *>(KOS_context ? KOS_context->current_class : nullptr);
  if (cls) {
    if (KOS_Documentation_Record *record = cls->get_KOS_class_documentation())
      record->KOS_add_documented_variables_block(this);
    cls->KOS_add_variables_block(this);
  }
  const int32_t access = KOS_block_access();
  if (access == KOS_ACCESS_PRIVATE) return 1;
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    auto *statement = dynamic_cast<KOS_Accessor_Synthesizer *>(KOS_subnodes->elements[i]);
    if (!statement) continue;
    if (KOS_is_class_scope()) statement->KOS_synthesize_class_accessors_access(this, access);
    else statement->KOS_synthesize_instance_accessors_access(this, access);
  }
  return 1;
}

void KOS_Variables_Block::KOS_add_accessor(KOS_Node_Protocol *node) {
  if (node) KOF_object_array_append(accessors, node);
}

KOS_Node_Protocol *KOS_Variables_Block::KOS_variable_named(KOF_String *name) {
  for (uint32_t i = 0; name && i < accessors->length; ++i) {
    KOS_Method_Declaration *method = method_in(dynamic_cast<KOS_Node_Protocol *>(accessors->elements[i]));
    KOF_String *selector = method ? method->get_KOS_selector_name() : nullptr;
    if (selector && selector->length == name->length &&
        std::memcmp(selector->characters, name->characters, name->length) == 0)
      return method;
  }
  return nullptr;
}

void KOS_Variables_Block::KOS_write_instance_variable_section(KOF_String *output) {
  if (KOS_subnodes->length == 0 || KOS_is_class_scope()) return;
  append(output, KOS_block_access() == KOS_ACCESS_PRIVATE ? "\n@protected\n" : "\n@public\n");
  const bool outlet = attribute_block && attribute_block->KOS_type_attribute == 3;
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i)
    if (auto *statement = dynamic_cast<KOS_Accessor_Synthesizer *>(KOS_subnodes->elements[i])) {
      if (outlet) append(output, "IBOutlet ");
      statement->KOS_write_variable_declaration(output);
    }
}

void KOS_Variables_Block::KOS_write_accessor_prototypes(KOF_String *output) {
  if (KOS_block_access() == KOS_ACCESS_PRIVATE) return;
  for (uint32_t i = 0; i < accessors->length; ++i)
    if (KOS_Method_Declaration *method = method_in(dynamic_cast<KOS_Node_Protocol *>(accessors->elements[i])))
      method->KOS_write_objc_header_text(output);
}

void KOS_Variables_Block::KOS_write_accessor_definitions(KOF_String *output) {
  if (KOS_block_access() == KOS_ACCESS_PRIVATE) return;
  for (uint32_t i = 0; i < accessors->length; ++i)
    if (KOS_Method_Declaration *method = method_in(dynamic_cast<KOS_Node_Protocol *>(accessors->elements[i]))) {
      method->KOS_write_implementation_text(output);
      append(output, "\n");
    }
}

void KOS_Variables_Block::KOS_write_accessor_interface(KOF_String *output) {
  if (KOS_block_access() == KOS_ACCESS_PRIVATE) return;
  for (uint32_t i = 0; i < accessors->length; ++i)
    if (KOS_Method_Declaration *method = method_in(dynamic_cast<KOS_Node_Protocol *>(accessors->elements[i])))
      method->KOS_write_interface_text(output);
}

void KOS_Variables_Block::KOS_write_variable_statements(KOF_String *output) {
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i)
    if (auto *statement = dynamic_cast<KOS_Accessor_Synthesizer *>(KOS_subnodes->elements[i]))
      statement->KOS_write_objc_header_text(output);
}

void KOS_Variables_Block::KOS_write_interface_text(KOF_String *output) {
  if (KOS_block_access() == KOS_ACCESS_PRIVATE && KOS_is_class_scope()) return;
  const uint32_t n = KOS_subnodes->length;
  auto *word = n ? dynamic_cast<KOS_Node *>(KOS_subnodes->elements[0]) : nullptr;
  append(output, "\n");
  if (word) word->KOS_write_interface_text(output);
  uint32_t body = 1;
  if (attribute_block) {
    append(output, attribute_block->KOS_normal_form_string());
    body = 2;
  }
  append(output, "\n\n");
  for (uint32_t i = body; i + 1 < n; ++i)
    if (auto *node = dynamic_cast<KOS_Node *>(KOS_subnodes->elements[i])) {
      if (auto *statement = dynamic_cast<KOS_Accessor_Synthesizer *>(node)) statement->KOS_write_variable_declaration(output);
      else node->KOS_write_interface_text(output);
    }
  append(output, "\n@@end\n\n");
}

void KOS_Variables_Block::KOS_write_implementation_text(KOF_String *output) {
  if (!KOS_is_class_scope()) return;
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i)
    if (auto *statement = dynamic_cast<KOS_Accessor_Synthesizer *>(KOS_subnodes->elements[i])) {
      append(output, "static ");
      write_spaced(statement->KOS_subnodes, output, false);
      append(output, ";\n");
    }
}

void KOS_Variables_Block::KOS_write_documentation(KOF_String *output) {
  if (KOS_block_access() == KOS_ACCESS_PRIVATE) return;
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i)
    if (auto *statement = dynamic_cast<KOS_Accessor_Synthesizer *>(KOS_subnodes->elements[i]))
      statement->KOS_write_documentation(output);
}

void KOS_Variables_Block::KOS_write_variable_table(KOF_String *output) {
  if (KOS_block_access() == KOS_ACCESS_PRIVATE) return;
  append(output, "<TR BGCOLOR=\"#888888\">\n<TD VALIGN=TOP ALIGN=LEFT COLSPAN=3>\n");
  if (KOS_Documentation_Block *overview = KOS_overview_documentation_in(this)) overview->KOS_write_documentation(output);
  else append(output, "Variable Group\n");
  append(output, "\n</TD>\n</TR>\n");
  int32_t row = 0;
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i)
    if (auto *statement = dynamic_cast<KOS_Accessor_Synthesizer *>(KOS_subnodes->elements[i]))
      statement->KOS_write_variable_rows_to(row++, output);
}

KOS_Node_Protocol *KOS_Variables_Block::KOS_decoded_attribute_list() { return attribute_block; }

ZQ_DEFINE_CLASS(KOS_Variables_Block, KOS_Directive_Block, {}, {})

extern "C" void KOS_accessor_synthesizer_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Accessor_Synthesizer>(mode);
}
extern "C" void KOS_variables_block_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Variables_Block>(mode); }
