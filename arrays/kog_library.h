// Start-up of the value-array library.
#pragma once

#include <cstdint>

// Runs the one-time set-up of every class of the library with `code`;
// another deliverable calls it with 1 when it loads the library. Optional:
// every class also sets itself up on first use.
extern "C" void KOG_initialize_library(uint32_t code);
// The name the application's server start calls it by.
extern "C" void KOG_start_library(uint32_t code);
