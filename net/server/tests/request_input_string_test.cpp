// The request input string: the five input forms, the text and binary
// layouts, unescaping, byte swapping, inflation and the include keys.
#include "net/server/nev_request_input_string.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "foundation/tables/kof_object_registry.h"
#include "foundation/tests/support/zq_test_support.h"
#include "net/client/qc_dictionary_constructor.h"
#include "net/server/nev_url_fetcher.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds request payloads byte by byte, hands them to a request object and checks the components
// and key-value pairs that come out. The small builders make headers and binary components;
// Request_Test::read passes a payload in, and components(), value() and pair_count() look at what
// the last read left. One request is often read several times in a test, so a read has to replace
// the results of the one before. Include_Test adds a folder on disk and a recording fetcher for
// the keys that pull in more input. Key mode, byte order and limits are set on the request ahead
// of the read they are meant for.
KOF_Bytes *bytes_of(const std::string &text) {
  return (new KOF_Bytes)
      ->KOF_bytes_init_with_elements_count(reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()));
}

// The length is passed along, so zero bytes in the text survive. The caller owns the result and
// has to release it.
KOF_String *string_of(const std::string &text) {
  return (new KOF_String)->KOF_string_init_with_elements_count(text.data(), uint32_t(text.size()));
}

// The 128-byte request header the chart-code client writes.
std::string request_header(int8_t method, int8_t form) {
  std::string h(128, '\0');
  h[0] = '1';
  h[1] = '1';
  // Method and form are stored as small numbers, not as digits like the two bytes before them. The
  // reader picks the layout of everything after the header from the form byte.
  h[2] = char(method);
  h[3] = char(form);
  std::memcpy(&h[32], "::1", 3);
  std::memcpy(&h[77], "::1", 3);
  return h;
}

// Appends four bytes in the host's order, or reversed when swap is set: on a little-endian host 2
// becomes 02 00 00 00, and swapped 00 00 00 02.
void put32(std::string &out, uint32_t value, bool swap = false) {
  if (swap) value = __builtin_bswap32(value);
  out.append(reinterpret_cast<const char *>(&value), 4);
}

// A component of kind 1: the kind, the byte length, then the value itself. "chart" takes 4 + 4 + 5
// = 13 bytes.
std::string value_component(const std::string &value, bool swap = false) {
  std::string c;
  put32(c, 1, swap);
  put32(c, uint32_t(value.size()), swap);
  return c + value;
}

// Kept apart from pair_component because the request lists a pair component as exactly these
// bytes, length fields included, so tests compare against this body.
std::string pair_body(const std::string &key, const std::string &value, bool swap = false) {
  std::string b;
  put32(b, uint32_t(key.size()), swap);
  b += key;
  put32(b, uint32_t(value.size()), swap);
  return b + value;
}

std::string pair_component(const std::string &key, const std::string &value, bool swap = false) {
  std::string c;
  put32(c, 2, swap);
  // The 8 counts the two length fields inside the body: "chart_type" with "1" gives 10 + 1 + 8 =
  // 19.
  put32(c, uint32_t(key.size() + value.size() + 8), swap);
  return c + pair_body(key, value, swap);
}

class Request_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    request_ = (new NEV_Request_Input_String)->NEV_init_with_server(nullptr);
    // Pairs are registered in this mode; with NEV_KEY_MODE_COMPONENTS the registry stays empty and
    // value() would find nothing.
    request_->set_NEV_key_mode(NEV_KEY_MODE_PAIRS);
  }
  void TearDown() override { request_->KOF_release(); }

  // The payload is released as soon as the read returns, so whatever a test looks at afterwards
  // must be kept by the request itself.
  void read(const std::string &payload) {
    KOF_Bytes *bytes = bytes_of(payload);
    request_->NEV_read_input(bytes);
    bytes->KOF_release();
  }
  // Copies by length rather than up to a zero byte, because binary pair components carry length
  // fields full of zeros.
  std::vector<std::string> components() const {
    std::vector<std::string> out;
    KOF_String_List *list = request_->get_NEV_components();
    for (uint32_t i = 0; i < list->length; ++i)
      out.emplace_back(list->elements[i]->characters, list->elements[i]->length);
    return out;
  }
  // The value of a key, or "<none>".
  std::string value(const std::string &key) const {
    KOF_String *name = string_of(key);
    KOF_String *found = request_->NEV_value_for_name(name);
    name->KOF_release();
    return found ? std::string(found->characters, found->length) : "<none>";
  }
  uint32_t pair_count() const { return request_->get_NEV_registry()->get_KOF_count(); }

  NEV_Request_Input_String *request_ = nullptr;
};

