/*
 * Sends text through the compress and decompress calls in their string and byte-array forms and
 * checks both the data and the status that comes back. The calls append to a target the caller
 * supplies and answer 0 on success, -3 for data that is damaged or cut short, -4 when the target
 * cannot grow and -5 when a given limit would be passed. Objects are held by raw pointers here, so
 * one added to a test also has to be added to its releases.
 */
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/files/kof_compression.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Hands the caller a reference to release. The length goes along explicitly, so packed data with
// zero bytes in it is taken over whole.
KOF_String *string_of(const std::string &text) {
  return (new KOF_String)->KOF_string_init_with_elements_count(text.data(), uint32_t(text.size()));
}


// The generator's sequence is fixed by the C++ standard, so one seed gives the same letters on
// each run and platform. Random letters leave little repetition to exploit, which keeps the packed
// size large.
std::string sample_text(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  std::string text;
  for (size_t i = 0; i < n; ++i) text += char('a' + random() % 26);
  return text;
}

}  // namespace

TEST(Compression, RoundTripStartsWithZlibHeaderAndAppendsToTargets) {
  const std::string text = "The quick brown fox jumps over the lazy dog. The quick brown fox.";
  KOF_String *source = string_of(text);
  KOF_String *packed = (new KOF_String)->KOF_init();
  ASSERT_EQ(KOF_compress_string_to_string(source, packed), 0);
  ASSERT_GT(packed->length, 2u);
  // 0x78 is the usual first byte of a zlib header: deflate with a window of 32 KB.
  EXPECT_EQ(uint8_t(packed->characters[0]), 0x78);

  // The target starts with a character of its own, which has to survive in front of the unpacked
  // text.
  KOF_String *unpacked = string_of("X");
  EXPECT_EQ(KOF_decompress_string_to_string(packed, 0, unpacked), 0);
  EXPECT_EQ(KOF_text(unpacked), "X" + text);

  // A start offset skips a prefix of the source; at the end, nothing happens.
  KOF_String *prefixed = string_of("##");
  prefixed->KOF_append_characters_length(packed->characters, packed->length);
  KOF_String *again = (new KOF_String)->KOF_init();
  EXPECT_EQ(KOF_decompress_string_to_string(prefixed, 2, again), 0);
  EXPECT_EQ(KOF_text(again), text);
  // An offset equal to the length leaves no input. That counts as success, not as a stream cut
  // short, and the target keeps its earlier text.
  EXPECT_EQ(KOF_decompress_string_to_string(prefixed, prefixed->length, again), 0);
  EXPECT_EQ(KOF_text(again), text);

  // An empty source appends nothing.
  KOF_String *empty = (new KOF_String)->KOF_init();
  uint32_t before = packed->length;
  // Not even a stream header is written, so packing nothing leaves the target at its old length.
  EXPECT_EQ(KOF_compress_string_to_string(empty, packed), 0);
  EXPECT_EQ(packed->length, before);

  for (KOF_String *s : {source, packed, unpacked, prefixed, again, empty}) s->KOF_release();
}

TEST(Compression, OutputOfManyChunksRoundTripsThroughByteArrays) {
  // Random letters compress to well over one 16384-byte chunk.
  const std::string text = sample_text(200000, 7);
  KOF_String *source = string_of(text);
  KOF_Bytes *packed = (new KOF_Bytes)->KOF_init();
  ASSERT_EQ(KOF_compress_string_to_bytes(source, packed), 0);
  // One of 26 equally likely letters carries about 4.7 bits, so 200000 of them need well over
  // 100000 bytes. That is far above the 49152 demanded here, and the output loop has to run
  // several times.
  EXPECT_GT(packed->length, 3 * 16384u);
  KOF_Bytes *packed_again = (new KOF_Bytes)->KOF_init();
  KOF_Bytes *raw = (new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()));
  ASSERT_EQ(KOF_compress_bytes_to_bytes(raw, packed_again), 0);
  // The same bytes must pack to the same stream whether they come from a string or from a byte
  // array.
  EXPECT_TRUE(packed->KOF_bytes_equals(packed_again));

  KOF_Bytes *bytes = (new KOF_Bytes)->KOF_init();
  EXPECT_EQ(KOF_decompress_bytes_to_bytes(packed, bytes), 0);
  EXPECT_TRUE(bytes->KOF_bytes_equals(raw));
  KOF_String *string = (new KOF_String)->KOF_init();
  EXPECT_EQ(KOF_decompress_bytes_to_string(packed, 0, string), 0);
  EXPECT_EQ(KOF_text(string), text);
  for (ZQ_Root *o : std::initializer_list<ZQ_Root *>{source, packed, packed_again, raw, bytes, string})
    o->KOF_release();
}

