#include "script/session/kom_global.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/threads/kof_thread.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kom_script_protection.h"
#include "script/core/kos_node_protocol.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_database.h"
#include "script/core/xbi_context.h"
#include "script/session/kom_directive_search.h"
#include "script/session/kos_class_declaration.h"
#include "script/parser/kos_expression.h"
#include "script/parser/kos_node.h"
#include "script/session/kos_variables_block.h"

#include <atomic>
#include <cstring>

extern "C" {
uint32_t KOM_mode = 2;
}

// The built-in declaration: the script class every run's declarations
// belong to, KOF_Global, on the root class. The two class names are written
// as names.
#define KOM_BUILTIN_CLASS_DECLARATION(Class_Name, Superclass_Name) \
  "@@class(access = public, collection = KOF) " #Class_Name ":" #Superclass_Name " @@end"
const char KOM_builtin_declaration_text[] = KOM_BUILTIN_CLASS_DECLARATION(KOF_Global, ZQ_Root);
#undef KOM_BUILTIN_CLASS_DECLARATION
static_assert(sizeof(KOM_builtin_declaration_text) - 1 == 67);

namespace {

std::once_flag g_setup;
KOF_Lock *g_session_lock = nullptr;

constexpr uint32_t k_role_count = uint32_t(KOM_Part_Role::count);
const char *const k_role_class_names[k_role_count] = {
    "KOS_Expression",        "KOS_Execution_Thread", "KOS_Preprocess_Thread",
    "KOS_Preprocessor",      "KOS_Contents_Documentation_Writer",
    "KOS_Documentation_Helper", "KOS_Collection_Paths", "KOS_Alias_Database",
};
std::atomic<ZQ_Class *> g_role_classes[k_role_count] = {};

void make_session_lock() { g_session_lock = (new KOF_Lock)->KOF_init(); }

bool role_is_required(KOM_Part_Role role) {
  return role == KOM_Part_Role::expression || role == KOM_Part_Role::execution_thread ||
         role == KOM_Part_Role::preprocess_thread || role == KOM_Part_Role::preprocessor;
}

// A new node of the expression role, not yet initialised. Without a loaded
// node class the protocol's stand-in answers, reporting what it cannot do.
KOS_Node_Protocol *new_expression() {
  ZQ_Class *cls = KOM_Global::KOM_class_for_part(KOM_Part_Role::expression);
  if (cls && cls->KOF_is_subclass_of_class(KOS_Node_Protocol::KOF_class_record()))
    return static_cast<KOS_Node_Protocol *>(cls->KOF_alloc());
  return new KOS_Node_Protocol;
}

// A new session part of the role, initialised with the context; nil for an
// optional part whose class is not loaded.
KOM_Session_Part *new_part(KOM_Part_Role role, KOM_Context_State *context) {
  KOM_Session_Part *part = nullptr;
  ZQ_Class *cls = KOM_Global::KOM_class_for_part(role);
  if (cls && cls->KOF_is_subclass_of_class(KOM_Session_Part::KOF_class_record()))
    part = static_cast<KOM_Session_Part *>(cls->KOF_alloc());
  else if (role_is_required(role))
    part = new KOM_Session_Part;
  return part ? part->KOM_init_with_context(context) : nullptr;
}

bool same_symbol(KOS_Node_Protocol *a, KOS_Node_Protocol *b) {
  KOF_String *x = a ? a->get_KOS_token_symbol() : nullptr;
  KOF_String *y = b ? b->get_KOS_token_symbol() : nullptr;
  return x && y && x->length == y->length &&
         (x->length == 0 || std::memcmp(x->characters, y->characters, x->length) == 0);
}

}  // namespace

extern "C" void KOM_global_class_setup(uint32_t mode) {
  KOM_class_setup_once(mode, g_setup, &make_session_lock);
}

KOF_Lock *KOM_Global::get_KOM_session_lock() {
  KOM_global_class_setup(1);
  return g_session_lock;
}

void KOM_Global::KOM_set_class_for_part(KOM_Part_Role role, ZQ_Class *cls) {
  if (uint32_t(role) < k_role_count) g_role_classes[uint32_t(role)].store(cls);
}

ZQ_Class *KOM_Global::KOM_class_for_part(KOM_Part_Role role) {
  const uint32_t index = uint32_t(role);
  if (index >= k_role_count) return nullptr;
  if (ZQ_Class *cls = g_role_classes[index].load()) return cls;
  return KOF_class_from_name(k_role_class_names[index]);
}

