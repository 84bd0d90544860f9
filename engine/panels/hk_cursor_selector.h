// The engine's pointer read-out: a small panel floating beside the pointer
// that shows where it is (page or data units, with the print tile in tiled
// print layouts) and the messages the layer edit part composes for the
// gesture. It is the implementation class of the kit's KOT_Cursor_Selector
// (registered at library start-up); variants 1 (editing), 102 (palette or
// run mode), 103 (controls' action text), 101 and 201.
#pragma once

#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/view/kot_selector_panels.h"

class KOF_Widestring;
class KOT_Print_Info;
class HK_Position_Readout;

// The tile index of a page point for the print info: all bits set when the
// point is left of or below the page, without print info, outside a tiled
// or system layout (2 or 3) or outside the tile grid. Tiles count row by
// row from the top left (reversed with the reverse page order flag); with
// tile border style 2 the point becomes tile-relative.
uint32_t HK_tile_index_of_point(KOT_Point *point, KOT_Print_Info *info);
// Writes the position text of a page point through the readout (x line,
// line feed, y line). When the readout's mapping is a graph's data mapping
// (not the page's own), the point reads in data units, converted from the
// view first unless `converts` is 0, and no tile is shown; otherwise the
// print tile of the point follows ("\nTile #" and its number, with a white
// square before it for tile border style 2). Without a readout the text is
// left empty.
void HK_write_readout_position(KOF_Widestring *output, HK_Position_Readout *readout, KOT_Point point,
                               KOT_Print_Info *info, uint8_t converts);
// The read-out's background: light magenta for an override message, light
// yellow with a subject, light cyan otherwise; alpha 0.7.
KOT_Color_Record HK_readout_background(uint8_t override_message, uint8_t has_subject);
// Whether a point lies in the rectangle (a point on an edge is inside).
uint8_t HK_readout_point_is_inside(KOT_Rectangle visible, KOT_Point point);
// The in-view frame of a w × h panel placed from the point by the offset:
// right of and below it, or for touch left of and above it.
KOT_Rectangle HK_readout_frame(KOT_Point point, KOT_Point offset, double width, double height, uint8_t touch);

// The event class of touches.
inline constexpr uint32_t HK_EVENT_CLASS_TOUCH = 2;

class HK_Cursor_Selector : public KOT_Cursor_Selector {
  ZQ_DECLARE_CLASS(HK_Cursor_Selector)

  ZQ_Root *readout_source = nullptr;  // not retained
  ZQ_Root *graphic = nullptr;         // not retained
  ZQ_Root *edit_part = nullptr;       // not retained
  ZQ_Root *draw_part = nullptr;       // not retained
  uint8_t follows = 1;
  uint8_t closed = 0;
  float minimum_width = 15.0f;
  uint8_t visible = 0;
  KOT_Point offset = {15.0, 15.0};
  uint32_t touch = 0;
  ZQ_Root *standard_background = nullptr;  // not retained
  KOF_Widestring *display_text = nullptr;  // owned
  KOF_Widestring *position_text = nullptr;  // owned
  ZQ_Root *window = nullptr;                // owned (own-window presentation)
  KOT_Event_Record *event_record = nullptr;  // not retained

  HK_Cursor_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager, uint32_t code) override;
  virtual void KOT_prepare_for_reuse();
  // A cursor selector counts no dismissals of its own.
  uint32_t KOT_take_dismissal_count() override;
  uint8_t KOT_load_interface(KOF_String *template_name) override;
  void KOT_show_cursor_readout_graphic(KOT_Event_Record *record, ZQ_Root *shown) override;
  void KOT_show_pointer_readout_graphic(KOT_Event_Record *record, ZQ_Root *shown) override;
  void KOT_show_move_readout_graphic(KOT_Event_Record *record, ZQ_Root *shown) override;
  void KOT_update_readout_graphic(KOT_Event_Record *record, ZQ_Root *shown) override;
  void KOT_show_selection_readout_graphic(KOT_Event_Record *record, ZQ_Root *shown) override;
  virtual uint8_t KOT_dismiss_if_outside(KOT_Event_Record *record);
  virtual void HK_compose_readout();
  virtual void HK_place_readout_at(KOT_Point point);
  virtual void HK_forget_graphic(ZQ_Root *forgotten);
  virtual void HK_show_readout_text(KOF_Widestring *text);
  virtual uint8_t KOT_is_panel_visible();
  void KOT_close_panel() override;
  void KOT_hide_panel() override;

  ZQ_Root *get_HK_readout_source() { return readout_source; }
  void set_HK_readout_source(ZQ_Root *value) { readout_source = value; }
  KOF_Widestring *get_HK_display_text() { return display_text; }
  KOF_Widestring *get_HK_position_text() { return position_text; }
  uint8_t get_HK_is_closed() { return closed; }
  uint32_t get_HK_touch() { return touch; }

 protected:
  ~HK_Cursor_Selector() override;

 private:
  void remember(KOT_Event_Record *record, ZQ_Root *shown);
  void forget_and_dismiss();
  void write_position(KOT_Point point, bool convert);
  uint32_t presentation_kind();
  KOT_Rectangle visible_page_rectangle();
};

extern "C" void HK_cursor_selector_class_setup(int32_t phase);
