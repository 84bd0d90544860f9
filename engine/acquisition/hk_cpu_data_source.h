// The machine's own processor load as a live data source: per processor
// the share of time in system and in user code, sampled once per
// acquisition interval. The counters come from the platform layer
// (platform/cpu), which reads the kernel's statistics file.
#pragma once

#include "engine/acquisition/hk_data_source.h"

// The source's channel name.
inline constexpr const char *HK_CPU_CHANNEL_NAME = "CPU Data";
// Tick counters per processor in a previous-ticks buffer (user, system, idle, nice).
inline constexpr uint32_t HK_CPU_TICK_FIELDS = 4;

// Samples the processors: `loads` (2 doubles per processor: system share,
// then user + nice share, percent) and `previous` (4 64-bit counters per
// processor, refreshed), either may be nil. Answers the processor count,
// 0 on failure (reported on standard output).
extern "C" int32_t HK_sample_processor_load(double *loads, uint64_t *previous);

class HK_CPU_Data_Source : public HK_Data_Source {
  ZQ_DECLARE_CLASS(HK_CPU_Data_Source)

  uint64_t *previous_ticks = nullptr;  // owned, 4 per processor
  uint32_t processor_count = 0;

  HK_CPU_Data_Source *HK_init_with_data_repository_threaded(ZQ_Root *repository, uint8_t threaded) override;
  // The page-view server's name for the same initialiser.
  HK_CPU_Data_Source *HK_init_with_row_store_threaded(ZQ_Root *store, uint8_t threaded) {
    return HK_init_with_data_repository_threaded(store, threaded);
  }
  void MXT_perform_data_acquisition(ZQ_Root *ignored) override;

  uint64_t *get_HK_previous_ticks() { return previous_ticks; }
  void set_HK_previous_ticks(uint64_t *ticks) { previous_ticks = ticks; }

 protected:
  ~HK_CPU_Data_Source() override;
};

extern "C" void HK_cpu_data_source_class_setup(int32_t phase);
