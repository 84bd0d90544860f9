// The clock the window layer runs on: the time of day, or a virtual time a
// test sets and advances, in seconds since 1970.
#pragma once

extern "C" {
double ZQP_clock_now(void);
// From now on the clock reads `seconds` and moves only when advanced.
void ZQP_clock_use_virtual_time(double seconds);
void ZQP_clock_advance(double seconds);
// Back to the time of day.
void ZQP_clock_use_real_time(void);
int ZQP_clock_is_virtual(void);
}
