// The preview generator: the plug-in entry points (factory, query
// interface, reference counting, the registry's record), and the drawing
// of the sample graph book into a request's context next to the engine's
// own picture of the page, made in run mode 1 from the first graphic on;
// the quiet endings (missing book, a URL without
// a path, a path that does not fit).
#include "preview/quicklook/zqql_generator.h"

#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// A recording double for graphics: while it lives, every graphic class's
// factory is wrapped, and the run mode at the first graphic made is kept.
constexpr size_t k_zqqlt_factory_slots = 1024;
ZQ_Class *zqqlt_wrapped_classes[k_zqqlt_factory_slots];
ZQ_Factory zqqlt_original_factories[k_zqqlt_factory_slots];
// -1 means that no graphic has been made since the last recorder began.
std::atomic<int32_t> zqqlt_first_graphic_mode{-1};

// One function per slot: the slot number is part of the function itself, which is how a call
// without arguments finds its original factory.
template <size_t I>
ZQ_Root *zqqlt_recording_factory() {
  int32_t unset = -1;
  // The exchange succeeds only while the value is still -1, so the first graphic wins: modes 0, 1,
  // 1 seen in turn leave 0. The mode is read before the original factory runs.
  zqqlt_first_graphic_mode.compare_exchange_strong(unset, KOT_run_mode());
  return zqqlt_original_factories[I]();
}

// Turns the indices 0, 1, 2 and so on into a table whose entry i is the wrapper for slot i, so
// that a slot number known only at run time can pick its function.
template <size_t... I>
constexpr std::array<ZQ_Factory, sizeof...(I)> zqqlt_make_recording_factories(std::index_sequence<I...>) {
  return {&zqqlt_recording_factory<I>...};
}
constexpr auto zqqlt_recording_factories =
    zqqlt_make_recording_factories(std::make_index_sequence<k_zqqlt_factory_slots>{});

// Wraps on construction and puts the factories back on destruction, so its scope must enclose just
// the work being watched.
struct Zqqlt_First_Graphic_Recorder {
  // If no class has this name, base is null, visit wraps nothing, and the test's check on wrapped
  // fails.
  ZQ_Class *base = KOF_class_from_name("KOT_Graphic_Edit");
  size_t wrapped = 0;
  bool overflow = false;

  Zqqlt_First_Graphic_Recorder() {
    // Clears what an earlier recorder left. The destructor does not clear it, so the mode can
    // still be read once the recorder is gone.
    zqqlt_first_graphic_mode = -1;
    ZQ_for_each_class(&Zqqlt_First_Graphic_Recorder::visit, this);
  }
  ~Zqqlt_First_Graphic_Recorder() {
    for (size_t i = 0; i < wrapped; ++i) zqqlt_wrapped_classes[i]->factory = zqqlt_original_factories[i];
  }
  // A copy would put the factories back a second time, perhaps while a later recorder is using the
  // same slots.
  Zqqlt_First_Graphic_Recorder(const Zqqlt_First_Graphic_Recorder &) = delete;
  Zqqlt_First_Graphic_Recorder &operator=(const Zqqlt_First_Graphic_Recorder &) = delete;

  static void visit(ZQ_Class *cls, void *context) {
    auto *self = static_cast<Zqqlt_First_Graphic_Recorder *>(context);
    // A class without a factory is passed over, since its wrapper would have a null pointer to
    // call.
    if (!self->base || !cls->factory || !cls->KOF_is_subclass_of_class(self->base)) return;
    // With the slots used up, the class keeps its own factory and its graphics would go
    // unrecorded. The flag lets the test stop instead of trusting an incomplete recording.
    if (self->wrapped == k_zqqlt_factory_slots) {
      self->overflow = true;
      return;
    }
    zqqlt_wrapped_classes[self->wrapped] = cls;
    // The original is saved before the wrapper goes in, because the wrapper calls whatever this
    // slot holds.
    zqqlt_original_factories[self->wrapped] = cls->factory;
    cls->factory = zqqlt_recording_factories[self->wrapped];
    ++self->wrapped;
  }
};

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value; a
// bad text is reported and the test carries on.
ZQQL_UUID zqqlt_uuid(const char *text) {
  ZQQL_UUID uuid{};
  EXPECT_EQ(ZQQL_uuid_from_string(text, &uuid), 1) << text;
  return uuid;
}

