// The panel templates of the page inspector (its Graphics, Tools and Pages
// tabs and its overview), made by code from their registration names into
// the editor library's bundle like the framework's own.
#pragma once

#include <cstdint>

class KOF_String;

inline constexpr uint32_t HKE_VIEW_TEMPLATE_COUNT = 4;
// The template names, in the order they are written.
const char *HKE_view_template_name_at(uint32_t index);
// The registration names a template carries, nil-terminated (nil past the
// templates).
const char *const *HKE_view_template_names_of(uint32_t index);
// Writes "<name>.zqibook" for each template into the folder; 1 when all
// were written.
uint8_t HKE_write_view_templates(KOF_String *folder);
