// Makes docs/screenshot.png: a play in progress, drawn by the game's own renderer without a
// display. The play is a fixed script on a scripted play, so the picture is the same
// every time it is made. Given a replay script (a recorded play), it draws the scene at the
// script's end instead: what the window showed last.
//
//     cmake --build build --target lapkor-screenshot
//     build/tools/screenshot/lapkor-screenshot docs/screenshot.png
//     build/tools/screenshot/lapkor-screenshot last.png play.txt
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>

#include "files/descriptor_buffer.h"
#include "files/input_file.h"
#include "forms/qt/pictures.h"
#include "forms/qt/scene_image.h"
#include "forms/quoted.h"
#include "replay/scripted_play.h"
#include "replay_tool/script_run.h"
#include "window/lapkor_pictures.h"

namespace {

constexpr std::string_view kName = "lapkor-screenshot";

// The picture format that a file name ends with (".png": "png"); PNG for a name that ends in
// none, as a device's (/dev/stdout).
std::string formatOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) {
        return "png";
    }
    return QByteArray::fromStdString(name.substr(dot + 1)).toLower().toStdString();
}

// Writes `bytes` to the file `name`, made or emptied first; why not, if it could not.
// QImage::save says only that it failed: the system says why.
std::string writeFile(const std::string& name, const QByteArray& bytes) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return std::strerror(errno);
    }
    files::DescriptorBuffer buffer(fd);
    std::ostream out(&buffer);
    out.write(bytes.constData(), bytes.size());
    out.flush();
    int error = buffer.error();
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error != 0 ? std::strerror(error) : std::string();
}

// Drops over the catcher's column and a few beside it: five catches and one miss so far.
void playSomeSeconds(replay::ScriptedPlay& play) {
    play.form.load();
    for (const double column : {0.55, 0.6, 0.52, 0.2,  0.58, 0.62, 0.9,  0.35, 0.56, 0.12, 0.75,
                                0.4,  0.6, 0.28, 0.81, 0.05, 0.66, 0.47, 0.93, 0.18, 0.7}) {
        play.random.queue(column);
    }
    play.advance(20'400);
    play.form.keyPress('4');
    play.advance(700);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: lapkor-screenshot OUTPUT.png [SCRIPT]\n";
        return 2;
    }
    const std::string output = argv[1];
    const std::string shownOutput = forms::quotedWord(output, forms::kQuotedPathCharacters);
    // Known before the play, which can be long: a folder in the way, or a format Qt has no
    // writer for. The rest the system says when the file is written.
    const std::string format = formatOf(output);
    struct stat target {};
    if (::stat(output.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
        std::cerr << kName << ": cannot write " << shownOutput << ": " << std::strerror(EISDIR)
                  << '\n';
        return 1;
    }
    if (!QImageWriter::supportedImageFormats().contains(QByteArray::fromStdString(format))) {
        std::cerr << kName << ": cannot write " << shownOutput << ": unknown picture format "
                  << forms::quotedWord(format) << '\n';
        return 1;
    }
    replay::ScriptedPlay play;
    if (argc == 3) {
        files::InputFile script(argv[2]);
        if (!script.opened()) {
            std::cerr << kName << ": " << script.problem() << '\n';
            return 1;
        }
        std::ostringstream dumps, problem;
        const int status = replay_tool::runScript(play, script.stream(), dumps, problem);
        if (status == 2) {
            std::cerr << kName << ": " << script.shownName() << ": " << problem.str();
            return 2;
        }
        // Only reading can fail, even where the script seems to end: the dumps go to memory.
        if (const std::string why = script.problem(); status != 0 || !why.empty()) {
            std::cerr << kName << ": "
                      << (why.empty() ? "cannot read " + script.shownName() + ": input/output error"
                                      : why)
                      << '\n';
            return 1;
        }
    } else {
        playSomeSeconds(play);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QImage image = forms::qt::renderScene(
        play.scene, forms::qt::loadPictures(window::kLapkor, window::kPictureDirectory));
    QByteArray bytes;
    QBuffer encoded(&bytes);
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, QByteArray::fromStdString(format));
    if (!writer.write(image)) {
        std::cerr << kName << ": cannot write " << shownOutput << ": "
                  << writer.errorString().toStdString() << '\n';
        return 1;
    }
    if (const std::string why = writeFile(output, bytes); !why.empty()) {
        std::cerr << kName << ": cannot write " << shownOutput << ": " << why << '\n';
        return 1;
    }
    return 0;
}
