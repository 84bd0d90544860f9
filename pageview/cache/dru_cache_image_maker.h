// The "cache" maker: fetches a stored reply from the server's response
// cache by the request's session and request names. It answers the maker
// protocol itself (it renders nothing); the fetched reply is a complete
// HTTP response the delegate sends as it is.
#pragma once

#include "foundation/core/zq_root.h"
#include "pageview/core/dru_maker_protocol.h"

class DRU_Request_Key_Reader;

class DRU_Cache_Image_Maker : public ZQ_Root, public DRU_Maker_Protocol {
  ZQ_DECLARE_CLASS(DRU_Cache_Image_Maker)

  DRU_Page_View_Request *request = nullptr;      // not owned
  DRU_Request_Key_Reader *key_reader = nullptr;  // not owned
  // The request's texts (not owned, valid for one request).
  KOF_String *cache_session_name = nullptr;
  KOF_String *cache_request_name = nullptr;
  float image_width = 0;
  float image_height = 0;
  uint8_t is_default_size = 1;
  // Always a day.
  uint32_t reply_expiration = 86400;
  // The fetched reply (owned until the request ends) and its content type.
  KOF_Bytes *stored_reply = nullptr;
  uint32_t content_type_code = 0;

  DRU_Cache_Image_Maker *KOF_init() override;
  DRU_Cache_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  void DRU_begin_request() override;
  // Kept as given (no limits); the default-size flag is set.
  void set_DRU_image_width_height(float width, float height) override;
  // Ignored: a day.
  void set_DRU_image_expiration(uint32_t seconds) override;
  // Takes the request's session and request names; 2.
  uint32_t DRU_read_request() override;
  KOF_Bytes *DRU_prepared_reply() override;
  void DRU_take_client_record(NEV_Server_Client_Record *record) override;
  void DRU_render() override;
  void DRU_finish_render() override;
  uint32_t get_DRU_reply_expiration() override { return reply_expiration; }
  // Fetches the reply of the names (none when there is no cache).
  void DRU_perform_with_cache(DRU_Response_Cache *cache) override;
  void DRU_end_request() override;

  DRU_Page_View_Request *get_DRU_request() const { return request; }
  void set_DRU_request(DRU_Page_View_Request *owner) { request = owner; }
  KOF_String *get_DRU_cache_session_name() const { return cache_session_name; }
  void set_DRU_cache_session_name(KOF_String *name) { cache_session_name = name; }
  KOF_String *get_DRU_cache_request_name() const { return cache_request_name; }
  void set_DRU_cache_request_name(KOF_String *name) { cache_request_name = name; }
  float get_DRU_image_width() const { return image_width; }
  float get_DRU_image_height() const { return image_height; }
  uint8_t get_DRU_is_default_size() const { return is_default_size; }
  KOF_Bytes *get_DRU_stored_reply() const { return stored_reply; }
  // Retains the bytes.
  void set_DRU_stored_reply(KOF_Bytes *bytes);
  uint32_t get_DRU_content_type_code() const { return content_type_code; }
  void set_DRU_content_type_code(uint32_t code) { content_type_code = code; }
  DRU_Request_Key_Reader *get_DRU_key_reader() const { return key_reader; }

 protected:
  ~DRU_Cache_Image_Maker() override;
};
