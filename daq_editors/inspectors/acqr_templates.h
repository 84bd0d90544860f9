// The layouts of the acquisition inspectors, made by code from their
// registration names through the inspector framework's template generator
// into the library's bundle "Quorvel_ACQR": the overviews, the strip chart
// and spectrum tabs and pages, the preference pages and the layouts the
// embedded axis editors install.
#pragma once

#include <cstdint>

class KOF_String;

// The layout names, in the order they are written, and their count.
uint32_t ACQR_template_count();
const char *ACQR_template_name_at(uint32_t index);
// The registration names one layout carries (a "%u" family spelled out
// 1 to 16), in order.
uint32_t ACQR_template_registration_count(uint32_t index);
const char *ACQR_template_registration_name_at(uint32_t index, uint32_t position);
// Writes "<name>.zqibook" for each layout into the folder; 1 when all were
// written.
uint8_t ACQR_write_templates(KOF_String *folder);
