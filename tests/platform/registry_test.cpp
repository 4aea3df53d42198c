/*
 * Tests RegKey and the free registry helpers against a test::TempMachine that each test gets
 * through its own fixture. Keys are created and written through one RegKey, then read back,
 * enumerated or deleted through others. The checks cover letter case in paths and names, the split
 * between the two hives, and how QueryValue treats buffer sizes and types. They also cover the
 * rights a key is opened with, the order of enumeration, and deletion of leaves and trees. The
 * hive names are parsed without a fixture, and the last test relies on a fresh machine already
 * holding an Environment Path value.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_machine.h"

namespace vx::platform {
namespace {

// Used under LocalMachine and then looked up under CurrentUser, to show that a key in one hive
// does not appear in the other.
constexpr const char* kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

class RegistryTest : public ::testing::Test {
  protected:
    test::TempMachine machine_;
};

TEST_F(RegistryTest, KeyPathsAndValueNamesIgnoreLetterCase) {
    RegKey key;
    ASSERT_EQ(key.Create(Hive::LocalMachine, std::string(kUninstall) + "\\TightVNC",
                         RegAccess::ReadWrite),
              kErrorSuccess);
    ASSERT_EQ(key.SetString("DisplayVersion", "2.5.2.0"), kErrorSuccess);
    // The handle is closed before the value is read, so the read goes through a separately opened
    // key.
    key.Close();

    RegKey other;
    // Every path segment differs in letter case from the created key, so Open has to match
    // segments without regard to case.
    ASSERT_EQ(other.Open(Hive::LocalMachine,
                         "software\\MICROSOFT\\windows\\currentversion\\UNINSTALL\\tightvnc",
                         RegAccess::Read),
              kErrorSuccess);
    RegType type = RegType::None;
    std::string data;
    EXPECT_EQ(other.QueryValue("displayversion", &type, &data, 2048), kErrorSuccess);
    EXPECT_EQ(type, RegType::Sz);
    EXPECT_EQ(data, "2.5.2.0");

    // The other hive does not see it.
    RegKey user;
    EXPECT_EQ(user.Open(Hive::CurrentUser, std::string(kUninstall) + "\\TightVNC", RegAccess::Read),
              kErrorFileNotFound);
}

TEST_F(RegistryTest, QueryHonoursTheBufferSize) {
    RegKey key;
    ASSERT_EQ(key.Create(Hive::LocalMachine, "SOFTWARE\\Test", RegAccess::ReadWrite),
              kErrorSuccess);
    ASSERT_EQ(key.SetString("Name", "abcdef"), kErrorSuccess);  // 7 bytes with its zero

    struct Case {
        std::uint32_t buffer;
        long result;
        std::string data;
    };
    // "abcdef" takes 7 bytes with its zero, so buffers of 2048 and 7 succeed. Buffers of 6 and 1
    // give kErrorMoreData and leave the data empty. Every case still reports 7 as the required
    // size.
    const Case cases[] = {
        {2048, kErrorSuccess, "abcdef"},
        {7, kErrorSuccess, "abcdef"},
        {6, kErrorMoreData, ""},
        {1, kErrorMoreData, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buffer);
        // Preset so that the cases expecting "" prove a short buffer clears the output instead of
        // leaving the old text.
        std::string data = "previous";
        std::uint32_t required = 0;
        // The type pointer is null here, so it is optional.
        EXPECT_EQ(key.QueryValue("Name", nullptr, &data, c.buffer, &required), c.result);
        EXPECT_EQ(required, 7u);
        EXPECT_EQ(data, c.data);
    }
    // Buffer size 0: the size only.
    std::uint32_t required = 0;
    RegType type = RegType::None;
    // A zero size with null data succeeds and only fills in the required size. A size of 1 with
    // data, by contrast, gives kErrorMoreData.
    EXPECT_EQ(key.QueryValue("Name", &type, nullptr, 0, &required), kErrorSuccess);
    EXPECT_EQ(required, 7u);
    // A missing value is still reported as not found when only its size is asked for.
    EXPECT_EQ(key.QueryValue("Missing", &type, nullptr, 0, &required), kErrorFileNotFound);
}

TEST_F(RegistryTest, TypesDefaultValueAndDword) {
    RegKey key;
    ASSERT_EQ(key.Create(Hive::LocalMachine, "SOFTWARE\\Python\\PythonCore\\2.6\\InstallPath",
                         RegAccess::ReadWrite),
              kErrorSuccess);
    // The empty name addresses the key's default value.
    ASSERT_EQ(key.SetString("", "C:\\Python26\\"), kErrorSuccess);
    ASSERT_EQ(key.SetString("Path", "%SystemRoot%", RegType::ExpandSz), kErrorSuccess);
    ASSERT_EQ(key.SetDword("Install", 1), kErrorSuccess);
    // String data given a DWORD type is refused with kErrorInvalidParameter.
    EXPECT_EQ(key.SetString("Bad", "x", RegType::Dword), kErrorInvalidParameter);

    RegType type = RegType::None;
    std::string data;
    EXPECT_EQ(key.QueryValue("", &type, &data, 260), kErrorSuccess);
    EXPECT_EQ(data, "C:\\Python26\\");
    EXPECT_EQ(key.QueryValue("Path", &type, &data, 260), kErrorSuccess);
    EXPECT_EQ(type, RegType::ExpandSz);
    EXPECT_EQ(data, "%SystemRoot%");  // not expanded

    std::uint32_t value = 0;
    EXPECT_EQ(key.QueryDword("Install", &value), kErrorSuccess);
    EXPECT_EQ(value, 1u);
    // A DWORD read through QueryValue comes back as its raw 4 bytes in the string.
    EXPECT_EQ(key.QueryValue("Install", &type, &data, 260), kErrorSuccess);
    EXPECT_EQ(type, RegType::Dword);
    EXPECT_EQ(data.size(), 4u);
    // A string does not fit a DWORD buffer.
    EXPECT_EQ(key.QueryDword("Path", &value), kErrorMoreData);

    // Rewriting keeps one value.
    ASSERT_EQ(key.SetDword("INSTALL", 0), kErrorSuccess);
    // The write above used "INSTALL" yet changed this value, because value names match without
    // regard to case.
    EXPECT_EQ(key.QueryDword("Install", &value), kErrorSuccess);
    EXPECT_EQ(value, 0u);
}

TEST_F(RegistryTest, AccessRightsOfAnOpenKey) {
    RegKey create;
    ASSERT_EQ(create.Create(Hive::CurrentUser, "Software\\A", RegAccess::ReadWrite), kErrorSuccess);
    ASSERT_EQ(create.SetString("V", "1"), kErrorSuccess);

    RegKey reader;
    ASSERT_EQ(reader.Open(Hive::CurrentUser, "Software\\A", RegAccess::Read), kErrorSuccess);
    // A key opened for Read refuses both writing and deleting with kErrorAccessDenied.
    EXPECT_EQ(reader.SetString("V", "2"), kErrorAccessDenied);
    EXPECT_EQ(reader.DeleteValue("V"), kErrorAccessDenied);

    RegKey writer;
    ASSERT_EQ(writer.Open(Hive::CurrentUser, "Software\\A", RegAccess::Write), kErrorSuccess);
    std::string data;
    // A key opened for Write may set values but cannot query them.
    EXPECT_EQ(writer.QueryValue("V", nullptr, &data, 10), kErrorAccessDenied);
    EXPECT_EQ(writer.SetString("V", "2"), kErrorSuccess);

    RegKey closed;
    // A RegKey that was never opened gives kErrorInvalidParameter rather than an access error.
    EXPECT_EQ(closed.SetString("V", "3"), kErrorInvalidParameter);
    EXPECT_EQ(closed.Open(Hive::CurrentUser, "Software\\Missing", RegAccess::Read),
              kErrorFileNotFound);
    // A failed Open leaves the object closed.
    EXPECT_FALSE(closed.IsOpen());
}

TEST_F(RegistryTest, EnumerationOrderAndEnd) {
    RegKey key;
    ASSERT_EQ(key.Create(Hive::LocalMachine, "SOFTWARE\\Enum", RegAccess::ReadWrite),
              kErrorSuccess);
    // The subkeys are created out of name order.
    for (const char* name : {"beta", "Alpha", "gamma"}) {
        RegKey child;
        ASSERT_EQ(child.Create(Hive::LocalMachine, std::string("SOFTWARE\\Enum\\") + name,
                               RegAccess::ReadWrite),
                  kErrorSuccess);
    }
    // The values are also created out of name order, as z, a, m.
    for (const char* name : {"z", "a", "m"}) {
        ASSERT_EQ(key.SetString(name, name), kErrorSuccess);
    }
    std::vector<std::string> keys;
    std::string name;
    std::uint32_t index = 0;
    long result = kErrorSuccess;
    // The index is post-incremented, and the loop stops at the first result other than success,
    // which has to be kErrorNoMoreItems.
    while ((result = key.EnumKey(index++, &name)) == kErrorSuccess) {
        keys.push_back(name);
    }
    EXPECT_EQ(result, kErrorNoMoreItems);
    // Subkeys come back sorted by name, not in the order they were created.
    EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "beta", "gamma"}));

    std::vector<std::string> values;
    for (index = 0; key.EnumValue(index, &name) == kErrorSuccess; ++index) {
        values.push_back(name);
    }
    // Values come back in the order they were written, not sorted.
    EXPECT_EQ(values, (std::vector<std::string>{"z", "a", "m"}));
    // With three values, index 3 is the first past the end.
    EXPECT_EQ(key.EnumValue(3, &name), kErrorNoMoreItems);
}

TEST_F(RegistryTest, DeletingKeysAndValues) {
    RegKey key;
    ASSERT_EQ(key.Create(Hive::LocalMachine, "SOFTWARE\\Del\\Child\\Grandchild", RegAccess::Write),
              kErrorSuccess);
    ASSERT_EQ(key.SetString("V", "x"), kErrorSuccess);
    // The value is deleted under a name in another case, and a second delete finds nothing.
    EXPECT_EQ(key.DeleteValue("v"), kErrorSuccess);
    EXPECT_EQ(key.DeleteValue("v"), kErrorFileNotFound);

    // The key still has a subkey (Child), so RegDeleteKey refuses it.
    EXPECT_EQ(RegDeleteKey(Hive::LocalMachine, "SOFTWARE\\Del"), kErrorAccessDenied);
    // Only the leaf is deleted, and its path is given in lower case.
    EXPECT_EQ(RegDeleteKey(Hive::LocalMachine, "software\\del\\child\\grandchild"), kErrorSuccess);
    EXPECT_EQ(RegDeleteKey(Hive::LocalMachine, "SOFTWARE\\Del\\Child\\Grandchild"),
              kErrorFileNotFound);

    // A sibling whose name begins like the deleted tree survives.
    RegKey sibling;
    // "Delta" begins with "Del", so RegDeleteTree must match whole path segments rather than a
    // prefix.
    ASSERT_EQ(sibling.Create(Hive::LocalMachine, "SOFTWARE\\Delta", RegAccess::Write),
              kErrorSuccess);
    EXPECT_EQ(RegDeleteTree(Hive::LocalMachine, "SOFTWARE\\DEL"), kErrorSuccess);
    RegKey probe;
    EXPECT_EQ(probe.Open(Hive::LocalMachine, "SOFTWARE\\Del\\Child", RegAccess::Read),
              kErrorFileNotFound);
    EXPECT_EQ(probe.Open(Hive::LocalMachine, "SOFTWARE\\Delta", RegAccess::Read), kErrorSuccess);
    // Once the tree is gone, a second RegDeleteTree reports not found.
    EXPECT_EQ(RegDeleteTree(Hive::LocalMachine, "SOFTWARE\\Del"), kErrorFileNotFound);
}

TEST(RegistryHive, ParsesNamesOfBothHives) {
    struct Case {
        const char* text;
        bool ok;
        Hive hive;
    };
    // Short and long names parse in any case. HKCR and the empty string fail. The hive is only
    // compared when parsing succeeds.
    const Case cases[] = {
        {"HKLM", true, Hive::LocalMachine},  {"hkey_local_machine", true, Hive::LocalMachine},
        {"HKCU", true, Hive::CurrentUser},   {"HKEY_CURRENT_USER", true, Hive::CurrentUser},
        {"HKCR", false, Hive::LocalMachine}, {"", false, Hive::LocalMachine}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Hive hive = Hive::LocalMachine;
        EXPECT_EQ(ParseHive(c.text, &hive), c.ok);
        if (c.ok) {
            EXPECT_EQ(hive, c.hive);
        }
    }
}

// A new TempMachine already has the Session Manager Path as ExpandSz that contains %SystemRoot%.
TEST_F(RegistryTest, FreshMachineHasItsPath) {
    RegKey key;
    ASSERT_EQ(key.Open(Hive::LocalMachine,
                       "System\\CurrentControlSet\\Control\\Session Manager\\Environment",
                       RegAccess::Read),
              kErrorSuccess);
    RegType type = RegType::None;
    std::string data;
    EXPECT_EQ(key.QueryValue("Path", &type, &data, 2048), kErrorSuccess);
    EXPECT_EQ(type, RegType::ExpandSz);
    EXPECT_NE(data.find("%SystemRoot%"), std::string::npos);
}

}  // namespace
}  // namespace vx::platform
