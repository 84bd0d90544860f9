// The start-up function of the scripting library: runs every class's
// one-time set-up, in a fixed order, when called with mode 1. Any other mode
// sets up nothing; a second call with 1 finds every set-up done. Calling it
// is optional: each class also sets itself up on first use.
#pragma once

#include <cstdint>

extern "C" void KOM_library_start(uint32_t mode);
// The name the application's server start calls it by.
extern "C" void KOM_start_library(uint32_t mode);
