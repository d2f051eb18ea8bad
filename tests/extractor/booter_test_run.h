#pragma once

// In-process runs of the extractor on disk images, inside a fresh working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "extractor/run.h"
#include "tests/support/disk_image_builder.h"
#include "tests/support/files.h"

namespace booter_test {

using testsupport::Bytes;

struct Outcome {
    int status = -1;
    std::string errors;
    std::map<std::string, Bytes> tree;  // every file written, inputs excluded
};

// Writes the inputs (name -> bytes) below "in/" of the current folder, runs the extractor on
// them in order and collects what it wrote.
inline Outcome extract_inputs(const std::vector<std::pair<std::string, Bytes>>& inputs) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : inputs) {
        testsupport::write_file("in/" + name, bytes);
        names.push_back("in/" + name);
    }
    Outcome outcome;
    testing::internal::CaptureStderr();
    outcome.status = extractor::run_extractor(names);
    outcome.errors = testing::internal::GetCapturedStderr();
    outcome.tree = testsupport::read_tree(".");
    std::erase_if(outcome.tree, [](const auto& item) { return item.first.starts_with("in/"); });
    return outcome;
}

// The first `count` images of `set`, as DISK1.IMG, DISK2.IMG ...
inline Outcome extract_disks(const testsupport::DiskSet& set, std::size_t count) {
    std::vector<std::pair<std::string, Bytes>> inputs;
    for (std::size_t i = 0; i < count; ++i) {
        inputs.emplace_back("DISK" + std::to_string(i + 1) + ".IMG", set.disks[i]);
    }
    return extract_inputs(inputs);
}

inline bool folder_exists(const char* name) {
    return std::filesystem::is_directory(name);
}

}  // namespace booter_test
