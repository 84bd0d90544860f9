// What the table inspector's source files share: the small helpers that
// read fields and pop-ups, parse cells and reach the edited table. Read by
// the table inspector's files only.
#pragma once

#include "editors/datagraphics/hke_table_editor.h"

#include <string>

class HK_Popup_Button_Qualifier;
class KOF_Object_Array;
class KOF_Widestring;
class KOF_Widestring_List;
class KOI_Text_Field;
class KOT_Coded_Value_Record;

inline const double k_hke_table_red[3] = {1, 0, 0};

inline const double k_hke_table_black[3] = {0, 0, 0};

KOI_Text_Field *hke_table_field(ZQ_Root *control);

HK_Popup_Button_Qualifier *hke_table_popup(ZQ_Root *control);

void hke_table_enable(ZQ_Root *control, bool enabled);

void hke_table_show_text(ZQ_Root *control, const std::string &text);

std::string hke_table_field_text(ZQ_Root *control);

// Sets a pop-up's items from the titles (enabled).
void hke_table_add_item(HK_Popup_Button_Qualifier *popup, const std::string &title, bool enabled = true);

void hke_table_set_wide(KOF_Widestring **slot, const char *text);

// The chosen item after a pull-down's title: -1 without one.
int32_t hke_table_pulled_item(ZQ_Root *control);

KOF_Widestring_List *hke_table_cells(KOF_Object_Array *lists, uint32_t column);

std::string hke_table_utf8(KOF_Widestring *text);

void hke_table_set_record_texts(KOT_Coded_Value_Record *record, const char *formula, const char *prefix,
                                const char *suffix);

std::string hke_table_unsigned_text(uint64_t value);
