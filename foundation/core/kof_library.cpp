#include "foundation/core/kof_library.h"

// Each module's set-up entry, declared here so that the start-up function
// does not pull in every header of the library.
extern "C" {
void KOF_collection_class_setup(int32_t);
void KOF_bytes_class_setup(int32_t);
void KOF_string_class_setup(int32_t);
void KOF_widestring_class_setup(int32_t);
void KOF_unsigned_array_class_setup(int32_t);
void KOF_int_array_class_setup(int32_t);
void KOF_double_array_class_setup(int32_t);
void KOF_float_array_class_setup(int32_t);
void KOF_object_array_class_setup(int32_t);
void KOF_pointer_array_class_setup(int32_t);
void KOF_string_list_class_setup(int32_t);
void KOF_widestring_list_class_setup(int32_t);
void KOF_bytes_list_class_setup(int32_t);
void KOF_string_index_class_setup(int32_t);
void KOF_name_table_class_setup(int32_t);
void KOF_stream_class_setup(int32_t);
void KOF_console_class_setup(int32_t);
void KOF_diagnostics_console_class_setup(int32_t);
void KOF_console_listener_class_setup(int32_t);
void KOF_string_stream_class_setup(int32_t);
void KOF_widestring_stream_class_setup(int32_t);
void KOF_binary_string_stream_class_setup(int32_t);
void KOF_file_stream_class_setup(int32_t);
void KOF_binary_file_stream_class_setup(int32_t);
void KOF_object_pool_class_setup(int32_t);
void KOF_thread_class_setup(int32_t);
void KOF_keyed_coder_class_setup(int32_t);
void KOF_compression_class_setup(int32_t);
void KOF_file_class_setup(int32_t);
void KOF_file_service_class_setup(int32_t);
void KOF_directory_service_class_setup(int32_t);
void KOF_number_text_class_setup(int32_t);
void KOF_number_formatter_class_setup(int32_t);
void KOF_date_class_setup(int32_t);
void KOF_date_text_converter_class_setup(int32_t);
void KOF_units_class_setup(int32_t);
void KOF_widestring_encoder_class_setup(int32_t);
void KOF_widestring_decoder_class_setup(int32_t);
void KOF_user_defaults_class_setup(int32_t);
void KOF_domain_defaults_class_setup(int32_t);
void KOF_preferences_class_setup(int32_t);
void KOF_preferences_spare_setup(int32_t);
void KOF_resource_directory_class_setup(int32_t);
void KOF_object_registry_class_setup(int32_t);
}

namespace {

using Setup = void (*)(int32_t);

// Each entry touches only its own module's data, so the order does not
// change the result.
const Setup k_setups[] = {
    KOF_root_class_setup,
    KOF_index_record_class_setup,
    KOF_collection_class_setup,
    KOF_bytes_class_setup,
    KOF_string_class_setup,
    KOF_widestring_class_setup,
    KOF_unsigned_array_class_setup,
    KOF_int_array_class_setup,
    KOF_double_array_class_setup,
    KOF_float_array_class_setup,
    KOF_object_array_class_setup,
    KOF_pointer_array_class_setup,
    KOF_string_list_class_setup,
    KOF_widestring_list_class_setup,
    KOF_bytes_list_class_setup,
    KOF_string_index_class_setup,
    KOF_name_table_class_setup,
    KOF_stream_class_setup,
    KOF_console_class_setup,
    KOF_diagnostics_console_class_setup,
    KOF_console_listener_class_setup,
    KOF_string_stream_class_setup,
    KOF_widestring_stream_class_setup,
    KOF_binary_string_stream_class_setup,
    KOF_file_stream_class_setup,
    KOF_binary_file_stream_class_setup,
    KOF_object_pool_class_setup,
    KOF_thread_class_setup,
    KOF_keyed_coder_class_setup,
    KOF_compression_class_setup,
    KOF_file_class_setup,
    KOF_file_service_class_setup,
    KOF_directory_service_class_setup,
    KOF_number_text_class_setup,
    KOF_number_formatter_class_setup,
    KOF_date_class_setup,
    KOF_date_text_converter_class_setup,
    KOF_units_class_setup,
    KOF_widestring_encoder_class_setup,
    KOF_widestring_decoder_class_setup,
    KOF_user_defaults_class_setup,
    KOF_domain_defaults_class_setup,
    KOF_preferences_class_setup,
    KOF_preferences_spare_setup,
    KOF_resource_directory_class_setup,
    KOF_object_registry_class_setup,
};

}  // namespace

extern "C" void KOF_root_class_setup(int32_t) {}
extern "C" void KOF_index_record_class_setup(int32_t) {}

extern "C" void KOF_initialize_library(int32_t mode) {
  if (mode != 1) return;
  for (Setup setup : k_setups) setup(mode);
}
