// The part bases of a graphic: the edit object's name table and archive,
// the bounds part, the name, source and draw parts, the arranger, and the
// graphic master's slots, ownership and archive.
#include "foundation/collections/kof_bytes.h"
#include "foundation/tables/kof_name_table.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/kot_key_name_manager.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_class_information.h"
#include "toolkit/model/parts/kot_graphic_attachment.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_layers.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/tests/support/kot_part_test_support.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace part_test;

namespace {

// Filled by the ZQT_Ordered doubles in the order they are called. It outlives a single decode, so
// a test clears it before each one.
std::vector<std::string> events;

KOF_Widestring *wide(const char *text) { return (new KOF_Widestring)->KOF_init_from_utf8(text); }
// A missing name becomes a text of its own, so a failed comparison prints it and it cannot be
// mistaken for an empty name.
std::string utf8(KOF_Widestring *w) { return w ? w->KOF_utf8_value() : "<nil>"; }

// The comparison is exact. A rectangle with a NaN in it is not the same even as itself, which is
// why all_nan exists beside this.
bool same(const KOT_Rectangle &a, const KOT_Rectangle &b) {
  return a.minimum.x == b.minimum.x && a.minimum.y == b.minimum.y && a.maximum.x == b.maximum.x &&
         a.maximum.y == b.maximum.y;
}
bool all_nan(const KOT_Rectangle &r) {
  return std::isnan(r.minimum.x) && std::isnan(r.minimum.y) && std::isnan(r.maximum.x) && std::isnan(r.maximum.y);
}

// Counts the reports of the shared console while it lives, silenced.
struct Reports {
  // The members are initialised in the order they are declared, and the next two read through
  // console, so it has to stay first.
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  uint32_t start = console->message_count;
  uint32_t printing = console->printing_enabled;
  Reports() { console->printing_enabled = 0; }
  // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
  ~Reports() { console->printing_enabled = printing; }
  // The console's counter keeps running from test to test, so only the difference counts: from 12
  // to 14 is 2.
  uint32_t count() const { return console->message_count - start; }
};

}  // namespace

// ---- Doubles --------------------------------------------------------------

class ZQT_Pixels : public ZQ_Root, public KOT_Pixel_Image {
  ZQ_DECLARE_CLASS(ZQT_Pixels)
 public:
  // Counts destructor runs over the whole program, so a test sets it to 0 before it relies on the
  // number.
  static int destroyed;
  // Width and height differ, so swapping them would be noticed.
  uint32_t get_KOT_pixel_width() override { return 40; }
  uint32_t get_KOT_pixel_height() override { return 30; }

 protected:
  ~ZQT_Pixels() override { ++destroyed; }
};
int ZQT_Pixels::destroyed = 0;
ZQ_DEFINE_CLASS(ZQT_Pixels, ZQ_Root, {}, {})

class ZQT_Drawing : public ZQ_Root, public KOT_Image_Drawing_Context {
  ZQ_DECLARE_CLASS(ZQT_Drawing)
 public:
  // The double keeps the arguments of the latest call only. calls tells whether there was one at
  // all.
  int calls = 0;
  ZQ_Root *image = nullptr;
  uint32_t kind = 0;
  uint8_t flag = 0;
  KOT_Point size = {};
  KOT_Rectangle rect = {};
  void KOT_draw_image_kind_flag_size_rect(ZQ_Root *i, uint32_t k, uint8_t f, KOT_Point s,
                                          KOT_Rectangle r) override {
    ++calls;
    // The pointer is stored without a reference, so it is good for comparing addresses and not for
    // use after the part has dropped the image.
    image = i;
    kind = k;
    flag = f;
    size = s;
    rect = r;
  }
};
ZQ_DEFINE_CLASS(ZQT_Drawing, ZQ_Root, {}, {})

// Installs the parts of a kind that names every part class.
class ZQT_Class_Information : public KOT_Class_Information_Interface {
  ZQ_DECLARE_CLASS(ZQT_Class_Information)
 public:
  // Each row pairs a slot with the class of the part that belongs in it. All the rows go through
  // the same steps, so the differences between the resulting masters come from
  // KOT_slot_is_installed alone.
  void HK_install_parts_in_basic_only(KOT_Graphic_Master *m, uint8_t basic_only) override {
    const struct {
      uint32_t slot;
      ZQ_Class *cls;
    } kind[] = {{KOT_SLOT_BOUNDS, KOT_Graphic_Bounds_Part::KOF_class_record()},
                {KOT_SLOT_NAME, KOT_Graphic_Name_Part::KOF_class_record()},
                {KOT_SLOT_SOURCE, KOT_Graphic_Source::KOF_class_record()},
                {KOT_SLOT_DRAW, KOT_Graphic_Draw::KOF_class_record()},
                {KOT_SLOT_CONTAINER, KOT_Graphic_Container::KOF_class_record()},
                {KOT_SLOT_SCRIPT, KOT_Graphic_Script::KOF_class_record()},
                {KOT_SLOT_EDIT, KOT_Graphic_Edit::KOF_class_record()},
                {KOT_SLOT_CONTROL, KOT_Edit_Object::KOF_class_record()}};
    for (const auto &k : kind) {
      if (!KOT_slot_is_installed(k.slot, basic_only)) continue;
      // The object is allocated through the class record, so its class is that of the row. The
      // initialiser belongs to the common base KOT_Edit_Object, which lets one cast serve every
      // row.
      auto *part = static_cast<KOT_Edit_Object *>(k.cls->KOF_alloc())->KOT_init_with_master(m);
      // The new reference is handed over to the slot, so nothing is released here.
      m->KOT_set_part_for_slot(k.slot, part);
    }
  }
};
ZQ_DEFINE_CLASS(ZQT_Class_Information, KOT_Class_Information_Interface, {}, {})

