// Fuzzes the table listings of the 3-D scatter and surface: a listing
// decoded from arbitrary dictionary bytes (the first byte chooses the coder
// by its low bit and a few switches) is bound to a graphic of a perspective
// graph and reloaded against a small table; the same bytes, read as UTF-8,
// are typed into the row editor of a scatter listing and of a surface
// listing (with and without a formatter, replacing and inserting). Texts
// are written, the listings detached. Nothing may fault.
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "depthgraphs/graph/rp_depth_point_map.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/graph/rp_depth_table_listing.h"
#include "depthgraphs/rp_start.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "fuzz/depth_fuzz_support.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/validators/kot_number_list_validator.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstdio>
#include <string>

namespace {

// Rows of the small table: enough that the two typed entries of one input
// never empty a column.
constexpr uint32_t k_listings_fuzz_rows = 4;
constexpr uint32_t k_listings_fuzz_columns = 3;

// A scatter and a point map of the fuzzer's own in the data layer of the
// shared graph.
struct Listings_Fuzz_Scene {
  KOT_Graphic_Master *scatter = nullptr;
  KOT_Graphic_Master *map = nullptr;
};

Listings_Fuzz_Scene &listings_fuzz_scene() {
  static Listings_Fuzz_Scene s = [] {
    Listings_Fuzz_Scene made;
    if (KOT_Graphic_Master *layer = depth_fuzz_layer()) {
      made.scatter = static_cast<KOT_Graphic_Master *>(
          RP_Scatter3D_Edit::RP_new_graphic_of_kind_variant_in_graph(RP_Scatter3D::KOF_class_record(), 0, layer));
      made.map = static_cast<KOT_Graphic_Master *>(
          RP_Point_Map3D_Edit::RP_new_graphic_of_kind_variant_in_graph(RP_Point_Map3D::KOF_class_record(), 0, layer));
    }
    return made;
  }();
  return s;
}

HK_Table_Edit *listings_fuzz_table() {
  auto *table = (new HK_Table_Edit)->KOF_init();
  KOF_Widestring *text = (new KOF_Widestring)->KOF_init();
  for (uint32_t c = 0; c < k_listings_fuzz_columns; ++c)
    for (uint32_t r = 0; r < k_listings_fuzz_rows; ++r) {
      text->KOF_set_from_utf8(std::to_string(c * 10 + r + 1));
      table->HK_replace_element_at_with_edit_string(HK_table_index(c, r), text);
    }
  text->KOF_set_from_utf8("T");
  table->set_HK_table_name(text);
  text->KOF_release();
  return table;
}

// Binds the listing to the graphic and the table, reloads it, writes its
// texts and answers; the caller detaches it.
void listings_fuzz_bind(RP_Table3D_Listing *listing, KOT_Graphic_Master *graphic, HK_Table_Edit *table) {
  listing->set_KOT_master(graphic);
  listing->HK_attach_to_table(table);
  listing->HK_reload_from_table();
  KOF_Widestring *text = (new KOF_Widestring)->KOF_init();
  listing->HK_write_title_text(text);
  listing->HK_write_info_text(text);
  listing->HK_write_row_text(text);
  listing->KOT_describe_data(text);
  listing->HK_row_value(0);
  listing->HK_row_value(0xFFFFFFFFu);
  text->KOF_release();
}

void listings_fuzz_unbind(RP_Table3D_Listing *listing, HK_Table_Edit *table) {
  listing->RP_detach_from_table();
  table->HK_remove_column_arranger(listing);
  listing->KOT_drop_table(listing->get_HK_listed_table_identifier());
  listing->set_KOT_master(nullptr);
}

// The bytes typed into a listing's row editor at a picked row.
void listings_fuzz_type(RP_Table3D_Listing *listing, KOF_Widestring *typed, uint8_t seed) {
  auto *panel = static_cast<KOT_Enter_Data_Selector *>((new KOT_Enter_Data_Selector)->KOF_init());
  auto *field = static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init());
  panel->data_field = field;
  auto *event = (new KOT_Event_Record)->KOF_init();
  listing->HK_open_row_editor(event);
  if (listing->get_HK_current_row() == RP_TABLE3D_NONE) listing->set_HK_current_row(seed % k_listings_fuzz_rows);
  if (seed & 2) field->set_KOI_formatter(listing->get_RP_row_validator());
  panel->get_KOT_data_string()->KOF_widestring_copy_from(typed);
  if (seed & 4)
    listing->HK_commit_row_insert(panel);
  else
    listing->HK_commit_row_replace(panel);
  listing->HK_cancel_row_edit(panel);
  field->set_KOI_formatter(nullptr);
  panel->data_field = nullptr;
  event->KOF_release();
  field->KOF_release();
  panel->KOF_release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  depth_fuzz_start();
  listings_fuzz_scene();
  HK_set_listing_message_reporter([](const char *, ZQ_Root *) {});
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  Listings_Fuzz_Scene &scene = listings_fuzz_scene();
  if (!scene.scatter || !scene.map) return 0;
  const uint8_t seed = data[0];
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
  if (size > 1) bytes->KOF_append_characters_length(reinterpret_cast<const char *>(data + 1), uint32_t(size - 1));
  HK_Table_Edit *table = listings_fuzz_table();

