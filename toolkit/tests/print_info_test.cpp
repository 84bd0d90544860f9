// The print info: tiles, the paper table, the printable rect, presets and
// its archive in both dictionary formats.
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace print_info_test {

ZQ_Ref<KOT_Print_Info> new_info() { return ZQ_Ref<KOT_Print_Info>((new KOT_Print_Info)->KOF_init()); }

TEST(PrintInfo, TilesNumberFromTheTopAndReverse) {
  ZQ_Ref<KOT_Print_Info> info = new_info();
  info->set_KOT_tile_size({100, 100});
  info->set_KOT_tile_columns(3);
  info->set_KOT_tile_rows(2);
  const struct {
    // The grid covers x from 0 to 300 and y from 0 to 200 with y growing upwards, while tiles are
    // counted from the top row. (150, 150) is in column 1 of the upper row, so tile 1; reversed it
    // is 6 - 1 - 1 = 4. (0, 0) lies in the lower row and gives 3.
    double x, y;
    uint8_t reverse;
    uint32_t tile;
  } cases[] = {
      {150, 150, 0, 1}, {150, 150, 1, 4}, {0, 0, 0, 3},   {299, 199, 0, 2},
      {300, 50, 0, 0xFFFFFFFFu}, {50, 200, 0, 0xFFFFFFFFu}, {-1, 50, 0, 0xFFFFFFFFu},
      {NAN, 50, 0, 0xFFFFFFFFu}, {50, NAN, 0, 0xFFFFFFFFu}, {INFINITY, 50, 0, 0xFFFFFFFFu},
  };
  // The right and upper edges belong to no tile, so x = 300 and y = 200 miss while (299, 199) is
  // still tile 2. For x = -1 the quotient is -0.01, which plain truncation would turn into column
  // 0. NaN fails every ordered comparison, so a check that only looks for values out of range
  // would let it through.
  for (const auto &c : cases) {
    info->set_KOT_reverses_page_order(c.reverse);
    // The unary plus widens the byte to an int, so a failure prints 0 or 1 and not a control
    // character.
    EXPECT_EQ(KOT_tile_index_at_point(info.get(), c.x, c.y), c.tile) << c.x << "," << c.y << " reverse " << +c.reverse;
  }
  // An infinite point over an infinite tile is no tile (its cell is NaN).
  info->set_KOT_tile_size({INFINITY, INFINITY});
  EXPECT_EQ(KOT_tile_index_at_point(info.get(), INFINITY, INFINITY), 0xFFFFFFFFu);
  // The infinite size is still stored in the info, so a finite one has to come back before the
  // round trip below.
  info->set_KOT_tile_size({100, 100});
  // A point of a tile moved onto the page lands in that tile again.
  for (uint8_t reverse : {0, 1}) {
    info->set_KOT_reverses_page_order(reverse);
    for (uint32_t tile = 0; tile < 6; ++tile) {
      // The call moves the point through the pointer, so each tile needs a fresh (10, 20). Its
      // answer is the tile found at the moved point, which has to be the tile asked for in both
      // page orders.
      KOT_Point p = {10, 20};
      EXPECT_EQ(KOT_move_point_into_tile(&p, tile, info.get()), tile);
    }
    KOT_Point p = {10, 20};
    // Six tiles are numbered 0 to 5, so 6 is the first index out of range; the call answers no
    // tile and leaves p.x alone.
    EXPECT_EQ(KOT_move_point_into_tile(&p, 6, info.get()), 0xFFFFFFFFu);
    EXPECT_EQ(p.x, 10);
  }
  // Points map into their tile only under mapping mode 2.
  KOT_Point same = KOT_point_in_tile(info.get(), 150, 150);
  EXPECT_EQ(same.x, 150);
  info->set_KOT_tile_mapping_mode(KOT_TILE_MAPPING_INTO_TILE);
  KOT_Point inside = KOT_point_in_tile(info.get(), 150, 170);
  // The point's tile starts at (100, 100), so 150 - 100 = 50 and 170 - 100 = 70.
  EXPECT_EQ(inside.x, 50);
  EXPECT_EQ(inside.y, 70);
}

TEST(PrintInfo, PaperSizesMatchTheTableEitherWay) {
  ZQ_Ref<KOT_Print_Info> info = new_info();
  info->set_KOT_paper_size({612, 792});
  info->set_KOT_left_margin(0);
  // The left side takes the inset of 100, since the margin is 0, and the imageable top of 800 is
  // cut at the paper's 792.
  info->KOT_set_imageable_rect({{100, 0}, {612, 800}});  // printable 512 x 792
  const struct {
    // The orientation is read and written through one argument. Passing 0 leaves both ways open,
    // and a table match then answers 1 for upright or 2 for turned; passing 1 or 2 allows only
    // that way. So 842 x 595 is A4 turned with 0, but custom with 1. An upright match on the
    // printable area leaves the 0 in place.
    uint32_t orientation_in;
    bool with_info;
    double w, h;
    uint32_t kind, orientation_out;
  } cases[] = {
      {0, false, 842, 595, KOT_PAPER_A4, 2}, {1, false, 842, 595, KOT_PAPER_CUSTOM, 1},
      {0, false, 612, 792, KOT_PAPER_US_LETTER, 1}, {0, false, 600, 800, KOT_PAPER_CUSTOM, 0},
      {0, true, 512, 792, KOT_PAPER_PRINTABLE_AREA, 0}, {0, true, 792, 512, KOT_PAPER_PRINTABLE_AREA, 2},
      {2, true, 512, 792, KOT_PAPER_CUSTOM, 2},
  };
  for (const auto &c : cases) {
    uint32_t o = c.orientation_in;
    EXPECT_EQ(KOT_match_paper_size(&o, c.with_info ? info.get() : nullptr, c.w, c.h), c.kind) << c.w << "x" << c.h;
    EXPECT_EQ(o, c.orientation_out) << c.w << "x" << c.h;
  }
  EXPECT_EQ(std::string(KOT_paper_name_of_kind(KOT_PAPER_A4).char_c_array), "A4");
  EXPECT_EQ(KOT_paper_name_of_kind(10).length, 17u);  // "Business Envelope"
  EXPECT_EQ(std::string(KOT_paper_name_of_kind(99).char_c_array), "Custom");
}

TEST(PrintInfo, PrintableRectTakesTheLargerOfMarginAndImageableArea) {
  ZQ_Ref<KOT_Print_Info> info = new_info();
  for (float *m : {&info->left_margin, &info->right_margin, &info->top_margin, &info->bottom_margin}) *m = 36;
  // The margins above go straight into the fields with no setter to react, so this call comes
  // after them and is the first that can take them into account.
  info->KOT_set_imageable_rect({{18, 18}, {594, 774}});
  KOT_Rectangle r = info->get_KOT_printable_rect();
  EXPECT_EQ(r.minimum.x, 36);
  EXPECT_EQ(r.minimum.y, 36);
  // The margin of 36 beats the imageable inset of 18 on each side: 612 - 36 = 576 and 792 - 36 =
  // 756.
  EXPECT_EQ(r.maximum.x, 576);
  EXPECT_EQ(r.maximum.y, 756);
  EXPECT_EQ(info->get_KOT_printable_rect_differs(), 1);
  for (float *m : {&info->left_margin, &info->right_margin, &info->top_margin, &info->bottom_margin}) *m = 0;
  info->KOT_set_imageable_rect({{0, 0}, {612, 792}});
  EXPECT_EQ(info->get_KOT_printable_rect().maximum.y, 792);
  EXPECT_EQ(info->get_KOT_printable_rect_differs(), 0);
}

TEST(PrintInfo, PresetsSetTheirFields) {
  ZQ_Ref<KOT_Print_Info> info = new_info();
  info->set_KOT_tile_size({842, 595});
  info->set_KOT_tile_columns(2);
  info->set_KOT_tile_rows(3);
  info->set_KOT_copies(4);
  // With the orientation open, the tiles preset can match 842 x 595 to A4 turned on its side and
  // set landscape; a fixed upright orientation would not match that size.
  info->set_KOT_orientation(KOT_PRINT_ORIENTATION_ANY);  // either way round
  info->KOT_apply_preset(KOT_PRINT_PRESET_TILES);
  EXPECT_EQ(info->get_KOT_variant(), KOT_PRINT_VARIANT_TILES);
  EXPECT_EQ(info->get_KOT_tile_columns(), 2u);  // the grid stays
  EXPECT_EQ(info->get_KOT_orientation(), KOT_PRINT_ORIENTATION_LANDSCAPE);
  EXPECT_EQ(KOF_text(info->get_KOT_paper_name()), "A4");
  EXPECT_EQ(info->get_KOT_localized_paper_name()->KOF_utf8_value(), "A4");
  EXPECT_EQ(info->get_KOT_copies(), 4);
  EXPECT_EQ(info->get_KOT_has_system_print_info(), 1);
  // The presets run one after another on the same info, so this one starts from four copies and
  // landscape A4. It puts the copies back to 1 but keeps the page 842 wide.
  info->KOT_apply_preset(KOT_PRINT_PRESET_RESET_PAGE_PER_SHEET);
  EXPECT_EQ(info->get_KOT_variant(), KOT_PRINT_VARIANT_PAGE_PER_SHEET);
  EXPECT_EQ(info->get_KOT_copies(), 1);
  EXPECT_EQ(info->get_KOT_horizontal_pagination(), KOT_PAGINATION_CLIP);
  EXPECT_EQ(info->get_KOT_printable_rect().maximum.x, 842);
  info->KOT_apply_preset(KOT_PRINT_PRESET_FROM_SYSTEM);
  EXPECT_EQ(info->get_KOT_variant(), KOT_PRINT_VARIANT_SYSTEM_PAGINATION);
  EXPECT_EQ(info->get_KOT_paper_size().x, 612);
  EXPECT_EQ(KOF_text(info->get_KOT_paper_name()), "US Letter");
  EXPECT_EQ(info->get_KOT_tile_size().y, 792);
  // The reset preset writes 1 here, so finding 9 again shows that the unknown preset did not touch
  // the copies.
  info->set_KOT_copies(9);
  info->KOT_apply_preset(77);  // unknown: nothing changes
  EXPECT_EQ(info->get_KOT_copies(), 9);
}

TEST(PrintInfo, ArchiveRoundTripsEveryKeyInBothFormats) {
  ZQ_Ref<KOT_Print_Info> info = new_info();
  info->set_KOT_variant(KOT_PRINT_VARIANT_TILES);
  info->set_KOT_paper_size({595, 842});
  info->set_KOT_left_margin(36);
  // 12.5 and the scale of 0.5 below are exact in binary floating point, so plain equality can hold
  // even after a trip through text.
  info->set_KOT_bottom_margin(12.5f);
  info->set_KOT_orientation(2);
  info->set_KOT_first_page(2);
  info->set_KOT_last_page(-1);
  info->set_KOT_page_range_mode(2);
  info->set_KOT_page_selection_mode(4);
  info->set_KOT_vertical_pagination(1);
  info->set_KOT_is_horizontally_centered(0);
  info->set_KOT_scale(0.5f);
  info->set_KOT_pages_down(3);
  info->set_KOT_reverses_page_order(1);
  info->set_KOT_copies(2);
  info->get_KOT_job_title()->KOF_set_from_text_encoding_type("job; {one}", 4);
  info->get_KOT_paper_name()->KOF_set_from_text_encoding_type("iso-a4", 4);
  info->get_KOT_localized_paper_name()->KOF_set_from_utf8("A4 \xC3\xA9");
  info->set_KOT_tile_size({200, 300});
  info->set_KOT_tile_columns(2);
  info->set_KOT_tile_rows(3);
  info->set_KOT_tile_mapping_mode(2);
  info->KOT_set_imageable_rect({{10, 10}, {585, 832}});
  for (int binary = 0; binary < 2; ++binary) {
    SCOPED_TRACE(binary);
    KOT_Encoding_Options_Record o = {};
    // The decoder below gets no object to fill, so the class has to be in the archive and be
    // honoured on reading for the right type to be made.
    o.does_encode_class = 1;
    o.does_decode_class = 1;
    ZQ_Ref<KOF_String> archive(owned(""));
    if (binary)
      KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(info.get(), archive.get(), nullptr, o);
    else
      KOT_Text_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(info.get(), archive.get(), nullptr, o);
    ZQ_Ref<KOT_Dictionary_Coder> coder(binary ? new_root_coder<KOT_Binary_Dictionary_Coder>(o)
                                              : new_root_coder<KOT_Dictionary_Coder>(o));
    ZQ_Ref<ZQ_Root> decoded(coder->KOT_decode_root_object_from_string(nullptr, archive.get()));
    auto *back = dynamic_cast<KOT_Print_Info *>(decoded.get());
    // A failed ASSERT leaves the whole test, so a null back is not dereferenced; if the text pass
    // fails here, the binary pass does not run.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->variant, 2u);
    EXPECT_EQ(back->paper_size.y, 842);
    EXPECT_EQ(back->left_margin, 36);
    EXPECT_EQ(back->bottom_margin, 12.5f);
    EXPECT_EQ(back->orientation, 2u);
    EXPECT_EQ(back->first_page, 2);
    EXPECT_EQ(back->last_page, -1);
    EXPECT_EQ(back->page_range_mode, 2u);
    EXPECT_EQ(back->page_selection_mode, 4u);
    EXPECT_EQ(back->vertical_pagination, 1u);
    EXPECT_EQ(back->is_horizontally_centered, 0);
    EXPECT_EQ(back->scale, 0.5f);
    EXPECT_EQ(back->pages_down, 3);
    EXPECT_EQ(back->reverses_page_order, 1);
    EXPECT_EQ(back->copies, 2);
    EXPECT_EQ(KOF_text(back->job_title), "job; {one}");
    EXPECT_EQ(KOF_text(back->paper_name), "iso-a4");
    EXPECT_EQ(back->localized_paper_name->KOF_utf8_value(), "A4 \xC3\xA9");
    EXPECT_EQ(back->tile_size.x, 200);
    EXPECT_EQ(back->tile_rows, 3u);
    EXPECT_EQ(back->tile_mapping_mode, 2u);
    EXPECT_EQ(back->imageable_rect.maximum.x, 585);
    // The printable rect is recomputed from the margins and imageable rect.
    EXPECT_EQ(back->printable_rect.minimum.x, 36);
    EXPECT_EQ(back->printable_rect_differs, 1);
  }
}

}  // namespace print_info_test
