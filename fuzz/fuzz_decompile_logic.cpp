// Decompiles arbitrary bytes as a LOGIC resource (the first byte's low bit picks the dialect,
// its next bit writes names: a names file's and, in lgc, the game's); whatever is decompiled
// must compile back to the same bytes (plain messages come back encrypted).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "agidata/logic_messages.h"
#include "agilogic/compile.h"
#include "agilogic/decompile.h"
#include "agilogic/decompile_names.h"

// The game and both name sets are built on the first call and only read afterwards, so each input
// sees the same names and a failing input can be replayed alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const agilogic::LogicGame game = [] {
        agilogic::LogicGame names;
        names.items = {"?", "key", "Key", "lamp"};
        names.has_objects = true;
        names.words = {{"anyword", 1}, {"look", 2}, {"door", 3}, {"doors", 3}, {"rol", 9999}};
        names.has_words = true;
        names.globals = {{"egoX", "v40"}, {"doorOpen", "f60"}, {"again", "v40"}};
        // Number 2 is a view and a sound under different names, and "twice" is a view and a sound
        // with the same number, so a number alone does not settle the name.
        names.resource_names = {{"rm.one", "1", agidata::ResourceKind::Logic},
                                {"v.door", "2", agidata::ResourceKind::View},
                                {"m.song", "2", agidata::ResourceKind::Sound},
                                {"twice", "3", agidata::ResourceKind::View},
                                {"twice", "3", agidata::ResourceKind::Sound}};
        // Indexing comes last, after the lists above are filled.
        agilogic::index_logic_game(names);
        return names;
    }();
    // Names of every kind, some shadowed, some a command's name or a label's.
    static const std::string names_file =
        "[ names\n#define door o1\n#define door o2\n#define print v3\n#define Label1 f4\n"
        "#define counter v5\n#define lamp.item i3\n#define pad c1\n#define name s2\n"
        "#define flagged f5\n#define alias flagged\n#define v9 v10\n";
    // One set per dialect, both from the same text; the path must match the one the compile's file
    // reader answers below.
    static const agilogic::SourceNames txt_names = agilogic::make_source_names(
        game, agilogic::Dialect::txt, true, {{"names.txt", agilogic::read_defines(names_file)}});
    static const agilogic::SourceNames lgc_names = agilogic::make_source_names(
        game, agilogic::Dialect::lgc, true, {{"names.txt", agilogic::read_defines(names_file)}});
    // Must come before the first byte is read and skipped.
    if (size == 0) return 0;
    const agilogic::Dialect dialect =
        (data[0] & 1) != 0 ? agilogic::Dialect::lgc : agilogic::Dialect::txt;
    // First byte 01 gives lgc without the names file, 02 txt with it, 03 lgc with it.
    const bool named = (data[0] & 2) != 0;
    // A one-byte input leaves an empty logic, which is still tried.
    const std::vector<std::uint8_t> logic(data + 1, data + size);
    {
        const agilogic::SourceNames* names = !named                              ? nullptr
                                             : dialect == agilogic::Dialect::lgc ? &lgc_names
                                                                                 : &txt_names;
        const agilogic::DecompileResult result =
            agilogic::decompile_logic(logic, dialect, game, names);
        // Arbitrary bytes need not form a logic, so a refusal is no failure.
        if (!result.ok) return 0;
        const agilogic::CompileResult compiled =
            agilogic::compile_logic("logic.txt", result.source, dialect, game,
                                    [&](const std::string& path) -> std::optional<std::string> {
                                        // Without names the file is not offered, so a source that
                                        // asked for it would not find it.
                                        if (names && path == "names.txt") return names_file;
                                        return std::nullopt;
                                    });
        // Only this copy is toggled; without that, a plain logic's encrypted messages would count
        // as a mismatch.
        std::vector<std::uint8_t> expected = logic;
        if (agidata::detect_message_form(logic) == agidata::MessageForm::Plain) {
            agidata::toggle_message_encryption(expected);
        }
        if (!compiled.ok || compiled.logic != expected) __builtin_trap();
    }
    return 0;
}
