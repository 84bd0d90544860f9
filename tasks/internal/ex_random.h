// The pseudo-random integers (0 to 2147483647) of the example values.
#pragma once
#include <cstdint>
uint32_t ex_random();
