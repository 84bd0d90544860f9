// The account operations documents use, backed by the server transfer and
// the page-view server connection; installed by the toolkit start-up
// (documents sit below this folder and reach it only through the seam).
#pragma once

#include <cstdint>

extern "C" void KOT_install_document_account_seam(int32_t mode);
