// The chart tasks' attribute qualifiers: while the page-view server's
// chart makers build a task's graph, they ask the qualifier for the
// description of every data graphic, its point labels, the legend texts,
// the legend position and the trend type. Each task's graph view
// controller makes one and sets itself as its graph view controller.
// Operations answer the engine's attribute-qualifier protocol by name in
// both of its spellings.
#pragma once

#include "foundation/core/zq_root.h"

#include <cstdint>
#include <string>

class KOF_Widestring;
class KOT_Graphic_Master;
class EX_Chart_Task_View_Controller;
class EX_Data;
class EX_Graph_Preferences;
class EX_Graph_View_Controller;

class EX_Attribute_Qualifier : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Attribute_Qualifier)

 public:
  EX_Graph_View_Controller *EX_graph_view_controller = nullptr;  // not owned
  KOT_Graphic_Master *EX_current_graphic = nullptr;              // not owned
  EX_Data *EX_primary_data = nullptr;                            // not owned

  EX_Attribute_Qualifier *KOF_init() override;

  // ---- The attribute-qualifier protocol ----
  virtual uint32_t get_HK_legend_position_type();
  virtual uint32_t get_HK_trend_type();
  virtual void HK_begin_qualifying();
  virtual void HK_qualify_graphic_at_index(KOT_Graphic_Master *graphic, uint32_t index);
  virtual void HK_end_qualifying();
  virtual void HK_copy_description_at_index(KOF_Widestring *description, uint32_t index);

  EX_Graph_View_Controller *get_EX_graph_view_controller() { return EX_graph_view_controller; }
  void set_EX_graph_view_controller(EX_Graph_View_Controller *controller) { EX_graph_view_controller = controller; }
  KOT_Graphic_Master *get_EX_current_graphic() { return EX_current_graphic; }
  EX_Data *get_EX_primary_data() { return EX_primary_data; }

 protected:
  // The task controller, its graph preferences and its data sets.
  EX_Chart_Task_View_Controller *task();
  EX_Graph_Preferences *preferences();
  EX_Data *task_primary_data();
  // The element of an array data set (nil when there is none).
  static EX_Data *element(EX_Data *array, uint32_t index);
  // The description a graphic gets and the legend text of a series;
  // false leaves the graphic or the text as the maker made it.
  virtual bool graphic_description(uint32_t index, std::string &text);
  virtual bool legend_description(uint32_t index, std::string &text);
  // Gives the graphic's name part the description.
  virtual void describe(KOT_Graphic_Master *graphic, const std::string &text);
  static std::string numbered(const char *prefix, uint32_t index);
  static std::string description_of(EX_Data *data);
};

class EX_Error_Bars_Attribute_Qualifier : public EX_Attribute_Qualifier {
  ZQ_DECLARE_CLASS(EX_Error_Bars_Attribute_Qualifier)
 public:
  EX_Error_Bars_Attribute_Qualifier *KOF_init() override;

 protected:
  bool graphic_description(uint32_t index, std::string &text) override;
  bool legend_description(uint32_t index, std::string &text) override;
};

class EX_Histograms_Attribute_Qualifier : public EX_Attribute_Qualifier {
  ZQ_DECLARE_CLASS(EX_Histograms_Attribute_Qualifier)
 public:
  EX_Histograms_Attribute_Qualifier *KOF_init() override;

 protected:
  bool graphic_description(uint32_t index, std::string &text) override;
  bool legend_description(uint32_t index, std::string &text) override;
};

class EX_Bar_Attribute_Qualifier : public EX_Histograms_Attribute_Qualifier {
  ZQ_DECLARE_CLASS(EX_Bar_Attribute_Qualifier)
 public:
  EX_Bar_Attribute_Qualifier *KOF_init() override;
};

class EX_Polynomial_Attribute_Qualifier : public EX_Attribute_Qualifier {
  ZQ_DECLARE_CLASS(EX_Polynomial_Attribute_Qualifier)
 public:
  EX_Polynomial_Attribute_Qualifier *KOF_init() override;

 protected:
  bool graphic_description(uint32_t index, std::string &text) override;
  bool legend_description(uint32_t index, std::string &text) override;
};

class EX_3D_Points_Attribute_Qualifier : public EX_Polynomial_Attribute_Qualifier {
  ZQ_DECLARE_CLASS(EX_3D_Points_Attribute_Qualifier)
 public:
  EX_3D_Points_Attribute_Qualifier *KOF_init() override;
};

class EX_LeastSquares_Attribute_Qualifier : public EX_Polynomial_Attribute_Qualifier {
  ZQ_DECLARE_CLASS(EX_LeastSquares_Attribute_Qualifier)
 public:
  EX_LeastSquares_Attribute_Qualifier *KOF_init() override;

 protected:
  bool graphic_description(uint32_t index, std::string &text) override;
  bool legend_description(uint32_t index, std::string &text) override;
};

class EX_2D_Points_Array_Attribute_Qualifier : public EX_Attribute_Qualifier {
  ZQ_DECLARE_CLASS(EX_2D_Points_Array_Attribute_Qualifier)
 public:
  uint32_t EX_current_data_index = 0;
  EX_Data *EX_label_values_data = nullptr;   // not owned
  EX_Data *EX_label_strings_data = nullptr;  // not owned
  double EX_label_values_minimum = 0;
  double EX_label_values_maximum = 0;

  EX_2D_Points_Array_Attribute_Qualifier *KOF_init() override;
  void HK_begin_qualifying() override;
  void HK_qualify_graphic_at_index(KOT_Graphic_Master *graphic, uint32_t index) override;
  virtual void EX_update_current_data_at_data_index(uint32_t index);
  virtual void EX_update_description();
  virtual void EX_update_label_values();
  virtual void EX_update_label_strings();

 protected:
  bool legend_description(uint32_t index, std::string &text) override;
};
