// The chart tasks' entry into the page-view makers without a socket: the
// bytes of a chart-code dictionary are parsed as a page-view request (bare
// binary components of key=value pairs), the chosen maker runs, and its
// view is shown in the view the task associated. The end of the request is
// not sent, so the graph stays shown until the next update.
#pragma once

#include "foundation/core/zq_root.h"

class DRU_In_Process_View_Host;
class DRU_Page_View_Request;
class QuorvelCodeDictionaryConstructor;

// The request input form of bare binary components, their key mode
// (key=value pairs) and byte order (host order).
constexpr uint32_t QC_DICTIONARY_INPUT_FORM = 3;
constexpr uint32_t QC_DICTIONARY_KEY_MODE = 2;
constexpr uint32_t QC_DICTIONARY_BYTE_ORDER = 1;

class QuorvelCodeDictionaryParser : public ZQ_Root {
  ZQ_DECLARE_CLASS(QuorvelCodeDictionaryParser)

  DRU_In_Process_View_Host *view_host = nullptr;  // owned
  DRU_Page_View_Request *request = nullptr;       // owned
  ZQ_Root *event_qualifier = nullptr;             // not owned
  ZQ_Root *attribute_qualifier = nullptr;         // not owned

  QuorvelCodeDictionaryParser *KOF_init() override;
  // The makers' views are shown in this view (a widget host view).
  void QC_associate_with_view(ZQ_Root *view);
  void QC_associate_with_event_qualifier(ZQ_Root *qualifier);
  void QC_associate_with_attribute_qualifier(ZQ_Root *qualifier);
  // One request from the constructor's dictionary bytes.
  void QC_update_using_dictionary_constructor(QuorvelCodeDictionaryConstructor *constructor);
  // YES when the current maker's graphics were handed to the builder
  // application (the maker's builder export), NO otherwise or without a
  // maker. Runs in an autorelease scope of its own.
  uint8_t QC_export_to_quorvel_builder();

  DRU_Page_View_Request *get_QC_request() const { return request; }
  DRU_In_Process_View_Host *get_QC_view_host() const { return view_host; }
  ZQ_Root *get_QC_event_qualifier() const { return event_qualifier; }
  ZQ_Root *get_QC_attribute_qualifier() const { return attribute_qualifier; }

 protected:
  ~QuorvelCodeDictionaryParser() override;
};
