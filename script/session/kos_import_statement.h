// "@@depends (package = P, collection = C, ...)": the package a text
// depends on. In translator mode the statement reads the package while the
// text is parsed (its interface file "P.KOI", else its source file
// "<file>.KOM", through the context's collection paths, once per name and
// template type) and parses it under itself; the translation writes an
// "#import" line into the Objective-C header (and into the source inside a
// non-public block), a "#depends" line into the straight translation and
// the statement into the interface file.
//
// Package, collection and file names are single names: a name that could
// lead outside the collections or interface folder is refused with a
// report and no file is read.
#pragma once

#include "script/parser/kos_form.h"

class KOS_Attribute_Block;

// Reference kinds of the "reference" attribute.
enum KOS_Import_Reference : int32_t {
  KOS_REFERENCE_BACKWARD = 0,
  KOS_REFERENCE_CONTENT = 1,
  KOS_REFERENCE_EXTERNAL = 2,
  KOS_REFERENCE_FORWARD = 3,
};

// Registry states of an import (the collection paths' import_states).
enum KOS_Import_Registry_State : uint32_t {
  KOS_IMPORT_INLINED = 1,
  KOS_IMPORT_PARSED = 2,
  KOS_IMPORT_UNDER_WAY = 3,
};

class KOS_Import_Statement : public KOS_Form {
  ZQ_DECLARE_CLASS(KOS_Import_Statement)

  KOF_String *package_name = nullptr;     // owned
  KOF_String *collection_name = nullptr;  // owned; nil when none
  KOF_String *type_name = nullptr;        // owned; nil when none
  int32_t reference_kind = KOS_REFERENCE_BACKWARD;
  KOS_Attribute_Block *attribute_block = nullptr;  // retained; the list as decoded

  KOS_Import_Statement *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_finish_form() override { return KOS_finish_parse(); }
  // Reads the list and imports the package (or the content text) now,
  // unless the reference is not backward.
  uint8_t KOS_finish_parse();
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override { return 1; }
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // Translator mode: reads, preprocesses and parses the package under the
  // statement; YES when it was imported (or had been already).
  uint8_t KOS_import_package();
  // Parses the text (a string constant as written: its quotes are left
  // out) under the statement.
  uint8_t KOS_import_content_string(KOF_String *text);
  KOS_Attribute_Block *KOS_attribute_block() const { return attribute_block; }

  void KOS_write_straight_text(KOF_String *output) override;
  void KOS_write_interface_text(KOF_String *output) override;
  void KOS_write_objc_header_text(KOF_String *output);
  void KOS_write_source_text(KOF_String *output) override { KOS_write_objc_header_text(output); }
  void KOS_write_objc_source_text(KOF_String *output);
  void KOS_write_implementation_text(KOF_String *output) override { KOS_write_objc_source_text(output); }
  void KOS_write_documentation(KOF_String *) override {}

  KOF_String *get_KOS_package_name() const { return package_name; }
  KOF_String *get_KOS_collection_name() const { return collection_name; }
  KOF_String *get_KOS_type_name() const { return type_name; }
  int32_t get_KOS_reference_kind() const { return reference_kind; }

 protected:
  ~KOS_Import_Statement() override;

 private:
  KOS_Node *value_for(const char *word);
  bool preprocess_only();
  void write_import_line(KOF_String *output, ZQ_Selector selector);
  uint8_t parse_under(KOF_String *text);
};

extern "C" void KOS_import_statement_class_setup(uint32_t mode);
