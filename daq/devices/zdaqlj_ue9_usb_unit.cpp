/*
 * Runs the acquisition unit over USB by sending packets prepared by its protocol object and giving
 * most decoding back to it. Commands go out on one pipe, their replies return on a second, and
 * stream data arrives on a third. The shared error_code carries the outcome between methods: the
 * write and read helpers test it, and the set-up retries depend on it. Attaching fetches the
 * identity and initializing fetches the calibration. Configuring must come before a single step or
 * a stream start, because it builds the packets those operations send.
 */
#include "daq/devices/zdaqlj_ue9_usb_unit.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <vector>

#include "daq/devices/zdaqlj_ue9_protocol.h"
#include "daq/records/zdaq_device_configurations.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"

namespace {

constexpr uint8_t ZDAQLJ_UE9_USB_COMMAND_PIPE = 1;
constexpr uint8_t ZDAQLJ_UE9_USB_REPLY_PIPE = 2;
constexpr uint8_t ZDAQLJ_UE9_USB_STREAM_PIPE = 4;
constexpr uint32_t ZDAQLJ_UE9_USB_REPLY_TIMEOUT_MS = 1000;
constexpr uint32_t ZDAQLJ_UE9_USB_STREAM_TIMEOUT_MS = 2000;
constexpr uint32_t ZDAQLJ_UE9_USB_FLUSH_TIMEOUT_MS = 500;
// One read brings four 48-byte packets of 16 samples, 64 samples in total.
constexpr uint32_t ZDAQLJ_UE9_USB_STREAM_READ = 192;
constexpr uint32_t ZDAQLJ_UE9_USB_STREAM_PACKET = 48;
constexpr uint32_t ZDAQLJ_UE9_USB_SCANS_PER_READ = 100;
constexpr uint32_t ZDAQLJ_UE9_USB_BACKLOG_FULL = 120;
// Divided by the four bytes of a float, this reserves 16384 samples.
constexpr uint32_t ZDAQLJ_UE9_USB_STREAM_SAMPLE_BYTES = 65536;
constexpr uint32_t ZDAQLJ_UE9_DEVICE_ERROR = ZDAQ_UNIT_SEE_CONSOLE_ERROR;
// Where the set-up messages ask to be reported (a neutral contact).
constexpr const char *ZDAQLJ_UE9_SUPPORT_CONTACT = "the acquisition device's support";

}  // namespace

ZQ_DEFINE_CLASS(ZDAQ_DAQ_USB_UE9_Service, ZDAQ_DAQ_USB_Service, {}, {})

ZDAQ_DAQ_Service *ZDAQ_DAQ_USB_UE9_Service::ZDAQ_new_service() {
  return ZDAQ_new_started_service(ZDAQ_DAQ_USB_UE9_Service::KOF_class_record(), "Error Enumerating USB Device.\n");
}

ZDAQ_DAQ_USB_UE9_Service *ZDAQ_DAQ_USB_UE9_Service::KOF_init() {
  ZDAQ_DAQ_USB_Service::KOF_init();
  usb_vendor_id = 3285;
  usb_product_id = 9;
  return this;
}

ZDAQ_DAQ_Unit *ZDAQ_DAQ_USB_UE9_Service::ZDAQ_new_unit_with_index(uint32_t index) {
  return ZDAQ_service_add_unit_of_class(this, ZDAQ_DAQ_USB_UE9_Unit::KOF_class_record(), index);
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_USB_UE9_Unit, ZDAQ_DAQ_USB_Unit, {}, {})

ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_DAQ_USB_UE9_Unit::ZDAQ_new_configuration() {
  return ZDAQ_new_configuration_of_class(ZDAQ_DAQ_Device_Configuration_U::KOF_class_record());
}

