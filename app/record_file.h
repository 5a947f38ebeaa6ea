// The file that `lapkor --record` writes. Each event's lines go to the kernel in one call as
// the event ends, with no buffer of the program's own, so a play killed at any moment leaves a
// script of every event handled until then. A write cut short (a full disk, a size limit) is
// taken back to the last whole line, so the file always replays. No write waits and none
// raises a signal: a pipe whose reader has gone or stopped reading fails like a full disk.
// The file is held for the play, so that no other game records into it meanwhile.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "replay/recorder.h"

namespace app {

class RecordFile final : public replay::ScriptSink {
  public:
    // What becomes of a regular file already at the path: refused, or emptied (never while
    // another game records it). A pipe or a device is written either way.
    enum class Existing { Refused, Replaced };

    // Creates the file; throws std::runtime_error naming the path when it cannot or may not.
    explicit RecordFile(std::string path, Existing existing = Existing::Refused);
    ~RecordFile() override;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    std::optional<std::string> append(std::string_view lines) override;

  private:
    std::string problem(int error) const;

    std::string path_;
    int fd_;
    off_t length_ = 0;
};

}  // namespace app
