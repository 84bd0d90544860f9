// The binary archive and the binary coder: the exact layout, byte order,
// compression at the root, refusals of bad, truncated and inflating
// archives, and the binary value forms.
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

KOT_Encoding_Options_Record binary_options(uint8_t compress = 0) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = 1;
  o.does_compress_encoding = compress;
  o.does_decode_class = 1;
  o.security_type = 0;  // the sample classes are not on the decodable list
  return o;
}

KOT_Dictionary_Coder *binary_coder(const KOT_Encoding_Options_Record &o) {
  return new_root_coder<KOT_Binary_Dictionary_Coder>(o);
}

uint32_t u32(const std::string &s, size_t at) {
  uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

std::string le32(uint32_t v) { return std::string(reinterpret_cast<const char *>(&v), 4); }
std::string be32(uint32_t v) { return le32(__builtin_bswap32(v)); }

// A header in either byte order.
std::string header(uint32_t coding, uint32_t archive, bool big = false) {
  auto w = big ? be32 : le32;
  return std::string("KOTXXXXXX External Binary Format") + w(0x50AB40CD) + w(coding) + w(archive) +
         w(2) + w(1);
}

// Every numeric value record kind in one archived object.
class ZQT_Binary_Sample : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Binary_Sample)

  int32_t count = 0;
  uint64_t big = 0;
  float ratio = 0;
  double scale = 0;
  uint8_t flag = 0;
  KOT_Unsigned_Pair pair = {0, 0};
  KOT_Rectangle rect = {};
  KOT_Transform_3D transform = {};
  KOT_Float_Box_3D float_box = {};
  KOT_Byte_Quad quad = {};
  KOT_Component_Record component = {};
  KOF_String *title = nullptr;
  ZQT_Binary_Sample *child = nullptr;

  static KOF_String *k(int i) {
    static KOF_String *keys[] = {key("count"), key("big"),  key("ratio"), key("scale"),
                                 key("flag"),  key("pair"), key("rect"),  key("transform"),
                                 key("float_box"), key("quad"), key("component"), key("title"),
                                 key("child")};
    return keys[i];
  }
  ZQT_Binary_Sample *KOF_init() override {
    ZQ_Root::KOF_init();
    return this;
  }
  void KOF_encode_with_coder(KOF_Keyed_Coder *keyed) override {
    auto *c = static_cast<KOT_Dictionary_Coder *>(keyed);
    c->KOF_prepare_nested_coder_for(nullptr);
    c->KOF_encode_int_for_key_default(count, k(0), 0);
    c->KOT_encode_unsigned_long_long_for_key_default(big, k(1), 0);
    c->KOF_encode_float_for_key_default(ratio, k(2), 0);
    c->KOF_encode_double_for_key_default(scale, k(3), 0);
    c->KOF_encode_bool_for_key_default(flag, k(4), 0);
    c->KOT_encode_unsigned_pair_for_key_default(pair, k(5), KOT_Unsigned_Pair{0, 0});
    c->KOT_encode_rect_for_key(&rect, k(6));
    c->KOT_encode_transform_3d_for_key(&transform, k(7));
    c->KOT_encode_float_box_3d_for_key(&float_box, k(8));
    c->KOT_encode_byte_quad_for_key(&quad, k(9));
    c->KOT_encode_component_record_for_key(&component, k(10));
    if (title) c->KOF_encode_string_for_key(title, k(11));
    c->KOF_encode_object_for_key(child, k(12));
  }
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *keyed) override {
    auto *c = static_cast<KOT_Dictionary_Coder *>(keyed);
    c->KOF_prepare_nested_coder_for(this);
    uint32_t s;
    count = c->KOF_decode_int_for_key_status(count, k(0), &s);
    big = c->KOT_decode_unsigned_long_long_for_key_status(big, k(1), &s);
    ratio = c->KOF_decode_float_for_key_status(ratio, k(2), &s);
    scale = c->KOF_decode_double_for_key_status(scale, k(3), &s);
    flag = c->KOF_decode_bool_for_key_status(flag, k(4), &s);
    pair = c->KOT_decode_unsigned_pair_for_key_status(pair, k(5), &s);
    c->KOT_decode_rect_for_key_status(&rect, k(6), &s);
    c->KOT_decode_transform_3d_for_key_status(&transform, k(7), &s);
    c->KOT_decode_float_box_3d_for_key_status(&float_box, k(8), &s);
    c->KOT_decode_byte_quad_for_key_status(&quad, k(9), &s);
    c->KOT_decode_component_record_for_key_status(&component, k(10), &s);
    title = c->KOF_decode_string_for_key_status(title, k(11), &s);
    child = static_cast<ZQT_Binary_Sample *>(
        c->KOT_decode_object_of_class_for_key_status(child, KOF_class_record(), k(12), &s));
  }

 protected:
  ~ZQT_Binary_Sample() override {
    ZQ_RELEASE(title);
    ZQ_RELEASE(child);
  }
};

