// The engine's page layer: the page furniture of a graphic view (the
// standard background "HKF_standard_background" and the grid graph
// "HKF_grid", both in overlay 1 of the document's background page), the
// page margins, grid colour and position read-out of the page, tiled
// drawing with tile captions for tiled print layouts, the preparation of a
// page for printing and merged incremental display requests.
//
// The grid graph is a single-coordinate graph made by its assembler.
#pragma once

#include "engine/documents/hk_display_layer.h"
#include "engine/canvas/hk_page_layer_interface.h"
#include "engine/parts/hk_page_display_interface.h"
#include "toolkit/model/view/kot_page_layer.h"

class HK_Context_Menu;
class HK_Drawing_Context;
class HK_Magnification_Layer;
class HK_Position_Readout;
class KOF_Widestring;
class KOT_Color_Value;
class KOT_Graphic_Master;
class KOT_Event_Record;
class KOT_Print_Info;
class KOT_Timer_Source;

// Reasons of HK_update_page_graphics:.
enum HK_Page_Graphics_Reason : uint32_t {
  HK_PAGE_GRAPHICS_NONE = 0,
  HK_PAGE_GRAPHICS_VIEW_ONLY = 1,
  HK_PAGE_GRAPHICS_WINDOW = 2,
  HK_PAGE_GRAPHICS_FORCED = 101,
};

// States of a long press on the page.
enum HK_Press_State : uint32_t {
  HK_PRESS_IDLE = 0,
  HK_PRESS_PRESSING = 1,     // a press started and the timer runs
  HK_PRESS_OPEN_MENU = 2,    // a right mouse up arrived: open the menu now
  HK_PRESS_MOVED = 3,        // cancelled by motion
  HK_PRESS_SCROLLED = 4,     // cancelled by scrolling
  HK_PRESS_DETACHING = 5,    // the page is being detached
};

// Tile border styles of a tiled page.
enum HK_Tile_Border_Style : uint32_t {
  HK_TILE_BORDER_NONE = 0,
  HK_TILE_BORDER_DASHED = 1,
  HK_TILE_BORDER_SOLID = 2,
};

