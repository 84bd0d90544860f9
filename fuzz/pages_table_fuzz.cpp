// Drives the page inspector's pages table with arbitrary bytes over a
// saved three-page book in a temporary folder: page modes, inserts,
// removals, emptying, exchanges and title edits at any row. After every
// operation the book's page folders must agree with the page records: no
// set-aside folder is left and no folder lies beyond the last page.
#include "editors/view/hke_pages_table.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Compares the folder names directly inside the book with the last page number. With last_page 3,
// "page3.page" passes and "page4.page" fails. Names of another form are passed over, and a page
// without a folder is not reported. If the book cannot be opened the loop has no entries and the
// answer is true.
bool fuzz_pages_folders_agree(const std::string &book, uint32_t last_page) {
  std::error_code error;
  for (const auto &entry : std::filesystem::directory_iterator(book, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("page", 0) != 0) continue;
    // Must come before the suffix test, which would pass over a name such as "page2.page~" because
    // ".page" is not at its end.
    if (name.back() == '~') return false;
    const size_t dot = name.find(".page");
    if (dot == std::string::npos || dot + 5 != name.size()) continue;
    const uint32_t number = uint32_t(std::strtoul(name.c_str() + 4, nullptr, 10));
    if (number > last_page) return false;
  }
  return true;
}

}  // namespace

// Each input gets its own folder and book, and the run mode is put back at the end because later
// inputs share the process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 256) return 0;
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  char pattern[] = "/tmp/fuzz_pages_XXXXXX";
  if (!mkdtemp(pattern)) return 0;
  // Copied only after mkdtemp has replaced the X characters in pattern with the real name.
  const std::string folder = pattern, book = folder + "/pages.zqibook";
  {
    // The inner block releases the document and the table before the folder under them is removed.
    ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(100, 100));
    if (document) {
      document->set_KOTN_highest_page_number(3);
      for (uint32_t page = 0; page <= 3; ++page) document->KOTN_page_at(page);
      ZQ_Ref<KOF_String> path(KOF_new_string(book));
      document->KOTN_mark_all_pages_changed(0);
      document->KOTN_mark_changed();
      document->KOTN_write_document_to(path.get());
      ZQ_Ref<HKE_Pages_Table> table((new HKE_Pages_Table)->KOF_init());
      table->set_HKE_document(document.get());
      // Three bytes make one operation, at most 24 of them; one or two bytes left over are
      // ignored.
      for (size_t i = 0; i + 3 <= size && i < 3 * 24; i += 3) {
        const uint8_t op = data[i], a = data[i + 1], b = data[i + 2];
        table->set_HKE_page_mode(op >> 5);
        // Bit 0 belongs to the operation number too, so odd operations get 0xFFFFFFFF and even
        // ones a row from 0 to 7. For example, op 0x42 with a = 9 means page mode 2, operation 2
        // and first = 1. Rows past the last page are therefore common, and an exchange may name
        // the same row twice.
        const uint64_t first = (op & 1) ? 0xFFFFFFFFu : a % 8, second = b % 8;
        switch (op & 7) {
          case 0: table->HK_clear_element_at(1 + a % 3, first); break;
          case 1: table->HK_clear_row_at_index(1 + b % 3, uint32_t(first)); break;
          case 2: table->HK_exchange_element_at_with_element_at(first, second); break;
          case 3: {
            ZQ_Ref<KOF_String> text(KOF_new_string(std::string(reinterpret_cast<const char *>(data + i), 3)));
            table->HK_decode_string_into_element_at(text.get(), first);
            break;
          }
          case 4: table->HK_clear_data(1 + a % 3); break;
          case 5: table->HK_clear_column_at_index(1 + a % 3, b % 2); break;
          default: {
            // c_str() ends the text at the first zero byte. The op byte is never zero in this
            // case, so at least one byte remains.
            ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(std::string(reinterpret_cast<const char *>(data + i), 3).c_str()));
            table->HK_replace_element_at_with_string(first, text.get());
            break;
          }
        }
        // The highest page number is read anew each time, since the operation may have changed it.
        if (!fuzz_pages_folders_agree(book, document->get_KOTN_highest_page_number())) std::abort();
      }
      // Detaches the table while the document is still alive.
      table->set_HKE_document(nullptr);
    }
  }
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  KOT_set_run_mode(saved_mode);
  return 0;
}
