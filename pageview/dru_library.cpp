#include "pageview/dru_library.h"

#include "pageview/admin/dru_admin_image_maker.h"

extern "C" void DRU_set_up_library(int32_t mode) {
  if (mode != 1) return;
  DRU_Admin_Image_Maker::DRU_set_up_class();
}

extern "C" void DRU_start_library(int32_t mode) { DRU_set_up_library(mode); }
