// USB devices through one replaceable transport. The system transport
// reads the kernel's device folder ("/sys/bus/usb/devices", a setting) and
// speaks to a device through Linux usbfs ("/dev/bus/usb/BBB/DDD"); a
// machine without a matching device lists none, which is not an error.
// Non-root access needs a udev rule such as
//   SUBSYSTEM=="usb", ATTR{idVendor}=="0cd5", MODE="0660", GROUP="plugdev"
// (not installed by the build or the tests). The fake transport lets tests
// plug and unplug simulated devices, script their replies and see what was
// written.
//
// Pipes are numbered as the device layer numbers them: pipe 0 is the
// control pipe, pipes 1 to n the interface's endpoints in descriptor order.
#pragma once

#include <stdint.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Results of the transport's calls.
enum ZQP_USB_Result : int {
  ZQP_USB_OK = 0,
  ZQP_USB_EXCLUSIVE = 1,  // another holder has the device or interface
  ZQP_USB_GONE = 2,       // the device was removed
  ZQP_USB_TIMEOUT = 3,
  ZQP_USB_ERROR = 4,
};

struct ZQP_USB_Device_Info {
  uint64_t handle = 0;  // stable while the device stays plugged in
  uint16_t vendor_id = 0;
  uint16_t product_id = 0;
  uint16_t release_number = 0;
};

// An opened device (exclusively). Every call is safe from any thread.
class ZQP_USB_Device {
 public:
  virtual ~ZQP_USB_Device();
  virtual uint64_t handle() const = 0;
  virtual uint16_t release_number() const = 0;
  virtual uint32_t interface_count() = 0;
  // Claims the interface exclusively / gives it back.
  virtual int open_interface(uint32_t interface_index) = 0;
  virtual int close_interface(uint32_t interface_index) = 0;
  virtual int endpoint_count(uint32_t interface_index, uint32_t *count) = 0;
  // Interrupt or bulk transfers on pipes 1 to n; `done` receives the bytes moved.
  virtual int write_pipe(uint32_t interface_index, uint8_t pipe, const uint8_t *data, uint32_t length,
                         uint32_t timeout_ms, uint32_t *done) = 0;
  virtual int read_pipe(uint32_t interface_index, uint8_t pipe, uint8_t *data, uint32_t length,
                        uint32_t timeout_ms, uint32_t *done) = 0;
  virtual int clear_pipe(uint32_t interface_index, uint8_t pipe) = 0;
  // A control request on the default pipe; `done` receives the bytes moved.
  virtual int control(uint8_t request_type, uint8_t request, uint16_t value, uint16_t index, uint8_t *data,
                      uint16_t length, uint32_t timeout_ms, uint32_t *done) = 0;
  // Whether the device was removed since it was opened.
  virtual bool gone() const = 0;
};

using ZQP_USB_Arrived = void (*)(void *context, const ZQP_USB_Device_Info &device);
using ZQP_USB_Removed = void (*)(void *context, uint64_t handle);

class ZQP_USB_Transport {
 public:
  virtual ~ZQP_USB_Transport();
  // The devices of the vendor and product now present.
  virtual std::vector<ZQP_USB_Device_Info> list(uint16_t vendor_id, uint16_t product_id) = 0;
  // Opens the device exclusively; the result code, and the device in `out`.
  virtual int open(uint64_t handle, std::unique_ptr<ZQP_USB_Device> *out) = 0;
  // Hot-plug watches for a vendor and product: the callbacks run on the
  // thread that notices the change. Answers the watch's number (not 0).
  virtual uint64_t add_watch(uint16_t vendor_id, uint16_t product_id, ZQP_USB_Arrived arrived,
                             ZQP_USB_Removed removed, void *context) = 0;
  // Ends a watch; once it returns no callback of it runs or is running.
  virtual void remove_watch(uint64_t watch) = 0;
};

// The transport in use: the system's unless a test set another.
ZQP_USB_Transport *ZQP_usb_transport(void);
// Answers the transport it replaces; nil restores the system's.
ZQP_USB_Transport *ZQP_set_usb_transport(ZQP_USB_Transport *transport);
// The kernel's device folder the system transport reads; nil or "" restores it.
void ZQP_set_usb_device_folder(const char *path);

// A transport of simulated devices, for tests.
class ZQP_Fake_USB_Transport : public ZQP_USB_Transport {
 public:
  struct Device_Setup {
    uint16_t vendor_id = 0;
    uint16_t product_id = 0;
    uint16_t release_number = 0;
    uint32_t interface_count = 1;
    uint32_t endpoints = 2;
    // Opens of the device that answer "exclusive" before one succeeds.
    int exclusive_opens = 0;
    // Its interfaces are held by another program: every claim answers "exclusive".
    bool interfaces_held = false;
    // The HID class descriptor (9 bytes) and the report descriptor.
    std::vector<uint8_t> hid_descriptor;
    std::vector<uint8_t> report_descriptor;
    // With it set, reads wait for a reply or the time-out (else they time
    // out at once when no reply is queued).
    bool reads_wait = true;
  };
  struct Written {
    uint32_t interface_index;
    uint8_t pipe;
    std::vector<uint8_t> bytes;
  };

  ZQP_Fake_USB_Transport();
  ~ZQP_Fake_USB_Transport() override;

  std::vector<ZQP_USB_Device_Info> list(uint16_t vendor_id, uint16_t product_id) override;
  int open(uint64_t handle, std::unique_ptr<ZQP_USB_Device> *out) override;
  uint64_t add_watch(uint16_t vendor_id, uint16_t product_id, ZQP_USB_Arrived arrived, ZQP_USB_Removed removed,
                     void *context) override;
  void remove_watch(uint64_t watch) override;

  // Plugs a device in (arrival callbacks run on this thread); its handle.
  uint64_t plug(const Device_Setup &setup);
  // Unplugs it: its transfers end with ZQP_USB_GONE, then the removal
  // callbacks run on this thread. A handle not plugged in changes nothing.
  void unplug(uint64_t handle);
  // Queues a reply for reads of the pipe (pipe 0: control reads).
  void queue_reply(uint64_t handle, uint32_t interface_index, uint8_t pipe, std::vector<uint8_t> bytes);
  // Replies made from each write: called with the written bytes under the
  // transport's lock, it answers the bytes to queue (none: nothing).
  using Responder = std::vector<uint8_t> (*)(void *context, const std::vector<uint8_t> &written);
  // The replies go to `reply_pipe` of interface 0's pipes (1 unless said).
  void set_responder(uint64_t handle, Responder responder, void *context, uint8_t reply_pipe = 1);
  std::vector<Written> written(uint64_t handle);
  // Number of reads now waiting on the device (tests wait for a transfer
  // to be under way).
  uint32_t waiting_reads(uint64_t handle);
  uint32_t open_count(uint64_t handle);

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};
