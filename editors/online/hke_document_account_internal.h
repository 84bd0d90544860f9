// What the account inspector's source files share: the name lists the
// inspector keeps, text conversions, the login and encoding of the
// facility, and the transfer helpers of the document operations. Read by
// the account inspector's files only.
#pragma once

#include "editors/online/hke_document_account.h"
#include "toolkit/coding/kot_dictionary_coder.h"

#include <cstdint>
#include <string>
#include <vector>

class KOF_String;
class KOF_Widestring;
class KOF_Widestring_List;
class KOT_Document;
class KOT_Login_State;
class KOT_Page_View_Server_Connection;

// The names (all and filtered) of the local and remote stores, and what the
// tables show.
struct HKE_Graphic_View_Account_Editor::Lists {
  std::vector<std::u32string> local, remote, filtered_local, filtered_remote;
  KOF_Widestring_List *shown_local = nullptr;   // owned: what the tables show
  KOF_Widestring_List *shown_remote = nullptr;  // owned
  int32_t selected_local = -1;
  int32_t selected_remote = -1;
  std::u32string current_name;
};

// Text conversions.
std::u32string account_u32_of(const KOF_Widestring *text);

std::string account_utf8_of(const std::u32string &text);

KOF_Widestring *account_new_widestring(const char32_t *text);

KOF_Widestring *account_new_widestring(const std::u32string &text);

std::u32string account_u32_from_utf8(const std::string &text);

std::string account_text(const KOF_String *s);

void account_set(KOF_String *target, const std::string &text);
// The column title a name table shows.
void account_set_table_title(HKE_Saved_Document_Files_Table *table, const char *utf8);

KOF_String *account_string(const char *text);

double account_now();

KOT_Encoding_Options_Record account_options(ZQ_Root *facility);

KOT_Login_State *account_application_login(ZQ_Root *facility);

// Who a transfer binds with: the application companion (whose edit object
// is the login), else the document's own facility.
ZQ_Root *account_binding_facility(ZQ_Root *facility, KOT_Document *document);

void account_process_events(ZQ_Root *facility, ZQ_Root *document, uint32_t phase);

// A button's title while its operation runs (and disabled when asked).
void account_button_busy(ZQ_Root *control, const char32_t *title, bool disable);

// Sends the built request and answers the reply (empty on failure).
std::string account_exchange(KOT_Page_View_Server_Connection *connection);