TEST_F(Request_Test, DirectRequestLineGivesItsPairs) {
  read("GET /direct?a=1&b=x+y HTTP/1.1\r\n");
  EXPECT_EQ(request_->get_NEV_input_form(), uint32_t(NEV_INPUT_DIRECT));
  EXPECT_EQ(request_->get_NEV_method_code(), 0);
  EXPECT_EQ(components(), (std::vector<std::string>{"a=1", "b=x+y"}));
  EXPECT_EQ(value("a"), "1");
  EXPECT_EQ(value("b"), "x+y");

  // A plus sign turns into a blank only with this encoding key. The key stands after b and still
  // changes it, so unescaping cannot be finished pair by pair as the query is split. The component
  // list shows the converted text too.
  read("GET /direct?a=1&b=x+y&string_encoding_type=1 HTTP/1.1\r\nHost: h\r\n\r\n");
  EXPECT_EQ(value("b"), "x y");
  EXPECT_EQ(components()[1], "b=x y");

  // Without a line feed everything after the prefix is the text.
  read("GET /direct?c=3");
  EXPECT_EQ(components(), (std::vector<std::string>{"c=3"}));
  // The version after the last blank and the carriage return are never part
  // of the query, whatever ends the line.
  for (const char *line : {"GET /direct?ab\n", "GET /direct?ab HTTP/1.1\n", "GET /direct?ab HTTP/1.0\r\n",
                           "GET /direct?ab\r\n", "GET /direct?ab HTTP/1.1"}) {
    read(line);
    EXPECT_EQ(components(), (std::vector<std::string>{"ab"})) << line;
  }
}

TEST_F(Request_Test, TextFormTrimsPairsAndUnescapes) {
  // Blanks around the key and around the value are trimmed, while the one inside "My Title" stays.
  // Unescaping reaches the listed components as well as the registered values.
  read(request_header(2, 0) + " title = My Title &x=%41&brace=\\{a\\}");
  EXPECT_EQ(request_->get_NEV_input_form(), uint32_t(NEV_INPUT_TEXT));
  EXPECT_EQ(request_->get_NEV_method_code(), 2);
  EXPECT_EQ(value("title"), "My Title");
  EXPECT_EQ(value("x"), "A");
  EXPECT_EQ(value("brace"), "{a}");
  EXPECT_EQ(components()[1], "x=A");
}

TEST_F(Request_Test, EverySeparatorMakesAComponent) {
  request_->set_NEV_key_mode(NEV_KEY_MODE_COMPONENTS);
  // The last separator has nothing after it and still yields an empty third component.
  read(request_header(0, 0) + "a&b&");
  EXPECT_EQ(components(), (std::vector<std::string>{"a", "b", ""}));
  // The C++ literal holds a backslash before the first ampersand. The pair still separates, and
  // the backslash is dropped, leaving "a" and not "a\".
  read(request_header(0, 0) + "a\\&b=1&=v&noequals");
  EXPECT_EQ(components(), (std::vector<std::string>{"a", "b=1", "=v", "noequals"}));
  // Components only: no pairs are registered.
  EXPECT_EQ(pair_count(), 0u);

  request_->set_NEV_key_mode(NEV_KEY_MODE_PAIRS);
  read(request_header(0, 0) + "a\\&b=1&=v&noequals");
  // Only "b=1" counts as a pair: "a" and "noequals" have no equals sign, and "=v" has an empty
  // key.
  EXPECT_EQ(pair_count(), 1u);
  EXPECT_EQ(value("b"), "1");
}

