// What the graphic view inspector's source files share: the small helpers
// that show colour wells and labels, read fields and send operations by
// name. Read by the graphic view inspector's files only.
#pragma once

#include "editors/view/hke_graphic_view_editor.h"

#include <string>

// The quantity kind of lengths and the unit code of points.
inline constexpr uint32_t k_hke_view_length_dimension = 1;
inline constexpr uint32_t k_hke_view_points_unit = 101;

class HK_Color_Well_Behavior;
class KOT_Color_Value;

HK_Color_Well_Behavior *hke_view_well(ZQ_Root *outlet);

void hke_view_show_well(ZQ_Root *outlet, KOT_Color_Value *color, uint8_t enabled);

void hke_view_set_label(ZQ_Root *label, const std::string &text, uint8_t with_unit);

// Sends an operation without argument by name when the receiver answers it.
void hke_view_send(ZQ_Root *receiver, const char *name);

// The number a field holds: its whole text read as a decimal number in
// the C locale (blanks around it allowed); NaN for anything else.
double hke_view_field_number(ZQ_Root *field);
