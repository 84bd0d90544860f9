/*
 * Reads, registers and writes out class and category declarations. While a head is read,
 * KOS_head_wants_token takes its tokens one by one, then KOS_head_complete checks where the
 * reading stopped, calls KOS_parse_head to register the class and makes it the context's current
 * class until KOS_block_closed. Body declarations are gathered in four lists, which the outputs
 * use together with the subnodes from KOS_body_start on. KOS_output_position has two uses: it
 * holds the head state during reading and the index of the body subnode during output, so it has
 * to return to -1 between them. The outputs set context fields such as current_class only for
 * their own duration.
 */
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
#include "script/session/kos_method_declaration.h"
#include "script/session/kos_package.h"
#include "script/session/kos_variables_block.h"
#include "script/parser/kos_form.h"

#include <cstring>

namespace {

// The list does not retain what is put in it, so releasing it leaves the nodes alone, and a node
// has to stay alive for as long as a list naming it is read.
KOF_Object_Array *new_list() {
  auto *list = (new KOF_Object_Array)->KOF_init_with_capacity(64);
  list->set_KOF_ownership_mode(0);
  return list;
}

// A null node, or a node that is no token, gives false, so callers need no check of their own. The
// length of 1 is passed because a single char has no terminator.
bool token_is(KOS_Node *node, char c) {
  auto *token = dynamic_cast<KOS_Token *>(node);
  return token && token->KOS_token_equals_bytes_length(&c, 1);
}

// Reports under the selector "KOS_parse_head:" whichever method found the fault. It only reports;
// the caller decides whether the class name is dropped or reading goes on.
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
  // The four lists are made together, so testing one covers all, and a repeated init keeps the
  // lists and their contents instead of leaking them.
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

// The three head tokens are not released here because they belong to the subnodes. The lists and
// the attribute block are this object's own references.
KOS_Class_Declaration::~KOS_Class_Declaration() {
  KOS_documentation_forget_node(KOS_context, this);
  // Covers a class destroyed before its block was closed: the context would otherwise keep a
  // pointer to it. When another class has become current since, that one is left in place.
  if (KOS_is_current && KOS_context && KOS_context->current_class == this)
    KOS_context->current_class = KOS_previous_class;
  ZQ_RELEASE(variables_blocks);
  ZQ_RELEASE(run_time_instance_methods);
  ZQ_RELEASE(compile_time_instance_methods);
  ZQ_RELEASE(KOS_class_methods);
  ZQ_RELEASE(attribute_block);
}

// A state machine called once per token; 1 takes the token into the head, 0 refuses it. For "Foo :
// Bar", Foo moves HEAD_NAME to HEAD_DELIMITER, ":" moves to HEAD_SUPERCLASS, and Bar moves to
// HEAD_DONE, where the next token gets 0. Faults do not stop the machine; a head that must not be
// registered is marked by a null name_token.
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
        // name_token stays null here, which later keeps KOS_parse_head from registering the class.
        // The token is still taken, so that the delimiter after it can be read in its proper
        // state.
        head_fault(this, "Class name is not an identifier.", KOM_SEVERITY_ALGORITHM_ERROR, token);
      }
      move(HEAD_DELIMITER);
      return 1;
    case HEAD_DELIMITER:
      if (token_is(token, ':')) {
        move(HEAD_SUPERCLASS);
        return 1;
      }
      // A "(" opens a category only when an attribute list, even an empty one, was read as subnode
      // 1. Without that list, "Name (" is reported as a class lacking its ":".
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
        // Clearing the name gives up the whole declaration: KOS_parse_head returns at once and
        // get_KOS_class_name gives null.
        name_token = nullptr;
      }
      move(HEAD_DONE);
      return 1;
    case HEAD_CATEGORY:
      KOS_category = token;
      move(HEAD_CATEGORY_CLOSE);
      return 1;
    case HEAD_CATEGORY_CLOSE:
      // The state moves on before the test, so the head ends here either way. A missing ")" is
      // reported, but the name is kept and the category is still registered.
      move(HEAD_DONE);
      if (token_is(token, ')')) return 1;
      head_fault(this, "Category ending parenthesis not found.", KOM_SEVERITY_ALGORITHM_ERROR, token);
      return 0;
    default:
      return 0;
  }
}

