// The preprocessor engine, its directive statements and macro expansion.
#include "script/session/kos_preprocessor.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_scanner.h"
#include "script/session/kom_directive_search.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Runs "#" directives over source text and writes the result to an output string: kept text with
// its macros expanded, dropped branches left out, and pass-through lines wrapped in "@@pass" and
// "@@end". KOS_Preprocessor walks the text from directive to directive; each line goes to
// KOS_process_directive_line, which either changes state itself or makes an autoreleased
// KOS_Preprocessor_Statement whose output text the loop appends. Conditions reach the engine
// through KOS_push_if and the KOS_apply_ methods, which keep two parallel skip stacks; definitions
// go into one table that expansion reads. Text before a directive must be expanded before that
// directive runs, because the directive may change the table or the skip state.
struct Preprocessor_Keyword {
  const char *word;
  uint32_t length;
};

// The position in this table is what KOS_directive_keyword_index answers, and callers compare it
// with the KOS_DIRECTIVE_ constants, so a word can be added or moved only together with those
// constants. Each number is the length of its word and is used for the comparison without a
// terminator.
const Preprocessor_Keyword k_preprocessor_keywords[] = {
    {"define", 6}, {"depends", 7}, {"elif", 4},     {"else", 4},  {"endif", 5},
    {"endpass", 7}, {"error", 5},  {"if", 2},       {"import", 6}, {"include", 7},
    {"language", 8}, {"pass", 4},  {"undef", 5},    {"warning", 7},
};

// A line feed is left out on purpose: it ends a directive line, so a loop that skips blanks must
// not run past it. preprocessor_trim tests for it separately.
bool preprocessor_is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

bool preprocessor_starts_name(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

void preprocessor_fault(KOM_Context_State *context, const char *message, uint32_t severity, KOS_Node_Protocol *node,
                        ZQ_Root *object, const char *selector) {
  KOM_compiler_fault(context, message, severity, node, object, KOF_selector_from_name(selector));
}

void preprocessor_append(KOF_String *output, const char *characters, size_t length) {
  if (output && length) output->KOF_append_characters_length(characters, uint32_t(length));
}

void preprocessor_append(KOF_String *output, const char *text) { preprocessor_append(output, text, std::strlen(text)); }

// [start, end) without white space at either side.
void preprocessor_trim(const char **start, const char **end) {
  while (*start < *end && (preprocessor_is_blank(**start) || **start == '\n')) ++*start;
  while (*end > *start && (preprocessor_is_blank((*end)[-1]) || (*end)[-1] == '\n')) --*end;
}

// Answers nil both for an index past the end and for an element that is no KOS_Node, so callers
// can probe positions such as 1, 2 or 3 without checking the length first.
KOS_Node *preprocessor_node_at(KOF_Object_Array *nodes, uint32_t i) {
  return i < nodes->length ? dynamic_cast<KOS_Node *>(static_cast<ZQ_Root *>(nodes->elements[i])) : nullptr;
}

bool preprocessor_is_filler(KOS_Node *node) { return node && node->KOS_syntax_kind == KOS_SK_FILLER; }

// Words of the language (reserved words, type words, keywords, directive words) count as
// identifiers here, because a macro name may be spelled like one of them. The test of the first
// character then turns away tokens of these classes that do not start like a name.
bool preprocessor_is_identifier(KOS_Node *node) {
  auto *token = dynamic_cast<KOS_Token *>(node);
  if (!token) return false;
  const uint32_t c = token->KOS_token_class;
  KOF_String *s = token->KOS_token_string;
  return (c == KOS_TC_IDENTIFIER || c == KOS_TC_RESERVED || c == KOS_TC_TYPE_WORD || c == KOS_TC_TEMPLATE_IDENTIFIER ||
          c == KOS_TC_KEYWORD || c == KOS_TC_DIRECTIVE_WORD) &&
         s && s->length && preprocessor_starts_name(s->characters[0]);
}

// The line feed that ends a directive line: one inside a block comment
// does not; a string or character constant ends at the line's end (an
// apostrophe in "#error don't" does not swallow the lines after it).
const char *preprocessor_line_end(const char *p, const char *end) {
  // Walks piece by piece, not simply to the next line feed, so that a comment spanning lines keeps
  // the directive going. Each step moves forward by at least one character, and the answer is the
  // line feed itself, not the character after it.
  while (p < end) {
    const char c = *p;
    if (c == '\n') return p;
    if (c == '/' && p + 1 < end && p[1] == '*') {
      const char *close = p + 2;
      while (close + 1 < end && !(close[0] == '*' && close[1] == '/')) ++close;
      // An unclosed comment takes the rest of the text into the directive line, so the answer is
      // then the end of the text.
      p = close + 1 < end ? close + 2 : end;
      continue;
    }
    if (c == '/' && p + 1 < end && p[1] == '/') {
      while (p < end && *p != '\n') ++p;
      return p;
    }
    if (c == '"' || c == '\'') {
      // A backslash takes the next character with it, so an escaped quote does not close the
      // constant. A backslash directly before a line feed is stepped over alone, which leaves the
      // line feed to be found as the line's end.
      ++p;
      while (p < end && *p != c && *p != '\n') p += (*p == '\\' && p + 1 < end && p[1] != '\n') ? 2 : 1;
      if (p < end && *p == c) ++p;
      continue;
    }
    ++p;
  }
  return end;
}

}  // namespace

// Accepts the line with or without its "#" and with blanks after it. A word matches only when no
// word character follows, so in "# ifdef X" the entry "if" is refused because "d" comes next, and
// the answer is KOS_DIRECTIVE_UNKNOWN.
extern "C" int32_t KOS_directive_keyword_index(const char *start, const char *end) {
  const char *p = start;
  if (p < end && *p == '#') ++p;
  while (p < end && preprocessor_is_blank(*p)) ++p;
  int32_t index = 0;
  for (const Preprocessor_Keyword &keyword : k_preprocessor_keywords) {
    // The remaining length is tested first, so the memcmp and the look at the character after the
    // word stay inside the line. A keyword that ends exactly at the end of the line matches
    // without reading further.
    if (uint32_t(end - p) >= keyword.length && std::memcmp(p, keyword.word, keyword.length) == 0 &&
        (p + keyword.length == end || !KOS_is_word_character(p[keyword.length])))
      return index;
    ++index;
  }
  return KOS_DIRECTIVE_UNKNOWN;
}

// The whole name must match, in the same case: "OBJC" gives KOS_LANGUAGE_OBJC, while "objc" or
// "OBJC2" gives KOS_LANGUAGE_UNKNOWN. The characters need no terminator, since the length is
// compared before the bytes.
extern "C" int32_t KOS_source_language_code(const char *characters, uint32_t length) {
  struct Language { const char *name; int32_t code; };
  static const Language languages[] = {{"OBJC", KOS_LANGUAGE_OBJC}, {"PREPROCESSOR", KOS_LANGUAGE_PREPROCESSOR},
                                       {"KOM", KOS_LANGUAGE_KOM}};
  for (const Language &language : languages)
    if (std::strlen(language.name) == length && std::memcmp(language.name, characters, length) == 0)
      return language.code;
  return KOS_LANGUAGE_UNKNOWN;
}

// ---- The engine ----

namespace {

// Together with std::equal_to<> this lets the table be searched with a std::string_view, so
// looking up a name in the middle of the source text builds no temporary std::string. Expansion
// does such a lookup for each name it meets.
struct Preprocessor_Name_Hash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

}  // namespace

// Each entry holds one reference to its definition, taken in KOS_register_definition and given
// back on redefinition, on #undef or in the engine's destructor. The table and KOS_macro_block
// must be changed together, or one would list a definition that the other has dropped.
struct KOS_Preprocessor::Definitions {
  // Owned definitions by name; the macro block lists the same ones.
  std::unordered_map<std::string, KOS_Define_Statement *, Preprocessor_Name_Hash, std::equal_to<>> by_name;
};

KOS_Preprocessor *KOS_Preprocessor::KOM_init_with_context(KOM_Context_State *context) {
  return KOS_init_preprocessor_with_context(context);
}

