/*
 * Builds the paths of a book's entries by rewriting the inherited path, and creates, checks and
 * removes what those paths name. KOTN_set_book_path comes first: the other builders either join
 * onto the stored book path or cut the current path back to base_length and add a name. Choosing a
 * page, an overlay or a base folder moves the base, while naming a file in it does not. Removal
 * builds the path, reads the attributes and hands the path to a separate remover object. The book
 * check is static and works on any file without touching this state.
 */
#include "toolkit/documents/kot_document_folder.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_stream.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/files/kof_resource_directory.h"
#include "toolkit/coding/kot_once.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

// The three lines take 13, 14 and 9 bytes, 36 in all. The 12 bytes a reader checks are "Quorvel
// Book" without its newline, so the version and type lines can change without failing the book
// check.
const char KOT_book_format_text[] = "Quorvel Book\nversion = 1.0\ntype = 2\n";
// sizeof also counts the closing NUL, which is never written to the marker file, hence the minus
// one.
static_assert(sizeof(KOT_book_format_text) - 1 == KOT_BOOK_FORMAT_LENGTH);

namespace {
KOT_Once folder_once("KOT_Document_Folder");


void print_line(KOF_Stream *stream, const char *opening, std::string_view path) {
  std::string line = std::string(opening) + std::string(path) + "\n";
  stream->KOF_print_characters(KOF_C_String{line.c_str(), static_cast<uint32_t>(line.size())});
}

KOF_String *new_string(uint32_t capacity) { return (new KOF_String)->KOF_init_with_capacity(capacity); }
}  // namespace

ZQ_DEFINE_CLASS(KOT_Document_Folder, KOF_File, {}, {})

extern "C" void KOT_document_folder_class_setup(int32_t mode) {
  if (mode != 1) return;
  KOT_run_once(folder_once, [] {});
}

KOT_Document_Folder *KOT_Document_Folder::KOF_init() {
  KOF_File::KOF_init();
  page_number = -1;
  overlay_number = 1;
  unique_counter = 1;
  book_path = new_string(1024);
  base_length = 0;
  book_path_length = 0;
  remover = (new KOF_Resource_Directory)->KOF_init();
  scratch = new_string(1024);
  relative_page_path = new_string(1024);
  return this;
}

// The two lengths are not set here and keep the zero of their member initialisers. The book path
// starts empty, so KOTN_set_book_path has to run before names are built in the base.
KOT_Document_Folder *KOT_Document_Folder::KOT_init_with_file(KOF_File *other) {
  KOF_File::KOF_init_with_attributes_of(other);
  page_number = -1;
  overlay_number = 1;
  unique_counter = 1;
  book_path = new_string(1024);
  remover = (new KOF_Resource_Directory)->KOF_init();
  scratch = new_string(1024);
  relative_page_path = new_string(1024);
  return this;
}

// The null tests cover an object destroyed before an init gave it its members. The document is not
// retained, so it is not released here.
KOT_Document_Folder::~KOT_Document_Folder() {
  if (book_path) book_path->KOF_release();
  if (remover) remover->KOF_release();
  if (scratch) scratch->KOF_release();
  if (relative_page_path) relative_page_path->KOF_release();
}

// The text goes on as a C string, so a NUL inside it would end the path early.
void KOT_Document_Folder::set_full_path(const char *characters, size_t length) {
  std::string text(characters, length);
  KOF_set_path_text(text.c_str());
}

// Makes the book its own base: for "/b/My" both lengths become 5. The page and overlay numbers
// stay as they were.
void KOT_Document_Folder::KOTN_set_book_path(KOF_String *value) {
  std::string text = KOF_text(value);
  book_path->KOF_copy_c_string(KOF_C_String{text.data(), static_cast<uint32_t>(text.size())});
  book_path->KOF_null_terminate();
  set_full_path(text.data(), text.size());
  book_path_length = base_length = static_cast<uint32_t>(text.size());
}

// Drops any page, overlay or base folder from the path, but leaves page_number and overlay_number
// alone. A caller that wants the numbers to match must set them itself.
void KOT_Document_Folder::KOTN_reset_to_book() {
  std::string text = KOF_text(book_path);
  set_full_path(text.data(), text.size());
  base_length = book_path_length = static_cast<uint32_t>(text.size());
}

// The folder is joined to the book, not to the current base, so calls do not nest. With book
// "/b/My" and name "Fonts" the path is "/b/My/Fonts" and base_length is 11.
void KOT_Document_Folder::KOTN_set_base_folder(KOF_String *name) {
  std::string text = KOF_text(book_path) + "/" + KOF_text(name);
  set_full_path(text.data(), text.size());
  base_length = static_cast<uint32_t>(text.size());
}

