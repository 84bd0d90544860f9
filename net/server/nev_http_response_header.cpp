/*
 * Writes the head and body of an HTTP reply into a byte buffer, and reads three fields out of a
 * request's head. A reply object starts from the defaults of KOF_init, has its fields and output
 * set from outside, and is then turned into bytes by NEV_build_response in one pass: status line,
 * header lines, blank line, body. The request readers are free functions that do not touch the
 * reply object. They share one line splitter, head_field_values, which hands them views into the
 * caller's head, and they copy out whatever they return.
 */
#include "net/server/nev_http_response_header.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/base/kof_c_locale.h"
#include "foundation/core/zq_method.h"
#include "net/server/nev_request_input_string.h"

#include <time.h>

#include <cctype>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// Content-Type lines by code, 1 to 13.
const char *const k_content_types[] = {
    nullptr,
    "Content-Type: image/png",
    "Content-Type: application/pdf",
    "Content-Type: text/html",
    "Content-Type: image/jpeg",
    "Content-Type: text/plain",
    "Content-Type: application/zqidefinition",
    "Content-Type: image/gif",
    "Content-Type: image/svg+xml",
    "Content-Type: application/xhtml+xml",
    "Content-Type: application/html",
    "Content-Type: application/octet-stream",
    "Content-Type: image/tiff",
    "Content-Type: application/zqiviewmaster",
};

