/*
 * Opens the box through the page's JavaScript, which reports the closing to onClosed() with the
 * object's own pointer as context.
 */
#include "forms/web/dialog_message_box.h"

#include <string>
#include <utility>

#include "forms/web/page_callback.h"

// In library_dialog_message_box.js.
extern "C" void lapkor_open_box(const char* title, const char* prompt,
                                forms::web::PageCallback closed, void* box);

namespace forms::web {

DialogMessageBox::DialogMessageBox(std::function<void()> closed) : closed_(std::move(closed)) {}

void DialogMessageBox::show(std::string_view prompt, MessageBoxStyle /*style*/,
                            std::string_view title) {
    open_ = true;
    // Both strings are temporaries, gone once this call returns, while the box stays open.
    lapkor_open_box(std::string(title).c_str(), std::string(prompt).c_str(),
                    &DialogMessageBox::onClosed, this);
}

int DialogMessageBox::onClosed(void* box, int) {
    auto& self = *static_cast<DialogMessageBox*>(box);
    // Cleared first, so isOpen() is already false inside closed_.
    self.open_ = false;
    self.closed_();
    return 0;
}

}  // namespace forms::web
