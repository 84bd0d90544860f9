// Fuzzes the decoding of layers, graphic lists and layer content indexes
// from arbitrary archive bytes: the text and the binary coder read the
// bytes into a fresh layer, a fresh list, a content index and whatever
// listed class the bytes name. What was read is then used: the derived
// lists rebuilt, the leaves walked, the layer drawn into a recording
// context, grouping and ungrouping through the simple index, a decoded
// content index bound to a layer and made to restore, reorder, purge and
// rebuild, a layer edit part decoded into a layer and sent presses, hit
// tests and selections, the bytes (raw and compressed) stepped into as a
// stored history state, vertex index helpers read and drawn over a small
// list, and everything archived again.
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_vertex_index_helper.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/files/kof_compression.h"
#include "toolkit/kit/kot_event_record.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"

#include <cstdio>

namespace {

// The record starts zeroed, so each option not set here stays 0. The type must match the coder
// class that layer_fuzz_coder picks for the same number.
KOT_Encoding_Options_Record layer_fuzz_options(uint32_t type) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = type;
  o.does_keep_silent = 1;
  o.does_decode_class = 1;
  o.security_type = 2;
  return o;
}

KOT_Dictionary_Coder *layer_fuzz_coder(uint32_t type) {
  // Type 0 picks the text coder and anything else the binary one. The caller owns the coder
  // answered and releases it after one decode or encode.
  KOT_Dictionary_Coder *c = type ? static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder)
                                 : static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder);
  return c->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, layer_fuzz_options(type));
}

// Archives the object with both coders, whichever of them read it, so a state decoded from text is
// also written as binary and the other way round. The output is dropped; only the walk over the
// object matters.
void layer_fuzz_encode_again(ZQ_Root *object) {
  for (uint32_t type : {0u, 1u}) {
    KOT_Dictionary_Coder *again = layer_fuzz_coder(type);
    again->KOT_encode_root_object(object);
    again->KOF_release();
  }
}

// Takes a layer straight from the decoder, so its draw part, its list and the graphics in that
// list may each be absent and are tested before use. The part lists are rebuilt first, ahead of
// the walk and the drawing.
void layer_fuzz_use_layer(HK_Layer *layer, HK_Recording_Context *context) {
  layer->HK_rebuild_part_lists_recompute(1);
  KOF_Object_Array *leaves = (new KOF_Object_Array)->KOF_init_with_capacity(0);
  leaves->set_KOF_ownership_mode(0);
  HK_collect_leaf_graphics(leaves, layer);
  leaves->KOF_release();
  if (layer->draw_part) {
    layer->draw_part->HK_draw_in_context(context);
    if (auto *draw = dynamic_cast<HK_Layer_Draw *>(layer->draw_part)) {
      // The layer is drawn a second time with both flags on. The context still holds the calls of
      // the first drawing, as the caller clears it only after the whole target is done.
      draw->set_HK_has_vertex_index_passes(1);
      draw->set_HK_vertex_index_passes_stale(1);
      draw->HK_draw_in_context(context);
      draw->HK_update_view_frame();
    }
  }
  HK_Simple_Content_Index *index = (new HK_Simple_Content_Index)->init_HK_with_graphic(layer);
  HK_Graphic_List *master = layer->get_HK_graphic_list();
  uint32_t groups = 0, children = 0;
  // Every second graphic is selected: of four, those at 1 and 3. The groups and children are
  // counted over the whole list, selected or not. If the graphics at 0 and 1 hold lists of 2 and
  // 3, the counts are 2 and 5. Without a master list the loop is skipped and both stay 0.
  for (uint32_t i = 0; master && i < master->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = master->HK_graphic_at_index(i);
    if (g && g->edit_part) g->edit_part->set_KOT_is_selected(i % 2);
    if (HK_Graphic_List *inner = g ? HK_graphic_list_of(g->source_part) : nullptr) {
      ++groups;
      children += inner->get_HK_graphic_count();
    }
  }
  index->HK_ungroup_selection_children(groups, children);
  index->HK_rebuild_part_lists();
  index->HK_recompute_all_bounds();
  index->KOF_release();
  layer->HK_will_update_data();
  layer_fuzz_encode_again(layer);
}

// The index stays bound to the layer on return, so the caller has to unbind it before it lets the
// layer go.
void layer_fuzz_use_index(HK_Layer_Content_Index *index, HK_Layer *layer) {
  index->HK_rebind_to_graphic(layer);
  index->HK_trim_state_array();
  index->HK_rebuild_part_lists();
  index->HK_recompute_all_bounds();
  HK_Graphic_List *master = layer->get_HK_graphic_list();
  // An empty list has no graphic at index 0, so reordering needs at least one. With exactly one,
  // both calls get the same graphic.
  if (master && master->get_HK_graphic_count()) {
    index->HK_order_graphic_front(master->HK_graphic_at_index(0));
    index->HK_order_graphic_backward(master->get_HK_last_graphic());
  }
  index->HK_commit_pending_order(1);
  index->HK_activate_all();
  // The purge comes before the archiving, so what is encoded is the index as the purge left it.
  index->HK_apply_history_command_count(HK_CONTENT_HISTORY_PURGE, 0);
  layer_fuzz_encode_again(index);
}

