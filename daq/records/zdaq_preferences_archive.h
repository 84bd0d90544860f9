// The container of every acquisition setting: one record of each kind,
// archived inside each strip-chart document and, per user, in the default
// file "default.sampliq" under the run root's Library folder. It makes the
// acquisition device for a source and applies edited records under the
// source lock while an acquisition runs.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;
class KOF_String_List;
class ZDAQ_DAQ_Preference_Record;
class ZDAQ_DAQ_Main_Preferences;
class ZDAQ_DAQ_Channel_Mapping_Preferences;
class ZDAQ_DAQ_Channel_Derivation_Preferences;
class ZDAQ_DAQ_Output_Preferences;
class ZDAQ_DAQ_Unit_Device_Attributes;
class ZDAQ_DAQ_Meta_Device_Attributes;
class ZDAQ_DAQ_Server_Device_Attributes;
class ZDAQ_DAQ_Signal_Generator_Attributes;
class ZDAQ_DAQ_Signal_Output_Preferences;
class ZDAQ_DAQ_Spectrum_Output_Preferences;
class ZDAQ_DAQ_Graph_Image_Output_Preferences;

// The version written into every archive; archives at or below the
// lowest accepted version are replaced by defaults.
inline constexpr uint32_t ZDAQ_ARCHIVE_VERSION = 9009001;
inline constexpr uint32_t ZDAQ_ARCHIVE_LOWEST_REFUSED_VERSION = 9009000;

