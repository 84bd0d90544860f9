// Text archives keep every double exactly, collections archive the text they
// write themselves, and every value-array family the system archives can be
// read back under a security type.
#include "arrays/families/kog_byte_quad_array.h"
#include "arrays/families/kog_float_point_pair_array.h"
#include "arrays/families/kog_point_array.h"
#include "arrays/families/kog_rect_array.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_int_array.h"
#include "foundation/collections/kof_object_array.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

// The file's own names, apart from those of the test files built with it.
namespace archive_exactness_test {

namespace {

// Doubles of every magnitude, with the awkward ones.
std::vector<double> awkward_doubles() {
  // 0.0 and -0.0 compare equal, 0.1 + 0.2 needs 17 significant digits (0.30000000000000004),
  // 5e-324 is the smallest subnormal and -2.2250738585072009e-308 the largest one in magnitude,
  // just short of min(). A writer that rounds, flushes subnormals or drops the sign of zero would
  // lose one of these.
  std::vector<double> v = {0.0, -0.0, 1e-300, -1e300, 1e300, 5e-324, -2.2250738585072009e-308,
                           std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                           0.1 + 0.2, 1.0 / 3, -1.0 / 7, 123456.789, 1e6 + 0.5, 1e-5,
                           std::nan(""), INFINITY, -INFINITY, 3.141592653589793};
  // The step of 37 gives 17 exponents from -300 to 292, so the values run from about 1e-90 to
  // 1e88. With the 19 above, the list holds 36 doubles.
  for (int e = -300; e <= 300; e += 37) v.push_back(std::ldexp(0.7390851332151607, e) * 3.3);
  return v;
}

// Compares by bytes because == would take 0.0 and -0.0 for equal. NaN is the exception: two NaNs
// match whatever their sign and payload, so the archive has to keep only the fact that a value is
// NaN.
bool same_bits(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Both the encoding and the decoding of a node get their keys here by index, so the two sides
// cannot drift apart in spelling. The index is not checked and must lie in 0 to 7.
KOF_String *k_key(int i) {
  // The order matters: 0 to 3 are the plain fields, 4 to 7 the collections in the order of
  // fields[] in the encoder. The strings are made on the first call and shared by later ones.
  static KOF_String *keys[] = {key("scale"), key("origin"), key("frame"), key("matrix"), key("values"),
                               key("path"), key("boxes"), key("children")};
  return keys[i];
}

}  // namespace

// A page-like node: plain doubles, a point, a rectangle, a transform,
// typed collections and child nodes.
class ZQT_Page_Node : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Page_Node)

  double scale = 0;
  KOT_Point origin{};
  KOT_Rectangle frame{};
  KOT_Transform matrix{};
  KOF_Double_Array *values = nullptr;
  KOG_Point_Array *path = nullptr;
  KOG_Rect_Array *boxes = nullptr;
  KOF_Object_Array *children = nullptr;

