/*
 * Gives syntax nodes their default behaviour and supplies C helpers for class, selector, resource
 * and preference lookups. A node starts with a deferred type, which KOS_resolve_type_once has the
 * virtual KOS_resolve_type fill in. Text writers, value update, normal form and forming from a
 * string report a compiler fault until a class replaces them, while the plain queries quietly
 * answer a neutral value. Initialisers run the class setup and build the system types before they
 * read a shared type object. The two execution records differ in whether an undefined identifier
 * is reported and which type it gets.
 */
#include "script/parser/kos_node.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/files/kof_resource_directory.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_storage_frame.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/xbi_context.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

extern "C" {
uint32_t KOS_source_language = 2;
}

namespace {
// One flag for each class setup, so running one setup does not count the others as done.
std::once_flag g_node_setup, g_thread_setup, g_preprocess_thread_setup;

void prebuild() { RTK_Type::RTK_prebuild_system_types(); }
}  // namespace

// ---- Initialisation ----

KOS_Node *KOS_Node::KOS_init_with_context(KOM_Context_State *context) {
  KOS_prepare_node_class(1);
  RTK_Type::RTK_prebuild_system_types();
  KOF_init();
  KOS_node_class = KOS_NODE_PLAIN;
  KOS_syntax_kind = 62;
  // Read after the system types have been built above; KOS_resolve_type_once later compares the
  // field with this same pointer.
  KOS_type = RTK_type_deferred;
  KOS_parent = nullptr;
  KOS_depth = 0;
  KOS_source_start = 0;
  KOS_source_length = 0;
  KOS_is_constant = 0;
  KOS_is_lvalue = 0;
  KOS_is_prefix_part = 1;
  KOS_starts_form = 0;
  KOS_is_brace_body = 0;
  KOS_context = context;
  return this;
}

// The virtual KOS_init_with_context runs first, so a subclass's own initialisation is done before
// the parent is stored. That call clears parent and depth, so both must be set after it.
KOS_Node *KOS_Node::KOS_init_with_parent(KOS_Node_Protocol *parent) {
  KOS_init_with_context(parent ? parent->get_KOS_context() : nullptr);
  KOS_parent = parent;
  auto *node_parent = dynamic_cast<KOS_Node *>(parent);
  // A parent at depth 2 gives 3. A null parent, or one that is not a KOS_Node, gives 1, while
  // KOS_init_with_context alone leaves 0.
  KOS_depth = node_parent ? node_parent->KOS_depth + 1 : 1;
  return this;
}

// ---- Faults ----

void KOS_Node::KOS_base_fault(const char *message, ZQ_Selector selector) {
  KOM_compiler_fault(KOS_context, message, KOM_SEVERITY_CRITICAL, nullptr, this, selector);
}

// Without a context the answer is 0, so the caller stops at the fault; with one, the context's
// flag decides.
uint8_t KOS_Node::KOS_form_fault_answer() const {
  return KOS_context ? KOS_context->continue_after_syntax_faults : 0;
}

uint8_t KOS_Node::KOS_check_fault_answer() const {
  return KOS_context ? KOS_context->continue_after_resolution_faults : 0;
}

// ---- The protocol ----

uint8_t KOS_Node::KOS_is_declaration() { return 0; }
uint8_t KOS_Node::KOS_is_statement_part() { return 0; }
uint8_t KOS_Node::KOS_ends_statement() { return 0; }
uint8_t KOS_Node::KOS_can_be_form_body() { return 0; }
uint8_t KOS_Node::KOS_choice_for_keyword(KOF_String *) { return 0; }
KOS_Node_Protocol *KOS_Node::KOS_value_node_for_keyword(KOF_String *) { return nullptr; }
KOS_Node_Protocol *KOS_Node::KOS_name_node() { return nullptr; }

// An answer of 1 does not prove that the type is set: the base KOS_resolve_type answers 1 and
// leaves it deferred.
uint8_t KOS_Node::KOS_resolve_type_once() {
  if (KOS_type != RTK_type_deferred) return 1;
  if (!KOS_resolution_tried) {
    // Marked before the call, so a node asked again during its own resolution gets the initial
    // answer 0 and does not recurse.
    KOS_resolution_tried = 1;
    KOS_resolution_answer = KOS_resolve_type();
  }
  return KOS_resolution_answer;
}

uint8_t KOS_Node::KOS_update_value_with_thread(XBI_Context *) {
  KOS_base_fault("KOS_update_value_with_thread called on non-lvalue",
                 ZQ_SEL("KOS_update_value_with_thread:"));
  return 0;
}

