// Fuzzes what a USB device tells the USB layer, over the fake transport:
// the HID descriptor (with the report descriptor's length it claims), the
// report descriptor, the interface count, and the replies to 8-byte and
// feature reports. A device is plugged in, exchanges reports with its unit
// and is unplugged; nothing may fault or leak.
#include "daq/devices/zdaq_usb_devices.h"
#include "daq/devices/zdaq_usb_layer.h"
#include "foundation/collections/kof_string.h"
#include "platform/usb/zqp_usb.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static ZQP_Fake_USB_Transport *transport = [] {
    auto *made = new ZQP_Fake_USB_Transport;  // kept for the whole run
    ZQP_set_usb_transport(made);
    ZDAQ_usb_set_exclusive_pause(0);
    return made;
  }();
  size_t at = 0;
  auto take = [&](size_t count) {
    std::vector<uint8_t> part;
    while (count-- > 0 && at < size) part.push_back(data[at++]);
    return part;
  };
  ZQP_Fake_USB_Transport::Device_Setup setup;
  setup.vendor_id = 0x0CD5;
  setup.product_id = 1;
  std::vector<uint8_t> head = take(3);
  head.resize(3);
  setup.interface_count = head[0] % 20;
  setup.endpoints = head[1] % 4;
  setup.reads_wait = false;
  setup.hid_descriptor = take(head[2] % 12);
  setup.report_descriptor = take(at < size ? data[at++] : 0);

  auto *service = static_cast<ZDAQ_DAQ_USB_Service *>(ZDAQ_DAQ_USB_Service::KOF_class_record()->KOF_alloc());
  service->KOF_init();
  service->set_ZDAQ_usb_vendor_id(0x0CD5);
  service->set_ZDAQ_usb_product_id(1);
  service->ZDAQ_start_service();
  uint64_t handle = transport->plug(setup);
  if (service->get_ZDAQ_report_descriptor()->length > ZDAQ_USB_MAX_REPORT_DESCRIPTOR) abort();
  // The rest: replies of 8 bytes for the report pipe, and one feature report.
  while (at < size) {
    std::vector<uint8_t> reply = take(8);
    transport->queue_reply(handle, 0, 1, reply);
    transport->queue_reply(handle, 0, 0, reply);
  }
  if (service->ZDAQ_unit_count() > 0) {
    auto *unit = static_cast<ZDAQ_DAQ_USB_Unit *>(service->ZDAQ_unit_at_index(0));
    uint8_t out[ZDAQ_USB_REPORT_BUFFER] = {0, 0x57};
    uint8_t in[ZDAQ_USB_REPORT_BUFFER] = {};
    unit->ZDAQ_write_report_read_report_timeout(out, in, 5);
    uint8_t feature[1 + ZDAQ_USB_FEATURE_LENGTH] = {};
    unit->ZDAQ_read_feature_report(feature);
  }
  transport->unplug(handle);
  service->ZDAQ_stop_service();
  service->KOF_release();
  return 0;
}