  // Creates the four collections up front, so page_node can append to them straight away. The node
  // owns them and gives them up in its destructor. The narrowed return type lets callers chain on
  // new without a cast.
  ZQT_Page_Node *KOF_init() override {
    ZQ_Root::KOF_init();
    values = (new KOF_Double_Array)->KOF_init();
    path = (new KOG_Point_Array)->KOF_init();
    boxes = (new KOG_Rect_Array)->KOF_init();
    children = (new KOF_Object_Array)->KOF_init();
    // Set before a child is added. page_node drops its own reference right after appending and
    // relies on the array to keep the child alive.
    children->ownership_mode = 2;
    return this;
  }
  // The cast is unchecked: a node can be archived only by a dictionary coder, which is what both
  // coders used here are. A field added here needs its counterpart in KOF_decode_values_from_coder
  // under the same key.
  void KOF_encode_with_coder(KOF_Keyed_Coder *keyed) override {
    auto *c = static_cast<KOT_Dictionary_Coder *>(keyed);
    c->KOF_prepare_nested_coder_for(nullptr);
    // The same default, 12345, is passed when reading. No scale built by the test equals it, so a
    // value that really came through the archive cannot be mistaken for the default.
    c->KOF_encode_double_for_key_default(scale, k_key(0), 12345);
    c->KOT_encode_point_for_key(&origin, k_key(1));
    c->KOT_encode_rect_for_key(&frame, k_key(2));
    c->KOT_encode_transform_for_key(&matrix, k_key(3));
    // The position in this array picks the key: values goes under key 4, path 5, boxes 6 and
    // children 7. The read calls in the decoder repeat these numbers.
    ZQ_Root *fields[] = {values, path, boxes, children};
    for (int i = 0; i < 4; ++i) c->KOF_encode_object_for_key(fields[i], k_key(4 + i));
  }
  // Hands the current collection to the coder and stores whatever comes back in the field. The
  // expected class is taken from T itself, which is what the downcast rests on. The status is not
  // looked at; a collection that is lost or short shows up later in expect_same_node.
  template <class T>
  void read(KOT_Dictionary_Coder *c, T *&field, int i) {
    uint32_t s;
    field = static_cast<T *>(c->KOT_decode_object_of_class_for_key_status(field, T::KOF_class_record(), k_key(i), &s));
  }
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *keyed) override {
    auto *c = static_cast<KOT_Dictionary_Coder *>(keyed);
    c->KOF_prepare_nested_coder_for(this);
    uint32_t s;
    scale = c->KOF_decode_double_for_key_status(12345, k_key(0), &s);
    c->KOT_decode_point_for_key_status(&origin, k_key(1), &s);
    c->KOT_decode_rect_for_key_status(&frame, k_key(2), &s);
    c->KOT_decode_transform_for_key_status(&matrix, k_key(3), &s);
    read(c, values, 4);
    read(c, path, 5);
    read(c, boxes, 6);
    read(c, children, 7);
  }

 protected:
  // Protected, so a node cannot live on the stack or be deleted from outside; it ends through its
  // reference count, by KOF_release or a ZQ_Ref.
  ~ZQT_Page_Node() override {
    ZQ_RELEASE(values);
    ZQ_RELEASE(path);
    ZQ_RELEASE(boxes);
    ZQ_RELEASE(children);
  }
};

ZQ_DEFINE_CLASS(ZQT_Page_Node, ZQ_Root, {}, {})

namespace {

// Clears the record first, so options not named here are zero. The type has to fit the coder class
// the record is given to: callers pair 0 with the text coder and 1 with the binary one.
KOT_Encoding_Options_Record options(uint32_t type, uint32_t security) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = type;
  o.does_decode_class = 1;
  o.security_type = security;
  return o;
}

// Writers and readers in the first two tests both come from here and so share the same options.
// Each call makes a new coder, which the caller puts in a ZQ_Ref.
KOT_Dictionary_Coder *text_coder() { return new_root_coder<KOT_Text_Dictionary_Coder>(options(0, 0)); }

// Fills a node (and `depth` levels of children) from the doubles, starting at `at`.
ZQT_Page_Node *page_node(const std::vector<double> &d, size_t at, int depth) {
  // Wraps round the list, so any start and offset will do as long as the list is not empty. With
  // 36 doubles and a start of 0, pick(38) is d[2].
  auto pick = [&](size_t i) { return d[(at + i) % d.size()]; };
  auto *n = (new ZQT_Page_Node)->KOF_init();
  n->scale = pick(0);
  n->origin = {pick(1), pick(2)};
  n->frame = {{pick(3), pick(4)}, {pick(5), pick(6)}};
  n->matrix = {pick(7), pick(8), pick(9), pick(10), pick(11), pick(12)};
  // As i runs over the whole list, each of the offsets used here does too, so every double passes
  // through each coordinate of a point and of a rectangle, not just through the plain array.
  for (size_t i = 0; i < d.size(); ++i) {
    KOF_double_array_append(n->values, pick(i));
    n->path->KOG_append_point({pick(i), pick(i + 1)});
    n->boxes->KOG_append_rect({{pick(i), pick(i + 2)}, {pick(i + 3), pick(i + 5)}});
  }
  // Two children per level: depth 2 gives 1 + 2 + 4 = 7 nodes. The children start 3 and 4 places
  // further on, so siblings hold different scales and a swapped pair would be noticed.
  for (int c = 0; depth > 0 && c < 2; ++c) {
    ZQT_Page_Node *child = page_node(d, at + 3 + size_t(c), depth - 1);
    KOF_object_array_append(n->children, child);
    // Only after the append, when the array has taken the child over. The node returned at the end
    // still carries the caller's reference.
    child->KOF_release();
  }
  return n;
}

