// Books: the folder layout and check, links and their safe targets, the
// document's creation, saving, save as, copying and archive, and page
// navigation by keys.
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/files/kof_file.h"
#include "platform/ui/window/zqp_alert.h"
#include "platform/ui/zqp_run_loop.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/model/editors/kot_editor.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/tests/support/kot_points_page.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened gives an empty string, the same as an empty file. A
// test that compares two readings must therefore first make sure that the earlier one held
// something, as the save-as test over an existing book does.
std::string read_file(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces what the file held. The parent folder must already exist, because the stream does not
// make it, and a failed open is not reported. The stream closes on return, so the bytes are in the
// file before the caller goes on.
void write_file(const fs::path &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A fresh folder per test, with the toolkit started and the backstore in it.
class Books : public ::testing::Test {
 protected:
  ZQ_Temporary_Folder folder{"books_test"};
  fs::path root;
  Quiet_Class_Log quiet;

  void SetUp() override {
    KOT_start_toolkit(1, 0);
    root = folder.path();
    // The folder exists before it is named as the default backstore, because a new document writes
    // its skeleton into it at once.
    fs::create_directories(root / "backstore");
    ZQ_Ref<KOF_String> backstore(owned((root / "backstore").string()));
    KOT_Document::set_KOTN_default_backstore_directory(backstore.get());
  }
  // New documents go back to the temporary folder: this one is removed.
  void TearDown() override {
    KOT_Document::set_KOTN_default_backstore_directory(ZQ_Ref<KOF_String>(owned("")).get());
  }

  // A new document with the test page class (quietly: the base reports
  // its abstract window operation).
  KOT_Document *new_document() {
    // The caller owns the result and either wraps it in a ZQ_Ref or releases it. Text printed to
    // standard error during creation is captured and dropped, so a test that wants to check such
    // text has to make the document itself.
    KOT_Document *document = nullptr;
    stderr_of([&] { document = KOT_Document::KOTN_create_document_for_placement_window_type(nullptr, 0, 5); });
    // The page class must be set before a test asks for pages: page_of casts to this class and
    // gives null for a page of another one.
    document->set_KOTN_page_class(ZQT_Points_Page::KOF_class_record());
    return document;
  }

  // Asking for a page beyond the highest one raises the highest page number, so a loop over pages
  // 1 to 3 is enough to make a three-page book. The result belongs to the document and is null
  // when the page is of another class.
  static ZQT_Points_Page *page_of(KOT_Document *document, uint32_t page) {
    return dynamic_cast<ZQT_Points_Page *>(document->KOTN_page_at(page));
  }

  // Gives the place of the book at the time of the call. A save to a new path moves the book, so a
  // test that needs the old place has to keep this text before it saves.
  static std::string book_of(KOT_Document *document) {
    return KOF_text(document->get_KOTN_document_folder()->get_KOTN_book_path());
  }

  // Opens the book at `path` (nil on failure).
  static KOT_Document *open_book(const std::string &path) {
    ZQ_Ref<KOF_File> folder((new KOF_File)->KOF_init());
    folder->KOF_set_path_text(path.c_str());
    // Starts as nil and stays owned by the caller once set. Messages of a failed opening are
    // swallowed here, so the nil result is the sign of failure and callers assert on it before
    // they use the document. The book is opened with the same window type, 5, that new_document
    // uses.
    KOT_Document *document = nullptr;
    stderr_of([&] { document = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, folder.get(), 0, 5); });
    return document;
  }
};

// ---- The folder ----

TEST_F(Books, FolderNamesPagesOverlaysAndFilesInTheBase) {
  ZQ_Ref<KOT_Document_Folder> folder((new KOT_Document_Folder)->KOF_init());
  // The test makes no such book on disk, so the expected paths come from joining names alone.
  ZQ_Ref<KOF_String> book(owned("/b/x.zqibook"));
  folder->KOTN_set_book_path(book.get());
  folder->KOTN_set_page_overlay(12, 0);
  EXPECT_EQ(KOF_text(folder->get_KOF_path()), "/b/x.zqibook/page12.page");
  // Overlay 0 stands for the page's own folder and adds nothing to the path; overlay 3 adds
  // "/overlay3.layer" below "page12.page".
  folder->KOTN_set_page_overlay(12, 3);
  EXPECT_EQ(KOF_text(folder->get_KOF_path()), "/b/x.zqibook/page12.page/overlay3.layer");
  folder->KOTN_set_page_overlay(12, 0);
  ZQ_Ref<KOF_String> name(owned("page.zqidefinition"));
  // A name is placed in the folder's current base, which is why the overlay was set back to 0
  // first: with overlay 3 still set, the file would belong under overlay3.layer.
  folder->KOTN_set_path_in_base(name.get());
  EXPECT_EQ(KOF_text(folder->get_KOF_path()), "/b/x.zqibook/page12.page/page.zqidefinition");
  ZQ_Ref<KOF_String> stem(owned("main_layer"));
  ZQ_Ref<KOF_String> extension(owned("zqidefinition"));
  // The second name takes the place of the first one instead of being added behind it, and the dot
  // between stem and extension is supplied by the call: "main_layer" and "zqidefinition" give
  // "main_layer.zqidefinition".
  folder->KOTN_set_path_in_base_extension(stem.get(), extension.get());
  EXPECT_EQ(KOF_text(folder->get_KOF_path()), "/b/x.zqibook/page12.page/main_layer.zqidefinition");
  folder->KOTN_reset_to_book();
  EXPECT_EQ(KOF_text(folder->get_KOF_path()), "/b/x.zqibook");
}

TEST_F(Books, UniqueNamesInOneBaseDiffer) {
  ZQ_Ref<KOT_Document_Folder> folder((new KOT_Document_Folder)->KOF_init());
  ZQ_Ref<KOF_String> book(owned(root.string()));
  folder->KOTN_set_book_path(book.get());
  ZQ_Ref<KOF_String> stem(owned("Untitled"));
  ZQ_Ref<KOF_String> extension(owned("zqibook"));
  folder->KOTN_make_unique_path_in_base_extension(stem.get(), extension.get());
  std::string first = KOF_text(folder->get_KOF_path());
  // The test puts nothing on disk between the two calls, so the second name has to differ without
  // the first one being taken.
  folder->KOTN_make_unique_path_in_base_extension(stem.get(), extension.get());
  std::string second = KOF_text(folder->get_KOF_path());
  EXPECT_NE(first, second);
  // With a start position of 0, rfind can match at index 0 alone, so the result 0 means "begins
  // with". What follows the underscore is left open by the check.
  EXPECT_EQ(first.rfind(root.string() + "/Untitled_", 0), 0u);
  // Two names were made and the counter reads 3, so it stands at the number for the next name and
  // not at the last one used.
  EXPECT_EQ(folder->get_KOTN_unique_counter(), 3u);
}

TEST_F(Books, NewDocumentWritesTheSkeletonIntoTheBackstore) {
  ZQ_Ref<KOT_Document> document(new_document());
  fs::path book = book_of(document.get());
  EXPECT_EQ(book.parent_path(), root / "backstore");
  EXPECT_EQ(read_file(book / "format"), std::string("Quorvel Book\nversion = 1.0\ntype = 2\n"));
  // The three lines count 13 + 14 + 9 bytes with their newlines, which makes 36.
  EXPECT_EQ(read_file(book / "format").size(), 36u);
  EXPECT_EQ(read_file(book / "zqibook.zqibook"), "Handle");
  // The first page's folder is part of the skeleton: it is there although no page has been asked
  // for.
  EXPECT_TRUE(fs::exists(book / "page1.page" / "format"));
  EXPECT_TRUE(document->get_KOTN_is_in_backstore());
  // Both answers turn round on the first save to a path: the book leaves the backstore and the
  // document then has a saved path.
  EXPECT_FALSE(document->get_KOTN_has_saved_path());
  // A book still in the backstore goes with its document.
  document.reset();
  EXPECT_FALSE(fs::exists(book));
}

TEST_F(Books, BookCheckAnswersAndQuietLevels) {
  fs::create_directories(root / "b");
  struct Case {
    const char *format;  // nil: no format file
    uint32_t expected;
    const char *message;
  };
  // The check asks how the format file begins. The bare 12 characters pass, and so does the same
  // text with more lines behind it, while a leading space, a missing last letter and an empty file
  // fail. An empty message here means that nothing may be printed.
  const Case cases[] = {
      {"Quorvel Book", 0, ""},
      {"Quorvel Book\nversion = 1.0\ntype = 2\n", 0, ""},
      {" Quorvel Book", 2, "Format file contents does not check; name: "},
      {"Quorvel Boo", 2, "Format file contents does not check; name: "},
      {"", 2, "Format file contents does not check; name: "},
      {nullptr, 2, "Format file cannot be read; name: "},
  };
  for (const Case &c : cases) {
    // Removed before each case so that the nil case really has no format file and no case sees the
    // text of the one before. Removing a file that is not there is no error.
    fs::remove(root / "b" / "format");
    if (c.format) write_file(root / "b" / "format", c.format);
    ZQ_Ref<KOF_String> path(owned((root / "b").string()));
    // 9 is none of the expected answers, so a call that left the variable alone would show up.
    uint32_t answer = 9;
    // Messages about the format file still appear at quiet level 2 and are gone at level 3, while
    // the answer is the same kind of number at either level.
    std::string printed = stdout_of([&] { answer = KOT_Document_Folder::KOTN_check_book_path_quiet_level(path.get(), 2); });
    EXPECT_EQ(answer, c.expected) << (c.format ? c.format : "(none)");
    if (*c.message) EXPECT_EQ(printed, c.message + (root / "b" / "format").string() + "\n");
    else EXPECT_EQ(printed, "");
    printed = stdout_of([&] { KOT_Document_Folder::KOTN_check_book_path_quiet_level(path.get(), 3); });
    EXPECT_EQ(printed, "");
  }
  // The content is right but it sits in a plain file, so the answer 2 comes from the kind of the
  // path and not from its text.
  write_file(root / "plain", "Quorvel Book");
  ZQ_Ref<KOF_String> plain(owned((root / "plain").string()));
  uint32_t answer = 9;
  // This message is printed at level 0 and already silent at level 2, where a bad format file is
  // still reported. Raising the quiet level therefore drops messages by kind and not all at once.
  std::string printed = stdout_of([&] { answer = KOT_Document_Folder::KOTN_check_book_path_quiet_level(plain.get(), 0); });
  EXPECT_EQ(answer, 2u);
  EXPECT_EQ(printed, "Document folder is not a directory structure; name: " + (root / "plain").string() + "\n");
  EXPECT_EQ(stdout_of([&] { KOT_Document_Folder::KOTN_check_book_path_quiet_level(plain.get(), 2); }), "");
  ZQ_Ref<KOF_String> missing(owned((root / "missing").string()));
  printed = stdout_of([&] { answer = KOT_Document_Folder::KOTN_check_book_path_quiet_level(missing.get(), 1); });
  // A book that does not exist answers 1, apart from the 2 of a path that exists but is no book,
  // so callers can tell the two cases from each other.
  EXPECT_EQ(answer, 1u);
  EXPECT_EQ(printed, "Document folder does not exist; name: " + (root / "missing").string() + "\n");
}

// A document that notes the type it holds when it is asked to take one;
// a request to keep (type 2) keeps what it holds.
class ZQT_Typed_Document : public KOT_Document {
  ZQ_DECLARE_CLASS(ZQT_Typed_Document)
 public:
  uint32_t held_when_asked = 0;
  // Replaces the base's method without calling it, so in these tests taking a type changes the
  // field and nothing else. The display argument is ignored.
  void KOTN_set_window_type_display(uint32_t type, uint8_t) override {
    // Must come before the assignment below; after it, the field would hold the asked type and the
    // stored one would be lost to the test.
    held_when_asked = window_type;
    if (type != KOT_WINDOW_TYPE_BOOK) window_type = type;
  }
};
ZQ_DEFINE_CLASS(ZQT_Typed_Document, KOT_Document, {}, {})

// Opening a book: the type the book was saved with is what the document
// holds when it is asked to take the type the caller gives.
TEST_F(Books, OpeningKeepsTheStoredWindowTypeUntilTheDocumentTakesTheAskedOne) {
  KOT_Document *made = KOT_Document::KOTN_create_document_of_class_for_placement_window_type(
      ZQT_Typed_Document::KOF_class_record(), nullptr, 0, 5);
  ZQ_Ref<KOT_Document> document(made);
  // The rows below rely on 5 being what is saved in the book, so a different starting type ends
  // the test here.
  ASSERT_EQ(document->get_KOTN_window_type(), 5u);
  document->set_KOTN_page_class(ZQT_Points_Page::KOF_class_record());
  ZQ_Ref<KOF_String> target(owned((root / "typed.zqibook").string()));
  ASSERT_TRUE(document->KOTN_write_document_to(target.get()));
  // Asked for 1008, the document first notes 5 and then holds 1008. Asked for the book type, it
  // notes 5 and keeps it. The middle row asks for what is already held, so it ends at 5 either
  // way.
  struct Row {
    uint32_t asked, after;
  } rows[] = {{KOT_WINDOW_TYPE_BOOK, 5}, {5, 5}, {1008, 1008}};
  for (const Row &row : rows) {
    ZQ_Ref<KOF_File> folder((new KOF_File)->KOF_init());
    folder->KOF_set_path_text((root / "typed.zqibook").string().c_str());
    KOT_Document *opened = nullptr;
    // Opened here directly and not through open_book, because that helper passes a fixed window
    // type and this one has to vary by row.
    stderr_of([&] { opened = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, folder.get(), 0, row.asked); });
    ZQ_Ref<ZQT_Typed_Document> reopened(dynamic_cast<ZQT_Typed_Document *>(opened));
    ASSERT_NE(reopened.get(), nullptr) << row.asked;
    // The field starts at 0, so reading 5 shows two things: the method was called, and by then the
    // stored type had already been decoded.
    EXPECT_EQ(reopened->held_when_asked, 5u) << row.asked;
    EXPECT_EQ(reopened->get_KOTN_window_type(), row.after) << row.asked;
  }
}

