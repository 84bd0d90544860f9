// The USB service and the USB unit base: the service watches its
// vendor/product pair through the USB device layer and makes a unit for
// every device that appears; the unit owns the device's system state, runs
// or stops its read thread and exchanges the 8-byte reports (interface 0,
// pipe 2 out and pipe 1 in) and the 128-byte feature report. The test pair
// (vendor 2523, product 125) is never registered.
//
// A device removed while the acquisition thread is in a transfer: the
// transfer ends (the transport fails it once the device is gone) and the
// removal waits for it under the unit's transfer lock before it frees the
// system state; the transfer then reports error 5.
#pragma once

#include <mutex>

#include "daq/devices/zdaq_service.h"
#include "daq/devices/zdaq_unit.h"
#include "daq/devices/zdaq_usb_layer.h"

class ZDAQ_DAQ_USB_Service : public ZDAQ_DAQ_Service {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_USB_Service)

 public:
  uint32_t usb_vendor_id = 0;
  uint32_t usb_product_id = 0;
  KOF_String *report_descriptor = nullptr;  // owned, the bytes of the last device's
  uint32_t release_number = 0;
  ZDAQ_USB_Device_Record *current_device = nullptr;  // only while a unit is made
  ZDAQ_USB_Notification *notification = nullptr;     // owned

  static ZDAQ_DAQ_Service *ZDAQ_new_service();
  ZDAQ_DAQ_USB_Service *KOF_init() override;
  ZDAQ_DAQ_Unit *ZDAQ_new_unit_with_index(uint32_t index) override;
  void ZDAQ_start_service() override;
  virtual void ZDAQ_remove_usb_device_with_handle(uint64_t handle);
  void ZDAQ_stop_service() override;

  uint32_t get_ZDAQ_usb_vendor_id() const { return usb_vendor_id; }
  void set_ZDAQ_usb_vendor_id(uint32_t value) { usb_vendor_id = value; }
  uint32_t get_ZDAQ_usb_product_id() const { return usb_product_id; }
  void set_ZDAQ_usb_product_id(uint32_t value) { usb_product_id = value; }
  KOF_String *get_ZDAQ_report_descriptor() const { return report_descriptor; }
  // Copies the given string's bytes.
  void set_ZDAQ_report_descriptor(KOF_String *bytes);
  uint32_t get_ZDAQ_release_number() const { return release_number; }
  void set_ZDAQ_release_number(uint32_t value) { release_number = value; }
  ZDAQ_USB_Device_Record *get_ZDAQ_current_device() const { return current_device; }
  void set_ZDAQ_current_device(ZDAQ_USB_Device_Record *value) { current_device = value; }

 protected:
  ~ZDAQ_DAQ_USB_Service() override;
};

// The layer's callbacks for a USB service.
ZDAQ_DAQ_Unit *ZDAQ_usb_service_device_added(ZDAQ_USB_Device_Record *record);
void ZDAQ_usb_service_device_removed(void *service, uint64_t service_handle);
void ZDAQ_usb_service_release(void **service);

// Report buffers are 9 bytes: byte 0 the report id, bytes 1 to 8 the report.
enum : uint32_t {
  ZDAQ_USB_REPORT_BUFFER = 9,
  ZDAQ_USB_REPORT_LENGTH = 8,
  ZDAQ_USB_FEATURE_LENGTH = 128,
};

class ZDAQ_DAQ_USB_Unit : public ZDAQ_DAQ_Unit {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_USB_Unit)

 public:
  ZDAQ_USB_Write_Request write_request;
  ZDAQ_USB_Read_Request read_request;
  // Held by a transfer and by the removal or close that frees the system state.
  std::mutex transfer_lock;

  static ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_new_configuration();
  void ZDAQ_take_device_from_service(ZQ_Root *owner) override;
  void ZDAQ_attach_to_service(ZQ_Root *owner) override;
  void ZDAQ_start_read_thread() override;
  void ZDAQ_stop_read_thread() override;
  void ZDAQ_initialize() override;
  void ZDAQ_open() override;
  uint32_t ZDAQ_is_device_service(uint64_t handle) override;
  void ZDAQ_device_removed() override;
  void ZDAQ_close() override;
  void ZDAQ_note_failure() override;
  void ZDAQ_reset_communication() override;
  void ZDAQ_send_write() override;
  void ZDAQ_receive_read() override;
  void ZDAQ_stop_and_detach() override;
  // Report exchanges on 9-byte buffers (the feature read on a buffer of
  // 1 + 128 bytes).
  virtual void ZDAQ_write_report(uint8_t *buffer);
  virtual void ZDAQ_read_report_timeout_feature(uint8_t *buffer, uint32_t milliseconds, uint8_t feature);
  virtual void ZDAQ_read_feature_report(uint8_t *buffer);
  virtual void ZDAQ_write_report_read_report_timeout(uint8_t *out_buffer, uint8_t *in_buffer, uint32_t milliseconds);

  ZDAQ_USB_System_State *ZDAQ_usb_state() const { return static_cast<ZDAQ_USB_System_State *>(system_state); }

 protected:
  ~ZDAQ_DAQ_USB_Unit() override;

 private:
  void zdaq_usb_unit_release_device();
  // Error 5 when the device was removed, else the given code.
  uint32_t zdaq_usb_unit_failure(uint32_t code) const;
};

class ZDAQ_DAQ_USB_Test_Device_Service : public ZDAQ_DAQ_USB_Service {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_USB_Test_Device_Service)

 public:
  static ZDAQ_DAQ_Service *ZDAQ_new_service();
  ZDAQ_DAQ_USB_Test_Device_Service *KOF_init() override;
  ZDAQ_DAQ_Unit *ZDAQ_new_unit_with_index(uint32_t index) override;
};

// The test unit's reads are tried this many times (the layer would retry
// a count of 0 without end on a silent device).
inline constexpr uint32_t ZDAQ_USB_TEST_UNIT_RETRIES = 1;

class ZDAQ_DAQ_USB_Test_Unit : public ZDAQ_DAQ_USB_Unit {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_USB_Test_Unit)

 public:
  static ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_new_configuration();
  void ZDAQ_attach_to_service(ZQ_Root *owner) override;
  void ZDAQ_initialize() override;
  virtual void ZDAQLJ_AISample();
};
