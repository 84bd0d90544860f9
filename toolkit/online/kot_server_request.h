// Request builders for a page-view server: the endpoint's address and a
// list of named fields laid out as a query string (GET) or as a multipart
// form body (POST), exactly as the server reads them.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Bytes;

// Request kinds of the page-view builder.
enum KOT_Request_Kind : uint32_t {
  KOT_REQUEST_NONE = 0,       // fields are only counted
  KOT_REQUEST_MULTIPART = 1,  // POST with a multipart form body
  KOT_REQUEST_QUERY = 2,      // GET with a query string
};

// The multipart boundary the server expects.
extern "C" const char KOT_multipart_boundary[];

// The abstract builder: keeps the field count; every operation does nothing.
class KOT_Server_Request : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Server_Request)

  uint32_t field_count = 0;

  virtual void KOT_begin_body(uint32_t kind);
  virtual void KOT_end_body();
  virtual void KOT_add_field_string(KOF_C_String name, KOF_String *value);
  virtual void KOT_add_field_value(KOF_C_String name, KOF_C_String value);
  virtual void KOT_add_field_characters_length(KOF_C_String name, const char *characters, uint32_t length);
  virtual void KOT_add_field_unsigned(KOF_C_String name, uint32_t value);
  virtual void KOT_add_field_double(KOF_C_String name, double value);
  virtual void KOT_add_file_field_string(KOF_C_String name, KOF_String *value);
  virtual void KOT_add_file_field_bytes(KOF_C_String name, KOF_Bytes *value);
  virtual void KOT_add_file_field_bytes_length(KOF_C_String name, const uint8_t *bytes, uint32_t length);
  // Bytes sent as one packet by builders with a binary payload; nil here.
  virtual KOF_String *get_KOT_payload();
  uint32_t get_KOT_field_count() const { return field_count; }
};

class KOT_Page_View_Server_Request : public KOT_Server_Request {
  ZQ_DECLARE_CLASS(KOT_Page_View_Server_Request)

  uint32_t request_kind = KOT_REQUEST_QUERY;
  KOF_String *address = nullptr;        // owned; the endpoint without query
  KOF_String *body = nullptr;           // owned; multipart body, or the whole query address
  KOF_String *escape_buffer = nullptr;  // owned

  KOT_Page_View_Server_Request *KOF_init() override;

  // Starts a new request of the kind, with the standard fields
  // "dru_version" = "1" and "image_output_type" = "1010".
  void KOT_begin_body(uint32_t kind) override;
  // Multipart: appends the closing delimiter.
  void KOT_end_body() override;
  void KOT_add_field_string(KOF_C_String name, KOF_String *value) override;
  void KOT_add_field_value(KOF_C_String name, KOF_C_String value) override;
  void KOT_add_field_characters_length(KOF_C_String name, const char *characters,
                                       uint32_t length) override;
  void KOT_add_field_unsigned(KOF_C_String name, uint32_t value) override;
  void KOT_add_field_double(KOF_C_String name, double value) override;
  void KOT_add_file_field_string(KOF_C_String name, KOF_String *value) override;
  void KOT_add_file_field_bytes(KOF_C_String name, KOF_Bytes *value) override;
  void KOT_add_file_field_bytes_length(KOF_C_String name, const uint8_t *bytes,
                                       uint32_t length) override;

  uint32_t get_KOT_request_kind() const { return request_kind; }
  void set_KOT_request_kind(uint32_t kind) { request_kind = kind; }
  KOF_String *get_KOT_address() const { return address; }
  KOF_String *get_KOT_body() const { return body; }

 protected:
  ~KOT_Page_View_Server_Request() override;

 private:
  // Appends one field in the layout of the current kind; `is_file` picks
  // the multipart part type.
  void add_field(KOF_C_String name, const char *value, uint32_t value_length, bool is_file);
  void append_escaped(const char *text, uint32_t length);
};

extern "C" {
// Appends the text with the query escape table applied (each byte alone).
void KOT_append_query_escaped(KOF_String *target, const char *text, uint32_t length);
}
