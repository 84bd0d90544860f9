// The layer's edit history: element steps archive the last-state snapshot
// (which graphics changed and which of their own steps holds their state),
// sort steps archive the content index (which graphics exist, in which
// order). States are stored as compressed dictionary archives.
#include "engine/canvas/hk_edit_commands.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// 1 for element steps, 11 for sort steps, the type itself otherwise.
uint32_t layer_history_kind(uint32_t type) {
  if (type == HK_LAYER_HISTORY_ELEMENT_NOW) return HK_LAYER_HISTORY_ELEMENT;
  if (type == HK_LAYER_HISTORY_SORT_NOW) return HK_LAYER_HISTORY_SORT;
  return type;
}

bool layer_history_is_sort(uint32_t type) { return layer_history_kind(type) == HK_LAYER_HISTORY_SORT; }

// The view edit part of the page the layer is drawn in, which tells and
// sets the page's state by name.
ZQ_Root *layer_history_page_part(KOT_Page_Layer *page) {
  auto *view = page ? dynamic_cast<KOT_View_Master *>(page->view_master) : nullptr;
  return view ? view->get_KOT_edit_part() : nullptr;
}

KOF_Widestring *layer_history_title(const char *text) { return (new KOF_Widestring)->KOF_init_from_utf8(text); }

}  // namespace

uint8_t HK_Layer_Edit::write_history_step(KOF_Widestring *title, uint32_t type, bool now) {
  KOT_Graphic_Master *m = hk_master();
  const uint32_t index = KOT_history_step_count();
  ZQ_Root *state = nullptr;
  if (type == HK_LAYER_HISTORY_PAGE) {
    // The page's state is a line of numbers of its own, archived as the
    // coded states are.
    ZQ_Root *page_text = nullptr;
    KOT_send_for(layer_history_page_part(edit_page_layer()), "HK_page_state_text", '@', &page_text);
    auto *text = dynamic_cast<KOF_String *>(page_text);
    if (!text || text->length == 0) return 0;
    ZQ_Ref<KOF_Bytes> archive((new KOF_Bytes)->KOF_init_with_capacity(text->length + 16));
    if (KOF_compress_string_to_bytes(text, archive.get()) != 0) return 0;
    append_history_step(title, type, archive.get());
    return 1;
  }
  if (layer_history_is_sort(type)) {
    // A sort step holds which graphics are present now: the index's states
    // are read from the graphics first. Left as the last rebuild made them,
    // they would miss a graphic made since (a drag-create registers its
    // graphic without a rebuild), and stepping to this state would take the
    // graphic away again.
    content_index->HK_capture_states();
    content_index->set_HK_snapshot_history_position(index);
    state = content_index;
  } else {
    if (now || type == HK_LAYER_HISTORY_ELEMENT_NOW) last_state->HK_capture_current_state();
    state = last_state;
  }
  HK_History_Coder own;
  KOT_Dictionary_Coder *coder = history_coder_for(own);
  coder->set_KOT_owner(m);
  coder->set_KOT_coder_history_type(static_cast<int32_t>(type));
  coder->KOT_encode_root_object(state);
  coder->set_KOT_coder_history_type(-1);
  KOF_String *encoding = coder->get_KOT_encoding();
  const uint32_t length = encoding ? encoding->length : 0;
  ZQ_Ref<KOF_Bytes> archive((new KOF_Bytes)->KOF_init_with_capacity(length / 5 + 16));
  if (length == 0 || KOF_compress_string_to_bytes(encoding, archive.get()) != 0) {
    hk_parts::fix_algorithm(ZQ_SEL("HK_record_history:type:"), this, "The layer state could not be archived.");
    return 0;
  }
  append_history_step(title, type, archive.get());
  return 1;
}

