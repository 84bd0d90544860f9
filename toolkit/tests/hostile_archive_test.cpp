// Archives made to exhaust memory are refused within the archive memory
// budget, and bytes after an archive's body are reported.
#include "foundation/collections/kof_string.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

namespace {

std::string le32(uint32_t v) { return std::string(reinterpret_cast<const char *>(&v), 4); }

std::string header(uint32_t coding) {
  return std::string("KOTXXXXXX External Binary Format") + le32(0x50AB40CD) + le32(coding) + le32(2) +
         le32(2) + le32(1);
}

std::string pair(const std::string &key, const std::string &value) {
  return le32(uint32_t(key.size())) + key + le32(uint32_t(value.size())) + value;
}

std::string deflated(const std::string &plain) {
  uLongf size = compressBound(plain.size());
  std::string out(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                      reinterpret_cast<const Bytef *>(plain.data()), plain.size(), 1),
            Z_OK);
  out.resize(size);
  return out;
}

// `levels` object arrays, each holding the next as its element, around a
// leaf string of `leaf_size` characters.
std::string nested_arrays(int levels, size_t leaf_size) {
  std::string archive = header(1) + le32(2) + pair("archive_class", "KOF_String") +
                        pair("archive_contents", le32(uint32_t(leaf_size)) + std::string(leaf_size, 'x'));
  for (int i = 0; i < levels; ++i)
    archive = header(1) + le32(2) + pair("archive_class", "KOF_Object_Array") + pair("array_element", archive);
  return archive;
}

struct Budget {
  uint64_t before = KOT_get_archive_memory_budget();
  explicit Budget(uint64_t bytes) { KOT_set_archive_memory_budget(bytes); }
  ~Budget() { KOT_set_archive_memory_budget(before); }
};

KOT_Dictionary_Coder *reader() {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = 1;
  o.does_decode_class = 1;
  return new_root_coder<KOT_Binary_Dictionary_Coder>(o);
}

TEST(HostileArchive, BombsAreRefusedWithinTheBudget) {
  Quiet_Class_Log quiet;
  Budget budget(2u << 20);
  const uint32_t many = 512u << 10;  // empty pairs: 8 bytes each in the file
  struct Case {
    const char *what;
    std::string bytes;
    const char *report;
  };
  const Case cases[] = {
      {"many empty pairs", header(1) + le32(many) + std::string(size_t(many) * 8, '\0'),
       "budget of 2097152 bytes"},
      {"many empty pairs, deflated", header(2) + deflated(le32(many) + std::string(size_t(many) * 8, '\0')),
       "expands beyond 2097152 bytes"},
      {"nested arrays over a large leaf", nested_arrays(16, 256u << 10), "budget of 2097152 bytes"},
  };
  for (const auto &c : cases) {
    Held<KOF_String> bytes(owned(c.bytes));
    Held<KOT_Dictionary_Coder> r(reader());
    ZQ_Root *object = nullptr;
    std::string err = stderr_of([&] { object = r->KOT_decode_root_object_from_string(nullptr, bytes); });
    EXPECT_NE(err.find(c.report), std::string::npos) << c.what << ": " << err.substr(0, 300);
    if (object) object->KOF_release();
  }
  // Under the budget the same shapes read.
  Held<KOF_String> small(owned(nested_arrays(4, 1000)));
  Held<KOT_Dictionary_Coder> r(reader());
  Held<ZQ_Root> back(r->KOT_decode_root_object_from_string(nullptr, small));
  EXPECT_NE(back.p, nullptr);
  EXPECT_EQ(r->parse_failed, 0);
}

TEST(HostileArchive, BytesAfterTheBodyAreReported) {
  const std::string cases[] = {
      header(1) + le32(0) + "junk",
      header(2) + deflated(le32(0) + std::string(100000, '\0')),
      header(1) + le32(1) + pair("a", "b") + "x",
  };
  for (const auto &c : cases) {
    Held<KOF_String> bytes(owned(c));
    Held<KOT_Dictionary_Coder> r(reader());
    std::string err = stderr_of([&] { r->KOT_read_archive(bytes); });
    EXPECT_NE(err.find("left over after the archive's body"), std::string::npos) << err;
  }
}

}  // namespace