TEST_F(Books, RemovingPagesAndBooks) {
  ZQ_Ref<KOT_Document> document(new_document());
  fs::path book = book_of(document.get());
  // The nested overlay makes the page folder non-empty, so the removal has to take the whole tree.
  fs::create_directories(book / "page0.page" / "overlay1.layer");
  // Overlay 0 names the page itself, so the overlays below the page go with it.
  document->get_KOTN_document_folder()->KOTN_remove_page_overlay(0, 0);
  EXPECT_FALSE(fs::exists(book / "page0.page"));
  // Page 7 was not made in this book. Removing what is not there has to be silent, since nothing
  // went wrong from the caller's point of view.
  std::string printed = stderr_of([&] { document->get_KOTN_document_folder()->KOTN_remove_page_overlay(7, 0); });
  EXPECT_EQ(printed, "");
  // The document outlives its book here, so its own release at the end of the test runs with the
  // folder already gone.
  document->get_KOTN_document_folder()->KOTN_remove_book();
  EXPECT_FALSE(fs::exists(book));
}

// ---- Links ----

TEST_F(Books, RelativeTargetsStayInsideTheBook) {
  ZQ_Ref<KOT_Document> document(new_document());
  fs::path book = book_of(document.get());
  fs::create_directories(root / "outside");
  write_file(root / "x", "secret");
  // The text "escape/y" has no ".." and does not begin at the root, so it looks like a path inside
  // the book. It leads out of it through this link, and a look at the text alone would not show
  // that.
  fs::create_directory_symlink(root / "outside", book / "escape");
  // "page1.page/../../x" goes one folder down and two up, so it ends one level above the book
  // although it starts with a folder that exists. The others cover the plain parent, an absolute
  // path, a home folder, the symbolic link and no target at all.
  const char *refused[] = {"../x", "page1.page/../../x", "/x", "~/x", "escape/y", ""};
  for (const char *target : refused) {
    ZQ_Ref<KOF_String> name(owned(target));
    ZQ_Ref<KOT_Document_Link> link((new KOT_Document_Link)->KOTN_init_with_owner_document_target(nullptr, document.get(), name.get()));
    // A link released without a reference moves its file aside, so links whose files are to stay
    // in place take one right after they are made.
    link->KOTN_add_reference();
    // The document's folder keeps its page and overlay between calls, and link targets are
    // resolved from it. The reset makes the book itself the base, whatever the calls before have
    // left.
    document->get_KOTN_document_folder()->KOTN_reset_to_book();
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    // A refusal has to show on both ways to the file: the copy answers no and the link gives no
    // file object. Callers may use either one.
    EXPECT_FALSE(link->KOTN_copy_link_path_into(file.get())) << target;
    EXPECT_EQ(link->KOTN_link_target_file(), nullptr) << target;
  }
  ZQ_Ref<KOF_String> inside(owned("./page1.page/format"));
  ZQ_Ref<KOT_Document_Link> link((new KOT_Document_Link)->KOTN_init_with_owner_document_target(nullptr, document.get(), inside.get()));
  link->KOTN_add_reference();
  document->get_KOTN_document_folder()->KOTN_reset_to_book();
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  ASSERT_TRUE(link->KOTN_copy_link_path_into(file.get()));
  // The leading "./" is accepted and does not appear in the resulting path.
  EXPECT_EQ(KOF_text(file->get_KOF_path()), (book / "page1.page" / "format").string());
}

// An object written by a coder to a path, to a link and to a link of a page
// and overlay reads back equal through the same form; the writing coder's
// own pairs stay untouched, the folder's place is restored, and a file that
// cannot be read gives the object handed in (nil) with the line that names
// it on standard output. The reading coder's file object forgets a path it
// decoded from and keeps one it could not read.
TEST_F(Books, CoderFilesRoundTripThroughPathsAndLinks) {
  ZQ_Ref<KOT_Document> document(new_document());
  KOT_Document_Folder *folder = document->get_KOTN_document_folder();
  // The fields not named below stay zero, so the coders in this test differ from a blank record in
  // the encoding type and the decoding of classes alone.
  KOT_Encoding_Options_Record o{};
  o.encoding_type = KOT_ENCODING_TYPE_BINARY;
  o.does_decode_class = 1;
  auto new_coder = [&] {
    // Each call gives a fresh coder at level 0 for the same document, so a reading does not profit
    // from anything the writing coder still holds.
    return ZQ_Ref<KOT_Dictionary_Coder>(
        (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, document.get(), nullptr, o));
  };
  ZQ_Ref<KOT_Dictionary_Coder> writer(new_coder());
  ZQ_Ref<ZQT_Points_Page> page(static_cast<ZQT_Points_Page *>((new ZQT_Points_Page)->KOF_init()));
  // Generation 7 with 40 points. The points are kept as two numbers each, as the save-as test
  // shows with 200 entries for 100 points.
  page->ZQT_fill(7, 40);
  auto equal = [&](ZQ_Root *read) {
    auto *back = dynamic_cast<ZQT_Points_Page *>(read);
    // The comparison with the original pointer rules out that the object written is simply handed
    // back; what counts is a second object with equal content.
    return back && back != page.get() && back->generation == 7 && back->points == page->points;
  };
  // Gives the writing coder one pair of its own. The count must still be 1 after the encode below,
  // otherwise the archive's pairs were mixed into it.
  writer->KOT_append_key_characters("mine", 4);

  ZQ_Ref<KOF_String> path(owned((root / "page.bin").string()));
  ASSERT_TRUE(writer->KOT_encode_object_to_path(page.get(), path.get()));
  EXPECT_EQ(writer->get_KOT_key_count(), 1u) << "a sibling coder wrote the archive";
  ZQ_Ref<KOT_Dictionary_Coder> reader(new_coder());
  ZQ_Ref<ZQ_Root> by_path(reader->KOT_decode_root_object_from_path(nullptr, path.get()));
  EXPECT_TRUE(equal(by_path.get()));
  EXPECT_EQ(KOF_text(reader->get_KOT_file()->get_KOF_path()), "") << "a read that decoded empties the path";

  ZQ_Ref<KOF_String> plain_target(owned("plain.bin"));
  ZQ_Ref<KOT_Document_Link> plain(
      (new KOT_Document_Link)->KOTN_init_with_owner_document_target(nullptr, document.get(), plain_target.get()));
  plain->KOTN_add_reference();
  folder->KOTN_reset_to_book();
  ASSERT_TRUE(writer->KOT_encode_object_to_link(page.get(), plain.get()));
  // Reset once more between writing and reading, so that both resolve the plain link from the book
  // and the test does not depend on where the write left the folder.
  folder->KOTN_reset_to_book();
  ZQ_Ref<ZQ_Root> by_link(new_coder()->KOT_decode_root_object_from_link(nullptr, plain.get()));
  EXPECT_TRUE(equal(by_link.get()));

  ZQ_Ref<KOF_String> layer_target(owned("main_layer.zqidefinition"));
  ZQ_Ref<KOT_Document_Link> layer(
      (new KOT_Document_Link)->KOTN_init_with_owner_document_target(nullptr, document.get(), layer_target.get()));
  layer->KOTN_add_reference();
  ZQ_Ref<KOF_File> where((new KOF_File)->KOF_init());
  // Asks for the path of page 2, overlay 3 so that the test can make the folder and check the file
  // by name without repeating the layout.
  ASSERT_TRUE(layer->KOTN_copy_link_path_into_page_overlay(where.get(), 2, 3));
  const fs::path overlay_file = KOF_text(where->get_KOF_path());
  fs::create_directories(overlay_file.parent_path());
  // The two rounds start from different places: -1 with the folder at the book itself, and 1 with
  // page 1 and overlay 1 set. Writing to page 2, overlay 3 must bring back either of them.
  for (int32_t shown : {-1, 1}) {
    SCOPED_TRACE(shown);
    // Without the removal, the file of the first round would make the existence check of the
    // second one pass even if nothing was written.
    fs::remove(overlay_file);
    folder->KOTN_reset_to_book();
    folder->set_KOTN_page_number(shown);
    if (shown >= 0) folder->KOTN_set_page_overlay(uint32_t(shown), 1);
    // Kept as text just before the write. The page number alone would not show a lost overlay, so
    // the full path is compared as well.
    const std::string place = KOF_text(folder->get_KOF_path());
    ASSERT_TRUE(writer->KOT_encode_object_to_link_page_overlay(page.get(), layer.get(), 2, 3));
    EXPECT_TRUE(fs::exists(overlay_file));
    EXPECT_EQ(folder->get_KOTN_page_number(), shown);
    EXPECT_EQ(KOF_text(folder->get_KOF_path()), place);
    ZQ_Ref<ZQ_Root> by_overlay(new_coder()->KOT_decode_root_object_from_link_page_overlay(nullptr, layer.get(), 2, 3));
    EXPECT_TRUE(equal(by_overlay.get()));
    EXPECT_EQ(folder->get_KOTN_page_number(), shown);
  }

  // Nothing to read: nil stays nil and the line names the file.
  ZQ_Ref<KOF_String> missing(owned((root / "missing.bin").string()));
  // Starts as a pointer that is not nil and is not followed, so the nil seen afterwards must come
  // from the decode.
  ZQ_Root *nothing = reinterpret_cast<ZQ_Root *>(1);
  std::string said = stdout_of([&] { nothing = reader->KOT_decode_root_object_from_path(nullptr, missing.get()); });
  EXPECT_EQ(nothing, nullptr);
  EXPECT_EQ(said, "Error decoding contents of file named: " + KOF_text(missing.get()) + "\n");
  EXPECT_EQ(KOF_text(reader->get_KOT_file()->get_KOF_path()), KOF_text(missing.get()))
      << "a read that found nothing keeps the path it tried";
  fs::remove(overlay_file);
  // The page and overlay form of the decode prints a line of its own, different from the one for a
  // plain path, and it names the resolved file and not the link's short target.
  said = stdout_of([&] {
    nothing = new_coder()->KOT_decode_root_object_from_link_page_overlay(nullptr, layer.get(), 2, 3);
  });
  EXPECT_EQ(nothing, nullptr);
  EXPECT_EQ(said, "Error decoding page/overlay link with file named: " + overlay_file.string() + "\n");
}

