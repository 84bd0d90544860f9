// The decodable-class registry: the fixed list of class names that archives
// may name, with the classes those names resolve to in this process.
//
// The tolerant look-up resolves any class the run time knows, logging the
// names that are not on the list; the strict look-up refuses them. Log
// lines go to the system log (or to the handler a test installs).
#pragma once

#include "foundation/base/zq_types.h"

// The sorted name table and its length.
extern const KOF_C_String KOT_decodable_class_names[];
extern const uint32_t KOT_decodable_class_name_count;

// Listed names that stand for a class of another name.
struct KOT_Decodable_Class_Alias {
  KOF_C_String name;
  KOF_C_String class_name;
};
extern const KOT_Decodable_Class_Alias KOT_decodable_class_aliases[];
extern const uint32_t KOT_decodable_class_alias_count;

// Builds the class tables once (names resolved through the run time);
// later calls do nothing. The look-ups call it themselves.
void KOT_build_decodable_class_tables();

// Position of a name in the table, or KOF_NOT_FOUND.
uint32_t KOT_decodable_name_index(const char *characters, uint32_t length);
// The class at a position of the table (nil when not linked or out of range).
ZQ_Class *KOT_decodable_class_at(uint32_t index);
// Position of a class's name in the table, or KOF_NOT_FOUND when the class
// is not on the list.
uint32_t KOT_decodable_index_of_class(const ZQ_Class *cls);

// Tolerant look-up by name characters: a listed, linked class; otherwise the
// run-time class of that name with the log line "Promiscuous dictionary
// class: <name>", or nil with "Nonexistent dictionary class: <name>".
ZQ_Class *KOT_decodable_class_for_characters_tolerant(const char *characters, uint32_t length);

// Strict look-up: a listed, linked class, or nil with the log line
// "Promiscuous dictionary class name entry (<name>) denied".
extern "C" ZQ_Class *KOT_decodable_class_for_characters(const char *characters, uint32_t length);
// The name the class builders use for the strict look-up.
extern "C" ZQ_Class *KOT_registered_class_named(const char *characters, uint32_t length);
// Tolerant look-up of the name a string holds.
extern "C" ZQ_Class *KOT_decodable_class_for_name(KOF_String *name);
inline ZQ_Class *KOT_decodable_class_named(KOF_String *name) { return KOT_decodable_class_for_name(name); }

// Where the registry's log lines go (the registry's own handler; other
// system log lines are not affected): nil restores the default, the system
// log where there is one and nowhere where its lines would land on standard
// error.
typedef void (*KOT_Class_Log_Handler)(const char *line);
void KOT_set_decodable_class_log_handler(KOT_Class_Log_Handler handler);
// Writes one line through the registry's log.
void KOT_log_decodable_class_line(const char *line);
