/*
 * Reads an import statement's attributes while the script is parsed, brings the named package or
 * quoted content into the node tree, and later writes the statement back out as script text or as
 * Objective-C import lines. KOS_finish_parse does the reading and picks one path:
 * KOS_import_content_string for quoted content, or KOS_import_package for a file. Both consult and
 * extend the import lists that the context's collection paths hold, then hand the text to
 * parse_under, which hangs the result below the statement. The writers depend on the names and
 * subnodes this leaves behind, so they must run after parsing.
 */
#include "script/session/kos_import_statement.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/streams/kof_file_streams.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/parser/kos_token.h"
#include "script/session/kos_alias_database.h"
#include "script/session/kos_attribute_block.h"
#include "script/session/kos_class_declaration.h"
#include "script/session/kos_collection_paths.h"

#include <cstring>
#include <string>

namespace {

// Stored in the list of import types when a package names no type, so that this list still gains
// one element per import and stays level with the others.
const char k_import_no_type[] = "NO TYPE SPECIFIED";

void import_append(KOF_String *output, const char *text) {
  if (output) output->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

void import_append(KOF_String *output, const KOF_String *text) {
  if (output && text && text->length) output->KOF_append_characters_length(text->characters, text->length);
}

std::string import_text(const KOF_String *text) {
  return text && text->length ? std::string(text->characters, text->length) : std::string();
}

// A value's text: a string constant without its quotes, a word as it stands;
// nil for a value that is no single token (an expression or a parenthesised
// group, whose node keeps its text but holds no symbol).
KOF_String *import_value_text(KOS_Node *value) {
  // The caller owns the returned string. A null value gives null as well, so the result of
  // value_for can be passed in unchecked.
  KOF_String *symbol = value ? value->get_KOS_token_symbol() : nullptr;
  if (!symbol) return nullptr;
  // An empty symbol is ambiguous: the value may really be blank, or it may be a group whose text
  // is kept elsewhere. Any character other than space, tab or line break in the written text means
  // the latter, and null is returned instead of a misleading empty name.
  if (!symbol->length) {
    KOF_String *written = value->get_KOS_token_text();
    for (uint32_t i = 0; written && i < written->length; ++i)
      if (written->characters[i] != ' ' && written->characters[i] != '\t' && written->characters[i] != '\n' &&
          written->characters[i] != '\r')
        return nullptr;
  }
  // The length test keeps a lone quote character from being stripped at both ends. For "abc" with
  // its quotes the symbol has 5 characters, and the 3 from offset 1 are copied; an empty pair of
  // quotes gives an empty string, not null.
  if (symbol->length >= 2 && symbol->characters[0] == '"' && symbol->characters[symbol->length - 1] == '"')
    return (new KOF_String)->KOF_string_init_with_elements_count(symbol->characters + 1, symbol->length - 2);
  return (new KOF_String)->KOF_string_init_with_elements_count(symbol->characters, symbol->length);
}

// Replaces the text in place, so other holders of the destination see the change. A null value
// clears it. The value must not be the destination itself, because its length is already 0 when
// the copy starts.
void import_set(KOF_String *destination, const KOF_String *value) {
  if (!destination) return;
  destination->length = 0;
  import_append(destination, value);
}

void import_print(KOM_Context_State *context, const std::string &text) {
  if (KOS_Fault_List *faults = context ? context->get_KOM_compiler_faults() : nullptr)
    faults->KOM_print_fault_characters_length(text.data(), uint32_t(text.size()));
}

uint32_t import_threshold(KOM_Context_State *context) {
  KOS_Fault_List *faults = context ? context->get_KOM_compiler_faults() : nullptr;
  return faults ? faults->get_KOM_fault_threshold() : KOM_THRESHOLD_NONE_PASS;
}

// The whole file; false when it cannot be opened.
bool import_read_file(const std::string &path, KOF_String *into) {
  // Success depends on the file handle alone, so an empty file still counts as read and does not
  // send the caller on to another path.
  ZQ_Ref<KOF_String> name(KOF_new_string(path));
  ZQ_Ref<KOF_File_Stream> file((new KOF_File_Stream)->KOF_init_for_reading_path(name.get()));
  if (!file->file_handle) return false;
  file->KOF_read_whole_file_into(into);
  file->KOF_close();
  return true;
}

// The alias database's three template parameters, set for one import and
// given back afterwards.
class Template_Parameters {
 public:
  // Without an alias database nothing is set, and the destructor has nothing to give back.
  Template_Parameters(KOM_Context_State *context, KOF_String *collection, KOF_String *type, KOF_String *class_name) {
    aliases_ = context ? dynamic_cast<KOS_Alias_Database *>(context->alias_database) : nullptr;
    if (!aliases_) return;
    take(aliases_->template_collection, collection, 0);
    take(aliases_->KOS_template_type, type, 1);
    take(aliases_->template_class, class_name, 2);
  }
  ~Template_Parameters() {
    // A slot without a saved copy was never changed by take, so it is left alone. Restoring in the
    // destructor covers every return of the importing method, early ones included.
    if (!aliases_) return;
    KOF_String *fields[3] = {aliases_->template_collection, aliases_->KOS_template_type, aliases_->template_class};
    for (int i = 0; i < 3; ++i)
      if (saved_[i]) import_set(fields[i], saved_[i].get());
  }

 private:
  void take(KOF_String *field, KOF_String *value, int index) {
    // A null value leaves the outer import's parameter in force instead of clearing it.
    if (!field || !value) return;
    // The old characters are copied before the field is overwritten, since the field object itself
    // stays and keeping a pointer to it would keep the new text.
    saved_[index].reset((new KOF_String)->KOF_string_init_with_elements_count(field->characters, field->length));
    import_set(field, value);
  }
  KOS_Alias_Database *aliases_ = nullptr;
  ZQ_Ref<KOF_String> saved_[3];
};

}  // namespace

KOS_Import_Statement *KOS_Import_Statement::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Form::KOS_init_with_context(context);
  KOS_import_statement_class_setup(1);
  KOS_form_kind = KOS_FORM_IMPORT;
  // Made here so that later code can read package_name->length without a null test; an empty
  // string means that no package name has been read. collection_name and type_name are different:
  // there null means not given.
  package_name = (new KOF_String)->KOF_init_with_capacity(1024);
  return this;
}

