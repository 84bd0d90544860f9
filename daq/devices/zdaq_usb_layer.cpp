#include "daq/devices/zdaq_usb_layer.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "daq/devices/zdaq_notice_target.h"
#include "daq/devices/zdaq_unit.h"
#include "foundation/core/zq_root.h"
#include "platform/usb/zqp_usb.h"

namespace {

std::atomic<int32_t> zdaq_usb_debug_level{0};
std::atomic<uint32_t> zdaq_usb_exclusive_pause_ms{2000};
std::mutex zdaq_usb_notice_mutex;
ZQ_Root *zdaq_usb_notice_target = nullptr;  // not retained: the embedding program keeps it

// Tries of a partial read, 10 µs apart.
constexpr int ZDAQ_USB_READ_TRIES = 100;
// Polls (10 ms apart) for an asked read thread to end before joining it.
constexpr int ZDAQ_USB_END_POLLS = 200;
// Request types and values of the descriptor and report requests.
constexpr uint8_t ZDAQ_USB_STANDARD_IN_INTERFACE = 0x81;
constexpr uint8_t ZDAQ_USB_GET_DESCRIPTOR = 6;
constexpr uint16_t ZDAQ_USB_HID_DESCRIPTOR = 0x2100;
constexpr uint16_t ZDAQ_USB_REPORT_DESCRIPTOR = 0x2200;
constexpr uint32_t ZDAQ_USB_HID_DESCRIPTOR_LENGTH = 9;
constexpr uint32_t ZDAQ_USB_HID_REPORT_LENGTH_BYTE = 7;
constexpr uint8_t ZDAQ_USB_CLASS_IN_INTERFACE = 0xA1;
constexpr uint8_t ZDAQ_USB_VENDOR_IN_INTERFACE = 0xC1;
constexpr uint8_t ZDAQ_USB_HID_GET_REPORT = 1;
constexpr uint16_t ZDAQ_USB_FEATURE_REPORT_0 = 0x0300;
constexpr uint16_t ZDAQ_USB_FEATURE_REPORT_LENGTH = 128;
constexpr uint32_t ZDAQ_USB_CONTROL_TIMEOUT_MS = 1000;
constexpr uint32_t ZDAQ_USB_WRITE_TIMEOUT_MS = 1000;
constexpr uint32_t ZDAQ_USB_THREAD_TRANSFER_MARGIN_MS = 100;

void zdaq_usb_debug(const char *format, ...) __attribute__((format(printf, 1, 2)));
void zdaq_usb_debug(const char *format, ...) {
  if (zdaq_usb_debug_level.load() != 1) return;
  va_list arguments;
  va_start(arguments, format);
  vprintf(format, arguments);
  va_end(arguments);
  fflush(stdout);
}

void zdaq_usb_pause_ms(uint32_t milliseconds) {
  if (milliseconds) usleep(milliseconds * 1000);
}

void zdaq_usb_lock(pthread_mutex_t *mutex, const char *name) {
  int result = pthread_mutex_lock(mutex);
  if (result == 0) return;
  if (result == EINVAL)
    fprintf(stderr, "ZQI-USB1: ERROR: Invalid lock (%s).\n", name);
  else if (result == EDEADLK)
    fprintf(stderr, "ZQI-USB1: ERROR: Too many locking making for deadlock. (%s)\n", name);
  else
    fprintf(stderr, "ZQI-USB1: ERROR: Unspecified lock error. (%s)\n", name);
}

void zdaq_usb_unlock(pthread_mutex_t *mutex, const char *name) {
  int result = pthread_mutex_unlock(mutex);
  if (result == 0) return;
  if (result == EINVAL)
    fprintf(stderr, "ZQI-USB1: ERROR: Invalid unlock (%s).\n", name);
  else if (result == EPERM)
    fprintf(stderr, "ZQI-USB1: ERROR: Too many unlocking. (%s)\n", name);
  else
    fprintf(stderr, "ZQI-USB1: ERROR: Unspecified unlock error. (%s)\n", name);
}

int32_t zdaq_usb_thread_state(ZDAQ_USB_System_State *state, const char *lock_name, const char *unlock_name) {
  zdaq_usb_lock(&state->state_mutex, lock_name);
  int32_t value = state->thread_state;
  zdaq_usb_unlock(&state->state_mutex, unlock_name);
  return value;
}

void zdaq_usb_set_thread_state(ZDAQ_USB_System_State *state, int32_t value, const char *lock_name,
                               const char *unlock_name) {
  zdaq_usb_lock(&state->state_mutex, lock_name);
  state->thread_state = value;
  zdaq_usb_unlock(&state->state_mutex, unlock_name);
}

// Reads the bytes the request still misses, up to 100 tries 10 µs apart.
// Answers 0 when complete, 1 on an error. `asynchronous` (the read
// thread's) picks the message wording and the transfer's time-out.
int zdaq_usb_read_request(ZDAQ_USB_System_State *state, ZDAQ_USB_Read_Request *request, bool asynchronous) {
  // The read thread's transfer outlasts the requester's wait, so that a
  // silent device shows as the requester's time-out; closing the interface
  // ends the transfer early.
  const uint32_t transfer_timeout =
      asynchronous ? request->timeout_ms * 2 + ZDAQ_USB_THREAD_TRANSFER_MARGIN_MS : request->timeout_ms;
  static std::atomic<uint32_t> zdaq_usb_read_count{0};
  const char *kind = asynchronous ? "asynchronous" : "synchronous";
  uint32_t have = 0;
  std::shared_ptr<ZQP_USB_Device> device = state->device_interface;
  if (!device || state->interface_count == 0 || request->interface_index >= state->interface_count) {
    request->bytes_read = 0;
    request->status = ZDAQ_UNIT_READ_ERROR;
    return 1;
  }
  uint32_t interface_number = state->interfaces[request->interface_index];
  for (int tries = 1; tries <= ZDAQ_USB_READ_TRIES; ++tries) {
    uint32_t count = zdaq_usb_read_count.fetch_add(1);
    uint32_t missing = request->length - have;
    zdaq_usb_debug(
        "ZQI-USB1: DEBUG: < 1 Reading: (%u: interface: %x, pipe index: %u, state: %x, read length: %d, tries: %d)\n",
        count, interface_number, request->pipe_index, 0u, static_cast<int>(missing), tries);
    uint32_t done = 0;
    int result = device->read_pipe(interface_number, request->pipe_index, request->buffer + have, missing,
                                   transfer_timeout, &done);
    if (done > missing) done = missing;
    zdaq_usb_debug("ZQI-USB1: DEBUG: < 1 Read: (%u: read length: %d, status: %d)\n", count, static_cast<int>(done),
                   result);
    if (result != ZQP_USB_OK) {
      request->bytes_read = static_cast<int32_t>(have);
      fprintf(stderr, "ZQI-USB1: %s read error: data (%u expected, %u read, %u).\n", kind, request->length, have,
              static_cast<uint32_t>(tries));
      // The read thread also says that the answer came short. A transfer
      // that reported an error is never taken for a whole answer.
      if (asynchronous)
        fprintf(stderr, "ZQI-USB1: asynchronous read error: wrong number of bytes (%u expected, %u read, %u).\n",
                request->length, have, static_cast<uint32_t>(tries));
      request->status = ZDAQ_UNIT_READ_ERROR;
      return 1;
    }
    have += done;
    if (have >= request->length) {
      request->bytes_read = static_cast<int32_t>(request->length);
      request->status = 0;
      return 0;
    }
    usleep(10);
  }
  request->bytes_read = static_cast<int32_t>(have);
  fprintf(stderr, "ZQI-USB1: %s read error: wrong number of bytes (%u expected, %u read, %u).\n", kind,
          request->length, have, static_cast<uint32_t>(ZDAQ_USB_READ_TRIES));
  request->status = ZDAQ_UNIT_READ_ERROR;
  return 1;
}

void *ZDAQ_usb_read_thread(void *argument) {
  auto *state = static_cast<ZDAQ_USB_System_State *>(argument);
  for (;;) {
    zdaq_usb_debug("ZQI-USB1: DEBUG: < 1 Start waiting to acquire data.\n");
    zdaq_usb_lock(&state->start_read_mutex, "Primary read lock");
    int wait_result = 0;
    while (!state->start_requested && wait_result == 0)
      wait_result = pthread_cond_wait(&state->start_read_condition, &state->start_read_mutex);
    state->start_requested = false;
    ZDAQ_USB_Read_Request *request = state->current_request;
    zdaq_usb_unlock(&state->start_read_mutex, "Primary read lock");
    if (zdaq_usb_thread_state(state, "Primary state lock", "read state lock") == ZDAQ_USB_THREAD_ASKED_TO_END) break;
    zdaq_usb_debug("ZQI-USB1: DEBUG: < 1 Done waiting to acquire data.\n");
    if (!request) continue;
    if (wait_result != 0) {
      fprintf(stderr, "ZQI-USB1: read error: waiting.\n");
      request->status = ZDAQ_UNIT_READ_ERROR;
    } else {
      zdaq_usb_read_request(state, request, true);
    }
    zdaq_usb_lock(&state->done_read_mutex, "Poll done lock");
    state->read_done = true;
    if (pthread_cond_signal(&state->done_read_condition) != 0)
      fprintf(stderr, "ZQI-USB1: asynchronous read error: done.\n");
    zdaq_usb_unlock(&state->done_read_mutex, "Poll done lock");
  }
  zdaq_usb_debug("ZQI-USB1: DEBUG: < 1 Exiting acquisition stack (and thread) now.\n");
  zdaq_usb_set_thread_state(state, ZDAQ_USB_THREAD_ENDED, "Primary state lock", "End read state lock");
  return nullptr;
}

// Creates the five synchronisation objects (once per state).
bool zdaq_usb_make_locks(ZDAQ_USB_System_State *state) {
  if (pthread_mutex_init(&state->start_read_mutex, nullptr) != 0) return false;
  if (pthread_cond_init(&state->start_read_condition, nullptr) != 0) {
    pthread_mutex_destroy(&state->start_read_mutex);
    return false;
  }
  if (pthread_mutex_init(&state->done_read_mutex, nullptr) != 0) {
    pthread_cond_destroy(&state->start_read_condition);
    pthread_mutex_destroy(&state->start_read_mutex);
    return false;
  }
  if (pthread_cond_init(&state->done_read_condition, nullptr) != 0) {
    pthread_mutex_destroy(&state->done_read_mutex);
    pthread_cond_destroy(&state->start_read_condition);
    pthread_mutex_destroy(&state->start_read_mutex);
    return false;
  }
  if (pthread_mutex_init(&state->state_mutex, nullptr) != 0) {
    pthread_cond_destroy(&state->done_read_condition);
    pthread_mutex_destroy(&state->done_read_mutex);
    pthread_cond_destroy(&state->start_read_condition);
    pthread_mutex_destroy(&state->start_read_mutex);
    return false;
  }
  return true;
}

// Destroys them in order, stopping at the first failure; 0 or -1.
int32_t zdaq_usb_destroy_locks(ZDAQ_USB_System_State *state) {
  if (pthread_mutex_destroy(&state->start_read_mutex) != 0) {
    fprintf(stderr, "ZQI-USB1: error: start read lock destruction error.\n");
    return -1;
  }
  if (pthread_cond_destroy(&state->start_read_condition) != 0) {
    fprintf(stderr, "ZQI-USB1: error: start read condition destruction error.\n");
    return -1;
  }
  if (pthread_mutex_destroy(&state->done_read_mutex) != 0) {
    fprintf(stderr, "ZQI-USB1: error: done read lock destruction error.\n");
    return -1;
  }
  if (pthread_cond_destroy(&state->done_read_condition) != 0) {
    fprintf(stderr, "ZQI-USB1: error: done read condition destruction error.\n");
    return -1;
  }
  if (pthread_mutex_destroy(&state->state_mutex) != 0) {
    fprintf(stderr, "ZQI-USB1: error: state read lock destruction error.\n");
    return -1;
  }
  return 0;
}

bool zdaq_usb_spawn_read_thread(ZDAQ_USB_System_State *state) {
  state->start_requested = false;
  if (pthread_create(&state->read_thread, nullptr, ZDAQ_usb_read_thread, state) != 0) {
    state->thread_joinable = false;
    return false;
  }
  state->thread_joinable = true;
  return true;
}

// Opens the interface with exclusive seizure, two attempts; the transport's code.
int zdaq_usb_open_interface_twice(ZQP_USB_Device *device, uint32_t interface_number, uint32_t pause_ms) {
  int result = ZQP_USB_ERROR;
  for (int attempt = 1; attempt <= 2; ++attempt) {
    result = device->open_interface(interface_number);
    if (result == ZQP_USB_OK) return result;
    if (result == ZQP_USB_EXCLUSIVE) zdaq_usb_pause_ms(pause_ms);
  }
  return result;
}

// One device that appeared: opened, its interfaces and report descriptor
// read, its unit made. Answers NO when the whole batch must end (an
// exclusive-access answer while its interfaces were looked for).
bool zdaq_usb_add_device(ZDAQ_USB_Notification *record, const ZQP_USB_Device_Info &info,
                         std::vector<ZDAQ_DAQ_Unit *> *units) {
  const uint32_t n = record->device_count;
  const uint32_t pause = zdaq_usb_exclusive_pause_ms.load();
  ZQP_USB_Transport *transport = ZQP_usb_transport();
  std::unique_ptr<ZQP_USB_Device> opened;
  int result = ZQP_USB_ERROR;
  for (int attempt = 1; attempt <= 2; ++attempt) {
    result = transport->open(info.handle, &opened);
    if (result == ZQP_USB_OK) break;
    if (result == ZQP_USB_EXCLUSIVE) {
      fprintf(stderr, "ZQI-USB1 ERROR: %u: Attempt %d to open device: %08x, exclusive error.\n", n, attempt,
              0xe00002c5u);
      zdaq_usb_pause_ms(pause);
    } else {
      fprintf(stderr, "ZQI-USB1 ERROR: %u: Attempt %d to open device: %08x, general error.\n", n, attempt,
              static_cast<unsigned>(result));
    }
  }
  if (result != ZQP_USB_OK) {
    fprintf(stderr, "ZQI-USB1 ERROR: %u: Unable to open device: %08x\n", n,
            result == ZQP_USB_EXCLUSIVE ? 0xe00002c5u : static_cast<unsigned>(result));
    return true;
  }
  std::shared_ptr<ZQP_USB_Device> device(std::move(opened));

  ZDAQ_USB_Device_Record device_record;
  device_record.user_data = record->user_data;
  device_record.service_handle = info.handle;
  device_record.device_interface = device;
  device_record.device_number = n;
  device_record.release_number = info.release_number ? info.release_number : device->release_number();

  int failure = ZQP_USB_OK;
  const uint32_t available = device->interface_count();
  for (uint32_t i = 0; i < available; ++i) {
    if (device_record.interface_count == ZDAQ_USB_INTERFACE_SLOTS) break;
    result = zdaq_usb_open_interface_twice(device.get(), i, pause / 2);
    if (result != ZQP_USB_OK) {
      fprintf(stderr, "ZQI-USB1 ERROR: %u: Could not open interface (0x%8.8lX).\n", n, static_cast<unsigned long>(i));
      failure = result;
      break;
    }
    uint32_t endpoints = 0;
    result = device->endpoint_count(i, &endpoints);
    if (result != ZQP_USB_OK) {
      fprintf(stderr, "ZQI-USB1 ERROR: %u: Unable to get number of endpoints (%08x)\n", n,
              static_cast<unsigned>(result));
      device->close_interface(i);
      failure = result;
      break;
    }
    device_record.interfaces[device_record.interface_count++] = i;
    if (device_record.interface_count == ZDAQ_USB_INTERFACE_SLOTS) {
      printf("ZQI-USB1 ERROR: %u: Interface limit exceeded.\n", n);
      fflush(stdout);
    }
  }
  auto close_all = [&] {
    for (uint32_t s = 0; s < device_record.interface_count; ++s) device->close_interface(device_record.interfaces[s]);
  };
  if (failure != ZQP_USB_OK) {
    close_all();
    if (failure == ZQP_USB_EXCLUSIVE) {
      fprintf(stderr, "ZQI-USB1 ERROR: %u: Exclusivity exception. (0x%8.8lX)\n", n, 0xe00002c5ul);
      std::lock_guard<std::mutex> guard(zdaq_usb_notice_mutex);
      if (zdaq_usb_notice_target)
        if (auto *target = dynamic_cast<ZDAQ_DAQ_Notice_Target *>(zdaq_usb_notice_target))
          target->ZDAQ_notice_exclusivity();
      return false;
    }
    fprintf(stderr, "ZQI-USB1 ERROR: %u: Unable to find interfaces. (0x%8.8lX)\n", n,
            static_cast<unsigned long>(failure));
    return true;
  }

  // The HID descriptor gives the report descriptor's length in its byte 7.
  uint8_t hid[ZDAQ_USB_HID_DESCRIPTOR_LENGTH] = {};
  uint32_t done = 0;
  result = device->control(ZDAQ_USB_STANDARD_IN_INTERFACE, ZDAQ_USB_GET_DESCRIPTOR, ZDAQ_USB_HID_DESCRIPTOR, 0, hid,
                           ZDAQ_USB_HID_DESCRIPTOR_LENGTH, ZDAQ_USB_CONTROL_TIMEOUT_MS, &done);
  if (result != ZQP_USB_OK || done <= ZDAQ_USB_HID_REPORT_LENGTH_BYTE) {
    fprintf(stderr, "ZQI-USB1 ERROR: %u: Unable to get HID descriptor, %X.\n", n,
            static_cast<unsigned>(result != ZQP_USB_OK ? result : ZQP_USB_ERROR));
    close_all();
    return true;
  }
  uint32_t length = hid[ZDAQ_USB_HID_REPORT_LENGTH_BYTE];
  std::vector<uint8_t> report(length);
  done = 0;
  result = length ? device->control(ZDAQ_USB_STANDARD_IN_INTERFACE, ZDAQ_USB_GET_DESCRIPTOR,
                                    ZDAQ_USB_REPORT_DESCRIPTOR, 0, report.data(), static_cast<uint16_t>(length),
                                    ZDAQ_USB_CONTROL_TIMEOUT_MS, &done)
                  : ZQP_USB_OK;
  if (result != ZQP_USB_OK) {
    fprintf(stderr, "ZQI-USB1 ERROR: %u: Unable to make device request, %X.\n", n, static_cast<unsigned>(result));
    close_all();
    return true;
  }
  // What did not come back reads as zero bytes.
  device_record.report_descriptor = report.data();
  device_record.report_descriptor_length = length;

  ZDAQ_DAQ_Unit *unit = record->added_callback ? record->added_callback(&device_record) : nullptr;
  if (unit)
    units->push_back(unit);
  else
    close_all();
  record->device_count = n + 1;
  return true;
}

void zdaq_usb_attach_batch(ZDAQ_USB_Notification *record, const std::vector<ZDAQ_DAQ_Unit *> &units) {
  for (ZDAQ_DAQ_Unit *unit : units) unit->ZDAQ_attach_to_service(static_cast<ZQ_Root *>(record->user_data));
}

void ZDAQ_usb_device_added(void *context, const ZQP_USB_Device_Info &info) {
  auto *record = static_cast<ZDAQ_USB_Notification *>(context);
  std::vector<ZDAQ_DAQ_Unit *> units;
  zdaq_usb_add_device(record, info, &units);
  zdaq_usb_attach_batch(record, units);
}

void ZDAQ_usb_device_terminated(void *context, uint64_t handle) {
  auto *record = static_cast<ZDAQ_USB_Notification *>(context);
  if (record->removed_callback) record->removed_callback(record->user_data, handle);
}

}  // namespace