void HK_Layer_Edit::append_history_step(KOF_Widestring *title, uint32_t type, KOF_Bytes *archive) {
  make_history();
  history_types->KOF_unsigned_array_append_element(type);
  history_times->KOF_double_array_append_element(ZQP_clock_now());
  if (title) {
    history_titles->KOF_widestring_list_append_element(title);
  } else {
    ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init());
    history_titles->KOF_widestring_list_append_element(empty.get());
  }
  history_archives->KOF_bytes_list_append_element(archive);
}

uint8_t HK_Layer_Edit::HK_record_history_type(KOF_Widestring *title, uint32_t type) {
  if (type == HK_HISTORY_REFUSED) return 0;
  HK_ensure_edit_helpers();
  const uint32_t n = KOT_history_step_count();
  KOT_Page_Layer *page = edit_page_layer();
  const bool below_limit = !page || n < page->get_KOT_does_use_history();
  switch (type) {
    case HK_LAYER_HISTORY_ELEMENT:
      if (!last_state->get_HK_is_valid() || !below_limit) return 0;
      break;
    case HK_LAYER_HISTORY_ELEMENT_NOW:
      if (!last_state->get_HK_is_valid()) return 0;
      break;
    case HK_LAYER_HISTORY_SORT:
      if (!below_limit) return 0;
      break;
    case HK_LAYER_HISTORY_SORT_NOW:
      break;
    case HK_LAYER_HISTORY_PAGE:
      if (!below_limit) return 0;
      break;
    default:
      hk_parts::fix_algorithm(ZQ_SEL("HK_record_history:type:"), this,
                              "Attempting to archive unaccounted for history type ");
      std::fprintf(stderr, "%d.\n", static_cast<int>(type));
      return 0;
  }
  if (n > 0) {
    const uint32_t last = history_types->elements[n - 1];
    if (last != HK_HISTORY_REFUSED && layer_history_kind(last) != layer_history_kind(type)) {
      // The transition holds the old kind's state as it is now, where the
      // kind changes, so that a walk across kinds ends on what existed
      // then (the last element step holds the state before its change).
      ZQ_Ref<KOF_Widestring> transition(layer_history_title("Transition"));
      if (!write_history_step(transition.get(), last, true)) return 0;
    }
  }
  if (!write_history_step(title, type)) return 0;
  const uint32_t written = KOT_history_step_count() - 1;
  last_history_index = written;
  if (type == HK_LAYER_HISTORY_ELEMENT || type == HK_LAYER_HISTORY_SORT || type == HK_LAYER_HISTORY_PAGE)
    history_index = written + 1;
  if (type == HK_LAYER_HISTORY_ELEMENT) record_in_enclosing_layer(title);
  return 1;
}

void HK_Layer_Edit::record_in_enclosing_layer(KOF_Widestring *title) {
  KOT_Graphic_Master *m = hk_master();
  // A data layer has no owner graphic: the graph that encloses it holds it.
  KOT_Graphic_Master *graph = m && !m->owner_graphic ? enclosing_graph : nullptr;
  KOT_Graphic_Edit *graph_edit = graph ? graph->edit_part : nullptr;
  KOT_Graphic_Master *outer = graph ? graph->owner_graphic : nullptr;
  auto *outer_edit = outer ? dynamic_cast<HK_Layer_Edit *>(outer->edit_part) : nullptr;
  if (!graph_edit || !outer_edit || outer_edit == this) return;
  outer_edit->HK_ensure_edit_helpers();
  if (!graph_edit->HK_record_history_type(title, HK_HISTORY_GRAPHIC)) return;
  outer_edit->last_state->HK_reset_snapshot();
  outer_edit->last_state->HK_register_graphic(graph);
  outer_edit->HK_record_history_type(title, HK_LAYER_HISTORY_ELEMENT);
}

uint8_t HK_Layer_Edit::HK_record_step_naming_graphic_titled(KOT_Graphic_Master *graphic, KOF_Widestring *title) {
  KOT_Graphic_Edit *edit = graphic ? graphic->get_KOT_edit_part() : nullptr;
  if (!edit || edit->KOT_history_step_count() == 0 || graphic->get_KOT_owner_graphic() != hk_master()) return 0;
  HK_ensure_edit_helpers();
  last_state->HK_reset_snapshot();
  last_state->HK_register_graphic(graphic);
  return HK_record_history_type(title, HK_LAYER_HISTORY_ELEMENT);
}