ZQ_DEFINE_CLASS(ZQT_Binary_Sample, ZQ_Root, {}, {})

ZQT_Binary_Sample *full_sample() {
  auto *s = (new ZQT_Binary_Sample)->KOF_init();
  s->count = -7;
  s->big = 0x0102030405060708ull;
  s->ratio = 0.25f;
  s->scale = 0.1;
  s->flag = 1;
  s->pair = {3, 9};
  s->rect = {{1.5, -2}, {3e300, NAN}};
  for (int i = 0; i < 12; ++i) (&s->transform.a11)[i] = i * 1.25;
  s->float_box = {{1, 2, 3}, {4, 5, 6.5f}};
  s->quad = {{1, 22, 255, 0}};
  s->component = {5, 1.5, 2.5, 3.5, 4.5, 5.5, 0xFFFFFFFEu};
  s->title = owned("a; {title} \"quoted\"");
  s->child = (new ZQT_Binary_Sample)->KOF_init();
  s->child->count = 42;
  return s;
}

void expect_same(ZQT_Binary_Sample *a, ZQT_Binary_Sample *b) {
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->count, b->count);
  EXPECT_EQ(a->big, b->big);
  EXPECT_EQ(a->ratio, b->ratio);
  EXPECT_EQ(a->scale, b->scale);
  EXPECT_EQ(a->flag, b->flag);
  EXPECT_EQ(a->pair.dimension, b->pair.dimension);
  EXPECT_EQ(a->pair.unit, b->pair.unit);
  EXPECT_EQ(0, std::memcmp(&a->rect, &b->rect, sizeof a->rect));  // NaN included
  EXPECT_EQ(0, std::memcmp(&a->transform, &b->transform, sizeof a->transform));
  EXPECT_EQ(0, std::memcmp(&a->float_box, &b->float_box, sizeof a->float_box));
  EXPECT_EQ(0, std::memcmp(&a->quad, &b->quad, sizeof a->quad));
  EXPECT_EQ(a->component.type, b->component.type);
  EXPECT_EQ(a->component.component_5, b->component.component_5);
  EXPECT_EQ(a->component.index, b->component.index);
  EXPECT_EQ(KOF_text(a->title), KOF_text(b->title));
  ASSERT_EQ(!a->child, !b->child);
  if (a->child) {
    EXPECT_EQ(a->child->count, b->child->count);
  }
}

}  // namespace

TEST(BinaryArchive, BodyOfTwoPairsHasExactBytes) {
  ZQ_Ref<KOT_Dictionary_Coder> c(binary_coder(binary_options()));
  ZQ_Ref<KOF_String> a(key("a")), bb(key("bb"));
  c->KOT_append_key(a.get())->KOF_append_characters_length("1", 1);
  c->KOT_append_key(bb.get());
  c->KOT_write_binary_pairs();
  std::string archive = KOF_text(c->get_KOT_encoding());
  ASSERT_EQ(archive.size(), 52u + 24u);
  EXPECT_EQ(archive.substr(0, 52), header(1, 2));
  const unsigned char body[24] = {2, 0, 0, 0, 1, 0, 0, 0, 'a', 1, 0, 0,   0, '1',
                                  2, 0, 0, 0, 'b', 'b', 0, 0, 0, 0};
  EXPECT_EQ(archive.substr(52), std::string(reinterpret_cast<const char *>(body), 24));
}

TEST(BinaryArchive, NilIs56BytesAndReadsAsEmpty) {
  Quiet_Class_Log quiet;
  ZQ_Ref<KOT_Dictionary_Coder> c(binary_coder(binary_options()));
  c->KOT_encode_root_object(nullptr);
  std::string archive = KOF_text(c->get_KOT_encoding());
  EXPECT_EQ(archive, header(1, 2) + le32(0));

  ZQ_Ref<KOF_String> bytes(owned(archive));
  ZQ_Ref<KOT_Dictionary_Coder> r(binary_coder(binary_options()));
  auto *given = (new ZQT_Binary_Sample)->KOF_init();
  EXPECT_EQ(r->KOT_decode_root_object_from_string(given, bytes.get()), nullptr);  // decodes classes: nil
  EXPECT_EQ(r->is_empty, 1);
  r->does_decode_class = 0;
  ZQ_Ref<ZQT_Binary_Sample> kept((new ZQT_Binary_Sample)->KOF_init());
  kept->KOF_retain();
  EXPECT_EQ(r->KOT_decode_root_object_from_string(kept.get(), bytes.get()), kept.get());
  kept->KOF_release();

  // The base coder recognises the binary format text; 32 bytes or fewer are text.
  KOT_Encoding_Options_Record text = binary_options();
  text.encoding_type = 0;
  ZQ_Ref<KOT_Dictionary_Coder> base(
      (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, text));
  base->KOT_read_archive(bytes.get());
  EXPECT_EQ(base->reading_kind, 1u);
  EXPECT_EQ(base->is_empty, 1);
}