// The skip and pass states start afresh on each call, but the definition table and the macro block
// are made only when missing, so initialising the same object again keeps the macros defined so
// far.
KOS_Preprocessor *KOS_Preprocessor::KOS_init_preprocessor_with_context(KOM_Context_State *context) {
  KOM_Session_Part::KOM_init_with_context(context);
  KOS_preprocessor_class_setup(1);
  KOS_context = context;
  KOS_pass_state = KOS_PASS_NONE;
  KOS_skip_state = KOS_SKIP_NONE;
  // Both stacks start with one entry of 0 that belongs to no #if. A size of 1 therefore means that
  // no #if is open, and with a level open the entry below the top can be read without a further
  // check.
  KOS_own_skip_stack.assign(1, 0);
  KOS_effective_skip_stack.assign(1, 0);
  KOS_own_skip_stack.reserve(16);
  KOS_effective_skip_stack.reserve(16);
  if (!definitions_) definitions_ = new Definitions;
  if (!KOS_macro_block) {
    KOS_macro_block = new KOS_Directive_Block;
    KOS_macro_block->KOS_init_with_context(context);
  }
  return this;
}

KOS_Preprocessor::~KOS_Preprocessor() {
  if (definitions_) {
    // Deleting the map frees only its pointers, so the reference behind each entry has to be given
    // back first.
    for (auto &entry : definitions_->by_name) entry.second->KOF_release();
    delete definitions_;
  }
  ZQ_RELEASE(KOS_macro_block);
}

// Answers 1 when there is nothing to preprocess (no source, no output, or no directive in the
// text) and leaves the output untouched, so the caller can use the source as it is. Answers 0 when
// the text was run through the engine. A text without directives gets no macro expansion here,
// even when definitions are in force.
uint32_t KOS_Preprocessor::KOS_preprocess_text_into(KOF_String *source, KOF_String *output) {
  if (!source || !source->characters || !source->length || !output) return 1;
  const uint32_t position = KOM_find_directive(source->characters, source->length);
  if (position == 0xFFFFFFFFu) return 1;
  // The three context fields are saved and put back so that a run started while another is under
  // way on the same context returns that run's thread, block and preprocessor. They are restored
  // before the local thread reference ends, so the context is not left pointing to the thread of
  // this run.
  KOM_Session_Part *saved_thread = KOS_context ? KOS_context->execution_thread : nullptr;
  KOS_Node_Protocol *saved_block = KOS_context ? KOS_context->current_directive_block : nullptr;
  KOM_Session_Part *saved_preprocessor = KOS_context ? KOS_context->preprocessor : nullptr;
  ZQ_Ref<KOS_Preprocess_Thread> thread(new KOS_Preprocess_Thread);
  thread->KOM_init_with_context(KOS_context);
  if (KOS_context) {
    KOS_context->execution_thread = thread.get();
    KOS_context->current_directive_block = KOS_macro_block;
    KOS_context->preprocessor = this;
  }
  KOS_preprocess_text_into_from(source, output, position);
  if (KOS_context) {
    KOS_context->execution_thread = saved_thread;
    KOS_context->current_directive_block = saved_block;
    KOS_context->preprocessor = saved_preprocessor;
  }
  return 0;
}

// Two pointers drive the loop: `d` is the directive being handled and `r` the start of the text
// not yet written. Position is the offset of the first directive and is cut to the text's length.
// The skip stacks are reset because an #if left open by an earlier text must not drop part of this
// one, while the definitions stay.
uint32_t KOS_Preprocessor::KOS_preprocess_text_into_from(KOF_String *source, KOF_String *output, uint32_t position) {
  if (!source || !source->characters || !output) return 0;
  const char *s = source->characters;
  const char *end = s + source->length;
  KOS_skip_state = KOS_SKIP_NONE;
  KOS_own_skip_stack.assign(1, 0);
  KOS_effective_skip_stack.assign(1, 0);
  const char *r = s;
  const char *d = s + (position < source->length ? position : source->length);
  ZQ_Ref<KOF_String> line((new KOF_String)->KOF_init_with_capacity(256));
  // Each directive line's statement (and whatever else a line hands to the
  // autorelease scope) goes once its output is appended: a long-lived
  // context that preprocesses again and again, with no scope of its own
  // around the call, keeps nothing of earlier texts.
  ZQ_Autorelease_Scope line_scope;
  while (d < end) {
    // The run is expanded before the directive is processed, so it sees the macros as they stood
    // above that line: in "N", "#define N 2", "N" only the second N becomes 2. While skipping, the
    // run is simply not written, and `r` moves past it further down.
    if (KOS_pass_state == KOS_PASS_NONE && KOS_skip_state == KOS_SKIP_NONE && r < d) KOS_expand_run_end_into(r, d, output);
    // The directive line, continued past a backslash that only white
    // space or comments follow.
    line->length = 0;
    const char *p = d;
    for (;;) {
      const char *lf = preprocessor_line_end(p, end);
      const char *backslash = nullptr;
      // Looks backwards for the last backslash of the line, as only that one can be the
      // continuation mark; what follows it decides.
      for (const char *b = lf; b > p; --b)
        if (b[-1] == '\\') {
          backslash = b - 1;
          break;
        }
      uint32_t white = 1;
      // The line continues only when skipping white space and comments after the backslash arrives
      // exactly at the line feed, and only when there is such a line feed. "#define A 1 \"
      // followed by "+ 2" is joined to "#define A 1 + 2"; the backslash, whatever follows it and
      // the line feed are dropped.
      if (backslash && lf < end && KOS_skip_white_and_comments(backslash + 1, lf, &white) == lf) {
        preprocessor_append(line.get(), p, size_t(backslash - p));
        p = lf + 1;
        continue;
      }
      preprocessor_append(line.get(), p, size_t(lf - p));
      p = lf < end ? lf + 1 : end;
      break;
    }
    // The statement belongs to the autorelease scope, so its output text has to be appended before
    // the scope is drained at the foot of the loop. A nil answer means that the line gives no
    // output of its own.
    KOS_Preprocessor_Statement *statement = KOS_process_directive_line(line.get());
    if (statement && statement->KOS_output_text) {
      KOF_String *text = statement->KOS_output_text;
      preprocessor_append(output, text->characters, text->length);
    }
    // Decides where the next run starts. Outside a pass section it starts after this directive
    // line. Inside one, `r` stays at the section's start, so that text and directive lines alike
    // gather there and are copied as one piece.
    switch (KOS_pass_state) {
      case KOS_PASS_NONE:
        r = p;
        break;
      case KOS_PASS_CLOSED:
        // The section is copied as written, without macro expansion, and stops at `d`, before the
        // "#endpass" line. The line feed in front of "@@end" keeps the closing word on a line of
        // its own even if the section does not end with one.
        if (r < d) preprocessor_append(output, r, size_t(d - r));
        preprocessor_append(output, "\n@@end\n");
        KOS_pass_state = KOS_PASS_NONE;
        r = p;
        break;
      case KOS_PASS_OPENED:
        // "@@pass" has just been appended from the statement's output, so the section's text
        // starts after the "#pass" line. Moving on to KOS_PASS_INSIDE makes sure that this step is
        // taken only once for the section.
        KOS_pass_state = KOS_PASS_INSIDE;
        r = p;
        break;
      default:
        break;  // the pass section's text accumulates
    }
    // The search answers an offset from `p`, with 0xFFFFFFFF for no further directive. In that
    // case `d` becomes the end, the loop stops, and the last run is written after it.
    const uint32_t next = p < end ? KOM_find_directive(p, uint32_t(end - p)) : 0xFFFFFFFFu;
    d = next == 0xFFFFFFFFu ? end : p + next;
    line_scope.KOF_drain();
  }
  if (KOS_skip_state != KOS_SKIP_NONE)
    preprocessor_fault(KOS_context, "Source coded ended with skipping on.", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this,
                       "KOS_preprocess_text:into:from:");
  if (KOS_pass_state != KOS_PASS_NONE)
    preprocessor_fault(KOS_context, "Source coded ended with passing on.", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this,
                       "KOS_preprocess_text:into:from:");
  // The text after the last directive is written only when nothing is open. With an #if still
  // dropping or a #pass still unclosed, the rest is left out after the fault has been reported.
  if (KOS_pass_state == KOS_PASS_NONE && KOS_skip_state == KOS_SKIP_NONE && r < end) KOS_expand_run_end_into(r, end, output);
  return 0;
}

