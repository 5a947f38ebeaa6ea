#include "forms/web/dialog_message_box.h"

#include <emscripten.h>

#include <string>
#include <utility>

// The dialog is part of the page (the module's `page.box` with its `boxTitle`, `boxPrompt` and
// `boxOk`); this fills in its texts and opens it modally, with the focus on OK so that Enter
// closes it. Closing it calls back into the module once.
using ClosedCallback = void (*)(void*);

// clang-format off
EM_JS(void, lapkor_open_box, (const char* title, const char* prompt, ClosedCallback closed,
                              void* box), {
    const page = Module["page"];
    page["boxTitle"].textContent = UTF8ToString(title);
    page["boxPrompt"].textContent = UTF8ToString(prompt);
    page["box"].addEventListener("close", () => wasmTable.get(closed)(box), {once: true});
    page["box"].showModal();
    page["boxOk"].focus();
});
// clang-format on

namespace forms::web {

DialogMessageBox::DialogMessageBox(std::function<void()> closed) : closed_(std::move(closed)) {}

void DialogMessageBox::show(std::string_view prompt, MessageBoxStyle /*style*/,
                            std::string_view title) {
    open_ = true;
    lapkor_open_box(std::string(title).c_str(), std::string(prompt).c_str(),
                    &DialogMessageBox::onClosed, this);
}

void DialogMessageBox::onClosed(void* box) {
    auto& self = *static_cast<DialogMessageBox*>(box);
    self.open_ = false;
    self.closed_();
}

}  // namespace forms::web
