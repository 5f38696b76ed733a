// Run by accounts_for_real.sh inside a session bus with the desktop's secret service: the remembered password goes
// to the real keyring, stays there for the next run, and is in no file of the game's.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/component_types.h"
#include "core/account/credentials.h"
#include "fixtures/test_world.h"
#include "platform/storage/keyring.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/temporary_folder.h"

namespace kelvard {
namespace {

constexpr const char* kSecret = "correct-horse-7";

/// Whether any file below the folder holds the text.
bool anyFileHolds(const std::filesystem::path& folder, const std::string& text) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    // Binary mode compares the bytes as they lie on disk.
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (content.find(text) != std::string::npos) return true;
  }
  return false;
}

class SystemKeyring : public testing::Test {
 protected:
  // The keyring outlives the test and its world, so the entry has to be removed here, or the next
  // test would start with it. TearDown also runs after a failed check.
  void TearDown() override { systemKeyring()->erase(std::string(credentials::RememberedPassword)); }
};

TEST_F(SystemKeyring, ARememberedPasswordIsKeptThereAndInNoFileOfTheGame) {
  const TemporaryFolder home;
  {
    // The inner scope ends the world before the checks, so what they find is what remains once the
    // game has closed. The folder is declared outside and is still there to be searched.
    TestWorld world{{.registry = gameRegistry(), .devices = {.keyring = systemKeyring(), .dataFolder = home.path()}}};
    preferences().setString("RememberedUsername", "kim@example.org");
    credentials::store(credentials::RememberedPassword, kSecret);
    preferences().save();
  }
  EXPECT_EQ(systemKeyring()->read(std::string(credentials::RememberedPassword)), kSecret)
      << "another connection to the keyring finds it";
  // Shows that the search works and looks in the right place; without it, the next check would
  // also pass if nothing had been written.
  EXPECT_TRUE(anyFileHolds(home.path(), "kim@example.org")) << "the preferences were written";
  EXPECT_FALSE(anyFileHolds(home.path(), kSecret));
}

TEST_F(SystemKeyring, APlainPasswordInThePreferencesMovesToTheKeyringAndLeavesThem) {
  TestWorld world{{.registry = gameRegistry(), .devices = {.keyring = systemKeyring()}}};
  // The password is put under the same key in the preferences, as plain text, to stand for one
  // that has yet to move.
  preferences().setString(credentials::RememberedPassword, kSecret);
  // Reading is what triggers the move, so this call must come before the two checks that follow.
  EXPECT_EQ(credentials::read(credentials::RememberedPassword), kSecret);
  EXPECT_FALSE(preferences().hasKey(credentials::RememberedPassword));
  EXPECT_EQ(systemKeyring()->read(std::string(credentials::RememberedPassword)), kSecret);
  credentials::erase(credentials::RememberedPassword);
  EXPECT_EQ(systemKeyring()->read(std::string(credentials::RememberedPassword)), std::nullopt);
}

}  // namespace
}  // namespace kelvard