// An overlay file of a page: its link is made for the document, named,
// its folder prepared, the object written as the root of the file and read
// back; a file that is gone reads as nil with the line naming it, and the
// overlay's folder goes with the book's removal of it. The coder's book
// settings come from its options.
TEST_F(Books, OverlayFilesAreWrittenReadAndRemovedThroughTheirLinks) {
  ZQ_Ref<KOT_Document> document(new_document());
  KOT_Document_Folder *folder = document->get_KOTN_document_folder();
  KOT_Encoding_Options_Record o{};
  o.encoding_type = KOT_ENCODING_TYPE_BINARY;
  o.does_decode_class = 1;
  o.does_expand_encoding = 1;
  o.does_encode_expandings = 1;
  o.does_decode_delayed_expandings = 1;
  auto new_coder = [&] {
    return ZQ_Ref<KOT_Dictionary_Coder>(
        (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, document.get(), nullptr, o));
  };
  ZQ_Ref<KOT_Dictionary_Coder> coder(new_coder());
  // Zeroed first, so a setting that was not filled in would read 0 and fail the three checks that
  // expect 1.
  KOT_Coder_Settings_Record settings{};
  coder->KOT_get_settings(&settings);
  EXPECT_EQ(settings.level, 0u);
  EXPECT_EQ(settings.book_mode, 1);
  EXPECT_EQ(settings.write_linked_files, 1);
  EXPECT_EQ(settings.renew_links, 0);
  EXPECT_EQ(settings.follow_links, 1);

  // The place has to be set before the link is made and used: the link is given a bare file name
  // below, and the page and overlay come from the folder. Page 1 with overlay 2 is where the file
  // must land.
  folder->KOTN_set_page_overlay(1, 2);
  ZQ_Ref<KOT_Document_Link> link((new KOT_Document_Link)->KOTN_init_link_for_document(document.get()));
  link->KOTN_add_reference();
  ZQ_Ref<KOF_String> name(owned("main_layer.zqidefinition"));
  link->set_KOTN_link_file_name(name.get());
  // Creates the overlay's folder, which the encode further down needs. The path alone can be asked
  // for without it, so the test checks separately that the parent is now a directory.
  ASSERT_TRUE(link->KOTN_prepare_link_folder());
  ZQ_Ref<KOF_File> where((new KOF_File)->KOF_init());
  ASSERT_TRUE(link->KOTN_copy_link_path_into(where.get()));
  const fs::path file = KOF_text(where->get_KOF_path());
  EXPECT_TRUE(fs::is_directory(file.parent_path()));
  EXPECT_EQ(file.filename(), "main_layer.zqidefinition");

  ZQ_Ref<ZQT_Points_Page> page(static_cast<ZQT_Points_Page *>((new ZQT_Points_Page)->KOF_init()));
  page->ZQT_fill(3, 12);
  ASSERT_TRUE(coder->KOT_encode_linked_root_link(page.get(), link.get()));
  // Read with a new coder, so what comes back was taken from the file and not from something the
  // writer remembers.
  ZQ_Ref<ZQ_Root> read(new_coder()->KOT_decode_object_from_link(nullptr, link.get()));
  auto *back = dynamic_cast<ZQT_Points_Page *>(read.get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->points, page->points);

  folder->KOTN_remove_overlay_folder_overlay(1, 2);
  EXPECT_FALSE(fs::exists(file));
  // Puts the folder back on the overlay after the removal, so the link resolves to the same path
  // as before and the printed line can be compared with it.
  folder->KOTN_set_page_overlay(1, 2);
  ZQ_Root *stale = (new ZQT_Points_Page)->KOF_init();  // handed over to the decode
  ZQ_Root *nothing = stale;
  // The variable starts out as the old object, so nil shows that a failed decode does not give
  // that object back. The test does not release it afterwards, since the decode has taken it over.
  const std::string said = stdout_of([&] { nothing = new_coder()->KOT_decode_object_from_link(stale, link.get()); });
  EXPECT_EQ(nothing, nullptr);
  EXPECT_EQ(said, "Error decoding link with file named: " + file.string() + "\n");
}

TEST_F(Books, DecodedDefinitionTargetsAreRenamed) {
  struct Case {
    // The old ending is exchanged when there is a name before it: "page.definition" becomes
    // "page.zqidefinition". A bare ".definition" stays, and "a.zqidefinition" is left alone
    // because its letters before "definition" are not a dot, so a name already converted is not
    // converted twice.
    const char *target, *expected;
  } cases[] = {{"page.definition", "page.zqidefinition"}, {".definition", ".definition"}, {"a.zqidefinition", "a.zqidefinition"}};
  for (const Case &c : cases) {
    ZQ_Ref<KOF_String> name(owned(c.target));
    ZQ_Ref<KOT_Document_Link> link((new KOT_Document_Link)->KOTN_init_with_owner_document_target(nullptr, nullptr, name.get()));
    ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init_with_capacity(64));
    KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DOCUMENT);
    KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(link.get(), archive.get(), nullptr, options);
    ZQ_Ref<KOT_Dictionary_Coder> coder(new_root_coder<KOT_Binary_Dictionary_Coder>(options));
    // The renaming happens on decoding: the link was archived with the old name, and the new one
    // is seen on the object read back.
    ZQ_Root *read = coder->KOT_decode_root_object_from_string(nullptr, archive.get());
    auto *decoded = dynamic_cast<KOT_Document_Link *>(read);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(KOF_text(decoded->get_KOTN_link_target()), c.expected);
    EXPECT_EQ(decoded->get_KOTN_link_kind(), 1u);
    // The decoded object came as a plain pointer that the test owns, so it is released by hand in
    // each round.
    read->KOF_release();
  }
}

TEST_F(Books, ReleasedLinksMoveTheirFilesAsideUntilTheNextSave) {
  ZQ_Ref<KOT_Document> document(new_document());
  fs::path book = book_of(document.get());
  write_file(book / "a.zqidefinition", "A");
  write_file(book / "b.zqidefinition", "B");
  document->get_KOTN_document_folder()->KOTN_reset_to_book();
  {
    ZQ_Ref<KOF_String> name(owned("a.zqidefinition"));
    auto *link = (new KOT_Document_Link)->KOTN_init_with_owner_document_target(nullptr, document.get(), name.get());
    // The link took no reference, so this release is what moves the file aside. It is done by hand
    // and not by a ZQ_Ref, because the moment of release is what the test looks at.
    stdout_of([&] { link->KOF_release(); });
  }
  EXPECT_FALSE(fs::exists(book / "a.zqidefinition"));
  EXPECT_TRUE(fs::exists(book / "a.zqidefinition~"));
  {
    ZQ_Ref<KOF_String> name(owned("b.zqidefinition"));
    auto *link = (new KOT_Document_Link)->KOTN_init_with_owner_document_target(nullptr, document.get(), name.get());
    // The one difference from the block above. With the reference taken, the release below leaves
    // the file under its own name.
    link->KOTN_add_reference();
    link->KOF_release();
  }
  EXPECT_TRUE(fs::exists(book / "b.zqidefinition"));
  // A "~" copy counts as the file and is restored when found.
  ZQ_Ref<KOF_String> name(owned("a.zqidefinition"));
  ZQ_Ref<KOT_Document_Link> link((new KOT_Document_Link)->KOTN_init_with_owner_document_target(nullptr, document.get(), name.get()));
  link->KOTN_add_reference();
  document->get_KOTN_document_folder()->KOTN_reset_to_book();
  // At this point the book holds a.zqidefinition~ and no a.zqidefinition, and the link still
  // counts its file as present.
  EXPECT_TRUE(link->KOTN_test_link_file());
  document->get_KOTN_document_folder()->KOTN_reset_to_book();
  // Finding the file also brings it back under its own name, which is why the next line can read
  // it there. Its content "A" shows that it was moved and not written anew.
  EXPECT_NE(link->KOTN_find_link_file(), nullptr);
  EXPECT_EQ(read_file(book / "a.zqidefinition"), "A");
}