KOF_String *KOS_Node::KOS_normal_form_string() {
  KOS_base_fault("KOS_normal_form_string called on non-normalized base class",
                 ZQ_SEL("KOS_normal_form_string"));
  return nullptr;
}

KOS_Node_Protocol *KOS_Node::KOS_declarator_identifier(KOS_Node_Protocol *) { return nullptr; }
uint8_t KOS_Node::KOS_resolve_type() { return 1; }
uint8_t KOS_Node::KOS_verify_node() { return 1; }

uint8_t KOS_Node::KOS_form_node_from_string(KOF_String *) {
  KOS_base_fault("KOS_form_node_from_string: called on KOS_Node base class",
                 ZQ_SEL("KOS_form_node_from_string:"));
  return 0;
}

// Answers success and leaves the current register untouched, so a caller finds there what the
// previous evaluation left.
uint8_t KOS_Node::KOS_execute_node_with_thread(XBI_Context *) { return 1; }
uint32_t KOS_Node::get_KOS_leading_spacing() { return KOS_SPACING_NONE; }
uint32_t KOS_Node::get_KOS_trailing_spacing() { return KOS_SPACING_NONE; }

// A class that can be written must replace the writers it supports; these base versions report a
// fault and append nothing.
void KOS_Node::KOS_write_preprocessed_text(KOF_String *) {
  KOS_base_fault("Called on KOS_Node base class", ZQ_SEL("KOS_write_preprocessed_text:"));
}
void KOS_Node::KOS_write_straight_text(KOF_String *) {
  KOS_base_fault("Called on KOS_Node base class", ZQ_SEL("KOS_write_straight_text:"));
}
void KOS_Node::KOS_write_source_text(KOF_String *) {
  KOS_base_fault("Called on KOS_Node base class", ZQ_SEL("KOS_write_source_text:"));
}
void KOS_Node::KOS_write_trace(KOF_String *) {
  KOS_base_fault("Called on KOS_Node base class", ZQ_SEL("KOS_write_trace:"));
}
void KOS_Node::KOS_write_interface_text(KOF_String *) {
  KOS_base_fault("Called on KOS_Node base class", ZQ_SEL("KOS_write_interface_text:"));
}
void KOS_Node::KOS_write_implementation_text(KOF_String *) {
  KOS_base_fault("Called on KOS_Node base class", ZQ_SEL("KOS_write_implementation_text:"));
}
void KOS_Node::KOS_write_documentation(KOF_String *) {
  KOS_base_fault("Called on KOS_Node base class", ZQ_SEL("KOS_write_documentation:"));
}

void KOS_Node::KOS_does_not_recognize_selector(ZQ_Selector selector) {
  KOF_console_printf("Unrecognized selector \"%s\" called on instance of class \"%s\".\n",
               selector ? selector->name : "", get_KOF_class()->name);
}

// Runs the method only when it takes no arguments, since there are none to pass. A null selector,
// an unknown one and one whose method wants arguments all end in KOS_does_not_recognize_selector.
void KOS_Node::KOS_send_selector(ZQ_Selector selector) {
  if (selector && KOF_responds_to_selector(selector)) {
    const ZQ_Method_Entry *entry = get_KOF_class()->KOF_instance_method_for_selector(selector);
    if (entry && entry->argument_count() == 0) {
      entry->invoke(this, nullptr, nullptr);
      return;
    }
  }
  KOS_does_not_recognize_selector(selector);
}

int32_t KOS_Node::get_KOS_output_position() { return -1; }

void KOS_Node::KOS_set_global_mode(uint32_t mode) { KOS_source_language = mode; }

ZQ_DEFINE_CLASS(KOS_Node, KOS_Node_Protocol, {}, {})

// ---- Execution records ----

KOS_Execution_Thread *KOS_Execution_Thread::KOF_init() {
  KOM_Session_Part::KOF_init();
  KOS_execution_thread_class_setup(1);
  RTK_Type::RTK_prebuild_system_types();
  KOS_reports_undefined_identifiers = 1;
  KOS_unresolved_identifier_type = RTK_type_not_resolvable;
  return this;
}

// The context is ignored. KOF_init is virtual, so a KOS_Preprocess_Thread initialised this way
// still gets its own settings.
KOS_Execution_Thread *KOS_Execution_Thread::KOM_init_with_context(KOM_Context_State *) {
  KOF_init();
  return this;
}

ZQ_DEFINE_CLASS(KOS_Execution_Thread, KOM_Session_Part, {}, {})

