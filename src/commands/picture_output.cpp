#include "commands/picture_output.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <vector>

#include "commands/exit_status.h"
#include "console/message_text.h"
#include "documents/command_values.h"
#include "documents/design_file.h"
#include "documents/design_text.h"
#include "pictures/window_picture.h"
#include "platform/file_output.h"
#include "platform/helper_lookup.h"
#include "render/svg_writer.h"

extern char** environ;

namespace trafoc {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The text into `path` whole or not at all.
std::string writeWhole(const std::string& path, std::string_view text) {
    const std::string reason = writeWholeFile(path, text);
    return reason.empty() ? "" : quotedText(path) + ": " + reason;
}

// A temporary file that goes with this object.
class ScratchFile {
  public:
    std::string create(std::string_view text) {
        const char* folder = std::getenv("TMPDIR");
        path_ = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                "/trafoc-picture.XXXXXX";
        const int fd = ::mkstemp(path_.data());
        if (fd < 0) {
            path_.clear();
            return std::string("a temporary file: ") + std::strerror(errno);
        }
        const int error = writeAll(fd, text);
        ::close(fd);
        return error == 0 ? "" : std::string("a temporary file: ") + std::strerror(error);
    }
    ~ScratchFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The helper's messages, one line, without its trailing end of line.
std::string firstLine(const std::string& text) {
    return withoutControls(text.substr(0, text.find('\n')));
}

std::string renderThroughHelper(const Drawing& drawing, PictureFormat format,
                                const std::string& path) {
    const auto helper = findHelper(kRenderHelperName);
    if (!helper) {
        return std::string(kRenderHelperName) +
               " (needed for PDF and PNG) is not installed beside trafoc or in ../libexec/trafoc/";
    }
    ScratchFile input;
    if (std::string error = input.create(serialiseDrawing(drawing)); !error.empty()) return error;

    int messages[2];
    if (::pipe2(messages, O_CLOEXEC) != 0) return std::string("a pipe: ") + std::strerror(errno);
    std::vector<std::string> words{helper->string(),
                                   "--picture",
                                   input.path(),
                                   "-o",
                                   path,
                                   "--format",
                                   format == PictureFormat::Pdf ? "pdf" : "png"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, messages[1], STDERR_FILENO);
    pid_t child = -1;
    const int spawned =
        ::posix_spawn(&child, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(messages[1]);
    if (spawned != 0) {
        ::close(messages[0]);
        return helper->string() + ": " + std::strerror(spawned);
    }
    std::string told;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(messages[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (told.size() < 65536) told.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(messages[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return helper->string() + ": " + std::strerror(errno);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    if (!told.empty()) return firstLine(told);
    if (WIFSIGNALED(status))
        return std::string(kRenderHelperName) + " ended by signal " +
               std::to_string(WTERMSIG(status));
    return std::string(kRenderHelperName) + " failed with status " +
           std::to_string(WEXITSTATUS(status));
}

}  // namespace

std::optional<PictureFormat> pictureFormatNamed(std::string_view name) {
    if (name == "svg") return PictureFormat::Svg;
    if (name == "pdf") return PictureFormat::Pdf;
    if (name == "png") return PictureFormat::Png;
    return std::nullopt;
}

std::optional<PictureFormat> pictureFormatOfFile(std::string_view path) {
    const std::string name = lower(path);
    const auto endsWith = [&name](std::string_view end) {
        return name.size() > end.size() &&
               name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    if (endsWith(".svg")) return PictureFormat::Svg;
    if (endsWith(".pdf")) return PictureFormat::Pdf;
    if (endsWith(".png")) return PictureFormat::Png;
    return std::nullopt;
}

void addPictureOutputOption(CLI::App& command, PictureOptions& options) {
    command
        .add_option("-o,--output", options.output,
                    "the file of --format svg, pdf or png (SVG: standard output without it)")
        ->type_name("FILE");
}

void addPictureBesideOption(CLI::App& command, PictureOptions& options) {
    command
        .add_option("--picture", options.picture,
                    "also draw the winding window into FILE (.svg, .pdf or .png)")
        ->type_name("FILE");
}

std::string writePicture(const Drawing& drawing, PictureFormat format, const std::string& path,
                         std::ostream& out) {
    const bool toOutput = path.empty() || path == "-";
    if (format == PictureFormat::Svg) {
        const std::string svg = svgDocument(drawing);
        if (toOutput) {
            out << svg;
            out.flush();
            return out ? "" : "cannot write the output";
        }
        return writeWhole(path, svg);
    }
    if (toOutput) return "PDF and PNG pictures need a file: -o FILE";
    return renderThroughHelper(drawing, format, path);
}

std::string pictureOptionsProblem(std::string_view format, const PictureOptions& options) {
    const bool picture = pictureFormatNamed(format).has_value();
    if (!picture && !options.output.empty())
        return "-o: for --format svg, pdf or png (the text and JSON go to standard output)";
    if (picture && !options.picture.empty())
        return "--picture: beside --format text or json; with a picture format use -o FILE";
    if (!options.picture.empty() && !pictureFormatOfFile(options.picture))
        return "--picture: the name must end in .svg, .pdf or .png, got " +
               quotedText(options.picture);
    if (picture && format != "svg" && (options.output.empty() || options.output == "-"))
        return "--format " + std::string(format) + ": needs -o FILE";
    return "";
}

int runWindowPicture(const DesignEntries& entries, const Evaluation& e, PictureFormat format,
                     const std::string& path, std::ostream& out, std::ostream& err) {
    if (!hasWindowPicture(e)) {
        err << "trafoc calc: no winding window to draw: " << refusalMessage(entries, e) << '\n';
        return kStatusRefused;
    }
    if (const std::string failure = writePicture(windowPicture(entries, e), format, path, out);
        !failure.empty()) {
        err << "trafoc calc: " << failure << '\n';
        return kStatusOutputFailed;
    }
    if (e.fits()) return kStatusFits;
    err << "trafoc calc: " << refusalMessage(entries, e) << '\n';
    return kStatusRefused;
}

std::string writeWindowBeside(const DesignEntries& entries, const Evaluation& e,
                              const std::string& path, std::ostream& out) {
    if (!hasWindowPicture(e))
        return "--picture: no winding window to draw (the design is refused before the window "
               "check)";
    return writePicture(windowPicture(entries, e), *pictureFormatOfFile(path), path, out);
}

}  // namespace trafoc
