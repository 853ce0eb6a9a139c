#pragma once
// How --help lays out the program's usage, the dialogue's options and the subcommands'.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <sstream>
#include <string>

namespace trafoc {

// --help: the usage line first, then what the command does, its options, its subcommands and
// the footer.
class HelpFormatter : public CLI::Formatter {
  public:
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        std::ostringstream out;
        std::string usage = make_usage(app, name);
        // render-report's IN is required: its usage shows it without brackets.
        if (app->get_name() == "render-report")
            if (const std::size_t at = usage.find("[IN]"); at != std::string::npos)
                usage.replace(at, 4, "IN");
        out << usage;
        std::string description = app->get_description();
        while (!description.empty() && description.back() == '\n') description.pop_back();
        if (!description.empty()) out << description << '\n';
        out << make_groups(app, mode);
        out << make_subcommands(app, mode);
        const std::string footer = make_footer(app);
        if (!footer.empty()) out << '\n' << footer;
        return out.str();
    }
};

// The help of calc, search and sweep: each option with its value in one column, the description
// wrapped beside it, without the library's annotations.
class DesignHelpFormatter : public HelpFormatter {
  public:
    DesignHelpFormatter() {
        column_width(kColumn);
        label("OPTIONS", "OPTIONS");
    }
    std::string make_option_opts(const CLI::Option* option) const override {
        if (option->get_type_size() == 0) return "";
        std::string text = " " + option->get_type_name();
        if (option->get_expected_max() == CLI::detail::expected_max_vector_size) text += " ...";
        return text;
    }
    std::string make_option_desc(const CLI::Option* option) const override {
        // Wrapped to the width of a terminal; CLI11 indents every line after a '\n'.
        const std::string& description = option->get_description();
        std::string out;
        std::size_t lineLength = 0;
        std::size_t at = 0;
        while (at < description.size()) {
            const std::size_t end = std::min(description.find(' ', at), description.size());
            const std::string word = description.substr(at, end - at);
            if (lineLength > 0 && lineLength + 1 + word.size() > kTextWidth) {
                out += '\n';
                lineLength = 0;
            } else if (lineLength > 0) {
                out += ' ';
                ++lineLength;
            }
            out += word;
            lineLength += word.size();
            at = end + 1;
        }
        return out;
    }

  private:
    static constexpr std::size_t kColumn = 36;
    static constexpr std::size_t kTextWidth = 79 - kColumn;
};

}  // namespace trafoc
