// The page layer's history limit (`get_KOT_does_use_history`): steps are
// recorded while fewer are kept, and 0 records nothing. This is the limit
// that turning recording on sets, wherever it is turned on (the Edit
// menu's Use History, the inspectors' record buttons). A browser session's
// page records less and keeps its history within the session's bound (the
// web maker's history settings).
#pragma once

#include <cstdint>

inline constexpr uint32_t KOT_HISTORY_RECORDING_STEPS = 1000000;