TEST_F(Books, ALinkOutlivingItsDocumentForgetsIt) {
  // A widget read from a book keeps its links after the reading document
  // is gone: releasing them then must not reach the document.
  ZQ_Ref<KOF_String> name(owned("a.zqidefinition"));
  KOT_Document *document = new_document();
  // Outlives the document on purpose. It is released at the end of the test, after the document is
  // gone, so a pointer kept to the document would be followed then.
  ZQ_Ref<KOT_Document_Link> link((new KOT_Document_Link)->KOTN_init_with_owner_document_target(nullptr, document, name.get()));
  ZQ_Ref<KOT_Document_Link> other((new KOT_Document_Link)->KOTN_init_with_owner_document_target(nullptr, nullptr, name.get()));
  EXPECT_EQ(link->get_KOTN_document(), document);
  // Releasing the document clears the pointer that the link holds to it. The second link had no
  // document from the start and must come through unchanged.
  stdout_of([&] { document->KOF_release(); });
  EXPECT_EQ(link->get_KOTN_document(), nullptr);
  EXPECT_EQ(other->get_KOTN_document(), nullptr);
  // Without a document there is no book to resolve the target from, so the answer is nil and not a
  // path built from old data.
  EXPECT_EQ(link->KOTN_link_target_file(), nullptr);
}

uint8_t png_only(const uint8_t *bytes, uint64_t length) {
  // The length is tested first, so input shorter than four bytes is refused before a byte is read.
  return length >= 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
}

TEST_F(Books, FileResourcesEmbedOnlyImagesFromOutside) {
  ZQ_Ref<KOT_Document> document(new_document());
  // The length is given because the text is a run of raw bytes: 0x89, "PNG", and four control
  // bytes make 8.
  write_file(root / "picture.png", std::string("\x89PNG\r\n\x1a\n", 8) + "pixels");
  write_file(root / "notes.txt", "private");
  KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DOCUMENT);
  options.does_encode_file_resources = 1;
  auto data_after_round_trip = [&](const fs::path &target) {
    ZQ_Ref<KOF_String> path(owned(target.string()));
    ZQ_Ref<KOT_Document_Link> link((new KOT_Document_Link)->KOTN_init_with_owner_document(nullptr, document.get()));
    link->set_KOTN_absolute_target(path.get());
    ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init_with_capacity(64));
    KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(link.get(), archive.get(), document.get(), options);
    ZQ_Ref<KOT_Dictionary_Coder> coder(new_root_coder<KOT_Binary_Dictionary_Coder>(options));
    ZQ_Root *read = coder->KOT_decode_root_object_from_string(nullptr, archive.get());
    auto *decoded = dynamic_cast<KOT_Document_Link *>(read);
    std::string data = decoded && decoded->get_KOTN_link_data()
                           ? std::string(reinterpret_cast<char *>(decoded->get_KOTN_link_data()->elements),
                                         decoded->get_KOTN_link_data()->length)
                           : "<none>";
    if (read) read->KOF_release();
    return data;
  };
  // The detector is shared by the whole process, so it is set back to nil below before the kit's
  // own detection is tried. The checks between are of the kind that go on after a failure, so the
  // reset is still reached.
  KOT_set_image_detector(png_only);
  EXPECT_EQ(data_after_round_trip(root / "picture.png").substr(1, 3), "PNG");
  EXPECT_EQ(data_after_round_trip(root / "notes.txt"), "<none>");
  KOT_set_image_detector(nullptr);
  // The kit's own detection.
  EXPECT_EQ(data_after_round_trip(root / "picture.png").substr(1, 3), "PNG");
  EXPECT_EQ(data_after_round_trip(root / "notes.txt"), "<none>");
}

// ---- Saving ----

TEST_F(Books, SavingAnUnchangedDocumentAnswersNo) {
  ZQ_Ref<KOT_Document> document(new_document());
  ZQ_Ref<KOF_String> target(owned((root / "saved.zqibook").string()));
  // A new document can be saved to a path without being marked as changed, because the book has to
  // move. That differs from the in-place save below.
  ASSERT_TRUE(document->KOTN_write_document_to(target.get()));
  EXPECT_FALSE(document->get_KOTN_is_changed());
  EXPECT_TRUE(document->get_KOTN_has_saved_path());
  auto stamp = fs::last_write_time(root / "saved.zqibook" / "document.zqidefinition");
  // A nil target means a save in place. With nothing changed it answers no, so a no does not by
  // itself mean an error: the changed mark tells the two apart, being clear here and still set
  // after a failed write.
  EXPECT_FALSE(document->KOTN_write_document_to(nullptr));
  // The same time stamp shows that the main file was left alone and not rewritten with equal
  // content.
  EXPECT_EQ(fs::last_write_time(root / "saved.zqibook" / "document.zqidefinition"), stamp);
}

TEST_F(Books, SaveAsMovesTheBookOutOfTheBackstoreAndItOpens) {
  ZQ_Ref<KOT_Document> document(new_document());
  // Kept before the save, since the document's folder points to the new place afterwards.
  fs::path backstore = book_of(document.get());
  for (uint32_t k = 1; k <= 3; ++k) {
    page_of(document.get(), k)->ZQT_fill(k, 100);
    // The page and the document carry separate marks. The test sets both, the document's one after
    // the loop.
    page_of(document.get(), k)->set_KOTN_is_changed(1);
  }
  document->KOTN_mark_changed();
  ZQ_Ref<KOF_String> target(owned((root / "saved.zqibook").string()));
  ASSERT_TRUE(document->KOTN_write_document_to(target.get()));
  EXPECT_FALSE(fs::exists(backstore));
  EXPECT_FALSE(document->get_KOTN_is_in_backstore());
  EXPECT_TRUE(fs::exists(root / "saved.zqibook" / "page3.page" / "page.zqidefinition"));
  EXPECT_EQ(document->get_KOTN_highest_page_number(), 3u);
  // No staging folder is left beside the target.
  size_t entries = 0;
  // Adds 1 for each name that starts with a dot, which is how a folder left over from staging
  // would be noticed. The finished book and the backstore have ordinary names.
  for (auto &entry : fs::directory_iterator(root)) entries += entry.path().filename().string()[0] == '.';
  EXPECT_EQ(entries, 0u);

  ZQ_Ref<KOT_Document> reopened(open_book((root / "saved.zqibook").string()));
  ASSERT_NE(reopened.get(), nullptr);
  EXPECT_EQ(reopened->get_KOTN_highest_page_number(), 3u);
  EXPECT_TRUE(reopened->get_KOTN_has_saved_path());
  EXPECT_EQ(book_of(reopened.get()), (root / "saved.zqibook").string());
  for (uint32_t k = 1; k <= 3; ++k) {
    ZQT_Points_Page *page = page_of(reopened.get(), k);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->generation, k);
    // 100 points were filled in and each takes two entries, hence 200.
    EXPECT_EQ(page->points.size(), 200u);
    EXPECT_TRUE(page->ZQT_is_whole());
  }
  // Saved elsewhere: the book stays when its document goes.
  reopened.reset();
  EXPECT_TRUE(fs::exists(root / "saved.zqibook" / "format"));
}

TEST_F(Books, AFailingEncodeIsReportedAndKeepsTheChangedMark) {
  ZQ_Ref<KOT_Document> document(new_document());
  ZQ_Ref<KOF_String> target(owned((root / "saved.zqibook").string()));
  ASSERT_TRUE(document->KOTN_write_document_to(target.get()));
  // A page whose folder cannot be made fails the encode part way.
  fs::remove_all(root / "saved.zqibook" / "page2.page");
  // A plain file where the page's folder should be stops its creation for any user. Taking away
  // rights would not do that when the tests run as root.
  write_file(root / "saved.zqibook" / "page2.page", "in the way");
  page_of(document.get(), 2)->ZQT_fill(1, 10);
  page_of(document.get(), 2)->set_KOTN_is_changed(1);
  document->KOTN_mark_changed();
  uint8_t ok = 1;
  std::string printed = stderr_of([&] { ok = document->KOTN_write_document_to(nullptr); });
  // The variable was set to 1 before the call, so the no is the answer of the save.
  EXPECT_FALSE(ok);
  EXPECT_TRUE(document->get_KOTN_is_changed());
  // The page must keep its mark too. The second save below relies on it: with the page's mark
  // lost, page 2 would be taken as already written and its content would be missing from the book.
  EXPECT_TRUE(page_of(document.get(), 2)->get_KOTN_is_changed());
  EXPECT_NE(printed.find("Error writing document with path: "), std::string::npos);
  fs::remove(root / "saved.zqibook" / "page2.page");
  // Once the obstacle is gone, the same call succeeds without marking anything again, and page 2
  // gets its folder and its file.
  EXPECT_TRUE(document->KOTN_write_document_to(nullptr));
  EXPECT_FALSE(document->get_KOTN_is_changed());
  EXPECT_TRUE(fs::exists(root / "saved.zqibook" / "page2.page" / "page.zqidefinition"));
}

TEST_F(Books, AFailingWriteIsReportedAndKeepsTheChangedMark) {
  ZQ_Ref<KOT_Document> document(new_document());
  ZQ_Ref<KOF_String> target(owned((root / "saved.zqibook").string()));
  ASSERT_TRUE(document->KOTN_write_document_to(target.get()));
  fs::remove(root / "saved.zqibook" / "document.zqidefinition");
  // A folder now stands where the main file belongs, and the entry inside keeps it from being
  // removed or replaced as an empty one. The write thus fails at the document's own file and not
  // at a page.
  fs::create_directories(root / "saved.zqibook" / "document.zqidefinition" / "blocker");
  document->KOTN_mark_changed();
  uint8_t ok = 1;
  stderr_of([&] { ok = document->KOTN_write_document_to(nullptr); });
  EXPECT_FALSE(ok);
  EXPECT_TRUE(document->get_KOTN_is_changed());
}

