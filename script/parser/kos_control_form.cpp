/*
 * Builds, checks, runs and writes back the script's control forms: if, else, for, switch, labels,
 * return and function definitions. While a node list is being formed, a form or label pulls the
 * nodes that follow it out of that list and adopts them, passing the same list and index on so
 * that chains such as "else if" nest. Running goes through the node protocol, where 0 means stop,
 * with a compiled typed program tried first for if, for and function bodies. A return inside a
 * call leaves its value and a flag on the thread and answers 0, which unwinds the enclosing nodes
 * until the function body form reads the flag. Prototypes and bodies meet in a shared function
 * record, which has to be set on the body block before the body form is finished.
 */
#include "script/parser/kos_control_form.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_callables.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/xbi_context.h"
#include "script/core/kos_storage_frame.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/parser/kos_assignment.h"
#include "script/parser/kos_declaration.h"
#include "script/parser/kos_function_call.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_type_words.h"
#include "script/parser/kos_operation.h"
#include "script/parser/kos_token.h"
#include "script/parser/internal/kos_typed_program.h"

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A node can answer nonzero and still leave an error in the register, so the callers here test
// both the answer and this.
bool failed(XBI_Context *thread) { return thread->XBI_current_register->RTK_register_type == RTK_R_ERROR; }

// Parent and depth are set before the node joins the subnodes, so whatever the add does already
// sees the node in its final place. A null node is ignored.
void adopt(KOS_Expression *owner, KOS_Node *node) {
  if (!node) return;
  node->KOS_parent = owner;
  node->KOS_depth = owner->KOS_depth + 1;
  owner->KOS_add_subnode(node);
}

// A null output writes nothing, which lets write_value make a dry run through the same code.
void append(KOF_String *output, const char *text) {
  if (output) output->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

// The switch whose labels are being verified. It is one pointer for the whole process, not one per
// context; KOS_Switch_Form::KOS_verify_node sets it and puts the former value back, and the case
// and default labels read it.
std::atomic<KOS_Switch_Form *> g_current_switch{nullptr};

// Answers null for a null list, for an index past the end and for an entry that is not a KOS_Node.
// The callers rely on this to look at at + 1 and at + 2 without checking the length.
KOS_Node *control_form_list_node(KOF_Object_Array *list, uint32_t i) {
  return list && i < list->length ? dynamic_cast<KOS_Node *>(static_cast<ZQ_Root *>(list->elements[i])) : nullptr;
}

bool control_form_is_filler(KOS_Node *node) { return dynamic_cast<KOS_Filler_Token *>(node) != nullptr; }

// The node after position `at` of the list, one filler stepped over.
KOS_Node *control_form_following(KOF_Object_Array *list, uint32_t at) {
  // With [if, filler, body] and at = 0 this finds the filler at 1 and answers the body at 2. A
  // second filler in a row is not stepped over: it would itself be the answer.
  KOS_Node *node = control_form_list_node(list, at + 1);
  return control_form_is_filler(node) ? control_form_list_node(list, at + 2) : node;
}

// Takes one entry out of the list; the reference the list held passes to
// the caller.
KOS_Node *control_form_remove(KOF_Object_Array *list, uint32_t i) {
  KOS_Node *node = control_form_list_node(list, i);
  // The retain has to come before the removal: a list with a nonzero ownership mode holds a
  // reference of its own, and dropping the entry could otherwise end the node. A list with mode 0
  // held none, so none is added.
  if (node && list->get_KOF_ownership_mode() != 0) node->KOF_retain();
  list->KOF_remove_element_at_index(i);
  return node;
}

// The node after `at` taken out of the list, a filler before it adopted
// by the owner; nil, with the fault when `missing` is given, when nothing
// follows. The caller adopts the node.
KOS_Node *control_form_take_following(KOS_Expression *owner, KOF_Object_Array *list, uint32_t at, const char *missing) {
  // The look ahead comes before any removal, so when nothing follows the list stays as it was, a
  // trailing filler included.
  KOS_Node *node = control_form_following(list, at);
  if (!node) {
    if (missing)
      KOM_compiler_fault(owner->KOS_context, missing, KOM_SEVERITY_ALGORITHM_ERROR, nullptr, owner,
                         ZQ_SEL("KOS_attach_following_node:at_index:"));
    return nullptr;
  }
  // For [if, filler, body] with at = 0, the filler at 1 is moved to the owner, which leaves [if,
  // body], and the removal below then takes the body, again at index 1. Only entries after `at`
  // go, so the owner's own index stays valid for further calls with the same list.
  if (control_form_is_filler(control_form_list_node(list, at + 1))) {
    KOS_Node *filler = control_form_remove(list, at + 1);
    filler->KOS_parent = owner;
    filler->KOS_depth = owner->KOS_depth + 1;
    owner->KOS_add_subnode(filler);
  }
  return control_form_remove(list, at + 1);
}

void control_form_offer_list(KOS_Node *node, KOF_Object_Array *list, uint32_t at);

}  // namespace

// ---- Attaching forms ----

KOS_Attaching_Form *KOS_Attaching_Form::KOS_init_with_context(KOM_Context_State *context) {
  // The class setup call is shared by most forms here; the type is none because a control form
  // yields no value of its own.
  KOS_Form::KOS_init_with_context(context);
  KOS_control_form_class_setup(1);
  KOS_type = RTK_type_none;
  KOS_is_prefix_part = 0;
  return this;
}

// The first body stays: once one is attached, a further call changes nothing. The body is also a
// subnode, so KOS_attached_body is a second pointer to a node the tree already holds.
void KOS_Attaching_Form::KOS_attach_following_node(KOS_Node *node) {
  if (KOS_attached_body || !node) return;
  adopt(this, node);
  KOS_attached_body = node;
}

void KOS_Attaching_Form::KOS_attach_following_node_at_index(KOF_Object_Array *list, uint32_t index) {
  // This test has to come before the take. KOS_attach_following_node ignores a node when a body
  // exists, so a node taken from the list by then would belong to nobody.
  if (KOS_attached_body || !list) return;
  if (KOS_Node *node = control_form_take_following(this, list, index, KOS_missing_body_message()))
    KOS_attach_following_node(node);
}

uint8_t KOS_Attaching_Form::KOS_verify_node() { return KOS_Expression::KOS_verify_node(); }

uint8_t KOS_Attaching_Form::KOS_execute_node_with_thread(XBI_Context *thread) {
  return KOS_Expression::KOS_execute_node_with_thread(thread);
}

ZQ_DEFINE_CLASS(KOS_Attaching_Form, KOS_Form, {}, {})

// ---- If ----

void KOS_If_Form::KOS_attach_following_node(KOS_Node *node) {
  // KOS_then_node mirrors the attached body. The list version below depends on it being filled in
  // here, since it looks for an else only once a then node is known.
  KOS_Attaching_Form::KOS_attach_following_node(node);
  KOS_then_node = KOS_attached_body;
}

// Takes the body, then an else that directly follows it, then the else's own body, all at one
// index. With [if, A, else, B] and index 0, the list shrinks to [if, else, B], then [if, B], then
// [if].
void KOS_If_Form::KOS_attach_following_node_at_index(KOF_Object_Array *list, uint32_t index) {
  KOS_Attaching_Form::KOS_attach_following_node_at_index(list, index);
  if (!KOS_then_node || KOS_else_node) return;
  // The else is looked at before it is taken, so any other following node stays in the list for
  // its own statement. No message is passed to the take below, as an if without an else is
  // complete.
  auto *else_form = dynamic_cast<KOS_Else_Form *>(control_form_following(list, index));
  if (!else_form) return;
  KOS_attach_else(control_form_take_following(this, list, index, nullptr));
  // The else has left the list by now, so its body stands right after the if and the if's index
  // serves for it too.
  else_form->KOS_attach_following_node_at_index(list, index);
}

void KOS_If_Form::KOS_attach_else(KOS_Node *else_form) {
  if (KOS_else_node || !else_form) return;
  adopt(this, else_form);
  KOS_else_node = else_form;
}

KOS_If_Form::~KOS_If_Form() { delete program_; }

// Builds a program just to learn whether it can be built, and deletes it; program_, which runs
// use, is not touched.
uint8_t KOS_If_Form::KOS_compiles_to_typed_program() {
  KOS_Typed_Program *program = KOS_Typed_Program::for_if(this);
  const bool compiles = program != nullptr;
  delete program;
  return compiles ? 1 : 0;
}