TEST(BinaryArchive, EveryValueRoundTripsPlainAndCompressed) {
  Quiet_Class_Log quiet;
  ZQ_Ref<ZQT_Binary_Sample> sample(full_sample());
  for (uint8_t compress : {0, 1}) {
    ZQ_Ref<KOT_Dictionary_Coder> c(binary_coder(binary_options(compress)));
    c->KOT_encode_root_object(sample.get());
    std::string archive = KOF_text(c->get_KOT_encoding());
    ASSERT_GT(archive.size(), 56u);
    EXPECT_EQ(u32(archive, 36), compress ? 2u : 1u);

    ZQ_Ref<KOF_String> bytes(owned(archive));
    ZQ_Ref<KOT_Dictionary_Coder> r(binary_coder(binary_options()));
    ZQ_Ref<ZQT_Binary_Sample> back(static_cast<ZQT_Binary_Sample *>(
        r->KOT_decode_root_object_from_string(nullptr, bytes.get())));
    expect_same(sample.get(), back.get());
    // The nested archive inside the root is plain.
    uint32_t status;
    KOF_String *nested = r->KOT_value_for_key_status(ZQT_Binary_Sample::k(12), &status);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(u32(KOF_text(nested), 36), 1u);
  }
}

TEST(BinaryArchive, ArchiveOfTheOtherByteOrderReadsBackEqual) {
  Quiet_Class_Log quiet;
  // Written by hand as a big-endian machine writes it.
  auto pair = [](const std::string &k, const std::string &v) {
    return be32(uint32_t(k.size())) + k + be32(uint32_t(v.size())) + v;
  };
  auto be64 = [](uint64_t v) {
    v = __builtin_bswap64(v);
    return std::string(reinterpret_cast<const char *>(&v), 8);
  };
  double d = 2.5;
  uint64_t dbits;
  std::memcpy(&dbits, &d, 8);
  float f[4] = {1, 2, 3, 4.5f};
  std::string floats;
  for (float x : f) {
    uint32_t bits;
    std::memcpy(&bits, &x, 4);
    floats += be32(bits);
  }
  std::string component = be32(6);
  for (int i = 1; i <= 5; ++i) {
    double x = i / 4.0;
    uint64_t bits;
    std::memcpy(&bits, &x, 8);
    component += be64(bits);
  }
  component += be32(0xFFFFFFFFu);
  std::string archive = header(1, 2, true) + be32(5) + pair("archive_class", "ZQT_Binary_Sample") +
                        pair("count", be32(uint32_t(-7))) + pair("scale", be64(dbits)) +
                        pair("rect", floats) + pair("component", component);
  ZQ_Ref<KOF_String> bytes(owned(archive));
  ZQ_Ref<KOT_Dictionary_Coder> r(binary_coder(binary_options()));
  ZQ_Ref<ZQT_Binary_Sample> back(static_cast<ZQT_Binary_Sample *>(
      r->KOT_decode_root_object_from_string(nullptr, bytes.get())));
  EXPECT_EQ(r->byte_order_swapped, 1);
  ASSERT_NE(back.get(), nullptr);
  EXPECT_EQ(back->count, -7);
  EXPECT_EQ(back->scale, 2.5);
  // A rectangle of four floats (older archives) reads as doubles.
  EXPECT_EQ(back->rect.minimum.x, 1);
  EXPECT_EQ(back->rect.maximum.y, 4.5);
  EXPECT_EQ(back->component.type, 6u);
  EXPECT_EQ(back->component.component_4, 1.0);
  EXPECT_EQ(back->component.index, 0xFFFFFFFFu);
}

