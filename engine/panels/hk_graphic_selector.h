// The graphic selector: the tool palette of a graphic document, shown on
// board beside the page, as the shared floating panel or as a popover for
// an engine-drawn control. It keeps the tool state of its base and adds the
// choice of tools by cell (the selection tool, the magnifier, then one cell
// per slot of the tool list), the prototype shown in the inspector, the
// redraw reasons its cells follow and the bookkeeping of its presentation.
//
// Cells are laid out on a 40-point grid over the panel's page: a wide page
// fills columns first, a tall one rows first (see
// `HKFN_cell_center_for_number:width:height:`).
#pragma once

#include "engine/documents/hk_document_interfaces.h"
#include "engine/documents/hk_graphic_selector_base.h"

class KOF_String;

// The cells a grid may hold: the tool slots and the two built-in tools.
constexpr uint32_t HKFN_SELECTOR_CELL_LIMIT = HK_GRAPHIC_SELECTOR_SLOTS + HK_TOOL_FIRST_SLOT;
// Tool variants from this one on have no prototype.
constexpr uint32_t HKFN_SELECTOR_PROTOTYPE_VARIANTS = 32;
// The side of one cell, in points.
constexpr double HKFN_SELECTOR_CELL_SIDE = 40.0;
// The text action that dismisses the selector.
constexpr int32_t HKFN_SELECTOR_DISMISS_ACTION = 1001;

// What the cells react to during one redraw.
enum HKFN_Selector_Redraw_Reason : uint8_t {
  HKFN_REDRAW_NONE = 0,
  HKFN_REDRAW_SELECTION = 1,
  HKFN_REDRAW_TOOL_CLASS = 2,
  HKFN_REDRAW_TOOLS_USABLE = 3,
  HKFN_REDRAW_TOOLS_UNUSABLE = 4,
};

// The presentation a caller asks for.
enum HKFN_Selector_Requested_Presentation : uint32_t {
  HKFN_REQUEST_NONE = 0,
  HKFN_REQUEST_POPOVER = 1,
  HKFN_REQUEST_PANEL_WINDOW = 2,
};

// It is one of the document window's panels: the window controller refreshes
// its tools and theme and detaches its content through that interface. Of
// the selector panel it uses the host attachment list (the selector
// manager), the owner (the panel window or the popover's presenter, owned),
// the content view (the loaded cells), the controls document (the public
// document the cells live in, owned), the panel subject and the panel
// client.
class HKFN_Graphic_Selector : public HK_Graphic_Selector_Base, public HK_Document_Panel_Interface {
  ZQ_DECLARE_CLASS(HKFN_Graphic_Selector)

  KOF_String *registry_name = nullptr;   // owned
  ZQ_Root *HKFN_selector_view = nullptr; // not owned
  uint8_t shown = 0;
  uint8_t dismisses_on_choice = 0;
  uint8_t redraw_reason = HKFN_REDRAW_NONE;
  uint32_t presentation_type = HKFN_REQUEST_NONE;
  ZQ_Root *panel_session = nullptr;  // not owned
  uint32_t theme_type = 0;

  HKFN_Graphic_Selector *KOT_init_with_host_attachment_list_variant(KOT_Selector_Manager *list,
                                                                    uint32_t variant) override;

  // ---- Presentations ----
  // Loads the cells for a document window (on board).
  virtual void HKFN_setup_on_board_for(ZQ_Root *document);
  // 1 the popover, 2 the panel window; nothing for 0 or once presented.
  virtual void HKFN_setup_presentation(uint32_t type);
  virtual void HKFN_setup_panel_window();
  // The shared panel: made on first use, then key and in front; shown.
  virtual void HKFN_show_panel_window();
  // 0 orders the panel window out, 1 brings it up (not key).
  void HKFN_show_panel(uint8_t flag) override;
  // The popover beside a control's graphic, for its panel session. Once
  // shown, the widget holding the graphic is the panel subject and its page
  // layer keeps the selector as its input selector until it closes.
  virtual void HKFN_present_for_session_graphic_view(ZQ_Root *behavior, ZQ_Root *graphic, ZQ_Root *view);
  // The popover beside a view, without a panel session; the view master of
  // the view's superview is the subject.
  virtual void HKFN_present_next_to_view(ZQ_Root *view);

  // ---- Tool choice ----
  // −1 counts as 0; indexes past the cells are reported and ignored.
  void HK_select_tool_index(uint32_t index) override;
  // 0 the selection tool, 1 the magnifier.
  virtual void HKFN_select_built_in_tool(uint32_t index);
  // Slot of the tool list; past the slots reported and ignored.
  virtual void HKFN_select_tool_slot(uint32_t slot);
  virtual void HKFN_inspect_tool_prototype();
  void HK_set_class_of_current_tool(ZQ_Class *cls) override;
  void HK_select_selection_tool() override;
  void HK_tool_was_used() override;
  void HK_modifier_flags_changed_event(ZQ_Root *sender, KOT_Event_Record *record) override;
  void HK_reset_document_responder() override;
  // 3 tools usable, 4 unusable.
  uint32_t HKFN_tool_availability() override;