KOM_Global *KOM_Global::KOM_init_with_context_mode(ZQ_Root *facility, uint32_t mode) {
  KOM_global_class_setup(1);
  KOM_Context_State::KOM_init_with_context_mode(facility, mode);
  translation_target = KOM_TARGET_PACKAGE_SOURCES;
  if (mode == KOM_MODE_TRANSLATOR) {
    documentation_helper = new_part(KOM_Part_Role::documentation_helper, this);
    collection_paths = new_part(KOM_Part_Role::collection_paths, this);
    alias_database = new_part(KOM_Part_Role::alias_database, this);
    protective_security = 0;
    continue_after_resolution_faults = 1;
    continue_after_syntax_faults = 1;
  } else {
    protective_security = 1;
    continue_after_resolution_faults = 0;
    continue_after_syntax_faults = 0;
  }
  RTK_type_database = (new RTK_Type_Database)->RTK_init_as_system_database();
  RTK_method_type_database = (new RTK_Type_Database)->RTK_init();
  interface_context = (new XBI_Context)->XBI_init_with_script_context(this);
  interface_context_variant = (new XBI_Context_Variant)->XBI_init_with_script_context(this);
  class_declarations = (new KOF_Object_Array)->KOF_init_with_capacity(32);
  class_declarations->set_KOF_ownership_mode(0);
  parse_builtin_declaration();
  documentation_writer = new_part(KOM_Part_Role::documentation_writer, this);
  if (documentation_writer) documentation_writer->KOS_append_class_name(KOF_C_String{"KOM_Global", 10});
  current_documentation_writer = documentation_writer;
  caller_object = nullptr;
  return this;
}

void KOM_Global::parse_builtin_declaration() {
  ZQ_Ref<KOS_Node_Protocol> builder(new_expression());
  builder->KOS_init_with_context(this);
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_string_init_with_elements_count(
      KOM_builtin_declaration_text, uint32_t(sizeof(KOM_builtin_declaration_text) - 1)));
  if (!builder->KOS_parse_string(text.get())) return;
  KOF_Object_Array *subnodes = builder->get_KOS_subnodes();
  if (!subnodes || subnodes->length == 0) return;
  // The first subnode survives the builder as the global declaration;
  // the builder's array is emptied so that it does not release it, and
  // anything else the builder made is released here.
  global_declaration = dynamic_cast<KOS_Node_Protocol *>(subnodes->elements[0]);
  if (!global_declaration && subnodes->elements[0]) subnodes->elements[0]->KOF_release();
  for (uint32_t i = 1; i < subnodes->length; ++i)
    if (subnodes->elements[i]) subnodes->elements[i]->KOF_release();
  subnodes->length = 0;
  // The builder goes at the end of this function: the global declaration
  // is a root from now on, so walks up its parents stop there.
  if (auto *node = dynamic_cast<KOS_Node *>(global_declaration)) node->KOS_parent = nullptr;
}

void KOM_Global::reset_scope_fields() {
  current_block = global_declaration;
  current_directive_block = global_declaration;
  current_class = global_declaration;
  current_package = nullptr;
  current_documentation_writer = documentation_writer;
}

KOM_Global::~KOM_Global() {
  forget_single_statement();
  KOM_reset();
  ZQ_RELEASE(documentation_writer);
  ZQ_RELEASE(alias_database);
  ZQ_RELEASE(documentation_helper);
  ZQ_RELEASE(collection_paths);
  ZQ_RELEASE(RTK_type_database);
  ZQ_RELEASE(RTK_method_type_database);
  ZQ_RELEASE(interface_context);
  ZQ_RELEASE(interface_context_variant);
  ZQ_RELEASE(compiler_faults);
  ZQ_RELEASE(runtime_faults);
  ZQ_RELEASE(class_declarations);
  ZQ_RELEASE(script_functions);
}

