// The translator's template parameters and alias table.
#include "script/session/kos_alias_database.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/parser/kos_node.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The library's own resources (the build names the folder).
#ifdef ZQ_KOM_RESOURCE_FOLDER
constexpr const char *k_alias_library_resources = ZQ_KOM_RESOURCE_FOLDER;
#else
constexpr const char *k_alias_library_resources = "";
#endif

// The length is zeroed before the new characters are read, so the source must not be the
// destination's own buffer. The string object stays the same one, so a pointer obtained from a
// getter sees the new text. A length of 0 leaves the destination empty.
void alias_set(KOF_String *destination, const char *characters, size_t length) {
  destination->length = 0;
  if (length) destination->KOF_append_characters_length(characters, uint32_t(length));
}

void alias_set(KOF_String *destination, const char *text) { alias_set(destination, text, std::strlen(text)); }

bool alias_is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The reference made here ends with the ZQ_Ref on return; from then on the word lives through the
// list.
void alias_append_word(KOF_String_List *list, const char *characters, size_t length) {
  ZQ_Ref<KOF_String> word((new KOF_String)->KOF_string_init_with_elements_count(characters, uint32_t(length)));
  list->KOF_string_list_append_element(word.get());
}

// A missing or empty pattern, a missing replacement and an empty text all leave the text as it
// was. An empty replacement is let through, so a row or marker can also map to nothing.
void alias_replace_all(KOF_String *text, KOF_String *pattern, KOF_String *replacement) {
  if (!pattern || !pattern->length || !replacement || !text->length) return;
  text->KOF_string_replace_occurrences_of_with(pattern, replacement);
}

}  // namespace

KOS_Alias_Database *KOS_Alias_Database::KOS_init_defaults_with_context(KOM_Context_State *context) {
  KOM_Session_Part::KOM_init_with_context(context);
  KOS_alias_database_class_setup(1);
  KOS_context = context;
  // The three strings and five lists are made together, so one test stands for all eight. A
  // repeated call puts the defaults back into the same strings but keeps the alias rows already
  // read.
  if (!KOS_template_type) {
    KOS_template_type = (new KOF_String)->KOF_init_with_capacity(256);
    template_class = (new KOF_String)->KOF_init_with_capacity(256);
    template_collection = (new KOF_String)->KOF_init_with_capacity(256);
    KOF_String_List **lists[] = {&alias_word_4, &alias_word_2, &alias_word_5, &alias_patterns,
                                 &alias_replacements};
    for (KOF_String_List **list : lists) *list = (new KOF_String_List)->KOF_init_with_capacity(256);
  }
  alias_set(KOS_template_type, "ZQTYPE");
  alias_set(template_class, "ZQTYPE");
  alias_set(template_collection, "KOF");
  type_given = 0;
  KOS_indirection = 0;
  return this;
}

// The defaults come first because both readers write into strings and lists made there. The result
// of the table read is ignored on purpose of the flow: without a table the database has no rows,
// and the template markers still work.
KOS_Alias_Database *KOS_Alias_Database::KOS_init_with_context(KOM_Context_State *context) {
  KOS_init_defaults_with_context(context);
  KOS_read_alias_table();
  KOS_read_command_line();
  return this;
}

KOS_Alias_Database *KOS_Alias_Database::KOM_init_with_context(KOM_Context_State *context) {
  return KOS_init_with_context(context);
}

KOS_Alias_Database::~KOS_Alias_Database() {
  ZQ_RELEASE(KOS_template_type);
  ZQ_RELEASE(template_class);
  ZQ_RELEASE(template_collection);
  ZQ_RELEASE(alias_word_4);
  ZQ_RELEASE(alias_word_2);
  ZQ_RELEASE(alias_word_5);
  ZQ_RELEASE(alias_patterns);
  ZQ_RELEASE(alias_replacements);
}

// The pattern list speaks for all five lists, since a row is appended to each of them in one go.
// Before the set-up there is no list and the count is 0.
uint32_t KOS_Alias_Database::KOS_alias_count() { return alias_patterns ? alias_patterns->get_KOF_length() : 0; }

