// Number texts of the query builders, written the same whatever the
// process locale: "%u", "%f" and "%.10g" forms.
#pragma once

#include <stdint.h>

namespace qc_number_text {

// Each writes into `buffer` (at least 32 bytes) and answers the length.
uint32_t write_unsigned(char *buffer, uint32_t value);
// Six decimals, as "%f".
uint32_t write_fixed(char *buffer, double value);
// Up to ten significant digits, as "%.10g" ("1e-07", "1.5").
uint32_t write_general(char *buffer, double value);

}  // namespace qc_number_text