TEST_F(Books, SaveAsOverABookWhoseCopyFailsLeavesThatBookIntact) {
  ZQ_Ref<KOT_Document> old_one(new_document());
  ZQ_Ref<KOF_String> target(owned((root / "existing.zqibook").string()));
  page_of(old_one.get(), 1)->ZQT_fill(41, 10);
  page_of(old_one.get(), 1)->set_KOTN_is_changed(1);
  old_one->KOTN_mark_changed();
  ASSERT_TRUE(old_one->KOTN_write_document_to(target.get()));
  std::string before = read_file(root / "existing.zqibook" / "page1.page" / "page.zqidefinition");
  // A missing file would read as empty both before and after, and the comparison at the end would
  // pass without proving anything.
  ASSERT_FALSE(before.empty());

  ZQ_Ref<KOT_Document> document(new_document());
  // A socket in the book cannot be copied: the copy fails part way.
  fs::path socket_path = fs::path(book_of(document.get())) / "page1.page" / "socket";
  // The socket is bound but does not listen; binding is enough to create its entry in the page's
  // folder. Closing the descriptor later does not remove that entry.
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address holds a path of limited length and a longer one would be cut off, so this test
  // needs a temporary folder with a short path.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  document->KOTN_mark_changed();
  uint8_t ok = 1;
  // The target already holds a good book, so the order of work matters: the copy has to be
  // complete before the old book is touched, or this failure would cost the user both.
  stderr_of([&] { ok = document->KOTN_write_document_to(target.get()); });
  ::close(fd);
  EXPECT_FALSE(ok);
  EXPECT_EQ(read_file(root / "existing.zqibook" / "page1.page" / "page.zqidefinition"), before);
  EXPECT_EQ(read_file(root / "existing.zqibook" / "format").substr(0, 12), "Quorvel Book");
  // The document keeps its own book in the backstore after the failure, so the save can be tried
  // again.
  EXPECT_TRUE(document->get_KOTN_is_in_backstore());
  size_t hidden = 0;
  for (auto &entry : fs::directory_iterator(root)) hidden += entry.path().filename().string()[0] == '.';
  // What was copied before the failure must be gone too, not just the staging folder of a save
  // that succeeds.
  EXPECT_EQ(hidden, 0u);
}

TEST_F(Books, SaveAsOverABookReplacesItAndRefusesOtherFiles) {
  ZQ_Ref<KOT_Document> old_one(new_document());
  ZQ_Ref<KOF_String> target(owned((root / "existing.zqibook").string()));
  // Page 2 is written in the old book and not in the new one. If it is still there after the save,
  // the books were mixed and not replaced.
  page_of(old_one.get(), 2)->ZQT_fill(2, 10);
  page_of(old_one.get(), 2)->set_KOTN_is_changed(1);
  old_one->KOTN_mark_changed();
  ASSERT_TRUE(old_one->KOTN_write_document_to(target.get()));

  ZQ_Ref<KOT_Document> document(new_document());
  page_of(document.get(), 1)->ZQT_fill(7, 10);
  page_of(document.get(), 1)->set_KOTN_is_changed(1);
  document->KOTN_mark_changed();
  ASSERT_TRUE(document->KOTN_write_document_to(target.get()));
  EXPECT_FALSE(fs::exists(root / "existing.zqibook" / "page2.page" / "page.zqidefinition"));
  EXPECT_TRUE(fs::exists(root / "existing.zqibook" / "page1.page" / "page.zqidefinition"));

  write_file(root / "not_a_book", "x");
  ZQ_Ref<KOT_Document> third(new_document());
  third->KOTN_mark_changed();
  ZQ_Ref<KOF_String> plain(owned((root / "not_a_book").string()));
  uint8_t ok = 1;
  // A target that exists but is no book is refused with a message, and its content stays.
  // Replacing is reserved for books, so a wrongly chosen file is not lost.
  std::string printed = stderr_of([&] { ok = third->KOTN_write_document_to(plain.get()); });
  EXPECT_FALSE(ok);
  EXPECT_NE(printed.find("The target directory is not a valid file"), std::string::npos);
  EXPECT_EQ(read_file(root / "not_a_book"), "x");
}

TEST_F(Books, CopyToItsOwnPathTouchesNothingAndBadTargetsAreRefused) {
  ZQ_Ref<KOT_Document> document(new_document());
  ZQ_Ref<KOF_String> same(owned(book_of(document.get())));
  // Source and target are the same book. Clearing the target first would destroy the source, so
  // the call answers yes without doing any work.
  EXPECT_TRUE(document->KOTN_copy_book_to(same.get()));
  std::string printed = stderr_of([&] {
    // A missing path and an empty one are both refused, each with its own line; the texts are
    // compared exactly as they are printed.
    EXPECT_FALSE(document->KOTN_copy_book_to(nullptr));
    ZQ_Ref<KOF_String> blank(owned(""));
    EXPECT_FALSE(document->KOTN_copy_book_to(blank.get()));
  });
  EXPECT_NE(printed.find("Cannot move document to an unnamed location.\n"), std::string::npos);
  EXPECT_NE(printed.find("Cannot move document to an blank location.\n"), std::string::npos);
}

// Controls that count their status refreshes.
class ZQT_Status_Controls : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Status_Controls)
 public:
  uint32_t refreshes = 0;
  // The document refreshes its controls as the changed mark moves; counting the calls makes that
  // visible without real controls.
  void KOTN_update_status() { ++refreshes; }
};
// The class shares nothing but the root class with real controls, so the method has to be found by
// this name. Without the entry the count would stay 0.
const ZQ_Method_Entry k_status_controls_methods[] = {
    ZQ_METHOD("KOTN_update_status", &ZQT_Status_Controls::KOTN_update_status),
};
ZQ_DEFINE_CLASS(ZQT_Status_Controls, ZQ_Root, k_status_controls_methods, {})

TEST_F(Books, TheWindowMarkFollowsChangesSavesAndRetrievalAndTheControlsRefresh) {
  ZQ_Ref<KOT_Document> document(new_document());
  auto *window = static_cast<KOI_Window *>((new KOI_Window)->KOF_init());
  document->set_KOTN_window(window);  // the document closes it at the end
  auto *controls = static_cast<ZQT_Status_Controls *>((new ZQT_Status_Controls)->KOF_init());
  document->set_KOTN_controls(controls);  // released with the document
  // Sets the window's mark but leaves the controls alone, unlike clearing the mark, which brings
  // the count to 1 two steps later.
  document->KOTN_mark_changed_quietly();
  EXPECT_EQ(window->get_KOI_needs_saving(), 1);
  EXPECT_EQ(controls->refreshes, 0u);
  document->KOTN_clear_changed_mark();
  EXPECT_EQ(window->get_KOI_needs_saving(), 0);
  EXPECT_EQ(controls->refreshes, 1u);
  document->KOTN_mark_changed();
  EXPECT_EQ(window->get_KOI_needs_saving(), 1);
  // The number of refreshes during a write is not fixed by the test, so it keeps the count and
  // asks for a higher one.
  const uint32_t before_write = controls->refreshes;
  ZQ_Ref<KOF_String> target(owned((root / "saved.zqibook").string()));
  ASSERT_TRUE(document->KOTN_write_document_to(target.get()));
  EXPECT_EQ(window->get_KOI_needs_saving(), 0);
  EXPECT_GT(controls->refreshes, before_write);
  document->KOTN_mark_changed();
  ASSERT_EQ(window->get_KOI_needs_saving(), 1);
  const uint32_t before = controls->refreshes;
  // Going back to the saved book drops the change, so the document's mark and the window's mark
  // both clear and the controls are refreshed once more.
  stderr_of([&] { document->KOTN_retrieve_saved_document(); });
  EXPECT_FALSE(document->get_KOTN_is_changed());
  EXPECT_EQ(window->get_KOI_needs_saving(), 0);
  EXPECT_GT(controls->refreshes, before);
}

TEST_F(Books, PagesStoredInlineLeaveNoPageFoldersAndReadBack) {
  ZQ_Ref<KOT_Document> document(new_document());
  // Must be set before the write: it puts the pages into the document's main file, so neither page
  // folders nor the page view file may appear in the target.
  document->set_KOTN_does_expand_pages(0);
  for (uint32_t k = 1; k <= 2; ++k) page_of(document.get(), k)->ZQT_fill(10 + k, 50);
  document->KOTN_mark_changed();
  ZQ_Ref<KOF_String> target(owned((root / "inline.zqibook").string()));
  ASSERT_TRUE(document->KOTN_write_document_to(target.get()));
  EXPECT_FALSE(fs::exists(root / "inline.zqibook" / "page1.page"));
  EXPECT_FALSE(fs::exists(root / "inline.zqibook" / "page_view.zqidefinition"));
  ZQ_Ref<KOT_Document> reopened(open_book((root / "inline.zqibook").string()));
  ASSERT_NE(reopened.get(), nullptr);
  EXPECT_FALSE(reopened->get_KOTN_does_expand_pages());
  // Asks for a page that is already loaded and not through page_of, which could make or read one.
  // The page must have come in with the main file.
  ZQT_Points_Page *page = dynamic_cast<ZQT_Points_Page *>(reopened->get_KOTN_loaded_page(2));
  ASSERT_NE(page, nullptr);
  // Page k was filled with generation 10 + k, so page 2 holds 12; a mix-up with page 1 would show
  // 11.
  EXPECT_EQ(page->generation, 12u);
  EXPECT_TRUE(page->ZQT_is_whole());
  // Inline pages have no files of their own to be read again, so the document refuses the
  // retrieval with this line.
  std::string printed = stderr_of([&] { reopened->KOTN_retrieve_saved_document(); });
  EXPECT_EQ(printed, "Can not retrieve from a inline archive of pages.\n");
}