// The four- and eight-byte forms read by fixed-size moves: each swaps by
// its own field width (a pair of 32-bit fields is not one 64-bit field),
// and a quad of bytes not at all.
TEST(BinaryArchive, FixedSizeFormsOfTheOtherByteOrderSwapByTheirFields) {
  auto pair = [](const std::string &k, const std::string &v) {
    return be32(uint32_t(k.size())) + k + be32(uint32_t(v.size())) + v;
  };
  uint64_t ull = 0x0102030405060708ull;
  float point[2] = {1.5f, -2.25f};
  std::string point_bytes;
  for (float x : point) {
    uint32_t bits;
    std::memcpy(&bits, &x, 4);
    point_bytes += be32(bits);
  }
  std::string archive = header(1, 2, true) + be32(5) + pair("pair", be32(7) + be32(9)) +
                        pair("index", be32(3) + be32(0x10000u)) + pair("point", point_bytes) +
                        pair("long", be32(uint32_t(ull >> 32)) + be32(uint32_t(ull))) +
                        pair("quad", "\x01\x02\x03\x04");
  ZQ_Ref<KOF_String> bytes(owned(archive));
  ZQ_Ref<KOT_Dictionary_Coder> r(binary_coder(binary_options()));
  r->KOT_read_archive(bytes.get());
  ASSERT_EQ(r->byte_order_swapped, 1);
  ASSERT_EQ(r->get_KOT_key_count(), 5u);
  ZQ_Ref<KOF_String> pair_key(key("pair")), index_key(key("index")), point_key(key("point")),
      long_key(key("long")), quad_key(key("quad"));
  uint32_t s;
  KOT_Unsigned_Pair u = r->KOT_decode_unsigned_pair_for_key_status({0, 0}, pair_key.get(), &s);
  EXPECT_EQ(u.dimension, 7u);
  EXPECT_EQ(u.unit, 9u);
  KOT_Index_Pair i = {0, 0};
  r->KOT_decode_index_pair_for_key_status(&i, index_key.get(), &s);
  EXPECT_EQ(i.index_1, 3u);
  EXPECT_EQ(i.index_2, 0x10000u);
  KOT_Float_Point p = {0, 0};
  r->KOT_decode_float_point_for_key_status(&p, point_key.get(), &s);
  EXPECT_EQ(p.x, 1.5f);
  EXPECT_EQ(p.y, -2.25f);
  EXPECT_EQ(r->KOT_decode_unsigned_long_long_for_key_status(0, long_key.get(), &s), ull);
  KOT_Byte_Quad q = {};
  r->KOT_decode_byte_quad_for_key_status(&q, quad_key.get(), &s);
  EXPECT_EQ(q.component[0], 1);
  EXPECT_EQ(q.component[3], 4);
}

TEST(BinaryArchive, BadHeadersAreRefusedWithTheirMessages) {
  struct Case {
    std::string bytes;
    const char *message;
  } cases[] = {
      {header(1, 3) + le32(0), "Archive type bits did not check out."},
      {header(0, 2) + le32(0), "Coding type bits did not check out."},
      {header(7, 2, true) + le32(0), "Coding type bits did not check out."},
      {std::string(52, 'x') + le32(0), "Bad external file, data not read"},
      {header(1, 2).substr(0, 40), "Bad external file, data not read"},
      {header(2, 2) + "not a zlib stream", "Decoding from compressed archive failed."},
  };
  for (const Case &c : cases) {
    ZQ_Ref<KOF_String> bytes(owned(c.bytes));
    ZQ_Ref<KOT_Dictionary_Coder> r(binary_coder(binary_options()));
    std::string err = stderr_of([&] { r->KOT_read_archive(bytes.get()); });
    EXPECT_NE(err.find(c.message), std::string::npos) << c.message << " / " << err;
    EXPECT_EQ(r->get_KOT_key_count(), 0u);
    EXPECT_EQ(r->is_empty, 0);
    EXPECT_EQ(r->parse_failed, 1) << c.message;  // a refused archive is a visible failure
    // Quiet coders leave out the header reports, a bad file's too, but the
    // read still fails and decodes nothing; a failed inflation is always
    // reported.
    r->does_keep_silent = 1;
    r->parse_failed = 0;
    std::string quiet = stderr_of([&] { r->KOT_read_archive(bytes.get()); });
    EXPECT_EQ(r->parse_failed, 1) << c.message;
    if (std::strcmp(c.message, "Decoding from compressed archive failed.") != 0) {
      EXPECT_EQ(quiet, "") << c.message;
    }
    ZQ_Root *decoded = reinterpret_cast<ZQ_Root *>(1);
    quiet = stderr_of([&] { decoded = r->KOT_decode_root_object_from_string(nullptr, bytes.get()); });
    EXPECT_EQ(decoded, nullptr) << c.message;
    EXPECT_EQ(r->parse_failed, 1) << c.message;
  }
}

TEST(BinaryArchive, TruncatedAndLyingArchivesAreRefusedWhole) {
  ZQ_Ref<ZQT_Binary_Sample> sample(full_sample());
  ZQ_Ref<KOT_Dictionary_Coder> c(binary_coder(binary_options()));
  c->KOT_encode_root_object(sample.get());
  std::string archive = KOF_text(c->get_KOT_encoding());
  ZQ_Ref<KOT_Dictionary_Coder> r(binary_coder(binary_options()));
  for (size_t cut = 52; cut < archive.size(); cut += 3) {
    // A string exactly as long as the cut, so that reading past it is caught.
    ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init_with_capacity(0));
    bytes->KOF_append_characters_length(archive.data(), uint32_t(cut));
    std::string err = stderr_of([&] { r->KOT_read_archive(bytes.get()); });
    EXPECT_NE(err.find("truncated or corrupt"), std::string::npos) << cut;
    EXPECT_EQ(r->get_KOT_key_count(), 0u) << cut;
    EXPECT_EQ(r->parse_failed, 1) << cut;
  }
  // A count that claims more pairs than the bytes can hold.
  for (uint32_t count : {0xFFFFFFFFu, 0x10000000u, 3u}) {
    ZQ_Ref<KOF_String> bytes(owned(header(1, 2) + le32(count) + le32(1) + "k" + le32(0)));
    std::string err = stderr_of([&] { r->KOT_read_archive(bytes.get()); });
    EXPECT_NE(err.find("truncated or corrupt"), std::string::npos);
    EXPECT_EQ(r->get_KOT_key_count(), 0u);
  }
  // A length that runs past the end.
  ZQ_Ref<KOF_String> bytes(owned(header(1, 2) + le32(1) + le32(1) + "k" + le32(0x7FFFFFFF) + "v"));
  stderr_of([&] { r->KOT_read_archive(bytes.get()); });
  EXPECT_EQ(r->get_KOT_key_count(), 0u);
}

