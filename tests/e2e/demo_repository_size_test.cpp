// The realistic sizes of the demo's downloads and the tree kept between runs.
#include <zlib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "components/component_names.h"
#include "demo_world.h"
#include "padding.h"
#include "record_paths.h"
#include "repository.h"
#include "repository_cache.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

TEST(DemoPaddingTest, FillerIsIncompressibleAndTheSameOnEveryRun) {
    // 1 MiB from seed 42. The same seed must give the same bytes and another seed other bytes.
    const std::string a = demo::IncompressibleBytes(1 << 20, 42);
    ASSERT_EQ(a.size(), 1u << 20);
    EXPECT_EQ(a, demo::IncompressibleBytes(1 << 20, 42));
    EXPECT_NE(a, demo::IncompressibleBytes(1 << 20, 43));
    EXPECT_EQ(demo::IncompressibleBytes(13, 7).size(), 13u);

    // compressBound gives the largest output compress2 can write for this input.
    uLongf packedSize = compressBound(static_cast<uLong>(a.size()));
    std::string packed(packedSize, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                        reinterpret_cast<const Bytef*>(a.data()), static_cast<uLong>(a.size()), 9),
              Z_OK);
    // Even at level 9 the result stays above 99% of the input, so the filler really costs download
    // size.
    EXPECT_GT(packedSize, a.size() * 99 / 100);

    // Full scale gives a few MB to tens of MB; scale 0 gives nothing.
    EXPECT_GE(demo::FullPaddingSize(names::kSdk), 10u << 20);
    EXPECT_GE(demo::FullPaddingSize(names::kVc2005), 1u << 20);
    EXPECT_TRUE(demo::ComponentPadding(names::kSdk, 0.0).empty());
    // The expected size truncates full size times scale, as a cast to size_t does.
    EXPECT_EQ(
        demo::ComponentPadding(names::kSdk, 0.01).size(),
        static_cast<std::size_t>(static_cast<double>(demo::FullPaddingSize(names::kSdk)) * 0.01));
}

// Every component download of the tree carries its filler, whatever its kind
// (setup script, package, archive).
TEST(DemoPaddingTest, EveryComponentDownloadGrowsByItsFiller) {
    constexpr double kScale = 1.0 / 64;
    TempDir small;
    TempDir padded;
    // Two trees built with the same options except the filler: scale 0 and 1/64.
    for (auto* dir : {&small, &padded}) {
        demo::RepositoryOptions o;
        o.outputFolder = dir->path();
        o.installer = BinDir() + "/demo-server";
        o.paddingScale = dir == &padded ? kScale : 0.0;
        demo::WriteRepository(demo::Repository(o));
    }
    struct Download {
        RecordPage page;
        const char* name;
        bool secondary;
    };
    const std::vector<Download> downloads = {
        {RecordPage::Prerequisites, names::kVc2005, false},
        {RecordPage::Prerequisites, names::kWindowsInstaller31, false},
        {RecordPage::CoreComponents, names::kSdk, false},
        {RecordPage::Extensions, names::kPython266, false},
        {RecordPage::Extensions, names::kScipy, false},
        {RecordPage::Extensions, names::kOpenCV242, false},
        {RecordPage::Modules, names::kBionicApi, true},
        {RecordPage::CameraDrivers, names::kSmCameraDriver, false},
        {RecordPage::Utilities, names::kTightVnc, false},
        {RecordPage::Utilities, names::kTrellon, false},
    };
    for (const auto& d : downloads) {
        SCOPED_TRACE(d.name);
        // Downloads flagged secondary lie under the second server's folder.
        const std::string rel = std::string(d.secondary ? "/secondary" : "/main") +
                                demo::RecordServerPath(d.page, d.name);
        // The filler is computed the same truncating way, and must not round to zero for any
        // listed download.
        const auto filler = static_cast<std::uintmax_t>(
            static_cast<double>(demo::FullPaddingSize(d.name)) * kScale);
        ASSERT_GT(filler, 0u);
        const auto before = fs::file_size(small.path() + rel);
        const auto after = fs::file_size(padded.path() + rel);
        EXPECT_GE(after, before + filler);
        // The upper bound allows the filler plus a tenth of it and 4096 bytes, for whatever the
        // container adds around it.
        EXPECT_LT(after, before + filler + filler / 10 + 4096);
    }
}

