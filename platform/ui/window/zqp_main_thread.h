// The main thread and work handed to it. Everything that touches windows
// runs on the main thread; another thread hands work over and may wait
// for it, never for ever.
#pragma once

#include <functional>

// The thread that loaded the layer is the main thread until another one
// marks itself. Marking also lets the thread's run loop take work posted
// from other threads (a port in the common modes); unmarking removes it.
extern "C" void ZQP_mark_main_thread(void);
extern "C" void ZQP_unmark_main_thread(void);
extern "C" int ZQP_is_main_thread(void);

// Runs `work` on the main thread. On the main thread it runs at once.
// Elsewhere it is posted to the main thread's run loop and the caller
// waits up to `timeout` seconds of real time; on time-out the work is
// withdrawn (it never runs later), a line goes to the system log naming
// `what`, and the answer is false.
bool ZQP_perform_on_main_thread_and_wait(const std::function<void()> &work, double timeout, const char *what);
// Posts `work` to the main thread's run loop without waiting (on the main
// thread: at its next pass). False when no main-thread loop takes work.
bool ZQP_perform_on_main_thread(std::function<void()> work);
