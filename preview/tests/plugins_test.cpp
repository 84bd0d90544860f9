// The extensions' classes and the thumbnailer program on the sample graph
// book: index attributes (page size, page count, title and description only
// when present), the failure error, the preview reply, and the program's
// thumbnails, attributes and exit statuses.
#include "preview/plugins/exql_plugins.h"

#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/tests/support/hk_picture_book_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/images/zqp_images.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cairo.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Zqqlt_Book : ::testing::Test {
  Shared_Facility_Scope shared;
  Quiet_Log quiet;
  Console_Reports reports;
  ZQ_Temporary_Folder folder{"zqql_plugins"};
  Backstore_Folder backstore{folder.path()};
  std::string book;
  void SetUp() override {
    book = folder.file("sample.zqibook");
    ZQ_Ref<KOF_String> path(KOF_new_string(book));
    ASSERT_EQ(HK_write_sample_book(path.get()), 1);
  }
  // Gives the book's page layer a title and a description (and the
  // document a highest page number when one is given), and saves it.
  void describe(const char *title, const char *description, uint32_t pages = 0) {
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(book.c_str());
    ZQ_Ref<HK_Graphic_Document> document(dynamic_cast<HK_Graphic_Document *>(
        KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
    ASSERT_NE(document.get(), nullptr);
    KOT_Page_Layer *page = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget())->get_KOT_page_layer();
    ZQ_Ref<KOF_Widestring> t((new KOF_Widestring)->KOF_init_from_utf8(title));
    ZQ_Ref<KOF_Widestring> d((new KOF_Widestring)->KOF_init_from_utf8(description));
    page->set_KOT_view_title(t.get());
    page->set_KOT_view_description(d.get());
    if (pages) document->set_KOTN_highest_page_number(pages);
    document->KOTN_mark_all_pages_changed(0);
    ZQ_Ref<KOF_String> path(KOF_new_string(book));
    ASSERT_EQ(document->KOTN_write_document_to(path.get()), 1);
  }
};

// Runs the program; its exit status and standard output and error.
int zqqlt_run(const std::string &arguments, std::string *out, std::string *err) {
  const std::string out_file = std::filesystem::temp_directory_path() / ("zqqlt_out_" + std::to_string(getpid()));
  const std::string err_file = out_file + ".err";
  const int status = std::system((std::string(ZQQL_THUMBNAILER) + " " + arguments + " >" + out_file + " 2>" + err_file).c_str());
  auto slurp = [](const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  if (out) *out = slurp(out_file);
  if (err) *err = slurp(err_file);
  std::remove(out_file.c_str());
  std::remove(err_file.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The most memory the process has had resident, in MiB ("VmHWM:").
double zqqlt_resident_peak_mib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return -1;
}

// Runs the program with the words as its arguments (its output thrown
// away); its exit status, and the most memory it had resident in MiB, read
// as it ends (it is traced, stopping at its exit; -1 where it cannot be).
// The program's own figure: the child's resource usage would count what
// the test process had resident when it forked.
// Under the sanitizers a process's peak is mostly the sanitizer's (shadow
// memory, freed blocks held back) and its speed a fraction of the plain
// build's; a traced program's leak check cannot stop its threads either.
// There the thumbnailer runs untraced with a longer time limit, and the
// plain build checks the default limit and the memory.
#if defined(ZQ_CHECKED_RELEASE)
constexpr bool k_measured_build = false;
#else
constexpr bool k_measured_build = true;
#endif

int zqqlt_run_measured(const std::vector<std::string> &words, double *peak_mib) {
  *peak_mib = -1;
  std::vector<char *> argv{const_cast<char *>(ZQQL_THUMBNAILER)};
  for (const std::string &word : words) argv.push_back(const_cast<char *>(word.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    if (k_measured_build) ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execv(ZQQL_THUMBNAILER, argv.data());
    _exit(127);
  }
  bool at_start = true;
  for (int status = 0; waitpid(pid, &status, 0) == pid;) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return -1;
    if (!WIFSTOPPED(status)) continue;
    int deliver = 0;
    if (at_start) {
      // The stop after its exec.
      ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void *>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
      at_start = false;
    } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      *peak_mib = zqqlt_resident_peak_mib(pid);
    } else {
      deliver = WSTOPSIG(status);  // its own signals (the time limit's alarm) go on to it
    }
    ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void *>(intptr_t(deliver)));
  }
  return -1;
}

}  // namespace

