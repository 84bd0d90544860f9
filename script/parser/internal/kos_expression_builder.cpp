#include "script/parser/internal/kos_expression_builder.h"

#include "script/parser/internal/kos_operator_reducer.h"
#include "script/parser/kos_expression.h"
#include "script/parser/kos_block_classes.h"
#include "script/parser/kos_pass_block.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_storage_frame.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_type.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_composite_constant.h"
#include "script/parser/kos_constant.h"
#include "script/parser/kos_control_form.h"
#include "script/parser/kos_declaration.h"
#include "script/parser/kos_form.h"
#include "script/parser/kos_method_call.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_operation.h"
#include "script/parser/kos_scanner.h"
#include "script/parser/kos_token.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

KOS_Node *KOS_new_token_for_text(KOS_Node_Protocol *parent, KOM_Context_State *context, const char *base, const char *p,
                     const char *q, uint32_t kind, uint32_t token_class) {
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_string_init_with_elements_count(p, uint32_t(q - p)));
  KOS_Token *token = nullptr;
  // "sizeof" is the prefix operator of its kind.
  if ((token_class == KOS_TC_RESERVED || token_class == KOS_TC_IDENTIFIER) && q - p == 6 &&
      std::memcmp(p, "sizeof", 6) == 0) {
    token_class = KOS_TC_OPERATOR;
    kind = KOS_SK_SIZE_OF;
  }
  switch (token_class) {
    case KOS_TC_OPERATOR: token = new KOS_Operator_Token; break;
    case KOS_TC_STATEMENT_TERMINATOR:
    case KOS_TC_TERMINATOR: token = new KOS_Terminator_Token; break;
    case KOS_TC_GROUPING: token = new KOS_Grouping_Token; break;
    case KOS_TC_IDENTIFIER:
    case KOS_TC_RESERVED:
    case KOS_TC_DIRECTIVE_WORD:
    case KOS_TC_TYPE_WORD:
    case KOS_TC_TEMPLATE_IDENTIFIER:
      token = KOS_Identifier::KOS_identifier_node_with_parent_token_class_text(parent, token_class, text.get());
      break;
    case KOS_TC_KEYWORD:
      token = KOS_Keyword::KOS_keyword_with_parent_token_class_text(parent, token_class, text.get());
      break;
    case KOS_TC_CHARACTER: token = new KOS_Character_Constant; break;
    case KOS_TC_STRING: token = new KOS_String_Constant; break;
    default:
      if (token_class >= KOS_TC_NUMERIC_GENERAL)
        token = KOS_Numeric_Constant::KOS_numeric_constant_with_parent_kind(parent, token_class);
      break;
  }
  if (!token) {
    KOM_compiler_fault(context, "Unrecognised token.", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, nullptr,
                       ZQ_SEL("KOS_form_node_from_string:"));
    return nullptr;
  }
  if (!token->KOS_context) token->KOS_init_with_parent(parent);
  token->KOS_parent = parent;
  if (kind < KOS_SYNTAX_KIND_COUNT && token_class != KOS_TC_RESERVED && token_class != KOS_TC_DIRECTIVE_WORD &&
      token_class != KOS_TC_TYPE_WORD)
    token->KOS_syntax_kind = kind;
  token->KOS_source_start = uint32_t(p - base);
  token->KOS_source_length = uint32_t(q - p);
  if (!token->KOS_form_node_from_string(text.get())) {
    token->KOF_release();
    return nullptr;
  }
  return token;
}

namespace kos_build {

namespace {

// ---- Block scan and statement grouping ----

enum Frame_Kind { FRAME_TOP, FRAME_BRACE, FRAME_PARENTHESIS, FRAME_DIRECTIVE, FRAME_BRACKET, FRAME_COMPOSITE };

struct Frame {
  Frame_Kind kind;
  KOS_Expression *container;  // the top frame's is the building expression (not owned)
  std::vector<Item> pending;  // the current statement's nodes (owned)
  uint32_t height;            // of the finished content
  KOS_Expression *attributes = nullptr;  // a directive's attribute list being read
  uint32_t attribute_depth = 0;
  bool members = false;  // a structure's member list: declarations get no storage
  uint32_t open_subscripts = 0;  // "[" after an operand, not yet closed
  bool for_header = false;  // the group after "for": parts at ";"
  uint32_t semicolons = 0;
  // Forms and labels waiting for the node after them (an else is already
  // adopted by its if form: it is not handed on when complete).
  struct Awaiting {
    KOS_Expression *node;
    bool adopted;
  };
  std::vector<Awaiting> awaiting;
  KOS_If_Form *last_if = nullptr;  // the if form an "else" attaches to
  // A brace scope is the context's current scope while it is built; the
  // one before it comes back when it closes.
  bool scoped = false;
  KOS_Node_Protocol *outer_scope = nullptr;
  // The type a structure or union body just defined: declarators after it
  // ("struct p { ... } q;") declare names of that type.
  RTK_Type *declarator_type = nullptr;
  KOS_Node *declarator_head = nullptr;  // its word, which picks the statement class
};

class Builder {
 public:
  Builder(KOS_Expression *top, const char *base, uint32_t length)
      : top_(top), context_(top->KOS_context), base_(base), end_(base + length) {
    frames_.push_back(new_frame(FRAME_TOP, top));
  }
  ~Builder() {
    for (size_t i = frames_.size(); i-- > 0;) {
      if (frames_[i].scoped && context_) context_->current_directive_block = frames_[i].outer_scope;
      release_items(frames_[i].pending);
      for (Frame::Awaiting &w : frames_[i].awaiting)
        if (!w.adopted) w.node->KOF_release();
      if (i > 0) frames_[i].container->KOF_release();
    }
  }

  bool run() {
    const char *p = base_;
    for (;;) {
      uint32_t white = 1;
      p = KOS_skip_white_and_comments(p, end_, &white);
      if (p >= end_) break;
      uint32_t kind = KOS_SK_UNKNOWN, token_class = KOS_TC_UNRECOGNISED;
      const char *q = KOS_scan_token(p, end_, &kind, &token_class);
      if (!q || q <= p || q > end_) {
        KOM_compiler_fault(context_, "Unrecognised token.", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, top_,
                           ZQ_SEL("KOS_form_node_from_string:"));
        return false;
      }
      if (frames_.size() > 1 && runaway_constant(p, q, token_class)) {
        // A constant that runs to the end of the text inside a block: the
        // block never closes.
        KOS_first_parsable_character(p, end_, nullptr);
        return unclosed(opening_text(frames_[1]));
      }
      if (skip_depth_ && !skipped_token_closes(p, q, token_class)) {
        // The body of a block that skips it: passed over as text.
        p = q;
        continue;
      }
      resume_ = nullptr;
      if (!take(p, q, kind, token_class)) return false;
      p = resume_ ? resume_ : q;
    }
    // The report names the outermost open block: the one whose opening
    // started the text that never closed.
    if (frames_.size() > 1) return unclosed(opening_text(frames_[1]));
    if (!end_statement(frames_.back(), nullptr)) return false;
    return frames_.back().awaiting.empty() || flush_awaiting(frames_.back());
  }

 private:
  KOS_Expression *top_;
  KOM_Context_State *context_;
  const char *base_;
  const char *end_;
  const char *resume_ = nullptr;  // where scanning goes on after a token that read ahead
  size_t awaiting_total_ = 0;     // waiting forms of all frames
  // Nesting of directive blocks in a body being passed over (0: none).
  uint32_t skip_depth_ = 0;
  uint32_t skip_raw_depth_ = 0;  // the depth of the raw text block being passed over (0: none)

