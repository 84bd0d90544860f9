// The label kind: measuring with a raised run, cutting to the box with the
// ellipsis, the nine placements, ranges that reach past the text, the
// hit-test fill, highlighting and the archive.
#include "arrays/families/kog_float_point_array.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace label_kind_test {

// One text drawn: its characters, kind and origin.
struct Drawn_Text {
  std::string text;
  uint32_t kind;
  double x, y;
};

// Records the text calls besides the path calls.
class Text_Recorder : public HK_Recording_Context {
 public:
  // Entries stand in the order of the draw calls, so the tests can take them by index as the
  // pieces of one label from left to right.
  std::vector<Drawn_Text> texts;
  void HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(ZQ_Root *text, KOG_Float_Point_Array *,
                                                                      uint32_t kind, KOG_Point origin, KOG_Point,
                                                                      KOG_Rect, KOG_Rect, KOT_Affine) override {
    // The text comes as a root object and may be a wide or a byte string. A text of another class
    // still adds an entry with empty characters, so the size of the list counts the draw calls.
    std::string s;
    if (auto *w = dynamic_cast<KOF_Widestring *>(text)) s = w->KOF_utf8_value();
    if (auto *b = dynamic_cast<KOF_String *>(text)) s = KOF_text(b);
    texts.push_back({s, kind, origin.x, origin.y});
  }
};

// Gets the font from the shared facility's font cover. The last test of these compares pointers,
// so it relies on two calls with one size giving the same font object.
KOT_Font *font_of(float size) {
  KOT_User_Facility *shared = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  return shared->get_KOT_font_cover()->KOT_font_named_utf8_size("Helvetica", size);
}

// Returns a new string whose reference the caller must take over, which the tests do by putting it
// straight into a ZQ_Ref.
KOF_Widestring *label_wide(const char *utf8) { return (new KOF_Widestring)->KOF_init_from_utf8(utf8); }

struct Label_Scene {
  // The shared facility the fonts come from goes with the scene when the
  // scene made it (first member: it goes last).
  Shared_Facility_Scope shared;
  // Declared before the graphic, so it is destroyed after the label whose draw part points at it.
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_Graphic_Master> g{nullptr};

  explicit Label_Scene(float size = 12) {
    // Data and view rectangles are equal, so one unit of data is one unit of view and the recorded
    // origins can be compared with label measures directly. Both must be set before the maps are
    // updated.
    mapping->HK_set_data_rect({{0, 0}, {400, 300}});
    mapping->HK_set_view_rect({{0, 0}, {400, 300}});
    mapping->HK_update_maps();
    // Comes before the class information is asked for: the label needs its edit part, which is
    // written to a few lines below.
    KOT_set_run_mode(1);
    g.reset(HK_Label::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    draw()->coordinate_mapping = mapping.get();
    g->edit_part->does_draw_through_edit_part = 0;
    source()->font = font_of(size);
  }
  // The unchecked casts hold because the graphic is made from HK_Label's own class information. A
  // scene made from another kind would need other accessors.
  HK_Label_Source *source() const { return static_cast<HK_Label_Source *>(g->source_part); }
  HK_Label_Draw *draw() const { return static_cast<HK_Label_Draw *>(g->draw_part); }
  HK_Label_Edit *edit() const { return static_cast<HK_Label_Edit *>(g->edit_part); }
  // Takes the steps in the order the label needs: text and range first, then the bounds measured
  // from them, then the draw part's pull. The draw part shows its own display text and kind, so
  // without the last step it would still hold the previous ones. The default range {0, 0} means no
  // raised run.
  void set_text(const char *utf8, HK_Superscript_Range range = {0, 0}) {
    ZQ_Ref<KOF_Widestring> t(label_wide(utf8));
    source()->HK_set_text_superscript_range(t.get(), range);
    source()->HK_update_text_bounds(0);
    draw()->HK_pull_source_data();
  }
  // Asks the draw part directly and returns a fresh recorder for each call, so counts from two
  // drawings do not add up. Purpose 1 records the text; purpose 2, the hit test, records a fill
  // and no text.
  ZQ_Ref<Text_Recorder> drawn(uint32_t purpose = 1) {
    ZQ_Ref<Text_Recorder> c(new Text_Recorder);
    c->KOF_init();
    c->culling = 0;
    c->render_purpose = purpose;
    draw()->HK_draw_in_context(c.get());
    return c;
  }
};

}  // namespace label_kind_test