class HK_Page_Layer : public KOT_Page_Layer,
                      public HK_Page_Underlay_Interface,
                      public HK_Page_Layer_Interface,
                      public HK_Page_Display_Interface {
  ZQ_DECLARE_CLASS(HK_Page_Layer)

  KOT_Graphic_Master *root_layer = nullptr;  // not owned
  uint32_t active_layer_index = 1;
  ZQ_Root *hover_layer = nullptr;                  // not owned
  HK_Magnification_Layer *magnification = nullptr;  // owned; its owner is the view master
  HK_Position_Readout *position_readout = nullptr;  // owned
  KOT_Color_Value *grid_color = nullptr;            // owned, made on demand
  // Insets of the grid from the page or tile edges: left = minimum.x,
  // bottom = minimum.y, right = maximum.x, top = maximum.y.
  KOT_Rectangle page_margins = {{72, 72}, {72, 72}};
  uint8_t does_display_incrementally = 1;
  KOT_Rectangle pending_display_rect = {};
  KOT_Graphic_Master *emphasis_owner = nullptr;  // not retained
  KOT_Timer_Source *press_timer = nullptr;  // owned; the repeating 0.2 s timer of a press
  HK_Context_Menu *context_menu = nullptr;  // owned; the menu a long press opened
  KOT_Point press_point = {};               // page units
  uint32_t press_tick_count = 0;
  double press_time = 0;  // seconds since 1970 on the window layer's clock
  uint32_t press_state = HK_PRESS_IDLE;
  uint32_t shows_press_indicator = 0;
  uint32_t context_menu_opens = 0;  // menus a long press has popped up
  KOT_Graphic_Master *press_indicator = nullptr;  // owned; the shaded square under a touch press
  KOT_Graphic_Master *horizontal_bar = nullptr;  // owned; scroll indicator along the bottom
  KOT_Graphic_Master *vertical_bar = nullptr;    // owned; scroll indicator along the left
  KOF_Widestring *background_name = nullptr;  // owned
  KOF_Widestring *grid_name = nullptr;        // owned
  uint32_t grid_warning_count = 0;
  // Points per display unit and grid spacing (points), x and y.
  KOT_Point points_per_unit = {72, 72};
  KOT_Point grid_spacing = {72, 72};
  uint32_t tile_border_style = HK_TILE_BORDER_NONE;

  HK_Page_Layer *KOT_init_with_view_master(ZQ_Root *view_master) override;

  // ---- Page furniture ----
  // The graphics named by the background and grid names in overlay 1 of
  // the background page; nil when absent.
  KOT_Graphic_Master *get_HK_standard_background();
  KOT_Graphic_Master *get_HK_grid_graph();
  // The overlay 1 layer of the document's background page (nil when the
  // document has no loaded background page).
  KOT_Graphic_Master *HK_background_overlay();
  // A filled, unstroked, locked rectangle over the view rectangle that
  // resizes with the page; nothing when the background page is missing.
  virtual void HK_make_standard_background();
  // The grid graph, when its assembler class is loaded; nothing otherwise.
  virtual void HK_make_grid();
  // The page inspector's names of the grid graph (its sheet graphic), its
  // colour and the focused overlay (the active layer index).
  KOT_Graphic_Master *get_HK_current_sheet_graphic() { return get_HK_grid_graph(); }
  void HK_make_sheet_graphic() { HK_make_grid(); }
  KOT_Color_Value *get_HK_grid_axes_color() const { return grid_color; }
  void HK_apply_grid_axes_color(ZQ_Root *graph) { HK_apply_grid_color_to_graph(graph); }
  uint32_t get_HK_focused_overlay() const { return active_layer_index; }
  void set_HK_focused_overlay(uint32_t value) { active_layer_index = value; }
  // Title, frame and axis limits of the grid for the page, or for the
  // context's current tile of a tiled print layout.
  virtual void HK_update_grid_graph_for_context(ZQ_Root *grid, HK_Drawing_Context *context);
  // The grid colour into every coloured part of the graph.
  virtual void HK_apply_grid_color_to_graph(ZQ_Root *graph);
  // Re-marks background and grid as locked page graphics.
  virtual void HK_update_page_graphics(uint32_t reason);
  // Caching roles, auto-resizing and read-out labels for the layout.
  virtual void HK_prepare_page_for_print_info(ZQ_Root *print_info);
  // Adopts a print info: the page is laid out for it (as above), the
  // page graphics are marked again and the page redisplays. Printing and
  // export call it before a run so the sheets follow the stored settings.
  virtual void HK_apply_print_info(ZQ_Root *print_info);
  // The sheet graphic (the grid graph) fitted to the page again and the
  // page redisplayed; flags 0 is the print inspector's plain relay.
  virtual void HK_relay_sheet_flags(ZQ_Root *sheet, uint32_t flags);

  // ---- Drawing hooks (the display layer calls them) ----
  void HK_draw_page_underlay(ZQ_Root *context) override;
  void HK_draw_page_overlay(ZQ_Root *context) override;

  // ---- Display requests ----
  void KOT_display_page_rectangle(KOT_Rectangle rectangle) override;
  void KOT_display_all() override;
  void KOT_reset_display_requests() override;
  // The union of the rectangle and the pending one (which the rectangle
  // replaces), so that what moved is cleared from its old place too.
  void HK_display_rect(KOT_Rectangle rectangle) override;
  // The same with the graphic's indicator rectangle.
  void HK_display_graphic_frame(KOT_Graphic_Master *graphic) override;
  virtual void HK_display_graphic(KOT_Graphic_Master *graphic);

  // ---- Long press ----
  // At mouse down and up: a left or right press (click count 1, and not
  // refused by the edit part's event qualifier, asked whether the page may
  // track the click) starts the press and its timer; a right mouse up opens the
  // context menu at once. YES while a context menu is open.
  uint8_t HK_track_press_edit(KOT_Event_Record *record, ZQ_Root *edit) override;
  // While dragged and at mouse up: motion beyond the touch radius, a left
  // mouse up or no event cancels the press.
  void HK_track_press_drag(KOT_Event_Record *record) override;
  // One tick of the press timer: a press held 0.8 s opens the context menu
  // built by the root layer's edit part at the press point.
  virtual void HK_press_timer_fired(ZQ_Root *timer);
  // Places the press indicator (made on first use: a shaded, unprinted,
  // locked square) over the press point, the event's touch radius (device
  // pixels) on each side. A press shows it only for a touch radius above 3
  // and not on the page-view server; it hides with the press.
  virtual void HK_show_press_indicator(KOT_Event_Record *record);
  KOT_Graphic_Master *get_HK_press_indicator() const { return press_indicator; }
  uint32_t get_HK_shows_press_indicator() const { return shows_press_indicator; }

  // ---- Highlight ----
  // The page's interface theme (0 normal, 1 to 4 themes) applied to the
  // grid, the standard background (type 4 turns a filled one black, or
  // slate while the active layer runs without qualifiers), the enclosing
  // scroll view's background of a scrolling page and the active layer;
  // YES when any edit part reported a change.
  uint8_t HK_set_highlight(uint32_t type) override;

  // ---- Scroll indicators ----
  // On a scrolling page: two thin bars showing which part of the page is
  // visible, each hidden while nearly all of its extent shows; scrolling by
  // the view itself cancels a press.
  virtual void HK_show_scroll_indicators(uint8_t from_scrolling);
  // Both bars released; YES when one existed.
  uint8_t HK_remove_scroll_indicators() override;
  KOT_Graphic_Master *get_HK_horizontal_scroll_bar() const { return horizontal_bar; }
  KOT_Graphic_Master *get_HK_vertical_scroll_bar() const { return vertical_bar; }

  // ---- Layers ----
  void set_KOT_active_layer(ZQ_Root *layer) override;
  void KOT_clear_selection_flags() override;
  void HK_set_user_facility(ZQ_Root *document) override;
  // Must not be called on the page layer: reported.
  void KOT_child_did_become_active(ZQ_Root *child) override;
  ZQ_Root *KOT_page_event_target_for(KOT_Event_Record *record) override;
  // The base's detaching; then, for a page swap, a closing window or a
  // removed view of a page that takes events, a press under way ends at
  // once and the hover layer hears of the detaching and is forgotten.
  void KOT_page_will_detach(uint32_t reason) override;

  // ---- Archive: grid_warning_count, magnification, position_readout,
  // grid_color, page_margins ----
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // ---- Accessors ----
  KOT_Graphic_Master *get_HK_root_layer() const { return root_layer; }
  void set_HK_root_layer(KOT_Graphic_Master *value) override { root_layer = value; }
  uint32_t get_HK_active_layer_index() const { return active_layer_index; }
  void set_HK_active_layer_index(uint32_t value) { active_layer_index = value; }
  ZQ_Root *get_HK_hover_layer() const { return hover_layer; }
  void set_HK_hover_layer(ZQ_Root *value) { hover_layer = value; }
  HK_Magnification_Layer *get_HK_magnification() const { return magnification; }
  HK_Magnification_Layer *get_HK_magnification_layer() const { return magnification; }
  // Retains the new magnification.
  void set_HK_magnification(HK_Magnification_Layer *value);
  HK_Position_Readout *get_HK_position_readout() const { return position_readout; }
  // What a graph attached to a widget of the page takes from it: the unit
  // scale (the position read-out), the enclosing graph (the grid graph,
  // named by the stored grid name; nil when absent) and the magnifier.
  HK_Position_Readout *get_HK_page_unit_scale() const { return position_readout; }
  KOT_Graphic_Master *get_HK_page_enclosing_graph() { return get_HK_grid_graph(); }
  HK_Magnification_Layer *get_HK_page_magnifier() const { return magnification; }
  // Retains the new read-out.
  void set_HK_position_readout(HK_Position_Readout *value);
  KOT_Color_Value *get_HK_grid_color() const { return grid_color; }
  // Retains the new colour.
  void set_HK_grid_color(KOT_Color_Value *value);
  KOT_Rectangle get_HK_page_margins() const { return page_margins; }
  void set_HK_page_margins(KOT_Rectangle value) { page_margins = value; }
  uint8_t get_HK_does_display_incrementally() const { return does_display_incrementally; }
  void set_HK_does_display_incrementally(uint8_t value) { does_display_incrementally = value; }
  // The same flag under the name the data graphics send: 0 makes every
  // later redisplay mark the whole host view.
  uint8_t get_HK_partial_redisplay() const { return does_display_incrementally; }
  void set_HK_partial_redisplay(uint8_t value) { does_display_incrementally = value; }
  KOT_Rectangle get_HK_pending_display_rect() const override { return pending_display_rect; }
  // Keeps the rectangle gathered for the next incremental redisplay.
  void set_HK_pending_display_rect(KOT_Rectangle value) override { pending_display_rect = value; }
  KOT_Graphic_Master *get_HK_emphasis_owner() override { return emphasis_owner; }
  void set_HK_emphasis_owner(KOT_Graphic_Master *owner) override { emphasis_owner = owner; }
  uint32_t get_HK_grid_warning_count() const { return grid_warning_count; }
  uint32_t get_HK_tile_border_style() const { return tile_border_style; }
  uint32_t get_HK_press_state() const { return press_state; }
  KOT_Point get_HK_press_point() const { return press_point; }
  uint32_t get_HK_press_tick_count() const { return press_tick_count; }
  KOT_Timer_Source *get_HK_press_timer() const { return press_timer; }
  HK_Context_Menu *get_HK_context_menu() const { return context_menu; }
  uint32_t get_HK_context_menu_opens() const { return context_menu_opens; }
  void set_HK_tile_border_style(uint32_t value) { tile_border_style = value; }

  // A drag over the page goes to the drop target of a layer chosen by the
  // drag type of the dragged graphic's edit part (the info's source, sent
  // draggingSource, is the engine's drag source): 2 and 201-203 to the
  // active layer; 1 and 101-103 to the root layer, refused (nil) for a
  // kind whose edit part answers 2 to HK_drop_scope while another layer is
  // active; other types are refused. A drag from elsewhere goes to the
  // active layer.
  ZQ_Root *KOT_handle_dragging_info(ZQ_Root *info) override;
  // The base's refresh after a change of the page shown: the grid graph,
  // when it draws, lays out again for no context and the page redisplays.
  virtual void HK_refresh_grid_after_change();

 protected:
  ~HK_Page_Layer() override;
  void stop_press_timer();
  void open_context_menu();
  // Hides the menu, lets its graphic go and releases it.
  void drop_context_menu();
  bool context_menu_is_open() const;
  KOT_Graphic_Master *new_scroll_bar();
  // Stops a drawing press indicator (and, with `bars`, the scroll bars);
  // each hidden graphic's rectangle is displayed at once unless the page is
  // being detached, when the whole host view is marked instead.
  void hide_press_graphics(bool bars);
  void display_press_graphic_now(KOT_Graphic_Master *graphic);
};

// Appends the grid caption of a tile: "Tile n/N (i+1, r-j); " with the
// tiles numbered row by row from the top left (row 0 at the bottom).
void HK_append_tile_caption(KOF_Widestring *text, uint32_t column, uint32_t row, uint32_t columns, uint32_t rows);

extern "C" void HK_page_layer_class_setup(int32_t mode);
