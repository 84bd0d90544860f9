// The chart tasks' hand-over to the main thread: work that must run on the
// main thread (the end of a fetch, animation ticks) is queued here, and the
// main thread drains the queue. The application's run loop calls
// EX_drain_main_queue on every turn; tests call it themselves. Draining also
// polls the running fetches and fires the animation timers that are due on
// the window layer's clock (ZQP_clock_now), so tests drive both in virtual time.
#pragma once

#include <cstdint>
#include <functional>

// Queues one piece of work for the main thread (any thread may call it).
void EX_post_to_main_queue(std::function<void()> work);
// Runs what is queued, polls the running fetches and fires due timers, on
// the calling (main) thread; answers the number of pieces of work run.
uint32_t EX_drain_main_queue();

// A repeating timer of the main queue: answers its id (never 0).
uint64_t EX_schedule_repeating_timer(double seconds, std::function<void()> tick);
void EX_invalidate_timer(uint64_t id);
// The number of timers scheduled and not invalidated.
uint32_t EX_timer_count();

// A poll run at every drain until it answers false (the fetches use it).
void EX_add_main_queue_poll(std::function<bool()> poll);
