// Expressions: the containers program text is built into. An expression
// turns its text into a tree in four passes (tokenising, block scan,
// statement grouping, operator reduction by precedence), then checks the
// tree once; evaluation walks it without building anything.
//
//   KOS_Expression                 container; owns its subnodes
//     KOS_Block                    "( ... )" (an operand) and "{ ... }"
//       KOS_Directive_Block        "@@class ... @@end": a declaration scope
//     KOS_Block_Attributes         its attribute list
//     KOS_Statement                one statement, terminated by ";" or not
//
// Nesting is bounded: blocks, parentheses and operations together nest at
// most KOS_MAXIMUM_NESTING deep. Deeper text fails with one compiler fault
// ("Nesting deeper than 256 levels."); building keeps its own stack, and
// every walk over a built tree (checks, evaluation, release) is therefore
// bounded by the same depth.
//
// Files: the containers' state, checks, look-ups and text
// (kos_expression.cpp); the builder's steps as operations of their own,
// the comma elements of blocks, the scopes' look-ups and the block tables
// (kos_expression_steps.cpp); statements and the statement factory
// (kos_statement.cpp); the execution walks (kos_expression_run.cpp); the
// builder that turns text into the tree (internal/kos_expression_builder.cpp)
// and the operator reducer it hands each run to
// (internal/kos_operator_reducer.cpp).
#pragma once

#include "foundation/collections/kof_object_array.h"
#include "script/parser/kos_node.h"
#include "script/parser/kos_scanner.h"

class KOS_Storage_Frame;

constexpr uint32_t KOS_MAXIMUM_NESTING = 256;
// Texts longer than this are refused before any work (one compiler fault).
constexpr uint32_t KOS_MAXIMUM_TEXT_LENGTH = 16u * 1024u * 1024u;
// The largest storage frame of one scope.
constexpr uint32_t KOS_MAXIMUM_FRAME_SIZE = 1024u * 1024u;

// A node pointer read again from its field, where a run has just compared
// it with the equal pointer reached through lists (volatile: the compiler
// would otherwise hand on that one, several dependent loads later).
template <class T>
inline T *KOS_node_as_held(T *const &field) {
  return *static_cast<T *const volatile *>(&field);
}

// Checks a node and, when it is an operation (which checks only itself),
// its operands, down the tree; with the context's tolerance it goes on
// past a failing part.
bool KOS_verify_subtree(KOS_Node *node, KOM_Context_State *context);

// How a statement ended.
enum KOS_Termination_Mode : uint32_t {
  KOS_TERMINATION_NONE = 0,       // the text ended without ";"
  KOS_TERMINATION_LABEL = 1,      // a label's ":"
  KOS_TERMINATION_SEMICOLON = 2,  // ";"
  KOS_TERMINATION_BRACE = 3,      // a brace block
};

// What kind of container an expression is.
enum KOS_Expression_Category : uint32_t {
  KOS_EXPRESSION_PLAIN = 1,
  KOS_EXPRESSION_BLOCK = 2,
  KOS_EXPRESSION_DEFINE = 3,  // "#define" and type-root declarations
  KOS_EXPRESSION_METHOD_DECLARATION = 4,
  KOS_EXPRESSION_STATEMENT = 5,
  KOS_EXPRESSION_BLOCK_ATTRIBUTES = 6,
  KOS_EXPRESSION_FORM = 7,
  KOS_EXPRESSION_OPERATION = 8,
  KOS_EXPRESSION_METHOD_ARGUMENT = 9,
  KOS_EXPRESSION_DECLARATION_ELEMENT = 10,
  KOS_EXPRESSION_MACRO_CALL = 11,
  KOS_EXPRESSION_DECLARATION_STATEMENT = 12,
};

// How a block's content is split at commas: the class of each element.
enum KOS_Comma_Separation : uint32_t {
  KOS_COMMA_NONE = 0,                   // not split
  KOS_COMMA_EXPRESSIONS = 1,            // KOS_Expression
  KOS_COMMA_STATEMENTS = 2,             // KOS_Statement
  KOS_COMMA_ACCESSORS = 3,              // KOS_Accessor_Synthesizer
  KOS_COMMA_DECLARATION_STATEMENTS = 4, // KOS_Declaration_Statement
  KOS_COMMA_ATTRIBUTE_ITEMS = 5,        // KOS_Statement_Variant
};

