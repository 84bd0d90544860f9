// Builds the chart-code query the client sends to the page-view server:
// the short positional form ("1", "d", maker, output type, "width,height")
// followed by appended values and key=value pairs, as text joined by "&" or
// as binary components (kind, length, body; integers in host order).
// A runtime class: made with (new QC_Input_String_Constructor)->KOF_init(),
// released with KOF_release; every operation can be sent by name. A nil
// text appends nothing.
#pragma once

#include "foundation/core/zq_root.h"

#include <stdint.h>

class KOF_String;
class QC_Data;

enum QC_Input_String_Type : uint32_t {
  QC_INPUT_STRING_TEXT = 1,
  QC_INPUT_STRING_BINARY = 2
};

// Kinds of binary components.
enum QC_Component_Kind : uint32_t {
  QC_COMPONENT_VALUE = 1,
  QC_COMPONENT_PAIR = 2
};

class QC_Input_String_Constructor : public ZQ_Root {
  ZQ_DECLARE_CLASS(QC_Input_String_Constructor)

 public:
  // Room for 1,024 bytes of components, input string type binary.
  QC_Input_String_Constructor *KOF_init() override;

  void QC_reset();
  // The text's UTF-8 bytes.
  void QC_append_string_value(KOF_String *text);
  // A zero-terminated text.
  void QC_append_char_c_string_value(const char *text);
  void QC_append_unsigned_value(uint32_t value);
  // `key` zero-terminated; nothing when the value is nil.
  void QC_append_key_string_value(const char *key, KOF_String *value);
  void QC_append_key_unsigned_value(const char *key, uint32_t value);
  // A new data object (the caller deletes it) holding the whole query.
  QC_Data *QC_query_data_with_image_output_type_type_c_string_width_height(uint32_t output_type,
                                                                           const char *maker, float width,
                                                                           float height);

  QC_Data *get_QC_component_data() const { return QC_component_data; }
  uint32_t get_QC_input_string_type() const { return QC_input_string_type; }
  void set_QC_input_string_type(uint32_t type) { QC_input_string_type = type; }
  uint32_t get_QC_number_of_components() const { return QC_number_of_components; }

  // Class-wide: forces the text form whatever the input string type says.
  static uint8_t get_QC_is_interface_builder_plugin();
  static void set_QC_is_interface_builder_plugin(uint8_t flag);

 protected:
  ~QC_Input_String_Constructor() override;

 private:
  bool writes_text() const;
  void append_value(const char *text, uint32_t length);
  void append_pair(const char *key, uint32_t key_length, const char *value, uint32_t value_length);

  QC_Data *QC_component_data = nullptr;
  uint32_t QC_input_string_type = QC_INPUT_STRING_BINARY;
  uint32_t QC_number_of_components = 0;
};
