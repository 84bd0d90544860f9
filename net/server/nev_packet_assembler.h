// Collects one client's bytes as they arrive until a whole packet is there,
// so that the server's loop never waits on one client. The header is
// checked before its length is trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct NEV_Packet_Assembler {
  enum Outcome : uint32_t {
    NEED_MORE = 0,   // no whole packet yet
    PACKET = 1,      // type, order and payload describe one packet
    BAD_INPUT = 2,   // not a packet (no magic) or a length above the limit
    // With direct requests on: an HTTP request this server does not serve
    // (another target or method, a request line or head too long, a body
    // over the limit); `http_status` holds the status to answer with.
    HTTP_ERROR = 3,
  };

  std::vector<uint8_t> pending;
  // Above 0, header-less input that starts "GET /direct?", "POST /direct"
  // or "POST /zentrac.dru" is taken as one direct request: the head, then
  // for a POST a body of its Content-Length, at most this many bytes. It
  // comes out as a one-shot packet whose payload is the request head (a
  // POST body's first line becomes "GET /direct?<body> HTTP/1.1\r\n").
  uint32_t direct_body_limit = 0;
  uint32_t type = 0;
  uint32_t order = 0;
  // 1 when the last packet was a direct request (its reply goes raw).
  uint32_t is_direct = 0;
  // The status of an HTTP_ERROR outcome (400, 404, 413 or 414), and 1 when
  // the refused request asked for the head only.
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

// The longest head of a direct request taken (request line and header lines).
constexpr size_t NEV_DIRECT_HEAD_LIMIT = 16384;