KOS_Import_Statement::~KOS_Import_Statement() {
  ZQ_RELEASE(package_name);
  ZQ_RELEASE(collection_name);
  ZQ_RELEASE(type_name);
  ZQ_RELEASE(attribute_block);
}

// Nothing happens at run time, since the import's work is done when the statement is parsed.
uint8_t KOS_Import_Statement::KOS_execute_node_with_thread(XBI_Context *) { return 1; }

// Null covers three cases alike: no attribute block, no such keyword, and a keyword standing
// without a value. As a result, a value spelled like its own keyword, such as the word package
// given for package, also reads as missing.
KOS_Node *KOS_Import_Statement::value_for(const char *word) {
  if (!attribute_block) return nullptr;
  ZQ_Ref<KOF_String> key(KOF_new_string(word));
  auto *value = dynamic_cast<KOS_Node *>(attribute_block->KOS_value_node_for_keyword(key.get()));
  // A bare word answers itself: that is no value.
  if (auto *token = dynamic_cast<KOS_Token *>(value); token && token->KOS_token_equals_bytes_length(word, uint32_t(std::strlen(word))))
    return nullptr;
  return value;
}

// Unlike value_for, this accepts the bare word answering itself as a yes, because the attribute is
// a flag. The number 15 is the length of the word and must change with it.
bool KOS_Import_Statement::preprocess_only() {
  if (!attribute_block) return false;
  ZQ_Ref<KOF_String> key(KOF_new_string("preprocess_only"));
  if (attribute_block->KOS_choice_for_keyword(key.get())) return true;
  auto *value = dynamic_cast<KOS_Token *>(attribute_block->KOS_value_node_for_keyword(key.get()));
  return value && value->KOS_token_equals_bytes_length("preprocess_only", 15);
}