void KOM_Global::forget_root_nodes() {
  forget_single_statement();
  if (script_functions) script_functions->KOF_remove_all_elements();
  // The classes, methods and variables blocks of the last text go with its
  // tree: the lists that outlive it (the registry, the global class's
  // lists) keep nothing of it.
  if (class_declarations) {
    uint32_t kept = 0;
    for (uint32_t i = 0; i < class_declarations->length; ++i)
      if (class_declarations->elements[i] == global_declaration)
        class_declarations->elements[kept++] = class_declarations->elements[i];
    class_declarations->length = kept;
  }
  if (auto *global = dynamic_cast<KOS_Class_Declaration *>(global_declaration)) {
    for (KOF_Object_Array *list : {global->variables_blocks, global->run_time_instance_methods,
                                   global->compile_time_instance_methods, global->KOS_class_methods})
      if (list) list->length = 0;
  }
}

void KOM_Global::KOM_reset() {
  if (documentation_writer) documentation_writer->KOS_reset_documentation();
  if (class_declarations) class_declarations->KOF_remove_all_elements();
  forget_root_nodes();
  ZQ_RELEASE(root_node);
  if (global_declaration) {
    global_declaration->KOS_remove_declarations();
    ZQ_RELEASE(global_declaration);
  }
  current_class = nullptr;
  current_directive_block = nullptr;
  current_block = nullptr;
  current_package = nullptr;
  current_documentation_writer = documentation_writer;
  if (RTK_type_database) RTK_type_database->RTK_reset();
  if (RTK_method_type_database) RTK_method_type_database->RTK_reset();
  if (collection_paths) collection_paths->KOS_forget_imports();
  if (compiler_faults) compiler_faults->KOM_reset_faults();
  if (runtime_faults) runtime_faults->XBI_reset();
}

void KOM_Global::KOM_reset_with_builtin_declaration() {
  KOM_reset();
  parse_builtin_declaration();
  caller_object = nullptr;
}

bool KOM_Global::text_over_limit(KOF_String *source, ZQ_Selector selector) {
  // A protected program is refused by its size before anything expands it.
  if (protective_security == 0 || !source || uint64_t(source->length) <= KOM_script_text_limit()) return false;
  KOM_compiler_fault(this, "Program text too long.", KOM_SEVERITY_CRITICAL, nullptr, this,
                     selector);
  if (compiler_faults) compiler_faults->set_KOM_parse_succeeded(0);
  return true;
}

KOF_String *KOM_Global::KOM_preprocess_text(KOF_String *source) {
  if (!source || source->length == 0 || !source->characters) return nullptr;
  if (text_over_limit(source, ZQ_SEL("KOM_preprocess_text:"))) return nullptr;
  const uint32_t position = KOM_find_directive(source->characters, source->length);
  if (position == 0xFFFFFFFFu) return nullptr;
  KOF_String *output = (new KOF_String)->KOF_init_with_capacity(1024);
  KOM_Session_Part *saved_preprocessor = preprocessor;
  KOM_Session_Part *saved_thread = execution_thread;
  KOS_Node_Protocol *saved_block = current_directive_block;
  ZQ_Ref<KOM_Session_Part> running(new_part(KOM_Part_Role::preprocessor, this));
  ZQ_Ref<KOM_Session_Part> thread(new_part(KOM_Part_Role::preprocess_thread, this));
  preprocessor = running.get();
  execution_thread = thread.get();
  current_directive_block = running->get_KOS_directive_block();
  running->KOS_preprocess_into_from(source, output, position);
  preprocessor = saved_preprocessor;
  execution_thread = saved_thread;
  current_directive_block = saved_block;
  return output;
}

void KOM_Global::KOM_set_mode(uint32_t) {}

uint8_t KOM_Global::KOM_execute_text(KOF_String *source) {
  if (!global_declaration) {
    // A plain reset leaves no global declaration: executing then would
    // build a tree without its root scope.
    KOM_compiler_fault(this, "No global declaration: reset with the built-in declaration first.",
                       KOM_SEVERITY_CRITICAL, nullptr, this, ZQ_SEL("KOM_execute_text:"));
    if (compiler_faults) compiler_faults->set_KOM_parse_succeeded(0);
    return 0;
  }
  if (text_over_limit(source, ZQ_SEL("KOM_execute_text:"))) {
    forget_root_nodes();
    ZQ_RELEASE(root_node);
    return 0;
  }
  ZQ_Ref<KOM_Session_Part> thread(new_part(KOM_Part_Role::execution_thread, this));
  execution_thread = thread.get();
  reset_scope_fields();
  primary_package = nullptr;
  forget_root_nodes();
  ZQ_RELEASE(root_node);
  root_node = new_expression()->KOS_init_with_parent(global_declaration);
  KOS_Node_Protocol *body = new_expression()->KOS_init_with_parent(root_node);
  root_node->KOS_add_subnode(body);
  uint8_t result = 0;
  if (source) result = body->KOS_parse_string(source) ? 1 : 0;
  if (compiler_faults) compiler_faults->set_KOM_parse_succeeded(result);
  execution_thread = nullptr;
  reset_scope_fields();
  return result;
}