// A plain layer with a layer edit part of its own.
HK_Layer_Edit *layer_fuzz_edit_for(HK_Layer *layer) {
  // Callers get the part without a reference of their own to give back: they release the layer,
  // and the part goes with it.
  auto *edit = (new HK_Layer_Edit)->KOT_init_with_master(layer);
  // The part being replaced is released by hand, and only if the layer owns it.
  if (layer->edit_part && layer->edit_part->is_owned) layer->edit_part->KOF_release();
  layer->set_KOT_edit_part(edit);
  for (int i = 0; i < 3; ++i)
    if (KOT_Graphic_Master *g = HK_Layer::HK_class_information()->HK_new_graphic_with_parent(layer)) {
      // This has to come before the content index is fetched, because the fetched index is used
      // without a null test.
      edit->HK_ensure_edit_helpers();
      static_cast<HK_Layer_Content_Index *>(edit->get_HK_content_index())->HK_register_graphic(g);
    }
  return edit;
}

// Expects a part whose layer is still alive. The helpers are ensured again because the part has
// been decoded over since layer_fuzz_edit_for set them up.
void layer_fuzz_use_edit(HK_Layer_Edit *edit) {
  edit->HK_ensure_edit_helpers();
  KOT_Event_Record *e = (new KOT_Event_Record)->KOF_init();
  e->location = KOT_Point{5, 5};
  e->click_count = 1;
  edit->HK_hit_test_event(e);
  edit->HK_select_all();
  // One record serves the whole gesture, so its type and place are updated before each dispatch.
  // From the hit test at x 5, the press lands at 8, the drag at 11 and the release at 14, with y
  // staying at 5.
  for (uint32_t type : {uint32_t(KOT_EVENT_LEFT_MOUSE_DOWN), uint32_t(KOT_EVENT_LEFT_MOUSE_DRAGGED),
                        uint32_t(KOT_EVENT_LEFT_MOUSE_UP)}) {
    e->type = type;
    e->location.x += 3;
    if (type == KOT_EVENT_LEFT_MOUSE_DOWN) edit->KOT_window_mouse_down_using_record(e);
    if (type == KOT_EVENT_LEFT_MOUSE_DRAGGED) edit->KOT_window_mouse_dragged_using_record(e);
    if (type == KOT_EVENT_LEFT_MOUSE_UP) edit->KOT_window_mouse_up_using_record(e);
  }
  // Selection and edit state are cleared before the part is archived, so the gesture above is over
  // by then.
  edit->HK_deselect_all();
  edit->KOT_reset_edit_state();
  e->KOF_release();
  layer_fuzz_encode_again(edit);
}

// The bytes as the stored state of a sort step, then stepped into.
void layer_fuzz_history(KOF_String *bytes, bool compressed) {
  auto *layer = static_cast<HK_Layer *>(HK_Layer::HK_class_information()->HK_new_graphic_with_widget(nullptr));
  HK_Layer_Edit *edit = layer_fuzz_edit_for(layer);
  KOF_Widestring *title = (new KOF_Widestring)->KOF_init_from_utf8("Paste");
  // The archives are touched only if the step was really recorded. The layer is new, so element 0
  // is that step.
  if (edit->HK_record_history_type(title, HK_LAYER_HISTORY_SORT)) {
    KOF_Bytes *state = edit->get_KOT_history_archives()->elements[0];
    // The recorded state is emptied and refilled in place, so the history keeps its own bytes
    // object and finds the fuzzed content in it when stepping.
    state->set_KOF_length(0);
    // Arbitrary bytes seldom form a valid compressed stream. Compressing them here gives the step
    // a well-formed stream with arbitrary content, while the raw form tries the malformed case.
    if (compressed) KOF_compress_string_to_bytes(bytes, state);
    else for (uint32_t i = 0; i < bytes->length; ++i) state->KOF_bytes_append_element(uint8_t(bytes->characters[i]));
    edit->HK_apply_history_step_mode(0, 1);
    // The count is read after the first step has been applied. If it is 1, this is index 0 again
    // and the same step is applied twice.
    edit->HK_apply_history_step_mode(edit->KOT_history_step_count() - 1, 1);
    edit->KOT_history_command_count(2, 0);
  }
  title->KOF_release();
  layer->KOF_release();
}

}  // namespace

// Runs once before the inputs. Output is silenced because the same code is run a great many times,
// and a failed redirect of stdout does not stop the run.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  // Caps inflation at 1048576, so a tiny compressed input cannot expand without bound.
  KOT_set_maximum_inflated_size(1 << 20);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

