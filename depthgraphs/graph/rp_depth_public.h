// The public classes through which scripts and programs drive the
// perspective graphs and their 3-D graphics, and the script parts of
// those kinds. The method names without a prefix (rotateToPhi:theta:psi:,
// emptyData, appendXValue:yValue:zValue: and the rest) are the scripting
// interface: programs send them by name, letter for letter.
#pragma once

#include "engine/public/hk_script_parts.h"
#include "engine/public/zqpublic_graphs.h"

#include <cstdint>

class KOG_Hepta_Array;
class KOG_Point3D_Array;
class KOT_Animation_Clock;

// The perspective graph ("Perspective Graph").
class ZQPUBLIC_PerspectiveGraph : public ZQPUBLIC_Graph {
  ZQ_DECLARE_CLASS(ZQPUBLIC_PerspectiveGraph)

  const char *HK_public_title() override { return "Perspective Graph"; }
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);

  // Radians; both mappings of the draw part take the angles as they are,
  // then the draw part pulls its data.
  virtual void rotateToPhiThetaPsi(double phi, double theta, double psi);
  // The x, y and z axis titles through the perspective template.
  void updateXTitleToUFT8String(const char *text) override;
  void updateYTitleToUFT8String(const char *text) override;
  virtual void updateZTitleToUFT8String(const char *text);
  // The public objects of the plane graphs apply their custom labels.
  void updateCustomLabels() override;
  void HK_update_custom_labels() override { updateCustomLabels(); }
  virtual void RP_apply_custom_labels();
  // The edit part takes this object as its event qualifier (selector type
  // 0); disabling gives the slot up (selector type 1).
  void enableEventQualifier() override;
  void disableEventQualifier() override;

  // ---- The event-qualifier answers ----
  // 1 while the page does not use event qualifiers, else 0.
  virtual uint8_t HK_should_handle_event_edit_event(uint32_t code, ZQ_Root *edit, ZQ_Root *event);
  virtual uint8_t HK_should_handle_window_event_edit_event(uint32_t code, ZQ_Root *edit, ZQ_Root *event);
  uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  uint8_t HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override {
    return HK_should_handle_window_event_edit_event(kind, edit, event);
  }
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  virtual void HK_did_handle_event_code_edit_event(uint32_t code, ZQ_Root *edit, ZQ_Root *event);
  void HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) override {}
  void HK_did_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) override {}
  virtual void HK_did_handle_window_event_edit_event(uint32_t code, ZQ_Root *edit, ZQ_Root *event);
  void HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override {
    HK_did_handle_window_event_edit_event(kind, edit, event);
  }

  // The event-qualifier flag (1 while this object qualifies the edit part).
  uint32_t get_HK_event_qualifier_flag() const { return get_HK_forward_mode(); }
};

// The 3-D scatter ("Perspective Scatter").
class ZQPUBLIC_PerspectiveScatter : public ZQPUBLIC_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_PerspectiveScatter)

  uint32_t hitVertexIndex = 0xFFFFFFFFu;
  uint32_t hitSegmentIndex = 0xFFFFFFFFu;
  double hit3DXValue = 0;
  double hit3DYValue = 0;
  double hit3DZValue = 0;

  const char *HK_public_title() override { return "Perspective Scatter"; }
  ZQPUBLIC_PerspectiveScatter *init_HK_with_master(ZQ_Root *master) override;
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);

  // Only inside an animation step: the graph of the step is rotated.
  virtual void rotateToPhiThetaPsi(double phi, double theta, double psi);
  void emptyData() override;
  virtual void appendXValueYValueZValue(double x, double y, double z);
  virtual void appendSegmentRedGreenBlueAlpha(double red, double green, double blue, double alpha);
  // Only with point tags: a marker colour, and the tags count as edited.
  virtual void appendMarkerRedGreenBlueAlpha(double red, double green, double blue, double alpha);
  void retrieveHitParameters() override;
  void resetHitParameters() override;
  void encodeHitMessage() override;

  KOG_Point3D_Array *HK_points();
};