// Standard reason phrases of the statuses written with their own code.
struct Reason {
  uint32_t code;
  const char *phrase;
};
// Searched from end to end for each reply. A code that is missing here still goes out under its
// own number, with a general phrase for its class.
const Reason k_reasons[] = {
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {204, "No Content"},
    {206, "Partial Content"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {413, "Content Too Large"},
    {414, "URI Too Long"},
    {415, "Unsupported Media Type"},
    {429, "Too Many Requests"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
};

// Appends exactly `length` bytes and no terminator, so pieces written one after another join into
// one line.
void append(KOF_Bytes *out, const char *text, size_t length) {
  out->KOF_bytes_append_elements_count(reinterpret_cast<const uint8_t *>(text), uint32_t(length));
}

void append(KOF_Bytes *out, const char *text) { append(out, text, std::strlen(text)); }

// Every header line, and the blank line that ends the head, ends in CR LF.
void end_line(KOF_Bytes *out) { append(out, "\r\n", 2); }

void append_line(KOF_Bytes *out, const char *text) {
  append(out, text);
  end_line(out);
}

void append_unsigned(KOF_Bytes *out, uint64_t value) {
  // The largest 64-bit value has 20 digits, so 24 characters are enough. to_chars writes no
  // terminator, which is why the length comes from the returned end pointer.
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  append(out, digits, size_t(result.ptr - digits));
}

// "%a, %d %b %Y %H:%M:%S GMT" with English names whatever the locale.
void append_http_date(KOF_Bytes *out, time_t when) {
  struct tm fields;
  char text[64];
  // A time that cannot be turned into calendar fields adds nothing. gmtime_r fills the local
  // struct, so threads that build replies at once do not share a result.
  if (!gmtime_r(&when, &fields)) return;
  size_t n = strftime_l(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &fields, KOF_c_locale());
  append(out, text, n);
}

// A location that could end the header line early is not written.
bool usable_location(const KOF_String *location) {
  // Also used for the cookie text. A carriage return or line feed inside the value would start a
  // header line of its own, and two line ends in a row would close the head.
  if (!location || location->length == 0) return false;
  for (uint32_t i = 0; i < location->length; ++i) {
    char c = location->characters[i];
    if (c == '\r' || c == '\n' || c == 0) return false;
  }
  return true;
}

void append_status_line(KOF_Bytes *out, uint32_t status, const KOF_String *location) {
  if (status == NEV_STATUS_SEE_OTHER) {
    // A redirect without a usable target would leave the client nowhere to go, so it is answered
    // as 404 instead.
    if (!usable_location(location)) {
      append_line(out, "HTTP/1.1 404 Not Found");
      return;
    }
    append_line(out, "HTTP/1.1 303 See Other");
    append(out, "Location: ");
    append(out, location->characters, location->length);
    end_line(out);
    return;
  }
  const char *phrase = nullptr;
  for (const Reason &reason : k_reasons)
    if (reason.code == status) phrase = reason.phrase;
  // For example, 418 is written as "418 Client Error" and 599 as "599 Server Error", while 99 and
  // 600 belong to no class and become a plain 500.
  if (!phrase) {
    // A code outside the table keeps its class: an unknown failure is never "200 OK".
    if (status < 100 || status > 599) {
      append_line(out, "HTTP/1.1 500 Internal Server Error");
      return;
    }
    phrase = status >= 500 ? "Server Error" : status >= 400 ? "Client Error" : status >= 300 ? "Redirection"
             : status >= 200                                                                 ? "Success"
                                                                                             : "Informational";
  }
  append(out, "HTTP/1.1 ");
  append_unsigned(out, status);
  append(out, " ");
  append_line(out, phrase);
}

// The casts to unsigned char matter: tolower is undefined for negative values, which a plain char
// above 0x7F may have.
bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Answers a view into the same characters, so the result is valid only as long as the text passed
// in.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The quality of one coding of an Accept-Encoding list ("gzip;q=0.5"):
// its name into `name`, 1 without a "q" parameter, 0 for one that does not
// read as a number.
double coding_quality(std::string_view item, std::string_view *name) {
  const size_t semicolon = item.find(';');
  *name = trimmed(item.substr(0, semicolon));
  if (semicolon == std::string_view::npos) return 1;
  std::string_view parameters = item.substr(semicolon + 1);
  while (!parameters.empty()) {
    const size_t next = parameters.find(';');
    const std::string_view parameter = trimmed(parameters.substr(0, next));
    // Moved on before the name is tested, so that `continue` goes to the next parameter. In
    // "gzip;level=1;q=0.5" the level is passed over and 0.5 is read.
    parameters = next == std::string_view::npos ? std::string_view() : parameters.substr(next + 1);
    const size_t equals = parameter.find('=');
    if (equals == std::string_view::npos || !same_letters(trimmed(parameter.substr(0, equals)), "q")) continue;
    const std::string_view value = trimmed(parameter.substr(equals + 1));
    double quality = 0;
    const auto read = std::from_chars(value.data(), value.data() + value.size(), quality);
    // The whole value must be read as a number: "0.5x" counts as 0, as do negative values and
    // "nan". Values above 1 are not capped, which is enough for a caller that only asks whether
    // the quality is above 0.
    return read.ec == std::errc() && read.ptr == value.data() + value.size() && quality > 0 ? quality : 0;
  }
  return 1;
}

// The value of the "Content-Disposition" line of an attachment's name
// (see the header's attachment name).
std::string content_disposition_value(std::string_view name) {
  static constexpr char hex[] = "0123456789ABCDEF";
  // Marks that may stand unescaped in the encoded name. The apostrophe is not among them because
  // it separates the parts of the value, nor is the percent sign, which begins an escape.
  static constexpr std::string_view kept_marks = "!#$&+-.^_`|~";
  // Two forms of one name: a plain one for clients that read only `filename`, and a
  // percent-encoded one that keeps every character the loop has not replaced. The name a/b"é.txt
  // gives a_b__.txt and a_b%22%C3%A9.txt. The bytes are labelled UTF-8, so the name must already
  // be in it.
  std::string quoted, encoded;
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    // Control characters and the path separators name no file.
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') c = '_';
    if (c >= 0x80) {
      // One "_" for each character (not for the bytes that continue it).
      if ((c & 0xC0) != 0x80) quoted += '_';
    } else {
      quoted += c == '"' ? '_' : char(c);
    }
    // The test against 0x80 keeps bytes above ASCII escaped even where the current locale counts
    // them as letters.
    if (std::isalnum(c) && c < 0x80) {
      encoded += char(c);
    } else if (kept_marks.find(char(c)) != std::string_view::npos) {
      encoded += char(c);
    } else {
      encoded += '%';
      encoded += hex[c >> 4];
      encoded += hex[c & 0x0F];
    }
  }
  return "attachment; filename=\"" + quoted + "\"; filename*=UTF-8''" + encoded;
}

}  // namespace

namespace {

// Calls `take` with the value of each header line of the head named
// `field` (any case), in order, until it answers true. The request line
// comes first; the head ends at its blank line.
template <class Take>
void head_field_values(const char *head, uint32_t length, std::string_view field, Take take) {
  // Only views are made here, so `head` must not be null; the callers test that first.
  std::string_view rest(head, length);
  bool first = true;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // Lines may end in CR LF or in LF alone.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      first = false;
      continue;
    }
    // Stops at the blank line, so that body text which looks like a header is not taken for one.
    if (line.empty()) break;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || !same_letters(trimmed(line.substr(0, colon)), field)) continue;
    // The value is passed as it stands after the colon, spaces included; trimming is left to
    // `take`.
    if (take(line.substr(colon + 1))) return;
  }
}

}  // namespace