TEST_F(Zqqlt_Book, IndexAttributesAreThePageSizeCountAndOnlyTheTextsPresent) {
  ZQ_Ref<EXSL_Import_Extension_Helper> helper(
      static_cast<EXSL_Import_Extension_Helper *>((new EXSL_Import_Extension_Helper)->KOF_init()));
  EXSL_Attributes plain;
  EXQL_Error error;
  ASSERT_EQ(helper->EXSL_update_attributes_for_file(&plain, "file://" + book, &error), 1);
  EXPECT_EQ(plain.page_width, HK_SAMPLE_PAGE_WIDTH);
  EXPECT_EQ(plain.page_height, HK_SAMPLE_PAGE_HEIGHT);
  EXPECT_EQ(plain.page_count, 1u);  // one page, however many page slots the document made
  EXPECT_FALSE(plain.has_title);
  EXPECT_FALSE(plain.has_content_description);

  describe("Quarterly\nReadings", "", 3);
  EXSL_Attributes titled;
  ASSERT_EQ(helper->EXSL_update_attributes_for_file(&titled, book, &error), 1);
  EXPECT_EQ(titled.page_count, 3u);
  EXPECT_TRUE(titled.has_title);
  EXPECT_EQ(titled.title, "Quarterly\nReadings");
  EXPECT_EQ(titled.headline, "Quarterly\nReadings");
  EXPECT_FALSE(titled.has_content_description);

  for (const std::string &url : {std::string("http://x/y.zqibook"), "file://" + folder.file("missing.zqibook")}) {
    EXQL_Error failed;
    EXSL_Attributes none;
    EXPECT_EQ(helper->EXSL_update_attributes_for_file(&none, url, &failed), 0) << url;
    EXPECT_EQ(failed.domain, EXQL_URL_ERROR_DOMAIN);
    EXPECT_EQ(failed.code, 4);
    EXPECT_EQ(failed.url, url);
  }
}

TEST_F(Zqqlt_Book, ThePreviewReplyIsThePageSizeAndDrawsLater) {
  ZQ_Ref<EXQL_Preview_Provider_Helper> helper(
      static_cast<EXQL_Preview_Provider_Helper *>((new EXQL_Preview_Provider_Helper)->KOF_init()));
  ZQ_Ref<EXQL_Preview_Reply> kept;
  helper->EXQL_provide_preview_for_file("file://" + book, [&](EXQL_Preview_Reply *reply, const EXQL_Error *error) {
    EXPECT_EQ(error, nullptr);
    kept = ZQ_Ref<EXQL_Preview_Reply>::retaining(reply);
  });
  ASSERT_NE(kept.get(), nullptr);
  EXPECT_EQ(kept->width, HK_SAMPLE_PAGE_WIDTH);
  EXPECT_EQ(kept->height, HK_SAMPLE_PAGE_HEIGHT);
  EXPECT_EQ(kept->is_bitmap, 0);
  EXPECT_EQ(kept->EXQL_draw_in_context(nullptr), 1);
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 612, 792);
  cairo_t *context = cairo_create(surface);
  EXPECT_EQ(kept->EXQL_draw_in_context(context), 1);
  cairo_destroy(context);
  cairo_surface_flush(surface);
  const unsigned char *data = cairo_image_surface_get_data(surface);
  uint32_t opaque = 0;
  for (int i = 0; i < 612 * 792; ++i) opaque += data[i * 4 + 3] == 255;
  EXPECT_GT(opaque, 612u * 792u / 2);
  cairo_surface_destroy(surface);

  bool failed = false;
  helper->EXQL_provide_preview_for_file("http://x/y.zqibook", [&](EXQL_Preview_Reply *reply, const EXQL_Error *error) {
    failed = !reply && error && error->code == 4 && error->url == "http://x/y.zqibook";
  });
  EXPECT_TRUE(failed);
  bool completed = false;
  ZQ_Ref<EXQL_Preview_View_Controller> controller(
      static_cast<EXQL_Preview_View_Controller *>((new EXQL_Preview_View_Controller)->KOF_init()));
  controller->EXQL_prepare_preview_of_file("anything", [&](const EXQL_Error *error) { completed = !error; });
  EXPECT_TRUE(completed);
}