// The full-screen controller and the print info read back only as objects of
// their own classes: a book that names another object under their keys
// opens with both still empty.
TEST_F(Books, FullScreenAndPrintInfoKeysReadOnlyTheirOwnClasses) {
  ZQ_Ref<KOT_Document> document(new_document());
  ZQ_Ref<KOF_String> other_name(owned("other.zqidefinition"));
  KOT_Document_Link *stranger = (new KOT_Document_Link)->KOTN_init_with_owner_document_target(
      document.get(), document.get(), other_name.get());
  // Two fields of the document will hold this one object, so it gets a second reference before it
  // is stored in them.
  stranger->KOF_retain();
  document->full_screen_controller = stranger;
  document->set_KOTN_print_info(stranger);
  document->KOTN_mark_changed();
  ZQ_Ref<KOF_String> target(owned((root / "keys.zqibook").string()));
  ASSERT_TRUE(document->KOTN_write_document_to(target.get()));
  KOT_Document *reopened = open_book((root / "keys.zqibook").string());
  ZQ_Ref<KOT_Document> held(reopened);
  ASSERT_NE(reopened, nullptr);
  // The wrong object is dropped and the field stays empty, yet the book as a whole opens. One odd
  // entry must not cost the user the document.
  EXPECT_EQ(reopened->get_KOTN_print_info(), nullptr);
  EXPECT_EQ(reopened->full_screen_controller, nullptr);
}

TEST(Book_Holders, TheDocumentEditObjectHasOneArchiveKey) {
  KOF_String_List *keys = KOT_Document_Edit_Object::get_KOF_key_table();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->length, 1u);
  ZQ_Class *cls = KOT_Document_Edit_Object::KOF_class_record();
  // Archiving code finds the key table by name on the class, so the method has to be registered
  // and not just callable from C++.
  EXPECT_TRUE(cls->KOF_responds_to_selector(KOF_selector_from_name("get_KOF_key_table")));
}

TEST_F(Books, TextBooksStillOpen) {
  ZQ_Ref<KOT_Document> document(new_document());
  ZQ_Ref<KOF_String> target(owned((root / "text.zqibook").string()));
  ASSERT_TRUE(document->KOTN_write_document_to(target.get()));
  ZQ_Ref<KOF_String> name(owned("a name"));
  document->set_KOTN_name(name.get());
  // Starts from the document's own writing options, so the encoding type is the one thing that
  // differs from the book saved above.
  KOT_Encoding_Options_Record options = document->KOTN_writing_options();
  options.encoding_type = 0;
  ZQ_Ref<KOF_String> main(owned((root / "text.zqibook" / "document.zqidefinition").string()));
  // Writes over the main file of a book that is otherwise complete. The folder and its format file
  // come from the normal save before.
  ASSERT_TRUE(KOT_encode_root_object_to_file(KOT_Text_Dictionary_Coder::KOF_class_record(), document.get(), main.get(), document.get(),
                                             options));
  // The name was set after the first save, so finding it as plain text shows that the file now
  // holds the new text archive.
  ASSERT_NE(read_file(root / "text.zqibook" / "document.zqidefinition").find("a name"), std::string::npos);
  // The helper is told nothing about the encoding, so the opening has to recognise the text form
  // by itself.
  ZQ_Ref<KOT_Document> reopened(open_book((root / "text.zqibook").string()));
  ASSERT_NE(reopened.get(), nullptr);
  EXPECT_EQ(KOF_text(reopened->get_KOTN_name()), "a name");
}

TEST_F(Books, ArchivesFromOutsideCannotSizePageListsWithoutBound) {
  ZQ_Ref<KOT_Document> document(new_document());
  // Written straight into the field, past the setter, to get an archive with a number no ordinary
  // book has. 4000000000 still fits the 32 unsigned bits of the field.
  document->highest_page_number = 4000000000u;
  document->set_KOTN_does_expand_pages(0);
  document->KOTN_mark_changed();
  ZQ_Ref<KOF_String> target(owned((root / "huge.zqibook").string()));
  ASSERT_TRUE(document->KOTN_write_document_to(target.get()));
  ZQ_Ref<KOT_Document> reopened(open_book((root / "huge.zqibook").string()));
  ASSERT_NE(reopened.get(), nullptr);
  // Asks for an upper bound and not for an exact value. A page list sized after the stored number
  // would need room for four billion entries.
  EXPECT_LE(reopened->get_KOTN_highest_page_number(), KOT_MAXIMUM_PAGE_NUMBER);
}

// ---- Pages and keys ----

TEST_F(Books, ShowingPagesGrowsTheListAndPageAtLeavesTheFolderAlone) {
  ZQ_Ref<KOT_Document> document(new_document());
  EXPECT_EQ(document->get_KOTN_page_count(), 0u);
  document->KOTN_show_page(0);
  // The list grows to the shown page plus 32: page 0 gives 32, and page 40, which lies outside
  // those, gives 40 + 32 = 72.
  EXPECT_EQ(document->get_KOTN_page_count(), 32u);
  document->KOTN_show_page(40);
  EXPECT_EQ(document->get_KOTN_page_count(), 72u);
  document->KOTN_show_page(4);
  int32_t page = document->get_KOTN_document_folder()->get_KOTN_page_number();
  uint32_t overlay = document->get_KOTN_document_folder()->get_KOTN_overlay_number();
  // Lowered first, so that asking for page 9 has to raise it and the next check shows something.
  document->set_KOTN_highest_page_number(4);
  document->KOTN_page_at(9);
  EXPECT_EQ(document->get_KOTN_highest_page_number(), 9u);
  // Reading page 9 uses the folder's paths for that page, yet the folder must be back on the shown
  // page 4 afterwards, or later links would resolve in the wrong place.
  EXPECT_EQ(document->get_KOTN_document_folder()->get_KOTN_page_number(), page);
  EXPECT_EQ(document->get_KOTN_document_folder()->get_KOTN_overlay_number(), overlay);
  document->KOTN_show_page(0);
  // On page 0 there is no page before. The number is unsigned, so a plain step down would wrap to
  // a huge page instead of staying at 0.
  document->KOTN_show_previous_page(nullptr);
  EXPECT_EQ(document->KOTN_current_page_number(), 0u);
}

KOT_Event_Record *key_record(uint32_t type, uint32_t character, uint8_t repeat) {
  // The same character goes in twice, with and without modifiers, and no modifier is set. The
  // caller owns the record.
  return (new KOT_Event_Record)
      ->KOT_init_with_type_modifier_flags_character_character_ignoring_modifiers_is_repeat_key_code(
          type, 0, character, character, repeat, 0);
}

TEST_F(Books, PageKeysStepThroughTheBook) {
  ZQ_Ref<KOT_Document> document(new_document());
  KOT_Document_Edit_Object *edit = document->get_KOT_edit_part();
  const uint32_t key_down = 10, key_up = 11;
  // A fresh press of page up on the last page adds one, 24999 to 25000, but 25000 is the end. A
  // held key stops at the book's edges: on page 3 of 3 it does nothing, on 2 of 3 it steps to 3.
  // In the same way a fresh page down goes from 1 to 0 and a held one stays on 1.
  struct Case {
    uint32_t from, highest, key;
    uint8_t repeat;
    uint32_t expected;
    bool handled;
  } cases[] = {
      {24999, 24999, KOT_KEY_PAGE_UP, 0, 25000, true},
      {25000, 25000, KOT_KEY_PAGE_UP, 0, 25000, false},
      {3, 3, KOT_KEY_PAGE_UP, 1, 3, false},
      {2, 3, KOT_KEY_PAGE_UP, 1, 3, true},
      {1, 3, KOT_KEY_PAGE_DOWN, 0, 0, true},
      {1, 3, KOT_KEY_PAGE_DOWN, 1, 1, false},
      {2, 3, KOT_KEY_UP_ARROW, 0, 2, false},
      {1, 3, KOT_KEY_HOME, 0, 1, false},
      {3, 3, KOT_KEY_END, 0, 3, false},
  };
  for (const Case &c : cases) {
    document->set_KOTN_highest_page_number(c.highest);
    document->KOTN_show_page(c.from);
    ZQ_Ref<KOT_Event_Record> record(key_record(key_down, c.key, c.repeat));
    edit->KOT_window_key_down_using_record(record.get());
    EXPECT_EQ(document->KOTN_current_page_number(), c.expected) << c.key << " from " << c.from;
    // A key that moves nothing must stay unhandled, so that other parts of the window can still
    // use it.
    EXPECT_EQ(record->is_handled != 0, c.handled) << c.key << " from " << c.from;
  }
  // Home and End step at key-up.
  document->set_KOTN_highest_page_number(5);
  document->KOTN_show_page(3);
  ZQ_Ref<KOT_Event_Record> down(key_record(key_down, KOT_KEY_END, 0));
  edit->KOT_window_key_down_using_record(down.get());
  // The press is claimed although the page is still 3; the step to page 5 comes with the release
  // of the key.
  EXPECT_TRUE(down->is_handled);
  EXPECT_EQ(document->KOTN_current_page_number(), 3u);
  ZQ_Ref<KOT_Event_Record> up(key_record(key_up, KOT_KEY_END, 0));
  edit->KOT_window_key_up_using_record(up.get());
  EXPECT_EQ(document->KOTN_current_page_number(), 5u);
  ZQ_Ref<KOT_Event_Record> mouse(key_record(1, 0, 0));
  EXPECT_FALSE(edit->KOT_window_mouse_up_using_record(mouse.get()));
}

// An engine view over its whole frame that notes the mouse moves it hears
// and the page shown when it hears them.
class ZQT_Hover_View : public KOI_View {
  ZQ_DECLARE_CLASS(ZQT_Hover_View)
 public:
  KOT_Document *document = nullptr;
  // The page is noted at the moment of the call, so the list shows whether the move came after the
  // page had changed.
  std::vector<std::pair<uint32_t, uint32_t>> moves;  // record type, page shown
  KOI_View *KOI_quorvel_view_at_point(KOT_Point p) override {
    const KOT_Rectangle f = get_KOI_frame();
    // Gives itself for a point in its frame, edges included, and nothing outside it. This is how
    // the document finds the view under the pointer.
    return p.x >= f.minimum.x && p.x <= f.maximum.x && p.y >= f.minimum.y && p.y <= f.maximum.y ? this : nullptr;
  }
  void KOT_window_mouse_moved_using_record(KOT_Event_Record *record) {
    moves.emplace_back(record->type, document->KOTN_current_page_number());
  }
};
// The move is delivered by name, so the method has to be listed here; the colon at the end of the
// name stands for its one argument.
const ZQ_Method_Entry k_hover_view_methods[] = {
    ZQ_METHOD("KOT_window_mouse_moved_using_record:", &ZQT_Hover_View::KOT_window_mouse_moved_using_record),
};
ZQ_DEFINE_CLASS(ZQT_Hover_View, KOI_View, k_hover_view_methods, {})

