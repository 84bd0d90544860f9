/*
 * Implements USB access twice behind the same two interfaces: an in-memory simulation that tests
 * script, and a Linux version built on sysfs and usbfs ioctls. Callers take the transport from
 * ZQP_usb_transport, list devices, open one by handle, claim an interface, then move data through
 * numbered pipes or control requests. In the simulation, the transport and its opened devices
 * share one state block under one mutex, and a condition variable wakes blocked reads when
 * replies, closes or unplugs change it. In the Linux version, each opened device owns a file
 * descriptor and maps pipe numbers to endpoint addresses parsed at opening.
 */
#include "platform/usb/zqp_usb.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

ZQP_USB_Device::~ZQP_USB_Device() = default;
ZQP_USB_Transport::~ZQP_USB_Transport() = default;

// ---------------------------------------------------------------- fake

namespace {

struct Zqp_Usb_Fake_Watch {
  uint16_t vendor_id;
  uint16_t product_id;
  ZQP_USB_Arrived arrived;
  ZQP_USB_Removed removed;
  void *context;
};

// Everything known about one simulated device. The entry stays in the map after an unplug, so its
// written data and counters can still be queried by handle.
struct Zqp_Usb_Fake_Device_State {
  ZQP_Fake_USB_Transport::Device_Setup setup;
  bool plugged = true;
  bool open_now = false;
  // Refusals still to give, copied from the setup at plug time. With 2, the first two opens answer
  // EXCLUSIVE and the third can succeed.
  int exclusive_left = 0;
  // Counts attempts on a plugged device, refused ones included.
  uint32_t opens = 0;
  uint32_t waiting = 0;
  // Queued replies keyed by interface and pipe; control reads use the key {0, 0}. Each element
  // answers one read.
  std::map<std::pair<uint32_t, uint8_t>, std::deque<std::vector<uint8_t>>> replies;
  std::vector<ZQP_Fake_USB_Transport::Written> written;
  ZQP_Fake_USB_Transport::Responder responder = nullptr;
  void *responder_context = nullptr;
  uint8_t reply_pipe = 1;
  // One claim flag per interface, sized at plug time, so its size also serves as the range check
  // for claims.
  std::vector<bool> interface_open;
};

}  // namespace

// State held through a shared_ptr by the transport and by each opened device, so a device that
// outlives its transport still has valid state to work on. Where both locks are needed,
// `callbacks` is taken before `mutex`; the opposite order could deadlock.
struct ZQP_Fake_USB_Transport::Shared {
  // Guards the maps, the counters and the device states in them. It is not recursive, so code
  // holding it must not call a method that locks it again.
  std::mutex mutex;
  // Signalled when something a blocked read depends on may have changed. Waiters recheck their
  // conditions after waking.
  std::condition_variable changed;
  // Held while callbacks run, so that ending a watch waits for them.
  std::recursive_mutex callbacks;
  std::map<uint64_t, Zqp_Usb_Fake_Device_State> devices;
  std::map<uint64_t, Zqp_Usb_Fake_Watch> watches;
  uint64_t next_handle = 0x1000;
  uint64_t next_watch = 1;
};