class ZDAQ_DAQ_Preferences_Archive : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Preferences_Archive)

 public:
  uint32_t change_count = 0;
  ZDAQ_DAQ_Main_Preferences *main_preferences = nullptr;
  ZDAQ_DAQ_Channel_Mapping_Preferences *mapping_preferences = nullptr;
  ZDAQ_DAQ_Channel_Derivation_Preferences *derivation_preferences = nullptr;
  ZDAQ_DAQ_Output_Preferences *output_preferences = nullptr;
  ZDAQ_DAQ_Unit_Device_Attributes *unit_device_attributes = nullptr;
  ZDAQ_DAQ_Meta_Device_Attributes *meta_device_attributes = nullptr;
  ZDAQ_DAQ_Server_Device_Attributes *server_device_attributes = nullptr;
  ZDAQ_DAQ_Signal_Generator_Attributes *signal_generator_attributes = nullptr;
  ZDAQ_DAQ_Signal_Output_Preferences *signal_output_preferences = nullptr;
  ZDAQ_DAQ_Spectrum_Output_Preferences *spectrum_output_preferences = nullptr;
  ZDAQ_DAQ_Graph_Image_Output_Preferences *image_output_preferences = nullptr;
  // The data controller of the document using the archive (not owned).
  ZQ_Root *data_controller = nullptr;
  uint32_t archive_version = 0;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Preferences_Archive *KOF_init() override;
  // Each of the eleven records, owned by the archive, at its defaults;
  // the meta record with four unit device sub-records.
  virtual void ZDAQ_make_default_records();
  virtual void ZDAQ_update_derived_values();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // Reads the version and each record into the archive's own records;
  // only a record of the key's class is taken.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  // Plain initialiser, default records, decode.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;

  // Writes the archive to the default file through a temporary file in
  // the same folder and a rename, so a failed write leaves the old file
  // whole. YES when written; a failure is reported with the path.
  virtual uint8_t ZDAQ_write_default_file();
  virtual uint8_t ZDAQ_write_to_path(KOF_String *path);
  virtual void ZDAQ_note_change();
  virtual void ZDAQ_write_if_changed();
  // A new device for the source made by the record of the main record's
  // device type (1 to 4); nil for any other type.
  virtual ZQ_Root *ZDAQ_device_for_source(ZQ_Root *source);
  // Copies the record under the source lock of the data controller's
  // source and marks the settings changed.
  virtual void ZDAQ_apply_record_from(ZDAQ_DAQ_Preference_Record *record, ZDAQ_DAQ_Preference_Record *edited);
  // The same for device attribute records: the lock and the mark only
  // when the record is the one the current device type uses.
  virtual void ZDAQ_apply_device_record_from(ZDAQ_DAQ_Preference_Record *record,
                                             ZDAQ_DAQ_Preference_Record *edited);

  // Class operations. The default file's path: the run root's Library
  // folder, then "ZQI", "Sampliq", "default.sampliq" (a setting may move
  // it; nil restores the default).
  static KOF_String *ZDAQ_new_default_file_path();
  static void set_ZDAQ_default_file_path(KOF_String *path);
  // One cached archive per path (the default file's included).
  static ZDAQ_DAQ_Preferences_Archive *ZDAQ_shared_default_archive();
  static ZDAQ_DAQ_Preferences_Archive *ZDAQ_archive_at_path(KOF_String *path);
  // Forgets the cached archives (for the owners' start-up and checks).
  static void ZDAQ_clear_archive_cache();
  // The default file read, else a new default archive (+1).
  static ZDAQ_DAQ_Preferences_Archive *ZDAQ_default_archive();
  // The file read when it exists, else nil (+1).
  static ZDAQ_DAQ_Preferences_Archive *ZDAQ_archive_from_file(KOF_String *path);
  // Decodes the file (into the archive when given), checks version and
  // class; a failed check reports and answers a new default archive (+1).
  static ZDAQ_DAQ_Preferences_Archive *ZDAQ_read_archive_from_file(ZDAQ_DAQ_Preferences_Archive *archive,
                                                                   KOF_String *path);
  // A new archive with default records and derived values (+1).
  static ZDAQ_DAQ_Preferences_Archive *ZDAQ_new_default_archive();

  uint32_t get_ZDAQ_change_count() const { return change_count; }
  void set_ZDAQ_change_count(uint32_t value) { change_count = value; }
  uint32_t get_ZDAQ_archive_version() const { return archive_version; }
  void set_ZDAQ_archive_version(uint32_t value) { archive_version = value; }
  ZQ_Root *get_ZDAQ_data_controller() const { return data_controller; }
  void set_ZDAQ_data_controller(ZQ_Root *controller) { data_controller = controller; }
  ZDAQ_DAQ_Main_Preferences *get_ZDAQ_main_preferences() const { return main_preferences; }
  void set_ZDAQ_main_preferences(ZDAQ_DAQ_Main_Preferences *record);
  ZDAQ_DAQ_Channel_Mapping_Preferences *get_ZDAQ_mapping_preferences() const { return mapping_preferences; }
  void set_ZDAQ_mapping_preferences(ZDAQ_DAQ_Channel_Mapping_Preferences *record);
  ZDAQ_DAQ_Channel_Derivation_Preferences *get_ZDAQ_derivation_preferences() const { return derivation_preferences; }
  void set_ZDAQ_derivation_preferences(ZDAQ_DAQ_Channel_Derivation_Preferences *record);
  ZDAQ_DAQ_Output_Preferences *get_ZDAQ_output_preferences() const { return output_preferences; }
  void set_ZDAQ_output_preferences(ZDAQ_DAQ_Output_Preferences *record);
  ZDAQ_DAQ_Unit_Device_Attributes *get_ZDAQ_unit_device_attributes() const { return unit_device_attributes; }
  void set_ZDAQ_unit_device_attributes(ZDAQ_DAQ_Unit_Device_Attributes *record);
  ZDAQ_DAQ_Meta_Device_Attributes *get_ZDAQ_meta_device_attributes() const { return meta_device_attributes; }
  void set_ZDAQ_meta_device_attributes(ZDAQ_DAQ_Meta_Device_Attributes *record);
  ZDAQ_DAQ_Server_Device_Attributes *get_ZDAQ_server_device_attributes() const { return server_device_attributes; }
  void set_ZDAQ_server_device_attributes(ZDAQ_DAQ_Server_Device_Attributes *record);
  ZDAQ_DAQ_Signal_Generator_Attributes *get_ZDAQ_signal_generator_attributes() const {
    return signal_generator_attributes;
  }
  void set_ZDAQ_signal_generator_attributes(ZDAQ_DAQ_Signal_Generator_Attributes *record);
  ZDAQ_DAQ_Signal_Output_Preferences *get_ZDAQ_signal_output_preferences() const { return signal_output_preferences; }
  void set_ZDAQ_signal_output_preferences(ZDAQ_DAQ_Signal_Output_Preferences *record);
  ZDAQ_DAQ_Spectrum_Output_Preferences *get_ZDAQ_spectrum_output_preferences() const {
    return spectrum_output_preferences;
  }
  void set_ZDAQ_spectrum_output_preferences(ZDAQ_DAQ_Spectrum_Output_Preferences *record);
  ZDAQ_DAQ_Graph_Image_Output_Preferences *get_ZDAQ_image_output_preferences() const {
    return image_output_preferences;
  }
  void set_ZDAQ_image_output_preferences(ZDAQ_DAQ_Graph_Image_Output_Preferences *record);

 protected:
  ~ZDAQ_DAQ_Preferences_Archive() override;
};

void ZDAQ_preferences_archive_class_setup(int32_t mode);