extern "C" {
// The separators every expression recognises (19 entries), and those of
// documentation text, where only "@@" separators count (3 entries).
const KOS_Block_Table *KOS_default_block_table();
const KOS_Block_Table *KOS_documentation_block_table();
}

class KOS_Statement;

class KOS_Expression : public KOS_Node {
  ZQ_DECLARE_CLASS(KOS_Expression)

  KOF_Object_Array *KOS_subnodes = nullptr;  // owned; releases its subnodes
  uint32_t KOS_expression_category = KOS_EXPRESSION_PLAIN;
  uint32_t KOS_leading_skip = 0;   // subnodes at the front the passes leave alone
  uint32_t KOS_trailing_skip = 0;  // and at the end
  uint32_t KOS_cursor = 0;         // the subnode being executed or written
  uint32_t KOS_statement_mode = 0;  // colon state while one statement is tokenised
  const KOS_Block_Table *KOS_block_table = nullptr;  // nil: the default table
  uint32_t KOS_opening_length = 0;  // blocks: the separators' lengths
  uint32_t KOS_closing_length = 0;

  KOS_Expression *KOS_init_with_context(KOM_Context_State *context) override;
  // Under the parent at the given depth, adopting the nodes (not
  // retained), then forms recognised and operators reduced (their
  // answers not kept).
  KOS_Expression *KOS_init_with_parent_depth_nodes(KOS_Node_Protocol *parent, uint32_t depth, KOF_Object_Array *nodes);
  void KOS_add_subnode(KOS_Node_Protocol *node) override;
  KOF_Object_Array *get_KOS_subnodes() override { return KOS_subnodes; }
  // Builds the tree from the text, then checks it: YES when both succeed.
  uint8_t KOS_parse_string(KOF_String *text) override;
  // Builds the tree (the four passes) under this expression.
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  uint8_t KOS_resolve_type() override;
  uint8_t KOS_verify_node() override;
  // Evaluates the subnodes in order; the last one's value stays in the
  // register. Stops at the first that fails.
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  ZQ_Root *KOS_find_declaration(KOF_String *name) override;
  KOS_Node_Protocol *KOS_symbol_named_by_node(KOS_Node_Protocol *node) override;
  KOF_String *KOS_normal_form_string() override;
  KOF_String *get_KOS_normal_form() { return KOS_normal_form_string(); }
  void KOS_write_source_text(KOF_String *output) override;
  // The subnodes' straight, interface (implementation) texts, spaced as
  // the source text is.
  void KOS_write_straight_text(KOF_String *output) override;
  // The HTML documentation: the subnodes' documentation in order (plain
  // statements and tokens write none).
  void KOS_write_documentation(KOF_String *output) override;
  void KOS_write_interface_text(KOF_String *output) override;
  void KOS_write_implementation_text(KOF_String *output) override;
  void KOS_write_trace(KOF_String *output) override;
  uint32_t get_KOS_leading_spacing() override;
  uint32_t get_KOS_trailing_spacing() override;