  static bool opens_directive_block(const char *p, const char *q) {
    static const char *const k_openers[] = {"@@package", "@@class",           "@@variables", "@@attributed",
                                            "@@pass",    "@@content_start", "@@documentation"};
    for (const char *word : k_openers)
      if (is_word(p, q, word)) return true;
    return false;
  }

  // Counts a token of a skipped body; YES for the "@@end" that closes the
  // skipping block (it is then taken as usual).
  bool skipped_token_closes(const char *p, const char *q, uint32_t token_class) {
    if (token_class != KOS_TC_DIRECTIVE_WORD) return false;
    // Inside raw text ("@@pass", "@@documentation") only its "@@end" counts.
    if (!skip_raw_depth_ && opens_directive_block(p, q)) {
      ++skip_depth_;
      if (is_word(p, q, "@@pass") || is_word(p, q, "@@documentation")) skip_raw_depth_ = skip_depth_;
      return false;
    }
    if (is_word(p, q, "@@end") || (!skip_raw_depth_ && is_word(p, q, "@@content_end"))) {
      if (skip_raw_depth_ == skip_depth_) skip_raw_depth_ = 0;
      return --skip_depth_ == 0;
    }
    return false;
  }
  std::vector<Frame> frames_;

  // The innermost directive block being built, else the context's current
  // one.
  KOS_Directive_Block *enclosing_scope() {
    for (size_t i = frames_.size(); i-- > 1;)
      if (frames_[i].kind == FRAME_DIRECTIVE || frames_[i].scoped) {
        auto *block = static_cast<KOS_Directive_Block *>(frames_[i].container);
        if (block->KOS_is_scope()) return block;
      }
    return context_ ? dynamic_cast<KOS_Directive_Block *>(context_->current_directive_block) : nullptr;
  }

  static std::string opening_text(const Frame &open) {
    KOS_Node *opener = node_at(open.container->KOS_subnodes, 0);
    KOF_String *text = opener ? opener->KOS_normal_form_string() : nullptr;
    return text ? std::string(text->characters, text->length) : std::string();
  }

  // A string or character constant [p, q) that has no closing quote.
  bool runaway_constant(const char *p, const char *q, uint32_t token_class) const {
    if (q != end_ || (token_class != KOS_TC_STRING && token_class != KOS_TC_CHARACTER)) return false;
    const char quote = token_class == KOS_TC_STRING ? '"' : '\'';
    if (q - p < 2 || q[-1] != quote) return true;
    size_t backslashes = 0;
    for (const char *r = q - 2; r > p && *r == '\\'; --r) ++backslashes;
    return backslashes % 2 == 1;
  }

  bool unclosed(const std::string &opening) {
    KOM_compiler_fault(context_, "Block did not close properly", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, top_,
                       ZQ_SEL("KOS_form_node_from_string:"));
    if (opening.empty())
      std::printf("block separator start name is NULL\n");
    else
      std::printf("block separator start name:%s\n", opening.c_str());
    return false;
  }

  bool take(const char *p, const char *q, uint32_t kind, uint32_t token_class) {
    Frame &frame = frames_.back();
    KOS_Node *token = KOS_new_token_for_text(frame.container, context_, base_, p, q, kind, token_class);
    if (!token) return false;
    const char c = *p;
    const bool single = q - p == 1;
    if (frame.kind == FRAME_DIRECTIVE && token_class == KOS_TC_GROUPING && single &&
        (frame.attributes || (c == '(' && frame.container->KOS_subnodes->length == 1 &&
                                 !static_cast<KOS_Directive_Block *>(frame.container)->KOS_head_done))) {
      // The attribute list right after the directive word.
      if (!frame.attributes) {
        KOS_Block_Attributes *list =
            static_cast<KOS_Directive_Block *>(frame.container)->KOS_attribute_prefix_node();
        list->KOS_source_start = token->KOS_source_start;
        frame.attributes = list;
      }
      token->KOS_parent = frame.attributes;
      frame.attributes->KOS_add_subnode(token);
      if (c == '(') ++frame.attribute_depth;
      if (c == ')' && --frame.attribute_depth == 0) {
        frame.attributes->KOS_source_length = uint32_t(q - base_) - frame.attributes->KOS_source_start;
        frame.attributes = nullptr;
      }
      return true;
    }
    if (frame.kind == FRAME_DIRECTIVE && frame.attributes && token_class != KOS_TC_DIRECTIVE_WORD) {
      token->KOS_parent = frame.attributes;
      frame.attributes->KOS_add_subnode(token);
      return true;
    }
    const bool directive_word = token_class == KOS_TC_DIRECTIVE_WORD;
    if (frame.kind == FRAME_DIRECTIVE) {
      auto *block = static_cast<KOS_Directive_Block *>(frame.container);
      if (directive_word && is_word(p, q, "@@end") && !dynamic_cast<KOS_Content_Block *>(block))
        return close_directive(token);
      if (directive_word && is_word(p, q, "@@content_end") && dynamic_cast<KOS_Content_Block *>(block))
        return close_directive(token);
      if (!block->KOS_head_done) {
        // A package's head is complete before its body (a class among it)
        // is read: the head decides whether the body is read at all.
        if (directive_word && is_word(p, q, "@@class") && block->KOS_block_kind != KOS_BLOCK_KIND_PACKAGE)
          return open(FRAME_DIRECTIVE, token, "KOS_Class_Declaration");
        if (block->KOS_head_wants_token(token)) {
          frame.container->KOS_add_subnode(token);
          return true;
        }
        block->KOS_head_done = 1;
        block->KOS_gather_head();
        block->KOS_head_complete();
        if (block->KOS_skips_body()) {
          // This token is the body's first: nothing of the body is built.
          skip_depth_ = 1;
          skipped_token_closes(p, q, token_class);
          token->KOF_release();
          return true;
        }
      }
    }
    if (directive_word && is_word(p, q, "@@class")) {
      if (!end_statement(frame, nullptr)) return token->KOF_release(), false;
      return open(FRAME_DIRECTIVE, token, "KOS_Class_Declaration");
    }
    if (directive_word && is_word(p, q, "@@package")) {
      if (!end_statement(frame, nullptr)) return token->KOF_release(), false;
      return open(FRAME_DIRECTIVE, token, "KOS_Package");
    }
    if (directive_word && is_word(p, q, "@@variables")) {
      if (!end_statement(frame, nullptr)) return token->KOF_release(), false;
      return open(FRAME_DIRECTIVE, token, "KOS_Variables_Block");
    }
    if (directive_word && is_word(p, q, "@@attributed")) {
      if (!end_statement(frame, nullptr)) return token->KOF_release(), false;
      return open(FRAME_DIRECTIVE, token, "KOS_Attributed_Block");
    }
    if (directive_word && is_word(p, q, "@@pass")) {
      if (!end_statement(frame, nullptr)) return token->KOF_release(), false;
      return pass_through(token, q);
    }
    if (directive_word && is_word(p, q, "@@content_start")) {
      if (!end_statement(frame, nullptr)) return token->KOF_release(), false;
      return open(FRAME_DIRECTIVE, token, "KOS_Content_Block");
    }
    if (directive_word && is_word(p, q, "@@content_end")) {
      token->KOF_release();
      return unclosed("@@content_end");
    }
    if (directive_word && is_word(p, q, "@@documentation")) {
      if (!end_statement(frame, nullptr)) return token->KOF_release(), false;
      return documentation(token, q);
    }
    if (directive_word && is_word(p, q, "@@end")) {
      token->KOF_release();
      return unclosed("@@end");
    }
    if (frame.pending.empty() && starts_method(frame, token, p, q)) return method_header(frame, token, p);
    if (token_class == KOS_TC_GROUPING && single && c == '(') {
      const bool for_header = frame.pending.size() == 1 && word_is(frame.pending[0].node, "for");
      if (!open(FRAME_PARENTHESIS, token, nullptr, for_header)) return false;
      frames_.back().for_header = for_header;
      return true;
    }
    if (frame.pending.empty() && dynamic_cast<KOS_Reserved_Word *>(token) && word_is(token, "else"))
      return else_form(frame, token);
    if (token_class == KOS_TC_OPERATOR && single && c == ':' && frame.kind != FRAME_PARENTHESIS &&
        label(frame, token))
      return true;
    if (token_class == KOS_TC_GROUPING && single && c == '{' &&
        (frame.kind == FRAME_BRACKET || frame.kind == FRAME_COMPOSITE))
      return open(FRAME_COMPOSITE, token);
    if (token_class == KOS_TC_GROUPING && single && c == '{') {
      KOS_Node *head = frame.pending.empty() ? nullptr : first_content(frame.pending);
      auto *word = dynamic_cast<KOS_Token *>(head);
      const bool is_struct = word && word->KOS_token_equals_bytes_length("struct", 6);
      const bool members = is_struct || (word && word->KOS_token_equals_bytes_length("union", 5));
      // A member list is a structure or union body.
      return open(FRAME_BRACE, token, members ? (is_struct ? "KOS_Struct_Body" : "KOS_Union_Body") : nullptr, false,
                  members);
    }
    if (token_class == KOS_TC_GROUPING && single && c == ')') {
      if (frame.kind != FRAME_PARENTHESIS) return token->KOF_release(), unclosed(")");
      return close_parenthesis(token);
    }
    if (token_class == KOS_TC_GROUPING && single && c == '}') {
      if (frame.kind == FRAME_COMPOSITE) return close_composite(token);
      if (frame.kind != FRAME_BRACE) return token->KOF_release(), unclosed("}");
      return close_brace(token);
    }
    if (token_class == KOS_TC_GROUPING && single && c == '[') {
      // After an operand "[" is a subscript; elsewhere it opens a send.
      const bool after_operand = !frame.pending.empty() && !is_operator(frame.pending.back().node);
      if (!after_operand) return open(FRAME_BRACKET, token);
      ++frame.open_subscripts;
    }
    if (token_class == KOS_TC_GROUPING && single && c == ']') {
      if (frame.open_subscripts) {
        --frame.open_subscripts;
      } else if (frame.kind == FRAME_BRACKET) {
        return close_bracket(token);
      }
    }
    if (token_class == KOS_TC_STATEMENT_TERMINATOR) {
      if (frame.kind == FRAME_PARENTHESIS && frame.for_header) {
        for_part(frame);
        ++frame.semicolons;
        token->KOS_parent = frame.container;
        frame.container->KOS_add_subnode(token);
        return true;
      }
      if (frame.kind == FRAME_PARENTHESIS) return token->KOF_release(), unclosed("(");
      if (frame.kind == FRAME_BRACKET) return token->KOF_release(), unclosed("[");
      if (frame.kind == FRAME_COMPOSITE) return token->KOF_release(), unclosed("{");
      return end_statement(frame, token);
    }
    frame.pending.push_back(Item{token, 1});
    return true;
  }