KOS_Preprocessor_Statement *KOS_Preprocessor::KOS_process_directive_line(KOF_String *line) {
  if (!line || !line->characters) return nullptr;
  const char *start = line->characters, *end = start + line->length;
  const int32_t k = KOS_directive_keyword_index(start, end);
  if (k == KOS_DIRECTIVE_ENDPASS || k == KOS_DIRECTIVE_PASS) {
    // A pass directive inside a dropped branch is ignored, in the same way as the text around it.
    // Once a section is open this test does not apply, so its "#endpass" is still seen.
    if (KOS_pass_state == KOS_PASS_NONE && KOS_skip_state != KOS_SKIP_NONE) return nullptr;  // dropped text
    if (k == KOS_DIRECTIVE_ENDPASS) {
      // Unmatched: reported; the text around it stays where it is.
      if (KOS_pass_state == KOS_PASS_NONE) {
        preprocessor_fault(KOS_context, "#endpass encountered with no #pass state.", KOM_SEVERITY_ERROR, nullptr, this,
                           "KOS_process_directive_line:");
        return nullptr;
      }
      KOS_pass_state = KOS_PASS_CLOSED;
      return nullptr;
    }
    if (KOS_pass_state != KOS_PASS_NONE) {
      preprocessor_fault(KOS_context, "#pass encountered inside a #pass state.", KOM_SEVERITY_ERROR, nullptr, this,
                         "KOS_process_directive_line:");
      return nullptr;
    }
    KOS_pass_state = KOS_PASS_OPENED;
    // The new object's single reference is handed to the autorelease scope, so the statement lives
    // until the loop drains the scope after appending "@@pass".
    auto *statement = new KOS_Preprocessor_Statement;
    statement->KOS_init_with_context(KOS_context);
    statement->KOF_autorelease();
    preprocessor_append(statement->KOS_prepared_output_text(), "@@pass\n");
    return statement;
  }
  // Inside a pass section the other directives are not carried out: a "#define" or "#if" there
  // stays part of the section's text and changes neither the table nor the skip stacks. This test
  // has to come before the #endif and #else handling for that reason.
  if (KOS_pass_state != KOS_PASS_NONE) return nullptr;
  if (k == KOS_DIRECTIVE_ENDIF) {
    KOS_apply_endif();
    return nullptr;
  }
  if (k == KOS_DIRECTIVE_ELSE) {
    KOS_apply_else();
    return nullptr;
  }
  if (KOS_skip_state != KOS_SKIP_NONE) {
    // Dropped text still opens and closes levels, so nesting stays
    // tracked; its conditions are not run.
    if (k == KOS_DIRECTIVE_IF) {
      KOS_push_if(1);
      return nullptr;
    }
    // An #elif is evaluated in skipped text only if the enclosing level is kept and no branch of
    // its chain has been. In "#if 0", "#elif 1" the top own value is 1 and the level below is 0,
    // so it goes on to be evaluated. If the whole chain lies in dropped text, the entry below is 1
    // and the line is ignored.
    if (k == KOS_DIRECTIVE_ELIF && KOS_skip_state == KOS_SKIP_DROPPING && KOS_own_skip_stack.size() > 1 &&
        !KOS_effective_skip_stack[KOS_effective_skip_stack.size() - 2] && KOS_own_skip_stack.back() == 1) {
      // The chain's earlier branches were all false: this condition counts.
    } else {
      return nullptr;
    }
  } else if (k == KOS_DIRECTIVE_ELIF) {
    // A branch of this chain was kept: the rest is dropped unevaluated.
    if (KOS_own_skip_stack.size() > 1) {
      // Own value 2 marks a chain that already had its kept branch, as opposed to 1 for "false so
      // far". In "#if 1", "#elif 1", "#else" the #elif sets 2, and the #else then sees a value
      // other than 1 and drops its text too.
      KOS_own_skip_stack.back() = 2;
      KOS_effective_skip_stack.back() = 1;
      KOS_skip_state = KOS_SKIP_CHAIN_DONE;
    } else {
      preprocessor_fault(KOS_context, "#elif encountered with no #if state.", KOM_SEVERITY_ERROR, nullptr, this,
                         "KOS_apply_elif:");
    }
    return nullptr;
  }
  auto *statement = new KOS_Preprocessor_Statement;
  statement->KOS_init_with_context(KOS_context);
  statement->KOF_autorelease();
  // The definitions, conditions and undefinitions work on the engine through this link, so it has
  // to be set before the directive is processed.
  statement->KOS_take_line_preprocessor(line, this);
  // This fault comes on top of the one that the directive may have reported itself. The statement
  // is answered all the same, so output text it had prepared before failing is still written.
  if (!statement->KOS_process_directive(k))
    preprocessor_fault(KOS_context, "Untrapped preprocessor fault.", KOM_SEVERITY_CRITICAL, statement, this,
                       "KOS_process_directive_line:");
  return statement;
}

namespace {

// The skip state the top level gives: 0 kept, 1 dropped, 2 dropped
// because a branch of its chain was kept.
int32_t preprocessor_state_of_top(const std::vector<uint32_t> &own, const std::vector<uint32_t> &effective) {
  // An own value of 2 gives KOS_SKIP_CHAIN_DONE only if the enclosing level is kept; inside
  // dropped text the answer is KOS_SKIP_DROPPING. #endif needs this to return to the exact state
  // of the outer level and not merely to "skipping".
  if (own.size() <= 1 || !effective.back()) return KOS_SKIP_NONE;
  const bool enclosing = effective[effective.size() - 2] != 0;
  return !enclosing && own.back() == 2 ? KOS_SKIP_CHAIN_DONE : KOS_SKIP_DROPPING;
}

}  // namespace

// The own entry records this level's condition, the effective entry whether text is dropped here
// for any reason. A true #if inside a dropped branch pushes own 0 and effective 0 | 1 = 1, so its
// text stays dropped. The two stacks grow and shrink together.
void KOS_Preprocessor::KOS_push_if(uint32_t skip) {
  const uint32_t own = skip ? 1 : 0;
  KOS_own_skip_stack.push_back(own);
  KOS_effective_skip_stack.push_back(own | KOS_effective_skip_stack.back());
  KOS_skip_state = KOS_effective_skip_stack.back() ? KOS_SKIP_DROPPING : KOS_SKIP_NONE;
}

// Replaces the top level and pushes nothing, because the whole chain shares one #endif. After "#if
// 0" the top is own 1, effective 1; a true #elif in kept surroundings turns it into 0 and 0, and
// text is kept again.
void KOS_Preprocessor::KOS_apply_elif(uint32_t skip) {
  const uint32_t own = skip ? 1 : 0;
  if (KOS_own_skip_stack.size() <= 1) {
    KOS_skip_state = int32_t(own);
    preprocessor_fault(KOS_context, "#elif encountered with no #if state.", KOM_SEVERITY_ERROR, nullptr, this,
                       "KOS_apply_elif:");
    return;
  }
  // The new effective value is built from the entry below the top, not from the old top, which
  // still carries the result of the branch that just ended.
  KOS_own_skip_stack.back() = own;
  const uint32_t effective = own | KOS_effective_skip_stack[KOS_effective_skip_stack.size() - 2];
  KOS_effective_skip_stack.back() = effective;
  KOS_skip_state = effective ? KOS_SKIP_DROPPING : KOS_SKIP_NONE;
}

void KOS_Preprocessor::KOS_apply_else() {
  if (KOS_own_skip_stack.size() <= 1) {
    KOS_skip_state = KOS_SKIP_NONE;
    preprocessor_fault(KOS_context, "#else encountered with no #if state.", KOM_SEVERITY_ERROR, nullptr, this,
                       "KOS_apply_else");
    return;
  }
  // Whether the surroundings are dropped is read from below the top and kept apart from the
  // chain's own result: an #else whose earlier branches were all false is still dropped inside a
  // dropped level. Example: after "#if 0" own goes from 1 to 0, after "#if 1" from 0 to 2.
  const bool enclosing = KOS_effective_skip_stack[KOS_effective_skip_stack.size() - 2] != 0;
  // Kept only when every branch before it was false.
  const uint32_t own = KOS_own_skip_stack.back() == 1 ? 0 : 2;
  KOS_own_skip_stack.back() = own;
  KOS_effective_skip_stack.back() = (own || enclosing) ? 1 : 0;
  KOS_skip_state = preprocessor_state_of_top(KOS_own_skip_stack, KOS_effective_skip_stack);
}

void KOS_Preprocessor::KOS_apply_endif() {
  if (KOS_own_skip_stack.size() <= 1) {
    KOS_skip_state = KOS_SKIP_NONE;
    preprocessor_fault(KOS_context, "#endif encountered with no #if state.", KOM_SEVERITY_ERROR, nullptr, this,
                       "KOS_apply_endif");
    return;
  }
  // Both stacks lose their top together, and the state is then worked out again from the level
  // that is now on top. The size test above makes sure that the bottom entry is never popped.
  KOS_own_skip_stack.pop_back();
  KOS_effective_skip_stack.pop_back();
  KOS_skip_state = preprocessor_state_of_top(KOS_own_skip_stack, KOS_effective_skip_stack);
}

// ---- Definitions ----

