// The foundation library's start-up function.
#pragma once

#include <cstdint>

extern "C" {
// Runs the one-time set-up of every module of the library (key tables, unit
// tables, the process's user and group) when mode is 1; any other mode does
// nothing. Every module also sets itself up on first use, so calling this is
// optional: it moves the set-up to a known moment, before other threads start.
void KOF_initialize_library(int32_t mode);
// The name the application's server start calls it by.
void KOF_start_library(int32_t mode);

void KOF_root_class_setup(int32_t mode);
void KOF_index_record_class_setup(int32_t mode);
}
