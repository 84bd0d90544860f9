// The panel templates of the inspector framework, made by code from their
// registration names (working controls in titled rows) into the
// library's bundle: the overview and error inspectors' tabs, the graphic
// inspector's main tab, the graphic inspectors' help page, the geometry
// inspector's graphic tab, the basic graphic inspector's tab and the
// selection-attributes panel.
#pragma once

#include <cstdint>
#include <string>

class KOF_String;

inline constexpr uint32_t HKE_FRAMEWORK_TEMPLATE_COUNT = 7;
// The template names, in the order they are written.
const char *HKE_framework_template_name_at(uint32_t index);
// The registration names the template carries, nil-terminated.
const char *const *HKE_framework_template_names_of(uint32_t index);
// The basic graphic panel's names that the main tab of a stroked and
// filled shape's inspector carries beside its own (the stroke and fill
// controls, then the geometry controls and the editing flags),
// nil-terminated.
const char *const *HKE_basic_panel_names();
// The geometry panel's names (bounds, rotation, flips, order, lock) and
// the stroke and fill controls of the selection-attributes panel, each
// nil-terminated.
const char *const *HKE_geometry_panel_names();
const char *const *HKE_attribute_panel_names();
// Writes "<name>.zqibook" for each template into the folder (made when
// absent); 1 when all were written.
uint8_t HKE_write_framework_templates(KOF_String *folder);

// Writes one template book "<name>.zqibook" into the folder (made when
// absent) from its registration names (nil-terminated) on a page `width`
// points wide, as the framework's own templates are made: the working
// controls the names name, in titled rows (hke_template_controls.h); 1
// when written.
uint8_t HKE_write_template_book(KOF_String *folder, const char *name, double width,
                                const char *const *registration_names);
