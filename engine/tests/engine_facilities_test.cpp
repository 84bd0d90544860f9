/*
 * Checks screen user facilities, the export and palette preferences behind them, palette decoding
 * and offscreen drawing against real toolkit objects. The EngineFacility tests share process-wide
 * state: the user defaults, two registered implementation classes and the run mode, which are
 * prepared before a test and reset after it. Most of them write defaults, make a facility of some
 * kind, and then read the preferences reached through its application companion. The
 * OffscreenLayer tests work without that fixture: one checks the arithmetic of a transform, the
 * other draws one rectangle by two routes and compares pixels.
 */
#include "engine/documents/hk_engine_preferences.h"
#include "engine/documents/hk_graphic_document_manager.h"
#include "engine/documents/hk_offscreen_layer.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/base/zq_scope_guard.h"
#include "toolkit/kit/kot_font.h"
#include "foundation/files/kof_user_defaults.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_image_export_converter.h"
#include "toolkit/model/parts/kot_palette_resolver.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace engine_facilities_test {

// The user defaults and home folders of this test process, fresh.
void private_folders() {
  // Being static, the folder is made on the first call and lasts until the process ends, so later
  // tests get the same paths again. A final argument of 1 makes setenv replace a value inherited
  // from the environment.
  static ZQ_Temporary_Folder folder("zqt-engine-facility");
  setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
  setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
  setenv("HOME", folder.path().c_str(), 1);
}

// Keys cleared before and after each fixture test. A test that stores a default under a key not
// listed here would leak it into the tests that follow.
const char *const k_engine_keys[] = {
    "export_representation_type", "export_color_space_type", "export_dpi", "export_compression_factor",
    "does_use_cursor_selector", "does_use_information_selector", "does_use_audio_commands", "is_programmer",
    "does_chart_tasks_standalone_inspector", "palette_color_names", "palette_colors",
};

// The run mode is saved by a member initializer, which runs before SetUp changes it.
struct EngineFacility : ::testing::Test {
  // Class records described on first use take the run mode of an
  // application with edit parts, as other tests of the process expect.
  int32_t saved_run_mode = KOT_run_mode();
  // The folders are redirected before the first use of the defaults here, so removing keys does
  // not act on the settings of the person running the tests. The classes are registered before a
  // test makes a facility, because the companion and document manager come from them.
  void SetUp() override {
    KOT_set_run_mode(1);
    private_folders();
    for (const char *key : k_engine_keys) defaults()->ZQ_remove_object_for_key(key);
    KOT_Application_Companion_Interface::set_KOT_implementation_class(HK_Engine_Edit_Companion::KOF_class_record());
    KOT_Document_Manager_Interface::set_KOT_implementation_class(HK_Graphic_Document_Manager::KOF_class_record());
  }
  // Runs even when an ASSERT ends a test early, so a stored key does not survive a failure. The
  // registered classes are reset to none, whereas the run mode returns to its saved value.
  void TearDown() override {
    for (const char *key : k_engine_keys) defaults()->ZQ_remove_object_for_key(key);
    KOT_Application_Companion_Interface::set_KOT_implementation_class(nullptr);
    KOT_Document_Manager_Interface::set_KOT_implementation_class(nullptr);
    KOT_set_run_mode(saved_run_mode);
  }
  static KOF_User_Defaults *defaults() { return KOF_User_Defaults::get_KOF_standard_defaults(); }
  // Kind 1 takes its export settings from the user defaults; kind 2 starts from fixed values
  // whatever is stored. Stored defaults must therefore be written before this call.
  static ZQ_Ref<HK_Screen_User_Facility> facility_of_kind(uint32_t kind) {
    return ZQ_Ref<HK_Screen_User_Facility>((new HK_Screen_User_Facility)->KOT_init_with_kind(kind));
  }
  // Gives null when the facility has no companion or its edit part is of another type, so callers
  // assert on the result first. No reference is taken here: keep the facility alive while using
  // the pointer.
  static HK_Engine_Preferences *preferences_of(KOT_User_Facility *facility) {
    auto *companion = dynamic_cast<KOT_Application_Companion *>(facility->get_KOT_application_companion());
    return companion ? dynamic_cast<HK_Engine_Preferences *>(companion->get_KOT_edit_part()) : nullptr;
  }
};

