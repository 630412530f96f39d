// The build's version text, shown by the front end and written into snapshots.
#pragma once

inline constexpr const char vorn_version_text[] = "R 1.09(Sep 18 2001)";
