// zentrac-thumbnailer: a book's first page as a PNG thumbnail for file
// managers (the freedesktop thumbnailer convention), and the book's index
// attributes for a desktop indexer's external filter.
//
//   zentrac-thumbnailer [--time-limit SECONDS] -s SIZE INPUT OUTPUT
//                                             the PNG's longer side is SIZE
//   zentrac-thumbnailer [--time-limit SECONDS] --attributes INPUT
//                                             "key: value" lines
//   zentrac-thumbnailer --help                 the usage on standard output
//
// INPUT is a path or a file URI. Exit status: 0 done (--help as well); 2 a
// bad command line (a line saying what is wrong, then the usage); 4 the book cannot be read (not a file URL, missing,
// undecodable, holding a FIFO, device or socket, or a file or folder that
// links out of the book), with one line on standard error naming it; 1 the
// output cannot be written; 5 the work took longer than its time limit (1
// to 3600 seconds, default 5), with a line on standard error. The PNG is
// written beside OUTPUT and renamed into place, so a failure leaves no
// file.
#include "preview/plugins/exql_plugins.h"
#include "preview/quicklook/zqql_thumbnail_file.h"
#include "engine/documents/hk_graphic_document.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/kot_document_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <signal.h>
#include <unistd.h>

namespace {

constexpr int k_thumbnailer_done = ZQQL_THUMBNAIL_WRITTEN;
constexpr int k_thumbnailer_usage = ZQQL_THUMBNAIL_BAD_SIZE;
constexpr int k_thumbnailer_unreadable = ZQQL_THUMBNAIL_UNREADABLE;
constexpr int k_thumbnailer_timed_out = 5;
constexpr long k_thumbnailer_default_time_limit = 5;
constexpr long k_thumbnailer_longest_time_limit = 3600;

// The time limit's end: whatever the work was doing, the process ends
// (only async-signal-safe calls here).
void thumbnailer_time_limit_reached(int) {
  static const char line[] = "zentrac-thumbnailer: time limit reached, no thumbnail\n";
  ssize_t ignored = ::write(STDERR_FILENO, line, sizeof line - 1);
  (void)ignored;
  ::_exit(k_thumbnailer_timed_out);
}

void thumbnailer_start_time_limit(long seconds) {
  struct sigaction action {};
  action.sa_handler = &thumbnailer_time_limit_reached;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, nullptr);
  alarm(static_cast<unsigned>(seconds));
}

// A whole number in [low, high], else -1.
long thumbnailer_number_argument(const char *text, long low, long high) {
  char *end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || !end || end == text || *end != '\0' || value < low || value > high) return -1;
  return value;
}

constexpr const char *k_thumbnailer_usage_text =
    "usage: zentrac-thumbnailer [--time-limit SECONDS] -s SIZE INPUT OUTPUT\n"
    "       zentrac-thumbnailer [--time-limit SECONDS] --attributes INPUT\n"
    "       zentrac-thumbnailer --help\n";

// A bad command line: what is wrong, then the usage, on standard error.
int thumbnailer_usage(const std::string &reason) {
  std::fprintf(stderr, "zentrac-thumbnailer: %s\n", reason.c_str());
  std::fputs(k_thumbnailer_usage_text, stderr);
  return k_thumbnailer_usage;
}

// A word of the command line as a reason shows it: at most 40 bytes,
// control characters as "?".
std::string thumbnailer_shown(const char *word) {
  std::string shown;
  for (const char *c = word; *c && shown.size() < 40; ++c)
    shown += static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F ? '?' : *c;
  return shown;
}

// Asked for: the usage, with what the forms do, on standard output.
int thumbnailer_help() {
  std::fputs(k_thumbnailer_usage_text, stdout);
  std::fputs("\n"
             "-s SIZE INPUT OUTPUT   writes a PNG of the book's first page, its longer side\n"
             "                       SIZE pixels, at OUTPUT (a file manager's thumbnail)\n"
             "--attributes INPUT     prints the book's page size, page count, title and\n"
             "                       description as \"key: value\" lines\n"
             "--time-limit SECONDS   ends the work after that many seconds (1 to 3600,\n"
             "                       default 5)\n"
             "INPUT is a path or a file URI of a book folder (*.zqibook).\n"
             "Exit status: 0 done, 1 the output cannot be written, 2 a bad command line,\n"
             "4 the book cannot be read, 5 the time limit was reached.\n",
             stdout);
  return k_thumbnailer_done;
}

// A path becomes absolute (as the generator takes paths); a URI stays.
std::string thumbnailer_url(const std::string &input) {
  if (input.find("://") != std::string::npos || input.empty() || input[0] == '/') return input;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(input, error);
  return error ? input : absolute.string();
}

int thumbnailer_unreadable(const std::string &url) {
  std::fprintf(stderr, "zentrac-thumbnailer: cannot read the book %s\n", url.c_str());
  return k_thumbnailer_unreadable;
}