// Records when the geometry is updated and when the container is read.
class ZQT_Ordered_Source : public KOT_Graphic_Source {
  ZQ_DECLARE_CLASS(ZQT_Ordered_Source)
 public:
  // The base method is not called, so the event is the only effect.
  void HK_update_geometry() override { events.push_back("update_geometry"); }
};
ZQ_DEFINE_CLASS(ZQT_Ordered_Source, KOT_Graphic_Source, {}, {})

class ZQT_Ordered_Container : public KOT_Graphic_Container {
  ZQ_DECLARE_CLASS(ZQT_Ordered_Container)
 public:
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override {
    // Noted before the base method reads anything, so the event marks the start of the container's
    // reading.
    events.push_back("container");
    KOT_Graphic_Container::KOF_decode_values_from_coder(coder);
  }
};
ZQ_DEFINE_CLASS(ZQT_Ordered_Container, KOT_Graphic_Container, {}, {})

class ZQT_Counted_Draw : public KOT_Graphic_Draw {
  ZQ_DECLARE_CLASS(ZQT_Counted_Draw)
 public:
  static int destroyed;

 protected:
  ~ZQT_Counted_Draw() override { ++destroyed; }
};
int ZQT_Counted_Draw::destroyed = 0;
ZQ_DEFINE_CLASS(ZQT_Counted_Draw, KOT_Graphic_Draw, {}, {})

class ZQT_Attachment : public KOT_Graphic_Attachment {
  ZQ_DECLARE_CLASS(ZQT_Attachment)
 public:
  // Plain pointers without a reference: the test must keep both objects alive while the attachment
  // is in use.
  ZQ_Root *page_widget = nullptr;
  KOT_Graphic_Master *graph = nullptr;
  ZQ_Root *get_KOT_page_widget() override { return page_widget; }
  KOT_Graphic_Master *get_KOT_attached_graph() override { return graph; }
};
ZQ_DEFINE_CLASS(ZQT_Attachment, KOT_Graphic_Attachment, {}, {})



// ---- Edit object ------------------------------------------------------------

TEST(EditObject, NameTableStateAndOwnershipInTheArchive) {
  // A null master is enough here, as nothing in this test looks up a view.
  ZQ_Ref<KOT_Edit_Object> o((new KOT_Edit_Object)->KOT_init_with_master(nullptr));
  EXPECT_EQ(o->list_index, 0xFFFFFFFFu);
  EXPECT_EQ(o->is_owned, 1);
  // An empty table is written as state 2 without the table.
  o->name_table = (new KOT_Key_Name_Manager)->KOF_init();
  for (uint32_t format : {TEXT, BINARY}) {
    Archive a = encode(o.get(), format);
    EXPECT_TRUE(a.has("name_table_state"));
    EXPECT_FALSE(a.has("name_table"));
    EXPECT_FALSE(a.has("is_owned"));  // YES is the default
  }
  // The text form puts a tab between the equals sign and the value, and the search depends on it.
  // State 1, used in the next test, goes with a table that is written out.
  EXPECT_NE(encode(o.get(), TEXT).bytes.find("name_table_state = \t2;"), std::string::npos);

  o->is_owned = 0;
  for (uint32_t format : {TEXT, BINARY}) {
    Archive a = encode(o.get(), format);
    EXPECT_TRUE(a.has("is_owned"));
    ZQ_Ref<ZQ_Root> back(decode(a.bytes, format));
    ASSERT_TRUE(back.get() && back->KOF_is_member_of_class(KOT_Edit_Object::KOF_class_record()));
    auto *e = static_cast<KOT_Edit_Object *>(back.get());
    EXPECT_EQ(e->is_owned, 0);
    // State 2 does not bring back an empty table: the reader is left with none.
    EXPECT_EQ(e->name_table, nullptr);
  }
}

// Identifiers are numbers that mean something only within one view's key table. The archive
// therefore carries their names, and the reader turns each name into the number it has in its own
// view.
TEST(EditObject, NamesAreReadByTheirNamesAndOldArchivesWithoutTheStateStillRead) {
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  ZQ_Ref<KOT_Graphic_Master> m((new KOT_Graphic_Master)->KOF_init());
  m->widget = view.get();
  ZQ_Ref<KOT_Edit_Object> o((new KOT_Edit_Object)->KOT_init_with_master(m.get()));
  o->name_table = (new KOT_Key_Name_Manager)->KOF_init();
  // The name table needs the view's key table to find the name that belongs to an identifier when
  // it is written.
  o->name_table->set_KOT_identifier_table(view->key_name_table);
  o->name_table->KOT_set_object_for_identifier(owned("HK_Circle"), view->get_KOT_standard_class_name_key());
  EXPECT_EQ(KOF_text(o->KOF_archive_class_name_for_coder(nullptr)), "HK_Circle");
  // Only the standard class name was stored, so there is no preferred one to answer.
  EXPECT_EQ(o->KOF_archive_preferred_class_name_for_coder(nullptr), nullptr);

  // Written with the identifiers' names (security 2 keeps the run-time
  // class name), read back in a view whose table gives the names other
  // identifiers.
  std::string text = encode(o.get(), TEXT).bytes;
  EXPECT_NE(text.find("identifier_names"), std::string::npos);
  EXPECT_EQ(text.find("identifiers ="), std::string::npos);
  EXPECT_NE(text.find("archive_class = \tKOT_Edit_Object;"), std::string::npos);

  ZQ_Ref<KOT_View_Master> other((new KOT_View_Master)->KOF_init());
  ZQ_Ref<KOF_Widestring> filler(wide("filler"));
  // Emptying the table and adding a filler first shifts the numbering, so the same key name gets
  // another number here than in the first view. The EXPECT_NE further down confirms that the two
  // differ.
  other->key_name_table->KOF_remove_all_elements();
  other->key_name_table->KOF_intern_name(filler.get());
  ZQ_Ref<KOT_Graphic_Master> owner((new KOT_Graphic_Master)->KOF_init());
  owner->widget = other.get();
  // Without the state key (an old archive), the table key alone is enough.
  size_t state = text.find("name_table_state = \t1;\n");
  // erase throws for a position past the end, so a missing key has to stop the test here.
  ASSERT_NE(state, std::string::npos);
  text.erase(state, std::string("name_table_state = \t1;\n").size());
  ZQ_Ref<ZQ_Root> back(decode(text, TEXT, owner.get()));
  ASSERT_TRUE(back.get() && back->KOF_is_kind_of_class(KOT_Edit_Object::KOF_class_record()));
  auto *e = static_cast<KOT_Edit_Object *>(back.get());
  EXPECT_EQ(e->master, owner.get());
  ASSERT_NE(e->name_table, nullptr);
  ZQ_Ref<KOF_Widestring> standard(wide("KOW_standard_class_name"));
  // Interning a name that is in the table already answers its existing entry, whose index is the
  // identifier used by the decoded table.
  uint32_t id = other->key_name_table->KOF_intern_name(standard.get())->table_index;
  EXPECT_NE(id, view->get_KOT_standard_class_name_key());
  EXPECT_EQ(KOF_text(e->name_table->KOT_string_for_identifier(id)), "HK_Circle");
}