  // ---- The builder's steps (kos_expression_steps.cpp) ----
  // The language's name of KOS_parse_string: builds, then checks.
  uint8_t KOS_parse_text(KOF_String *text) { return KOS_parse_string(text); }
  // Tokens for the text, appended (no statements, blocks or declaration
  // modes); NO only when a comment cannot be kept.
  uint8_t KOS_tokenize_text(KOF_String *text);
  // The text as a flat token sequence under the node (KOS_tokenize_text).
  uint8_t KOS_form_tokens(KOF_String *text) { return KOS_tokenize_text(text); }
  // Tokens for one run of text between blocks, statements grouped at each
  // ";": the new statement start, or -1.
  int32_t KOS_tokenize_run_statement_start(KOF_String *run, int32_t statement_start);
  // A token of the class for the text, appended; nil when none forms.
  KOS_Node *KOS_add_token_of_class_text(uint32_t token_class, KOF_String *text);
  // Empty tokens of each kind, appended, for the caller to form.
  KOS_Node *KOS_add_operator_token();
  KOS_Node *KOS_add_terminator_token();
  KOS_Node *KOS_add_grouping_token();
  KOS_Node *KOS_add_filler_token();
  // Tree editing: the moved nodes get this (or the container) as parent
  // and depth + 1; nothing is retained or released.
  void KOS_adopt_nodes(KOF_Object_Array *nodes);
  void KOS_adopt_node(KOS_Node_Protocol *node);
  // The container adopts subnodes first..last, which leave this one.
  void KOS_move_nodes_to_from_to(KOS_Expression *container, uint32_t first, uint32_t last);
  // The same, and the container takes their place.
  void KOS_replace_nodes_with_from_to(KOS_Expression *container, uint32_t first, uint32_t last);
  // Groups subnodes start..last into statements at each one that ends a
  // statement: the new start, or -1.
  int32_t KOS_split_statements_from_to(int32_t start, int32_t last);
  // A statement under this expression holding the nodes, reduced; nil
  // (the nodes untouched) when a step fails.
  KOS_Statement *KOS_statement_for_nodes(KOF_Object_Array *nodes);
  // The statement recogniser's name for the same, on a run of tokens.
  KOS_Statement *KOS_statement_for_tokens(KOF_Object_Array *tokens) { return KOS_statement_for_nodes(tokens); }
  // Hooks of the passes.
  virtual uint32_t KOS_consume_after_opening(uint32_t position) { (void)position; return 0; }
  virtual uint8_t KOS_prepare_reduction() { return 1; }
  // Folds the content (between the skips) into operations, level 16 down
  // to 1.
  virtual uint8_t KOS_reduce_operators();
  uint8_t KOS_reduce_from_level(uint32_t level);
  // An operation of the kind under this expression adopting the nodes;
  // nil with the factory's report.
  KOS_Node *KOS_operation_adopting_nodes_kind(KOF_Object_Array *nodes, uint32_t kind);
  virtual void KOS_after_reduction() {}
  virtual uint8_t KOS_finish_node() { return 1; }
  // Builds the pending text, once; YES when there is none.
  uint8_t KOS_parse_pending_text();
  KOF_String *get_KOS_pending_text() const { return pending_text_; }
  void set_KOS_pending_text(KOF_String *text);
  // Searches.
  KOS_Node *KOS_first_nonfiller_subnode();
  KOS_Node *get_KOS_first_element() { return KOS_first_nonfiller_subnode(); }
  // Appends the declaration statements among the subnodes (and inside
  // their groups), in order, to the array.
  void KOS_collect_declarations_into(KOF_Object_Array *declarations);
  KOS_Node *KOS_last_nonfiller_subnode();
  KOS_Node *KOS_nonfiller_subnode_at(uint32_t n);
  // The node after the first word-like token with this text (from the
  // leading skip on), stepping over one filler; nil when absent.
  KOS_Node *KOS_node_after_keyword_length(const char *characters, uint32_t length);
  // A block subnode of the kind, else the first found in a container
  // subnode.
  KOS_Node *KOS_block_of_kind(uint32_t kind);
  // Block selection (kos_block_classes.cpp): a new block for the table
  // entry, of the class the statement's nodes (start, count) and the
  // current scope's declaration mode choose, appended with the text as
  // its pending text; nil (reported) when none can be made.
  KOS_Node *KOS_block_for_entry_start_count_text(uint32_t entry, uint32_t start, uint32_t count, KOF_String *text);
  // Form recognition over the subnodes as they stand
  // (kos_form_recognition.cpp): heads and bodies are joined into forms
  // (a name before an argument list is a call, a keyword before its
  // parenthesis and block a control form, ...). KOS_recognize_forms runs
  // over the content between the skips; NO only when a step fails.
  uint8_t KOS_recognize_forms();
  uint8_t KOS_recognize_forms_from_to(uint32_t first, uint32_t last);
  // One form from prefix start P, head H and the body at B: the form that
  // replaced the run (its length in *count), or nil.
  KOS_Node *KOS_try_form_from_head_body_at_body_count(uint32_t prefix_start, uint32_t head, uint32_t body_at,
                                                      KOS_Node *body, uint32_t *count);
  uint32_t get_KOS_expression_category() const { return KOS_expression_category; }
  uint32_t get_KOS_leading_skip() const { return KOS_leading_skip; }
  uint32_t get_KOS_trailing_skip() const { return KOS_trailing_skip; }
  uint32_t get_KOS_cursor() const { return KOS_cursor; }
  uint32_t get_KOS_statement_mode() const { return KOS_statement_mode; }
  const KOS_Block_Table *get_KOS_block_table() const { return KOS_block_table ? KOS_block_table : KOS_default_block_table(); }
  void set_KOS_block_table(const KOS_Block_Table *table) { KOS_block_table = table; }
  uint32_t get_KOS_opening_length() const { return KOS_opening_length; }
  void set_KOS_opening_length(uint32_t value) { KOS_opening_length = value; }
  uint32_t get_KOS_closing_length() const { return KOS_closing_length; }
  void set_KOS_closing_length(uint32_t value) { KOS_closing_length = value; }

