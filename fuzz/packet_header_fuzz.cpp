// Fuzzes the packet reader: any bytes a peer sends either read as one
// packet of at most the announced length, or fail with packet type 2000
// and length 0; a caller's buffer is never written past its capacity.
#include "net/client/qc_connection.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

uint32_t announced_length(const uint8_t *data, size_t size) {
  if (size < 20) return 0;
  uint32_t magic, length;
  std::memcpy(&magic, data, 4);
  std::memcpy(&length, data + 16, 4);
  return magic == QC_PACKET_MAGIC_SWAPPED ? __builtin_bswap32(length) : length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  static FILE *sink = std::fopen("/dev/null", "w");
  QC_report_stream = sink;
  QC_report_level = 2;
  bool caller_buffer = data[0] & 1;
  data += 1;
  size -= 1;

  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return 0;
  int big = 1 << 20;
  setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
  if (size && write(pair[0], data, size) != ssize_t(size)) {
    close(pair[0]);
    close(pair[1]);
    return 0;
  }
  close(pair[0]);

  QC_Connection reader;
  QC_connection_init(&reader, QC_KIND_PLAIN);
  reader.socket = pair[1];
  reader.read_retries = 0;
  std::vector<uint8_t> buffer(4096 + 16, 0xEE);
  // Announced lengths past 1 MiB go to a caller's buffer, so the reader
  // refuses them without allocating.
  if (caller_buffer || announced_length(data, size) > (1u << 20)) {
    reader.payload = buffer.data();
    reader.payload_capacity = 4096;
  }
  QC_read_packet(&reader);
  if (reader.packet_type == QC_PACKET_FAILED_READ) {
    if (reader.length != 0) std::abort();
  } else {
    if (reader.length < 0 || size_t(reader.length) + 20 > size) std::abort();
    if (reader.length > 0 && std::memcmp(reader.payload, data + 20, size_t(reader.length)) != 0) std::abort();
  }
  for (size_t i = 4096; i < buffer.size(); ++i)
    if (buffer[i] != 0xEE) std::abort();
  if (reader.payload_owned) std::free(reader.payload);
  close(pair[1]);
  return 0;
}