ZDAQ_USB_Notification *ZDAQ_usb_start_notifications(int32_t vendor_id, int32_t product_id,
                                                     ZDAQ_USB_Added_Callback added,
                                                     ZDAQ_USB_Removed_Callback removed,
                                                     ZDAQ_USB_Release_Callback release, void *user_data) {
  auto *record = new ZDAQ_USB_Notification;
  record->user_data = user_data;
  record->vendor_id = vendor_id;
  record->product_id = product_id;
  record->release_callback = release;
  record->added_callback = added;
  record->removed_callback = removed;
  record->device_count = 0;
  ZQP_USB_Transport *transport = ZQP_usb_transport();
  const auto vendor = static_cast<uint16_t>(vendor_id);
  const auto product = static_cast<uint16_t>(product_id);
  record->watch = transport->add_watch(vendor, product, ZDAQ_usb_device_added, ZDAQ_usb_device_terminated, record);
  // The devices already present, as one batch.
  std::vector<ZDAQ_DAQ_Unit *> units;
  for (const ZQP_USB_Device_Info &info : transport->list(vendor, product))
    if (!zdaq_usb_add_device(record, info, &units)) break;
  zdaq_usb_attach_batch(record, units);
  return record;
}

void ZDAQ_usb_free_notifications(ZDAQ_USB_Notification *record) {
  if (!record) return;
  if (record->watch) ZQP_usb_transport()->remove_watch(record->watch);
  delete record;
}