extern "C" uint8_t NEV_head_accepts_deflate(const char *head, uint32_t length) {
  if (!head) return 0;
  // A coding named outright outweighs "*", so the two are recorded apart. "gzip, *;q=0.5" accepts
  // deflate through the star, but "deflate;q=0, *" refuses it. A head without the field also
  // answers 0.
  bool deflate_named = false, deflate_accepted = false, any_accepted = false;
  head_field_values(head, length, "Accept-Encoding", [&](std::string_view list) {
    while (!list.empty()) {
      const size_t comma = list.find(',');
      std::string_view name;
      const double quality = coding_quality(list.substr(0, comma), &name);
      list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
      if (same_letters(name, "deflate")) {
        deflate_named = true;
        deflate_accepted = deflate_accepted || quality > 0;
      } else if (name == "*") {
        any_accepted = any_accepted || quality > 0;
      }
    }
    // Answering false keeps the search going, so a list spread over several Accept-Encoding lines
    // is read as one.
    return false;
  });
  return deflate_accepted || (any_accepted && !deflate_named);
}

// The name is matched with its case, and the first match wins. A missing cookie and one with an
// empty value both answer an empty string.
std::string NEV_head_cookie(const char *head, uint32_t length, std::string_view name) {
  if (!head || name.empty()) return std::string();
  std::string value;
  head_field_values(head, length, "Cookie", [&](std::string_view pairs) {
    while (!pairs.empty()) {
      const size_t semicolon = pairs.find(';');
      const std::string_view pair = trimmed(pairs.substr(0, semicolon));
      pairs = semicolon == std::string_view::npos ? std::string_view() : pairs.substr(semicolon + 1);
      // Split at the first "=", so a value may contain more of them: "b=x=y" gives "x=y" for "b".
      const size_t equals = pair.find('=');
      if (equals != std::string_view::npos && trimmed(pair.substr(0, equals)) == name) {
        value = std::string(trimmed(pair.substr(equals + 1)));
        return true;
      }
    }
    return false;
  });
  return value;
}

// Answers the host without its port, and an empty string when the field is missing or malformed.
// "example.com:8080" gives "example.com", and "[::1]:8080" gives "[::1]" with its brackets. Each
// path of the callback answers true, so only the first Host line counts, even when it is rejected.
std::string NEV_head_host(const char *head, uint32_t length) {
  if (!head) return std::string();
  std::string host;
  head_field_values(head, length, "Host", [&](std::string_view value) {
    value = trimmed(value);
    std::string_view name = value;
    std::string_view port;
    // An address in brackets has colons of its own, so its port is looked for only after the
    // closing bracket.
    if (!value.empty() && value.front() == '[') {
      const size_t close = value.find(']');
      if (close == std::string_view::npos) return true;
      name = value.substr(0, close + 1);
      port = value.substr(close + 1);
      const std::string_view inside = name.substr(1, name.size() - 2);
      if (inside.empty() || inside.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos) return true;
    } else {
      const size_t colon = value.find(':');
      name = value.substr(0, colon);
      port = colon == std::string_view::npos ? std::string_view() : value.substr(colon);
      if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.") !=
                              std::string_view::npos)
        return true;
    }
    // The port is checked for its form and then dropped: a colon followed by digits, or by
    // nothing. "[::1]x" and "host:http" are rejected.
    if (!port.empty() && (port.front() != ':' || port.find_first_not_of("0123456789", 1) != std::string_view::npos))
      return true;
    host = std::string(name);
    return true;
  });
  return host;
}

ZQ_DEFINE_CLASS(NEV_HTTP_Response_Header, ZQ_Root, {}, {})

NEV_HTTP_Response_Header *NEV_HTTP_Response_Header::KOF_init() {
  ZQ_Root::KOF_init();
  no_cache = 0;
  content_type = NEV_CONTENT_NONE;
  content_encoding = NEV_ENCODING_IDENTITY;
  method_code = 0;
  expiration_seconds = 0;
  status = NEV_STATUS_OK;
  keep_alive_timeout = 5;
  keep_alive_maximum = 1000;
  closes_connection = 0;
  is_error_reply = 0;
  retry_after_seconds = 0;
  // The body is borrowed: neither this method nor the destructor releases it, so its bytes must
  // still be valid when NEV_build_response runs.
  body = nullptr;
  body_length = 0;
  ZQ_RELEASE(output);
  // What the object held is released before new strings take its place, so a second init does not
  // leak the first set.
  ZQ_RELEASE(location);
  location = (new KOF_String)->KOF_init();
  ZQ_RELEASE(attachment_name);
  attachment_name = (new KOF_String)->KOF_init();
  ZQ_RELEASE(cookie);
  cookie = (new KOF_String)->KOF_init();
  return this;
}

