/*
 * Tests for the product registry: products are added to one of three contexts, queried by context
 * or without one, walked by index, removed, and reversed by configuring them absent. Each test
 * runs against the fixture's TempMachine, and some tests fork a child process to change products
 * from outside. The tests pin down several rules. Product codes and property names match without
 * case, and buffer sizes count the terminating zero. A walk lists each code once, in the order it
 * was first added. A walk sees changes made while it runs and answers later queries with current
 * data.
 */
#include "platform/msi.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "platform/files.h"
#include "platform/known_folders.h"
#include "platform/registry.h"
#include "support/temp_machine.h"

namespace vx::platform {
namespace {

// The product code for tests that need one in the usual braced form; only its identity with itself
// matters here.
constexpr const char* kPython = "{6151CF20-0BD8-4023-A4A0-6A86DCFE58E5}";

class MsiTest : public ::testing::Test {
  protected:
    // Being an ASSERT inside a helper, a failure ends only this helper, not the calling test, so
    // the failure message carries the error text instead.
    void Add(const std::string& code, const std::string& name, MsiContext context) {
        std::string error;
        ASSERT_TRUE(MsiAddProduct({code, name, "1.0", context}, &error)) << error;
    }
    // A fixture member, so each test body gets a TempMachine of its own for the products it adds.
    test::TempMachine machine_;
};

TEST_F(MsiTest, ProductsAnswerOnlyInTheirContext) {
    Add("{A}", "Machine Product", MsiContext::Machine);
    Add("{B}", "Managed Product", MsiContext::UserManaged);
    Add("{C}", "Unmanaged Product", MsiContext::UserUnmanaged);
    const MsiContext contexts[] = {MsiContext::Machine, MsiContext::UserManaged,
                                   MsiContext::UserUnmanaged};
    const char* codes[] = {"{A}", "{B}", "{C}"};
    // The code and context arrays are parallel, so only the diagonal succeeds: {B} asked in
    // context 0 (Machine) must give kMsiUnknownProduct, and {B} in context 1 gives kMsiSuccess.
    for (int product = 0; product < 3; ++product) {
        for (int context = 0; context < 3; ++context) {
            SCOPED_TRACE(std::string(codes[product]) + " in context " + std::to_string(context));
            std::string value;
            const unsigned result =
                MsiGetProductInfoEx(codes[product], contexts[context], "VersionString", &value, 64);
            EXPECT_EQ(result, product == context ? kMsiSuccess : kMsiUnknownProduct);
        }
        // The context-free call finds the product wherever it is.
        std::string name;
        EXPECT_EQ(MsiGetProductInfo(codes[product], "InstalledProductName", &name, 512),
                  kMsiSuccess);
    }
    std::string value;
    // A lowercase code and a lowercase property name still find {A}, so both are matched without
    // case.
    EXPECT_EQ(MsiGetProductInfoEx("{a}", MsiContext::Machine, "installedproductname", &value, 256),
              kMsiSuccess);
    EXPECT_EQ(value, "Machine Product");
    EXPECT_EQ(MsiGetProductInfoEx("{A}", MsiContext::Machine, "NoSuchProperty", &value, 256),
              kMsiUnknownProperty);
    // 3 is past the three contexts and must be refused as a parameter error, not reported as an
    // unknown product.
    EXPECT_EQ(MsiGetProductInfoEx("{A}", static_cast<MsiContext>(3), "VersionString", &value, 64),
              kMsiInvalidParameter);
}

TEST_F(MsiTest, BufferSizeCountsTheTerminatingZero) {
    Add(kPython, "Python 2.6.6", MsiContext::Machine);  // 12 characters
    struct Case {
        std::uint32_t buffer;
        unsigned result;
    };
    // "Python 2.6.6" has 12 characters, so 13 is the smallest size with room for the zero; 12 and
    // 1 both give kMsiMoreData.
    for (const Case& c : {Case{256, kMsiSuccess}, Case{13, kMsiSuccess}, Case{12, kMsiMoreData},
                          Case{1, kMsiMoreData}}) {
        SCOPED_TRACE(c.buffer);
        std::string name;
        EXPECT_EQ(MsiGetProductInfoEx(kPython, MsiContext::Machine, "InstalledProductName", &name,
                                      c.buffer),
                  c.result);
        // On kMsiMoreData the output string is expected to come back empty, not cut.
        EXPECT_EQ(name, c.result == kMsiSuccess ? "Python 2.6.6" : "");
    }
}

TEST_F(MsiTest, EnumerationIsStableAndEndsWith259) {
    Add("{C}", "c", MsiContext::Machine);
    Add("{A}", "a", MsiContext::UserUnmanaged);
    Add("{B}", "b", MsiContext::Machine);
    // "{a}" matches "{A}" without case, so the walk must list {A} once, at its first-added place,
    // although it now exists in two contexts.
    Add("{a}", "a again", MsiContext::Machine);  // the same code in a second context
    std::vector<std::string> codes;
    std::string code;
    std::uint32_t index = 0;
    unsigned result = kMsiSuccess;
    // index is incremented on every call, including the one that returns kMsiNoMoreItems.
    while ((result = MsiEnumProducts(index++, &code)) == kMsiSuccess) {
        codes.push_back(code);
    }
    EXPECT_EQ(result, kMsiNoMoreItems);
    // The expected order is the order of first addition, not sorted order.
    EXPECT_EQ(codes, (std::vector<std::string>{"{C}", "{A}", "{B}"}));
    // Starting again at 0 restarts the walk from the first product.
    EXPECT_EQ(MsiEnumProducts(0, &code), kMsiSuccess);
    EXPECT_EQ(code, "{C}");

    // Removal also matches without case; the second removal fails because {C} is already gone.
    EXPECT_TRUE(MsiRemoveProduct("{c}"));
    EXPECT_FALSE(MsiRemoveProduct("{C}"));
    EXPECT_EQ(MsiEnumProducts(0, &code), kMsiSuccess);
    EXPECT_EQ(code, "{A}");
    // The list counts one entry per product and context: {A} in UserUnmanaged and Machine, plus
    // {B}, gives 3.
    EXPECT_EQ(MsiListProducts().size(), 3u);  // {A} twice, {B}
}

// Runs fn in another process (another connection to the machine), to its end.
void InAnotherProcess(const std::function<void()>& fn) {
    // fork returns -1 on failure, which the ASSERT catches before the child branch.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        fn();
        // _exit ends the child without running destructors or exit handlers, so the child's copies
        // of the parent's objects are not torn down by the child.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A gtest failure in the child is not seen by the parent; only a nonzero or abnormal exit
    // reaches this check.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void AddInAnotherProcess(const std::string& code, const std::string& name) {
    InAnotherProcess([&] {
        std::string error;
        // The child has no way to report the error text, so failure is signalled only by exit code
        // 1.
        if (!MsiAddProduct({code, name, "1.0", MsiContext::Machine}, &error)) {
            _exit(1);
        }
    });
}

TEST_F(MsiTest, AWalkReachesProductsAddedWhileItRuns) {
    struct Case {
        const char* label;
        std::function<void()> add;
    };
    // The same addition is made once in this process and once in a forked one, to check that a
    // running walk sees both.
    const std::vector<Case> cases = {
        {"by this process", [this] { Add("{C}", "c", MsiContext::Machine); }},
        {"by another process", [] { AddInAnotherProcess("{C}", "c"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempMachine machine;
        Add("{A}", "a", MsiContext::Machine);
        Add("{B}", "b", MsiContext::UserManaged);
        std::vector<std::string> codes;
        std::string code;
        // {B} is in UserManaged and {A} in Machine, so one walk crosses contexts.
        for (std::uint32_t index = 0; MsiEnumProducts(index, &code) == kMsiSuccess; ++index) {
            codes.push_back(code);
            std::string name;
            EXPECT_EQ(MsiGetProductInfo(code, "InstalledProductName", &name, 256), kMsiSuccess);
            // {C} is added after index 0 has been read, yet the walk must still reach it at index
            // 2, so the walk is not a snapshot taken at its start.
            if (index == 0) {
                c.add();
            }
        }
        EXPECT_EQ(codes, (std::vector<std::string>{"{A}", "{B}", "{C}"}));
        // The walk above stops at the first non-success, so this separately checks that index 3 is
        // past the end.
        EXPECT_EQ(MsiEnumProducts(3, &code), kMsiNoMoreItems);
    }
}

TEST_F(MsiTest, ProductInformationAfterAWalkIsCurrent) {
    Add("{A}", "Python 2.6.5", MsiContext::Machine);
    std::string code;
    std::string name;
    ASSERT_EQ(MsiEnumProducts(0, &code), kMsiSuccess);
    // This finishes a walk in this process before the child changes {A}, so the following queries
    // check that nothing read by that walk is reused.
    ASSERT_EQ(MsiEnumProducts(1, &code), kMsiNoMoreItems);
    InAnotherProcess([] {
        std::string error;
        if (!MsiAddProduct({"{A}", "Python 2.6.6", "2.6.6", MsiContext::Machine}, &error) ||
            !MsiAddProduct({"{A}", "Python user", "2.6.6", MsiContext::UserUnmanaged}, &error)) {
            _exit(1);
        }
    });
    // The child's renamed Machine entry must already be visible to this process's query.
    EXPECT_EQ(MsiGetProductInfoEx("{A}", MsiContext::Machine, "InstalledProductName", &name, 256),
              kMsiSuccess);
    EXPECT_EQ(name, "Python 2.6.6");
    // A new walk reads the product afresh, in every context.
    ASSERT_EQ(MsiEnumProducts(0, &code), kMsiSuccess);
    EXPECT_EQ(
        MsiGetProductInfoEx(code, MsiContext::UserUnmanaged, "InstalledProductName", &name, 256),
        kMsiSuccess);
    EXPECT_EQ(name, "Python user");
    EXPECT_EQ(
        MsiGetProductInfoEx(code, MsiContext::UserManaged, "InstalledProductName", &name, 256),
        kMsiUnknownProduct);
    // The version is now "2.6.6", 5 characters with no room for the zero in a buffer of 5, so
    // kMsiMoreData also shows the old "1.0" is no longer read.
    EXPECT_EQ(MsiGetProductInfoEx(code, MsiContext::Machine, "VersionString", &name, 5),
              kMsiMoreData);
    // This process's own change is seen at once, also in the middle of a walk.
    EXPECT_TRUE(MsiRemoveProduct("{A}"));
    EXPECT_EQ(MsiGetProductInfoEx(code, MsiContext::Machine, "VersionString", &name, 64),
              kMsiUnknownProduct);
}

// A walk that reads every product's name costs the same per product with
// ten times as many products (a walk that queried the table per index grew
// with the square of the count).
TEST_F(MsiTest, AWalkCostsTheSamePerProductAtAnyCount) {
    const auto walk = [] {
        std::string code;
        std::string name;
        std::uint32_t index = 0;
        while (MsiEnumProducts(index, &code) == kMsiSuccess) {
            MsiGetProductInfoEx(code, MsiContext::Machine, "InstalledProductName", &name, 256);
            ++index;
        }
        return index;
    };
    // The best of three timings of repeat walks, in seconds per product.
    const auto perProduct = [&](int repeat) {
        // Starts far above any real timing so the first attempt replaces it; keeping the minimum
        // of three lessens noise from other load.
        double best = 1e9;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const auto start = std::chrono::steady_clock::now();
            std::uint32_t products = 0;
            for (int i = 0; i < repeat; ++i) {
                products += walk();
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            // Dividing by every product visited across all repeats gives seconds per product read.
            best = std::min(best, took.count() / products);
        }
        return best;
    };
    const auto addProducts = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            Add("{P" + std::to_string(i) + "}", "Product " + std::to_string(i),
                MsiContext::Machine);
        }
    };
    addProducts(0, 300);
    // 300 products walked 10 times and 3000 walked once each read about 3000 products, so the two
    // timings are of similar size.
    const double few = perProduct(10);
    addProducts(300, 3000);
    const double many = perProduct(1);
    // If each index cost grew with the count, 3000 products would cost about ten times as much per
    // product as 300; a factor of 4 leaves room for noise but catches that growth.
    EXPECT_LT(many, few * 4) << "per product: " << few << " s with 300, " << many << " s with 3000";
}

TEST_F(MsiTest, ConfigureAbsentReversesWhatThePackageApplied) {
    std::string programFiles;
    ASSERT_TRUE(GetKnownFolder(KnownFolder::ProgramFiles, &programFiles));
    const std::string folder = programFiles + "/Python26";
    const std::string file = folder + "/python.exe";
    test::WriteFile(file, "binary");
    // A read-only file checks that reversal still deletes files the package left read-only.
    ASSERT_TRUE(SetReadOnlyAttribute(file));
    RegKey key;
    ASSERT_EQ(key.Create(Hive::LocalMachine, "SOFTWARE\\Python\\PythonCore\\2.6\\InstallPath",
                         RegAccess::Write),
              kErrorSuccess);
    ASSERT_EQ(key.SetString("", "x"), kErrorSuccess);
    RegKey shared;
    ASSERT_EQ(shared.Create(Hive::LocalMachine, "SOFTWARE\\Python", RegAccess::Write),
              kErrorSuccess);
    // "Other" is never recorded as applied, so SOFTWARE\Python must survive the reversal while
    // keeping this value.
    ASSERT_EQ(shared.SetString("Other", "kept"), kErrorSuccess);  // not the package's

    Add(kPython, "Python 2.6.6", MsiContext::Machine);
    std::string error;
    // The folder is listed before the file inside it, and each key before its subkeys; the test
    // still expects the file, the folder and the PythonCore keys to be gone afterwards.
    ASSERT_TRUE(MsiRecordApplied(
        kPython,
        {{MsiAppliedItem::Kind::Folder, Hive::LocalMachine, folder, ""},
         {MsiAppliedItem::Kind::File, Hive::LocalMachine, file, ""},
         {MsiAppliedItem::Kind::Key, Hive::LocalMachine, "SOFTWARE\\Python", ""},
         {MsiAppliedItem::Kind::Key, Hive::LocalMachine, "SOFTWARE\\Python\\PythonCore", ""},
         {MsiAppliedItem::Kind::Key, Hive::LocalMachine, "SOFTWARE\\Python\\PythonCore\\2.6", ""},
         {MsiAppliedItem::Kind::Key, Hive::LocalMachine,
          "SOFTWARE\\Python\\PythonCore\\2.6\\InstallPath", ""},
         {MsiAppliedItem::Kind::Value, Hive::LocalMachine,
          "SOFTWARE\\Python\\PythonCore\\2.6\\InstallPath", ""}},
        &error))
        << error;

    // A code never added is refused before anything is removed.
    EXPECT_EQ(MsiConfigureProduct("{00000000-0000-0000-0000-000000000000}", kInstallLevelDefault,
                                  kInstallStateAbsent),
              kMsiUnknownProduct);
    EXPECT_EQ(MsiConfigureProduct(kPython, kInstallLevelDefault, kInstallStateAbsent), kMsiSuccess);
    EXPECT_FALSE(PathExists(file));
    EXPECT_FALSE(PathExists(folder));
    std::string value;
    // Configuring absent also unregisters the product.
    EXPECT_EQ(MsiGetProductInfoEx(kPython, MsiContext::Machine, "VersionString", &value, 64),
              kMsiUnknownProduct);
    RegKey probe;
    EXPECT_EQ(probe.Open(Hive::LocalMachine, "SOFTWARE\\Python\\PythonCore", RegAccess::Read),
              kErrorFileNotFound);
    // The key still holding another value stays.
    ASSERT_EQ(probe.Open(Hive::LocalMachine, "SOFTWARE\\Python", RegAccess::Read), kErrorSuccess);
    EXPECT_EQ(probe.QueryValue("Other", nullptr, &value, 100), kErrorSuccess);
    // A second reversal finds no product left to configure.
    EXPECT_EQ(MsiConfigureProduct(kPython, kInstallLevelDefault, kInstallStateAbsent),
              kMsiUnknownProduct);
}

TEST_F(MsiTest, FileVersionOfTheMachinesMsiDll) {
    std::string system;
    ASSERT_TRUE(GetSystemDirectory(&system));
    std::string version;
    // The forward-slash and backslash forms of the same path are both accepted.
    EXPECT_EQ(MsiGetFileVersion(system + "/Msi.dll", &version, 256), kMsiSuccess);
    EXPECT_EQ(version, "3.1.4000.2435");
    // "3.1.4000.2435" is 13 characters, so a buffer of 13 has no room for the zero.
    EXPECT_EQ(MsiGetFileVersion(system + "\\Msi.dll", &version, 13), kMsiMoreData);
    EXPECT_EQ(MsiGetFileVersion(system + "/Missing.dll", &version, 256), kMsiFileNotFound);
    test::WriteFile(system + "/plain.dll", "no version here");
    // A file that exists but carries no version gives kMsiFileInvalid, a different code from the
    // missing file above.
    EXPECT_EQ(MsiGetFileVersion(system + "/plain.dll", &version, 256), kMsiFileInvalid);
}

}  // namespace
}  // namespace vx::platform
