// The two fault lists of a script context: the compiler list
// (KOS_Fault_List) receives what parsing, type resolution and translation
// find; the run-time list (XBI_Fault_List) what evaluation finds. A list
// counts every report, drops those below its severity threshold, writes the
// rest on standard error unless the context runs under protective security,
// and records them in a text that inspectors show.
//
// Line layout (Q a double quote):
//   severity 0-3:  SEVERITY:(PACKAGE) TEXT[ ; Node = QNODEQ]
//   severity 4+:   SEVERITY:(PACKAGE) [CLASS METHOD]: TEXT[ ; Node = QNODEQ]
#pragma once

#include <cstring>

#include "foundation/core/kof_console.h"

class KOM_Context_State;
class KOS_Node_Protocol;

enum KOM_Fault_Severity : uint32_t {
  KOM_SEVERITY_ANY = 0,
  KOM_SEVERITY_NOTICE = 1,
  KOM_SEVERITY_WARNING = 2,
  KOM_SEVERITY_ERROR = 3,
  KOM_SEVERITY_ALGORITHM_ERROR = 4,
  KOM_SEVERITY_CRITICAL = 5,
};

enum KOM_Record_Mode : uint32_t {
  KOM_RECORD_NOTHING = 0,
  KOM_RECORD_MESSAGE = 1,    // the message with its node or token text
  KOM_RECORD_FULL_LINE = 2,  // the line as printed
};

// The threshold of a list whose class default is 0 (passes no severity).
constexpr uint32_t KOM_THRESHOLD_NONE_PASS = 100;

// The name a line shows for a severity ("UNSPECIFIED" above 5).
const char *KOM_fault_severity_name(uint32_t severity);

// What both lists share: the fields in their fixed order and the reports.
class KOM_Fault_Recorder : public KOF_Console {
  ZQ_DECLARE_CLASS(KOM_Fault_Recorder)

  // The success flag of the last run: one byte, named after what the list
  // judges (the compiler list's parse, the run-time list's evaluation).
  union {
    uint8_t parse_succeeded = 1;
    uint8_t evaluation_succeeded;
  };
  uint32_t threshold = KOM_THRESHOLD_NONE_PASS;
  uint32_t record_mode = KOM_RECORD_NOTHING;
  KOM_Context_State *context = nullptr;  // not retained
  uint32_t count = 0;
  KOF_String *text = nullptr;  // owned

  // Sets the list up for its context (`default_threshold` is the class's).
  KOM_Fault_Recorder *KOM_init_with_context_threshold(KOM_Context_State *owner,
                                                      uint32_t default_threshold);
  void KOM_reset_record();

 protected:
  // The family's one recording path (too many arguments for a sendable name).
  void KOM_add_fault_record(const char *message, uint32_t length, uint32_t severity,
                            KOS_Node_Protocol *node, ZQ_Root *object, ZQ_Selector selector);
  // A report about a token showing its source text (symbol = 0) or its
  // symbol text (symbol = 1).
  void KOM_add_token_fault_record(const char *message, uint32_t length, uint32_t severity,
                                  KOS_Node_Protocol *token, ZQ_Selector selector, uint8_t symbol);

 public:
  // An operator without a result function for its operand type(s).
  void KOM_report_unresolved_record(KOS_Node_Protocol *operation, ZQ_Selector selector,
                                    uint8_t binary);
  // Characters on standard error unless under protective security.
  void KOM_print_fault_characters_length(const char *characters, uint32_t length);
  void KOM_print_fault_object(ZQ_Root *object);
  // The string on standard error when not empty, whatever the protection.
  void KOM_print_fault_string(KOF_String *string);
  // Appends to the recorded text without severity or filtering.
  void KOM_fault_text_append_length(const char *characters, uint32_t length);
  void KOM_fault_text_append_string(KOF_String *string);
  // Called after every report that passed the threshold; does nothing.
  virtual void KOM_fault_added();

 protected:
  ~KOM_Fault_Recorder() override;
};

class KOS_Fault_List : public KOM_Fault_Recorder {
  ZQ_DECLARE_CLASS(KOS_Fault_List)

