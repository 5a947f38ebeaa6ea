// The file a recording goes to, on a real file system: created, or replaced only when asked and
// never under another game, refused with its name, and left holding whole lines when the disk
// fills up; and the watch's lines, which never wait for their reader.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "record_file.h"
#include "unwaited_write.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

class RecordFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        directory_ = fs::temp_directory_path() /
                     ("record_file_test_" + std::to_string(::getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }
    fs::path path(const char* name) const { return directory_ / name; }

    fs::path directory_;
};

TEST_F(RecordFileTest, AnExistingFileIsReplacedOnlyWhenAsked) {
    using Existing = app::RecordFile::Existing;
    const std::string older = "an older and much longer play\nkey 52\nkey 52\n";
    const struct {
        const char* what;
        const char* before;  // none: no file there
        Existing existing;
        bool refused;
    } cases[] = {
        {"a play", older.c_str(), Existing::Refused, true},
        {"an empty file", "", Existing::Refused, true},
        {"a play, replaced", older.c_str(), Existing::Replaced, false},
        {"no file, with --overwrite", nullptr, Existing::Replaced, false},
        {"no file", nullptr, Existing::Refused, false},
    };
    for (const auto& c : cases) {
        const fs::path play = path("play.txt");
        fs::remove(play);
        if (c.before != nullptr) {
            std::ofstream(play) << c.before;
        }
        try {
            app::RecordFile file(play, c.existing);
            EXPECT_FALSE(c.refused) << c.what << " was opened";
            EXPECT_EQ(contents(play), "") << c.what << ": emptied as soon as it is opened";
            EXPECT_EQ(file.append("load\n"), std::nullopt) << c.what;
            EXPECT_EQ(file.append("key 52\n"), std::nullopt) << c.what;
            EXPECT_EQ(contents(play), "load\nkey 52\n") << c.what << ": on disk before it closes";
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(c.refused) << c.what << ": " << error.what();
            EXPECT_EQ(error.what(), "cannot create '" + play.string() +
                                        "': the file exists; --overwrite replaces it");
            EXPECT_EQ(contents(play), c.before) << c.what << ": untouched";
            continue;
        }
        EXPECT_EQ(contents(play), "load\nkey 52\n") << c.what;
    }
}

// However the second game names the file and whatever it is told, the first one's play stays
// whole and goes on; once that play ends the file may be replaced.
TEST_F(RecordFileTest, AFileAnotherGameRecordsIsNeitherEmptiedNorShared) {
    using Existing = app::RecordFile::Existing;
    fs::create_symlink(path("play.txt"), path("link.txt"));
    const struct {
        const char* what;
        fs::path name;
        Existing existing;
        const char* reason;
    } cases[] = {
        {"the same name", path("play.txt"), Existing::Refused,
         "the file exists; --overwrite replaces it"},
        {"the same name, --overwrite", path("play.txt"), Existing::Replaced,
         "another running game records it"},
        {"another name for it", path("link.txt"), Existing::Replaced,
         "another running game records it"},
    };
    {
        app::RecordFile first(path("play.txt"));
        ASSERT_EQ(first.append("# 0 ms\nload\n"), std::nullopt);
        std::string expected = "# 0 ms\nload\n";
        for (const auto& c : cases) {
            try {
                app::RecordFile second(c.name, c.existing);
                ADD_FAILURE() << c.what << ": a second game records the same file";
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(error.what(), "cannot create '" + c.name.string() + "': " + c.reason)
                    << c.what;
            }
            EXPECT_EQ(first.append("key 52\n"), std::nullopt) << c.what;
            expected += "key 52\n";
            EXPECT_EQ(contents(path("play.txt")), expected) << c.what;
        }
    }
    app::RecordFile after(path("play.txt"), Existing::Replaced);
    EXPECT_EQ(contents(path("play.txt")), "") << "replaced once the first play has ended";
}

