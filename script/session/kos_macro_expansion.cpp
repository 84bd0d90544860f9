// Macro expansion over nodes: a macro call holds a run of text as tokens
// (white space and comments kept as fillers), groups each use of a
// function-like macro with its arguments, substitutes parameters and
// writes the preprocessed text. Definitions are found in the context's
// current preprocessor.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_type.h"
#include "script/parser/kos_scanner.h"
#include "script/session/kos_preprocessor.h"

#include <vector>

// The engine's guard against a macro expanding inside its own expansion.
struct KOS_Macro_Expansion_Guard {
  // A false answer means the definition may not be entered now, and then end() must not be called:
  // both callers in this code pair end() with a begin() that succeeded.
  static bool begin(KOS_Preprocessor *engine, const KOS_Define_Statement *definition) {
    return engine->macro_expansion_begin(definition);
  }
  static void end(KOS_Preprocessor *engine) { engine->macro_expansion_end(); }
  // Whether the definition may be expanded now.
  static bool allows(KOS_Preprocessor *engine, const KOS_Define_Statement *definition) {
    // Only a probe: the mark is set and taken off at once. The real expansion sets its own mark in
    // macro_expansion_write_body, which would be refused if this one were still in place.
    if (!engine || !definition || !begin(engine, definition)) return false;
    end(engine);
    return true;
  }
};