ZDAQ_DAQ_USB_UE9_Unit *ZDAQ_DAQ_USB_UE9_Unit::ZDAQ_init_with_service_index(ZQ_Root *owner, uint32_t index) {
  ZDAQ_DAQ_USB_Unit::ZDAQ_init_with_service_index(owner, index);
  // A protocol object that is already present is kept, along with the calibration and settings it
  // holds.
  if (!unit_configuration) {
    auto *protocol =
        static_cast<ZDAQ_DAQ_UE9_Stream_Protocol *>(ZDAQ_DAQ_UE9_Stream_Protocol::KOF_class_record()->KOF_alloc());
    protocol->KOF_init();
    set_ZDAQ_unit_configuration(protocol);
    // Gives up the reference from the allocation, relying on the setter above to hold its own;
    // without this the protocol would outlive the unit.
    protocol->KOF_release();
  }
  ZDAQ_reserve_stream_samples(ZDAQLJ_UE9_USB_STREAM_SAMPLE_BYTES / sizeof(float));
  uses_read_thread = 1;
  firmware_number = sample_count = slot_position = last_backlog = 0;
  return this;
}

// Gives null when the unit's configuration is absent or of another class, which is why the callers
// test the result first.
ZDAQ_DAQ_UE9_Stream_Protocol *ZDAQ_DAQ_USB_UE9_Unit::ZDAQLJ_protocol() const {
  return dynamic_cast<ZDAQ_DAQ_UE9_Stream_Protocol *>(unit_configuration);
}

// Success is judged by error_code after the send. The cast exists for the request's field type:
// the shared packets are const and used by all instances, so sending must not alter them.
bool ZDAQ_DAQ_USB_UE9_Unit::zdaqlj_ue9_write(const uint8_t *packet, uint32_t length) {
  write_request.interface_index = 0;
  write_request.pipe_index = ZDAQLJ_UE9_USB_COMMAND_PIPE;
  write_request.buffer = const_cast<uint8_t *>(packet);
  write_request.length = length;
  ZDAQ_send_write();
  // The request outlives this call, so the pointer is cleared to keep it from referring to a
  // packet it no longer has a claim on.
  write_request.buffer = nullptr;
  return error_code == 0;
}

// Reads one block from the chosen pipe and judges success by error_code alone, without comparing
// the byte count. The callers pass zeroed buffers, so bytes a short reply does not fill read as 0.
bool ZDAQ_DAQ_USB_UE9_Unit::zdaqlj_ue9_read(uint8_t *buffer, uint32_t length, uint32_t timeout_ms, uint8_t pipe) {
  read_request.interface_index = 0;
  read_request.pipe_index = pipe;
  read_request.timeout_ms = timeout_ms;
  read_request.retries = 1;
  read_request.buffer = buffer;
  read_request.length = length;
  ZDAQ_receive_read();
  // The buffers are locals of the callers, so a pointer kept here would dangle once they return.
  read_request.buffer = nullptr;
  return error_code == 0;
}

// Sends the command without waiting for a reply. A failed write leaves its error in error_code.
void ZDAQ_DAQ_USB_UE9_Unit::ZDAQLJ_hard_reset() {
  if (!zdaqlj_ue9_write(ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_hard_reset_packet(), 4))
    fputs("Reset write error\n", stderr);
  else
    error_code = 0;
}

void ZDAQ_DAQ_USB_UE9_Unit::ZDAQLJ_soft_reset() {
  if (!zdaqlj_ue9_write(ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_soft_reset_packet(), 4))
    fputs("Reset write error\n", stderr);
  else
    error_code = 0;
}

// The reply is read to take it off the pipe, where it would otherwise be mistaken for the answer
// to the next command. A missing reply is tolerated and its error cleared, but a failed write
// keeps its error.
void ZDAQ_DAQ_USB_UE9_Unit::ZDAQ_flush_buffer() {
  if (!zdaqlj_ue9_write(ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_flush_buffer_packet(), 2)) {
    fputs("Flush buffer write error\n", stderr);
    return;
  }
  uint8_t reply[2] = {};
  zdaqlj_ue9_read(reply, sizeof reply, ZDAQLJ_UE9_USB_REPLY_TIMEOUT_MS, ZDAQLJ_UE9_USB_REPLY_PIPE);
  error_code = 0;
}

