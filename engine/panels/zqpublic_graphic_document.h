// The engine's public document and container view: programs that embed
// graphs load a book with ZQPUBLIC_GraphicDocument and take back its page
// view, or place a ZQPUBLIC_GraphicContainerView in an interface file that
// loads a named book into itself. Both decode the book as a graphic
// document and can export every leaf graphic of it.
#pragma once

#include "toolkit/model/public/zqpublic_state.h"

class HK_Graphic_Document;

// Document types a public document loads books as.
enum ZQPUBLIC_Document_Type : uint32_t {
  ZQPUBLIC_DOCUMENT_TYPE_PANEL = 6,         // no event objects of its own
  ZQPUBLIC_DOCUMENT_TYPE_SHARED_PANEL = 7,  // a selector manager of its own
  ZQPUBLIC_DOCUMENT_TYPE_CONTAINER = 8,     // the event objects of a document window
};

class ZQPUBLIC_GraphicDocument : public ZQPUBLIC_Document {
  ZQ_DECLARE_CLASS(ZQPUBLIC_GraphicDocument)
  // Loads the book at the path as a graphic document of the type; option 1
  // makes its page use event qualifiers. The page view, or nil: silently
  // for a missing path, with "Loading document from path: <main definition
  // file>\n" for a book that does not decode.
  ZQ_Root *KOTN_load_from_data_controller_type_option(KOF_String *data, ZQ_Root *controller, uint32_t type,
                                                     uint32_t option) override;
  // Hands every leaf graphic of the document to the facility's encoding
  // options (KOT_export_graphics:document:).
  virtual void export_();
  HK_Graphic_Document *get_HK_graphic_document();
};

class ZQPUBLIC_GraphicContainerView : public ZQPUBLIC_ContainerView {
  ZQ_DECLARE_CLASS(ZQPUBLIC_GraphicContainerView)
  // Loads the book at the path into the view (type 8, auxiliary); the page
  // view becomes the first subview, sized to the container (or the
  // container to the page when it is at most 1 point wide).
  virtual void KOTN_load_contents_from_path(KOF_String *path);
  void KOT_load_container_document(KOF_String *path) override;
  virtual void export_();
  HK_Graphic_Document *get_HK_graphic_document();
};

// Every leaf graphic under the document's root layer, handed to the shared
// user facility's encoding options as a definition.
void ZQPUBLIC_export_document_graphics(ZQ_Root *document);

extern "C" void ZQPUBLIC_graphic_document_class_setup(int32_t phase);
