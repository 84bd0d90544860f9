// The graphic navigator: the outline of a graphic document's page, one
// 32-point row for the page itself ("Graphic View") and one for every
// inspectable graphic in depth-first order, each row showing the disclosure
// triangle of a grouping, the graphic's outline number and a status mark.
// Its content is a page of the template book "HKFN_Graphic_Navigator"
// whose one cell (a group with the public class
// HKFN_Graphic_Navigator_Cell_State) repeats itself once per entry of the
// walk. It stands on board in a document window's left pane or, once per
// application, in the floating panel "Graphic Navigator".
#pragma once

#include "engine/documents/hk_document_interfaces.h"
#include "engine/documents/hk_navigator_base.h"
#include "engine/public/zqpublic_graphs.h"

#include <string>

class KOF_Unsigned_Array;
class KOF_Widestring;
class KOI_View;
class KOT_Graphic_Master;
class KOT_Page_Layer;
class KOT_View_Master;

// What the next HK_clear_bounds does.
enum HKFN_Navigator_Display_State : uint32_t {
  HKFN_NAVIGATOR_IDLE = 0,
  HKFN_NAVIGATOR_REBUILD = 1,
  HKFN_NAVIGATOR_REDISPLAY = 2,
  HKFN_NAVIGATOR_DISABLED_REFRESH = 3,
  HKFN_NAVIGATOR_REFRESH = 4,
  HKFN_NAVIGATOR_CLEAR = 5,
};

// What the cells do while the page is stepped.
enum HKFN_Navigator_Redraw_Reason : uint32_t {
  HKFN_NAVIGATOR_BUILDING = 0,
  HKFN_NAVIGATOR_REDRAW_REFRESH = 1,
  HKFN_NAVIGATOR_REDRAW_THEME = 3,
  HKFN_NAVIGATOR_REDRAW_DISABLED = 4,
};

// The looks of a row.
enum HKFN_Navigator_Look : uint32_t {
  HKFN_NAVIGATOR_LOOK_UNSET = 0,
  HKFN_NAVIGATOR_LOOK_NORMAL = 1,
  HKFN_NAVIGATOR_LOOK_CURRENT = 2,
  HKFN_NAVIGATOR_LOOK_HOVER = 4,
  HKFN_NAVIGATOR_LOOK_DISABLED = 5,
};

// The modifier flag of the shift key in an event record: a row hit with it
// adds the row's graphic to the page's selection.
constexpr uint32_t HKFN_NAVIGATOR_SHIFT_KEY_FLAG = 0x20000;

class HKFN_Graphic_Navigator : public HK_Navigator_Base, public HK_Document_Panel_Interface {
  ZQ_DECLARE_CLASS(HKFN_Graphic_Navigator)

  ZQ_Root *panel = nullptr;            // not owned (the shared panel's window)
  KOI_View *scroll_view = nullptr;      // not owned
  KOI_View *navigator_view = nullptr;   // not owned (the loaded page's view)
  uint32_t display_state = HKFN_NAVIGATOR_REBUILD;
  uint32_t redraw_reason = HKFN_NAVIGATOR_BUILDING;
  uint8_t shown = 0;
  ZQ_Root *template_document = nullptr;  // owned
  ZQ_Root *cursor_set = nullptr;         // the document's, remembered
  ZQ_Root *event_loop = nullptr;
  ZQ_Root *image_helper = nullptr;
  uint32_t panel_state = 0;

  HKFN_Graphic_Navigator *KOF_init() override;

  // ---- Loading ----
  virtual void HKFN_setup_on_board_for(ZQ_Root *document);
  virtual void HKFN_setup_panel_window();
  void HKFN_detach_content_view() override;

