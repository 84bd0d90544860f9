#include "net/server/nev_packet_assembler.h"

#include "foundation/base/kof_memory_pages.h"
#include "net/client/qc_connection.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view assembler_direct_prefixes[] = {"GET /direct?",  "GET /zentrac.dru?",  "POST /direct",
                                                           "POST /zentrac.dru", "HEAD /direct?", "HEAD /zentrac.dru?"};
// The site icon's path, asked for by browsers on their own.
constexpr std::string_view assembler_site_icon_path = "/favicon.ico";
// The form every direct request takes on inside the server.
constexpr std::string_view assembler_direct_request = "GET /direct?";

// 1: the bytes start with a prefix; 0: they could still become one; -1: never.
int assembler_direct_match(const std::vector<uint8_t> &bytes, std::string_view *prefix) {
  const std::string_view have(reinterpret_cast<const char *>(bytes.data()), bytes.size());
  bool could = false;
  for (std::string_view p : assembler_direct_prefixes) {
    if (have.size() >= p.size() && have.substr(0, p.size()) == p) {
      *prefix = p;
      return 1;
    }
    if (have.size() < p.size() && p.substr(0, have.size()) == have) could = true;
  }
  return could ? 0 : -1;
}

bool assembler_starts_with_ignoring_case(std::string_view text, std::string_view lower_prefix) {
  if (text.size() < lower_prefix.size()) return false;
  for (size_t i = 0; i < lower_prefix.size(); ++i)
    if (char(std::tolower(static_cast<unsigned char>(text[i]))) != lower_prefix[i]) return false;
  return true;
}

std::string_view assembler_trimmed(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  return value;
}

// The value of the first header line of that name (lower case, with its
// colon) in the head; `found` tells whether there is one.
std::string_view assembler_header_value(std::string_view head, std::string_view name, bool *found) {
  size_t at = 0;
  *found = false;
  while (at < head.size()) {
    size_t end = head.find('\n', at);
    if (end == std::string_view::npos) end = head.size();
    std::string_view line = head.substr(at, end - at);
    at = end + 1;
    if (!assembler_starts_with_ignoring_case(line, name)) continue;
    *found = true;
    return assembler_trimmed(line.substr(name.size()));
  }
  return {};
}

// The value of the Content-Length line of the head; 0 without one, -1 when
// it is not a number.
int64_t assembler_content_length(std::string_view head) {
  bool found = false;
  const std::string_view value = assembler_header_value(head, "content-length:", &found);
  if (found) {
    if (value.empty() || value.size() > 12) return -1;
    int64_t number = 0;
    for (char ch : value) {
      if (ch < '0' || ch > '9') return -1;
      number = number * 10 + (ch - '0');
    }
    return number;
  }
  return 0;
}

// The boundary of a Content-Type value of "multipart/form-data"; empty for
// any other type. `sound` is false when the type is multipart but its
// boundary is missing or not one a sender may write (1 to 70 characters of
// the delimiter set, not ending in a blank).
std::string_view assembler_multipart_boundary(std::string_view type, bool *multipart, bool *sound) {
  *multipart = assembler_starts_with_ignoring_case(type, "multipart/form-data");
  *sound = false;
  if (!*multipart) return {};
  std::string_view rest = type.substr(std::string_view("multipart/form-data").size());
  while (!rest.empty()) {
    const size_t semicolon = rest.find(';');
    if (semicolon == std::string_view::npos) break;
    rest = assembler_trimmed(rest.substr(semicolon + 1));
    if (!assembler_starts_with_ignoring_case(rest, "boundary=")) continue;
    std::string_view value = rest.substr(std::string_view("boundary=").size());
    if (!value.empty() && value.front() == '"') {
      value.remove_prefix(1);
      const size_t close = value.find('"');
      if (close == std::string_view::npos) return {};
      value = value.substr(0, close);
    } else {
      value = assembler_trimmed(value.substr(0, std::min(value.find(';'), value.size())));
    }
    constexpr std::string_view marks = "'()+_,-./:=? ";
    if (value.empty() || value.size() > NEV_MULTIPART_BOUNDARY_LIMIT || value.back() == ' ') return {};
    for (char c : value)
      if (!std::isalnum(static_cast<unsigned char>(c)) && marks.find(c) == std::string_view::npos) return {};
    *sound = true;
    return value;
  }
  return {};
}

