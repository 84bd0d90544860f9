/*
 * Turns property list XML into a tree of values while expat walks the bytes. The parse function
 * feeds expat, whose callbacks share one Reader: opening tags start containers, keys or leaves,
 * text is gathered, and closing tags finish what was open. A container is placed in its parent as
 * soon as it opens, a leaf once its text is complete. The first failure stops the parser, and the
 * tree is handed out only when the whole input was read and held a value.
 */
#include "platform/plist/zqp_plist.h"

#include <expat.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>

// A value of another kind answers nil just as a missing key does. The pointer stays owned by this
// dictionary.
const ZQP_Plist_Value *ZQP_Plist_Value::find(const std::string &key) const {
  if (kind != ZQP_PLIST_DICTIONARY) return nullptr;
  auto it = entries.find(key);
  return it == entries.end() ? nullptr : it->second.get();
}

namespace {

// State shared by the callbacks of one parse. `containers`, `keys` and `has_key` grow and shrink
// together, so their last items describe the same innermost container; arrays carry an unused key.
struct Reader {
  XML_Parser parser = nullptr;
  std::unique_ptr<ZQP_Plist_Value> root;
  // Open containers (not owned: they live in their parent or in root).
  std::vector<ZQP_Plist_Value *> containers;
  // A dictionary's pending key for each open dictionary.
  std::vector<std::string> keys;
  // True from the end of a key until its value is placed.
  std::vector<bool> has_key;
  std::string text;
  std::string leaf;  // name of the open leaf element, empty when none
  bool in_plist = false;
  bool in_key = false;
  bool done = false;
  std::string error;

  // Keeps the first reason, since expat may still deliver a callback after the stop. The stop
  // makes XML_Parse report an error, which ends the feeding loop.
  void fail(const char *why) {
    if (error.empty()) error = why;
    XML_StopParser(parser, XML_FALSE);
  }

  // Places a finished value in the open container, or as the root.
  void place(std::unique_ptr<ZQP_Plist_Value> value, bool is_container) {
    // Taken before the move. The value lives on the heap, so this pointer stays good when the
    // parent's vector grows.
    ZQP_Plist_Value *raw = value.get();
    if (containers.empty()) {
      if (root || !in_plist) return fail("Property list holds more than one root value.");
      root = std::move(value);
    } else {
      ZQP_Plist_Value *top = containers.back();
      if (top->kind == ZQP_PLIST_ARRAY) {
        top->elements.push_back(std::move(value));
      } else {
        if (!has_key.back()) return fail("Dictionary value without a key.");
        // A repeated key replaces the earlier value, which is already closed and so no longer on
        // the container stack.
        top->entries[keys.back()] = std::move(value);
        has_key.back() = false;
      }
    }
    if (is_container) {
      // Allows 256 open containers and refuses the next. This also bounds the recursion when the
      // tree is destroyed.
      if (containers.size() >= ZQP_PLIST_MAXIMUM_DEPTH) return fail("Property list nests too deep.");
      containers.push_back(raw);
      keys.emplace_back();
      has_key.push_back(false);
    }
  }
};

bool is_leaf(const char *name) {
  static const char *leaves[] = {"string", "integer", "real", "true", "false", "date", "data"};
  for (const char *l : leaves)
    if (std::strcmp(name, l) == 0) return true;
  return false;
}

void XMLCALL on_start(void *data, const XML_Char *name, const XML_Char **) {
  auto *r = static_cast<Reader *>(data);
  // Keys and leaves share one text buffer, and on_end takes the next closing tag as theirs, so
  // neither may hold a child element.
  if (!r->leaf.empty() || r->in_key) return r->fail("Element inside a value.");
  if (std::strcmp(name, "plist") == 0) {
    if (r->in_plist || r->done) return r->fail("Nested plist element.");
    r->in_plist = true;
    return;
  }
  if (!r->in_plist) return r->fail("Value outside the plist element.");
  if (std::strcmp(name, "key") == 0) {
    // A pending key also refuses a second one, so keys and values strictly alternate.
    if (r->containers.empty() || r->containers.back()->kind != ZQP_PLIST_DICTIONARY || r->has_key.back())
      return r->fail("Key outside a dictionary.");
    r->in_key = true;
    r->text.clear();
    return;
  }
  if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
    auto value = std::make_unique<ZQP_Plist_Value>();
    value->kind = name[0] == 'd' ? ZQP_PLIST_DICTIONARY : ZQP_PLIST_ARRAY;
    return r->place(std::move(value), true);
  }
  if (is_leaf(name)) {
    r->leaf = name;
    r->text.clear();
    return;
  }
  r->fail("Unknown property list element.");
}

