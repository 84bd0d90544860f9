// The page-view library's start-up. Its classes set themselves up on first
// use; the start-up runs those set-ups at once for owners that want them
// done before the first request (the server manager calls it with the
// other libraries' start-ups).
#pragma once

#include <cstdint>

extern "C" void DRU_set_up_library(int32_t mode);
// The name the application's server start calls it by.
extern "C" void DRU_start_library(int32_t mode);
