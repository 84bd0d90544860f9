#include "engine/canvas/hk_undo_manager.h"

#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_edit.h"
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

uint32_t HK_Undo_Manager::get_HK_undo_position() {
  HK_Layer_Commands *commands = get_HK_layer_commands();
  return commands ? commands->HK_history_index_offset_by(-1) : HK_NO_HISTORY_POSITION;
}

uint32_t HK_Undo_Manager::get_HK_redo_position() {
  HK_Layer_Commands *commands = get_HK_layer_commands();
  return commands ? commands->HK_history_index_offset_by(1) : HK_NO_HISTORY_POSITION;
}

KOF_Widestring *HK_Undo_Manager::get_HK_undo_action_name() {
  const uint32_t position = get_HK_undo_position();
  KOF_Widestring *title =
      position == HK_NO_HISTORY_POSITION ? nullptr : get_HK_layer_commands()->HK_history_title_at_index(position);
  return title ? title : get_HK_empty_action_name();
}

KOF_Widestring *HK_Undo_Manager::get_HK_redo_action_name() {
  const uint32_t position = get_HK_redo_position();
  KOF_Widestring *title =
      position == HK_NO_HISTORY_POSITION ? nullptr : get_HK_layer_commands()->HK_history_title_at_index(position);
  return title ? title : get_HK_empty_action_name();
}

uint8_t HK_Undo_Manager::HK_undo() {
  const uint32_t position = get_HK_undo_position();
  if (position == HK_NO_HISTORY_POSITION) return 0;
  get_HK_layer_commands()->HK_go_to_history_step_mode(position, 1);
  return 1;
}

uint8_t HK_Undo_Manager::HK_redo() {
  const uint32_t position = get_HK_redo_position();
  if (position == HK_NO_HISTORY_POSITION) return 0;
  get_HK_layer_commands()->HK_go_to_history_step_mode(position, 1);
  return 1;
}

// ---- The canvas view's history ----

namespace {

// The root layer's layer commands as they are (none are made here).
HK_Layer_Commands *canvas_history_commands_of(ZQ_Root *page) {
  ZQ_Root *root = nullptr;
  KOT_send_for(page, "get_HK_root_layer", '@', &root);
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(root);
  auto *edit = layer ? dynamic_cast<HK_Layer_Edit *>(layer->edit_part) : nullptr;
  return edit ? dynamic_cast<HK_Layer_Commands *>(edit->get_HK_layer_commands()) : nullptr;
}

uint8_t canvas_history_step(ZQ_Root *page, int32_t offset) {
  HK_Layer_Commands *commands = canvas_history_commands_of(page);
  if (!commands) return 0;
  const uint32_t position = commands->HK_history_index_offset_by(offset);
  if (position == HK_NO_HISTORY_POSITION) return 0;
  commands->HK_go_to_history_step_mode(position, 1);
  return 1;
}

}  // namespace

HK_Canvas_History::~HK_Canvas_History() { ZQ_RELEASE(undo_manager); }

HK_Undo_Manager *HK_Canvas_History::HK_undo_manager_for_page_layer(ZQ_Root *page) {
  if (!undo_manager && page) undo_manager = (new HK_Undo_Manager)->init_HK_with_page_layer(page);
  return undo_manager;
}

uint8_t HK_Canvas_History::HK_undo_through_history(ZQ_Root *page) { return canvas_history_step(page, -1); }
uint8_t HK_Canvas_History::HK_redo_through_history(ZQ_Root *page) { return canvas_history_step(page, 1); }

ZQ_DEFINE_CLASS(HK_Canvas_History, ZQ_Root, {}, {})

extern "C" void HK_undo_manager_class_setup(int32_t mode) {
  if (mode == 1) HK_Undo_Manager::get_HK_empty_action_name();
}

ZQ_DEFINE_CLASS(HK_Undo_Manager, KOT_Undo_Manager, {}, {})