struct Zqqlt_Url {
  ZQQL_URL *url;
  explicit Zqqlt_Url(const std::string &text) : url(ZQQL_url_create(text.c_str())) {}
  ~Zqqlt_Url() { ZQQL_url_release(url); }
};

// Owns the request for one test. The tests read the flushed image without releasing it, so the
// request has to outlive that reading.
struct Zqqlt_Request {
  ZQQL_Request *request = ZQQL_request_create();
  ~Zqqlt_Request() { ZQQL_request_release(request); }
};

}  // namespace

TEST(QuickLookGenerator, TheFactoryAndTheInterfaceCountReferencesAndRegisterOnce) {
  // The added and removed counts outlast any one instance, so they must start from zero for the
  // exact numbers below.
  ZQQL_plugin_registry_reset();
  const ZQQL_UUID factory = zqqlt_uuid(ZQQL_FACTORY_ID);
  EXPECT_EQ(QuickLookGeneratorPluginFactory(nullptr, nullptr), nullptr);
  const ZQQL_UUID other = zqqlt_uuid("00000000-0000-0000-0000-000000000001");
  EXPECT_EQ(QuickLookGeneratorPluginFactory(nullptr, &other), nullptr);
  const ZQQL_UUID type = zqqlt_uuid(ZQQL_GENERATOR_TYPE_ID);
  auto *instance = static_cast<ZQQL_Generator_Instance *>(QuickLookGeneratorPluginFactory(nullptr, &type));
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->reference_count, 1u);
  EXPECT_EQ(ZQQL_plugin_added_count(&factory), 1u);

  // Starts out non-null, so the null found after the refused query shows that the query cleared
  // it.
  void *out = instance;
  EXPECT_EQ(QuickLookGeneratorQueryInterface(instance, other, &out), ZQQL_E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // The entry points stay empty until the callbacks interface is asked for, and a refused query
  // takes no reference.
  EXPECT_EQ(instance->interface->GeneratePreviewForURL, nullptr);
  EXPECT_EQ(instance->reference_count, 1u);

  EXPECT_EQ(QuickLookGeneratorQueryInterface(instance, zqqlt_uuid(ZQQL_CALLBACKS_INTERFACE_ID), &out), ZQQL_S_OK);
  // The query hands back the same object with one more reference, so two releases are now owed:
  // the creator's and this one.
  EXPECT_EQ(out, instance);
  EXPECT_EQ(instance->reference_count, 2u);
  EXPECT_EQ(instance->interface->GeneratePreviewForURL, &GeneratePreviewForURL);
  EXPECT_EQ(instance->interface->GenerateThumbnailForURL, &GenerateThumbnailForURL);
  EXPECT_EQ(instance->interface->CancelPreviewGeneration, &CancelPreviewGeneration);
  EXPECT_EQ(instance->interface->CancelThumbnailGeneration, &CancelThumbnailGeneration);

  // From 2 to 1: the registration must last as long as any reference does.
  EXPECT_EQ(instance->interface->Release(instance), 1u);
  EXPECT_EQ(ZQQL_plugin_removed_count(&factory), 0u);
  // The last reference; the instance must not be touched after this line, so the remaining checks
  // ask the registry alone.
  EXPECT_EQ(instance->interface->Release(instance), 0u);  // deallocated
  EXPECT_EQ(ZQQL_plugin_added_count(&factory), 1u);
  EXPECT_EQ(ZQQL_plugin_removed_count(&factory), 1u);
}