uint8_t KOS_Import_Statement::KOS_finish_parse() {
  // Drops the block of an earlier parse. The null test below relies on the pointer being cleared
  // here when the form has no body.
  ZQ_RELEASE(attribute_block);
  if (KOS_Node *group = get_KOS_form_body())
    attribute_block = KOS_Attribute_Block::KOS_attribute_block_from_group_parent(group, this);
  const ZQ_Selector selector = ZQ_SEL("KOS_finish_parse");
  if (!attribute_block) {
    KOM_compiler_fault(KOS_context, "Import statement without an attribute block", KOM_SEVERITY_ALGORITHM_ERROR,
                       this, this, selector);
    return 0;
  }
  // A missing or unusable package name ends the import, but the return value then follows the
  // context's setting, so parsing can go on after the fault. A missing attribute block returns 0
  // regardless.
  const uint8_t tolerant = KOS_context ? KOS_context->continue_after_syntax_faults : 0;
  KOS_Node *package = value_for("package");
  if (!package) {
    KOM_compiler_fault(KOS_context, "No package attribute in import statement", KOM_SEVERITY_ALGORITHM_ERROR,
                       attribute_block, this, selector);
    return tolerant;
  }
  ZQ_Ref<KOF_String> name(import_value_text(package));
  if (!name) {
    KOM_compiler_fault(KOS_context,
                       "Package name needs to be a token or string constant (implementation limit needs to be fixed).",
                       KOM_SEVERITY_ERROR, package, this, selector);
    return tolerant;
  }
  import_set(package_name, name.get());
  ZQ_RELEASE(collection_name);
  ZQ_RELEASE(type_name);
  collection_name = import_value_text(value_for("collection"));
  type_name = import_value_text(value_for("type_name"));
  // Backward is the default, and an unknown reference word leaves it in place.
  reference_kind = KOS_REFERENCE_BACKWARD;
  if (KOS_Node *reference = value_for("reference")) {
    // The position of the matching word is stored as the reference kind, so the order here must
    // agree with the KOS_REFERENCE_ constants: external, for example, stores 2.
    static const char *const words[] = {"backward", "content", "external", "forward"};
    for (int32_t i = 0; i < 4; ++i)
      if (auto *token = dynamic_cast<KOS_Token *>(reference);
          token && token->KOS_token_equals_bytes_length(words[i], uint32_t(std::strlen(words[i]))))
        reference_kind = i;
  }
  // Quoted content is imported whatever the reference kind. A file is looked for only when there
  // is no content attribute at all and the reference is backward; content that is not a quoted
  // string therefore imports nothing, and neither do the other reference kinds without content.
  KOS_Node *content = value_for("content");
  KOF_String *content_symbol = content ? content->get_KOS_token_symbol() : nullptr;
  if (content_symbol && content_symbol->length >= 2 && content_symbol->characters[0] == '"') {
    KOS_import_content_string(content_symbol);
  } else if (!content && reference_kind == KOS_REFERENCE_BACKWARD) {
    KOS_import_package();
  }
  return 1;
}

// The node joins the subnodes before its text is parsed, so it already has its place in the tree
// when nested statements run. It stays there for KOS_write_straight_text to write.
uint8_t KOS_Import_Statement::parse_under(KOF_String *text) {
  auto *node = new KOS_Expression;
  node->KOS_init_with_parent(this);
  KOS_add_subnode(node);
  return node->KOS_form_node_from_string(text);
}