  static bool is_word(const char *p, const char *q, const char *word) {
    const size_t n = std::strlen(word);
    return size_t(q - p) == n && std::memcmp(p, word, n) == 0;
  }

  bool open(Frame_Kind kind, KOS_Node *opener, const char *directive_class = nullptr, bool for_header = false,
            bool members = false) {
    if (frames_.size() > KOS_MAXIMUM_NESTING) {
      opener->KOF_release();
      KOM_compiler_fault(context_, kos_build::depth_fault, KOM_SEVERITY_ALGORITHM_ERROR, nullptr, top_,
                         ZQ_SEL("KOS_form_node_from_string:"));
      return false;
    }
    KOS_Block *block = kind == FRAME_DIRECTIVE || (kind == FRAME_BRACE && members && directive_class)
                           ? new_directive_block(directive_class)
                       : kind == FRAME_BRACKET    ? new KOS_Method_Call
                       : kind == FRAME_COMPOSITE  ? new KOS_Composite_Constant
                       : for_header               ? new KOS_For_Statement
                       : kind == FRAME_BRACE && !members ? new KOS_Compound_Block
                       : kind == FRAME_PARENTHESIS        ? new KOS_Parenthesis_Block
                                                  : new KOS_Block;
    block->KOS_init_with_parent(frames_.back().container);
    if (auto *scope = dynamic_cast<KOS_Directive_Block *>(block))
      scope->KOS_enclosing_directive_block = enclosing_scope();
    block->KOS_is_parenthesis = kind == FRAME_PARENTHESIS;
    block->KOS_source_start = opener->KOS_source_start;
    opener->KOS_parent = block;
    block->KOS_add_subnode(opener);
    frames_.push_back(new_frame(kind, block));
    if (auto *scope = dynamic_cast<KOS_Compound_Block *>(block); scope && context_) {
      // Names declared inside are this block's; look-ups while it is
      // built start here.
      auto *outer = dynamic_cast<KOS_Directive_Block *>(context_->current_directive_block);
      if (outer) {
        scope->KOS_default_mode = outer->KOS_default_mode;
        scope->KOS_reset_declaration_mode();
      }
      frames_.back().scoped = true;
      frames_.back().outer_scope = context_->current_directive_block;
      context_->current_directive_block = scope;
      // After a function header the body's names start with its parameters.
      const std::vector<Item> &head = frames_[frames_.size() - 2].pending;
      // After a method header, with its arguments (the definition form of
      // the two is made when the body closes).
      if (auto *header = head.size() == 1 ? dynamic_cast<KOS_Statement *>(head.front().node) : nullptr;
          header && header->KOS_reads_own_text())
        header->KOS_register_declarations_in(scope);
      if (head.size() > 1 && dynamic_cast<KOS_Type_Identifier *>(first_content(head)) &&
          KOS_Form::KOS_form_kind_for_head(head.front().node) == KOS_FORM_FUNCTION_DEFINITION &&
          is_function_call_form(head.back().node)) {
        std::vector<KOS_Node *> header;
        for (const Item &item : head) header.push_back(item.node);
        if (!KOS_declare_function_for_body(scope, header.data(), uint32_t(header.size())) &&
            !context_->continue_after_syntax_faults)
          return false;
      }
    }
    frames_.back().members = members;
    return true;
  }

  // The frame's reduced nodes join its container.
  static void adopt_pending(Frame &frame) {
    for (Item &item : frame.pending) {
      item.node->KOS_parent = frame.container;
      frame.container->KOS_add_subnode(item.node);
      if (item.height > frame.height) frame.height = item.height;
    }
    frame.pending.clear();
  }

  // Pops the innermost frame; its block (with the closer added) is the
  // caller's, with its nesting height.
  KOS_Block *pop(KOS_Node *closer, uint32_t *height) {
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    if (frame.scoped && context_) context_->current_directive_block = frame.outer_scope;
    auto *block = static_cast<KOS_Block *>(frame.container);
    closer->KOS_parent = block;
    block->KOS_add_subnode(closer);
    const uint32_t end = closer->KOS_source_start + closer->KOS_source_length;
    block->KOS_source_length = end - block->KOS_source_start;
    *height = frame.height + 1;
    return block;
  }

