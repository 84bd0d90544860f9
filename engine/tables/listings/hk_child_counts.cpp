#include "engine/tables/listings/hk_child_counts.h"

#include "foundation/collections/kof_object_array.h"

#include <algorithm>

namespace {

// Empties one slot: its graphic goes into the keep slot when one is offered
// and empty, otherwise it is released (the block owns its graphics, also
// in an array that does not count its elements, such as a group's list).
void hk_child_counts_clear_slot(KOF_Object_Array *array, uint32_t index, ZQ_Root **keep) {
  ZQ_Root *&slot = array->elements[index];
  if (!slot) return;
  if (keep && !*keep) {
    *keep = slot;
  } else {
    slot->KOF_release();
  }
  slot = nullptr;
}

}  // namespace

void HK_fit_child_counts(KOF_Object_Array *array, uint32_t old_leading, uint32_t old_trailing,
                         uint32_t new_leading, uint32_t new_trailing, ZQ_Root **trailing_keep,
                         ZQ_Root **leading_keep) {
  if (!array) return;
  uint32_t length = array->get_KOF_length();
  old_leading = std::min(old_leading, length);
  old_trailing = std::min(old_trailing, length - old_leading);
  if (old_leading + old_trailing != length) old_trailing = length - old_leading;

  // The trailing block shrinks: its last graphics fall away from the end.
  if (old_trailing > new_trailing) {
    uint32_t drop = old_trailing - new_trailing;
    uint32_t end = old_leading + old_trailing;
    for (uint32_t i = end; i-- > end - drop;) {
      bool last = i == end - 1;
      hk_child_counts_clear_slot(array, i, (new_trailing == 0 && last) ? trailing_keep : nullptr);
    }
    array->KOF_remove_last_elements(drop);
    old_trailing = new_trailing;
  }

  if (new_leading < old_leading) {
    // The leading block shrinks: the trailing block moves down.
    for (uint32_t i = old_leading; i-- > new_leading;) {
      bool last = i == old_leading - 1;
      hk_child_counts_clear_slot(array, i, (new_leading == 0 && last) ? leading_keep : nullptr);
    }
    array->KOF_remove_range(KOF_make_range(new_leading, old_leading - 1));
  } else if (new_leading > old_leading) {
    // The leading block grows: the trailing block moves up, last first.
    uint32_t k = new_leading - old_leading;
    array->KOF_increase_length_by(k);
    if (array->get_KOF_length() != old_leading + old_trailing + k) return;  // a link cannot grow
    for (uint32_t i = old_trailing; i-- > 0;) {
      array->elements[old_leading + k + i] = array->elements[old_leading + i];
    }
    for (uint32_t i = 0; i < k; ++i) array->elements[old_leading + i] = nullptr;
  }

  // The trailing block grows at the end.
  if (new_trailing > old_trailing) {
    uint32_t grow = new_trailing - old_trailing;
    uint32_t start = array->get_KOF_length();
    array->KOF_increase_length_by(grow);
    if (array->get_KOF_length() != start + grow) return;
    for (uint32_t i = 0; i < grow; ++i) array->elements[start + i] = nullptr;
  }
}
