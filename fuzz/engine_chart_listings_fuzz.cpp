// Fuzzes the bar and pie chart listings. The first byte chooses the
// listing class, the coder (text or binary) and what the rest is read as:
// a chart group archive (the group, its children and its arranger), a
// listing archive put on a fresh group, or a number list of amplitudes for
// a fresh listing. The listing is then bound to a small table, arranged,
// moved, asked for its pick and legend texts, arranged from its stored
// values, unbound and taken off its group.
#include "engine/charts/hk_pie_chart_listing.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>

namespace {

// Keys, amounts and reverse keys of four rows, one row without an amount.
HK_Table_Edit *chart_listings_fuzz_table() {
  // Builds the table that listings are bound to; the caller owns the returned reference.
  HK_Table_Edit *table = (new HK_Table_Edit)->KOF_init();
  // The rows cover a repeated key (A), an empty amount, a negative amount and a zero in the third
  // column, so grouping and summing meet more than plain positive numbers.
  const char *cells[4][4] = {{"A", "1.5", "2", "x"}, {"B", "", "1", "y"}, {"A", "-3", "0", "z"}, {"C", "4", "9", "w"}};
  KOF_Widestring *text = (new KOF_Widestring)->KOF_init();
  for (uint32_t r = 0; r < 4; ++r)
    for (uint32_t c = 0; c < 4; ++c) {
      text->KOF_set_from_utf8(cells[r][c]);
      // The cells are stored by row, but HK_table_index takes the column first: r = 2, c = 1
      // places "-3" in column 1 of row 2.
      table->HK_replace_element_at_with_edit_string(HK_table_index(c, r), text);
    }
  text->KOF_set_from_utf8("Fuzz");
  table->set_HK_table_name(text);
  text->KOF_release();
  table->HK_set_edit_type_of_column(0, HK_TABLE_EDIT_COLUMN_TEXT);
  table->HK_set_edit_type_of_column(1, HK_TABLE_EDIT_COLUMN_NUMBER);
  table->HK_set_edit_type_of_column(2, HK_TABLE_EDIT_COLUMN_NUMBER);
  table->set_HK_table_identifier(5);
  return table;
}

// With an object given, the archive is read into it; with null, the last argument turns true and
// the archive's own class decides what is made. The result may be null or an object other than the
// one passed in, so callers must compare it before using either. They release what they get.
ZQ_Root *chart_listings_fuzz_decode(ZQ_Root *into, KOF_String *bytes, uint32_t type) {
  KOT_Dictionary_Coder *c = fuzz_new_dictionary_coder(type, nullptr, into == nullptr);
  ZQ_Root *made = c->KOT_decode_root_object_from_string(into, bytes);
  c->KOF_release();
  return made;
}

// Expects a listing already placed on a group. The order matters: the table is bound before the
// first arrange, and the calls that forget it come last, so the listing is arranged both with and
// without its table.
void chart_listings_fuzz_use(HK_Data_Listing *listing, HK_Table_Edit *table, bool pie) {
  listing->set_HK_listed_table(table);
  listing->HK_arrange();
  if (auto *bars = dynamic_cast<HK_Bar_Chart_Listing *>(listing)) {
    bars->HK_compute_key_groups();
    bars->HK_set_frame({{0, 0}, {50, 50}});
    bars->HK_update_titles_from_table();
  }
  if (auto *wedges = dynamic_cast<HK_Pie_Chart_Listing *>(listing)) {
    wedges->HK_set_frame({{10, 10}, {90, 60}});
    // Flipping the flag between the arrange above and the one below runs both the extruded and the
    // flat layout, whichever value the archive held.
    wedges->set_HK_is_extruded(!wedges->get_HK_is_extruded());
    wedges->HK_arrange_values_colors(wedges->get_HK_amplitudes(), nullptr);
  }
  KOF_Widestring *text = (new KOF_Widestring)->KOF_init();
  listing->HK_copy_pick_description_into(text);
  listing->HK_copy_legend_description_into(text);
  listing->HK_copy_arranger_title_into(text);
  text->KOF_release();
  // The table has four rows, so indices 4 and 5 ask for values past its end.
  for (uint32_t i = 0; i < 6; ++i) listing->HK_data_value_at(i);
  // Only the listing is told of the exchange; the table's own columns stay where they are.
  listing->HK_columns_exchanged_with(0, 1);
  // Passing the listing's own table identifier makes this the case where the forgotten object is
  // the bound table. The arrange and update that follow then run in that state.
  listing->HK_forget_object_with_identifier(listing->get_HK_listed_table_identifier());
  listing->HK_arrange();
  listing->HK_update_listing();
  (void)pie;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  ZQP_set_system_log_sink([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  KOT_set_run_mode(1);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  ++data, --size;
  // Bit 0 picks the class only for the number-list case; in the two archive cases the decoded
  // bytes determine the listing's class.
  const bool pie = choice & 1;
  const uint32_t type = (choice >> 1) & 1;
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
  if (size) bytes->KOF_append_characters_length(reinterpret_cast<const char *>(data), uint32_t(size));
  HK_Table_Edit *table = chart_listings_fuzz_table();
  KOT_Graphic_Master *group = HK_Group::HK_class_information()->HK_new_graphic_with_widget(nullptr);
  HK_Data_Listing *listing = nullptr;
  // Bits 2 to 7 all enter this remainder, so the option bits read in the last case also affect
  // which case is chosen: 0x08 gives 2 % 3 = 2, 0x18 gives 6 % 3 = 0 and 0x38 gives 14 % 3 = 2.
  switch ((choice >> 2) % 3) {
    case 0: {  // a chart group archive
      // The added reference accompanies the group into the decode. If the same object comes back,
      // the release below ends that reference and the one from creation remains for the end of the
      // run.
      group->KOF_retain();
      ZQ_Root *made = chart_listings_fuzz_decode(group, bytes, type);
      if (made != group) {
        if (made) made->KOF_release();
        group = nullptr;  // the decode gave the group up
      } else {
        made->KOF_release();
      }
      KOT_Arranger *arranger = group && group->source_part ? group->source_part->get_KOT_arranger() : nullptr;
      listing = dynamic_cast<HK_Data_Listing *>(arranger);
      // The arranger belongs to the source part, so a reference is taken here. Every case then
      // leaves a non-null listing with one reference of its own, which the end of the function
      // releases.
      if (listing) listing->KOF_retain();
      break;
    }
    case 1: {  // a listing archive
      ZQ_Root *made = chart_listings_fuzz_decode(nullptr, bytes, type);
      listing = dynamic_cast<HK_Data_Listing *>(made);
      // An object of another class is dropped here; when the cast succeeds, listing takes over the
      // reference of made.
      if (!listing && made) made->KOF_release();
      break;
    }
    default: {  // amplitudes as a number list
      KOF_Double_Array *values = (new KOF_Double_Array)->KOF_init();
      HK_Bar_Chart_Listing::HK_parse_number_list_into_mode(bytes, values, choice & 0x80 ? 3 : 0);
      if (pie) {
        auto *made = static_cast<HK_Pie_Chart_Listing *>((new HK_Pie_Chart_Listing)->KOF_init());
        made->set_HK_amplitudes(values);
        // The shift binds tighter than the mask, so this reads bits 5 and 6. With choice 0x69,
        // 0x69 >> 5 & 3 is 3 and 0x69 >> 4 & 1 is 0: label type 3, not clockwise.
        made->set_HK_label_type(choice >> 5 & 3);
        made->set_HK_is_clockwise(choice >> 4 & 1);
        listing = made;
      } else {
        auto *made = static_cast<HK_Bar_Chart_Listing *>((new HK_Bar_Chart_Listing)->KOF_init());
        made->set_HK_amplitudes(values);
        // Bit 4 switches between the key column and no x column at all. The other column numbers
        // match the test table: amounts in 1, reverse keys in 2, labels in 3.
        made->set_HK_x_column(choice & 0x10 ? 0 : HK_LISTING_NO_INDEX);
        made->set_HK_amplitude_column(1);
        made->set_HK_reverse_key_column(2);
        made->set_HK_label_column(3);
        made->set_HK_stacks_bars(choice >> 5 & 1);
        made->set_HK_label_type(choice >> 6 & 1 ? HK_CHART_LABEL_VALUE : HK_CHART_LABEL_ROW);
        listing = made;
      }
      values->KOF_release();
      break;
    }
  }
  // A listing taken from the decoded group is already its arranger and skips this step; a
  // separately made one replaces whatever the fresh group came with.
  if (listing && group && group->source_part && group->source_part->get_KOT_arranger() != listing) {
    if (KOT_Arranger *old = group->source_part->get_KOT_arranger()) {
      if (auto *data = dynamic_cast<HK_Data_Listing *>(old)) data->HK_detach_arranger();
      // The pointer is cleared before the release, so the source part does not refer to the old
      // arranger while it goes away.
      group->source_part->set_KOT_arranger(nullptr);
      old->KOF_release();
    }
    listing->set_KOT_master(group);
    listing->KOF_retain();  // the source part holds its arranger
    group->source_part->set_KOT_arranger(listing);
  }
  if (listing && group) chart_listings_fuzz_use(listing, table, pie);
  if (listing) {
    // Detaching comes while the group is still alive; the group's own reference is released only
    // afterwards.
    listing->HK_detach_arranger();
    listing->KOF_release();
  }
  if (group) group->KOF_release();
  table->KOF_release();
  bytes->KOF_release();
  return 0;
}
