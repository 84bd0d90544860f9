// The maker's addresses the online services name (support mail, download
// page, update service, online manual, forums, web login). Each is a user
// default of the suite so that a deployment sets its own; without one a
// neutral placeholder that reaches nobody is used. Also the escaping every
// text from outside gets where it enters a page.
#pragma once

#include <cstdint>

class KOF_String;

enum KOT_Online_Address : uint32_t {
  KOT_ADDRESS_SUPPORT_MAIL = 0,   // "KOT_support_address"
  KOT_ADDRESS_DOWNLOAD_PAGE = 1,  // "KOT_download_address"
  KOT_ADDRESS_UPDATE_SERVICE = 2, // "KOT_update_service_address": scheme and host
  KOT_ADDRESS_ONLINE_MANUAL = 3,  // "KOT_online_manual_address", ends in "/"
  KOT_ADDRESS_FORUMS = 4,         // "KOT_forums_address"
  KOT_ADDRESS_WEB_LOGIN = 5,      // "KOT_web_login_address"
  KOT_ADDRESS_COUNT = 6,
};

// The user-default key of an address and its placeholder.
const char *KOT_online_address_key(uint32_t which);
const char *KOT_online_address_default(uint32_t which);
// A new string (the caller's) with the address in force.
KOF_String *KOT_new_online_address(uint32_t which);
// The address a deployment set (the process's replacement, else the user
// default), as a new string; nil where none is set: a page then leaves
// out what would name it rather than show the placeholder.
KOF_String *KOT_new_set_online_address(uint32_t which);
// Replaces the address for this process (nil: back to the user default or
// the placeholder); tests and deployments use it.
void KOT_set_online_address(uint32_t which, KOF_String *value);

// Appends the text to `out` with "&", "<", ">", '"' and "'" as entities.
void KOT_append_html_escaped(KOF_String *out, const char *characters, uint32_t length);
// The HTML link "<a href="mailto:ADDRESS">ADDRESS</a>" and the link to the
// download page, escaped, appended to `out`.
void KOT_append_support_link(KOF_String *out);
void KOT_append_download_link(KOF_String *out);

// The service connection type and host of the update service address
// ("http://h" gives 4, "https://h" or a bare host 5).
uint32_t KOT_update_service_connection_type();
KOF_String *KOT_new_update_service_host();