// Discards what is waiting on the reply pipe, at most 20 reads of 64 bytes, or 1280 bytes. The
// usual end is a read that fails or brings nothing, which can cost one timeout of 500 ms.
void ZDAQ_DAQ_USB_UE9_Unit::ZDAQ_flush_stream_data() {
  bool still_data = false;
  for (int i = 0; i < 20; ++i) {
    uint8_t buffer[64];
    read_request.interface_index = 0;
    read_request.pipe_index = ZDAQLJ_UE9_USB_REPLY_PIPE;
    read_request.timeout_ms = ZDAQLJ_UE9_USB_FLUSH_TIMEOUT_MS;
    read_request.retries = 1;
    read_request.buffer = buffer;
    read_request.length = sizeof buffer;
    // Reset before each read so that a count left by an earlier one cannot pass for new data.
    read_request.bytes_read = 0;
    ZDAQ_receive_read();
    read_request.buffer = nullptr;
    still_data = error_code == 0 && read_request.bytes_read > 0;
    if (!still_data) break;
  }
  if (still_data) fputs("Could not flush all of the stream data.\n", stderr);
  // Running dry is the normal way out of the loop, so its error is dropped. This also drops an
  // error left by a ZDAQ_flush_buffer call just before.
  error_code = 0;
}

// Leaves a transfer error in error_code for the retry loop in ZDAQ_attach_to_service. The unit's
// own identity fields are copied from the protocol only after a reply has been decoded.
void ZDAQ_DAQ_USB_UE9_Unit::ZDAQ_perform_read_configuration() {
  ZDAQ_DAQ_UE9_Stream_Protocol *protocol = ZDAQLJ_protocol();
  if (!protocol) return;
  if (!zdaqlj_ue9_write(ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_read_configuration_packet(),
                        ZDAQLJ_UE9_CONFIGURATION_LENGTH)) {
    fprintf(stderr, "ERROR: ZDAQ_perform_read_configuration write error: %d\n", static_cast<int>(error_code));
    return;
  }
  uint8_t reply[ZDAQLJ_UE9_CONFIGURATION_LENGTH] = {};
  if (!zdaqlj_ue9_read(reply, sizeof reply, ZDAQLJ_UE9_USB_REPLY_TIMEOUT_MS, ZDAQLJ_UE9_USB_REPLY_PIPE)) return;
  protocol->ZDAQLJ_read_configuration_reply(reply);
  serial_number = protocol->get_ZDAQ_serial_number();
  firmware_number = protocol->get_ZDAQLJ_firmware_number();
  set_ZDAQ_unit_id(protocol->get_ZDAQ_unit_id());
  set_ZDAQ_firmware_version(protocol->get_ZDAQ_firmware_version());
}

