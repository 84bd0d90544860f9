// The operations every page-view maker answers, in the order the server's
// delegate sends them for one request: chosen (begin), sized, given its
// expiration, asked to read its keys, then to reply, render and write one
// output, and told that the request has ended. Makers that render derive
// from DRU_Image_Maker; the cache and admin makers (and later the file,
// execute and web makers) answer the protocol beside ZQ_Root without it.
//
// Each operation here sends the console's need-to-overload report and
// answers 0 / nil: a maker overrides what it answers.
#pragma once

#include <cstdint>

class DRU_Page_View_Request;
class DRU_Response_Cache;
class KOF_Bytes;
class KOF_String;
class NEV_Server_Client_Record;
class ZQ_Root;

class DRU_Maker_Protocol {
 public:
  // Once, when the request object first needs the maker.
  virtual DRU_Maker_Protocol *init_DRU_with_request(DRU_Page_View_Request *request);
  // The maker has been chosen for a request.
  virtual void DRU_begin_request();
  // Only when the request gave both.
  virtual void set_DRU_image_width_height(float width, float height);
  virtual void set_DRU_image_expiration(uint32_t seconds);
  // Reads the maker's own keys; the processing level (0, 1 or 2).
  virtual uint32_t DRU_read_request();
  // A reply to send as it is, or nil.
  virtual KOF_Bytes *DRU_prepared_reply();
  virtual void DRU_take_client_record(NEV_Server_Client_Record *record);
  virtual void DRU_render();
  // One output by the request's output type; each fills the string.
  virtual void DRU_write_text_output(KOF_String *output);
  virtual void DRU_write_pdf_output(KOF_String *output);
  virtual void DRU_write_svg_output(KOF_String *output);
  virtual void DRU_write_html_output(KOF_String *output);
  virtual void DRU_write_raw_output(KOF_String *output);
  virtual void DRU_write_document_output(KOF_String *output);
  virtual void DRU_write_definition_output(KOF_String *output);
  virtual uint8_t DRU_export_to_builder();
  virtual void DRU_write_redirect_location(KOF_String *location);
  virtual void DRU_finish_render();
  virtual uint32_t get_DRU_reply_expiration();
  // After the reply has gone.
  virtual void DRU_end_request();
  // The cache and admin makers' work, with the server's response cache
  // (nil when cache requests are not permitted).
  virtual void DRU_perform_with_cache(DRU_Response_Cache *cache);
  // The service makers' (file and execute) output bytes, not owned by the
  // caller; nil when none.
  virtual KOF_Bytes *get_DRU_reply_bytes();
  // The image the maker encoded itself for the request's image output type
  // (not owned by the caller); nil (the default) lets the server's renderer
  // draw the shown view.
  virtual KOF_Bytes *DRU_encoded_image();

  // The object behind the protocol (every maker is a ZQ_Root).
  ZQ_Root *DRU_maker_object();
  // The protocol of an object, nil when it answers none.
  static DRU_Maker_Protocol *DRU_protocol_of(ZQ_Root *object);

 protected:
  virtual ~DRU_Maker_Protocol() = default;
  // The need-to-overload report for one of the operations above.
  void DRU_report_need_to_overload(const char *selector);
};