class DemoRepositoryCacheTest : public ::testing::Test {
  protected:
    DemoRepositoryCacheTest() {
        options_.outputFolder = dir_.path();
        options_.installer = BinDir() + "/demo-server";
    }
    // True when the tree was written, false when it was kept.
    bool Write(const std::string& key) {
        return demo::WriteRepositoryIfChanged(demo::Repository(options_), key);
    }
    std::string Sdk() const {
        return dir_.path() + "/main" +
               demo::RecordServerPath(RecordPage::CoreComponents, names::kSdk);
    }

    TempDir dir_;
    demo::RepositoryOptions options_;
};

TEST_F(DemoRepositoryCacheTest, KeepsACompleteTreeAndRewritesAChangedOrDamagedOne) {
    // The key depends on the options and the repository program.
    const std::string key = demo::RepositoryKey(options_, BinDir() + "/demo-repository");
    EXPECT_TRUE(Write(key));
    EXPECT_TRUE(demo::RepositoryUpToDate(dir_.path(), key));
    const auto size = fs::file_size(Sdk());
    const auto written = fs::last_write_time(Sdk());

    // The same key: nothing is written again.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(Write(key));
    EXPECT_EQ(fs::last_write_time(Sdk()), written);

    // A file cut short or gone makes the tree incomplete: it is written again.
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "removed" : "truncated");
        if (remove) {
            fs::remove(Sdk());
        } else {
            fs::resize_file(Sdk(), size / 2);
        }
        EXPECT_FALSE(demo::RepositoryUpToDate(dir_.path(), key));
        EXPECT_TRUE(Write(key));
        // The rewrite restores the full size in both cases.
        EXPECT_EQ(fs::file_size(Sdk()), size);
    }

    // Other options (here the filler) make another key, and a tree without
    // its stamp (an interrupted run) never counts as complete.
    demo::RepositoryOptions padded = options_;
    padded.paddingScale = 1.0 / 256;
    const std::string paddedKey = demo::RepositoryKey(padded, BinDir() + "/demo-repository");
    // Changing only the padding scale changes the key, and the written tree does not match it.
    EXPECT_NE(paddedKey, key);
    EXPECT_FALSE(demo::RepositoryUpToDate(dir_.path(), paddedKey));
    // Without the stamp file the tree counts as incomplete even for its own key.
    fs::remove(dir_.path() + "/" + demo::kRepositoryStamp);
    EXPECT_FALSE(demo::RepositoryUpToDate(dir_.path(), key));
}

TEST(DemoRepositoryProgramTest, SmallSwitchAndKeptTree) {
    TempDir out;
    const std::string program = BinDir() + "/demo-repository";
    const std::string log = out.path() + "/run.txt";
    const std::string tree = out.path() + "/tree";
    const std::string sdk =
        tree + "/main" + demo::RecordServerPath(RecordPage::CoreComponents, names::kSdk);
    ASSERT_EQ(RunCapturing(program, {"--out", tree, "--small"}, log), 0) << ReadFile(log);
    EXPECT_NE(ReadFile(log).find("demo-repository: wrote"), std::string::npos) << ReadFile(log);
    // --small keeps the SDK download under 1 MiB.
    EXPECT_LT(fs::file_size(sdk), 1u << 20);
    ASSERT_EQ(RunCapturing(program, {"--out", tree, "--small"}, log), 0) << ReadFile(log);
    // A second run with the same switches keeps the tree, and --force writes it again.
    EXPECT_NE(ReadFile(log).find("kept (up to date)"), std::string::npos) << ReadFile(log);
    ASSERT_EQ(RunCapturing(program, {"--out", tree, "--small", "--force"}, log), 0);
    EXPECT_NE(ReadFile(log).find("demo-repository: wrote"), std::string::npos) << ReadFile(log);
}

}  // namespace
}  // namespace vx::test
