#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "agidata/logic_messages.h"
#include "agidata/object_file.h"
#include "agidata/words_tok.h"
#include "agitext/run.h"

namespace agitext {

// A game text's bytes, in the run's code page, as UTF-8.
std::string as_utf8(const AgitextRun& run, const std::string& bytes);

// A logic's messages as read, with the form they were stored in.
struct LogicTexts {
    agidata::LogicMessages messages;
    bool encrypted = true;
};

// Reads the messages of a logic file; nothing after naming the file when it is malformed or its
// form cannot be told.
std::optional<LogicTexts> read_logic_texts(const GameFile& file);

// OBJECT and WORDS.TOK read; nothing after naming a malformed file.
std::optional<agidata::ObjectFile> read_object_texts(const GameFile& file);
std::optional<agidata::WordsFile> read_words_texts(const GameFile& file);

// The words of each group, in file order.
std::map<unsigned, std::vector<std::string>> word_groups(const agidata::WordsFile& words);

// The words of a group joined by " | ", as the catalogue holds them.
std::string joined_words(const std::vector<std::string>& words);

}  // namespace agitext
