// The XML property-list reader: values of every kind, and refusal of
// malformed lists, entity declarations and deep nesting.
#include "platform/plist/zqp_plist.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// A refused list gives a null pointer, which is what the tests check; the error text is optional.
std::unique_ptr<ZQP_Plist_Value> parse(const std::string &s, std::string *error = nullptr) {
  return ZQP_parse_plist(s.data(), s.size(), error);
}
// The document type here only names an external identifier and declares no entities. The reader
// accepts this form, unlike the declarations refused further down.
const char *kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//X//DTD PLIST 1.0//EN\" "
    "\"http://example.invalid/PropertyList-1.0.dtd\">\n";
}  // namespace

TEST(Plist, ReadsEveryKindInADictionary) {
  auto v = parse(std::string(kHead) +
                 "<plist version=\"1.0\"><dict><key>data_values</key><string>1 2\n3 4</string>"
                 "<key>n</key><integer>25</integer><key>r</key><real>-1.5e2</real>"
                 "<key>t</key><true/><key>a</key><array><string>x</string><false/></array>"
                 "<key>e</key><string>a &amp; b</string></dict></plist>");
  ASSERT_TRUE(v);
  ASSERT_EQ(v->kind, ZQP_PLIST_DICTIONARY);
  EXPECT_EQ(v->find("data_values")->text, "1 2\n3 4");
  EXPECT_EQ(v->find("n")->kind, ZQP_PLIST_INTEGER);
  EXPECT_EQ(v->find("n")->number, 25);
  // Integers, reals and booleans share the number field, so -1.5e2 is read as -150 and true as 1;
  // kind tells them apart.
  EXPECT_EQ(v->find("r")->number, -150);
  EXPECT_EQ(v->find("t")->number, 1);
  // The size must hold before the next line indexes the second element.
  ASSERT_EQ(v->find("a")->elements.size(), 2u);
  EXPECT_EQ(v->find("a")->elements[1]->kind, ZQP_PLIST_BOOLEAN);
  EXPECT_EQ(v->find("e")->text, "a & b");
  // An absent key gives null, so the lookups above that go straight to a field depend on their
  // keys having been read.
  EXPECT_EQ(v->find("missing"), nullptr);
}

TEST(Plist, RefusesMalformedLists) {
  const char *bad[] = {
      "",
      "<plist><dict><key>a</key></dict></plist>",              // key without value
      "<plist><dict><string>x</string></dict></plist>",        // value without key
      "<plist><integer>12x</integer></plist>",                 // malformed number
      "<plist><string>a</string><string>b</string></plist>",   // two roots
      "<plist><dict><key>a</key><string>x</string></plist>",   // unbalanced
      "<string>x</string>",                                     // no plist element
      "<plist><widget/></plist>",                               // unknown element
      "<plist><string><string>x</string></string></plist>",    // element inside a value
  };
  for (const char *text : bad) {
    // Declared inside the loop so that a message left by an earlier list cannot stand in for one
    // this list failed to give.
    std::string error;
    EXPECT_FALSE(parse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(Plist, NeverExpandsEntitiesOrReadsDocumentTypes) {
  // A growing entity (the classic expansion attack) and an external entity.
  std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
      "<plist><string>&b;</string></plist>";
  // Fully expanded, the text would be only 4 times 10, or 40, characters, so refusal is expected
  // for the use of entities and not for the size of the result.
  EXPECT_FALSE(parse(laughs));
  std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
      "<plist><string>&x;</string></plist>";
  EXPECT_FALSE(parse(external));
  // An undeclared entity is an error, not an empty text.
  EXPECT_FALSE(parse("<plist><string>&x;</string></plist>"));
}

TEST(Plist, LimitsNesting) {
  std::string deep = "<plist>";
  // One array more than the maximum, with every element closed again below, so depth is the only
  // thing wrong with this list.
  for (unsigned i = 0; i < ZQP_PLIST_MAXIMUM_DEPTH + 1; ++i) deep += "<array>";
  for (unsigned i = 0; i < ZQP_PLIST_MAXIMUM_DEPTH + 1; ++i) deep += "</array>";
  deep += "</plist>";
  EXPECT_FALSE(parse(deep));
  std::string fits = "<plist>";
  // The same shape at ten levels is accepted, which shows that the refusal above is not of nested
  // arrays as such.
  for (unsigned i = 0; i < 10; ++i) fits += "<array>";
  for (unsigned i = 0; i < 10; ++i) fits += "</array>";
  fits += "</plist>";
  EXPECT_TRUE(parse(fits));
}
