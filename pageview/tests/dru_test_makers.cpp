/*
 * Each override logs its call and keeps any arguments as they arrived before handing over to the
 * base maker, so a test sees the raw values and the order of arrival while the base class still
 * does its usual work.
 */
#include "dru_test_makers.h"

ZQ_DEFINE_CLASS(Test_Recording_Maker, DRU_Image_Maker, {}, {})
ZQ_DEFINE_CLASS(foo_Image_Maker, Test_Recording_Maker, {}, {})
ZQ_DEFINE_CLASS(baz_Image_Maker, ZQ_Root, {}, {})

void Test_Recording_Maker::DRU_begin_request() {
  calls.push_back("begin");
  DRU_Image_Maker::DRU_begin_request();
}

void Test_Recording_Maker::set_DRU_image_width_height(float width, float height) {
  calls.push_back("size");
  given_width = width;
  given_height = height;
  DRU_Image_Maker::set_DRU_image_width_height(width, height);
}

void Test_Recording_Maker::set_DRU_image_expiration(uint32_t seconds) {
  calls.push_back("expiration");
  given_expiration = seconds;
  DRU_Image_Maker::set_DRU_image_expiration(seconds);
}

void Test_Recording_Maker::DRU_end_request() {
  calls.push_back("end");
  DRU_Image_Maker::DRU_end_request();
}

