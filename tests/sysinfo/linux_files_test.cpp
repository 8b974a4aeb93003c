#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compat/linux_files.h"
#include "support/files.h"

namespace {

// Directory reads that still succeed before every further read fails with EIO; -1 never fails.
int g_DirectoryReadsLeft = -1;

}  // namespace

// Stands in for the C library's directory read in this test program (the standard library's
// directory walk calls it), so that a read error in the middle of a walk can be made to happen.
extern "C" dirent* readdir(DIR* dir) {
    using Readdir = dirent* (*)(DIR*);
    static const auto next = reinterpret_cast<Readdir>(dlsym(RTLD_NEXT, "readdir"));
    if (g_DirectoryReadsLeft == 0) {
        errno = EIO;
        return nullptr;
    }
    if (g_DirectoryReadsLeft > 0) --g_DirectoryReadsLeft;
    return next(dir);
}

namespace {

class ListDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"a", "b", "c", "d", "e"})
            std::ofstream(folder_.Path() / name) << name;
    }
    void TearDown() override { g_DirectoryReadsLeft = -1; }

    std::vector<std::string> List() const { return linux_files::ListDirectory(folder_.Path()); }

    testing_support::ScopedWorkFolder folder_;
};

TEST_F(ListDirectoryTest, ListsTheEntriesSorted) {
    EXPECT_EQ(List(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(ListDirectoryTest, AReadErrorDuringTheWalkEndsTheListWithoutThrowing) {
    // "." and ".." come among the first reads; the fifth read fails after a few entries.
    for (int reads : {0, 1, 4, 5}) {
        g_DirectoryReadsLeft = reads;
        std::vector<std::string> names;
        ASSERT_NO_THROW(names = List()) << reads;
        EXPECT_LT(names.size(), 5u) << reads;
        for (const std::string& name : names)
            EXPECT_EQ(name.size(), 1u) << reads;
    }
}

}  // namespace
