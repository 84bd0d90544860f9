// The working controls of panel templates, made by code: a control of a
// kind (the kinds a registration name's suffix names) drawn by the engine
// and driven by the behaviour of the public object the book keeps with it.
// A text field shows the interface kit's text field, a pop-up a bezel with
// the chosen item's title, a button a bezel with its title (a check box,
// two faces that show the state, when it holds a state), a colour well its
// colour, a stepper, a slider and a dial their parts, a table its rows, a
// label its text. The inspectors' pages and the engine's own panel books
// (the colour panel's) are made of them.
#pragma once

#include "platform/ui/layout/zqp_panel_layout.h"
#include "toolkit/coding/kot_coded_values.h"

#include <cstdint>
#include <string>

class KOT_Graphic_Master;

// Label alignments: centred at the left, centred.
constexpr uint32_t HK_TEMPLATE_LABEL_LEFT = 4;
constexpr uint32_t HK_TEMPLATE_LABEL_CENTRED = 5;

// A control of the kind in the frame (page points, y up) of the layer,
// titled with the title where the kind shows one (a button, a check box, a
// label); a button that holds a state is a check box. Nil when it cannot
// be made. The caller names it and keeps the making reference, except for
// a table, which the layer holds already.
KOT_Graphic_Master *HK_new_template_control(KOT_Graphic_Master *layer, ZQP_Layout_Control kind, KOT_Rectangle frame,
                                            const std::string &title, bool holds_state);

// A label of the text in the frame, with the templates' title font and the
// alignment; nil without a font.
KOT_Graphic_Master *HK_new_template_label(KOT_Graphic_Master *layer, KOT_Rectangle frame, const std::string &utf8,
                                          uint32_t alignment);

// The width a label of the text takes with the templates' title font,
// its margins included (0 without a font).
double HK_template_title_width(const std::string &utf8);

// The graphic is registered under the name and the book keeps the name.
void HK_name_template_graphic(KOT_Graphic_Master *graphic, const std::string &name);
