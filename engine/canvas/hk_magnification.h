// The magnification (zoom) state of something that can be magnified: the
// factor, the history of remembered factors (oldest first, always starting
// with 1.0), the unmagnified rectangle, the graphic whose selection or
// content can be zoomed to, and the magnifier tool as its edit part.
//
// The base keeps the state and the history; the operations that really
// change a view (saving the unmagnified rectangle, the magnified
// rectangle, zooming to a rectangle, applying a factor) report that a
// subclass must provide them. The page view's magnification and the
// graphs' magnifiers derive from it.
//
// The magnifier tool is made by class name ("HK_Magnifier_Tool") with the
// magnification as its master, so the edit part stays nil while that class
// is not loaded.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class KOF_Double_Array;
class KOT_Edit_Object;
class KOT_Graphic_Master;

// Kinds of magnification.
enum HK_Magnification_Type : uint8_t {
  HK_MAGNIFICATION_NONE = 0,
  HK_MAGNIFICATION_SCALING_PAGE = 1,
  HK_MAGNIFICATION_AUTOSCALING = 2,
};

// The factors a zoom to a rectangle is kept within.
constexpr double HK_MAGNIFICATION_MINIMUM = 0.00001;
constexpr double HK_MAGNIFICATION_MAXIMUM = 1000000.0;

class HK_Magnification : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Magnification)

  double factor = 1;  // 1 = actual size
  // 1 when the view offers magnification (the status bar then shows it).
  uint32_t enabled = 0;
  // Slider and stepper moves of the magnifier inspector apply at once.
  uint8_t magnifies_continuously = 0;
  KOT_Rectangle unmagnified_rect = {};
  KOT_Graphic_Master *magnified_graphic = nullptr;  // not owned
  ZQ_Root *widget = nullptr;                        // not owned
  KOT_Edit_Object *edit_part = nullptr;             // owned: the magnifier tool
  KOF_Double_Array *history = nullptr;              // owned
  ZQ_Root *owner = nullptr;                         // not owned
  // How the owner is magnified: 0 not at all, 1 by scaling the page view,
  // 2 by autoscaling (graphs); not archived.
  uint8_t magnification_type = HK_MAGNIFICATION_AUTOSCALING;
  // The rectangle an autoscaling magnification keeps in view.
  KOT_Rectangle pinned_bounds = {};

  // Owner nil.
  HK_Magnification *KOF_init() override;
  // The view master (page views) or the graph (graph magnifiers).
  virtual HK_Magnification *init_HK_with_owner(ZQ_Root *owner_object);

  // ---- What a subclass provides (the base reports) ----
  virtual void HK_save_unmagnified_rect();
  // Answers a zero rectangle.
  virtual KOT_Rectangle HK_magnified_rect(double magnification);
  virtual void HK_magnify_to_rect_remember(KOT_Rectangle rectangle, uint8_t remember);
  // Reports, then stores the factor (no history entry).
  virtual void HK_set_magnification_remember(double magnification, uint8_t remember);

  // Applies the factor and, when `remember` is 1, appends it to the
  // history (the inspectors' name for HK_set_magnification_remember).
  void HK_magnify_with_history_factor(uint8_t remember, double magnification) {
    HK_set_magnification_remember(magnification, remember);
  }
  // The pinned bounds become the unmagnified rectangle (the page view's:
  // its coordinate layer's view rectangle).
  virtual void HK_reset_pinned_bounds();

  // ---- History ----
  // Factor 1, the history back to the single entry 1.0; no view change.
  virtual void HK_reset_magnification();
  // The history back to 1.0 and factor 1 applied, not remembered; nothing
  // when already at actual size with nothing remembered.
  virtual void HK_magnify_to_actual_size();
  // One remembered step back, applied without remembering; nothing with a
  // single entry.
  virtual void HK_magnify_previous();
  // Zooms to the union of the magnified graphic's selection (its edit
  // part's list) or content (its draw part's list), remembered; nothing
  // when the list has no valid bounds.
  virtual void HK_magnify_to_selection();
  virtual void HK_magnify_to_content();
  // The magnifier inspector's names of the four history and zoom steps.
  void HK_revert_to_original_magnification() { HK_magnify_to_actual_size(); }
  void HK_revert_to_previous_magnification() { HK_magnify_previous(); }
  void HK_encompass_graphic() { HK_magnify_to_content(); }
  void HK_encompass_selection() { HK_magnify_to_selection(); }

  // ---- Archive: magnification_factor, magnifies_continuously (and one
  // key that is not written) ----
  static KOF_String_List *get_KOF_key_table();
  // An archive of the base class itself is an old one: reported, then
  // initialised with the coder's owner and decoded.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // A factor that is not a number or not above 0 reads as 1; others are
  // kept within the zoom limits.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // ---- Accessors ----
  double get_HK_magnification_factor() const { return factor; }
  // A plain store: the view is not changed.
  void set_HK_magnification_factor(double value) { factor = value; }
  uint32_t get_HK_magnification_is_enabled() const { return enabled; }
  void set_HK_magnification_is_enabled(uint32_t value) { enabled = value; }
  uint8_t get_HK_does_magnify_continuously() const { return magnifies_continuously; }
  void set_HK_does_magnify_continuously(uint8_t value) { magnifies_continuously = value; }
  KOT_Rectangle get_HK_unmagnified_rect() const { return unmagnified_rect; }
  void set_HK_unmagnified_rect(KOT_Rectangle value) { unmagnified_rect = value; }
  KOT_Graphic_Master *get_HK_magnified_graphic() const { return magnified_graphic; }
  void set_HK_magnified_graphic(KOT_Graphic_Master *value) { magnified_graphic = value; }
  KOT_Graphic_Master *get_HK_magnification_target() const { return magnified_graphic; }
  void set_HK_magnification_target(KOT_Graphic_Master *value) { magnified_graphic = value; }
  ZQ_Root *get_KOT_widget() const { return widget; }
  void set_KOT_widget(ZQ_Root *value) { widget = value; }
  KOT_Edit_Object *get_KOT_edit_part() const { return edit_part; }
  // Retains the new tool and releases the one before.
  void set_KOT_edit_part(KOT_Edit_Object *value);
  KOF_Double_Array *get_HK_magnification_history() const { return history; }
  uint8_t get_HK_magnification_type() const { return magnification_type; }
  void set_HK_magnification_type(uint8_t value) { magnification_type = value; }
  KOT_Rectangle get_HK_pinned_bounds() const { return pinned_bounds; }
  void set_HK_pinned_bounds(KOT_Rectangle value) { pinned_bounds = value; }
  ZQ_Root *get_HK_owner() const { return owner; }

 protected:
  ~HK_Magnification() override;
  // Zooms to the union of a list's graphic rectangles, when valid.
  void magnify_to_list_of(ZQ_Root *part);
};
