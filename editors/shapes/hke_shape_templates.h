// The panel templates of the shape inspectors and the general tabs, made by code from their
// registration names through the framework's template generator, into the
// editor library's bundle.
#pragma once

#include <cstdint>

class KOF_String;

inline constexpr uint32_t HKE_SHAPE_TEMPLATE_COUNT = 43;
// The template names, in the order they are written.
const char *HKE_shape_template_name_at(uint32_t index);
// The registration names the template carries, nil-terminated.
const char *const *HKE_shape_template_names_of(uint32_t index);
// Writes "<name>.zqibook" for each template into the folder; 1 when all
// were written.
uint8_t HKE_write_shape_templates(KOF_String *folder);

// The subgraphic, caps, network link and point tag marker galleries
// ("default_subgraphics_0" to "_4", "default_caps_0" to "_4",
// "default_links_0" to "_4", "default_markers_0" to "_4") and the edit view
// ("subgraphic_edit"), small books of premade graphics written into the
// folder (the bundle's "templates" folder); 1 when all were written.
inline constexpr uint32_t HKE_SUBGRAPHIC_BOOK_COUNT = 21;
const char *HKE_subgraphic_book_name_at(uint32_t index);
uint8_t HKE_write_subgraphic_books(KOF_String *folder);