uint8_t KOS_If_Form::KOS_execute_node_with_thread(XBI_Context *thread) {
  // The typed program is kept in program_ between runs. NOT_RUN means it did not do the work and
  // the nodes below must; any other outcome is cast straight to the answer, so those enumerators
  // have to keep the meaning of the protocol's 0 and 1.
  if (KOS_fast_evaluation) {
    const KOS_Typed_Program::Outcome outcome = KOS_Typed_Program::run_kept(
        program_, program_built_, thread, [this] { return KOS_Typed_Program::for_if(this); });
    if (outcome != KOS_Typed_Program::NOT_RUN) return uint8_t(outcome);
  }
  RTK_Register *r = thread->XBI_current_register;
  // The condition is the subnode after the word, at index 1. When there is none, control drops to
  // the else branch, as for a false condition.
  auto *condition = KOS_subnodes->length > 1 ? static_cast<KOS_Node_Protocol *>(KOS_subnodes->elements[1]) : nullptr;
  if (condition) {
    if (!condition->KOS_execute_node_with_thread(thread) || failed(thread)) return 0;
    // The register is tested right after the condition ran, because the chosen branch overwrites
    // it. A true condition without a then node answers 1, as does a false one without an else.
    if (RTK_is_register_true(r)) return KOS_then_node ? KOS_then_node->KOS_execute_node_with_thread(thread) : 1;
  }
  return KOS_else_node ? KOS_else_node->KOS_execute_node_with_thread(thread) : 1;
}

ZQ_DEFINE_CLASS(KOS_If_Form, KOS_Attaching_Form, {}, {})

// ---- Else ----

KOS_Else_Form *KOS_Else_Form::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Statement::KOS_init_with_context(context);
  KOS_control_form_class_setup(1);
  KOS_type = RTK_type_none;
  return this;
}

void KOS_Else_Form::KOS_attach_following_node(KOS_Node *node) {
  if (KOS_else_body || !node) return;
  adopt(this, node);
  KOS_else_body = node;
}

// The same index is used by the if that owns this else. In [if, A, else, if2, B, else2, C] with
// index 0, the first if takes A and the else, the else takes if2 here, and if2 then takes B, else2
// and C, leaving [if].
void KOS_Else_Form::KOS_attach_following_node_at_index(KOF_Object_Array *list, uint32_t index) {
  if (KOS_else_body || !list) return;
  KOS_Node *body = control_form_take_following(this, list, index, "Else-form does not have a node to execute.");
  if (!body) return;
  KOS_attach_following_node(body);
  // An "else if" body was not yet given its own parts, so it is offered the list at once. It has
  // already been removed from there, hence its first following node is again at index + 1.
  if (auto *if_form = dynamic_cast<KOS_If_Form *>(body)) if_form->KOS_attach_following_node_at_index(list, index);
}

uint8_t KOS_Else_Form::KOS_execute_node_with_thread(XBI_Context *thread) {
  return KOS_Expression::KOS_execute_node_with_thread(thread);
}

void KOS_Else_Form::KOS_write_interface_text(KOF_String *output) {
  KOM_compiler_fault(KOS_context, "Unexpected use of method.", KOM_SEVERITY_CRITICAL, nullptr, this,
                     ZQ_SEL("KOS_write_interface_text:"));
  KOS_Expression::KOS_write_interface_text(output);
}

ZQ_DEFINE_CLASS(KOS_Else_Form, KOS_Statement, {}, {})

// ---- For ----

KOS_For_Statement *KOS_For_Statement::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Block::KOS_init_with_context(context);
  KOS_control_form_class_setup(1);
  KOS_is_parenthesis = 1;
  KOS_type = RTK_type_none;
  return this;
}

// Finds the three header parts by position: the first at subnode 1, the condition at 3, the step
// at 5. The pointers are taken again on each verification, after the subnodes have been verified,
// and KOS_For_Form runs from them rather than from the positions.
uint8_t KOS_For_Statement::KOS_verify_node() {
  if (!KOS_Expression::KOS_verify_node()) return 0;
  const uint32_t n = KOS_subnodes->length;
  auto part = [this](uint32_t i) { return dynamic_cast<KOS_Node *>(KOS_subnodes->elements[i]); };
  KOS_init_node = n > 1 ? part(1) : nullptr;
  // A part counts only when enough semicolons were seen before it. A header of four subnodes with
  // one semicolon gets an init and a condition but a null step, is reported, and fails below.
  KOS_condition_node = n > 3 && KOS_semicolons >= 1 ? part(3) : nullptr;
  KOS_step_node = n > 5 && KOS_semicolons >= 2 ? part(5) : nullptr;
  // Any count other than two is reported here; fewer than two is reported again below with its own
  // message and answers 0.
  if (KOS_semicolons != 2)
    KOM_compiler_fault(KOS_context, "For statement: Incorrect number of iterator-nodes.", KOM_SEVERITY_ALGORITHM_ERROR,
                       nullptr, this, ZQ_SEL("KOS_verify_node"));
  if (n <= 1) {
    KOM_compiler_fault(KOS_context, "Malformed for block (start grouping token not found)",
                       KOM_SEVERITY_ALGORITHM_ERROR, this, this, ZQ_SEL("KOS_verify_node"));
    return 0;
  }
  if (KOS_semicolons < 2) {
    KOM_compiler_fault(KOS_context, "Malformed for block (first semicolon not found)", KOM_SEVERITY_ALGORITHM_ERROR,
                       this, this, ZQ_SEL("KOS_verify_node"));
    return 0;
  }
  return 1;
}

ZQ_DEFINE_CLASS(KOS_For_Statement, KOS_Block, {}, {})

KOS_For_Form::~KOS_For_Form() { delete program_; }

// A trial build like the one for the if form: the program is deleted and the one kept for running
// stays as it is.
uint8_t KOS_For_Form::KOS_compiles_to_typed_program() {
  KOS_Typed_Program *program = KOS_Typed_Program::for_loop(this);
  const bool compiles = program != nullptr;
  delete program;
  return compiles ? 1 : 0;
}

namespace {

// The operation a loop's header part runs (the part itself, or the one
// subnode of a plain expression), when it is an operation that may run a
// typed program; nil otherwise. Decided once per loop run.
KOS_Binary_Operation *for_form_typed_operation(KOS_Node *part) {
  KOS_Node_Protocol *node = part;
  // The exact class is compared, not a subclass: a derived expression may run its subnodes in its
  // own way, and unwrapping it would skip that.
  if (part->get_KOF_class() == KOS_Expression::KOF_class_record()) {
    const KOF_Object_Array *list = static_cast<KOS_Expression *>(part)->KOS_subnodes;
    if (list->length != 1) return nullptr;
    node = static_cast<KOS_Node_Protocol *>(list->elements[0]);
  }
  // The class test makes the static cast below valid. `part` itself must not be null; the loop has
  // checked both header parts before it builds a For_Form_Part.
  if (!node || !node->get_KOF_class()->KOF_is_subclass_of_class(KOS_Binary_Operation::KOF_class_record()))
    return nullptr;
  return static_cast<KOS_Binary_Operation *>(node);
}

// Compares the pointer held in the list with the node, so a list whose entry was replaced during a
// run no longer matches.
bool for_form_is_sole_subnode(const KOS_Expression *expression, KOS_Node *node) {
  const KOF_Object_Array *list = expression->KOS_subnodes;
  return list->length == 1 && list->elements[0] == static_cast<ZQ_Root *>(node);
}

// A header part of a loop run the general way. Its operation's typed
// program, once its first run has checked it in this run of the tree, is
// kept and runs bound on every pass while the run goes on (a nested run
// of the context's tree ends with run number 0, and nothing a run does in
// between changes the tree or a frame); else the part runs through the
// node protocol, which computes and reports as always.
struct For_Form_Part {
  KOS_Node *node;
  KOS_Binary_Operation *operation;
  KOS_Typed_Program *program = nullptr;
  uint64_t run = 0;  // the run number the program was kept in

  explicit For_Form_Part(KOS_Node *part) : node(part), operation(for_form_typed_operation(part)) {}

  // On the first pass `program` is null, so the node runs and its operation's program is picked up
  // afterwards if it is ready. The second pass then calls run_bound directly, with no walk through
  // the node. If the run number changes, the pass falls back to the node and tries to pick up a
  // program anew.
  uint8_t run_with_thread(XBI_Context *thread) {
    if (program && thread->XBI_run_serial == run && KOS_fast_evaluation) {
      const KOS_Typed_Program::Outcome outcome = program->run_bound(thread, nullptr);
      if (outcome != KOS_Typed_Program::NOT_RUN) return uint8_t(outcome);
      // The bound program declined this one pass; the node does the work and the program stays
      // kept for the next.
      return node->KOS_execute_node_with_thread(thread);
    }
    program = nullptr;
    const uint8_t ran = node->KOS_execute_node_with_thread(thread);
    // Run number 0 marks no current run, so nothing may be kept under it: a later 0 would match
    // and wrongly look like the same run.
    if (operation && KOS_fast_evaluation && thread->XBI_run_serial != 0) {
      KOS_Typed_Program *kept = operation->kept_typed_program();
      // The node has just run, which may have changed its subnodes, so the link from part to
      // operation is checked again. The cast holds because a part that is not the operation itself
      // was found to be a plain KOS_Expression when the operation was chosen.
      if (kept && kept->ready_in(thread) &&
          (node == operation || for_form_is_sole_subnode(static_cast<KOS_Expression *>(node), operation))) {
        program = kept;
        run = thread->XBI_run_serial;
      }
    }
    return ran;
  }
};

// Integers, the usual result of a comparison, are tested here directly; other register types go
// through the general test.
bool for_form_is_true(const RTK_Register *r) {
  return r->RTK_register_type == RTK_R_INT ? r->RTK_register_value.RTK_int != 0 : RTK_is_register_true(r) != 0;
}

}  // namespace

