// The outside base library's start-up. That library is not part of this
// system; this stand-in keeps the start-up's place in the server start
// order and answers at once.
#pragma once

#include <cstdint>

extern "C" void LUB_start_library(uint32_t code);