void ZDAQ_usb_set_debug_level(int32_t level) { zdaq_usb_debug_level.store(level); }

void ZDAQ_usb_set_notice_target(ZQ_Root *target) {
  std::lock_guard<std::mutex> guard(zdaq_usb_notice_mutex);
  zdaq_usb_notice_target = target;
}

uint32_t ZDAQ_usb_set_exclusive_pause(uint32_t milliseconds) { return zdaq_usb_exclusive_pause_ms.exchange(milliseconds); }

ZDAQ_USB_System_State *ZDAQ_usb_new_system_state(void) { return new ZDAQ_USB_System_State; }

ZDAQ_USB_System_State *ZDAQ_usb_copy_system_state(const ZDAQ_USB_System_State *state) {
  if (!state) return nullptr;
  // The copy shares the device but has no thread and no locks of its own.
  auto *copy = new ZDAQ_USB_System_State;
  copy->service_handle = state->service_handle;
  copy->device_interface = state->device_interface;
  memcpy(copy->interfaces, state->interfaces, sizeof copy->interfaces);
  copy->interface_count = state->interface_count;
  copy->reserved = state->reserved;
  copy->feature_read_buffer = state->feature_read_buffer;
  return copy;
}

void ZDAQ_usb_fill_system_state(ZDAQ_USB_System_State *state, const ZDAQ_USB_Device_Record *record) {
  if (!state || !record) return;
  state->service_handle = record->service_handle;
  state->device_interface = record->device_interface;
  memcpy(state->interfaces, record->interfaces, sizeof state->interfaces);
  state->interface_count = record->interface_count;
  state->reserved = record->reserved;
}

