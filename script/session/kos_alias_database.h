// Templates and aliases of the translator: identifiers may hold "<T>"
// (the template type), "<C>" (the collection) and "<TC>" (the template
// class), and a table of aliases renames further words. A translator
// context owns one; it takes the template parameters from the command
// line (-t / --type, -c / --collection, -i / --indirection) and reads the
// alias table from the library's resource "KOS_Alias_Database.table":
// plain text, white-space separated words read five at a time as one row
// (pattern, second word, replacement, fourth word, fifth word). Words may
// be of any length, and the last row counts without a line feed after it.
#pragma once

#include "script/core/kos_node_protocol.h"

class KOF_String_List;

// At most this many rows are read from an alias table.
constexpr uint32_t KOS_MAXIMUM_ALIAS_ROWS = 10000;

class KOS_Alias_Database : public KOM_Session_Part {
  ZQ_DECLARE_CLASS(KOS_Alias_Database)

  KOM_Context_State *KOS_context = nullptr;      // not retained
  KOF_String *KOS_template_type = nullptr;       // owned; "ZQTYPE"
  KOF_String *template_class = nullptr;      // owned; "ZQTYPE"
  KOF_String *template_collection = nullptr; // owned; "KOF"
  uint8_t type_given = 0;
  uint32_t KOS_indirection = 0;
  KOF_String_List *alias_word_4 = nullptr;      // owned
  KOF_String_List *alias_word_2 = nullptr;      // owned
  KOF_String_List *alias_word_5 = nullptr;      // owned
  KOF_String_List *alias_patterns = nullptr;    // owned
  KOF_String_List *alias_replacements = nullptr;  // owned

  // The defaults, then the alias table and the process's command line.
  KOS_Alias_Database *KOM_init_with_context(KOM_Context_State *context) override;
  KOS_Alias_Database *KOS_init_with_context(KOM_Context_State *context);
  // The defaults alone (no table, no command line).
  KOS_Alias_Database *KOS_init_defaults_with_context(KOM_Context_State *context);
  // The library's table; NO when there is none or it cannot be read.
  uint8_t KOS_read_alias_table();
  // Rows from the text of a table, appended.
  void KOS_read_alias_text(KOF_String *text);
  uint8_t KOS_read_alias_table_at_path(KOF_String *path);
  // The process's arguments.
  void KOS_read_command_line();
  // Arguments as the process got them (the first, the program, skipped).
  void KOS_read_arguments_count(const char *const *arguments, uint32_t count);
  // Replaces "<T>", "<C>", "<TC>" and then each alias row's pattern, in
  // file order, in place.
  void KOS_expand_templates(KOF_String *text);
  void KOS_expand_template_text(KOF_String *text) override { KOS_expand_templates(text); }
  KOF_String *get_KOS_template_type() const { return KOS_template_type; }
  KOF_String *get_KOS_template_class() const { return template_class; }
  KOF_String *get_KOS_template_collection() const { return template_collection; }
  uint8_t get_KOS_type_given() const { return type_given; }
  uint32_t get_KOS_indirection() const { return KOS_indirection; }
  KOM_Context_State *get_KOS_context() const { return KOS_context; }
  uint32_t KOS_alias_count();

 protected:
  ~KOS_Alias_Database() override;
};

extern "C" void KOS_alias_database_class_setup(uint32_t mode);