uint8_t HK_Layer_Edit::read_history_step(uint32_t index, uint32_t mode) {
  KOT_Graphic_Master *m = hk_master();
  const uint32_t type = history_types->elements[index];
  if (type == HK_LAYER_HISTORY_PAGE) {
    ZQ_Ref<KOF_String> page_text(KOT_new_history_archive_at(index));
    ZQ_Root *part = layer_history_page_part(edit_page_layer());
    if (!page_text || !part || !part->KOF_responds_to_selector(ZQ_SEL("HK_restore_page_state_text:"))) return 0;
    KOF_String *text = page_text.get();
    void *args[] = {&text};
    part->KOF_perform_selector_with_arguments(ZQ_SEL("HK_restore_page_state_text:"), "v@", args, nullptr);
    return 1;
  }
  const bool sort = layer_history_is_sort(type);
  ZQ_Root *existing = sort ? static_cast<ZQ_Root *>(content_index) : static_cast<ZQ_Root *>(last_state);
  // The archive inflates into a string that grows as needed, up to the
  // archive budget.
  ZQ_Ref<KOF_String> text(KOT_new_history_archive_at(index));
  if (!existing || !text) return 0;
  HK_History_Coder own;
  KOT_Dictionary_Coder *coder = history_coder_for(own);
  coder->set_KOT_owner(m);
  coder->set_KOT_coder_history_type(static_cast<int32_t>(type));
  const uint8_t decodes_class = coder->get_KOT_does_decode_class();
  coder->set_KOT_does_decode_class(1);
  existing->KOF_retain();  // the coder releases an object it replaces
  // A stored state naming another class is refused before anything of it
  // is made: graphics decoded for this layer must not outlive the refusal.
  ZQ_Root *decoded = coder->KOT_decode_root_object_of_class_from_string(existing, existing->get_KOF_class(), text.get());
  coder->set_KOT_does_decode_class(decodes_class);
  coder->set_KOT_coder_history_type(-1);
  if (decoded != existing) {
    if (decoded) decoded->KOF_release();
    hk_parts::fix_algorithm(ZQ_SEL("HK_apply_history_step:mode:"), this,
                            sort ? "Did not overwrite the existing layer sort.\n"
                                 : "Did not overwrite the existing layer history.\n");
    return 0;
  }
  existing->KOF_release();
  if (sort) {
    content_index->HK_trim_state_array();
    refresh_selection_list();
    return 1;
  }
  const uint8_t applied = last_state->HK_apply_with_mode(mode);
  if (applied) refresh_selection_list();
  return applied;
}

bool HK_Layer_Edit::is_element_change(uint32_t index) const {
  if (!history_types || index >= history_types->length || history_types->elements[index] != HK_LAYER_HISTORY_ELEMENT)
    return false;
  KOF_Widestring *title = history_titles && index < history_titles->length ? history_titles->elements[index] : nullptr;
  return !title || title->KOF_utf8_value() != "Transition";
}

uint8_t HK_Layer_Edit::redo_element_step(uint32_t index, uint32_t mode) {
  ZQ_Ref<HK_Last_State_Interface> snapshot(HK_new_last_state(hk_master()));
  if (!snapshot || !read_snapshot_step(index, snapshot.get())) return 0;
  // A graphic's own step recorded next after the one named holds it as the
  // change left it. A graphic that recorded none since is still so: going
  // to the step past its last one leaves it as it is.
  KOF_Unsigned_Array *own_steps = snapshot->get_HK_history_steps();
  for (uint32_t j = 0; j < own_steps->length; ++j)
    if (own_steps->elements[j] != HK_HISTORY_REFUSED) own_steps->elements[j] += 1;
  const uint8_t applied = snapshot->HK_apply_with_mode(mode);
  if (applied) refresh_selection_list();
  return applied;
}

