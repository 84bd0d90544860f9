// The two placeholder kinds: the dynamic graphic (draws nothing, never hit,
// keeps its geometry, archives only its script part's program) and the
// palette graphic (its master owns one instance of the class named
// "MY_Palette" when one is loaded; its parts archive only their bases).
#include "engine/kinds/ex_palette.h"
#include "engine/kinds/hk_dynamic.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace dynamic_palette_kinds_test {

// The run mode is set before the record is first made: it decides whether
// the record names an edit part.
KOT_Graphic_Master *new_graphic(HK_Class_Information *(*information)()) {
  KOT_set_run_mode(1);
  // The graphic has no parent to look after it, so the caller must give up the returned reference;
  // the tests here put it in a ZQ_Ref at once.
  return information()->HK_new_graphic_with_parent(nullptr);
}

// Shared by the writing and the reading helper, so both coders work under the same settings.
// Fields not set here stay zero.
KOT_Encoding_Options_Record options() {
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  o.security_type = 2;
  return o;
}

// Writes one object as the root of a text archive and returns the text as a string that outlives
// the coder. The owner is a separate argument so that a single part can be written with its master
// as owner.
std::string archived(ZQ_Root *object, KOT_Graphic_Master *owner) {
  ZQ_Ref<KOT_Dictionary_Coder> w(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, owner, options())));
  w->KOT_encode_root_object(object);
  return KOF_text(w->get_KOT_encoding());
}

// Reads an archive back without a document or an owner. The caller must give up the returned
// object and has to check it for null before using it.
ZQ_Root *unarchived(const std::string &text) {
  ZQ_Ref<KOF_String> bytes(KOF_new_string(text.c_str()));
  ZQ_Ref<KOT_Dictionary_Coder> r(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options())));
  return r->KOT_decode_root_object_from_string(nullptr, bytes.get());
}

// Both hit tests answer 0 and leave the three hit results clear, even when
// they were set before.
void expect_never_hit(KOT_Graphic_Master *g) {
  // The cast is unchecked: the graphic must have an edit part derived from HK_Graphic_Edit.
  auto *edit = static_cast<HK_Graphic_Edit *>(g->edit_part);
  ZQ_Ref<HK_Hit_Test_Context> h((new HK_Hit_Test_Context)->KOF_init());
  const KOT_Rectangle r = g->bounds_part->bounds.graphic;
  // The point is the middle of the graphic rectangle, where a kind that could be hit would most
  // likely answer: {0, 0} to {40, 40} gives (20, 20).
  const KOG_Point centre{(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2};
  h->HK_begin_hit_test_in_at(nullptr, centre);
  // The three flags are raised before each of the two calls. A sum of 0 afterwards then means that
  // the call cleared them, not that they were clear to begin with.
  edit->was_hit = edit->hit_flag_one = edit->hit_flag_two = 1;
  EXPECT_EQ(edit->KOT_hit_test(h.get()), 0);
  EXPECT_EQ(edit->was_hit + edit->hit_flag_one + edit->hit_flag_two, 0);
  edit->was_hit = edit->hit_flag_one = edit->hit_flag_two = 1;
  // The second entry point takes a rectangle and here no point or context, so it must answer 0
  // without reading that argument.
  EXPECT_EQ(edit->HK_hit_test_point(r, nullptr), 0);
  EXPECT_EQ(edit->was_hit + edit->hit_flag_one + edit->hit_flag_two, 0);
}

// A palette class of the test, registered by name only once the test that
// needs it asks; it counts its live instances.
int live_palettes = 0;
class Test_My_Palette : public ZQ_Root {
 public:
  Test_My_Palette() { ++live_palettes; }
  ~Test_My_Palette() override { --live_palettes; }
};
// The record is a static local: it is built on the first call and the same address is returned
// from then on. It names ZQ_Root as its base, carries a function that makes an instance, and has
// no methods of its own.
ZQ_Class *test_palette_record() {
  static ZQ_Class record(EX_MY_PALETTE_NAME, ZQ_Root::KOF_class_record(), []() -> ZQ_Root * { return new Test_My_Palette; },
                         ZQ_Method_List{}, ZQ_Method_List{});
  return &record;
}
// The static registrar makes a second call harmless and delays registration until a test asks for
// it. A registrar at namespace scope would run at program start, and the state without the class
// could not be tested.
void register_test_palette() { static const ZQ_Class_Registrar registrar(EX_MY_PALETTE_NAME, &test_palette_record); }

}  // namespace dynamic_palette_kinds_test

