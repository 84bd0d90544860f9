// kom-translate: runs the script translator on a package source file.
//
//   kom-translate [--straight|--interface|--header GUARD|--source|--html|
//                  --contents COLLECTION|--tree] [--target 1|2]
//                 [--output FILE] [-t TYPE] [-c COLLECTION] [-i] FILE.KOM
//
// It makes a translator context (the local translator: no protective
// security), reads and preprocesses the file, parses it and writes the
// chosen output (the straight translation by default) to FILE or to
// standard output. The template options -t/--type, -c/--collection and
// -i/--indirection belong to the context's alias database, which reads
// them from the command line itself. Faults go to standard error. Exit
// status: 0, 1 when the compiler fault list holds a fault at or above its
// threshold (or the file cannot be read or written), 2 for a bad command
// line.
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_fault_lists.h"
#include "script/session/kom_global.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

enum class Output_Kind { straight, interface, header, source, html, contents, tree };

struct Options {
  Output_Kind kind = Output_Kind::straight;
  std::string guard;       // --header
  std::string collection;  // --contents
  uint32_t target = KOM_TARGET_PACKAGE_SOURCES;
  std::string output_path;
  std::string input_path;
};

constexpr int k_exit_faults = 1;
constexpr int k_exit_usage = 2;

const char k_usage[] =
    "usage: kom-translate [--straight|--interface|--header GUARD|--source|--html|--contents COLLECTION|--tree]\n"
    "                     [--target 1|2] [--output FILE] [-t TYPE] [-c COLLECTION] [-i] FILE.KOM\n";

int usage(const char *problem) {
  if (problem) std::fprintf(stderr, "kom-translate: %s\n", problem);
  std::fputs(k_usage, stderr);
  return k_exit_usage;
}

// The options; the alias database's own (-t, -c with their values, -i)
// are stepped over. Answers 0 when the line is good, else the exit code.
int read_options(int argc, char **argv, Options *options) {
  bool kind_given = false;
  auto take_kind = [&](Output_Kind kind) {
    if (kind_given) return false;
    kind_given = true;
    options->kind = kind;
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    auto value = [&](std::string *into) {
      if (i + 1 >= argc) return false;
      *into = argv[++i];
      return true;
    };
    if (argument == "-t" || argument == "--type" || argument == "-c" || argument == "--collection") {
      if (i + 1 >= argc) return usage("a template option needs its value");
      ++i;
    } else if (argument == "-i" || argument == "--indirection") {
    } else if (argument.size() > 2 && (argument.compare(0, 2, "-t") == 0 || argument.compare(0, 2, "-c") == 0)) {
    } else if (argument == "--straight" || argument == "--interface" || argument == "--source" ||
               argument == "--html" || argument == "--tree") {
      const Output_Kind kind = argument == "--straight"    ? Output_Kind::straight
                               : argument == "--interface" ? Output_Kind::interface
                               : argument == "--source"    ? Output_Kind::source
                               : argument == "--html"      ? Output_Kind::html
                                                           : Output_Kind::tree;
      if (!take_kind(kind)) return usage("only one output may be chosen");
    } else if (argument == "--header") {
      if (!take_kind(Output_Kind::header)) return usage("only one output may be chosen");
      if (!value(&options->guard) || options->guard.empty()) return usage("--header needs a guard name");
    } else if (argument == "--contents") {
      if (!take_kind(Output_Kind::contents)) return usage("only one output may be chosen");
      if (!value(&options->collection) || options->collection.empty())
        return usage("--contents needs a collection name");
    } else if (argument == "--target") {
      std::string target;
      if (!value(&target) || (target != "1" && target != "2")) return usage("--target is 1 or 2");
      options->target = target == "1" ? KOM_TARGET_PACKAGE_SOURCES : KOM_TARGET_INTERFACE_FILES;
    } else if (argument == "--output") {
      if (!value(&options->output_path) || options->output_path.empty()) return usage("--output needs a file");
    } else if (argument == "--help") {
      return usage(nullptr);
    } else if (!argument.empty() && argument[0] == '-') {
      return usage(("unknown option " + argument).c_str());
    } else if (options->input_path.empty()) {
      options->input_path = argument;
    } else {
      return usage("only one source file may be given");
    }
  }
  if (options->input_path.empty()) return usage("no source file given");
  return 0;
}

