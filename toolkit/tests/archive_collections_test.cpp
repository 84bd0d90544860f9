// Object arrays, lists and typed collections in text and binary archives.
#include "arrays/families/kog_point_array.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_int_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Holds one of each kind of container.
class ZQT_Container_Sample : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Container_Sample)

  KOF_Int_Array *ints = nullptr;
  KOF_Double_Array *doubles = nullptr;
  KOG_Point_Array *points = nullptr;
  KOF_String *title = nullptr;
  KOF_Object_Array *items = nullptr;
  KOF_String_List *names = nullptr;

  // Maps a field's number to its key. The keys are made on first use and kept for the whole
  // process. Their order must match the field array in the encoder and the numbers in the decoder,
  // or values end up in the wrong container.
  static KOF_String *k(int i) {
    static KOF_String *keys[] = {key("ints"), key("doubles"), key("points"),
                                 key("title"), key("items"), key("names")};
    return keys[i];
  }
  // Every container starts empty, not null, so decoding is given an existing object for each
  // field.
  ZQT_Container_Sample *KOF_init() override {
    ZQ_Root::KOF_init();
    ints = (new KOF_Int_Array)->KOF_init();
    doubles = (new KOF_Double_Array)->KOF_init();
    points = (new KOG_Point_Array)->KOF_init();
    title = (new KOF_String)->KOF_init();
    items = (new KOF_Object_Array)->KOF_init();
    names = (new KOF_String_List)->KOF_init();
    return this;
  }
  void KOF_encode_with_coder(KOF_Keyed_Coder *c) override {
    c->KOF_prepare_nested_coder_for(nullptr);
    // Same order as the keys in k(): the loop uses one index for both.
    ZQ_Root *fields[] = {ints, doubles, points, title, items, names};
    for (int i = 0; i < 6; ++i) c->KOF_encode_object_for_key(fields[i], k(i));
  }
  // Offers the current object for decoding and stores whatever comes back, since that may be
  // another object. The class to expect follows from the field's own type, so a call names just
  // the field and its number.
  template <class T>
  void read(KOT_Dictionary_Coder *c, T *&field, int i) {
    uint32_t s;
    field = static_cast<T *>(c->KOT_decode_object_of_class_for_key_status(field, T::KOF_class_record(), k(i), &s));
  }
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *keyed) override {
    // The override has to accept the general coder, but decoding with a class and a status is
    // called on KOT_Dictionary_Coder, hence the cast.
    auto *c = static_cast<KOT_Dictionary_Coder *>(keyed);
    c->KOF_prepare_nested_coder_for(this);
    read(c, ints, 0);
    read(c, doubles, 1);
    read(c, points, 2);
    read(c, title, 3);
    read(c, items, 4);
    read(c, names, 5);
  }

 protected:
  // Protected, so a sample is given up by releasing it and cannot be deleted directly or placed on
  // the stack. It drops the one reference per container that init or decoding left in the field.
  ~ZQT_Container_Sample() override {
    ZQ_RELEASE(ints);
    ZQ_RELEASE(doubles);
    ZQ_RELEASE(points);
    ZQ_RELEASE(title);
    ZQ_RELEASE(items);
    ZQ_RELEASE(names);
  }
};

ZQ_DEFINE_CLASS(ZQT_Container_Sample, ZQ_Root, {}, {})

namespace {

// Starts from all zeros and sets three fields. Type 0 is used for the text coders and 1 for the
// binary ones. With does_decode_class on, a reader given no target can create the object from the
// class named in the archive.
KOT_Encoding_Options_Record options(uint32_t type, uint8_t compress = 0) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = type;
  o.does_compress_encoding = compress;
  o.does_decode_class = 1;
  return o;
}

// The two base kinds use KOT_Dictionary_Coder itself, where the options alone choose the format;
// the others use the subclass for their format.
enum Coder_Kind { k_text, k_base_text, k_binary, k_base_binary_compressed };

KOT_Dictionary_Coder *make_coder(Coder_Kind kind) {
  switch (kind) {
    case k_text:
      return new_root_coder<KOT_Text_Dictionary_Coder>(options(0));
    case k_binary:
      return new_root_coder<KOT_Binary_Dictionary_Coder>(options(1));
    case k_base_text:
      return new_root_coder<KOT_Dictionary_Coder>(options(0));
    // Takes the remaining kind, compressed binary, and also makes sure that every path returns a
    // coder. The caller owns the result.
    default:
      return new_root_coder<KOT_Dictionary_Coder>(options(1, 1));
  }
}

