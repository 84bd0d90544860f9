// Fuzzes the logarithmic mappings, the log and date autoscalers and label
// formatters and the date axis source decoded from arbitrary dictionary
// bytes. The first byte chooses the object (its low nibble) and the coder
// (text or binary by the next bit). What was read is then used: mappings
// warp, thin and unwarp points; autoscalers run on a range; formatters
// write labels, with the formats the archive brought.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/axes/hk_linear_axes.h"
#include "engine/axes/hk_log_axes.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_class_information.h"
#include "engine/render/hk_log_mappings.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/text/kof_date.h"
#include "fuzz/coder_fuzz_support.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>

namespace {

KOT_Dictionary_Coder *log_date_fuzz_coder(uint32_t type) {
  return fuzz_new_dictionary_coder(type, nullptr, true);
}

// The coder takes over one reference and answers with one. The retain before and the release after
// balance this, so the caller still owns the object and goes on with it, even if the coder answers
// null or something else.
void log_date_fuzz_decode(ZQ_Root *object, KOF_String *bytes, uint32_t type) {
  KOT_Dictionary_Coder *c = log_date_fuzz_coder(type);
  object->KOF_retain();
  ZQ_Root *made = c->KOT_decode_root_object_from_string(object, bytes);
  c->KOF_release();
  if (made) made->KOF_release();
}

// The caller passes only kinds below 5, so the default case stands for 4.
HK_Coordinate_Mapping *log_date_fuzz_mapping(uint32_t kind) {
  switch (kind) {
    case 0: return (new HK_Y_Log_Mapping)->KOF_init();
    case 1: return (new HK_X_Log_Mapping)->KOF_init();
    case 2: return (new HK_Log_Log_Mapping)->KOF_init();
    case 3: return (new HK_Date_Y_Log_Mapping)->KOF_init();
    default: return (new HK_Log_Angular_Mapping)->KOF_init();
  }
}

// Both rectangles are set after the decode and before the maps are updated, so the maps are worked
// out from these known areas and not from any the archive brought.
void log_date_fuzz_use_mapping(HK_Coordinate_Mapping *m, size_t size) {
  m->HK_set_view_rect(KOG_Rect{{0, 0}, {400, 300}});
  m->HK_set_data_rect(KOG_Rect{{-5, 0.5}, {double(size) + 1, 1000}});
  m->HK_update_maps();
  KOG_Point_Array *points = (new KOG_Point_Array)->KOF_init();
  // The points run from (-3, -10) to (12, 215). The first four have x and y at or below zero, such
  // as (0, -1) for i = 3, where a logarithm has no finite real value; from (1, 6) on both are
  // positive.
  for (size_t i = 0; i < 16; ++i)
    KOG_point_array_append(points, KOG_Point{double(i) - 3, double(i * i) - 10});
  KOG_Float_Point_Array *view = (new KOG_Float_Point_Array)->KOF_init();
  m->HK_map_points_filtered_into_tolerance(points, view, 0.5);
  m->HK_map_points_to_view_into(points, view);
  KOG_Point_Array *back = (new KOG_Point_Array)->KOF_init();
  m->HK_map_points_from_view_into(view, back);
  // Source and destination are the same array here, so warping has to cope with overwriting its
  // own input. The next call then reads the warped points.
  m->HK_warp_data_points_into(points, points);
  m->HK_unwarp_data_points_into(points, back);
  KOG_Rect r{{0, -1}, {10, 2}};
  m->HK_unwarp_rect(&r);
  points->KOF_release();
  view->KOF_release();
  back->KOF_release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  ZQP_set_system_log_sink([](const char *) {});
  // Bounds what a compressed input may inflate to, at 1048576.
  KOT_set_maximum_inflated_size(1 << 20);
  KOT_set_run_mode(1);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
  if (size > 1) bytes->KOF_append_characters_length(reinterpret_cast<const char *>(data + 1), uint32_t(size - 1));
  // The low four bits give the kind and the next bit the coder; the top three are ignored. A first
  // byte of 22 gives kind 6 and type 1. Kinds 11 to 15 all reach the default case.
  const uint32_t kind = data[0] % 16;
  const uint32_t type = (data[0] / 16) % 2;
  // Mappings need no axis, so this path ends before the axis objects are made and releases only
  // the mapping and the bytes.
  if (kind < 5) {
    HK_Coordinate_Mapping *m = log_date_fuzz_mapping(kind);
    log_date_fuzz_decode(m, bytes, type);
    log_date_fuzz_use_mapping(m, size);
    m->KOF_release();
    bytes->KOF_release();
    return 0;
  }
  // An axis whose source is a date source, for the date kinds.
  KOT_Graphic_Master *axis = HK_X_Axis::HK_class_information()->HK_new_graphic_with_widget(nullptr);
  KOT_Graphic_Master *grid = HK_X_Grid::HK_class_information()->HK_new_graphic_with_widget(nullptr);
  // The source has the axis as its master but is not installed in it yet. This function holds one
  // reference, whichever case runs.
  HK_Date_Axis_Source *date_source = (new HK_Date_Axis_Source)->KOT_init_with_master(axis);
  KOT_Graphic_Master *label = HK_Label::HK_class_information()->HK_new_graphic_with_widget(nullptr);
  // The time follows the input's length: a size of 2 gives 74 and 2000. Widening to 64 bits comes
  // before the multiplication.
  KOF_Date *date = (new KOF_Date)->KOF_init_with_date_time(KOF_Gregorian_Date{2001, 9, 1},
                                                          KOF_Time_Value{uint64_t(size) * 37, uint64_t(size) * 1000});
  switch (kind) {
    case 5: {
      auto *f = (new HK_Date_Tick_Label_Formatter)->init_HK_with_axis(axis);
      log_date_fuzz_decode(f, bytes, type);
      // The axis gives up its old source and gets the date source with a reference of its own, so
      // the two releases at the end each drop a different one. The swap waits until the formatter
      // has been decoded.
      axis->source_part->KOF_release();
      axis->source_part = date_source;
      date_source->KOF_retain();
      // Units 0 to 17 are tried in turn, with the source and the call given the same unit, and the
      // one label is rewritten each time.
      for (uint32_t unit = 0; unit < 18; ++unit) {
        date_source->date_unit = unit;
        f->HK_set_date_label_text_for_tick_date(label, unit, date);
      }
      f->KOF_release();
      break;
    }
    case 6:
    case 7: {
      auto *a = (new HK_Log_Axis_Autoscaler)->init_HK_with_axis(axis);
      log_date_fuzz_decode(a, bytes, type);
      // The grid, range and force flag are set after the decode, so they replace whatever the
      // archive left in them. With a size of 3 the range is 1 to 3000 for kind 6 and 0.002 to 3000
      // for kind 7.
      a->autoscaled_grid = grid;
      a->data_minimum = kind == 6 ? 1 : 0.002;
      a->data_maximum = double(size) * 1000;
      a->force_autoscale = 1;
      a->HK_perform_autoscale();
      a->KOF_release();
      break;
    }
    case 8: {
      auto *f = (new HK_Log_Tick_Label_Formatter)->init_HK_with_axis(axis);
      log_date_fuzz_decode(f, bytes, type);
      // The pass is begun once, ahead of its eight labels.
      f->HK_begin_label_pass();
      for (uint32_t i = 0; i < 8; ++i) f->HK_set_label_text_for_tick(label, i);
      f->KOF_release();
      break;
    }
    case 9:
    case 10: {
      auto *a = (new HK_Date_Axis_Autoscaler)->init_HK_with_axis(axis);
      log_date_fuzz_decode(a, bytes, type);
      axis->source_part->KOF_release();
      axis->source_part = date_source;
      date_source->KOF_retain();
      a->data_minimum = 1e9;
      // The kind sets how fast the range grows with the input. A size of 10 spans 600 for kind 9
      // and 864000 for kind 10.
      a->data_maximum = 1e9 + double(size) * (kind == 9 ? 60 : 86400);
      a->force_autoscale = 1;
      a->HK_perform_autoscale();
      a->KOF_release();
      break;
    }
    default: {
      // Here the date source itself is what gets decoded. The axis keeps the source it was made
      // with and serves only as the master.
      log_date_fuzz_decode(date_source, bytes, type);
      date_source->HK_update_geometry();
      break;
    }
  }
  date->KOF_release();
  label->KOF_release();
  // Drops this function's own reference. Where the source was installed, the axis still holds
  // another until it is released below.
  date_source->KOF_release();
  grid->KOF_release();
  axis->KOF_release();
  bytes->KOF_release();
  return 0;
}
