// The records the line and rectangle kinds (and axes and grids) share: the
// stroke-only line attributes, the depth effect's shadow copies and
// archive, and the fill gradient's colour ramps and archives.
#include "arrays/families/kog_hepta_array.h"
#include "engine/kinds/hk_depth_effect.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/kinds/hk_line_attributes.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_test_support.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/coding/kot_value_text.h"
#include "foundation/collections/kof_string_list.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace line_records_test {

// Type 0 makes the text coder and any other value the binary one; the same number goes into the
// options record, so the coder and its options agree. The result is a new object that the tests
// hand straight to a ZQ_Ref.
KOT_Dictionary_Coder *records_coder(uint32_t type) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = type;
  o.does_decode_class = 1;
  o.security_type = 2;
  // Both branches are cast to the base pointer because the conditional operator finds no common
  // type for two sibling class pointers.
  KOT_Dictionary_Coder *c = type ? static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder)
                                 : static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder);
  return c->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o);
}

// Decodes a text archive into a fresh object.
template <typename T>
void decode_text(T *into, const char *text) {
  // The archive is read into the object passed in, so whatever the test put into its fields
  // beforehand shows whether a missing key resets a field or leaves it.
  ZQ_Ref<KOT_Dictionary_Coder> r(records_coder(0));
  ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init());
  bytes->KOF_copy_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
  r->KOT_decode_root_object_from_string(into, bytes.get());
}

// A draw part that notes, per call, the shadow index and the record's
// fill and stroke modes it is drawn with.
class ZQT_Shadow_Draw : public HK_Graphic_Draw {
  ZQ_DECLARE_CLASS(ZQT_Shadow_Draw)
 public:
  // One entry per draw call, in call order: shadow index 4 drawn with fill mode 0 gives "4 fill
  // 0".
  std::vector<std::string> calls;
  void HK_draw_in_context(ZQ_Root *context) override {
    // The cast is unchecked, so this part may only be drawn into an HK_Drawing_Context or a class
    // derived from it; the test passes an HK_Recording_Context.
    auto *c = static_cast<HK_Drawing_Context *>(context);
    // Both numbers are read at the moment of the call, because the depth effect changes them from
    // copy to copy and puts them back when it is done.
    calls.push_back(std::to_string(c->depth_pass) + " fill " + std::to_string(attributes->fill_mode));
  }
};
ZQ_DEFINE_CLASS(ZQT_Shadow_Draw, HK_Graphic_Draw, {}, {})

}  // namespace line_records_test

using namespace line_records_test;

TEST(LineAttributes, DecodedFromNothingAndTheirStrokeSettings) {
  ZQ_Ref<HK_Line_Attributes> a((new HK_Line_Attributes)->KOF_init());
  // These values differ from the defaults expected below. The archive names nothing but its class,
  // so a stroke mode going from 0 to 2 and a width going from 7 to 1 prove that decoding wrote the
  // defaults.
  a->stroke_mode = 0;
  a->line_width = 7;
  a->is_stroke_antialiased = 0;
  a->miter_limit = 4;
  decode_text(a.get(), "{\narchive_class = HK_Line_Attributes;\n}");
  EXPECT_EQ(a->get_HK_attributes_kind(), HK_LINE_ATTRIBUTES_KIND);
  EXPECT_EQ(a->stroke_mode, 2u);
  EXPECT_EQ(a->line_width, 1.0f);
  EXPECT_EQ(a->get_HK_antialiasing(), 1);
  EXPECT_EQ(a->get_HK_segmentwise_stroking(), 0);
  ZQ_Ref<HK_Line_Attributes> fresh((new HK_Line_Attributes)->KOF_init());
  EXPECT_EQ(fresh->miter_limit, 0.0f);
  // The miter limit is listed but never archived.
  for (uint32_t type : {0u, 1u}) {
    // 9 is not the value a new record has, so a miter limit of 0 after the round trip means that
    // the 9 was lost on the way. The width of 3 is there to show that other fields do come
    // through.
    fresh->miter_limit = 9;
    fresh->line_width = 3;
    ZQ_Ref<KOT_Dictionary_Coder> w(records_coder(type));
    w->KOT_encode_root_object(fresh.get());
    EXPECT_EQ(KOF_text(w->get_KOT_encoding()).find("miter_limit"), std::string::npos);
    ZQ_Ref<HK_Line_Attributes> back((new HK_Line_Attributes)->KOF_init());
    ZQ_Ref<KOT_Dictionary_Coder> r(records_coder(type));
    r->KOT_decode_root_object_from_string(back.get(), w->get_KOT_encoding());
    EXPECT_EQ(back->line_width, 3.0f) << type;
    EXPECT_EQ(back->miter_limit, 0.0f) << type;
  }
  // This count covers listed keys, archived or not, so adding or removing a key means changing it
  // here too.
  EXPECT_EQ(HK_Line_Attributes::get_KOF_key_table()->length, 10u);
}