namespace {

class Zqp_Usb_Fake_Device : public ZQP_USB_Device {
 public:
  Zqp_Usb_Fake_Device(std::shared_ptr<ZQP_Fake_USB_Transport::Shared> shared, uint64_t handle)
      : shared_(std::move(shared)), handle_(handle) {}
  // Gives the device back: clearing `open_now` lets the next open succeed, and clearing the claims
  // lets that new holder claim the interfaces again.
  ~Zqp_Usb_Fake_Device() override {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    auto it = shared_->devices.find(handle_);
    if (it != shared_->devices.end()) {
      it->second.open_now = false;
      std::fill(it->second.interface_open.begin(), it->second.interface_open.end(), false);
    }
  }
  uint64_t handle() const override { return handle_; }
  uint16_t release_number() const override {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    auto *d = find();
    return d ? d->setup.release_number : 0;
  }
  uint32_t interface_count() override {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    auto *d = find();
    return d ? d->setup.interface_count : 0;
  }
  int open_interface(uint32_t interface_index) override {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    auto *d = find();
    // The checks go from removal to range to ownership, so an unplugged device answers GONE even
    // for a bad index. A second claim through the same device object also answers EXCLUSIVE until
    // the interface is closed.
    if (!d || !d->plugged) return ZQP_USB_GONE;
    if (interface_index >= d->interface_open.size()) return ZQP_USB_ERROR;
    if (d->interface_open[interface_index] || d->setup.interfaces_held) return ZQP_USB_EXCLUSIVE;
    d->interface_open[interface_index] = true;
    return ZQP_USB_OK;
  }
  int close_interface(uint32_t interface_index) override {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    auto *d = find();
    // Only a missing entry answers GONE here, so an interface can still be closed after its device
    // was unplugged.
    if (!d) return ZQP_USB_GONE;
    if (interface_index >= d->interface_open.size()) return ZQP_USB_ERROR;
    d->interface_open[interface_index] = false;
    shared_->changed.notify_all();  // reads on it end
    return ZQP_USB_OK;
  }
  int endpoint_count(uint32_t interface_index, uint32_t *count) override {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    auto *d = find();
    if (!d || !d->plugged) return ZQP_USB_GONE;
    if (interface_index >= d->setup.interface_count) return ZQP_USB_ERROR;
    *count = d->setup.endpoints;
    return ZQP_USB_OK;
  }
  int write_pipe(uint32_t interface_index, uint8_t pipe, const uint8_t *data, uint32_t length, uint32_t,
                 uint32_t *done) override {
    *done = 0;
    std::lock_guard<std::mutex> guard(shared_->mutex);
    auto *d = find();
    if (!d || !d->plugged) return ZQP_USB_GONE;
    // Pipes count from 1, because 0 is the control pipe. With two endpoints, pipes 1 and 2 pass
    // and 3 answers ERROR.
    if (pipe == 0 || pipe > d->setup.endpoints || interface_index >= d->setup.interface_count) return ZQP_USB_ERROR;
    record(d, interface_index, pipe, std::vector<uint8_t>(data, data + length));
    *done = length;
    return ZQP_USB_OK;
  }
  int read_pipe(uint32_t interface_index, uint8_t pipe, uint8_t *data, uint32_t length, uint32_t timeout_ms,
                uint32_t *done) override {
    return take_reply(interface_index, pipe, data, length, timeout_ms, done);
  }
  int clear_pipe(uint32_t, uint8_t) override {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    auto *d = find();
    return d && d->plugged ? ZQP_USB_OK : ZQP_USB_GONE;
  }
  int control(uint8_t request_type, uint8_t request, uint16_t value, uint16_t index, uint8_t *data,
              uint16_t length, uint32_t timeout_ms, uint32_t *done) override {
    *done = 0;
    {
      // This lock is limited to the inner block because take_reply, called after it, locks the
      // same mutex itself; holding it across that call would deadlock.
      std::lock_guard<std::mutex> guard(shared_->mutex);
      auto *d = find();
      if (!d || !d->plugged) return ZQP_USB_GONE;
      // Standard GET_DESCRIPTOR request addressed to an interface. The high byte of `value` is the
      // descriptor type, 0x21 for HID and 0x22 for the report descriptor, and both are answered
      // from the setup without touching the reply queue. One left empty in the setup answers
      // ERROR.
      if (request_type == 0x81 && request == 6) {
        const std::vector<uint8_t> *source = nullptr;
        if (value == 0x2100) source = &d->setup.hid_descriptor;
        if (value == 0x2200) source = &d->setup.report_descriptor;
        if (!source || source->empty()) return ZQP_USB_ERROR;
        uint32_t n = std::min<uint32_t>(length, static_cast<uint32_t>(source->size()));
        std::copy(source->begin(), source->begin() + n, data);
        *done = n;
        return ZQP_USB_OK;
      }
      // The top bit of the request type gives the direction: clear means host to device, so this
      // is a write to be recorded. Requests with the bit set fall through to the queued replies.
      if (!(request_type & 0x80)) {
        std::vector<uint8_t> bytes(data, data + length);
        // Puts the request's fields in front of the payload so that tests and responders can tell
        // control writes apart. Type 0x21, request 9, value 0x0201 and index 0 give the prefix 21
        // 09 02 01 00. Only the low byte of the index is kept, and `done` leaves the five extra
        // bytes out.
        bytes.insert(bytes.begin(), {request_type, request, static_cast<uint8_t>(value >> 8),
                                     static_cast<uint8_t>(value), static_cast<uint8_t>(index)});
        record(d, 0, 0, std::move(bytes));
        *done = length;
        return ZQP_USB_OK;
      }
    }
    return take_reply(0, 0, data, length, timeout_ms, done);
  }
  bool gone() const override {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    auto *d = find();
    return !d || !d->plugged;
  }