// Runs once the head's tokens are over. The state left behind tells what is absent: "Foo :" stops
// in HEAD_SUPERCLASS, so the superclass is reported and the name dropped. The rest of the set-up
// still runs for a faulty head, so that the body has a current class and KOS_block_closed has
// something to undo.
void KOS_Class_Declaration::KOS_head_complete() {
  const auto state = KOS_output_position < 0 ? HEAD_NAME : Head_State(KOS_output_position);
  // The state is copied out first; from here on the field has to read as -1, since the outputs use
  // it as a subnode index.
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
    // The list's text is put together again from its tokens with a blank after each, so that
    // neighbours cannot run into one word: the tokens x, = and 1 give "x = 1 ".
    ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(64));
    for (uint32_t i = 0; i < list->KOS_subnodes->length; ++i)
      if (auto *token = dynamic_cast<KOS_Token *>(list->KOS_subnodes->elements[i])) {
        KOF_String *t = token->get_KOS_source_text();
        if (t) text->KOF_append_characters_length(t->characters, t->length);
        text->KOF_append_characters_length(" ", 1);
      }
    // Drops the block of an earlier completion before the new one is stored, so that only one
    // reference is held.
    ZQ_RELEASE(attribute_block);
    attribute_block = KOS_Attribute_Block::KOS_attribute_block_from_text_parent(text.get(), this);
  }
  // Everything read so far is head, so the present count is the index of the first body subnode;
  // write_body starts there.
  KOS_body_start = KOS_subnodes->length;
  if (KOS_context) KOS_enclosing_block = KOS_context->current_block;
  // Both tokens are copied before KOS_parse_head, because registration and the documentation
  // writer are handed this object and may ask for its names.
  KOS_class_name_token = name_token;
  KOS_superclass_name_token = superclass_token;
  KOS_parse_head();
  if (KOS_context) {
    // The old current class is saved before it is replaced; this is what lets nested classes
    // unwind in order at their closes.
    KOS_previous_class = KOS_context->current_class;
    KOS_context->current_class = this;
    KOS_is_current = 1;
  }
}

// The class goes to its documentation record only now, at the close, when the body's declarations
// have had their chance to join the lists. A null class_documentation simply fails the cast.
void KOS_Class_Declaration::KOS_block_closed() {
  if (auto *record = dynamic_cast<KOS_Class_Documentation_Writer *>(class_documentation))
    record->KOS_add_declaration_block(this);
  if (KOS_is_current && KOS_context) {
    if (KOS_context->current_class == this) KOS_context->current_class = KOS_previous_class;
    // Cleared even when another class was current, so that the destructor does not restore the
    // previous class a second time.
    KOS_is_current = 0;
  }
}

// Works on raw text, apart from the token-driven reading, and does not check that names are
// identifiers. For "Foo : Bar" the name ends at 3, ":" is at 4, the superclass runs from 6 to 9,
// and 9 is returned. 0 can stand for failure because an accepted head has at least a name, a
// delimiter and a second name.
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
    // Counts depth so that nested parentheses stay inside the list: in "(a (b) c)" the depth goes
    // 1, 2, 1, 0 and the scan stops at the last character.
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
  // A name that reaches the end of the text is refused as well, since a delimiter has to follow
  // it.
  if (!q || q >= end) return fail("Class name not found");
  p = q;
  skip();
  bool category = false;
  if (p < end && *p == '(') category = true;
  else if (p >= end || *p != ':') return fail("Class parameter does not include Class:Superclass ':' delimeter");
  // Steps over the ":" or "(". Both accepted cases have checked p < end, so this cannot pass the
  // end of the text.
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

// A null name_token is the sign of a failed head and stops everything here, so a bad declaration
// gets neither a type nor a documentation record. Registration needs a KOM_Global context; with
// another context that step is skipped and the type is still made.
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

// If B already has superclass A, giving A the superclass B walks B, then A, meets this and returns
// with the old link unchanged. Linking a class to itself is refused at the first step. Null clears
// the link. The walk ends because each link passed this same test when it was set through here.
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

