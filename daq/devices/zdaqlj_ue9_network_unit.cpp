/*
 * Runs one device through command packets that each wait for a short reply, and through a stream
 * read in blocks of packets. The packets, and the conversion of replies into voltages, come from
 * the protocol object held as the unit configuration; the methods here move bytes, check them and
 * keep the error state. Each transfer first selects the command or the stream connection, because
 * that choice is shared state that a previous call may have left on the other one. A stream has to
 * be started before it is read, since the start resets the sample count, slot and backlogs that
 * successive reads carry forward.
 */
#include "daq/devices/zdaqlj_ue9_network_unit.h"

#include "daq/devices/zdaqlj_ue9_protocol.h"
#include "daq/records/zdaq_device_configurations.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_double_array.h"

#include <stdio.h>
#include <string.h>

namespace {

constexpr uint32_t ZDAQLJ_UE9_TCP_STREAM_PACKET = 46;
constexpr uint32_t ZDAQLJ_UE9_TCP_SAMPLES_PER_PACKET = 16;
constexpr uint32_t ZDAQLJ_UE9_TCP_SCANS_PER_READ = 100;
// A size in bytes, not samples: with four-byte floats it makes room for 65536 / 4 = 16384 samples.
constexpr uint32_t ZDAQLJ_UE9_TCP_STREAM_SAMPLE_BYTES = 65536;
constexpr uint32_t ZDAQLJ_UE9_TCP_FLUSH_REPLY = 2;
constexpr uint32_t ZDAQLJ_UE9_TCP_STREAM_COMMAND_REPLY = 4;
constexpr uint32_t ZDAQLJ_UE9_TCP_STREAM_CONFIGURATION_REPLY = 8;
// Says only that details went to stderr; the device's own code number appears in that text and is
// not kept in error_code.
constexpr uint32_t ZDAQLJ_UE9_TCP_DEVICE_ERROR = ZDAQ_UNIT_SEE_CONSOLE_ERROR;

}  // namespace

// Callers that receive here ask for whole multiples of packet_length, because a shorter remainder
// at the end would go unchecked. With length 92 and packet_length 46 the packets at offsets 0 and
// 46 are tested. The first bad packet rejects the entire reply.
bool ZDAQ_DAQ_Network_UE9_Unit::zdaqlj_receive_checked_reply(uint32_t length, uint32_t packet_length,
                                                              const char *what) {
  // A length of 0 checks the reply already received.
  if (length && !zdaqn_receive_reply(length)) return false;
  // With no buffer the length becomes 0, so the loop does not run, the buffer is not touched and
  // the result is true.
  if (!length) length = receive_buffer ? receive_buffer->length : 0;
  // Every reply of the family carries checksums: one that does not hold is
  // not the device's answer (or not all of it), and nothing of it is used.
  for (uint32_t at = 0; packet_length && at + packet_length <= length; at += packet_length) {
    if (ZDAQLJ_ue9_checksums_hold(receive_buffer->elements + at, packet_length)) continue;
    error_code = ZDAQ_UNIT_READ_ERROR;
    fprintf(stderr, "%s: reply checksum error.\n", what);
    return false;
  }
  return true;
}

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Network_UE9_Unit, ZDAQ_DAQ_Network_Client_Unit, {}, {})

ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_DAQ_Network_UE9_Unit::ZDAQ_new_configuration() {
  return ZDAQ_new_configuration_of_class(ZDAQ_DAQ_Device_Configuration_U::KOF_class_record());
}

ZDAQ_DAQ_Network_UE9_Unit *ZDAQ_DAQ_Network_UE9_Unit::ZDAQ_init_with_service_index(ZQ_Root *owner, uint32_t index) {
  ZDAQ_DAQ_Network_Client_Unit::ZDAQ_init_with_service_index(owner, index);
  // A configuration already set by the base initialization is kept; a protocol object is created
  // only when there is none.
  if (!unit_configuration) {
    auto *protocol =
        static_cast<ZDAQ_DAQ_UE9_Stream_Protocol *>(ZDAQ_DAQ_UE9_Stream_Protocol::KOF_class_record()->KOF_alloc());
    protocol->KOF_init();
    set_ZDAQ_unit_configuration(protocol);
    // Gives up the reference that came with the allocation; from here on the object is reached
    // through unit_configuration.
    protocol->KOF_release();
  }
  ZDAQ_reserve_stream_samples(ZDAQLJ_UE9_TCP_STREAM_SAMPLE_BYTES / sizeof(float));
  uses_read_thread = 1;
  sample_count = slot_position = last_backlog = last_control_backlog = 0;
  return this;
}