 private:
  // Call with `mutex` held, and use the pointer only while it stays held. Null means the handle
  // has no entry; an unplugged device is still found, so callers check `plugged` separately.
  Zqp_Usb_Fake_Device_State *find() const {
    auto it = shared_->devices.find(handle_);
    return it == shared_->devices.end() ? nullptr : &it->second;
  }
  // Logs a write and lets the responder answer it. Runs with `mutex` held, so a responder that
  // calls back into the transport would deadlock.
  static void record(Zqp_Usb_Fake_Device_State *d, uint32_t interface_index, uint8_t pipe,
                     std::vector<uint8_t> bytes) {
    if (d->responder) {
      std::vector<uint8_t> reply = d->responder(d->responder_context, bytes);
      // A control write is answered on the control queue, any other write on `reply_pipe` of the
      // interface written to. With the default, a write to pipe 2 puts its reply where a read of
      // pipe 1 finds it. An empty answer queues nothing.
      if (!reply.empty()) d->replies[{interface_index, pipe == 0 ? uint8_t(0) : d->reply_pipe}].push_back(reply);
    }
    d->written.push_back({interface_index, pipe, std::move(bytes)});
  }
  // Common path for pipe and control reads. Each turn of the loop checks removal, then the claim,
  // then the queue, and sleeps only if none of them settles the call.
  int take_reply(uint32_t interface_index, uint8_t pipe, uint8_t *data, uint32_t length, uint32_t timeout_ms,
                 uint32_t *done) {
    *done = 0;
    std::unique_lock<std::mutex> lock(shared_->mutex);
    // Fixed once before the loop, so being woken for an unrelated change does not lengthen the
    // time-out.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      auto *d = find();
      if (!d || !d->plugged) return ZQP_USB_GONE;
      // Pipe reads need their interface claimed (the control pipe does not).
      if (pipe != 0 && (interface_index >= d->interface_open.size() || !d->interface_open[interface_index]))
        return ZQP_USB_ERROR;
      auto &queue = d->replies[{interface_index, pipe}];
      if (!queue.empty()) {
        std::vector<uint8_t> reply = std::move(queue.front());
        queue.pop_front();
        // One reply serves one read. If it is longer than the buffer the tail is dropped, not kept
        // for the next read: a 64-byte reply read with length 8 yields 8 bytes and loses 56.
        uint32_t n = std::min<uint32_t>(length, static_cast<uint32_t>(reply.size()));
        std::copy(reply.begin(), reply.begin() + n, data);
        *done = n;
        return ZQP_USB_OK;
      }
      if (!d->setup.reads_wait) return ZQP_USB_TIMEOUT;
      ++d->waiting;
      shared_->changed.notify_all();
      bool timed_out = shared_->changed.wait_until(lock, deadline) == std::cv_status::timeout;
      // Looked up afresh because the wait released the mutex and the state may have changed
      // meanwhile.
      d = find();
      if (d) --d->waiting;
      // Running out of time does not prove that nothing arrived. If a reply is in the queue by
      // now, the loop goes round once more and takes it, since the mutex is still held.
      if (timed_out) {
        if (!d || !d->plugged) return ZQP_USB_GONE;
        auto &again = d->replies[{interface_index, pipe}];
        if (again.empty()) return ZQP_USB_TIMEOUT;
      }
    }
  }