TEST(BinaryArchive, InflationIsCapped) {
  ZQ_Ref<KOT_Dictionary_Coder> c(binary_coder(binary_options(1)));
  ZQ_Ref<KOF_String> k(key("zeros"));
  c->KOT_append_key(k.get())->KOF_append_characters_length(std::string(200000, '\0').data(), 200000);
  c->KOT_write_binary_pairs();
  ZQ_Ref<KOF_String> bytes(owned(KOF_text(c->get_KOT_encoding())));
  EXPECT_LT(bytes->length, 2000u);

  uint64_t saved = KOT_get_maximum_inflated_size();
  KOT_set_maximum_inflated_size(100000);
  ZQ_Ref<KOT_Dictionary_Coder> r(binary_coder(binary_options()));
  std::string err = stderr_of([&] { r->KOT_read_archive(bytes.get()); });
  EXPECT_NE(err.find("expands beyond 100000 bytes"), std::string::npos) << err;
  EXPECT_EQ(r->get_KOT_key_count(), 0u);
  KOT_set_maximum_inflated_size(saved);
  r->KOT_read_archive(bytes.get());
  ASSERT_EQ(r->get_KOT_key_count(), 1u);
  EXPECT_EQ(r->KOT_value_at(0)->length, 200000u);

  // A compressed archive nested below the root is read as plain, with a report.
  ZQ_Ref<KOT_Dictionary_Coder> nested(binary_coder(binary_options()));
  nested->level = 1;
  ZQ_Ref<KOF_String> marked(owned(header(2, 2) + le32(0)));
  err = stderr_of([&] { nested->KOT_read_archive(marked.get()); });
  EXPECT_NE(err.find("Compression set on non-root archive (will continue)."), std::string::npos);
  EXPECT_EQ(nested->is_empty, 1);
}

TEST(BinaryCoder, ValueFormsAndKeyLookUp) {
  ZQ_Ref<KOT_Dictionary_Coder> c(binary_coder(binary_options()));
  ZQ_Ref<KOF_String> yes(key("yes")), lower(key("lower")), shortv(key("short")), rect(key("rect")),
      absent(key("absent"));
  c->KOF_encode_bool_for_key_default(1, yes.get(), 0);
  c->KOT_append_key(lower.get())->KOF_append_characters_length("y", 1);
  c->KOT_append_key(shortv.get())->KOF_append_characters_length("ab", 2);
  c->KOT_append_key(rect.get())->KOF_append_characters_length("12345", 5);
  c->KOF_encode_int_for_key_default(5, absent.get(), 5);  // equal to its default: not written
  EXPECT_EQ(c->get_KOT_key_count(), 4u);
  EXPECT_EQ(KOF_text(c->KOT_value_at(0)), "Y");
  c->KOT_rewind_for_decoding();
  uint32_t s;
  EXPECT_EQ(c->KOF_decode_bool_for_key_status(0, yes.get(), &s), 1);
  EXPECT_EQ(s, 0u);
  EXPECT_EQ(c->KOF_decode_bool_for_key_status(1, lower.get(), &s), 0);  // only "Y" is YES
  // A value shorter than its form is not read past its end: the default stays.
  EXPECT_EQ(c->KOF_decode_int_for_key_status(9, shortv.get(), &s), 9);
  EXPECT_EQ(c->decode_failed, 1);
  KOT_Rectangle r = {{1, 1}, {1, 1}};
  std::string err = stderr_of([&] { c->KOT_decode_rect_for_key_status(&r, rect.get(), &s); });
  EXPECT_EQ(err, "KOT Rectangle Decode Error.\n");
  EXPECT_EQ(r.maximum.y, 0);
  EXPECT_EQ(c->KOF_decode_int_for_key_status(3, absent.get(), &s), 3);
  EXPECT_EQ(s, 0xFFFFFFFFu);

  // The exported look-up: a key at the cursor leaves the cursor; one found
  // by search moves it there.
  c->read_cursor = 1;
  EXPECT_EQ(KOT_coder_find_key(c.get(), lower.get()), 1u);
  EXPECT_EQ(c->read_cursor, 1u);
  EXPECT_EQ(KOT_coder_find_key(c.get(), rect.get()), 3u);
  EXPECT_EQ(c->read_cursor, 3u);
  EXPECT_EQ(KOT_coder_find_key(c.get(), absent.get()), 0xFFFFFFFFu);
}

