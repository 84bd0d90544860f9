// The runs of marks of the logarithmic kinds (log X and Y axes and grids,
// log radius axis and grid): where the major and minor marks of a source's
// values lie along a span of the view. Used by the kinds' files only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class HK_Axis_Draw;
class HK_Log_Ticks_Holder;
class ZQ_Root;

struct HK_Log_Run {
  double minimum;
  double maximum;
  double first;
  double last;
  double increment;
  double base;
  uint32_t mode;  // HK_Log_Tick_Mode
};

// Whether a run whose last value lies below its first walks downwards
// (count from |n|, step negated), by the modes that count in log units (0
// and 1) and by mode 2; otherwise such a run has no marks.
struct HK_Log_Run_Walk {
  bool log_modes;
  bool stepped_mode;
};

// The logarithm of the value to the base (not finite for values not
// above 0 and for unusable bases).
double HK_log_to_base(double base, double value);

// The positions of the major marks over start…end (the minimum at start,
// the maximum at end), in run order, the finite ones only. NO for a mode
// above 2 (the caller keeps what it had).
bool HK_log_run_majors(const HK_Log_Run &run, double start, double end, HK_Log_Run_Walk walk,
                       const std::function<void(double)> &emit);
// The minor marks of modes 1 and 2, group by group (each interval, and in
// mode 2 the partial ones below the first and above the last mark), the
// finite positions of each group handed over at once; none in other modes,
// and none at all when they would pass the mark cap.
void HK_log_run_minors(const HK_Log_Run &run, double start, double end, uint32_t minor_count,
                       const std::function<void(const std::vector<double> &)> &group);

// The major ticks of a log axis along its line (along y when `vertical`):
// the outer end, then the point on the line; the ticks are kept as they
// were in a mode above 2.
void HK_log_axis_major_ticks(HK_Axis_Draw *draw, HK_Log_Ticks_Holder *ticks, bool vertical, HK_Log_Run_Walk walk);
// The minor ticks of modes 1 and 2 (the point on the line first), a path
// and a stroke per group.
void HK_log_axis_minor_ticks(HK_Axis_Draw *draw, HK_Log_Ticks_Holder *ticks, ZQ_Root *context, bool vertical);
