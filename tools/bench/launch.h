#pragma once

namespace kelvard {

/// `startup_ms`, `map_load_ms` and `client_rss_mb`, each taken in a process of its own that starts as this one
/// stands: call it before anything has been loaded or drawn here, so that each starts cold.
void measureLaunch();

}  // namespace kelvard
