// What the arranger inspectors' source files share: the small helpers
// that make and read wide texts, reach a graphic and fill pop-ups. Read by
// the arranger inspectors' files only.
#pragma once

#include "editors/datagraphics/hke_arranger_editors.h"
#include "foundation/core/zq_ref.h"

#include <string>

class HK_Control_Item;
class HK_Data_Listing;
class HK_Popup_Button_Qualifier;
class HK_Table_Edit;
class KOF_Widestring;
class KOT_Graphic_Master;

inline constexpr uint32_t k_hke_arranger_no_column = 0xFFFFFFFFu;

// Edit types of a spreadsheet column.
inline constexpr uint32_t k_hke_arranger_text_column = 1;

ZQ_Ref<KOF_Widestring> hke_arranger_wide(const std::string &text);

std::string hke_arranger_text_of(KOF_Widestring *text);

KOT_Graphic_Master *hke_arranger_graphic_of(ZQ_Root *object);

void hke_arranger_set_popup_title(HK_Popup_Button_Qualifier *popup, const char *title);

HK_Control_Item *hke_arranger_add_item(HK_Popup_Button_Qualifier *popup, const std::string &title);

// A listing an inspector has just made for the edited object's graphic:
// it is given that graphic and the table, and takes its identifier from the
// graphic's document (the one a legend following it keeps in the archive).
void hke_arranger_bind_new_listing(HK_Data_Listing *listing, ZQ_Root *edited_object, HK_Table_Edit *table);
