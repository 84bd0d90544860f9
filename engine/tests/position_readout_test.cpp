// Snapping, paste offsets, position texts and the read-out's archive with
// the older single display unit.
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Checks a position read-out both directly and after a trip through a text archive. encode_text
// turns a read-out into a string and decode_text reads such a string into an existing read-out,
// which lets a test edit the archive in between. Both get their coder from text_coder, which hands
// over a new object for the caller to hold in a ZQ_Ref. The owner given to a reading coder becomes
// the mapping of the decoded read-out. Paste offsets are tested with a mapping set, as ten pixels
// have to be turned into data units.
KOT_Dictionary_Coder *text_coder(ZQ_Root *owner) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = 0;
  o.does_decode_class = 1;
  o.security_type = 2;
  return (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, owner, o);
}

// Fills the read-out passed in rather than making one, so a test can preset fields and see what
// decoding does to them. The length is passed along with the characters, and the string outlives
// the reader because it is declared first.
void decode_text(const std::string &archive, HK_Position_Readout *into, ZQ_Root *owner = nullptr) {
  ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init_with_capacity(16));
  bytes->KOF_append_characters_length(archive.data(), static_cast<uint32_t>(archive.size()));
  ZQ_Ref<KOT_Dictionary_Coder> reader(text_coder(owner));
  reader->KOT_decode_root_object_from_string(into, bytes.get());
}

// The result is a string of its own, so it can be kept and edited after the writer is released.
std::string encode_text(HK_Position_Readout *readout) {
  ZQ_Ref<KOT_Dictionary_Coder> writer(text_coder(nullptr));
  writer->KOT_encode_root_object(readout);
  return KOF_text(writer->get_KOT_encoding());
}

// The caller takes over the new object and puts it in a ZQ_Ref.
HK_Position_Readout *new_readout() { return (new HK_Position_Readout)->KOF_init(); }

TEST(PositionReadout, SnapsHalvesAwayFromZeroIgnoringTheOrigin) {
  ZQ_Ref<HK_Position_Readout> r(new_readout());
  r->x_snapping = 1;
  r->x_snap_step = 0.5;
  // An origin that would show if it were used: 1.26 would then snap to 1.1 instead of 1.5.
  r->x_grid_origin = 0.1;
  struct Case {
    double in, out;
  } cases[] = {{1.26, 1.5}, {1.24, 1.0}, {-1.25, -1.5}, {0, 0}};
  for (const Case &k : cases) {
    KOG_Point p{k.in, 7.3};
    r->HK_snap_point(&p);
    EXPECT_DOUBLE_EQ(p.x, k.out) << k.in;
    EXPECT_EQ(p.y, 7.3);  // y snapping is off
  }
}

TEST(PasteOffset, MovesOneStepOrTenPixels) {
  ZQ_Ref<HK_Page_Point_Mapping> mapping((new HK_Page_Point_Mapping)->KOF_init());
  mapping->HK_set_data_rect({{0, 0}, {100, 100}});
  mapping->HK_set_view_rect({{0, 0}, {200, 200}});  // a device pixel is 0.5
  mapping->HK_update_maps();
  ZQ_Ref<HK_Position_Readout> r(new_readout());
  r->readout_mapping = mapping.get();
  KOG_Point p{3, 3};
  // Without snapping the move is ten pixels of 0.5 units, to the right and down: 3 becomes 8 in x
  // and -2 in y.
  r->HK_paste_offset_point(&p);
  EXPECT_DOUBLE_EQ(p.x, 8);
  EXPECT_DOUBLE_EQ(p.y, -2);
  r->x_snapping = r->y_snapping = 1;
  struct Case {
    double in, x, y;
  } cases[] = {{2.2, 3, 1}, {2.6, 4, 2}};
  for (const Case &k : cases) {
    p = {k.in, k.in};
    r->HK_paste_offset_point(&p);
    EXPECT_DOUBLE_EQ(p.x, k.x);
    EXPECT_DOUBLE_EQ(p.y, k.y);
  }
}