TEST(LineAttributes, VisibilityAndOutsets) {
  ZQ_Ref<HK_Line_Attributes> a((new HK_Line_Attributes)->KOF_init());
  EXPECT_EQ(a->HK_paint_visible(), 1);
  // The answer depends on full opacity and not on whether anything shows: alpha 0.5 gives 0 while
  // the line is stroked. With stroke mode 0 the colour no longer counts and the answer is 1 again.
  a->stroke_color->color.component_4 = 0.5f;
  EXPECT_EQ(a->HK_paint_visible(), 0);
  a->stroke_mode = 0;
  EXPECT_EQ(a->HK_paint_visible(), 1);
  // Mode 0 outsets nothing; without an owner the bare width is the outset.
  KOT_Bounds_Record b = {};
  b.graphic = KOT_Rectangle{{0, 0}, {10, 10}};
  // The bounds are changed in place. As this first call adds nothing, the second one below still
  // starts from 0 to 10.
  a->HK_outset_bounds(&b);
  EXPECT_EQ(b.graphic.minimum.x, 0);
  a->stroke_mode = 2;
  // The full width goes on each side, not half of it: 0 - 3 = -3 and 10 + 3 = 13.
  a->line_width = 3;
  a->HK_outset_bounds(&b);
  EXPECT_EQ(b.graphic.minimum.x, -3);
  EXPECT_EQ(b.graphic.maximum.y, 13);
  EXPECT_EQ(b.frame.maximum.x, 0);  // the frame is left alone
  // Applied like the other records: stroke settings without a saved state.
  ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
  a->HK_apply_stroke_attributes_to(c.get());
  const std::string calls = KOF_text(c->get_HK_recorded_calls());
  EXPECT_NE(calls.find("line_width 3"), std::string::npos) << calls;
  // No save is recorded, so a caller that wants the earlier stroke settings back has to save and
  // restore the context itself.
  EXPECT_EQ(calls.find("save"), std::string::npos) << calls;
}