uint8_t KOS_For_Form::KOS_execute_node_with_thread(XBI_Context *thread) {
  RTK_Register *r = thread->XBI_current_register;
  ZQ_Root *first = KOS_subnodes->length > 1 ? KOS_subnodes->elements[1] : nullptr;
  // The header has to be a KOS_For_Statement before it is cast. Without all three parts the loop
  // answers 0 and runs nothing; the parts are null until the header has been verified.
  if (!first || !first->get_KOF_class()->KOF_is_subclass_of_class(KOS_For_Statement::KOF_class_record())) return 0;
  auto *header = static_cast<KOS_For_Statement *>(first);
  if (!header->KOS_init_node || !header->KOS_condition_node || !header->KOS_step_node) return 0;
  if (KOS_fast_evaluation) {
    const KOS_Typed_Program::Outcome outcome = KOS_Typed_Program::run_kept(
        program_, program_built_, thread, [this] { return KOS_Typed_Program::for_loop(this); });
    if (outcome != KOS_Typed_Program::NOT_RUN) return uint8_t(outcome);
  }
  // The init part runs exactly once on this route, after the typed program has declined, so its
  // effects do not happen twice.
  if (!header->KOS_init_node->KOS_execute_node_with_thread(thread) || failed(thread)) return 0;
  // Both parts live for this one run of the loop, so a program they pick up is never carried into
  // another run.
  For_Form_Part condition(header->KOS_condition_node), step(header->KOS_step_node);
  // A plain statement as the body runs its one node in its place.
  KOS_Node_Protocol *body = KOS_attached_body;
  // The exact class is required because run_target speaks for a plain statement. The choice is
  // made once, before the first pass; when the statement is not plain or has no target, the
  // statement itself runs.
  if (body && body->get_KOF_class() == KOS_Statement::KOF_class_record()) {
    bool plain = false;
    KOS_Node_Protocol *target = static_cast<KOS_Statement *>(body)->run_target(&plain);
    if (plain && target) body = target;
  }
  for (;;) {
    // Charged before the condition on every pass, so a loop with no body and a condition that
    // stays true still ends when the thread refuses another step.
    if (!thread->XBI_charge_step()) return 0;
    // An empty condition leaves nothing true in the register: the loop ends.
    r->RTK_register_type = RTK_R_UNSET;
    if (!condition.run_with_thread(thread) || failed(thread)) return 0;
    if (!for_form_is_true(r)) return 1;
    // A 0 from the body is not always an error: a return statement answers 0 as well, and handing
    // it on unchanged is what carries the return out of the loop. In both cases the step is
    // skipped.
    if (body && (!body->KOS_execute_node_with_thread(thread) || failed(thread))) return 0;
    if (!step.run_with_thread(thread) || failed(thread)) return 0;
  }
}

ZQ_DEFINE_CLASS(KOS_For_Form, KOS_Attaching_Form, {}, {})

// ---- Switch ----

KOS_Switch_Form *KOS_Switch_Form::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Attaching_Form::KOS_init_with_context(context);
  // The list is made once even if the form is initialised again. Its ownership mode is 0: the
  // labels belong to the tree below the switch, and a list that retained them would keep nodes
  // alive beyond it.
  if (!KOS_case_labels) {
    KOS_case_labels = (new KOF_Object_Array)->KOF_init_with_capacity(16);
    KOS_case_labels->set_KOF_ownership_mode(0);
  }
  return this;
}

KOS_Switch_Form::~KOS_Switch_Form() { ZQ_RELEASE(KOS_case_labels); }

KOS_Switch_Form *KOS_Switch_Form::KOS_current_switch() { return g_current_switch.load(); }
void KOS_Switch_Form::set_KOS_current_switch(KOS_Switch_Form *form) { g_current_switch.store(form); }

// The body may itself need following nodes, as when it is a label. With [switch, case, x] and
// index 0, the switch takes the label and the label, offered the list, takes x.
void KOS_Switch_Form::KOS_attach_following_node_at_index(KOF_Object_Array *list, uint32_t index) {
  const bool had_body = KOS_attached_body != nullptr;
  KOS_Attaching_Form::KOS_attach_following_node_at_index(list, index);
  // Offered only when this call attached the body; a repeated call would otherwise let an old body
  // take nodes that belong to later statements.
  if (!had_body && KOS_attached_body) control_form_offer_list(KOS_attached_body, list, index);
}

void KOS_Switch_Form::KOS_add_case_label(KOS_Node *label) {
  if (label) KOF_object_array_append(KOS_case_labels, label);
}

// Collects the labels by verifying the body while this form is the current switch. An inner switch
// does the same and then restores this one, so labels written after the inner switch are again
// added here.
uint8_t KOS_Switch_Form::KOS_verify_node() {
  KOS_Switch_Form *previous = KOS_current_switch();
  set_KOS_current_switch(this);
  // Emptied first, so a second verification does not list the labels twice. Setting the length is
  // enough because the list holds no references to give back.
  KOS_case_labels->length = 0;
  KOS_default_label = nullptr;
  const uint8_t result = KOS_Attaching_Form::KOS_verify_node();
  // Restored whether or not the body verified, as a stale pointer would make labels elsewhere
  // register with this form.
  set_KOS_current_switch(previous);
  return result;
}

ZQ_DEFINE_CLASS(KOS_Switch_Form, KOS_Attaching_Form, {}, {})

// ---- Labels ----

KOS_Label_Statement *KOS_Label_Statement::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Statement::KOS_init_with_context(context);
  KOS_control_form_class_setup(1);
  KOS_type = RTK_type_none;
  KOS_termination_mode = KOS_TERMINATION_LABEL;
  return this;
}

// Labels in a row nest. With [case 1, case 2, x] and index 0, the first label takes the second,
// which leaves [case 1, x]; the second is then offered the list at index 0 and takes x.
void KOS_Label_Statement::KOS_attach_following_node_at_index(KOF_Object_Array *list, uint32_t index) {
  if (KOS_labelled_statement || !list) return;
  KOS_Node *statement =
      control_form_take_following(this, list, index, "Label does not have a statement to jump to.");
  if (!statement) return;
  KOS_attach_following_node(statement);
  control_form_offer_list(statement, list, index);
}

void KOS_Label_Statement::KOS_attach_following_node(KOS_Node *node) {
  if (KOS_labelled_statement || !node) return;
  adopt(this, node);
  KOS_labelled_statement = node;
}

uint8_t KOS_Label_Statement::KOS_verify_node() {
  // The label word (and a case value) and the labelled statement.
  return KOS_Expression::KOS_verify_node();
}

// Runs straight on to the labelled statement without running the word or the case value. A label
// that never got a statement answers 0.
uint8_t KOS_Label_Statement::KOS_execute_node_with_thread(XBI_Context *thread) {
  return KOS_labelled_statement ? KOS_labelled_statement->KOS_execute_node_with_thread(thread) : 0;
}

// The class is chosen by the exact word, "case" or "default"; any other head, a null one or one
// that is not a token included, makes a plain label. The caller receives the new object.
KOS_Label_Statement *KOS_Label_Statement::KOS_new_label_for_head_parent(KOS_Node *head, KOS_Node_Protocol *parent) {
  auto *token = dynamic_cast<KOS_Token *>(head);
  KOS_Label_Statement *label = nullptr;
  if (token && token->KOS_token_equals_bytes_length("case", 4)) label = new KOS_Case_Label;
  else if (token && token->KOS_token_equals_bytes_length("default", 7)) label = new KOS_Default_Label;
  else label = new KOS_Label_Statement;
  label->KOS_init_with_parent(parent);
  return label;
}

ZQ_DEFINE_CLASS(KOS_Label_Statement, KOS_Statement, {}, {})

