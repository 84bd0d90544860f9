// The toolkit library's start-up function.
#pragma once

#include <cstdint>

// Runs every class set-up of the toolkit once (later calls do nothing).
// Only a once code of 1 does anything; the run mode is handed to the
// set-ups that depend on it.
extern "C" void KOT_initialize_toolkit(uint32_t once_code, uint32_t run_mode);