using namespace label_kind_test;

TEST(LabelKind, CharacterKindIsDetectedFromTheText) {
  // One character is enough to change the kind of the whole text. U+00E9 (233) still gives 3,
  // while the euro sign U+20AC (8364) gives 1 although the rest of its text is plain ASCII. An
  // empty text counts as kind 3.
  struct Case {
    const char *text;
    uint32_t kind;
  } cases[] = {{"", 3}, {"plain", 3}, {"caf\xC3\xA9", 3}, {"12 \xE2\x82\xAC", 1}};
  for (const Case &k : cases) {
    ZQ_Ref<KOF_Widestring> t(label_wide(k.text));
    EXPECT_EQ(HK_detect_character_kind(t.get()), k.kind) << k.text;
  }
}

TEST(LabelKind, RaisedRunGrowsTheTopAndDrawsInThreePieces) {
  Label_Scene plain, raised;
  plain.set_text("2.5x10-12");
  // Both ends of the range are included: counting from 0, characters 5 and 6 are "0" and "-". That
  // leaves "2.5x1" before the run and "12" after it.
  raised.set_text("2.5x10-12", {5, 6});
  // The two labels have the same text and font, so the font's own metrics cancel out and the
  // difference of the tops is due to the raised run alone.
  const KOT_Rectangle a = plain.source()->text_bounds, b = raised.source()->text_bounds;
  EXPECT_GT(a.maximum.x, a.minimum.x);
  EXPECT_DOUBLE_EQ(b.maximum.y - a.maximum.y, 4.0);  // 12 - floor(8 + 0.5)
  EXPECT_DOUBLE_EQ(b.minimum.y, a.minimum.y);
  EXPECT_FLOAT_EQ(HK_superscript_rise(12), 8.0f);

  ZQ_Ref<Text_Recorder> c = raised.drawn();
  ASSERT_EQ(c->texts.size(), 3u);
  EXPECT_EQ(c->texts[0].text, "2.5x1");
  EXPECT_EQ(c->texts[1].text, "0-");
  EXPECT_EQ(c->texts[2].text, "12");
  // The raised piece moves up by the rise for size 12, which is 8, and the piece after it must
  // come back to the first baseline. A rise that is not undone would show in the third y.
  EXPECT_DOUBLE_EQ(c->texts[1].y, c->texts[0].y + 8);
  EXPECT_DOUBLE_EQ(c->texts[2].y, c->texts[0].y);
  EXPECT_GT(c->texts[1].x, c->texts[0].x);
  EXPECT_GT(c->texts[2].x, c->texts[1].x);
}

TEST(LabelKind, RangesPastTheTextAreClippedNeverRead) {
  struct Case {
    HK_Superscript_Range range;
    // The pieces expected from the draw calls. {1, 400} on "abcd" ends at character 3, so nothing
    // is left for a third piece. {0, 0} stands for no run, although read with both ends included
    // it would raise the first character; that character cannot be raised alone.
    std::vector<std::string> pieces;
    bool grows;
  } cases[] = {{{5, 6}, {"abc"}, false},          // starts past the end: no raised run
               {{1, 400}, {"a", "bcd"}, true},     // ends past the end: up to the last character
               {{3, 1}, {"abcd"}, false},          // backwards
               {{0, 0}, {"abcd"}, false}};
  for (const Case &k : cases) {
    Label_Scene s;
    // The text is worked out from the expected pieces: the single piece "abc" belongs to the case
    // that starts past the end, and the other cases use "abcd". A new case with another text needs
    // this choice extended, here and for the flat label below.
    s.set_text(k.pieces.size() == 1 && k.pieces[0] == "abc" ? "abc" : "abcd", k.range);
    ZQ_Ref<Text_Recorder> c = s.drawn();
    ASSERT_EQ(c->texts.size(), k.pieces.size()) << k.range.start << "," << k.range.end;
    for (size_t i = 0; i < k.pieces.size(); ++i) EXPECT_EQ(c->texts[i].text, k.pieces[i]);
    // The same text without a range gives the top to compare with, so the check does not depend on
    // the font's height.
    Label_Scene flat;
    flat.set_text(k.pieces.size() == 1 && k.pieces[0] == "abc" ? "abc" : "abcd");
    EXPECT_EQ(s.source()->text_bounds.maximum.y > flat.source()->text_bounds.maximum.y, k.grows);
    // The stored range is kept as given.
    EXPECT_EQ(s.source()->superscript_range.end, k.range.end);
  }
}