// No byte is kept back as a selector: the whole input goes through both coders and into every
// target. An empty input is run too, as an empty string.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
  if (size) bytes->KOF_append_characters_length(reinterpret_cast<const char *>(data), static_cast<uint32_t>(size));
  HK_Recording_Context *context = (new HK_Recording_Context)->KOF_init();
  HK_Class_Information *record = HK_Layer::HK_class_information();
  for (uint32_t type : {0u, 1u}) {
    // The targets are made anew for each coder, so the second pass does not start from what the
    // first one read. The null entry gives the coder no object to fill, leaving the class to the
    // bytes.
    ZQ_Root *targets[] = {record->HK_new_graphic_with_widget(nullptr),
                          (new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(0, 0),
                          (new HK_Layer_Content_Index)->KOF_init(),
                          (new HK_Vertex_Index_Helper)->HK_init_with_network_owner(nullptr),
                          (new HK_Reverse_Vertex_Index)->HK_init_with_network_owner(nullptr), nullptr};
    for (ZQ_Root *target : targets) {
      KOT_Dictionary_Coder *c = layer_fuzz_coder(type);
      // The decode takes over the target's reference. From here on only the answer is used and
      // released, never the target.
      ZQ_Root *made = c->KOT_decode_root_object_from_string(target, bytes);
      c->KOF_release();
      // The answer is tested by its actual class and not by its place among the targets, since it
      // may be of another class. A null answer fails all these casts.
      if (auto *layer = dynamic_cast<HK_Layer *>(made)) layer_fuzz_use_layer(layer, context);
      if (auto *list = dynamic_cast<HK_Graphic_List *>(made)) {
        list->HK_recompute_bounds();
        list->HK_draw_graphics(context);
        layer_fuzz_encode_again(list);
        list->HK_release_all_graphics();
      }
      if (auto *index = dynamic_cast<HK_Layer_Content_Index *>(made)) {
        auto *layer = static_cast<HK_Layer *>(record->HK_new_graphic_with_widget(nullptr));
        index->HK_rebind_to_graphic(layer);
        for (int i = 0; i < 3; ++i)
          if (KOT_Graphic_Master *g = HK_Layer::HK_class_information()->HK_new_graphic_with_parent(layer))
            index->HK_register_graphic(g);
        layer_fuzz_use_index(index, layer);
        // The index outlives this layer, as it is released only at the end of the pass. It is
        // unbound first so that it does not keep a pointer to a layer that is gone.
        index->HK_rebind_to_graphic(nullptr);
        layer->KOF_release();
      }
      if (auto *helper = dynamic_cast<HK_Vertex_Index_Helper *>(made)) {
        // Networked drawing over a small list of layers.
        KOF_Object_Array *graphics = (new KOF_Object_Array)->KOF_init_with_capacity(3);
        for (int i = 0; i < 3; ++i) {
          ZQ_Root *g = record->HK_new_graphic_with_widget(nullptr);
          graphics->KOF_object_array_append_element(g);
          // The array keeps each graphic alive from here, so releasing the array later lets all
          // three go.
          g->KOF_release();
        }
        // The middle graphic is the owner, so there is one graphic before it and one after it.
        helper->set_HK_network_owner(static_cast<KOT_Graphic_Master *>(graphics->elements[1]));
        helper->HK_mark_networked_graphics(graphics);
        helper->HK_draw_network_links_in_context(graphics, context);
        helper->HK_draw_network_label_in_context(graphics, context);
        layer_fuzz_encode_again(helper);
        // The owner is cleared while the graphics still exist, because the helper lives on after
        // the array is released.
        helper->set_HK_network_owner(nullptr);
        graphics->KOF_release();
      }
      if (made) made->KOF_release();
      // The one context serves all targets and both coders, so its calls are cleared to keep them
      // from piling up.
      context->HK_clear_recorded_calls();
    }
    // A layer edit part read into a layer of its own.
    auto *layer = static_cast<HK_Layer *>(record->HK_new_graphic_with_widget(nullptr));
    HK_Layer_Edit *edit = layer_fuzz_edit_for(layer);
    KOT_Dictionary_Coder *c = layer_fuzz_coder(type);
    // layer_fuzz_coder sets no owner, so the layer is given to the coder before it reads the part.
    c->set_KOT_owner(layer);
    // This extra reference is the one the decode takes over; the layer keeps its own. If the same
    // part comes back, the extra one is released and the part stays usable through the layer.
    edit->KOF_retain();
    ZQ_Root *made = c->KOT_decode_root_object_from_string(edit, bytes);
    c->KOF_release();
    if (made == edit) {
      edit->KOF_release();
      layer_fuzz_use_edit(edit);
    } else if (made) {
      // A list read in place of the part holds what it read; its holder
      // lets the graphics go, as a layer does with its master list.
      if (auto *list = dynamic_cast<HK_Graphic_List *>(made)) list->HK_release_all_graphics();
      made->KOF_release();
    }
    layer->KOF_release();
  }
  // The history runs do not depend on the coder type, so they stand outside the loop. Each builds
  // a layer of its own and shares only the input bytes.
  layer_fuzz_history(bytes, false);
  layer_fuzz_history(bytes, true);
  context->KOF_release();
  bytes->KOF_release();
  return 0;
}
