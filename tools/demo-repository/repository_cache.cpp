/*
 * Decides whether an existing server tree can be kept. RepositoryKey turns the options, the wizard
 * file and the generator into one line. WriteRepositoryIfChanged checks that line against the
 * stamp's first line through RepositoryUpToDate and also checks the files the stamp lists. When
 * either check fails, it deletes the stamp, rewrites the tree and lists every regular file with
 * its size in a new stamp, which is renamed into place only at the end.
 */
#include "repository_cache.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vx::demo {

namespace fs = std::filesystem;

namespace {

// The format of the stamp and of the tree it describes.
constexpr const char* kFormat = "vantorix-demo-repository 2";

// A file stands for its version by path, size and modification ticks; an empty path gives "-" and
// an unreadable one "(missing)", so a file appearing or vanishing changes the key.
std::string FileIdentity(const std::string& path) {
    if (path.empty()) {
        return "-";
    }
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        return path + " (missing)";
    }
    const auto time = fs::last_write_time(path, ec);
    // An unreadable modification time counts as 0 ticks instead of failing the key.
    const auto ticks = ec ? 0 : time.time_since_epoch().count();
    return path + " " + std::to_string(size) + " " + std::to_string(ticks);
}

std::string StampPath(const std::string& outputFolder) {
    return (fs::path(outputFolder) / kRepositoryStamp).string();
}

}  // namespace

std::string RepositoryKey(const RepositoryOptions& o, const std::string& generator) {
    std::ostringstream key;
    key << kFormat << "|main=" << o.mainServer << "|secondary=" << o.secondaryServer
        << "|runtime=" << o.runtimeCode << "|sdk=" << o.sdkCode << "|watchdog=" << o.watchdogCode
        << "|padding=" << o.paddingScale << "|installer=" << FileIdentity(o.installer)
        << "|generator=" << FileIdentity(generator);
    return key.str();
}

bool RepositoryUpToDate(const std::string& outputFolder, const std::string& key) {
    std::ifstream in(StampPath(outputFolder));
    std::string line;
    // The first line must be "key=" followed by exactly this key; a missing stamp fails getline
    // and counts as out of date.
    if (!std::getline(in, line) || line != "key=" + key) {
        return false;
    }
    std::size_t files = 0;
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        if (space == std::string::npos) {
            return false;
        }
        std::uintmax_t expected = 0;
        try {
            expected = std::stoull(line.substr(0, space));
        } catch (const std::exception&) {
            return false;
        }
        std::error_code ec;
        const fs::path file = fs::path(outputFolder) / line.substr(space + 1);
        // Each listed file must still be a regular file of the recorded size; its contents are not
        // compared.
        if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) != expected || ec) {
            return false;
        }
        ++files;
    }
    // A stamp that lists no files never counts as up to date.
    return files > 0;
}

bool WriteRepositoryIfChanged(const Repository& repository, const std::string& key) {
    const std::string out = repository.options().outputFolder;
    if (RepositoryUpToDate(out, key)) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    const std::string stamp = StampPath(out);
    fs::remove(stamp, ec);
    // The stamp must be gone before any file is written, so an interrupted run leaves no stamp and
    // the next run writes again.
    if (fs::exists(stamp)) {
        throw std::runtime_error("cannot remove " + stamp);
    }
    WriteRepository(repository);

    std::ostringstream text;
    text << "key=" << key << "\n";
    for (const char* side : {"main", "secondary"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(out) / side)) {
            // is_regular_file follows links, so the symlink test keeps linked files out of the
            // list.
            if (entry.is_regular_file() && !entry.is_symlink()) {
                text << entry.file_size() << " " << fs::relative(entry.path(), out).generic_string()
                     << "\n";
            }
        }
    }
    const std::string scratch = stamp + ".tmp";
    {
        std::ofstream file(scratch, std::ios::binary | std::ios::trunc);
        file << text.str();
        file.flush();
        if (!file) {
            fs::remove(scratch, ec);
            throw std::runtime_error("cannot write " + scratch);
        }
    }
    // The complete stamp appears under its real name in one rename; on failure the temporary file
    // is removed and no stamp remains.
    fs::rename(scratch, stamp, ec);
    if (ec) {
        fs::remove(scratch, ec);
        throw std::runtime_error("cannot write " + stamp);
    }
    return true;
}

}  // namespace vx::demo
