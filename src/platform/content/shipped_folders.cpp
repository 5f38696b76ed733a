#include <cstdlib>

#include "platform/content/content.h"

namespace kelvard {

ContentFolders ContentFolders::shipped() {
  ContentFolders folders{{CONTENT_FOLDER}, {ASSET_FOLDER}};
  // A folder of this machine's own settings, whose sections stand in for the shipped ones: a server elsewhere, or a
  // test's server on ports of its own.
  if (const char* overlay = std::getenv("KELVARD_CONTENT"); overlay && *overlay) folders.content.emplace_back(overlay);
  return folders;
}

}  // namespace kelvard