// Collects the three blocks in local buffers and passes them on only when the last has arrived. A
// failure at block 1 or 2 therefore leaves the protocol's constants as they were, and a retry
// starts again from block 0.
void ZDAQ_DAQ_USB_UE9_Unit::ZDAQ_read_constant_memory() {
  ZDAQ_DAQ_UE9_Stream_Protocol *protocol = ZDAQLJ_protocol();
  if (!protocol) return;
  uint8_t blocks[3][ZDAQLJ_UE9_CALIBRATION_REPLY_LENGTH] = {};
  for (uint32_t k = 0; k < 3; ++k) {
    if (!zdaqlj_ue9_write(ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_read_calibration_packet(k),
                          ZDAQLJ_UE9_CALIBRATION_LENGTH)) {
      if (k == 0)
        fprintf(stderr, "ERROR: ZDAQ_read_constant_memory write error: %d\n", static_cast<int>(error_code));
      else
        fputs("ERROR: ZDAQ_read_constant_memory write error\n", stderr);
      return;
    }
    if (!zdaqlj_ue9_read(blocks[k], ZDAQLJ_UE9_CALIBRATION_REPLY_LENGTH, ZDAQLJ_UE9_USB_REPLY_TIMEOUT_MS,
                         ZDAQLJ_UE9_USB_REPLY_PIPE)) {
      if (k == 0)
        fprintf(stderr, "ZDAQ_read_constant_memory receive read error: %d\n", static_cast<int>(error_code));
      else
        fputs("ZDAQ_read_constant_memory receive read error\n", stderr);
      return;
    }
  }
  // These pointers are good for the duration of the call, which is enough because the protocol
  // stores the decoded numbers and not the pointers.
  const uint8_t *replies[3] = {blocks[0], blocks[1], blocks[2]};
  protocol->ZDAQLJ_read_calibration_replies(replies);
}

// Sends the packet as last built, so ZDAQ_build_communication_config must run after the network
// settings change. The reply is read to clear the pipe; its contents are not examined.
void ZDAQ_DAQ_USB_UE9_Unit::ZDAQ_perform_write_configuration() {
  ZDAQ_DAQ_UE9_Stream_Protocol *protocol = ZDAQLJ_protocol();
  if (!protocol) return;
  if (!zdaqlj_ue9_write(protocol->get_ZDAQLJ_write_configuration_packet(), ZDAQLJ_UE9_CONFIGURATION_LENGTH)) return;
  uint8_t reply[ZDAQLJ_UE9_CONFIGURATION_LENGTH] = {};
  if (!zdaqlj_ue9_read(reply, sizeof reply, ZDAQLJ_UE9_USB_REPLY_TIMEOUT_MS, ZDAQLJ_UE9_USB_REPLY_PIPE))
    fputs("ZDAQ_perform_write_configuration receive read error\n", stderr);
}

// Last step when the set-up retries run out: reports the message id, then resets the device. If
// the reset is written, error_code ends up 0.
void ZDAQ_DAQ_USB_UE9_Unit::zdaqlj_ue9_setup_failed(const char *message_id) {
  fprintf(stderr, "Please report this setup message (%s) to %s\n", message_id, ZDAQLJ_UE9_SUPPORT_CONTACT);
  ZDAQLJ_hard_reset();
}

void ZDAQ_DAQ_USB_UE9_Unit::ZDAQ_attach_to_service(ZQ_Root *owner) {
  ZDAQ_DAQ_USB_Unit::ZDAQ_attach_to_service(owner);
  // Both flushes come before the first query, so that leftovers from an earlier session are not
  // taken for its reply. They also start the retry loop from a clean error_code.
  ZDAQ_flush_buffer();
  ZDAQ_flush_stream_data();
  ZDAQ_perform_read_configuration();
  // With the first attempt this makes up to four tries, 10 ms apart, ending at the first success.
  for (int retry = 0; retry < 3 && error_code != 0; ++retry) {
    usleep(10000);
    ZDAQ_perform_read_configuration();
  }
  if (error_code != 0) zdaqlj_ue9_setup_failed("MSG-634");
}

void ZDAQ_DAQ_USB_UE9_Unit::ZDAQ_initialize() {
  ZDAQ_DAQ_USB_Unit::ZDAQ_initialize();
  if (ZDAQ_DAQ_UE9_Stream_Protocol *protocol = ZDAQLJ_protocol()) {
    // The protocol borrows these arrays and writes its conversions straight into voltages, so they
    // must stay alive while it uses them.
    protocol->set_ZDAQ_voltages(voltages);
    protocol->set_ZDAQ_scan_buffer(scan_buffer);
  }
  ZDAQ_flush_buffer();
  ZDAQ_flush_stream_data();
  ZDAQ_read_constant_memory();
  // Up to six tries in all. Until one succeeds, conversions use the nominal constants or those
  // from an earlier read.
  for (int retry = 0; retry < 5 && error_code != 0; ++retry) {
    usleep(10000);
    ZDAQ_read_constant_memory();
  }
  if (error_code != 0) zdaqlj_ue9_setup_failed("MSG-834");
}

