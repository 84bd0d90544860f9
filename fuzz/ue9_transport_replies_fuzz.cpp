// Fuzzes what a device of the second family tells its units over both
// transports. The first byte chooses the enabled slots; the first half of
// the rest answers the USB unit over the fake transport (configuration and
// calibration replies at set-up, the feedback reply, stream reads of 192
// bytes), the second half is what the device sends the TCP unit over a
// socket pair (feedback reply, flush, stream configuration and start
// replies, stream packets of 46 bytes), and the same bytes are read as a
// network address. Nothing may fault, and no sample may be written past
// the unit's room.
#include "daq/devices/zdaq_network_units.h"
#include "daq/devices/zdaq_usb_layer.h"
#include "daq/devices/zdaqlj_ue9_network_unit.h"
#include "daq/devices/zdaqlj_ue9_protocol.h"
#include "daq/devices/zdaqlj_ue9_usb_unit.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "platform/usb/zqp_usb.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Ue9_Fuzz_Replies {
  const uint8_t *data = nullptr;
  size_t size = 0;
  size_t at = 0;
  std::vector<uint8_t> take(size_t count) {
    std::vector<uint8_t> part;
    while (count-- > 0 && at < size) part.push_back(data[at++]);
    return part;
  }
};

// Replies by the command written, cut from the fuzz bytes.
std::vector<uint8_t> ue9_fuzz_respond(void *context, const std::vector<uint8_t> &written) {
  auto *replies = static_cast<Ue9_Fuzz_Replies *>(context);
  if (written.size() == 38) return replies->take(38);
  if (written.size() == 8 && written[3] == 0x2A) return replies->take(136);
  if (written.size() == 34) return replies->take(64);
  if (written.size() >= 12 && written[1] == 0xF8) return replies->take(8);
  if (written.size() == 2) return replies->take(written[0] == 0x08 ? 2 : 4);
  return {};
}

void ue9_fuzz_enable(ZDAQ_DAQ_UE9_Stream_Protocol *protocol, uint32_t mask, uint32_t count) {
  if (!protocol) return;
  protocol->number_of_channels = count;
  for (uint32_t j = 0; j < ZDAQLJ_UE9_SLOTS; ++j) {
    protocol->channel_enables[j] = (mask >> j) & 1;
    protocol->gain_indices[j] = (mask >> (j % 8)) & 0xFF;
  }
}

void ue9_fuzz_usb(const uint8_t *data, size_t size, uint32_t mask, uint32_t count) {
  static ZQP_Fake_USB_Transport *transport = [] {
    auto *made = new ZQP_Fake_USB_Transport;  // kept for the whole run
    ZQP_set_usb_transport(made);
    ZDAQ_usb_set_exclusive_pause(0);
    return made;
  }();
  Ue9_Fuzz_Replies replies{data, size, 0};
  ZQP_Fake_USB_Transport::Device_Setup setup;
  setup.vendor_id = 0x0CD5;
  setup.product_id = 9;
  setup.endpoints = 4;
  setup.reads_wait = false;
  setup.report_descriptor.assign(16, 0);
  setup.hid_descriptor = {9, 0x21, 0x10, 0x01, 0, 1, 0x22, 16, 0};
  const uint64_t handle = transport->plug(setup);
  transport->set_responder(handle, ue9_fuzz_respond, &replies, 2);
  auto *service = static_cast<ZDAQ_DAQ_USB_UE9_Service *>(ZDAQ_DAQ_USB_UE9_Service::KOF_class_record()->KOF_alloc());
  service->KOF_init();
  service->ZDAQ_start_service();
  if (service->ZDAQ_unit_count() > 0) {
    auto *unit = static_cast<ZDAQ_DAQ_USB_UE9_Unit *>(service->ZDAQ_unit_at_index(0));
    auto *voltages = (new KOF_Double_Array)->KOF_init_with_length(16);
    unit->set_ZDAQ_voltages(voltages);
    unit->ZDAQ_initialize();
    ue9_fuzz_enable(unit->ZDAQLJ_protocol(), mask, count);
    unit->ZDAQ_perform_single_time_step_operations();
    unit->ZDAQ_stop_read_thread();
    while (replies.at < replies.size) transport->queue_reply(handle, 0, 4, replies.take(192));
    for (int read = 0; read < 4; ++read) {
      unit->ZDAQ_perform_read_analog_input_stream();
      if (unit->sample_count > unit->stream_sample_capacity) abort();
    }
    unit->set_ZDAQ_voltages(nullptr);
    voltages->KOF_release();
  }
  transport->unplug(handle);
  service->ZDAQ_stop_service();
  service->KOF_release();
}