bool ZDAQ_usb_is_device_service(const ZDAQ_USB_System_State *state, uint64_t service_handle) {
  return state && state->service_handle == service_handle;
}

bool ZDAQ_usb_has_interface(const ZDAQ_USB_System_State *state) {
  return state && state->device_interface && state->interface_count > 0;
}

bool ZDAQ_usb_device_gone(const ZDAQ_USB_System_State *state) {
  return !state || !state->device_interface || state->device_interface->gone();
}

int32_t ZDAQ_usb_start_read_thread(ZDAQ_USB_System_State *state) {
  if (!state || state->thread_state != ZDAQ_USB_THREAD_NONE) return -1;
  if (!zdaq_usb_make_locks(state)) return -1;
  state->thread_state = ZDAQ_USB_THREAD_RUNNING;
  if (!zdaq_usb_spawn_read_thread(state)) {
    state->thread_state = ZDAQ_USB_THREAD_NONE;
    zdaq_usb_destroy_locks(state);
    return -1;
  }
  return 0;
}

void ZDAQ_usb_terminate_read_thread(ZDAQ_USB_System_State *state) {
  if (!state || state->thread_state == ZDAQ_USB_THREAD_NONE) return;
  zdaq_usb_debug("ZQI-USB1: DEBUG: >> Terminating acquisition thread.\n");
  zdaq_usb_lock(&state->state_mutex, "Poll state lock");
  if (state->thread_state == ZDAQ_USB_THREAD_ENDED || state->thread_state == ZDAQ_USB_THREAD_COLLECTED) {
    state->thread_state = ZDAQ_USB_THREAD_COLLECTED;
    zdaq_usb_unlock(&state->state_mutex, "Poll state lock");
    if (state->thread_joinable) {
      pthread_join(state->read_thread, nullptr);
      state->thread_joinable = false;
    }
    zdaq_usb_debug("ZQI-USB1: DEBUG: >> Acquisition thread previously terminated.\n");
    return;
  }
  state->thread_state = ZDAQ_USB_THREAD_ASKED_TO_END;
  zdaq_usb_unlock(&state->state_mutex, "Poll state lock");
  zdaq_usb_lock(&state->start_read_mutex, "Primary read lock");
  state->start_requested = true;
  pthread_cond_signal(&state->start_read_condition);
  zdaq_usb_unlock(&state->start_read_mutex, "Primary read lock");
  for (int poll = 0; poll < ZDAQ_USB_END_POLLS; ++poll) {
    if (zdaq_usb_thread_state(state, "Poll state lock", "Poll state lock") == ZDAQ_USB_THREAD_ENDED) break;
    usleep(10000);
  }
  // Joined, never cancelled: a thread still reading ends with its read's time-out.
  if (state->thread_joinable) {
    pthread_join(state->read_thread, nullptr);
    state->thread_joinable = false;
  }
  usleep(10000);
  zdaq_usb_set_thread_state(state, ZDAQ_USB_THREAD_COLLECTED, "Poll state lock", "Poll state lock");
}