  bool close_parenthesis(KOS_Node *closer) {
    Frame &frame = frames_.back();
    if (frame.for_header) {
      for_part(frame);
      static_cast<KOS_For_Statement *>(frame.container)->KOS_semicolons = frame.semicolons;
    }
    // After a name the parentheses hold a call's arguments: the commas
    // separate them and each argument reduces on its own.
    const std::vector<Item> &before = frames_[frames_.size() - 2].pending;
    const bool arguments = !frame.for_header && !before.empty() &&
                           dynamic_cast<KOS_Common_Identifier *>(before.back().node);
    // The group of "@@attributes", "@@constant", "@@refer", "@@depends",
    // "@@line" and "@@tag" is kept as written.
    const bool directive = !frame.for_header && before.size() == 1 && directive_form_kind(before.back().node);
    const bool reduced = directive    ? true
                         : arguments ? reduce_arguments(frame.pending, frame.container, context_)
                                     : reduce_operators(frame.pending, frame.container, context_);
    if (!reduced) return closer->KOF_release(), false;
    adopt_pending(frame);
    uint32_t height = 0;
    KOS_Block *block = pop(closer, &height);
    std::vector<Item> &outer = frames_.back().pending;
    outer.push_back(Item{block, height});
    if (height > KOS_MAXIMUM_NESTING) return depth_fault(block);
    if (const int made = control_form(frames_.back())) return made > 0;
    const bool call = outer.size() >= 2 && dynamic_cast<KOS_Common_Identifier *>(outer[outer.size() - 2].node);
    if (!call) {
      if (!block->KOS_resolve_type()) return false;
      // A type name in parentheses is a cast.
      if (block->KOS_type == RTK_type_defines_a_type) block->KOS_syntax_kind = KOS_SK_TYPE_CAST;
      return true;
    }
    // A name before a parenthesis: the call form of the two.
    Item callee = outer[outer.size() - 2];
    outer.resize(outer.size() - 2);
    KOS_Form *form = KOS_Form::KOS_form_for_kind_prefix_body(KOS_FORM_FUNCTION_CALL, callee.node, block,
                                                             frames_.back().container);
    const uint32_t form_height = (callee.height > height ? callee.height : height) + 1;
    outer.push_back(Item{form, form_height});
    if (form_height > KOS_MAXIMUM_NESTING) return depth_fault(form);
    return true;
  }

  // "]" of a send: the colons become method-part separators, the inside
  // reduces as one run, and the send finishes (receiver, selector,
  // arguments, prototype).
  bool close_bracket(KOS_Node *closer) {
    Frame &frame = frames_.back();
    for (Item &item : frame.pending)
      if (is_operator_token(item.node) && item.node->KOS_syntax_kind == KOS_SK_CONDITIONAL_ELSE)
        item.node->KOS_syntax_kind = KOS_SK_METHOD_SEPARATOR;
    if (!reduce_operators(frame.pending, frame.container, context_)) return closer->KOF_release(), false;
    adopt_pending(frame);
    uint32_t height = 0;
    auto *send = static_cast<KOS_Method_Call *>(pop(closer, &height));
    frames_.back().pending.push_back(Item{send, height});
    if (height > KOS_MAXIMUM_NESTING) return depth_fault(send);
    return send->KOS_finish_node() != 0 && send->KOS_resolve_type() != 0;
  }

  bool depth_fault(KOS_Node *node) {
    KOM_compiler_fault(context_, kos_build::depth_fault, KOM_SEVERITY_ALGORITHM_ERROR, nullptr, node,
                       ZQ_SEL("KOS_form_node_from_string:"));
    return false;
  }

  // "}" of a composite constant inside a send: each comma-separated item
  // reduces on its own into an item expression, the commas stay between
  // them, and the constant is an operand of the send.
  bool close_composite(KOS_Node *closer) {
    Frame &frame = frames_.back();
    std::vector<Item> items = std::move(frame.pending);
    frame.pending.clear();
    bool ok = true;
    size_t at = 0;
    while (ok && at < items.size()) {
      std::vector<Item> run;
      while (at < items.size() && !(is_operator_token(items[at].node) &&
                                    items[at].node->KOS_syntax_kind == KOS_SK_COMMA_OPERATOR))
        run.push_back(items[at++]);
      auto *item = new KOS_Expression;
      item->KOS_init_with_parent(frame.container);
      if (!run.empty()) {
        item->KOS_source_start = run.front().node->KOS_source_start;
        item->KOS_source_length =
            run.back().node->KOS_source_start + run.back().node->KOS_source_length - item->KOS_source_start;
      }
      ok = run.empty() || reduce_operators(run, item, context_);
      uint32_t height = 0;
      for (Item &element : run) {
        element.node->KOS_parent = item;
        item->KOS_add_subnode(element.node);
        if (element.height > height) height = element.height;
      }
      frame.container->KOS_add_subnode(item);
      if (height + 1 > frame.height) frame.height = height + 1;
      if (at < items.size()) {
        KOS_Node *comma = items[at++].node;
        comma->KOS_syntax_kind = KOS_SK_COMMA_SEPARATOR;
        comma->KOS_parent = frame.container;
        frame.container->KOS_add_subnode(comma);
      }
    }
    for (; at < items.size(); ++at) items[at].node->KOF_release();
    if (!ok) return closer->KOF_release(), false;
    uint32_t height = 0;
    KOS_Block *block = pop(closer, &height);
    frames_.back().pending.push_back(Item{block, height});
    if (height > KOS_MAXIMUM_NESTING) return depth_fault(block);
    return block->KOS_resolve_type() != 0;
  }

  bool close_brace(KOS_Node *closer) {
    if (!end_statement(frames_.back(), nullptr)) return closer->KOF_release(), false;
    if (!frames_.back().awaiting.empty() && !flush_awaiting(frames_.back())) return closer->KOF_release(), false;
    uint32_t height = 0;
    KOS_Block *block = pop(closer, &height);
    block->KOS_is_brace_body = 1;
    return place_block(block, height);
  }

  bool close_directive(KOS_Node *closer) {
    auto *open_block = static_cast<KOS_Directive_Block *>(frames_.back().container);
    if (open_block->KOS_head_done && !end_statement(frames_.back(), nullptr)) return closer->KOF_release(), false;
    if (!frames_.back().awaiting.empty() && !flush_awaiting(frames_.back())) return closer->KOF_release(), false;
    if (!open_block->KOS_head_done) {
      open_block->KOS_head_done = 1;
      open_block->KOS_gather_head();
      open_block->KOS_head_complete();
    }
    uint32_t height = 0;
    auto *block = static_cast<KOS_Directive_Block *>(pop(closer, &height));
    block->KOS_block_closed();
    // A directive block always stands alone.
    Frame &outer = frames_.back();
    block->KOS_parent = outer.container;
    if (height > outer.height) outer.height = height;
    return deliver(outer, block);
  }

  // A finished unit of the frame (statement, block, form): the innermost
  // waiting form or label takes it as its body, and a form made complete
  // so is handed on the same way; what nothing waits for joins the list.
  bool deliver(Frame &frame, KOS_Node *unit) {
    KOS_Node *node = unit;
    // The innermost if form made complete here: an "else" next belongs to
    // it, also when a for or while form took it as its body.
    KOS_If_Form *open_if = nullptr;
    while (!frame.awaiting.empty()) {
      Frame::Awaiting w = frame.awaiting.back();
      frame.awaiting.pop_back();
      --awaiting_total_;
      attach(w.node, node);
      auto *if_form = dynamic_cast<KOS_If_Form *>(w.node);
      if (if_form && !open_if) open_if = if_form;
      if (w.adopted) {
        if (open_if) frame.last_if = open_if;
        return true;
      }
      node = w.node;
    }
    node->KOS_parent = frame.container;
    frame.container->KOS_add_subnode(node);
    frame.last_if = open_if;
    return true;
  }

