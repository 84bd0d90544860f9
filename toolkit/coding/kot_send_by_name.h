// Sending an operation without arguments by name to an object whose class
// may not be loaded yet (the user facility, a document manager, the login
// state): nothing is reported when the receiver does not answer it.
#pragma once

#include "foundation/core/zq_root.h"

// True (and the result stored) when the receiver answers the operation
// with a result of the type letter `type`.
template <class R>
bool KOT_send_for(ZQ_Root *receiver, const char *name, char type, R *result) {
  if (!receiver) return false;
  const ZQ_Method_Entry *entry =
      receiver->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(name));
  if (!entry || entry->result_type() != type || entry->argument_count() != 0) return false;
  entry->invoke(receiver, nullptr, result);
  return true;
}
