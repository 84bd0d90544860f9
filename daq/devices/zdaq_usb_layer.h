// The USB device layer: watches one vendor/product pair through the
// platform's USB transport, opens each device that appears with its
// interfaces (at most 16 slots), reads its HID report descriptor, hands the
// opened device to the service's added callback and tells the removed
// callback when it goes. An opened device lives in a system-state record
// that may run a read thread: a read becomes a request handed to that
// thread and awaited until a deadline; a read that times out restarts the
// thread and the interface and is tried again while retries remain.
// Messages go to standard error, debug lines to standard output; all begin
// "ZQI-USB1".
#pragma once

#include <pthread.h>
#include <stdint.h>
#include <sys/time.h>
#include <time.h>

#include <memory>

class ZDAQ_DAQ_Unit;
class ZQ_Root;
class ZQP_USB_Device;

enum : uint32_t {
  ZDAQ_USB_INTERFACE_SLOTS = 16,
  // The report descriptor's length is one byte of the HID descriptor.
  ZDAQ_USB_MAX_REPORT_DESCRIPTOR = 255,
};

// Read-thread states.
enum : int32_t {
  ZDAQ_USB_THREAD_NONE = 0,      // no read thread: synchronous reads
  ZDAQ_USB_THREAD_RUNNING = 1,
  ZDAQ_USB_THREAD_COLLECTED = 2,
  ZDAQ_USB_THREAD_ASKED_TO_END = 3,
  ZDAQ_USB_THREAD_ENDED = 4,
};

// Results of ZDAQ_usb_read.
enum : int32_t {
  ZDAQ_USB_READ_OK = 0,
  ZDAQ_USB_READ_FAILED = 1,
  ZDAQ_USB_READ_TIMED_OUT = 2,
};

struct ZDAQ_USB_Device_Record;
using ZDAQ_USB_Added_Callback = ZDAQ_DAQ_Unit *(*)(ZDAQ_USB_Device_Record *record);
using ZDAQ_USB_Removed_Callback = void (*)(void *user_data, uint64_t service_handle);
using ZDAQ_USB_Release_Callback = void (*)(void **user_data);

struct ZDAQ_USB_Notification {
  void *user_data = nullptr;
  int32_t vendor_id = 0;
  int32_t product_id = 0;
  ZDAQ_USB_Release_Callback release_callback = nullptr;
  ZDAQ_USB_Added_Callback added_callback = nullptr;
  ZDAQ_USB_Removed_Callback removed_callback = nullptr;
  uint64_t watch = 0;  // the transport's hot-plug watch
  uint32_t device_count = 0;
};

// Valid only while the added callback runs.
struct ZDAQ_USB_Device_Record {
  void *user_data = nullptr;
  uint64_t service_handle = 0;
  std::shared_ptr<ZQP_USB_Device> device_interface;
  // Interface numbers of the opened interfaces, in the device's order;
  // slots past `interface_count` are unused.
  uint32_t interfaces[ZDAQ_USB_INTERFACE_SLOTS] = {};
  uint32_t interface_count = 0;
  uint32_t device_number = 0;
  uint8_t *report_descriptor = nullptr;
  uint32_t report_descriptor_length = 0;
  uint16_t release_number = 0;
  void *reserved = nullptr;
};

struct ZDAQ_USB_Read_Request;

struct ZDAQ_USB_System_State {
  pthread_mutex_t start_read_mutex;
  pthread_cond_t start_read_condition;
  pthread_mutex_t done_read_mutex;
  pthread_cond_t done_read_condition;
  pthread_mutex_t state_mutex;
  uint64_t service_handle = 0;
  std::shared_ptr<ZQP_USB_Device> device_interface;
  uint32_t interfaces[ZDAQ_USB_INTERFACE_SLOTS] = {};
  uint32_t interface_count = 0;
  pthread_t read_thread{};
  ZDAQ_USB_Read_Request *current_request = nullptr;
  void *reserved = nullptr;
  int32_t thread_state = ZDAQ_USB_THREAD_NONE;
  uint8_t *feature_read_buffer = nullptr;
  // Set under the start mutex by a requester (or the ending request) so
  // that a start signal is never lost; cleared by the thread.
  bool start_requested = false;
  // Set under the done mutex by the thread when the request is answered.
  bool read_done = false;
  bool thread_joinable = false;
};

