// Debugger output: diagnostics only a developer sees (stderr on Linux).
#pragma once

void PlatformDebugOutput(const char* sjisText);
