// Test doubles: a maker found by its class name ("foo") and a class of
// that form that is no image maker ("baz"). Each image maker double records
// what the request sent it.
#pragma once

#include "pageview/core/dru_image_maker.h"

#include <string>
#include <vector>

class Test_Recording_Maker : public DRU_Image_Maker {
  ZQ_DECLARE_CLASS(Test_Recording_Maker)

  // "begin", "size", "expiration", "end", in order of arrival.
  std::vector<std::string> calls;
  float given_width = -1;
  float given_height = -1;
  uint32_t given_expiration = 0xFFFFFFFF;

  void DRU_begin_request() override;
  void set_DRU_image_width_height(float width, float height) override;
  void set_DRU_image_expiration(uint32_t seconds) override;
  void DRU_end_request() override;
};

class foo_Image_Maker : public Test_Recording_Maker {
  ZQ_DECLARE_CLASS(foo_Image_Maker)
};

class baz_Image_Maker : public ZQ_Root {
  ZQ_DECLARE_CLASS(baz_Image_Maker)
};