uint8_t KOS_Case_Label::KOS_verify_node() {
  // The value after "case": a constant.
  KOS_case_value = KOS_subnodes->length > 1 ? dynamic_cast<KOS_Node *>(KOS_subnodes->elements[1]) : nullptr;
  // The statement is a subnode too, so in a case with no value it is the statement that sits at
  // index 1; comparing with KOS_labelled_statement catches this. The label is then not added to
  // the switch, even when the context asks to go on after faults.
  if (!KOS_case_value || KOS_case_value == KOS_labelled_statement ||
      dynamic_cast<KOS_Terminator_Token *>(KOS_case_value)) {
    KOM_compiler_fault(KOS_context, "Truncated after case keyword.", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this,
                       ZQ_SEL("KOS_verify_node"));
    return KOS_context ? KOS_context->continue_after_resolution_faults : 0;
  }
  if (!KOS_case_value->KOS_is_constant) {
    KOM_compiler_fault(KOS_context, "Case value is not a constant node.", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this,
                       ZQ_SEL("KOS_verify_node"));
    // When the context goes on after faults, a label with a value that is not constant is still
    // added to its switch, so the rest of the checks see it.
    if (!(KOS_context && KOS_context->continue_after_resolution_faults)) return 0;
  }
  // Added before the labelled statement is verified, so for "case 1: case 2: x" the outer label
  // enters the list ahead of the one nested in it. Outside a switch there is no current form and
  // the label is simply not recorded.
  if (KOS_Switch_Form *current = KOS_Switch_Form::KOS_current_switch()) current->KOS_add_case_label(this);
  return KOS_Label_Statement::KOS_verify_node();
}
ZQ_DEFINE_CLASS(KOS_Case_Label, KOS_Label_Statement, {}, {})

uint8_t KOS_Default_Label::KOS_verify_node() {
  // The enclosing switch cleared its default label before verifying its body, so what it holds
  // afterwards comes from this verification.
  if (KOS_Switch_Form *current = KOS_Switch_Form::KOS_current_switch()) current->set_KOS_default_label(this);
  return KOS_Label_Statement::KOS_verify_node();
}
ZQ_DEFINE_CLASS(KOS_Default_Label, KOS_Label_Statement, {}, {})

// ---- Return ----

KOS_Return_Statement *KOS_Return_Statement::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Statement::KOS_init_with_context(context);
  KOS_control_form_class_setup(1);
  return this;
}

namespace {
const char *const control_form_return_outside_function = "Need to pop the function off a return statement!!!";
}  // namespace

// Runs the value, then either hands it to the running call or reports that there is none. Inside a
// function the answer is 0 even on success, so the callers must look at XBI_returning to tell a
// return from a failure.
uint8_t KOS_Return_Statement::KOS_execute_node_with_thread(XBI_Context *thread) {
  // The value is run (its effects happen); inside a function it goes back
  // to the call, elsewhere it is not kept.
  uint8_t result = 1;
  bool valued = false;
  const KOF_Object_Array *list = KOS_subnodes;
  // A shortcut for the usual shape of word, value and terminator. The two remembered entries are
  // compared with the list as it is now, so a changed list misses and takes the full walk below.
  if (list->length == 3 && run_value_ && list->elements[1] == run_value_ && list->elements[2] == run_terminator_) {
    result = static_cast<KOS_Node_Protocol *>(list->elements[1])->KOS_execute_node_with_thread(thread);
    valued = true;
  } else {
    const ZQ_Class *terminator = KOS_Terminator_Token::KOF_class_record();
    // Index 0 is the word itself and is skipped, as are terminators. The walk stops at the first
    // node that answers 0, and the register then holds what the last node run left there.
    for (uint32_t i = 1; i < list->length && result; ++i) {
      auto *node = static_cast<KOS_Node_Protocol *>(list->elements[i]);
      if (node && node->get_KOF_class() != terminator) {
        result = node->KOS_execute_node_with_thread(thread);
        valued = true;
      }
    }
    // Worked out after the walk, since running a node may change the list. Any other shape stores
    // nulls, which keeps the shortcut off.
    const bool one_value = list->length == 3 && list->elements[1] && list->elements[2] &&
                           static_cast<KOS_Node_Protocol *>(list->elements[1])->get_KOF_class() != terminator &&
                           static_cast<KOS_Node_Protocol *>(list->elements[2])->get_KOF_class() == terminator;
    run_value_ = one_value ? list->elements[1] : nullptr;
    run_terminator_ = one_value ? list->elements[2] : nullptr;
  }
  if (thread->XBI_call_depth) {
    // A failed value leaves XBI_returning unset, so finish_call sees neither a run body nor a
    // return and turns the call into an error.
    if (!result || failed(thread)) return 0;
    if (valued) {
      RTK_copy_register(&thread->XBI_return_value, thread->XBI_current_register);
    } else {
      // A bare return clears the slot so that the value of an earlier call cannot be taken for
      // this one's; finish_call then answers the zero of the function's type.
      RTK_reset_register(&thread->XBI_return_value);
    }
    // Answering NO stops every enclosing statement, block and form up to
    // the call, which sees the flag and takes the value.
    thread->XBI_returning = 1;
    return 0;
  }
  if (!result) {
    KOM_runtime_fault(thread->XBI_script_context, control_form_return_outside_function, KOM_SEVERITY_CRITICAL, nullptr, this,
                      ZQ_SEL("KOS_execute_node_with_thread:"));
    return 0;
  }
  report_outside_function(thread);
  return 1;
}

void KOS_Return_Statement::report_outside_function(XBI_Context *thread) {
  // The value is discarded before the report, so the node after the return does not find it in the
  // register. The statement itself still answers 1 on this path.
  thread->XBI_current_register->RTK_register_type = RTK_R_UNSET;
  KOM_runtime_fault(thread->XBI_script_context, control_form_return_outside_function, KOM_SEVERITY_CRITICAL, nullptr, this,
                    ZQ_SEL("KOS_execute_node_with_thread:"));
}

void KOS_Return_Statement::KOS_write_interface_text(KOF_String *output) {
  KOM_compiler_fault(KOS_context, "Unexpected use of method.", KOM_SEVERITY_CRITICAL, nullptr, this,
                     ZQ_SEL("KOS_write_interface_text:"));
  KOS_Expression::KOS_write_interface_text(output);
}

namespace {

// The value's nodes (after the word, before a terminator) in the source
// translation, one blank where the spacing rule asks for it; the first
// node's index or -1 when the word is missing (reported).
void write_value(KOS_Return_Statement *statement, KOF_String *output, bool *empty, bool *word_missing) {
  // Serves as a probe and as a writer: with a null output it only sets `empty` and `word_missing`,
  // so the callers can decide on a form before a character is written.
  KOF_Object_Array *nodes = statement->KOS_subnodes;
  *empty = true;
  *word_missing = false;
  auto *word = nodes->length ? dynamic_cast<KOS_Reserved_Word *>(nodes->elements[0]) : nullptr;
  if (!word) {
    *word_missing = true;
    return;
  }
  KOS_Node *previous = nullptr;
  for (uint32_t i = 1; i < nodes->length; ++i) {
    auto *node = dynamic_cast<KOS_Node *>(nodes->elements[i]);
    // Skipped nodes do not become `previous`, so the blank between two written nodes depends on
    // those two alone and not on the fillers that stood between them.
    if (!node || dynamic_cast<KOS_Terminator_Token *>(node) || dynamic_cast<KOS_Filler_Token *>(node)) continue;
    if (*empty) *empty = false;
    if (previous) {
      // A blank is written when either side asks for one always, or when both sides are words: two
      // adjoining words would otherwise run together into one, while a word beside a node that
      // asks for nothing needs none.
      const uint32_t after = previous->get_KOS_trailing_spacing(), before = node->get_KOS_leading_spacing();
      if (after == KOS_SPACING_ALWAYS || before == KOS_SPACING_ALWAYS ||
          (after == KOS_SPACING_WORD && before == KOS_SPACING_WORD))
        append(output, " ");
    }
    // Operations write their translation as their source text.
    if (output && dynamic_cast<KOS_Operation *>(node)) node->KOS_write_source_text(output);
    else if (output) node->KOS_write_implementation_text(output);
    previous = node;
  }
}

}  // namespace

void KOS_Return_Statement::KOS_write_implementation_text(KOF_String *output) {
  if (!KOS_subnodes->length) return;
  bool empty = true, missing = false;
  // The dry run comes first because a missing word must leave the output untouched and an empty
  // value is written without the blank after "return".
  write_value(this, nullptr, &empty, &missing);
  if (missing) {
    KOM_compiler_fault(KOS_context, "Expected return node is not present", KOM_SEVERITY_CRITICAL,
                       dynamic_cast<KOS_Node *>(KOS_subnodes->elements[0]), this,
                       ZQ_SEL("KOS_write_implementation_text:"));
    return;
  }
  if (empty) {
    append(output, "return;\n");
    return;
  }
  append(output, "return ");
  write_value(this, output, &empty, &missing);
  if (KOS_termination_mode == KOS_TERMINATION_SEMICOLON) append(output, ";\n");
}