// ---- Bounds part ------------------------------------------------------------

TEST(BoundsPart, NewRectanglesAndTheCacheStates) {
  ZQ_Ref<KOT_Graphic_Bounds_Part> b((new KOT_Graphic_Bounds_Part)->KOT_init_with_master(nullptr));
  const KOT_Rectangle unit = {{0, 0}, {1, 1}};
  EXPECT_TRUE(same(b->bounds.reference, unit));
  EXPECT_TRUE(same(b->bounds.frame, unit));
  // NaN marks a rectangle without a value yet. Zeros would count as a real rectangle at the origin
  // when bounds are united.
  EXPECT_TRUE(all_nan(b->bounds.graphic));
  EXPECT_TRUE(all_nan(b->bounds.hit));
  EXPECT_TRUE(all_nan(b->bounds.indicator));
  EXPECT_EQ(b->bounds_state, 1);

  b->KOT_invalidate_image_cache();
  EXPECT_EQ(b->image_cache_state, KOT_IMAGE_CACHE_NONE);
  ZQT_Pixels::destroyed = 0;
  // The part takes over the reference from new, as the destroyed count of 1 after invalidating
  // shows.
  b->set_KOT_cached_image(new ZQT_Pixels);
  EXPECT_EQ(b->image_cache_state, KOT_IMAGE_CACHE_VALID);
  b->KOT_invalidate_image_cache();
  EXPECT_EQ(b->image_cache_state, KOT_IMAGE_CACHE_STALE);
  EXPECT_EQ(b->cached_image, nullptr);
  EXPECT_EQ(ZQT_Pixels::destroyed, 1);

  // Storing an image drops cached data; storing nil keeps it.
  b->set_KOT_cached_image_data((new KOF_Bytes)->KOF_init());
  b->set_KOT_cached_image(nullptr);
  EXPECT_EQ(b->image_cache_state, KOT_IMAGE_CACHE_NONE);
  EXPECT_NE(b->cached_image_data, nullptr);
  b->set_KOT_cached_image(new ZQT_Pixels);
  EXPECT_EQ(b->cached_image_data, nullptr);
  // Nothing of it is archived.
  Archive a = encode(b.get(), TEXT);
  EXPECT_FALSE(a.has("bounds_part"));
  EXPECT_EQ(a.bytes.find("reference"), std::string::npos);
}

TEST(BoundsPart, CachedImageIsDrawnIntoTheGraphicRectangleOnlyWhenValid) {
  ZQ_Ref<KOT_Graphic_Bounds_Part> b((new KOT_Graphic_Bounds_Part)->KOT_init_with_master(nullptr));
  ZQ_Ref<ZQT_Drawing> context(new ZQT_Drawing);
  // Without an image the part answers 0 and leaves the context alone, so the caller can tell that
  // nothing was drawn.
  EXPECT_EQ(b->KOT_draw_cached_image_flag(context.get(), 1), 0);
  b->bounds.graphic = {{5, 6}, {45, 36}};
  // After the setter the part owns the image. This pointer serves only to compare addresses while
  // the image is still cached.
  auto *image = new ZQT_Pixels;
  b->set_KOT_cached_image(image);
  EXPECT_EQ(b->KOT_draw_cached_image_flag(context.get(), 1), 1);
  EXPECT_EQ(context->calls, 1);
  EXPECT_EQ(context->image, image);
  EXPECT_EQ(context->kind, 1001u);
  EXPECT_EQ(context->flag, 1);
  // The size comes from the image's own pixels, 40 by 30, while the target rectangle comes from
  // the part's graphic bounds.
  EXPECT_EQ(context->size.x, 40);
  EXPECT_EQ(context->size.y, 30);
  EXPECT_TRUE(same(context->rect, b->bounds.graphic));
  b->KOT_invalidate_image_cache();
  EXPECT_EQ(b->KOT_draw_cached_image_flag(context.get(), 0), 0);
  EXPECT_EQ(context->calls, 1);
}

