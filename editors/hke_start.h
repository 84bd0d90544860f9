// Start-up of the editor library: runs the one-time set-up of its classes
// (shared texts, editor-information records) for mode 1, each once however
// often it is called; any other mode does nothing. Classes that build their
// data on first use work without it.
#pragma once

#include <cstdint>

extern "C" void HKE_start_up(int32_t mode);
// The class initialisers the start-up runs, in order (for the owners' checks).
extern "C" uint32_t HKE_start_up_initializer_count(void);
extern "C" const char *HKE_start_up_initializer_class_at(uint32_t index);