uint8_t KOS_Alias_Database::KOS_read_alias_table() {
  // The resource folder first, then the library's own resources.
  std::string path;
  if (const char *found = KOS_bundle_resource_path(get_KOF_class(), "KOS_Alias_Database", "table")) path = found;
  if (path.empty() && k_alias_library_resources[0]) {
    std::string candidate(k_alias_library_resources);
    candidate.append("/KOS_Alias_Database.table");
    // The library's path is kept only when the file there opens; otherwise the path stays empty
    // and the message below is printed.
    if (std::ifstream(candidate).good()) path = candidate;
  }
  if (path.empty()) {
    std::fputs("Alias file does not exist.\n", stderr);
    return 0;
  }
  ZQ_Ref<KOF_String> name((new KOF_String)->KOF_string_init_with_elements_count(path.data(), uint32_t(path.size())));
  return KOS_read_alias_table_at_path(name.get());
}

uint8_t KOS_Alias_Database::KOS_read_alias_table_at_path(KOF_String *path) {
  // A null path opens a stream on an empty name, and the test below returns before anything is
  // read from it. The path is built from characters and length, so it needs no terminating zero.
  std::ifstream file(path ? std::string(path->characters, path->length) : std::string(), std::ios::binary);
  if (!path || !file) {
    // On the shared stream (standard output), not the console.
    KOF_Stream::get_KOF_shared_stream()->KOF_print_characters(KOF_C_String{"Alias file can not be opened.\n", 30});
    return 0;
  }
  std::ostringstream contents;
  contents << file.rdbuf();
  const std::string text = contents.str();
  ZQ_Ref<KOF_String> table((new KOF_String)->KOF_string_init_with_elements_count(text.data(), uint32_t(text.size())));
  KOS_read_alias_text(table.get());
  // The answer says that the file was read, not that it held rows: an empty table also gives 1.
  return 1;
}

void KOS_Alias_Database::KOS_read_alias_text(KOF_String *text) {
  if (!text || !text->characters) return;
  const char *p = text->characters, *end = p + text->length;
  std::vector<std::pair<const char *, size_t>> row;
  // Counting starts from the rows already present, so the limit holds for the database as a whole
  // and not for each text. With 9999 rows present, one more is taken and the rest of the text is
  // left unread.
  uint32_t rows = KOS_alias_count();
  while (p < end && rows < KOS_MAXIMUM_ALIAS_ROWS) {
    while (p < end && alias_is_white(*p)) ++p;
    if (p >= end) break;
    const char *word = p;
    while (p < end && !alias_is_white(*p)) ++p;
    // Words are collected as pointers into the text, and line ends count like any other white
    // space. The text "a b c d e f g" gives one row with pattern "a" and replacement "c"; "f" and
    // "g" never fill a row and are dropped.
    row.emplace_back(word, size_t(p - word));
    if (row.size() < 5) continue;
    // A whole row, also when the file ends right after its last word.
    alias_append_word(alias_patterns, row[0].first, row[0].second);
    alias_append_word(alias_word_2, row[1].first, row[1].second);
    alias_append_word(alias_replacements, row[2].first, row[2].second);
    alias_append_word(alias_word_4, row[3].first, row[3].second);
    alias_append_word(alias_word_5, row[4].first, row[4].second);
    row.clear();
    ++rows;
  }
}

void KOS_Alias_Database::KOS_read_command_line() {
  // Linux gives the arguments here as one run of bytes with a zero after each. The bytes of
  // "prog", "-t" and "Point" become three words, and an empty argument stays an empty word, so
  // positions match the original arguments.
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  if (!file) return;
  std::ostringstream contents;
  contents << file.rdbuf();
  const std::string all = contents.str();
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == '\0') {
      words.emplace_back(all, start, i - start);
      start = i + 1;
    }
  if (start < all.size()) words.emplace_back(all, start);
  std::vector<const char *> arguments;
  // The pointers are taken after the last word is stored; a vector that still grew could move its
  // strings and leave them dangling.
  for (const std::string &word : words) arguments.push_back(word.c_str());
  KOS_read_arguments_count(arguments.data(), uint32_t(arguments.size()));
}

