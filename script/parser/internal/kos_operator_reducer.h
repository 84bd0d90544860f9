// Operator reduction: the nodes of one run (a statement, a parenthesis's
// content, a declarator, an argument) folded into operation nodes by
// precedence, level 16 down to 1, levels 2, 3 and 14 right to left;
// operands keep their place. Each item carries the nesting height of the
// subtree it heads, so that the builder keeps every tree within
// KOS_MAXIMUM_NESTING without recursing.
//
// The small node tests here are shared by the builder
// (kos_expression_builder.cpp) and the container classes
// (kos_expression.cpp, kos_statement.cpp, kos_expression_run.cpp).
#pragma once

#include <cstdint>
#include <vector>

class KOF_Object_Array;
class KOM_Context_State;
class KOS_Node;
class KOS_Node_Protocol;

namespace kos_build {

inline constexpr char depth_fault[] = "Nesting deeper than 256 levels.";

// A node of the tree under construction, with the nesting height of the
// subtree it heads.
struct Item {
  KOS_Node *node;
  uint32_t height;
};

KOS_Node *node_at(KOF_Object_Array *array, uint32_t i);
bool is_operator_token(KOS_Node *node);
bool is_terminator(KOS_Node *node);
bool is_grouping(KOS_Node *node);
// A parenthesised type name, "(int)": the cast, a prefix operator whose
// operation takes the parentheses and the operand after them.
bool is_cast(KOS_Node *node);
// Operator tokens and casts: the nodes reduction folds into operations.
bool is_operator(KOS_Node *node);
void release_items(std::vector<Item> &items);
// Whether the list starts with the reserved word ("goto", "do").
bool starts_with_word(KOF_Object_Array *nodes, const char *word);

// Reduces the run in place; whatever happens, every node stays in `items`
// (the caller owns them). NO after the first fault. `terminator`, when the
// run is a statement's last before its ";": an operator at the end that
// lacks its right operand reports the statement truncated.
bool reduce_operators(std::vector<Item> &items, KOS_Node_Protocol *parent, KOM_Context_State *context,
                      KOS_Node *terminator = nullptr);
// The same from the level down to 1.
bool reduce_operators_from(std::vector<Item> &items, uint32_t top_level, KOS_Node_Protocol *parent,
                           KOM_Context_State *context, KOS_Node *terminator = nullptr);
// Reduces each comma-separated argument on its own; the commas stay
// between them as separators.
bool reduce_arguments(std::vector<Item> &items, KOS_Node_Protocol *parent, KOM_Context_State *context);

}  // namespace kos_build