uint8_t KOS_Import_Statement::KOS_import_package() {
  auto *paths = KOS_context ? dynamic_cast<KOS_Collection_Paths *>(KOS_context->collection_paths) : nullptr;
  if (!paths) return 0;
  const ZQ_Selector selector = ZQ_SEL("KOS_import_package");
  // 0xFFFFFFFF means not registered. Any other index ends the import with success, whether that
  // entry is parsed or still under way, which is what stops circular imports.
  if (paths->KOS_import_index_for_type(package_name, type_name) != 0xFFFFFFFFu) return 1;
  // The names a script gives are single names inside the folders.
  KOS_Node *file_value = value_for("file");
  ZQ_Ref<KOF_String> file_name(import_value_text(file_value));
  // This runs before registration, so a refused name leaves no entry behind. Names not given are
  // null and pass; a missing file name is dealt with later, if it turns out to be needed.
  for (KOF_String *name : {package_name, collection_name, file_name.get()}) {
    if (name && !KOF_is_confined_name(import_text(name))) {
      KOM_compiler_fault(KOS_context, "Import name is not a single name; nothing is read.", KOM_SEVERITY_ERROR,
                         attribute_block, this, selector);
      return 0;
    }
  }
  if (!package_name->length) return 0;
  // Registered as under way, so a package that imports itself stops here.
  paths->imported_names->KOF_string_list_append_element(package_name);
  // The four lists run in parallel, one element each per import, so that one index describes one
  // import. An append left out here would shift every later entry.
  paths->import_states->KOF_unsigned_array_append_element(KOS_IMPORT_UNDER_WAY);
  paths->import_typed_flags->KOF_unsigned_array_append_element(type_name ? 1 : 0);
  ZQ_Ref<KOF_String> no_type(KOF_new_string(k_import_no_type));
  paths->import_types->KOF_string_list_append_element(type_name ? type_name : no_type.get());
  const uint32_t entry = paths->import_states->length - 1;

  const bool interface_target = KOS_context->translation_target == KOM_TARGET_INTERFACE_FILES;
  const std::string base = import_text(interface_target ? paths->interface_path : paths->collection_path);
  // With no base folder the relative path is used as it stands. An empty result means there is no
  // usable path, so it is tested before opening.
  auto located = [&](const std::string &relative) {
    return base.empty() ? relative : KOF_confined_path(base, relative);
  };
  std::string relative;
  // Interface files lie directly in the interface folder when they are the target. For collection
  // net and package url the relative path is net/url.KOI normally, but url.KOI for that target.
  if (collection_name && !interface_target) relative = import_text(collection_name) + "/";
  const std::string interface_path = located(relative + import_text(package_name) + ".KOI");
  ZQ_Ref<KOF_String> text(KOF_new_string(""));
  bool from_interface = !interface_path.empty() && import_read_file(interface_path, text.get());
  // The file attribute matters only from here on, so an import served by an interface file may
  // omit it. The primary file is searched under the collection path even when interface files are
  // the target, and it takes its name from the attribute: net with url_main gives
  // net/url_main.KOM.
  if (!from_interface) {
    if (!file_value) {
      KOM_compiler_fault(KOS_context, "No file attribute in import statement", KOM_SEVERITY_ALGORITHM_ERROR,
                         attribute_block, this, selector);
      return 0;
    }
    if (!file_name) {
      KOM_compiler_fault(KOS_context,
                         "File name needs to be a token or string constant (implementation limit needs to be fixed).",
                         KOM_SEVERITY_ERROR, file_value, this, selector);
      return 0;
    }
    const std::string source_base = import_text(paths->collection_path);
    std::string source_relative = collection_name ? import_text(collection_name) + "/" : std::string();
    source_relative += import_text(file_name.get()) + ".KOM";
    const std::string source_path =
        source_base.empty() ? source_relative : KOF_confined_path(source_base, source_relative);
    if (source_path.empty() || !import_read_file(source_path, text.get())) {
      KOM_compiler_fault(KOS_context, "Package file could not be opened:", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this,
                         selector);
      std::printf("%s\n", source_path.c_str());
      return 0;
    }
  }
  ZQ_Ref<KOF_String> class_name(import_value_text(value_for("class_name")));
  // Must be in place before the text is preprocessed and stay alive until it has been parsed;
  // leaving the method puts the former parameters back.
  Template_Parameters parameters(KOS_context, collection_name, type_name, class_name.get());
  if (preprocess_only()) {
    // Inlining belongs to a preprocessor at work; outside one the package
    // is not imported.
    KOM_compiler_fault(KOS_context, "Package inlining needs a preprocessor at work; nothing imported.",
                       KOM_SEVERITY_WARNING, attribute_block, this, selector);
    return 0;
  }
  // A null result falls back to parsing the text as read.
  ZQ_Ref<KOF_String> preprocessed(KOS_context->KOM_preprocess_text(text.get()));
  import_print(KOS_context, "Importing package: " + import_text(package_name) + "\n");
  // The entry stays under way while the text is parsed: the package block
  // the text holds registers itself then (and reads its body), and is
  // refused only when it was read before.
  const uint8_t parsed = parse_under(preprocessed ? preprocessed.get() : text.get());
  // Nested imports may have appended entries during the parse, so this one is reached by its saved
  // index and not as the last element. If the package block has already marked it parsed, nothing
  // changes.
  if (entry < paths->import_states->length && paths->import_states->elements[entry] != KOS_IMPORT_PARSED)
    paths->import_states->elements[entry] = KOS_IMPORT_PARSED;
  if (import_threshold(KOS_context) <= KOM_SEVERITY_WARNING)
    import_print(KOS_context, "Imported package: " + import_text(package_name) +
                                  (from_interface ? " from interface file.\n" : " from primary file.\n"));
  return parsed;
}

