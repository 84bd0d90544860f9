// The persistent states of a chart task as the user defaults keep them
// (texts in the task's dictionary) and the arithmetic of its split view:
// readers that take any bytes, the stored ratio of two panes, the pane
// extents a stored ratio restores, and what a stored orientation changes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The smallest extent a restored or dragged pane keeps.
constexpr double EX_SPLIT_MINIMUM_EXTENT = 200;
// The stored ratio of a first pane with extent beside a collapsed second.
constexpr double EX_SPLIT_SECOND_COLLAPSED_RATIO = 1000000;

// The leading number of a text (white space first; sign, digits, a
// fraction and an exponent), 0 without one; the C locale whatever the
// process's. Non-finite readings give `finite` false.
double EX_task_state_double(std::string_view text, bool *finite = nullptr);
// The leading integer, clamped to 32 bits; 0 without one.
int32_t EX_task_state_integer(std::string_view text);
// A size written "{w, h}" (or "w h"): both numbers, finite and not
// negative; false otherwise.
bool EX_task_state_size(std::string_view text, double *width, double *height);

// The ratio stored for two pane extents: 0 when the first is empty,
// 1000000 when only the second is, else a / (a + b); and its text ("%g").
double EX_split_ratio_for_extents(double first, double second);
std::string EX_split_ratio_text(double ratio);

// The extents (first, second) a stored ratio restores for a total extent.
struct EX_Split_Extents {
  double first, second;
};
EX_Split_Extents EX_split_extents_for_ratio(double ratio, double total);

// What a stored orientation type does to a split of the current type:
// nothing unless the current type is 2 or more, the stored one lies in
// 2..5 and differs; then the new direction (vertical: panes side by side)
// and whether the panes change places.
struct EX_Orientation_Change {
  bool applies;
  bool vertical;
  bool swaps;
};
EX_Orientation_Change EX_orientation_change(int32_t current, int32_t stored);