// A page step by key lets the view under the pointer hear a mouse move on
// the new page, so hover effects follow; a key that steps nowhere does not.
TEST_F(Books, PageKeyStepsMoveTheMouseOverTheViewUnderThePointer) {
  ZQ_Ref<KOT_Document> document(new_document());
  KOT_Document_Edit_Object *edit = document->get_KOT_edit_part();
  auto *window = static_cast<KOI_Window *>((new KOI_Window)->KOF_init());
  document->set_KOTN_window(window);  // the document closes it at the end
  ZQ_Ref<KOI_View> content((new KOI_View)->KOI_init_with_frame({{0, 0}, {400, 300}}));
  window->KOI_update_to_content_view(content.get());
  ZQ_Ref<ZQT_Hover_View> hover(static_cast<ZQT_Hover_View *>((new ZQT_Hover_View)->KOI_init_with_frame({{0, 0}, {400, 300}})));
  hover->document = document.get();
  content->KOI_add_subview(hover.get());
  document->set_KOTN_highest_page_number(3);
  document->KOTN_show_page(1);
  const uint32_t key_down = 10, key_up = 11;
  auto press = [&](uint32_t type, uint32_t key) {
    ZQ_Ref<KOT_Event_Record> record(key_record(type, key, 0));
    // The location has to lie in the 400 by 300 frame of the view, or no view would be found under
    // the pointer.
    record->location = {50, 50};
    if (type == key_down) edit->KOT_window_key_down_using_record(record.get());
    else edit->KOT_window_key_up_using_record(record.get());
    EXPECT_EQ(record->type, type);  // the key's own record stays a key record
  };
  press(key_down, KOT_KEY_PAGE_UP);
  press(key_down, KOT_KEY_PAGE_UP);
  press(key_down, KOT_KEY_END);
  press(key_up, KOT_KEY_END);  // already on the last page
  press(key_down, KOT_KEY_HOME);
  press(key_up, KOT_KEY_HOME);
  // Seven key events give three moves. Page up steps from 1 to 2 and to 3, End does nothing on the
  // last page, and Home steps to page 1 at its release.
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {{5, 2}, {5, 3}, {5, 1}};
  EXPECT_EQ(hover->moves, expected);
}

// An inspector that notes what it is asked to show.
class ZQT_Noting_Inspector : public KOT_Inspector_Interface {
 public:
  ZQ_Root *shown = nullptr;
  uint32_t KOT_inspect(ZQ_Root *object) override {
    shown = object;
    return 1;
  }
};

// Command-O of a browser user shows the page widget's settings page in the
// document's own inspector.
TEST_F(Books, CommandOShowsThePageSettingsInTheDocumentsInspector) {
  ZQ_Ref<KOT_Document> document(new_document());
  ZQ_Ref<KOT_User_Facility> remote((new KOT_User_Facility)->KOT_init_with_kind(KOT_FACILITY_REMOTE));
  ZQ_Ref<KOT_View_Master> widget((new KOT_View_Master)->KOF_init());
  widget->KOT_make_layers();
  ZQ_Ref<ZQT_Noting_Inspector> inspector(static_cast<ZQT_Noting_Inspector *>((new ZQT_Noting_Inspector)->KOF_init()));
  // The document's own objects are kept aside because the fields below are set directly. The
  // test's facility and widget are released before the document, so the old values have to return
  // first.
  KOT_User_Facility *own_facility = document->user_facility;
  ZQ_Root *own_widget = document->page_widget;
  document->user_facility = remote.get();
  document->page_widget = widget.get();
  document->set_KOTN_inspector_controller_field(inspector.get());
  ZQ_Ref<KOT_Event_Record> key(key_record(10, 'o', 0));
  // The record carries the letter without a modifier flag. Coming in through the key equivalent
  // method is what makes it count as a command.
  document->get_KOT_edit_part()->KOT_window_perform_key_equivalent_using_record(key.get());
  EXPECT_EQ(key->is_handled, 1u);
  EXPECT_EQ(widget->get_KOT_edit_part()->get_KOT_inspector_page(), 3u);
  EXPECT_EQ(inspector->shown, widget.get());
  document->set_KOTN_inspector_controller_field(nullptr);
  document->page_widget = own_widget;
  document->user_facility = own_facility;
}

TEST(Book_Zones, FullScreenMouseZones) {
  KOT_Rectangle frame{{0, 0}, {400, 200}};
  struct Case {
    double x, y;
    // The zones are more than plain edges: at x 10 the point at y 190 means the previous page,
    // while the one at y 10 means nothing. At x 200 it is the other way round, since y 10 leaves
    // full screen and y 150 does nothing.
    uint32_t zone;
  } cases[] = {{10, 190, KOT_PAGE_ZONE_PREVIOUS}, {390, 150, KOT_PAGE_ZONE_NEXT}, {200, 10, KOT_PAGE_ZONE_LEAVE_FULL_SCREEN},
               {200, 150, KOT_PAGE_ZONE_NONE},    {10, 10, KOT_PAGE_ZONE_NONE}};
  for (const Case &c : cases) EXPECT_EQ(KOT_page_zone_for(frame, KOT_Point{c.x, c.y}), c.zone) << c.x << "," << c.y;
}

TEST(Book_Holders, UniqueNumbersAndTheStandaloneHolder) {
  ZQ_Ref<KOT_Controls_Holder> holder((new KOT_Controls_Holder)->KOF_init());
  // A new holder hands out 1025 first and goes up by one with each call.
  EXPECT_EQ(holder->KOT_next_unique_number(), 1025u);
  EXPECT_EQ(holder->KOT_next_unique_number(), 1026u);
  EXPECT_EQ(holder->get_KOTN_window_type(), 500u);
  ZQ_Ref<KOT_Standalone_Controls_Holder> standalone(
      static_cast<KOT_Standalone_Controls_Holder *>((new KOT_Standalone_Controls_Holder)->KOT_init_with_user_facility(nullptr)));
  EXPECT_EQ(standalone->get_KOTN_window_type(), 3u);
}

// A holder whose manager reports it current, counting inspector showings.
class ZQT_Inspected_Holder : public KOT_Controls_Holder {
 public:
  int inspected = 0;
  uint8_t KOTN_inspect_selection() override {
    ++inspected;
    return 1;
  }
};

class ZQT_Current_Manager : public KOT_Document_Manager_Interface {
 public:
  ZQ_Root *current = nullptr;
  // Gives the stored pointer without a new reference; the test keeps the holder alive.
  ZQ_Root *get_KOTN_current_document() override { return current; }
};

// Stopping an animation shows the selection in the inspector unless the
// holder suppresses inspection; the view layers read the flag by name.
TEST(Book_Holders, TheInspectionSuppressionFlagKeepsTheInspectorStill) {
  struct Case {
    uint8_t suppressed;
    int inspected;
  } cases[] = {{0, 1}, {1, 0}};
  for (const Case &c : cases) {
    ZQ_Ref<ZQT_Inspected_Holder> holder(static_cast<ZQT_Inspected_Holder *>((new ZQT_Inspected_Holder)->KOF_init()));
    ZQ_Ref<ZQT_Current_Manager> manager(static_cast<ZQT_Current_Manager *>((new ZQT_Current_Manager)->KOF_init()));
    // Holder and manager have to know each other before the animation stops: the showing depends
    // on the holder being the current document of its own manager.
    manager->current = holder.get();
    holder->document_manager = manager.get();
    holder->set_KOTN_suppresses_inspection(c.suppressed);
    uint8_t by_name = 9;
    // Reads the flag the way the view layers do, by name, with the result written into the byte.
    // The start value 9 would remain if the call did not deliver one.
    ASSERT_TRUE(holder->KOF_perform_selector_with_arguments(ZQ_SEL("get_KOTN_suppresses_inspection"), "C", nullptr,
                                                            &by_name));
    EXPECT_EQ(by_name, c.suppressed);
    ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
    view->KOT_make_layers();
    view->get_KOT_page_layer()->set_KOT_document(holder.get());
    KOT_Animation_Layer *animation = view->get_KOT_animation_layer();
    // Marks an animation as running without starting one, so the stop below has something to stop
    // and no timer is involved.
    animation->set_KOT_is_timer_running(1);
    animation->KOT_stop_animation(1);
    EXPECT_EQ(holder->inspected, c.inspected) << int(c.suppressed);
  }
}

// ---- Interfaces of the libraries above, with doubles ----

class ZQT_Panel : public KOT_Save_Panel {
 public:
  std::string chosen, directory;
  ZQ_Root *target = nullptr;
  int runs = 0;
  uint32_t get_KOT_result_code() override { return 1; }
  // The string is made on the first request and kept, so the chosen path and the directory have to
  // be set before the document asks; later changes would not be seen. The destructor releases both
  // strings.
  KOF_String *get_KOT_chosen_path() override {
    if (!path) path = owned(chosen);
    return path;
  }
  KOF_String *get_KOT_chosen_directory() override {
    if (!folder) folder = owned(directory);
    return folder;
  }
  void set_KOT_completion_target(ZQ_Root *t) override { target = t; }
  void set_KOT_file_name(KOF_String *) override {}
  // Counts and returns without calling the completion. The test plays the end of the panel itself,
  // which lets it look at the state in between.
  void KOT_run_save_panel_for_holder(ZQ_Root *) override { ++runs; }
  KOF_String *path = nullptr, *folder = nullptr;
  ~ZQT_Panel() override {
    if (folder) folder->KOF_release();
    if (path) path->KOF_release();
  }
};

class ZQT_Manager : public KOT_Document_Manager_Interface {
 public:
  int prepared = 0, noted = 0;
  ZQ_Root *get_KOT_user_facility() override { return nullptr; }
  int32_t get_KOTN_documents_made() override { return 7; }
  void KOTN_prepare_save_as_panel() override { ++prepared; }
  void KOTN_note_saved_panel(ZQ_Root *) override { ++noted; }
  uint32_t KOTN_next_untitled_number() override { return 2; }
  void KOTN_make_unique_backstore_path() override {
    // Counts on over all managers in the process, so two of them do not hand out the same book
    // name. Tests can therefore rely on the beginning of the name but not on its number.
    static int n = 0;
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text((backstore + "/book" + std::to_string(++n) + ".zqibook").c_str());
    set_KOT_file(file.get());
  }
  uint32_t KOTN_check_book_quiet_level(KOF_File *file, uint32_t quiet) override {
    // Hands the question to the real check, so documents made with this double judge a target just
    // as they would without it.
    return KOT_Document_Folder::KOTN_check_book_quiet_level(file, quiet);
  }
  std::string backstore;
};

