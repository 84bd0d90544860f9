/*
 * Answers a page-view request from the response cache instead of drawing. DRU_read_request takes
 * the session and request names, DRU_perform_with_cache hands them to the cache and keeps what
 * comes back, and DRU_end_request clears them again. The read must come before the perform, since
 * the fetch uses whatever names the fields hold at that moment.
 */
#include "pageview/cache/dru_cache_image_maker.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/core/zq_method.h"
#include "pageview/cache/dru_response_cache.h"
#include "pageview/core/dru_page_view_request.h"

namespace {

constexpr uint32_t k_cache_maker_expiration = 86400;


}  // namespace

ZQ_DEFINE_CLASS(DRU_Cache_Image_Maker, ZQ_Root, {}, {})

DRU_Cache_Image_Maker *DRU_Cache_Image_Maker::KOF_init() { return init_DRU_with_request(nullptr); }

DRU_Cache_Image_Maker *DRU_Cache_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  ZQ_Root::KOF_init();
  request = owner;
  key_reader = owner ? owner->get_DRU_key_reader() : nullptr;
  // The per-request fields get their starting values from the same reset that ends a request, so
  // both places stay in step.
  DRU_end_request();
  return this;
}

DRU_Cache_Image_Maker::~DRU_Cache_Image_Maker() { ZQ_RELEASE(stored_reply); }

void DRU_Cache_Image_Maker::DRU_begin_request() {}

void DRU_Cache_Image_Maker::set_DRU_image_width_height(float width, float height) {
  image_width = width;
  image_height = height;
  is_default_size = 1;
}

void DRU_Cache_Image_Maker::set_DRU_image_expiration(uint32_t) { reply_expiration = k_cache_maker_expiration; }

uint32_t DRU_Cache_Image_Maker::DRU_read_request() {
  cache_session_name = request ? request->get_DRU_session_name() : nullptr;
  cache_request_name = request ? request->get_DRU_request_name() : nullptr;
  return 2;
}

KOF_Bytes *DRU_Cache_Image_Maker::DRU_prepared_reply() { return nullptr; }
void DRU_Cache_Image_Maker::DRU_take_client_record(NEV_Server_Client_Record *) {}
void DRU_Cache_Image_Maker::DRU_render() {}
void DRU_Cache_Image_Maker::DRU_finish_render() {}

void DRU_Cache_Image_Maker::set_DRU_stored_reply(KOF_Bytes *bytes) { ZQ_assign_retained(stored_reply, bytes); }

void DRU_Cache_Image_Maker::DRU_perform_with_cache(DRU_Response_Cache *cache) {
  // The old reply and code go before the null check, so a missing cache leaves neither behind. The
  // fetch may block for as long as the cache's limits allow; its result is a copy this maker
  // already owns, hence no retain.
  ZQ_RELEASE(stored_reply);
  content_type_code = 0;
  if (!cache) return;
  stored_reply = cache->DRU_fetch_reply_for_session_request_content_type(cache_session_name, cache_request_name,
                                                                         &content_type_code);
}

void DRU_Cache_Image_Maker::DRU_end_request() {
  image_width = image_height = 0;
  is_default_size = 1;
  reply_expiration = k_cache_maker_expiration;
  cache_session_name = cache_request_name = nullptr;
  ZQ_RELEASE(stored_reply);
  content_type_code = 0;
}
