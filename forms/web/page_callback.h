// The one shape of a call from the page's JavaScript back into the module, made through
// lapkorCall (library_page_callback.js): `context` is the object the call was set up for, `value`
// what the page hands over with it (0 where it has nothing), and the answer means something
// only where the caller says so.
#pragma once

namespace forms::web {

using PageCallback = int (*)(void* context, int value);

}  // namespace forms::web
