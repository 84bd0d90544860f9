/*
 * Turns a reported fault into one line of text, prints it and, depending on the record mode, adds
 * it to the list's collected text. The compiler and run-time lists pass their reports to a shared
 * recorder, which counts the fault, compares its severity with the threshold, and only then builds
 * the line from the context and the nodes. Each of the two lists takes its default threshold from
 * the preferences once per process. A thread-local flag covers the making of the text, and it has
 * to be clear again before a finished message is handed on to the recorder.
 */
#include "script/core/kom_fault_lists.h"
#include "foundation/collections/kof_object_array.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kos_node_protocol.h"
#include "script/core/rtk_type.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Set while a report is being made on this thread. Writing a node's
// normal-form text may itself report a fault (a node that cannot be
// written out asks for a report on itself); such a report is dropped, so
// making one report never recurses into making another.
thread_local bool t_making_report = false;

// Holds the flag while one report's text is made.
class Report_Scope {
 public:
  // A nested scope finds the flag already set and leaves it set on exit. If it cleared the flag,
  // reporting would open again while the outer text was still being made.
  Report_Scope() : outermost(!t_making_report) { t_making_report = true; }
  ~Report_Scope() {
    if (outermost) t_making_report = false;
  }
  Report_Scope(const Report_Scope &) = delete;
  Report_Scope &operator=(const Report_Scope &) = delete;

 private:
  const bool outermost;
};

// Each list class has its own flag, so setting up one does not use up the set-up of the other.
std::once_flag g_kos_setup;
std::once_flag g_xbi_setup;
// Written inside the one-time set-up and read by the default getters after they have called it, so
// the reads need no lock. Zero stands for no positive preference.
uint32_t g_kos_default_threshold = 0;
uint32_t g_xbi_default_threshold = 0;

uint32_t read_threshold_default(const char *key) {
  ZQ_Ref<KOF_String> name((new KOF_String)->KOF_init_from_text_encoding_type(key, 2));
  int32_t value = KOF_Preferences::get_KOF_standard_preferences()->KOF_integer_for_key(name.get());
  // Zero and negative preferences both count as unset. Without the test, -1 would convert to
  // 4294967295.
  return value > 0 ? uint32_t(value) : 0;
}

void kos_setup() { g_kos_default_threshold = read_threshold_default("KOS_threshold_fault_message_type"); }
void xbi_setup() { g_xbi_default_threshold = read_threshold_default("XBI_threshold_fault_message_type"); }

void append_string(std::string &out, KOF_String *s) {
  // Null and empty strings both add nothing, so callers can pass the result of a node call
  // straight in.
  if (s && s->length) out.append(s->characters, s->length);
}

std::string class_name_of(const ZQ_Root *object) {
  if (!object) return "No Node Given";
  return object->get_KOF_class()->name;
}

std::string package_name(KOM_Context_State *context) {
  if (context && context->current_package) {
    // Asking the name node for its text can itself raise a fault, so the callers hold a
    // Report_Scope around this. A missing context, package, name node or text all lead to the
    // fallback below.
    KOS_Node_Protocol *name = context->current_package->KOS_name_node();
    KOF_String *text = name ? name->KOS_normal_form_string() : nullptr;
    if (text && text->length) return std::string(text->characters, text->length);
  }
  return "NO PACKAGE";
}

// The opening of a line: severity, package and, from severity 4 on, the
// bracketed class and method.
std::string line_opening(KOM_Context_State *context, uint32_t severity, const ZQ_Root *object,
                         ZQ_Selector selector) {
  std::string line = KOM_fault_severity_name(severity);
  line += ":(";
  line += package_name(context);
  line += ") ";
  // With package Main, severity 3 opens as "ERROR:(Main) ", while severity 4 goes on to "ALGORITHM
  // ERROR:(Main) [Class selector]: ". A null selector leaves just the class and a space in the
  // brackets.
  if (severity >= KOM_SEVERITY_ALGORITHM_ERROR) {
    line += "[";
    line += class_name_of(object);
    line += " ";
    if (selector) line.append(selector->name, selector->length);
    line += "]: ";
  }
  return line;
}