TEST_F(Request_Test, LaterPairReplacesEarlierOne) {
  read(request_header(0, 0) + "k=first&k=second");
  EXPECT_EQ(value("k"), "second");
  EXPECT_EQ(pair_count(), 1u);
  // Replacement happens in the registry alone; the component list keeps both entries.
  EXPECT_EQ(components().size(), 2u);
}

TEST_F(Request_Test, InvalidHeadersReadNothing) {
  // Leaves a pair behind, so that the empty results below show a refused payload also clears what
  // an earlier read stored.
  read(request_header(0, 0) + "old=1");
  ASSERT_EQ(value("old"), "1");
  for (const std::string &payload : {request_header(4, 0) + "a=1", request_header(0, 0), std::string("short"),
                                     request_header(0, 0) + "", std::string("GET /direct?")}) {
    read(payload);
    EXPECT_TRUE(components().empty()) << payload.size();
    EXPECT_EQ(pair_count(), 0u);
  }
}

TEST(Unescape, EscapesAndTheirEdges) {
  // Each row gives the input, the result of NEV_unescape and that of NEV_unescape_form. An escape
  // needs two hex digits, in either case, or it stays as written. Decoded characters are not
  // looked at again: "100%25" ends as "100%", and the plus that comes from "%2B" stays a plus in
  // the form variant while the literal one becomes a blank. In "%%41" the first percent sign stays
  // and "%41" still decodes. Backslashes go before braces but stay in "\a\".
  struct Row {
    std::string in, plain, form;
  } rows[] = {{"%41", "A", "A"},           {"%4", "%4", "%4"},         {"a%", "a%", "a%"},
              {"%", "%", "%"},             {"%zz1", "%zz1", "%zz1"},   {"%2B+", "++", "+ "},
              {"\\{x\\}", "{x}", "{x}"},   {"\\a\\", "\\a\\", "\\a\\"}, {"%e9%E9", "\xe9\xe9", "\xe9\xe9"},
              {"100%25", "100%", "100%"}, {"%%41", "%A", "%A"},       {"", "", ""}};
  for (const Row &row : rows) {
    // Both functions change their string in place, so each gets its own copy of the input.
    KOF_String *plain = string_of(row.in);
    KOF_String *form = string_of(row.in);
    NEV_unescape(plain);
    NEV_unescape_form(form);
    EXPECT_EQ(std::string(plain->characters, plain->length), row.plain) << row.in;
    EXPECT_EQ(std::string(form->characters, form->length), row.form) << row.in;
    plain->KOF_release();
    form->KOF_release();
  }
}

TEST_F(Request_Test, BinaryComponentsGiveValuesAndPairs) {
  std::string body;
  // The body opens with the number of components, which must agree with what follows.
  put32(body, 2);
  body += value_component("chart") + pair_component("chart_type", "1");
  read(request_header(1, 1) + body);
  EXPECT_EQ(request_->get_NEV_input_form(), uint32_t(NEV_INPUT_BINARY));
  EXPECT_EQ(request_->get_NEV_method_code(), 1);
  // The kind and the outer length are stripped, but a pair keeps its two inner length fields. The
  // plain value "chart" is listed without being registered, hence a single pair.
  EXPECT_EQ(components(), (std::vector<std::string>{"chart", pair_body("chart_type", "1")}));
  EXPECT_EQ(pair_count(), 1u);
  EXPECT_EQ(value("chart_type"), "1");
}

TEST_F(Request_Test, BinaryValuesAreNotUnescaped) {
  std::string body;
  put32(body, 1);
  body += pair_component(" k ", "%41+");
  read(request_header(0, 1) + body);
  // The key keeps its blanks as well: lengths mark where binary text ends, so neither trimming nor
  // unescaping is applied.
  EXPECT_EQ(value(" k "), "%41+");
}

