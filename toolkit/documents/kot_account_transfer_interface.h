// The account transfer of the online folder, which sits above the
// documents: a table of operations the toolkit start-up sets, through which
// documents, their holders and the document manager start, bind and end
// their transfers to the account server.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_File_Service;

struct KOT_Account_Transfer_Seam {
  // A new transfer object (one reference for the caller).
  ZQ_Root *(*new_transfer)();
  // A new server connection (one reference for the caller).
  KOF_File_Service *(*new_connection)();
  uint8_t (*is_active)(ZQ_Root *transfer);
  void (*set_active)(ZQ_Root *transfer, uint8_t active);
  uint8_t (*needs_full_write)(ZQ_Root *transfer);
  void (*set_needs_full_write)(ZQ_Root *transfer, uint8_t needs);
  // Copies the book-path length into the connection.
  void (*set_root_length)(KOF_File_Service *connection, uint32_t length);
  void (*set_connection_mode)(KOF_File_Service *connection, uint32_t mode);
  void (*bind)(ZQ_Root *transfer, KOF_File_Service *connection, uint32_t mode, ZQ_Root *facility);
  void (*end)(ZQ_Root *transfer);
  // A book written whole through the connection: the server stages the
  // save (1 when it may go on), then puts it in place (commit 1: 1 when
  // done) or drops it (commit 0).
  uint8_t (*begin_book_save)(KOF_File_Service *connection);
  uint8_t (*end_book_save)(KOF_File_Service *connection, uint8_t commit);
};
// The table in use, or nil before start-up set it.
const KOT_Account_Transfer_Seam *KOT_account_transfer_seam();
void KOT_set_account_transfer_seam(const KOT_Account_Transfer_Seam *seam);
