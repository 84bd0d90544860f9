// The drag-to-magnify tool: the edit object of a magnification. With the
// magnifier chosen in the graphic selector, the layer edit part hands it
// the press, the drags and the release on the page; a rubber band shows
// the rectangle dragged out, and a release over a rectangle more than 2.0
// wide and high magnifies the view so that the rectangle fills it.
#pragma once

#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/parts/kot_edit_object.h"

class HK_Kind_Descriptor;
class KOF_Widestring;
class KOT_Event_Record;
class KOT_Graphic_Master;

class HK_Magnifier_Tool : public KOT_Edit_Object {
  ZQ_DECLARE_CLASS(HK_Magnifier_Tool)

  KOT_Graphic_Master *owner_graphic = nullptr;  // not retained: the layer dragged in
  KOT_Point start_point = {};                   // view coordinates of the page
  KOT_Point last_point = {};
  uint8_t rectangle_shown = 0;
  ZQ_Root *cursor = nullptr;         // the magnifier cursor during a drag
  ZQ_Root *user_facility = nullptr;  // not retained

  // Made once per process: "Magnifier", "Magnification Tool",
  // identifier "HKF_Magnify".
  static HK_Kind_Descriptor *HK_kind_descriptor();
  // The master is the magnification.
  HK_Magnifier_Tool *KOT_init_with_master(ZQ_Root *magnification) override;
  // Press (1), drag (6) and release (2); other events do nothing. YES for
  // an event it took.
  virtual uint8_t HK_track_magnify_event(KOT_Event_Record *record);
  // The layer's name for the same tracking.
  uint8_t HK_magnify_with_event(KOT_Event_Record *record) { return HK_track_magnify_event(record); }
  // HK_track_magnify_event:; YES.
  virtual uint8_t KOT_resize_with_event_record(KOT_Event_Record *record);
  // The stored cursor made current (the arrow when none); an event whose
  // cursor was set is marked handled.
  virtual void HK_show_current_cursor(ZQ_Root *event_source);
  // Appends "Magnifier".
  virtual void HK_prototypes_menu_title(KOF_Widestring *title);

  KOT_Graphic_Master *get_KOT_owner_graphic() const { return owner_graphic; }
  void set_KOT_owner_graphic(KOT_Graphic_Master *value) { owner_graphic = value; }
  KOT_Point get_HK_start_point() const { return start_point; }
  uint8_t get_HK_rectangle_shown() const { return rectangle_shown; }
  ZQ_Root *get_HK_cursor() const { return cursor; }
  ZQ_Root *get_KOT_user_facility() const { return user_facility; }
};

// With 1: the descriptor made and finished for the run mode.
extern "C" void HK_magnifier_tool_class_setup(int32_t mode, uint32_t run_mode);