  // ---- Showing ----
  void HK_clear_bounds() override;
  void set_HK_is_showing(uint8_t flag) override;
  uint8_t get_HK_is_showing() override { return showing; }
  void KOT_broadcast_interface_theme() override;
  uint32_t HKFN_tool_availability() override;
  virtual void HKFN_show_shared_panel();
  void HKFN_show_panel(uint8_t flag) override;
  uint8_t get_HKFN_is_shown() override { return shown; }
  virtual void KOT_remember_visibility(uint8_t flag);
  virtual void KOT_end_editing();
  void set_HK_view_master(ZQ_Root *value) override { view_master = value; }
  void set_HK_document(ZQ_Root *value) override { document = value; }
  void set_HK_panel_state(uint32_t state) override;
  // The panel window's delegate: closing stops, exposing resumes showing.
  virtual void windowWillClose(ZQ_Root *notification);
  virtual void windowDidExpose(ZQ_Root *notification);
  // The template connects nothing: each says what it was offered.
  virtual void KOI_connect_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_widget_named_tag(ZQ_Root *graphic, KOF_String *name, uint32_t tag);
  virtual void KOI_connect_control_widget_named_tag(ZQ_Root *graphic, KOF_String *name, uint32_t tag);
  virtual void KOI_connect_view_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);

  // The rows the present walk gives (1 for the page plus one per entry).
  virtual uint32_t HKFN_row_count();
  // The loaded page's view master and page layer (nil before loading).
  KOT_View_Master *HKFN_page_view_master();
  KOT_Page_Layer *HKFN_page_layer();

  // ---- Accessors ----
  ZQ_Root *get_HKFN_panel() const { return panel; }
  void set_HKFN_panel(ZQ_Root *value) { panel = value; }
  KOI_View *get_HKFN_scroll_view() const { return scroll_view; }
  void set_HKFN_scroll_view(KOI_View *value) { scroll_view = value; }
  KOI_View *get_HKFN_navigator_view() const { return navigator_view; }
  void set_HKFN_navigator_view(KOI_View *value) { navigator_view = value; }
  uint32_t get_HKFN_display_state() const { return display_state; }
  void set_HKFN_display_state(uint32_t value) { display_state = value; }
  // Whether the next HK_clear_bounds has work to do: any display state but idle.
  uint8_t HK_navigator_needs_clear() const { return display_state != HKFN_NAVIGATOR_IDLE ? 1 : 0; }
  uint32_t get_HKFN_redraw_reason() const { return redraw_reason; }
  void set_HKFN_redraw_reason(uint32_t value) { redraw_reason = value; }
  void set_HKFN_is_shown(uint8_t value) { shown = value; }
  ZQ_Root *get_HKFN_template_document() const { return template_document; }

 protected:
  ~HKFN_Graphic_Navigator() override;

 private:
  void step_page(uint32_t reason);
  void redisplay_page();
  void load_template(ZQ_Root *facility, uint32_t type);
};

// One row of the navigator.
class HKFN_Graphic_Navigator_Cell_State : public ZQPUBLIC_Group {
  ZQ_DECLARE_CLASS(HKFN_Graphic_Navigator_Cell_State)

  ZQ_Root *target_edit = nullptr;            // not owned
  HKFN_Graphic_Navigator *navigator = nullptr;  // not owned
  KOF_Unsigned_Array *cell_index_path = nullptr;  // owned
  uint32_t look = HKFN_NAVIGATOR_LOOK_UNSET;
  KOT_Graphic_Master *background = nullptr;  // child 0
  KOT_Graphic_Master *image = nullptr;       // child 1
  KOT_Graphic_Master *title_label = nullptr; // child 2
  KOT_Graphic_Master *detail_label = nullptr; // child 3
  KOT_Graphic_Master *indicator = nullptr;   // child 4

  static KOT_Graphic_Master *HK_make_master_with_parent(KOT_Graphic_Master *parent);
  // What the template's program writes as [HKFN_Graphic_Navigator_Cell_State
  // stored]: the row's own public object, made (and initialised) on first
  // use, so that every repetition of the row has one of its own.
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  HKFN_Graphic_Navigator_Cell_State *init_HK_with_master(ZQ_Root *master) override;
  virtual void reset();
  virtual void HKFN_update_cell(uint8_t disabled);
  virtual void HKFN_load_image_for_theme(uint32_t theme);
  virtual void HKFN_show_normal();
  virtual void HKFN_show_current();
  virtual void HKFN_show_hover();
  virtual void HKFN_show_disabled();
  void performHit() override;
  void performUnhit() override;
  void performHover() override;
  void performUnhover() override;
  void encodeHitMessage() override {}
  virtual ZQ_Root *HKFN_cell_object_at(uint32_t index);

  ZQ_Root *get_HK_current_edit() const { return target_edit; }
  void set_HK_target_edit(ZQ_Root *value) { target_edit = value; }
  KOF_Unsigned_Array *get_HK_index_path() const { return cell_index_path; }
  uint32_t get_HK_look() const { return look; }
  // The row (the public recursion count; 1 for the template's own cell).
  uint32_t HKFN_row();

  // The title a row shows for an entry and its index path: the disclosure
  // triangle of a grouping ("▶" hidden, "▼" shown, each with U+FE0E and a
  // blank), the outline number, and the size-state mark; "Graphic View"
  // for the page's row (the path's first element 0).
  static KOF_Widestring *HKFN_new_title_for_edit_path(ZQ_Root *edit, KOF_Unsigned_Array *path);
  // The hover message of a row: the page's row, an entry without target,
  // an entry that cannot be inspected, the triangle of a grouping (by its
  // state) or the rest of an entry.
  static const char *HKFN_hover_message_for(ZQ_Root *edit, uint8_t is_page_row, uint8_t on_triangle);

 protected:
  ~HKFN_Graphic_Navigator_Cell_State() override;

 private:
  void take_next_entry();
  void set_look(uint32_t value, uint32_t background_emphasis, uint32_t label_emphasis);
};

extern "C" void HKFN_graphic_navigator_class_setup(int32_t phase);