// Why a path names no book (nothing there, a file, a folder that is not a
// book), or "" for a book or a URI: said before any reading, in one line,
// so that a file manager's log holds no line of the reading itself.
std::string thumbnailer_refusal(const std::string &url) {
  if (url.empty() || url[0] != '/') return "";
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(url.c_str());
  file->KOF_refresh_attributes();
  switch (HK_Graphic_Document::HK_check_book_quiet_level(file.get(), 3)) {
    case KOT_BOOK_CHECK_IS_BOOK: return "";
    case KOT_BOOK_CHECK_MISSING: return "there is no file or folder at that path";
    default:
      return file->get_KOF_file_type() != KOF_FILE_TYPE_DIRECTORY
                 ? "it is a file, not a book (a book is a folder such as \"report.zqibook\")"
                 : "the folder is not a book (it has no readable \"format\" file)";
  }
}

// The refusal's line, or 0 for a book to read.
int thumbnailer_refused(const std::string &url) {
  const std::string why = thumbnailer_refusal(url);
  if (why.empty()) return 0;
  std::fprintf(stderr, "zentrac-thumbnailer: cannot read the book %s: %s\n", url.c_str(), why.c_str());
  return k_thumbnailer_unreadable;
}

// Line feeds (and the backslash that escapes them) written as escapes.
std::string thumbnailer_escaped(const std::string &value) {
  std::string out;
  for (char c : value) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::string thumbnailer_number(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

int thumbnailer_attributes(const std::string &input) {
  const std::string url = thumbnailer_url(input);
  if (const int refused = thumbnailer_refused(url)) return refused;
  ZQ_Root *made = (new EXSL_Import_Extension_Helper)->KOF_init();
  auto *helper = static_cast<EXSL_Import_Extension_Helper *>(made);
  EXSL_Attributes attributes;
  EXQL_Error error;
  const bool read = helper->EXSL_update_attributes_for_file(&attributes, url, &error);
  helper->KOF_release();
  if (!read) return thumbnailer_unreadable(error.url.empty() ? url : error.url);
  std::string out = "page_width: " + thumbnailer_number(attributes.page_width) + "\n";
  out += "page_height: " + thumbnailer_number(attributes.page_height) + "\n";
  out += "page_count: " + std::to_string(attributes.page_count) + "\n";
  if (attributes.has_title) {
    out += "title: " + thumbnailer_escaped(attributes.title) + "\n";
    out += "headline: " + thumbnailer_escaped(attributes.headline) + "\n";
  }
  if (attributes.has_content_description)
    out += "content_description: " + thumbnailer_escaped(attributes.content_description) + "\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return k_thumbnailer_done;
}

int thumbnailer_thumbnail(uint32_t size, const std::string &input, const std::string &output) {
  const std::string url = thumbnailer_url(input);
  if (const int refused = thumbnailer_refused(url)) return refused;
  const ZQQL_Thumbnail_Status status = ZQQL_write_thumbnail_png(url.c_str(), size, output.c_str());
  if (status == ZQQL_THUMBNAIL_UNREADABLE) return thumbnailer_unreadable(url);
  if (status == ZQQL_THUMBNAIL_WRITE_FAILED)
    std::fprintf(stderr, "zentrac-thumbnailer: cannot write %s: %s\n", output.c_str(), std::strerror(errno));
  return status;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return thumbnailer_help();
  long time_limit = k_thumbnailer_default_time_limit;
  if (argc >= 2 && std::strcmp(argv[1], "--time-limit") == 0) {
    if (argc < 3) return thumbnailer_usage("--time-limit needs a number of seconds");
    time_limit = thumbnailer_number_argument(argv[2], 1, k_thumbnailer_longest_time_limit);
    if (time_limit < 0)
      return thumbnailer_usage("the time limit \"" + thumbnailer_shown(argv[2]) +
                               "\" is not a whole number of seconds from 1 to " +
                               std::to_string(k_thumbnailer_longest_time_limit));
    argv[2] = argv[0];
    argv += 2;
    argc -= 2;
  }
  thumbnailer_start_time_limit(time_limit);
  if (argc == 3 && std::strcmp(argv[1], "--attributes") == 0) return thumbnailer_attributes(argv[2]);
  if (argc == 5 && std::strcmp(argv[1], "-s") == 0) {
    const long size = thumbnailer_number_argument(argv[2], 1, long(ZQQL_THUMBNAIL_SIZE_LIMIT));
    if (size < 0)
      return thumbnailer_usage("the size \"" + thumbnailer_shown(argv[2]) + "\" is not a whole number of pixels from 1 to " +
                               std::to_string(ZQQL_THUMBNAIL_SIZE_LIMIT));
    if (argv[3][0] == '\0' || argv[4][0] == '\0') return thumbnailer_usage("INPUT and OUTPUT must not be empty");
    return thumbnailer_thumbnail(uint32_t(size), argv[3], argv[4]);
  }
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    return thumbnailer_usage(std::string(argv[1]) + " takes nothing after it");
  if (argc >= 2 && (std::strcmp(argv[1], "-s") == 0 || std::strcmp(argv[1], "--attributes") == 0))
    return thumbnailer_usage(std::string(argv[1]) + (argv[1][1] == 's' ? " takes SIZE, INPUT and OUTPUT" : " takes INPUT alone"));
  if (argc < 2) return thumbnailer_usage("nothing to do");
  if (argv[1][0] == '-') return thumbnailer_usage("unknown option \"" + thumbnailer_shown(argv[1]) + "\"");
  // A book named without -s SIZE (or --attributes) before it.
  return thumbnailer_usage("-s SIZE (or --attributes) must come before \"" + thumbnailer_shown(argv[1]) + "\"");
}