 protected:
  ~KOS_Expression() override;
  // Each subnode through `writer`, with the source text's blanks between.
  void write_subnodes(KOF_String *output, void (KOS_Node::*writer)(KOF_String *));

 private:
  KOF_String *pending_text_ = nullptr;  // owned
  KOF_String *normal_form = nullptr;    // owned cache
};

// "( ... )" holds one reduced operand between its grouping tokens and
// evaluates to it; "{ ... }" holds statements.
class KOS_Block_Attributes;
class KOS_Node_Variant_A;

class KOS_Block : public KOS_Expression {
  ZQ_DECLARE_CLASS(KOS_Block)

  uint8_t KOS_is_parenthesis = 0;
  // The length of the "( ... )" attribute list right after the opening
  // separator in the block's text (blanks and comments before it
  // included), 0 when there is none.
  uint32_t KOS_attribute_text_length = 0;

  // The head of a block directive (KOS_Node_Variant_A, owned): what stands
  // between the directive word and the body. Nil when the block has none.
  KOS_Node_Variant_A *KOS_head = nullptr;

  KOS_Block *KOS_init_with_context(KOM_Context_State *context) override;
  KOS_Node_Variant_A *get_KOS_head() const { return KOS_head; }
  // Once a directive block's head is complete: its attribute list and the
  // tokens after the directive word (up to the first node of another
  // kind) are gathered into the head; they stay subnodes, where the
  // translators write them. No head when there are none.
  void KOS_gather_head();
  // Adds one node to the head, which is made on first use.
  void KOS_add_to_head(KOS_Node *node);
  // Measures the attribute list in the block's whole text (the opening
  // separator first, KOS_opening_length long).
  void KOS_note_block_text(KOF_String *text);
  uint32_t get_KOS_attribute_text_length() const { return KOS_attribute_text_length; }
  // Blocks are form bodies; the "@@" directive blocks are not.
  uint8_t KOS_can_be_form_body() override { return 1; }
  uint8_t KOS_resolve_type() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // The operand between the parentheses; nil for a brace block.
  KOS_Node *KOS_inner_node();
  // Parentheses around an lvalue store into it.
  uint8_t KOS_update_value_with_thread(XBI_Context *thread) override;
  // A brace block's statements run: [first, end) of the subnodes, found
  // as a run finds them.
  void statement_range(uint32_t *first, uint32_t *end);
  // Blocks whose body is raw text ("@@documentation"): the attribute
  // list's text as written ("(...)", may be empty) and the body's text.
  // A plain block keeps neither.
  virtual void KOS_take_raw_text(KOF_String *attributes, KOF_String *text);
  uint8_t get_KOS_is_parenthesis() const { return KOS_is_parenthesis; }
  void set_KOS_is_parenthesis(uint8_t value) { KOS_is_parenthesis = value; }