KOS_Define_Statement *KOS_Preprocessor::KOS_definition_named_length(const char *characters, uint32_t length) {
  // An empty table is answered at once, since this is asked for every name in the text. The answer
  // is a borrowed pointer: it is good only until the name is defined again or removed.
  if (!definitions_ || definitions_->by_name.empty()) return nullptr;
  auto found = definitions_->by_name.find(std::string_view(characters, length));
  return found == definitions_->by_name.end() ? nullptr : found->second;
}

void KOS_Preprocessor::KOS_register_definition(KOS_Define_Statement *definition) {
  // A definition without a name is ignored. An earlier one of the same name is reported and then
  // replaced, so the latest definition is the one in force.
  if (!definition || definition->name_.empty()) return;
  auto found = definitions_->by_name.find(definition->name_);
  if (found != definitions_->by_name.end()) {
    KOS_Define_Statement *earlier = found->second;
    // The earlier definition leaves the macro block before the table's reference is given up,
    // because that release may destroy it while the block still has to find it.
    KOS_macro_block->KOS_remove_declaration(earlier);
    preprocessor_fault(KOS_context, "Macro declaration symbol is being redefined.", KOM_SEVERITY_ERROR,
                       definition->KOS_macro_kind == 0 ? definition->KOS_symbol : nullptr, definition,
                       "KOS_register_declaration");
    earlier->KOF_release();
    definitions_->by_name.erase(found);
  }
  // The table takes its own reference: the caller, KOS_process_define, drops its reference when it
  // returns.
  definition->KOF_retain();
  definitions_->by_name.emplace(definition->name_, definition);
  KOS_macro_block->KOS_add_declaration(definition);
}

// Answers 0 for a name that is not defined and reports nothing. As in a redefinition, the block
// lets go of the definition before the table's reference is released.
uint8_t KOS_Preprocessor::KOS_remove_definition_named_length(const char *characters, uint32_t length) {
  auto found = definitions_->by_name.find(std::string(characters, length));
  if (found == definitions_->by_name.end()) return 0;
  KOS_macro_block->KOS_remove_declaration(found->second);
  found->second->KOF_release();
  definitions_->by_name.erase(found);
  return 1;
}

// ---- Expansion ----

// Through the nodes: a macro call tokenises the text, groups the uses of
// function-like macros with their arguments and writes each node's
// preprocessed text. The main loop takes the same expansion straight
// over the text (KOS_expand_run_end_into), without building nodes.
void KOS_Preprocessor::KOS_expand_text(KOF_String *text) {
  if (!text || !text->characters || !text->length) return;
  KOM_Session_Part *saved = KOS_context ? KOS_context->preprocessor : nullptr;
  if (KOS_context) KOS_context->preprocessor = this;
  ZQ_Ref<KOS_Macro_Call> call(new KOS_Macro_Call);
  call->KOS_init_with_context(KOS_context);
  call->KOS_tokenize_macro_text(text);
  call->KOS_expand_macro_calls();
  // The same string is input and output, so it may be emptied only after it has been tokenised and
  // its macro calls have been expanded.
  text->length = 0;
  call->KOS_write_preprocessed_text(text);
  if (KOS_context) KOS_context->preprocessor = saved;
}

// On success the definition has been pushed on the active stack; on refusal nothing has changed.
// It refuses a macro that is already being expanded and a nesting deeper than
// KOS_MAXIMUM_MACRO_DEPTH, so a macro that leads back to itself comes to an end.
bool KOS_Preprocessor::macro_expansion_begin(const KOS_Define_Statement *definition) {
  if (active_.size() >= KOS_MAXIMUM_MACRO_DEPTH) return false;
  for (const KOS_Define_Statement *active : active_)
    if (active == definition) return false;
  active_.push_back(definition);
  return true;
}

void KOS_Preprocessor::KOS_expand_run_end_into(const char *start, const char *end, KOF_String *output) {
  // Without definitions the run is copied unchanged and no token is scanned. Text written this way
  // is not added to the expansion total.
  if (!definitions_ || definitions_->by_name.empty()) {
    preprocessor_append(output, start, size_t(end - start));
    return;
  }
  std::string out;
  out.reserve(size_t(end - start) + 64);
  expand_into(start, end, out);
  // `produced_` adds up the runs already finished, so the length limit covers their sum and not
  // just the run at hand. It grows after the expansion, because during it the size of `out` is
  // counted separately.
  produced_ += out.size();
  preprocessor_append(output, out.data(), out.size());
}

void KOS_Preprocessor::expand_into(const char *p, const char *end, std::string &out) {
  while (p < end) {
    // The test is made at each step and at each nesting level. Once the limit is passed, the inner
    // call returns and each outer one stops at its own next step, which leaves the rest of the run
    // unwritten. `overflowed_` keeps the fault from being reported once per level.
    if (out.size() + produced_ > KOS_MAXIMUM_TEXT_LENGTH) {
      // Expansions that multiply (each macro using the next twice) stop
      // at the longest text the builder takes.
      if (!overflowed_)
        preprocessor_fault(KOS_context, "Macro expansion too long.", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this,
                           "KOS_expand_text:");
      overflowed_ = true;
      return;
    }
    uint32_t white = 1;
    const char *q = KOS_skip_white_and_comments(p, end, &white);
    if (q > p) {
      // White space and comments go out as written and are not searched, so a macro name inside a
      // comment is left alone.
      out.append(p, size_t(q - p));
      p = q;
      continue;
    }
    uint32_t kind = KOS_SK_UNKNOWN, token_class = KOS_TC_UNRECOGNISED;
    q = KOS_scan_token(p, end, &kind, &token_class);
    // If the scanner recognises nothing, one character is taken as the token, so the loop always
    // moves on.
    if (!q || q <= p) q = p + 1;
    KOS_Define_Statement *definition = nullptr;
    if (preprocessor_starts_name(*p)) {
      definition = KOS_definition_named_length(p, uint32_t(q - p));
      if (!definition && token_class == KOS_TC_TEMPLATE_IDENTIFIER && KOS_context && KOS_context->alias_database) {
        // A marked name is looked up as the alias database writes it.
        ZQ_Ref<KOF_String> name((new KOF_String)->KOF_string_init_with_elements_count(p, uint32_t(q - p)));
        KOS_context->alias_database->KOS_expand_template_text(name.get());
        definition = KOS_definition_named_length(name->characters, name->length);
      }
    }
    bool busy = false;
    // A macro that is being expanded is not expanded again inside itself. With "#define A B" and
    // "#define B A", a use of A goes to B, whose body names A again; A is then active and is
    // written out, so the result is "A".
    for (const KOS_Define_Statement *active : active_) busy = busy || active == definition;
    if (!definition || busy || active_.size() >= KOS_MAXIMUM_MACRO_DEPTH) {
      out.append(p, size_t(q - p));
      p = q;
      continue;
    }
    // When expand_call answers false, nothing has been written, and the name is treated below like
    // a simple macro: only the name is replaced, and the text after it is scanned as usual.
    if (definition->KOS_macro_kind == 1) {
      const char *resume = q;
      if (expand_call(definition, q, end, out, &resume)) {
        p = resume;
        continue;
      }
    }
    // A simple macro (or a function-like one without its arguments): the
    // body, with the definitions now in force.
    KOF_String *body = definition->KOS_body;
    // The body is expanded at each use with the table as it is then, so "#define N M" placed
    // before "#define M 3" still yields 3. The definition stays active just for its body; the push
    // and the pop must stay paired, or the name would no longer be expanded afterwards.
    active_.push_back(definition);
    if (body && body->length) expand_into(body->characters, body->characters + body->length, out);
    active_.pop_back();
    p = q;
  }
}

