// Fuzzes the chart-code client's reading of a reply: the body is found by
// its Content-Length only inside the bytes received, and image decoding of
// that body reads only those bytes.
#include "net/client/qc_client_exchange.h"
#include "net/client/qc_image.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  uint32_t offset = 0, length = 0;
  uint32_t status = QC_reply_body_range(data, uint32_t(size), &offset, &length);
  if (status == QC_REPLY_BODY_FOUND) {
    if (uint64_t(offset) + length > size) abort();
    if (QC_Image *image = QC_decode_image(data + offset, length)) {
      if (image->width <= 0 || image->height <= 0) abort();
      image->KOF_release();
    }
  } else if (offset != 0 || length != 0) {
    abort();
  }
  // The whole input read as an image too.
  if (QC_Image *image = QC_decode_image(data, uint32_t(size))) image->KOF_release();
  return 0;
}