// The lock is the one any program takes with flock(1), so a game also respects a file that
// something else holds, and holds its own against it.
TEST_F(RecordFileTest, TheFileIsLockedForThePlay) {
    std::ofstream(path("held.txt")) << "kept\n";
    const int other = ::open(path("held.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_THROW(app::RecordFile(path("held.txt"), app::RecordFile::Existing::Replaced),
                 std::runtime_error);
    EXPECT_EQ(contents(path("held.txt")), "kept\n");
    ::close(other);

    app::RecordFile file(path("new.txt"));
    const int probe = ::open(path("new.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);
    ::close(probe);
}

TEST_F(RecordFileTest, APathThatCannotBeCreatedIsRefusedWithItsName) {
    for (const fs::path& bad : {path("missing") / "play.txt", directory_}) {
        try {
            app::RecordFile file(bad);
            ADD_FAILURE() << bad << " was opened";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("cannot create '" + bad.string() + "': ", 0),
                      0u)
                << error.what();
        }
    }
}

// A symbolic link to nothing is named as such, asked to replace it or not; asked to, a link into
// a folder that exists records into the file it names.
TEST_F(RecordFileTest, ADanglingSymbolicLinkSaysWhatItIs) {
    fs::create_symlink(path("missing") / "play.txt", path("into_no_folder"));
    fs::create_symlink("play.txt", path("to_no_file"));
    const struct {
        const char* name;
        app::RecordFile::Existing existing;
    } refused[] = {
        {"into_no_folder", app::RecordFile::Existing::Refused},
        {"into_no_folder", app::RecordFile::Existing::Replaced},
        {"to_no_file", app::RecordFile::Existing::Refused},
    };
    for (const auto& c : refused) {
        try {
            app::RecordFile file(path(c.name), c.existing);
            ADD_FAILURE() << c.name << " was opened";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(),
                      "cannot create '" + path(c.name).string() + "': a dangling symbolic link");
        }
    }
    {
        app::RecordFile file(path("to_no_file"), app::RecordFile::Existing::Replaced);
        EXPECT_EQ(file.append("load\n"), std::nullopt);
    }
    EXPECT_EQ(contents(path("play.txt")), "load\n");
}

// A device holds no play to lose: it is written as it is, asked to or not.
TEST_F(RecordFileTest, AFullDeviceFailsEveryWriteWithItsName) {
    app::RecordFile file("/dev/full");
    EXPECT_EQ(file.append("load\n"), "cannot write '/dev/full': No space left on device");
}

TEST_F(RecordFileTest, NamesAreQuotedAsTheReplayQuotesThem) {
    const struct {
        std::string path, message;
    } cases[] = {
        {"", "cannot create '': No such file or directory"},
        {path("missing").string() + "/\x1b]0;\a", "cannot create '" + path("missing").string() +
                                                      "/\\x1b]0;\\x07': No such file or directory"},
    };
    for (const auto& c : cases) {
        try {
            app::RecordFile file(c.path);
            ADD_FAILURE() << c.path << " was opened";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

// Whatever the reader does, the play must not wait on it nor die of it.
TEST_F(RecordFileTest, APipeIsRefusedWithoutAReaderAndFailsWhenItsReaderGoes) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    try {
        app::RecordFile file(path("fifo"));
        ADD_FAILURE() << "a FIFO without a reader was opened";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(),
                  "cannot create '" + path("fifo").string() + "': a FIFO that no program reads");
    }

    const int reader = ::open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The signal a write to a readerless pipe raises kills the process unless it is held.
    const auto oldSignal = std::signal(SIGPIPE, SIG_DFL);
    {
        app::RecordFile file(path("fifo"));
        EXPECT_EQ(file.append("# 0 ms\nload\n"), std::nullopt);
        char got[64] = {};
        EXPECT_EQ(::read(reader, got, sizeof got), 12);
        EXPECT_STREQ(got, "# 0 ms\nload\n");
        ::close(reader);
        EXPECT_EQ(file.append("key 52\n"),
                  "cannot write '" + path("fifo").string() + "': Broken pipe");
    }
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "the write's signal is taken away";
    std::signal(SIGPIPE, oldSignal);
}

TEST_F(RecordFileTest, APipeWhoseReaderStopsReadingFailsInsteadOfWaiting) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    const int reader = ::open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string event = "# 130 ms\nrandom 0.25\ntimer1\n";
    std::optional<std::string> problem;
    std::size_t events = 0;
    {
        app::RecordFile file(path("fifo"));
        // A pipe holds some pages: far fewer than this many events.
        while (!problem && events < 1'000'000) {
            problem = file.append(event);
            events += problem ? 0 : 1;
        }
    }
    EXPECT_EQ(problem, "cannot write '" + path("fifo").string() +
                           "': the program reading it does not keep up");
    // The reader finds every event written, whole, and nothing of the one refused.
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) {
        got.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(reader);
    EXPECT_EQ(got.size(), event.size() * events);
    EXPECT_TRUE(got.ends_with("timer1\n"));
}

// A file size limit cuts a write short exactly where a full disk would; the signal the kernel
// raises for it, fatal by default, is held back.
TEST_F(RecordFileTest, AWriteCutShortIsTakenBackToTheLastWholeLine) {
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_DFL);
    {
        app::RecordFile file(path("play.txt"));
        rlimit small = old;
        small.rlim_cur = 20;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        EXPECT_EQ(file.append("# 0 ms\nload\n"), std::nullopt);
        const auto problem = file.append("# 130 ms\nrandom 0.25\ntimer1\n");
        setrlimit(RLIMIT_FSIZE, &old);
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(*problem, "cannot write '" + path("play.txt").string() + "': File too large");
        EXPECT_EQ(contents(path("play.txt")), "# 0 ms\nload\n");
        // Nothing is left astray: a later write, room permitting, follows the last whole line.
        EXPECT_EQ(file.append("key 52\n"), std::nullopt);
    }
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(contents(path("play.txt")), "# 0 ms\nload\nkey 52\n");
}

