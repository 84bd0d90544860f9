// The syntax-kind table: one record per kind that a syntax node carries
// (operands 0 to 5, operators 6 to 51, other node kinds 52 to 62), with the
// precedence, text, grouping and span that operator reduction reads.
#pragma once

#include <cstdint>

enum KOS_Syntax_Kind : uint32_t {
  KOS_SK_IDENTIFIER = 0,
  KOS_SK_CONSTANTS = 1,
  KOS_SK_SUBSCRIPT = 2,
  KOS_SK_CALL = 3,
  KOS_SK_PARENTHESES = 4,
  KOS_SK_MESSAGE = 5,
  KOS_SK_DIRECT_SELECT = 6,
  KOS_SK_INDIRECT_SELECT = 7,
  KOS_SK_POST_DECREMENT = 8,
  KOS_SK_POST_INCREMENT = 9,
  KOS_SK_PRE_DECREMENT = 10,
  KOS_SK_PRE_INCREMENT = 11,
  KOS_SK_BITWISE_NOT = 12,
  KOS_SK_LOGICAL_NOT = 13,
  KOS_SK_ARITHMETIC_NEGATE = 14,
  KOS_SK_ADDRESS_OF = 15,
  KOS_SK_INDIRECTION = 16,
  KOS_SK_REMAINDER = 17,
  KOS_SK_DIVIDE = 18,
  KOS_SK_MULTIPLY = 19,
  KOS_SK_SUBTRACT = 20,
  KOS_SK_ADD = 21,
  KOS_SK_SHIFT_RIGHT = 22,
  KOS_SK_SHIFT_LEFT = 23,
  KOS_SK_GREATER_THAN = 24,
  KOS_SK_LESS_THAN = 25,
  KOS_SK_GREATER_EQUAL = 26,
  KOS_SK_LESS_EQUAL = 27,
  KOS_SK_NOT_EQUAL = 28,
  KOS_SK_EQUALS = 29,
  KOS_SK_BITWISE_AND = 30,
  KOS_SK_BITWISE_XOR = 31,
  KOS_SK_BITWISE_OR = 32,
  KOS_SK_LOGICAL_AND = 33,
  KOS_SK_LOGICAL_OR = 34,
  KOS_SK_CONDITIONAL_ELSE = 35,
  KOS_SK_CONDITIONAL = 36,
  KOS_SK_ASSIGN = 37,
  KOS_SK_ASSIGN_ADD = 38,
  KOS_SK_ASSIGN_SUBTRACT = 39,
  KOS_SK_ASSIGN_MULTIPLY = 40,
  KOS_SK_ASSIGN_DIVIDE = 41,
  KOS_SK_ASSIGN_REMAINDER = 42,
  KOS_SK_ASSIGN_BITWISE_OR = 43,
  KOS_SK_ASSIGN_BITWISE_XOR = 44,
  KOS_SK_ASSIGN_BITWISE_AND = 45,
  KOS_SK_ASSIGN_SHIFT_RIGHT = 46,
  KOS_SK_ASSIGN_SHIFT_LEFT = 47,
  KOS_SK_COMMA_OPERATOR = 48,
  KOS_SK_TYPE_CAST = 49,
  KOS_SK_SIZE_OF = 50,
  KOS_SK_ASSOCIATE = 51,
  KOS_SK_CUSTOM = 52,
  KOS_SK_ROOT = 53,
  KOS_SK_FILLER = 54,
  KOS_SK_DELIMITER = 55,
  KOS_SK_COMPLEX = 56,
  KOS_SK_GROUPING = 57,
  KOS_SK_STATEMENT_TERMINATOR = 58,
  KOS_SK_COMMA_SEPARATOR = 59,
  KOS_SK_METHOD_SEPARATOR = 60,
  KOS_SK_LABEL_TERMINATOR = 61,
  KOS_SK_UNKNOWN = 62,
};

constexpr uint32_t KOS_SYNTAX_KIND_COUNT = 63;
// The operator texts the scanner matches: codes 6 to 48.
constexpr uint32_t KOS_FIRST_SCANNED_OPERATOR = 6;
constexpr uint32_t KOS_LAST_SCANNED_OPERATOR = 48;

// Grouping direction of an operator kind.
enum KOS_Grouping : uint32_t {
  KOS_GROUPING_NONE = 0,
  KOS_GROUPING_RIGHT_TO_LEFT = 1,
  KOS_GROUPING_LEFT_TO_RIGHT = 2,
};

struct KOS_Syntax_Kind_Record {
  uint32_t precedence;       // 16 binds tightest, 1 loosest, 0 non-operator
  const char *text;          // the operator as written ("" for none)
  uint32_t text_length;
  uint32_t grouping;         // KOS_Grouping
  uint32_t span;             // operands: 0 none, 1 unary, 2 binary, 3 ternary
  const char *name;          // printed in node dumps
  uint32_t decided_by_text;  // 0: the text also names another kind
  uint32_t last_field;       // 100 in every record; not read
};

extern "C" const KOS_Syntax_Kind_Record KOS_syntax_kind_table[KOS_SYNTAX_KIND_COUNT];

// The record of a kind; the "Unknown" record for a code out of range.
const KOS_Syntax_Kind_Record &KOS_syntax_kind_record(uint32_t kind);
