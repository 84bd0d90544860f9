// The toolkit's process-wide switches: the run mode (0 a plain program or
// server without editing, 1 the application without editors, 2 the
// application with its editors) and whether graphics get control parts.
// Both are 0 when the library loads; the start-up function sets the run
// mode, and tests set the one they need.
#pragma once

#include <cstdint>

extern "C" {
void KOT_set_run_mode(int32_t mode);
int32_t KOT_run_mode(void);
void KOT_set_control_parts_enabled(int32_t enabled);
int32_t KOT_control_parts_enabled(void);
// The control-part switch under the name the class records read it by.
int32_t KOT_control_part_mode(void);
}
