// The channel-value text file of the export page: the row store's rows in
// chronological order, each line holding the columns the image/export
// record marks (index, time in one of three forms, channels), separated by
// tabs.
#pragma once

#include <cstdint>

class HK_Backstore_Row_Store;
class KOF_String;
class ZDAQ_DAQ_Graph_Image_Output_Preferences;

// Time export forms.
inline constexpr uint32_t ACQR_TIME_EXPORT_SECONDS = 1;
inline constexpr uint32_t ACQR_TIME_EXPORT_FROM_FIRST_ROW = 2;
inline constexpr uint32_t ACQR_TIME_EXPORT_DATE = 3;
extern const char *const ACQR_EXPORT_WRITE_FAILURE;

// Replaces the text with the export of the store's rows, oldest first; the
// text is empty when the record marks no column at all.
void ACQR_make_channel_value_text(ZDAQ_DAQ_Graph_Image_Output_Preferences *record, HK_Backstore_Row_Store *store,
                                  KOF_String *text);
// Writes the export as the whole contents of the file at the path (a new
// file beside it, renamed into place); a failed write is one console line
// and answers 0.
uint8_t ACQR_write_channel_value_file(ZDAQ_DAQ_Graph_Image_Output_Preferences *record,
                                      HK_Backstore_Row_Store *store, KOF_String *path);
