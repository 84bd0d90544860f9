// The view layouts of the axis sub-inspectors that install their own
// layout in their host (the auto-scaler and label-map sub-inspectors) and
// of the Label Map tabs, made by code from
// their registration names through the framework's template generator,
// into the editor library's bundle.
#pragma once

#include <cstdint>

class KOF_String;

inline constexpr uint32_t HKE_GRAPH_TEMPLATE_COUNT = 11;
// The layout names, in the order they are written.
const char *HKE_graph_template_name_at(uint32_t index);
// The registration names the layout carries, nil-terminated.
const char *const *HKE_graph_template_names_of(uint32_t index);
// Writes "<name>.zqibook" for each layout into the folder; 1 when all were
// written.
uint8_t HKE_write_graph_templates(KOF_String *folder);