// Null when there is no configuration or it is of another class, so callers test the result before
// using it.
ZDAQ_DAQ_UE9_Stream_Protocol *ZDAQ_DAQ_Network_UE9_Unit::ZDAQLJ_protocol() const {
  return dynamic_cast<ZDAQ_DAQ_UE9_Stream_Protocol *>(unit_configuration);
}

void ZDAQ_DAQ_Network_UE9_Unit::ZDAQ_initialize() {
  ZDAQ_DAQ_Network_Client_Unit::ZDAQ_initialize();
  // Done after the base initialization, so the protocol gets the voltages and scan buffer as they
  // stand once that has run.
  if (ZDAQ_DAQ_UE9_Stream_Protocol *protocol = ZDAQLJ_protocol()) {
    protocol->set_ZDAQ_voltages(voltages);
    protocol->set_ZDAQ_scan_buffer(scan_buffer);
  }
}

void ZDAQ_DAQ_Network_UE9_Unit::ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *device) {
  ZDAQ_DAQ_UE9_Stream_Protocol *protocol = ZDAQLJ_protocol();
  if (!protocol) return;
  protocol->ZDAQ_configure_with_attributes_device(configuration, device);
  // These three are copies of the protocol's values, taken after it has read the attributes. A
  // later change in the protocol does not reach them until this method runs again.
  scans_per_read = protocol->get_ZDAQ_scans_per_read();
  stream_row_width = protocol->get_ZDAQ_number_of_channels();
  stream_skip = protocol->get_ZDAQ_skip();
}

void ZDAQ_DAQ_Network_UE9_Unit::ZDAQ_set_indicator(uint8_t) {}

// No reply is awaited: a successful send alone counts as success and clears error_code.
void ZDAQ_DAQ_Network_UE9_Unit::ZDAQLJ_hard_reset() {
  ZDAQ_use_command_record();
  if (!zdaqn_send_packet(ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_hard_reset_packet(), 4))
    fputs("Reset write error\n", stderr);
  else
    error_code = 0;
}

void ZDAQ_DAQ_Network_UE9_Unit::ZDAQLJ_soft_reset() {
  ZDAQ_use_command_record();
  if (!zdaqn_send_packet(ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_soft_reset_packet(), 4))
    fputs("Reset write error\n", stderr);
  else
    error_code = 0;
}

void ZDAQ_DAQ_Network_UE9_Unit::ZDAQ_flush_buffer() {
  ZDAQ_use_command_record();
  if (!zdaqn_send_packet(ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_flush_buffer_packet(), 2)) {
    fputs("Flush buffer write error\n", stderr);
    return;
  }
  // A flush reply that does not come is no error; one that comes with a
  // checksum that does not hold is.
  if (zdaqn_receive_reply(ZDAQLJ_UE9_TCP_FLUSH_REPLY) &&
      !zdaqlj_receive_checked_reply(0, ZDAQLJ_UE9_TCP_FLUSH_REPLY, "Flush buffer"))
    return;
  // Also wipes the error that a missing reply may have left, and any older one. The stream start
  // depends on this, since it goes on only while error_code is 0.
  error_code = 0;
}

void ZDAQ_DAQ_Network_UE9_Unit::ZDAQ_perform_single_time_step_operations() {
  ZDAQ_DAQ_UE9_Stream_Protocol *protocol = ZDAQLJ_protocol();
  if (!voltages || !protocol) return;
  protocol->set_ZDAQ_voltages(voltages);
  ZDAQ_use_command_record();
  if (!zdaqn_send_packet(protocol->get_ZDAQLJ_acquisition_feedback_packet(), ZDAQLJ_UE9_FEEDBACK_LENGTH)) {
    fputs("ZDAQ_perform_single_time_step_operations send write error\n", stderr);
    return;
  }
  // A reply that does not come ends the step with the voltages unchanged.
  if (!zdaqlj_receive_checked_reply(ZDAQLJ_UE9_FEEDBACK_REPLY_LENGTH, ZDAQLJ_UE9_FEEDBACK_REPLY_LENGTH,
                                    "ZDAQ_perform_single_time_step_operations"))
    return;
  protocol->ZDAQLJ_convert_feedback_reply(receive_buffer->elements);
  // Read after the conversion, so the unit takes the state the protocol holds once this reply has
  // been processed.
  overvoltage = protocol->get_ZDAQ_overvoltage();
}