TEST(LabelKind, LineBreakCutsToTheBoxByAlignment) {
  struct Case {
    uint32_t type, alignment;
    const char *starts, *ends;
    // Type 3 puts an ellipsis where the text was cut and type 1 cuts without a mark. Alignment 3
    // keeps the end of the text and alignment 1 its beginning. The empty strings mark the side
    // where nothing definite is expected.
    uint32_t kind;
  } cases[] = {{3, 3, "\xE2\x80\xA6", "z", 1}, {3, 1, "a", "\xE2\x80\xA6", 1}, {1, 3, "", "z", 3},
               {1, 1, "a", "", 3}};
  for (const Case &k : cases) {
    Label_Scene s;
    s.set_text("abcdefghijklmnopqrstuvwxyz");
    s.draw()->line_break_type = k.type;
    s.draw()->text_alignment = k.alignment;
    // The box is 50 wide and 20 high, too narrow for 26 letters at size 12.
    s.source()->HK_set_frame(KOT_Rectangle{{10, 10}, {60, 30}});
    // The cut is made in the pull. Break type, alignment and frame were changed after the pull in
    // set_text, so without this second one the display text would still be the whole alphabet.
    s.draw()->HK_pull_source_data();
    const std::string shown = s.draw()->display_text->KOF_utf8_value();
    // The size counts UTF-8 bytes and the ellipsis takes three. At most 25 bytes therefore means
    // at most 22 letters beside an ellipsis, so this also proves that letters were dropped.
    EXPECT_LT(shown.size(), 26u) << k.type << "/" << k.alignment;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. An empty prefix matches any text.
    EXPECT_EQ(shown.rfind(k.starts, 0), 0u) << shown;
    EXPECT_EQ(shown.substr(shown.size() - std::string(k.ends).size()), k.ends) << shown;
    // The draw part's kind follows the text as shown: the ellipsis, U+2026, turns it to 1. The
    // source still holds the uncut letters and stays at 3.
    EXPECT_EQ(s.draw()->character_kind, k.kind);
    EXPECT_EQ(s.source()->character_kind, 3u);
  }
  // A text that fits is never cut.
  Label_Scene fits;
  fits.set_text("ab");
  fits.draw()->line_break_type = 3;
  fits.draw()->HK_pull_source_data();
  EXPECT_EQ(fits.draw()->display_text->KOF_utf8_value(), "ab");
  EXPECT_EQ(fits.draw()->character_kind, 3u);
  // Types 5 and 0 come back unchanged whatever the alignment, even with 9, which none of the
  // cutting cases above uses.
  EXPECT_EQ(HK_label_cutting_mode(5, 3), 5u);
  EXPECT_EQ(HK_label_cutting_mode(0, 9), 0u);
}

TEST(LabelKind, PlacementByAlignment) {
  const KOT_Point m{2, 3};
  struct Case {
    uint32_t alignment;
    double x, y;
  } cases[] = {{1, 2, 67}, {2, 35, 67}, {3, 68, 67}, {4, 2, 35},  {5, 35, 35}, {6, 68, 35},
               {7, 2, 3},  {8, 35, 3},  {9, 68, 3},  {0, 2, 3},   {10, 2, 3}};
  for (const Case &k : cases) {
    const KOT_Point p = HK_label_text_corner(k.alignment, 100, 100, 30, 30, m);
    EXPECT_DOUBLE_EQ(p.x, k.x) << k.alignment;
    EXPECT_DOUBLE_EQ(p.y, k.y) << k.alignment;
  }
  // Drawn: the origin is the corner less the bounds' minimum y.
  Label_Scene s;
  s.set_text("Axis");
  s.source()->text_margin = KOT_Point{2, 3};
  // The box is fitted after the margin is set and before the draw part pulls, so the drawing works
  // from the final box.
  s.source()->HK_fit_shape_to_text();
  s.draw()->HK_pull_source_data();
  for (uint32_t alignment : {0u, 10u, 7u}) {
    s.draw()->text_alignment = alignment;
    ZQ_Ref<Text_Recorder> c = s.drawn();
    ASSERT_EQ(c->texts.size(), 1u);
    EXPECT_DOUBLE_EQ(c->texts[0].x, 2);
    // The corner is that of the text's bounds, but the origin lies on the baseline. With a minimum
    // y of -3, for example, the origin would be at 3 + 3 = 6.
    EXPECT_DOUBLE_EQ(c->texts[0].y, 3 - s.source()->text_bounds.minimum.y);
    EXPECT_EQ(c->texts[0].kind, 3u);
  }
}