TEST_F(EngineFacility, SharedScreenFacilityHasCompanionOnlyWithARegisteredClass) {
  // A shared facility an earlier test made is set aside (forgotten, not
  // released: what holds it keeps it), so that this one is made here; its
  // font cover is the default again afterwards.
  KOT_User_Facility *before = KOT_User_Facility::get_KOT_shared_user_facility();
  if (before) KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_FORGET_SHARED);
  // Acts only if there was an earlier facility and no default cover is left at the end. The
  // earlier facility does not become the shared one again; only its font cover is put back.
  ZQ_Scope_Guard restore_cover([before] {
    if (before && !KOT_Font_Cover::get_KOT_default_cover()) KOT_Font_Cover::set_KOT_default_cover(before->font_cover);
  });
  for (bool registered : {true, false}) {
    SCOPED_TRACE(registered);
    KOT_Application_Companion_Interface::set_KOT_implementation_class(
        registered ? HK_Engine_Edit_Companion::KOF_class_record() : nullptr);
    // Held for one pass only. Releasing it at the end of the pass leaves no shared facility, so
    // the second pass makes a new one under the changed registration instead of finding the first.
    ZQ_Ref<KOT_User_Facility> shared(KOT_User_Facility::KOT_shared_user_facility_of_class_kind(
        HK_Screen_User_Facility::KOF_class_record(), 1));
    ASSERT_TRUE(shared->KOF_is_kind_of_class(HK_Screen_User_Facility::KOF_class_record()));
    EXPECT_EQ(KOT_User_Facility::get_KOT_shared_user_facility(), shared.get());
    EXPECT_EQ(static_cast<HK_Screen_User_Facility *>(shared.get())->get_HK_device_kind(), 1u);
    EXPECT_EQ(shared->get_KOF_system_type(), 1u);
    EXPECT_EQ(shared->get_KOT_agent_type(), 0u);
    EXPECT_NE(shared->get_KOT_event_loop(), nullptr);
    EXPECT_NE(shared->get_KOT_client_traits(), nullptr);
    EXPECT_NE(shared->get_KOT_prototype_document_manager(), nullptr);
    EXPECT_NE(dynamic_cast<HK_Graphic_Document_Manager *>(shared->get_KOT_document_manager()), nullptr);
    // Both sides are the one document manager, seen through its document maker base; the cast is
    // needed to compare them as the same type.
    EXPECT_EQ(shared->get_KOT_graphic_document_manager(),
              dynamic_cast<KOT_Definition_Document_Maker *>(shared->get_KOT_document_manager()));
    // These three follow the companion class: preferences, companion and native cursor set are
    // present when it is registered and missing when it is not. The document manager above is
    // there in both passes, since its class stays registered.
    EXPECT_EQ(preferences_of(shared.get()) != nullptr, registered);
    EXPECT_EQ(shared->get_KOT_application_companion() != nullptr, registered);
    EXPECT_EQ(dynamic_cast<KOT_Native_Cursor_Set *>(shared->get_KOT_cursor_set()) != nullptr, registered);
  }
  EXPECT_EQ(KOT_User_Facility::get_KOT_shared_user_facility(), nullptr);
}

