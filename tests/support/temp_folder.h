#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Tests use one each, so runs never see each other's files.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class TempFolder {
public:
    explicit TempFolder(const std::string& tag = "test") {
        std::string pattern = (std::filesystem::temp_directory_path() / ("blockpuzzle-" + tag + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }

    bool Made() const { return !_path.empty(); }
    const std::filesystem::path& Path() const { return _path; }
    std::string PathOf(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

}  // namespace testsupport