TEST(QuickLookGenerator, UrlsGiveAFileSystemPathOnlyForLocalFilesAndNeverACutOne) {
  // The path is compared only where ok is 1. Escapes are decoded (%20 to a space), but a decoded
  // zero byte is refused, as it would end the path early. The last case is a slash plus
  // ZQQL_PATH_CAPACITY letters, too long for the buffer even before its terminator.
  struct Case {
    std::string url;
    int ok;
    std::string path;
  } cases[] = {
      {"file:///tmp/a%20b.zqibook", 1, "/tmp/a b.zqibook"},
      {"file://localhost/tmp/x.zqibook", 1, "/tmp/x.zqibook"},
      {"/tmp/plain.zqibook", 1, "/tmp/plain.zqibook"},
      {"http://x/y.zqibook", 0, ""},
      {"file://elsewhere/tmp/x.zqibook", 0, ""},
      {"file:///tmp/nul%00here", 0, ""},
      {"relative/path", 0, ""},
      {"/" + std::string(ZQQL_PATH_CAPACITY, 'a'), 0, ""},
  };
  for (const Case &c : cases) {
    Zqqlt_Url url(c.url);
    char buffer[ZQQL_PATH_CAPACITY];
    EXPECT_EQ(ZQQL_url_file_system_path(url.url, buffer, sizeof buffer), c.ok) << c.url.substr(0, 40);
    if (c.ok) {
      EXPECT_EQ(std::string(buffer), c.path);
    }
  }
}

// The sample book written into a temporary folder, with the facility, the
// logs and the run mode kept for the test and put back after it.
struct Zqqlt_Sample_Book_Scope {
  // The order of these members matters: each is built after those above it and destroyed before
  // them. The backstore needs the folder's path, book needs the folder, and written needs book.
  Shared_Facility_Scope shared;
  Quiet_Log quiet;
  Console_Reports reports;
  // Read before a test changes the mode. The destructor's body puts it back before any member is
  // destroyed.
  const int32_t mode = KOT_run_mode();
  ZQ_Temporary_Folder folder;
  Backstore_Folder backstore{folder.path()};
  const std::string book = folder.file("sample.zqibook");
  const bool written = [this] {
    ZQ_Ref<KOF_String> path(KOF_new_string(book));
    return HK_write_sample_book(path.get()) == 1;
  }();
  explicit Zqqlt_Sample_Book_Scope(const char *name) : folder(name) {}
  ~Zqqlt_Sample_Book_Scope() { KOT_set_run_mode(mode); }
};