  static void attach(KOS_Expression *waiting, KOS_Node *node) {
    if (auto *form = dynamic_cast<KOS_Attaching_Form *>(waiting)) form->KOS_attach_following_node(node);
    else if (auto *other = dynamic_cast<KOS_Else_Form *>(waiting)) other->KOS_attach_following_node(node);
    else if (auto *label = dynamic_cast<KOS_Label_Statement *>(waiting)) label->KOS_attach_following_node(node);
  }

  bool await(Frame &frame, KOS_Expression *node, bool adopted) {
    if (frames_.size() + awaiting_total_ >= KOS_MAXIMUM_NESTING) {
      if (!adopted) node->KOF_release();
      return depth_fault(nullptr);
    }
    frame.awaiting.push_back(Frame::Awaiting{node, adopted});
    ++awaiting_total_;
    return true;
  }

  // At the end of a frame, forms still waiting have no body.
  bool flush_awaiting(Frame &frame) {
    while (!frame.awaiting.empty()) {
      Frame::Awaiting w = frame.awaiting.back();
      frame.awaiting.pop_back();
      --awaiting_total_;
      const char *message = "Label does not have a statement to jump to.";
      if (auto *form = dynamic_cast<KOS_Attaching_Form *>(w.node)) message = form->KOS_missing_body_message();
      if (dynamic_cast<KOS_Else_Form *>(w.node)) message = "Else-form does not have a node to execute.";
      KOM_compiler_fault(context_, message, KOM_SEVERITY_ALGORITHM_ERROR, nullptr, w.node,
                         ZQ_SEL("KOS_attach_following_node:at_index:"));
      if (w.adopted) continue;
      if (!deliver(frame, w.node)) return false;
    }
    return context_ && context_->continue_after_syntax_faults;
  }

  static Frame new_frame(Frame_Kind kind, KOS_Expression *container) {
    Frame frame;
    frame.kind = kind;
    frame.container = container;
    frame.height = 0;
    return frame;
  }

  static bool word_is(KOS_Node *node, const char *word) {
    auto *token = dynamic_cast<KOS_Token *>(node);
    return token && token->KOS_token_equals_bytes_length(word, uint32_t(std::strlen(word)));
  }

  // The form kind of "@@attributes", "@@constant", "@@refer", "@@depends",
  // "@@line" and "@@tag"; 0 for any
  // other node.
  static uint32_t directive_form_kind(KOS_Node *word) {
    if (!dynamic_cast<KOS_Reserved_Word *>(word)) return KOS_FORM_NONE;
    if (word_is(word, "@@attributes") || word_is(word, "@@constant")) return KOS_FORM_ATTRIBUTES;
    if (word_is(word, "@@line") || word_is(word, "@@tag")) return KOS_FORM_LINE_TAG;
    if (word_is(word, "@@refer")) return KOS_FORM_REFER;
    if (word_is(word, "@@depends")) return KOS_FORM_IMPORT;
    return KOS_FORM_NONE;
  }

  // The class of a directive word's form where its kind's class is not
  // the one ("@@constant" and "@@attributes" share a kind); nil otherwise.
  static const char *directive_form_class(KOS_Node *word) {
    if (word_is(word, "@@constant")) return "KOS_Literal_Translation";
    return nullptr;
  }

  // "if", "for", "while" or "switch" before the group just closed: the
  // control form of the two, waiting for its body.
  // 0 when the pending nodes make no control form, 1 when they made one,
  // -1 when making it failed.
  int control_form(Frame &frame) {
    std::vector<Item> &pending = frame.pending;
    if (pending.size() != 2) return 0;
    KOS_Node *word = pending[0].node;
    uint32_t kind = KOS_FORM_NONE;
    if (word_is(word, "if")) kind = KOS_FORM_IF;
    else if (word_is(word, "for")) kind = KOS_FORM_FOR;
    else if (word_is(word, "while")) kind = KOS_FORM_WHILE;
    else if (word_is(word, "switch")) kind = KOS_FORM_SWITCH;
    else kind = directive_form_kind(word);
    if (kind == KOS_FORM_NONE || !dynamic_cast<KOS_Reserved_Word *>(word)) return 0;
    // Parentheses, sends and composite constants hold no statements: a
    // control form there would wait for a body that never comes.
    const bool takes_body = kind == KOS_FORM_IF || kind == KOS_FORM_FOR || kind == KOS_FORM_WHILE ||
                            kind == KOS_FORM_SWITCH;
    if (takes_body && (frame.kind == FRAME_PARENTHESIS || frame.kind == FRAME_BRACKET || frame.kind == FRAME_COMPOSITE))
      return 0;
    auto *prefix = new KOS_Expression;
    prefix->KOS_init_with_parent(frame.container);
    word->KOS_parent = prefix;
    prefix->KOS_add_subnode(word);
    prefix->KOS_source_start = word->KOS_source_start;
    prefix->KOS_source_length = word->KOS_source_length;
    KOS_Node *group = pending[1].node;
    const uint32_t group_height = pending[1].height;
    pending.clear();
    KOS_Form *form =
        KOS_Form::KOS_form_named_kind_prefix_body_parent(directive_form_class(word), kind, prefix, group, frame.container);
    if (!takes_body) {
      // A directive form is the head of its statement, which carries it
      // into the translator's outputs.
      pending.push_back(Item{form, group_height + 1});
      return form->KOS_finish_form() || (context_ && context_->continue_after_syntax_faults) ? 1 : -1;
    }
    if (!dynamic_cast<KOS_Attaching_Form *>(form)) return deliver(frame, form) ? 1 : -1;
    return await(frame, form, false) ? 1 : -1;
  }

  // "else" at a statement start: attaches to the nearest if form.
  bool else_form(Frame &frame, KOS_Node *word) {
    KOS_If_Form *target = frame.last_if;
    KOS_Statement *statement = KOS_Statement::KOS_new_statement_for_head_parent(word, frame.container);
    auto *form = dynamic_cast<KOS_Else_Form *>(statement);
    if (!form || !target) {
      // No if form to belong to: an ordinary statement of its own.
      statement->KOF_release();
      frame.pending.push_back(Item{word, 1});
      return true;
    }
    word->KOS_parent = form;
    form->KOS_add_subnode(word);
    form->KOS_source_start = word->KOS_source_start;
    // An else-if chain grows one level per "else": bounded like any nesting.
    uint32_t depth = 0;
    for (KOS_Node_Protocol *p = target; p && p != frame.container && depth <= KOS_MAXIMUM_NESTING;
         p = static_cast<KOS_Node *>(p)->KOS_parent)
      ++depth;
    if (depth + frames_.size() + awaiting_total_ >= KOS_MAXIMUM_NESTING) {
      form->KOF_release();
      return depth_fault(target);
    }
    target->KOS_attach_else(form);
    frame.last_if = nullptr;
    return await(frame, form, true);
  }