// Only numbers can fail here: strings keep their white space, dates are not checked and data stays
// undecoded.
std::unique_ptr<ZQP_Plist_Value> leaf_value(const std::string &name, const std::string &text, bool *ok) {
  auto value = std::make_unique<ZQP_Plist_Value>();
  value->text = text;
  *ok = true;
  if (name == "string") {
    value->kind = ZQP_PLIST_STRING;
  } else if (name == "date") {
    value->kind = ZQP_PLIST_DATE;
  } else if (name == "data") {
    value->kind = ZQP_PLIST_DATA;
  } else if (name == "true" || name == "false") {
    value->kind = ZQP_PLIST_BOOLEAN;
    value->number = name == "true" ? 1 : 0;
  } else {
    value->kind = name == "integer" ? ZQP_PLIST_INTEGER : ZQP_PLIST_REAL;
    // Numbers are read in the C locale, whatever the process locale.
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    const char *start = text.c_str();
    char *end = nullptr;
    // "42\n" reads as 42, "12abc" fails on the rest and an empty element fails for want of digits.
    // Integers pass through a double as well, so beyond 2^53 only `text` is sure to hold every
    // digit.
    value->number = strtod_l(start, &end, c_locale);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    if (end == start || !end || *end != 0) *ok = false;
  }
  return value;
}

void XMLCALL on_end(void *data, const XML_Char *name) {
  auto *r = static_cast<Reader *>(data);
  if (r->in_key) {
    r->in_key = false;
    // on_start sets `in_key` only inside a dictionary, so the stacks are not empty here.
    r->keys.back() = r->text;
    r->has_key.back() = true;
    return;
  }
  if (!r->leaf.empty()) {
    bool ok;
    auto value = leaf_value(r->leaf, r->text, &ok);
    r->leaf.clear();
    if (!ok) return r->fail("Malformed number.");
    return r->place(std::move(value), false);
  }
  if (std::strcmp(name, "plist") == 0) {
    r->in_plist = false;
    r->done = true;
    return;
  }
  // dict or array
  if (r->containers.empty()) return r->fail("Unbalanced container.");
  // Arrays pass this test, as their flag is never set.
  if (r->has_key.back()) return r->fail("Dictionary key without a value.");
  r->containers.pop_back();
  r->keys.pop_back();
  r->has_key.pop_back();
}

void XMLCALL on_text(void *data, const XML_Char *s, int len) {
  auto *r = static_cast<Reader *>(data);
  // Expat may split one run of text over several calls, hence the append. Text between elements is
  // dropped.
  if (r->in_key || !r->leaf.empty()) r->text.append(s, size_t(len));
}

// Any entity declaration ends the parse: no entity is ever expanded.
void XMLCALL on_entity(void *data, const XML_Char *, int, const XML_Char *, int, const XML_Char *,
                       const XML_Char *, const XML_Char *, const XML_Char *) {
  static_cast<Reader *>(data)->fail("Entity declarations are not read.");
}

// Internal subsets of a document type are not read either.
void XMLCALL on_doctype(void *data, const XML_Char *, const XML_Char *, const XML_Char *,
                        int has_internal_subset) {
  // A document type that only names an external definition passes; no handler is set that would
  // fetch it.
  if (has_internal_subset) static_cast<Reader *>(data)->fail("Document type declarations are not read.");
}

}  // namespace

std::unique_ptr<ZQP_Plist_Value> ZQP_parse_plist(const char *bytes, size_t length, std::string *error) {
  Reader r;
  // The encoding given here overrides the one the document declares.
  r.parser = XML_ParserCreate("UTF-8");
  if (!r.parser) {
    if (error) *error = "No XML parser.";
    return nullptr;
  }
  XML_SetUserData(r.parser, &r);
  XML_SetElementHandler(r.parser, on_start, on_end);
  XML_SetCharacterDataHandler(r.parser, on_text);
  XML_SetEntityDeclHandler(r.parser, on_entity);
  XML_SetStartDoctypeDeclHandler(r.parser, on_doctype);
  XML_SetParamEntityParsing(r.parser, XML_PARAM_ENTITY_PARSING_NEVER);
  bool ok = true;
  // expat takes lengths as int: feed long inputs in pieces.
  size_t at = 0;
  do {
    size_t piece = length - at;
    if (piece > (1u << 30)) piece = 1u << 30;
    // Only the final piece may be flagged as last: 2.5 GiB goes in as 1, 1 and 0.5 GiB, with the
    // flag on the third.
    bool last = at + piece == length;
    if (XML_Parse(r.parser, bytes + at, int(piece), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
      ok = false;
      // After a stop by a callback expat knows only that it was aborted, so the callback's own
      // reason is kept.
      if (r.error.empty()) r.error = XML_ErrorString(XML_GetErrorCode(r.parser));
      break;
    }
    at += piece;
  } while (at < length);
  if (length == 0 && ok && XML_Parse(r.parser, "", 0, XML_TRUE) != XML_STATUS_OK) {
    ok = false;
    r.error = XML_ErrorString(XML_GetErrorCode(r.parser));
  }
  XML_ParserFree(r.parser);
  // Well-formed XML can still be empty of values, as `plist` with no child is.
  if (ok && (!r.root || !r.done)) {
    ok = false;
    if (r.error.empty()) r.error = "Property list holds no value.";
  }
  if (!ok) {
    if (error) *error = r.error;
    return nullptr;
  }
  return std::move(r.root);
}