// The value of a parameter ("name") of a Content-Disposition line: quoted or
// plain; `found` is false without one. "filename=" is another parameter.
std::string_view assembler_disposition_parameter(std::string_view line, std::string_view parameter, bool *found) {
  *found = false;
  size_t at = 0;
  while ((at = line.find(';', at)) != std::string_view::npos) {
    std::string_view rest = assembler_trimmed(line.substr(++at));
    if (!assembler_starts_with_ignoring_case(rest, parameter) || rest.size() <= parameter.size() ||
        rest[parameter.size()] != '=')
      continue;
    std::string_view value = rest.substr(parameter.size() + 1);
    if (!value.empty() && value.front() == '"') {
      value.remove_prefix(1);
      const size_t close = value.find('"');
      if (close == std::string_view::npos) return {};
      *found = true;
      return value.substr(0, close);
    }
    *found = true;
    return assembler_trimmed(value.substr(0, std::min(value.find(';'), value.size())));
  }
  return {};
}

// Appends the bytes escaped as a query value: every byte but letters,
// digits and "-._~" as "%" and two hexadecimal digits.
void assembler_append_escaped(std::string *query, std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  for (unsigned char c : bytes) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      query->push_back(char(c));
    } else {
      query->push_back('%');
      query->push_back(digits[c >> 4]);
      query->push_back(digits[c & 15]);
    }
  }
}

bool assembler_multipart_pairs(std::string_view body, std::string_view boundary, std::string *query) {
  if (boundary.empty() || boundary.size() > NEV_MULTIPART_BOUNDARY_LIMIT) return false;
  const std::string delimiter = "--" + std::string(boundary);
  const std::string inner = "\n" + delimiter;
  // The first delimiter opens the body or a line after a preamble.
  size_t at = 0;
  if (body.substr(0, delimiter.size()) != delimiter) {
    at = body.find(inner);
    if (at == std::string_view::npos) return false;
    at += 1;
  }
  for (uint32_t parts = 0;; ++parts) {
    at += delimiter.size();
    if (body.substr(at, 2) == "--") return true;
    if (parts >= NEV_MULTIPART_PART_LIMIT) return false;
    while (at < body.size() && (body[at] == ' ' || body[at] == '\t')) ++at;
    if (body.substr(at, 2) == "\r\n") {
      at += 2;
    } else if (body.substr(at, 1) == "\n") {
      at += 1;
    } else {
      return false;
    }
    // The part's header lines, up to an empty line.
    std::string_view name;
    bool named = false;
    const size_t headers_start = at;
    for (;;) {
      const size_t end = body.find('\n', at);
      if (end == std::string_view::npos || end - headers_start > NEV_DIRECT_HEAD_LIMIT) return false;
      std::string_view line = body.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      at = end + 1;
      if (line.empty()) break;
      if (assembler_starts_with_ignoring_case(line, "content-disposition:")) {
        bool found = false;
        const std::string_view value = assembler_disposition_parameter(line, "name", &found);
        if (found) name = value, named = true;
      }
    }
    // The contents end at the line break before the next delimiter.
    const size_t next = body.find(inner, at);
    if (next == std::string_view::npos) return false;
    size_t end = next;
    if (end > at && body[end - 1] == '\r') --end;
    if (named && !name.empty()) {
      if (!query->empty()) query->push_back('&');
      assembler_append_escaped(query, name);
      query->push_back('=');
      assembler_append_escaped(query, body.substr(at, end - at));
    }
    at = next + 1;
  }
}

}  // namespace

bool NEV_multipart_form_query(std::string_view body, std::string_view boundary, std::string *query) {
  query->clear();
  if (assembler_multipart_pairs(body, boundary, query)) return true;
  query->clear();
  return false;
}

namespace {

// The first bytes of a request line: a method word of capitals and a
// blank. 1: they are; 0: they could still become one; -1: never.
int assembler_http_method(const std::vector<uint8_t> &bytes, std::string_view *method) {
  constexpr size_t longest_method = 16;
  for (size_t i = 0; i < bytes.size() && i <= longest_method; ++i) {
    const uint8_t c = bytes[i];
    if (c == ' ') {
      if (i == 0) return -1;
      *method = std::string_view(reinterpret_cast<const char *>(bytes.data()), i);
      return 1;
    }
    if (c < 'A' || c > 'Z') return -1;
  }
  return bytes.size() > longest_method ? -1 : 0;
}

}  // namespace

void NEV_Packet_Assembler::add(const uint8_t *bytes, size_t count) {
  if (count) pending.insert(pending.end(), bytes, bytes + count);
}

void NEV_release_byte_storage(std::vector<uint8_t> &bytes) {
  constexpr size_t k_release_pages_bytes = 1u << 20;
  if (bytes.capacity() >= k_release_pages_bytes) KOF_release_pages(bytes.data(), bytes.capacity());
  std::vector<uint8_t>().swap(bytes);
}

