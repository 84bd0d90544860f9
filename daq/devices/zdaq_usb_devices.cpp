#include "daq/devices/zdaq_usb_devices.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "daq/records/zdaq_device_configurations.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"

namespace {

constexpr uint32_t ZDAQ_USB_REPORT_OUT_PIPE = 2;
constexpr uint32_t ZDAQ_USB_REPORT_IN_PIPE = 1;
constexpr uint32_t ZDAQ_USB_DESCRIPTOR_CAPACITY = 128;

void zdaq_usb_unit_overload(const char *selector, const ZQ_Root *object) {
  static constexpr char note[] = "needs to be implemented.";
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_C_String{note, sizeof note - 1});
}

}  // namespace

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_USB_Service, ZDAQ_DAQ_Service, {}, {})

ZDAQ_DAQ_Service *ZDAQ_DAQ_USB_Service::ZDAQ_new_service() {
  return ZDAQ_new_started_service(ZDAQ_DAQ_USB_Service::KOF_class_record(), "Error Enumerating USB Device.\n");
}

ZDAQ_DAQ_USB_Service *ZDAQ_DAQ_USB_Service::KOF_init() {
  ZDAQ_DAQ_Service::KOF_init();
  usb_vendor_id = 0;
  usb_product_id = 0;
  if (!report_descriptor)
    report_descriptor = static_cast<KOF_String *>((new KOF_String)->KOF_init_with_capacity(ZDAQ_USB_DESCRIPTOR_CAPACITY));
  release_number = 0;
  current_device = nullptr;
  notification = nullptr;
  return this;
}

ZDAQ_DAQ_USB_Service::~ZDAQ_DAQ_USB_Service() {
  if (notification) {
    notification->release_callback = nullptr;
    ZDAQ_usb_free_notifications(notification);
    notification = nullptr;
  }
  if (report_descriptor) report_descriptor->KOF_release();
}

void ZDAQ_DAQ_USB_Service::set_ZDAQ_report_descriptor(KOF_String *bytes) {
  if (!report_descriptor || !bytes) return;
  report_descriptor->KOF_copy_characters_length(bytes->characters, bytes->length);
}

ZDAQ_DAQ_Unit *ZDAQ_DAQ_USB_Service::ZDAQ_new_unit_with_index(uint32_t index) {
  return ZDAQ_service_add_unit_of_class(this, ZDAQ_DAQ_USB_Unit::KOF_class_record(), index);
}

void ZDAQ_DAQ_USB_Service::ZDAQ_start_service() {
  if (is_started) return;
  is_started = 1;
  notification = ZDAQ_usb_start_notifications(static_cast<int32_t>(usb_vendor_id), static_cast<int32_t>(usb_product_id),
                                              ZDAQ_usb_service_device_added, ZDAQ_usb_service_device_removed,
                                              ZDAQ_usb_service_release, this);
}

void ZDAQ_DAQ_USB_Service::ZDAQ_remove_usb_device_with_handle(uint64_t handle) {
  ZDAQ_remove_device_with_handle(handle);
}

void ZDAQ_DAQ_USB_Service::ZDAQ_stop_service() {
  // The hot-plug watch ends first, so that no notification reaches a unit
  // being closed or the record once freed.
  ZDAQ_USB_Notification *record = notification;
  notification = nullptr;
  if (record) {
    record->release_callback = nullptr;
    ZDAQ_usb_free_notifications(record);
  }
  ZDAQ_DAQ_Service::ZDAQ_stop_service();
}

ZDAQ_DAQ_Unit *ZDAQ_usb_service_device_added(ZDAQ_USB_Device_Record *record) {
  if (!record) return nullptr;
  auto *service = dynamic_cast<ZDAQ_DAQ_USB_Service *>(static_cast<ZQ_Root *>(record->user_data));
  if (!service) return nullptr;
  uint32_t length = record->report_descriptor_length;
  if (length > ZDAQ_USB_MAX_REPORT_DESCRIPTOR) length = ZDAQ_USB_MAX_REPORT_DESCRIPTOR;
  service->report_descriptor->KOF_copy_characters_length(reinterpret_cast<const char *>(record->report_descriptor),
                                                         record->report_descriptor ? length : 0);
  service->release_number = record->release_number;
  service->current_device = record;
  service->devices_changed = 1;
  ZDAQ_DAQ_Unit *unit = service->ZDAQ_new_unit_with_index(record->device_number);
  if (unit) unit->ZDAQ_take_device_from_service(service);
  service->current_device = nullptr;
  return unit;
}