void KOM_Global::forget_single_statement() {
  ZQ_RELEASE(single_root_);
  ZQ_RELEASE(single_body_);
  ZQ_RELEASE(single_statement_);
}

namespace {
// The one subnode of a plain expression; nil for anything else.
KOS_Node_Protocol *sole_subnode(KOS_Node_Protocol *node) {
  if (!node || node->get_KOF_class() != KOS_Expression::KOF_class_record()) return nullptr;
  const KOF_Object_Array *list = static_cast<KOS_Expression *>(node)->KOS_subnodes;
  return list->length == 1 ? static_cast<KOS_Node_Protocol *>(list->elements[0]) : nullptr;
}
bool holds_alone(KOS_Node_Protocol *expression, KOS_Node_Protocol *node) {
  const KOF_Object_Array *list = static_cast<KOS_Expression *>(expression)->KOS_subnodes;
  return list->length == 1 && list->elements[0] == node;
}
}  // namespace

bool KOM_Global::find_single_statement() {
  // Found again: the shape is rare to change, so this runs once per script.
  forget_single_statement();
  KOS_Node_Protocol *body = sole_subnode(root_node);
  KOS_Node_Protocol *statement = sole_subnode(body);
  if (!statement || statement->get_KOF_class() != KOS_Statement::KOF_class_record()) return false;
  single_root_ = root_node;
  single_body_ = body;
  single_statement_ = statement;
  for (KOS_Node_Protocol *node : {single_root_, single_body_, single_statement_}) node->KOF_retain();
  return true;
}

uint8_t KOM_Global::KOM_execute_node(XBI_Context *thread) {
  reset_scope_fields();
  uint8_t result = 0;
  // A protected run has a budget of processor time and steps; a run
  // already under a budget (a nested evaluation) keeps the outer one.
  const bool budgets = thread && protective_security != 0 && !thread->XBI_budgeted;
  if (budgets) thread->XBI_begin_budget_seconds_steps(KOM_script_time_budget(), KOM_script_node_budget());
  if (KOS_Node_Protocol *const root = root_node; root && thread) {
    // A nested run takes a number of its own; what runs after it checks
    // its work again (number 0).
    thread->XBI_run_serial = XBI_next_run_serial(thread);
    // A script of one plain statement runs that statement's node as the
    // two expressions and the statement would; anything else runs whole.
    KOS_Node_Protocol *run = root;
    if ((root == single_root_ && holds_alone(root, single_body_) && holds_alone(single_body_, single_statement_)) ||
        find_single_statement()) {
      bool plain = false;
      // (The statement as held here, one load, not as the lists lead to it.)
      KOS_Node_Protocol *const statement = KOS_node_as_held(single_statement_);
      KOS_Node_Protocol *target = static_cast<KOS_Statement *>(statement)->run_target(&plain);
      if (plain) run = target;
    }
    result = !run || run->KOS_execute_node_with_thread(thread) ? 1 : 0;
    thread->XBI_run_serial = 0;
  }
  if (budgets) thread->XBI_end_budget();
  if (runtime_faults) runtime_faults->set_XBI_evaluation_succeeded(result);
  return result && thread->XBI_current_register->RTK_register_type != RTK_R_ERROR;
}

void KOM_Global::KOM_register_class_declaration(KOS_Node_Protocol *declaration) {
  if (!declaration || !class_declarations) return;
  if (KOS_Node_Protocol *superclass = declaration->get_KOS_superclass_name_token()) {
    for (uint32_t i = 0; i < class_declarations->length; ++i) {
      auto *registered = dynamic_cast<KOS_Node_Protocol *>(class_declarations->elements[i]);
      if (registered && same_symbol(registered->get_KOS_class_name_token(), superclass)) {
        declaration->set_KOS_superclass_declaration(registered);
        break;
      }
    }
  }
  KOF_object_array_append(class_declarations, declaration);
}

