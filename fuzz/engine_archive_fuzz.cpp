// Fuzzes the engine's archived settings on arbitrary bytes: the text and
// the binary coder decode them into each mapping and into a position
// read-out, which are then updated and used (maps, warps, snapping,
// position texts), so every decoded value reaches the arithmetic.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/render/hk_angular_mapping.h"
#include "engine/render/hk_linear_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"

#include <cstdio>

namespace {

// The record starts zeroed, so does_decode_class stays 0 and only the two members set here differ
// from zero. Type 0 goes with the text coder and 1 with the binary one, matching the choice made
// where the coder is created.
KOT_Encoding_Options_Record options(uint32_t type) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = type;
  o.does_keep_silent = 1;
  return o;
}

// Runs one decoded mapping through the arithmetic. The root and both rectangles are set before
// HK_update_maps, because the mapping calls after it work from the updated maps. The caller keeps
// ownership of all three arguments.
void exercise(HK_Coordinate_Mapping *m, HK_Page_Point_Mapping *root, HK_Position_Readout *readout) {
  m->set_HK_device_mapping(root);
  m->set_HK_page_point_mapping(root);
  m->HK_set_view_rect({{10, 10}, {110, 60}});
  m->HK_set_data_rect({{-5, 1}, {5, 9}});
  m->HK_update_maps();
  KOG_Point_Array *points = (new KOG_Point_Array)->KOF_init();
  // The x values run from -3.5 to 3.5, all inside the data rectangle's -5 to 5. The y values cycle
  // within -2 to 2: i = 3 gives 21 % 5 - 2 = -1, below the rectangle's lower edge of 1, while i =
  // 2 gives 2, inside it. Both cases thus reach the mapping.
  for (int i = 0; i < 8; ++i) KOG_point_array_append(points, KOG_Point{i - 3.5, (i * 7) % 5 - 2.0});
  KOG_Float_Point_Array *view = (new KOG_Float_Point_Array)->KOF_init();
  m->HK_map_points_to_view_into(points, view);
  m->HK_map_points_filtered_into_tolerance(points, view, 1);
  m->HK_map_points_from_view_into(view, points);
  // Source and destination are the same array here, so the warp is also run in place.
  m->HK_warp_data_points_into(points, points);
  KOG_Rect r{{-1, -1}, {1, 1}};
  m->HK_unwarp_rect(&r);
  readout->set_HK_readout_mapping(m);
  KOG_Point p{1.25, -3.5};
  // Snapping and the paste offset both take the address of p, so the text is written for the point
  // as those two steps leave it.
  readout->HK_snap_point(&p);
  readout->HK_paste_offset_point(&p);
  KOF_Widestring *text = (new KOF_Widestring)->KOF_init();
  readout->HK_write_position_to_kind_point(text, 3, p);
  text->KOF_release();
  view->KOF_release();
  points->KOF_release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  // A failed reopen does not stop the run, since both paths return 0.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
  // Empty input skips the append, and the empty string is still decoded.
  if (size) bytes->KOF_append_characters_length(reinterpret_cast<const char *>(data), static_cast<uint32_t>(size));
  HK_Page_Point_Mapping *root = (new HK_Page_Point_Mapping)->KOF_init();
  root->HK_set_data_rect({{0, 0}, {200, 100}});
  // The view is twice the data rectangle in each direction, 400 by 200 against 200 by 100.
  root->HK_set_view_rect({{0, 0}, {400, 200}});
  root->HK_update_maps();
  for (uint32_t type : {0u, 1u}) {
    HK_Coordinate_Mapping *mappings[4] = {
        (new HK_Linear_Mapping)->KOF_init(), (new HK_Coordinate_Mapping_Variant)->KOF_init(),
        (new HK_Angular_Mapping)->KOF_init(), (new HK_Coordinate_Mapping)->KOF_init()};
    HK_Position_Readout *readout = (new HK_Position_Readout)->KOF_init();
    // Each object reads the same bytes through a coder of its own, so no coder state carries over
    // from one decode to the next.
    for (ZQ_Root *object : {static_cast<ZQ_Root *>(readout), static_cast<ZQ_Root *>(mappings[0]),
                            static_cast<ZQ_Root *>(mappings[1]), static_cast<ZQ_Root *>(mappings[2]),
                            static_cast<ZQ_Root *>(mappings[3])}) {
      KOT_Dictionary_Coder *coder =
          type == 0 ? static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder)
                    : static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder);
      coder->KOT_init_with_level_document_owner_options(0, nullptr, mappings[0], options(type));
      coder->KOT_decode_root_object_from_string(object, bytes);
      coder->KOF_release();
    }
    for (HK_Coordinate_Mapping *m : mappings) {
      exercise(m, root, readout);
      m->KOF_release();
    }
    readout->KOF_release();
  }
  // The mappings of both passes were given root, so it is released after them.
  root->KOF_release();
  bytes->KOF_release();
  return 0;
}