TEST(LabelKind, HitTestingFillsTheBoxWithoutText) {
  Label_Scene s;
  s.set_text("hit me");
  ZQ_Ref<Text_Recorder> hit = s.drawn(2);
  EXPECT_TRUE(hit->texts.empty());
  // The fill takes the place of the letters, so the gaps between them can be hit as well.
  EXPECT_NE(KOF_text(hit->get_HK_recorded_calls()).find("fill"), std::string::npos);
  ZQ_Ref<Text_Recorder> shown = s.drawn(1);
  EXPECT_EQ(shown->texts.size(), 1u);
  // A label is not stroked unless asked.
  EXPECT_EQ(s.draw()->attributes->stroke_mode, 0u);
}

TEST(LabelKind, HighlightKeepsTheUsersTextColour) {
  Label_Scene s;
  s.set_text("x");
  s.draw()->attributes->fill_mode = 1;
  // Red and white share component_1 = 1 and differ in component_2, 0 against 1. The checks below
  // therefore tell the two colours apart by component_2.
  const KOT_Color_Record red{0, 1, 0, 0, 1, 0, 0, -1};
  s.draw()->text_color->color = red;
  // The highlight keeps red as the saved colour before it paints the text white. Without that,
  // mode 2 below would have nothing to bring back.
  EXPECT_EQ(s.edit()->HK_set_highlight(4), 1);
  EXPECT_EQ(s.draw()->text_color->color.component_2, 1.0f);  // white
  EXPECT_FLOAT_EQ(s.draw()->attributes->fill_color->color.component_1, 0.21f);
  s.edit()->HK_set_highlight(2);
  EXPECT_EQ(s.draw()->text_color->color.component_1, 1.0f);
  EXPECT_EQ(s.draw()->text_color->color.component_2, 0.0f);
  // Mode 0 takes the current text colour as the new saved one.
  s.edit()->HK_set_highlight(4);
  // The order matters here: mode 4 has just turned the text white, so mode 0 saves white and the
  // red is gone from the saved colour. Going through mode 2 first would have put red back.
  s.edit()->HK_set_highlight(0);
  EXPECT_EQ(s.edit()->saved_text_color.component_2, 1.0f);
}