// Frame, graphic, hit and indicator are widened, each edge by itself. The reference is left out:
// the part's is far larger here, and the target's still keeps its unit size.
TEST(BoundsPart, UnionWidensFourRectanglesAndNaNNeverWins) {
  ZQ_Ref<KOT_Graphic_Bounds_Part> b((new KOT_Graphic_Bounds_Part)->KOT_init_with_master(nullptr));
  b->bounds.reference = {{-100, -100}, {100, 100}};
  b->bounds.frame = {{-1, 2}, {3, 9}};
  // Two edges are NaN, so the target's 0 and 10 stay for those. The other two are compared as
  // usual: minimum y goes from 1 to 0 and maximum x from 10 to 20.
  b->bounds.graphic = {{NAN, 0}, {20, NAN}};
  KOT_Bounds_Record target = {{{0, 0}, {1, 1}}, {{0, 0}, {5, 5}}, {{0, 1}, {10, 10}},
                              {{2, 2}, {4, 4}}, {{NAN, 0}, {1, 1}}};
  KOT_union_bounds(b.get(), &target);
  EXPECT_TRUE(same(target.reference, {{0, 0}, {1, 1}}));
  // Minimum x is the smaller of 0 and -1, minimum y of 0 and 2; maximum x is the larger of 5 and
  // 3, maximum y of 5 and 9.
  EXPECT_TRUE(same(target.frame, {{-1, 0}, {5, 9}}));
  EXPECT_TRUE(same(target.graphic, {{0, 0}, {20, 10}}));
  EXPECT_TRUE(same(target.hit, {{2, 2}, {4, 4}}));  // the part's hit is NaN
  // Where both sides are NaN the result is NaN as well.
  EXPECT_TRUE(std::isnan(target.indicator.minimum.x));
}

// ---- Name, source and draw parts --------------------------------------------

TEST(NamePart, WidgetNameDescriptionAndLookUpByName) {
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  ZQ_Ref<KOT_Graphic_Master> m((new KOT_Graphic_Master)->KOF_init());
  // Names are interned in the view, so the master needs its widget before a name is set.
  m->widget = view.get();
  m->set_KOT_name_part((new KOT_Graphic_Name_Part)->KOT_init_with_master(m.get()));
  KOT_Graphic_Name_Part *n = m->name_part;
  EXPECT_EQ(n->get_KOT_widget_name(), nullptr);

  ZQ_Ref<KOF_Widestring> name(wide("Pressure"));
  n->set_KOT_widget_name(name.get());
  ASSERT_NE(n->name_table, nullptr);
  EXPECT_EQ(utf8(n->get_KOT_widget_name()), "Pressure");
  EXPECT_NE(n->get_KOT_widget_name(), name.get());  // the view's interned name
  // A second string with the same text shows that the look-up goes by content and not by the
  // object that was passed to the setter.
  ZQ_Ref<KOF_Widestring> asked(wide("Pressure"));
  EXPECT_EQ(n->HK_graphic_named(asked.get()), m.get());
  ZQ_Ref<KOF_Widestring> other(wide("Flow"));
  EXPECT_EQ(n->HK_graphic_named(other.get()), nullptr);

  ZQ_Ref<KOF_Widestring> empty(wide(""));
  // An empty name removes the entry, and a table left without entries is removed with it.
  n->set_KOT_widget_name(empty.get());
  EXPECT_EQ(n->name_table, nullptr);  // it held only the name

  ZQ_Ref<KOF_Widestring> first(wide("first"));
  ZQ_Ref<KOF_Widestring> second(wide("second text"));
  n->set_KOT_widget_description(first.get());
  KOF_Widestring *entry = n->get_HK_name();
  n->set_KOT_widget_description(second.get());
  // A second description changes the text inside the existing entry, so a pointer obtained earlier
  // stays good and shows the new text.
  EXPECT_EQ(n->get_HK_name(), entry);
  EXPECT_EQ(utf8(entry), "second text");
  EXPECT_EQ(n->name_table->objects->length, 1u);

  // The master is archived under the name part's widget class names.
  EXPECT_EQ(m->KOF_archive_class_name_for_coder(nullptr), nullptr);
  // The two archive names are stored under two separate keys, both supplied by the view, so each
  // answer below has to come from its own entry.
  n->name_table->KOT_set_object_for_identifier(owned("HK_Label"), view->get_KOT_widget_standard_class_name_key());
  n->name_table->KOT_set_object_for_identifier(owned("HK_Text"), view->get_KOT_widget_preferred_class_name_key());
  EXPECT_EQ(KOF_text(m->KOF_archive_class_name_for_coder(nullptr)), "HK_Label");
  EXPECT_EQ(KOF_text(m->KOF_archive_preferred_class_name_for_coder(nullptr)), "HK_Text");
  // The keys come from the view, so without one the master has no way to find the names, although
  // they are still in the table.
  m->widget = nullptr;
  EXPECT_EQ(m->KOF_archive_class_name_for_coder(nullptr), nullptr);
}

// A name that was only copied out of the archive would read correctly but would not be the object
// in the new view's table, and a look-up there would miss the graphic.
TEST(NamePart, DecodingReinternsTheNameSoTheGraphicIsFoundAfterLoading) {
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  ZQ_Ref<KOT_Graphic_Master> m((new KOT_Graphic_Master)->KOF_init());
  m->widget = view.get();
  m->set_KOT_name_part((new KOT_Graphic_Name_Part)->KOT_init_with_master(m.get()));
  ZQ_Ref<KOF_Widestring> name(wide("Gauge 1"));
  m->name_part->set_KOT_widget_name(name.get());

  for (uint32_t format : {TEXT, BINARY}) {
    ZQ_Ref<KOT_View_Master> loaded_view((new KOT_View_Master)->KOF_init());
    // A view given as the owner becomes the decoded master's widget. A graphic given in the same
    // place becomes its owner_graphic, as the attachment test further down shows.
    ZQ_Ref<ZQ_Root> back(decode(encode(m.get(), format).bytes, format, loaded_view.get()));
    ASSERT_TRUE(back.get() && back->KOF_is_member_of_class(KOT_Graphic_Master::KOF_class_record()));
    auto *g = static_cast<KOT_Graphic_Master *>(back.get());
    EXPECT_EQ(g->widget, loaded_view.get());
    ASSERT_NE(g->name_part, nullptr);
    KOF_Widestring *stored = g->name_part->get_KOT_widget_name();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->storage_mode, KOF_STORAGE_OWNED);
    ZQ_Ref<KOF_Widestring> later(wide("Gauge 1"));
    // Interning an equal text must answer the very object that the part holds.
    EXPECT_EQ(loaded_view->graphic_name_table->KOF_intern_name(later.get()), stored);
    EXPECT_EQ(g->name_part->HK_graphic_named(later.get()), g);
  }
}

