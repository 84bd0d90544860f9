// Fuzzes the socket server's reading of client bytes: the bytes arrive in
// pieces (sizes taken from the input) and every packet taken out matches
// its header; nothing is read past what arrived.
#include "net/client/qc_connection.h"
#include "net/server/nev_packet_assembler.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  size_t piece = 1 + data[0] % 64;
  data += 1;
  size -= 1;
  NEV_Packet_Assembler assembler;
  size_t given = 0, taken = 0;
  while (given < size) {
    size_t n = size - given < piece ? size - given : piece;
    assembler.add(data + given, n);
    given += n;
    for (;;) {
      NEV_Packet_Assembler::Outcome outcome = assembler.next();
      if (outcome == NEV_Packet_Assembler::NEED_MORE) break;
      // The server closes the client (after a short HTTP error reply).
      if (outcome == NEV_Packet_Assembler::BAD_INPUT || outcome == NEV_Packet_Assembler::HTTP_ERROR) return 0;
      taken += QC_PACKET_HEADER_SIZE + assembler.payload.size();
      if (assembler.payload.size() > size_t(QC_MAXIMUM_PAYLOAD_LENGTH) || taken > given) abort();
      if (assembler.order != QC_BYTE_ORDER_SAME && assembler.order != QC_BYTE_ORDER_SWAPPED) abort();
      if (taken + assembler.pending.size() != given) abort();
    }
  }
  return 0;
}
