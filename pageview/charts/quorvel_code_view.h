// The view chart code shows its graphs in: a graphic view the chart tasks
// own (and subclass), with key equivalents made from plain characters so
// that a task can send its view a command-key shortcut.
#pragma once

#include "engine/documents/hk_graphic_view.h"

class KOT_Event_Record;

class QuorvelCodeView : public HK_Graphic_View {
  ZQ_DECLARE_CLASS(QuorvelCodeView)

  // A new key-down record (the caller's reference) with the command
  // modifier whose character and unmodified character are the first
  // character of the text; nil for a nil or empty text.
  KOT_Event_Record *QC_user_record_for_key_equivalent_c_string(const char *text);
  // YES when the view's key-equivalent handling took the record.
  uint8_t QC_perform_key_equivalent_with_user_record(KOT_Event_Record *record);
};
