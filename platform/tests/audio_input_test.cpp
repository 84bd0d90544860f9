// Audio input: the simulated input, and ALSA's "null" capture device
// where the build captures through ALSA.
#include "platform/audio/zqp_audio_input.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
// `context` is the test's counter. It is atomic because the callback may run on another thread
// while the test reads it.
void zqp_audio_test_count(void *context, const float *, uint32_t count) {
  static_cast<std::atomic<uint64_t> *>(context)->fetch_add(count);
}
}  // namespace

TEST(Audio_Input, SimulatedInputDeliversOnlyWhileStarted) {
  ZQP_Simulated_Audio_Input input(8000, 2);
  std::atomic<uint64_t> count{0};
  const float samples[4] = {};
  // Samples offered before the start, and again after the stop, must be turned away without
  // reaching the callback.
  EXPECT_FALSE(input.deliver(samples, 4));
  ASSERT_TRUE(input.start(&zqp_audio_test_count, &count, nullptr));
  EXPECT_TRUE(input.deliver(samples, 4));
  input.stop();
  EXPECT_FALSE(input.deliver(samples, 4));
  // Three deliveries of 4 were tried and one was accepted, so the total is 4, not 12.
  EXPECT_EQ(count.load(), 4u);
  EXPECT_EQ(input.channel_count(), 2u);
}

TEST(Audio_Input, NullCaptureDeviceThroughAlsa) {
  if (!ZQP_audio_has_system_input()) GTEST_SKIP() << "this build has no ALSA capture";
  ZQP_set_audio_device_name("null");
  std::string report;
  std::unique_ptr<ZQP_Audio_Input> input = ZQP_open_default_audio_input(&report);
  // The name is put back before the skip below can return, so later tests do not inherit the
  // "null" device.
  ZQP_set_audio_device_name(nullptr);
  if (!input) GTEST_SKIP() << "ALSA's null device is not available here: " << report;
  std::atomic<uint64_t> count{0};
  ASSERT_TRUE(input->start(&zqp_audio_test_count, &count, &report)) << report;
  // Waits at most about a second (200 rounds of 5 ms) and leaves at the first callback.
  for (int i = 0; i < 200 && count.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  input->stop();
  // The total is taken after stop() has returned; a callback running later would change it during
  // the 20 ms pause.
  const uint64_t after_stop = count.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(count.load(), after_stop) << "no callback after stop";
  EXPECT_GT(input->sample_rate(), 0.0);
}