// Prints, records and calls the hook for a report that passed the
// threshold. `tail` is the node or token part after the message.
void finish_report(KOM_Fault_Recorder *list, std::string line, const char *message,
                   uint32_t length, const std::string &tail) {
  // The line is taken by value because it is extended here. The message is appended by length and
  // need not end in a null character.
  line.append(message, length);
  line += tail;
  line += "\n";
  // Printing does not depend on the record mode; the print method decides by itself whether output
  // is suppressed.
  list->KOM_print_fault_characters_length(line.data(), uint32_t(line.size()));
  if (list->record_mode == KOM_RECORD_FULL_LINE) {
    list->text->KOF_append_characters_length(line.data(), uint32_t(line.size()));
  } else if (list->record_mode == KOM_RECORD_MESSAGE) {
    // The caller has already counted this fault. A first fault has count 1 and gets no separator;
    // a second has count 2 and puts a newline first, so the two read "a", newline, "b" with none
    // at the end.
    if (list->count > 1) KOF_string_append(list->text, '\n');
    list->text->KOF_append_characters_length(message, length);
    list->text->KOF_append_characters_length(tail.data(), uint32_t(tail.size()));
  }
  // Comes last, so the hook sees the count and the text with this fault included.
  list->KOM_fault_added();
}

std::string quoted_part(const char *opening, KOF_String *text, const char *closing) {
  // The quotes are written even for a null text: opening " (" and closing ")" then give " (\"\")".
  std::string part = opening;
  part += "\"";
  append_string(part, text);
  part += "\"";
  part += closing;
  return part;
}

}  // namespace

const char *KOM_fault_severity_name(uint32_t severity) {
  static const char *const names[] = {"ANY", "NOTICE", "WARNING", "ERROR", "ALGORITHM ERROR",
                                      "CRITICAL"};
  // The severity is used directly as the index, so the table must stay in the order of the
  // severity values, with the critical name last. A new severity needs both its name here and a
  // matching bound.
  return severity <= KOM_SEVERITY_CRITICAL ? names[severity] : "UNSPECIFIED";
}

KOM_Fault_Recorder *KOM_Fault_Recorder::KOM_init_with_context_threshold(KOM_Context_State *owner,
                                                                        uint32_t default_threshold) {
  // The console part is initialised before its printing switch is changed below.
  KOF_Console::KOF_init();
  context = owner;
  record_mode = KOM_RECORD_NOTHING;
  // A default of 0 means no preference was set, and the list then starts with the threshold that
  // lets none pass.
  threshold = default_threshold != 0 ? default_threshold : KOM_THRESHOLD_NONE_PASS;
  if (owner && owner->protective_security != 0) set_KOF_printing_enabled(0);
  // A context that continues past neither kind of fault collects plain messages from severity 1
  // up, whatever the preference was: a default of 4 becomes 1 here. The flags are read only at
  // this point, so changing them in the context later does not alter an existing list.
  if (owner && !owner->continue_after_resolution_faults && !owner->continue_after_syntax_faults) {
    record_mode = KOM_RECORD_MESSAGE;
    threshold = 1;
  }
  parse_succeeded = 1;  // also evaluation_succeeded: the same byte
  count = 0;
  text = (new KOF_String)->KOF_init_with_capacity(1024);
  return this;
}

KOM_Fault_Recorder::~KOM_Fault_Recorder() { ZQ_RELEASE(text); }

// Clears the result of the last parse or run but keeps the threshold, the record mode and the
// printing switch. The string object stays the same, so pointers to it remain usable and show an
// empty text.
void KOM_Fault_Recorder::KOM_reset_record() {
  parse_succeeded = 1;  // also evaluation_succeeded: the same byte
  count = 0;
  text->length = 0;
}

void KOM_Fault_Recorder::KOM_add_fault_record(const char *message, uint32_t length,
                                              uint32_t severity, KOS_Node_Protocol *node,
                                              ZQ_Root *object, ZQ_Selector selector) {
  if (t_making_report) return;
  // Counted before the threshold test, so the count includes faults that are neither printed nor
  // recorded. Reports dropped by the line above are not counted.
  ++count;
  // Leaving here also avoids asking the node for its text, which would be wasted work for a
  // filtered fault.
  if (severity < threshold) return;
  std::string tail, opening;
  {
    // The scope ends before finish_report, so printing, recording and the hook run with the flag
    // clear and may raise reports of their own.
    Report_Scope scope;
    if (node) tail = quoted_part(" ; Node = ", node->KOS_normal_form_string(), "");
    opening = line_opening(context, severity, object, selector);
  }
  finish_report(this, std::move(opening), message, length, tail);
}

