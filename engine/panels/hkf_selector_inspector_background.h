// The engine's inspector background: the presenter of a selector panel
// whose frame is an engine page loaded from the template book
// "HKF_Selector_Inspector_Background". Its path graphic registered as
// "background_graphic" is reshaped to the presenter's outline (rounded
// corners and, where the background kind allows, an arrow pointing at what
// the panel belongs to), coloured by background kind and asked whether an
// event lies on it.
#pragma once

#include "toolkit/model/view/kot_selector_presenter.h"

class KOF_Double_Array;
class KOF_Unsigned_Array;
class KOT_Page_Layer;
class KOT_View_Master;
class ZQPUBLIC_GraphicDocument;

// Room the outline path reserves: 2 + 4 * 5 + 3 * 2 values, move, four
// corners, three arrow lines and close.
constexpr uint32_t HK_OUTLINE_PATH_VALUES = 36;
constexpr uint32_t HK_OUTLINE_PATH_CODES = 13;
// The grey of an outline on a page of interface theme type 4 (dark).
constexpr uint32_t HK_DARK_INTERFACE_THEME = 4;

// Writes the outline into the values and codes (both emptied first): the
// bounds inset by `inset` and aligned to half points, corners rounded with
// `radius`, and, when arrows are on, the edge is 1 (left) to 4 (above) and
// the arrow size is not 0, a triangular arrow of that length on that edge
// centred `arrow_offset` from the edge's middle, its tip on the inset
// bounds; the body gives up the arrow's length on that side.
extern "C" void HK_make_outline_path(KOF_Double_Array *values, KOF_Unsigned_Array *codes, uint8_t arrows,
                                     uint32_t edge, double inset, double radius, double arrow_size,
                                     double arrow_offset, KOT_Rectangle bounds);

// The edge of the outline that carries the arrow for a panel placed on a
// side of its target (the presenter's edge): the one facing the target, so
// a panel left of its target points right at it. Other values stand.
uint32_t HK_arrow_edge_for_side(uint32_t side);

class HKF_Selector_Inspector_Background : public KOT_Selector_Presenter {
  ZQ_DECLARE_CLASS(HKF_Selector_Inspector_Background)

  // The panel's focus mode while presented (1: the default button acts).
  uint32_t focus_mode = 0;

  // The base's, then the background page: "Selector inspector background
  // template not found." when the template is missing.
  HKF_Selector_Inspector_Background *KOT_init_with_panel_user_facility(KOT_Selector_Panel *panel,
                                                                       ZQ_Root *facility) override;
  // Kinds 0 to 3: the base's table, the page's registration name n + "z",
  // the outline colour (grey 0.6 for kind 2, else white on a dark theme
  // and black otherwise), kind 3's own corner radius 5, arrow 10, margin 5,
  // unstroked filled outline; the inset becomes ceil(line width / 2).
  void KOT_load_background_for_kind_name(ZQ_Root *panel, uint32_t kind, KOF_String *name) override;
  // The holder's cursor set, event loop and image helper (nil without a
  // holder) go to the panel's document and to the background document.
  void KOT_adopt_controls_context_for(ZQ_Root *holder, ZQ_Root *panel) override;
  // Reshapes the background graphic to the presenting bounds.
  virtual void KOT_layout_background();
  // Places the shown panel again (after its content changed).
  void KOT_reposition_panel() { KOT_update_presentation(); }
  // Presents the panel at the event's location (placement 3).
  virtual uint8_t KOT_present_at_location(KOT_Event_Record *record) { return KOT_present_at_event_record(record); }
  // The outline for explicit bounds (what KOT_layout_background does with
  // the presenting window's).
  virtual void HK_layout_background_in(KOT_Rectangle bounds);
  // The background view when the event lies on the background graphic,
  // else nil.
  virtual ZQ_Root *KOT_background_hit_by(KOT_Event_Record *record);
  ZQ_Root *KOT_background_view_hit_by(KOT_Event_Record *record) override { return KOT_background_hit_by(record); }
  // Presents at a point of a view (the base's KOT_present_in_view_at_point).
  virtual uint8_t KOT_present_at_point_in_view(KOT_Point point, ZQ_Root *view) {
    return KOT_present_in_view_at_point(view, point);
  }
  // Presents beside a view of a window (the base's native-view form).
  virtual uint8_t KOT_present_next_to_view(ZQ_Root *view) { return KOT_present_next_to_native_view(view); }
  // The presenter's kind applied to its presenting window.
  virtual void KOT_apply_background_kind(uint32_t kind);
  void KOT_background_did_update() override;
  // Template graphics handed over by the page's widget controllers.
  virtual void KOI_connect_graphic_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  // Sends the panel's outline again after the content or window changed.
  void KOT_layout_for_edge() override;

  uint32_t get_KOT_focus_mode() { return focus_mode; }
  void set_KOT_focus_mode(uint32_t value) { focus_mode = value; }
  void set_KOT_corner_radius(double value) { corner_radius = value; }
  double get_KOT_corner_radius() { return corner_radius; }
  void set_KOT_arrow_length(double value) { arrow_length = value; }
  void set_KOT_current_edge(uint32_t value) { current_edge = value; }
  void set_KOT_arrow_offset(double value) { arrow_offset = value; }
  ZQ_Root *get_KOT_background_graphic() { return background_graphic; }
  void set_KOT_background_graphic(ZQ_Root *value) { background_graphic = value; }
  ZQPUBLIC_GraphicDocument *get_KOT_controls_document();
  // The grey of outlines on the background page: 1 on a dark theme.
  double HK_theme_grey();
  uint8_t get_KOT_arrows_enabled() { return background_shape != 0 ? 1 : 0; }

 protected:
  ~HKF_Selector_Inspector_Background() override;
};

// ---- What the engine's panels share ----

// The book resource of the template in the engine bundle "Quorvel_HK",
// through the facility's loader; nil when missing.
KOF_String *HK_panel_template_path(ZQ_Root *facility, const char *name);
// The view master of a panel page view.
KOT_View_Master *HK_panel_view_master(ZQ_Root *view);
// Makes a page a panel page: tracks its view's size without scrolling (or
// scrolling), takes the selector manager and, when given, the registration
// name, runs one uncached animation step when it uses event qualifiers,
// draws no opaque display layer and re-reads the interface theme.
void HK_prepare_panel_page(KOT_View_Master *view, ZQ_Root *selector_manager, KOF_String *name, bool scrolls);
// Gives the page's active layer a public layer object (its script part
// made when missing) and makes it the layer edit's event qualifier, so
// that pointer events go to the control under the pointer instead of
// editing the page's graphics.
void HK_give_panel_layer_public_object(KOT_Page_Layer *page);
// No fill for the graphic's attributes (public or master) and for the
// page's standard background.
void HK_clear_panel_fills(ZQ_Root *graphic, KOT_View_Master *view);

extern "C" void HKF_selector_inspector_background_class_setup(int32_t phase);