TEST_F(Request_Test, BadBinaryComponentsEmptyBothLists) {
  std::string good = value_component("chart");
  std::string cases[5];
  // A pair whose value length points past the end.
  std::string lying = pair_component("key", "value");
  uint32_t huge = 1000;
  // Skips the 8 bytes of kind and length, the 4-byte key length and the 3 letters of "key",
  // landing on the value length at offset 15, which then claims 1000 bytes.
  std::memcpy(&lying[8 + 4 + 3], &huge, 4);
  put32(cases[0], 2);
  cases[0] += good + lying;
  // A count larger than the bytes.
  put32(cases[1], 1000000);
  cases[1] += good;
  // Kind 3.
  put32(cases[2], 2);
  // The explicit size is needed because the literal contains zero bytes, at the first of which a
  // plain conversion would stop. A good component comes first, so the test also shows that
  // components already accepted are thrown away.
  cases[2] += good + std::string("\x03\0\0\0\x01\0\0\0x", 9);
  // A body length past the end.
  put32(cases[3], 1);
  cases[3] += std::string("\x01\0\0\0\xff\0\0\0ab", 10);
  // A key length past the body.
  put32(cases[4], 1);
  // The body is 8 bytes long, just the two length fields, yet the key claims 9.
  cases[4] += std::string("\x02\0\0\0\x08\0\0\0\x09\0\0\0\0\0\0\0", 16);
  for (const std::string &body : cases) {
    // Fills both lists through the text form first; otherwise empty lists would not prove that the
    // bad body cleared them.
    read(request_header(0, 0) + "stale=1");
    read(request_header(0, 1) + body);
    EXPECT_TRUE(components().empty());
    EXPECT_EQ(pair_count(), 0u);
  }
}

TEST_F(Request_Test, SwappedHeaderSwapsCountsAndLengths) {
  std::string body;
  put32(body, 2, true);
  body += value_component("pie", true) + pair_component("title", "T", true);
  request_->set_NEV_byte_order(2);
  read(request_header(0, 1) + body);
  // Lengths are swapped for reading only. The listed pair still holds its length fields in the
  // order they were sent.
  EXPECT_EQ(components(), (std::vector<std::string>{"pie", pair_body("title", "T", true)}));
  EXPECT_EQ(value("title"), "T");

  // Read in the host's order the same bytes make no sense.
  request_->set_NEV_byte_order(1);
  // In the host's order the count of 2 reads as 33554432, far more than the bytes could hold.
  read(request_header(0, 1) + body);
  EXPECT_TRUE(components().empty());
}

TEST_F(Request_Test, CompressedFormReadsAsTheBinaryForm) {
  std::string body;
  put32(body, 2);
  body += value_component("chart") + pair_component("chart_type", "4");
  std::string plain = request_header(2, 1) + body;
  KOF_String *tail = string_of(plain.substr(4));
  KOF_String *packed = (new KOF_String)->KOF_init();
  ASSERT_EQ(KOF_compress_string_to_string(tail, packed), 0);
  // The first three bytes stay uncompressed, so the method is readable without inflating, and the
  // form byte becomes 4. Everything from offset 4 on, the rest of the header included, is packed.
  std::string compressed = plain.substr(0, 3) + "\x04" + std::string(packed->characters, packed->length);
  tail->KOF_release();
  packed->KOF_release();

  read(compressed);
  EXPECT_EQ(request_->get_NEV_input_form(), uint32_t(NEV_INPUT_COMPRESSED_BINARY));
  EXPECT_EQ(request_->get_NEV_method_code(), 2);
  EXPECT_EQ(components(), (std::vector<std::string>{"chart", pair_body("chart_type", "4")}));
  EXPECT_EQ(value("chart_type"), "4");

  // Past the expansion limit, or damaged, nothing is read.
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  // The console is shared, so only the difference from this count says what the two failing reads
  // reported.
  uint32_t before = console->get_KOF_message_count();
  // The packed part inflates to 168 bytes, 124 of header and 44 of body, well over 64.
  request_->set_NEV_maximum_inflated_length(64);
  read(compressed);
  EXPECT_TRUE(components().empty());
  // The limit is raised again so that the next failure can come only from the six missing bytes at
  // the end.
  request_->set_NEV_maximum_inflated_length(1u << 20);
  read(compressed.substr(0, compressed.size() - 6));
  EXPECT_TRUE(components().empty());
  EXPECT_EQ(console->get_KOF_message_count(), before + 2);
}

