// Start-up of the perspective-graph library: runs the one-time initialiser
// of every class of the library, in a fixed order, at phase 1. Each class
// also sets itself up on first use, so the start-up only fixes the order
// and makes the set-up happen early.
#pragma once

#include <cstdint>

// The hook, then the initialisers in order; each does its work once, and
// only at phase 1 (the edit parts' initialisers take the run mode on to
// their kind descriptors). Other phases do nothing. Reports nothing.
extern "C" void RP_start_library(uint32_t phase, uint32_t run_mode);
// What the start-up calls before the initialisers (nothing yet).
extern "C" void RP_start_library_hook(void);

// How many initialisers the start-up runs, and the class of each, in order.
extern "C" uint32_t RP_start_library_initializer_count(void);
extern "C" const char *RP_start_library_initializer_class(uint32_t index);
// 1 once the initialiser at the index did its work.
extern "C" uint8_t RP_start_library_initializer_done(uint32_t index);
// An observer told the class name of every initialiser that does its work
// (nil: none); for checking the order.
using RP_Start_Observer = void (*)(const char *class_name);
void RP_set_start_library_observer(RP_Start_Observer observer);