namespace {

// Null without a context, or when its preprocessor is of another class. The callers then treat no
// name as a macro.
KOS_Preprocessor *macro_expansion_engine(KOM_Context_State *context) {
  return context ? dynamic_cast<KOS_Preprocessor *>(context->preprocessor) : nullptr;
}

// An index past the end gives null, as does an element that is no node. The helpers below take
// null, so the scans can look one position ahead without a length check.
KOS_Node *macro_expansion_node(KOF_Object_Array *nodes, uint32_t i) {
  return i < nodes->length ? dynamic_cast<KOS_Node *>(static_cast<ZQ_Root *>(nodes->elements[i])) : nullptr;
}

bool macro_expansion_is_filler(KOS_Node *node) { return dynamic_cast<KOS_Filler_Token *>(node) != nullptr; }

// +1 an opening bracket of any kind, -1 a closing one, else 0.
int macro_expansion_bracket(KOS_Node *node) {
  // Only a token of exactly one character counts, so a bracket inside a string constant or a
  // comment is not seen. The three kinds share one count, which makes the comma in "F(a[1, 2])" a
  // nested one that splits nothing.
  auto *token = dynamic_cast<KOS_Token *>(node);
  if (!token || macro_expansion_is_filler(node) || !token->KOS_source_text || token->KOS_source_text->length != 1)
    return 0;
  switch (token->KOS_source_text->characters[0]) {
    case '(': case '[': case '{': return 1;
    case ')': case ']': case '}': return -1;
    default: return 0;
  }
}

bool macro_expansion_is_comma(KOS_Node *node) {
  auto *token = dynamic_cast<KOS_Token *>(node);
  return token && !macro_expansion_is_filler(node) && token->KOS_source_text && token->KOS_source_text->length == 1 &&
         token->KOS_source_text->characters[0] == ',';
}

bool macro_expansion_starts_name(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

// The definition in force for a name (a marked name as the alias
// database writes it); nil when none.
KOS_Define_Statement *macro_expansion_definition(KOS_Preprocessor *engine, KOM_Context_State *context,
                                                 const char *characters, uint32_t length, uint32_t token_class) {
  // Numbers and punctuation are turned away by their first character, before any lookup. The
  // length test comes first because characters[0] is read next.
  if (!engine || !length || !macro_expansion_starts_name(characters[0])) return nullptr;
  KOS_Define_Statement *definition = engine->KOS_definition_named_length(characters, length);
  // A template identifier gets a second lookup under the alias database's spelling. The rewriting
  // is done on a copy, so the caller's text stays as it was.
  if (!definition && token_class == KOS_TC_TEMPLATE_IDENTIFIER && context && context->alias_database) {
    ZQ_Ref<KOF_String> name((new KOF_String)->KOF_string_init_with_elements_count(characters, length));
    context->alias_database->KOS_expand_template_text(name.get());
    definition = engine->KOS_definition_named_length(name->characters, name->length);
  }
  return definition;
}

// Looks the name up afresh at each call instead of keeping the result in the token, so grouping
// and writing both go by the definition in force at that moment. Null, or a node that is no token,
// has none.
KOS_Define_Statement *macro_expansion_definition_of(KOS_Node *node) {
  auto *token = dynamic_cast<KOS_Token *>(node);
  if (!token || !token->KOS_token_string) return nullptr;
  KOF_String *name = token->KOS_token_string;
  return macro_expansion_definition(macro_expansion_engine(token->KOS_context), token->KOS_context, name->characters,
                                    name->length, token->KOS_token_class);
}

void macro_expansion_fault(KOM_Context_State *context, const char *message, uint32_t severity, KOS_Node_Protocol *node,
                           ZQ_Root *object, const char *selector) {
  KOM_compiler_fault(context, message, severity, node, object, KOF_selector_from_name(selector));
}

// The text as written without white space at either side.
KOF_String *macro_expansion_trimmed_text(KOS_Node *node) {
  // The caller owns the answer and has to release it. The untrimmed text can go only after the
  // copy is made, as a and b point into it. An argument written " a + b " gives "a + b", and one
  // of white space alone gives an empty string.
  KOF_String *text = (new KOF_String)->KOF_init_with_capacity(32);
  node->KOS_write_straight_text(text);
  const char *a = text->characters, *b = a + text->length;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (a < b && blank(*a)) ++a;
  while (b > a && blank(b[-1])) --b;
  KOF_String *trimmed = (new KOF_String)->KOF_string_init_with_elements_count(a, uint32_t(b - a));
  text->KOF_release();
  return trimmed;
}

}  // namespace

// ---- Tokens ----

uint8_t KOS_Macro_Call::KOS_tokenize_macro_text(KOF_String *text) {
  // Cuts the text into child nodes in written order, with nothing dropped: white space and unknown
  // characters become fillers. With MAX defined, "MAX(a, 2)" becomes a KOS_PP_Token for MAX, then
  // "(", "a", ",", a filler, "2" and ")". No text counts as success; 0 is answered only when a
  // filler cannot be formed.
  if (!text || !text->characters) return 1;
  KOS_Preprocessor *engine = macro_expansion_engine(KOS_context);
  const char *base = text->characters, *p = base, *end = base + text->length;
  auto keep_as_filler = [this](const char *a, const char *b) {
    ZQ_Ref<KOF_String> piece((new KOF_String)->KOF_string_init_with_elements_count(a, uint32_t(b - a)));
    return KOS_add_filler_token()->KOS_form_node_from_string(piece.get()) != 0;
  };
  while (p < end) {
    uint32_t white = 1;
    const char *q = KOS_skip_white_and_comments(p, end, &white);
    if (q > p) {
      if (!keep_as_filler(p, q)) return 0;
      p = q;
      continue;
    }
    uint32_t kind = KOS_SK_UNKNOWN, token_class = KOS_TC_UNRECOGNISED;
    q = KOS_scan_token(p, end, &kind, &token_class);
    // Takes one character when the scanner finds no token or does not advance, so that p moves on
    // in each pass and the loop ends.
    if (!q || q <= p) q = p + 1;
    KOS_Node *token = nullptr;
    // A name counts as a macro only if it is defined at this moment. The class KOS_PP_Token
    // records that: KOS_expand_macro_calls looks for calls at such nodes alone, and they write
    // their expansion instead of their own text.
    if (macro_expansion_definition(engine, KOS_context, p, uint32_t(q - p), token_class)) {
      auto *name = new KOS_PP_Token;
      name->KOS_init_with_parent(this);
      ZQ_Ref<KOF_String> piece((new KOF_String)->KOF_string_init_with_elements_count(p, uint32_t(q - p)));
      name->KOS_form_node_from_string(piece.get());
      // Later lookups start from KOS_token_string, so it gets the alias database's spelling here
      // too.
      if (token_class == KOS_TC_TEMPLATE_IDENTIFIER && KOS_context && KOS_context->alias_database)
        KOS_context->alias_database->KOS_expand_template_text(name->KOS_token_string);
      KOS_adopt_node(name);
      token = name;
    } else if (token_class != KOS_TC_UNRECOGNISED) {
      token = KOS_new_token_for_text(this, KOS_context, base, p, q, kind, token_class);
      if (token) KOS_adopt_node(token);
    }
    // Text that forms no token of the language is kept as written.
    if (!token && !keep_as_filler(p, q)) return 0;
    p = q;
  }
  return 1;
}

// ---- Calls ----

void KOS_Macro_Call::KOS_expand_macro_calls() {
  // Folds each call, from name to closing bracket, into one node. The list shrinks while it is
  // walked: after a fold, position i holds the call and the next pass goes on behind it. Calls
  // nested in the arguments are not folded here; their text is put into the macro's body first,
  // and the body is then searched by this same method.
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    KOS_Node *name = macro_expansion_node(KOS_subnodes, i);
    if (!dynamic_cast<KOS_PP_Token *>(name)) continue;
    KOS_Define_Statement *definition = macro_expansion_definition_of(name);
    // Other macros take no arguments, so their names stay as they are and a "(" after them is
    // ordinary text.
    if (!definition || definition->KOS_macro_kind != 1) continue;
    // The "(" may only be preceded by white space and comments.
    uint32_t j = i + 1;
    while (j < KOS_subnodes->length && macro_expansion_is_filler(macro_expansion_node(KOS_subnodes, j))) ++j;
    uint32_t close = 0;
    bool closed = false;
    if (j < KOS_subnodes->length && macro_expansion_bracket(macro_expansion_node(KOS_subnodes, j)) > 0) {
      // The count starts at 0 and the opening bracket itself raises it to 1. In "F(a, (b))" it
      // runs 1, 2, 1, 0, and the last ")" is the close.
      int depth = 0;
      for (uint32_t k = j; k < KOS_subnodes->length && !closed; ++k) {
        const int bracket = macro_expansion_bracket(macro_expansion_node(KOS_subnodes, k));
        if (bracket > 0) ++depth;
        if (bracket < 0 && --depth == 0) {
          close = k;
          closed = true;
        }
      }
    }
    // Also reached when no bracket follows the name at all. The name stays a lone KOS_PP_Token,
    // which writes the macro's body with no parameter replaced.
    if (!closed) {
      macro_expansion_fault(
          KOS_context,
          "Encountered an unterminated complex macro argument list. Will treat macro name as a simple macro.",
          KOM_SEVERITY_ALGORITHM_ERROR, name, this, "KOS_expand_macro_calls");
      continue;
    }
    auto *call = new KOS_Macro_Call_With_Arguments;
    call->KOS_init_with_parent(this);
    // The nodes from i to close, both included, move under the call. This has to come before
    // KOS_split_arguments, which works on the call's own nodes and expects the name first and the
    // closing bracket last.
    KOS_replace_nodes_with_from_to(call, i, close);
    call->KOS_split_arguments();
  }
}