TEST_F(Request_Test, DictionaryConstructorBytesReadAsBareBinary) {
  ZQ_Ref<QuorvelCodeDictionaryConstructor> dictionary((new QuorvelCodeDictionaryConstructor)->KOF_init());
  ZQ_Ref<KOF_String> maker((new KOF_String)->KOF_string_init_with_elements_count("chart", 5));
  dictionary->QC_append_key_string_value("image_maker", maker.get());
  dictionary->QC_append_key_double_value("x_min", 1e-7);
  const uint8_t *bytes = dictionary->QC_updated_component_data();
  uint32_t length = dictionary->get_QC_component_bytes_length();
  // No 128-byte header precedes these bytes, so there is no form byte to go by and the form has to
  // be set by hand before reading.
  request_->set_NEV_input_form(NEV_INPUT_BARE_BINARY);
  read(std::string(reinterpret_cast<const char *>(bytes), length));
  EXPECT_EQ(request_->get_NEV_method_code(), 0);
  EXPECT_EQ(value("image_maker"), "chart");
  EXPECT_EQ(value("x_min"), "1e-07");
  EXPECT_EQ(components().size(), 2u);
}

// A fetcher that answers fixed contents and records the addresses asked for.
class Recording_Fetcher : public NEV_URL_Fetcher {
 public:
  std::vector<std::string> asked;
  std::string answer;
  uint8_t NEV_fetch_url_into(KOF_String *url, KOF_String *contents) override {
    asked.emplace_back(url->characters, url->length);
    // Appends the whole answer and reports success whatever its size, which leaves the length
    // limit to the code that called it.
    contents->KOF_append_characters_length(answer.data(), uint32_t(answer.size()));
    return 1;
  }
};

class Include_Test : public Request_Test {
 protected:
  void SetUp() override {
    Request_Test::SetUp();
    base_ = temporary_.path();
    folder_ = base_ + "/data";
    mkdir(folder_.c_str(), 0700);
    std::ofstream(folder_ + "/more.txt") << "extra&from_file=%41";
    // Lies beside the data folder, not in it, as the target for paths that try to leave.
    std::ofstream(base_ + "/secret.txt") << "secret=1";
    fetcher_ = static_cast<Recording_Fetcher *>((new Recording_Fetcher)->KOF_init());
    fetcher_->answer = "fetched=yes&z";
  }
  void TearDown() override {
    fetcher_->KOF_release();
    Request_Test::TearDown();
  }
  void enable() {
    KOF_String *folder = string_of(folder_);
    request_->NEV_enable_includes_in_folder_fetcher(folder, fetcher_);
    folder->KOF_release();
  }
  ZQ_Temporary_Folder temporary_{"nev_include"};
  std::string base_, folder_;
  Recording_Fetcher *fetcher_ = nullptr;
};

TEST_F(Include_Test, IncludesAreRefusedByDefault) {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  uint32_t before = console->get_KOF_message_count();
  read(request_header(0, 0) + "a=1&input_string_path=more.txt");
  // A refused include key remains an ordinary component; only the content it points to is left
  // out.
  EXPECT_EQ(components().size(), 2u);
  EXPECT_EQ(value("from_file"), "<none>");
  read(request_header(0, 0) + "input_string_url=http://example.org/q");
  EXPECT_EQ(components().size(), 1u);
  EXPECT_TRUE(fetcher_->asked.empty());
  EXPECT_EQ(console->get_KOF_message_count(), before + 2);
  EXPECT_EQ(request_->get_NEV_includes_enabled(), 0);
}

