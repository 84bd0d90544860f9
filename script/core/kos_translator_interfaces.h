// The import statement's interface, which its tests drive with doubles
// (the import statement itself is KOS_Import_Statement, the package
// KOS_Package; the script context's translator outputs are operations of
// its state base, kom_context_state.h). Until a class implements an
// operation, the interface sends the need-to-overload report on the shared
// console and answers NO.
#pragma once

#include "script/core/kos_node_protocol.h"

class KOF_String;

// "@@depends (package = ..., content = ...)": what the import does with
// the package it names.
class KOS_Import_Interface : public KOS_Node_Protocol {
  ZQ_DECLARE_CLASS(KOS_Import_Interface)

  KOS_Import_Interface *KOS_init_with_context(KOM_Context_State *context) override;

  // Reads the named package (translator mode, through the context's
  // collection paths) and inlines it; YES when it was imported.
  virtual uint8_t KOS_import_package();
  // Imports the text given as the list's content; YES when imported.
  virtual uint8_t KOS_import_content_string(KOF_String *text);
};
