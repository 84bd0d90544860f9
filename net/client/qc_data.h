// A growable run of bytes the query builders hand out: a plain C++ value
// outside the object model; whoever receives one deletes it.
#pragma once

#include <stdint.h>

class QC_Data {
 public:
  QC_Data() = default;
  explicit QC_Data(uint32_t capacity);
  ~QC_Data();
  QC_Data(const QC_Data &) = delete;
  QC_Data &operator=(const QC_Data &) = delete;

  const uint8_t *bytes() const { return bytes_; }
  uint32_t length() const { return length_; }
  uint32_t capacity() const { return capacity_; }

  // Appends; false (nothing appended) when the bytes would pass 4 GiB or
  // memory runs out.
  bool append(const void *bytes, uint32_t count);
  bool append_text(const char *text);
  bool append_uint32(uint32_t value);
  // Room for at least that many bytes in all; false when it cannot grow.
  bool reserve(uint32_t capacity);
  void remove_all() { length_ = 0; }

 private:
  uint8_t *bytes_ = nullptr;
  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
};
