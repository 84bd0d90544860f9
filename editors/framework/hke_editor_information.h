// Editor information records made from class names: the inspectors of one
// graphic kind, one per tab slot, with the bundle of their layouts.
#pragma once

#include <cstdint>

class KOT_Editor_Information;

// A new record of `count` class names, the layouts' bundle and the layout
// kind; one reference for the caller.
KOT_Editor_Information *HKE_new_editor_information(const char *const *names, uint32_t count, const char *bundle,
                                                   uint32_t layout);
