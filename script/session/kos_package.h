// A package: "@@package (name = N, ...) ... @@end", the unit of source of
// the "@@" layer, kept in a file named N.KOM. This class holds the import
// by name so far; reading the package block itself goes through
// KOS_Package_Interface (kos_translator_interfaces.h) until it lands here.
#pragma once

#include "script/parser/kos_expression.h"

class KOS_Package : public KOS_Block {
  ZQ_DECLARE_CLASS(KOS_Package)

  KOS_Package *KOS_init_with_context(KOM_Context_State *context) override;
  // Reads "N.KOM" (N a plain file name: no "/", not starting with "."),
  // preprocesses it with the context, and parses the text (the
  // preprocessed one when it had directives) into a new expression under
  // the context's root node. YES when it was read and parsed; a missing
  // file, a name that is no plain file name or a context without a
  // program tree is reported on the compiler list and answers NO.
  static uint8_t KOS_import_package_named_into(KOF_String *name, KOM_Context_State *context);
};

extern "C" void KOS_package_class_setup(uint32_t mode);
