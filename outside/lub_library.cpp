/*
 * Gives the library start-up call an empty body that ignores its argument.
 */
#include "outside/lub_library.h"

extern "C" void LUB_start_library(uint32_t) {}