uint8_t HK_Layer_Edit::HK_apply_history_step_mode(uint32_t step, uint32_t mode) {
  HK_ensure_edit_helpers();
  const uint32_t t = step;
  uint32_t n = KOT_history_step_count();
  if (n == 0) {
    if (mode == 1) history_index = 0;
    return 0;
  }
  // Stepping away from the present records it first, before the target is
  // compared with the current step: the last recorded step holds the state
  // before the last change, so stepping back to it undoes exactly that
  // change, and stepping forward again returns to the recorded present.
  const uint32_t last_type = history_types->elements[n - 1];
  if (last_type != HK_LAYER_HISTORY_ELEMENT_NOW && last_type != HK_LAYER_HISTORY_SORT_NOW) {
    const bool element = last_state->get_HK_is_valid();
    ZQ_Ref<KOF_Widestring> title(layer_history_title(element ? "Last Element State" : "Last Sort State"));
    if (HK_record_history_type(title.get(), element ? HK_LAYER_HISTORY_ELEMENT_NOW : HK_LAYER_HISTORY_SORT_NOW)) {
      n = KOT_history_step_count();
      if (t == n - 1) {
        last_history_index = t;
        return 0;
      }
    }
  }
  if (t == last_history_index) {
    if (mode == 1) history_index = t;
    return 0;
  }
  if (t >= n) {
    if (mode == 1) history_index = n;
    return 0;
  }
  const uint32_t *types = history_types->elements;
  const uint32_t c = last_history_index;
  // The walk from the step applied last to the target, in the order the
  // changes were made (forward) or in the reverse (back). A sort or page
  // step holds the whole of its kind, so only the steps where the kind
  // changes are read on the way; an element step names only the graphics
  // of its own change, so each change passed over is undone or redone by
  // itself. (An element step holds the state before its change: going
  // forward over it redoes the change from the graphics' own histories.)
  struct Walk_Step {
    uint32_t index;
    bool redo;
  };
  std::vector<Walk_Step> steps;
  if (c != HK_HISTORY_REFUSED && c < n) {
    if (c < t) {
      for (uint32_t i = c; i < t; ++i) {
        if (is_element_change(i)) steps.push_back({i, true});
        else if (i > c && layer_history_kind(types[i]) != layer_history_kind(types[i + 1])) steps.push_back({i, false});
      }
    } else if (t < c) {
      for (uint32_t i = c - 1; i > t; --i)
        if (is_element_change(i) || layer_history_kind(types[i]) != layer_history_kind(types[i - 1]))
          steps.push_back({i, false});
    }
  }
  steps.push_back({t, false});
  // The walk changed the layer when any of its steps did: a redone Delete
  // ends on an element state that changes nothing after the sort step
  // that took the graphic away, and the page must still be drawn anew.
  uint8_t answer = 0;
  for (const Walk_Step &step : steps)
    if (step.redo ? redo_element_step(step.index, mode) : read_history_step(step.index, mode)) answer = 1;
  last_history_index = t;
  if (mode == 1) history_index = t;
  if (answer) follow_selection(true);
  return answer;
}

