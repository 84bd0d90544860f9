// The engine's page layer as the layer and graph edit parts below it drive
// it: the page's click tracking (the long press and its context menu), the
// layer whose emphasis pulse runs on the page and the layer that receives
// the page's editing. The page layer (engine/documents) takes it on; the
// toolkit's own page layer does not, and callers then do without.
#pragma once

#include <cstdint>

class KOT_Event_Record;
class KOT_Graphic_Master;
class ZQ_Root;

class HK_Page_Layer_Interface {
 public:
  // The layer that receives the page's editing.
  virtual void set_HK_root_layer(KOT_Graphic_Master *layer);
  // As the root layer's edit part drives the tracking: each press and
  // release with that edit part (YES while a context menu is open), each
  // drag and release (a nil event abandons the press), and the scroll bars
  // dropped at a release.
  virtual uint8_t HK_track_press_edit(KOT_Event_Record *record, ZQ_Root *edit);
  virtual void HK_track_press_drag(KOT_Event_Record *record);
  virtual uint8_t HK_remove_scroll_indicators();
  // The layer master whose emphasis pulse runs on the page (nil for none).
  virtual KOT_Graphic_Master *get_HK_emphasis_owner();
  virtual void set_HK_emphasis_owner(KOT_Graphic_Master *owner);

 protected:
  virtual ~HK_Page_Layer_Interface() = default;
};
