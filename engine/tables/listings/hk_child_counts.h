// The two-block child array of the chart listings: a leading block (one
// graphic per listed row, say) followed by a trailing block (the graphics of
// a summary). Each block grows or shrinks in place without disturbing the
// other; graphics that fall away are released, and the last graphic of a
// block that shrinks to nothing can be handed to the caller, who keeps it as
// the model for graphics made later.
#pragma once

#include <cstdint>

class KOF_Object_Array;
class ZQ_Root;

// Resizes the leading block from old_leading to new_leading elements and the
// trailing block from old_trailing to new_trailing. New slots are nil. When a
// block shrinks to 0 and its keep slot is given and holds nil, the block's
// last graphic moves into the slot (the caller then owns it) instead of being
// released; a keep slot that already holds a graphic is left alone. The
// array's count afterwards is new_leading + new_trailing. Counts that do not
// add up to the array's length are trimmed to what the array holds.
void HK_fit_child_counts(KOF_Object_Array *array, uint32_t old_leading, uint32_t old_trailing,
                         uint32_t new_leading, uint32_t new_trailing, ZQ_Root **trailing_keep,
                         ZQ_Root **leading_keep);
