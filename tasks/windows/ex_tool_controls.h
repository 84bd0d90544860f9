// What the tools do with their panels' controls, whatever facade the
// interface file made: texts of fields, text views and labels, button
// titles, states, enabling, hiding and pop-up choices. Each does nothing
// (or answers empty / 0) for a missing or unsuitable control.
#pragma once

#include <cstdint>
#include <string>

class ZQ_Root;

std::string ex_tool_text(ZQ_Root *control);
void ex_tool_set_text(ZQ_Root *control, const std::string &text);
std::string ex_tool_title(ZQ_Root *button);
void ex_tool_set_title(ZQ_Root *button, const std::string &title);
bool ex_tool_is_on(ZQ_Root *button);
void ex_tool_set_on(ZQ_Root *button, bool on);
bool ex_tool_is_enabled(ZQ_Root *control);
void ex_tool_set_enabled(ZQ_Root *control, bool enabled);
bool ex_tool_is_hidden(ZQ_Root *view);
void ex_tool_set_hidden(ZQ_Root *view, bool hidden);
// The selected item of a pop-up (0 without one).
uint32_t ex_tool_selected(ZQ_Root *pop_up);
void ex_tool_select(ZQ_Root *pop_up, uint32_t index);
// The progress indicator's animation.
void ex_tool_spin(ZQ_Root *indicator, bool on);
bool ex_tool_is_spinning(ZQ_Root *indicator);
// Redisplay.
void ex_tool_display(ZQ_Root *view);
// Sends an operation without arguments when the receiver answers it.
void ex_tool_send(ZQ_Root *receiver, const char *selector);
// Registers the native controls the tools' interface files name.
void EX_register_tool_control_classes();
// Gives a pop-up without items these titles (nothing when it has items).
void ex_tool_fill_pop_up(ZQ_Root *pop_up, const char *const *titles, uint32_t count);
uint32_t ex_tool_item_count(ZQ_Root *pop_up);
