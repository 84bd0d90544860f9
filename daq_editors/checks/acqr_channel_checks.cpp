/*
 * Translates between pop-up items and stored codes through two tables in which a code's position
 * is its item, and limits averaging lengths. Reordering a table therefore changes what each item
 * stores. Both directions read the same table, so a listed code survives the round trip: derived
 * item 3 gives 10002, and 10002 gives item 3.
 */
#include "daq_editors/checks/acqr_channel_checks.h"

namespace {

const uint32_t k_acqr_derived_codes[ACQR_DERIVED_TYPE_ITEMS] = {
    1, 2, 10001, 10002, 10003, 10011, 10012, 10013, 10021, 10022, 10023, 51, 52, 53, 54, 10031, 3, 0,
};
const uint32_t k_acqr_average_codes[ACQR_AVERAGE_TYPE_ITEMS] = {
    0, 1, 2, 3, 4, 102, 103, 104, 1001, 1002, 1003, 1004, 1102, 1103, 1104,
};

uint32_t acqr_channel_checks_item_of(const uint32_t *codes, uint32_t count, uint32_t code) {
  for (uint32_t i = 0; i < count; ++i)
    if (codes[i] == code) return i;
  // An unlisted code is not kept if its item is stored back: derived code 7 shows item 0, which
  // stores 1.
  return 0;
}

}  // namespace

uint32_t ACQR_derived_code_for_item(uint32_t item) {
  return item < ACQR_DERIVED_TYPE_ITEMS ? k_acqr_derived_codes[item] : ACQR_NO_DERIVATION;
}

uint32_t ACQR_derived_item_for_code(uint32_t code) {
  return acqr_channel_checks_item_of(k_acqr_derived_codes, ACQR_DERIVED_TYPE_ITEMS, code);
}

uint32_t ACQR_average_code_for_item(uint32_t item) {
  return item < ACQR_AVERAGE_TYPE_ITEMS ? k_acqr_average_codes[item] : ACQR_NO_AVERAGING;
}

uint32_t ACQR_average_item_for_code(uint32_t code) {
  return acqr_channel_checks_item_of(k_acqr_average_codes, ACQR_AVERAGE_TYPE_ITEMS, code);
}

// While averaging, 2 becomes 3, 1000 stays and 1001 becomes 200, not 1000.
uint32_t ACQR_average_length_for(uint32_t average_type, uint32_t length) {
  if (average_type == ACQR_NO_AVERAGING) return length;
  if (length < ACQR_AVERAGE_LENGTH_LEAST) return ACQR_AVERAGE_LENGTH_LEAST;
  if (length > ACQR_AVERAGE_LENGTH_MOST) return ACQR_AVERAGE_LENGTH_FALLBACK;
  return length;
}