using namespace dynamic_palette_kinds_test;

TEST(DynamicKind, TheClassInformationIsOneRecordMadeEvenBeforeStartUp) {
  // Made through the master before any start-up pass of this test.
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic(&HK_Dynamic::HK_class_information));
  ASSERT_NE(g.get(), nullptr);
  EXPECT_EQ(HK_Dynamic::HK_class_information(), HK_Dynamic::HK_class_information());
  // The setup runs after the record already exists. The lookup by class must then find that same
  // record, not a second one.
  HK_dynamic_class_setup(1);
  EXPECT_EQ(HK_class_information_of(HK_Dynamic::KOF_class_record()), HK_Dynamic::HK_class_information());
  EXPECT_NE(dynamic_cast<HK_Dynamic_Source *>(g->source_part), nullptr);
  EXPECT_NE(dynamic_cast<HK_Dynamic_Draw *>(g->draw_part), nullptr);
  EXPECT_NE(dynamic_cast<HK_Dynamic_Edit *>(g->edit_part), nullptr);
  EXPECT_NE(dynamic_cast<HK_Dynamic_Script *>(g->get_KOT_script_part()), nullptr);
  // Slots 8 and 10 name no class: no control part, no public object.
  EXPECT_EQ(KOF_class_from_name("HK_Dynamic_Control"), nullptr);
  EXPECT_EQ(KOF_class_from_name("ZQPUBLIC_Dynamic"), nullptr);
  EXPECT_EQ(HK_Dynamic_Edit::HK_drag_create_restriction(), 1u);
  // The selector's unnamed tool slots name this kind: the name resolves.
  EXPECT_EQ(KOF_class_from_name("HK_Dynamic"), HK_Dynamic::KOF_class_record());
}

TEST(DynamicKind, DrawsNothingIsNeverHitAndKeepsItsGeometry) {
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic(&HK_Dynamic::HK_class_information));
  const KOT_Rectangle before{{10, 20}, {60, 80}};
  // The rectangle is written straight into the bounds part, since this kind ignores the usual
  // frame setter, as the calls below show.
  g->bounds_part->bounds.reference = before;
  g->draw_part->HK_pull_source_data();
  auto *source = static_cast<HK_Dynamic_Source *>(g->source_part);
  source->HK_set_frame(KOT_Rectangle{{0, 0}, {5, 5}});
  // Each of these three calls would normally alter geometry. A graphic that followed the transform
  // would have its left edge moved from 10 to 2 * 10 + 7 = 27.
  source->KOT_compute_linear_mapping(KOT_Transform{2, 0, 0, 2, 7, 9});
  source->KOT_reverse_path_direction();
  const KOT_Rectangle after = g->bounds_part->bounds.reference;
  EXPECT_DOUBLE_EQ(after.minimum.x, before.minimum.x);
  EXPECT_DOUBLE_EQ(after.minimum.y, before.minimum.y);
  EXPECT_DOUBLE_EQ(after.maximum.x, before.maximum.x);
  EXPECT_DOUBLE_EQ(after.maximum.y, before.maximum.y);

  ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
  // With culling off, an empty log cannot be put down to the graphic being skipped as out of view.
  c->culling = 0;
  g->edit_part->does_draw_through_edit_part = 0;
  g->draw_part->HK_draw_in_context(c.get());
  EXPECT_EQ(KOF_text(c->get_HK_recorded_calls()), "");
  expect_never_hit(g.get());
}

TEST(DynamicKind, TheCreatingSelectorIsKeptUnretainedAndNotArchived) {
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic(&HK_Dynamic::HK_class_information));
  auto *edit = static_cast<HK_Dynamic_Edit *>(g->edit_part);
  EXPECT_EQ(edit->get_HK_creating_selector(), nullptr);
  ZQ_Ref<ZQ_Root> selector((new ZQ_Root)->KOF_init());
  // The count is taken before the setter runs; an equal count afterwards shows that the edit part
  // adds no reference and so does not keep the selector alive.
  const uint32_t count = selector->get_KOF_retain_count();
  edit->set_HK_creating_selector(selector.get());
  EXPECT_EQ(edit->get_HK_creating_selector(), selector.get());
  EXPECT_EQ(selector->get_KOF_retain_count(), count);
  // Sendable by name, as the selector panel sets it.
  EXPECT_TRUE(edit->KOF_responds_to_selector(ZQ_SEL("set_HK_creating_selector:")));
  EXPECT_TRUE(edit->KOF_responds_to_selector(ZQ_SEL("get_HK_creating_selector")));
  // The selector is declared after the graphic and is therefore destroyed first. As the edit part
  // holds a bare pointer, it is cleared while the object still exists.
  edit->set_HK_creating_selector(nullptr);
}

