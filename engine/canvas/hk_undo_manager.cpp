#include "engine/canvas/hk_undo_manager.h"

#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_graphic_list.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "foundation/collections/kof_widestring.h"
#include "platform/ui/window/zqp_undo.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_master.h"

namespace {

// The platform side of the engine's undo manager: its questions, titles
// and moves go to the history; registering groups keeps the base's.
class Undo_Manager_History_Source : public ZQP_Undo_Manager {
 public:
  explicit Undo_Manager_History_Source(HK_Undo_Manager *owner) : owner_(owner) {}
  bool undo() override { return owner_->HK_undo(); }
  bool redo() override { return owner_->HK_redo(); }
  bool can_undo() const override { return owner_->get_HK_undo_position() != HK_NO_HISTORY_POSITION; }
  bool can_redo() const override { return owner_->get_HK_redo_position() != HK_NO_HISTORY_POSITION; }
  std::string undo_action_name() const override { return owner_->get_HK_undo_action_name()->KOF_utf8_value(); }
  std::string redo_action_name() const override { return owner_->get_HK_redo_action_name()->KOF_utf8_value(); }
  std::string undo_menu_item_title() const override { return menu_title("Undo", undo_action_name()); }
  std::string redo_menu_item_title() const override { return menu_title("Redo", redo_action_name()); }

 private:
  HK_Undo_Manager *owner_;  // owns this
};

}  // namespace

KOF_Widestring *HK_Undo_Manager::get_HK_empty_action_name() {
  static KOF_Widestring *const made = (new KOF_Widestring)->KOF_init_with_capacity(0);
  return made;
}

HK_Undo_Manager *HK_Undo_Manager::KOF_init() {
  if (!KOT_Undo_Manager::KOF_init()) return nullptr;
  get_HK_empty_action_name();
  KOT_adopt_platform_manager(new Undo_Manager_History_Source(this));
  return this;
}

HK_Undo_Manager *HK_Undo_Manager::init_HK_with_page_layer(ZQ_Root *page) {
  if (!KOF_init()) return nullptr;
  page_layer = page;
  return this;
}

HK_Layer_Commands *HK_Undo_Manager::get_HK_layer_commands() {
  ZQ_Root *root = nullptr;
  KOT_send_for(page_layer, "get_HK_root_layer", '@', &root);
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(root);
  auto *edit = layer ? dynamic_cast<HK_Layer_Edit *>(layer->edit_part) : nullptr;
  if (!edit) return nullptr;
  edit->HK_ensure_edit_helpers();
  return dynamic_cast<HK_Layer_Commands *>(edit->get_HK_layer_commands());
}

namespace {

// The edit part of the page's root layer, nil without one.
HK_Layer_Edit *book_root_edit(ZQ_Root *page) {
  ZQ_Root *root = nullptr;
  KOT_send_for(page, "get_HK_root_layer", '@', &root);
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(root);
  return layer ? dynamic_cast<HK_Layer_Edit *>(layer->edit_part) : nullptr;
}

// Where Undo and Redo find the book's last edit. While a graph is focused
// it is the own history of the layer that holds the outermost focused
// graph: every edit made inside the graph is a step there too, among the
// page's edits, so one history holds them all in the order they were made.
// Without a graph focused it is the root layer's history: as its commands
// choose it for a desktop window's Edit menu (a graphic picked by a click
// walks its own), and the layer's own for the whole book (the browser's
// keys), whatever graphic is picked: each graphic's edit is a step there,
// naming the graphic as it was before the edit.
struct Book_History {
  HK_Layer_Edit *layer = nullptr;
  HK_Layer_Commands *commands = nullptr;
  bool focused = false;
  bool whole_book = false;

  Book_History(ZQ_Root *page, bool make, bool book = false) : whole_book(book) {
    HK_Layer_Edit *edit = book_root_edit(page);
    for (int depth = 0; edit && depth < k_most_nested_focus; ++depth) {
      KOT_Graphic_Master *graph = edit->get_HK_focus_graph();
      KOT_Graphic_Master *owner = graph ? graph->owner_graphic : nullptr;
      auto *outer = owner ? dynamic_cast<HK_Layer_Edit *>(owner->edit_part) : nullptr;
      if (!outer || outer == edit) break;
      edit = outer;
      focused = true;
    }
    if (!edit) return;
    layer = edit;
    if (make) edit->HK_ensure_edit_helpers();
    commands = dynamic_cast<HK_Layer_Commands *>(edit->get_HK_layer_commands());
  }

