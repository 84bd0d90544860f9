// The undo manager of a canvas view: it keeps no undo stack of its own
// but answers Undo and Redo, their availability and their titles from the
// edit history of the page's root layer (or of its focused graphic),
// through that layer's commands. The Edit menu tells it from other undo
// managers by its class and routes Undo and Redo to the canvas view's
// history actions.
#pragma once

#include "toolkit/documents/kot_application_delegate.h"

class HK_Layer_Commands;
class KOF_Widestring;

class HK_Undo_Manager : public KOT_Undo_Manager {
  ZQ_DECLARE_CLASS(HK_Undo_Manager)

  ZQ_Root *page_layer = nullptr;  // not retained

  HK_Undo_Manager *KOF_init() override;
  HK_Undo_Manager *init_HK_with_page_layer(ZQ_Root *page);
  // The same: the page layer is the page's layer manager.
  HK_Undo_Manager *init_HK_with_layer_manager(ZQ_Root *page) { return init_HK_with_page_layer(page); }
  ZQ_Root *get_HK_page_layer() const { return page_layer; }
  void set_HK_page_layer(ZQ_Root *page) { page_layer = page; }

  // The commands of the page's root layer (made when missing), nil without
  // page layer, root layer or layer edit part.
  HK_Layer_Commands *get_HK_layer_commands();
  // One step back / forward; HK_NO_HISTORY_POSITION when there is none.
  uint32_t get_HK_undo_position();
  uint32_t get_HK_redo_position();
  // The step title at the undo (redo) position; the shared empty string
  // when there is none.
  KOF_Widestring *get_HK_undo_action_name();
  KOF_Widestring *get_HK_redo_action_name();
  // Goes to the undo (redo) position with mode 1; NO when there is none.
  uint8_t HK_undo();
  uint8_t HK_redo();
  // The one empty name every instance answers.
  static KOF_Widestring *get_HK_empty_action_name();
};

// What the canvas view does with the engine's history: it keeps one undo
// manager, made for its page layer at the first request (nil, keeping
// nothing, without a page layer), and its Undo and Redo actions (the
// browser's keys) step the book's one history through commands that
// already exist (mode 1): the root layer's own history (or that of the
// layer holding the focused graph), whatever graphic is picked, the
// graphics each step changed selected and inspected after it.
class HK_Canvas_History : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Canvas_History)

  HK_Undo_Manager *undo_manager = nullptr;  // owned

  HK_Undo_Manager *HK_undo_manager_for_page_layer(ZQ_Root *page);
  static uint8_t HK_undo_through_history(ZQ_Root *page);
  static uint8_t HK_redo_through_history(ZQ_Root *page);

 protected:
  ~HK_Canvas_History() override;
};

extern "C" void HK_undo_manager_class_setup(int32_t mode);