TEST(DynamicKind, AnArchiveRoundTripRestoresOnlyTheProgram) {
  Quiet_Log quiet;
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic(&HK_Dynamic::HK_class_information));
  g->get_KOT_script_part()->set_KOT_program_text(KOF_new_string("1;"));  // takes the reference
  ZQ_Ref<ZQ_Root> selector((new ZQ_Root)->KOF_init());
  // A selector is set before archiving, so its absence from the text and from the decoded graphic
  // comes from being left out, not from having been null.
  static_cast<HK_Dynamic_Edit *>(g->edit_part)->set_HK_creating_selector(selector.get());
  const std::string text = archived(g.get(), g.get());
  EXPECT_NE(text.find("HK_Dynamic_Script"), std::string::npos) << text;
  EXPECT_EQ(text.find("creating"), std::string::npos) << text;
  ZQ_Ref<ZQ_Root> back(unarchived(text));
  auto *decoded = dynamic_cast<HK_Dynamic *>(back.get());
  ASSERT_NE(decoded, nullptr) << text;
  ASSERT_NE(decoded->get_KOT_script_part(), nullptr);
  EXPECT_NE(dynamic_cast<HK_Dynamic_Script *>(decoded->get_KOT_script_part()), nullptr);
  EXPECT_EQ(KOF_text(decoded->get_KOT_script_part()->get_KOT_program_text()), "1;");
  EXPECT_EQ(static_cast<HK_Dynamic_Edit *>(decoded->edit_part)->get_HK_creating_selector(), nullptr);
}

TEST(PaletteKind, MastersOwnTheirOwnPaletteObjectOnlyWhenTheClassIsLoaded) {
  // No class "MY_Palette" ships with the engine: the master is made normally.
  if (!KOF_class_from_name(EX_MY_PALETTE_NAME)) {
    ZQ_Ref<KOT_Graphic_Master> g(new_graphic(&EX_Palette::HK_class_information));
    ASSERT_NE(dynamic_cast<EX_Palette *>(g.get()), nullptr);
    EXPECT_EQ(static_cast<EX_Palette *>(g.get())->get_EX_my_palette(), nullptr);
  }
  // Registration follows the check without the class and lasts for the rest of the process. That
  // is why the check above is skipped when the name already resolves, as when the tests are
  // repeated in one run.
  register_test_palette();
  ASSERT_NE(KOF_class_from_name(EX_MY_PALETTE_NAME), nullptr);
  const int before = live_palettes;
  {
    // Two masters bring the count to before + 2, so each makes an instance of its own. Resetting
    // one lowers it to before + 1, and leaving the block destroys the other, which brings the
    // count back to its start.
    ZQ_Ref<KOT_Graphic_Master> one(new_graphic(&EX_Palette::HK_class_information));
    ZQ_Ref<KOT_Graphic_Master> two(new_graphic(&EX_Palette::HK_class_information));
    ZQ_Root *a = static_cast<EX_Palette *>(one.get())->get_EX_my_palette();
    ZQ_Root *b = static_cast<EX_Palette *>(two.get())->get_EX_my_palette();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(live_palettes, before + 2);
    one.reset();
    EXPECT_EQ(live_palettes, before + 1);
  }
  EXPECT_EQ(live_palettes, before);
}