void ZDAQ_usb_service_device_removed(void *service, uint64_t service_handle) {
  auto *usb_service = dynamic_cast<ZDAQ_DAQ_USB_Service *>(static_cast<ZQ_Root *>(service));
  if (usb_service) usb_service->ZDAQ_remove_usb_device_with_handle(service_handle);
}

void ZDAQ_usb_service_release(void **service) {
  if (!service) return;
  auto *usb_service = dynamic_cast<ZDAQ_DAQ_USB_Service *>(static_cast<ZQ_Root *>(*service));
  if (usb_service) usb_service->ZDAQ_stop_service();
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_USB_Unit, ZDAQ_DAQ_Unit, {}, {})

ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_DAQ_USB_Unit::ZDAQ_new_configuration() {
  return ZDAQ_DAQ_Unit::ZDAQ_new_configuration();
}

ZDAQ_DAQ_USB_Unit::~ZDAQ_DAQ_USB_Unit() {
  if (auto *state = ZDAQ_usb_state()) {
    ZDAQ_usb_close_device(state);
    ZDAQ_usb_free_system_state(state);
    system_state = nullptr;
  }
}

void ZDAQ_DAQ_USB_Unit::ZDAQ_take_device_from_service(ZQ_Root *owner) {
  auto *usb_service = dynamic_cast<ZDAQ_DAQ_USB_Service *>(owner);
  if (!usb_service || !usb_service->current_device) return;
  std::lock_guard<std::mutex> guard(transfer_lock);
  if (!system_state) system_state = ZDAQ_usb_new_system_state();
  ZDAQ_usb_fill_system_state(ZDAQ_usb_state(), usb_service->current_device);
}

void ZDAQ_DAQ_USB_Unit::ZDAQ_attach_to_service(ZQ_Root *) {
  if (!uses_read_thread) return;
  std::lock_guard<std::mutex> guard(transfer_lock);
  if (!system_state || ZDAQ_usb_start_read_thread(ZDAQ_usb_state()) != 0) error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
}

void ZDAQ_DAQ_USB_Unit::ZDAQ_start_read_thread() {
  if (uses_read_thread) return;
  std::lock_guard<std::mutex> guard(transfer_lock);
  if (!system_state || ZDAQ_usb_start_read_thread(ZDAQ_usb_state()) != 0) {
    error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
    return;
  }
  uses_read_thread = 1;
}

void ZDAQ_DAQ_USB_Unit::ZDAQ_stop_read_thread() {
  if (!uses_read_thread) return;
  std::lock_guard<std::mutex> guard(transfer_lock);
  if (!system_state || ZDAQ_usb_stop_read_thread(ZDAQ_usb_state()) != 0) {
    error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
    return;
  }
  uses_read_thread = 0;
}

void ZDAQ_DAQ_USB_Unit::ZDAQ_initialize() {
  error_code = ZDAQ_UNIT_NO_ERROR;
  ++user_count;
}

void ZDAQ_DAQ_USB_Unit::ZDAQ_open() {
  bool linked;
  {
    std::lock_guard<std::mutex> guard(transfer_lock);
    linked = ZDAQ_usb_has_interface(ZDAQ_usb_state());
  }
  if (linked) {
    error_code = ZDAQ_UNIT_NO_ERROR;
    ZDAQ_start_read_thread();
    ZDAQ_initialize();
    return;
  }
  ++user_count;
  error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
  fputs("No reverse link to interface.\n", stderr);
}

uint32_t ZDAQ_DAQ_USB_Unit::ZDAQ_is_device_service(uint64_t handle) {
  std::lock_guard<std::mutex> guard(transfer_lock);
  return system_state && ZDAQ_usb_is_device_service(ZDAQ_usb_state(), handle) ? 1 : 0;
}

void ZDAQ_DAQ_USB_Unit::zdaq_usb_unit_release_device() {
  ZDAQ_drop_user();
  {
    std::lock_guard<std::mutex> guard(transfer_lock);
    auto *state = ZDAQ_usb_state();
    if (state && ZDAQ_usb_has_interface(state)) {
      ZDAQ_usb_close_device(state);
      ZDAQ_usb_free_system_state(state);
      system_state = nullptr;
    }
  }
  ZDAQ_forget_identity();
}