// Wraps the nodes of each argument in a KOS_Macro_Call. For "F (a, b)" the nodes are F, filler,
// "(", a, ",", filler, b, ")": open is 2, first 3 and end 7, which gives the ranges [3, 4) and [5,
// 7). The filler before b stays in its argument and is trimmed at substitution.
uint8_t KOS_Macro_Call_With_Arguments::KOS_split_arguments() {
  KOS_arguments->length = 0;
  KOS_argument_count = 0;
  KOF_Object_Array *nodes = KOS_subnodes;
  uint32_t open = macro_expansion_is_filler(macro_expansion_node(nodes, 0)) ? 2 : 1;
  if (macro_expansion_is_filler(macro_expansion_node(nodes, open))) ++open;
  if (nodes->length < 2 || open + 1 >= nodes->length) return 1;
  const uint32_t first = open + 1, end = nodes->length - 1;  // [first, end) between the parentheses
  // The arguments' ranges, [start, stop) each.
  std::vector<std::pair<uint32_t, uint32_t>> ranges;
  uint32_t start = first;
  // Starts at 1 because the opening parenthesis lies before first. Only commas at depth 1 separate
  // arguments, so "F((a, b))" has one.
  int depth = 1;
  bool only_white = true;
  uint8_t answer = 1;
  for (uint32_t k = first; k < end; ++k) {
    KOS_Node *node = macro_expansion_node(nodes, k);
    depth += macro_expansion_bracket(node);
    // A closing bracket before the last node ends the scan. The arguments found so far are kept,
    // the last one is made empty and the answer is 0.
    if (depth == 0) {
      macro_expansion_fault(KOS_context, "Macro call does not end on balanced parenthesis.", KOM_SEVERITY_CRITICAL,
                            node, this, "KOS_split_arguments");
      answer = 0;
      break;
    }
    if (depth == 1 && macro_expansion_is_comma(node)) {
      // Marks the comma as a separator between arguments, without a value type, and no longer an
      // operator of an expression. It stays in the list between the argument nodes, so the call
      // can still be written as it was.
      node->KOS_syntax_kind = KOS_SK_COMMA_SEPARATOR;
      if (auto *token = dynamic_cast<KOS_Token *>(node)) token->KOS_token_class = KOS_TC_STATEMENT_TERMINATOR;
      node->KOS_type = RTK_type_none;
      ranges.emplace_back(start, k);
      start = k + 1;
      only_white = false;
      continue;
    }
    only_white = only_white && macro_expansion_is_filler(node);
  }
  // "F()" and "F( )" have no argument.
  if (!ranges.empty() || !only_white) ranges.emplace_back(start, answer ? end : start);
  // From the last argument back, so the earlier positions stay valid.
  std::vector<KOS_Macro_Call *> arguments(ranges.size(), nullptr);
  // Replacing several nodes by one shifts all that follow. With [3, 4) and [5, 7), doing the first
  // range last leaves position 5 true when it is used.
  for (size_t r = ranges.size(); r-- > 0;) {
    auto *argument = new KOS_Macro_Call;
    argument->KOS_init_with_parent(this);
    // The replacing call takes an inclusive end, hence the - 1. An empty range has no node to
    // replace, so an empty argument is inserted: "F(,)" gives two arguments without nodes.
    if (ranges[r].second > ranges[r].first) {
      KOS_replace_nodes_with_from_to(argument, ranges[r].first, ranges[r].second - 1);
    } else {
      nodes->KOF_object_array_insert_element_at_index(argument, ranges[r].first);
    }
    arguments[r] = argument;
  }
  // Filled in source order although the nodes were made back to front, because substitution pairs
  // parameters and arguments by position.
  for (KOS_Macro_Call *argument : arguments) KOS_arguments->KOF_object_array_append_element(argument);
  KOS_argument_count = uint32_t(arguments.size());
  return answer;
}

