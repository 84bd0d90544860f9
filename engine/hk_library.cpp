#include "engine/hk_library.h"

#include "engine/pagewriter/hk_markup_text_escaper.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/render/hk_angular_mapping.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "engine/render/hk_device_helper.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_linear_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_position_readout.h"

#include <mutex>

namespace {

// A set-up entry and whether it also receives the run mode.
struct Setup {
  void (*phase_only)(int32_t);
};

// The engine's classes in their start-up order; each engine part adds its
// own at its place.
const Setup k_setups[] = {
    {HK_markup_text_escaper_class_setup},
    {HK_device_helper_class_setup},
    {HK_drawing_context_class_setup},
    {HK_coordinate_value_writer_class_setup},
    {HK_date_coordinate_value_writer_class_setup},
    {HK_coordinate_mapping_class_setup},
    {HK_linear_mapping_class_setup},
    {HK_page_point_mapping_class_setup},
    {HK_coordinate_mapping_variant_class_setup},
    {HK_angular_mapping_class_setup},
    {HK_position_readout_class_setup},
    {HK_web_representation_device_class_setup},
};

}  // namespace

extern "C" void HK_initialize_library(uint32_t phase, uint32_t run_mode) {
  (void)run_mode;  // for the set-ups that depend on it
  if (phase != 1) return;
  static std::once_flag once;
  std::call_once(once, [] {
    for (const Setup &setup : k_setups) setup.phase_only(1);
  });
}