NEV_HTTP_Response_Header::~NEV_HTTP_Response_Header() {
  ZQ_RELEASE(output);
  ZQ_RELEASE(location);
  ZQ_RELEASE(attachment_name);
  ZQ_RELEASE(cookie);
}

void NEV_HTTP_Response_Header::set_NEV_output(KOF_Bytes *bytes) { ZQ_assign_retained(output, bytes); }

const char *NEV_HTTP_Response_Header::NEV_content_type_text(uint32_t code) {
  // Code 0 and codes past the end of the table answer null, and the reply then goes out without a
  // Content-Type line.
  if (code == 0 || code >= sizeof k_content_types / sizeof k_content_types[0]) return nullptr;
  return k_content_types[code];
}

void NEV_HTTP_Response_Header::NEV_build_response() {
  if (!output) return;
  KOF_Bytes *out = output;
  // Emptied first, so one output can serve reply after reply without the old bytes in front.
  out->KOF_remove_all_elements();
  // Added in 64 bits and then capped, because the capacity is a 32-bit number: a body close to 4
  // GB plus the 4096 bytes for the head would otherwise wrap to a tiny one.
  uint64_t room = uint64_t(body_length) + 4096;
  out->KOF_ensure_capacity(room > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(room));

  append_status_line(out, status, location);
  if (no_cache) {
    for (const char *line : {"Cache-Control: private", "Cache-Control: no-cache", "Cache-Control: no-store",
                             "Cache-Control: must-revalidate", "Cache-Control: max-age=0", "Pragma: no-cache"})
      append_line(out, line);
  }
  // One reading of the clock for Date, Last-Modified and Expires.
  time_t now = time(nullptr);
  append(out, "Date: ");
  append_http_date(out, now);
  end_line(out);
  // This program by its name alone: no version to look up weaknesses by.
  append_line(out, "Server: Zentrac");
  append(out, "Last-Modified: ");
  append_http_date(out, now);
  end_line(out);
  // A 204 has neither body nor Content-Type.
  const bool no_content = status == NEV_STATUS_NO_CONTENT;
  if (!no_content)
    if (const char *type = NEV_content_type_text(content_type)) append_line(out, type);
  // The identity encoding is what a missing line means.
  if (content_encoding == NEV_ENCODING_DEFLATE) append_line(out, "Content-Encoding: deflate");
  if (!no_content && attachment_name && attachment_name->length) {
    const std::string value = content_disposition_value(
        std::string_view(attachment_name->characters, attachment_name->length));
    append(out, "Content-Disposition: ");
    append(out, value.data(), value.size());
    end_line(out);
  }
  // The cookie text goes out unchanged, so any attributes must already be part of it. An empty
  // text, or one with a line break or zero byte, writes no line.
  if (usable_location(cookie)) {
    append(out, "Set-Cookie: ");
    append(out, cookie->characters, cookie->length);
    end_line(out);
  }
  // A headers-only request gets neither Content-Length nor body, but keeps its Content-Type line.
  // A 204 loses all three.
  bool headers_only = method_code == NEV_METHOD_HEADERS_ONLY || no_content;
  if (!headers_only) {
    append(out, "Content-Length: ");
    append_unsigned(out, body_length);
    end_line(out);
  }
  if (retry_after_seconds != 0) {
    append(out, "Retry-After: ");
    append_unsigned(out, retry_after_seconds);
    end_line(out);
  }
  // Error replies are not kept: no Expires. Any other reply, a 204
  // included, carries one.
  if (!is_error_reply && status < 400) {
    append(out, "Expires: ");
    // With the default of 0 seconds this equals the Date line, so the reply counts as expired at
    // once.
    append_http_date(out, now + time_t(expiration_seconds));
    end_line(out);
  }
  // Closing wins over the keep-alive settings. With the defaults the lines read "Connection:
  // Keep-Alive" and "Keep-Alive: timeout=5, max=1000"; a timeout of 0 on an open connection writes
  // neither.
  if (closes_connection) {
    append_line(out, "Connection: close");
  } else if (keep_alive_timeout != 0) {
    append_line(out, "Connection: Keep-Alive");
    append(out, "Keep-Alive: timeout=");
    append_unsigned(out, keep_alive_timeout);
    append(out, ", max=");
    append_unsigned(out, keep_alive_maximum);
    end_line(out);
  }
  // The blank line must follow the last header and precede the body: a header added after it would
  // be read as body bytes.
  end_line(out);
  if (!headers_only && body && body_length) append(out, reinterpret_cast<const char *>(body), body_length);
}
