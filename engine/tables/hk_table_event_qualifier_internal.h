// What the table event qualifier's source files share: the code of no
// part, the report of an operation that must be provided, and the small
// helpers that compare cells, drop timers and step parts. Read by the
// qualifier's files only.
#pragma once

#include "engine/tables/hk_table_event_qualifier.h"

#include <cstdint>

class KOT_Timer_Source;

inline constexpr uint32_t k_qualifier_none = 0xFFFFFFFFu;

void qualifier_report(const char *selector, const ZQ_Root *object, const char *note);

bool qualifier_pair_is_set(KOT_Index_Pair p);

bool qualifier_pairs_equal(KOT_Index_Pair a, KOT_Index_Pair b);

inline constexpr KOT_Index_Pair k_qualifier_no_pair{k_qualifier_none, k_qualifier_none};

void qualifier_drop_timer(KOT_Timer_Source *&timer);

// Adds a signed step to a part, clamped to 0 … limit - 1; none stays none.
uint32_t qualifier_step(uint32_t value, int64_t step, uint32_t limit);
