// What a protected script (protective security 1 and above) may do to its
// host: the operations each class lets protected scripts send, the
// operations no protected script ever sends (reference counting,
// deallocation, class-side creation), and the limits of a protected run
// (processor time, nodes, program text size), all process-wide settings.
#pragma once

#include "foundation/base/zq_types.h"

struct ZQ_Class;

extern "C" {
// Lists operations (selector spellings with their colons) that protected
// scripts may send to instances (class_side 0) or to the class itself
// (class_side 1) of `cls` and its subclasses. Lists add up; registering a
// name twice does nothing more.
void KOM_register_script_operations(ZQ_Class *cls, const char *const *selectors, uint32_t count,
                                    uint8_t class_side);
// Whether a protected script may send `selector` (its text with colons) to
// a receiver of class `cls` (the class itself when class_side is 1): the
// name is listed for the class or one of its superclasses and is not one
// of the refused host operations.
uint8_t KOM_script_may_send(const ZQ_Class *cls, const char *selector, uint32_t length, uint8_t class_side);
// Counts the changes of the lists: an answer of KOM_script_may_send kept
// by a caller (per class and selector) holds while this number stays the
// same.
uint64_t KOM_script_operations_generation(void);
// Whether the name is one no protected script sends, whatever the lists
// say (reference counting, deallocation, class-side creation).
uint8_t KOM_is_refused_host_operation(const char *selector, uint32_t length, uint8_t class_side);

// Processor time one protected run may take, in seconds (default 5); a
// value at or below zero restores the default.
void KOM_set_script_time_budget(double seconds);
double KOM_script_time_budget(void);
// Steps (loop passes, calls and sends) one protected run may take
// (default 100,000,000); 0 restores the default.
void KOM_set_script_node_budget(uint64_t steps);
uint64_t KOM_script_node_budget(void);
// Largest program text, in bytes, a protected context compiles or
// preprocesses (default 1 MiB); 0 restores the default.
void KOM_set_script_text_limit(uint64_t bytes);
uint64_t KOM_script_text_limit(void);
}