void NEV_Packet_Assembler::clear() {
  // The storage goes back too: a closed or refused client keeps nothing.
  NEV_release_byte_storage(pending);
  NEV_release_byte_storage(payload);
  type = order = 0;
}

NEV_Packet_Assembler::Outcome NEV_Packet_Assembler::next(int32_t descriptor) {
  if (pending.size() < 4) {
    std::string_view prefix;
    if (direct_body_limit && !pending.empty() && assembler_direct_match(pending, &prefix) < 0)
      return assembler_http_method(pending, &prefix) < 0 ? BAD_INPUT : NEED_MORE;
    return NEED_MORE;
  }
  uint32_t magic;
  std::memcpy(&magic, pending.data(), 4);
  bool swapped = magic == QC_PACKET_MAGIC_SWAPPED;
  if (magic != QC_PACKET_MAGIC && !swapped) {
    if (!direct_body_limit) return BAD_INPUT;
    const Outcome outcome = next_direct();
    // Answered and closed: nothing more is read from the connection.
    if (outcome == HTTP_ERROR || outcome == SITE_ICON) pending.clear();
    return outcome;
  }
  if (pending.size() < QC_PACKET_HEADER_SIZE) return NEED_MORE;
  uint32_t packet_type, length;
  std::memcpy(&packet_type, pending.data() + 8, 4);
  std::memcpy(&length, pending.data() + 16, 4);
  if (swapped) {
    packet_type = __builtin_bswap32(packet_type);
    length = __builtin_bswap32(length);
  }
  if (length > uint32_t(QC_MAXIMUM_PAYLOAD_LENGTH)) {
    QC_report_oversized_length(descriptor, length);
    return BAD_INPUT;
  }
  if (pending.size() - QC_PACKET_HEADER_SIZE < length) return NEED_MORE;
  type = packet_type;
  is_direct = 0;
  posted = 0;
  order = swapped ? QC_BYTE_ORDER_SWAPPED : QC_BYTE_ORDER_SAME;
  auto begin = pending.begin() + QC_PACKET_HEADER_SIZE;
  payload.assign(begin, begin + length);
  pending.erase(pending.begin(), begin + length);
  return PACKET;
}

namespace {

// The head's Accept-Encoding lines, each ending in CR LF ("" without one).
std::string assembler_accept_encoding_lines(std::string_view head) {
  static constexpr std::string_view name = "accept-encoding:";
  std::string lines;
  size_t at = head.find('\n');
  while (at != std::string_view::npos && at + 1 < head.size()) {
    const size_t start = at + 1;
    size_t end = head.find('\n', start);
    std::string_view line = head.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool named = line.size() >= name.size();
    for (size_t i = 0; named && i < name.size(); ++i)
      named = std::tolower(static_cast<unsigned char>(line[i])) == name[i];
    if (named) {
      lines.append(line);
      lines.append("\r\n");
    }
    at = end;
  }
  return lines;
}

}  // namespace

NEV_Packet_Assembler::Outcome NEV_Packet_Assembler::next_direct() {
  std::string_view prefix;
  const int match = assembler_direct_match(pending, &prefix);
  if (match < 0) return next_unserved();
  if (match == 0) return NEED_MORE;
  const std::string_view have(reinterpret_cast<const char *>(pending.data()), pending.size());
  const size_t line_end = have.find('\n');
  if ((line_end == std::string_view::npos && have.size() > NEV_DIRECT_HEAD_LIMIT) ||
      (line_end != std::string_view::npos && line_end > NEV_DIRECT_HEAD_LIMIT)) {
    http_status = 414;
    head_only = prefix.front() == 'H';
    return HTTP_ERROR;
  }
  size_t head_end = std::string_view::npos, body_start = 0, head_length = 0;
  const size_t crlf = have.find("\r\n\r\n"), lf = have.find("\n\n");
  if (crlf != std::string_view::npos && (lf == std::string_view::npos || crlf < lf)) {
    head_end = crlf;
    head_length = crlf + 2;
    body_start = crlf + 4;
  } else if (lf != std::string_view::npos) {
    head_end = lf;
    head_length = lf + 1;
    body_start = lf + 2;
  }
  // A HEAD is the GET whose reply loses its body.
  head_only = prefix.front() == 'H';
  if ((head_end == std::string_view::npos && have.size() > NEV_DIRECT_HEAD_LIMIT) ||
      (head_end != std::string_view::npos && head_end > NEV_DIRECT_HEAD_LIMIT)) {
    http_status = 400;
    return HTTP_ERROR;
  }
  if (head_end == std::string_view::npos) return NEED_MORE;
  const std::string_view head = have.substr(0, head_length);
  std::string request;
  if (prefix.front() != 'P') {
    // The other target reads as the direct one: its query is the request.
    request.assign(assembler_direct_request);
    request.append(head.substr(prefix.size()));
  } else {
    const int64_t length = assembler_content_length(head);
    if (length < 0 || length > int64_t(direct_body_limit)) {
      http_status = length < 0 ? 400 : 413;
      return HTTP_ERROR;
    }
    if (have.size() - body_start < size_t(length)) return NEED_MORE;
    std::string_view body = have.substr(body_start, size_t(length));
    bool typed = false, multipart = false, sound = false;
    const std::string_view boundary =
        assembler_multipart_boundary(assembler_header_value(head, "content-type:", &typed), &multipart, &sound);
    request.assign(assembler_direct_request);
    if (multipart) {
      // A form sent in parts: its fields become the request's pairs.
      std::string query;
      if (!sound || !NEV_multipart_form_query(body, boundary, &query)) {
        http_status = 400;
        return HTTP_ERROR;
      }
      request.append(query);
    } else {
      // The request is the body's first line.
      body = body.substr(0, std::min(body.find('\n'), body.size()));
      if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
      request.append(body);
    }
    request.append(" HTTP/1.1\r\n");
    // The codings the client accepts go with the request: they decide
    // whether its reply may be deflated.
    request.append(assembler_accept_encoding_lines(head));
  }
  type = QC_PACKET_ONE_SHOT;
  order = QC_BYTE_ORDER_SAME;
  is_direct = 1;
  posted = prefix.front() == 'P' ? 1 : 0;
  payload.assign(request.begin(), request.end());
  // One request per connection: whatever follows is not read.
  pending.clear();
  return PACKET;
}