bool read_file(const std::string &path, std::string *contents) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return false;
  *contents = text.str();
  return true;
}

// The output beside its final place, then renamed over it, so a reader
// never sees half a file.
bool write_file(const std::string &path, const KOF_String *text) {
  const std::string temporary = path + ".kom-translate-" + std::to_string(getpid());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    if (text->length) file.write(text->characters, text->length);
    file.close();
    if (!file) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

void write_output(KOM_Global *context, const Options &options, KOF_String *output) {
  switch (options.kind) {
    case Output_Kind::straight: context->KOM_translate_straight(output); break;
    case Output_Kind::interface: context->KOM_translate_interface(output); break;
    case Output_Kind::header: {
      ZQ_Ref<KOF_String> guard(KOF_new_string(options.guard.c_str()));
      context->KOM_translate_objc_header_to(output, guard.get());
      break;
    }
    case Output_Kind::source: context->KOM_translate_objc_source(output); break;
    case Output_Kind::html: context->KOM_write_html_documentation(output); break;
    case Output_Kind::contents: {
      ZQ_Ref<KOF_String> collection(KOF_new_string(options.collection.c_str()));
      context->KOM_write_documentation_contents_with(output, collection.get());
      break;
    }
    case Output_Kind::tree: context->KOM_write_node_tree(output); break;
  }
}

}  // namespace

int main(int argc, char **argv) {
  Options options;
  if (const int status = read_options(argc, argv, &options)) return status;
  std::string source_text;
  if (!read_file(options.input_path, &source_text)) {
    std::fprintf(stderr, "kom-translate: cannot read %s\n", options.input_path.c_str());
    return k_exit_faults;
  }
  ZQ_Ref<KOM_Global> context((new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_TRANSLATOR));
  context->set_KOM_translation_target(options.target);
  context->KOM_reset_with_builtin_declaration();
  // Faults from the threshold of the user defaults, errors and worse
  // without one, are printed and recorded; any of them fails the run.
  KOS_Fault_List *faults = context->get_KOM_compiler_faults();
  const uint32_t threshold = KOS_Fault_List::get_KOS_default_threshold();
  faults->set_KOM_fault_threshold(threshold ? threshold : uint32_t(KOM_SEVERITY_ERROR));
  faults->set_KOM_record_mode(KOM_RECORD_FULL_LINE);
  ZQ_Ref<KOF_String> source((new KOF_String)->KOF_string_init_with_elements_count(
      source_text.data(), uint32_t(source_text.size())));
  ZQ_Ref<KOF_String> preprocessed(context->KOM_preprocess_text(source.get()));
  context->KOM_set_mode(KOM_mode);
  context->KOM_execute_text(preprocessed ? preprocessed.get() : source.get());
  if (options.kind == Output_Kind::contents && !context->get_KOM_documentation_writer()) {
    std::fprintf(stderr, "kom-translate: this build has no documentation writer for --contents\n");
    return k_exit_faults;
  }
  ZQ_Ref<KOF_String> output(KOF_new_string(""));
  write_output(context.get(), options, output.get());
  int status = 0;
  if (options.output_path.empty()) {
    if (output->length && std::fwrite(output->characters, 1, output->length, stdout) != output->length) status = k_exit_faults;
    if (std::fflush(stdout) != 0) status = k_exit_faults;
  } else if (!write_file(options.output_path, output.get())) {
    std::fprintf(stderr, "kom-translate: cannot write %s\n", options.output_path.c_str());
    status = k_exit_faults;
  }
  if (faults->get_KOM_fault_text()->length > 0) status = k_exit_faults;
  return status;
}
