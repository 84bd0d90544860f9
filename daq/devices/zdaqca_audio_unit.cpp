#include "daq/devices/zdaqca_audio_unit.h"

#include "daq/records/zdaq_device_configurations.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "platform/audio/zqp_audio_input.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>

// The ring: the producer (the input's thread) only moves `head`, the
// consumer (the acquisition thread) only moves `tail`; both count samples
// since the start, so head − tail is what is buffered.
struct ZDAQCA_Ring {
  float samples[ZDAQCA_SAMPLE_CAPACITY];
  std::atomic<uint64_t> head{0};
  std::atomic<uint64_t> tail{0};
  // Set by the producer to drop what was buffered before it (an empty
  // cycle); the consumer skips to it at its next take.
  std::atomic<uint64_t> discard_to{0};
  std::unique_ptr<ZQP_Audio_Input> input;
};

namespace {

// Where the buffered samples start: the consumer's position, or the
// producer's discard mark when an empty cycle dropped what came before.
uint64_t zdaqca_first_kept(const ZDAQCA_Ring *ring, uint64_t tail) {
  const uint64_t discard = ring->discard_to.load(std::memory_order_acquire);
  return discard > tail ? discard : tail;
}

// Walks at most `limit` buffered samples from the first kept one, handing
// each to `each` with its place in the walk, and gives back exactly those
// (what arrives meanwhile stays for the next take). An empty cycle during
// the walk frees the places it read, which the producer may fill again:
// the walk then starts over (`begin` runs before each walk) from the new
// mark, whose samples are all the buffer holds.
template <class B, class F>
uint32_t zdaqca_take(ZDAQCA_Ring *ring, uint32_t limit, B &&begin, F &&each) {
  const uint64_t consumed = ring->tail.load(std::memory_order_relaxed);
  for (;;) {
    const uint64_t discard = ring->discard_to.load(std::memory_order_acquire);
    const uint64_t tail = discard > consumed ? discard : consumed;
    uint64_t head = ring->head.load(std::memory_order_acquire);
    if (head - tail > limit) head = tail + limit;
    begin();
    for (uint64_t i = tail; i < head; ++i)
      each(static_cast<uint32_t>(i - tail), ring->samples[i % ZDAQCA_SAMPLE_CAPACITY]);
    if (ring->discard_to.load(std::memory_order_acquire) != discard) continue;
    ring->tail.store(head, std::memory_order_release);
    return static_cast<uint32_t>(head - tail);
  }
}

}  // namespace

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQCA_Service, ZDAQ_DAQ_Service, {}, {})

ZDAQ_DAQ_Service *ZDAQCA_Service::ZDAQ_new_service() {
  return ZDAQ_new_started_service(ZDAQCA_Service::KOF_class_record(), "Error Enumerating Core Audio Device.\n");
}

void ZDAQCA_Service::ZDAQ_start_service() {
  if (is_started) return;
  is_started = 1;
  ZDAQ_DAQ_Unit *unit = ZDAQ_new_unit_with_index(0);
  if (!unit) {
    error_code = 1;
    return;
  }
  ZDAQ_set_unit_identity(unit, "CA-Sound-Input", "CA-Sound-Input");
  unit->set_ZDAQ_product_id(0);
  unit->set_ZDAQ_vendor_id(0);
}

ZDAQ_DAQ_Unit *ZDAQCA_Service::ZDAQ_new_unit_with_index(uint32_t index) {
  return ZDAQ_service_add_unit_of_class(this, ZDAQCA_Unit::KOF_class_record(), index);
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQCA_Unit, ZDAQ_DAQ_Unit, {}, {})

ZDAQ_DAQ_Device_Configuration_Base *ZDAQCA_Unit::ZDAQ_new_configuration() {
  return ZDAQ_new_configuration_of_class(ZDAQ_DAQ_Audio_Configuration::KOF_class_record());
}

ZDAQCA_Unit *ZDAQCA_Unit::ZDAQ_init_with_service_index(ZQ_Root *owner, uint32_t index) {
  ZDAQ_DAQ_Unit::ZDAQ_init_with_service_index(owner, index);
  if (!ring) ring = new ZDAQCA_Ring;
  stream_offset = 0;
  stream_skip = 1;
  ZDAQCA_is_audio_device_initialized = 0;
  ZDAQCA_sample_rate = 1.0;
  ZDAQCA_number_of_channels = 1;
  if (!unit_configuration) unit_configuration = ZDAQ_new_configuration();
  return this;
}