KOS_Preprocess_Thread *KOS_Preprocess_Thread::KOF_init() {
  // The inherited initialiser writes both identifier settings, so it must run before they are
  // replaced below.
  KOS_Execution_Thread::KOF_init();
  KOS_preprocess_thread_class_setup(1);
  KOS_reports_undefined_identifiers = 0;
  KOS_unresolved_identifier_type = RTK_type_int;
  return this;
}

ZQ_DEFINE_CLASS(KOS_Preprocess_Thread, KOS_Execution_Thread, {}, {})

// ---- Support functions ----

extern "C" ZQ_Class *KOS_class_from_string(KOF_String *name) {
  if (!name) return nullptr;
  // The class lookup receives no length, so the characters need a terminator. The zero-byte check
  // then covers just the counted characters, not that terminator.
  name->KOF_null_terminate();
  // A name holding a zero byte names no class.
  if (std::memchr(name->characters, 0, name->length)) return nullptr;
  return KOF_class_from_name(name->characters);
}

extern "C" ZQ_Selector KOS_selector_from_string(KOF_String *name) {
  if (!name) return nullptr;
  name->KOF_null_terminate();
  return KOF_selector_from_name(name->characters);
}

extern "C" const char *KOS_class_name_of_object(const ZQ_Root *object) {
  return object ? object->get_KOF_class()->name : "nil";
}

// The length leaves out the terminator, so a null object gives "nil" and 3. The characters are not
// copied.
extern "C" void KOS_class_name_and_length(const ZQ_Root *object, const char **characters,
                                          uint32_t *length) {
  const char *name = KOS_class_name_of_object(object);
  *characters = name;
  *length = uint32_t(std::strlen(name));
}

extern "C" void KOS_selector_name_and_length(ZQ_Selector selector, const char **characters,
                                             uint32_t *length) {
  *characters = selector ? selector->name : "";
  *length = selector ? selector->length : 0;
}

// A slash in either part is refused, so neither can name a subfolder. With folder /res, name icon
// and type png the path is /res/icon.png. The class argument has no effect.
extern "C" const char *KOS_bundle_resource_path(ZQ_Class *, const char *name, const char *type) {
  // Kept per thread because the returned pointer refers to this buffer after the call ends.
  thread_local std::string path;
  if (!name || !type || std::strchr(name, '/') || std::strchr(type, '/')) return nullptr;
  KOF_String *folder = KOF_Resource_Directory::get_KOF_resources_path();
  if (!folder) return nullptr;
  path.assign(folder->characters, folder->length);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  path += '.';
  path += type;
  struct stat status;
  // A directory with the right name answers null too; the file must be a regular one.
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  return path.c_str();
}

extern "C" uint8_t KOS_user_default_bool(const char *key) {
  if (!key) return 0;
  ZQ_Ref<KOF_String> name((new KOF_String)->KOF_init_from_text_encoding_type(key, 2));
  return KOF_Preferences::get_KOF_standard_preferences()->KOF_bool_for_key(name.get()) ? 1 : 0;
}

// The length bounds the key, so its characters need no terminator. The ZQ_Ref holds the temporary
// string until the lookup has answered.
extern "C" int32_t KOS_user_default_integer(const char *key, uint32_t length) {
  if (!key) return 0;
  ZQ_Ref<KOF_String> name(
      (new KOF_String)->KOF_init_from_text_encoding_type(std::string_view(key, length), 2));
  return KOF_Preferences::get_KOF_standard_preferences()->KOF_integer_for_key(name.get());
}

// Marks just the register's type; its value stays as it was. A null register is ignored.
extern "C" void KOS_undefined_unary_result(RTK_Register *r) {
  if (r) r->RTK_register_type = RTK_R_ERROR;
}

extern "C" void KOS_undefined_binary_result(RTK_Register *r) {
  if (r) r->RTK_register_type = RTK_R_ERROR;
}

extern "C" void KOS_prepare_node_class(int32_t mode) {
  KOM_class_setup_once(uint32_t(mode), g_node_setup, &prebuild);
}

extern "C" void KOS_prepare_node_support(int32_t) {}

extern "C" void KOS_execution_thread_class_setup(uint32_t mode) {
  KOM_class_setup_once(mode, g_thread_setup, nullptr);
}

extern "C" void KOS_preprocess_thread_class_setup(uint32_t mode) {
  KOM_class_setup_once(mode, g_preprocess_thread_setup, nullptr);
}

// Shares the thread's path buffer with KOS_bundle_resource_path, so a call to either can overwrite
// the other's answer.
extern "C" const char *KOS_resource_path_for_class(ZQ_Class *cls, const char *name, const char *type) {
  return KOS_bundle_resource_path(cls, name, type);
}