// Fills each container with values that are easily lost on the way. The caller owns the sample.
ZQT_Container_Sample *filled_sample() {
  auto *s = (new ZQT_Container_Sample)->KOF_init();
  for (int v : {1, -2, 2147483647}) KOF_int_array_append(s->ints, v);
  // None of these has a short exact decimal form: 0.1 + 0.2 is 0.30000000000000004, so a text
  // format that writes too few digits is found out.
  for (double v : {0.1 + 0.2, 1.0 / 3, -1e-300}) KOF_double_array_append(s->doubles, v);
  s->points->KOG_append_point({0.1, 1e6 + 0.5});
  s->points->KOG_append_point({-3, 1.0 / 7});
  // Quotes, semicolon and braces also have a meaning in the text format, so they must be written
  // in a way that reads back as plain characters. The count 13 leaves out the backslashes, which
  // exist only in the source.
  s->title->KOF_append_characters_length("say \"hi\"; {x}", 13);
  KOF_String *a = owned("first");
  KOF_object_array_append(s->items, a);
  // The array holds its own reference after the append, so the local one is given up at once.
  a->KOF_release();
  // A null between two objects shows whether a gap keeps its position or the later elements move
  // up.
  KOF_object_array_append(s->items, nullptr);
  KOF_Int_Array *nested = (new KOF_Int_Array)->KOF_init();
  KOF_int_array_append(nested, 9);
  KOF_object_array_append(s->items, nested);
  nested->KOF_release();
  for (const char *n : {"b;", "", "a}"}) {
    KOF_String *e = owned(n);
    s->names->KOF_string_list_append_element(e);
    e->KOF_release();
  }
  return s;
}

}  // namespace

TEST(ArchiveCollections, EveryContainerRoundTripsInEveryFormat) {
  Quiet_Class_Log quiet;
  ZQ_Ref<ZQT_Container_Sample> sample(filled_sample());
  for (Coder_Kind kind : {k_text, k_base_text, k_binary, k_base_binary_compressed}) {
    SCOPED_TRACE(kind);
    ZQ_Ref<KOT_Dictionary_Coder> writer(make_coder(kind));
    writer->KOT_encode_root_object(sample.get());
    ZQ_Ref<KOF_String> bytes(owned(KOF_text(writer->get_KOT_encoding())));
    ZQ_Ref<KOT_Dictionary_Coder> reader(make_coder(kind));
    std::string err;
    ZQ_Ref<ZQT_Container_Sample> back(nullptr);
    err = stderr_of([&] {
      // With no target given, the reader has to create the sample from the class name in the
      // archive.
      back.reset(static_cast<ZQT_Container_Sample *>(reader->KOT_decode_root_object_from_string(nullptr, bytes.get())));
    });
    EXPECT_EQ(err, "");
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(reader->parse_failed, 0);
    EXPECT_TRUE(back->ints->KOF_equals_contents_of(sample->ints));
    ASSERT_EQ(back->doubles->length, 3u);
    // Compares the bytes, not the values, so even a difference in the last bit counts, in the text
    // formats too.
    EXPECT_EQ(0, std::memcmp(back->doubles->elements, sample->doubles->elements, 3 * sizeof(double)));
    ASSERT_EQ(back->points->count, 2u);
    EXPECT_EQ(0, std::memcmp(back->points->elements, sample->points->elements, 2 * sizeof(KOG_Point)));
    EXPECT_EQ(KOF_text(back->title), KOF_text(sample->title));
    ASSERT_EQ(back->items->length, 3u);
    ASSERT_NE(back->items->elements[0], nullptr);
    EXPECT_EQ(KOF_text(static_cast<KOF_String *>(back->items->elements[0])), "first");
    EXPECT_EQ(back->items->elements[1], nullptr);  // the nil element kept its place
    ASSERT_NE(back->items->elements[2], nullptr);
    // An element's class has to survive along with its place: the nested integer array must not
    // come back as something more general.
    EXPECT_TRUE(back->items->elements[2]->KOF_is_kind_of_class(KOF_Int_Array::KOF_class_record()));
    ASSERT_EQ(back->names->length, 3u);
    for (uint32_t i = 0; i < 3; ++i)
      EXPECT_EQ(KOF_text(back->names->elements[i]), KOF_text(sample->names->elements[i]));
  }
}