  KOS_Fault_List *KOS_init_with_context(KOM_Context_State *owner);
  // The forms the system sends these reports in: the message as a
  // NUL-terminated text (its table entries are written by hand).
  void sent_add_fault(const char *message, uint32_t severity, KOS_Node_Protocol *node, ZQ_Root *object,
                      ZQ_Selector selector) {
    KOM_add_fault_severity_node_object_selector(message, message ? uint32_t(std::strlen(message)) : 0, severity, node,
                                                 object, selector);
  }
  void sent_add_token_text_fault(const char *message, uint32_t severity, KOS_Node_Protocol *node,
                                 KOS_Node_Protocol *token, ZQ_Selector selector) {
    KOM_add_token_text_fault_severity_node_token_selector(message, message ? uint32_t(std::strlen(message)) : 0,
                                                           severity, node, token, selector);
  }
  void sent_add_token_symbol_fault(const char *message, uint32_t severity, KOS_Node_Protocol *node,
                                   KOS_Node_Protocol *token, ZQ_Selector selector) {
    KOM_add_token_symbol_fault_severity_node_token_selector(message, message ? uint32_t(std::strlen(message)) : 0,
                                                             severity, node, token, selector);
  }
  void KOM_reset_faults() { KOM_reset_record(); }

  void KOM_add_fault_severity_node_object_selector(const char *message, uint32_t length,
                                                   uint32_t severity, KOS_Node_Protocol *node,
                                                   ZQ_Root *object, ZQ_Selector selector) {
    KOM_add_fault_record(message, length, severity, node, object, selector);
  }
  void KOM_add_fault_quoting_node_severity_node_object_selector(
      const char *message, uint32_t length, uint32_t severity, KOS_Node_Protocol *node,
      ZQ_Root *object, ZQ_Selector selector);
  void KOM_add_token_text_fault_severity_node_token_selector(const char *message, uint32_t length,
                                                             uint32_t severity, KOS_Node_Protocol *node,
                                                             KOS_Node_Protocol *token,
                                                             ZQ_Selector selector);
  void KOM_add_token_symbol_fault_severity_node_token_selector(const char *message, uint32_t length,
                                                               uint32_t severity,
                                                               KOS_Node_Protocol *node,
                                                               KOS_Node_Protocol *token,
                                                               ZQ_Selector selector);
  void KOM_report_unresolved_unary_operation_selector(KOS_Node_Protocol *operation,
                                                      ZQ_Selector selector) {
    KOM_report_unresolved_record(operation, selector, 0);
  }
  void KOM_report_unresolved_binary_operation_selector(KOS_Node_Protocol *operation,
                                                       ZQ_Selector selector) {
    KOM_report_unresolved_record(operation, selector, 1);
  }

  uint8_t get_KOM_parse_succeeded() const { return parse_succeeded; }
  void set_KOM_parse_succeeded(uint8_t value) { parse_succeeded = value; }
  uint32_t get_KOM_fault_threshold() const { return threshold; }
  void set_KOM_fault_threshold(uint32_t value) { threshold = value; }
  uint32_t get_KOM_record_mode() const { return record_mode; }
  void set_KOM_record_mode(uint32_t value) { record_mode = value; }
  uint32_t get_KOM_fault_count() const { return count; }
  KOF_String *get_KOM_fault_text() const { return text; }
  KOM_Context_State *get_KOS_context() const { return context; }

  // The class default read from "KOS_threshold_fault_message_type".
  static uint32_t get_KOS_default_threshold();
};

class XBI_Fault_List : public KOM_Fault_Recorder {
  ZQ_DECLARE_CLASS(XBI_Fault_List)