void KOS_Return_Statement::KOS_write_xbi_return_type(KOF_String *output, RTK_Type *type) {
  bool empty = true, missing = false;
  write_value(this, nullptr, &empty, &missing);
  if (missing) {
    KOM_compiler_fault(KOS_context, "Expected return node is not present", KOM_SEVERITY_CRITICAL, nullptr, this,
                       ZQ_SEL("KOS_write_xbi_return:"));
    return;
  }
  // With no value, no type or a void type there is nothing to hand back, so a bare return is
  // written and any value's text is left out.
  if (empty || !type || type == RTK_type_void) {
    append(output, "return;\n");
    return;
  }
  append(output, "{XBI_return_value = (");
  write_value(this, output, &empty, &missing);
  append(output, "); memcpy(XBI_return_pointer, &XBI_return_value, sizeof(");
  append(output, std::to_string(type->RTK_byte_size).c_str());
  append(output, ")); return;}");
  if (KOS_termination_mode == KOS_TERMINATION_SEMICOLON) append(output, "\n");
}

ZQ_DEFINE_CLASS(KOS_Return_Statement, KOS_Statement, {}, {})

// ---- Method definition ----

KOS_Form_Variant_B *KOS_Form_Variant_B::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Form::KOS_init_with_context(context);
  KOS_control_form_class_setup(1);
  KOS_type = RTK_type_none;
  KOS_is_prefix_part = 0;
  KOS_head_included = 0;
  return this;
}

uint8_t KOS_Form_Variant_B::KOS_verify_node() {
  if (!KOS_Expression::KOS_verify_node()) return 0;
  // Taken after the subnodes were verified, and taken anew on each verification; it is null when
  // the form is empty or its first entry is not a node.
  KOS_method_declaration = KOS_subnodes->length ? dynamic_cast<KOS_Node *>(KOS_subnodes->elements[0]) : nullptr;
  return 1;
}

KOS_Form_Variant_B::~KOS_Form_Variant_B() {
  // The header's declarations were entered in the body's scope, so they are withdrawn here while
  // both nodes still exist; the base destructor runs after this one. The checks also cover a form
  // that was never filled.
  auto *header = KOS_subnodes && KOS_subnodes->length ? dynamic_cast<KOS_Statement *>(KOS_subnodes->elements[0]) : nullptr;
  if (header && KOS_body && KOS_body != header) header->KOS_unregister_declarations_from(KOS_body);
}

void KOS_Form_Variant_B::KOS_write_implementation_text(KOF_String *output) {
  auto *declaration = KOS_subnodes->length ? dynamic_cast<KOS_Node *>(KOS_subnodes->elements[0]) : nullptr;
  if (!declaration) return;
  declaration->KOS_write_implementation_text(output);
  append(output, "\n");
  // When the declaration is itself the body it has just been written, so it is not written a
  // second time.
  if (KOS_body && KOS_body != declaration) KOS_body->KOS_write_implementation_text(output);
}

ZQ_DEFINE_CLASS(KOS_Form_Variant_B, KOS_Form, {}, {})

KOS_Form_Variant_C *KOS_Form_Variant_C::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Form::KOS_init_with_context(context);
  KOS_form_variant_c_class_setup(1);
  return this;
}

ZQ_DEFINE_CLASS(KOS_Form_Variant_C, KOS_Form, {}, {})

extern "C" void KOS_form_variant_c_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Form_Variant_C>(mode); }

// ---- Function body ----

KOS_Function_Body_Form *KOS_Function_Body_Form::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Form::KOS_init_with_context(context);
  KOS_control_form_class_setup(1);
  KOS_type = RTK_type_none;
  KOS_form_kind = KOS_FORM_FUNCTION_BODY;
  KOS_is_prefix_part = 0;
  KOS_head_included = 0;
  return this;
}

// Links the form with its function record and lists the parameters. The record is put on the body
// block by KOS_declare_function_for_body, so that must have run before this; without a record the
// form is left unlinked, answers 1 and cannot be called.
uint8_t KOS_Function_Body_Form::KOS_finish_form() {
  // The header's last significant node is its "name(parameters)" form.
  auto *header = dynamic_cast<KOS_Expression *>(KOS_prefix());
  KOS_prototype_node = nullptr;
  // Walks from the end. The index is unsigned, so it is tested before it is lowered: a length of 3
  // visits 2, 1 and 0, and a missing header gives 0 and no pass at all.
  for (uint32_t i = header ? header->KOS_subnodes->length : 0; i-- > 0;) {
    auto *node = dynamic_cast<KOS_Form *>(header->KOS_subnodes->elements[i]);
    if (node) {
      KOS_prototype_node = node;
      break;
    }
  }
  // A body opened as a function's: the function runs this definition.
  auto *body = dynamic_cast<KOS_Compound_Block *>(KOS_body);
  KOS_function = body ? dynamic_cast<KOS_Script_Function *>(body->KOS_function_record) : nullptr;
  if (!KOS_function) return 1;
  // A plain pointer back to this form; the destructor clears it, so the record does not point at a
  // form that is gone.
  KOS_function->KOS_definition = this;
  if (!KOS_parameters) {
    KOS_parameters = (new KOF_Object_Array)->KOF_init_with_capacity(4);
    KOS_parameters->set_KOF_ownership_mode(0);
  }
  // Finishing the form again refills the list instead of adding to it. The list holds no
  // references, as the variables belong to the body's declarations.
  KOS_parameters->length = 0;
  KOS_Expression *declarations = body->KOS_parameter_declarations;
  // Flattens the declarations in written order, so entry a of KOS_parameters takes argument a of a
  // call.
  for (uint32_t i = 0; declarations && i < declarations->KOS_subnodes->length; ++i)
    if (auto *declaration = dynamic_cast<KOS_Type_Root_Declaration *>(declarations->KOS_subnodes->elements[i]))
      for (uint32_t k = 0; k < declaration->declared_variables->length; ++k)
        KOF_object_array_append(KOS_parameters, declaration->declared_variables->elements[k]);
  return 1;
}

uint8_t KOS_Function_Body_Form::KOS_verify_node() {
  // The translator writes the definition out as it stands; the
  // interpreter binds the body's names (its parameters among them).
  if (!KOS_function || !KOS_body || (KOS_context && KOS_context->continue_after_resolution_faults)) return 1;
  return KOS_body->KOS_verify_node();
}

uint8_t KOS_Function_Body_Form::KOS_is_static() {
  auto *header = dynamic_cast<KOS_Expression *>(KOS_prefix());
  // Looks at the first word alone, so "static" counts only at the very start of the header.
  auto *first = header && header->KOS_subnodes->length ? dynamic_cast<KOS_Token *>(header->KOS_subnodes->elements[0])
                                                       : nullptr;
  return first && first->KOS_token_equals_bytes_length("static", 6);
}

// Also reports an empty form, under the selector of the method that asked, so a true answer means
// the caller has nothing left to do.
bool KOS_Function_Body_Form::writes_nothing(ZQ_Selector operation) {
  if (KOS_is_static()) return true;
  if (!KOS_subnodes->length) {
    KOM_compiler_fault(KOS_context, "Encountered no subnodes in an expression. Will continue.",
                       KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this, operation);
    return true;
  }
  return false;
}

// Source text and interface text come out alike: the whole definition when KOS_head_included is
// set, otherwise the header followed by ";", which makes it a prototype. Static functions are left
// out of both.
void KOS_Function_Body_Form::write_definition_or_prototype(KOF_String *output, ZQ_Selector operation) {
  if (writes_nothing(operation)) return;
  if (KOS_head_included) return KOS_Expression::KOS_write_source_text(output);
  if (KOS_Node *header = KOS_prefix()) header->KOS_write_source_text(output);
  append(output, ";\n");
}

void KOS_Function_Body_Form::KOS_write_source_text(KOF_String *output) {
  write_definition_or_prototype(output, ZQ_SEL("KOS_write_source_text:"));
}

void KOS_Function_Body_Form::KOS_write_interface_text(KOF_String *output) {
  write_definition_or_prototype(output, ZQ_SEL("KOS_write_interface_text:"));
}

// Unlike the two writers above, this one does not leave out static functions: the implementation
// is where their definitions have to appear.
void KOS_Function_Body_Form::KOS_write_implementation_text(KOF_String *output) {
  if (!KOS_subnodes->length) {
    KOM_compiler_fault(KOS_context, "Encountered no subnodes in an expression. Will continue.",
                       KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this, ZQ_SEL("KOS_write_implementation_text:"));
    return;
  }
  if (KOS_Node *header = KOS_prefix()) header->KOS_write_source_text(output);
  append(output, "\n");
  if (KOS_body) KOS_body->KOS_write_source_text(output);
}

KOS_Function_Body_Form::~KOS_Function_Body_Form() {
  // The record may have been given another definition since, and that link must stay, so it is
  // cleared only when it still names this form.
  if (KOS_function && KOS_function->KOS_definition == this) KOS_function->KOS_definition = nullptr;
  ZQ_RELEASE(KOS_parameters);
  ZQ_RELEASE(frames_);
  delete program_;
}