TEST_F(Zqqlt_Book, TheThumbnailerWritesAPngOfTheAskedSizeOrFailsWithoutAFile) {
  const std::string png = folder.file("thumb.png");
  std::string out, err;
  ASSERT_EQ(zqqlt_run("-s 128 file://" + book + " " + png, &out, &err), 0) << err;
  std::ifstream in(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQP_Bitmap bitmap;
  ASSERT_TRUE(ZQP_image_read(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), ZQP_IMAGE_PNG, &bitmap));
  EXPECT_EQ(bitmap.height, 128u);                              // the longer side
  EXPECT_EQ(bitmap.width, uint32_t(std::lround(128.0 * 612 / 792)));  // aspect kept

  const std::string missing_png = folder.file("missing.png");
  EXPECT_EQ(zqqlt_run("-s 128 file://" + folder.file("missing.zqibook") + " " + missing_png, &out, &err), 4);
  EXPECT_NE(err.find("missing.zqibook"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(missing_png));
  // Nor a temporary file beside it.
  for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
    EXPECT_EQ(entry.path().filename().string().rfind("missing.png", 0), std::string::npos) << entry.path();

  // An output that cannot be written: status 1, its reason on standard
  // error, nothing left in the folder.
  EXPECT_EQ(zqqlt_run("-s 64 " + book + " " + folder.file("absent/thumb.png"), &out, &err), 1);
  EXPECT_NE(err.find("absent/thumb.png"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(folder.file("absent")));

  // Asked for, the usage goes to standard output with status 0; a bad
  // command line puts a line saying what is wrong and then the usage on
  // standard error with status 2.
  struct Case {
    std::string arguments;
    int status;
    bool usage_out;
    const char *reason;  // nullptr: no usage on standard error
  } cases[] = {{"", 2, false, "nothing to do"},
               {"-s 0 a b", 2, false, "the size \"0\" is not a whole number of pixels from 1 to 4096"},
               {"-s 12x a b", 2, false, "the size \"12x\" is not a whole number of pixels from 1 to 4096"},
               {"-s 4097 a b", 2, false, "the size \"4097\" is not a whole number of pixels from 1 to 4096"},
               {"-s 128 only-one", 2, false, "-s takes SIZE, INPUT and OUTPUT"},
               {"--attributes", 2, false, "--attributes takes INPUT alone"},
               {"--attributes http://x/y.zqibook", 4, false, nullptr},
               {"--help", 0, true, nullptr},
               {"-h", 0, true, nullptr},
               {"--help extra", 2, false, "--help takes nothing after it"},
               {"--size 64 a b", 2, false, "unknown option \"--size\""},
               {"in.zqibook out.png", 2, false, "-s SIZE (or --attributes) must come before \"in.zqibook\""}};
  for (const Case &c : cases) {
    EXPECT_EQ(zqqlt_run(c.arguments, &out, &err), c.status) << c.arguments;
    EXPECT_EQ(out.find("usage: zentrac-thumbnailer [--time-limit SECONDS] -s SIZE INPUT OUTPUT") == 0, c.usage_out) << c.arguments << ": " << out;
    if (c.reason) {
      EXPECT_EQ(err, std::string("zentrac-thumbnailer: ") + c.reason + "\nusage: zentrac-thumbnailer [--time-limit SECONDS] -s SIZE INPUT OUTPUT\n"
                     "       zentrac-thumbnailer [--time-limit SECONDS] --attributes INPUT\n"
                     "       zentrac-thumbnailer --help\n") << c.arguments;
    } else {
      EXPECT_EQ(err.find("usage:"), std::string::npos) << c.arguments << ": " << err;
    }
  }
  // A path that names no book is refused in one line naming it and why,
  // before anything of it is read.
  std::ofstream(folder.file("data.csv")) << "a,b\n1,2\n";
  std::filesystem::create_directories(folder.file("plain"));
  const struct {
    std::string path, why;
  } refusals[] = {
      {folder.file("data.csv"), "it is a file, not a book (a book is a folder such as \"report.zqibook\")"},
      {folder.file("plain"), "the folder is not a book (it has no readable \"format\" file)"},
      {folder.file("nothing.zqibook"), "there is no file or folder at that path"},
  };
  for (const auto &r : refusals)
    for (const std::string &form : {"-s 64 " + r.path + " " + folder.file("r.png"), "--attributes " + r.path}) {
      EXPECT_EQ(zqqlt_run(form, &out, &err), 4) << form;
      EXPECT_EQ(err, "zentrac-thumbnailer: cannot read the book " + r.path + ": " + r.why + "\n") << form;
    }
  // The help names every exit status the program's description gives.
  ASSERT_EQ(zqqlt_run("--help", &out, &err), 0);
  for (const char *status : {"0 done", "1 the output cannot be written", "2 a bad command line",
                             "4 the book cannot be read", "5 the time limit was reached"})
    EXPECT_NE(out.find(status), std::string::npos) << status << "\n" << out;
}

// A book holding a FIFO (which would block whoever opens it), or a page
// folder or file that links out of the book, is refused whole: status 4
// naming the book, no PNG, and the program ends (a FIFO never makes it
// wait for its time limit, status 5). The time limit's own argument is
// checked like the size.
TEST_F(Zqqlt_Book, TheThumbnailerRefusesABookWithAFifoOrALinkOutWithinItsTimeLimit) {
  namespace fs = std::filesystem;
  const std::string outside = folder.file("outside");
  fs::create_directories(outside);
  fs::copy(book + "/page1.page", outside + "/page1.page", fs::copy_options::recursive);
  struct Case {
    const char *name;
    std::function<void(const std::string &)> spoil;
  } cases[] = {
      {"a FIFO beside the pages", [](const std::string &b) { ASSERT_EQ(mkfifo((b + "/notes").c_str(), 0600), 0); }},
      {"a FIFO as the format file",
       [](const std::string &b) {
         fs::remove(b + "/format");
         ASSERT_EQ(mkfifo((b + "/format").c_str(), 0600), 0);
       }},
      {"a FIFO as the page's record",
       [](const std::string &b) {
         fs::remove(b + "/page1.page/page.zqidefinition");
         ASSERT_EQ(mkfifo((b + "/page1.page/page.zqidefinition").c_str(), 0600), 0);
       }},
      {"a page folder that links out",
       [&](const std::string &b) {
         fs::remove_all(b + "/page1.page");
         fs::create_directory_symlink(outside + "/page1.page", b + "/page1.page");
       }},
      {"a file that links out",
       [&](const std::string &b) {
         std::ofstream(outside + "/secret") << "secret";
         fs::create_symlink(outside + "/secret", b + "/page1.page/secret");
       }},
  };
  for (const Case &c : cases) {
    const std::string spoiled = folder.file(std::string("spoiled_") + std::to_string(&c - cases) + ".zqibook");
    fs::copy(book, spoiled, fs::copy_options::recursive);
    c.spoil(spoiled);
    const std::string png = spoiled + ".png";
    std::string out, err;
    EXPECT_EQ(zqqlt_run("--time-limit 30 -s 64 " + spoiled + " " + png, &out, &err), 4) << c.name << ": " << err;
    EXPECT_NE(err.find(spoiled), std::string::npos) << c.name << ": " << err;
    EXPECT_FALSE(fs::exists(png)) << c.name;
    EXPECT_EQ(zqqlt_run("--time-limit 30 --attributes " + spoiled, &out, &err), 4) << c.name << ": " << err;
    EXPECT_EQ(out, "") << c.name;
  }
  // The same book unspoiled, under a time limit, is drawn.
  std::string out, err;
  EXPECT_EQ(zqqlt_run("--time-limit 30 -s 64 " + book + " " + folder.file("kept.png"), &out, &err), 0) << err;
  struct Arguments {
    std::string text;
    int status;
  } arguments[] = {{"--time-limit", 2},
                   {"--time-limit 0 -s 64 a b", 2},
                   {"--time-limit 3601 -s 64 a b", 2},
                   {"--time-limit 2x -s 64 a b", 2},
                   {"--time-limit -s 64 a b", 2},
                   {"--time-limit 5 --time-limit 5 -s 64 a b", 2}};
  for (const Arguments &a : arguments) EXPECT_EQ(zqqlt_run(a.text, nullptr, nullptr), a.status) << a.text;
}

// A book of six 4096 x 4096 pictures is drawn within the default time
// limit and with little more memory than a book without them: every
// picture is decoded at the thumbnail's resolution, never whole, and shows
// there with its own colours.
TEST_F(Zqqlt_Book, TheThumbnailerDrawsLargePicturesAtTheThumbnailsResolution) {
  const std::string pictures = folder.file("pictures.zqibook");
  ASSERT_TRUE(hk_test_write_six_picture_book(folder.file("pictures_scratch.zqibook"), pictures));
  double plain_peak = 0, pictures_peak = 0;
  const std::vector<std::string> limit =
      k_measured_build ? std::vector<std::string>{} : std::vector<std::string>{"--time-limit", "120"};
  auto words = [&](const std::string &from, const std::string &to) {
    std::vector<std::string> all = limit;
    for (const char *word : {"-s", "256"}) all.push_back(word);
    all.push_back(from);
    all.push_back(to);
    return all;
  };
  ASSERT_EQ(zqqlt_run_measured(words(book, folder.file("plain.png")), &plain_peak), 0);
  const std::string png = folder.file("pictures.png");
  ASSERT_EQ(zqqlt_run_measured(words(pictures, png), &pictures_peak), 0);
  std::printf("thumbnailer peak: %.0f MiB for the sample book, %.0f MiB with six 4096 x 4096 pictures\n", plain_peak,
              pictures_peak);
  // One picture's whole pixels are 64 MiB.
  if (plain_peak > 0 && pictures_peak > 0) { EXPECT_LT(pictures_peak - plain_peak, 32.0); }
  std::ifstream in(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQP_Bitmap bitmap;
  ASSERT_TRUE(ZQP_image_read(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), ZQP_IMAGE_PNG, &bitmap));
  ASSERT_EQ(bitmap.height, 256u);
  // The first picture's box (60, 80) to (260, 230) in page units, the
  // page's rows from the bottom: near its left edge the gradient's green
  // is low, near its right edge high; its blue is the band's inverse.
  const double scale = 256.0 / 792;
  auto at = [&](double x, double y) {
    const uint32_t px = uint32_t(x * scale), py = uint32_t((792 - y) * scale);
    return bitmap.pixels.data() + (size_t(py) * bitmap.width + px) * 4;
  };
  const uint8_t *left = at(80, 150), *right = at(240, 150);
  EXPECT_LT(left[1], 60) << int(left[0]) << "," << int(left[1]) << "," << int(left[2]);
  EXPECT_GT(right[1], 190) << int(right[0]) << "," << int(right[1]) << "," << int(right[2]);
}

TEST_F(Zqqlt_Book, TheThumbnailerPrintsTheIndexAttributesWithEscapedLineFeeds) {
  describe("Two\nLines", "A note");
  std::string out, err;
  ASSERT_EQ(zqqlt_run("--attributes " + book, &out, &err), 0) << err;
  EXPECT_NE(out.find("page_width: 612\n"), std::string::npos) << out;
  EXPECT_NE(out.find("page_height: 792\n"), std::string::npos) << out;
  EXPECT_NE(out.find("title: Two\\nLines\n"), std::string::npos) << out;
  EXPECT_NE(out.find("headline: Two\\nLines\n"), std::string::npos) << out;
  EXPECT_NE(out.find("content_description: A note\n"), std::string::npos) << out;
}

TEST_F(Zqqlt_Book, TheThumbnailerEntryParsesAndItsExecLineRuns) {
  GKeyFile *entry = g_key_file_new();
  GError *error = nullptr;
  ASSERT_TRUE(g_key_file_load_from_file(entry, ZQQL_THUMBNAILER_ENTRY, G_KEY_FILE_NONE, &error))
      << (error ? error->message : "");
  gchar *try_exec = g_key_file_get_string(entry, "Thumbnailer Entry", "TryExec", nullptr);
  gchar *exec = g_key_file_get_string(entry, "Thumbnailer Entry", "Exec", nullptr);
  gchar *types = g_key_file_get_string(entry, "Thumbnailer Entry", "MimeType", nullptr);
  ASSERT_NE(try_exec, nullptr);
  ASSERT_NE(exec, nullptr);
  ASSERT_NE(types, nullptr);
  EXPECT_STREQ(try_exec, "zentrac-thumbnailer");
  EXPECT_NE(std::string(types).find("application/x-zentrac-book"), std::string::npos);
  // The file manager's substitutions, the program found as TryExec names it.
  const std::string png = folder.file("from_entry.png");
  std::string line = exec;
  auto put = [&line](const std::string &code, const std::string &value) {
    const size_t at = line.find(code);
    ASSERT_NE(at, std::string::npos) << code;
    line.replace(at, code.size(), value);
  };
  put("%s", "128");
  put("%u", "file://" + book);
  put("%o", png);
  ASSERT_EQ(line.rfind(try_exec, 0), 0u) << line;
  line.replace(0, std::strlen(try_exec), ZQQL_THUMBNAILER);
  g_free(try_exec);
  g_free(exec);
  g_free(types);
  g_key_file_free(entry);
  const int status = std::system(line.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << line;
  std::ifstream in(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQP_Bitmap bitmap;
  ASSERT_TRUE(ZQP_image_read(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), ZQP_IMAGE_PNG, &bitmap));
  EXPECT_EQ(std::max(bitmap.width, bitmap.height), 128u);
}

// The names the index reads the page layer's texts and the document's page
// count by answer what the layer and the document hold.
TEST_F(Zqqlt_Book, TheIndexTextsAndPageCountAnswerByTheirNames) {
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  ZQ_Ref<HK_Graphic_Document> document(dynamic_cast<HK_Graphic_Document *>(
      KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
  ASSERT_NE(document.get(), nullptr);
  KOT_Page_Layer *page = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget())->get_KOT_page_layer();
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Readings"));
  ZQ_Ref<KOF_Widestring> description((new KOF_Widestring)->KOF_init_from_utf8("Week 12"));
  page->set_KOT_view_title(title.get());
  page->set_KOT_view_description(description.get());
  const struct {
    const char *name;
    KOF_Widestring *expected;
  } texts[] = {{"get_KOT_document_title", page->get_KOT_view_title()},
               {"get_KOT_document_description", page->get_KOT_view_description()}};
  for (const auto &c : texts) {
    ZQ_Root *answer = nullptr;
    ASSERT_TRUE(page->KOF_perform_selector_with_arguments(KOF_selector_from_name(c.name), "@", nullptr, &answer))
        << c.name;
    EXPECT_EQ(answer, c.expected) << c.name;
  }
  EXPECT_NE(page->get_KOT_view_title(), page->get_KOT_view_description());
  uint32_t count = 0;
  ASSERT_TRUE(document->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_page_count"), "I", nullptr, &count));
  EXPECT_EQ(count, document->get_KOTN_highest_page_number());
  EXPECT_EQ(count, 1u);
}