bool KOS_Preprocessor::expand_call(KOS_Define_Statement *definition, const char *name_end, const char *end,
                                   std::string &out, const char **resume) {
  // White space and comments may stand between the name and its "(", and they may cross lines
  // within the same run. Answers false, with nothing written, when no complete argument list
  // follows; otherwise it answers true and sets `resume` behind the closing bracket.
  uint32_t white = 1;
  const char *open = KOS_skip_white_and_comments(name_end, end, &white);
  if (open >= end || *open != '(') {
    preprocessor_fault(KOS_context,
                       "Encountered an unterminated complex macro argument list. Will treat macro name as a simple macro.",
                       KOM_SEVERITY_ALGORITHM_ERROR, definition->KOS_symbol, this, "KOS_expand_macro_calls");
    return false;
  }
  // The arguments: split at commas outside nested brackets.
  std::vector<std::pair<const char *, const char *>> arguments;
  // Depth becomes 1 at the opening bracket itself, as the scan starts there. The three bracket
  // kinds share this one count, so "F(a, [b, c])" has two arguments: the comma between b and c is
  // met at depth 2.
  int depth = 0;
  const char *p = open;
  const char *argument_start = open + 1;
  const char *close = nullptr;
  while (p < end) {
    uint32_t w = 1;
    const char *q = KOS_skip_white_and_comments(p, end, &w);
    if (q > p) {
      p = q;
      continue;
    }
    uint32_t kind = KOS_SK_UNKNOWN, token_class = KOS_TC_UNRECOGNISED;
    q = KOS_scan_token(p, end, &kind, &token_class);
    if (!q || q <= p) q = p + 1;
    const char c = *p;
    // Only tokens of one character count as brackets or commas, so those inside a string constant,
    // scanned as one token, neither nest nor split.
    if (q - p == 1 && (c == '(' || c == '[' || c == '{')) ++depth;
    if (q - p == 1 && (c == ')' || c == ']' || c == '}')) {
      if (--depth == 0) {
        close = p;
        break;
      }
    }
    if (q - p == 1 && c == ',' && depth == 1) {
      arguments.emplace_back(argument_start, p);
      argument_start = q;
    }
    p = q;
  }
  if (!close) {
    preprocessor_fault(KOS_context,
                       "Encountered an unterminated complex macro argument list. Will treat macro name as a simple macro.",
                       KOM_SEVERITY_ALGORITHM_ERROR, definition->KOS_symbol, this, "KOS_expand_macro_calls");
    return false;
  }
  {
    // Tells an empty list from an empty argument: "F()" and "F( )" have no argument, while "F(a,)"
    // has two, the second of them empty.
    const char *a = argument_start, *b = close;
    preprocessor_trim(&a, &b);
    if (!arguments.empty() || a < b) arguments.emplace_back(argument_start, close);
  }
  // The cast rests on KOS_macro_kind: the caller comes here only for kind 1, which the initialiser
  // of KOS_Macro_Definition_With_Arguments sets.
  auto *with_arguments = static_cast<KOS_Macro_Definition_With_Arguments *>(definition);
  const std::vector<std::string> &parameters = with_arguments->parameters_;
  *resume = close + 1;
  // With too few arguments the use is copied as written and skipped as a whole, so macros among
  // its arguments stay unexpanded as well. With too many, the fault is reported and expansion goes
  // on with the first ones: for two parameters, "F(1, 2, 3)" uses 1 and 2.
  if (arguments.size() != parameters.size()) {
    preprocessor_fault(KOS_context,
                       "There is a mismatch in the number of arguments between a macro call and a macro definition",
                       KOM_SEVERITY_ALGORITHM_ERROR, definition->KOS_symbol, this, "KOS_write_expansion:for_call:");
    if (arguments.size() < parameters.size()) {
      // Refused: the use stays as written.
      out.append(name_end - definition->name_.size(), size_t(*resume - (name_end - definition->name_.size())));
      return true;
    }
  }
  // The body with each parameter replaced by its argument as written; the
  // inserted arguments are not searched for parameters again.
  KOF_String *body = definition->KOS_body;
  std::string substituted;
  const char *b = body ? body->characters : nullptr;
  const char *body_end = body ? b + body->length : nullptr;
  // The body is copied token by token, so a parameter is replaced only where it stands as a whole
  // name, not inside a longer name, a string constant or a comment. With the body "((x) * (x))"
  // and the argument "a + 1" the result is "((a + 1) * (a + 1))".
  while (b && b < body_end) {
    uint32_t w = 1;
    const char *q = KOS_skip_white_and_comments(b, body_end, &w);
    if (q > b) {
      substituted.append(b, size_t(q - b));
      b = q;
      continue;
    }
    uint32_t kind = KOS_SK_UNKNOWN, token_class = KOS_TC_UNRECOGNISED;
    q = KOS_scan_token(b, body_end, &kind, &token_class);
    if (!q || q <= b) q = b + 1;
    bool replaced = false;
    if (preprocessor_starts_name(*b)) {
      for (size_t i = 0; i < parameters.size() && !replaced; ++i) {
        if (parameters[i].size() == size_t(q - b) && std::memcmp(parameters[i].data(), b, size_t(q - b)) == 0) {
          const char *x = arguments[i].first, *y = arguments[i].second;
          preprocessor_trim(&x, &y);
          substituted.append(x, size_t(y - x));
          replaced = true;
        }
      }
    }
    if (!replaced) substituted.append(b, size_t(q - b));
    b = q;
  }
  // The substituted text is searched for further macros while this one is active, so a body that
  // names its own macro does not expand without end. `substituted` has to live until this call
  // returns, since the scan works on its characters.
  active_.push_back(definition);
  expand_into(substituted.data(), substituted.data() + substituted.size(), out);
  active_.pop_back();
  return true;
}

ZQ_DEFINE_CLASS(KOS_Preprocessor, KOM_Session_Part, {}, {})

// ---- Macro calls ----

KOS_Macro_Call *KOS_Macro_Call::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Expression::KOS_init_with_context(context);
  KOS_macro_call_class_setup(1);
  KOS_expression_category = KOS_EXPRESSION_MACRO_CALL;
  KOS_block_table = KOS_documentation_block_table();
  return this;
}

void KOS_Macro_Call::KOS_write_straight_text(KOF_String *output) {
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i)
    if (KOS_Node *node = preprocessor_node_at(KOS_subnodes, i)) node->KOS_write_straight_text(output);
}

ZQ_DEFINE_CLASS(KOS_Macro_Call, KOS_Expression, {}, {})

KOS_Macro_Call_With_Arguments *KOS_Macro_Call_With_Arguments::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Macro_Call::KOS_init_with_context(context);
  KOS_macro_call_with_arguments_class_setup(1);
  KOS_type = RTK_type_none;
  // The list is made only once, so initialising the object again neither loses nor replaces it.
  if (!KOS_arguments) {
    KOS_arguments = (new KOF_Object_Array)->KOF_init_with_capacity(24);
    KOS_arguments->set_KOF_ownership_mode(0);
  }
  return this;
}

KOS_Macro_Call_With_Arguments::~KOS_Macro_Call_With_Arguments() { ZQ_RELEASE(KOS_arguments); }

ZQ_DEFINE_CLASS(KOS_Macro_Call_With_Arguments, KOS_Macro_Call, {}, {})

// ---- Directive statements ----

KOS_Preprocessor_Statement *KOS_Preprocessor_Statement::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Macro_Call::KOS_init_with_context(context);
  KOS_preprocessor_statement_class_setup(1);
  return this;
}

KOS_Preprocessor_Statement::~KOS_Preprocessor_Statement() {
  ZQ_RELEASE(KOS_output_text);
  ZQ_RELEASE(KOS_line);
}

void KOS_Preprocessor_Statement::set_KOS_output_text(KOF_String *text) {
  // Setting the text already held must leave early: releasing first could destroy the very object
  // that is about to be stored.
  if (text == KOS_output_text) return;
  ZQ_RELEASE(KOS_output_text);
  KOS_output_text = text;  // the caller's reference passes to the statement
}

KOF_String *KOS_Preprocessor_Statement::KOS_prepared_output_text() {
  if (!KOS_output_text) KOS_output_text = (new KOF_String)->KOF_init_with_capacity(64);
  return KOS_output_text;
}

uint8_t KOS_Preprocessor_Statement::KOS_take_line_preprocessor(KOF_String *line, KOS_Preprocessor *preprocessor) {
  // The preprocessor is held as a plain pointer without a retain, so it has to outlive the
  // statement's processing. The line gets a new string object because the main loop empties and
  // refills its own for the next directive. Clearing `tokenized_` lets the new line be tokenised.
  KOS_preprocessor = preprocessor;
  ZQ_RELEASE(KOS_line);
  KOS_line = (new KOF_String)->KOF_string_init_with_elements_count(line->characters, line->length);
  tokenized_ = false;
  return 1;
}

uint8_t KOS_Preprocessor_Statement::KOS_tokenize_line() {
  if (tokenized_ || !KOS_line) return 1;
  // Set before the work is done, so that later calls add no second set of nodes. Several methods
  // ask for the tokens without knowing whether they are there already.
  tokenized_ = true;
  KOF_String *line = KOS_line;
  // "#" is no token of the language: it is kept as a plain token, and the
  // rest of the line is tokenised.
  if (!line->length || line->characters[0] != '#') return KOS_tokenize_text(KOS_line);
  auto *hash = new KOS_Token;
  hash->KOS_init_with_parent(this);
  ZQ_Ref<KOF_String> mark((new KOF_String)->KOF_string_init_with_elements_count("#", 1));
  hash->KOS_form_node_from_string(mark.get());
  hash->KOS_token_class = KOS_TC_HASH;
  KOS_adopt_node(hash);
  ZQ_Ref<KOF_String> rest((new KOF_String)->KOF_string_init_with_elements_count(line->characters + 1, line->length - 1));
  return KOS_tokenize_text(rest.get());
}

