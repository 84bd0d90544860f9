// The graphic view: the host view that shows one page of a graphic
// document. It runs the draw pass of its view master's display layer into
// any drawing device (the cairo context on pixel and PDF surfaces, the PDF
// device, the SVG page writer), keeps the coordinate layer's rectangles and
// the page's root mapping in step with its geometry, converts points with
// the scroll correction of pages served to a remote facility, exports the
// page's graphics as binary dictionary data, paginates for printing with
// the document's printing object, and draws its part of a printed sheet.
#pragma once

#include "toolkit/model/image/kot_geometry_records.h"
#include "toolkit/model/view/kot_widget_host_view.h"

class HK_Drawing_Context;
class HK_View_Drawing_Context;
class KOF_String;
class KOT_Controls_Holder;
class KOT_Printing;
class KOT_Print_Info;

// The embedded-view kind a graphic view opens on a device.
enum : uint32_t { HK_GRAPHIC_VIEW_KIND = 4 };

class HK_Graphic_View : public KOT_Widget_Host_View {
  ZQ_DECLARE_CLASS(HK_Graphic_View)

  // Owned; nil after initialisation, after a window move and after each
  // printed page.
  // A cairo context for screen passes, a page context
  // (HK_View_Drawing_Context) while printing.
  ZQ_Root *drawing_context = nullptr;

  HK_Graphic_View *KOF_init() override;
  HK_Graphic_View *KOI_init_with_frame(KOT_Rectangle frame) override;

  // ---- Binding and geometry ----
  // Stores the view master, makes this view the host of its layers, sets
  // the coordinate layer's and the root mapping's rectangles and resizes
  // the page (or refreshes its graphics).
  void set_KOT_hosted_layer(KOT_View_Master *master) override;
  // The view and page rectangles and the root mapping from the view's
  // geometry, then every graphic refreshed from its source.
  virtual void KOT_update_view_rectangles();
  void KOT_view_geometry_did_change() override;
  void KOT_view_will_move_to_window(ZQ_Root *window) override;
  // YES on an opaque page; otherwise what the root layer's edit part's hit
  // test of the event answers (NO without one).
  uint8_t KOT_does_hit_event(KOT_Event_Record *record) override;
  // A mouse event reaches this view only where it hits what the view shows,
  // so clicks on a transparent page fall through to the views beneath.
  uint8_t KOT_view_accepts_event(KOT_Event_Record *record) override;

  // ---- Conversions (the scroll correction for remote pages) ----
  void KOI_convert_to_base_point(KOT_Point *point) override;
  void KOI_convert_point_to_view(KOT_Point *point, KOI_View *view) override;
  void KOI_convert_point_from_view(KOT_Point *point, KOI_View *view) override;
  // The hit test of a point of the superview, where the conversions above
  // place the page (a browser lays a scrolling page from the top down).
  KOI_View *KOI_quorvel_view_at_point(KOT_Point point) override;
  void KOI_convert_rectangle_to_view(KOT_Rectangle *rectangle, KOI_View *view) override;
  void KOI_convert_rectangle_from_view(KOT_Rectangle *rectangle, KOI_View *view) override;
  // The y offset of a scrolled page in its superview (0 terms without one).
  double HK_scroll_offset();
  // Whether conversions go through the superview with the correction.
  uint8_t HK_converts_through_superview();

  // ---- Drawing ----
  // The screen draw pass into the kept drawing context: the dirty
  // rectangle becomes the context's bounds; without a context the view
  // stays marked for display.
  void KOI_draw_in_rect(KOT_Rectangle dirty) override;
  // Draws the page into another device (an HK_Drawing_Context): nothing for
  // a hidden view or an empty frame; the SVG writer gets the page as an
  // embedded view of kind 4 (or only a reference by name when it does not
  // draw views inline and the page layer has a registration name).
  virtual void HK_draw_using_device(ZQ_Root *device);
  uint8_t KOT_is_opaque() override;

  // ---- Data ----
  // Every leaf graphic of the page in one binary dictionary archive; nil
  // when the page has none. One reference for the caller.
  virtual KOF_String *EX_definition_data();
  ZQ_Root *KOT_export_definition_data() override;
  // The page layer's active layer's graphics the same way; without any,
  // "There are no drawable graphics to export." on the console and nil.
  virtual KOF_String *KOT_active_layer_definition_data();

  // ---- Printing ----
  // The view paginates with its document's printing object and print info
  // (the document of its page-swapping layer).
  // The first page (1-based) and count; NO without a printing object or
  // print info, for the system's pagination and the whole view (variants 3
  // and 11), or an unknown page.
  virtual uint8_t HK_knows_page_range_first_count(uint32_t *first, uint32_t *count);
  // Page n (1-based): the print page rectangle when the page exists, else
  // the empty rectangle that ends the job.
  virtual KOT_Rectangle HK_rect_for_page(uint32_t number);
  // The placement the page is printed at (the origin for pages and tiles,
  // variants 1 and 2); without print info, for the system's pagination and
  // for the whole view the kept context is replaced by a new view drawing
  // context (given the print info for the system's pagination).
  virtual KOT_Point HK_begin_page_in_rect_at_placement(KOT_Rectangle rectangle, KOT_Point placement);
  virtual void HK_end_page();

  ZQ_Root *get_HK_drawing_context() const { return drawing_context; }
  // Stores without retaining: the caller hands over its reference.
  void set_HK_drawing_context(ZQ_Root *context) { drawing_context = context; }
  // The document's printing object and print info (nil without them).
  KOT_Printing *get_HK_printing();
  KOT_Print_Info *get_HK_print_info();

 protected:
  ~HK_Graphic_View() override;

 private:
  void release_drawing_context();
  void update_root_mapping(KOT_Rectangle view_rectangle);
};

// Draws what `view` shows inside `rectangle` (view units) onto a printed
// sheet through `context` (a view drawing context): `sheet` is the print
// runner's cairo context (origin at the sheet's bottom-left corner, y
// upward, points) and `placement` maps view units onto it. The context is
// bound to the sheet for the draw and lets go of it afterwards; the sheet's
// own state is left as it was. The document printing object and the chart
// tasks' print both draw their sheets with it.
void HK_draw_view_onto_sheet(HK_Graphic_View *view, HK_View_Drawing_Context *context, KOT_Rectangle rectangle,
                             void *sheet, KOT_Affine placement);
// The placement that fits `rectangle` onto a sheet of `size` points both
// ways, keeping its proportions, centred across and at the sheet's top.
KOT_Affine HK_sheet_placement_fitting(KOT_Rectangle rectangle, KOT_Point size);

extern "C" void HK_graphic_view_class_setup(int32_t mode);