TEST_F(EngineFacility, DesktopServicesUseTheSharedCopyServiceAndThePointerInTheViewsWindow) {
  ZQ_Ref<HK_Screen_User_Facility> facility = facility_of_kind(1);
  EXPECT_EQ(facility->get_KOT_copy_service(), KOT_Copy_Service::get_KOT_general_copy_service());
  ZQ_Ref<KOI_Window> window((new KOI_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      {{0, 0}, {100, 100}}, 1, 2, 0));
  // Never added to a window, which gives the case of a view without one.
  ZQ_Ref<KOI_View> loose((new KOI_View)->KOI_init_with_frame({{0, 0}, {10, 10}}));
  KOT_Event_Record::KOT_set_last_mouse_location({12, 34});
  // A view in a window yields that window and the last mouse location, (12, 34). A loose view
  // yields no window and the location (0, 0).
  struct Case {
    KOI_View *view;
    ZQ_Root *window;
    KOT_Point location;
  } cases[] = {{window->get_KOI_content_view(), window.get(), {12, 34}}, {loose.get(), nullptr, {0, 0}}};
  for (const Case &c : cases) {
    ZQ_Ref<KOT_Event_Record> record((new KOT_Event_Record)->KOF_init());
    record->set_KOT_view(c.view);
    // A location neither case expects, so a call that left the record untouched would fail both.
    record->set_KOT_location({99, 99});
    facility->KOT_mouse_location_in_window_of(record.get());
    EXPECT_EQ(record->get_KOTN_window(), c.window);
    EXPECT_EQ(record->get_KOT_location().x, c.location.x);
    EXPECT_EQ(record->get_KOT_location().y, c.location.y);
  }
}

TEST_F(EngineFacility, PrototypesAreMadeOncePerClassAndVariant) {
  ZQ_Ref<HK_Screen_User_Facility> facility = facility_of_kind(1);
  // Asked first, while no prototype exists, so that the next check can show a refused variant does
  // not create the hidden document either. Variant 31 is accepted below, which puts the limit
  // between 31 and 32.
  EXPECT_EQ(facility->KOT_prototype_for_class_variant(HK_Circle::KOF_class_record(), 32), nullptr);
  EXPECT_EQ(facility->prototype_document, nullptr) << "variant 32 makes nothing";
  ZQ_Root *first = facility->KOT_prototype_for_class_variant(HK_Circle::KOF_class_record(), 31);
  ASSERT_NE(first, nullptr);
  ZQ_Root *document = facility->prototype_document;
  // The tool lookup returns the very object made above, so both calls must share one store of
  // prototypes.
  EXPECT_EQ(facility->KOT_tool_prototype_for_variant(HK_Circle::KOF_class_record(), 31), first);
  ZQ_Root *other = facility->KOT_prototype_for_class_variant(HK_Circle::KOF_class_record(), 0);
  EXPECT_NE(other, nullptr);
  EXPECT_NE(other, first);
  EXPECT_EQ(facility->prototype_document, document) << "the hidden document is made once";
  auto *master = dynamic_cast<KOT_Graphic_Master *>(first);
  ASSERT_NE(master, nullptr);
  // The edit part is optional here; the prototype mark is checked only when there is one.
  if (master->edit_part) {
    EXPECT_EQ(master->edit_part->get_KOT_is_prototype(), 1u);
  }
  EXPECT_NE(document, nullptr);
}

