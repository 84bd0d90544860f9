// The toolkit library's start-up function.
#pragma once

#include <cstdint>

extern "C" {
// Runs every class set-up of the toolkit, in the library's fixed order,
// handing each the command (and the run mode to those that depend on it).
// Each set-up acts only for command 1 and only once, so other commands and
// second calls do nothing. The run mode is the caller's to set first
// (KOT_set_run_mode); the editor registry keeps the mode it was first
// built with.
void KOT_start_toolkit(int32_t command, int32_t run_mode);
// The name the application's server start calls it by.
void KOT_start_library(int32_t command, int32_t run_mode);
// The former name of the start-up function.
void KOT_initialize_toolkit(uint32_t once_code, uint32_t run_mode);

// The start-up's steps, in order: their names, and how often each step's
// work has run (0 or 1), or -1 for a step whose flag lives elsewhere.
uint32_t KOT_start_up_step_count(void);
const char *KOT_start_up_step_name(uint32_t index);
int32_t KOT_start_up_step_runs(uint32_t index);
}
