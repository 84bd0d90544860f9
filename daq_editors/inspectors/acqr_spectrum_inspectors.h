// The spectrum views of an acquisition: the inspector of a spectrum strip
// chart (a graph of editor variant 3 linked to a strip chart's
// acquisition), which can only return to the universal graph or break its
// link, and the strip chart inspector's "Spectrum" page, whose own graph
// shows the live spectrum of the acquisition.
#pragma once

#include "daq_editors/inspectors/acqr_graphic_inspector.h"

class ACQR_Spectrum_Axis_Editor;
class KOT_Editor_Information;

class ACQR_Strip_Chart_Spectrum_Inspector : public ACQR_Graphic_Inspector {
  ZQ_DECLARE_CLASS(ACQR_Strip_Chart_Spectrum_Inspector)

 public:
  ZQ_Root *break_link_button = nullptr;
  ACQR_Spectrum_Axis_Editor *spectrum_plot = nullptr;  // owned
  int32_t shown_page = 0;

  static KOT_Editor_Information *get_KOT_class_editor_information();
  ACQR_Strip_Chart_Spectrum_Inspector *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_create_surrogates() override;
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void HKE_clear_host_view() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  ZQ_Root *KOT_editor_for_registration_name(KOF_String *name) override;
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void ACQR_update_main_page() override;
  void ACQR_rebuild_graphs(uint32_t flag) override;
  void ACQR_enable_subtype_items() override;
  void ACQR_subtype_changed(ZQ_Root *sender) override;
  virtual void ACQR_curve_color_changed_color(uint32_t index, ZQ_Root *color);
  virtual void ACQR_show_graph_editor(ZQ_Root *sender);
  virtual void ACQR_break_link_clicked(ZQ_Root *sender);
  virtual void ACQR_break_link_confirmed(ZQ_Root *answer);
  virtual void ACQR_update_prototypes_page() {}
  virtual void ACQR_update_help_page() {}

  ACQR_Spectrum_Axis_Editor *spectrumplot() { return spectrum_plot; }

 protected:
  ~ACQR_Strip_Chart_Spectrum_Inspector() override;
};

class ACQR_Spectrum_Inspector : public ACQR_Graphic_Inspector {
  ZQ_DECLARE_CLASS(ACQR_Spectrum_Inspector)

 public:
  ZQ_Root *spectrum_graph = nullptr;
  ACQR_Spectrum_Axis_Editor *spectrum_plot = nullptr;  // owned

  void HKE_bind_controls() override;
  void HKE_create_surrogates() override;
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  ZQ_Root *KOT_editor_for_registration_name(KOF_String *name) override;
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  void ACQR_update_main_page() override;
  void ACQR_rebuild_graphs(uint32_t flag) override;
  virtual void ACQR_curve_color_changed_color(uint32_t index, ZQ_Root *color);
  // The page's graph becomes a spectrum strip chart linked to the
  // acquisition (a spectrum document controller as its arranger).
  virtual void ACQR_link_spectrum_graph();
  // The graph master behind the page's graph control (nil without one).
  KOT_Graphic_Master *ACQR_spectrum_graph_master();

  ACQR_Spectrum_Axis_Editor *spectrumplot() { return spectrum_plot; }

 protected:
  ~ACQR_Spectrum_Inspector() override;

 private:
  void acqr_unlink_spectrum_graph();
};

extern "C" {
void ACQR_strip_chart_spectrum_inspector_class_setup(int32_t mode);
void ACQR_spectrum_inspector_class_setup(int32_t mode);
}
