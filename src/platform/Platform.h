#pragma once
#include <QString>

// Stand-ins for the host services the program expects of the operating system.
namespace Platform {

// The all-users application-data folder: $TAVRO_DATA_DIR when set, else the XDG data home
// (~/.local/share). Empty when nothing can be resolved. No trailing separator.
QString CommonAppDataPath();

// Full file name of the running executable and its folder (with a trailing "/").
QString ExecutableFile();
QString ExecutableDir();

// The folder of the files installed with the program (share/tavro beside the bin folder of an
// installed program, with a trailing "/"); empty when the program runs from a build tree.
QString InstalledDataDir();

// The debugger output channel: stderr, so a developer running the program in a terminal sees it.
void DebuggerOutput(const QString& text);

// The operating system's id of the calling thread.
quint64 CurrentThreadId();

// The file version of the running program, four numbers joined by ".".
QString FileVersion();

// The readable name of a type as the compiler records it (std::bad_alloc, not St9bad_alloc).
QString DemangledTypeName(const char* mangled);

// Makes the console take UTF-8 output (the Chinese messages of the command line). Nothing to
// do where the console speaks UTF-8 already; on Windows it switches the console's code page.
void UseUtf8Console();

} // namespace Platform
