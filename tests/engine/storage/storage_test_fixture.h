/*
 * Shared base for the storage tests, plus helpers that read and write whole files as raw bytes. A
 * derived SetUp has to call this one before it uses savePath.
 */
#pragma once
// Every storage test gets a fresh folder of its own, and a quiet log it can read back.

#include "tests/support/temp_folder.h"
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"

namespace engine {

class StorageTest : public ::testing::Test {
public:
    // A file that cannot be opened gives an empty string, the same as an empty file.
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

protected:
    void SetUp() override {
        ASSERT_TRUE(_folder.Made());
        savePath = PathOf("save.db");
        Log::SetStderr(false);
    }

    void TearDown() override {
        // Undoes the mute from SetUp, which would otherwise carry over to later tests in the
        // process.
        Log::SetStderr(true);
    }

    std::string PathOf(const std::string& name) const { return _folder.PathOf(name); }

    std::string savePath;
    LogCapture log;

private:
    testsupport::TempFolder _folder{"storage"};
};

}  // namespace engine
