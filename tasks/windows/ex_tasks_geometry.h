// The geometry of the tasks window: the text form of a view size kept in
// a task's defaults ("{width, height}"), the window frame kept on the
// screen, and the frame of a window that grows or shrinks symmetrically
// about its middle while its top edge stays put. Plain functions of
// numbers, so that outside texts can be tried on them alone.
#pragma once

#include "toolkit/coding/kot_coded_values.h"

#include <string>
#include <string_view>

// "{width, height}" with the shortest exact number texts (C locale).
std::string EX_text_from_size(double width, double height);
// The two numbers of a size text: the first two numbers found, as the
// platform's size reader takes them. NO when there are fewer than two,
// or one is not finite or too large for a double; negative components
// read as 0.
bool EX_size_from_text(std::string_view text, double *width, double *height);

// The frame kept on the screen as the window system keeps a window's
// frame: a frame taller than the screen's rectangle takes its height and
// its top; otherwise a top above the screen's top comes down to it, and a
// frame whose top is below the screen's bottom comes up until its bottom
// is the screen's. The width and the left edge are kept.
KOT_Rectangle EX_constrain_frame_to_screen(KOT_Rectangle frame, KOT_Rectangle screen);

// A frame of the new size (width, height) for a window whose frame is
// `frame`: the origin moves left by floor((W' - W) / 2 + 0.5) and down by
// floor(H' - H), so the window widens evenly on both sides and keeps its
// top edge.
KOT_Rectangle EX_resized_frame(KOT_Rectangle frame, double width, double height);

// The frame that puts a frame of this size in the middle of the screen's
// rectangle (whole points).
KOT_Rectangle EX_centered_frame(KOT_Rectangle frame, KOT_Rectangle screen);