// Takes a as the expected node and recurses through the children. A failed ASSERT leaves only the
// current call, so the siblings of a broken child are still compared.
void expect_same_node(const ZQT_Page_Node *a, const ZQT_Page_Node *b) {
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(same_bits(a->scale, b->scale)) << a->scale << " " << b->scale;
  // Walks the struct as consecutive doubles, which relies on y following x directly. The rectangle
  // and the transform below are read the same way, as four and six doubles from their first
  // member.
  const double *pa = &a->origin.x, *pb = &b->origin.x;
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(same_bits(pa[i], pb[i])) << pa[i] << " " << pb[i];
  pa = &a->frame.minimum.x, pb = &b->frame.minimum.x;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(same_bits(pa[i], pb[i])) << pa[i] << " " << pb[i];
  pa = &a->matrix.a11, pb = &b->matrix.a11;
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(same_bits(pa[i], pb[i])) << pa[i] << " " << pb[i];
  // Has to stop here on a mismatch, since the loop indexes both arrays by the length of a. The
  // path, boxes and children are guarded likewise.
  ASSERT_EQ(a->values->length, b->values->length);
  for (uint32_t i = 0; i < a->values->length; ++i)
    EXPECT_TRUE(same_bits(a->values->elements[i], b->values->elements[i])) << a->values->elements[i];
  ASSERT_EQ(a->path->count, b->path->count);
  for (uint32_t i = 0; i < a->path->count; ++i) {
    EXPECT_TRUE(same_bits(a->path->elements[i].x, b->path->elements[i].x)) << a->path->elements[i].x;
    EXPECT_TRUE(same_bits(a->path->elements[i].y, b->path->elements[i].y)) << a->path->elements[i].y;
  }
  ASSERT_EQ(a->boxes->count, b->boxes->count);
  for (uint32_t i = 0; i < a->boxes->count; ++i) {
    const double *ra = &a->boxes->elements[i].first.x, *rb = &b->boxes->elements[i].first.x;
    for (int f = 0; f < 4; ++f) EXPECT_TRUE(same_bits(ra[f], rb[f])) << ra[f] << " " << rb[f];
  }
  ASSERT_EQ(a->children->length, b->children->length);
  for (uint32_t i = 0; i < a->children->length; ++i)
    expect_same_node(static_cast<ZQT_Page_Node *>(a->children->elements[i]),
                     static_cast<ZQT_Page_Node *>(b->children->elements[i]));
}

// Writes a tree of seven nodes to text and reads it back with a second coder, so nothing the
// writer still holds can help the reader.
TEST(ArchiveExactness, PageTreeOfEveryMagnitudeReadsBackBitForBit) {
  Quiet_Class_Log quiet;
  std::vector<double> d = awkward_doubles();
  ZQ_Ref<ZQT_Page_Node> page(page_node(d, 0, 2));
  ZQ_Ref<KOT_Dictionary_Coder> writer(text_coder());
  writer->KOT_encode_root_object(page.get());
  std::string text = KOF_text(writer->get_KOT_encoding());
  // The collections read their own text back exactly: no hexadecimal
  // copy of their contents is written.
  size_t copies = 0;
  // Resumes one character after each hit, so the count covers the whole text, nested nodes
  // included.
  for (size_t at = text.find("archive_contents_data"); at != std::string::npos;
       at = text.find("archive_contents_data", at + 1))
    ++copies;
  EXPECT_EQ(copies, 0u);
  ZQ_Ref<KOF_String> bytes(owned(text));
  ZQ_Ref<KOT_Dictionary_Coder> reader(text_coder());
  ZQ_Ref<ZQT_Page_Node> back(static_cast<ZQT_Page_Node *>(reader->KOT_decode_root_object_from_string(nullptr, bytes.get())));
  expect_same_node(page.get(), back.get());
}

}  // namespace