// Cutting the path at base_length drops the file named before, so calls can follow one another.
// The base text is read from the current path, which must therefore still begin with it.
void KOT_Document_Folder::KOTN_set_path_in_base(KOF_String *name) {
  std::string base(KOF_view(path).substr(0, base_length));
  std::string text = base + "/" + KOF_text(name);
  set_full_path(text.data(), text.size());
}

void KOT_Document_Folder::KOTN_set_path_in_base_extension(KOF_String *name, KOF_String *extension) {
  std::string base(KOF_view(path).substr(0, base_length));
  std::string text = base + "/" + KOF_text(name) + "." + KOF_text(extension);
  set_full_path(text.data(), text.size());
}

uint8_t KOT_Document_Folder::KOTN_set_confined_path_in_base(KOF_String *target) {
  std::string base(KOF_view(path).substr(0, base_length));
  // The book is the root the target must stay in; the base is a folder of it.
  std::string root = KOF_text(book_path);
  // The extra 1 skips the slash after the book path. With book "/b/My", base "/b/My/page3.page"
  // and target "pic.tiff", the relative base is "page3.page" and the joined text
  // "page3.page/pic.tiff".
  std::string relative_base = base.size() > root.size() ? base.substr(root.size() + 1) : std::string();
  std::string joined = relative_base.empty() ? KOF_text(target) : relative_base + "/" + KOF_text(target);
  // The leading slash has to be caught before joining: behind a relative base, "/x" would become
  // "page3.page//x" and look like a relative path.
  if (root.empty() || KOF_view(target).empty() || KOF_view(target).front() == '/' ||
      KOF_view(target).find('\0') != std::string_view::npos) {
    set_full_path("", 0);
    return 0;
  }
  std::string confined = KOF_confined_path(root, joined);
  // A target may not climb out of its base either (no ".." at all).
  if (confined.empty() || confined.compare(0, base.size(), base) != 0) {
    set_full_path("", 0);
    return 0;
  }
  // base_length is unchanged and the new path begins with the base, so further names can be built
  // in the same base.
  set_full_path(confined.data(), confined.size());
  return 1;
}

void KOT_Document_Folder::KOTN_set_page_overlay(uint32_t page, uint32_t overlay) {
  page_number = static_cast<int32_t>(page);
  overlay_number = overlay;
  std::string relative = "/page" + std::to_string(page) + ".page";
  // Overlay 0 stands for the page folder itself. Page 3 with overlay 2 gives
  // "/page3.page/overlay2.layer", page 3 with overlay 0 just "/page3.page".
  if (overlay != 0) relative += "/overlay" + std::to_string(overlay) + ".layer";
  relative_page_path->KOF_copy_c_string(KOF_C_String{relative.data(), static_cast<uint32_t>(relative.size())});
  std::string text = KOF_text(book_path) + relative;
  set_full_path(text.data(), text.size());
  base_length = static_cast<uint32_t>(text.size());
}

// Only picks a free name and sets it as the path; nothing is created. Giving up leaves the path
// empty, which the caller must test for.
void KOT_Document_Folder::KOTN_make_unique_path_in_base_extension(KOF_String *name, KOF_String *extension) {
  std::string stem = std::string(KOF_view(path).substr(0, base_length)) + "/" + KOF_text(name);
  std::string tried;
  char buffer[64];
  for (uint32_t attempt = 0; attempt < KOT_UNIQUE_NAME_TRIES; ++attempt) {
    struct timeval now {};
    ::gettimeofday(&now, nullptr);
    // Time, process and a process-wide sequence keep two folders (in two
    // threads or two processes) from picking one name in the same instant.
    static std::atomic<uint32_t> unique_sequence_in_process{0};
    // The buffer is large enough: 16 hex digits of seconds, 5 of microseconds (below 1000000), 8
    // each for process and sequence, 10 decimal digits of counter and 6 separators make 53
    // characters.
    std::snprintf(buffer, sizeof buffer, "_%lx_%lx_%lx-%x_%u.", static_cast<unsigned long>(now.tv_sec),
                  static_cast<unsigned long>(now.tv_usec), static_cast<unsigned long>(::getpid()),
                  unique_sequence_in_process.fetch_add(1) + 1, unique_counter);
    tried = stem + buffer + KOF_text(extension);
    struct stat info {};
    // lstat does not follow links, so a symbolic link to nothing still counts as a taken name.
    // Only ENOENT proves a name free; another error, such as a denied folder, uses up a try.
    if (::lstat(tried.c_str(), &info) != 0 && errno == ENOENT) {
      ++unique_counter;
      set_full_path(tried.data(), tried.size());
      return;
    }
  }
  print_line(KOF_Console::get_KOF_shared_console(),
             "Maximum tries exceeded, the file name is not be unique. The last path name tried is:", tried);
  set_full_path("", 0);
}

