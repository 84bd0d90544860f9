// The archive of a graphic's public object: a binary dictionary archive,
// kept as a byte array under the script part's public_object_data key.
// Its decoding makes only classes of the public-object family: the class
// an archive names must be one of the public classes scripts may name and
// a kind of the family's root class (the public face of one graphic);
// anything else decodes nothing. An object outside the family is not
// archived at all.
#pragma once

#include "toolkit/coding/kot_binary_dictionary_coder.h"

class KOF_Bytes;

class KOT_Public_Object_Coder : public KOT_Binary_Dictionary_Coder {
  ZQ_DECLARE_CLASS(KOT_Public_Object_Coder)

  // The family's root class decoded objects must be kinds of.
  ZQ_Class *family = nullptr;

  // A level-0 coder for the family (nil: the current family root), with
  // the decoding owner.
  static KOT_Public_Object_Coder *KOT_new_coder_for_family_owner(ZQ_Class *family, ZQ_Root *owner);
  // The family root: the one set, else the class named "ZQPUBLIC_State"
  // once it is loaded; nil while there is none (nothing is then archived
  // or decoded).
  static ZQ_Class *KOT_public_object_family();
  // Sets the family root (nil returns to the class named above).
  static void KOT_set_public_object_family(ZQ_Class *root);
  // Whether the class belongs to the family: a kind of the root that is a
  // listed public class or is named in the public classes' own prefix
  // ("ZQPUBLIC_").
  static uint8_t KOT_class_is_in_family(ZQ_Class *cls, ZQ_Class *root);

  // A new byte array (the caller's) holding the object's archive; nil for
  // an object outside the family.
  static KOF_Bytes *KOT_new_archive_of_object(ZQ_Root *object);
  // A new object (the caller's) decoded from the bytes; nil when they hold
  // no object of the family.
  static ZQ_Root *KOT_new_object_from_archive_owner(KOF_Bytes *archive, ZQ_Root *owner);
  // The same for another family (a view's public objects); nil family: the
  // graphics' family.
  static KOF_Bytes *KOT_new_archive_of_object_family(ZQ_Root *object, ZQ_Class *family);
  static ZQ_Root *KOT_new_object_from_archive_owner_family(KOF_Bytes *archive, ZQ_Root *owner, ZQ_Class *family);

  ZQ_Root *KOT_decode_root_object_from_lists(ZQ_Root *object) override;
};