// Nothing is sent to the device here. The protocol builds the packets, and the unit copies the
// three sizes it needs to divide up stream data; they must be copied again after every
// reconfiguration.
void ZDAQ_DAQ_USB_UE9_Unit::ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *device) {
  ZDAQ_DAQ_UE9_Stream_Protocol *protocol = ZDAQLJ_protocol();
  if (!protocol) return;
  protocol->ZDAQ_configure_with_attributes_device(configuration, device);
  scans_per_read = protocol->get_ZDAQ_scans_per_read();
  stream_row_width = protocol->get_ZDAQ_number_of_channels();
  stream_skip = protocol->get_ZDAQ_skip();
}

// Does nothing, so no command reaches the device for an indicator change.
void ZDAQ_DAQ_USB_UE9_Unit::ZDAQ_set_indicator(uint8_t) {}

// Exchanges one acquisition packet for one 64-byte reply and converts it. When a transfer fails,
// voltages keep the values of the last good step and error_code keeps the error.
void ZDAQ_DAQ_USB_UE9_Unit::ZDAQ_perform_single_time_step_operations() {
  ZDAQ_DAQ_UE9_Stream_Protocol *protocol = ZDAQLJ_protocol();
  if (!voltages || !protocol) return;
  // Passed again at each step, so the conversion writes to the unit's present array even if it was
  // replaced after initialization.
  protocol->set_ZDAQ_voltages(voltages);
  if (!zdaqlj_ue9_write(protocol->get_ZDAQLJ_acquisition_feedback_packet(), ZDAQLJ_UE9_FEEDBACK_LENGTH)) {
    fputs("ZDAQ_perform_single_time_step_operations send write error\n", stderr);
    return;
  }
  uint8_t reply[ZDAQLJ_UE9_FEEDBACK_REPLY_LENGTH] = {};
  if (!zdaqlj_ue9_read(reply, sizeof reply, ZDAQLJ_UE9_USB_REPLY_TIMEOUT_MS, ZDAQLJ_UE9_USB_REPLY_PIPE)) {
    fputs("ZDAQ_perform_single_time_step_operations receive read error\n", stderr);
    return;
  }
  protocol->ZDAQLJ_convert_feedback_reply(reply);
  overvoltage = protocol->get_ZDAQ_overvoltage();
}

void ZDAQ_DAQ_USB_UE9_Unit::ZDAQ_perform_configure_analog_input_stream() {
  ZDAQ_DAQ_UE9_Stream_Protocol *protocol = ZDAQLJ_protocol();
  if (!protocol) return;
  if (!zdaqlj_ue9_write(protocol->get_ZDAQLJ_stream_configuration_packet(),
                        protocol->get_ZDAQLJ_stream_configuration_length())) {
    fputs("ZDAQ_perform_configure_analog_input_stream receive write error\n", stderr);
    return;
  }
  uint8_t reply[8] = {};
  if (!zdaqlj_ue9_read(reply, sizeof reply, ZDAQLJ_UE9_USB_REPLY_TIMEOUT_MS, ZDAQLJ_UE9_USB_REPLY_PIPE)) {
    fputs("ZDAQ_perform_configure_analog_input_stream receive read error\n", stderr);
    return;
  }
  // A refusal is turned into error_code, because the transfer itself succeeded and
  // ZDAQ_perform_start_analog_input_stream looks there before starting.
  if (reply[6] != 0) {
    fprintf(stderr, "Configure Stream: Unit error code %u\n", reply[6]);
    error_code = ZDAQLJ_UE9_DEVICE_ERROR;
  }
}