// Looks at the pairs themselves. Text has a note at index 1, so the elements begin at 2 and the
// null element is at 3, written as \"{}\". Binary has no note, so the null element is at 2 and has
// an empty value.
TEST(ArchiveCollections, ArrayPairsInTextAndBinary) {
  ZQ_Ref<ZQT_Container_Sample> sample(filled_sample());
  for (Coder_Kind kind : {k_text, k_binary}) {
    ZQ_Ref<KOT_Dictionary_Coder> c(make_coder(kind));
    c->security_type = 2;
    c->KOT_encode_root_object(sample->items);
    std::vector<std::string> keys;
    // All elements share one key, so the pairs are read by index; a lookup by name could not tell
    // them apart.
    for (uint32_t i = 0; i < c->get_KOT_key_count(); ++i) keys.push_back(KOF_text(c->KOT_key_at(i)));
    if (kind == k_text) {
      EXPECT_EQ(keys, (std::vector<std::string>{"archive_class", "array_note", "array_element",
                                                "array_element", "array_element"}));
      EXPECT_EQ(KOF_text(c->KOT_value_at(1)),
                "Any element field is optional. Element order is an intrinsic attribute.");
      EXPECT_EQ(KOF_text(c->KOT_value_at(3)), "{}");
    } else {
      EXPECT_EQ(keys, (std::vector<std::string>{"archive_class", "array_element", "array_element",
                                                "array_element"}));
      EXPECT_EQ(c->KOT_value_at(2)->length, 0u);
    }
  }
  // A text collection: the readable text, which it reads back exactly
  // (no hexadecimal copy follows).
  ZQ_Ref<KOT_Dictionary_Coder> t(make_coder(k_text));
  t->security_type = 2;
  t->KOT_encode_root_object(sample->ints);
  // Two pairs only, the class and the readable contents. A third would mean that an exact copy had
  // been added.
  ASSERT_EQ(t->get_KOT_key_count(), 2u);
  EXPECT_EQ(KOF_text(t->KOT_key_at(1)), "archive_contents");
  EXPECT_EQ(KOF_text(t->KOT_value_at(1)), "{1, -2, 2147483647}");
}

TEST(ArchiveCollections, DecodingIntoLongerAndShorterContainers) {
  Quiet_Class_Log quiet;
  ZQ_Ref<ZQT_Container_Sample> sample(filled_sample());
  for (Coder_Kind kind : {k_text, k_binary}) {
    SCOPED_TRACE(kind);
    ZQ_Ref<KOT_Dictionary_Coder> c(make_coder(kind));
    c->KOT_encode_root_object(sample->items);
    // Copied out before the same coder is used again, because the next encoding replaces this one.
    ZQ_Ref<KOF_String> items_bytes(owned(KOF_text(c->get_KOT_encoding())));
    c->KOT_encode_root_object(sample->names);
    ZQ_Ref<KOF_String> names_bytes(owned(KOF_text(c->get_KOT_encoding())));

    // Five elements before, three read: exactly three remain; the first
    // decoded in place.
    ZQ_Ref<KOF_Object_Array> longer((new KOF_Object_Array)->KOF_init());
    std::vector<KOF_String *> before;
    for (int i = 0; i < 5; ++i) {
      KOF_String *s = owned("old");
      // Bare pointers that hold no reference. Only the first may be used after decoding, since the
      // cut elements may be gone by then.
      before.push_back(s);
      KOF_object_array_append(longer.get(), s);
      s->KOF_release();
    }
    ZQ_Ref<KOT_Dictionary_Coder> r(make_coder(kind));
    // The target is given and its class known, so the reader need not create an object from the
    // class name.
    r->does_decode_class = 0;
    // An extra reference keeps the target alive for the length of the call, and it is given back
    // straight afterwards.
    longer->KOF_retain();
    EXPECT_EQ(r->KOT_decode_root_object_from_string(longer.get(), items_bytes.get()), longer.get());
    longer->KOF_release();
    ASSERT_EQ(longer->length, 3u);
    // The same address with new text: the old string was refilled, not replaced.
    EXPECT_EQ(longer->elements[0], before[0]);
    EXPECT_EQ(KOF_text(before[0]), "first");

    // Into an empty list: appended in order; into a longer one: cut.
    for (uint32_t start : {0u, 6u}) {
      // Three names are read into a list of 0 and into one of 6, so the first has to grow by three
      // and the second has to lose three. One reader serves all these calls, so nothing may carry
      // over from an earlier decoding.
      ZQ_Ref<KOF_String_List> list((new KOF_String_List)->KOF_init());
      for (uint32_t i = 0; i < start; ++i) {
        KOF_String *e = owned("zz");
        list->KOF_string_list_append_element(e);
        e->KOF_release();
      }
      list->KOF_retain();
      r->KOT_decode_root_object_from_string(list.get(), names_bytes.get());
      list->KOF_release();
      ASSERT_EQ(list->length, 3u);
      EXPECT_EQ(KOF_text(list->elements[0]), "b;");
      EXPECT_EQ(KOF_text(list->elements[2]), "a}");
    }
  }
}

