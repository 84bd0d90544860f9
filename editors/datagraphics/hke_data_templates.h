// The panel templates of the data-graphic inspectors (overviews, the Data,
// Graphics and Segments pages of each kind, the Stats and Derived pages,
// the example galleries), made by code from their registration names
// through the framework's template generator into the editor bundle.
#pragma once

#include <cstdint>

class KOF_String;

// The template names, in the order they are written, and the
// registration names each carries (nil-terminated).
uint32_t HKE_data_template_count();
const char *HKE_data_template_name_at(uint32_t index);
const char *const *HKE_data_template_names_of(uint32_t index);
// Writes "<name>.zqibook" for each template into the folder; 1 when all
// were written.
uint8_t HKE_write_data_templates(KOF_String *folder);