TEST(QuickLookGenerator, ABookIsDrawnUnflippedAtItsPageSizeAsTheEngineDrawsIt) {
  Zqqlt_Sample_Book_Scope scope("zqql_preview");
  ASSERT_TRUE(scope.written);
  const std::string &book = scope.book;
  // Starting from 0 makes the 1 found later the work of the request and not a leftover.
  KOT_set_run_mode(0);

  Zqqlt_Request request;
  Zqqlt_Url url("file://" + book);
  {
    // The recorder lives only around the request, so the engine's own decoding further down runs
    // with the original factories.
    Zqqlt_First_Graphic_Recorder recorder;
    ASSERT_GT(recorder.wrapped, 0u);
    ASSERT_FALSE(recorder.overflow);
    // No image side is set on this request, so the picture is compared at the full page size
    // although 128 by 128 is passed here.
    EXPECT_EQ(GenerateThumbnailForURL(nullptr, request.request, url.url, nullptr, nullptr, 128, 128), 0);
  }
  EXPECT_EQ(KOT_run_mode(), 1);
  // The check above shows only the mode at the end; this one shows that it was already 1 before
  // any graphic was made.
  EXPECT_EQ(zqqlt_first_graphic_mode.load(), 1) << "the run mode when the first graphic was made";
  ASSERT_EQ(ZQQL_request_context_count(request.request), 1u);
  EXPECT_EQ(ZQQL_request_width(request.request), HK_SAMPLE_PAGE_WIDTH);
  EXPECT_EQ(ZQQL_request_height(request.request), HK_SAMPLE_PAGE_HEIGHT);
  ASSERT_EQ(ZQQL_request_flush_count(request.request), 1u);
  cairo_surface_t *image = ZQQL_request_flushed_image(request.request);
  ASSERT_NE(image, nullptr);

  // The engine's own PNG export of the page, decoded.
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  // The cast gives null both for a failed decoding and for a document of another kind.
  ZQ_Ref<HK_Graphic_Document> document(
      dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
  ASSERT_NE(document.get(), nullptr);
  ZQ_Ref<KOF_String> exported((new KOF_String)->KOF_init_with_capacity(1024));
  // PNG is lossless, so any difference found below comes from the drawing and not from the
  // encoding.
  ASSERT_EQ(HK_render_document_page(document.get(), document->KOTN_current_page_number(), HK_PAGE_OUTPUT_PNG,
                                    HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT, exported.get()),
            1);
  ZQP_Bitmap expected;
  ASSERT_TRUE(ZQP_image_read(reinterpret_cast<const uint8_t *>(exported->characters), exported->length, ZQP_IMAGE_PNG,
                             &expected));
  ASSERT_EQ(expected.width, HK_SAMPLE_PAGE_WIDTH);
  ASSERT_EQ(expected.height, HK_SAMPLE_PAGE_HEIGHT);
  // Cairo chooses the bytes per row, which may be more than width * 4, so rows are reached by
  // stride and not by width.
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char *data = cairo_image_surface_get_data(image);
  // Pixels off the export, comparing the drawn row y with the export's row
  // y (as drawn) or its mirror (as a flipped context would show it).
  uint32_t differing = 0, differing_mirrored = 0, inked = 0;
  // p is a whole 32-bit cairo pixel with red in bits 16 to 23, while e points at separate bytes in
  // red, green, blue order. A channel may differ by 8: 240 against 232 matches, 240 against 231 is
  // off.
  auto off = [](uint32_t p, const uint8_t *e) {
    const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
    return std::abs(r - e[0]) > 8 || std::abs(g - e[1]) > 8 || std::abs(b - e[2]) > 8;
  };
  for (uint32_t y = 0; y < expected.height; ++y)
    for (uint32_t x = 0; x < expected.width; ++x) {
      const uint32_t p = *reinterpret_cast<const uint32_t *>(data + size_t(y) * stride + size_t(x) * 4);
      differing += off(p, &expected.pixels[(size_t(y) * expected.width + x) * 4]);
      // Row 0 is held against the last row, row 1 against the one before it, and so on.
      differing_mirrored += off(p, &expected.pixels[(size_t(expected.height - 1 - y) * expected.width + x) * 4]);
      // White sums to 765 and does not count as ink; a grey of 200 sums to 600 and just misses, a
      // grey of 199 sums to 597 and counts.
      inked += (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) < 600;
    }
  // Half a percent of the page: an 800 by 600 page would allow fewer than 2400 pixels off.
  const uint32_t tolerance = expected.width * expected.height / 200;
  EXPECT_LT(differing, tolerance) << "pixels off the engine's export";
  // A page that looked the same upside down would pass the check above even if drawn flipped, so
  // over two percent of the pixels must differ from the mirror.
  EXPECT_GT(differing_mirrored, 4 * tolerance) << "the page must tell a flipped drawing from an unflipped one";
  // Two blank pictures would agree perfectly, so some ink is required too.
  EXPECT_GT(inked, 1000u) << "the page drew something";
}

// A thumbnail request: the page drawn at the thumbnail's own size (as the
// engine exports it at that size), the request still giving the page size.
TEST(QuickLookGenerator, ARequestWithAnImageSideDrawsThePageAtThatSize) {
  Zqqlt_Sample_Book_Scope scope("zqql_side");
  ASSERT_TRUE(scope.written);
  const std::string &book = scope.book;
  Zqqlt_Request request;
  Zqqlt_Url url("file://" + book);
  // This setting, absent from the test above, is what makes the picture smaller than the page.
  ZQQL_request_set_image_side(request.request, 128);
  EXPECT_EQ(GenerateThumbnailForURL(nullptr, request.request, url.url, nullptr, nullptr, 128, 128), 0);
  EXPECT_EQ(ZQQL_request_width(request.request), HK_SAMPLE_PAGE_WIDTH);
  EXPECT_EQ(ZQQL_request_height(request.request), HK_SAMPLE_PAGE_HEIGHT);
  cairo_surface_t *image = ZQQL_request_flushed_image(request.request);
  ASSERT_NE(image, nullptr);
  // The height takes the whole side and the width follows the page's proportions, rounded: a 600
  // by 800 page would give 96. This holds only for a page at least as tall as it is wide.
  const uint32_t width = uint32_t(std::lround(128.0 * HK_SAMPLE_PAGE_WIDTH / HK_SAMPLE_PAGE_HEIGHT));
  ASSERT_EQ(uint32_t(cairo_image_surface_get_width(image)), width);
  ASSERT_EQ(cairo_image_surface_get_height(image), 128);

  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  ZQ_Ref<HK_Graphic_Document> document(
      dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
  ASSERT_NE(document.get(), nullptr);
  ZQ_Ref<KOF_String> exported((new KOF_String)->KOF_init_with_capacity(1024));
  // The engine draws the page anew at the small size, so neither picture is a scaled copy of a
  // larger one.
  ASSERT_EQ(HK_render_document_page(document.get(), document->KOTN_current_page_number(), HK_PAGE_OUTPUT_PNG, width,
                                    128, exported.get()),
            1);
  ZQP_Bitmap expected, drawn;
  ASSERT_TRUE(ZQP_image_read(reinterpret_cast<const uint8_t *>(exported->characters), exported->length, ZQP_IMAGE_PNG,
                             &expected));
  // Brings the cairo surface into the same kind of bitmap as the decoded PNG, so both can be
  // walked with one index.
  ASSERT_TRUE(ZQP_pixel_surface_read(image, &drawn));
  // Equal sizes keep the loop's index within both pictures.
  ASSERT_EQ(drawn.pixels.size(), expected.pixels.size());
  uint32_t differing = 0;
  for (size_t i = 0; i < drawn.pixels.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int(drawn.pixels[i + c]) - int(expected.pixels[i + c])) > 8) {
        // Counts pixels and not channels: the first channel that is off settles it. The fourth
        // byte is not compared.
        ++differing;
        break;
      }
  // One pixel in a hundred, twice the share allowed at full size: a width of 96 gives a limit of
  // 122.
  EXPECT_LT(differing, width * 128 / 100) << "pixels off the engine's export at that size";
}

TEST(QuickLookGenerator, AMissingBookOrAUrlWithoutAPathDrawsNothingAndAnswersZero) {
  ZQ_Temporary_Folder folder("zqql_missing");
  // The first address gives a path with nothing there; the second gives no path at all.
  for (const std::string &text : {"file://" + folder.file("missing.zqibook"), std::string("http://x/y.zqibook")}) {
    Zqqlt_Request request;
    Zqqlt_Url url(text);
    // The answer is 0 here just as after a successful drawing, so only the counts below tell the
    // two apart.
    EXPECT_EQ(GeneratePreviewForURL(nullptr, request.request, url.url, nullptr, nullptr), 0);
    EXPECT_EQ(ZQQL_request_context_count(request.request), 0u) << text;
    EXPECT_EQ(ZQQL_request_flush_count(request.request), 0u) << text;
  }
}
