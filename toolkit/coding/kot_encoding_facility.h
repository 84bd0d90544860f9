// What the encoding options ask of the user facility that owns them, as
// typed interfaces: the facility's type code (its kind: 1 local, 2 server
// side) and, inside the graphing application, the document manager that
// makes a new graphic document from definition text. The facility and the
// engine's graphic document manager take these on beside their bases.
#pragma once

#include <cstdint>

class KOF_String;
class ZQ_Root;

// A document manager that opens definition text as a new document.
class KOT_Definition_Document_Maker {
 public:
  // The new document, or nil. The base reports that it needs overloading.
  virtual ZQ_Root *HK_new_document_from_definition(KOF_String *definition);

 protected:
  virtual ~KOT_Definition_Document_Maker() = default;
};

class KOT_Encoding_Facility_Interface {
 public:
  // 1 local, 2 server side, others as the facility kinds; 0 unknown.
  virtual uint32_t get_KOT_type_code();
  // The graphic document manager, or nil when the facility has none.
  virtual KOT_Definition_Document_Maker *get_KOT_graphic_document_manager();

 protected:
  virtual ~KOT_Encoding_Facility_Interface() = default;
};