void ZDAQ_DAQ_USB_Unit::ZDAQ_device_removed() { zdaq_usb_unit_release_device(); }
void ZDAQ_DAQ_USB_Unit::ZDAQ_close() { zdaq_usb_unit_release_device(); }
void ZDAQ_DAQ_USB_Unit::ZDAQ_note_failure() {}

uint32_t ZDAQ_DAQ_USB_Unit::zdaq_usb_unit_failure(uint32_t code) const {
  return ZDAQ_usb_device_gone(ZDAQ_usb_state()) ? ZDAQ_UNIT_OPEN_HANDLE_ERROR : code;
}

void ZDAQ_DAQ_USB_Unit::ZDAQ_reset_communication() {
  std::lock_guard<std::mutex> guard(transfer_lock);
  if (!system_state) {
    error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
    return;
  }
  error_code = ZDAQ_usb_reopen_interface(ZDAQ_usb_state(), 0) != 0 ? zdaq_usb_unit_failure(ZDAQ_UNIT_WRITE_ERROR)
                                                                   : ZDAQ_UNIT_NO_ERROR;
}

void ZDAQ_DAQ_USB_Unit::ZDAQ_send_write() {
  std::lock_guard<std::mutex> guard(transfer_lock);
  if (!system_state) {
    error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
    return;
  }
  error_code = ZDAQ_usb_write(ZDAQ_usb_state(), &write_request) != 0 ? zdaq_usb_unit_failure(ZDAQ_UNIT_WRITE_ERROR)
                                                                     : ZDAQ_UNIT_NO_ERROR;
}

void ZDAQ_DAQ_USB_Unit::ZDAQ_receive_read() {
  std::lock_guard<std::mutex> guard(transfer_lock);
  if (!system_state) {
    error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
    return;
  }
  // A time-out on the last retry is a read error too (12, not 13).
  error_code = ZDAQ_usb_read(ZDAQ_usb_state(), &read_request) != ZDAQ_USB_READ_OK
                   ? zdaq_usb_unit_failure(ZDAQ_UNIT_READ_ERROR)
                   : ZDAQ_UNIT_NO_ERROR;
}

void ZDAQ_DAQ_USB_Unit::ZDAQ_stop_and_detach() { ZDAQ_drop_user(); }

void ZDAQ_DAQ_USB_Unit::ZDAQ_write_report(uint8_t *buffer) {
  if (!buffer) {
    error_code = ZDAQ_UNIT_WRITE_ERROR;
    return;
  }
  write_request.interface_index = 0;
  write_request.pipe_index = ZDAQ_USB_REPORT_OUT_PIPE;
  write_request.buffer = buffer + 1;
  write_request.length = ZDAQ_USB_REPORT_LENGTH;
  ZDAQ_send_write();
  if (error_code != ZDAQ_UNIT_NO_ERROR && error_code != ZDAQ_UNIT_OPEN_HANDLE_ERROR) error_code = ZDAQ_UNIT_WRITE_ERROR;
}

void ZDAQ_DAQ_USB_Unit::ZDAQ_read_report_timeout_feature(uint8_t *buffer, uint32_t milliseconds, uint8_t feature) {
  if (feature) {
    ZDAQ_read_feature_report(buffer);
    return;
  }
  if (!buffer) {
    error_code = ZDAQ_UNIT_READ_ERROR;
    return;
  }
  read_request.interface_index = 0;
  read_request.pipe_index = ZDAQ_USB_REPORT_IN_PIPE;
  read_request.timeout_ms = milliseconds;
  read_request.retries = 1;
  read_request.buffer = buffer + 1;
  read_request.length = ZDAQ_USB_REPORT_LENGTH;
  ZDAQ_receive_read();
}

void ZDAQ_DAQ_USB_Unit::ZDAQ_read_feature_report(uint8_t *buffer) {
  std::lock_guard<std::mutex> guard(transfer_lock);
  auto *state = ZDAQ_usb_state();
  if (!state) {
    error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
    return;
  }
  ZDAQLJ_set_read_buffer_unit_system_state(state, buffer);
  int32_t result = buffer ? ZDAQLJ_read_feature_thread_unit_system_state(state) : -1;
  ZDAQLJ_set_read_buffer_unit_system_state(state, nullptr);
  error_code = result != 0 ? zdaq_usb_unit_failure(ZDAQ_UNIT_TURBO_ERROR) : ZDAQ_UNIT_NO_ERROR;
}