uint32_t HK_Layer_Edit::HK_pick_graphics_changed_from_step_to(uint32_t from, uint32_t to) {
  HK_Graphic_List *list = children();
  const uint32_t n = KOT_history_step_count();
  if (!list || from >= to || from >= n) return 0;
  std::vector<KOT_Graphic_Master *> named;
  for (uint32_t i = from; i < to && i < n; ++i) {
    if (!is_element_change(i)) continue;
    ZQ_Ref<HK_Last_State_Interface> snapshot(HK_new_last_state(hk_master()));
    if (!snapshot || !read_snapshot_step(i, snapshot.get())) continue;
    KOF_Unsigned_Array *indices = snapshot->get_HK_graphic_indices();
    for (uint32_t j = 0; indices && j < indices->length; ++j) {
      const uint32_t at = indices->elements[j];
      KOT_Graphic_Master *g = at < list->get_HK_graphic_count() ? list->HK_graphic_at_index(at) : nullptr;
      if (g && g->edit_part && std::find(named.begin(), named.end(), g) == named.end()) named.push_back(g);
    }
  }
  if (named.empty()) return 0;
  HK_deselect_all();
  forget_active_graphic();
  for (KOT_Graphic_Master *g : named) {
    selection_list->HK_add_graphic(g);
    g->edit_part->set_KOT_is_selected(1);
  }
  follow_selection(true);
  return static_cast<uint32_t>(named.size());
}

uint32_t HK_Layer_Edit::children_history_answer(uint32_t command, uint32_t count) {
  uint32_t sum = 0;
  if (HK_Graphic_List *list = children())
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
      if (KOT_Graphic_Master *g = list->HK_graphic_at_index(i); g && g->edit_part)
        sum += g->edit_part->KOT_history_command_count(command, count);
  return sum;
}

uint32_t HK_Layer_Edit::KOT_history_command_count(uint32_t command, uint32_t count) {
  HK_ensure_edit_helpers();
  HK_Graphic_List *list = children();
  const uint32_t child_count = list ? list->get_HK_graphic_count() : 0;
  switch (command) {
    case 1: case 3: case 11: case 13:
      return content_index->HK_apply_history_command_count(command, count) + children_history_answer(command, count) +
             HK_Graphic_Edit::KOT_history_command_count(command, count);
    case 5:
      edit_commands->HK_empty_part_lists();
      forget_active_graphic();
      return child_count;
    case 14: return children_history_answer(command, count);
    case 15: return child_count;
    default:
      return children_history_answer(command, count) + HK_Graphic_Edit::KOT_history_command_count(command, count);
  }
}

// ---- Bounding the history ----

uint8_t HK_Layer_Edit::read_snapshot_step(uint32_t index, HK_Last_State_Interface *into) {
  ZQ_Ref<KOF_String> text(KOT_new_history_archive_at(index));
  if (!into || !text) return 0;
  HK_History_Coder own;
  KOT_Dictionary_Coder *coder = history_coder_for(own);
  coder->set_KOT_owner(hk_master());
  coder->set_KOT_coder_history_type(static_cast<int32_t>(history_types->elements[index]));
  const uint8_t decodes_class = coder->get_KOT_does_decode_class();
  coder->set_KOT_does_decode_class(1);
  into->KOF_retain();  // the coder releases an object it replaces
  ZQ_Root *decoded = coder->KOT_decode_root_object_of_class_from_string(into, into->get_KOF_class(), text.get());
  coder->set_KOT_does_decode_class(decodes_class);
  coder->set_KOT_coder_history_type(-1);
  if (decoded != into) {
    if (decoded) decoded->KOF_release();
    return 0;
  }
  into->KOF_release();
  return into->get_HK_graphic_indices() && into->get_HK_history_steps() ? 1 : 0;
}

uint8_t HK_Layer_Edit::write_snapshot_step(uint32_t index, HK_Last_State_Interface *from) {
  HK_History_Coder own;
  KOT_Dictionary_Coder *coder = history_coder_for(own);
  coder->set_KOT_owner(hk_master());
  coder->set_KOT_coder_history_type(static_cast<int32_t>(history_types->elements[index]));
  coder->KOT_encode_root_object(from);
  coder->set_KOT_coder_history_type(-1);
  KOF_String *encoding = coder->get_KOT_encoding();
  const uint32_t length = encoding ? encoding->length : 0;
  ZQ_Ref<KOF_Bytes> archive((new KOF_Bytes)->KOF_init_with_capacity(length / 5 + 16));
  if (length == 0 || KOF_compress_string_to_bytes(encoding, archive.get()) != 0) return 0;
  history_archives->KOF_bytes_list_replace_element_at_index_with(index, archive.get());
  return 1;
}

