// The manual pages in docs/ against the tools' own usage texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "agilogic/messages.h"
#include "agimidi/messages.h"
#include "agipng/messages.h"
#include "agitext/messages.h"
#include "converter/messages.h"
#include "extractor/messages.h"
#include "tests/support/files.h"
#include "volbuild/messages.h"

namespace {

namespace fs = std::filesystem;

// The page's text with roff's escaped minus signs ("\-") read as plain hyphens, so that
// "\-\-loop" in the source counts as "--loop".
std::string page_text(const std::string& page) {
    testsupport::Bytes bytes = testsupport::read_file(fs::path(DOCS_DIR) / page);
    std::string text(bytes.begin(), bytes.end());
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') continue;
        plain += text[i];
    }
    return plain;
}

bool is_word(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

// What a usage text names: every option (a word that starts with "-") and every operand of the
// lines that show how to call `program` (the words of letters after its name, brackets removed).
std::set<std::string> names_in_usage(const std::string& usage, const std::string& program) {
    std::set<std::string> names;
    std::istringstream lines(usage);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        bool after_program = false;
        while (words >> word) {
            std::string name;
            for (char c : word) {
                if (c != '[' && c != ']' && c != '.' && c != ',' && c != '(' && c != ')') name += c;
            }
            if (name.size() > 1 && name[0] == '-') {
                names.insert(name);
            } else if (after_program && is_word(name) && name != "options") {
                names.insert(name);
            }
            if (word == program) after_program = true;
        }
    }
    return names;
}

struct ToolPage {
    const char* program;
    const char* usage;
    const char* page;
    std::size_t least_names;  // what the usage text is known to name at the least
};

TEST(ManPages, NameEveryOptionAndOperandOfTheUsageText) {
    const ToolPage pages[] = {
        {"Gravick", extractor::text::kUsage, "Gravick.1", 2},
        {"Tollisend", converter::kUsageText, "Tollisend.1", 15},
        {"volbuild", volbuild::text::kUsage, "volbuild.1", 6},
        {"agipng", agipng::kUsage, "agipng.1", 10},
        {"agitext", agitext::text::kUsage, "agitext.1", 9},
        {"agilogic", agilogic::text::kUsage, "agilogic.1", 8},
        {"agimidi", agimidi::text::kUsage, "agimidi.1", 8},
    };
    for (const ToolPage& tool : pages) {
        const std::string text = page_text(tool.page);
        const std::set<std::string> names = names_in_usage(tool.usage, tool.program);
        EXPECT_GE(names.size(), tool.least_names) << tool.program;
        for (const std::string& name : names) {
            EXPECT_NE(text.find(name), std::string::npos) << tool.page << " lacks " << name;
        }
    }
}

TEST(ManPages, EveryToolHasAPageWithItsName) {
    for (const char* program :
         {"Gravick", "vollayout", "Tollisend", "volbuild", "agipng", "agitext", "agilogic", "agimidi"}) {
        const std::string text = page_text(std::string(program) + ".1");
        EXPECT_NE(text.find(".SH NAME\n" + std::string(program) + " -"), std::string::npos)
            << program;
        for (const char* section : {".SH SYNOPSIS", ".SH DESCRIPTION", ".SH FILES",
                                    ".SH EXIT STATUS", ".SH DIAGNOSTICS", ".SH EXAMPLES"}) {
            EXPECT_NE(text.find(section), std::string::npos) << program << ": " << section;
        }
    }
}

}  // namespace
