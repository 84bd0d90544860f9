/*
 * Holds one reusable byte array as the reply: a maker fills it, the output calls read it, and
 * ending the request empties it. The request and its key reader are borrowed, while the array is
 * owned and released in the destructor.
 */
#include "pageview/accounts/dru_service_image_maker.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "pageview/core/dru_page_view_request.h"

#include <atomic>
#include <cstring>

ZQ_DEFINE_CLASS(DRU_Service_Image_Maker, ZQ_Root, {}, {})

namespace {
std::atomic<bool> service_maker_set_up{false};
}  // namespace

void DRU_Service_Image_Maker::DRU_set_up_class() { service_maker_set_up = true; }

extern "C" void DRU_init_service_image_maker(int32_t mode) {
  if (mode == 1) DRU_Service_Image_Maker::DRU_set_up_class();
}

DRU_Service_Image_Maker *DRU_Service_Image_Maker::KOF_init() { return init_DRU_with_request(nullptr); }

DRU_Service_Image_Maker *DRU_Service_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  ZQ_Root::KOF_init();
  request = owner;
  expiration = 0;
  // Made only when there is none, so initialising again keeps the array and does not leak it.
  if (!reply_bytes) reply_bytes = (new KOF_Bytes)->KOF_init_with_capacity(128);
  key_reader = owner ? owner->get_DRU_key_reader() : nullptr;
  return this;
}

DRU_Service_Image_Maker::~DRU_Service_Image_Maker() { ZQ_RELEASE(reply_bytes); }

void DRU_Service_Image_Maker::set_DRU_reply_bytes(KOF_Bytes *bytes) { ZQ_assign_retained(reply_bytes, bytes); }

// Appends to what the output already holds; with no output or no reply array it does nothing.
void DRU_Service_Image_Maker::DRU_write_text_output(KOF_String *output) {
  if (!output || !reply_bytes) return;
  output->KOF_append_characters_length(reinterpret_cast<const char *>(reply_bytes->elements), reply_bytes->length);
}

void DRU_Service_Image_Maker::DRU_write_redirect_location(KOF_String *location) {
  // An empty location means that this maker asks for no redirect.
  if (location) location->KOF_remove_all_elements();
}

void DRU_Service_Image_Maker::DRU_end_request() {
  if (reply_bytes) reply_bytes->KOF_remove_all_elements();
}

void DRU_Service_Image_Maker::DRU_reply_text(const char *text) {
  if (!reply_bytes) return;
  reply_bytes->KOF_remove_all_elements();
  // The closing zero is not stored: "ok" gives two bytes. A null text leaves the reply empty.
  if (text) reply_bytes->KOF_bytes_append_elements_count(reinterpret_cast<const uint8_t *>(text), uint32_t(std::strlen(text)));
}
