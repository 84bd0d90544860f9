// The engine library's start-up function.
#pragma once

#include <cstdint>

// Runs the one-time set-up of every engine class that has one, in the
// library's fixed order: each initialiser acts once, and only in phase 1
// (another phase does nothing; classes then set themselves up on first
// use). The toolkit's run mode is the one given while the start-up runs
// (kind descriptors name their inspector classes only in run mode 2, and
// the engine preferences know an editor class only then), and the marked
// initialisers receive it.
extern "C" void HK_initialize_library(uint32_t phase, uint32_t run_mode);
// The start-up's initialisers, in order: the class each sets up, whether
// it takes the run mode, whether it is a module's second (empty) one, and
// how often it has acted (0 or 1).
extern "C" uint32_t HK_library_initializer_count(void);
extern "C" const char *HK_library_initializer_class_at(uint32_t index);
extern "C" uint8_t HK_library_initializer_takes_run_mode(uint32_t index);
extern "C" uint8_t HK_library_initializer_is_second(uint32_t index);
extern "C" uint32_t HK_library_initializer_runs(uint32_t index);
// How many initialisers have acted so far.
extern "C" uint32_t HK_library_initializers_done(void);
// The name the application's server start calls it by.
extern "C" void HK_start_library(uint32_t phase, uint32_t run_mode);
// The engine's start-up for drawing pages, for programs that draw without
// the application's launch (the page-rendering entry points, the programs
// that make the sample books, programs linked against the installed
// libraries): the library's set-up in the current run mode, and a font pool
// for labels, tick labels and titles: the shared user facility's (else one
// the engine keeps for the process). Safe to call again. Call it
// before decoding a book whose pages will be drawn.
extern "C" void HK_prepare_drawing(void);