void KOM_Fault_Recorder::KOM_add_token_fault_record(const char *message, uint32_t length,
                                                    uint32_t severity, KOS_Node_Protocol *token,
                                                    ZQ_Selector selector, uint8_t symbol) {
  if (t_making_report) return;
  ++count;
  if (severity < threshold) return;
  std::string tail, opening;
  {
    Report_Scope scope;
    KOF_String *shown = nullptr;
    // A non-zero symbol argument selects the token's symbol, zero its text. With no token the tail
    // is still written, with empty quotes.
    if (token) shown = symbol ? token->get_KOS_token_symbol() : token->get_KOS_token_text();
    tail = quoted_part(" (", shown, ")");
    opening = line_opening(context, severity, token, selector);
  }
  finish_report(this, std::move(opening), message, length, tail);
}

void KOM_Fault_Recorder::KOM_report_unresolved_record(KOS_Node_Protocol *operation,
                                                      ZQ_Selector selector, uint8_t binary) {
  if (t_making_report) return;
  // This report has a fixed severity just below critical, so such a threshold would filter it
  // anyway. It is counted here and the message is not built. On the other path
  // KOM_add_fault_record does the counting, so each report counts once.
  if (threshold >= KOM_SEVERITY_CRITICAL) {
    ++count;
    return;
  }
  auto type_name = [](KOS_Node_Protocol *operand) {
    // An absent operand shows as (NONE), while an operand that has no type yet shows as an empty
    // name.
    if (!operand) return std::string("(NONE)");
    std::string name;
    RTK_Type *type = operand->get_KOS_type();
    if (type) append_string(name, type->RTK_name);
    return name;
  };
  // For a binary operation named add with symbol +, operand types Integer and Text and source a +
  // b, the result is: Operation "add" (+) does not resolve for types "Integer" and "Text". [a + b]
  std::string message = "Operation \"";
  {
    // The operands' types and the operation's text are read under the
    // report's own scope: a fault they raise is not reported again.
    Report_Scope scope;
    // Without an operation the name and symbol are empty and the operand types read (NONE), so the
    // message can still be made.
    KOF_C_String name = operation ? operation->KOS_operation_name() : KOF_C_String{"", 0};
    KOF_C_String symbol = operation ? operation->KOS_operation_symbol() : KOF_C_String{"", 0};
    message.append(name.char_c_array, name.length);
    message += "\" (";
    message.append(symbol.char_c_array, symbol.length);
    KOS_Node_Protocol *left = operation ? operation->get_KOS_operand() : nullptr;
    if (binary) {
      KOS_Node_Protocol *right = operation ? operation->get_KOS_right_operand() : nullptr;
      message += ") does not resolve for types \"" + type_name(left) + "\" and \"" +
                 type_name(right) + "\". [";
    } else {
      message += ") does not resolve for type \"" + type_name(left) + "\". [";
    }
    if (operation) append_string(message, operation->KOS_normal_form_string());
  }
  message += "]";
  // Must stay outside the scope above, because KOM_add_fault_record returns at once while the flag
  // is set and the report would be lost. No node is passed, since the operation's text already
  // stands in the brackets; the operation goes in as the object to supply the class name.
  KOM_add_fault_record(message.data(), uint32_t(message.size()), KOM_SEVERITY_ALGORITHM_ERROR,
                       nullptr, operation, selector);
}

void KOM_Fault_Recorder::KOM_print_fault_characters_length(const char *characters,
                                                           uint32_t length) {
  // The context's setting is read at each print, so raising protective_security later silences an
  // existing list. Lowering it does not undo the switch-off made at initialisation: that list
  // stays quiet until its own printing is enabled again. Recording is not affected by either.
  if ((context && context->protective_security != 0) || printing_enabled == 0) return;
  KOF_Console::KOF_print_characters(KOF_C_String{characters, length});
}

void KOM_Fault_Recorder::KOM_print_fault_object(ZQ_Root *object) { KOF_print_object(object); }

void KOM_Fault_Recorder::KOM_print_fault_string(KOF_String *string) {
  KOF_Console::KOF_print_string(string);
}

void KOM_Fault_Recorder::KOM_fault_text_append_length(const char *characters, uint32_t length) {
  // Adds to the collected text alone; the count, the threshold and the hook are not involved.
  text->KOF_append_characters_length(characters, length);
}