  std::shared_ptr<ZQP_Fake_USB_Transport::Shared> shared_;
  uint64_t handle_;
};

}  // namespace

ZQP_Fake_USB_Transport::ZQP_Fake_USB_Transport() : shared_(std::make_shared<Shared>()) {}
ZQP_Fake_USB_Transport::~ZQP_Fake_USB_Transport() = default;

std::vector<ZQP_USB_Device_Info> ZQP_Fake_USB_Transport::list(uint16_t vendor_id, uint16_t product_id) {
  std::lock_guard<std::mutex> guard(shared_->mutex);
  std::vector<ZQP_USB_Device_Info> found;
  for (auto &[handle, d] : shared_->devices) {
    if (d.plugged && d.setup.vendor_id == vendor_id && d.setup.product_id == product_id)
      found.push_back({handle, d.setup.vendor_id, d.setup.product_id, d.setup.release_number});
  }
  return found;
}

// Refusals scripted by the setup come first, then the real check that no other device object is
// open. `out` is written only on success.
int ZQP_Fake_USB_Transport::open(uint64_t handle, std::unique_ptr<ZQP_USB_Device> *out) {
  std::lock_guard<std::mutex> guard(shared_->mutex);
  auto it = shared_->devices.find(handle);
  if (it == shared_->devices.end() || !it->second.plugged) return ZQP_USB_GONE;
  auto &d = it->second;
  ++d.opens;
  if (d.exclusive_left > 0) {
    --d.exclusive_left;
    return ZQP_USB_EXCLUSIVE;
  }
  if (d.open_now) return ZQP_USB_EXCLUSIVE;
  d.open_now = true;
  *out = std::make_unique<Zqp_Usb_Fake_Device>(shared_, handle);
  return ZQP_USB_OK;
}

uint64_t ZQP_Fake_USB_Transport::add_watch(uint16_t vendor_id, uint16_t product_id, ZQP_USB_Arrived arrived,
                                           ZQP_USB_Removed removed, void *context) {
  std::lock_guard<std::mutex> guard(shared_->mutex);
  // Numbers start at 1, which keeps 0 free as "no watch".
  uint64_t watch = shared_->next_watch++;
  shared_->watches[watch] = {vendor_id, product_id, arrived, removed, context};
  return watch;
}

void ZQP_Fake_USB_Transport::remove_watch(uint64_t watch) {
  // Waits for a plug or unplug on another thread to finish its callbacks before erasing the watch.
  // The lock is recursive, so a callback may itself remove a watch without blocking on its own
  // thread.
  std::lock_guard<std::recursive_mutex> callbacks(shared_->callbacks);
  std::lock_guard<std::mutex> guard(shared_->mutex);
  shared_->watches.erase(watch);
}

// Registers the device and collects the matching watches under `mutex`, then releases it before
// calling them. Callbacks can therefore list or open the new device, while `callbacks` stays held
// to make remove_watch on other threads wait.
uint64_t ZQP_Fake_USB_Transport::plug(const Device_Setup &setup) {
  std::lock_guard<std::recursive_mutex> callbacks(shared_->callbacks);
  uint64_t handle;
  std::vector<Zqp_Usb_Fake_Watch> interested;
  ZQP_USB_Device_Info info;
  {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    // Handles only count up, so plugging the same setup in again gives a new handle and the old
    // one keeps answering GONE.
    handle = shared_->next_handle++;
    auto &d = shared_->devices[handle];
    d.setup = setup;
    d.exclusive_left = setup.exclusive_opens;
    d.interface_open.assign(setup.interface_count, false);
    info = {handle, setup.vendor_id, setup.product_id, setup.release_number};
    for (auto &[id, w] : shared_->watches)
      if (w.vendor_id == setup.vendor_id && w.product_id == setup.product_id) interested.push_back(w);
  }
  for (auto &w : interested)
    if (w.arrived) w.arrived(w.context, info);
  return handle;
}