// Reads only the class's own list. KOS_translation_access also asks the enclosing block when the
// list names no access.
int32_t KOS_Class_Declaration::get_KOS_access() const {
  return attribute_block ? attribute_block->KOS_access : KOS_ACCESS_PRIVATE;
}

void KOS_Class_Declaration::KOS_add_variables_block(KOS_Node_Protocol *block) {
  if (block) KOF_object_array_append(variables_blocks, block);
}

// Files the method in exactly one of two lists by the casttime of its first attribute block; a
// method without such a block counts as unspecified.
void KOS_Class_Declaration::KOS_add_instance_method(KOS_Node_Protocol *method) {
  if (!method) return;
  KOS_Attribute_Block *list = nullptr;
  if (KOF_Object_Array *nodes = method->get_KOS_subnodes())
    for (uint32_t i = 0; i < nodes->length && !list; ++i) list = dynamic_cast<KOS_Attribute_Block *>(nodes->elements[i]);
  const int32_t casttime = list ? list->KOS_casttime : KOS_CASTTIME_UNSPECIFIED;
  // This is a range test, so it depends on the order of the KOS_CASTTIME values: whatever lies
  // from COMPILE to INLINE counts as compile time.
  const bool compile_time = casttime >= KOS_CASTTIME_COMPILE && casttime <= KOS_CASTTIME_INLINE;
  KOF_object_array_append(compile_time ? compile_time_instance_methods : run_time_instance_methods, method);
}

void KOS_Class_Declaration::KOS_add_class_method(KOS_Node_Protocol *method) {
  if (method) KOF_object_array_append(KOS_class_methods, method);
}

// The qualified call bypasses this class's override of KOS_variable_named, which would climb to
// the superclass. The search thus stays at one level, and KOS_symbol_named_by_node does the
// climbing itself.
KOS_Node_Protocol *KOS_Class_Declaration::own_symbol(KOS_Node_Protocol *node) {
  KOF_String *name = node ? node->get_KOS_token_string() : nullptr;
  return name ? KOS_Directive_Block::KOS_variable_named(name) : nullptr;
}

KOS_Node_Protocol *KOS_Class_Declaration::KOS_symbol_named_by_node(KOS_Node_Protocol *node) {
  // Own names come first, so a declaration here hides one of the same name in a superclass or
  // outside.
  if (KOS_Node_Protocol *found = own_symbol(node)) return found;
  // Up the superclass chain; the links never form a cycle, and the walk is
  // bounded all the same.
  uint32_t steps = 0;
  for (auto *cls = dynamic_cast<KOS_Class_Declaration *>(superclass_declaration); cls && steps < 4096;
       cls = dynamic_cast<KOS_Class_Declaration *>(cls->superclass_declaration), ++steps) {
    if (cls == this) break;
    // Asks each ancestor through own_symbol rather than this method, so that the scope around an
    // ancestor is not searched; only the scope around this class is, as the last resort.
    if (KOS_Node_Protocol *found = cls->own_symbol(node)) return found;
  }
  return KOS_enclosing_directive_block ? KOS_enclosing_directive_block->KOS_symbol_named_by_node(node) : nullptr;
}

// Climbs by recursion, one superclass per call, and unlike KOS_symbol_named_by_node does not turn
// to KOS_enclosing_directive_block itself. The recursion relies on set_KOS_superclass_declaration
// keeping the links free of cycles.
KOS_Node_Protocol *KOS_Class_Declaration::KOS_variable_named(KOF_String *name) {
  if (KOS_Node_Protocol *found = KOS_Directive_Block::KOS_variable_named(name)) return found;
  auto *superclass = dynamic_cast<KOS_Class_Declaration *>(superclass_declaration);
  return superclass && superclass != this ? superclass->KOS_variable_named(name) : nullptr;
}

KOS_Node_Protocol *KOS_Class_Declaration::KOS_decoded_attribute_list() { return attribute_block; }


// ---- Translator outputs ----

