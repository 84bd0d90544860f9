// The panel templates of the perspective graph inspectors, made by code
// from their registration names with the inspector framework's template
// generator, into the bundle "Quorvel_RPE": the overviews, the perspective
// graph inspector's "Metrics" and "Planes" pages and galleries, and the
// 3-D data-graphic inspectors' pages.
#pragma once

#include <cstdint>

class KOF_String;

inline constexpr const char *RPE_BUNDLE_NAME = "Quorvel_RPE";

// The template names, in the order they are written, and the
// registration names each carries (nil-terminated).
uint32_t RPE_template_count();
const char *RPE_template_name_at(uint32_t index);
const char *const *RPE_template_names_of(uint32_t index);
// Writes "<name>.zqibook" for each template into the folder; 1 when all
// were written.
uint8_t RPE_write_templates(KOF_String *folder);
