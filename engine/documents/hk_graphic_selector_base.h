// The tool state behind the graphic selector (the tool palette): which
// tool the next drag on a page uses (0 the selection tool, 1 the
// magnifier, n ≥ 2 slot n − 2 of the tool list), the 64 slots of graphic
// kinds a drag can create (classes looked up by name, nil while absent),
// whether the chosen tool stays chosen after use, and the temporary switch
// to the selection tool while Control is held.
//
// It is a selector panel: its host attachment list is the selector manager
// that made it (a document's, the document manager's, or a view's for a
// popover), through which it reaches the user facility. The layer edit part
// reads the tool through the tool source it answers; the palette's panel
// and views come with the graphic selector that derives from it.
#pragma once

#include "engine/canvas/hk_tool_source.h"
#include "toolkit/model/view/kot_selector_panel.h"

class KOF_Pointer_Array;
class KOF_String_List;
class KOF_Unsigned_Array;
class KOT_Event_Record;

// The number of tool slots.
constexpr uint32_t HK_GRAPHIC_SELECTOR_SLOTS = 64;

// The kinds the palette offers by default, in slot order: the graphic
// class's name, and its tool variant in `variant`; nil past the last named
// slot (the slots after it offer the dynamic kind).
const char *HK_default_tool_class_name_at(uint32_t slot, uint32_t *variant);

// Where the selector is shown.
enum HK_Selector_Presentation : uint32_t {
  HK_SELECTOR_ON_BOARD = 1,
  HK_SELECTOR_POPOVER = 2,
  HK_SELECTOR_PANEL_WINDOW = 3,
};

class HK_Graphic_Selector_Base : public KOT_Selector_Panel, public HK_Tool_Source {
  ZQ_DECLARE_CLASS(HK_Graphic_Selector_Base)

  uint8_t tool_locked = 0;
  uint32_t current_tool_index = HK_TOOL_SELECTION;
  ZQ_Class *current_class = nullptr;
  uint32_t current_variant = 0;
  KOF_Pointer_Array *tool_classes = nullptr;     // owned; ZQ_Class * per slot
  KOF_String_List *tool_class_names = nullptr;   // owned
  KOF_Unsigned_Array *tool_variants = nullptr;   // owned
  ZQ_Root *graph_magnifier = nullptr;            // not owned
  uint32_t saved_index = HK_TOOL_SELECTION;
  uint8_t temporary_selection = 0;
  ZQ_Class *creation_class_override = nullptr;
  ZQ_Root *on_board_document = nullptr;  // not owned
  uint32_t presentation = HK_SELECTOR_ON_BOARD;
  ZQ_Root *user_facility = nullptr;  // not owned

  // Nil list and variant 0.
  HK_Graphic_Selector_Base *KOF_init() override;
  // The selector panel's initialiser first; the user facility is the
  // list's; the slots are filled by name.
  virtual HK_Graphic_Selector_Base *KOT_init_with_host_attachment_list_variant(KOT_Selector_Manager *list,
                                                                               uint32_t variant);
  // How a selector manager makes its panels: the same initialiser.
  HK_Graphic_Selector_Base *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                   uint32_t variant) override {
    return KOT_init_with_host_attachment_list_variant(manager, variant);
  }

  // ---- Tools ----
  // All 32 bits set counts as 0. Indexes 0 and 1 have no class; slot
  // n − 2 gives the class and variant of index n (none past the slots).
  virtual void HK_select_tool_index(uint32_t index);
  // The override class's cursor, the selection cursor while Control holds
  // the selection tool, else the current class's; the on-board document's
  // selection cursor when that gives none.
  virtual ZQ_Root *get_HK_tool_cursor();
  virtual void HK_reset_document_responder();
  // Control down holds the selection tool (only over a creation tool);
  // Control up returns to the tool held before.
  virtual void HK_modifier_flags_changed_event(ZQ_Root *sender, KOT_Event_Record *record);
  // The class whose tool cursor overrides the current tool's.
  virtual void HK_set_creation_class_for_class(ZQ_Root *sender, ZQ_Class *cls);
  ZQ_Class *get_HK_creation_class() const { return creation_class_override; }
  void HK_select_selection_tool() override;
  // The selection tool again, locked or not.
  void HK_reset_tool() override;
  // Back to the selection tool unless the tool is locked.
  void HK_tool_was_used() override;
  void HK_reset_tool_unless_sticky() { HK_tool_was_used(); }
  // The class of the current tool's slot; reported for tools 0 and 1 and
  // past the slots.
  virtual void HK_set_class_of_current_tool(ZQ_Class *cls);
  // The graphic bundle loader's answers to the requester: the loaded
  // principal class goes to the current tool; a cancelled load leaves the
  // selection tool current.
  void HK_bundle_did_load_class(ZQ_Class *cls) { HK_set_class_of_current_tool(cls); }
  void HK_bundle_load_cancelled() { HK_select_selection_tool(); }
  // Nothing here: the graphic selector applies themes.
  virtual void KOT_broadcast_interface_theme();

  // ---- Accessors ----
  uint8_t get_HK_tool_locked() const { return tool_locked; }
  void set_HK_tool_locked(uint8_t value) { tool_locked = value; }
  uint32_t get_HK_tool_index() override { return current_tool_index; }
  ZQ_Class *get_HK_tool_class() override { return current_class; }
  uint32_t get_HK_tool_variant() override { return current_variant; }
  KOF_Pointer_Array *get_HK_tool_classes() const { return tool_classes; }
  KOF_Unsigned_Array *get_HK_tool_variants() const { return tool_variants; }
  KOF_String_List *get_HK_tool_class_names() const { return tool_class_names; }
  ZQ_Root *get_HK_magnification() const { return graph_magnifier; }
  void set_HK_magnification(ZQ_Root *value) { graph_magnifier = value; }
  uint8_t get_HK_is_temporary_selection() const { return temporary_selection; }
  uint32_t get_HK_saved_index() const { return saved_index; }
  ZQ_Root *get_HK_on_board_document() const { return on_board_document; }
  void set_HK_on_board_document(ZQ_Root *value) { on_board_document = value; }
  uint32_t get_HK_presentation() const { return presentation; }
  void set_HK_presentation(uint32_t value) { presentation = value; }
  ZQ_Root *get_KOT_user_facility() const { return user_facility; }

 protected:
  ~HK_Graphic_Selector_Base() override;
};