TEST(ArchiveCollections, NumbersFromTheOtherByteOrderAreSwapped) {
  Quiet_Class_Log quiet;
  // Swaps the bytes of a native number, so the result is always in the order the host does not
  // use. On a little-endian machine 2 becomes 00 00 00 02.
  auto be32 = [](uint32_t v) {
    v = __builtin_bswap32(v);
    return std::string(reinterpret_cast<const char *>(&v), 4);
  };
  // The layout of a pair: key length, key, value length, value. The lengths are swapped too, so a
  // reader that swapped only the contents would already fail here.
  auto pair = [&](const std::string &k, const std::string &v) {
    return be32(uint32_t(k.size())) + k + be32(uint32_t(v.size())) + v;
  };
  // Put together by hand because the coder writes in the host's own order. The last number before
  // the pairs is their count, 2. The contents are a count of 2 followed by 1 and -5.
  std::string archive = std::string("KOTXXXXXX External Binary Format") + be32(0x50AB40CD) + be32(1) +
                        be32(2) + be32(2) + be32(1) + be32(2) + pair("archive_class", "KOF_Int_Array") +
                        pair("archive_contents", be32(2) + be32(1) + be32(uint32_t(-5)));
  ZQ_Ref<KOF_String> bytes(owned(archive));
  ZQ_Ref<KOT_Dictionary_Coder> r(make_coder(k_binary));
  ZQ_Ref<KOF_Int_Array> back(static_cast<KOF_Int_Array *>(r->KOT_decode_root_object_from_string(nullptr, bytes.get())));
  ASSERT_NE(back.get(), nullptr);
  ASSERT_EQ(back->length, 2u);
  EXPECT_EQ(back->elements[0], 1);
  // Shows that the elements are swapped and not just the count: read without swapping on a
  // little-endian machine, -5 would come out as -67108865.
  EXPECT_EQ(back->elements[1], -5);
}

TEST(ArchiveCollections, TextWithoutOrWithBadExactContents) {
  Quiet_Class_Log quiet;
  struct Case {
    const char *text;
    const char *report;
  } cases[] = {
      // Written without the exact contents: the collection's text reader decides
      // (and refuses a text the array did not write).
      {"{ archive_class = KOF_Int_Array; archive_contents = \\e{1, 2}; }", "Text contents do not read"},
      {"{ archive_class = KOF_Int_Array; archive_contents = x; archive_contents_data = l01zz; }",
       "Collection contents data is not well formed"},
      {"{ archive_class = KOF_Int_Array; archive_contents = x; archive_contents_data = l02000000; }",
       "Binary contents hold fewer bytes than their count"},  // refused by the collection
  };
  for (const Case &c : cases) {
    ZQ_Ref<KOF_String> bytes(owned(c.text));
    ZQ_Ref<KOT_Dictionary_Coder> r(make_coder(k_text));
    // The 77 is a marker: contents that are refused must leave the target as it was, neither
    // emptied nor partly filled.
    ZQ_Ref<KOF_Int_Array> target((new KOF_Int_Array)->KOF_init());
    KOF_int_array_append(target.get(), 77);
    target->KOF_retain();
    r->does_decode_class = 0;
    std::string err = stderr_of([&] { r->KOT_decode_root_object_from_string(target.get(), bytes.get()); });
    target->KOF_release();
    if (*c.report) {
      // Searches for the report inside the output, as other text may stand around it.
      EXPECT_NE(err.find(c.report), std::string::npos) << err;
    }
    ASSERT_EQ(target->length, 1u) << c.text;
    EXPECT_EQ(target->elements[0], 77);
  }
}

