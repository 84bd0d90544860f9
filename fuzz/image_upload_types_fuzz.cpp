// Fuzzes uploaded image bytes through the image inspector's data-type
// detection (the image decoders with their limits): any bytes give one of
// the known types or 0, and every type has its upload answer (no warning
// only for JPEG, PNG and SVG).
#include "editors/shapes/hke_image_editor.h"

#include <cstdlib>

namespace {

void hke_upload_fuzz_check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  const uint32_t type = HKE_image_data_type_of_bytes(data, uint32_t(size));
  hke_upload_fuzz_check(type <= 6);
  const char *warning = HKE_image_upload_warning(type);
  hke_upload_fuzz_check((warning == nullptr) == (type == 2 || type == 3 || type == 6));
  hke_upload_fuzz_check(HKE_image_data_type_item(type) <= 7);
  return 0;
}
