// One cell of the graphic selector's grid: a group (child 0 the frame,
// child 1 the tool's selection image) whose public object places itself on
// the 40-point grid of its page, shows the tool of its number (1 the
// selection tool, 2 the magnifier, k ≥ 3 slot k − 3 of the tool list),
// repeats itself until the page is full and turns hits into tool choices
// (option-click locks the tool).
#pragma once

#include "engine/public/zqpublic_graphs.h"

class HK_Kind_Descriptor;
class HKFN_Graphic_Selector;
class KOT_Graphic_Master;

// The looks of a cell.
enum HKFN_Selector_Cell_Look : uint32_t {
  HKFN_CELL_LOOK_UNSET = 0,
  HKFN_CELL_LOOK_NORMAL = 1,
  HKFN_CELL_LOOK_SELECTED_LOCKED = 2,
  HKFN_CELL_LOOK_SELECTED = 3,
  HKFN_CELL_LOOK_HOVER = 4,
  HKFN_CELL_LOOK_DISABLED = 5,
};

// The option key in an event's modifier flags: an option-click toggles the
// tool lock.
constexpr uint32_t HKFN_SELECTOR_OPTION_KEY_FLAG = 0x80000;
// The interface theme whose cells take their own images.
constexpr uint32_t HKFN_SELECTOR_DARK_THEME = 4;

class KOF_String;

class HKFN_Graphic_Selector_Cell_State : public ZQPUBLIC_Group {
  ZQ_DECLARE_CLASS(HKFN_Graphic_Selector_Cell_State)

  HKFN_Graphic_Selector *selector = nullptr;  // not owned (the page's controller)
  uint32_t look = HKFN_CELL_LOOK_UNSET;
  uint8_t placed = 0;  // set once the cell has taken its place in the grid
  double placed_width = 0, placed_height = 0;  // the page's sides when it took it
  KOF_String *tool_tip = nullptr;  // owned; made by get_HK_tool_tip

  // A new group master under the parent, made by the group's kind.
  static KOT_Graphic_Master *HK_make_master_with_parent(KOT_Graphic_Master *parent);
  // What the template's program writes as [HKFN_Graphic_Selector_Cell_State
  // stored]: the cell's public object, made (and initialised) on first use.
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  HKFN_Graphic_Selector_Cell_State *init_HK_with_master(ZQ_Root *master) override;
  // The graphic a repetition of the cell gets: a copy in the page's theme.
  virtual KOT_Graphic_Master *HK_replica_graphic();
  // The public object of the sibling cell at that index of the owner's list.
  virtual ZQ_Root *HKFN_cell_object_at(uint32_t index);
  virtual void HKFN_load_image_for_theme(uint32_t theme);
  // What the cell's hover text says (a page drawn for a browser carries it
  // over the cell): the tool's identifier (its title when it has none),
  // then what choosing it does, its description on one line (for a kind
  // without one, that it creates the kind).
  virtual KOF_String *get_HK_tool_tip();

  // ---- Looks ----
  virtual void HKFN_show_normal();
  virtual void HKFN_show_selected_locked();
  virtual void HKFN_show_selected();
  virtual void HKFN_show_hover();
  virtual void HKFN_show_disabled();

  // ---- Events ----
  // What the cell does when its page is stepped, by the selector's redraw
  // reason. A repetition's copied object, not yet placed, initialises
  // itself first.
  virtual void reset();
  void performHit() override;
  void performUnhit() override;
  void performHover() override;
  void performUnhover() override;
  // The cells send no hit message.
  void encodeHitMessage() override {}

  // The cell's number k (1 for the template's own cell).
  virtual uint32_t HKFN_cell_number();
  virtual uint32_t get_HKFN_look() { return look; }
  virtual ZQ_Root *get_HKFN_selector();
  // The descriptor and variant of the tool of cell k for a selector: the
  // layer edit part's for cell 1, the magnifier's for cell 2, the slot's
  // edit class's for the others (HK_Dynamic with variant 0 when the slot's
  // class is not loaded).
  static HK_Kind_Descriptor *HKFN_descriptor_for_selector_cell_variant(HKFN_Graphic_Selector *selector, uint32_t number,
                                                     uint32_t *variant);

 protected:
  ~HKFN_Graphic_Selector_Cell_State() override;

 private:
  void set_look(uint32_t value, uint32_t emphasis, uint32_t image_theme);
  // Selected-and-locked or selected by the selector's lock flag.
  void show_chosen();
  void show_for_selection();
  void redisplay_page();
  void make_cursor_current(bool selection_cursor);
  uint32_t page_theme();
  KOT_Graphic_Master *cell_child(uint32_t index);
  // Whether the cell offers the Dynamic Load tool to a viewer who is not
  // the local user: loading a graphic bundle loads code into the program
  // on its own computer, which a browser session cannot do.
  bool loads_nothing_here();
};

extern "C" void HKFN_graphic_selector_cell_class_setup(int32_t phase);
