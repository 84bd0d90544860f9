// The working controls of the inspectors' panel templates, made by code.
// Each registration name becomes the control its suffix names, drawn by the
// engine and driven by the behaviour of the public object the book keeps
// with it: a text field shows the interface kit's text field, a pop-up a
// bezel with the chosen item's title, a button a bezel with its title (a
// check box, two faces that show the state, for a name that holds a
// state), a colour well its colour, a stepper, a slider and a dial their
// parts, a table its rows. Names that share a stem (the name without its
// suffix: "stroke_width" of "stroke_width_text_field",
// "stroke_width_stepper" and "stroke_width_slider") share a row, titled
// with the stem's words ("Stroke Width") in a column at its left, or by
// the row's label when it has one. A control a page carries for one of its
// inspector's sub-inspectors is named "<owner>/<name>", the owner being
// the sub-inspector's registry name without its host's (the tab host binds
// it there); its row is titled by the name alone.
#pragma once

#include <cstdint>
#include <string>

// Writes the template "<root>/<name>.zqibook": a page `width` points wide
// holding the controls of the registration names (nil-terminated); 1 when
// written. The run mode, fonts and folder are the caller's.
uint8_t HKE_write_template_controls(const std::string &root, const char *name, double width,
                                    const char *const *registration_names);

// The stem of a registration name: the name without the suffix that names
// its kind of control.
std::string HKE_template_stem_of_name(const std::string &name);
// The title a control of the registration name shows: its own where the
// name's words do not read as one, else its stem's words.
std::string HKE_template_title_of_name(const std::string &name);
// The words a stem is titled with: "_" a space, each word capitalised,
// without the side prefix "local_" or "remote_".
std::string HKE_template_title_of_stem(const std::string &stem);
// Whether a button of the name holds a state (a check box) rather than
// acting once (a push button).
bool HKE_template_button_holds_state(const std::string &name);

// The items a template gives a pop-up whose items do not come from its
// inspector (nil-terminated; nil when it gives none), in the order of the
// values they choose.
const char *const *HKE_template_popup_items(const std::string &registration_name);
