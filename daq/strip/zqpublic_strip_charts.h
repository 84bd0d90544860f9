// The public strip-chart objects of the programmable graphics interface:
// a signal strip chart and a spectrum strip chart, each a
// multiple-coordinate graph of its own tool variant, whose event
// qualifier is the acquisition's cursor readout of its kind.
#pragma once

#include "engine/public/zqpublic_graphs.h"

// The multiple-coordinate graph's tool variants of the two strip charts.
inline constexpr uint32_t ZDAQ_STRIP_CHART_VARIANT = 2;
inline constexpr uint32_t ZDAQ_STRIP_CHART_SPECTRUM_VARIANT = 3;

class ZQPUBLIC_StripChart : public ZQPUBLIC_MultipleCoordinateGraph {
  ZQ_DECLARE_CLASS(ZQPUBLIC_StripChart)

 public:
  const char *HK_public_title() override { return "Strip Chart"; }
  // The base's initialisation, selector type 0.
  ZQPUBLIC_StripChart *init_HK_with_master(ZQ_Root *master) override;
  // On first use: a cursor readout of the class below bound to this
  // object.
  void HK_ensure_event_qualifier() override;
  // The readout class (the signal readout).
  virtual ZQ_Class *HK_readout_class();
  // A new multiple-coordinate graph of the strip-chart variant under the
  // parent.
  static ZQ_Root *HK_new_engine_graphic_in(ZQ_Root *parent);
  static ZQ_Root *HK_new_public_graphic_with_parent(ZQ_Root *parent) { return HK_new_engine_graphic_in(parent); }
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
};

class ZQPUBLIC_StripChartSpectrum : public ZQPUBLIC_MultipleCoordinateGraph {
  ZQ_DECLARE_CLASS(ZQPUBLIC_StripChartSpectrum)

 public:
  const char *HK_public_title() override { return "Strip Chart Spectrum"; }
  ZQPUBLIC_StripChartSpectrum *init_HK_with_master(ZQ_Root *master) override;
  void HK_ensure_event_qualifier() override;
  // The readout class (the spectrum readout).
  virtual ZQ_Class *HK_readout_class();
  static ZQ_Root *HK_new_engine_graphic_in(ZQ_Root *parent);
  static ZQ_Root *HK_new_public_graphic_with_parent(ZQ_Root *parent) { return HK_new_engine_graphic_in(parent); }
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
};

// Makes the readout of the class (the signal cursor readout or a subclass)
// for the public object and hands it over as the object's control
// behaviour; nothing when the class is missing or of another kind, or the
// object has one already.
void ZDAQ_install_cursor_readout(ZQPUBLIC_Graphic *object, ZQ_Class *readout_class);

void ZQPUBLIC_strip_charts_class_setup(int32_t mode);