// Options are read left to right and a later one replaces an earlier one. "-t Point", "--type
// Point" and "-tPoint" mean the same, and words that match no option are passed over silently.
void KOS_Alias_Database::KOS_read_arguments_count(const char *const *arguments, uint32_t count) {
  auto missing = [this](const char *message) {
    // The context's compiler list when it has one (it is not made here:
    // the context may still be setting itself up).
    KOS_Fault_List *faults = KOS_context ? KOS_context->get_KOM_compiler_fault_list() : nullptr;
    if (faults) {
      faults->KOM_print_fault_characters_length(message, uint32_t(std::strlen(message)));
    } else {
      KOF_console_printf("%s", message);
    }
  };
  for (uint32_t i = 1; arguments && i < count; ++i) {
    const char *argument = arguments[i] ? arguments[i] : "";
    const size_t length = std::strlen(argument);
    const bool type_separate = std::strcmp(argument, "-t") == 0 || std::strcmp(argument, "--type") == 0;
    const bool collection_separate = std::strcmp(argument, "-c") == 0 || std::strcmp(argument, "--collection") == 0;
    if (type_separate || collection_separate) {
      // A separate option at the end of the arguments is reported and ends the loop. What was set
      // before it still counts, because the steps after the loop run all the same.
      if (i + 1 >= count || !arguments[i + 1]) {
        missing(type_separate ? "Mandatory type name not found.\n" : "Mandatory collection name not found.\n");
        break;
      }
      // The next argument is taken as the value whatever it looks like, even when it begins with a
      // dash.
      const char *value = arguments[++i];
      if (type_separate) {
        alias_set(KOS_template_type, value);
        type_given = 1;
      } else {
        alias_set(template_collection, value);
      }
      continue;
    }
    if (std::strcmp(argument, "-i") == 0 || std::strcmp(argument, "--indirection") == 0) {
      KOS_indirection = 1;
      continue;
    }
    if (length > 2 && std::strncmp(argument, "-t", 2) == 0) {
      alias_set(KOS_template_type, argument + 2, length - 2);
      type_given = 1;
    } else if (length > 2 && std::strncmp(argument, "-c", 2) == 0) {
      alias_set(template_collection, argument + 2, length - 2);
    }
  }
  // The class name is copied before the prefix is added, so the two differ under indirection: with
  // "-t Point -i", "<TC>" stands for "Point" and "<T>" for "Indirect_Point".
  alias_set(template_class, KOS_template_type->characters, KOS_template_type->length);
  if (KOS_indirection == 1) {
    std::string indirect = "Indirect_" + std::string(template_class->characters, template_class->length);
    alias_set(KOS_template_type, indirect.data(), indirect.size());
  }
}

// Markers go first, so alias patterns also match text that came from a template value. With type
// "Point", collection "KOF" and no indirection, "<C>List_<T>" becomes "KOFList_Point" before the
// first row is tried.
void KOS_Alias_Database::KOS_expand_templates(KOF_String *text) {
  if (!text || !text->length) return;
  struct Marker {
    const char *text;
    KOF_String *value;
  };
  const Marker markers[] = {{"<T>", KOS_template_type}, {"<C>", template_collection}, {"<TC>", template_class}};
  for (const Marker &marker : markers) {
    ZQ_Ref<KOF_String> pattern(
        (new KOF_String)->KOF_string_init_with_elements_count(marker.text, uint32_t(std::strlen(marker.text))));
    alias_replace_all(text, pattern.get(), marker.value);
  }
  const uint32_t rows = KOS_alias_count();
  // Each row works on the result of the rows before it, so the file order matters: the rows a to b
  // and then b to c turn "a" into "c", while the reverse order leaves "b".
  for (uint32_t i = 0; i < rows; ++i)
    alias_replace_all(text, alias_patterns->KOF_string_list_element_at_index(i),
                      alias_replacements->KOF_string_list_element_at_index(i));
}

ZQ_DEFINE_CLASS(KOS_Alias_Database, KOM_Session_Part, {}, {})

extern "C" void KOS_alias_database_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Alias_Database>(mode); }