void KOM_Fault_Recorder::KOM_fault_text_append_string(KOF_String *string) {
  if (string) text->KOF_append_characters_length(string->characters, string->length);
}

// Reached only for faults that passed the threshold, since finish_report is what calls it.
void KOM_Fault_Recorder::KOM_fault_added() {}

ZQ_DEFINE_CLASS(KOM_Fault_Recorder, KOF_Console, {}, {})

// The compiler list.

KOS_Fault_List *KOS_Fault_List::KOS_init_with_context(KOM_Context_State *owner) {
  KOM_init_with_context_threshold(owner, get_KOS_default_threshold());
  return this;
}

uint32_t KOS_Fault_List::get_KOS_default_threshold() {
  // Has to come before the read: the first call fetches the preference, and other threads calling
  // meanwhile wait until the value is written. Later calls return the stored value, so a
  // preference changed afterwards does not reach new lists in the same process.
  KOS_fault_list_class_setup(1);
  return g_kos_default_threshold;
}

void KOS_Fault_List::KOM_add_fault_quoting_node_severity_node_object_selector(
    const char *message, uint32_t length, uint32_t severity, KOS_Node_Protocol *node,
    ZQ_Root *object, ZQ_Selector selector) {
  // Tested here as well as in KOM_add_fault_record because the object's text is made first.
  // Without it, a node that reports a fault while being written could be asked for its text again
  // and recurse.
  if (t_making_report) return;
  // An object that is null or not a node adds nothing to the message, though its class still
  // appears in the line's opening from severity 4 on.
  auto *reporter = dynamic_cast<KOS_Node_Protocol *>(object);
  std::string quoted(message, length);
  if (reporter) {
    Report_Scope scope;
    // The object's text becomes part of the message itself: "Bad value" from an object written as
    // x turns into Bad value ("x"). A node given as well follows as the separate tail.
    quoted += quoted_part(" (", reporter->KOS_normal_form_string(), ")");
  }
  KOM_add_fault_record(quoted.data(), uint32_t(quoted.size()), severity, node, object, selector);
}

void KOS_Fault_List::KOM_add_token_text_fault_severity_node_token_selector(
    const char *message, uint32_t length, uint32_t severity, KOS_Node_Protocol *,
    KOS_Node_Protocol *token, ZQ_Selector selector) {
  // The node argument is not used; the token alone supplies the quoted text and the class name.
  // The final 0 selects the token's text, where the symbol variant passes 1.
  KOM_add_token_fault_record(message, length, severity, token, selector, 0);
}

void KOS_Fault_List::KOM_add_token_symbol_fault_severity_node_token_selector(
    const char *message, uint32_t length, uint32_t severity, KOS_Node_Protocol *,
    KOS_Node_Protocol *token, ZQ_Selector selector) {
  KOM_add_token_fault_record(message, length, severity, token, selector, 1);
}

// By hand: the spellings these operations are sent by put one colon
// for arguments the generator counts apart (a size, a point, a text and
// its length), so the generator cannot enter them.
static const ZQ_Method_Entry k_kos_fault_list_spelled_methods[] = {
    ZQ_METHOD("KOM_add_fault:severity:node:object:selector:", &KOS_Fault_List::sent_add_fault),
    ZQ_METHOD("KOM_add_token_symbol_fault:severity:node:token:selector:", &KOS_Fault_List::sent_add_token_symbol_fault),
    ZQ_METHOD("KOM_add_token_text_fault:severity:node:token:selector:", &KOS_Fault_List::sent_add_token_text_fault),
};

ZQ_DEFINE_CLASS(KOS_Fault_List, KOM_Fault_Recorder, k_kos_fault_list_spelled_methods, {})

// The run-time list.

XBI_Fault_List *XBI_Fault_List::XBI_init_with_context(KOM_Context_State *owner) {
  KOM_init_with_context_threshold(owner, get_XBI_default_threshold());
  return this;
}

uint32_t XBI_Fault_List::get_XBI_default_threshold() {
  // Works like the compiler list's default but with its own flag and preference key, so the two
  // thresholds can differ.
  XBI_fault_list_class_setup(1);
  return g_xbi_default_threshold;
}