int32_t ZDAQ_usb_stop_read_thread(ZDAQ_USB_System_State *state) {
  if (!state || state->thread_state == ZDAQ_USB_THREAD_NONE) return 0;
  ZDAQ_usb_terminate_read_thread(state);
  state->thread_state = ZDAQ_USB_THREAD_NONE;
  zdaq_usb_destroy_locks(state);
  return 0;
}

int32_t ZDAQ_usb_close_device(ZDAQ_USB_System_State *state) {
  if (!state) return -1;
  if (state->thread_state != ZDAQ_USB_THREAD_NONE) {
    ZDAQ_usb_terminate_read_thread(state);
    if (zdaq_usb_destroy_locks(state) != 0) return -1;
    state->thread_state = ZDAQ_USB_THREAD_NONE;
  }
  state->feature_read_buffer = nullptr;
  if (state->device_interface) {
    for (uint32_t s = 0; s < state->interface_count; ++s) {
      int result = state->device_interface->close_interface(state->interfaces[s]);
      if (s == 0 && result != ZQP_USB_OK && result != ZQP_USB_GONE)
        fprintf(stderr, "ZQI-USB1: error: unable to close interface.\n");
    }
  }
  state->interface_count = 0;
  state->device_interface.reset();
  return 0;
}

void ZDAQ_usb_free_system_state(ZDAQ_USB_System_State *state) {
  if (!state) return;
  if (state->thread_state != ZDAQ_USB_THREAD_NONE) {
    ZDAQ_usb_terminate_read_thread(state);
    zdaq_usb_destroy_locks(state);
  }
  delete state;
}

