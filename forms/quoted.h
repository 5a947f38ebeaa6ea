// A word of a script, quoted for an error message that goes to a terminal: whatever the script
// holds, the message can neither move the cursor, change colours nor fill the screen.
#pragma once

#include <string>
#include <string_view>

namespace forms {

// How many characters of a script's word an error message shows.
inline constexpr std::size_t kQuotedCharacters = 40;
// File names are shown whole, however long, but as safely as a script's words.
inline constexpr std::size_t kQuotedPathCharacters = 4096;

// The word between single quotes. Control characters, bytes that are not UTF-8, the
// characters a terminal shows as nothing or as a space (zero-width and no-break spaces,
// byte-order marks, the marks that reorder text) and the letters of scripts written right to
// left, which reorder it too, are shown as escapes (\x1b, \xff, \u{202e}, \u{05d0}), and a
// backslash as \\; past `shown` characters the word is cut off and "..." follows the closing
// quote.
std::string quotedWord(std::string_view word, std::size_t shown = kQuotedCharacters);

}  // namespace forms