void KOS_Preprocessor_Statement::KOS_write_straight_text(KOF_String *output) {
  if (KOS_line) preprocessor_append(output, KOS_line->characters, KOS_line->length);
}

// Gives the first node after the keyword, tokenising the line if need be. A nil answer means that
// the line ends too early; callers then give up and answer 0.
KOS_Node *KOS_Preprocessor_Statement::operand_node(const char *truncation_message) {
  KOS_tokenize_line();
  KOF_Object_Array *nodes = KOS_subnodes;
  if (nodes->length < 3) {
    // "#", a keyword and nothing after it.
    KOS_Node *keyword = preprocessor_node_at(nodes, 1);
    if (keyword && !preprocessor_is_filler(keyword))
      preprocessor_fault(KOS_context, truncation_message, KOM_SEVERITY_ALGORITHM_ERROR, this, this,
                         "KOS_process_directive:");
    return nullptr;
  }
  // White space may appear as filler nodes, so the position is counted: "#undef N" has "#",
  // "undef", filler, "N" and the operand is at 3; "# undef N" has one filler more, and it is at 4.
  uint32_t at = preprocessor_is_filler(preprocessor_node_at(nodes, 1)) ? 3 : 2;
  if (preprocessor_is_filler(preprocessor_node_at(nodes, at))) ++at;
  KOS_Node *operand = preprocessor_node_at(nodes, at);
  if (!operand) {
    preprocessor_fault(KOS_context, truncation_message, KOM_SEVERITY_ALGORITHM_ERROR, this, this,
                       "KOS_process_directive:");
  }
  return operand;
}

// Gives an offset into the line, not a pointer, and leaves the blanks in front of the operand: for
// "#  if X" it is 5, the position of the space before X. It works on the characters alone, so
// #define and conditions can use it without tokenising the line.
uint32_t KOS_Preprocessor_Statement::operand_offset() {
  // After "#", white space and the keyword.
  const char *s = KOS_line->characters, *end = s + KOS_line->length, *p = s;
  if (p < end && *p == '#') ++p;
  while (p < end && preprocessor_is_blank(*p)) ++p;
  while (p < end && KOS_is_word_character(*p)) ++p;
  return uint32_t(p - s);
}

uint8_t KOS_Preprocessor_Statement::KOS_process_directive(int32_t keyword) {
  // A bare "#" holds no directive and answers 0, which the engine reports as a fault.
  if (!KOS_line || KOS_line->length < 2) return 0;
  switch (keyword) {
    case KOS_DIRECTIVE_DEFINE: return KOS_process_define();
    case KOS_DIRECTIVE_DEPENDS: return KOS_process_depends();
    case KOS_DIRECTIVE_ELIF: return KOS_process_elif();
    case KOS_DIRECTIVE_ELSE: return KOS_process_else();
    case KOS_DIRECTIVE_ENDIF: return KOS_process_endif();
    case KOS_DIRECTIVE_IF: return KOS_process_if();
    case KOS_DIRECTIVE_LANGUAGE: return KOS_process_language();
    case KOS_DIRECTIVE_UNDEF: return KOS_process_undef();
    case KOS_DIRECTIVE_ERROR:
    case KOS_DIRECTIVE_IMPORT:
    case KOS_DIRECTIVE_INCLUDE:
    case KOS_DIRECTIVE_WARNING: return KOS_process_pass_through();
    case KOS_DIRECTIVE_PASS:
    case KOS_DIRECTIVE_ENDPASS: return 1;
    // An unknown word is reported but still passed through as written. The answer is then 1, so
    // the engine does not add its critical fault to this one.
    default:
      preprocessor_fault(KOS_context, "Preprocessor keyword not recognized.", KOM_SEVERITY_ALGORITHM_ERROR, this, this,
                         "KOS_process_directive:");
      return KOS_process_pass_through();
  }
}

uint8_t KOS_Preprocessor_Statement::KOS_process_pass_through() {
  // The line as written between "@@pass" and "@@end", each on a line of
  // its own, so the text after it never joins the closing word.
  KOS_prepared_output_text()->length = 0;
  preprocessor_append(KOS_output_text, "@@pass\n");
  KOS_write_straight_text(KOS_output_text);
  preprocessor_append(KOS_output_text, "\n@@end\n");
  return 1;
}

uint8_t KOS_Preprocessor_Statement::KOS_process_define() {
  // The line is put in the output before it is examined, so a #define reaches the output even if
  // it is refused below.
  KOS_process_pass_through();
  // Read from the line itself: only the name becomes a token.
  const char *s = KOS_line->characters, *end = s + KOS_line->length;
  const char *p = s + operand_offset();
  while (p < end && preprocessor_is_blank(*p)) ++p;
  if (p >= end) {
    preprocessor_fault(KOS_context, "Early truncation of define statement\n", KOM_SEVERITY_ALGORITHM_ERROR, this, this,
                       "KOS_process_define");
    return 0;
  }
  if (!preprocessor_starts_name(*p))
    preprocessor_fault(KOS_context, "Define statement does not have a symbol node.", KOM_SEVERITY_ALGORITHM_ERROR, this,
                       this, "KOS_process_define");
  // Function-like when "(" follows the name directly.
  const char *name_end = p;
  while (name_end < end && KOS_is_word_character(*name_end)) ++name_end;
  // The bracket has to touch the name: "#define F(x) x" declares a parameter, while "#define F
  // (x)" is a simple macro with the body "(x)". The class of the definition depends on this, so it
  // is decided before the object is made.
  const bool function_like = name_end > p && name_end < end && *name_end == '(';
  ZQ_Ref<KOS_Define_Statement> definition(function_like ? new KOS_Macro_Definition_With_Arguments
                                                        : new KOS_Define_Statement);
  definition->KOS_init_with_context(KOS_context);
  // A refused definition is not registered. Whether the directive then counts as failed is up to
  // the context's setting for going on after syntax faults.
  if (!definition->KOS_take_definition_end(p, end)) return KOS_context ? KOS_context->continue_after_syntax_faults : 0;
  if (!KOS_preprocessor) {
    preprocessor_fault(KOS_context, "There is no scope block to register macro symbol.", KOM_SEVERITY_CRITICAL,
                       definition->KOS_symbol, this, "KOS_register_declaration");
    return 1;
  }
  KOS_preprocessor->KOS_register_definition(definition.get());
  return 1;
}

uint8_t KOS_Preprocessor_Statement::KOS_process_undef() {
  KOS_Node *operand = operand_node("Early truncation of undef statement\n");
  if (!operand) return 0;
  if (!preprocessor_is_identifier(operand)) {
    preprocessor_fault(KOS_context, "#undef statement does not have a symbol node.", KOM_SEVERITY_ALGORITHM_ERROR,
                       operand, this, "KOS_process_undef");
  }
  // The answer of the removal is not looked at, so #undef of a name without a definition passes
  // silently.
  KOF_String *name = operand->get_KOS_token_string();
  if (KOS_preprocessor && name) KOS_preprocessor->KOS_remove_definition_named_length(name->characters, name->length);
  return 1;
}

uint8_t KOS_Preprocessor_Statement::KOS_process_language() {
  KOS_Node *operand = operand_node("Early truncation of language statement\n");
  if (!operand) return 0;
  if (preprocessor_is_identifier(operand)) {
    KOF_String *name = operand->get_KOS_token_string();
    // The mode is set on the class and not on this context, so it reaches beyond the text at hand.
    // A name that is not in the language table sets KOS_LANGUAGE_UNKNOWN.
    KOS_Node::KOS_set_global_mode(uint32_t(KOS_source_language_code(name->characters, name->length)));
  }
  return 1;
}