  // Comma elements: with a separation type, the content is split at each
  // "," into elements of the type's class before reduction, the commas
  // staying between them as separators.
  uint32_t KOS_comma_separation_type = KOS_COMMA_NONE;
  uint32_t KOS_block_kind = 0;
  uint8_t KOS_prepare_reduction() override;
  // An element of the separation type's class holding the nodes, reduced
  // and finished; nil (the nodes untouched) when it cannot be made.
  KOS_Expression *KOS_element_for_nodes(KOF_Object_Array *nodes);
  // The item node of a list of elements (KOS_element_for_nodes:).
  KOS_Expression *KOS_make_item(KOF_Object_Array *elements) { return KOS_element_for_nodes(elements); }
  // With comma elements: the opening token, the elements with ", " for
  // each separator, the closing token; otherwise as any expression.
  void KOS_write_source_text(KOF_String *output) override;
  void KOS_write_interface_text(KOF_String *output) override;
  void KOS_write_implementation_text(KOF_String *output) override;
  uint32_t get_KOS_comma_separation_type() const { return KOS_comma_separation_type; }
  void set_KOS_comma_separation_type(uint32_t value) { KOS_comma_separation_type = value; }
  uint32_t get_KOS_block_kind() const { return KOS_block_kind; }
  void set_KOS_block_kind(uint32_t value) { KOS_block_kind = value; }
  // A new block under the parent with the text as its pending text
  // (kos_block_classes.cpp; each concrete block class has its own).
  static KOS_Block *KOS_block_with_parent_text(KOS_Expression *parent, KOF_String *text);
  // Its attribute list ("(...)" after the opening word), nil when none.
  KOS_Expression *KOS_attribute_list();
  KOS_Expression *get_KOS_attribute_list() { return KOS_attribute_list(); }
  // A new, empty attribute list under the block, appended as its next
  // subnode (the block's attribute list from then on).
  KOS_Block_Attributes *KOS_attribute_prefix_node();
  // Puts the list in place of the block's attribute list (after the
  // opening token when it has none); nil removes it.
  void set_KOS_attribute_list(KOS_Expression *list);
  // The value an attribute list gives the keyword: this block's, else
  // the nearest enclosing block's that has one; nil when none does.
  KOS_Node_Protocol *KOS_attribute_value_for_keyword(KOF_String *keyword);
  // The decoded attribute list the block keeps of its list (the session's
  // blocks decode theirs); nil for a plain block.
  virtual KOS_Node_Protocol *KOS_decoded_attribute_list() { return nullptr; }
  // Along this block and its enclosing blocks, the first decoded list
  // that gives one: the access (0 private, 1 protected, 2 public; -1 when
  // none does) and the collection value node (nil when none does).
  int32_t get_KOS_access();
  KOS_Node_Protocol *get_KOS_collection();
  // Documentation queries, answered by the documentation blocks among the
  // subnodes (the first that answers): by description and encoding, by
  // description, the default (overview) one and by variable name.
  virtual KOS_Node *KOS_find_documentation_with(KOF_String *description, KOF_String *encoding);
  virtual KOS_Node *KOS_find_documentation(KOF_String *description);
  virtual KOS_Node *KOS_find_default_documentation();
  virtual KOS_Node *KOS_find_documentation_named(KOF_String *name);

 protected:
  ~KOS_Block() override;

 private:
  void write_comma_separated(KOF_String *output, void (KOS_Node::*writer)(KOF_String *), ZQ_Selector operation);
  // What evaluation runs, found once (valid while the subnode list keeps
  // its length and, for parentheses, the operand at its place).
  KOS_Node_Protocol *run_node_ = nullptr;
  uint32_t run_index_ = 0;
  uint32_t run_end_ = 0;  // a brace block runs [run_index_, run_end_)
  uint32_t run_length_ = UINT32_MAX;
};

// A declaration scope ("@@class ... @@end"). It lists the declarations
// made in it (not retained: they are nodes of the tree) and answers the
// symbol look-ups of identifiers, continuing in the enclosing scope; its
// variables live in one storage frame, allocated once their sizes are
// reserved. Its class name and superclass name are the first two names
// outside its attribute list.
class KOS_Directive_Block : public KOS_Block {
  ZQ_DECLARE_CLASS(KOS_Directive_Block)

  uint32_t KOS_declaration_mode = 2;  // 0 statement start, 1 statement scope, 2 declaring, 3 typedef, 4 method
  uint32_t KOS_declaration_phase = 0;
  uint32_t KOS_default_mode = 2;
  uint32_t KOS_frame_size = 0;
  KOS_Storage_Frame *KOS_frame = nullptr;  // owned; nil until allocated
  KOS_Directive_Block *KOS_enclosing_directive_block = nullptr;  // not retained
  KOF_Object_Array *KOS_declarations = nullptr;  // not retaining
  KOS_Node *KOS_class_name_token = nullptr;       // in the subnodes
  KOS_Node *KOS_superclass_name_token = nullptr;  // in the subnodes
  KOS_Node_Protocol *superclass_declaration = nullptr;  // not retained
  uint8_t KOS_head_done = 0;  // the builder has passed the head
  uint8_t KOS_method_flag = 0;                    // set by method declarations
  KOF_Object_Array *KOS_labels = nullptr;         // not retaining