KOS_Node_Protocol *KOM_Global::KOM_instance_variable_for_type_named(RTK_Type *type,
                                                                    KOF_String *name) {
  if (!type || !type->RTK_is_a_typed_object_pointer()) return nullptr;
  // The pointed-to type of a typed object pointer is its root (two
  // mappings), which the composition answers without making a new type.
  RTK_Type *inverse = type->RTK_root_type();
  if (!inverse || inverse == type) return nullptr;
  KOF_String *class_name = inverse->RTK_name;
  if (!class_name || class_name->length == 0) {
    KOM_compiler_fault(this, "The inverse class name is empty", KOM_SEVERITY_CRITICAL, nullptr,
                       this, ZQ_SEL("KOM_instance_variable_for_type:named:"));
    return nullptr;
  }
  for (uint32_t i = 0; class_declarations && i < class_declarations->length; ++i) {
    auto *registered = dynamic_cast<KOS_Node_Protocol *>(class_declarations->elements[i]);
    KOS_Node_Protocol *token = registered ? registered->get_KOS_class_name_token() : nullptr;
    KOF_String *symbol = token ? token->get_KOS_token_symbol() : nullptr;
    if (symbol && symbol->length == class_name->length &&
        std::memcmp(symbol->characters, class_name->characters, symbol->length) == 0)
      return registered->KOS_variable_named(name);
  }
  return nullptr;
}

uint8_t KOM_Global::KOM_accessor_translation_for_type_selector(RTK_Type *type, KOF_String *selector,
                                                              KOM_Accessor_Translation *translation) {
  if (!translation) return 0;
  *translation = KOM_Accessor_Translation{};
  if (!selector || selector->length < 5) return 0;
  const char *text = selector->characters;
  const uint32_t length = uint32_t(selector->length);
  int32_t kind = KOM_ACCESSOR_NONE;
  uint32_t name_length = 0;
  if (std::memcmp(text, "get_", 4) == 0 && !std::memchr(text, ':', length)) {
    kind = KOM_ACCESSOR_GETTER;
    name_length = length - 4;
  } else if (std::memcmp(text, "set_", 4) == 0 && length > 5 && text[length - 1] == ':' &&
             !std::memchr(text, ':', length - 1)) {
    kind = KOM_ACCESSOR_SETTER;
    name_length = length - 5;
  }
  if (kind == KOM_ACCESSOR_NONE) return 0;
  ZQ_Ref<KOF_String> name((new KOF_String)->KOF_string_init_with_elements_count(text + 4, name_length));
  // The variable's symbol sits in its declaration, in its variables block.
  auto *node = dynamic_cast<KOS_Node *>(KOM_instance_variable_for_type_named(type, name.get()));
  KOS_Variables_Block *block = nullptr;
  for (int up = 0; node && !block && up < 3; ++up) {
    block = dynamic_cast<KOS_Variables_Block *>(node->KOS_parent);
    node = dynamic_cast<KOS_Node *>(node->KOS_parent);
  }
  if (!block) return 0;
  const int32_t access = block->KOS_block_access();
  if (access < 1 || (kind == KOM_ACCESSOR_SETTER && access < 2)) return 0;
  translation->kind = kind;
  translation->variable = text + 4;
  translation->variable_length = name_length;
  return 1;
}

KOS_Fault_List *KOM_Global::get_KOM_compiler_faults() {
  if (!compiler_faults) compiler_faults = (new KOS_Fault_List)->KOS_init_with_context(this);
  return compiler_faults;
}

XBI_Fault_List *KOM_Global::get_KOM_runtime_faults() {
  if (!runtime_faults) runtime_faults = (new XBI_Fault_List)->XBI_init_with_context(this);
  return runtime_faults;
}

ZQ_Root *KOM_Global::KOM_find_declaration(KOF_String *name) {
  reset_scope_fields();
  return root_node ? root_node->KOS_find_declaration(name) : nullptr;
}

// ---- Translator outputs ----