// A flag at its default is left out of the archive, and the reader falls back on the value of a
// newly made part. does_draw, does_print, does_draw_locally and does_draw_when_networked start as
// 1, is_excluded_from_network as 0.
TEST(DrawPart, FlagsAreArchivedInTheirOrderOnlyWhenNotDefault) {
  ZQ_Ref<KOT_Graphic_Draw> d((new KOT_Graphic_Draw)->KOT_init_with_master(nullptr));
  const char *flags[] = {"does_draw", "does_print", "does_draw_locally", "does_draw_when_networked",
                         "is_excluded_from_network"};
  Archive fresh = encode(d.get(), TEXT);
  for (const char *f : flags) EXPECT_FALSE(fresh.has(f)) << f;

  d->does_print = 0;
  Archive one = encode(d.get(), BINARY);
  // Exactly one key may appear, so this also fails if another flag is written along with
  // does_print.
  for (const char *f : flags) EXPECT_EQ(one.has(f), std::string(f) == "does_print") << f;

  d->does_print = 1;
  d->does_draw_locally = 0;
  d->does_draw_when_networked = 0;
  d->is_excluded_from_network = 1;
  Archive three = encode(d.get(), TEXT);
  // Gives the position of a key in the order the archive lists its keys.
  auto at = [&](const char *k) { return std::find(three.keys.begin(), three.keys.end(), k) - three.keys.begin(); };
  EXPECT_LT(at("does_draw_locally"), at("does_draw_when_networked"));
  EXPECT_LT(at("does_draw_when_networked"), at("is_excluded_from_network"));
  ZQ_Ref<ZQ_Root> back(decode(three.bytes, TEXT));
  auto *b = static_cast<KOT_Graphic_Draw *>(back.get());
  EXPECT_EQ(b->does_draw_locally, 0);
  EXPECT_EQ(b->does_draw_when_networked, 0);
  EXPECT_EQ(b->is_excluded_from_network, 1);
  EXPECT_EQ(b->does_print, 1);

  // does_draw starts at 0 with the local value at 1, so the 1 found afterwards shows that
  // restoring has switched drawing back on.
  b->does_draw = 0;
  b->is_networked = 1;
  b->does_draw_locally = 1;
  b->KOT_restore_local_drawing();
  EXPECT_EQ(b->is_networked, 0);
  EXPECT_EQ(b->does_draw, 1);
}

TEST(AbstractOperations, ReportWithTheirNotesAndDoNothing) {
  ZQ_Ref<KOT_Graphic_Draw> d((new KOT_Graphic_Draw)->KOT_init_with_master(nullptr));
  ZQ_Ref<KOT_Graphic_Source> s((new KOT_Graphic_Source)->KOT_init_with_master(nullptr));
  // The base methods write to stderr and return, so the null context is never drawn into.
  std::string err = stderr_of([&] {
    d->HK_draw_in_context(nullptr);
    d->KOT_update_drawing_data();
    s->KOT_compute_linear_mapping(KOT_Transform{1, 0, 0, 1, 0, 0});
    s->KOT_reverse_path_direction();
  });
  EXPECT_NE(err.find("Need to overload selector: HK_draw_in_context: for object of class: KOT_Graphic_Draw. "
                     "Need to draw a widget."),
            std::string::npos);
  // The call was KOT_update_drawing_data, but the report names HK_pull_source_data, the operation
  // that a subclass has to supply.
  EXPECT_NE(err.find("HK_pull_source_data for object of class: KOT_Graphic_Draw. Need to pull data from the "
                     "widget source."),
            std::string::npos);
  EXPECT_NE(err.find("Need to implement linear mapping calculation"), std::string::npos);
  EXPECT_NE(err.find("Need to implement reverse path direction calculation"), std::string::npos);
}

// ---- Arranger ----------------------------------------------------------------

