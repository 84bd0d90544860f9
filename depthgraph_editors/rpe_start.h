// Start-up of the perspective inspector library: runs the one-time set-up
// of its classes (shared prompts, editor-information records) for mode 1,
// each once however often it is called; any other mode does nothing.
// Every class also sets itself up on first use.
#pragma once

#include <cstdint>

extern "C" void RPE_library_loaded(void);
extern "C" void RPE_start_library(int32_t mode);
// The class initialisers the start-up runs, in order.
extern "C" uint32_t RPE_start_library_initializer_count(void);
extern "C" const char *RPE_start_library_initializer_class_at(uint32_t index);
