// The split view of a chart task: two subviews side by side (vertical
// divider) or stacked, laid out along the view's extent. Its delegate is
// asked how far a divider may go and which panes may collapse, and hears
// of every change of the panes (the chart task keeps their ratio).
#pragma once

#include "toolkit/kit/koi_view.h"

#include <cstdint>

class EX_Split_View : public KOI_View {
  ZQ_DECLARE_CLASS(EX_Split_View)

  uint8_t EX_is_vertical = 1;
  ZQ_Root *EX_delegate = nullptr;  // not owned

  EX_Split_View *KOF_init() override;
  virtual uint8_t get_EX_is_vertical() { return EX_is_vertical; }
  virtual void set_EX_is_vertical(uint8_t vertical) { EX_is_vertical = vertical; }
  virtual ZQ_Root *get_EX_delegate() { return EX_delegate; }
  virtual void set_EX_delegate(ZQ_Root *delegate) { EX_delegate = delegate; }
  // The pane (0 or 1), nil past them.
  virtual KOI_View *EX_pane_at_index(uint32_t index);
  // A pane's extent along the split: its width when vertical, else its
  // height.
  virtual double EX_extent_of_pane(KOI_View *pane);
  // Gives a pane a new extent (its other frame components unchanged).
  virtual void EX_set_extent_of_pane_to(KOI_View *pane, double extent);
  virtual uint8_t EX_is_subview_collapsed(KOI_View *pane);
  // Places the panes one after the other along the split (the first at
  // the start), each keeping its extent and taking the view's full depth.
  virtual void EX_adjust_subviews();
  // Moves the divider to `position` (the first pane's extent), within the
  // delegate's limits; the delegate hears of the change.
  virtual void EX_set_position_of_divider(double position);
  // Collapses (extent 0, the other pane takes the room) or reopens a pane
  // when the delegate allows; the delegate hears of the change.
  virtual uint8_t EX_set_pane_collapsed(uint32_t index, uint8_t collapsed);

 private:
  double saved_extents[2] = {0, 0};
  uint8_t collapsed[2] = {0, 0};
  void tell_delegate();
};

// Lets interface files make split views and the chart tasks' graph views
// (once).
void EX_register_chart_task_view_classes();