  // "name:", "case value:" or "default:" before a ":" at a statement start.
  // Sends and composite constants hold no statements: a ":" there is a
  // method-part separator or an operator (a label made there would wait
  // for a statement that never comes).
  bool label(Frame &frame, KOS_Node *colon) {
    if (frame.kind == FRAME_BRACKET || frame.kind == FRAME_COMPOSITE) return false;
    std::vector<Item> &pending = frame.pending;
    KOS_Node *head = pending.empty() ? nullptr : pending.front().node;
    const bool keyword = word_is(head, "case") || word_is(head, "default");
    const bool name = pending.size() == 1 && dynamic_cast<KOS_Common_Identifier *>(head);
    if (!keyword && !name) return false;
    for (const Item &item : pending)
      if (word_is(item.node, "?")) return false;
    KOS_Label_Statement *statement = KOS_Label_Statement::KOS_new_label_for_head_parent(head, frame.container);
    if (auto *label_name = dynamic_cast<KOS_Common_Identifier *>(head)) label_name->KOS_is_being_declared = 1;
    std::vector<Item> value(pending.begin() + 1, pending.end());
    pending.resize(1);
    if (!value.empty() && !reduce_operators(value, statement, context_)) {
      release_items(value);
      statement->KOF_release();
      return false;
    }
    for (Item *item : {&pending[0]}) {
      item->node->KOS_parent = statement;
      statement->KOS_add_subnode(item->node);
    }
    for (Item &item : value) {
      item.node->KOS_parent = statement;
      statement->KOS_add_subnode(item.node);
    }
    pending.clear();
    colon->KOS_syntax_kind = KOS_SK_LABEL_TERMINATOR;
    colon->KOS_parent = statement;
    statement->KOS_add_subnode(colon);
    statement->KOS_source_start = head->KOS_source_start;
    return await(frame, statement, false);
  }

  // A part of the for header, ended by ";" or ")".
  void for_part(Frame &frame) {
    auto *part = new KOS_Expression;
    part->KOS_init_with_parent(frame.container);
    if (reduce_operators(frame.pending, part, context_)) {
      for (Item &item : frame.pending) {
        item.node->KOS_parent = part;
        part->KOS_add_subnode(item.node);
        if (item.height + 1 > frame.height) frame.height = item.height + 1;
      }
      frame.pending.clear();
    }
    release_items(frame.pending);
    frame.container->KOS_add_subnode(part);
  }

  // The directive block of the class registered under the name (a plain
  // directive block when none is loaded).
  static KOS_Directive_Block *new_directive_block(const char *name) {
    ZQ_Class *cls = name ? KOF_class_from_name(name) : nullptr;
    if (cls && cls->KOF_is_subclass_of_class(KOS_Directive_Block::KOF_class_record()))
      return static_cast<KOS_Directive_Block *>(cls->KOF_alloc());
    return new KOS_Directive_Block;
  }

  // "@@documentation (list) raw text @@end": the text is kept as written.
  bool documentation(KOS_Node *word, const char *after) {
    const char *p = after;
    while (p < end_ && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    const char *list_start = p, *list_end = p;
    if (p < end_ && *p == '(') {
      int depth = 0;
      for (const char *r = p; r < end_; ++r) {
        if (*r == '(') ++depth;
        if (*r == ')' && --depth == 0) {
          list_end = r + 1;
          break;
        }
      }
      if (list_end == list_start) return word->KOF_release(), unclosed("@@documentation");
    }
    const char *body = list_end == list_start ? after : list_end;
    const char *close = nullptr;
    for (const char *r = body; r + 5 <= end_; ++r)
      if (std::memcmp(r, "@@end", 5) == 0 && (r + 5 == end_ || !is_word_character(r[5]))) {
        close = r;
        break;
      }
    if (!close) return word->KOF_release(), unclosed("@@documentation");
    Frame &frame = frames_.back();
    KOS_Block *block = new_documentation_block(frame.container);
    ZQ_Ref<KOF_String> list((new KOF_String)->KOF_string_init_with_elements_count(list_start, uint32_t(list_end - list_start)));
    ZQ_Ref<KOF_String> text((new KOF_String)->KOF_string_init_with_elements_count(body, uint32_t(close - body)));
    block->KOS_source_start = word->KOS_source_start;
    block->KOS_source_length = uint32_t(close + 5 - base_) - word->KOS_source_start;
    word->KOS_parent = block;
    block->KOS_add_subnode(word);
    block->KOS_take_raw_text(list.get(), text.get());
    resume_ = close + 5;
    return deliver(frame, block);
  }

  // "@@pass (list) text @@end": the text is carried through as written.
  bool pass_through(KOS_Node *word, const char *after) {
    const char *p = after;
    while (p < end_ && (*p == ' ' || *p == '\t')) ++p;
    const char *list_start = p, *list_end = p;
    if (p < end_ && *p == '(') {
      int depth = 0;
      for (const char *r = p; r < end_ && *r != '\n'; ++r) {
        if (*r == '(') ++depth;
        if (*r == ')' && --depth == 0) {
          list_end = r + 1;
          break;
        }
      }
    }
    const char *body = list_end;
    // The line of the opening word ends with it.
    if (body < end_ && *body == '\n') ++body;
    const char *close = nullptr;
    for (const char *r = body; r + 5 <= end_; ++r)
      if (std::memcmp(r, "@@end", 5) == 0 && 
          
          (r + 5 == end_ || !is_word_character(r[5]))) {
        close = r;
        break;
      }
    if (!close) return word->KOF_release(), unclosed("@@pass");
    Frame &frame = frames_.back();
    auto *block = new KOS_Pass_Block;
    block->KOS_init_with_parent(frame.container);
    block->KOS_source_start = word->KOS_source_start;
    block->KOS_source_length = uint32_t(close + 5 - base_) - word->KOS_source_start;
    word->KOS_parent = block;
    block->KOS_add_subnode(word);
    ZQ_Ref<KOF_String> list((new KOF_String)->KOF_string_init_with_elements_count(list_start, uint32_t(list_end - list_start)));
    ZQ_Ref<KOF_String> text((new KOF_String)->KOF_string_init_with_elements_count(body, uint32_t(close - body)));
    KOS_Node *closer = KOS_new_token_for_text(block, context_, base_, close, close + 5, KOS_SK_UNKNOWN, KOS_TC_DIRECTIVE_WORD);
    block->KOS_take_attributes_content_closer(list.get(), text.get(), closer);
    resume_ = close + 5;
    return deliver(frame, block);
  }

  static bool is_word_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
  }

  static KOS_Block *new_documentation_block(KOS_Node_Protocol *parent) {
    ZQ_Class *cls = KOF_class_from_name("KOS_Documentation_Block");
    KOS_Block *block = cls && cls->KOF_is_subclass_of_class(KOS_Block::KOF_class_record())
                           ? static_cast<KOS_Block *>(cls->KOF_alloc())
                           : new KOS_Block;
    block->KOS_init_with_parent(parent);
    return block;
  }

  // A method word at a statement start: "@@cmethod", "@@imethod" and
  // "@@method" anywhere, "+" and "-" in a class body.
  static bool starts_method(const Frame &frame, KOS_Node *token, const char *p, const char *q) {
    if (is_word(p, q, "@@method") || is_word(p, q, "@@imethod") || is_word(p, q, "@@cmethod")) return true;
    if (!is_word(p, q, "+") && !is_word(p, q, "-")) return false;
    auto *block = dynamic_cast<KOS_Directive_Block *>(frame.container);
    (void)token;
    return block && block->KOS_accepts_method_prototypes();
  }

