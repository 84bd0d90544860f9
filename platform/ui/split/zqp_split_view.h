// A headless split view: panes side by side across a width, separated by
// dividers of a fixed thickness. Panes are addressed by index (or found
// from the view handle they hold), dividers by index (divider i lies
// between panes i and i + 1). A delegate decides which panes may collapse,
// which take up a change of the whole width, and how far each divider may
// move; it hears of every change of the pane sizes. A desktop back end
// would draw the panes it lays out here.
#pragma once

#include <cstddef>
#include <vector>

class ZQP_Split_View;

// A pane's rectangle: origin at the left, full height.
struct ZQP_Split_Frame {
  double x = 0, y = 0, width = 0, height = 0;
};

// The delegate's answers; the defaults are a split view without one.
class ZQP_Split_View_Delegate {
 public:
  virtual ~ZQP_Split_View_Delegate() = default;
  virtual bool can_collapse_pane(ZQP_Split_View &, std::size_t) { return false; }
  virtual bool should_adjust_size_of_pane(ZQP_Split_View &, std::size_t) { return true; }
  // The furthest left / right a divider may go, given the proposed limit.
  virtual double constrain_min_coordinate(ZQP_Split_View &, double proposed, std::size_t) { return proposed; }
  virtual double constrain_max_coordinate(ZQP_Split_View &, double proposed, std::size_t) { return proposed; }
  virtual void did_resize_panes(ZQP_Split_View &) {}
};

class ZQP_Split_View {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  ZQP_Split_View(std::size_t pane_count, double width, double height, double divider_thickness = 1.0);

  void set_delegate(ZQP_Split_View_Delegate *delegate) { delegate_ = delegate; }
  ZQP_Split_View_Delegate *delegate() const { return delegate_; }

  std::size_t pane_count() const { return panes_.size(); }
  double width() const { return width_; }
  double height() const { return height_; }
  double divider_thickness() const { return divider_thickness_; }

  // The view handle a pane holds (not owned) and the pane holding one
  // (npos when none does).
  void set_pane_view(std::size_t pane, const void *view);
  const void *pane_view(std::size_t pane) const;
  std::size_t index_of_view(const void *view) const;

  ZQP_Split_Frame pane_frame(std::size_t pane) const;
  bool is_pane_collapsed(std::size_t pane) const;
  // The left edge of a divider; 0 past the dividers.
  double divider_position(std::size_t divider) const;

  // Lays the panes out at these widths (missing ones 0, negative ones 0);
  // the delegate hears of it.
  void set_pane_widths(const std::vector<double> &widths);
  // Moves a divider within what the delegate allows (never past the
  // neighbouring dividers); the two panes beside it change. False for a
  // divider that does not exist.
  bool set_position_of_divider(double position, std::size_t divider);
  // Collapses (width 0, kept for reopening) or reopens a pane; collapsing
  // is refused unless the delegate allows it.
  bool set_pane_collapsed(std::size_t pane, bool collapsed);
  // A new size of the whole view: the difference in width is shared among
  // the open panes the delegate lets adjust, in proportion to their widths
  // (evenly when they are all empty); with none such, among all open panes.
  void resize_to(double width, double height);

 private:
  struct Pane {
    double width = 0;
    double saved_width = 0;
    bool collapsed = false;
    const void *view = nullptr;
  };
  std::vector<Pane> panes_;
  double width_ = 0, height_ = 0, divider_thickness_ = 1.0;
  ZQP_Split_View_Delegate *delegate_ = nullptr;

  double dividers_width() const;
  void share_width(double delta, const std::vector<std::size_t> &panes);
  void notify();
};