void ZDAQ_DAQ_USB_UE9_Unit::ZDAQ_perform_start_analog_input_stream() {
  // Clears old replies before the configuration is sent. The second flush ends with error_code at
  // 0, so the test below sees just the outcome of the configuration.
  ZDAQ_flush_buffer();
  ZDAQ_flush_stream_data();
  ZDAQ_perform_configure_analog_input_stream();
  // A configuration the device refused (or that did not reach it) is not
  // started; its error stays for the device to report.
  if (error_code != 0) return;
  if (!zdaqlj_ue9_write(ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_stream_start_packet(), 2)) return;
  uint8_t reply[4] = {};
  if (!zdaqlj_ue9_read(reply, sizeof reply, ZDAQLJ_UE9_USB_REPLY_TIMEOUT_MS, ZDAQLJ_UE9_USB_REPLY_PIPE)) {
    fprintf(stderr, "ZDAQ_perform_start_analog_input_stream receive read error: %d\n", static_cast<int>(error_code));
    return;
  }
  if (reply[2] != 0) fprintf(stderr, "Stream Start: Unit error code %u\n", reply[2]);
  // The device begins again at the first enabled slot, so samples or a slot position kept from an
  // earlier run would shift the channels.
  stream_offset = sample_count = slot_position = last_backlog = 0;
  ZDAQ_stop_read_thread();
}

// Gathers at least 100 scans and carries the surplus over. With 4 channels the target is 400:
// seven reads bring 448 samples, leaving 48 extra. The next call drops the first 400, needs 352
// more, and gets them from six reads, which leaves 432.
void ZDAQ_DAQ_USB_UE9_Unit::ZDAQ_perform_read_analog_input_stream() {
  ZDAQ_DAQ_UE9_Stream_Protocol *protocol = ZDAQLJ_protocol();
  if (!protocol || !stream_samples) return;
  const uint32_t channels = protocol->get_ZDAQ_number_of_channels();
  const uint32_t target = channels * ZDAQLJ_UE9_USB_SCANS_PER_READ;
  // Room for the target and one more read of 64 samples.
  const uint32_t capacity = stream_sample_capacity;
  // Without enough room it returns quietly, with the samples and error_code unchanged.
  if (target + ZDAQLJ_UE9_USB_STREAM_READ / 2 > capacity) return;
  // The previous read's samples stay where they are until this read has
  // succeeded: the new samples go after them, and only then are the first
  // `used` of them (the target, or all when there were not more) dropped.
  // A read that fails leaves the previous samples, count and slot position.
  const uint32_t used = sample_count > target ? target : sample_count;
  uint32_t count = sample_count;
  uint32_t largest_backlog = 0;
  uint32_t reads = 0;
  // The slot and the count are worked on as local copies and stored after the loop, which is what
  // lets an early return undo the read.
  uint32_t slot = slot_position;
  while (count - used < target) {
    // A read that stores nothing (no slot enabled, or no room) ends the loop.
    const uint32_t stored_before = count;
    uint8_t raw[ZDAQLJ_UE9_USB_STREAM_READ] = {};
    if (!zdaqlj_ue9_read(raw, sizeof raw, ZDAQLJ_UE9_USB_STREAM_TIMEOUT_MS, ZDAQLJ_UE9_USB_STREAM_PIPE)) {
      // Saved first, because the next line replaces it with the general code and the message
      // should show the original.
      const uint32_t failed = error_code;
      error_code = ZDAQLJ_UE9_DEVICE_ERROR;
      fprintf(stderr, "ERROR: Stream receive read error: %u for packet index: %u.\n", failed, reads);
      return;
    }
    ++reads;
    for (uint32_t p = 0; p < ZDAQLJ_UE9_USB_STREAM_READ / ZDAQLJ_UE9_USB_STREAM_PACKET; ++p) {
      const uint8_t *packet = raw + p * ZDAQLJ_UE9_USB_STREAM_PACKET;
      // Both status bytes are tested before the packet's samples are stored. Samples already
      // appended from earlier packets of this call lie beyond sample_count and so do not count.
      if (packet[11] != 0) {
        error_code = ZDAQLJ_UE9_DEVICE_ERROR;
        fprintf(stderr, "ERROR: Stream Read: %d Unit error code %u\n", static_cast<int>(p), packet[11]);
        return;
      }
      if (packet[45] >= ZDAQLJ_UE9_USB_BACKLOG_FULL) {
        error_code = ZDAQLJ_UE9_DEVICE_ERROR;
        fputs("ERROR: Stream Read: Comm backlog full, must terminate streaming.\n", stderr);
        return;
      }
      // The highest backlog over the whole call is kept, so the report below is made at most once
      // per call.
      if (packet[45] > largest_backlog) largest_backlog = packet[45];
      ZDAQLJ_ue9_store_stream_samples(protocol, packet, stream_samples, &count, capacity, &slot);
    }
    if (count == stored_before) break;
  }
  // The kept samples may overlap their new place at the front, which memmove allows and memcpy
  // does not.
  if (used) memmove(stream_samples, stream_samples + used, (count - used) * sizeof(float));
  sample_count = count - used;
  slot_position = slot % ZDAQLJ_UE9_SLOTS;
  if (ZDAQLJ_ue9_backlog_report_due(largest_backlog, &last_backlog))
    fprintf(stderr, "WARNING: Stream Read: Comm backlog length changed to: %u.\n", largest_backlog);
}