TEST(DepthEffect, CopiesPaintOuterToInnerThenTheFilledOne) {
  struct Case {
    // The number of copies is this count rounded, with at least one: 2.5 gives indices 2, 1, 0 and
    // 1.4 gives index 0 alone, as do 0 and -3. Index 0 comes last and is the one drawn with the
    // fill. The context is given the count as it stands, neither rounded nor clamped.
    float count;
    std::vector<std::string> calls;
    float context_count;  // the shadow count the context lightens by
  } cases[] = {
      {5, {"4 fill 0", "3 fill 0", "2 fill 0", "1 fill 0", "0 fill 1"}, 5},
      {2.5f, {"2 fill 0", "1 fill 0", "0 fill 1"}, 2.5f},
      {1.4f, {"0 fill 1"}, 1.4f},
      {0, {"0 fill 1"}, 0},
      {-3, {"0 fill 1"}, -3},
  };
  for (const Case &k : cases) {
    ZQ_Ref<HK_Graphic_Master> g((new HK_Graphic_Master)->KOF_init());
    ZQ_Ref<ZQT_Shadow_Draw> draw(static_cast<ZQT_Shadow_Draw *>((new ZQT_Shadow_Draw)->KOT_init_with_master(g.get())));
    ZQ_Ref<HK_Graphic_Style_Attributes> style((new HK_Graphic_Style_Attributes)->KOF_init());
    // The draw part holds a counted reference to its attributes. The old ones are released before
    // the swap, and the new ones are retained because the local ZQ_Ref gives up its own count at
    // the end of the pass.
    if (draw->attributes) draw->attributes->KOF_release();
    draw->attributes = style.get();
    style->KOF_retain();
    // No retain goes with this assignment. The field is therefore cleared at the end of the pass,
    // before the draw part and the master are let go.
    g->draw_part = draw.get();
    style->shadow_type = 1;
    // The diffusion of the style is what the effect takes as its copy count. The other fields get
    // non-zero values so that the checks after drawing can tell restored from cleared.
    style->shadow_diffusion = k.count;
    style->fill_mode = 1;
    style->stroke_mode = 1;
    style->gradient_type = 3;
    ZQ_Ref<HK_Depth_Effect> effect(
        static_cast<HK_Depth_Effect *>((new HK_Depth_Effect)->HK_init_with_graphic_master(g.get())));
    // These are pointers: the effect shares the colour object of the style instead of holding an
    // equal one.
    EXPECT_EQ(effect->color, style->shadow_color);
    ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
    // The selector is the message sent to the draw part for each copy, so the class above gets its
    // calls through the run time by name.
    effect->HK_draw_depth_copies_in_context_selector(c.get(), ZQ_SEL("HK_draw_in_context:"));
    EXPECT_EQ(draw->calls, k.calls) << k.count;
    EXPECT_EQ(c->depth_pass_count, k.context_count) << k.count;
    // Everything is as it was.
    EXPECT_EQ(c->depth_pass, -1);
    EXPECT_EQ(style->shadow_type, 1u);
    EXPECT_EQ(style->gradient_type, 3u);
    EXPECT_EQ(style->fill_mode, 1u);
    EXPECT_EQ(style->stroke_mode, 1u);
    // Any shift made for the copies has to be undone, or whatever is drawn next would be
    // displaced.
    EXPECT_DOUBLE_EQ(c->transform.tx, 0);
    g->draw_part = nullptr;
  }
}

TEST(DepthEffect, ArchiveDefaultsAndAHugeCountStaysBounded) {
  ZQ_Ref<HK_Depth_Effect> e((new HK_Depth_Effect)->KOF_init());
  // Both differ from the defaults, so the checks below fail if decoding skips a missing key.
  e->angle = 2;
  e->count = 9;
  decode_text(e.get(), "{\narchive_class = HK_Depth_Effect;\n}");
  // The default is a float widened to double. The plain double literal 0.5235988 is a slightly
  // different number and would not compare equal.
  EXPECT_EQ(e->angle, static_cast<double>(0.5235988f));
  EXPECT_EQ(e->offset, 10.0f);
  EXPECT_EQ(e->count, 5.0f);
  EXPECT_EQ(e->opacity, 0.6f);
  ASSERT_NE(e->color, nullptr);
  e->count = 7;
  e->mode = 2;
  ZQ_Ref<KOT_Dictionary_Coder> w(records_coder(1));
  w->KOT_encode_root_object(e.get());
  ZQ_Ref<HK_Depth_Effect> back((new HK_Depth_Effect)->KOF_init());
  ZQ_Ref<KOT_Dictionary_Coder> r(records_coder(1));
  r->KOT_decode_root_object_from_string(back.get(), w->get_KOT_encoding());
  EXPECT_EQ(back->count, 7.0f);
  EXPECT_EQ(back->mode, 2u);
  // 1e30 fits no integer type, and converting such a float is undefined, so the limit has to be
  // applied while the count is still a float. A NaN fails every ordered comparison and needs its
  // own way to 0.
  EXPECT_EQ(HK_Depth_Effect::HK_depth_copy_count(1e30f), HK_DEPTH_EFFECT_MAX_COPIES);
  EXPECT_EQ(HK_Depth_Effect::HK_depth_copy_count(std::nanf("")), 0);
}

