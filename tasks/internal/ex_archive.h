// Arrays of doubles in the data files: written as raw bytes in this
// machine's order; read back checked against the bytes present.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class KOF_Keyed_Coder;

void ex_encode_doubles(KOF_Keyed_Coder *coder, const char *key, const double *values, size_t count);
// Reads the doubles stored under the key. Answers false when the key is
// missing. A length other than `expected` values writes `defect` to the
// system log; at most `expected` values are kept.
bool ex_decode_doubles(KOF_Keyed_Coder *coder, const char *key, uint32_t expected, const char *defect,
                       std::vector<double> *values);
// The capacity a decoded count needs: 128, or twice the count.
uint32_t ex_capacity_for(uint32_t count);
// A list of texts as one value: each a 4-byte length and its bytes.
void ex_encode_texts(KOF_Keyed_Coder *coder, const char *key, const std::vector<std::string> &texts);
bool ex_decode_texts(KOF_Keyed_Coder *coder, const char *key, uint32_t limit, std::vector<std::string> *texts);
