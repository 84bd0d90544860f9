// Collects one client's bytes as they arrive until a whole packet is there,
// so that the server's loop never waits on one client. The header is
// checked before its length is trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Lets go of a byte vector's storage. A large one gives its pages back to
// the system first: freed, it may join the free end of a thread's heap,
// which malloc_trim never shortens, and would stay resident there.
void NEV_release_byte_storage(std::vector<uint8_t> &bytes);

struct NEV_Packet_Assembler {
  enum Outcome : uint32_t {
    NEED_MORE = 0,   // no whole packet yet
    PACKET = 1,      // type, order and payload describe one packet
    BAD_INPUT = 2,   // not a packet (no magic) or a length above the limit
    // With direct requests on: an HTTP request this server does not serve
    // (another target or method, a request line or head too long, a body
    // over the limit); `http_status` holds the status to answer with.
    HTTP_ERROR = 3,
    // With direct requests on: "GET /favicon.ico" (or HEAD), answered with
    // the site icon; `head_only` tells whether the head alone is asked for.
    SITE_ICON = 4,
  };

  std::vector<uint8_t> pending;
  // Above 0, header-less input that starts "GET /direct?", "GET
  // /zentrac.dru?", "POST /direct" or "POST /zentrac.dru" (or a HEAD of
  // either GET target) is taken as one direct request: the head, then for
  // a POST a body of its Content-Length, at most this many bytes. It comes
  // out as a one-shot packet whose payload is the request head read as
  // "GET /direct?<query> HTTP/1.1": a GET's or HEAD's own query; a POST
  // body's first line; or, for a "multipart/form-data" body, its fields as
  // escaped pairs (a body that is not well formed is a 400). A HEAD sets
  // `head_only`: its reply is the GET's without the body.
  uint32_t direct_body_limit = 0;
  // With direct requests on and this not empty, "GET /" (or HEAD, with or
  // without a query) is the direct request with this query: the server's
  // root address answers the page the program names for it.
  std::string root_query;
  uint32_t type = 0;
  uint32_t order = 0;
  // 1 when the last packet was a direct request (its reply goes raw).
  uint32_t is_direct = 0;
  // 1 when that direct request came by POST (its values were the body's,
  // not the address's).
  uint32_t posted = 0;
  // The status of an HTTP_ERROR outcome (400, 404, 413 or 414), and 1 when
  // the request (a direct one, a refused one or the site icon's) asked for
  // the head only.
  uint32_t http_status = 0;
  uint32_t head_only = 0;
  std::vector<uint8_t> payload;

  // Adds bytes received; then call next() until it answers NEED_MORE.
  void add(const uint8_t *bytes, size_t count);
  // Takes the next whole packet out of the pending bytes. A header whose
  // length is above the limit is refused with the packet layer's warning
  // line for the client's descriptor (printed at every report level).
  Outcome next(int32_t descriptor = -1);
  void clear();

 private:
  Outcome next_direct();
  Outcome next_unserved();
};

// The query "GET /" stands for in the assemblers made from now on (empty:
// none), one for the process.
void NEV_set_assembler_root_query(std::string_view query);
std::string NEV_assembler_root_query();

// The longest head of a direct request taken (request line and header lines).
constexpr size_t NEV_DIRECT_HEAD_LIMIT = 16384;
// The most fields a multipart form may carry, and the longest boundary.
constexpr uint32_t NEV_MULTIPART_PART_LIMIT = 1024;
constexpr size_t NEV_MULTIPART_BOUNDARY_LIMIT = 70;

// The fields of a "multipart/form-data" body as a query: "name=value" pairs
// joined by "&", each name and value escaped ("%" and two hexadecimal
// digits for every byte but letters, digits and "-._~"), in the body's
// order; parts without a name are left out. False (and an empty query)
// when the body is not well formed: no opening or closing delimiter, a
// part without its line break or header end, more than
// NEV_MULTIPART_PART_LIMIT parts, or part headers longer than the head limit.
bool NEV_multipart_form_query(std::string_view body, std::string_view boundary, std::string *query);
