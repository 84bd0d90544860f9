// Fuzzes the spline, group and cell-grid kinds. The first byte chooses what
// the rest is read as: Bezier text (read, written back, smoothed on a
// spline), a spline archive, a group archive or a cell-grid archive (text
// coder for even, binary for odd). What was read is then laid out, drawn
// into a recording context, hit-tested and, for splines, point-edited.
#include "arrays/families/kog_bezier_segment_array.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/kinds/hk_bezier_data_text.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_cubic_bezier.h"
#include "engine/kinds/hk_cubic_bezier_edit.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>

namespace {

// The length is passed explicitly, so zero bytes inside the input do not cut the text short. The
// caller releases the result.
KOF_String *shapes_fuzz_text(const uint8_t *data, size_t size) {
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(16);
  if (size) s->KOF_append_characters_length(reinterpret_cast<const char *>(data), uint32_t(size));
  return s;
}

// Decodes the bytes into the object (kept whatever the archive holds).
void shapes_fuzz_decode(ZQ_Root *object, KOF_String *bytes, uint32_t type, ZQ_Root *context) {
  KOT_Dictionary_Coder *c = fuzz_new_dictionary_coder(type, nullptr, false);
  // The cell-grid case passes its graphic list here; the spline and group cases pass null and
  // leave the coder's context as it was.
  if (context) c->set_KOT_context(context);
  // Pairs with the release of the decoded result below: when the coder hands back this same
  // object, the caller's own reference is still there afterwards.
  object->KOF_retain();
  ZQ_Root *made = c->KOT_decode_root_object_from_string(object, bytes);
  c->KOF_release();
  if (made) made->KOF_release();
}

// Works in two rounds: the geometry as it was read is updated, pulled and drawn, then the source
// is reframed, transformed and reversed, pulled again and hit-tested. The graphic must have a
// source part and a draw part of HK_Graphic_Draw kind, as neither is checked here; the edit part
// may be missing.
void shapes_fuzz_draw_and_hit(KOT_Graphic_Master *g) {
  if (g->edit_part) g->edit_part->does_draw_through_edit_part = 0;
  if (auto *a = static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes) a->fill_mode = 1;
  g->source_part->HK_update_geometry();
  g->draw_part->HK_pull_source_data();
  HK_Recording_Context *c = (new HK_Recording_Context)->KOF_init();
  c->culling = 0;
  g->draw_part->HK_draw_in_context(c);
  c->KOF_release();
  g->source_part->HK_set_frame(KOT_Rectangle{{0, 0}, {10, 10}});
  // A quarter turn plus a shift of 3 and 4, so the mapping is neither the identity nor a plain
  // scale.
  g->source_part->KOT_compute_linear_mapping(KOT_Transform{0, -1, 1, 0, 3, 4});
  g->source_part->KOT_reverse_path_direction();
  // The draw part works from pulled data, so it has to pull again after the source has changed.
  g->draw_part->HK_pull_source_data();
  HK_Hit_Test_Context *h = (new HK_Hit_Test_Context)->KOF_init();
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{5, 5});
  // The cast also gives null for a missing edit part, which skips the hit tests but still releases
  // the context.
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(g->edit_part)) {
    edit->KOT_hit_test(h);
    edit->HK_hit_test_point(KOT_Rectangle{{4, 4}, {6, 6}}, nullptr);
  }
  h->KOF_release();
}

// Sends a fixed run of mouse events to a spline's edit part; other edit parts return at once. It
// is called after the draw and hit pass, so it edits the path already reframed and reversed.
void shapes_fuzz_point_edit(KOT_Graphic_Master *g) {
  auto *edit = dynamic_cast<HK_Cubic_Bezier_Edit *>(g->edit_part);
  if (!edit) return;
  edit->set_HK_hits_points_always(1);
  // Order matters, as the same edit part receives every event: a press at (5, 5), a move, two
  // presses with shift, a drag to (7, 3) and last a double click at the origin.
  const struct {
    uint32_t type;
    double x, y;
    uint32_t flags, clicks;
  } steps[] = {{KOT_EVENT_LEFT_MOUSE_DOWN, 5, 5, 0, 1},    {KOT_EVENT_MOUSE_MOVED, 0, 0, 0, 1},
               {KOT_EVENT_LEFT_MOUSE_DOWN, 0, 0, KOT_SHIFT_KEY_MASK, 1},
               {KOT_EVENT_LEFT_MOUSE_DOWN, 5, 5, KOT_SHIFT_KEY_MASK, 1},
               {KOT_EVENT_LEFT_MOUSE_DRAGGED, 7, 3, 0, 1}, {KOT_EVENT_LEFT_MOUSE_DOWN, 0, 0, 0, 2}};
  for (const auto &s : steps) {
    KOT_Event_Record *e = (new KOT_Event_Record)->KOF_init();
    e->type = s.type;
    e->location = KOT_Point{s.x, s.y};
    e->modifier_flags = s.flags;
    e->click_count = s.clicks;
    edit->HK_edit_points_with_mouse(e);
    e->KOF_release();
  }
}