// Replaces the parameter names among this call's direct children by the text of their arguments.
// It has to run before KOS_expand_macro_calls, so that macro uses brought in by an argument are
// grouped and expanded with the rest of the body.
void KOS_Macro_Call::KOS_substitute_parameters_arguments(KOF_Object_Array *parameters, KOF_Object_Array *arguments) {
  if (!parameters || !arguments) return;
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    auto *token = dynamic_cast<KOS_Token *>(macro_expansion_node(KOS_subnodes, i));
    if (!token || macro_expansion_is_filler(token) || !token->KOS_token_string || !token->KOS_token_string->length ||
        !macro_expansion_starts_name(token->KOS_token_string->characters[0]))
      continue;
    uint32_t position = 0;
    bool found = false;
    // The step ++position still runs after a match, so the parameter's index is position - 1: a
    // match at index 0 leaves the loop with position 1.
    for (; position < parameters->length && !found; ++position) {
      auto *parameter = dynamic_cast<KOS_Token *>(static_cast<ZQ_Root *>(parameters->elements[position]));
      found = parameter && parameter->KOS_token_equals_string(token->KOS_token_string);
    }
    // A parameter without its argument stays as written.
    if (!found || position - 1 >= arguments->length) continue;
    auto *argument = dynamic_cast<KOS_Node *>(static_cast<ZQ_Root *>(arguments->elements[position - 1]));
    if (!argument) continue;
    // The argument is written out and tokenised again for each use of the parameter, so "x * x"
    // gets two separate sets of nodes and the call keeps its own.
    ZQ_Ref<KOF_String> text(macro_expansion_trimmed_text(argument));
    ZQ_Ref<KOS_Macro_Call> piece(new KOS_Macro_Call);
    piece->KOS_init_with_parent(this);
    piece->KOS_tokenize_macro_text(text.get());
    // The argument's tokens take the parameter's place.
    KOF_Object_Array *inserted = piece->KOS_subnodes;
    const uint32_t count = inserted->length;
    // The token leaves the list before its reference is given up, and is not touched after that.
    KOS_subnodes->KOF_remove_element_at_index(i);
    token->KOF_release();
    for (uint32_t k = 0; k < count; ++k) {
      auto *node = dynamic_cast<KOS_Node *>(static_cast<ZQ_Root *>(inserted->elements[k]));
      // The nodes were made under the temporary piece, which goes away at the end of this pass, so
      // parent and depth must be set to their new place.
      node->KOS_parent = this;
      node->KOS_depth = KOS_depth + 1;
      KOS_subnodes->KOF_object_array_insert_element_at_index(node, i + k);
    }
    // Hands the nodes over: with its list emptied, the piece no longer holds nodes that now belong
    // to this call.
    inserted->length = 0;
    // With i = 2 and three tokens inserted, i becomes 4 and the loop goes on at 5. With i = 0 and
    // none inserted, the unsigned wrap and the loop's ++i lead back to 0, where the next token now
    // stands. Searching the inserted tokens would replace an argument that happens to be spelled
    // like another parameter.
    i = i + count - 1;  // the inserted tokens are not searched again (wraps for an empty argument)
  }
}

