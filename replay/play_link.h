// A recorded play as a link to the page: the fragment after '#' holds the play, so that a play
// shared from the page, pasted into a bug report, opens watching in a browser, `lapkor --watch`
// and `lapkor-replay --link` alike. The fragment is "L1." (the form's version) and then, in
// URL-safe base64 without padding, the events in a compact binary form, exact to the draw and
// the millisecond, with a checksum. Decoding gives the recording's text as the recorder writes
// it, which every front end then reads as it reads a file: a link is no more trusted than one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "forms/design.h"
#include "replay/recording.h"
#include "replay/script_reader.h"

namespace replay {

// What starts a fragment of this form, after the '#'.
inline constexpr std::string_view kLinkMark = "L1.";
// The longest recording a link may decode to: the page's largest file.
inline constexpr std::size_t kLongestLinkText = std::size_t{128} << 20;

struct LinkError {
    enum class Kind {
        // No play in it: no fragment, or one of another kind.
        Foreign,
        // A form of link this build does not know, from a later one.
        Newer,
        // Cut short, a character changed, or made to claim more than a link of its length holds.
        Damaged,
        // It claims a recording longer than kLongestLinkText, or is longer than any play's link.
        TooLong,
    };
    Kind kind;
    std::string problem;
};

// Whether a command-line argument names a link rather than a file: with the blanks a paste adds
// around it, it starts with '#', with "http://" or "https://" in any case, or with a host and
// a path before its '#' ("example.org/lapkor/#L1..."). "./#L1..." is a file.
bool isLink(std::string_view argument);

// Whether a file's text is a link rather than a recording: one word (a recording's lines have
// several) that is a link, or a fragment without its '#' ("L1...").
bool isLinkText(std::string_view text);

// The most a file holding a link may hold, as much as a line of a recording: nearly three times
// the link of the longest play a recording holds.
inline constexpr std::size_t kLongestLinkFile = kLongestScriptLine;

// The fragment (without its '#') for the recording `recording`, whose timers are the form of
// `design`'s.
std::string encodeLink(const forms::FormDesign& design, const Recording& recording);
// The same for the recording's text, which must be a recording.
std::variant<std::string, RecordingError> encodeLink(const forms::FormDesign& design,
                                                     std::string_view recordingText);

// The link of records and draws made by hand, of the form's binary form (docs/link-format.md),
// claiming a text of `textLength` bytes: what a damaged or forged link would hold.
std::string linkOfRecords(std::size_t textLength, const std::vector<std::uint8_t>& records,
                          const std::vector<std::uint8_t>& draws);

// The recording's text in a whole link, a fragment with its '#', or one without, each as
// isLink takes it. It costs no more than the link's length allows: a link claiming more text
// (and with it, more events) than one of its length can hold is refused before anything is
// made for it.
std::variant<std::string, LinkError> decodeLink(const forms::FormDesign& design,
                                                std::string_view link);

}  // namespace replay
