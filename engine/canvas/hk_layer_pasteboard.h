// What a layer puts on a pasteboard and takes from one: the copied
// selection is written once as the private definition archive; plain text,
// PDF, TIFF, JPEG and PNG are promised and rendered only when a reader asks.
// The provider object stands between the copy service and the layer's edit
// part, so that a service never asks an edit part that is gone. Graphics
// read from a pasteboard or from definition text come from outside: they
// are decoded with the closed class list only, and the root must be a
// graphic list.
#pragma once

#include "toolkit/coding/kot_copy_service.h"

class HK_Graphic_List;
class HK_Layer_Edit;
class KOF_Object_Array;
class KOF_String;
class KOT_Graphic_Master;

// Read statuses a paste adds to the copy service's.
enum HK_Paste_Read_Status : uint32_t {
  HK_PASTE_READ_NOT_A_LIST = 12,    // the data did not decode to a graphic list
  HK_PASTE_READ_NO_GRAPHICS = 13,   // it decoded to no graphics
};

// The image type of the document manager's representation helper, which
// chooses what is promised beside the definition.
enum HK_Paste_Image_Type : int32_t {
  HK_PASTE_IMAGE_TEXT_ONLY = 1,
  HK_PASTE_IMAGE_PDF = 101,
  HK_PASTE_IMAGE_TIFF = 204,
  HK_PASTE_IMAGE_JPEG = 205,
  HK_PASTE_IMAGE_PNG = 206,
};

class HK_Layer_Pasteboard_Provider : public KOT_Copy_Service_Provider {
  ZQ_DECLARE_CLASS(HK_Layer_Pasteboard_Provider)

  HK_Layer_Edit *layer_edit = nullptr;     // not retained; the owner
  KOF_Object_Array *services = nullptr;    // retained: the services offered to

  HK_Layer_Pasteboard_Provider *init_HK_with_layer_edit(HK_Layer_Edit *edit);
  // Notes a service this provider was offered to.
  void HK_note_service(KOT_Copy_Service *service);
  // Every noted service stops asking this provider; the edit part is forgotten.
  void HK_detach();

  void KOT_copy_service_lost_ownership(KOT_Copy_Service *service) override;
  void KOT_provide_data_of_type_for_copy_service(uint32_t type_index, KOT_Copy_Service *service) override;

 protected:
  ~HK_Layer_Pasteboard_Provider() override;
};

// Graphics from archive bytes (text or binary) that came from outside: only
// classes of the decodable list are made, the root must be a graphic list
// and each element a graphic. A new list the caller owns (its graphics hold
// one reference each) or nil; `status` (may be nil) gets 0, or
// HK_PASTE_READ_NOT_A_LIST / HK_PASTE_READ_NO_GRAPHICS.
HK_Graphic_List *HK_decode_outside_graphics(KOF_String *data, ZQ_Root *document, KOT_Graphic_Master *parent,
                                            uint32_t *status);

extern "C" void HK_layer_pasteboard_class_setup(int32_t mode);