uint8_t KOS_Preprocessor_Statement::KOS_process_depends() {
  KOS_tokenize_line();
  if (KOS_subnodes->length < 3) {
    preprocessor_fault(KOS_context, "#depends does not have enough tokens for translation",
                       KOM_SEVERITY_ALGORITHM_ERROR, this, this, "KOS_process_depends");
    return 0;
  }
  // "#depends (Name)" becomes "@@depends (Name, preprocess_only);": the
  // marker goes before the last token.
  const char *s = KOS_line->characters, *end = s + KOS_line->length;
  const char *rest = s + operand_offset();
  const char *last_end = end;
  while (last_end > rest && (preprocessor_is_blank(last_end[-1]) || last_end[-1] == '\n')) --last_end;
  const char *last = rest, *p = rest;
  // Finds the start of the last token by scanning from the front, because searching backwards for
  // ")" could stop at one inside a comment or a string constant.
  while (p < last_end) {
    uint32_t w = 1;
    const char *q = KOS_skip_white_and_comments(p, last_end, &w);
    if (q > p) {
      p = q;
      continue;
    }
    uint32_t kind = KOS_SK_UNKNOWN, token_class = KOS_TC_UNRECOGNISED;
    q = KOS_scan_token(p, last_end, &kind, &token_class);
    if (!q || q <= p) q = p + 1;
    last = p;
    p = q;
  }
  if (last <= rest && (last_end == rest)) {
    preprocessor_fault(KOS_context, "#depends does not have enough tokens for insertion", KOM_SEVERITY_ALGORITHM_ERROR,
                       this, this, "KOS_process_depends");
    return 0;
  }
  KOS_prepared_output_text()->length = 0;
  preprocessor_append(KOS_output_text, "@@depends");
  // Without a closing bracket the marker goes to the end: "#depends Foo" becomes "@@depends Foo,
  // preprocess_only;".
  const bool closing = *last == ')';
  const char *insert_at = closing ? last : last_end;
  preprocessor_append(KOS_output_text, rest, size_t(insert_at - rest));
  preprocessor_append(KOS_output_text, ", preprocess_only");
  preprocessor_append(KOS_output_text, insert_at, size_t(last_end - insert_at));
  preprocessor_append(KOS_output_text, ";\n");
  return 1;
}

// On success the value is left in the thread's current register, where #if and #elif read it; on 0
// that register must not be used. A missing thread answers 0 without a fault here, and the callers
// report it.
uint8_t KOS_Preprocessor_Statement::KOS_evaluate_directive_expression_with_thread(XBI_Context *thread) {
  if (!thread || !KOS_line) return 0;
  const char *s = KOS_line->characters;
  const char *start = s + operand_offset(), *end = s + KOS_line->length;
  {
    uint32_t white = 1;
    // A condition of nothing but white space or comments counts as missing. This is tested on the
    // line as written, before any macro is expanded.
    if (KOS_skip_white_and_comments(start, end, &white) >= end) {
      preprocessor_fault(KOS_context, "Early truncation of execution statement\n", KOM_SEVERITY_ALGORITHM_ERROR, this,
                         this, "KOS_evaluate_directive_expression_with_thread:");
      return 0;
    }
  }
  ZQ_Ref<KOF_String> condition((new KOF_String)->KOF_init_with_capacity(uint32_t(end - start) + 16));
  if (KOS_preprocessor) {
    // Macros are replaced in the text first, so the expression built below sees their bodies: with
    // "#define N 2", "N > 1" is evaluated as "2 > 1".
    KOS_preprocessor->KOS_expand_run_end_into(start, end, condition.get());
  } else {
    preprocessor_append(condition.get(), start, size_t(end - start));
  }
  {
    // A plain decimal number needs no tree.
    const char *a = condition->characters, *b = a + condition->length;
    preprocessor_trim(&a, &b);
    // At most eight digits take this short way; the largest such number, 99999999, fits a 32-bit
    // integer, so std::atoi cannot overflow. Longer numbers, signs and other forms go through the
    // expression tree.
    bool digits = a < b && b - a < 9;
    for (const char *c = a; digits && c < b; ++c) digits = *c >= '0' && *c <= '9';
    if (digits) {
      thread->XBI_reset_registers();
      RTK_Register *r = thread->XBI_current_register;
      r->RTK_register_type = RTK_R_INT;
      r->RTK_register_value.RTK_int = std::atoi(std::string(a, size_t(b - a)).c_str());
      return 1;
    }
  }
  KOS_Fault_List *faults = KOS_context ? KOS_context->get_KOM_compiler_faults() : nullptr;
  ZQ_Ref<KOS_Expression> root(new KOS_Expression);
  root->KOS_init_with_context(KOS_context);
  // Built, not checked: a name without a definition is no fault here, it
  // evaluates to 0 on the preprocessor's thread.
  if (!root->KOS_form_node_from_string(condition.get())) {
    if (faults) {
      faults->KOM_print_fault_characters_length("Failed to process node:", 23);
      faults->KOM_print_fault_characters_length(condition->characters, condition->length);
      faults->KOM_print_fault_characters_length(":\n", 2);
    }
    return 0;
  }
  // The registers are reset so that a value left by an earlier condition cannot be taken for the
  // result of this one.
  thread->XBI_reset_registers();
  // Execution can fail in two ways, by its answer or by leaving an error register, and either
  // makes the condition fail.
  if (!root->KOS_execute_node_with_thread(thread) ||
      thread->XBI_current_register->RTK_register_type == RTK_R_ERROR) {
    if (faults) {
      faults->KOM_print_fault_characters_length("Failed to execute node:", 23);
      faults->KOM_print_fault_characters_length(condition->characters, condition->length);
      faults->KOM_print_fault_characters_length("\n", 1);
    }
    return 0;
  }
  return 1;
}

uint8_t KOS_Preprocessor_Statement::KOS_process_if() {
  XBI_Context *thread = KOS_context ? reinterpret_cast<XBI_Context *>(KOS_context->interface_context_variant) : nullptr;
  if (!KOS_evaluate_directive_expression_with_thread(thread)) {
    preprocessor_fault(KOS_context, "Unable to process #if statement\n", KOM_SEVERITY_ALGORITHM_ERROR, this, this,
                       "KOS_process_if");
    // The level still counts (its text dropped), so the #else and #endif
    // that follow stay matched.
    if (KOS_preprocessor) KOS_preprocessor->KOS_push_if(1);
    return 0;
  }
  // The stack takes the opposite of the condition: it stores whether to skip, so "#if 0" pushes 1
  // and its text is dropped. The thread can be read here because a missing one has already made
  // the evaluation answer 0.
  if (KOS_preprocessor) KOS_preprocessor->KOS_push_if(RTK_is_register_true(thread->XBI_current_register) ? 0 : 1);
  return 1;
}

uint8_t KOS_Preprocessor_Statement::KOS_process_elif() {
  XBI_Context *thread = KOS_context ? reinterpret_cast<XBI_Context *>(KOS_context->interface_context_variant) : nullptr;
  if (!KOS_evaluate_directive_expression_with_thread(thread)) {
    preprocessor_fault(KOS_context, "Unable to process #elif statement\n", KOM_SEVERITY_ALGORITHM_ERROR, this, this,
                       "KOS_process_elif");
    // The level still counts (its text dropped), so the #else and #endif
    // that follow stay matched.
    if (KOS_preprocessor) KOS_preprocessor->KOS_apply_elif(1);
    return 0;
  }
  // The engine sends an #elif here only while the earlier branches of its chain were all false, so
  // the condition alone decides whether this branch is kept.
  if (KOS_preprocessor) KOS_preprocessor->KOS_apply_elif(RTK_is_register_true(thread->XBI_current_register) ? 0 : 1);
  return 1;
}

uint8_t KOS_Preprocessor_Statement::KOS_process_else() {
  if (KOS_preprocessor) KOS_preprocessor->KOS_apply_else();
  return 1;
}

uint8_t KOS_Preprocessor_Statement::KOS_process_endif() {
  if (KOS_preprocessor) KOS_preprocessor->KOS_apply_endif();
  return 1;
}

ZQ_DEFINE_CLASS(KOS_Preprocessor_Statement, KOS_Macro_Call, {}, {})

// ---- Definitions ----

KOS_Define_Statement *KOS_Define_Statement::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Preprocessor_Statement::KOS_init_with_context(context);
  KOS_define_statement_class_setup(1);
  KOS_expression_category = KOS_EXPRESSION_DEFINE;
  KOS_type = RTK_type_none;
  return this;
}

KOS_Define_Statement::~KOS_Define_Statement() { ZQ_RELEASE(KOS_body); }

// Splits the text after the keyword into the name and the rest: "N 3" gives "N" and " 3". Answers
// 0 and leaves both unset when no name stands there. The rest keeps its leading characters, since
// an opening bracket there begins the parameter list.
uint8_t KOS_Define_Statement::KOS_take_definition_end(const char *start, const char *end) {
  const char *p = start;
  while (p < end && preprocessor_is_blank(*p)) ++p;
  const char *name_end = p;
  while (name_end < end && KOS_is_word_character(*name_end)) ++name_end;
  if (name_end == p || !preprocessor_starts_name(*p)) {
    preprocessor_fault(KOS_context, "Define declaration does not have a symbol node.", KOM_SEVERITY_ALGORITHM_ERROR,
                       nullptr, this, "KOS_finish_node");
    return 0;
  }
  ZQ_Ref<KOF_String> name((new KOF_String)->KOF_string_init_with_elements_count(p, uint32_t(name_end - p)));
  KOS_symbol = KOS_add_token_of_class_text(KOS_TC_IDENTIFIER, name.get());
  name_.assign(p, size_t(name_end - p));
  rest_.assign(name_end, size_t(end - name_end));
  return KOS_collect_macro_body();
}

