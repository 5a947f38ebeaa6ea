// File names and arguments as the bytes given, on both builds. Natively they are bytes all
// along. Under node, which hands a program its arguments and takes its file names as UTF-8
// text, bytes that are not UTF-8 would be lost: there each byte travels as the character of
// that number (node's "latin1"), which web/replay_under_node.js turns back into the byte.
#pragma once

#include <string>
#include <string_view>

namespace files {

// An argument of the program, as the bytes the user gave.
std::string argumentBytes(std::string_view argument);

// A file name in the form that the system call takes.
std::string systemFileName(std::string_view bytes);

}  // namespace files