TEST(PaletteKind, PartsAreNeverHitAndArchiveOnlyTheirBases) {
  Quiet_Log quiet;
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic(&EX_Palette::HK_class_information));
  // Both rectangles are set by hand because the hit check takes its point from the graphic one;
  // without an area the test would say little.
  g->bounds_part->bounds.reference = g->bounds_part->bounds.graphic = KOT_Rectangle{{0, 0}, {40, 40}};
  expect_never_hit(g.get());
  EXPECT_EQ(EX_Palette_Edit::HK_drag_create_style(), 1u);
  EXPECT_EQ(EX_Palette_Edit::HK_drag_create_restriction(), 1u);
  for (KOF_String_List *keys : {EX_Palette_Source::get_KOF_key_table(), EX_Palette_Draw::get_KOF_key_table(),
                                EX_Palette_Edit::get_KOF_key_table()}) {
    ASSERT_EQ(keys->length, 1u);
    EXPECT_EQ(KOF_text(keys->elements[0]), "placeholder");
  }
  // Each part writes what its base writes, and reads back as its own class.
  struct Case {
    ZQ_Root *part;
    ZQ_Root *base;
  };
  // Plain base parts are built on the same master but not installed in it. Written with the same
  // owner, they give the text that the palette's parts are compared with.
  ZQ_Ref<ZQ_Root> source_base((new HK_Graphic_Source)->KOT_init_with_master(g.get()));
  ZQ_Ref<ZQ_Root> draw_base((new HK_Graphic_Draw)->KOT_init_with_master(g.get()));
  ZQ_Ref<ZQ_Root> edit_base((new HK_Graphic_Edit)->KOT_init_with_master(g.get()));
  const Case cases[] = {{g->source_part, source_base.get()}, {g->draw_part, draw_base.get()}, {g->edit_part, edit_base.get()}};
  for (const Case &k : cases) {
    std::string mine = archived(k.part, g.get());
    std::string base = archived(k.base, g.get());
    const std::string mine_class = k.part->get_KOF_class()->name, base_class = k.base->get_KOF_class()->name;
    // The class name is the one difference allowed, so its first occurrence is swapped for the
    // base's name before comparing. The name must occur in the text: replace throws when find
    // returns npos.
    mine.replace(mine.find(mine_class), mine_class.size(), base_class);
    EXPECT_EQ(mine, base) << mine_class;
    // The part is archived again because the text above has been altered and would now read back
    // as the base class.
    ZQ_Ref<ZQ_Root> back(unarchived(archived(k.part, g.get())));
    ASSERT_NE(back.get(), nullptr) << mine_class;
    EXPECT_EQ(back->get_KOF_class(), k.part->get_KOF_class());
  }
}

TEST(PaletteKind, TheDescriptorNamesTheEditorOnlyInRunModeTwo) {
  Quiet_Log quiet;
  for (uint32_t mode : {1u, 2u}) {
    // The mode is passed as an argument, so both descriptors can be built in one process. Entry 0
    // of the editor list is read in both modes, so the list must hold an entry even when no editor
    // is named.
    ZQ_Ref<HK_Kind_Descriptor> d(EX_palette_descriptor_in_run_mode(1, mode));
    ASSERT_NE(d.get(), nullptr);
    EXPECT_EQ(KOF_text(d->get_HK_editor_class_names()->elements[0]), mode == 2 ? "EX_Palette_Editor" : "") << mode;
    EXPECT_EQ(KOF_text(d->get_HK_bundle_name()), "MY_Palette");
    EXPECT_EQ(KOF_text(d->get_HK_help_page_path()), "AdvancedGraphics/Palette/index.html");
  }
  EXPECT_NE(EX_Palette_Edit::HK_kind_descriptor(), nullptr);
}

TEST(PaletteKind, TheMarkerFunctionsAreExportedByTheEngineLibrary) {
  Dl_info info = {};
  // dladdr finds the file of the library that contains the function, which spares the test a fixed
  // path. It returns 0 on failure.
  ASSERT_NE(dladdr(reinterpret_cast<void *>(&EX_Palette_package), &info), 0);
  // RTLD_NOLOAD gives a handle to the library already in memory and null if it is not loaded, so
  // no new copy is brought in. The handle still counts as a reference, which dlclose gives back.
  void *library = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr) << info.dli_fname;
  // dlsym looks up plain, unmangled names. The functions must therefore have C linkage and be
  // visible outside the library, which calling them from C++ would not prove.
  for (const char *name : {"EX_Palette_package", "EX_Palette_Source_package", "EX_Palette_Draw_package"})
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  dlclose(library);
}

TEST(DynamicKind, TheScriptPartRunsItsProgramAsItsBasesDo) {
  Console_Reports reports;
  ZQ_Ref<KOT_Graphic_Master> g(new_graphic(&HK_Dynamic::HK_class_information));
  KOT_Graphic_Script *script = g->get_KOT_script_part();
  script->set_KOT_program_text(KOF_new_string("1;"));  // takes the reference
  // Compiling is a separate step that must come before running; the run itself does not make up
  // for it, as the second graphic shows by answering 0.
  ASSERT_EQ(script->KOT_compile_program(), 1);
  EXPECT_EQ(script->KOT_run_program(), 1);
  // Not compiled: nothing ran.
  ZQ_Ref<KOT_Graphic_Master> other(new_graphic(&HK_Dynamic::HK_class_information));
  EXPECT_EQ(other->get_KOT_script_part()->KOT_run_program(), 0);
}
