// The service makers' base: makers whose result is a byte array rather
// than a view (the "file" maker of the server accounts and the "execute"
// maker of posted programs). It answers the maker protocol so that a
// request can make, size and reset it like any maker; whatever it leaves in
// its reply bytes is what the server's delegate sends back.
#pragma once

#include "foundation/core/zq_root.h"
#include "pageview/core/dru_maker_protocol.h"

class DRU_Request_Key_Reader;
class KOF_Bytes;

class DRU_Service_Image_Maker : public ZQ_Root, public DRU_Maker_Protocol {
  ZQ_DECLARE_CLASS(DRU_Service_Image_Maker)

  DRU_Page_View_Request *request = nullptr;      // not owned
  uint32_t expiration = 0;
  KOF_Bytes *reply_bytes = nullptr;              // owned
  DRU_Request_Key_Reader *key_reader = nullptr;  // the request's, not owned

  DRU_Service_Image_Maker *KOF_init() override;
  DRU_Service_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  // Marks the class set up (mode 1).
  static void DRU_set_up_class();

  // Size and expiration of a request mean nothing to a service maker.
  void DRU_begin_request() override {}
  void set_DRU_image_width_height(float, float) override {}
  void set_DRU_image_expiration(uint32_t) override {}
  uint32_t DRU_read_request() override { return 0; }
  KOF_Bytes *DRU_prepared_reply() override { return nullptr; }
  void DRU_take_client_record(NEV_Server_Client_Record *) override {}
  void DRU_render() override {}
  void DRU_finish_render() override {}
  // A text reply (output type 1004) is the reply bytes as they stand.
  void DRU_write_text_output(KOF_String *output) override;
  void DRU_write_redirect_location(KOF_String *location) override;
  uint32_t get_DRU_reply_expiration() override { return expiration; }
  // Empties the reply bytes.
  void DRU_end_request() override;
  KOF_Bytes *get_DRU_reply_bytes() override { return reply_bytes; }

  // Replaces the reply bytes with a text (no line end is added).
  void DRU_reply_text(const char *text);

  DRU_Page_View_Request *get_DRU_request() const { return request; }
  void set_DRU_request(DRU_Page_View_Request *owner) { request = owner; }
  void set_DRU_reply_expiration(uint32_t seconds) { expiration = seconds; }
  void set_DRU_reply_bytes(KOF_Bytes *bytes);
  DRU_Request_Key_Reader *get_DRU_key_reader() const { return key_reader; }

 protected:
  ~DRU_Service_Image_Maker() override;
};

extern "C" {
// The class start-up switches the library start-up runs (1: set up).
void DRU_init_service_image_maker(int32_t mode);
}
