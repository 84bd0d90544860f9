#include "net/server/nev_packet_assembler.h"

#include "net/client/qc_connection.h"

#include <cstring>

void NEV_Packet_Assembler::add(const uint8_t *bytes, size_t count) {
  if (count) pending.insert(pending.end(), bytes, bytes + count);
}

void NEV_Packet_Assembler::clear() {
  // The storage goes back too: a closed or refused client keeps nothing.
  std::vector<uint8_t>().swap(pending);
  std::vector<uint8_t>().swap(payload);
  type = order = 0;
}

NEV_Packet_Assembler::Outcome NEV_Packet_Assembler::next(int32_t descriptor) {
  if (pending.size() < 4) return NEED_MORE;
  uint32_t magic;
  std::memcpy(&magic, pending.data(), 4);
  bool swapped = magic == QC_PACKET_MAGIC_SWAPPED;
  if (magic != QC_PACKET_MAGIC && !swapped) return BAD_INPUT;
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
  order = swapped ? QC_BYTE_ORDER_SWAPPED : QC_BYTE_ORDER_SAME;
  auto begin = pending.begin() + QC_PACKET_HEADER_SIZE;
  payload.assign(begin, begin + length);
  pending.erase(pending.begin(), begin + length);
  return PACKET;
}
