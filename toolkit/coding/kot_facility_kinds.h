// The kinds of user facility: who made it and what it serves. Read by the
// facility itself and by the services it owns (encoding options, server
// transfers).
#pragma once

#include <cstdint>

enum KOT_Facility_Kind : uint32_t {
  KOT_FACILITY_LOCAL = 1,
  KOT_FACILITY_REMOTE = 2,
  KOT_FACILITY_RENDERER = 3,
  KOT_FACILITY_ACQUISITION = 4,
  KOT_FACILITY_ALL_BUNDLES = 5,
  KOT_FACILITY_FORGET_SHARED = 1001,
};
