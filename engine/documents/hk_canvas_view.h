// The canvas of a graphic document window (HKFN_NSView): the graphic view
// with the document's menu commands. Arrange, align, clipboard, group,
// legend, trend and size-to-fit commands and the history steps go to the
// commands of the page's root layer; the Edit and Arrange menus are
// validated from one table of twenty actions; font changes go through the
// document's font cover; the undo manager is made once the page layer
// exists; and the page's context menu actions become synthetic key events
// for the page. HKWN_Control_View is the graphic view of windows that hold
// engine-drawn controls: interface files make it by class name and it
// brings its own view master.
#pragma once

#include "engine/documents/hk_graphic_view.h"

class HK_Graphic_View_Master;
class HK_Undo_Manager;

// The positions of the validated actions in the canvas's action table.
enum HKFN_Canvas_Action : uint32_t {
  HKFN_CANVAS_CUT = 0,
  HKFN_CANVAS_COPY,
  HKFN_CANVAS_PASTE,
  HKFN_CANVAS_DELETE,
  HKFN_CANVAS_CLEAR,  // always disabled
  HKFN_CANVAS_SELECT_ALL,
  HKFN_CANVAS_ORDER_FRONT,
  HKFN_CANVAS_ORDER_BACK,
  HKFN_CANVAS_ORDER_FORWARD,
  HKFN_CANVAS_ORDER_BACKWARD,
  HKFN_CANVAS_GROUP,
  HKFN_CANVAS_UNGROUP,
  HKFN_CANVAS_ALIGN_LEFT_EDGES,
  HKFN_CANVAS_ALIGN_RIGHT_EDGES,
  HKFN_CANVAS_ALIGN_TOP_EDGES,
  HKFN_CANVAS_ALIGN_BOTTOM_EDGES,
  HKFN_CANVAS_ALIGN_VERTICAL_CENTERS,
  HKFN_CANVAS_ALIGN_HORIZONTAL_CENTERS,
  HKFN_CANVAS_SIZE_TO_FIT,
  HKFN_CANVAS_PRINT,
  HKFN_CANVAS_ACTION_COUNT,
};

// Modifier flags of the context menu's key events.
enum : uint32_t {
  HKFN_KEY_COMMAND_FLAG = 1u << 20,
  HKFN_KEY_FUNCTION_FLAG = 1u << 23,
};
// The forward-delete function key's character.
constexpr uint32_t HKFN_FORWARD_DELETE_CHARACTER = 0xF728;

class HKFN_NSView : public HK_Graphic_View {
  ZQ_DECLARE_CLASS(HKFN_NSView)

  HK_Undo_Manager *HKFN_undo_manager = nullptr;  // owned; made on the first request

  HKFN_NSView *KOF_init() override;
  HKFN_NSView *KOI_init_with_frame(KOT_Rectangle frame) override;

  // The action's position in the action table; HKFN_CANVAS_ACTION_COUNT
  // for an action outside it.
  static uint32_t HKFN_canvas_action_position(ZQ_Selector action);
  // The layer commands' operation that validates the position (nil for
  // the clear action and outside the table).
  static ZQ_Selector HKFN_canvas_validator_at(uint32_t position);

  // The commands of the page's root layer, its edit helpers made first;
  // nil without page layer, root layer or layer edit part.
  virtual ZQ_Root *get_HKFN_layer_commands();
  // The document of the page (nil without page layer).
  virtual ZQ_Root *get_HKFN_document();

  // Menu validation (the platform's name validateMenuItem:): YES for an
  // action outside the table, NO for the clear action, else what the
  // layer commands' validating operation answers.
  uint8_t validateMenuItem(ZQ_Root *item);