  // A listing decoded from the bytes.
  KOT_Dictionary_Coder *c = fuzz_new_dictionary_coder(seed % 2, nullptr, true);
  ZQ_Root *made = c->KOT_decode_root_object_from_string(nullptr, bytes);
  c->KOF_release();
  if (auto *listing = dynamic_cast<RP_Table3D_Listing *>(made)) {
    const bool surface = dynamic_cast<RP_Surface3D_Table *>(listing) != nullptr;
    listings_fuzz_bind(listing, surface ? scene.map : scene.scatter, table);
    listings_fuzz_unbind(listing, table);
    KOT_Dictionary_Coder *again = fuzz_new_dictionary_coder(seed & 1, nullptr, true);
    again->KOT_encode_root_object(listing);
    again->KOF_release();
  }
  if (made) made->KOF_release();

  // The same bytes as a typed row.
  KOF_Widestring *typed = (new KOF_Widestring)->KOF_init();
  typed->KOF_set_from_utf8(std::string(bytes->characters ? bytes->characters : "", bytes->length));
  auto *scatter_listing = (new RP_Scatter3D_Table)->KOF_init();
  scatter_listing->set_RP_x_column(0);
  scatter_listing->set_RP_y_column(1);
  scatter_listing->set_RP_z_column(2);
  listings_fuzz_bind(scatter_listing, scene.scatter, table);
  if (auto *edit = dynamic_cast<HK_Polygon_Edit *>(scene.scatter->edit_part)) edit->hit_point = int32_t(seed % 5) - 1;
  listings_fuzz_type(scatter_listing, typed, seed);
  listings_fuzz_unbind(scatter_listing, table);
  scatter_listing->KOF_release();

  auto *surface_listing = (new RP_Surface3D_Table)->KOF_init();
  if (seed & 8) {
    surface_listing->set_RP_x_column(0);
    surface_listing->set_RP_y_column(1);
  }
  surface_listing->set_RP_z_column(2);
  if (auto *source = dynamic_cast<RP_Point_Map3D_Source *>(scene.map->source_part))
    source->set_RP_data_type(seed & 16 ? RP_MAP_DATA_SCATTER_POINTS : RP_MAP_DATA_UNDECIDED);
  listings_fuzz_bind(surface_listing, scene.map, table);
  if (auto *edit = dynamic_cast<RP_Point_Map3D_Edit *>(scene.map->edit_part))
    edit->hit_value_index = seed & 32 ? 0xFFFFFFFFu : seed % k_listings_fuzz_rows;
  listings_fuzz_type(surface_listing, typed, seed >> 1);
  listings_fuzz_unbind(surface_listing, table);
  surface_listing->KOF_release();

  typed->KOF_release();
  table->KOF_release();
  bytes->KOF_release();
  return 0;
}
