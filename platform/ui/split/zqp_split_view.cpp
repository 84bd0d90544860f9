/*
 * Lays out panes in a row by storing only their widths; positions are summed from the left
 * whenever a frame is asked for. Moving a divider or collapsing a pane trades width between two
 * neighbours, while a resize spreads the difference over several panes. The delegate is consulted
 * before the widths change and notified afterwards, on the caller's thread and without any
 * locking.
 */
#include "platform/ui/split/zqp_split_view.h"

#include <algorithm>

ZQP_Split_View::ZQP_Split_View(std::size_t pane_count, double width, double height, double divider_thickness)
    : panes_(pane_count), width_(std::max(0.0, width)), height_(std::max(0.0, height)),
      divider_thickness_(std::max(0.0, divider_thickness)) {
  if (panes_.empty()) return;
  // A width of 101 with two panes and a divider of 1 gives 50 each; dividers wider than the view
  // give 0.
  const double each = std::max(0.0, width_ - dividers_width()) / double(panes_.size());
  for (Pane &pane : panes_) pane.width = each;
}

double ZQP_Split_View::dividers_width() const {
  return panes_.size() > 1 ? divider_thickness_ * double(panes_.size() - 1) : 0.0;
}

void ZQP_Split_View::set_pane_view(std::size_t pane, const void *view) {
  if (pane < panes_.size()) panes_[pane].view = view;
}

const void *ZQP_Split_View::pane_view(std::size_t pane) const {
  return pane < panes_.size() ? panes_[pane].view : nullptr;
}

std::size_t ZQP_Split_View::index_of_view(const void *view) const {
  // Panes without a view hold null, so a null search would otherwise match the first of them.
  if (!view) return npos;
  for (std::size_t i = 0; i < panes_.size(); ++i)
    if (panes_[i].view == view) return i;
  return npos;
}

ZQP_Split_Frame ZQP_Split_View::pane_frame(std::size_t pane) const {
  ZQP_Split_Frame frame;
  if (pane >= panes_.size()) return frame;
  double x = 0;
  // A collapsed pane adds no width, but its divider still takes up space.
  for (std::size_t i = 0; i < pane; ++i) x += panes_[i].width + divider_thickness_;
  frame.x = x;
  frame.width = panes_[pane].width;
  frame.height = height_;
  return frame;
}

bool ZQP_Split_View::is_pane_collapsed(std::size_t pane) const {
  return pane < panes_.size() && panes_[pane].collapsed;
}

double ZQP_Split_View::divider_position(std::size_t divider) const {
  if (divider + 1 >= panes_.size()) return 0;
  const ZQP_Split_Frame frame = pane_frame(divider);
  return frame.x + frame.width;
}

void ZQP_Split_View::notify() {
  // The delegate is a plain pointer that is not owned, so it must outlive the view or be cleared
  // first.
  if (delegate_) delegate_->did_resize_panes(*this);
}

void ZQP_Split_View::set_pane_widths(const std::vector<double> &widths) {
  for (std::size_t i = 0; i < panes_.size(); ++i) {
    const double w = i < widths.size() ? std::max(0.0, widths[i]) : 0.0;
    // A collapsed pane stays at 0 and only remembers the new width for reopening. The widths are
    // not fitted to the width of the view.
    panes_[i].width = panes_[i].collapsed ? 0.0 : w;
    panes_[i].saved_width = w;
  }
  notify();
}

bool ZQP_Split_View::set_position_of_divider(double position, std::size_t divider) {
  if (divider + 1 >= panes_.size()) return false;
  const double left_edge = pane_frame(divider).x;
  const ZQP_Split_Frame right = pane_frame(divider + 1);
  // This is the divider position that leaves the right pane empty. With panes of 50 and 50 and a
  // divider of 1, the right pane spans 51 to 101, so the limit is 100.
  const double right_edge = right.x + right.width - divider_thickness_;
  double low = left_edge, high = right_edge;
  if (delegate_) {
    low = delegate_->constrain_min_coordinate(*this, low, divider);
    high = delegate_->constrain_max_coordinate(*this, high, divider);
  }
  // Never past the neighbouring dividers, whatever the delegate says.
  low = std::clamp(low, left_edge, right_edge);
  // If the delegate's limits cross, the minimum wins: 60 and 40 both become 60. It also keeps the
  // bounds of the next std::clamp in order.
  high = std::clamp(high, low, right_edge);
  const double at = std::clamp(position, low, high);
  // The pair's sum is kept, so panes further away do not move: 50 and 50 with the divider put at
  // 70 become 70 and 30.
  const double total = panes_[divider].width + panes_[divider + 1].width;
  panes_[divider].width = at - left_edge;
  panes_[divider + 1].width = total - panes_[divider].width;
  panes_[divider].collapsed = panes_[divider + 1].collapsed = false;
  notify();
  return true;
}

bool ZQP_Split_View::set_pane_collapsed(std::size_t pane, bool collapsed) {
  if (pane >= panes_.size() || panes_.size() < 2) return false;
  // Already in the wanted state: this succeeds without asking or notifying the delegate.
  if (panes_[pane].collapsed == collapsed) return true;
  if (collapsed && !(delegate_ && delegate_->can_collapse_pane(*this, pane))) return false;
  // The neighbour on the right (on the left for the last pane) gives or
  // takes the width.
  const std::size_t neighbour = pane + 1 < panes_.size() ? pane + 1 : pane - 1;
  if (collapsed) {
    // Widths of 40 and 60 become 0 and 100, with 40 remembered for the way back.
    panes_[pane].saved_width = panes_[pane].width;
    panes_[neighbour].width += panes_[pane].width;
    panes_[pane].width = 0;
  } else {
    // The neighbour may have shrunk meanwhile; if it has only 30 left of a remembered 40, the pane
    // reopens at 30 and the neighbour drops to 0, not below.
    const double back = std::min(panes_[pane].saved_width, panes_[neighbour].width);
    panes_[neighbour].width -= back;
    panes_[pane].width = back;
  }
  panes_[pane].collapsed = collapsed;
  notify();
  return true;
}

void ZQP_Split_View::share_width(double delta, const std::vector<std::size_t> &panes) {
  double total = 0;
  // The total is summed before any width changes, so the shares rest on the old proportions: 50
  // more over widths of 100 and 300 adds 12.5 and 37.5.
  for (std::size_t i : panes) total += panes_[i].width;
  for (std::size_t i : panes) {
    const double share = total > 0 ? delta * panes_[i].width / total : delta / double(panes.size());
    panes_[i].width = std::max(0.0, panes_[i].width + share);
  }
}

void ZQP_Split_View::resize_to(double width, double height) {
  width = std::max(0.0, width);
  const double delta = width - width_;
  // The new size is stored before the delegate is asked, so it sees the new total with the old
  // pane widths.
  width_ = width;
  height_ = std::max(0.0, height);
  std::vector<std::size_t> adjustable, open;
  for (std::size_t i = 0; i < panes_.size(); ++i) {
    if (panes_[i].collapsed) continue;
    open.push_back(i);
    if (!delegate_ || delegate_->should_adjust_size_of_pane(*this, i)) adjustable.push_back(i);
  }
  // A change of height alone leaves the widths as they are, yet the delegate is still notified.
  if (delta != 0) {
    if (!adjustable.empty()) share_width(delta, adjustable);
    else if (!open.empty()) share_width(delta, open);
  }
  notify();
}
