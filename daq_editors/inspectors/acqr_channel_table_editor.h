// The "Data" page of a strip chart: the row store as a table, one time
// column and one column per channel, oldest row first; refreshed on request
// or with every acquisition update, the time shown as seconds, seconds
// from the first row or dates, and edits written back into the store.
#pragma once

#include "editors/framework/hke_editor_surrogate.h"
#include "engine/tables/hk_table_data_text.h"

#include <cstdint>

class ACQR_Graphic_Inspector;
class HK_Backstore_Row_Store;
class HK_Table_Data_Decoder;
class ZDAQ_DAQ_Preferences_Archive;

// Time forms of the first column.
inline constexpr uint32_t ACQR_TABLE_TIME_SECONDS = 1;
inline constexpr uint32_t ACQR_TABLE_TIME_FROM_FIRST_ROW = 2;
inline constexpr uint32_t ACQR_TABLE_TIME_DATE = 3;

class ACQR_Channel_Table_Editor : public HKE_Editor_Surrogate, public HK_Column_Type_Source_Interface {
  ZQ_DECLARE_CLASS(ACQR_Channel_Table_Editor)

 public:
  ACQR_Graphic_Inspector *host_inspector = nullptr;  // not owned
  ZDAQ_DAQ_Preferences_Archive *preferences_archive = nullptr;
  HK_Backstore_Row_Store *row_store = nullptr;
  ZQ_Root *channel_table = nullptr;
  HK_Table_Data_Decoder *table_data = nullptr;  // owned
  ZQ_Root *update_button = nullptr;
  ZQ_Root *is_continuous_button = nullptr;
  ZQ_Root *time_format_popup = nullptr;
  uint8_t is_continuous = 0;
  uint32_t time_format = ACQR_TABLE_TIME_SECONDS;

  HKE_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void HKE_bind_controls() override;
  // Binds the table control (its accessories, the table data, the column
  // titles), then the base.
  void HKE_update_controls() override;
  void KOT_update_controls() override;
  // The table control ends its cell editing first.
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  // The table text asks the element type of a column.
  uint32_t HK_column_type_for_index(uint32_t column) override;

  ACQR_Graphic_Inspector *get_ACQR_host_inspector() { return host_inspector; }
  void set_ACQR_host_inspector(ACQR_Graphic_Inspector *host) { host_inspector = host; }
  ZDAQ_DAQ_Preferences_Archive *get_ACQR_preferences_archive() { return preferences_archive; }
  void set_ACQR_preferences_archive(ZDAQ_DAQ_Preferences_Archive *archive) { preferences_archive = archive; }
  HK_Backstore_Row_Store *get_ACQR_row_store() { return row_store; }
  void set_ACQR_row_store(HK_Backstore_Row_Store *store) { row_store = store; }
  HK_Table_Data_Decoder *get_ACQR_table_data() { return table_data; }

  virtual void ACQR_bind_host(ZQ_Root *host);
  // The row store copied into the table, oldest row first.
  virtual void ACQR_load_table();
  // The table written back into the row store in its order.
  virtual void ACQR_write_back_table();
  virtual void ACQR_table_changed(ZQ_Root *sender);
  virtual void ACQR_update_table(ZQ_Root *sender);
  virtual void ACQR_continuous_changed(ZQ_Root *sender);
  virtual void ACQR_time_format_chosen(ZQ_Root *sender);
  virtual void ACQR_acquisition_did_update();
  // The table control's file transfer imports or exports delimited text.
  virtual void ACQR_import_table(ZQ_Root *sender);
  virtual void ACQR_export_table(ZQ_Root *sender);
  virtual void ACQR_begin_change();
  virtual void ACQR_end_change();
  // The element type of a table column: a date for the time column while
  // dates are shown, else a number.
  virtual uint32_t ACQR_element_type_of_column(uint32_t column);
  // The table control's accessories, data, text delegate and titles.
  virtual void ACQR_bind_table();
  // The table control rereads its data and redraws.
  virtual void ACQR_show_table();

 protected:
  ~ACQR_Channel_Table_Editor() override;
};

extern "C" void ACQR_channel_table_editor_class_setup(int32_t mode);
