// The sample web book, made by code in the build: one page with a label, a
// filled shape and a toggle button (two rectangle faces, grey when off and
// green when on) whose click switches the face shown. Its page routes
// pointer events through the layers' public objects, so a click reaches
// the button wherever the book is opened (a window, a browser session).
#pragma once

#include <cstdint>

class HK_Graphic_Document;
class KOF_String;

// The label's text and the button's name.
inline constexpr const char *HK_SAMPLE_WEB_LABEL_TEXT = "Web sample page";
inline constexpr const char *HK_SAMPLE_WEB_BUTTON_NAME = "toggle_button";
// The button's frame on the page, points.
inline constexpr double HK_SAMPLE_WEB_BUTTON_X = 72, HK_SAMPLE_WEB_BUTTON_Y = 400;
inline constexpr double HK_SAMPLE_WEB_BUTTON_WIDTH = 160, HK_SAMPLE_WEB_BUTTON_HEIGHT = 60;

// Fills a new white-page document with the sample web page; nil when it
// cannot be made. The caller owns the document.
HK_Graphic_Document *HK_new_sample_web_document();
// Writes the book at the path (a ".zqibook" folder); 1 on success, 0 with a
// console report otherwise.
uint8_t HK_write_sample_web_book(KOF_String *path);
