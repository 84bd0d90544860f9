// The translator's parts that later classes of the library build: the
// import statement and the package (the script context's translator
// outputs are operations of its state base, kom_context_state.h). Callers reach them through these interfaces; until a class
// implements an operation, the interface sends the need-to-overload report
// on the shared console and answers NO or writes nothing.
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

// "@@package (...) ... @@end": a package read by name from its collection.
class KOS_Package_Interface : public KOS_Node_Protocol {
  ZQ_DECLARE_CLASS(KOS_Package_Interface)

  KOS_Package_Interface *KOS_init_with_context(KOM_Context_State *context) override;

  // Parses and checks the head text; YES when the head is sound.
  virtual uint8_t KOS_parse_head(KOF_String *text);
  // Registers the package with the context's collection paths; YES the
  // first time its name is registered.
  virtual uint8_t KOS_register_package();
};