  // The method header from its word to the first ";" (a prototype, one
  // statement) or "{" (the header of a definition, whose body follows) at
  // parenthesis depth 0; the declaration reads the text itself.
  bool method_header(Frame &frame, KOS_Node *word, const char *p) {
    ZQ_Class *cls = KOF_class_from_name("KOS_Method_Declaration");
    if (!cls || !cls->KOF_is_subclass_of_class(KOS_Statement::KOF_class_record())) {
      frame.pending.push_back(Item{word, 1});
      return true;
    }
    const char *r = p, *stop = nullptr;
    int depth = 0;
    while (r < end_) {
      uint32_t white = 1;
      r = KOS_skip_white_and_comments(r, end_, &white);
      if (r >= end_) break;
      uint32_t kind = KOS_SK_UNKNOWN, token_class = KOS_TC_UNRECOGNISED;
      const char *next = KOS_scan_token(r, end_, &kind, &token_class);
      if (!next || next <= r || next > end_) break;
      if (next - r == 1 && *r == '(') ++depth;
      if (next - r == 1 && *r == ')') --depth;
      if (depth <= 0 && next - r == 1 && (*r == ';' || *r == '{')) {
        stop = r;
        break;
      }
      r = next;
    }
    const bool prototype = stop && *stop == ';';
    const char *header_end = !stop ? end_ : prototype ? stop + 1 : stop;
    auto *statement = static_cast<KOS_Statement *>(cls->KOF_alloc());
    statement->KOS_init_with_parent(frame.container);
    statement->KOS_source_start = word->KOS_source_start;
    statement->KOS_source_length = uint32_t(header_end - p);
    word->KOF_release();
    ZQ_Ref<KOF_String> text((new KOF_String)->KOF_string_init_with_elements_count(p, uint32_t(header_end - p)));
    if (!statement->KOS_form_node_from_string(text.get()) && context_ && !context_->continue_after_syntax_faults) {
      statement->KOF_release();
      return false;
    }
    resume_ = header_end;
    statement->KOS_finish_statement();
    if (stop && !prototype) {
      frame.pending.push_back(Item{statement, 1});
      return true;
    }
    if (frame.height < 1) frame.height = 1;
    return deliver(frame, statement);
  }

  // The statement of mode 3 the statement factory makes for the block
  // alone, holding it.
  KOS_Statement *block_statement(Frame &frame, KOS_Block *block) {
    ZQ_Ref<KOF_Object_Array> range((new KOF_Object_Array)->KOF_init_with_capacity(1));
    range->set_KOF_ownership_mode(0);
    KOF_object_array_append(range.get(), block);
    KOS_Statement *statement = KOS_Statement::KOS_new_statement_for_nodes_parent(range.get(), frame.container);
    if (!statement) return nullptr;
    block->KOS_parent = statement;
    statement->KOS_add_subnode(block);
    statement->KOS_source_start = block->KOS_source_start;
    statement->KOS_source_length = block->KOS_source_length;
    return statement;
  }

  // A brace or directive block at the start of a statement stands alone;
  // after a head it is the body of a form.
  bool place_block(KOS_Block *block, uint32_t height) {
    Frame &outer = frames_.back();
    // A method header before a brace block: the method definition (also
    // in a class body).
    if (auto *header = outer.pending.empty() ? nullptr : dynamic_cast<KOS_Statement *>(outer.pending.front().node);
        header && outer.pending.size() == 1 && header->KOS_reads_own_text()) {
      outer.pending.clear();
      KOS_Form *form = KOS_Form::KOS_form_for_kind_prefix_body(KOS_FORM_METHOD_DECLARATION, header, block,
                                                               outer.container);
      if (height + 1 > outer.height) outer.height = height + 1;
      return deliver(outer, form);
    }
    if (outer.pending.empty()) {
      block->KOS_parent = outer.container;
      // A plain brace block that starts a statement (nothing but finished
      // statements before it) and that no form or label waits for is a
      // statement of its own, ended by the block (an unnamed scope).
      KOS_Node *before = outer.container ? outer.container->KOS_last_nonfiller_subnode() : nullptr;
      if (outer.awaiting.empty() && block->KOS_expression_category == KOS_EXPRESSION_BLOCK &&
          block->KOS_block_kind == KOS_BLOCK_KIND_COMPOUND && (!before || dynamic_cast<KOS_Statement *>(before)))
        if (KOS_Statement *statement = block_statement(outer, block)) {
          if (height + 1 > outer.height) outer.height = height + 1;
          return deliver(outer, statement);
        }
      if (height > outer.height) outer.height = height;
      return deliver(outer, block);
    }
    // A head before a brace block: the form of the two stands as one
    // statement (control forms, definitions).
    auto *prefix = new KOS_Expression;
    prefix->KOS_init_with_parent(outer.container);
    uint32_t prefix_height = 0;
    for (Item &item : outer.pending) {
      item.node->KOS_parent = prefix;
      prefix->KOS_add_subnode(item.node);
      if (item.height > prefix_height) prefix_height = item.height;
    }
    KOS_Node *head = outer.pending.front().node;
    const bool typed_head = dynamic_cast<KOS_Type_Identifier *>(first_content(outer.pending)) != nullptr;
    prefix->KOS_source_start = head->KOS_source_start;
    prefix->KOS_source_length = block->KOS_source_start - head->KOS_source_start;
    outer.pending.clear();
    // A function header ("int f(int n)", "static double g()") before its
    // body: the function body form.
    uint32_t kind = KOS_Form::KOS_form_kind_for_head(head);
    auto *last = dynamic_cast<KOS_Form *>(prefix->KOS_subnodes->elements[prefix->KOS_subnodes->length - 1]);
    if (kind == KOS_FORM_FUNCTION_DEFINITION && typed_head && prefix->KOS_subnodes->length > 1 && last &&
        last->get_KOS_form_kind() == KOS_FORM_FUNCTION_CALL)
      kind = KOS_FORM_FUNCTION_BODY;
    // "@@function" makes a function definition; any other head stays on
    // the form base, which refuses to run.
    const char *named = kind == KOS_FORM_FUNCTION_DEFINITION && word_is(head, "@@function") ? "KOS_Function_Definition"
                                                                                           : nullptr;
    KOS_Form *form = KOS_Form::KOS_form_named_kind_prefix_body_parent(named, kind, prefix, block, outer.container);
    if (!deliver(outer, form)) return false;
    if (!form->KOS_finish_form() && !(context_ && context_->continue_after_syntax_faults)) return false;
    if (kind == KOS_FORM_STRUCT || kind == KOS_FORM_UNION) {
      outer.declarator_type = form->get_KOS_defined_type();
      outer.declarator_head = head;
    }
    const uint32_t form_height = (prefix_height + 1 > height ? prefix_height + 1 : height) + 1;
    if (form_height > outer.height) outer.height = form_height;
    if (form_height > KOS_MAXIMUM_NESTING) return depth_fault(form);
    return true;
  }

  // The first node after the qualifier words.
  static KOS_Node *first_content(const std::vector<Item> &items) {
    static const char *const qualifiers[] = {"auto", "const", "extern", "register", "static"};
    for (const Item &item : items) {
      auto *token = dynamic_cast<KOS_Token *>(item.node);
      KOF_String *text = token ? token->get_KOS_token_string() : nullptr;
      bool qualifier = false;
      for (const char *word : qualifiers)
        if (text && text->length == std::strlen(word) && std::memcmp(text->characters, word, text->length) == 0)
          qualifier = true;
      if (!qualifier) return item.node;
    }
    return nullptr;
  }

