/*
 * Accumulates query values and pairs in a QC_Data, then puts the fixed leading fields in front of
 * them when the query is asked for. Each public append reduces its argument to bytes and a length
 * for append_value or append_pair, which choose text or binary through writes_text and raise the
 * component count. That count decides where a separator goes in text and becomes part of the
 * leading count word in binary. The form has to stay the same from the first append to the query,
 * because bytes already appended are not converted.
 */
#include "net/client/qc_input_string_constructor.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_runtime.h"
#include "net/client/internal/qc_number_text.h"
#include "net/client/qc_data.h"

#include <atomic>
#include <cstring>

namespace {

// Shared by all constructors in the process and read again at each append, so setting it also
// affects those already in use.
std::atomic<uint8_t> g_qc_input_string_interface_builder_plugin{0};

// One binary component: kind, body length, body.
void qc_input_string_append_component(QC_Data *data, uint32_t kind, const char *body, uint32_t length) {
  data->append_uint32(kind);
  data->append_uint32(length);
  data->append(body, length);
}

}  // namespace

ZQ_DEFINE_CLASS(QC_Input_String_Constructor, ZQ_Root, {}, {})

QC_Input_String_Constructor *QC_Input_String_Constructor::KOF_init() {
  ZQ_Root::KOF_init();
  QC_component_data = new QC_Data(1024);
  QC_input_string_type = QC_INPUT_STRING_BINARY;
  QC_number_of_components = 0;
  return this;
}

QC_Input_String_Constructor::~QC_Input_String_Constructor() { delete QC_component_data; }

uint8_t QC_Input_String_Constructor::get_QC_is_interface_builder_plugin() {
  return g_qc_input_string_interface_builder_plugin;
}

void QC_Input_String_Constructor::set_QC_is_interface_builder_plugin(uint8_t flag) {
  g_qc_input_string_interface_builder_plugin = flag;
}

// The flag can only force text; with it clear, any type other than QC_INPUT_STRING_TEXT gives
// binary.
bool QC_Input_String_Constructor::writes_text() const {
  return QC_input_string_type == QC_INPUT_STRING_TEXT || g_qc_input_string_interface_builder_plugin;
}

// Keeps the allocated block and the chosen type, so the constructor can be filled again at once.
void QC_Input_String_Constructor::QC_reset() {
  QC_number_of_components = 0;
  QC_component_data->remove_all();
}

void QC_Input_String_Constructor::append_value(const char *text, uint32_t length) {
  if (writes_text()) {
    // The separator goes before each item except the first, so the accumulated text neither starts
    // nor ends with one of its own.
    if (QC_number_of_components) QC_component_data->append("&", 1);
    QC_component_data->append(text, length);
  } else {
    qc_input_string_append_component(QC_component_data, QC_COMPONENT_VALUE, text, length);
  }
  ++QC_number_of_components;
}

void QC_Input_String_Constructor::append_pair(const char *key, uint32_t key_length, const char *value,
                                              uint32_t value_length) {
  if (writes_text()) {
    if (QC_number_of_components) QC_component_data->append("&", 1);
    QC_component_data->append(key, key_length);
    QC_component_data->append("=", 1);
    QC_component_data->append(value, value_length);
  } else if (uint64_t(key_length) + value_length + 8 <= 0xFFFFFFFFu) {
    QC_component_data->append_uint32(QC_COMPONENT_PAIR);
    QC_component_data->append_uint32(key_length + value_length + 8);
    QC_component_data->append_uint32(key_length);
    QC_component_data->append(key, key_length);
    QC_component_data->append_uint32(value_length);
    QC_component_data->append(value, value_length);
  } else {
    // Leaves before the count is raised, so the count word still matches the components present.
    return;
  }
  ++QC_number_of_components;
}

void QC_Input_String_Constructor::QC_append_string_value(KOF_String *text) {
  if (!text) return;
  std::string_view bytes = text->KOF_string_view();
  append_value(bytes.data(), uint32_t(bytes.size()));
}

void QC_Input_String_Constructor::QC_append_char_c_string_value(const char *text) {
  if (text) append_value(text, uint32_t(std::strlen(text)));
}

void QC_Input_String_Constructor::QC_append_unsigned_value(uint32_t value) {
  char text[32];
  append_value(text, qc_number_text::write_unsigned(text, value));
}

void QC_Input_String_Constructor::QC_append_key_string_value(const char *key, KOF_String *value) {
  if (!key || !value) return;
  std::string_view bytes = value->KOF_string_view();
  append_pair(key, uint32_t(std::strlen(key)), bytes.data(), uint32_t(bytes.size()));
}

void QC_Input_String_Constructor::QC_append_key_unsigned_value(const char *key, uint32_t value) {
  if (!key) return;
  char text[32];
  append_pair(key, uint32_t(std::strlen(key)), text, qc_number_text::write_unsigned(text, value));
}

QC_Data *QC_Input_String_Constructor::QC_query_data_with_image_output_type_type_c_string_width_height(
    uint32_t output_type, const char *maker, float width, float height) {
  // A nil maker still fills its position with an empty text; leaving it out would shift the output
  // type and size one place forward.
  const char *name = maker ? maker : "";
  char type_text[32];
  uint32_t type_length = qc_number_text::write_unsigned(type_text, output_type);
  char size_text[80];
  uint32_t size_length = qc_number_text::write_fixed(size_text, width);
  // Overwrites the byte just past the width, and the height then starts right after the comma.
  size_text[size_length++] = ',';
  size_length += qc_number_text::write_fixed(size_text + size_length, height);

  uint32_t data_length = QC_component_data->length();
  // The 256 spare bytes are for the leading fields, to spare a regrowth; they are left off when
  // adding them would wrap 32 bits.
  auto *query = new QC_Data(data_length <= 0xFFFFFFFFu - 256 ? data_length + 256 : data_length);
  if (writes_text()) {
    query->append("1&d&", 4);
    query->append_text(name);
    query->append("&", 1);
    query->append(type_text, type_length);
    query->append("&", 1);
    query->append(size_text, size_length);
    // This separator joins the leading fields to the first appended item, and stays as a trailing
    // "&" when nothing was appended.
    query->append("&", 1);
  } else {
    // The 5 stands for the five value components written next, so three appended items give a
    // count word of 8. The accumulated data has no count word of its own.
    query->append_uint32(QC_number_of_components + 5);
    qc_input_string_append_component(query, QC_COMPONENT_VALUE, "1", 1);
    qc_input_string_append_component(query, QC_COMPONENT_VALUE, "d", 1);
    qc_input_string_append_component(query, QC_COMPONENT_VALUE, name, uint32_t(std::strlen(name)));
    qc_input_string_append_component(query, QC_COMPONENT_VALUE, type_text, type_length);
    qc_input_string_append_component(query, QC_COMPONENT_VALUE, size_text, size_length);
  }
  // Copies the accumulated items without clearing them, so several queries with different sizes or
  // output types can be built from one set of appends.
  query->append(QC_component_data->bytes(), data_length);
  return query;
}