void ZQP_Fake_USB_Transport::unplug(uint64_t handle) {
  std::lock_guard<std::recursive_mutex> callbacks(shared_->callbacks);
  std::vector<Zqp_Usb_Fake_Watch> interested;
  {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    auto it = shared_->devices.find(handle);
    if (it == shared_->devices.end() || !it->second.plugged) return;
    // Marks the device and keeps its entry: opened device objects still look it up, and their
    // calls turn to GONE from here on.
    it->second.plugged = false;
    for (auto &[id, w] : shared_->watches)
      if (w.vendor_id == it->second.setup.vendor_id && w.product_id == it->second.setup.product_id)
        interested.push_back(w);
    // Wakes blocked reads so that they see the removal at once instead of sleeping until their
    // deadline.
    shared_->changed.notify_all();
  }
  for (auto &w : interested)
    if (w.removed) w.removed(w.context, handle);
}

void ZQP_Fake_USB_Transport::queue_reply(uint64_t handle, uint32_t interface_index, uint8_t pipe,
                                         std::vector<uint8_t> bytes) {
  std::lock_guard<std::mutex> guard(shared_->mutex);
  auto it = shared_->devices.find(handle);
  if (it == shared_->devices.end()) return;
  it->second.replies[{interface_index, pipe}].push_back(std::move(bytes));
  // Wakes every blocked read, since they all share one condition variable; those waiting on
  // another pipe find their queue empty and sleep again.
  shared_->changed.notify_all();
}

void ZQP_Fake_USB_Transport::set_responder(uint64_t handle, Responder responder, void *context, uint8_t reply_pipe) {
  std::lock_guard<std::mutex> guard(shared_->mutex);
  auto it = shared_->devices.find(handle);
  if (it == shared_->devices.end()) return;
  it->second.responder = responder;
  it->second.responder_context = context;
  it->second.reply_pipe = reply_pipe;
}

std::vector<ZQP_Fake_USB_Transport::Written> ZQP_Fake_USB_Transport::written(uint64_t handle) {
  std::lock_guard<std::mutex> guard(shared_->mutex);
  auto it = shared_->devices.find(handle);
  return it == shared_->devices.end() ? std::vector<Written>{} : it->second.written;
}

uint32_t ZQP_Fake_USB_Transport::waiting_reads(uint64_t handle) {
  std::lock_guard<std::mutex> guard(shared_->mutex);
  auto it = shared_->devices.find(handle);
  return it == shared_->devices.end() ? 0 : it->second.waiting;
}

uint32_t ZQP_Fake_USB_Transport::open_count(uint64_t handle) {
  std::lock_guard<std::mutex> guard(shared_->mutex);
  auto it = shared_->devices.find(handle);
  return it == shared_->devices.end() ? 0 : it->second.opens;
}

// ---------------------------------------------------------------- system (usbfs)