  // ---- Arrange and align ----
  virtual void HKBN_order_front(ZQ_Root *sender);
  virtual void HKBN_order_back(ZQ_Root *sender);
  virtual void HKBN_order_forward(ZQ_Root *sender);
  virtual void HKBN_order_backward(ZQ_Root *sender);
  virtual void HKBN_align_left_edges(ZQ_Root *sender);
  virtual void HKBN_align_right_edges(ZQ_Root *sender);
  virtual void HKBN_align_top_edges(ZQ_Root *sender);
  virtual void HKBN_align_bottom_edges(ZQ_Root *sender);
  virtual void HKBN_align_vertical_centers(ZQ_Root *sender);
  virtual void HKBN_align_horizontal_centers(ZQ_Root *sender);
  virtual void HKBN_size_to_fit(ZQ_Root *sender);
  // The Edit menu's undo and redo while the canvas is first responder:
  // through its undo manager (nothing without one).
  virtual void HKFN_undo(ZQ_Root *sender);
  virtual void HKFN_redo(ZQ_Root *sender);

  // The undo manager (the platform's name undoManager): the kept one, or
  // one made for the page layer and kept; nil, making nothing, without a
  // page layer.
  HK_Undo_Manager *undoManager();
  HK_Undo_Manager *get_HKFN_undo_manager() const { return HKFN_undo_manager; }

  // One step back or forward in the root layer's history; nothing at the
  // end of the history.
  virtual void HK_history_back(ZQ_Root *sender);
  virtual void HK_history_forward(ZQ_Root *sender);

  // ---- Clipboard and structure (the platform's names for the Edit menu) ----
  void cut(ZQ_Root *sender);
  void copy(ZQ_Root *sender);
  void paste(ZQ_Root *sender);
  // delete: (a word C++ keeps for itself)
  void delete_selection(ZQ_Root *sender);
  void selectAll(ZQ_Root *sender);
  void group(ZQ_Root *sender);
  void ungroup(ZQ_Root *sender);
  virtual void HKFN_make_legend(ZQ_Root *sender);
  virtual void HKFN_make_trends(ZQ_Root *sender);

  // ---- Fonts ----
  // From the system's font panel facade: the font it has selected (the
  // current font when none) becomes the selection's font.
  virtual void HKFN_change_font(ZQ_Root *sender);
  // From the platform font manager (changeFont:): it converts the current
  // font; the document's font cover gives the font of the converted name
  // and size. Nothing when it cannot convert.
  void changeFont(ZQ_Root *sender);

  // ---- Context menu actions: synthetic key events for the page ----
  virtual void HK_post_copy_key(ZQ_Root *sender);
  virtual void HK_post_paste_key(ZQ_Root *sender);
  virtual void HK_post_cut_key(ZQ_Root *sender);
  virtual void HK_post_select_all_key(ZQ_Root *sender);
  virtual void HK_stop_edit(ZQ_Root *sender);
  virtual void HK_post_focus_key(ZQ_Root *sender);
  virtual void HK_post_delete_key(ZQ_Root *sender);
  virtual void HK_post_key_k(ZQ_Root *sender);
  virtual void HK_post_inspector_key(ZQ_Root *sender);
  // Switches the enclosing scroll view's scrolling and redisplays it.
  virtual void HK_toggle_scrolling(ZQ_Root *sender);

  // Makes a key-down record (type 10) for the character and flags, with
  // this view and the mouse location, and hands it to the view: as a key
  // down for the function key, else as a key equivalent.
  virtual void HKFN_post_key_flags(uint32_t character, uint32_t flags);

 protected:
  ~HKFN_NSView() override;

 private:
  // Sends the layer commands' operation without arguments by name.
  void send_to_commands(const char *name);
};

// The graphic view of a window of engine-drawn controls.
class HKWN_Control_View : public HK_Graphic_View {
  ZQ_DECLARE_CLASS(HKWN_Control_View)

  HK_Graphic_View_Master *HKWN_view_master = nullptr;  // owned

  // The base's, then a new view master with its layers, hosted.
  HKWN_Control_View *KOI_init_with_frame(KOT_Rectangle frame) override;
  HK_Graphic_View_Master *get_HKWN_view_master() const { return HKWN_view_master; }
  void set_HKWN_view_master(HK_Graphic_View_Master *master);

 protected:
  ~HKWN_Control_View() override;
};

extern "C" void HK_canvas_view_class_setup(int32_t mode);