TEST(FillGradient, DefaultRampWeightsAndTheOpaqueFlag) {
  ZQ_Ref<HK_Fill_Gradient> g((new HK_Fill_Gradient)->KOF_init());
  ZQ_Ref<KOG_Hepta_Array> colors((new KOG_Hepta_Array)->KOF_init());
  ASSERT_EQ(g->HK_fill_color_records(colors.get()), 1);
  ASSERT_EQ(colors->get_KOF_length(), 256u);
  // The two ramps lie one after the other, 128 entries each: red to white in 0 to 127, white to
  // blue in 128 to 255. White therefore appears twice in the middle.
  const KOG_Color_Record *c = colors->get_KOG_hepta_storage();
  EXPECT_EQ(c[0].c0, 1); EXPECT_EQ(c[0].c1, 0);        // red
  EXPECT_EQ(c[127].c1, 1); EXPECT_EQ(c[128].c0, 1);    // white, white
  EXPECT_EQ(c[255].c0, 0); EXPECT_EQ(c[255].c2, 1);    // blue
  EXPECT_EQ(c[64].type, 0u); EXPECT_EQ(c[64].index, 0xFFFFFFFFu);
  EXPECT_EQ(g->is_opaque, 1);
  struct Case {
    uint32_t kind, count, step;
    double weight;
  } cases[] = {{2, 3, 1, 0.25}, {3, 3, 1, 0.75}, {1, 3, 1, 0.5}, {0, 3, 2, 0}, {9, 3, 2, 0}, {1, 1, 0, 0}};
  for (const Case &k : cases) EXPECT_DOUBLE_EQ(HK_gradient_weight(k.kind, k.step, k.count), k.weight) << k.kind;
  // One step takes the start colour; a count of 0 writes nothing.
  g->first_count = 1;
  g->second_count = 0;
  // With a single step this end colour does not reach the ramp, yet its alpha of 0.999 turns the
  // opaque flag off. The flag follows the gradient's end colours, not the entries written.
  g->first_end_color.component_4 = 0.999;
  g->HK_fill_color_records(colors.get());
  ASSERT_EQ(colors->get_KOF_length(), 1u);
  EXPECT_EQ(colors->get_KOG_hepta_storage()[0].c0, 1);
  EXPECT_EQ(colors->get_KOG_hepta_storage()[0].c1, 0);
  EXPECT_EQ(g->is_opaque, 0);
  // Counts from outside that ask for too much are refused.
  g->first_count = 0xFFFFFFFFu;
  Console_Reports reports;
  // A refusal answers 0 and writes one report, where the successful fill at the top answered 1.
  EXPECT_EQ(g->HK_fill_color_records(colors.get()), 0);
  EXPECT_EQ(reports.count(), 1u);
}

