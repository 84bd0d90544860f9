// The view layouts of the axis sub-inspectors that install their own
// layout in their host (the auto-scaler and label-map sub-inspectors), of
// the Label Map, Graphics, Titles & Labels and Auto Scaler tabs, and of
// the XY graph inspector's tabs and prototype pages, made by code from
// their registration names through the framework's template generator,
// into the editor library's bundle.
#pragma once

#include <cstdint>

class KOF_String;

// The sub-inspector and Label Map layouts come first.
inline constexpr uint32_t HKE_GRAPH_FIXED_TEMPLATE_COUNT = 11;
// The number of layouts, and their names in the order they are written.
uint32_t HKE_graph_template_count();
const char *HKE_graph_template_name_at(uint32_t index);
// The registration names the layout carries, nil-terminated.
const char *const *HKE_graph_template_names_of(uint32_t index);
// Writes "<name>.zqibook" for each layout into the folder; 1 when all were
// written.
uint8_t HKE_write_graph_templates(KOF_String *folder);