namespace {

const char k_translator_notice[] =
    "This file was written by the Quorvel script translator from the package\n"
    "sources named in it. Edit those sources and translate them again: changes\n"
    "made to this file are lost the next time it is written.";

void translation_append(KOF_String *output, const char *text) {
  if (output) output->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

void translation_append(KOF_String *output, const KOF_String *text) {
  if (output && text && text->length) output->KOF_append_characters_length(text->characters, text->length);
}

// "/* KOM2 [V0.802]<kind> */" and an empty line.
void translation_banner(KOF_String *output, const char *kind) {
  translation_append(output, "/* KOM2 [V0.802]");
  translation_append(output, kind);
  translation_append(output, " */\n\n");
}

KOS_Node *translation_root(KOS_Node_Protocol *root) { return dynamic_cast<KOS_Node *>(root); }

// The variables blocks the global class documents, in order.
template <typename Write>
void each_global_variables_block(KOS_Node_Protocol *global, Write write) {
  auto *declaration = dynamic_cast<KOS_Class_Declaration *>(global);
  KOF_Object_Array *blocks = declaration ? declaration->get_KOS_variables_blocks() : nullptr;
  if (!blocks) return;
  for (uint32_t i = 0; i < blocks->length; ++i)
    if (auto *block = dynamic_cast<KOS_Variables_Block *>(static_cast<ZQ_Root *>(blocks->elements[i]))) write(block);
}

}  // namespace

KOF_C_String KOM_Global::get_ZQI_proprietary_software_notice() {
  return KOF_C_String{k_translator_notice, uint32_t(sizeof(k_translator_notice) - 1)};
}

void KOM_Global::translation_setup(bool set_directive_block) {
  current_class = global_declaration;
  current_block = global_declaration;
  if (set_directive_block) current_directive_block = global_declaration;
  current_package = nullptr;
  current_documentation_writer = documentation_writer;
}

void KOM_Global::translation_done(KOS_Node_Protocol *saved_class) {
  current_class = saved_class;
  current_package = nullptr;
  current_documentation_writer = documentation_writer;
}

void KOM_Global::KOM_translate_straight(KOF_String *output) {
  translation_banner(output, " Straight Translation");
  translation_setup(true);
  if (KOS_Node *root = translation_root(root_node)) root->KOS_write_straight(output);
}

void KOM_Global::KOM_translate_interface(KOF_String *output) {
  translation_banner(output, " KOI Translation");
  translation_setup(true);
  if (KOS_Node *root = translation_root(root_node)) root->KOS_write_interface_text(output);
}

void KOM_Global::KOM_translate_objc_header_to(KOF_String *output, KOF_String *guard) {
  translation_banner(output, " Obj-C Header Translation");
  const KOF_C_String notice = get_ZQI_proprietary_software_notice();
  translation_append(output, "/*\n");
  if (output) output->KOF_append_characters_length(notice.char_c_array, notice.length);
  translation_append(output, "\n*/\n\n");
  translation_append(output, "#if !defined(KOM_H_");
  translation_append(output, guard);
  translation_append(output, ")\n#define KOM_H_");
  translation_append(output, guard);
  translation_append(output, " 1\n\n");
  KOS_Node_Protocol *saved = current_class;
  translation_setup(false);
  each_global_variables_block(global_declaration,
                              [output](KOS_Variables_Block *block) { block->KOS_write_instance_variable_section(output); });
  if (KOS_Node *root = translation_root(root_node)) root->KOS_write_objc_header(output);
  translation_append(output, "\n#endif\n");
  translation_done(saved);
}

void KOM_Global::KOM_translate_objc_source(KOF_String *output) {
  translation_banner(output, " Obj-C Source Translation");
  KOS_Node_Protocol *saved = current_class;
  translation_setup(false);
  each_global_variables_block(global_declaration,
                              [output](KOS_Variables_Block *block) { block->KOS_write_variable_statements(output); });
  if (KOS_Node *root = translation_root(root_node)) root->KOS_write_objc_source(output);
  translation_done(saved);
}

void KOM_Global::KOM_write_html_documentation(KOF_String *output) {
  KOS_Node_Protocol *saved = current_class;
  translation_setup(false);
  if (KOS_Node *root = translation_root(root_node)) root->KOS_write_html(output);
  translation_done(saved);
}

void KOM_Global::KOM_write_node_tree(KOF_String *output) {
  translation_setup(true);
  if (KOS_Node *root = translation_root(root_node)) root->KOS_write_tree_dump(output);
}

void KOM_Global::KOM_write_documentation_contents_with(KOF_String *output, ZQ_Root *argument) {
  if (documentation_writer) documentation_writer->KOS_write_contents_with(output, argument);
}

ZQ_DEFINE_CLASS(KOM_Global, KOM_Context_State, {}, {})