// ---- Writing ----

void KOS_Macro_Call::KOS_write_preprocessed_text(KOF_String *output) {
  if (!output) return;
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i)
    if (KOS_Node *node = macro_expansion_node(KOS_subnodes, i)) node->KOS_write_preprocessed_text(output);
}

// Writes the expansion in place of the whole call. The first child must be the macro's name, as
// KOS_expand_macro_calls leaves it.
void KOS_Macro_Call_With_Arguments::KOS_write_preprocessed_text(KOF_String *output) {
  if (!output) return;
  if (!KOS_subnodes->length) {
    macro_expansion_fault(KOS_context, "Macro call does not have any nodes.", KOM_SEVERITY_ALGORITHM_ERROR, this, this,
                          "KOS_write_preprocessed_text:");
    return;
  }
  KOS_Node *name = macro_expansion_node(KOS_subnodes, 0);
  KOS_Define_Statement *definition = macro_expansion_definition_of(name);
  KOS_Preprocessor *engine = macro_expansion_engine(KOS_context);
  if (KOS_Macro_Expansion_Guard::allows(engine, definition)) {
    definition->KOS_write_expansion_for_call(output, this);
    return;
  }
  // No definition now, or this macro inside its own expansion: the name
  // as written, the rest expanded.
  auto *token = dynamic_cast<KOS_Token *>(name);
  // The source text is used, not the token string, which may have been changed to the alias
  // database's spelling.
  if (token && token->KOS_source_text) output->KOF_append_characters_length(token->KOS_source_text->characters, token->KOS_source_text->length);
  for (uint32_t i = 1; i < KOS_subnodes->length; ++i)
    if (KOS_Node *node = macro_expansion_node(KOS_subnodes, i)) node->KOS_write_preprocessed_text(output);
}

