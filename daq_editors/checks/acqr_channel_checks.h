// The code tables and limits of the channel derivation page: derived type
// and averaging type codes by pop-up item, and the averaging length a row
// stores.
#pragma once

#include <cstdint>

inline constexpr uint32_t ACQR_DERIVED_TYPE_ITEMS = 18;
inline constexpr uint32_t ACQR_AVERAGE_TYPE_ITEMS = 15;
// The derived type code of "no derivation" and the averaging code of "no
// averaging".
inline constexpr uint32_t ACQR_NO_DERIVATION = 1;
inline constexpr uint32_t ACQR_NO_AVERAGING = 0;
// Averaging lengths while a row averages: below the least the least,
// above the most the fallback.
inline constexpr uint32_t ACQR_AVERAGE_LENGTH_LEAST = 3;
inline constexpr uint32_t ACQR_AVERAGE_LENGTH_MOST = 1000;
inline constexpr uint32_t ACQR_AVERAGE_LENGTH_FALLBACK = 200;

// Item → code (an item outside the list stores "none"), and the item of a
// code (an unlisted code shows item 0).
uint32_t ACQR_derived_code_for_item(uint32_t item);
uint32_t ACQR_derived_item_for_code(uint32_t code);
uint32_t ACQR_average_code_for_item(uint32_t item);
uint32_t ACQR_average_item_for_code(uint32_t code);
// The length stored for a typed length: as typed without averaging, else
// held to 3 … 1000 with 200 for a length above 1000.
uint32_t ACQR_average_length_for(uint32_t average_type, uint32_t length);