void ZDAQ_DAQ_USB_Unit::ZDAQ_write_report_read_report_timeout(uint8_t *out_buffer, uint8_t *in_buffer,
                                                              uint32_t milliseconds) {
  ZDAQ_write_report(out_buffer);
  if (error_code != ZDAQ_UNIT_NO_ERROR) return;
  ZDAQ_read_report_timeout_feature(in_buffer, milliseconds, 0);
  if (error_code == ZDAQ_UNIT_NO_ERROR || error_code == ZDAQ_UNIT_OPEN_HANDLE_ERROR) return;
  // A single second chance.
  usleep(1000);
  ZDAQ_write_report(out_buffer);
  if (error_code == ZDAQ_UNIT_NO_ERROR) ZDAQ_read_report_timeout_feature(in_buffer, milliseconds, 0);
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_USB_Test_Device_Service, ZDAQ_DAQ_USB_Service, {}, {})

ZDAQ_DAQ_Service *ZDAQ_DAQ_USB_Test_Device_Service::ZDAQ_new_service() {
  return ZDAQ_new_started_service(ZDAQ_DAQ_USB_Test_Device_Service::KOF_class_record(),
                                  "Error Enumerating USB Device.\n");
}

ZDAQ_DAQ_USB_Test_Device_Service *ZDAQ_DAQ_USB_Test_Device_Service::KOF_init() {
  ZDAQ_DAQ_USB_Service::KOF_init();
  usb_vendor_id = 2523;
  usb_product_id = 125;
  return this;
}

ZDAQ_DAQ_Unit *ZDAQ_DAQ_USB_Test_Device_Service::ZDAQ_new_unit_with_index(uint32_t index) {
  return ZDAQ_service_add_unit_of_class(this, ZDAQ_DAQ_USB_Test_Unit::KOF_class_record(), index);
}

ZQ_DEFINE_CLASS(ZDAQ_DAQ_USB_Test_Unit, ZDAQ_DAQ_USB_Unit, {}, {})

ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_DAQ_USB_Test_Unit::ZDAQ_new_configuration() {
  return ZDAQ_DAQ_Unit::ZDAQ_new_configuration();
}

void ZDAQ_DAQ_USB_Test_Unit::ZDAQ_attach_to_service(ZQ_Root *owner) {
  ZDAQ_DAQ_USB_Unit::ZDAQ_attach_to_service(owner);
  zdaq_usb_unit_overload("ZDAQ_attach_to_service:", this);
  serial_number = 88888;
  printf("serial_number should be: %u\n", 13435u);
  auto *usb_service = dynamic_cast<ZDAQ_DAQ_USB_Service *>(owner);
  KOF_String *descriptor = usb_service ? usb_service->report_descriptor : nullptr;
  auto byte_at = [&](uint32_t i) -> uint32_t {
    return descriptor && i < descriptor->length ? static_cast<uint8_t>(descriptor->characters[i]) : 0u;
  };
  uint32_t at2 = byte_at(2) | byte_at(3) << 8;
  uint32_t at3 = byte_at(3) | byte_at(4) << 8;
  printf("serial_number 1: %u\n", at2);
  printf("serial_number 2: %u\n", at3);
  printf("serial_number 3: %u\n", ((at2 & 0xFF) << 8) | (at2 >> 8));
}

void ZDAQ_DAQ_USB_Test_Unit::ZDAQ_initialize() { zdaq_usb_unit_overload("ZDAQ_initialize", this); }

void ZDAQ_DAQ_USB_Test_Unit::ZDAQLJ_AISample() {
  uint8_t buffer[64] = {};
  write_request.interface_index = 1;
  write_request.pipe_index = 0;
  write_request.buffer = buffer;
  write_request.length = 1;
  printf("testing blink function...");
  buffer[0] = 64;
  printf("write_buffer[0]: ***%c***\n", buffer[0]);
  ZDAQ_send_write();
  printf("testing ai function...");
  buffer[0] = 16;
  ZDAQ_send_write();
  read_request.interface_index = 0;
  read_request.pipe_index = 1;
  read_request.timeout_ms = 1000;
  read_request.retries = ZDAQ_USB_TEST_UNIT_RETRIES;
  read_request.buffer = buffer;
  read_request.length = 64;
  ZDAQ_receive_read();
  printf("voltage: %g\n", static_cast<double>(buffer[1]) * 16777216.0 + static_cast<double>(buffer[2]) * 65536.0);
  // The request must not keep the address of this frame's buffer.
  write_request.buffer = nullptr;
  read_request.buffer = nullptr;
}
