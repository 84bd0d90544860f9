/*
 * Turns class and selector names into foundation strings and finds classes and selectors from the
 * names that strings hold. The assign functions fill a string the caller supplies, the name-string
 * functions make a new one, and the look-ups first pass the text through name_of, which gives them
 * a terminated copy.
 */
#include "foundation/core/kof_names.h"

#include "foundation/collections/kof_string.h"

#include <cstring>
#include <string>

extern "C" void KOF_assign_class_name(KOF_String *text, const ZQ_Class *cls) {
  if (!text) return;
  if (!cls || !cls->name) return text->KOF_remove_all_elements();
  // Measured without the terminator, so the string's length counts the name's characters alone.
  text->KOF_copy_characters_length(cls->name, uint32_t(std::strlen(cls->name)));
}

extern "C" void KOF_assign_selector_name(KOF_String *text, ZQ_Selector selector) {
  if (!text) return;
  if (!selector || !selector->name) return text->KOF_remove_all_elements();
  text->KOF_copy_characters_length(selector->name, selector->length);
}

extern "C" KOF_String *KOF_class_name_string(const ZQ_Class *cls) {
  if (!cls || !cls->name) return nullptr;
  auto *name = (new KOF_String)
                   ->KOF_init_with_characters_length(const_cast<char *>(cls->name),
                                                     uint32_t(std::strlen(cls->name)));
  // The caller does not own the result and must retain it to keep it past the scope.
  name->KOF_autorelease();
  return name;
}

extern "C" KOF_String *KOF_selector_name_string(ZQ_Selector selector) {
  if (!selector || !selector->name) return nullptr;
  auto *name = (new KOF_String)
                   ->KOF_init_with_characters_length(const_cast<char *>(selector->name),
                                                     selector->length);
  name->KOF_autorelease();
  return name;
}

namespace {
// The name held by the string, or no name when it holds a zero (which the
// look-ups by C text would cut short).
bool name_of(const KOF_String *text, std::string &name) {
  if (!text || (text->length && !text->characters)) return false;
  // The five characters a, b, zero, c, d would otherwise be looked up as "ab" and could match the
  // wrong name.
  if (text->length && std::memchr(text->characters, 0, text->length)) return false;
  // A string of length 0 may have a null pointer here, so an empty literal stands in for it.
  name.assign(text->characters ? text->characters : "", text->length);
  return true;
}
}  // namespace

extern "C" ZQ_Class *KOF_class_from_string(KOF_String *text) {
  std::string name;
  return name_of(text, name) ? KOF_class_from_name(name.c_str()) : nullptr;
}

extern "C" ZQ_Selector KOF_selector_from_string(KOF_String *text) {
  std::string name;
  return name_of(text, name) ? KOF_selector_from_name(name.c_str()) : nullptr;
}