namespace {

// Interface files name the SDK they are written for: the first token of
// the SDK macro's body becomes that SDK's name.
void name_interface_sdk(KOS_Define_Statement *definition, KOF_String *body) {
  const char *a = body->characters, *b = body->characters + body->length;
  uint32_t only_white = 1;
  const char *start = KOS_skip_white_and_comments(a, b, &only_white);
  uint32_t syntax_kind = 0, token_class = 0;
  const char *token_end = start < b ? KOS_scan_token(start, b, &syntax_kind, &token_class) : nullptr;
  // A comment in front of the first token also leads to refusal, as `only_white` is then 0. The
  // body stays unchanged in that case.
  if (!only_white || !token_end || token_end <= start) {
    preprocessor_fault(definition->KOS_context,
                       "Special processing simple macro body is not a token and will not be reduced to a token.",
                       KOM_SEVERITY_ALGORITHM_ERROR, nullptr, definition, "KOS_collect_macro_body");
    return;
  }
  static const char k_sdk[] = "ZQ_WINOBJC_SDK_TYPE";
  // Only the first token is exchanged: the white space before it and all that follows are kept.
  // The new text is complete before the body is emptied, because the pointers used here look into
  // the body's own characters.
  std::string text(a, size_t(start - a));
  text.append(k_sdk, sizeof k_sdk - 1);
  text.append(token_end, size_t(b - token_end));
  body->length = 0;
  body->KOF_append_characters_length(text.data(), uint32_t(text.size()));
}

}  // namespace

uint8_t KOS_Define_Statement::KOS_collect_macro_body() {
  const char *body = rest_.data();
  const char *end = body + rest_.size();
  // The earlier body goes first, as do the parameters below, so collecting again from the same
  // rest replaces the result and does not add to it.
  ZQ_RELEASE(KOS_body);
  if (KOS_macro_kind == 1) {
    // "(a, b)": the parameter names.
    auto *self = static_cast<KOS_Macro_Definition_With_Arguments *>(this);
    self->parameters_.clear();
    self->KOS_arguments->length = 0;
    const char *close = body;
    while (close < end && *close != ')') ++close;
    const char *item = body + 1;
    // The loop includes the position of ")" so that the last name is closed as well. For "(a, b)
    // a+b" it takes "a" at the comma and "b" at the bracket. Without a ")" `close` is the end of
    // the text, and testing `c == close` first keeps that position from being read.
    for (const char *c = body + 1; c <= close && c < end + 1; ++c) {
      if (c == close || *c == ',') {
        const char *a = item, *b = c;
        preprocessor_trim(&a, &b);
        if (a == b) {
          // Every empty name is a fault, the empty list "()" included; only a
          // "(" with nothing after it declares no parameters silently.
          if (body + 1 < end)
            preprocessor_fault(KOS_context, "Macro argument name is blank.", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this,
                               "KOS_collect_macro_body");
        } else {
          // Expansion matches against `parameters_` by position, so the order of the names here is
          // the order of the arguments in a call. The token list beside it holds the same names as
          // nodes.
          self->parameters_.emplace_back(a, size_t(b - a));
          ZQ_Ref<KOF_String> parameter((new KOF_String)->KOF_string_init_with_elements_count(a, uint32_t(b - a)));
          if (KOS_Node *token = KOS_add_token_of_class_text(KOS_TC_IDENTIFIER, parameter.get()))
            self->KOS_arguments->KOF_object_array_append_element(token);
        }
        item = c + 1;
      }
      if (c == close) break;
    }
    // The body starts after the bracket. If there is none, all the text was taken as parameter
    // names and the body is empty.
    body = close < end ? close + 1 : end;
  }
  const char *a = body, *b = end;
  preprocessor_trim(&a, &b);
  if (a == b && KOS_macro_kind == 0 && body == end)
    preprocessor_fault(KOS_context, "Define declaration does not have a body.", KOM_SEVERITY_ALGORITHM_ERROR, KOS_symbol,
                       this, "KOS_collect_macro_body");
  // An empty body is stored as an empty string, and a use of such a macro is then replaced by
  // nothing.
  KOS_body = (new KOF_String)->KOF_string_init_with_elements_count(a, uint32_t(b - a));
  // Applies to simple macros with a body, and only when interface files are being written. It
  // comes after the body has been made, because it rewrites that string in place.
  if (KOS_macro_kind == 0 && a < b && KOS_context && KOS_context->translation_target == KOM_TARGET_INTERFACE_FILES &&
      name_ == "ZQ_CURRENT_SDK_TYPE")
    name_interface_sdk(this, KOS_body);
  return 1;
}


KOS_Node_Protocol *KOS_Define_Statement::KOS_symbol_named_by_node(KOS_Node_Protocol *node) {
  return node ? KOS_symbol_named(node->get_KOS_token_string()) : nullptr;
}

// A definition declares exactly one symbol, its own name, and answers itself for it. The lengths
// are compared first, so memcmp does not read past the shorter name.
KOS_Node_Protocol *KOS_Define_Statement::KOS_symbol_named(KOF_String *name) {
  if (!name || name->length != name_.size()) return nullptr;
  return std::memcmp(name->characters, name_.data(), name_.size()) == 0 ? this : nullptr;
}

ZQ_DEFINE_CLASS(KOS_Define_Statement, KOS_Preprocessor_Statement, {}, {})

KOS_Macro_Definition_With_Arguments *KOS_Macro_Definition_With_Arguments::KOS_init_with_context(
    KOM_Context_State *context) {
  KOS_Define_Statement::KOS_init_with_context(context);
  KOS_macro_definition_with_arguments_class_setup(1);
  // Expansion and body collection cast a definition to this class when the kind is 1, so the value
  // must not be set on an object of another class.
  KOS_macro_kind = 1;
  if (!KOS_arguments) {
    KOS_arguments = (new KOF_Object_Array)->KOF_init_with_capacity(24);
    KOS_arguments->set_KOF_ownership_mode(0);
  }
  return this;
}

KOS_Macro_Definition_With_Arguments::~KOS_Macro_Definition_With_Arguments() { ZQ_RELEASE(KOS_arguments); }

ZQ_DEFINE_CLASS(KOS_Macro_Definition_With_Arguments, KOS_Define_Statement, {}, {})

// ---- Preprocessor tokens ----

KOS_PP_Token *KOS_PP_Token::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Token::KOS_init_with_context(context);
  KOS_pp_token_class_setup(1);
  KOS_token_class = KOS_TC_IDENTIFIER;
  KOS_type = RTK_type_none;
  return this;
}

// This token stands for a name that should be gone before anything runs, so meeting it is a
// critical fault and execution answers 0.
uint8_t KOS_PP_Token::KOS_execute_node_with_thread(XBI_Context *) {
  KOM_runtime_fault(KOS_context, "KOS_PP_Token present during KOS_execute_node_with_thread.", KOM_SEVERITY_CRITICAL,
                    this, this, ZQ_SEL("KOS_execute_node_with_thread:"));
  return 0;
}

void KOS_PP_Token::KOS_write_implementation_text(KOF_String *) {
  // Only the fault is raised; nothing is written to the output in place of the token.
  KOM_compiler_fault(KOS_context, "Preprocessor token present in Obj-C translation.", KOM_SEVERITY_CRITICAL, this,
                     this, ZQ_SEL("KOS_write_implementation_text:"));
}

ZQ_DEFINE_CLASS(KOS_PP_Token, KOS_Token, {}, {})

extern "C" {
// Each initialiser in this group calls the function of its own class with mode 1, after the
// initialiser of its base class has run.
void KOS_preprocessor_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Preprocessor>(mode); }
void KOS_macro_call_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Macro_Call>(mode); }
void KOS_macro_call_with_arguments_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Macro_Call_With_Arguments>(mode);
}
void KOS_preprocessor_statement_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Preprocessor_Statement>(mode); }
void KOS_define_statement_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Define_Statement>(mode); }
void KOS_macro_definition_with_arguments_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Macro_Definition_With_Arguments>(mode);
}
void KOS_pp_token_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_PP_Token>(mode); }
}
