// Long AGI v2/v3 sounds against the smallest GAL sound, each converted by the built Tollisend as
// a whole process (wall clock): (a) a valid sound of four voices of 20 notes of 65,534 ticks,
// about six hours; (b) a 65,535-byte sound of 13,104 such notes in one voice, which exceeds the
// VGM sample count and is refused. Both with and without envelopes. Passes in which nothing can
// change are skipped by the decoder, so (a) and (b) should cost about what the GAL file costs.
// The same sounds are also timed through the decoder alone, in-process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "converter/decoders.h"
#include "converter/psg_stream.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

extern char** environ;

namespace {

using testsupport::Bytes;

constexpr std::uint16_t kLongestNote = 65534;

// 10 bytes: the length word 8, then the records (81 10, 5 ticks) and (92 9F, end).
const Bytes kGalSound{0x08, 0x00, 0x02, 0x81, 0x10, 0x05, 0x02, 0x92, 0x9F, 0x00};

// Appends byte by byte (inserting an initializer list trips a false -Warray-bounds in GCC 12).
void push_bytes(Bytes& sound, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) sound.push_back(byte);
}

void append_note(Bytes& sound, std::uint16_t duration, std::uint8_t second_tone,
                 std::uint8_t first_tone, std::uint8_t volume) {
    push_bytes(sound, {static_cast<std::uint8_t>(duration),
                       static_cast<std::uint8_t>(duration >> 8), second_tone, first_tone, volume});
}

void set_offset(Bytes& sound, std::size_t voice) {
    sound[2 * voice] = static_cast<std::uint8_t>(sound.size());
    sound[2 * voice + 1] = static_cast<std::uint8_t>(sound.size() >> 8);
}

// (a): each voice plays 20 notes of 65,534 ticks, with changing tones and volumes.
Bytes long_valid_sound() {
    Bytes sound(8, 0);
    for (std::size_t v = 0; v < 4; ++v) {
        set_offset(sound, v);
        for (int n = 0; n < 20; ++n) {
            append_note(sound, kLongestNote, static_cast<std::uint8_t>(n + 1),
                        static_cast<std::uint8_t>(0x80 + 32 * v + n % 16),
                        static_cast<std::uint8_t>(0x90 + 32 * v + n % 8));
        }
        push_bytes(sound, {0xFF, 0xFF});
    }
    return sound;
}

// (b): 65,535 bytes; voice 0 repeats one note of 65,534 ticks until the data is nearly full,
// voices 1 to 3 share one end mark after it. Without envelopes every repeated byte is dropped, so
// nothing is flushed before the run's last flush: the decoder has to go through all the notes.
Bytes long_refused_sound() {
    Bytes sound(8, 0);
    set_offset(sound, 0);
    while (sound.size() + 5 + 4 <= 65535) append_note(sound, kLongestNote, 0x0A, 0x85, 0x92);
    push_bytes(sound, {0xFF, 0xFF});
    for (std::size_t v = 1; v < 4; ++v) set_offset(sound, v);
    push_bytes(sound, {0xFF, 0xFF});
    sound.resize(65535, 0);
    return sound;
}

// Runs the built converter with `args`, its output streams discarded; returns its exit status
// and adds the process's user and system time to `cpu_seconds`.
int run_tollisend(const std::vector<std::string>& args, double& cpu_seconds) {
    std::vector<char*> argv;
    std::string program = TOLLISEND_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
    cpu_seconds += usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                   usage.ru_stime.tv_usec / 1e6;
    return WEXITSTATUS(status);
}

// One whole conversion per iteration; `expected` is the exit status it must end with. The wall
// clock is the measure; the counter child_cpu_ms (the converter's own user and system time per
// run) is steadier on a busy machine.
void BM_Tollisend(benchmark::State& state, std::vector<std::string> args, int expected) {
    double cpu_seconds = 0;
    for (auto _ : state) {
        if (run_tollisend(args, cpu_seconds) != expected) {
            state.SkipWithError("Tollisend ended with an unexpected status");
            break;
        }
    }
    state.counters["child_cpu_ms"] =
        benchmark::Counter(cpu_seconds * 1e3, benchmark::Counter::kAvgIterations);
}

// The decoder alone, on a fresh stream per iteration, followed by the run's last flush.
void BM_Decode(benchmark::State& state, Bytes sound, converter::Envelopes envelopes,
               bool too_long) {
    for (auto _ : state) {
        converter::PsgStream stream;
        stream.format = converter::SoundFormat::AgiV2;
        converter::latch_reset(stream);
        converter::decode_agi_v2(sound, envelopes, stream);
        converter::flush_ticks(stream);
        if (stream.too_long != too_long) {
            state.SkipWithError("the decoder's result is not the expected one");
            break;
        }
        benchmark::DoNotOptimize(stream.commands.data());
    }
}

void register_benchmarks() {
    using converter::Envelopes;
    const std::vector<std::string> overwrite{"out.vgm", "--overwrite"};
    auto whole = [&](const char* name, const char* input, int expected,
                     std::vector<std::string> options) {
        std::vector<std::string> args{input};
        args.insert(args.end(), overwrite.begin(), overwrite.end());
        args.insert(args.end(), options.begin(), options.end());
        benchmark::RegisterBenchmark(name, BM_Tollisend, args, expected)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    };
    whole("Tollisend/gal_10_bytes", "gal.snd", 0, {});
    whole("Tollisend/long_valid", "long_valid.snd", 0, {});
    whole("Tollisend/long_valid_envelopes2", "long_valid.snd", 0, {"--envelopes2"});
    whole("Tollisend/long_refused", "long_refused.snd", 1, {});
    whole("Tollisend/long_refused_envelopes2", "long_refused.snd", 1, {"--envelopes2"});

    auto in_process = [](const char* name, Bytes sound, Envelopes envelopes, bool too_long) {
        benchmark::RegisterBenchmark(name, BM_Decode, sound, envelopes, too_long)
            ->Unit(benchmark::kMicrosecond);
    };
    in_process("decode_agi_v2/long_valid", long_valid_sound(), Envelopes::Off, false);
    in_process("decode_agi_v2/long_valid_envelopes2", long_valid_sound(), Envelopes::AgiV2, false);
    in_process("decode_agi_v2/long_refused", long_refused_sound(), Envelopes::Off, true);
    in_process("decode_agi_v2/long_refused_envelopes2", long_refused_sound(), Envelopes::AgiV2,
               true);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    testsupport::WorkDir work;
    testsupport::write_file("gal.snd", kGalSound);
    testsupport::write_file("long_valid.snd", long_valid_sound());
    testsupport::write_file("long_refused.snd", long_refused_sound());
    register_benchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
