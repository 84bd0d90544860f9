// The graph engine's page-image cache: turns the graphics of a page into
// bitmaps ahead of time, so that the page redraws from images while one
// graphic is edited, dragged, magnified or animated. It finds its
// rectangles and scales from the page's host view and window, walks the
// root layer through its edit parts, and makes its backstores as engine
// offscreen layers. Every page layer makes one.
//
// A cache's renders run one at a time on a lane of the workers (the
// graphics of one page share helper objects); caches of different pages
// render side by side. A render still running when the wait gives up is
// dropped when it ends and never written into the page.
#pragma once

#include "toolkit/model/view/kot_page_image_cache.h"
#include "engine/parts/hk_page_image_cache_interface.h"

class HK_Graphic_List;
class KOI_Window;
class KOT_Graphic_Edit;
class KOT_Widget_Host_View;

class HK_Cached_Page_Renderer : public KOT_Page_Image_Cache, public HK_Page_Image_Cache_Interface {
  ZQ_DECLARE_CLASS(HK_Cached_Page_Renderer)

  HK_Cached_Page_Renderer *KOF_init() override;

  // NO without a window; YES when the window's backing scale or the view
  // magnification differs from the stored one.
  uint8_t KOT_needs_recache() override;
  // Rectangles zero, clip none, the view magnification and the given
  // backing scale (rendering a whole root layer once).
  void KOT_setup_cache_bounds_with_backing_scale(double density) override;
  // Rectangles from the host view, the view magnification and the window's
  // backing scale (1.0, reported, without a window).
  void KOT_setup_cache_bounds() override;
  // Rectangles from the host view; scales kept.
  void KOT_update_cache_rectangles() override;
  // The whole page through the root edit part, then the wait.
  void KOT_cache_all() override;
  // Every valid image stale, through the root edit part.
  void KOT_invalidate_all() override;
  // The stale pass (nothing while focus caching), or the deferred focus
  // pass, then the wait.
  void KOT_cache_stale() override;
  // The focus pass: the chain from the graphic (the focus without one) up
  // to the root, the root edit part assigns the images, then the wait.
  void KOT_cache_focus_with_data(ZQ_Root *graphic, ZQ_Root *focus) override;
  // Images cleared through the root edit part; focus and chain forgotten.
  void KOT_clear_focus_caching() override;
  ZQ_Class *KOT_backstore_class() override;
  void KOT_cache_graphic_async(ZQ_Root *graphic) override { KOT_Page_Image_Cache::KOT_cache_graphic_async(graphic); }

  // Queue the list's graphics (every one; the stale ones; those whose edit
  // part has a drag type); no wait.
  virtual void HK_cache_graphics(HK_Graphic_List *list);
  virtual void HK_cache_stale_graphics(HK_Graphic_List *list);
  virtual void HK_cache_draggable_graphics(HK_Graphic_List *list);

  // Window points per page unit: the reciprocal of the x factor of the
  // display mapping's window-to-page transform (1 without one).
  double HK_view_magnification();
  KOT_Widget_Host_View *HK_host_view();
  KOI_Window *HK_host_window();
  KOT_Graphic_Edit *HK_root_edit_part();
};

