// The HTTP/1.1 response of the page-view server: status line, header lines
// (each ending in CR LF), a blank line and the body, built into a byte
// string from a handful of settings.
#pragma once

#include "foundation/core/zq_root.h"

#include <string>
#include <string_view>

class KOF_Bytes;

// Content-Type codes.
enum NEV_Content_Type : uint32_t {
  NEV_CONTENT_NONE = 0,
  NEV_CONTENT_PNG = 1,
  NEV_CONTENT_PDF = 2,
  NEV_CONTENT_HTML = 3,
  NEV_CONTENT_JPEG = 4,
  NEV_CONTENT_PLAIN_TEXT = 5,
  NEV_CONTENT_DEFINITION = 6,
  NEV_CONTENT_GIF = 7,
  NEV_CONTENT_SVG = 8,
  NEV_CONTENT_XHTML = 9,
  NEV_CONTENT_APPLICATION_HTML = 10,
  NEV_CONTENT_OCTET_STREAM = 11,
  NEV_CONTENT_TIFF = 12,
  NEV_CONTENT_VIEW_MASTER = 13
};

enum NEV_Content_Encoding : uint32_t {
  NEV_ENCODING_IDENTITY = 0,
  NEV_ENCODING_DEFLATE = 1
};

enum NEV_HTTP_Status : uint32_t {
  NEV_STATUS_OK = 200,
  NEV_STATUS_NO_CONTENT = 204,
  NEV_STATUS_SEE_OTHER = 303,
  NEV_STATUS_BAD_REQUEST = 400,
  NEV_STATUS_FORBIDDEN = 403,
  NEV_STATUS_NOT_FOUND = 404,
  NEV_STATUS_INTERNAL_ERROR = 500,
  NEV_STATUS_SERVICE_UNAVAILABLE = 503
};

// Whether the head of an HTTP request (its request line and header lines,
// up to the blank line) accepts a deflated body: one of its Accept-Encoding
// lines names "deflate", or "*" without refusing "deflate", at a quality
// above 0. A head without the line accepts only the plain bytes.
extern "C" uint8_t NEV_head_accepts_deflate(const char *head, uint32_t length);
// The value of the cookie `name` that the head's "Cookie" lines carry (the
// first one of that name), "" when none does.
std::string NEV_head_cookie(const char *head, uint32_t length, std::string_view name);
// The host the head's "Host" line names, without its port: a name of
// letters, digits, "-" and "." or an IPv6 address in brackets ("[::1]"),
// "" when the head has no such line or the line names no such host.
std::string NEV_head_host(const char *head, uint32_t length);

class NEV_HTTP_Response_Header : public ZQ_Root {
  ZQ_DECLARE_CLASS(NEV_HTTP_Response_Header)

  uint32_t no_cache = 0;
  uint32_t content_type = NEV_CONTENT_NONE;
  uint32_t content_encoding = NEV_ENCODING_IDENTITY;
  // 3 (headers only) leaves out Content-Length and the body.
  int32_t method_code = 0;
  uint32_t expiration_seconds = 0;
  uint32_t status = NEV_STATUS_OK;
  uint32_t keep_alive_timeout = 5;
  uint32_t keep_alive_maximum = 1000;
  // 1: the server closes the connection after this reply ("Connection:
  // close" in place of the keep-alive lines).
  uint32_t closes_connection = 0;
  // 1: an error reply, which carries no Expires line (nothing to keep).
  uint32_t is_error_reply = 0;
  // Above 0: a "Retry-After" line of that many seconds.
  uint32_t retry_after_seconds = 0;
  // Owned by the caller.
  const uint8_t *body = nullptr;
  uint32_t body_length = 0;
  // Receives the response (retained).
  KOF_Bytes *output = nullptr;
  // Target of a 303 reply; the caller writes into it.
  KOF_String *location = nullptr;
  // Not empty: the file name (UTF-8) a browser saves the body as, written
  // as "Content-Disposition: attachment; filename="<name>";
  // filename*=UTF-8''<name>": the quoted name keeps printable ASCII, with
  // every other character (a UTF-8 sequence counted as one) and the quote,
  // backslash and slash as "_"; the second form keeps the UTF-8 name,
  // escaped by bytes ("%" and two hexadecimal digits) but for letters,
  // digits and "!#$&+-.^_`|~", control characters and the slashes first
  // made "_". Nothing of the name can end the line or the parameter. The
  // caller writes into it.
  KOF_String *attachment_name = nullptr;
  // Not empty: a "Set-Cookie: <value>" line (not written when the value
  // holds a line end). The caller writes into it.
  KOF_String *cookie = nullptr;

  NEV_HTTP_Response_Header *KOF_init() override;

  // Replaces the output's contents with the response.
  void NEV_build_response();

  // The Content-Type line's text of a code; nil for codes without one.
  static const char *NEV_content_type_text(uint32_t code);

  uint32_t get_NEV_no_cache() const { return no_cache; }
  void set_NEV_no_cache(uint32_t value) { no_cache = value; }
  uint32_t get_NEV_content_type() const { return content_type; }
  void set_NEV_content_type(uint32_t value) { content_type = value; }
  uint32_t get_NEV_content_encoding() const { return content_encoding; }
  void set_NEV_content_encoding(uint32_t value) { content_encoding = value; }
  int32_t get_NEV_method_code() const { return method_code; }
  void set_NEV_method_code(int32_t value) { method_code = value; }
  uint32_t get_NEV_expiration_seconds() const { return expiration_seconds; }
  void set_NEV_expiration_seconds(uint32_t value) { expiration_seconds = value; }
  uint32_t get_NEV_status() const { return status; }
  void set_NEV_status(uint32_t value) { status = value; }
  uint32_t get_NEV_keep_alive_timeout() const { return keep_alive_timeout; }
  void set_NEV_keep_alive_timeout(uint32_t value) { keep_alive_timeout = value; }
  uint32_t get_NEV_keep_alive_maximum() const { return keep_alive_maximum; }
  void set_NEV_keep_alive_maximum(uint32_t value) { keep_alive_maximum = value; }
  uint32_t get_NEV_closes_connection() const { return closes_connection; }
  void set_NEV_closes_connection(uint32_t value) { closes_connection = value; }
  uint32_t get_NEV_is_error_reply() const { return is_error_reply; }
  void set_NEV_is_error_reply(uint32_t value) { is_error_reply = value; }
  uint32_t get_NEV_retry_after_seconds() const { return retry_after_seconds; }
  void set_NEV_retry_after_seconds(uint32_t value) { retry_after_seconds = value; }
  const uint8_t *get_NEV_body() const { return body; }
  void set_NEV_body(const uint8_t *bytes) { body = bytes; }
  uint32_t get_NEV_body_length() const { return body_length; }
  void set_NEV_body_length(uint32_t length) { body_length = length; }
  KOF_Bytes *get_NEV_output() const { return output; }
  void set_NEV_output(KOF_Bytes *bytes);
  KOF_String *get_NEV_location() const { return location; }
  KOF_String *get_NEV_attachment_name() const { return attachment_name; }
  KOF_String *get_NEV_cookie() const { return cookie; }

 protected:
  ~NEV_HTTP_Response_Header() override;
};
