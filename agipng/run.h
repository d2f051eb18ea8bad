#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "agidata/picture_draw.h"
#include "agidata/view_sheet.h"
#include "platform/code_page.h"
#include "png/png_writer.h"

namespace agipng {

enum class FileKind { from_name, picture, view };

struct InputFile {
    std::string path;
    FileKind kind = FileKind::from_name;
};

// The run's settings, from the command line, with their defaults.
struct Options {
    bool priority = false;
    agidata::PixelScale scale{2, 1};
    bool animate = false;
    std::uint16_t delay_ms = 100;
    bool cels = false;         // views as folders of cel images instead of sheets
    unsigned code_page = 437;  // of view descriptions
    std::string output_dir;    // empty: the current folder
    std::vector<InputFile> files;
};

enum class ParseResult { run, usage_error };

// Reads the arguments (program name excluded) into `options`, writing the message of a bad
// option or value to standard error.
ParseResult parse_options(const std::vector<std::string>& args, Options& options);

// One run's state: the settings, the screens and the writer's workspace, reused file after
// file, and the final status.
struct Run {
    Options options;
    std::unique_ptr<agidata::PictureScreens> screens;
    agidata::PictureWorkspace picture_workspace;
    png::WorkspaceHandle png_workspace;
    // Loaded at the first view with a description; `code_page_tried` keeps a failure from
    // being reported twice.
    std::optional<platform::CodePage> code_page;
    bool code_page_tried = false;
    int status = 0;
};

// What the name of `path` says it is: a picture for PIC.n, a view for VIEW.n (n a decimal
// number; any letter case, any folder), else from_name.
FileKind kind_from_name(const std::string& path);

// Draws one picture file: its PNG, and with --priority its priority screen's.
void draw_picture_file(Run& run, const std::string& path);

// Draws one view file: its sheet (with --cels its folder of cels instead), and with --animate
// a PNG of each loop.
void draw_view_file(Run& run, const std::string& path);

// Writes one view file as the folder VIEW.n/ of its cels' images and view.txt (view_cels.cpp).
void write_view_cels(Run& run, const std::string& path, std::span<const std::uint8_t> bytes);

// Shared by the outputs: the output's path (the input's file name with `suffix`, in the output
// folder); the code page of descriptions, loaded once (nothing when the system lacks it, said
// once); one message for a view that cannot be drawn.
std::string output_path(const Run& run, const std::string& input, const std::string& suffix);
std::string file_name_of(const std::string& path);
const platform::CodePage* description_code_page(Run& run);
void report_view(Run& run, const std::string& path, int loop, int cel, const char* what);
const char* problem_text(agidata::ViewProblem problem);

// `agipng import` with its arguments (those after "import"): view_import.cpp.
int run_import(const std::vector<std::string>& args);

// The whole run for the given arguments (program name excluded). Returns the exit status: 0
// when every file was drawn and written.
int run_agipng(const std::vector<std::string>& args);

}  // namespace agipng
