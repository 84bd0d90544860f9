// Fuzzes the table, column, point map and curve data listings. The first
// byte chooses the listing and the coder (text or binary); the rest, up to
// the first '|', is read as that listing's archive (a listing of another
// class, or none, gives a fresh one), and what follows the '|' is typed into
// the Enter Data panel. The listing is put on its graphic (a group, a point
// map or a curve), bound to a small table (the table listing also to a bar
// chart of it), arranged, asked for its texts, handed the typed text for a
// picked cell (replace and insert), unbound and taken off.
#include "engine/charts/hk_bar_chart_listing.h"
#include "engine/charts/hk_data_kind_listings.h"
#include "engine/charts/hk_table_column_listings.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Builds the five-row, three-column table that each run binds its listing to. The caller owns the
// one reference returned and releases it at the end of the run.
HK_Table_Edit *column_listings_fuzz_table() {
  HK_Table_Edit *table = (new HK_Table_Edit)->KOF_init();
  // Outer index is the row, inner the column, while HK_table_index takes the column first. The
  // empty cell in row 1 and the "x" in row 2 put non-numbers into columns that are then typed as
  // numbers, so arranging meets those too.
  const char *cells[5][3] = {{"A", "1.5", "90"}, {"B", "", "45"}, {"C", "-3", "x"}, {"D", "4", "0"}, {"E", "2", "30"}};
  KOF_Widestring *text = (new KOF_Widestring)->KOF_init();
  for (uint32_t r = 0; r < 5; ++r)
    for (uint32_t c = 0; c < 3; ++c) {
      text->KOF_set_from_utf8(cells[r][c]);
      table->HK_replace_element_at_with_edit_string(HK_table_index(c, r), text);
    }
  text->KOF_release();
  table->HK_set_edit_type_of_column(0, HK_TABLE_EDIT_COLUMN_TEXT);
  table->HK_set_edit_type_of_column(1, HK_TABLE_EDIT_COLUMN_NUMBER);
  table->HK_set_edit_type_of_column(2, HK_TABLE_EDIT_COLUMN_NUMBER);
  table->set_HK_table_identifier(9);
  return table;
}

// The decoded listing when it is of the class, else a fresh one.
template <class T>
T *column_listings_fuzz_listing(KOF_String *bytes, uint32_t type) {
  // The coder is released before the result is examined; the decoded object carries its own
  // reference, which either goes to the caller or is dropped here.
  KOT_Dictionary_Coder *c = fuzz_new_dictionary_coder(type, nullptr, true);
  ZQ_Root *made = c->KOT_decode_root_object_from_string(nullptr, bytes);
  c->KOF_release();
  // The cast also fails for a nil result, so a failed decode and an object of another class both
  // end in the fresh listing. A subclass of T is accepted as it is.
  if (auto *listing = dynamic_cast<T *>(made)) return listing;
  if (made) made->KOF_release();
  return static_cast<T *>((new T)->KOF_init());
}

// Ties both directions: the listing learns its master and the source part gets the listing as
// arranger. Afterwards two references are in play, the caller's and the source part's. Retaining
// before the old arranger is released keeps the listing alive even if it was already installed
// there.
void column_listings_fuzz_attach(KOT_Arranger *listing, KOT_Graphic_Master *graphic) {
  listing->set_KOT_master(graphic);
  listing->KOF_retain();  // the source part holds its arranger
  if (KOT_Arranger *old = graphic->source_part->get_KOT_arranger()) old->KOF_release();
  graphic->source_part->set_KOT_arranger(listing);
}