int32_t ZDAQ_usb_reopen_interface(ZDAQ_USB_System_State *state, uint32_t interface_index) {
  if (!state || !state->device_interface || interface_index >= state->interface_count) return -1;
  ZQP_USB_Device *device = state->device_interface.get();
  uint32_t number = state->interfaces[interface_index];
  device->close_interface(number);
  if (zdaq_usb_open_interface_twice(device, number, zdaq_usb_exclusive_pause_ms.load() / 2) != ZQP_USB_OK) {
    fprintf(stderr, "ZQI-USB1: reset pipe error.\n");
    return -1;
  }
  return 0;
}

int32_t ZDAQ_usb_clear_pipe(ZDAQ_USB_System_State *state, const ZDAQ_USB_Read_Request *request) {
  if (!state || !request || !state->device_interface || request->interface_index >= state->interface_count ||
      state->device_interface->clear_pipe(state->interfaces[request->interface_index], request->pipe_index) !=
          ZQP_USB_OK) {
    fprintf(stderr, "ZQI-USB1: clear pipe error.\n");
    return -1;
  }
  return 0;
}

int32_t ZDAQ_usb_write(ZDAQ_USB_System_State *state, const ZDAQ_USB_Write_Request *request) {
  uint32_t done = 0;
  if (!state || !request || !state->device_interface || request->interface_index >= state->interface_count ||
      state->device_interface->write_pipe(state->interfaces[request->interface_index], request->pipe_index,
                                          request->buffer, request->length, ZDAQ_USB_WRITE_TIMEOUT_MS,
                                          &done) != ZQP_USB_OK ||
      done != request->length) {
    fprintf(stderr, "ZQI-USB1: synchronous write error: data.\n");
    return -1;
  }
  return 0;
}