uint32_t HK_Layer_Edit::drop_oldest_history_steps(uint32_t count, uint32_t unnamed_kept) {
  const uint32_t n = KOT_history_step_count();
  // The step shown and the step applied last stay, with every step after
  // them: an undo or redo from where the user is reaches what it did.
  uint32_t d = count < n ? count : n;
  if (history_index > 0 && history_index <= n && d >= history_index) d = history_index - 1;
  if (last_history_index != HK_HISTORY_REFUSED && last_history_index < n && d > last_history_index)
    d = last_history_index;
  HK_Graphic_List *list = children();
  const uint32_t child_count = list ? list->get_HK_graphic_count() : 0;
  // The oldest step of each graphic that a kept layer step (or the
  // snapshot in the making) returns to.
  std::vector<uint32_t> oldest_named(child_count, HK_HISTORY_REFUSED);
  struct Kept_Snapshot {
    uint32_t index;
    ZQ_Ref<HK_Last_State_Interface> snapshot;
  };
  std::vector<Kept_Snapshot> kept;
  auto note = [&](HK_Last_State_Interface *snapshot) {
    KOF_Unsigned_Array *indices = snapshot->get_HK_graphic_indices();
    KOF_Unsigned_Array *steps = snapshot->get_HK_history_steps();
    if (!indices || !steps) return;
    for (uint32_t j = 0; j < indices->length && j < steps->length; ++j)
      if (indices->elements[j] < child_count && steps->elements[j] < oldest_named[indices->elements[j]])
        oldest_named[indices->elements[j]] = steps->elements[j];
  };
  for (uint32_t i = d; i < n; ++i) {
    if (layer_history_is_sort(history_types->elements[i])) continue;
    ZQ_Ref<HK_Last_State_Interface> snapshot(HK_new_last_state(hk_master()));
    if (!snapshot || !read_snapshot_step(i, snapshot.get())) continue;
    note(snapshot.get());
    kept.push_back({i, std::move(snapshot)});
  }
  if (last_state) note(last_state);
  // Each graphic's steps before the oldest one named go; a graphic no step
  // names keeps its newest ones.
  std::vector<uint32_t> dropped(child_count, 0);
  for (uint32_t g = 0; g < child_count; ++g) {
    KOT_Graphic_Master *child = list->HK_graphic_at_index(g);
    KOT_Graphic_Edit *edit = child ? child->get_KOT_edit_part() : nullptr;
    const uint32_t own_steps = edit ? edit->KOT_history_step_count() : 0;
    if (!edit || (own_steps == 0 && !dynamic_cast<HK_Layer_Edit *>(edit))) continue;
    uint32_t drop = 0;
    if (oldest_named[g] != HK_HISTORY_REFUSED)
      drop = oldest_named[g] < own_steps ? oldest_named[g] : own_steps;
    else if (own_steps > unnamed_kept)
      drop = own_steps - unnamed_kept;
    // A layer among the graphics drops its own oldest steps as this one
    // does (none may go), its graphics' with them, and says how many went.
    if (auto *layer = dynamic_cast<HK_Layer_Edit *>(edit)) {
      dropped[g] = layer->drop_oldest_history_steps(drop, unnamed_kept);
      continue;
    }
    if (drop == 0) continue;
    // Another graphic's own steps only (the steps of the graphics it holds
    // are named by its own steps, not by this layer's); the step it shows
    // and the one it applied last stay.
    const uint32_t shown = edit->get_KOT_history_index(), applied = edit->get_KOT_last_history_index();
    if (shown > 0 && shown <= own_steps && drop >= shown) drop = shown - 1;
    if (applied != HK_HISTORY_REFUSED && applied < own_steps && drop > applied) drop = applied;
    if (drop == 0) continue;
    edit->KOT_Graphic_Edit::KOT_history_command_count(KOT_HISTORY_TRIM, own_steps - drop);
    dropped[g] = drop;
  }
  auto renumber = [&](HK_Last_State_Interface *snapshot) {
    KOF_Unsigned_Array *indices = snapshot->get_HK_graphic_indices();
    KOF_Unsigned_Array *steps = snapshot->get_HK_history_steps();
    if (!indices || !steps) return false;
    bool changed = false;
    for (uint32_t j = 0; j < indices->length && j < steps->length; ++j) {
      const uint32_t g = indices->elements[j];
      if (g >= child_count || dropped[g] == 0) continue;
      steps->elements[j] = steps->elements[j] >= dropped[g] ? steps->elements[j] - dropped[g] : HK_HISTORY_REFUSED;
      changed = true;
    }
    return changed;
  };
  for (Kept_Snapshot &step : kept)
    if (renumber(step.snapshot.get())) write_snapshot_step(step.index, step.snapshot.get());
  if (last_state) renumber(last_state);
  // The layer's own oldest steps (its own lists only: its graphics were
  // trimmed above).
  if (d > 0) KOT_Graphic_Edit::KOT_history_command_count(KOT_HISTORY_TRIM, n - d);
  return d;
}

