/*
 * Ties each public strip chart to an engine graph variant and to a cursor readout class. The two
 * charts run the same steps: their event qualifier hook passes the chart and its readout class to
 * one shared installer, which makes the readout and hands it to the chart. Because an existing
 * control behaviour stops the installer at once, the hook can be called repeatedly.
 */
#include "daq/strip/zqpublic_strip_charts.h"

#include "daq/strip/zdaq_cursor_readouts.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_edit.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/model/public/zqpublic_state.h"

void ZDAQ_install_cursor_readout(ZQPUBLIC_Graphic *object, ZQ_Class *readout_class) {
  if (!object || object->get_HK_control_behavior() || !object->get_KOT_graphic_master() || !readout_class) return;
  // The spectrum chart's readout class goes through this same test, so it has to derive from the
  // signal readout; a class that does not would leave the chart without a readout.
  if (!readout_class->KOF_is_subclass_of_class(ZDAQ_DAQ_Signal_Cursor_Readout::KOF_class_record())) return;
  auto *readout = dynamic_cast<ZDAQ_DAQ_Signal_Cursor_Readout *>(readout_class->KOF_alloc());
  if (!readout) return;
  // The readout is installed only if the initialiser returns the very object allocated above; a
  // null or substitute result leaves the chart's control behaviour unset.
  if (readout->HK_init_with_public_graphic(object) == readout) object->set_HK_control_behavior(readout);
  // Gives up the reference held here, so an installed readout lives on only through the chart's
  // own reference.
  readout->KOF_release();
}

// ===========================================================================
// ZQPUBLIC_StripChart

ZQ_DEFINE_CLASS(ZQPUBLIC_StripChart, ZQPUBLIC_MultipleCoordinateGraph, {}, {})

ZQPUBLIC_StripChart *ZQPUBLIC_StripChart::init_HK_with_master(ZQ_Root *master) {
  if (!ZQPUBLIC_MultipleCoordinateGraph::init_HK_with_master(master)) return nullptr;
  selectorType = 0;
  return this;
}

ZQ_Class *ZQPUBLIC_StripChart::HK_readout_class() { return ZDAQ_DAQ_Signal_Cursor_Readout::KOF_class_record(); }

// The class comes from a virtual call, so a subclass can change its readout by overriding
// HK_readout_class alone.
void ZQPUBLIC_StripChart::HK_ensure_event_qualifier() { ZDAQ_install_cursor_readout(this, HK_readout_class()); }

ZQ_Root *ZQPUBLIC_StripChart::HK_new_engine_graphic_in(ZQ_Root *parent) {
  return HK_Multiple_Coordinate_Graph_Edit::HK_new_graphic_of_kind_variant_parent(
      HK_Multiple_Coordinate_Graph::KOF_class_record(), ZDAQ_STRIP_CHART_VARIANT, parent);
}

ZQ_Root *ZQPUBLIC_StripChart::ZQPUBLIC_stored(ZQ_Root *context) {
  return KOT_public_object_of_class_for_context(KOF_class_record(), context);
}

// ===========================================================================
// ZQPUBLIC_StripChartSpectrum

ZQ_DEFINE_CLASS(ZQPUBLIC_StripChartSpectrum, ZQPUBLIC_MultipleCoordinateGraph, {}, {})

ZQPUBLIC_StripChartSpectrum *ZQPUBLIC_StripChartSpectrum::init_HK_with_master(ZQ_Root *master) {
  if (!ZQPUBLIC_MultipleCoordinateGraph::init_HK_with_master(master)) return nullptr;
  selectorType = 0;
  return this;
}

ZQ_Class *ZQPUBLIC_StripChartSpectrum::HK_readout_class() {
  return ZDAQ_DAQ_Spectrum_Cursor_Readout::KOF_class_record();
}

void ZQPUBLIC_StripChartSpectrum::HK_ensure_event_qualifier() { ZDAQ_install_cursor_readout(this, HK_readout_class()); }

ZQ_Root *ZQPUBLIC_StripChartSpectrum::HK_new_engine_graphic_in(ZQ_Root *parent) {
  return HK_Multiple_Coordinate_Graph_Edit::HK_new_graphic_of_kind_variant_parent(
      HK_Multiple_Coordinate_Graph::KOF_class_record(), ZDAQ_STRIP_CHART_SPECTRUM_VARIANT, parent);
}

ZQ_Root *ZQPUBLIC_StripChartSpectrum::ZQPUBLIC_stored(ZQ_Root *context) {
  return KOT_public_object_of_class_for_context(KOF_class_record(), context);
}

void ZQPUBLIC_strip_charts_class_setup(int32_t mode) {
  if (mode != 1) return;
  ZQPUBLIC_StripChart::KOF_class_record();
  ZQPUBLIC_StripChartSpectrum::KOF_class_record();
}