KOT_Graphic_Master *shapes_fuzz_new(HK_Class_Information *information) {
  return information->HK_new_graphic_with_parent(nullptr);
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
  KOF_String *bytes = shapes_fuzz_text(data, size);
  // The low bit is the coder type and the next two bits the case: 5 gives type 1 and (5 / 2) % 4 =
  // 2, a binary group archive. Bezier text has no use for the type.
  const uint32_t type = choice % 2;
  switch ((choice / 2) % 4) {
    case 0: {  // Bezier text, on its own and on a spline
      KOG_Bezier_Segment_Array *nodes = (new KOG_Bezier_Segment_Array)->KOF_init();
      KOF_String *out = (new KOF_String)->KOF_init_with_capacity(16);
      HK_Bezier_Data_Text::HK_read_nodes_from_text_into_mode(bytes, nodes, 1);
      HK_Bezier_Data_Text::HK_write_nodes_to_text_mode(nodes, out, 1);
      KOT_Graphic_Master *g = shapes_fuzz_new(HK_Cubic_Bezier::HK_class_information());
      HK_Bezier_Data_Text *coder = (new HK_Bezier_Data_Text)->HK_init_with_graphic(g);
      // Bits 3 and 4 lie above the case bits, so they vary on their own: choice 24 is still case
      // 0, with a closed path and a smoothing value of 1.0.
      coder->set_HK_is_closed(choice & 8 ? 1 : 0);
      coder->HK_read_data_text(bytes);
      coder->HK_smooth_nodes((choice & 16) ? 1.0 : 0.5);
      coder->HK_write_data_text(out);
      shapes_fuzz_draw_and_hit(g);
      shapes_fuzz_point_edit(g);
      coder->KOF_release();
      g->KOF_release();
      out->KOF_release();
      nodes->KOF_release();
      break;
    }
    case 1: {  // a spline archive
      KOT_Graphic_Master *g = shapes_fuzz_new(HK_Cubic_Bezier::HK_class_information());
      shapes_fuzz_decode(g, bytes, type, nullptr);
      shapes_fuzz_draw_and_hit(g);
      shapes_fuzz_point_edit(g);
      g->KOF_release();
      break;
    }
    case 2: {  // a group archive, with two children to begin with
      KOT_Graphic_Master *g = shapes_fuzz_new(HK_Group::HK_class_information());
      HK_Graphic_List *children = HK_graphic_list_of(g->source_part);
      // The null test on the list is part of the loop condition, so a group without one simply
      // gets no children.
      for (int i = 0; i < 2 && children; ++i) {
        KOT_Graphic_Master *child = shapes_fuzz_new(HK_Rectangle::HK_class_information());
        child->source_part->HK_set_frame(KOT_Rectangle{{10.0 * i, 0}, {10.0 * i + 8, 8}});
        children->HK_add_graphic(child);
      }
      // Decoding comes after the children are added, so the archive is read into a group that
      // already has contents.
      shapes_fuzz_decode(g, bytes, type, nullptr);
      if (HK_Cell_Grid *grid = HK_layout_cells_of(g->source_part)) grid->set_HK_layout_kind(2);
      shapes_fuzz_draw_and_hit(g);
      if (auto *edit = dynamic_cast<HK_Group_Edit *>(g->edit_part)) {
        // The second call replaces an emphasis that is already set, so both setting and changing
        // it are run.
        edit->HK_set_emphasis(5);
        edit->HK_set_emphasis(2);
        // The body is empty because the calls themselves are the point; the walk ends when no next
        // child part is returned.
        while (edit->HK_next_child_edit_part()) {
        }
      }
      g->KOF_release();
      break;
    }
    case 3: {  // a cell-grid archive over a list of rectangles
      // The list comes first because the grid is built on it and the decoder gets it as context.
      // Its cells are 4, 5 and 6 wide, so columns differ in size.
      HK_Graphic_List *list = (new HK_Graphic_List)->KOF_init();
      for (int i = 0; i < 3; ++i) {
        KOT_Graphic_Master *cell = shapes_fuzz_new(HK_Rectangle::HK_class_information());
        cell->source_part->HK_set_frame(KOT_Rectangle{{0, 0}, {4.0 + i, 3}});
        list->HK_add_graphic(cell);
      }
      HK_Cell_Grid *grid = (new HK_Cell_Grid)->HK_init_with_graphic_list(list);
      shapes_fuzz_decode(grid, bytes, type, list);
      // Bounded counts: a huge grid would only take time.
      const KOT_Index_Pair d = grid->get_HK_cell_dimensions();
      // Remainders keep the layout small: a decoded count of 13 becomes 5, and 16 becomes 0, so a
      // grid with no rows or columns also reaches the layout.
      grid->set_HK_cell_dimensions(KOT_Index_Pair{d.index_1 % 8, d.index_2 % 8});
      grid->set_HK_text_alignment(2);
      grid->HK_layout_cells();
      HK_Cell_Grid *header = (new HK_Cell_Grid)->HK_init_with_graphic_list(nullptr);
      // Runs after the layout and before the grid is released, since the header has no list of its
      // own and takes its columns from the grid.
      header->HK_match_columns_of(grid);
      header->KOF_release();
      grid->KOF_release();
      // The grid goes before the list it was built on, and the graphics are released while the
      // list still holds them.
      list->HK_release_all_graphics();
      list->KOF_release();
      break;
    }
  }
  bytes->KOF_release();
  return 0;
}