// The 3-D point map ("Perspective Surface").
class ZQPUBLIC_PerspectiveSurface : public ZQPUBLIC_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_PerspectiveSurface)

  uint32_t hitCellIndex = 0xFFFFFFFFu;
  double hit3DXValue = 0;
  double hit3DYValue = 0;
  double hit3DZValue = 0;

  const char *HK_public_title() override { return "Perspective Surface"; }
  ZQPUBLIC_PerspectiveSurface *init_HK_with_master(ZQ_Root *master) override;
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);

  virtual void rotateToPhiThetaPsi(double phi, double theta, double psi);
  // Values, palette colours and segment colours emptied; a palette colour
  // mode becomes the radiance mode.
  void emptyData() override;
  virtual void setGridXLengthXMinimumXMaximumYLengthYMinimumYMaximum(uint32_t x_length, double x_minimum,
                                                                     double x_maximum, uint32_t y_length,
                                                                     double y_minimum, double y_maximum);
  virtual void appendValue(double value);
  virtual void appendSegmentRedGreenBlueAlpha(double red, double green, double blue, double alpha);
  // A palette colour, and the palette colour mode.
  virtual void appendFalseRedGreenBlueAlpha(double red, double green, double blue, double alpha);
  void retrieveHitParameters() override;
  void resetHitParameters() override;
  void encodeHitMessage() override;
};

// The 3-D polygons ("Polygons").
class ZQPUBLIC_PerspectivePolygons : public ZQPUBLIC_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_PerspectivePolygons)

  const char *HK_public_title() override { return "Polygons"; }
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  void emptyData() override;
  virtual void appendXValueYValueZValue(double x, double y, double z);
};

// The volume (the base's empty hit title).
class ZQPUBLIC_PerspectiveVolume : public ZQPUBLIC_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_PerspectiveVolume)

  const char *HK_public_title() override { return ""; }
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  void emptyData() override;
  virtual void appendValue(double value);
};

// ---- Script parts ----

// The perspective graph's: each step hands the graph to the clock while
// the data layers step, steps the plane graphs, and after the program
// autoscales through the perspective template when asked to.
class RP_Perspective_Graph_Script_Part : public HK_Graph_Script_Part {
  ZQ_DECLARE_CLASS(RP_Perspective_Graph_Script_Part)

  RP_Perspective_Graph_Script_Part *KOT_init_with_master(ZQ_Root *master) override;
  void HK_step_dependents_with_clock(KOT_Animation_Clock *clock) override;
  void HK_after_program_with_clock(KOT_Animation_Clock *clock) override;
  // The flag under its own name (the low byte of what a program set).
  void set_HK_autoscales_after_run(uint8_t value) { set_HK_does_autoscale_after_execution(value); }
  uint8_t get_HK_autoscales_after_run() const { return get_HK_does_autoscale_after_execution(); }
  // One key, "reserved"; the archive is the base's.
  static KOF_String_List *get_KOF_key_table();
};

// The script parts of the 3-D scatter and point map, and the one made only
// when an archive names it: one key, "reserved", and the nested coder is
// left without a parent after decoding.
class RP_Scatter3D_Script_Part : public HK_Widget_Controller {
  ZQ_DECLARE_CLASS(RP_Scatter3D_Script_Part)
  RP_Scatter3D_Script_Part *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class RP_Point_Map3D_Script_Part : public HK_Widget_Controller {
  ZQ_DECLARE_CLASS(RP_Point_Map3D_Script_Part)
  RP_Point_Map3D_Script_Part *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class RP_Extra_Script_Part : public HK_Widget_Controller {
  ZQ_DECLARE_CLASS(RP_Extra_Script_Part)
  RP_Extra_Script_Part *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

// The set-up of each class (phase 1 only).
extern "C" void RP_perspective_public_class_setup(int32_t phase);
extern "C" void RP_perspective_script_parts_class_setup(int32_t phase);
