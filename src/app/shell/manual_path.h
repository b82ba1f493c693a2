#pragma once
// The user manual: docs/manual.md, rendered to HTML at build when
// python3-markdown is there, and installed under <prefix>/share/doc/qmx5/.
// The build tree keeps the same layout (build/share/doc/qmx5/ beside
// build/bin/), so one rule finds it from the program's own path; a portable
// copy inside a source tree finds the tree's docs/ folder above it.
#include <QString>

// The manual's file for the program at `programPath`: manual.html, else
// manual.md; empty when neither is there.
QString ManualPath(const QString& programPath);
