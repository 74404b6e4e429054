#pragma once
// The base of everything on screen that the game names: full-screen views, dialogs and the
// battle top bar. Its name (the class name) identifies it in the entry reports.

#include <string>

#include "engine/core/Node.h"

class BaseView : public engine::Node {
  public:
    virtual std::string getViewName() const = 0;

    // Asks the running scene to show a toast; the text is only borrowed for the call.
    void showToast(const std::string& text);
};
