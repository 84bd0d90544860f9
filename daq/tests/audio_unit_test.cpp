// The audio unit on the simulated input: levels, the ring's limit and its
// overrun line, and a producer/consumer run that loses no sample.
#include "daq/devices/zdaqca_audio_unit.h"
#include "daq/records/zdaq_device_configurations.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "platform/audio/zqp_audio_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Points to the input made last by the factory, which the returned unique_ptr owns. It is only for
// delivering samples while a test unit exists, and the unit's destructor resets it.
ZQP_Simulated_Audio_Input *zdaqca_test_input = nullptr;
uint32_t zdaqca_test_channels = 1;

// The factory receives nothing but a string pointer, so the channel count comes in and the input
// goes out through the two variables above. It never reports an error.
std::unique_ptr<ZQP_Audio_Input> zdaqca_test_factory(std::string *) {
  auto input = std::make_unique<ZQP_Simulated_Audio_Input>(48000.0, zdaqca_test_channels);
  zdaqca_test_input = input.get();
  return input;
}

struct Zdaqca_Test_Unit {
  ZQP_Audio_Input_Factory previous;
  ZQ_Ref<ZDAQCA_Unit> unit;
  ZQ_Ref<KOF_Double_Array> voltages;
  ZQ_Ref<ZDAQ_DAQ_Audio_Configuration> configuration;

  // The channel count and the factory are set before the unit is made, so that the unit opens the
  // simulated input and not a real one. Voltages must be attached before a time step, which writes
  // one level per channel into them.
  explicit Zdaqca_Test_Unit(uint32_t channels) {
    zdaqca_test_channels = channels;
    previous = ZQP_set_audio_input_factory(&zdaqca_test_factory);
    unit = ZQ_Ref<ZDAQCA_Unit>(static_cast<ZDAQCA_Unit *>((new ZDAQCA_Unit)->ZDAQ_init_with_service_index(nullptr, 0)));
    configuration = ZQ_Ref<ZDAQ_DAQ_Audio_Configuration>(
        static_cast<ZDAQ_DAQ_Audio_Configuration *>(ZDAQCA_Unit::ZDAQ_new_configuration()));
    voltages = ZQ_Ref<KOF_Double_Array>((new KOF_Double_Array)->KOF_init_with_length(channels));
    unit->set_ZDAQ_voltages(voltages.get());
    unit->ZDAQ_initialize();
    unit->ZDAQ_configure_with_attributes_device(configuration.get(), nullptr);
  }
  ~Zdaqca_Test_Unit() {
    // The unit is stopped before its arrays are taken away, so nothing is still using them. The
    // previous factory is put back last, which keeps later tests independent of this one.
    unit->ZDAQ_stop_and_detach();
    unit->set_ZDAQ_voltages(nullptr);
    unit->set_ZDAQ_scan_buffer(nullptr);
    zdaqca_test_input = nullptr;
    ZQP_set_audio_input_factory(previous);
  }
};

}  // namespace

TEST(Audio_Unit, LevelsAndTheConfiguredInterval) {
  Zdaqca_Test_Unit test(1);
  ASSERT_EQ(test.unit->get_ZDAQ_error_code(), 0u);
  ASSERT_NE(zdaqca_test_input, nullptr);
  EXPECT_EQ(test.unit->get_ZDAQ_user_count(), 1u);
  // At 48000 samples a second one sample lasts 20833.3 ns; the configured interval is half of
  // that, 10416.67, cut to whole nanoseconds.
  EXPECT_EQ(test.unit->get_ZDAQCA_configuration()->get_ZDAQ_clock_interval().nanosecond, 10416u);

  std::vector<float> zeros(100, 0.0f);
  zdaqca_test_input->deliver(zeros.data(), 100);
  test.unit->ZDAQ_perform_single_time_step_operations();
  EXPECT_EQ(test.voltages->elements[0], 0.0);

  // These samples average to 0, yet the level is 3, so the level measures magnitude and is not a
  // plain mean. One step uses up everything buffered.
  const float samples[] = {3, -3, 3, -3};
  zdaqca_test_input->deliver(samples, 4);
  test.unit->ZDAQ_perform_single_time_step_operations();
  EXPECT_DOUBLE_EQ(test.voltages->elements[0], 3.0);
  EXPECT_EQ(test.unit->ZDAQCA_buffered_sample_count(), 0u);

  // A cycle with no buffer empties what was buffered.
  zdaqca_test_input->deliver(samples, 4);
  const ZDAQCA_Buffer_List empty = {0, nullptr};
  test.unit->ZDAQCA_transfer_from_buffer_list(&empty);
  EXPECT_EQ(test.unit->ZDAQCA_buffered_sample_count(), 0u);
  testing::internal::CaptureStderr();
  test.unit->ZDAQ_perform_single_time_step_operations();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Core Audio Unit Error: Audio index 0 has no response.\n");
  // The level was 3 before this step. A channel without samples is set to 0 and does not keep its
  // old value.
  EXPECT_EQ(test.voltages->elements[0], 0.0);
}

