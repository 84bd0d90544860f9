// The execution walks of the containers: an expression runs its subnodes
// in order, a block its content, a statement its one significant node.
// What a run executes is decided once from the subnodes and decided again
// only when the list changes.
#include "script/parser/kos_expression.h"

#include "foundation/collections/kof_object_array.h"
#include "script/core/rtk_register.h"
#include "script/core/xbi_context.h"
#include "script/parser/internal/kos_operator_reducer.h"
#include "script/parser/kos_token.h"

// Evaluation runs once per iteration of a script's work: the subnodes are
// reached through the node protocol every one of them answers, without a
// type test.
uint8_t KOS_Expression::KOS_execute_node_with_thread(XBI_Context *thread) {
  const KOF_Object_Array *list = KOS_subnodes;
  if (list->length == 1) {
    // One subnode (a script's root, a statement's expression): run it in
    // the expression's place.
    auto *node = static_cast<KOS_Node_Protocol *>(list->elements[0]);
    return !node || node->KOS_execute_node_with_thread(thread) ? 1 : 0;
  }
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    auto *node = static_cast<KOS_Node_Protocol *>(KOS_subnodes->elements[i]);
    if (node && !node->KOS_execute_node_with_thread(thread)) return 0;
  }
  return 1;
}

void KOS_Block::statement_range(uint32_t *first, uint32_t *end) {
  // "{" statements "}": the statements between the braces (the braces
  // themselves are not run), found once.
  const uint32_t length = KOS_subnodes->length;
  if (length != run_length_) {
    const ZQ_Class *grouping = KOS_Grouping_Token::KOF_class_record();
    auto is_brace = [&](uint32_t i) {
      auto *node = static_cast<KOS_Node_Protocol *>(KOS_subnodes->elements[i]);
      return node && node->get_KOF_class() == grouping;
    };
    run_index_ = 0;
    run_end_ = length;
    if (run_index_ < run_end_ && is_brace(run_index_)) ++run_index_;
    if (run_end_ > run_index_ && is_brace(run_end_ - 1)) --run_end_;
    run_node_ = nullptr;
    run_length_ = length;
  }
  *first = run_index_;
  *end = run_end_;
}

uint8_t KOS_Block::KOS_execute_node_with_thread(XBI_Context *thread) {
  const uint32_t length = KOS_subnodes->length;
  if (!KOS_is_parenthesis) {
    uint32_t first = 0, end = 0;
    statement_range(&first, &end);
    for (uint32_t i = first; i < end; ++i) {
      auto *node = static_cast<KOS_Node_Protocol *>(KOS_subnodes->elements[i]);
      if (node && !node->KOS_execute_node_with_thread(thread)) return 0;
    }
    return 1;
  }
  // "(" operand ")": the operand, found once.
  if (length != run_length_ || (run_node_ && KOS_subnodes->elements[run_index_] != run_node_)) {
    const ZQ_Class *grouping = KOS_Grouping_Token::KOF_class_record();
    run_node_ = nullptr;
    for (uint32_t i = 0; i < length; ++i) {
      auto *node = static_cast<KOS_Node_Protocol *>(KOS_subnodes->elements[i]);
      if (node && node->get_KOF_class() != grouping) {
        run_node_ = node;
        run_index_ = i;
        break;
      }
    }
    run_length_ = length;
  }
  return run_node_ ? run_node_->KOS_execute_node_with_thread(thread) : 0;
}

uint8_t KOS_Directive_Block::KOS_execute_node_with_thread(XBI_Context *) { return 1; }

void KOS_Statement::decide_run_plan() {
  const uint32_t length = KOS_subnodes->length;
  run_length_ = length;
  run_head_ = length ? KOS_subnodes->elements[0] : nullptr;
  run_node_ = nullptr;
  run_expression_ = nullptr;
  run_inner_ = nullptr;
  if (kos_build::starts_with_word(KOS_subnodes, "goto")) {
    run_plan_ = RUN_NOTHING;
    return;
  }
  if (kos_build::starts_with_word(KOS_subnodes, "do")) {
    run_plan_ = RUN_DO;
    return;
  }
  run_plan_ = RUN_NODE;
  const ZQ_Class *terminator = KOS_Terminator_Token::KOF_class_record();
  for (uint32_t i = 0; i < length; ++i) {
    auto *node = static_cast<KOS_Node_Protocol *>(KOS_subnodes->elements[i]);
    if (node && node->get_KOF_class() != terminator) {
      run_node_ = node;
      if (node->get_KOF_class() == KOS_Expression::KOF_class_record()) {
        auto *expression = static_cast<KOS_Expression *>(node);
        if (expression->KOS_subnodes->length == 1 && expression->KOS_subnodes->elements[0]) {
          run_expression_ = expression;
          run_inner_ = static_cast<KOS_Node_Protocol *>(expression->KOS_subnodes->elements[0]);
        }
      }
      return;
    }
  }
}

uint8_t KOS_Statement::KOS_execute_node_with_thread(XBI_Context *thread) {
  if (KOS_missing_class_name) {
    KOS_report_need_to_overload(ZQ_SEL("KOS_execute_node_with_thread:"));
    thread->XBI_current_register->RTK_register_type = RTK_R_ERROR;
    return 0;
  }
  const uint32_t length = KOS_subnodes->length;
  if (run_plan_ == RUN_UNDECIDED || length != run_length_ || (length && KOS_subnodes->elements[0] != run_head_))
    decide_run_plan();
  switch (run_plan_) {
    case RUN_NODE:
      if (run_inner_) {
        const KOF_Object_Array *list = run_expression_->KOS_subnodes;
        if (list->length == 1 && list->elements[0] == run_inner_)
          return run_inner_->KOS_execute_node_with_thread(thread) ? 1 : 0;
      }
      return run_node_ ? run_node_->KOS_execute_node_with_thread(thread) : 1;
    case RUN_DO:
      // "do" does nothing; the statement after it runs where it stands.
      for (uint32_t i = 1; i < length; ++i) {
        KOS_Node *node = kos_build::node_at(KOS_subnodes, i);
        if (node && !kos_build::is_terminator(node) && !node->KOS_execute_node_with_thread(thread)) return 0;
      }
      return 1;
    default: return 1;
  }
}