  // ---- Refresh and bookkeeping ----
  void HK_clear_bounds() override;
  void KOT_broadcast_interface_theme() override;
  virtual void KOT_remember_visibility(uint8_t flag);
  // The cells' page ends its input editing; its answer.
  uint8_t KOT_commit_editing() override;
  // The window's name of the same.
  void KOT_end_editing() { KOT_commit_editing(); }
  virtual KOF_String *get_KOT_registry_name();
  // The selector when the name has the registry name's length and bytes.
  ZQ_Root *KOT_object_with_registration_name(KOF_String *name) override;
  ZQ_Root *KOT_selector_with_registry_name(KOF_String *name) override { return KOT_object_with_registration_name(name); }
  // Always 0: the selector's presenter keeps no count of its own.
  uint32_t KOT_take_dismissal_count() override;
  // The panel client, else the subject's page layer, forgets the selector.
  void KOT_forget_panel_client() { KOT_close_container(); }
  virtual ZQ_Root *KOT_apply_text_to_field_named_action(KOF_String *text, KOF_String *name, int32_t action);
  virtual void HK_panel_session_did_end(ZQ_Root *behavior);
  virtual uint8_t KOT_is_panel_visible();
  // The panel session ends first; a popover then closes as a selector panel
  // does (its page layer's input selector dropped), a panel window closes.
  void KOT_close_panel() override;
  void KOT_hide_panel() override;
  void HKFN_detach_content_view() override;

  // ---- Cell grid ----
  // The centre of cell k (1 for the first) on a page of that size.
  static KOT_Point HKFN_cell_center_for_number_width_height(uint32_t number, double width, double height);
  // The cells of such a page, at most the cell limit.
  static uint32_t HKFN_cell_count_for_width_height(double width, double height);

  // ---- Accessors ----
  virtual ZQ_Root *get_HKFN_selector_view() { return HKFN_selector_view; }
  virtual void set_HKFN_selector_view(ZQ_Root *view) { HKFN_selector_view = view; }
  uint8_t get_HKFN_is_shown() override { return shown; }
  virtual void set_HKFN_is_shown(uint8_t value) { shown = value; }
  virtual uint8_t get_HKFN_dismisses_on_choice() { return dismisses_on_choice; }
  virtual void set_HKFN_dismisses_on_choice(uint8_t value) { dismisses_on_choice = value; }
  virtual uint8_t get_HKFN_redraw_reason() { return redraw_reason; }
  virtual void set_HKFN_redraw_reason(uint8_t value) { redraw_reason = value; }
  virtual uint32_t get_HKFN_presentation_type() { return presentation_type; }
  virtual void set_HKFN_presentation_type(uint32_t value) { presentation_type = value; }
  KOT_Selector_Manager *get_KOT_host_attachment_list() const { return selector_manager; }
  ZQ_Root *get_KOT_panel_session() const { return panel_session; }
  void set_KOT_panel_session(ZQ_Root *behavior) { panel_session = behavior; }
  ZQ_Root *get_KOT_content_view() const { return panel_view; }
  void set_KOT_content_view(ZQ_Root *value) { panel_view = value; }
  ZQ_Root *get_KOT_controls_document() const { return controls_context; }

 protected:
  ~HKFN_Graphic_Selector() override;

 private:
  // Sets the reason for one refresh of the cells and clears it again.
  void redraw_with_reason(uint8_t reason);
  // The on-board document, else the current document of the manager.
  ZQ_Root *acting_document();
  // The host attachment list's facility, else the on-board document's.
  ZQ_Root *acting_facility();
  void dismiss_through_host();
  // Ends the panel session, when there is one, and forgets it.
  void end_panel_session();
  // The subject's page layer lets the selector go as its input selector.
  void drop_input_selector();
  // The selector's presenter becomes the one it made (the reference taken).
  void take_owner(ZQ_Root *made);
  // A new controls document for the facility (the one before released).
  void make_controls_document(ZQ_Root *facility);
  // Loads a template book into the content view; reports a missing one.
  uint8_t load_content(ZQ_Root *facility, const char *name, uint32_t type, const char *selector);
  // The panel window on first use, else the theme applied again; then a
  // refresh.
  void bring_up_panel_window();
  // The popover made when missing, the theme re-read and the presenter's
  // attachment list taken.
  void prepare_popover();
};

extern "C" void HK_graphic_selector_class_setup(int32_t phase);
