// The message box as the page's modal <dialog>. A page cannot wait inside a handler, so the box
// opens and show() returns at once, with OK its only button; whoever started the play holds the
// timers and the keys until the player closes it.
#pragma once

#include <functional>

#include "forms/services.h"

namespace forms::web {

class DialogMessageBox final : public MessageBox {
  public:
    // `closed` runs when the player closes the box, with OK, Enter or Escape.
    explicit DialogMessageBox(std::function<void()> closed);
    DialogMessageBox(const DialogMessageBox&) = delete;
    DialogMessageBox& operator=(const DialogMessageBox&) = delete;

    void show(std::string_view prompt, MessageBoxStyle style, std::string_view title) override;
    bool isOpen() const { return open_; }

  private:
    // A PageCallback: the player has closed the box.
    static int onClosed(void* box, int);

    std::function<void()> closed_;
    bool open_ = false;
};

}  // namespace forms::web