  // Whether the layer's own history is walked, not the picked graphic's.
  bool layer_walk() const { return focused || whole_book; }

  uint32_t position(int32_t offset) const {
    if (!commands) return HK_NO_HISTORY_POSITION;
    return layer_walk() ? commands->HK_layer_history_index_offset_by(offset)
                        : commands->HK_history_index_offset_by(offset);
  }

  KOF_Widestring *title(uint32_t at) const {
    if (!commands || at == HK_NO_HISTORY_POSITION) return nullptr;
    return layer_walk() ? commands->HK_layer_history_title_at_index(at) : commands->HK_history_title_at_index(at);
  }

  // Goes one step back or forward (mode 1). A step of the layer that holds
  // the focused graph may read the graph back whole, its data layers and
  // their graphics with it: the focus ends first, as a click on the page
  // ends it, the layer walks its own history (not the graph's), and the
  // graph is focused again after it, the graphic picked in it (by its
  // place) picked again and inspected, so the user goes on where he was.
  uint8_t step(ZQ_Root *page, int32_t offset) const {
    const uint32_t at = position(offset);
    if (at == HK_NO_HISTORY_POSITION) return 0;
    if (!focused && !whole_book) return commands->HK_go_to_history_step_mode(at, 1);
    if (!focused) {
      const uint32_t from = layer->get_KOT_history_index();
      const uint8_t done = commands->HK_go_to_layer_history_step_mode(at, 1);
      if (done) follow_changed_graphics(from, at);
      return done;
    }
    HK_Layer_Edit *inner = book_root_edit(page);
    KOT_Graphic_Master *graph = inner ? inner->get_HK_focus_graph() : nullptr;
    ZQ_Root *data_layer = nullptr, *foreground = nullptr;
    KOT_send_for(page, "get_HK_root_layer", '@', &data_layer);
    KOT_send_for(graph, "get_HK_data_foreground_layer", '@', &foreground);
    const bool in_foreground = data_layer && data_layer == foreground;
    const uint32_t picked = picked_place(inner);
    for (int depth = 0; depth < k_most_nested_focus; ++depth) {
      HK_Layer_Edit *root = book_root_edit(page);
      if (!root || !root->get_HK_focus_graph()) break;
      root->HK_end_graph_focus(nullptr);
    }
    // The graph stays selected, but Undo goes on through the layer.
    layer->set_HK_focused_graphic(nullptr);
    const uint8_t done = commands->HK_go_to_layer_history_step_mode(at, 1);
    // Focused again where the graph is still the layer's.
    if (!graph || graph->owner_graphic != layer->get_KOT_master() || !graph->edit_part) return done;
    ZQ_Root *again = nullptr;
    KOT_send_for(graph, in_foreground ? "get_HK_data_foreground_layer" : "get_HK_data_background_layer", '@', &again);
    if (!again) return done;
    graph->edit_part->KOF_perform_selector_with_object(ZQ_SEL("HK_focus_data_layer:"), again);
    HK_Layer_Edit *refocused = book_root_edit(page);
    if (!refocused || refocused->get_HK_focus_graph() != graph) return done;
    if (KOT_Graphic_Master *graphic = graphic_at_place(refocused, picked)) {
      refocused->HK_pick_graphic(graphic);
      KOT_Controls_Holder *holder = dynamic_cast<KOT_Controls_Holder *>(layer->HK_document_of_layer());
      if (ZQ_Root *inspector = holder ? holder->KOTN_inspector_controller(graphic) : nullptr)
        refocused->KOT_show_in_inspector(inspector);
    }
    if (KOT_Page_Layer *shown = layer->HK_page_layer_of_layer()) shown->KOT_display_all();
    return done;
  }