  // A type word of a declaration's head: a type word or type name, a
  // reserved word, or the tag after "struct", "union" or "enum".
  static bool is_head_word(KOS_Node *node, KOS_Node *previous) {
    if (dynamic_cast<KOS_Type_Identifier *>(node) || dynamic_cast<KOS_Reserved_Word *>(node)) return true;
    auto *tag = dynamic_cast<KOS_Token *>(previous);
    return tag && dynamic_cast<KOS_Identifier *>(node) &&
           (tag->KOS_token_equals_bytes_length("struct", 6) || tag->KOS_token_equals_bytes_length("union", 5) ||
            tag->KOS_token_equals_bytes_length("enum", 4));
  }

  static bool is_comma(KOS_Node *node) {
    auto *token = dynamic_cast<KOS_Operator_Token *>(node);
    return token && token->KOS_token_equals_bytes_length(",", 1);
  }

  static bool is_function_call_form(KOS_Node *node) {
    auto *form = dynamic_cast<KOS_Form *>(node);
    return form && form->KOS_form_kind == KOS_FORM_FUNCTION_CALL;
  }

  static bool is_star(KOS_Node *node) {
    auto *token = dynamic_cast<KOS_Operator_Token *>(node);
    return token && token->KOS_token_equals_bytes_length("*", 1);
  }

  // A declaration: its head words, then each comma-separated declarator
  // ("*"s, the name, an optional initialiser), whose name is declared
  // before the declarator is reduced.
  bool end_declaration(Frame &frame, ZQ_Ref<KOS_Statement> &held, KOS_Node *terminator,
                       RTK_Type *preset_type = nullptr) {
    auto *declaration = static_cast<KOS_Type_Root_Declaration *>(held.get());
    std::vector<Item> items = std::move(frame.pending);
    frame.pending.clear();
    auto adopt = [&](KOS_Node *node) {
      node->KOS_parent = declaration;
      declaration->KOS_add_subnode(node);
    };
    size_t at = 0;
    KOS_Node *previous = nullptr;
    while (at < items.size() && is_head_word(items[at].node, previous)) {
      previous = items[at].node;
      adopt(items[at++].node);
    }
    // A first item of type words alone ("int, x;"): its comma goes with
    // the words, and the type-root parsing drops the item.
    if (!preset_type && at > 0 && at < items.size() && is_comma(items[at].node)) {
      items[at].node->KOS_syntax_kind = KOS_SK_COMMA_SEPARATOR;
      adopt(items[at++].node);
    }
    if (preset_type)
      declaration->KOS_base_type = preset_type;
    else
      declaration->KOS_parse_type_root();
    KOS_Directive_Block *scope = frame.members ? nullptr : enclosing_scope();
    uint32_t height = 1;
    bool ok = true;
    while (at < items.size()) {
      uint32_t depth = 0;
      while (at < items.size() && is_star(items[at].node)) {
        ++depth;
        adopt(items[at++].node);
      }
      std::vector<Item> run;
      while (at < items.size() && !is_comma(items[at].node)) run.push_back(items[at++]);
      // A function prototype ("int odd(int n)"): it declares no variable
      // and is not checked as a call; it registers the script's function
      // (so that functions can call each other before their bodies).
      if (depth == 0 && run.size() == 1 && is_function_call_form(run.front().node)) {
        if (scope && !dynamic_cast<KOS_Typedef_Declaration *>(declaration) &&
            !KOS_declare_function_prototype(context_, declaration->KOS_base_type, run.front().node) &&
            !(context_ && context_->continue_after_syntax_faults))
          ok = false;
        release_items(run);
      }
      if (!run.empty()) declaration->KOS_declare_symbol_depth_scope(run.front().node, depth, scope);
      if (ok && !reduce_operators(run, declaration, context_, at == items.size() ? terminator : nullptr)) ok = false;
      for (Item &item : run) {
        if (item.height > height) height = item.height;
        adopt(item.node);
      }
      if (at < items.size()) {
        KOS_Node *comma = items[at++].node;
        comma->KOS_syntax_kind = KOS_SK_COMMA_SEPARATOR;
        adopt(comma);
      }
    }
    if (ok && !declaration->KOS_register_declaration() && !(context_ && context_->continue_after_syntax_faults))
      ok = false;
    if (terminator) adopt(terminator);
    if (declaration->KOS_subnodes->length) {
      KOS_Node *first = node_at(declaration->KOS_subnodes, 0);
      KOS_Node *last = node_at(declaration->KOS_subnodes, declaration->KOS_subnodes->length - 1);
      declaration->KOS_source_start = first->KOS_source_start;
      declaration->KOS_source_length = last->KOS_source_start + last->KOS_source_length - first->KOS_source_start;
    }
    if (height + 1 > frame.height) frame.height = height + 1;
    if (!deliver(frame, held.take()) || !ok) return false;
    return declaration->KOS_finish_statement() || (context_ && context_->continue_after_syntax_faults);
  }

  // Groups the pending nodes (and the terminator, if any) into a statement.
  bool end_statement(Frame &frame, KOS_Node *terminator) {
    RTK_Type *declared_type = frame.declarator_type;
    KOS_Node *declared_head = frame.declarator_head;
    frame.declarator_type = nullptr;
    frame.declarator_head = nullptr;
    if (frame.pending.empty() && !terminator) return true;
    if (declared_type && !frame.pending.empty()) {
      // Declarators after a structure or union body.
      ZQ_Ref<KOS_Statement> statement(KOS_Statement::KOS_new_statement_for_head_parent(declared_head, frame.container));
      auto *declaration = dynamic_cast<KOS_Type_Root_Declaration *>(statement.get());
      if (declaration && declaration->KOS_splits_declarators()) {
        statement->KOS_termination_mode = terminator ? KOS_TERMINATION_SEMICOLON : KOS_TERMINATION_NONE;
        return end_declaration(frame, statement, terminator, declared_type);
      }
    }
    KOS_Node *head = frame.pending.empty() ? nullptr : first_content(frame.pending);
    ZQ_Ref<KOS_Statement> statement(KOS_Statement::KOS_new_statement_for_head_parent(head, frame.container));
    statement->KOS_termination_mode = terminator ? KOS_TERMINATION_SEMICOLON : KOS_TERMINATION_NONE;
    if (auto *declaration = dynamic_cast<KOS_Type_Root_Declaration *>(statement.get());
        declaration && declaration->KOS_splits_declarators())
      return end_declaration(frame, statement, terminator);
    if (!reduce_operators(frame.pending, statement.get(), context_, terminator)) {
      if (terminator) terminator->KOF_release();
      return false;
    }
    uint32_t height = 0;
    for (Item &item : frame.pending) {
      item.node->KOS_parent = statement.get();
      statement->KOS_add_subnode(item.node);
      if (item.height > height) height = item.height;
    }
    frame.pending.clear();
    if (terminator) {
      terminator->KOS_parent = statement.get();
      statement->KOS_add_subnode(terminator);
    }
    KOS_Node *first = node_at(statement->KOS_subnodes, 0);
    KOS_Node *last = node_at(statement->KOS_subnodes, statement->KOS_subnodes->length - 1);
    statement->KOS_source_start = first->KOS_source_start;
    statement->KOS_source_length = last->KOS_source_start + last->KOS_source_length - first->KOS_source_start;
    KOS_Statement *made = statement.take();
    if (height + 1 > frame.height) frame.height = height + 1;
    if (!deliver(frame, made)) return false;
    return made->KOS_finish_statement() || (context_ && context_->continue_after_syntax_faults);
  }
};


}  // namespace

bool build_tree(KOS_Expression *top, const char *base, uint32_t length) {
  Builder builder(top, base, length);
  return builder.run();
}

}  // namespace kos_build
