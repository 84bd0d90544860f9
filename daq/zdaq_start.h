// Start-up of the acquisition library: runs the one-time set-ups of its
// classes (once, whatever the number of calls).
#pragma once

#include <cstdint>

// Runs the one-time set-up of every class of the library for request code
// 1 in the library's fixed order; key tables are built only for run mode
// 1 (the classes build them on first use otherwise). A second call does
// nothing. Reports nothing.
extern "C" void ZDAQ_start_library(uint32_t code, uint32_t run_mode);
// The same for request code 1.
extern "C" void ZDAQ_start_library_for_run_mode(uint32_t run_mode);
// How many times a start-up with code 1 ran (for the owners' checks).
extern "C" uint32_t ZDAQ_start_library_count(void);
