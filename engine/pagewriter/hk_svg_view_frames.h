// View frames of the SVG writer: the foreign-object frame functions that
// place an XHTML block in SVG content.
// The frame operations themselves are members of the writer
// (hk_web_representation_device.h, written in hk_svg_view_frames.cpp).
#pragma once

#include "foundation/core/zq_root.h"

#include <cstdint>

class KOF_String;

extern "C" {
// Opens a group and a foreignObject sized to the view, laid out top-down
// from its superview's top edge; `scale` 0 counts as 1.
void HK_write_foreign_object_start(KOF_String *text, ZQ_Root *view, uint32_t scale, int32_t class_flag, float inset);
// Closes them: "</foreignObject></g>".
void HK_write_foreign_object_end(KOF_String *text);
}