TEST(LabelKind, ArchiveKeepsTextRangeAndPlacement) {
  Label_Scene s;
  s.set_text("10-3", {2, 3});
  s.source()->text_margin = KOT_Point{1.5, 2};
  s.draw()->text_alignment = 5;
  s.draw()->line_break_type = 3;
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  coder->KOT_encode_root_object(s.g.get());
  // The archive gets a string of its own, filled from the coder's encoding, so reading it does not
  // depend on the writer.
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init());
  archive->KOF_copy_contents_of(coder->get_KOT_encoding());

  Label_Scene back;
  ZQ_Ref<KOT_Binary_Dictionary_Coder> reader((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  // Decoding into an existing graphic hands a reference back with the result. This retain is
  // paired with the release after the check, and the scene keeps its own reference throughout.
  back.g->KOF_retain();
  ZQ_Root *decoded = reader->KOT_decode_root_object_from_string(back.g.get(), archive.get());
  // Decoding fills the graphic that was passed in, so the same pointer must come back. With
  // another object the checks below would look at an unchanged label.
  ASSERT_EQ(decoded, back.g.get());
  decoded->KOF_release();
  EXPECT_EQ(back.source()->text->KOF_utf8_value(), "10-3");
  EXPECT_EQ(back.source()->superscript_range.start, 2u);
  EXPECT_EQ(back.source()->superscript_range.end, 3u);
  EXPECT_DOUBLE_EQ(back.source()->text_margin.x, 1.5);
  EXPECT_EQ(back.source()->character_kind, 3u);
  EXPECT_EQ(back.draw()->text_alignment, 5u);
  EXPECT_EQ(back.draw()->line_break_type, 3u);
  // The top includes the growth from the raised run, so equal tops show that the range took part
  // in the measuring after decoding too.
  EXPECT_DOUBLE_EQ(back.source()->text_bounds.maximum.y, s.source()->text_bounds.maximum.y);
}

// A highlighted label keeps the user's colour in its archive: decoding,
// into a built label or afresh, through either coder, makes it the saved
// colour and the text's.
TEST(LabelKind, ArchiveKeepsTheSavedTextColourOfAHighlightedLabel) {
  Label_Scene s;
  s.set_text("x");
  s.draw()->attributes->fill_mode = 1;
  const KOT_Color_Record red{0, 1, 0, 0, 1, 0, 0, -1};
  s.draw()->text_color->color = red;
  ASSERT_EQ(s.edit()->HK_set_highlight(4), 1);
  ASSERT_EQ(s.draw()->text_color->color.component_2, 1.0f);  // shown white
  // Type 0 gives the text coder and other types the binary one. With classes at 0 the coder reads
  // no class names and must be given the object to fill. The caller takes over the returned
  // reference.
  auto new_coder = [](uint32_t type, uint8_t classes = 1) {
    KOT_Encoding_Options_Record o = KOT_encoding_options_record_for(KOT_ENCODING_COPY);
    o.encoding_type = type;
    o.does_decode_class = classes;
    // Both sides are cast to the base because the two coder classes are unrelated pointer types,
    // which a conditional expression cannot bring together by itself.
    KOT_Dictionary_Coder *c = type ? static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder)
                                   : static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder);
    return c->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o);
  };
  auto archive_of = [&](uint32_t type) {
    ZQ_Ref<KOT_Dictionary_Coder> coder(new_coder(type));
    coder->KOT_encode_root_object(s.g.get());
    ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init());
    // The coder is released when this lambda returns, so the bytes must be copied into a string
    // that outlives it.
    bytes->KOF_copy_contents_of(coder->get_KOT_encoding());
    return bytes;
  };
  for (uint32_t type : {0u, 1u}) {
    ZQ_Ref<KOF_String> archive = archive_of(type);
    for (bool into_built : {true, false}) {
      Label_Scene back;
      ZQ_Ref<KOT_Dictionary_Coder> reader(new_coder(type));
      // An extra reference is needed just when the built label is passed in, since the result is
      // held by a ZQ_Ref that will release it. A graphic made afresh brings its own.
      if (into_built) back.g->KOF_retain();
      ZQ_Ref<KOT_Graphic_Master> decoded(dynamic_cast<KOT_Graphic_Master *>(
          reader->KOT_decode_root_object_from_string(into_built ? back.g.get() : nullptr, archive.get())));
      ASSERT_NE(decoded.get(), nullptr);
      auto *edit = dynamic_cast<HK_Label_Edit *>(decoded->edit_part);
      auto *draw = dynamic_cast<HK_Label_Draw *>(decoded->draw_part);
      ASSERT_TRUE(edit && draw && draw->text_color) << type << into_built;
      EXPECT_EQ(edit->highlight_mode, 4u) << type << into_built;
      EXPECT_TRUE(HK_color_records_equal(&edit->saved_text_color, &red)) << type << into_built;
      // The mode comes back as 4, yet the text is red and not the white on screen when it was
      // archived. The colour written is thus the user's, and decoding does not paint the highlight
      // over it.
      EXPECT_TRUE(HK_color_records_equal(&draw->text_color->color, &red)) << type << into_built;
    }
    // A coder that reads no class names, into a built label.
    {
      Label_Scene back;
      ZQ_Ref<KOT_Dictionary_Coder> reader(new_coder(type, 0));
      back.g->KOF_retain();
      // The temporary archive lives until the end of this whole statement, so its pointer stays
      // valid while the decoder reads.
      ZQ_Ref<ZQ_Root> decoded(reader->KOT_decode_root_object_from_string(back.g.get(), archive_of(type).get()));
      ASSERT_EQ(decoded.get(), back.g.get()) << type;
      EXPECT_TRUE(HK_color_records_equal(&back.edit()->saved_text_color, &red)) << type;
      EXPECT_TRUE(HK_color_records_equal(&back.draw()->text_color->color, &red)) << type;
    }
    // The edit part read on its own, with no draw part to colour, keeps it too.
    ZQ_Ref<KOT_Dictionary_Coder> part_writer(new_coder(type));
    // With the edit part as the root, the archive has no label around it, so the decoder must keep
    // the saved colour without a draw part to hand it to.
    part_writer->KOT_encode_root_object(s.edit());
    ZQ_Ref<KOT_Dictionary_Coder> part_reader(new_coder(type));
    ZQ_Ref<HK_Label_Edit> part(dynamic_cast<HK_Label_Edit *>(
        part_reader->KOT_decode_root_object_from_string(nullptr, part_writer->get_KOT_encoding())));
    ASSERT_NE(part.get(), nullptr) << type;
    EXPECT_EQ(part->highlight_mode, 4u) << type;
    EXPECT_TRUE(HK_color_records_equal(&part->saved_text_color, &red)) << type;
  }
}