// The stream stop command has its own 4-byte reply, with the device's error code in byte 2. A
// failed transfer or a refusal returns before the flushes.
void ZDAQ_DAQ_USB_UE9_Unit::ZDAQ_perform_stop_analog_input_stream() {
  ZDAQ_start_read_thread();
  if (!zdaqlj_ue9_write(ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_stream_stop_packet(), 2)) {
    fputs("ERROR: Stop stream write error.\n", stderr);
    return;
  }
  uint8_t reply[4] = {};
  if (!zdaqlj_ue9_read(reply, sizeof reply, ZDAQLJ_UE9_USB_REPLY_TIMEOUT_MS, ZDAQLJ_UE9_USB_REPLY_PIPE)) {
    fputs("ERROR: Stop stream receive read error.\n", stderr);
    return;
  }
  if (reply[2] != 0) {
    fprintf(stderr, "Stream Clear: Unit error code %u\n", reply[2]);
    return;
  }
  // Data queued before the device stopped is drained here, so that it cannot be read as the reply
  // to a later command.
  ZDAQ_flush_buffer();
  ZDAQ_flush_stream_data();
}

// Takes two voltages, for DAC0 and DAC1, and sends them in the output packet, which is separate
// from the acquisition packet. The reply is read to keep commands and replies in step; it is not
// converted, so voltages do not change.
void ZDAQ_DAQ_USB_UE9_Unit::ZDAQ_perform_feedback(double *outputs) {
  ZDAQ_DAQ_UE9_Stream_Protocol *protocol = ZDAQLJ_protocol();
  if (!protocol || !outputs) return;
  protocol->ZDAQLJ_set_analog_outputs(outputs);
  if (!zdaqlj_ue9_write(protocol->get_ZDAQLJ_output_feedback_packet(), ZDAQLJ_UE9_FEEDBACK_LENGTH)) {
    fputs("ZDAQ_perform_feedback: send write error\n", stderr);
    return;
  }
  uint8_t reply[ZDAQLJ_UE9_FEEDBACK_REPLY_LENGTH] = {};
  if (!zdaqlj_ue9_read(reply, sizeof reply, ZDAQLJ_UE9_USB_REPLY_TIMEOUT_MS, ZDAQLJ_UE9_USB_REPLY_PIPE))
    fputs("ZDAQ_perform_feedback: receive read error\n", stderr);
}
