// The check that every operation a library's classes define can be sent by
// name. Each library's tests run it over the library's classes.
#pragma once

#include "foundation/base/zq_types.h"

// Checks the classes of `library` (as their records name it; nil for a
// program's own classes) whose records live in the loaded object holding
// `anchor` (any address inside it): each has generated tables, every entry
// has a type string a caller can hand over ('?' nowhere) and one colon per
// argument in its spelling, every generated
// entry is answered on its side (instance or class) by the class itself,
// not a superclass. `unsendable` is the library's list of what its build
// could not enter (nil-terminated). Calls `note` with one line per fault
// and answers the number of faults.
uint32_t ZQ_check_selector_tables(const void *anchor, const char *library, const char *const *unsendable,
                                  void (*note)(const char *line, void *context), void *context);