TEST(ArchiveCollections, ArraysNestedTooDeepAreNotRead) {
  // Copies the number in the host's own order, so unlike the test before, nothing has to be
  // swapped on reading.
  auto le32 = [](uint32_t v) { return std::string(reinterpret_cast<const char *>(&v), 4); };
  auto pair = [&](const std::string &k, const std::string &v) {
    return le32(uint32_t(k.size())) + k + le32(uint32_t(v.size())) + v;
  };
  std::string header = std::string("KOTXXXXXX External Binary Format") + le32(0x50AB40CD) + le32(1) +
                       le32(2) + le32(2) + le32(1);
  // The innermost archive has a single pair, the class, and so describes an empty array.
  std::string archive = header + le32(1) + pair("archive_class", "KOF_Object_Array");
  // Each pass wraps the archive so far as the only element of a new array, from the inside out.
  // Twice the limit puts the excess well past it.
  for (uint32_t i = 0; i < 2 * KOT_MAXIMUM_NESTING_LEVEL; ++i)
    archive = header + le32(2) + pair("archive_class", "KOF_Object_Array") + pair("array_element", archive);
  ZQ_Ref<KOF_String> bytes(owned(archive));
  ZQ_Ref<KOT_Dictionary_Coder> r(make_coder(k_binary));
  r->security_type = 2;
  ZQ_Root *back = nullptr;
  std::string err = stderr_of([&] { back = r->KOT_decode_root_object_from_string(nullptr, bytes.get()); });
  // Takes over the result before any check, so it is released even if one of them ends the test.
  ZQ_Ref<ZQ_Root> held(back);
  EXPECT_NE(err.find("Archive nests too deep, elements not read."), std::string::npos);
  ASSERT_NE(back, nullptr);
  // The levels above the limit were read.
  uint32_t depth = 0;
  // Follows the first element down and counts arrays that have one. It stops at a null or an empty
  // array, which is not counted, hence the limit minus one.
  for (ZQ_Root *o = back; o && static_cast<KOF_Object_Array *>(o)->length;
       o = static_cast<KOF_Object_Array *>(o)->elements[0])
    ++depth;
  EXPECT_EQ(depth, KOT_MAXIMUM_NESTING_LEVEL - 1);
}

TEST(ArchiveCollections, NamedObjectsAreWrittenAndReadUnderTheirNames) {
  // Names and objects are two parallel lists: index 0 here belongs to index 0 in the array below,
  // so both must be filled in the same order.
  ZQ_Ref<KOF_String_List> names((new KOF_String_List)->KOF_init());
  ZQ_Ref<KOF_String> name(owned("favourite"));
  names->KOF_string_list_append_element(name.get());
  ZQ_Ref<KOF_Object_Array> named((new KOF_Object_Array)->KOF_init());
  named->set_KOF_ownership_mode(0);
  ZQ_Ref<KOF_String> special(owned("special"));
  KOF_object_array_append(named.get(), special.get());

  ZQ_Ref<KOF_Object_Array> array((new KOF_Object_Array)->KOF_init());
  ZQ_Ref<KOF_String> plain(owned("plain"));
  KOF_object_array_append(array.get(), plain.get());
  KOF_object_array_append(array.get(), special.get());

  KOT_Encoding_Options_Record o = options(1);
  o.security_type = 2;
  ZQ_Ref<KOT_Dictionary_Coder> c((new KOT_Binary_Dictionary_Coder)
                                   ->KOT_init_with_level_document_owner_object_names_named_objects_options(
                                       0, nullptr, nullptr, names.get(), named.get(), o));
  // The array holds one plain and one named string, so both kinds of key appear in one archive:
  // after the class, the plain string gets the general element key and the other one its name.
  c->KOT_encode_root_object(array.get());
  ASSERT_EQ(c->get_KOT_key_count(), 3u);
  EXPECT_EQ(KOF_text(c->KOT_key_at(1)), "array_element");
  EXPECT_EQ(KOF_text(c->KOT_key_at(2)), "favourite");
  ZQ_Ref<KOF_String> bytes(owned(KOF_text(c->get_KOT_encoding())));

  // Read back into an array that holds the named object elsewhere: the
  // named object decodes in place and stays where it is.
  special->set_KOF_length(0);
  // Holds only the named string, at index 0, whereas in the archive it comes second.
  ZQ_Ref<KOF_Object_Array> target((new KOF_Object_Array)->KOF_init());
  KOF_object_array_append(target.get(), special.get());
  // The same coder now reads, as it already has the names and their objects.
  c->does_decode_class = 0;
  target->KOF_retain();
  EXPECT_EQ(c->KOT_decode_root_object_from_string(target.get(), bytes.get()), target.get());
  target->KOF_release();
  // The string was emptied above, so its text can only have come back from the archive, and into
  // this very object.
  EXPECT_EQ(KOF_text(special.get()), "special");
  // Two and not three: the named string is recognised where it stands and not added again, and the
  // plain one goes in behind it.
  ASSERT_EQ(target->length, 2u);
  EXPECT_EQ(target->elements[0], special.get());
  EXPECT_EQ(KOF_text(static_cast<KOF_String *>(target->elements[1])), "plain");
}