TEST(Arranger, IdentifiersComeFromTheDocumentsCounterAndTheArrangerTravelsWithTheSource) {
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  // A document's controls holder hands out the identifiers.
  ZQ_Ref<KOT_Controls_Holder> document((new KOT_Controls_Holder)->KOF_init());
  // The counter is raised before it is answered, so 41 gives 42 first and then 43.
  document->unique_counter = 41;
  auto *page = (new KOT_Page_Layer)->KOT_init_with_view_master(view.get());
  page->set_KOT_document(document.get());
  view->set_KOT_page_layer(page);
  ZQ_Ref<KOT_Graphic_Master> m((new KOT_Graphic_Master)->KOF_init());
  m->widget = view.get();
  m->set_KOT_source_part((new KOT_Graphic_Source)->KOT_init_with_master(m.get()));
  EXPECT_EQ(m->KOT_arranger_with_identifier(0), nullptr);  // no arranger: nothing
  // Without an arranger an update takes no number: the first identifier handed out below is still
  // 42.
  m->HK_will_update_data();

  auto *a = (new KOT_Arranger)->KOF_init();
  a->master = m.get();
  m->source_part->set_KOT_arranger(a);
  m->HK_will_update_data();
  EXPECT_EQ(a->arranger_identifier, 42u);
  // Every update gives the arranger a new identifier, so the look-up with the old number 42 finds
  // nothing afterwards.
  m->HK_will_update_data();
  EXPECT_EQ(a->arranger_identifier, 43u);
  EXPECT_EQ(m->KOT_arranger_with_identifier(43), a);
  EXPECT_EQ(m->KOT_arranger_with_identifier(42), nullptr);
  a->KOT_arrange();
  EXPECT_EQ(a->needs_arranging, 0);
  // The base arranger lets the graphic use every editor variant (asked by
  // name, as the inspectors ask).
  for (uint32_t variant : {0u, 2u, 3u}) {
    // Starts at 0, so a 1 can only have been written by the call. Both the argument and the answer
    // are passed as untyped pointers, so the types of these variables must match the method's own.
    uint8_t answer = 0;
    void *args[] = {&variant};
    ASSERT_TRUE(a->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_supports_editor_variant:"), "CI", args, &answer));
    EXPECT_EQ(answer, 1) << variant;
  }

  Archive with = encode(m->source_part, TEXT);
  EXPECT_TRUE(with.has("arranger"));
  // The identifier 43 is 2 * 16 + 11, which is 2b in hexadecimal.
  EXPECT_NE(with.bytes.find("2b"), std::string::npos);  // the identifier in hexadecimal
  // The same part can be encoded for a purpose that leaves the arranger out.
  EXPECT_FALSE(encode(m->source_part, TEXT, KOT_CODING_PURPOSE_WITHOUT_ARRANGER).has("arranger"));

  for (uint32_t format : {TEXT, BINARY}) {
    ZQ_Ref<ZQ_Root> back(decode(encode(m.get(), format).bytes, format));
    auto *g = static_cast<KOT_Graphic_Master *>(back.get());
    ASSERT_TRUE(g && g->source_part && g->source_part->arranger);
    // The arranger's link back to its graphic has to lead to the decoded master, not to the one
    // that was encoded.
    EXPECT_EQ(g->source_part->arranger->master, g);
    EXPECT_EQ(g->source_part->arranger->arranger_identifier, 43u);
    EXPECT_EQ(g->KOT_arranger_with_identifier(43), g->source_part->arranger);
  }
  // The view lets go of the page before the reference taken at its creation is released.
  view->set_KOT_page_layer(nullptr);
  page->KOF_release();
}

// ---- Graphic master ------------------------------------------------------------

TEST(GraphicMaster, RunModeAndControlSwitchDecideTheEditAndControlParts) {
  ZQ_Ref<ZQT_Class_Information> info(new ZQT_Class_Information);
  struct Case {
    int32_t run_mode, control;
    uint8_t basic_only;
    bool edit, control_part, container;
  } cases[] = {{0, 0, 0, false, false, true}, {1, 0, 0, true, false, true}, {2, 1, 0, true, true, true},
               {0, 1, 0, false, true, true},  {1, 1, 1, false, false, false}};
  for (const Case &c : cases) {
    // Both settings are global and are read while the parts are installed, so they come before the
    // install call.
    KOT_set_run_mode(c.run_mode);
    KOT_set_control_parts_enabled(c.control);
    ZQ_Ref<KOT_Graphic_Master> m((new KOT_Graphic_Master)->KOF_init());
    info->HK_install_parts_in_basic_only(m.get(), c.basic_only);
    EXPECT_NE(m->bounds_part, nullptr);
    EXPECT_NE(m->name_part, nullptr);
    EXPECT_NE(m->source_part, nullptr);
    EXPECT_NE(m->draw_part, nullptr);
    EXPECT_EQ(m->container_part != nullptr, c.container);
    EXPECT_EQ(m->edit_part != nullptr, c.edit) << c.run_mode;
    EXPECT_EQ(m->control_part != nullptr, c.control_part) << c.control;
    if (m->edit_part) {
      EXPECT_EQ(m->edit_part->master, m.get());
    }
  }
  // Set back so that tests which run later find the settings as they expect them.
  KOT_set_run_mode(0);
  KOT_set_control_parts_enabled(0);
  Reports reports;
  ZQ_Ref<KOT_Class_Information_Interface> base(new KOT_Class_Information_Interface);
  ZQ_Ref<KOT_Graphic_Master> m((new KOT_Graphic_Master)->KOF_init());
  // The base class has no kind to install: it reports once and leaves the slots empty.
  base->HK_install_parts_in_basic_only(m.get(), 0);
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(m->bounds_part, nullptr);
}

TEST(GraphicMaster, SlotsRefuseAPartOfAnotherClass) {
  Reports reports;
  ZQ_Ref<KOT_Graphic_Master> m((new KOT_Graphic_Master)->KOF_init());
  ZQ_Ref<KOT_Graphic_Draw> d((new KOT_Graphic_Draw)->KOT_init_with_master(nullptr));
  // A refusal answers 0, adds one report and leaves the slot as it was. The part still belongs to
  // the caller, here the ZQ_Ref.
  EXPECT_EQ(m->KOT_set_part_for_slot(KOT_SLOT_BOUNDS, d.get()), 0);
  EXPECT_EQ(m->KOT_set_part_for_slot(KOT_SLOT_ATTRIBUTES, d.get()), 0);
  EXPECT_EQ(m->bounds_part, nullptr);
  EXPECT_EQ(reports.count(), 2u);
  EXPECT_EQ(m->KOT_part_for_slot(KOT_SLOT_CONTROL), nullptr);
}

// A value equal to its default costs no key, so a reader must start from the same defaults for the
// object to come back unchanged.
TEST(GraphicMaster, EmptyMasterWritesOnlyWhatDiffersFromTheDefaults) {
  ZQ_Ref<KOT_Graphic_Master> m((new KOT_Graphic_Master)->KOF_init());
  Archive a = encode(m.get(), TEXT);
  EXPECT_FALSE(a.has("list_index"));
  EXPECT_FALSE(a.has("is_active"));
  m->list_index = 3;
  m->is_active = 0;
  m->is_transient = 1;
  Archive b = encode(m.get(), TEXT);
  EXPECT_TRUE(b.has("list_index"));
  EXPECT_TRUE(b.has("is_active"));
  ZQ_Ref<ZQ_Root> back(decode(b.bytes, TEXT));
  auto *g = static_cast<KOT_Graphic_Master *>(back.get());
  EXPECT_EQ(g->list_index, 3u);
  EXPECT_EQ(g->is_active, 0);
  EXPECT_EQ(g->is_transient, 0);  // not archived
}

// Each part gets a distinct place in the archive, and after reading it must be in the same slot,
// with the same class, and point at the new master. The values set here differ from the defaults,
// since others would not prove that anything was written.
TEST(GraphicMaster, MasterWithPartsRoundTripsInTextAndBinary) {
  ZQ_Ref<KOT_Graphic_Master> m((new KOT_Graphic_Master)->KOF_init());
  m->set_KOT_bounds_part((new KOT_Graphic_Bounds_Part)->KOT_init_with_master(m.get()));
  m->set_KOT_name_part((new KOT_Graphic_Name_Part)->KOT_init_with_master(m.get()));
  m->set_KOT_source_part((new KOT_Graphic_Source)->KOT_init_with_master(m.get()));
  m->set_KOT_draw_part((new KOT_Graphic_Draw)->KOT_init_with_master(m.get()));
  m->set_KOT_container_part((new KOT_Graphic_Container)->KOT_init_with_master(m.get()));
  m->set_KOT_script_part((new KOT_Graphic_Script)->KOT_init_with_master(m.get()));
  m->set_KOT_control_part((new KOT_Edit_Object)->KOT_init_with_master(m.get()));
  m->set_KOT_edit_part((new KOT_Graphic_Edit)->KOT_init_with_master(m.get()));
  m->draw_part->does_print = 0;
  // Bits 8 and 32 are set. The checks below find flexible_width and flexible_height at 1 and the
  // minimum x margin flag at 0, so each flag has a byte of its own in the number.
  m->container_part->set_KOT_auto_resize_flags(0x100000100ull);
  m->container_part->margin_insets = {{1, 2}, {3, 4}};
  m->container_part->maintain_aspect_type = 1;
  m->container_part->needs_reference_capture = 0;
  m->container_part->reference_bounds = {{10, 20}, {30, 40}};
  m->control_part->list_index = 7;
  m->list_index = 2;

  for (uint32_t format : {TEXT, BINARY}) {
    Archive a = encode(m.get(), format);
    ZQ_Ref<ZQ_Root> back(decode(a.bytes, format));
    ASSERT_TRUE(back.get() && back->KOF_is_member_of_class(KOT_Graphic_Master::KOF_class_record()));
    auto *g = static_cast<KOT_Graphic_Master *>(back.get());
    EXPECT_EQ(g->list_index, 2u);
    // The loop depends on the slot numbers from source to control being consecutive, each with a
    // part installed above.
    for (uint32_t slot = KOT_SLOT_SOURCE; slot <= KOT_SLOT_CONTROL; ++slot) {
      ASSERT_NE(g->KOT_part_for_slot(slot), nullptr) << slot;
      EXPECT_EQ(g->KOT_part_for_slot(slot)->get_KOF_class(), m->KOT_part_for_slot(slot)->get_KOF_class());
      EXPECT_EQ(g->KOT_part_for_slot(slot)->master, g) << slot;
    }
    EXPECT_EQ(g->draw_part->does_print, 0);
    EXPECT_EQ(g->container_part->flexible_width, 1);
    EXPECT_EQ(g->container_part->flexible_height, 1);
    EXPECT_EQ(g->container_part->flexible_min_x_margin, 0);
    EXPECT_TRUE(same(g->container_part->margin_insets, {{1, 2}, {3, 4}}));
    EXPECT_TRUE(same(g->container_part->reference_bounds, {{10, 20}, {30, 40}}));
    EXPECT_EQ(g->container_part->maintain_aspect_type, 1u);
    EXPECT_EQ(g->container_part->needs_reference_capture, 0);
    // The 7 set above is lost and the value for a new part returns, whereas the master writes its
    // own list_index, the 2 checked earlier.
    EXPECT_EQ(g->control_part->list_index, 0xFFFFFFFFu);  // not archived by the base
  }
}

TEST(GraphicMaster, SourceGeometryIsUpdatedBeforeTheContainerIsRead) {
  Quiet_Class_Log quiet;
  ZQ_Ref<KOT_Graphic_Master> m((new KOT_Graphic_Master)->KOF_init());
  m->set_KOT_source_part((new ZQT_Ordered_Source)->KOT_init_with_master(m.get()));
  m->set_KOT_container_part((new ZQT_Ordered_Container)->KOT_init_with_master(m.get()));
  for (uint32_t format : {TEXT, BINARY}) {
    // Encoding and decoding both follow in one statement, so the list compared afterwards belongs
    // to this format alone.
    events.clear();
    ZQ_Ref<ZQ_Root> back(decode(encode(m.get(), format, -1, 0).bytes, format, nullptr, nullptr, 0));
    // The whole list is compared, so this checks the order and also that each step happens exactly
    // once.
    EXPECT_EQ(events, (std::vector<std::string>{"update_geometry", "container"}));
  }
}

// The archive is edited as text so that two slots name real classes that do not belong there.
// Reading still gives a master, but with both slots empty.
TEST(GraphicMaster, AnArchivedObjectOfAnotherClassNeverLandsInASlot) {
  ZQ_Ref<KOT_Graphic_Master> m((new KOT_Graphic_Master)->KOF_init());
  m->set_KOT_bounds_part((new KOT_Graphic_Bounds_Part)->KOT_init_with_master(m.get()));
  m->set_KOT_draw_part((new KOT_Graphic_Draw)->KOT_init_with_master(m.get()));
  std::string text = encode(m.get(), TEXT).bytes;
  // The bounds part's archive names the draw class, and the draw part's a master.
  size_t at = text.find("KOT_Graphic_Bounds_Part");
  ASSERT_NE(at, std::string::npos);
  // 23 is the length of the name being replaced. The new name is shorter, so positions found
  // earlier in the text no longer hold and the next one is searched afresh.
  text.replace(at, 23, "KOT_Graphic_Draw");
  // The search starts at the draw_part key because the bounds part now carries the draw class name
  // as well.
  at = text.find("KOT_Graphic_Draw", text.find("draw_part"));
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 16, "KOT_Graphic_Master");
  Reports reports;
  std::string out = stdout_of([&] {
    ZQ_Ref<ZQ_Root> back(decode(text, TEXT));
    auto *g = static_cast<KOT_Graphic_Master *>(back.get());
    // Inside the lambda a failed ASSERT leaves only the lambda, so the count of reports below is
    // checked in any case.
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->bounds_part, nullptr);
    EXPECT_EQ(g->draw_part, nullptr);
  });
  // One report for each part that was turned away.
  EXPECT_EQ(reports.count(), 2u);
}