TEST(BinaryCoder, ObjectPathWritesOnlyTheSelectedObject) {
  ZQ_Ref<ZQT_Binary_Sample> sample(full_sample());
  ZQ_Ref<KOT_Dictionary_Coder> c(binary_coder(binary_options()));
  c->coding_purpose = 1001;
  c->selected_object = sample->child;
  c->KOT_encode_root_object(sample.get());
  EXPECT_EQ(c->get_KOT_encoding()->length, 0u);
  c->KOT_encode_root_object(sample->child);
  EXPECT_GT(c->get_KOT_encoding()->length, 56u);
}

namespace {

std::vector<std::string> g_class_log;
void capture_class_log(const char *line) { g_class_log.push_back(line); }

std::string bytes_of(KOF_String *s) { return std::string(s->characters, s->length); }

}  // namespace

TEST(BinaryCoder, ReusedCodersWriteTheSameBytesAndReadEveryElementsClassAgain) {
  // Elements of a class off the decodable list between ones of a listed
  // class: the nested coder's class look-ups switch at every element.
  ZQ_Ref<KOF_Object_Array> array((new KOF_Object_Array)->KOF_init());
  for (int i = 0; i < 3; ++i) {
    auto *sample = full_sample();
    sample->count = i + 1;
    KOF_object_array_append(array.get(), sample);
    sample->KOF_release();
    auto *doubles = (new KOF_Double_Array)->KOF_init();
    KOF_double_array_append(doubles, i + 0.5);
    KOF_object_array_append(array.get(), doubles);
    doubles->KOF_release();
  }
  // A fresh coder, and one coder writing three times (warm lists and
  // buffers the second and third time), lay out the same bytes (without
  // the notice, whose date differs from one write to the next).
  KOT_Encoding_Options_Record no_notice = binary_options();
  no_notice.security_type = 2;
  ZQ_Ref<KOT_Dictionary_Coder> fresh(binary_coder(no_notice)), rewriter(binary_coder(no_notice));
  fresh->KOT_encode_root_object(array.get());
  for (int i = 0; i < 3; ++i) rewriter->KOT_encode_root_object(array.get());
  EXPECT_GT(fresh->get_KOT_encoding()->length, 1000u);
  EXPECT_EQ(bytes_of(fresh->get_KOT_encoding()), bytes_of(rewriter->get_KOT_encoding()));

  ZQ_Ref<KOT_Dictionary_Coder> warm(binary_coder(binary_options()));
  warm->KOT_encode_root_object(array.get());
  ZQ_Ref<KOF_String> copy(owned(bytes_of(warm->get_KOT_encoding())));

  KOT_set_decodable_class_log_handler(capture_class_log);
  for (int pass = 0; pass < 2; ++pass) {
    g_class_log.clear();
    auto *back = static_cast<KOF_Object_Array *>(warm->KOT_decode_root_object_from_string(nullptr, copy.get()));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->get_KOF_class(), KOF_Object_Array::KOF_class_record());
    ASSERT_EQ(back->length, 6u);
    for (uint32_t i = 0; i < 6; i += 2) {
      ASSERT_EQ(back->elements[i]->get_KOF_class(), ZQT_Binary_Sample::KOF_class_record());
      auto *sample = static_cast<ZQT_Binary_Sample *>(back->elements[i]);
      EXPECT_EQ(sample->count, int32_t(i / 2 + 1));
      expect_same(sample, static_cast<ZQT_Binary_Sample *>(array->elements[i]));
      ASSERT_EQ(back->elements[i + 1]->get_KOF_class(), KOF_Double_Array::KOF_class_record());
      auto *doubles = static_cast<KOF_Double_Array *>(back->elements[i + 1]);
      ASSERT_EQ(doubles->length, 1u);
      EXPECT_EQ(doubles->elements[0], i / 2 + 0.5);
    }
    // Every object of the unlisted class is logged, each time it is read
    // (three elements and their children).
    EXPECT_EQ(g_class_log, std::vector<std::string>(6, "Promiscuous dictionary class: ZQT_Binary_Sample"));
    back->KOF_release();
  }
  KOT_set_decodable_class_log_handler(nullptr);
}

namespace binary_archive_deflate {

// zlib's one-call deflate of `plain` at the default level.
std::string deflated(const std::string &plain) {
  uLongf length = compressBound(plain.size());
  std::string out(length, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef *>(out.data()), &length,
                      reinterpret_cast<const Bytef *>(plain.data()), plain.size(), Z_DEFAULT_COMPRESSION),
            Z_OK);
  out.resize(length);
  return out;
}