  KOS_Directive_Block *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_can_be_form_body() override { return 0; }
  // The builder's passes. While the head is read each token after the
  // attribute list is offered here: YES keeps it in the head (a plain
  // directive block keeps everything as written), NO ends the head and the
  // token starts the body, which is grouped into statements. Then the head
  // is complete, and at "@@end" the block is closed.
  virtual uint8_t KOS_head_wants_token(KOS_Node *token);
  virtual void KOS_head_complete();
  virtual void KOS_block_closed();
  // Asked once the head is complete: YES makes the builder pass over the
  // body as text, up to the matching "@@end", without building any of it
  // (a package read before).
  virtual uint8_t KOS_skips_body() { return 0; }
  // Whether declarations inside are its own (a variables block's belong
  // to the enclosing scope).
  virtual uint8_t KOS_is_scope() { return 1; }
  // Whether "+" and "-" at a statement start begin method prototypes.
  virtual uint8_t KOS_accepts_method_prototypes() { return 0; }
  uint8_t KOS_is_declaration() override { return 1; }
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override { return 1; }
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // Notes the class name and superclass name tokens.
  void KOS_note_names();
  KOS_Node_Protocol *get_KOS_class_name_token() override { return KOS_class_name_token; }
  KOS_Node_Protocol *get_KOS_superclass_name_token() override { return KOS_superclass_name_token; }
  void set_KOS_superclass_declaration(KOS_Node_Protocol *declaration) override {
    superclass_declaration = declaration;
  }
  // Declarations: a declaration answers its name node (KOS_name_node).
  void KOS_add_declaration(KOS_Node_Protocol *declaration);
  void KOS_remove_declarations() override;
  // The declaration named like the node's token string, here or in an
  // enclosing scope; nil when none.
  KOS_Node_Protocol *KOS_symbol_named_by_node(KOS_Node_Protocol *node) override;
  KOS_Node_Protocol *KOS_variable_named(KOF_String *name) override;
  // Reserves `size` bytes aligned to `alignment` (a power of two up to 16)
  // in the frame and answers their offset; 0xFFFFFFFF once the frame is
  // allocated, or past the frame limit (1 MB).
  uint32_t KOS_reserve_storage(uint32_t size, uint32_t alignment);
  // Reserves storage for a declared variable, growing the frame when it
  // is already made; 0xFFFFFFFF past the frame limit.
  uint32_t KOS_declare_storage(uint32_t size, uint32_t alignment);
  // Allocates the zeroed frame of the reserved size (once).
  KOS_Storage_Frame *KOS_allocate_frame();
  KOS_Storage_Frame *get_KOS_symbol_storage() override { return KOS_frame; }
  KOS_Storage_Frame *get_KOS_frame_storage() const { return KOS_frame; }
  // Takes the frame (retained; the one held before is released); its
  // size becomes the reserved size.
  void set_KOS_frame_storage(KOS_Storage_Frame *frame);
  // The reserved size; refused (left as it is) once the frame is made.
  void set_KOS_frame_size(uint32_t size);
  void KOS_reset_declaration_mode() { KOS_declaration_mode = KOS_default_mode; KOS_declaration_phase = 0; }
  // Look-ups through this scope's declarations, then the enclosing
  // scopes': the declaration that knows the identifier (the name), as
  // itself; the one for the identifier removed from its list.
  KOS_Node_Protocol *KOS_declaring_node_of(KOS_Node_Protocol *identifier);
  KOS_Node_Protocol *KOS_declaring_node_named(KOF_String *name);
  KOS_Node_Protocol *KOS_take_declaration_of(KOS_Node_Protocol *identifier);
  KOS_Node_Protocol *KOS_symbol_named(KOF_String *name);
  void KOS_remove_declaration(KOS_Node_Protocol *declaration);
  void KOS_add_label(KOS_Node_Protocol *label);
  KOF_Object_Array *get_KOS_labels() const { return KOS_labels; }
  uint32_t get_KOS_frame_size() const { return KOS_frame_size; }
  KOS_Directive_Block *get_KOS_enclosing_scope() const { return KOS_enclosing_directive_block; }
  void set_KOS_enclosing_scope(KOS_Directive_Block *scope) { KOS_enclosing_directive_block = scope; }
  uint8_t get_KOS_method_flag() const { return KOS_method_flag; }
  void set_KOS_method_flag(uint8_t value) { KOS_method_flag = value; }
  ZQ_Root *KOS_find_declaration(KOF_String *name) override;
  KOF_String *KOS_template_class_name() override;
  uint32_t get_KOS_declaration_mode() override { return KOS_declaration_mode; }
  uint32_t get_KOS_declaration_phase() override { return KOS_declaration_phase; }
  void set_KOS_declaration_mode(uint32_t value) { KOS_declaration_mode = value; }
  void set_KOS_declaration_phase(uint32_t value) { KOS_declaration_phase = value; }

