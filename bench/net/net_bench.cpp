// Socket packets and request parsing beside the plain work they add to:
// a 64 KiB packet written and read over a socket pair against a plain
// write and read of the same bytes, and parsing a 1,000-pair request
// against copying its bytes. Prints each figure, its peer and the ratio.
#include "foundation/collections/kof_bytes.h"
#include "net/client/qc_connection.h"
#include "net/server/nev_request_input_string.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The best of five runs, in nanoseconds per round.
template <class Run>
double best_of_five(int rounds, Run run) {
  // Starts above any real timing, so the first trial replaces it. Whatever a run sets up inside
  // itself is timed too and spread over its rounds.
  double best = 1e300;
  for (int trial = 0; trial < 5; ++trial) {
    auto start = Clock::now();
    run(rounds);
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / rounds;
    best = std::min(best, ns);
  }
  return best;
}

// pair[0] is the sending end and pair[1] the receiving one, so only those two buffers are
// enlarged, to a requested 1 MiB each.
void make_pair(int pair[2]) {
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) std::perror("socketpair");
  int size = 1 << 20;
  setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  setsockopt(pair[1], SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

void write_all(int fd, const uint8_t *bytes, size_t n) {
  while (n) {
    ssize_t sent = write(fd, bytes, n);
    if (sent <= 0) return;
    bytes += sent;
    n -= size_t(sent);
  }
}

// A stream socket keeps no message boundaries, so one read may return only part of the n bytes;
// the loop advances until all have arrived.
void read_all(int fd, uint8_t *bytes, size_t n) {
  while (n) {
    ssize_t got = read(fd, bytes, n);
    if (got <= 0) return;
    bytes += got;
    n -= size_t(got);
  }
}

void report(const char *what, double ours, const char *peer, double theirs) {
  // A ratio above 1 means our side is slower: 30000 ns against 20000 ns prints 1.50.
  std::printf("%-44s %10.0f ns   %-28s %10.0f ns   ratio %.2f\n", what, ours, peer, theirs, ours / theirs);
}

void packets() {
  const size_t n = 64 * 1024;
  std::vector<uint8_t> out(n, 'p'), in(n + 64);
  const int rounds = 2000;

  double plain = best_of_five(rounds, [&](int r) {
    int pair[2];
    make_pair(pair);
    // Writing needs its own thread: 2000 rounds of 65536 bytes are about 131 MB, far more than the
    // socket buffers hold, so the writer blocks unless the other end is being drained.
    std::thread writer([&] {
      for (int i = 0; i < r; ++i) write_all(pair[0], out.data(), n);
    });
    for (int i = 0; i < r; ++i) read_all(pair[1], in.data(), n);
    // The writer uses pair[0] by reference, so it must finish before the descriptors are closed.
    writer.join();
    close(pair[0]);
    close(pair[1]);
  });

  double packet = best_of_five(rounds, [&](int r) {
    int pair[2];
    make_pair(pair);
    std::thread writer([&] {
      QC_Connection c;
      QC_connection_init(&c, QC_KIND_PLAIN);
      c.socket = pair[0];
      for (int i = 0; i < r; ++i) {
        c.packet_type = 2;
        c.payload = out.data();
        c.length = int32_t(n);
        QC_write_packet(&c);
      }
    });
    // Each thread has its own connection struct, so the two ends share only the socket pair.
    QC_Connection c;
    QC_connection_init(&c, QC_KIND_PLAIN);
    c.socket = pair[1];
    for (int i = 0; i < r; ++i) {
      c.payload = in.data();
      c.payload_capacity = uint32_t(in.size());
      QC_read_packet(&c);
    }
    writer.join();
    close(pair[0]);
    close(pair[1]);
  });
  report("packet write+read, 64 KiB", packet, "plain write+read", plain);
}

std::string thousand_pairs() {
  std::string header(128, '\0');
  header[0] = header[1] = '1';
  header[2] = 2;
  std::string text;
  for (int i = 0; i < 1000; ++i) {
    if (i) text += '&';
    // For i = 3 this gives "key_3=value%2021": the escape %20 followed by the digits 21.
    text += "key_" + std::to_string(i) + "=value%20" + std::to_string(i * 7);
  }
  return header + text;
}

void parsing() {
  std::string payload = thousand_pairs();
  KOF_Bytes *bytes = (new KOF_Bytes)
                         ->KOF_bytes_init_with_elements_count(reinterpret_cast<const uint8_t *>(payload.data()),
                                                              uint32_t(payload.size()));
  std::vector<char> copy(payload.size());
  const int rounds = 200;

  // One copy is far shorter than one parse, so this runs 20000 rounds instead of 200; the result
  // is still per copy.
  double memcpy_ns = best_of_five(rounds * 100, [&](int r) {
    for (int i = 0; i < r; ++i) {
      std::memcpy(copy.data(), payload.data(), payload.size());
      // The empty asm takes the pointer and clobbers memory, so the compiler must assume the copy
      // is read and cannot drop the memcpy.
      asm volatile("" : : "r"(copy.data()) : "memory");
    }
  });

  auto *reused = (new NEV_Request_Input_String)->NEV_init_with_server(nullptr);
  reused->set_NEV_key_mode(NEV_KEY_MODE_PAIRS);
  // Creation and key mode stay outside the timing here, while the fresh case below times them and
  // the release in every round.
  double reused_ns = best_of_five(rounds, [&](int r) {
    for (int i = 0; i < r; ++i) reused->NEV_read_input(bytes);
  });
  reused->KOF_release();

  double fresh_ns = best_of_five(rounds, [&](int r) {
    for (int i = 0; i < r; ++i) {
      auto *request = (new NEV_Request_Input_String)->NEV_init_with_server(nullptr);
      request->set_NEV_key_mode(NEV_KEY_MODE_PAIRS);
      request->NEV_read_input(bytes);
      request->KOF_release();
    }
  });
  report("parse 1,000 pairs (request reused)", reused_ns, "memcpy of the bytes", memcpy_ns);
  report("parse 1,000 pairs (new request each time)", fresh_ns, "memcpy of the bytes", memcpy_ns);
  bytes->KOF_release();
}

}  // namespace

int main() {
  packets();
  parsing();
  return 0;
}
