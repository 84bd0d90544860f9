/*
 * Passes a fetch's log lines and its end to a tool known only as a ZQ_Root, asking its class at
 * run time whether it answers the selector.
 */
#include "tasks/data/ex_protocols.h"

#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "tasks/data/ex_fetch_dictionary.h"
#include "tasks/internal/ex_text.h"

// EX_Chart_Task_View_Controller is built in tasks/chart/.

void EX_tell_fetch_controller_line(ZQ_Root *tool, KOF_String *line) {
  const ZQ_Selector append = ZQ_SEL("EX_append_log_string:");
  // The null test must come first, since the class is reached through tool.
  if (tool && tool->get_KOF_class()->KOF_instances_respond_to_selector(append))
    tool->KOF_perform_selector_with_object(append, line);
}

void EX_tell_fetch_controller_ended(ZQ_Root *tool) {
  const ZQ_Selector ended = ZQ_SEL("EX_fetch_ended");
  if (tool && tool->get_KOF_class()->KOF_instances_respond_to_selector(ended)) tool->KOF_perform_selector(ended);
}

