// The file a recording goes to, on a real file system: created or replaced, refused with its
// name, and left holding whole lines when the disk fills up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "record_file.h"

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

TEST_F(RecordFileTest, AnExistingFileIsReplaced) {
    std::ofstream(path("play.txt")) << "an older and much longer play\nkey 52\nkey 52\n";
    {
        app::RecordFile file(path("play.txt"));
        EXPECT_EQ(contents(path("play.txt")), "") << "emptied as soon as it is opened";
        EXPECT_EQ(file.append("load\n"), std::nullopt);
        EXPECT_EQ(file.append("key 52\n"), std::nullopt);
        EXPECT_EQ(contents(path("play.txt")), "load\nkey 52\n") << "on disk before it closes";
    }
    EXPECT_EQ(contents(path("play.txt")), "load\nkey 52\n");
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

}  // namespace