// Text that deflates to more than one step of output.
std::string varied_text(size_t length) {
  std::string text;
  uint32_t state = 12345;
  while (text.size() < length) {
    state = state * 1103515245u + 12345u;
    text += static_cast<char>('a' + (state >> 16) % 26);
  }
  return text;
}

}  // namespace binary_archive_deflate

TEST(BinaryArchive, CompressedBodyIsTheDeflateOfThePlainBody) {
  using namespace binary_archive_deflate;
  Quiet_Class_Log quiet;
  // Pairs laid out from the lists (the last value empty or not), and an
  // object written as the root; each body is large enough that the output
  // grows while it is deflated.
  std::string big = varied_text(150000);
  for (bool last_empty : {false, true}) {
    std::string plain_archive, compressed_archive;
    for (uint8_t compress : {0, 1}) {
      ZQ_Ref<KOT_Dictionary_Coder> c(binary_coder(binary_options(compress)));
      ZQ_Ref<KOF_String> a(key("a")), b(key("bb")), e(key("e"));
      c->KOT_append_key(a.get())->KOF_append_characters_length(big.data(), uint32_t(big.size()));
      c->KOT_append_key(e.get());
      c->KOT_append_key(b.get())->KOF_append_characters_length("xyz", last_empty ? 0 : 3);
      c->KOT_write_binary_pairs();
      (compress ? compressed_archive : plain_archive) = KOF_text(c->get_KOT_encoding());
    }
    ASSERT_GT(plain_archive.size(), 52u + big.size());
    EXPECT_EQ(u32(compressed_archive, 36), 2u);
    EXPECT_EQ(compressed_archive.substr(0, 36), plain_archive.substr(0, 36));
    EXPECT_EQ(compressed_archive.substr(52), deflated(plain_archive.substr(52))) << last_empty;
  }

  ZQ_Ref<ZQT_Binary_Sample> sample(full_sample());
  KOT_Encoding_Options_Record o = binary_options();
  o.security_type = 2;  // no notice record: its date changes per write
  ZQ_Ref<KOT_Dictionary_Coder> plain(binary_coder(o));
  plain->KOT_encode_root_object(sample.get());
  o.does_compress_encoding = 1;
  ZQ_Ref<KOT_Dictionary_Coder> compressed(binary_coder(o));
  compressed->KOT_encode_root_object(sample.get());
  std::string p = KOF_text(plain->get_KOT_encoding()), z = KOF_text(compressed->get_KOT_encoding());
  EXPECT_EQ(u32(z, 36), 2u);
  EXPECT_EQ(z.substr(52), deflated(p.substr(52)));
}