int32_t ZDAQ_usb_control_write(ZDAQ_USB_System_State *state, const ZDAQ_USB_Write_Request *request) {
  constexpr uint16_t length = 64;
  constexpr uint16_t value = 0x4000;
  uint32_t done = 0;
  if (!state || !request || !state->device_interface || !request->buffer || request->length < length ||
      state->device_interface->control(ZDAQ_USB_VENDOR_IN_INTERFACE, 1, value, 0, request->buffer, length,
                                       ZDAQ_USB_CONTROL_TIMEOUT_MS, &done) != ZQP_USB_OK) {
    fprintf(stderr, "ZQI-USB1: synchronous control write error: data.\n");
    return -1;
  }
  return 0;
}

struct timespec ZDAQ_usb_read_deadline(struct timeval now, uint32_t milliseconds) {
  int64_t seconds = now.tv_sec + milliseconds / 1000;
  int64_t micros = now.tv_usec + static_cast<int64_t>(milliseconds % 1000) * 1000;
  seconds += micros / 1000000;
  micros %= 1000000;
  struct timespec deadline;
  deadline.tv_sec = static_cast<time_t>(seconds);
  deadline.tv_nsec = static_cast<long>(micros * 1000);
  return deadline;
}

int32_t ZDAQ_usb_read(ZDAQ_USB_System_State *state, ZDAQ_USB_Read_Request *request) {
  if (!state || !request) return ZDAQ_USB_READ_FAILED;
  if (state->thread_state == ZDAQ_USB_THREAD_NONE)
    return zdaq_usb_read_request(state, request, false) == 0 ? ZDAQ_USB_READ_OK : ZDAQ_USB_READ_FAILED;
  for (;;) {
    request->status = 0;
    request->bytes_read = 0;
    zdaq_usb_lock(&state->done_read_mutex, "Poll done lock");
    state->read_done = false;
    zdaq_usb_lock(&state->start_read_mutex, "Primary read lock");
    state->current_request = request;
    state->start_requested = true;
    int signalled = pthread_cond_signal(&state->start_read_condition);
    zdaq_usb_unlock(&state->start_read_mutex, "Primary read lock");
    if (signalled != 0) {
      zdaq_usb_unlock(&state->done_read_mutex, "Poll done lock");
      state->current_request = nullptr;
      return ZDAQ_USB_READ_FAILED;
    }
    zdaq_usb_debug("ZQI-USB1: DEBUG: >> Start waiting on acquisition thread.\n");
    struct timeval now;
    gettimeofday(&now, nullptr);
    struct timespec deadline = ZDAQ_usb_read_deadline(now, request->timeout_ms);
    int result = 0;
    while (!state->read_done && result == 0)
      result = pthread_cond_timedwait(&state->done_read_condition, &state->done_read_mutex, &deadline);
    bool answered = state->read_done;
    zdaq_usb_unlock(&state->done_read_mutex, "Poll done lock");
    zdaq_usb_debug("ZQI-USB1: DEBUG: >> Done waiting on acquisition thread.\n");
    zdaq_usb_lock(&state->start_read_mutex, "Primary read lock");
    state->current_request = nullptr;
    zdaq_usb_unlock(&state->start_read_mutex, "Primary read lock");
    if (answered) return request->status != 0 ? ZDAQ_USB_READ_FAILED : ZDAQ_USB_READ_OK;
    if (result != ETIMEDOUT) {
      fprintf(stderr, "ZQI-USB1: Unspecified wait error.\n");
      return ZDAQ_USB_READ_FAILED;
    }
    // Timed out: the pipe and the thread start over.
    uint32_t number = request->interface_index < state->interface_count ? state->interfaces[request->interface_index] : 0;
    zdaq_usb_debug("ZQI-USB1: DEBUG: >> Cleaning USB state: (interface: %x, pipe index: %u, interface index: %u)\n",
                   number, request->pipe_index, request->interface_index);
    zdaq_usb_set_thread_state(state, ZDAQ_USB_THREAD_ASKED_TO_END, "Poll state lock", "Poll state lock");
    std::shared_ptr<ZQP_USB_Device> device = state->device_interface;
    if (device) {
      device->clear_pipe(number, request->pipe_index);
      device->close_interface(number);
    }
    ZDAQ_usb_terminate_read_thread(state);
    if (device && zdaq_usb_open_interface_twice(device.get(), number, zdaq_usb_exclusive_pause_ms.load()) != ZQP_USB_OK)
      fprintf(stderr, "ZQI-USB1: reset interface error.\n");
    zdaq_usb_debug("ZQI-USB1: DEBUG: >> Restarting Acquisition thread: (interface: %x, pipe index: %u, interface index: %u)\n",
                   number, request->pipe_index, request->interface_index);
    zdaq_usb_set_thread_state(state, ZDAQ_USB_THREAD_RUNNING, "Poll state lock", "Poll state lock");
    if (!zdaq_usb_spawn_read_thread(state)) {
      zdaq_usb_set_thread_state(state, ZDAQ_USB_THREAD_COLLECTED, "Poll state lock", "Poll state lock");
      return ZDAQ_USB_READ_FAILED;
    }
    // A removed device is not tried again.
    if (!device || device->gone()) return ZDAQ_USB_READ_FAILED;
    if (request->retries <= 1) return ZDAQ_USB_READ_TIMED_OUT;
    request->retries -= 1;
  }
}

void ZDAQLJ_set_read_buffer_unit_system_state(ZDAQ_USB_System_State *state, uint8_t *buffer) {
  if (state) state->feature_read_buffer = buffer;
}

int32_t ZDAQLJ_read_feature_thread_unit_system_state(ZDAQ_USB_System_State *state) {
  if (!state || !state->device_interface || !state->feature_read_buffer || state->interface_count == 0) return -1;
  uint32_t done = 0;
  int result = state->device_interface->control(ZDAQ_USB_CLASS_IN_INTERFACE, ZDAQ_USB_HID_GET_REPORT,
                                                ZDAQ_USB_FEATURE_REPORT_0, 1, state->feature_read_buffer + 1,
                                                ZDAQ_USB_FEATURE_REPORT_LENGTH, ZDAQ_USB_CONTROL_TIMEOUT_MS, &done);
  return result == ZQP_USB_OK && done == ZDAQ_USB_FEATURE_REPORT_LENGTH ? 0 : -1;
}
