// The system USB transport over a folder laid out as the kernel's device
// folder, and the fake transport's plugging, claims and reads.
#include "platform/usb/zqp_usb.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {
// Ends the text with a newline, as the kernel's own attribute files do. The folder must already
// exist, because opening the stream creates the file but no folders.
void zqp_usb_test_write(const std::filesystem::path &path, const char *text) {
  std::ofstream out(path);
  out << text << "\n";
}
}  // namespace

TEST(Usb_Transport, SystemListsTheKernelsDevicesOfAVendorAndProduct) {
  char pattern[] = "/tmp/zqp_usb_test_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path root(pattern);
  const struct {
    const char *name, *vendor, *product, *bus, *dev, *release;
  } devices[] = {{"1-2", "0cd5", "0001", "1", "7", "0102"},
                 {"3-1", "0cd5", "0001", "3", "2", "0100"},
                 {"1-3", "0cd5", "0009", "1", "8", "0100"}};
  for (const auto &d : devices) {
    std::filesystem::create_directories(root / d.name);
    zqp_usb_test_write(root / d.name / "idVendor", d.vendor);
    zqp_usb_test_write(root / d.name / "idProduct", d.product);
    zqp_usb_test_write(root / d.name / "busnum", d.bus);
    zqp_usb_test_write(root / d.name / "devnum", d.dev);
    zqp_usb_test_write(root / d.name / "bcdDevice", d.release);
  }
  // This folder holds no idVendor or idProduct, so the listing has to pass over it.
  std::filesystem::create_directories(root / "1-2:1.0");  // an interface folder
  ZQP_set_usb_device_folder(root.c_str());
  auto found = ZQP_usb_transport()->list(0x0CD5, 1);
  ZQP_set_usb_device_folder((root / "missing").c_str());
  auto none = ZQP_usb_transport()->list(0x0CD5, 1);
  // Both listings are done by now. The override and the folder are undone before the first check,
  // since a failing ASSERT returns at once and would skip them.
  ZQP_set_usb_device_folder(nullptr);
  std::filesystem::remove_all(root);
  // An ASSERT, because the lines below index the list.
  ASSERT_EQ(found.size(), 2u);
  // The bus goes above bit 16 and the device number below: bus 1, device 7 gives 65536 + 7 =
  // 65543.
  EXPECT_EQ(found[0].handle, (1u << 16) | 7u);
  EXPECT_EQ(found[0].release_number, 0x0102);
  EXPECT_EQ(found[1].handle, (3u << 16) | 2u);
  EXPECT_TRUE(none.empty());
}

TEST(Usb_Transport, FakeDevicesClaimReadAndGoAway) {
  ZQP_Fake_USB_Transport fake;
  ZQP_Fake_USB_Transport::Device_Setup setup;
  setup.vendor_id = 1;
  setup.product_id = 2;
  setup.reads_wait = false;
  const uint64_t handle = fake.plug(setup);
  std::unique_ptr<ZQP_USB_Device> device, second;
  ASSERT_EQ(fake.open(handle, &device), ZQP_USB_OK);
  // One device object at a time: the first open still holds the handle.
  EXPECT_EQ(fake.open(handle, &second), ZQP_USB_EXCLUSIVE);
  uint8_t bytes[8] = {};
  uint32_t done = 0;
  EXPECT_EQ(device->read_pipe(0, 1, bytes, 8, 10, &done), ZQP_USB_ERROR);  // not claimed
  ASSERT_EQ(device->open_interface(0), ZQP_USB_OK);
  EXPECT_EQ(device->open_interface(0), ZQP_USB_EXCLUSIVE);
  // The interface is claimed but no reply is queued, and with reads_wait off that shows as a
  // timeout.
  EXPECT_EQ(device->read_pipe(0, 1, bytes, 8, 10, &done), ZQP_USB_TIMEOUT);
  fake.queue_reply(handle, 0, 1, {1, 2, 3});
  ASSERT_EQ(device->read_pipe(0, 1, bytes, 8, 10, &done), ZQP_USB_OK);
  // A reply shorter than the buffer is a success, and done tells its length: 3 of 8 bytes.
  EXPECT_EQ(done, 3u);
  EXPECT_EQ(device->write_pipe(0, 3, bytes, 8, 10, &done), ZQP_USB_ERROR);  // no such endpoint
  fake.unplug(handle);
  EXPECT_TRUE(device->gone());
  EXPECT_EQ(device->read_pipe(0, 1, bytes, 8, 10, &done), ZQP_USB_GONE);
  EXPECT_TRUE(fake.list(1, 2).empty());
}
