/*
 * Builds the shared key lists of the online records and fills their object fields from an archive.
 * Decoding goes through a temporary object, whose contents are copied into the field the record
 * already owns, so pointers to that field stay valid.
 */
#include "toolkit/online/internal/kot_record_coding.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/text/kof_date.h"

#include <cstring>
#include <vector>

KOF_String_List *KOT_record_key_table(const char *const *names, uint32_t count) {
  std::vector<KOF_C_String> records(count);
  for (uint32_t i = 0; i < count; ++i) records[i] = KOF_C_String{names[i], uint32_t(std::strlen(names[i]))};
  return KOF_string_list_from_records(records.data(), count);
}

void KOT_record_decode_into(KOF_Keyed_Coder *coder, KOF_String *key, ZQ_Root *field) {
  if (!coder || !field) return;
  uint32_t status = 0;
  // Decoded as a fresh object (nil in): the field keeps its identity and
  // takes the contents only when the archive held the field's own class.
  ZQ_Root *decoded = coder->KOF_decode_object_for_key_status(nullptr, key, &status);
  if (!decoded) return;
  ZQ_Class *cls = field->get_KOF_class();
  // Exact class equality is what makes the static casts below sound; an archived subclass is
  // skipped too. A field of some other type matches no branch and stays unchanged.
  if (decoded->get_KOF_class() == cls) {
    if (auto *s = dynamic_cast<KOF_String *>(field)) s->KOF_string_copy_from(static_cast<KOF_String *>(decoded));
    else if (auto *w = dynamic_cast<KOF_Widestring *>(field))
      w->KOF_widestring_copy_from(static_cast<KOF_Widestring *>(decoded));
    else if (auto *l = dynamic_cast<KOF_String_List *>(field))
      l->KOF_string_list_copy_from(static_cast<KOF_String_List *>(decoded));
    else if (auto *d = dynamic_cast<KOF_Date *>(field))
      d->KOF_assign_date(static_cast<KOF_Date *>(decoded));
  }
  // Released on a class mismatch as well, since the temporary belongs to this function.
  decoded->KOF_release();
}
