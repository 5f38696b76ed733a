#include "platform/content/content.h"

namespace kelvard {

ContentFolders ContentFolders::shipped() { return {{CONTENT_FOLDER}, {ASSET_FOLDER}}; }

}  // namespace kelvard
