// The chart maker: one maker name ("chart") for every chart the chart
// tasks draw. The request's "chart_type" (0..11, or a chart name) picks a
// template maker, made on first use and kept per type, and every maker
// operation is handed to it; "chart_subtype" and "chart_format_type"
// (numbers, or the sub-maker's graph type and colour-table names) go with
// it. The sub-maker classes are bound by name: while a class is absent
// its type is served by the error maker, with one report.
#pragma once

#include "pageview/core/dru_image_maker.h"

class KOF_Object_Array;
class NEV_Server_Client_Record;
class KOF_String_List;

// Chart types and the classes of their sub-makers, index = chart type.
constexpr uint32_t DRU_CHART_TYPE_COUNT = 12;
constexpr uint32_t DRU_CHART_SUB_MAKER_SLOTS = 16;
struct DRU_Chart_Type_Entry {
  const char *name;
  const char *class_name;
};
extern const DRU_Chart_Type_Entry DRU_CHART_TYPES[DRU_CHART_TYPE_COUNT];

class DRU_Chart_Image_Maker : public DRU_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Chart_Image_Maker)

  uint32_t chart_type = 0;
  uint32_t chart_subtype = 0;
  uint32_t chart_format_type = 0;
  DRU_Image_Maker *sub_maker = nullptr;  // not owned: one of the slots
  KOF_Object_Array *sub_makers = nullptr;  // 16 slots, retaining
  KOF_String_List *chart_names = nullptr;
  // The graph makers' type and colour-table names, for a sub-maker that
  // does not list its own (one whose class is not in the program yet).
  KOF_String_List *graph_type_names = nullptr;
  KOF_String_List *color_table_names = nullptr;
  KOF_String *chart_keys[3] = {};
  // Kept for the sub-makers (retained).
  ZQ_Root *attribute_qualifier = nullptr;
  ZQ_Root *event_qualifier = nullptr;  // not owned
  // Chart types whose missing class was reported.
  uint32_t reported_types = 0;

  DRU_Chart_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  // Chooses the chart type and its sub-maker, hands it the subtype and the
  // format type, and begins its request.
  void DRU_begin_request() override;
  // The sub-maker of a chart type (0..11), made on first use.
  DRU_Image_Maker *DRU_maker_for_chart_type(uint32_t type);
  void set_DRU_image_width_height(float width, float height) override;
  void set_DRU_image_expiration(uint32_t seconds) override;
  uint32_t DRU_read_request() override;
  void DRU_take_client_record(NEV_Server_Client_Record *record) override;
  // The sub-maker renders; its view becomes this maker's for the outputs.
  void DRU_render() override;
  void DRU_finish_render() override;
  // Passed on; the view stays the sub-maker's.
  void DRU_end_request() override;
  void set_DRU_attribute_qualifier(ZQ_Root *qualifier);
  ZQ_Root *get_DRU_attribute_qualifier() const { return attribute_qualifier; }
  // Kept (not owned) and passed on to the current sub-maker.
  void set_DRU_event_qualifier(ZQ_Root *qualifier);
  ZQ_Root *get_DRU_event_qualifier() const { return event_qualifier; }

  uint32_t get_DRU_chart_type() const { return chart_type; }
  void set_DRU_chart_type(uint32_t value) { chart_type = value; }
  uint32_t get_DRU_chart_subtype() const { return chart_subtype; }
  void set_DRU_chart_subtype(uint32_t value) { chart_subtype = value; }
  uint32_t get_DRU_chart_format_type() const { return chart_format_type; }
  void set_DRU_chart_format_type(uint32_t value) { chart_format_type = value; }
  DRU_Image_Maker *get_DRU_chart_sub_maker() const { return sub_maker; }
  void set_DRU_chart_sub_maker(DRU_Image_Maker *maker) { sub_maker = maker; }
  KOF_String_List *get_DRU_chart_names() const { return chart_names; }

 protected:
  ~DRU_Chart_Image_Maker() override;
  // A key read as an integer, else its text's index in `names` (exact);
  // absent or unknown: 0. `unknown` (when given) tells a text that is
  // neither.
  int64_t number_or_name(KOF_String *key, KOF_String_List *names, bool *unknown = nullptr);
  // The error maker takes the request: its page names the subtype asked
  // and the sub-maker's subtypes, and the reply is a bad request.
  void refuse_subtype(KOF_String *asked, KOF_String_List *names);
};