TEST_F(Include_Test, FileInsideTheFolderIsAppendedAsItStands) {
  enable();
  read(request_header(0, 0) + "a=1&input_string_path=more.txt");
  EXPECT_EQ(components(), (std::vector<std::string>{"a=1", "input_string_path=more.txt", "extra", "from_file=%41"}));
  // Included input is not unescaped.
  EXPECT_EQ(value("from_file"), "%41");
}

TEST_F(Include_Test, PathsLeavingTheFolderAreRefused) {
  enable();
  // The link's own name lies inside the folder, so refusing it depends on where it leads, not on
  // how the path is spelled.
  ASSERT_EQ(symlink((base_ + "/secret.txt").c_str(), (folder_ + "/link.txt").c_str()), 0);
  for (const std::string &path : {base_ + "/secret.txt", std::string("../secret.txt"), std::string("link.txt"),
                                  std::string("missing.txt")}) {
    read(request_header(0, 0) + "input_string_path=" + path);
    EXPECT_EQ(components().size(), 1u) << path;
    EXPECT_EQ(value("secret"), "<none>") << path;
  }
}

TEST_F(Include_Test, AddressesGoThroughTheFetcher) {
  enable();
  read(request_header(0, 0) + "input_string_url=https://example.org/q?x=1");
  ASSERT_EQ(fetcher_->asked, (std::vector<std::string>{"https://example.org/q?x=1"}));
  EXPECT_EQ(value("fetched"), "yes");
  EXPECT_EQ(components().back(), "z");

  // Other schemes never reach the fetcher; an answer past its limit is dropped.
  read(request_header(0, 0) + "input_string_url=file:///etc/passwd");
  EXPECT_EQ(fetcher_->asked.size(), 1u);
  // The answer "fetched=yes&z" is 13 characters, over the limit of 4. The fetcher is still asked,
  // since the length is known only afterwards. The upper-case scheme shows that case does not
  // matter.
  fetcher_->set_NEV_maximum_length(4);
  read(request_header(0, 0) + "input_string_url=HTTP://example.org/");
  EXPECT_EQ(fetcher_->asked.size(), 2u);
  EXPECT_EQ(value("fetched"), "<none>");
}

TEST_F(Include_Test, BaseFetcherReportsThatItMustBeOverloaded) {
  NEV_URL_Fetcher *base = (new NEV_URL_Fetcher)->KOF_init();
  KOF_String *folder = string_of(folder_);
  request_->NEV_enable_includes_in_folder_fetcher(folder, base);
  folder->KOF_release();
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  uint32_t before = console->get_KOF_message_count();
  read(request_header(0, 0) + "input_string_url=http://example.org/");
  // The base class answers with a console message instead of contents, and the include key stays
  // as the only component.
  EXPECT_EQ(console->get_KOF_message_count(), before + 1);
  EXPECT_EQ(components().size(), 1u);
  request_->NEV_disable_includes();
  base->KOF_release();
}

TEST(Request_Class, OperationsAnswerByName) {
  ZQ_Class *cls = KOF_class_from_name("NEV_Request_Input_String");
  ASSERT_NE(cls, nullptr);
  // A colon ends the names of the methods that take an argument; it is part of the name looked up.
  for (const char *name : {"NEV_read_input:", "NEV_unescape_all", "get_NEV_registry", "set_NEV_key_mode:"})
    EXPECT_TRUE(cls->KOF_instances_respond_to_selector(KOF_selector_from_name(name))) << name;
  EXPECT_NE(KOF_class_from_name("NEV_URL_Fetcher"), nullptr);
}

}  // namespace
