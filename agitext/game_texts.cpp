/*
 * Reads the game files that hold texts and gives those texts in the form the export and the import
 * share. The readers print the problem with the file's path to stderr and return nothing, so
 * callers need only note the failure. The helpers for words collect them by group and join a group
 * into one string.
 */
#include "agitext/game_texts.h"

#include <cstdio>

#include "agitext/messages.h"
#include "platform/code_page.h"

namespace agitext {

std::string as_utf8(const AgitextRun& run, const std::string& bytes) {
    return platform::code_page_to_utf8(
        run.page, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::optional<LogicTexts> read_logic_texts(const GameFile& file) {
    const agidata::MessageForm form = agidata::detect_message_form(file.bytes);
    if (form == agidata::MessageForm::Unknown) {
        std::string error;
        // The form is unknown for two reasons, and asking for the layout tells them apart: a
        // section that cannot be laid out is malformed, otherwise only the encryption is unclear.
        if (!agidata::message_section_layout(file.bytes, error)) {
            std::fprintf(stderr, text::kMalformed, file.path.c_str(), error.c_str());
        } else {
            std::fprintf(stderr, text::kMessagesUnclear, file.path.c_str());
        }
        return std::nullopt;
    }
    LogicTexts texts;
    // Where there is no text the form does not matter: written back encrypted, as AGI v2 has it.
    texts.encrypted = form != agidata::MessageForm::Plain;
    std::string error;
    std::optional<agidata::LogicMessages> messages =
        agidata::read_logic_messages(file.bytes, texts.encrypted, error);
    if (!messages) {
        std::fprintf(stderr, text::kMalformed, file.path.c_str(), error.c_str());
        return std::nullopt;
    }
    texts.messages = std::move(*messages);
    return texts;
}

std::optional<agidata::ObjectFile> read_object_texts(const GameFile& file) {
    agidata::ObjectRead read = agidata::read_object_file(file.bytes);
    if (!read.ok) {
        std::fprintf(stderr, text::kMalformed, file.path.c_str(), read.error.c_str());
        return std::nullopt;
    }
    // The file is a member of the result, so without the move it would be copied.
    return std::move(read.file);
}

std::optional<agidata::WordsFile> read_words_texts(const GameFile& file) {
    agidata::WordsRead read = agidata::read_words_tok(file.bytes);
    if (!read.ok) {
        std::fprintf(stderr, text::kMalformed, file.path.c_str(), read.error.c_str());
        return std::nullopt;
    }
    return std::move(read.file);
}

std::map<unsigned, std::vector<std::string>> word_groups(const agidata::WordsFile& words) {
    std::map<unsigned, std::vector<std::string>> groups;
    // The first word of a group creates its list, and later ones are added in file order, repeats
    // included.
    for (const agidata::VocabularyWord& word : words.words) groups[word.group].push_back(word.text);
    return groups;
}

std::string joined_words(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) {
        // The import's split_words cuts at the bar and drops the spaces, so an unedited group
        // comes back equal to the list it was made from.
        if (!joined.empty()) joined += " | ";
        joined += word;
    }
    return joined;
}

}  // namespace agitext
