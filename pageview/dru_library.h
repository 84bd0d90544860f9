// The page-view library's start-up. Its classes set themselves up on first
// use; the start-up runs those set-ups at once for owners that want them
// done before the first request (the server manager calls it with the
// other libraries' start-ups).
#pragma once

#include <cstdint>

extern "C" void DRU_set_up_library(int32_t mode);

// The library's start function as the application's start-up sends it:
// with 1 it runs every set-up above (the admin instructions, and the server,
// delegate and maker classes known by name before the first request, and
// the set-ups of the later maker families that are present).
extern "C" void DRU_start_library(int32_t mode);
