// The engine library's start-up function.
#pragma once

#include <cstdint>

// Runs the one-time set-up of every engine class that has one, in the
// library's fixed order. Only phase 1 does anything; later calls do
// nothing. The run mode is handed to the set-ups that depend on it.
extern "C" void HK_initialize_library(uint32_t phase, uint32_t run_mode);
// The name the application's server start calls it by.
extern "C" void HK_start_library(uint32_t phase, uint32_t run_mode);