void ZDAQ_DAQ_Network_UE9_Unit::ZDAQ_perform_configure_analog_input_stream() {
  ZDAQ_DAQ_UE9_Stream_Protocol *protocol = ZDAQLJ_protocol();
  if (!protocol) return;
  ZDAQ_use_command_record();
  if (!zdaqn_send_packet(protocol->get_ZDAQLJ_stream_configuration_packet(),
                         protocol->get_ZDAQLJ_stream_configuration_length())) {
    fputs("ZDAQ_perform_configure_analog_input_stream receive write error\n", stderr);
    return;
  }
  if (!zdaqlj_receive_checked_reply(ZDAQLJ_UE9_TCP_STREAM_CONFIGURATION_REPLY, ZDAQLJ_UE9_TCP_STREAM_CONFIGURATION_REPLY,
                                    "Configure Stream")) {
    fputs("ZDAQ_perform_configure_analog_input_stream receive read error\n", stderr);
    return;
  }
  // Byte 6 of the reply is the device's error code, 0 meaning accepted. Setting error_code here is
  // what keeps the start method from starting a refused configuration.
  if (const uint8_t code = receive_buffer->elements[6]) {
    fprintf(stderr, "Configure Stream: Unit error code %u\n", code);
    error_code = ZDAQLJ_UE9_TCP_DEVICE_ERROR;
  }
}

void ZDAQ_DAQ_Network_UE9_Unit::ZDAQ_perform_start_analog_input_stream() {
  // The flush comes first so that an old error is cleared before the configuration; afterwards a
  // nonzero error_code stops the start.
  ZDAQ_flush_buffer();
  ZDAQ_perform_configure_analog_input_stream();
  // A configuration the device refused (or that did not reach it) is not
  // started; its error stays for the device to report.
  if (error_code != 0) return;
  ZDAQ_use_command_record();
  if (!zdaqn_send_packet(ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_stream_start_packet(), 2)) return;
  if (!zdaqlj_receive_checked_reply(ZDAQLJ_UE9_TCP_STREAM_COMMAND_REPLY, ZDAQLJ_UE9_TCP_STREAM_COMMAND_REPLY,
                                    "Stream Start")) {
    fputs("ZDAQ_perform_start_analog_input_stream receive read error\n", stderr);
    return;
  }
  if (const uint8_t code = receive_buffer->elements[2]) fprintf(stderr, "Stream Start: Unit error code %u\n", code);
  // Reached only once the start reply has passed its check. A zero sample_count means the first
  // read carries nothing over, and slot 0 lines the first sample up with the beginning of the
  // scan.
  stream_offset = sample_count = slot_position = last_backlog = last_control_backlog = 0;
}

