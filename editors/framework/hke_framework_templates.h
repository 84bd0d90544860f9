// The panel templates of the inspector framework, made by code from their
// registration names (platform/ui/layout's minimal layouts) into the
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
// Writes "<name>.zqibook" for each template into the folder (made when
// absent); 1 when all were written.
uint8_t HKE_write_framework_templates(KOF_String *folder);

// Writes one template book "<name>.zqibook" into the folder (made when
// absent) from its registration names (nil-terminated) on a page `width`
// points wide, as the framework's own templates are made; 1 when written.
uint8_t HKE_write_template_book(KOF_String *folder, const char *name, double width,
                                const char *const *registration_names);
// The same with working controls, for pages a browser user works with: a
// name of a table ("_table") is a one-column data table, a text field
// ("_text_field") an adapter showing the interface kit's text field, and
// a button ("_button") a control titled after its name (the words between
// the side prefix "local_" or "remote_" and the suffix, each capitalised:
// "remote_open_button" reads "Open") with the title under it.
uint8_t HKE_write_control_template_book(KOF_String *folder, const char *name, double width,
                                        const char *const *registration_names);
// The title a button of that name shows.
std::string HKE_button_title_of_name(const std::string &name);
