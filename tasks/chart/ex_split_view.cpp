/*
 * Lays out two panes along one axis and moves the divider between them. The panes are the first
 * two subviews, and their frames hold their current extents. Divider moves and collapses first
 * write new extents into those frames, EX_adjust_subviews then turns the extents into touching
 * positions, and the delegate is told last, once the frames are final. Two small arrays keep which
 * pane is collapsed and the extent to give back on reopening.
 */
#include "tasks/chart/ex_split_view.h"

#include "foundation/collections/kof_object_array.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/graphs/ex_graph_views.h"
#include "toolkit/kit/kot_layout_reader.h"

#include <mutex>

ZQ_DEFINE_CLASS(EX_Split_View, KOI_View, {}, {})

void EX_register_chart_task_view_classes() {
  static std::once_flag once;
  std::call_once(once, [] {
    KOT_register_layout_view_class(EX_Split_View::KOF_class_record());
    KOT_register_layout_view_class(EX_Graph_View::KOF_class_record());
  });
}

EX_Split_View *EX_Split_View::KOF_init() {
  KOI_View::KOF_init();
  EX_is_vertical = 1;
  EX_delegate = nullptr;
  return this;
}

KOI_View *EX_Split_View::EX_pane_at_index(uint32_t index) {
  KOF_Object_Array *panes = get_KOI_subviews();
  if (!panes || index >= panes->length || index > 1) return nullptr;
  return dynamic_cast<KOI_View *>(panes->elements[index]);
}

double EX_Split_View::EX_extent_of_pane(KOI_View *pane) {
  if (!pane) return 0;
  const KOT_Rectangle frame = pane->get_KOI_frame();
  return EX_is_vertical ? frame.maximum.x - frame.minimum.x : frame.maximum.y - frame.minimum.y;
}

void EX_Split_View::EX_set_extent_of_pane_to(KOI_View *pane, double extent) {
  if (!pane) return;
  KOT_Rectangle frame = pane->get_KOI_frame();
  if (EX_is_vertical)
    frame.maximum.x = frame.minimum.x + extent;
  else
    frame.maximum.y = frame.minimum.y + extent;
  pane->KOI_update_to_frame(frame);
}

uint8_t EX_Split_View::EX_is_subview_collapsed(KOI_View *pane) {
  for (uint32_t i = 0; i < 2; ++i)
    if (pane && EX_pane_at_index(i) == pane) return collapsed[i];
  return 0;
}

void EX_Split_View::EX_adjust_subviews() {
  const KOT_Rectangle bounds = get_KOI_frame();
  const double width = bounds.maximum.x - bounds.minimum.x, height = bounds.maximum.y - bounds.minimum.y;
  double at = 0;
  for (uint32_t i = 0; i < 2; ++i) {
    KOI_View *pane = EX_pane_at_index(i);
    if (!pane) continue;
    // A collapsed pane is placed with extent 0 whatever its frame says. In a vertical split 90
    // high, panes 120 and 180 wide land at x 0 to 120 and 120 to 300.
    const double extent = collapsed[i] ? 0 : EX_extent_of_pane(pane);
    KOT_Rectangle frame = EX_is_vertical ? KOT_Rectangle{{at, 0}, {at + extent, height}}
                                         : KOT_Rectangle{{0, at}, {width, at + extent}};
    pane->KOI_update_to_frame(frame);
    at += extent;
  }
}

void EX_Split_View::tell_delegate() {
  if (auto *task = dynamic_cast<EX_Chart_Task_View_Controller *>(EX_delegate))
    task->EX_split_view_did_resize_subviews(this);
}

void EX_Split_View::EX_set_position_of_divider(double position) {
  KOI_View *first = EX_pane_at_index(0), *second = EX_pane_at_index(1);
  if (!first || !second) return;
  const double total = EX_extent_of_pane(first) + EX_extent_of_pane(second);
  if (auto *task = dynamic_cast<EX_Chart_Task_View_Controller *>(EX_delegate)) {
    const double low = task->EX_split_view_constrain_min_coordinate_of_subview_at(this, 0, 0);
    const double high = task->EX_split_view_constrain_max_coordinate_of_subview_at(this, total, 0);
    if (position < low) position = low;
    if (position > high) position = high;
  }
  // These bounds come after the delegate's limits and so win over them. With panes of 120 and 180
  // the total is 300, and a request for 350 without a delegate ends as 300 and 0.
  if (position < 0) position = 0;
  if (position > total) position = total;
  // A move reopens both panes; a flag left set would make EX_adjust_subviews place that pane with
  // extent 0 again.
  collapsed[0] = collapsed[1] = 0;
  EX_set_extent_of_pane_to(first, position);
  EX_set_extent_of_pane_to(second, total - position);
  EX_adjust_subviews();
  tell_delegate();
}

uint8_t EX_Split_View::EX_set_pane_collapsed(uint32_t index, uint8_t collapse) {
  // For an index of 2 or more both lookups give null, since 1 - index wraps to a large unsigned
  // number.
  KOI_View *pane = EX_pane_at_index(index), *other = EX_pane_at_index(1 - index);
  if (!pane || !other || index > 1) return 0;
  if (collapse == collapsed[index]) return 1;
  if (collapse) {
    auto *task = dynamic_cast<EX_Chart_Task_View_Controller *>(EX_delegate);
    if (task && !task->EX_split_view_can_collapse_subview(this, pane)) return 0;
    // Saved before the pane shrinks: 120 and 180 become 0 and 300, and reopening takes the same
    // 120 back from the other pane.
    saved_extents[index] = EX_extent_of_pane(pane);
    EX_set_extent_of_pane_to(other, EX_extent_of_pane(other) + saved_extents[index]);
    EX_set_extent_of_pane_to(pane, 0);
    collapsed[index] = 1;
  } else {
    const double back = saved_extents[index];
    EX_set_extent_of_pane_to(other, EX_extent_of_pane(other) - back);
    EX_set_extent_of_pane_to(pane, back);
    collapsed[index] = 0;
  }
  EX_adjust_subviews();
  tell_delegate();
  return 1;
}