  // A walk of the book's history from the step shown at `from` to `to`
  // leaves the graphics it changed selected, the one of them inspected, so
  // the inspector shows what the step took back or brought again, with the
  // values it holds now (the selection stays where the steps passed name
  // no graphic: a step of the page, of a creation or of a deletion).
  void follow_changed_graphics(uint32_t from, uint32_t to) const {
    if (from == HK_NO_HISTORY_POSITION || from == to) return;
    if (!layer->HK_pick_graphics_changed_from_step_to(from < to ? from : to, from < to ? to : from)) return;
    KOT_Graphic_Master *picked = layer->get_HK_focused_graphic();
    KOT_Controls_Holder *holder = dynamic_cast<KOT_Controls_Holder *>(layer->HK_document_of_layer());
    auto *own = dynamic_cast<KOT_Graphic_Master *>(layer->get_KOT_master());
    if (ZQ_Root *inspector = holder ? holder->KOTN_inspector_controller(picked ? picked : own) : nullptr)
      layer->KOT_show_in_inspector(inspector);
    if (KOT_Page_Layer *shown = layer->HK_page_layer_of_layer()) shown->KOT_display_all();
  }

  // The place of the layer's picked graphic among its graphics; none when
  // no graphic is picked.
  static uint32_t picked_place(HK_Layer_Edit *edit) {
    KOT_Graphic_Master *picked = edit ? edit->get_HK_focused_graphic() : nullptr;
    ZQ_Root *list = nullptr;
    auto *m = edit ? dynamic_cast<KOT_Graphic_Master *>(edit->get_KOT_master()) : nullptr;
    if (!picked || !m || !KOT_send_for(m->draw_part, "get_HK_graphic_list", '@', &list)) return HK_NO_HISTORY_POSITION;
    auto *graphics = dynamic_cast<HK_Graphic_List *>(list);
    return graphics ? graphics->HK_index_of_graphic(picked) : HK_NO_HISTORY_POSITION;
  }

  static KOT_Graphic_Master *graphic_at_place(HK_Layer_Edit *edit, uint32_t place) {
    ZQ_Root *list = nullptr;
    auto *m = edit ? dynamic_cast<KOT_Graphic_Master *>(edit->get_KOT_master()) : nullptr;
    if (place == HK_NO_HISTORY_POSITION || !m || !KOT_send_for(m->draw_part, "get_HK_graphic_list", '@', &list))
      return nullptr;
    auto *graphics = dynamic_cast<HK_Graphic_List *>(list);
    return graphics && place < graphics->get_HK_graphic_count() ? graphics->HK_graphic_at_index(place) : nullptr;
  }

  static constexpr int k_most_nested_focus = 8;
};

}  // namespace

uint32_t HK_Undo_Manager::get_HK_undo_position() { return Book_History(page_layer, true).position(-1); }

uint32_t HK_Undo_Manager::get_HK_redo_position() { return Book_History(page_layer, true).position(1); }

KOF_Widestring *HK_Undo_Manager::get_HK_undo_action_name() {
  const Book_History history(page_layer, true);
  KOF_Widestring *title = history.title(history.position(-1));
  return title ? title : get_HK_empty_action_name();
}

KOF_Widestring *HK_Undo_Manager::get_HK_redo_action_name() {
  const Book_History history(page_layer, true);
  KOF_Widestring *title = history.title(history.position(1));
  return title ? title : get_HK_empty_action_name();
}

uint8_t HK_Undo_Manager::HK_undo() { return Book_History(page_layer, true).step(page_layer, -1); }

uint8_t HK_Undo_Manager::HK_redo() { return Book_History(page_layer, true).step(page_layer, 1); }

// ---- The canvas view's history ----

HK_Canvas_History::~HK_Canvas_History() { ZQ_RELEASE(undo_manager); }

HK_Undo_Manager *HK_Canvas_History::HK_undo_manager_for_page_layer(ZQ_Root *page) {
  if (!undo_manager && page) undo_manager = (new HK_Undo_Manager)->init_HK_with_page_layer(page);
  return undo_manager;
}

// (No commands are made here: a page whose layer never made its helpers
// has no history to walk.)
uint8_t HK_Canvas_History::HK_undo_through_history(ZQ_Root *page) {
  return Book_History(page, false, true).step(page, -1);
}
uint8_t HK_Canvas_History::HK_redo_through_history(ZQ_Root *page) {
  return Book_History(page, false, true).step(page, 1);
}

ZQ_DEFINE_CLASS(HK_Canvas_History, ZQ_Root, {}, {})

extern "C" void HK_undo_manager_class_setup(int32_t mode) {
  if (mode == 1) HK_Undo_Manager::get_HK_empty_action_name();
}

ZQ_DEFINE_CLASS(HK_Undo_Manager, KOT_Undo_Manager, {}, {})