namespace {

// The storage of every scope in the body (the body's own first), for a
// call that must keep a running call's variables aside.
void function_body_collect_frames(KOS_Node_Protocol *node, KOF_Object_Array *frames) {
  auto *expression = dynamic_cast<KOS_Expression *>(node);
  if (!expression) return;
  if (auto *scope = dynamic_cast<KOS_Directive_Block *>(expression); scope && scope->KOS_frame)
    KOF_object_array_append(frames, scope->KOS_frame);
  for (uint32_t i = 0; i < expression->KOS_subnodes->length; ++i)
    function_body_collect_frames(static_cast<KOS_Node_Protocol *>(expression->KOS_subnodes->elements[i]), frames);
}

// Copies a frame's bytes; most frames hold a few variables, copied in
// place here rather than through the library call.
void function_body_copy(uint8_t *to, const uint8_t *from, uint32_t size) {
  // Up to 16 bytes as two (overlapping) moves of a fixed width.
  if (size > 16) {
    std::memcpy(to, from, size);
  } else if (size >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + size - 8, from + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + size - 4, from + size - 4, 4);
  } else if (size) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
}

// The running call's variables, kept aside while a nested call of the
// same function runs, and put back after it (when saved).
class Function_Body_Saved_Frames {
 public:
  Function_Body_Saved_Frames() = default;
  void save(KOF_Object_Array *frames) {
    frames_ = frames;
    uint32_t total = 0;
    for (uint32_t i = 0; i < frames->length; ++i) total += static_cast<KOS_Storage_Frame *>(frames->elements[i])->KOS_size;
    if (total > sizeof inline_) heap_.resize(total);
    uint8_t *to = bytes();
    for (uint32_t i = 0; i < frames->length; ++i) {
      auto *frame = static_cast<KOS_Storage_Frame *>(frames->elements[i]);
      function_body_copy(to, frame->KOS_bytes, frame->KOS_size);
      to += frame->KOS_size;
    }
  }
  // Covers the early way out of a call whose parameter could not be stored; after an explicit
  // restore it does nothing, because frames_ is null by then.
  ~Function_Body_Saved_Frames() { restore(); }
  void restore() {
    if (!frames_) return;
    const uint8_t *from = bytes();
    for (uint32_t i = 0; i < frames_->length; ++i) {
      auto *frame = static_cast<KOS_Storage_Frame *>(frames_->elements[i]);
      function_body_copy(frame->KOS_bytes, from, frame->KOS_size);
      from += frame->KOS_size;
    }
    frames_ = nullptr;
  }
  Function_Body_Saved_Frames(const Function_Body_Saved_Frames &) = delete;
  Function_Body_Saved_Frames &operator=(const Function_Body_Saved_Frames &) = delete;

 private:
  uint8_t *bytes() { return heap_.empty() ? inline_ : heap_.data(); }
  KOF_Object_Array *frames_ = nullptr;
  uint8_t inline_[128];  // written before it is read
  std::vector<uint8_t> heap_;
};

// Converts the value in `r` to the type's code, as "=" would; NO when
// there is no such conversion.
bool function_body_convert(RTK_Register *r, RTK_Type *type) {
  const uint32_t code = type ? uint32_t(type->RTK_r_type) : 0;
  if (r->RTK_register_type == code) return true;
  // The conversion is looked up by target code and source code, the same table an assignment uses,
  // so an argument or a result converts as "=" would convert it.
  KOS_Assignment_Function convert = KOS_assignment_pair_function(KOS_ASSIGN, code, r->RTK_register_type);
  if (!convert) return false;
  // Converted into a separate register, so the source is still whole while it is read, and `r`
  // keeps its old value when the conversion fails.
  RTK_Register target{};
  target.RTK_register_type = code;
  convert(&target, r);
  if (target.RTK_register_type == RTK_R_ERROR) return false;
  RTK_copy_register(r, &target);
  return true;
}

}  // namespace

// The shared part of both call routes. It expects enter_call to have passed and one value per
// parameter, since it reads values[0] up to the parameter count without a further check.
__attribute__((always_inline)) inline uint8_t KOS_Function_Body_Form::run_body_with_values(
    KOS_Function_Call *call, const RTK_Register *values, XBI_Context *thread) {
  RTK_Register *r = thread->XBI_current_register;
  const uint32_t count = KOS_parameters->length;
  // Collected on the first call and reused by later ones; the list is also handed to the typed
  // program's builder below.
  if (!frames_) {
    frames_ = (new KOF_Object_Array)->KOF_init_with_capacity(4);
    frames_->set_KOF_ownership_mode(0);
    function_body_collect_frames(KOS_body, frames_);
  }
  // Tested before anything is saved or counted, because run_ready_call does its own saving and
  // counting.
  if (KOS_Typed_Program *ready = KOS_ready_program(thread)) return run_ready_call(ready, call, values, thread);
  // The whole body as a typed program, which stores the values in the
  // parameters itself; else the parameters take them and the body runs.
  // A call made while the function runs keeps the running call's
  // variables aside.
  Function_Body_Saved_Frames saved;
  // Has to look at the count before it is raised: nonzero means a call of this function is still
  // under way. When f(3) calls f(2), the inner call copies the outer one's variables here and puts
  // them back when it ends, since both use the same frames.
  if (KOS_function->KOS_active_calls) saved.save(frames_);
  ++KOS_function->KOS_active_calls;
  // A nonzero depth is what tells a return statement that it is inside a function, so it is raised
  // before the body runs and lowered on every way out.
  ++thread->XBI_call_depth;
  thread->XBI_returning = 0;
  KOS_Typed_Program::Outcome outcome = KOS_Typed_Program::NOT_RUN;
  if (KOS_fast_evaluation)
    outcome = KOS_Typed_Program::run_kept(program_, program_built_, thread,
                                          [this] { return KOS_Typed_Program::for_body(this, frames_); }, values);
  if (outcome == KOS_Typed_Program::NOT_RUN) {
    for (uint32_t a = 0; a < count; ++a) {
      // KOS_update_value_with_thread takes the new value from the current register, so each value
      // passes through it on its way to the parameter.
      RTK_copy_register(r, &values[a]);
      if (!static_cast<KOS_Node *>(KOS_parameters->elements[a])->KOS_update_value_with_thread(thread)) {
        // Both counters go back before leaving; a count left raised would make later calls look
        // nested. The destructor of `saved` restores the outer call's variables.
        --thread->XBI_call_depth;
        --KOS_function->KOS_active_calls;
        return 0;
      }
    }
    outcome = KOS_Typed_Program::Outcome(KOS_body->KOS_execute_node_with_thread(thread));
  }
  const uint8_t ran = uint8_t(outcome);
  --thread->XBI_call_depth;
  --KOS_function->KOS_active_calls;
  // The flag is read and then cleared: left set, it would make the calling function look as if it
  // had returned too.
  const bool returned = thread->XBI_returning;
  thread->XBI_returning = 0;
  // By now the result sits in XBI_return_value, outside the frames, so putting the outer call's
  // bytes back does not overwrite that register.
  saved.restore();
  return finish_call(call, thread, ran, returned);
}

uint8_t KOS_Function_Body_Form::KOS_compiles_to_typed_program() {
  KOS_Typed_Program *program = KOS_Typed_Program::for_body(this, nullptr);
  const bool compiles = program != nullptr;
  delete program;
  return compiles ? 1 : 0;
}

KOS_Typed_Program *KOS_Function_Body_Form::KOS_ready_program(const XBI_Context *thread) const {
  return KOS_Typed_Program::ready_body(program_, thread);
}

// The short route for a program that is already bound: same counting and flag handling as above,
// but a nested call saves the program's own bytes in a fixed stack buffer and not every frame of
// the body.
uint8_t KOS_Function_Body_Form::run_ready_call(KOS_Typed_Program *program, KOS_Function_Call *call,
                                               const RTK_Register *values, XBI_Context *thread) {
  // A call made while the function runs keeps the running call's
  // variables aside: a ready program's own are all the body can change.
  alignas(8) uint8_t own[KOS_Typed_Program::k_own_bytes];
  const bool nested = KOS_function->KOS_active_calls != 0;
  if (nested) program->save_own(own);
  ++KOS_function->KOS_active_calls;
  ++thread->XBI_call_depth;
  thread->XBI_returning = 0;
  KOS_Typed_Program::Outcome outcome = program->run_bound(thread, values);
  --thread->XBI_call_depth;
  --KOS_function->KOS_active_calls;
  const bool returned = thread->XBI_returning;
  thread->XBI_returning = 0;
  if (nested) program->restore_own(own);
  // A value of the function's own type handed back is the call's value.
  const RTK_Type *type = KOS_function->KOS_result_type;
  // No conversion is needed when the codes match, so the value is copied at once. A void function,
  // a bare return or a value of another type goes to finish_call.
  if (returned && type && thread->XBI_return_value.RTK_register_type == uint32_t(type->RTK_r_type) &&
      type != RTK_type_void) {
    RTK_copy_register(thread->XBI_current_register, &thread->XBI_return_value);
    return 1;
  }
  // (A function body's program always runs: it has no part of its own
  // that could send it back.)
  return finish_call(call, thread, outcome == KOS_Typed_Program::RAN, returned);
}