TEST(Audio_Unit, RingStopsAtItsLimitWithOneOverrunLinePerCycle) {
  Zdaqca_Test_Unit test(1);
  // One delivery larger than the ring: what fits is kept, and the surplus gives a single line
  // however many samples it holds.
  std::vector<float> many(48000, 1.0f);
  testing::internal::CaptureStdout();
  zdaqca_test_input->deliver(many.data(), 48000);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Core Audio buffer overrun.\n");
  EXPECT_EQ(test.unit->ZDAQCA_buffered_sample_count(), ZDAQCA_SAMPLE_CAPACITY);

  ZQ_Ref<KOF_Double_Array> scan((new KOF_Double_Array)->KOF_init_with_length(0));
  test.unit->set_ZDAQ_scan_buffer(scan.get());
  test.unit->ZDAQ_transfer_analog_input_stream();
  EXPECT_EQ(scan->length, ZDAQCA_SAMPLE_CAPACITY);
  EXPECT_EQ(test.unit->ZDAQCA_buffered_sample_count(), 0u);
}

TEST(Audio_Unit, SecondChannelFindsTheBufferEmpty) {
  Zdaqca_Test_Unit test(2);
  // Both channels draw on the same buffered samples. Channel 0 takes all of them in its turn, so
  // channel 1, switched on here, finds none and reports it.
  test.unit->get_ZDAQCA_configuration()->get_ZDAQ_analog_input_channel_states()->elements[1] = 1;
  const float samples[] = {2, 2, 2, 2};
  zdaqca_test_input->deliver(samples, 4);
  testing::internal::CaptureStderr();
  test.unit->ZDAQ_perform_single_time_step_operations();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Core Audio Unit Error: Audio index 1 has no response.\n");
  EXPECT_DOUBLE_EQ(test.voltages->elements[0], 2.0);
  EXPECT_EQ(test.voltages->elements[1], 0.0);
}

TEST(Audio_Unit, ProducerAndConsumerLoseNoSample) {
  Zdaqca_Test_Unit test(1);
  ZQ_Ref<KOF_Double_Array> scan((new KOF_Double_Array)->KOF_init_with_length(0));
  test.unit->set_ZDAQ_scan_buffer(scan.get());
  // The total is a whole number of chunks, so the sending loop ends exactly on it. It is also far
  // more than the ring holds, so its places are reused many times during the run.
  constexpr uint32_t total = 1600 * 256;
  constexpr uint32_t chunk = 256;
  std::atomic<bool> done{false};
  ZQP_Simulated_Audio_Input *input = zdaqca_test_input;
  ZDAQCA_Unit *unit = test.unit.get();
  std::thread producer([&] {
    std::vector<float> block(chunk);
    for (uint32_t sent = 0; sent < total; sent += chunk) {
      // Values count from 0 to 999 and repeat; a float holds them exactly, so the consumer can
      // compare for equality. A lost chunk of 256 shifts the pattern, and a loss of whole
      // thousands would show in the received count.
      for (uint32_t i = 0; i < chunk; ++i) block[i] = static_cast<float>((sent + i) % 1000);
      // The producer only sends what fits, so nothing is dropped.
      while (unit->ZDAQCA_buffered_sample_count() > ZDAQCA_SAMPLE_CAPACITY - chunk) std::this_thread::yield();
      input->deliver(block.data(), chunk);
    }
    done.store(true);
  });
  uint64_t received = 0;
  bool in_order = true;
  // The flag is read before the count. Once it is true the last chunk has been delivered, so a
  // count of zero then really means the end; in the other order a final chunk could slip in
  // between the two reads.
  while (!done.load() || unit->ZDAQCA_buffered_sample_count() > 0) {
    unit->ZDAQ_transfer_analog_input_stream();
    for (uint32_t i = 0; i < scan->length; ++i) {
      if (scan->elements[i] != static_cast<double>(received % 1000)) in_order = false;
      ++received;
    }
  }
  producer.join();
  EXPECT_EQ(received, total);
  EXPECT_TRUE(in_order);
}

