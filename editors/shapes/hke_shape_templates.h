// The panel templates of the shape inspectors, made by code from their
// registration names through the framework's template generator, into the
// editor library's bundle.
#pragma once

#include <cstdint>

class KOF_String;

inline constexpr uint32_t HKE_SHAPE_TEMPLATE_COUNT = 9;
// The template names, in the order they are written.
const char *HKE_shape_template_name_at(uint32_t index);
// The registration names the template carries, nil-terminated.
const char *const *HKE_shape_template_names_of(uint32_t index);
// Writes "<name>.zqibook" for each template into the folder; 1 when all
// were written.
uint8_t HKE_write_shape_templates(KOF_String *folder);
