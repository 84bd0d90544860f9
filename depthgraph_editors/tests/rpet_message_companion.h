// The application companion of the inspector tests: it notes every message
// shown beside a view, and answers the application edit object a test gives
// it (none by default: the fields keep the formatters they have).
#pragma once

#include "foundation/collections/kof_string.h"
#include "toolkit/documents/kot_facility_interfaces.h"

#include <string>
#include <utility>
#include <vector>

class RPET_Message_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(RPET_Message_Companion)
 public:
  std::vector<std::pair<std::string, ZQ_Root *>> messages;
  ZQ_Root *edit_object = nullptr;  // not owned
  void KOT_report_message_at_view(KOF_String *message, ZQ_Root *view) override {
    messages.emplace_back(KOF_text(message), view);
  }
  ZQ_Root *get_KOT_application_edit_object() override { return edit_object; }
};
