// The engine library's start-up function.
#pragma once

#include <cstdint>

// Runs the one-time set-up of every engine class that has one, in the
// library's fixed order. Only phase 1 does anything; later calls do
// nothing. The run mode is handed to the set-ups that depend on it.
extern "C" void HK_initialize_library(uint32_t phase, uint32_t run_mode);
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
