// A public graphic of any public class that writes each hit, hover and drag
// hook it receives, with its name, into a shared log ("a.hit a.hover ").
#pragma once

#include <string>

template <class Public_Base>
class ZQT_Hook_Logger : public Public_Base {
 public:
  std::string name;
  std::string *log = nullptr;
  void note(const char *hook) { *log += name + "." + hook + " "; }
  void retrieveHitParameters() override {
    note("retrieve");
    Public_Base::retrieveHitParameters();
  }
  void performHit() override {
    note("hit");
    Public_Base::performHit();
  }
  void performUnhit() override {
    note("unhit");
    Public_Base::performUnhit();
  }
  void performHover() override {
    note("hover");
    Public_Base::performHover();
  }
  void performUnhover() override {
    note("unhover");
    Public_Base::performUnhover();
  }
  void performDragged() override {
    note("dragged");
    Public_Base::performDragged();
  }
};