void KOT_Document_Folder::KOTN_remove_page_overlay(uint32_t page, uint32_t overlay) {
  // With an empty book path the built path would be "/page3.page", at the root of the file system.
  if (book_path->length == 0) return;
  KOTN_set_page_overlay(page, overlay);
  KOF_refresh_attributes();
  if (!exists) return;
  // The remover keeps its own path and attributes, so it needs its own refresh before removing.
  // Afterwards this folder still names the removed page or overlay, and its base still points
  // there.
  remover->set_KOF_path(path);
  remover->KOF_refresh_attributes();
  if (!remover->KOF_remove()) {
    std::string line = "Error removing page index: " + std::to_string(page) + "\n";
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(
        KOF_C_String{line.c_str(), static_cast<uint32_t>(line.size())});
  }
}

void KOT_Document_Folder::KOTN_remove_book() {
  if (book_path->length == 0) return;
  // The path may still name a page or a file from an earlier call; without the reset only that
  // entry would be removed.
  KOTN_reset_to_book();
  KOF_refresh_attributes();
  if (!exists) return;
  remover->set_KOF_path(path);
  remover->KOF_refresh_attributes();
  if (!remover->KOF_remove())
    print_line(KOF_Console::get_KOF_shared_console(), "Error removing document at path: ", KOF_view(book_path));
}

uint8_t KOT_Document_Folder::KOTN_write_marker_file() {
  return KOF_write_contents_length(KOT_book_format_text, KOT_BOOK_FORMAT_LENGTH);
}

// Stops at the first failed step and leaves on disk what was already written. On success the path
// names page 1's "format" file, with page 1 and overlay 0 as the current place.
uint8_t KOT_Document_Folder::KOTN_write_skeleton_extension(KOF_String *extension) {
  ZQ_Ref<KOF_String> component(new_string(16));
  KOTN_reset_to_book();
  if (!KOF_create_directory()) return 0;
  KOTN_reset_to_book();
  component->KOF_copy_c_string(KOF_note("format"));
  KOF_append_path_component(component.get());
  if (!KOTN_write_marker_file()) return 0;
  // Appending "format" lengthened the path. Without this reset the handle file would be named
  // below the marker file.
  KOTN_reset_to_book();
  component->KOF_copy_c_string(KOF_note("zqibook"));
  KOF_append_path_component(component.get());
  if (extension && extension->length) KOF_append_path_extension(extension);
  if (!KOF_write_contents_length("Handle", 6)) return 0;
  KOTN_set_page_overlay(1, 0);
  if (!KOF_create_directory()) return 0;
  component->KOF_copy_c_string(KOF_note("format"));
  KOF_append_path_component(component.get());
  return KOTN_write_marker_file();
}

uint32_t KOT_Document_Folder::KOTN_check_book_quiet_level(KOF_File *file, uint32_t quiet_level) {
  if (!file) return KOT_BOOK_CHECK_MISSING;
  std::string where = KOF_text(file->get_KOF_path());
  KOF_Stream *out = KOF_Stream::get_KOF_shared_stream();
  // The attributes are used as they stand, so the caller must have refreshed the file.
  // KOTN_check_book_path_quiet_level does this for a plain path.
  if (!file->get_KOF_exists()) {
    if (quiet_level <= 1) print_line(out, "Document folder does not exist; name: ", where);
    return KOT_BOOK_CHECK_MISSING;
  }
  if (file->get_KOF_file_type() != KOF_FILE_TYPE_DIRECTORY) {
    if (quiet_level <= 1) print_line(out, "Document folder is not a directory structure; name: ", where);
    return KOT_BOOK_CHECK_NOT_BOOK;
  }
  std::string format_path = where + "/format";
  int fd = KOF_open_regular_file_for_reading(format_path);
  if (fd < 0) {
    if (quiet_level <= 2) print_line(out, "Format file cannot be read; name: ", format_path);
    return KOT_BOOK_CHECK_NOT_BOOK;
  }
  char head[KOT_BOOK_FORMAT_CHECKED_LENGTH];
  size_t got = 0;
  // One read may give fewer bytes than asked for, so reading goes on until 12 bytes, end of file
  // or an error. A signal only repeats the read, and a shorter file fails the size test below.
  while (got < sizeof head) {
    ssize_t n = ::read(fd, head + got, sizeof head - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got == sizeof head && std::memcmp(head, KOT_book_format_text, sizeof head) == 0) return KOT_BOOK_CHECK_IS_BOOK;
  if (quiet_level <= 2) print_line(out, "Format file contents does not check; name: ", format_path);
  return KOT_BOOK_CHECK_NOT_BOOK;
}

uint32_t KOT_Document_Folder::KOTN_check_book_path_quiet_level(KOF_String *value, uint32_t quiet_level) {
  // An empty path is answered without a message, whatever the quiet level.
  if (!value || value->length == 0) return KOT_BOOK_CHECK_MISSING;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->set_KOF_path(value);
  file->KOF_refresh_attributes();
  return KOTN_check_book_quiet_level(file.get(), quiet_level);
}