void XBI_Fault_List::XBI_add_fault_quoting_node_severity_node_object_selector(
    const char *message, uint32_t length, uint32_t severity, KOS_Node_Protocol *node,
    ZQ_Root *object, ZQ_Selector selector) {
  // As in the compiler list, the flag is tested before any node is asked for its text.
  if (t_making_report) return;
  auto *reporter = dynamic_cast<KOS_Node_Protocol *>(object);
  std::string quoted(message, length);
  if (reporter) {
    // Closed before the record is added, otherwise the recorder would take this report for a
    // nested one and drop it.
    Report_Scope scope;
    quoted += quoted_part(" (", reporter->KOS_normal_form_string(), ")");
  }
  KOM_add_fault_record(quoted.data(), uint32_t(quoted.size()), severity, node, object, selector);
}

void XBI_Fault_List::XBI_add_token_text_fault_severity_node_token_selector(
    const char *message, uint32_t length, uint32_t severity, KOS_Node_Protocol *,
    KOS_Node_Protocol *token, ZQ_Selector selector) {
  KOM_add_token_fault_record(message, length, severity, token, selector, 0);
}

void XBI_Fault_List::XBI_add_token_symbol_fault_severity_node_token_selector(
    const char *message, uint32_t length, uint32_t severity, KOS_Node_Protocol *,
    KOS_Node_Protocol *token, ZQ_Selector selector) {
  KOM_add_token_fault_record(message, length, severity, token, selector, 1);
}

void XBI_Fault_List::XBI_report_value_loading_error_selector(KOS_Node_Protocol *node,
                                                             ZQ_Selector selector) {
  static const char k_message[] = "Identifier value loading error.";
  // The size is 32 with the terminating null, so 31 characters are passed. The node appears in the
  // tail, and since no object is given the brackets show "No Node Given" as the class.
  KOM_add_fault_record(k_message, sizeof(k_message) - 1, KOM_SEVERITY_ALGORITHM_ERROR, node,
                       nullptr, selector);
}

// By hand: the spellings these operations are sent by put one colon
// for arguments the generator counts apart (a size, a point, a text and
// its length), so the generator cannot enter them.
static const ZQ_Method_Entry k_xbi_fault_list_spelled_methods[] = {
    ZQ_METHOD("XBI_add_fault:severity:node:object:selector:", &XBI_Fault_List::sent_add_fault),
    ZQ_METHOD("XBI_add_token_symbol_fault:severity:node:token:selector:", &XBI_Fault_List::sent_add_token_symbol_fault),
    ZQ_METHOD("XBI_add_token_text_fault:severity:node:token:selector:", &XBI_Fault_List::sent_add_token_text_fault),
};

ZQ_DEFINE_CLASS(XBI_Fault_List, KOM_Fault_Recorder, k_xbi_fault_list_spelled_methods, {})

extern "C" void KOS_fault_list_class_setup(uint32_t mode) {
  // A mode other than 1 returns without touching the flag, so the set-up can still run on a later
  // call.
  KOM_class_setup_once(mode, g_kos_setup, &kos_setup);
}
extern "C" void XBI_fault_list_class_setup(uint32_t mode) {
  KOM_class_setup_once(mode, g_xbi_setup, &xbi_setup);
}

void KOM_compiler_fault(KOM_Context_State *context, const char *message, uint32_t severity,
                        KOS_Node_Protocol *node, ZQ_Root *object, ZQ_Selector selector) {
  // Without a context or a list the fault is dropped silently. The message must be
  // null-terminated, as its length is measured here; the recorder's own methods take an explicit
  // length instead.
  KOS_Fault_List *list = context ? context->get_KOM_compiler_faults() : nullptr;
  if (list)
    list->KOM_add_fault_severity_node_object_selector(message, uint32_t(std::strlen(message)),
                                                      severity, node, object, selector);
}

void KOM_runtime_fault(KOM_Context_State *context, const char *message, uint32_t severity,
                       KOS_Node_Protocol *node, ZQ_Root *object, ZQ_Selector selector) {
  // Uses the run-time list of the same context, so these faults are counted and filtered apart
  // from the compiler's.
  XBI_Fault_List *list = context ? context->get_KOM_runtime_faults() : nullptr;
  if (list)
    list->XBI_add_fault_severity_node_object_selector(message, uint32_t(std::strlen(message)),
                                                      severity, node, object, selector);
}
