// Result statuses of the text converters (date text, number formatter and
// the validators built on them), read through get_KOF_result_status.
#pragma once

#include <cstdint>

enum KOF_Result_Status : uint32_t {
  KOF_RESULT_SUCCESS = 0,
  KOF_RESULT_INCOMPLETE = 1,            // empty or incomplete text
  KOF_RESULT_UNREADABLE = 201,          // text that cannot be read, a value that cannot be written
  KOF_RESULT_TRAILING_CHARACTERS = 202, // a value read, then characters left over
};
