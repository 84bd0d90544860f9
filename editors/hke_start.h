// Start-up of the editor library: runs the one-time set-up of its classes
// (shared texts, editor-information records) for mode 1, each once however
// often it is called; any other mode does nothing. Classes that build their
// data on first use work without it (they share the per-class flags, so the
// data is built once whichever comes first).
#pragma once

#include <cstdint>

// What an initialiser builds.
enum HKE_Start_Kind : uint32_t {
  HKE_START_FLAG_ONLY = 1,           // marks its class as set up
  HKE_START_EDITOR_INFORMATION = 2,  // its inspector's editor-information record
  HKE_START_SHARED_TEXTS = 3,        // the texts its instances share (prompts)
};

extern "C" void HKE_start_up(int32_t mode);
// The class initialisers the start-up runs, in order (for the owners' checks).
extern "C" uint32_t HKE_start_up_initializer_count(void);
extern "C" const char *HKE_start_up_initializer_class_at(uint32_t index);
extern "C" uint32_t HKE_start_up_initializer_kind_at(uint32_t index);
// NO for an entry whose class is not part of this build (its place is kept).
extern "C" uint8_t HKE_start_up_initializer_is_built(uint32_t index);
// How many entries have run their set-up so far in this process.
extern "C" uint32_t HKE_start_up_initializers_run(void);