// Two things decide whether a master releases a part: the part's is_owned flag, and whether the
// master itself received the reference while decoding. The three sections go through a part set by
// hand, a part made by decoding and a part decoded in place.
TEST(GraphicMaster, ReleasesOwnedPartsAndTheOnesDecodingHandedIt) {
  ZQT_Counted_Draw::destroyed = 0;
  auto *shared = static_cast<ZQT_Counted_Draw *>((new ZQT_Counted_Draw)->KOT_init_with_master(nullptr));
  shared->is_owned = 0;
  {
    // The inner scope makes the master go away before the counts are checked.
    ZQ_Ref<KOT_Graphic_Master> m((new KOT_Graphic_Master)->KOF_init());
    m->set_KOT_draw_part(shared);
    m->set_KOT_bounds_part((new KOT_Graphic_Bounds_Part)->KOT_init_with_master(m.get()));
  }
  EXPECT_EQ(ZQT_Counted_Draw::destroyed, 0);  // is_owned NO: the part survives
  EXPECT_EQ(shared->get_KOF_retain_count(), 1u);

  // A part read from an archive carries the coder's reference, which the
  // master holds whatever the part's flag says.
  Quiet_Class_Log quiet;
  ZQ_Ref<KOT_Graphic_Master> m((new KOT_Graphic_Master)->KOF_init());
  m->set_KOT_draw_part(shared);
  // Encoded while the shared part is in the slot, so the archive records is_owned as 0. The slot
  // is emptied right after, which leaves the shared part untouched.
  std::string bytes = encode(m.get(), BINARY, -1, 0).bytes;
  m->set_KOT_draw_part(nullptr);
  {
    ZQ_Ref<ZQ_Root> back(decode(bytes, BINARY, nullptr, nullptr, 0));
    auto *g = static_cast<KOT_Graphic_Master *>(back.get());
    ASSERT_TRUE(g && g->draw_part);
    // The flag came back as 0, yet the part is destroyed with its master. Going by the flag alone
    // would leak it.
    EXPECT_EQ(g->draw_part->is_owned, 0);
  }
  EXPECT_EQ(ZQT_Counted_Draw::destroyed, 1);

  // Decoding in place into a part the master does not own leaves the
  // owner's reference alone.
  ZQ_Ref<KOT_Graphic_Master> target((new KOT_Graphic_Master)->KOF_init());
  target->set_KOT_draw_part(shared);
  ZQ_Ref<KOT_Dictionary_Coder> c(new_coder(BINARY, nullptr, 0));
  ZQ_Ref<KOF_String> s(owned(bytes));
  // With class decoding off the coder reads into the objects that are there already instead of
  // making new ones from the archived class names.
  c->set_KOT_does_decode_class(0);
  // The decoder's answer is released below, and this extra reference pays for that. Without it,
  // target would be left pointing at a master that is gone.
  target->KOF_retain();
  ZQ_Root *same_master = c->KOT_decode_root_object_from_string(target.get(), s.get());
  EXPECT_EQ(same_master, target.get());
  same_master->KOF_release();
  EXPECT_EQ(target->draw_part, shared);
  target.reset();
  EXPECT_EQ(ZQT_Counted_Draw::destroyed, 1);
  // The count is still the single reference taken when the part was made, so neither the decoding
  // nor the end of the master has touched it.
  EXPECT_EQ(shared->get_KOF_retain_count(), 1u);
  shared->KOF_release();
  EXPECT_EQ(ZQT_Counted_Draw::destroyed, 2);
}