void ue9_fuzz_tcp(const uint8_t *data, size_t size, uint32_t mask, uint32_t count) {
  int command[2] = {-1, -1};
  int stream[2] = {-1, -1};
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, command) != 0) return;
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, stream) != 0) {
    close(command[0]);
    close(command[1]);
    return;
  }
  auto *service =
      static_cast<ZDAQ_DAQ_Network_UE9_Service *>(ZDAQ_DAQ_Network_UE9_Service::KOF_class_record()->KOF_alloc());
  service->KOF_init();
  auto *unit = static_cast<ZDAQ_DAQ_Network_UE9_Unit *>(service->ZDAQ_new_unit_with_index(0));
  auto *voltages = (new KOF_Double_Array)->KOF_init_with_length(16);
  if (unit) {
    unit->set_ZDAQ_report_level(0);
    for (QC_Client_Connection *record : {unit->get_ZDAQ_command_record(), unit->get_ZDAQ_stream_record()}) {
      // A missing reply fails at once.
      record->receive_timeout_seconds = 0;
      record->receive_timeout_microseconds = 1000;
      record->receive_maximum_number_of_retries = 2;
      record->receive_wait_between_retries_microseconds = 0;
    }
    unit->get_ZDAQ_command_record()->socket = command[0];
    unit->get_ZDAQ_stream_record()->socket = stream[0];
    command[0] = stream[0] = -1;  // the unit closes them
    unit->set_ZDAQ_voltages(voltages);
    unit->ZDAQ_initialize();
    ue9_fuzz_enable(unit->ZDAQLJ_protocol(), mask, count);
    // The replies of the command connection first (feedback, flush,
    // stream configuration, start), then the stream.
    const size_t replies = size < 78 ? size : 78;
    if (replies) {
      const ssize_t sent = send(command[1], data, replies, MSG_NOSIGNAL | MSG_DONTWAIT);
      (void)sent;
    }
    size_t at = replies;
    while (at < size) {
      const ssize_t sent = send(stream[1], data + at, size - at, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent <= 0) break;
      at += size_t(sent);
    }
    unit->ZDAQ_perform_single_time_step_operations();
    unit->ZDAQ_perform_start_analog_input_stream();
    for (int read = 0; read < 4; ++read) {
      unit->ZDAQ_perform_read_analog_input_stream();
      if (unit->sample_count > unit->stream_sample_capacity) abort();
    }
    unit->ZDAQ_close();
    unit->set_ZDAQ_voltages(nullptr);
  }
  voltages->KOF_release();
  service->KOF_release();
  for (int fd : {command[0], command[1], stream[0], stream[1]})
    if (fd >= 0) close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 3) return 0;
  const uint32_t mask = uint32_t(data[0]) | uint32_t(data[1]) << 8;
  const uint32_t count = data[2] % 17;
  data += 3;
  size -= 3;
  const size_t half = size / 2;
  ue9_fuzz_usb(data, half, mask, count);
  ue9_fuzz_tcp(data + half, size - half, mask, count);
  const uint32_t serial = ZDAQN_serial_number_from_address(reinterpret_cast<const char *>(data),
                                                           size > 80 ? 80 : uint32_t(size));
  (void)serial;
  return 0;
}