ZDAQCA_Unit::~ZDAQCA_Unit() {
  zdaqca_stop_device();
  delete ring;
}

ZDAQ_DAQ_Audio_Configuration *ZDAQCA_Unit::get_ZDAQCA_configuration() const {
  return dynamic_cast<ZDAQ_DAQ_Audio_Configuration *>(unit_configuration);
}

void ZDAQCA_Unit::ZDAQ_take_device_from_service(ZQ_Root *) {}
void ZDAQCA_Unit::ZDAQ_attach_to_service(ZQ_Root *) {}
void ZDAQCA_Unit::ZDAQ_start_read_thread() {}
void ZDAQCA_Unit::ZDAQ_note_failure() {}
void ZDAQCA_Unit::ZDAQ_set_indicator(uint8_t) {}

void ZDAQCA_Unit::ZDAQCA_record_io_proc(void *context, const float *samples, uint32_t count) {
  auto *unit = static_cast<ZDAQCA_Unit *>(context);
  if (!unit || !samples) return;
  const ZDAQCA_Buffer buffer = {samples, count * static_cast<uint32_t>(sizeof(float))};
  const ZDAQCA_Buffer_List list = {1, &buffer};
  unit->ZDAQCA_transfer_from_buffer_list(&list);
}

void ZDAQCA_Unit::ZDAQCA_transfer_from_buffer_list(const ZDAQCA_Buffer_List *list) {
  if (!list || !ring) return;
  if (list->count == 0) {
    // An empty cycle empties the buffer: the consumer skips what came before.
    ring->discard_to.store(ring->head.load(std::memory_order_relaxed), std::memory_order_release);
    return;
  }
  uint64_t head = ring->head.load(std::memory_order_relaxed);
  // The free places run from the first kept sample: after an empty cycle
  // those before the discard mark are free again, whether or not the
  // consumer has passed them yet.
  const uint64_t tail = zdaqca_first_kept(ring, ring->tail.load(std::memory_order_acquire));
  for (uint32_t b = 0; b < list->count; ++b) {
    const ZDAQCA_Buffer &buffer = list->buffers[b];
    const uint32_t n = buffer.byte_size / static_cast<uint32_t>(sizeof(float));
    const uint64_t room = ZDAQCA_SAMPLE_CAPACITY - (head - tail);
    const uint32_t copied = static_cast<uint32_t>(n < room ? n : room);
    for (uint32_t i = 0; i < copied; ++i) ring->samples[(head + i) % ZDAQCA_SAMPLE_CAPACITY] = buffer.samples[i];
    head += copied;
    if (copied < n) {
      ring->head.store(head, std::memory_order_release);
      fputs("Core Audio buffer overrun.\n", stdout);
      return;
    }
  }
  ring->head.store(head, std::memory_order_release);
}

uint32_t ZDAQCA_Unit::ZDAQCA_buffered_sample_count() const {
  if (!ring) return 0;
  const uint64_t tail = zdaqca_first_kept(ring, ring->tail.load(std::memory_order_acquire));
  return static_cast<uint32_t>(ring->head.load(std::memory_order_acquire) - tail);
}

void ZDAQCA_Unit::ZDAQ_initialize() {
  error_code = 0;
  if (ZDAQCA_is_audio_device_initialized) {
    ++user_count;
    return;
  }
  std::string report;
  std::unique_ptr<ZQP_Audio_Input> input = ZQP_open_default_audio_input(&report);
  if (!input) {
    fputs(report.empty() ? "Audio data acquisition device could not be opened.\n" : report.c_str(), stderr);
    error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
    return;
  }
  const double rate = input->sample_rate();
  if (rate > 0) {
    ZDAQCA_sample_rate = rate;
  } else {
    fputs("Audio data acquisition device sample rate does not exist.\n", stderr);
    ZDAQCA_sample_rate = 1.0;
  }
  ZDAQCA_number_of_channels = input->channel_count() ? input->channel_count() : 1;
  if (!input->start(&ZDAQCA_Unit::ZDAQCA_record_io_proc, this, &report)) {
    fputs("Audio data acquisition device could not start.\n", stderr);
    error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
    return;
  }
  ring->input = std::move(input);
  ZDAQCA_audio_device = 1;
  ZDAQCA_io_proc_id = 1;
  ZDAQCA_is_audio_device_initialized = 1;
  ++user_count;
}

