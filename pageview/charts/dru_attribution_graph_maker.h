#pragma once

// The attribution graph maker: a performance-attribution chart of fixed
// sample values in the "DRUT_Attribution_Graph" book. Per period, side by
// side within the period's slot on the x axis: a fund-return point, a band
// of comparable returns in four ranges, a comparable-allocation bar and a
// fund-allocation bar. No row of the maker table names it: it serves when
// a caller registers it by name.

#include "pageview/charts/dru_graph_image_maker.h"

class KOF_Double_Array;
class KOF_Unsigned_Array;
class KOF_Widestring;

constexpr const char *DRU_ATTRIBUTION_TEMPLATE = "DRUT_Attribution_Graph";
constexpr const char *DRU_ATTRIBUTION_ATTRIBUTES = "DRUT_Attribution_Graph_attributes";
// The sample's periods: returns and flags, allocations; values per band.
constexpr uint32_t DRU_ATTRIBUTION_RETURN_PERIODS = 11;
constexpr uint32_t DRU_ATTRIBUTION_ALLOCATION_PERIODS = 10;
constexpr uint32_t DRU_ATTRIBUTION_BAND_VALUES = 5;
constexpr uint32_t DRU_ATTRIBUTION_BAND_RANGES = 4;

class DRU_Attribution_Graph_Maker : public DRU_Data_Graph_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Attribution_Graph_Maker)

  KOF_Double_Array *fund_returns = nullptr;             // owned
  KOF_Double_Array *comparable_return_bands = nullptr;  // owned
  KOF_Double_Array *fund_allocations = nullptr;         // owned
  KOF_Double_Array *comparable_allocations = nullptr;   // owned
  KOF_Unsigned_Array *fund_flags = nullptr;             // owned
  KOF_Unsigned_Array *comparable_flags = nullptr;       // owned
  KOT_Graphic_Master *fund_return_graphic = nullptr;            // in the view, not retained
  KOT_Graphic_Master *comparable_return_graphic = nullptr;      // in the view, not retained
  KOT_Graphic_Master *fund_allocation_graphic = nullptr;        // in the view, not retained
  KOT_Graphic_Master *comparable_allocation_graphic = nullptr;  // in the view, not retained
  KOF_Widestring *graph_name = nullptr;                    // owned; nil without a view
  KOF_Widestring *fund_return_name = nullptr;              // owned; nil without a view
  KOF_Widestring *comparable_return_name = nullptr;        // owned; nil without a view
  KOF_Widestring *fund_allocation_name = nullptr;          // owned; nil without a view
  KOF_Widestring *comparable_allocation_name = nullptr;    // owned; nil without a view

  DRU_Attribution_Graph_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  void DRU_load_template_named(KOF_String *name) override;
  // The template, title and axis keys, then the sample values; answers 2.
  uint32_t DRU_read_request() override;
  // The graph and the four named graphics of its data foreground layer.
  void DRU_find_template_graphics() override;
  // The sample values into the four graphics.
  void DRU_fill_data() override;
  void DRU_render() override;
  void DRU_end_request() override;

  KOF_Double_Array *get_DRU_fund_returns() const { return fund_returns; }
  void set_DRU_fund_returns(KOF_Double_Array *list);
  KOF_Double_Array *get_DRU_comparable_return_bands() const { return comparable_return_bands; }
  void set_DRU_comparable_return_bands(KOF_Double_Array *list);
  KOF_Double_Array *get_DRU_fund_allocations() const { return fund_allocations; }
  void set_DRU_fund_allocations(KOF_Double_Array *list);
  KOF_Double_Array *get_DRU_comparable_allocations() const { return comparable_allocations; }
  void set_DRU_comparable_allocations(KOF_Double_Array *list);
  KOF_Unsigned_Array *get_DRU_fund_flags() const { return fund_flags; }
  void set_DRU_fund_flags(KOF_Unsigned_Array *list);
  KOF_Unsigned_Array *get_DRU_comparable_flags() const { return comparable_flags; }
  void set_DRU_comparable_flags(KOF_Unsigned_Array *list);
  KOT_Graphic_Master *get_DRU_fund_return_graphic() const { return fund_return_graphic; }
  void set_DRU_fund_return_graphic(KOT_Graphic_Master *graphic) { fund_return_graphic = graphic; }
  KOT_Graphic_Master *get_DRU_comparable_return_graphic() const { return comparable_return_graphic; }
  void set_DRU_comparable_return_graphic(KOT_Graphic_Master *graphic) { comparable_return_graphic = graphic; }
  KOT_Graphic_Master *get_DRU_fund_allocation_graphic() const { return fund_allocation_graphic; }
  void set_DRU_fund_allocation_graphic(KOT_Graphic_Master *graphic) { fund_allocation_graphic = graphic; }
  KOT_Graphic_Master *get_DRU_comparable_allocation_graphic() const { return comparable_allocation_graphic; }
  void set_DRU_comparable_allocation_graphic(KOT_Graphic_Master *graphic) { comparable_allocation_graphic = graphic; }

 protected:
  ~DRU_Attribution_Graph_Maker() override;
};
