// The escaper a drawing context carries for the texts it writes into
// markup: labels escape their text with the context's. The drawing layer
// declares it; the page writers above it fill it in (HK_HTML_Text_Escaper
// and HK_Markup_Text_Escaper, engine/pagewriter). Every escaper turns wide
// strings into UTF-8 first, so the interface is a wide-string encoder; a
// class that takes it on provides the escaping (the base reports that it
// needs overloading).
#pragma once

#include "foundation/streams/kof_widestring_coders.h"

class KOF_String;

class HK_Text_Escaper_Interface : public KOF_Widestring_Encoder {
  ZQ_DECLARE_CLASS(HK_Text_Escaper_Interface)
  // Appends the escaped form of `text` to `output`.
  virtual void HK_append_escaped_text_to(KOF_String *text, KOF_String *output);
};