TEST(LabelKind, CreationToolMakesASelectedLabel) {
  // This test builds no scene, so it must set the run mode itself before a label with an edit part
  // can be made.
  KOT_set_run_mode(1);
  ZQ_Root *made = HK_Label_Edit::HK_new_graphic_of_kind_variant_parent(HK_Label::KOF_class_record(), 0, nullptr);
  ZQ_Ref<KOT_Graphic_Master> g(dynamic_cast<KOT_Graphic_Master *>(made));
  ASSERT_NE(g.get(), nullptr);
  auto *source = static_cast<HK_Label_Source *>(g->source_part);
  EXPECT_EQ(source->text->KOF_utf8_value(), "label");
  EXPECT_EQ(g->edit_part->is_selected, 1);
  EXPECT_EQ(g->edit_part->is_being_edited, 1);
}

TEST(LabelKind, ValueTextMayTakeTheLabelsOwnTextAsPrefix) {
  Label_Scene s;
  s.set_text("x = ");
  // The prefix is the very object that gets written, so it has to be read before the text is
  // replaced. Clearing the text first would leave "0.5" instead of "x = 0.5".
  s.source()->HK_set_value_text_prefix_suffix(0.5, s.source()->text, nullptr);
  EXPECT_EQ(s.source()->text->KOF_utf8_value(), "x = 0.5");
  // Refitted to the new text, not raised.
  EXPECT_DOUBLE_EQ(s.source()->shape_rect.maximum.x, s.source()->text_bounds.maximum.x);
}

TEST(LabelKind, MenuTitleShowsTheTextWhenUnnamed) {
  Label_Scene s;
  s.set_text("Pressure");
  ZQ_Ref<KOF_Widestring> title(label_wide(""));
  // The title is filled in place: it goes in empty and comes out as the kind's name with the
  // label's text in brackets.
  s.edit()->HK_prototypes_menu_title(title.get());
  EXPECT_EQ(title->KOF_utf8_value(), "Label (Pressure)");
}

// Setting a label's font through the general edit part (as a graph's edit
// hands its hit label the font) is the label's own operation: the font is
// the label's and, with refit, the box takes the new text bounds.
TEST(LabelKind, TheFontSetThroughTheGeneralEditPartIsTheLabelsOwn) {
  Label_Scene s(12);
  s.set_text("a longer label text");
  const double small_width = s.source()->text_bounds.maximum.x - s.source()->text_bounds.minimum.x;
  HK_Graphic_Edit *general = s.edit();
  KOT_Font *larger = font_of(36);
  general->HK_set_label_font_refit(larger, 1);
  EXPECT_EQ(s.source()->font, larger);
  // From 12 to 36 points the width should about triple. Asking for more than double leaves room
  // for rounding in the font's advances.
  EXPECT_GT(s.source()->text_bounds.maximum.x - s.source()->text_bounds.minimum.x, 2 * small_width);
  general->HK_set_label_font(font_of(12));
  // Holds because the font cover returns one object for equal name and size; the comparison is of
  // pointers.
  EXPECT_EQ(s.source()->font, font_of(12));
}