// Asks for whichever texts the listing's class offers. One string serves all the calls, so later
// ones receive it as the earlier ones left it.
void column_listings_fuzz_texts(KOT_Arranger *listing) {
  KOF_Widestring *text = (new KOF_Widestring)->KOF_init();
  if (auto *data = dynamic_cast<HK_Data_Listing *>(listing)) {
    data->HK_copy_pick_description_into(text);
    data->HK_copy_legend_description_into(text);
    data->HK_copy_arranger_title_into(text);
  }
  if (auto *legend = dynamic_cast<HK_Table_Listing *>(listing)) {
    legend->HK_copy_pick_description_into(text);
    legend->HK_copy_legend_description_into(text);
  }
  text->KOF_release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  ZQP_set_system_log_sink([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  KOT_set_run_mode(1);
  HK_set_listing_message_reporter([](const char *, ZQ_Root *) {});
  // Discards whatever the engine prints to standard output; libFuzzer's own reports go to stderr
  // and still appear. Both outcomes return 0, so a failed redirection does not stop the run.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The choice byte is read unconditionally below, so an empty input has to leave here.
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  ++data, --size;
  // Only the first '|' separates; later ones stay in the typed text. With "ab|5|6" after the
  // choice byte, split is 2, the archive is "ab" and the typed text is "5|6".
  const void *bar = size ? std::memchr(data, '|', size) : nullptr;
  const size_t split = bar ? size_t(static_cast<const uint8_t *>(bar) - data) : size;
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
  if (split) bytes->KOF_append_characters_length(reinterpret_cast<const char *>(data), uint32_t(split));
  // Without a '|' the panel gets "5 30"; with a '|' as the last byte it gets an empty string.
  const std::string typed = bar ? std::string(reinterpret_cast<const char *>(data) + split + 1, size - split - 1) : "5 30";
  // Bits 0 and 1 of the choice pick the listing and bit 2 the coder, with 0 for text and 1 for
  // binary. For 0x56 that means a point map (2), the binary coder (1) and, from the high four
  // bits, edit row 5.
  const uint32_t type = (choice >> 2) & 1;
  HK_Table_Edit *table = column_listings_fuzz_table();
  KOT_Enter_Data_Selector *panel = static_cast<KOT_Enter_Data_Selector *>((new KOT_Enter_Data_Selector)->KOF_init());
  if (panel->get_KOT_data_string()) panel->get_KOT_data_string()->KOF_set_from_utf8(typed);
  KOT_Graphic_Master *chart = nullptr;
  // Stays null except in the legend case, which is why the teardown tests it.
  HK_Bar_Chart_Listing *bars = nullptr;
  KOT_Graphic_Master *graphic = nullptr;
  KOT_Arranger *listing = nullptr;
  switch (choice & 3) {
    case 0: {  // the legend of a bar chart
      chart = HK_Group::HK_class_information()->HK_new_graphic_with_widget(nullptr);
      bars = static_cast<HK_Bar_Chart_Listing *>((new HK_Bar_Chart_Listing)->KOF_init());
      bars->set_HK_amplitude_column(1);
      column_listings_fuzz_attach(bars, chart);
      bars->set_HK_listed_table(table);
      // The bar chart is arranged before the legend takes it as its source, so the legend reads a
      // listing that is already laid out.
      bars->HK_arrange();
      graphic = HK_Group::HK_class_information()->HK_new_graphic_with_widget(nullptr);
      auto *legend = column_listings_fuzz_listing<HK_Table_Listing>(bytes, type);
      column_listings_fuzz_attach(legend, graphic);
      legend->set_HK_source_listing(bars);
      legend->set_HK_listed_table(table);
      legend->HK_arrange();
      legend->set_HK_reverses_entries(!legend->get_HK_reverses_entries());
      // Type 2 becomes 0 and anything else becomes 2, so the second arranging always runs with a
      // different legend type from the first, whatever the archive held.
      legend->set_HK_legend_type(legend->get_HK_legend_type() == 2 ? 0 : 2);
      legend->HK_arrange();
      column_listings_fuzz_texts(legend);
      legend->edit_row = 1;
      // The label column comes from the decoded listing, so it can lie outside the table's three
      // columns.
      legend->edit_column = legend->get_HK_label_column();
      legend->HK_enter_data_insert(panel);
      legend->HK_enter_data_replace(panel);
      listing = legend;
      break;
    }
    case 1: {  // a column listing
      graphic = HK_Group::HK_class_information()->HK_new_graphic_with_widget(nullptr);
      auto *column = column_listings_fuzz_listing<HK_Column_Listing>(bytes, type);
      column_listings_fuzz_attach(column, graphic);
      column->set_HK_listed_table(table);
      column->HK_arrange();
      column_listings_fuzz_texts(column);
      column->set_HK_edit_row(2);
      column->set_HK_edit_column(column->get_HK_column());
      column->HK_enter_data_replace(panel);
      listing = column;
      break;
    }
    case 2: {  // a point map
      graphic = HK_Point_Map::HK_class_information()->HK_new_graphic_with_widget(nullptr);
      // Empties the new graphic's own values first, so that the listing arranges into an empty
      // list.
      if (auto *source = dynamic_cast<HK_Point_Map_Source *>(graphic->source_part))
        if (source->get_HK_values()) source->get_HK_values()->KOF_remove_all_elements();
      auto *map = column_listings_fuzz_listing<HK_Point_Map_Listing>(bytes, type);
      column_listings_fuzz_attach(map, graphic);
      map->set_HK_listed_table(table);
      map->HK_arrange();
      column_listings_fuzz_texts(map);
      // Gives rows 0 to 15 while the table has rows 0 to 4, so both valid rows and rows past the
      // end are tried.
      map->set_HK_edit_row(choice >> 4);
      map->HK_enter_data_insert(panel);
      map->HK_enter_data_replace(panel);
      // Arranges once more so that the listing also works from the table as the typed edits left
      // it.
      map->HK_arrange();
      listing = map;
      break;
    }
    default: {  // a curve
      graphic = HK_Polygon::HK_class_information()->HK_new_graphic_with_widget(nullptr);
      auto *curve = column_listings_fuzz_listing<HK_Curve_Data_Listing>(bytes, type);
      column_listings_fuzz_attach(curve, graphic);
      curve->set_HK_listed_table(table);
      curve->HK_arrange();
      curve->HK_update_titles_from_table();
      column_listings_fuzz_texts(curve);
      curve->set_HK_edit_row(choice >> 5);
      // The shift binds tighter than the mask, so this is bit 4 alone, and the row above uses bits
      // 5 to 7. A choice of 0xB3 gives row 5 with two values on.
      curve->set_HK_two_values(choice >> 4 & 1);
      curve->HK_enter_data_replace(panel);
      curve->HK_enter_data_insert(panel);
      curve->HK_arrange();
      listing = curve;
      break;
    }
  }
  // Detaching comes before any release, while the table, the graphics and the bar chart listing
  // are all still alive.
  if (auto *legend = dynamic_cast<HK_Table_Listing *>(listing)) legend->HK_detach_arranger();
  else if (auto *data = dynamic_cast<HK_Data_Listing *>(listing)) data->HK_detach_arranger();
  if (bars) bars->HK_detach_arranger();
  // Drops the reference from creation or decoding; the one taken when attaching belongs to the
  // source part. The legend goes before the bar chart listing it was given as source.
  if (listing) listing->KOF_release();
  if (bars) bars->KOF_release();
  if (graphic) graphic->KOF_release();
  if (chart) chart->KOF_release();
  panel->KOF_release();
  table->KOF_release();
  bytes->KOF_release();
  return 0;
}