 protected:
  ~KOS_Directive_Block() override;
};

// "{ ... }" of statements: a scope. A name declared inside hides the
// enclosing one within the block only; look-ups while it is built and
// checked start here and go on outwards. It runs its statements as a
// plain brace block does.
class KOS_Compound_Block : public KOS_Directive_Block {
  ZQ_DECLARE_CLASS(KOS_Compound_Block)
  KOS_Compound_Block *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_can_be_form_body() override { return 1; }
  uint8_t KOS_is_declaration() override { return 0; }
  uint8_t KOS_resolve_type() override { return KOS_Block::KOS_resolve_type(); }
  // The content's checks, with this block the context's current scope.
  uint8_t KOS_verify_node() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override {
    return KOS_Block::KOS_execute_node_with_thread(thread);
  }
  // The body of a function the script defines: its parameters'
  // declarations (built when the body opened, so their names are this
  // block's; owned, not subnodes: the body's text stays as written) and
  // the function's record (retained).
  KOS_Expression *KOS_parameter_declarations = nullptr;
  ZQ_Root *KOS_function_record = nullptr;

 protected:
  ~KOS_Compound_Block() override;
};

// The parenthesised attribute list after a directive word, as written
// ("(access = public, collection = KOF)"); the session decodes it.
class KOS_Block_Attributes : public KOS_Expression {
  ZQ_DECLARE_CLASS(KOS_Block_Attributes)
  KOS_Block_Attributes *KOS_init_with_context(KOM_Context_State *context) override;
  // "keyword = value" answers the value node, a bare keyword itself.
  KOS_Node_Protocol *KOS_value_node_for_keyword(KOF_String *keyword) override;
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override { return 1; }
  uint8_t KOS_execute_node_with_thread(XBI_Context *) override { return 1; }
};

class KOS_Statement : public KOS_Expression {
  ZQ_DECLARE_CLASS(KOS_Statement)

  uint32_t KOS_termination_mode = KOS_TERMINATION_NONE;
  // The class the statement factory chose when that class is not loaded
  // (this statement stands in for it); nil otherwise.
  const char *KOS_missing_class_name = nullptr;

  KOS_Statement *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_is_statement_part() override { return 1; }
  // Statements that read their own text (method headers): the builder
  // hands them the text of their range rather than reduced nodes.
  virtual uint8_t KOS_reads_own_text() { return 0; }
  // A header that reads its own text and heads a braces body (a method
  // header): the builder hands it the body's scope as the body opens, so
  // that the body's statements find the names the header brings (its
  // arguments); the definition takes them out again when it goes.
  virtual void KOS_register_declarations_in(KOS_Node_Protocol *) {}
  virtual void KOS_unregister_declarations_from(KOS_Node_Protocol *) {}
  // Run by the builder once the statement holds its nodes (declarations
  // declare their names here, so later statements find them).
  virtual uint8_t KOS_finish_statement() { return 1; }
  // Declarations: the builder splits them at commas and hands over their
  // names before each declarator is reduced.
  virtual uint8_t KOS_splits_declarators() { return 0; }
  // The termination check, then the subnodes' checks.
  uint8_t KOS_verify_node() override;
  // Evaluates its one significant node; an empty statement does nothing.
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // The termination check alone: at most one significant node; a
  // statement ended by a brace block holds the block alone ("Extraneous
  // nodes in unnamed scope statement." otherwise, naming the last node).
  uint8_t KOS_check_termination();
  uint32_t get_KOS_termination_mode() const { return KOS_termination_mode; }
  void set_KOS_termination_mode(uint32_t value) { KOS_termination_mode = value; }