void ZDAQ_DAQ_Network_UE9_Unit::ZDAQ_perform_read_analog_input_stream() {
  ZDAQ_DAQ_UE9_Stream_Protocol *protocol = ZDAQLJ_protocol();
  if (!protocol || !stream_samples) return;
  // Always 100 scans: 3 channels give a target of 300 samples.
  const uint32_t target = protocol->get_ZDAQ_number_of_channels() * ZDAQLJ_UE9_TCP_SCANS_PER_READ;
  const uint32_t capacity = stream_sample_capacity;
  // Room for the target and one more packet's samples.
  if (target + ZDAQLJ_UE9_TCP_SAMPLES_PER_PACKET > capacity) return;
  ZDAQ_use_stream_record();
  // The samples beyond the previous read's target start this one.
  const uint32_t carried = sample_count > target ? sample_count - target : 0;
  // Rounds up to whole packets. For a target of 300, the first read takes (300 + 15) / 16 = 19
  // packets, or 304 samples. The next starts with 4 carried and takes (296 + 15) / 16 = 19 again,
  // ending at 308, so 8 carry over. The surplus stays below one packet.
  const uint32_t packets = carried >= target ? 0
                                             : (target - carried + ZDAQLJ_UE9_TCP_SAMPLES_PER_PACKET - 1) /
                                                   ZDAQLJ_UE9_TCP_SAMPLES_PER_PACKET;
  if (!zdaqlj_receive_checked_reply(packets * ZDAQLJ_UE9_TCP_STREAM_PACKET, ZDAQLJ_UE9_TCP_STREAM_PACKET,
                                    "Stream Read")) {
    // The previous read's samples and count stay as they were.
    error_code = ZDAQLJ_UE9_TCP_DEVICE_ERROR;
    // Prints the value just assigned, so a missing reply and a bad checksum show the same number
    // here.
    fprintf(stderr, "ERROR: Stream receive read error: %u.\n", error_code);
    return;
  }
  // A packet with the device's error code fails the read before anything
  // is taken, so that the previous read's samples and count stay too.
  for (uint32_t p = 0; p < packets; ++p) {
    const uint8_t code = receive_buffer->elements[p * ZDAQLJ_UE9_TCP_STREAM_PACKET + 11];
    if (code != 0) {
      error_code = ZDAQLJ_UE9_TCP_DEVICE_ERROR;
      fprintf(stderr, "ERROR: Stream Read: Unit error code %u\n", code);
      return;
    }
  }
  // Moves the surplus to the front, for example samples 300 to 303 to places 0 to 3. It must
  // happen before new packets are stored, which would overwrite places still to be read.
  if (carried) memmove(stream_samples, stream_samples + target, carried * sizeof(float));
  // New samples are appended from this count on, behind the carried ones.
  sample_count = carried;
  uint32_t largest_backlog = 0;
  uint32_t largest_control_backlog = 0;
  // Continues where the last read stopped, since a packet can end in the middle of a scan; without
  // it samples would be assigned to the wrong channels.
  uint32_t slot = slot_position;
  for (uint32_t p = 0; p < packets; ++p) {
    const uint8_t *packet = receive_buffer->elements + p * ZDAQLJ_UE9_TCP_STREAM_PACKET;
    // Only the largest value of the block is kept, so a read prints at most one warning for each
    // kind of backlog.
    if (packet[44] > largest_control_backlog) largest_control_backlog = packet[44];
    if (packet[45] > largest_backlog) largest_backlog = packet[45];
    ZDAQLJ_ue9_store_stream_samples(protocol, packet, stream_samples, &sample_count, capacity, &slot);
  }
  // Brings the running position back into the range of one packet's slots before it is kept for
  // the next read.
  slot_position = slot % ZDAQLJ_UE9_SLOTS;
  if (ZDAQLJ_ue9_backlog_report_due(largest_backlog, &last_backlog))
    fprintf(stderr, "WARNING: Stream Read: Comm backlog length changed to: %u.\n", largest_backlog);
  if (ZDAQLJ_ue9_backlog_report_due(largest_control_backlog, &last_control_backlog))
    fprintf(stderr, "WARNING: Stream Read: Control backlog length changed to: %u.\n", largest_control_backlog);
}

void ZDAQ_DAQ_Network_UE9_Unit::ZDAQ_perform_stop_analog_input_stream() {
  ZDAQ_use_command_record();
  if (!zdaqn_send_packet(ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_stream_stop_packet(), 2)) {
    fputs("ERROR: Stop stream write error.\n", stderr);
    return;
  }
  if (!zdaqlj_receive_checked_reply(ZDAQLJ_UE9_TCP_STREAM_COMMAND_REPLY, ZDAQLJ_UE9_TCP_STREAM_COMMAND_REPLY,
                                    "Stop stream")) {
    fputs("ERROR: Stop stream receive read error.\n", stderr);
    return;
  }
  // A refused stop returns without the flush, and the device's code is only printed.
  if (const uint8_t code = receive_buffer->elements[2]) {
    fprintf(stderr, "Stream Clear: Unit error code %u\n", code);
    return;
  }
  // Flushes only after the device has confirmed the stop. When it succeeds it also clears
  // error_code, so an error from an earlier read does not outlast the stream.
  ZDAQ_flush_buffer();
}

// The outputs are given to the protocol before its packet is fetched, so that the packet carries
// them. No count is passed, so the array must hold as many values as the protocol reads. The reply
// is checked but not converted, which leaves the voltages alone.
void ZDAQ_DAQ_Network_UE9_Unit::ZDAQ_perform_feedback(double *outputs) {
  ZDAQ_DAQ_UE9_Stream_Protocol *protocol = ZDAQLJ_protocol();
  if (!protocol || !outputs) return;
  protocol->ZDAQLJ_set_analog_outputs(outputs);
  ZDAQ_use_command_record();
  if (!zdaqn_send_packet(protocol->get_ZDAQLJ_output_feedback_packet(), ZDAQLJ_UE9_FEEDBACK_LENGTH)) {
    fputs("ZDAQ_perform_feedback: send write error\n", stderr);
    return;
  }
  if (!zdaqlj_receive_checked_reply(ZDAQLJ_UE9_FEEDBACK_REPLY_LENGTH, ZDAQLJ_UE9_FEEDBACK_REPLY_LENGTH,
                                    "ZDAQ_perform_feedback"))
    fputs("ZDAQ_perform_feedback: receive read error\n", stderr);
}