// Reached for a macro without arguments and for a function-like name whose call could not be
// grouped. If the definition is gone or is being expanded already, the name is written as it
// stands, which ends a recursion such as a body that contains its own name.
void KOS_PP_Token::KOS_write_preprocessed_text(KOF_String *output) {
  if (!output) return;
  KOS_Define_Statement *definition = macro_expansion_definition_of(this);
  KOS_Preprocessor *engine = macro_expansion_engine(KOS_context);
  if (KOS_Macro_Expansion_Guard::allows(engine, definition)) {
    definition->KOS_write_expansion(output);
    return;
  }
  if (KOS_source_text) output->KOF_append_characters_length(KOS_source_text->characters, KOS_source_text->length);
}

// ---- Expansions ----

namespace {

// The body tokenised by a new root call, prepared by `prepare`, expanded
// and written, while the definition is marked as being expanded.
template <class Prepare>
void macro_expansion_write_body(KOS_Define_Statement *definition, KOF_String *output, Prepare prepare) {
  // The order is fixed: tokenise, let prepare put in the arguments, group the calls, write.
  // Writing expands the macros met in the body through this same function, so expansions nest,
  // each with its definition marked.
  KOM_Context_State *context = definition->KOS_context;
  KOS_Preprocessor *engine = macro_expansion_engine(context);
  KOF_String *body = definition->get_KOS_body();
  // A macro with an empty body expands to nothing, without a report.
  if (!engine || !body || !body->length) return;
  // The limit is tested against what the output holds already, before this body is added. Past it
  // the expansion is reported and left out.
  if (output->length > KOS_MAXIMUM_TEXT_LENGTH) {
    macro_expansion_fault(context, "Macro expansion too long.", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, definition,
                          "KOS_write_expansion:");
    return;
  }
  // From here to end() there must be no early return, or the definition would stay marked and its
  // later uses would be written unexpanded.
  if (!KOS_Macro_Expansion_Guard::begin(engine, definition)) return;
  ZQ_Ref<KOS_Macro_Call> call(new KOS_Macro_Call);
  call->KOS_init_with_context(context);
  call->KOS_tokenize_macro_text(body);
  prepare(call.get());
  call->KOS_expand_macro_calls();
  call->KOS_write_preprocessed_text(output);
  KOS_Macro_Expansion_Guard::end(engine);
}

}  // namespace

void KOS_Define_Statement::KOS_write_expansion(KOF_String *output) {
  if (!output || !KOS_symbol) return;
  macro_expansion_write_body(this, output, [](KOS_Macro_Call *) {});
}

void KOS_Define_Statement::KOS_write_expansion_for_call(KOF_String *output, KOS_Macro_Call_With_Arguments *call) {
  if (!output || !KOS_symbol) return;
  auto *function_like = dynamic_cast<KOS_Macro_Definition_With_Arguments *>(this);
  // The definition is looked up again at writing time and may no longer be function-like. Its body
  // is then written without looking at the arguments.
  if (!function_like || !call) {
    KOS_write_expansion(output);
    return;
  }
  const uint32_t given = call->get_KOS_argument_count(), wanted = function_like->get_KOS_argument_count();
  // Too many arguments are reported and the expansion goes on: substitution looks only at
  // positions that have a parameter, so the surplus is dropped. Two parameters called as "F(1)"
  // fall short, and the call is written out unchanged.
  if (given != wanted) {
    macro_expansion_fault(KOS_context,
                          "There is a mismatch in the number of arguments between a macro call and a macro definition",
                          KOM_SEVERITY_ALGORITHM_ERROR, KOS_symbol, this, "KOS_write_expansion:for_call:");
    if (given < wanted) {
      // Refused: the use stays as written.
      call->KOS_write_straight_text(output);
      return;
    }
  }
  KOF_Object_Array *parameters = function_like->get_KOS_arguments();
  KOF_Object_Array *arguments = call->get_KOS_arguments();
  // The lists are borrowed from the definition and the call. That is enough, because the lambda
  // runs before macro_expansion_write_body returns.
  macro_expansion_write_body(this, output, [parameters, arguments](KOS_Macro_Call *body) {
    body->KOS_substitute_parameters_arguments(parameters, arguments);
  });
}