namespace {

std::mutex assembler_root_query_lock;
std::string assembler_root_query_text;

}  // namespace

void NEV_set_assembler_root_query(std::string_view query) {
  std::lock_guard<std::mutex> hold(assembler_root_query_lock);
  assembler_root_query_text.assign(query);
}

std::string NEV_assembler_root_query() {
  std::lock_guard<std::mutex> hold(assembler_root_query_lock);
  return assembler_root_query_text;
}

NEV_Packet_Assembler::Outcome NEV_Packet_Assembler::next_unserved() {
  std::string_view method;
  const int http = assembler_http_method(pending, &method);
  if (http < 0) return BAD_INPUT;
  if (http == 0) return NEED_MORE;
  const std::string_view have(reinterpret_cast<const char *>(pending.data()), pending.size());
  head_only = method == "HEAD";
  const size_t line_end = have.find('\n');
  if (line_end == std::string_view::npos) {
    if (have.size() <= NEV_DIRECT_HEAD_LIMIT) return NEED_MORE;
    http_status = 414;
    return HTTP_ERROR;
  }
  if (line_end > NEV_DIRECT_HEAD_LIMIT) {
    http_status = 414;
    return HTTP_ERROR;
  }
  // The whole head is taken (when it comes within the limit) so that the
  // connection closes with nothing unread.
  const bool head_whole = have.find("\r\n\r\n") != std::string_view::npos || have.find("\n\n") != std::string_view::npos;
  if (!head_whole && have.size() <= NEV_DIRECT_HEAD_LIMIT) return NEED_MORE;
  // The site icon, by its path alone or with a query.
  const bool reads = method == "GET" || method == "HEAD";
  std::string_view line = have.substr(0, line_end);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::string_view target = line.substr(method.size() + 1, line.find(' ', method.size() + 1) - method.size() - 1);
  if (reads && (target == assembler_site_icon_path ||
                (target.size() > assembler_site_icon_path.size() &&
                 target.substr(0, assembler_site_icon_path.size()) == assembler_site_icon_path &&
                 target[assembler_site_icon_path.size()] == '?')))
    return SITE_ICON;
  // The root address, by its path alone or with a query.
  if (reads && !root_query.empty() && (target == "/" || target.substr(0, 2) == "/?")) {
    std::string request(assembler_direct_request);
    request.append(root_query);
    request.append(" HTTP/1.1\r\n");
    const size_t crlf = have.find("\r\n\r\n"), lf = have.find("\n\n");
    request.append(assembler_accept_encoding_lines(have.substr(0, std::min(crlf, lf))));
    type = QC_PACKET_ONE_SHOT;
    order = QC_BYTE_ORDER_SAME;
    is_direct = 1;
    payload.assign(request.begin(), request.end());
    pending.clear();
    return PACKET;
  }
  // Another target of a method this server answers is not found; any other
  // method is a bad request.
  http_status = reads || method == "POST" ? 404 : 400;
  return HTTP_ERROR;
}