bool HK_Layer_Edit::graphics_over_steps(uint32_t steps) {
  const uint64_t named = 4ull * KOT_history_step_count();
  HK_Graphic_List *list = children();
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    KOT_Graphic_Edit *edit = g ? g->get_KOT_edit_part() : nullptr;
    if (!edit) continue;
    if (edit->KOT_history_step_count() > steps + named) return true;
    if (auto *layer = dynamic_cast<HK_Layer_Edit *>(edit); layer && layer->graphics_over_steps(steps)) return true;
  }
  return false;
}

uint32_t HK_Layer_Edit::HK_bound_history_steps_bytes(uint32_t steps, uint32_t bytes) {
  HK_ensure_edit_helpers();
  if (steps == 0) steps = 1;
  const uint32_t n = KOT_history_step_count();
  uint32_t held = bytes ? KOT_history_command_count(KOT_HISTORY_BYTE_COUNT, 0) : 0;
  // A graphic's own history past the bound: a graphic records a few steps
  // for each layer step that names it, so one that holds more than that
  // holds steps of its own (the inspectors' changes) that may go.
  if (n <= steps && held <= bytes && !graphics_over_steps(steps)) return 0;
  // Past a bound, a quarter more goes, so that the renumbering runs once
  // in many steps rather than at every step.
  const uint32_t fewer_steps = steps - steps / 4;
  uint32_t keep = n > steps ? fewer_steps : n;
  // What a graphic keeps of the steps no layer step names.
  uint32_t unnamed_kept = fewer_steps;
  const uint32_t fits = bytes - bytes / 4;
  uint32_t dropped = 0;
  // Each round keeps fewer layer steps, in proportion to the bytes over,
  // until the history fits (a few rounds at most).
  for (uint32_t round = 0; round < 16; ++round) {
    const uint32_t count = KOT_history_step_count();
    const uint32_t before = dropped;
    dropped += drop_oldest_history_steps(count > keep ? count - keep : 0, unnamed_kept);
    if (bytes == 0) break;
    held = KOT_history_command_count(KOT_HISTORY_BYTE_COUNT, 0);
    if (held <= fits) break;
    // What stays is the step the user is on.
    if (keep <= 1 && unnamed_kept <= 1 && dropped == before) break;
    const double share = double(fits) / double(held) * 0.9;
    auto fewer = [share](uint32_t v) {
      uint32_t f = uint32_t(double(v) * share);
      if (f >= v) f = v ? v - 1 : 0;
      return f > 1 ? f : 1u;
    };
    const uint32_t now = KOT_history_step_count();
    keep = fewer(now < keep ? now : keep);
    unnamed_kept = fewer(unnamed_kept);
  }
  return dropped;
}