TEST_F(Books, SaveGoesThroughTheManagersPanelAndNotesTheSavedPanel) {
  auto *manager = new ZQT_Manager;
  manager->KOF_init();
  // Has to be set before the document is created, since creation asks the manager for a backstore
  // path built from it.
  manager->backstore = (root / "backstore").string();
  auto *panel = new ZQT_Panel;
  panel->KOF_init();
  panel->chosen = (root / "chosen.zqibook").string();
  panel->directory = root.string();
  manager->set_KOTN_save_as_panel(panel);
  KOT_Document *made = nullptr;
  stderr_of([&] { made = KOT_Document::KOTN_create_document_for_placement_window_type(manager, 0, 5); });
  ZQ_Ref<KOT_Document> document(made);
  EXPECT_EQ(document->get_KOTN_serial_number(), 7);
  EXPECT_EQ(book_of(document.get()).rfind((root / "backstore" / "book").string(), 0), 0u);
  document->KOTN_save_document_as();
  EXPECT_EQ(manager->prepared, 1);
  EXPECT_EQ(panel->runs, 1);
  EXPECT_EQ(panel->target, document.get());
  // Save as has so far prepared and run the panel. Nothing is written until the panel reports its
  // end.
  EXPECT_FALSE(document->get_KOTN_has_saved_path());
  EXPECT_TRUE(document->KOTN_save_as_panel_did_end(panel));
  EXPECT_EQ(manager->noted, 1);
  EXPECT_TRUE(fs::exists(root / "chosen.zqibook" / "document.zqidefinition"));
  EXPECT_EQ(book_of(document.get()), (root / "chosen.zqibook").string());
  // The document goes first, because the panel and the manager it was working with are released
  // right after it.
  document.reset();
  panel->KOF_release();
  manager->KOF_release();
}

// The save panel's completion writes nothing where the user cannot: it
// shows the "Permission Denied" sheet for what is at the chosen path, or
// for the folder to save into.
TEST_F(Books, SavePanelCompletionShowsThePermissionSheets) {
  fs::create_directories(root / "plain");
  // The path exists and has a book's name but is a file, so the first case gets the message about
  // the document to replace. In the second case the folder is missing, so the message is about the
  // directory.
  write_file(root / "plain" / "taken.zqibook", "not a book");  // a file: no folder rights
  struct Case {
    fs::path chosen, directory;
    std::string message, button;
  } cases[] = {
      {root / "plain" / "taken.zqibook", root / "plain",
       "At least one component of the document to replace cannot be accessed. Check ownership and write "
       "permission settings of the document named: " + (root / "plain" / "taken.zqibook").string(),
       "Do Not Rename Or Save The Document"},
      {root / "gone" / "new.zqibook", root / "gone",
       "The directory to save to cannot be accessed. Check ownership and write permission settings for the "
       "directory named: " + (root / "gone").string(),
       "Do Not Save The Document"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.chosen.string());
    // The history and the queued answers are shared by the whole process. Cleared in each round,
    // they let the test expect exactly one alert.
    ZQP_alert_clear_history();
    ZQP_alert_clear_answers();
    ZQ_Ref<KOT_Document> document(new_document());
    const std::string before = book_of(document.get());
    ZQ_Ref<ZQT_Panel> panel(new ZQT_Panel);
    panel->KOF_init();
    panel->chosen = c.chosen.string();
    panel->directory = c.directory.string();
    // Queued before the completion runs, so the sheet is answered without a user.
    ZQP_alert_queue_answer(1);
    EXPECT_FALSE(document->KOTN_save_as_panel_did_end(panel.get()));
    // The turns of the run loop let work that the sheet has put off take place before the history
    // is read.
    for (int i = 0; i < 3; ++i) ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, 0);
    auto shown = ZQP_alert_history();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].as_sheet);
    EXPECT_EQ(shown[0].alert.message_text, "Permission Denied");
    EXPECT_EQ(shown[0].alert.informative_text, c.message);
    EXPECT_EQ(shown[0].alert.buttons, std::vector<std::string>{c.button});
    EXPECT_EQ(book_of(document.get()), before);
    EXPECT_FALSE(document->get_KOTN_has_saved_path());
  }
  ZQP_alert_clear_answers();
  EXPECT_EQ(read_file(root / "plain" / "taken.zqibook"), "not a book");
  // The refused save must not have made the missing folder on its way.
  EXPECT_FALSE(fs::exists(root / "gone"));
}

// An in-place save of a book the user may not write shows the "Permission
// Denied" sheet and writes nothing. Run by a user the rights bind: the
// child drops root's rights first (to "nobody"); when it cannot, the test
// is skipped with a message.
TEST_F(Books, InPlaceSaveOfABookTheUserCannotWriteShowsThePermissionSheet) {
  ZQ_Ref<KOT_Document> document(new_document());
  const fs::path book = root / "kept.zqibook";
  ZQ_Ref<KOF_String> target(owned(book.string()));
  ASSERT_TRUE(document->KOTN_write_document_to(target.get()));
  ASSERT_TRUE(document->get_KOTN_has_saved_path());
  ASSERT_EQ(book_of(document.get()), book.string());
  const std::string definition_before = read_file(book / "document.zqidefinition");
  // Nobody may write the book's folder (nor enter a folder below it).
  ::chmod(root.c_str(), 0755);
  ::chmod(book.c_str(), 0555);
  const std::string expected =
      "At least one component of the document cannot be accessed. Check ownership and write permission settings "
      "of the document named: " + book.string();
  // The child starts with a copy of the output buffers. Emptied here, they cannot be written out a
  // second time.
  std::fflush(nullptr);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The order matters: groups first and the user last, because after the change of user the
    // process no longer has the right to change its groups. A process that is not root skips this
    // step and runs as it is.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(77);
    if (::geteuid() == 0) ::_exit(77);
    // From here the child must leave through _exit. A normal return would run the fixture's
    // clean-up in the child and remove the folder the parent still needs.
    ZQP_alert_clear_history();
    ZQP_alert_clear_answers();
    ZQP_alert_queue_answer(1);
    document->KOTN_mark_changed();
    const uint8_t saved = document->KOTN_save_document();
    for (int i = 0; i < 3; ++i) ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, 0);
    auto shown = ZQP_alert_history();
    // The child's test results do not reach the parent, so the whole outcome is folded into one
    // condition and passed on as the exit status.
    const bool sheet = shown.size() == 1 && shown[0].as_sheet && shown[0].alert.message_text == "Permission Denied" &&
                       shown[0].alert.informative_text == expected &&
                       shown[0].alert.buttons == std::vector<std::string>{"Do Not Save The Document"};
    ::_exit(saved == 0 && sheet ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chmod(book.c_str(), 0700);
  // The owner's rights on the book are back before the status is judged, so the temporary folder
  // can be removed even when the test ends here.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot run as a user without root's rights here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file(book / "document.zqidefinition"), definition_before);
}

TEST_F(Books, InterfaceBasesReportTheNeedToOverload) {
  ZQ_Ref<KOT_Document_Manager_Interface> manager(
      static_cast<KOT_Document_Manager_Interface *>((new KOT_Document_Manager_Interface)->KOF_init()));
  // The base does not stop the program. It prints the name of the method, which tells the author
  // of a subclass what is still to be supplied.
  std::string printed = stderr_of([&] { manager->KOTN_make_unique_backstore_path(); });
  EXPECT_NE(printed.find("KOTN_make_unique_backstore_path"), std::string::npos);
}

// ---- A save killed at random moments ----

TEST_F(Books, ASaveKilledAtRandomMomentsAlwaysLeavesABookThatOpens) {
  // 40 pages of 10000 points make a save long enough for a kill to fall into the middle of it.
  const uint32_t page_count = 40, points = 10000;
  fs::path book = root / "killed.zqibook";
  {
    ZQ_Ref<KOT_Document> document(new_document());
    for (uint32_t k = 1; k <= page_count; ++k) {
      page_of(document.get(), k)->ZQT_fill(1, points);
      page_of(document.get(), k)->set_KOTN_is_changed(1);
    }
    document->KOTN_mark_changed();
    ZQ_Ref<KOF_String> target(owned(book.string()));
    ASSERT_TRUE(document->KOTN_write_document_to(target.get()));
  }
  // The fixed seed repeats the same waiting times in each run; where they hit the save still
  // depends on the machine.
  std::mt19937 random(12345);
  // The rounds share one book, so each child starts from what the last killed save has left and
  // damage would add up.
  for (int round = 0; round < 6; ++round) {
    std::fflush(nullptr);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int null_fd = ::open("/dev/null", O_WRONLY);
      ::dup2(null_fd, 1);
      ::dup2(null_fd, 2);
      KOT_Document *document = open_book(book.string());
      // The child reports trouble by its exit status, 3 for a book that does not open and 4 for a
      // missing page, since its output is sent away.
      if (!document) ::_exit(3);
      // Saves without end and with a new generation each time, so the child is still writing
      // whenever the signal comes.
      for (uint32_t generation = 2;; ++generation) {
        for (uint32_t k = 1; k <= page_count; ++k) {
          ZQT_Points_Page *page = page_of(document, k);
          if (!page) ::_exit(4);
          page->ZQT_fill(generation, points);
          page->set_KOTN_is_changed(1);
        }
        document->KOTN_mark_changed();
        document->KOTN_write_document_to(nullptr);
      }
    }
    // Waits from 10 to 159 milliseconds, which spreads the kills over the opening and the saves.
    std::this_thread::sleep_for(std::chrono::milliseconds(10 + random() % 150));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that ended by itself was not killed during a save, so the round would prove nothing;
    // its exit status is printed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);

    ZQ_Ref<KOT_Document> reopened(open_book(book.string()));
    ASSERT_NE(reopened.get(), nullptr) << "round " << round;
    EXPECT_EQ(reopened->get_KOTN_highest_page_number(), page_count);
    for (uint32_t k = 1; k <= page_count; ++k) {
      ZQT_Points_Page *page = page_of(reopened.get(), k);
      ASSERT_NE(page, nullptr);
      ASSERT_EQ(page->points.size(), size_t(points) * 2) << "round " << round << " page " << k;
      // Each page has to be whole in itself. The generations of different pages are not compared,
      // since a save cut short may have replaced some page files and not others.
      EXPECT_TRUE(page->ZQT_is_whole()) << "round " << round << " page " << k;
    }
    // Temporaries of the killed write may stay; they never replace a file.
  }
}

}  // namespace
