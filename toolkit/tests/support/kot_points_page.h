// A page record with content for the book tests and benchmarks: a
// generation number and `count` points derived from it, so that a page
// read back can be checked whole.
#pragma once

#include "toolkit/documents/kot_document_link.h"

#include <cstdint>
#include <vector>

class ZQT_Points_Page : public KOT_Layer_Manager {
  ZQ_DECLARE_CLASS(ZQT_Points_Page)

  uint32_t generation = 0;
  std::vector<double> points;  // x, y pairs

  uint8_t KOTN_has_content() override { return 1; }
  // Fills `count` points from the generation.
  void ZQT_fill(uint32_t new_generation, uint32_t count);
  // Whether every point matches the generation.
  bool ZQT_is_whole() const;

  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};
