/*
 * Checks that preferences and files outlast crashes, damage and kills. Worlds opened one after
 * another on the same temporary folder stand for successive runs of a program.
 */
#include "platform/storage/preference_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "fixtures/test_world.h"
#include "platform/storage/files.h"

namespace kelvard {
namespace {

TestWorldOptions storingIn(const TemporaryFolder& folder) { return {.devices = {.dataFolder = folder.path()}}; }

TEST(Preferences, KeepTheirTypesAcrossRunsAndSurviveACrashAFewSecondsLater) {
  const TemporaryFolder folder;
  {
    TestWorld world(storingIn(folder));
    preferences().setInt("Kills", 3);
    preferences().setFloat("sensitivity", 2);
    preferences().setString("Name", "Änn \"the\"\nbest");
    world.runFor(3);
    // Abandoned right after this change, the run leaves the 3 that was saved during the three
    // seconds before.
    preferences().setInt("Kills", 4);
    world.application().abandon();
  }
  const TestWorld world(storingIn(folder));
  EXPECT_EQ(preferences().getInt("Kills"), 3);
  EXPECT_EQ(preferences().getFloat("sensitivity"), 2);
  // A value stored as a float is not read as an int, even a whole one like 2, so the fallback
  // comes back.
  EXPECT_EQ(preferences().getInt("sensitivity", -1), -1);
  EXPECT_EQ(preferences().getString("Name"), "Änn \"the\"\nbest");
}

TEST(Preferences, DamagedFilesAreSetAsideAndNeverOverwritten) {
  const TemporaryFolder folder;
  // The three are cut-off JSON, JSON that is not an object, and a value of an unusable type. Each
  // is kept under the next free suffix.
  const std::pair<std::string, std::string> damaged[] = {
      {"{\"Kills\": 3", ".damaged"}, {"[1]", ".damaged2"}, {"{\"Kills\": []}", ".damaged3"}};
  for (const auto& [bytes, suffix] : damaged) {
    folder.write("preferences.json", bytes);
    const TestWorld world(storingIn(folder));
    EXPECT_FALSE(preferences().hasKey("Kills"));
    preferences().setInt("Kills", 1);
  }
  for (const auto& [bytes, suffix] : damaged) EXPECT_EQ(readFile(folder.path() / ("preferences.json" + suffix)), bytes);
}

TEST(Files, AKillDuringAWriteLeavesTheOldOrTheNewFileWhole) {
  const TemporaryFolder folder;
  // The versions differ in length and letter, so a cut or mixed file equals neither.
  const std::string versions[] = {std::string(300'000, 'a'), std::string(500'000, 'b')};
  const auto file = folder.write("file", versions[0]);
  for (int attempt = 1; attempt <= 20; ++attempt) {
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      for (int turn = 1; turn < 1000 && replaceFile(file, versions[turn % 2]);) ++turn;
      // Leaves the child without running the exit handlers or flushing the buffers it copied from
      // the test process.
      _exit(0);
    }
    // Waits from 300 to 6000 microseconds let the kill strike at different moments of a write. The
    // child is reaped before the file is read, so it can no longer be writing.
    usleep(attempt * 300);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    const auto bytes = readFile(file);
    ASSERT_TRUE(bytes == versions[0] || bytes == versions[1]) << "attempt " << attempt;
  }
}

}  // namespace
}  // namespace kelvard