namespace {

TEST(ArchiveExactness, CollectionsArchiveTheTextTheyWrite) {
  // The test holds one reference to each collection and drops it at the end of that row's turn.
  // The contents are the exact value expected under the archive_contents key.
  struct Case {
    const char *what;
    KOF_Collection *collection;
    const char *contents;
  };
  auto *points = (new KOG_Point_Array)->KOF_init();
  points->KOG_append_point({1, 2});
  points->KOG_append_point({3, 4});
  auto *ints = (new KOF_Int_Array)->KOF_init();
  KOF_int_array_append(ints, 1);
  KOF_int_array_append(ints, -2);
  // Points separate x and y by a space and elements by a comma. An empty string is written as
  // braces, not as two quotes. The two escaped rows differ only in what follows the a: the brace
  // gives \o, the backslash \b.
  const Case cases[] = {
      {"point array", points, "{1 2, 3 4}"},
      {"string", owned("ab"), "\"ab\""},
      {"int array", ints, "{1, -2}"},
      {"empty string", owned(""), "{}"},
      // Texts that would not read back as they stand keep the escaped form.
      {"string with a brace", owned("a{"), "\"\\e\\qa\\o\\q\""},
      {"string ending in a backslash", owned("a\\"), "\"\\e\\qa\\b\\q\""},
  };
  for (const auto &c : cases) {
    ZQ_Ref<KOT_Dictionary_Coder> writer(text_coder());
    writer->KOT_encode_root_object(c.collection);
    // Looks for the exact key, so archive_contents_data would not satisfy it. If the key is
    // absent, the index ends equal to the count, which the assertion below catches before it is
    // used.
    uint32_t at = 0;
    while (at < writer->get_KOT_key_count() && KOF_text(writer->KOT_key_at(at)) != "archive_contents") ++at;
    ASSERT_LT(at, writer->get_KOT_key_count()) << c.what;
    EXPECT_EQ(KOF_text(writer->KOT_value_at(at)), c.contents) << c.what;
    // And it reads back to the same contents.
    Quiet_Class_Log quiet;
    ZQ_Ref<KOF_String> bytes(owned(KOF_text(writer->get_KOT_encoding())));
    ZQ_Ref<KOT_Dictionary_Coder> reader(text_coder());
    ZQ_Ref<ZQ_Root> back(reader->KOT_decode_root_object_from_string(nullptr, bytes.get()));
    ASSERT_NE(back.get(), nullptr) << c.what;
    ZQ_Ref<KOF_String> expected((new KOF_String)->KOF_init());
    ZQ_Ref<KOF_String> got((new KOF_String)->KOF_init());
    // Going through the base class gives strings, points and integers one common form to compare,
    // with no comparison code per type.
    c.collection->KOF_write_binary_contents_to(expected.get());
    static_cast<KOF_Collection *>(back.get())->KOF_write_binary_contents_to(got.get());
    EXPECT_EQ(KOF_text(got.get()), KOF_text(expected.get())) << c.what;
    c.collection->KOF_release();
  }
}

// Two arrays, two encodings and two security types make eight round trips. They check the class
// and the length of what comes back, not its contents.
TEST(ArchiveExactness, EveryArchivedValueArrayFamilyIsDecodableUnderSecurity) {
  Quiet_Class_Log quiet;
  auto *pairs = (new KOG_Float_Point_Pair_Array)->KOF_init();
  pairs->KOG_append_float_point_pair({{1.5f, -2}, {0.1f, 1e7f}});
  auto *quads = (new KOG_Byte_Quad_Array)->KOF_init();
  quads->KOG_append_byte_quad(KOG_byte_quad_pack(0, 255, 10, 7));
  for (KOF_Collection *array : std::initializer_list<KOF_Collection *>{pairs, quads}) {
    for (uint32_t type : {0u, 1u}) {
      for (uint32_t security : {1u, 2u}) {
        SCOPED_TRACE(std::string(array->get_KOF_class()->name) + " type " + std::to_string(type) +
                     " security " + std::to_string(security));
        KOT_Dictionary_Coder *w = type ? new_root_coder<KOT_Binary_Dictionary_Coder>(options(1, security))
                                       : new_root_coder<KOT_Text_Dictionary_Coder>(options(0, security));
        ZQ_Ref<KOT_Dictionary_Coder> writer(w);
        writer->KOT_encode_root_object(array);
        ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init());
        // Copies by length, not up to a terminator, since a binary archive may hold zero bytes.
        bytes->KOF_append_characters_length(writer->get_KOT_encoding()->characters,
                                            writer->get_KOT_encoding()->length);
        KOT_Dictionary_Coder *r = type ? new_root_coder<KOT_Binary_Dictionary_Coder>(options(1, security))
                                       : new_root_coder<KOT_Text_Dictionary_Coder>(options(0, security));
        ZQ_Ref<KOT_Dictionary_Coder> reader(r);
        ZQ_Ref<ZQ_Root> back(reader->KOT_decode_root_object_from_string(nullptr, bytes.get()));
        ASSERT_NE(back.get(), nullptr);
        // Checked as well as non-null, so that an object of some other class does not pass for the
        // array.
        EXPECT_EQ(back->get_KOF_class(), array->get_KOF_class());
        EXPECT_EQ(static_cast<KOF_Collection *>(back.get())->get_KOF_length(), 1u);
      }
    }
  }
  // Released only here because the same two arrays are archived again in each of the eight rounds.
  pairs->KOF_release();
  quads->KOF_release();
}

}  // namespace

}  // namespace archive_exactness_test