// A snap step of 0 (an archive can hold one) or one that is not finite
// gives no grid: the point is left as it is, on snapping and on a paste
// offset alike (which then moves by ten pixels as without snapping).
TEST(PositionReadout, AStepOfZeroOrNotFiniteSnapsNothing) {
  ZQ_Ref<HK_Page_Point_Mapping> mapping((new HK_Page_Point_Mapping)->KOF_init());
  mapping->HK_set_data_rect({{0, 0}, {100, 100}});
  mapping->HK_set_view_rect({{0, 0}, {200, 200}});  // a device pixel is 0.5
  mapping->HK_update_maps();
  const double inf = std::numeric_limits<double>::infinity();
  // NaN is unequal to everything, so a check for 0 alone would let it through; the negative values
  // show that the sign makes no difference.
  const double steps[] = {0, -0.0, std::numeric_limits<double>::quiet_NaN(), inf, -inf};
  for (double step : steps) {
    SCOPED_TRACE(step);
    // Read from an archive, as a stored document holds it.
    ZQ_Ref<HK_Position_Readout> stored(new_readout());
    stored->x_snapping = stored->y_snapping = 1;
    ZQ_Ref<HK_Position_Readout> r(new_readout());
    decode_text(encode_text(stored.get()), r.get());
    // Set after decoding, so that the archived step cannot replace the value under test.
    r->x_snap_step = r->y_snap_step = step;
    r->readout_mapping = mapping.get();
    for (KOG_Point in : {KOG_Point{1.26, -3.7}, KOG_Point{0, 0}, KOG_Point{-2.5, 4}}) {
      KOG_Point p = in;
      r->HK_snap_point(&p);
      // Compared exactly, since the point must be left untouched and not merely close.
      EXPECT_EQ(p.x, in.x);
      EXPECT_EQ(p.y, in.y);
      p = in;
      r->HK_paste_offset_point(&p);
      EXPECT_DOUBLE_EQ(p.x, in.x + 5);
      EXPECT_DOUBLE_EQ(p.y, in.y - 5);
    }
  }
  // A step of 0 read from an archive.
  ZQ_Ref<HK_Position_Readout> stored(new_readout());
  stored->x_snapping = 1;
  stored->x_snap_step = 0;
  ZQ_Ref<HK_Position_Readout> zero(new_readout());
  decode_text(encode_text(stored.get()), zero.get());
  // Snapping must have stayed on and the step must have stayed 0; otherwise an unmoved point would
  // prove nothing.
  ASSERT_EQ(zero->x_snapping, 1);
  ASSERT_EQ(zero->x_snap_step, 0);
  KOG_Point p{2.2, 1};
  zero->HK_snap_point(&p);
  EXPECT_EQ(p.x, 2.2);
}

TEST(PositionReadout, WritesNamesValuesAndSeparator) {
  ZQ_Ref<HK_Coordinate_Mapping> mapping((new HK_Coordinate_Mapping)->KOF_init());
  ZQ_Ref<HK_Position_Readout> r(new_readout());
  r->readout_mapping = mapping.get();
  ZQ_Ref<KOF_Widestring> out((new KOF_Widestring)->KOF_init());
  r->HK_write_position_to_kind_point(out.get(), 3, {1.5, -2});
  EXPECT_EQ(out->KOF_utf8_value(), "X = 1.5,Y = -2");
  // Writing appends to the string, so it is emptied before the second text.
  out->length = 0;
  r->x_display_unit = {1, 101};
  r->x_display_offset = 1;
  r->x_display_factor = 2;
  // x is shown as (5 - 1) / 2 = 2, the offset taken off before dividing by the factor. y has
  // neither set and stays 0.
  r->HK_write_position_to_kind_point(out.get(), 1002, {5, 0});
  EXPECT_EQ(out->KOF_utf8_value(), "X = 2\n\nY = 0");
}

TEST(PositionReadout, ArchiveKeepsStepsAndReadsTheOlderUnit) {
  ZQ_Ref<HK_Position_Readout> r(new_readout());
  r->x_major_step = 1;
  r->x_snap_step = 0.5;
  r->y_grid_origin = 1;
  r->y_snapping = 1;
  std::string archive = encode_text(r.get());
  // A missing y flag fails here too, as find then returns the largest possible position.
  EXPECT_LT(archive.find("y_snap ="), archive.find("y_grid_origin"));  // y flag before its origin
  ZQ_Ref<HK_Coordinate_Mapping> owner((new HK_Coordinate_Mapping)->KOF_init());
  ZQ_Ref<HK_Position_Readout> back(new_readout());
  decode_text(archive, back.get(), owner.get());
  EXPECT_EQ(back->x_major_step, 1);
  EXPECT_EQ(back->x_snap_step, 0.5);
  EXPECT_EQ(back->y_grid_origin, 1);
  EXPECT_EQ(back->y_snapping, 1);
  EXPECT_EQ(back->y_major_step, 1);  // absent: the snap step
  EXPECT_EQ(back->readout_mapping, owner.get());

  // The older single unit: code 2 with factor 72 is points on both axes.
  ZQ_Ref<HK_Position_Readout> legacy(new_readout());
  legacy->x_display_offset = 9;
  std::string old_archive = encode_text(legacy.get());
  size_t brace = old_archive.rfind('}');
  ASSERT_NE(brace, std::string::npos);
  // Placed before the last closing brace, so the older keys are inside the outermost dictionary
  // and follow the ones already written.
  old_archive.insert(brace, "display_unit_code = 2;\ndisplay_factor = 72;\n");
  ZQ_Ref<HK_Position_Readout> decoded(new_readout());
  // Starts at 9, as in the archive, so the 0 expected below can only come from reading the older
  // unit, which clears the offset.
  decoded->x_display_offset = 9;
  decode_text(old_archive, decoded.get());
  EXPECT_EQ(decoded->x_display_unit.kind, 1u);
  EXPECT_EQ(decoded->x_display_unit.code, 101u);
  EXPECT_EQ(decoded->y_display_unit.code, 101u);
  EXPECT_EQ(decoded->x_display_factor, 72);
  EXPECT_EQ(decoded->x_display_offset, 0);
}

}  // namespace
