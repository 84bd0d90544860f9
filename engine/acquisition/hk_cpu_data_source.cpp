/*
 * Runs the loop that turns processor tick counters into rows of load percentages. The initialiser
 * counts the processors, prepares the repository's channels and allocates the previous-ticks
 * buffer, so it has to come before the loop. Each pass takes the advance of the counters since the
 * last reading, overwrites the buffer with the new values and hands the repository one row. The
 * loop reads the run state and the interval under source_lock, and only when settings_changed is
 * set.
 */
#include "engine/acquisition/hk_cpu_data_source.h"

#include "engine/acquisition/hk_backstore_row_store.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/text/kof_date.h"
#include "foundation/threads/kof_thread.h"
#include "platform/cpu/zqp_processor_ticks.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

ZQ_DEFINE_CLASS(HK_CPU_Data_Source, HK_Data_Source, {}, {})

namespace {

const char k_starting[] = "Starting CPU Data Source.";
const char k_terminated[] = "Data source thread terminated by normal UI interrupt.\n";

// A counter that went backwards counts as no advance; a plain unsigned subtraction would wrap to a
// huge number.
uint64_t advance(uint64_t now, uint64_t before) { return now >= before ? now - before : 0; }

// The sampler over a previous-ticks buffer of `capacity` processors.
int32_t sample_processor_load(double *loads, uint64_t *previous, uint32_t capacity) {
  int32_t fields = 0;
  // The first call passes no buffer and only asks for the number of processors; the second fills
  // the buffer. The smaller of the two counts is used, so the result stays within what was
  // allocated.
  int32_t n = ZQP_read_processor_ticks(nullptr, 0, &fields);
  std::vector<ZQP_Processor_Ticks> ticks;
  if (n > 0) {
    ticks.resize(static_cast<size_t>(n));
    int32_t again = ZQP_read_processor_ticks(ticks.data(), static_cast<uint32_t>(n), &fields);
    n = again < 0 ? again : std::min(again, n);
  }
  if (n == -1) {
    std::printf("ERROR: CPU host proc information cannot be acquired: %s\n", std::strerror(errno));
    std::fflush(stdout);
    return 0;
  }
  if (n < 0) {
    std::printf("ERROR: CPU information length incorrect: %d\n", fields);
    std::fflush(stdout);
    return 0;
  }
  if (previous) {
    uint32_t count = std::min(static_cast<uint32_t>(n), capacity);
    for (uint32_t i = 0; i < count; ++i) {
      uint64_t *p = previous + size_t{HK_CPU_TICK_FIELDS} * i;
      const ZQP_Processor_Ticks &t = ticks[i];
      if (loads) {
        // With advances of 30 user, 10 nice, 20 system and 140 idle the total is 200, giving 10
        // percent system and 20 percent user.
        double user = static_cast<double>(advance(t.user, p[0]) + advance(t.nice, p[3]));
        double system = static_cast<double>(advance(t.system, p[1]));
        double idle = static_cast<double>(advance(t.idle, p[2]));
        double total = user + system + idle;
        // Two readings with no tick between them have a total of 0, which gives 0 instead of a
        // division by zero.
        loads[2 * i] = total == 0 ? 0 : 100.0 * system / total;
        loads[2 * i + 1] = total == 0 ? 0 : 100.0 * user / total;
      }
      p[0] = t.user;
      p[1] = t.system;
      p[2] = t.idle;
      p[3] = t.nice;
    }
  }
  return n;
}

}  // namespace

extern "C" int32_t HK_sample_processor_load(double *loads, uint64_t *previous) {
  // No capacity limit applies here: the caller's buffers must have room for every processor the
  // platform reports.
  return sample_processor_load(loads, previous, UINT32_MAX);
}

HK_CPU_Data_Source *HK_CPU_Data_Source::HK_init_with_data_repository_threaded(ZQ_Root *repository,
                                                                              uint8_t threaded) {
  HK_Data_Source::HK_init_with_data_repository_threaded(repository, threaded);
  int32_t count = HK_sample_processor_load(nullptr, nullptr);
  // Two channels per processor, as many as the store has room for.
  uint32_t room = sample_value_count / 2;
  processor_count = std::min(static_cast<uint32_t>(count > 0 ? count : 0), room);
  channel_count = 2 * processor_count;
  if (data_repository) {
    data_repository->set_HK_channel_count(channel_count);
    KOF_String *name = KOF_new_string(HK_CPU_CHANNEL_NAME);
    data_repository->HK_prepare_channels_named(name);
    name->KOF_release();
  }
  free(previous_ticks);
  previous_ticks = static_cast<uint64_t *>(calloc(size_t{HK_CPU_TICK_FIELDS} * (processor_count ? processor_count : 1),
                                                  sizeof(uint64_t)));
  return this;
}

HK_CPU_Data_Source::~HK_CPU_Data_Source() { free(previous_ticks); }

void HK_CPU_Data_Source::MXT_perform_data_acquisition(ZQ_Root *) {
  std::vector<double> loads(channel_count ? channel_count : 1, 0.0);
  ZQ_Autorelease_Scope outer;
  sample_number = read_count = auxiliary_count = 0;
  HK_post_text_kind(k_starting, HK_MESSAGE_ORDINARY);
  if (source_lock) {
    source_lock->KOF_lock();
    source_lock->KOF_unlock();
  }
  KOF_sleep_for_time(1, 0);
  // Primes the buffer, which starts as zeros; otherwise the first row would show the load since
  // the counters began.
  sample_processor_load(nullptr, previous_ticks, processor_count);
  auto inner = std::make_unique<ZQ_Autorelease_Scope>();
  KOF_Time_Value interval = {1, 0};
  uint32_t passes = 0;
  for (;;) {
    if (passes > HK_PASSES_PER_SCOPE) {
      // The old scope has to end before the new one begins; a plain assignment would build the new
      // one first and break the nesting.
      inner.reset();
      inner = std::make_unique<ZQ_Autorelease_Scope>();
      passes = 0;
    }
    if (source_lock) source_lock->KOF_lock();
    // A stop request is noticed only here, once per pass and with settings_changed set, so it can
    // wait for a full interval's sleep.
    if (settings_changed) {
      if (run_state == HK_RUN_STOPPING) {
        HK_post_held_text_kind(k_terminated, HK_MESSAGE_ORDINARY);
        run_state = HK_RUN_STOPPED;
        if (source_lock) source_lock->KOF_unlock();
        return;
      }
      interval = acquisition_interval;
      settings_changed = 0;
    }
    if (source_lock) source_lock->KOF_unlock();

    clock->KOF_set_to_current_time();
    sample_time = clock->get_KOF_seconds_since_1970();
    int32_t n = sample_processor_load(loads.data(), previous_ticks, processor_count);
    uint32_t used = std::min(static_cast<uint32_t>(n > 0 ? n : 0), processor_count);
    if (n > 0) {
      double sum = 0;
      for (uint32_t k = 0; k < 2 * used && k < sample_value_count; ++k) {
        // The shares are stacked: loads of 10, 20, 5 and 15 are stored as 10, 30, 35 and 50.
        sum += loads[k];
        sample_values[k] = sum;
      }
    }
    ++read_count;
    ++sample_number;
    ++passes;
    if (data_repository) data_repository->HK_add_row_from_source(this);
    KOF_sleep_for_time(static_cast<uint32_t>(interval.second), static_cast<uint32_t>(interval.nanosecond));
  }
}

extern "C" void HK_cpu_data_source_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_CPU_Data_Source::KOF_class_record();
}
