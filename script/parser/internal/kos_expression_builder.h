// The expression builder: program text into a tree, in one pass over the
// tokens with a stack of open frames (blocks, parentheses, sends,
// directive blocks) rather than recursion, so that deep text cannot
// exhaust the stack. Each frame gathers the current statement's nodes;
// a closing separator or a statement end hands them to the operator
// reducer (kos_operator_reducer.h) and the finished unit to the frame
// below, where a waiting form or label may take it as its body.
#pragma once

#include <cstdint>

class KOS_Expression;

namespace kos_build {

// Builds the tree for text [base, base + length) under `top`; NO after the
// first hard fault (nodes made so far stay in place).
bool build_tree(KOS_Expression *top, const char *base, uint32_t length);

}  // namespace kos_build
