// Archives made to exhaust memory are refused within the archive memory
// budget, and bytes after an archive's body are reported.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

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
      {"nested arrays over a leaf beyond the budget", nested_arrays(16, 3u << 20),
       "budget of 2097152 bytes"},
  };
  for (const auto &c : cases) {
    ZQ_Ref<KOF_String> bytes(owned(c.bytes));
    ZQ_Ref<KOT_Dictionary_Coder> r(reader());
    ZQ_Root *object = nullptr;
    std::string err = stderr_of([&] { object = r->KOT_decode_root_object_from_string(nullptr, bytes.get()); });
    EXPECT_NE(err.find(c.report), std::string::npos) << c.what << ": " << err.substr(0, 300);
    if (object) object->KOF_release();
  }
  // Under the budget the same shapes read.
  ZQ_Ref<KOF_String> small(owned(nested_arrays(4, 1000)));
  ZQ_Ref<KOT_Dictionary_Coder> r(reader());
  ZQ_Ref<ZQ_Root> back(r->KOT_decode_root_object_from_string(nullptr, small.get()));
  EXPECT_NE(back.get(), nullptr);
  EXPECT_EQ(r->parse_failed, 0);
}

// `levels` object arrays around a leaf string, built from the outside
// prefixes (each level's prefix names the length of all below it).
std::string deep_arrays(int levels, size_t leaf_size) {
  std::string leaf = header(1) + le32(2) + pair("archive_class", "KOF_String") +
                     pair("archive_contents", le32(uint32_t(leaf_size)) + std::string(leaf_size, 'x'));
  std::vector<std::string> prefixes;
  size_t below = leaf.size();
  for (int i = 0; i < levels; ++i) {
    std::string prefix = header(1) + le32(2) + pair("archive_class", "KOF_Object_Array") +
                         le32(13) + "array_element" + le32(uint32_t(below));
    below += prefix.size();
    prefixes.push_back(std::move(prefix));
  }
  std::string archive;
  archive.reserve(below);
  for (auto p = prefixes.rbegin(); p != prefixes.rend(); ++p) archive += *p;
  return archive + leaf;
}

// Nested values are read where they lie in the root's bytes: however deep
// an archive nests, reading it holds its bytes once (the bombs that took
// gigabytes by copying every level read within a budget of a few times
// their size).
TEST(HostileArchive, DeepNestingCostsNoMoreThanItsBytes) {
  Quiet_Class_Log quiet;
  struct Case {
    const char *what;
    int levels;
    size_t leaf;
  };
  const Case cases[] = {
      {"600 levels over a 4 MB leaf", 600, 4u << 20},
      {"100,000 levels", 100000, 16},
  };
  for (const auto &c : cases) {
    std::string archive = deep_arrays(c.levels, c.leaf);
    Budget budget(2 * archive.size() + (1u << 20));
    ZQ_Ref<KOF_String> bytes(owned(archive));
    ZQ_Ref<KOT_Dictionary_Coder> r(reader());
    ZQ_Root *object = nullptr;
    std::string err = stderr_of([&] { object = r->KOT_decode_root_object_from_string(nullptr, bytes.get()); });
    EXPECT_EQ(err.find("budget"), std::string::npos) << c.what << ": " << err.substr(0, 300);
    EXPECT_EQ(r->parse_failed, 0) << c.what;
    ASSERT_NE(object, nullptr) << c.what;
    EXPECT_TRUE(object->KOF_is_kind_of_class(KOF_Object_Array::KOF_class_record())) << c.what;
    object->KOF_release();
  }
  // A shallow tree reads back whole: its leaf is the string archived.
  ZQ_Ref<KOF_String> bytes(owned(deep_arrays(3, 1000)));
  ZQ_Ref<KOT_Dictionary_Coder> r(reader());
  ZQ_Ref<ZQ_Root> back(r->KOT_decode_root_object_from_string(nullptr, bytes.get()));
  ZQ_Root *at = back.get();
  for (int i = 0; i < 3 && at; ++i) {
    auto *array = dynamic_cast<KOF_Object_Array *>(at);
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->length, 1u);
    at = array->elements[0];
  }
  auto *leaf = dynamic_cast<KOF_String *>(at);
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(std::string(leaf->characters, leaf->length), std::string(1000, 'x'));
}

TEST(HostileArchive, BytesAfterTheBodyAreReported) {
  const std::string cases[] = {
      header(1) + le32(0) + "junk",
      header(2) + deflated(le32(0) + std::string(100000, '\0')),
      header(1) + le32(1) + pair("a", "b") + "x",
  };
  for (const auto &c : cases) {
    ZQ_Ref<KOF_String> bytes(owned(c));
    ZQ_Ref<KOT_Dictionary_Coder> r(reader());
    std::string err = stderr_of([&] { r->KOT_read_archive(bytes.get()); });
    EXPECT_NE(err.find("left over after the archive's body"), std::string::npos) << err;
  }
}

}  // namespace
