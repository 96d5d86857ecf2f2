#pragma once
// Where the help document is: beside the program (the build tree, a copied program folder),
// else in the share folder of the installed tree that holds the program's bin folder.

#include <QString>

namespace app {

inline constexpr const char* kHelpFileName = "QUIVEX.html";
// The installed help folder, relative to the folder that holds the program.
inline constexpr const char* kInstalledHelpDir = "../share/quivex";

// The help document for a program in programDir. When neither place holds it, the path
// beside the program, so the failure names the first place looked at.
QString LocateHelpFile(const QString& programDir);

} // namespace app