  // The statement factory: a new statement under the parent for the
  // statement's nodes (before reduction). The head picks the class:
  // "return" "KOS_Return_Statement", "typedef" "KOS_Typedef_Declaration",
  // "@@line" "KOS_Translation_Statement", "else" "KOS_Else_Form", "enum",
  // "struct", "union" or a type name "KOS_Accessor_Synthesizer"; anything
  // else a plain statement. A chosen class that is not loaded gets a plain
  // statement standing in for it, whose check sends the need-to-overload
  // report and fails. The last node gives the termination mode: ";" 2, a
  // brace block (block kind 20) 3, anything else 0; a range ended by a
  // brace block is a plain statement (an unnamed scope) unless a
  // translation form heads it.
  static KOS_Statement *KOS_new_statement_for_nodes_parent(KOF_Object_Array *nodes, KOS_Node_Protocol *parent);
  // The same for the statement's head node alone.
  static KOS_Statement *KOS_new_statement_for_head_parent(KOS_Node *head, KOS_Node_Protocol *parent);
  // The class name the factory chooses for a head node; nil for a plain
  // statement.
  static const char *KOS_statement_class_name_for_head(KOS_Node *head);

  // The node a run evaluates (nil: an empty statement), decided as a run
  // decides; `plain` NO when a run does something else ("goto", "do", a
  // class that is not loaded).
  inline KOS_Node_Protocol *run_target(bool *plain);

 private:
  // What evaluation runs, decided once from the subnodes (decided again
  // when the list changes length or head): "goto", "do", or the one
  // significant node (nil: an empty statement).
  enum Run_Plan : uint8_t { RUN_UNDECIDED, RUN_NOTHING, RUN_DO, RUN_NODE };
  KOS_Node_Protocol *run_node_ = nullptr;
  ZQ_Root *run_head_ = nullptr;
  uint32_t run_length_ = UINT32_MAX;
  Run_Plan run_plan_ = RUN_UNDECIDED;
  // When the node is a plain expression of one subnode, that subnode, run
  // in its place while the expression still holds it alone.
  KOS_Expression *run_expression_ = nullptr;
  KOS_Node_Protocol *run_inner_ = nullptr;
  void decide_run_plan();
};

// (Inline: a host evaluating one statement many times asks it each run.)
inline KOS_Node_Protocol *KOS_Statement::run_target(bool *plain) {
  *plain = false;
  if (KOS_missing_class_name) return nullptr;
  // A plan of one node, its list as it was when decided, takes the
  // straight way; anything else is decided again first.
  const KOF_Object_Array *list = KOS_subnodes;
  const uint32_t length = list->length;
  if (run_plan_ != RUN_NODE || length != run_length_ || (length && list->elements[0] != run_head_)) [[unlikely]] {
    if (run_plan_ == RUN_UNDECIDED || length != run_length_ || (length && list->elements[0] != run_head_))
      decide_run_plan();
    if (run_plan_ != RUN_NODE) return nullptr;
  }
  *plain = true;
  // (The node answered as held here, not as the lists lead to it.)
  if (run_inner_) {
    const KOF_Object_Array *list = run_expression_->KOS_subnodes;
    if (list->length == 1 && list->elements[0] == run_inner_) return KOS_node_as_held(run_inner_);
  }
  return KOS_node_as_held(run_node_);
}

// One item "keyword = value" of an attribute list: keyword look-ups go to
// its first significant node (the associate operation once reduced); an
// empty item answers 0 and nil.
class KOS_Statement_Variant : public KOS_Statement {
  ZQ_DECLARE_CLASS(KOS_Statement_Variant)
  KOS_Statement_Variant *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_choice_for_keyword(KOF_String *keyword) override;
  KOS_Node_Protocol *KOS_value_node_for_keyword(KOF_String *keyword) override;
  // The first node that is not a filler or terminator; nil when none.
  KOS_Node *KOS_first_significant_subnode();
};

// A new, formed token under the parent for the scanned text [p, q) of
// `base` (kind and token class as the scanner answered them); nil, with a
// compiler fault, when the text forms no token.
KOS_Node *KOS_new_token_for_text(KOS_Node_Protocol *parent, KOM_Context_State *context, const char *base,
                                 const char *p, const char *q, uint32_t kind, uint32_t token_class);

extern "C" {
void KOS_expression_class_setup(uint32_t mode);
void KOS_block_class_setup(uint32_t mode);
void KOS_directive_block_class_setup(uint32_t mode);
void KOS_block_attributes_class_setup(uint32_t mode);
void KOS_compound_block_class_setup(uint32_t mode);
void KOS_statement_class_setup(uint32_t mode);
void KOS_statement_variant_class_setup(uint32_t mode);
}