TEST_F(EngineFacility, ExportSettingsFromTheDefaultsKeepOnlyAcceptedValues) {
  // Each row stores one setting and expects the other at its fallback. 1200 is kept, while 1201
  // and 0 both fall back to 600; color space 2 is kept, while 3 falls back to 0.
  struct Case {
    const char *key;
    int64_t value;
    uint32_t dpi, color_space;
  } cases[] = {
      {"export_dpi", 1200, 1200, 0},
      {"export_dpi", 1201, 600, 0},
      {"export_dpi", 0, 600, 0},
      {"export_color_space_type", 2, 600, 2},
      {"export_color_space_type", 3, 600, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
    defaults()->ZQ_set_integer_for_key(c.value, c.key);
    // Made anew for each row after the value is stored, because the settings are read while the
    // facility is being set up.
    ZQ_Ref<HK_Screen_User_Facility> facility = facility_of_kind(1);
    HK_Engine_Preferences *preferences = preferences_of(facility.get());
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(preferences->get_HK_export_dpi(), c.dpi);
    EXPECT_EQ(preferences->get_HK_export_color_space_type(), c.color_space);
    defaults()->ZQ_remove_object_for_key(c.key);
  }
}

TEST_F(EngineFacility, AppliedExportSettingsReachTheConverterAndTheDefaults) {
  ZQ_Ref<HK_Screen_User_Facility> facility = facility_of_kind(1);
  HK_Engine_Preferences *preferences = preferences_of(facility.get());
  ASSERT_NE(preferences, nullptr);
  // Fetched once and kept through both applies, so the checks also show that this same converter
  // is updated in place.
  auto *converter = dynamic_cast<KOT_Image_Export_Converter *>(preferences->HK_export_converter());
  ASSERT_NE(converter, nullptr);
  preferences->set_HK_export_dpi(300);
  // Passes the resolution on to the converter and also stores it, unlike the general apply further
  // down, after which the defaults still hold 300 while the converter has 72.
  preferences->HK_apply_export_dpi();
  EXPECT_EQ(converter->get_KOT_resolution(), 300.0);
  ZQ_Ref<KOF_String> key(KOF_new_string("export_dpi"));
  EXPECT_EQ(defaults()->KOF_integer_for_key(key.get()), 300);
  preferences->set_HK_export_dpi(72);
  preferences->KOT_apply_preferences();  // applies without storing
  EXPECT_EQ(defaults()->KOF_integer_for_key(key.get()), 300);
  EXPECT_EQ(converter->get_KOT_resolution(), 72.0);
}

TEST_F(EngineFacility, ServerFacilityStartsTheSwitchesOffAndReadsNoDefaults) {
  // Differs from the expected 600, so that reading the stored value would show up.
  defaults()->ZQ_set_integer_for_key(1000, "export_dpi");
  ZQ_Ref<HK_Screen_User_Facility> facility = facility_of_kind(2);
  HK_Engine_Preferences *preferences = preferences_of(facility.get());
  ASSERT_NE(preferences, nullptr);
  EXPECT_EQ(preferences->get_HK_does_use_cursor_selector(), 0);
  EXPECT_EQ(preferences->get_HK_does_use_information_selector(), 0);
  EXPECT_EQ(preferences->get_HK_does_use_audio_commands(), 0);
  EXPECT_EQ(preferences->get_HK_export_dpi(), 600u);
}

TEST_F(EngineFacility, PalettesRoundTripThroughTheDefaultsAndEmptyOnesAreNotStored) {
  ZQ_Ref<KOF_String> colors_key(KOF_new_string("palette_colors"));
  {
    ZQ_Ref<HK_Screen_User_Facility> facility = facility_of_kind(1);
    HK_Engine_Preferences *preferences = preferences_of(facility.get());
    ASSERT_NE(preferences, nullptr);
    // Both palettes are still empty here, and storing them must leave the key absent rather than
    // write an empty value.
    preferences->HK_store_palettes();
    EXPECT_EQ(defaults()->KOF_bytes_for_key(colors_key.get()), nullptr);
    // Color and name share an index. For entry 999 red is 231 / 255, as 999 % 256 is 231, and
    // green is 0.999, which is the component checked after reading back.
    for (uint32_t i = 0; i < 1000; ++i) {
      ZQ_Ref<KOT_Color_Value> color(
          (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(float(i % 256) / 255.0f, float(i) / 1000.0f, 0.5f, 1));
      KOF_object_array_append(preferences->get_HK_palette_colors(), color.get());
      ZQ_Ref<KOF_Widestring> name(static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init()));
      name->KOF_set_from_utf8("colour " + std::to_string(i));
      preferences->get_HK_palette_color_names()->KOF_widestring_list_append_element(name.get());
    }
    preferences->HK_store_palettes();
  }
  // The first facility has gone out of scope, so what this one holds can only have come through
  // the defaults.
  ZQ_Ref<HK_Screen_User_Facility> again = facility_of_kind(1);
  HK_Engine_Preferences *read = preferences_of(again.get());
  ASSERT_NE(read, nullptr);
  // The lengths are asserted, not just expected, because element 999 is read directly below.
  ASSERT_EQ(read->get_HK_palette_colors()->length, 1000u);
  ASSERT_EQ(read->get_HK_palette_color_names()->length, 1000u);
  auto *last = static_cast<KOT_Color_Value *>(read->get_HK_palette_colors()->elements[999]);
  EXPECT_FLOAT_EQ(last->color.component_2, 0.999f);
  EXPECT_EQ(read->get_HK_palette_color_names()->elements[999]->KOF_utf8_value(), "colour 999");
  EXPECT_NE(read->get_KOT_palette_resolver(), nullptr);
  // Compares pointers, not contents: the resolver works on the preferences' own array, so a change
  // to one is a change to the other.
  EXPECT_EQ(read->get_KOT_palette_resolver()->get_KOT_own_colors(), read->get_HK_palette_colors());
}

TEST_F(EngineFacility, PaletteBytesThatAreNotAStreamDecodeToNothing) {
  const uint8_t junk[] = {0x78, 0x9c, 0xff, 0x00, 0x13};
  ZQ_Ref<KOF_Bytes> bytes(static_cast<KOF_Bytes *>((new KOF_Bytes)->KOF_bytes_init_with_elements_count(junk, sizeof junk)));
  ZQ_Ref<KOF_Object_Array> colors((new KOF_Object_Array)->KOF_init_with_capacity(4));
  // A failed decode returns 0 and must add nothing to the caller's array.
  EXPECT_EQ(HK_decode_palette_bytes_into(bytes.get(), colors.get(), 1u << 20), 0);
  EXPECT_EQ(colors->length, 0u);
}

TEST(OffscreenLayer, ViewRectangleRoundsOutwardOntoThePixelSize) {
  const KOT_Affine t = HK_offscreen_transform({{10.5, 20.2}, {110.0, 69.6}}, {200, 100});
  // (10, 20) to (110, 70): 100 by 50 units onto 200 by 100 pixels.
  EXPECT_DOUBLE_EQ(t.a11, 2.0);
  // The rectangle is given as two corners, not as origin and size. With a scale of 2 the offsets
  // come to -20 and -40, so x = 110 lands on 2 * 110 - 20 = 200 and y = 70 on 2 * 70 - 40 = 100.
  EXPECT_DOUBLE_EQ(t.a22, 2.0);
  EXPECT_DOUBLE_EQ(t.a11 * 10 + t.tx, 0.0);
  EXPECT_DOUBLE_EQ(t.a22 * 20 + t.ty, 0.0);
  EXPECT_DOUBLE_EQ(t.a11 * 110 + t.tx, 200.0);
  EXPECT_DOUBLE_EQ(t.a22 * 70 + t.ty, 100.0);
  // A rectangle without area has no size to divide by. The product must be a plain 0, which an
  // infinite or undefined scale would not give.
  const KOT_Affine empty = HK_offscreen_transform({{5, 5}, {5, 5}}, {10, 10});
  EXPECT_EQ(empty.a11 * empty.a22, 0.0);
}

// A filled rectangle drawn on a page at one unit a pixel, and offscreen
// from a view rectangle onto 200 by 100 pixels: every pixel of the
// offscreen image away from the rectangle's edges shows what the page
// shows at the same place.
TEST(OffscreenLayer, DrawsWhatThePageShowsAtItsOwnScale) {
  // No fixture resets the run mode here; the guard captures the old value before the next line
  // changes it.
  ZQ_Scope_Guard restore_run_mode([saved = KOT_run_mode()] { KOT_set_run_mode(saved); });
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Page_Point_Mapping> mapping((new HK_Page_Point_Mapping)->KOF_init());
  // Equal data and view rectangles make one unit one pixel. The maps are updated after both are
  // set.
  mapping->HK_set_data_rect({{0, 0}, {300, 300}});
  mapping->HK_set_view_rect({{0, 0}, {300, 300}});
  mapping->HK_update_maps();
  ZQ_Ref<KOT_Graphic_Master> rectangle(HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  auto *draw = static_cast<HK_Rectangle_Draw *>(rectangle->draw_part);
  draw->coordinate_mapping = mapping.get();
  rectangle->edit_part->does_draw_through_edit_part = 0;
  static_cast<HK_Rectangle_Source *>(rectangle->source_part)->HK_set_frame({{30, 35}, {80, 55}});
  // The frame was set on the source part; the draw part works from its own data and must fetch it
  // before drawing.
  draw->HK_pull_source_data();
  // The comparison looks only at points away from the edges, so an outline alone would leave
  // nothing painted to compare.
  draw->attributes->fill_mode = 1;

  // The surface must stay declared before the context, since members are initialized in that order
  // and the context is built on the surface.
  struct Surface {
    cairo_surface_t *surface;
    ZQ_Ref<HK_CG_Drawing_Context> context;
    cairo_matrix_t device = {};
    Surface(int w, int h)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
          context((new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, w, h)) {
      context->culling = 0;
      // Taken before anything is drawn, so it holds the context's starting transform, without what
      // a drawing adds later.
      cairo_get_matrix(context->get_HK_cg_context(), &device);
    }
    ~Surface() { cairo_surface_destroy(surface); }
    // Whether the pixel under the point (in the context's units before any
    // transform of the drawing, through `map`) is painted.
    bool painted(double x, double y, const KOT_Affine &map) {
      // Cairo requires a flush before the pixel memory is read directly.
      cairo_surface_flush(surface);
      double px = map.a11 * x + map.a12 * y + map.tx, py = map.a21 * x + map.a22 * y + map.ty;
      cairo_matrix_transform_point(&device, &px, &py);
      // floor, not a bare cast: a cast would turn -0.5 into 0 and count a point outside the image
      // as its first column or row.
      const int col = int(std::floor(px)), row = int(std::floor(py));
      if (col < 0 || row < 0 || col >= cairo_image_surface_get_width(surface) || row >= cairo_image_surface_get_height(surface))
        return false;
      // Rows are a stride apart, which may be more than four bytes times the width. In ARGB32 the
      // alpha is the top byte of a native 32-bit value, which is byte 3 on a little-endian
      // machine; above 128 means more than half opaque.
      const uint8_t *pixel = cairo_image_surface_get_data(surface) + row * cairo_image_surface_get_stride(surface) + col * 4;
      return pixel[3] > 128;
    }
  };
  Surface page(120, 80);
  draw->HK_draw_in_context(page.context.get());
  Surface image(200, 100);
  ZQ_Ref<HK_Offscreen_Layer> layer(static_cast<HK_Offscreen_Layer *>(
      (new HK_Offscreen_Layer)->KOT_init_with_drawing_context(static_cast<HK_CG_Drawing_Context *>(image.context.get()))));
  image.context->KOF_retain();  // the layer took a reference
  // Object, view rectangle and pixel size must all be set before the draw call, which takes no
  // arguments of its own.
  layer->set_KOT_edited_object(rectangle.get());
  layer->set_HK_view_rectangle({{10.5, 20.2}, {109.6, 69.6}});
  layer->set_HK_pixel_size({200, 100});
  layer->KOT_draw_into_image_representation();
  // Built from the values given to the layer, so it maps a page point to the place where the layer
  // should have drawn it.
  const KOT_Affine offscreen = HK_offscreen_transform({{10.5, 20.2}, {109.6, 69.6}}, {200, 100});
  const KOT_Affine identity = {1, 0, 0, 1, 0, 0};
  int painted = 0, compared = 0;
  // Steps of half a unit from a quarter offset hit the centre of each offscreen pixel once: x =
  // 10.25 maps to 2 * 10.25 - 20 = 0.5, and x = 109.75 to 199.5.
  for (double y = 20.25; y < 70; y += 0.5) {
    for (double x = 10.25; x < 110; x += 0.5) {
      // Edge pixels are blended differently at the two scales, so points within 2 units are
      // skipped. The test uses the whole lines through the edges, which also drops some points
      // outside the rectangle.
      const bool near_edge = std::fabs(x - 30) < 2 || std::fabs(x - 80) < 2 || std::fabs(y - 35) < 2 || std::fabs(y - 55) < 2;
      if (near_edge) continue;
      ++compared;
      const bool on_page = page.painted(x, y, identity);
      painted += on_page;
      ASSERT_EQ(image.painted(x, y, offscreen), on_page) << x << ", " << y;
    }
  }
  // Two blank images would agree everywhere, so both outcomes must be common. Inside the margins
  // lie 92 by 32 points, 2944 in all, well over the limit.
  EXPECT_GT(painted, 1000);
  EXPECT_GT(compared - painted, 1000);
}

}  // namespace engine_facilities_test
