/*
 * Gives a test its own randomly named scratch folder, which lives exactly as long as the object
 * that hands out paths into it.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace vantage::test {

// A fresh folder under the system temp dir, removed with the object.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("vantage-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code, a failed removal is ignored; a throw from a destructor would end the
        // program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Two owners of one path would each remove it, the first while the other still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::string file(const std::string& relative) const { return (path_ / relative).string(); }

    void write(const std::string& relative, const std::string& text) const {
        const auto p = path_ / relative;
        // For "a/b.txt" this makes "a" first, since ofstream creates no folders.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

}  // namespace vantage::test