void ZDAQCA_Unit::ZDAQ_open() { ZDAQ_initialize(); }

void ZDAQCA_Unit::ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *) {
  ZDAQ_DAQ_Audio_Configuration *own = get_ZDAQCA_configuration();
  if (!own) return;
  own->ZDAQ_copy_configuration_from(configuration);
  const double rate = ZDAQCA_sample_rate > 0 ? ZDAQCA_sample_rate : 1.0;
  own->set_ZDAQ_clock_interval(KOF_Time_Value{0, static_cast<uint64_t>(1e9 / (2.0 * rate))});
  own->set_ZDAQ_number_of_analog_inputs(ZDAQCA_number_of_channels);
}

void ZDAQCA_Unit::ZDAQ_perform_single_time_step_operations() {
  ZDAQ_DAQ_Audio_Configuration *own = get_ZDAQCA_configuration();
  if (!voltages || !own || !ring) return;
  const uint32_t channels = own->get_ZDAQ_number_of_analog_inputs();
  KOF_Unsigned_Array *states = own->get_ZDAQ_analog_input_channel_states();
  for (uint32_t i = 0; i < channels && i < voltages->length; ++i) {
    if (!states || i >= states->length || states->elements[i] == 0) continue;
    double sum = 0;
    const uint32_t n = zdaqca_take(
        ring, ZDAQCA_SAMPLE_CAPACITY, [&sum] { sum = 0; },
        [&sum](uint32_t, float s) { sum += static_cast<double>(s) * s; });
    double value = 0;
    if (n > 0)
      value = std::sqrt(sum / n);
    else
      fprintf(stderr, "Core Audio Unit Error: Audio index %u has no response.\n", i);
    voltages->elements[i] = value;
  }
}

void ZDAQCA_Unit::ZDAQ_perform_configure_analog_input_stream() {}
void ZDAQCA_Unit::ZDAQ_perform_start_analog_input_stream() { ZDAQ_perform_configure_analog_input_stream(); }
void ZDAQCA_Unit::ZDAQ_perform_read_analog_input_stream() {}
void ZDAQCA_Unit::ZDAQ_perform_stop_analog_input_stream() {}

void ZDAQCA_Unit::ZDAQ_transfer_analog_input_stream() {
  if (!scan_buffer || !ring) return;
  if (error_code != 0) {
    ZDAQ_DAQ_Unit::ZDAQ_transfer_analog_input_stream();
    return;
  }
  const uint32_t n = ZDAQCA_buffered_sample_count();
  scan_buffer->KOF_resize_to_length(n);
  // An empty cycle meanwhile leaves fewer: the scan holds what was taken.
  const uint32_t taken = zdaqca_take(
      ring, n, [] {}, [this, n](uint32_t at, float s) {
        if (at < n) scan_buffer->elements[at] = s;
      });
  if (taken < n) scan_buffer->KOF_resize_to_length(taken);
}

void ZDAQCA_Unit::zdaqca_stop_device() {
  if (!ring || !ring->input) {
    ZDAQCA_is_audio_device_initialized = 0;
    return;
  }
  ring->input->stop();
  ring->input.reset();
  ZDAQCA_audio_device = 0;
  ZDAQCA_io_proc_id = 0;
  ZDAQCA_is_audio_device_initialized = 0;
}

void ZDAQCA_Unit::ZDAQ_stop_and_detach() {
  zdaqca_stop_device();
  ZDAQ_drop_user();
}

void ZDAQCA_Unit::ZDAQ_close() {
  zdaqca_stop_device();
  ZDAQ_forget_identity();
  ZDAQ_drop_user();
}

void ZDAQCA_Unit::ZDAQ_device_removed() {
  zdaqca_stop_device();
  ZDAQ_forget_identity();
}

void ZDAQCA_Unit::ZDAQ_reset_communication() { error_code = 0; }
void ZDAQCA_Unit::ZDAQ_send_write() { error_code = ZDAQ_UNIT_WRITE_ERROR; }
void ZDAQCA_Unit::ZDAQ_receive_read() { error_code = ZDAQ_UNIT_READ_ERROR; }

void ZDAQCA_audio_unit_class_setup(int32_t) {}