struct ZDAQ_USB_Write_Request {
  uint32_t interface_index = 0;
  uint8_t pipe_index = 0;
  uint8_t *buffer = nullptr;
  uint32_t length = 0;
};

struct ZDAQ_USB_Read_Request {
  uint32_t interface_index = 0;
  uint8_t pipe_index = 0;
  uint32_t timeout_ms = 0;
  uint32_t retries = 0;  // 0 and 1 both mean a single try
  uint8_t *buffer = nullptr;
  uint32_t length = 0;
  int32_t status = 0;  // 0 or 12
  int32_t bytes_read = 0;
};

ZDAQ_USB_Notification *ZDAQ_usb_start_notifications(int32_t vendor_id, int32_t product_id,
                                                     ZDAQ_USB_Added_Callback added,
                                                     ZDAQ_USB_Removed_Callback removed,
                                                     ZDAQ_USB_Release_Callback release, void *user_data);
// Ends the record's hot-plug watch (waiting for a callback under way) and frees it.
void ZDAQ_usb_free_notifications(ZDAQ_USB_Notification *record);
void ZDAQ_usb_set_debug_level(int32_t level);
void ZDAQ_usb_set_notice_target(ZQ_Root *target);
// The pause after an exclusive-access answer to a device open, in ms
// (2000; an interface waits half of it). Answers the previous value.
uint32_t ZDAQ_usb_set_exclusive_pause(uint32_t milliseconds);

ZDAQ_USB_System_State *ZDAQ_usb_new_system_state(void);
ZDAQ_USB_System_State *ZDAQ_usb_copy_system_state(const ZDAQ_USB_System_State *state);
void ZDAQ_usb_fill_system_state(ZDAQ_USB_System_State *state, const ZDAQ_USB_Device_Record *record);
bool ZDAQ_usb_is_device_service(const ZDAQ_USB_System_State *state, uint64_t service_handle);
bool ZDAQ_usb_has_interface(const ZDAQ_USB_System_State *state);
int32_t ZDAQ_usb_start_read_thread(ZDAQ_USB_System_State *state);
int32_t ZDAQ_usb_stop_read_thread(ZDAQ_USB_System_State *state);
void ZDAQ_usb_terminate_read_thread(ZDAQ_USB_System_State *state);
int32_t ZDAQ_usb_close_device(ZDAQ_USB_System_State *state);
void ZDAQ_usb_free_system_state(ZDAQ_USB_System_State *state);
int32_t ZDAQ_usb_reopen_interface(ZDAQ_USB_System_State *state, uint32_t interface_index);
int32_t ZDAQ_usb_clear_pipe(ZDAQ_USB_System_State *state, const ZDAQ_USB_Read_Request *request);
int32_t ZDAQ_usb_write(ZDAQ_USB_System_State *state, const ZDAQ_USB_Write_Request *request);
int32_t ZDAQ_usb_control_write(ZDAQ_USB_System_State *state, const ZDAQ_USB_Write_Request *request);
int32_t ZDAQ_usb_read(ZDAQ_USB_System_State *state, ZDAQ_USB_Read_Request *request);
void ZDAQLJ_set_read_buffer_unit_system_state(ZDAQ_USB_System_State *state, uint8_t *buffer);
int32_t ZDAQLJ_read_feature_thread_unit_system_state(ZDAQ_USB_System_State *state);

// The deadline of a wait of `milliseconds` from `now`: the milliseconds
// carried into the seconds, microseconds kept below 1,000,000.
struct timespec ZDAQ_usb_read_deadline(struct timeval now, uint32_t milliseconds);
// Whether the device behind the record was removed.
bool ZDAQ_usb_device_gone(const ZDAQ_USB_System_State *state);