// Turns the end of a body into the call's value. A return makes the body answer 0, so the call
// failed only when `ran` and `returned` are both false.
uint8_t KOS_Function_Body_Form::finish_call(KOS_Function_Call *call, XBI_Context *thread, uint8_t ran, bool returned) {
  RTK_Register *r = thread->XBI_current_register;
  if (!ran && !returned) {
    r->RTK_register_type = RTK_R_ERROR;
    return 0;
  }
  RTK_Type *type = KOS_function->KOS_result_type;
  // A void function answers a void register even when its return carried a value.
  if (!type || type == RTK_type_void) {
    RTK_put_register(r, RTK_R_VOID, uint64_t(0));
    return 1;
  }
  if (returned && thread->XBI_return_value.RTK_register_type != RTK_R_UNSET) {
    RTK_copy_register(r, &thread->XBI_return_value);
    // In a function of type double, "return 1;" leaves an integer here, which is converted to the
    // double's code; a value with no such conversion refuses the call.
    if (r->RTK_register_type != uint32_t(type->RTK_r_type) && !function_body_convert(r, type))
      return refuse_call(call, thread, "Error executing function call.");
    return 1;
  }
  // A function that ends without a value answers its type's zero.
  RTK_clear_register_value(r);
  r->RTK_register_type = uint32_t(type->RTK_r_type);
  return 1;
}

// Reports, marks the register as an error and answers 0, so a caller can return its result
// directly. The fault goes to the function's own context, not to the thread's.
uint8_t KOS_Function_Body_Form::refuse_call(KOS_Function_Call *call, XBI_Context *thread, const char *message) {
  KOM_runtime_fault(KOS_context, message, KOM_SEVERITY_CRITICAL, call, this, ZQ_SEL("KOS_execute_node_with_thread:"));
  thread->XBI_current_register->RTK_register_type = RTK_R_ERROR;
  return 0;
}

// The gate both call routes pass before anything is run or stored. The number of arguments must
// match exactly: a call with two for a function of one is refused. Passing also implies that
// KOS_parameters exists, because finishing the form makes the list whenever it sets KOS_function.
uint8_t KOS_Function_Body_Form::enter_call(KOS_Function_Call *call, XBI_Context *thread) {
  const uint32_t count = KOS_parameters ? KOS_parameters->length : 0;
  const uint32_t given = call && call->KOS_arguments ? call->KOS_arguments->length : 0;
  if (!KOS_function || !KOS_body || !call || given != count)
    return refuse_call(call, thread, "Error executing function call.");
  // The address of the current frame shows how far the native stack has grown, since script calls
  // nest as native calls; the check comes before the arguments, which may hold calls themselves.
  if (!KOS_call_nesting_allowed(thread, uintptr_t(__builtin_frame_address(0))))
    return refuse_call(call, thread, "Function calls nested too deeply.");
  return 1;
}

uint8_t KOS_Function_Body_Form::KOS_run_call_with_thread(KOS_Function_Call *call, XBI_Context *thread) {
  RTK_Register *r = thread->XBI_current_register;
  if (!enter_call(call, thread)) return 0;
  // The arguments run where the call stands, before anything of the
  // function changes.
  const uint32_t count = KOS_parameters->length;
  // Up to 8 arguments stay on the stack; from 9 on the vector is used, and it is left empty
  // otherwise.
  constexpr uint32_t k_inline = 8;
  RTK_Register inline_values[k_inline];
  std::vector<RTK_Register> heap_values(count > k_inline ? count : 0);
  RTK_Register *values = count > k_inline ? heap_values.data() : inline_values;
  // Every argument is run and converted, left to right, before a parameter changes. Inside f(a, b)
  // with a = 1 and b = 2, the call f(b, a) collects 2 and 1; storing them one by one would set a
  // to 2 and then read that 2 again for b.
  for (uint32_t a = 0; a < count; ++a) {
    KOS_Node *argument = call->KOS_argument_node(a);
    if (!argument || !argument->KOS_execute_node_with_thread(thread) || r->RTK_register_type == RTK_R_ERROR) {
      r->RTK_register_type = RTK_R_ERROR;
      return 0;
    }
    RTK_Type *type = static_cast<KOS_Node *>(KOS_parameters->elements[a])->KOS_type;
    if ((!type || r->RTK_register_type != uint32_t(type->RTK_r_type)) && !function_body_convert(r, type))
      return refuse_call(call, thread, "Error executing function call.");
    RTK_copy_register(&values[a], r);
  }
  return run_body_with_values(call, values, thread);
}

// For a caller that has run the arguments itself. They are not converted on this route, so the
// values should already have the parameters' types, one for each parameter in order.
uint8_t KOS_Function_Body_Form::run_call_with_values(KOS_Function_Call *call, const RTK_Register *values,
                                                     XBI_Context *thread) {
  return enter_call(call, thread) ? run_body_with_values(call, values, thread) : 0;
}

namespace {

// The function's name in a "name(parameters)" call form; nil when the
// prefix is no plain name.
KOF_String *function_header_name(KOS_Function_Call *call) {
  // The prefix is either the name node or an expression around it, in which case the first node
  // that is not filler is used. An empty name counts as none.
  KOS_Node *name = dynamic_cast<KOS_Node *>(call->KOS_prefix());
  if (auto *prefix = dynamic_cast<KOS_Expression *>(name)) name = prefix->KOS_first_nonfiller_subnode();
  KOF_String *text = name ? name->get_KOS_token_string() : nullptr;
  return text && text->length ? text : nullptr;
}

// Both name one value type (a prototype's words and a body's may be
// spelled apart: "int" and "signed int").
bool function_header_same_type(const RTK_Type *a, const RTK_Type *b) {
  return a == b || (a && b && a->RTK_r_type == b->RTK_r_type && a->RTK_byte_size == b->RTK_byte_size);
}

void function_header_mismatch(KOM_Context_State *context, KOS_Node *call, KOS_Node *owner) {
  KOM_compiler_fault(context, "Function definition does not match its prototype.", KOM_SEVERITY_ERROR, call, owner,
                     ZQ_SEL("KOS_form_node_from_string:"));
}

// The record a prototype or a body of the name takes: the one an earlier
// prototype registered (still waiting for its body), else a new one. The
// caller gets one reference; `agrees` turns false (after the report) when
// the prototype's result type differs.
KOS_Script_Function *function_record_for_header(KOM_Context_State *context, KOF_String *name, RTK_Type *result,
                                                KOS_Node *call, KOS_Node *owner, bool *agrees) {
  KOS_Script_Function *record = KOS_script_function_named(context, name);
  // A record that already has its body is not taken over; the new definition is registered as one
  // of its own.
  if (!record || record->KOS_has_body) return KOS_register_script_function(context, name, result);
  // A null result type stands for int, as in the check for repeated prototypes.
  if (!function_header_same_type(record->KOS_result_type, result ? result : RTK_type_int)) {
    function_header_mismatch(context, call, owner);
    *agrees = false;
  }
  // The lookup lends its record while a registration gives a reference, so the retain makes both
  // ways out equal for the caller.
  record->KOF_retain();
  return record;
}

// The parameters a prototype's list writes: its comma-separated items
// ("()" and "(void)" have none).
uint32_t function_header_parameter_count(KOS_Function_Call *call) {
  auto *list = dynamic_cast<KOS_Expression *>(call->KOS_body);
  const uint32_t length = list ? list->KOS_subnodes->length : 0;
  uint32_t items = 0, words = 0;
  KOS_Node *only = nullptr;
  // Runs from 1 to length - 2, leaving out the parentheses at both ends; written as i + 1 <
  // length, it also holds for a length of 0, where length - 1 would wrap.
  for (uint32_t i = 1; i + 1 < length; ++i) {
    auto *node = dynamic_cast<KOS_Node *>(list->KOS_subnodes->elements[i]);
    if (!node || node->KOS_node_class == KOS_NODE_FILLER) continue;
    auto *token = dynamic_cast<KOS_Token *>(node);
    if (node->KOS_syntax_kind == KOS_SK_COMMA_SEPARATOR || (token && token->KOS_token_equals_bytes_length(",", 1))) {
      words = 0;
      continue;
    }
    // The first word after a comma or the opening parenthesis starts an item. "(int a, char b)"
    // gives 2, and "(int, int)" gives 2 as well, so a prototype need not name its parameters.
    if (!words++) {
      ++items;
      only = node;
    }
  }
  auto *word = dynamic_cast<KOS_Token *>(only);
  // "(void)" is one item of one word and counts as none, while "(void *p)" has more words and
  // stays 1.
  if (items == 1 && words == 1 && word && word->KOS_token_equals_bytes_length("void", 4)) return 0;
  return items;
}

}  // namespace

