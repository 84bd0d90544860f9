// The public graphs (retitling, autoscaling, focusing the data layer,
// their own run-time event handling and the custom tick-label hooks user
// subclasses override), the public group, image and label, and the public
// object of a whole graphic view.
#pragma once

#include "engine/public/zqpublic_graphic.h"

class KOF_Widestring;
class KOF_Widestring_List;

class ZQPUBLIC_Graph : public ZQPUBLIC_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Graph)

  const char *HK_public_title() override { return "Graph"; }
  static ZQ_Root *HK_new_engine_graphic_in(ZQ_Root *parent);
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);

  // NUL-terminated UTF-8 texts.
  virtual void updateMainTitleToUFT8String(const char *text);
  // Nothing here (the coordinate graphs retitle their axes).
  virtual void updateXTitleToUFT8String(const char *text);
  virtual void updateYTitleToUFT8String(const char *text);
  // The low byte of the value becomes the script part's flag.
  virtual void setDoesAutoscaleAfterExecution(uint32_t value);
  virtual void autoscale();
  virtual void focus();
  virtual void unfocus();
  virtual void updateCustomLabels();
  // The graph's own edit part takes this object as its qualifier (forward
  // mode 1, no information panel); disabling undoes it.
  virtual void enableEventQualifier();
  virtual void disableEventQualifier();
  // Nothing here.
  virtual void HK_update_custom_labels();
  // The custom tick labels scripts set, into the axes' formatters.
  void HK_apply_custom_labels() { HK_update_custom_labels(); }

  // Hands mouse events to the public layers of the data layers.
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  uint8_t HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
};

class ZQPUBLIC_SingleCoordinateGraph : public ZQPUBLIC_Graph {
  ZQ_DECLARE_CLASS(ZQPUBLIC_SingleCoordinateGraph)

  const char *HK_public_title() override { return "Single Coordinate Graph"; }
  static ZQ_Root *HK_new_engine_graphic_in(ZQ_Root *parent);
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  void updateXTitleToUFT8String(const char *text) override;
  void updateYTitleToUFT8String(const char *text) override;
  // Hooks for subclasses: the text of a tick label, nil for the formatted
  // value (nil here).
  virtual KOF_String *stringForXAxisLabelValueLabelIndex(double value, uint32_t index);
  virtual KOF_String *stringForYAxisLabelValueLabelIndex(double value, uint32_t index);
  virtual void HK_custom_x_label_value_index(KOF_Widestring *text, double value, uint32_t index);
  virtual void HK_custom_y_label_value_index(KOF_Widestring *text, double value, uint32_t index);
  // Each tick of each axis asks the hook; answered texts replace the
  // formatter's entries, the others stay.
  void HK_update_custom_labels() override;
};

class ZQPUBLIC_MultipleCoordinateGraph : public ZQPUBLIC_Graph {
  ZQ_DECLARE_CLASS(ZQPUBLIC_MultipleCoordinateGraph)

  const char *HK_public_title() override { return "Graph"; }
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  // Titles of x axis 0, y axis 0 and of the y axis at the index, through
  // the multiple-coordinate template (reported for any other template).
  void updateXTitleToUFT8String(const char *text) override;
  void updateYTitleToUFT8String(const char *text) override;
  virtual void updateYTitleAtAxisIndexToUFT8String(uint32_t index, const char *text);
  // Hooks for subclasses: the text of a tick label of the axis at the
  // index, or nil to leave it.
  virtual KOF_String *stringForXAxisIndexLabelValueLabelIndex(uint32_t axis, double value, uint32_t index);
  virtual KOF_String *stringForYAxisIndexLabelValueLabelIndex(uint32_t axis, double value, uint32_t index);
  // The text becomes the hook's answer, when it answers.
  virtual void HK_custom_x_label_axis_value_index(KOF_Widestring *text, uint32_t axis, double value, uint32_t index);
  virtual void HK_custom_y_label_axis_value_index(KOF_Widestring *text, uint32_t axis, double value, uint32_t index);
  // Every x axis in list order, then every y axis: each tick asks the
  // hook; answered texts replace the formatter's entries, the others stay.
  void HK_update_custom_labels() override;
};

class ZQPUBLIC_Group : public ZQPUBLIC_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Group)

  uint32_t hitSubgraphicIndex = 0xFFFFFFFFu;

  const char *HK_public_title() override { return "Group"; }
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  ZQPUBLIC_Group *init_HK_with_master(ZQ_Root *master) override;
  void retrieveHitParameters() override;
  void resetHitParameters() override;
  // "Graphic # n\n" and, with a member under the pointer, "Subgraphic # m\n".
  void encodeHitMessage() override;
};

class ZQPUBLIC_Image : public ZQPUBLIC_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Image)
  const char *HK_public_title() override { return "Image"; }
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
};

class ZQPUBLIC_Label : public ZQPUBLIC_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Label)
  const char *HK_public_title() override { return "Label"; }
  static ZQ_Root *HK_new_engine_graphic_in(ZQ_Root *parent);
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  // One character per byte (NULL empties the text), then the text is
  // measured again and the draw part pulls it.
  virtual void updateToUFT8String(const char *text);
  virtual void updateToWidestringValue(KOF_Widestring *text);
};

// The public object of a graphic view: its initialiser prepares the
// active layer's editing aids; `empty` empties the active layer's lists.
class ZQPUBLIC_GraphicView : public ZQPUBLIC_PageView {
  ZQ_DECLARE_CLASS(ZQPUBLIC_GraphicView)
  ZQPUBLIC_GraphicView *KOT_init_public_with_view_master(ZQ_Root *master) override;
  void empty() override;
};

// A new wide string (the caller's) decoded from NUL-terminated UTF-8.
KOF_Widestring *HK_new_widestring_from_utf8(const char *text);

extern "C" void ZQPUBLIC_graphs_class_setup(int32_t phase);
