#include "foundation/core/kof_library.h"

// Each module's set-up entry, declared here from the one list so that the
// start-up function does not pull in every header of the library.
extern "C" {
#define KOF_SETUP(name) void name(int32_t);
#include "foundation/core/internal/kof_library_setups.def"
#undef KOF_SETUP
}

namespace {

using Setup = void (*)(int32_t);

const Setup k_setups[] = {
#define KOF_SETUP(name) name,
#include "foundation/core/internal/kof_library_setups.def"
#undef KOF_SETUP
};

}  // namespace

extern "C" void KOF_root_class_setup(int32_t) {}
extern "C" void KOF_index_record_class_setup(int32_t) {}

extern "C" void KOF_initialize_library(int32_t mode) {
  if (mode != 1) return;
  for (Setup setup : k_setups) setup(mode);
}

extern "C" void KOF_start_library(int32_t mode) { KOF_initialize_library(mode); }