// An output of over a megabyte grows through the steps that make its
// pages ready a stretch at a time and then moves into a block of whole
// huge pages; a coder that already has the room writes the same archive
// without them. Both lay out the same bytes, in
// each format, plain and compressed, and the archive reads back whole.
TEST(BinaryArchive, LargeOutputsWriteTheSameBytesFreshAndWarm) {
  ZQ_Ref<KOF_Object_Array> array((new KOF_Object_Array)->KOF_init());
  for (int i = 0; i < 20000; ++i) {
    auto *doubles = (new KOF_Double_Array)->KOF_init();
    KOF_double_array_append(doubles, i * 0.25);
    KOF_object_array_append(array.get(), doubles);
    doubles->KOF_release();
  }
  struct Form {
    uint32_t type;
    uint8_t compress;
  } forms[] = {{1, 0}, {1, 1}, {0, 0}};
  for (const Form &form : forms) {
    KOT_Encoding_Options_Record o = binary_options(form.compress);
    o.encoding_type = form.type;
    o.security_type = 2;  // no notice: its date differs between writes
    ZQ_Ref<KOT_Dictionary_Coder> fresh(
        (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
    ZQ_Ref<KOT_Dictionary_Coder> warm(
        (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
    fresh->KOT_encode_root_object(array.get());
    warm->KOT_encode_root_object(array.get());
    warm->KOT_encode_root_object(array.get());
    std::string bytes = bytes_of(fresh->get_KOT_encoding());
    if (!form.compress) {
      EXPECT_GT(bytes.size(), 1u << 20) << form.type;
    }
    EXPECT_EQ(bytes, bytes_of(warm->get_KOT_encoding())) << form.type << " " << int(form.compress);

    ZQ_Ref<KOF_String> copy(owned(bytes));
    ZQ_Ref<KOT_Dictionary_Coder> reader(
        (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
    auto *back = static_cast<KOF_Object_Array *>(reader->KOT_decode_root_object_from_string(nullptr, copy.get()));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->length, 20000u);
    auto *last = static_cast<KOF_Double_Array *>(back->elements[19999]);
    ASSERT_EQ(last->length, 1u);
    EXPECT_EQ(last->elements[0], 19999 * 0.25);
    back->KOF_release();
  }
}

namespace large_output_pages_test {

// The huge page size when the system gives huge pages to memory that asks
// for them, else 0.
size_t huge_page_size() {
  std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string mode;
  std::getline(enabled, mode);
  if (mode.find("[always]") == std::string::npos && mode.find("[madvise]") == std::string::npos) return 0;
  std::ifstream size("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
  size_t bytes = 0;
  size >> bytes;
  return bytes == (size_t(2) << 20) ? bytes : 0;
}

// The huge pages (KiB) of the mappings that overlap [start, start + length).
long huge_kib_in(const void *start, size_t length) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  uintptr_t low_wanted = reinterpret_cast<uintptr_t>(start), high_wanted = low_wanted + length;
  bool inside = false;
  long total = 0;
  while (std::getline(smaps, line)) {
    unsigned long low, high;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &low, &high) == 2 && line.find(' ') < 40 &&
        line.find(':') > line.find(' ')) {
      inside = low < high_wanted && high > low_wanted;
    } else if (inside && line.rfind("AnonHugePages:", 0) == 0) {
      total += std::atol(line.c_str() + 14);
    }
  }
  return total;
}

// A text archive a little past one huge page: its output holds the huge
// page the write filled, not the whole of the next one it only began (a
// round trip's memory would grow by two megabytes for a few kilobytes).
TEST(LargeOutputPages, AnOutputDoesNotHoldAHugePageItOnlyBegan) {
  size_t huge = huge_page_size();
  if (!huge) GTEST_SKIP() << "no huge pages on request here";
  ZQ_run_in_fresh_process([&] {
    ZQ_Ref<KOF_Object_Array> array((new KOF_Object_Array)->KOF_init());
    for (int i = 0; i < 24000; ++i) {
      auto *doubles = (new KOF_Double_Array)->KOF_init();
      KOF_double_array_append(doubles, i * 0.25);
      KOF_object_array_append(array.get(), doubles);
      doubles->KOF_release();
    }
    KOT_Encoding_Options_Record o = binary_options(0);
    o.encoding_type = 0;
    o.security_type = 2;
    ZQ_Ref<KOT_Dictionary_Coder> coder(
        (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
    coder->KOT_encode_root_object(array.get());
    KOF_String *out = coder->get_KOT_encoding();
    ASSERT_GT(out->length, huge);
    ASSERT_LT(out->length, huge + huge / 4);
    EXPECT_LE(huge_kib_in(out->characters, out->capacity), long(huge >> 10));
  });
}

// A text archive of a few megabytes takes ordinary pages, and of its
// output's block only the pages the text lies in stay resident (those made
// ready past its end are given back when the write ends). Its peak, about
// one copy of the text, is measured by the archive bench.
TEST(LargeOutputPages, ATextOutputKeepsOnlyThePagesItsTextLiesIn) {
  ZQ_run_in_fresh_process([&] {
    ZQ_Ref<KOF_Object_Array> array((new KOF_Object_Array)->KOF_init());
    for (int i = 0; i < 30000; ++i) {
      auto *doubles = (new KOF_Double_Array)->KOF_init();
      KOF_double_array_append(doubles, i * 0.25);
      KOF_object_array_append(array.get(), doubles);
      doubles->KOF_release();
    }
    KOT_Encoding_Options_Record o = binary_options(0);
    o.encoding_type = 0;
    o.security_type = 2;
    ZQ_Ref<KOT_Dictionary_Coder> coder(
        (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
    coder->KOT_encode_root_object(array.get());
    KOF_String *out = coder->get_KOT_encoding();
    ASSERT_GT(out->length, 2u << 20);
    ASSERT_GE(out->capacity, out->length + (256u << 10));
    EXPECT_EQ(huge_kib_in(out->characters, out->capacity), 0);
    size_t page = size_t(sysconf(_SC_PAGESIZE));
    uintptr_t first = reinterpret_cast<uintptr_t>(out->characters) & ~(page - 1);
    size_t pages = (reinterpret_cast<uintptr_t>(out->characters) + out->capacity - first) / page;
    std::vector<unsigned char> in(pages);
    ASSERT_EQ(mincore(reinterpret_cast<void *>(first), pages * page, in.data()), 0);
    size_t resident = 0;
    for (unsigned char v : in) resident += v & 1;
    EXPECT_LE(resident, out->length / page + 2);
    // The text itself is whole: it reads back.
    ZQ_Ref<KOT_Dictionary_Coder> reader(
        (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
    auto *back = static_cast<KOF_Object_Array *>(reader->KOT_decode_root_object_from_string(nullptr, out));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->length, 30000u);
    back->KOF_release();
  });
}

}  // namespace large_output_pages_test