namespace {

void class_out(KOF_String *output, const char *text) {
  if (output && text) output->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

void class_out_string(KOF_String *output, KOF_String *text) {
  if (output && text && text->length) output->KOF_append_characters_length(text->characters, text->length);
}

// An index past the end, a null list or an element that is no KOS_Node all give null, so callers
// can ask for subnode 1 without knowing that it exists.
KOS_Node *class_out_node(KOF_Object_Array *nodes, uint32_t index) {
  return nodes && index < nodes->length ? dynamic_cast<KOS_Node *>(static_cast<ZQ_Root *>(nodes->elements[index]))
                                        : nullptr;
}

// Sets a context field for the time of an output and puts it back.
class Class_Out_Setting {
 public:
  // With set false the field keeps its value but is still saved and put back. This lets a caller
  // declare the guard unconditionally and make only the change conditional.
  Class_Out_Setting(KOS_Node_Protocol **field, KOS_Node_Protocol *value, bool set = true)
      : field_(field), saved_(field ? *field : nullptr) {
    if (field_ && set) *field_ = value;
  }
  ~Class_Out_Setting() {
    if (field_) *field_ = saved_;
  }
  // A copy would put the saved value back a second time, at the wrong moment.
  Class_Out_Setting(const Class_Out_Setting &) = delete;
  Class_Out_Setting &operator=(const Class_Out_Setting &) = delete;

 private:
  KOS_Node_Protocol **field_;
  KOS_Node_Protocol *saved_;
};

// The method declaration a body node defines or declares (a definition
// form's first subnode, or the prototype statement itself); nil for other
// nodes.
KOS_Method_Declaration *class_out_method_of(KOS_Node *node) {
  if (auto *method = dynamic_cast<KOS_Method_Declaration *>(node)) return method;
  if (auto *form = dynamic_cast<KOS_Form *>(node))
    return dynamic_cast<KOS_Method_Declaration *>(class_out_node(form->KOS_subnodes, 0));
  return nullptr;
}

// A null method or one without an attribute block counts as unspecified, which lets callers pass
// the result of a failed cast.
int32_t class_out_casttime(KOS_Method_Declaration *method) {
  KOS_Attribute_Block *list = method ? method->get_KOS_attribute_block() : nullptr;
  return list ? list->get_KOS_casttime() : KOS_CASTTIME_UNSPECIFIED;
}

KOS_Class_Documentation_Writer *class_out_writer(KOM_Context_State *context) {
  return context ? dynamic_cast<KOS_Class_Documentation_Writer *>(context->current_documentation_writer) : nullptr;
}

enum { CLASS_OUT_INTERFACE = 0, CLASS_OUT_HEADER = 1, CLASS_OUT_SOURCE = 2 };

}  // namespace

// The record is normally set by KOS_parse_head. When it is not, the fault is reported and the
// current writer is asked once more; the result can still be null, so callers check it.
KOS_Documentation_Record *KOS_Class_Declaration::record_at_output(ZQ_Selector selector) {
  if (!class_documentation) {
    KOM_compiler_fault(KOS_context, "Ack! KOM_class nil", KOM_SEVERITY_CRITICAL, nullptr, this, selector);
    if (KOS_Class_Documentation_Writer *writer = class_out_writer(KOS_context))
      class_documentation = writer->KOS_record_for_class(this);
  }
  return class_documentation;
}

// Without a list the class is private whatever surrounds it. With a list that names no access, the
// block the class was read in decides: if its inherited access is private, KOS_write_objc_source
// puts the interface into the source. An enclosing block that is not attributed leaves the access
// at none.
int32_t KOS_Class_Declaration::KOS_translation_access() {
  if (!attribute_block) return KOS_ACCESS_PRIVATE;
  if (attribute_block->KOS_access != KOS_ACCESS_NONE) return attribute_block->KOS_access;
  auto *enclosing = dynamic_cast<KOS_Attributed_Block *>(KOS_enclosing_block);
  return enclosing ? enclosing->KOS_inherited_access() : KOS_ACCESS_NONE;
}

void KOS_Class_Declaration::write_head(KOF_String *output) {
  // Subnode 1 is an attribute list only when one was written; otherwise it is already part of the
  // name, and the cast keeps it from being written twice.
  if (KOS_Node *list = class_out_node(KOS_subnodes, 1); dynamic_cast<KOS_Block_Attributes *>(list))
    list->KOS_write_interface_text(output);
  class_out(output, " ");
  class_out_string(output, get_KOS_class_name());
  if (is_category) {
    write_category_group(output);
  } else {
    class_out(output, " : ");
    class_out_string(output, get_KOS_superclass_name());
  }
}

void KOS_Class_Declaration::write_category_group(KOF_String *output) {
  class_out(output, "(");
  if (KOS_category) class_out_string(output, KOS_category->get_KOS_token_string());
  class_out(output, ")");
}

// Writes the body subnodes in source order for one of the three outputs. The last subnode is left
// out because the callers write the closing word themselves: with KOS_body_start 5 and 9 subnodes,
// 5, 6 and 7 are written. An empty body makes no pass through the loop.
void KOS_Class_Declaration::write_body(KOF_String *output, int kind) {
  const uint32_t end = KOS_subnodes->length ? KOS_subnodes->length - 1 : 0;
  for (uint32_t i = KOS_body_start; i < end; ++i) {
    KOS_Node *node = class_out_node(KOS_subnodes, i);
    if (!node) continue;
    // Set before the node is written, so that get_KOS_output_position answers with this node's
    // index during its output.
    KOS_output_position = int32_t(i);
    // A method definition declares itself in the interface and the header
    // (its body goes into the source only); a prototype writes nothing
    // into the source.
    KOS_Method_Declaration *method = class_out_method_of(node);
    // A method that is the node itself is a prototype; a method found inside the node belongs to a
    // definition.
    const bool definition = method && method != node;
    if (kind == CLASS_OUT_INTERFACE) {
      (definition ? static_cast<KOS_Node *>(method) : node)->KOS_write_interface_text(output);
      continue;
    }
    if (kind == CLASS_OUT_HEADER) {
      (definition ? static_cast<KOS_Node *>(method) : node)->KOS_write_source_text(output);
      continue;
    }
    if (method && !definition) continue;
    // Compile-time and inline definitions are written outside the body
    // (before "@implementation", after "@end").
    const int32_t casttime = definition ? class_out_casttime(method) : KOS_CASTTIME_UNSPECIFIED;
    // KOS_write_objc_source writes the compile-time ones ahead of "@implementation" and
    // write_header_section writes the inline ones after "@end"; without this skip they would be
    // defined twice.
    if (casttime == KOS_CASTTIME_COMPILE || casttime == KOS_CASTTIME_INLINE) continue;
    node->KOS_write_implementation_text(output);
  }
  KOS_output_position = -1;
}

void KOS_Class_Declaration::KOS_write_interface(KOF_String *output) {
  if (!output || !KOS_context) return;
  Class_Out_Setting current(&KOS_context->current_class, this);
  class_out(output, "\n");
  if (KOS_Node *word = class_out_node(KOS_subnodes, 0)) word->KOS_write_interface_text(output);
  // Checked after the directive word is written, so a class whose head failed leaves that word in
  // the output and nothing more.
  if (!name_token) {
    KOM_compiler_fault(KOS_context, "No parameters encountered", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this,
                       ZQ_SEL("KOS_write_interface:"));
    return;
  }
  write_head(output);
  class_out(output, "\n\n");
  write_body(output, CLASS_OUT_INTERFACE);
  class_out(output, "\n@@end\n");
}

// Shared by the header output and the source output of a private class. It expects the caller to
// have set the context's current class and blocks already.
void KOS_Class_Declaration::write_header_section(KOF_String *output) {
  const ZQ_Selector selector = ZQ_SEL("KOS_write_objc_header:");
  KOF_String *superclass = get_KOS_superclass_name();
  KOS_Class_Documentation_Writer *writer = class_out_writer(KOS_context);
  if (!superclass || !superclass->length || !writer || !writer->KOS_record_named(superclass))
    KOM_compiler_fault(KOS_context, "Could not find superclass name.", KOM_SEVERITY_CRITICAL, nullptr, this, selector);
  class_out(output, "\n\n@interface ");
  class_out_string(output, get_KOS_class_name());
  if (is_category) {
    write_category_group(output);
  } else {
    class_out(output, ":");
    class_out_string(output, superclass);
    ZQ_Ref<KOF_String> keyword(KOF_new_string("protocols"));
    if (KOS_Node_Protocol *protocols = attribute_block ? attribute_block->KOS_value_node_for_keyword(keyword.get())
                                                       : nullptr) {
      class_out(output, " <");
      KOF_String *text = protocols->KOS_normal_form_string();
      // A braces list is written as its elements.
      const char *p = text ? text->characters : nullptr;
      uint32_t n = text ? text->length : 0;
      // The length test keeps a lone brace from counting as both ends. For "{A, B}" n goes from 6
      // to 4 and p moves by one, which gives " <A, B>".
      if (n >= 2 && p[0] == '{' && p[n - 1] == '}') {
        ++p;
        n -= 2;
      }
      if (n) output->KOF_append_characters_length(p, n);
      class_out(output, ">");
    }
  }
  class_out(output, "\n");
  // Instance variables and accessors belong to the main interface, as an Objective-C category
  // cannot add instance variables. They are taken from the documentation record rather than from
  // variables_blocks, because the record is shared with the class's categories.
  if (!is_category) {
    auto *record = dynamic_cast<KOS_Class_Documentation_Writer *>(record_at_output(selector));
    KOF_Object_Array *blocks = record ? record->get_KOS_documented_variables_blocks() : nullptr;
    class_out(output, "{\n");
    for (uint32_t i = 0; blocks && i < blocks->length; ++i)
      if (auto *block = dynamic_cast<KOS_Variables_Block *>(blocks->elements[i]))
        block->KOS_write_instance_variable_section(output);
    class_out(output, "}\n");
    class_out(output, "\n/* Start Of Synthesized Public Access Methods */\n\n");
    for (uint32_t i = 0; blocks && i < blocks->length; ++i)
      if (auto *block = dynamic_cast<KOS_Variables_Block *>(blocks->elements[i]))
        block->KOS_write_accessor_prototypes(output);
    class_out(output, "\n/* End Of Synthesized Public Access Methods */\n\n");
  }
  write_body(output, CLASS_OUT_HEADER);
  class_out(output, "@end\n");
  KOS_output_position = -1;
  if (compile_time_instance_methods->length) {
    class_out(output, "\n");
    for (uint32_t i = 0; i < compile_time_instance_methods->length; ++i) {
      auto *method = dynamic_cast<KOS_Method_Declaration *>(compile_time_instance_methods->elements[i]);
      const int32_t casttime = class_out_casttime(method);
      // An inline method is written whole, through its parent, which is the definition form; a
      // compile-time method gets only its declaration here, its body going into the source. An
      // element that is no method declaration has an unspecified casttime and reaches neither
      // branch, so method is not used when null.
      if (casttime == KOS_CASTTIME_INLINE) {
        if (auto *definition = dynamic_cast<KOS_Node *>(method->KOS_parent))
          definition->KOS_write_implementation_text(output);
      } else if (casttime == KOS_CASTTIME_COMPILE) {
        method->KOS_write_source_text(output);
      }
    }
    class_out(output, "\n");
  }
}

// The guards put the three fields back when the method returns, the last one first. current_block
// changes only for a class with an attribute list; otherwise the surrounding block stays current.
void KOS_Class_Declaration::KOS_write_objc_header(KOF_String *output) {
  if (!output || !KOS_context) return;
  Class_Out_Setting current(&KOS_context->current_class, this);
  Class_Out_Setting directive(&KOS_context->current_directive_block, this);
  Class_Out_Setting block(&KOS_context->current_block, this, attribute_block != nullptr);
  write_header_section(output);
}

// The order matters to the compiler reading the result: the interface of a private class comes
// first, then compile-time definitions, then "@implementation" with the body and the accessors.
void KOS_Class_Declaration::KOS_write_objc_source(KOF_String *output) {
  if (!output || !KOS_context) return;
  Class_Out_Setting current(&KOS_context->current_class, this);
  Class_Out_Setting directive(&KOS_context->current_directive_block, this);
  Class_Out_Setting block(&KOS_context->current_block, this, attribute_block != nullptr);
  // A private class keeps its interface in the source file.
  if (KOS_translation_access() == KOS_ACCESS_PRIVATE) write_header_section(output);
  KOS_output_position = -1;
  if (compile_time_instance_methods->length) {
    class_out(output, "\n");
    for (uint32_t i = 0; i < compile_time_instance_methods->length; ++i) {
      auto *method = dynamic_cast<KOS_Method_Declaration *>(compile_time_instance_methods->elements[i]);
      // Inline methods share this list but are passed over, because write_header_section has
      // written them already.
      if (class_out_casttime(method) != KOS_CASTTIME_COMPILE) continue;
      if (auto *definition = dynamic_cast<KOS_Node *>(method->KOS_parent))
        definition->KOS_write_implementation_text(output);
    }
    class_out(output, "\n");
  }
  class_out(output, "\n@implementation ");
  class_out_string(output, get_KOS_class_name());
  if (is_category) write_category_group(output);
  class_out(output, "\n\n");
  write_body(output, CLASS_OUT_SOURCE);
  // Accessor definitions match the prototypes in the interface: both come from the same blocks of
  // the record, and a category has neither.
  if (!is_category) {
    auto *record = dynamic_cast<KOS_Class_Documentation_Writer *>(record_at_output(ZQ_SEL("KOS_write_objc_source:")));
    KOF_Object_Array *blocks = record ? record->get_KOS_documented_variables_blocks() : nullptr;
    class_out(output, "/* Start Of Autogenerated Access Methods */\n\n");
    for (uint32_t i = 0; blocks && i < blocks->length; ++i)
      if (auto *block = dynamic_cast<KOS_Variables_Block *>(blocks->elements[i]))
        block->KOS_write_accessor_definitions(output);
    class_out(output, "/* End Of Autogenerated Access Methods */\n\n");
  }
  class_out(output, "@end\n");
}

// The base class does the writing; this override only makes the class current meanwhile. Without a
// context there is no field to set, so the base is called directly.
void KOS_Class_Declaration::KOS_write_straight_text(KOF_String *output) {
  if (!KOS_context) return KOS_Directive_Block::KOS_write_straight_text(output);
  Class_Out_Setting current(&KOS_context->current_class, this);
  KOS_Directive_Block::KOS_write_straight_text(output);
}

void KOS_Class_Declaration::KOS_write_trace(KOF_String *output) {
  if (!KOS_context) return KOS_Directive_Block::KOS_write_trace(output);
  Class_Out_Setting current(&KOS_context->current_class, this);
  KOS_Directive_Block::KOS_write_trace(output);
}

void KOS_Class_Declaration::KOS_write_documentation(KOF_String *output) {
  if (!output || !KOS_context) return;
  class_out(output, "<P>");
  class_out(output, "<FONT SIZE=\"+2\">");
  class_out(output, "\n");
  KOS_append_html_escaped_string(output, get_KOS_class_name());
  class_out(output, "</FONT>");
  KOF_String *superclass = get_KOS_superclass_name();
  if (superclass && superclass->length) {
    class_out(output, "<P>\n<B>Inherits from:</B> ");
    KOS_Class_Documentation_Writer *writer = class_out_writer(KOS_context);
    // A superclass known to the writer supplies the links for the inheritance line. An unknown one
    // is reported, and its bare name is written so that the line is not left empty.
    if (KOS_Class_Documentation_Writer *record = writer ? writer->KOS_record_named(superclass) : nullptr) {
      record->KOS_write_inheritance_links(output);
    } else {
      KOM_compiler_fault(KOS_context, "Could not find superclass name.", KOM_SEVERITY_CRITICAL, nullptr, this,
                         ZQ_SEL("KOS_write_html:"));
      KOS_append_html_escaped_string(output, superclass);
    }
  } else {
    class_out(output, "<P>\n<B>Inherits from: NOT ASSIGNED</B> ");
  }
  // "Declared in:" the package's collection and name; without a package,
  // the class's own header.
  class_out(output, "<P>\n<B>Declared in:</B> ");
  auto *package = dynamic_cast<KOS_Package *>(KOS_context->current_package);
  KOF_String *package_name = package ? package->get_KOS_package_name_string() : nullptr;
  KOS_Node_Protocol *collection = package ? package->get_KOS_package_collection() : nullptr;
  // The token's symbol is preferred and its string is the fallback.
  KOF_String *collection_text = collection ? (collection->get_KOS_token_symbol() ? collection->get_KOS_token_symbol()
                                                                                 : collection->get_KOS_token_string())
                                           : nullptr;
  if (collection_text && collection_text->length) {
    KOS_append_html_escaped_string(output, collection_text);
    class_out(output, "/");
  }
  // A collection C with a package P gives "C/P.h"; without a package, a class Foo gives "Foo.h".
  KOS_append_html_escaped_string(output, package_name ? package_name : get_KOS_class_name());
  class_out(output, ".h\n\n");
  class_out(output, "\n<UL>\n");
  class_out(output, "<P>");
  if (KOS_Documentation_Block *overview = KOS_overview_documentation_in(this)) overview->KOS_write_documentation(output);
  else class_out(output, "Description forthcoming.");
  class_out(output, "\n</UL>\n\n");
  KOS_write_class_page_sections(output, variables_blocks, KOS_class_methods, run_time_instance_methods);
}

namespace {

// Finds the first or last node that is neither null nor filler; from the end of 5 tokens the
// indexes run 4, 3, 2, 1, 0. If that node is no token the result is null, as the search does not
// go on past it.
KOS_Token *class_declaration_significant_token(KOF_Object_Array *tokens, bool from_end) {
  for (uint32_t n = 0; tokens && n < tokens->length; ++n) {
    const uint32_t i = from_end ? tokens->length - 1 - n : n;
    auto *node = dynamic_cast<KOS_Node *>(static_cast<ZQ_Root *>(tokens->elements[i]));
    if (!node || node->KOS_node_class == KOS_NODE_FILLER) continue;
    return dynamic_cast<KOS_Token *>(node);
  }
  return nullptr;
}

}  // namespace

KOS_Statement *KOS_Class_Declaration::KOS_method_prototype_for_tokens_parent(KOF_Object_Array *tokens,
                                                                             KOS_Node_Protocol *parent) {
  KOS_Token *first = class_declaration_significant_token(tokens, false);
  KOS_Token *last = class_declaration_significant_token(tokens, true);
  // Cheap tests come first, so that ordinary statements are turned away before a text is built. A
  // lone ";" is both first and last and is refused too.
  if (!first || !last || first == last || !last->KOS_token_equals_bytes_length(";", 1)) return nullptr;
  bool method_word = false;
  for (const char *word : {"+", "-", "@@cmethod", "@@imethod", "@@method"})
    method_word = method_word || first->KOS_token_equals_bytes_length(word, uint32_t(std::strlen(word)));
  if (!method_word) return nullptr;
  // The tokens' text as read, a blank between tokens.
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(64));
  // Fillers are dropped and one blank goes between the remaining tokens, so "-", "foo" and ";"
  // become "- foo ;" whatever spacing or comments stood between them.
  for (uint32_t i = 0; i < tokens->length; ++i) {
    auto *token = dynamic_cast<KOS_Token *>(static_cast<ZQ_Root *>(tokens->elements[i]));
    if (!token || token->KOS_node_class == KOS_NODE_FILLER || !token->KOS_token_string) continue;
    if (text->length) text->KOF_append_characters_length(" ", 1);
    text->KOF_append_characters_length(token->KOS_token_string->characters, token->KOS_token_string->length);
  }
  uint8_t read = 0;
  return KOS_Method_Declaration::KOS_method_declaration_for_text_parent(text.get(), parent, &read);
}

ZQ_DEFINE_CLASS(KOS_Class_Declaration, KOS_Directive_Block, {}, {})

extern "C" void KOS_class_declaration_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Class_Declaration>(mode);
}