// An empty cycle empties the buffer; all its places are free again for what
// arrives next, whatever was buffered or taken before it.
TEST(Audio_Unit, AnEmptyCycleFreesEveryPlace) {
  const struct {
    const char *name;
    uint32_t buffered;  // delivered first
    bool taken;         // then taken by a transfer
    uint32_t refill;    // then delivered before the empty cycle
  } cases[] = {
      {"nothing buffered", 0, false, 0},
      {"a few", 4, false, 0},
      {"nearly full", 32000, false, 0},
      {"full after an overrun", 40000, false, 0},
      {"taken, then refilled across the ring's end", 20000, true, 30000},
      {"full, taken, refilled", 32768, true, 32768},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Zdaqca_Test_Unit test(1);
    ZQ_Ref<KOF_Double_Array> scan((new KOF_Double_Array)->KOF_init_with_length(0));
    test.unit->set_ZDAQ_scan_buffer(scan.get());
    // Old samples are all -1, a value that never occurs in the later ramp, so any that survive the
    // empty cycle show up as out of place.
    std::vector<float> before(std::max(c.buffered, c.refill), -1.0f);
    // The capture keeps the overrun line of the oversized case out of the test's output; its text
    // is not checked here.
    testing::internal::CaptureStdout();
    if (c.buffered) zdaqca_test_input->deliver(before.data(), c.buffered);
    if (c.taken) test.unit->ZDAQ_transfer_analog_input_stream();
    if (c.refill) zdaqca_test_input->deliver(before.data(), c.refill);
    testing::internal::GetCapturedStdout();
    const ZDAQCA_Buffer_List empty = {0, nullptr};
    test.unit->ZDAQCA_transfer_from_buffer_list(&empty);
    EXPECT_EQ(test.unit->ZDAQCA_buffered_sample_count(), 0u);

    std::vector<float> after(32000);
    for (uint32_t i = 0; i < after.size(); ++i) after[i] = float(i);
    testing::internal::CaptureStdout();
    zdaqca_test_input->deliver(after.data(), uint32_t(after.size()));
    // No overrun line means that all 32000 places were free. Had the empty cycle left places
    // occupied, the fuller cases would run out of room here.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(test.unit->ZDAQCA_buffered_sample_count(), 32000u);
    test.unit->ZDAQ_transfer_analog_input_stream();
    ASSERT_EQ(scan->length, 32000u);
    uint32_t out_of_place = 0;
    // Mismatches are summed into one number, so a shifted ring gives one failure instead of
    // thousands.
    for (uint32_t i = 0; i < scan->length; ++i) out_of_place += scan->elements[i] != double(i);
    EXPECT_EQ(out_of_place, 0u);
    // And the whole ring again after another empty cycle.
    test.unit->ZDAQCA_transfer_from_buffer_list(&empty);
    // A delivery of exactly the capacity must fit without an overrun line: the limit itself is
    // still allowed.
    std::vector<float> full(ZDAQCA_SAMPLE_CAPACITY, 2.0f);
    testing::internal::CaptureStdout();
    zdaqca_test_input->deliver(full.data(), ZDAQCA_SAMPLE_CAPACITY);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(test.unit->ZDAQCA_buffered_sample_count(), ZDAQCA_SAMPLE_CAPACITY);
  }
}

TEST(Audio_Unit, ServiceOffersTheDefaultInput) {
  ZQ_Ref<ZDAQ_DAQ_Service> service(ZDAQCA_Service::ZDAQ_new_service());
  ASSERT_EQ(service->ZDAQ_unit_count(), 1u);
  ZDAQ_DAQ_Unit *unit = service->ZDAQ_unit_at_index(0);
  // The text is built from the characters and their length, so the comparison covers the whole
  // identifier.
  EXPECT_EQ(std::string(unit->get_ZDAQ_unit_id()->characters, unit->get_ZDAQ_unit_id()->length), "CA-Sound-Input");
}