// Answers 0 only for a prototype that disagrees with a known record. A node that is no call form,
// or has no plain name, declares nothing and answers 1.
uint8_t KOS_declare_function_prototype(KOM_Context_State *context, RTK_Type *result_type, KOS_Node *call_form) {
  auto *call = dynamic_cast<KOS_Function_Call *>(call_form);
  KOF_String *name = call ? function_header_name(call) : nullptr;
  if (!context || !name) return 1;
  const uint32_t count = function_header_parameter_count(call);
  // A repeated prototype, or one after the body, must agree with the
  // record; the first registers it.
  if (KOS_Script_Function *known = KOS_script_function_named(context, name)) {
    // The script's own record is looked up before the provided functions, so a repeated prototype
    // of a script function is compared with that record.
    if (function_header_same_type(known->KOS_result_type, result_type ? result_type : RTK_type_int) &&
        known->KOS_parameter_count == count)
      return 1;
    function_header_mismatch(context, call, call);
    return 0;
  }
  // A prototype of a function the language or the process provides
  // ("double sin(double a);") declares that function, as in C: it makes no
  // record of the script's own, which would wait for a body forever.
  RTK_Function address = nullptr;
  uint32_t kind = RTK_FUNCTION_NOT_FOUND;
  RTK_callable_lookup(name->characters, name->length, &address, &kind, context->protective_security);
  if (kind != RTK_FUNCTION_NOT_FOUND) return 1;
  ZQ_Ref<KOS_Script_Function> record(KOS_register_script_function(context, name, result_type));
  // Kept for the later body, which compares its own number of parameters with it.
  record->KOS_parameter_count = count;
  return 1;
}

uint8_t KOS_declare_function_for_body(KOS_Compound_Block *body, KOS_Node *const *header, uint32_t count) {
  KOM_Context_State *context = body ? body->KOS_context : nullptr;
  auto *call = count > 1 ? dynamic_cast<KOS_Function_Call *>(header[count - 1]) : nullptr;
  // Needs at least one word before the call form, so a header of one node is not taken as a
  // definition. A body that has its record is left alone, which makes a repeated call harmless to
  // it.
  if (!context || !call || body->KOS_function_record) return 1;
  // The result type: the words before the name ("static" and the other
  // qualifiers aside); int when they name none.
  KOS_Type_Words words;
  for (uint32_t i = 0; i + 1 < count; ++i) {
    auto *token = dynamic_cast<KOS_Token *>(header[i]);
    KOF_String *text = token ? token->get_KOS_token_string() : nullptr;
    if (!text) continue;
    static const char *const qualifiers[] = {"auto", "const", "extern", "register", "static"};
    bool qualifier = false;
    for (const char *word : qualifiers)
      qualifier = qualifier || token->KOS_token_equals_bytes_length(word, uint32_t(std::strlen(word)));
    // For "static unsigned int f(int a)" the words added are "unsigned" and "int"; the last header
    // node is the call form and lies outside the loop.
    if (!qualifier) KOS_type_words_add(&words, text->characters, text->length);
  }
  RTK_Type *result = KOS_type_for_words(&words, context);
  KOF_String *name_text = function_header_name(call);
  if (!name_text) return 1;
  bool agrees = true;
  // A prototype before it registered the record already: the body takes it.
  KOS_Script_Function *prototyped = KOS_script_function_named(context, name_text);
  // This is looked up before the record is marked as having a body, for after that a prototype's
  // record could not be told from a finished one.
  if (prototyped && prototyped->KOS_has_body) prototyped = nullptr;
  auto *function = function_record_for_header(context, name_text, result, call, body, &agrees);
  function->KOS_has_body = 1;
  // The body takes over the reference that function_record_for_header gave; KOS_finish_form later
  // reads the record from here.
  body->KOS_function_record = function;
  // The parameters, each written as a declaration statement and built in
  // the body's scope ("(void)" and "()" have none). The list holds each
  // parameter's nodes as written, with the commas between them.
  auto *list = dynamic_cast<KOS_Expression *>(call->KOS_body);
  ZQ_Ref<KOF_String> text(KOF_new_string(""));
  uint32_t written = 0, parameter_words = 0;
  const uint32_t length = list ? list->KOS_subnodes->length : 0;
  // Turns the list into declaration statements: "(int a, double b)" becomes " int a;\n double
  // b;\n" with `written` at 2. The text goes through the ordinary declaration parser, so
  // parameters are built like any other variables.
  for (uint32_t i = 1; i + 1 < length; ++i) {
    auto *node = dynamic_cast<KOS_Node *>(list->KOS_subnodes->elements[i]);
    if (!node) continue;
    auto *token = dynamic_cast<KOS_Token *>(node);
    if (node->KOS_syntax_kind == KOS_SK_COMMA_SEPARATOR || (token && token->KOS_token_equals_bytes_length(",", 1))) {
      text->KOF_append_characters_length(";\n", 2);
      parameter_words = 0;
      continue;
    }
    if (!parameter_words++) ++written;
    text->KOF_append_characters_length(" ", 1);
    node->KOS_write_source_text(text.get());
  }
  if (written) text->KOF_append_characters_length(";\n", 2);
  // The text of "(void)" is exactly " void;\n", which declares nothing, so it is counted as no
  // parameter and is not parsed.
  if (written == 1 && KOF_text(text.get()) == " void;\n") written = 0;
  auto *declarations = new KOS_Expression;
  declarations->KOS_init_with_parent(body);
  body->KOS_parameter_declarations = declarations;
  KOS_Node_Protocol *outer = context->current_directive_block;
  // The body is made the current block while the declarations are parsed, so the names land in its
  // scope; the outer block is put back even when the parse fails, or later code would declare into
  // this body.
  context->current_directive_block = body;
  const bool built = !written || declarations->KOS_form_node_from_string(text.get());
  context->current_directive_block = outer;
  // Counts names, not statements: an unnamed "int" is one written parameter but declares none, and
  // the difference is reported below.
  uint32_t declared = 0;
  for (uint32_t i = 0; i < declarations->KOS_subnodes->length; ++i)
    if (auto *declaration = dynamic_cast<KOS_Type_Root_Declaration *>(declarations->KOS_subnodes->elements[i]))
      declared += declaration->declared_variables->length;
  // Compared before the record's count is overwritten with the body's own, which is the number
  // that stays.
  if (prototyped && prototyped->KOS_parameter_count != declared) {
    function_header_mismatch(context, call, body);
    agrees = false;
  }
  function->KOS_parameter_count = declared;
  if (!built || declared != written)
    KOM_compiler_fault(context, "Function parameters must each declare one name.", KOM_SEVERITY_ERROR, call, body,
                       ZQ_SEL("KOS_form_node_from_string:"));
  return agrees;
}

ZQ_DEFINE_CLASS(KOS_Function_Body_Form, KOS_Form, {}, {})

// ---- Attributes and line tags ----

KOS_Attributes_Form *KOS_Attributes_Form::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Form::KOS_init_with_context(context);
  KOS_control_form_class_setup(1);
  KOS_type = RTK_type_none;
  KOS_form_kind = KOS_FORM_ATTRIBUTES;
  KOS_is_prefix_part = 0;
  return this;
}

ZQ_DEFINE_CLASS(KOS_Attributes_Form, KOS_Form, {}, {})

KOS_Line_Tag_Form *KOS_Line_Tag_Form::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Form::KOS_init_with_context(context);
  KOS_control_form_class_setup(1);
  KOS_type = RTK_type_none;
  KOS_form_kind = KOS_FORM_LINE_TAG;
  return this;
}

// The tag is followed by a semicolon and a line end here, so the text after it starts on a line of
// its own.
void KOS_Line_Tag_Form::KOS_write_source_text(KOF_String *output) {
  KOS_Expression::KOS_write_source_text(output);
  append(output, ";\n");
}

ZQ_DEFINE_CLASS(KOS_Line_Tag_Form, KOS_Form, {}, {})

extern "C" void KOS_control_form_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Attaching_Form>(mode); }

namespace {

// Sends the attach on to a node that takes following nodes; any other
// node does nothing.
void control_form_offer_list(KOS_Node *node, KOF_Object_Array *list, uint32_t at) {
  // The list and index pass through unchanged: the node offered them has already left the list,
  // and what follows it now stands right after `at`.
  if (auto *form = dynamic_cast<KOS_Attaching_Form *>(node)) form->KOS_attach_following_node_at_index(list, at);
  else if (auto *other = dynamic_cast<KOS_Else_Form *>(node)) other->KOS_attach_following_node_at_index(list, at);
  else if (auto *label = dynamic_cast<KOS_Label_Statement *>(node)) label->KOS_attach_following_node_at_index(list, at);
}

}  // namespace
