#include "toolkit/documents/kot_account_transfer_interface.h"

#include <atomic>

namespace {
std::atomic<const KOT_Account_Transfer_Seam *> account_seam{nullptr};
}  // namespace

const KOT_Account_Transfer_Seam *KOT_account_transfer_seam() { return account_seam.load(); }
void KOT_set_account_transfer_seam(const KOT_Account_Transfer_Seam *seam) { account_seam.store(seam); }