// The watch's lines: one write each when the stream can take it at once, and otherwise dropped,
// counted and said once, with the reason of the first one dropped. Never a wait nor a signal.
TEST(UnwaitedLines, ALineTheStreamCannotTakeNowIsDroppedAndCounted) {
    const auto oldSignal = std::signal(SIGPIPE, SIG_DFL);
    enum class Reader { Reads, Gone, Stopped };
    const struct {
        const char* what;
        Reader reader;
        const char* note;
    } cases[] = {
        {"a reader that reads", Reader::Reads, ""},
        {"a reader gone after the first line", Reader::Gone,
         "cannot write standard output: Broken pipe; 2 lines dropped"},
        {"a reader that stopped reading", Reader::Stopped,
         "standard output is not being read; 2 lines dropped"},
    };
    for (const auto& c : cases) {
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        // One page: filled by a few lines, as a reader that stopped long ago leaves it.
        ASSERT_GT(::fcntl(ends[1], F_SETPIPE_SZ, 4096), 0);
        ASSERT_EQ(::fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
        const auto readable = [&] {
            std::string got(8192, '\0');
            got.resize(static_cast<std::size_t>(
                std::max<ssize_t>(::read(ends[0], got.data(), got.size()), 0)));
            return got;
        };
        app::UnwaitedLines lines(ends[1]);
        lines.write("paused at line 12\n");
        EXPECT_EQ(readable(), "paused at line 12\n") << c.what;
        if (c.reader == Reader::Gone) {
            ::close(ends[0]);
            ends[0] = -1;
        } else if (c.reader == Reader::Stopped) {
            ASSERT_EQ(::write(ends[1], std::string(4096, 'x').data(), 4096), 4096);
        }
        for (const char* line : {"paused at line 40\n", "paused at line 41\n"}) {
            lines.write(line);
            if (c.reader == Reader::Reads) {
                EXPECT_EQ(readable(), line);
            }
        }
        EXPECT_EQ(lines.droppedNote("standard output"), c.note) << c.what;
        EXPECT_EQ(lines.dropped(), *c.note == '\0' ? 0u : 2u) << c.what;
        if (c.reader == Reader::Stopped) {
            EXPECT_EQ(readable(), std::string(4096, 'x')) << "nothing of a dropped line";
        }
        for (const int end : ends) {
            if (end >= 0) {
                ::close(end);
            }
        }
    }
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "the write's signal is taken away";
    std::signal(SIGPIPE, oldSignal);
}

TEST(UnwaitedLines, AStreamThatFailsIsNamedWithItsReason) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    const int readOnly = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    ASSERT_GE(readOnly, 0);
    const struct {
        int fd;
        const char* note;
    } cases[] = {
        {full, "cannot write standard output: No space left on device; 1 line dropped"},
        {readOnly, "cannot write standard output: Bad file descriptor; 1 line dropped"},
    };
    for (const auto& c : cases) {
        app::UnwaitedLines lines(c.fd);
        lines.write("paused at line 3\n");
        EXPECT_EQ(lines.droppedNote("standard output"), c.note);
    }
    ::close(full);
    ::close(readOnly);
}

}  // namespace