TEST(Compression, DamagedStreamsAnswerDataError) {
  // The run of z packs into very few bytes, so the halfway cut below falls among the random
  // letters, where some output has already been produced.
  const std::string text = sample_text(5000, 3) + std::string(5000, 'z');
  KOF_String *source = string_of(text);
  KOF_String *packed = (new KOF_String)->KOF_init();
  ASSERT_EQ(KOF_compress_string_to_string(source, packed), 0);

  // Cut in half: -3, with the first part of the text appended.
  KOF_String *half = string_of(std::string(packed->characters, packed->length / 2));
  KOF_String *partial = (new KOF_String)->KOF_init();
  EXPECT_EQ(KOF_decompress_string_to_string(half, 0, partial), -3);
  EXPECT_GT(partial->length, 0u);
  EXPECT_LT(partial->length, text.size());
  EXPECT_EQ(KOF_text(partial), text.substr(0, partial->length));

  // A wrong checksum is found at the end.
  KOF_String *tampered = string_of(std::string(packed->characters, packed->length));
  // A zlib stream ends with a checksum of the unpacked data. Changing its last byte leaves the
  // compressed data intact, so the error can only appear once everything has been unpacked.
  tampered->characters[tampered->length - 1] ^= 0x55;
  KOF_String *out = (new KOF_String)->KOF_init();
  EXPECT_EQ(KOF_decompress_string_to_string(tampered, 0, out), -3);

  // The byte strings are built with explicit lengths because one of them contains zero bytes, at
  // which a plain literal would end.
  struct Case { std::string bytes; const char *what; };
  const Case cases[] = {
      {"not a zlib stream at all", "no header"},
      {std::string("\x78\xbb\x00\x00\x00\x01", 6), "preset dictionary asked"},
      {std::string("\x78\x9c", 2), "header alone"},
  };
  for (const Case &c : cases) {
    KOF_String *input = string_of(c.bytes);
    KOF_String *target = (new KOF_String)->KOF_init();
    EXPECT_EQ(KOF_decompress_string_to_string(input, 0, target), -3) << c.what;
    // These inputs fail before any output exists, so unlike the half stream they must leave the
    // target empty.
    EXPECT_EQ(target->length, 0u) << c.what;
    input->KOF_release();
    target->KOF_release();
  }
  for (KOF_String *s : {source, packed, half, partial, tampered, out}) s->KOF_release();
}

TEST(Compression, HostileInputGrowsTheTargetOnlyByWhatItExpandsTo) {
  // Garbage after a valid header: whatever inflate makes of it, the target
  // grows chunk by chunk with real output, never from a claimed size.
  std::mt19937 random(11);
  // Each input is 2 + 64 = 66 bytes long, which puts the limit below at 2 * 1032 * 66 + 32768 =
  // 168992 bytes. The factor of two leaves room for capacity beyond the length.
  for (int round = 0; round < 200; ++round) {
    std::string bytes("\x78\x9c", 2);
    for (int i = 0; i < 64; ++i) bytes += char(random());
    KOF_String *input = string_of(bytes);
    KOF_String *target = (new KOF_String)->KOF_init();
    int32_t status = KOF_decompress_string_to_string(input, 0, target);
    EXPECT_TRUE(status == 0 || status == -3) << status;
    // Deflate expands at most about 1032 to 1.
    EXPECT_LE(target->capacity, 2u * 1032u * bytes.size() + 2u * 16384u);
    input->KOF_release();
    target->KOF_release();
  }
}

TEST(Compression, ATargetThatCannotGrowIsAFailure) {
  KOF_String *source = string_of("some text to pack");
  char storage[4] = {};
  // A link of length 0 over a small buffer stands for a target that refuses to grow. The refusal
  // also prints a message, which is captured to keep it out of the test output.
  KOF_String *link = (new KOF_String)->KOF_init_with_characters_length(storage, 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(KOF_compress_string_to_string(source, link), -4);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(link->length, 0u);
  link->KOF_release();
  source->KOF_release();
}

TEST(Compression, ZlibErrorTexts) {
  // Codes without a text of their own, here -5 and 0, print the bare prefix with no line end.
  const std::pair<int32_t, std::string> cases[] = {
      {-6, "zlib error: zlib version mismatch.\n"},
      {-4, "zlib error: out of memory.\n"},
      {-3, "zlib error: invalid or incomplete deflate data.\n"},
      {-2, "zlib error: invalid compression level.\n"},
      {-1, "zlib error: General error.\n"},
      {-5, "zlib error: "},
      {0, "zlib error: "},
  };
  for (const auto &[code, text] : cases) {
    testing::internal::CaptureStderr();
    KOF_print_zlib_error(code);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), text) << code;
  }
}

TEST(Compression, CappedExpansionStopsPastItsLimit) {
  const std::string text(100000, 'z');
  KOF_String *source = string_of(text);
  KOF_String *packed = (new KOF_String)->KOF_init();
  ASSERT_EQ(KOF_compress_string_to_string(source, packed), 0);
  // Prefixed bytes are skipped by the start offset.
  KOF_String *prefixed = string_of("1111");
  prefixed->KOF_append_characters_length(packed->characters, packed->length);

  KOF_String *exact = (new KOF_String)->KOF_init();
  // The limit equals the unpacked size, which must still succeed: only output beyond it is an
  // error.
  EXPECT_EQ(KOF_decompress_string_to_string_capped(prefixed, 4, exact, text.size()), 0);
  EXPECT_EQ(KOF_text(exact), text);

  KOF_String *short_target = string_of("ab");
  // Half the needed size is allowed, so the call gives up with -5. The target may keep a part of
  // the output, but no more than 50000 characters behind its own two.
  EXPECT_EQ(KOF_decompress_string_to_string_capped(prefixed, 4, short_target, 50000), -5);
  // The limit counts only what this call appends.
  EXPECT_LE(short_target->length, 2u + 50000u);
  for (KOF_String *s : {source, packed, prefixed, exact, short_target}) s->KOF_release();
}
