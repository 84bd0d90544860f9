// The display requests of a page layer as the edit parts use them. The
// engine's page layer (engine/documents/hk_page_layer.h) takes the
// interface on; the toolkit's own page layer keeps no pending rectangle,
// and the helpers below only count the request there.
#pragma once

#include "foundation/core/zq_root.h"

#include "toolkit/coding/kot_coded_values.h"

class KOT_Graphic_Master;
class KOT_Page_Layer;

// The display requests of the engine's page layer as the edit parts use
// them: the pending display rectangle (the place of the last incremental
// request, redrawn with the next one so that a moved graphic's old place
// is cleared) and the redisplay of one graphic's frame.
class HK_Page_Display_Interface {
 public:
  virtual KOT_Rectangle get_HK_pending_display_rect() const;
  virtual void set_HK_pending_display_rect(KOT_Rectangle rectangle);
  virtual void HK_display_rect(KOT_Rectangle rectangle);
  virtual void HK_display_graphic_frame(KOT_Graphic_Master *graphic);

 protected:
  virtual ~HK_Page_Display_Interface() = default;
};

// Display requests through a page layer, whichever it is: the engine's
// takes them as above; the toolkit's own keeps no pending rectangle and
// only counts the request. Nothing happens without a page layer or graphic.
void HK_page_set_pending_display_rect(KOT_Page_Layer *page, KOT_Rectangle rectangle);
void HK_page_display_graphic_frame(KOT_Page_Layer *page, KOT_Graphic_Master *graphic);