uint8_t KOS_Import_Statement::KOS_import_content_string(KOF_String *text) {
  auto *paths = KOS_context ? dynamic_cast<KOS_Collection_Paths *>(KOS_context->collection_paths) : nullptr;
  if (!paths || !text || text->length < 2) return 0;
  // An entry still under way does not stop this method, unlike KOS_import_package: it is marked
  // parsed and the content is read. Only an entry already parsed returns early. In the cases that
  // go on, the state is set before parsing, so an import of the same package inside the content
  // finds the entry and ends.
  const uint32_t at = paths->KOS_import_index_for_type(package_name, type_name);
  if (at == 0xFFFFFFFFu) {
    paths->imported_names->KOF_string_list_append_element(package_name);
    paths->import_states->KOF_unsigned_array_append_element(KOS_IMPORT_PARSED);
    paths->import_typed_flags->KOF_unsigned_array_append_element(type_name ? 1 : 0);
    ZQ_Ref<KOF_String> no_type(KOF_new_string("type_name"));
    paths->import_types->KOF_string_list_append_element(type_name ? type_name : no_type.get());
  } else if (at < paths->import_states->length && paths->import_states->elements[at] == KOS_IMPORT_PARSED) {
    return 1;
  } else if (at < paths->import_states->length) {
    paths->import_states->elements[at] = KOS_IMPORT_PARSED;
  }
  import_print(KOS_context, "Importing content String\n");
  // The text arrives with its quotes, and the length check at the top guarantees that both can be
  // cut off; 4 characters leave 2.
  ZQ_Ref<KOF_String> inner((new KOF_String)->KOF_string_init_with_elements_count(text->characters + 1, text->length - 2));
  const uint8_t parsed = parse_under(inner.get());
  import_print(KOS_context, "Imported content string\n");
  return parsed;
}

void KOS_Import_Statement::KOS_write_straight_text(KOF_String *output) {
  // A preprocess-only import is written by the base form; other imports are replaced by a depends
  // line followed by what they brought in.
  if (preprocess_only()) {
    KOS_Form::KOS_write_straight_text(output);
    return;
  }
  if (KOS_subnodes->length == 0) return;
  import_append(output, "\n#depends");
  // Starts at 1, so subnode 0 is left out of the depends text.
  for (uint32_t i = 1; i < KOS_subnodes->length; ++i)
    if (auto *node = dynamic_cast<KOS_Node *>(static_cast<ZQ_Root *>(KOS_subnodes->elements[i])))
      node->KOS_write_straight_text(output);
}

void KOS_Import_Statement::KOS_write_interface_text(KOF_String *output) {
  KOS_write_straight_text(output);
  import_append(output, "\n");
}

// The selector comes from the calling writer, so a fault names the method that was asked for the
// text. Both checks come before any output, so no partial line is left.
void KOS_Import_Statement::write_import_line(KOF_String *output, ZQ_Selector selector) {
  if (!attribute_block) {
    KOM_compiler_fault(KOS_context, "Import statement without an attribute block", KOM_SEVERITY_ALGORITHM_ERROR, this,
                       this, selector);
    return;
  }
  if (!package_name->length) {
    KOM_compiler_fault(KOS_context, "Import statement without a package name", KOM_SEVERITY_ALGORITHM_ERROR, this,
                       this, selector);
    return;
  }
  const bool interface_target = KOS_context && KOS_context->translation_target == KOM_TARGET_INTERFACE_FILES;
  // Collection net with package url gives <net/url.h>. Without a collection, or when interface
  // files are the target, the folder is dropped and the quoted form "url.h" is written.
  if (!interface_target && collection_name) {
    import_append(output, "#import <");
    import_append(output, collection_name);
    import_append(output, "/");
    import_append(output, package_name);
    import_append(output, ".h>\n");
  } else {
    import_append(output, "#import \"");
    import_append(output, package_name);
    import_append(output, ".h\"\n");
  }
}

void KOS_Import_Statement::KOS_write_objc_header_text(KOF_String *output) {
  write_import_line(output, ZQ_SEL("KOS_write_objc_header_text:"));
}

void KOS_Import_Statement::KOS_write_objc_source_text(KOF_String *output) {
  KOS_Node_Protocol *block = KOS_context ? KOS_context->current_block : nullptr;
  // Stays -1 when there is no current block or it is of neither kind tested below; the line is
  // then written.
  int32_t access = -1;
  if (auto *attributed = dynamic_cast<KOS_Attributed_Block *>(block)) access = attributed->KOS_inherited_access();
  else if (auto *declaration = dynamic_cast<KOS_Class_Declaration *>(block)) access = declaration->get_KOS_access();
  // Under public access the source text omits the line; the header writer puts it out whatever the
  // access.
  if (access == KOS_ACCESS_PUBLIC) return;
  write_import_line(output, ZQ_SEL("KOS_write_objc_source_text:"));
}

ZQ_DEFINE_CLASS(KOS_Import_Statement, KOS_Form, {}, {})

extern "C" void KOS_import_statement_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Import_Statement>(mode); }
