// Start-up of the acquisition inspectors: runs the one-time set-up of
// every class of the library once, in a fixed order. No other library
// calls it; each class also sets itself up on first use.
#pragma once

#include <cstdint>

// Runs every class's set-up for run mode 1 (a done flag each, the editor
// information records built); other modes do nothing. A second call does
// nothing.
extern "C" void ACQR_start_library(int32_t run_mode);
// The class names of the start-up list, in order, and their count.
extern "C" uint32_t ACQR_start_class_count(void);
extern "C" const char *ACQR_start_class_name_at(uint32_t index);
