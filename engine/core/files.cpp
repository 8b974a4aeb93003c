#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <new>

#include "core/loaders.h"

namespace engine {
std::string HostPath(const char* path) {
    std::string result = path != nullptr ? path : "";
    for (char& c : result)
        if (c == '\\') c = '/';
    return result;
}

FileHandle::~FileHandle() {
    if (fd_ >= 0) close(fd_);
}

int FileHandle::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

FileHandle OpenRegularFile(const std::string& path, uint64_t maxBytes, uint64_t& size) {
    // Without O_NONBLOCK, opening a pipe would wait for a writer. What is checked is the opened
    // file itself, so that a file swapped for something else after a check is never read.
    FileHandle file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!file || fstat(file.Fd(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<uint64_t>(info.st_size) > maxBytes)
        return FileHandle();
    // Readers of the file (stdio, the libraries) expect ordinary blocking reads.
    const int flags = fcntl(file.Fd(), F_GETFL);
    if (flags < 0 || fcntl(file.Fd(), F_SETFL, flags & ~O_NONBLOCK) != 0) return FileHandle();
    size = static_cast<uint64_t>(info.st_size);
    return file;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, uint64_t maxBytes) {
    uint64_t size = 0;
    const FileHandle file = OpenRegularFile(path, maxBytes, size);
    if (!file) return std::nullopt;
    try {
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = read(file.Fd(), bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            // A file cut short while it is read is as unreadable as a damaged one.
            if (got <= 0) return std::nullopt;
            done += static_cast<size_t>(got);
        }
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::FILE* OpenFileStream(const std::string& path, uint64_t maxBytes) {
    const auto bytes = ReadFileBytes(path, maxBytes);
    if (!bytes) return nullptr;
    // A stream with a buffer of its own, freed by fclose; it holds exactly the file's bytes (the
    // byte past them keeps the terminating zero that writing the buffer adds).
    std::FILE* stream = fmemopen(nullptr, bytes->size() + 1, "w+");
    if (stream == nullptr) return nullptr;
    if (std::fwrite(bytes->data(), 1, bytes->size(), stream) != bytes->size() ||
        std::fseek(stream, 0, SEEK_SET) != 0) {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}
}  // namespace engine

int FileExist(const char* path) {
    std::error_code error;
    return std::filesystem::is_regular_file(engine::HostPath(path), error) ? 1 : 0;
}

void MoveFileTo(const char* from, const char* to) {
    const std::string target = engine::HostPath(to);
    std::error_code error;
    if (std::filesystem::exists(target, error)) return;
    std::filesystem::rename(engine::HostPath(from), target, error);
}
