// The image kind: the picture stretched over its box, pictures read from
// the link's bytes or its file (kept inside the book; outside files only
// when they are pictures), the missing-image line, the archive and the
// creation tool's default picture.
#include "engine/kinds/hk_image.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_bytes.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace image_kind_test {

// Records the pictures drawn.
class Picture_Recorder : public HK_Recording_Context {
 public:
  int pictures = 0;
  KOT_Affine last = {};
  KOT_Float_Point last_size = {};
  // Counts the call and keeps the size and transform of the latest one only. The call is not
  // passed on to the base recorder, so pictures show up in these fields and not in the recorded
  // call text.
  void KOT_draw_image_data_type_operation_size_alpha_transform(ZQ_Root *, uint32_t, uint32_t, KOT_Float_Point size,
                                                               float, KOT_Affine transform) override {
    ++pictures;
    last = transform;
    last_size = size;
  }
};

// PNG bytes of a w x h picture.
std::string png_of(int w, int h) {
  cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  std::string out;
  // Cairo hands over the PNG in pieces, so the callback appends each piece to the string that
  // arrives as the closure. The lambda captures nothing because cairo takes a plain function
  // pointer. Nothing is painted on the surface, since the tests only care about the picture's
  // size.
  cairo_surface_write_to_png_stream(
      s,
      [](void *closure, const unsigned char *data, unsigned int length) {
        static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  cairo_surface_destroy(s);
  return out;
}

// Returns a new object that the caller owns; the stretching test wraps it in a ZQ_Ref at once.
KOF_Bytes *bytes_of(const std::string &data) {
  auto *b = (new KOF_Bytes)->KOF_init_with_capacity(static_cast<uint32_t>(data.size()));
  for (char c : data) KOF_bytes_append(b, static_cast<uint8_t>(c));
  return b;
}

// The stream is a temporary, so the file is flushed and closed before the function returns and can
// be read straight away. Binary mode keeps PNG bytes free of newline translation.
void write_file(const std::string &path, const std::string &data) { std::ofstream(path, std::ios::binary) << data; }

struct Image_Scene {
  // Declared before the graphic so that it is destroyed after it: the draw part is given this
  // mapping as a raw pointer.
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_Graphic_Master> g{nullptr};

  Image_Scene() {
    // Equal data and view rectangles make the mapping an identity, so a frame corner at (20, 30)
    // is also expected at (20, 30) in the drawing transform. The maps are updated once both
    // rectangles are in place.
    mapping->HK_set_data_rect({{0, 0}, {300, 300}});
    mapping->HK_set_view_rect({{0, 0}, {300, 300}});
    mapping->HK_update_maps();
    KOT_set_run_mode(1);
    g.reset(HK_Image::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    draw()->coordinate_mapping = mapping.get();
    // With this flag off, the draw part does the drawing itself instead of handing it to the edit
    // part. The cached picture test puts in an edit part with the flag on.
    g->edit_part->does_draw_through_edit_part = 0;
  }
  HK_Image_Source *source() const { return static_cast<HK_Image_Source *>(g->source_part); }
  HK_Image_Draw *draw() const { return static_cast<HK_Image_Draw *>(g->draw_part); }
  // A link to `target` (absolute or relative) resolving through `owner`.
  void link_to(const std::string &target, bool absolute, KOT_Link_Owner *owner) {
    ZQ_Ref<KOF_String> t(key(target.c_str()));
    auto *link = (new KOT_Document_Link)->KOTN_init_with_owner_document(nullptr, owner);
    if (absolute) link->set_KOTN_absolute_target(t.get());
    else link->set_KOTN_relative_target(t.get());
    source()->set_HK_image_link(link);
  }
  // Each call draws into a fresh recorder, so the counts belong to that single draw. Culling is
  // switched off before drawing so that no graphic is skipped.
  ZQ_Ref<Picture_Recorder> drawn() {
    ZQ_Ref<Picture_Recorder> c(new Picture_Recorder);
    c->KOF_init();
    c->culling = 0;
    draw()->HK_draw_in_context(c.get());
    return c;
  }
};

// The path is the target as the link states it, not the resolved one: the relative case expects
// "../../x.png" in the message. The text is compared exactly, including the final newline.
std::string missing_line(const std::string &path) {
  return "The image at the path: " + path + " was not found on the file system.\n";
}

}  // namespace image_kind_test

using namespace image_kind_test;

TEST(ImageKind, PictureIsStretchedOverTheBox) {
  Image_Scene s;
  // The target does not exist, so a successful reload shows that the picture came from the bytes
  // stored in the link.
  s.link_to("/nowhere/picture.png", true, nullptr);
  ZQ_Ref<KOF_Bytes> png(bytes_of(png_of(200, 100)));
  s.source()->image_link->set_KOTN_link_data(png.get());
  ASSERT_EQ(s.draw()->HK_reload_image_from_link(), 1);
  EXPECT_DOUBLE_EQ(s.draw()->image_size.x, 200);
  EXPECT_DOUBLE_EQ(s.draw()->image_size.y, 100);
  // The box is 100 by 100 and the picture 200 by 100, so the expected scales are 100/200 = 0.5
  // across and 100/100 = 1.0 up, with the box corner (20, 30) as translation. The frame is set on
  // the source part and has to be pulled into the draw part before drawing.
  s.source()->HK_set_frame(KOT_Rectangle{{20, 30}, {120, 130}});
  s.draw()->HK_pull_source_data();
  ZQ_Ref<Picture_Recorder> c = s.drawn();
  ASSERT_EQ(c->pictures, 1);
  EXPECT_DOUBLE_EQ(c->last.a11, 0.5);
  EXPECT_DOUBLE_EQ(c->last.a22, 1.0);
  EXPECT_DOUBLE_EQ(c->last.tx, 20);
  EXPECT_DOUBLE_EQ(c->last.ty, 30);
  EXPECT_EQ(c->last_size.x, 200.0f);
  // The picture goes over the fill.
  s.draw()->attributes->fill_mode = 1;
  ZQ_Ref<Picture_Recorder> filled = s.drawn();
  EXPECT_NE(KOF_text(filled->get_HK_recorded_calls()).find("fill"), std::string::npos);
  EXPECT_EQ(filled->pictures, 1);
}

TEST(ImageKind, LinksReadOnlyPicturesAndStayInTheBook) {
  ZQ_Temporary_Folder root("hk_image");
  std::filesystem::create_directories(root.file("a/book"));
  // This file lies two levels above the book, exactly where "../../x.png" leads. That case
  // therefore fails because the link leaves the book, not because the file is absent, and the last
  // case shows the same file through its absolute path.
  write_file(root.file("x.png"), png_of(4, 4));
  write_file(root.file("a/book/inside.png"), png_of(8, 6));
  write_file(root.file("notes.txt"), "not a picture");
  ZQ_Ref<KOT_Document_Folder> folder((new KOT_Document_Folder)->KOF_init());
  ZQ_Ref<KOF_String> book(key(root.file("a/book").c_str()));
  folder->KOTN_set_book_path(book.get());
  ZQ_Ref<KOT_Link_Owner> owner(new KOT_Link_Owner);
  owner->KOF_init();
  owner->set_KOTN_document_folder(folder.get());
  struct Case {
    std::string target;
    bool absolute;
    bool shown;
    std::string printed;
  } cases[] = {
      {"inside.png", false, true, ""},
      {"../../x.png", false, false, missing_line("../../x.png")},
      {root.file("notes.txt"), true, false, missing_line(root.file("notes.txt"))},
      {root.file("gone.png"), true, false, missing_line(root.file("gone.png"))},
      {root.file("x.png"), true, true, ""},
  };
  for (const Case &k : cases) {
    Image_Scene s;
    s.link_to(k.target, k.absolute, owner.get());
    // One folder serves all the cases, so it is put back to the book before each load and no case
    // depends on the one before it.
    folder->KOTN_reset_to_book();
    uint8_t shown = 0;
    // The reload runs inside the capture so that its message can be compared; the result comes out
    // through the captured reference.
    const std::string printed = stderr_of([&] { shown = s.draw()->HK_reload_image_from_link(); });
    EXPECT_EQ(shown, k.shown ? 1 : 0) << k.target;
    EXPECT_EQ(printed, k.printed) << k.target;
    EXPECT_EQ(s.drawn()->pictures, k.shown ? 1 : 0) << k.target;
    // A picture read from a file travels in the link from then on.
    if (k.shown) {
      EXPECT_NE(s.source()->image_link->get_KOTN_link_data(), nullptr);
    }
  }
}

TEST(ImageKind, ArchiveCarriesThePictureBytes) {
  ZQ_Temporary_Folder root("hk_image_archive");
  write_file(root.file("p.png"), png_of(30, 20));
  Image_Scene s;
  s.link_to(root.file("p.png"), true, nullptr);
  ASSERT_EQ(s.draw()->HK_reload_image_from_link(), 1);
  s.draw()->image_alpha = 0.5f;
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  coder->KOT_encode_root_object(s.g.get());
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init());
  archive->KOF_copy_contents_of(coder->get_KOT_encoding());
  std::filesystem::remove(root.file("p.png"));  // the bytes travel with the document

  Image_Scene back;
  ZQ_Ref<KOT_Binary_Dictionary_Coder> reader((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  // Pairs with the release of the decoded object below. Decoding fills the graphic passed in and
  // returns that same object, so the scene must still hold its own reference after the release.
  back.g->KOF_retain();
  ZQ_Root *decoded = reader->KOT_decode_root_object_from_string(back.g.get(), archive.get());
  ASSERT_EQ(decoded, back.g.get());
  decoded->KOF_release();
  // The image is expected right after decoding, with no reload call in between.
  ASSERT_NE(back.draw()->image, nullptr);
  EXPECT_DOUBLE_EQ(back.draw()->image_size.x, 30);
  EXPECT_FLOAT_EQ(back.draw()->image_alpha, 0.5f);
  EXPECT_EQ(back.draw()->composite_operation, 2u);
  EXPECT_EQ(back.drawn()->pictures, 1);
}

TEST(ImageKind, CreationToolShowsTheDefaultPicture) {
  // Climbs two levels from the test data folder: /r/tests/data would give /r/resources/Bundles.
  const std::string bundles =
      (std::filesystem::path(ZQ_TEST_DATA_DIR).parent_path().parent_path() / "resources" / "Bundles").string();
  // The characters are copied, so the saved value does not depend on the loader's string once the
  // directory is replaced. If no directory was set, the copy stays empty.
  ZQ_Ref<KOF_String> saved((new KOF_String)->KOF_init());
  if (KOF_String *old = KOT_Bundle_Loader::KOT_frameworks_directory())
    saved->KOF_copy_characters_length(old->characters, old->length);
  ZQ_Ref<KOF_String> root(key(bundles.c_str()));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  Fresh_Shared_Facility facility;  // its bundle loaders look in `bundles`
  KOT_set_run_mode(1);
  ZQ_Root *made = HK_Image_Edit::HK_new_graphic_of_kind_variant_parent(HK_Image::KOF_class_record(), 0, nullptr);
  // Restored before the first assertion, because a failing ASSERT returns from the test at once
  // and would leave the changed directory to later tests.
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved.get());
  // The cast gives null if the tool made nothing or something other than a graphic, which the next
  // assertion catches before the parts are used.
  ZQ_Ref<KOT_Graphic_Master> g(dynamic_cast<KOT_Graphic_Master *>(made));
  ASSERT_NE(g.get(), nullptr);
  auto *draw = static_cast<HK_Image_Draw *>(g->draw_part);
  ASSERT_NE(draw->image, nullptr);
  EXPECT_EQ(draw->image_data_type, 2u);
  EXPECT_GT(draw->image_size.x, 0);
  EXPECT_EQ(draw->attributes->fill_mode, 0u);
  EXPECT_EQ(draw->attributes->stroke_mode, 0u);
  EXPECT_EQ(g->edit_part->is_selected, 1);
}

namespace image_kind_test {

// An image edit part that counts the draws handed to it.
class Counting_Image_Edit : public HK_Image_Edit {
 public:
  int handed = 0;
  void HK_draw_in_context(ZQ_Root *context) override {
    ++handed;
    HK_Image_Edit::HK_draw_in_context(context);
  }
};

// Counts the cached images drawn.
class Cache_Recorder : public Picture_Recorder {
 public:
  int cached = 0;
  // Cached images arrive through a different call from ordinary pictures, so the two are counted
  // apart.
  void KOT_draw_image_kind_flag_size_rect(ZQ_Root *, uint32_t, uint8_t, KOT_Point, KOT_Rectangle) override {
    ++cached;
  }
};

}  // namespace image_kind_test

TEST(ImageKind, CachedPictureIsDrawnBeforeTheEditPartIsAsked) {
  Image_Scene s;
  auto *edit = new Counting_Image_Edit;
  edit->KOT_init_with_master(s.g.get());
  edit->does_draw_through_edit_part = 1;
  // The field is assigned directly, so the references are handled by hand: the new edit part takes
  // the old one's place in the graphic, and the old one is released after the swap.
  KOT_Graphic_Edit *old = s.g->edit_part;
  s.g->edit_part = edit;
  ZQ_RELEASE(old);
  s.source()->HK_set_frame(KOT_Rectangle{{20, 30}, {120, 130}});
  s.draw()->HK_pull_source_data();
  // A byte object with nothing appended is enough here, as the recorder ignores the content and
  // only counts the call.
  s.g->bounds_part->set_KOT_cached_image((new KOF_Bytes)->KOF_init_with_capacity(1));
  // The scene's own drawing helper is not used because this draw needs a recorder that counts
  // cached images and has drawing from caches switched on.
  ZQ_Ref<Cache_Recorder> c(new Cache_Recorder);
  c->KOF_init();
  c->culling = 0;
  c->draws_from_image_caches = 1;
  s.draw()->HK_draw_in_context(c.get());
  // The cached picture stands in for the graphic: the edit part is not
  // asked to draw it again.
  EXPECT_EQ(edit->handed, 0);
  EXPECT_EQ(c->cached, 1);
  EXPECT_EQ(c->pictures, 0);
}