namespace {

// Guards the folder and the current transport below.
std::mutex zqp_usb_setting_mutex;
std::string zqp_usb_device_folder = "/sys/bus/usb/devices";
ZQP_USB_Transport *zqp_usb_current = nullptr;

// A missing or unreadable file gives an empty string, because the stream is left without
// exceptions enabled.
std::string zqp_usb_read_sysfs_line(const std::filesystem::path &path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// Answers 0 for a missing file or text without leading digits. Sysfs writes the ids in
// hexadecimal, so "0cd5" read with base 16 is 3285, while bus and device numbers are decimal.
uint32_t zqp_usb_read_sysfs_number(const std::filesystem::path &path, int base) {
  std::string text = zqp_usb_read_sysfs_line(path);
  if (text.empty()) return 0;
  char *end = nullptr;
  unsigned long value = strtoul(text.c_str(), &end, base);
  return end == text.c_str() ? 0 : static_cast<uint32_t>(value);
}

// A device opened through its usbfs node; endpoints come from the
// configuration descriptors the node reads back.
class Zqp_Usbfs_Device : public ZQP_USB_Device {
 public:
  // Takes ownership of `fd`, which the destructor closes. If the read fails, `n` is negative, the
  // loop is skipped and the device shows no interfaces, so each claim answers ERROR.
  Zqp_Usbfs_Device(int fd, uint64_t handle, uint16_t release) : fd_(fd), handle_(handle), release_(release) {
    uint8_t bytes[4096];
    ssize_t n = ::read(fd_, bytes, sizeof bytes);
    // Device descriptor, then the active configuration's descriptors:
    // interface descriptors (type 4) and their endpoints (type 5).
    ssize_t at = 0;
    int current = -1;
    while (n > 0 && at + 2 <= n) {
      uint8_t len = bytes[at], type = bytes[at + 1];
      // A length below 2 would stall or misalign the walk, and one reaching past the data would
      // read bytes never filled in; either ends the parsing with what was found so far.
      if (len < 2 || at + len > n) break;
      if (type == 4 && len >= 9) {
        current = bytes[at + 2];
        // The list is indexed by interface number. If number 2 comes first, it grows to three
        // entries and the first two stay empty.
        if (bytes[at + 3] == 0 && current >= static_cast<int>(endpoints_.size())) endpoints_.resize(current + 1);
      } else if (type == 5 && len >= 7 && current >= 0 && current < static_cast<int>(endpoints_.size())) {
        // Keeps the endpoint address in descriptor order, which defines the pipe numbers:
        // addresses 0x81 and then 0x02 become pipes 1 and 2.
        endpoints_[current].push_back(bytes[at + 2]);
      }
      at += len;
    }
  }
  ~Zqp_Usbfs_Device() override {
    // Releases what is still claimed before the descriptor those ioctls need is closed.
    for (uint32_t i = 0; i < claimed_.size(); ++i)
      if (claimed_[i]) close_interface(i);
    ::close(fd_);
  }
  uint64_t handle() const override { return handle_; }
  uint16_t release_number() const override { return release_; }
  uint32_t interface_count() override { return static_cast<uint32_t>(endpoints_.size()); }
  int open_interface(uint32_t interface_index) override {
    if (interface_index >= endpoints_.size()) return ZQP_USB_ERROR;
    struct usbdevfs_ioctl command = {};
    command.ifno = static_cast<int>(interface_index);
    // A kernel driver bound to the interface would make the claim below fail with EBUSY, so it is
    // detached first.
    command.ioctl_code = USBDEVFS_DISCONNECT;
    ioctl(fd_, USBDEVFS_IOCTL, &command);  // no driver bound is not an error
    unsigned int number = interface_index;
    if (ioctl(fd_, USBDEVFS_CLAIMINTERFACE, &number) != 0) return code(errno);
    if (claimed_.size() <= interface_index) claimed_.resize(interface_index + 1, false);
    claimed_[interface_index] = true;
    return ZQP_USB_OK;
  }
  int close_interface(uint32_t interface_index) override {
    unsigned int number = interface_index;
    // Cleared before the ioctl, so the destructor does not try a second time when the release
    // fails. The size check is needed because `claimed_` grows only as interfaces are claimed.
    if (interface_index < claimed_.size()) claimed_[interface_index] = false;
    return ioctl(fd_, USBDEVFS_RELEASEINTERFACE, &number) == 0 ? ZQP_USB_OK : code(errno);
  }
  int endpoint_count(uint32_t interface_index, uint32_t *count) override {
    if (interface_index >= endpoints_.size()) return ZQP_USB_ERROR;
    *count = static_cast<uint32_t>(endpoints_[interface_index].size());
    return ZQP_USB_OK;
  }
  int write_pipe(uint32_t interface_index, uint8_t pipe, const uint8_t *data, uint32_t length, uint32_t timeout_ms,
                 uint32_t *done) override {
    return transfer(interface_index, pipe, const_cast<uint8_t *>(data), length, timeout_ms, done);
  }
  int read_pipe(uint32_t interface_index, uint8_t pipe, uint8_t *data, uint32_t length, uint32_t timeout_ms,
                uint32_t *done) override {
    return transfer(interface_index, pipe, data, length, timeout_ms, done);
  }
  int clear_pipe(uint32_t interface_index, uint8_t pipe) override {
    int address = endpoint(interface_index, pipe);
    if (address < 0) return ZQP_USB_ERROR;
    unsigned int ep = static_cast<unsigned int>(address);
    return ioctl(fd_, USBDEVFS_CLEAR_HALT, &ep) == 0 ? ZQP_USB_OK : code(errno);
  }
  int control(uint8_t request_type, uint8_t request, uint16_t value, uint16_t index, uint8_t *data,
              uint16_t length, uint32_t timeout_ms, uint32_t *done) override {
    *done = 0;
    struct usbdevfs_ctrltransfer c = {};
    c.bRequestType = request_type;
    c.bRequest = request;
    c.wValue = value;
    c.wIndex = index;
    c.wLength = length;
    c.timeout = timeout_ms;
    c.data = data;
    int n = ioctl(fd_, USBDEVFS_CONTROL, &c);
    if (n < 0) return code(errno);
    *done = static_cast<uint32_t>(n);
    return ZQP_USB_OK;
  }
  bool gone() const override { return gone_; }

 private:
  // Turns a pipe number into an endpoint address, pipe 1 being the first entry; -1 stands for an
  // unknown interface, pipe 0 or a pipe past the end.
  int endpoint(uint32_t interface_index, uint8_t pipe) const {
    if (interface_index >= endpoints_.size() || pipe == 0 || pipe > endpoints_[interface_index].size()) return -1;
    return endpoints_[interface_index][pipe - 1];
  }
  // Serves both reads and writes: the direction is part of the endpoint address (bit 0x80 set
  // means towards the host), and usbfs takes one non-const pointer for either, hence the cast in
  // write_pipe.
  int transfer(uint32_t interface_index, uint8_t pipe, uint8_t *data, uint32_t length, uint32_t timeout_ms,
               uint32_t *done) {
    *done = 0;
    int address = endpoint(interface_index, pipe);
    if (address < 0) return ZQP_USB_ERROR;
    struct usbdevfs_bulktransfer b = {};
    b.ep = static_cast<unsigned int>(address);
    b.len = length;
    b.timeout = timeout_ms;
    b.data = data;
    int n = ioctl(fd_, USBDEVFS_BULK, &b);
    if (n < 0) return code(errno);
    *done = static_cast<uint32_t>(n);
    return ZQP_USB_OK;
  }
  // Translates errno, and must get it before another call can overwrite it. A stalled endpoint
  // (EPIPE) falls into the general ERROR; clear_pipe is the call that lifts such a halt.
  int code(int error) const {
    if (error == EBUSY) return ZQP_USB_EXCLUSIVE;
    if (error == ETIMEDOUT) return ZQP_USB_TIMEOUT;
    if (error == ENODEV || error == ESHUTDOWN) {
      gone_ = true;
      return ZQP_USB_GONE;
    }
    return ZQP_USB_ERROR;
  }

  int fd_;
  uint64_t handle_;
  uint16_t release_;
  std::vector<std::vector<uint8_t>> endpoints_;
  std::vector<bool> claimed_;
  // Set by `code` once an ioctl reports the device missing, and never reset. Mutable because
  // `code` is const.
  mutable bool gone_ = false;
};

// Lists the kernel's devices; hot-plug is not watched (a watch reports the
// devices present when it starts).
class Zqp_Usbfs_Transport : public ZQP_USB_Transport {
 public:
  std::vector<ZQP_USB_Device_Info> list(uint16_t vendor_id, uint16_t product_id) override {
    std::vector<ZQP_USB_Device_Info> found;
    std::string folder;
    {
      std::lock_guard<std::mutex> guard(zqp_usb_setting_mutex);
      // Copied under the lock so that the slow directory walk runs without it and a change of the
      // setting cannot disturb it.
      folder = zqp_usb_device_folder;
    }
    std::error_code error;
    // With the error code given, a folder that is missing or cannot be opened yields an empty
    // walk, and so an empty list.
    for (auto &entry : std::filesystem::directory_iterator(folder, error)) {
      const auto &path = entry.path();
      // The folder also holds entries for interfaces, such as "1-1:1.0", which have no idVendor
      // file.
      if (!std::filesystem::exists(path / "idVendor", error)) continue;
      if (zqp_usb_read_sysfs_number(path / "idVendor", 16) != vendor_id) continue;
      if (zqp_usb_read_sysfs_number(path / "idProduct", 16) != product_id) continue;
      uint32_t bus = zqp_usb_read_sysfs_number(path / "busnum", 10);
      uint32_t dev = zqp_usb_read_sysfs_number(path / "devnum", 10);
      ZQP_USB_Device_Info info;
      // Packs the bus above the device number, and `open` unpacks it: bus 1, device 5 is 0x10005
      // and leads to /dev/bus/usb/001/005.
      info.handle = (uint64_t(bus) << 16) | dev;
      info.vendor_id = vendor_id;
      info.product_id = product_id;
      info.release_number = static_cast<uint16_t>(zqp_usb_read_sysfs_number(path / "bcdDevice", 16));
      found.push_back(info);
    }
    // Directory order is unspecified; sorting by handle gives a repeatable order by bus, then
    // device.
    std::sort(found.begin(), found.end(), [](auto &a, auto &b) { return a.handle < b.handle; });
    return found;
  }
  int open(uint64_t handle, std::unique_ptr<ZQP_USB_Device> *out) override {
    char path[64];
    snprintf(path, sizeof path, "/dev/bus/usb/%03u/%03u", unsigned((handle >> 16) & 0xFFFF),
             unsigned(handle & 0xFFFF));
    int fd = ::open(path, O_RDWR | O_CLOEXEC);
    // ENOENT means the node has disappeared since the listing, hence GONE. Lack of permission ends
    // up as ERROR.
    if (fd < 0) return errno == EBUSY ? ZQP_USB_EXCLUSIVE : errno == ENOENT ? ZQP_USB_GONE : ZQP_USB_ERROR;
    *out = std::make_unique<Zqp_Usbfs_Device>(fd, handle, 0);
    return ZQP_USB_OK;
  }
  uint64_t add_watch(uint16_t vendor_id, uint16_t product_id, ZQP_USB_Arrived arrived, ZQP_USB_Removed,
                     void *context) override {
    // The callbacks run on the calling thread before the watch number is returned, so `arrived`
    // cannot rely on knowing it.
    for (auto &info : list(vendor_id, product_id))
      if (arrived) arrived(context, info);
    return ++watches_;
  }
  // Nothing to undo: callbacks run only inside add_watch, which has finished by the time its
  // caller has a number to pass here.
  void remove_watch(uint64_t) override {}

 private:
  uint64_t watches_ = 0;
};

}  // namespace

ZQP_USB_Transport *ZQP_usb_transport(void) {
  // Made on first use and never deleted, so the pointer stays valid until the process ends, even
  // during static destruction.
  static Zqp_Usbfs_Transport *system_transport = new Zqp_Usbfs_Transport();
  std::lock_guard<std::mutex> guard(zqp_usb_setting_mutex);
  return zqp_usb_current ? zqp_usb_current : system_transport;
}

// Only the pointer is stored: the caller keeps ownership and must restore the previous transport
// before destroying its own. The answer is null when the system transport was in use, and passing
// that null back restores it.
ZQP_USB_Transport *ZQP_set_usb_transport(ZQP_USB_Transport *transport) {
  std::lock_guard<std::mutex> guard(zqp_usb_setting_mutex);
  ZQP_USB_Transport *previous = zqp_usb_current;
  zqp_usb_current = transport;
  return previous;
}

void ZQP_set_usb_device_folder(const char *path) {
  std::lock_guard<std::mutex> guard(zqp_usb_setting_mutex);
  // The text is copied, so the caller's buffer need not outlive the call. The next listing uses
  // the new folder; one already under way keeps its copy.
  zqp_usb_device_folder = (path && *path) ? path : "/sys/bus/usb/devices";
}