// The owner and the attachment supply different links: the owner graphic comes from the owner, the
// widget and the graph from the attachment. The owner here has no widget, so a widget found
// afterwards can only come from the attachment.
TEST(GraphicMaster, DecodedUnderAnAttachmentTakesItsWidgetAndGraph) {
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  ZQ_Ref<KOT_Graphic_Master> graph((new KOT_Graphic_Master)->KOF_init());
  ZQ_Ref<KOT_Graphic_Master> owner((new KOT_Graphic_Master)->KOF_init());
  ZQ_Ref<ZQT_Attachment> attachment(new ZQT_Attachment);
  attachment->page_widget = view.get();
  attachment->graph = graph.get();
  ZQ_Ref<KOT_Graphic_Master> m((new KOT_Graphic_Master)->KOF_init());
  // The encoded master has no links of its own, so both decodes start from the same bytes and
  // differ only in what is passed along.
  std::string bytes = encode(m.get(), TEXT).bytes;

  ZQ_Ref<ZQ_Root> plain(decode(bytes, TEXT, owner.get()));
  auto *p = static_cast<KOT_Graphic_Master *>(plain.get());
  EXPECT_EQ(p->owner_graphic, owner.get());
  EXPECT_EQ(p->widget, nullptr);
  EXPECT_EQ(p->owning_graph, nullptr);

  ZQ_Ref<ZQ_Root> attached(decode(bytes, TEXT, owner.get(), attachment.get()));
  auto *g = static_cast<KOT_Graphic_Master *>(attached.get());
  EXPECT_EQ(g->owner_graphic, owner.get());
  EXPECT_EQ(g->widget, view.get());
  EXPECT_EQ(g->owning_graph, graph.get());

  // A master made directly under a graphic takes over that graphic's widget, with no attachment
  // involved.
  ZQ_Ref<KOT_Graphic_Master> child((new KOT_Graphic_Master)->KOT_init_with_owner_graphic(g));
  EXPECT_EQ(child->widget, view.get());
  EXPECT_EQ(child->owner_graphic, g);
}