  XBI_Fault_List *XBI_init_with_context(KOM_Context_State *owner);
  // The forms the system sends these reports in: the message as a
  // NUL-terminated text (its table entries are written by hand).
  void sent_add_fault(const char *message, uint32_t severity, KOS_Node_Protocol *node, ZQ_Root *object,
                      ZQ_Selector selector) {
    XBI_add_fault_severity_node_object_selector(message, message ? uint32_t(std::strlen(message)) : 0, severity, node,
                                                 object, selector);
  }
  void sent_add_token_text_fault(const char *message, uint32_t severity, KOS_Node_Protocol *node,
                                 KOS_Node_Protocol *token, ZQ_Selector selector) {
    XBI_add_token_text_fault_severity_node_token_selector(message, message ? uint32_t(std::strlen(message)) : 0,
                                                           severity, node, token, selector);
  }
  void sent_add_token_symbol_fault(const char *message, uint32_t severity, KOS_Node_Protocol *node,
                                   KOS_Node_Protocol *token, ZQ_Selector selector) {
    XBI_add_token_symbol_fault_severity_node_token_selector(message, message ? uint32_t(std::strlen(message)) : 0,
                                                             severity, node, token, selector);
  }
  // The run-time list's hook after every report that passed the
  // threshold (nothing here; the recorder's hook calls it).
  virtual void XBI_fault_added() {}
  void KOM_fault_added() override { XBI_fault_added(); }
  void XBI_reset() { KOM_reset_record(); }

  void XBI_add_fault_severity_node_object_selector(const char *message, uint32_t length,
                                                   uint32_t severity, KOS_Node_Protocol *node,
                                                   ZQ_Root *object, ZQ_Selector selector) {
    KOM_add_fault_record(message, length, severity, node, object, selector);
  }
  void XBI_add_fault_quoting_node_severity_node_object_selector(
      const char *message, uint32_t length, uint32_t severity, KOS_Node_Protocol *node,
      ZQ_Root *object, ZQ_Selector selector);
  void XBI_add_token_text_fault_severity_node_token_selector(const char *message, uint32_t length,
                                                             uint32_t severity, KOS_Node_Protocol *node,
                                                             KOS_Node_Protocol *token,
                                                             ZQ_Selector selector);
  void XBI_add_token_symbol_fault_severity_node_token_selector(const char *message, uint32_t length,
                                                               uint32_t severity,
                                                               KOS_Node_Protocol *node,
                                                               KOS_Node_Protocol *token,
                                                               ZQ_Selector selector);
  void XBI_report_unresolved_unary_operation_selector(KOS_Node_Protocol *operation,
                                                      ZQ_Selector selector) {
    KOM_report_unresolved_record(operation, selector, 0);
  }
  void XBI_report_unresolved_binary_operation_selector(KOS_Node_Protocol *operation,
                                                       ZQ_Selector selector) {
    KOM_report_unresolved_record(operation, selector, 1);
  }
  // "Identifier value loading error." at severity 4 with the node.
  void XBI_report_value_loading_error_selector(KOS_Node_Protocol *node, ZQ_Selector selector);
  void XBI_print_fault_characters_length(const char *characters, uint32_t length) {
    KOM_print_fault_characters_length(characters, length);
  }
  void XBI_print_fault_object(ZQ_Root *object) { KOM_print_fault_object(object); }
  void XBI_print_fault_string(KOF_String *string) { KOM_print_fault_string(string); }

  uint8_t get_XBI_evaluation_succeeded() const { return evaluation_succeeded; }
  void set_XBI_evaluation_succeeded(uint8_t value) { evaluation_succeeded = value; }
  uint32_t get_XBI_fault_threshold() const { return threshold; }
  void set_XBI_fault_threshold(uint32_t value) { threshold = value; }
  uint32_t get_XBI_record_mode() const { return record_mode; }
  void set_XBI_record_mode(uint32_t value) { record_mode = value; }
  uint32_t get_XBI_fault_count() const { return count; }
  KOF_String *get_XBI_fault_text() const { return text; }
  KOM_Context_State *get_XBI_context() const { return context; }

  // The class default read from "XBI_threshold_fault_message_type".
  static uint32_t get_XBI_default_threshold();
};

extern "C" void KOS_fault_list_class_setup(uint32_t mode);
extern "C" void XBI_fault_list_class_setup(uint32_t mode);

// The reporting shortcuts every part of the library uses: the compiler or
// run-time list of `context` (made on first use); nothing when the context
// is nil.
void KOM_compiler_fault(KOM_Context_State *context, const char *message, uint32_t severity,
                        KOS_Node_Protocol *node, ZQ_Root *object, ZQ_Selector selector);
void KOM_runtime_fault(KOM_Context_State *context, const char *message, uint32_t severity,
                       KOS_Node_Protocol *node, ZQ_Root *object, ZQ_Selector selector);