TEST(FillGradient, RecordsAndOlderPackedArchives) {
  ZQ_Ref<HK_Fill_Gradient> g((new HK_Fill_Gradient)->KOF_init());
  g->second_kind = 3;
  g->first_count = 4;
  // An alpha below 1 also tests the flag after decoding: the decoded gradient has to come out as
  // not opaque.
  g->second_end_color.component_4 = 0.5;
  for (uint32_t type : {0u, 1u}) {
    ZQ_Ref<KOT_Dictionary_Coder> w(records_coder(type));
    w->KOT_encode_root_object(g.get());
    ZQ_Ref<HK_Fill_Gradient> back((new HK_Fill_Gradient)->KOF_init());
    ZQ_Ref<KOT_Dictionary_Coder> r(records_coder(type));
    r->KOT_decode_root_object_from_string(back.get(), w->get_KOT_encoding());
    EXPECT_EQ(back->second_kind, 3u) << type;
    EXPECT_EQ(back->first_count, 4u) << type;
    EXPECT_EQ(back->second_end_color.component_4, 0.5) << type;
    EXPECT_EQ(back->is_opaque, 0) << type;
  }
  // Packed bytes read as b / 255; opaque only when every alpha byte is 255.
  KOT_Byte_Quad quads[4] = {{{128, 0, 255, 255}}, {{0, 0, 0, 255}}, {{1, 2, 3, 255}}, {{4, 5, 6, 255}}};
  const char *names[4] = {"packed_first_start_color", "packed_first_end_color", "packed_second_start_color",
                          "packed_second_end_color"};
  // An older archive: the four packed keys only, each written by a coder.
  std::string archive = "{\narchive_class = HK_Fill_Gradient;\n";
  for (int i = 0; i < 4; ++i) {
    char value[32] = {};
    KOT_write_byte_quad_text(value, quads[i].component);
    archive += std::string(names[i]) + " = " + value + ";\n";
  }
  archive += "}";
  ZQ_Ref<HK_Fill_Gradient> old((new HK_Fill_Gradient)->KOF_init());
  decode_text(old.get(), archive.c_str());
  EXPECT_DOUBLE_EQ(old->first_start_color.component_1, 128 / 255.0) << archive;
  EXPECT_DOUBLE_EQ(old->first_start_color.component_3, 1.0);
  EXPECT_DOUBLE_EQ(old->second_end_color.component_3, 6 / 255.0);
  EXPECT_EQ(old->is_opaque, 1);
}

// Every class an archive may name is found by its name, also the records
// made on first use: a line-attributes archive decodes into a new record.
TEST(LineAttributes, DecodedByItsClassName) {
  ASSERT_NE(KOF_class_from_name("HK_Line_Attributes"), nullptr);
  // The coder is built by hand here because records_coder fixes the security type at 2, and this
  // test needs 0 and 1.
  for (uint32_t security : {0u, 1u}) {
    KOT_Encoding_Options_Record o = {};
    o.does_decode_class = 1;
    o.security_type = security;
    ZQ_Ref<KOT_Dictionary_Coder> r((new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
    const char *text = "{\narchive_class = HK_Line_Attributes;\nline_width = 2.5;\n}";
    ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init());
    bytes->KOF_copy_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
    Quiet_Log quiet;
    // With no object passed in, the coder has to find the class by the name in the archive and
    // make the record itself. The cast below gives null both when nothing was made and when the
    // class is another one.
    ZQ_Ref<ZQ_Root> back(r->KOT_decode_root_object_from_string(nullptr, bytes.get()));
    auto *line = dynamic_cast<HK_Line_Attributes *>(back.get());
    ASSERT_NE(line, nullptr) << security;
    EXPECT_FLOAT_EQ(line->get_HK_line_width(), 2.5f);
  }
}

// Every class the run time knows whose name is on the list resolves
// through the list, records made on first use included.
TEST(DecodableClasses, EveryRegisteredListedClassResolvesThroughTheList) {
  struct Seen {
    std::vector<std::string> missing;
    uint32_t listed = 0;
  } seen;
  // The lambda captures nothing, so its results travel through the context pointer to the local
  // record.
  ZQ_for_each_class(
      [](ZQ_Class *cls, void *context) {
        auto *s = static_cast<Seen *>(context);
        const uint32_t at = KOT_decodable_name_index(cls->name, static_cast<uint32_t>(std::strlen(cls->name)));
        // A class that is not on the list is no failure; most checks here concern the listed ones,
        // which must lead back to the very same class object.
        if (at == KOF_NOT_FOUND) return;
        ++s->listed;
        if (KOT_decodable_class_at(at) != cls) s->missing.push_back(cls->name);
      },
      &seen);
  std::string all;
  for (auto &m : seen.missing) all += m + " ";
  // Without a lower bound the test would also pass if the walk found no listed class at all.
  EXPECT_GT(seen.listed, 300u);
  EXPECT_TRUE(seen.missing.empty()) << all;
  // 18 is the length of the name without its terminating zero.
  EXPECT_NE(KOT_decodable_name_index("HK_Line_Attributes", 18), KOF_NOT_FOUND);
}
